#include "textfile.h"
#include "heldfiles.h"

#include "KeptMemory.h"
#include "StopRequest.h"
#include "TextParsing.h"
#include "textcase.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {

namespace detail {

bool StopAsked()
{
    return stoprequest::Requested();
}

long ReadSome(int fd, char* into, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, into, size);
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<long>(n);
    }
}

} // namespace detail

bool appendAll(int fd, std::string& bytes, std::size_t most)
{
    return readToEnd(fd, bytes, most, 0, false) == ReadEnd::Whole;
}

namespace {

thread_local ReadFailure lastFailure;

// Notes why a read failed, sets errno to match, and returns false.
bool Fail(ReadProblem problem, int error = 0, unsigned mode = 0, unsigned long long size = 0)
{
    lastFailure = ReadFailure{problem, error, mode, size, {}, {}};
    switch (problem) {
    case ReadProblem::NotAFile: errno = S_ISDIR(mode) ? EISDIR : EINVAL; break;
    case ReadProblem::TooLarge: errno = EFBIG; break;
    case ReadProblem::Stopped: errno = ECANCELED; break;
    default: errno = error; break;
    }
    return false;
}

std::string ByteCount(unsigned long long n)
{
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

} // namespace

const ReadFailure& lastReadFailure()
{
    return lastFailure;
}

int refuseContent(const std::string& content)
{
    lastFailure = ReadFailure{};
    lastFailure.problem = ReadProblem::NotText;
    lastFailure.content = content;
    errno = EILSEQ;
    return -1;
}

std::string tooLargeText(unsigned long long size, std::size_t most, const std::string& kind)
{
    return "it is " + ByteCount(size) + " long, more than any " + kind + " can be (at most " + ByteCount(most) + ", " +
           std::to_string(most >> 20) + " MiB), so it was not read.";
}

std::string entryKindText(unsigned mode)
{
    return S_ISDIR(mode)    ? "a folder"
           : S_ISFIFO(mode) ? "a named pipe (FIFO)"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
                            : "not a regular file";
}

namespace {
std::atomic<std::size_t> fileBound{MostFileBytes};
} // namespace

std::size_t mostFileBytes()
{
    return fileBound.load(std::memory_order_relaxed);
}

void setMostFileBytes(std::size_t most)
{
    fileBound.store(std::min(most, LargestFileBound), std::memory_order_relaxed);
}

std::string symbolicLinkText(int dir, const std::string& name)
{
    struct stat st {};
    if (name.empty() || ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
        return "";
    char target[512];
    const ssize_t n = ::readlinkat(dir, name.c_str(), target, sizeof target);
    return n > 0 ? "a symbolic link to " + EscapedText(std::string_view(target, static_cast<std::size_t>(n)), 80)
                 : "a symbolic link";
}

std::string symbolicLinkText(const std::string& path)
{
    return symbolicLinkText(AT_FDCWD, path);
}

namespace {

// Why the file of status st is not read (NotAFile, TooLarge), else None.
ReadFailure StatusProblem(const struct stat& st)
{
    ReadFailure failure;
    if (!S_ISREG(st.st_mode)) {
        failure.problem = ReadProblem::NotAFile;
        failure.mode = static_cast<unsigned>(st.st_mode);
    } else if (st.st_size > static_cast<off_t>(mostFileBytes())) {
        failure.problem = ReadProblem::TooLarge;
        failure.size = static_cast<unsigned long long>(st.st_size);
    }
    return failure;
}

// A failure of the name itself (nothing or no file there) says what a link
// at the name leads to; errno stays as the failure set it.
ReadFailure& WithLink(ReadFailure& failure, const std::string& path)
{
    const int error = errno;
    if (failure.problem == ReadProblem::CannotOpen || failure.problem == ReadProblem::NotAFile)
        failure.link = symbolicLinkText(path);
    errno = error;
    return failure;
}

// openWhole, giving the status of the file opened (st).
int OpenWhole(const std::string& path, struct stat& st)
{
    // Without waiting for anything but the file: a named pipe or a device
    // under the name is opened without blocking and then refused, since
    // its reading could wait or go on for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        Fail(ReadProblem::CannotOpen, errno);
        WithLink(lastFailure, path);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        Fail(ReadProblem::ReadError, error);
        return -1;
    }
    const ReadFailure refused = StatusProblem(st);
    if (refused.problem != ReadProblem::None) {
        ::close(fd);
        Fail(refused.problem, 0, refused.mode, refused.size);
        WithLink(lastFailure, path);
        return -1;
    }
    return fd;
}

} // namespace

ReadFailure readProblemAt(const std::string& path)
{
    ReadFailure failure;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        failure.problem = ReadProblem::CannotOpen;
        failure.error = path.empty() ? ENOENT : errno;
    } else {
        failure = StatusProblem(st);
        if (failure.problem == ReadProblem::None) {
            // Only a regular file is opened, to learn whether it may be.
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
            if (fd < 0) {
                failure.problem = ReadProblem::CannotOpen;
                failure.error = errno;
            } else {
                ::close(fd);
            }
        }
    }
    return WithLink(failure, path);
}

