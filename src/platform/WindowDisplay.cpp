#include "WindowDisplay.h"

#include "OwnedFiles.h"
#include "StopRequest.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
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
#include <xcb/xcb.h>

namespace windowdisplay {

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A connection being made, shared by the thread that makes it and the one
// that waits for it.
struct Attempt {
    std::mutex mutex;
    std::condition_variable made;
    bool done = false;
    bool givenUp = false;  // the waiter left: the thread closes what it made
    bool wanted = false;   // the waiter takes the connection
    xcb_connection_t* connection = nullptr;
    int screen = 0;
    bool connected = false;
    bool ask = false;  // the server must also answer a request
    std::atomic<long> thread{0};  // the connecting thread's id, once it runs
};

// Set once a wait for a connection was given up while its thread still
// runs: the program's end must then leave that thread's libraries alone.
std::atomic<bool> threadLeft{false};

// The server's answer to the setup names success (xcb takes any answer but
// "failed" and "authenticate" for one), and the server answers a request:
// the one that asks for the input focus, the smallest question there is.
bool AnswersARequest(void* library, xcb_connection_t* connection)
{
    const auto setup = reinterpret_cast<decltype(&::xcb_get_setup)>(::dlsym(library, "xcb_get_setup"));
    const auto focus = reinterpret_cast<decltype(&::xcb_get_input_focus)>(::dlsym(library, "xcb_get_input_focus"));
    const auto focusReply = reinterpret_cast<decltype(&::xcb_get_input_focus_reply)>(
        ::dlsym(library, "xcb_get_input_focus_reply"));
    if (!setup || !focus || !focusReply)
        return false;
    const xcb_setup_t* answer = setup(connection);
    if (!answer || answer->status != 1)
        return false;
    xcb_get_input_focus_reply_t* reply = focusReply(connection, focus(connection), nullptr);
    const bool answered = reply != nullptr;
    std::free(reply);
    return answered;
}

// The thread's part: loads the xcb library (its own load, so that the
// library stays while the thread runs, whatever the waiter does), connects
// and hands the connection over, or closes it where nobody takes it.
void MakeConnection(const std::shared_ptr<Attempt>& attempt)
{
    attempt->thread.store(static_cast<long>(::syscall(SYS_gettid)));
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    const auto connect =
        library ? reinterpret_cast<decltype(&::xcb_connect)>(::dlsym(library, "xcb_connect")) : nullptr;
    const auto hasError = library ? reinterpret_cast<decltype(&::xcb_connection_has_error)>(
                                        ::dlsym(library, "xcb_connection_has_error"))
                                  : nullptr;
    const auto disconnect =
        library ? reinterpret_cast<decltype(&::xcb_disconnect)>(::dlsym(library, "xcb_disconnect")) : nullptr;
    xcb_connection_t* connection = nullptr;
    int screen = 0;
    const bool calls = connect && hasError && disconnect;
    // The screen that DISPLAY names is asked for (and must be there) only
    // where the connection is taken.
    if (calls)
        connection = connect(nullptr, attempt->wanted ? &screen : nullptr);
    const bool connected =
        calls && hasError(connection) == 0 && (!attempt->ask || AnswersARequest(library, connection));
    {
        std::lock_guard<std::mutex> lock(attempt->mutex);
        attempt->done = true;
        attempt->connected = connected;
        attempt->screen = screen;
        if (connected && attempt->wanted && !attempt->givenUp) {
            attempt->connection = connection;
            connection = nullptr;
        }
        attempt->made.notify_all();
    }
    if (connection)
        disconnect(connection);
    if (library)
        ::dlclose(library);
}

} // namespace

bool EndRequested()
{
    if (stoprequest::Requested())
        return true;
    sigset_t pending;
    sigemptyset(&pending);
    if (::sigpending(&pending) != 0)
        return false;
    for (int signal : stoprequest::EndSignals)
        if (sigismember(&pending, signal) == 1)
            return true;
    return false;
}

