#include "Qelvektori.h"

#include "Qelkryptaus.h"
#include "TextParsing.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <vector>
#include <unistd.h>

#include "testutil.h"

namespace {

// A table sorted by its first integer, as the library tables are.
class KeyedTable : public Qelvektori {
public:
    KeyedTable() : Qelvektori(10, 10) { SetColumns(1, 2, 2); }
    int InsertPosition(const Qelalkio& row) const override
    {
        for (int i = 0; i < rowCount; ++i)
            if (GetInt(i, 0) > row.ints[0])
                return i;
        return rowCount;
    }
};

int addKeyed(Qelvektori& t, const char* name, int key, double a = 0, double b = 0)
{
    const char* texts[] = {name};
    double reals[] = {a, b};
    int ints[] = {key, 0};
    return t.AddRow(texts, reals, ints);
}

TEST(RowTable, CapacityZeroAcceptsNoRow)
{
    Qelvektori t(0, 10);
    t.SetColumns(1, 0, 0);
    const char* texts[] = {"x"};
    EXPECT_EQ(t.AddRow(texts, nullptr, nullptr), -1);
    EXPECT_EQ(t.rowCount, 0);
}

TEST(RowTable, GrowsBeforeTheTenthInsertion)
{
    Qelvektori t(10, 10);
    t.SetColumns(0, 1, 0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(t.AddRow(nullptr, nullptr, &i), i);
        EXPECT_EQ(t.Capacity(), 10) << "insertion " << i + 1;
    }
    int last = 9;
    EXPECT_EQ(t.AddRow(nullptr, nullptr, &last), 9);
    EXPECT_EQ(t.Capacity(), 20);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(t.GetInt(i, 0), i);
}

TEST(RowTable, SortedInsertionPutsEqualKeysAfterEarlierOnes)
{
    KeyedTable t;
    addKeyed(t, "b", 2);
    addKeyed(t, "a", 1);
    addKeyed(t, "b2", 2);
    addKeyed(t, "c", 3);
    addKeyed(t, "a2", 1);
    std::vector<std::string> names;
    for (int i = 0; i < t.rowCount; ++i)
        names.push_back(t.GetText(i, 0));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a2", "b", "b2", "c"}));
}

TEST(RowTable, AccessorsOutOfRange)
{
    KeyedTable t;
    addKeyed(t, "a", 1, 2.5);
    EXPECT_EQ(t.GetText(1, 0), nullptr);
    EXPECT_EQ(t.GetText(0, 1), nullptr);
    EXPECT_EQ(t.GetText(-1, 0), nullptr);
    EXPECT_EQ(t.GetReal(0, 2), 0.0);
    EXPECT_EQ(t.GetInt(5, 0), 0);
    EXPECT_EQ(t.GetReal(0, 0), 2.5);
    EXPECT_EQ(t.DeleteRow(3), -1);
}

TEST(RowTable, SetRowAndAbsentTexts)
{
    KeyedTable t;
    addKeyed(t, "a", 1, 1.0, 2.0);
    double r[] = {7.0, 8.0};
    t.SetRow(0, nullptr, r, nullptr);
    EXPECT_STREQ(t.GetText(0, 0), "a") << "a null texts array changes only numbers";
    EXPECT_EQ(t.GetReal(0, 1), 8.0);
    const char* none[] = {nullptr};
    t.SetRow(0, none, nullptr, nullptr);
    EXPECT_EQ(t.GetText(0, 0), nullptr);
    std::string line;
    EXPECT_GT(t.FormatRow(0, &line), 0);
    EXPECT_EQ(line, "?;1;0;7.000;8.000");
    t.SetRow(4, none, nullptr, nullptr);  // out of range: nothing
    EXPECT_EQ(t.rowCount, 1);
    // One cell alone; the row view sees it, cells out of range are left alone.
    addKeyed(t, "b", 2, 3.0, 4.0);
    t.SetReal(0, 0, 9.5);
    t.SetReal(0, 2, 1.0);
    t.SetReal(5, 0, 1.0);
    EXPECT_EQ(t.Row(0)->reals[0], 9.5);
    EXPECT_EQ(t.GetReal(0, 1), 8.0);
    EXPECT_EQ(t.GetReal(1, 0), 3.0);
}

TEST(RowTable, FormatsTheDocumentedLine)
{
    KeyedTable t;
    addKeyed(t, "B1", 2, 45, 200);
    std::string line = "untouched";
    EXPECT_EQ(t.FormatRow(0, &line), 21);
    EXPECT_EQ(line, "B1;2;0;45.000;200.000");
    EXPECT_EQ(t.FormatRow(0, nullptr), 21);
    EXPECT_EQ(t.FormatRow(1, &line), 0);
    EXPECT_EQ(line, "B1;2;0;45.000;200.000");
    t.realDecimals[0] = -1;
    t.FormatRow(0, &line);
    EXPECT_EQ(line, "B1;2;0;4.500000E+01;200.000");
}

TEST(RowTable, OwnFieldOrder)
{
    Qelvektori t(5, 5);
    t.SetColumns(1, 1, 1);
    const int order[] = {3, 2, 1, 3};
    t.SetFieldOrder(order);
    EXPECT_EQ(t.AddRowFromText("1,5;name;7"), 1);
    EXPECT_EQ(t.GetReal(0, 0), 1.5);
    EXPECT_STREQ(t.GetText(0, 0), "name");
    EXPECT_EQ(t.GetInt(0, 0), 7);
    const int none[] = {0};
    t.SetFieldOrder(none);
    std::string line;
    EXPECT_EQ(t.FormatRow(0, &line), 0);
    EXPECT_EQ(t.AddRowFromText(""), 1) << "an empty text adds a row of empty texts and zeros";
    EXPECT_STREQ(t.GetText(1, 0), "");
}

struct ReadCase {
    const char* name;
    std::string content;
    int rc;
    std::vector<std::string> names;
    bool incomplete;
};

class ReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTable, RowsAndCodes)
{
    const auto& c = GetParam();
    testutil::TempDir dir;
    KeyedTable t;
    addKeyed(t, "old", 0);
    EXPECT_EQ(t.ReadFile(dir.write("t.p04", c.content), 1), c.rc);
    std::vector<std::string> names;
    for (int i = 0; i < t.rowCount; ++i)
        names.push_back(t.GetText(i, 0));
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(t.ReadIncomplete(), c.incomplete);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadTable, ::testing::Values(
    ReadCase{"plain", "B;2;0;45;200\nA;1;0;45,5;100\n", 0, {"A", "B"}, false},
    ReadCase{"comments", "// header\nA;1;0;1;1\n//B;1;0;1;1\n", 0, {"A"}, false},
    ReadCase{"crlf", "A;1;0;1;1\r\nB;2;0;1;1\r\n", 0, {"A", "B"}, false},
    ReadCase{"emptyField", "A;1;0;1;1\nABC;;3\nC;3;0;1;1\n", -1, {"A"}, true},
    ReadCase{"emptyLine", "A;1;0;1;1\n\nC;3;0;1;1\n", -1, {"A"}, true},
    // After the last row, lines that give no value are no rows.
    ReadCase{"noValueAtTheEnd", "A;1;0;1;1\n\n \n\t\n    // note\n// note\n", 0, {"A"}, false},
    ReadCase{"badNumber", "A;1;0;1;1\nB;x;0;1;1\n", -2, {"A"}, true},
    ReadCase{"nan", "A;1;0;nan;1\n", -2, {}, true},
    // A whole-number field holds a whole number: a fraction stops the read
    // as a bad number does, never cut off.
    ReadCase{"wholeWithDecimals", "A;2.0;0;1;1\nB;-2;0;1;1\n", 0, {"B", "A"}, false},
    ReadCase{"fraction", "A;2;0;1;1\nB;-2.5;0;1;1\n", FieldNotWhole, {"A"}, true},
    ReadCase{"longText", "A;1;0;1;1\n" + std::string(400, 'L') + ";2;0;1;1\n", 0, {"A", std::string(400, 'L')}, false},
    ReadCase{"nulInText", std::string("A;1;0;1;1\nB\0C;2;0;1;1\n", 22), Qelvektori::NulInLine, {"A"}, true},
    ReadCase{"nulAlone", std::string("\0;1;0;1;1\n", 10), Qelvektori::NulInLine, {}, true}));

