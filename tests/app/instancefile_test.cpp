#include "ButtonPanelLayout.h"
#include "CommandLine.h"
#include "InstanceFile.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(InstanceFile, CopiesTakeTheLowestFreeNumberAndFreeItAtClose)
{
    testutil::TempDir dir;
    EXPECT_EQ(instancefile::TakeInstanceNumber(dir.path()), 1);
    EXPECT_EQ(instancefile::TakeInstanceNumber(dir.path()), 2);
    EXPECT_EQ(testutil::readAll(dir.file("VeltranoRunning2.tmp")),
              "[ ==== 1 ==== ]\nVeltrano 2 running, this id is used for printing and automation calls\n"
              "[ ==== 2 ==== ]\n" + instancefile::OwnerLine() + "\n[ ==== 999 ==== ]\n");
    instancefile::RemoveInstanceFile(dir.path(), 1);
    EXPECT_FALSE(textfile::exists(dir.file("VeltranoRunning1.tmp")));
    EXPECT_EQ(instancefile::TakeInstanceNumber(dir.path()), 1);
    // A file left by another copy is never taken over or rewritten.
    dir.write("VeltranoRunning3.tmp", "other");
    EXPECT_EQ(instancefile::TakeInstanceNumber(dir.path()), 4);
    EXPECT_EQ(testutil::readAll(dir.file("VeltranoRunning3.tmp")), "other");
    instancefile::RemoveInstanceFile(dir.path(), 17);  // missing: no error
}

// The number handed on to the program that replaces this one is adopted;
// what only looks like a hand-over in the environment is not: a locked
// instance file that names another process as its owner, a descriptor of
// another file, text. The variable is cleared either way.
TEST(InstanceFile, OnlyANumberThisProcessHandedOnIsAdopted)
{
    testutil::TempDir dir;
    const int own = instancefile::TakeInstanceNumber(dir.path());
    ASSERT_EQ(own, 1);
    instancefile::HandOverInstanceNumber(dir.path(), own);
    EXPECT_EQ(instancefile::AdoptHandedOver(dir.path()), own);
    EXPECT_EQ(std::getenv(instancefile::HandOverVariable), nullptr);

    // Instance file 2 as another process announced it, held and locked here.
    const std::string other = instancefile::Content(2);
    const std::string end = "[ ==== 999 ==== ]\n";
    dir.write("VeltranoRunning2.tmp", other.substr(0, other.size() - end.size()) + "[ ==== 2 ==== ]\n1;1;" +
                                          instancefile::OwnerLine().substr(instancefile::OwnerLine().rfind(';') + 1) +
                                          "\n" + end);
    const int forged = ::open(dir.file("VeltranoRunning2.tmp").c_str(), O_RDWR);
    ASSERT_GE(forged, 0);
    ASSERT_EQ(::flock(forged, LOCK_EX | LOCK_NB), 0);
    const int plain = ::open(dir.write("plain.txt", "x").c_str(), O_RDONLY);
    for (const std::string& value : {"2:" + std::to_string(forged), "1:" + std::to_string(plain), std::string("1:x")}) {
        SCOPED_TRACE(value);
        ::setenv(instancefile::HandOverVariable, value.c_str(), 1);
        EXPECT_EQ(instancefile::AdoptHandedOver(dir.path()), 0);
        EXPECT_EQ(std::getenv(instancefile::HandOverVariable), nullptr);
    }
    ::close(forged);
    ::close(plain);
    instancefile::RemoveInstanceFile(dir.path(), own);
}

