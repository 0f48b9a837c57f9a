// Carries automation calls in and answers out: by numbered call and answer
// files in the program folder, or by the clipboard.
//
// File mode (fileCallNumber >= 1): the instance reads
// "fileautomation/call<k>.dat" (a worker N reads "fileautomation<N>/..."),
// deletes it and answers in "answer<k>.dat" of the same folder; the next poll
// looks for call k+1. The caller should write each call file whole (a
// temporary name, then a rename) and read the answer once it appears.
// Clipboard mode (fileCallNumber 0): the call is the clipboard's text and
// the answer is put back there, as plain text or in the registered format
// "Zentravix", as the plain-text setting says. The clipboard itself is
// reached through two callbacks that the program's start-up wires to the
// platform layer; without them clipboard reads find nothing and sends fail.
//
// Nothing here throws: failures are negative results with lastError set.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CSVTiedosto;

struct AutomationClipboard {
    // The clipboard's text in the plain-text format (true) or in the
    // registered format (false); "" when it holds none.
    std::function<std::string(bool plainText)> read;
    // Puts the text on the clipboard in that format; false on failure.
    std::function<bool(const std::string& text, bool plainText)> write;
};

class AutomationTransport {
public:
    explicit AutomationTransport(std::string programFolder = ".");

    // Setting P511 picks the clipboard format: missing, or 1 after truncation
    // toward minus infinity, is plain text; anything else the registered one.
    static bool PlainTextSetting(bool present, double value);

    // "fileautomation/call<number>.dat", or "fileautomation<worker>/..." for a
    // worker (worker >= 1); likewise answer files. Relative to the program
    // folder.
    static std::string CallFileName(int worker, int number);
    static std::string AnswerFileName(int worker, int number);

    AutomationTransport(const AutomationTransport&) = delete;
    AutomationTransport& operator=(const AutomationTransport&) = delete;
    ~AutomationTransport();

    // Empties the memo and reads the next call into it. File mode: when the
    // call file exists it is taken (an exclusive lock on the open file, so
    // that of two copies of the program on one folder only one runs it),
    // its lines are read (automation::SplitText) and fileCallNumber grows by
    // one; the file stays where it is, locked, until the call is done
    // (FinishCall, or its answer written), so that a call that a request to
    // end or a failure stops before it is answered is not lost, and another
    // copy can take it once this one has ended. A file whose bytes cannot
    // be a call's text (automation::CallTextProblem) is taken all the same,
    // with no lines and callTextProblem set, to be answered with what is
    // wrong; so is an entry under the call's name that is no regular file
    // (a folder, a pipe, a device, any symbolic link: links are not
    // followed) or cannot be opened, which is left in place once answered,
    // and a file larger than automation::MaxCallBytes, which is not read
    // (callNotRead set for these). Clipboard mode: the clipboard's text. Returns 1 when a call was
    // read, 0 when there was nothing (memo empty; the poll tries the same
    // number again; an empty call file, one still being written, or one
    // that another copy has taken (takenElsewhere) is left in place), -1
    // when reading an opened call file fails (it is left in place and the
    // number is kept).
    int ReadAutomationCall(std::vector<std::string>& memo);

    // The call read last is done: its file is removed (only that file,
    // not one written anew under its name since) and let go. Nothing when
    // none is held.
    void FinishCall();
    // Whether the file of the call read last is still held for removal.
    bool HoldsCall() const { return !heldCall_.empty(); }
    // The held call file's name relative to the program folder ("" when
    // none is held).
    std::string HeldCallName() const;
    // Lets the held call file go without removing it: it stays for the
    // caller to send again, or for another copy to take.
    void KeepCall();

