#include "WindowStart.h"

#include "OwnedFiles.h"
#include "WindowDisplay.h"

#include <QAbstractEventDispatcher>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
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
Text failureText;  // the whole message of a start that failed
Text brokenText;   // the connection broke after the start
Text cutText;      // a request to end, and a close that stands
Text overdueText;  // a request to end, and a program that runs on without closing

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

// Ends the program from any thread: the first to come ends it, with what
// the process owns removed; another waits for that end.
[[noreturn]] void EndNow(const Text* message, int status)
{
    static std::atomic<bool> ending{false};
    if (ending.exchange(true))
        for (;;)
            ::pause();
    if (message)
        WriteError(*message);
    ownedfiles::RemoveAll();
    ::_exit(status);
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
[[noreturn]] void Fail()
{
    if (!onX11.load()) {
        // Elsewhere the library's own messages tell the reason.
        std::lock_guard<std::mutex> lock(heldMutex);
        for (const HeldMessage& message : held)
            PassOn(message);
        held.clear();
    }
    EndNow(&failureText, windowdisplay::NoDisplayExitCode);
}

// The window library's word, just before it ends the program by exit(1),
// that its connection to the X server broke (closed by the server or
// between, or garbage read from it).
bool ConnectionBroke(QtMsgType type, const QString& text)
{
    return type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke"));
}

// After the start: the connection broke. The program cannot go on with its
// windows; it ends as the library would, but saying plainly why, and with
// what it owns removed.
[[noreturn]] void ConnectionLost()
{
    const int closed = windowdisplay::ClosedWith();
    if (closed >= 0)
        EndNow(nullptr, closed);
    EndNow(&brokenText, windowdisplay::NoDisplayExitCode);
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
// display it cannot use, and ends so, without a core file. The faults
// are the library's own only while it starts; later they are left to
// their default end.
constexpr int Faults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction faultActions[std::size(Faults)];

void OnFault(int signal)
{
    if (mode.load() == Starting)
        Fail();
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

    // On the main thread.
    void Take()
    {
        const long tid = ::syscall(SYS_gettid);
        std::snprintf(statPath, sizeof statPath, "/proc/self/task/%ld/stat", tid);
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

    // R (running or about to), D (waiting for the disk), S (waiting for
    // something else), ...; '?' when it cannot be read.
    char MainState() const
    {
        const int fd = ::open(statPath, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return '?';
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
        ::close(fd);
        if (n <= 0)
            return '?';
        buffer[n] = '\0';
        const char* close = std::strrchr(buffer, ')');
        return close && close[1] == ' ' ? close[2] : '?';
    }
};
Program watched;

// Watches the program for the rest of the process.
void Watch()
{
    Program::Time last = Program::Others();
    unsigned lastPhase = phase.load();
    Clock::time_point lastMove = Clock::now();
    Clock::time_point closedAt = Clock::time_point::max(), requestAt = Clock::time_point::max();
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
            lastMove = now;
            continue;
        }
        const Program::Time time = Program::Others();
        const char state = watched.MainState();
        const bool moved = time.least > last.most || state == 'R' || state == 'D';
        last = time;
        if (moved || phase.load() != lastPhase)
            lastMove = now;
        lastPhase = phase.load();
        switch (mode.load()) {
        case Starting:
            // The start has written nothing: a request ends it at once.
            if (windowdisplay::EndRequested())
                EndNow(nullptr, 0);
            if (onX11.load() && now - lastMove >= answerTime)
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
                    lastMove = now;
                else if (onX11.load() && now - lastMove >= answerTime)
                    Fail();
                break;
            }
            // Asked to end, and the close is over: the windows are not
            // waited for long, however slow the display.
            if (closed >= 0 && requested && now - std::max(closedAt, requestAt) >= TakingDownTime)
                EndNow(nullptr, closed);
            // A program that runs on without reaching its close ends as
            // one that stands.
            if (requested && closed < 0 && now - requestAt >= overdueTime)
                EndNow(&overdueText, CloseCutShortExitCode);
            if (now - lastMove < stallTime)
                break;
            if (closed >= 0)
                EndNow(nullptr, closed);
            EndNow(&cutText, CloseCutShortExitCode);
        }
        default:
            lastMove = now;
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
        sigset_t mask;
        sigemptyset(&mask);
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
            sigaddset(&mask, signal);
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

} // namespace

Guard::Guard(int argc, char** argv, const std::string& program, const std::string& withoutWindow)
{
    onX11.store(windowdisplay::StartsOnX11(argc, argv));
    if (onX11.load()) {
        failureText.Set(windowdisplay::Message(program, windowdisplay::NoServerProblem(DisplayName()), withoutWindow));
    } else {
        const std::string platform = windowdisplay::ChosenPlatform(argc, argv);
        failureText.Set(windowdisplay::Message(
            program,
            platform.empty() ? "the window library could not start on this desktop"
                             : "the window library could not start the window platform \"" + platform + "\"",
            withoutWindow));
    }
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        held.clear();
    }
    SetMode(Starting);
    if (onX11.load()) {
        HandleBrokenConnections();
        HandleFaults(true);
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
    SetMode(Unwatched);
    if (onX11.load())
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
    const std::string shown = display.empty() ? std::string("(not set)") : display;
    const std::string cut =
        "so it ended without finishing its close: its instance file is removed, a call not yet answered stays in "
        "its file, and what the close had not saved by then (the project list of the run) is not saved.\n";
    cutText.Set(program + ": asked to end, the program made no progress in its close for " +
                std::to_string(StallSeconds) +
                " seconds (it waits on something that does not answer, such as the X server on DISPLAY=" + shown +
                "), " + cut);
    overdueText.Set(program + ": asked to end, the program had not reached its close " +
                    std::to_string(OverdueSeconds) +
                    " seconds later (it keeps waiting on something that does not answer as it should, such as the "
                    "X server on DISPLAY=" +
                    shown + "), " + cut);
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { waitingForEvents.store(true); });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [] { waitingForEvents.store(false); });
    }
    StartWatch();
    SetMode(onX11.load() ? FirstShowing : Running);
}

void FirstWindowShown()
{
    if (mode.load() == FirstShowing)
        SetMode(Running);
}

} // namespace windowstart
