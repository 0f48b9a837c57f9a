// Node positions along the member and the effective-length segments.
#include "analysistest.h"

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

// Runs the computation and returns only the first `count` entries of the list, which are the nodes
// in use. The project is passed by non-const reference, and the tests read its segments through
// Segments() only after this call, so keep that order.
std::vector<double> Positions(QELPUU_data& p, const SectionServices& s)
{
    Qellukuvektori list(64, 64);
    ComputeNodePositions(p, s, list);
    return {list.values.begin(), list.values.begin() + list.count};
}

// Compares doubles exactly, without a tolerance. An expected position must therefore be the very
// value the computation stores, such as 4444.0 - 10.25, which a double holds exactly.
bool Has(const std::vector<double>& v, double x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

struct Segment {
    double start, end, length;
};

// Turns the segment table into structs and checks on the way that the rows are numbered from 1
// without gaps. EXPECT_EQ is used because gtest's ASSERT macros need a function that returns void.
std::vector<Segment> Segments(const QELPUU_data& p)
{
    std::vector<Segment> s;
    const Qelvektori& t = p.effectiveLengthSegments;
    for (int r = 0; r < t.rowCount; ++r) {
        EXPECT_EQ(t.GetInt(r, 0), r + 1);
        s.push_back({t.GetReal(r, 0), t.GetReal(r, 1), t.GetReal(r, 2)});
    }
    return s;
}

// Takes the C24 services and replaces only the section query, so that it reports the given family,
// a width of 45 and the height h whatever it is asked. The lambda captures by value because it
// outlives this call, and it skips each output pointer that is null.
SectionServices Family(int family, double h = 200.0)
{
    SectionServices s = C24(45.0, h);
    s.CurrentSectionDimensions = [family, h](int* f, double* b, double* hh, int* n, int, double, int) {
        if (f)
            *f = family;
        if (b)
            *b = 45.0;
        if (hh)
            *hh = h;
        if (n)
            *n = 1;
    };
    return s;
}

} // namespace

TEST(NodePositions, SingleSpanWithResultPointsOnly)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}});
    const auto x = Positions(*p, C24());
    ASSERT_EQ(x.size(), 41u);
    // 6000 / 40 gives a spacing of 150: k = 0 to 39 covers 0 to 5850, and the member end is the
    // 41st node.
    for (std::size_t k = 0; k < 40; ++k)
        EXPECT_EQ(x[k], 150.0 * k);
    EXPECT_EQ(x.back(), 6000.0);
    EXPECT_EQ(p->resultPoints, 40);
    const auto s = Segments(*p);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].start, 0.0);
    EXPECT_EQ(s[0].end, 6000.0);
    EXPECT_EQ(s[0].length, 6000.0);
}

TEST(NodePositions, TolerancesOfLoadsAndHoles)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}});
    p->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
    // 1 mm from a result point: no node; 3 mm away: a node.
    p->projectLoads.AddLoad("P", 0, LoadPoint, 2, 1, 0, -1.0, -1.0, 1501.0, 0.0);
    p->projectLoads.AddLoad("P", 0, LoadPoint, 2, 1, 0, -1.0, -1.0, 1803.0, 0.0);
    // Holes: width 20.0 adds its centre only, width 20.5 also its edges.
    const char* t[] = {"h"};
    const int ints[] = {0, 0, 0, 0, 0};
    // Half the width on each side gives the edges: 2212 and 2232 here, 4433.75 and 4454.25 for the
    // wide hole.
    const double narrow[] = {2222.0, 20.0, 20.0, 100.0, 0.0};
    const double wide[] = {4444.0, 20.5, 20.0, 100.0, 0.0};
    p->holes.AddRow(t, narrow, ints);
    p->holes.AddRow(t, wide, ints);
    const auto x = Positions(*p, C24());
    EXPECT_FALSE(Has(x, 1501.0));
    EXPECT_TRUE(Has(x, 1803.0));
    EXPECT_TRUE(Has(x, 2222.0));
    EXPECT_FALSE(Has(x, 2212.0));
    EXPECT_TRUE(Has(x, 4444.0));
    EXPECT_TRUE(Has(x, 4444.0 - 10.25));
    EXPECT_TRUE(Has(x, 4444.0 + 10.25));
}

