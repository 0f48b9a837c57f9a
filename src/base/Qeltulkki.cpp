/*
 * Runs a small command script kept as numbered groups of rows in one file, with a second file as
 * its data. RunGroup fetches a row, has ClassifyLine sort it by its shape and hands it to the
 * method for that kind; these get values through Eval and steer the run by changing the shared
 * RunState (row, skip state, loop and call stacks). Variables are handed to the evaluator as text.
 * DeclareVariables brings a group's declared names into it and is not called by RunGroup. While
 * datareads is watching, statements that cannot work are noted with their group and row.
 */
#include "Qeltulkki.h"

#include "DataReads.h"
#include "TextParsing.h"
#include "VarahtelyLaskenta.h"
#include "numbers.h"
#include "textcase.h"
#include "tracelog.h"

#include <cmath>

namespace {

constexpr int FileIndex = 0;  // one command file: its index in traces and records

using textcase::equalsIgnoreCase;
using textcase::startsWithIgnoreCase;

// A group, row or column number from an expression value: truncated toward
// zero; 0 (never a valid number) when it does not fit an int.
int whole(double v)
{
    // The comparison is negated so that NaN, which fails every comparison, also ends as 0. In
    // range, 2.9 gives 2 and -0.5 gives 0.
    if (!(std::fabs(v) < 2147483648.0))
        return 0;
    return static_cast<int>(v);
}

// The group and row of a group-file call (its arguments 1 and 2): false
// when either does not evaluate or the row does not exist.
template <typename Eval>
bool existingRow(const CSVTiedosto& file, const std::vector<std::string>& args, const Eval& eval,
                 int& group, int& row)
{
    // Reads args[1] and args[2] unchecked, so callers test the argument count first. Only Failed
    // refuses here, while Execute and GetSize insist on the code Value.
    double g = 0.0, r = 0.0;
    if (eval(args[1], g) == QEL_Kaava::Failed || eval(args[2], r) == QEL_Kaava::Failed)
        return false;
    group = whole(g);
    row = whole(r);
    return group >= 1 && row >= 1 && row <= file.GetRowCount(group);
}

} // namespace

Qeltulkki::Qeltulkki(const char* commandFilePath)
{
    // Both files are switched to data-file reading before the load below, which reads the command
    // file at once.
    command_.ReadAsDataFile();
    data_.ReadAsDataFile();
    evaluator_.ClearVariables();
    if (commandFilePath)
        LoadCommandFile(commandFilePath);
}

int Qeltulkki::LoadCommandFile(const std::string& path)
{
    return command_.LoadFromFile(path);
}

int Qeltulkki::LoadDataFile(const std::string& path)
{
    return data_.LoadFromFile(path);
}

void Qeltulkki::Log(const std::string& line)
{
    tracelog::append(logLines_, line);
    logStale_ = true;
    ++logLineCount_;
}

const CSVTiedosto& Qeltulkki::LogFile() const
{
    // The log is kept as plain lines and turned into a group file only when someone asks for it,
    // so a long traced run does not pay for that at each line.
    if (logStale_) {
        tracelog::loadGroup(log_, LogGroup, logLines_);
        logStale_ = false;
    }
    return log_;
}

const Qeltulkki::Declarations& Qeltulkki::DeclarationsOf(int group)
{
    // The declarations of a group are read from its rows once per change of
    // the command file.
    auto found = declarations_.find(group);
    // An entry made under another revision of the command file is refilled in place. The type is
    // dropped: names and value texts are all that is kept, so "int n=2.7" hands on the text "2.7".
    if (found == declarations_.end() || found->second.revision != command_.Revision()) {
        Declarations& d = declarations_[group];
        d.revision = command_.Revision();
        d.names.clear();
        d.values.clear();
        const int rows = command_.GetRowCount(group);
        for (int r = 1; r <= rows; ++r) {
            std::string name, valueText;
            int integer = 0;
            double real = 0.0;
            if (ParseDeclaration(command_.GetRow(group, r), name, valueText, integer, real) > 0) {
                d.names.push_back(std::move(name));
                d.values.push_back(std::move(valueText));
            }
        }
        // For a group seen for the first time, found still points at the end of the map and must
        // be looked up again before it is used below.
        found = declarations_.find(group);
    }
    return found->second;
}

