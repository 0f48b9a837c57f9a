#include "InstanceFile.h"
#include "filewriter.h"

#include "CSVTiedosto.h"
#include "OwnedFiles.h"
#include "textfile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace instancefile {

namespace {

// The files this process owns, by path, with the descriptor holding the lock.
std::map<std::string, int>& HeldFiles()
{
    static std::map<std::string, int> held;
    return held;
}

std::string FirstLineOf(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Field 22 of /proc/<pid>/stat: the start time in clock ticks after boot;
// "" when the process does not exist.
std::string StartTime(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // The fields after the name start with the third (state).
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            return field;
    return {};
}

std::string BootId()
{
    return FirstLineOf("/proc/sys/kernel/random/boot_id");
}

std::string FileText(int number)
{
    const std::string announcement = Content(number);
    const std::string end = CSVTiedosto::HeaderText(999) + "\n";
    return announcement.substr(0, announcement.size() - end.size()) + CSVTiedosto::HeaderText(2) + "\n" +
           OwnerLine() + "\n" + end;
}

// Writes the whole text over the file's content.
bool WriteAll(int fd, const std::string& text)
{
    return ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
           ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
}

// The most an instance file holds (it is some 150 bytes long); a longer
// file is none.
constexpr std::size_t MostInstanceFileBytes = 4096;

// An empty instance file younger than this is left alone, not even
// locked: an earlier version of the program made its file empty, locked
// it and only then wrote it, so such a file may be one that a copy is
// making. An older one names nobody and is taken over as a stale file.
constexpr long EmptyFileSeconds = 10;

// The owner line of the open instance file, "" when it names none.
std::string OwnerIn(int fd)
{
    std::string bytes;
    if (::lseek(fd, 0, SEEK_SET) != 0 || !textfile::appendAll(fd, bytes, MostInstanceFileBytes))
        return {};
    std::vector<std::string> lines;
    std::istringstream text(bytes);
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    CSVTiedosto file;
    if (file.LoadFromStrings(lines) != 0 || file.GetRowCount(2) < 1)
        return {};
    return file.GetRow(2, 1);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name (in the folder dir, AT_FDCWD for a path) still leads
// to the open file itself (not to another file put there, nor through a
// link).
bool NamesOpenFile(int dir, const std::string& name, int fd)
{
    struct stat byName {}, byFd {};
    return ::fstatat(dir, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &byFd) == 0 &&
           SameFile(byName, byFd);
}

bool NamesOpenFile(const std::string& path, int fd)
{
    return NamesOpenFile(AT_FDCWD, path, fd);
}

bool JustMade(const struct stat& entry)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - entry.st_mtim.tv_sec < EmptyFileSeconds;
}

// Opens the entry at an instance file's name to take it over and locks it:
// never through a link at the name, and only a regular file of this user
// that has no other name (a hard link elsewhere would be reached); -1 when
// it is not one or its lock is held (its owner runs, or another copy takes
// it over at the same moment). Where the entry is no instance file at all
// (a link, a folder, a pipe, a file with another name) the program says
// so on its error output: it is left as it is and another number is taken.
int OpenToTakeOver(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct stat entry {};
    std::string kind;
    if (fd < 0) {
        if (::lstat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode))
            kind = S_ISLNK(entry.st_mode) ? "is a symbolic link" : "is " + textfile::entryKindText(entry.st_mode);
    } else if (::fstat(fd, &entry) != 0) {
        kind = "cannot be looked at (" + std::string(std::strerror(errno)) + ")";
    } else if (!S_ISREG(entry.st_mode)) {
        kind = "is " + textfile::entryKindText(entry.st_mode);
    } else if ((entry.st_size == 0 && JustMade(entry)) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
               !NamesOpenFile(path, fd)) {
        // Being made by an earlier version, held, or no longer at the name
        // (another copy put its own file in place of this stale one). A
        // copy that names its file by a second name, where names cannot be
        // moved without replacing, holds the lock while the file has two.
    } else if (::fstat(fd, &entry) != 0) {
        kind = "cannot be looked at (" + std::string(std::strerror(errno)) + ")";
    } else if (entry.st_nlink != 1) {
        kind = "has another name (a hard link) that writing it would reach";
    } else if (entry.st_uid == ::geteuid()) {
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    if (!kind.empty())
        std::fprintf(stderr,
                     "Veltrano: the instance file \"%s\" %s, so it is left as it is and this copy takes another "
                     "instance number.\n",
                     path.c_str(), kind.c_str());
    return -1;
}

// The instance file of this process, made whole before it has its
// number's name: made without a name where the file system allows (else
// under a hidden temporary name of this process, which the start-up
// clean-up knows), locked, written with this process as its owner, and
// only then given the name. So the name never leads to a file that is
// empty, names no owner or is not locked while its owner runs, and a copy
// that meets it never takes it for a left-over.
class NewFile {
public:
    explicit NewFile(const std::string& folder)
    {
        dir_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir_ < 0)
            return;
        const int unnamed = ::openat(dir_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
        if (unnamed >= 0) {
            // Only a file that can be given a name (through /proc) serves.
            struct stat made {}, byProc {};
            if (::flock(unnamed, LOCK_EX | LOCK_NB) == 0 && ::fstat(unnamed, &made) == 0 &&
                ::stat(ProcName(unnamed).c_str(), &byProc) == 0 && SameFile(made, byProc)) {
                fd_ = unnamed;
                return;
            }
            ::close(unnamed);
        }
        // Another process's clean-up that locks the new file first (one of
        // another pid namespace, which cannot tell that this process runs)
        // removes it: another is made, a few times.
        for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
            const std::string name = textfile::temporaryName("VeltranoRunning.tmp");
            const int fd = ::openat(dir_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0)
                return;
            struct stat made {};
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &made) == 0 && made.st_nlink > 0) {
                fd_ = fd;
                tmp_ = name;
            } else {
                if (NamesOwnFile(name, fd))
                    ::unlinkat(dir_, name.c_str(), 0);
                ::close(fd);
            }
        }
    }

    ~NewFile()
    {
        if (fd_ >= 0) {
            // Only while the temporary name names this file.
            if (!tmp_.empty() && NamesOwnFile(tmp_, fd_))
                ::unlinkat(dir_, tmp_.c_str(), 0);
            ::close(fd_);
        }
        if (dir_ >= 0)
            ::close(dir_);
    }

    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool Ready() const { return fd_ >= 0; }

    // The announcement of that number, with this process as its owner.
    bool Write(int number) { return WriteAll(fd_, FileText(number)); }

    // Gives the file the name where nothing lies at it (a link, a file or
    // anything else there stays as it is): true when it has it; else false
    // with errno (EEXIST: something lies there).
    bool TakeFreeName(const std::string& name)
    {
        if (tmp_.empty()) {
            return ::linkat(AT_FDCWD, ProcName(fd_).c_str(), dir_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        }
        if (::renameat2(dir_, tmp_.c_str(), dir_, name.c_str(), RENAME_NOREPLACE) == 0) {
            tmp_.clear();
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return false;
        // Where names cannot be moved so: a second name, which is never
        // given over anything, then the temporary one removed.
        if (::linkat(dir_, tmp_.c_str(), dir_, name.c_str(), 0) != 0)
            return false;
        ::unlinkat(dir_, tmp_.c_str(), 0);
        tmp_.clear();
        return true;
    }

    // Gives the file the name in place of the stale file there (open and
    // locked by the caller as stale), which is then removed: true when it
    // has it. What another process put at the name meanwhile gets it back.
    bool TakeStaleName(const std::string& name, int stale)
    {
        struct stat old {};
        if (::fstat(stale, &old) != 0 || (tmp_.empty() && !GiveTemporaryName()))
            return false;
        const char* tmp = tmp_.c_str();
        if (::renameat2(dir_, tmp, dir_, name.c_str(), RENAME_EXCHANGE) == 0) {
            struct stat was {};
            if (::fstatat(dir_, tmp, &was, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(was, old)) {
                ::unlinkat(dir_, tmp, 0);
                tmp_.clear();
                return true;
            }
            if (::renameat2(dir_, tmp, dir_, name.c_str(), RENAME_EXCHANGE) == 0)
                return false;
            // It cannot be given back: this file keeps the name, and what
            // was put there stays under the temporary name.
            std::fprintf(stderr,
                         "Veltrano: something was put at the instance file's name \"%s\" while this copy took it "
                         "over; it could not be given its name back and is now \"%s\".\n",
                         name.c_str(), tmp);
            tmp_.clear();
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return false;
        struct stat there {};
        if (::fstatat(dir_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(there, old) ||
            ::renameat(dir_, tmp, dir_, name.c_str()) != 0)
            return false;
        tmp_.clear();
        return true;
    }

    // The locked descriptor of the named file, the caller's from now on.
    int Release() { return std::exchange(fd_, -1); }

private:
    static std::string ProcName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

    bool NamesOwnFile(const std::string& name, int fd) const { return NamesOpenFile(dir_, name, fd); }

    // A temporary name for the file made without one.
    bool GiveTemporaryName()
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string name = textfile::temporaryName("VeltranoRunning.tmp");
            if (::linkat(AT_FDCWD, ProcName(fd_).c_str(), dir_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                tmp_ = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    int dir_ = -1;
    int fd_ = -1;
    std::string tmp_;  // "" while the file has no name of its own
};

// Takes over a stale file at the name (the new file written for its
// number): true when this process now owns the number.
bool TakeOver(const std::string& path, const std::string& name, NewFile& made)
{
    const int fd = OpenToTakeOver(path);
    if (fd < 0)
        return false;
    // The owner is read once the lock is held. An empty file (one that an
    // earlier version made and never wrote) names nobody who could run.
    struct stat entry {};
    const bool empty = ::fstat(fd, &entry) == 0 && entry.st_size == 0;
    const std::string owner = empty ? std::string() : OwnerIn(fd);
    const bool stale = empty || (!owner.empty() && !OwnerRuns(owner));
    const bool taken = stale && made.TakeStaleName(name, fd);
    // The stale file's lock goes once it has lost its name: a copy that
    // locks it then finds that the name leads elsewhere.
    ::close(fd);
    return taken;
}

} // namespace

std::string FileName(int number)
{
    return "VeltranoRunning" + std::to_string(number) + ".tmp";
}

std::string Content(int number)
{
    return CSVTiedosto::HeaderText(1) + "\n" + "Veltrano " + std::to_string(number)
        + " running, this id is used for printing and automation calls\n" + CSVTiedosto::HeaderText(999) + "\n";
}

std::string OwnerLine()
{
    const long pid = static_cast<long>(::getpid());
    return std::to_string(pid) + ";" + StartTime(pid) + ";" + BootId();
}

bool OwnerRuns(const std::string& ownerLine)
{
    std::istringstream fields(ownerLine);
    std::string pidText, start, boot;
    std::getline(fields, pidText, ';');
    std::getline(fields, start, ';');
    std::getline(fields, boot, ';');
    long pid = 0;
    try {
        std::size_t used = 0;
        pid = std::stol(pidText, &used);
        if (used != pidText.size())
            return true;
    } catch (...) {
        return true;
    }
    if (pid <= 0 || start.empty() || boot.empty())
        return true;
    if (boot != BootId())
        return false;  // written before the machine last started
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return false;
    // The number may now belong to another process.
    const std::string now = StartTime(pid);
    return now.empty() || now == start;
}

int TakeInstanceNumber(const std::string& programFolder)
{
    NewFile made(programFolder);
    if (!made.Ready())
        return 0;  // the folder cannot be written: no number can be announced
    for (int n = 1; n <= MaxInstances; ++n) {
        const std::string name = FileName(n);
        const std::string path = textfile::join(programFolder, name);
        if (!made.Write(n))
            return 0;
        if (!made.TakeFreeName(name)) {
            if (errno != EEXIST)
                return 0;
            if (!TakeOver(path, name, made))
                continue;
        }
        const int fd = made.Release();
        HeldFiles()[path] = fd;
        ownedfiles::Own(programFolder, name, fd);
        return n;
    }
    return 0;
}

void HandOverInstanceNumber(const std::string& programFolder, int number)
{
    const std::string path = textfile::join(programFolder, FileName(number));
    auto& held = HeldFiles();
    const auto it = held.find(path);
    if (it == held.end())
        return;
    const int flags = ::fcntl(it->second, F_GETFD);
    if (flags < 0 || ::fcntl(it->second, F_SETFD, flags & ~FD_CLOEXEC) != 0)
        return;
    ::setenv(HandOverVariable, (std::to_string(number) + ":" + std::to_string(it->second)).c_str(), 1);
}

namespace {

// A number handed over and taken at the first step, until the window takes it.
int parked = 0;

int AdoptFromEnvironment(const std::string& programFolder)
{
    const char* value = std::getenv(HandOverVariable);
    const std::string text = value ? value : "";
    ::unsetenv(HandOverVariable);
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || text.size() > 20 ||
        text.find_first_not_of("0123456789:") != std::string::npos)
        return 0;
    const int number = std::atoi(text.substr(0, colon).c_str());
    const int fd = std::atoi(text.substr(colon + 1).c_str());
    if (number < 1 || number > MaxInstances || fd < 3)
        return 0;
    // The descriptor must be the file of that number, locked by this process.
    const std::string path = textfile::join(programFolder, FileName(number));
    if (!NamesOpenFile(path, fd) || OwnerIn(fd) != OwnerLine() || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return 0;
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0)
        ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    HeldFiles()[path] = fd;
    ownedfiles::Own(programFolder, FileName(number), fd);
    return number;
}

} // namespace

void AdoptHandedOverAtStart(const std::string& programFolder)
{
    if (std::getenv(HandOverVariable))
        parked = AdoptFromEnvironment(programFolder);
}

int AdoptHandedOver(const std::string& programFolder)
{
    if (std::getenv(HandOverVariable))
        return AdoptFromEnvironment(programFolder);
    return std::exchange(parked, 0);
}

void RemoveInstanceFile(const std::string& programFolder, int number)
{
    const std::string path = textfile::join(programFolder, FileName(number));
    auto& held = HeldFiles();
    const auto it = held.find(path);
    if (it == held.end())
        return;
    // Removed before the lock goes, so that nobody takes over a file that
    // is about to disappear; and only while the name leads to this
    // process's own file, never to one another copy put at a name that
    // was freed meanwhile.
    if (NamesOpenFile(path, it->second))
        filewriter::remove(path, filewriter::Guard::Own);
    ownedfiles::Disown(it->second);
    ::close(it->second);
    held.erase(it);
}

} // namespace instancefile
