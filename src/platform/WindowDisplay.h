// Whether a window program can reach its display before it makes its
// application object. On X11 the window library ends the program by abort
// (and a core file) when no X server answers; the programs check first and
// say plainly what is missing and how to run without a window.
//
// An X server may also take the connection and never answer it, or answer
// its setup and then no request (a server that hangs or was stopped, a
// forwarded display whose far end is gone): the window library would wait
// for it for ever. The check connects as the window library does and asks
// the server one question; it gives up once its connection has stood for
// AnswerSeconds (Standing: judged by the program's progress, not by the
// clock, so that a program starved of processor time is not taken for one
// whose server does not answer), and it ends at once when the program is
// asked to end. What the window library then meets on its own connection
// is watched by WindowStart.h.
//
// Nothing here needs a window library: the xcb library is loaded only for
// the check.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace windowdisplay {

// The exit status of a window program started without a display.
constexpr int NoDisplayExitCode = 3;

// How long a connection to an X server may stand (nothing comes while the
// program waits for it) before the server is taken for one that does not
// answer.
constexpr int AnswerSeconds = 5;

// The longest the check of a display waits by the clock, however the
// exchange moves: a connection and one request take a few round trips even
// over a slow link, and a server that trickles its answer (each byte
// waking the program, so that it never stands) is not waited for without
// end.
constexpr int MostCheckSeconds = 60;

using Clock = std::chrono::steady_clock;

// How long something a program waits for has stood, judged by the
// program's own progress rather than by the clock: each look adds the
// time since the look before, but never more than MostStep, so that the
// time a watch was itself held up (a machine so busy that its steps come
// seconds apart) is not taken for standing; a look that saw the program
// move starts anew.
class Standing {
public:
    static constexpr std::chrono::milliseconds MostStep{200};
    explicit Standing(Clock::time_point now = Clock::now()) : last_(now) {}
    void Moved(Clock::time_point now)
    {
        stood_ = Clock::duration::zero();
        last_ = now;
    }
    void Stood(Clock::time_point now)
    {
        stood_ += std::min<Clock::duration>(now - last_, MostStep);
        last_ = now;
    }
    bool For(Clock::duration time) const { return stood_ >= time; }

private:
    Clock::time_point last_;
    Clock::duration stood_ = Clock::duration::zero();
};

// The state of a thread of this process as /proc names it in its stat
// file (statPath, "/proc/self/task/<id>/stat"): 'R' running or about to,
// 'D' waiting for the disk, 'S' waiting for something else, ...; '?' when
// it cannot be read. Reads with no allocation.
char ThreadState(const char* statPath);

// What the check found: empty problem when the window can open (or the
// window library tells for itself), else the plain reason, naming DISPLAY:
// "no X display was found: ...". endRequested: the program was asked to end
// while it waited for the X server (problem is then empty).
struct Finding {
    std::string problem;
    bool endRequested = false;
};

