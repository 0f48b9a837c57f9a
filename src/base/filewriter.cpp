#include "filewriter.h"
#include "textfile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace filewriter {

namespace {

namespace fs = std::filesystem;

struct Identity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const Identity&) const = default;
    bool operator<(const Identity& o) const { return device != o.device ? device < o.device : inode < o.inode; }
};

struct Status {
    Identity id;
    unsigned mode = 0;
    unsigned long long links = 0;
    long long changed = 0;  // the status change time (ctime), in nanoseconds
    // Whether the object may be the root of a mount (a bind mount brings
    // another place's identity to a path): true when the system cannot tell.
    bool mountRoot = true;
};

// The status of name in the folder dir (the handle itself for ""), links
// not followed unless follow.
bool StatusAt(int dir, const char* name, Status& status, bool follow = false)
{
    struct statx sx {};
    int flags = AT_STATX_SYNC_AS_STAT | (follow ? 0 : AT_SYMLINK_NOFOLLOW);
    if (!*name)
        flags |= AT_EMPTY_PATH;
    if (::statx(dir, name, flags, STATX_TYPE | STATX_MODE | STATX_INO | STATX_NLINK | STATX_CTIME, &sx) != 0)
        return false;
    status.changed = (sx.stx_mask & STATX_CTIME) ? sx.stx_ctime.tv_sec * 1000000000LL + sx.stx_ctime.tv_nsec : 0;
    status.id = {static_cast<unsigned long long>(makedev(sx.stx_dev_major, sx.stx_dev_minor)),
                 static_cast<unsigned long long>(sx.stx_ino)};
    status.mode = sx.stx_mode;
    status.links = sx.stx_nlink;
    status.mountRoot = true;
#ifdef STATX_ATTR_MOUNT_ROOT
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        status.mountRoot = (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
#endif
    return true;
}

bool StatusOf(const std::string& path, Status& status, bool follow = true)
{
    return StatusAt(AT_FDCWD, path.c_str(), status, follow);
}

// What an object that is not a regular file is, in words.
std::string KindText(unsigned mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISFIFO(mode))
        return "a fifo (named pipe)";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "not a regular file";
}

struct Place {
    Identity id;
    Cover cover = Cover::Item;
    Guard guard = Guard::Installation;
    int tag = 0;
    std::string path;
    std::string why;
};

std::mutex placesLock;
std::vector<Place> registered;

// The files the process has mapped, by path, with their status when last
// looked at (a path of the system's list is resolved already).
std::map<std::string, Status> mappedStatus;

// The tag of the running program's folder, when it is protected.
std::optional<int> ownFolderTag;

// The program folders (ownFolder), by identity and path.
std::vector<std::pair<Identity, std::string>> ownFolders;

Identity ExecutableIdentity()
{
    Status s;
    return StatusOf("/proc/self/exe", s) ? s.id : Identity{};
}

