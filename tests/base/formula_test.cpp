#include "Qelkaava.h"
#include "NumberSlots.h"
#include "SafePow.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>

namespace {

// Every case runs against the same variables: a = 1, b = 2, t and u texts;
// x is never defined.
void declareCommonVariables(QEL_Kaava& k)
{
    k.AddVariable("a", "1");
    k.AddVariable("b", "2");
    k.AddVariable("t", "\"txt\"");
    k.AddVariable("u", "\"uv\"");
}

struct FormulaCase {
    const char* formula;
    int code;
    double value;
};

void PrintTo(const FormulaCase& c, std::ostream* os)
{
    *os << "'" << c.formula << "' -> code " << c.code << ", value " << c.value;
}

class FormulaGrammar : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaGrammar, EvaluatesAsTheGrammarSays)
{
    const FormulaCase& c = GetParam();
    QEL_Kaava k;
    declareCommonVariables(k);
    k.SetFormula(c.formula);
    double value = -12345.0;
    int code = k.Evaluate(value);
    EXPECT_EQ(code, c.code) << c.formula;
    EXPECT_NEAR(value, c.value, 1e-9) << c.formula;

    // Evaluating rewrites the formula into its normalised form; a second
    // evaluation gives the same answer.
    double again = -1.0;
    EXPECT_EQ(k.Evaluate(again), code) << c.formula;
    EXPECT_EQ(again, value) << c.formula;
}

constexpr double Pi = 3.141592653589793;

