/*
 * Checks two tables that keep their rows sorted as they are filled: lateral supports by type and
 * then x, additional parts by x1. Rows arrive as full semicolon rows through AddRowFromText or,
 * for the parts, as keyed lines of section 106 through ImportKeyedLine, which scales values,
 * mirrors positions and joins clips that lie close together. The lookups, deletions and maxima
 * then work on the sorted rows, so a row number expected here is a sorted place and not the place
 * of the line in the test.
 */
#include "LisaOsatVektori.h"
#include "Qellukuvektori.h"
#include "SivuTukiVektori.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LateralSupports, OrderAndLookups)
{
    SivuTukiVektori t;
    for (const char* line : {" ;2;6001000;1500;0;0;0;0", " ;1;6004000;3000;0;0;0;0",
                             "a;1;6001000;3000;0;0;0;0", " ;1;6002000;1000;0;0;0;0",
                             " ;2;6001000;500;0;0;0;0"})
        ASSERT_EQ(t.AddRowFromText(line), 1) << line;
    // Type 1 by x (a new row after equal x), then type 2 by x.
    const double xs[] = {1000, 3000, 3000, 500, 1500};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(t.GetReal(i, 0), xs[i]) << i;
    EXPECT_STREQ(t.GetText(2, 0), "a");
    // The ordinal counts from 0 within the type, so type 2 at 1500 is table row 4 but ordinal 1.
    // Code 0 accepts the first row in reach whatever its code, while a given code tells apart the
    // two rows at 3000. The tolerance includes its limit: 600 is exactly 100 from 500 and is
    // found, but 3000.2 is 0.2 from 3000 and misses with 0.1.
    struct Case {
        int type;
        double x, tol;
        int code, ordinal;
    } cases[] = {
        {1, 3000, 0.1, 0, 1},
        {1, 3000, 0.1, LateralBothEdgesAtSupport, 1},
        {1, 3000, 0.1, LateralUpperEdge, 2},
        {1, 3000.2, 0.1, 0, -1},
        {2, 1500, 0.1, 0, 1},
        {2, 600, 100, 0, 0},
        {3, 1500, 0.1, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.FindAt(c.type, c.x, c.tol, c.code), c.ordinal) << c.type << " " << c.x << " " << c.code;
    EXPECT_EQ(t.CountType(1), 3);
    // This is a table row, unlike the ordinal of FindAt: the three rows of type 1 fill rows 0 to
    // 2, so type 2 starts at 3.
    EXPECT_EQ(t.FirstOfType(2), 3);
    t.DeleteType(1);
    EXPECT_EQ(t.FirstOfType(1), -1);
    // The rows at 500 and 1500 are left after type 1 went, and the limit of 1000 removes the
    // second.
    t.DeleteBeyond(1000);
    EXPECT_EQ(t.rowCount, 1);
}

TEST(AdditionalParts, ClipMerging)
{
    LisaOsatVektori t;
    KeyedImportState s{};
    // The fields are text, kind, name, x1, x2, two sizes and the value. A clip ignores the value
    // in its line and takes 4010, which is why the 0 given here does not show in the result.
    EXPECT_EQ(t.ImportKeyedLine(106, "c;iclip;C1;1000;1000;10;20;0", s), 1);
    EXPECT_EQ(t.ImportKeyedLine(106, "c;iclip;C2;1100;1100;10;20;0", s), 1);
    ASSERT_EQ(t.rowCount, 1);
    EXPECT_STREQ(t.GetText(0, 0), "2xC2");
    EXPECT_DOUBLE_EQ(t.GetReal(0, 0), 1050.0);
    EXPECT_DOUBLE_EQ(t.GetReal(0, 1), 1050.0);
    EXPECT_DOUBLE_EQ(t.GetReal(0, 4), 1.5 * 4010.0);
    EXPECT_EQ(t.ImportKeyedLine(106, "c;ICLIP;C3;1300;1300;10;20;0", s), 1);
    EXPECT_EQ(t.rowCount, 2) << "1300 lies beyond 1050 + 125";
    EXPECT_DOUBLE_EQ(t.GetReal(1, 4), 4010.0);
    // Three clips were imported, but the merged pair is one row and counts once.
    EXPECT_EQ(t.CountKind(LisaOsatVektori::Clip), 2);
}

// A clip that merges with one already in the table: the pair "2x" with the
// new name at the middle of the two x1 (1000 and 1100: 1050) and the value
// 1.5 x 4010 = 6015, whichever of the two comes first and wherever the pair
// sorts among the other parts; the clip it merged with goes, nothing else.
TEST(AdditionalParts, AMergedClipPairReplacesTheClipItMergesWith)
{
    KeyedImportState plain{};
    // The first two members turn mirroring on and give the length, so a position x becomes 6000 -
    // x; the zeroed state above leaves x as it is.
    KeyedImportState mirrored{1.0, 6000, 0, 0, 0};
    struct Part {
        const char* name;
        double x1;
        double value;
    };
    struct Case {
        const char* what;
        std::vector<const char*> lines;
        const KeyedImportState* state;
        std::vector<Part> parts;
    } cases[] = {
        {"later clip after", {"c;iclip;A;1000;1000;0;0;1", "c;iclip;B;1100;1100;0;0;1"}, &plain,
         {{"2xB", 1050, 6015}}},
        {"later clip before", {"c;iclip;A;1100;1100;0;0;1", "c;iclip;B;1000;1000;0;0;1"}, &plain,
         {{"2xB", 1050, 6015}}},
        {"pair between a screw and a nail",
         {"t;screw;S;500;600;6;80;2", "c;iclip;A;1100;1100;0;0;1", "t;nail;N;1200;1300;3;60;0.5",
          "c;iclip;B;1000;1000;0;0;1"},
         &plain,
         {{"S", 500, 2000}, {"2xB", 1050, 6015}, {"N", 1200, 500}}},
        // Mirrored on 6000 mm: C1 at 2500 goes to 3500, C2 at 2600 to 3400,
        // which sorts before C1; the pair stands at 3450.
        {"mirrored member",
         {"t;screw;S1;1000;1100;5;80;2.5", "t;iclip;C1;2500;2500;0;0;1", "t;iclip;C2;2600;2600;0;0;1",
          "t;nail;N1;4000;4200;3;60;0.5"},
         &mirrored,
         {{"N1", 1800, 500}, {"2xC2", 3450, 6015}, {"S1", 4900, 2500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table for each case, since a clip left over from the case before could merge
        // with one of this case.
        LisaOsatVektori t;
        for (const char* line : c.lines)
            ASSERT_EQ(t.ImportKeyedLine(106, line, *c.state), 1) << line;
        // The count proves that the replaced clip is gone. It has to be an assertion that stops
        // the test, because the loop below indexes the expected parts by table row.
        ASSERT_EQ(t.rowCount, static_cast<int>(c.parts.size()));
        for (int i = 0; i < t.rowCount; ++i) {
            const Part& part = c.parts[static_cast<std::size_t>(i)];
            EXPECT_STREQ(t.GetText(i, PartText::Name), part.name) << i;
            EXPECT_DOUBLE_EQ(t.GetReal(i, PartReal::X1), part.x1) << i;
            EXPECT_DOUBLE_EQ(t.GetReal(i, PartReal::Value), part.value) << i;
        }
    }
}

// The kind name is matched without regard to case, and an unknown one such as glue becomes kind 1
// with the clip value 4010. The other kinds multiply their value by 1000, so 2.5 gives 2500.
// Mirroring also swaps the ends to keep x1 below x2: 1000 to 1200 on 6000 becomes 4800 to 5000.
TEST(AdditionalParts, ImportKindsValuesAndMirroring)
{
    KeyedImportState plain{};
    KeyedImportState mirrored{1.0, 6000, 0, 0, 0};
    struct Case {
        const char* line;
        const KeyedImportState* state;
        int kind;
        double x1, x2, value;
    } cases[] = {
        {"t;screw;S;1000;1200;6;80;2.5", &plain, 2, 1000, 1200, 2500},
        {"t;Bolt;B;1000.04;1200.06;12;100;1", &plain, 3, 1000.04, 1200.06, 1000},
        {"t;NAIL;N;1000;1200;3;60;0.5", &mirrored, 4, 4800, 5000, 500},
        {"t;glue;G;1000;1200;0;0;9", &plain, 1, 1000, 1200, 4010},
    };
    for (const auto& c : cases) {
        LisaOsatVektori t;
        ASSERT_EQ(t.ImportKeyedLine(106, c.line, *c.state), 1) << c.line;
        EXPECT_EQ(t.GetInt(0, 0), c.kind) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 0), c.x1) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 1), c.x2) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 4), c.value) << c.line;
        EXPECT_STREQ(t.GetText(0, 1), "t") << c.line;
    }
    LisaOsatVektori t;
    // A line with seven fields instead of eight is an error (-1), while a section other than 106
    // is merely not taken (0). Neither may leave a row behind.
    EXPECT_EQ(t.ImportKeyedLine(106, "t;screw;S;1000;1200;6;80", plain), -1);
    EXPECT_EQ(t.ImportKeyedLine(105, "t;screw;S;1000;1200;6;80;1", plain), 0);
    EXPECT_EQ(t.rowCount, 0);
    ASSERT_EQ(t.ImportKeyedLine(106, "t;screw;S;1000;1200;6;80;1", plain), 1);
    EXPECT_EQ(t.ImportKeyedLine(106, "delete_all", plain), 1);
    EXPECT_EQ(t.rowCount, 0);
}

