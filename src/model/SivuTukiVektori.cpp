/*
 * Holds a member's lateral supports (type 1) and marked positions (type 2) in one table.
 * InsertPosition picks the place that keeps rows sorted by type and then by x, and FindAt counts
 * on each type being one unbroken block. CheckRow judges a single row against the span without
 * touching the table.
 */
#include "SivuTukiVektori.h"
#include "ValueRanges.h"

#include "RowFilters.h"

#include <cmath>

SivuTukiVektori::SivuTukiVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(1, 2, 5);
}

int SivuTukiVektori::Clear()
{
    currentRow = -1;
    return Qelvektori::Clear();
}

// A row equal in type and x goes after those present. With rows (1, 0), (1, 2000), (2, 500), a new
// (1, 1000) gets index 1.
int SivuTukiVektori::InsertPosition(const Qelalkio& row) const
{
    const int type = row.ints.empty() ? 0 : row.ints[LateralInt::Type];
    const double x = row.reals.empty() ? 0.0 : row.reals[LateralReal::X];
    for (int i = 0; i < rowCount; ++i) {
        const int t = GetInt(i, LateralInt::Type);
        if (t > type || (t == type && GetReal(i, LateralReal::X) > x))
            return i;
    }
    return rowCount;
}

// The result counts within the type, not the table: a match in row 3 with the type starting at row
// 2 gives 1. Code 0 accepts every restraint; -1 means no match.
int SivuTukiVektori::FindAt(int type, double x, double tolerance, int code) const
{
    for (int i = 0; i < rowCount; ++i) {
        if (GetInt(i, LateralInt::Type) != type || (code != 0 && GetInt(i, LateralInt::Restraint) != code))
            continue;
        if (valuerange::Within(GetReal(i, LateralReal::X), x, tolerance))
            return i - FirstOfType(type);
    }
    return -1;
}

void SivuTukiVektori::DeleteBeyond(double x)
{
    rowfilter::deleteBeyond(*this, LateralReal::X, x);
}

void SivuTukiVektori::DeleteType(int type)
{
    rowfilter::deleteWithInt(*this, 0, type);
}

int SivuTukiVektori::CountType(int type) const
{
    return rowfilter::countWithInt(*this, 0, type);
}

int SivuTukiVektori::FirstOfType(int type) const
{
    return rowfilter::firstWithInt(*this, 0, type);
}

RowCheck SivuTukiVektori::CheckRow(const Qelalkio& row, int number, double spanLength)
{
    const int type = RowInt(row, LateralInt::Type);
    const std::string what = type == 1   ? "Lateral support " + std::to_string(number)
                             : type == 2 ? "Marked position " + std::to_string(number)
                                         : std::string("The row");
    if (RowCheck kind = RowCode(what, "type", type, {1, 2}, "1 a lateral support, 2 a marked position"); !kind.Usable())
        return kind;
    const double x = RowReal(row, LateralReal::X);
    if (!RowOnMember(x, spanLength))
        return RowOutside(what, x, spanLength);
    // The restraint code is checked for lateral supports alone; a marked position may hold any
    // value there.
    if (type != 1)
        return {};
    return RowCode(what, "restraint code", RowInt(row, LateralInt::Restraint), LateralRestraints,
                   "6001000 the upper edge, 6002000 the lower edge, 6003000 both edges, 6004000 both edges at a "
                   "support");
}
