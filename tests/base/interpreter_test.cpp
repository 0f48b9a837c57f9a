/*
 * Runs small scripts through the interpreter and checks what they leave behind. Command lines are
 * loaded from strings or a file, RunGroup works through the rows of one group, and the outcome is
 * read from the evaluator's variables, the command and data files or the log. A table of scripts
 * covers control flow, while the static helpers that parse a declaration, classify a line and
 * split a call are tested on bare text. Variables and log belong to the interpreter object and
 * outlast a run, so a test that runs twice on one object also checks what carries over. The last
 * tests open a watch before the run to collect the problems it notes.
 */
#include "Qeltulkki.h"

#include "DataReads.h"
#include "tracelog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "testutil.h"

namespace {

const char* G300 = "[ ==== 300 ==== ]";
const char* G5 = "[ ==== 5 ==== ]";
const char* G6 = "[ ==== 6 ==== ]";
const char* G7 = "[ ==== 7 ==== ]";
// Handed to GetVariableValue as the fallback, so getting it back means the name was never
// declared. No script here may compute this number, or the two outcomes could not be told apart.
constexpr double Missing = -999.0;

// One row of the control flow table. The expected names are looked up after the run, so a case can
// also state that a variable must not exist.
struct ScriptCase {
    const char* what;
    std::vector<std::string> lines;                        // the command file
    std::vector<std::pair<const char*, double>> expected;  // Missing: not declared
};

// GoogleTest finds this through the parameter's namespace, so it has to stay beside ScriptCase.
// Without it a failing case would be shown as raw bytes instead of its description.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.what; }

class Script : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Script, RunsGroup300)
{
    const ScriptCase& c = GetParam();
    // A new interpreter for each case, so no variable, row or branch state leaks from one script
    // into the next.
    Qeltulkki q;
    q.CommandFile().LoadFromStrings(c.lines);
    // The value 2 separates two readings of a condition: "if" takes any nonzero value as true,
    // while "else if" and "while" run only on exactly 1. A comparison such as two==2 gives 1 and
    // satisfies all three.
    q.Evaluator().SetVariable("two", "2");
    // The recursion case adds to n in its first line and cannot reset it there, so n needs a value
    // before the run; adding to an undeclared name fails and stores nothing.
    q.Evaluator().SetVariable("n", "0");
    q.RunGroup(300);
    for (const auto& [name, value] : c.expected)
        EXPECT_DOUBLE_EQ(q.Evaluator().GetVariableValue(name, Missing), value) << c.what << ": " << name;
}

