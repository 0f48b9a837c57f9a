// Row selections shared by the row tables: delete, count or find the rows
// whose integer column holds a value, or whose position (real column 0)
// lies beyond a point.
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

// Deletes the rows whose integer column holds value.
void deleteWithInt(Qelvektori& table, int column, int value);
// Number of rows whose integer column holds value.
int countWithInt(const Qelvektori& table, int column, int value);
// First row whose integer column holds value; -1 when none.
int firstWithInt(const Qelvektori& table, int column, int value);
// Deletes the rows whose position (real column 0) is greater than x.
void deleteBeyond(Qelvektori& table, double x);

} // namespace rowfilter
