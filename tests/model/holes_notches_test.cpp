/*
 * Checks the notch table (LoviVektori), the hole table (ReikaVektori) and ContactOverSupport
 * against worked values in millimetres. The tests are table-driven: each row of a local struct
 * array holds one input and its expected results, and a loop runs them all. Notch geometry is
 * asked for either through a record passed directly or through a table row, while the import tests
 * feed keyed text lines into an empty table and read the columns back. Both tables keep their rows
 * ordered by x, so the row indexes used in the checks are sorted positions and not the order of
 * insertion.
 */
#include "LoviVektori.h"
#include "ReikaVektori.h"
#include "SupportContact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Used where the expected value is worked out by trigonometry or subtraction. Imported values are
// compared with EXPECT_DOUBLE_EQ instead, so that any rounding on import would show.
constexpr double Tol = 1e-6;  // mm

TEST(NotchGeometry, PositionsDepthAndLength)
{
    // The pitched expectations are right triangles with one side along the member's edge. For type
    // 2 with depth 100 at 30 degrees the start is 1000 - 115.47 = 884.53, the corner 884.53 +
    // 57.74 = 942.26 and the end 1115.47. Type 12 with the same depth has its short side at the
    // other end and is moved along by 300 * tan 30 = 173.21, so it depends on H as well.
    const double sp = std::sin(30.0 * M_PI / 180.0), cp = std::cos(30.0 * M_PI / 180.0);
    struct Case {
        const char* what;
        // What d1 and d2 mean depends on the type. For type 2, d1 is the depth; for type 3, d2 is
        // the long side of the triangle, so 200 * sin 30 gives the same depth of 100. For types 5
        // and 6, d1 is the height left standing, so the depth is H - d1, here 300 - 150, and d2 is
        // the level length before the slope begins.
        NotchRecord notch;  // type, x, d1, d2, angle
        double p, H, L;
        // An unpitched type 4 is expected to report its corner as 0 and not as its x, whereas with
        // a pitch the corner is x itself. A type that is not known gives 0 for all five values.
        double start, corner, end, depth, length;
    } cases[] = {
        {"rectangular", {1, 1000, 50, 200, 0}, 0, 300, 6000, 900, 1000, 1100, 50, 200},
        {"side 2 rectangular", {11, 1000, 50, 200, 0}, 10, 300, 6000, 900, 1000, 1100, 50, 200},
        // A level seat cut on a level member: a step of its depth over its
        // length (d1), centred at x.
        {"type 2 unpitched", {2, 1000, 100, 0, 0}, 0, 300, 6000, 950, 1000, 1050, 100, 100},
        {"type 12 unpitched", {12, 1000, 100, 0, 0}, 0, 300, 6000, 950, 1000, 1050, 100, 100},
        {"type 2 at 30 degrees", {2, 1000, 100, 0, 0}, 30, 300, 6000,
         1000 - 100 / (2 * sp * cp), 1000 - 100 / (2 * sp * cp) + 100 * sp / cp,
         1000 + 100 / (2 * sp * cp), 100, 100 / sp},
        {"type 3 at 30 degrees", {3, 1000, 0, 200, 0}, 30, 300, 6000,
         1000 - 200 / (2 * cp), 1000 + 200 / (2 * cp) - 200 * cp, 1000 + 200 / (2 * cp), 100, 200},
        {"type 4 unpitched", {4, 1000, 60, 0, 0}, 0, 300, 6000, 1000, 0, 1000, 60, 60},
        {"type 4 at 30 degrees", {4, 1000, 60, 0, 0}, 30, 300, 6000,
         1000 - 60 * sp / cp, 1000, 1000 + 60 * cp / sp, 60, 120},
        {"type 12 at 30 degrees", {12, 1000, 100, 0, 0}, 30, 300, 6000,
         1000 - 100 / (2 * sp * cp) + 300 * sp / cp,
         1000 - 100 / (2 * sp * cp) + 300 * sp / cp + 100 * cp / sp,
         1000 + 100 / (2 * sp * cp) + 300 * sp / cp, 100, 200},
        {"type 14 at 30 degrees", {14, 1000, 60, 0, 0}, 30, 300, 6000,
         1000 - 60 * cp / sp, 1000, 1000 + 60 * sp / cp, 60, 120},
        {"sloped start cut", {5, 0, 150, 300, 45}, 0, 300, 6000, 0, 300, 450, 150, 300},
        {"sloped end cut", {6, 0, 150, 300, 45}, 0, 300, 6000, 5550, 5700, 6000, 150, 300},
        {"unknown type", {7, 1000, 50, 200, 0}, 0, 300, 6000, 0, 0, 0, 0, 0},
    };
    LoviVektori t;
    for (const auto& c : cases) {
        // Row index -1 names no row of the empty table; the call gives values only because a
        // record is passed with it.
        EXPECT_NEAR(t.NotchStartX(-1, &c.notch, c.p, c.H, c.L), c.start, Tol) << c.what;
        EXPECT_NEAR(t.NotchCornerX(-1, &c.notch, c.p, c.H, c.L), c.corner, Tol) << c.what;
        EXPECT_NEAR(t.NotchEndX(-1, &c.notch, c.p, c.H, c.L), c.end, Tol) << c.what;
        EXPECT_NEAR(t.NotchDepth(-1, &c.notch, c.p, c.H), c.depth, Tol) << c.what;
        EXPECT_NEAR(t.NotchLength(-1, &c.notch, c.p, c.H), c.length, Tol) << c.what;
    }
}

