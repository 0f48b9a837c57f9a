// The main window under a real X server, as a user and a calling program
// meet it: the test starts an X server of its own (Xvfb on a display number
// the server picks, -displayfd) and a window manager (openbox), starts the
// built program on it, and works it with real key presses and window-manager
// requests (xdotool, wmctrl) and the real clipboard (xclip). Nothing here
// needs a display from outside, and a display or message bus of the user's
// (DISPLAY, XAUTHORITY, WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS) never
// reaches what the test starts.
//
// Every wait waits for its event (an X event, a change in the call folder,
// the end of a process) and re-checks its condition then; all of a test's
// waits share one deadline, long enough for the sanitizer build on a busy
// machine. A wait that runs out reports what it saw: the windows, the
// program's error output and the call folder. Whatever a test started (the
// program with its process group, the window manager, the X server) is
// ended when the test ends, a failed assertion included.
#include "testapp.h"
#include "TpaaikkunaFRM.h"
#include "PaintBox.h"
#include "Platform.h"
#include "testutil.h"
#include "textfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The time a whole test may take, its start of the X server included.
constexpr std::chrono::seconds TestTime{120 * TimeScale};
// A condition that no event announces (a clipboard's content) is checked
// again this often while a wait lasts.
constexpr int RecheckMs = 200;

// The deadline of the running test (set by the fixture as it starts).
std::atomic<Clock::rep> deadlineTicks{0};

Clock::time_point Deadline() { return Clock::time_point(Clock::duration(deadlineTicks.load())); }

// Milliseconds left until the deadline (0 once past it).
int MsLeft()
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline() - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The variables that name the session a program joins: its display and
// its message bus. Those of whoever runs the tests are replaced by the
// test's own, never added to: a process that found its own DISPLAY twice
// in its environment would take the first.
bool NamesTheSession(const std::string& variable)
{
    const std::string name = variable.substr(0, variable.find('='));
    return name == "DISPLAY" || name == "XAUTHORITY" || name == "WAYLAND_DISPLAY" || name == "XDG_SESSION_TYPE" ||
           name == "DBUS_SESSION_BUS_ADDRESS";
}

// The test's session: its display (none for the X server itself) and a
// message bus that refuses every connection at once. Qt on X11 asks for the
// session bus (for accessibility and for the menu bar) as a window's first
// text is set; with no bus named, the D-Bus library would start
// dbus-launch to find one, from a child that it forks and that allocates
// before it runs the program. In the sanitizer build that child can find
// the sanitizer's allocator locked for ever by a thread of the parent that
// held the lock at the fork, and the window waits for its answer for ever.
// A path below /dev/null never exists.
std::vector<std::pair<std::string, std::string>> SessionOf(const std::string& display)
{
    std::vector<std::pair<std::string, std::string>> session{
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus"}};
    if (!display.empty())
        session.emplace_back("DISPLAY", display);
    return session;
}

// This process's environment with the session variables replaced by the
// test's session.
std::vector<std::string> EnvironmentFor(const std::string& display)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (!NamesTheSession(*e))
            environment.emplace_back(*e);
    for (const auto& [name, value] : SessionOf(display))
        environment.push_back(name + "=" + value);
    return environment;
}

QProcessEnvironment QtEnvironmentFor(const std::string& display)
{
    QProcessEnvironment environment;
    for (const std::string& e : EnvironmentFor(display)) {
        const std::size_t at = e.find('=');
        environment.insert(QString::fromStdString(e.substr(0, at)), QString::fromStdString(e.substr(at + 1)));
    }
    return environment;
}

// A child that gets a process group of its own (so that it is ended with
// whatever it starts) and is killed when the test process dies, however it
// dies. Async-signal-safe: it runs between fork and exec.
void OwnGroupDiesWithTheTest()
{
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// A descriptor that becomes readable when the process ends (-1 where the
// system has none; the waits then find the end at their re-check).
int ProcessEndDescriptor(pid_t pid)
{
#if defined(SYS_pidfd_open)
    return pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
#else
    (void)pid;
    return -1;
#endif
}

// Whether the child has ended, without collecting it (its owner does).
bool HasEnded(pid_t pid)
{
    siginfo_t info{};
    return pid > 0 && ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Where the main thread of a process is: waiting in its event loop for the
// next event (a poll of its several descriptors), waiting on anything else
// (a reply of the X server, a lock), or running.
enum class MainThread { WaitsForEvents, WaitsOnSomething, Runs };
MainThread MainThreadOf(pid_t pid)
{
    const std::string text =
        testutil::readAll("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/syscall");
    std::istringstream fields(text);
    std::string call, first, count;
    fields >> call >> first >> count;
    if (call.empty() || call == "running")
        return MainThread::Runs;
    // poll and ppoll, with the count of descriptors (aarch64 has only ppoll).
#if defined(__aarch64__)
    const bool polls = call == "73";
#else
    const bool polls = call == "7" || call == "271";
#endif
    return polls && std::strtoul(count.c_str(), nullptr, 0) >= 2 ? MainThread::WaitsForEvents
                                                                 : MainThread::WaitsOnSomething;
}

// The last part of a text file ("" when there is none).
std::string Tail(const std::string& path, std::size_t most = 4000)
{
    const std::string all = testutil::readAll(path);
    return all.size() > most ? "..." + all.substr(all.size() - most) : all;
}

std::string FindProgram(const std::string& name)
{
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (::access((std::string(dir) + "/" + name).c_str(), X_OK) == 0)
            return std::string(dir) + "/" + name;
    return "";
}

// A helper program (the X server, the window manager) started in a
// process group of its own with an environment built for the test's
// display; its output goes to log. Ended with its group, and collected,
// when the object goes.
class Child {
public:
    Child() = default;
    Child(const std::vector<std::string>& command, const std::vector<std::string>& environment,
          const std::string& log, int keepOpen = -1)
    {
        std::vector<char*> argv, envp;
        for (const std::string& a : command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            OwnGroupDiesWithTheTest();
            if (::getppid() != parent)
                ::_exit(127);
            const int none = ::open("/dev/null", O_RDONLY);
            ::dup2(none, 0);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            if (keepOpen >= 0)
                ::fcntl(keepOpen, F_SETFD, 0);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        if (out >= 0)
            ::close(out);
        if (pid_ > 0) {
            ::setpgid(pid_, pid_);  // (either side may come first)
            ended_ = ProcessEndDescriptor(pid_);
        }
    }
    ~Child() { End(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&& other) noexcept { *this = std::move(other); }
    Child& operator=(Child&& other) noexcept
    {
        if (this != &other) {
            End();
            std::swap(pid_, other.pid_);
            std::swap(ended_, other.ended_);
        }
        return *this;
    }

    pid_t Pid() const { return pid_; }
    int EndDescriptor() const { return ended_; }
    bool Running() const { return pid_ > 0 && !HasEnded(pid_); }

    // Asks the group to end (SIGTERM, which lets an X server remove its
    // socket and lock file), kills it when it has not ended within a few
    // seconds, and collects the child.
    void End()
    {
        if (pid_ <= 0)
            return;
        ::kill(-pid_, SIGTERM);
        if (ended_ >= 0) {
            pollfd fd{ended_, POLLIN, 0};
            ::poll(&fd, 1, Scaled(5000));
        }
        ::kill(-pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        if (ended_ >= 0)
            ::close(ended_);
        pid_ = -1;
        ended_ = -1;
    }

private:
    pid_t pid_ = -1;
    int ended_ = -1;
};

// The atom of the name on the connection's server.
xcb_atom_t InternAtom(xcb_connection_t* c, const std::string& name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return atom;
}

// The owner of the selection (XCB_WINDOW_NONE when nobody owns it).
xcb_window_t SelectionOwner(xcb_connection_t* c, xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const xcb_window_t owner = r ? r->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(r);
    return owner;
}

// A connection of the test's own to its X server, that hears of every
// change of the windows at the top (made, mapped, unmapped, gone) and of
// the root window's properties (the window manager's list of windows and
// its active window).
class XWatch {
public:
    void Connect(const std::string& display)
    {
        c_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(c_)) {
            xcb_disconnect(c_);
            c_ = nullptr;
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }
    ~XWatch()
    {
        if (c_)
            xcb_disconnect(c_);
    }
    bool Connected() const { return c_ != nullptr; }
    int Descriptor() const { return c_ ? xcb_get_file_descriptor(c_) : -1; }
    // Forgets the events that came, those waiting at the server too or
    // only those read already (while a condition was checked, before its
    // replies); true when there were any.
    bool Forget(bool waitingAtTheServer)
    {
        bool any = false;
        while (xcb_generic_event_t* e = !c_                 ? nullptr
                                        : waitingAtTheServer ? xcb_poll_for_event(c_)
                                                             : xcb_poll_for_queued_event(c_)) {
            std::free(e);
            any = true;
        }
        return any;
    }

    xcb_atom_t Atom(const std::string& name)
    {
        const auto known = atoms_.find(name);
        return known != atoms_.end() ? known->second : atoms_[name] = InternAtom(c_, name);
    }
    // A property of the window as 32-bit values (empty when not there).
    std::vector<uint32_t> Values(xcb_window_t window, const std::string& property)
    {
        std::vector<uint32_t> values;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, Atom(property), XCB_ATOM_ANY, 0, 1024), nullptr);
        if (r && r->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            values.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return values;
    }
    std::string Text(xcb_window_t window, const std::string& property)
    {
        std::string text;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, Atom(property), XCB_ATOM_ANY, 0, 256), nullptr);
        if (r && r->format == 8)
            text.assign(static_cast<const char*>(xcb_get_property_value(r)),
                        static_cast<std::size_t>(xcb_get_property_value_length(r)));
        std::free(r);
        return text;
    }

    // A window as the tests see it: its id, the process that made it, its
    // title and whether it shows.
    struct Window {
        xcb_window_t id;
        uint32_t pid;
        bool viewable;
        std::string title;
    };
    // Every window below the root that names its process, in the order of
    // the window tree (as xdotool searches it).
    std::vector<Window> Windows()
    {
        std::vector<Window> found;
        if (c_)
            Walk(root_, found);
        return found;
    }
    // The window manager's active window (0 when none).
    xcb_window_t Active()
    {
        const auto v = c_ ? Values(root_, "_NET_ACTIVE_WINDOW") : std::vector<uint32_t>{};
        return v.empty() ? 0 : v[0];
    }
    // A window manager runs once it names its check window on the root.
    bool ManagerRuns() { return c_ && !Values(root_, "_NET_SUPPORTING_WM_CHECK").empty(); }
    // The owner of the clipboard (XCB_WINDOW_NONE when nobody owns it).
    xcb_window_t ClipboardOwner()
    {
        return c_ ? SelectionOwner(c_, Atom("CLIPBOARD")) : xcb_window_t{XCB_WINDOW_NONE};
    }

private:
    void Walk(xcb_window_t parent, std::vector<Window>& found)
    {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, parent), nullptr);
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        std::vector<xcb_get_window_attributes_cookie_t> attributes;
        std::vector<xcb_get_property_cookie_t> pids;
        for (int i = 0; i < count; ++i) {
            attributes.push_back(xcb_get_window_attributes(c_, children[i]));
            pids.push_back(xcb_get_property(c_, 0, children[i], Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1));
        }
        for (int i = 0; i < count; ++i) {
            xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c_, attributes[i], nullptr);
            xcb_get_property_reply_t* p = xcb_get_property_reply(c_, pids[i], nullptr);
            if (p && p->format == 32 && xcb_get_property_value_length(p) >= 4) {
                std::string title = Text(children[i], "_NET_WM_NAME");
                if (title.empty())
                    title = Text(children[i], "WM_NAME");
                found.push_back({children[i], *static_cast<const uint32_t*>(xcb_get_property_value(p)),
                                 a && a->map_state == XCB_MAP_STATE_VIEWABLE, title});
            }
            std::free(a);
            std::free(p);
            Walk(children[i], found);
        }
        std::free(tree);
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::map<std::string, xcb_atom_t> atoms_;
};

