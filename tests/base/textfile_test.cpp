#include "textfile.h"
#include "heldfiles.h"
#include "filewriter.h"
#include "CSVTiedosto.h"
#include "GroupBuffer.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>
#include <thread>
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

// A file past the bound that every reader of files keeps to, a named pipe
// (whose reading would wait for a writer for ever), a device or a folder is
// refused before anything is read from it, by every reader of whole files;
// the failure says what the entry at the name is (a symbolic link too, with
// what it leads to), with its size and the bound when it is too large. The
// same failure is told of the name without reading it. A file of the
// bound's size itself is read.
TEST(TextFileBound, FilesPastTheBoundAndEntriesThatAreNoFilesAreRefusedUnread)
{
    testutil::TempDir dir;
    const std::string large = dir.write("large.s01", "");
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(textfile::MostFileBytes) + 1), 0);
    const std::string pipe = dir.file("pipe.s01");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = dir.file("zero.s01"), gone = dir.file("gone.s01");
    std::filesystem::create_symlink("/dev/zero", zero);
    std::filesystem::create_symlink("nowhere.s01", gone);
    const struct {
        std::string path;
        textfile::ReadProblem problem;
        std::string text;
    } cases[] = {
        {large, textfile::ReadProblem::TooLarge,
         "it is 8388609 bytes long, more than any input file can be (at most 8388608 bytes, 8 MiB), so it was not "
         "read."},
        {pipe, textfile::ReadProblem::NotAFile, "it is a named pipe (FIFO), not a file, so nothing was read from it."},
        {"/dev/zero", textfile::ReadProblem::NotAFile,
         "it is a character device, not a file, so nothing was read from it."},
        {zero, textfile::ReadProblem::NotAFile,
         "it is a symbolic link to \"/dev/zero\", a character device, not a file, so nothing was read from it."},
        {dir.path(), textfile::ReadProblem::NotAFile, "it is a folder, not a file, so nothing was read from it."},
        {dir.file("missing.s01"), textfile::ReadProblem::CannotOpen, "there is no such file."},
        {gone, textfile::ReadProblem::CannotOpen, "it is a symbolic link to \"nowhere.s01\", which leads to no file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const textfile::ReadFailure seen = textfile::readProblemAt(c.path);
        EXPECT_EQ(seen.problem, c.problem);
        EXPECT_EQ(textfile::readFailureText(seen, "input file"), c.text);
        std::vector<std::string> lines{"old"};
        EXPECT_EQ(textfile::readLines(c.path, lines), -1);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(textfile::lastReadFailure().problem, c.problem);
        EXPECT_EQ(textfile::readFailureText(textfile::lastReadFailure(), "input file"), c.text);
        std::string bytes;
        EXPECT_FALSE(textfile::readBytes(c.path, bytes));
        CSVTiedosto file;
        EXPECT_EQ(file.LoadFromFile(c.path), -1);
        GroupBuffer buffer;
        EXPECT_EQ(buffer.LoadFromFile(c.path), -1);
        EXPECT_EQ(textfile::lastReadFailure().problem, c.problem);
    }
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(textfile::MostFileBytes)), 0);
    EXPECT_EQ(textfile::readProblemAt(large).problem, textfile::ReadProblem::None);
    std::string bytes;
    ASSERT_TRUE(textfile::readBytes(large, bytes));
    EXPECT_EQ(bytes.size(), textfile::MostFileBytes);
}

