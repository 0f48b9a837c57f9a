/*
 * Checks the rowfilter helpers on small in-memory tables. Each test builds its own table through
 * fill, so deletions in one cannot affect another. The expected row numbers are zero-based and
 * rest on the order in which fill adds the rows.
 */
#include "RowFilters.h"

#include <gtest/gtest.h>

namespace {

// Rows (type, position): types 2, 1, 2, 3 at positions 100, 200, 300, 400.
void fill(Qelvektori& t)
{
    t.SetColumns(0, 1, 1);
    const int types[] = {2, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        const double x = 100.0 * (i + 1);
        // A failed ASSERT here leaves only fill; the calling test still runs on.
        ASSERT_EQ(t.AddRow(nullptr, &x, &types[i]), i);
    }
}

TEST(RowFilters, CountsFindsAndDeletesByIntegerColumn)
{
    Qelvektori t(10, 10);
    fill(t);
    EXPECT_EQ(rowfilter::countWithInt(t, 0, 2), 2);
    EXPECT_EQ(rowfilter::countWithInt(t, 0, 9), 0);
    EXPECT_EQ(rowfilter::firstWithInt(t, 0, 2), 0);
    EXPECT_EQ(rowfilter::firstWithInt(t, 0, 3), 3);
    EXPECT_EQ(rowfilter::firstWithInt(t, 0, 9), -1);
    // Rows 0 and 2 go, so types 1 and 3 close up to rows 0 and 1.
    rowfilter::deleteWithInt(t, 0, 2);
    ASSERT_EQ(t.rowCount, 2);
    EXPECT_EQ(t.GetInt(0, 0), 1);
    EXPECT_EQ(t.GetInt(1, 0), 3);
}

TEST(RowFilters, DeletesRowsBeyondAPosition)
{
    Qelvektori t(10, 10);
    fill(t);
    rowfilter::deleteBeyond(t, 0, 200.0);  // a row at exactly 200 stays
    ASSERT_EQ(t.rowCount, 2);
    EXPECT_DOUBLE_EQ(t.GetReal(1, 0), 200.0);
    // Every remaining position exceeds -1, which empties the table.
    rowfilter::deleteBeyond(t, 0, -1.0);
    EXPECT_EQ(t.rowCount, 0);
}

TEST(RowFilters, InsertPositionFollowsEqualRows)
{
    Qelvektori t(10, 10);
    fill(t);  // types 2, 1, 2, 3
    auto byType = [](const Qelalkio& r, const Qelalkio& n) {
        return rowfilter::compare(r.ints[0], n.ints[0]);
    };
    // Type 2 passes rows 0 to 2 and stops at type 3; 7 finds nothing higher and gets the row
    // count.
    const int types[] = {2, 0, 7};
    const int expected[] = {3, 0, 4};  // the first stored row of a higher type
    for (int k = 0; k < 3; ++k) {
        const Qelalkio row(0, 0, 1, nullptr, nullptr, &types[k]);
        EXPECT_EQ(rowfilter::firstAfter(t, row, byType), expected[k]) << types[k];
    }
    EXPECT_EQ(rowfilter::compare(1.0, 2.0), -1);
    EXPECT_EQ(rowfilter::compare(2.0, 2.0), 0);
    EXPECT_EQ(rowfilter::compare(3.0, 2.0), 1);
}

} // namespace
