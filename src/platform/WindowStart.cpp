#include "WindowStart.h"

#include "OwnedFiles.h"
#include "RunningExecutable.h"
#include "StopRequest.h"
#include "WindowDisplay.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace windowstart {

namespace {

using Clock = std::chrono::steady_clock;

// How often the watch looks at the program.
constexpr std::chrono::milliseconds Look{100};

// A program asked to end whose close is over takes its windows down for
// this long at most (over a slow display it may take many round trips).
constexpr std::chrono::milliseconds TakingDownTime{750};

// A message of the window library held back while it starts.
struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

// What the watch and the message handler know of the program. The texts
// are kept in plain arrays: the watch may end the program while static
// objects are being destroyed.
enum Mode : int { Unwatched, Starting, FirstShowing, Running };
std::atomic<int> mode{Unwatched};
std::atomic<bool> onX11{false};
std::atomic<unsigned> phase{0};  // changes at every change of mode: the watch starts its judgement anew
// The main thread waits in its event loop for the next event (a dialog
// that waits for its user, an idle window): it is not held up by anything.
std::atomic<bool> waitingForEvents{false};

struct Text {
    char bytes[2048];
    std::atomic<std::size_t> length{0};
    void Set(const std::string& text)
    {
        const std::size_t n = std::min(text.size(), sizeof bytes);
        length.store(0);
        std::memcpy(bytes, text.data(), n);
        length.store(n);
    }
};
Text failureText;      // the whole message of a start that failed
Text brokenText;       // the connection broke after the start
Text brokenSavedText;  // the same, where the program saves what its close saves
Text cutDisplayText;   // a request to end, and a close that waits on the X server, which stands
Text cutText;          // a request to end, and a close that stands (waiting on something else)
Text overdueText;      // a request to end, and a program that runs on without closing
Text crashText;        // the start crashed: the part before what the start was doing
Text crashEndText;     // and the part after the signal's name
Text platformText;     // the platform named does not load: the message, but the plug-ins the library has
Text platformEndText;  // and the part after them

// How far the start has come, for a crash meanwhile: before the window
// library starts (the display checked, the project read from the first
// moment), while it starts, until the first window shows (the window and
// the project set up, the first call answered or the terms of use asked),
// and over.
enum StartPhase : int { BeforeTheLibrary, LibraryStarting, SettingUp, StartOver };
std::atomic<int> startPhase{BeforeTheLibrary};

// Puts the text whole on the error output, as a thread that ends the
// program in the middle of anything may.
void WriteError(const Text& text)
{
    const std::size_t length = text.length.load();
    std::size_t at = 0;
    while (at < length) {
        const ssize_t n = ::write(STDERR_FILENO, text.bytes + at, length - at);
        if (n <= 0)
            break;
        at += static_cast<std::size_t>(n);
    }
}

void WriteError(const char* text)
{
    Text whole;
    const std::size_t n = std::min(std::strlen(text), sizeof whole.bytes);
    std::memcpy(whole.bytes, text, n);
    whole.length.store(n);
    WriteError(whole);
}

// The first end of the program, from whichever thread comes first; true
// for that one, which then ends it.
bool FirstToEnd()
{
    static std::atomic<bool> ending{false};
    return !ending.exchange(true);
}

// Ends the program from any thread: the first to come ends it, with what
// the process owns removed; another waits for that end.
[[noreturn]] void EndNow(const Text* message, int status)
{
    if (!FirstToEnd())
        for (;;)
            ::pause();
    if (message)
        WriteError(*message);
    ownedfiles::RemoveAll();
    ::_exit(status);
}

// The dispositions of the requests to end as the program had them before
// the window library started (one Guard at a time).
struct sigaction requestActions[std::size(stoprequest::EndSignals)];

// Reads the dispositions of the requests to end in place now into actions
// (one for each of stoprequest::EndSignals), or puts actions in place.
void ReadRequestActions(struct sigaction* actions)
{
    for (std::size_t i = 0; i < std::size(stoprequest::EndSignals); ++i)
        ::sigaction(stoprequest::EndSignals[i], nullptr, &actions[i]);
}
void PutRequestActions(const struct sigaction* actions)
{
    for (std::size_t i = 0; i < std::size(stoprequest::EndSignals); ++i)
        ::sigaction(stoprequest::EndSignals[i], &actions[i], nullptr);
}

// A request to end came during the start: the first to come ends the
// program as the program takes such a request (windowdisplay::EndAtRequest).
[[noreturn]] void EndAtRequestNow()
{
    if (!FirstToEnd())
        for (;;)
            ::pause();
    windowdisplay::EndAtRequest(requestActions);
}

void PassOn(const HeldMessage& message)
{
    const QMessageLogContext context(message.file.empty() ? nullptr : message.file.c_str(), message.line,
                                     message.function.empty() ? nullptr : message.function.c_str(),
                                     message.category.empty() ? nullptr : message.category.c_str());
    previousHandler(message.type, context, message.text);
}

// The start failed: the program says so and ends, without its ordinary
// end (the window library is in the middle of its start).
// The window library found no platform plugin of the name asked for
// (its word for it comes before its fatal message).
std::atomic<bool> platformNotFound{false};

// The plug-ins the window library has, from its fatal message ("Available
// platform plugins are: minimal, offscreen, xcb."); "" when it names none.
std::string AvailablePlatforms(const QString& fatal)
{
    const QLatin1String lead("Available platform plugins are: ");
    const qsizetype at = fatal.indexOf(lead);
    if (at < 0)
        return "";
    QString list = fatal.mid(at + lead.size()).trimmed();
    while (list.endsWith(QLatin1Char('.')))
        list.chop(1);
    return list.toStdString();
}

// The exit status of a window program whose window library did not load
// (a platform plugin, or a library it needs): the program could not start.
constexpr int NotStartedExitCode = 1;

// The window platform named does not exist (no plug-in of that name): the
// display is not what failed, and the library's own advice (to reinstall)
// misleads. The program says so and ends as one that could not start.
[[noreturn]] void PlatformMissing(const QString& fatal)
{
    const std::string available = AvailablePlatforms(fatal);
    Text whole;
    whole.Set(std::string(platformText.bytes, platformText.length.load()) +
              (available.empty() ? "" : " (it has: " + available + ")") +
              std::string(platformEndText.bytes, platformEndText.length.load()));
    EndNow(&whole, windowdisplay::StatusWithoutAWindow(NotStartedExitCode));
}

[[noreturn]] void Fail()
{
    if (!onX11.load()) {
        // Elsewhere the library's own messages tell the reason.
        std::lock_guard<std::mutex> lock(heldMutex);
        for (const HeldMessage& message : held)
            PassOn(message);
        held.clear();
    }
    EndNow(&failureText, windowdisplay::StatusWithoutAWindow(windowdisplay::NoDisplayExitCode));
}

// Where the window library cannot start the platform named, the start that
// is to go on unseen and what it says (Guard).
Restart* restartOnFailure = nullptr;
std::string restartWhy;

// The platform named could not start: the library's own reasons, then the
// program starts anew on offscreen.
[[noreturn]] void StartAnew()
{
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        for (const HeldMessage& message : held)
            PassOn(message);
        held.clear();
    }
    restartOnFailure->OnOffscreen(restartWhy, nullptr);
}