    // Sends the memo. With statusFlag 0 in file mode it becomes
    // "answer<fileCallNumber - 1>.dat" (written whole through a temporary
    // file; the folder is created when missing), answerFilesWritten grows
    // and the call that it answers is done (FinishCall); when the answer
    // cannot be written the call file is kept for good, so that the call
    // can be sent again. Every answer of file mode goes to a file, however
    // many there are. statusFlag 1 (the started and closed status texts)
    // and clipboard mode put the memo's lines, each ended by "\n", on the
    // clipboard. Returns 0, or -1 when the file or the clipboard could not
    // be written.
    int SendAutomationAnswer(const std::vector<std::string>& memo, int statusFlag);
    // The same for the memo's text, its lines each ended by "\n"
    // (automation::JoinLines): an answer sent as it was built, without a
    // list of its lines.
    int SendAutomationAnswerText(const std::string& text, int statusFlag);

    std::string programFolder;
    int fileCallNumber = 0;      // 0: clipboard mode; else the next call file
    int workerNumber = 0;        // 0: main instance; 1..9: worker copy
    int answerFilesWritten = 1;  // counts answer files, from 1
    int workerCallNumber = 1;    // next call file written for the workers
    bool plainTextClipboard = true;
    AutomationClipboard clipboard;
    std::string lastError;
    // Set by a read that found the call file taken by another copy of the
    // program on the same folder (cleared by the next read).
    bool takenElsewhere = false;
    // Why the call file read last is not a call's text ("" when it is).
    std::string callTextProblem;
    // Set with callTextProblem when nothing of the call file was read: it is
    // no regular file, could not be opened, or is larger than any call
    // (automation::MaxCallBytes). Its answer is also told on standard error.
    bool callNotRead = false;

private:
    // The answer's text for a call file too large to be read, one that is
    // no regular file (by its mode) and one that could not be opened.
    static std::string TooLargeProblem(unsigned long long size);
    static std::string NotRegularProblem(unsigned mode);
    static std::string UnopenedCallProblem(const std::string& path, int error);
    // Takes the entry at path as a call that is not one (answered with the
    // problem, left in place): returns 1 as for a call read.
    int NotAFile(const std::string& path, const std::string& problem);
    bool heldRemovable_ = true;  // the held entry is a call file to remove once answered

    // The call file read last and not yet done, open and locked, with its
    // device and inode as read, so that a file written under the same name
    // later is never removed in its place.
    std::string heldCall_;
    int heldDescriptor_ = -1;
    unsigned long long heldDevice_ = 0;
    unsigned long long heldInode_ = 0;
    int lastTakenElsewhere_ = 0;
};

// Automation logs, kept by the caller only while logging is on in clipboard
// mode. The log is a group file whose group 1 collects the log lines.
namespace automationlog {

// Appends a line to group 1; a group that holds 20000 lines or more is first
// emptied and restarted with a line of 40 '-', "MAXIMUM LINES EXCEEDED,
// RESTARTED" and another line of 40 '-'.
void AddLine(CSVTiedosto& log, const std::string& line);

// The lowest n in 1..998 for which "<prefix><n>.txt" does not exist in the
// folder; 998 when all exist.
int FirstFreeNumber(const std::string& folder, const std::string& prefix);

// One log file: the name "<prefix><counter>.txt" goes into the log and the
// counter grows; the time text is appended to the memo and to the log; the
// memo is saved under that name in the folder. Returns 0 or -1.
int WriteLogFile(CSVTiedosto& log, int& counter, const std::string& prefix, const std::string& folder,
                 std::vector<std::string>& memo, const std::string& timeText);

// The same for a memo given as its text (lines each ended by "\n"): the
// file holds the text, then the time text as one more line.
int WriteLogText(CSVTiedosto& log, int& counter, const std::string& prefix, const std::string& folder,
                 const std::string& text, const std::string& timeText);

// The whole log saved as "CallsAndAnswers<n>.txt" (n from FirstFreeNumber),
// through the memo (emptied, then filled with the log's lines). Returns 0
// or -1.
int SaveCallsAndAnswers(const CSVTiedosto& log, const std::string& folder, std::vector<std::string>& memo);

// The current local time as "day.month.year hour:minute:second".
std::string TimeText();

} // namespace automationlog