int openWhole(const std::string& path, std::size_t& size)
{
    struct stat st {};
    const int fd = OpenWhole(path, st);
    size = fd < 0 ? 0 : static_cast<std::size_t>(st.st_size);
    return fd;
}

namespace detail {

bool Closed(int fd, ReadEnd end, std::size_t bytesRead)
{
    const int error = errno;
    ::close(fd);
    switch (end) {
    case ReadEnd::Whole: return true;
    case ReadEnd::TooLarge: return Fail(ReadProblem::TooLarge, 0, 0, bytesRead);  // it grew while it was read
    case ReadEnd::Failed: return Fail(ReadProblem::ReadError, error);
    case ReadEnd::Stopped: return Fail(ReadProblem::Stopped);
    }
    return true;
}

} // namespace detail

std::string readFailureText(const ReadFailure& failure, const std::string& kind)
{
    switch (failure.problem) {
    case ReadProblem::None:
        break;
    case ReadProblem::CannotOpen: {
        if (failure.error == ENOENT)
            return failure.link.empty() ? "there is no such file."
                                        : "it is " + failure.link + ", which leads to no file.";
        const std::string what = failure.link.empty() ? std::string("it") : "it is " + failure.link + ", which";
        return what + " cannot be opened (" + std::strerror(failure.error) + ").";
    }
    case ReadProblem::NotAFile:
        return "it is " + (failure.link.empty() ? std::string() : failure.link + ", ") +
               entryKindText(failure.mode) + ", not a file, so nothing was read from it.";
    case ReadProblem::TooLarge:
        return tooLargeText(failure.size, mostFileBytes(), kind);
    case ReadProblem::ReadError:
        return "it could not be read (" + std::string(std::strerror(failure.error)) + ").";
    case ReadProblem::Stopped:
        return "its reading was stopped because the program was asked to end.";
    case ReadProblem::NotText:
        return "its content is no " + kind + ": " + failure.content + ", so it was not read.";
    }
    return "it could not be read.";
}

std::string notReadText(const std::string& name, const std::string& kind, const ReadFailure& failure)
{
    return "the " + kind + " " + EscapedText(name, 240) + " was not read: " + readFailureText(failure, kind);
}

std::string notReadSentence(const std::string& name, const std::string& kind, const ReadFailure& failure)
{
    std::string text = notReadText(name, kind, failure);
    text[0] = 'T';
    return text;
}

namespace {

// What identifies one version of a file: a content read with one stamp is
// the content of every later read with the same stamp.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};
};

Stamp StampOf(const struct stat& st)
{
    Stamp s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
}

