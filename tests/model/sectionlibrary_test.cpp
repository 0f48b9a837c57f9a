/*
 * Exercises the section libraries: tables of beam sections that are read from text files, kept
 * sorted and cut down to the rows that fit the set limits. Rows come in one by one, from a file or
 * through RestoreRow and go to their sorted place; ApplyFilter then removes what does not fit, and
 * activeRow points at the member's section by index. Adding, filtering and reading can each shift
 * indexes, so the sort mode is set before the rows come in and the limits before the filter runs.
 * The reload tests compare a library kept across Reload calls with one read and filtered step by
 * step.
 */
#include "I_profVektori.h"
#include "LaattaPalkkiVektori.h"
#include "LiimaPalkkiVektori.h"
#include "ProfiiliVektori.h"
#include "SectionLibraries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "testutil.h"

namespace {

// A profile row: name;plies;visible;B;H and the seven carried reals.
std::string profileRow(const std::string& name, int plies, int visible, double b, double h)
{
    // std::to_string writes six decimals, so a height of 240 goes in as 240.000000. The library
    // itself writes three, which is why a file made from this text changes when it is saved.
    return name + ";" + std::to_string(plies) + ";" + std::to_string(visible) + ";" + std::to_string(b) + ";" +
           std::to_string(h) + ";0;0;0;0;0;0;0;0";
}

std::vector<std::string> names(const Qelvektori& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.rowCount; ++i)
        out.push_back(t.GetText(i, 0) ? t.GetText(i, 0) : "<null>");
    return out;
}

using Names = std::vector<std::string>;

void fill(ProfiiliVektori& lib, const std::vector<std::string>& rows)
{
    for (const auto& r : rows)
        ASSERT_EQ(lib.AddRowFromText(r), 1) << r;
}

TEST(SectionLibrary, BuiltInRowsParseIntoTheirLayouts)
{
    ProfiiliVektori profile(20, 20);
    EXPECT_EQ(profile.AddRowFromText(ProfiiliVektori::BuiltInRow), 1);
    EXPECT_STREQ(profile.GetText(0, 0), "50*100");
    EXPECT_DOUBLE_EQ(profile.GetReal(0, 1), 100.0);

    I_profVektori joists(20, 20);
    EXPECT_EQ(joists.AddRowFromText(I_profVektori::BuiltInRow), 1);
    EXPECT_DOUBLE_EQ(joists.GetReal(0, 5), 2.40808e11);
    EXPECT_DOUBLE_EQ(joists.GetReal(0, 17), 0.096);
    EXPECT_DOUBLE_EQ(joists.GetReal(0, 23), 89.0);
    EXPECT_DOUBLE_EQ(joists.GetReal(0, 24), 0.0);

    LaattaPalkkiVektori slabs(20, 20);
    for (const char* row : {LaattaPalkkiVektori::RibbedBuiltInRow, LaattaPalkkiVektori::BoxedBuiltInRow,
                            LaattaPalkkiVektori::SemiBoxedBuiltInRow})
        EXPECT_EQ(slabs.AddRowFromText(row), 1) << row;
    EXPECT_EQ(slabs.rowCount, 3);

    LiimaPalkkiVektori glued(20, 20);
    EXPECT_EQ(glued.AddRowFromText(LiimaPalkkiVektori::GluedBoxBuiltInRow), 1);
    EXPECT_EQ(glued.AddRowFromText(LiimaPalkkiVektori::GluedIBuiltInRow), 1);
    EXPECT_EQ(names(glued), (Names{"Glued I 135x400", "Glued Box 135x400"}));
}

// One filter setting and the rows it leaves. Mode 1 keeps sizes equal to the limit and mode 2
// those from the minimum up to the limit; in these cases mode 0, height mode 3 and a height limit
// of 0 make no test. A typeFilter of 0 takes all types, another value is compared with the plies.
// A row has to pass height, width and type together.
struct FilterCase {
    const char* what;
    int heightMode;
    double heightLimit, minimumHeight;
    int widthMode;
    double widthLimit, minimumWidth;
    int typeFilter;
    Names expected;
};

TEST(SectionLibrary, FilterKeepsFittingRowsOrAllVisibleOnes)
{
    // Sorted by the default mode 2: type, then height, then width.
    const std::vector<std::string> rows = {
        profileRow("45x195", 1, 1, 45, 195),  profileRow("45x240", 1, 1, 45, 240),
        profileRow("66x240", 1, 1, 66, 240),  profileRow("hidden240", 1, 0, 45, 240),
        profileRow("2x45x240", 2, 1, 90, 240), profileRow("45x300", 1, 1, 45, 300),
    };
    // The fallback is all or nothing. At 250 mm in mode 1 no height matches, so the five visible
    // rows return, also those far from the limit; type 3 has no row and ends the same way even
    // though three visible rows have the right height. hidden240 is exactly 240 mm high and still
    // appears in no list, since a hidden row is left out on both paths.
    const FilterCase cases[] = {
        {"default limit 240, mode 1", 1, 240.0, 0.0, 0, 0.0, 0.0, 0, {"45x240", "66x240", "2x45x240"}},
        {"no visible row fits: every visible row stays", 1, 250.0, 0.0, 0, 0.0, 0.0, 0,
         {"45x195", "45x240", "66x240", "45x300", "2x45x240"}},
        {"limit 0: no height test", 1, 0.0, 0.0, 0, 0.0, 0.0, 0, {"45x195", "45x240", "66x240", "45x300", "2x45x240"}},
        {"mode 2 between minimum and limit", 2, 260.0, 200.0, 0, 0.0, 0.0, 0, {"45x240", "66x240", "2x45x240"}},
        {"mode 2 without minimum", 2, 240.0, 0.0, 0, 0.0, 0.0, 0, {"45x195", "45x240", "66x240", "2x45x240"}},
        {"height mode 3: no height test", 3, 240.0, 0.0, 1, 45.0, 0.0, 0, {"45x195", "45x240", "45x300"}},
        {"width equal", 1, 240.0, 0.0, 1, 66.0, 0.0, 0, {"66x240"}},
        {"width between", 0, 0.0, 0.0, 2, 70.0, 50.0, 0, {"66x240"}},
        {"type filter", 1, 240.0, 0.0, 0, 0.0, 0.0, 2, {"2x45x240"}},
        {"type filter that nothing meets", 1, 240.0, 0.0, 0, 0.0, 0.0, 3,
         {"45x195", "45x240", "66x240", "45x300", "2x45x240"}},
    };
    for (const auto& c : cases) {
        ProfiiliVektori lib(20, 20);
        fill(lib, rows);
        lib.heightMode = c.heightMode;
        lib.heightLimit = c.heightLimit;
        lib.minimumHeight = c.minimumHeight;
        lib.widthMode = c.widthMode;
        lib.widthLimit = c.widthLimit;
        lib.minimumWidth = c.minimumWidth;
        lib.typeFilter = c.typeFilter;
        lib.ApplyFilter();
        EXPECT_EQ(names(lib), c.expected) << c.what;
    }
}

