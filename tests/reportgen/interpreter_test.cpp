/*
 * Runs small report scripts through the interpreter and checks what they leave behind: variable
 * values and kinds, recorded document commands, debug log lines and the error text of a stopped
 * run. Most tests build a command file from numbered groups, write it to a temporary folder, load
 * it, run group 201 and then query the interpreter, so loading has to come before running. The
 * control flow cases are rows of one table run by a single parameterised test. Two tests load
 * prepared scripts from the fixture folder instead, one of them comparing whole texts with stored
 * ones. The expected numbers often depend on the row count of a script, so adding or removing a
 * script row can change step counts, line numbers and messages.
 */
#include "ReportInterpreter.h"
#include "CSVTiedosto.h"
#include "testutil.h"
#include "TextParsing.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using folivex::Qeltulkki;
using folivex::RecordingSwitches;

using Group = std::pair<int, std::vector<std::string>>;

// A command file text of the groups, in order.
std::string commandFile(std::initializer_list<Group> groups)
{
    // Rows are written exactly as given, without quoting, so a test controls every character. The
    // pair {12, {"a", "b;c"}} becomes the header "[ ==== 12 ==== ]" followed by the lines "a" and
    // "b;c"; a group without rows leaves just its header.
    std::string text;
    for (const auto& g : groups) {
        text += "[ ==== " + std::to_string(g.first) + " ==== ]\n";
        for (const auto& line : g.second)
            text += line + "\n";
    }
    return text;
}