const ScriptCase scriptCases[] = {
    {"assignments store plain values", {G300, "a = 2*3", "b = a+1", "c = 1/0", "d == 1", "e = \"t\"+1", "f = x+1"},
     {{"a", 6}, {"b", 7}, {"c", Missing}, {"d", Missing}, {"e", Missing}, {"f", Missing}}},
    {"a failed assignment keeps the old value", {G300, "a = 1", "a = SQRT(-1)"}, {{"a", 1}}},
    {"if(x) with x = 2 runs its block", {G300, "if(two)", "{", "a = 1", "}", "b = 1"}, {{"a", 1}, {"b", 1}}},
    {"if false skips its braced block", {G300, "if(two<1)", "{", "a = 1", "{", "c = 1", "}", "}", "b = 1"},
     {{"a", Missing}, {"c", Missing}, {"b", 1}}},
    {"if false without braces skips exactly one line", {G300, "if(0)", "a = 1", "b = 1"}, {{"a", Missing}, {"b", 1}}},
    {"a failing if condition counts as true", {G300, "if(SQRT(-1))", "a = 1", "if(1e999)", "b = 1"}, {{"a", 1}, {"b", 1}}},
    {"'if (' with a blank is an unknown call", {G300, "if (0)", "a = 1"}, {{"a", 1}}},
    {"else if(x) with x = 2 does not run",
     {G300, "if(0)", "a = 1", "else if(two)", "b = 1", "else", "c = 1"}, {{"a", Missing}, {"b", Missing}, {"c", 1}}},
    {"else if(1) runs and else is skipped",
     {G300, "if(0)", "{", "a = 1", "}", "elseif(two==2)", "{", "b = 1", "}", "else", "{", "c = 1", "}", "d = 1"},
     {{"a", Missing}, {"b", 1}, {"c", Missing}, {"d", 1}}},
    {"a failing else if condition is false", {G300, "if(0)", "a = 1", "else if(SQRT(-1))", "b = 1", "else", "c = 1"},
     {{"b", Missing}, {"c", 1}}},
    {"a taken if skips else", {G300, "if(1)", "a = 1", "else", "b = 1", "c = 1"}, {{"a", 1}, {"b", Missing}, {"c", 1}}},
    {"'else' after '}' on one line is not recognised",
     {G300, "if(1)", "{", "a = 1", "} else", "b = 1"}, {{"a", 1}, {"b", 1}}},
    {"while(x) with x = 2 does not run", {G300, "while(two)", "a = 1", "b = 1"}, {{"a", Missing}, {"b", 1}}},
    {"a one-line while body repeats that line", {G300, "i = 0", "while(i<5)", "i = i+1", "j = i"},
     {{"i", 5}, {"j", 5}}},
    {"a braced while body repeats until the condition is not 1",
     {G300, "i = 0", "s = 0", "while(i<4)", "{", "i = i+1", "if(i==2)", "{", "s = s+10", "}", "s = s+1", "}", "t = s"},
     {{"i", 4}, {"s", 14}, {"t", 14}}},
    {"nested loops", {G300, "i = 0", "n = 0", "while(i<3)", "{", "i = i+1", "j = 0", "while(j<2)", "{", "j = j+1",
                      "n = n+1", "}", "}"},
     {{"i", 3}, {"n", 6}}},
    {"an endless loop stops at the line limit", {G300, "i = 0", "while(1)", "i = i+1", "b = 1"},
     {{"i", 1500}, {"b", Missing}}},
    {"Execute runs a group and continues on the next line",
     {G5, "a = a+1", "b = 5", G300, "a = 1", "Execute(5)", "c = a", "Call(2+3)", "d = a"},
     {{"a", 3}, {"b", 5}, {"c", 2}, {"d", 3}}},
    {"Execute of a group without rows does nothing", {G6, G300, "Execute(6)", "Execute(99)", "a = 1"}, {{"a", 1}}},
    {"Execute of the running group recurses until the line limit",
     {G300, "n = n+1", "Execute(300)", "after = 1"}, {{"n", 1501}, {"after", Missing}}},
    {"return ends the called group and every loop",
     {G5, "n = n+1", "return", "never = 1", G300, "n = 0", "while(n<5)", "{", "Execute(5)", "}", "after = n"},
     {{"n", 1}, {"never", Missing}, {"after", 1}}},
    {"return ends the running group", {G300, "a = 1", "return", "b = 1"}, {{"a", 1}, {"b", Missing}}},
    {"group rows: read, count and write",
     {G7, "1;2;3", "4;5;6.5", G300, "GetGroupValue(v; 7; 2; 3)", "GetGroupValue(w; 7; 1)", "GetGroupSize(n; 3+4)",
      "SetGroupValue(v*2; 7; 1; 3)", "GetGroupValue(z; 7; 1)", "GetGroupValue(k; 7; 0; 1)",
      "GetGroupValue(k; 7; 3; 1)", "GetGroupValue(m; 7; 2; 9)", "SetGroupValue(5; 7; 3; 2)", "GetGroupSize(e; 8)"},
     {{"v", 6.5}, {"w", 1}, {"n", 2}, {"z", 13}, {"k", Missing}, {"m", 0}, {"e", 0}}},
    {"a called group starts in the caller's branch state",
     {G5, "else", "b = 1", G300, "if(0)", "a = 1", "Execute(5)"}, {{"a", Missing}, {"b", 1}}},
    // One branch-taken flag serves every if: an inner if that is not taken
    // lets the outer else run too.
    {"one branch-taken flag for all ifs",
     {G300, "if(1)", "{", "a = 1", "if(0)", "b = 1", "}", "else", "c = 1"}, {{"a", 1}, {"b", Missing}, {"c", 1}}},
};

// Every table entry becomes a test of its own, so one failing script does not hide the results of
// the others.
INSTANTIATE_TEST_SUITE_P(ControlFlow, Script, ::testing::ValuesIn(scriptCases));

