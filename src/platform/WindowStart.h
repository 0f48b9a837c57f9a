// The window library's start on its display (the construction of the
// application object), which the display check (WindowDisplay.h) cannot
// make safe on its own: the check found an X server that answers, but the
// window library's own connection may still fail. A server at its client
// limit refuses the next connection, one goes away or stops answering in
// between, or its setup answer is one the library refuses. The library
// then ends the program by abort (a core file) or waits for the server for
// ever, deaf to a request to end.
//
// While a Guard lives:
//  - a fatal message of the window library ends the program as the check
//    does where no X server answers: the check's message on the error
//    output, exit status NoDisplayExitCode, no core file (on a platform
//    other than X11, the library's own reasons and then the same kind of
//    message);
//  - on X11, a start that is not over after AnswerSeconds has the server
//    asked again, as the check asks it, on a connection of its own: where
//    it no longer answers, the program ends as above; where it answers, the
//    start goes on (a slow start is no fault), and it is asked again after
//    each further AnswerSeconds;
//  - on X11, a request to end (SIGTERM, SIGINT, SIGHUP: one the program's
//    handler noted, or one held back) has the server asked at once, for at
//    most three quarters of a second: where it does not answer, the start
//    waits on it, and the program ends then, with nothing said and status
//    0, as while the check waits; where it answers, the start is left
//    AnswerSeconds to be over (the program then honours the request as
//    always) before the program ends in the middle of it all the same;
//  - the window library's other messages are held back and passed on, in
//    their order, once the start is over: a start that fails says only
//    what is wrong.
// Such an end does none of the program's own clean-up: a window program
// guards the start of its window library before it writes anything, so
// that a call waiting in its file stays there.
//
// A guard of the program's run after the start (Phase::Running: from the
// window library's start to the end of its event loop; the first window
// shown, a clipboard call answered and much else may wait on the server
// as the start does) leaves the window library's messages and the
// program's own way of ending as they are. It asks the server only once a
// request to end came: where the server does not answer within the three
// quarters of a second, the program may wait on it for ever, and it ends
// at once (status 0, nothing said); where it answers, the program honours
// the request in its own time, and the server is asked again after each
// AnswerSeconds while the program runs, with the same end where it no
// longer answers.
//
// No Qt header here.
#pragma once

#include <memory>
#include <string>

namespace windowstart {

enum class Phase { Connect, Running };

class Guard {
public:
    // program and withoutWindow as for windowdisplay::Message.
    Guard(int argc, char** argv, const std::string& program, const std::string& withoutWindow,
          Phase phase = Phase::Connect);
    ~Guard();  // Started
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    // The start is over (the application object is there): the watch ends
    // and the library's messages go their usual way again.
    void Started();

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

} // namespace windowstart