void Qeltulkki::DeclareVariables(int group)
{
    const Declarations& d = DeclarationsOf(group);
    for (std::size_t i = 0; i < d.names.size(); ++i)
        evaluator_.AddVariable(d.names[i], d.values[i]);
    // The known names are passed on only once SetProvidedNames has been called, only for its
    // declaration group, and again only after the command file's revision has changed.
    if (providedSet_ && group == declarationGroup_ && knownRevision_ != command_.Revision()) {
        evaluator_.SetKnownNames(KnownNames());
        knownRevision_ = command_.Revision();
    }
}

void Qeltulkki::SetProvidedNames(int declarationGroup, std::vector<std::string> names)
{
    declarationGroup_ = declarationGroup;
    provided_ = std::move(names);
    providedSet_ = true;
    // Forgets the revision last seen, so the next DeclareVariables for this group passes the new
    // names on, provided the file's revision is not 0.
    knownRevision_ = 0;
}

std::vector<std::string> Qeltulkki::KnownNames() const
{
    if (!providedSet_)
        return {};
    std::vector<std::string> names = provided_;
    for (int r = 1; r <= command_.GetRowCount(declarationGroup_); ++r) {
        std::string name, valueText;
        int integer = 0;
        double real = 0.0;
        if (ParseDeclaration(command_.GetRow(declarationGroup_, r), name, valueText, integer, real) > 0)
            names.push_back(std::move(name));
    }
    return names;
}

namespace {

std::string targetProblem(const std::string& name)
{
    return "a statement storing a value as \"" + name +
           "\", which is neither a name of the script nor one the design sets";
}

// The call statement's name and arguments; false when it does not split.
bool callParts(const std::string& line, std::string& name, std::vector<std::string>& args)
{
    std::string argumentText;
    if (Qeltulkki::SplitCall(line, '(', ')', name, argumentText) != 0)
        return false;
    SplitTexts(';', argumentText, 10, args, false);
    return true;
}

// What a call statement does with its arguments: the number of the first
// argument that names where a value is stored (-1 none), and whether the
// name is a statement of the script at all.
struct CallKind {
    bool known = false;
    int target = -1;
};
CallKind callKind(const std::string& name)
{
    if (equalsIgnoreCase(name, "Execute") || equalsIgnoreCase(name, "Call") ||
        equalsIgnoreCase(name, "SetGroupValue") || equalsIgnoreCase(name, "SetDBGroupValue"))
        return {true, -1};
    if (equalsIgnoreCase(name, "GetGroupValue") || equalsIgnoreCase(name, "GetDBGroupValue") ||
        equalsIgnoreCase(name, "GetGroupSize") || equalsIgnoreCase(name, "GetDBGroupSize"))
        return {true, 0};
    return {};
}

} // namespace

// Checks a statement without running it; an empty result means nothing to report. Lines that do
// not split properly also give an empty result. The splitting follows Assign and ExecuteCall, so a
// change there belongs here as well.
std::string Qeltulkki::StatementProblem(QEL_Kaava& known, const std::string& line)
{
    const std::string t = Trim(line);
    std::string name, condition;
    std::vector<std::string> parts;
    switch (ClassifyLine(t)) {
    case StAssign:
        if (SplitTexts('=', t, 10, parts, false) != 2)
            return {};
        if (!known.IsKnownName(parts[0]))
            return targetProblem(parts[0]);
        return FormulaProblem(known, parts[1]);
    case StIf:
        return FormulaProblem(known, t);
    case StElseIf:
    case StWhile:
        // "else if(" and "while(" are rewritten as "if(...)" because it is the evaluator's IF that
        // takes a condition; the run does the same in ExecuteElseIf and ExecuteWhile.
        if (SplitCall(t, '(', ')', name, condition) != 0)
            return {};
        return FormulaProblem(known, "if(" + condition + ")");
    case StCall: {
        if (!callParts(t, name, parts))
            return {};
        const CallKind kind = callKind(name);
        if (!kind.known)
            return "a statement calling \"" + Trim(name) + "\", which is no statement of the script";
        // SetGroupValue's fourth argument is a count of decimals, read as written.
        const bool set = equalsIgnoreCase(name, "SetGroupValue") || equalsIgnoreCase(name, "SetDBGroupValue");
        // For the two Set calls the loop ends at index 3, the decimals. The target argument is
        // checked as a name and the others as formulas; the first problem found is returned.
        for (std::size_t i = 0; i < parts.size() && !(set && i == 3); ++i) {
            if (static_cast<int>(i) == kind.target) {
                if (!known.IsKnownName(parts[i]))
                    return targetProblem(parts[i]);
                continue;
            }
            std::string problem = FormulaProblem(known, parts[i]);
            if (!problem.empty())
                return problem;
        }
        return {};
    }
    case StQualifiedAssign:
    case StQualifiedCall:
    case StFor:
        return "a statement of a kind the script does not run";
    default:
        return {};
    }
}