// What the message of a start that failed names (during the start only).
std::string problemProgram, problemDisplay, problemWithoutWindow;

// Where the window library looks for its X11 platform plugin, in its
// order: the folder named for platform plugins, each plug-in folder of
// QT_PLUGIN_PATH, the library's own plug-in folder, the program's folder.
std::vector<std::string> platformFolders;

// The X11 platform plugin's file, where it lies in one of the folders; ""
// when none holds it.
std::string XcbPluginFile()
{
    for (const std::string& folder : platformFolders) {
        const std::string file = folder + "/libqxcb.so";
        if (::access(file.c_str(), F_OK) == 0)
            return file;
    }
    return "";
}

// Why the window library's X11 platform plugin does not load, in the
// system's words (which library it needs did not load, and why); "" when
// it loads, and the start failed for another reason.
std::string XcbPluginProblem()
{
    const std::string file = XcbPluginFile();
    if (file.empty()) {
        std::string folders;
        for (const std::string& folder : platformFolders)
            folders += (folders.empty() ? "" : ", ") + folder;
        return "its X11 platform plugin (libqxcb.so) is not installed (looked for in " + folders + ")";
    }
    ::dlerror();
    if (void* plugin = ::dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
        ::dlclose(plugin);
        return "";
    }
    const char* why = ::dlerror();
    return "its X11 platform plugin \"" + file + "\" did not load (" + (why ? why : "no reason given") + ")";
}

