/*
 * Writes a model's lines to a new file in the user's state folder and later finds, locks and
 * offers the newest such file. Keep and TakeNewest meet only through the disk: both build names
 * from Prefix and FolderKey, and Keep stores the origin line that OriginOf reads back. An Offer
 * owns an open descriptor whose lock marks the copy as taken; Discard or the destructor closes it.
 * Ownership and identity are checked against the file itself, because other processes may change
 * the folder meanwhile.
 */
#include "RecoveryCopy.h"

#include "CSVTiedosto.h"
#include "apputil.h"
#include "filewriter.h"
#include "heldfiles.h"
#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recovery {

namespace {

// NewName writes these and TakeNewest matches them, so a change here hides the copies already
// kept.
const char* const Prefix = "recovery-";
const char* const Suffix = ".s01";

// An unset or relative value gives "". Closing slashes go, but "/" itself stays: "/home/u//"
// becomes "/home/u".
std::string Absolute(const char* variable)
{
    const char* value = std::getenv(variable);
    std::string path = value && value[0] == '/' ? value : "";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An inode number is unique only within its device, so both must match.
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Makes the folder where it is missing (each missing level closed to
// others) and checks that it is the user's own: "" when it may hold
// copies, else why not.
std::string ReadyFolder(const std::string& folder)
{
    if (folder.empty() || folder[0] != '/')
        return "there is no folder for it (neither XDG_STATE_HOME nor HOME names one)";
    // Goes down level by level, "/home", "/home/u" and so on; the round where find gives npos
    // handles the whole path and ends the loop. EEXIST is the usual answer for the upper levels.
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string level = folder.substr(0, at);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
            return "the folder \"" + level + "\" cannot be made (" + std::strerror(errno) + ")";
        if (at == std::string::npos)
            break;
    }
    // lstat does not follow a link, so a link to a folder fails the S_ISDIR test below. The mask
    // 022 is the write bits of group and others: 0755 passes, 0775 does not.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return "the folder \"" + folder + "\" cannot be reached (" + std::strerror(errno) + ")";
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)
        return "\"" + folder + "\" is no folder of the user's own closed to others";
    return "";
}

// A copy's file name of this moment and process.
std::string NewName(const std::string& key, int attempt)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    char stamp[32] = "00000000-000000";
    if (::localtime_r(&now, &tm))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // Attempt 0 adds no number; attempt 1 ends the name in "-1.s01". The process number parts
    // copies that two processes keep within the same second.
    return Prefix + key + "-" + stamp + "-" + std::to_string(::getpid()) +
           (attempt > 0 ? "-" + std::to_string(attempt) : std::string()) + Suffix;
}

// The origin's line: the path with the three characters a line cannot
// keep as written escaped.
std::string OriginLine(const std::string& path)
{
    std::string line;
    for (const char c : path) {
        if (c == '%')
            line += "%25";
        else if (c == '\n')
            line += "%0A";
        else if (c == '\r')
            line += "%0D";
        else
            line += c;
    }
    return line;
}

// Undoes OriginLine. As "%" was escaped too, a path holding a literal "%0A" is stored as "%250A"
// and comes back as "%0A", not as a line feed. A "%" before any other code stays as it is.
std::string OriginPath(const std::string& line)
{
    std::string path;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // i + 1 is at most the size, where substr gives an empty view, so a "%" at the end of the
        // line is no error.
        const std::string_view code = std::string_view(line).substr(i + 1, 2);
        if (line[i] == '%' && (code == "25" || code == "0A" || code == "0D")) {
            path += code == "25" ? '%' : code == "0A" ? '\n' : '\r';
            i += 2;
        } else {
            path += line[i];
        }
    }
    return path;
}

std::string LocalTime(std::time_t time)
{
    std::tm tm {};
    char clock[16] = "";
    if (::localtime_r(&time, &tm))
        std::strftime(clock, sizeof clock, "%H:%M", &tm);
    return textfile::writeDateText(time) + " " + clock;
}

