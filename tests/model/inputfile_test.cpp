// The input file: a project saved, opened and saved again gives the same
// file; refused files leave the project as it was; reading writes no file.
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "inputfile_project.h"

#include <gtest/gtest.h>

#include "numbers.h"
#include "textfile.h"
#include "testutil.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using inputtest::Populate;

struct InputFile : ::testing::Test {
    testutil::TempDir dir;

    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
    }
    std::unique_ptr<QELPUU_data> NewProject()
    {
        auto p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        // Lateral supports are read back only where the table is in use.
        p->settings.SetOrAdd(351, 1.0);
        return p;
    }
    std::string DataFile(const std::string& name) const { return dir.file("EC5_EN/" + name); }
    // The lines of good.s01, a saved project that uses every part of the
    // file (Populate: a floor beam of sawn timber).
    std::vector<std::string> GoodLines();

    // Modification times of every file of the program folder.
    std::vector<std::pair<std::string, fs::file_time_type>> Snapshot() const
    {
        std::vector<std::pair<std::string, fs::file_time_type>> files;
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file())
                files.emplace_back(e.path().string(), e.last_write_time());
        std::sort(files.begin(), files.end());
        return files;
    }
};

std::vector<std::string> InputFile::GoodLines()
{
    auto source = NewProject();
    Populate(*source, 1, 1, 1);
    source->SaveInputFile(dir.file("good.s01"), 0);
    std::vector<std::string> good;
    textfile::readLines(dir.file("good.s01"), good);
    return good;
}

TEST_F(InputFile, SaveOpenSaveGivesTheSameFileForEveryStructureType)
{
    const struct {
        int type, variant, family;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {2, 2, 0}, {2, 3, 1}, {3, 1, 1}, {4, 1, 2}};
    for (const auto& c : cases) {
        for (int cipher : {0, 1}) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " variant " + std::to_string(c.variant) +
                         " cipher " + std::to_string(cipher));
            auto p = NewProject();
            Populate(*p, c.type, c.variant, c.family);
            p->inputFile.cipherFlag = cipher;
            const std::string first = dir.file("first.s01");
            ASSERT_EQ(p->SaveInputFile(first, 0), 0);
            if (cipher) {
                EXPECT_EQ(testutil::readAll(first).rfind("QUARNEX-KRYPTING", 0), 0u);
            }

            auto q = NewProject();
            std::string message;
            ASSERT_EQ(q->LoadInputFile(first, &message), 0) << message;
            const std::string second = dir.file("second.s01");
            ASSERT_EQ(q->SaveInputFile(second, 0), 0);
            EXPECT_EQ(testutil::readAll(first), testutil::readAll(second));

            EXPECT_EQ(q->StructureTypeCode(), p->StructureTypeCode());
            EXPECT_EQ(q->lateralSupports.rowCount, 3);
            EXPECT_EQ(q->projectLoads.rowCount, 5);
            EXPECT_EQ(q->projectLoads.combinations.rowCount, 8);
            EXPECT_EQ(q->projectTexts[3], " ");
            EXPECT_EQ(q->geometry.memberName, "Beam B1");
        }
    }
}

TEST_F(InputFile, ResetProjectFileBeginsWithTheHeaderAndTwoSupports)
{
    auto p = NewProject();
    p->SaveInputFile(dir.file("reset.s01"), 0);
    const auto& f = p->inputFile;
    ASSERT_EQ(f.GetRowCount(1), 4);
    EXPECT_EQ(f.Lines()[0], "[ ==== 1 ==== ]");
    EXPECT_EQ(f.GetRow(1, 1), "VELTRANO");
    EXPECT_EQ(f.GetRow(1, 3), "1.0");
    EXPECT_EQ(f.GetRow(1, 4), "2.4.086");
    ASSERT_EQ(f.GetRowCount(211), 2);
    EXPECT_EQ(f.GetRow(211, 2), " ;1;6111000;6000.000;0.000;0.000;0.000;0.000");
    EXPECT_EQ(f.GetRowCount(102), 5);
    EXPECT_EQ(f.GetRow(102, 1), " ");
    EXPECT_EQ(f.GetRow(2, 4), "22");
    EXPECT_FALSE(f.HasGroup(3));
    EXPECT_FALSE(f.HasGroup(110));
    EXPECT_TRUE(f.HasGroup(999));
    // No folders of the user's machine travel with the file.
    EXPECT_EQ(f.GetRow(2, 2), "lang001.dat");
    EXPECT_EQ(f.GetRow(2, 3), "veltrano");
    EXPECT_EQ(f.GetRow(802, 1), "sawn_timber.p04");
    EXPECT_EQ(f.GetRow(809, 1), "sample_hangers.h04");

    p->automation.callingProgram = "Caller";
    p->SaveInputFile(dir.file("auto.s01"), 1);
    EXPECT_EQ(p->inputFile.GetRow(3, 1), "Caller");
    EXPECT_EQ(p->inputFile.Lines()[10], "[ ==== 3 ==== ]") << "directly after group 2";

    auto q = NewProject();
    EXPECT_EQ(q->LoadInputFile(dir.file("auto.s01"), nullptr), 0);
    EXPECT_EQ(q->automation.automationCounters[3], 1);
    EXPECT_EQ(q->LoadInputFile(dir.file("reset.s01"), nullptr), 0);
    EXPECT_EQ(q->automation.automationCounters[3], 0);
}

// Reading a file clears every table through its own Clear, so no table
// keeps a current row (or the load tree its lock) from the project before.
TEST_F(InputFile, ReadingResetsEveryTableCurrentRow)
{
    auto source = NewProject();
    Populate(*source, 1, 1, 1);
    ASSERT_EQ(source->SaveInputFile(dir.file("a.s01"), 0), 0);
    auto p = NewProject();
    Populate(*p, 1, 1, 1);
    p->additionalParts.AddRowFromText("clip; ; ;1;0;0;0;0;1000;1000;0;0;4010;0;0;0;0;0");
    int* rows[] = {&p->geometry.currentRow, &p->lateralSupports.currentRow, &p->additionalParts.currentRow,
                   &p->holes.currentRow, &p->userPoints.currentRow, &p->notches.currentRow,
                   &p->projectLoads.combinations.currentRow, &p->projectLoads.currentLoadRow,
                   &p->connectors.currentRow};
    for (int* row : rows)
        *row = 0;
    p->projectLoads.treeLock = 1;
    std::string message;
    ASSERT_EQ(p->LoadInputFile(dir.file("a.s01"), &message), 0) << message;
    for (std::size_t k = 0; k < std::size(rows); ++k)
        EXPECT_EQ(*rows[k], -1) << "table " << k;
    EXPECT_EQ(p->projectLoads.treeLock, 0);
}

TEST_F(InputFile, ManyResultPointsOpenAgain)
{
    auto p = NewProject();
    p->requestedResultPoints = 150;
    p->SaveInputFile(dir.file("a.s01"), 0);
    auto q = NewProject();
    EXPECT_EQ(q->LoadInputFile(dir.file("a.s01"), nullptr), 0);
    EXPECT_EQ(q->requestedResultPoints, 150);
}

// Replaces the lines of group g in a saved file.
std::vector<std::string> Edited(const std::vector<std::string>& lines, int group, std::vector<std::string> with)
{
    std::vector<std::string> out;
    bool in = false, done = false;
    for (const auto& line : lines) {
        int g = 0;
        if (CSVTiedosto::ParseHeader(line, g)) {
            in = g == group;
            out.push_back(line);
            if (in) {
                out.insert(out.end(), with.begin(), with.end());
                done = true;
            }
            continue;
        }
        if (!in)
            out.push_back(line);
    }
    if (!done) {
        out.push_back(CSVTiedosto::HeaderText(group));
        out.insert(out.end(), with.begin(), with.end());
    }
    return out;
}

// The lines without group g.
std::vector<std::string> Without(const std::vector<std::string>& lines, int group)
{
    std::vector<std::string> out;
    bool skip = false;
    for (const auto& line : lines) {
        int g = 0;
        if (CSVTiedosto::ParseHeader(line, g))
            skip = g == group;
        if (!skip)
            out.push_back(line);
    }
    return out;
}

// count lines of "1", line `at` (1-based) replaced by `text` (0: none).
std::vector<std::string> Ones(int count, int at = 0, const std::string& text = "")
{
    std::vector<std::string> lines(static_cast<std::size_t>(count), "1");
    if (at > 0)
        lines[static_cast<std::size_t>(at - 1)] = text;
    return lines;
}

TEST_F(InputFile, RefusedFilesLeaveTheProjectAsItWas)
{
    const std::vector<std::string> good = GoodLines();

    const struct {
        const char* what;
        int group;
        std::vector<std::string> lines;
        int code;
        const char* message;
        // A second group edited in the same file (0: none).
        int group2 = 0;
        std::vector<std::string> lines2 = {};
    } cases[] = {
        {"three header lines", 1, {"VELTRANO", "INPUTFILE", "1.0"}, -4, "Unknown file format!"},
        {"other program", 1, {"OTHER", "INPUTFILE", "1.0", "x"}, -1, "Unknown file format!"},
        {"wrong kind", 1, {"VELTRANO", "OUTPUT", "2.0", "x"}, -3, "virhenumero = 3"},
        {"format version", 1, {"VELTRANO", "INPUTFILE", "2.0", "x"}, -3, "virhenumero = 3"},
        {"short 101", 101, {"4", "1"}, -101, "Error number = 101 (data amount)"},
        {"structure type 7", 101, {"4","1","-1","0","1","1","0","0","0","2","2","0","0","1","0","40","1","0","0","7","1","1"}, -101, "virhenumero = 101"},
        {"design code 3", 101, {"3","1","-1","0","1","1","0","0","0","2","2","0","0","1","0","40","1","0","0","1","1","1"}, -101, "virhenumero = 101"},
        {"model file missing", 101, {"4","7","-1","0","1","1","0","0","0","2","2","0","0","1","0","40","1","0","0","1","1","1"}, -101, "virhenumero = 101"},
        {"three texts", 102, {"a", "b", "c"}, -102, "Error number = 102 (data amount)"},
        {"bad self weight", 103, {"x", "0.00", "0"}, -103, "virhenumero = 103"},
        // Groups 104 to 108 hold 19, 20, 40, 20 and 20 numbers.
        {"104 a word", 104, Ones(19, 3, "abc"), -104, "error number = 104 (abc)"},
        {"105 a NUL byte", 105, Ones(20, 1, std::string(1, '\0')), -105, "error number = 105 ()"},
        {"106 a line more", 106, Ones(41), -106, "Error number = 106 (data amount)"},
        {"107 a line less", 107, Ones(19), -107, "Error number = 107 (data amount)"},
        {"108 an empty line", 108, Ones(20, 20, ""), -108, "error number = 108 ()"},
        {"five member lines", 201, {"600", "0", "6000", "n", "extra"}, -201, "Error number = 201 (data amount)"},
        // Five load-duration classes in the material table: indexes 0..4.
        {"duration class 6", 301, {"Dead;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0", "Live;5;0;0;0;0;0.7;0.5;0.3;0;0;0;0;0;0;0",
                                   "Snow;3;0;0;0;0;0;0;0;0;0;0;0;0;0;0"}, -301,
         "301, line 2: pal=-2 (Live;5;0;0;0;0;0.7;0.5;0.3;0;0;0;0;0;0;0)"},
        {"duration class 0", 301, {"Dead;-1;0;0;0;0;0;0;0;0;0;0;0;0;0;0", "Live;2;0;0;0;0;0;0;0;0;0;0;0;0;0;0",
                                   "Snow;3;0;0;0;0;0;0;0;0;0;0;0;0;0;0"}, -301,
         "301, line 1: pal=-2 (Dead;-1;0;0;0;0;0;0;0;0;0;0;0;0;0;0)"},
        // Three service classes for sawn timber, two for I-joists (OSB webs).
        {"bad geometry row", 211, {"S1;1;6111000;0;90;0;0;0", "S2;1;6111000;10;0;0;0;0", "S3;x;1;2"}, -211, "211, line 3: pal=-2 (S3;x;1;2)"},
        {"bad setting", 603, {"91;40", "nokey"}, -603, nullptr},
        {"601 twice", 601, {"2", "2"}, -601, "error number = 601 (data amount)"},
        {"606 bad", 606, Ones(8, 3, "x1"), -606, "error number = 606 (x1)"},
        {"607 short", 607, {"1", "1", "1"}, -607, "error number = 607 (data amount)"},
        {"701 short", 701, {"1", "1"}, -701, "error number = 701 (data amount)"},
        {"801 family 11", 801, {"11", "0", "0"}, -801, "error number = 801 (11)"},
        {"802 short", 802, {"x.p04", "0"}, -802, "error number = 802 (data amount)"},
        {"803 beyond", 803, {"100000"}, -803, "virhenumero = 803"},
        {"bad connector", 807, {"x;y"}, -807, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = NewProject();
        Populate(*p, 3, 1, 1);
        p->extraInputGroups.AddRow(1, "kept");
        p->SaveInputFile(dir.file("before.s01"), 0);
        const std::string before = testutil::readAll(dir.file("before.s01"));

        auto lines = Edited(good, c.group, c.lines);
        if (c.group2 != 0)
            lines = Edited(lines, c.group2, c.lines2);
        textfile::writeLinesAtomic(dir.file("bad.s01"), lines);
        std::string message, explanation;
        const auto files = Snapshot();
        EXPECT_EQ(p->LoadInputFile(dir.file("bad.s01"), &message, &explanation), c.code);
        if (c.message)
            EXPECT_EQ(message, c.message);
        else
            EXPECT_FALSE(message.empty());
        // Every refusal is explained in words, naming its group.
        EXPECT_NE(explanation.find(c.group == 1 ? "file" : "Group " + std::to_string(c.group)), std::string::npos)
            << explanation;
        EXPECT_EQ(explanation.find("virhenumero"), std::string::npos) << explanation;
        EXPECT_EQ(explanation.find("error number"), std::string::npos) << explanation;
        EXPECT_EQ(Snapshot(), files) << "reading wrote a file";

        p->SaveInputFile(dir.file("after.s01"), 0);
        EXPECT_EQ(testutil::readAll(dir.file("after.s01")), before);
    }
}

// Groups 104 to 108 are read line by line as every other group: each line a
// number, as many lines as the project keeps; the refusal names the group
// and the line. A group the file lacks leaves the project's values.
TEST_F(InputFile, TheArrayGroupsAreReadLineByLine)
{
    const std::vector<std::string> good = GoodLines();
    const struct {
        int group;
        std::vector<std::string> lines;
        const char* explanation;
    } cases[] = {
        {104, Ones(19, 3, "abc"), "Group 104 (section switches), line 3: the value \"abc\" is not a number."},
        {107, Ones(20, 2, std::string("1\0", 2)),
         "Group 107 (fire design switches), line 2: the value \"1\\x00\" is not a number."},
        {105, Ones(20, 20, "1e40"),
         "Group 105 (tapered member values), line 20: the value is 1e+40, outside -1e+36 to 1e+36."},
        {106, Ones(39), "Group 106 (fire design values) has 39 lines; it needs exactly 40."},
        {108, Ones(21), "Group 108 (structure switches) has 21 lines; it needs exactly 20."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, c.lines));
        auto p = NewProject();
        std::string message, explanation;
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), -c.group);
        EXPECT_EQ(explanation, c.explanation);
    }

    std::vector<std::string> structure = Ones(20, 1, "7");
    textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 108, structure));
    auto p = NewProject();
    std::string message;
    ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
    EXPECT_EQ(p->structureInts[0], 7);
    EXPECT_EQ(p->structureInts[19], 1);

    textfile::writeLinesAtomic(dir.file("t.s01"), Without(good, 106));
    auto q = NewProject();
    q->fire.fireReals[1] = 45.0;
    ASSERT_EQ(q->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
    EXPECT_EQ(q->fire.fireReals[1], 45.0);
}

// The lines of group g of a saved file (none when it lacks the group).
std::vector<std::string> GroupLines(const std::vector<std::string>& lines, int group)
{
    CSVTiedosto file;
    file.LoadFromStrings(lines);
    std::vector<std::string> out;
    for (int r = 1; r <= file.GetRowCount(group); ++r)
        out.push_back(file.GetRow(group, r));
    return out;
}

