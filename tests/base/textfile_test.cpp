#include "textfile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testutil.h"

namespace {

int entriesIn(const std::string& folder)
{
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++n;
    }
    return n;
}

TEST(TextFile, ReadsLfCrlfAndALastLineWithoutNewline)
{
    testutil::TempDir dir;
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(dir.write("a.dat", "one\r\ntwo\n\nthree"), lines), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "three"}));
    EXPECT_EQ(textfile::readLines(dir.file("missing.dat"), lines), -1);
    EXPECT_TRUE(lines.empty());
}

TEST(TextFile, CarriageReturnsAtALineEndAreDroppedSoThatLinesSurviveASave)
{
    // A line ending in "\r\r\n" used to keep one '\r', which the next save
    // and read then lost: the file changed with every save.
    testutil::TempDir dir;
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(dir.write("a.dat", "one\r\r\ntwo\r\r\r\n\r\r\nthree\r"), lines), 0);
    const std::vector<std::string> expected{"one", "two", "", "three"};
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(textfile::writeLinesAtomic(dir.file("b.dat"), lines), 0);
    ASSERT_EQ(textfile::readLines(dir.file("b.dat"), lines), 0);
    EXPECT_EQ(lines, expected);
}

TEST(TextFile, LongLinesAreReadWhole)
{
    testutil::TempDir dir;
    std::string longLine(5000, 'x');
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(dir.write("a.dat", longLine + "\nshort\n"), lines), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 5000u);
}

TEST(TextFile, AtomicWriteReplacesAndLeavesNoTemporary)
{
    testutil::TempDir dir;
    std::string p = dir.write("lib.p04", "old\n");
    ASSERT_EQ(textfile::writeLinesAtomic(p, {"new", "rows"}), 0);
    EXPECT_EQ(testutil::readAll(p), "new\nrows\n");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

TEST(TextFile, FailedWriteReportsAndKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    testutil::TempDir dir;
    std::string p = dir.write("lib.p04", "old\n");
    ::chmod(dir.path().c_str(), 0500);
    EXPECT_EQ(textfile::writeLinesAtomic(p, {"new"}), -1);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(testutil::readAll(p), "old\n");
}

TEST(TextFile, FailedRenameReportsAndLeavesNoTemporary)
{
    testutil::TempDir dir;
    std::filesystem::create_directory(dir.file("taken"));
    EXPECT_EQ(textfile::writeAtomic(dir.file("taken"), "x"), -1);
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

TEST(TextFile, WriteIntoAMissingFolderFails)
{
    testutil::TempDir dir;
    EXPECT_EQ(textfile::writeAtomic(dir.file("no/such/folder.dat"), "x"), -1);
}

TEST(TextFile, PathsAcceptBothSeparators)
{
    EXPECT_EQ(textfile::fileNameOf("C:\\work\\beam.s01"), "beam.s01");
    EXPECT_EQ(textfile::fileNameOf("/home/u/beam.s01"), "beam.s01");
    EXPECT_EQ(textfile::folderOf("/home/u/beam.s01"), "/home/u");
    EXPECT_EQ(textfile::folderOf("beam.s01"), "");
    EXPECT_EQ(textfile::join("/a/", "b"), "/a/b");
    EXPECT_EQ(textfile::join("/a", "b"), "/a/b");
}

TEST(TextFile, FindsAFileIgnoringCase)
{
    testutil::TempDir dir;
    dir.write("Material001.dat", "x");
    EXPECT_EQ(textfile::findInFolder(dir.path(), "Material001.dat"), dir.file("Material001.dat"));
    EXPECT_EQ(textfile::findInFolder(dir.path(), "MATERIAL001.DAT"), dir.file("Material001.dat"));
    EXPECT_EQ(textfile::findInFolder(dir.path(), "other.dat"), "");
}

TEST(TextFile, DateIsDayMonthYearWithoutLeadingZeros)
{
    testutil::TempDir dir;
    std::string p = dir.write("a.dat", "x");
    std::string d = textfile::lastWriteDate(p);
    EXPECT_NE(d, "?");
    EXPECT_NE(d[0], '0');
    EXPECT_EQ(std::count(d.begin(), d.end(), '.'), 2);
    EXPECT_EQ(textfile::lastWriteDate(dir.file("none")), "?");
}

} // namespace
