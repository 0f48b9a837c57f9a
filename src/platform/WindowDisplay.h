// Whether a window program can reach its display before it makes its
// application object. On X11 the window library ends the program by abort
// (and a core file) when no X server answers; the programs check first and
// say plainly what is missing and how to run without a window.
//
// Nothing here needs a window library: the xcb library is loaded only for
// the check.
#pragma once

#include <string>

namespace windowdisplay {

// The exit status of a window program started without a display.
constexpr int NoDisplayExitCode = 3;

// The window platform the program would start on, from its arguments
// ("-platform NAME") and the environment (QT_QPA_PLATFORM, DISPLAY,
// WAYLAND_DISPLAY), and, where that is X11, whether an X server answers on
// DISPLAY. Empty when the window library can start (or tells for itself:
// any other platform, a list of platforms to fall back on), else the plain
// reason, naming DISPLAY: "no X display was found: ...".
std::string Problem(int argc, char** argv);

// The whole message for the error output of program: the reason, how to
// give a display, and then withoutWindow (how the program runs without one).
std::string Message(const std::string& program, const std::string& problem, const std::string& withoutWindow);

} // namespace windowdisplay
