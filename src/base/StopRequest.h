// Whether the work at hand is to stop because the program was asked to end
// (SIGTERM from a calling program, Ctrl+C, logout). The request itself is
// noted by the program's start-up (src/app/EndRequest.h), which sets the
// check here; the long reads and walks of the libraries ask it between
// steps and stop with a result that says they stopped on request, which
// their callers take as a refusal: nothing is written as if the work were
// done. They ask only once work is long (after a first step of a read, a
// first stretch of a walk), so that what the program does as it ends (its
// own small files read, its instance file removed) is never stopped.
// Until a check is set (tests, tools) no request ever comes. Safe to ask
// from any thread, and cheap enough to ask often.
#pragma once

#include <csignal>

namespace stoprequest {

using Check = bool (*)();

// Sets the check that tells whether a request to end came; null for none.
void SetCheck(Check check);

// True once a request to end came (as the check set tells).
bool Requested();

// The signals that ask the program to end: SIGTERM (a calling program),
// SIGINT (Ctrl+C) and SIGHUP (logout).
constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};
sigset_t EndSignalSet();

// Holds the requests to end back on the calling thread while it lives, and
// gives them back as they were: one that comes meanwhile waits (for a
// thread that takes it, or for the end of the hold), whatever handler the
// process has in place at that moment. A thread made meanwhile starts with
// them held and never takes one.
class Held {
public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    sigset_t before_;
};

// Gives the requests to end back to the calling thread, where a program
// that started this one (or the run before it, which this one replaced)
// held them back: one that waited is taken at once.
void TakeHeld();

} // namespace stoprequest
