// The path of the running program's own file, as the system names it
// (/proc/self/exe). Where that file was removed while the program runs, or
// replaced by a new copy renamed over it (as an update replaces it), the
// system names it with " (deleted)" after its path; the program still
// runs from that path, in the same folder, and its path is read without
// the mark. A file whose name really ends so is read as it is.
#pragma once

#include <filesystem>

// The running executable's path; empty when the system does not tell it.
std::filesystem::path RunningExecutable();
