#include "ConnectorVektori.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "testutil.h"
#include "textfile.h"

namespace {

struct Hanger {
    std::string name;
    int type = 0, support = 0, typeText = 0, filter = 0;
    double sortValue = 0.0, utilisation = 0.0;
};

std::string libraryRow(const Hanger& h)
{
    std::vector<int> ints(15, 0);
    std::vector<double> reals(20, 0.0);
    ints[3] = h.type;
    ints[4] = h.support;
    ints[9] = h.typeText;
    ints[10] = h.filter;
    reals[11] = h.sortValue;
    reals[17] = h.utilisation;
    std::string line = h.name;
    for (int v : ints)
        line += ";" + std::to_string(v);
    for (double v : reals)
        line += ";" + std::to_string(v);
    return line;
}

void add(ConnectorVektori& t, const Hanger& h)
{
    ASSERT_EQ(t.AddRowFromText(libraryRow(h)), 1) << h.name;
}

std::vector<std::string> names(const ConnectorVektori& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.rowCount; ++i)
        out.push_back(t.GetText(i, 0));
    return out;
}

using Names = std::vector<std::string>;

TEST(Connectors, CandidateChosenPerSupport)
{
    struct Case {
        const char* what;
        std::vector<Hanger> candidates;  // all of support 2
        std::string name;
        int type, filterA, filterB;
        const char* chosen;  // nullptr: none
    } cases[] = {
        {"first match under 100 %", {{"H1", 0, 2, 0, 0, 0, 120}, {"H2", 0, 2, 0, 0, 0, 80}, {"H3", 0, 2, 0, 0, 0, 60}},
         "?", -1, -1, 0, "H2"},
        {"every match over: the last one", {{"H1", 0, 2, 0, 0, 0, 120}, {"H2", 0, 2, 0, 0, 0, 110}}, "?", -1, -1, 0, "H2"},
        {"name without regard to case", {{"BMF 60", 0, 2, 0, 0, 0, 40}, {"bmf 80", 0, 2, 0, 0, 0, 30}}, "BMF 80", -1, -1,
         0, "bmf 80"},
        {"unknown name", {{"H1", 0, 2, 0, 0, 0, 40}}, "H9", -1, -1, 0, nullptr},
        {"blanks and tabs at either end aside", {{"BMF 60 ", 0, 2, 0, 0, 0, 40}, {"BMF 80", 0, 2, 0, 0, 0, 30}},
         "\tbmf 60", -1, -1, 0, "BMF 60 "},
        {"case of A-Z only", {{"\xc3\x84-46", 0, 2, 0, 0, 0, 40}}, "\xc3\xa4-46", -1, -1, 0, nullptr},
        {"type", {{"H1", 1, 2, 0, 0, 0, 40}, {"H2", 2, 2, 0, 0, 0, 50}}, "?", 2, -1, 0, "H2"},
        {"filter A matches equal and unset", {{"H1", 0, 2, 0, 5, 0, 40}, {"H2", 0, 2, 0, 0, 0, 150}, {"H3", 0, 2, 0, 3, 0, 50}},
         "?", -1, 3, 0, "H3"},
        {"filter B", {{"H1", 0, 2, 1, 0, 0, 40}, {"H2", 0, 2, 4, 0, 0, 50}}, "?", -1, -1, 4, "H2"},
    };
    for (const auto& c : cases) {
        ConnectorVektori t(100, 500);
        add(t, {"S1", 0, 1, 0, 0, 0, 10});
        for (const auto& h : c.candidates)
            add(t, h);
        add(t, {"S3", 0, 3, 0, 0, 0, 10});
        // an earlier choice of support 2, and choices of the neighbours
        t.SelectCandidate(1, "?", -1, -1, 0);
        t.SelectCandidate(2, c.candidates.front().name, -1, -1, 0);
        t.SelectCandidate(3, "?", -1, -1, 0);

        const int row = t.SelectCandidate(2, c.name, c.type, c.filterA, c.filterB);
        if (c.chosen) {
            ASSERT_GE(row, 0) << c.what;
            EXPECT_STREQ(t.GetText(row, 0), c.chosen) << c.what;
            EXPECT_EQ(t.SelectedForSupport(2), row) << c.what;
        } else {
            EXPECT_EQ(row, -1) << c.what;
            EXPECT_EQ(t.SelectedForSupport(2), -1) << c.what << ": the earlier choice is cleared";
        }
        int selectedOfSupport2 = 0;
        for (int i = 0; i < t.rowCount; ++i)
            selectedOfSupport2 += t.GetInt(i, 4) == 2 && t.GetInt(i, 5) == 1;
        EXPECT_EQ(selectedOfSupport2, c.chosen ? 1 : 0) << c.what;
        EXPECT_EQ(t.SelectedForSupport(1), 0) << c.what << ": other supports keep their choice";
        EXPECT_STREQ(t.GetText(t.SelectedForSupport(3), 0), "S3") << c.what;
        // The hanger window's one-name rule finds what a call finds.
        if (c.name != "?" && c.type < 0 && c.filterA < 0 && c.filterB <= 0) {
            const int named = t.RowOfName(c.name);
            EXPECT_EQ(named >= 0 ? std::string(t.GetText(named, 0)) : "", c.chosen ? c.chosen : "") << c.what;
        }
    }
}