// Every group is read by one rule: a group there holds the lines the
// program writes in it, so a line doubled or dropped, one more or one less
// at its end, a line that is no number where a number stands, or a group
// there without a line, refuses the file naming the group (and the line);
// nothing is read shifted or with a value in place of what the file holds.
// The program has written group 808 without its third line: such a file
// opens. Where a line less is the shorter layout of files of earlier
// versions, the file opens and the opening tells it.
TEST_F(InputFile, EveryGroupHoldsExactlyTheLinesTheProgramWrites)
{
    const std::vector<std::string> good = GoodLines();

    // The groups of fixed lines and the lines of each that hold numbers.
    const struct {
        int group;
        std::vector<int> numberLines;  // empty: every line
    } fixed[] = {
        {2, {4}},   {101, {}}, {102, {-1}}, {103, {}}, {104, {}}, {105, {}}, {106, {}}, {107, {}}, {108, {}},
        {201, {1, 3}}, {601, {}}, {605, {}}, {606, {}}, {607, {}}, {608, {}}, {609, {}}, {610, {}}, {611, {}},
        {621, {}}, {625, {}}, {626, {}}, {627, {}}, {628, {}}, {629, {}}, {700, {-1}}, {701, {}}, {702, {}},
        {801, {}}, {802, {2}}, {803, {}}, {804, {-1}}, {808, {1}}, {809, {-1}}, {811, {2}}, {812, {2}},
        {813, {2}}, {814, {2}}, {815, {2}},
    };
    auto refused = [&](const std::vector<std::string>& lines, int group, const std::string& says) {
        textfile::writeLinesAtomic(dir.file("t.s01"), lines);
        auto p = NewProject();
        p->extraInputGroups.AddRow(1, "kept");
        std::string message, explanation;
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), -group);
        const std::string head = "Group " + std::to_string(group) + " (";
        EXPECT_EQ(explanation.compare(0, head.size(), head), 0) << explanation;
        EXPECT_NE(explanation.find(says), std::string::npos) << explanation << " / " << says;
        EXPECT_EQ(p->extraInputGroups.GetRow(1, 1), "kept");
    };
    for (const auto& c : fixed) {
        SCOPED_TRACE(c.group);
        const std::vector<std::string> lines = GroupLines(good, c.group);
        ASSERT_FALSE(lines.empty());
        const int n = static_cast<int>(lines.size());
        auto amount = [](int count) {
            return " has " + std::to_string(count) + (count == 1 ? " line;" : " lines;");
        };
        std::vector<std::string> doubled = lines;
        doubled.insert(doubled.begin(), lines.front());
        refused(Edited(good, c.group, doubled), c.group, amount(n + 1));
        std::vector<std::string> more = lines;
        more.push_back(lines.back());
        refused(Edited(good, c.group, more), c.group, amount(n + 1));
        refused(Edited(good, c.group, {}), c.group, amount(0));
        std::vector<std::string> fewer(lines.begin(), lines.end() - 1);
        std::vector<std::string> dropped(lines.begin() + 1, lines.end());
        if (c.group == 808 && n == 3) {
            // Without the joist's row: as the program wrote it before.
            textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, fewer));
            std::string message;
            EXPECT_GE(NewProject()->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
            // Its first line dropped, the name stands where the number does.
            refused(Edited(good, c.group, dropped), c.group, ", line 1: ");
        } else if (std::set<int>{102, 605, 609, 610, 625, 629, 801}.count(c.group) != 0) {
            // A line less is a shorter layout: opened, and told. With its
            // first line dropped, a value that moves up into a line whose
            // range it lies outside (a pre-camber of 0 as a cantilever
            // factor) is refused there instead, naming the group.
            for (bool firstDropped : {false, true}) {
                textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, firstDropped ? dropped : fewer));
                auto p = NewProject();
                std::string message, explanation;
                const int rc = p->LoadInputFile(dir.file("t.s01"), &message, &explanation);
                if (firstDropped && rc == -c.group) {
                    EXPECT_EQ(explanation.rfind("Group " + std::to_string(c.group) + " (", 0), 0u) << explanation;
                    EXPECT_TRUE(p->inputFileNotices.empty());
                    continue;
                }
                EXPECT_GE(rc, 0) << message;
                // A value moved into a line whose range it lies outside is
                // taken as the range's nearest and told after the layout.
                ASSERT_GE(p->inputFileNotices.size(), 1u);
                if (!firstDropped)
                    ASSERT_EQ(p->inputFileNotices.size(), 1u) << testing::PrintToString(p->inputFileNotices);
                for (std::size_t k = 1; k < p->inputFileNotices.size(); ++k)
                    EXPECT_NE(p->inputFileNotices[k].find("; the member takes "), std::string::npos)
                        << p->inputFileNotices[k];
                EXPECT_EQ(p->inputFileNotices[0].rfind("group " + std::to_string(c.group) + " (", 0), 0u);
                EXPECT_NE(p->inputFileNotices[0].find(") holds " + std::to_string(n - 1) +
                                                      " lines, the shorter layout of files of earlier versions: "),
                          std::string::npos)
                    << p->inputFileNotices[0];
            }
        } else {
            refused(Edited(good, c.group, fewer), c.group, amount(n - 1));
            refused(Edited(good, c.group, dropped), c.group, n == 1 ? amount(0) : amount(n - 1));
        }
        // Where a number stands: the first and the last number line.
        std::vector<int> numbers = c.numberLines;
        if (numbers.empty())
            numbers = {1, n};
        for (int line : numbers) {
            if (line < 1)
                continue;
            std::vector<std::string> word = lines;
            word[static_cast<std::size_t>(line - 1)] = "abc";
            refused(Edited(good, c.group, word), c.group, ", line " + std::to_string(line) + ": ");
        }
    }
    // A group of rows is never written without one.
    for (int group : {110, 113, 211, 212, 221, 222, 231, 301, 401, 501, 602, 603, 604, 612, 651, 652, 903}) {
        SCOPED_TRACE(group);
        ASSERT_FALSE(GroupLines(good, group).empty());
        refused(Edited(good, group, {}), group, " has 0 lines; it needs at least 1.");
    }
    // The header: a line more.
    {
        std::vector<std::string> header = GroupLines(good, 1);
        header.push_back("x");
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 1, header));
        std::string message, explanation;
        EXPECT_EQ(NewProject()->LoadInputFile(dir.file("t.s01"), &message, &explanation), -4);
        EXPECT_EQ(explanation, "Group 1 (file header) has 5 lines; it needs exactly 4.");
    }
}

// The variables of the vibration and functions sheets (groups 604 and 612)
// are read as written, each a name, ';' and a number, or the file is
// refused naming the variable, the group and the line: none is read as 0
// or left at the sheet's value. The same rule takes the lines the program
// sets itself.
TEST_F(InputFile, SheetVariablesAreNumbersReadAsWritten)
{
    const std::vector<std::string> good = GoodLines();
    const struct {
        int group;
        const char* line;
        const char* explanation;
    } cases[] = {
        {604, "a_limit;abc", "the value of \"a_limit\" (\"abc\") is neither a number nor a text in double quotes."},
        {604, "b_limit;", "the value of \"b_limit\" is empty."},
        {604, "a_limit;nan", "the value of \"a_limit\" (\"nan\") is neither a number nor a text in double quotes."},
        {604, "a_limit;1e999", "the value of \"a_limit\" (\"1e999\") is neither a number nor a text in double quotes."},
        {604, "DeadLoad;1e40", "(\"1e40\") lies outside the numbers the program works with."},
        {604, "deck_E 4930", "\"deck_E 4930\" is not a variable's line (a name, ';' and its value)."},
        {604, "a_limit;1;2", "is not a variable's line"},
        {604, " ;2", "\" ;2\" names no variable before its ';'."},
        {604, "deck_t;\"18", "is neither a number nor a text in double quotes."},
        {612, "kfac;x1.25", "the value of \"kfac\" (\"x1.25\") is neither a number nor a text in double quotes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = GroupLines(good, c.group);
        ASSERT_GE(lines.size(), 2u);
        // The last line is damaged: the lines before it stay as they were.
        lines.back() = c.line;
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, lines));
        auto p = NewProject();
        std::string message, explanation;
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), -c.group);
        const std::string where = "Group " + std::to_string(c.group) + " (design settings), line " +
                                  std::to_string(lines.size()) + ": ";
        EXPECT_EQ(explanation.compare(0, where.size(), where), 0) << explanation;
        EXPECT_NE(explanation.find(c.explanation), std::string::npos) << explanation;
    }

    // Read as written: a value the sheet does not hold, blanks around the
    // number, a decimal comma; saved again as read.
    std::vector<std::string> lines = GroupLines(good, 604);
    for (auto& line : lines)
        if (line.rfind("a_limit;", 0) == 0)
            line = "a_limit; 2,5";
    textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 604, lines));
    auto p = NewProject();
    std::string message;
    ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
    EXPECT_EQ(p->vibrationSheet.Evaluator().GetVariableValue("a_limit", 0.0), 2.5);
    p->SaveInputFile(dir.file("again.s01"), 0);
    std::vector<std::string> again;
    textfile::readLines(dir.file("again.s01"), again);
    const std::vector<std::string> saved = GroupLines(again, 604);
    EXPECT_NE(std::find(saved.begin(), saved.end(), "a_limit;2.5"), saved.end());

    // What the program sets passes the same rule.
    VarahtelyLaskenta sheet;
    EXPECT_EQ(sheet.SetVariableFromLine("angle;12.5"), 0);
    for (const char* line : {"angle;abc", "angle;", "angle;inf", "angle", ";1"})
        EXPECT_EQ(sheet.SetVariableFromLine(line), 1) << line;
    EXPECT_EQ(sheet.Evaluator().GetVariableValue("angle", 0.0), 12.5);
}

// A sheet variable is read as its sheet uses it, by the rule the calls'
// keys and the settings window hold it to: a text in double quotes is
// refused where the sheet computes with a number, a parameter lies within
// the limits the sheet gives it (a lowest frequency of 0 Hz once took the
// 8 Hz rule away), and a variable is named once. The sheet's own results
// (vlim = b^(f1 zeta - 1), a number of 86 digits for a stiff floor) are
// read back whatever their size, as earlier versions saved them.
TEST_F(InputFile, SheetVariablesAreReadAsTheirSheetUsesThem)
{
    const std::vector<std::string> good = GoodLines();
    const std::string vlim = "38596798267728788988983434310730411340202377161165935573087045607667375875336838316032.000000";
    const struct {
        int group;
        const char* old;  // the line replaced, "" one added at the end
        std::string line;
        const char* explanation;  // "" opened
        // A number past the limits the sheet gives (which the keys of
        // earlier versions took): opened with the nearest limit, saved as
        // this line, and told.
        const char* taken = nullptr;
    } cases[] = {
        {604, "a_limit", "a_limit;\"0.25\"",
         "the value of \"a_limit\" (\"\\\"0.25\\\"\") is a text, where the sheet vibration001.dat computes with a "
         "number."},
        {604, "a_limit", "a_limit;\"abc\"", "is a text, where the sheet vibration001.dat computes with a number."},
        {604, "a_limit", "a_limit;\"\"", "is a text, where the sheet vibration001.dat computes with a number."},
        {604, "", "vlim;\"1\"", "is a text, where the sheet vibration001.dat computes with a number."},
        {604, "L", "L;\"4000\"", "is a text, where the sheet vibration001.dat computes with a number."},
        {604, "f1_limit", "f1_limit;0", "",
         "\"f1_limit\" is 0, outside 8 to 40, the limits the sheet vibration001.dat gives it; the member takes 8 "
         "instead"},
        {604, "f1_limit", "f1_limit;-5", "", "\"f1_limit\" is -5, outside 8 to 40"},
        {604, "f1_limit", "f1_limit;0.001", "", "\"f1_limit\" is 0.001, outside 8 to 40"},
        {604, "f1_limit", "f1_limit;40.5", "", "\"f1_limit\" is 40.5, outside 8 to 40"},
        {604, "a_limit", "a_limit;1e36", "", "\"a_limit\" is 1e+36, outside 0.5 to 2.5"},
        {604, "zeta", "zeta;0.1", "", "\"zeta\" is 0.1, outside 0.005 to 0.05"},
        // A formula an earlier version wrote where its sheet gave one as a
        // parameter's own value: the number the sheet read it as.
        {604, "a_limit", "a_limit;2*0.75", "",
         "\"a_limit\" is \"2*0.75\", which is no number; the member takes 2, the number the sheet reads it as"},
        {604, "", "a_limit;2",
         "the variable \"a_limit\" is named twice, in lines 1 and "},
        {612, "", "type;2", "the variable \"type\" is named twice, in lines 1 and 5"},
        {612, "SC", "SC;\"2\"", "is a text, where the sheet functions001.dat computes with a number."},
        // Taken: the limits themselves, the sheet's own results of any size,
        // a name the sheet does not hold (a number or a text).
        {604, "f1_limit", "f1_limit;8", ""},
        {604, "f1_limit", "f1_limit;40", ""},
        {604, "a_limit", "a_limit;0.5", ""},
        {604, "", "vlim;" + vlim, ""},
        {604, "", "vlim;-1e300", ""},
        {612, "", "kextra;1e200", ""},
        {604, "Damping", "Damping;\"low\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 60));
        std::vector<std::string> lines = GroupLines(good, c.group);
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return *c.old && line.rfind(std::string(c.old) + ";", 0) == 0;
        });
        ASSERT_TRUE(*c.old == '\0' || at != lines.end()) << c.old;
        const std::size_t line = static_cast<std::size_t>(at - lines.begin()) + 1;
        if (at != lines.end())
            *at = c.line;
        else
            lines.push_back(c.line);
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, lines));
        auto p = NewProject();
        std::string message, explanation;
        const int code = p->LoadInputFile(dir.file("t.s01"), &message, &explanation);
        if (*c.explanation == '\0') {
            ASSERT_EQ(code, 0) << explanation;
            // Saved again as read, or as taken.
            std::string written = c.line;
            if (c.taken) {
                ASSERT_EQ(p->inputFileNotices.size(), 1u) << testing::PrintToString(p->inputFileNotices);
                const std::string where =
                    "group " + std::to_string(c.group) + " (design settings), line " + std::to_string(line) + ": ";
                EXPECT_EQ(p->inputFileNotices[0].rfind(where, 0), 0u) << p->inputFileNotices[0];
                EXPECT_NE(p->inputFileNotices[0].find(c.taken), std::string::npos) << p->inputFileNotices[0];
                const std::string name(c.old);
                const double taken =
                    p->vibrationSheet.Evaluator().GetVariableValue(name, 0.0);
                written = name + ";" + num::roundTrip(taken);
                EXPECT_NE(p->inputFileNotices[0].find("the member takes " + num::roundTrip(taken)), std::string::npos);
            } else {
                EXPECT_TRUE(p->inputFileNotices.empty()) << testing::PrintToString(p->inputFileNotices);
            }
            p->SaveInputFile(dir.file("again.s01"), 0);
            std::vector<std::string> again;
            textfile::readLines(dir.file("again.s01"), again);
            const std::vector<std::string> saved = GroupLines(again, c.group);
            EXPECT_NE(std::find(saved.begin(), saved.end(), written), saved.end()) << written;
            // The file saved then opens without a word.
            auto q = NewProject();
            ASSERT_EQ(q->LoadInputFile(dir.file("again.s01"), &message, &explanation), 0) << explanation;
            EXPECT_TRUE(q->inputFileNotices.empty()) << testing::PrintToString(q->inputFileNotices);
            continue;
        }
        EXPECT_EQ(code, -c.group);
        const std::string where = "Group " + std::to_string(c.group) + " (design settings), line " +
                                  std::to_string(line) + ": ";
        EXPECT_EQ(explanation.compare(0, where.size(), where), 0) << explanation;
        EXPECT_NE(explanation.find(c.explanation), std::string::npos) << explanation;
    }
}

// Line 3 of group 808, the I-joist's row as saved, is judged only for an
// I-joist member: for a member of another family a line that is no sound
// row is passed over and the file opens as before the row was saved. A
// control character (a NUL byte) in it is refused as in every line.
TEST_F(InputFile, TheSavedIJoistRowIsJudgedOnlyForAnIJoistMember)
{
    for (int family : {0, 1}) {
        SCOPED_TRACE(family);
        auto source = NewProject();
        Populate(*source, 1, 1, family);
        ASSERT_TRUE(source->joists.HasSection());
        source->SaveInputFile(dir.file("good.s01"), 0);
        ASSERT_EQ(source->inputFile.GetRowCount(808), 3);
        const std::vector<std::string> g808{source->inputFile.GetRow(808, 1), source->inputFile.GetRow(808, 2)};
        for (const std::string& damaged : {std::string("abc"), std::string("GJ 240\0-47;1", 12), std::string("GJ;x;y")}) {
            SCOPED_TRACE(testing::PrintToString(damaged));
            std::vector<std::string> lines;
            textfile::readLines(dir.file("good.s01"), lines);
            std::vector<std::string> with = g808;
            with.push_back(damaged);
            textfile::writeLinesAtomic(dir.file("t.s01"), Edited(lines, 808, with));
            auto p = NewProject();
            std::string message, explanation;
            const int code = p->LoadInputFile(dir.file("t.s01"), &message, &explanation);
            if (family == sectionfamily::IJoist) {
                EXPECT_EQ(code, -808);
                EXPECT_EQ(explanation.rfind("Group 808 (I-joist section), line 3 cannot be read: ", 0), 0u)
                    << explanation;
            } else if (damaged.find('\0') != std::string::npos) {
                EXPECT_EQ(code, -808);
                EXPECT_EQ(explanation, "Group 808 (I-joist section), line 3 holds a NUL byte (character code 0) at "
                                       "character 7, which no line of an input file holds: the file is damaged.");
            } else {
                EXPECT_EQ(code, 0) << explanation;
                EXPECT_EQ(p->sectionFamily, family);
                EXPECT_STREQ(p->joists.GetText(p->joists.activeRow, 0), g808[1].c_str());
            }
        }
    }
}

