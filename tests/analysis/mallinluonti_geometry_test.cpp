// The model generator's geometry: supports, spans, roof variants, lateral
// supports, columns and the guards against parameters out of range.
#include "mallinluonti_fixture.h"

#include <cmath>

namespace {

using GeneratedGeometry = GeneratorTest;

TEST_F(GeneratedGeometry, FloorBeamOverTwoSpans)
{
    Select(1);
    auto list = List({{101, 2}, {110, 0}, {111, 3000}, {112, 4000}, {120, 0}});
    gen->ApplyParameterList(1, &list);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    EXPECT_DOUBLE_EQ(p->geometry.spanLength, 7000.0);
    EXPECT_DOUBLE_EQ(p->geometry.pitchAngle, 0.0);
    const auto s = Supports();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_DOUBLE_EQ(s[0].x, 0.0);
    EXPECT_EQ(s[0].code, FixityPinned);
    EXPECT_DOUBLE_EQ(s[1].x, 3000.0);
    EXPECT_EQ(s[1].code, FixityFreeAlongAxis);
    EXPECT_DOUBLE_EQ(s[2].x, 7000.0);
    EXPECT_EQ(s[2].code, FixityFreeAlongAxis);
    EXPECT_DOUBLE_EQ(p->geometry.spacing, 1000.0);  // a list keeps the member's spacing
}

TEST_F(GeneratedGeometry, FixityModeTwoMovesThePinnedSupportToTheEnd)
{
    Select(1);
    p->settings.SetOrAdd(422, 2);
    auto list = List({{101, 2}, {111, 3000}, {112, 4000}});
    gen->ApplyParameterList(1, &list);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    const auto s = Supports();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].code, FixityFreeAlongAxis);
    EXPECT_EQ(s[1].code, FixityFreeAlongAxis);
    EXPECT_EQ(s[2].code, FixityPinned);
    EXPECT_DOUBLE_EQ(s[2].x, 7000.0);
}

TEST_F(GeneratedGeometry, FloorBeamOverhangsShiftTheSupports)
{
    Select(1);
    auto list = List({{101, 1}, {110, 500}, {111, 4000}, {120, 800}});
    gen->ApplyParameterList(1, &list);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    EXPECT_DOUBLE_EQ(p->geometry.spanLength, 5300.0);
    const auto s = Supports();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_DOUBLE_EQ(s[0].x, 500.0);
    EXPECT_DOUBLE_EQ(s[1].x, 4500.0);
}

TEST_F(GeneratedGeometry, RoofVariantOneSpanFromPitchAndHorizontalLength)
{
    Select(2, 1);
    SetReal(2, 2, 0, 30.0);
    SetInt(2, 2, 6, 2);  // a lateral-support pattern, ignored in variant 1
    SetReal(2, 1, 1, 5196.15);
    ASSERT_EQ(gen->BuildGeometry(2), MallinLuonti::Done);
    EXPECT_NEAR(p->geometry.spanLength, 6000.0, 1e-9);  // rounded to two decimals
    EXPECT_DOUBLE_EQ(p->geometry.pitchAngle, 30.0);
    const auto s = Supports();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_DOUBLE_EQ(s[1].x, 6000.0);
    EXPECT_TRUE(LateralX().empty());
}

TEST_F(GeneratedGeometry, RoofVariantTwoTiltsTheSectionInsteadOfPitching)
{
    Select(2, 2);
    SetReal(2, 2, 0, 15.0);
    SetInt(2, 2, 5, 0);
    SetReal(2, 1, 1, 5000.0);
    ASSERT_EQ(gen->BuildGeometry(2), MallinLuonti::Done);
    EXPECT_DOUBLE_EQ(p->geometry.pitchAngle, 0.0);
    EXPECT_DOUBLE_EQ(p->geometry.tilt, 15.0);
    EXPECT_DOUBLE_EQ(p->geometry.spanLength, 5000.0);  // not divided by the cosine
}

