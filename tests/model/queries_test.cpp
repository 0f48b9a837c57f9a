// Project queries: pressing loads, neighbouring supports, notches and
// openings along the member.
#include "QELPUU_data.h"

#include <gtest/gtest.h>

#include "testutil.h"

#include <filesystem>
#include <memory>

namespace {

struct Queries : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        p->projectLoads.AddLoadCase("Dead", 1, 0, 0, 0);
    }
};

TEST_F(Queries, DistanceToPressingLoads)
{
    EXPECT_EQ(p->DistanceToLoad(1200.0), 1000000.0);
    p->projectLoads.AddLoad("F", 0, LoadPoint, 2, 1, 0, -1000.0, 0.0, 1000.0, 0.0);
    EXPECT_DOUBLE_EQ(p->DistanceToLoad(1200.0), 200.0);
    p->geometry.pitchAngle = 90.0;  // a vertical member: the load is along it
    EXPECT_EQ(p->DistanceToLoad(1200.0), 1000000.0);
    p->geometry.pitchAngle = 0.0;
    p->projectLoads.Clear();
    p->projectLoads.AddLoad("q", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, 3000.0);
    EXPECT_DOUBLE_EQ(p->DistanceToLoad(1000.0), 2000.0);
    // lifting loads and area loads do not count
    p->projectLoads.Clear();
    p->projectLoads.AddLoad("up", 0, LoadPoint, 2, 1, 0, 1000.0, 0.0, 1000.0, 0.0);
    p->projectLoads.AddLoad("a", 0, LoadArea, 2, 1, 0, -1.0, -1.0, 0.0, 3000.0);
    EXPECT_EQ(p->DistanceToLoad(1000.0), 1000000.0);
    // the start test looks at every point load across the member, lifting or not
    EXPECT_TRUE(p->LoadStartsInRange(1000.0, 1000.5));
    EXPECT_FALSE(p->LoadStartsInRange(1000.5, 2000.0));
    p->projectLoads.AddLoad("N", 0, LoadPoint, -1, 1, 0, 5.0, 0.0, 2000.0, 0.0);
    EXPECT_FALSE(p->LoadStartsInRange(1000.5, 2000.5));
}

TEST_F(Queries, SupportsBetween)
{
    // reset member: supports at 0 and 6000 with width 0; add one of 100 mm at 3000
    p->geometry.AddRowFromText("S;1;6111000;3000;100;0;0;0");
    double lo = 0.0, hi = 0.0;
    EXPECT_FALSE(p->SupportsBetween(3000.0, lo, hi, 1, 1));
    EXPECT_EQ(lo, 3000.0);
    EXPECT_EQ(hi, 6000.0);
    EXPECT_FALSE(p->SupportsBetween(3000.0, lo, hi, 1, 2));
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 3000.0);
    EXPECT_TRUE(p->SupportsBetween(3010.0, lo, hi, 2, 1));
    EXPECT_EQ(lo, 2950.0);
    EXPECT_EQ(hi, 3050.0);
    // lateral supports of the asked edge narrow the range
    p->lateralSupports.AddRowFromText("L;1;6001000;1000;0;0;0;0");
    p->lateralSupports.AddRowFromText("L;1;6002000;2000;0;0;0;0");
    EXPECT_FALSE(p->SupportsBetween(1500.0, lo, hi, 1, 1));
    EXPECT_EQ(lo, 1000.0);
    EXPECT_EQ(hi, 3000.0);
    EXPECT_FALSE(p->SupportsBetween(1500.0, lo, hi, 2, 1));
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 2000.0);
}

TEST_F(Queries, NotchesHolesAndHinges)
{
    double at = -5.0;
    EXPECT_EQ(p->NotchAt(100.0, at), -1);
    EXPECT_EQ(at, -5.0);
    EXPECT_FALSE(p->HoleNear(0.0, 6000.0));
    p->holes.AddRowFromText("h;0;0;0;0;0;2000;100;100;0;0");
    EXPECT_TRUE(p->HoleNear(2050.0, 2100.0));
    EXPECT_FALSE(p->HoleNear(2051.0, 2100.0));
    p->lateralSupports.AddRowFromText("J;2;6111000;4000;0;0;0;0");
    EXPECT_TRUE(p->HoleNear(4000.0, 4000.0));
    // an end notch at the start, 300 mm long
    p->notches.AddRowFromText("n;1;1;0;0;0;0;300;50;0;0");
    const int row = p->NotchAt(250.0, at);
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(p->HoleNear(-10.0, 10.0));
}

TEST_F(Queries, FamilyOrder)
{
    p->sectionFamily = 3;
    EXPECT_EQ(p->FamilyOrderPosition(), 3);
    EXPECT_TRUE(p->FamilyInOrder(6));
    EXPECT_FALSE(p->FamilyInOrder(20));
    EXPECT_EQ(p->FamilyOrCurrent(-1), 3);
    EXPECT_EQ(p->FamilyOrCurrent(2), 2);
    p->familyOrder = {0, 1};
    EXPECT_EQ(p->FamilyOrderPosition(), 0);
}

} // namespace
