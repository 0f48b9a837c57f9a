// The run of a command group.
//
// A run walks the rows of a group one step at a time. Each step reads the
// current row (trimmed) and classifies it with the sheet interpreter's
// classifier. The rules below are those the shipped scripts are written to;
// several of them are unusual and are kept on purpose:
//  - "{" and "}" count only as lines of their own. While skipping they
//    count the skip depth; otherwise the brace depth of the innermost
//    running while loop of the current file.
//  - Skipping (a block not taken) passes over every line after the one that
//    started it until a line at skip depth below 1, which ends it and is
//    itself passed over. So a block without braces is exactly one line.
//  - if(c) skips its block only when c evaluates to exactly 0; a condition
//    that fails to evaluate is taken. else if(c) and while(c) need exactly
//    1; a failure counts as false. There is one "taken" flag for all if
//    chains of the run, not one per nesting level.
//  - A running loop sends the run back to its while line from the first
//    line (other than a while line) at which its brace depth is below 1:
//    the line after the closing brace, or for a loop without braces the
//    single line after the while line. That line is still executed.
//  - return jumps past the end of the group and drops the running loops of
//    the current file, also those of a calling group in the same file.
//  - Loops are kept per file, not per group: a group called from a loop
//    body of the same file counts its braces into that loop. So a loop body
//    that calls a group is written in braces, and the called group does not
//    end with return.
//  - for(...) is recognised and ignored.
//  - Every pass counts as a step, passed-over lines and passes beyond a
//    group's end included; a run whose count exceeds the step limit is
//    stopped (runError): what it recorded is no whole report.
//  - "s = s + ..." on a text variable joins onto the text where it stands
//    (JoinInPlace), so a text built in a loop grows in linear time.
#include "ReportInterpreter.h"

#include "CSVTiedosto.h"
#include "TextParsing.h"
#include "Qeltulkki.h"
#include "ReportKaava.h"
#include "ReportText.h"
#include "numbers.h"
#include "textcase.h"
#include "textfile.h"
#include "tracelog.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace folivex {

namespace {

using Classifier = ::Qeltulkki;

using textcase::equalsIgnoreCase;

bool isQuoted(const std::string& text)
{
    return !text.empty() && text.front() == '"';
}

// The characters of a value text that the text limit counts: those of a
// text without its quotes.
std::size_t characterCount(std::size_t size, bool quoted)
{
    return quoted && size >= 2 ? size - 2 : size;
}

std::size_t characterCount(const std::string& valueText)
{
    return characterCount(valueText.size(), isQuoted(valueText));
}

// Where the formula goes on after "name +" when it begins so: the name as a
// token of its own (blanks and tabs vanish, as the evaluator reads them)
// and a '+' after it; npos otherwise, and for a name the evaluator would
// not read as one name token.
std::size_t AfterOwnNamePlus(const std::string& formula, const std::string& name)
{
    constexpr std::size_t none = std::string::npos;
    if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name == "PII" || name == "pii")
        return none;
    for (char c : name)
        if (std::string_view("+-/*^(){}[];=<>&|\",:").find(c) != std::string_view::npos || c == ' ' || c == '\t')
            return none;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < formula.size() && (formula[i] == ' ' || formula[i] == '\t'))
            ++i;
    };
    for (char c : name) {
        skipBlanks();
        if (i >= formula.size() || formula[i] != c)
            return none;
        ++i;
    }
    skipBlanks();
    if (i >= formula.size() || formula[i] != '+')
        return none;
    return i + 1;
}

const char* familyWord(CommandFamily family)
{
    switch (family) {
    case CommandFamily::Rtf: return "rich-text";
    case CommandFamily::Draw: return "drawing";
    case CommandFamily::Pdf: return "PDF";
    default: return "document";
    }
}

} // namespace

struct Qeltulkki::RunState {
    int file = 0;
    int group = 0;
    int row = 1;
    int rowCount = 0;
    long long steps = 0;  // wider than the limit, so it can always pass it
    RecordingSwitches switches;

    struct Call {
        int file, group, row;
    };
    struct Loop {
        int kind, file, row, braceDepth;
    };
    std::vector<Call> calls;
    std::vector<Loop> loops;