TEST_F(GeneratedGeometry, RoofLateralSupportPatterns)
{
    Select(2, 2);
    SetReal(2, 2, 0, 0.0);
    SetReal(2, 1, 0, 500.0);
    SetInt(2, 1, 0, 2);
    SetReal(2, 1, 1, 4000.0);
    SetReal(2, 1, 2, 4000.0);
    SetReal(2, 1, 10, 0.0);
    const struct {
        int pattern;
        std::vector<double> x;
    } cases[] = {
        {0, {}},
        {1, {4250.0}},
        {2, {8500.0 / 3, 2 * 8500.0 / 3}},
        {4, {0.0, 2500.0, 6500.0}},
        {5, {0.0, 500 + 4000.0 / 3, 500 + 8000.0 / 3, 4500 + 4000.0 / 3, 4500 + 8000.0 / 3}},
        {6, {0.0, 1500.0, 2500.0, 3500.0, 5500.0, 6500.0, 7500.0}},
    };
    for (const auto& c : cases) {
        SetInt(2, 2, 6, c.pattern);
        ASSERT_EQ(gen->BuildGeometry(2), MallinLuonti::Done);
        const auto x = LateralX();
        ASSERT_EQ(x.size(), c.x.size()) << "pattern " << c.pattern;
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], c.x[i], 0.006) << "pattern " << c.pattern << " support " << i;
    }
}

// On the pitched tapered beam the per-span points are taken along the
// slope, like the supports.
TEST_F(GeneratedGeometry, TaperedRoofLateralSupportsFollowTheSlope)
{
    Select(2, 3);
    SetReal(2, 2, 0, 60.0);  // cos 60 = 0.5
    SetInt(2, 1, 0, 1);
    SetReal(2, 1, 0, 0.0);
    SetReal(2, 1, 1, 2000.0);
    SetReal(2, 1, 10, 0.0);
    SetInt(2, 2, 6, 4);
    ASSERT_EQ(gen->BuildGeometry(2), MallinLuonti::Done);
    EXPECT_NEAR(p->geometry.spanLength, 4000.0, 1e-9);
    const auto x = LateralX();
    ASSERT_EQ(x.size(), 1u);
    EXPECT_NEAR(x[0], 2000.0, 1e-6);
}

TEST_F(GeneratedGeometry, ColumnSegmentsAndBaseFixity)
{
    Select(3);
    SetInt(3, 1, 0, 3);
    for (int k = 0; k < 3; ++k)
        SetReal(3, 1, k, 3000.0);
    // A base fixity other than 0 (pinned) or 1 (clamped) is taken as pinned.
    const struct {
        int fixity;
        int code;
    } cases[] = {{0, FixityPinned}, {1, FixityClamped}, {2, FixityPinned}, {-1, FixityPinned}};
    for (const auto& c : cases) {
        SetInt(3, 2, 0, c.fixity);
        ASSERT_EQ(gen->BuildGeometry(3), MallinLuonti::Done);
        EXPECT_DOUBLE_EQ(p->geometry.spanLength, 9000.0);
        EXPECT_DOUBLE_EQ(p->geometry.pitchAngle, 90.0);
        const auto s = Supports();
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0].code, c.code) << "fixity " << c.fixity;
        EXPECT_DOUBLE_EQ(s[1].x, 3000.0);
        EXPECT_EQ(s[1].code, FixityFreeInY);
        EXPECT_DOUBLE_EQ(s[2].x, 6000.0);
    }
}

TEST_F(GeneratedGeometry, OwnStructureOnAPitch)
{
    Select(4);
    SetReal(4, 1, 18, 60.0);
    SetReal(4, 1, 1, 3000.0);
    ASSERT_EQ(gen->BuildGeometry(4), MallinLuonti::Done);
    EXPECT_NEAR(p->geometry.spanLength, 6000.0, 1e-6);
    EXPECT_DOUBLE_EQ(p->geometry.pitchAngle, 60.0);
    EXPECT_DOUBLE_EQ(p->geometry.spacing, 600.0);
    const auto s = Supports();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s[1].x, 6000.0, 1e-6);
}