const FormulaCase formulaCases[] = {
    // Normalisation: decimal comma, ':' is '/', blanks vanish.
    {"1,5+1", 1, 2.5},
    {"6:3", 1, 2.0},
    {"1 + 2", 1, 3.0},
    {"2.5e-3*1000", 1, 2.5},
    {"2e-3-1", 1, -0.998},
    {"1.5.3", 1, 1.5},
    {".5", 1, 0.0},          // a name, not a number
    {"", 0, 0.0},
    // Operator groups and their order.
    {"1+2*3", 1, 7.0},
    {"(1+2)*3", 1, 9.0},
    {"[1+2}*3", 1, 9.0},     // the bracket shapes are alike
    {"2^3^2", 1, 64.0},
    {"2*3^2", 1, 18.0},
    {"-2^2", 1, -4.0},
    {"8/2/2", 1, 2.0},
    {"10-4-3", 1, 3.0},
    {"10/4", 1, 2.5},
    {"-3+5", 1, 2.0},
    {"2*-3", 0, 0.0},        // pass 2 meets the sign first
    {"2^-1", 0, 0.0},
    {"2*(-3)", 1, -6.0},
    {"1+-1", 0, 0.0},
    {"1+(-1)", 1, 0.0},
    {"-x", 0, 0.0},
    {"x*2", 0, 0.0},
    {"1/0", 0, 0.0},
    {"3++", 1, 4.0},
    {"3--", 1, 2.0},
    {"b--", 1, 1.0},
    {"3++2", 0, 0.0},
    {"2--3", 0, 0.0},
    // Comparisons and logic.
    {"a==1", 0, 0.0},        // a turns into the name of an assignment form
    {"(a==1)", 1, 1.0},
    {"(b==1)", 1, 0.0},
    {"IF(a==1)", 1, 1.0},
    {"a<=1", 1, 1.0},
    {"b<=1", 1, 0.0},
    {"b>=2", 1, 1.0},
    {"(a=1)", 1, 1.0},
    {"a<b", 1, 1.0},
    {"b>a", 1, 1.0},
    {"2<3=1", 1, 1.0},
    {"(2<>3)", 0, 0.0},
    {"=0", 1, 1.0},
    {"<2", 1, 1.0},
    {">2", 1, 0.0},
    {"=x", 1, 0.0},
    {"(1|0)", 1, 1.0},
    {"1&1", 1, 1.0},
    {"1&0.5", 1, 0.0},       // true is exactly 1.0
    {"|1", 1, 1.0},
    {"&1", 1, 0.0},
    {"a||x", 1, 1.0},        // the doubled forms take any token's value
    {"(0&&\"t\")", 1, 0.0},
    {"(1&&\"t\")", 1, 1.0},
    // Assignment and name forms.
    {"x = 5", 3, 5.0},
    {"a = 5", 3, 5.0},
    {"a = 2+3", 3, 5.0},
    {"x = a<b", 3, 1.0},
    {"x = b<a", 3, 0.0},
    {"x = t", 4, 1.0},
    {"x = \"q\"", 4, 1.0},
    {"t = \"q\"", 4, 1.0},   // a text variable first reads as a number
    {"t", 1, 0.0},
    {"x = 2*-3", 0, 0.0},
    {"x+1", 2, 1.0},
    {"x-1", 2, -1.0},
    {"x", 1, 0.0},
    {"Sin(30)", 2, 30.0},    // mixed case is no function
    {"x(5)", 2, 5.0},
    {"2(3)", 0, 0.0},
    {"3x", 0, 0.0},
    {"1;2", 0, 0.0},
    {"(1+2", 0, 0.0},
    {"1+2)", 0, 0.0},
    {"(1;2)", 0, 0.0},
    // Texts.
    {"\"ab\"", 1, 1.0},
    {"\"ab\"+\"cd\"", 1, 1.0},
    {"\"a\"+t+u", 1, 1.0},
    {"t+u", 0, 0.0},         // t first reads as the number 0.0
    {"1+t", 0, 0.0},
    {"\"ab\"=\"ab\"", 0, 0.0},
    {"1+\"", 0, 0.0},        // a lone quote at the end is a text of its own
    {"\"", 1, 1.0},
    // Comments.
    {"1//comment", 1, 1.0},
    {"1::comment", 1, 1.0},
    {"1/ /2", 1, 1.0},
    {"//", 0, 0.0},
    // Constants and functions.
    {"PII", 1, Pi},
    {"pii", 1, Pi},
    {"Pii", 1, 0.0},
    {"SIN(30)", 1, 0.5},
    {"sin(30)", 1, 0.5},
    {"COS(60)", 1, 0.5},
    {"TAN(45)", 1, 1.0},
    {"ASIN(0.5)", 1, 30.0},
    {"ACOS(0.5)", 1, 60.0},
    {"ATAN(1)", 1, 45.0},
    {"SQRT(16)", 1, 4.0},
    {"MAX(1;5;3)", 1, 5.0},
    {"MAX(x;3)", 1, 3.0},    // an unresolved name is no argument
    {"MIN(3;1;2)", 1, 1.0},
    {"LOG(EXP(2))", 1, 2.0},
    {"LOG10(1000)", 1, 3.0},
    {"LOG(-1)", 1, 0.0},
    {"LOG(0)", 1, 0.0},
    {"FLOOR(2.7)", 1, 2.0},
    {"ROUNDDOWN(-2.5)", 1, -3.0},
    {"CEIL(2.1)", 1, 3.0},
    {"roundupp(2.1)", 1, 3.0},
    {"EXP(0)", 1, 1.0},
    {"POW(2;10)", 1, 1024.0},
    {"POW(2)", 1, 0.0},
    {"SUM(1;2;3)", 1, 6.0},
    {"MEAN(1;2)", 1, 1.5},
    {"MEAN()", 1, 0.0},
    {"ABS(-3)", 1, 3.0},
    {"fabs(-2)", 1, 2.0},
    {"IF(1;2;3)", 1, 2.0},
    {"JOS(1;2;3)", 1, 2.0},
    {"IF(0.9999;2;3)", 1, 3.0},
    {"IF(1;2)", 1, 0.0},
    {"IF(1;2;3;4)", 1, 0.0},
    {"IF(5)", 1, 5.0},
    {"IF(1;5;\"n\")", 1, 5.0},   // a text "?" carrying the chosen number
    {"x = MAX(2*(3+4);1)", 3, 14.0},
    {"MAX(2*-3;1)", 1, 3.0},     // the failed '*' leaves 2, 3 and 1 as arguments
    {"MAX(1;2)+MIN(3;4)", 1, 5.0},
    {"SUM(1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25)", 1, 325.0},
    // Anything that is not a finite number fails, at any step.
    {"SQRT(-1)", 0, 0.0},
    {"ASIN(2)", 0, 0.0},
    {"1e999", 0, 0.0},
    {"1e999*0", 0, 0.0},
    {"1//1e999", 1, 1.0},
    {"10^400", 0, 0.0},
    {"(-8)^(1/3)", 0, 0.0},
    {"EXP(1000)", 0, 0.0},
    {"POW(10;400)", 0, 0.0},
    {"x = SQRT(-1)", 0, 0.0},
    {"IF(1;2;SQRT(-1))", 0, 0.0},
    {"1e308*10", 0, 0.0},
    {"MAX(1/0;1)", 0, 0.0},      // a division by zero fails even inside a call
    {"SQRT(4/(1-1))", 0, 0.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormulaGrammar, ::testing::ValuesIn(formulaCases));

std::string lastText(const QEL_Kaava& k)
{
    return k.Tokens().empty() ? std::string("<none>") : k.Tokens().back().text;
}

TEST(Formula, TextResultsKeepTheirText)
{
    QEL_Kaava k;
    declareCommonVariables(k);
    struct Case {
        const char* formula;
        const char* text;
    } cases[] = {
        {"\"ab\"+\"cd\"", "\"abcd\""},
        {"\"a//b\"", "\"a//b\""},      // '//' inside a text is no comment
        {"\"a b,c:d\"", "\"a b,c:d\""},  // nor is anything else normalised
        {"\"a\"+t+u", "\"atxtuv\""},
        {"IF(1;\"y\";\"n\")", "\"y\""},
        {"IF(0;5;\"n\")", "\"n\""},
        {"IF(1;5;\"n\")", "?"},
    };
    for (const auto& c : cases) {
        double v = 0.0;
        k.SetFormula(c.formula);
        EXPECT_EQ(k.Evaluate(v), 1) << c.formula;
        ASSERT_EQ(k.Tokens().size(), 1u) << c.formula;
        EXPECT_EQ(k.Tokens()[0].kind, TokText) << c.formula;
        EXPECT_EQ(lastText(k), c.text) << c.formula;
    }
}

TEST(Formula, NoFormulaFailsAndNullKeepsTheOldOne)
{
    QEL_Kaava k;
    double v = 7.0;
    EXPECT_EQ(k.Evaluate(v), 0);
    EXPECT_EQ(v, 0.0);
    k.SetFormula("1+1");
    k.SetFormula(static_cast<const char*>(nullptr));
    EXPECT_EQ(k.Evaluate(v), 1);
    EXPECT_EQ(v, 2.0);
    EXPECT_EQ(k.Formula(), "1+1");

    QEL_Kaava normalised("a b : 2 , 5");
    normalised.Evaluate(v);
    EXPECT_EQ(normalised.Formula(), "ab/2.5");
}

TEST(Formula, RadiansWhenDegreeModeIsOff)
{
    QEL_Kaava k;
    k.degreeMode = 0;
    EXPECT_NEAR(k.Calculate("SIN(PII/2)"), 1.0, 1e-12);
    EXPECT_NEAR(k.Calculate("ATAN(1)"), Pi / 4, 1e-12);
}

TEST(FormulaVariables, AddSetAndLookUp)
{
    QEL_Kaava k;
    EXPECT_EQ(k.AddVariable("x", "2"), 1);
    EXPECT_EQ(k.AddVariable("x", "3"), 0) << "an existing name keeps its value";
    EXPECT_EQ(k.GetVariableValue("x", -1.0), 2.0);
    EXPECT_EQ(k.GetVariableValue("X", -1.0), -1.0) << "names match case exactly";

    EXPECT_EQ(k.SetVariable("x", "1e999"), 0);
    EXPECT_EQ(k.SetVariable("x", "-inf"), 0);
    EXPECT_EQ(k.SetVariable("x", "nan"), 0);
    EXPECT_EQ(k.AddVariable("y", "1e999"), 0);
    EXPECT_EQ(k.GetVariableCount(), 1);
    EXPECT_EQ(k.GetVariableValue("x", -1.0), 2.0) << "a refused value changes nothing";

    EXPECT_EQ(k.SetVariable("x", "4.5"), 1);
    EXPECT_EQ(k.SetVariable("s", "\"1e999\""), 1) << "a text is never a number";
    EXPECT_EQ(k.SetVariable("w", "abc"), 1);
    EXPECT_EQ(k.GetVariableValue("x", -1.0), 4.5);
    EXPECT_EQ(k.GetVariableValue("s", -1.0), 1.0);
    EXPECT_EQ(k.GetVariableValue("w", -1.0), 0.0) << "a text that is no number reads as 0";
    ASSERT_EQ(k.GetVariableCount(), 3);
    EXPECT_EQ(*k.GetVariableName(1), "s");
    EXPECT_EQ(*k.GetVariableText(1), "\"1e999\"");
    EXPECT_EQ(k.GetVariableName(3), nullptr);
    EXPECT_EQ(k.GetVariableText(-1), nullptr);

    EXPECT_EQ(k.Calculate("x*2"), 9.0) << "every evaluation sees the current values";
    k.ClearVariables();
    EXPECT_EQ(k.GetVariableCount(), 0);
    int code = -1;
    EXPECT_EQ(k.Calculate("x*2", &code), 0.0);
    EXPECT_EQ(code, 0);
}

// A number handed over as a number must leave the evaluator exactly as the
// same number written with num::fixed and read back would: the same value
// to the last bit (the sign of a zero too), the same text, and formulas
// reading it give the same result.
void expectSameAsText(double value, int decimals)
{
    QEL_Kaava byText, byNumber;
    const std::string text = num::fixed(value, decimals);
    const int textCode = byText.SetVariable("v", text);
    const int numberCode = byNumber.SetNumber("v", value, decimals);
    ASSERT_EQ(numberCode, textCode) << text;
    ASSERT_EQ(byNumber.GetVariableCount(), byText.GetVariableCount()) << text;
    if (textCode == 0)
        return;
    const double a = byText.GetVariableValue("v", -1.0), b = byNumber.GetVariableValue("v", -1.0);
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << value << " with " << decimals << " decimals: " << text;
    ASSERT_EQ(*byNumber.GetVariableText(0), text);
    ASSERT_EQ(*byNumber.FindVariableText("v"), text);
}

TEST(FormulaVariables, NumbersSetWithoutTheirTextReadAsTheirText)
{
    struct Case {
        double value;
        int decimals;
    };
    const Case cases[] = {
        {0.5, 0}, {1.5, 0}, {2.5, 0}, {-2.5, 0},  // exact halves round to even
        {0.125, 2}, {0.375, 2}, {2.675, 2},      // 2.675 is just below the half in binary
        {1.0000005, 6}, {-1e-9, 6}, {-0.0, 1}, {0.0, 3}, {1e-7, 6},
        {4503599627.3704995, 6}, {4503599627370495.5, 0}, {1e300, 6}, {-1e20, 2},  // largest and beyond
        {4.9e-324, 3}, {123.456, 20}, {7.0, 0}, {-1.0, 0},
        {std::nan(""), 2}, {INFINITY, 1}, {-INFINITY, 0},  // refused: nothing is declared
    };
    for (const Case& c : cases)
        expectSameAsText(c.value, c.decimals);

    std::mt19937_64 random(48);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 14), decimals(0, 15);
    for (int i = 0; i < 20000; ++i)
        expectSameAsText(mantissa(random) * std::pow(10.0, exponent(random)), decimals(random));
    // Values on a grid of halves at the last decimal, where the rounding
    // is decided by the bits below the product.
    for (int q = -2000; q <= 2000; ++q)
        for (int d : {1, 2, 3, 6})
            expectSameAsText((q + 0.5) / std::pow(10.0, d), d);
}