TEST(SectionLibrary, AllRowsHiddenGivesAnEmptyLibraryWithoutSection)
{
    ProfiiliVektori lib(20, 20);
    fill(lib, {profileRow("a", 1, 0, 45, 240), profileRow("b", 1, 0, 66, 240)});
    // Row 1 is a valid index until the filter empties the table. Even the fallback to visible rows
    // finds none here, so the active row drops to -1, and the getters answer that index with null
    // and 0.0.
    lib.activeRow = 1;
    lib.ApplyFilter();
    EXPECT_EQ(lib.rowCount, 0);
    EXPECT_EQ(lib.activeRow, -1);
    EXPECT_FALSE(lib.HasSection());
    EXPECT_EQ(lib.GetText(lib.activeRow, 0), nullptr);
    EXPECT_EQ(lib.GetReal(lib.activeRow, 1), 0.0);
}

TEST(SectionLibrary, FilterLeavesAnActiveRowThatStillExists)
{
    ProfiiliVektori lib(20, 20);
    fill(lib, {profileRow("a", 1, 1, 45, 240), profileRow("b", 1, 1, 66, 240), profileRow("c", 1, 1, 66, 300)});
    lib.activeRow = 1;
    lib.ApplyFilter();
    EXPECT_EQ(lib.rowCount, 2);
    EXPECT_EQ(lib.activeRow, 1);
    EXPECT_TRUE(lib.HasSection());
}

TEST(SectionLibrary, JoistForVerticalMembersOnlyDependsOnTheAngle)
{
    // Builds joist rows of a name, two integers and 25 reals: substr(2) cuts the J% placeholder,
    // the loop appends reals 3 to 23 as zeros, and the last number, real 24, marks a joist for
    // vertical members. The two rows are otherwise equal, so they stay in the order in which they
    // were added.
    auto load = [](I_profVektori& lib) {
        std::string base = "J%;1;1;45;240;39";
        for (int k = 3; k < 24; ++k)
            base += ";0";
        ASSERT_EQ(lib.AddRowFromText("vertical" + base.substr(2) + ";1"), 1);
        ASSERT_EQ(lib.AddRowFromText("ordinary" + base.substr(2) + ";0"), 1);
    };
    {
        I_profVektori lib(20, 20);
        load(lib);
        lib.ApplyFilter(90.0);
        EXPECT_EQ(names(lib), (Names{"vertical", "ordinary"}));
        EXPECT_DOUBLE_EQ(lib.memberAngle, 90.0);
    }
    {
        I_profVektori lib(20, 20);
        load(lib);
        lib.ApplyFilter(45.0);
        EXPECT_EQ(names(lib), (Names{"ordinary"}));
    }
    {
        I_profVektori lib(20, 20);
        load(lib);
        // The third size is 39, so a limit of 50 matches neither joist. The fallback looks at
        // visibility alone and brings back the vertical joist too, which 45 degrees had ruled out
        // in the block above.
        lib.thirdDimensionLimit = 50.0;  // nothing fits: every visible joist stays
        lib.ApplyFilter(45.0);
        EXPECT_EQ(lib.rowCount, 2);
    }
}

TEST(SectionLibrary, SortModesAndArrivalOrder)
{
    const std::vector<std::string> rows = {
        profileRow("2x45x200", 2, 1, 90, 200), profileRow("66x200", 1, 1, 66, 200),
        profileRow("45x240", 1, 1, 45, 240),   profileRow("45x200", 1, 1, 45, 200),
        profileRow("45x200b", 1, 1, 45, 200),
    };
    // Type comes first in all three modes, so 2x45x200, added first, ends up last. Mode 1 then
    // goes by width and height, mode 2 by height and width, and mode 0 leaves the order of
    // arrival. Rows with equal keys, such as 45x200 and 45x200b, also keep their order of arrival.
    struct Case {
        int mode;
        Names expected;
    } cases[] = {
        {1, {"45x200", "45x200b", "45x240", "66x200", "2x45x200"}},
        {2, {"45x200", "45x200b", "66x200", "45x240", "2x45x200"}},
        {0, {"66x200", "45x240", "45x200", "45x200b", "2x45x200"}},
    };
    for (const auto& c : cases) {
        // Five rows go into a table constructed with 2, so it has to take more than that while it
        // sorts. The mode is set before the filling because a row finds its place as it is added.
        ProfiiliVektori lib(2, 2);
        lib.sortMode = c.mode;
        fill(lib, rows);
        EXPECT_EQ(names(lib), c.expected) << "sort mode " << c.mode;
    }

    // Glued rows follow type, height and width in the default mode: I-a leads with height 360, I-b
    // and I-c share 400 and are split by widths 115 and 135, and the box is last by its type.
    LiimaPalkkiVektori glued(20, 20);
    for (const char* r : {"box;2;1;1;1;1;0;0;0;0;0;135;400;0;0;0;0;0;0;0;0",
                          "I-b;1;1;1;1;1;0;0;0;0;0;115;400;0;0;0;0;0;0;0;0",
                          "I-a;1;1;1;1;1;0;0;0;0;0;135;360;0;0;0;0;0;0;0;0",
                          "I-c;1;1;1;1;1;0;0;0;0;0;135;400;0;0;0;0;0;0;0;0"})
        ASSERT_EQ(glued.AddRowFromText(r), 1);
    EXPECT_EQ(names(glued), (Names{"I-a", "I-b", "I-c", "box"}));
}