// A window program's command line as the window library reads it. The
// window library takes its own options out of the command line wherever
// they stand, each also written with two dashes, in this order of its
// parts: the platform's (-platform NAME, -platformpluginpath PATH,
// -platformtheme NAME, -qwindowgeometry, -qwindowtitle and -qwindowicon
// VALUE, and while the platform named so far is xcb also -geometry, -title
// and -icon VALUE: each taken alone where it stands last, without a
// value); then, where it tries the X11 platform, that platform's (-display
// NAME, -name NAME, -visual ID, -nograb, -dograb); then its own
// (-qmljsdebugger VALUE or =VALUE, -plugin NAME, -reverse, -testability,
// -style NAME or =NAME, -session ID, -stylesheet FILE or =FILE,
// -widgetcount, -qdevel, -qdebug). Of these, -plugin too is taken alone
// where it stands last; any other that stands last without its value is
// left to the program. Of several -platform the last one counts.
struct WindowOptions {
    // The program's own arguments (after its name), in their order.
    std::vector<std::string> arguments;
    // The platform named: by the last -platform (or --platform) of the
    // command line, else by QT_QPA_PLATFORM; "" for none.
    std::string platform;
    // Where the platform was named: "the command line's -platform" (or
    // "--platform"), else "QT_QPA_PLATFORM".
    std::string platformNamedBy;
    // The X display that the command line's -display names where the X11
    // platform takes it (it then connects there, not to DISPLAY); "" for
    // none.
    std::string display;
    // The command line (after the program's name) of a start anew on the
    // offscreen platform, which the window library reads as it read this
    // one but for the platform: the platform's options that set something
    // (each with its value, as they were taken), "-platform offscreen",
    // then what the parts after the platform's were left, in its order (the
    // X11 platform's options, which nothing reads on offscreen, left out).
    // An option that stood last without its value, a -platform named more
    // than once or a value that looks like an option reads the same there:
    // the same program's arguments, the platform offscreen.
    std::vector<std::string> onOffscreen;
};
WindowOptions ReadWindowOptions(int argc, char** argv);

// What a window platform shows of the program's window.
enum class Showing {
    OnAScreen,       // a screen someone sees (as far as the platform's name tells)
    InMemory,        // offscreen, minimal: windows drawn in the program's memory alone
    NoWidgetWindow,  // vkkhrdisplay: Vulkan surfaces alone, never a window of widgets
    NoScreen,        // the window library found no screen for it (linuxfb, eglfs without their device)
};

// What the platform shows, told by its name: the name the window library
// gives the platform it started on, or the platform named, whose first
// entry of a list, up to a ';', is taken (these are always there to be
// taken), and whose options after a ':' do not count. Whether a platform
// finds a screen is told only once the window library has started
// (windowstart::PlatformTaken).
Showing ShowingOf(const std::string& platform);

// Whether the window platform shows the program's window to no one: for
// automation and tests, or no platform for widgets (ShowingOf is not
// OnAScreen). Its clipboard, too, lives in the program alone.
bool ShowsNoWindow(const std::string& platform);

// Why a platform that is not OnAScreen shows no one the program's window,
// in a few words ("it draws windows in the program's memory alone").
std::string WhyNoOneSees(Showing showing);

// Who waits on a start on a platform that shows no window: a person, who
// answers the window of a start without an automation call, or another
// program, which gives clipboard automation its calls on a clipboard that
// such a platform keeps in the program alone.
enum class Waiting { ForAPerson, ForAClipboardCall };

// The whole message for the error output of program, started on platform,
// which shows no window (why: not OnAScreen), where what waits could never
// come; chosenBy tells how the platform came to be chosen ("that
// QT_QPA_PLATFORM names"). Then withoutWindow, and where the calls are
// described.
std::string NoOneSeesTheWindowMessage(const std::string& program, const std::string& platform,
                                      const std::string& chosenBy, Showing why, Waiting waiting,
                                      const std::string& withoutWindow);

// Whether the window program starts on X11, from its arguments (the last
// "-platform NAME") and the environment (QT_QPA_PLATFORM, WAYLAND_DISPLAY): xcb named,
// or nothing named and no Wayland display there to be taken instead. Any
// other platform, or a list of platforms to fall back on, is left to the
// window library.
bool StartsOnX11(int argc, char** argv);

// The window platform the program would start on and, where that is X11,
// whether an X server on DISPLAY takes a connection whose setup answer is
// a success and answers a request, within AnswerSeconds.
Finding Check(int argc, char** argv);

// The problem where no X server answers on display (":0"), in the words of
// Finding.
std::string NoServerProblem(const std::string& display);

// The whole message for the error output of program: the reason, how to
// give a display, and then withoutWindow (how the program runs without one).
std::string Message(const std::string& program, const std::string& problem, const std::string& withoutWindow);

