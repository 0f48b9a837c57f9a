// The program folder of the design program: where subfolder.dat, the data
// subfolder, the automation folders and the instance files lie.
//
// The folder itself comes from the base library's programfolder (the
// executable's folder, or the folder named by VELTRANO_HOME), the same
// place the project object starts from; this header adds the program's
// paths below it.
#pragma once

#include "programfolder.h"

#include <string>

// The program folder without a final separator; "." when neither the
// override nor the executable's path can be found.
std::string ProgramFolder();

// A path below the program folder. Names stored with '\' (as in the data
// files) are turned to '/'; a name starting with '/' is already absolute and
// is returned as it is.
std::string ProgramFolderPath(const std::string& programFolder, const std::string& relative);