std::string FolderPart(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SharedLibraryName(const std::string& path)
{
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return name.find(".so") != std::string::npos;
}

// A folder every user may write into and nobody may remove another's
// files from (/tmp): never a folder of the installation, even where a
// file in it is mapped.
bool SharedScratchFolder(const Status& s)
{
    return (s.mode & S_ISVTX) && (s.mode & S_IWOTH);
}

// Every protected place now: those registered, the files the process has
// mapped and their folders.
std::vector<Place> Places()
{
    std::vector<std::string> paths;
    {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        std::set<std::string> seen;
        while (std::getline(maps, line)) {
            const auto slash = line.find('/');
            if (slash == std::string::npos)
                continue;
            std::string path = line.substr(slash);
            if (path.size() > 10 && path.compare(path.size() - 10, 10, " (deleted)") == 0)
                continue;
            if (seen.insert(path).second)
                paths.push_back(path);
        }
    }
    const std::lock_guard<std::mutex> guard(placesLock);
    std::vector<Place> places;
    // A place whose path now names something else (or nothing) is gone:
    // its identity may come back as another file's.
    for (const Place& p : registered) {
        Status now;
        if (StatusOf(p.path, now) && now.id == p.id)
            places.push_back(p);
    }
    static const Identity self = ExecutableIdentity();
    if (ownFolderTag) {
        // The running program's folder, wherever it lies now (renamed too).
        std::error_code error;
        const fs::path exe = fs::read_symlink("/proc/self/exe", error);
        Status s;
        if (!error && StatusOf(exe.parent_path().string(), s) && S_ISDIR(s.mode) && !SharedScratchFolder(s)) {
            const std::string folder = exe.parent_path().string();
            places.insert(places.begin(),
                          Place{s.id, Cover::Tree, Guard::Installation, *ownFolderTag, folder,
                                "it lies in the program's installation (\"" + folder +
                                    "\" and everything below it), which no job writes into."});
        }
    }
    for (const std::string& path : paths) {
        auto it = mappedStatus.find(path);
        if (it == mappedStatus.end()) {
            Status s;
            if (!StatusOf(path, s))
                s.mode = 0;
            it = mappedStatus.emplace(path, s).first;
        }
        const Status& s = it->second;
        if (!S_ISREG(s.mode))
            continue;
        const bool library = SharedLibraryName(path);
        places.push_back({s.id, Cover::Item, Guard::Installation, 0, path,
                          library ? "it is a library that the running program has loaded (\"" + path + "\")."
                                  : "it is a file that the running program has loaded (\"" + path + "\")."});
        if (s.id == self)
            continue;  // the program's own folder is protected as the program says
        const std::string folder = FolderPart(path);
        const std::string key = folder + "/";
        auto f = mappedStatus.find(key);
        if (f == mappedStatus.end()) {
            Status fs;
            if (!StatusOf(folder, fs) || !S_ISDIR(fs.mode) || SharedScratchFolder(fs))
                fs.mode = 0;
            f = mappedStatus.emplace(key, fs).first;
        }
        if (!S_ISDIR(f->second.mode))
            continue;
        places.push_back({f->second.id, library ? Cover::Tree : Cover::Contents, Guard::Installation, 0, folder,
                          library ? "it lies in \"" + folder +
                                        "\", the folder of libraries that the program loads, which no job writes into."
                                  : "it lies in \"" + folder +
                                        "\", a folder of files that the running program has loaded, which no job "
                                        "writes into."});
    }
    return places;
}

// A folder the target lies in, nearest first, by its handle's parents.
struct Link {
    Status status;
    std::string path;
};

thread_local Failure last;
thread_local Guard floorGuard = Guard::Own;
// Whether a new file is made without a name first where the file system
// allows (makeUnnamedFirst).
std::atomic<bool> unnamedFirst{true};

Guard Raised(Guard guard)
{
    return static_cast<int>(guard) < static_cast<int>(floorGuard) ? floorGuard : guard;
}

bool Refused(Failure& failure, int tag, const std::string& why, Outcome outcome = Outcome::Protected)
{
    failure.outcome = outcome;
    failure.refused = true;
    failure.tag = tag;
    failure.error = 0;
    failure.why = why;
    return false;
}

bool Failed(Failure& failure, int error, const std::string& why = "")
{
    failure.outcome = Outcome::Failed;
    failure.refused = false;
    failure.tag = 0;
    failure.error = error;
    failure.why = why.empty() ? std::string(std::strerror(error)) + "." : why;
    return false;
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The target reached: the handle of its folder, its name there, and what
// lies at that name now.
struct Reached {
    int dir = -1;
    std::string name;
    std::string folder;  // the folder's path as walked (for messages)
    bool exists = false;
    Status status;
    // A folder on the way is missing: dir is the last one that exists,
    // which the target would lie below.
    bool folderMissing = false;
    ~Reached()
    {
        if (dir >= 0)
            ::close(dir);
    }
};

int OpenStart(bool absolute, std::string& shown)
{
    if (absolute) {
        shown = "/";
        return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    char cwd[4096];
    shown = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
    return ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

void Split(const std::string& text, std::deque<std::string>& parts, bool front)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t slash = text.find('/', start);
        const std::size_t end = slash == std::string::npos ? text.size() : slash;
        if (end > start)
            names.push_back(text.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (front)
        parts.insert(parts.begin(), names.begin(), names.end());
    else
        parts.insert(parts.end(), names.begin(), names.end());
}

// Walks to the target's folder by handles, following links as the system
// would (a link met at any part, the last one included unless followLast
// is false, is read and its target walked on from the folder it lies in).
bool Reach(const std::string& path, Reached& r, Failure& failure, bool followLast)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return Failed(failure, EINVAL, "the name is empty or unusable.");
    if (path.back() == '/')
        return Refused(failure, 0, "it names a folder.", Outcome::Folder);
    std::deque<std::string> parts;
    Split(path, parts, false);
    if (parts.empty())
        return Refused(failure, 0, "it names a folder.", Outcome::Folder);
    r.dir = OpenStart(path.front() == '/', r.folder);
    if (r.dir < 0)
        return Failed(failure, errno);
    // Links followed (a loop of them ends the walk), and parts looked at
    // again because they changed between two looks (a folder swapped for a
    // link and back as fast as another process can): the walk gives up on
    // a path that keeps changing, which is not a loop of links.
    int hops = 0, changes = 0;
    constexpr int MostChanges = 10000;
    auto changed = [&](const std::string& at) {
        if (++changes <= MostChanges) {
            parts.push_front(at);
            return true;
        }
        return Refused(failure, 0,
                       "\"" + Joined(r.folder, at) +
                           "\" kept changing while it was written (swapped between a folder and a link), so "
                           "nothing was written.");
    };
    auto follow = [&](const std::string& at) {
        char buffer[4096];
        const ssize_t n = ::readlinkat(r.dir, at.c_str(), buffer, sizeof buffer - 1);
        if (n < 0 && (errno == EINVAL || errno == ENOENT))
            return changed(at);  // no longer a link: look again
        if (++hops > 40)
            return Failed(failure, ELOOP, "it leads into a loop of symbolic links.");
        if (n <= 0)
            return Failed(failure, n < 0 ? errno : ENOENT);
        const std::string target(buffer, static_cast<std::size_t>(n));
        if (target.front() == '/') {
            const int root = OpenStart(true, r.folder);
            if (root < 0)
                return Failed(failure, errno);
            ::close(r.dir);
            r.dir = root;
        }
        Split(target, parts, true);
        return true;
    };
    while (!parts.empty()) {
        const std::string part = parts.front();
        parts.pop_front();
        if (part == ".")
            continue;
        const bool lastPart = parts.empty();
        if (part == "..") {
            if (lastPart)
                return Refused(failure, 0, "it names a folder.", Outcome::Folder);
            const int up = ::openat(r.dir, "..", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (up < 0)
                return Failed(failure, errno);
            ::close(r.dir);
            r.dir = up;
            r.folder = FolderPart(r.folder);
            continue;
        }
        Status s;
        const bool there = StatusAt(r.dir, part.c_str(), s);
        if (there && S_ISLNK(s.mode)) {
            if (lastPart && !followLast) {
                r.name = part;
                r.exists = true;
                r.status = s;
                return true;
            }
            if (lastPart) {
                // A link the system itself resolves (a process's open
                // files) may name no path: what it leads to decides.
                Status to;
                if (StatusAt(r.dir, part.c_str(), to, true) && !S_ISREG(to.mode)) {
                    r.name = part;
                    r.exists = true;
                    r.status = to;
                    return true;
                }
            }
            if (!follow(part))
                return false;
            continue;
        }
        if (lastPart) {
            r.name = part;
            r.exists = there;
            r.status = s;
            return true;
        }
        if (!there) {
            r.folderMissing = true;
            r.name = part;
            return Failed(failure, ENOENT,
                          "the folder \"" + Joined(r.folder, part) + "\" does not exist (folders are not created).");
        }
        if (!S_ISDIR(s.mode))
            return Failed(failure, ENOTDIR, "\"" + Joined(r.folder, part) + "\" is not a folder.");
        const int next = ::openat(r.dir, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // Changed since it was looked at (a link now): look again.
            if (errno == ENOTDIR || errno == ELOOP) {
                if (!changed(part))
                    return false;
                continue;
            }
            return Failed(failure, errno);
        }
        ::close(r.dir);
        r.dir = next;
        r.folder = Joined(r.folder, part);
    }
    return Refused(failure, 0, "it names a folder.", Outcome::Folder);
}

// The folders the handle lies in, itself first, up to the root.
std::vector<Link> Chain(int dir, const std::string& shown)
{
    std::vector<Link> chain;
    int at = ::openat(dir, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::string path = shown;
    while (at >= 0 && chain.size() < 4096) {
        Link link;
        if (!StatusAt(at, "", link.status))
            break;
        if (!chain.empty() && chain.back().status.id == link.status.id)
            break;  // the root is its own parent
        link.path = path;
        chain.push_back(link);
        const int up = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = up;
        path = FolderPart(path);
    }
    if (at >= 0)
        ::close(at);
    return chain;
}

std::string AnotherPath(const std::string& reached, const std::string& place)
{
    return reached == place ? std::string() : " (\"" + reached + "\" is another path to \"" + place + "\")";
}

// Why an object that is there may not be replaced ("" for a regular file).
// A symbolic link (link: what textfile::symbolicLinkText says of it) lies
// at a name of the program's own (own: a write of Guard::Own, which never
// follows one), or was put at a caller's name while the file was written
// (a write that followed the links at the name when it was checked).
std::string NotReplaced(unsigned mode, bool own = true, const std::string& link = "")
{
    if (S_ISREG(mode))
        return "";
    if (S_ISDIR(mode))
        return "it names a folder.";
    if (S_ISLNK(mode)) {
        const std::string what = "it is " + (link.empty() ? std::string("a symbolic link") : link);
        return own ? what + "; a file the program names itself is never written through a link."
                   : what + ", put at the name while the file was written; the link is left as it was and nothing "
                            "is written through it.";
    }
    return "it is " + KindText(mode) + ", not a regular file; only a file is replaced.";
}

// Where the folder chain reaches a program folder (ownFolder): the index
// of the nearest, or the chain's size when it reaches none.
std::size_t OwnFolderAt(const std::vector<Link>& chain)
{
    std::vector<Identity> own;
    {
        const std::lock_guard<std::mutex> lock(placesLock);
        for (const auto& [id, path] : ownFolders) {
            Status now;
            if (StatusOf(path, now) && now.id == id)
                own.push_back(id);
        }
    }
    for (std::size_t i = 0; i < chain.size(); ++i)
        for (const Identity& id : own)
            if (chain[i].status.id == id)
                return i;
    return chain.size();
}

// What lies directly in a folder of a protected place (its folders and
// regular files, by name), as last listed. A hard link or a bind mount of
// something below a protected folder has no other mark than its identity,
// so the identities below are gathered once and listed again only where
// they can change: a folder whose entries change (a name made, removed or
// renamed) gets a new status change time, which nobody can set back, so a
// listing holds while its folder is the same one with the same change
// time. A folder changed within a second of its listing is listed again
// next time (a change within the same tick of the file system's clock
// would not show). A mount or an unmount brings other identities to a
// path without changing its folder: every listing is dropped when the
// mounts change.
struct Listing {
    Identity id;
    long long changed = 0;
    bool lasting = false;  // the change time tells any later change
    std::vector<std::pair<Status, std::string>> entries;
};

std::mutex listingsLock;
std::map<std::string, Listing> listings;
int mountsWatch = -1;       // /proc/self/mountinfo, open while listings are kept
long mountsWatcher = 0;    // the process that opened it (a child opens its own)

// Whether the mounts may have changed since the listings were made: true
// also when the system cannot tell (then nothing is kept).
bool MountsChanged()
{
    if (mountsWatch < 0 || mountsWatcher != ::getpid()) {
        // A child shares its parent's open file (and the mark of a change
        // that either reads): it opens its own and leaves that one alone.
        mountsWatch = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        mountsWatcher = ::getpid();
        return true;
    }
    // The system marks a change of the mounts with POLLPRI once for each
    // open file; poll never waits here.
    pollfd watch{mountsWatch, POLLPRI, 0};
    return ::poll(&watch, 1, 0) < 0 || (watch.revents & (POLLPRI | POLLERR)) != 0;
}

long long Now()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The listing of folder (its status as looked at now), listed again unless
// the one kept still holds.
const Listing* Listed(const std::string& folder, const Status& status, bool followLink)
{
    auto kept = listings.find(folder);
    if (kept != listings.end() && kept->second.lasting && kept->second.id == status.id &&
        kept->second.changed == status.changed)
        return &kept->second;
    constexpr long long Second = 1000000000LL;
    const long long started = Now();
    Listing listing;
    listing.id = status.id;
    listing.changed = status.changed;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    DIR* entries = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!entries) {
        if (fd >= 0)
            ::close(fd);
        listings.erase(folder);
        return nullptr;  // an unreadable folder is passed over, as a walk passes it over
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        Status s;
        if (StatusAt(::dirfd(entries), name.c_str(), s) && (S_ISDIR(s.mode) || S_ISREG(s.mode)))
            listing.entries.emplace_back(s, name);
    }
    Status listed;
    listing.lasting = status.changed != 0 && status.changed < started - Second && StatusAt(::dirfd(entries), "", listed) &&
                      listed.id == status.id && listed.changed == status.changed;
    ::closedir(entries);
    Listing& stored = listings[folder];
    stored = std::move(listing);
    return &stored;
}

// Calls found with each folder and regular file below the folder (its
// status, the folder it lies in, its name), depth first as a walk of the
// tree meets them (only those directly in it unless whole), until found
// returns true; true then.
using Found = std::function<bool(const Status&, const std::string&, const std::string&)>;
bool Below(const std::string& folder, bool whole, const Found& found, bool followLink = false)
{
    Status status;
    if (!StatusOf(folder, status, followLink) || !S_ISDIR(status.mode))
        return false;
    const Listing* listing = Listed(folder, status, followLink);
    if (!listing)
        return false;
    for (const auto& [entry, name] : listing->entries) {
        if (found(entry, folder, name))
            return true;
        if (whole && S_ISDIR(entry.mode) && Below(Joined(folder, name), true, found))
            return true;
    }
    return false;
}

// The same for a protected place (a folder with everything below it for
// Tree, the files directly in it for Contents).
bool Below(const Place& place, const Found& found)
{
    const std::lock_guard<std::mutex> lock(listingsLock);
    if (MountsChanged())
        listings.clear();
    return Below(place.path, place.cover == Cover::Tree, found, true);
}

// The refusal of the protected place the target reaches, if any.
bool Allowed(const Reached& r, Guard guard, Failure& failure)
{
    const std::string target = Joined(r.folder, r.name);
    failure.path = target;
    if (r.exists && !S_ISREG(r.status.mode))
        return Refused(failure, 0,
                       NotReplaced(r.status.mode, guard == Guard::Own, textfile::symbolicLinkText(r.dir, r.name)),
                       S_ISDIR(r.status.mode) ? Outcome::Folder : Outcome::NotAFile);
    const std::vector<Place> places = Places();
    // A write under a name of the program's own is kept out of the
    // installation as a caller's name is, but for the program folder.
    const Guard level = guard == Guard::Own ? Guard::Installation : guard;
    auto applies = [level](const Place& p) { return static_cast<int>(p.guard) <= static_cast<int>(level); };
    if (r.exists)
        for (const Place& p : places)
            if (applies(p) && p.cover == Cover::Item && p.id == r.status.id)
                return Refused(failure, p.tag, p.why.empty() ? "it is \"" + p.path + "\", one of the program's own files." : p.why);
    const std::vector<Link> chain = Chain(r.dir, r.folder);
    const std::size_t own = guard == Guard::Own ? OwnFolderAt(chain) : chain.size();
    for (std::size_t i = 0; i < chain.size() && i < own; ++i)
        for (const Place& p : places)
            if (applies(p) && p.id == chain[i].status.id &&
                (p.cover == Cover::Tree || (p.cover == Cover::Contents && i == 0 && !r.folderMissing))) {
                const std::string why =
                    p.why.empty() ? "it lies in \"" + p.path + "\", which belongs to the program." : p.why;
                const std::string other = AnotherPath(chain[i].path, p.path);
                if (!other.empty() && !why.empty() && why.back() == '.')
                    return Refused(failure, p.tag, why.substr(0, why.size() - 1) + other + ".");
                return Refused(failure, p.tag, why + other);
            }

    // Another path into a protected folder (a bind mount of a folder below
    // one), or the target another name of a protected file (a hard link, a
    // bind mount of a file). Folders are walked only when one the target
    // lies in is the root of a mount on the device of the protected one
    // (the root of the process left out), files only when the target can
    // be another name of one on the same device.
    const bool sameFileElsewhere = r.exists && (r.status.links > 1 || r.status.mountRoot);
    if (own < chain.size())
        return true;  // in the program folder: only its own files were looked for
    // A place met again (the folder of many loaded libraries) holds what it
    // held the first time.
    std::set<std::pair<Identity, Cover>> walked;
    for (const Place& p : places) {
        if (!applies(p) || p.cover == Cover::Item)
            continue;
        bool folderWalk = false;
        if (p.cover == Cover::Tree)
            for (std::size_t i = 0; i + 1 < chain.size(); ++i)
                if (chain[i].status.mountRoot && chain[i].status.id.device == p.id.device)
                    folderWalk = true;
        const bool fileWalk = sameFileElsewhere && r.status.id.device == p.id.device;
        if ((!folderWalk && !fileWalk) || !walked.insert({p.id, p.cover}).second)
            continue;
        // A place of the program's own files says what it is; the
        // installation is named as such.
        const bool own = p.guard == Guard::Named && !p.why.empty();
        const std::string what = own && p.why.back() == '.' ? p.why.substr(0, p.why.size() - 1) : p.why;
        bool refused = false;
        Below(p, [&](const Status& status, const std::string& folder, const std::string& name) {
            if (S_ISDIR(status.mode) && folderWalk) {
                for (const Link& link : chain)
                    if (link.status.id == status.id) {
                        const std::string found = Joined(folder, name);
                        refused = !Refused(failure, p.tag,
                                           own ? what + " (\"" + link.path + "\" is another path to \"" + found + "\")."
                                               : "it lies in \"" + found + "\" of the program's installation (\"" +
                                                     link.path + "\" is another path to it), which no job writes into.");
                        return true;
                    }
            } else if (S_ISREG(status.mode) && fileWalk && status.id == r.status.id) {
                const std::string found = Joined(folder, name);
                refused = !Refused(failure, p.tag,
                                   own ? what + " (\"" + target + "\" is another name of \"" + found + "\")."
                                       : "it is another name (a hard link or a mount) of the installed file \"" +
                                             found + "\", which no job writes into.");
                return true;
            }
            return false;
        });
        if (refused)
            return false;
    }
    return true;
}

// The permissions of a file as "rw-r--r--".
std::string PermissionText(unsigned mode)
{
    std::string text;
    for (int shift = 6; shift >= 0; shift -= 3) {
        text += (mode >> shift) & 4 ? 'r' : '-';
        text += (mode >> shift) & 2 ? 'w' : '-';
        text += (mode >> shift) & 1 ? 'x' : '-';
    }
    return text;
}

// The refusal of a file at the name that the user made read-only: one
// whose permissions let nobody write it, which the program takes as the
// user's "do not change" also where the system would let it write (the
// superuser), and one that this process may not write.
bool Writable(const Reached& r, Failure& failure)
{
    if (!r.exists || !S_ISREG(r.status.mode) || r.dir < 0)
        return true;
    failure.path = Joined(r.folder, r.name);
    const std::string permissions = ", with the permissions " + PermissionText(r.status.mode);
    if ((r.status.mode & 0222) == 0)
        return Refused(failure, 0,
                       "it is read-only" + permissions + ", and a file made read-only is never written over.",
                       Outcome::ReadOnly);
    if (::faccessat(r.dir, r.name.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
        return Refused(failure, 0,
                       "it is read-only to this user" + permissions +
                           ", and a file the user may not write is never written over.",
                       Outcome::ReadOnly);
    return true;
}

// A target whose folder is missing is refused all the same when it would
// lie in a protected place: the refusal, not the missing folder, is told.
void RefusedBelow(const Reached& r, Guard guard, Failure& failure)
{
    if (!r.folderMissing || r.dir < 0)
        return;
    Failure refusal;
    if (!Allowed(r, guard, refusal) && refusal.refused)
        failure = refusal;
}

} // namespace

void protect(const std::string& path, Cover cover, Guard guard, int tag, const std::string& why)
{
    Status s;
    if (path.empty() || !StatusOf(path, s))
        return;
    std::error_code error;
    fs::path shown = fs::canonical(path, error);
    Place place{s.id, cover, guard, tag, error ? path : shown.string(), why};
    const std::lock_guard<std::mutex> lock(placesLock);
    for (Place& known : registered) {
        if (!(known.id == place.id && known.cover == cover && known.guard == guard))
            continue;
        // A place gone from its path had this identity before: the new one
        // takes its entry.
        Status now;
        if (!StatusOf(known.path, now) || !(now.id == known.id))
            known = place;
        else if (known.tag == 0 && known.why.empty()) {
            known.tag = tag;
            known.why = why;
        }
        return;
    }
    // Places gone from their paths are forgotten.
    std::erase_if(registered, [](const Place& known) {
        Status now;
        return !StatusOf(known.path, now) || !(now.id == known.id);
    });
    registered.push_back(place);
}

void ownFolder(const std::string& path)
{
    Status s;
    if (path.empty() || !StatusOf(path, s) || !S_ISDIR(s.mode))
        return;
    std::error_code error;
    const fs::path shown = fs::canonical(path, error);
    const std::lock_guard<std::mutex> lock(placesLock);
    std::erase_if(ownFolders, [&](const auto& known) {
        Status now;
        return known.first == s.id || !StatusOf(known.second, now) || !(now.id == known.first);
    });
    ownFolders.emplace_back(s.id, error ? path : shown.string());
}

void makeUnnamedFirst(bool allowed)
{
    unnamedFirst.store(allowed, std::memory_order_relaxed);
}

void protectProgramFolder(int tag)
{
    const std::lock_guard<std::mutex> lock(placesLock);
    ownFolderTag = tag;
}

bool check(const std::string& path, Guard guard, Failure& failure)
{
    failure = Failure();
    Reached r;
    bool ok = Reach(path, r, failure, Raised(guard) != Guard::Own);
    if (ok)
        ok = Allowed(r, Raised(guard), failure) && Writable(r, failure);
    else
        RefusedBelow(r, Raised(guard), failure);
    last = failure;
    return ok;
}

const Failure& lastFailure()
{
    return last;
}

std::string failureReason(int error)
{
    std::string reason = last.refused || !last.why.empty() ? last.why
                         : error != 0                      ? std::strerror(error)
                                                           : "the write failed";
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    return reason;
}

Replacement::Replacement(const std::string& path, Guard guard)
{
    Reached r;
    own_ = Raised(guard) == Guard::Own;
    const bool reached = Reach(path, r, failure_, !own_);
    if (!reached)
        RefusedBelow(r, Raised(guard), failure_);
    if (!reached || !Allowed(r, Raised(guard), failure_) || !Writable(r, failure_)) {
        last = failure_;
        return;
    }
    existed_ = r.exists;
    // The new file takes the old one's permissions, never its set-user-id
    // or set-group-id bit (a file written by this process is not a program
    // to be run with another's rights).
    mode_ = r.status.mode & 0777;
    name_ = r.name;
    // The new file is made, renamed and removed through the folder's handle
    // as the check reached it (the folder itself is never flushed: see
    // commit).
    dir_ = r.dir;
    r.dir = -1;
    folder_ = r.folder;
    // The lock is taken without waiting: another process that opened the
    // new file and locked it first would otherwise hold this write, and the
    // program, for ever. Where the file system allows, the file is made
    // without a name, locked, and only then given its temporary name, so
    // that a process watching the folder for new names finds it locked
    // already; elsewhere it is locked as soon as it is made. A file whose
    // lock another process took first is given up: it is never written,
    // that process keeps its handle of it, and a name this write gave it is
    // removed (while it still names the file made), so that the folder
    // keeps nothing of the write; another is made, a few times, then the
    // write fails with the reason. A name that is taken already is passed
    // over.
    constexpr int Tries = 100, LockTries = 8;
    bool unnamed = unnamedFirst.load(std::memory_order_relaxed);
    int lost = 0;
    for (int attempt = 0; attempt < Tries && lost < LockTries && fd_ < 0; ++attempt) {
        int fd = -1;
        if (unnamed) {
            fd = ::openat(dir_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
            unnamed = fd >= 0;
        }
        if (!unnamed) {
            tmp_ = textfile::temporaryName(name_);
            fd = ::openat(dir_, tmp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0)
                break;
        }
        Status made;
        const bool known = StatusAt(fd, "", made);
        device_ = made.id.device;
        inode_ = made.id.inode;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Another process locked it first (another is made), or the
            // system gives no lock here (the write fails). The name is
            // looked at while the file is still open, so that its identity
            // cannot have passed to another file.
            const int error = errno;
            if (!unnamed && known && namesOwnFile(tmp_.c_str()))
                ::unlinkat(dir_, tmp_.c_str(), 0);
            ::close(fd);
            errno = error;
            if (error == EWOULDBLOCK) {
                ++lost;
                continue;
            }
            break;
        }
        if (unnamed && !giveName(fd)) {
            // No name for it here (no /proc, say): the next one is made
            // under its name.
            const int error = errno;
            ::close(fd);
            errno = error;
            if (error == EEXIST)
                break;
            unnamed = false;
            continue;
        }
        // A clean-up that removed the named file between its making and the
        // lock leaves it without a name: another is made.
        if (!known || !StatusAt(fd, "", made) || made.links == 0) {
            ::close(fd);
            errno = EEXIST;
            continue;
        }
        fd_ = fd;
        lock_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    }
    if (fd_ < 0) {
        const int error = errno;
        tmp_.clear();
        device_ = inode_ = 0;
        if (lost >= LockTries) {
            const std::string why = "another process locked each new file the write made in \"" + folder_ +
                                    "\" before it could (" + std::to_string(lost) + " tries)";
            Failed(failure_, EWOULDBLOCK, why + (existed_ ? "; the old file is unchanged." : "."));
            last = failure_;
        } else {
            fail(error);
        }
    }
}

// Gives the locked file made without a name (fd) a temporary name in the
// folder; false when it cannot (errno EEXIST when every name tried was
// taken).
bool Replacement::giveName(int fd)
{
    const std::string made = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp_ = textfile::temporaryName(name_);
        if (::linkat(AT_FDCWD, made.c_str(), dir_, tmp_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    tmp_.clear();
    return false;
}

Replacement::~Replacement()
{
    abandon();
    if (dir_ >= 0)
        ::close(dir_);
}

void Replacement::fail(int error)
{
    Failed(failure_, error);
    last = failure_;
}

bool Replacement::write(const char* data, std::size_t size)
{
    if (fd_ < 0)
        return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            abandon();
            fail(error);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Replacement::commit(bool toDisk)
{
    if (fd_ < 0)
        return false;
    if (existed_)
        ::fchmod(fd_, mode_);
    // With toDisk the content is on the disk before the new file takes the
    // target's name, so that after a crash the target holds its old
    // content or the whole new one, never an empty or cut one (a file
    // system writes the blocks of a new file late, a rename early). The
    // folder is not flushed after the rename: a journalling file system
    // writes the rename after the content already flushed, so that flush
    // would only make the new name itself outlive a crash at once, and it
    // waits as long as the flush of the file again.
    if ((toDisk && ::fsync(fd_) != 0) || ::close(fd_) != 0) {
        const int error = errno;
        fd_ = -1;
        abandon();
        fail(error);
        return false;
    }
    fd_ = -1;
    if (!takeName()) {
        abandon();
        return false;
    }
    tmp_.clear();
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
    return true;
}

bool Replacement::commitNew(bool toDisk)
{
    keepExisting_ = true;
    return commit(toDisk);
}

// Gives the temporary file the target's name. Only a regular file (or
// nothing) at the name is replaced: what lies there is looked at as it is
// taken, by an exchange of the two names, and anything else (a fifo, a
// device, a folder, a link put there since the check) gets its name back.
// A name freed between the two steps is taken again (a bounded number of
// times). Where the file system cannot exchange names, the name is looked
// at just before the rename.
bool Replacement::takeName()
{
    const char* tmp = tmp_.c_str();
    const char* name = name_.c_str();
    if (keepExisting_) {
        // Taken only where it is free: where names cannot be moved so, a
        // second name (which is never given over anything) and then the
        // temporary one removed.
        if (::renameat2(dir_, tmp, dir_, name, RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
            if (::linkat(dir_, tmp, dir_, name, 0) == 0) {
                ::unlinkat(dir_, tmp, 0);
                return true;
            }
        }
        fail(errno);
        return false;
    }
    constexpr int Tries = 100;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        if (::renameat2(dir_, tmp, dir_, name, RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EEXIST)
            break;
        if (::renameat2(dir_, tmp, dir_, name, RENAME_EXCHANGE) == 0) {
            // The old object now has the temporary name.
            Status old;
            if (StatusAt(dir_, tmp, old) && !S_ISREG(old.mode))
                return giveBack(old.mode, old.id.device, old.id.inode);
            ::unlinkat(dir_, tmp, 0);
            return true;
        }
        if (errno != ENOENT)
            break;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EEXIST) {
        fail(errno);
        return false;
    }
    Status there;
    if (StatusAt(dir_, name, there) && !S_ISREG(there.mode)) {
        Refused(failure_, 0, NotReplaced(there.mode, own_, textfile::symbolicLinkText(dir_, name_)),
                S_ISDIR(there.mode) ? Outcome::Folder : Outcome::NotAFile);
        last = failure_;
        return false;
    }
    if (::renameat(dir_, tmp, dir_, name) != 0) {
        fail(errno);
        return false;
    }
    return true;
}

// Gives the object that lay at the name when the new file took it (of
// mode, by identity) its name back from the temporary name, and refuses
// the write. Another process may move the new file away from the name
// meanwhile: the exchange is tried again while the object still lies under
// the temporary name (a bounded number of times), and a name left free is
// given to it as it is. What cannot be given its name back stays where it
// lies, never removed, and the refusal says where that is.
bool Replacement::giveBack(unsigned mode, unsigned long long device, unsigned long long inode)
{
    const char* tmp = tmp_.c_str();
    const char* name = name_.c_str();
    const Identity object{device, inode};
    // What a link is, read while it lies under the temporary name.
    const std::string link = textfile::symbolicLinkText(dir_, tmp_);
    constexpr int Tries = 100, ExchangeOnly = 20;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        Status at;
        if (!StatusAt(dir_, tmp, at) || !(at.id == object))
            break;  // moved on by another process: no longer this write's to give back
        if (::renameat2(dir_, tmp, dir_, name, RENAME_EXCHANGE) == 0)
            break;
        if (errno != ENOENT)
            break;
        // The name is free (the new file was moved away from it): first the
        // new file is awaited back at it for a while, then the object takes
        // the free name.
        if (attempt >= ExchangeOnly) {
            if (::renameat2(dir_, tmp, dir_, name, RENAME_NOREPLACE) == 0)
                break;
            if (errno != EEXIST)
                break;
        }
        ::sched_yield();
    }
    std::string why = NotReplaced(mode, own_, link);
    Status at;
    if (StatusAt(dir_, tmp, at) && !(at.id == Identity{device_, inode_})) {
        // Not the new file: it keeps the temporary name it has now.
        if (!why.empty() && why.back() == '.')
            why.pop_back();
        why += "; what was put at the name while the file was written (" + KindText(at.mode) +
               ") could not be given its name back and is now \"" + Joined(folder_, tmp_) + "\".";
        tmp_.clear();
    }
    Refused(failure_, 0, why, S_ISDIR(mode) ? Outcome::Folder : Outcome::NotAFile);
    last = failure_;
    return false;
}

// Whether name in the folder names this write's temporary file.
bool Replacement::namesOwnFile(const char* name) const
{
    Status at;
    return StatusAt(dir_, name, at) && at.id == Identity{device_, inode_};
}

void Replacement::abandon(const std::string& why)
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // Only while the name names the file this write made: what another
    // process put there is not this write's to remove.
    if (!tmp_.empty() && dir_ >= 0 && namesOwnFile(tmp_.c_str()))
        ::unlinkat(dir_, tmp_.c_str(), 0);
    tmp_.clear();
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
    if (!why.empty()) {
        Failed(failure_, EIO, why);
        last = failure_;
    }
}

AtLeast::AtLeast(Guard guard) : previous_(floorGuard)
{
    floorGuard = Raised(guard);
}

AtLeast::~AtLeast()
{
    floorGuard = previous_;
}

int write(const std::string& path, const std::string& content, bool toDisk, Guard guard)
{
    Replacement file(path, guard);
    if (file.ok() && file.write(content.data(), content.size()) && file.commit(toDisk)) {
        last = Failure();
        return 0;
    }
    last = file.failure();
    errno = last.refused ? EPERM : (last.error ? last.error : EIO);
    return -1;
}

int remove(const std::string& path, Guard guard)
{
    Failure failure;
    Reached r;
    bool ok = Reach(path, r, failure, false);
    if (!ok && r.folderMissing && failure.outcome == Outcome::Failed) {
        last = Failure();
        return 0;  // nothing there to remove
    }
    if (ok && r.exists && !S_ISREG(r.status.mode) && !S_ISLNK(r.status.mode)) {
        failure.path = Joined(r.folder, r.name);
        ok = Refused(failure, 0,
                     S_ISDIR(r.status.mode) ? std::string("it names a folder; only a file is removed.")
                                            : "it is " + KindText(r.status.mode) + ", not a regular file; only a file is removed.",
                     S_ISDIR(r.status.mode) ? Outcome::Folder : Outcome::NotAFile);
    }
    if (ok && r.exists) {
        // A link is checked by the folder it lies in alone.
        const bool link = S_ISLNK(r.status.mode);
        r.exists = !link;
        ok = Allowed(r, Raised(guard), failure);
        r.exists = true;
        if (ok && ::unlinkat(r.dir, r.name.c_str(), 0) != 0 && errno != ENOENT)
            ok = Failed(failure, errno);
    }
    if (ok) {
        last = Failure();
        return 0;
    }
    last = failure;
    errno = failure.refused ? EPERM : (failure.error ? failure.error : EIO);
    return -1;
}

} // namespace filewriter