TEST(Connectors, SupportQueries)
{
    ConnectorVektori t(100, 500);
    EXPECT_FALSE(t.HasSelection());
    add(t, {"a", 0, 3});
    add(t, {"b", 0, 1});
    add(t, {"c", 0, 3});
    EXPECT_EQ(names(t), (Names{"b", "a", "c"})) << "ordered by support";
    EXPECT_EQ(t.CountForSupport(3), 2);
    EXPECT_EQ(t.CountForSupport(2), 0);
    EXPECT_EQ(t.FirstForSupport(3), 1);
    EXPECT_EQ(t.FirstForSupport(2), -1);
    EXPECT_EQ(t.SelectedForSupport(3), -1);

    const int row = t.AddCandidate(2, "auto", 1.0, 2.0, 3.0, 7, 8, 9);
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(t.HasSelection());
    EXPECT_EQ(t.SelectedForSupport(2), 1);
    const int expectedInts[15] = {0, 0, 0, 8, 2, 1, 0, 0, -1, 9, 7, 0, 0, 0, 0};
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(t.GetInt(row, k), expectedInts[k]) << "integer " << k;
    EXPECT_EQ(t.GetReal(row, 8), 3.0);
    EXPECT_EQ(t.GetReal(row, 9), 2.0);
    EXPECT_EQ(t.GetReal(row, 10), 1.0);
    EXPECT_EQ(t.GetReal(row, 17), 0.0);
}

TEST(Connectors, SortModes)
{
    const std::vector<Hanger> rows = {
        {"u50", 3, 1, 0, 0, 7.0, 50}, {"u20", 1, 1, 0, 0, 9.0, 20}, {"other", 0, 0, 0, 0, 0, 99}, {"u70", 2, 1, 0, 0, 8.0, 70}};
    struct Case {
        int mode;
        Names expected;
    } cases[] = {
        {0, {"other", "u50", "u20", "u70"}},
        {1, {"other", "u20", "u50", "u70"}},
        {2, {"other", "u20", "u70", "u50"}},
        {3, {"other", "u50", "u70", "u20"}},
    };
    for (const auto& c : cases) {
        ConnectorVektori t(100, 500);
        t.sortMode = c.mode;
        for (const auto& h : rows)
            add(t, h);
        EXPECT_EQ(names(t), c.expected) << "sort mode " << c.mode;
    }
}