bool operator==(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool operator==(const Stamp& a, const Stamp& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified == b.modified &&
           a.changed == b.changed;
}

long long Nanoseconds(const timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// True when the file's times lie far enough before the moment its content
// was read that any later write gets other times. File times come from a
// clock that advances in ticks (a few milliseconds); a file system without
// sub-second times (both times on a whole second) may round to two seconds.
bool Settled(const Stamp& s, const timespec& readAt)
{
    static const long long tick = [] {
        timespec res {};
        long long ns = 10000000LL;
        if (::clock_getres(CLOCK_REALTIME_COARSE, &res) == 0)
            ns = std::max(ns, 2 * Nanoseconds(res));
        return ns;
    }();
    const bool wholeSeconds = s.modified.tv_nsec == 0 && s.changed.tv_nsec == 0;
    const long long margin = wholeSeconds ? 3000000000LL : tick;
    const long long newest = std::max(Nanoseconds(s.modified), Nanoseconds(s.changed));
    return newest < Nanoseconds(readAt) - margin;
}

using Lines = std::vector<std::string>;

// Splits bytes into lines as readLines reads them: at '\n', each line's
// trailing '\r's dropped, a last line without newline kept when not empty.
// Null when the program was asked to end meanwhile (a file of millions of
// short lines takes a while).
std::shared_ptr<const Lines> SplitLines(const std::string& bytes)
{
    auto lines = std::make_shared<Lines>();
    // One reservation of the right size: the lines are counted first.
    std::size_t count = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    if (!bytes.empty() && bytes.back() != '\n')
        ++count;
    lines->reserve(count);
    keptmemory::Populate(lines->data(), count * sizeof(std::string));
    std::size_t start = 0;
    while (start < bytes.size()) {
        if ((lines->size() & 0xFFFFu) == 0xFFFFu && stoprequest::Requested())
            return nullptr;
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        std::size_t last = end;
        while (last > start && bytes[last - 1] == '\r')
            --last;
        lines->emplace_back(bytes, start, last - start);
        start = next;
    }
    return lines;
}

struct Held {
    Stamp stamp;
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const Lines> lines;  // made at the first readLines
    std::uint64_t lastUse = 0;
    std::size_t cost = 0;
};

// Files whose content costs more than this are read each time; the held
// contents together stay below the total (the least recently used go
// first).
constexpr std::size_t LargestHeldFile = 8u << 20;
constexpr std::size_t HeldTotal = 64u << 20;

// The memory a content takes: its bytes, and once split its lines, each a
// string object and (beyond the shortest) the characters of its own. A
// file of millions of short lines costs far more than its bytes.
std::size_t CostOf(const std::string& bytes, const Lines* lines)
{
    return bytes.size() + (lines ? lines->size() * sizeof(std::string) + bytes.size() : 0);
}

class HeldContents {
public:
    // The held content for the stamp, or false.
    bool Find(const Stamp& stamp, bool wantLines, std::shared_ptr<const std::string>& bytes,
              std::shared_ptr<const Lines>& lines)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        const auto it = held_.find({stamp.device, stamp.inode});
        if (it == held_.end())
            return false;
        Held& h = it->second;
        if (!(h.stamp == stamp)) {
            Erase(it);
            return false;
        }
        bytes = h.bytes;
        lines = h.lines;
        if (wantLines && !lines) {
            lines = SplitLines(*bytes);
            if (!lines) {
                bytes.reset();
                return false;  // stopped on request
            }
            // The lines are held with the bytes while the whole stays small.
            const std::size_t cost = CostOf(*bytes, lines.get());
            if (cost > LargestHeldFile) {
                Erase(it);
                return true;
            }
            total_ += cost - h.cost;
            h.cost = cost;
            h.lines = lines;
        }
        h.lastUse = ++clock_;
        return true;
    }

    void Store(const Stamp& stamp, std::shared_ptr<const std::string> bytes, std::shared_ptr<const Lines> lines)
    {
        const std::size_t cost = CostOf(*bytes, lines.get());
        if (cost > LargestHeldFile)
            return;
        const std::lock_guard<std::mutex> guard(lock_);
        const Key key {stamp.device, stamp.inode};
        auto it = held_.find(key);
        if (it != held_.end())
            Erase(it);
        while (!held_.empty() && total_ + cost > HeldTotal) {
            auto oldest = held_.begin();
            for (auto i = held_.begin(); i != held_.end(); ++i)
                if (i->second.lastUse < oldest->second.lastUse)
                    oldest = i;
            Erase(oldest);
        }
        total_ += cost;
        Held& h = held_[key];
        h.stamp = stamp;
        h.bytes = std::move(bytes);
        h.lines = std::move(lines);
        h.lastUse = ++clock_;
        h.cost = cost;
    }

    void Forget(dev_t device, ino_t inode)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        const auto it = held_.find({device, inode});
        if (it != held_.end())
            Erase(it);
    }

    void ForgetAll()
    {
        const std::lock_guard<std::mutex> guard(lock_);
        held_.clear();
        total_ = 0;
    }

private:
    using Key = std::pair<dev_t, ino_t>;
    void Erase(std::map<Key, Held>::iterator it)
    {
        total_ -= it->second.cost;
        held_.erase(it);
    }

    std::mutex lock_;
    std::map<Key, Held> held_;
    std::size_t total_ = 0;
    std::uint64_t clock_ = 0;
};

