// The sheet interpreter: runs small scripts kept as groups of a group file.
//
// A script is one group of the command file, one statement per row:
//   name = expression         assignment (stored as "%.12e"; an expression
//                             that fails changes nothing)
//   if(c) / else if(c) / else  one-line or braced blocks
//   while(c)                  repeats its block while c is exactly 1.0
//   return                    ends the group (and every running loop)
//   { }                       blocks
//   Execute(g) / Call(g)      runs command group g, then goes on here
//   GetGroupValue(v; g; r[; c]), SetGroupValue(x; g; r; decimals),
//   GetGroupSize(v; g) and their "DB" forms on the data file.
// Variables live in the interpreter's formula evaluator, which evaluates
// every expression. The keyword must touch its bracket ('if (' is no if),
// "else" stands alone on its line, a condition that fails to evaluate counts
// as true for "if" and as false for "else if" and "while", and a run ends
// after lineLimit cycles, so a script that loops or recurses stops.
// Skip and branch state are one per run: a called group starts in the
// caller's state, and an inner if that is not taken lets a following outer
// else run. A call must not be the single line of a brace-less loop body:
// the run then jumps to the while's line number inside the called group and
// the loop runs to the line limit. Such loops need braces.
//
// The log (group 101 of an in-memory group file) holds the trace of the
// last run with debug on; with debug off it grows by one line per run. It is
// restarted after tracelog::MaxLines lines.
#pragma once

#include "CSVTiedosto.h"
#include "Qelkaava.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Qeltulkki {
public:
    enum Statement {
        StNone = 0,
        StAssign = 1,
        StQualifiedAssign = 2,
        StCall = 11,
        StQualifiedCall = 12,
        StIf = 21,
        StElseIf = 22,
        StElse = 23,
        StOpen = 31,
        StClose = 32,
        StWhile = 41,
        StFor = 42,
        StReturn = 51
    };
    static constexpr int LogGroup = 101;
    static constexpr int DefaultLineLimit = 3000;

    // Loads the command file when a path is given.
    explicit Qeltulkki(const char* commandFilePath = nullptr);

    void ClearVariables() { evaluator_.ClearVariables(); }
    // Load the file (deciphered, comments stripped). 0, or -1 when the file
    // cannot be read (the old contents then stay).
    int LoadCommandFile(const std::string& path);
    int LoadDataFile(const std::string& path);
    // Declares the variables of the declaration rows of a command group; a
    // name that exists keeps its value.
    void DeclareVariables(int group);
    // Runs a command group; nothing for a group number of 0 or less.
    void RunGroup(int group);

    // 3 int, 2 double (also a line "name = value" without keyword), 1 string,
    // 0 not a declaration.
    static int ParseDeclaration(const std::string& line, std::string& name, std::string& valueText,
                                int& integer, double& real);
    // The statement kind of a line (enum Statement).
    static int ClassifyLine(const std::string& line);
    // Splits "name(arguments)" at the first opening and the LAST closing
    // character: 0 ok, -1 no opening character, -2 no closing one after it.
    static int SplitCall(const std::string& text, char open, char close, std::string& name,
                         std::string& arguments);

    // The names the owner sets in the evaluator before a run besides those
    // the declaration group declares. From then on the evaluator knows only
    // these and the declared names (QEL_Kaava::SetKnownNames), and a run
    // notes each statement that is damaged whatever the variables hold
    // (StatementProblem) as a bad row of the command file (DataReads.h).
    // Without them nothing is unknown.
    void SetProvidedNames(int declarationGroup, std::vector<std::string> names);
    int DeclarationGroup() const { return declarationGroup_; }
    // The declared and the provided names; empty without provided names.
    std::vector<std::string> KnownNames() const;
    // What is wrong with the statement whatever the variables hold, for an
    // evaluator that knows the script's names: a formula the evaluator
    // refuses (FormulaProblem: an unknown name, too many tokens), a value
    // stored under a name that is not known, a call of no statement of the
    // script, a statement of a kind the script does not run. "" when
    // nothing is; the sentence of a bad row.
    static std::string StatementProblem(QEL_Kaava& known, const std::string& line);

    CSVTiedosto& CommandFile() { return command_; }
    const CSVTiedosto& CommandFile() const { return command_; }
    CSVTiedosto& DataFile() { return data_; }
    const CSVTiedosto& DataFile() const { return data_; }
    // The log as a group file (group 101), and its lines.
    const CSVTiedosto& LogFile() const;
    const std::vector<std::string>& LogLines() const { return logLines_; }
    // Lines written to the log since the interpreter was made (a restart of
    // the log does not count them back).
    std::uint64_t LogLineCount() const { return logLineCount_; }
    // Writes a line to the log as a run does: a caller that stands in for a
    // run it knows the outcome of writes the line that run would write.
    void AppendLog(const std::string& line) { Log(line); }
    QEL_Kaava& Evaluator() { return evaluator_; }

    int debug = 0;
    int lineLimit = DefaultLineLimit;

private:
    // The parsed declarations of a group, for the command file revision.
    struct Declarations {
        std::uint64_t revision = 0;
        std::vector<std::string> names;
        std::vector<std::string> values;
    };
    std::unordered_map<int, Declarations> declarations_;
    const Declarations& DeclarationsOf(int group);

    int declarationGroup_ = 0;
    std::vector<std::string> provided_;
    bool providedSet_ = false;
    std::uint64_t knownRevision_ = 0;
    // The statement running now (group 0: none).
    int statementGroup_ = 0;
    int statementRow_ = 0;

    struct LoopRecord {
        int kind = 1;
        int file = 0;
        int line = 0;
        int braceDepth = 0;
    };
    struct CallRecord {
        int file = 0;
        int group = 0;
        int line = 0;
    };
    struct RunState {
        int file = 0;
        int group = 0;
        int line = 1;
        int rowCount = 0;
        bool skip = false;
        int skipDepth = 0;
        int skipStart = 0;
        bool branchTaken = true;
        int jump = 0;
        std::vector<LoopRecord> loops;
        std::vector<CallRecord> calls;
    };

    void Log(const std::string& line);
    // Notes the statement running now as a bad row of the command file.
    void NoteStatement(const std::string& problem) const;
    // Notes a value stored under a name the evaluator does not know.
    void NoteTarget(const std::string& name) const;
    void StartSkip(RunState& s);
    // Evaluates an expression: the result code, the value through value.
    int Eval(const std::string& expression, double& value);
    void Assign(const std::string& line);
    void ExecuteIf(RunState& s, const std::string& line);
    void ExecuteElseIf(RunState& s, const std::string& line);
    void ExecuteElse(RunState& s);
    void ExecuteWhile(RunState& s, const std::string& line);
    void ExecuteReturn(RunState& s);
    // false when the call is unknown (or does not split).
    bool ExecuteCall(RunState& s, const std::string& line);
    void GetValue(CSVTiedosto& file, const std::vector<std::string>& args, bool dataFile);
    void SetValue(CSVTiedosto& file, const std::vector<std::string>& args, bool dataFile);
    void GetSize(CSVTiedosto& file, const std::vector<std::string>& args, bool dataFile);

    CSVTiedosto command_;
    CSVTiedosto data_;
    // The log is kept as a line list and handed out as a group file on
    // request, so that a long trace costs no more than its lines.
    std::vector<std::string> logLines_;
    mutable CSVTiedosto log_;
    mutable bool logStale_ = true;
    std::uint64_t logLineCount_ = 0;
    QEL_Kaava evaluator_;
};