TEST(Connectors, LibraryLoadSkipsBadRowsAndSaveKeepsOtherGroups)
{
    testutil::TempDir data;
    // Integer 3 written as 1.0 is 1; as 1.5 the row is skipped, never cut
    // to a whole number.
    std::string whole = libraryRow({"whole", 0, 1, 0, 0, 0, 50});
    whole.replace(whole.find(";0;1;"), 5, ";1.0;1;");
    std::string fraction = libraryRow({"fraction", 0, 1, 0, 0, 0, 50});
    fraction.replace(fraction.find(";0;1;"), 5, ";1.5;1;");
    const std::string text = "// maker: none, generic rows\n"
                             "[ ==== 2 ==== ]\n"
                             "[ ==== 11 ==== ]\n"
                             "doc1.pdf\n"
                             "[ ==== 12 ==== ]\n"
                             "pic1.png\n"
                             "[ ==== 14 ==== ]\n"
                             "Face mount\n"
                             "[ ==== 21 ==== ]\n" +
                             libraryRow({"u50", 0, 1, 0, 0, 0, 50}) + "  // tested twice\n" + "short;1;2;3\n" + whole +
                             "\n" + fraction + "\n" + libraryRow({"u20", 0, 1, 0, 0, 0, 20}) + "\n\n";
    const std::string path = data.write("User_Hangers.h04", text);

    ConnectorVektori t(100, 500);
    t.sortMode = 1;
    EXPECT_EQ(t.LoadLibrary(path), 1);
    EXPECT_EQ(names(t), (Names{"u20", "u50", "whole"}))
        << "the short row and the fraction are skipped, sorted by utilisation";
    EXPECT_EQ(t.GetInt(2, 3), 1) << "1.0 in an integer field reads as 1";

    ConnectorVektori fileOrder(100, 500);
    fileOrder.LoadLibrary(path);
    EXPECT_EQ(names(fileOrder), (Names{"u50", "whole", "u20"}));

    const std::string saved = data.file("saved.h04");
    ASSERT_EQ(t.SaveLibrary(saved), 0);
    CSVTiedosto back;
    ASSERT_EQ(back.LoadFromFile(saved), 0);
    EXPECT_EQ(back.GetRowCount(2), 0);
    EXPECT_EQ(back.GetRow(11, 1), "doc1.pdf");
    EXPECT_EQ(back.GetRow(12, 1), "pic1.png");
    EXPECT_EQ(back.GetRow(14, 1), "Face mount");
    ASSERT_EQ(back.GetRowCount(21), 3);
    EXPECT_EQ(back.GetRow(21, 1), "u20;0;0;0;0;1;0;0;0;0;0;0;0;0;0;0;"  // 15 integers
                                  "0;0;0;0;0;0;0;0;0;"                  // reals 0 to 8
                                  "0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;20.00;0.00;0.00");

    // the saved library reads back into the same rows
    ConnectorVektori reread(100, 500);
    reread.sortMode = 1;
    EXPECT_EQ(reread.LoadLibrary(saved), 1);
    EXPECT_EQ(names(reread), names(t));
}

TEST(Connectors, MissingLibraryIsReportedAndChangesNothing)
{
    testutil::TempDir data;
    ConnectorVektori t(100, 500);
    add(t, {"kept", 0, 1});
    EXPECT_EQ(t.LoadLibrary(data.file("nothing.h04")), ConnectorVektori::FileMissing);
    EXPECT_EQ(names(t), (Names{"kept"}));

    const std::string empty = data.write("empty.h04", "[ ==== 21 ==== ]\n");
    EXPECT_EQ(t.LoadLibrary(empty), 0);
    EXPECT_EQ(t.rowCount, 0);

    const std::string none = data.write("nogroup.h04", "[ ==== 11 ==== ]\ndoc.pdf\n");
    ConnectorVektori fresh(100, 500);
    add(fresh, {"new", 0, 0});
    EXPECT_EQ(fresh.LoadLibrary(none), 0);
    add(fresh, {"new", 0, 0});
    ASSERT_EQ(fresh.SaveLibrary(none), 0);
    CSVTiedosto back;
    ASSERT_EQ(back.LoadFromFile(none), 0);
    EXPECT_EQ(back.GetRow(11, 1), "doc.pdf");
    EXPECT_EQ(back.GetRowCount(21), 1) << "group 21 created at the end";
}

