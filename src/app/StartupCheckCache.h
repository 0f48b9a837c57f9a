// The start-up check's verdict, kept between starts.
//
// A check that passed is noted in the user's cache folder together with
// everything it read: the subfolder list, the terms of use it names, every
// file of the data subfolder (its path, size, modification and change times
// to the nanosecond, device and inode, and for each file the check reads as
// text a hash of its content), the programs that trust the note (the size,
// times and inode of each program's executable) and the check's own
// version. A start that finds the very same note takes the pass and skips
// the check; anything else (a file changed, touched, added or removed, a
// new build of either program, a note that is not exactly what is written
// here) runs the whole check again. A check that fails is never noted, and
// removes the note of the folder.
//
// The program a user starts and the window program beside it run the same
// check on the same folder (the one after the other at an automation
// start): they share one note, whose key holds both executables, so that
// whichever checks first spares the other its check.
//
// The notes lie in "veltrano" in the user's cache folder, never in the
// program or data folders. That folder and its notes are used only when they
// are the user's own and not writable by others, neither is followed when it
// is a link, and a note is written to a new file renamed into place. A note
// that cannot be read or written costs a full check, nothing more: the user
// is not told and the start goes on.
#pragma once

#include "DataFolderCheck.h"

#include <cstdint>
#include <string>
#include <vector>

class QELPUU_data;

namespace startupcheck {

// An executable that trusts a note: its name in the note, and the path at
// which its size, times and inode are read.
struct ProgramFile {
    std::string name;
    std::string path;
};

// Where the notes are kept and which programs trust them.
struct VerdictStore {
    // The folder of the notes; "" keeps none (every start checks).
    std::string folder;
    // The programs that share the notes (the folder of the two programs, or
    // another executable's own path), which with the folder checked names
    // the note: other programs and other folders have notes of their own.
    std::string program;
    // The executables whose identity the note holds: a new build of any of
    // them checks anew. One that is missing is noted as missing.
    std::vector<ProgramFile> programFiles;
};

// The user's: "veltrano" in $XDG_CACHE_HOME (when it is an absolute path)
// or else in ~/.cache, for the running executable.
VerdictStore UserVerdictStore();
// The store in that folder for the running executable at that path: the
// program a user starts and the window program share one note for both
// executables of their folder (the running one read through
// /proc/self/exe, so that a build that has replaced the file meanwhile is
// not taken for it); any other executable keeps notes of its own.
VerdictStore ProgramVerdictStore(const std::string& folder, const std::string& runningExecutable);

struct CheckOutcome {
    std::vector<DataFolderProblem> problems;  // empty when the folder is sound
    bool checked = false;                     // the whole check ran (else a noted pass was taken)
    bool stopped = false;                     // a request to end stopped it: no problems, nothing noted
};

// CheckDataFolder (StartupCheck.h) on the project's folder, unless the
// store holds the note of a pass on exactly what the folder holds now.
// readSince is the time (ns of the real-time clock) at which the project
// began to read its files: a pass is noted only when no file it depends on
// changed from a clock tick of the file system before that moment to the
// end of the check, so that the note cannot stand for content that the
// project or the check did not see.
CheckOutcome CheckDataFolderOnce(const QELPUU_data& project, const VerdictStore& store, std::int64_t readSince);

// The real-time clock in ns, as readSince takes it.
std::int64_t RealTimeNs();

} // namespace startupcheck
