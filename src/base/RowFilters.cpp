/*
 * Selects rows by one column's value: the deletions hand a test to deleteWhere, which walks the
 * table, while the count and the search scan upward from row 0 and change nothing.
 */
#include "RowFilters.h"

namespace rowfilter {

void deleteWithInt(Qelvektori& table, int column, int value)
{
    deleteWhere(table, [&](int i) { return table.GetInt(i, column) == value; });
}

int countWithInt(const Qelvektori& table, int column, int value)
{
    int n = 0;
    for (int i = 0; i < table.rowCount; ++i)
        if (table.GetInt(i, column) == value)
            ++n;
    return n;
}

int firstWithInt(const Qelvektori& table, int column, int value)
{
    for (int i = 0; i < table.rowCount; ++i)
        if (table.GetInt(i, column) == value)
            return i;
    return -1;
}

void deleteBeyond(Qelvektori& table, int positionColumn, double x)
{
    // A row exactly at x stays.
    deleteWhere(table, [&](int i) { return table.GetReal(i, positionColumn) > x; });
}

} // namespace rowfilter