HeldContents& Contents()
{
    // Never destroyed: a read during the program's end still finds it.
    static HeldContents* contents = new HeldContents;
    return *contents;
}

std::atomic<std::uint64_t> openCount {0};

// The files this thread has checked within its open SteadyReads: path and
// the stamp the check found (only files whose content is held).
struct SteadyState {
    int depth = 0;
    std::unordered_map<std::string, Stamp> checked;
};

SteadyState& Steady()
{
    thread_local SteadyState state;
    return state;
}

void NoteChecked(const std::string& path, const Stamp& stamp)
{
    SteadyState& steady = Steady();
    if (steady.depth > 0)
        steady.checked[path] = stamp;
}

// The file's content, from memory when held for its present stamp, else read
// (and held when settled). False when the file cannot be opened or read, is
// no regular file or too large, or the read was stopped on request
// (lastFailure tells which).
bool ReadContent(const std::string& path, bool wantLines, std::shared_ptr<const std::string>& bytes,
                 std::shared_ptr<const Lines>& lines, std::time_t* modified = nullptr)
{
    bytes.reset();
    lines.reset();
    if (path.empty())
        return Fail(ReadProblem::CannotOpen, ENOENT);
    // Within a SteadyReads a file checked once is taken as it was then.
    SteadyState& steady = Steady();
    if (steady.depth > 0) {
        const auto it = steady.checked.find(path);
        if (it != steady.checked.end()) {
            if (Contents().Find(it->second, wantLines, bytes, lines)) {
                if (modified)
                    *modified = it->second.modified.tv_sec;
                return true;
            }
            steady.checked.erase(it);
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        Contents().Find(StampOf(st), wantLines, bytes, lines)) {
        if (modified)
            *modified = st.st_mtime;
        NoteChecked(path, StampOf(st));
        return true;
    }

    struct stat before {};
    const int fd = OpenWhole(path, before);
    if (fd < 0)
        return false;
    openCount.fetch_add(1, std::memory_order_relaxed);
    const auto size = static_cast<std::size_t>(before.st_size);
    auto content = std::make_shared<std::string>();
    if (size > 0) {
        // One byte more than the file: its end is seen without growing.
        content->reserve(size + 1);
        keptmemory::Populate(content->data(), content->capacity());
    }
    const ReadEnd end = readToEnd(fd, *content, mostFileBytes());
    timespec readAt {};
    ::clock_gettime(CLOCK_REALTIME, &readAt);
    struct stat after {};
    const bool unchanged = end == ReadEnd::Whole && ::fstat(fd, &after) == 0 && StampOf(before) == StampOf(after) &&
                           static_cast<off_t>(content->size()) == after.st_size;
    if (!detail::Closed(fd, end, content->size()))
        return false;
    if (wantLines) {
        std::shared_ptr<const Lines> split = SplitLines(*content);
        if (!split)
            return Fail(ReadProblem::Stopped);
        lines = std::move(split);
    }
    bytes = content;
    if (modified)
        *modified = unchanged ? after.st_mtime : before.st_mtime;
    if (unchanged && Settled(StampOf(after), readAt)) {
        Contents().Store(StampOf(after), bytes, lines);
        NoteChecked(path, StampOf(after));
    }
    return true;
}

} // namespace

int readLines(const std::string& path, std::vector<std::string>& lines)
{
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const Lines> held;
    if (!ReadContent(path, true, bytes, held)) {
        lines.clear();
        return -1;
    }
    lines = takeLines(std::move(held));
    return 0;
}

std::vector<std::string> takeLines(std::shared_ptr<const std::vector<std::string>> lines)
{
    if (!lines)
        return {};
    // Every line list is made here as a modifiable object and handed out
    // as const only so that nobody changes what the held contents share:
    // one that nothing else shares is moved out instead of copied.
    if (lines.use_count() == 1)
        return std::move(const_cast<Lines&>(*lines));
    return *lines;
}

