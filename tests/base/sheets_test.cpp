#include "VarahtelyLaskenta.h"

#include "DataReads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "testutil.h"

namespace {

std::string sheet(const char* name)
{
    return testutil::fixture(std::string("base/sheets/") + name);
}

class VibrationSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(s.LoadFromFile(sheet("vibration.dat")), 0);
        s.LoadSheetVariables();
    }
    VarahtelyLaskenta s;
};

TEST_F(VibrationSheet, DeclaresParametersAndStructureVariables)
{
    EXPECT_EQ(s.ParameterCount(), 4) << "five names but four values";
    EXPECT_EQ(s.StructureVariableCount(), 5);
    // L, EI, m, zeta, then B, H, spacing, label: the repeated B keeps 45.
    EXPECT_EQ(s.VariableCount(), 8);
    EXPECT_EQ(s.Evaluator().GetVariableValue("B", -1), 45.0);
    EXPECT_EQ(s.Evaluator().GetVariableValue("spacing", -1), 600.0);
    EXPECT_EQ(s.Evaluator().GetVariableValue("Extra", -1), -1.0);
    EXPECT_EQ(s.Evaluator().GetVariableValue("L", -1), 4.5) << "names are read without blanks and comments";

    std::string text = "kept";
    s.VariableText(7, text);
    EXPECT_EQ(text, "label;\"joist\"");
    s.VariableText(8, text);
    EXPECT_EQ(text, "label;\"joist\"") << "out of range leaves the text";
    s.VariableValueText("m", text);
    EXPECT_EQ(text, "50");
    s.VariableValueText("nosuch", text);
    EXPECT_EQ(text, "nosuch");

    double number = -1;
    s.ParameterLine(31, 2, &text, &number);
    EXPECT_EQ(text, "1.2e6");
    EXPECT_EQ(number, 1.2e6);
    s.ParameterLine(31, 5, &text, &number);
    EXPECT_EQ(number, 1.2e6) << "beyond the parameter count the outputs stay";
    s.StructureVariableLine(13, 5, &text, nullptr);
    EXPECT_EQ(text, "\"joist\"");
    s.StructureVariableLine(13, 0, &text, nullptr);
    EXPECT_EQ(text, "\"joist\"");
}

TEST_F(VibrationSheet, DerivedVariablesAndChecks)
{
    s.SetDerivedVariables();
    // f1 = pi / (2 L^2) * sqrt(EI / m), stored with six decimals.
    const double f1 = std::numbers::pi / (2 * 4.5 * 4.5) * std::sqrt(1.2e6 / 50);
    EXPECT_NEAR(s.Evaluator().GetVariableValue("f1", 0), f1, 5e-7);
    EXPECT_NEAR(s.Evaluator().GetVariableValue("f1x2", 0), 2 * f1, 2e-6) << "a later formula sees the earlier result";
    EXPECT_EQ(s.Evaluator().FindVariableText("f1")->size(), std::string("12.017430").size());

    EXPECT_EQ(s.EvaluateSelector(0), 1);
    ASSERT_EQ(s.CheckCount(), 3);
    EXPECT_EQ(s.CheckId(1), 701);
    EXPECT_EQ(s.EvaluateSelector(1), 1) << "1.5 is on";
    EXPECT_EQ(s.EvaluateSelector(2), 0) << "0.99 is off";
    EXPECT_EQ(s.EvaluateSelector(3), 1);
    EXPECT_NEAR(s.CheckValue(1), f1, 5e-7);
    EXPECT_EQ(s.CheckLimit(1), 8.0);
    EXPECT_NEAR(s.CheckUtilisation(1), 8 / f1 * 100, 1e-4);
    EXPECT_EQ(s.CheckType(1), 2);
    EXPECT_EQ(s.CheckType(2), 0) << "not a number";
    EXPECT_EQ(s.CheckType(3), 0) << "beyond the file";

    int code = -1;
    EXPECT_EQ(s.CheckValue(2, &code), 0.0);
    EXPECT_EQ(code, 0) << "a failing formula counts as 0.0 but says so";
    EXPECT_EQ(s.CheckValue(3, &code), 0.0) << "a short partner group reads the next header";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(s.CheckUtilisation(9, &code), 0.0);
    EXPECT_EQ(s.EvaluateSheetLine(211, 0), 0.0) << "row 0 is no row";
}