TEST(FormulaVariables, ExactNumbersAndDeclaredPositions)
{
    QEL_Kaava k;
    for (double v : {0.1, -0.0, 1.0 / 3.0, 6.02214076e23, 2e-308}) {
        ASSERT_EQ(k.SetNumber("r", v), 1);
        const double back = k.GetVariableValue("r", -1.0);
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0);
        EXPECT_EQ(*k.FindVariableText("r"), num::roundTrip(v));
    }
    EXPECT_EQ(k.SetNumber("r", std::nan("")), 0);
    EXPECT_EQ(k.SetNumber("n", INFINITY, 2), 0);
    EXPECT_EQ(k.GetVariableCount(), 1) << "a refused number declares nothing";

    // A formula evaluated before a name exists sees it once it is declared,
    // and positions looked up before the variables were cleared and
    // declared in another order are looked up again.
    int code = -1;
    EXPECT_EQ(k.Calculate("a-b", &code), 0.0);
    EXPECT_EQ(code, QEL_Kaava::Failed);
    k.SetNumber("a", 5.0, 0);
    k.SetNumber("b", 2.0, 0);
    EXPECT_EQ(k.Calculate("a-b"), 3.0);
    const std::size_t slotA = k.VariableSlot("a");
    EXPECT_EQ(k.SetNumberAt(slotA, 7.25, 1), 1);
    EXPECT_EQ(*k.FindVariableText("a"), "7.2") << "7.25 is a half: to even";
    EXPECT_DOUBLE_EQ(k.Calculate("a-b"), 5.2);
    EXPECT_EQ(k.SetNumberAt(99, 1.0, 0), 0);
    k.ClearVariables();
    k.AddVariable("b", "7");
    k.AddVariable("a", "1");
    EXPECT_EQ(k.Calculate("a-b"), -6.0);
    EXPECT_EQ(k.VariableSlot("a"), 1u);
    EXPECT_EQ(k.VariableSlot("zz"), QEL_Kaava::NoSlot);

    k.SetVariable("t", "\"txt\"");
    const auto layout = k.Layout();
    k.ResetVariablesToZero();
    EXPECT_EQ(k.Layout(), layout) << "the names stay where they are";
    for (int i = 0; i < k.GetVariableCount(); ++i) {
        EXPECT_EQ(*k.GetVariableText(i), "0.0");
        EXPECT_EQ(k.GetVariableValue(*k.GetVariableName(i), -1.0), 0.0);
    }
    EXPECT_EQ(k.Calculate("t+1"), 1.0) << "a text variable reset is the number 0";
}

