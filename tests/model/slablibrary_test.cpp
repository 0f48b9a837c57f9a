/*
 * Feeds the slab section library rows written as semicolon separated text and checks what it works
 * out from them: the part widths beside the designed rib, the overall dimensions, the order of the
 * rows and the width filter. The tests build their rows with slabRow, add them to a fresh library
 * and read the results back by row index. Rows take their sorted place as they are added, so those
 * indices depend on the rows already present.
 */
#include "LaattaPalkkiVektori.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A slab row from its integers and its first reals (the rest 0).
std::string slabRow(const std::string& name, std::vector<int> ints, std::vector<double> reals)
{
    // Both vectors are copies, so padding or cutting them to 10 integers and 20 reals leaves the
    // shared rib sets below untouched.
    ints.resize(10, 0);
    reals.resize(20, 0.0);
    std::string line = name;
    for (int v : ints)
        line += ";" + std::to_string(v);
    for (double v : reals)
        line += ";" + std::to_string(v);
    return line;
}

//                       r0    r1   r2   r3  r4  r5  r6  r7  r8  r9  r10  r11  r12   r13 r14 r15 r16
const std::vector<double> twoRibs = {600, 240, 200, 20, 20, 45, 45, 0, 50, 60, 0, 0, 500, 30, 40};
const std::vector<double> threeRibs = {900, 240, 200, 20, 20, 45, 45, 60, 40, 40, 300, 0, 800, 20, 20, 100, 120};
// r10 (200) and r11 (220) are the spacings next to the first and the last rib, giving halves of
// 100 and 110; the two middle spacings share what is left.
const std::vector<double> fiveRibs = {1200, 240, 200, 20, 20, 45, 48, 42, 20, 30, 200, 220, 1100, 10, 15};

struct WidthCase {
    const char* what;
    int kind, ribs, designed;
    const std::vector<double>* reals;
    LaattaPalkkiVektori::PartWidths expected;  // w0 rib, w1 w2 top, w3 w4 bottom
};

// For kind 3 the bottom parts come from the strips instead of r12: beside the first rib 100 - 45 -
// 20 = 35 is left on the inner side, and beside the middle rib (120 - 60) / 2 = 30 on each side.
TEST(SlabLibrary, PartWidthsOfTheDesignedRib)
{
    // Hand values: two ribs, half spacing top (600-45-45-50-60)/2 = 200,
    // bottom (500-45-45-30-40)/2 = 170; three ribs, the spacing not given
    // halved: top (900-45-45-60-40-40-300)/2 = 185, bottom 155; five ribs,
    // middle half spacing top (1200-45-48-3*42-20-30-200-220)/4 = 127.75,
    // bottom (1100-45-48-126-10-15-200-220)/4 = 109.
    const WidthCase cases[] = {
        {"two ribs, first", 2, 2, 1, &twoRibs, {45, 50, 200, 30, 170}},
        {"two ribs, last", 2, 2, 2, &twoRibs, {45, 200, 60, 170, 40}},
        {"three ribs, first", 2, 3, 1, &threeRibs, {45, 40, 150, 20, 150}},
        {"three ribs, middle", 2, 3, 2, &threeRibs, {60, 150, 185, 150, 155}},
        {"three ribs, last", 2, 3, 3, &threeRibs, {45, 185, 40, 155, 20}},
        {"five ribs, first", 2, 5, 1, &fiveRibs, {45, 20, 100, 10, 100}},
        {"five ribs, second", 2, 5, 2, &fiveRibs, {42, 100, 127.75, 100, 109}},
        {"five ribs, middle", 2, 5, 3, &fiveRibs, {42, 127.75, 127.75, 109, 109}},
        {"five ribs, fourth", 2, 5, 4, &fiveRibs, {42, 127.75, 110, 109, 110}},
        {"five ribs, last", 2, 5, 5, &fiveRibs, {48, 110, 30, 110, 15}},
        // semi-boxed: strips under an edge rib (r15 = 100) and a middle rib (r16 = 120)
        {"semi-boxed, first", 3, 3, 1, &threeRibs, {45, 40, 150, 20, 35}},
        {"semi-boxed, middle", 3, 3, 2, &threeRibs, {60, 150, 185, 30, 30}},
        {"semi-boxed, last", 3, 3, 3, &threeRibs, {45, 185, 40, 35, 20}},
        // a designed rib outside 1..n is taken as the nearest rib
        {"designed rib beyond the last", 2, 3, 7, &threeRibs, {45, 185, 40, 155, 20}},
        {"designed rib 0", 2, 3, 0, &threeRibs, {45, 40, 150, 20, 150}},
    };
    for (const auto& c : cases) {
        LaattaPalkkiVektori lib(20, 20);
        ASSERT_EQ(lib.AddRowFromText(slabRow("s", {c.kind, 1, 1, c.ribs, c.designed}, *c.reals)), 1);
        LaattaPalkkiVektori::PartWidths w{};
        EXPECT_EQ(lib.GetPartWidths(0, w), 0) << c.what;
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(w[i], c.expected[i], 1e-9) << c.what << ", width " << i;
    }
}

