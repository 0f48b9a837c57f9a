// The window library's start on its display (the construction of the
// application object) and the rest of a window program's run, watched by
// the program's own progress.
//
// The display check (WindowDisplay.h) found an X server that answers, but
// the window library's own connection may still fail: a server at its
// client limit refuses the next connection, one goes away, closes the
// connection or stops answering it in between (a forwarding tunnel whose
// one stream stalls while the server still serves others), or its setup
// answer is one the library refuses. The library then ends the program by
// abort (a core file) or by its own exit(1), or waits for the server for
// ever, deaf to a request to end. Later on, every step that waits on the
// server (the windows taken down at a request to end, a clipboard answer)
// may wait for ever in the same way.
//
// Whether the program moves is judged by its main thread alone: it moves
// while it runs or spends processor time (its event loop turns, a reply of
// its own connection comes in, a job runs), however slow the display; it
// stands while it waits and nothing comes. Whether the server answers a
// connection of someone else's says nothing of the program's own, and is
// never asked. How long it stood is counted by the watch's own steps
// (windowdisplay::Standing), so that a machine too busy to run the watch on
// time never makes a program that waits its turn look like one that stands.
//
// While a Guard lives (the start):
//  - on X11, where the window library's X11 platform plugin does not load
//    (a library it needs is missing or broken), the program says so with
//    the system's reason (which library did not load) and ends with exit
//    status 1: the server answers, and the display is not what failed;
//  - any other fatal message of the window library, its word that the X11
//    connection broke, or a fault that follows a connection to the X
//    server closed under it (the library reads a reply that never came),
//    ends the program as the check does where no X server answers: the
//    check's message on the error output, exit status NoDisplayExitCode,
//    no core file (on a platform other than X11, the library's own reasons
//    and then the same kind of message);
//  - any other fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: of the
//    window library or of the thread that reads the project meanwhile) is
//    a crash, as at any moment of the start (WatchTheStart);
//  - where the platform named (QT_QPA_PLATFORM, the last -platform) is not
//    one the window library has, the program says so, with the platforms
//    it has, and ends with exit status 1: the display is not what failed;
//  - where the Guard was given a Restart (the program goes on without
//    being seen), a platform of the machine's own devices that the window
//    library cannot start (eglfs, minimalegl without their device: it ends
//    the program by abort) starts the program anew on offscreen instead,
//    the library's own reasons said first; X11 and Wayland, displays to be
//    reached, end as above;
//  - each of these ends (but a crash) takes the status of the program's
//    close instead where that close is over already
//    (windowdisplay::StatusWithoutAWindow: a window program started after
//    an automation call that closed the program, only to put the call's
//    texts on the clipboard, ends with 0);
//  - the requests to end (SIGTERM, SIGINT, SIGHUP) are held back on the
//    thread that starts the library (and on every thread it makes
//    meanwhile; the program's other threads never take them), so that a
//    platform plugin that puts a handler of its own in place for them
//    (SIGTERM, SIGINT: linuxfb, eglfs, vkkhrdisplay) never takes one; the
//    program's own dispositions are put back once the start is over, and
//    then take one that waited, so that a request to end is the
//    program's on every platform, at every moment;
//  - on X11, a start that stands for windowdisplay::AnswerSeconds ends as
//    where no X server answers; a start that moves, however slowly, goes on;
//  - a request to end (one the program's handler noted, or one held back)
//    ends the program within a tenth of a second, as
//    windowdisplay::EndAtRequest ends it (nothing said and status 0 where
//    the program takes requests itself): the start has written nothing,
//    and a call waiting in its file stays there;
//  - the window library's other messages are held back and passed on, in
//    their order, once the start is over: a start that fails says only
//    what is wrong.
//
// After WatchTheRun, until FirstWindowShown (the program's first showing:
// an automation start answers its first call, an interactive start asks
// for the terms of use) a program that stands for
// windowdisplay::AnswerSeconds while it is not waiting in its event loop
// for the next event (a reply of its own connection that never comes, a
// write to it that never ends) ends as a start that stands does: the
// plain message naming DISPLAY, NoDisplayExitCode, a call not answered
// left in its file. After it, up to the program's last step:
//  - at a request to end the program closes by its own close, in its own
//    time while it moves; where it stands for StallSeconds, or has not
//    reached its close OverdueSeconds after the request, it ends without
//    finishing its close: a message on the error output saying so, exit
//    status CloseCutShortExitCode. The message names the X server only
//    where the program waits on it (its main thread stands in the xcb
//    library); else it says that the program waits on something that does
//    not answer, or that it kept working without coming to its close;
//  - once its own close is over (windowdisplay::CloseIsOver, End), the
//    taking down of the windows and the window library that follows is
//    watched the same way, and a program that stands ends with the status
//    its close gave, nothing said; where a request to end came, the
//    windows are waited for three quarters of a second at most, however
//    slow the display, so that the program ends within about a second of
//    the request;
//  - the window library's word that the X11 connection broke ends the
//    program with a message naming DISPLAY and NoDisplayExitCode (or, once
//    its close is over, with the close's status), where the library would
//    end it by exit(1); what the program's close saves is saved first
//    (SaveAsTheDisplayGoes).
// Every such end removes the files the process owns (OwnedFiles.h): the
// instance file never outlives the program.
//
// No Qt header here.
#pragma once

