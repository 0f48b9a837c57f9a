// The verdict of a table's row check: whether a row describes something the
// member can really have and, when it does not, why, in plain English. Each
// table that can hold an impossible row declares its check next to itself;
// the input-file reader refuses a file with such a row, and the editing
// dialogs ask the same checks before they take a row.
#pragma once

#include "Qelvektori.h"
#include "numbers.h"
#include "ValueRanges.h"

#include <initializer_list>
#include <string>
#include <utility>

// Codes of a refused row; 0 (RowUsable) when the row can be used.
enum RowCheckCode {
    RowUsable = 0,
    RowOutsideMember = -1,        // a position outside the member (0 to the span length)
    RowNegativeSize = -2,         // a width or depth below 0
    RowSizeNotPositive = -3,      // a size that must be above 0 is 0 or below
    RowUnknownKind = -4,          // a kind that does not exist
    RowUnknownDirection = -5,     // a load direction that does not exist
    RowUnknownLoadCase = -6,      // a load of a load case the project does not have
    RowImpossibleDimension = -7,  // a section dimension that is not a usable length
    RowImpossibleAngle = -8,      // a cut angle the geometry cannot take
};

struct RowCheck {
    int code = RowUsable;
    std::string message;  // empty when the row is usable

    bool Usable() const { return code == RowUsable; }
    static RowCheck Refused(int code, std::string message) { return RowCheck{code, std::move(message)}; }
};

// A cell of a row by its column, with a default for a column the row lacks.
inline int RowInt(const Qelalkio& row, int column)
{
    return column < static_cast<int>(row.ints.size()) ? row.ints[static_cast<std::size_t>(column)] : 0;
}
inline double RowReal(const Qelalkio& row, int column)
{
    return column < static_cast<int>(row.reals.size()) ? row.reals[static_cast<std::size_t>(column)] : 0.0;
}
inline std::string RowText(const Qelalkio& row, int column)
{
    const auto c = static_cast<std::size_t>(column);
    return c < row.texts.size() && row.texts[c] ? *row.texts[c] : std::string();
}

// A length or value as a message shows it: as written, without trailing
// zeros ("-3000", "0.5", "1e+308").
inline std::string RowValueText(double value)
{
    return num::general(value, 10);
}

// A field that holds one of a table's codes (a kind, a restraint code, a
// direction): a value that is none of them would give the row another
// meaning, so the row is refused, naming the field, the value and the codes
// there are: "Support 2 has the restraint code -5, which does not exist
// (6111000 pinned, ...)." codes lists the codes with their meaning as the
// message shows them. Usable when the value is one of codes.
template <typename Codes>
RowCheck RowCode(const std::string& what, const char* field, double value, const Codes& codes,
                 const std::string& meanings)
{
    for (const auto code : codes)
        if (value == static_cast<double>(code))
            return {};
    return RowCheck::Refused(RowUnknownKind, what + " has the " + field + " " + RowValueText(value) +
                                                 ", which does not exist (" + meanings + ").");
}
inline RowCheck RowCode(const std::string& what, const char* field, double value, std::initializer_list<int> codes,
                        const std::string& meanings)
{
    return RowCode<std::initializer_list<int>>(what, field, value, codes, meanings);
}

// Positions are taken as inside the member up to this far beyond its ends
// (mm): a position that near an end stands at the end (ValueRanges.h).
constexpr double RowPositionTolerance = valuerange::SamePosition;
// The first versions wrote a notch's place to the whole millimetre and the
// member's length to the hundredth: in their files a place at an end of the
// member may lie up to this far beyond it [mm]. The input-file reader takes
// such a place as the end, and tells it.
constexpr double RowPlaceRounding = 0.51;

// The largest section dimension the program takes (mm); it is also the
// longest span the input file takes. Anything beyond is a typing or file
// error, and its powers (h^3, h^4) would run out of the number range.
constexpr double MaxSectionDimension = 100000.0;

// The largest value a data file holds (the stiffness of the largest I-joist
// sections is near 2e12 N mm2); anything beyond is damage.
constexpr double MaxDataValue = 1e14;

// True when a position lies on a member of that span length.
inline bool RowOnMember(double x, double spanLength)
{
    return valuerange::WithinRange(x, 0.0, spanLength, RowPositionTolerance);
}

// "<what> lies at <x> mm, outside the member (0 to <L> mm)."
inline RowCheck RowOutside(const std::string& what, double x, double spanLength)
{
    return RowCheck::Refused(RowOutsideMember, what + " lies at " + RowValueText(x) +
                                                   " mm, outside the member (0 to " +
                                                   RowValueText(spanLength) + " mm).");
}