// googletest builds a new Run object for each test, so variables, command tables and log lines
// never carry over from one test to the next. Within one test they do, which several tests rely on
// when they call RunGroup more than once.
class Run : public ::testing::Test {
protected:
    // Writes printout.dat (and further files) into the folder and loads it.
    void Load(const std::string& mainText)
    {
        // The path is kept in main so that a test can read the file from disk again and compare it
        // with the rows in memory. Loading twice in one test writes the same file name again.
        main = dir.write("printout.dat", mainText);
        interp.LoadMain(main);
    }
    std::string Value(const std::string& name, int file = 0) const
    {
        int row = interp.Variables().Find(file, name);
        return row < 0 ? "<none>" : interp.Variables().ValueText(row);
    }
    // A missing variable gives 0, so two equal kinds alone do not prove that the variables exist;
    // check a value as well.
    int Kind(const std::string& name, int file = 0) const
    {
        int row = interp.Variables().Find(file, name);
        return row < 0 ? 0 : interp.Variables().Kind(row);
    }
    // Compares whole lines, not parts of them, so an expected line must include its numbers and
    // punctuation. It tells neither how often the line occurs nor where.
    bool Logged(const std::string& line) const
    {
        // Held in one local so that begin and end belong to the same list.
        auto lines = interp.DebugLogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Must stay declared before interp: members are built in order of declaration, and the
    // initializer of interp already calls dir.file.
    testutil::TempDir dir;
    Qeltulkki interp{dir.file("folivex")};
    std::string main;
};

// ---- control flow: each case is an entry group run against "int r = 0" ----

struct FlowCase {
    // Printed when the case fails, as the test name itself shows just an index.
    const char* what;
    std::vector<std::string> entry;
    // Left empty by cases that call nothing; group 300 then has a header and no rows.
    std::vector<std::string> group300;  // a group to call
    const char* expected;                // value text of r afterwards
};

// Takes the loading and lookup helpers from Run and adds the case as a parameter.
class ControlFlow : public Run, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(ControlFlow, EndsWithTheExpectedValue)
{
    const FlowCase& c = GetParam();
    // In the row "101;1" of group 1, 101 is a setting that turns the debug log on; it is unrelated
    // to group 101, which holds the variable declarations. In the same way "102;n" in group 1 sets
    // the step limit in later tests.
    Load(commandFile({{1, {"101;1"}}, {101, {"int r = 0"}}, {201, c.entry}, {300, c.group300}}));
    interp.RunGroup(201);
    // The text is compared, not the number. Since r is declared int, it reads "3" and not the
    // exponent form of a real.
    EXPECT_EQ(Value("r"), c.expected) << c.what;
}

// The results are sums chosen to show which lines ran: 11 means both r+1 and r+10, 10 only the
// second. Plain if accepts 2 as true, while else if and while need exactly 1, so "while(2)" skips
// r = 5 and leaves 0+1 = 1. In the nested case the inner if(0) clears the flag set by the outer
// if(1), so the outer else runs and gives 100. In the braced while, three passes add 3 and the
// line after the loop 100, hence 103.
const FlowCase flowCases[] = {
    {"if(2) runs its block", {"if(2)", "r = 1"}, {}, "1"},
    {"if(0) skips one line without braces", {"if(0)", "r = r+1", "r = r+10"}, {}, "10"},
    {"if(1) runs one line without braces", {"if(1)", "r = r+1", "r = r+10"}, {}, "11"},
    {"if of an unknown name skips", {"if(nothing)", "r = 1"}, {}, "0"},
    {"if without closing bracket reads as closed", {"if(0", "r = 1"}, {}, "0"},
    {"if with a closing bracket too many fails and runs", {"if(0))", "r = 1"}, {}, "1"},
    {"else if needs exactly 1", {"if(0)", "r = 1", "else if(2)", "r = 2", "else", "r = 3"}, {}, "3"},
    {"else if(1) is taken", {"if(0)", "r = 1", "else if(1)", "r = 2", "else", "r = 3"}, {}, "2"},
    {"else after a taken if is skipped", {"if(1)", "{", "r = 1", "}", "else", "{", "r = 2", "}"}, {}, "1"},
    {"a keyword must touch its bracket", {"if (0)", "r = 1"}, {}, "1"},
    {"nested chains share one taken flag",
     {"if(1)", "{", "if(0)", "{", "r = r+1", "}", "}", "else", "{", "r = r+100", "}"}, {}, "100"},
    {"while runs its braced body while the condition is 1",
     {"i = 0", "while(i<3)", "{", "i = i+1", "r = r+1", "}", "r = r+100"}, {}, "103"},
    {"while without braces repeats the one line after it",
     {"i = 0", "while(i<3)", "i = i+1", "r = i"}, {}, "3"},
    {"while(2) counts as false", {"while(2)", "r = 5", "r = r+1"}, {}, "1"},
    {"for is ignored", {"for(i=0;i<3;i++)", "r = r+1"}, {}, "1"},
    {"return in the entry group ends the run", {"r = 1", "return", "r = 2"}, {}, "1"},
    {"return in a called group goes back after the call",
     {"Execute(300)", "r = r+1"}, {"r = r+10", "return", "r = r+100"}, "11"},
    {"Call is Execute", {"call(300)", "r = r+1"}, {"r = r+10"}, "11"},
    {"a call of an empty group does nothing", {"Execute(400)", "r = 1"}, {}, "1"},
    {"a call with an alias not included does nothing", {"NOPE.Execute(300)", "r = r+1"}, {"r = 50"}, "1"},
    {"a loop around a call runs each time",
     {"i = 0", "while(i<2)", "{", "i = i+1", "Execute(300)", "}"}, {"r = r+1"}, "2"},
    {"return in a called group of the same file ends the caller's loop",
     {"i = 0", "while(i<3)", "{", "i = i+1", "Execute(300)", "}"}, {"r = r+1", "return"}, "1"},
    {"int assignment rounds half up", {"r = 2.5"}, {}, "3"},
};

// googletest numbers the cases by position, so a row inserted in the middle changes the test names
// of those after it; add new rows at the end if a name is used in a filter.
INSTANTIATE_TEST_SUITE_P(Cases, ControlFlow, ::testing::ValuesIn(flowCases));

// ---- variables and group functions ----

TEST_F(Run, AssignmentsKeepTheKindOfAnExistingVariable)
{
    // Group 101 declares d and s with a kind; t, n, bad and joined are first met as assignments
    // and take their kind from the first value that evaluates.
    Load(commandFile({{101, {"double d = 1", "string s = \"a\""}},
                      {201, {"t = \"abc\"", "t = 3", "n = 2*3", "d = d+1", "s = \"x\"+s", "bad = 1/0",
                             "joined = t+\"!\""}}}));
    interp.RunGroup(201);
    EXPECT_EQ(Value("t"), "3.000000000000e+00");
    // The second assignment stores a number, yet t stays a text variable because its kind was
    // fixed by "abc". For n, the first value 2*3 makes a real, even though 6 is whole.
    EXPECT_EQ(Kind("t"), folivex::KindText);
    EXPECT_EQ(Value("n"), "6.000000000000e+00");
    EXPECT_EQ(Kind("n"), folivex::KindReal);
    EXPECT_EQ(Value("d"), "2.000000000000e+00");
    EXPECT_EQ(Value("s"), "\"xa\"");
    // 1/0 does not evaluate, and a failed assignment makes no variable.
    EXPECT_EQ(Value("bad"), "<none>");
    // t now holds a number text, so the evaluator reads it as a number and
    // the join fails.
    EXPECT_EQ(Value("joined"), "<none>");
}

TEST_F(Run, GroupFunctionsReadAndWriteRowsInMemory)
{
    // Groups, rows and fields are addressed in that order and count from 1: in row 3 of group 12,
    // "a;b;c", field 2 is b. Leaving the field out takes the whole row.
    Load(commandFile({{101, {"string name = \"?\"", "int size = 0", "string label = \"\""}},
                      {12, {"\"Beam A\"", "5.5", "a;b;c"}},
                      {13, {"one", "two"}},
                      {201, {"GetGroupValue(name; 12; 1)", "GetGroupValue(v; 12; 2)", "GetGroupValue(f; 12; 3; 2)",
                             "GetGroupValue(label; 12; 3; 1)", "GetGroupValue(gone; 12; 4)",
                             "GetGroupSize(size; 12)", "GetGroupSize(count; 13)", "GetGroupSize(name; 13)",
                             "SetGroupValue(\"new text\"; 13; 2)", "SetGroupValue(x; 13; 3)"}}}));
    interp.RunGroup(201);
    EXPECT_EQ(Value("name"), "\"Beam A\"");
    EXPECT_EQ(Value("v"), "5.5");
    EXPECT_EQ(Kind("v"), folivex::KindReal);
    // Since f was never declared, it gets the raw field without quotes, and such a text has the
    // numeric value 0. The declared label receives its field in quotes instead.
    EXPECT_EQ(Value("f"), "b");
    EXPECT_EQ(interp.Variables().Number(interp.Variables().Find(0, "f")), 0.0);
    EXPECT_EQ(Value("label"), "\"a\"");  // a declared text gets its quotes
    // Group 12 has three rows, so reading row 4 assigns nothing and makes no variable.
    EXPECT_EQ(Value("gone"), "<none>");
    EXPECT_EQ(Value("size"), "3");
    EXPECT_EQ(Value("count"), "2");
    EXPECT_EQ(Kind("count"), folivex::KindInteger);
    EXPECT_EQ(Value("name"), "\"Beam A\"");  // a text variable keeps its text
    const folivex::CalcCmdsCSV& file = *interp.File(0);
    EXPECT_EQ(file.GetRow(13, 2), "\"new text\"");
    // Setting row 3 of a group with two rows is ignored; SetGroupValue replaces rows but does not
    // append them.
    EXPECT_EQ(file.GetRowCount(13), 2);
    // Nothing is written back to disk.
    folivex::CalcCmdsCSV onDisk;
    // A separate object reads the file again. ASSERT ends the test if loading fails, so the row
    // check below never judges an empty object.
    ASSERT_EQ(onDisk.Load(main, "MAIN"), 0);
    EXPECT_EQ(onDisk.GetRow(13, 2), "two");
}

TEST_F(Run, QualifiedNamesReachDirectlyIncludedFilesOnly)
{
    // The chain is main, then lib as file 1, then deep as file 2. Each file has its own group 300
    // and lib and main each their own s and group 12, so a lookup in the wrong file shows up as a
    // wrong value.
    dir.write("lib.dat", commandFile({{100, {"deep.dat;DEEP"}},
                                      {101, {"double w = 2", "string s = \"lib\""}},
                                      {12, {"from lib"}},
                                      {300, {"w = w*3", "DEEP.Execute(300)"}}}));
    dir.write("deep.dat", commandFile({{101, {"int k = 1"}}, {300, {"k = k+1"}}}));
    Load(commandFile({{1, {"101;1"}},
                      {100, {"lib.dat;LIB"}},
                      {101, {"double r = 0", "string s = \"main\""}},
                      {12, {"from main"}},
                      {201, {"LIB.w = 5", "LIB.undeclared = 1", "LIB.Execute(300)", "r = LIB.w",
                             "LIB.GetGroupValue(t; 12; 1)", "GetGroupValue(u; 12; 1)", "LIB.DEEP.k = 9",
                             "LIB.PDFNewPage()"}}}));
    RecordingSwitches on{1, 1, 1, 0, 0};
    interp.RunGroup(201, &on);
    // w starts at 2, is set to 5 from the main file and then tripled by lib's group 300, which
    // gives 15. The main file reads it back afterwards, so r is 15 as well.
    EXPECT_EQ(Value("w", 1), "1.500000000000e+01");
    EXPECT_EQ(Value("r"), "1.500000000000e+01");
    // A qualified assignment can change a variable of the included file but does not create one
    // there.
    EXPECT_EQ(Value("undeclared", 1), "<none>");
    // lib itself calls deep, which raises k from 1 to 2. The assignment through LIB.DEEP from the
    // main file has no effect, otherwise k would be 9.
    EXPECT_EQ(Value("k", 2), "2");
    // The alias chooses the file whose group is read, not where the result goes: t becomes a
    // variable of the main file.
    EXPECT_EQ(Value("t"), "from lib");
    EXPECT_EQ(Value("u"), "from main");
    EXPECT_EQ(Value("s"), "\"main\"");
    EXPECT_EQ(interp.pdfCommands.rowCount, 0);  // document commands are plain calls only
    EXPECT_TRUE(Logged("Parameter changed: LIB.w = 5.000000000000e+00"));
    EXPECT_TRUE(Logged("Starting the group 300 in file 1"));
    EXPECT_TRUE(Logged("Starting the group 300 in file 2"));
    EXPECT_TRUE(Logged("End of group 300 in file 2 (line 2>1)"));
    EXPECT_TRUE(Logged("Returning to the calling file 1 to the group 300 in line 3"));
    EXPECT_TRUE(Logged("Returning to the calling file 0 to the group 201 in line 4"));
}

TEST_F(Run, VariablesOutliveTheRun)
{
    // Were the declaration carried out again at the second run, n would go back to 0 and end as 1
    // instead of 2.
    Load(commandFile({{101, {"int n = 0"}}, {201, {"n = n+1"}}}));
    interp.RunGroup(201);
    interp.RunGroup(201);
    EXPECT_EQ(Value("n"), "2");
}

// ---- the step limit and the debug log ----

TEST_F(Run, MissingEntryGroupEndsAfterOneStep)
{
    Load(commandFile({{1, {"101;1"}}}));
    interp.RunGroup(201);
    // Looking for the first row already counts as a step, so a group that does not exist still
    // reports one.
    EXPECT_EQ(interp.DebugLogLines(),
              (std::vector<std::string>{"DEBUGGER STARTED\tCommand group = 201", "DEBUGGER END", "1 steps executed"}));
    // The same rows as group 101 of the log's group file.
    const CSVTiedosto& log = interp.DebugLog();
    EXPECT_EQ(log.GetRowCount(Qeltulkki::LogGroup), 3);
    EXPECT_EQ(log.GetRow(Qeltulkki::LogGroup, 2), "DEBUGGER END");
}

TEST_F(Run, GroupBelowOneDoesNothing)
{
    Load(commandFile({{1, {"101;1"}}}));
    interp.RunGroup(0);
    // The debug flag is on here, so an empty log shows that the run never started; a missing group
    // with a valid number would have written three lines.
    EXPECT_TRUE(interp.DebugLogLines().empty());
}

TEST_F(Run, EndlessLoopStopsAtTheDefaultLimitAndSaysSoWithDebugOff)
{
    Load(commandFile({{201, {"i = 0", "while(1)", "{", "i = i+1", "}"}}}));
    // Without a group 1 both settings keep their defaults, which these two checks pin before the
    // run depends on them.
    ASSERT_EQ(interp.debugFlag, 0);
    ASSERT_EQ(interp.stepLimit, 9999);
    interp.RunGroup(201);
    const std::string message =
        "The report script passed its step limit of 9999 steps at line 4 of group 201 in printout.dat. "
        "The report was stopped.";
    EXPECT_EQ(interp.DebugLogLines(), (std::vector<std::string>{"MAXIMUM LINES (9999) EXECUTED", "ERROR: " + message}));
    EXPECT_EQ(interp.runError, message);
    // 10000 steps: five for the first pass (i = 0 to the closing brace),
    // then four a pass (while, {, i = i+1, }): 2498 whole passes and three
    // steps of the next, which still counts i up: 1 + 2498 + 1.
    EXPECT_EQ(std::stod(Value("i")), 2500.0);
}

TEST_F(Run, StepLimitAllowsTheLimitPlusOneSteps)
{
    // The group calls itself from its only line, so it never reaches its end and only the limit
    // stops it. The limit is tested after a step is counted past it: 50 allows 51.
    Load(commandFile({{1, {"101;1", "102;50"}}, {201, {"Execute(201)"}}}));
    interp.RunGroup(201);
    auto lines = interp.DebugLogLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 4], "MAXIMUM LINES (50) EXECUTED");
    EXPECT_EQ(lines[lines.size() - 3], "ERROR: " + interp.runError);
    EXPECT_EQ(interp.runError,
              "The report script passed its step limit of 50 steps at line 1 of group 201 in printout.dat. "
              "The report was stopped.");
    EXPECT_EQ(lines.back(), "51 steps executed");
}

