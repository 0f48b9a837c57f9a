/*
 * Offers results to the tables and reads the rows back, to pin which of two results with the same
 * key stays and where a row then stands. offer and offerAt pack one check into the real and
 * integer arrays that StoreIfGreater takes, and column reads one integer column down the rows in
 * table order. mergeFlag changes both the key and the order, so it is set before the first offer.
 * A stored row goes to its sorted position, so row numbers follow from the sorting and not from
 * the order of the calls.
 */
#include "TulosVektorit.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Reals15 = std::array<double, 15>;
using Ints5 = std::array<int, 5>;

// One check result: code, combination group, combination number, location
// tag; utilisation in real 0, tie-break value in real 2.
int offer(JannitysTulosVektori& t, int code, int group, double utilisation, double r2 = 0.0, int combination = 0)
{
    Reals15 r{};
    r[0] = utilisation;
    r[2] = r2;
    // The table wants the combination number in integer 3, behind an integer 2 left at 0, so the
    // argument order of this helper differs from the array's. offer(t, 12, 2, 85.0, 0.0, 7) gives
    // {12, 2, 0, 7, 0}.
    Ints5 i{code, group, 0, combination, 0};
    return t.StoreIfGreater(r.data(), i.data());
}

int offerAt(ReikaJanTulosVektori& t, int code, int tag, double utilisation)
{
    Reals15 r{};
    r[0] = utilisation;
    Ints5 i{code, 1, 0, 0, tag};
    return t.StoreIfGreater(r.data(), i.data());
}

std::vector<int> column(const Qelvektori& t, int c)
{
    std::vector<int> out;
    for (int i = 0; i < t.rowCount; ++i)
        out.push_back(t.GetInt(i, c));
    return out;
}