TEST_F(VibrationSheet, DerivedVariableNeverKeepsAStaleValue)
{
    s.Evaluator().SetVariable("m", "0");
    s.SetDerivedVariables();
    EXPECT_EQ(*s.Evaluator().FindVariableText("f1"), "0.000000") << "EI/0 fails: 0.0, not the old value";
}

TEST_F(VibrationSheet, VariableLinesCarryOverToAnotherSheet)
{
    VarahtelyLaskenta other;
    std::string line;
    for (int i = 0; i < s.VariableCount(); ++i) {
        s.VariableText(i, line);
        EXPECT_EQ(other.SetVariableFromLine(line), 0) << line;
    }
    other.VariableText(7, line);
    EXPECT_EQ(line, "label;\"joist\"");
    EXPECT_EQ(other.Evaluator().GetVariableValue("EI", 0), 1.2e6);
    EXPECT_EQ(other.SetVariableFromLine("noValue"), 1);
    EXPECT_EQ(other.SetVariableFromLine(";5"), 1);
    EXPECT_EQ(other.SetVariableFromLine("EI;1e999"), 1);
    EXPECT_EQ(other.Evaluator().GetVariableValue("EI", 0), 1.2e6);
    EXPECT_EQ(other.VariableCount(), 8);
}

// What a variable takes is read from the sheet's own groups: a variable
// the sheet computes (group 201) holds whatever finite number the sheet
// gives it, however large, so that a saved value always reads back; every
// other number lies within the numbers the program works with.
TEST_F(VibrationSheet, EachVariableTakesWhatTheSheetMakesOfIt)
{
    const struct {
        const char* line;
        const char* problem;  // "" when taken
    } cases[] = {
        {"f1;1e300", ""},
        {"f1x2;-1.5e300", ""},
        {"f1;1e999", "the value of \"f1\" (\"1e999\") is neither a number nor a text in double quotes"},
        {"EI;1e36", ""},
        {"EI;-1e37", "the value of \"EI\" (\"-1e37\") lies outside the numbers the program works with"},
        {"spacing;1.5e36", "lies outside the numbers the program works with"},
        {"nosuch;2e36", "lies outside the numbers the program works with"},
        {"label;\"beam\"", ""},
        {"nosuch;\"x\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        VarahtelyLaskenta other;
        ASSERT_EQ(other.LoadFromFile(sheet("vibration.dat")), 0);
        other.LoadSheetVariables();
        std::string name = "kept", value = "kept";
        const std::string problem = other.CheckVariableLine(c.line, name, value);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(other.SetVariableFromLine(c.line), 0);
            EXPECT_EQ(name + ";" + value, c.line) << "taken as written";
            continue;
        }
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(name, "kept");
        const int count = other.VariableCount();
        EXPECT_EQ(other.SetVariableFromLine(c.line), 1) << "nothing set";
        EXPECT_EQ(other.VariableCount(), count);
    }
}