TEST(NotchGeometry, CutDepthAlongTheEdge)
{
    const double sp = std::sin(30.0 * M_PI / 180.0), cp = std::cos(30.0 * M_PI / 180.0);
    // The three points of the type 2 notch at 30 degrees, 884.53, 942.26 and 1115.47. The cases
    // below ask at the midpoint of each side, where the cut must be half its full depth of 100.
    const double S2 = 1000 - 100 / (2 * sp * cp), C2 = S2 + 100 * sp / cp, E2 = 1000 + 100 / (2 * sp * cp);
    struct Case {
        const char* what;
        NotchRecord notch;
        double X, p;
        double depth, slope;
    } cases[] = {
        {"rectangular", {1, 1000, 50, 200, 0}, 950, 0, 50, 0},
        {"sloped start cut on the slope", {5, 0, 150, 300, 45}, 375, 0, 75, 1.0},
        {"sloped start cut before the corner (level)", {5, 0, 150, 300, 45}, 100, 0, 150, 9999},
        {"vertical start cut at its edge", {5, 0, 150, 300, 90}, 300, 0, 150, 0},
        {"vertical start cut before its edge", {5, 0, 150, 300, 90}, 200, 0, 150, 9999},
        {"sloped end cut on the slope", {6, 0, 150, 300, 45}, 5625, 0, 75, 1.0},
        {"type 2 rising edge", {2, 1000, 100, 0, 0}, (S2 + C2) / 2, 30, 50, (C2 - S2) / 100},
        {"type 2 falling edge", {2, 1000, 100, 0, 0}, (C2 + E2) / 2, 30, 50, (E2 - C2) / 100},
        {"type 2 unpitched: a step with square ends", {2, 1000, 100, 0, 0}, 960, 0, 100, 0},
    };
    LoviVektori t;
    for (const auto& c : cases) {
        // Slope is the run along the edge per unit of depth, not an angle: the rising side gives
        // 57.74 / 100 = 0.577 and the falling one 1.732. A square edge is 0 and a level stretch is
        // marked 9999. Starting from -1, which no case expects, shows up a call that leaves it
        // unwritten.
        double slope = -1;
        EXPECT_NEAR(t.CutDepthAt(-1, &c.notch, c.X, c.p, 300, 6000, &slope), c.depth, Tol) << c.what;
        EXPECT_NEAR(slope, c.slope, Tol) << c.what;
    }
}

