#include "CSVTiedosto.h"

#include "Qelkryptaus.h"
#include "TextParsing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "testutil.h"

namespace {

CSVTiedosto fromLines(std::vector<std::string> lines)
{
    CSVTiedosto f;
    f.LoadFromStrings(lines);
    return f;
}

TEST(GroupFile, HeadersAndRowCounts)
{
    auto f = fromLines({"preamble", "[ ==== 12 ==== ], KPL=3", "a", "b", "[ ==== x ==== ]", "c",
                        "[ ==== -4 ==== ]", "d", "[ ====  +7 ==== ]"});
    EXPECT_EQ(f.GroupCount(), 4);
    EXPECT_EQ(f.GetRowCount(12), 2);
    EXPECT_TRUE(f.HasGroup(0));
    EXPECT_EQ(f.GetRowCount(0), 1);
    EXPECT_EQ(f.GetRowCount(-4), 0) << "rows of a negative header are not counted";
    EXPECT_TRUE(f.HasGroup(7));
    EXPECT_EQ(f.GetRowCount(7), 0);
    EXPECT_EQ(f.GetRowCount(99), 0);

    // Group numbers far apart, large and negative, also added one by one.
    auto g = fromLines({"[ ==== 4095 ==== ]", "a", "[ ==== 4096 ==== ]", "b", "c", "[ ==== 2000000 ==== ]",
                        "[ ==== -7 ==== ]", "[ ==== 1 ==== ]", "d"});
    EXPECT_EQ(g.GetRowCount(4095), 1);
    EXPECT_EQ(g.GetRowCount(4096), 2);
    EXPECT_TRUE(g.HasGroup(2000000));
    EXPECT_TRUE(g.HasGroup(-7));
    EXPECT_EQ(g.GetRowCount(1), 1);
    EXPECT_FALSE(g.HasGroup(2));
    EXPECT_FALSE(g.HasGroup(5000));
    g.AddRow(5000, "e");
    g.AddRow(3, "f");
    EXPECT_EQ(g.GetRowCount(5000), 1);
    EXPECT_EQ(g.GetRow(3, 1), "f");
    EXPECT_EQ(g.GetRowCount(4096), 2);
}

// A text written as a row never reads as a header and reads back byte for
// byte; a row that does not begin so is its own text, as every file written
// before the rule holds it.
TEST(GroupFile, ATextRowNeverReadsAsAHeaderAndGivesItsTextBack)
{
    const struct {
        std::string text, row;
    } cases[] = {
        {"[ ==== 999 ==== ] P1", " [ ==== 999 ==== ] P1"},
        {"[ ==== 2 ==== ]", " [ ==== 2 ==== ]"},
        {"[ ==== x", " [ ==== x"},
        {" [ ==== 5 ==== ]", "  [ ==== 5 ==== ]"},  // a blank of its own before the header look-alike
        {"   [ ==== ", "    [ ==== "},
        {"Hall [ ==== 2 ==== ]", "Hall [ ==== 2 ==== ]"},
        {"[ === 2 === ]", "[ === 2 === ]"},
        {"\t[ ==== 2 ==== ]", "\t[ ==== 2 ==== ]"},
        {" Site", " Site"},
        {" ", " "},
        {"", ""},
        {"[ ==== 1 ==== ] Ren\xe9", " [ ==== 1 ==== ] Ren\xe9"},  // Latin-1 bytes kept
    };
    CSVTiedosto file;
    file.AddGroup(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CSVTiedosto::TextRow(c.text), c.row);
        EXPECT_EQ(CSVTiedosto::RowText(c.row), c.text);
        int group = 0;
        EXPECT_FALSE(CSVTiedosto::ParseHeader(c.row, group));
        file.AddRow(1, CSVTiedosto::TextRow(c.text));
    }
    file.AddGroup(2);
    file.AddRow(2, "after");
    testutil::TempDir dir;
    ASSERT_EQ(file.SaveToFile(dir.file("texts.dat").c_str()), 0);
    CSVTiedosto read;
    ASSERT_EQ(read.LoadFromFile(dir.file("texts.dat")), 0);
    EXPECT_EQ(read.GroupCount(), 2);
    ASSERT_EQ(read.GetRowCount(1), static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(CSVTiedosto::RowText(read.GetRow(1, static_cast<int>(i) + 1)), cases[i].text);
    EXPECT_EQ(read.GetRow(2, 1), "after");
}

TEST(GroupFile, RowAddressing)
{
    auto f = fromLines({"first", "[ ==== 3 ==== ]", "r1", "r2", "[ ==== 4 ==== ]", "s1",
                        "[ ==== 5 ==== ]", "old", "[ ==== 5 ==== ]", "new1", "new2"});
    struct Case {
        int group, row;
        const char* text;
    } cases[] = {
        {3, 1, "r1"},
        {3, 0, "[ ==== 3 ==== ]"},
        {3, 3, "[ ==== 4 ==== ]"},
        {3, 4, "s1"},
        {5, 1, "new1"},
        {5, 3, "NO TEXT"},
        {0, 1, "first"},
        {-2, 3, "r1"},
        {0, 0, "NO TEXT"},
        {0, 12, "NO TEXT"},
        {7, 1, "NO TEXT"},
        {5, -20, "NO TEXT"},
    };
    for (const auto& c : cases) {
        std::string buffer = "kept";
        const std::string& got = f.GetRow(c.group, c.row, &buffer);
        EXPECT_EQ(got, c.text) << c.group << "/" << c.row;
        EXPECT_EQ(buffer, std::string(c.text) == "NO TEXT" ? "kept" : c.text);
        const std::string* found = f.FindRow(c.group, c.row);
        if (std::string(c.text) == "NO TEXT") {
            EXPECT_EQ(found, nullptr) << c.group << "/" << c.row;
        } else {
            EXPECT_EQ(found, &got) << c.group << "/" << c.row;
        }
    }
    EXPECT_EQ(f.GetRowCount(5), 2) << "the last header with a number wins";
}

TEST(GroupFile, AddRowAppendsAtTheGroupEnd)
{
    auto f = fromLines({"[ ==== 1 ==== ]", "a", "[ ==== 999 ==== ]"});
    f.AddRow(1, "b");
    f.AddRow(500, "x");
    f.AddRow(999, "end row");
    std::vector<std::string> lines;
    f.SaveToStrings(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"[ ==== 1 ==== ]", "a", "b", "[ ==== 999 ==== ]", "end row",
                                               "[ ==== 500 ==== ]", "x"}))
        << "a group created by an append lands after group 999";
    EXPECT_EQ(f.GetRowCount(500), 1);
    EXPECT_EQ(f.GetRowCount(999), 1);
    EXPECT_EQ(f.AddGroup(1), -1);
    EXPECT_EQ(f.FindGroupEnd(1), 3);
    EXPECT_EQ(f.FindGroupEnd(500), 7);
    EXPECT_EQ(f.FindGroupEnd(2), -1);
}