TEST_F(GeneratedGeometry, SpanCountsAreClamped)
{
    const struct {
        int type, count, supports;
    } cases[] = {{1, 12, 6}, {1, 0, 2}, {1, -3, 2}, {2, 99, 6}, {4, 1000, 6}, {3, 20, 6}, {3, 0, 1}};
    for (const auto& c : cases) {
        Select(c.type);
        SetInt(c.type, 1, 0, c.count);
        for (int k = 0; k < 10; ++k)
            SetReal(c.type, 1, k, 1000.0);
        SetReal(c.type, 1, 10, 0.0);
        ASSERT_EQ(gen->BuildGeometry(c.type), MallinLuonti::Done);
        EXPECT_EQ(static_cast<int>(Supports().size()), c.supports) << "type " << c.type << " n " << c.count;
        EXPECT_TRUE(std::isfinite(p->geometry.spanLength));
    }
}

TEST_F(GeneratedGeometry, RightAnglePitchIsRefusedAndLeavesTheMember)
{
    Select(1);
    auto list = List({{101, 2}, {111, 3000}, {112, 4000}});
    gen->ApplyParameterList(1, &list);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    const auto before = Lines(p->geometry);
    const double length = p->geometry.spanLength;
    for (double pitch : {90.0, 89.0, -90.0, 270.0}) {
        Select(2, 1);
        SetReal(2, 2, 0, pitch);
        EXPECT_EQ(gen->BuildGeometry(2), MallinLuonti::PitchRefused) << pitch;
        EXPECT_EQ(gen->GenerateLoads(2, 0, 1), MallinLuonti::PitchRefused) << pitch;
        Select(4);
        SetReal(4, 1, 18, pitch);
        EXPECT_EQ(gen->BuildGeometry(4), MallinLuonti::PitchRefused) << pitch;
        EXPECT_EQ(Lines(p->geometry), before);
        EXPECT_DOUBLE_EQ(p->geometry.spanLength, length);
    }
    // The automation cannot set such a pitch either.
    Select(2, 1);
    SetReal(2, 2, 0, 15.0);
    auto pitch = List({{151, 90.0}});
    gen->ApplyParameterList(2, &pitch);
    EXPECT_DOUBLE_EQ(GetReal(2, 2, 0), 15.0);
}

TEST_F(GeneratedGeometry, ZeroWidthSupportKeepsItsConnector)
{
    Select(1);
    auto list = List({{101, 1}, {111, 5000}, {121, 0}, {122, 100}});
    gen->ApplyParameterList(1, &list);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    p->geometry.SetSupportConnector(1, 3.0);
    p->geometry.SetSupportConnector(2, 4.0);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    ASSERT_EQ(p->geometry.rowCount, 2);
    EXPECT_DOUBLE_EQ(p->geometry.GetReal(0, 3), 3.0);  // width 0: connector kept
    EXPECT_DOUBLE_EQ(p->geometry.GetReal(1, 3), 0.0);  // width 100: none
}

TEST_F(GeneratedGeometry, ShorterMemberCutsLoadsAndHoles)
{
    Select(1);
    auto list = List({{101, 1}, {111, 6000}});
    gen->ApplyParameterList(1, &list);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    ASSERT_EQ(gen->GenerateLoads(1, 0, 1), MallinLuonti::Done);
    ASSERT_GE(p->projectLoads.AddLoad("user", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 1000.0, 5500.0), 0);
    ASSERT_EQ(p->holes.AddRowFromText("h;1;0;0;0;0;5000;50;50;0;0"), 1) << "hole row layout";
    auto shorter = List({{111, 4000}});
    gen->ApplyParameterList(1, &shorter);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    EXPECT_DOUBLE_EQ(p->geometry.spanLength, 4000.0);
    const auto user = Loads(0);
    ASSERT_EQ(user.size(), 1u);
    EXPECT_DOUBLE_EQ(user[0].x2, 4000.0);
    EXPECT_EQ(p->holes.rowCount, 0);
}

