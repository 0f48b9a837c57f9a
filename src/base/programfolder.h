// Where the program stands: the full path of the running executable, whose
// folder is the program folder that holds "subfolder.dat" and the data
// subfolders. The environment variable VELTRANO_HOME, when set and not
// empty, names the program folder instead, so that tests and read-only
// installations can point the program at a writable copy of its data.
#pragma once

#include <string>

namespace programfolder {

constexpr const char* HomeVariable = "VELTRANO_HOME";

// The executable's full path as the program object wants it: with
// VELTRANO_HOME set, that folder joined with the executable's file name
// (programName when the executable cannot be found); otherwise the path of
// /proc/self/exe. "" when neither is available.
std::string ExecutablePath(const std::string& programName = "veltrano");

// The folder part of ExecutablePath().
std::string ProgramFolder(const std::string& programName = "veltrano");

} // namespace programfolder