// Runs a program to its end on the test's display (at most until the
// deadline); its standard output, trimmed of the last line end. ok is false
// when it did not start, did not end in time or ended with a failure.
struct Result {
    bool ok = false;
    std::string out;
};

// What a wait watches besides the X server: a folder's changes and the end
// of a process.
struct Watched {
    std::string folder;
    int processEnd = -1;
};

// The X server and its window manager, for the life of the test program.
class XSession {
public:
    static XSession& Get()
    {
        static XSession session;
        return session;
    }

    bool Ready() const { return !display.empty(); }
    std::string display;      // ":N"
    std::string problem;      // why there is none
    bool toolsThere = false;  // the packages the tests need are installed
    XWatch x;                 // the test's own connection

    Result Run(const std::vector<std::string>& command, const std::string& input = std::string()) const
    {
        QProcess process;
        process.setProcessEnvironment(QtEnvironmentFor(display));
        process.setChildProcessModifier(OwnGroupDiesWithTheTest);
        QStringList arguments;
        for (std::size_t i = 1; i < command.size(); ++i)
            arguments << QString::fromStdString(command[i]);
        process.start(QString::fromStdString(command[0]), arguments);
        Result r;
        if (!process.waitForStarted(std::max(MsLeft(), 1)))
            return r;
        if (!input.empty())
            process.write(input.data(), static_cast<qint64>(input.size()));
        process.closeWriteChannel();
        if (!process.waitForFinished(std::max(MsLeft(), 1))) {
            ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
            process.waitForFinished(-1);
            return r;
        }
        r.out = process.readAllStandardOutput().toStdString();
        while (!r.out.empty() && r.out.back() == '\n')
            r.out.pop_back();
        r.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        return r;
    }

    // Waits until the condition holds: checks it, then waits for an X
    // event, a change in the watched folder or the end of the watched
    // process (or RecheckMs) and checks it again, until the test's
    // deadline. A Qt application of the test's own goes on working
    // meanwhile.
    bool WaitFor(const std::function<bool()>& holds, const Watched& watched = {})
    {
        int changes = -1;
        if (!watched.folder.empty()) {
            changes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (changes >= 0)
                ::inotify_add_watch(changes, watched.folder.c_str(),
                                    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE);
        }
        bool held = false;
        for (;;) {
            x.Forget(true);
            if (changes >= 0) {
                char buffer[4096];
                while (::read(changes, buffer, sizeof buffer) > 0) {
                }
            }
            if ((held = holds()) || MsLeft() == 0)
                break;
            if (x.Forget(false))
                continue;
            std::vector<pollfd> fds;
            for (const int fd : {x.Descriptor(), changes, watched.processEnd})
                if (fd >= 0)
                    fds.push_back({fd, POLLIN, 0});
            if (QCoreApplication::instance()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                ::poll(fds.data(), fds.size(), std::min({MsLeft(), RecheckMs, 20}));
            } else {
                ::poll(fds.data(), fds.size(), std::min(MsLeft(), RecheckMs));
            }
        }
        if (changes >= 0)
            ::close(changes);
        return held;
    }

    // The windows as the test saw them, one a line.
    std::string DescribeWindows()
    {
        std::ostringstream out;
        const xcb_window_t active = x.Active();
        for (const XWatch::Window& w : x.Windows())
            out << "  window " << w.id << " of process " << w.pid << (w.viewable ? ", shown" : ", hidden")
                << (w.id == active ? ", active" : "") << ": \"" << w.title << "\"\n";
        return out.str();
    }

    ~XSession()
    {
        // The window manager first, then the server.
        manager_.End();
        server_.End();
    }

private:
    XSession()
    {
        const std::string xvfb = FindProgram("Xvfb"), openbox = FindProgram("openbox");
        for (const char* tool : {"xdotool", "wmctrl", "xclip"})
            if (FindProgram(tool).empty())
                problem += std::string(" ") + tool;
        if (xvfb.empty() || openbox.empty() || !problem.empty()) {
            problem = "missing:" + problem + (xvfb.empty() ? " Xvfb" : "") + (openbox.empty() ? " openbox" : "");
            return;
        }
        toolsThere = true;
        const std::string serverLog = logs_.file("xvfb.log"), managerLog = logs_.file("openbox.log");
        // The server writes its display number to the pipe once it accepts
        // connections.
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            problem = "no pipe";
            return;
        }
        server_ = Child({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                        EnvironmentFor(""), serverLog, fds[1]);
        ::close(fds[1]);
        std::string number;
        pollfd waiting{fds[0], POLLIN, 0};
        while (::poll(&waiting, 1, std::max(MsLeft(), 1)) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            problem = "Xvfb did not start:\n" + Tail(serverLog);
            return;
        }
        display = ":" + number;
        x.Connect(display);
        if (!x.Connected()) {
            problem = "no connection to Xvfb on " + display;
            display.clear();
            return;
        }
        // The manager is there once it names its check window; one that
        // ended before that is started again.
        bool ready = false;
        while (!ready && MsLeft() > 0) {
            manager_ = Child({openbox}, EnvironmentFor(display), managerLog);
            ready = WaitFor([this] { return x.ManagerRuns() || !manager_.Running(); },
                            {"", manager_.EndDescriptor()}) &&
                    manager_.Running();
        }
        if (!ready) {
            problem = "openbox did not start on " + display + ":\n" + Tail(managerLog);
            display.clear();
        }
    }