// ---- texts built by appending ----

// "s = s + ..." joins onto the text where it stands. Whatever follows the
// '+', the variable ends as the same formula leaves another text variable
// that it is assigned to: a join, a number, a failure that changes nothing.
TEST_F(Run, AppendingToATextEndsAsTheWholeFormula)
{
    const char* const formulas[] = {
        "s + \"cd\"",           "s+\"cd\"",              "  s\t +  \"c d\"",      "s + \"c\" + \"d\"",
        "s + FTOS(3.14159;2)",  "s + IF(1;\"x\";\"y\")",  "s + IF(0;\"x\";2)",     "s + s",
        "s + \"\"",             "s + u",                 "s + \"c\" = \"c\"",      "s + \"c\" = \"abc\"",
        "s + 1",                "s + \"c\" - 1",         "s + *3",                "s + (\"c\")",
        "s + n + \"c\"",        "s + \"c\" + n",         "s + //c",               "s + \"c\" // comment",
        "s + \"c\" + \"d",       "s + nothing",           "s + \"a,b:c\"",         "s + -\"c\"",
    };
    for (const char* formula : formulas) {
        // Both variables start as "ab", so a formula that fails must leave both unchanged. t is
        // assigned first because the formula reads s: with "s + s" both become "abab", whereas the
        // other order would build t from the already doubled s.
        Load(commandFile({{1, {"101;0"}},
                          {101, {"string s = \"ab\"", "string t = \"ab\"", "string u = \"uv\"", "int n = 4"}},
                          {201, {std::string("t = ") + formula, std::string("s = ") + formula}}}));
        interp.RunGroup(201);
        EXPECT_EQ(Value("s"), Value("t")) << formula;
        EXPECT_EQ(Kind("s"), Kind("t")) << formula;
        // A formula that does not evaluate only skips its assignment; it does not count as an
        // error that stops the run.
        EXPECT_EQ(interp.runError, "") << formula;
    }
}