// A request to end the program stops a long read at whichever step it
// comes: between the steps in which the bytes are read, or while the lines
// are split. The read then gives nothing and says that it stopped; without
// a request the same file reads whole. A file read in one step (the
// program's own small files, read also as it ends) is read whole even
// after the request.
TEST(TextFileBound, ARequestToEndStopsAReadAtAnyStep)
{
    testutil::TempDir dir;
    std::string content;
    for (int i = 0; i < 800000; ++i)
        content += "row\n";  // 3.2 MB: four steps of reading, a dozen of splitting
    const std::string path = dir.write("long.s01", content);
    const struct {
        int ask;
        bool stopped;
    } cases[] = {{1, true}, {3, true}, {6, true}, {1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stopped at ask " + std::to_string(c.ask));
        textfile::forgetAllHeld();
        std::vector<std::string> lines;
        {
            const testutil::StopRequestAt request(c.ask);
            EXPECT_EQ(textfile::readLines(path, lines), c.stopped ? -1 : 0);
            if (c.stopped) {
                EXPECT_EQ(textfile::lastReadFailure().problem, textfile::ReadProblem::Stopped);
                EXPECT_EQ(request.Asked(), c.ask) << "not one step more after the request";
            }
        }
        EXPECT_EQ(lines.size(), c.stopped ? 0u : 800000u);
    }
    textfile::forgetAllHeld();
    {
        const testutil::StopRequestAt request(3);
        GroupBuffer buffer;
        EXPECT_EQ(buffer.LoadFromFile(path), -1);
        EXPECT_EQ(buffer.LineCount(), 0);
        EXPECT_EQ(textfile::lastReadFailure().problem, textfile::ReadProblem::Stopped);
        EXPECT_EQ(textfile::readFailureText(textfile::lastReadFailure(), "input file"),
                  "its reading was stopped because the program was asked to end.");
        std::vector<std::string> lines;
        EXPECT_EQ(textfile::readLines(dir.write("small.dat", "one\ntwo\n"), lines), 0);
        EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
    }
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

// The temporary file of a replacing write is a new file: a link planted at
// the name an earlier version used ("<target>.tmp<pid>") or at any other
// name beside the target is never written through.
TEST(TextFile, PlantedLinksBesideTheTargetAreNeverWrittenThrough)
{
    testutil::TempDir dir;
    const std::string victim = dir.write("victim.dat", "keep\n");
    const std::string target = dir.file("out.txt");
    std::filesystem::create_symlink(victim, target + ".tmp" + std::to_string(::getpid()));
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(textfile::writeAtomic(target, "answer " + std::to_string(i) + "\n"), 0);
    EXPECT_EQ(testutil::readAll(victim), "keep\n");
    EXPECT_EQ(testutil::readAll(target), "answer 49\n");
    EXPECT_EQ(entriesIn(dir.path()), 3);  // the victim, the link, the target
}

// A write that does not wait for the disk (an automation answer) is as
// whole and as safe as one that does: the old content until the rename, the
// new one after, no temporary left, a failure reported.
TEST(TextFile, WritesThatDoNotWaitForTheDiskAreJustAsWhole)
{
    for (const textfile::Flush flush : {textfile::Flush::ToDisk, textfile::Flush::NoWait}) {
        testutil::TempDir dir;
        const std::string target = dir.write("answer1.dat", "old\n");
        ASSERT_EQ(textfile::writeLinesAtomic(target, {"VELTRANO DATA EXCHANGE", "1", "2"}, flush), 0);
        EXPECT_EQ(testutil::readAll(target), "VELTRANO DATA EXCHANGE\n1\n2\n");
        EXPECT_EQ(entriesIn(dir.path()), 1);
        std::filesystem::create_directory(dir.file("taken"));
        EXPECT_EQ(textfile::writeAtomic(dir.file("taken"), "x", flush), -1);
        EXPECT_EQ(entriesIn(dir.path()), 2);
    }
}

TEST(TextFile, ExclusiveTemporaryFilesAreNewAndBesideTheirTarget)
{
    testutil::TempDir dir;
    const std::string target = dir.file("report.pdf");
    filewriter::Replacement a(target, filewriter::Guard::Own);
    filewriter::Replacement b(target, filewriter::Guard::Own);
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    const std::string first = dir.file(a.temporaryName()), second = dir.file(b.temporaryName());
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::is_regular_file(first));
    EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(dir.path()));
    const std::string name = std::filesystem::path(first).filename().string();
    EXPECT_EQ(name.rfind(".report.pdf.vtmp-", 0), 0u) << name;
    long pid = 0;
    unsigned long long start = 0;
    EXPECT_TRUE(textfile::isTemporaryName(name, pid, start)) << name;
    EXPECT_EQ(pid, static_cast<long>(::getpid()));
    // Given up, it leaves nothing; the target never appeared.
    a.abandon();
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(target));
    filewriter::Replacement none(dir.file("no/such/folder.dat"), filewriter::Guard::Own);
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.temporaryName(), "");
}