// A result is handed out again only for the same formula and inputs: after
// every change below the evaluator must give what one that never saw the
// formula before gives, reduced tokens included.
TEST(FormulaResults, ReusedOnlyForTheSameInputs)
{
    QEL_Kaava k;
    auto expectFresh = [&](const char* formula, const char* step) {
        QEL_Kaava fresh;
        fresh.degreeMode = k.degreeMode;
        for (int i = 0; i < k.GetVariableCount(); ++i)
            fresh.SetVariable(*k.GetVariableName(i), *k.GetVariableText(i));
        int code = -1, freshCode = -2;
        const double v = k.Calculate(formula, &code);
        const double f = fresh.Calculate(formula, &freshCode);
        EXPECT_EQ(code, freshCode) << step;
        EXPECT_EQ(std::memcmp(&v, &f, sizeof v), 0) << step << ": " << v << " against " << f;
        ASSERT_EQ(k.Tokens().size(), fresh.Tokens().size()) << step;
        for (std::size_t i = 0; i < k.Tokens().size(); ++i) {
            EXPECT_EQ(k.Tokens()[i].kind, fresh.Tokens()[i].kind) << step;
            EXPECT_EQ(k.Tokens()[i].text, fresh.Tokens()[i].text) << step;
        }
        EXPECT_EQ(k.Formula(), fresh.Formula()) << step;
    };
    const char* formula = "sin(a) + b^c";
    k.SetNumber("a", 30.0, 0);
    k.SetNumber("b", 2.0, 0);
    expectFresh(formula, "c missing");
    k.SetNumber("c", 3.0, 0);
    expectFresh(formula, "c declared");  // 0.5 + 8
    expectFresh(formula, "the same again");
    k.SetNumber("a", 90.0, 0);
    expectFresh(formula, "a changed");
    k.degreeMode = 0;
    expectFresh(formula, "radians");
    k.SetNumber("b", -2.0, 0);
    k.SetNumber("c", 0.5, 1);
    SetMathErrorRule(false);
    expectFresh(formula, "no real power, rule off");
    SetMathErrorRule(true);
    expectFresh(formula, "no real power, rule on");
    SetMathErrorRule(false);
    k.SetVariable("b", "\"t\"");
    expectFresh(formula, "b a text");
    k.ClearVariables();
    k.SetNumber("c", 2.0, 0);
    k.SetNumber("b", 3.0, 0);
    k.SetNumber("a", 0.0, 0);
    expectFresh(formula, "declared anew in another order");
    expectFresh("b = c", "assignment form");
    k.SetNumber("c", 4.0, 0);
    expectFresh("b = c", "assignment form, c changed");
    k.SetNumber("a", -0.0, 1);
    expectFresh("1/a", "division by a negative zero");
}