// The start failed because the window library could not load what it needs
// for X11, while the X server answers: the program says what did not load
// and ends.
[[noreturn]] void LibraryFailed(const std::string& problem)
{
    failureText.Set(problemProgram + ": the window library could not start on the X server on DISPLAY=" +
                    problemDisplay + ", which answers: " + problem +
                    ". Install what the window library needs for X11 (the X11 platform plugin of Qt 6 with the "
                    "libraries it is built on), or run without a window. " +
                    problemWithoutWindow + "\n");
    EndNow(&failureText, windowdisplay::StatusWithoutAWindow(NotStartedExitCode));
}

// Whether a connection to the X server (a socket whose far end is an X
// display: a local socket of the X11 socket folder, or TCP to one of the
// ports from 6000) was closed or failed at its far end. Async-signal-safe.
bool DisplayConnectionBroken()
{
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_storage peer {};
        socklen_t size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
            continue;
        bool display = false;
        if (peer.ss_family == AF_UNIX) {
            const auto* local = reinterpret_cast<const sockaddr_un*>(&peer);
            const std::size_t length =
                size > offsetof(sockaddr_un, sun_path) ? size - offsetof(sockaddr_un, sun_path) : 0;
            static const char folder[] = "/.X11-unix/X";
            for (std::size_t i = 0; !display && i + sizeof folder - 1 <= length; ++i)
                display = std::memcmp(local->sun_path + i, folder, sizeof folder - 1) == 0;
        } else if (peer.ss_family == AF_INET || peer.ss_family == AF_INET6) {
            const unsigned port = ntohs(peer.ss_family == AF_INET
                                            ? reinterpret_cast<const sockaddr_in*>(&peer)->sin_port
                                            : reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
            display = port >= 6000 && port < 6100;
        }
        if (!display)
            continue;
        pollfd state{fd, static_cast<short>(POLLIN | POLLRDHUP), 0};
        if (::poll(&state, 1, 0) == 1 && (state.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0)
            return true;
    }
    return false;
}

// The start crashed: the program says so, with the signal and what the
// start was doing, and ends by that signal as the system ends a program
// that crashes (with a core file where the system makes one).
// Async-signal-safe.
[[noreturn]] void Crashed(int signal)
{
    if (FirstToEnd()) {
        const char* name = signal == SIGSEGV   ? "SIGSEGV, a segmentation fault"
                           : signal == SIGBUS  ? "SIGBUS, a bus error"
                           : signal == SIGFPE  ? "SIGFPE, an arithmetic fault"
                           : signal == SIGILL  ? "SIGILL, an illegal instruction"
                           : signal == SIGABRT ? "SIGABRT, an abort"
                                               : "a fault";
        const int phase = startPhase.load();
        WriteError(crashText);
        WriteError(phase == BeforeTheLibrary  ? "before its window library started ("
                   : phase == LibraryStarting ? "while its window library started ("
                                              : "before its window first showed (");
        WriteError(name);
        WriteError(crashEndText);
        ownedfiles::RemoveAll();
    }
    windowdisplay::EndBySignal(signal);
}

// The window library's word, just before it ends the program by exit(1),
// that its connection to the X server broke (closed by the server or
// between, or garbage read from it).
bool ConnectionBroke(QtMsgType type, const QString& text)
{
    return type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke"));
}

// What the program saves as its display goes (SaveAsTheDisplayGoes).
std::mutex saveMutex;
std::function<void()> saveAsTheDisplayGoes;

// After the start: the connection broke. The program cannot go on with its
// windows; it ends as the library would, but saying plainly why, and with
// what it owns removed. What its close saves needs no display: on the main
// thread (whose work stands between two steps when the library finds the
// connection broken) it is saved first, once.
[[noreturn]] void ConnectionLost()
{
    const int closed = windowdisplay::ClosedWith();
    if (closed >= 0)
        EndNow(nullptr, closed);
    static std::atomic<bool> saving{false};
    std::function<void()> save;
    if (::syscall(SYS_gettid) == ::getpid() && !saving.exchange(true)) {
        std::lock_guard<std::mutex> lock(saveMutex);
        save = saveAsTheDisplayGoes;
    }
    if (!save)
        EndNow(&brokenText, windowdisplay::NoDisplayExitCode);
    WriteError(brokenSavedText);
    save();
    std::fflush(nullptr);
    EndNow(nullptr, windowdisplay::NoDisplayExitCode);
}

// The X library's word that the connection broke (closed, or garbage read
// from it) while the window library opens its display, before the window
// library puts its own handler in place: the library would end the
// program by exit(1) after a message of its own.
int OnBrokenConnection(void*)
{
    if (mode.load() == Starting)
        Fail();
    ConnectionLost();
}

// A fault of the window library while it starts on a display (it reads a
// reply that never came from a connection that was closed under it, and
// takes the null for an answer): the start failed as for any other
// display it cannot use, and ends so, without a core file. Any other fault
// of the start, of whichever thread, is a crash; later on faults are left
// to their default end.
constexpr int Faults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction faultActions[std::size(Faults)];
// Who put the handler in place: the watch of the start (from the program's
// first step to its first window) or the guard of the window library's
// start alone (a program that watches no more of its start).
enum FaultsHeld : int { NotHeld, HeldByTheStart, HeldByTheGuard };
std::atomic<int> faultsHeld{NotHeld};

void OnFault(int signal)
{
    // A fault that follows a connection to the server closed under the
    // window library is the display's failure; any other is a crash.
    if (mode.load() == Starting && onX11.load() && DisplayConnectionBroken())
        Fail();
    if (startPhase.load() != StartOver)
        Crashed(signal);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void HandleFaults(bool starting)
{
    for (std::size_t i = 0; i < std::size(Faults); ++i) {
        if (starting) {
            struct sigaction action {};
            action.sa_handler = OnFault;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND | SA_NODEFER;
            ::sigaction(Faults[i], &action, &faultActions[i]);
        } else {
            ::sigaction(Faults[i], &faultActions[i], nullptr);
        }
    }
}

// The texts of a crash of the start; ofTheCall as for WatchTheStart.
void SetCrashTexts(const std::string& program, const std::string& ofTheCall = CallNotAnswered)
{
    crashText.Set(program + ": the program crashed during its start, ");
    crashEndText.Set("): this is a fault of the program, not of the display. It ends by that signal, with a core "
                     "file where the system is set up to keep one; " +
                     ofTheCall + ".\n");
}

// Puts OnBrokenConnection in place of the X library's default, which the
// window library then finds as it opens its display (it is the same
// library, loaded once).
void HandleBrokenConnections()
{
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    static void* library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return;
    if (const auto set = reinterpret_cast<SetHandler>(::dlsym(library, "XSetIOErrorHandler")))
        set(OnBrokenConnection);
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (mode.load() == Starting) {
        // Where the X11 platform plugin does not load, the display is not
        // what failed: the program says what did not load.
        if (type == QtFatalMsg && onX11.load())
            if (const std::string problem = XcbPluginProblem(); !problem.empty())
                LibraryFailed(problem);
        if (text.startsWith(QLatin1String("Could not find the Qt platform plugin")))
            platformNotFound.store(true);
        if (type == QtFatalMsg && !onX11.load() && platformNotFound.load() && platformText.length.load() > 0)
            PlatformMissing(text);
        // Elsewhere the platform's own word of what it lacks ("Could not
        // find DRM device!") is its reason, told with the others (not the
        // library's advice to reinstall, which misleads).
        if (type == QtFatalMsg && !onX11.load() && !text.contains(QLatin1String("Reinstalling"))) {
            std::lock_guard<std::mutex> lock(heldMutex);
            held.push_back({QtWarningMsg, "", 0, "", "", text});
        }
        if (type == QtFatalMsg && !onX11.load() && restartOnFailure)
            StartAnew();
        if (type == QtFatalMsg || ConnectionBroke(type, text))
            Fail();
        std::lock_guard<std::mutex> lock(heldMutex);
        held.push_back({type, context.file ? context.file : "", context.line,
                        context.function ? context.function : "", context.category ? context.category : "", text});
        return;
    }
    if (onX11.load() && ConnectionBroke(type, text))
        ConnectionLost();
    // The library's fatal message ends the program by abort.
    if (type == QtFatalMsg)
        ownedfiles::RemoveAll();
    previousHandler(type, context, text);
}

// The program as the watch sees it: the processor time its threads have
// spent but the watch's own, and whether its main thread is running (or
// waiting for the disk) at the moment. A program whose main thread waits
// for a thread of its own that works moves too.
struct Program {
    char statPath[64] = {};
    char syscallPath[64] = {};
    // The part of the xcb library that runs (its code), where it is loaded:
    // a main thread with a return into it near the top of its stack waits
    // in it, on the X server.
    std::uintptr_t xcbBegin = 0, xcbEnd = 0;

    // On the main thread.
    void Take()
    {
        const long tid = ::syscall(SYS_gettid);
        std::snprintf(statPath, sizeof statPath, "/proc/self/task/%ld/stat", tid);
        std::snprintf(syscallPath, sizeof syscallPath, "/proc/self/task/%ld/syscall", tid);
    }
    // Once the window library has loaded the xcb library (on the main thread).
    void FindXcb()
    {
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                auto* self = static_cast<Program*>(data);
                if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/libxcb.so"))
                    return 0;
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                    if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
                        self->xcbBegin = info->dlpi_addr + segment.p_vaddr;
                        self->xcbEnd = self->xcbBegin + segment.p_memsz;
                        return 1;
                    }
                }
                return 0;
            },
            this);
    }

    // On the watch's thread: the processor time of the other threads lies
    // between least and most (the watch's own time runs on while it asks).
    struct Time {
        long long least = 0;
        long long most = -1;
    };
    static Time Others()
    {
        timespec before {}, all {}, after {};
        if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before) != 0 ||
            ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &all) != 0 ||
            ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after) != 0)
            return {};
        const auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
        return {ns(all) - ns(after), ns(all) - ns(before)};
    }

    char MainState() const { return windowdisplay::ThreadState(statPath); }

    // Whether the main thread, standing, waits in the xcb library (for a
    // reply of the X server, or to write to it): its stack, read through
    // the system as another process would read it, holds a return into that
    // library within its top frames.
    bool WaitsOnTheDisplay() const
    {
        if (xcbBegin == 0)
            return false;
        const int fd = ::open(syscallPath, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        char text[256];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n <= 0)
            return false;
        text[n] = '\0';
        // "<call> <six arguments> <stack pointer> <program counter>", or
        // "-1 <stack pointer> <program counter>" (not in a system call), or
        // "running".
        std::uintptr_t fields[9] = {};
        int count = 0;
        for (char* at = text; count < 9 && *at;) {
            char* end = nullptr;
            fields[count] = static_cast<std::uintptr_t>(std::strtoull(at, &end, 0));
            if (end == at)
                return false;
            ++count;
            at = end;
            while (*at == ' ' || *at == '\n')
                ++at;
        }
        if (count < 3)
            return false;
        const std::uintptr_t stack = fields[count - 2], counter = fields[count - 1];
        const auto inXcb = [this](std::uintptr_t address) { return address >= xcbBegin && address < xcbEnd; };
        if (inXcb(counter))
            return true;
        std::uintptr_t words[256];
        iovec local{words, sizeof words};
        iovec remote{reinterpret_cast<void*>(stack), sizeof words};
        const ssize_t got = ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
        for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof words[0]); ++i)
            if (inXcb(words[i]))
                return true;
        return false;
    }
};
Program watched;

