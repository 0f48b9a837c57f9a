// Reading and safe writing of text files.
//
// Files are read line by line, accepting LF and CRLF line ends and a last
// line without a newline. Files are written with LF, always through a
// temporary file in the same folder that is flushed and then renamed over the
// old file, so that a failed write leaves the old file whole.
#pragma once

#include "filewriter.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include <fcntl.h>  // AT_FDCWD, which symbolicLinkText takes

namespace textfile {

// The largest file read by readLines, readBytes and heldLines (8 MiB): an
// input file, a library, a formula sheet, a project list, a template, a
// report's command or data file. The largest member input file the program
// writes is some 10 kB and the largest shipped data file under 50 kB, so
// no real file comes near it. A larger file is refused before a byte of it
// is read (lastReadFailure tells its size), so that a wrong file (a log, a
// disk image, a file of millions of empty lines) never holds the program
// for minutes or fills its memory. Calls have their own, larger bound
// (automation::MaxCallBytes); both are told by tooLargeText.
constexpr std::size_t MostFileBytes = std::size_t{8} << 20;
// The largest bound a program may set for its own reads (64 MiB, as a
// call): the report generator, whose scripts reach its bound of PDF
// commands near 30 MB, reads its files up to it.
constexpr std::size_t LargestFileBound = std::size_t{64} << 20;
// The bound of this program's whole-file reads: MostFileBytes unless the
// program set another with setMostFileBytes (kept to at most
// LargestFileBound). Set once at start, before any read.
std::size_t mostFileBytes();
void setMostFileBytes(std::size_t most);

// Why the last failed read of this thread (readLines, readBytes, heldLines)
// read nothing.
enum class ReadProblem {
    None,
    CannotOpen,  // missing, not permitted, ... (error)
    NotAFile,    // a folder, a named pipe, a device or a socket (mode)
    TooLarge,    // more than mostFileBytes() (size: the file's size, or the bytes met)
    ReadError,   // the system failed a read (error)
    Stopped,     // the program was asked to end while it read (stoprequest)
    NotText      // read, but its content is no file of its kind (content)
};
struct ReadFailure {
    ReadProblem problem = ReadProblem::None;
    int error = 0;
    unsigned mode = 0;
    unsigned long long size = 0;
    // What the name was where it is a symbolic link to no file that can be
    // read (CannotOpen, NotAFile): symbolicLinkText of the name; else "".
    std::string link;
    // NotText: why the content is refused, as a clause ("line 1 holds a NUL
    // byte (character code 0)").
    std::string content;
    // There is no file at the name (not a failure of a file that is there).
    bool missing() const { return problem == ReadProblem::CannotOpen && error == ENOENT; }
};
// The failure of this thread's last read that failed; a read that succeeds
// leaves it as it was. errno is set as well at a failure: the system's
// error, or EISDIR / EINVAL (not a file), EFBIG (too large), ECANCELED
// (stopped on request).
const ReadFailure& lastReadFailure();
// Notes that a file read whole is refused by its reader for its content
// (NotText, with the clause content), as the last failure of this thread;
// errno becomes EILSEQ. Returns -1, as a failed read returns.
int refuseContent(const std::string& content);
// The failure in plain words, as a clause after the file's name: what the
// entry at the name is and why nothing was read from it. Every reader that
// refuses a file tells it in these words, and nothing after them of a
// reader that never saw the file's content:
//   nothing at the name      "there is no such file."
//   no regular file          "it is a named pipe (FIFO), not a file, so
//                            nothing was read from it." (a folder, a
//                            character device, ...)
//   a link to no file        "it is a symbolic link to "/dev/zero", a
//                            character device, not a file, so nothing was
//                            read from it."; "it is a symbolic link to
//                            "gone.dat", which leads to no file."
//   past the bound           "it is 31000000 bytes long, more than any input
//                            file can be (at most 8388608 bytes, 8 MiB), so
//                            it was not read."
//   not opened, not read     "it cannot be opened (Permission denied).",
//                            "it could not be read (Input/output error)."
//   its content refused      "its content is no project list: line 1 holds
//                            a NUL byte (character code 0), so it was not
//                            read."
// kind names what the file was to be ("input file", "library").
std::string readFailureText(const ReadFailure& failure, const std::string& kind);
// The failure a read of path (readLines, readBytes) would meet, found
// without reading a byte of it: nothing at the name, no regular file (a
// folder, a named pipe, a device, a link to one: none of them is opened), a
// file past the bound or one that cannot be opened. problem is None when the
// file would be read. lastReadFailure is left as it was.
ReadFailure readProblemAt(const std::string& path);
// The clause every reader tells a file it did not read in, once and with
// nothing of its own after it: "the <kind> "<name>" was not read: " and the
// failure in the words of readFailureText, for example
//   the help file "/data/EC5_EN/help.txt" was not read: it is a named pipe
//   (FIFO), not a file, so nothing was read from it.
// name is the file as the person or caller knows it (shown as EscapedText
// shows a text, at most 240 characters). A message that begins with it
// capitalises it: notReadSentence.
std::string notReadText(const std::string& name, const std::string& kind, const ReadFailure& failure);
// notReadText with its first letter a capital: "The <kind> ...".
std::string notReadSentence(const std::string& name, const std::string& kind, const ReadFailure& failure);
// What the symbolic link at the name is, in words: "a symbolic link to
// "<its target>"" (the target as EscapedText shows it, at most 80
// characters), "a symbolic link" when its target cannot be read; "" when
// the name is no symbolic link. dir: the folder a relative name is looked
// up in (AT_FDCWD: the working folder).
std::string symbolicLinkText(int dir, const std::string& name);
std::string symbolicLinkText(const std::string& path);
// The rule of a file too large to read, for every reader of files a user or
// a caller gives: "it is <size> bytes long, more than any <kind> can be (at
// most <most> bytes, <most in MiB> MiB), so it was not read."
std::string tooLargeText(unsigned long long size, std::size_t most, const std::string& kind);
// What kind of entry a mode that is no regular file's names: "a folder",
// "a named pipe (FIFO)", "a character device", "a block device", "a socket",
// else "not a regular file".
std::string entryKindText(unsigned mode);

// Reads every line of the file into lines (replacing their contents). Line
// ends are '\n' or "\r\n"; every '\r' that ends a line is dropped, so a
// line read, written and read again stays the same. Returns 0, or -1 when the
// file cannot be opened or read, is no regular file, is larger than
// mostFileBytes() or its read was stopped on request (lastReadFailure); lines
// are then left empty.
int readLines(const std::string& path, std::vector<std::string>& lines);

// The whole file as bytes, line ends and all; false (bytes empty) when it
// cannot be read, as readLines.
bool readBytes(const std::string& path, std::string& bytes);

// How a read of a descriptor to its end ended.
enum class ReadEnd { Whole, TooLarge, Failed, Stopped };
// Appends what an open descriptor gives until its end (a pipe, standard
// input or a file) to bytes, in steps of at most a megabyte, asking between
// steps, once a megabyte came, whether the program was asked to end
// (stoprequest). TooLarge once
// more than most bytes came (the bytes then hold what came); Failed on a
// read error (errno tells). expected reserves room for that many bytes.
// stoppable false never asks (a read that the program's end itself needs).
template <class Bytes>
ReadEnd readToEnd(int fd, Bytes& bytes, std::size_t most, std::size_t expected = 0, bool stoppable = true);
// readToEnd into a string, never stopped on request (the program's own
// channels: standard input, a hand-over, /proc); true when it read to the
// end.
bool appendAll(int fd, std::string& bytes, std::size_t most = std::string::npos);

// The first step of a reader of whole files of its own (one that reads into
// a buffer of its own kind): opens path as readLines does, without waiting
// for anything but a regular file, and refuses what readLines refuses
// before reading. Returns the descriptor and size gets the file's size; -1
// when refused (lastReadFailure and errno tell why).
int openWhole(const std::string& path, std::size_t& size);
// The second: reads the descriptor openWhole gave to its end into bytes
// (appended) as readLines reads, and closes it. False when the file grew
// past mostFileBytes(), a read failed or the program was asked to end
// (lastReadFailure tells which).
template <class Bytes>
bool readWhole(int fd, Bytes& bytes, std::size_t size);

// Whether a write waits until its content is on the disk before the file
// takes its name. Data a user keeps (projects, libraries, settings) does;
// a message that another program reads at once (an automation answer) need
// not: it is whole when it appears all the same.
enum class Flush { ToDisk, NoWait };

// Writes the whole content to path through a temporary file and a rename,
// by the one writer (filewriter.h): the target's folder is reached once,
// checked against the places guard protects, and the file is made and
// renamed there. Returns 0, or -1 when it is refused or anything fails (the
// old file is then untouched and no temporary file is left behind;
// filewriter::lastFailure() tells why, errno too).
int writeAtomic(const std::string& path, const std::string& content, Flush flush = Flush::ToDisk,
                filewriter::Guard guard = filewriter::Guard::Own);

// The temporary files of writes. A file is written under a temporary name
// in its target's folder and renamed over the target once whole; a process
// that ends during a write (killed) leaves the temporary file behind. Its
// name says that it is one and which process wrote it:
//   "." + target name + ".vtmp-" + process id + "-" + the process's start
//   time (clock ticks after boot, /proc/<pid>/stat) + "-" + four random
//   letters and digits + two letters or digits derived from all before them
// for example ".answer1.dat.vtmp-4242-1234567-a8Zk3q": hidden, and beginning
// with no name a caller waits for. A target name too long for the rule is
// shortened in it. temporaryName gives a fresh name of this process for a
// target's file name (no folder).
std::string temporaryName(const std::string& targetName);
// Whether a file name follows the rule (its last two letters included), and
// then the writer's process id and start time.
bool isTemporaryName(const std::string& name, long& pid, unsigned long long& startTime);
// Removes the temporary files in the folder (not below it) that writers
// which ended left: a regular file whose name follows the rule and whose
// lock (the writer holds one on it until it has its name, flock) can be
// taken. A temporary in use, by a writer of any pid namespace, and every
// name outside the rule, a link, a fifo or a folder, stays. Returns how many
// went.
int removeLeftoverTemporaries(const std::string& folder);

// Writes the lines, each followed by "\n", with writeAtomic.
int writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines, Flush flush = Flush::ToDisk,
                     filewriter::Guard guard = filewriter::Guard::Own);