// Sorting by x1 puts the rows in the order b (500), a (2000), c (3000); the tests below address
// them as rows 0, 1 and 2.
struct PartsTable : ::testing::Test {
    LisaOsatVektori t;
    void SetUp() override
    {
        // name;text;kind name;kind;0;0;0;0;x1;x2;d1;d2;value;util;f1;f2;0;0
        for (const char* line : {"a;t;screw;2;0;0;0;0;2000;2100;0;0;1;40;1.5;2.5;0;0",
                                 "b;t;iclip;1;0;0;0;0;500;500;0;0;1;80;3;4;0;0",
                                 "c;t;screw;2;0;0;0;0;3000;3000;0;0;1;60;5;6;0;0"})
            ASSERT_EQ(t.AddRowFromText(line), 1) << line;
    }
};

TEST_F(PartsTable, Queries)
{
    EXPECT_STREQ(t.GetText(0, 0), "b");
    // The wanted place counts from 1 and the answer is a table row: the second screw is c in row
    // 2. Place 0 finds nothing.
    EXPECT_EQ(t.NthOfKind(2, 2), 2);
    EXPECT_EQ(t.NthOfKind(2, 3), -1);
    EXPECT_EQ(t.NthOfKind(1, 0), -1);
    // 2150 lies 50 past the end x2 = 2100 of row 1, so a tolerance of 60 reaches it and 0 does
    // not. Kind 0 means any kind.
    EXPECT_EQ(t.FindNear(2150, 0, 0), -1);
    EXPECT_EQ(t.FindNear(2150, 60, 0), 1);
    EXPECT_EQ(t.FindNear(2150, 60, 1), -1);
    EXPECT_EQ(t.FindNear(550, 60, 1), 0);

    double f6 = 0, f7 = 0, x1 = 0;
    EXPECT_DOUBLE_EQ(t.MaxValue(0, &f6, &f7, &x1), 80.0);
    EXPECT_DOUBLE_EQ(x1, 500.0);
    EXPECT_DOUBLE_EQ(t.MaxValue(2, &f6, nullptr, &x1), 60.0);
    EXPECT_DOUBLE_EQ(f6, 5.0);
    EXPECT_DOUBLE_EQ(x1, 3000.0);

    t.ZeroValues(2);
    EXPECT_DOUBLE_EQ(t.GetReal(1, 6), 0.0);
    EXPECT_DOUBLE_EQ(t.GetReal(0, 5), 80.0) << "the clip keeps its result";
    t.ZeroValues(0);
    // The marker 7 shows that the outputs are left alone when no utilisation is above zero.
    f6 = f7 = x1 = 7;
    EXPECT_DOUBLE_EQ(t.MaxValue(0, &f6, &f7, &x1), 0.0);
    EXPECT_DOUBLE_EQ(f6, 7.0);
    EXPECT_DOUBLE_EQ(x1, 7.0);
}