    testutil::TempDir logs_;
    Child server_;
    Child manager_;
};

// Skips only when the packages are missing; an X server that does not
// start where they are is a failure.
#define NEED_X(session)                                                                      \
    XSession& session = XSession::Get();                                                     \
    if (!session.toolsThere)                                                                 \
        GTEST_SKIP() << "the X tools are not installed (" << session.problem << ")";         \
    ASSERT_TRUE(session.Ready()) << session.problem

// The built program on a copy of the shipped data folder, on the test's
// display, in a process group of its own, its error output kept; and its
// windows as the window manager sees them. When a test fails, what the
// program showed and wrote is reported before it is ended.
class Program : public BuiltProgram {
public:
    Program(XSession& x, const std::vector<std::string>& arguments, const std::string& callFolder = "fileautomation")
        : BuiltProgram(arguments, {{"QT_QPA_PLATFORM", "xcb"}}), x_(x), callFolder_(home.file(callFolder))
    {
        QProcessEnvironment environment = process.processEnvironment();
        for (const QString& name : environment.keys())
            if (NamesTheSession(name.toStdString()))
                environment.remove(name);
        for (const auto& [name, value] : SessionOf(x.display))
            environment.insert(QString::fromStdString(name), QString::fromStdString(value));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(QString::fromStdString(errors_.file("stderr.txt")));
        process.setChildProcessModifier(OwnGroupDiesWithTheTest);
    }
    ~Program()
    {
        if (::testing::Test::HasFailure())
            std::cerr << "What the test saw at its end:\n" << Seen();
        if (process.state() != QProcess::NotRunning) {
            ::kill(-pid_, SIGKILL);
            process.waitForFinished(-1);
        }
        if (ended_ >= 0)
            ::close(ended_);
    }