void Qeltulkki::NoteStatement(const std::string& problem) const
{
    // statementGroup_ is above 0 only while RunGroup is carrying out a row, so an evaluation
    // outside a run notes nothing.
    if (statementGroup_ > 0 && !problem.empty())
        datareads::NoteBadRow(command_.FileName(), statementGroup_, statementRow_, problem.c_str());
}

void Qeltulkki::NoteTarget(const std::string& name) const
{
    if (datareads::Watching() && !evaluator_.IsKnownName(name))
        NoteStatement(targetProblem(name));
}

// Returns 3 for int, 2 for double or an untyped line, 1 for string and 0 for no declaration. The
// length tests match the shortest complete forms, "int a=1" (7) and "double a=1" or "string a=b"
// (10). name and valueText are written only on success, integer and real only for the kinds that
// have them.
int Qeltulkki::ParseDeclaration(const std::string& line, std::string& name, std::string& valueText,
                                int& integer, double& real)
{
    const std::string t = Trim(line);
    int kind = 0;
    std::string rest;
    if (startsWithIgnoreCase(t, "int ") && t.size() >= 7) {
        kind = 3;
        rest = t.substr(4);
    } else if (startsWithIgnoreCase(t, "double ") && t.size() >= 10) {
        kind = 2;
        rest = t.substr(7);
    } else if (startsWithIgnoreCase(t, "string ") && t.size() >= 10) {
        kind = 1;
        rest = t.substr(7);
    } else if (t.size() >= 4) {
        kind = 2;
        rest = t;
    } else {
        return 0;
    }
    static const int twoTexts[] = {2, FieldText, FieldText};
    std::vector<std::string> texts;
    if (SplitFields('=', rest, twoTexts, &texts, nullptr, nullptr, 2) != 0 || texts.size() < 2)
        return 0;
    std::string n = Trim(texts[0]);
    std::string v = Trim(texts[1]);
    if (n.empty() || v.empty())
        return 0;
    name = std::move(n);
    valueText = std::move(v);
    if (kind >= 2) {
        real = num::parseLeadingDouble(valueText);
        if (kind == 3) {
            // Rounds down, unlike whole(): "int n=-2.5" gives -3. Values beyond the int range give
            // 0.
            double f = std::floor(real);
            integer = std::fabs(f) < 2147483648.0 ? static_cast<int>(f) : 0;
        }
    }
    return kind;
}

