// Files that automation jobs write under a name the caller gives: the answer
// saved by jobs 503 and 1503, and, with the interpreter, the result text of
// jobs 31, 32 and 1031 and the input file of jobs 41 and 1041. Every such
// job resolves its target here first and writes only where this allows.
//
// A relative name lies below the program folder and must stay there, also
// through symbolic links; an absolute name is the caller's choice (the
// caller is a local program acting for the user). Either way the target is
// resolved first as the system would reach it (the folder part with its
// links and "..", then the last part followed while it is a link, even one
// to a file that does not exist yet), and it must not be one of the
// program's own files:
// - anything in the installation: the folder of the running program and
//   everything below it (wherever VELTRANO_HOME puts the program folder),
//   every shared library the process has loaded, wherever it lies, the
//   files beside each (where the libraries it loads later lie: the Qt
//   modules of the views library beside Qt's own) and the folders added by
//   AddInstalledFolder (Qt's plug-ins); all are found from the running
//   process, so whatever is installed is covered. The target and its
//   folders are compared with these by device and inode, so that no other
//   path (a hard link, a bind mount) reaches an installed file either;
// - anything in a data subfolder (those listed in "subfolder.dat", the
//   data folder in use, and any folder of the program folder that holds a
//   "lang001.dat"): the shipped data, libraries, logs and settings;
// - anything in the report generator's folder "Folivex": its program,
//   script and layout files;
// - the terms files that "subfolder.dat" names (group 31);
// - the program folder's own files: "subfolder.dat", the programs
//   ("veltrano", "folivex", the running executable), the report script
//   "printout.dat", "README.md", the autosaved project "autosave.tmp", the
//   instance files "VeltranoRunning<n>.tmp", and the call and answer files
//   "fileautomation<N>/call<k>.dat", ".../answer<k>.dat" (the transport
//   writes those itself);
// - a folder, or a device, fifo or socket (only a file is ever replaced).
// A file the user made read-only (or one the user may not write) is never
// replaced either: the refusal says so, naming it.
// Where "subfolder.dat" is there but is not read (a named pipe, a folder, a
// link to a device, too large, not permitted), the data folders it lists
// are not known: nothing is written, and the refusal tells the list and why.
// The names are checked here; the files and folders are registered with the
// program's one writer (filewriter.h), which compares them by identity when
// it checks a name and again, on the folder it has open, when it writes: a
// name that is changed between the two (a folder swapped for a link) never
// leads a write into them.
// A refusal's message names the file as the call gave it and, when the
// name leads elsewhere, the file it leads to.
// Jobs whose purpose is to change a data file (the section-library import of
// job 201, the alias removal of job 213) do not name their file and write
// through the project's own safe writers instead, after the installation
// check alone (RefuseInstalledFile).
#pragma once

#include <string>
#include <vector>

namespace automationfiles {

// The report generator's folder below the program folder.
constexpr const char* ReportGeneratorFolderName = "Folivex";

// Refusal codes (the message says the same in words).
constexpr int TargetAccepted = 0;
constexpr int TargetNameUnusable = -1;    // empty, holds a NUL byte, or leads into a loop of links
constexpr int TargetOutsideFolder = -2;   // a relative name that leaves the program folder (by ".." or a link)
constexpr int TargetInDataFolder = -3;    // in a data subfolder
constexpr int TargetProgramFile = -4;     // one of the program folder's own files
constexpr int TargetIsFolder = -5;        // names a folder
constexpr int TargetMissing = -6;         // no such file (cipher jobs skip it without a word)
constexpr int TargetNotCipherFile = -7;   // not a data file that the cipher works on
constexpr int TargetInstalled = -8;       // in the installation, or a loaded library
constexpr int TargetNotAFile = -9;        // a device, a fifo or a socket: never replaced by a file
constexpr int TargetFolderListUnread = -10;  // "subfolder.dat" is there but not read: the data folders are not known
constexpr int TargetReadOnly = -11;       // a file made read-only, or one the user may not write: never replaced

struct WriteTarget {
    int code = TargetAccepted;
    std::string path;     // where to write (accepted targets only)
    std::string message;  // plain English, naming the file; "" when accepted
};

// Resolves name (as a job's value gives it; '\' read as '/') against the
// program folder. extraDataFolders: further folders to treat as data
// folders (the data folder in use when the caller knows it).
WriteTarget ResolveWriteTarget(const std::string& programFolder, const std::string& name,
                               const std::vector<std::string>& extraDataFolders = {});

// The file that jobs 221 and 222 encipher or decipher in place, named as
// the job's row gives it (relative to the program folder unless it is a
// full path). Only the data files that the program reads through its
// deciphering readers qualify: the group files ("*.dat": language,
// material, model and rule-sheet files and the like) and the section and
// hanger libraries ("*.p04", "*.i04", "*.r04", "*.b04", "*.gi4", "*.gb4",
// "*.sb4", "*.bu4", "*.h04"), lying directly in a data subfolder (as
// ResolveWriteTarget counts them), reached by any path or link, and not in
// the installation. A file that does not exist gives TargetMissing.
WriteTarget ResolveCipherTarget(const std::string& programFolder, const std::string& name,
                                const std::vector<std::string>& extraDataFolders = {});

// Adds a folder whose files the program may load (with everything below it
// when withSubfolders) to the installation that every write is checked
// against: the window program adds Qt's library and plug-in folders.
void AddInstalledFolder(const std::string& folder, bool withSubfolders);

// The installation check alone, for a file the program writes on its own
// account (a data file a job edits): the refusal (TargetInstalled, its
// message naming the file as name) when path, resolved, reaches the
// installation; else TargetAccepted with the resolved path.
WriteTarget RefuseInstalledFile(const std::string& path, const std::string& name);

// Why the file could not be written, in plain words, for an error line: the
// name as the call gave it, then the reason: a folder that does not exist
// (folders are not created), else the system's reason for errno value error.
std::string WriteFailureText(const std::string& name, const std::string& path, int error);
// The same for a file rewritten in place (jobs 221 and 222): "The file
// \"<name>\" could not be rewritten: <reason>; it is as it was."
std::string RewriteFailureText(const std::string& name, const std::string& path, int error);

} // namespace automationfiles