// Clearing and declaring again: the same names in the same order give back
// their layout, as fresh variables; any other declaration gives a new one,
// and a name cleared and not declared again is not found, with few
// variables (looked at one by one) and with many (looked up by name).
TEST(FormulaVariables, DeclaredAgainAfterAClear)
{
    for (const int count : {3, 40}) {
        SCOPED_TRACE(count);
        QEL_Kaava k;
        auto declare = [&](int n, const std::string& prefix) {
            for (int i = 0; i < n; ++i)
                k.AddVariable(prefix + std::to_string(i), "2.5");
        };
        declare(count, "v");
        k.SetVariable("v1", "\"text\"");
        EXPECT_EQ(k.Calculate("v0+v2"), 5.0);
        const auto layout = k.Layout();

        k.ClearVariables();
        EXPECT_NE(k.Layout(), layout);
        EXPECT_EQ(k.Calculate("v0+v2", nullptr), 0.0) << "the names are gone";
        EXPECT_EQ(k.FindVariableText("v1"), nullptr);
        declare(count - 1, "v");
        EXPECT_NE(k.Layout(), layout) << "not all of them yet";
        EXPECT_EQ(k.FindVariableText("v" + std::to_string(count - 1)), nullptr);
        k.SetNumber("v" + std::to_string(count - 1), 1.0, 0);
        EXPECT_EQ(k.Layout(), layout) << "all of them, in their places";
        EXPECT_EQ(*k.FindVariableText("v1"), "2.5") << "a fresh variable, no text left of before";
        EXPECT_EQ(k.Calculate("v1+v" + std::to_string(count - 1)), 3.5);

        k.ClearVariables();
        k.ClearVariables();
        declare(count, "w");
        EXPECT_NE(k.Layout(), layout) << "other names";
        EXPECT_EQ(k.VariableSlot("v0"), QEL_Kaava::NoSlot);
        EXPECT_EQ(k.VariableSlot("w" + std::to_string(count - 1)), static_cast<std::size_t>(count - 1));

        k.ClearVariables();
        k.AddVariable("v1", "1");
        k.AddVariable("v0", "1");
        EXPECT_NE(k.Layout(), layout) << "another order";
        EXPECT_EQ(k.VariableSlot("v0"), 1u);
        EXPECT_EQ(k.VariableSlot("w0"), QEL_Kaava::NoSlot);
    }
}

