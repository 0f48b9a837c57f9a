/*
 * Checks the formula evaluator of the report dialect: the value it returns, the kind of result and
 * the texts left after reduction. A table of formulas runs through one parameterised test, each
 * with a new evaluator and the same three variables. Further tests cover integer rounding,
 * variable storage, the missing formula and KaavaBinding. An evaluator keeps its last formula and
 * its variables between calls, and several checks rely on that.
 */
#include "ReportKaava.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using folivex::QEL_Kaava;

// In these cases kind 0 is failure, 1 a single value, 2 an unresolved name followed by a bracketed
// value, 3 an assigned number and 4 an assigned text. Some results differ from common usage: 2^3^2
// is (2^3)^2 = 64, and with x = 4 the formula 2*x++ is 2*4+1 = 9. IF(1;2;3/(x-4)) fails because
// the branch not chosen is evaluated too.
struct Case {
    const char* formula;
    int kind;
    double value;
    // Null means the text is not compared, not that it is expected to be empty.
    const char* firstText;  // texts entry 0 when given
};

// Variables of every case: x = 4, t = "abc", u = "ABC".
const Case cases[] = {
    // Operator groups, left to right within a group.
    {"1+2*3", 1, 7, nullptr},
    {"(1+2)*3", 1, 9, nullptr},
    {"2^3^2", 1, 64, nullptr},
    {"8/2/2", 1, 2, nullptr},
    {"2*3^2", 1, 18, nullptr},
    {"[1+2}*2", 1, 6, nullptr},
    // Signs.
    {"-3+5", 1, 2, nullptr},
    {"2*-3", 0, 0, nullptr},
    {"2*(-3)", 1, -6, nullptr},
    {"1+-1", 0, 0, nullptr},
    {"1+(-1)", 1, 0, nullptr},
    // Increment forms.
    {"x++", 1, 5, nullptr},
    {"x--", 1, 3, nullptr},
    {"2*x++", 1, 9, nullptr},
    {"a--b", 0, 0, nullptr},
    // Assignment forms.
    {"n = 5", 3, 5, "n"},
    {"x = 2+3", 3, 5, "x"},
    {"y = \"t\"", 4, 1, "y"},
    {"5 = 5", 3, 5, "5"},
    // Comparisons.
    {"x==4", 0, 0, nullptr},
    {"(x==4)", 1, 1, nullptr},
    {"IF(x==1)", 1, 0, nullptr},
    {"(3<=3)", 1, 1, nullptr},
    {"(3>=4)", 1, 0, nullptr},
    {"(2<>3)", 0, 0, nullptr},
    {"=0", 1, 1, nullptr},
    // Logic: true is exactly 1.
    {"(1|0)", 1, 1, nullptr},
    {"(1&2)", 1, 0, nullptr},
    {"(1&&1)", 1, 1, nullptr},
    // IF.
    {"IF(1;2;3)", 1, 2, nullptr},
    {"IF(0.999;2;3)", 1, 3, nullptr},
    {"IF(2;3)", 1, 0, nullptr},
    {"IF(5)", 1, 5, nullptr},
    {"IF(1;\"yes\";\"no\")", 1, 1, "\"yes\""},
    {"IF(0;\"yes\";7)", 1, 7, "?"},
    {"jos(1;8;9)", 1, 8, nullptr},
    // Texts: joins and comparisons.
    {"\"ab\"+\"cd\"", 1, 1, "\"abcd\""},
    {"\"a\"=\"a\"", 1, 1, nullptr},
    {"\"a\"=\"A\"", 1, 0, nullptr},
    {"\"a\"==\"a\"", 1, 1, nullptr},
    {"(\"a\"<=\"b\")", 1, 1, nullptr},
    {"(\"a\">=\"a\")", 1, 0, nullptr},
    {"(\"a\"<\"b\")", 0, 0, nullptr},
    {"t", 1, 1, "\"abc\""},
    {"t+\"d\"", 1, 1, "\"abcd\""},
    {"(t=\"abc\")", 1, 1, nullptr},
    {"(t=u)", 1, 0, nullptr},
    {"\"hi\"", 1, 1, "\"hi\""},
    {"\"", 1, 1, "\""},
    // Names and constants.
    {"abc", 1, 0, "abc"},
    {"PII", 1, 3.141592653589793, nullptr},
    {"pii", 1, 3.141592653589793, nullptr},
    {"Pii", 1, 0, "Pii"},
    {".5", 1, 0, ".5"},
    // Functions, degrees.
    {"SIN(30)", 1, 0.5, nullptr},
    {"sin(30)", 1, 0.5, nullptr},
    {"ATAN(1)", 1, 45, nullptr},
    {"Sin(30)", 2, 30, "Sin"},
    {"Sin(1)(2)", 2, 0, "Sin"},
    {"MAX(1;5;3)", 1, 5, nullptr},
    {"MIN(4;2;3)", 1, 2, nullptr},
    {"MEAN(1;2;3)", 1, 2, nullptr},
    {"LOG(0)", 1, 0, nullptr},
    {"SUM(1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1)", 1, 21, nullptr},  // every argument counts
    {"POW(2;10)", 1, 1024, nullptr},
    {"FLOOR(-2.5)", 1, -3, nullptr},
    {"ROUNDUPP(2.1)", 1, 3, nullptr},
    {"ABS(-2)", 1, 2, nullptr},
    // Number text rules.
    {"1,5*2", 1, 3, nullptr},
    {"6:3", 1, 2, nullptr},
    {"2e-3*1000", 1, 2, nullptr},
    {"1.5.3", 1, 1.5, nullptr},
    {" 1 + 2 ", 1, 3, "3.000000000000e+00"},
    // Comments.
    {"2//note", 1, 2, nullptr},
    {"2::note", 1, 2, nullptr},
    {"\"a//b\"", 1, 1, "\"a//b\""},
    // Unbalanced brackets.
    {"(1+2", 0, 0, nullptr},
    {"1+2)", 0, 0, nullptr},
    // FTOS / DTOS.
    {"FTOS(3.14159;2)", 1, 1, "\"3.14\""},
    {"FTOS(7;0)", 1, 1, "\"7\""},
    {"dtos(1234.5;-2)", 1, 1, "\"1.23e+03\""},
    {"FTOS(x;1)+\" m\"", 1, 1, "\"4.0 m\""},
    {"FTOS(3)", 1, 0, nullptr},
    {"Ftos(3)", 2, 3, "Ftos"},
    // Division by zero and values that are no finite number fail.
    {"1/0", 0, 0, nullptr},
    {"2+1/0", 0, 0, nullptr},
    {"MAX(1/0)", 0, 0, nullptr},
    {"IF(1;2;3/(x-4))", 0, 0, nullptr},
    {"10^400", 0, 0, nullptr},
    {"SQRT(-1)", 0, 0, nullptr},
    {"", 0, 0, nullptr},
};