// Watches the program for the rest of the process. Every time it judges
// (how long a start stood, how long a close stood) is judged by the
// program's progress (windowdisplay::Standing), never by the clock alone.
void Watch()
{
    using windowdisplay::Standing;
    Program::Time last = Program::Others();
    unsigned lastPhase = phase.load();
    Standing standing;
    Clock::time_point closedAt = Clock::time_point::max(), requestAt = Clock::time_point::max();
    // The time after the request while the program runs on without reaching
    // its close, counted as standing is: a program starved of processor time
    // is not taken for one that does not close.
    Standing running;
    const auto answerTime = std::chrono::seconds(windowdisplay::AnswerSeconds);
    const auto stallTime = std::chrono::seconds(StallSeconds);
    const auto overdueTime = std::chrono::seconds(OverdueSeconds);
    for (;;) {
        std::this_thread::sleep_for(Look);
        const Clock::time_point now = Clock::now();
        // Nothing to judge: a program not watched, or one that runs with
        // its window up and is not to end.
        if (mode.load() == Unwatched ||
            (mode.load() == Running && windowdisplay::ClosedWith() < 0 && !windowdisplay::EndRequested())) {
            standing.Moved(now);
            running.Moved(now);
            continue;
        }
        const Program::Time time = Program::Others();
        const char state = watched.MainState();
        const bool moved = time.least > last.most || state == 'R' || state == 'D';
        last = time;
        if (moved || phase.load() != lastPhase)
            standing.Moved(now);
        else
            standing.Stood(now);
        lastPhase = phase.load();
        switch (mode.load()) {
        case Starting:
            // The start has written nothing: a request ends it at once.
            if (windowdisplay::EndRequested())
                EndAtRequestNow();
            if (onX11.load() && standing.For(answerTime))
                Fail();
            break;
        case FirstShowing:
        case Running: {
            const int closed = windowdisplay::ClosedWith();
            const bool requested = windowdisplay::EndRequested();
            if (closed >= 0 && closedAt == Clock::time_point::max())
                closedAt = now;
            if (requested && requestAt == Clock::time_point::max())
                requestAt = now;
            if (closed < 0 && !requested) {
                // Until the first window shows, a program held up by its
                // own connection ends as a start does; later on only a
                // program that is to end is judged (a display that stalls
                // for a while must not take the user's work).
                if (mode.load() == Running || waitingForEvents.load())
                    standing.Moved(now);
                else if (onX11.load() && standing.For(answerTime))
                    Fail();
                running.Moved(now);
                break;
            }
            // Asked to end, and the close is over: the windows are not
            // waited for long, however slow the display.
            if (closed >= 0 && requested && now - std::max(closedAt, requestAt) >= TakingDownTime)
                EndNow(nullptr, closed);
            // A program that runs on without reaching its close ends as
            // one that stands.
            if (requested && closed < 0) {
                running.Stood(now);
                if (running.For(overdueTime))
                    EndNow(&overdueText, CloseCutShortExitCode);
            }
            if (!standing.For(stallTime))
                break;
            if (closed >= 0)
                EndNow(nullptr, closed);
            EndNow(onX11.load() && watched.WaitsOnTheDisplay() ? &cutDisplayText : &cutText,
                   CloseCutShortExitCode);
        }
        default:
            standing.Moved(now);
            break;
        }
    }
}