TEST(NotchGeometry, DegenerateNotchesStayFinite)
{
    // Coinciding start, corner and end, a cut of no depth, and sloped cuts at
    // 0 and 180 degrees: every value finite; coinciding points give the full
    // depth with the level slope value.
    struct Case {
        const char* what;
        NotchRecord notch;
        // At x 0 the unpitched type 4 has its start, corner and end all at 0, which is why that
        // case does not use 1000. Type 3 loses its depth without a pitch because 200 * sin 0 is 0,
        // and a start cut with d1 equal to H leaves nothing cut away.
        double X, p, H;
        double depth, slope;
    } cases[] = {
        {"type 14 unpitched", {14, 1000, 100, 0, 0}, 1000, 0, 300, 100, 9999},
        {"type 3 unpitched has no depth", {3, 1000, 0, 200, 0}, 1000, 0, 300, 0, 9999},
        {"type 4 at x 0 unpitched", {4, 0, 60, 0, 0}, 0, 0, 300, 60, 9999},
        {"start cut leaving the full height", {5, 0, 300, 300, 45}, 350, 0, 300, 0, 9999},
        {"start cut at 0 degrees", {5, 0, 150, 300, 0}, 100, 0, 300, 150, 9999},
        {"end cut at 180 degrees", {6, 0, 150, 300, 180}, 5700, 0, 300, 150, 9999},
    };
    LoviVektori t;
    for (const auto& c : cases) {
        double slope = -1;
        const double d = t.CutDepthAt(-1, &c.notch, c.X, c.p, c.H, 6000, &slope);
        EXPECT_TRUE(std::isfinite(d)) << c.what;
        EXPECT_NEAR(d, c.depth, Tol) << c.what;
        EXPECT_NEAR(slope, c.slope, Tol) << c.what;
        // The length is at risk as well as the positions: for type 14 it is the depth over the
        // sine of the pitch (60 / sin 30 = 120 above), which would divide by zero on a level
        // member.
        for (double v : {t.NotchStartX(-1, &c.notch, c.p, c.H, 6000), t.NotchCornerX(-1, &c.notch, c.p, c.H, 6000),
                         t.NotchEndX(-1, &c.notch, c.p, c.H, 6000), t.NotchLength(-1, &c.notch, c.p, c.H)})
            EXPECT_TRUE(std::isfinite(v)) << c.what;
    }
    // A flat start cut's run is capped at 9999 per unit of depth.
    NotchRecord flat{5, 0, 150, 300, 0};
    // The result is 1500150 mm, far beyond the 6000 mm member, so the end position is not clipped
    // to the member's length.
    EXPECT_NEAR(t.NotchEndX(-1, &flat, 0, 300, 6000), 300 + 150 * 9999.0, Tol);
}

TEST(NotchGeometry, RowsRecordsAndInvalidIndexes)
{
    LoviVektori t;
    // The text holds one name, five integers (type and side first) and five reals (x, d1, d2 and
    // angle first). This row is a type 5 cut with d1 150, d2 300 and 45 degrees, so it ends at 300
    // + 150 = 450.
    ASSERT_EQ(t.AddRowFromText("S;5;1;0;0;0;0;150;300;45;0"), 1);
    EXPECT_DOUBLE_EQ(t.NotchEndX(0, nullptr, 0, 300, 6000), 450.0);
    EXPECT_DOUBLE_EQ(t.NotchSlopeAngle(0, nullptr), 45.0);
    // The row holds 45 degrees and this record 30, yet the angle must come out as 0: the row is
    // passed over, and a rectangular notch has no slope angle whatever its record says. The length
    // of 200 likewise comes from the record and not from the row's 300.
    NotchRecord rect{1.9, 1000, 50, 200, 30};
    EXPECT_DOUBLE_EQ(t.NotchSlopeAngle(0, &rect), 0.0) << "the record wins; type 1.9 is type 1";
    EXPECT_DOUBLE_EQ(t.NotchLength(0, &rect, 0, 300), 200.0);
    // The table has one row, so 1 is the first index past its end. Without a record a bad index
    // gives 0, and CutDepthAt leaves the caller's slope as it was, here 5.
    for (int bad : {-1, 1, 99}) {
        double slope = 5;
        EXPECT_DOUBLE_EQ(t.NotchDepth(bad, nullptr, 0, 300), 0.0);
        EXPECT_DOUBLE_EQ(t.NotchStartX(bad, nullptr, 0, 300, 6000), 0.0);
        EXPECT_DOUBLE_EQ(t.CutDepthAt(bad, nullptr, 100, 0, 300, 6000, &slope), 0.0);
        EXPECT_DOUBLE_EQ(slope, 5.0);
    }
}

