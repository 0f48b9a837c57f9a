/*
 * Checks how a member's table of supports and hinges is turned into spans, and how positions,
 * holes and notches are located against them. Rows are entered as semicolon-separated text or as
 * keyed import lines, the table sorts them, and the queries then work from the sorted rows and the
 * span length. Most tests begin with a reset, which leaves supports at 0 and 6000, and add rows
 * from there. Positions within 0.1 mm of each other count as one span point, a tolerance that many
 * of the expected values depend on.
 */
#include "LoviVektori.h"
#include "RakenneVektori.h"
#include "ReikaVektori.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double Tol = 1e-9;

// The assertion stops only this helper, not the calling test, so after a refused row the test goes
// on with a table that lacks it.
void addRow(Qelvektori& table, const std::string& line)
{
    ASSERT_EQ(table.AddRowFromText(line), 1) << line;
}

// Supports at 0, 2000 (100 wide), 4500 (100 wide) and 6000; a hinge at 3000;
// a 100 mm hole at 2500; a 200 mm long, 50 mm deep notch at 4000.
struct ThreeSpanMember : ::testing::Test {
    RakenneVektori member;
    ReikaVektori holes;
    LoviVektori notches;

    void SetUp() override
    {
        member.Reset();
        // After the name come the type (1 support, 2 hinge), the fixity code, and then the real
        // columns 0 to 4: position, width, stiffener switch, connector and spring. The rows are
        // added out of order on purpose, so that sorting has something to do.
        addRow(member, "hinge;2;6111000;3000;0;0;0;0");
        addRow(member, " ;1;6111000;4500;100;0;0;0");
        addRow(member, " ;1;6101000;2000;100;1;2;0");
        addRow(holes, "H1;0;1;0;0;0;2500;100;100;-20;0");
        addRow(notches, "N1;1;1;0;0;0;4000;50;200;0;0");
    }
};

TEST_F(ThreeSpanMember, RowsAreSortedSupportsFirst)
{
    // Supports come first by rising position and the hinge follows, although it was added first.
    // Row numbers used elsewhere in these tests rely on this order.
    const double xs[] = {0, 2000, 4500, 6000, 3000};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(member.GetReal(i, 0), xs[i]) << "row " << i;
    EXPECT_EQ(member.FirstOfType(RakenneVektori::Support), 0);
    EXPECT_EQ(member.CountType(RakenneVektori::Support), 4);
    EXPECT_EQ(member.FirstOfType(RakenneVektori::Hinge), 4);
    // 3000.05 is 0.05 from the hinge and inside the tolerance of 0.1; 3000.2 is 0.2 away and finds
    // nothing.
    EXPECT_EQ(member.FindAt(RakenneVektori::Hinge, 3000.05, 0.1), 4);
    EXPECT_EQ(member.FindAt(RakenneVektori::Hinge, 3000.2, 0.1), -1);
}

TEST_F(ThreeSpanMember, Spans)
{
    EXPECT_EQ(member.SpanCount(), 3) << "a hinge between supports does not split a span";
    // Spans are numbered from 1. A number outside 1 to 3, here 0 and 4, gives the ends of the
    // whole member instead of an error.
    struct Case {
        int n;
        double x1, x2;
    } cases[] = {{1, 0, 2000}, {2, 2000, 4500}, {3, 4500, 6000}, {0, 0, 6000}, {4, 0, 6000}};
    for (const auto& c : cases) {
        double x1 = -1, x2 = -1;
        member.SpanEnds(c.n, x1, x2);
        EXPECT_DOUBLE_EQ(x1, c.x1) << "span " << c.n;
        EXPECT_DOUBLE_EQ(x2, c.x2) << "span " << c.n;
    }
    // A point exactly on an inner support belongs to the span that ends there, so 2000 gives 0 to
    // 2000, while 4500.001 is already in the next span. Points off the member give the whole
    // length.
    struct At {
        double x, x1, x2;
    } at[] = {{3000, 2000, 4500}, {2000, 0, 2000}, {4500.001, 4500, 6000}, {0, 0, 2000},
              {-5, 0, 6000}, {6001, 0, 6000}};
    for (const auto& c : at) {
        double x1 = -1, x2 = -1;
        member.SpanContaining(c.x, x1, x2);
        EXPECT_DOUBLE_EQ(x1, c.x1) << "x " << c.x;
        EXPECT_DOUBLE_EQ(x2, c.x2) << "x " << c.x;
    }
    int cantilever = -1;
    EXPECT_DOUBLE_EQ(member.SpanLength(2, &cantilever), 2500.0);
    EXPECT_EQ(cantilever, 0);
    EXPECT_FALSE(member.IsSimpleSingleSpan());
    EXPECT_FALSE(member.IsOutsideSupports(3000));
}