// An input file that is not read at all is refused with the reason in
// words, and the open member stays as it was: a file past the bound of
// every file the program reads (a member file followed by megabytes of
// nothing, refused before a byte is read), a named pipe (never waited on),
// a link to a device, a folder, and a read that a request to end the program
// stopped. The reader has no message of its own about a file it never read
// ("Unknown file format!" is for a file it read): the message is the reason.
TEST_F(InputFile, AFileThatIsNotReadIsRefusedWithItsReasonAndTheMemberStays)
{
    auto source = NewProject();
    Populate(*source, 1, 1, 1);
    source->SaveInputFile(dir.file("large.s01"), 0);
    ASSERT_EQ(::truncate(dir.file("large.s01").c_str(), 30000000), 0);
    // A file within the bound, long enough to be read in several steps.
    source->SaveInputFile(dir.file("long.s01"), 0);
    std::ofstream(dir.file("long.s01"), std::ios::app) << std::string(3000000, '\n');
    ASSERT_EQ(::mkfifo(dir.file("pipe.s01").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.s01"));
    std::filesystem::create_directory(dir.file("folder.s01"));
    const struct {
        std::string file;
        int stopAt;  // the ask of the request to end; 0: none
        std::string explanation;
    } cases[] = {
        {"large.s01", 0,
         "The file cannot be read: it is 30000000 bytes long, more than any input file can be (at most 8388608 "
         "bytes, 8 MiB), so it was not read."},
        {"pipe.s01", 0, "The file cannot be read: it is a named pipe (FIFO), not a file, so nothing was read from it."},
        {"zero.s01", 0,
         "The file cannot be read: it is a symbolic link to \"/dev/zero\", a character device, not a file, so nothing "
         "was read from it."},
        {"folder.s01", 0, "The file cannot be read: it is a folder, not a file, so nothing was read from it."},
        {"long.s01", 1, "The file cannot be read: its reading was stopped because the program was asked to end."},
        {"none.s01", 0, "The file cannot be read: there is no such file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto p = NewProject();
        Populate(*p, 3, 1, 1);
        p->SaveInputFile(dir.file("before.s01"), 0);
        const std::string before = testutil::readAll(dir.file("before.s01"));
        std::string message, explanation;
        {
            std::unique_ptr<testutil::StopRequestAt> request;
            if (c.stopAt > 0)
                request = std::make_unique<testutil::StopRequestAt>(c.stopAt);
            EXPECT_EQ(p->LoadInputFile(dir.file(c.file), &message, &explanation), -4);
        }
        EXPECT_EQ(message, c.explanation);
        EXPECT_EQ(explanation, c.explanation);
        p->SaveInputFile(dir.file("after.s01"), 0);
        EXPECT_EQ(testutil::readAll(dir.file("after.s01")), before);
    }
}

TEST_F(InputFile, SubfolderRules)
{
    auto source = NewProject();
    source->SaveInputFile(dir.file("good.s01"), 0);
    std::vector<std::string> good;
    textfile::readLines(dir.file("good.s01"), good);
    textfile::writeLinesAtomic(dir.file("other.s01"), Edited(good, 2, {"OTHER", "a", "b", "22"}));

    auto p = NewProject();
    std::string message;
    // shipped: 431 = 1 accepts, 432 = 1 warns
    EXPECT_EQ(p->LoadInputFile(dir.file("other.s01"), &message), QELPUU_data::InputSubfolderWarning);
    EXPECT_EQ(message, p->vocabulary.GetText(408, 12));
    p->settings.SetOrAdd(431, 0.0);
    EXPECT_EQ(p->LoadInputFile(dir.file("other.s01"), &message), QELPUU_data::InputOtherSubfolder);
    EXPECT_EQ(message, p->vocabulary.GetText(408, 11));
    {
        std::string explanation;
        EXPECT_EQ(p->LoadInputFile(dir.file("other.s01"), &message, &explanation), QELPUU_data::InputOtherSubfolder);
        EXPECT_EQ(explanation, "The file was made with the data subfolder \"OTHER\" (group 2, line 1); this program "
                               "uses \"EC5_EN\" and is set to refuse files of other subfolders.");
    }
    // rule 2: only the subfolders the model file lists (any case letters)
    p->settings.SetOrAdd(431, 2.0);
    EXPECT_EQ(p->LoadInputFile(dir.file("other.s01"), &message), QELPUU_data::InputOtherSubfolder);
    p->modelFile.AddRow(7, "other");
    p->settings.SetOrAdd(431, 2.0);
    p->settings.SetOrAdd(432, 0.0);
    EXPECT_EQ(p->LoadInputFile(dir.file("other.s01"), &message), 0) << message;
    // no group 2: refused only where setting 434 says so
    textfile::writeLinesAtomic(dir.file("none.s01"), Without(good, 2));
    p->settings.SetOrAdd(434, 0.0);
    EXPECT_EQ(p->LoadInputFile(dir.file("none.s01"), &message), QELPUU_data::InputOtherSubfolder);
    p->settings.SetOrAdd(434, 1.0);
    EXPECT_EQ(p->LoadInputFile(dir.file("none.s01"), &message), 0);
    p->settings.SetOrAdd(431, 0.0);
    // same name in other case letters is the same subfolder
    textfile::writeLinesAtomic(dir.file("case.s01"), Edited(good, 2, {"ec5_en", "a", "b", "22"}));
    EXPECT_EQ(p->LoadInputFile(dir.file("case.s01"), &message), 0);
}

TEST_F(InputFile, ReaderDetails)
{
    const std::vector<std::string> good = GoodLines();

    auto open = [&](const std::vector<std::string>& lines) {
        textfile::writeLinesAtomic(dir.file("t.s01"), lines);
        auto p = NewProject();
        std::string message;
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
        return p;
    };
    // a decimal comma in the format version
    open(Edited(good, 1, {"VELTRANO", "INPUTFILE", "1,0", "2.4.086"}));
    // only 81, 82, 91 and 308 are taken from the saved settings
    {
        auto p = open(Edited(good, 603, {"91;55", "31;7", "308;1"}));
        double v = 0.0;
        ASSERT_TRUE(p->Setting(91, v));
        EXPECT_EQ(v, 55.0);
        ASSERT_TRUE(p->Setting(31, v));
        EXPECT_EQ(v, -2.0);
        ASSERT_TRUE(p->Setting(308, v));
        EXPECT_EQ(v, 1.0);
    }
    // 601 alone: reals 1 to 3 take its value
    {
        auto p = open(Without(Edited(good, 601, {"3.5"}), 605));
        EXPECT_EQ(p->coldSettings.Real(2), 3.5);
        EXPECT_EQ(p->coldSettings.Real(3), 3.5);
    }
    // lateral supports are read only where the table is in use, before the
    // file or for the file's own structure type; hinges, which share the
    // table, always
    {
        textfile::writeLinesAtomic(dir.file("t.s01"), good);
        auto p = NewProject();
        p->settings.SetOrAdd(351, 0.0);
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), nullptr), 0);
        EXPECT_EQ(p->lateralSupports.CountType(1), 0);
        ASSERT_EQ(p->lateralSupports.rowCount, 1);
        EXPECT_STREQ(p->lateralSupports.GetText(0, 0), "J1");

        auto frame = NewProject();
        Populate(*frame, 4, 1, 1);
        frame->SaveInputFile(dir.file("frame.s01"), 0);
        auto q = NewProject();
        q->settings.SetOrAdd(351, 0.0);
        EXPECT_EQ(q->LoadInputFile(dir.file("frame.s01"), nullptr), 0);
        EXPECT_EQ(q->lateralSupports.CountType(1), 2);
        EXPECT_EQ(q->lateralSupports.CountType(2), 1);
    }
    // a material name that is not found leaves the saved row
    {
        auto p = open(Edited(Edited(good, 700, {"no such material"}), 701,
                             {"2", "2", "2", "2", "3", "3", "3", "3"}));
        EXPECT_EQ(p->materials.materialRow, 3);
        EXPECT_EQ(p->materials.serviceClass, 2);
    }
}

// What the data of this program lack is refused naming the group, the line
// and the value, never replaced by another value: a material row beyond
// the material table (a file saved with a data folder of more materials), a
// reliability class the material table does not name, a group whose header
// stands twice (the lines under the first would not be read).
TEST_F(InputFile, ValuesTheDataLackAreRefusedNamingTheLine)
{
    const std::vector<std::string> good = GoodLines();
    const std::string end = std::to_string(good.size() + 1);
    auto twice = [&good](std::vector<std::string> extra) {
        std::vector<std::string> lines = good;
        lines.insert(lines.end(), extra.begin(), extra.end());
        return lines;
    };
    auto material = [&good](const char* name, const char* row) {
        return Edited(Edited(good, 700, {name}), 701, {"1", "1", "1", "1", row, row, row, row});
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int code;
        std::string explanation;  // "": the file opens
        int materialRow = 0, gammaColumn = 0;
    } cases[] = {
        // The shipped material table has 15 rows and 3 reliability classes.
        {"a row beyond the table", material("no such material", "16"), -701,
         "Group 701 (material), line 8: the material row is 16 (the material \"no such material\" of group 700, "
         "which the table does not name), but the material table has 15 rows."},
        {"the last row", material("no such material", "15"), 0, "", 15},
        // The service class and the material row stand four times each,
        // always equal: copies that differ are a damaged file.
        {"material rows that differ", Edited(good, 701, {"1", "1", "1", "1", "3", "3", "5", "3"}), -701,
         "Group 701 (material), lines 5 to 8: the material row stands as 3, 3, 5 and 3; the program writes it four "
         "times, the same each time, so the file is damaged."},
        {"service classes that differ", Edited(good, 701, {"2", "1", "1", "1", "3", "3", "3", "3"}), -701,
         "Group 701 (material), lines 1 to 4: the service class stands as 2, 1, 1 and 1; the program writes it four "
         "times, the same each time, so the file is damaged."},
        {"a row beyond the table, the material named", material("C24", "99"), 0, "", 4},
        {"reliability class 4", Edited(good, 702, {"4"}), -702,
         "Group 702 (partial factors), line 1: the reliability class is 4, outside 1 to 3 (the reliability "
         "classes the material table names)."},
        {"reliability class 0", Edited(good, 702, {"0"}), -702,
         "Group 702 (partial factors), line 1: the reliability class is 0, outside 1 to 3 (the reliability "
         "classes the material table names)."},
        {"reliability class 3", Edited(good, 702, {"3"}), 0, "", 0, 3},
        {"load cases twice", twice({"[ ==== 301 ==== ]", "Wind;4;0;0;0;0;0;0;0;0;0;0;0;0;0;0"}), -301,
         "Group 301 (load cases) stands twice in the file, its header on lines " +
             std::to_string(std::find(good.begin(), good.end(), "[ ==== 301 ==== ]") - good.begin() + 1) +
             " and " + end + "; a file holds each group once, and the lines under one of the headers would not be read."},
        {"the end twice", twice({"[ ==== 999 ==== ]"}), -999,
         "Group 999 (end of the file) stands twice in the file, its header on lines " + std::to_string(good.size()) + " and " +
             end + "; a file holds each group once, and the lines under one of the headers would not be read."},
        // A header without a number reads as group 0: still a refusal.
        {"no number twice", twice({"[ ==== x ==== ]", "[ ==== y ==== ]"}), -4,
         "Group 0 (data) stands twice in the file, its header on lines " + end + " and " +
             std::to_string(good.size() + 2) +
             "; a file holds each group once, and the lines under one of the headers would not be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        textfile::writeLinesAtomic(dir.file("t.s01"), c.lines);
        auto p = NewProject();
        p->materials.materialRow = 2;
        p->materials.gammaColumn = 1;
        std::string message, explanation;
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), c.code) << message;
        EXPECT_EQ(explanation, c.explanation);
        if (c.code < 0) {
            EXPECT_EQ(p->materials.materialRow, 2);
            EXPECT_EQ(p->materials.gammaColumn, 1);
        }
        if (c.materialRow > 0) {
            EXPECT_EQ(p->materials.materialRow, c.materialRow);
        }
        if (c.gammaColumn > 0) {
            EXPECT_EQ(p->materials.gammaColumn, c.gammaColumn);
        }
    }
}

// A line the program writes as a whole number (a switch, a class, a row
// number) holding a fraction is refused naming it, never cut to a whole
// number; a value written with decimals takes them.
TEST_F(InputFile, AFractionWhereAWholeNumberStandsIsRefused)
{
    const std::vector<std::string> good = GoodLines();
    const struct {
        int group, line;
    } cases[] = {
        {2, 4}, {101, 17}, {101, 20}, {103, 1}, {103, 3}, {104, 1}, {107, 20}, {606, 1}, {607, 4}, {609, 3},
        {611, 1}, {626, 8}, {701, 4}, {701, 8}, {702, 1}, {801, 1}, {803, 1}, {808, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + " line " + std::to_string(c.line));
        std::vector<std::string> lines = GroupLines(good, c.group);
        ASSERT_GE(static_cast<int>(lines.size()), c.line);
        lines[static_cast<std::size_t>(c.line - 1)] = "1.5";
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, lines));
        auto p = NewProject();
        std::string message, explanation;
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), -c.group);
        const std::string where = "Group " + std::to_string(c.group) + " (";
        EXPECT_EQ(explanation.compare(0, where.size(), where), 0) << explanation;
        EXPECT_NE(explanation.find(", line " + std::to_string(c.line) + ": "), std::string::npos) << explanation;
        EXPECT_NE(explanation.find(" is 1.5, not a whole number"), std::string::npos) << explanation;
    }
    // The values of group 609 before its switch are written with decimals.
    std::vector<std::string> lines = GroupLines(good, 609);
    lines[1] = "150.125";
    textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 609, lines));
    auto p = NewProject();
    std::string message;
    ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
    EXPECT_EQ(p->coldSettings.Real(12), 150.125);
}

// A value is read in the range the window's boxes and the keys of a call
// give it (the shipped data: setting 33 = 100 mm, settings 42 and 43 = 1.0
// and 1.1): its ends and the codes a value has are taken as written. A
// number outside the range (earlier versions took wider ranges and wrote
// small factors as 0.00) opens as the nearest value the range holds, told
// naming the group, the line, the value read and the value taken; the file
// saved then holds the value taken and opens without a word.
TEST_F(InputFile, ValuesAreReadInTheRangesTheWindowAndTheCallsGiveThem)
{
    const std::vector<std::string> good = GoodLines();
    const struct {
        int group, line;
        const char* value;
        const char* told;  // nullptr: taken as written
    } cases[] = {
        {103, 2, "0.01", nullptr},
        {103, 2, "0", "the flange-width limit is 0 mm, where it must lie above 0 mm, up to 1000000 mm; the member "
                      "takes 0.01 mm instead"},
        {103, 1, "2", "the self-weight switch is 2, outside 0 to 1; the member takes 1 instead"},
        {101, 14, "2", "the switch of shear in the deflections is 2, outside 0 to 1; the member takes 1 instead"},
        {101, 16, "201", "the number of result points is 201, outside 4 to 200; the member takes 200 instead"},
        {101, 16, "2", "the number of result points is 2, outside 4 to 200; the member takes 4 instead"},
        {201, 1, "10", nullptr},
        {201, 1, "9.99", "the member spacing is 9.99 mm, outside 10 to 100000 mm; the member takes 10 mm instead"},
        {201, 1, "0", "the member spacing is 0 mm, outside 10 to 100000 mm; the member takes 10 mm instead"},
        {201, 2, "95", "the pitch angle is 95 degrees, outside 0 to 90 degrees; the member takes 90 degrees instead"},
        {201, 3, "100000", nullptr},
        {601, 1, "10000", nullptr},
        {601, 1, "0", "the cantilever factor is 0, outside 0.00001 to 10000; the member takes 0.00001 instead"},
        {605, 3, "1000", nullptr},
        {605, 3, "1000.5", "the pre-camber is 1000.5 mm, outside 0 to 1000 mm; the member takes 1000 mm instead"},
        {606, 1, "2", "the ultimate-limit-state switch is 2, outside 0 to 1; the member takes 1 instead"},
        {607, 3, "2", nullptr},
        {607, 3, "3", "the y buckling-length rule is 3, outside 1 to 2; the member takes 2 instead"},
        {608, 1, "0.00001", nullptr},
        {608, 1, "0.00", "the y buckling factor is 0, outside 0.00001 to 10000; the member takes 0.00001 instead"},
        {608, 2, "10000.5", "the z buckling factor is 10000.5, outside 0.00001 to 10000; the member takes 10000 "
                            "instead"},
        {608, 3, "0", nullptr},
        {608, 3, "100", nullptr},
        {608, 3, "50", "the y buckling length is 50 mm, outside 100 to 100000 mm (or 0 for none); the member takes "
                       "100 mm instead"},
        {608, 3, "40", "the y buckling length is 40 mm, outside 100 to 100000 mm (or 0 for none); the member takes "
                       "0 mm instead"},
        {609, 1, "-1", nullptr},
        {609, 1, "-1.5", "the lateral-support distance of the upper edge is -1.5 mm, outside 100 to 100000 mm "
                         "(setting 33) and the codes -2 (fully supported), -1 (the lateral supports) and 0 (the "
                         "spans); the member takes -1 mm instead"},
        {609, 1, "-7", "the member takes -2 mm instead"},
        {609, 2, "100", nullptr},
        {609, 2, "50", "the lateral-support distance of the lower edge is 50 mm, outside 100 to 100000 mm"},
        {609, 2, "30", "; the member takes 0 mm instead"},
        {609, 3, "5", nullptr},
        {609, 3, "6", "the load position of lateral buckling is 6, outside 0 to 5; the member takes 5 instead"},
        {610, 4, "1.1", nullptr},
        {610, 4, "1.2", "the system strength factor is 1.2, outside 1 to 1.1 (settings 42 and 43); the member takes "
                        "1.1 instead"},
        {610, 5, "0.9", "the system strength factor of fire design is 0.9"},
        {628, 1, "0", "the y buckling factor is 0, outside 0.00001 to 10000; the member takes 0.00001 instead"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + " line " + std::to_string(c.line) + " = " + c.value);
        std::vector<std::string> lines = GroupLines(good, c.group);
        ASSERT_GE(static_cast<int>(lines.size()), c.line);
        lines[static_cast<std::size_t>(c.line - 1)] = c.value;
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, lines));
        auto p = NewProject();
        std::string message, explanation;
        ASSERT_GE(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), 0) << explanation;
        if (!c.told) {
            EXPECT_TRUE(p->inputFileNotices.empty()) << testing::PrintToString(p->inputFileNotices);
            continue;
        }
        ASSERT_EQ(p->inputFileNotices.size(), 1u) << testing::PrintToString(p->inputFileNotices);
        const std::string& notice = p->inputFileNotices[0];
        const std::string where = "group " + std::to_string(c.group) + " (";
        EXPECT_EQ(notice.rfind(where, 0), 0u) << notice;
        EXPECT_NE(notice.find(", line " + std::to_string(c.line) + ": "), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.told), std::string::npos) << notice;
        // Saved with the value taken, which opens without a word.
        p->SaveInputFile(dir.file("again.s01"), 0);
        auto q = NewProject();
        ASSERT_EQ(q->LoadInputFile(dir.file("again.s01"), &message, &explanation), 0) << explanation;
        EXPECT_TRUE(q->inputFileNotices.empty()) << testing::PrintToString(q->inputFileNotices);
        std::vector<std::string> again;
        textfile::readLines(dir.file("again.s01"), again);
        const std::vector<std::string> saved = GroupLines(again, c.group);
        ASSERT_GE(static_cast<int>(saved.size()), c.line);
        const std::string taken = notice.substr(notice.find("; the member takes ") + 19);
        double written = 0.0, expected = 0.0;
        ASSERT_TRUE(num::parseDouble(saved[static_cast<std::size_t>(c.line - 1)], written));
        ASSERT_TRUE(num::parseDouble(taken.substr(0, taken.find(' ')), expected)) << taken;
        EXPECT_EQ(written, expected) << saved[static_cast<std::size_t>(c.line - 1)];
    }
}