TEST_F(Run, TextsAppendedInALoopHoldEveryPiece)
{
    // Each pass takes five steps, so 20,000 passes need about 100,000, far beyond the default
    // limit of 9,999. The finished text has about 109,000 characters and stays below the limit of
    // 1,000,000.
    Load(commandFile({{1, {"101;0", "102;1000000"}},
                      {101, {"int i = 0", "string s = \"<\""}},
                      {201, {"while(i<20000)", "{", "s = s + FTOS(i;0) + \",\"", "i = i + 1", "}",
                             "s = s + \">\"", "PDFTextOut(10;10;s)"}}}));
    // The third switch alone is enough for PDFTextOut to be recorded.
    const RecordingSwitches pdf{0, 0, 1, 0, 0};
    interp.RunGroup(201, &pdf);
    std::string expected = "\"<";
    for (int i = 0; i < 20000; ++i)
        expected += std::to_string(i) + ",";
    expected += ">\"";
    EXPECT_EQ(Value("s"), expected);
    // The evaluator reads the same text as the table holds.
    ASSERT_EQ(interp.pdfCommands.rowCount, 1);
    // The table value carries its surrounding quotes and the recorded command does not, so the
    // first and last character are cut off before comparing.
    EXPECT_EQ(std::string(interp.pdfCommands.GetText(0, 0)), expected.substr(1, expected.size() - 2));
    EXPECT_EQ(interp.runError, "");
}

