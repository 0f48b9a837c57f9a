#include "StartupCheckCache.h"

#include "ProgramFolder.h"
#include "apputil.h"
#include "QELPUU_data.h"
#include "StartupCheck.h"
#include "StopRequest.h"
#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace startupcheck {

namespace {

namespace fs = std::filesystem;

// Raised whenever what the check does or reads changes in a way that the
// programs' own identity would not show.
constexpr int CheckVersion = 2;

// The running executable, even when a new build has replaced the file at
// its path meanwhile.
const char* const SelfExe = "/proc/self/exe";

const char* const NotePrefix = "check-";
// The notes kept at most; the least recently written go first.
constexpr std::size_t MostNotes = 32;
// A note is a few lines per data file; anything far larger is not one.
constexpr off_t LargestNote = 4 << 20;

std::int64_t Ns(const timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::uint64_t Rotate(std::uint64_t x, int r)
{
    return (x << r) | (x >> (64 - r));
}

// A text field that no content can run into the next: its length first.
std::string Field(const std::string& text)
{
    return std::to_string(text.size()) + ":" + text;
}

std::string StampText(const struct stat& st)
{
    return std::to_string(st.st_size) + " " + std::to_string(Ns(st.st_mtim)) + " " +
           std::to_string(Ns(st.st_ctim)) + " " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
}

bool SameStamp(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && Ns(a.st_mtim) == Ns(b.st_mtim) && Ns(a.st_ctim) == Ns(b.st_ctim) &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The whole content of an open file into text; false on a read error.
bool ReadAll(int fd, std::string& text, std::size_t size)
{
    text.resize(size);
    std::size_t done = 0;
    for (;;) {
        if (done == text.size())
            text.resize(text.size() + 65536);
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    return true;
}

// What a check depends on, as the note of its pass: the note's text and
// name, and the newest modification or change time of the files.
struct Key {
    std::string text;
    std::string name;
    std::int64_t newest = 0;
    bool wholeSeconds = false;  // a file system that keeps whole seconds only
};

class KeyBuilder {
public:
    explicit KeyBuilder(const std::string& program) : program_(program + "/") {}

    // One file the check reads (following a link to it), hashed when the
    // check reads it as text; false when it is no file that can be read.
    bool File(const std::string& path, bool hashed)
    {
        struct stat st {};
        if (!hashed) {
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                return false;
            return Line("file", path, st, "-");
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return false;
        struct stat after {};
        const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                        ReadAll(fd, buffer_, static_cast<std::size_t>(st.st_size)) && ::fstat(fd, &after) == 0 &&
                        SameStamp(st, after) && static_cast<off_t>(buffer_.size()) == st.st_size;
        ::close(fd);
        return ok && Line("file", path, st, Hex16(Hash64(buffer_.data(), buffer_.size())));
    }

    // An entry of the data folder that is neither file nor folder (a link
    // to nothing, a pipe): noted as it is, never opened.
    bool Other(const std::string& path)
    {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && Line("other", path, st, std::to_string(st.st_mode & S_IFMT));
    }

    // The lines in path order, each path once.
    std::string Text()
    {
        std::sort(lines_.begin(), lines_.end());
        lines_.erase(std::unique(lines_.begin(), lines_.end()), lines_.end());
        std::string text;
        for (const auto& line : lines_)
            text += line.second + "\n";
        return text;
    }

    std::int64_t newest = 0;
    bool wholeSeconds = false;

private:
    bool Line(const char* kind, const std::string& path, const struct stat& st, const std::string& content)
    {
        const std::string name =
            path.compare(0, program_.size(), program_) == 0 ? path.substr(program_.size()) : path;
        lines_.emplace_back(name, std::string(kind) + " " + Field(name) + " " + StampText(st) + " " + content);
        newest = std::max({newest, Ns(st.st_mtim), Ns(st.st_ctim)});
        if (st.st_mtim.tv_nsec == 0 && st.st_ctim.tv_nsec == 0)
            wholeSeconds = true;
        return true;
    }

    std::string program_;
    std::string buffer_;
    std::vector<std::pair<std::string, std::string>> lines_;
};

// The key of a check on the project's folder now; none when something it
// depends on cannot be read or listed (the check then runs every time).
std::optional<Key> KeyOf(const QELPUU_data& project, const VerdictStore& store)
{
    const std::string program = project.ProgramFolder();
    const std::string data = project.DataFolder();
    const std::string list = program.empty() ? std::string()
                                             : textfile::findInFolder(program, QELPUU_data::SubfolderFileName);
    if (data.empty() || project.subfolderName.empty() || list.empty())
        return std::nullopt;
    Key key;
    key.text = "VELTRANO START-UP CHECK " + std::to_string(CheckVersion) + "\n";
    key.text += "program " + Field(store.program) + "\n";
    for (const auto& file : store.programFiles) {
        struct stat st {};
        if (::stat(file.path.c_str(), &st) == 0)
            key.text += "build " + Field(file.name) + " " + StampText(st) + "\n";
        else if (errno == ENOENT && file.path != SelfExe)
            key.text += "build " + Field(file.name) + " missing\n";
        else
            return std::nullopt;
    }
    const std::string folder = "folder " + Field(program) + " " + std::to_string(project.subfolderIndex) + " " +
                               Field(data) + "\n";
    key.name = NotePrefix + Hex16(Hash64(store.program.data(), store.program.size()) ^
                                Rotate(Hash64(folder.data(), folder.size()), 1));
    key.text += folder;

    KeyBuilder files(program);
    if (!files.File(list, true))
        return std::nullopt;
    const std::string terms = TermsOfUseFile(project);
    if (!terms.empty() && !files.File(terms, true))
        return std::nullopt;
    std::error_code error;
    fs::recursive_directory_iterator it(data, error), end;
    std::size_t looked = 0;
    for (; !error && it != end; it.increment(error)) {
        if ((++looked & 0xFFu) == 0 && stoprequest::Requested())
            return std::nullopt;
        std::error_code e;
        const fs::file_status own = it->symlink_status(e);
        if (e)
            return std::nullopt;
        if (fs::is_directory(own))
            continue;
        const std::string path = it->path().string();
        const fs::file_status target = fs::is_symlink(own) ? it->status(e) : own;
        // A linked folder is not looked into by the check; its files are
        // read all the same when a data row names them.
        if (fs::is_directory(target))
            return std::nullopt;
        if (!(fs::is_regular_file(target) ? files.File(path, ReadAsText(path)) : files.Other(path)))
            return std::nullopt;
    }
    if (error)
        return std::nullopt;
    key.text += files.Text() + "passed\n";
    key.newest = files.newest;
    key.wholeSeconds = files.wholeSeconds;
    return key;
}

// A file's stamps lie more than this before a read that sees every later
// write: file times come from a clock that advances in ticks, and a file
// system without sub-second times may round them to two seconds.
std::int64_t SettleMargin(bool wholeSeconds)
{
    if (wholeSeconds)
        return 3000000000LL;
    timespec res {};
    std::int64_t ns = 10000000LL;
    if (::clock_getres(CLOCK_REALTIME_COARSE, &res) == 0)
        ns = std::max(ns, 2 * Ns(res));
    return ns;
}

// The store's folder, opened (and made, when asked) without following a
// link in its place; closed when the object ends. fd() is -1 when there is
// no folder that is the user's own and closed to others.
class StoreFolder {
public:
    StoreFolder(const std::string& folder, bool make)
    {
        const fs::path path(folder);
        const std::string parent = path.parent_path().string(), name = path.filename().string();
        if (folder.empty() || folder[0] != '/' || name.empty() || name == "." || name == "..")
            return;
        if (make)
            ::mkdir(parent.c_str(), 0700);  // the cache folder itself, when there is none yet
        const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parentFd < 0)
            return;
        if (make)
            ::mkdirat(parentFd, name.c_str(), 0700);
        fd_ = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(parentFd);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~StoreFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// Whether the store holds the note of the key, exactly as NotePass writes it.
bool HasPass(const VerdictStore& store, const Key& key)
{
    const StoreFolder folder(store.folder, false);
    if (folder.fd() < 0)
        return false;
    const int fd = ::openat(folder.fd(), key.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    std::string note;
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                    st.st_size == static_cast<off_t>(key.text.size()) && st.st_size <= LargestNote &&
                    ReadAll(fd, note, static_cast<std::size_t>(st.st_size));
    ::close(fd);
    return ok && note == key.text;
}

// Keeps the most recently written notes only.
void Prune(int folderFd)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    std::vector<std::pair<std::int64_t, std::string>> notes;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (std::strncmp(entry->d_name, NotePrefix, std::strlen(NotePrefix)) == 0 &&
            ::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
            notes.emplace_back(Ns(st.st_mtim), entry->d_name);
    }
    ::closedir(dir);
    if (notes.size() <= MostNotes)
        return;
    std::sort(notes.begin(), notes.end());
    for (std::size_t i = 0; i + MostNotes < notes.size(); ++i)
        ::unlinkat(folderFd, notes[i].second.c_str(), 0);
}

void NotePass(const VerdictStore& store, const Key& key)
{
    if (key.text.size() > static_cast<std::size_t>(LargestNote))
        return;  // never taken
    const StoreFolder folder(store.folder, true);
    if (folder.fd() < 0)
        return;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
        temporary = key.name + ".tmp" + std::to_string(::getpid()) + "-" + Hex16(static_cast<std::uint64_t>(RealTimeNs()) + attempt);
        fd = ::openat(folder.fd(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return;
    }
    if (fd < 0)
        return;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < key.text.size()) {
        const ssize_t n = ::write(fd, key.text.data() + done, key.text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::renameat(folder.fd(), temporary.c_str(), folder.fd(), key.name.c_str()) != 0) {
        ::unlinkat(folder.fd(), temporary.c_str(), 0);
        return;
    }
    Prune(folder.fd());
}

void ForgetPass(const VerdictStore& store, const Key& key)
{
    const StoreFolder folder(store.folder, false);
    if (folder.fd() >= 0)
        ::unlinkat(folder.fd(), key.name.c_str(), 0);
}

} // namespace

std::int64_t RealTimeNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Ns(now);
}

VerdictStore UserVerdictStore()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (cache && cache[0] == '/')
        base = cache;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.cache";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return ProgramVerdictStore(base.empty() ? std::string() : textfile::join(base, "veltrano"),
                               RunningExecutable().string());
}

VerdictStore ProgramVerdictStore(const std::string& folder, const std::string& runningExecutable)
{
    VerdictStore store;
    store.folder = folder;
    const fs::path running(runningExecutable);
    const std::string name = running.filename().string();
    if (name == LauncherName || name == WindowProgramName) {
        const fs::path programs = running.parent_path();
        store.program = programs.string();
        for (const char* program : {LauncherName, WindowProgramName})
            store.programFiles.push_back({program, name == program ? SelfExe : (programs / program).string()});
    } else {
        store.program = runningExecutable;
        store.programFiles = {{name, SelfExe}};
    }
    return store;
}

CheckOutcome CheckDataFolderOnce(const QELPUU_data& project, const VerdictStore& store, std::int64_t readSince)
{
    std::optional<Key> key;
    try {
        if (!store.folder.empty())
            key = KeyOf(project, store);
        if (key && HasPass(store, *key))
            return {{}, false};
    } catch (const std::exception&) {
        key.reset();  // no memory for the key: the check runs
    }
    CheckOutcome outcome{startupcheck::CheckDataFolder(project), true};
    if (stoprequest::Requested()) {
        // The program was asked to end during the check: what it found is
        // no verdict on the folder (a read it stopped is no damage), and
        // nothing is noted or forgotten. The next start checks.
        outcome.problems.clear();
        outcome.stopped = true;
        return outcome;
    }
    if (!key)
        return outcome;
    try {
        if (!outcome.problems.empty()) {
            ForgetPass(store, *key);
        } else if (key->newest < readSince - SettleMargin(key->wholeSeconds)) {
            // Nothing changed while the check read.
            const std::optional<Key> after = KeyOf(project, store);
            if (after && after->text == key->text)
                NotePass(store, *key);
        }
    } catch (const std::exception&) {
        // The pass is not noted: the next start checks again.
    }
    return outcome;
}

} // namespace startupcheck
