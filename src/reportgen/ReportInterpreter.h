// The report generator's script interpreter: its set of command files, the
// table of their variables, the three document command tables and the
// debug log, and the run of a command group.
//
// The main command file sits in slot 0 under the alias "MAIN"; the files it
// includes, and the files they include, are loaded level by level into the
// following slots. Each file is loaded once: a file named again by an
// include row (twice in one group, by two files, or through an include
// cycle back to a file of its own chain) is not loaded a second time. The
// repeated row is kept as a link instead, so that the including file still
// reaches the file under its own alias, for calls and for qualified
// variable names ("alias.name").
#pragma once

#include "CSVTiedosto.h"
#include "Commandfiles.h"
#include "DocumentCommands.h"
#include "DocumentTables.h"
#include "ReportEvaluator.h"
#include "ReportVariables.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace textfile {
struct ReadFailure;
}

namespace folivex {

// An include row that named a file already loaded.
struct IncludeLink {
    int parentIndex;    // slot of the including file
    std::string alias;  // the alias that file gives it
    int fileIndex;      // slot of the file included
};

// What became of a document command.
enum class RecordStatus {
    Recorded,         // a row was added
    Emptied,          // a remove command emptied its table
    UnknownCommand,   // no command of that name in the family
    WrongCount,       // a known name, but no form takes that many arguments
    ArgumentFailed,   // an argument did not evaluate; nothing recorded
    ConditionFailed,  // a size or colour out of bounds; nothing recorded
    OutOfRange,       // a coordinate beyond any page; nothing recorded
    TableFull,        // the table holds MaxCommandsPerTable rows already
    NameRefused,      // a document name that climbs out of its folder
};

// The recording switches a run receives: rich text, drawing and PDF, each
// 0 off, 1 record, 2 empty the table at the start of the run and record.
// The last two entries are carried but not read.
struct RecordingSwitches {
    int rtf = 0;
    int draw = 0;
    int pdf = 0;
    int unused1 = 0;
    int unused2 = 0;
};

struct RecordResult {
    RecordStatus status = RecordStatus::UnknownCommand;
    const DocumentCommand* command = nullptr;  // the form taken, when found
    int failedArgument = -1;                   // 0-based, for ArgumentFailed
    int argumentCount = 0;
    std::string refusedName;                   // for NameRefused
};

class Qeltulkki {
public:
    static constexpr int SlotGrowth = 10;
    static constexpr int DefaultStepLimit = 9999;
    // Bounds that keep a runaway or hostile script within time and memory.
    // A run that would pass one of the last four, or its step limit, stops
    // with runError set, naming the bound and the line the run was at; a
    // step limit above the ceiling is lowered to it.
    static constexpr int MaxStepLimit = 10000000;
    static constexpr int MaxCommandsPerTable = 200000;
    static constexpr std::size_t MaxTextLength = 1000000;  // characters of a text, its quotes not counted
    static constexpr int MaxVariables = 100000;
    // Coordinates and sizes of drawing and PDF commands: no page comes near
    // this in any unit the scripts use.
    static constexpr double MaxCoordinate = 1.0e5;
    static constexpr const char* MainAlias = "MAIN";

    // Path kinds of ResolvePath.
    enum PathKind { PathProgram = 1, PathMain = 2, PathPreviewer = 3 };

    explicit Qeltulkki(const std::string& programPath);
    ~Qeltulkki();
    Qeltulkki(const Qeltulkki&) = delete;
    Qeltulkki& operator=(const Qeltulkki&) = delete;

    // Loads the main command file into slot 0 and every file it includes,
    // directly or not, breadth first; reads the debug flag and the step
    // limit of the main file and fills the variable table. Include rows
    // whose file does not exist are skipped. Returns 0; a main file that
    // cannot be read leaves slot 0 empty. A file that cannot be read (the
    // main file, or an include that is there: too large, a folder, a named
    // pipe, a link to a device, not permitted) is told in loadError.
    int LoadMain(const std::string& path);
    // Why the last LoadMain left a file it was to read empty (the first
    // such file, its name and the reason, in words for the user); "" when
    // every file was read.
    std::string loadError;
    // How the generator tells a file of its report that is there and was
    // not read (its script, an include, a picture, a rich-text file): "The
    // <kind> "<path>" was not read: <why> No report was made."
    static std::string NotReadText(const std::string& path, const std::string& kind,
                                   const textfile::ReadFailure& failure);

    // Loads a command file into a slot (the slot array grows by 10 slots
    // until the index fits) and sets its file and parent index. 0, or -1
    // for a negative index.
    int SetFile(int index, int parentIndex, const std::string& path, const std::string& alias);

    // Refills the variable table from the declaration groups of all loaded
    // files, in slot order; a name declared twice in one file keeps the
    // later value and kind.
    void LoadVariables();

    // Empties the evaluator's variables and, for a file index of 0 or more,
    // offers it every variable that file sees, in table order: its own under
    // their plain names, and those of the files it includes directly as
    // "alias.name". Values as MuuttujaVektori::Format writes them with
    // precision -9 (texts as they are, integers "%d", reals "%.9e").
    void CopyVariablesTo(int fileIndex, EvaluatorVariables& evaluator) const;

    // The file that the given file includes under the alias (compared
    // exactly), or -1.
    int FindFile(int parentIndex, const std::string& alias) const;