TEST(ResultTables, KeepsTheGoverningRowPerKey)
{
    // One table serves all the steps, so each result depends on the row left by the step before.
    // Real 2 counts when the utilisations are equal: 90.0 with 9.0 loses to 95.0 with 1.0, while
    // 95.0 with 2.0 wins over it.
    JannitysTulosVektori t(100, 100);
    struct Step {
        double utilisation, r2;
        int expected;
        double keptUtilisation, keptR2;
    } steps[] = {
        {80.0, 1.0, TulosVektoriPohja::Added, 80.0, 1.0},
        {95.0, 1.0, TulosVektoriPohja::Replaced, 95.0, 1.0},
        {90.0, 9.0, TulosVektoriPohja::Kept, 95.0, 1.0},
        {95.0, 2.0, TulosVektoriPohja::Replaced, 95.0, 2.0},
        {95.0, 1.5, TulosVektoriPohja::Kept, 95.0, 2.0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(offer(t, 12, 1, s.utilisation, s.r2), s.expected) << s.utilisation << " / " << s.r2;
        ASSERT_EQ(t.rowCount, 1);
        EXPECT_EQ(t.GetReal(0, 0), s.keptUtilisation);
        EXPECT_EQ(t.GetReal(0, 2), s.keptR2);
    }
}

TEST(ResultTables, MergedTableKeepsOneRowPerCheckCode)
{
    JannitysTulosVektori unmerged(100, 100);
    offer(unmerged, 12, 1, 70.0, 0.0, 3);
    offer(unmerged, 12, 2, 85.0, 0.0, 7);
    EXPECT_EQ(unmerged.rowCount, 2);

    // With the flag set the group is no longer part of the key: 85.0 ousts 70.0 and brings its own
    // group and combination along, and 60.0 then changes nothing.
    JannitysTulosVektori merged(100, 100);
    merged.mergeFlag = 1;
    offer(merged, 12, 1, 70.0, 0.0, 3);
    offer(merged, 12, 2, 85.0, 0.0, 7);
    offer(merged, 12, 3, 60.0, 0.0, 9);
    ASSERT_EQ(merged.rowCount, 1);
    EXPECT_EQ(merged.GetReal(0, 0), 85.0);
    EXPECT_EQ(merged.GetInt(0, 1), 2) << "the governing offer's group";
    EXPECT_EQ(merged.GetInt(0, 3), 7) << "the governing offer's combination";
}

TEST(ResultTables, DisplayOrder)
{
    struct Case {
        std::vector<int> offered;
        std::vector<int> listed;
    } cases[] = {
        {{14, 10, 4}, {14, 10, 4}},   // ranks 10, 11, 20
        {{4, 10, 14}, {14, 10, 4}},
        {{41, 61}, {61, 41}},         // ranks 52, 41
        {{7, 81, 3, 82}, {3, 7, 81, 82}},  // an unlisted code ranks as itself
    };
    for (const auto& c : cases) {
        JannitysTulosVektori t(100, 100);
        // Groups are given out as 0, 1, 2 in the order of offering, so {4, 10, 14} would stay as
        // offered if the group still sorted a merged table; the ranks 20, 11, 10 turn it round.
        t.mergeFlag = 1;
        for (std::size_t k = 0; k < c.offered.size(); ++k)
            offer(t, c.offered[k], static_cast<int>(k), 50.0);
        EXPECT_EQ(column(t, 0), c.listed);
    }

    // unmerged: by combination group first
    JannitysTulosVektori t(100, 100);
    offer(t, 1, 2, 50.0);
    offer(t, 14, 1, 50.0);
    offer(t, 4, 1, 50.0);
    offer(t, 2, 2, 50.0);
    EXPECT_EQ(column(t, 0), (std::vector<int>{14, 4, 1, 2}));
    EXPECT_EQ(column(t, 1), (std::vector<int>{1, 1, 2, 2}));
}

TEST(ResultTables, LocationTableOrdersByTag)
{
    ReikaJanTulosVektori t(100, 100);
    offerAt(t, 12, 3001, 40.0);  // user point
    offerAt(t, 12, 2001, 40.0);  // hinge
    offerAt(t, 12, 1001, 40.0);  // cutting
    offerAt(t, 12, 1, 40.0);     // hole
    offerAt(t, 82, 2, 40.0);
    offerAt(t, 81, 2, 40.0);
    offerAt(t, 50, 2, 40.0);
    EXPECT_EQ(column(t, 4), (std::vector<int>{1, 2, 2, 2, 1001, 2001, 3001}));
    // code 82 ranks as itself here: after 50 (rank 50) and 81 (rank 34)
    EXPECT_EQ(column(t, 0), (std::vector<int>{12, 81, 50, 82, 12, 12, 12}));

    // Row 4 is the one with tag 1001, behind tags 1, 2, 2, 2. Code and tag together find it again,
    // so no eighth row appears.
    EXPECT_EQ(offerAt(t, 12, 1001, 90.0), TulosVektoriPohja::Replaced);
    EXPECT_EQ(offerAt(t, 12, 1001, 10.0), TulosVektoriPohja::Kept);
    EXPECT_EQ(t.rowCount, 7);
    EXPECT_EQ(t.GetReal(4, 0), 90.0);

    // Merging drops the tag from the key as well, and the row takes tag 1 from the stronger offer
    // of 45.0.
    ReikaJanTulosVektori merged(100, 100);
    merged.mergeFlag = 1;
    offerAt(merged, 12, 3001, 40.0);
    offerAt(merged, 12, 1, 45.0);
    ASSERT_EQ(merged.rowCount, 1);
    EXPECT_EQ(merged.GetInt(0, 4), 1);
}

TEST(ResultTables, DeflectionVibrationSupportAndBearingTables)
{
    SiirtymaTulosVektori deflection(10, 10);
    // The three offers share 50.0 in real 0, so real 1 decides, and by its size without the sign:
    // 5.5 loses to -6.0. The value is stored with its sign.
    double a[5] = {50.0, 5.0, 0, 0, 0};
    double b[5] = {50.0, -6.0, 0, 0, 0};
    double c[5] = {50.0, 5.5, 0, 0, 0};
    int key[5] = {1, 2, 0, 4, 1};
    deflection.StoreIfGreater(a, key);
    EXPECT_EQ(deflection.StoreIfGreater(b, key), TulosVektoriPohja::Replaced) << "|-6| beats 5";
    EXPECT_EQ(deflection.StoreIfGreater(c, key), TulosVektoriPohja::Kept);
    EXPECT_EQ(deflection.GetReal(0, 1), -6.0);

    VarahtelyTulosVektori vibration(10, 10);
    double v1[5] = {30.0, 1.0, 0, 0, 0};
    double v2[5] = {30.0, 2.0, 0, 0, 0};
    vibration.StoreIfGreater(v1, key);
    EXPECT_EQ(vibration.StoreIfGreater(v2, key), TulosVektoriPohja::Kept) << "on a tie the first row stays";
    EXPECT_EQ(vibration.GetReal(0, 1), 1.0);

    SupportTulosVektori supports(10, 10);
    double s1[6] = {1, 2, 3, 4, 5, 6};
    double s2[6] = {0.5, 0, 0, 0, 0, 0};
    // Both numbers form the key here. The rows sort by the first one, which puts (2, 1) behind (1,
    // 3), at index 1.
    supports.Store(2, 1, s1);
    supports.Store(1, 3, s1);
    EXPECT_EQ(supports.Store(2, 1, s2), TulosVektoriPohja::Replaced);
    EXPECT_EQ(column(supports, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(supports.GetReal(1, 0), 0.5) << "the last values win, also smaller ones";
    EXPECT_EQ(supports.GetInt(1, 1), 1);

    BearingTulosVektori bearing(10, 10);
    double g1[10] = {60.0};
    double g2[10] = {80.0};
    // The first number alone is the key and the second travels with the winning values: 80.0
    // replaces 60.0 and brings 13, and the equal 80.0 of 14 comes too late.
    bearing.StoreIfGreater(5, 11, g1);
    bearing.StoreIfGreater(2, 12, g1);
    EXPECT_EQ(bearing.StoreIfGreater(5, 13, g2), TulosVektoriPohja::Replaced);
    EXPECT_EQ(bearing.StoreIfGreater(5, 14, g2), TulosVektoriPohja::Kept);
    EXPECT_EQ(column(bearing, 0), (std::vector<int>{2, 5}));
    EXPECT_EQ(column(bearing, 1), (std::vector<int>{12, 13}));
    EXPECT_EQ(bearing.GetReal(1, 0), 80.0);
}

TEST(ResultTables, FullTableRefusesNewKeysAndSaysSo)
{
    JannitysTulosVektori t(100, 500);
    for (int k = 0; k < TulosVektoriPohja::RowLimit; ++k)
        ASSERT_EQ(offer(t, 12, k, 10.0), TulosVektoriPohja::Added);
    EXPECT_EQ(t.rowCount, 5000);
    EXPECT_FALSE(t.Overflowed());

    // a present key still updates
    EXPECT_EQ(offer(t, 12, 4321, 99.0), TulosVektoriPohja::Replaced);
    EXPECT_FALSE(t.Overflowed());

    // a new key is refused, and the table tells
    EXPECT_EQ(offer(t, 1, 0, 140.0), TulosVektoriPohja::Dropped);
    EXPECT_EQ(offer(t, 2, 0, 30.0), TulosVektoriPohja::Dropped);
    EXPECT_EQ(t.rowCount, 5000);
    EXPECT_TRUE(t.Overflowed());
    // The maximum stays at 140.0 though 30.0 was refused later, so a caller can tell how severe
    // the results without a row were.
    EXPECT_EQ(t.DroppedCount(), 2);
    EXPECT_EQ(t.DroppedMaximum(), 140.0);

    t.Clear();
    EXPECT_EQ(t.rowCount, 0);
    EXPECT_FALSE(t.Overflowed());
    EXPECT_EQ(t.DroppedMaximum(), 0.0);

    SupportTulosVektori supports(10, 500);
    double s[6] = {};
    for (int k = 0; k < TulosVektoriPohja::RowLimit; ++k)
        supports.Store(1, k, s);
    EXPECT_EQ(supports.Store(2, 0, s), TulosVektoriPohja::Dropped);
    EXPECT_TRUE(supports.Overflowed());
}

TEST(ResultTables, MissingArraysAreIgnored)
{
    JannitysTulosVektori t(10, 10);
    int ints[5] = {};
    EXPECT_EQ(t.StoreIfGreater(nullptr, ints), TulosVektoriPohja::Kept);
    BearingTulosVektori b(10, 10);
    EXPECT_EQ(b.StoreIfGreater(1, 1, nullptr), TulosVektoriPohja::Kept);
    EXPECT_EQ(t.rowCount + b.rowCount, 0);
}

} // namespace
