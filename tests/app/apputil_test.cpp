#include "apputil.h"
#include "ProgramFolder.h"

#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct EncodeCase {
    std::string text;
    std::string encoded;
};

class PercentEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncoding, EncodesTheUnsafeBytesOnly)
{
    EXPECT_EQ(PercentEncode(GetParam().text), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    App, PercentEncoding,
    ::testing::Values(EncodeCase{"a b", "a%20b"}, EncodeCase{"100%", "100%25"}, EncodeCase{"\xE4", "%E4"},
                      EncodeCase{"x+y", "x+y"}, EncodeCase{"", ""}, EncodeCase{"*#<>", "%2A%23%3C%3E"},
                      EncodeCase{"(a)/b:c", "(a)/b:c"},
                      // A value cannot add query parameters of its own.
                      EncodeCase{"me&admin=1?", "me%26admin%3D1%3F"},
                      EncodeCase{std::string("a\nb\tc\x01", 6), "a%0Ab%09c%01"}));

TEST(AppUtil, AppendBackslashAddsOneSeparator)
{
    EXPECT_EQ(AppendBackslash("/tmp/x"), "/tmp/x/");
    EXPECT_EQ(AppendBackslash("/tmp/x/"), "/tmp/x/");
    EXPECT_EQ(AppendBackslash("C:\\data\\"), "C:\\data\\");
}

TEST(AppUtil, CopyFileNoOverwriteCopiesOnlyToANewName)
{
    testutil::TempDir dir;
    std::string source = dir.write("a.txt", "first\n");
    std::string target = dir.write("b.txt", "second\n");
    EXPECT_FALSE(CopyFileNoOverwrite(source, target));
    EXPECT_EQ(testutil::readAll(source), "first\n");
    EXPECT_EQ(testutil::readAll(target), "second\n");

    std::string fresh = dir.file("c.txt");
    EXPECT_TRUE(CopyFileNoOverwrite(source, fresh));
    EXPECT_EQ(testutil::readAll(fresh), "first\n");

    std::string none = dir.file("d.txt");
    EXPECT_FALSE(CopyFileNoOverwrite(dir.file("missing.txt"), none));
    EXPECT_FALSE(textfile::exists(none));
}

// A source that is no file to copy is refused before a byte is read, and
// told by its name in the words of every reader: a named pipe never holds
// the copy (it is opened without waiting). A name of the program's own is
// not followed through a link. The copy keeps what lies at its name.
TEST(AppUtil, CopyFileNoOverwriteRefusesWhatIsNoFile)
{
    testutil::TempDir dir;
    std::filesystem::create_directory(dir.file("from"));
    auto entries = testutil::MakeUnreadEntries(dir.file("from"), "owner file");
    // Past the bound of whole-file reads is no bound of a copy.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const testutil::UnreadEntry& e) { return e.name == "large.dat"; }),
                  entries.end());
    // A reader held by a pipe is let go after a while, and the test fails.
    testutil::PipeWatchdog watchdog(dir.file("from/fifo.dat"));
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        const std::string source = dir.file("from/" + entry.name);
        const std::string target = dir.file("copy-" + entry.name);
        std::string why;
        EXPECT_FALSE(CopyFileNoOverwrite(source, target, CopyOptions{"owner file"}, &why));
        EXPECT_EQ(why, "The owner file \"" + source + "\" was not read: " + entry.why);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    }
    watchdog.Done();
    EXPECT_FALSE(watchdog.Released()) << "a copy waited at the named pipe";

    // A link at a program-named source is not followed, even to a file.
    const std::string file = dir.write("file.txt", "update\n");
    std::filesystem::create_symlink(file, dir.file("linked_new"));
    CopyOptions own;
    own.kind = "new update program";
    own.followSourceLink = false;
    std::string why;
    EXPECT_FALSE(CopyFileNoOverwrite(dir.file("linked_new"), dir.file("updater"), own, &why));
    EXPECT_EQ(why, "The new update program \"" + dir.file("linked_new") + "\" was not read: it is a symbolic link to \"" +
                       file + "\", and a link is not followed at this name, so nothing was read from it.");
    EXPECT_FALSE(textfile::exists(dir.file("updater")));
    // The same file by its own name is copied, executable where asked.
    own.executable = true;
    ASSERT_TRUE(CopyFileNoOverwrite(file, dir.file("updater"), own, &why)) << why;
    EXPECT_EQ(testutil::readAll(dir.file("updater")), "update\n");
    EXPECT_EQ(::access(dir.file("updater").c_str(), X_OK), 0);
    // An existing copy stays; one asked to go first goes, a fifo there stays.
    EXPECT_FALSE(CopyFileNoOverwrite(dir.write("other.txt", "other\n"), dir.file("updater"), own, &why));
    EXPECT_EQ(why, "The copy \"" + dir.file("updater") +
                       "\" was not made: there is a file at that name already, and it is never overwritten.");
    EXPECT_EQ(testutil::readAll(dir.file("updater")), "update\n");
    own.removeOld = true;
    EXPECT_TRUE(CopyFileNoOverwrite(dir.file("other.txt"), dir.file("updater"), own, &why)) << why;
    EXPECT_EQ(testutil::readAll(dir.file("updater")), "other\n");
    EXPECT_FALSE(CopyFileNoOverwrite(file, dir.file("from/fifo.dat"), own, &why));
    EXPECT_EQ(why.rfind("The copy \"" + dir.file("from/fifo.dat") + "\" was not made: ", 0), 0u) << why;
    struct stat st {};
    ASSERT_EQ(::lstat(dir.file("from/fifo.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // A copy the user made read-only is not removed to make room: it stays.
    ASSERT_EQ(::chmod(dir.file("updater").c_str(), 0555), 0);
    EXPECT_FALSE(CopyFileNoOverwrite(file, dir.file("updater"), own, &why));
    EXPECT_EQ(why, "The copy \"" + dir.file("updater") +
                       "\" was not made: it is read-only, with the permissions r-xr-xr-x, and a file made read-only "
                       "is never written over.");
    EXPECT_EQ(testutil::readAll(dir.file("updater")), "other\n");
}

TEST(AppUtil, TempFolderFollowsTmpdirAndEndsInASeparator)
{
    testutil::TempDir dir;
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", dir.path().c_str(), 1);
    EXPECT_EQ(GetTempFolder(), dir.path() + "/");
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(GetTempFolder().back(), '/');
}

TEST(AppUtil, SleepWaitsAtLeastTheTime)
{
    auto start = std::chrono::steady_clock::now();
    SleepMilliseconds(30);
    SleepMilliseconds(-5);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(30));
}

TEST(ProgramFolder, OverrideAndExecutableFolder)
{
    const char* old = std::getenv("VELTRANO_HOME");
    std::string saved = old ? old : "";
    unsetenv("VELTRANO_HOME");
    std::string own = ProgramFolder();
    EXPECT_TRUE(textfile::exists(textfile::join(own, "velappcore_tests"))) << own;

    testutil::TempDir dir;
    setenv("VELTRANO_HOME", (dir.path() + "/").c_str(), 1);
    EXPECT_EQ(ProgramFolder(), dir.path());
    // The project object starts from a path in that folder.
    EXPECT_EQ(ProgramPath(), dir.path() + "/velappcore_tests");
    setenv("VELTRANO_HOME", "", 1);
    EXPECT_EQ(ProgramFolder(), own);
    if (old)
        setenv("VELTRANO_HOME", saved.c_str(), 1);
    else
        unsetenv("VELTRANO_HOME");
}

TEST(ProgramFolder, PathsTurnBackslashesAndKeepAbsoluteNames)
{
    EXPECT_EQ(ProgramFolderPath("/opt/v", "fileautomation\\call1.dat"), "/opt/v/fileautomation/call1.dat");
    EXPECT_EQ(ProgramFolderPath("/opt/v", "/tmp/x.dat"), "/tmp/x.dat");
}

// A report not written is told with the file, how the generator ended and
// its own reason (Qt's notes about the session left out).
TEST(ReportNotWritten, TellsTheFileTheStatusAndTheGeneratorsReason)
{
    struct Case {
        int status;
        std::string errors;
        std::string text;
    } cases[] = {
        {1,
         "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'\n"
         "Folivex: The PDF document /home/u/r.pdf could not be written: No space left on device.\n",
         "The PDF report \"/home/u/r.pdf\" was not written: the report generator ended with exit status 1:\n"
         "The PDF document /home/u/r.pdf could not be written: No space left on device.\n\n"
         "The old file, if there was one, is kept."},
        {-9, "",
         "The PDF report \"/home/u/r.pdf\" was not written: the report generator was stopped by signal 9.\n\n"
         "The old file, if there was one, is kept."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportNotWrittenText("/home/u/r.pdf", c.status, c.errors), c.text);
}

} // namespace