int Qeltulkki::ClassifyLine(const std::string& line)
{
    const std::string t = Trim(line);
    if (t.empty())
        return StNone;
    // Only the first character counts, so whatever follows a brace on its row is ignored. A brace
    // at the end of another statement's row is not seen as one; block braces need rows of their
    // own.
    if (t[0] == '{')
        return StOpen;
    if (t[0] == '}')
        return StClose;
    if (equalsIgnoreCase(t, "return"))
        return StReturn;
    const std::size_t none = std::string::npos;
    const std::size_t eq = t.find('=');
    const std::size_t par = t.find('(');
    const std::size_t dot = t.find('.');
    // Whichever of '=' and '(' comes first decides: "a=f(2)" is an assignment, while "if(a=1)" has
    // the shape of a call. A line starting with '=' is neither.
    if (eq == none || eq == 0 || (par != none && eq > par)) {
        if (par != none && par > 0 && (eq == none || par < eq)) {
            int kind = StCall;
            // A dot counts only in front of the bracket: "x.f(1)" is qualified, "Call(1.5)" is
            // not. The keywords below need their bracket directly behind them; "if (a)" stays a
            // call.
            if (dot != none && dot < par)
                kind = dot == 0 ? StNone : StQualifiedCall;
            if (startsWithIgnoreCase(t, "if("))
                kind = StIf;
            else if (startsWithIgnoreCase(t, "else if(") || startsWithIgnoreCase(t, "elseif("))
                kind = StElseIf;
            else if (startsWithIgnoreCase(t, "while("))
                kind = StWhile;
            else if (startsWithIgnoreCase(t, "for("))
                kind = StFor;
            return kind;
        }
        return equalsIgnoreCase(t, "else") ? StElse : StNone;
    }
    if (dot != none && dot < eq)
        return dot == 0 ? StNone : StQualifiedAssign;
    return StAssign;
}

int Qeltulkki::SplitCall(const std::string& text, char open, char close, std::string& name,
                         std::string& arguments)
{
    // Takes the first opening and the last closing character, so nested brackets stay within the
    // arguments: "Call(f(2))" gives "Call" and "f(2)". Text after the last closing one is dropped.
    const std::size_t o = text.find(open);
    if (o == std::string::npos)
        return -1;
    const std::size_t c = text.rfind(close);
    if (c == std::string::npos || c <= o)
        return -2;
    name = text.substr(0, o);
    arguments = text.substr(o + 1, c - o - 1);
    return 0;
}

int Qeltulkki::Eval(const std::string& expression, double& value)
{
    // An unknown name or too many tokens is noted whatever code the evaluation returned; the
    // caller still has to test that code.
    evaluator_.SetFormula(expression);
    const int code = evaluator_.Evaluate(value);
    if (datareads::Watching() && (evaluator_.UnknownName() || evaluator_.TokensOverLimit()))
        NoteStatement(LastFormulaProblem(evaluator_));
    return code;
}

void Qeltulkki::StartSkip(RunState& s)
{
    // Skipping covers the next row alone, or a whole block when that row is an opening brace.
    // RunGroup counts the depth from 0 and ends the skip once it is below 1 after a row.
    s.skip = true;
    s.skipDepth = 0;
    s.skipStart = s.line;
}

void Qeltulkki::Assign(const std::string& line)
{
    std::vector<std::string> parts;
    // Exactly one '=' is required: "a=b=c" splits into three parts and is passed over, as
    // StatementProblem does too.
    if (SplitTexts('=', line, 10, parts, false) != 2)
        return;
    NoteTarget(parts[0]);
    double v = 0.0;
    if (Eval(parts[1], v) != QEL_Kaava::Value) {
        // The variable keeps its value; the trace says why.
        if (debug)
            Log("ERROR: Expression failed = " + line);
        return;
    }
    // The variable receives this text and not the double itself, so its precision limits what
    // later formulas see.
    const std::string text = num::scientificLower(v, 12);
    evaluator_.SetVariable(parts[0], text);
    if (debug)
        Log("Parameter changed: " + parts[0] + " = " + text);
}

void Qeltulkki::ExecuteIf(RunState& s, const std::string& line)
{
    // "if(" is the evaluator's IF with one argument: the condition's value.
    double v = 0.0;
    // Only a proper value of 0 skips the block; a condition that fails to evaluate lets it run.
    // Else-if and while differ: they need a proper value of exactly 1.
    if (Eval(line, v) == QEL_Kaava::Value && v == 0.0) {
        StartSkip(s);
        s.branchTaken = false;
    } else {
        s.branchTaken = true;
    }
}