// The fourth argument is the number of decimals, and the whole row is replaced, not one field: a*2
// with 3 decimals turns "4;5;6" into "5.000", and a+0.7 = 3.2 with 0 decimals becomes "3". Row 3
// of group 7 does not exist and is not created, and the call without a fourth argument leaves row
// 1 as it was.
TEST(Interpreter, SetGroupValueOverwritesExistingRowsOnly)
{
    Qeltulkki q;
    q.CommandFile().LoadFromStrings({G7, "1;2;3", "4;5;6", G300, "a = 2.5", "SetGroupValue(a*2; 7; 2; 3)",
                                     "SetGroupValue(a; 7; 3; 3)", "SetGroupValue(a; 7; 1)", "SetDBGroupValue(a+0.7; 1; 1; 0)"});
    q.DataFile().LoadFromStrings({"[ ==== 1 ==== ]", "x"});
    q.RunGroup(300);
    EXPECT_EQ(q.CommandFile().GetRow(7, 1), "1;2;3");
    EXPECT_EQ(q.CommandFile().GetRow(7, 2), "5.000");
    EXPECT_EQ(q.CommandFile().GetRowCount(7), 2);
    EXPECT_EQ(q.DataFile().GetRow(1, 1), "3");
}

// The DB calls address the data file, not the command file. Rows and fields count from 1, so row
// 2, field 2 of group 24 is the 2.5, and the comment behind it does not disturb the number.
TEST(Interpreter, DataFileReads)
{
    Qeltulkki q;
    q.CommandFile().LoadFromStrings({G300, "GetDBGroupValue(f; 24; 2; 2)", "GetDBGroupSize(n; 24)"});
    q.DataFile().LoadFromStrings({"[ ==== 24 ==== ]", "a;1", "b;2.5 // comment", "c;3"});
    q.RunGroup(300);
    EXPECT_EQ(q.Evaluator().GetVariableValue("f", Missing), 2.5);
    EXPECT_EQ(q.Evaluator().GetVariableValue("n", Missing), 3);
}

TEST(Interpreter, DeclarationsAndLoading)
{
    testutil::TempDir dir;
    std::string path = dir.write("Material002.dat",
                                 "// script\n[ ==== 201 ==== ]\nint n = 2.7\ndouble B = 45 // width\n"
                                 "string s = \"abc\"\nx = 5\nnot a declaration\n[ ==== 300 ==== ]\nB = B*2\n");
    Qeltulkki q(path.c_str());
    // Set before the declarations are read, so that the script's "x = 5" meets a name that already
    // exists.
    q.Evaluator().AddVariable("x", "1");
    q.DeclareVariables(201);
    // A declaration keeps its text as written, even 2.7 for an int, whereas an assignment stores
    // the computed number in exponent form with 12 decimals, as B shows after the run.
    EXPECT_EQ(*q.Evaluator().FindVariableText("n"), "2.7");
    EXPECT_EQ(q.Evaluator().GetVariableValue("B", Missing), 45.0);
    EXPECT_EQ(*q.Evaluator().FindVariableText("s"), "\"abc\"");
    EXPECT_EQ(q.Evaluator().GetVariableValue("x", Missing), 1.0) << "an existing variable keeps its value";
    q.RunGroup(300);
    EXPECT_EQ(q.Evaluator().GetVariableValue("B", Missing), 90.0);
    EXPECT_EQ(*q.Evaluator().FindVariableText("B"), "9.000000000000e+01");

    // The declarations are read once per state of the command file.
    q.ClearVariables();
    // Row 2 of group 201 is the declaration of B. Changing it must make the next DeclareVariables
    // read the group again, and because the variables were cleared, x now takes the script's 5.
    q.CommandFile().SetRow(201, 2, "double B = 50");
    q.DeclareVariables(201);
    EXPECT_EQ(q.Evaluator().GetVariableValue("B", Missing), 50.0);
    EXPECT_EQ(q.Evaluator().GetVariableValue("x", Missing), 5.0);
    // No clearing this time: the names already declared keep their values and the appended row
    // adds m.
    q.CommandFile().AddRow(201, "int m = 4");
    q.DeclareVariables(201);
    EXPECT_EQ(q.Evaluator().GetVariableValue("m", Missing), 4.0);

    EXPECT_EQ(q.LoadDataFile(dir.file("missing.dat")), -1);
    EXPECT_EQ(q.LoadCommandFile(dir.file("missing.dat")), -1);
    EXPECT_EQ(q.CommandFile().GetRowCount(300), 1) << "a failed load keeps what was loaded";
    q.ClearVariables();
    EXPECT_EQ(q.Evaluator().GetVariableCount(), 0);
}