TEST_F(Run, LongLinesAreShortenedInTheLog)
{
    const std::string text = "\"" + std::string(220, 'x') + "\"";
    Load(commandFile({{1, {"101;1"}}, {201, {"s = " + text}}}));
    interp.RunGroup(201);
    auto lines = interp.DebugLogLines();
    ASSERT_GE(lines.size(), 2u);
    // Only the script line is shortened, not the fields in front of it. The line has 226
    // characters, 4 for "s = " and 222 for the quoted text; the first 200 are kept and "..." is
    // added. The line sits at index 1, after the start line of the log.
    EXPECT_EQ(lines[1], "File=0\tGroup=201\tRow=1\tType=1\t" + ("s = " + text).substr(0, 200) + "...");
    EXPECT_EQ(Value("s"), text);
}

// ---- document commands through the interpreter ----

TEST_F(Run, DocumentCommandsNeedTheirSwitch)
{
    Load(commandFile({{1, {"101;1"}},
                      {201, {"PDFNewPage()", "DrawLine(0;0;1;1)", "RTFClear()"}}}));
    // Run without switches, document commands are logged as unknown functions and no table is
    // touched.
    interp.RunGroup(201);
    EXPECT_EQ(interp.pdfCommands.rowCount, 0);
    EXPECT_TRUE(Logged("ERROR: Unknown function = PDFNewPage()"));
    EXPECT_TRUE(Logged("ERROR: Unknown function = DrawLine(0;0;1;1)"));
    RecordingSwitches on{1, 1, 1, 0, 0};
    interp.RunGroup(201, &on);
    EXPECT_EQ(interp.pdfCommands.rowCount, 1);
    EXPECT_EQ(interp.drawCommands.rowCount, 1);
    EXPECT_EQ(interp.rtfCommands.rowCount, 1);
    // Tables grow run by run; a switch of 2 empties its table first.
    interp.RunGroup(201, &on);
    EXPECT_EQ(interp.pdfCommands.rowCount, 2);
    RecordingSwitches fresh{2, 2, 2, 0, 0};
    interp.RunGroup(201, &fresh);
    // The table held two rows before this run. One row now shows that it was emptied first and
    // then filled again by the same script.
    EXPECT_EQ(interp.pdfCommands.rowCount, 1);
    EXPECT_EQ(interp.drawCommands.rowCount, 1);
    EXPECT_EQ(interp.rtfCommands.rowCount, 1);
    // The drawing table also tracks the extent of its commands; the line from 0,0 to 1,1 gives a
    // largest x of 1.
    EXPECT_DOUBLE_EQ(interp.drawCommands.bounds[folivex::DrawCmdsVektori::MaxX], 1.0);
}

TEST_F(Run, EachArgumentKindIsEvaluatedByTheReportEvaluator)
{
    // The comma in y+0,5 is a decimal comma, because arguments are separated by semicolons: 20 +
    // 0.5 gives 20.5.
    Load(commandFile({{101, {"double y = 20", "string title = \"Beam A\"", "int size = 11"}},
                      {201, {"PDFTextOut(10; y+0,5; title+\" <PAGE>\")", "PDFSetFontSize(size/2)",
                             "PDFSetFontName(FTOS(size;1))", "RTFLoad(\"a.rtf\"; 7 apples)",
                             "PDFBeginDoc(\"Printout.pdf\"; 2)"}}}));
    RecordingSwitches on{1, 1, 1, 0, 0};
    interp.RunGroup(201, &on);
    const auto& pdf = interp.pdfCommands;
    ASSERT_EQ(pdf.rowCount, 4);
    // Integer slot 0 holds the number of the command, 108 for PDFTextOut, and integer arguments
    // follow from slot 1. Reals and texts are counted separately from 0, so the third argument of
    // PDFTextOut is text 0.
    EXPECT_EQ(pdf.GetInt(0, 0), 108);
    EXPECT_DOUBLE_EQ(pdf.GetReal(0, 0), 10.0);
    EXPECT_DOUBLE_EQ(pdf.GetReal(0, 1), 20.5);
    EXPECT_STREQ(pdf.GetText(0, 0), "Beam A <PAGE>");
    EXPECT_EQ(pdf.GetInt(1, 1), 6);  // 5.5 rounds half up
    EXPECT_STREQ(pdf.GetText(2, 0), "11.0");
    EXPECT_EQ(pdf.GetInt(3, 0), 129);
    EXPECT_EQ(pdf.GetText(3, 0), dir.file("Printout.pdf"));  // beside the main file, not yet there
    EXPECT_EQ(pdf.GetInt(3, 1), 2);
    ASSERT_EQ(interp.rtfCommands.rowCount, 1);
    EXPECT_STREQ(interp.rtfCommands.GetText(0, 0), "a.rtf");
    EXPECT_EQ(interp.rtfCommands.GetInt(0, 1), 7);  // as written, not evaluated
}