void Qeltulkki::ExecuteElseIf(RunState& s, const std::string& line)
{
    // The skip is set first and lifted only when no earlier branch ran and the condition holds, so
    // each early exit leaves this block skipped.
    StartSkip(s);
    std::string name, condition;
    if (SplitCall(line, '(', ')', name, condition) != 0 || s.branchTaken)
        return;
    double v = 0.0;
    if (Eval("if(" + condition + ")", v) == QEL_Kaava::Value && v == 1.0) {
        s.skip = false;
        s.branchTaken = true;
    }
}

void Qeltulkki::ExecuteElse(RunState& s)
{
    if (s.branchTaken) {
        StartSkip(s);
    } else {
        s.skip = false;
        s.branchTaken = true;
    }
}

void Qeltulkki::ExecuteWhile(RunState& s, const std::string& line)
{
    std::string name, condition;
    double v = 0.0;
    bool holds = SplitCall(line, '(', ')', name, condition) == 0 &&
                 Eval("if(" + condition + ")", v) == QEL_Kaava::Value && v == 1.0;
    // Coming back from the end of the body, the loop's record is already on top and must not be
    // pushed again. When the condition fails, the record is removed before the body is skipped.
    const bool topIsThis = !s.loops.empty() && s.loops.back().file == s.file && s.loops.back().line == s.line;
    if (holds) {
        if (!topIsThis) {
            LoopRecord r;
            r.file = s.file;
            r.line = s.line;
            s.loops.push_back(r);
        }
        return;
    }
    if (topIsThis)
        s.loops.pop_back();
    StartSkip(s);
    s.branchTaken = true;
}

void Qeltulkki::ExecuteReturn(RunState& s)
{
    // One past the last row makes RunGroup's end-of-group step return to the caller, or end the
    // run when there is none. It replaces a jump back to a loop set for the same row.
    s.jump = s.rowCount + 1;
    while (!s.loops.empty() && s.loops.back().file == s.file)
        s.loops.pop_back();
}

// False means only that the text did not split or the name is unknown. A known call with unusable
// arguments does nothing and still returns true, so it is not reported as an unknown function.
bool Qeltulkki::ExecuteCall(RunState& s, const std::string& line)
{
    std::string name, argumentText;
    if (SplitCall(line, '(', ')', name, argumentText) != 0)
        return false;
    std::vector<std::string> args;
    SplitTexts(';', argumentText, 10, args, false);
    if (equalsIgnoreCase(name, "Execute") || equalsIgnoreCase(name, "Call")) {
        double v = 0.0;
        if (args.empty() || Eval(args[0], v) != QEL_Kaava::Value)
            return true;
        const int group = whole(v);
        if (group < 1 || command_.GetRowCount(group) < 1)
            return true;
        if (debug)
            Log("Starting the group " + std::to_string(group) + " in file " + std::to_string(s.file));
        // Saves the row of the call itself; RunGroup resumes at the row after it. Groups without
        // rows were refused above, so the called group has a row 1 to run.
        s.calls.push_back({s.file, s.group, s.line});
        s.group = group;
        s.rowCount = command_.GetRowCount(group);
        s.line = 0;  // the next cycle reads line 1 of the called group
        return true;
    }
    if (equalsIgnoreCase(name, "GetGroupValue"))
        GetValue(command_, args, false);
    else if (equalsIgnoreCase(name, "GetDBGroupValue"))
        GetValue(data_, args, true);
    else if (equalsIgnoreCase(name, "SetGroupValue"))
        SetValue(command_, args, false);
    else if (equalsIgnoreCase(name, "SetDBGroupValue"))
        SetValue(data_, args, true);
    else if (equalsIgnoreCase(name, "GetGroupSize"))
        GetSize(command_, args, false);
    else if (equalsIgnoreCase(name, "GetDBGroupSize"))
        GetSize(data_, args, true);
    else
        return false;
    return true;
}