TEST(SlabLibrary, SingleRibAndDimensions)
{
    LaattaPalkkiVektori lib(20, 20);
    ASSERT_EQ(lib.AddRowFromText(LaattaPalkkiVektori::RibbedBuiltInRow), 1);
    LaattaPalkkiVektori::PartWidths w{};
    ASSERT_EQ(lib.GetPartWidths(0, w), 0);
    // A single rib has overhangs only: 45 + 77.5 + 77.5 is the top width 200 checked below.
    // Without a bottom flange the bottom width is the rib's own 45.
    EXPECT_EQ(w, (LaattaPalkkiVektori::PartWidths{45, 77.5, 77.5, 0, 0}));

    // The -1 starts show that each output is really written. Row -1 in the call means the active
    // row, so activeRow has to be set first.
    double top = -1, rib = -1, bottom = -1, t1 = -1, hr = -1, t3 = -1;
    lib.activeRow = 0;
    EXPECT_EQ(lib.GetDimensions(-1, &top, &rib, &bottom, &t1, &hr, &t3), 0);
    EXPECT_DOUBLE_EQ(top, 200.0);
    EXPECT_DOUBLE_EQ(rib, 45.0);
    EXPECT_DOUBLE_EQ(bottom, 45.0);
    EXPECT_DOUBLE_EQ(t1, 20.0);
    EXPECT_DOUBLE_EQ(hr, 220.0);
    EXPECT_DOUBLE_EQ(t3, 0.0);
    EXPECT_EQ(lib.GetDimensions(0, nullptr, &rib, nullptr, nullptr, nullptr, nullptr), 0) << "null outputs skipped";

    // a rib count of 0 counts as one rib
    ASSERT_EQ(lib.AddRowFromText(slabRow("zero", {1, 1, 9, 0, 0}, {300, 240, 200, 20, 0, 45, 0, 0, 70, 80})), 1);
    // 70 and 80 are r8 and r9 as given. They are not fitted to the flange width r0, since 45 + 70
    // + 80 is 195 and not 300.
    ASSERT_EQ(lib.GetPartWidths(1, w), 0);
    EXPECT_EQ(w, (LaattaPalkkiVektori::PartWidths{45, 70, 80, 0, 0}));
}