    // Puts a file name below a folder: the program's folder (kind 1), the
    // main command file's folder (kind 2) or the "previewer" folder beside
    // the program (kind 3). Mode 1 replaces the name only when that file
    // exists, mode 0 always. An absolute name is not put below a folder. A
    // name of 3 characters or fewer, or a base path without a folder, stays
    // as it is. A file found only with other letter case replaces the name
    // with its real spelling. Returns 1 when the resulting file exists.
    int ResolvePath(std::string& name, int pathKind, int mode) const;

    // Evaluates the arguments of a document command of the family and
    // records it in its table. The argument text is split at ';' (at most
    // 10 arguments; separators inside quotes or brackets do not split); an
    // empty text is no argument. Arguments are evaluated from left to right
    // until one fails; a real that is not finite fails. Drawing and PDF
    // commands are recorded only when every argument evaluates and their
    // condition holds; rich-text commands are recorded in any case, with
    // "?" and 0 for what did not evaluate. A PDF file name followed by a
    // path kind of 1 to 3 is put in that folder (ResolvePath, mode 0). A
    // relative file name with a ".." part is refused; so is a real beyond
    // MaxCoordinate in a drawing or PDF command, and any command once its
    // table is full.
    RecordResult RecordDocumentCommand(CommandFamily family, const std::string& name,
                                       const std::string& argumentText, ArgumentEvaluator& evaluator);

    // Empties the three command tables.
    void ClearCommands();

    // Runs a command group of the main command file (nothing for a group
    // below 1) with a fresh evaluator filled from the variable table. A run
    // never stops on a script error: what cannot be split or evaluated is
    // passed over; only its step limit and the bounds above stop it
    // (runError). Its effects outlive it: the variable table, rows changed
    // in memory, the command tables and the debug log. Without switches
    // nothing is recorded. See ReportRun.cpp for the statement rules.
    void RunGroup(int group, const RecordingSwitches* switches = nullptr);

    // The debug log: group LogGroup of an in-memory group file, one row per
    // line. With the debug flag on, a run empties it and logs its start,
    // every executed line, variable changes, calls and returns, unknown
    // functions, document commands that were not recorded and why, and its
    // end. A run stopped by the step limit or another bound logs so also
    // with the flag off.
    // It is restarted after tracelog::MaxLines lines.
    const CSVTiedosto& DebugLog() const;
    // Why the last run was stopped before its end by its step limit or one
    // of the bounds above, in words for the user, with the line it was at;
    // "" when it was not.
    std::string runError;
    // The rows of the log group, in order.
    const std::vector<std::string>& DebugLogLines() const { return logLines_; }
    static constexpr int LogGroup = 101;

    int SlotCount() const { return static_cast<int>(slots_.size()); }
    int LoadedCount() const { return loadedCount_; }
    // The slot, or null for an index outside the slot array.
    CalcCmdsCSV* File(int index);
    const CalcCmdsCSV* File(int index) const;
    MuuttujaVektori& Variables() { return variables_; }
    const MuuttujaVektori& Variables() const { return variables_; }
    // Include rows that named a file already loaded, in loading order.
    const std::vector<IncludeLink>& IncludeLinks() const { return links_; }

    RtfCmdsVektori rtfCommands{100, 100};
    DrawCmdsVektori drawCommands{100, 100};
    PdfCmdsVektori pdfCommands{100, 100};

    int debugFlag = 1;
    int stepLimit = 3000;
    std::string mainPath = "?";
    std::string programPath;
    std::string previewerFolder = "previewer";

private:
    struct RunState;
    void LoadIncludes();
    // Notes in loadError, unless a file was told before, that the file at
    // path was not read and why.
    void TellNotRead(const std::string& path, const textfile::ReadFailure& failure);
    // An include row's file name that names no file to read: where
    // something lies at it (in the main command file's folder, else as
    // written) that is not read, that is told; nothing at the name is
    // passed over.
    void TellUnreadInclude(const std::string& name);
    void Log(const std::string& line);
    void Assign(RunState& s, const std::string& line);
    void AssignQualified(RunState& s, const std::string& line);
    // The file name of a slot, for messages.
    std::string FileNameOf(int file) const;
    // " at line R of group G in FILE" for the row the run executed last;
    // "" before the first.
    std::string Where(const RunState& s) const;
    // Stops the run: sets runError and logs it (also with the debug flag off).
    void StopRun(RunState& s, const std::string& reason);
    // False, and the run stopped, when a new variable or a text of this
    // many characters (those of a text between its quotes) would pass the
    // bounds.
    bool WithinBounds(RunState& s, bool newVariable, const std::string& name, std::size_t characters);
    // "name = name + ..." on a text variable, joined where the text stands;
    // false when the assignment is not of that form (nothing done).
    bool JoinInPlace(RunState& s, const std::string& name, const std::string& formula);
    // A name a variable can have: not empty, no blank or control character.
    static bool IsVariableName(const std::string& name);
    // Gives an existing variable of the file a new value by its kind.
    std::string StoreByKind(int file, int row, const std::string& evaluatorName, double value,
                            const std::string& firstText, RunState& s);
    void ExecuteCall(RunState& s, const std::string& line, bool qualified);
    void ExecuteDocumentCommand(RunState& s, CommandFamily family, const std::string& line,
                                const std::string& name, const std::string& arguments);

    // The log's rows; the group file view is made when asked for.
    std::vector<std::string> logLines_;
    mutable CSVTiedosto logFile_;

    std::vector<std::unique_ptr<CalcCmdsCSV>> slots_;
    std::vector<std::string> identities_;  // per loaded slot
    std::vector<IncludeLink> links_;
    int loadedCount_ = 0;
    MuuttujaVektori variables_;
};

} // namespace folivex