void Qeltulkki::GetValue(CSVTiedosto& file, const std::vector<std::string>& args, bool)
{
    auto eval = [this](const std::string& e, double& v) { return Eval(e, v); };
    if (args.size() != 3 && args.size() != 4)
        return;
    NoteTarget(args[0]);
    int group = 0, row = 0;
    if (!existingRow(file, args, eval, group, row))
        return;
    std::string text = file.GetRow(group, row);
    if (args.size() == 4) {
        double c = 0.0;
        // A column that fails to evaluate becomes 0 rather than cancelling the call, unlike a
        // failed group or row.
        int column = Eval(args[3], c) == QEL_Kaava::Failed ? 0 : whole(c);
        text = GetNthField(';', text, column);
    }
    if (evaluator_.SetVariable(args[0], text) == 1 && debug)
        Log("Parameter changed: " + args[0] + " = " + text);
}

void Qeltulkki::SetValue(CSVTiedosto& file, const std::vector<std::string>& args, bool dataFile)
{
    auto eval = [this](const std::string& e, double& v) { return Eval(e, v); };
    if (args.size() != 4)
        return;
    int group = 0, row = 0;
    if (!existingRow(file, args, eval, group, row))
        return;
    double v = 0.0;
    if (Eval(args[0], v) == QEL_Kaava::Failed)
        return;
    // The decimals are read as a whole number, not evaluated; a negative
    // count means the default six, as with "%.*f".
    int decimals = whole(num::parseLeadingDouble(args[3]));
    if (decimals < 0)
        decimals = 6;
    if (decimals > 40)
        decimals = 40;
    const std::string text = num::fixed(v, decimals);
    // Replaces the whole row, and existingRow has made sure that it exists, so the script cannot
    // add rows this way. In the command file this alters the script itself: RunGroup reads rows
    // afresh, so the new text counts when the row is next reached.
    file.SetRow(group, row, text);
    if (debug)
        Log(std::string(dataFile ? "DBGroup " : "Group ") + std::to_string(group) + " row " +
            std::to_string(row) + " changed to " + text);
}

void Qeltulkki::GetSize(CSVTiedosto& file, const std::vector<std::string>& args, bool dataFile)
{
    if (args.size() != 2)
        return;
    NoteTarget(args[0]);
    double g = 0.0;
    if (Eval(args[1], g) != QEL_Kaava::Value)
        return;
    const int group = whole(g);
    const std::string text = std::to_string(group >= 1 ? file.GetRowCount(group) : 0);
    evaluator_.SetVariable(args[0], text);
    if (debug)
        Log("Parameter changed: " + args[0] + " = " + text + (dataFile ? " (count of DBgroup " : " (count of group ") +
            std::to_string(group) + ")");
}