// Equal times are not later.
bool Later(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

Origin OriginOf(const std::vector<std::string>& lines)
{
    Origin origin;
    const std::string header = CSVTiedosto::HeaderText(OriginGroup);
    const auto at = std::find(lines.begin(), lines.end(), header);
    if (at == lines.end())
        return origin;
    origin.named = true;
    int group = 0;
    // The header at the end of the lines, or directly followed by another header, means an
    // untitled model: named is true and file stays "".
    if (at + 1 != lines.end() && !CSVTiedosto::ParseHeader(at[1], group))
        origin.file = OriginPath(at[1]);
    return origin;
}

std::string UserFolder()
{
    std::string base = Absolute("XDG_STATE_HOME");
    if (base.empty()) {
        const std::string home = Absolute("HOME");
        if (home.empty())
            return "";
        // A home of "/" is emptied first, so that the path does not begin with "//".
        base = (home == "/" ? std::string() : home) + "/.local/state";
    }
    return base + "/veltrano";
}

// Keep and TakeNewest must get the same key for one folder, so its spelling is evened out before
// hashing: "/opt/x/" and "/opt/x/." both become "/opt/x". Links are not resolved; a folder reached
// through a link has another key.
std::string FolderKey(const std::string& programFolder)
{
    std::error_code error;
    std::string path = std::filesystem::absolute(programFolder, error).lexically_normal().string();
    if (error)
        path = programFolder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return Hex16(Hash64(path.data(), path.size()));
}

Kept Keep(const std::string& folder, const std::string& programFolder, const std::vector<std::string>& lines,
          const std::string& origin)
{
    Kept kept;
    if (const std::string problem = ReadyFolder(folder); !problem.empty()) {
        kept.problem = problem;
        return kept;
    }
    const std::string key = FolderKey(programFolder);
    std::string path;
    // lstat makes a dangling link count as a taken name too; the search ends at the first name
    // reported as absent.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = textfile::join(folder, NewName(key, attempt));
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
            break;
    }
    // The origin's group goes before the input file's own groups (after
    // its header groups 1 to 3).
    std::vector<std::string> copy;
    copy.reserve(lines.size() + 2);
    bool placed = false;
    for (const std::string& line : lines) {
        int group = 0;
        // With groups 1, 2, 3 and 11 the origin goes just before 11. placed keeps it to one
        // insertion, however many later groups follow.
        if (!placed && CSVTiedosto::ParseHeader(line, group) && group > OriginGroup) {
            copy.push_back(CSVTiedosto::HeaderText(OriginGroup));
            if (!origin.empty()) {
                std::error_code error;
                // Made absolute because the start that reads it may run in another current folder;
                // if that fails, the path is kept as given.
                const std::string absolute = std::filesystem::absolute(origin, error).lexically_normal().string();
                copy.push_back(OriginLine(error ? origin : absolute));
            }
            placed = true;
        }
        copy.push_back(line);
    }
    if (textfile::writeLinesAtomic(path, copy, textfile::Flush::ToDisk, filewriter::Guard::Own) != 0) {
        const filewriter::Failure& failure = filewriter::lastFailure();
        kept.problem = "\"" + path + "\" cannot be written (" +
                       (failure.why.empty() ? std::string(std::strerror(failure.error ? failure.error : errno))
                                            : failure.why) +
                       ")";
        return kept;
    }
    kept.path = path;
    return kept;
}

// Closing the descriptor drops the flock, so a copy not discarded stays on disk for another start
// to take.
Offer::~Offer()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The member initialisers have set fd_ to -1 by now, so the assignment finds nothing to close.
Offer::Offer(Offer&& other) noexcept
{
    *this = std::move(other);
}

Offer& Offer::operator=(Offer&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        path_ = std::move(other.path_);
        // The source is left with -1; otherwise its destructor would close the descriptor, and
        // with it the lock, that this object now owns.
        fd_ = std::exchange(other.fd_, -1);
        kept_ = other.kept_;
        origin_ = std::move(other.origin_);
        fileSaved_ = other.fileSaved_;
    }
    return *this;
}

