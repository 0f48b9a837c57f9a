// The one writer of every file the programs write, and the files and
// folders it never writes into.
//
// A write reaches its target's folder once, by handles: from the root (or
// the current folder) one folder at a time, never following a link by its
// name (a link met on the way is read and its target walked the same way).
// The folder handle it ends with is checked against the protected places,
// the temporary file is created in that folder, and the rename happens in
// that folder too. No name is looked up twice, so a folder swapped for a
// link while the write runs cannot lead it elsewhere. An existing target
// that is not a regular file (a device, a fifo, a socket, a folder) is
// never replaced.
//
// Protected places are kept by identity (device and inode), so that no
// other path (a link, a hard link, a bind mount) reaches them; the
// identities below a protected folder are gathered once and gathered again
// only where a folder of it changed or the mounts did. Each place
// holds for writes of a guard and above:
// - Installation: the running program's installation (registered by the
//   program) and every file the process has mapped (its libraries, fonts,
//   caches) with the folder each lies in; a folder of shared libraries
//   with everything below it (module folders such as gconv, dri, gio);
// - Named: also the program's own files, which no name given by a caller
//   or a script reaches (data folders, the report generator's files).
// A write with Guard::Own (the program's own files under names it makes
// itself: answers, copies, instance files, previews, listings, its data)
// never follows a link at the name itself (a link there is refused) and is
// checked against the installation as Guard::Installation is, except in the
// program folder (registered by ownFolder), which the program writes into
// also where it lies in the installation; a file of the installation is
// never replaced by it.
//
// A regular file at the name that the user made read-only is never
// replaced (Outcome::ReadOnly): one whose permissions let nobody write it
// (the superuser, whom the system lets write any file, included), and one
// that this process may not write (another user's file). The rename that
// replaces a file asks only the folder's permission, so the writer asks
// the file's itself, in the check and in every write.
//
// The target is looked at once more when the new file takes its name: a
// fifo, a device, a folder or a link put at the name meanwhile keeps (or
// is given back) its name and the write is refused; where another process
// keeps it from its name, the refusal says where it lies. A replaced
// file's set-user-id and set-group-id bits are never given to the new
// file. No step waits without bound: a lock is never waited for, and every
// retry is counted.
#pragma once

#include <string>