// A library file read again after its table took another sort order comes
// in that order, though the file did not change; read again in the same
// order it comes as before.
TEST(SectionLibrary, AFileReadAgainTakesTheTablesNewSortOrder)
{
    testutil::TempDir dir;
    const std::string path = dir.path() + "/lib.p04";
    {
        ProfiiliVektori lib(20, 20);
        fill(lib, {profileRow("45x240", 1, 1, 45, 240), profileRow("66x200", 1, 1, 66, 200),
                   profileRow("45x200", 1, 1, 45, 200)});
        ASSERT_EQ(lib.WriteFile(path.c_str()), 0);
    }
    ProfiiliVektori lib(20, 20);
    struct Case {
        int mode;
        Names expected;
    } cases[] = {
        {2, {"45x200", "66x200", "45x240"}},  // height first
        {1, {"45x200", "45x240", "66x200"}},  // width first
        {1, {"45x200", "45x240", "66x200"}},
        {2, {"45x200", "66x200", "45x240"}},
    };
    for (const auto& c : cases) {
        // The same library reads the same path four times, so a read skipped because the file is
        // unchanged would show the old order at the second step. Each read also has to replace the
        // rows; appending would give six names.
        lib.sortMode = c.mode;
        ASSERT_EQ(lib.ReadFile(path, 1), 0);
        EXPECT_EQ(names(lib), c.expected) << "sort mode " << c.mode;
    }
}

TEST(SectionLibrary, FindByNameIsExact)
{
    ProfiiliVektori lib(20, 20);
    fill(lib, {profileRow("45x240", 1, 1, 45, 240), profileRow("66x240", 1, 1, 66, 240)});
    EXPECT_EQ(lib.FindByName("66x240"), 1);
    EXPECT_EQ(lib.FindByName("66X240"), -1);
    EXPECT_EQ(lib.FindByName("66x24"), -1);
    EXPECT_EQ(lib.FindByName(""), -1);
}

TEST(SectionLibrary, ShowOrAddShowsOrAddsPlySections)
{
    ProfiiliVektori lib(20, 20);
    fill(lib, {profileRow("45x240", 1, 0, 45, 240)});
    // The arguments are the visible flag to set, plies, total width, height and the permission to
    // add. A row with the same plies and sizes exists here, so it is found though hidden, gets the
    // flag and is returned by index.
    EXPECT_EQ(lib.ShowOrAdd(1, 1, 45.0, 240.0, 1), 0);
    EXPECT_EQ(lib.GetInt(0, 1), 1) << "the hidden row is shown, not added again";
    EXPECT_EQ(lib.rowCount, 1);

    EXPECT_EQ(lib.ShowOrAdd(1, 3, 100.0, 300.0, 0), -1) << "without the add flag nothing is added";
    EXPECT_EQ(lib.ShowOrAdd(1, 0, 100.0, 300.0, 1), -1) << "no row of 0 plies is added";

    // The name gives the width of one ply: 135 over 3 plies is 45, hence 3x45x300, while real 0
    // keeps the total of 135. A single ply gets no count in front.
    const int row = lib.ShowOrAdd(1, 3, 135.0, 300.0, 1);
    ASSERT_EQ(row, 1);
    EXPECT_STREQ(lib.GetText(row, 0), "3x45x300");
    EXPECT_EQ(lib.GetInt(row, 0), 3);
    EXPECT_DOUBLE_EQ(lib.GetReal(row, 0), 135.0);
    EXPECT_DOUBLE_EQ(lib.GetReal(row, 1), 300.0);

    // Adding may shift the rows behind the new one: type 1 with height 200 goes before the 240 mm
    // row, so row numbers obtained earlier no longer hold.
    const int single = lib.ShowOrAdd(0, 1, 66.0, 200.0, 1);
    EXPECT_STREQ(lib.GetText(single, 0), "66x200");
    EXPECT_EQ(lib.GetInt(single, 1), 0);
    EXPECT_EQ(single, 0) << "added at its sorted place";
}

TEST(SectionLibrary, HideAndDeleteType)
{
    ProfiiliVektori lib(20, 20);
    fill(lib, {profileRow("a", 1, 1, 45, 240), profileRow("b", 2, 1, 90, 240), profileRow("c", 3, 1, 135, 240)});
    // Hiding clears the visible flag and leaves the row in place, deleting removes it. The active
    // row 2 is of the deleted type 3, so it falls to -1. Type 0 stands for all types and empties
    // the library.
    lib.HideType(2);
    EXPECT_EQ(lib.GetInt(0, 1), 1);
    EXPECT_EQ(lib.GetInt(1, 1), 0);
    lib.activeRow = 2;
    lib.DeleteType(3);
    EXPECT_EQ(names(lib), (Names{"a", "b"}));
    EXPECT_EQ(lib.activeRow, -1);
    lib.DeleteType(0);
    EXPECT_EQ(lib.rowCount, 0);
}