Offer Offer::TakeNewest(const std::string& folder, const std::string& programFolder)
{
    Offer offer;
    if (folder.empty())
        return offer;
    struct stat own {};
    if (::lstat(folder.c_str(), &own) != 0 || !S_ISDIR(own.st_mode) || own.st_uid != ::geteuid())
        return offer;
    textfile::removeLeftoverTemporaries(folder);
    // The closing "-" makes the key match as a whole.
    const std::string start = Prefix + FolderKey(programFolder) + "-";
    std::vector<std::pair<struct timespec, std::string>> copies;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // The size test comes first: it keeps the subtraction below from wrapping and requires
            // something between start and suffix.
            if (name.size() <= start.size() + std::strlen(Suffix) || name.compare(0, start.size(), start) != 0 ||
                name.compare(name.size() - std::strlen(Suffix), std::string::npos, Suffix) != 0)
                continue;
            struct stat st {};
            if (::lstat(textfile::join(folder, name).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                st.st_uid == ::geteuid())
                copies.emplace_back(st.st_mtim, name);
        }
        ::closedir(dir);
    }
    // The newest first.
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
        if (a.first.tv_sec != b.first.tv_sec)
            return a.first.tv_sec > b.first.tv_sec;
        if (a.first.tv_nsec != b.first.tv_nsec)
            return a.first.tv_nsec > b.first.tv_nsec;
        return a.second > b.second;
    });
    for (const auto& [time, name] : copies) {
        const std::string path = textfile::join(folder, name);
        // O_NOFOLLOW refuses a link put at the name since the listing, O_NONBLOCK keeps a pipe
        // there from blocking the open, and O_CLOEXEC keeps the lock from passing to programs
        // started later.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The name is looked up only after the lock is held: an earlier holder may have removed
        // the copy between the open and the lock, which would leave a lock on a nameless file. A
        // copy that fails goes unoffered and the next older one is tried.
        struct stat held {}, byName {};
        // Another start holds it, or it is no longer the file of the name.
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            ::lstat(path.c_str(), &byName) != 0 || !SameFile(held, byName)) {
            ::close(fd);
            continue;
        }
        offer.path_ = path;
        offer.fd_ = fd;
        offer.kept_ = held.st_mtime;
        // The file of the name is the one held (looked at just now).
        std::vector<std::string> lines;
        // A copy that cannot be read is still offered, with an origin that names nothing.
        if (textfile::readLines(path, lines) == 0)
            offer.origin_ = OriginOf(lines);
        struct stat file {};
        // stat follows links here, so the time is that of the file the origin leads to. A missing
        // origin leaves fileSaved_ at 0.
        if (!offer.origin_.file.empty() && ::stat(offer.origin_.file.c_str(), &file) == 0 &&
            Later(file.st_mtim, held.st_mtim))
            offer.fileSaved_ = file.st_mtime;
        // One lock is enough; older copies stay free for other starts.
        break;
    }
    return offer;
}

std::string Offer::When() const
{
    return LocalTime(kept_);
}

std::string Offer::FileSaved() const
{
    return LocalTime(fileSaved_);
}

// Works once: the descriptor is closed whatever the outcome, so the offer is no longer valid even
// when false is returned. The unlink comes before the close, while the lock still keeps other
// starts from taking the copy.
bool Offer::Discard()
{
    if (fd_ < 0)
        return false;
    struct stat held {}, byName {};
    bool gone = false;
    if (::fstat(fd_, &held) == 0) {
        // A name already absent counts as gone; any other lstat error does not.
        if (::lstat(path_.c_str(), &byName) != 0)
            gone = errno == ENOENT;
        else
            gone = SameFile(held, byName) && ::unlink(path_.c_str()) == 0;
    }
    ::close(fd_);
    fd_ = -1;
    return gone;
}

} // namespace recovery
