// The main window under a real X server, as a user and a calling program
// meet it: the test starts an X server of its own (Xvfb on a display number
// the server picks, -displayfd) and a window manager (openbox), starts the
// built program on it, and works it with real key presses and window-manager
// requests (xdotool, wmctrl) and the real clipboard (xclip). Nothing here
// needs a display from outside.
#include "testapp.h"
#include "TpaaikkunaFRM.h"
#include "PaintBox.h"
#include "Platform.h"
#include "testutil.h"
#include "textfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program to its end (at most timeoutMs) on the test's display; its
// standard output, trimmed of the last line end. ok is false when it did
// not start, did not end in time or ended with a failure.
struct Result {
    bool ok = false;
    std::string out;
};

std::string FindProgram(const std::string& name)
{
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (::access((std::string(dir) + "/" + name).c_str(), X_OK) == 0)
            return std::string(dir) + "/" + name;
    return "";
}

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

    Result Run(const std::vector<std::string>& command, int timeoutMs = 10000,
               const std::string& input = std::string()) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        process.setProcessEnvironment(environment);
        QStringList arguments;
        for (std::size_t i = 1; i < command.size(); ++i)
            arguments << QString::fromStdString(command[i]);
        process.start(QString::fromStdString(command[0]), arguments);
        Result r;
        if (!process.waitForStarted(timeoutMs))
            return r;
        if (!input.empty())
            process.write(input.data(), static_cast<qint64>(input.size()));
        process.closeWriteChannel();
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(2000);
            return r;
        }
        r.out = process.readAllStandardOutput().toStdString();
        while (!r.out.empty() && r.out.back() == '\n')
            r.out.pop_back();
        r.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        return r;
    }

    // Keeps asking until the answer holds (every 100 ms, at most timeoutMs).
    static bool WaitFor(const std::function<bool()>& holds, int timeoutMs = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (holds())
                return true;
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return holds();
    }

    ~XSession()
    {
        for (pid_t pid : {manager_, server_})
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                int status = 0;
                ::waitpid(pid, &status, 0);
            }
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
        // The server writes its display number to the pipe once it accepts
        // connections.
        int fds[2];
        if (::pipe(fds) != 0) {
            problem = "no pipe";
            return;
        }
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string fd = std::to_string(fds[1]);
        server_ = Spawn({xvfb, "-displayfd", fd, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, {});
        ::close(fds[1]);
        std::string number;
        pollfd waiting{fds[0], POLLIN, 0};
        while (::poll(&waiting, 1, 15000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            problem = "Xvfb did not start";
            return;
        }
        display = ":" + number;
        // The manager is there once it answers for itself; one that ended
        // before that is started again.
        for (int attempt = 0; attempt < 3 && !managerReady_; ++attempt) {
            manager_ = Spawn({openbox}, {"DISPLAY=" + display});
            managerReady_ = WaitFor([this] {
                int status = 0;
                if (::waitpid(manager_, &status, WNOHANG) == manager_) {
                    manager_ = -1;
                    return true;
                }
                return Run({"wmctrl", "-m"}, 2000).ok;
            }, 20000) && manager_ > 0;
        }
        if (!managerReady_) {
            problem = "openbox did not start";
            display.clear();
        }
    }

    static pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& extraEnvironment)
    {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e)
            environment.emplace_back(*e);
        for (const std::string& e : extraEnvironment)
            environment.push_back(e);
        std::vector<char*> argv, envp;
        for (const std::string& a : command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return started == 0 ? pid : -1;
    }

    pid_t server_ = -1;
    pid_t manager_ = -1;
    bool managerReady_ = false;
};

// Skips only when the packages are missing; an X server that does not
// start where they are is a failure.
#define NEED_X(session)                                                                      \
    XSession& session = XSession::Get();                                                     \
    if (!session.toolsThere)                                                                 \
        GTEST_SKIP() << "the X tools are not installed (" << session.problem << ")";         \
    ASSERT_TRUE(session.Ready()) << session.problem