    bool Start(const QString& program = QString())
    {
        if (!BuiltProgram::Start(program))
            return false;
        pid_ = static_cast<pid_t>(process.processId());
        ended_ = ProcessEndDescriptor(pid_);
        return true;
    }
    bool Running() { return process.state() == QProcess::Running && !HasEnded(Pid()); }
    // Waits for the program's end (until the deadline).
    ::testing::AssertionResult Ended()
    {
        if (process.state() == QProcess::NotRunning || process.waitForFinished(std::max(MsLeft(), 1)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the program did not end\n" << Seen();
    }

    // Waits until the condition holds; fails at the deadline, or at once
    // when the program ended first (unless ending is all that was asked).
    ::testing::AssertionResult Wait(const std::string& what, const std::function<bool()>& holds,
                                    bool mayEnd = false)
    {
        const auto started = Clock::now();
        bool ended = false;
        const bool held = x_.WaitFor(
            [&] {
                if (holds())
                    return true;
                ended = !mayEnd && HasEnded(Pid());
                return ended;
            },
            {callFolder_, ended_});
        if (held && !ended)
            return ::testing::AssertionSuccess();
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        return ::testing::AssertionFailure() << (ended ? "the program ended while waiting for " : "no ") << what
                                             << " after " << waited << " ms\n"
                                             << Seen();
    }

    // The program's windows that show (ids), in the order of the window tree.
    std::vector<std::string> Windows()
    {
        std::vector<std::string> ids;
        for (const XWatch::Window& w : x_.x.Windows())
            if (w.viewable && w.pid == static_cast<uint32_t>(Pid()))
                ids.push_back(std::to_string(w.id));
        return ids;
    }
    // Waits for the main window (the program's one window that shows).
    ::testing::AssertionResult WaitForMainWindow()
    {
        return Wait("main window", [this] {
            const auto w = Windows();
            if (w.size() == 1)
                main = w[0];
            return w.size() == 1;
        });
    }
    // Waits for a window of the program besides the main window and those
    // known (a box, a dialog or a menu it opened); its id in other. meanwhile
    // (when given) runs whenever none came yet.
    ::testing::AssertionResult WaitForOtherWindow(std::string& other, const std::string& what,
                                                  const std::vector<std::string>& known = {},
                                                  const std::function<void()>& meanwhile = nullptr)
    {
        other.clear();
        return Wait(what, [&] {
            for (const std::string& w : Windows())
                if (w != main && std::find(known.begin(), known.end(), w) == known.end())
                    other = w;
            if (other.empty() && meanwhile)
                meanwhile();
            return !other.empty();
        });
    }
    // Waits for the call file to be taken (gone from the call folder).
    ::testing::AssertionResult WaitForCallTaken(int n)
    {
        const std::string call = callFolder_ + "/call" + std::to_string(n) + ".dat";
        return Wait("taking of " + call, [call] { return !textfile::exists(call); });
    }
    // Waits for the answer file.
    ::testing::AssertionResult WaitForAnswerFile(int n)
    {
        const std::string answer = callFolder_ + "/answer" + std::to_string(n) + ".dat";
        return Wait(answer, [answer] { return textfile::exists(answer); });
    }

    // Makes the window the window manager's active one, waits until it is,
    // then presses the keys.
    ::testing::AssertionResult Keys(const std::string& window, const std::string& keys)
    {
        if (auto active = Activate(window); !active)
            return active;
        if (!x_.Run({"xdotool", "key", "--clearmodifiers", keys}).ok)
            return ::testing::AssertionFailure() << "xdotool did not press " << keys;
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Activate(const std::string& window)
    {
        x_.Run({"xdotool", "windowactivate", window});
        const auto id = static_cast<xcb_window_t>(std::stoul(window));
        return Wait("window " + window + " active", [&] { return x_.x.Active() == id; });
    }
    // The window manager's close of a window: what its close box does.
    void CloseBox(const std::string& window) { x_.Run({"wmctrl", "-i", "-c", window}); }

    // A close of the main window by the window manager (Alt+F4 or its close
    // box), the box it opened in box. A close that never reached the
    // program (one that a window manager or a program not yet ready for it
    // let pass) is asked for again while no box came, at growing intervals
    // (at the most the deadline): should a box have been on its way, the
    // close that comes after it closes the box as its Cancel does, which
    // keeps the program, and the next close asks again.
    ::testing::AssertionResult AskToClose(const std::function<::testing::AssertionResult()>& close, std::string& box,
                                          const std::string& what)
    {
        if (auto asked = close(); !asked)
            return asked;
        auto again = std::chrono::milliseconds(Scaled(5000));
        auto asked = Clock::now();
        ::testing::AssertionResult failed = ::testing::AssertionSuccess();
        auto came = WaitForOtherWindow(box, "box after " + what, {}, [&] {
            if (Clock::now() - asked < again)
                return;
            if (auto pressed = close(); !pressed)
                failed = pressed;
            asked = Clock::now();
            again *= 2;
        });
        return failed ? came : failed;
    }
    ::testing::AssertionResult AltF4(std::string& box)
    {
        return AskToClose([this] { return Keys(main, "alt+F4"); }, box, "Alt+F4");
    }
    ::testing::AssertionResult CloseMain(std::string& box)
    {
        return AskToClose(
            [this] {
                CloseBox(main);
                return ::testing::AssertionSuccess();
            },
            box, "the close box");
    }
    // After an answer that keeps the program: the main window is alone
    // again and the program runs.
    ::testing::AssertionResult Kept()
    {
        if (auto alone = Wait("the main window alone", [this] { return Windows() == std::vector<std::string>{main}; });
            !alone)
            return alone;
        if (!Running())
            return ::testing::AssertionFailure() << "the program ended\n" << Seen();
        return ::testing::AssertionSuccess();
    }

    // What the test sees now: the windows, the program's state and error
    // output, the call folder.
    std::string Seen()
    {
        std::ostringstream out;
        out << "Windows (the program is process " << Pid() << "):\n" << x_.DescribeWindows();
        out << "The program " << (HasEnded(Pid()) || process.state() == QProcess::NotRunning ? "has ended" : "runs")
            << "; its error output:\n"
            << Tail(errors_.file("stderr.txt")) << "\nThe call folder " << callFolder_ << ":\n";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(callFolder_, error))
            out << "  " << entry.path().filename().string() << " (" << entry.file_size(error) << " bytes)\n";
        return out.str();
    }

    pid_t Pid() const { return pid_; }
    // The program's error output so far.
    std::string Errors() { return testutil::readAll(errors_.file("stderr.txt")); }
    // Puts the program on another display (a relay in front of the test's).
    void UseDisplay(const std::string& display)
    {
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        process.setProcessEnvironment(environment);
    }
    // The instance files in the program folder.
    std::vector<std::string> InstanceFiles()
    {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(home.path(), error))
            if (entry.path().filename().string().rfind("VeltranoRunning", 0) == 0)
                files.push_back(entry.path().filename().string());
        return files;
    }

    std::string main;

private:
    XSession& x_;
    std::string callFolder_;
    testutil::TempDir errors_;
    pid_t pid_ = -1;
    int ended_ = -1;
};

// A clipboard manager as desktops run one: it owns CLIPBOARD_MANAGER and,
// asked by a program that ends to take its clipboard (SAVE_TARGETS), takes
// every target of the clipboard in one MULTIPLE conversion, tells the
// program it did, and serves what it took as the clipboard's owner.
class ClipboardManagerDouble {
public:
    explicit ClipboardManagerDouble(const std::string& display)
    {
        c_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(c_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        for (const char* name : {"CLIPBOARD_MANAGER", "CLIPBOARD", "SAVE_TARGETS", "TARGETS", "MULTIPLE", "TIMESTAMP",
                                 "ATOM_PAIR", "MANAGER_TARGETS", "MANAGER_MULTIPLE"})
            atoms_[name] = Atom(name);
        xcb_set_selection_owner(c_, window_, atoms_["CLIPBOARD_MANAGER"], XCB_CURRENT_TIME);
        ready_ = Owner(atoms_["CLIPBOARD_MANAGER"]) == window_;
        if (ready_)
            thread_ = std::thread([this] { Serve(); });
    }
    ~ClipboardManagerDouble()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        xcb_disconnect(c_);
    }
    bool Ready() const { return ready_; }
    // The targets taken at the last save, by name, and how many saves came.
    std::map<std::string, std::string> Saved()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return saved_;
    }
    int Saves() const { return saves_; }

private:
    xcb_atom_t Atom(const std::string& name) { return InternAtom(c_, name); }
    std::string Name(xcb_atom_t atom)
    {
        xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr);
        std::string name = r ? std::string(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r)) : "";
        std::free(r);
        return name;
    }
    xcb_window_t Owner(xcb_atom_t selection) { return SelectionOwner(c_, selection); }
    // The property of the window and its type; false when it is not there.
    bool Property(xcb_atom_t property, std::string& bytes, xcb_atom_t& type)
    {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_, xcb_get_property(c_, 1, window_, property, XCB_ATOM_ANY, 0, 1 << 20), nullptr);
        const bool there = r && r->type != XCB_ATOM_NONE;
        if (there) {
            bytes.assign(static_cast<const char*>(xcb_get_property_value(r)),
                         static_cast<std::size_t>(xcb_get_property_value_length(r)));
            type = r->type;
        }
        std::free(r);
        return there;
    }
    xcb_generic_event_t* Next(int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c_))
                return e;
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&fd, 1, 20);
        }
        return nullptr;
    }
    // Converts the clipboard to the target into the property; false when
    // the owner refused or did not answer.
    bool Convert(xcb_atom_t target, xcb_atom_t property)
    {
        xcb_convert_selection(c_, window_, atoms_["CLIPBOARD"], target, property, XCB_CURRENT_TIME);
        xcb_flush(c_);
        while (xcb_generic_event_t* e = Next(std::max(MsLeft(), 1))) {
            const bool notify = (e->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            const bool ok = notify && reinterpret_cast<xcb_selection_notify_event_t*>(e)->property != XCB_ATOM_NONE;
            std::free(e);
            if (notify)
                return ok;
        }
        return false;
    }
    void Answer(const xcb_selection_request_event_t& request, bool served)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = served ? request.property : xcb_atom_t{XCB_ATOM_NONE};
        char bytes[32] = {};
        std::memcpy(bytes, &notify, sizeof notify);
        xcb_send_event(c_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, bytes);
        xcb_flush(c_);
    }
    // Takes the clipboard's targets, then the clipboard.
    void Save(const xcb_selection_request_event_t& request)
    {
        std::string bytes;
        xcb_atom_t type = XCB_ATOM_NONE;
        if (!Convert(atoms_["TARGETS"], atoms_["MANAGER_TARGETS"]) ||
            !Property(atoms_["MANAGER_TARGETS"], bytes, type)) {
            Answer(request, false);
            return;
        }
        std::vector<xcb_atom_t> targets(bytes.size() / 4), pairs;
        std::memcpy(targets.data(), bytes.data(), targets.size() * 4);
        for (xcb_atom_t t : targets)
            if (t != atoms_["TARGETS"] && t != atoms_["MULTIPLE"] && t != atoms_["TIMESTAMP"] &&
                t != atoms_["SAVE_TARGETS"]) {
                pairs.push_back(t);
                pairs.push_back(Atom("MANAGER_" + std::to_string(pairs.size())));
            }
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atoms_["MANAGER_MULTIPLE"], atoms_["ATOM_PAIR"], 32,
                            static_cast<uint32_t>(pairs.size()), pairs.data());
        std::map<std::string, std::pair<xcb_atom_t, std::string>> taken;
        if (Convert(atoms_["MULTIPLE"], atoms_["MANAGER_MULTIPLE"]) &&
            Property(atoms_["MANAGER_MULTIPLE"], bytes, type)) {
            std::vector<xcb_atom_t> answered(bytes.size() / 4);
            std::memcpy(answered.data(), bytes.data(), answered.size() * 4);
            for (std::size_t i = 0; i + 1 < answered.size(); i += 2) {
                std::string data;
                xcb_atom_t dataType = XCB_ATOM_NONE;
                if (answered[i + 1] != XCB_ATOM_NONE && Property(answered[i + 1], data, dataType))
                    taken[Name(answered[i])] = {dataType, data};
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            saved_.clear();
            for (const auto& [name, typed] : taken)
                saved_[name] = typed.second;
        }
        kept_.clear();
        for (const auto& [name, typed] : taken)
            kept_[Atom(name)] = typed;
        xcb_set_selection_owner(c_, window_, atoms_["CLIPBOARD"], XCB_CURRENT_TIME);
        ++saves_;
        Answer(request, true);
    }
    void Serve()
    {
        while (!stop_) {
            xcb_generic_event_t* e = Next(50);
            if (!e)
                continue;
            if ((e->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(e);
                if (request.selection == atoms_["CLIPBOARD_MANAGER"] && request.target == atoms_["SAVE_TARGETS"]) {
                    Save(request);
                } else if (request.selection == atoms_["CLIPBOARD"] && request.target == atoms_["TARGETS"]) {
                    std::vector<xcb_atom_t> list{atoms_["TARGETS"]};
                    for (const auto& [target, typed] : kept_)
                        list.push_back(target);
                    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM,
                                        32, static_cast<uint32_t>(list.size()), list.data());
                    Answer(request, true);
                } else if (request.selection == atoms_["CLIPBOARD"] && kept_.count(request.target)) {
                    const auto& [type, data] = kept_[request.target];
                    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type, 8,
                                        static_cast<uint32_t>(data.size()), data.data());
                    Answer(request, true);
                } else {
                    Answer(request, false);
                }
            }
            std::free(e);
        }
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    std::map<std::string, xcb_atom_t> atoms_;
    std::map<xcb_atom_t, std::pair<xcb_atom_t, std::string>> kept_;  // target: type and bytes
    std::map<std::string, std::string> saved_;
    std::mutex mutex_;
    std::atomic<int> saves_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    std::thread thread_;
};

const std::string CallHead = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n";
const std::string Member = "[ ==== 101 ==== ]\n1=1\n50=C24\n51=95x245\n[ ==== 301 ==== ]\n11\n[ ==== 999 ==== ]\n";

} // namespace