TEST(SectionLibrary, ShowMatchingNeverAdds)
{
    I_profVektori lib(20, 20);
    std::string tail;
    for (int k = 3; k < 25; ++k)
        tail += ";0";
    ASSERT_EQ(lib.AddRowFromText("j;2;0;45;240;39" + tail), 1);
    // A third size of 0.0 is not compared, while 38.0 against the row's 39 is no match. The first
    // argument is the flag to set, so a 0 there hides the row again. A height of 300 matches
    // nothing, and the row count stays 1.
    EXPECT_EQ(lib.ShowMatching(1, 2, 45.0, 240.0, 38.0), -1);
    EXPECT_EQ(lib.ShowMatching(1, 2, 45.0, 240.0, 39.0), 0);
    EXPECT_EQ(lib.GetInt(0, 1), 1);
    EXPECT_EQ(lib.ShowMatching(0, 2, 45.0, 240.0, 0.0), 0);
    EXPECT_EQ(lib.GetInt(0, 1), 0);
    EXPECT_EQ(lib.ShowMatching(1, 2, 45.0, 300.0, 0.0), -1);
    EXPECT_EQ(lib.rowCount, 1);
}

TEST(SectionLibrary, LoadFromDataFolder)
{
    testutil::TempDir data;
    // the file lists its rows out of order; the library holds them sorted
    data.write("Lamvo-S.p04", profileRow("45x300", 1, 1, 45, 300) + "\n" + "// comment\n" +
                                  profileRow("45x240", 1, 1, 45, 240) + "\n" +
                                  profileRow("45x195", 1, 1, 45, 195) + "\n");
    {
        ProfiiliVektori lib(20, 20);
        lib.heightMode = 2;
        lib.heightLimit = 250.0;
        // The load reads, sorts, filters and then settles the active row. Mode 2 with 250 and no
        // minimum drops 45x300. The return value is 0 for a file that was read and 1 where the
        // built-in row stands in; fileFlag tells the two apart afterwards.
        EXPECT_EQ(lib.LoadFromDataFolder(data.path(), "Lamvo-S.p04", ProfiiliVektori::BuiltInRow), 0);
        EXPECT_EQ(names(lib), (Names{"45x195", "45x240"})) << "sorted and filtered";
        EXPECT_EQ(lib.activeRow, 0);
        EXPECT_EQ(lib.fileFlag, 1);
    }
    {
        // a folder part in the name is ignored: only the data folder is searched
        ProfiiliVektori lib(20, 20);
        EXPECT_EQ(lib.LoadFromDataFolder(data.path(), "/elsewhere/Lamvo-S.p04", ProfiiliVektori::BuiltInRow), 0);
        EXPECT_EQ(lib.FileName(), data.file("Lamvo-S.p04"));
    }
    {
        LaattaPalkkiVektori lib(20, 20);
        lib.AddRowFromText(LaattaPalkkiVektori::BoxedBuiltInRow);
        EXPECT_EQ(lib.LoadFromDataFolder(data.path(), "ribbedslabs.r04", LaattaPalkkiVektori::RibbedBuiltInRow), 1);
        EXPECT_EQ(lib.rowCount, 1) << "only the built-in row";
        EXPECT_EQ(lib.GetInt(0, 0), 1);
        EXPECT_EQ(lib.fileFlag, 0);
        EXPECT_EQ(lib.activeRow, 0);
    }
    {
        // The built-in row is for a file that does not exist. A file that exists without rows is
        // read as it is, so callers must check HasSection before they use the active row.
        data.write("empty.gi4", "");
        LiimaPalkkiVektori lib(20, 20);
        EXPECT_EQ(lib.LoadFromDataFolder(data.path(), "empty.gi4", LiimaPalkkiVektori::GluedIBuiltInRow), 0);
        EXPECT_EQ(lib.rowCount, 0) << "a present but empty file gives an empty library";
        EXPECT_EQ(lib.activeRow, -1);
        EXPECT_FALSE(lib.HasSection());
    }
    {
        // the file that the library last read wins while it exists
        testutil::TempDir other;
        // The chosen file lies outside the data folder. ReadFile records its path in the library,
        // and the later load returns to that path rather than to the name it is given.
        const std::string chosen = other.write("mine.p04", profileRow("mine", 1, 1, 45, 240) + "\n");
        ProfiiliVektori lib(20, 20);
        ASSERT_EQ(lib.ReadFile(chosen, 1), 0);
        lib.LoadFromDataFolder(data.path(), "Lamvo-S.p04", ProfiiliVektori::BuiltInRow);
        EXPECT_EQ(names(lib), (Names{"mine"}));
    }
    {
        I_profVektori lib(20, 20);
        EXPECT_EQ(lib.LoadFromDataFolder(data.path(), I_profVektori::DefaultFileName, 30.0), 1);
        EXPECT_STREQ(lib.GetText(0, 0), "195-38");
        EXPECT_DOUBLE_EQ(lib.memberAngle, 30.0);
    }
}