// A service class the member's section family is not designed for (an
// I-joist member of class 3, which earlier versions designed and saved)
// opens with the family's highest class, told naming group 701.
TEST_F(InputFile, AServiceClassTheFamilyIsNotDesignedForIsTakenAsItsHighest)
{
    const std::vector<std::string> good = GoodLines();
    const struct {
        const char* what;
        const char* serviceClass;
        std::vector<std::string> family801;  // empty: as saved
        int taken;
    } cases[] = {
        {"sawn timber in class 4", "4", {}, 3},
        {"an I-joist in class 3", "3", {"0", "0", "0"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = Edited(good, 701, {c.serviceClass, c.serviceClass, c.serviceClass, c.serviceClass, "1", "1", "1", "1"});
        if (!c.family801.empty()) {
            // Group 101 holds the family as group 801 does.
            std::vector<std::string> general = GroupLines(good, 101);
            std::copy(c.family801.begin(), c.family801.end(), general.begin() + 16);
            lines = Edited(Edited(lines, 801, c.family801), 101, general);
        }
        textfile::writeLinesAtomic(dir.file("t.s01"), lines);
        auto p = NewProject();
        std::string message, explanation;
        ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), 0) << explanation;
        EXPECT_EQ(p->materials.serviceClass, c.taken);
        ASSERT_EQ(p->inputFileNotices.size(), 1u) << testing::PrintToString(p->inputFileNotices);
        EXPECT_EQ(p->inputFileNotices[0],
                  "group 701 (material), line 4: the service class is " + std::string(c.serviceClass) +
                      ", outside 1 to " + std::to_string(c.taken) +
                      ", the service classes the chosen section family is designed for; the member takes " +
                      std::to_string(c.taken) + " instead");
    }
}

// A section family the file's structure type does not offer (earlier
// versions let a call make a column of ribbed slabs) opens as the type's
// first family, told naming group 801.
TEST_F(InputFile, ASectionFamilyTheStructureTypeDoesNotOfferIsTakenAsItsFirst)
{
    auto lines = Edited(GoodLines(), 801, {"2", "0", "0"});
    // The shipped column offers the rectangle and the glued sections only.
    lines = Edited(lines, 101, {"4", "1", "-1", "0", "1", "1", "0", "0", "0", "2", "2", "0", "0", "1", "0", "40", "1",
                                "0", "0", "3", "1", "1"});
    textfile::writeLinesAtomic(dir.file("t.s01"), lines);
    auto p = NewProject();
    std::string message, explanation;
    ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), 0) << explanation;
    EXPECT_EQ(p->sectionFamily, sectionfamily::Rectangle);
    // (The floor beam's numbered settings the file saved, which a column's
    // data do not give, are told as well.)
    const auto family = std::find_if(p->inputFileNotices.begin(), p->inputFileNotices.end(),
                                     [](const std::string& notice) { return notice.rfind("group 801", 0) == 0; });
    ASSERT_NE(family, p->inputFileNotices.end()) << testing::PrintToString(p->inputFileNotices);
    EXPECT_EQ(*family,
              "group 801 (section choice), line 1: the section family is 2 (" + sectionfamily::FamilyName(p->vocabulary, 2) +
                  "), which the file's structure type does not offer with the data of this program (it offers 1 (" +
                  sectionfamily::FamilyName(p->vocabulary, 1) + "), 4 (" + sectionfamily::FamilyName(p->vocabulary, 4) +
                  "), 5 (" + sectionfamily::FamilyName(p->vocabulary, 5) + ")); the member takes 1 (" +
                  sectionfamily::FamilyName(p->vocabulary, 1) + ") instead");
    p->SaveInputFile(dir.file("again.s01"), 0);
    auto q = NewProject();
    ASSERT_EQ(q->LoadInputFile(dir.file("again.s01"), &message, &explanation), 0) << explanation;
    for (const std::string& notice : q->inputFileNotices)
        EXPECT_NE(notice.rfind("group 801", 0), 0u) << notice;
}

// A place along the member that lies beyond an end by no more than the
// rounding of earlier versions' files (the first versions wrote a notch's
// place to the whole millimetre and the member's length to the hundredth)
// opens at the end, told; one further out is refused as before.
TEST_F(InputFile, APlaceBeyondAnEndByTheRoundingOfEarlierVersionsIsTakenAsTheEnd)
{
    const std::vector<std::string> good = GoodLines();  // a member of 7200 mm
    const struct {
        int group;
        std::vector<std::string> lines;
        const char* told;  // nullptr: refused
        const char* saved;
    } cases[] = {
        {231, {"N1;2;1;0;0;0;7200.4;50;100;0;0"},
         "group 231 (notches), line 1: the place 7200.4 mm lies 0.4 mm beyond the member's end (7200 mm), as earlier "
         "versions rounded such places; the member takes 7200 mm instead",
         "N1;2;1;0;0;0;7200.000;50.000;100.000;0.000;0.000"},
        {221, {"hole 1;0;1;0;0;0;-0.3;80;80;0;0"},
         "group 221 (holes), line 1: the place -0.3 mm lies 0.3 mm beyond the member's start (0 mm)", nullptr},
        {211, {"S1;1;6111000;-0.5;90;0;0;0", "S2;1;6111000;7200.5;0;0;0;0"},
         "group 211 (supports and hinges), line 1: the place -0.5 mm lies 0.5 mm beyond the member's start", nullptr},
        {231, {"N1;2;1;0;0;0;7200.6;50;100;0;0"}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, c.lines));
        auto p = NewProject();
        std::string message, explanation;
        const int rc = p->LoadInputFile(dir.file("t.s01"), &message, &explanation);
        if (!c.told) {
            EXPECT_EQ(rc, -c.group);
            EXPECT_NE(explanation.find("outside the member (0 to 7200 mm)"), std::string::npos) << explanation;
            continue;
        }
        ASSERT_EQ(rc, 0) << explanation;
        ASSERT_FALSE(p->inputFileNotices.empty());
        EXPECT_EQ(p->inputFileNotices[0].rfind(c.told, 0), 0u) << p->inputFileNotices[0];
        p->SaveInputFile(dir.file("again.s01"), 0);
        std::vector<std::string> again;
        textfile::readLines(dir.file("again.s01"), again);
        if (c.saved)
            EXPECT_EQ(GroupLines(again, c.group), std::vector<std::string>{c.saved});
        auto q = NewProject();
        ASSERT_EQ(q->LoadInputFile(dir.file("again.s01"), &message, &explanation), 0) << explanation;
        EXPECT_TRUE(q->inputFileNotices.empty()) << testing::PrintToString(q->inputFileNotices);
    }
}

// Every line of a table group is a row as the table's fields read it: an
// empty line, a line of a field more than a row has and a fraction in a
// whole-number field refuse the file naming the group, the line and why,
// never read as a row of zeros, without the field, or cut to a whole
// number. A whole number written with decimals is that number.
TEST_F(InputFile, EveryLineOfATableGroupIsARowReadAsWritten)
{
    const std::vector<std::string> good = GoodLines();
    auto open = [&](const std::vector<std::string>& lines, std::string& explanation) {
        textfile::writeLinesAtomic(dir.file("t.s01"), lines);
        auto p = NewProject();
        p->extraInputGroups.AddRow(1, "kept");
        std::string message;
        const int code = p->LoadInputFile(dir.file("t.s01"), &message, &explanation);
        if (code < 0) {
            EXPECT_EQ(p->extraInputGroups.GetRow(1, 1), "kept");
        }
        return code;
    };
    for (int group : {211, 212, 221, 222, 231, 301, 401, 501, 602, 651, 652}) {
        SCOPED_TRACE(group);
        const std::vector<std::string> rows = GroupLines(good, group);
        ASSERT_GE(rows.size(), 1u);
        const std::string head = "Group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) +
                                 "), line " + std::to_string(rows.size()) + " cannot be read: ";
        // An empty line between rows (one after the group's last row is
        // passed over: ALineThatGivesNoValueAfterAGroupsLastLineIsPassedOver).
        std::vector<std::string> lines = rows;
        lines.insert(lines.end() - 1, "");
        std::string explanation;
        EXPECT_EQ(open(Edited(good, group, lines), explanation), -group);
        EXPECT_EQ(explanation.rfind(head + "the line is empty, where a row of the table has ", 0), 0u) << explanation;
        lines = rows;
        lines.back() = rows.back() + ";1";
        EXPECT_EQ(open(Edited(good, group, lines), explanation), -group);
        const int fields = static_cast<int>(std::count(rows.back().begin(), rows.back().end(), ';')) + 2;
        EXPECT_EQ(explanation.rfind(head + "it has " + std::to_string(fields) + " fields, where a row of the table has " +
                                        std::to_string(fields - 1) + " fields",
                                    0),
                  0u)
            << explanation;
    }
    // The supports: a name, the type, the fixity code and five numbers.
    std::vector<std::string> supports = GroupLines(good, 211);
    supports[0] = "";
    std::string explanation;
    EXPECT_EQ(open(Edited(good, 211, supports), explanation), -211);
    EXPECT_EQ(explanation, "Group 211 (supports and hinges), line 1 cannot be read: the line is empty, where a row of "
                           "the table has 8 fields (1 text, 2 whole numbers and 5 numbers).");

    // Field k of line 1 of a group given a value.
    auto withField = [&](int group, std::size_t field, const std::string& value) {
        std::vector<std::string> lines = GroupLines(good, group);
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t at; (at = lines[0].find(';', start)) != std::string::npos; start = at + 1)
            fields.push_back(lines[0].substr(start, at - start));
        fields.push_back(lines[0].substr(start));
        fields.at(field - 1) = value;
        lines[0].clear();
        for (std::size_t k = 0; k < fields.size(); ++k)
            lines[0] += (k ? ";" : "") + fields[k];
        return Edited(good, group, lines);
    };
    const struct {
        int group;
        std::size_t field;
        const char* value;
    } fractions[] = {{221, 2, "2.5"}, {221, 2, "1.9"}, {211, 2, "1.9"}, {211, 3, "6111000.5"},
                     {501, 2, "1.5"}, {301, 2, "0.5"}, {231, 2, "1.5"},  {602, 1, "1.5"}};
    for (const auto& c : fractions) {
        SCOPED_TRACE(std::to_string(c.group) + " " + c.value);
        EXPECT_EQ(open(withField(c.group, c.field, c.value), explanation), -c.group);
        EXPECT_EQ(explanation, "Group " + std::to_string(c.group) + " (" + QELPUU_data::InputGroupTopic(c.group) +
                                   "), line 1 cannot be read: field " + std::to_string(c.field) + " (\"" + c.value +
                                   "\") is not a whole number.");
    }
    // The type of the first support written as 1.0: type 1.
    EXPECT_EQ(open(withField(211, 2, "1.0"), explanation), 0) << explanation;

    // A numbered setting is a whole number and a value.
    const struct {
        const char* line;
        const char* says;
    } settings[] = {
        {"81.5;1.000", "\"81.5;1.000\" names a setting by a number that is not whole."},
        {"81;1.000;2", "\"81;1.000;2\" has 3 fields, where a setting has 2 (its number and its value)."},
        {"", "\"\" is not a setting of the form number;value."},
    };
    for (const auto& c : settings) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = GroupLines(good, 603);
        lines[0] = c.line;
        EXPECT_EQ(open(Edited(good, 603, lines), explanation), -603);
        EXPECT_EQ(explanation, std::string("Group 603 (numbered settings), line 1: ") + c.says);
    }
}

// Groups 651 and 652 hold three rows for each structure type of the model
// file the file was saved with (18 for the six types of the shipped one),
// which the quick structures read by their place: a row doubled, dropped or
// added, which makes no whole number of types, is refused naming the group,
// the count it needs and why, never read as another structure type's, and
// the project stays as it was.
TEST_F(InputFile, AParameterTableHoldsThreeRowsForEachStructureType)
{
    const std::vector<std::string> good = GoodLines();
    for (int group : {651, 652}) {
        const std::vector<std::string> rows = GroupLines(good, group);
        ASSERT_EQ(rows.size(), 18u);
        std::vector<std::string> firstTwice = rows, firstGone = rows, lastGone = rows, added = rows;
        firstTwice.insert(firstTwice.begin(), rows.front());
        firstGone.erase(firstGone.begin());
        lastGone.pop_back();
        added.push_back(rows.front());
        const struct {
            const char* what;
            const std::vector<std::string>& lines;
        } cases[] = {
            {"first doubled", firstTwice},
            {"first dropped", firstGone},
            {"last dropped", lastGone},
            {"one added", added},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(group) + " " + c.what);
            textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, group, c.lines));
            auto p = NewProject();
            p->extraInputGroups.AddRow(1, "kept");
            std::string message, explanation;
            EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), -group);
            EXPECT_EQ(message, "error number = " + std::to_string(group) + " (data amount)");
            const std::string count = std::to_string(c.lines.size());
            EXPECT_EQ(explanation, "Group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) +
                                       ") has " + count +
                                       " lines; it needs 3 for each structure type, in the order of the types (18 "
                                       "for the 6 structure types of the model file \"model001.dat\"), which the "
                                       "quick structures read by their place: " +
                                       count +
                                       " lines are no whole number of types, so a line was doubled or dropped, and "
                                       "the lines after it would give one structure type's values to another.");
            EXPECT_EQ(p->extraInputGroups.GetRow(1, 1), "kept");
        }
    }
}