// Every test has one deadline for all it waits for.
class X11Window : public ::testing::Test {
protected:
    void SetUp() override { deadlineTicks = (Clock::now() + TestTime).time_since_epoch().count(); }
};

// After an automation start whose call has run the window is the user's:
// Alt+F4, the close box and File > Quit ask whether to save the untitled
// model; Escape and the box's own close box keep the program; Yes shows
// the Save-as dialog; No ends the program.
TEST_F(X11Window, AfterAnAutomationStartTheCloseAsksAndEscapeKeepsTheProgram)
{
    NEED_X(x);
    Program program(x, {"fileautom"});
    program.WriteCall("fileautomation", 1, CallHead + "101\n1\n301\n502\n6\n" + Member);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.WaitForAnswerFile(1));
    ASSERT_TRUE(program.WaitForMainWindow());

    // Alt+F4 asks; Escape keeps the program.
    std::string box;
    ASSERT_TRUE(program.AltF4(box));
    ASSERT_TRUE(program.Keys(box, "Escape"));
    ASSERT_TRUE(program.Kept());

    // The close box asks; the box's own close box keeps the program.
    ASSERT_TRUE(program.CloseMain(box));
    program.CloseBox(box);
    ASSERT_TRUE(program.Kept());

    // File > Quit asks; Yes shows the Save-as dialog of the untitled model,
    // whose Escape keeps the program.
    ASSERT_TRUE(program.Activate(program.main));
    x.Run({"xdotool", "mousemove", "--window", program.main, "20", "12", "click", "1"});
    std::string menu;
    ASSERT_TRUE(program.WaitForOtherWindow(menu, "File menu"));
    x.Run({"xdotool", "key", "Up", "Return"});
    ASSERT_TRUE(program.WaitForOtherWindow(box, "box after File > Quit", {menu}));
    ASSERT_TRUE(program.Keys(box, "y"));
    std::string saveAs;
    ASSERT_TRUE(program.WaitForOtherWindow(saveAs, "Save-as dialog after Yes", {menu, box}));
    ASSERT_TRUE(program.Keys(saveAs, "Escape"));
    ASSERT_TRUE(program.Kept());

    // No ends the program without saving.
    ASSERT_TRUE(program.AltF4(box));
    ASSERT_TRUE(program.Keys(box, "n"));
    ASSERT_TRUE(program.Ended());
    EXPECT_EQ(program.process.exitCode(), 0);
}

// A request to end while the program waits for its next event on an X
// server that stopped answering after the program started on it (a server
// that hangs, a forwarding tunnel that stalled) ends the program by its own
// close, whole, within about a second: the close saves before anything
// waits on the server, and taking the windows down, which waits on the
// server and would wait for ever, is given three quarters of a second.
TEST_F(X11Window, ARequestToEndEndsTheProgramWhoseServerStoppedAnswering)
{
    NEED_X(x);
    for (const int request : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(request == SIGTERM ? "SIGTERM" : "SIGHUP");
        testutil::XDisplayRelay relay(x.display);
        Program program(x, {"fileautom"});
        program.UseDisplay(relay.display());
        program.WriteCall("fileautomation", 1, CallHead + "101\n1\n501\n" + Member);
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.WaitForAnswerFile(1));
        ASSERT_TRUE(program.WaitForMainWindow());
        // The window has settled: the program waits in its event loop for
        // its next event (not merely held up by a busy machine), and nothing
        // of the display is under way.
        ASSERT_TRUE(program.Wait("the program waiting for its next event on a quiet display", [&] {
            return relay.QuietFor(std::chrono::milliseconds(500)) &&
                   MainThreadOf(program.Pid()) == MainThread::WaitsForEvents;
        }));
        relay.Freeze();
        ::kill(program.Pid(), request);
        // A bound far above the second the end takes, for a loaded machine.
        EXPECT_TRUE(program.process.waitForFinished(20000 * TimeScale)) << "the program still waits on the server";
        const std::string errors = program.Errors();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(program.process.exitCode(), 0) << errors;
        EXPECT_EQ(program.InstanceFiles(), std::vector<std::string>{});
        EXPECT_TRUE(textfile::exists(program.home.file("EC5_EN/projects.dat")));
    }
}

// The program is judged by its own connection, never by whether the
// server answers someone else: a forwarding tunnel whose one stream (the
// program's own) stalls while the server still serves every other
// connection. With the main window up, or a box open (the terms of use), a
// request to end closes the program by its own close (the instance file
// removed, the project list saved) before anything waits on the display,
// and it ends without waiting on its windows. Where the program already
// waits on the stalled connection when the request comes (a call taken by
// polling puts its status text on the clipboard, which asks the server),
// it cannot come to its close: it ends by itself a few seconds later all
// the same, its instance file removed, and says that its close was cut
// short while it waits on the X server, with an exit status of its own.
TEST_F(X11Window, ARequestToEndEndsTheProgramWhoseOwnConnectionStalled)
{
    NEED_X(x);
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        bool polledCall;  // a call taken by polling after the stall
        int request;
        int exitCode;
    } cases[] = {
        {"the main window up, SIGTERM", {"fileautom"}, false, SIGTERM, 0},
        {"the main window up, SIGHUP", {"fileautom"}, false, SIGHUP, 0},
        {"the terms of use open, SIGINT", {}, false, SIGINT, 0},
        {"a polled call waiting on the display, SIGTERM", {"fileautom"}, true, SIGTERM, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::XDisplayRelay relay(x.display);
        Program program(x, c.arguments);
        program.UseDisplay(relay.display());
        if (!c.arguments.empty())
            program.WriteCall("fileautomation", 1,
                              CallHead + "101\n1\n501\n" + (c.polledCall ? "601\n" : "") + Member);
        ASSERT_TRUE(program.Start());
        if (!c.arguments.empty()) {
            ASSERT_TRUE(program.WaitForAnswerFile(1));
        }
        // The one window that shows: the main window, or the terms of use.
        ASSERT_TRUE(program.WaitForMainWindow());
        const std::string projects = program.home.file("EC5_EN/projects.dat");
        const bool listBefore = textfile::exists(projects);
        // The window has settled: the program waits for its next event (a
        // program that polls for calls blinks its indicator meanwhile).
        ASSERT_TRUE(program.Wait("the program waiting for its next event on a quiet display", [&] {
            return (c.polledCall || relay.QuietFor(std::chrono::milliseconds(500))) &&
                   MainThreadOf(program.Pid()) == MainThread::WaitsForEvents;
        }));
        relay.StallBusiest();
        if (c.polledCall) {
            program.WriteCall("fileautomation", 2, CallHead + "502\n" + Member);
            ASSERT_TRUE(program.Wait("the program waiting on the stalled display for the polled call", [&] {
                return MainThreadOf(program.Pid()) == MainThread::WaitsOnSomething;
            }));
        }
        ::kill(program.Pid(), c.request);
        EXPECT_TRUE(program.process.waitForFinished(20000 * TimeScale)) << "the program still waits on the server";
        const std::string errors = program.Errors();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(program.process.exitCode(), c.exitCode) << errors;
        EXPECT_EQ(program.InstanceFiles(), std::vector<std::string>{});
        if (c.exitCode == 0) {
            EXPECT_TRUE(textfile::exists(projects));
            EXPECT_EQ(errors.find("made no progress"), std::string::npos) << errors;
        } else {
            EXPECT_EQ(textfile::exists(projects), listBefore);
            EXPECT_NE(errors.find("Veltrano: asked to end, the program made no progress in its close for 3 seconds "
                                  "(it waits on the X server on DISPLAY=" +
                                  relay.display() + ", which does not answer), so it ended without finishing its close"),
                      std::string::npos)
                << errors;
        }
    }
}