// The kinds are 3 for int, 2 for double, 1 for string and 0 for no declaration; a line without a
// type word counts as double. The integer is rounded down, not towards zero, so 2.7 gives 2 and
// -2.5 gives -3. A number is read as far as it parses, so "1,5" gives 1.0 while the text stays
// whole. The length is measured without outer blanks: "y=7" is too short, "yy=7" is accepted, and
// "abc=" is long enough but has no value.
TEST(Interpreter, ParseDeclaration)
{
    struct Case {
        const char* line;
        int kind;
        const char* name;
        const char* value;
        int integer;
        double real;
    } cases[] = {
        {"int n = 2.7", 3, "n", "2.7", 2, 2.7},
        {"INT n = -2.5", 3, "n", "-2.5", -3, -2.5},
        {"double d = 1,5", 2, "d", "1,5", 0, 1.0},
        {"string s = \"a b\"", 1, "s", "\"a b\"", 0, 0.0},
        {"x = 5", 2, "x", "5", 0, 5.0},
        {"  y=7  ", 0, "", "", 0, 0.0},  // shorter than four characters
        {"yy=7", 2, "yy", "7", 0, 7.0},
        {"int =", 0, "", "", 0, 0.0},
        {"if(x)", 0, "", "", 0, 0.0},
        {"x=", 0, "", "", 0, 0.0},
        {"abc=", 0, "", "", 0, 0.0},
    };
    for (const auto& c : cases) {
        std::string name, value;
        int integer = 0;
        double real = 0.0;
        EXPECT_EQ(Qeltulkki::ParseDeclaration(c.line, name, value, integer, real), c.kind) << c.line;
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(integer, c.integer) << c.line;
        EXPECT_EQ(real, c.real) << c.line;
    }
}