// Numbers set by their positions leave an evaluator as SetNumber by name
// leaves it: the first time, again in the same layout, with a value that is
// refused, and in another layout with the names elsewhere.
TEST(FormulaVariables, NumberSlotsSetAsByName)
{
    NumberSlots<3> slots({"a", "b", "c"});
    QEL_Kaava bySlots, byName;
    auto set = [&](std::array<double, 3> values) {
        slots.Set(bySlots, values, {0, 1, 2});
        byName.SetNumber("a", values[0], 0);
        byName.SetNumber("b", values[1], 1);
        byName.SetNumber("c", values[2], 2);
        ASSERT_EQ(bySlots.GetVariableCount(), byName.GetVariableCount());
        for (int i = 0; i < byName.GetVariableCount(); ++i) {
            EXPECT_EQ(*bySlots.GetVariableName(i), *byName.GetVariableName(i));
            EXPECT_EQ(*bySlots.GetVariableText(i), *byName.GetVariableText(i));
        }
    };
    bySlots.AddVariable("x", "1");
    byName.AddVariable("x", "1");
    set({1.0, 2.25, 3.125});
    set({4.0, 5.25, 6.125});
    set({7.0, INFINITY, 8.0});  // b keeps 5.2
    for (QEL_Kaava* k : {&bySlots, &byName}) {
        k->ClearVariables();
        k->AddVariable("c", "0");
    }
    set({9.0, std::nan(""), 10.5});  // b is refused, so not declared
    set({11.0, 12.0, 13.0});
    EXPECT_EQ(*bySlots.FindVariableText("b"), "12.0");
}