TEST(GroupFile, SetRowOverwritesOnly)
{
    auto f = fromLines({"[ ==== 1 ==== ]", "a"});
    EXPECT_EQ(f.SetRow(1, 1, "b"), 1);
    EXPECT_EQ(f.GetRow(1, 1), "b");
    EXPECT_EQ(f.SetRow(1, 2, "c"), -1);
    EXPECT_EQ(f.SetRow(2, 1, "c"), -1);
    EXPECT_EQ(f.LineCount(), 2);
}

TEST(GroupFile, DeleteGroupAndRow)
{
    auto f = fromLines({"[ ==== 1 ==== ]", "a", "b", "[ ==== 2 ==== ]", "c"});
    f.DeleteGroup(1, 0);
    EXPECT_TRUE(f.HasGroup(1));
    EXPECT_EQ(f.GetRowCount(1), 0);
    f.DeleteGroup(1, 1);
    EXPECT_FALSE(f.HasGroup(1));
    EXPECT_EQ(f.LineCount(), 2);
    f.DeleteGroup(9, 1);
    EXPECT_EQ(f.LineCount(), 2);
    f.DeleteRow(2, 1);
    EXPECT_EQ(f.GetRowCount(2), 0);
    f.DeleteRow(2, 5);
    EXPECT_EQ(f.LineCount(), 1);
}