void EndAtRequest(const struct sigaction* dispositions)
{
    ownedfiles::RemoveAll();
    sigset_t pending;
    sigemptyset(&pending);
    if (!stoprequest::Requested() && ::sigpending(&pending) == 0) {
        for (std::size_t i = 0; i < std::size(stoprequest::EndSignals); ++i) {
            const int signal = stoprequest::EndSignals[i];
            if (sigismember(&pending, signal) != 1)
                continue;
            struct sigaction now {};
            if (!dispositions)
                ::sigaction(signal, nullptr, &now);
            const struct sigaction& program = dispositions ? dispositions[i] : now;
            if ((program.sa_flags & SA_SIGINFO) != 0 || program.sa_handler != SIG_DFL)
                break;
            // Taken by nothing of the program's: it ends the program as the
            // system ends one.
            EndBySignal(signal);
        }
    }
    ::_exit(0);
}

void EndBySignal(int signal)
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

char ThreadState(const char* statPath)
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

namespace {

// Whether the thread that connects moved since the last look: it runs (or
// waits for the disk) now, or its processor time grew.
class ConnectingThread {
public:
    ConnectingThread(std::thread& thread, const Attempt& attempt) : attempt_(attempt)
    {
        if (::pthread_getcpuclockid(thread.native_handle(), &clock_) != 0)
            clock_ = -1;
        last_ = Time();
    }
    bool Moved()
    {
        const long long now = Time();
        const bool grew = now != last_;
        last_ = now;
        const long id = attempt_.thread.load();
        if (id == 0)
            return true;  // not yet running
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/task/%ld/stat", id);
        const char state = ThreadState(path);
        return grew || state == 'R' || state == 'D';
    }

private:
    long long Time() const
    {
        timespec t {};
        if (clock_ == -1 || ::clock_gettime(clock_, &t) != 0)
            return -1;
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    }
    const Attempt& attempt_;
    clockid_t clock_ = -1;
    long long last_ = -1;
};

Reach Reaching(Clock::time_point deadline, Clock::duration standFor, xcb_connection_t** connection, int& screen,
               bool ask)
{
    if (connection)
        *connection = nullptr;
    auto attempt = std::make_shared<Attempt>();
    attempt->wanted = connection != nullptr;
    attempt->ask = ask;
    // The thread starts with the requests to end held back, so that they
    // come to this thread (its handler, or its own default end), and with
    // SIGPIPE held back: a server that drops the connection while it is
    // written to fails the connection, and does not end the program.
    sigset_t requests = stoprequest::EndSignalSet();
    sigaddset(&requests, SIGPIPE);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &requests, &before);
    std::thread thread;
    try {
        thread = std::thread(MakeConnection, attempt);
    } catch (const std::system_error&) {
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return Reach::NoServer;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ConnectingThread connecting(thread, *attempt);
    Standing standing;
    std::unique_lock<std::mutex> lock(attempt->mutex);
    Reach reach = Reach::Connected;
    while (!attempt->done) {
        const Clock::time_point now = Clock::now();
        if (connecting.Moved())
            standing.Moved(now);
        else
            standing.Stood(now);
        const bool ended = EndRequested();
        if (ended || now >= deadline || standing.For(standFor)) {
            reach = ended ? Reach::EndRequested : Reach::NoAnswer;
            attempt->givenUp = true;
            break;
        }
        attempt->made.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(100)));
    }
    if (attempt->givenUp) {
        lock.unlock();
        threadLeft.store(true);
        thread.detach();
        return reach;
    }
    lock.unlock();
    thread.join();
    if (!attempt->connected)
        return Reach::NoServer;
    screen = attempt->screen;
    if (connection)
        *connection = attempt->connection;
    return Reach::Connected;
}

} // namespace

Reach Connect(Clock::time_point deadline, xcb_connection_t** connection, int& screen)
{
    return Reaching(deadline, Clock::duration::max(), connection, screen, false);
}