// The watch starts once, from the main thread, and runs until the
// process ends; it takes no request to end (they come to the main thread)
// and no SIGPIPE.
void StartWatch()
{
    static std::once_flag once;
    std::call_once(once, [] {
        watched.Take();
        sigset_t mask = stoprequest::EndSignalSet();
        sigaddset(&mask, SIGPIPE);
        sigset_t before;
        ::pthread_sigmask(SIG_BLOCK, &mask, &before);
        try {
            std::thread(Watch).detach();
        } catch (const std::system_error&) {
            // No watch: the program runs as the window library lets it.
        }
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    });
}

void SetMode(Mode next)
{
    mode.store(next);
    phase.fetch_add(1);
}

std::string DisplayName()
{
    const char* display = std::getenv("DISPLAY");
    return display ? display : "";
}

// The folders in which the window library looks for its platform plugins.
std::vector<std::string> PlatformFolders()
{
    std::vector<std::string> folders;
    if (const char* named = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"); named && *named)
        folders.emplace_back(named);
    if (const char* paths = std::getenv("QT_PLUGIN_PATH"); paths && *paths) {
        const std::string list = paths;
        for (std::size_t at = 0; at <= list.size();) {
            const std::size_t end = std::min(list.find(':', at), list.size());
            if (end > at)
                folders.push_back(list.substr(at, end - at) + "/platforms");
            at = end + 1;
        }
    }
    folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
    if (const std::filesystem::path self = RunningExecutable(); !self.empty())
        folders.push_back((self.parent_path() / "platforms").string());
    return folders;
}

} // namespace