TEST(NodePositions, RibbedSlabSegmentsByZoneFactor)
{
    struct Case {
        double c1;
        std::vector<double> cuts;  // segment boundaries
    };
    // The factor scales the 4000 span measured from each outer support: 0.85 * 4000 = 3400 and
    // 8000 - 3400 = 4600, which leaves a middle segment over the support. With 1.0 both cuts fall
    // on 4000 and that segment vanishes.
    const Case cases[] = {{0.85, {0.0, 3400.0, 4600.0, 8000.0}}, {1.0, {0.0, 4000.0, 8000.0}}};
    for (const auto& c : cases) {
        auto p = NewProject();
        SetMember(*p, 8000.0, {{0.0, FixityPinned}, {4000.0, FixityPinned}, {8000.0, FixityPinned}});
        p->settings.SetOrAdd(331, c.c1);
        const auto x = Positions(*p, Family(2));
        const auto s = Segments(*p);
        // Must stop the test on a mismatch, since the loop below indexes both vectors by this
        // size.
        ASSERT_EQ(s.size(), c.cuts.size() - 1) << c.c1;
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].start, c.cuts[i]);
            EXPECT_EQ(s[i].end, c.cuts[i + 1]);
        }
        for (double cut : c.cuts)
            EXPECT_TRUE(Has(x, cut)) << cut;
    }
}

TEST(NodePositions, FeaturesOutsideTheMemberAreNotTaken)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}});
    const char* t[] = {" "};
    const int ints[] = {1, LateralUpperEdge};
    const double reals[] = {7000.0, 0, 0, 0, 0};
    p->lateralSupports.AddRow(t, reals, ints);
    const auto x = Positions(*p, C24());
    // The positions ascend, so a node taken from the support at 7000 would be the last one.
    EXPECT_EQ(x.back(), 6000.0);
}

TEST(NodePositions, NotchAddsThirdPointsAndNoPointBeforeAnEndAtTheMemberEnd)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}});
    p->requestedResultPoints = 4;
    // A notch at the end support: type 1 on side 2, 300 long, 50 deep.
    const char* t[] = {"n"};
    const int ints[] = {11, 2, 0, 0, 0};
    const double reals[] = {6000.0, 300.0, 50.0, 0.0, 0.0};
    p->notches.AddRow(t, reals, ints);
    const auto x = Positions(*p, C24());
    const double start = p->notches.NotchStartX(0, nullptr, 0.0, 200.0, 6000.0);
    const double end = p->notches.NotchEndX(0, nullptr, 0.0, 200.0, 6000.0);
    // Makes sure the notch has a real extent before a position is derived from its end.
    ASSERT_LT(start, end);
    EXPECT_FALSE(Has(x, end - 1.0));
    // Every element is its own segment for a notched member.
    EXPECT_EQ(static_cast<int>(Segments(*p).size()), static_cast<int>(x.size()) - 1);
}

// No two nodes lie within 0.1 mm of each other: a support, hinge or load
// that near a node (an end of the member among them) stands on it, one a
// little farther away has a node of its own.
TEST(NodePositions, AFeatureWithinATenthOfAMillimetreOfANodeStandsOnIt)
{
    auto p = NewProject();
    // The outer supports test the limit at both ends: 0.1 lies exactly at the tolerance from the
    // start and still merges, and 6000.0 lies 0.001 short of the end.
    SetMember(*p, 6000.001, {{0.1, FixityPinned}, {3000.0, FixityFreeAlongAxis}, {6000.0, FixityFreeAlongAxis}});
    p->lateralSupports.AddRowFromText(" ;2;0;3000.05;0.000;0.000;0.000;0.000");  // a hinge
    p->lateralSupports.AddRowFromText(" ;2;0;4500.1001;0.000;0.000;0.000;0.000");
    p->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
    p->projectLoads.AddLoad("P", 0, LoadPoint, 2, 1, 0, -1.0, -1.0, 1234.0, 0.0);
    p->projectLoads.AddLoad("P", 0, LoadPoint, 2, 1, 0, -1.0, -1.0, 1234.05, 0.0);
    const auto x = Positions(*p, C24());
    // The strict comparison of neighbours also rules out duplicates and a list out of order.
    for (std::size_t k = 1; k < x.size(); ++k)
        EXPECT_GT(x[k] - x[k - 1], 0.1) << "nodes at " << x[k - 1] << " and " << x[k];
    // Shows which position survives a merge: the member ends win over the supports, the support at
    // 3000 over the hinge, and the load at 1234 over the one added after it.
    for (double at : {0.0, 3000.0, 4500.1001, 6000.001, 1234.0})
        EXPECT_TRUE(Has(x, at)) << at;
    for (double merged : {0.1, 3000.05, 6000.0, 1234.05})
        EXPECT_FALSE(Has(x, merged)) << merged;
}