// A display whose connections after the display checks stall or are
// closed during the window library's start (a forwarding tunnel whose new
// streams stall, a server that drops the connection): the start ends by
// itself with the plain message naming DISPLAY and exit code 3, never the
// window library's own exit; a request to end during such a start ends it
// at once. The call stays in its file, and no instance file is left.
TEST_F(X11Window, AStartWhoseOwnConnectionFailsEndsWithThePlainMessage)
{
    NEED_X(x);
    using Fault = testutil::XDisplayRelay::Fault;
    const QString folder = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath();
    const struct {
        const char* what;
        QString program;
        int checks;  // the display checks' connections before the window library's
        Fault fault;
        int request;
    } cases[] = {
        {"veltrano, stalled", QString(), 2, Fault::Stall, 0},
        {"veltrano, stalled, SIGTERM", QString(), 2, Fault::Stall, SIGTERM},
        {"veltrano, closed", QString(), 2, Fault::Close, 0},
        {"the window program, closed", folder + "/veltrano-window", 1, Fault::Close, 0},
        {"the report generator, stalled", folder + "/Folivex/folivex", 1, Fault::Stall, 0},
        {"the report generator, closed", folder + "/Folivex/folivex", 1, Fault::Close, 0},
    };
    // Job 503 needs the window: the call is left to the window program.
    const std::string call = CallHead + "101\n503\n999\n" + Member;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::XDisplayRelay relay(x.display);
        // The setup and the first few requests pass.
        relay.FailFrom(c.checks + 1, 400, c.fault);
        Program program(x, {"fileautom"});
        program.UseDisplay(relay.display());
        program.WriteCall("fileautomation", 1, call);
        ASSERT_TRUE(program.Start(c.program));
        if (c.request != 0) {
            ASSERT_TRUE(program.Wait("the window library's connection",
                                     [&] { return relay.Connections() > c.checks; }));
            ::kill(program.Pid(), c.request);
        }
        EXPECT_TRUE(program.process.waitForFinished(30000 * TimeScale)) << "the start never ends";
        EXPECT_TRUE(EndedAsWithoutADisplay(program.process, program.Errors(), relay.display(), c.request != 0));
        EXPECT_EQ(testutil::readAll(program.home.file("fileautomation/call1.dat")), call);
        EXPECT_EQ(program.InstanceFiles(), std::vector<std::string>{});
    }
}

// A crash while the start asks for the terms of use (the window and the
// project set up, the first window not yet shown) is told as a crash of the
// start with its signal, and the program ends by that signal, its instance
// file removed.
TEST_F(X11Window, ACrashBeforeTheFirstWindowIsToldAndLeavesNoInstanceFile)
{
    NEED_X(x);
    Program program(x, {});
    program.process.setChildProcessModifier([] {
        OwnGroupDiesWithTheTest();
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    });
    ASSERT_TRUE(program.Start());
    // The terms of use are the one window that shows.
    ASSERT_TRUE(program.WaitForMainWindow());
    ASSERT_EQ(program.InstanceFiles().size(), 1u) << program.Seen();
    ::kill(program.Pid(), SIGSEGV);
    ASSERT_TRUE(program.Ended());
    const std::string errors = program.Errors();
    EXPECT_EQ(program.process.exitStatus(), QProcess::CrashExit) << errors;
    EXPECT_EQ(program.process.exitCode(), SIGSEGV) << errors;
    EXPECT_NE(errors.find("Veltrano: the program crashed during its start, before its window first showed (SIGSEGV, "
                          "a segmentation fault): this is a fault of the program, not of the display."),
              std::string::npos)
        << errors;
    EXPECT_EQ(program.InstanceFiles(), std::vector<std::string>{});
}