namespace filewriter {

enum class Guard { Own = 0, Installation = 1, Named = 2 };

// How much of a protected place is covered: the file or folder itself
// (Item), the files directly in a folder (Contents), or a folder with
// everything below it (Tree).
enum class Cover { Item, Contents, Tree };

// Why a write was refused or failed.
enum class Outcome {
    Done,
    Protected,  // the target is, or lies in, a protected place
    Folder,     // the name names a folder
    NotAFile,   // the target is a device, a fifo or a socket
    ReadOnly,   // the target is a file made read-only, or one this process may not write
    Failed      // the system refused a step (error)
};

// What a refused or failed write tells.
struct Failure {
    Outcome outcome = Outcome::Done;
    bool refused = false;  // refused before anything was written (the reason is in why)
    int tag = 0;           // the tag of the protected place that refused it (0 otherwise)
    int error = 0;         // errno of a failed write (0 for a refusal)
    std::string why;       // plain English: "it lies in ...", "it is a character device ..."
    std::string path;      // the file the write reached (links followed), when known
};

// Protects the file or folder path names now (its identity, links followed)
// for writes of guard and above; tag and why are what a refusal gives
// (why "" gives a plain text of its own). A path that does not exist is
// passed over. Registering the same place again changes nothing.
void protect(const std::string& path, Cover cover, Guard guard, int tag = 0, const std::string& why = "");

// Protects the folder of the running program with everything below it
// (wherever it lies, also once renamed) for writes of Guard::Installation
// and above; tag is what a refusal gives.
void protectProgramFolder(int tag = 0);

// Registers the program folder (its identity, links followed): writes with
// Guard::Own may lie in it and below it where it lies in the installation.
void ownFolder(const std::string& path);

// Where the file system allows, a Replacement makes its file without a
// name and names it once locked (the default). With false, every one
// makes it under its temporary name at once, as on a file system that
// does not allow the first (overlayfs before Linux 6.6, NFS, vfat), so
// that both ways can be exercised on any machine.
void makeUnnamedFirst(bool allowed);

// The check alone, as a write of path with guard would make it now: true
// when the write would be allowed (failure then holds the file reached
// in path), else false with the refusal.
bool check(const std::string& path, Guard guard, Failure& failure);

// Whether the last write (or check) of this thread failed, and why.
const Failure& lastFailure();
// Why the last write failed, in words and without a closing period: the
// writer's own reason (a refusal, a step that failed), else the system's
// for error (errno just after the write), else "the write failed".
std::string failureReason(int error);

// A file that replaces its target whole: made beside the target (in the
// target's folder as the check reached it), written by the caller through
// fd() (open for reading too, to check what was written), and renamed over
// the target by commit(). The temporary file is locked (flock) while it
// lives, so that no clean-up takes it for a left-over; where the file
// system allows, it is locked before it has a name. The lock is never
// waited for: a temporary file whose lock another process took first is
// given up (never written; that process keeps its handle, and its name is
// removed while it still names the file made) and the write goes on with
// another (a few times, then it fails and says so). Destroying it before
// commit() removes the temporary file (only while its name still names
// it); the target stays as it was.
class Replacement {
public:
    Replacement(const std::string& path, Guard guard);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Writes all bytes to the temporary file; false (failure set) when not.
    bool write(const char* data, std::size_t size);
    // Flushes (to the disk when toDisk, before the rename: after a crash
    // the target is old or whole, never cut; the rename itself is not
    // waited for), closes and renames the temporary file over the target;
    // false (failure set, target unchanged) when any of it fails.
    bool commit(bool toDisk);
    // As commit, where the target is to be made, never replaced: the new
    // file takes the name only while nothing lies at it (a file, a link or
    // anything else there, also one put there since the check, stays as it
    // is, and the write fails with EEXIST).
    bool commitNew(bool toDisk);
    // Removes the temporary file now (failure set to why, when given).
    void abandon(const std::string& why = "");
    const Failure& failure() const { return failure_; }
    const std::string& temporaryName() const { return tmp_; }

private:
    void fail(int error);
    bool takeName();
    bool giveName(int fd);
    bool giveBack(unsigned mode, unsigned long long device, unsigned long long inode);
    bool namesOwnFile(const char* name) const;
    int dir_ = -1;
    int fd_ = -1;
    int lock_ = -1;  // holds the temporary file's lock until it has its name
    std::string name_;
    std::string tmp_;
    std::string folder_;  // the target's folder as the check reached it (for messages)
    // The temporary file's identity (device, inode), to tell it from what
    // another process may put at its name.
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
    bool existed_ = false;
    bool keepExisting_ = false;  // commitNew: nothing at the name is replaced
    unsigned mode_ = 0;
    // A write under a name of the program's own (Guard::Own): a link at the
    // name is never followed.
    bool own_ = false;
    Failure failure_;
};

// Raises the guard of every write and check this thread makes while it
// lives (never lowers it): the writes of a job that works for a caller
// (a data file it edits, a picture it saves) are guarded as that job is.
class AtLeast {
public:
    explicit AtLeast(Guard guard);
    ~AtLeast();
    AtLeast(const AtLeast&) = delete;
    AtLeast& operator=(const AtLeast&) = delete;

private:
    Guard previous_;
};

// Writes the whole content to path through a Replacement. Returns 0, or -1
// (lastFailure() tells why; errno is set for a failed write, EPERM for a
// refusal).
int write(const std::string& path, const std::string& content, bool toDisk, Guard guard);

// Removes the file path names, reached and checked as a write of guard
// would be: a link at the name is removed as a link (never followed), a
// folder, a fifo, a device or a socket is never removed. Returns 0 (also
// when nothing is there), or -1 (lastFailure() tells why; errno is set for
// a failed remove, EPERM for a refusal).
int remove(const std::string& path, Guard guard);

} // namespace filewriter
