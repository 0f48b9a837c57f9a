// The one writer: what it refuses, by identity, whatever the name does, and
// that a refused or failed write leaves the old file and no temporary file.
#include "filewriter.h"
#include "textfile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>
#include <unistd.h>
#include <linux/fs.h>

#include "testutil.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// The kind of what lies at path, links not followed.
std::string KindAt(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return "none";
    if (S_ISREG(st.st_mode))
        return "file";
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISCHR(st.st_mode))
        return "char device";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISLNK(st.st_mode))
        return "link";
    return "other";
}

// A protected folder (as a program protects its installation) with a file
// in it, and a folder of one's own beside it where targets of every kind
// are made.
struct Places {
    testutil::TempDir protectedDir, own;
    std::string installed, installedFile;
    Places()
    {
        installed = fs::canonical(protectedDir.path()).string();
        fs::create_directories(protectedDir.file("sub"));
        installedFile = protectedDir.write("sub/lib.so", "INSTALLED");
        filewriter::protect(installed, filewriter::Cover::Tree, filewriter::Guard::Installation, 7,
                            "it lies in the test's installation.");
    }
};

TEST(FileWriter, EveryKindOfTargetIsWrittenOrRefusedAndStaysWhatItWas)
{
    Places p;
    const bool root = ::geteuid() == 0;
    const std::string own = p.own.path();
    p.own.write("regular.txt", "old");
    ::chmod(p.own.file("regular.txt").c_str(), 0640);
    fs::create_symlink(p.installed + "/sub", p.own.file("link-to-installation"));
    fs::create_symlink(p.installedFile, p.own.file("file-link-to-installation"));
    fs::create_symlink(p.own.file("regular.txt"), p.own.file("link-to-own.txt"));
    ASSERT_EQ(::mkfifo(p.own.file("fifo").c_str(), 0600), 0);
    fs::create_directories(p.own.file("folder"));
    fs::create_hard_link(p.installedFile, p.own.file("hard-link.so"));
    if (root) {
        ASSERT_EQ(::mknod(p.own.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string pipeName = "/proc/self/fd/" + std::to_string(pipeEnds[1]);

    struct Case {
        std::string target;
        filewriter::Outcome outcome;
        std::string kindAfter;  // what lies at the target after the write
        std::string why;        // in the refusal
    } cases[] = {
        {own + "/regular.txt", filewriter::Outcome::Done, "file", ""},
        {own + "/missing.txt", filewriter::Outcome::Done, "file", ""},
        {own + "/link-to-own.txt", filewriter::Outcome::Done, "link", ""},
        {own + "/link-to-installation/new.so", filewriter::Outcome::Protected, "none", "test's installation"},
        {own + "/file-link-to-installation", filewriter::Outcome::Protected, "link", "test's installation"},
        {own + "/fifo", filewriter::Outcome::NotAFile, "fifo", "it is a fifo (named pipe), not a regular file"},
        {own + "/folder", filewriter::Outcome::Folder, "folder", "it names a folder"},
        {own + "/hard-link.so", filewriter::Outcome::Protected, "file",
         "another name (a hard link or a mount) of the installed file \"" + p.installed + "/sub/lib.so\""},
        {pipeName, filewriter::Outcome::NotAFile, "link", "it is a fifo (named pipe)"},
        {p.installed + "/../" + fs::path(p.installed).filename().string() + "/new.txt",
         filewriter::Outcome::Protected, "none", "test's installation"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (root)
        all.push_back({own + "/null", filewriter::Outcome::NotAFile, "char device", "it is a character device"});
    for (const Case& c : all) {
        SCOPED_TRACE(c.target);
        const int result = textfile::writeAtomic(c.target, "NEW", textfile::Flush::ToDisk,
                                                 filewriter::Guard::Installation);
        const filewriter::Failure& failure = filewriter::lastFailure();
        EXPECT_EQ(result == 0, c.outcome == filewriter::Outcome::Done) << failure.why;
        EXPECT_EQ(failure.outcome, c.outcome) << failure.why;
        EXPECT_NE(failure.why.find(c.why), std::string::npos) << failure.why;
        EXPECT_EQ(KindAt(c.target), c.kindAfter);
    }
    // What was written is there, through a link to one's own file too, with
    // the replaced file's permissions; nothing protected changed, and no
    // temporary file is left anywhere.
    EXPECT_EQ(testutil::readAll(own + "/regular.txt"), "NEW");
    EXPECT_EQ(fs::status(own + "/regular.txt").permissions(), fs::perms(0640));
    EXPECT_EQ(testutil::readAll(own + "/missing.txt"), "NEW");
    EXPECT_EQ(testutil::readAll(p.installedFile), "INSTALLED");
    EXPECT_EQ(Names(p.installed), (std::set<std::string>{"sub"}));
    EXPECT_EQ(Names(p.installed + "/sub"), (std::set<std::string>{"lib.so"}));
    for (const std::string& name : Names(own))
        EXPECT_EQ(name.find("tmp-"), std::string::npos) << name;
    // The program's own files under its own names (the lowest guard) stay
    // out of the installation too, unless it is the program folder.
    EXPECT_EQ(textfile::writeAtomic(own + "/fifo", "x"), -1);
    EXPECT_EQ(textfile::writeAtomic(p.installed + "/own-note.txt", "x"), -1);
    EXPECT_EQ(filewriter::lastFailure().outcome, filewriter::Outcome::Protected);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// Names of the program's own making (Guard::Own): a link at the name is
// never followed, a folder on the way that leads into the installation is
// refused, and the program folder is written into also where it is the
// installation itself (a program run from its own folder).
TEST(FileWriter, OwnNamesNeverFollowALinkNorReachTheInstallation)
{
    Places p;
    const std::string home = p.own.path();
    filewriter::ownFolder(home);
    fs::create_symlink(p.installedFile, p.own.file("answer-link.dat"));
    fs::create_symlink(p.installed + "/sub", p.own.file("folder-link"));
    fs::create_symlink("lib.so", p.installed + "/sub/relative-link.dat");
    const struct {
        std::string target;
        filewriter::Outcome outcome;
        std::string kindAfter;
        std::string why;
    } cases[] = {
        {home + "/answer1.dat", filewriter::Outcome::Done, "file", ""},
        {home + "/answer-link.dat", filewriter::Outcome::NotAFile, "link", "it is a symbolic link"},
        {home + "/folder-link/new.dat", filewriter::Outcome::Protected, "none", "test's installation"},
        {p.installed + "/sub/new.dat", filewriter::Outcome::Protected, "none", "test's installation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const int result = textfile::writeAtomic(c.target, "ANSWER", textfile::Flush::NoWait);
        const filewriter::Failure& failure = filewriter::lastFailure();
        EXPECT_EQ(result == 0, c.outcome == filewriter::Outcome::Done) << failure.why;
        EXPECT_EQ(failure.outcome, c.outcome) << failure.why;
        EXPECT_NE(failure.why.find(c.why), std::string::npos) << failure.why;
        EXPECT_EQ(KindAt(c.target), c.kindAfter);
    }
    // The installation as the program folder: its own names are written
    // there, never through a link.
    filewriter::ownFolder(p.installed);
    EXPECT_EQ(textfile::writeAtomic(p.installed + "/sub/new.dat", "ANSWER"), 0);
    EXPECT_EQ(textfile::writeAtomic(p.installed + "/sub/relative-link.dat", "ANSWER"), -1);
    EXPECT_EQ(KindAt(p.installed + "/sub/relative-link.dat"), "link");
    EXPECT_EQ(textfile::writeAtomic(p.installed + "/new.dat", "X", textfile::Flush::NoWait,
                                    filewriter::Guard::Installation),
              -1);
    EXPECT_EQ(testutil::readAll(p.installedFile), "INSTALLED");
}

// What lies at the name when the new file takes it is looked at again: a
// fifo, a folder or a link put there after the check stays as it is and the
// write is refused; a regular file put there is replaced.
TEST(FileWriter, WhatIsPutAtTheNameAfterTheCheckIsNeverReplacedUnlessAFile)
{
    testutil::TempDir dir;
    const std::string other = dir.write("other.txt", "OTHER");
    const struct {
        bool existed;
        std::string put;  // what is put at the name after the check
        filewriter::Outcome outcome;
    } cases[] = {
        {false, "fifo", filewriter::Outcome::NotAFile},   {true, "fifo", filewriter::Outcome::NotAFile},
        {false, "folder", filewriter::Outcome::Folder},   {true, "folder", filewriter::Outcome::Folder},
        {false, "link", filewriter::Outcome::NotAFile},   {true, "link", filewriter::Outcome::NotAFile},
        {false, "file", filewriter::Outcome::Done},       {true, "file", filewriter::Outcome::Done},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string target = dir.file("target" + std::to_string(++n));
        SCOPED_TRACE(c.put + (c.existed ? " over a file" : " at a new name"));
        if (c.existed)
            dir.write(fs::path(target).filename().string(), "OLD");
        filewriter::Replacement out(target, filewriter::Guard::Installation);
        ASSERT_TRUE(out.ok());
        ASSERT_TRUE(out.write("NEW", 3));
        fs::remove(target);
        if (c.put == "fifo")
            ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
        else if (c.put == "folder")
            fs::create_directory(target);
        else if (c.put == "link")
            fs::create_symlink(other, target);
        else
            dir.write(fs::path(target).filename().string(), "PUT");
        const std::string put = KindAt(target);
        EXPECT_EQ(out.commit(false), c.outcome == filewriter::Outcome::Done);
        EXPECT_EQ(out.failure().outcome, c.outcome) << out.failure().why;
        if (c.outcome == filewriter::Outcome::Done) {
            EXPECT_EQ(testutil::readAll(target), "NEW");
        } else {
            EXPECT_EQ(KindAt(target), put);
            EXPECT_TRUE(out.failure().refused);
        }
    }
    // A link put at a name a caller gave (a write that followed the links
    // at the name when it was checked) is told as what it is, with what it
    // leads to; at a name of the program's own, as a link it never follows.
    const struct {
        filewriter::Guard guard;
        std::string why;
    } links[] = {
        {filewriter::Guard::Named,
         "it is a symbolic link to \"other.txt\", put at the name while the file was written; the link is left as it "
         "was and nothing is written through it."},
        {filewriter::Guard::Own,
         "it is a symbolic link to \"other.txt\"; a file the program names itself is never written through a link."},
    };
    for (const auto& c : links) {
        const std::string target = dir.file("linked" + std::to_string(++n));
        filewriter::Replacement out(target, c.guard);
        ASSERT_TRUE(out.ok());
        ASSERT_TRUE(out.write("NEW", 3));
        fs::create_symlink("other.txt", target);
        EXPECT_FALSE(out.commit(false));
        EXPECT_EQ(out.failure().why, c.why);
        EXPECT_EQ(KindAt(target), "link");
    }
    EXPECT_EQ(testutil::readAll(other), "OTHER");
    for (const std::string& name : Names(dir.path()))
        EXPECT_EQ(name.find(".vtmp"), std::string::npos) << name;
}

// Another holder of the files a writer makes in a folder, quicker than any
// watcher of the folder can be: the system opens each file for it before
// the writer's own open returns (fanotify, as root), and it locks the first
// ones the writer made (a file without a name yet, or one under a temporary
// name) and keeps them open and locked until release() or its end.
class Grabber {
public:
    explicit Grabber(const std::string& folder)
    {
        fan_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        if (fan_ >= 0 &&
            ::fanotify_mark(fan_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0) {
            ::close(fan_);
            fan_ = -1;
        }
        if (fan_ >= 0)
            listener_ = std::thread([this] { Listen(); });
    }
    ~Grabber()
    {
        stop_ = true;
        if (listener_.joinable())
            listener_.join();
        release();
        if (fan_ >= 0)
            ::close(fan_);
    }
    bool ok() const { return fan_ >= 0; }
    // Locks the next count files the writer makes.
    void grab(int count) { left_ = count; }
    int held()
    {
        const std::lock_guard<std::mutex> lock(heldLock_);
        return static_cast<int>(held_.size());
    }
    // The sizes of the files it holds.
    std::vector<long long> heldSizes()
    {
        std::vector<long long> sizes;
        const std::lock_guard<std::mutex> lock(heldLock_);
        for (const int fd : held_) {
            struct stat st {};
            sizes.push_back(::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1);
        }
        return sizes;
    }
    void release()
    {
        const std::lock_guard<std::mutex> lock(heldLock_);
        for (const int fd : held_)
            ::close(fd);
        held_.clear();
    }

private:
    void Listen()
    {
        alignas(fanotify_event_metadata) char buffer[4096];
        while (!stop_) {
            pollfd ready{fan_, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            ssize_t length = ::read(fan_, buffer, sizeof buffer);
            for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, length);
                 event = FAN_EVENT_NEXT(event, length)) {
                if (event->fd < 0)
                    continue;
                bool kept = false;
                if (left_ > 0 && MadeByTheWriter(event->fd) && ::flock(event->fd, LOCK_EX | LOCK_NB) == 0) {
                    --left_;
                    kept = true;
                    const std::lock_guard<std::mutex> lock(heldLock_);
                    held_.push_back(event->fd);
                }
                const fanotify_response allow{event->fd, FAN_ALLOW};
                EXPECT_EQ(::write(fan_, &allow, sizeof allow), static_cast<ssize_t>(sizeof allow));
                if (!kept)
                    ::close(event->fd);
            }
        }
    }
    static bool MadeByTheWriter(int fd)
    {
        char name[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name - 1);
        const std::string path(name, n > 0 ? static_cast<std::size_t>(n) : 0);
        return path.find(".vtmp-") != std::string::npos || path.find(" (deleted)") != std::string::npos;
    }
    int fan_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> left_{0};
    std::mutex heldLock_;
    std::vector<int> held_;
    std::thread listener_;
};

// Another process that locks the writer's new file before the writer can
// never holds the write: the lock is not waited for, such a file is left
// to its holder (never written, and a name the writer gave it removed, so
// that the folder keeps nothing of the write), and the write goes on with
// another; when every one is taken, the write fails soon with the reason
// and the old file stays whole. Every write ends within 10 s (or its
// holder lets go and the test fails). So both where the file system makes
// a file without a name and where the writer names it at once (overlayfs
// before Linux 6.6, NFS, vfat).
TEST(FileWriter, ALockAnotherProcessTakesFirstIsNeverWaitedFor)
{
    testutil::TempDir dir;
    Grabber grabber(dir.path());
    if (!grabber.ok())
        GTEST_SKIP() << "no fanotify here (not root)";
    struct UnnamedFirst {
        ~UnnamedFirst() { filewriter::makeUnnamedFirst(true); }
    } restored;
    const struct {
        int taken;  // how many new files the other process locks first
        bool written;
    } cases[] = {{1, true}, {5, true}, {1000, false}};
    int n = 0;
    for (const bool unnamedFirst : {true, false}) {
        filewriter::makeUnnamedFirst(unnamedFirst);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.taken) + " taken first" + (unnamedFirst ? "" : ", named at once"));
            const std::string target = dir.write("result" + std::to_string(++n) + ".txt", "OLD");
            grabber.grab(c.taken);
            auto write = std::async(std::launch::async, [&] {
                const int result = textfile::writeAtomic(target, "NEW", textfile::Flush::NoWait,
                                                         filewriter::Guard::Named);
                return std::make_pair(result, filewriter::lastFailure());
            });
            if (write.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                ADD_FAILURE() << "the write waited for the other process's lock";
                grabber.release();
            }
            const auto [result, failure] = write.get();
            EXPECT_GE(grabber.held(), std::min(c.taken, 1));
            EXPECT_EQ(result == 0, c.written) << failure.why;
            EXPECT_EQ(testutil::readAll(target), c.written ? "NEW" : "OLD");
            if (!c.written) {
                EXPECT_EQ(failure.outcome, filewriter::Outcome::Failed);
                EXPECT_EQ(failure.error, EWOULDBLOCK);
                EXPECT_NE(failure.why.find("another process locked each new file the write made in \"" +
                                           dir.path() + "\""),
                          std::string::npos)
                    << failure.why;
                EXPECT_NE(failure.why.find("the old file is unchanged"), std::string::npos) << failure.why;
            }
            // What the other process holds stays open for it, empty; the
            // folder holds the targets alone, also once it lets go.
            for (const long long size : grabber.heldSizes())
                EXPECT_EQ(size, 0);
            grabber.release();
            std::set<std::string> targets;
            for (int i = 1; i <= n; ++i)
                targets.insert("result" + std::to_string(i) + ".txt");
            EXPECT_EQ(Names(dir.path()), targets);
        }
    }
}

// Undoes the bind mounts made (as root) when it goes.
struct Mounts {
    std::vector<std::string> made;
    bool bind(const std::string& from, const std::string& at)
    {
        if (::mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        made.push_back(at);
        return true;
    }
    ~Mounts()
    {
        for (auto at = made.rbegin(); at != made.rend(); ++at)
            ::umount(at->c_str());
    }
};

// A name with a second hard link is judged by the identities of the
// installation as it is now, though they are gathered once and gathered
// again only where a folder of it changed or the mounts did: an installed
// file linked after the gathering, one added to the installation since,
// also in a new folder and also at once after a change, are refused, and
// so is (as root) a folder reached through a mount that was mounted into
// the installation since; a file taken out of the installation is no
// longer refused.
TEST(FileWriter, AHardLinkIsJudgedByTheInstallationAsItIsNow)
{
    Places p;
    const std::string own = p.own.path();
    p.protectedDir.write("sub/leaving.so", "LEAVING");
    fs::create_hard_link(p.installed + "/sub/leaving.so", own + "/left.so");
    fs::create_hard_link(p.installed + "/sub/leaving.so", own + "/left-too.so");
    fs::create_directories(own + "/data");
    fs::create_directories(own + "/view");
    fs::create_directories(p.installed + "/sub/plug");
    Mounts mounts;
    const bool root = mounts.bind(own + "/data", own + "/view");
    // The installation settles: a change from now on moves the change time
    // of the folder it is made in.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    p.own.write("mine.txt", "MINE");
    fs::create_hard_link(own + "/mine.txt", own + "/mine-too.txt");
    ASSERT_EQ(textfile::writeAtomic(own + "/mine.txt", "NEW", textfile::Flush::NoWait, filewriter::Guard::Installation), 0)
        << filewriter::lastFailure().why;
    if (root) {
        // The folder of one's own, reached through a mount, is written into
        // until it is mounted into the installation too.
        EXPECT_EQ(textfile::writeAtomic(own + "/view/before.txt", "NEW", textfile::Flush::NoWait,
                                        filewriter::Guard::Installation),
                  0)
            << filewriter::lastFailure().why;
        ASSERT_TRUE(mounts.bind(own + "/data", p.installed + "/sub/plug"));
        EXPECT_EQ(textfile::writeAtomic(own + "/view/after.txt", "NEW", textfile::Flush::NoWait,
                                        filewriter::Guard::Installation),
                  -1);
        EXPECT_NE(filewriter::lastFailure().why.find("it lies in \"" + p.installed + "/sub/plug\""), std::string::npos)
            << filewriter::lastFailure().why;
    }

    fs::create_hard_link(p.installedFile, own + "/linked-after.so");
    p.protectedDir.write("sub/added.so", "ADDED");
    fs::create_hard_link(p.installed + "/sub/added.so", own + "/added.so");
    fs::create_directories(p.installed + "/sub/new/deeper");
    p.protectedDir.write("sub/new/deeper/deep.so", "DEEP");
    fs::create_hard_link(p.installed + "/sub/new/deeper/deep.so", own + "/deep.so");
    fs::remove(p.installed + "/sub/leaving.so");
    const std::string installedAs = "another name (a hard link or a mount) of the installed file \"" + p.installed;
    const struct {
        std::string target;
        std::string addedFirst;  // a file put into the installation just before, linked to the target
        std::string why;         // "" for a write made
    } cases[] = {
        {own + "/linked-after.so", "", installedAs + "/sub/lib.so\""},
        {own + "/added.so", "", installedAs + "/sub/added.so\""},
        {own + "/deep.so", "", installedAs + "/sub/new/deeper/deep.so\""},
        {own + "/at-once.so", "sub/new/at-once.so", installedAs + "/sub/new/at-once.so\""},
        {own + "/left.so", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        if (!c.addedFirst.empty()) {
            p.protectedDir.write(c.addedFirst, "AT ONCE");
            fs::create_hard_link(p.installed + "/" + c.addedFirst, c.target);
        }
        const int result = textfile::writeAtomic(c.target, "NEW", textfile::Flush::NoWait,
                                                 filewriter::Guard::Installation);
        const filewriter::Failure& failure = filewriter::lastFailure();
        EXPECT_EQ(result == 0, c.why.empty()) << failure.why;
        EXPECT_NE(failure.why.find(c.why), std::string::npos) << failure.why;
    }
    EXPECT_EQ(testutil::readAll(p.installedFile), "INSTALLED");
    EXPECT_EQ(testutil::readAll(p.installed + "/sub/added.so"), "ADDED");
    EXPECT_EQ(testutil::readAll(p.installed + "/sub/new/deeper/deep.so"), "DEEP");
    EXPECT_EQ(testutil::readAll(own + "/left.so"), "NEW");
}

// A link moved in and out of the name as fast as a second thread can while
// the writer writes (by exchanges and moves to a free name: the mover
// never loses anything): when the writer finds it at the name as the new
// file takes it, the link gets its name back, also where the mover took
// the new file away from the name meanwhile. It never stays under a
// temporary name that no refusal tells.
TEST(FileWriter, ALinkFoundAtTheNameGetsItsNameBack)
{
    testutil::TempDir dir;
    const std::string other = dir.write("other.txt", "OTHER");
    const std::string target = dir.file("r.txt"), stash = dir.file("stash");
    fs::create_symlink(other, stash);
    struct stat link {};
    ASSERT_EQ(::lstat(stash.c_str(), &link), 0);
    std::atomic<bool> stop{false};
    std::atomic<long> moves{0};
    auto rename = [](const std::string& from, const std::string& to, unsigned how) {
        return ::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), how) == 0;
    };
    auto pause = [] {
        volatile int spun = 0;
        while (spun < 2000)
            spun = spun + 1;
    };
    std::thread mover([&] {
        while (!stop) {
            // In (or exchanged with what the writer left at the name), a
            // while there, out, and a while away.
            if (rename(stash, target, RENAME_NOREPLACE) || rename(stash, target, RENAME_EXCHANGE))
                ++moves;
            pause();
            rename(target, stash, RENAME_NOREPLACE);
            pause();
        }
    });
    std::set<std::string> told;
    int written = 0, refused = 0;
    for (int i = 0; i < 5000; ++i) {
        if (textfile::writeAtomic(target, "ANSWER", textfile::Flush::NoWait) == 0) {
            ++written;
            continue;
        }
        const filewriter::Failure& failure = filewriter::lastFailure();
        if (failure.refused)
            ++refused;
        else
            ADD_FAILURE() << failure.why;
        const auto at = failure.why.find("is now \"");
        if (at != std::string::npos)
            told.insert(failure.why.substr(at + 8, failure.why.find('"', at + 8) - at - 8));
    }
    stop = true;
    mover.join();
    EXPECT_GT(moves.load(), 0);
    EXPECT_GT(refused, 0);
    // The link lies at one of the two names, or where a refusal said.
    bool found = false;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        struct stat st {};
        const std::string path = e.path().string();
        if (::lstat(path.c_str(), &st) == 0 && st.st_ino == link.st_ino) {
            found = path == target || path == stash || told.count(path) != 0;
        }
        if (e.path().filename().string().find(".vtmp-") != std::string::npos) {
            EXPECT_EQ(told.count(path), 1u) << path;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(testutil::readAll(other), "OTHER");
}

// A replaced file's permissions are kept, its set-user-id and set-group-id
// bits never: 06755 -> 0755, 02640 -> 0640.
TEST(FileWriter, SetIdBitsAreNeverCopied)
{
    testutil::TempDir dir;
    for (const auto& [before, after] : {std::pair{06755u, 0755u}, std::pair{02640u, 0640u}, std::pair{0600u, 0600u}}) {
        const std::string target = dir.write("program", "OLD");
        ASSERT_EQ(::chmod(target.c_str(), before), 0);
        struct stat st {};
        ::stat(target.c_str(), &st);
        if ((st.st_mode & 07777) != before)
            GTEST_SKIP() << "the set-id bits cannot be set here";
        ASSERT_EQ(textfile::writeAtomic(target, "NEW"), 0);
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, after);
    }
}

// A file the user made read-only is never replaced, by any guard and
// through a link too: no write permission for anyone holds for the
// superuser as well; permissions that let others but not this user write
// hold for this user alone. The check says what the write would.
TEST(FileWriter, AReadOnlyFileIsNeverReplaced)
{
    testutil::TempDir dir;
    const bool root = ::geteuid() == 0;
    const std::string madeReadOnly = "it is read-only, with the permissions ";
    const std::string notThisUser = "it is read-only to this user, with the permissions ";
    const struct {
        unsigned mode;
        bool written;
        std::string why;
    } cases[] = {
        {0644, true, ""},
        {0600, true, ""},
        {0444, false, madeReadOnly + "r--r--r--, and a file made read-only is never written over."},
        {0400, false, madeReadOnly + "r--------, and a file made read-only is never written over."},
        {0555, false, madeReadOnly + "r-xr-xr-x, and a file made read-only is never written over."},
        // Others may write it, its owner may not: the superuser may.
        {0464, root, root ? "" : notThisUser + "r--rw-r--, and a file the user may not write is never written over."},
    };
    for (const auto& c : cases)
        for (const filewriter::Guard guard : {filewriter::Guard::Own, filewriter::Guard::Named}) {
            SCOPED_TRACE(std::to_string(c.mode) + (guard == filewriter::Guard::Own ? " own" : " named"));
            const std::string file = dir.write("input.s01", "OLD");
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
            filewriter::Failure checked;
            EXPECT_EQ(filewriter::check(file, guard, checked), c.written) << checked.why;
            EXPECT_EQ(textfile::writeAtomic(file, "NEW", textfile::Flush::ToDisk, guard) == 0, c.written);
            const filewriter::Failure failure = filewriter::lastFailure();
            EXPECT_EQ(failure.outcome, c.written ? filewriter::Outcome::Done : filewriter::Outcome::ReadOnly);
            EXPECT_EQ(failure.why, c.why);
            EXPECT_EQ(checked.why, c.why);
            EXPECT_EQ(testutil::readAll(file), c.written ? "NEW" : "OLD");
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.mode);
            EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"input.s01"}));
            ::chmod(file.c_str(), 0644);
            fs::remove(file);
        }
    // Through a link of a caller's name, the file it leads to decides.
    const std::string file = dir.write("kept.s01", "OLD");
    ::chmod(file.c_str(), 0444);
    fs::create_symlink(file, dir.file("link.s01"));
    EXPECT_EQ(
        textfile::writeAtomic(dir.file("link.s01"), "NEW", textfile::Flush::ToDisk, filewriter::Guard::Named), -1);
    EXPECT_EQ(filewriter::lastFailure().outcome, filewriter::Outcome::ReadOnly);
    EXPECT_EQ(filewriter::lastFailure().path, file);
    EXPECT_EQ(testutil::readAll(file), "OLD");
    EXPECT_EQ(KindAt(dir.file("link.s01")), "link");

    // Another user's file, in a folder every user may write into (not one
    // that keeps each user's files, as /tmp does): the rename would replace
    // it, the writer does not.
    if (!root)
        return;
    const std::string shared = dir.file("shared");
    fs::create_directories(shared);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(shared.c_str(), 0777);
    const std::string others = dir.write("shared/others.s01", "OLD");
    ::chmod(others.c_str(), 0644);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const bool refused =
            textfile::writeAtomic(others, "NEW", textfile::Flush::ToDisk, filewriter::Guard::Named) != 0 &&
            filewriter::lastFailure().why ==
                notThisUser + "rw-r--r--, and a file the user may not write is never written over.";
        const bool ownWritten = textfile::writeAtomic(shared + "/mine.s01", "NEW") == 0;
        ::_exit(refused && ownWritten ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testutil::readAll(others), "OLD");
    EXPECT_EQ(testutil::readAll(shared + "/mine.s01"), "NEW");
}