Reach Answers(Clock::duration standFor, Clock::time_point deadline)
{
    int screen = 0;
    return Reaching(deadline, standFor, nullptr, screen, true);
}

namespace {

// The option an argument of the command line is, without its first dash
// where it has two ("--platform" is "-platform"); "" for an argument that
// is no option.
std::string OptionOf(const std::string& argument)
{
    if (argument.size() < 2 || argument[0] != '-')
        return "";
    return argument.substr(argument[1] == '-' ? 1 : 0);
}

// How an option of the window library takes the argument after it.
enum class Value {
    None,       // it takes none
    Next,       // the next argument; where it stands last it stays to the program
    NextOrNone  // the next argument; where it stands last it is taken alone
};

// One part of the window library reading what the parts before it left of
// the command line, in its order: known(option) tells whether an option
// ("-platform") is one of its own and how it takes its value (false: not
// its own), and taken(written, option, value) hears of each it takes
// (written as on the command line; value null where the option takes none,
// or stood last without the one it takes), before it reads the next
// argument.
template <class Known, class Taken>
void TakeOptions(std::vector<std::string>& arguments, Known known, Taken taken)
{
    std::vector<std::string> left;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string written = arguments[i];
        const std::string option = OptionOf(written);
        Value value = Value::None;
        bool take = !option.empty() && known(option, value);
        if (take && value != Value::None) {
            if (i + 1 < arguments.size())
                taken(written, option, &arguments[++i]);
            else if ((take = value == Value::NextOrNone))
                taken(written, option, nullptr);
        } else if (take) {
            taken(written, option, nullptr);
        }
        if (!take)
            left.push_back(written);
    }
    arguments.swap(left);
}

// Takes none of the options it hears of.
void Ignore(const std::string&, const std::string&, const std::string*) {}

// Whether option starts with prefix ("-style=").
bool Starts(const std::string& option, const char* prefix)
{
    return option.compare(0, std::strlen(prefix), prefix) == 0;
}

// Whether option is one of names.
bool OneOf(const std::string& option, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&option](const char* name) { return option == name; });
}

// The platforms the window library tries where none is named, as it
// names them: Wayland first where a Wayland session or display variable is
// there, then X11.
std::string DefaultPlatforms()
{
    const bool wayland = std::getenv("WAYLAND_DISPLAY") || Variable("XDG_SESSION_TYPE") == "wayland";
    return wayland ? "wayland;xcb" : "xcb";
}

// The first platform of a list ("xcb;offscreen"), without its options
// ("xcb:nograb").
std::string FirstPlatform(const std::string& platforms)
{
    return platforms.substr(0, platforms.find_first_of(";:"));
}

// Whether the window library tries the X11 platform first of platforms:
// named first, or after Wayland where no Wayland display is named.
bool TriesX11(const std::string& platforms)
{
    const std::string first = FirstPlatform(platforms);
    return first == "xcb" ||
           (first == "wayland" && Variable("WAYLAND_DISPLAY").empty() && platforms.find(";xcb") != std::string::npos);
}

} // namespace