// The built program on a copy of the shipped data folder, on the test's
// display, and its windows as the window manager sees them.
class Program : public BuiltProgram {
public:
    Program(const XSession& x, const std::vector<std::string>& arguments)
        : BuiltProgram(arguments, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", x.display}}), x_(x)
    {
    }
    bool Running() { return process.state() == QProcess::Running; }
    bool Ended(int timeoutMs = 15000)
    {
        return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
    }

    // The program's visible windows (ids), the main window first once known.
    std::vector<std::string> Windows() const
    {
        const Result r = x_.Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process.processId())});
        std::vector<std::string> ids;
        std::size_t at = 0;
        while (at < r.out.size()) {
            std::size_t end = r.out.find('\n', at);
            if (end == std::string::npos)
                end = r.out.size();
            if (end > at)
                ids.push_back(r.out.substr(at, end - at));
            at = end + 1;
        }
        return ids;
    }
    // Waits for the main window (the program's one visible window).
    bool WaitForMainWindow()
    {
        return XSession::WaitFor([this] {
            const auto w = Windows();
            if (w.size() == 1)
                main = w[0];
            return w.size() == 1;
        });
    }
    // Waits for a window of the program besides the main window and those
    // known (a box, a dialog or a menu it opened); its id, "" when none came.
    std::string WaitForOtherWindow(const std::vector<std::string>& known = {}, int timeoutMs = 15000)
    {
        std::string other;
        XSession::WaitFor(
            [&] {
                for (const std::string& w : Windows())
                    if (w != main && std::find(known.begin(), known.end(), w) == known.end())
                        other = w;
                return !other.empty();
            },
            timeoutMs);
        return other;
    }
    // Waits until the main window is again the program's only window.
    bool WaitForMainWindowAlone()
    {
        return XSession::WaitFor([this] { return Windows() == std::vector<std::string>{main}; });
    }

    void Keys(const std::string& window, const std::string& keys)
    {
        x_.Run({"xdotool", "windowactivate", "--sync", window}, 5000);
        x_.Run({"xdotool", "key", "--clearmodifiers", keys});
    }
    // The window manager's close of a window: what its close box does.
    void CloseBox(const std::string& window) { x_.Run({"wmctrl", "-i", "-c", window}); }
    // Alt+F4 on the main window: the box it opened, "" when none came. A
    // key that a busy window manager let pass (the window not yet active)
    // is pressed again, at most three times.
    std::string AltF4()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Keys(main, "alt+F4");
            if (std::string box = WaitForOtherWindow({}, 5000); !box.empty())
                return box;
        }
        return "";
    }
    // After an answer that keeps the program: the main window is alone
    // again and the program runs.
    ::testing::AssertionResult Kept()
    {
        if (!WaitForMainWindowAlone())
            return ::testing::AssertionFailure() << "the box or dialog stayed";
        if (!Running())
            return ::testing::AssertionFailure() << "the program ended";
        return ::testing::AssertionSuccess();
    }

    std::string main;