TEST(SectionLibrary, BadLineStopsTheReadAndBlocksWritingBack)
{
    testutil::TempDir data;
    const std::string path = data.write("Lamvo-S.p04", profileRow("45x240", 1, 1, 45, 240) + "\n" +
                                                           "broken;1;x\n" + profileRow("66x240", 1, 1, 66, 240) + "\n");
    ProfiiliVektori lib(20, 20);
    EXPECT_EQ(lib.LoadFromDataFolder(data.path(), "Lamvo-S.p04", ProfiiliVektori::BuiltInRow), -2);
    EXPECT_EQ(names(lib), (Names{"45x240"}));
    EXPECT_TRUE(lib.ReadIncomplete());
    const std::string before = testutil::readAll(path);
    // Null means the file the library was read from. Writing the one row held in memory would wipe
    // 66x240 from it, so an incomplete read blocks the write with -3.
    EXPECT_EQ(lib.WriteFile(nullptr), -3);
    EXPECT_EQ(testutil::readAll(path), before) << "the rows after the bad line are not lost";
}

TEST(SectionLibrary, RestoredRowStaysInMemory)
{
    testutil::TempDir data;
    const std::string path = data.write("Lamvo-S.p04", profileRow("66x240", 1, 1, 66, 240) + "\n");
    ProfiiliVektori lib(20, 20);
    lib.LoadFromDataFolder(data.path(), "Lamvo-S.p04", ProfiiliVektori::BuiltInRow);
    ASSERT_EQ(lib.activeRow, 0);
    EXPECT_FALSE(lib.modified);
    // At equal height the 45 mm row sorts before the 66 mm one and takes index 0. The active index
    // has to move from 0 to 1 with its section, otherwise the member would silently change to the
    // restored size.
    const int row = lib.RestoreRow(profileRow("45x240", 1, 1, 45, 240));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(lib.activeRow, 1) << "the active row stays on its section";
    EXPECT_STREQ(lib.GetText(lib.activeRow, 0), "66x240");
    EXPECT_TRUE(lib.modified);
    EXPECT_EQ(testutil::readAll(path), profileRow("66x240", 1, 1, 66, 240) + "\n") << "the file is not written";
    EXPECT_EQ(lib.RestoreRow("bad;1"), -1);
    EXPECT_EQ(lib.rowCount, 2);

    // Saving writes both rows, the restored one included, and clears the modified flag. The text
    // now shows three decimals where the file first had six.
    ASSERT_EQ(lib.SaveLibrary(nullptr), 0);
    EXPECT_FALSE(lib.modified);
    EXPECT_EQ(testutil::readAll(path), "45x240;1;1;45.000;240.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000\n"
                                       "66x240;1;1;66.000;240.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000\n");
}

TEST(SectionLibrary, ResetLoadsTheSevenLibraries)
{
    testutil::TempDir data;
    data.write("Lamvo-S.p04", profileRow("45x240", 1, 1, 45, 240) + "\n" + profileRow("66x240", 1, 1, 66, 240) + "\n");
    data.write("myribs.r04", "ribs;1;1;1;1;1;1;1;1;0;0;200;240;220;20;0;45;0;0;77.5;77.5;0;0;0;0;0;0;0;0;0;0\n");
    ProfiiliVektori profiles(20, 20);
    I_profVektori joists(20, 20);
    LaattaPalkkiVektori ribbed(20, 20), boxed(20, 20), semi(20, 20);
    LiimaPalkkiVektori gluedI(20, 20), gluedBox(20, 20);
    // The set refers to the libraries and owns none of them; their order here is also the order of
    // the names in libraryNames.
    SectionLibrarySet set{profiles, joists, ribbed, boxed, semi, gluedI, gluedBox};

    SectionLibraryLoad load;
    load.dataFolder = data.path();
    load.libraryNames = {"Lamvo-S.p04", "I-joists.i04", "myribs.r04"};  // rows 4 to 7 absent: defaults
    // The mode arrives as a real number and is cut to an integer, 1.7 to 1. It applies to the
    // profiles; the joists stay on mode 2.
    load.profileSortMode = 1.7;
    EXPECT_EQ(LoadSectionLibraries(load, set), 0);
    EXPECT_EQ(profiles.sortMode, 1);
    EXPECT_EQ(joists.sortMode, 2);
    EXPECT_EQ(profiles.rowCount, 2);
    EXPECT_STREQ(joists.GetText(0, 0), "195-38");
    EXPECT_STREQ(ribbed.GetText(0, 0), "ribs");
    EXPECT_EQ(ribbed.fileFlag, 1);
    EXPECT_EQ(boxed.GetInt(0, 0), 2);
    EXPECT_EQ(semi.GetInt(0, 0), 3);
    EXPECT_STREQ(gluedI.GetText(0, 0), "Glued I 135x400");
    EXPECT_STREQ(gluedBox.GetText(0, 0), "Glued Box 135x400");
    EXPECT_EQ(gluedBox.fileFlag, 0);
    for (const SectionLibrary* lib : {static_cast<SectionLibrary*>(&profiles), static_cast<SectionLibrary*>(&joists),
                                      static_cast<SectionLibrary*>(&ribbed), static_cast<SectionLibrary*>(&gluedBox)})
        EXPECT_EQ(lib->activeRow, 0);

    // another design-code version: no I-joist library, another profile name
    I_profVektori untouched(20, 20);
    SectionLibrarySet other{profiles, untouched, ribbed, boxed, semi, gluedI, gluedBox};
    // Without names the defaults of the version apply, but a library goes back to the file it last
    // read while that exists. The ribbed library therefore still holds its ribs row at the end of
    // the test.
    load.libraryNames.clear();
    load.designCodeVersion = 3;
    LoadSectionLibraries(load, other);
    EXPECT_EQ(untouched.rowCount, 0);
    EXPECT_EQ(DefaultProfileLibraryName(3), "Lamvo-S.p03");

    // no data folder yet: the profile library holds its built-in row, the others stay
    load.dataFolder.clear();
    EXPECT_EQ(LoadSectionLibraries(load, set), 0);
    EXPECT_STREQ(profiles.GetText(0, 0), "50*100");
    EXPECT_EQ(profiles.rowCount, 1);
    EXPECT_STREQ(ribbed.GetText(0, 0), "ribs");
}

} // namespace