// A NUL byte in a field is refused with a message naming the file and the
// line, not cut there (a text cut to nothing was saved as an empty field,
// and the saved file then no longer opened); the table that stopped there
// is not written back over its file.
TEST(RowTable, ANulByteIsRefusedWithAMessageAndTheFileKept)
{
    testutil::TempDir dir;
    const std::string original = testutil::readAll(testutil::fixture("base/nul-in-text-field.p04"));
    const std::string path = dir.write("nul.p04", original);
    KeyedTable t;
    EXPECT_EQ(t.ReadFile(path, 1), Qelvektori::NulInLine);
    EXPECT_TRUE(t.ReadIncomplete());
    EXPECT_NE(t.ReadError().find(path + ", line 1: a field holds a NUL byte"), std::string::npos) << t.ReadError();
    EXPECT_EQ(t.WriteFile(nullptr), -3);
    EXPECT_EQ(testutil::readAll(path), original);

    EXPECT_EQ(t.AddRowFromText(std::string("X\0Y;1;0;1;1", 11)), Qelvektori::NulInLine);
    EXPECT_EQ(t.rowCount, 0);
    ASSERT_EQ(t.ReadFile(dir.write("good.p04", "A;1;0;1;1\n"), 1), 0);
    EXPECT_EQ(t.ReadError(), "");
}