    bool stopped = false;  // by one of the interpreter's bounds
    bool skipping = false;
    int skipStart = 0;
    int skipDepth = 0;
    bool taken = true;
    int jump = 0;

    QEL_Kaava kaava;
    KaavaBinding binding{kaava};
    QEL_Kaava::Texts texts;

    // The row executed last, for the messages of a stopped run.
    int atFile = 0;
    int atGroup = 0;
    int atRow = 0;

    // Evaluates with the run's text slots; the result kind.
    int Eval(std::string_view text, double& value)
    {
        kaava.SetText(text);
        return kaava.Evaluate(value, &texts);
    }
    void StartSkip()
    {
        skipping = true;
        skipStart = row;
        skipDepth = 0;
    }
    bool TopLoopIsCurrentFile() const { return !loops.empty() && loops.back().file == file; }
};

void Qeltulkki::Log(const std::string& line)
{
    tracelog::append(logLines_, line);
}

const CSVTiedosto& Qeltulkki::DebugLog() const
{
    tracelog::loadGroup(logFile_, LogGroup, logLines_);
    return logFile_;
}

void Qeltulkki::RunGroup(int g, const RecordingSwitches* switches)
{
    if (g < 1)
        return;
    runError.clear();
    RunState s;
    if (switches)
        s.switches = *switches;

    if (debugFlag == 1) {
        logLines_.clear();
        Log("DEBUGGER STARTED\tCommand group = " + std::to_string(g));
    }
    if (s.switches.rtf == 2)
        rtfCommands.Clear();
    if (s.switches.draw == 2)
        drawCommands.Clear();
    if (s.switches.pdf == 2)
        pdfCommands.Clear();

    s.file = 0;
    s.group = g;
    s.row = 1;
    s.rowCount = slots_[0]->GetRowCount(g);
    CopyVariablesTo(0, s.binding);

    while (true) {
        s.jump = 0;
        if (s.row >= 1 && s.row <= s.rowCount) {
            s.atFile = s.file;
            s.atGroup = s.group;
            s.atRow = s.row;
            const std::uint64_t overTokenLimit = s.kaava.OverTokenLimitCount();
            const CalcCmdsCSV& file = *slots_[static_cast<std::size_t>(s.file)];
            const std::string line(TrimView(file.Row(s.group, s.row)));
            int kind = Classifier::ClassifyLine(line);

            if (kind == Classifier::StOpen || kind == Classifier::StClose) {
                const int step = kind == Classifier::StOpen ? 1 : -1;
                if (s.skipping)
                    s.skipDepth += step;
                else if (s.TopLoopIsCurrentFile())
                    s.loops.back().braceDepth += step;
            }

            if (s.skipping && s.row > s.skipStart) {
                if (s.skipDepth < 1)
                    s.skipping = false;
                kind = Classifier::StNone;
            } else if (kind != Classifier::StWhile && s.TopLoopIsCurrentFile() && s.loops.back().braceDepth < 1) {
                s.jump = s.loops.back().row;
            }

            std::string name, arguments;
            double v = 0.0;
            switch (kind) {
            case Classifier::StIf:
                if (s.Eval(line, v) == QEL_Kaava::Value && v == 0.0) {
                    s.StartSkip();
                    s.taken = false;
                } else {
                    s.taken = true;
                }
                break;
            case Classifier::StElseIf:
                s.StartSkip();
                if (!s.taken && Classifier::SplitCall(line, '(', ')', name, arguments) == 0 &&
                    s.Eval("if(" + arguments + ")", v) == QEL_Kaava::Value && v == 1.0) {
                    s.skipping = false;
                    s.taken = true;
                }
                break;
            case Classifier::StElse:
                if (s.taken)
                    s.StartSkip();
                else
                    s.taken = true;
                break;
            case Classifier::StWhile: {
                const bool holds = Classifier::SplitCall(line, '(', ')', name, arguments) == 0 &&
                                   s.Eval("if(" + arguments + ")", v) == QEL_Kaava::Value && v == 1.0;
                const bool topIsThis = s.TopLoopIsCurrentFile() && s.loops.back().row == s.row;
                if (holds) {
                    if (!topIsThis)
                        s.loops.push_back({1, s.file, s.row, 0});
                } else {
                    if (topIsThis)
                        s.loops.pop_back();
                    s.StartSkip();
                    s.taken = true;
                }
                break;
            }
            case Classifier::StReturn:
                s.jump = s.rowCount + 1;
                while (s.TopLoopIsCurrentFile())
                    s.loops.pop_back();
                break;
            default:
                break;
            }

            if (debugFlag == 1 && kind > Classifier::StNone) {
                std::string trace = "File=" + std::to_string(s.file) + "\tGroup=" + std::to_string(s.group) +
                                    "\tRow=" + std::to_string(s.row) + "\tType=" + std::to_string(kind);
                trace += line.size() > 205 ? "\t" + line.substr(0, 200) + "..." : "\t" + line;
                Log(trace);
            }

            switch (kind) {
            case Classifier::StAssign: Assign(s, line); break;
            case Classifier::StQualifiedAssign: AssignQualified(s, line); break;
            case Classifier::StCall: ExecuteCall(s, line, false); break;
            case Classifier::StQualifiedCall: ExecuteCall(s, line, true); break;
            default: break;
            }
            if (!s.stopped && s.kaava.OverTokenLimitCount() != overTokenLimit)
                StopRun(s, "The report script has a formula of more than " +
                               std::to_string(::QEL_Kaava::MaxTokens) + " tokens" + Where(s) +
                               ". The report was stopped.");
            if (s.stopped)
                break;
        }

        s.row = s.jump > 0 ? s.jump : s.row + 1;
        ++s.steps;

        if (s.row > s.rowCount && !s.calls.empty()) {
            if (debugFlag == 1)
                Log("End of group " + std::to_string(s.group) + " in file " + std::to_string(s.file) + " (line " +
                    std::to_string(s.row) + ">" + std::to_string(s.rowCount) + ")");
            const RunState::Call back = s.calls.back();
            const int calledFile = s.file;
            s.calls.pop_back();
            s.file = back.file;
            s.group = back.group;
            s.row = back.row + 1;
            if (debugFlag == 1)
                Log("Returning to the calling file " + std::to_string(s.file) + " to the group " +
                    std::to_string(s.group) + " in line " + std::to_string(s.row));
            s.rowCount = slots_[static_cast<std::size_t>(s.file)]->GetRowCount(s.group);
            // A group of the same file shares the caller's variables, which
            // the evaluator holds as they are: only a return from another
            // file brings the caller's view back (a cost of every variable).
            if (s.file != calledFile)
                CopyVariablesTo(s.file, s.binding);
        }
        if (s.row > s.rowCount && s.calls.empty())
            break;
        if (s.steps > stepLimit) {
            Log("MAXIMUM LINES (" + std::to_string(stepLimit) + ") EXECUTED");
            StopRun(s, "The report script passed its step limit of " + std::to_string(stepLimit) +
                           " steps" + Where(s) + ". The report was stopped.");
            break;
        }
    }

    if (s.switches.draw > 0)
        drawCommands.ComputeBounds();
    if (debugFlag == 1) {
        Log("DEBUGGER END");
        Log(std::to_string(s.steps) + " steps executed");
    }
}