TEST_F(Run, CommandsNotRecordedSayWhyInTheDebugLog)
{
    // One command for each way of failing, plus two that are recorded all the same. PDF and
    // drawing commands are dropped when an argument fails or the count is wrong, while a rich-text
    // command is kept without the failed argument.
    Load(commandFile({{1, {"101;1"}},
                      {201, {"PDFTextOut(10; 1/0; \"x\")", "PDFTextOut(10; 20)", "DrawLine(1;2;3)",
                             "PDFSetFontSize(0)", "PDFNoSuch(1)", "RTFLoad(1/0; 3)", "DrawPolygon(1;2;3)"}}}));
    RecordingSwitches on{1, 1, 1, 0, 0};
    interp.RunGroup(201, &on);
    EXPECT_EQ(interp.pdfCommands.rowCount, 0);
    EXPECT_EQ(interp.drawCommands.rowCount, 1);  // DrawPolygon takes any count
    EXPECT_EQ(interp.rtfCommands.rowCount, 1);   // rich text is recorded in any case
    EXPECT_TRUE(Logged("ERROR: PDF command not recorded, argument 2 did not evaluate = PDFTextOut(10; 1/0; \"x\")"));
    // A wrong argument count writes two lines: this general one and the next, which gives the
    // count.
    EXPECT_TRUE(Logged("ERROR: Unknown function = PDFTextOut(10; 20)"));
    EXPECT_TRUE(Logged("ERROR: PDF command not recorded, wrong argument count 2 = PDFTextOut(10; 20)"));
    EXPECT_TRUE(Logged("ERROR: drawing command not recorded, wrong argument count 3 = DrawLine(1;2;3)"));
    EXPECT_TRUE(Logged("ERROR: PDF command not recorded, value out of range = PDFSetFontSize(0)"));
    EXPECT_TRUE(Logged("ERROR: Unknown function = PDFNoSuch(1)"));
    EXPECT_TRUE(Logged("Note: argument 1 of rich-text command did not evaluate, recorded without it = RTFLoad(1/0; 3)"));
}

} // namespace

// ---- golden texts of one fixture script ----

namespace {

// Ends every line with a newline, the last one too, so the stored files must end with one as well.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

TEST(Golden, ListingAndDebugLogOfTheFixtureScript)
{
    Qeltulkki interp{"folivex"};
    interp.LoadMain(testutil::fixture("reportgen/run/printout.dat"));
    RecordingSwitches on{1, 1, 1, 0, 0};
    interp.RunGroup(201, &on);
    const std::string listing = joined(interp.pdfCommands.Listing());
    const std::string log = joined(interp.DebugLogLines());
    // Only the presence of the variable matters, not its value. The files are written before the
    // comparisons below read them, so such a run compares the new texts with themselves and
    // detects no change.
    if (std::getenv("VELTRANO_WRITE_GOLDEN")) {
        textfile::writeAtomic(testutil::fixture("reportgen/run/listing.txt"), listing);
        textfile::writeAtomic(testutil::fixture("reportgen/run/debuglog.txt"), log);
    }
    EXPECT_EQ(listing, testutil::readAll(testutil::fixture("reportgen/run/listing.txt")));
    EXPECT_EQ(log, testutil::readAll(testutil::fixture("reportgen/run/debuglog.txt")));
}

// 2,000 variables and a loop of calls to the end of the step limit (9,999):
// 2,001 assignments, then five steps a call, so 1,600 calls; each return
// hands every variable back unchanged.
TEST(Returns, ManyVariablesSurviveEveryReturn)
{
    Qeltulkki interp{"folivex"};
    interp.LoadMain(testutil::fixture("reportgen/variables_call_loop.dat"));
    interp.RunGroup(201);
    const auto& variables = interp.Variables();
    // The call counter k and the first, a middle and the last of the numbered variables stand for
    // the whole table.
    const struct {
        const char* name;
        double value;
    } expected[] = {{"k", 1600.0}, {"v0", 0.0}, {"v1000", 1000.0}, {"v1999", 1999.0}};
    for (const auto& e : expected) {
        const int row = variables.Find(0, e.name);
        // Find gives a negative row for a missing name; ASSERT keeps that from being passed to
        // Number.
        ASSERT_GE(row, 0) << e.name;
        EXPECT_EQ(variables.Number(row), e.value) << e.name;
    }
    // The 2,000 numbered variables and k. A return that added rows instead of handing values back
    // would make this larger.
    EXPECT_EQ(variables.rowCount, 2001);
}

} // namespace

