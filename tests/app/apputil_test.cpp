#include "apputil.h"
#include "ProgramFolder.h"

#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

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