// Keywords match in either case and are tested before "=", so "if(a==1)" is 21 and not an
// assignment. An "=" ahead of the parenthesis makes "x = f(1)" an assignment rather than a call.
// "if (x)" falls through to 11, a plain call, and "} else" is just a closing brace, which is why
// the script table finds neither a condition nor an else there.
TEST(Interpreter, ClassifyLine)
{
    struct Case {
        const char* line;
        int kind;
    } cases[] = {
        {"", 0},
        {"{", 31},
        {"  } else", 32},
        {"RETURN", 51},
        {"returnx", 0},
        {"a = 1", 1},
        {"a.b = 1", 2},
        {".a = 1", 0},
        {"= 1", 0},
        {"x = f(1)", 1},
        {"Execute(5)", 11},
        {"obj.Run(5)", 12},
        {".Run(5)", 0},
        {"(5)", 0},
        {"if(a==1)", 21},
        {"IF(x)", 21},
        {"if (x)", 11},
        {"else if(x)", 22},
        {"ElseIf(x)", 22},
        {"else", 23},
        {"Else", 23},
        {"else x", 0},
        {"while(i<3)", 41},
        {"for(i=0;i<3;i++)", 42},
        {"just words", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Qeltulkki::ClassifyLine(c.line), c.kind) << "'" << c.line << "'";
}

// The split runs from the first opening to the last closing bracket, so inner brackets stay in the
// arguments untouched. The result is -1 when neither bracket is found, and -2 when the closing one
// is missing or stands before the opening one.
TEST(Interpreter, SplitCall)
{
    std::string name = "old", args = "old";
    EXPECT_EQ(Qeltulkki::SplitCall("f(a(1);b)x)", '(', ')', name, args), 0);
    EXPECT_EQ(name, "f");
    EXPECT_EQ(args, "a(1);b)x");
    EXPECT_EQ(Qeltulkki::SplitCall("no call", '(', ')', name, args), -1);
    EXPECT_EQ(Qeltulkki::SplitCall("f(a", '(', ')', name, args), -2);
    EXPECT_EQ(Qeltulkki::SplitCall(")f(", '(', ')', name, args), -2);
}

// Copies the log group's rows in order. Rows count from 1, hence the inclusive upper bound.
std::vector<std::string> logLines(const Qeltulkki& q)
{
    std::vector<std::string> out;
    for (int r = 1; r <= q.LogFile().GetRowCount(Qeltulkki::LogGroup); ++r)
        out.push_back(q.LogFile().GetRow(Qeltulkki::LogGroup, r));
    return out;
}

TEST(InterpreterLog, DebugTrace)
{
    Qeltulkki q;
    q.debug = 1;
    q.CommandFile().LoadFromStrings({G5, "b = 2", G300, "a = 1", "Execute(5)", "nosuch(1)", "a = SQRT(-1)", "if(0)",
                                     "c = 3"});
    q.RunGroup(300);
    std::vector<std::string> expected = {
        "DEBUGGER STARTED\tCommand group = 300",
        "Parameter changed: a = 1.000000000000e+00",
        "File=0\tGroup=300\tRow=1\tType=1\ta = 1",
        "Starting the group 5 in file 0",
        "File=0\tGroup=300\tRow=2\tType=11\tExecute(5)",
        "Parameter changed: b = 2.000000000000e+00",
        "File=0\tGroup=5\tRow=1\tType=1\tb = 2",
        "End of group 5 in file 0 (line 2>1)",
        "Returning to the calling file 0 to the group 300 in line 3",
        "File=0\tGroup=300\tRow=3\tType=11\tnosuch(1)",
        "ERROR: Unknown function = nosuch(1)",
        "ERROR: Expression failed = a = SQRT(-1)",
        "File=0\tGroup=300\tRow=4\tType=1\ta = SQRT(-1)",
        "File=0\tGroup=300\tRow=5\tType=21\tif(0)",
        "Ending the execution, group 300 in line 7",
        "DEBUGGER END",
    };
    EXPECT_EQ(logLines(q), expected);

    // Each debug run starts a fresh trace.
    q.RunGroup(300);
    // The variables still hold the first run's values, so an equal trace also shows that
    // "Parameter changed" is written for each assignment, even when the value stays the same.
    EXPECT_EQ(logLines(q), expected);

    // With debug off the earlier trace is not cleared, so an unchanged size means that nothing was
    // added. A run that ends normally would still add its "Ending the execution" line; one stopped
    // at the limit, or asked for group 0 or a negative group, does not.
    q.debug = 0;
    q.CommandFile().LoadFromStrings({G300, "i = 0", "while(1)", "i = i+1"});
    q.RunGroup(300);
    EXPECT_EQ(logLines(q).size(), expected.size()) << "debug off: a loop that hits the limit logs nothing";
    q.RunGroup(0);
    q.RunGroup(-3);
    EXPECT_EQ(logLines(q).size(), expected.size());
}

TEST(InterpreterLog, LongLinesAreShortenedInTheTrace)
{
    Qeltulkki q;
    q.debug = 1;
    // 5 + 201 + 2 = 208 characters, past the 200 the trace shows before it appends "...".
    std::string longLine = "a = 1" + std::string(201, ' ') + "+1";
    q.CommandFile().LoadFromStrings({G300, longLine});
    q.RunGroup(300);
    auto lines = logLines(q);
    ASSERT_GE(lines.size(), 3u);
    // Entry 2 is the line itself; the start message and the changed parameter come before it.
    EXPECT_EQ(lines[2], "File=0\tGroup=300\tRow=1\tType=1\t" + longLine.substr(0, 200) + "...");
}

TEST(InterpreterLog, RestartsAfterTheLineLimit)
{
    Qeltulkki q;
    q.CommandFile().LoadFromStrings({G300, "a = 1"});
    // With debug off each run adds exactly one line, so this many runs fill the log to its limit
    // without passing it.
    for (int run = 0; run < tracelog::MaxLines; ++run)
        q.RunGroup(300);
    auto lines = logLines(q);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(tracelog::MaxLines));
    EXPECT_EQ(lines.back(), "Ending the execution, group 300 in line 2");
    // One more line does not fit: the log is emptied and begins again with the notice, followed by
    // this run's own line.
    q.RunGroup(300);
    lines = logLines(q);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "MAXIMUM LINES EXCEEDED, RESTARTED");
    EXPECT_EQ(lines[1], "Ending the execution, group 300 in line 2");
}

} // namespace