class ReportKaava : public ::testing::TestWithParam<Case> {};

TEST_P(ReportKaava, EvaluatesAsTheReportDialect)
{
    const Case& c = GetParam();
    QEL_Kaava k;
    k.AddVariable("x", "4");
    k.AddVariable("t", "\"abc\"");
    k.AddVariable("u", "\"ABC\"");
    QEL_Kaava::Texts texts;
    // A marker that shows whether evaluation wrote to the texts; a failed formula must leave them
    // alone.
    texts.fill("untouched");
    // Not a kind used in the table, so a call that forgets to set it is noticed.
    int kind = -1;
    const double v = k.EvaluateReal(c.formula, &kind, &texts);
    EXPECT_EQ(kind, c.kind) << c.formula;
    EXPECT_NEAR(v, c.value, 1e-12) << c.formula;
    if (c.firstText) {
        EXPECT_EQ(texts[0], c.firstText) << c.formula;
    }
    if (c.kind == 0) {
        EXPECT_EQ(texts[0], "untouched") << c.formula;
    }

    // The normalised formula evaluates the same way again.
    double again = 0.0;
    // Evaluate takes no formula and reuses the one stored by EvaluateReal. The value is compared
    // exactly, without the 1e-12 tolerance above, because a repeat must give the same number.
    EXPECT_EQ(k.Evaluate(again), c.kind) << c.formula;
    EXPECT_EQ(again, v) << c.formula;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportKaava, ::testing::ValuesIn(cases));

// Uses its own suite name, since googletest requires all tests of one suite to share a fixture
// class.
TEST(ReportKaavaApi, ResultTextsOfTheRemainingTokens)
{
    QEL_Kaava k;
    QEL_Kaava::Texts texts;
    // An assigned text gives 0 as an integer, although EvaluateReal gives 1 for the same formula.
    // The kind pointer may be null.
    EXPECT_EQ(k.EvaluateInt("y = \"t\"", nullptr, &texts), 0);
    EXPECT_EQ(texts[0], "y");
    EXPECT_EQ(texts[1], "=");
    EXPECT_EQ(texts[2], "\"t\"");
    int kind = 0;
    k.EvaluateReal("v = 2+3", &kind, &texts);
    EXPECT_EQ(kind, 3);
    // The right side is reduced before the texts are filled, so 2+3 arrives as one token in number
    // format.
    EXPECT_EQ(texts[2], "5.000000000000e+00");
}

