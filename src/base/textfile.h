// Reading and safe writing of text files.
//
// Files are read line by line, accepting LF and CRLF line ends and a last
// line without a newline. Files are written with LF, always through a
// temporary file in the same folder that is flushed and then renamed over the
// old file, so that a failed write leaves the old file whole.
#pragma once

#include "filewriter.h"

#include <string>
#include <vector>

namespace textfile {

// Reads every line of the file into lines (replacing their contents). Line
// ends are '\n' or "\r\n"; every '\r' that ends a line is dropped, so a
// line read, written and read again stays the same. Returns 0, or -1 when the file cannot be opened or read; lines are then
// left empty.
int readLines(const std::string& path, std::vector<std::string>& lines);

// The whole file as bytes, line ends and all; false (bytes empty) when it
// cannot be read.
bool readBytes(const std::string& path, std::string& bytes);
// Appends what an open descriptor gives until its end (a pipe, standard input
// or a file); false on a read error or once more than most bytes came.
bool appendAll(int fd, std::string& bytes, std::size_t most = std::string::npos);

// Whether a write waits until its content is on the disk before the file
// takes its name. Data a user keeps (projects, libraries, settings) does;
// a message that another program reads at once (an automation answer) need
// not: it is whole when it appears all the same.
enum class Flush { ToDisk, NoWait };

// Writes the whole content to path through a temporary file and a rename,
// by the one writer (filewriter.h): the target's folder is reached once,
// checked against the places guard protects, and the file is made and
// renamed there. Returns 0, or -1 when it is refused or anything fails (the
// old file is then untouched and no temporary file is left behind;
// filewriter::lastFailure() tells why, errno too).
int writeAtomic(const std::string& path, const std::string& content, Flush flush = Flush::ToDisk,
                filewriter::Guard guard = filewriter::Guard::Own);

// The temporary files of writes. A file is written under a temporary name
// in its target's folder and renamed over the target once whole; a process
// that ends during a write (killed) leaves the temporary file behind. Its
// name says that it is one and which process wrote it:
//   "." + target name + ".vtmp-" + process id + "-" + the process's start
//   time (clock ticks after boot, /proc/<pid>/stat) + "-" + four random
//   letters and digits + two letters or digits derived from all before them
// for example ".answer1.dat.vtmp-4242-1234567-a8Zk3q": hidden, and beginning
// with no name a caller waits for. A target name too long for the rule is
// shortened in it. temporaryName gives a fresh name of this process for a
// target's file name (no folder).
std::string temporaryName(const std::string& targetName);
// Whether a file name follows the rule (its last two letters included), and
// then the writer's process id and start time.
bool isTemporaryName(const std::string& name, long& pid, unsigned long long& startTime);
// Removes the temporary files in the folder (not below it) that writers
// which ended left: a regular file whose name follows the rule and whose
// lock (the writer holds one on it until it has its name, flock) can be
// taken. A temporary in use, by a writer of any pid namespace, and every
// name outside the rule, a link, a fifo or a folder, stays. Returns how many
// went.
int removeLeftoverTemporaries(const std::string& folder);

// Writes the lines, each followed by "\n", with writeAtomic.
int writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines, Flush flush = Flush::ToDisk,
                     filewriter::Guard guard = filewriter::Guard::Own);

// True when path names an existing regular file.
bool exists(const std::string& path);

// Last-write date of the file as "day.month.year" without leading zeros
// ("5.3.2026"), in local time; "?" when the file cannot be examined.
std::string lastWriteDate(const std::string& path);

// The folder part of a path (up to, not including, its last '/' or '\'),
// "" when it has none.
std::string folderOf(const std::string& path);
// The part after the last '/' or '\' (the whole text when there is none).
std::string fileNameOf(const std::string& path);

// Joins a folder and a name with '/'.
std::string join(const std::string& folder, const std::string& name);

// Looks for name in folder: the exact name first, then a case-insensitive
// (ASCII) match. Returns the full path of the file found, or "" when none.
std::string findInFolder(const std::string& folder, const std::string& name);

} // namespace textfile
