// Row selections shared by the row tables: delete, count or find the rows
// whose integer column holds a value, or whose position (a real column)
// lies beyond a point; and the insert position of a sorted table.
#pragma once

#include "Qelvektori.h"

namespace rowfilter {

// Deletes every row for which matches(row) holds, last row first, so that
// the rows still to be visited keep their numbers.
template <typename Matches>
void deleteWhere(Qelvektori& table, Matches matches)
{
    for (int i = table.rowCount - 1; i >= 0; --i)
        if (matches(i))
            table.DeleteRow(i);
}

// Three-way comparison: -1, 0 or 1 as a is below, equal to or above b.
inline int compare(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Insert position of a new row in a sorted table: the first row for which
// order(stored row, new row) > 0, i.e. that sorts after it; rowCount when
// none does, so rows that sort equal keep their order of arrival.
template <typename Order>
int firstAfter(const Qelvektori& table, const Qelalkio& row, Order order)
{
    for (int i = 0; i < table.rowCount; ++i)
        if (order(*table.Row(i), row) > 0)
            return i;
    return table.rowCount;
}

// Deletes the rows whose integer column holds value.
void deleteWithInt(Qelvektori& table, int column, int value);
// Number of rows whose integer column holds value.
int countWithInt(const Qelvektori& table, int column, int value);
// First row whose integer column holds value; -1 when none.
int firstWithInt(const Qelvektori& table, int column, int value);
// Deletes the rows whose position (the real column given) is greater than x.
void deleteBeyond(Qelvektori& table, int positionColumn, double x);

} // namespace rowfilter