// Half rounds towards the larger value: 2.5 gives 3 and -2.5 gives -2. 2147483647.6 would round
// past the largest int, so it gives 0 while the kind stays 1. An assignment such as n = 4 also
// gives 0, with kind 3.
TEST(ReportKaavaApi, EvaluateIntRoundsHalfUpWithinTheIntRange)
{
    QEL_Kaava k;
    struct {
        const char* text;
        int expected;
        int kind;
    } rows[] = {
        {"2.5", 3, 1}, {"-2.5", -2, 1}, {"3e9", 0, 1}, {"-3e9", 0, 1}, {"2147483647.6", 0, 1},
        {"\"t\"", 1, 1}, {"1/0", 0, 0}, {"n = 4", 0, 3},
    };
    for (const auto& r : rows) {
        int kind = -1;
        EXPECT_EQ(k.EvaluateInt(r.text, &kind), r.expected) << r.text;
        EXPECT_EQ(kind, r.kind) << r.text;
    }
}

TEST(ReportKaavaApi, VariablesRefuseNonFiniteValuesAndAddKeepsTheFirst)
{
    QEL_Kaava k;
    EXPECT_EQ(k.AddVariable("a", "1"), 1);
    EXPECT_EQ(k.AddVariable("a", "2"), 0);
    // 1e999 is too large for a double, so it counts as not finite and is refused.
    EXPECT_EQ(k.AddVariable("b", "1e999"), 0);
    EXPECT_EQ(k.AddVariable("c", "\"text\""), 1);
    EXPECT_EQ(k.SetVariable("a", "nan"), 0);
    EXPECT_EQ(k.SetVariable("A", "7"), 1);  // names differ by case
    // Shows that both refused calls left a at 1: 1*10 + 7 = 17. It also stores the formula that
    // the null SetText below must not replace.
    EXPECT_DOUBLE_EQ(k.EvaluateReal("a*10+A"), 17.0);
    k.SetText(static_cast<const char*>(nullptr));  // keeps the formula
    double v = 0.0;
    EXPECT_EQ(k.Evaluate(v), 1);
    EXPECT_DOUBLE_EQ(v, 17.0);
    k.ClearVariables();
    int kind = 0;
    k.EvaluateReal("a", &kind);
    EXPECT_EQ(kind, 1);  // a lone unresolved name: value 0
    // The same unresolved name fails once it is part of a calculation.
    EXPECT_DOUBLE_EQ(k.EvaluateReal("a*2", &kind), 0.0);
    EXPECT_EQ(kind, 0);
}

TEST(ReportKaavaApi, WithoutAFormulaEvaluationFails)
{
    QEL_Kaava k;
    // Starts away from 0 so the check shows that a failed Evaluate overwrites it.
    double v = 5.0;
    EXPECT_EQ(k.Evaluate(v), 0);
    EXPECT_EQ(v, 0.0);
}

TEST(ReportKaavaApi, BindingServesTheRecordingAndTheCommandFiles)
{
    QEL_Kaava k;
    // Works on k itself: clearing through the binding at the end empties the variables of k.
    folivex::KaavaBinding b(k);
    EXPECT_EQ(b.AddVariable("w", "\"Beam A\""), 1);
    std::string text;
    EXPECT_EQ(b.EvaluateText("w", text), 1);
    // The quotes are still part of the text, and a number comes back as 5.000000000000e+00.
    // FakeArguments in the document command tests returns both in the same form.
    EXPECT_EQ(text, "\"Beam A\"");
    EXPECT_EQ(b.EvaluateText("5", text), 1);
    EXPECT_EQ(text, "5.000000000000e+00");
    int i = 0;
    EXPECT_EQ(b.EvaluateInt("2.5", i), 1);
    EXPECT_EQ(i, 3);
    double r = 0.0;
    EXPECT_EQ(b.EvaluateReal("1/0", r), 0);
    b.ClearVariables();
    EXPECT_EQ(k.GetVariableCount(), 0);
}

} // namespace