WindowOptions ReadWindowOptions(int argc, char** argv)
{
    WindowOptions read;
    for (int i = 1; i < argc; ++i)
        if (argv[i])
            read.arguments.emplace_back(argv[i]);
    read.platform = Variable("QT_QPA_PLATFORM");
    read.platformNamedBy = "QT_QPA_PLATFORM";
    // The platforms named so far: the library reads -geometry, -title and
    // -icon as its own only while they start with xcb.
    std::string platforms = read.platform.empty() ? DefaultPlatforms() : read.platform;
    // The platform's options that still mean something on offscreen, with
    // their values: not -platform itself, not the X11 platform's, and not
    // one taken without a value, which sets nothing.
    std::vector<std::string> kept;
    TakeOptions(
        read.arguments,
        [&platforms](const std::string& option, Value& value) {
            value = Value::NextOrNone;
            return OneOf(option, {"-platform", "-platformpluginpath", "-platformtheme", "-qwindowgeometry",
                                  "-qwindowtitle", "-qwindowicon"}) ||
                   (platforms.compare(0, 3, "xcb") == 0 && OneOf(option, {"-geometry", "-title", "-icon"}));
        },
        [&](const std::string& written, const std::string& option, const std::string* given) {
            if (!given)
                return;
            if (option == "-platform") {
                platforms = *given;
                read.platform = *given;
                read.platformNamedBy = "the command line's " + written;
            } else if (!OneOf(option, {"-geometry", "-title", "-icon"})) {
                kept.insert(kept.end(), {written, *given});
            }
        });
    if (TriesX11(platforms))
        TakeOptions(
            read.arguments,
            [](const std::string& option, Value& value) {
                value = OneOf(option, {"-nograb", "-dograb"}) ? Value::None : Value::Next;
                return OneOf(option, {"-display", "-name", "-visual", "-nograb", "-dograb"});
            },
            [&read](const std::string&, const std::string& option, const std::string* given) {
                if (option == "-display" && given)
                    read.display = *given;
            });
    // What the parts after the platform's read: on offscreen they read it
    // again as they read it here.
    read.onOffscreen = kept;
    read.onOffscreen.insert(read.onOffscreen.end(), {"-platform", "offscreen"});
    read.onOffscreen.insert(read.onOffscreen.end(), read.arguments.begin(), read.arguments.end());
    // The library's core, then its part for windows, then its widgets.
    TakeOptions(
        read.arguments,
        [](const std::string& option, Value& value) {
            value = option == "-qmljsdebugger" ? Value::Next : Value::None;
            return option == "-qmljsdebugger" || Starts(option, "-qmljsdebugger=");
        },
        Ignore);
    TakeOptions(
        read.arguments,
        [](const std::string& option, Value& value) {
            value = option == "-plugin"                        ? Value::NextOrNone
                    : OneOf(option, {"-style", "-session"}) ? Value::Next
                                                               : Value::None;
            return OneOf(option, {"-plugin", "-reverse", "-testability", "-style", "-session"}) ||
                   Starts(option, "-style=");
        },
        Ignore);
    TakeOptions(
        read.arguments,
        [](const std::string& option, Value& value) {
            value = option == "-stylesheet" ? Value::Next : Value::None;
            return OneOf(option, {"-qdevel", "-qdebug", "-stylesheet", "-widgetcount"}) ||
                   Starts(option, "-stylesheet=");
        },
        Ignore);
    return read;
}

Showing ShowingOf(const std::string& platform)
{
    const std::string name = FirstPlatform(platform);
    if (name == "offscreen" || name == "minimal")
        return Showing::InMemory;
    if (name == "vkkhrdisplay")
        return Showing::NoWidgetWindow;
    return Showing::OnAScreen;
}

bool ShowsNoWindow(const std::string& platform)
{
    return ShowingOf(platform) != Showing::OnAScreen;
}

std::string WhyNoOneSees(Showing showing)
{
    switch (showing) {
    case Showing::InMemory:
        return "it draws windows in the program's memory alone";
    case Showing::NoWidgetWindow:
        return "it shows Vulkan surfaces alone, never a window of widgets";
    case Showing::NoScreen:
        return "the window library found no screen for it";
    case Showing::OnAScreen:
        break;
    }
    return "";
}