TEST(RowTable, MissingFileClearsAndReportsMinusOne)
{
    KeyedTable t;
    addKeyed(t, "old", 0);
    t.cipherFlag = 1;
    EXPECT_EQ(t.ReadFile("/nonexistent/t.p04", 1), -1);
    EXPECT_EQ(t.rowCount, 0);
    EXPECT_EQ(t.cipherFlag, 0);
    EXPECT_EQ(t.FileName(), "?");
}

// A library that is there but is not read (here one past the bound of every
// file the program reads) is never replaced by what the table holds
// without it: the write is refused with the reason, and the file stays.
// A missing library is no such file: it may be written anew.
TEST(RowTable, ALibraryThatWasNotReadIsNeverWrittenOver)
{
    testutil::TempDir dir;
    const std::string large = dir.write("large.p04", "A;1;0;1;1\n");
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(textfile::MostFileBytes) + 10), 0);
    KeyedTable t;
    EXPECT_EQ(t.ReadFile(large, 1), -1);
    EXPECT_EQ(t.UnreadReason(), "the library \"" + large + "\" was not read: it is 8388618 bytes long, more than any "
                                "library can be (at most 8388608 bytes, 8 MiB), so it was not read.");
    addKeyed(t, "new", 1);
    EXPECT_EQ(t.WriteFile(large.c_str()), -3);
    EXPECT_EQ(t.WriteError(), t.UnreadReason());
    EXPECT_EQ(std::filesystem::file_size(large), textfile::MostFileBytes + 10);

    const std::string missing = dir.file("missing.p04");
    EXPECT_EQ(t.ReadFile(missing, 1), -1);
    EXPECT_EQ(t.UnreadReason(), "");
    addKeyed(t, "new", 1);
    EXPECT_EQ(t.WriteFile(missing.c_str()), 0);
}

TEST(RowTable, ReadWithoutClearAppendsAtSortedPlaces)
{
    testutil::TempDir dir;
    KeyedTable t;
    addKeyed(t, "two", 2);
    ASSERT_EQ(t.ReadFile(dir.write("t.p04", "one;1;0;0;0\nthree;3;0;0;0\n"), 0), 0);
    ASSERT_EQ(t.rowCount, 3);
    EXPECT_STREQ(t.GetText(1, 0), "two");
}

TEST(RowTable, LineLimitCountsCommentsAndMarksTheReadIncomplete)
{
    testutil::TempDir dir;
    std::string content = "// comment\n";
    for (int i = 0; i < 1199; ++i)
        content += "r;" + std::to_string(i) + ";0;0;0\n";
    std::string p = dir.write("big.p04", content);
    KeyedTable t;
    EXPECT_EQ(t.ReadFile(p, 1), 0);
    EXPECT_EQ(t.rowCount, 999);
    EXPECT_TRUE(t.ReadIncomplete());
    EXPECT_EQ(t.WriteFile(nullptr), -3) << "never written back over the file it was cut from";
    EXPECT_EQ(testutil::readAll(p), content);
    EXPECT_EQ(t.WriteFile(dir.file("copy.p04").c_str()), 0) << "another file may receive the rows read";

    KeyedTable all;
    all.maxLinesToRead = 5000;
    EXPECT_EQ(all.ReadFile(p, 1), 0);
    EXPECT_EQ(all.rowCount, 1199);
    EXPECT_FALSE(all.ReadIncomplete());
}