namespace {

// ---- bounds ----

TEST_F(Run, StepLimitAboveTheCeilingIsLowered)
{
    Load(commandFile({{1, {"101;0", "102;2147483647"}}, {201, {"i = 1"}}}));
    // Checked without any run: the limit is already lowered while loading, and the note is logged
    // although the debug flag is 0.
    EXPECT_EQ(interp.stepLimit, Qeltulkki::MaxStepLimit);
    EXPECT_TRUE(Logged("The step limit 2147483647 is above the largest allowed, 10000000; 10000000 is used."));
}

TEST_F(Run, NamesWithBlanksOrControlCharactersAreNotAssigned)
{
    // The length 3 is needed to keep the zero character in the name; without it the string would
    // end at "i ".
    Load(commandFile({{1, {"101;0", "102;40"}}, {201, {"while(1)", "{", std::string("i \0", 3) + " = 1", "}"}}}));
    interp.RunGroup(201);
    EXPECT_EQ(interp.Variables().rowCount, 0);
    // Only the step limit ends the loop; no variable was made.
    EXPECT_EQ(interp.runError, "The report script passed its step limit of 40 steps at line 1 of group 201 in "
                               "printout.dat. The report was stopped.");
}

TEST_F(Run, TooManyVariablesStopTheRun)
{
    std::vector<std::string> lines;
    for (int i = 0; i <= Qeltulkki::MaxVariables; ++i)
        lines.push_back("v" + std::to_string(i) + " = 1");
    Load(commandFile({{1, {"101;0", "102;9999999"}}, {201, lines}}));
    interp.RunGroup(201);
    EXPECT_EQ(interp.Variables().rowCount, Qeltulkki::MaxVariables);
    EXPECT_EQ(interp.runError,
              "The report script made more than 100000 variables (the last one \"v100000\") at line 100001 of group "
              "201 in printout.dat. The report was stopped.");
}

TEST_F(Run, BoundsStopTheRunWithAMessage)
{
    // Recording is on for all three tables, since the cases that fill up a table need their
    // commands recorded.
    const RecordingSwitches all{1, 1, 1, 0, 0};
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    // The figures follow from the scripts. Doubling 16 characters 16 times gives 1,048,576, the
    // first size above 1,000,000. Appending 20 at a time to 10 reaches 999,990, which still fits,
    // and then 1,000,010. The bracketed condition has 6,000 + 1 + 6,000 = 12,001 tokens. The path
    // "sub/../../x.pdf" goes down one folder and up two, so it ends above the report folder. The
    // loops need fewer than a million steps, so the bound under test is met before the step limit.
    const std::vector<Case> cases = {
        {{"s = \"xxxxxxxxxxxxxxxx\"", "while(1)", "{", "s = s + s", "}"},
         "The report script made a text of 1048576 characters for \"s\"; a text may hold at most 1000000 "
         "characters at line 4 of group 201 in printout.dat. The report was stopped."},
        {{"while(1)", "{", "PDFNewPage()", "}"},
         "The report script made more than 200000 PDF commands at line 3 of group 201 in printout.dat. The report "
         "was stopped."},
        {{"while(1)", "{", "DrawLine(0;0;1;1)", "}"},
         "The report script made more than 200000 drawing commands at line 3 of group 201 in printout.dat. The "
         "report was stopped."},
        {{"PDFBeginDoc(\"sub/../../x.pdf\")"},
         "The report script names its document \"sub/../../x.pdf\", which lies outside the report folder at line "
         "1 of group 201 in printout.dat. The report was stopped."},
        // A formula longer than the evaluator reads (10,000 tokens), here
        // in a condition, an assignment and a document command.
        {{"i = 1", "if(" + std::string(6000, '(') + "1" + std::string(6000, ')') + ")", "i = 2"},
         "The report script has a formula of more than 10000 tokens at line 2 of group 201 in printout.dat. The "
         "report was stopped."},
        {{"i = 1" + std::string(10001, '+') + "1"},
         "The report script has a formula of more than 10000 tokens at line 1 of group 201 in printout.dat. The "
         "report was stopped."},
        {{"PDFTextOut(10;10;\"a\"" + std::string(10001, '+') + "\"b\")"},
         "The report script has a formula of more than 10000 tokens at line 1 of group 201 in printout.dat. The "
         "report was stopped."},
        // Appended where it stands, the text meets the same bound.
        {{"s = \"xxxxxxxxxx\"", "while(1)", "{", "s = s + \"xxxxxxxxxxxxxxxxxxxx\"", "}"},
         "The report script made a text of 1000010 characters for \"s\"; a text may hold at most 1000000 "
         "characters at line 4 of group 201 in printout.dat. The report was stopped."},
    };
    for (const Case& c : cases) {
        // A new interpreter for each case, so that full tables and an earlier error do not affect
        // the next one.
        Qeltulkki fresh{dir.file("folivex")};
        std::vector<std::string> lines = c.lines;
        // A last row that must not be reached. It tells a stopped run from one that only skipped
        // the offending line.
        lines.push_back("after = 1");
        fresh.LoadMain(dir.write("printout.dat", commandFile({{1, {"101;0", "102;9999999"}}, {201, lines}})));
        fresh.RunGroup(201, &all);
        EXPECT_EQ(fresh.runError, c.message);
        EXPECT_EQ(fresh.Variables().Find(0, "after"), -1) << c.message;
        EXPECT_LE(fresh.pdfCommands.rowCount, Qeltulkki::MaxCommandsPerTable);
        EXPECT_LE(fresh.drawCommands.rowCount, Qeltulkki::MaxCommandsPerTable);
        // Logged also with the debug flag off.
        const auto& log = fresh.DebugLogLines();
        EXPECT_NE(std::find(log.begin(), log.end(), "ERROR: " + c.message), log.end());
    }
}

TEST_F(Run, CoordinatesBeyondAnyPageAreNotRecorded)
{
    const RecordingSwitches all{1, 1, 1, 0, 0};
    // The bound applies to both signs and includes its own value: 100000 is recorded, -1e6 is not.
    // In "sub/x..y.pdf" the two dots are part of a name and not a step to the parent folder, so
    // the document is accepted.
    Load(commandFile({{1, {"101;1"}},
                      {201, {"PDFTextOut(1e20; 10; \"a\")", "PDFDrawLine(0; 0; 10; -1e6)", "DrawLine(0;0;1e300;1)",
                             "PDFTextOut(100000; 10; \"b\")", "PDFBeginDoc(\"sub/x..y.pdf\")"}}}));
    interp.RunGroup(201, &all);
    // Unlike the bounds above, a coordinate out of range drops just its own command and the script
    // goes on.
    EXPECT_EQ(interp.runError, "");
    EXPECT_EQ(interp.pdfCommands.rowCount, 2);  // the text at the ceiling and the document
    EXPECT_EQ(interp.drawCommands.rowCount, 0);
    EXPECT_TRUE(Logged("ERROR: PDF command not recorded, argument 1 lies beyond any page = PDFTextOut(1e20; 10; \"a\")"));
}

} // namespace

