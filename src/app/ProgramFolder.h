// The program folder: where subfolder.dat, the data subfolder, the automation
// folders and the instance files lie.
//
// It is the folder of the running executable, unless the environment
// variable VELTRANO_HOME names another one (tests and read-only installs
// point it at a writable copy of the data folder).
#pragma once

#include <string>

// The program folder without a final separator; "." when neither the
// override nor the executable's path can be found.
std::string ProgramFolder();

// A path below the program folder. Names stored with '\' (as in the data
// files) are turned to '/'; a name starting with '/' is already absolute and
// is returned as it is.
std::string ProgramFolderPath(const std::string& programFolder, const std::string& relative);