// A line that gives no value (an empty line, blanks, a comment) after a
// group's last line, as a hand edit leaves it, is passed over and told once,
// naming the group and the lines: the member opens as without it, and saves
// the same file. The notes are texts: an empty last line is a line of the
// note. A line that gives no value between the rows of a table is refused
// (EveryLineOfATableGroupIsARowReadAsWritten).
TEST_F(InputFile, ALineThatGivesNoValueAfterAGroupsLastLineIsPassedOver)
{
    const std::vector<std::string> good = GoodLines();
    textfile::writeLinesAtomic(dir.file("t.s01"), good);
    std::string message;
    ASSERT_EQ(NewProject()->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
    auto open = [&](const std::vector<std::string>& lines, std::unique_ptr<QELPUU_data>& p) {
        textfile::writeLinesAtomic(dir.file("t.s01"), lines);
        p = NewProject();
        std::string message, explanation;
        const int rc = p->LoadInputFile(dir.file("t.s01"), &message, &explanation);
        EXPECT_EQ(rc, 0) << explanation;
        EXPECT_EQ(p->SaveInputFile(dir.file("again.s01"), 0), 0);
        return testutil::readAll(dir.file("again.s01"));
    };
    std::unique_ptr<QELPUU_data> p;
    const std::string saved = open(good, p);
    ASSERT_TRUE(p->inputFileNotices.empty()) << testing::PrintToString(p->inputFileNotices);
    // Fixed groups (of numbers, of texts, the header, the library rows),
    // table groups, settings, variables and the parameter tables.
    const int groups[] = {1, 2, 101, 102, 201, 211, 301, 401, 501, 601, 602, 603, 604, 610, 612, 651, 652, 701, 802};
    const std::vector<std::string> added[] = {{""}, {" "}, {"\t"}, {"    // my note"}, {"// my note"}, {"", "  "}};
    for (int group : groups)
        for (const auto& lines : added) {
            SCOPED_TRACE(std::to_string(group) + " + \"" + lines.front() + "\" x" + std::to_string(lines.size()));
            std::vector<std::string> edited = GroupLines(good, group);
            ASSERT_FALSE(edited.empty());
            const int first = static_cast<int>(edited.size()) + 1;
            edited.insert(edited.end(), lines.begin(), lines.end());
            EXPECT_EQ(open(Edited(good, group, edited), p), saved);
            const std::string head = "group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) +
                                     "), ";
            EXPECT_EQ(p->inputFileNotices,
                      std::vector<std::string>{
                          head +
                          (lines.size() == 1 ? "line " + std::to_string(first) + " gives"
                                             : "lines " + std::to_string(first) + " to " +
                                                   std::to_string(first + 1) + " give") +
                          " no value (empty, blanks or a comment) after the group's last line the member reads; the "
                          "member passes over " +
                          (lines.size() == 1 ? "it" : "them")});
        }
    // A note's empty last line is a line of its text, kept.
    const int note = 110;
    std::vector<std::string> noteLines = GroupLines(good, note);
    ASSERT_FALSE(noteLines.empty());
    noteLines.push_back("");
    open(Edited(good, note, noteLines), p);
    EXPECT_TRUE(p->inputFileNotices.empty()) << testing::PrintToString(p->inputFileNotices);
    std::vector<std::string> again;
    textfile::readLines(dir.file("again.s01"), again);
    EXPECT_EQ(GroupLines(again, note), noteLines);
}

// The project texts and the member's name are free texts, written blank
// when empty: a line doubled above such a blank last line and a line that
// gives no value after the group would read every line after the doubled
// one as the next one's value. Two lines alike next to each other among the
// lines taken show it, and the file is refused naming the group; without
// them the line after the group is passed over as any other's.
TEST_F(InputFile, ALineDoubledAboveABlankLastTextIsNotTakenForATrailingLine)
{
    const std::vector<std::string> good = GoodLines();
    const struct {
        int group;
        std::vector<std::string> lines;
        const char* says;  // "" where the file opens
    } cases[] = {
        {201, {"600.00", "0.00", "7200.00", "7200.00", " ", ""},
         "Group 201 (member) has 6 lines; it needs exactly 4. Its lines after line 4 give no value, but lines 3 "
         "and 4 are alike, as a line doubled above would leave them, and the group's last line may be a text left "
         "blank: which line holds which value cannot be told."},
        {102, {"Author A", "Author A", "contact@x", "Site", "other", " ", ""},
         "Group 102 (project texts) has 7 lines; it needs exactly 5 (or 4 in the shorter layout of files of "
         "earlier versions). Its lines after line 5 give no value, but lines 1 and 2 are alike"},
        {201, {"600.00", "0.00", "7200.00", "Beam B1", ""}, ""},
        {102, {"Author A", "contact@x", "Site", " ", "other", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, c.lines));
        auto p = NewProject();
        p->extraInputGroups.AddRow(1, "kept");
        std::string message, explanation;
        const int rc = p->LoadInputFile(dir.file("t.s01"), &message, &explanation);
        if (std::string(c.says).empty()) {
            EXPECT_EQ(rc, 0) << explanation;
            continue;
        }
        EXPECT_EQ(rc, -c.group);
        EXPECT_EQ(explanation.rfind(c.says, 0), 0u) << explanation;
        EXPECT_EQ(p->extraInputGroups.GetRow(1, 1), "kept");
    }
}

// A file saved with one data folder opens with another whose model file
// defines a structure type more or fewer (groups 611 and 621 left out: five
// types, fifteen parameter rows): the parameter rows of the types both hold
// are read, those of a type the data folder lacks are told as not taken,
// and a type the file lacks takes the model file's rows, told. Only a file
// that lacks the rows of the member's own structure type is refused.
TEST_F(InputFile, AFileOpensWithAModelFileOfMoreOrFewerStructureTypes)
{
    const std::vector<std::string> good = GoodLines();
    const std::vector<std::string> ints = GroupLines(good, 651), reals = GroupLines(good, 652);
    ASSERT_EQ(ints.size(), 18u);
    ASSERT_EQ(reals.size(), 18u);
    // The file's own value in the first row of each table, so that a row
    // read from the file tells itself from the model file's.
    auto withOwnFirst = [](std::vector<std::string> rows, const std::string& value, std::size_t count) {
        rows[0] = rows[0].substr(0, rows[0].rfind(';') + 1) + value;
        rows.resize(count);
        return rows;
    };
    const std::vector<std::string> eighteen =
        Edited(Edited(good, 651, withOwnFirst(ints, "7", 18)), 652, withOwnFirst(reals, "7.000", 18));
    const std::vector<std::string> fifteen =
        Edited(Edited(good, 651, withOwnFirst(ints, "7", 15)), 652, withOwnFirst(reals, "7.000", 15));
    const std::string model = "\"model001.dat\"";
    auto notTaken = [&](int group) {
        return "group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) +
               "), lines 16 to 18: the rows of structure type 6, which the model file " + model +
               " does not define (it defines structure types 1 to 5), are not taken";
    };
    auto defaults = [&](int group) {
        return "group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) +
               ") holds the rows of structure types 1 to 5 (15 lines); structure type 6 of the model file " + model +
               " takes the model file's rows";
    };
    auto open = [&](const std::vector<std::string>& lines, std::unique_ptr<QELPUU_data>& p, std::string& explanation) {
        textfile::writeLinesAtomic(dir.file("t.s01"), lines);
        p = NewProject();
        p->extraInputGroups.AddRow(1, "kept");
        std::string message;
        return p->LoadInputFile(dir.file("t.s01"), &message, &explanation);
    };
    std::unique_ptr<QELPUU_data> p;
    std::string explanation;

    // The shipped data folder: fifteen rows take the model file's type 6,
    // whatever the project held before.
    const auto shipped = NewProject();
    const Qelvektori& defaultInts = shipped->modelFile.paramInts;
    const Qelvektori& defaultReals = shipped->modelFile.paramReals;
    ASSERT_EQ(defaultInts.rowCount, 18);
    ASSERT_EQ(open(fifteen, p, explanation), 0) << explanation;
    EXPECT_EQ(p->inputFileNotices, (std::vector<std::string>{defaults(651), defaults(652)}));
    ASSERT_EQ(p->modelFile.paramInts.rowCount, 18);
    EXPECT_EQ(p->modelFile.paramInts.GetInt(0, 19), 7);
    EXPECT_DOUBLE_EQ(p->modelFile.paramReals.GetReal(0, 19), 7.0);
    for (int row = 1; row < 18; ++row)
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(p->modelFile.paramInts.GetInt(row, k), defaultInts.GetInt(row, k)) << row << " " << k;
            EXPECT_DOUBLE_EQ(p->modelFile.paramReals.GetReal(row, k), defaultReals.GetReal(row, k)) << row << " " << k;
        }
    {
        // Rows a quick structure changed in the project before are the
        // model file's again.
        auto q = NewProject();
        std::vector<int> changed(20, 5);
        q->modelFile.paramInts.SetRow(16, nullptr, nullptr, changed);
        textfile::writeLinesAtomic(dir.file("t.s01"), fifteen);
        std::string message;
        ASSERT_EQ(q->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
        EXPECT_EQ(q->modelFile.paramInts.GetInt(16, 0), defaultInts.GetInt(16, 0));
    }
    // A roof beam of structure type 6 (roof variant 3) whose file lacks its
    // rows is refused, and the project stays as it was.
    auto roof = NewProject();
    Populate(*roof, 2, 3, 1);
    ASSERT_EQ(roof->StructureTypeCode(), 6);
    roof->SaveInputFile(dir.file("roof.s01"), 0);
    std::vector<std::string> roofLines;
    textfile::readLines(dir.file("roof.s01"), roofLines);
    const std::vector<std::string> roofInts = GroupLines(roofLines, 651);
    const std::vector<std::string> roofFifteen =
        Edited(roofLines, 651, std::vector<std::string>(roofInts.begin(), roofInts.begin() + 15));
    EXPECT_EQ(open(roofFifteen, p, explanation), -651);
    EXPECT_EQ(explanation, "Group 651 (quick-structure integers) has 15 lines, the rows of structure types 1 to 5 (3 "
                           "for each); the member's own structure type, type 6 (group 101, lines 20 and 21), has "
                           "none there.");
    EXPECT_EQ(p->extraInputGroups.GetRow(1, 1), "kept");

    // The data folder of five structure types: eighteen rows give it those
    // of types 1 to 5 and tell type 6's as not taken; the roof beam of type
    // 6 opens as well, its rows not taken. Saved again, the file holds the
    // fifteen rows it read, and opens without a word.
    const std::string path = DataFile("model001.dat");
    std::vector<std::string> modelLines, fewer;
    textfile::readLines(path, modelLines);
    int group = 0;
    for (const auto& line : modelLines) {
        CSVTiedosto::ParseHeader(line, group);
        if (group != 611 && group != 621)
            fewer.push_back(line);
    }
    textfile::writeLinesAtomic(path, fewer);
    ASSERT_EQ(NewProject()->modelFile.paramInts.rowCount, 15);
    ASSERT_EQ(open(eighteen, p, explanation), 0) << explanation;
    EXPECT_EQ(p->inputFileNotices, (std::vector<std::string>{notTaken(651), notTaken(652)}));
    ASSERT_EQ(p->modelFile.paramInts.rowCount, 15);
    EXPECT_EQ(p->modelFile.paramInts.GetInt(0, 19), 7);
    EXPECT_DOUBLE_EQ(p->modelFile.paramReals.GetReal(0, 19), 7.0);
    ASSERT_EQ(p->SaveInputFile(dir.file("again.s01"), 0), 0);
    std::vector<std::string> again;
    textfile::readLines(dir.file("again.s01"), again);
    EXPECT_EQ(GroupLines(again, 651), GroupLines(fifteen, 651));
    EXPECT_EQ(GroupLines(again, 652), GroupLines(fifteen, 652));
    ASSERT_EQ(open(again, p, explanation), 0) << explanation;
    EXPECT_TRUE(p->inputFileNotices.empty()) << testing::PrintToString(p->inputFileNotices);
    ASSERT_EQ(open(roofLines, p, explanation), 0) << explanation;
    EXPECT_EQ(p->inputFileNotices, (std::vector<std::string>{notTaken(651), notTaken(652)}));
}

// A combination's factor rows (group 401) name load cases of group 301 and
// follow the header row of their combination, as the program writes them:
// a row naming a case the file lacks, or whose header is not there (a line
// dropped), is refused naming the line, never a load or a whole
// combination left out of the design without a word.
TEST_F(InputFile, ACombinationsRowsNameItsLoadCasesAndFollowItsHeader)
{
    const std::vector<std::string> good = GoodLines();
    const std::vector<std::string> rows = GroupLines(good, 401);
    auto find = [&](const std::string& start) {
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [&](const std::string& row) { return row.rfind(start, 0) == 0; });
        EXPECT_NE(at, rows.end()) << start;
        return static_cast<std::size_t>(at - rows.begin());
    };
    // LC1 (index 0): a header of type 1 and factor rows of cases 0 and 1.
    const std::size_t factor = find("LC1;0;0;1;"), header = find("LC2;1;2;");
    std::vector<std::string> otherCase = rows, noHeader = rows;
    otherCase[factor].replace(0, 10, "LC1;0;0;3;");
    noHeader.erase(noHeader.begin() + static_cast<std::ptrdiff_t>(header));
    const struct {
        const char* what;
        const std::vector<std::string>& lines;
        std::string says;
    } cases[] = {
        {"a case the file lacks", otherCase,
         "Group 401 (load combinations), line " + std::to_string(factor + 1) +
             ": the load factor row of combination LC1 names load case 4, which does not exist (the project has 3 "
             "load cases)."},
        {"a header dropped", noHeader,
         "Group 401 (load combinations), line " + std::to_string(header + 1) +
             ": the load factor row of combination LC2 (index 1) has no header row of its combination in the "
             "group (a row of that index with its design type), which the program writes before its factor rows."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 401, c.lines));
        auto p = NewProject();
        std::string message, explanation;
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), -401);
        EXPECT_EQ(explanation, c.says);
    }
    // A combination without a factor row (its load cases deleted) opens.
    std::vector<std::string> headerOnly;
    for (const std::string& row : rows)
        if (row.rfind("LC3;", 0) != 0 || row.rfind("LC3;2;0;", 0) != 0)
            headerOnly.push_back(row);
    textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 401, headerOnly));
    std::string message;
    EXPECT_EQ(NewProject()->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
}

// Group 603 holds every numbered setting, one a line. An input file sets
// settings 81, 82, 91 and 308 (the number of calculation points a whole
// number); every other setting is the data folder's, and one the file saved
// otherwise, a setting the data folder lacks and a line the file lacks are
// told with the value the project takes. A setting named twice, or a
// control character in its line, refuses the file naming the group and the
// line.
TEST_F(InputFile, NumberedSettingsAreTakenOrToldOrRefused)
{
    const std::vector<std::string> good = GoodLines();
    const std::vector<std::string> settings = GroupLines(good, 603);
    auto lineOf = [&](const std::string& number) {
        const auto at = std::find_if(settings.begin(), settings.end(),
                                     [&](const std::string& line) { return line.rfind(number + ";", 0) == 0; });
        EXPECT_NE(at, settings.end()) << number;
        return static_cast<int>(at - settings.begin()) + 1;
    };
    const int l33 = lineOf("33"), l81 = lineOf("81"), l91 = lineOf("91"), l1 = lineOf("1");
    const std::string more = std::to_string(settings.size() + 1);
    const struct {
        const char* what;
        int line;          // the line changed (0: one added at the end)
        std::string text;  // its text ("-": the line dropped)
        int code;
        std::string says;  // the explanation of a refusal, else the one notice ("": none)
    } cases[] = {
        {"33 otherwise", l33, "33;250.000", 0,
         "setting 33 that the file saved as 250 (group 603 line " + std::to_string(l33) +
             ") is not taken: an input file sets settings 81, 82, 91 and 308 only, and the project keeps 100, the "
             "data folder's"},
        {"1 a fraction", l1, "1;1.5", 0,
         "setting 1 that the file saved as 1.5 (group 603 line " + std::to_string(l1) +
             ") is not taken: an input file sets settings 81, 82, 91 and 308 only, and the project keeps 1, the data "
             "folder's"},
        {"81 taken", l81, "81;7.500", 0, ""},
        {"91 taken", l91, "91;60", 0, ""},
        {"81 dropped", l81, "-", 0,
         "group 603 (numbered settings) lacks the line of setting 81, which the program writes for every setting: "
         "the project takes 0 for it, the data folder's"},
        {"no such setting", 0, "9999;1.000", 0,
         "setting 9999 that the file saved as 1 (group 603 line " + more +
             ") is not taken: the model file \"model001.dat\" of the data folder has no such setting"},
        {"81 twice", 0, "81;7.500", -603,
         "Group 603 (numbered settings), line " + more + ": setting 81 stands twice, in lines " +
             std::to_string(l81) + " and " + more + "; the program writes each setting once."},
        {"91 a fraction", l91, "91;40.5", -603,
         "Group 603 (numbered settings), line " + std::to_string(l91) +
             ": setting 91 (the number of calculation points) is 40.5, not a whole number."},
        {"a NUL", l81, std::string("81;7.500\0", 9), -603,
         "Group 603 (numbered settings), line " + std::to_string(l81) +
             ": \"81;7.500\\x00\" is not a setting of the form number;value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = settings;
        if (c.line == 0)
            lines.push_back(c.text);
        else if (c.text == "-")
            lines.erase(lines.begin() + (c.line - 1));
        else
            lines[static_cast<std::size_t>(c.line - 1)] = c.text;
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 603, lines));
        auto p = NewProject();
        std::string message, explanation;
        const int code = p->LoadInputFile(dir.file("t.s01"), &message, &explanation);
        ASSERT_EQ(code, c.code) << explanation;
        if (code < 0) {
            EXPECT_EQ(explanation, c.says);
            continue;
        }
        if (c.says.empty())
            EXPECT_TRUE(p->inputFileNotices.empty()) << testing::PrintToString(p->inputFileNotices);
        else
            EXPECT_EQ(p->inputFileNotices, std::vector<std::string>{c.says});
    }
    // What the file sets is set as written.
    std::vector<std::string> lines = settings;
    lines[static_cast<std::size_t>(l81 - 1)] = "81;7.500";
    textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 603, lines));
    auto p = NewProject();
    std::string message;
    ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
    double v = 0.0;
    EXPECT_TRUE(p->Setting(81, v));
    EXPECT_EQ(v, 7.5);
}

// The program writes a line for each variable of the vibration and
// functions sheets (groups 604 and 612): a parameter or structure variable
// whose line the file lacks is told with the value the project takes for
// it, never taken as the sheet's without a word; a control character in a
// line refuses the file, never read as the value before it.
TEST_F(InputFile, ASheetVariableTheFileLacksIsToldAndAStrayByteRefused)
{
    const std::vector<std::string> good = GoodLines();
    auto without = [&](int group, std::initializer_list<const char*> names) {
        std::vector<std::string> lines;
        for (const std::string& line : GroupLines(good, group)) {
            bool dropped = false;
            for (const char* name : names)
                dropped = dropped || line.rfind(std::string(name) + ";", 0) == 0;
            if (!dropped)
                lines.push_back(line);
        }
        return Edited(good, group, lines);
    };
    const struct {
        int group;
        std::initializer_list<const char*> dropped;
        const char* notice;
    } cases[] = {
        {604, {"a_limit"},
         "group 604 (the variables of the vibration sheet \"vibration001.dat\") lacks the line of \"a_limit\", which "
         "the program writes for each variable: the project takes 1.5 for it"},
        {604, {"b_limit", "f1_limit", "s"},
         "group 604 (the variables of the vibration sheet \"vibration001.dat\") lacks the lines of \"b_limit\", "
         "\"f1_limit\" and \"s\", which the program writes for each variable: the project takes 100, 8 and 600 for "
         "them"},
        {612, {"SC"},
         "group 612 (the variables of the functions sheet \"functions001.dat\") lacks the line of \"SC\", which the "
         "program writes for each variable: the project takes 1 for it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        textfile::writeLinesAtomic(dir.file("t.s01"), without(c.group, c.dropped));
        auto p = NewProject();
        std::string message;
        ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
        EXPECT_EQ(p->inputFileNotices, std::vector<std::string>{c.notice});
    }
    // Every line there: nothing is told.
    textfile::writeLinesAtomic(dir.file("t.s01"), good);
    auto p = NewProject();
    std::string message;
    ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
    EXPECT_TRUE(p->inputFileNotices.empty()) << testing::PrintToString(p->inputFileNotices);

    std::vector<std::string> lines = GroupLines(good, 604);
    const auto f1 = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.rfind("f1_limit;", 0) == 0; });
    ASSERT_NE(f1, lines.end());
    *f1 = std::string("f1_limit;8\0", 11);
    textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 604, lines));
    std::string explanation;
    EXPECT_EQ(NewProject()->LoadInputFile(dir.file("t.s01"), &message, &explanation), -604);
    EXPECT_EQ(explanation, "Group 604 (design settings), line " + std::to_string(f1 - lines.begin() + 1) +
                               " holds a NUL byte (character code 0) at character 11, which no line of an input file "
                               "holds: the file is damaged.");
    EXPECT_EQ(message, "604, line " + std::to_string(f1 - lines.begin() + 1) + ": pal=-2 (f1_limit;8\\x00)");
}

// No line of any group holds a control character but tab (nor DEL): the
// file is refused naming the group and the line, and the program writes a
// text that holds one (a line break pasted into a name, a note) with a
// blank in its place, so that every file it writes opens.
TEST_F(InputFile, AControlCharacterInAnyLineIsRefusedAndNeverWritten)
{
    const std::vector<std::string> good = GoodLines();
    // The byte put into line `line` of the group before its character at.
    const struct {
        int group;
        int line;
        std::size_t at;
        char byte;
        const char* words;
    } cases[] = {
        {110, 1, 7, '\0', "a NUL byte (character code 0)"},
        {102, 3, 4, '\x0b', "the control character of code 11"},
        {201, 4, 0, '\x1b', "the control character of code 27"},
        {501, 1, 1, '\x7f', "the control character of code 127"},
        {903, 1, 4, '\r', "the control character of code 13"},
        {108, 1, 1, '\x01', "the control character of code 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        std::vector<std::string> lines = GroupLines(good, c.group);
        ASSERT_GE(static_cast<int>(lines.size()), c.line);
        std::string& line = lines[static_cast<std::size_t>(c.line - 1)];
        ASSERT_LE(c.at, line.size()) << line;
        line.insert(c.at, 1, c.byte);
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, lines));
        auto p = NewProject();
        p->extraInputGroups.AddRow(1, "kept");
        std::string message, explanation;
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), -c.group);
        const std::string where = "Group " + std::to_string(c.group) + " (" + QELPUU_data::InputGroupTopic(c.group) +
                                  "), line " + std::to_string(c.line);
        if (c.group == 108) {
            // A number line's own rule refuses it first.
            EXPECT_EQ(explanation.rfind(where + ": ", 0), 0u) << explanation;
        } else {
            EXPECT_EQ(explanation, where + " holds " + c.words + " at character " + std::to_string(c.at + 1) +
                                       ", which no line of an input file holds: the file is damaged.");
        }
        EXPECT_EQ(p->extraInputGroups.GetRow(1, 1), "kept");
    }

    // A tab is taken; a line break or another control character in a
    // text is written as a blank.
    auto p = NewProject();
    Populate(*p, 1, 1, 1);
    p->geometry.memberName = "Beam\nB1";
    p->projectTexts[2] = "Site\x01" "A";
    p->notes.AddRow(500, "column\tnote\r");
    p->SaveInputFile(dir.file("texts.s01"), 0);
    auto q = NewProject();
    std::string message;
    ASSERT_EQ(q->LoadInputFile(dir.file("texts.s01"), &message), 0) << message;
    EXPECT_EQ(q->geometry.memberName, "Beam B1");
    EXPECT_EQ(q->projectTexts[2], "Site A");
    ASSERT_EQ(q->notes.GetRowCount(500), 2);
    EXPECT_EQ(q->notes.GetRow(500, 2), "column\tnote ");
}