void WatchTheStart(const std::string& program, const std::string& ofTheCall)
{
    SetCrashTexts(program, ofTheCall);
    startPhase.store(BeforeTheLibrary);
    int none = NotHeld;
    if (faultsHeld.compare_exchange_strong(none, HeldByTheStart))
        HandleFaults(true);
}

Guard::Guard(int argc, char** argv, const std::string& program, const std::string& withoutWindow, Restart* restart)
{
    restartOnFailure = nullptr;
    onX11.store(windowdisplay::StartsOnX11(argc, argv));
    if (onX11.load()) {
        failureText.Set(windowdisplay::Message(program, windowdisplay::NoServerProblem(DisplayName()), withoutWindow));
        problemProgram = program;
        problemDisplay = DisplayName();
        problemWithoutWindow = withoutWindow;
        platformFolders = PlatformFolders();
    } else {
        const windowdisplay::WindowOptions options = windowdisplay::ReadWindowOptions(argc, argv);
        const std::string& platform = options.platform;
        failureText.Set(windowdisplay::Message(
            program,
            platform.empty() ? "the window library could not start on this desktop"
                             : "the window library could not start the window platform \"" + platform + "\"",
            withoutWindow));
        if (!platform.empty()) {
            platformText.Set(program + ": the window platform \"" + platform + "\" that " + options.platformNamedBy +
                             " names is not one the window library has");
            // The desktop's display is taken where no platform is named,
            // on the command line or in the environment.
            const std::string none = options.platformNamedBy == "QT_QPA_PLATFORM"
                                         ? "leave QT_QPA_PLATFORM unset"
                                         : "give no -platform and leave QT_QPA_PLATFORM unset";
            platformEndText.Set(", so the window cannot open. Name one it has, or " + none +
                                " to start on the desktop's display. " + withoutWindow + "\n");
        }
        // A platform of the machine's own devices that cannot start is no
        // display to be reached (as X11 or Wayland would be): a program
        // that goes on unseen starts anew on offscreen.
        const std::string first = platform.substr(0, platform.find_first_of(";:"));
        if (restart && !first.empty() && first != "xcb" && first.rfind("wayland", 0) != 0 &&
            windowdisplay::ShowingOf(platform) != windowdisplay::Showing::InMemory) {
            restartOnFailure = restart;
            restartWhy = "the window library could not start the window platform \"" + platform + "\" that " +
                         options.platformNamedBy + " names";
        }
    }
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        held.clear();
    }
    // The requests to end wait while the window library starts: a platform
    // plugin may put a handler of its own in place meanwhile (linuxfb,
    // eglfs, vkkhrdisplay), which would take one and tell the program
    // nothing. The watch sees one that waits and ends the program at once.
    ReadRequestActions(requestActions);
    requestsHeld_.emplace();
    SetMode(Starting);
    if (startPhase.load() != StartOver)
        startPhase.store(LibraryStarting);
    if (onX11.load()) {
        HandleBrokenConnections();
        // A program that watches no more of its start than this is told a
        // crash of the window library's start all the same.
        int none = NotHeld;
        if (faultsHeld.compare_exchange_strong(none, HeldByTheGuard)) {
            SetCrashTexts(program);
            HandleFaults(true);
        }
    }
    QtMessageHandler before = qInstallMessageHandler(OnMessage);
    if (before != OnMessage)
        previousHandler = before;
    StartWatch();
}