bool readBytes(const std::string& path, std::string& out)
{
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const Lines> lines;
    if (!ReadContent(path, false, bytes, lines)) {
        out.clear();
        return false;
    }
    // As takeLines: content that no held copy shares is moved out.
    if (bytes.use_count() == 1)
        out = std::move(const_cast<std::string&>(*bytes));
    else
        out = *bytes;
    return true;
}

std::shared_ptr<const std::vector<std::string>> heldLines(const std::string& path, std::time_t* modified)
{
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const Lines> lines;
    if (!ReadContent(path, true, bytes, lines, modified))
        return nullptr;
    return lines;
}

std::uint64_t readOpenCount()
{
    return openCount.load(std::memory_order_relaxed);
}

void forgetHeld(const std::string& path)
{
    Steady().checked.erase(path);
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0)
        Contents().Forget(st.st_dev, st.st_ino);
}

void forgetAllHeld()
{
    Steady().checked.clear();
    Contents().ForgetAll();
}

SteadyReads::SteadyReads()
{
    ++Steady().depth;
}

SteadyReads::~SteadyReads()
{
    SteadyState& steady = Steady();
    if (--steady.depth == 0)
        steady.checked.clear();
}

namespace {

constexpr char NameLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t LetterCount = sizeof NameLetters - 1;

// Two letters or digits that the writer derives from the rest of a
// temporary name (FNV-1a): a name written by hand after the rule is not
// taken for one of the writer's but by a rare chance.
std::string CheckLetters(const std::string& text, std::size_t length)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (std::size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 1099511628211ULL;
    }
    return {NameLetters[hash % LetterCount], NameLetters[(hash / LetterCount) % LetterCount]};
}

// Four random letters and digits for a temporary name.
std::string RandomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), static_cast<unsigned>(::getpid()),
                           static_cast<unsigned>(std::time(nullptr))};
        return std::mt19937_64(seed);
    }();
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    std::string suffix;
    for (int i = 0; i < 4; ++i)
        suffix += letters[generator() % (sizeof letters - 1)];
    return suffix;
}

} // namespace