TEST(SlabLibrary, MissingRowGivesZerosNotLeftovers)
{
    LaattaPalkkiVektori lib(20, 20);
    // Starts from nonzero values because the call has to clear the array even when it returns -1.
    LaattaPalkkiVektori::PartWidths w{1, 2, 3, 4, 5};
    EXPECT_EQ(lib.GetPartWidths(0, w), -1);
    EXPECT_EQ(w, (LaattaPalkkiVektori::PartWidths{0, 0, 0, 0, 0}));
    EXPECT_EQ(lib.GetPartWidths(-1, w), -1) << "empty library: no active row";
    double top = 7.0;
    EXPECT_EQ(lib.GetDimensions(3, &top, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(top, 0.0);
    EXPECT_EQ(lib.SumPartWidths(0, 1, 0), 0.0);
    EXPECT_FALSE(lib.IsEdgeRib(0));
}

TEST(SlabLibrary, SumPartWidthsAndEdgeRib)
{
    // overhangs larger than the flange leave a negative part: top
    // (300-45-45-120-120)/2 = -15 on the inner side of the first rib
    LaattaPalkkiVektori lib(20, 20);
    ASSERT_EQ(lib.AddRowFromText(
                  slabRow("neg", {2, 1, 1, 2, 1}, {300, 240, 200, 20, 20, 45, 45, 0, 120, 120, 0, 0, 500, 30, 40})),
              1);
    // The second number picks the flange (1 top, 3 bottom), and a nonzero third one leaves
    // negative parts out of the sum: 150 with the -15, 165 without it.
    EXPECT_DOUBLE_EQ(lib.SumPartWidths(0, 1, 0), 45 + 120 - 15);
    EXPECT_DOUBLE_EQ(lib.SumPartWidths(0, 1, 1), 45 + 120);
    EXPECT_DOUBLE_EQ(lib.SumPartWidths(0, 3, 1), 45 + 30 + 170);
    EXPECT_DOUBLE_EQ(lib.SumPartWidths(0, 2, 0), 0.0);

    ASSERT_EQ(lib.AddRowFromText(slabRow("mid", {2, 1, 1, 3, 2}, threeRibs)), 1);
    ASSERT_EQ(lib.AddRowFromText(slabRow("last", {2, 1, 1, 3, 3}, threeRibs)), 1);
    EXPECT_TRUE(lib.IsEdgeRib(0));
    EXPECT_FALSE(lib.IsEdgeRib(1));
    EXPECT_TRUE(lib.IsEdgeRib(2));
}

// Kind and then group rank before the keys of the mode, so g2 and boxed end every list. The
// designed rib is 45 wide in tall and narrow, 66 in wide and 30 in middle, where it is the inner
// one. Mode 3 thus puts the 240 high rows in rib order 30, 45, 66 before the 300 high one; mode 5
// begins with the widest rib, and mode 0 keeps the order of adding.
TEST(SlabLibrary, SortByKindGroupAndMode)
{
    struct Row {
        const char* name;
        int kind, group, ribs, designed;
        double width, height, ribHeight, first, last, middle;
    };
    const Row rows[] = {
        {"boxed", 2, 1, 1, 1, 200, 240, 200, 45, 0, 0},   {"g2", 1, 2, 1, 1, 200, 200, 180, 45, 0, 0},
        {"tall", 1, 1, 1, 1, 200, 300, 260, 45, 0, 0},    {"wide", 1, 1, 1, 1, 400, 240, 220, 66, 0, 0},
        {"narrow", 1, 1, 1, 1, 200, 240, 220, 45, 0, 0},  {"middle", 1, 1, 3, 2, 600, 240, 220, 45, 45, 30},
    };
    struct Case {
        int mode;
        std::vector<std::string> expected;
    } cases[] = {
        {1, {"narrow", "wide", "middle", "tall", "g2", "boxed"}},
        {2, {"narrow", "tall", "wide", "middle", "g2", "boxed"}},
        {3, {"middle", "narrow", "wide", "tall", "g2", "boxed"}},
        {4, {"middle", "narrow", "tall", "wide", "g2", "boxed"}},
        {5, {"wide", "narrow", "tall", "middle", "g2", "boxed"}},
        {0, {"tall", "wide", "narrow", "middle", "g2", "boxed"}},
    };
    for (const auto& c : cases) {
        LaattaPalkkiVektori lib(20, 20);
        // Set before the rows go in, as no call sorts them afterwards.
        lib.sortMode = c.mode;
        for (const auto& r : rows)
            ASSERT_EQ(lib.AddRowFromText(slabRow(r.name, {r.kind, 1, r.group, r.ribs, r.designed},
                                                 {r.width, r.height, r.ribHeight, 20, 0, r.first, r.last, r.middle})),
                      1);
        std::vector<std::string> got;
        for (int i = 0; i < lib.rowCount; ++i)
            got.push_back(lib.GetText(i, 0));
        EXPECT_EQ(got, c.expected) << "sort mode " << c.mode;
    }
}

TEST(SlabLibrary, FilterTestsTheDesignedRibWidth)
{
    LaattaPalkkiVektori lib(20, 20);
    ASSERT_EQ(lib.AddRowFromText(slabRow("edge45", {2, 1, 1, 3, 1}, threeRibs)), 1);
    ASSERT_EQ(lib.AddRowFromText(slabRow("middle60", {2, 1, 1, 3, 2}, threeRibs)), 1);
    lib.widthMode = 1;
    // Both rows have the same reals and differ in the designed rib, 45 against 60 wide; the one
    // exactly at the limit stays.
    lib.widthLimit = 60.0;
    lib.ApplyFilter();
    ASSERT_EQ(lib.rowCount, 1);
    EXPECT_STREQ(lib.GetText(0, 0), "middle60");
}

} // namespace
