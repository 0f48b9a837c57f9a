// Helpers shared by the test binaries.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testutil {

// A request to end the program (stoprequest) that comes while the object
// lives, at the given ask of the check and every ask after it (1: at once);
// the check is taken away again when the object ends.
class StopRequestAt {
public:
    explicit StopRequestAt(int ask);
    ~StopRequestAt();
    StopRequestAt(const StopRequestAt&) = delete;
    StopRequestAt& operator=(const StopRequestAt&) = delete;
    // How many times the check was asked so far.
    int Asked() const;
};

// Sets the environment variables for the life of the object (nullopt:
// unset) and puts back what was there.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, std::optional<std::string>>> values);
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The variables that make a built program started with them ask itself to
// end at its moment-th moment at which a request to end may change hands
// (tests/request_moments.cpp: a change of the disposition of SIGTERM or
// SIGINT, an exec), counted over the whole run; each moment up to then is
// noted in the file log, the chosen one with "(request sent)", which is not
// there where the run had fewer moments.
std::vector<std::pair<std::string, std::string>> RequestAtMoment(int moment, const std::string& log);
bool RequestSent(const std::string& log);

// A program's command line as main gets it: the program's name, then
// arguments, then a null.
class Arguments {
public:
    Arguments(const std::string& program, const std::vector<std::string>& arguments);
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    int Count() const { return static_cast<int>(texts_.size()); }
    char** Values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// A fresh temporary folder, removed with everything in it when the object
// goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path()/name
    std::string file(const std::string& name) const;
    // Writes the text as it stands (no line ends added) and returns the path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

// The whole content of a file ("" when it cannot be read).
std::string readAll(const std::string& path);

// Rewrites the text file at path without its lines that begin with prefix;
// how many it took out (-1 when the file cannot be read or written).
int dropLines(const std::string& path, const std::string& prefix);

// Copies the shipped data folder (subfolder.dat and the data subfolder) into
// folder, so a test can run the program's loaders on it without touching the
// source tree.
void copyShippedData(const std::string& folder);

// Entries at which a reader finds no file to read, made in folder under
// names ending in suffix, each with the words in which every reader tells
// it (textfile::readFailureText; kind is what the file was to be): nothing
// at the name, a named pipe, a folder, a symbolic link to /dev/null and one
// to a file that is not there, a file one byte past textfile::MostFileBytes
// (sparse) and, unless the test runs as root (who opens it all the same),
// a file that may not be opened.
struct UnreadEntry {
    std::string name;  // the file name in folder
    std::string why;   // "there is no such file.", "it is a named pipe ..."
};
std::vector<UnreadEntry> MakeUnreadEntries(const std::string& folder, const std::string& kind,
                                           const std::string& suffix = ".dat");

// Lets go of a reader held at the named pipe at path: when the test has not
// called Done within 10 seconds, it opens the pipe for writing and closes
// it, so that a reader waiting there goes on and the test can fail instead
// of hanging. Released() tells whether it had to.
class PipeWatchdog {
public:
    explicit PipeWatchdog(std::string path);
    ~PipeWatchdog();
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;
    // The test's reads are over; waits for the watchdog.
    void Done();
    bool Released() const { return released_; }

private:
    std::string path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> released_{false};
    std::thread thread_;
};

// A 64-bit FNV-1a hash of the bytes added, as sixteen hex digits: equal
// values give equal text, and a change of any bit (the sign of a zero too)
// changes it.
class BitHash {
public:
    void AddBytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t k = 0; k < size; ++k) {
            hash_ ^= bytes[k];
            hash_ *= 0x100000001b3ull;
        }
    }
    void Add(const double* values, int count) { AddBytes(values, sizeof(double) * static_cast<std::size_t>(count)); }
    void Add(double v) { AddBytes(&v, sizeof v); }
    void Add(int v) { AddBytes(&v, sizeof v); }
    void Add(const std::string& s)
    {
        Add(static_cast<int>(s.size()));
        AddBytes(s.data(), s.size());
    }
    std::string Hex() const;

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// A text as other editors save it: its LF line ends as CR alone (old Mac
// files), or in UTF-16 little-endian with its byte-order mark (ASCII text).
std::string withCrLineEnds(std::string text);
std::string asUtf16(const std::string& text);

// Path of a fixture file below tests/fixtures.
std::string fixture(const std::string& relative);

// Runs a shell command line and returns its standard output; status, when
// given, gets its exit status (-1 when it did not exit).
std::string capture(const std::string& command, int* status = nullptr);

// A process id that no process has now: that of a child that ended.
long EndedProcessId();

// The path of the first file the process has mapped whose path holds part
// (a library: "libstdc++"); "" when none.
std::string MappedFile(const std::string& part);

