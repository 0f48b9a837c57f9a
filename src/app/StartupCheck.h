// What the program checks before it starts and tells when it cannot start
// as asked: the check of the data folder, the answer to an automation call
// when the data folder is damaged, and why an input file named on the
// command line cannot be opened. Nothing here needs a window library.
#pragma once

#include "DataFolderCheck.h"

#include <cstddef>
#include <string>
#include <vector>

class QELPUU_data;

namespace startupcheck {

// The start-up check of the data folder, read as the design reads it:
// - what the project's own check finds (CheckDataFolder: missing and
//   unreadable files, groups and texts, formulas, numbers out of range);
// - every file of the data subfolder that the program reads as text but
//   the user's own (IsUsersDataFile), and the subfolder list, byte by byte:
//   a byte no reader takes as written (NUL and the other control
//   characters but tab and line ends, bytes that are no UTF-8 text) is a
//   problem naming the file and its group and row (or line), and so is a
//   group header that a group file repeats;
// - then, on a folder found sound so far, the rows the design reads: a new
//   project is built on the folder, a member of every structure type the
//   model file offers is set up and designed (normal and, where offered,
//   fire design), and a floor beam of every material of the material file,
//   while the data reads are watched; a row the design asks of
//   a data file that the file does not hold, or holds in a form its reader
//   cannot read, is a problem naming the file, group and row.
// The project passed in must have been built on the folder being checked;
// it is not changed. Empty when the folder is sound.
std::vector<DataFolderProblem> CheckDataFolder(const QELPUU_data& project);

// Whether the program reads the file as text: the group files, libraries,
// templates, texts and help pages of a data folder (by the file's
// extension). Pictures and other files the program hands on as they are (a
// welcome picture) are not read line by line.
bool ReadAsText(const std::string& path);

// Whether the program reads the file as a group file (the text files
// ReadAsText names but plain texts, help pages and RTF documents).
bool ReadAsGroups(const std::string& path);

// The text rules of a group file of the data folder (DataFolderCheck.h),
// which every writer of such a file shares.
using ::RepeatedGroupHeader;
using ::UnreadableBytes;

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
// can be read, else what is at the name and why nothing is read from it, in
// the words of every reader (textfile::readFailureText): "there is no such
// file.", "it is a folder, not a file, so nothing was read from it.", ...
std::string InputFileProblem(const std::string& path);

} // namespace startupcheck
