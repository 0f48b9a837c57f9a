// The platform layer: the few services of the desktop that the programs
// reach through small abstract classes, so that tests can script or record
// them and nothing ever blocks while automation runs.
//
// Each service has a toolkit implementation on Qt (QtPlatform.h) and a
// headless one for tests (Headless.h). The program's start-up installs the
// Qt set with Install(); until then Current() gives the headless set, whose
// dialogs answer with their defaults.
//
// This header includes no Qt header.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- dialogs

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

// Answers, numbered as the programs compare them.
constexpr int AnswerOk = 1;
constexpr int AnswerCancel = 2;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;

struct MessageRequest {
    std::string caption;
    std::string text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    int defaultAnswer = 0;  // one of the buttons' answers; 0 (or another): the first button
};

struct FileRequest {
    std::string caption;
    std::string folder;         // where the dialog opens
    std::string fileName;       // proposed name
    std::string filter;         // "Input files (*.s01 *.s04);;All files (*)"
    std::string defaultSuffix;  // added to a saved name without one ("s01")
    // An open dialog that also takes the name of a file still to be made:
    // the folder must exist, the file need not.
    bool newFileAllowed = false;
};

// Message boxes, questions and file choice.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows the message and returns the button's answer. In automation mode
    // nothing is shown: the text goes to onSuppressed and the default
    // answer comes back at once. Once the program is asked to end
    // (stoprequest) nothing is shown either, and the answer is that of the
    // box closed by its frame (ClosedAnswer); the file choices then choose
    // nothing.
    int Message(const MessageRequest& request);
    // An information box with OK.
    void Inform(const std::string& caption, const std::string& text, Icon icon = Icon::Information);
    // A Yes/No question; true for Yes. Automation mode answers defaultYes.
    bool Ask(const std::string& caption, const std::string& text, bool defaultYes = true);
    // A question whose answer may lose work: Yes, No or Cancel (AnswerYes,
    // AnswerNo, AnswerCancel). Closing the box by its frame or Escape is
    // Cancel, the way out that keeps everything. Automation mode answers
    // defaultAnswer.
    int AskOrCancel(const std::string& caption, const std::string& text, int defaultAnswer = AnswerCancel);

    // The chosen file's path in path; false when cancelled. Automation mode
    // chooses nothing.
    bool ChooseOpenFile(const FileRequest& request, std::string& path);
    bool ChooseSaveFile(const FileRequest& request, std::string& path);

    void SetAutomationMode(bool on) { automationMode_ = on; }
    bool AutomationMode() const { return automationMode_; }
    // True while a box or a file dialog is open, that is while a person is
    // being asked something.
    bool Showing() const { return showing_ > 0; }

    // The answer the request gets when nobody is asked.
    static int DefaultAnswer(const MessageRequest& request);
    // The answer of the box closed by its frame or Escape: OK for a box
    // with OK alone, No for Yes/No, else Cancel.
    static int ClosedAnswer(const MessageRequest& request);

    // Receives "caption: text" of every box that automation mode kept hidden.
    std::function<void(const std::string&)> onSuppressed;

protected:
    virtual int ShowMessage(const MessageRequest& request) = 0;
    virtual bool ShowOpenFile(const FileRequest& request, std::string& path) = 0;
    virtual bool ShowSaveFile(const FileRequest& request, std::string& path) = 0;

private:
    bool automationMode_ = false;
    int showing_ = 0;
};

// -------------------------------------------------------------- clipboard

// The registered clipboard format of automation calls and answers.
constexpr const char* ZentravixMimeType = "application/x-zentravix";

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The plain text on the clipboard ("" when none), UTF-8.
    virtual std::string Text() const = 0;
    // Replaces the whole content with the text.
    virtual bool SetText(const std::string& text) = 0;
    virtual bool HasData(const std::string& mimeType) const = 0;
    // The bytes held in that format ("" when none).
    virtual std::string Data(const std::string& mimeType) const = 0;
    // Adds the bytes in that format; the formats already there stay.
    virtual bool AddData(const std::string& mimeType, const std::string& bytes) = 0;
};

// The automation transport's clipboard: plain text, or the registered
// format. Data of the registered format is a text ended by a NUL; reading
// takes the bytes up to the first NUL or the end of the data.
std::string ReadAutomationText(const Clipboard& clipboard, bool plainText);
bool WriteAutomationText(Clipboard& clipboard, const std::string& text, bool plainText);
// The bytes of a text in the registered format: the text and its NUL.
inline std::string RegisteredFormatBytes(const std::string& text)
{
    return text + '\0';
}

// ------------------------------------------------------------------ timer

