#include "ReikaVektori.h"
#include "ValueRanges.h"

#include "RowFilters.h"
#include "TextParsing.h"
#include "numbers.h"

#include <cmath>

ReikaVektori::ReikaVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(1, 5, 5);
}

int ReikaVektori::Clear()
{
    currentRow = -1;
    return Qelvektori::Clear();
}

int ReikaVektori::InsertPosition(const Qelalkio& row) const
{
    const double x = row.reals.empty() ? 0.0 : row.reals[HoleReal::X];
    for (int i = 0; i < rowCount; ++i)
        if (GetReal(i, HoleReal::X) > x)
            return i;
    return rowCount;
}

int ReikaVektori::FindAt(double x, double tolerance) const
{
    for (int i = 0; i < rowCount; ++i) {
        const double tol = tolerance < 0.0 ? GetReal(i, HoleReal::Width) / 2.0 : tolerance;
        if (valuerange::Within(GetReal(i, HoleReal::X), x, tol))
            return i;
    }
    return -1;
}

double ReikaVektori::CentreHeight(int row, double memberHeight) const
{
    if (row < 0 || row >= rowCount)
        return 0.0;
    const double e = GetReal(row, HoleReal::EdgeDistance);
    switch (GetInt(row, HoleInt::EdgeReference)) {
    case 1:
        return e + memberHeight / 2.0;
    case 2:
        return e - memberHeight / 2.0;
    default:
        return e;
    }
}

void ReikaVektori::DeleteBeyond(double x)
{
    rowfilter::deleteBeyond(*this, HoleReal::X, x);
}

int ReikaVektori::ImportKeyedLine(int key, const std::string& text, const KeyedImportState& state)
{
    if (key != 101)
        return 0;
    static const int order[] = {6, FieldText, FieldInt, FieldReal, FieldReal, FieldReal, FieldReal, 0};
    std::vector<std::string> t;
    std::vector<double> r;
    std::vector<int> n;
    if (SplitFields(';', text, order, &t, &r, &n, 0) != 0)
        return -1;
    const int kind = n[0];
    int shape = kind - 1;
    int edge = 0;
    if (kind >= 1 && kind <= 6) {
        shape = (kind - 1) % 2;  // odd kinds round, even kinds rectangular
        edge = (kind - 1) / 2;
    }
    // The values are stored as given, as the structure dialog stores them
    // (the call's check holds them to its ranges); a round hole's height is
    // its width.
    double x = r[0];
    const double width = r[1];
    double height = r[2];
    if (state[0] > 0.0)
        x = state[1] - x;
    if (shape == 0)
        height = width;
    const char* texts[] = {t[0].c_str()};
    const int ints[] = {shape, edge, 0, 0, 0};
    const double reals[] = {x, width, height, r[3], 0.0};
    return AddRow(texts, reals, ints) >= 0 ? 1 : -1;
}

RowCheck ReikaVektori::CheckRow(const Qelalkio& row, int number, double spanLength)
{
    const std::string what = "Hole " + std::to_string(number);
    if (RowCheck shape = RowCode(what, "shape", RowInt(row, HoleInt::Shape), {0, 1}, "0 round, 1 rectangular");
        !shape.Usable())
        return shape;
    if (RowCheck edge = RowCode(what, "edge reference", RowInt(row, HoleInt::EdgeReference), {0, 1, 2},
                                "0, 1 and 2, the references the hole dialog offers");
        !edge.Usable())
        return edge;
    const double x = RowReal(row, HoleReal::X);
    if (!RowOnMember(x, spanLength))
        return RowOutside(what, x, spanLength);
    const double width = RowReal(row, HoleReal::Width);
    const double height = RowReal(row, HoleReal::Height);
    if (!(width > 0.0))
        return RowCheck::Refused(RowSizeNotPositive, what + " has a width of " + RowValueText(width) +
                                                         " mm; a hole's width and height must be above 0.");
    // A round hole's height and diameter are its width: the structure
    // dialog stores its height as 0, and an imported one carries the width.
    if (RowInt(row, HoleInt::Shape) == 0) {
        if (!(height >= 0.0))
            return RowCheck::Refused(RowNegativeSize, what + " is round and has a height of " +
                                                          RowValueText(height) +
                                                          " mm; a round hole's height is its width, "
                                                          "stored as 0 or above.");
        return {};
    }
    if (!(height > 0.0))
        return RowCheck::Refused(RowSizeNotPositive, what + " has a height of " + RowValueText(height) +
                                                         " mm; a hole's width and height must be above 0.");
    return {};
}

RowCheck ReikaVektori::CheckUserPoint(const Qelalkio& row, int number, double spanLength)
{
    const std::string what = "Result point " + std::to_string(number);
    if (RowCheck kind = RowCode(what, "kind", RowInt(row, UserPointInt::Kind), {0, UserPointGivenForces},
                                "0 a point of results, 1 a point of given forces");
        !kind.Usable())
        return kind;
    const double x = RowReal(row, UserPointReal::X);
    if (!RowOnMember(x, spanLength))
        return RowOutside(what, x, spanLength);
    return {};
}