std::string Qeltulkki::FileNameOf(int file) const
{
    const CalcCmdsCSV* slot = File(file);
    const std::string name = slot ? textfile::fileNameOf(slot->FileName()) : std::string();
    return name.empty() ? "the script" : name;
}

std::string Qeltulkki::Where(const RunState& s) const
{
    if (s.atRow < 1)
        return {};
    return " at line " + std::to_string(s.atRow) + " of group " + std::to_string(s.atGroup) + " in " +
           FileNameOf(s.atFile);
}

void Qeltulkki::StopRun(RunState& s, const std::string& reason)
{
    runError = reason;
    Log("ERROR: " + reason);
    s.stopped = true;
}

bool Qeltulkki::WithinBounds(RunState& s, bool newVariable, const std::string& name, std::size_t characters)
{
    if (characters > MaxTextLength) {
        StopRun(s, "The report script made a text of " + std::to_string(characters) + " characters for \"" +
                       name + "\"; a text may hold at most " + std::to_string(MaxTextLength) +
                       " characters" + Where(s) + ". The report was stopped.");
        return false;
    }
    if (newVariable && variables_.rowCount >= MaxVariables) {
        StopRun(s, "The report script made more than " + std::to_string(MaxVariables) +
                       " variables (the last one \"" + name + "\")" + Where(s) + ". The report was stopped.");
        return false;
    }
    return true;
}