Guard::~Guard()
{
    Started();
}

void Guard::Started()
{
    if (started_)
        return;
    started_ = true;
    // A platform plugin's own handler of the requests to end gives way to
    // the program's, which then takes one that waited.
    PutRequestActions(requestActions);
    requestsHeld_.reset();
    SetMode(Unwatched);
    if (startPhase.load() != StartOver)
        startPhase.store(SettingUp);
    int guard = HeldByTheGuard;
    if (faultsHeld.compare_exchange_strong(guard, NotHeld))
        HandleFaults(false);
    std::vector<HeldMessage> messages;
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages)
        PassOn(message);
}

void WatchTheRun(const std::string& program)
{
    const std::string display = DisplayName();
    brokenText.Set(program + ": the connection to the X server on DISPLAY=" + display +
                   " broke, so the window cannot go on; the program ended without finishing its close (a call "
                   "not yet answered stays in its file).\n");
    brokenSavedText.Set(program + ": the connection to the X server on DISPLAY=" + display +
                        " broke, so the window cannot go on: the program ends, saving what its close saves (a call "
                        "not yet answered stays in its file).\n");
    const std::string cut =
        "so it ended without finishing its close: its instance file is removed, a call not yet answered stays in "
        "its file, and what the close had not saved by then (the project list of the run, a recovery copy of a "
        "changed model) is not saved.\n";
    const std::string stood =
        program + ": asked to end, the program made no progress in its close for " + std::to_string(StallSeconds) +
        " seconds ";
    // The X server is named only where the program waits on it.
    cutDisplayText.Set(stood + "(it waits on the X server on DISPLAY=" + display + ", which does not answer), " + cut);
    cutText.Set(stood + "(it waits on something that does not answer), " + cut);
    overdueText.Set(program + ": asked to end, the program had not reached its close " +
                    std::to_string(OverdueSeconds) + " seconds later (it kept working without coming to it), " + cut);
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { waitingForEvents.store(true); });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [] { waitingForEvents.store(false); });
    }
    if (onX11.load())
        watched.FindXcb();
    StartWatch();
    SetMode(onX11.load() ? FirstShowing : Running);
}