// A temporary file name as the writer of process pid, started at start,
// makes it for a target (textfile::temporaryName's rule, its last two
// letters found by trying them).
std::string TemporaryNameOf(const std::string& target, long pid, unsigned long long start);

// An X display for the life of the object, on a free display number (no
// file is made: an abstract socket at the name xcb tries first for ":N"),
// that takes every connection and answers it as answer says. The first
// `first` connections may be answered otherwise (firstAnswer): a display
// that answers the check of a program and then fails its window library.
// The connections close when the object ends.
class XDisplayDouble {
public:
    enum class Answer {
        Never,          // never a byte (a server that hangs or was stopped, a forwarded display whose far end is gone)
        SetupOnly,      // the setup as a server of one screen, then silence (a server that hangs after accepting)
        Requests,       // the setup, then a reply of 32 bytes to each request, until the client closes
        Refused,        // the setup refused, as by a server at its client limit
        UnknownStatus,  // a setup answer of a status no server sends, and the connection closed
        Trickles,       // a setup answer of the longest length, a byte of it every 20 ms, never whole
    };
    explicit XDisplayDouble(Answer answer) : XDisplayDouble(answer, 0, answer) {}
    XDisplayDouble(Answer firstAnswer, int first, Answer answer);
    ~XDisplayDouble();
    XDisplayDouble(const XDisplayDouble&) = delete;
    XDisplayDouble& operator=(const XDisplayDouble&) = delete;
    // ":N"
    const std::string& display() const { return display_; }
    // How many connections it took so far.
    int Connections() const { return connections_.load(); }

private:
    void Serve(Answer firstAnswer, int first, Answer answer);
    std::string display_;
    int listener_ = -1;
    std::atomic<int> connections_{0};
    std::atomic<bool> ending_{false};
    std::vector<int> taken_;
    std::thread server_;
};

// An X display for the life of the object, on a free display number as
// XDisplayDouble's, that passes every connection on to the real X server
// of display `real` (":N", on its local socket) both ways, with the file
// descriptors some requests carry. It can misbehave as a display does:
//  - Freeze(): from then on nothing of the server reaches the clients any
//    more and a new connection is taken and never answered, as of a server
//    that hangs after a program started on it;
//  - StallBusiest(): the connection that has carried the most bytes so far
//    (a program's own) stalls, nothing passed either way, while every
//    other connection, a new one too, is served: a forwarding tunnel whose
//    one stream stalled;
//  - FailFrom(n, after, fault): connection n (counted from 1) and every
//    later one stall (Fault::Stall) or are closed (Fault::Close) after
//    `after` bytes from the client, while the earlier ones are served;
//  - Delay(d): every part passed either way is passed d late, as over a
//    distant link.
//  - Drop(): every connection is closed, and every new one refused, as of a
//    server that ends (the end of a desktop session whose server goes
//    first) or a forwarded display whose link drops.
class XDisplayRelay {
public:
    explicit XDisplayRelay(const std::string& real);
    ~XDisplayRelay();
    XDisplayRelay(const XDisplayRelay&) = delete;
    XDisplayRelay& operator=(const XDisplayRelay&) = delete;
    const std::string& display() const { return display_; }
    void Freeze() { frozen_.store(true); }
    enum class Fault { Stall, Close };
    void StallBusiest();
    void FailFrom(int connection, std::size_t after, Fault fault);
    void Delay(std::chrono::milliseconds delay) { delay_.store(delay.count()); }
    void Drop();
    // How many connections it took so far.
    int Connections();
    // Whether nothing passed either way for that long.
    bool QuietFor(std::chrono::milliseconds quiet) const
    {
        return std::chrono::steady_clock::now().time_since_epoch().count() - lastPassed_.load() >=
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(quiet).count();
    }

private:
    struct Link {
        std::atomic<std::size_t> fromClient{0};
        std::atomic<bool> stalled{false};
    };
    void Accept();
    void Pass(int from, int to, bool fromServer, Link* link);
    std::string display_;
    std::string realSocket_;
    int listener_ = -1;
    std::atomic<bool> frozen_{false};
    std::atomic<bool> dropped_{false};
    std::atomic<bool> ending_{false};
    std::atomic<long long> delay_{0};
    std::atomic<std::chrono::steady_clock::rep> lastPassed_{0};
    std::atomic<int> failFrom_{0};
    std::atomic<std::size_t> failAfter_{0};
    std::atomic<Fault> fault_{Fault::Stall};
    std::mutex mutex_;
    std::vector<int> sockets_;
    std::vector<std::unique_ptr<Link>> links_;
    std::vector<std::thread> passes_;
    std::thread accept_;
};

} // namespace testutil