namespace {

// What a rebuild of the model does to a library: the file read again, the
// flags of a read library, the filter, and the active row on the section it
// was on (here found by its name: each row's name is its own), else on the
// first row (I_profVektori filters with the angle it holds).
void readAndFilter(SectionLibrary& lib, const std::string& path)
{
    const char* name = lib.HasSection() ? lib.GetText(lib.activeRow, 0) : nullptr;
    // The name is copied into a string before the read, because the read replaces the rows that
    // the pointer came from.
    const std::string section = name ? name : "";
    lib.ReadFile(path, 1);
    lib.modified = false;
    lib.fileFlag = 1;
    // The filter removes rows and shifts indexes, so the section is looked up after it. A section
    // that the file or the filter dropped gives -1, and the active row then falls back to 0, or
    // stays -1 in an empty library.
    lib.ApplyFilter();
    lib.activeRow = section.empty() ? -1 : lib.FindByName(section);
    if (lib.activeRow < 0)
        lib.activeRow = lib.rowCount > 0 ? 0 : -1;
}

// Everything a read, the filter and the flags leave, the reals to the bit.
std::vector<std::string> state(const SectionLibrary& lib)
{
    std::vector<std::string> out;
    char real[64];
    for (int r = 0; r < lib.rowCount; ++r) {
        std::string line = std::string(lib.GetText(r, 0) ? lib.GetText(r, 0) : "<absent>");
        for (int k = 0; k < lib.IntCount(); ++k)
            line += ";" + std::to_string(lib.GetInt(r, k));
        for (int k = 0; k < lib.RealCount(); ++k) {
            // %a writes the exact binary value in hexadecimal, so reals that would print alike in
            // decimals still differ here, and -0.0 differs from 0.0, which == takes for equal. A
            // double needs about 25 characters with the semicolon, well within the 64.
            std::snprintf(real, sizeof real, ";%a", lib.GetReal(r, k));
            line += real;
        }
        out.push_back(line);
    }
    // The closing line holds what no row shows, down to the last added row and the capacity, so a
    // reload that takes a shorter way must leave the bookkeeping of a full read too.
    out.push_back("active " + std::to_string(lib.activeRow) + ", modified " + std::to_string(lib.modified) +
                  ", file flag " + std::to_string(lib.fileFlag) + ", incomplete " +
                  std::to_string(lib.ReadIncomplete()) + " " + lib.ReadError() + ", file " + lib.FileName() +
                  " of " + lib.FileDate() + ", cipher " + std::to_string(lib.cipherFlag) + ", last added " +
                  std::to_string(lib.LastAddedRow()) + ", capacity " + std::to_string(lib.Capacity()));
    return out;
}

} // namespace

