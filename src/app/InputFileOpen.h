// Opening an input file named on the command line. The input-file reader
// of the project object is not part of the program yet: until it is, every
// file is refused with a message, and the program goes on with a new model.
#pragma once

#include <string>

class QELPUU_data;

// As the project's input-file load: 0 loaded, greater than 0 loaded with
// remarks, less than 0 not loaded; message receives the text to show.
int OpenInputFile(QELPUU_data& project, const std::string& path, std::string& message);
