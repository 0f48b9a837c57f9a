// The first automation call of a start in file mode, as far as it needs no
// window: which jobs can run without one, the project's part of the first
// showing, and the hand-over of a first call from the program a user
// starts (veltrano, which links no window library and answers such a call
// itself) to the window program (veltrano-window) that it then becomes.
//
// Nothing here needs a window library.
#pragma once

#include "DataFolderCheck.h"
#include "ProjektiVektori.h"
#include "QELPUU_data.h"
#include "StartupCheckCache.h"

#include <memory>
#include <string>
#include <vector>

class AutomationJobs;
class AutomationRunner;
class MallinLuonti;
class AutomationTransport;

namespace firstcall {

// The project a start works on: read, with its project list, and its data
// folder checked.
struct StartingProject {
    std::unique_ptr<QELPUU_data> project;
    std::unique_ptr<LuodutProjektitVektori> createdProjects;
    std::vector<DataFolderProblem> problems;
    bool checked = false;  // the whole check ran (else the pass of an earlier start was taken)
};
// Reads it for the program at path and the data subfolder of that row; the
// check's pass is kept in the user's cache folder (UserVerdictStore), or in
// the store given. What writes of ended processes left is removed first
// (RemoveLeftoverTemporaries).
StartingProject ReadProject(const std::string& path, int dataFolderIndex);
StartingProject ReadProject(const std::string& path, int dataFolderIndex, const startupcheck::VerdictStore& store);

// Removes the temporary files that writes of processes that ended during
// them (killed) left (textfile::removeLeftoverTemporaries) in the program
// folder and in the folders directly in it that the program writes into:
// the data subfolders, the automation folders and the report generator's
// folder. Links to folders are not followed; other folders are not looked
// into.
void RemoveLeftoverTemporaries(const std::string& programFolder);

// Whether a job code of a first call works on the model alone: the design
// run of job 1 (in a window not shown, the calculation without the design
// page), the searches 2, 13 and 14, the calculation jobs 100-200, the
// section-table jobs 201-203, the queries 300-399, the answers 501-503 and
// the close jobs 998 and 999. Code 0 is a row the run ignores.
bool JobNeedsNoPage(int code);

// The same, for the program that answers before the window program starts:
// without 503, whose copy of the answer the window program would write again.
bool JobRunsBeforeTheWindow(int code);

// The setting of the project as the window reads it (truncated to a whole
// number); false when the project has no finite value.
bool SettingInt(const QELPUU_data& project, int number, int& value);
// The structure type a fresh start designs (StartStructureType: setting 551
// when it names a type, else the floor beam).
void ApplyStartStructureType(QELPUU_data& project);
// The project list of the data folder, when there is one. Returns "", or
// where the list is there but is not read (a named pipe, a folder, a link
// to a device, past the bound, not permitted, content that is no project
// list: LuodutProjektitVektori::LoadFromFile) the sentence that tells it:
// its name, why, and that the project list of this run is not saved in it
// (SaveProjectList never writes over such a list).
std::string LoadProjectList(const QELPUU_data& project, LuodutProjektitVektori& projects);
// P511: whether automation texts go to the clipboard as plain text (else
// in the registered format).
bool PlainTextClipboard(const QELPUU_data& project);
// P581: whether fire design is offered (off when missing).
bool FireDesignOffered(const QELPUU_data& project);
// Saves the project list of the data folder at the close, merged with what
// another running copy saved meanwhile; a worker copy (workerNumber above
// 0) never writes it. Returns "", or why the list was not saved (it is
// there but not read, in the words LoadProjectList tells it in, or it
// could not be written), which is also said on the error output unless it
// is the very text toldAtStart.
std::string SaveProjectList(const QELPUU_data& project, LuodutProjektitVektori& projects, int workerNumber,
                            const std::string& toldAtStart = "");
// The project's part of the first showing after the instance number: the
// start structure type, the project list, fire design switched off without
// P581, and the default model of the structure type. Returns what
// LoadProjectList returns.
std::string SetUpProject(QELPUU_data& project, LuodutProjektitVektori& projects, MallinLuonti& generator,
                         const ProjektiVektori* projectFile);

// The active project of the list, its file read into projectFile. Returns
// "" when it was read, when no project is active, or when nothing is at its
// name (the list keeps it: its folder may come back); where the file is
// there but is not read, the list and projectFile are left naming no
// project, and the sentence that tells it (the site and client then go
// into no project file).
std::string TakeActiveProject(LuodutProjektitVektori& projects, ProjektiVektori& projectFile);
// The files of the user's that a start reads and that are there but were
// not read, each as the sentence that tells it: the owner file and the
// alias list (QELPUU_data::StartFilesNotRead), the project list (as
// LoadProjectList told it) and the active project's file, which is taken
// here (TakeActiveProject). Both programs take them so at every start.
std::vector<std::string> FilesNotReadAtStart(const QELPUU_data& project, const std::string& projectListNotRead,
                                             LuodutProjektitVektori& projects, ProjektiVektori& projectFile);
// Says each sentence on the error output that is not in told, and notes it
// there: each once a run, also when the program a user starts told it and
// then handed a first call over to the window program (HandOverText passes
// told on, TakeHandedOver takes it).
void TellOnce(const std::vector<std::string>& sentences, std::vector<std::string>& told);

// The guard of the jobs that edit a data file in place (the section library
// of job 201, the alias list of job 213), the same in both programs: a file
// that lies in the installation (automationfiles::RefuseInstalledFile) is
// not written, and the job's error line ("<code><tab>=<message>", the file
// named relative to the program folder) goes into the call's error group.
void GuardDataFileEdits(AutomationJobs& jobs, QELPUU_data& project, const std::string& programFolder);

// The job numbering of the alias list's tables, the same in both programs:
// each job number of a call is renumbered by them (MapCommandNumber), and a
// call run while the list could not be read says so in its answer.
void RenumberAsTheAliasListSays(AutomationRunner& runner, const QELPUU_data& project,
                                const AutomationTransport& transport);

// The hand-over. The program a user starts passes a first call that it
// answered to the window program in an anonymous memory file whose
// descriptor survives the program's replacement; the environment names the
// descriptor and holds a random token. The memory file begins with a line
// that binds it to this very process (its id, start time and boot) and to
// the token, so that a memory file or variables met in the environment of
// any other start (a caller's, an inherited one) are never taken for a
// hand-over. A call not answered is not handed over: its file stays for
// the window program to read.
//
// PrepareHandOver makes the memory file before the call runs (-1 when it
// cannot be made: the call is then left to the window program). HandOver
// writes the call into it, seals it and names it in the environment; false
// (the descriptor closed, nothing set) when that fails.
//
// A first call answered here that closed the program has nothing left for
// the window program but the texts that the call put on the clipboard (the
// status lines "VELTRANO STARTED" and "VELTRANO CLOSED"). On X11 the
// program a user starts hands the last of them to the clipboard manager
// itself (ClipboardManager.h); on other platforms they need the window
// library: HandOverClosed passes them, in their order and with the
// clipboard format of the project, in a memory file of its own kind, and
// the window program puts them on the clipboard and ends at once
// (TakeClosedCall), without reading the project or building its window.
int PrepareHandOver();
bool HandOver(int fd, const std::vector<std::string>& call);
// The same for the call's text as automation::JoinLines joins its lines
// (made before the call runs, so that the lines themselves can go to it).
// told: the sentences said on the error output (TellOnce), which the
// window program then does not say again.
bool HandOverText(int fd, const std::string& callText, const std::vector<std::string>& told = {});
bool HandOverClosed(int fd, const std::vector<std::string>& clipboardTexts, bool plainText);
// Removes every hand-over variable from the environment (those of the
// first call and of the instance number): a start that is no hand-over
// passes none on.
void ClearHandOverVariables();
// What became of the first call of a start in file mode where the program
// ends without its window (it could not start it, or could not start the
// window program):
enum class CallOutcome {
    // None was answered: a call waiting in its file stays there for the
    // next start.
    NotAnswered,
    // The program a user starts answered it (its answer written where the
    // call asks for one, its call file removed) and the program was to stay
    // open after it.
    AnsweredToStay,
    // The same, and the call closed the program: the program's close is
    // over, nothing of the call is left undone but its texts for the
    // clipboard, and the program ends with exit status 0 (the status of its
    // close) whatever keeps them from the clipboard.
    AnsweredAndClosed,
};
// Says it, as the end of a sentence (no capital, no full stop): "an
// automation call waiting in its file is left there for the next start",
// "the automation call was answered and closed the program (...)".
std::string WhatBecameOfTheCall(CallOutcome outcome);
// How the design program runs without a window, and what became of the
// call: the withoutWindow of the window library's checks and messages
// (WindowDisplay.h, WindowStart.h).
std::string WithoutAWindow(CallOutcome outcome = CallOutcome::NotAnswered);
// In the window program: what the program a user starts handed over, found
// without taking it (the environment is left as it is): a call it
// answered, which closed the program or after which the program is to stay
// open; NotAnswered where nothing, or nothing this process made, is named.
CallOutcome HandedOverCall();

// In the window program: takes a handed-over call (true), removing every
// trace of the hand-over from the environment; false when there was none
// or it is not one (a descriptor that is no sealed memory file is not
// read; one whose first line does not name this process and the token of
// the environment is not taken). A request to end that comes while a call
// of millions of lines is split leaves the call empty (it was answered; the
// window program is to end).
// told, when given, takes the sentences the program that handed the call
// over said (HandOverText); only a call taken brings any.
bool TakeHandedOver(std::vector<std::string>& call, std::vector<std::string>* told = nullptr);
// The same for a call that closed the program: its clipboard texts and
// their format (true: plain text).
bool TakeClosedCall(std::vector<std::string>& clipboardTexts, bool& plainText);

} // namespace firstcall