// A library reloaded from its file at every rebuild ends as the read and the
// filter leave it, whatever changed between two reloads: the file on disk,
// the rows in memory (with or without the modified flag), a filter setting,
// the sort order, the line limit or the active row. (A row an input file
// restored stays: see the test after.)
TEST(SectionLibrary, AReloadEndsAsReadAndFilteredWhateverChangedBetween)
{
    const std::string rows = profileRow("45x200", 1, 1, 45, 200) + "\n" + profileRow("45x240", 1, 1, 45, 240) +
                             "\n" + profileRow("66x240", 1, 1, 66, 240) + "\n" +
                             profileRow("2x45x240", 2, 1, 90, 240) + "\n" + profileRow("hidden", 1, 0, 45, 240) +
                             "\n";
    struct Case {
        const char* name;
        std::function<void(const testutil::TempDir&)> file;  // null: the file stays
        std::function<void(ProfiiliVektori&)> library;   // null: the library stays
    };
    // Several cases alter memory alone and expect the next reload to undo it from the file; others
    // alter a setting that the next filter must obey. The minus zero case is there because 0.0 ==
    // -0.0 holds, so a plain comparison of cells would overlook the change.
    const Case cases[] = {
        {"nothing", nullptr, nullptr},
        {"the file edited on disk",
         [&](const testutil::TempDir& d) { d.write("lib.p04", rows + profileRow("90x240", 1, 1, 90, 240) + "\n"); },
         nullptr},
        {"the file removed", [](const testutil::TempDir& d) { std::remove(d.file("lib.p04").c_str()); }, nullptr},
        {"the modified flag alone", nullptr, [](ProfiiliVektori& l) { l.modified = true; }},
        {"a type hidden in memory", nullptr, [](ProfiiliVektori& l) { l.HideType(2); }},
        {"a row deleted in memory", nullptr, [](ProfiiliVektori& l) { l.DeleteRow(0); }},
        {"a cell rewritten in memory", nullptr, [](ProfiiliVektori& l) { l.SetReal(0, 0, 46.0); }},
        {"a cell rewritten to minus zero", nullptr,
         [](ProfiiliVektori& l) { l.SetReal(0, ProfileReal::PlyGap, -0.0); }},
        {"the height limit", nullptr, [](ProfiiliVektori& l) { l.heightLimit = 200.0; }},
        {"the height mode", nullptr, [](ProfiiliVektori& l) { l.heightMode = 2; }},
        {"the width limit", nullptr,
         [](ProfiiliVektori& l) {
             l.widthMode = 2;
             l.widthLimit = 50.0;
         }},
        {"the type filter", nullptr, [](ProfiiliVektori& l) { l.typeFilter = 2; }},
        {"the sort order", nullptr, [](ProfiiliVektori& l) { l.sortMode = 1; }},
        {"the line limit", nullptr, [](ProfiiliVektori& l) { l.maxLinesToRead = 2; }},
        {"the active row past the rows", nullptr, [](ProfiiliVektori& l) { l.activeRow = 99; }},
        {"the active row on another section", nullptr, [](ProfiiliVektori& l) { l.activeRow = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        const std::string path = dir.write("lib.p04", rows);
        // One library goes through Reload, the other through the separate steps, and the same
        // change is applied to both. Checking that they agree before the change shows that a later
        // difference comes from it.
        ProfiiliVektori kept(20, 20), plain(20, 20);
        kept.Reload(path);
        readAndFilter(plain, path);
        ASSERT_EQ(state(kept), state(plain));
        // Of the five rows in the file, 45x200 fails the default height limit of 240 and the
        // hidden one is left out.
        ASSERT_EQ(kept.rowCount, 3);
        if (c.file)
            c.file(dir);
        if (c.library) {
            c.library(kept);
            c.library(plain);
        }
        const int result = kept.Reload(path);
        readAndFilter(plain, path);
        EXPECT_EQ(state(kept), state(plain));
        // The plain library is read once more for its return value, after the states are compared,
        // since this read puts back the rows that the filter had removed.
        EXPECT_EQ(result, plain.ReadFile(path, 1)) << "what the read returns";
    }
}

// A reload keeps the member's section by what it is: a row restored from an
// input file is given again by every reload of its file (never written to
// it), and the active section is found again wherever the read puts it.
// Where the file no longer holds it, though it fits the limits, the reload
// names it; where the limits leave it out, they chose and nothing is lost.
TEST(SectionLibrary, AReloadKeepsTheMembersSectionByWhatItIs)
{
    const std::string rows = profileRow("45x200", 1, 1, 45, 200) + "\n" + profileRow("66x240", 1, 1, 66, 240) + "\n";
    const std::string restored = profileRow("50x240", 1, 1, 50, 240);
    struct Case {
        const char* name;
        const char* section;                                 // the member's before the reload
        std::function<void(const testutil::TempDir&)> file;  // null: the file stays
        std::function<void(ProfiiliVektori&)> library;       // null: the library stays
        Names rows;                                          // after the reload
        const char* active;                                  // the section after it
        const char* lost;                                    // LostSection()
    };
    // Sections are found by name but judged by their sizes too: when 66x240 comes back 250 mm
    // high, it stays active and is reported as lost all the same. With a limit of 200 both 240 mm
    // rows fall to the filter, the restored one included, and nothing is reported. When the row is
    // gone from the file, the member moves to the first row.
    const Case cases[] = {
        {"a restored section", "50x240", nullptr, nullptr, {"45x200", "50x240", "66x240"}, "50x240", ""},
        {"a restored section, the file edited", "50x240",
         [&](const testutil::TempDir& d) { d.write("lib.p04", profileRow("40x100", 1, 1, 40, 100) + "\n" + rows); },
         nullptr, {"40x100", "45x200", "50x240", "66x240"}, "50x240", ""},
        {"a file section moved by an added row", "66x240",
         [&](const testutil::TempDir& d) { d.write("lib.p04", profileRow("40x100", 1, 1, 40, 100) + "\n" + rows); },
         nullptr, {"40x100", "45x200", "50x240", "66x240"}, "66x240", ""},
        {"a file section taken out of the file", "66x240",
         [](const testutil::TempDir& d) { d.write("lib.p04", profileRow("45x200", 1, 1, 45, 200) + "\n"); },
         nullptr, {"45x200", "50x240"}, "45x200", "66x240"},
        {"a file section of other sizes in the file", "66x240",
         [&](const testutil::TempDir& d) {
             d.write("lib.p04", profileRow("45x200", 1, 1, 45, 200) + "\n" + profileRow("66x240", 1, 1, 66, 250) + "\n");
         },
         nullptr, {"45x200", "50x240", "66x240"}, "66x240", "66x240"},
        {"a file section the new limits leave out", "66x240", nullptr,
         [](ProfiiliVektori& l) { l.heightLimit = 200.0; }, {"45x200"}, "45x200", ""},
        {"the session's rows forgotten", "66x240", nullptr, [](ProfiiliVektori& l) { l.ForgetSessionRows(); },
         {"45x200", "66x240"}, "66x240", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        const std::string path = dir.write("lib.p04", rows);
        ProfiiliVektori lib(20, 20);
        // A limit of 0 switches the height test off; with the default 240 the 45x200 row would be
        // gone before the case begins.
        lib.heightLimit = 0.0;
        lib.Reload(path);
        // Restoring comes after the first reload, so the row exists in the session but not in the
        // file, and the second reload has to give it again.
        ASSERT_GE(lib.RestoreRow(restored), 0);
        lib.activeRow = lib.FindByName(c.section);
        ASSERT_TRUE(lib.HasSection());
        if (c.file)
            c.file(dir);
        if (c.library)
            c.library(lib);
        lib.Reload(path);
        EXPECT_EQ(names(lib), c.rows);
        ASSERT_TRUE(lib.HasSection());
        EXPECT_STREQ(lib.GetText(lib.activeRow, 0), c.active);
        EXPECT_EQ(lib.LostSection(), c.lost);
        // Nothing is written to the library file.
        EXPECT_EQ(testutil::readAll(path).find("50x240"), std::string::npos);
        // The next reload of an unchanged file keeps all as it is.
        const std::vector<std::string> before = state(lib);
        // This reload starts from the section now active, so a loss is reported once and then
        // cleared.
        lib.Reload(path);
        EXPECT_EQ(state(lib), before);
        EXPECT_EQ(lib.LostSection(), "");
    }
}

// A library that goes to another file and back (the library of another
// material, then its own) is read back as a fresh read and filter gives it,
// and a file edited in the meantime is read anew.
TEST(SectionLibrary, BackToAnEarlierFileReadsAsAFreshRead)
{
    testutil::TempDir dir;
    const std::string first = dir.write("first.p04", profileRow("45x200", 1, 1, 45, 200) + "\n" +
                                                          profileRow("45x240", 1, 1, 45, 240) + "\n");
    const std::string second = dir.write("second.p04", profileRow("90x315", 1, 1, 90, 315) + "\n");
    struct Case {
        const char* name;
        std::function<void()> between;  // null: nothing changes
        Names rows;
    };
    const Case cases[] = {
        {"the file unchanged", nullptr, {"45x200", "45x240"}},
        {"the file edited while the other was read",
         [&] { dir.write("first.p04", profileRow("66x240", 1, 1, 66, 240) + "\n"); }, {"66x240"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("first.p04", profileRow("45x200", 1, 1, 45, 200) + "\n" + profileRow("45x240", 1, 1, 45, 240) + "\n");
        ProfiiliVektori lib(20, 20), fresh(20, 20);
        lib.heightLimit = fresh.heightLimit = 0.0;
        lib.Reload(first);
        lib.Reload(second);
        ASSERT_EQ(names(lib), (Names{"90x315"}));
        if (c.between)
            c.between();
        // Without an active row the library has no section to look for, like the fresh one, and
        // both settle on the first row. Left as it was, 90x315 would be searched for in a file
        // that does not hold it.
        lib.activeRow = -1;
        lib.Reload(first);
        EXPECT_EQ(names(lib), c.rows);
        fresh.Reload(first);
        EXPECT_EQ(state(lib), state(fresh));
    }
}

// The joists are filtered with the member's angle: another angle, or another
// third-dimension limit, between two reloads is seen at the second.
TEST(SectionLibrary, AJoistReloadTakesTheAngleAndTheLimitsOfItsTime)
{
    std::string rest = ";1;1;45;240;39";
    for (int k = 3; k < 24; ++k)
        rest += ";0";
    const std::string rows = "vertical" + rest + ";1\nordinary" + rest + ";0\n";
    struct Case {
        const char* name;
        double angle;
        double thirdLimit;
    };
    // Both later cases end with two joists, for different reasons: 90 degrees admits the vertical
    // one, and a third limit of 50 matches no joist of 39, which brings back the visible rows.
    const Case cases[] = {{"the same", 45.0, 0.0}, {"a vertical member", 90.0, 0.0}, {"a third limit nothing fits", 45.0, 50.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        const std::string path = dir.write("joists.i04", rows);
        I_profVektori kept(20, 20), plain(20, 20);
        kept.Reload(path, 45.0);
        // readAndFilter calls the filter without an angle, so the plain library needs memberAngle
        // set by hand before each read; Reload takes it as an argument.
        plain.memberAngle = 45.0;
        readAndFilter(plain, path);
        ASSERT_EQ(names(kept), (Names{"ordinary"}));
        kept.thirdDimensionLimit = plain.thirdDimensionLimit = c.thirdLimit;
        kept.Reload(path, c.angle);
        plain.memberAngle = c.angle;
        readAndFilter(plain, path);
        EXPECT_EQ(state(kept), state(plain));
        EXPECT_EQ(kept.memberAngle, c.angle);
    }
}

// A library writes only what its reader reads back: a row made in memory
// that the row rule refuses (here a height of 0) keeps the whole file as it
// was, and the refusal names the row; a sound library is written with the
// comment lines of the file it was read from.
TEST(SectionLibrary, WritesOnlyRowsItsReaderTakesAndKeepsTheComments)
{
    testutil::TempDir dir;
    const std::string text = "// sizes of the yard\n// name;plies;visible;B;H\n45x95;1;1;45.0;95.0;0;0;0;0;0;0;0;0\n";
    const std::string path = dir.write("yard.p04", text);
    ProfiiliVektori library(20, 20);
    ASSERT_EQ(library.ReadFile(path, 1), 0);
    const std::string copy = dir.file("copy.p04");
    ASSERT_EQ(library.WriteFile(copy.c_str()), 0);
    EXPECT_EQ(testutil::readAll(copy), "// sizes of the yard\n// name;plies;visible;B;H\n"
                                       "45x95;1;1;45.000;95.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000\n");

    // RestoreRow accepts a height of 0, and the row rule steps in at the write. Height 0 sorts
    // first, which makes it row 1 in the message, counted from 1 and not from 0. The quoted row is
    // the text that would be written: 69 bytes, of which the message shows the beginning.
    ASSERT_GE(library.RestoreRow("45x0;1;1;45;0;0;0;0;0;0;0;0;0"), 0);
    EXPECT_EQ(library.WriteFile(path.c_str()), -4);
    EXPECT_EQ(library.WriteError(),
              "row 1 (\"45x0;1;1;45.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0....\" (69 bytes)): Section "
              "\"45x0\" has a height of 0 mm; a section's width and height must be above 0 and at most 100000 mm");
    EXPECT_EQ(testutil::readAll(path), text);

    // Nor is a library written that holds no section: the start-up check
    // refuses such a one.
    while (library.rowCount > 0)
        library.DeleteRow(0);
    // DeleteRow(0) has removed row after row until none was left, the refused one included, so
    // this refusal has another reason and another code, -5 in place of -4.
    EXPECT_EQ(library.WriteFile(path.c_str()), -5);
    EXPECT_EQ(library.WriteError(),
              "it would be left as a library that holds no section, which the program does not start with");
    EXPECT_EQ(testutil::readAll(path), text);
}