TEST(InstanceFile, StaleFileOfACopyThatNoLongerRunsIsTakenOver)
{
    // A process that has ended: its number names no process any more.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string own = instancefile::OwnerLine();
    const std::string start = own.substr(own.find(';') + 1, own.rfind(';') - own.find(';') - 1);
    const std::string boot = own.substr(own.rfind(';') + 1);
    const std::string pid = std::to_string(::getpid());
    const struct {
        const char* what;
        std::string owner;  // group 2 of the file; "" none
        int taken;          // the number the next copy takes
    } cases[] = {
        {"owner ended", std::to_string(child) + ";" + start + ";" + boot, 1},
        {"owner's number now another process", pid + ";1;" + boot, 1},
        {"written before the machine started", pid + ";" + start + ";another-boot", 1},
        {"owner runs", own, 2},
        {"owner unreadable", "not;an;owner", 2},
        {"no owner named", "", 2},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        std::string text = instancefile::Content(1);
        if (!c.owner.empty())
            text.insert(text.rfind("[ ==== 999"), "[ ==== 2 ==== ]\n" + c.owner + "\n");
        dir.write(instancefile::FileName(1), text);
        EXPECT_EQ(instancefile::TakeInstanceNumber(dir.path()), c.taken) << c.what;
        if (c.taken == 1)
            EXPECT_NE(testutil::readAll(dir.file(instancefile::FileName(1))).find(own), std::string::npos) << c.what;
        else
            EXPECT_EQ(testutil::readAll(dir.file(instancefile::FileName(1))), text) << c.what;
        // A file this process holds is never taken over by it.
        EXPECT_EQ(instancefile::TakeInstanceNumber(dir.path()), c.taken + 1) << c.what;
        instancefile::RemoveInstanceFile(dir.path(), 1);
        instancefile::RemoveInstanceFile(dir.path(), 2);
        instancefile::RemoveInstanceFile(dir.path(), 3);
    }
}