TEST(Connectors, LibraryFromTheDataFolderOnly)
{
    testutil::TempDir data, elsewhere;
    const std::string row = libraryRow({"h", 0, 0, 0, 0, 0, 0});
    data.write("User_Hangers.h04", "[ ==== 21 ==== ]\n" + row + "\n");
    elsewhere.write("Other.h04", "[ ==== 21 ==== ]\n" + row + "\n");
    ConnectorVektori t(100, 500);
    EXPECT_EQ(t.LoadFromDataFolder(data.path(), "/some/where/User_Hangers.h04"), 1);
    EXPECT_EQ(t.LibraryFile().FileName(), data.file("User_Hangers.h04"));
    EXPECT_EQ(t.LoadFromDataFolder(data.path(), elsewhere.file("Other.h04")), ConnectorVektori::FileMissing);

    struct Case {
        std::optional<double> setting;
        std::optional<int> personal;
        int expected;
    } cases[] = {{std::nullopt, std::nullopt, 1}, {2.9, std::nullopt, 2}, {2.0, 4, 4}, {std::nullopt, 3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(ConnectorVektori::LibraryNumber(c.setting, c.personal), c.expected);
}

// What SaveLibrary writes, LoadLibrary reads: a library read with a row
// left out is not written over its own file (the row would be lost), a row
// the reader would leave out is not written at all, and in both cases the
// file stays byte for byte and SaveError names the row and why.
TEST(Connectors, SaveNeverLosesOrWritesARowTheReaderLeavesOut)
{
    testutil::TempDir data;
    const std::string path = data.write("lib.h04", "[ ==== 21 ==== ]\n" + libraryRow({"a", 0, 1}) + "\nb;1;2\n" +
                                                       libraryRow({"c", 0, 1}) + "\n");
    const std::string before = testutil::readAll(path);
    ConnectorVektori t(100, 500);
    EXPECT_EQ(t.LoadLibrary(path), 1);
    EXPECT_EQ(names(t), (Names{"a", "c"}));
    ASSERT_EQ(t.SkippedRows().size(), 1u);
    EXPECT_EQ(t.SkippedRows()[0].row, 2);

    EXPECT_EQ(t.SaveLibrary(path), -1);
    EXPECT_EQ(t.SaveError(), "group 21 row 2 (\"b;1;2\") was not read, as it has 3 of the 36 fields of a hanger "
                             "row (a name, 15 whole numbers and 20 numbers); writing the library would lose it");
    EXPECT_EQ(testutil::readAll(path), before);

    // Elsewhere the rows read are written, and read back whole.
    const std::string copy = data.file("copy.h04");
    ASSERT_EQ(t.SaveLibrary(copy), 0);
    EXPECT_EQ(t.SaveError(), "");
    ConnectorVektori back(100, 500);
    EXPECT_EQ(back.LoadLibrary(copy), 1);
    EXPECT_EQ(names(back), (Names{"a", "c"}));
    EXPECT_TRUE(back.SkippedRows().empty());

    // A capacity below 0 would be left out on reading: it is not written.
    const std::string written = testutil::readAll(copy);
    back.SetReal(1, ConnectorReal::DownwardCapacity, -5.0);
    EXPECT_EQ(back.SaveLibrary(copy), -1);
    EXPECT_NE(back.SaveError().find("hanger 2 (\"c;"), std::string::npos) << back.SaveError();
    EXPECT_NE(back.SaveError().find(") would not read back, as field 27 holds \"-5.00\", which is negative"),
              std::string::npos)
        << back.SaveError();
    EXPECT_EQ(testutil::readAll(copy), written);
}

// A hanger library is UTF-8 text, as the start-up check reads every
// library of the data folder: a library in another encoding is read with
// its names as written, but written nowhere until the name is UTF-8, so
// that the program never writes a library its next start refuses.
TEST(Connectors, SaveWritesNoNameTheStartWouldRefuse)
{
    testutil::TempDir data;
    const std::string path =
        data.write("old.h04", "[ ==== 21 ==== ]\n" + libraryRow({"M\xfcller", 0, 1}) + "\n");
    ConnectorVektori t(100, 500);
    EXPECT_EQ(t.LoadLibrary(path), 1);
    EXPECT_EQ(names(t), (Names{"M\xfcller"}));
    const std::string copy = data.file("User_Hangers.h04");
    EXPECT_EQ(t.SaveLibrary(copy), -1);
    EXPECT_NE(t.SaveError().find("holds a byte of code 252 that is no UTF-8 text at character 2, where a hanger "
                                 "library holds UTF-8 text only"),
              std::string::npos)
        << t.SaveError();
    EXPECT_FALSE(std::filesystem::exists(copy));

    ConnectorVektori utf8(100, 500);
    ASSERT_EQ(utf8.LoadLibrary(data.write("new.h04", "[ ==== 21 ==== ]\n" + libraryRow({"M\xc3\xbcller", 0, 1}) + "\n")),
              1);
    ASSERT_EQ(utf8.SaveLibrary(copy), 0);
    ConnectorVektori back(100, 500);
    EXPECT_EQ(back.LoadLibrary(copy), 1);
    EXPECT_EQ(names(back), (Names{"M\xc3\xbcller"}));
}

// A save keeps every comment line of the library it read, at the head of
// the file in their order: the shipped sample library's 10 comment lines
// (its "SAMPLE VALUES" warning among them) are all there after a save, and
// a save of the saved file gives the same file.
TEST(Connectors, SaveKeepsTheCommentLines)
{
    testutil::TempDir data;
    const std::string shipped = testutil::readAll(std::string(VELTRANO_SOURCE_DATA) + "/EC5_EN/sample_hangers.h04");
    const std::string path = data.write("sample_hangers.h04", shipped + "// a comment after the rows\n");
    std::vector<std::string> comments;
    for (std::size_t at = 0; at < shipped.size(); at = shipped.find('\n', at) + 1)
        if (shipped.compare(at, 2, "//") == 0)
            comments.push_back(shipped.substr(at, shipped.find('\n', at) - at));
    ASSERT_EQ(comments.size(), 10u);
    ASSERT_NE(comments[0].find("SAMPLE VALUES"), std::string::npos);
    comments.push_back("// a comment after the rows");

    ConnectorVektori t(100, 500);
    ASSERT_EQ(t.LoadLibrary(path), 1);
    ASSERT_EQ(t.SaveLibrary(path), 0);
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(path, lines), 0);
    ASSERT_GE(lines.size(), comments.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(comments.size())),
              comments);
    const std::string once = testutil::readAll(path);
    ConnectorVektori again(100, 500);
    ASSERT_EQ(again.LoadLibrary(path), 1);
    EXPECT_EQ(names(again), names(t));
    ASSERT_EQ(again.SaveLibrary(path), 0);
    EXPECT_EQ(testutil::readAll(path), once);
}

