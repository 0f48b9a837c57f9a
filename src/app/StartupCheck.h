// What the program tells when it cannot start as asked: the answer to an
// automation call when the data folder is damaged, and why an input file
// named on the command line cannot be opened. Nothing here needs a window
// library.
#pragma once

#include <string>
#include <vector>

namespace startupcheck {

// Number of the automation error lines that report a damaged data folder.
constexpr int DataFolderErrorNumber = 390;

// The answer to a call that the program does not run because it cannot
// start: the call's compact answer (head lines, query groups, answer groups
// above 3000; line 3 "2"), with one error line "390<tab>=<message>" per
// message appended to each query group of the call, or in a group 301 of
// their own when the call has none. A memo that is no call gets an answer
// of the call head, instance "0", "2", that group 301 and the end group.
std::vector<std::string> ErrorAnswer(const std::vector<std::string>& call, const std::vector<std::string>& messages);

// Why the file cannot be opened as an input file: "" when it is a file that
// can be read, else "does not exist", "is a folder, not a file" or "cannot
// be read (<reason>)".
std::string InputFileProblem(const std::string& path);

} // namespace startupcheck