// A number line takes blanks before and after the number, as every number
// the program reads does, and refuses one inside it.
TEST_F(InputFile, ANumberLineTakesBlanksAroundTheNumberOnly)
{
    const std::vector<std::string> good = GoodLines();
    std::vector<std::string> member = GroupLines(good, 201);
    ASSERT_EQ(member[2], "7200.00");
    for (const char* span : {" 7200.00", "7200.00 ", "\t7200\t"}) {
        SCOPED_TRACE(span);
        member[2] = span;
        textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 201, member));
        auto p = NewProject();
        std::string message;
        ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
        EXPECT_EQ(p->geometry.spanLength, 7200.0);
    }
    member[2] = "7 200";
    textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 201, member));
    std::string message, explanation;
    EXPECT_EQ(NewProject()->LoadInputFile(dir.file("t.s01"), &message, &explanation), -201);
    EXPECT_EQ(explanation, "Group 201 (member), line 3: the member length \"7 200\" is not a number.");
}

// A file that begins with a byte-order mark or whose lines end with a
// carriage return alone is refused saying so, not as a file without a
// header.
TEST_F(InputFile, AByteOrderMarkOrCarriageReturnLineEndsAreRefusedSayingSo)
{
    const std::vector<std::string> good = GoodLines();
    std::string text;
    for (const auto& line : good)
        text += line + "\n";
    std::string crOnly = text;
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    const struct {
        const char* what;
        std::string content;
        std::string says;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF" + text,
         "it begins with a byte-order mark (the bytes EF BB BF), which an input file does not hold; save it as UTF-8 "
         "text without the mark."},
        {"UTF-16 mark", "\xFF\xFE" + text, "it begins with the byte-order mark of a UTF-16 text (the bytes FF FE)"},
        {"CR line ends", crOnly,
         "its lines end with a carriage return alone (character code 13), where the lines of an input file end with "
         "a line feed (code 10, or 13 and 10); save it with such line ends."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("t.s01", c.content);
        auto p = NewProject();
        std::string message, explanation;
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), -4);
        EXPECT_EQ(explanation.rfind("The file is not read as a Veltrano input file: ", 0), 0u) << explanation;
        EXPECT_NE(explanation.find(c.says), std::string::npos) << explanation;
    }
    // With CR LF line ends it opens.
    std::string crLf;
    for (const auto& line : good)
        crLf += line + "\r\n";
    dir.write("t.s01", crLf);
    std::string message;
    EXPECT_EQ(NewProject()->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
}

// Files of earlier versions hold groups 101, 102, 605, 606, 609, 610, 801
// and the fire groups 625, 626 and 629 in shorter layouts: such a file opens
// with the values the reader gives the lines they lack (1 for the roof
// variant and the vibration method, an empty fifth text, the fourth factor
// for the fifth, 0 for the second family integer; the design settings of
// the lines lacked keep the project's), and the opening tells each group,
// that it holds the shorter layout and the values taken. Every other count
// is refused.
TEST_F(InputFile, TheShorterLayoutsOfEarlierVersionsOpenAndAreTold)
{
    const std::vector<std::string> good = GoodLines();
    auto cut = [&](int group, std::size_t lines) {
        std::vector<std::string> kept = GroupLines(good, group);
        kept.resize(lines);
        return Edited(good, group, kept);
    };
    const std::string layout = " lines, the shorter layout of files of earlier versions: ";
    const struct {
        int group;
        std::vector<std::string> lines;
        std::string told;
    } cases[] = {
        {101, cut(101, 20),
         "group 101 (general settings) holds 20" + layout +
             "lines 21 and 22, which it lacks, are taken as 1 (the roof variant) and 1 (the vibration method)"},
        {102, cut(102, 4),
         "group 102 (project texts) holds 4" + layout +
             "line 5, which it lacks, is taken as an empty text (the fifth project text)"},
        {605, cut(605, 2),
         "group 605 (design settings) holds 2" + layout + "line 3, which it lacks, is taken as 12.5 mm (the pre-camber)"},
        {606, cut(606, 4),
         "group 606 (design settings) holds 4" + layout +
             "lines 5 to 8, which it lacks, are taken as 0 (the serviceability design switch), 1 (the "
             "design-situation switch), 2 (the ply-beam mode) and 1 (the tapered-edge shear check)"},
        {609, cut(609, 2),
         "group 609 (design settings) holds 2" + layout +
             "line 3, which it lacks, is taken as 3 (the load position for lateral-torsional buckling)"},
        {610, Edited(good, 610, {"1.3", "1.0", "1.25", "1.1"}),
         "group 610 (design settings) holds 4" + layout +
             "line 5, which it lacks, is taken as 1.1 (the fifth factor, the value of line 4)"},
        {801, cut(801, 2),
         "group 801 (section choice) holds 2" + layout +
             "line 3, which it lacks, is taken as 0 (the second family integer)"},
        {625, cut(625, 2),
         "group 625 (fire design settings) holds 2" + layout +
             "line 3, which it lacks, is taken as 7.5 mm (the pre-camber)"},
        {626, cut(626, 4),
         "group 626 (fire design settings) holds 4" + layout +
             "lines 5 to 8, which it lacks, are taken as 1 (the serviceability design switch), 0 (the "
             "design-situation switch), 1 (the ply-beam mode) and 0 (the tapered-edge shear check)"},
        {629, cut(629, 2),
         "group 629 (fire design settings) holds 2" + layout +
             "line 3, which it lacks, is taken as 2 (the load position for lateral-torsional buckling)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        textfile::writeLinesAtomic(dir.file("t.s01"), c.lines);
        auto p = NewProject();
        // What the project holds before: kept where the file lacks it.
        p->roofVariant = 3;
        p->vibrationMethod = 2;
        p->projectTexts[4] = "before";
        p->familyInts[1] = 5;
        p->coldSettings.SetReal(4, 12.5);
        p->fireSettings.SetReal(4, 7.5);
        const struct {
            int n, cold, fire;
        } ints[] = {{7, 0, 1}, {1, 1, 0}, {12, 2, 1}, {13, 1, 0}, {14, 3, 2}};
        for (const auto& i : ints) {
            p->coldSettings.SetInt(i.n, i.cold);
            p->fireSettings.SetInt(i.n, i.fire);
        }
        std::string message;
        ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
        EXPECT_EQ(p->inputFileNotices, std::vector<std::string>{c.told});
        switch (c.group) {
        case 101:
            EXPECT_EQ(p->roofVariant, 1);
            EXPECT_EQ(p->vibrationMethod, 1);
            break;
        case 102:
            EXPECT_EQ(p->projectTexts, (std::array<std::string, 5>{"Author A", "contact@x", "Site", " ", " "}));
            break;
        case 605:
            EXPECT_EQ(p->coldSettings.Real(4), 12.5);
            break;
        case 610:
            EXPECT_EQ(p->materials.systemFactorNormal, 1.1);
            EXPECT_EQ(p->materials.systemFactorFire, 1.1);
            break;
        case 801:
            EXPECT_EQ(p->familyInts[1], 0);
            break;
        default:
            break;
        }
        if (c.group == 606) {
            EXPECT_EQ(p->coldSettings.Int(7), 0);
            EXPECT_EQ(p->coldSettings.Int(12), 2);
            EXPECT_EQ(p->coldSettings.Int(13), 1);
        }
        if (c.group == 609) {
            EXPECT_EQ(p->coldSettings.Int(14), 3);
        }
    }
    // A count of no layout: refused as before, saying which counts a group
    // takes.
    const struct {
        int group;
        std::size_t lines;
        std::string says;
    } refused[] = {
        {101, 21, "Group 101 (general settings) has 21 lines; it needs exactly 22 (or 20 in the shorter layout of "
                  "files of earlier versions)."},
        {606, 5, "Group 606 (design settings) has 5 lines; it needs exactly 8 (or 4 in the shorter layout of files "
                 "of earlier versions)."},
        {626, 7, "Group 626 (fire design settings) has 7 lines; it needs exactly 8 (or 4 in the shorter layout of "
                 "files of earlier versions)."},
        {801, 1, "Group 801 (section choice) has 1 line; it needs exactly 3 (or 2 in the shorter layout of files of "
                 "earlier versions)."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.group);
        textfile::writeLinesAtomic(dir.file("t.s01"), cut(c.group, c.lines));
        std::string message, explanation;
        EXPECT_EQ(NewProject()->LoadInputFile(dir.file("t.s01"), &message, &explanation), -c.group);
        EXPECT_EQ(explanation, c.says);
    }
}

// The saved name of a section (group 802 line 3, 811 to 815 alike, 808
// line 2) names the row saved with it, as the program writes them. Where a
// damaged name (another name, a blank, the name of another row of the
// library) is not the row's, the member keeps the section of the saved row,
// never the library's first row or the row of the damaged name, and the
// opening tells the name as saved and the section the member has.
TEST_F(InputFile, ASavedSectionNameThatIsNotItsRowsIsToldAndTheRowTaken)
{
    const struct {
        int family, group;
        const char* kind;
    } cases[] = {{1, 802, "section"}, {4, 813, "section"}, {0, 808, "I-joist"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        auto p = NewProject();
        Populate(*p, 1, 1, c.family);
        SectionLibrary& library = *sectionfamily::Library(*p, c.family);
        ASSERT_GT(library.rowCount, 0);
        library.activeRow = library.rowCount - 1;
        const std::string name = library.GetText(library.activeRow, SectionText::Name);
        std::vector<std::string> damagedNames = {"abc", " "};
        if (library.rowCount > 1)
            damagedNames.push_back(library.GetText(0, SectionText::Name));
        ASSERT_EQ(p->SaveInputFile(dir.file("saved.s01"), 0), 0);
        std::vector<std::string> good;
        ASSERT_EQ(textfile::readLines(dir.file("saved.s01"), good), 0);
        const std::size_t nameLine = c.group == 808 ? 2 : 3;
        const std::string size = " (" + num::general(library.GetReal(library.activeRow, SectionReal::Width), 6) +
                                 " x " + num::general(library.GetReal(library.activeRow, SectionReal::Height), 6) +
                                 " mm)";
        for (const std::string& damaged : damagedNames) {
            SCOPED_TRACE(damaged);
            std::vector<std::string> lines = GroupLines(good, c.group);
            ASSERT_EQ(lines.at(nameLine - 1), name);
            lines[nameLine - 1] = damaged;
            textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, c.group, lines));
            auto q = NewProject();
            std::string message;
            ASSERT_EQ(q->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
            const SectionLibrary& now = *sectionfamily::Library(*q, c.family);
            ASSERT_TRUE(now.HasSection());
            EXPECT_EQ(now.GetText(now.activeRow, SectionText::Name), name);
            EXPECT_EQ(now.CountByName(name), 1);
            EXPECT_EQ(q->inputFileNotices,
                      std::vector<std::string>{"the " + std::string(c.kind) + " name \"" + damaged +
                                               "\" that the file saved (group " + std::to_string(c.group) + " line " +
                                               std::to_string(nameLine) + ") is not the name of the " + c.kind +
                                               " row it saved with it (line " + std::to_string(nameLine + 1) +
                                               "): the member keeps the " + c.kind + " of that row, " + name + size});
            EXPECT_TRUE(q->sectionNotices.empty()) << testing::PrintToString(q->sectionNotices);
        }
    }
}

// A material that the material table no longer names (group 700) opens
// with the row the file saved (group 701 line 8), and the data-folder
// notices say so, naming the material as saved and as the project has it.
TEST_F(InputFile, AMaterialTheTableNoLongerNamesIsTold)
{
    const std::vector<std::string> good = GoodLines();
    const std::string saved = GroupLines(good, 700).at(0);
    const std::string row = GroupLines(good, 701).at(7);
    // The material table's name of the row (group 21) renamed.
    CSVTiedosto table;
    ASSERT_EQ(table.LoadFromFile(DataFile("Material001.dat")), 0);
    ASSERT_EQ(table.GetRow(21, std::stoi(row)), saved);
    table.SetRow(21, std::stoi(row), "Renamed");
    ASSERT_EQ(table.SaveToFile(nullptr), 0);
    textfile::writeLinesAtomic(dir.file("t.s01"), good);
    auto p = NewProject();
    std::string message;
    ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
    EXPECT_EQ(std::to_string(p->materials.materialRow), row);
    EXPECT_EQ(p->dataFolderNotices,
              std::vector<std::string>{"the material \"" + saved +
                                       "\" that the file saved (group 700 line 1) is not in the material table "
                                       "\"Material001.dat\": the project takes the material of the row the file "
                                       "saved (group 701 line 8), row " + row + ", \"Renamed\""});
}

TEST_F(InputFile, MissingLibraryRowIsRestoredInMemoryOnly)
{
    const std::vector<std::string> good = GoodLines();
    CSVTiedosto saved;
    saved.LoadFromStrings(good);
    const std::string libraryName = saved.GetRow(802, 1);
    const std::string row = "2x45x200 own;2;1;90;200;0;0;0;0;0;0;0;0";
    // the saved row is unknown to the library; line 1 points outside the data folder
    textfile::writeLinesAtomic(dir.file("t.s01"),
                               Edited(good, 802, {"/elsewhere/" + libraryName, "0", "2x45x200 own", row}));
    const std::string libraryText = testutil::readAll(DataFile(libraryName));

    auto p = NewProject();
    p->profiles.heightLimit = 0.0;  // no size filter
    const auto files = Snapshot();
    std::string message;
    EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
    EXPECT_EQ(Snapshot(), files);
    EXPECT_EQ(testutil::readAll(DataFile(libraryName)), libraryText);
    ASSERT_TRUE(p->profiles.HasSection());
    EXPECT_STREQ(p->profiles.GetText(p->profiles.activeRow, 0), "2x45x200 own");
    EXPECT_TRUE(p->profiles.modified);
    EXPECT_EQ(p->profiles.FileName(), DataFile(libraryName));
}

// An opened file whose member's section the library now gives otherwise
// than the row the file saved: the member takes the library's row of that
// name (the lookup by name stays), and the project's section notices name
// the section as saved and as the member now has it, for every family's
// library. A file opened while the library gives the row as saved, and a
// library changed in another row, tell nothing.
TEST_F(InputFile, AnOpenTellsWhereTheLibraryGivesTheSavedSectionOtherwise)
{
    const struct {
        int family;
        const char* section;
        double B, H;
    } cases[] = {{0, nullptr, 0.0, 0.0},                {1, "45x245", 45.0, 245.0},
                 {2, "Ribbed 200x45-25", 1200.0, 225.0}, {3, nullptr, 0.0, 0.0},
                 {4, "Glued I 135x300", 135.0, 300.0},   {5, nullptr, 0.0, 0.0},
                 {6, nullptr, 0.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        auto p = NewProject();
        Populate(*p, 1, 1, c.family);
        SectionLibrary& library = *sectionfamily::Library(*p, c.family);
        ASSERT_GT(library.rowCount, 0);
        library.activeRow = c.section ? library.FindByName(c.section) : 0;
        ASSERT_TRUE(library.HasSection());
        const std::string name = library.GetText(library.activeRow, SectionText::Name);
        const double B = library.GetReal(library.activeRow, SectionReal::Width);
        const double H = library.GetReal(library.activeRow, SectionReal::Height);
        if (c.section) {
            EXPECT_EQ(B, c.B);
            EXPECT_EQ(H, c.H);
        }
        ASSERT_EQ(p->SaveInputFile(dir.file("saved.s01"), 0), 0);
        const std::string path = library.FileName();
        ASSERT_EQ(textfile::fileNameOf(path).empty(), false);

        auto open = [&] {
            auto q = NewProject();
            std::string message;
            EXPECT_GE(q->LoadInputFile(dir.file("saved.s01"), &message), 0) << message;
            return q;
        };
        auto sizeOf = [](double b, double h) {
            char text[64];
            std::snprintf(text, sizeof text, " (%g x %g mm)", b, h);
            return std::string(text);
        };
        auto q = open();
        EXPECT_TRUE(q->sectionNotices.empty()) << testing::PrintToString(q->sectionNotices);

        // The library's row of that name 100 mm deeper; another row changed
        // alone tells nothing.
        std::vector<std::string> lines;
        ASSERT_EQ(textfile::readLines(path, lines), 0);
        const std::size_t heightField = 1 + static_cast<std::size_t>(library.IntCount()) + 1;
        auto deeper = [&](const std::string& rowName) {
            std::vector<std::string> changed = lines;
            for (std::string& line : changed) {
                if (line.rfind(rowName + ";", 0) != 0)
                    continue;
                std::vector<std::string> fields;
                std::size_t start = 0;
                for (std::size_t at; (at = line.find(';', start)) != std::string::npos; start = at + 1)
                    fields.push_back(line.substr(start, at - start));
                fields.push_back(line.substr(start));
                fields[heightField] = std::to_string(H + 100.0);
                line.clear();
                for (std::size_t k = 0; k < fields.size(); ++k)
                    line += (k ? ";" : "") + fields[k];
            }
            return changed;
        };
        std::string other;
        for (int r = 0; r < library.rowCount && other.empty(); ++r)
            if (library.GetText(r, SectionText::Name) != name)
                other = library.GetText(r, SectionText::Name);
        if (!other.empty()) {
            ASSERT_EQ(textfile::writeLinesAtomic(path, deeper(other)), 0);
            q = open();
            EXPECT_TRUE(q->sectionNotices.empty()) << testing::PrintToString(q->sectionNotices);
        }
        ASSERT_EQ(textfile::writeLinesAtomic(path, deeper(name)), 0);
        // The saved row: group 808 line 3 for an I-joist, else line 4 of
        // the family's group (802, 811 to 815).
        const std::string savedAt = c.family == 0 ? std::string("group 808 line 3")
                                                  : "group " + std::to_string(c.family == 1 ? 802 : 809 + c.family) +
                                                        " line 4";
        q = open();
        const SectionLibrary& now = *sectionfamily::Library(*q, c.family);
        ASSERT_TRUE(now.HasSection());
        EXPECT_EQ(now.GetText(now.activeRow, SectionText::Name), name);
        EXPECT_EQ(now.GetReal(now.activeRow, SectionReal::Height), H + 100.0);
        ASSERT_EQ(q->sectionNotices.size(), 1u) << testing::PrintToString(q->sectionNotices);
        EXPECT_EQ(q->sectionNotices[0], "the section " + name + sizeOf(B, H) +
                                            " that the file saved (" + savedAt + ") is not in the library file " +
                                            textfile::fileNameOf(path) +
                                            " as it was saved: the member now has the library's section " + name +
                                            sizeOf(B, H + 100.0));
        ASSERT_EQ(textfile::writeLinesAtomic(path, lines), 0);
    }
}

// The I-joist's row is saved with its name: where the library now gives
// another value of the joist of that name than its size, the notice names
// the field; where the library no longer has the joist, the member keeps
// the saved row (kept for the session, as the other libraries' rows are).
TEST_F(InputFile, AnOpenKeepsOrTellsTheSavedIJoist)
{
    auto p = NewProject();
    Populate(*p, 1, 1, 0);
    ASSERT_TRUE(p->joists.HasSection());
    const std::string name = p->joists.GetText(p->joists.activeRow, 0);
    ASSERT_EQ(p->SaveInputFile(dir.file("saved.s01"), 0), 0);
    const std::string path = p->joists.FileName();
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(path, lines), 0);

    // Vz,Rk (field 18) 7.89 -> 7.5 kN.
    std::vector<std::string> changed = lines;
    for (std::string& line : changed) {
        if (line.rfind(name + ";", 0) != 0)
            continue;
        std::size_t at = 0;
        for (int k = 1; k < 18; ++k)
            at = line.find(';', at) + 1;
        const std::size_t end = line.find(';', at);
        ASSERT_EQ(line.substr(at, end - at), "7.89");
        line.replace(at, end - at, "7.5");
    }
    ASSERT_EQ(textfile::writeLinesAtomic(path, changed), 0);
    auto q = NewProject();
    std::string message;
    ASSERT_GE(q->LoadInputFile(dir.file("saved.s01"), &message), 0) << message;
    ASSERT_EQ(q->sectionNotices.size(), 1u) << testing::PrintToString(q->sectionNotices);
    const std::string size = " (47 x " + num::general(p->joists.GetReal(p->joists.activeRow, 1), 6) + " mm)";
    EXPECT_EQ(q->sectionNotices[0], "the section " + name + size + ", field 18 of its row 7.890 that the file saved "
                                        "(group 808 line 3) is not in the library file " + textfile::fileNameOf(path) +
                                        " as it was saved: the member now has the library's section " + name + size +
                                        ", field 18 of its row 7.500");

    // The joist gone from the library file: the saved row.
    changed = lines;
    std::erase_if(changed, [&](const std::string& line) { return line.rfind(name + ";", 0) == 0; });
    ASSERT_EQ(textfile::writeLinesAtomic(path, changed), 0);
    q = NewProject();
    ASSERT_GE(q->LoadInputFile(dir.file("saved.s01"), &message), 0) << message;
    EXPECT_TRUE(q->sectionNotices.empty()) << testing::PrintToString(q->sectionNotices);
    ASSERT_TRUE(q->joists.HasSection());
    EXPECT_EQ(q->joists.GetText(q->joists.activeRow, 0), name);
    EXPECT_EQ(q->joists.GetReal(q->joists.activeRow, JoistReal::Height), p->joists.GetReal(p->joists.activeRow, 1));
    EXPECT_TRUE(q->joists.modified);
    EXPECT_EQ(testutil::readAll(path).find(name + ";"), std::string::npos);
}

// Group 804 holds the file of the first hanger library, which the reader
// loads into the first library: never the file of the library the hanger
// window showed last. Here the first library has no file and the window
// showed library 2 (User_Hangers): the project read back keeps the first
// library of its reset.
TEST_F(InputFile, FirstHangerLibraryIsNotReplacedByTheOneLastShown)
{
    auto source = NewProject();
    auto& shown = source->connectorLibraries[2];
    ASSERT_NE(shown->LoadLibrary(DataFile("User_Hangers.h04")), ConnectorVektori::FileMissing);
    source->connectorLibraries[0] = std::make_unique<ConnectorVektori>(100, 500);
    source->SetCurrentConnectorLibrary(shown.get());
    source->SaveInputFile(dir.file("shown.s01"), 0);

    auto p = NewProject();
    const std::string reset = p->connectorLibraries[0]->LibraryFile().FileName();
    ASSERT_GT(reset.size(), 3u);
    ASSERT_NE(reset, DataFile("User_Hangers.h04"));
    EXPECT_EQ(p->LoadInputFile(dir.file("shown.s01"), nullptr), 0);
    EXPECT_EQ(p->connectorLibraries[0]->LibraryFile().FileName(), reset);
    EXPECT_EQ(p->connectorLibraries[2]->LibraryFile().FileName(), DataFile("User_Hangers.h04"));
}

TEST_F(InputFile, ConnectorLibrariesOnlyFromTheDataFolder)
{
    auto source = NewProject();
    source->SaveInputFile(dir.file("good.s01"), 0);
    std::vector<std::string> good;
    textfile::readLines(dir.file("good.s01"), good);
    // a hanger library outside the data folder with the same name as none inside
    dir.write("outside.h04", "[ ==== 21 ==== ]\nX;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1\n");
    textfile::writeLinesAtomic(dir.file("t.s01"), Edited(good, 804, {dir.file("outside.h04")}));
    auto p = NewProject();
    const std::string before = p->CurrentConnectorLibrary()->LibraryFile().FileName();
    EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), nullptr), 0);
    EXPECT_EQ(p->CurrentConnectorLibrary()->LibraryFile().FileName(), before);
    ASSERT_EQ(p->dataFolderNotices.size(), 1u) << testing::PrintToString(p->dataFolderNotices);
    EXPECT_NE(p->dataFolderNotices[0].find("(group 804 line 1) is not in the data folder"), std::string::npos)
        << p->dataFolderNotices[0];
}