TEST_F(GeneratedGeometry, LibrariesTakeTheHeightLimitAndAreFilteredAgain)
{
    Select(1);
    SetReal(1, 2, 1, 360.0);
    const int before = p->profiles.rowCount;
    ASSERT_GT(before, 0);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    const SectionLibrary* libraries[] = {&p->profiles, &p->joists, &p->ribbedSlabs, &p->boxedSlabs, &p->gluedI, &p->gluedBox};
    for (const SectionLibrary* l : libraries) {
        EXPECT_DOUBLE_EQ(l->heightLimit, 360.0);
        EXPECT_TRUE(l->rowCount == 0 || l->HasSection());
    }
    EXPECT_NE(p->semiBoxedSlabs.heightLimit, 360.0);  // never touched
    EXPECT_GT(p->profiles.rowCount, 0);
}

TEST_F(GeneratedGeometry, PitchLimitFlag)
{
    Select(2, 1);
    SetReal(2, 2, 0, 15.0);
    p->settings.SetOrAdd(101, 10.0);
    ASSERT_EQ(gen->BuildGeometry(2), MallinLuonti::Done);
    EXPECT_EQ(p->pitchLimitFlag, 0);
    p->settings.SetOrAdd(101, 20.0);
    ASSERT_EQ(gen->BuildGeometry(2), MallinLuonti::Done);
    EXPECT_EQ(p->pitchLimitFlag, 1);
}


// A length of 1e30 mm put the supports of a floor beam's overhang and span
// onto one node, and the analysis then reported success on a member that
// cannot stand, and a negative overhang put a support outside the member.
// Every type refuses a member outside valuerange::MemberLength (100 mm ..
// 10000 m along its axis) or with a negative length and leaves the present
// member and its loads as they were.
TEST_F(GeneratedGeometry, MemberLengthOutsideItsRangeIsRefusedAndLeavesTheMember)
{
    const struct {
        int type, variant;
        std::initializer_list<std::pair<int, double>> list;
        int slot;       // a length slot of set 1 written directly (-1: none)
        double value;
    } cases[] = {
        {1, 1, {{110, 1e30}}, 0, 1e30},
        {1, 1, {{120, 99999999.0}}, 10, 99999999.0},
        {1, 1, {{101, 1}, {111, 1e30}}, 1, 1e30},
        {1, 1, {{101, 1}, {111, 5.0}}, 1, 5.0},
        {2, 1, {{101, 1}, {111, 1e30}}, 1, 1e30},
        {2, 2, {{110, 1e30}}, 0, 1e30},
        {3, 1, {}, 0, 1e30},
        {4, 1, {}, 1, 1e30},
        {4, 1, {}, 0, -1e30},
        // A negative overhang put a support outside the member.
        {1, 1, {}, 10, -400.0},
        {4, 1, {}, 0, -300.0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        // A fresh project for each case: the refused values stay in the sets.
        const std::filesystem::path folder = std::filesystem::path(dir.path()) / ("case" + std::to_string(n++));
        std::filesystem::create_directories(folder);
        testutil::copyShippedData(folder);
        gen.reset();
        p = std::make_unique<QELPUU_data>((folder / "veltrano").string(), 0);
        gen = std::make_unique<MallinLuonti>(p.get());

        Select(c.type, c.variant);
        Generate(c.type);
        p->projectLoads.AddLoad("own", 0, LoadPoint, 2, LocationAlongMember, 0, -1000.0, -1000.0, 1000.0, 1000.0, 0.0);
        const auto geometry = Lines(p->geometry);
        const auto loads = Lines(p->projectLoads);
        const double length = p->geometry.spanLength;

        // A list entry outside the call's range for its key is left out (the
        // member stays), so the length never reaches the sets that way ...
        auto list = List(c.list);
        gen->ApplyParameterList(c.type, &list);
        EXPECT_EQ(gen->BuildGeometry(c.type), MallinLuonti::Done);
        EXPECT_EQ(Lines(p->geometry), geometry);
        // ... and written into them directly it is refused.
        if (c.slot >= 0)
            SetReal(c.type, 1, c.slot, c.value);
        EXPECT_EQ(gen->BuildGeometry(c.type), MallinLuonti::LengthRefused);
        EXPECT_EQ(gen->GenerateLoads(c.type, 1, 1), MallinLuonti::LengthRefused);
        EXPECT_EQ(Lines(p->geometry), geometry);
        EXPECT_EQ(Lines(p->projectLoads), loads);
        EXPECT_DOUBLE_EQ(p->geometry.spanLength, length);
    }
}

// A roof beam runs along its slope: the member built is span / cos(pitch)
// long, to the two decimals the member holds, up to the longest member an
// input file holds (10000000 mm), never the member that stood before. At 85
// degrees cos = 0.0871557427: 88000 mm give 1009686.77 mm, five spans and
// two overhangs of 100000 mm (the longest the keys give) 8031599.27 mm.
TEST_F(GeneratedGeometry, ARoofIsBuiltAlongItsSlopeUpToTheLongestMember)
{
    Select(2, 1);
    Generate(2);
    const double c = std::cos(85.0 * 3.14159265358979323846 / 180.0);
    const struct {
        std::initializer_list<std::pair<int, double>> list;
        double horizontal;  // the spans and overhangs together [mm]
        int result;
    } cases[] = {
        {{{101, 1}, {111, 87000}}, 87000.0, MallinLuonti::Done},
        {{{101, 1}, {111, 88000}}, 88000.0, MallinLuonti::Done},
        {{{101, 5}, {110, 100000}, {111, 100000}, {112, 100000}, {113, 100000}, {114, 100000}, {115, 100000},
          {120, 100000}},
         700000.0, MallinLuonti::Done},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.horizontal);
        auto list = List(k.list);
        list.SetOrAdd(151, 85.0);
        gen->ApplyParameterList(2, &list);
        ASSERT_EQ(gen->BuildGeometry(2), k.result);
        ASSERT_EQ(gen->GenerateLoads(2, 0, 1), k.result);
        const double along = std::round(k.horizontal / c * 100.0) / 100.0;
        EXPECT_NEAR(p->geometry.spanLength, along, 1e-6);
        EXPECT_DOUBLE_EQ(p->geometry.pitchAngle, 85.0);
        const auto s = Supports();
        ASSERT_GE(s.size(), 2u);
        // The last support stands where the spans end along the slope.
        const double lastOverhang = GetReal(2, 1, 10) / c;
        EXPECT_NEAR(s.back().x, along - lastOverhang, 0.01);
        EXPECT_NEAR(s.front().x, GetReal(2, 1, 0) / c, 0.01);
        EXPECT_LE(s.back().x, p->geometry.spanLength);
    }
}