// The name of a temporary file says that it is one and which process
// writes it: the id and the start time are read back from its end. Its last
// two letters are the writer's own (derived from the rest of the name): a
// name written after the rule by hand, or by an older rule, is not one.
TEST(TextFile, TemporaryNamesTellTheirWriter)
{
    const struct {
        std::string name;
        bool temporary;
        long pid;
        unsigned long long start;
    } cases[] = {
        {".answer1.dat.vtmp-12-345-abcDos", true, 12, 345},
        {".a.b.vtmp-1-2-zzzz.vtmp-3-4-yyyyqr", true, 3, 4},
        {"..vtmp-7-8-abcdg9", true, 7, 8},
        {".answer1.dat.vtmp-12-345-abcDot", false, 0, 0},   // the last letter not the writer's
        {".answer1.dat.vtmp-13-345-abcDos", false, 0, 0},   // another id than the letters were made for
        {".answer1.dat.tmp-12-345-abcDE9", false, 0, 0},    // the older rule (a user's file may follow it)
        {"answer1.dat.vtmp-12-345-abcD0p", false, 0, 0},    // not hidden
        {".answer1.dat.vtmp-12-345-abcos", false, 0, 0},    // five characters
        {".answer1.dat.vtmp-12-345-abc-os", false, 0, 0},
        {".answer1.dat.vtmp-x2-345-abcDos", false, 0, 0},
        {".answer1.dat.vtmp-12--abcDos", false, 0, 0},
        {".answer1.dat.vtmp12-345-abcDos", false, 0, 0},
        {".vtmp-12-345-abcDA0", false, 0, 0},               // no target
        {"answer1.dat.tmpAbCdEf", false, 0, 0},             // the form of a caller's temporary
        {"c.tmp", false, 0, 0},
        {".answer1.dat.vtmp-0-345-abcDdL", false, 0, 0},    // no process has id 0
    };
    for (const auto& c : cases) {
        long pid = 0;
        unsigned long long start = 0;
        EXPECT_EQ(textfile::isTemporaryName(c.name, pid, start), c.temporary) << c.name;
        if (c.temporary) {
            EXPECT_EQ(pid, c.pid) << c.name;
            EXPECT_EQ(start, c.start) << c.name;
        }
    }
    // Names made by the rule, a target name too long for it shortened.
    for (const std::string& target : {std::string("answer1.dat"), std::string(300, 'x')}) {
        const std::string name = textfile::temporaryName(target);
        long pid = 0;
        unsigned long long start = 0;
        EXPECT_LE(name.size(), 255u);
        EXPECT_EQ(name.rfind("." + target.substr(0, 20), 0), 0u) << name;
        ASSERT_TRUE(textfile::isTemporaryName(name, pid, start)) << name;
        EXPECT_EQ(pid, static_cast<long>(::getpid()));
        EXPECT_GT(start, 0u);
        EXPECT_NE(textfile::temporaryName(target), name);
    }
}

