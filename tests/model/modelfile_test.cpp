/*
 * Checks how a model file read into WizardVektori becomes parameter, type and flag tables,
 * settings, deflection rows and default files. The fixture loads model001.dat and then calls
 * ParseTables, so its tests read finished tables; the other tests feed in-memory lines through
 * fromLines or load for themselves. Most expected values are the contents of that data file, so an
 * edit there moves the numbers here. Missing rows, groups and files are checked beside those that
 * exist.
 */
#include "WizardVektori.h"

#include "Qellukuvektori.h"

#include <gtest/gtest.h>

#include "testutil.h"

#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<WizardVektori> fromLines(const std::vector<std::string>& lines)
{
    auto w = std::make_unique<WizardVektori>();
    w->LoadFromStrings(lines);
    w->ParseTables();
    return w;
}

struct ModelFile : ::testing::Test {
    WizardVektori w;
    void SetUp() override
    {
        w.stripFlag = 1;
        // A failed load ends SetUp here and GoogleTest then skips the test body, so no test reads
        // tables that were not filled.
        ASSERT_EQ(w.LoadModelFile(testutil::fixture("model/model001.dat")), 0);
        w.ParseTables();
    }
    // Pass only types DefaultFile knows: it answers null for 8, and the result is dereferenced
    // here.
    std::string defaultFileText(int t) const
    {
        return w.DefaultFile(t)->GetRow(401, 1);
    }
};

TEST_F(ModelFile, TypesAndParameterTables)
{
    EXPECT_EQ(w.TypeCount(), 6) << "group 611 without group 511 still gives six types";
    // Three rows for each of the 6 types, 3 * 6 = 18; typeInts has two for each, 2 * 6 = 12.
    EXPECT_EQ(w.paramInts.rowCount, 18);
    EXPECT_EQ(w.paramReals.rowCount, 18);
    EXPECT_EQ(w.typeInts.rowCount, 12);
    struct IntCase {
        int type, set, column, value;
    } ints[] = {
        {1, 1, 0, 1}, {1, 1, 2, 3}, {1, 1, 3, 0},  // a short row fills what it has
        {1, 2, 0, 0}, {1, 3, 19, 0},               // rows the group does not have are zeros
        {6, 1, 1, 62}, {4, 1, 0, 0},
    };
    // Types and sets count from 1, columns from 0; ParameterRow turns the first two into a table
    // row.
    for (const auto& c : ints)
        EXPECT_EQ(w.paramInts.GetInt(WizardVektori::ParameterRow(c.type, c.set), c.column), c.value)
            << c.type << "/" << c.set << "/" << c.column;
    struct RealCase {
        int type, set, column;
        double value;
    } reals[] = {{1, 1, 0, 6000.5}, {1, 1, 2, 450}, {1, 2, 1, 1200}, {1, 3, 0, 0}, {6, 1, 0, 0.25}};
    for (const auto& c : reals)
        EXPECT_DOUBLE_EQ(w.paramReals.GetReal(WizardVektori::ParameterRow(c.type, c.set), c.column), c.value)
            << c.type << "/" << c.set << "/" << c.column;

    int out[20];
    std::fill(std::begin(out), std::end(out), -1);
    w.GetTypeInts(1, 1, out);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[3], 0);
    w.GetTypeInts(1, 2, out);
    EXPECT_EQ(out[1], 5);
    // Refilled because the calls above wrote to it. The pairs below are a type past the last, type
    // 0 and a third row where each type has two.
    std::fill(std::begin(out), std::end(out), -1);
    for (auto [a, b] : {std::pair{7, 1}, std::pair{0, 1}, std::pair{1, 3}})
        w.GetTypeInts(a, b, out);
    EXPECT_EQ(out[0], -1) << "rows that do not exist leave the output alone";
}

TEST_F(ModelFile, FlagTableReplacesBadRows)
{
    ASSERT_EQ(w.flagTable.rowCount, 4);
    const int expected[4][2] = {{1, 0}, {0, 1}, {1, 0}, {1, 1}};  // columns 0 and 9
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(w.flagTable.GetInt(r, 0), expected[r][0]) << r;
        EXPECT_EQ(w.flagTable.GetInt(r, 9), expected[r][1]) << r;
    }
    EXPECT_EQ(w.flagTable.GetInt(2, 6), 1) << "the three-field row became the default row";
}

TEST_F(ModelFile, GroupsForTheProject)
{
    Qellukuparivektori store(20, 20);
    // Put in beforehand to show that loading replaces the contents of the store: 999 must be gone
    // afterwards. Get also writes 0 when it finds nothing, so v goes from -1 to 0.
    store.Add(999, 1.0);
    EXPECT_EQ(w.LoadSettingsInto(store, 1), 2);
    struct Case {
        int number;
        bool found;
        double value;
    } cases[] = {{641, true, 175.0}, {44, true, 2.0}, {999, false, 0.0}};
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(store.Get(c.number, v), c.found) << c.number;
        EXPECT_DOUBLE_EQ(v, c.value) << c.number;
    }
    EXPECT_EQ(w.LoadSettingsInto(store, 2), 1) << "type 2 has only the general settings";
    double v = 0;
    EXPECT_TRUE(store.Get(641, v));
    EXPECT_DOUBLE_EQ(v, 150.0);

    const std::array<int, 10> types = w.StructureTypeList();
    const std::array<int, 10> expected{3, 1, 2, 3, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(types, expected);
    EXPECT_EQ(w.VibrationSheetName(1), "vib.dat");
    WizardVektori empty;
    EXPECT_EQ(empty.VibrationSheetName(2), "vibration002.dat");

    std::vector<std::string> cold, fire;
    w.DeflectionRows(1, cold, fire);
    EXPECT_EQ(cold, (std::vector<std::string>{"1;300;0", "3;150;0"}));
    EXPECT_EQ(fire, (std::vector<std::string>{"2;200;0"}));
    // The vectors still hold the rows of the call before, so empty results show that old contents
    // are cleared.
    w.DeflectionRows(3, cold, fire);
    EXPECT_TRUE(cold.empty());
    EXPECT_TRUE(fire.empty());
}

