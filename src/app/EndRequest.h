// A request to end the program from outside (SIGTERM from a calling
// program, SIGINT from Ctrl+C, SIGHUP at logout). The signal handler only
// notes the request and wakes the event loop through a pipe; the program
// honours it at its next safe point: between the jobs of an automation
// call, before a poll reads the next call, and whenever the event loop
// runs. Within a job, the long reads and waits (a file or library read, a
// folder walk, a wait for worker copies or a lock) ask it through
// stoprequest (base) and stop with a refusal, so that the job writes
// nothing as if done and the call stays for the next start. Closing then
// removes the instance file; files are only ever replaced whole (a
// temporary file and a rename), so nothing is left half-written.
#pragma once

namespace endrequest {

// Installs the handler for SIGTERM, SIGINT and SIGHUP. Returns the read
// end of the wake-up pipe for the event loop, or -1 when no pipe could be
// made (the request is then only seen by Pending()).
int Install();

// True once a request to end arrived.
bool Pending();

// From here on a request to end ends the program at once, from its
// handler, with status 0 (nothing said, nothing flushed, the files the
// process owns removed: OwnedFiles.h): for a program
// that has nothing left to finish or undo, in a step that may wait on
// something that a noted request would not end (the X server). True when a
// request came before, which the caller honours itself.
bool EndAtOnce();

// Reads the wake-up pipe empty.
void Drain();

} // namespace endrequest