TEST(Notches, SortOrderAtEqualX)
{
    LoviVektori t;
    ASSERT_EQ(t.AddRowFromText("a;11;2;0;0;0;1000;10;10;0;0"), 1);
    ASSERT_EQ(t.AddRowFromText("b;1;1;0;0;0;1000;10;10;0;0"), 1);
    ASSERT_EQ(t.AddRowFromText("c;2;1;0;0;0;1000;10;10;0;0"), 1);
    ASSERT_EQ(t.AddRowFromText("d;12;2;0;0;0;1000;10;10;0;0"), 1);
    ASSERT_EQ(t.AddRowFromText("e;1;1;0;0;0;500;10;10;0;0"), 1);
    // The smallest x comes first, and at equal x the types follow as 1, 2, 11, 12, which also puts
    // side 1 before side 2. Row a is added first but ends up fourth, so the order of insertion
    // does not decide.
    const char* order[] = {"e", "b", "c", "a", "d"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(t.GetText(i, 0), order[i]) << i;
    // Only e at 500 lies within 999; the four rows at 1000 go. Clear must then reset currentRow to
    // -1, since an index of 0 would point at no row.
    t.DeleteBeyond(999);
    EXPECT_EQ(t.rowCount, 1);
    t.currentRow = 0;
    t.Clear();
    EXPECT_EQ(t.rowCount, 0);
    EXPECT_EQ(t.currentRow, -1);
}

TEST(Notches, KeyedImport)
{
    KeyedImportState plain{};
    // The first member switches mirroring on and the second is the member's length. A mirrored x
    // is measured from the other end, so 1000 becomes 6000 - 1000 = 5000.
    KeyedImportState mirrored{1.0, 6000, 0, 0, 0};
    KeyedImportState pitched{0.0, 6211.66, 15, 0, 0};
    KeyedImportState pitchedMirrored{1.0, 6211.66, 15, 0, 0};
    struct Case {
        // The fields after the letter are type, x, d2, d1 and angle: the length stands before the
        // depth, so 200;50 is read back as d1 50 and d2 200. The side is not in the line but
        // follows from the type, 2 for types 11 and up.
        const char* line;
        const KeyedImportState* state;
        int result;
        int type, side;
        double x, d1, d2, angle;
    } cases[] = {
        {"N;1;1000;200;50;0", &plain, 1, 1, 1, 1000, 50, 200, 0},
        {"N;12;1000;200;50;0", &mirrored, 1, 12, 2, 5000, 50, 200, 0},
        // Positions, sizes and angles as given, up to the end of a
        // 6211.66 mm member.
        {"N;2;6211.66;200;50;0", &pitched, 1, 2, 1, 6211.66, 50, 200, 0},
        {"N;1;6211.4;200.05;50.05;0", &pitched, 1, 1, 1, 6211.4, 50.05, 200.05, 0},
        {"N;11;0;200;50;0", &pitchedMirrored, 1, 11, 2, 6211.66, 50, 200, 0},
        {"N;5;0;300;150;45.04", &plain, 1, 5, 1, 0, 150, 300, 45.04},
        {"N;6;0;300;150;0.04", &plain, 1, 6, 1, 0, 150, 300, 0.04},
        // A sloped cut stands at its own end of the member, mirrored or not.
        {"N;16;100;300;150;45", &pitched, 1, 16, 2, 6211.66, 150, 300, 45},
        {"N;5;0;300;150;45", &mirrored, 1, 5, 1, 0, 150, 300, 45},
        {"N;5;0;300;150;0", &plain, -2, 0, 0, 0, 0, 0, 0},
        {"N;16;0;300;150;180", &plain, -2, 0, 0, 0, 0, 0, 0},
        {"N;6;0;300;150;-30", &plain, -2, 0, 0, 0, 0, 0, 0},
        {"N;1;abc;200;50;0", &plain, -1, 0, 0, 0, 0, 0, 0},
        {"N;1;1000;200", &plain, -1, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        LoviVektori t;
        // Returns 1 for a row added, -1 for a field that is missing or not a number, and -2 for a
        // sloped cut whose angle is 0, 180 or negative. An angle of 0.04 is still taken, so the
        // check must come before any rounding.
        EXPECT_EQ(t.ImportKeyedLine(105, c.line, *c.state), c.result) << c.line;
        // A refused line must leave the table empty. The zeros in the other columns of such cases
        // are never compared, and reading row 0 here would have no row behind it.
        if (c.result != 1) {
            EXPECT_EQ(t.rowCount, 0) << c.line;
            continue;
        }
        ASSERT_EQ(t.rowCount, 1);
        EXPECT_EQ(t.GetInt(0, 0), c.type) << c.line;
        EXPECT_EQ(t.GetInt(0, 1), c.side) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 0), c.x) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 1), c.d1) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 2), c.d2) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 3), c.angle) << c.line;
    }
    LoviVektori t;
    // Notches answer to key 105. Another key gives 0, meaning the line is not for this table,
    // which differs from the negative codes for a bad line.
    EXPECT_EQ(t.ImportKeyedLine(101, "N;1;1000;200;50;0", plain), 0);
}