// A hanger library the file names that the data folder does not give (no
// file of that name, or one that is no hanger library) leaves the library
// of its place as it was: the file opens, and the data-folder notices name
// the library as saved, where the file names it, why it was not taken and
// what the project keeps; a place that group 804 and line 1 of group 809
// both name is told once.
TEST_F(InputFile, AHangerLibraryTheDataFolderLacksIsToldNotSkipped)
{
    const std::vector<std::string> good = GoodLines();
    std::vector<std::string> five = GroupLines(good, 809);
    ASSERT_EQ(five.size(), 5u);
    ASSERT_EQ(GroupLines(good, 804), std::vector<std::string>{five[0]});
    dir.write("EC5_EN/broken.h04", "no hangers here\n");
    auto at809 = [&](std::size_t line, const std::string& name) {
        std::vector<std::string> lines = five;
        lines[line - 1] = name;
        return lines;
    };
    const std::string kept = "the project keeps the hanger library \"" + five[0] + "\" in its place";
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> notices;
    } cases[] = {
        {"the library as saved", good, {}},
        {"gone from the folder, named twice",
         Edited(Edited(good, 804, {"gone.h04"}), 809, at809(1, "gone.h04")),
         {"the hanger library \"gone.h04\" that the file saved (group 804 line 1) is not in the data folder: " +
          kept}},
        {"no hanger library", Edited(good, 809, at809(1, "broken.h04")),
         {"the hanger library \"broken.h04\" that the file saved (group 809 line 1) was not read (its content is "
          "no hanger library: line 1 \"no hangers here\" stands before the first group header, where every hanger "
          "library begins with one (after its comment lines), so it was not read): " + kept}},
        {"a place without a library", Edited(good, 809, at809(3, "gone.h04")),
         {"the hanger library \"gone.h04\" that the file saved (group 809 line 3) is not in the data folder: the "
          "project has no hanger library in its place"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        textfile::writeLinesAtomic(dir.file("t.s01"), c.lines);
        auto p = NewProject();
        std::string message;
        ASSERT_EQ(p->LoadInputFile(dir.file("t.s01"), &message), 0) << message;
        EXPECT_EQ(p->dataFolderNotices, c.notices);
        EXPECT_EQ(p->connectorLibraries[0]->LibraryFile().FileName(), DataFile(five[0]));
        EXPECT_TRUE(p->sectionNotices.empty()) << testing::PrintToString(p->sectionNotices);
    }
}

// The vibration method (group 101 line 22) selects the vibration sheet that
// row n of the model file's group 62 names. The program numbers the methods
// from 1: a method below 1 refuses the file. A method whose sheet the data
// folder does not give (the model file names none for it, or the sheet is
// not there) leaves the project's sheet as it was: the
// file opens, and the data-folder notices say so.
TEST_F(InputFile, AVibrationMethodWithoutItsSheetIsToldOrRefused)
{
    const std::vector<std::string> good = GoodLines();
    std::vector<std::string> model;
    ASSERT_EQ(textfile::readLines(DataFile("model001.dat"), model), 0);
    const auto sheets = std::find(model.begin(), model.end(), "[ ==== 62 ==== ]");
    ASSERT_GE(model.end() - sheets, 4);
    ASSERT_EQ(*(sheets + 3), "vibration001.dat");
    *(sheets + 2) = "gone.dat";
    ASSERT_EQ(textfile::writeLinesAtomic(DataFile("model001.dat"), model), 0);
    auto method = [&good](const std::string& value) {
        std::vector<std::string> lines = GroupLines(good, 101);
        lines.at(21) = value;
        return Edited(good, 101, lines);
    };
    const std::string kept = ", and the project keeps the vibration sheet \"vibration001.dat\"";
    const struct {
        const char* what;
        std::string value;
        int code;
        std::string told;  // the explanation of a refusal, or the notice
    } cases[] = {
        {"the sheet of the model file", "1", 0, ""},
        {"a method the model file has no sheet for", "4", 0,
         "the vibration method 4 that the file saved (group 101 line 22): the model file \"model001.dat\" names no "
         "vibration sheet for it (its group 62 names 3)" + kept},
        {"a sheet not in the data folder", "2", 0,
         "the vibration method 2 that the file saved (group 101 line 22): its vibration sheet \"gone.dat\" is not in "
         "the data folder" + kept},
        {"method 0", "0", -101,
         "Group 101 (general settings), line 22: the vibration method is 0, outside 1 to 100."},
        {"a negative method", "-2", -101,
         "Group 101 (general settings), line 22: the vibration method is -2, outside 1 to 100."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        textfile::writeLinesAtomic(dir.file("t.s01"), method(c.value));
        auto p = NewProject();
        const std::string sheet = p->vibrationSheet.FileName();
        std::string message, explanation;
        EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), c.code) << explanation;
        EXPECT_EQ(p->vibrationSheet.FileName(), sheet);
        if (c.code < 0) {
            EXPECT_EQ(explanation, c.told);
            EXPECT_TRUE(p->dataFolderNotices.empty());
        } else {
            EXPECT_EQ(p->dataFolderNotices, c.told.empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.told});
            EXPECT_EQ(p->vibrationMethod, std::stoi(c.value));
        }
    }
}

} // namespace

namespace {

TEST_F(InputFile, VibrationLoadsAfterReading)
{
    auto source = NewProject();
    source->vibrationSheet.SetVariableFromLine("DeadLoad;0.5");
    source->vibrationSheet.SetVariableFromLine("LiveLoad;2.0");
    source->SaveInputFile(dir.file("v.s01"), 0);

    auto p = NewProject();
    ASSERT_EQ(p->LoadInputFile(dir.file("v.s01"), nullptr), 0);
    double weight = 0.0;
    p->SelfWeight(weight, 0, nullptr);
    const double spacing = p->vibrationSheet.Evaluator().GetVariableValue("s", 0.0);
    double expected = 0.5;
    if (weight > 0.0 && spacing > 0.0)
        expected -= weight * 1000.0 / spacing;
    if (expected < 0.0)
        expected = 0.1;
    EXPECT_DOUBLE_EQ(p->vibrationSheet.reals[0], expected);
    EXPECT_EQ(p->vibrationSheet.reals[2], 2.0);

    // without a spacing the dead load is not corrected (no division by zero)
    source->vibrationSheet.SetVariableFromLine("s;0");
    source->SaveInputFile(dir.file("v0.s01"), 0);
    ASSERT_EQ(p->LoadInputFile(dir.file("v0.s01"), nullptr), 0);
    EXPECT_DOUBLE_EQ(p->vibrationSheet.reals[0], 0.5);
}

} // namespace

namespace {

TEST_F(InputFile, EmptyNamesSaveAsABlankAndOpenAgain)
{
    auto p = NewProject();
    p->holes.AddRowFromText(" ;0;1;0;0;0;1500;80;80;0;0");
    const char* empty[] = {""};
    p->holes.SetRow(0, empty, nullptr, nullptr);
    ASSERT_STREQ(p->holes.GetText(0, 0), "");
    p->SaveInputFile(dir.file("e.s01"), 0);
    EXPECT_EQ(p->inputFile.GetRow(221, 1).substr(0, 3), " ;0");
    auto q = NewProject();
    std::string message;
    EXPECT_EQ(q->LoadInputFile(dir.file("e.s01"), &message), 0) << message;
    EXPECT_EQ(q->holes.rowCount, 1);
}

} // namespace