// A file whose content is no hanger library (no text, no group, lines
// before the first group header that are no comments) is not read: the
// library stays as it was, the read's failure says why, NotTaken names the
// file, and such a file is never written over. Comment lines in any bytes
// before the first header are a library's own.
TEST(Connectors, AFileThatIsNoHangerLibraryIsNotRead)
{
    testutil::TempDir data;
    const std::string rows = "[ ==== 21 ==== ]\n" + libraryRow({"h", 0, 1}) + "\n";
    const struct {
        const char* what;
        std::string text;
        std::string content;  // the clause of the failure; "" when the library is read
    } cases[] = {
        {"a NUL byte", std::string("// a\n// b\0c\n", 12) + rows, "line 2 holds a NUL byte (character code 0)"},
        {"empty", "", "it is empty, where a hanger library is a group file whose group 21 holds the hangers"},
        {"no group", "// only a comment\nsome text\n",
         "line 2 \"some text\" stands before the first group header, where every hanger library begins with one "
         "(after its comment lines)"},
        {"blank lines only", "\n  \n", "it is empty, where a hanger library is a group file whose group 21 holds "
                                        "the hangers"},
        {"text before the first header", "not a library\n" + rows,
         "line 1 \"not a library\" stands before the first group header, where every hanger library begins with "
         "one (after its comment lines)"},
        {"a Latin-1 comment", "// Tr\xe4ger\n" + rows, ""},
        {"a byte-order mark before a comment", "\xef\xbb\xbf// Tr\xc3\xa4ger\n" + rows, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = data.write("lib.h04", c.text);
        ConnectorVektori t(100, 500);
        add(t, {"kept", 0, 1});
        const int loaded = t.LoadLibrary(path);
        if (c.content.empty()) {
            EXPECT_EQ(loaded, 1);
            EXPECT_EQ(names(t), (Names{"h"}));
            EXPECT_EQ(t.NotTaken(), "");
            // Saved, it reads back the same.
            ASSERT_EQ(t.SaveLibrary(path), 0);
            ConnectorVektori back(100, 500);
            EXPECT_EQ(back.LoadLibrary(path), 1);
            EXPECT_EQ(names(back), (Names{"h"}));
            EXPECT_EQ(back.LibraryFile().CommentLines(), t.LibraryFile().CommentLines());
            ASSERT_EQ(back.LibraryFile().CommentLines().size(), 1u);
            continue;
        }
        EXPECT_EQ(loaded, ConnectorVektori::FileMissing);
        EXPECT_EQ(textfile::lastReadFailure().problem, textfile::ReadProblem::NotText);
        EXPECT_EQ(textfile::lastReadFailure().content, c.content);
        EXPECT_EQ(names(t), (Names{"kept"}));
        EXPECT_EQ(t.NotTaken(), "The hanger library \"" + path + "\" was not read: its content is no hanger "
                                "library: " + c.content + ", so it was not read. Its hangers are not offered, and "
                                "the program does not write over it.");
        EXPECT_EQ(testutil::readAll(path), c.text);
    }
}

} // namespace