// What a write that was ended left is removed; the temporary file of a
// writer that still holds it (of this process, or of another pid namespace,
// whose pid says nothing here) and every other name or kind stays.
TEST(TextFile, LeftoverTemporariesOfEndedWritersAreRemoved)
{
    testutil::TempDir dir;
    const long ended = testutil::EndedProcessId();
    const auto ruled = testutil::TemporaryNameOf;
    long pid = 0;
    unsigned long long start = 0;
    ASSERT_TRUE(textfile::isTemporaryName(textfile::temporaryName("x"), pid, start));
    const std::string victim = dir.write("victim.dat", "keep\n");

    enum Kind { File, LockedFile, Link, Folder, Fifo };
    struct Case {
        std::string name;
        Kind kind;
        bool removed;
    } cases[] = {
        {ruled("answer1.dat", ended, 1234), File, true},                         // its writer ended
        {ruled("answer2.dat", pid, start + 1), File, true},                      // the id now another process's
        {ruled("answer3.dat", ended, 1234), LockedFile, false},                  // a writer elsewhere holds it
        {ruled("answer4.dat", 1, 1234), LockedFile, false},                      // pid 1 of another namespace
        {".notes.txt.tmp-" + std::to_string(ended) + "-12345-abcdef", File, false},  // a user's, older rule
        {ruled("answer5.dat", ended, 1234).substr(1), File, false},              // not hidden
        {"answer1.dat", File, false},
        {"c.tmp", File, false},
        {ruled("link.dat", ended, 1), Link, false},                              // the writer makes no links
        {ruled("folder.dat", ended, 1), Folder, false},
        {ruled("fifo.dat", ended, 1), Fifo, false},
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        ASSERT_FALSE(c.name.empty());
        const std::string path = dir.file(c.name);
        if (c.kind == File || c.kind == LockedFile)
            dir.write(c.name, "part\n");
        if (c.kind == LockedFile) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
        if (c.kind == Link)
            std::filesystem::create_symlink(victim, path);
        if (c.kind == Folder)
            std::filesystem::create_directory(path);
        if (c.kind == Fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
    }
    // A write of this process under way: its temporary stays.
    filewriter::Replacement running(dir.file("running.dat"), filewriter::Guard::Own);
    ASSERT_TRUE(running.ok());

    EXPECT_EQ(textfile::removeLeftoverTemporaries(dir.path()), 2);
    for (const Case& c : cases)
        EXPECT_EQ(!std::filesystem::exists(std::filesystem::symlink_status(dir.file(c.name))), c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::exists(dir.file(running.temporaryName())));
    EXPECT_EQ(testutil::readAll(victim), "keep\n");
    EXPECT_EQ(textfile::removeLeftoverTemporaries(dir.file("no-such-folder")), 0);
    // Once its writer lets go, a held one goes too.
    for (int fd : locks)
        ::close(fd);
    EXPECT_EQ(textfile::removeLeftoverTemporaries(dir.path()), 2);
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

// Held contents. A file is held from memory only once its times lie more
// than a clock tick of the file system before the read; a test that wants a
// file held lets it settle first.
void letSettle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

// Writes over the file itself (same inode), as an editor saving in place does.
void overwriteInPlace(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

TEST(TextFileHeld, AnUnchangedFileIsOpenedOnce)
{
    testutil::TempDir dir;
    const std::string p = dir.write("a.dat", "one\r\ntwo\n");
    letSettle();
    const auto opens = textfile::readOpenCount();
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(p, lines), 0);
    ASSERT_EQ(textfile::readLines(p, lines), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
    std::string bytes;
    ASSERT_TRUE(textfile::readBytes(p, bytes));
    EXPECT_EQ(bytes, "one\r\ntwo\n");
    // The same file under another spelling of its path is the same file.
    ASSERT_EQ(textfile::readLines(dir.path() + "/./a.dat", lines), 0);
    EXPECT_EQ(textfile::readOpenCount() - opens, 1u);
}

TEST(TextFileHeld, AFileWhoseTimesDoNotLieBehindTheReadIsReadAgain)
{
    // A file changed within a tick of its read could change again in the
    // same tick without other times, so it is not held. Dated a minute
    // ahead (as a copy from a clock running fast would be), the file stays
    // in that state for the whole test, however slowly it runs.
    testutil::TempDir dir;
    const std::string p = dir.write("a.dat", "one\n");
    timespec ahead {};
    ::clock_gettime(CLOCK_REALTIME, &ahead);
    ahead.tv_sec += 60;
    const timespec times[2] = {ahead, ahead};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    const auto opens = textfile::readOpenCount();
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(p, lines), 0);
    ASSERT_EQ(textfile::readLines(p, lines), 0);
    EXPECT_EQ(lines, std::vector<std::string>{"one"});
    EXPECT_EQ(textfile::readOpenCount() - opens, 2u);
}

TEST(TextFileHeld, EveryChangeOfAHeldFileIsSeenAtTheNextRead)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
        int result;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"edited in place, same size", [](const std::string& p) { overwriteInPlace(p, "one\nTWO\n"); }, 0,
         {"one", "TWO"}},
        {"edited in place, longer", [](const std::string& p) { overwriteInPlace(p, "one\ntwo\nsix\n"); }, 0,
         {"one", "two", "six"}},
        {"edited in place, modification time put back",
         [](const std::string& p) {
             struct stat st {};
             ::stat(p.c_str(), &st);
             overwriteInPlace(p, "one\ntw0\n");
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ::utimensat(AT_FDCWD, p.c_str(), times, 0);
         },
         0, {"one", "tw0"}},
        {"written by the program",
         [](const std::string& p) { ASSERT_EQ(textfile::writeLinesAtomic(p, {"one", "2wo"}), 0); }, 0,
         {"one", "2wo"}},
        {"replaced by another file",
         [](const std::string& p) {
             const std::string other = p + ".new";
             overwriteInPlace(other, "one\nTwo\n");
             ASSERT_EQ(std::rename(other.c_str(), p.c_str()), 0);
         },
         0, {"one", "Two"}},
        {"deleted", [](const std::string& p) { std::remove(p.c_str()); }, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        const std::string p = dir.write("a.dat", "one\ntwo\n");
        letSettle();
        std::vector<std::string> lines;
        ASSERT_EQ(textfile::readLines(p, lines), 0);
        ASSERT_EQ(textfile::readLines(p, lines), 0);  // now from memory
        c.change(p);
        EXPECT_EQ(textfile::readLines(p, lines), c.result);
        EXPECT_EQ(lines, c.lines);
    }
}