bool Qeltulkki::IsVariableName(const std::string& name)
{
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (c <= ' ' || c == 0x7f)
            return false;
    return true;
}

std::string Qeltulkki::StoreByKind(int file, int row, const std::string& evaluatorName, double value,
                                   const std::string& firstText, RunState& s)
{
    const int kind = variables_.Kind(row);
    std::string text;
    if (kind == KindText)
        text = firstText;
    else if (kind == KindInteger)
        text = num::fixed(std::floor(value + 0.5), 0);
    else
        text = QEL_Kaava::NumberText(value);
    if (!WithinBounds(s, false, variables_.Name(row), characterCount(text)))
        return variables_.ValueText(row);
    variables_.Set(file, variables_.Name(row), text, kind);
    s.kaava.SetVariable(evaluatorName, text);
    return text;
}

bool Qeltulkki::JoinInPlace(RunState& s, const std::string& name, const std::string& formula)
{
    // "s = s + rest" on a text variable: when the rest alone reduces to one
    // text, the whole formula reduces to the variable's text joined with
    // it (the variable's text takes part in no other step of the
    // reduction), so the rest is joined on where the text stands instead
    // of copying the whole text at every append.
    const std::size_t rest = AfterOwnNamePlus(formula, name);
    // Two tokens fewer than the whole formula: the whole stays within the
    // evaluator's token limit whenever the rest does.
    if (rest == std::string::npos || formula.size() - rest + 2 > ::QEL_Kaava::MaxTokens)
        return false;
    const int row = variables_.Find(s.file, name);
    if (row < 0 || variables_.Kind(row) != KindText)
        return false;
    const std::string* current = s.kaava.FindVariableText(name);
    if (!current || !isQuoted(*current) || current->size() != variables_.ValueSize(row))
        return false;
    double v = 0.0;
    if (s.Eval(std::string_view(formula).substr(rest), v) != QEL_Kaava::Value)
        return false;
    const std::string& tail = s.texts[0];
    // A text cell ends at a NUL: such a text takes the whole assignment's way.
    if (!isQuoted(tail) || tail.find('\0') != std::string::npos)
        return false;
    if (!WithinBounds(s, false, name, characterCount(::QEL_Kaava::JoinedSize(current->size(), tail.size()), true)))
        return true;
    variables_.JoinText(row, tail);
    s.kaava.JoinText(name, tail);
    if (debugFlag == 1)
        Log("Parameter changed: " + name + " = " + variables_.ValueText(row));
    return true;
}

void Qeltulkki::Assign(RunState& s, const std::string& line)
{
    std::vector<std::string> parts;
    if (SplitTexts('=', line, 10, parts, false) != 2)
        return;
    if (JoinInPlace(s, parts[0], parts[1]))
        return;
    double v = 0.0;
    if (s.Eval(parts[1], v) != QEL_Kaava::Value)
        return;
    const std::string& name = parts[0];
    if (!IsVariableName(name)) {
        if (debugFlag == 1)
            Log("ERROR: not a variable name, assignment passed over = " + line);
        return;
    }
    const int row = variables_.Find(s.file, name);
    std::string text;
    if (row < 0) {
        const bool isText = isQuoted(s.texts[0]);
        text = isText ? s.texts[0] : QEL_Kaava::NumberText(v);
        if (!WithinBounds(s, true, name, characterCount(text)))
            return;
        variables_.Set(s.file, name, text, isText ? KindText : KindReal);
        s.kaava.AddVariable(name, text);
    } else {
        text = StoreByKind(s.file, row, name, v, s.texts[0], s);
    }
    if (debugFlag == 1)
        Log("Parameter changed: " + name + " = " + text);
}