// A support's hanger-library index names the library its hangers come
// from; an index that names no library, or names one without hangers,
// gives library 0 (the one loaded at reset).
TEST(Connectors, LibraryThatServesASupport)
{
    std::array<std::unique_ptr<ConnectorVektori>, 5> libraries;
    for (int k : {0, 2, 3, 4})
        libraries[static_cast<std::size_t>(k)] = std::make_unique<ConnectorVektori>(10, 10);
    for (int k : {0, 2, 4})
        add(*libraries[static_cast<std::size_t>(k)], {"h" + std::to_string(k), 0, 0});
    // slot 1 is missing and slot 3 holds no hanger
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double index;
        int slot;     // LibrarySlot
        int library;  // ServingLibrary
    } cases[] = {
        {0.0, 0, 0},     {2.0, 2, 2},   {2.7, 2, 2},    {4.99, 4, 4},  // valid, rounded down
        {nan, 0, 0},     {inf, 0, 0},   {-inf, 0, 0},                  // no number
        {-1.0, 0, 0},    {-0.5, 0, 0},  {5.0, 0, 0},    {7.0, 0, 0},   {1e300, 0, 0},  // out of range
        {3.0, 3, 0},     {1.0, 1, 0},                                  // a library without hangers
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConnectorVektori::LibrarySlot(c.index), c.slot) << c.index;
        EXPECT_EQ(ConnectorVektori::ServingLibrary(c.index, libraries), c.library) << c.index;
    }
}

