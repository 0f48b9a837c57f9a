// The files a process owns while it runs and must leave behind at no end
// (its instance file): the ordinary close removes them, and every other
// end (a request to end taken at once, an end by the watch of a window
// program that no longer moves, a display the window library cannot use,
// an exit() of a library's own) removes them by RemoveAll, which may be
// called from a signal handler or from any thread while the others go on.
//
// A file is noted with the open descriptor that holds it: it is removed
// only while its name in its folder still leads to that very file (never
// to one another copy put at the name since, never through a link at the
// name).
#pragma once

#include <string>

namespace ownedfiles {

// Notes the file `name` in `folder`, held open as fd, until Disown. False
// when it cannot be noted (the folder cannot be opened, no room): the file
// is then removed only by the ordinary close.
bool Own(const std::string& folder, const std::string& name, int fd);

// The file held as fd is no longer this process's to remove.
void Disown(int fd);

// Removes every file noted and forgets it (the descriptors stay open):
// async-signal-safe, and safe against a Disown on another thread at the
// same moment.
void RemoveAll() noexcept;

} // namespace ownedfiles
