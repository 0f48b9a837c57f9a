// The program folder: where subfolder.dat, the data subfolder, the automation
// folders and the instance files lie.
//
// It is the folder of the running executable, unless the environment
// variable VELTRANO_HOME names another one (tests and read-only installs
// point it at a writable copy of the data folder). The project object
// starts from ProgramPath(), so it sees the same folder.
#pragma once

#include "RunningExecutable.h"

#include <filesystem>
#include <string>

constexpr const char* ProgramFolderVariable = "VELTRANO_HOME";

// The program a user starts, and the window program beside it, which it
// replaces (ProgramPath names the program a user starts in either).
constexpr const char* LauncherName = "veltrano";
constexpr const char* WindowProgramName = "veltrano-window";
// The program folder without a final separator; "." when neither the
// override nor the executable's path can be found.
std::string ProgramFolder();

// The running executable's path as seen from the program folder: the
// program folder joined with the executable's file name (programName when
// the executable cannot be found).
std::string ProgramPath(const std::string& programName = LauncherName);

// A path below the program folder. Names stored with '\' (as in the data
// files) are turned to '/'; a name starting with '/' is already absolute and
// is returned as it is.
std::string ProgramFolderPath(const std::string& programFolder, const std::string& relative);