TEST(ModelFileTables, TypeCountAndFlagRowCount)
{
    // Four types are the base; group 511 adds the fifth and 611 the sixth. Group 21 is used only
    // when it has all four rows: with three, column 7 stays 0 and column 0 keeps the default 1.
    struct Case {
        std::vector<std::string> lines;
        int types;
        int flagRow0Col7;
    } cases[] = {
        {{}, 4, 0},
        {{"[ ==== 511 ==== ]", "1"}, 5, 0},
        {{"[ ==== 511 ==== ]", "1", "[ ==== 611 ==== ]", "2"}, 6, 0},
        {{"[ ==== 21 ==== ]", "0;0;0;0;0;0;0;1;0;0", "0;0;0;0;0;0;0;1;0;0", "0;0;0;0;0;0;0;1;0;0"}, 4, 0},
        {{"[ ==== 21 ==== ]", "0;0;0;0;0;0;0;1;0;0", "0;0;0;0;0;0;0;1;0;0", "0;0;0;0;0;0;0;1;0;0",
          "0;0;0;0;0;0;0;1;0;0"}, 4, 1},
    };
    for (const auto& c : cases) {
        auto w = fromLines(c.lines);
        EXPECT_EQ(w->TypeCount(), c.types);
        EXPECT_EQ(w->paramInts.rowCount, 3 * c.types);
        ASSERT_EQ(w->flagTable.rowCount, 4);
        EXPECT_EQ(w->flagTable.GetInt(0, 7), c.flagRow0Col7);
        EXPECT_EQ(w->flagTable.GetInt(3, 0), 1 - c.flagRow0Col7);
    }
}

TEST(ModelFileTables, LeadingNumbersOfLines)
{
    // The number ends at the first character that does not fit, a leading blank or plus sign is
    // accepted, and whole numbers are cut towards zero: -3.7 gives -3.
    auto p = fromLines({"[ ==== 62 ==== ]", "12;abc", "abc", "-3.7", " +8 rows", "2.5 mm", ""});
    const WizardVektori& w = *p;
    struct Case {
        int row;
        int whole;
        double real;
    } cases[] = {{1, 12, 12}, {2, 0, 0}, {3, -3, -3.7}, {4, 8, 8}, {5, 2, 2.5}, {6, 0, 0}, {99, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(w.GetLineInt(62, c.row), c.whole) << c.row;
        EXPECT_DOUBLE_EQ(w.GetLineReal(62, c.row), c.real) << c.row;
    }
    EXPECT_EQ(w.GetLineInt(63, 1), 0) << "a missing group";
}

TEST_F(ModelFile, DefaultFiles)
{
    EXPECT_EQ(defaultFileText(1), "floor") << "row 1 of group 103, comment stripped";
    EXPECT_EQ(defaultFileText(2), "roof");
    EXPECT_EQ(defaultFileText(5), "roof") << "group 503 empty: group 203";
    EXPECT_EQ(defaultFileText(6), "roof");
    // A known type without a readable file gets an empty file object, not null; null is kept for
    // types out of range.
    EXPECT_EQ(w.DefaultFile(7)->LineCount(), 0) << "group 303 names a missing file";
    EXPECT_EQ(w.DefaultFile(3)->LineCount(), 0) << "type 3 has no group";
    EXPECT_EQ(w.DefaultFile(8), nullptr);
    EXPECT_EQ(defaultFileText(4), "own structure") << "a name with a backslash";

    // The argument picks the row in each group. The 5 files loaded are those of types 1, 2, 4, 5
    // and 6.
    EXPECT_EQ(w.LoadDefaultFiles(2), 5);
    EXPECT_EQ(defaultFileText(1), "floor alternative");
    EXPECT_EQ(defaultFileText(2), "roof") << "group 203 has one row: row 1";
    EXPECT_EQ(w.LoadDefaultFiles(3), 5);
    EXPECT_EQ(defaultFileText(1), "floor") << "group 103 has only two rows: row 1";
}

TEST(ModelFileLoading, MissingFileLeavesEverythingAsItWas)
{
    WizardVektori w;
    w.stripFlag = 1;
    ASSERT_EQ(w.LoadModelFile(testutil::fixture("model/model001.dat")), 0);
    const int lines = w.LineCount();
    EXPECT_EQ(w.LoadModelFile(testutil::fixture("model/model009.dat")), -1);
    EXPECT_EQ(w.LineCount(), lines);
    EXPECT_EQ(w.DefaultFile(1)->GetRow(401, 1), "floor");
}

TEST(ModelFileLoading, DefaultFilesNeedAFolder)
{
    // Without a path of its own the model file names no folder to look in.
    testutil::TempDir dir;
    dir.write("floor.dat", "[ ==== 401 ==== ]\nhere\n");
    const auto old = std::filesystem::current_path();
    // The working folder holds a matching floor.dat, so a search there would find it and return 1.
    // The folder belongs to the whole process, so it is put back before the test ends.
    std::filesystem::current_path(dir.path());
    WizardVektori w;
    w.LoadFromStrings({"[ ==== 103 ==== ]", "floor.dat"});
    EXPECT_EQ(w.LoadDefaultFiles(1), 0);
    std::filesystem::current_path(old);
}

} // namespace