// Where the sets make a member beyond the longest (10000000 mm along the
// slope) or shorter than the shortest (100 mm), the generator refuses it
// and says what length the sets give, so that a caller names it.
TEST_F(GeneratedGeometry, TheSetsGiveTheLengthTheGeneratorBuildsOrRefuses)
{
    Select(2, 1);
    Generate(2);
    const double c = std::cos(85.0 * 3.14159265358979323846 / 180.0);
    SetReal(2, 2, 0, 85.0);
    SetInt(2, 1, 0, 1);
    SetReal(2, 1, 0, 0.0);
    SetReal(2, 1, 10, 0.0);
    const struct {
        double span;
        int result;
    } cases[] = {
        {871000.0, MallinLuonti::Done},           // 9993604.24 mm along the slope
        {872000.0, MallinLuonti::LengthRefused},  // 10005077.95 mm
        {8.0, MallinLuonti::LengthRefused},       // 91.79 mm
        {9.0, MallinLuonti::Done},                // 103.26 mm
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.span);
        SetReal(2, 1, 1, k.span);
        const double before = p->geometry.spanLength;
        gen->LoadParameterSet(2);
        const double along = std::round(k.span / c * 100.0) / 100.0;
        EXPECT_NEAR(gen->SetsLength(2), along, 1e-6);
        EXPECT_DOUBLE_EQ(gen->SlopePitch(2), 85.0);
        ASSERT_EQ(gen->BuildGeometry(2), k.result);
        EXPECT_NEAR(p->geometry.spanLength, k.result == MallinLuonti::Done ? along : before, 1e-6);
    }
}

} // namespace