// A user's text reaches the page as typed, whatever quotes it holds and
// however it begins: the design program writes it with QuoteField, as a
// whole row (by the rule of a text row, so that a text that begins as a
// group header does not read as one) or as ';' fields of a row, and the
// script reads it into a text variable and prints it (joined back with its
// ';' where the text held one). A field that was written quoted, as files
// have always written texts, prints without its quotes.
TEST_F(Run, TextsPrintAsTypedWhateverTheirQuotes)
{
    const std::vector<std::string> typed = {"Beam \"B1\"", "\"Main\" beam", "\"Quoted\"", "\"", "\"\"",
                                            "a \"b\" c",  "plain",         "\"x\";\"y\"", "\"a;b\"", "Träger \"ä\"",
                                            "[ ==== 5 ==== ] Hall", " [ ==== 5"};
    std::vector<std::string> rows, fields;
    std::vector<std::string> script;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const std::string& t = typed[i];
        // As the design program writes a text row of the printout template.
        rows.push_back(QuoteField(CSVTiedosto::TextRow(t)));
        // The text split at its ';' into fields, each written by itself.
        std::string row = "0";
        // Counts the separators found, so the number of fields is one more.
        int pieces = 0;
        // There is no condition here; the loop ends by the break at the last piece, which also
        // skips the increment. For "x";"y" pieces ends as 1.
        for (std::size_t from = 0;; ++pieces) {
            const std::size_t semi = t.find(';', from);
            row += ";" + QuoteField(t.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
            if (semi == std::string::npos)
                break;
            from = semi + 1;
        }
        // The leading "0" only held the place of the count, which is known now. Two pieces give
        // "2;" followed by both quoted fields.
        fields.push_back(std::to_string(pieces + 1) + row.substr(1));
        // Rows count from 1, typed from 0. The same number serves as the y coordinate of the
        // printed text.
        const std::string r = std::to_string(i + 1);
        script.push_back("GetGroupValue(h; 12; " + r + ")");
        script.push_back("PDFTextOut(0; " + r + "; h)");
        script.push_back("GetGroupValue(n; 13; " + r + "; 1)");
        script.push_back("GetGroupValue(h; 13; " + r + "; 2)");
        // Field 1 is the count n and field 2 is already in h, so the remaining pieces are fields 3
        // to n+1. With n = 2 the loop runs once, for k = 3; with n = 1 it is skipped.
        script.push_back("k = 3");
        script.push_back("while(k<=n+1)");
        script.push_back("{");
        script.push_back("GetGroupValue(extra; 13; " + r + "; k)");
        script.push_back("h = h + \";\" + extra");
        script.push_back("k = k + 1");
        script.push_back("}");
        script.push_back("PDFTextOut(1; " + r + "; h)");
    }
    // Group 14 holds a text written directly in quotes, without QuoteField, and must print without
    // them.
    script.push_back("GetGroupValue(h; 14; 1)");
    script.push_back("PDFTextOut(2; 0; h)");
    // h and extra are declared as texts so that whatever is read into them stays text, also when a
    // piece looks like something else.
    Load(commandFile({{1, {"101;1"}},
                      {101, {"string h = \" \"", "string extra = \" \"", "int n = 0", "int k = 0"}},
                      {12, rows},
                      {13, fields},
                      {14, {"\"Beam A\""}},
                      {201, script}}));
    RecordingSwitches on{0, 0, 1, 0, 0};
    interp.RunGroup(201, &on);
    // Each text is printed twice and the quoted one once: 2 * 12 + 1 = 25. ASSERT ends the test on
    // another count, so the reads below stay within the table.
    ASSERT_EQ(interp.pdfCommands.rowCount, static_cast<int>(2 * typed.size() + 1));
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // Even rows hold the text read as a whole row, odd rows the one joined from fields.
        // typed[i] is a std::string, so EXPECT_EQ compares characters; the literal further down
        // needs EXPECT_STREQ for that.
        EXPECT_EQ(interp.pdfCommands.GetText(static_cast<int>(2 * i), 0), typed[i]) << "row of " << typed[i];
        EXPECT_EQ(interp.pdfCommands.GetText(static_cast<int>(2 * i + 1), 0), typed[i]) << "fields of " << typed[i];
    }
    EXPECT_STREQ(interp.pdfCommands.GetText(static_cast<int>(2 * typed.size()), 0), "Beam A");
}