TEST_F(ThreeSpanMember, HingeOnASupportKeepsTheSpansConsistent)
{
    // A hinge 0.05 mm beside a support: one point, so span n of SpanEnds is
    // still one of the SpanCount spans and no vanishing span appears.
    addRow(member, "h2;2;6111000;2000.05;0;0;0;0");
    ASSERT_EQ(member.SpanCount(), 3);
    double x1 = 0, x2 = 0;
    member.SpanEnds(2, x1, x2);
    EXPECT_DOUBLE_EQ(x1, 2000.0);
    EXPECT_DOUBLE_EQ(x2, 4500.0);
    member.SpanEnds(3, x1, x2);
    EXPECT_DOUBLE_EQ(x1, 4500.0);
    EXPECT_DOUBLE_EQ(x2, 6000.0);
}

TEST_F(ThreeSpanMember, NearestSupportAndFaceDistance)
{
    double x = -1, w = -1;
    int ordinal = -1;
    EXPECT_DOUBLE_EQ(member.NearestSupport(2600, &x, &w, &ordinal), 600.0);
    EXPECT_DOUBLE_EQ(x, 2000.0);
    EXPECT_DOUBLE_EQ(w, 100.0);
    // The ordinal handed back counts from 1, unlike the skip argument of the next call, which
    // counts from 0.
    EXPECT_EQ(ordinal, 2);
    // Skipping the second support (ordinal 1, 0-based) finds 4500.
    EXPECT_DOUBLE_EQ(member.NearestSupport(2600, &x, nullptr, &ordinal, 1), 1900.0);
    EXPECT_DOUBLE_EQ(x, 4500.0);
    EXPECT_EQ(ordinal, 3);

    // From the hole at 2500 to the face of the 100 mm support at 2000.
    RakenneVektori::SupportFaces faces = member.NearestSupportFaces(2500, -1);
    // The face lies half a width from the support's centre: 2000 + 50 = 2050, and 2500 - 2050 =
    // 450. On the other side the face is at 4450, which is 1950 away.
    EXPECT_DOUBLE_EQ(2500 - faces.before, 450.0);
    EXPECT_DOUBLE_EQ(faces.beforeWidth, 100.0);
    EXPECT_LT(2500 - faces.before, faces.after - 2500);
    // From the support at 2000 (row 1) itself: nearest other is the end at 0.
    faces = member.NearestSupportFaces(-1, 1);
    EXPECT_DOUBLE_EQ(2000 - faces.before, 2000.0);
    EXPECT_DOUBLE_EQ(faces.beforeWidth, 0.0);
    EXPECT_LT(2000 - faces.before, faces.after - 2000);
    EXPECT_DOUBLE_EQ(member.SnapToSupport(4499.95, 0.1), 4500.0);
    // The tolerance does not limit positions past the end: 7000 is pulled back to the end support
    // at 6000.
    EXPECT_DOUBLE_EQ(member.SnapToSupport(7000, 0.1), 6000.0);
}

