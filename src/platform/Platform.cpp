#include "Platform.h"

#include "Headless.h"
#include "StopRequest.h"
#include "textcase.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <sys/stat.h>

namespace platform {

namespace {

bool endsWithNoCase(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

using textcase::startsWithIgnoreCase;

bool isExecutableFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

std::string findProgram(const std::string& name, const std::string& workingFolder)
{
    if (name.empty())
        return "";
    if (name.find('/') != std::string::npos) {
        std::string path = name;
        if (name.front() != '/' && !workingFolder.empty())
            path = workingFolder + "/" + name;
        return isExecutableFile(path) ? path : "";
    }
    const char* pathVariable = std::getenv("PATH");
    std::string dirs = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (isExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return "";
}

} // namespace

// ---------------------------------------------------------------- dialogs

int Dialogs::DefaultAnswer(const MessageRequest& request)
{
    int d = request.defaultAnswer;
    switch (request.buttons) {
    case Buttons::Ok:
        return AnswerOk;
    case Buttons::OkCancel:
        return d == AnswerCancel ? AnswerCancel : AnswerOk;
    case Buttons::YesNo:
        return d == AnswerNo ? AnswerNo : AnswerYes;
    case Buttons::YesNoCancel:
        return d == AnswerNo || d == AnswerCancel ? d : AnswerYes;
    }
    return AnswerOk;
}

namespace {

// Counts an open box or dialog for Dialogs::Showing.
class ShowingNow {
public:
    explicit ShowingNow(int& depth) : depth_(depth) { ++depth_; }
    ~ShowingNow() { --depth_; }
    ShowingNow(const ShowingNow&) = delete;
    ShowingNow& operator=(const ShowingNow&) = delete;

private:
    int& depth_;
};

} // namespace

int Dialogs::ClosedAnswer(const MessageRequest& request)
{
    switch (request.buttons) {
    case Buttons::Ok: return AnswerOk;
    case Buttons::YesNo: return AnswerNo;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return AnswerCancel;
    }
    return AnswerCancel;
}

int Dialogs::Message(const MessageRequest& request)
{
    if (automationMode_) {
        if (onSuppressed)
            onSuppressed(request.caption + ": " + request.text);
        return DefaultAnswer(request);
    }
    // Once the program is asked to end nobody waits for a box: it is
    // answered as a box closed at that moment would be.
    if (stoprequest::Requested())
        return ClosedAnswer(request);
    ShowingNow showing(showing_);
    return ShowMessage(request);
}

void Dialogs::Inform(const std::string& caption, const std::string& text, Icon icon)
{
    Message({caption, text, icon, Buttons::Ok, AnswerOk});
}

bool Dialogs::Ask(const std::string& caption, const std::string& text, bool defaultYes)
{
    return Message({caption, text, Icon::Question, Buttons::YesNo, defaultYes ? AnswerYes : AnswerNo}) == AnswerYes;
}

int Dialogs::AskOrCancel(const std::string& caption, const std::string& text, int defaultAnswer)
{
    return Message({caption, text, Icon::Question, Buttons::YesNoCancel, defaultAnswer});
}

bool Dialogs::ChooseOpenFile(const FileRequest& request, std::string& path)
{
    if (automationMode_) {
        if (onSuppressed)
            onSuppressed(request.caption + ": no file chosen in automation");
        return false;
    }
    if (stoprequest::Requested())
        return false;
    ShowingNow showing(showing_);
    return ShowOpenFile(request, path);
}

bool Dialogs::ChooseSaveFile(const FileRequest& request, std::string& path)
{
    if (automationMode_) {
        if (onSuppressed)
            onSuppressed(request.caption + ": no file chosen in automation");
        return false;
    }
    if (stoprequest::Requested())
        return false;
    ShowingNow showing(showing_);
    return ShowSaveFile(request, path);
}

// -------------------------------------------------------------- clipboard

std::string ReadAutomationText(const Clipboard& clipboard, bool plainText)
{
    if (plainText)
        return clipboard.Text();
    if (!clipboard.HasData(ZentravixMimeType))
        return "";
    std::string data = clipboard.Data(ZentravixMimeType);
    std::size_t end = data.find('\0');
    return end == std::string::npos ? data : data.substr(0, end);
}

bool WriteAutomationText(Clipboard& clipboard, const std::string& text, bool plainText)
{
    if (plainText)
        return clipboard.SetText(text);
    return clipboard.AddData(ZentravixMimeType, RegisteredFormatBytes(text));
}

// ------------------------------------------------------------------ timer

void Timer::Tick()
{
    if (inTick_ || !onTick)
        return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(inTick_);
    onTick();
}

TimerPause::TimerPause(Timer& timer) : timer_(timer), wasActive_(timer.Active()), interval_(timer.Interval())
{
    if (wasActive_)
        timer_.Stop();
}

TimerPause::~TimerPause()
{
    if (wasActive_)
        timer_.Start(interval_);
}

// --------------------------------------------------------------- launcher

bool Launcher::IsWebAddress(const std::string& target)
{
    return startsWithIgnoreCase(target, "http://") || startsWithIgnoreCase(target, "https://") ||
           startsWithIgnoreCase(target, "mailto:");
}

std::string Launcher::RefusalReason(const std::string& target)
{
    if (target.empty())
        return "no document named";
    if (IsWebAddress(target))
        return "";
    std::string path = target;
    if (startsWithIgnoreCase(path, "file://"))
        path = path.substr(7);
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return "the document does not exist";
    if (S_ISDIR(st.st_mode))
        return "";
    if (!S_ISREG(st.st_mode))
        return "not a document";
    if ((st.st_mode & 0111) != 0)
        return "an executable file is not opened as a document";
    if (endsWithNoCase(path, ".desktop"))
        return "a desktop entry is not opened as a document";
    return "";
}

bool Launcher::OpenDocument(const std::string& target)
{
    if (!RefusalReason(target).empty())
        return false;
    bool web = IsWebAddress(target);
    std::string local = !web && startsWithIgnoreCase(target, "file://") ? target.substr(7) : target;
    return Open(local, web);
}

bool Launcher::OpenDocumentOrTell(const std::string& target)
{
    if (OpenDocument(target))
        return true;
    TellNotOpened(target);
    return false;
}

namespace {

// What follows the message that a target was not opened: a note the
// message ends with, and what runs after it.
struct FollowUp {
    std::function<void()> then;
    std::string note;
};

std::map<std::string, FollowUp>& FollowUps()
{
    static std::map<std::string, FollowUp> followUps;
    return followUps;
}

} // namespace

void Launcher::AfterNotOpened(const std::string& target, std::function<void()> then, const std::string& note)
{
    if (then)
        FollowUps()[target] = FollowUp{std::move(then), note};
    else
        FollowUps().erase(target);
}

void Launcher::TellNotOpened(const std::string& target, const std::string& why)
{
    const auto found = FollowUps().find(target);
    FollowUp followUp;
    if (found != FollowUps().end()) {
        followUp = std::move(found->second);
        FollowUps().erase(found);
    }
    if (Dialogs* dialogs = Current().dialogs) {
        std::string text = CannotOpenText(target, why);
        if (!followUp.note.empty())
            text += "\n\n" + followUp.note;
        dialogs->Inform("Cannot open", text, Icon::Warning);
    }
    if (followUp.then)
        followUp.then();
}

std::string Launcher::LauncherExitReason(int status)
{
    // The exit statuses xdg-open documents.
    const std::string tail = " (the desktop's launcher, xdg-open, ended with exit status " + std::to_string(status) + ")";
    switch (status) {
    case 2:
        return "the desktop did not find it" + tail;
    case 3:
        return "no program on this computer is set up to open it" + tail;
    case 4:
        return "the program set up to open it failed" + tail;
    default:
        return "the desktop's launcher, xdg-open, failed with exit status " + std::to_string(status);
    }
}

std::string Launcher::CannotOpenText(const std::string& target, const std::string& why)
{
    if (IsWebAddress(target))
        return "The address " + target + " could not be opened: " +
               (why.empty() ? "no web browser is set up on this computer (the desktop's launcher, xdg-open, is "
                              "missing or failed)"
                            : why) +
               ".\n\nOpen the address in a web browser yourself.";
    std::string path = startsWithIgnoreCase(target, "file://") ? target.substr(7) : target;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string reason = RefusalReason(target);
    std::string text = "The file \"" + name + "\" could not be opened: ";
    if (!reason.empty())
        text += reason + ".";
    else if (!why.empty())
        text += why + ".";
    else
        text += "no program on this computer is set up to open it (the desktop's launcher, xdg-open, is missing "
                "or failed).";
    text += "\n\nThe file is in the folder:\n" + folder;
    if (reason.empty())
        text += "\n\nOpen it from there with a program of your choice.";
    return text;
}

std::string Launcher::ResolveProgram(const std::string& program, const std::string& workingFolder)
{
    std::string found = findProgram(program, workingFolder);
    if (found.empty() && endsWithNoCase(program, ".exe"))
        found = findProgram(program.substr(0, program.size() - 4), workingFolder);
    return found;
}

bool Launcher::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& workingFolder)
{
    std::string resolved = ResolveProgram(program, workingFolder);
    if (resolved.empty())
        return false;
    return Start(resolved, arguments, workingFolder);
}

bool Launcher::StartWatchedProgram(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& workingFolder, long long& id)
{
    id = 0;
    std::string resolved = ResolveProgram(program, workingFolder);
    if (resolved.empty())
        return false;
    return StartWatched(resolved, arguments, workingFolder, id);
}

bool Launcher::StartProgramTold(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& workingFolder, Ended ended)
{
    std::string resolved = ResolveProgram(program, workingFolder);
    if (resolved.empty())
        return false;
    return StartTold(resolved, arguments, workingFolder, std::move(ended));
}

bool Launcher::StartTold(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder, Ended)
{
    return Start(program, arguments, workingFolder);
}

bool Launcher::ProgramRunning(long long) const
{
    return true;
}

bool Launcher::StartWatched(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& workingFolder, long long& id)
{
    id = 0;
    return Start(program, arguments, workingFolder);
}

std::vector<std::string> SplitArguments(const std::string& parameters)
{
    std::vector<std::string> out;
    const QStringList parts = QProcess::splitCommand(QString::fromUtf8(parameters));
    for (const QString& part : parts)
        out.push_back(part.toUtf8().toStdString());
    return out;
}

// ------------------------------------------------------- the current set

namespace {

Services& installed()
{
    static Services services;
    return services;
}

ScriptedDialogs& headlessDialogs()
{
    static ScriptedDialogs dialogs;
    return dialogs;
}

MemoryClipboard& headlessClipboard()
{
    static MemoryClipboard clipboard;
    return clipboard;
}

RecordingLauncher& headlessLauncher()
{
    static RecordingLauncher launcher;
    return launcher;
}

} // namespace

const Services& Current()
{
    Services& s = installed();
    if (!s.dialogs)
        s.dialogs = &headlessDialogs();
    if (!s.clipboard)
        s.clipboard = &headlessClipboard();
    if (!s.launcher)
        s.launcher = &headlessLauncher();
    if (!s.makeTimer)
        s.makeTimer = [] { return std::unique_ptr<Timer>(new ManualTimer); };
    return s;
}

void Install(const Services& services)
{
    installed() = services;
}

} // namespace platform