// A remove takes a file or a link (as a link), never a folder, a fifo or
// what a guard protects; nothing there is no failure.
TEST(FileWriter, RemoveTakesFilesAndLinksOnly)
{
    Places p;
    const std::string own = p.own.path();
    p.own.write("file.bmp", "OLD");
    fs::create_symlink(p.installedFile, p.own.file("link.bmp"));
    fs::create_directories(p.own.file("folder.bmp/inside"));
    ASSERT_EQ(::mkfifo(p.own.file("fifo.bmp").c_str(), 0600), 0);
    const struct {
        std::string target;
        filewriter::Guard guard;
        int result;
        std::string kindAfter;
        std::string why;
    } cases[] = {
        {own + "/file.bmp", filewriter::Guard::Own, 0, "none", ""},
        {own + "/link.bmp", filewriter::Guard::Own, 0, "none", ""},
        {own + "/folder.bmp", filewriter::Guard::Own, -1, "folder", "it names a folder"},
        {own + "/fifo.bmp", filewriter::Guard::Own, -1, "fifo", "it is a fifo (named pipe)"},
        {own + "/missing.bmp", filewriter::Guard::Own, 0, "none", ""},
        {own + "/no/such/folder.bmp", filewriter::Guard::Own, 0, "none", ""},
        {p.installedFile, filewriter::Guard::Installation, -1, "file", "test's installation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(filewriter::remove(c.target, c.guard), c.result);
        EXPECT_NE(filewriter::lastFailure().why.find(c.why), std::string::npos) << filewriter::lastFailure().why;
        EXPECT_EQ(KindAt(c.target), c.kindAfter);
    }
    EXPECT_EQ(testutil::readAll(p.installedFile), "INSTALLED");
}

// A folder of the target's name swapped for a link into the installation,
// as fast as a second thread can, while the writer writes: every write
// lands in the folder of one's own or is refused; the installation gets
// nothing.
TEST(FileWriter, AFolderSwappedForALinkNeverLeadsAWriteIntoTheInstallation)
{
    Places p;
    fs::create_directories(p.own.file("race"));
    fs::create_symlink(p.installed + "/sub", p.own.file("swap"));
    const std::string race = p.own.file("race"), swap = p.own.file("swap");
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread racer([&] {
        while (!stop)
            if (::syscall(SYS_renameat2, AT_FDCWD, race.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE) == 0)
                ++swaps;
    });
    int written = 0, refused = 0;
    for (int i = 0; i < 300; ++i) {
        if (textfile::writeAtomic(race + "/lib.so", "ANSWER " + std::to_string(i), textfile::Flush::NoWait,
                                  filewriter::Guard::Named) == 0)
            ++written;
        else if (filewriter::lastFailure().refused)
            ++refused;
        else
            ADD_FAILURE() << filewriter::lastFailure().why;
    }
    stop = true;
    racer.join();
    EXPECT_GT(swaps.load(), 0);
    EXPECT_EQ(written + refused, 300);
    EXPECT_EQ(testutil::readAll(p.installedFile), "INSTALLED");
    EXPECT_EQ(Names(p.installed + "/sub"), (std::set<std::string>{"lib.so"}));
}

// Through a bind mount (as root) a protected folder keeps its identity: a
// write into it, or into a folder below it, is refused.
TEST(FileWriter, ABindMountOfAProtectedFolderIsRefused)
{
    Places p;
    fs::create_directories(p.own.file("view"));
    fs::create_directories(p.own.file("deep"));
    if (::mount(p.installed.c_str(), p.own.file("view").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mounts here (not root)";
    const bool deep =
        ::mount((p.installed + "/sub").c_str(), p.own.file("deep").c_str(), nullptr, MS_BIND, nullptr) == 0;
    const int whole = textfile::writeAtomic(p.own.file("view/sub/lib.so"), "X", textfile::Flush::NoWait,
                                            filewriter::Guard::Installation);
    const std::string wholeWhy = filewriter::lastFailure().why;
    const int below = textfile::writeAtomic(p.own.file("deep/new.so"), "X", textfile::Flush::NoWait,
                                            filewriter::Guard::Installation);
    const std::string belowWhy = filewriter::lastFailure().why;
    ::umount(p.own.file("view").c_str());
    if (deep)
        ::umount(p.own.file("deep").c_str());
    EXPECT_EQ(whole, -1);
    EXPECT_NE(wholeWhy.find("test's installation"), std::string::npos) << wholeWhy;
    ASSERT_TRUE(deep);
    EXPECT_EQ(below, -1);
    EXPECT_NE(belowWhy.find("it lies in \"" + p.installed + "/sub\""), std::string::npos) << belowWhy;
    EXPECT_EQ(testutil::readAll(p.installedFile), "INSTALLED");
}

// The files the process has mapped (its libraries) and the folders they lie
// in, below too, are protected without being named.
TEST(FileWriter, MappedLibrariesAndTheirFoldersAreProtected)
{
    const std::string library = testutil::MappedFile("libstdc++");
    ASSERT_FALSE(library.empty());
    const std::string folder = fs::path(library).parent_path().string();
    std::string below;
    for (const auto& e : fs::directory_iterator(folder))
        if (below.empty() && e.is_directory() && !e.is_symlink())
            below = e.path().string();
    ASSERT_FALSE(below.empty());
    for (const std::string& target : {library, folder + "/new.so", below + "/new.so"}) {
        SCOPED_TRACE(target);
        filewriter::Failure failure;
        EXPECT_FALSE(filewriter::check(target, filewriter::Guard::Installation, failure));
        EXPECT_EQ(failure.outcome, filewriter::Outcome::Protected);
        // A name of the program's own making is kept out of them too.
        EXPECT_FALSE(filewriter::check(target, filewriter::Guard::Own, failure));
        EXPECT_EQ(failure.outcome, filewriter::Outcome::Protected);
    }
}

// A full disk (a small file system of its own, as root): the write fails
// with the system's reason, the old file stays whole and no temporary file
// is left.
TEST(FileWriter, AFullDiskKeepsTheOldFile)
{
    testutil::TempDir dir;
    if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs mounts here (not root)";
    const std::string old(20000, 'o');
    const std::string file = dir.write("kept.dat", old);
    const int result = textfile::writeAtomic(file, std::string(200000, 'n'));
    const filewriter::Failure failure = filewriter::lastFailure();
    const std::string after = testutil::readAll(file);
    const std::set<std::string> names = Names(dir.path());
    ::umount(dir.path().c_str());
    EXPECT_EQ(result, -1);
    EXPECT_EQ(failure.outcome, filewriter::Outcome::Failed);
    EXPECT_EQ(failure.error, ENOSPC);
    EXPECT_EQ(after, old);
    EXPECT_EQ(names, (std::set<std::string>{"kept.dat"}));
}

} // namespace