TEST(Holes, KeyedImport)
{
    KeyedImportState plain{};
    KeyedImportState mirrored{1.0, 6000, 0, 0, 0};
    KeyedImportState pitched{0.0, 6211.66, 15, 0, 0};
    struct Case {
        const char* line;
        const KeyedImportState* state;
        // Codes 1 to 6 pack both values: shape is (code - 1) % 2 and edge is (code - 1) / 2, so
        // code 4 gives shape 1 and edge 1. A round hole, shape 0, takes its width as its height,
        // which is why 100;50 reads back as 100 by 100. Code 9 is not refused: it gives shape 8
        // with edge 0 and keeps the height as written.
        int shape, edge;
        double x, width, height, distance;
    } cases[] = {
        {"H;1;1000;100;50;0", &plain, 0, 0, 1000, 100, 100, 0},
        {"H;2;1000;100;50;10", &plain, 1, 0, 1000, 100, 50, 10},
        {"H;3;1000;100;50;0", &plain, 0, 1, 1000, 100, 100, 0},
        {"H;4;1234.56;100.04;50.06;-20.01", &plain, 1, 1, 1234.56, 100.04, 50.06, -20.01},
        {"H;5;1000;100;50;0", &plain, 0, 2, 1000, 100, 100, 0},
        {"H;6;1000;100;50;0", &mirrored, 1, 2, 5000, 100, 50, 0},
        {"H;1;6211.66;60;60;0", &pitched, 0, 0, 6211.66, 60, 60, 0},
        {"H;9;1000;100;50;0", &plain, 8, 0, 1000, 100, 50, 0},
    };
    for (const auto& c : cases) {
        ReikaVektori t;
        ASSERT_EQ(t.ImportKeyedLine(101, c.line, *c.state), 1) << c.line;
        EXPECT_EQ(t.GetInt(0, 0), c.shape) << c.line;
        EXPECT_EQ(t.GetInt(0, 1), c.edge) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 0), c.x) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 1), c.width) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 2), c.height) << c.line;
        EXPECT_DOUBLE_EQ(t.GetReal(0, 3), c.distance) << c.line;
    }
    ReikaVektori t;
    EXPECT_EQ(t.ImportKeyedLine(101, "H;x;1000;100;50;0", plain), -1);
    EXPECT_EQ(t.ImportKeyedLine(105, "H;1;1000;100;50;0", plain), 0);
    EXPECT_EQ(t.rowCount, 0);
}

TEST(Holes, LookupsAndOrder)
{
    ReikaVektori t;
    ASSERT_EQ(t.AddRowFromText("b;0;2;0;0;0;3000;80;80;40;0"), 1);
    ASSERT_EQ(t.AddRowFromText("a;1;0;0;0;0;1000;100;60;40;0"), 1);
    ASSERT_EQ(t.AddRowFromText("c;1;1;0;0;0;1000;50;60;40;0"), 1);
    EXPECT_STREQ(t.GetText(0, 0), "a");
    EXPECT_STREQ(t.GetText(1, 0), "c") << "after the hole of equal x";
    struct Find {
        // A tolerance of -1 means half the hole's own width. Hole a at 1000 is 100 wide, so 1049
        // finds it and 1051 does not. With a tolerance of 60, both holes at 1000 are near enough
        // and the first row is returned.
        double x, tol;
        int row;
    } finds[] = {{1049, -1, 0}, {1051, -1, -1}, {1051, 60, 0}, {3039, -1, 2}, {2000, 100, -1}};
    for (const auto& f : finds)
        EXPECT_EQ(t.FindAt(f.x, f.tol), f.row) << f.x << " " << f.tol;
    // The distance of 40 is shifted by the edge reference for a height of 300: edge 0 leaves it,
    // edge 1 adds half the height and edge 2 subtracts it. Rows outside the table give 0.
    struct Centre {
        int row;
        double value;
    } centres[] = {{0, 40}, {1, 40 + 150}, {2, 40 - 150}, {3, 0}, {-1, 0}};
    for (const auto& c : centres)
        EXPECT_DOUBLE_EQ(t.CentreHeight(c.row, 300), c.value) << c.row;
    // Holes at exactly the limit stay; only the one at 3000 goes.
    t.DeleteBeyond(1000);
    EXPECT_EQ(t.rowCount, 2);
}