TEST(RowTable, AbsentTextWritesAsQuestionMarkAndReadsBackAsIt)
{
    testutil::TempDir dir;
    KeyedTable t;
    const char* none[] = {nullptr};
    double r[] = {1, 2};
    int i[] = {1, 0};
    t.AddRow(none, r, i);
    ASSERT_EQ(t.WriteFile(dir.file("a.p04").c_str()), 0);
    EXPECT_EQ(testutil::readAll(dir.file("a.p04")), "?;1;0;1.000;2.000\n");
    KeyedTable back;
    ASSERT_EQ(back.ReadFile(dir.file("a.p04"), 1), 0);
    EXPECT_STREQ(back.GetText(0, 0), "?");
}

TEST(RowTable, EncipheredFileIsWrittenEncipheredAndAPlainReadClearsTheFlag)
{
    testutil::TempDir dir;
    KeyedTable t;
    addKeyed(t, "GL24h", 1, 115, 360);
    addKeyed(t, "C24", 2, 45, 200);
    t.cipherFlag = 1;
    std::string enc = dir.file("enc.p04");
    ASSERT_EQ(t.WriteFile(enc.c_str()), 0);
    std::string text = testutil::readAll(enc);
    EXPECT_EQ(text.rfind("QUARNEX-KRYPTING, VERSION 1.0.1\n", 0), 0u);
    EXPECT_EQ(text.find("GL24h"), std::string::npos);

    KeyedTable back;
    ASSERT_EQ(back.ReadFile(enc, 1), 0);
    ASSERT_EQ(back.rowCount, 2);
    EXPECT_STREQ(back.GetText(0, 0), "GL24h");
    EXPECT_EQ(back.GetReal(1, 1), 200.0);
    EXPECT_EQ(back.cipherFlag, 1);

    ASSERT_EQ(back.ReadFile(dir.write("plain.p04", "A;1;0;1;1\n"), 1), 0);
    EXPECT_EQ(back.cipherFlag, 0);
    ASSERT_EQ(back.WriteFile(dir.file("out.p04").c_str()), 0);
    EXPECT_EQ(testutil::readAll(dir.file("out.p04")), "A;1;0;1.000;1.000\n");
}

TEST(RowTable, TheFixtureLibraryReadsAndWritesBackIdentically)
{
    testutil::TempDir dir;
    std::string original = testutil::readAll(testutil::fixture("base/sections.p04"));
    std::string p = dir.write("sections.p04", original);
    KeyedTable t;
    ASSERT_EQ(t.ReadFile(p, 1), 0);
    EXPECT_EQ(t.rowCount, 4);
    EXPECT_NE(t.FileDate(), "?");
    ASSERT_EQ(t.WriteFile(nullptr), 0);
    EXPECT_EQ(testutil::readAll(p), original);
}

TEST(RowTable, UnwritablePathReportsFailure)
{
    KeyedTable t;
    addKeyed(t, "a", 1);
    EXPECT_EQ(t.WriteFile("/nonexistent/folder/t.p04"), -1);
    EXPECT_EQ(t.FileName(), "/nonexistent/folder/t.p04");
}

// Values are read only as far as the caller passed them: a short array
// leaves the remaining cells zero (texts absent), a long one is read only to
// the table's width, for new rows and for replaced ones alike.
TEST(RowTable, ValuesAreReadOnlyAsFarAsPassed)
{
    Qelvektori t(10, 10);
    t.SetColumns(2, 3, 3);
    const char* oneText[] = {"a"};
    const double twoReals[] = {1.5, 2.5};
    const int oneInt[] = {7};
    ASSERT_EQ(t.AddRow(oneText, twoReals, oneInt), 0);
    EXPECT_STREQ(t.GetText(0, 0), "a");
    EXPECT_EQ(t.GetText(0, 1), nullptr);
    EXPECT_EQ(t.GetReal(0, 1), 2.5);
    EXPECT_EQ(t.GetReal(0, 2), 0.0);
    EXPECT_EQ(t.GetInt(0, 0), 7);
    EXPECT_EQ(t.GetInt(0, 2), 0);
    const std::vector<double> longReals = {1, 2, 3, 4, 5, 6};
    const std::vector<int> longInts = {1, 2, 3, 4, 5};
    ASSERT_EQ(t.AddRow(nullptr, longReals, longInts), 1);
    EXPECT_EQ(t.GetReal(1, 2), 3.0);
    EXPECT_EQ(t.GetInt(1, 2), 3);
    EXPECT_EQ(t.GetText(1, 0), nullptr);
    t.SetRow(1, oneText, twoReals, nullptr);
    EXPECT_EQ(t.GetReal(1, 2), 0.0) << "a replaced kind is replaced whole";
    EXPECT_EQ(t.GetInt(1, 2), 3) << "a kind not given stays";
    EXPECT_STREQ(t.GetText(1, 0), "a");
}