void Qeltulkki::AssignQualified(RunState& s, const std::string& line)
{
    std::vector<std::string> parts, target;
    if (SplitTexts('=', line, 10, parts, false) != 2)
        return;
    if (SplitTexts('.', parts[0], 10, target, false) != 2)
        return;
    const int file = FindFile(s.file, target[0]);
    if (file < 0)
        return;
    double v = 0.0;
    if (s.Eval(parts[1], v) != QEL_Kaava::Value)
        return;
    const int row = variables_.Find(file, target[1]);
    if (row < 0)
        return;
    const std::string qualified = target[0] + "." + target[1];
    const std::string text = StoreByKind(file, row, qualified, v, s.texts[0], s);
    // A file that reaches itself under an alias reads the same variable by
    // its plain name too.
    if (file == s.file && !s.stopped)
        s.kaava.SetVariable(target[1], text);
    if (debugFlag == 1)
        Log("Parameter changed: " + qualified + " = " + text);
}

void Qeltulkki::ExecuteCall(RunState& s, const std::string& line, bool qualified)
{
    std::string name, arguments;
    if (Classifier::SplitCall(line, '(', ')', name, arguments) != 0) {
        if (debugFlag == 1)
            Log("ERROR: Unknown function = " + line);
        return;
    }
    int target = s.file;
    if (qualified) {
        std::vector<std::string> parts;
        if (SplitTexts('.', name, 10, parts, false) != 2)
            return;
        target = FindFile(s.file, parts[0]);
        if (target < 0)
            return;
        name = parts[1];
    }
    CalcCmdsCSV& targetFile = *slots_[static_cast<std::size_t>(target)];
    std::vector<std::string> args;
    if (!arguments.empty())
        SplitTexts(';', arguments, 10, args, false);
    const int count = static_cast<int>(args.size());
    auto evalInt = [&s](const std::string& text, int& value) {
        int kind = 0;
        value = s.kaava.EvaluateInt(text, &kind, &s.texts);
        return kind == QEL_Kaava::Value;
    };

    if (equalsIgnoreCase(name, "Execute") || equalsIgnoreCase(name, "Call")) {
        int group = 0;
        if (!evalInt(arguments, group) || targetFile.GetRowCount(group) < 1)
            return;
        if (debugFlag == 1)
            Log("Starting the group " + std::to_string(group) + " in file " + std::to_string(target));
        if (qualified)
            CopyVariablesTo(target, s.binding);
        s.calls.push_back({s.file, s.group, s.row});
        s.file = target;
        s.group = group;
        s.rowCount = targetFile.GetRowCount(group);
        s.row = 0;
        return;
    }

    if (equalsIgnoreCase(name, "GetGroupSize")) {
        int group = 0;
        if (count != 2 || !evalInt(args[1], group))
            return;
        const std::string text = std::to_string(targetFile.GetRowCount(group));
        const std::string& variable = args[0];
        if (!IsVariableName(variable))
            return;
        const int row = variables_.Find(s.file, variable);
        if (row < 0) {
            if (!WithinBounds(s, true, variable, characterCount(text)))
                return;
            variables_.Set(s.file, variable, text, KindInteger);
            s.kaava.AddVariable(variable, text);
        } else if (variables_.Kind(row) == KindReal || variables_.Kind(row) == KindInteger) {
            variables_.Set(s.file, variable, text, variables_.Kind(row));
            s.kaava.SetVariable(variable, text);
        } else {
            return;
        }
        if (debugFlag == 1)
            Log("Parameter changed: " + variable + " = " + text);
        return;
    }

    if (equalsIgnoreCase(name, "GetGroupValue")) {
        int group = 0, row = 0, column = 0;
        if (count < 3 || !evalInt(args[1], group) || !evalInt(args[2], row))
            return;
        if (count >= 4 && !evalInt(args[3], column))
            return;
        if (row < 1 || row > targetFile.GetRowCount(group))
            return;
        // The row's text by the rule every group file's text rows are
        // written with (CSVTiedosto::TextRow).
        std::string text(CSVTiedosto::RowText(targetFile.GetRow(group, row)));
        if (column > 0)
            text = GetLineField(';', text, column);
        const std::string& variable = args[0];
        if (!IsVariableName(variable))
            return;
        const int existing = variables_.Find(s.file, variable);
        int kind = isQuoted(text) ? KindText : KindReal;
        if (existing >= 0)
            kind = variables_.Kind(existing);
        // A text holds the field's text whole between quotes of its own,
        // which the document commands take off again.
        if (kind == KindText)
            text = "\"" + UnquoteField(text) + "\"";
        if (!WithinBounds(s, existing < 0, variable, characterCount(text)))
            return;
        variables_.Set(s.file, variable, text, kind);
        const std::string stored = variables_.ValueText(variables_.Find(s.file, variable));
        if (existing >= 0)
            s.kaava.SetVariable(variable, stored);
        else
            s.kaava.AddVariable(variable, stored);
        if (debugFlag == 1)
            Log("Parameter changed: " + variable + " = " + stored);
        return;
    }

    if (equalsIgnoreCase(name, "SetGroupValue")) {
        int group = 0, row = 0;
        if (count < 3 || !evalInt(args[1], group) || !evalInt(args[2], row))
            return;
        if (row < 1 || row > targetFile.GetRowCount(group))
            return;
        targetFile.SetRow(group, row, CSVTiedosto::TextRow(args[0]));
        if (debugFlag == 1)
            Log("Group " + std::to_string(group) + " row " + std::to_string(row) + " changed to " + args[0]);
        return;
    }

    if (qualified)
        return;

    const CommandFamily family = DocumentFamilyOf(name);
    const bool switchedOn = (family == CommandFamily::Rtf && s.switches.rtf > 0) ||
                            (family == CommandFamily::Draw && s.switches.draw > 0) ||
                            (family == CommandFamily::Pdf && s.switches.pdf > 0);
    if (switchedOn) {
        ExecuteDocumentCommand(s, family, line, name, arguments);
        return;
    }
    if (debugFlag == 1)
        Log("ERROR: Unknown function = " + line);
}