// A request to end (SIGTERM, as at a logout) keeps a model that holds work
// no one saved as a recovery copy in the user's state folder and says where
// on the error output; here the work is the model an update left, which a
// start with "directshow" restores as unsaved. The next interactive start
// offers the copy in a box: Yes opens it as unsaved work again (a request to
// end keeps it anew), No removes it (the start's own model is no unsaved
// work), Escape keeps it for a later start.
namespace {

// The example floor beam with its spacing changed from 600 to the one
// given; "" where the example is not as expected.
std::string FloorBeamWithSpacing(const std::string& spacing)
{
    std::vector<std::string> lines;
    if (textfile::readLines(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", lines) != 0)
        return "";
    const auto at = std::find(lines.begin(), lines.end(), "[ ==== 201 ==== ]");
    if (at == lines.end() || at + 1 == lines.end() || at[1] != "600.00")
        return "";
    at[1] = spacing;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The spacing an input file (a recovery copy) holds.
std::string SpacingOf(const std::string& path)
{
    std::vector<std::string> lines;
    if (textfile::readLines(path, lines) != 0)
        return "?";
    const auto at = std::find(lines.begin(), lines.end(), "[ ==== 201 ==== ]");
    return at != lines.end() && at + 1 != lines.end() ? at[1] : std::string("?");
}

// Starts the program as the start after an update does ("directshow"),
// with the model the update kept (autosave.tmp), which it restores as
// unsaved work, and the user's state folder given; true once its main
// window shows with that model.
::testing::AssertionResult StartWithTheUpdatesModel(Program& program, const std::string& model,
                                                    const std::string& stateFolder)
{
    QProcessEnvironment environment = program.process.processEnvironment();
    environment.insert("XDG_STATE_HOME", QString::fromStdString(stateFolder));
    program.process.setProcessEnvironment(environment);
    program.home.write("autosave.tmp", model);
    if (!program.Start())
        return ::testing::AssertionFailure() << "the program did not start";
    if (auto shown = program.WaitForMainWindow(); !shown)
        return shown;
    if (textfile::exists(program.home.file("autosave.tmp")))
        return ::testing::AssertionFailure() << "the update's model was not restored";
    return ::testing::AssertionSuccess();
}

// The files of a folder (the recovery copies of the user's state folder).
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The display goes while the model holds work no one saved (the X server
// of a desktop session ends first, a forwarded display drops; here every
// connection of the program's display is closed): the window cannot go
// on, and the program ends with the plain message naming DISPLAY and exit
// code 3, but only after what its close saves, which needs no display: the
// model kept as a recovery copy, whose place it tells, and the project
// list; its instance file is removed.
TEST_F(X11Window, ALostDisplayKeepsUnsavedWorkAsARecoveryCopy)
{
    NEED_X(x);
    const std::string changed = FloorBeamWithSpacing("725.00");
    ASSERT_NE(changed, "");
    testutil::TempDir state;
    testutil::XDisplayRelay relay(x.display);
    Program program(x, {"directshow"});
    program.UseDisplay(relay.display());
    ASSERT_TRUE(StartWithTheUpdatesModel(program, changed, state.path()));
    relay.Drop();
    ASSERT_TRUE(program.Ended());
    const std::string errors = program.Errors();
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.process.exitCode(), 3) << errors;
    EXPECT_NE(errors.find("Veltrano: the connection to the X server on DISPLAY=" + relay.display() +
                          " broke, so the window cannot go on: the program ends, saving what its close saves"),
              std::string::npos)
        << errors;
    const std::vector<std::string> kept = FilesIn(state.file("veltrano"));
    ASSERT_EQ(kept.size(), 1u) << errors;
    EXPECT_NE(errors.find("it is kept as a recovery copy in \"" + kept[0] + "\""), std::string::npos) << errors;
    EXPECT_EQ(SpacingOf(kept[0]), "725.00");
    EXPECT_TRUE(textfile::exists(program.home.file("EC5_EN/projects.dat")));
    EXPECT_EQ(program.InstanceFiles(), std::vector<std::string>{});
}

TEST_F(X11Window, ARequestToEndKeepsUnsavedWorkThatTheNextStartOffers)
{
    NEED_X(x);
    // The example floor beam with its spacing changed from 600 to 725 mm.
    const std::string changed = FloorBeamWithSpacing("725.00");
    ASSERT_NE(changed, "");
    const struct {
        const char* key;
        bool keptForLater;  // the offered copy is still there after the start
        bool keptAgain;     // the request to end of that start keeps a copy of its own
    } cases[] = {{"y", false, true}, {"n", false, false}, {"Escape", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        testutil::TempDir state;
        const std::string copies = state.file("veltrano");
        const auto recoveryCopies = [&copies] { return FilesIn(copies); };
        const auto spacingOf = SpacingOf;
        Program program(x, {"directshow"});
        ASSERT_TRUE(StartWithTheUpdatesModel(program, changed, state.path()));
        ::kill(program.Pid(), SIGTERM);
        ASSERT_TRUE(program.Ended());
        EXPECT_EQ(program.process.exitCode(), 0) << program.Errors();
        const std::vector<std::string> kept = recoveryCopies();
        ASSERT_EQ(kept.size(), 1u) << program.Errors();
        EXPECT_NE(program.Errors().find("it is kept as a recovery copy in \"" + kept[0] + "\""), std::string::npos)
            << program.Errors();
        EXPECT_EQ(spacingOf(kept[0]), "725.00");

        // The next start, on the same program folder: the box of the offer
        // is its one window.
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.WaitForMainWindow());
        const std::string box = program.main;
        ASSERT_TRUE(program.Keys(box, c.key));
        ASSERT_TRUE(program.Wait("the main window after the box", [&] {
            const auto windows = program.Windows();
            return windows.size() == 1 && windows[0] != box;
        }));
        EXPECT_EQ(textfile::exists(kept[0]), c.keptForLater);
        ::kill(program.Pid(), SIGTERM);
        ASSERT_TRUE(program.Ended());
        EXPECT_EQ(program.process.exitCode(), 0) << program.Errors();
        std::vector<std::string> after = recoveryCopies();
        after.erase(std::remove(after.begin(), after.end(), kept[0]), after.end());
        ASSERT_EQ(after.size(), c.keptAgain ? 1u : 0u) << program.Errors();
        if (c.keptAgain) {
            EXPECT_EQ(spacingOf(after[0]), "725.00");
        }
    }
}

// A start held up by a machine too busy to give the program its turn (here
// the extreme: the program stopped for 6 seconds, longer than a display may
// stand) goes on once it runs again: the wait for the X server, in the
// display check and in the window library's start, is judged by the
// program's progress, not by the clock, and a working display is never
// told as one where no X server answers.
TEST_F(X11Window, AStartHeldUpByABusyMachineGoesOnOnAWorkingDisplay)
{
    NEED_X(x);
    const struct {
        const char* what;
        int connections;  // the connection during whose wait the program is stopped
    } cases[] = {{"the display check", 1}, {"the window library's start", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::XDisplayRelay relay(x.display);
        // Every part a tenth of a second late each way: each wait lasts.
        relay.Delay(std::chrono::milliseconds(100));
        Program program(x, {"fileautom"});
        program.UseDisplay(relay.display());
        program.WriteCall("fileautomation", 1, CallHead + "101\n503\n" + Member);
        ASSERT_TRUE(program.Start(QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath() + "/veltrano-window"));
        ASSERT_TRUE(program.Wait("the connection", [&] { return relay.Connections() >= c.connections; }));
        ::kill(program.Pid(), SIGSTOP);
        std::this_thread::sleep_for(std::chrono::seconds(6));
        ::kill(program.Pid(), SIGCONT);
        ASSERT_TRUE(program.WaitForAnswerFile(1)) << program.Errors();
        ASSERT_TRUE(program.WaitForMainWindow());
        ::kill(program.Pid(), SIGTERM);
        ASSERT_TRUE(program.Ended());
        EXPECT_EQ(program.process.exitCode(), 0) << program.Errors();
        EXPECT_EQ(program.Errors().find("no X server answers"), std::string::npos) << program.Errors();
    }
}

// Over a slow display (every part passed late each way, as over a distant
// link) the start goes on, and a request to end while the first call runs
// is honoured by the program's own close, also where a round trip takes
// longer than half a second: the call stops before its next job and stays
// in its file, the instance file is removed and the project list saved,
// and the exit status says all went well.
TEST_F(X11Window, OverASlowDisplayARequestToEndIsAWholeClose)
{
    NEED_X(x);
    testutil::XDisplayRelay relay(x.display);
    relay.Delay(std::chrono::milliseconds(50));
    Program program(x, {"fileautom"});
    program.UseDisplay(relay.display());
    std::string jobs = "101\n";
    for (int i = 0; i < 200000; ++i)
        jobs += "1\n";
    const std::string call = CallHead + jobs + "301\n503=copy.txt\n502\n" + Member;
    program.WriteCall("fileautomation", 1, call);
    ASSERT_TRUE(program.Start());
    // The window program has its instance number once it runs the call.
    ASSERT_TRUE(program.Wait("the instance file", [&] { return !program.InstanceFiles().empty(); }));
    relay.Delay(std::chrono::milliseconds(300));
    ::kill(program.Pid(), SIGTERM);
    EXPECT_TRUE(program.process.waitForFinished(20000 * TimeScale)) << "the program did not end";
    const std::string errors = program.Errors();
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.process.exitCode(), 0) << errors;
    EXPECT_EQ(program.InstanceFiles(), std::vector<std::string>{});
    EXPECT_TRUE(textfile::exists(program.home.file("EC5_EN/projects.dat")));
    EXPECT_EQ(testutil::readAll(program.home.file("fileautomation/call1.dat")), call);
    EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/answer1.dat")));
}

// A call that the program a user starts answers itself and hands over to
// the window program: a request to end at any moment of the hand-over
// (before the window program's first steps are done, while it checks the
// display, while its window library starts, once it runs) ends the program
// with its instance file removed.
TEST_F(X11Window, ARequestDuringTheHandOverLeavesNoInstanceFile)
{
    NEED_X(x);
    for (const int delay : {0, 20, 50, 150, 300}) {
        SCOPED_TRACE("SIGTERM " + std::to_string(delay) + " ms after the hand-over");
        Program program(x, {"fileautom"});
        program.WriteCall("fileautomation", 1, CallHead + "101\n1\n301\n502\n" + Member);
        ASSERT_TRUE(program.Start());
        const std::string exe = "/proc/" + std::to_string(program.Pid()) + "/exe";
        ASSERT_TRUE(program.Wait("the hand-over", [&] {
            std::error_code error;
            return fs::read_symlink(exe, error).filename() == "veltrano-window";
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(program.Pid(), SIGTERM);
        ASSERT_TRUE(program.Ended());
        EXPECT_EQ(program.process.exitCode(), 0) << program.Errors();
        EXPECT_TRUE(textfile::exists(program.home.file("fileautomation/answer1.dat")));
        EXPECT_EQ(program.InstanceFiles(), std::vector<std::string>{});
    }
}

// Closing with second-pass jobs waiting asks whether to run them: Escape
// keeps the program and the jobs, Yes runs them (answer line 3 is 2), No
// declines them (3); either is followed by the save question, whose No
// ends the program.
TEST_F(X11Window, WaitingSecondPassJobsAreAskedAboutAtTheClose)
{
    NEED_X(x);
    for (const auto& [key, mark] : {std::pair<std::string, std::string>{"y", "2"}, {"n", "3"}}) {
        SCOPED_TRACE(key);
        Program program(x, {"fileautom"});
        program.WriteCall("fileautomation", 1, CallHead + "101\n1\n1301\n1501\n" + Member);
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.WaitForCallTaken(1));
        ASSERT_TRUE(program.WaitForMainWindow());

        std::string box;
        ASSERT_TRUE(program.AltF4(box));
        ASSERT_TRUE(program.Keys(box, "Escape"));
        ASSERT_TRUE(program.Kept());
        EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/answer1.dat")));

        ASSERT_TRUE(program.AltF4(box));
        ASSERT_TRUE(program.Keys(box, key));
        // The jobs do not save the user's model: the save question follows.
        std::string save;
        ASSERT_TRUE(program.WaitForOtherWindow(save, "save question after the jobs were answered", {box}));
        ASSERT_TRUE(program.Keys(save, "n"));
        ASSERT_TRUE(program.Ended());
        std::vector<std::string> answer;
        ASSERT_EQ(textfile::readLines(program.home.file("fileautomation/answer1.dat"), answer), 0);
        ASSERT_GE(answer.size(), 3u);
        EXPECT_EQ(answer[2], mark);
    }
}

// A clipboard call that ends the program (998): its last answer is read
// from the clipboard after the program has ended (no clipboard manager
// runs here), and the keeper of the answer ends once it was read.
TEST_F(X11Window, ClipboardAnswerIsReadAfterTheProgramEnded)
{
    NEED_X(x);
    Program program(x, {"clipboard"});
    // xclip serves the call until the program takes the clipboard over; it
    // takes the clipboard after it went to the background, so the call is
    // read back before the program starts.
    const std::string call = CallHead + "101\n1\n301\n502\n998\n" + Member;
    ASSERT_TRUE(x.Run({"sh", "-c", "xclip -selection clipboard >/dev/null 2>&1"}, call).ok);
    ASSERT_TRUE(program.Wait("the call on the clipboard", [&] {
        return x.Run({"xclip", "-o", "-selection", "clipboard"}).out + "\n" == call;
    }, true));
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.Ended());
    EXPECT_EQ(program.process.exitCode(), 0);
    const Result read = x.Run({"xclip", "-o", "-selection", "clipboard"});
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.out, "VELTRANO CLOSED");
    // Once read, the keeper lets the clipboard go (asking who owns it is
    // no read, which would keep it longer).
    EXPECT_TRUE(program.Wait("the clipboard let go", [&] { return x.x.ClipboardOwner() == XCB_WINDOW_NONE; }, true));
}

// A first file call that closes the program is answered and closed by the
// program a user starts, which leaves its last status text with the
// clipboard manager, in the format of setting P511, as the window program
// leaves its clipboard at its end: plain text in place of what was there,
// the registered format beside it. With no manager running there is no one
// to leave it with and the program just ends.
TEST_F(X11Window, ClosedFirstCallLeavesItsStatusTextWithTheClipboardManager)
{
    NEED_X(x);
    const struct {
        const char* jobs;
        bool plainText;
        std::string last;
    } cases[] = {
        {"501\n998\n", true, "VELTRANO CLOSED"},
        {"501\n999\n", true, "VELTRANO STARTED"},
        {"501\n998\n", false, "VELTRANO CLOSED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.jobs) + (c.plainText ? " plain text" : " registered format"));
        ClipboardManagerDouble manager(x.display);
        ASSERT_TRUE(manager.Ready());
        Program program(x, {"fileautom"});
        // Another program's text on the clipboard before the call.
        ASSERT_TRUE(x.Run({"sh", "-c", "xclip -selection clipboard >/dev/null 2>&1"}, "Text before").ok);
        ASSERT_TRUE(program.Wait("the text before on the clipboard", [&] {
            return x.Run({"xclip", "-o", "-selection", "clipboard"}).out == "Text before";
        }, true));
        if (!c.plainText) {
            std::vector<std::string> settings;
            ASSERT_EQ(textfile::readLines(program.home.file("EC5_EN/model001.dat"), settings), 0);
            std::replace(settings.begin(), settings.end(), std::string("511;1"), std::string("511;2"));
            ASSERT_EQ(textfile::writeLinesAtomic(program.home.file("EC5_EN/model001.dat"), settings), 0);
        }
        program.WriteCall("fileautomation", 1, CallHead + c.jobs + "[ ==== 999 ==== ]\n");
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.Ended());
        EXPECT_EQ(program.process.exitCode(), 0);
        EXPECT_TRUE(textfile::exists(program.home.file("fileautomation/answer1.dat")));
        EXPECT_EQ(manager.Saves(), 1);
        const auto saved = manager.Saved();
        const auto text = [&saved](const char* target) {
            const auto at = saved.find(target);
            std::string t = at == saved.end() ? std::string("(none)") : at->second;
            while (!t.empty() && (t.back() == '\n' || t.back() == '\0'))
                t.pop_back();
            return t;
        };
        if (c.plainText) {
            for (const char* target : {"UTF8_STRING", "text/plain", "STRING", "TEXT"})
                EXPECT_EQ(text(target), c.last) << target;
            EXPECT_EQ(saved.count(platform::ZentravixMimeType), 0u);
            // Read back from the manager as any program reads the clipboard.
            EXPECT_EQ(x.Run({"xclip", "-o", "-selection", "clipboard"}).out, c.last);
        } else {
            ASSERT_EQ(saved.count(platform::ZentravixMimeType), 1u);
            const std::string bytes = saved.at(platform::ZentravixMimeType);
            ASSERT_FALSE(bytes.empty());
            EXPECT_EQ(bytes.back(), '\0');
            EXPECT_EQ(text(platform::ZentravixMimeType), c.last);
            EXPECT_EQ(text("UTF8_STRING"), "Text before");
        }
    }
    // No manager: the call is answered and the program ends all the same.
    Program program(x, {"fileautom"});
    program.WriteCall("fileautomation", 1, CallHead + "501\n998\n[ ==== 999 ==== ]\n");
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.Ended());
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_TRUE(textfile::exists(program.home.file("fileautomation/answer1.dat")));
}

// The axes picture of the data folder (modules/xyz.bmp) takes its own
// small place beside the start page's member figure: the figure keeps the
// size it has without it.
TEST_F(X11Window, AxesPictureLeavesTheStartPageFigureItsSize)
{
    NEED_X(x);
    // The window of this process joins the test's session as the programs
    // the tests start do.
    for (const char* name : {"XAUTHORITY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        ::unsetenv(name);
    for (const auto& [name, value] : SessionOf(x.display))
        ::setenv(name.c_str(), value.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    App();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QSize sizes[2];
    for (int with = 0; with < 2; ++with) {
        ProgramHome home;
        if (with) {
            fs::create_directories(home.dir.file("EC5_EN/modules"));
            QImage axes(60, 40, QImage::Format_RGB888);
            axes.fill(Qt::white);
            ASSERT_TRUE(axes.save(QString::fromStdString(home.dir.file("EC5_EN/modules/xyz.bmp")), "BMP"));
        }
        TpaaikkunaFRM window({});
        ASSERT_TRUE(ShowAndWait(window, true, 1500, 900));
        window.PageControl1->setCurrentIndex(TpaaikkunaFRM::StartPage);
        // The window shows on the server, laid out at its size.
        ASSERT_TRUE(x.WaitFor([&] {
            return window.windowHandle() && window.windowHandle()->isExposed() && window.MalliKuva->width() > 0;
        }));
        sizes[with] = window.MalliKuva->size();
        if (with) {
            const QLabel* axes = window.findChild<QLabel*>("Image2");
            ASSERT_NE(axes, nullptr);
            EXPECT_TRUE(axes->isVisible());
        }
        window.hide();
    }
    EXPECT_GT(sizes[0].width(), 600);
    EXPECT_EQ(sizes[1].width(), sizes[0].width());
    // The picture's row (at most 80 pixels high) is all the figure gives up.
    EXPECT_GE(sizes[1].height(), sizes[0].height() - 90);
}

// On X11 too the programs read their command line as the window library
// of the build does: the X11 platform's options (-display, -geometry, ...)
// are the library's where it tries X11, wherever they stand, and the
// program's where it does not (the platform named last is another, or
// comes first of a list); the last -platform counts.
TEST_F(X11Window, TheProgramsReadTheirCommandLineAsTheWindowLibraryDoesOnX11)
{
    NEED_X(x);
    const std::string probe = WINDOWOPTIONS_PROBE;
    const std::vector<std::string> lines[] = {
        {"env", "-u", "QT_QPA_PLATFORM", probe, "-display", x.display, "-geometry", "9x9", "-title", "t", "-icon",
         "i", "-name", "n", "-nograb", "-dograb", "fileautom"},
        {"env", "-u", "QT_QPA_PLATFORM", probe, "-platform", "offscreen", "-geometry", "9x9", "-platform", "xcb",
         "--display", x.display, "x"},
        {"env", "-u", "QT_QPA_PLATFORM", probe, "x", "-display"},
        {"env", "QT_QPA_PLATFORM=xcb;offscreen", probe, "-display", x.display, "x"},
        {"env", "QT_QPA_PLATFORM=offscreen;xcb", probe, "-display", x.display, "x"},
    };
    for (const auto& line : lines) {
        const Result read = x.Run(line);
        EXPECT_TRUE(read.ok) << read.out;
        EXPECT_EQ(read.out, "same");
    }
}

// A calling program that names the platform and the display on the command
// line before the mode (DISPLAY unset) has its call answered on that
// display: the mode is the program's first own argument, and the display
// the one the X11 platform connects to.
TEST_F(X11Window, ThePlatformAndDisplayOfTheCommandLineBeforeTheModeAnswerTheCall)
{
    NEED_X(x);
    Program program(x, {"-platform", "xcb", "-display", x.display, "fileautom"});
    QProcessEnvironment environment = program.process.processEnvironment();
    environment.remove("DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.process.setProcessEnvironment(environment);
    // Job 503 is the window program's.
    program.WriteCall("fileautomation", 1, CallHead + "101\n1\n301\n503=copy.txt\n" + Member);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.WaitForAnswerFile(1));
    ASSERT_TRUE(program.WaitForMainWindow());
    EXPECT_TRUE(textfile::exists(program.home.file("copy.txt")));
    program.process.terminate();
    ASSERT_TRUE(program.Ended());
    EXPECT_EQ(program.process.exitCode(), 0) << program.Errors();
    EXPECT_EQ(program.InstanceFiles(), std::vector<std::string>{});
}