TEST(Holes, UserPointTableKeepsItsWiderRows)
{
    ReikaVektori points;
    // One text, five integers and ten reals. The columns must be set before rows are added, so
    // that the tenth real, index 9, has a place; ordering by the first real still holds.
    points.SetColumns(1, 5, 10);
    ASSERT_EQ(points.AddRowFromText("p2;0;0;0;0;0;2000;1;2;3;4;5;6;7;8;9"), 1);
    ASSERT_EQ(points.AddRowFromText("p1;0;0;0;0;0;500;1;2;3;4;5;6;7;8;9"), 1);
    EXPECT_STREQ(points.GetText(0, 0), "p1");
    EXPECT_DOUBLE_EQ(points.GetReal(1, 9), 9.0);
}

// The part of a support 100 mm long centred at 500 mm (faces at 450 and
// 550) that the member bears on, by where rectangular notches reach: the
// part they cover, from a sliver to all but a sliver, or the whole support
// where they cover none of it (a notch that only touches its face) or all
// of it.
TEST(SupportContact, TheNotchesBearOverThePartTheyCover)
{
    const struct {
        std::vector<NotchSpan> notches;
        // The length counts only what is covered, while from and to are the outer ends of the
        // cover, so a gap makes them differ: 400 to 499 and 501 to 600 cover 49 + 49 = 98 mm but
        // still reach from 450 to 550. Overlaps count once and the notches need not be sorted: 480
        // to 520 with 460 to 500 gives 60 mm, not 80.
        double length, from, to;
        bool whole;
    } cases[] = {
        {{}, 100.0, 450.0, 550.0, true},
        {{{460.0, 540.0}}, 80.0, 460.0, 540.0, false},
        {{{470.0, 550.0}}, 80.0, 470.0, 550.0, false},
        {{{500.1, 580.1}}, 49.9, 500.1, 550.0, false},
        {{{549.5, 629.5}}, 0.5, 549.5, 550.0, false},
        {{{450.5, 629.5}}, 99.5, 450.5, 550.0, false},
        {{{550.0, 630.0}}, 100.0, 450.0, 550.0, true},
        {{{300.0, 450.0}, {600.0, 700.0}}, 100.0, 450.0, 550.0, true},
        {{{400.0, 600.0}}, 100.0, 450.0, 550.0, true},
        {{{400.0, 500.0}, {500.0, 600.0}}, 100.0, 450.0, 550.0, true},
        {{{400.0, 499.0}, {501.0, 600.0}}, 98.0, 450.0, 550.0, false},
        {{{440.0, 470.0}, {530.0, 560.0}}, 40.0, 450.0, 550.0, false},
        {{{480.0, 520.0}, {460.0, 500.0}}, 60.0, 460.0, 520.0, false},
        {{{470.0, 530.0}, {480.0, 490.0}}, 60.0, 470.0, 530.0, false},
    };
    for (const auto& c : cases) {
        const SupportContact contact = ContactOverSupport(500.0, 100.0, c.notches);
        // The cases carry no names, so the number of notches and the expected length identify the
        // one that failed.
        SCOPED_TRACE(testing::Message() << c.notches.size() << " notches, " << c.length << " mm");
        EXPECT_NEAR(contact.length, c.length, Tol);
        EXPECT_NEAR(contact.from, c.from, Tol);
        EXPECT_NEAR(contact.to, c.to, Tol);
        EXPECT_EQ(contact.whole, c.whole);
    }
    // A support without length bears over none, whatever is cut there.
    EXPECT_EQ(ContactOverSupport(500.0, 0.0, {{460.0, 540.0}}).length, 0.0);
}

} // namespace