// Emptying a group keeps the index as reading the remaining lines afresh
// would give it: each group's rows and the lines they address.
TEST(GroupFile, EmptyingAGroupIndexesTheRestAsAFreshRead)
{
    const std::vector<std::string> lines {"preamble", "[ ==== 1 ==== ]", "a", "b", "[ ==== -3 ==== ]", "n",
                                          "[ ==== 2 ==== ]", "c", "[ ==== 1 ==== ]", "d",
                                          "[ ==== 4 ==== ]", "e", "f", "[ ==== 5 ==== ]"};
    struct Case {
        const char* what;
        int group;
        bool headerRowSetFirst;  // a row turned into a header just before
    };
    const Case cases[] = {
        {"a group in the middle", 2, false},
        {"a group given twice (the last counts)", 1, false},
        {"the last group with rows", 4, false},
        {"a group without rows", 5, false},
        {"a negative group", -3, false},
        {"after a row became a header", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = fromLines(lines);
        if (c.headerRowSetFirst) {
            ASSERT_GE(f.SetRow(2, 1, "[ ==== 7 ==== ]"), 0);
        }
        f.DeleteGroup(c.group, 0);
        std::vector<std::string> left;
        f.SaveToStrings(left);
        const auto fresh = fromLines(left);
        EXPECT_EQ(f.GroupCount(), fresh.GroupCount());
        for (int g : {-3, 0, 1, 2, 4, 5, 7}) {
            EXPECT_EQ(f.GetRowCount(g), fresh.GetRowCount(g)) << "group " << g;
            for (int r = 0; r <= 3; ++r)
                EXPECT_EQ(f.GetRow(g, r), fresh.GetRow(g, r)) << "group " << g << " row " << r;
        }
    }
    // Emptying an empty group changes nothing, not even the revision.
    auto f = fromLines(lines);
    const auto revision = f.Revision();
    f.DeleteGroup(5, 0);
    EXPECT_EQ(f.Revision(), revision);
    f.DeleteGroup(4, 0);
    EXPECT_NE(f.Revision(), revision);
}

TEST(GroupFile, CommentStripping)
{
    testutil::TempDir dir;
    CSVTiedosto f;
    f.stripFlag = 1;
    ASSERT_EQ(f.LoadFromFile(dir.write("c.dat", "[ ==== 1 ==== ]\n1;2 // width\n//x\na;b//c//d\n")), 0);
    EXPECT_EQ(f.GetRowCount(1), 2);
    EXPECT_EQ(f.GetRow(1, 1), "1;2 ");
    EXPECT_EQ(f.GetRow(1, 2), "a;b");
    CSVTiedosto keep;
    ASSERT_EQ(keep.LoadFromFile(dir.file("c.dat")), 0);
    EXPECT_EQ(keep.GetRowCount(1), 3);

    // Strip flag 2 (calls): within a line only a "//" after a blank or a tab
    // starts a comment; names and addresses keep theirs.
    CSVTiedosto call;
    call.stripFlag = 2;
    call.LoadFromStrings({"[ ==== 21 ==== ]", "503=copies//answer.txt", "//x", "212=http://host/a\t// note",
                          "503=a.txt // note", "a//b //c"});
    EXPECT_EQ(call.GetRowCount(21), 4);
    EXPECT_EQ(call.GetRow(21, 1), "503=copies//answer.txt");
    EXPECT_EQ(call.GetRow(21, 2), "212=http://host/a\t");
    EXPECT_EQ(call.GetRow(21, 3), "503=a.txt ");
    EXPECT_EQ(call.GetRow(21, 4), "a//b ");
}

// A data file's group ends at its last line that gives a value: the empty
// lines, blanks and comments after it are no rows, in every group and at
// the end of the file, and a group of such lines alone has none; such a
// line between two values stays a row, where it stands. Without the flag
// (an input file, a printout template) every line is a row.
TEST(GroupFile, ADataFilesGroupEndsAtItsLastValue)
{
    const std::vector<std::string> lines = {
        "[ ==== 1 ==== ]", "a", "", "b", " ", "\t", "    // my note", "// my note",
        "[ ==== 2 ==== ]", "", " ",
        "[ ==== 3 ==== ]", "c", "",
    };
    for (const bool pass : {true, false}) {
        SCOPED_TRACE(pass);
        CSVTiedosto f;
        f.stripFlag = 1;
        f.passTrailingLines = pass;
        f.LoadFromStrings(lines);
        EXPECT_EQ(f.GetRowCount(1), pass ? 3 : 6);
        EXPECT_EQ(f.GetRow(1, 2), "");
        EXPECT_EQ(f.GetRow(1, 3), "b");
        EXPECT_EQ(f.GetRowCount(2), pass ? 0 : 2);
        EXPECT_EQ(f.GetRowCount(3), pass ? 1 : 2);
        EXPECT_EQ(f.GetRow(3, 1), "c");
    }
    for (const char* line : {"", " ", "\t", "  // note", "// note"})
        EXPECT_TRUE(GivesNoValue(line)) << line;
    for (const char* line : {"0", " x", "a // note", "\x01", "/ /"})
        EXPECT_FALSE(GivesNoValue(line)) << line;
}

TEST(GroupFile, MissingFileIsAnErrorCodeAndChangesNothing)
{
    CSVTiedosto f;
    f.LoadFromStrings({"[ ==== 1 ==== ]", "a"});
    EXPECT_EQ(f.LoadFromFile("/nonexistent/file.dat"), -1);
    EXPECT_EQ(f.GetRow(1, 1), "a");
}

TEST(GroupFile, EncipheredLoadSaveAndStickyFlag)
{
    testutil::TempDir dir;
    Qelkryptaus w;
    w.SetKey(12);
    std::vector<std::string> enc;
    const std::vector<std::string> plain = {"[ ==== 1 ==== ]", "VELTRANO;INPUTFILE", "[ ==== 999 ==== ]"};
    w.EncipherLines(plain, enc);
    std::string content;
    for (auto& l : enc)
        content += l + "\r\n";
    std::string encPath = dir.write("in.s01", content);

    CSVTiedosto f;
    ASSERT_EQ(f.LoadFromFile(encPath), 0);
    EXPECT_EQ(f.cipherFlag, 1);
    EXPECT_EQ(f.GetRow(1, 1), "VELTRANO;INPUTFILE");
    std::vector<std::string> mem;
    f.SaveToStrings(mem);
    EXPECT_EQ(mem, plain);

    ASSERT_EQ(f.SaveToFile(dir.file("out.s01").c_str()), 0);
    std::string saved = testutil::readAll(dir.file("out.s01"));
    EXPECT_EQ(saved.rfind("QUARNEX-KRYPTING, VERSION 1.0.1\n", 0), 0u) << "saved again with key 0";
    CSVTiedosto back;
    ASSERT_EQ(back.LoadFromFile(dir.file("out.s01")), 0);
    back.SaveToStrings(mem);
    EXPECT_EQ(mem, plain);

    // A plain file loaded into the same object is still saved enciphered.
    ASSERT_EQ(f.LoadFromFile(dir.write("plain.dat", "[ ==== 2 ==== ]\nx\n")), 0);
    EXPECT_EQ(f.cipherFlag, 1);
    f.Clear();
    EXPECT_EQ(f.cipherFlag, 1);
    f.AddRow(2, "y");
    ASSERT_EQ(f.SaveToFile(dir.file("again.dat").c_str()), 0);
    EXPECT_EQ(testutil::readAll(dir.file("again.dat")).rfind("QUARNEX-KRYPTIN", 0), 0u);
}

// An empty group file saved with the cipher on is its header line alone; it
// reads back as an empty enciphered file (it once read back as one plain
// line, the header, which the next save enciphered as a line of text).
TEST(GroupFile, AnEmptyEncipheredFileReadsBackEmpty)
{
    testutil::TempDir dir;
    CSVTiedosto f;
    f.cipherFlag = 1;
    ASSERT_EQ(f.SaveToFile(dir.file("empty.dat").c_str()), 0);
    EXPECT_EQ(testutil::readAll(dir.file("empty.dat")), "QUARNEX-KRYPTING, VERSION 1.0.1\n");
    for (int round = 0; round < 2; ++round) {
        CSVTiedosto back;
        ASSERT_EQ(back.LoadFromFile(dir.file("empty.dat")), 0);
        EXPECT_EQ(back.LineCount(), 0);
        EXPECT_EQ(back.cipherFlag, 1);
        ASSERT_EQ(back.SaveToFile(nullptr), 0);
        EXPECT_EQ(testutil::readAll(dir.file("empty.dat")), "QUARNEX-KRYPTING, VERSION 1.0.1\n");
    }
}

TEST(GroupFile, SaveNamesAndFailures)
{
    testutil::TempDir dir;
    auto f = fromLines({"[ ==== 1 ==== ]", "a"});
    EXPECT_EQ(f.FileName(), "");
    EXPECT_EQ(f.SaveToFile(nullptr), 0) << "an empty name writes nothing";
    EXPECT_EQ(f.SaveToFile("?"), 0);
    std::string p = dir.write("keep.dat", "old\n");
    EXPECT_EQ(f.SaveToFile("/nonexistent/dir/x.dat"), -1);
    ASSERT_EQ(f.SaveToFile(p.c_str()), 0);
    EXPECT_EQ(testutil::readAll(p), "[ ==== 1 ==== ]\na\n");
    EXPECT_EQ(f.FileName(), p);
}

// Any file loads, saves and loads again to the same lines and groups, with
// or without its comments, and a second save writes the first's bytes: the
// seed files of the fuzz targets, bytes where a comment follows a carriage
// return (a line "\r//" once read as "\r", which was saved as a line end
// and read back as an empty line), and a file whose first line, once its
// comment is gone, reads as a cipher header.
TEST(GroupFile, SavedAndLoadedAgainGivesTheSameLines)
{
    testutil::TempDir dir;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VELTRANO_FUZZ_SEEDS))
        if (entry.is_regular_file())
            files.emplace_back(entry.path().string(), testutil::readAll(entry.path().string()));
    ASSERT_FALSE(files.empty());
    for (const char* bytes : {"\r//", "a\r//b\n", "a\r\r//\r\n", "\r\r\n//\r", "[ ==== 1 ==== ]\r//x\r\nb \r//",
                              "x\r", "\r",
                              // Without its comment the first line reads as the cipher's header.
                              "//c\nQUARNEX-KRYPTING, VERSION 1.0.1\nabcd\n"})
        files.emplace_back("bytes", bytes);
    for (const auto& [name, bytes] : files)
        for (int strip : {0, 1, 2}) {
            const std::string path = dir.write("in.dat", bytes);
            CSVTiedosto first;
            first.stripFlag = strip;
            ASSERT_EQ(first.LoadFromFile(path), 0) << name;
            ASSERT_EQ(first.SaveToFile(dir.file("saved.dat").c_str()), 0) << name;
            CSVTiedosto again;
            ASSERT_EQ(again.LoadFromFile(dir.file("saved.dat")), 0) << name;
            EXPECT_EQ(again.Lines(), first.Lines()) << name << " strip " << strip;
            EXPECT_EQ(again.GroupCount(), first.GroupCount()) << name << " strip " << strip;
            ASSERT_EQ(again.SaveToFile(dir.file("saved-again.dat").c_str()), 0) << name;
            EXPECT_EQ(testutil::readAll(dir.file("saved-again.dat")), testutil::readAll(dir.file("saved.dat")))
                << name << " strip " << strip;
        }
    // The three bytes read as one empty line.
    CSVTiedosto f;
    f.stripFlag = 1;
    ASSERT_EQ(f.LoadFromFile(dir.write("cr.dat", "\r//")), 0);
    EXPECT_EQ(f.Lines(), std::vector<std::string>{""});
}