// A number set again as it stands leaves the variable as one set once; a
// zero of the other sign, other decimals or a text in between are set anew.
TEST(FormulaVariables, TheSameNumberSetAgain)
{
    QEL_Kaava k;
    k.SetNumber("x", 0.0, 2);
    const std::size_t x = k.VariableSlot("x");
    struct Step {
        double value;
        int decimals;
        const char* text;  // as num::fixed writes it
    } steps[] = {
        {2.345, 2, "2.35"}, {2.345, 2, "2.35"}, {2.345, 1, "2.3"}, {0.0, 1, "0.0"}, {-0.0, 1, "-0.0"}, {-0.0, 1, "-0.0"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(k.SetNumberAt(x, step.value, step.decimals), 1);
        const auto before = k.Contents();
        EXPECT_EQ(k.SetNumberAt(x, step.value, step.decimals), 1);  // again, before the text is read
        EXPECT_NE(k.Contents(), before) << "a set is a change of the stamp";
        EXPECT_EQ(*k.FindVariableText("x"), step.text);
        EXPECT_EQ(k.GetVariableValue("x", 9.0), num::parseLeadingDouble(step.text));
        EXPECT_EQ(std::signbit(k.GetVariableValue("x", 9.0)), std::signbit(step.value));
    }
    k.SetVariable("x", "\"t\"");
    EXPECT_EQ(k.SetNumberAt(x, -0.0, 1), 1);
    EXPECT_EQ(*k.FindVariableText("x"), "-0.0");
    EXPECT_EQ(k.Calculate("x+1"), 1.0);
}

// A formula found again by the address of the caller's text counts only
// while that text is the same: a buffer that is written over is read anew.
TEST(FormulaResults, TheSameBufferWithAnotherFormula)
{
    QEL_Kaava k;
    k.SetNumber("a", 4.0, 0);
    std::string buffer = "a*2";
    buffer.reserve(64);
    EXPECT_EQ(k.Calculate(buffer), 8.0);
    EXPECT_EQ(k.Calculate(buffer), 8.0);
    buffer.assign("a+2");  // same address, same length
    EXPECT_EQ(k.Calculate(buffer), 6.0);
    EXPECT_EQ(k.Formula(), "a+2");
    buffer.assign("a+ 1");  // normalised to another known text
    EXPECT_EQ(k.Calculate(buffer), 5.0);
    EXPECT_EQ(k.Formula(), "a+1");

    // A copy finds its formulas in its own lists.
    QEL_Kaava copy = k;
    k.separator = ',';  // empties the original's lists
    EXPECT_EQ(k.Calculate(buffer), 5.0);
    EXPECT_EQ(copy.Calculate(buffer), 5.0);
    buffer.assign("a*3");
    EXPECT_EQ(copy.Calculate(buffer), 12.0);
}

// A dialect's own function may answer differently at each call: a formula
// calling one is always evaluated.
class CountingDialect : public QEL_Kaava {
public:
    int calls = 0;

protected:
    int ExtraFunctionKind(std::string_view name) const override { return name == "NEXT" ? FnFirstExtra : 0; }
    void CallExtraFunction(int, const std::vector<KaavaToken>&, KaavaToken& result) override
    {
        result.kind = TokNumber;
        result.value = ++calls;
    }
};

TEST(FormulaResults, DialectFunctionsAreCalledEveryTime)
{
    CountingDialect k;
    EXPECT_EQ(k.Calculate("NEXT(0)*10"), 10.0);
    EXPECT_EQ(k.Calculate("NEXT(0)*10"), 20.0);
    EXPECT_EQ(k.calls, 2);
}

// Long formulas: the reduction's cost grows with the square of the token
// count, so one beyond the limit fails at once instead of running for
// minutes; one within it still evaluates, and a long comment does not count.
TEST(FormulaLimits, TooManyTokensFailsQuickly)
{
    auto sum = [](std::size_t terms) {
        std::string f = "1";
        for (std::size_t i = 1; i < terms; ++i)
            f += "+1";
        return f;
    };
    auto nested = [](std::size_t levels) { return std::string(levels, '(') + "1" + std::string(levels, ')'); };
    struct Case {
        std::string formula;
        int code;
        double value;
    };
    const std::size_t limit = QEL_Kaava::MaxTokens;
    const Case cases[] = {
        {sum(limit / 2), QEL_Kaava::Value, static_cast<double>(limit / 2)},       // limit - 1 tokens
        {sum(limit / 2 + 1), QEL_Kaava::Failed, 0.0},                             // limit + 1 tokens
        {sum(200000), QEL_Kaava::Failed, 0.0},                                    // minutes before
        {nested(limit / 2 - 1), QEL_Kaava::Value, 1.0},                           // limit - 1 tokens
        {nested(50000), QEL_Kaava::Failed, 0.0},                                  // minutes before
        {"2*3//" + sum(limit), QEL_Kaava::Value, 6.0},                            // comment
    };
    for (const auto& c : cases) {
        QEL_Kaava k;
        int code = -1;
        EXPECT_EQ(k.Calculate(c.formula, &code), c.value) << c.formula.size();
        EXPECT_EQ(code, c.code) << c.formula.size();
    }
}

TEST(FormulaVariables, StripQuotes)
{
    EXPECT_EQ(QEL_Kaava::StripQuotes("\"ab\""), "ab");
    EXPECT_EQ(QEL_Kaava::StripQuotes("\""), "");
    EXPECT_EQ(QEL_Kaava::StripQuotes(""), "");
}

// The report generator's dialect switches.
TEST(FormulaDialect, TextComparisonsAndNameWithValues)
{
    KaavaDialect report;
    report.compareTexts = true;
    report.nameWithValues = true;
    report.textVariableFirstIsZero = false;
    report.maxArguments = 20;
    QEL_Kaava k(nullptr, report);
    declareCommonVariables(k);
    const FormulaCase cases[] = {
        {"\"ab\"=\"ab\"", 1, 1.0},
        {"\"ab\"=\"AB\"", 1, 0.0},
        {"(\"ab\"==\"ab\")", 1, 1.0},
        {"(\"ab\"<=\"cd\")", 1, 1.0},
        {"(\"ab\">=\"ab\")", 1, 0.0},
        {"\"a\"<\"b\"", 0, 0.0},
        {"t", 1, 1.0},
        {"x(1)(2)", 2, 0.0},
        {"x(1)", 2, 1.0},
        {"SUM(1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21)", 1, 210.0},
    };
    for (const auto& c : cases) {
        int code = -1;
        double v = k.Calculate(c.formula, &code);
        EXPECT_EQ(code, c.code) << c.formula;
        EXPECT_NEAR(v, c.value, 1e-12) << c.formula;
    }
}

// A dialect adds a function through the two hooks.
class WithTwice : public QEL_Kaava {
protected:
    int ExtraFunctionKind(std::string_view name) const override { return name == "TWICE" ? FnFirstExtra : 0; }
    void CallExtraFunction(int kind, const std::vector<KaavaToken>& args, KaavaToken& result) override
    {
        result.kind = TokText;
        result.value = 1.0;
        result.text = kind == FnFirstExtra && !args.empty() ? "\"" + std::to_string(int(args[0].value * 2)) + "\"" : "\"\"";
    }
};

TEST(FormulaDialect, ExtraFunctions)
{
    WithTwice k;
    int code = -1;
    EXPECT_EQ(k.Calculate("TWICE(1+2)", &code), 1.0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(k.Tokens().at(0).text, "\"6\"");
    EXPECT_EQ(k.Calculate("twice(1)", &code), 1.0);
    EXPECT_EQ(code, 2) << "an unknown name stays a name";
}

} // namespace

namespace {

// With a list of known names, a formula naming anything else is told
// (a slip of the keyboard in a data file: "c_spam" for "c_span"), however
// it evaluates: inside a function's arguments an unknown name is passed
// over and the formula gives another value without failing. The list
// changes no value.
TEST(FormulaKnownNames, AFormulaNamingWhatIsNotListedIsTold)
{
    struct Case {
        const char* formula;
        const char* unknown;  // "" none
        bool function;
    };
    const Case cases[] = {
        {"L+min(c_end;L)+min(c_span;L)", "", false},
        {"L+min(c_end;L)+min(c_spam;L)", "c_spam", false},  // min(L): 9 in place of 7, no failure
        {"max(Lq;1)/1000", "Lq", false},
        {"extra*2", "extra", false},          // a variable, but not a listed one
        {"Lq+c_spam", "Lq", false},           // the first in the formula
        {"mn(c_end;L)", "mn", true},          // a function that does not exist
        {"Max(L;1)", "Max", true},            // a function's name in capitals or small letters only
        {"MAX(L;c_end)*PII", "", false},
        {"c end*2", "cend", false},           // blanks vanish inside names
        {"L*2 // c_spam", "", false},         // a comment
        {"if(L>1;\"c_spam\";\"x\")", "", false},  // a text
        {"", "", false},
    };
    QEL_Kaava plain, listed;
    for (QEL_Kaava* k : {&plain, &listed}) {
        k->SetVariable("L", "4");
        k->SetVariable("c_end", "1");
        k->SetVariable("c_span", "2");
        k->SetVariable("extra", "3");
    }
    listed.SetKnownNames({"L", "c_end", "c_span"});
    for (const auto& c : cases) {
        int plainCode = -1, code = -1;
        const double v = plain.Calculate(c.formula, &plainCode);
        EXPECT_EQ(listed.Calculate(c.formula, &code), v) << c.formula;
        EXPECT_EQ(code, plainCode) << c.formula;
        bool function = !c.function;
        const std::string* name = listed.UnknownName(&function);
        EXPECT_EQ(name ? *name : std::string(), c.unknown) << c.formula;
        if (name) {
            EXPECT_EQ(function, c.function) << c.formula;
        }
        EXPECT_EQ(plain.UnknownName(), nullptr) << "without a list nothing is unknown: " << c.formula;
        function = !c.function;
        EXPECT_EQ(listed.UnknownNameIn(c.formula, &function), c.unknown) << c.formula;
        if (*c.unknown) {
            EXPECT_EQ(function, c.function) << c.formula;
        }
    }
    EXPECT_EQ(plain.Calculate("L+min(c_end;L)+min(c_spam;L)"), 9.0);
    // Told again for a result taken over from an earlier evaluation, and
    // no longer once the list holds the name or is cleared.
    listed.Calculate("max(Lq;1)/1000");
    ASSERT_NE(listed.UnknownName(), nullptr);
    listed.SetKnownNames({"L", "Lq"});
    listed.Calculate("max(Lq;1)/1000");
    EXPECT_EQ(listed.UnknownName(), nullptr);
    listed.Calculate("extra*2");
    ASSERT_NE(listed.UnknownName(), nullptr);
    listed.ClearKnownNames();
    listed.Calculate("extra*2");
    EXPECT_EQ(listed.UnknownName(), nullptr);
    EXPECT_EQ(listed.UnknownNameIn("extra*2"), "");
}

// Switches the design program's power-error policy on for one test.
struct PowerPolicyOn {
    PowerPolicyOn() { SetMathErrorRule(true); }
    ~PowerPolicyOn() { SetMathErrorRule(false); }
};

TEST(SafePower, PolicyOffGivesPlainPowers)
{
    ASSERT_FALSE(MathErrorRuleOn());
    EXPECT_TRUE(std::isinf(SafePow(10, 400)));
    EXPECT_TRUE(std::isnan(SafePow(-8, 0.5)));
    EXPECT_EQ(SafePow(2, 10), 1024.0);
}

TEST(SafePower, PolicyOnGivesFixedValues)
{
    PowerPolicyOn on;
    EXPECT_EQ(SafePow(10, 400), PowOverflowValue);
    EXPECT_EQ(SafePow(-10, 401), PowOverflowValue);
    EXPECT_EQ(SafePow(-8, 0.5), PowDomainValue);
    EXPECT_TRUE(std::isinf(SafePow(0, -1))) << "a pole is no overflow";
    EXPECT_EQ(SafePow(-8, 1.0 / 3.0), 1.0);
    EXPECT_EQ(SafePow(2, 0.5), std::sqrt(2.0));

    // The evaluator's powers follow the policy; other non-finite values
    // still fail the formula.
    QEL_Kaava k;
    const FormulaCase cases[] = {
        {"10^400", 1, PowOverflowValue},
        {"POW(10;400)", 1, PowOverflowValue},
        {"(-8)^0.5", 1, 1.0},
        {"0^(0-1)", 0, 0.0},
        {"EXP(1000)", 0, 0.0},
        {"SQRT(-1)", 0, 0.0},
    };
    for (const auto& c : cases) {
        int code = -1;
        EXPECT_EQ(k.Calculate(c.formula, &code), c.value) << c.formula;
        EXPECT_EQ(code, c.code) << c.formula;
    }
}

} // namespace