std::string NoOneSeesTheWindowMessage(const std::string& program, const std::string& platform,
                                      const std::string& chosenBy, Showing why, Waiting waiting,
                                      const std::string& withoutWindow)
{
    const std::string how = WhyNoOneSees(why);
    const std::string clipboard =
        why == Showing::InMemory ? ") and keeps its clipboard there too" : ") and keeps its clipboard in the program alone";
    const std::string reason =
        waiting == Waiting::ForAPerson
            ? std::string("), so no one could see or answer the window of a start without an automation call")
            : clipboard + ", so no other program could give clipboard automation a call";
    return program + ": the window platform \"" + platform + "\" " + chosenBy + " shows no window (" + how + reason +
           ", and the program ends. To use the window, start the "
           "program in a desktop session with QT_QPA_PLATFORM unset (or naming xcb or wayland), or set DISPLAY to "
           "a running X server (for example DISPLAY=:0). " +
           withoutWindow + " The automation calls are described in docs/automation.md.\n";
}

bool StartsOnX11(int argc, char** argv)
{
    const std::string chosen = ReadWindowOptions(argc, argv).platform;
    // A list falls back on its next platform by itself.
    if (chosen.find(';') != std::string::npos)
        return false;
    const std::string platform = chosen.substr(0, chosen.find(':'));
    if (!platform.empty() && platform != "xcb")
        return false;
    // Left to the window library, a Wayland display may be taken instead.
    return !platform.empty() || Variable("WAYLAND_DISPLAY").empty();
}

std::string NoServerProblem(const std::string& display)
{
    return "no X display was found: no X server answers on DISPLAY=" + display;
}

Finding Check(int argc, char** argv)
{
    if (!StartsOnX11(argc, argv))
        return {};
    const std::string display = Variable("DISPLAY");
    if (display.empty())
        return {"no X display was found: the environment variable DISPLAY is not set"};
    switch (Answers(std::chrono::seconds(AnswerSeconds), Clock::now() + std::chrono::seconds(MostCheckSeconds))) {
    case Reach::Connected:
        return {};
    case Reach::EndRequested:
        return {"", true};
    case Reach::NoServer:
    case Reach::NoAnswer:
        break;
    }
    return {NoServerProblem(display)};
}

std::string Message(const std::string& program, const std::string& problem, const std::string& withoutWindow)
{
    return program + ": " + problem +
           ", so the window cannot open. Start the program in a desktop session, or set DISPLAY to a running X "
           "server (for example DISPLAY=:0). " +
           withoutWindow + "\n";
}

void EndWithoutWindow(int argc, char** argv, const std::string& program, const std::string& withoutWindow)
{
    // The X authority file, as the xcb library (through libXau) finds it
    // for each connection: named by XAUTHORITY, else .Xauthority in HOME.
    // libXau makes the second name in a buffer of its own at each
    // connection, which two connections made at once (the window
    // library's and one on a thread of the program's own) would write
    // together; named once here, while the program has no other thread,
    // the name is only read.
    const std::string home = Variable("HOME");
    if (!std::getenv("XAUTHORITY") && !home.empty())
        ::setenv("XAUTHORITY", (home + (home.size() == 1 ? ".Xauthority" : "/.Xauthority")).c_str(), 1);
    // The X11 platform connects to the display its -display names.
    if (const std::string display = ReadWindowOptions(argc, argv).display; !display.empty())
        ::setenv("DISPLAY", display.c_str(), 1);
    const Finding finding = Check(argc, argv);
    if (finding.endRequested) {
        std::fflush(nullptr);
        EndAtRequest(nullptr);
    }
    if (finding.problem.empty())
        return;
    std::fputs(Message(program, finding.problem, withoutWindow).c_str(), stderr);
    End(StatusWithoutAWindow(NoDisplayExitCode));
}

namespace {
std::atomic<int> closedWith{-1};
} // namespace

void CloseIsOver(int status)
{
    closedWith.store(status < 0 ? 1 : status);
}

int ClosedWith()
{
    return closedWith.load();
}

int StatusWithoutAWindow(int status)
{
    const int closed = closedWith.load();
    return closed >= 0 ? closed : status;
}

void End(int status)
{
    CloseIsOver(status);
    ownedfiles::RemoveAll();
    std::fflush(nullptr);
    if (threadLeft.load())
        ::_exit(status);
    std::exit(status);
}

} // namespace windowdisplay