// A repeating timer. The tick never runs inside itself: a tick that comes
// while the previous one still runs (a box shown in the tick lets the event
// loop go on) is dropped.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void Start(int intervalMilliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
    virtual int Interval() const = 0;
    bool InTick() const { return inTick_; }

    std::function<void()> onTick;

protected:
    // Runs onTick unless a tick is already running.
    void Tick();

private:
    bool inTick_ = false;
};

// Stops a running timer for its lifetime (around modal work in a tick) and
// starts it again with the same interval afterwards.
class TimerPause {
public:
    explicit TimerPause(Timer& timer);
    ~TimerPause();
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    Timer& timer_;
    bool wasActive_;
    int interval_;
};

// --------------------------------------------------------------- launcher

// Opens documents and starts programs; the caller never waits for them.
class Launcher {
public:
    virtual ~Launcher() = default;

    // Opens a web address (http, https, mailto) or a local file or folder
    // with the desktop's default application. A file must exist, must not
    // be executable and must not be a ".desktop" entry: documents are
    // opened, never run. False when refused or failed.
    bool OpenDocument(const std::string& target);
    // OpenDocument, and when that fails a message through the current
    // dialogs that names the file and its folder (or the address), so that
    // a desktop without a file launcher never leaves a command doing
    // nothing visible. False when not opened.
    bool OpenDocumentOrTell(const std::string& target);
    // The text of that message; why, when given, is the reason the desktop
    // gave for not opening it.
    static std::string CannotOpenText(const std::string& target, const std::string& why = "");
    // Tells through the current dialogs that the target could not be
    // opened and why ("" for the desktop's launcher missing or failing).
    static void TellNotOpened(const std::string& target, const std::string& why = "");
    // What follows that message for the target, where the desktop's
    // launcher tells only as it ends that it opened nothing (the report is
    // then shown on its page): run once, after the message, which ends
    // with the note when one is given; null clears it.
    static void AfterNotOpened(const std::string& target, std::function<void()> then,
                               const std::string& note = "");
    // The reason for the exit status of the desktop's launcher, xdg-open.
    static std::string LauncherExitReason(int status);

    // Starts the program with the arguments as a list, never through a
    // shell, in the working folder (the current one when empty). A name with
    // a '/' is a path (relative to the working folder); a bare name is
    // looked for on PATH. A name ending ".exe" that is not found is tried
    // without it. False when no program is found or it does not start.
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder = "");

    // Starts the program as StartProgram does and gives an id by which
    // ProgramRunning tells whether it still runs (0 when that cannot be
    // told). False when no program is found or it does not start.
    bool StartWatchedProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingFolder, long long& id);
    // False once the program started with that id has ended; true while it
    // runs and for id 0.
    virtual bool ProgramRunning(long long id) const;

    // What a program told as it ended: its exit status (minus the number
    // of the signal that ended it) and what it wrote to its error output.
    using Ended = std::function<void(int status, const std::string& errors)>;
    // Starts the program as StartProgram does and calls ended, in the event
    // loop, once it has ended. A program still running as this one ends is
    // left to run. False when no program is found or it does not start
    // (ended is then never called).
    bool StartProgramTold(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder, Ended ended);

    // The executable file the name stands for, "" when none.
    static std::string ResolveProgram(const std::string& program, const std::string& workingFolder = "");
    // Why a document would be refused ("" when it may be opened).
    static std::string RefusalReason(const std::string& target);
    // True for http:, https: and mailto: addresses.
    static bool IsWebAddress(const std::string& target);

protected:
    // False when the target could not be handed to the desktop. A launcher
    // that learns only later that it was not opened tells so itself
    // (TellNotOpened), for the caller has gone on.
    virtual bool Open(const std::string& target, bool webAddress) = 0;
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) = 0;
    // Start telling its end; by default Start, and the end is never told.
    virtual bool StartTold(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder, Ended ended);
    // Start with an id for ProgramRunning; by default Start with id 0.
    virtual bool StartWatched(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, long long& id);
};

// Splits a parameter text from a data file into an argument list: blanks
// separate, double quotes group, a tripled quote is a literal quote.
std::vector<std::string> SplitArguments(const std::string& parameters);

// ------------------------------------------------------- the current set

struct Services {
    Dialogs* dialogs = nullptr;
    Clipboard* clipboard = nullptr;
    Launcher* launcher = nullptr;
    std::function<std::unique_ptr<Timer>()> makeTimer;
};

// The installed services; parts not installed are the headless ones.
// Install keeps pointers only: the objects must outlive their use.
const Services& Current();
void Install(const Services& services);

} // namespace platform