// Each cycle handles one row and then picks the next. With debug on, the log starts empty; with it
// off, earlier lines stay and a normal end adds its closing line.
void Qeltulkki::RunGroup(int g)
{
    if (g <= 0)
        return;
    if (debug) {
        logLines_.clear();
        Log("DEBUGGER STARTED\tCommand group = " + std::to_string(g));
    }
    RunState s;
    s.file = FileIndex;
    s.group = g;
    s.line = 1;
    s.rowCount = command_.GetRowCount(g);
    const int startRows = s.rowCount;
    long long executed = 0;  // wider than the limit, so it can always pass it

    while (true) {
        s.jump = 0;
        if (s.line >= 1 && s.line <= s.rowCount) {
            const std::string text = Trim(command_.GetRow(s.group, s.line));
            int kind = ClassifyLine(text);
            // Copies, because ExecuteCall moves s.group and s.line to the called group before the
            // trace and the notes below name the statement.
            const int statementGroup = s.group, statementLine = s.line;

            // Braces count the skip depth while skipping, otherwise the brace
            // depth of the running loop.
            if (kind == StOpen || kind == StClose) {
                const int step = kind == StOpen ? 1 : -1;
                if (s.skip)
                    s.skipDepth += step;
                else if (!s.loops.empty() && s.loops.back().file == s.file)
                    s.loops.back().braceDepth += step;
            }

            // Braces were counted just above, so a closing brace ends the skip on its own row.
            // After a false if in row 5 with braces in rows 6 and 8, the depth is 1 in rows 6 and
            // 7 and 0 in row 8; row 9 runs again. If row 6 is not a brace, it alone is skipped, so
            // no row may stand between the condition and its brace.
            if (s.skip && s.line > s.skipStart) {
                kind = StNone;
                if (s.skipDepth < 1)
                    s.skip = false;  // the skipped block ends with this line
            } else if (!s.skip && !s.loops.empty() && kind != StWhile && s.loops.back().file == s.file &&
                       s.loops.back().braceDepth < 1) {
                // Only marks where to go next; the row itself is still carried out below. For a
                // while in row 3 with braces in rows 4 and 6, the depth falls to 0 in row 6 and
                // row 3 tests its condition again. The while row is exempt, as its own record has
                // depth 0 when it is reached.
                s.jump = s.loops.back().line;  // the last line of the loop body
            }

            bool unknownCall = false;
            // Tells NoteStatement which row is being carried out; it is set back to 0 once the row
            // is done.
            statementGroup_ = statementGroup;
            statementRow_ = statementLine;
            if (kind == StQualifiedAssign || kind == StQualifiedCall || kind == StFor)
                if (datareads::Watching())
                    NoteStatement("a statement of a kind the script does not run");
            switch (kind) {
            case StAssign: Assign(text); break;
            case StIf: ExecuteIf(s, text); break;
            case StElseIf: ExecuteElseIf(s, text); break;
            case StElse: ExecuteElse(s); break;
            case StWhile: ExecuteWhile(s, text); break;
            case StReturn: ExecuteReturn(s); break;
            case StCall: unknownCall = !ExecuteCall(s, text); break;
            default: break;
            }

            if (debug && kind > StNone) {
                std::string trace = "File=" + std::to_string(s.file) + "\tGroup=" + std::to_string(statementGroup) +
                                    "\tRow=" + std::to_string(statementLine) + "\tType=" + std::to_string(kind);
                if (text.size() >= 206)
                    trace += "\t" + text.substr(0, 200) + "...";
                else
                    trace += "\t" + text;
                Log(trace);
            }
            // Must come before statementGroup_ is cleared, or the note would be dropped.
            if (unknownCall && datareads::Watching())
                NoteStatement(StatementProblem(evaluator_, text));
            statementGroup_ = 0;
            if (debug && unknownCall)
                Log("ERROR: Unknown function = " + text);
        }

        s.line = s.jump > 0 ? s.jump : s.line + 1;
        ++executed;

        // The return comes before the end test so that a group calling itself works: when the
        // inner run passes its last row, the outer position is restored first and the run goes on
        // from there. A caller whose call stood in its last row ends in turn, nested ones one
        // level per cycle.
        if (s.line > s.rowCount && !s.calls.empty()) {
            if (debug)
                Log("End of group " + std::to_string(s.group) + " in file " + std::to_string(s.file) + " (line " +
                    std::to_string(s.line) + ">" + std::to_string(s.rowCount) + ")");
            const CallRecord back = s.calls.back();
            s.calls.pop_back();
            s.file = back.file;
            s.group = back.group;
            s.line = back.line + 1;
            s.rowCount = command_.GetRowCount(s.group);
            if (debug)
                Log("Returning to the calling file " + std::to_string(s.file) + " to the group " +
                    std::to_string(s.group) + " in line " + std::to_string(s.line));
        }
        if (s.group == g && s.line > startRows) {
            Log("Ending the execution, group " + std::to_string(g) + " in line " + std::to_string(s.line));
            break;
        }
        // Every cycle counts, skipped and blank rows included. The test follows the normal end, so
        // a run finishing in this very cycle is not reported as stopped.
        if (executed > lineLimit) {
            if (debug)
                Log("MAXIMUM LINES (" + std::to_string(lineLimit) + ") EXECUTED");
            // The run stops with its work half done: never a result.
            if (datareads::Watching())
                datareads::NoteBadRow(command_.FileName(), s.group, s.line,
                                      ("where the run of the script stopped at its limit of " +
                                       std::to_string(lineLimit) + " steps (a loop that does not end)")
                                          .c_str());
            break;
        }
    }
    if (debug)
        Log("DEBUGGER END");
}