namespace {

constexpr const char* TemporaryMark = ".vtmp-";
// A file name's longest length on the file systems the program writes to.
constexpr std::size_t LongestName = 255;

// The start time of a process (field 22 of /proc/<pid>/stat, clock ticks
// after boot); false when it cannot be read (no such process, no /proc).
bool ProcessStartTime(const std::string& statPath, unsigned long long& startTime)
{
    std::string stat;
    const int fd = ::open(statPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool read = appendAll(fd, stat, 4096);
    ::close(fd);
    // The command name in brackets may hold blanks and brackets itself:
    // the fields are counted after its last ')'. Field 3 comes first.
    const std::size_t close = stat.rfind(')');
    if (!read || close == std::string::npos)
        return false;
    std::size_t at = close + 1;
    for (int field = 3; field <= 22; ++field) {
        while (at < stat.size() && stat[at] == ' ')
            ++at;
        const std::size_t end = std::min(stat.find(' ', at), stat.size());
        if (field == 22) {
            const std::string text = stat.substr(at, end - at);
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                return false;
            startTime = std::stoull(text);
            return true;
        }
        at = end;
    }
    return false;
}

// This process's start time; 0 when it cannot be read.
unsigned long long OwnStartTime()
{
    static const unsigned long long start = [] {
        unsigned long long t = 0;
        return ProcessStartTime("/proc/self/stat", t) ? t : 0ULL;
    }();
    return start;
}

bool AllDigits(const std::string& text, std::size_t from, std::size_t to)
{
    if (from >= to)
        return false;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

std::string temporaryName(const std::string& targetName)
{
    const std::string tail = std::string(TemporaryMark) + std::to_string(::getpid()) + "-" +
                             std::to_string(OwnStartTime()) + "-" + RandomSuffix();
    std::string name = "." + targetName;
    if (name.size() + tail.size() + 2 > LongestName)
        name.resize(LongestName - tail.size() - 2);
    name += tail;
    return name + CheckLetters(name, name.size());
}

bool isTemporaryName(const std::string& name, long& pid, unsigned long long& startTime)
{
    // From the end: six letters or digits, '-', the start time, '-', the
    // process id, the mark; and the '.' that begins the name.
    constexpr std::size_t randomLength = 6;
    if (name.size() < 1 + std::strlen(TemporaryMark) + 4 + randomLength || name[0] != '.')
        return false;
    const std::size_t random = name.size() - randomLength;
    for (std::size_t i = random; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    if (name.compare(name.size() - 2, 2, CheckLetters(name, name.size() - 2)) != 0)
        return false;
    if (name[random - 1] != '-')
        return false;
    const std::size_t startBegin = name.rfind('-', random - 2);
    if (startBegin == std::string::npos || !AllDigits(name, startBegin + 1, random - 1))
        return false;
    const std::size_t mark = name.rfind(TemporaryMark, startBegin);
    if (mark == std::string::npos || mark < 1)
        return false;
    const std::size_t pidBegin = mark + std::strlen(TemporaryMark);
    if (!AllDigits(name, pidBegin, startBegin) || startBegin - pidBegin > 9 || random - 1 - (startBegin + 1) > 19)
        return false;
    pid = std::stol(name.substr(pidBegin, startBegin - pidBegin));
    startTime = std::stoull(name.substr(startBegin + 1, random - 1 - (startBegin + 1)));
    return pid > 0;
}

int removeLeftoverTemporaries(const std::string& folder)
{
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    std::vector<std::string> names;
    {
        std::error_code error;
        std::filesystem::directory_iterator entries("/proc/self/fd/" + std::to_string(dir), error);
        for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
            names.push_back(entries->path().filename().string());
    }
    int removed = 0;
    std::size_t looked = 0;
    for (const std::string& name : names) {
        // A clean-up of a folder of very many entries is left to the next
        // start once the program is to end.
        if ((++looked & 0xFFu) == 0 && stoprequest::Requested())
            break;
        long pid = 0;
        unsigned long long start = 0;
        if (!isTemporaryName(name, pid, start))
            continue;
        // A writer of this process's pid namespace that still runs.
        unsigned long long running = 0;
        if (ProcessStartTime("/proc/" + std::to_string(pid) + "/stat", running) && running == start)
            continue;
        // A writer's temporary is a regular file that its writer keeps
        // locked until it has its name: one whose lock can be taken was
        // left by a writer that ended (of any pid namespace). It is
        // removed while the lock is held, and only while the name still
        // names it.
        const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino && ::unlinkat(dir, name.c_str(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::close(dir);
    return removed;
}

int writeAtomic(const std::string& path, const std::string& content, Flush flush, filewriter::Guard guard)
{
    // The replaced file's content is forgotten; the new file is read afresh
    // (it has its own inode).
    forgetHeld(path);
    const int result = filewriter::write(path, content, flush == Flush::ToDisk, guard);
    const int error = errno;
    if (result == 0)
        forgetHeld(path);
    errno = error;
    return result;
}

int writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines, Flush flush,
                     filewriter::Guard guard)
{
    std::string content;
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 1;
    content.reserve(size);
    for (const auto& l : lines) {
        content += l;
        content += '\n';
    }
    return writeAtomic(path, content, flush, guard);
}

bool exists(const std::string& path)
{
    // A file checked within this thread's SteadyReads is there as it was.
    const SteadyState& steady = Steady();
    if (steady.depth > 0 && steady.checked.count(path) != 0)
        return true;
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lastWriteDate(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "?";
    return writeDateText(st.st_mtime);
}

std::string writeDateText(std::time_t modified)
{
    std::tm tm {};
    time_t t = modified;
    if (!::localtime_r(&t, &tm))
        return "?";
    return std::to_string(tm.tm_mday) + "." + std::to_string(tm.tm_mon + 1) + "." + std::to_string(tm.tm_year + 1900);
}

std::string folderOf(const std::string& path)
{
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

std::string fileNameOf(const std::string& path)
{
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string findInFolder(const std::string& folder, const std::string& name)
{
    std::string exact = join(folder, name);
    if (exists(exact))
        return exact;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    std::size_t looked = 0;
    for (; !ec && it != end; it.increment(ec)) {
        // A folder of very many files is not walked on once the program is
        // to end: nothing is found.
        if ((++looked & 0xFFu) == 0 && stoprequest::Requested())
            return {};
        std::string candidate = it->path().filename().string();
        if (textcase::equalsIgnoreCase(candidate, name) && it->is_regular_file(ec))
            return join(folder, candidate);
    }
    return {};
}

} // namespace textfile
