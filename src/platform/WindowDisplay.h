// Whether a window program can reach its display before it makes its
// application object. On X11 the window library ends the program by abort
// (and a core file) when no X server answers; the programs check first and
// say plainly what is missing and how to run without a window.
//
// An X server may also take the connection and never answer it (a server
// that hangs or was stopped, a forwarded display whose far end is gone):
// the window library would wait for it for ever. The check waits at most
// AnswerSeconds, and it ends at once when the program is asked to end.
//
// Nothing here needs a window library: the xcb library is loaded only for
// the check.
#pragma once

#include <chrono>
#include <string>

struct xcb_connection_t;

namespace windowdisplay {

// The exit status of a window program started without a display.
constexpr int NoDisplayExitCode = 3;

// The longest wait for an X server to answer a connection.
constexpr int AnswerSeconds = 5;

// What the check found: empty problem when the window can open (or the
// window library tells for itself), else the plain reason, naming DISPLAY:
// "no X display was found: ...". endRequested: the program was asked to end
// while it waited for the X server (problem is then empty).
struct Finding {
    std::string problem;
    bool endRequested = false;
};

// The window platform the program would start on, from its arguments
// ("-platform NAME") and the environment (QT_QPA_PLATFORM, DISPLAY,
// WAYLAND_DISPLAY), and, where that is X11, whether an X server answers on
// DISPLAY within AnswerSeconds. Any other platform, or a list of platforms
// to fall back on, is left to the window library.
Finding Check(int argc, char** argv);

// The whole message for the error output of program: the reason, how to
// give a display, and then withoutWindow (how the program runs without one).
std::string Message(const std::string& program, const std::string& problem, const std::string& withoutWindow);

// The check as a window program makes it before anything else: -1 when the
// program goes on; else the status it ends with: NoDisplayExitCode once
// the message is on the error output, or 0 when it was asked to end while
// it waited (nothing is said then, as at any request to end).
int StatusWithoutWindow(int argc, char** argv, const std::string& program, const std::string& withoutWindow);

// True once the program was asked to end: a request that its handler noted
// (stoprequest), or one held back (SIGTERM, SIGINT or SIGHUP blocked and
// waiting, as a program that hands its place on holds them for the one
// that takes it).
bool EndRequested();

// How a connection to the X server went.
enum class Reach {
    Connected,     // the server answered and took the connection
    NoServer,      // no server there, or it refused the connection (or no xcb library)
    NoAnswer,      // nothing answered by the deadline
    EndRequested,  // the program was asked to end while it waited
};

// Connects to the X server that DISPLAY names, as xcb_connect(nullptr,
// &screen) does, but waits for it at most until deadline, asking in steps
// of a tenth of a second whether the program was asked to end. The
// connection is made on a thread of its own, which takes no request to end
// (they come to the caller's thread). Where connection is given it gets
// the connection when Connected, for the caller to close with
// xcb_disconnect (the caller keeps the xcb library loaded while it uses
// it), else null. A wait given up leaves the connection to the thread,
// which closes it and ends as soon as the server answers or drops it.
Reach Connect(std::chrono::steady_clock::time_point deadline, xcb_connection_t** connection, int& screen);

} // namespace windowdisplay