// Rows keep their cells through insertions before them and deletions, a
// copy of a row is its own, and widening the table keeps every cell.
TEST(RowTable, RowsKeepTheirCellsAsTheTableChanges)
{
    KeyedTable t;
    for (int k = 40; k > 0; --k)
        addKeyed(t, std::to_string(k).c_str(), k, k * 0.5, -k);
    ASSERT_EQ(t.rowCount, 40);
    const Qelalkio copy = *t.Row(0);
    ASSERT_EQ(t.DeleteRow(0), 0);
    EXPECT_EQ(copy.ints[0], 1);
    EXPECT_EQ(*copy.texts[0], "1");
    for (int r = 0; r < t.rowCount; ++r) {
        const int k = r + 2;
        ASSERT_STREQ(t.GetText(r, 0), std::to_string(k).c_str());
        ASSERT_EQ(t.Row(r)->reals[1], -k);
        ASSERT_EQ(t.GetReal(r, 0), k * 0.5);
    }
    t.SetColumns(2, 3, 2);
    EXPECT_STREQ(t.GetText(5, 0), "7");
    EXPECT_EQ(t.GetText(5, 1), nullptr);
    EXPECT_EQ(t.GetInt(5, 0), 7);
    EXPECT_EQ(t.GetInt(5, 2), 0);
    EXPECT_EQ(t.GetReal(5, 1), -7.0);
}

// Clearing through the base (as ReadFile does) also resets what a subclass
// keeps about its rows.
TEST(RowTable, ReadingClearsThroughTheSubclass)
{
    struct WithCurrentRow : KeyedTable {
        int currentRow = -1;
        int Clear() override
        {
            currentRow = -1;
            return KeyedTable::Clear();
        }
    };
    testutil::TempDir dir;
    WithCurrentRow t;
    addKeyed(t, "old", 0);
    t.currentRow = 0;
    ASSERT_EQ(t.ReadFile(dir.write("t.p04", "one;1;0;0;0\n"), 1), 0);
    EXPECT_EQ(t.currentRow, -1);
    EXPECT_EQ(t.rowCount, 1);
}

// A table of numbers only takes its rows as a table with texts does:
// values as far as passed (a null kind all zero), each row at its sorted
// place, after deletions, and with rows reserved ahead or not.
TEST(RowTable, NumberRowsAddAsPassedWithOrWithoutRowsReserved)
{
    class NumberTable : public Qelvektori {
    public:
        NumberTable() : Qelvektori(10, 10) { SetColumns(0, 2, 3); }
        int InsertPosition(const Qelalkio& row) const override
        {
            for (int i = 0; i < rowCount; ++i)
                if (GetInt(i, 0) > row.ints[0])
                    return i;
            return rowCount;
        }
    };
    for (int reserve : {0, 3, 100}) {
        SCOPED_TRACE(reserve);
        NumberTable t;
        t.ReserveRows(reserve);
        const int key5[] = {5, 50};
        const double threeReals[] = {1.5, 2.5, 3.5};
        const std::vector<int> key2 = {2};
        const std::vector<double> oneReal = {-4.0};
        const int* noInts = nullptr;
        ASSERT_EQ(t.AddRow(nullptr, threeReals, key5), 0);
        ASSERT_EQ(t.AddRow(nullptr, oneReal, key2), 0);  // goes before key 5
        ASSERT_EQ(t.AddRow(nullptr, nullptr, noInts), 0);  // key 0, all zero
        t.ReserveRows(reserve * 2);
        ASSERT_EQ(t.DeleteRow(1), 0);  // key 2 goes
        ASSERT_EQ(t.AddRow(nullptr, threeReals, key2), 1);
        ASSERT_EQ(t.rowCount, 3);
        const int keys[] = {0, 2, 5};
        const double first[] = {0.0, 1.5, 1.5};
        const double last[] = {0.0, 3.5, 3.5};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(t.GetInt(r, 0), keys[r]);
            EXPECT_EQ(t.Row(r)->ints[0], keys[r]);
            EXPECT_EQ(t.GetReal(r, 0), first[r]);
            EXPECT_EQ(t.Row(r)->reals[2], last[r]);
        }
        EXPECT_EQ(t.GetInt(2, 1), 50);
        EXPECT_EQ(t.GetInt(1, 1), 0);
    }
}