TEST_F(ThreeSpanMember, HoleAndNotchQueries)
{
    // The hole is 100 wide and centred at 2500, so it covers 2450 to 2550; 2549 hits it and 2551
    // misses.
    EXPECT_EQ(holes.FindAt(2549, -1), 0);
    EXPECT_EQ(holes.FindAt(2551, -1), -1);
    // The hole's offset of -20 is measured from mid-height, 300 / 2 = 150, which puts its centre
    // at 130.
    EXPECT_DOUBLE_EQ(holes.CentreHeight(0, 300), -20.0 + 150.0);

    const double p = member.pitchAngle, H = 300, L = member.spanLength;
    // The notch is 200 long and centred at 4000, so it runs from 3900 to 4100.
    EXPECT_DOUBLE_EQ(notches.NotchStartX(0, nullptr, p, H, L), 3900.0);
    EXPECT_DOUBLE_EQ(notches.NotchEndX(0, nullptr, p, H, L), 4100.0);
    double slope = -1;
    // The bottom of the notch is level, so the depth at 3950 is the full 50 and the slope is 0.
    EXPECT_DOUBLE_EQ(notches.CutDepthAt(0, nullptr, 3950, p, H, L, &slope), 50.0);
    EXPECT_DOUBLE_EQ(slope, 0.0);
    double x1 = 0, x2 = 0;
    member.SpanContaining(notches.NotchCornerX(0, nullptr, p, H, L), x1, x2);
    EXPECT_DOUBLE_EQ(x1, 2000.0) << "the notch lies in the middle span";
    EXPECT_DOUBLE_EQ(x2, 4500.0);
}

TEST(MemberGeometry, ResetState)
{
    RakenneVektori m;
    // Both fields are changed before the reset to show that it treats them differently: the
    // spacing is kept and the name returns to its default.
    m.spacing = 600;
    m.memberName = "B1";
    m.Reset();
    EXPECT_EQ(m.rowCount, 2);
    EXPECT_EQ(m.SpanCount(), 1);
    double x1 = -1, x2 = -1;
    m.SpanEnds(1, x1, x2);
    EXPECT_DOUBLE_EQ(x1, 0.0);
    EXPECT_DOUBLE_EQ(x2, 6000.0);
    EXPECT_TRUE(m.IsSimpleSingleSpan());
    EXPECT_DOUBLE_EQ(m.spacing, 600.0) << "spacing survives a reset";
    EXPECT_EQ(m.memberName, " ?");
    EXPECT_EQ(m.GetInt(1, 1), FixityPinned);
    EXPECT_STREQ(m.GetText(0, 0), " ");
}

TEST(MemberGeometry, SpanCountMergesCloseSupports)
{
    // The two end points are span points from the start. 3000.05 merges with 3000, 3000.2 is far
    // enough away to split off a span, and 0.05 disappears into the member's start.
    struct Case {
        std::vector<double> inner;
        int spans;
    } cases[] = {
        {{}, 1},
        {{3000.0}, 2},
        {{3000.0, 3000.05}, 2},
        {{3000.0, 3000.2}, 3},
        {{0.05}, 1},
        {{1000.0, 5000.0}, 3},
    };
    for (const auto& c : cases) {
        RakenneVektori m;
        m.Reset();
        for (double x : c.inner)
            addRow(m, " ;1;6111000;" + std::to_string(x) + ";0;0;0;0");
        EXPECT_EQ(m.SpanCount(), c.spans) << "supports " << c.inner.size();
    }
}

