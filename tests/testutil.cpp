#include "testutil.h"
#include "textfile.h"
#include "StopRequest.h"

#include <atomic>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testutil {

namespace {

// The counters belong to the whole process, because the check is a plain function without an
// object. StopRequestAt objects therefore share them, and the end of any one of them removes the
// check.
std::atomic<int> stopAsks{0};
std::atomic<int> stopFrom{0};

bool StopAsked()
{
    // Counts the ask before comparing: with stopFrom 3, asks 1 and 2 answer false, and ask 3 and
    // those after it answer true.
    return ++stopAsks >= stopFrom.load();
}

} // namespace

StopRequestAt::StopRequestAt(int ask)
{
    // Both numbers are set before the check is installed, so that its first ask already counts
    // from zero against the new limit.
    stopAsks = 0;
    stopFrom = ask;
    stoprequest::SetCheck(&StopAsked);
}

StopRequestAt::~StopRequestAt()
{
    stoprequest::SetCheck(nullptr);
}

int StopRequestAt::Asked() const
{
    return stopAsks.load();
}

Environment::Environment(std::initializer_list<std::pair<const char*, std::optional<std::string>>> values)
{
    for (const auto& [name, value] : values) {
        const char* before = std::getenv(name);
        // The old value is copied before setenv or unsetenv runs, since the text getenv points to
        // need not outlive the change. An unset variable is kept as nullopt, apart from one set to
        // an empty text.
        saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
}

Environment::~Environment()
{
    for (const auto& [name, value] : saved_)
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
}

std::vector<std::pair<std::string, std::string>> RequestAtMoment(int moment, const std::string& log)
{
    // The preloaded library comes before the sanitizer's runtime, which
    // then must not insist on coming first.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // The caller's own sanitizer options are kept in front, joined with a colon: "detect_leaks=0"
    // becomes "detect_leaks=0:verify_asan_link_order=0". Unset or empty options add no leading
    // colon.
    return {{"LD_PRELOAD", REQUEST_MOMENTS},
            {"REQUEST_MOMENT_AT", std::to_string(moment)},
            {"REQUEST_MOMENT_LOG", log},
            {"ASAN_OPTIONS", std::string(sanitizer && *sanitizer ? std::string(sanitizer) + ":" : "") +
                                 "verify_asan_link_order=0"}};
}

bool RequestSent(const std::string& log)
{
    // A log that was never made reads as an empty text, so it counts as no request sent.
    return readAll(log).find("(request sent)") != std::string::npos;
}

Arguments::Arguments(const std::string& program, const std::vector<std::string>& arguments) : texts_{program}
{
    texts_.insert(texts_.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once texts_ is complete, because growing the vector moves its
    // strings and would leave earlier pointers dangling. The closing null is in pointers_ alone,
    // so Count() is argc without it.
    for (std::string& text : texts_)
        pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "veltest-XXXXXX").string();
    // mkdtemp writes the chosen letters over the X's in place, so it needs a writable buffer with
    // its own terminating zero.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir()
{
    // Errors go to ec, since a destructor must not throw. The owner's rights on the top folder are
    // put back first, because a test may have taken them away, and without them its entries could
    // not be removed.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const
{
    return path_ + "/" + name;
}

std::string TempDir::write(const std::string& name, const std::string& content) const
{
    // The stream closes as the function returns, so the text is handed to the system before the
    // caller uses the path.
    std::string p = file(name);
    std::ofstream out(p, std::ios::binary);
    out << content;
    return p;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int dropLines(const std::string& path, const std::string& prefix)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    std::string line, kept;
    int dropped = 0;
    while (std::getline(in, line)) {
        // rfind from position 0 can only match at the start of the line. An empty prefix matches
        // every line, and a kept last line without a line end gains one.
        if (line.rfind(prefix, 0) == 0)
            ++dropped;
        else
            kept += line + "\n";
    }
    // The whole file has been read into kept by now. Opening it with trunc any earlier would
    // destroy the lines still to be read.
    in.close();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kept;
    return out.good() ? dropped : -1;
}

void copyShippedData(const std::string& folder)
{
    // Copies the contents of the data folder, not the folder itself, into the target. No overwrite
    // option is given, so a file that is already there makes the copy throw.
    std::filesystem::copy(VELTRANO_SOURCE_DATA, folder, std::filesystem::copy_options::recursive);
}

std::string fixture(const std::string& relative)
{
    return std::string(VELTRANO_FIXTURES) + "/" + relative;
}

std::string capture(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return out;
    }
    char buffer[4096];
    std::size_t n;
    // Reads until the command closes its output, before pclose waits for it: a command with more
    // output than the pipe holds would otherwise block. Appending by count keeps zero bytes.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int rc = pclose(pipe);
    // A command ended by a signal has no exit status and gives -1. One the shell cannot find gives
    // the shell's own 127.
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::string BitHash::Hex() const
{
    // Sixteen digits and the terminating zero. The format pads with zeros, so each hash has the
    // same length.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
    return out;
}

std::string withCrLineEnds(std::string text)
{
    // Expects LF alone: a CR LF pair would come out as two CRs.
    for (char& c : text)
        if (c == '\n')
            c = '\r';
    return text;
}

std::string asUtf16(const std::string& text)
{
    // The byte-order mark is FF FE, then each character is followed by a zero byte, so "A" becomes
    // 41 00. The braces below make a text of two characters; parentheses would be read as a count
    // and a fill character.
    std::string bytes = "\xFF\xFE";
    for (char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

long EndedProcessId()
{
    // The child leaves by _exit so that it neither flushes the test's buffered output a second
    // time nor runs its exit handlers. The wait then reaps it; until that is done the ended child
    // still holds its process id.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

std::string MappedFile(const std::string& part)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(part) != std::string::npos && line.find('/') != std::string::npos)
            return line.substr(line.find('/'));
    return "";
}

std::string TemporaryNameOf(const std::string& target, long pid, unsigned long long start)
{
    const std::string name = textfile::temporaryName(target);
    long ownPid = 0;
    unsigned long long ownStart = 0;
    if (!textfile::isTemporaryName(name, ownPid, ownStart))
        return "";
    // The real name is made for this process, so its own id and start time mark where the target's
    // part ends. The last match is taken, in case the target's name holds the same text itself.
    const std::string own = "-" + std::to_string(ownPid) + "-" + std::to_string(ownStart) + "-";
    const std::string stem = name.substr(0, name.rfind(own)) + "-" + std::to_string(pid) + "-" +
                             std::to_string(start) + "-" + name.substr(name.size() - 6, 4);
    static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Keeps four of the six closing letters and tries every pair for the other two, at most 62 x
    // 62 = 3844 names, until isTemporaryName accepts one. An empty text means that none was
    // accepted.
    for (char a : letters)
        for (char b : letters) {
            long p = 0;
            unsigned long long t = 0;
            const std::string candidate = stem + a + b;
            if (textfile::isTemporaryName(candidate, p, t))
                return candidate;
        }
    return "";
}

namespace {

// Listens on a free display number far above those real servers take,
// apart for each process (an abstract socket at the name xcb tries first
// for ":N"): the listening socket, and ":N" in display.
int ListenAsDisplay(std::string& display)
{
    // Process 12345 starts at 42345 and goes up to 42444 at most. A number already taken fails in
    // bind and leads to the next, while a failure to make a socket ends the search at once.
    for (int n = 40000 + static_cast<int>(::getpid() % 10000), tries = 0; tries < 100; ++n, ++tries) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            break;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.data(), name.size());  // abstract: a leading zero byte
        // Every byte within the length is part of an abstract name, so the length must be exact.
        // For "/tmp/.X11-unix/X42345" it is 2 for the family, 1 for the zero byte and 21 for the
        // name: 24.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, 16) == 0) {
            display = ":" + std::to_string(n);
            return fd;
        }
        ::close(fd);
    }
    throw std::runtime_error("no display number could be taken for an X display of the tests");
}

} // namespace

XDisplayDouble::XDisplayDouble(Answer firstAnswer, int first, Answer answer)
{
    // The socket listens before the thread starts, so a client may connect as soon as the
    // constructor returns; it then waits in the queue until Serve accepts it.
    listener_ = ListenAsDisplay(display_);
    server_ = std::thread(&XDisplayDouble::Serve, this, firstAnswer, first, answer);
}

XDisplayDouble::~XDisplayDouble()
{
    ending_ = true;                    // ends a trickle
    ::shutdown(listener_, SHUT_RDWR);  // ends the wait in accept
    // Joined before any socket is closed, so that Serve cannot use a descriptor number that has
    // been closed and given out again. taken_ needs no lock for the same reason: it is read here
    // only after its one writer has ended.
    server_.join();
    ::close(listener_);
    for (int fd : taken_)
        ::close(fd);
}

void XDisplayDouble::Serve(Answer firstAnswer, int first, Answer laterAnswer)
{
    // MSG_NOSIGNAL turns a client that has gone into a false result, where SIGPIPE would end the
    // whole test program. A partly sent answer counts as a failure too.
    const auto sendAll = [](int fd, const void* bytes, std::size_t size) {
        return ::send(fd, bytes, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
    };
    // Clients are served in turn: one that is being trickled to, or whose requests are being
    // answered, keeps later ones waiting in the queue. With first 2, connections 1 and 2 get
    // firstAnswer and the third laterAnswer.
    for (int k = 1;; ++k) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Held open until the destructor, so that each continue below leaves the client with a
        // silent connection and not a closed one.
        taken_.push_back(fd);
        const Answer answer = k <= first ? firstAnswer : laterAnswer;
        if (answer != Answer::Never) {
            // The client's setup first (as a server answers it): 12 bytes,
            // then the names and data of its authorization, each padded to
            // 4 bytes. A client that sends nothing is not waited for long.
            const timeval bound{2, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
            unsigned char request[12];
            std::uint16_t nameLength = 0, dataLength = 0;
            if (::recv(fd, request, sizeof request, MSG_WAITALL) != static_cast<ssize_t>(sizeof request))
                continue;
            std::memcpy(&nameLength, request + 6, 2);
            std::memcpy(&dataLength, request + 8, 2);
            // Each length is rounded up to a multiple of 4: a name of 18 bytes and data of 16 take
            // 20 + 16 = 36. The bytes are read to clear the way for the requests behind them, and
            // are not checked.
            std::vector<unsigned char> authorization(((nameLength + 3u) & ~3u) + ((dataLength + 3u) & ~3u));
            if (!authorization.empty() &&
                ::recv(fd, authorization.data(), authorization.size(), MSG_WAITALL) !=
                    static_cast<ssize_t>(authorization.size()))
                continue;
            // The answers in this machine's byte order (as the client asks
            // on it), of protocol 11.0.
            const std::uint16_t major = 11, minor = 0;
            if (answer == Answer::Refused) {
                // Failed, with the reason (23 bytes, padded to 6 words).
                const char reason[] = "Maximum clients reached";
                unsigned char failed[8 + 24] = {0, static_cast<unsigned char>(sizeof reason - 1)};
                const std::uint16_t words = 6;
                std::memcpy(failed + 2, &major, 2);
                std::memcpy(failed + 4, &minor, 2);
                std::memcpy(failed + 6, &words, 2);
                std::memcpy(failed + 8, reason, sizeof reason - 1);
                // Counted before the client can have its answer, so that a
                // client that looks once it has it finds the count.
                ++connections_;
                sendAll(fd, failed, sizeof failed);
                continue;
            }
            if (answer == Answer::UnknownStatus) {
                // Status 7, one word of data, and the end.
                const unsigned char unknown[12] = {7, 0, 11, 0, 0, 0, 1, 0, 1, 2, 3, 4};
                ++connections_;
                // The connection is then ended by shutdown alone; its descriptor stays in taken_,
                // to be closed once by the destructor.
                sendAll(fd, unknown, sizeof unknown);
                ::shutdown(fd, SHUT_RDWR);
                continue;
            }
            if (answer == Answer::Trickles) {
                // A success of 65535 words, of which a byte comes now and
                // then: the client reads on and never has it whole.
                unsigned char head[8] = {1, 0};
                // The length counts words of 4 bytes, so 262140 bytes are promised; at one every
                // 20 ms that is about 87 minutes. The loop ends sooner when the client goes or the
                // destructor sets ending_.
                const std::uint16_t words = 65535;
                std::memcpy(head + 2, &major, 2);
                std::memcpy(head + 4, &minor, 2);
                std::memcpy(head + 6, &words, 2);
                ++connections_;
                const unsigned char zero = 0;
                if (sendAll(fd, head, sizeof head))
                    while (!ending_ && sendAll(fd, &zero, 1))
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            // Success, 18 words of data: the fixed part (no vendor name, no
            // formats) and one screen of 40 bytes (its root window 1,
            // 640 x 480, no depths).
            unsigned char setup[80] = {1, 0};
            // The 18 words are the 72 bytes after the first 8, which makes 80. The fixed part runs
            // to byte 40, where the screen begins with its root window; its width and height lie
            // 20 and 22 bytes further on. Whatever is not filled in stays zero.
            const std::uint16_t words = 18, longest = 65535, width = 640, height = 480;
            const std::uint32_t idMask = 0x001fffff, root = 1;
            std::memcpy(setup + 2, &major, 2);
            std::memcpy(setup + 4, &minor, 2);
            std::memcpy(setup + 6, &words, 2);
            std::memcpy(setup + 16, &idMask, 4);
            std::memcpy(setup + 26, &longest, 2);
            setup[28] = 1;  // screens
            std::memcpy(setup + 40, &root, 4);
            std::memcpy(setup + 60, &width, 2);
            std::memcpy(setup + 62, &height, 2);
            ++connections_;
            if (!sendAll(fd, setup, sizeof setup))
                continue;
            // Each request (its length in words at bytes 2 and 3) gets a
            // reply of its sequence number and nothing in it, until the
            // client closes or keeps silent past the bound.
            for (std::uint16_t sequence = 1; answer == Answer::Requests; ++sequence) {
                unsigned char head[4];
                if (::recv(fd, head, sizeof head, MSG_WAITALL) != static_cast<ssize_t>(sizeof head))
                    break;
                std::uint16_t length = 0;
                std::memcpy(&length, head + 2, 2);
                // The length includes the 4 bytes already read: 5 words leave 16 bytes. A length
                // of 0 or 1 leaves none, and the test keeps the unsigned subtraction from wrapping
                // at 0.
                std::vector<unsigned char> rest(length > 1 ? 4u * (length - 1u) : 0u);
                if (!rest.empty() &&
                    ::recv(fd, rest.data(), rest.size(), MSG_WAITALL) != static_cast<ssize_t>(rest.size()))
                    break;
                unsigned char reply[32] = {1};
                std::memcpy(reply + 2, &sequence, 2);
                if (!sendAll(fd, reply, sizeof reply))
                    break;
            }
            continue;
        }
        // Reached only for Answer::Never. The other answers count their connection just before
        // sending, and a client whose setup did not arrive whole is not counted.
        ++connections_;
    }
}

// Gives seven entries, or six for root. The folder must not hold these names yet: making the pipe,
// for one, fails on a name that exists and throws.
std::vector<UnreadEntry> MakeUnreadEntries(const std::string& folder, const std::string& kind,
                                           const std::string& suffix)
{
    const auto at = [&](const std::string& stem) { return folder + "/" + stem + suffix; };
    std::vector<UnreadEntry> entries;
    entries.push_back({"missing" + suffix, "there is no such file."});
    if (::mkfifo(at("fifo").c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a named pipe in " + folder);
    entries.push_back({"fifo" + suffix, "it is a named pipe (FIFO), not a file, so nothing was read from it."});
    std::filesystem::create_directory(at("folder"));
    entries.push_back({"folder" + suffix, "it is a folder, not a file, so nothing was read from it."});
    std::filesystem::create_symlink("/dev/null", at("null"));
    entries.push_back({"null" + suffix, "it is a symbolic link to \"/dev/null\", a character device, not a file, "
                                        "so nothing was read from it."});
    // The link's target is a bare name, looked up in the link's own folder, and the expected words
    // quote it as it is stored in the link.
    std::filesystem::create_symlink("gone" + suffix, at("dangling"));
    entries.push_back({"dangling" + suffix, "it is a symbolic link to \"gone" + suffix + "\", which leads to no file."});
    {
        // truncate needs a file that exists, so an empty one is made first and then lengthened
        // without writing its bytes.
        std::ofstream(at("large"), std::ios::binary).flush();
    }
    if (::truncate(at("large").c_str(), static_cast<off_t>(textfile::MostFileBytes) + 1) != 0)
        throw std::runtime_error("cannot make a large file in " + folder);
    // The sizes are spelled out, so they hold only while textfile::MostFileBytes is 8388608; a
    // change there needs one here.
    entries.push_back({"large" + suffix, "it is 8388609 bytes long, more than any " + kind +
                                             " can be (at most 8388608 bytes, 8 MiB), so it was not read."});
    if (::geteuid() != 0) {
        {
            std::ofstream(at("locked"), std::ios::binary) << "text\n";
        }
        ::chmod(at("locked").c_str(), 0);
        entries.push_back({"locked" + suffix, "it cannot be opened (Permission denied)."});
    }
    return entries;
}

PipeWatchdog::PipeWatchdog(std::string path) : path_(std::move(path))
{
    thread_ = std::thread([this] {
        // 200 waits of 50 ms make the 10 seconds. done_ is looked at between them, so Done() waits
        // about 50 ms at most for the thread.
        for (int i = 0; i < 200 && !done_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done_) {
            // Set before the pipe is opened, so that a reader let go by the opening already finds
            // Released() true.
            released_ = true;
            // With O_NONBLOCK, opening for writing fails at once when nobody reads, so the
            // watchdog cannot hang itself. A reader waiting in open goes on, and the close gives
            // it the end of the file.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
}

PipeWatchdog::~PipeWatchdog() { Done(); }

void PipeWatchdog::Done()
{
    done_ = true;
    // A test may call Done() itself, and the destructor calls it again; the second call finds
    // nothing to join.
    if (thread_.joinable())
        thread_.join();
}

XDisplayRelay::XDisplayRelay(const std::string& real)
    : realSocket_("/tmp/.X11-unix/X" + real.substr(real.find(':') + 1))
{
    listener_ = ListenAsDisplay(display_);
    accept_ = std::thread(&XDisplayRelay::Accept, this);
}

XDisplayRelay::~XDisplayRelay()
{
    ending_.store(true);
    // The accepting thread is joined first, since it adds to passes_ and sockets_; after that both
    // lists stand still. The threads look at ending_ at least every 100 ms while idle, and the
    // sockets are closed only when none can use them.
    accept_.join();
    for (std::thread& pass : passes_)
        pass.join();
    ::close(listener_);
    for (int fd : sockets_)
        ::close(fd);
}

void XDisplayRelay::Accept()
{
    while (!ending_.load()) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Held to the end of the round, so that Drop() either finds this client in sockets_ or has
        // already set dropped_ for the test below. No connection slips between the two.
        std::lock_guard<std::mutex> lock(mutex_);
        sockets_.push_back(client);
        if (dropped_.load()) {
            ::shutdown(client, SHUT_RDWR);
            continue;
        }
        if (frozen_.load())
            continue;  // taken, never answered
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The real server is reached at its socket file, so the path starts at the first byte,
        // unlike the abstract name listened on. The copy leaves room for the terminating zero.
        std::memcpy(address.sun_path, realSocket_.data(), std::min(realSocket_.size(), sizeof address.sun_path - 1));
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            if (server >= 0)
                ::close(server);
            ::shutdown(client, SHUT_RDWR);
            continue;
        }
        sockets_.push_back(server);
        // Each Link is allocated apart because the passing threads keep its address, which must
        // hold while links_ grows.
        links_.push_back(std::make_unique<Link>());
        Link* link = links_.back().get();
        // One thread for each direction. Both begin by taking the mutex held here, so they find
        // the finished list of links.
        passes_.emplace_back(&XDisplayRelay::Pass, this, client, server, false, link);
        passes_.emplace_back(&XDisplayRelay::Pass, this, server, client, true, link);
    }
}

int XDisplayRelay::Connections()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts the connections linked to the real server. Those taken while frozen or dropped, or
    // when the server could not be reached, are not among them, nor in the numbering FailFrom
    // uses.
    return static_cast<int>(links_.size());
}

void XDisplayRelay::StallBusiest()
{
    std::lock_guard<std::mutex> lock(mutex_);
    Link* busiest = nullptr;
    // Compares the bytes sent by the clients only. On a tie the earliest connection is chosen, and
    // with no connection nothing happens.
    for (const auto& link : links_)
        if (!busiest || link->fromClient.load() > busiest->fromClient.load())
            busiest = link.get();
    if (busiest)
        busiest->stalled.store(true);
}

void XDisplayRelay::Drop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    dropped_.store(true);
    // Shut down but not closed, because the passing threads still hold these descriptors. Their
    // next read reports the end, and they return.
    for (int fd : sockets_)
        ::shutdown(fd, SHUT_RDWR);
}

void XDisplayRelay::FailFrom(int connection, std::size_t after, Fault fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    failAfter_.store(after);
    fault_.store(fault);
    // Stored last, because Pass reads it first and without the lock: a pass that sees the new
    // number also sees the limit and the fault belonging to it. Zero, the starting value, means no
    // fault.
    failFrom_.store(connection);
}

void XDisplayRelay::Pass(int from, int to, bool fromServer, Link* link)
{
    int number = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The number is the link's place in links_ counted from 1, as FailFrom counts. Links are
        // only ever added, so it holds for the life of the thread.
        for (std::size_t i = 0; i < links_.size(); ++i)
            if (links_[i].get() == link)
                number = static_cast<int>(i) + 1;
    }
    constexpr std::size_t MostDescriptors = 16;
    std::vector<char> bytes(65536);
    alignas(cmsghdr) char control[CMSG_SPACE(MostDescriptors * sizeof(int))];
    while (!ending_.load()) {
        pollfd waiting{from, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0)
            continue;
        iovec part{bytes.data(), bytes.size()};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(from, &message, MSG_CMSG_CLOEXEC);
        // The end of one side is handed on to the other by a shutdown in both directions, which
        // also ends the read of the opposite pass.
        if (n <= 0) {
            ::shutdown(to, SHUT_RDWR);
            return;
        }
        std::vector<int> descriptors;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                // The length includes the header: on a 64-bit system two descriptors give 24 - 16
                // = 8 bytes, hence 2. Those received are new descriptors of this process, which
                // this pass must close.
                const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                const int* given = reinterpret_cast<const int*>(CMSG_DATA(c));
                descriptors.insert(descriptors.end(), given, given + count);
            }
        if (!fromServer) {
            // The part just read is counted before the test and is itself held back when it
            // crosses the limit. With a limit of 1000, parts of 600 and 500 bytes let only the
            // first through; exactly 1000 bytes still pass.
            const std::size_t carried = link->fromClient.fetch_add(static_cast<std::size_t>(n)) + n;
            const int failFrom = failFrom_.load();
            if (failFrom > 0 && number >= failFrom && carried > failAfter_.load()) {
                if (fault_.load() == Fault::Close) {
                    for (int fd : descriptors)
                        ::close(fd);
                    ::shutdown(from, SHUT_RDWR);
                    ::shutdown(to, SHUT_RDWR);
                    return;
                }
                link->stalled.store(true);
            }
        }
        // Noted when a part arrives, before any delay, and also for parts that then go nowhere.
        lastPassed_.store(std::chrono::steady_clock::now().time_since_epoch().count());
        // The sleep holds up this direction only, and parts waiting behind are delayed in turn, so
        // their order is kept.
        if (const long long delay = delay_.load(); delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // A frozen server's bytes go nowhere, nor do a stalled connection's.
        if (!(fromServer && frozen_.load()) && !link->stalled.load()) {
            iovec out{bytes.data(), static_cast<std::size_t>(n)};
            msghdr passed{};
            passed.msg_iov = &out;
            passed.msg_iovlen = 1;
            alignas(cmsghdr) char outControl[CMSG_SPACE(MostDescriptors * sizeof(int))];
            if (!descriptors.empty()) {
                passed.msg_control = outControl;
                // The buffer length includes the padding after the descriptors, while cmsg_len
                // below leaves it out: for one descriptor on a 64-bit system, 24 and 20.
                passed.msg_controllen = CMSG_SPACE(descriptors.size() * sizeof(int));
                cmsghdr* c = CMSG_FIRSTHDR(&passed);
                c->cmsg_level = SOL_SOCKET;
                c->cmsg_type = SCM_RIGHTS;
                c->cmsg_len = CMSG_LEN(descriptors.size() * sizeof(int));
                std::memcpy(CMSG_DATA(c), descriptors.data(), descriptors.size() * sizeof(int));
            }
            // The descriptors go with the first bytes; the rest follows.
            ssize_t sent = ::sendmsg(to, &passed, MSG_NOSIGNAL);
            // A stream socket may take only a part of the bytes. The rest goes by plain send,
            // since repeating the message would hand over the descriptors twice.
            while (sent > 0 && sent < n) {
                const ssize_t more = ::send(to, bytes.data() + sent, static_cast<std::size_t>(n - sent), MSG_NOSIGNAL);
                if (more <= 0)
                    break;
                sent += more;
            }
        }
        // Sending gives the receiver its own copies, so these are closed whether the part was
        // passed, dropped or failed; otherwise they would pile up in the test program.
        for (int fd : descriptors)
            ::close(fd);
    }
}

} // namespace testutil