// Only a regular file with no other name is ever taken over, and never
// through a link at its name: a symbolic or a hard link to a file outside
// that reads as the instance file of a copy that ended, a pipe or a folder
// at the name is left as it is, said on the error output, and the copy
// takes the next number.
TEST(InstanceFile, NothingButARegularFileWithOneNameIsTakenOver)
{
    std::string stale = instancefile::Content(1);
    stale.insert(stale.rfind("[ ==== 999"), "[ ==== 2 ==== ]\n1;1;a-boot-before-this-one\n");
    const struct {
        const char* what;
        const char* told;  // what the error output says of the entry ("" nothing: it is taken over)
    } cases[] = {
        {"regular file", ""},
        {"symbolic link", "is a symbolic link"},
        {"hard link", "has another name (a hard link)"},
        {"named pipe", "is a named pipe (FIFO)"},
        {"folder", "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        const std::string outside = dir.write("outside.txt", stale);
        const std::string folder = dir.file("program");
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const std::string name = folder + "/" + instancefile::FileName(1);
        const std::string what = c.what;
        if (what == "regular file")
            dir.write("program/" + instancefile::FileName(1), stale);
        else if (what == "symbolic link")
            ASSERT_EQ(::symlink(outside.c_str(), name.c_str()), 0);
        else if (what == "hard link")
            ASSERT_EQ(::link(outside.c_str(), name.c_str()), 0);
        else if (what == "named pipe")
            ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
        else
            ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
        struct stat before {};
        ASSERT_EQ(::lstat(name.c_str(), &before), 0);

        testing::internal::CaptureStderr();
        const int taken = instancefile::TakeInstanceNumber(folder);
        const std::string told = testing::internal::GetCapturedStderr();
        struct stat after {};
        ASSERT_EQ(::lstat(name.c_str(), &after), 0);
        EXPECT_EQ(testutil::readAll(outside), stale);
        if (*c.told == '\0') {
            EXPECT_EQ(taken, 1);
            EXPECT_NE(testutil::readAll(name).find(instancefile::OwnerLine()), std::string::npos);
            EXPECT_EQ(told, "");
        } else {
            EXPECT_EQ(taken, 2);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_NE(told.find("the instance file \"" + name + "\" " + c.told), std::string::npos) << told;
            EXPECT_NE(told.find("left as it is"), std::string::npos) << told;
            EXPECT_NE(testutil::readAll(folder + "/" + instancefile::FileName(2)).find(instancefile::OwnerLine()),
                      std::string::npos);
        }
        instancefile::RemoveInstanceFile(folder, taken);
    }
}

// An empty instance file is what an earlier version of the program made
// first and wrote only after it had locked it: while it may still be made
// it is neither locked nor taken (the copy takes the next number), and
// once it is some seconds old it names nobody who could run, so it is
// taken over as a stale file would be.
TEST(InstanceFile, AnEmptyFileIsLeftAloneWhileItMayBeMadeAndTakenOverOnceOld)
{
    const struct {
        const char* what;
        long age;  // seconds since the empty file was written
        int taken;
    } cases[] = {
        {"just made", 0, 2},
        {"a minute old", 60, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        const std::string empty = dir.write(instancefile::FileName(1), "");
        if (c.age > 0) {
            timespec times[2] {};
            ::clock_gettime(CLOCK_REALTIME, &times[0]);
            times[0].tv_sec -= c.age;
            times[1] = times[0];
            ASSERT_EQ(::utimensat(AT_FDCWD, empty.c_str(), times, 0), 0);
        }
        EXPECT_EQ(instancefile::TakeInstanceNumber(dir.path()), c.taken);
        if (c.taken == 1) {
            EXPECT_NE(testutil::readAll(empty).find(instancefile::OwnerLine()), std::string::npos);
        } else {
            EXPECT_EQ(testutil::readAll(empty), "");
            // Not locked by this copy: the copy making it can lock it.
            const int fd = ::open(empty.c_str(), O_RDWR);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            ::close(fd);
        }
        instancefile::RemoveInstanceFile(dir.path(), c.taken);
    }
}

// Two copies that start at the same moment take numbers 1 and 2, into an
// empty folder or where a stale file of a copy that ended holds number 1;
// whoever reads the instance files meanwhile never finds one that is empty
// or names no owner, nothing is said of a file as if it were none, and
// nothing else is left in the folder. Each trial
// forks two copies that one pipe releases at once and that hold their
// numbers until the test has looked.
TEST(InstanceFile, CopiesStartingTogetherTakeANumberEachAndNoFileIsSeenWithoutItsOwner)
{
    std::string stale = instancefile::Content(1);
    stale.insert(stale.rfind("[ ==== 999"), "[ ==== 2 ==== ]\n1;1;a-boot-before-this-one\n");
    constexpr int Trials = 50;
    for (int t = 0; t < 2 * Trials; ++t) {
        const bool staleFile = t % 2 == 1;
        SCOPED_TRACE(std::string(staleFile ? "a stale file at number 1" : "an empty folder") + ", trial " +
                     std::to_string(t / 2));
        testutil::TempDir dir;
        if (staleFile)
            dir.write(instancefile::FileName(1), stale);
        int go[2], hold[2], numbers[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(hold), 0);
        ASSERT_EQ(::pipe(numbers), 0);
        testing::internal::CaptureStderr();
        pid_t copies[2] {};
        for (pid_t& copy : copies) {
            copy = ::fork();
            ASSERT_GE(copy, 0);
            if (copy == 0) {
                ::close(go[1]);
                ::close(hold[1]);
                ::close(numbers[0]);
                char c = 0;
                (void)!::read(go[0], &c, 1);  // both start at once
                const char n = static_cast<char>(instancefile::TakeInstanceNumber(dir.path()));
                (void)!::write(numbers[1], &n, 1);
                (void)!::read(hold[0], &c, 1);  // holds the number until the test has looked
                ::_exit(0);
            }
        }
        ::close(go[0]);
        ::close(hold[0]);
        ::close(numbers[1]);
        ::close(go[1]);  // go

        // Every instance file read while they take their numbers is whole:
        // the announcement with its owner (the stale one names its own).
        std::string seen;
        std::vector<int> taken;
        pollfd told {numbers[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (taken.size() < 2 && std::chrono::steady_clock::now() < deadline) {
            for (int n = 1; n <= 2 && seen.empty(); ++n) {
                const int fd = ::open(dir.file(instancefile::FileName(n)).c_str(), O_RDONLY | O_NONBLOCK);
                if (fd < 0)
                    continue;
                char bytes[512];
                const ssize_t size = ::read(fd, bytes, sizeof bytes);
                ::close(fd);
                const std::string text(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
                const auto owner = text.find("[ ==== 2 ==== ]\n");
                if (owner == std::string::npos || text.find("[ ==== 999 ==== ]\n") != text.size() - 18)
                    seen = instancefile::FileName(n) + " read as \"" + text + "\"";
            }
            if (::poll(&told, 1, 1) == 1) {
                char n = 0;
                if (::read(numbers[0], &n, 1) != 1)
                    break;
                taken.push_back(n);
            }
        }
        ::close(numbers[0]);
        ::close(hold[1]);  // the copies end
        for (pid_t copy : copies)
            ::waitpid(copy, nullptr, 0);
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(seen, "");
        EXPECT_EQ(said, "") << "an instance file of a copy was told as no instance file";
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(taken, (std::vector<int>{1, 2}));
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{instancefile::FileName(1), instancefile::FileName(2)}));
        std::vector<std::string> owners;
        for (int n = 1; n <= 2; ++n) {
            const std::string text = testutil::readAll(dir.file(instancefile::FileName(n)));
            const auto at = text.find("[ ==== 2 ==== ]\n");
            owners.push_back(at == std::string::npos ? text : text.substr(at + 16, text.find(';', at) - at - 16));
        }
        std::sort(owners.begin(), owners.end());
        std::vector<std::string> pids{std::to_string(copies[0]), std::to_string(copies[1])};
        std::sort(pids.begin(), pids.end());
        EXPECT_EQ(owners, pids);
        if (HasFailure())
            return;
    }
}

TEST(InstanceFile, AllNumbersTakenOrNoFolderGivesNoNumber)
{
    testutil::TempDir dir;
    for (int n = 1; n <= instancefile::MaxInstances; ++n)
        dir.write(instancefile::FileName(n), "");
    EXPECT_EQ(instancefile::TakeInstanceNumber(dir.path()), 0);
    EXPECT_EQ(instancefile::TakeInstanceNumber(dir.file("missing")), 0);
}

TEST(CommandLine, DirectShowAndAutomationStart)
{
    struct Case {
        const char* arg;
        bool directShow;
        bool automation;
    } cases[] = {
        {"directshow", true, false}, {"DirectShowX", true, false}, {"direct", false, false},
        {"clipboard", false, true},  {"FILEAUTOM3", false, true},  {"file.s01", false, false},
        {"dir", false, false},       {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDirectShow(c.arg), c.directShow) << c.arg;
        EXPECT_EQ(StartsAutomation(c.arg), c.automation) << c.arg;
    }
}

TEST(ButtonPanel, LayoutByWidthAndMargin)
{
    ButtonPanelLayout layout{1, 2, 3, 4};
    EXPECT_FALSE(LayOutButtonPanel(2, 30, layout));
    EXPECT_EQ(layout.changeWidth, 1);  // untouched
    ASSERT_TRUE(LayOutButtonPanel(2, 31, layout));
    EXPECT_EQ(layout.changeWidth, 27);
    EXPECT_EQ(layout.addWidth, 12);
    EXPECT_EQ(layout.deleteWidth, 12);
    EXPECT_EQ(layout.deleteLeft, 17);
    ASSERT_TRUE(LayOutButtonPanel(8, 300, layout));
    EXPECT_EQ(layout.changeWidth, 284);
    EXPECT_EQ(layout.addWidth, 138);
    EXPECT_EQ(layout.deleteLeft, 154);
}

} // namespace

namespace {

TEST(StructureButtons, OfferedTypesInListOrder)
{
    const auto plain = LayOutStructureButtons({1, 2, 3, 4, 5}, false, 55);
    ASSERT_EQ(plain.places.size(), 5u);
    const int codes[] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(plain.places[i].code, codes[i]);
        EXPECT_EQ(plain.places[i].offset, 5 + i * 58);
    }
    EXPECT_EQ(plain.barWidth, 5 + 5 * 58 + 5);

    // The assistant first, 30 pixels to the next; codes outside 1..6 show
    // nothing.
    const auto withAssistant = LayOutStructureButtons({7, 2, 0, 6}, true, 40);
    ASSERT_EQ(withAssistant.places.size(), 3u);
    EXPECT_EQ(withAssistant.places[0].code, 0);
    EXPECT_EQ(withAssistant.places[0].offset, 5);
    EXPECT_EQ(withAssistant.places[1].code, 2);
    EXPECT_EQ(withAssistant.places[1].offset, 75);
    EXPECT_EQ(withAssistant.places[2].code, 6);
    EXPECT_EQ(withAssistant.places[2].offset, 118);
    EXPECT_EQ(withAssistant.barWidth, 166);
}

} // namespace
