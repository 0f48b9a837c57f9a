/*
 * Checks the design settings record through two views of the same data: named members and 1-based
 * numbers, 12 reals and 14 integers. The tests pin the values of a fresh record, then write
 * through one view and read through the other. They also cover the partial reset, the separate
 * numbering used by ApplyNumberedSetting, and the codes that share a member with real lateral
 * support distances.
 */
#include "MitoitusAsetukset.h"

#include <gtest/gtest.h>

namespace {

TEST(DesignSettings, FreshRecordByInputFileNumbers)
{
    MitoitusAsetukset s;
    const double reals[] = {2.0, 2.0, 2.0, 0.0, 1.0, 1.0, 0.0, 0.0, 400.0, 400.0, 0.0, 0.0};
    // Settings count from 1 and the array from 0, hence n - 1: Real(9) is compared with reals[8],
    // 400.0.
    for (int n = 1; n <= 12; ++n)
        EXPECT_DOUBLE_EQ(s.Real(n), reals[n - 1]) << "real " << n;
    const int ints[] = {1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1};
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(s.Int(n), ints[n - 1]) << "integer " << n;
    EXPECT_EQ(s.allowedDeflections.rowCount, 0);
    EXPECT_EQ(s.allowedDeflections.IntCount(), 1);
    EXPECT_EQ(s.allowedDeflections.RealCount(), 2);
    EXPECT_EQ(s.allowedDeflections.TextCount(), 0);
}

TEST(DesignSettings, NumberedAccessReachesTheNamedMembers)
{
    MitoitusAsetukset s;
    EXPECT_TRUE(s.SetReal(11, -2.0));
    EXPECT_DOUBLE_EQ(s.ltbDistanceAbove, -2.0);
    EXPECT_TRUE(s.SetReal(12, 1500.0));
    EXPECT_DOUBLE_EQ(s.ltbDistanceBelow, 1500.0);
    EXPECT_TRUE(s.SetInt(1, 0));
    EXPECT_EQ(s.situationActive, 0);
    EXPECT_TRUE(s.SetInt(13, 2));
    EXPECT_EQ(s.taperedEdgeShearCheck, 2);
    EXPECT_TRUE(s.SetInt(14, 3));
    EXPECT_EQ(s.loadPosition, 3);
    // Numbers just outside 1 to 12 for reals and 1 to 14 for integers are refused on writing.
    EXPECT_FALSE(s.SetReal(13, 1.0));
    EXPECT_FALSE(s.SetInt(0, 1));
    EXPECT_FALSE(s.SetInt(15, 1));
    // Reading outside the range gives 0, which is also a valid stored value, so a caller cannot
    // detect a bad number from the result.
    EXPECT_DOUBLE_EQ(s.Real(0), 0.0);
    EXPECT_EQ(s.Int(15), 0);
}

TEST(DesignSettings, ResetRestoresDeflectionSettingsOnly)
{
    MitoitusAsetukset s;
    s.cantileverFactor = s.cantileverFactor1 = s.cantileverFactor2 = 1.5;
    s.preCamber = 20.0;
    ASSERT_EQ(s.AddAllowedDeflection("1;300;0"), 1);
    ASSERT_EQ(s.AddAllowedDeflection("12;150;25"), 1);
    // Row and column count from 0: of "12;150;25" the integer column takes 12 and the real columns
    // 150 and 25, so real 1 of row 1 is 25.
    EXPECT_DOUBLE_EQ(s.allowedDeflections.GetReal(1, 1), 25.0);
    EXPECT_EQ(s.allowedDeflections.GetInt(1, 0), 12);
    s.bucklingCheck = 1;
    s.ResetDeflectionSettings();
    EXPECT_DOUBLE_EQ(s.cantileverFactor, 2.0);
    EXPECT_DOUBLE_EQ(s.cantileverFactor1, 2.0);
    EXPECT_DOUBLE_EQ(s.cantileverFactor2, 2.0);
    EXPECT_DOUBLE_EQ(s.preCamber, 0.0);
    EXPECT_EQ(s.allowedDeflections.rowCount, 0);
    EXPECT_EQ(s.bucklingCheck, 1);
    // Text that does not parse gives a negative result and must leave no partial row behind.
    EXPECT_LT(s.AddAllowedDeflection("1;x;0"), 0);
    EXPECT_EQ(s.allowedDeflections.rowCount, 0);
}

TEST(DesignSettings, NumberedSettingsOfQuickStructures)
{
    struct Case {
        int number;
        double value;
        int intNumber;     // 0: a real member
        int realNumber;
        double want;
    };
    // Each wanted value differs from the fresh one, so a setting that is accepted but not stored
    // fails. The 1.9 for number 12 shows that integers are truncated, not rounded.
    const Case cases[] = {
        {11, 0.0, 2, 0, 0}, {14, 0.0, 3, 0, 0}, {12, 1.9, 4, 0, 1}, {13, 1.0, 5, 0, 1},
        {21, 0.0, 8, 0, 0}, {25, 1.0, 9, 0, 1}, {22, 2.0, 10, 0, 2}, {26, 2.0, 11, 0, 2},
        {23, 0.85, 0, 5, 0.85}, {27, 0.7, 0, 6, 0.7}, {24, 2500, 0, 7, 2500}, {28, 1200, 0, 8, 1200},
        {31, -1.0, 0, 11, -1.0}, {32, 1800, 0, 12, 1800}, {34, 2.0, 14, 0, 2},
    };
    for (const auto& c : cases) {
        // A new record for each case keeps an earlier setting from hiding a wrong target.
        MitoitusAsetukset s;
        EXPECT_TRUE(s.ApplyNumberedSetting(c.number, c.value)) << c.number;
        if (c.intNumber)
            EXPECT_EQ(s.Int(c.intNumber), static_cast<int>(c.want)) << c.number;
        else
            EXPECT_DOUBLE_EQ(s.Real(c.realNumber), c.want) << c.number;
    }
    MitoitusAsetukset s;
    EXPECT_FALSE(s.ApplyNumberedSetting(15, 1.0));
    EXPECT_FALSE(s.ApplyNumberedSetting(33, 100.0));
}

TEST(DesignSettings, LateralSupportCodes)
{
    MitoitusAsetukset s;
    EXPECT_TRUE(s.LtbApplies(1));
    EXPECT_DOUBLE_EQ(s.LateralSupportSpacingAbove(), 0.0);
    // The code on the upper side switches off only LtbApplies(1); side 2 still applies. As a code
    // is no length, the spacing reads 0.
    s.ltbDistanceAbove = LtbDistanceFullySupported;
    EXPECT_FALSE(s.LtbApplies(1));
    EXPECT_TRUE(s.LtbApplies(2));
    EXPECT_DOUBLE_EQ(s.LateralSupportSpacingAbove(), 0.0);
    s.ltbDistanceBelow = LtbDistanceLateralSupports;
    EXPECT_DOUBLE_EQ(s.LateralSupportSpacingBelow(), 0.0);
    s.ltbDistanceBelow = 1200.0;
    EXPECT_DOUBLE_EQ(s.LateralSupportSpacingBelow(), 1200.0);
}

} // namespace