#include "StopRequest.h"
#include "WindowDisplay.h"

#include <csignal>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace windowstart {

// How long a program that was asked to end, or whose close is over, may
// stand before it is ended without waiting any longer.
constexpr int StallSeconds = 3;
// How long a program that was asked to end may run on without reaching its
// close (a program that moves honours the request at its next safe point,
// well within a second).
constexpr int OverdueSeconds = 15;

// The exit status of a program that was asked to end and stood in its
// close: it ended without finishing it.
constexpr int CloseCutShortExitCode = 4;

// What a crash of the start says of a call, where the program was given
// nothing else to say.
constexpr const char* CallNotAnswered = "a call not yet answered stays in its file";

// From here (the program's first step, on its main thread) up to its first
// window (FirstWindowShown) a fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) of any thread, of the window library or of the reading of the
// project meanwhile, is a crash of the start: the program says that it
// crashed during its start, how far the start had come and the signal, and
// then ofTheCall (what became of a call: the end of a sentence), removes
// the files it owns (OwnedFiles.h: the instance file) and ends by that
// signal as the system ends a program that crashes (a core file where the
// system makes one). Without it a Guard does so on X11 while the window
// library starts.
void WatchTheStart(const std::string& program, const std::string& ofTheCall = CallNotAnswered);

class Restart;

class Guard {
public:
    // program and withoutWindow as for windowdisplay::Message; restart
    // where the program goes on without being seen (see above).
    Guard(int argc, char** argv, const std::string& program, const std::string& withoutWindow,
          Restart* restart = nullptr);
    ~Guard();  // Started
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    // The start is over (the application object is there): the library's
    // messages go their usual way again.
    void Started();

private:
    bool started_ = false;
    std::optional<stoprequest::Held> requestsHeld_;  // while the window library starts
};

// The window platform the window library took (once the application object
// is there): its name, and what it shows of the program's window, as its
// name tells (windowdisplay::ShowingOf), or NoScreen where the library
// found no screen for it (linuxfb without its device: a window made there
// would end the program by abort).
struct Platform {
    std::string name;
    windowdisplay::Showing showing = windowdisplay::Showing::OnAScreen;
};
Platform PlatformTaken();

// A program that goes on without being seen (it answers calls, or writes a
// report) runs as on offscreen where the platform it was started on cannot
// show its window: where the platform taken has no screen or shows no
// window of widgets (StartsAnewOnOffscreen), and where the window library
// cannot start the platform named at all (eglfs, minimalegl without their
// device: a Guard given the Restart). The process then runs the program
// anew on the offscreen platform: the same executable on the command line
// that the window library reads as it read the one given, but for the
// platform, which is offscreen (windowdisplay::WindowOptions::onOffscreen,
// read here, before the window library takes its options out of the one
// given): the program's own arguments as they were, once. The program says
// why on the error output (where note: "the window platform ... shows no
// window (...)" followed by ", so the program answers its calls on the
// offscreen platform instead."); then handOver, where given, hands the
// next run what the process holds (the instance file), and the requests to
// end are held back for the next run's first step, which takes them with
// it. A request to end that came before ends the program instead, as
// windowdisplay::EndAtRequest ends it with the program's dispositions of
// the requests as they were here.
class Restart {
public:
    Restart(int argc, char** argv, const std::string& program, bool note, std::function<void()> handOver);
    Restart(const Restart&) = delete;
    Restart& operator=(const Restart&) = delete;
    // why: what the platform is and why it shows no window, as above.
    // takeDown: takes the window library down first (the platform gives
    // the console back), while a request to end waits for the program's
    // own dispositions, which are put back after it; null where the library
    // never started.
    [[noreturn]] void OnOffscreen(const std::string& why, const std::function<void()>& takeDown);

private:
    std::vector<std::string> arguments_;
    std::string program_;
    bool note_;
    std::function<void()> handOver_;
    struct sigaction dispositions_[std::size(stoprequest::EndSignals)];
};
// Whether a program that goes on without being seen starts anew on
// offscreen (Restart): the platform taken has no screen or shows no window
// of widgets.
bool StartsAnewOnOffscreen(const Platform& taken);

// From here to the program's end its run is watched as above. Call it on
// the main thread, after the start, once.
void WatchTheRun(const std::string& program);
// What the program saves where its display goes after the start (the
// connection to the X server broke: a desktop session whose server ends
// first, a forwarded display that drops): run on the main thread, once,
// after the message naming DISPLAY, before the program ends with
// windowdisplay::NoDisplayExitCode; it must need no display. Null for
// nothing; the caller sets it back to null before what it uses goes.
void SaveAsTheDisplayGoes(std::function<void()> save);

// The program's first window shows: a display that stalls from here on
// holds it up until it is asked to end, and the start is over (a fault is
// left to its default end).
void FirstWindowShown();

} // namespace windowstart