// A loop around an assignment of 4,999 terms (9,999 tokens, within the
// evaluator's limit) runs to the line limit with every evaluation right.
TEST(Interpreter, LongFormulaInALoopRunsToTheLineLimit)
{
    const std::string path = testutil::fixture("base/sheets/long_formula_loop.dat");
    Qeltulkki q(path.c_str());
    // Needed for the log check below, because a run stopped at the limit writes nothing to the log
    // with debug off.
    q.debug = 1;
    // A run stopped by the limit has its work half done: a watch of the
    // data reads notes the script where it stopped.
    datareads::Watch watch;
    q.RunGroup(300);
    EXPECT_EQ(q.Evaluator().GetVariableValue("x", Missing), 4999.0);
    const auto& log = q.LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "MAXIMUM LINES (3000) EXECUTED"), log.end());
    ASSERT_EQ(watch.Missed().size(), 1u);
    EXPECT_EQ(watch.Missed()[0].file, path);
    EXPECT_EQ(watch.Missed()[0].group, 300);
    EXPECT_EQ(watch.Missed()[0].what, "where the run of the script stopped at its limit of 3000 steps (a loop that "
                                      "does not end)");
}

// A script whose owner names what it sets: a statement naming anything
// else, storing a value under anything else, calling no statement of the
// script or holding a formula longer than the evaluator takes is damaged
// whatever the variables hold. What the check of the statement says is
// what a run notes for its group and row; a sound statement says nothing.
TEST(Interpreter, DamagedStatementIsToldByTheCheckAndNotedByTheRun)
{
    // 5000 opening brackets, the 1 and 5000 closing brackets make 10001 tokens, one over the
    // limit; the name and the "=" are not counted.
    const std::string tooLong = "a = " + std::string(5000, '(') + "1" + std::string(5000, ')');
    const struct {
        std::string statement;
        std::string problem;
    } cases[] = {
        {"a = given*2", ""},
        {"if(given>0)", ""},
        {"GetGroupSize(a;300)", ""},
        {"a = givne*2", "a formula naming \"givne\", which is neither a name of the sheet nor one the design sets"},
        {"if(givne>0)", "a formula naming \"givne\", which is neither a name of the sheet nor one the design sets"},
        {"b = given", "a statement storing a value as \"b\", which is neither a name of the script nor one the design sets"},
        {"GetGroupSize(c;300)",
         "a statement storing a value as \"c\", which is neither a name of the script nor one the design sets"},
        {"Frobnicate(a)", "a statement calling \"Frobnicate\", which is no statement of the script"},
        {tooLong, "a formula of 10001 tokens, more than the 10000 a formula may have"},
    };
    testutil::TempDir dir;
    for (const auto& c : cases) {
        // The tested statement is the second row of group 300, which is the row the note must
        // name. Group 201 declares a, so a and the provided name "given" are the names a statement
        // may use.
        const std::string path =
            dir.write("script.dat", "[ ==== 201 ==== ]\ndouble a = 1\n[ ==== 300 ==== ]\na = 1\n" + c.statement + "\n");
        Qeltulkki q(path.c_str());
        q.SetProvidedNames(201, {"given"});
        QEL_Kaava known;
        // The check gets the interpreter's own known names, so that it judges a statement by the
        // same names as the run.
        known.SetKnownNames(q.KnownNames());
        EXPECT_EQ(Qeltulkki::StatementProblem(known, c.statement), c.problem) << c.statement.substr(0, 40);
        datareads::Watch watch;
        // The order matters: clearing drops every variable, so "given" can receive its value only
        // afterwards, and the sound statements need that value to evaluate.
        q.ClearVariables();
        q.DeclareVariables(201);
        q.Evaluator().SetNumber("given", 1.0);
        q.RunGroup(300);
        if (c.problem.empty()) {
            // The message reads the first note only if the expectation fails, and then there is
            // one to read.
            EXPECT_TRUE(watch.Missed().empty()) << c.statement << ": " << watch.Missed()[0].what;
            continue;
        }
        // Must be an ASSERT, since the lines below index the first note.
        ASSERT_EQ(watch.Missed().size(), 1u) << c.statement.substr(0, 40);
        EXPECT_EQ(watch.Missed()[0].file, path);
        EXPECT_EQ(watch.Missed()[0].group, 300);
        EXPECT_EQ(watch.Missed()[0].row, 2);
        EXPECT_EQ(watch.Missed()[0].what, c.problem);
    }
}