// True when path names an existing regular file.
bool exists(const std::string& path);

// Last-write date of the file as "day.month.year" without leading zeros
// ("5.3.2026"), in local time; "?" when the file cannot be examined.
std::string lastWriteDate(const std::string& path);

// The folder part of a path (up to, not including, its last '/' or '\'),
// "" when it has none.
std::string folderOf(const std::string& path);
// The part after the last '/' or '\' (the whole text when there is none).
std::string fileNameOf(const std::string& path);

// Joins a folder and a name with '/'.
std::string join(const std::string& folder, const std::string& name);

// Looks for name in folder: the exact name first, then a case-insensitive
// (ASCII) match. Returns the full path of the file found, or "" when none.
std::string findInFolder(const std::string& folder, const std::string& name);

namespace detail {
bool StopAsked();
long ReadSome(int fd, char* into, std::size_t size);
// Closes the descriptor of a read that ended so; notes its failure.
bool Closed(int fd, ReadEnd end, std::size_t bytesRead);
} // namespace detail

template <class Bytes>
ReadEnd readToEnd(int fd, Bytes& bytes, std::size_t most, std::size_t expected, bool stoppable)
{
    constexpr std::size_t step = std::size_t{1} << 20;
    if (expected > 0)
        bytes.reserve(bytes.size() + std::min(expected, most == std::string::npos ? expected : most + 1));
    const std::size_t begun = bytes.size();
    for (;;) {
        // Asked once a step's worth came: a file of less (the program's own
        // small files, read also while it ends) is always read whole.
        if (stoppable && bytes.size() - begun >= step && detail::StopAsked())
            return ReadEnd::Stopped;
        const std::size_t have = bytes.size();
        std::size_t room = bytes.capacity() - have;
        if (room == 0) {
            bytes.reserve(have + std::max(have, std::size_t{65536}));
            room = bytes.capacity() - have;
        }
        room = std::min(room, step);
        bytes.resize(have + room);
        const long n = detail::ReadSome(fd, bytes.data() + have, room);
        bytes.resize(have + (n > 0 ? static_cast<std::size_t>(n) : 0));
        if (n < 0)
            return ReadEnd::Failed;
        if (n == 0)
            return ReadEnd::Whole;
        if (bytes.size() > most)
            return ReadEnd::TooLarge;
    }
}

template <class Bytes>
bool readWhole(int fd, Bytes& bytes, std::size_t size)
{
    // One byte more than the file: its end is seen without growing.
    const std::size_t before = bytes.size();
    const ReadEnd end = readToEnd(fd, bytes, before + mostFileBytes(), size + 1);
    return detail::Closed(fd, end, bytes.size() - before);
}

} // namespace textfile