private:
    const XSession& x_;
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
    xcb_atom_t Atom(const std::string& name)
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
        const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return atom;
    }
    std::string Name(xcb_atom_t atom)
    {
        xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr);
        std::string name = r ? std::string(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r)) : "";
        std::free(r);
        return name;
    }
    xcb_window_t Owner(xcb_atom_t selection)
    {
        xcb_get_selection_owner_reply_t* r =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection), nullptr);
        const xcb_window_t owner = r ? r->owner : xcb_window_t{XCB_WINDOW_NONE};
        std::free(r);
        return owner;
    }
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
        while (xcb_generic_event_t* e = Next(3000)) {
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

// After an automation start whose call has run the window is the user's:
// Alt+F4, the close box and File > Quit ask whether to save the untitled
// model; Escape and the box's own close box keep the program; Yes shows
// the Save-as dialog; No ends the program.
TEST(X11Window, AfterAnAutomationStartTheCloseAsksAndEscapeKeepsTheProgram)
{
    NEED_X(x);
    Program program(x, {"fileautom"});
    program.WriteCall("fileautomation", 1, CallHead + "101\n1\n301\n502\n6\n" + Member);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(XSession::WaitFor([&] { return textfile::exists(program.home.file("fileautomation/answer1.dat")); }));
    ASSERT_TRUE(program.WaitForMainWindow());

    // Alt+F4 asks; Escape keeps the program.
    std::string box = program.AltF4();
    ASSERT_FALSE(box.empty()) << "Alt+F4 asked nothing";
    program.Keys(box, "Escape");
    ASSERT_TRUE(program.Kept());

    // The close box asks; the box's own close box keeps the program.
    program.CloseBox(program.main);
    box = program.WaitForOtherWindow();
    ASSERT_FALSE(box.empty()) << "the close box asked nothing";
    program.CloseBox(box);
    ASSERT_TRUE(program.Kept());

    // File > Quit asks; Yes shows the Save-as dialog of the untitled model,
    // whose Escape keeps the program.
    x.Run({"xdotool", "windowactivate", "--sync", program.main});
    x.Run({"xdotool", "mousemove", "--window", program.main, "20", "12", "click", "1"});
    const std::string menu = program.WaitForOtherWindow();
    ASSERT_FALSE(menu.empty()) << "the File menu did not open";
    x.Run({"xdotool", "key", "Up", "Return"});
    box = program.WaitForOtherWindow({menu});
    ASSERT_FALSE(box.empty()) << "File > Quit asked nothing";
    program.Keys(box, "y");
    const std::string saveAs = program.WaitForOtherWindow({menu, box});
    ASSERT_FALSE(saveAs.empty()) << "Yes showed no Save-as dialog";
    program.Keys(saveAs, "Escape");
    ASSERT_TRUE(program.Kept());

    // No ends the program without saving.
    box = program.AltF4();
    ASSERT_FALSE(box.empty());
    program.Keys(box, "n");
    ASSERT_TRUE(program.Ended());
    EXPECT_EQ(program.process.exitCode(), 0);
}

// Closing with second-pass jobs waiting asks whether to run them: Escape
// keeps the program and the jobs, Yes runs them (answer line 3 is 2), No
// declines them (3); either ends the program.
TEST(X11Window, WaitingSecondPassJobsAreAskedAboutAtTheClose)
{
    NEED_X(x);
    for (const auto& [key, mark] : {std::pair<std::string, std::string>{"y", "2"}, {"n", "3"}}) {
        SCOPED_TRACE(key);
        Program program(x, {"fileautom"});
        program.WriteCall("fileautomation", 1, CallHead + "101\n1\n1301\n1501\n" + Member);
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(XSession::WaitFor([&] { return !textfile::exists(program.home.file("fileautomation/call1.dat")); }));
        ASSERT_TRUE(program.WaitForMainWindow());

        std::string box = program.AltF4();
        ASSERT_FALSE(box.empty()) << "the close asked nothing";
        program.Keys(box, "Escape");
    ASSERT_TRUE(program.Kept());
        EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/answer1.dat")));

        box = program.AltF4();
        ASSERT_FALSE(box.empty());
        program.Keys(box, key);
        if (key == "n") {
            // Declined jobs leave the model to the user: the save question
            // follows, answered No.
            const std::string save = program.WaitForOtherWindow({box});
            ASSERT_FALSE(save.empty()) << "no save question after the jobs were declined";
            program.Keys(save, "n");
        }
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
TEST(X11Window, ClipboardAnswerIsReadAfterTheProgramEnded)
{
    NEED_X(x);
    Program program(x, {"clipboard"});
    // xclip serves the call until the program takes the clipboard over; it
    // takes the clipboard after it went to the background, so the call is
    // read back before the program starts.
    const std::string call = CallHead + "101\n1\n301\n502\n998\n" + Member;
    ASSERT_TRUE(x.Run({"sh", "-c", "xclip -selection clipboard >/dev/null 2>&1"}, 10000, call).ok);
    ASSERT_TRUE(XSession::WaitFor([&] {
        return x.Run({"xclip", "-o", "-selection", "clipboard"}, 5000).out + "\n" == call;
    }));
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.Ended(30000));
    EXPECT_EQ(program.process.exitCode(), 0);
    const Result read = x.Run({"xclip", "-o", "-selection", "clipboard"}, 5000);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.out, "VELTRANO CLOSED");
    // Once read, the keeper lets the clipboard go.
    EXPECT_TRUE(XSession::WaitFor(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            return !x.Run({"xclip", "-o", "-selection", "clipboard"}, 5000).ok;
        },
        10000));
}

// A first file call that closes the program is answered and closed by the
// program a user starts, which leaves its last status text with the
// clipboard manager, in the format of setting P511, as the window program
// leaves its clipboard at its end: plain text in place of what was there,
// the registered format beside it. With no manager running there is no one
// to leave it with and the program just ends.
TEST(X11Window, ClosedFirstCallLeavesItsStatusTextWithTheClipboardManager)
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
        ASSERT_TRUE(x.Run({"sh", "-c", "xclip -selection clipboard >/dev/null 2>&1"}, 10000, "Text before").ok);
        ASSERT_TRUE(XSession::WaitFor(
            [&] { return x.Run({"xclip", "-o", "-selection", "clipboard"}, 5000).out == "Text before"; }));
        if (!c.plainText) {
            std::vector<std::string> settings;
            ASSERT_EQ(textfile::readLines(program.home.file("EC5_EN/model001.dat"), settings), 0);
            std::replace(settings.begin(), settings.end(), std::string("511;1"), std::string("511;2"));
            ASSERT_EQ(textfile::writeLinesAtomic(program.home.file("EC5_EN/model001.dat"), settings), 0);
        }
        program.WriteCall("fileautomation", 1, CallHead + c.jobs + "[ ==== 999 ==== ]\n");
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.Ended(30000));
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
            EXPECT_EQ(x.Run({"xclip", "-o", "-selection", "clipboard"}, 5000).out, c.last);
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
    ASSERT_TRUE(program.Ended(30000));
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_TRUE(textfile::exists(program.home.file("fileautomation/answer1.dat")));
}

// The axes picture of the data folder (modules/xyz.bmp) takes its own
// small place beside the start page's member figure: the figure keeps the
// size it has without it.
TEST(X11Window, AxesPictureLeavesTheStartPageFigureItsSize)
{
    NEED_X(x);
    ::setenv("DISPLAY", x.display.c_str(), 1);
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
        QCoreApplication::processEvents();
        XSession::WaitFor([&] { return window.isVisible() && window.MalliKuva->width() > 0; }, 5000);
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