TEST(RowTable, RowsAppendedTogetherEndAsAddedOneByOne)
{
    // A table sorted by its first integer, without and with a text column:
    // rows in key order append together (past the capacity's growth, with
    // and without rows reserved, after rows it holds); a row that AddRow
    // would put before an earlier one adds nothing at all.
    class NumberTable : public Qelvektori {
    public:
        explicit NumberTable(int textCount = 0) : Qelvektori(4, 3) { SetColumns(textCount, 2, 1); }
        int InsertPosition(const Qelalkio& row) const override
        {
            for (int i = 0; i < rowCount; ++i)
                if (GetInt(i, 0) > row.ints[0])
                    return i;
            return rowCount;
        }
    };
    struct Case {
        const char* name;
        std::vector<int> keys;  // of the rows appended
        int held;               // rows the table holds first (keys 0, 1, ...)
        int reserve;
        bool appended;
    };
    for (const int textCount : {0, 1})
    for (const Case& t : {Case{"in order", {1, 2, 2, 5, 7, 9, 9, 11}, 0, 0, true},
                          Case{"reserved", {1, 2, 2, 5, 7, 9, 9, 11}, 0, 20, true},
                          Case{"after held rows", {3, 4, 8}, 3, 0, true},
                          Case{"none", {}, 2, 0, true},
                          Case{"out of order", {1, 4, 3, 6}, 0, 0, false},
                          Case{"before a held row", {1, 5}, 3, 0, false}}) {
        SCOPED_TRACE(std::string(t.name) + (textCount ? ", with a text column" : ""));
        NumberTable together(textCount), oneByOne(textCount);
        for (NumberTable* table : {&together, &oneByOne}) {
            table->ReserveRows(t.reserve);
            for (int k = 0; k < t.held; ++k) {
                const int ints[] = {k, -k};
                const double reals[] = {0.5 * k};
                const char* texts[] = {"held"};
                table->AddRow(texts, reals, ints);
            }
        }
        std::vector<int> ints;
        std::vector<double> reals;
        std::vector<std::string> texts;
        for (std::size_t k = 0; k < t.keys.size(); ++k) {
            ints.insert(ints.end(), {t.keys[k], static_cast<int>(k)});
            reals.push_back(1.25 * static_cast<double>(k));
            texts.push_back("row " + std::to_string(k));
            const char* text[] = {texts.back().c_str()};
            oneByOne.AddRow(text, std::span<const double>(&reals[k], 1), std::span<const int>(&ints[2 * k], 2));
        }
        const int capacity = together.Capacity();
        const int rows = together.rowCount;
        const int count = static_cast<int>(t.keys.size());
        ASSERT_EQ(textCount ? together.AppendRows(texts.data(), reals.data(), ints.data(), count)
                            : together.AppendRows(reals.data(), ints.data(), count),
                  t.appended);
        if (!t.appended) {
            EXPECT_EQ(together.rowCount, rows);
            EXPECT_EQ(together.Capacity(), capacity);
            const int last[] = {100, 0};
            EXPECT_EQ(together.AddRow(nullptr, nullptr, last), rows) << "the table goes on as before";
            continue;
        }
        ASSERT_EQ(together.rowCount, oneByOne.rowCount);
        EXPECT_EQ(together.Capacity(), oneByOne.Capacity());
        if (!t.keys.empty()) {
            EXPECT_EQ(together.LastAddedRow(), oneByOne.LastAddedRow());
        }
        for (int r = 0; r < together.rowCount; ++r) {
            EXPECT_EQ(std::vector<int>(together.Row(r)->ints), std::vector<int>(oneByOne.Row(r)->ints)) << r;
            EXPECT_EQ(together.GetReal(r, 0), oneByOne.GetReal(r, 0)) << r;
            if (textCount) {
                EXPECT_STREQ(together.GetText(r, 0), oneByOne.GetText(r, 0)) << r;
            }
        }
        if (textCount)
            continue;
        // And a copy of the whole table appends as the table is.
        NumberTable copy;
        ASSERT_TRUE(copy.AppendRowsOf(together));
        ASSERT_EQ(copy.rowCount, together.rowCount);
        for (int r = 0; r < copy.rowCount; ++r)
            EXPECT_EQ(std::vector<int>(copy.Row(r)->ints), std::vector<int>(together.Row(r)->ints)) << r;
        // A row added after them goes on as usual.
        const int last[] = {100, 0};
        const int at = copy.AddRow(nullptr, nullptr, last);
        EXPECT_EQ(at, copy.rowCount - 1);
        EXPECT_EQ(copy.Row(at)->ints[0], 100);
    }
}

} // namespace