Platform PlatformTaken()
{
    Platform taken;
    taken.name = QGuiApplication::platformName().toStdString();
    taken.showing = windowdisplay::ShowingOf(taken.name);
    if (taken.showing == windowdisplay::Showing::OnAScreen && QGuiApplication::screens().isEmpty())
        taken.showing = windowdisplay::Showing::NoScreen;
    return taken;
}

Restart::Restart(int argc, char** argv, const std::string& program, bool note, std::function<void()> handOver)
    : program_(program), note_(note), handOver_(std::move(handOver))
{
    arguments_.emplace_back(argc > 0 && argv[0] ? argv[0] : program);
    const std::vector<std::string> line = windowdisplay::ReadWindowOptions(argc, argv).onOffscreen;
    arguments_.insert(arguments_.end(), line.begin(), line.end());
    ReadRequestActions(dispositions_);
}

void Restart::OnOffscreen(const std::string& why, const std::function<void()>& takeDown)
{
    // Whoever ends the program first ends it (the watch, at a request to
    // end).
    if (!FirstToEnd())
        for (;;)
            ::pause();
    const auto endIfRequested = [this] {
        if (windowdisplay::EndRequested()) {
            std::fflush(nullptr);
            windowdisplay::EndAtRequest(dispositions_);
        }
    };
    if (takeDown) {
        // The platform's take-down may put handlers of its own in place, or
        // the system's: a request to end that comes meanwhile waits for the
        // program's handlers to be back, which take it. The platforms taken
        // down here are those of the machine's own devices that showed no
        // window (no X or Wayland server): their take-down closes devices
        // and waits on no other process, so the hold is brief.
        const stoprequest::Held requestsHeld;
        takeDown();
        PutRequestActions(dispositions_);
    }
    endIfRequested();
    // Said while a request to end still ends the program: the error stream
    // may be a pipe that nobody reads.
    if (note_)
        std::fprintf(stderr, "%s: %s, so the program answers its calls on the offscreen platform instead.\n",
                     program_.c_str(), why.c_str());
    std::fflush(nullptr);
    sigset_t before;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &before);
    // A request to end that comes from here on waits for the next run's
    // first step, which takes it (with what is handed over); what is done
    // meanwhile (the hand-over, the exec) waits on nothing.
    const sigset_t requests = stoprequest::EndSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &requests, nullptr);
    endIfRequested();
    if (handOver_)
        handOver_();
    std::vector<char*> argv;
    for (std::string& argument : arguments_)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    // No next run takes a request to end: it ends this one again.
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    endIfRequested();
    std::fprintf(stderr, "%s: the program could not start anew on the offscreen platform: %s.\n", program_.c_str(),
                 std::strerror(errno));
    ownedfiles::RemoveAll();
    std::fflush(nullptr);
    ::_exit(windowdisplay::NoDisplayExitCode);
}

bool StartsAnewOnOffscreen(const Platform& taken)
{
    return taken.showing == windowdisplay::Showing::NoScreen || taken.showing == windowdisplay::Showing::NoWidgetWindow;
}

void SaveAsTheDisplayGoes(std::function<void()> save)
{
    std::lock_guard<std::mutex> lock(saveMutex);
    saveAsTheDisplayGoes = std::move(save);
}

void FirstWindowShown()
{
    if (mode.load() == FirstShowing)
        SetMode(Running);
    // The start is over: a fault from here on ends the program as the
    // system ends any.
    startPhase.store(StartOver);
    int start = HeldByTheStart;
    if (faultsHeld.compare_exchange_strong(start, NotHeld))
        HandleFaults(false);
}

} // namespace windowstart