TEST(GroupFile, FixtureFileRoundTrips)
{
    testutil::TempDir dir;
    std::string original = testutil::readAll(testutil::fixture("base/groups.dat"));
    CSVTiedosto f;
    ASSERT_EQ(f.LoadFromFile(testutil::fixture("base/groups.dat")), 0);
    EXPECT_EQ(f.GetRowCount(101), 3);
    EXPECT_EQ(f.GetRow(101, 2), "2;3000.000;0.000;0.000");
    ASSERT_EQ(f.SaveToFile(dir.file("copy.dat").c_str()), 0);
    EXPECT_EQ(testutil::readAll(dir.file("copy.dat")), original);
}

// Lines loaded over earlier ones (longer, shorter, enciphered, with comments
// stripped) leave nothing of them behind.
TEST(GroupFile, LinesLoadedOverEarlierLinesReplaceThemWhole)
{
    Qelkryptaus w;
    w.SetKey(0);
    std::vector<std::string> enciphered;
    w.EncipherLines({"[ ==== 3 ==== ]", "secret"}, enciphered);
    const std::vector<std::string> longer = {"[ ==== 1 ==== ]", "a long first row of text", "b",
                                             "[ ==== 2 ==== ]", "c"};
    const std::vector<std::string> shorter = {"[ ==== 2 ==== ]", "x // note"};
    CSVTiedosto f;
    f.LoadFromStrings(longer);
    f.LoadFromStrings(shorter);
    EXPECT_EQ(f.Lines(), shorter);
    EXPECT_FALSE(f.HasGroup(1));
    EXPECT_EQ(f.GetRowCount(2), 1);
    f.stripFlag = 1;
    f.LoadFromStrings(longer);
    f.LoadFromStrings(shorter);
    EXPECT_EQ(f.GetRow(2, 1), "x ");
    f.LoadFromStrings(enciphered);
    EXPECT_EQ(f.Lines(), (std::vector<std::string>{"[ ==== 3 ==== ]", "secret"}));
    EXPECT_EQ(f.cipherFlag, 1);
    EXPECT_EQ(f.GetRow(3, 1), "secret");
}