namespace {

// Impossible members are refused with the reader's code and message line
// and a plain-English explanation naming the group, line and value; the
// project stays as it was. The files of the fixture folder are inputs that
// were once accepted; the other cases edit a saved project (span 7200 mm,
// three load cases).
TEST_F(InputFile, ImpossibleMembersAreRefusedWithAnExplanation)
{
    const std::vector<std::string> good = GoodLines();

    const struct {
        const char* what;  // a fixture file, or what the edit does
        int group;         // 0: the fixture file; else the group edited
        std::vector<std::string> lines;
        int code;
        const char* message;
        const char* explanation;
    } cases[] = {
        {"03-span-neg.s01", 0, {}, -201, "virhenumero = 201",
         "Group 201 (member), line 3: the member length is -6000 mm, outside 100 to 10000000 mm."},
        {"04-support-x-neg.s01", 0, {}, -211,
         "211, line 2: pal=-2 (S2;1;6011000;-3000.000;120.000;1.000;0.000;0.000)",
         "Group 211 (supports and hinges), line 2: Support 2 lies at -3000 mm, outside the member (0 to 6000 mm)."},
        {"04-support-width-neg.s01", 0, {}, -211,
         "211, line 2: pal=-2 (S2;1;6011000;3000.000;-120.000;1.000;0.000;0.000)",
         "Group 211 (supports and hinges), line 2: Support 2 has a negative width (-120 mm); a support's width "
         "is 0 or more."},
        {"05-hole-dia-neg.s01", 0, {}, -221, "221, line 1: pal=-2 (hole 1;0;1;0;0;0;1500.000;-80.000;80.000;0.000;0.000)",
         "Group 221 (holes), line 1: Hole 1 has a width of -80 mm; a hole's width and height must be above 0."},
        {"05-section-h-nan.s01", 0, {}, -802,
         "802, line 4: pal=-2 (45x95;1;1;45.000;nan;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000)",
         "Group 802 (profile section), line 4 cannot be read: field 5 (\"nan\") is not a number."},
        {"05-section-h-1e308.s01", 0, {}, -802,
         "802, line 4: pal=-2 (45x95;1;1;45.000;1e308;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000)",
         "Group 802 (profile section), line 4 cannot be read: field 5 (\"1e308\") lies beyond the largest number "
         "a row takes (1e+36)."},
        // Found by the input-file fuzzer: a section 0 mm wide, a section row left empty.
        {"../roundtrip-section-row.s01", 0, {}, -802, "802, line 4: pal=-2 (45x95;1;1;0;5;0;0;0;0;0;0;0;0)",
         "Group 802 (profile section), line 4: Section \"45x95\" has a width of 0 mm; a section's width and "
         "height must be above 0 and at most 100000 mm."},
        {"../roundtrip-drops-802.s01", 0, {}, -802, "802, line 4: pal=-1 ()",
         "Group 802 (profile section), line 4 is empty: the saved section has no dimensions."},
        {"hinge beyond the end", 211, {"S1;1;6111000;0;90;0;0;0", "S2;1;6111000;7200;0;0;0;0", "H1;2;6111000;7300;0;0;0;0"},
         -211, "211, line 3: pal=-2 (H1;2;6111000;7300;0;0;0;0)",
         "Group 211 (supports and hinges), line 3: Hinge 1 lies at 7300 mm, outside the member (0 to 7200 mm)."},
        {"unreadable support", 211, {"S1;1;6111000;0;90;0;0;0", "S3;x;1;2"}, -211, "211, line 2: pal=-2 (S3;x;1;2)",
         "Group 211 (supports and hinges), line 2 cannot be read: field 2 (\"x\") is not a number."},
        {"lateral support before the start", 212, {"L1;1;6001000;1200;0;0;0;0", "L2;1;6001000;-10;0;0;0;0"}, -212,
         "212, line 2: pal=-2 (L2;1;6001000;-10;0;0;0;0)",
         "Group 212 (lateral supports), line 2: Lateral support 2 lies at -10 mm, outside the member (0 to 7200 mm)."},
        {"hole of no height", 221, {"hole 1;0;1;0;0;0;1500;80;80;0;0", "hole 2;1;0;0;0;0;2500;150;0;20;0"}, -221,
         "221, line 2: pal=-2 (hole 2;1;0;0;0;0;2500;150;0;20;0)",
         "Group 221 (holes), line 2: Hole 2 has a height of 0 mm; a hole's width and height must be above 0."},
        {"round hole of negative height", 221, {"hole 1;0;1;0;0;0;1500;80;-1;0;0"}, -221,
         "221, line 1: pal=-2 (hole 1;0;1;0;0;0;1500;80;-1;0;0)",
         "Group 221 (holes), line 1: Hole 1 is round and has a height of -1 mm; a round hole's height is its "
         "width, stored as 0 or above."},
        {"round hole of no diameter", 221, {"hole 1;0;1;0;0;0;1500;0;0;0;0"}, -221,
         "221, line 1: pal=-2 (hole 1;0;1;0;0;0;1500;0;0;0;0)",
         "Group 221 (holes), line 1: Hole 1 has a width of 0 mm; a hole's width and height must be above 0."},
        {"hole beyond the end", 221, {"hole 1;0;1;0;0;0;9000;80;80;0;0"}, -221,
         "221, line 1: pal=-2 (hole 1;0;1;0;0;0;9000;80;80;0;0)",
         "Group 221 (holes), line 1: Hole 1 lies at 9000 mm, outside the member (0 to 7200 mm)."},
        {"notch beyond the end", 231, {"N1;2;1;0;0;0;7250;50;100;0;0"}, -231,
         "231, line 1: pal=-2 (N1;2;1;0;0;0;7250;50;100;0;0)",
         "Group 231 (notches), line 1: Notch 1 lies at 7250 mm, outside the member (0 to 7200 mm)."},
        {"notch of negative depth", 231, {"N1;2;1;0;0;0;0;-50;100;0;0"}, -231,
         "231, line 1: pal=-2 (N1;2;1;0;0;0;0;-50;100;0;0)",
         "Group 231 (notches), line 1: Notch 1 has a negative dimension B (-50 mm); a notch's dimensions are 0 "
         "or more."},
        {"sloped cut at 0 degrees", 231, {"N1;2;1;0;0;0;0;50;100;0;0", "N2;15;2;0;0;0;7200;40;80;0;0"}, -231,
         "231, line 2: pal=-2 (N2;15;2;0;0;0;7200;40;80;0;0)",
         "Group 231 (notches), line 2: Notch 2 is a sloped cut at 0 degrees; the angle of a sloped cut must lie "
         "between 0 and 180 degrees."},
        {"load of kind 4", 501, {"g;0;4;2;1;0;-0.5;-0.5;0;7200;0"}, -501, "501, line 1: pal=-2 (g;0;4;2;1;0;-0.5;-0.5;0;7200;0)",
         "Group 501 (loads), line 1: Load 1 has the kind 4, which does not exist (1 a point load, 2 a line load, 3 "
         "an area load)."},
        {"load in direction 7", 501, {"g;0;2;2;1;0;-0.5;-0.5;0;7200;0", "F;1;1;7;1;0;-3000;0;1800;0;0"}, -501,
         "501, line 2: pal=-2 (F;1;1;7;1;0;-3000;0;1800;0;0)",
         "Group 501 (loads), line 2: Load 2 has the direction code 7, which does not exist (1 to 6 in the global "
         "axes, -1 to -6 in the member's own axes)."},
        {"load in direction 0", 501, {"g;0;2;0;1;0;-0.5;-0.5;0;7200;0"}, -501, "501, line 1: pal=-2 (g;0;2;0;1;0;-0.5;-0.5;0;7200;0)",
         "Group 501 (loads), line 1: Load 1 has the direction code 0, which does not exist (1 to 6 in the global "
         "axes, -1 to -6 in the member's own axes)."},
        {"load of a fourth load case", 501, {"g;3;2;2;1;0;-0.5;-0.5;0;7200;0"}, -501,
         "501, line 1: pal=-2 (g;3;2;2;1;0;-0.5;-0.5;0;7200;0)",
         "Group 501 (loads), line 1: Load 1 belongs to load case 4, which does not exist (the project has 3 load "
         "cases)."},
        {"profile of no width", 802, {"sawn_timber.p04", "0", "45x95", "45x95;1;1;0;95;0;0;0;0;0;0;0;0"}, -802,
         "802, line 4: pal=-2 (45x95;1;1;0;95;0;0;0;0;0;0;0;0)",
         "Group 802 (profile section), line 4: Section \"45x95\" has a width of 0 mm; a section's width and "
         "height must be above 0 and at most 100000 mm."},
        {"glued profile 400 m high", 813,
         {"glued_I_profiles.gi4", "0", "I 400", "I 400;1;1;1;1;1;0;0;0;0;0;135;400000;100;100;45;45;0;0;0;0"}, -813,
         "813, line 4: pal=-2 (I 400;1;1;1;1;1;0;0;0;0;0;135;400000;100;100;45;45;0;0;0;0)",
         "Group 813 (glued I-profile section), line 4: Section \"I 400\" has a height of 400000 mm; a section's "
         "width and height must be above 0 and at most 100000 mm."},
        {"five member lines", 201, {"600", "0", "6000", "n", "extra"}, -201, "Error number = 201 (data amount)",
         "Group 201 (member) has 5 lines; it needs exactly 4."},
        {"structure type 7", 101, {"4","1","-1","0","1","1","0","0","0","2","2","0","0","1","0","40","1","0","0","7","1","1"},
         -101, "virhenumero = 101", "Group 101 (general settings), line 20: the structure type is 7, which does not "
         "exist (1 to 4)."},
        // Fewer than 4 result points could miss the governing section (one
        // point checks bending off midspan only): refused as the call key
        // and the numbered setting refuse them.
        {"format version", 1, {"VELTRANO", "INPUTFILE", "2.0", "x"}, -3, "virhenumero = 3",
         "The file's format version (group 1, line 3) is \"2.0\"; this program reads version 1.0 only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = NewProject();
        Populate(*p, 3, 1, 1);
        p->settings.SetOrAdd(351, 1.0);  // lateral supports are read
        p->SaveInputFile(dir.file("before.s01"), 0);
        const std::string before = testutil::readAll(dir.file("before.s01"));

        std::string path = testutil::fixture(std::string("model/refused/") + c.what);
        if (c.group != 0) {
            path = dir.file("bad.s01");
            textfile::writeLinesAtomic(path, Edited(good, c.group, c.lines));
        }
        std::string message, explanation;
        const auto files = Snapshot();
        EXPECT_EQ(p->LoadInputFile(path, &message, &explanation), c.code);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(explanation, c.explanation);
        EXPECT_EQ(Snapshot(), files) << "reading wrote a file";

        p->SaveInputFile(dir.file("after.s01"), 0);
        EXPECT_EQ(testutil::readAll(dir.file("after.s01")), before);
    }
}

// The rows the checks allow at the limits: a support exactly at each end
// and one written a rounding step beyond it, a notch at the end, a hinge at
// the start, a section of the largest size.
TEST_F(InputFile, RowsAtTheLimitsAreTaken)
{
    const std::vector<std::string> good = GoodLines();
    auto lines = Edited(good, 211, {"S1;1;6111000;0;0;0;0;0", "S2;1;6111000;7200.05;0;0;0;0", "H1;2;6111000;0;0;0;0;0"});
    lines = Edited(lines, 231, {"N1;2;1;0;0;0;7200;0;0;0;0"});
    lines = Edited(lines, 802, {"sawn_timber.p04", "0", "huge", "huge;1;1;100000;100000;0;0;0;0;0;0;0;0"});
    textfile::writeLinesAtomic(dir.file("t.s01"), lines);
    auto p = NewProject();
    std::string message, explanation;
    EXPECT_EQ(p->LoadInputFile(dir.file("t.s01"), &message, &explanation), 0) << explanation;
    EXPECT_TRUE(explanation.empty());
    EXPECT_EQ(p->geometry.rowCount, 3);
    EXPECT_EQ(p->notches.rowCount, 1);
}

// A round hole is stored with its diameter as the width and a height of 0
// (its height is its width), as the structure dialog writes it; the file
// the program saved opens again, keeps the hole and saves to the same text.
// An imported round hole carries its width as the height and opens too.
TEST_F(InputFile, RoundHolesOpenAgain)
{
    auto p = NewProject();
    std::string message, explanation;
    ASSERT_EQ(p->LoadInputFile(testutil::fixture("model/round-hole-saved.s01"), &message, &explanation), 0)
        << explanation;
    ASSERT_EQ(p->holes.rowCount, 1);
    EXPECT_EQ(p->holes.GetInt(0, HoleInt::Shape), 0);
    EXPECT_EQ(p->holes.GetReal(0, HoleReal::Width), 60.0);
    EXPECT_EQ(p->holes.GetReal(0, HoleReal::Height), 0.0);
    ASSERT_EQ(p->SaveInputFile(dir.file("first.s01"), 0), 0);
    auto q = NewProject();
    ASSERT_EQ(q->LoadInputFile(dir.file("first.s01"), &message, &explanation), 0) << explanation;
    ASSERT_EQ(q->SaveInputFile(dir.file("second.s01"), 0), 0);
    EXPECT_EQ(testutil::readAll(dir.file("second.s01")), testutil::readAll(dir.file("first.s01")));

    std::vector<std::string> lines;
    textfile::readLines(dir.file("first.s01"), lines);
    textfile::writeLinesAtomic(dir.file("imported.s01"), Edited(lines, 221, {"H1;0;0;0;0;0;1200;60;60;0;0"}));
    auto r = NewProject();
    EXPECT_EQ(r->LoadInputFile(dir.file("imported.s01"), &message, &explanation), 0) << explanation;
    EXPECT_EQ(r->holes.rowCount, 1);
}

// Files found by the input-file fuzzer whose second save differed from the
// first: a section row that no library knows, kept with an empty library
// name (on the second open its h and b, 0 and 5, became the library row's 45
// and 95), and a group 802 of empty lines (lost on the second save). A file
// the reader accepts must save, open and save to the same text, in the same
// project object (as the fuzz target reads) and in a fresh one.
// Texts that begin as a group header does (a member name, the project
// texts, the names of a load case, a load and a hole, a note, the caller's
// name) are saved so that no line reads as a header, and open again byte
// for byte: the member keeps its loads, and a second save writes the same
// file. A note as earlier versions stored one (a blank before it) stays.
TEST_F(InputFile, TextsThatLookLikeGroupHeadersOpenAsSaved)
{
    const std::string load = "[ ==== 999 ==== ] P1";
    const std::string note = "[ ==== 12 ==== ] note";
    auto p = NewProject();
    Populate(*p, 1, 1, 1);
    p->projectTexts = {"[ ==== 11 ==== ] Ren\xe9", " [ ==== 2 ==== ]", "[ ==== 2 ==== ] Hall", "  [ ==== 3", "[ ==== "};
    p->geometry.memberName = "[ ==== 201 ==== ] Beam";
    auto rename = [](Qelvektori& table, int row, const std::string& name) {
        std::vector<std::string> kept;
        for (int k = 0; k < table.TextCount(); ++k)
            kept.push_back(k == 0 ? name : table.GetText(row, k) ? table.GetText(row, k) : "");
        std::vector<const char*> texts;
        for (const std::string& text : kept)
            texts.push_back(text.c_str());
        table.SetRow(row, texts, nullptr, nullptr);
    };
    rename(p->projectLoads.loadCases, 0, "[ ==== 301 ==== ] Dead");
    rename(p->projectLoads, 1, load);
    rename(p->holes, 0, "[ ==== 221 ==== ] hole");
    p->notes.AddRow(500, CSVTiedosto::TextRow(note));
    p->notes.AddRow(500, " [ ==== 13 ==== ] stored so before");
    p->automation.callingProgram = "[ ==== 3 ==== ] caller";
    ASSERT_EQ(p->SaveInputFile(dir.file("first.s01"), 1), 0);

    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(dir.file("first.s01"), lines), 0);
    int ends = 0;
    for (const std::string& line : lines) {
        int group = 0;
        if (CSVTiedosto::ParseHeader(line, group))
            ends += group == 999;
    }
    EXPECT_EQ(ends, 1) << "a text read as the end group's header";

    auto q = NewProject();
    std::string message;
    ASSERT_EQ(q->LoadInputFile(dir.file("first.s01"), &message), 0) << message;
    EXPECT_EQ(q->projectTexts, p->projectTexts);
    EXPECT_EQ(q->geometry.memberName, p->geometry.memberName);
    EXPECT_STREQ(q->projectLoads.loadCases.GetText(0, 0), "[ ==== 301 ==== ] Dead");
    ASSERT_EQ(q->projectLoads.rowCount, p->projectLoads.rowCount);
    EXPECT_EQ(q->projectLoads.GetText(1, 0), load);
    EXPECT_STREQ(q->holes.GetText(0, 0), "[ ==== 221 ==== ] hole");
    ASSERT_EQ(q->notes.GetRowCount(500), 3);
    EXPECT_EQ(CSVTiedosto::RowText(q->notes.GetRow(500, 2)), note);
    EXPECT_EQ(q->notes.GetRow(500, 3), " [ ==== 13 ==== ] stored so before");
    EXPECT_EQ(q->lockedModel, 1);
    ASSERT_EQ(q->inputFile.GetRowCount(3), 1);
    EXPECT_EQ(CSVTiedosto::RowText(q->inputFile.GetRow(3, 1)), "[ ==== 3 ==== ] caller");

    q->automation.callingProgram = p->automation.callingProgram;
    ASSERT_EQ(q->SaveInputFile(dir.file("second.s01"), 1), 0);
    EXPECT_EQ(testutil::readAll(dir.file("second.s01")), testutil::readAll(dir.file("first.s01")));
}

TEST_F(InputFile, OpenSaveOpenSaveKeepsTheFile)
{
    const char* fixtures[] = {"model/roundtrip-section-row.s01", "model/roundtrip-drops-802.s01"};
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        auto p = NewProject();
        std::string message;
        if (p->LoadInputFile(testutil::fixture(name), &message) < 0) {
            EXPECT_FALSE(message.empty());  // refused with a reason: nothing to keep
            continue;
        }
        ASSERT_EQ(p->SaveInputFile(dir.file("first.s01"), 0), 0);
        std::vector<std::string> first, second;
        textfile::readLines(dir.file("first.s01"), first);
        for (int fresh = 0; fresh < 2; ++fresh) {
            auto other = NewProject();
            QELPUU_data& q = fresh ? *other : *p;
            q.settings.SetOrAdd(351, 1.0);
            ASSERT_GE(q.LoadInputFile(dir.file("first.s01"), &message), 0) << message;
            ASSERT_EQ(q.SaveInputFile(dir.file("second.s01"), 0), 0);
            textfile::readLines(dir.file("second.s01"), second);
            EXPECT_EQ(second, first) << (fresh ? "fresh project" : "same project");
        }
    }
}

// The I-joist choice of a project whose library the model generator read
// without size limits (a new project's library keeps only the 240 mm joists):
// the joist is restored by its name, also when this session's limits pruned
// it or its saved row number lies past this session's library.
TEST_F(InputFile, SaveOpenSaveKeepsTheIJoistOfAGeneratedProject)
{
    const struct {
        const char* joist;
        int row;  // in the unlimited library, sorted by height
    } cases[] = {{"GJ 200-47", 0}, {"GJ 240-47", 2}, {"GJ 400-47", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joist);
        auto p = NewProject();
        Populate(*p, 1, 1, 0);
        p->joists.heightMode = 0;
        p->joists.heightLimit = 0.0;
        p->joists.LoadFromDataFolder(p->DataFolder(), I_profVektori::DefaultFileName, p->geometry.pitchAngle);
        ASSERT_EQ(p->joists.rowCount, 6);
        p->joists.activeRow = p->joists.FindByName(c.joist);
        ASSERT_EQ(p->joists.activeRow, c.row);
        ASSERT_EQ(p->SaveInputFile(dir.file("first.s01"), 0), 0);

        auto q = NewProject();
        ASSERT_EQ(q->joists.rowCount, 1);  // the limits of a new project
        std::string message;
        ASSERT_GE(q->LoadInputFile(dir.file("first.s01"), &message), 0) << message;
        ASSERT_TRUE(q->joists.HasSection());
        EXPECT_STREQ(q->joists.GetText(q->joists.activeRow, 0), c.joist);
        EXPECT_DOUBLE_EQ(q->joists.GetReal(q->joists.activeRow, 1), p->joists.GetReal(c.row, 1));
        EXPECT_FALSE(q->joists.modified);
        ASSERT_EQ(q->SaveInputFile(dir.file("second.s01"), 0), 0);
        std::vector<std::string> first, second;
        textfile::readLines(dir.file("first.s01"), first);
        textfile::readLines(dir.file("second.s01"), second);
        EXPECT_EQ(second, first);
    }
}

// The carried row keeps its values through save and open.
TEST_F(InputFile, SectionRowOfNoLibraryKeepsItsValues)
{
    auto p = NewProject();
    std::string message;
    // A carried row of sizes no shipped library has (47 x 123) under a name
    // the library knows: it must come back with its own values.
    ASSERT_GE(p->LoadInputFile(testutil::fixture("model/section-row-of-no-library.s01"), &message), 0)
        << message;
    p->SaveInputFile(dir.file("a.s01"), 0);
    auto q = NewProject();
    ASSERT_GE(q->LoadInputFile(dir.file("a.s01"), &message), 0) << message;
    ASSERT_TRUE(q->profiles.HasSection());
    const int row = q->profiles.activeRow;
    EXPECT_STREQ(q->profiles.GetText(row, 0), "45x95");
    EXPECT_EQ(q->profiles.GetReal(row, 0), 47.0);
    EXPECT_EQ(q->profiles.GetReal(row, 1), 123.0);
    // and a second save writes the same file as the first
    q->SaveInputFile(dir.file("b.s01"), 0);
    EXPECT_EQ(testutil::readAll(dir.file("a.s01")), testutil::readAll(dir.file("b.s01")));
}

} // namespace