TEST_F(PartsTable, Nearest)
{
    double x1 = 0;
    EXPECT_EQ(t.Nearest(1250, &x1, -1), 1) << "500 and 2000 are equally far: the later wins";
    EXPECT_DOUBLE_EQ(x1, 2000.0);
    // The last argument is a row to leave out, with -1 for none. Row 2 at 3000 would be nearest to
    // 2900, so leaving it out gives row 1.
    EXPECT_EQ(t.Nearest(2900, &x1, 2), 1);
    EXPECT_DOUBLE_EQ(x1, 2000.0);
    LisaOsatVektori empty;
    EXPECT_EQ(empty.Nearest(10, &x1, -1), -1);
    EXPECT_DOUBLE_EQ(x1, -99999.0);
}

TEST(AdditionalParts, SettingsReplaceTheImportValues)
{
    // Settings 641, 642 and 643 feed the merge distance, the clip value and the pair factor; an
    // absent one keeps the value the table was built with.
    LisaOsatVektori t;
    Qellukuparivektori settings(10, 10);
    settings.Add(641, 200.0);
    settings.Add(643, 2.0);
    t.ApplySettings(settings);
    EXPECT_DOUBLE_EQ(t.mergeDistance, 200.0);
    EXPECT_DOUBLE_EQ(t.clipValue, 4010.0) << "642 absent";
    EXPECT_DOUBLE_EQ(t.doubleClipFactor, 2.0);
}

} // namespace
