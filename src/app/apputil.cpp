/*
 * Copies a file without overwriting, words the failure of a PDF report, finds the temporary
 * folder, encodes web query text, tunes the heap and hashes bytes. The copy is the longest path:
 * the source is opened and judged first, an old destination is removed if asked, the bytes go to a
 * replacement file, and only its commit gives the copy its name. The heap functions belong
 * together: the thresholds set by one decide whether memory freed by the other stays with the
 * process. The remaining functions depend only on their arguments or the system.
 */
#include "apputil.h"
#include "filewriter.h"
#include "TextParsing.h"
#include "textfile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/mman.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

std::string AppendBackslash(const std::string& folder)
{
    // An empty path is not left empty: it becomes "/", the root folder.
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        return folder;
    return folder + '/';
}

namespace {

// The source of a copy, opened as every reader opens a file (never waiting
// for a named pipe or a device), or -1 with the failure.
int OpenCopySource(const std::string& source, bool followLink, textfile::ReadFailure& failure)
{
    // O_NONBLOCK lets the open of a named pipe return without a writer, so that fstat can then
    // refuse it; O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(source.c_str(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW));
    struct stat st {};
    if (fd < 0) {
        failure.error = errno;
        failure.problem = textfile::ReadProblem::CannotOpen;
        // ELOOP is also the error for a chain of links among the folders of the path, so lstat
        // confirms that the last name itself is a link.
        if (!followLink && failure.error == ELOOP && ::lstat(source.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            // A link where the program names a file of its own is no file.
            failure.problem = textfile::ReadProblem::NotAFile;
            failure.mode = static_cast<unsigned>(st.st_mode);
        }
    } else if (::fstat(fd, &st) != 0) {
        failure.problem = textfile::ReadProblem::ReadError;
        failure.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        failure.problem = textfile::ReadProblem::NotAFile;
        failure.mode = static_cast<unsigned>(st.st_mode);
    } else {
        // The caller owns this descriptor and must close it; every other branch falls through to
        // the close below.
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    failure.link = textfile::symbolicLinkText(source);
    return -1;
}

} // namespace

bool CopyFileNoOverwrite(const std::string& source, const std::string& destination, const CopyOptions& options,
                         std::string* why)
{
    // Returns false in every case, so a failure can store its reason and leave in one statement.
    const auto tell = [why](const std::string& text) {
        if (why)
            *why = text;
        return false;
    };
    textfile::ReadFailure failure;
    const int in = OpenCopySource(source, options.followSourceLink, failure);
    if (in < 0) {
        std::string text = textfile::notReadSentence(source, options.kind, failure);
        // A link refused at a name of the program's own says so plainly.
        if (failure.problem == textfile::ReadProblem::NotAFile && S_ISLNK(failure.mode))
            text = "The " + options.kind + " " + EscapedText(source, 240) + " was not read: it is " + failure.link +
                   ", and a link is not followed at this name, so nothing was read from it.";
        return tell(text);
    }
    const std::string notMade = "The copy " + EscapedText(destination, 240) + " was not made: ";
    // A file made read-only at the destination is not removed to make room
    // for the copy: it is never replaced.
    if (filewriter::Failure failure;
        options.removeOld && !filewriter::check(destination, filewriter::Guard::Own, failure) &&
        failure.outcome == filewriter::Outcome::ReadOnly) {
        ::close(in);
        return tell(notMade + failure.why);
    }
    // The source is already open here, so one that is missing or refused never costs the old
    // destination.
    if (options.removeOld && filewriter::remove(destination, filewriter::Guard::Own) != 0) {
        ::close(in);
        return tell(notMade + filewriter::lastFailure().why);
    }
    filewriter::Replacement out(destination, filewriter::Guard::Own);
    bool ok = out.ok();
    std::vector<char> buffer(65536);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        // A signal that arrived before any byte was read is no failure; the read is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure.problem = textfile::ReadProblem::ReadError;
            failure.error = errno;
            out.abandon();
            ::close(in);
            return tell(textfile::notReadSentence(source, options.kind, failure));
        }
        if (n == 0)
            break;
        // A failed write ends the loop with its reason kept in the replacement, where it is
        // fetched after the commit is skipped.
        ok = out.write(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(in);
    if (ok && options.executable) {
        struct stat st {};
        // The mode is set on the open file before the commit, so the copy never appears under its
        // name without the permission. The mask drops the file type bits: 0100640 becomes 0740.
        ok = ::fstat(out.fd(), &st) == 0 && ::fchmod(out.fd(), (st.st_mode & 07777) | S_IXUSR) == 0;
        if (!ok)
            out.abandon(std::strerror(errno) + std::string("."));
    }
    if (ok && out.commitNew(true))
        return true;
    const filewriter::Failure& told = out.failure();
    if (told.error == EEXIST)
        return tell(notMade + "there is a file at that name already, and it is never overwritten.");
    return tell(notMade + (told.why.empty() ? std::string("it could not be written.") : told.why));
}

std::string ReportNotWrittenText(const std::string& pdf, int status, const std::string& errors)
{
    // The generator's own lines, without its name before each.
    std::string told;
    std::size_t start = 0;
    while (start < errors.size()) {
        std::size_t end = errors.find('\n', start);
        if (end == std::string::npos)
            end = errors.size();
        // The last line may lack its newline: end is then the text's size, and start passes it and
        // ends the loop.
        std::string line = errors.substr(start, end - start);
        start = end + 1;
        // The prefix goes first, so that the filter below also recognises a Qt note that stood
        // behind it. Nine is the prefix's length with its blank.
        if (line.rfind("Folivex: ", 0) == 0)
            line.erase(0, 9);
        // Qt's notes about the session (no runtime folder and the like) are
        // not the generator's reason.
        if (line.empty() || line.rfind("QStandardPaths", 0) == 0 || line.rfind("qt.", 0) == 0)
            continue;
        told += (told.empty() ? "" : "\n") + line;
    }
    std::string text = "The PDF report \"" + pdf + "\" was not written: the report generator ";
    // A negative status carries the signal: -15 reads as "signal 15", while 2 reads as "exit
    // status 2".
    text += status < 0 ? "was stopped by signal " + std::to_string(-status)
                       : "ended with exit status " + std::to_string(status);
    text += told.empty() ? "." : ":\n" + told;
    text += "\n\nThe old file, if there was one, is kept.";
    return text;
}

std::string GetTempFolder()
{
    // With an error code the call reports a missing folder instead of throwing, and the fallback
    // applies.
    std::error_code error;
    std::filesystem::path path = std::filesystem::temp_directory_path(error);
    if (error || path.empty())
        path = "/tmp";
    return AppendBackslash(path.string());
}

void SleepMilliseconds(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string PercentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // A plain char may be signed, and a byte such as 0xE4 would then be negative and index
        // outside the digits; unsigned, it gives 14 and 4, "%E4".
        unsigned char c = static_cast<unsigned char>(ch);
        bool encode = c < 32 || c >= 128;
        switch (c) {
        case ' ': case '*': case '#': case '%': case '<': case '>':
        case '&': case '=': case '?':
            encode = true;
            break;
        default:
            break;
        }
        if (encode) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

void ConfigureHeap()
{
#if defined(__GLIBC__)
    // Setting either threshold also turns off glibc's own adjustment of both, so these values stay
    // fixed.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void PrepareHeap(std::size_t bytes)
{
#if defined(MADV_POPULATE_WRITE)
    const int populate = MADV_POPULATE_WRITE;
#else
    const int populate = 23;  // Linux 5.14; an older kernel refuses it, which costs nothing
#endif
    constexpr std::uintptr_t Page = 4096;
    void* block = std::malloc(bytes);
    if (!block)
        return;
    // The start is rounded up and the end down, so only whole pages inside the block are touched.
    // A block of 10000 bytes at 4100 gives 8192 to 12288, one page; a small block may give none.
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + Page - 1) & ~(Page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(Page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, populate);
    std::free(block);
}

namespace {

std::uint64_t Rotate(std::uint64_t x, int r)
{
    // r must lie between 1 and 63: for 0 the right shift would be by 64, which is undefined.
    return (x << r) | (x >> (64 - r));
}

} // namespace

std::uint64_t Hash64(const char* p, std::size_t n)
{
    constexpr std::uint64_t m1 = 0x87c37b91114253d5ULL, m2 = 0x4cf5ad432745937fULL;
    // The length is mixed in because the tail is padded with zero bytes: "a" and "a" followed by a
    // zero byte have the same tail but start differently.
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ (static_cast<std::uint64_t>(n) * m1);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        // memcpy reads the word at whatever alignment p has; a cast pointer would not be allowed
        // to.
        std::memcpy(&w, p + i, 8);
        h ^= Rotate(w * m1, 31) * m2;
        h = Rotate(h, 27) * 5 + 0x52dce729;
    }
    std::uint64_t tail = 0;
    // At most 7 bytes remain: 20 bytes make two words and a tail of 4.
    std::memcpy(&tail, p + i, n - i);
    h ^= Rotate(tail * m1, 31) * m2;
    // Each of these last steps can be undone (the multipliers are odd), so they spread the bits
    // without making two different values equal.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

std::string Hex16(std::uint64_t v)
{
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Digits are filled from the right and all 16 places are written, so leading zeros stay: 0xab
    // ends in "00ab".
    for (int i = 15; i >= 0; --i, v >>= 4)
        text[static_cast<std::size_t>(i)] = digits[v & 15];
    return text;
}