// The span points of members with many supports and hinges, some within the
// merge tolerance of each other or of the member ends, in any row order:
// each the list of the plain rule (a row's position is a span point when a
// support lies within 0.1 mm of it and no point taken so far does).
TEST(MemberGeometry, SpanPointsFollowTheMergeRuleOnLongMembers)
{
    // A slow but simple reference that compares each row with every support. Rows are taken in
    // table order and the first position taken wins, so that order affects the result. A hinge can
    // add a point too: with a support at 0.05 merged into 0, a hinge at 0.12 is near that support
    // but more than 0.1 from 0.
    auto plainRule = [](const RakenneVektori& m) {
        std::vector<double> points{0.0};
        if (m.spanLength != 0.0)
            points.push_back(m.spanLength);
        std::sort(points.begin(), points.end());
        for (int i = 0; i < m.rowCount; ++i) {
            const double x = m.GetReal(i, 0);
            bool support = false;
            for (int j = 0; j < m.rowCount; ++j)
                support = support || (m.GetInt(j, 0) == RakenneVektori::Support && std::fabs(m.GetReal(j, 0) - x) <= 0.1);
            if (!support)
                continue;
            // Inserting at the upper bound keeps the list sorted, which the element-by-element
            // comparison with SpanPoints needs.
            if (std::none_of(points.begin(), points.end(), [x](double p) { return p >= x - 0.1 && p <= x + 0.1; }))
                points.insert(std::upper_bound(points.begin(), points.end(), x), x);
        }
        return points;
    };
    unsigned seed = 12345u;
    auto next = [&seed] {
        // A fixed seed gives the same members on every run, so a failing trial number can be
        // reproduced. Unsigned arithmetic wraps by definition, and the shift drops the low bits,
        // which repeat quickly in this kind of generator.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 100000u;
    };
    for (int trial = 0; trial < 40; ++trial) {
        RakenneVektori m;
        m.Reset();
        // The field is set directly, so no support is moved along: the one at 6000 stays and
        // becomes an inner support.
        m.spanLength = 100000.0;
        // The number of added rows grows from 5 in the first trial to 395 in the last.
        const int rows = 5 + trial * 10;
        for (int k = 0; k < rows; ++k) {
            const unsigned r = next();
            // Positions on a coarse grid with offsets of 0.05-0.15 mm, so that
            // pairs fall inside, at and outside the tolerance.
            const double x = static_cast<double>(r % 2000u) * 50.0 + static_cast<double>(r % 4u) * 0.05;
            const int type = r % 5u == 0u ? 2 : 1;
            addRow(m, std::string(type == 2 ? "h" : " ") + ";" + std::to_string(type) + ";6111000;" +
                          std::to_string(x) + ";0;0;0;0");
        }
        EXPECT_EQ(m.SpanPoints(), plainRule(m)) << "trial " << trial;
        // Neighbouring points bound one span each, so there is one span fewer than there are
        // points.
        EXPECT_EQ(m.SpanCount(), static_cast<int>(plainRule(m).size()) - 1) << "trial " << trial;
    }
}