// What the groups of a file read, row by row.
std::vector<std::string> rowsRead(const CSVTiedosto& f)
{
    std::vector<std::string> rows;
    for (int group : {1, 2, 3, 5, 7, 3900}) {
        rows.push_back(std::to_string(group) + ": " + std::to_string(f.GetRowCount(group)));
        for (int row = 0; row <= f.GetRowCount(group) + 1; ++row)
            rows.push_back(f.GetRow(group, row));
    }
    return rows;
}

// The lines a record gives back; the file reads after the look as before.
std::vector<std::string> recordedLines(CSVTiedosto& f)
{
    const std::vector<std::string> before = f.Lines();
    const std::vector<std::string> read = rowsRead(f);
    std::vector<std::string> seen;
    EXPECT_TRUE(f.LookAtRecordedLines([&](const std::vector<std::string>& lines) { seen = lines; }));
    EXPECT_EQ(f.Lines(), before) << "the lines are given back as they stand";
    EXPECT_EQ(rowsRead(f), read);
    return seen;
}

// From BeginRecord on, every kind of change of the lines is noted so that
// the lines as they stood then can be looked at again; after the look the
// lines are those the changes made.
TEST(GroupFile, RecordGivesBackTheLinesAsTheyStoodAtItsBeginning)
{
    const std::vector<std::string> start = {"head", "[ ==== 1 ==== ]", "a", "b", "[ ==== 2 ==== ]", "c",
                                            "[ ==== 3 ==== ]", "d", "e", "f"};
    struct Case {
        const char* name;
        std::function<void(CSVTiedosto&)> change;
    } cases[] = {
        {"set a row", [](CSVTiedosto& f) { f.SetRow(2, 1, "c changed"); }},
        {"set a header", [](CSVTiedosto& f) { f.SetRow(2, 0, "[ ==== 7 ==== ]"); }},
        {"add a row inside", [](CSVTiedosto& f) { f.AddRow(1, "a2"); }},
        {"add a row at the end", [](CSVTiedosto& f) { f.AddRow(3, "g"); }},
        {"add a new group", [](CSVTiedosto& f) { f.AddRow(3900, "error"); }},
        {"insert a line", [](CSVTiedosto& f) { f.InsertLine(0, "first"); }},
        {"delete a row", [](CSVTiedosto& f) { f.DeleteRow(3, 2); }},
        {"empty a group", [](CSVTiedosto& f) { f.DeleteGroup(1, 0); }},
        {"remove a group", [](CSVTiedosto& f) { f.DeleteGroup(2, 1); }},
        {"clear", [](CSVTiedosto& f) { f.Clear(); }},
        {"load other lines", [](CSVTiedosto& f) { f.LoadFromStrings(std::vector<std::string>{"x", "y"}); }},
        {"strip comments", [](CSVTiedosto& f) {
             f.SetRow(1, 1, "a // note");
             f.StripComments();
         }},
        {"all of them",
         [](CSVTiedosto& f) {
             f.SetRow(2, 1, "c changed");
             f.AddRow(1, "a2");
             f.AddRow(3900, "error");
             f.DeleteRow(3, 1);
             f.Clear();
             f.AddRow(5, "after the clear");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = fromLines(start);
        f.BeginRecord();
        EXPECT_FALSE(f.ChangedSinceRecord());
        EXPECT_EQ(recordedLines(f), start);
        c.change(f);
        auto after = fromLines(f.Lines());
        EXPECT_TRUE(f.ChangedSinceRecord());
        EXPECT_EQ(recordedLines(f), start);
        EXPECT_EQ(f.Lines(), after.Lines());
        // Looked at twice, the same; begun again, from the lines as they stand.
        EXPECT_EQ(recordedLines(f), start);
        f.BeginRecord();
        f.AddRow(1, "later");
        EXPECT_EQ(recordedLines(f), after.Lines());
        f.EndRecord();
        EXPECT_FALSE(f.LookAtRecordedLines([](const std::vector<std::string>&) { ADD_FAILURE(); }));
    }
}

// A long run of changes of every kind, chosen at random (a fixed seed):
// the record gives back the lines of its beginning at every step.
TEST(GroupFile, RecordFollowsAnyRunOfChanges)
{
    std::mt19937 random(20240611);
    const auto pick = [&](int most) { return static_cast<int>(random() % static_cast<unsigned>(most + 1)); };
    CSVTiedosto f = fromLines({"head", "[ ==== 1 ==== ]", "a", "[ ==== 2 ==== ]", "b", "c", "[ ==== 3 ==== ]"});
    f.BeginRecord();
    std::vector<std::string> begun = f.Lines();
    for (int step = 0; step < 400; ++step) {
        const int group = 1 + pick(2);
        switch (pick(9)) {
        case 0:
        case 1:
            f.AddRow(pick(3) == 0 ? 3900 : group, "added " + std::to_string(step));
            break;
        case 2:
            f.SetRow(group, 1 + pick(f.GetRowCount(group)), "set " + std::to_string(step));
            break;
        case 3:
            f.DeleteRow(group, 1 + pick(f.GetRowCount(group)));
            break;
        case 4:
            f.DeleteGroup(group, pick(1));
            break;
        case 5:
            f.InsertLine(pick(f.LineCount()), pick(1) ? "inserted" : CSVTiedosto::HeaderText(group));
            break;
        case 6:
            if (pick(9) == 0) {
                f.LoadFromStrings({"[ ==== 1 ==== ]", "loaded", "[ ==== 2 ==== ]", "[ ==== 3 ==== ]"});
            }
            break;
        default:
            f.AddGroup(group);
            break;
        }
        if (step % 37 == 0) {
            ASSERT_EQ(recordedLines(f), begun) << "step " << step;
        }
        if (step % 101 == 0) {
            f.BeginRecord();
            begun = f.Lines();
        }
    }
    EXPECT_EQ(recordedLines(f), begun);
}

// A record belongs to the lines it was kept for: a copy takes none, and
// lines copied over a file that keeps one leave nothing to look at.
TEST(GroupFile, ACopyTakesNoRecord)
{
    auto f = fromLines({"[ ==== 1 ==== ]", "a"});
    f.BeginRecord();
    f.AddRow(1, "b");
    CSVTiedosto copy = f;
    EXPECT_FALSE(copy.LookAtRecordedLines([](const std::vector<std::string>&) { ADD_FAILURE(); }));
    f = fromLines({"[ ==== 2 ==== ]"});
    EXPECT_FALSE(f.LookAtRecordedLines([](const std::vector<std::string>&) { ADD_FAILURE(); }));
    f.BeginRecord();
    EXPECT_EQ(recordedLines(f), (std::vector<std::string>{"[ ==== 2 ==== ]"}));
}

} // namespace