// The check as a window program makes it before anything else: returns
// when the program goes on; else ends the program (End) with
// NoDisplayExitCode (StatusWithoutAWindow) once the message is on the
// error output, or as
// EndAtRequest ends it where it was asked to end while it waited (nothing
// is said then, as at any request to end). First, while the program has no other thread, it
// names the X authority file in XAUTHORITY where that is not set, as the
// xcb library would find it (.Xauthority in HOME), so that connections
// made at once on two threads only read that name; and where the X11
// platform takes the command line's -display, it sets DISPLAY to that
// display, which every check, message and later start then names.
void EndWithoutWindow(int argc, char** argv, const std::string& program, const std::string& withoutWindow);

// The program's own close is over and gave status: an end by the watch of
// the run (WindowStart.h) from here on ends with that status. End says it
// too.
void CloseIsOver(int status);
// The status CloseIsOver was given; -1 while the close is not over.
int ClosedWith();
// The exit status of a program that ends because it cannot use a window (no
// display, one the window library cannot use, a window platform or a
// window library that does not load), where status is that failure's own:
// once the program's close is over (it has done all it was started for
// but what needs the window, as after an automation call that closed the
// program), the status its close gave; else status. Async-signal-safe.
int StatusWithoutAWindow(int status);

// Ends the program with status, its standard streams flushed and the files
// it owns removed (OwnedFiles.h). Where a wait
// for a connection was given up while its thread still connects, the
// program ends without the clean-up of an ordinary end (which unloads and
// frees what that thread may still use): as by _exit. A program that may
// have given up such a wait ends by this.
[[noreturn]] void End(int status);

// True once the program was asked to end: a request that its handler noted
// (stoprequest), or one held back (SIGTERM, SIGINT or SIGHUP blocked and
// waiting, as a program started with them blocked finds it).
bool EndRequested();

// Ends the program at a request to end (EndRequested) that came before it
// could honour it by its own close, the files it owns removed first: with
// status 0, nothing said, where the program takes requests itself (its
// handler noted this one, or it has a handler for the signal waiting);
// else, where the program leaves the signal to the system (the report
// generator), by that signal, as the system ends such a program, never
// with status 0 as if it had done its work. dispositions: the program's own
// dispositions of stoprequest::EndSignals, in that order, where others
// (a window platform's) may be in place; null for those in place.
// Async-signal-safe.
[[noreturn]] void EndAtRequest(const struct sigaction* dispositions);

// Ends the program by signal, as the system ends a program that leaves the
// signal to it (its default action: a core file where the signal makes one
// and the system keeps them). Async-signal-safe.
[[noreturn]] void EndBySignal(int signal);

// How a connection to the X server went.
enum class Reach {
    Connected,     // the server answered and took the connection (and answered a request, where asked)
    NoServer,      // no server there, or it refused the connection (or no xcb library)
    NoAnswer,      // nothing answered by the deadline
    EndRequested,  // the program was asked to end while it waited
};

// Connects to the X server that DISPLAY names, as xcb_connect(nullptr,
// &screen) does, but waits for it at most until deadline (by the clock: a
// whole exchange with the server has that bound), asking in steps of a
// tenth of a second whether the program was asked to end. The
// connection is made on a thread of its own, which takes no request to end
// (they come to the caller's thread). Where connection is given it gets
// the connection when Connected, for the caller to close with
// xcb_disconnect (the caller keeps the xcb library loaded while it uses
// it), else null. A wait given up leaves the connection to the thread,
// which closes it and ends as soon as the server answers or drops it.
Reach Connect(std::chrono::steady_clock::time_point deadline, xcb_connection_t** connection, int& screen);

// Whether the X server that DISPLAY names answers, as the check asks it: it
// takes a connection, its setup answer is a success and it answers a
// request. The connection is closed again. Waits as Connect, but until the
// thread that connects has stood for standFor (it neither ran nor spent
// processor time: Standing), and at most until deadline by the clock.
Reach Answers(Clock::duration standFor, Clock::time_point deadline);

} // namespace windowdisplay
