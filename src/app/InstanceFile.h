// The instance file: every running copy of the design program takes the
// lowest free instance number 1..998 and announces it with the file
// "VeltranoRunning<n>.tmp" in the program folder, which it removes when it
// closes. The number addresses automation calls and names the preview PDF.
//
// A copy makes its file whole before the file has its name: locked,
// with the announcement and its owner written, it then takes the name only
// where nothing lies there. So two copies started at the same moment never
// take the same number (the loser of the race moves on to the next), and
// the name never leads to an empty file or to one that names no owner.
//
// A copy that was killed leaves its file behind. So that its number is not
// lost for good, the file also names its owner (group 2: process id, the
// process's start time and the boot it ran in), and the owner holds a lock
// on it while it runs. A file whose owner no longer runs and whose lock
// nobody holds is stale: the next copy puts its own whole file in its
// place. A file that names no owner (written by something else) is never
// taken over, but for an empty one some seconds old (an earlier version
// made its file empty first and could leave it so), nor is anything but a
// regular file of this user that has no other name, and the file is never
// opened through a link at its name: a link, a folder, a pipe or a file
// with a second hard link is left as it is (the program says so on its
// error output) and the copy takes another number.
#pragma once

#include <string>

namespace instancefile {

constexpr int MaxInstances = 998;

// "VeltranoRunning<n>.tmp"
std::string FileName(int number);

// The three lines that announce the copy: the header of group 1,
// "Veltrano <n> running, this id is used for printing and automation
// calls", the header of group 999.
std::string Content(int number);

// The owner line of this process, "<pid>;<start time>;<boot id>".
std::string OwnerLine();

// Whether the owner line names a process that still runs (the same
// process: its start time and boot agree). A line that cannot be read
// counts as running.
bool OwnerRuns(const std::string& ownerLine);

// Every file taken or adopted is also noted for removal at any end of the
// process (OwnedFiles.h), also one that cuts the ordinary close short.
//
// Takes the first free number in the folder and writes its file (the
// announcement with the owner in group 2 before the end group). A stale
// file is replaced by this process's. Returns the number, or 0 when every
// number is taken or nothing can be written (the program then runs as
// number 1 without a file). The lock is held until RemoveInstanceFile.
int TakeInstanceNumber(const std::string& programFolder);

// The hand-over of a number to the program that replaces this one (the
// process stays the same, so the file keeps naming its owner): the file's
// locked descriptor is kept open across the replacement and the
// environment variable HandOverVariable names number and descriptor.
// AdoptHandedOver takes such a number (the descriptor must be the locked
// file of that number in the folder, and the file must name this very
// process as its owner) and clears the environment; 0 when there is none.
constexpr const char* HandOverVariable = "VELTRANO_INSTANCE";
void HandOverInstanceNumber(const std::string& programFolder, int number);
int AdoptHandedOver(const std::string& programFolder);
// The same at the program's first step, before anything could end it: the
// file is held (and removed at any end, OwnedFiles.h) from there on, and
// the next AdoptHandedOver gives its number.
void AdoptHandedOverAtStart(const std::string& programFolder);

// Removes this process's file of that number and lets its lock go: only
// while the name leads to that file (a file another copy put at the name
// stays); a number this process does not hold, or a missing file, is no
// error.
void RemoveInstanceFile(const std::string& programFolder, int number);

} // namespace instancefile