void Qeltulkki::ExecuteDocumentCommand(RunState& s, CommandFamily family, const std::string& line,
                                       const std::string& name, const std::string& arguments)
{
    const RecordResult r = RecordDocumentCommand(family, name, arguments, s.binding);
    const std::string word = familyWord(family);
    if (r.status == RecordStatus::TableFull) {
        StopRun(s, "The report script made more than " + std::to_string(MaxCommandsPerTable) + " " + word +
                       " commands" + Where(s) + ". The report was stopped.");
        return;
    }
    if (r.status == RecordStatus::NameRefused) {
        StopRun(s, "The report script names its document \"" + r.refusedName +
                       "\", which lies outside the report folder" + Where(s) + ". The report was stopped.");
        return;
    }
    if (debugFlag != 1)
        return;
    switch (r.status) {
    case RecordStatus::Recorded:
        if (r.failedArgument >= 0)
            Log("Note: argument " + std::to_string(r.failedArgument + 1) + " of " + word +
                " command did not evaluate, recorded without it = " + line);
        break;
    case RecordStatus::Emptied:
        break;
    case RecordStatus::UnknownCommand:
        Log("ERROR: Unknown function = " + line);
        break;
    case RecordStatus::WrongCount:
        // A PDF command with a count no form takes counts as unknown.
        if (family == CommandFamily::Pdf)
            Log("ERROR: Unknown function = " + line);
        Log("ERROR: " + word + " command not recorded, wrong argument count " + std::to_string(r.argumentCount) +
            " = " + line);
        break;
    case RecordStatus::ArgumentFailed:
        Log("ERROR: " + word + " command not recorded, argument " + std::to_string(r.failedArgument + 1) +
            " did not evaluate = " + line);
        break;
    case RecordStatus::ConditionFailed:
        Log("ERROR: " + word + " command not recorded, value out of range = " + line);
        break;
    case RecordStatus::OutOfRange:
        Log("ERROR: " + word + " command not recorded, argument " + std::to_string(r.failedArgument + 1) +
            " lies beyond any page = " + line);
        break;
    case RecordStatus::TableFull:
    case RecordStatus::NameRefused:
        break;
    }
}

} // namespace folivex
