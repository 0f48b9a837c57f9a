// The start-up check's verdict, kept between starts.
//
// A check that passed is noted in the user's cache folder together with
// everything it read: the subfolder list, the terms of use it names, every
// file of the data subfolder (its path, size, modification and change times
// to the nanosecond, device and inode, and for each file the check reads as
// text a hash of its content), the program that checked (the size and times
// of its executable) and the check's own version. A start that finds the
// very same note takes the pass and skips the check; anything else (a file
// changed, touched, added or removed, a new build of the program, a note
// that is not exactly what is written here) runs the whole check again. A
// check that fails is never noted, and removes the note of the folder.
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

// Where the notes are kept and what the program that checks is.
struct VerdictStore {
    // The folder of the notes; "" keeps none (every start checks).
    std::string folder;
    // The name of the program that checks, which with the folder checked
    // names the note (so that programs and folders do not share a note).
    std::string program;
    // Files whose size and times identify the program that checks: a new
    // build checks anew.
    std::vector<std::string> programFiles;
};

// The user's: "veltrano" in $XDG_CACHE_HOME (when it is an absolute path)
// or else in ~/.cache, for the running executable.
VerdictStore UserVerdictStore();

struct CheckOutcome {
    std::vector<DataFolderProblem> problems;  // empty when the folder is sound
    bool checked = false;                     // the whole check ran (else a noted pass was taken)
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