// The rule of each kind of variable, read from the sheet's own groups: a
// parameter of a number kind (group 21) lies within the limits of groups 32
// and 33 where the sheet gives them; a choice (kind 21) is the position of
// an item of its list (group 100 + i), 0 when none is picked, as the
// settings window writes it; an information row (a kind below 1) is never
// set by the window and has no limits; a text in double quotes is taken
// only where the sheet's own value is one; what the sheet computes holds
// any finite number.
TEST(Sheets, EachKindOfVariableHasItsRule)
{
    VarahtelyLaskenta s;
    ASSERT_EQ(s.LoadFromStrings({"[ ==== 1 ==== ]", "a_limit", "floor", "note", "title", "width",
                                 "[ ==== 31 ==== ]", "1.5", "2", "7", "\"Residential\"", "0",
                                 "[ ==== 21 ==== ]", "1", "21", "-1", "1",
                                 "[ ==== 32 ==== ]", "0.5", "0", "0", "0", "0",
                                 "[ ==== 33 ==== ]", "2.5", "0", "0", "100",
                                 "[ ==== 102 ==== ]", "Residential", "Office", "Gym",
                                 "[ ==== 2 ==== ]", "L", "label",
                                 "[ ==== 13 ==== ]", "4000", "\"joist\"",
                                 "[ ==== 201 ==== ]", "f1", "[ ==== 211 ==== ]", "L/2",
                                 "[ ==== 251 ==== ]", "carry"}),
              0);
    s.LoadSheetVariables();
    EXPECT_EQ(s.ParameterKind(2), VarahtelyLaskenta::ChoiceKind);
    EXPECT_EQ(s.ParameterKind(5), VarahtelyLaskenta::NumberKind) << "no row of group 21: a number";
    const struct {
        const char* line;
        const char* problem;  // "" when taken
    } cases[] = {
        {"a_limit;0.5", ""},
        {"a_limit;2.5", ""},
        {"a_limit;0.4999", "the value of \"a_limit\" (\"0.4999\") lies outside 0.5 to 2.5, the limits the sheet gives it"},
        {"a_limit;2.5001", "lies outside 0.5 to 2.5"},
        {"a_limit;\"1\"", "is a text, where the sheet computes with a number"},
        {"floor;0", ""},
        {"floor;3", ""},
        {"floor;4", "lies outside 0 to 3, the positions of the items of its list in the sheet (0: none)"},
        {"floor;1.5", "is not a whole number, one of the positions of the items of its list in the sheet (0: none)"},
        {"note;99", ""},
        {"note;\"x\"", "is a text"},
        {"title;\"Office\"", ""},
        {"title;100", ""},
        {"title;-0.1", "lies outside 0 to 100"},
        {"width;1e30", ""},
        {"width;-1", "(\"-1\") lies below 0, the least value the sheet gives it"},
        {"width;2e36", "lies outside the numbers the program works with"},
        {"L;-1e36", ""},
        {"L;\"x\"", "is a text"},
        {"label;\"beam\"", ""},
        {"label;3", ""},
        {"f1;1e300", ""},
        {"f1;\"x\"", "is a text"},
        {"carry;-1e300", ""},
        {"nosuch;\"x\"", ""},
        {"nosuch;-2e36", "lies outside the numbers the program works with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string name, value;
        const std::string problem = s.CheckVariableLine(c.line, name, value);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// Which variable a line of group 3 names for a key to set: one rule for the
// call's check and the model generator.
TEST(Sheets, KeyedVariableLines)
{
    VarahtelyLaskenta s;
    s.LoadFromStrings({"[ ==== 3 ==== ]", "  FloorMass  ", "?", "", "a;b", "[ ==== 4 ==== ]", "next"});
    const struct {
        int line;
        const char* name;
    } cases[] = {
        {1, "FloorMass"},
        {2, ""},  // "?": none
        {3, ""},  // empty
        {4, ""},  // a ';' could not be told from the value
        {5, ""},  // past the group's end: the next group's header
        {6, ""},  // nor the next group's lines
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.KeyedVariable(c.line), c.name) << c.line;
}

TEST(Sheets, MissingSheetIsEmpty)
{
    VarahtelyLaskenta s;
    EXPECT_EQ(s.LoadFromFile(sheet("no-such-sheet.dat")), -1);
    s.LoadSheetVariables();
    s.SetDerivedVariables();
    EXPECT_EQ(s.VariableCount(), 0);
    EXPECT_EQ(s.CheckCount(), 0);
    EXPECT_EQ(s.EvaluateSelector(0), 0);
    EXPECT_EQ(s.CheckValue(1), 0.0);
}

TEST(HoleSheet, LoadsBothEvaluators)
{
    ReikaLaskenta h;
    ASSERT_EQ(h.LoadFromFile(sheet("holes.dat")), 0);
    h.LoadHoleSheet();
    EXPECT_EQ(h.First().GetVariableValue("H", -1), 300.0);
    EXPECT_EQ(h.First().GetVariableValue("a", -1), 0.0);
    EXPECT_EQ(h.First().GetVariableCount(), 5);
    EXPECT_EQ(h.Second().GetVariableValue("hn", -1), 0.5);
    EXPECT_EQ(h.Second().GetVariableValue("lc", -1), 0.0);
    EXPECT_EQ(h.Second().GetVariableCount(), 2);
    EXPECT_EQ(&h.EvaluatorFor(499), &h.First());
    EXPECT_EQ(&h.EvaluatorFor(500), &h.Second());

    // The second evaluator's rule set, in order.
    h.Second().SetVariable("H", "300");
    h.RunRuleSet(601);
    EXPECT_EQ(*h.Second().FindVariableText("hd"), "150.000000000");
    EXPECT_EQ(*h.Second().FindVariableText("hd2"), "50.000000000");
    EXPECT_EQ(h.First().GetVariableValue("hd", -1), -1.0);

    // Loading another sheet leaves the second evaluator only its values.
    ASSERT_EQ(h.LoadFromFile(sheet("holes2.dat")), 0);
    h.LoadHoleSheet();
    EXPECT_EQ(h.Second().GetVariableCount(), 1);
    EXPECT_EQ(h.Second().GetVariableValue("other", -1), 7.0);
    EXPECT_EQ(h.Second().GetVariableValue("hn", -1), -1.0);
    EXPECT_EQ(h.First().GetVariableValue("H", -1), 400.0);
}

TEST(HoleSheet, RuleGrades)
{
    ReikaLaskenta h;
    ASSERT_EQ(h.LoadFromFile(sheet("holes.dat")), 0);
    h.LoadHoleSheet();
    ASSERT_EQ(h.RuleCount(201), 6);
    struct Case {
        int rule;
        int grade;
    } cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {0, 0}, {7, 0}};
    for (const auto& c : cases) {
        std::string message = "none";
        EXPECT_EQ(h.EvaluateHoleCondition(201, c.rule, &message), c.grade) << c.rule;
        if (c.grade > 0)
            EXPECT_EQ(message, "Rule at " + std::string(c.rule == 2 ? "0.5" : c.rule == 3 ? "1.01" : c.rule == 4 ? "1.02" : "-1.5"));
        else
            EXPECT_EQ(message, "none");
    }
    EXPECT_EQ(h.EvaluateHoleCondition(201, 4, nullptr), 0) << "no message output, no grade";

    // A hole of depth d in a 300 mm member: violation (d - 0.4 H) / (0.1 H).
    std::string message;
    h.First().SetVariable("d", "100");
    EXPECT_EQ(h.EvaluateHoleCondition(201, 6, &message), 0);
    h.First().SetVariable("d", "135");
    EXPECT_EQ(h.EvaluateHoleCondition(201, 6, &message), 1);
    EXPECT_EQ(message, "The hole is too large");
    h.First().SetVariable("d", "160");
    EXPECT_EQ(h.EvaluateHoleCondition(201, 6, &message), 2);

    EXPECT_EQ(h.RuleResult(131, 1), 600.0);
    EXPECT_EQ(h.RuleResult(131, 0), 1.0);
    EXPECT_EQ(h.RuleResult(131, 4), 1.0) << "no formula";
    EXPECT_EQ(h.RuleResult(131, 3), 1.0);
    // An empty formula between two is 0; after the last one it is no row
    // (a line that gives no value, passed over), as beyond the rows.
    EXPECT_EQ(h.RuleResult2(131, 2), 0.0) << "an empty formula";

    std::string text;
    double number = 0;
    h.SectionLine(111, 2, &text, &number);
    EXPECT_EQ(text, "45");
    EXPECT_EQ(number, 45.0);
    h.SectionLine(111, 3, &text, &number);
    EXPECT_EQ(text, "45");
}

TEST(BearingSheet, DerivedValuesByHand)
{
    KaavojenLaskenta b;
    ASSERT_EQ(b.LoadFromFile(sheet("bearing.dat")), 0);
    b.LoadBearingVariables(11, 21, 31);
    EXPECT_EQ(b.Evaluator().GetVariableCount(), 8);
    EXPECT_EQ(b.Evaluator().GetVariableValue("lef", -1), 0.0);
    b.Evaluator().SetVariable("b", "45");
    b.Evaluator().SetVariable("l", "100");
    b.Evaluator().SetVariable("Fc", "10000");
    b.Evaluator().SetVariable("fc90d", "1.5");
    b.SetBearingDerived(21, 31);
    // lef = 100 + 60 = 160, Aef = 45 * 160 = 7200, kc90 = 1.5,
    // sigma = 10000 / 7200 = 1.388889 (six decimals).
    EXPECT_EQ(*b.Evaluator().FindVariableText("lef"), "160.000000");
    EXPECT_EQ(*b.Evaluator().FindVariableText("Aef"), "7200.000000");
    EXPECT_EQ(*b.Evaluator().FindVariableText("kc90"), "1.500000");
    EXPECT_EQ(*b.Evaluator().FindVariableText("sigma"), "1.388889");
    EXPECT_NEAR(b.EvaluateLine(41, 1), 1.388889 / (1.5 * 1.5), 1e-9);
    int code = -1;
    EXPECT_EQ(b.EvaluateLine(41, 5, &code), 0.0);
    EXPECT_EQ(code, 0);
}

// Loading the same groups again reuses the declared names; every change of
// the lines, the groups or the evaluator's variables must still give what a
// sheet that never ran before gives.
TEST(BearingSheet, RepeatedRunsMatchAFreshSheet)
{
    auto run = [](KaavojenLaskenta& b, const char* l) {
        b.LoadBearingVariables(11, 21, 31);
        b.Evaluator().SetVariable("b", "45");
        b.Evaluator().SetVariable("l", l);
        b.Evaluator().SetVariable("Fc", "10000");
        b.Evaluator().SetVariable("fc90d", "1.5");
        b.SetBearingDerived(21, 31);
        std::string all;
        for (int i = 0; i < b.Evaluator().GetVariableCount(); ++i)
            all += *b.Evaluator().GetVariableName(i) + "=" + *b.Evaluator().GetVariableText(i) + ";";
        return all + std::to_string(b.EvaluateLine(41, 1));
    };
    auto fresh = [&](const std::vector<std::string>& lines, const char* l) {
        KaavojenLaskenta b;
        b.stripFlag = 1;
        b.LoadFromStrings(lines);
        return run(b, l);
    };
    KaavojenLaskenta b;
    ASSERT_EQ(b.LoadFromFile(sheet("bearing.dat")), 0);
    std::vector<std::string> lines;
    b.SaveToStrings(lines);

    EXPECT_EQ(run(b, "100"), fresh(lines, "100"));
    // After a load the derived variables are back at 0 until the chain runs.
    b.LoadBearingVariables(11, 21, 31);
    EXPECT_EQ(*b.Evaluator().FindVariableText("sigma"), "0.0");
    EXPECT_EQ(b.Evaluator().GetVariableValue("lef", -1.0), 0.0);
    EXPECT_EQ(run(b, "500"), fresh(lines, "500"));
    EXPECT_EQ(run(b, "100"), fresh(lines, "100"));

    // A changed formula and a further name.
    b.SetRow(31, 1, "l+2*20");
    b.AddRow(11, "extra");
    b.SaveToStrings(lines);
    EXPECT_EQ(run(b, "100"), fresh(lines, "100"));
    EXPECT_NE(b.Evaluator().VariableSlot("extra"), QEL_Kaava::NoSlot);

    // A variable declared from outside between two runs, and a sheet
    // replaced by a copy of another.
    b.Evaluator().SetVariable("other", "3");
    EXPECT_EQ(run(b, "100"), fresh(lines, "100"));
    EXPECT_EQ(b.Evaluator().VariableSlot("other"), QEL_Kaava::NoSlot);
    KaavojenLaskenta original;
    ASSERT_EQ(original.LoadFromFile(sheet("bearing.dat")), 0);
    std::vector<std::string> originalLines;
    original.SaveToStrings(originalLines);
    b = original;
    EXPECT_EQ(run(b, "100"), fresh(originalLines, "100"));
    EXPECT_EQ(b.Evaluator().GetVariableValue("lef", -1.0), 160.0) << "100 + 2 * 30";

    // A run from the same values keeps to the evaluator's rules: the angle
    // unit turned to radians gives sin(90 rad) = 0.893997, so
    // lef = 100 + 60 x 0.893997 = 153.639800 instead of 160.
    b.SetRow(31, 1, "l+60*SIN(90)");
    run(b, "100");
    EXPECT_EQ(*b.Evaluator().FindVariableText("lef"), "160.000000");
    b.Evaluator().degreeMode = 0;
    run(b, "100");
    EXPECT_EQ(*b.Evaluator().FindVariableText("lef"), "153.639800");
}

// A chain run is reused only while every variable its formulas read before
// the chain writes them holds the same value: a change of any one of them
// gives what a sheet that never ran before gives.
TEST(BearingSheet, AChangeOfAnyVariableTheChainReadsIsSeen)
{
    KaavojenLaskenta b;
    ASSERT_EQ(b.LoadFromFile(sheet("bearing.dat")), 0);
    const std::vector<std::pair<const char*, const char*>> base = {
        {"b", "45"}, {"l", "100"}, {"Fc", "10000"}, {"fc90d", "1.5"}};
    auto run = [](KaavojenLaskenta& s, const std::vector<std::pair<const char*, const char*>>& values) {
        s.LoadBearingVariables(11, 21, 31);
        for (const auto& [name, value] : values)
            s.Evaluator().SetVariable(name, value);
        s.SetBearingDerived(21, 31);
        std::string all;
        for (int i = 0; i < s.Evaluator().GetVariableCount(); ++i)
            all += *s.Evaluator().GetVariableName(i) + "=" + *s.Evaluator().GetVariableText(i) + ";";
        return all;
    };
    const struct {
        const char* name;
        const char* value;
    } changes[] = {{"b", "50"}, {"l", "450"}, {"Fc", "12000"}, {"fc90d", "2.5"}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        run(b, base);
        run(b, base);  // the kept run, from the same values
        auto changed = base;
        for (auto& [name, value] : changed)
            if (std::string(name) == change.name)
                value = change.value;
        KaavojenLaskenta fresh;
        ASSERT_EQ(fresh.LoadFromFile(sheet("bearing.dat")), 0);
        EXPECT_EQ(run(b, changed), run(fresh, changed));
    }

    // A formula that reads a derived variable before the chain writes it
    // reads what the last run left there: without a load between them the
    // second run differs from the first.
    b.SetRow(31, 1, "l+sigma");
    b.LoadBearingVariables(11, 21, 31);
    for (const auto& [name, value] : base)
        b.Evaluator().SetVariable(name, value);
    b.SetBearingDerived(21, 31);
    // lef = 100 + 0, Aef = 45 x 100 = 4500, sigma = 10000 / 4500 = 2.222222.
    EXPECT_EQ(*b.Evaluator().FindVariableText("sigma"), "2.222222");
    b.SetBearingDerived(21, 31);
    // lef = 100 + 2.222222
    EXPECT_EQ(*b.Evaluator().FindVariableText("lef"), "102.222222");
}

// The sheet loaded from a file of the text, comments stripped as the
// project loads its sheets.
template <class Sheet>
void loadSheet(Sheet& sheet, const testutil::TempDir& dir, const char* name, const std::string& text)
{
    sheet.stripFlag = 1;
    ASSERT_EQ(sheet.LoadFromFile(dir.write(name, text)), 0);
}

// The note names the group, row and name.
void expectNote(const datareads::MissedRow& note, int group, int row, const char* name)
{
    EXPECT_EQ(note.group, group);
    EXPECT_EQ(note.row, row);
    EXPECT_TRUE(note.held);
    EXPECT_NE(note.what.find(std::string("\"") + name + "\""), std::string::npos) << note.what;
}

// A formula naming what its sheet neither declares nor is given (a slip of
// the keyboard: "c_spam" for "c_span") is noted as a bad row of the file,
// with its group, row and the name, at every evaluation of the row: also
// when a bearing chain takes its values over from an earlier run. Its value
// is what it was without the note.
TEST(Sheets, AFormulaNamingAnUnknownNameIsNotedAtEveryEvaluation)
{
    testutil::TempDir dir;
    KaavojenLaskenta bearing;
    loadSheet(bearing, dir, "bearing.dat",
              "[ ==== 11 ==== ]\nL\n[ ==== 21 ==== ]\nc_span\nlef\n[ ==== 31 ==== ]\nmin(30;L)\nL+min(c_spam;L)\n"
              "[ ==== 101 ==== ]\nlef/max(Fy;1)\nlef/mx(Fy;1)\n");
    bearing.SetProvidedNames(11, {"Fy"});
    for (int run = 0; run < 3; ++run) {
        const datareads::Watch reads;
        bearing.LoadBearingVariables(11, 21, 31);
        bearing.Evaluator().SetNumber("L", 100, 1);
        bearing.SetBearingDerived(21, 31);
        EXPECT_EQ(bearing.EvaluateLine(101, 1), 200.0) << "min(L): 100 + 100";
        bearing.EvaluateLine(101, 2);
        ASSERT_EQ(reads.Missed().size(), 2u) << "run " << run;
        EXPECT_EQ(datareads::Sentence(reads.Missed()[0]),
                  "group 31 row 2 is a formula naming \"c_spam\", which is neither a name of the sheet nor one the "
                  "design sets");
        EXPECT_EQ(reads.Missed()[0].file, bearing.FileName());
        EXPECT_EQ(datareads::Sentence(reads.Missed()[1]),
                  "group 101 row 2 is a formula calling \"mx\", which is no function of the formulas");
    }

    VarahtelyLaskenta vibration;
    loadSheet(vibration, dir, "vibration.dat",
              "[ ==== 1 ==== ]\na\n[ ==== 31 ==== ]\n2\n[ ==== 2 ==== ]\nL\n[ ==== 13 ==== ]\n4000\n"
              "[ ==== 201 ==== ]\nLm\nf\n[ ==== 211 ==== ]\nmax(Lq;1)/1000\nLm*a*given\n");
    vibration.SetProvidedNames({"given"});
    vibration.LoadSheetVariables();
    vibration.Evaluator().SetNumber("given", 3, 0);
    {
        const datareads::Watch reads;
        vibration.SetDerivedVariables();
        ASSERT_EQ(reads.Missed().size(), 1u);
        expectNote(reads.Missed()[0], 211, 1, "Lq");
    }
    EXPECT_EQ(vibration.Evaluator().GetVariableValue("f", 0), 0.006) << "max(1)/1000 * 2 * 3";

    ReikaLaskenta holes;
    loadSheet(holes, dir, "holes.dat",
              "[ ==== 101 ==== ]\nk\n[ ==== 111 ==== ]\n2\n[ ==== 121 ==== ]\nd\n[ ==== 131 ==== ]\nhole1W*k\n"
              "[ ==== 301 ==== ]\nd*hsizeq\n[ ==== 521 ==== ]\nkv\n[ ==== 531 ==== ]\nhole1W\n");
    holes.SetProvidedNames(1, {"hole1W"});
    holes.LoadHoleSheet();
    holes.First().SetNumber("hole1W", 40, 1);
    const datareads::Watch reads;
    holes.RunRuleSet(121);
    holes.RuleResult(301, 1);
    holes.RunRuleSet(521);
    ASSERT_EQ(reads.Missed().size(), 2u);
    expectNote(reads.Missed()[0], 301, 1, "hsizeq");
    expectNote(reads.Missed()[1], 531, 1, "hole1W");  // the notch set is not given the hole's names
    EXPECT_EQ(holes.First().GetVariableValue("d", 0), 80.0);
}

} // namespace