// Within SteadyReads a held file is checked once: a change by another hand
// waits for the end of the outermost scope, a write of the program itself is
// seen at once, and other threads are not held back.
TEST(TextFileHeld, SteadyReadsSeeOneVersionUntilTheyEnd)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
        bool seenWithin;
        int result;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"edited in place", [](const std::string& p) { overwriteInPlace(p, "one\nTWO\n"); }, false, 0,
         {"one", "TWO"}},
        {"replaced by another file",
         [](const std::string& p) {
             const std::string other = p + ".new";
             overwriteInPlace(other, "one\nTwo\n");
             ASSERT_EQ(std::rename(other.c_str(), p.c_str()), 0);
         },
         false, 0, {"one", "Two"}},
        {"deleted", [](const std::string& p) { std::remove(p.c_str()); }, false, -1, {}},
        {"written by the program",
         [](const std::string& p) { ASSERT_EQ(textfile::writeLinesAtomic(p, {"one", "2wo"}), 0); }, true, 0,
         {"one", "2wo"}},
    };
    const std::vector<std::string> before {"one", "two"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        const std::string p = dir.write("a.dat", "one\ntwo\n");
        letSettle();
        std::vector<std::string> lines;
        {
            const textfile::SteadyReads outer;
            ASSERT_EQ(textfile::readLines(p, lines), 0);
            c.change(p);
            {
                const textfile::SteadyReads inner;
                EXPECT_EQ(textfile::readLines(p, lines), c.seenWithin ? c.result : 0);
                EXPECT_EQ(lines, c.seenWithin ? c.lines : before);
            }
            // The inner scope's end does not end the outer one.
            EXPECT_EQ(textfile::readLines(p, lines), c.seenWithin ? c.result : 0);
            EXPECT_EQ(lines, c.seenWithin ? c.lines : before);
            EXPECT_EQ(textfile::exists(p), c.result == 0 || !c.seenWithin);
            // Another thread checks the file as always.
            std::vector<std::string> other;
            int otherResult = 1;
            std::thread([&] { otherResult = textfile::readLines(p, other); }).join();
            EXPECT_EQ(otherResult, c.result);
            EXPECT_EQ(other, c.lines);
        }
        EXPECT_EQ(textfile::readLines(p, lines), c.result);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(textfile::exists(p), c.result == 0);
    }
}

TEST(TextFileHeld, ThreadsReadingWhileTheFileIsRewrittenSeeWholeVersions)
{
    testutil::TempDir dir;
    const std::vector<std::string> a{"first", "version"}, b{"second", "version", "longer"};
    const std::string p = dir.file("a.dat");
    ASSERT_EQ(textfile::writeLinesAtomic(p, a), 0);
    letSettle();
    std::atomic<bool> stop {false};
    std::atomic<int> bad {0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            std::vector<std::string> lines;
            while (!stop)
                if (textfile::readLines(p, lines) != 0 || (lines != a && lines != b))
                    ++bad;
        });
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(textfile::writeLinesAtomic(p, i % 2 ? a : b), 0);
    stop = true;
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(bad, 0);
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(p, lines), 0);
    EXPECT_EQ(lines, a);
}

} // namespace
