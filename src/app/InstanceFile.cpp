#include "InstanceFile.h"
#include "filewriter.h"

#include "CSVTiedosto.h"
#include "textfile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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

bool WriteAll(int fd, const std::string& text)
{
    return ::ftruncate(fd, 0) == 0 &&
           ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

// The most an instance file holds (it is some 150 bytes long); a longer
// file is none.
constexpr std::size_t MostInstanceFileBytes = 4096;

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

// Opens the entry at an instance file's name to take it over: never
// through a link at the name, and only a regular file of this user that
// has no other name (a hard link elsewhere would be written through); -1
// when it is not one. Where the entry is no instance file at all (a link,
// a folder, a pipe, a file with another name) the program says so on its
// error output: it is left as it is and another number is taken.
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

// Whether the name still leads to the open file itself (not to another
// file put there, nor through a link).
bool NamesOpenFile(const std::string& path, int fd)
{
    struct stat byName {}, byFd {};
    return ::lstat(path.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && byName.st_dev == byFd.st_dev &&
           byName.st_ino == byFd.st_ino;
}

// Takes over a stale file: true when this process now owns it.
bool TakeOver(const std::string& path, int number)
{
    const int fd = OpenToTakeOver(path);
    if (fd < 0)
        return false;
    // A copy that runs, or takes the file over at the same moment, holds
    // the lock; the owner is read once the lock is held.
    std::string owner;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (owner = OwnerIn(fd)).empty() || OwnerRuns(owner) ||
        !NamesOpenFile(path, fd) || !WriteAll(fd, FileText(number))) {
        ::close(fd);
        return false;
    }
    HeldFiles()[path] = fd;
    return true;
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
    for (int n = 1; n <= MaxInstances; ++n) {
        const std::string path = textfile::join(programFolder, FileName(n));
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) {
                if (TakeOver(path, n))
                    return n;
                continue;
            }
            return 0;  // the folder cannot be written: no number can be announced
        }
        // A copy that found the new, still empty file may have taken it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        if (!WriteAll(fd, FileText(n))) {
            filewriter::remove(path, filewriter::Guard::Own);
            ::close(fd);
            return 0;
        }
        HeldFiles()[path] = fd;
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

int AdoptHandedOver(const std::string& programFolder)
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
    return number;
}

void RemoveInstanceFile(const std::string& programFolder, int number)
{
    const std::string path = textfile::join(programFolder, FileName(number));
    // Removed before the lock goes, so that nobody takes over a file that
    // is about to disappear.
    filewriter::remove(path, filewriter::Guard::Own);
    auto& held = HeldFiles();
    if (auto it = held.find(path); it != held.end()) {
        ::close(it->second);
        held.erase(it);
    }
}

} // namespace instancefile