TEST(MemberGeometry, CantileverSpans)
{
    RakenneVektori m;
    m.Reset();
    // Taking away both end supports leaves free ends. With supports at 1000 and 5000 the points
    // are 0, 1000, 5000 and 6000, because the member's ends count even without a support.
    m.DeleteType(RakenneVektori::Support);
    addRow(m, " ;1;6111000;1000;0;0;0;0");
    addRow(m, " ;1;6111000;5000;0;0;0;0");
    EXPECT_EQ(m.SpanCount(), 3);
    int flag = -1;
    EXPECT_DOUBLE_EQ(m.SpanLength(1, &flag), 1000.0);
    // The flag is 1 when one end of the span is unsupported, as in spans 1 and 3, and 0 between
    // two supports.
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(m.SpanLength(2, &flag), 4000.0);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(m.SpanLength(3, &flag), 1000.0);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(m.IsOutsideSupports(500));
    EXPECT_TRUE(m.IsOutsideSupports(5500));
    // A point on the outermost support still counts as between the supports.
    EXPECT_FALSE(m.IsOutsideSupports(1000));
    double x1 = 0, x2 = 0;
    m.SpanContaining(1000, x1, x2);
    EXPECT_DOUBLE_EQ(x1, 0.0);
    EXPECT_DOUBLE_EQ(x2, 1000.0);
    m.DeleteType(RakenneVektori::Support);
    EXPECT_TRUE(m.IsOutsideSupports(3000)) << "no support at all";
    double out = 123;
    // Without supports the returned 0 is not a distance, so it must not be read as a support
    // standing at 10.
    EXPECT_DOUBLE_EQ(m.NearestSupport(10, &out, nullptr, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(out, 123.0) << "outputs untouched without supports";
}

TEST(MemberGeometry, SimpleSingleSpan)
{
    struct Case {
        const char* extra;
        bool simple;
    } cases[] = {
        {nullptr, true},
        {" ;1;6111111;6000;0;0;0;0", false},  // clamped end (the plain one is deleted below)
        {" ;1;6111000;3000;0;0;0;0", false},  // third support
    };
    for (const auto& c : cases) {
        RakenneVektori m;
        m.Reset();
        if (c.extra) {
            // The pinned end support is removed first, so the member still has two supports and
            // only the clamped fixity makes it not simple.
            if (std::string(c.extra).find("6111111") != std::string::npos)
                m.DeleteRow(1);
            addRow(m, c.extra);
        }
        EXPECT_EQ(m.IsSimpleSingleSpan(), c.simple) << (c.extra ? c.extra : "reset");
    }
}

TEST(MemberGeometry, SetSpanLength)
{
    RakenneVektori m;
    m.Reset();
    addRow(m, " ;1;6111000;5500;0;0;0;0");
    // Row 2 is the end support, since 5500 sorts before 6000. Its width, stiffener switch,
    // connector and spring get distinct values, so that a lost or swapped column shows up after
    // the move.
    m.SetRow(2, nullptr, std::vector<double>{6000, 120, 1, 3, 50}.data(), nullptr);
    EXPECT_EQ(m.SetSpanLength(5000), 0);
    // The support at 5500 lies beyond the new end and no longer splits off a span.
    EXPECT_EQ(m.SpanCount(), 1);
    EXPECT_DOUBLE_EQ(m.GetReal(1, 0), 5000.0) << "end support carried along";
    EXPECT_DOUBLE_EQ(m.GetReal(1, 1), 120.0);
    EXPECT_DOUBLE_EQ(m.GetReal(1, 3), 3.0);
    EXPECT_DOUBLE_EQ(m.GetReal(1, 4), 50.0);

    RakenneVektori k;
    k.Reset();
    // This support stands 5 mm short of the new end. The old end support is not placed beside it,
    // so the member ends up with supports at 0 and 4995.
    addRow(k, " ;1;6111000;4995;0;0;0;0");
    k.SetSpanLength(5000);
    EXPECT_EQ(k.CountType(RakenneVektori::Support), 2) << "old end support deleted";
    EXPECT_DOUBLE_EQ(k.GetReal(1, 0), 4995.0);

    // A refused length leaves both the span and the rows untouched. NaN needs a check of its own,
    // as it is neither below nor equal to 0.
    for (double bad : {0.0, -100.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(k.SetSpanLength(bad), -1);
        EXPECT_DOUBLE_EQ(k.spanLength, 5000.0);
        EXPECT_EQ(k.rowCount, 2);
    }
}

TEST(MemberGeometry, NearestSupportTieGoesToTheLater)
{
    RakenneVektori m;
    m.Reset();
    addRow(m, " ;1;6111000;2000;0;0;0;0");
    double x = 0;
    int ordinal = 0;
    // 1000 is equally far from the supports at 0 and 2000, and the later one is reported.
    EXPECT_DOUBLE_EQ(m.NearestSupport(1000, &x, nullptr, &ordinal), 1000.0);
    EXPECT_DOUBLE_EQ(x, 2000.0);
    EXPECT_EQ(ordinal, 2);
}

TEST(MemberGeometry, KeyedImport)
{
    RakenneVektori m;
    m.Reset();
    // The state carries the member line over to the support lines after it, so key 102 has to be
    // read before key 104. Slot 0 is the mirror flag, followed by span, pitch and spacing.
    KeyedImportState s{};
    // A negative pitch is stored as its positive value with the mirror flag set: -5 becomes 5 and
    // 1.
    EXPECT_EQ(m.ImportKeyedLine(102, "6000;-5;600", s), 1);
    EXPECT_DOUBLE_EQ(m.pitchAngle, 5.0);
    EXPECT_DOUBLE_EQ(m.spacing, 600.0);
    EXPECT_DOUBLE_EQ(s[0], 1.0);
    EXPECT_DOUBLE_EQ(s[1], 6000.0);
    EXPECT_DOUBLE_EQ(s[2], 5.0);
    EXPECT_DOUBLE_EQ(s[3], 600.0);
    EXPECT_EQ(m.ImportKeyedLine(104, "1000;2;100;1", s), 1);
    // With the flag set, positions are counted from the other end: 6000 - 1000 = 5000.
    int row = m.FindAt(RakenneVektori::Support, 5000, 0.001);
    ASSERT_GE(row, 0);
    EXPECT_EQ(m.currentRow, row);
    EXPECT_EQ(m.GetInt(row, 1), FixityFreeAlongAxis);
    EXPECT_DOUBLE_EQ(m.GetReal(row, 1), 100.0);
    EXPECT_DOUBLE_EQ(m.GetReal(row, 2), 1.0);

    // A mirrored position at the end goes on the start; one off the member
    // is refused, not moved onto an end.
    EXPECT_EQ(m.ImportKeyedLine(104, "6000;4;0;0", s), 1);
    EXPECT_DOUBLE_EQ(m.GetReal(m.currentRow, 0), 0.0);
    EXPECT_EQ(m.GetInt(m.currentRow, 1), FixityClamped);
    EXPECT_EQ(m.ImportKeyedLine(104, "7000;4;0;0", s), -1);

    // A fresh state has no mirror flag, so the positions below are stored as written.
    KeyedImportState plain{};
    // A support line holds position, kind, width and stiffener switch, with the spring as an
    // optional fifth field. Lines of 4, 5 or 7 fields are accepted, while 3 or 6 are refused.
    struct Case {
        const char* line;
        int result;
        double x, spring;
        int code;
    } cases[] = {
        {"9000;1;0;0", -1, 0, 0, 0},                        // beyond the span
        {"-1;1;0;0", -1, 0, 0, 0},                          // before it
        {"3000;5;80;0;250", 1, 3000, 250, FixityElasticY},  // 5 fields
        {"3100;3;80;0;0;1.5;2", 1, 3100, 0, FixityFreeInY}, // 7 fields
        {"3200;9;80;0", -1, 0, 0, 0},                       // unknown kind
        {"3200;1;80;2", -1, 0, 0, 0},                       // a stiffener switch of 2
        {"3200;1;-80;0", -1, 0, 0, 0},                      // a negative width
        {"3300;1;80", -1, 0, 0, 0},                         // 3 fields
        {"3300;1;80;0;0;0", -1, 0, 0, 0},                   // 6 fields
        {"abc;1;80;0", -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const int before = m.rowCount;
        EXPECT_EQ(m.ImportKeyedLine(104, c.line, plain), c.result) << c.line;
        if (c.result != 1) {
            // A refused line must not leave a partly filled row behind.
            EXPECT_EQ(m.rowCount, before) << c.line;
            continue;
        }
        EXPECT_DOUBLE_EQ(m.GetReal(m.currentRow, 0), c.x) << c.line;
        EXPECT_DOUBLE_EQ(m.GetReal(m.currentRow, 4), c.spring) << c.line;
        EXPECT_EQ(m.GetInt(m.currentRow, 1), c.code) << c.line;
    }
    // 1 means the line was taken, -1 that it was refused, and 0 that the key is not handled here.
    // Key 103 removes the supports even when its text is empty.
    EXPECT_EQ(m.ImportKeyedLine(101, "x", plain), 0);
    EXPECT_EQ(m.ImportKeyedLine(103, "", plain), 1);
    EXPECT_EQ(m.CountType(RakenneVektori::Support), 0);
}

TEST(MemberGeometry, MemberLineAngles)
{
    // The limits themselves are accepted: a span of 100 or 100000, a pitch of -90 and a spacing of
    // 100000. A pitch as small as 0.000001 is stored as exactly 0.
    struct Case {
        const char* line;
        double pitch;
        double mirror;
        double span;
        double spacing;
        int result;
    } cases[] = {
        {"5000;30;600", 30, 0, 5000, 600, 1},
        {"5000;-90;100000", 90, 1, 5000, 100000, 1},
        {"5000;0.000001;10", 0, 0, 5000, 10, 1},
        {"100;0;600", 0, 0, 100, 600, 1},
        {"100000;0;600", 0, 0, 100000, 600, 1},
        // Out of range: refused, nothing changes (no value is moved into range).
        {"5000;95;600", 12, 0, 6000, 1000, -1},
        {"5000;-91;600", 12, 0, 6000, 1000, -1},
        {"-1;0;600", 12, 0, 6000, 1000, -1},
        {"99.9;0;600", 12, 0, 6000, 1000, -1},
        {"5000;0;0", 12, 0, 6000, 1000, -1},
        {"5000;0;100000.1", 12, 0, 6000, 1000, -1},
    };
    for (const auto& c : cases) {
        RakenneVektori m;
        m.Reset();
        // A pitch other than the reset value lets the refused lines show that the old one was
        // kept.
        m.pitchAngle = 12;
        KeyedImportState s{};
        EXPECT_EQ(m.ImportKeyedLine(102, c.line, s), c.result) << c.line;
        EXPECT_DOUBLE_EQ(m.pitchAngle, c.pitch) << c.line;
        EXPECT_DOUBLE_EQ(s[0], c.mirror) << c.line;
        EXPECT_DOUBLE_EQ(m.spanLength, c.span) << c.line;
        EXPECT_DOUBLE_EQ(m.spacing, c.spacing) << c.line;
    }
    RakenneVektori m;
    m.Reset();
    KeyedImportState s{};
    // Unlike SetSpanLength, the import does not carry the end support along to 4000, so only the
    // support at 0 remains.
    m.ImportKeyedLine(102, "4000;0;500", s);
    EXPECT_EQ(m.rowCount, 1) << "the support at 6000 lies beyond the new span";
}

TEST(MemberGeometry, Connectors)
{
    RakenneVektori m;
    m.Reset();
    addRow(m, "h;2;6111000;3000;0;0;7;0");
    EXPECT_TRUE(m.UsesConnector(0));
    EXPECT_FALSE(m.UsesConnector(7)) << "hinges carry no connector";
    // The support is chosen by its ordinal from 1, so 2 means row 1 at 6000. The connector is
    // stored as 3.7 but looked up as the whole number 3.
    m.SetSupportConnector(2, 3.7);
    EXPECT_TRUE(m.UsesConnector(3));
    EXPECT_DOUBLE_EQ(m.GetReal(1, 3), 3.7);
    EXPECT_DOUBLE_EQ(m.GetReal(1, 0), 6000.0);
    // With -1 in place of an ordinal the change reaches the second support too, which is why
    // connector 3 is no longer found.
    m.SetSupportConnector(-1, -2.0);
    EXPECT_TRUE(m.UsesConnector(0)) << "a negative index counts as 0";
    EXPECT_FALSE(m.UsesConnector(3));
}

} // namespace
