/*
 * Keeps the table of parts fixed along a member and answers lookups by position and kind over it.
 * InsertPosition gives a new row its place by x1, and the lookups scan in row order, so a search
 * that stops at its first hit returns the one with the lowest x1. ImportKeyedLine turns one text
 * line into one row: KindOfName picks the kind, FindNear looks for a clip to merge with, and
 * AddRow stores the result. ApplySettings has to run before the lines it should affect, because
 * rows already imported keep their values. ZeroValues resets the check results that MaxValue
 * searches.
 */
#include "LisaOsatVektori.h"
#include "ValueRanges.h"

#include "NumberedSettings.h"
#include "TextParsing.h"
#include "Qellukuvektori.h"
#include "numbers.h"
#include "textcase.h"

#include <cmath>

namespace {

// The wildcard works one way: a requested 0 accepts every row, but a row stored with kind 0 does
// not match a request for kind 3.
bool kindMatches(int kind, int rowKind)
{
    return kind == 0 || kind == rowKind;
}

} // namespace

LisaOsatVektori::LisaOsatVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(3, 5, 10);
}

int LisaOsatVektori::Clear()
{
    // An index kept from before would point at a row that is gone.
    currentRow = -1;
    return Qelvektori::Clear();
}

int LisaOsatVektori::InsertPosition(const Qelalkio& row) const
{
    const double x1 = row.reals.empty() ? 0.0 : row.reals[PartReal::X1];
    // The comparison is strict, so with x1 at 100, 200, 200 a new 200 passes all three rows and
    // gets index 3.
    for (int i = 0; i < rowCount; ++i)
        if (GetReal(i, PartReal::X1) > x1)
            return i;
    return rowCount;
}

// Returns the first match in row order, which need not be the closest one; Nearest answers that
// question.
int LisaOsatVektori::FindNear(double x, double distance, int kind) const
{
    for (int i = 0; i < rowCount; ++i)
        if (kindMatches(kind, GetInt(i, PartInt::Kind)) &&
            valuerange::WithinRange(x, GetReal(i, PartReal::X1), GetReal(i, PartReal::X2), distance))
            return i;
    return -1;
}

void LisaOsatVektori::ZeroValues(int kind)
{
    for (int i = 0; i < rowCount; ++i) {
        if (!kindMatches(kind, GetInt(i, PartInt::Kind)))
            continue;
        const Qelalkio* r = Row(i);
        // The whole list is copied so that positions, dimensions and value go back unchanged with
        // the three cleared results.
        std::vector<double> reals = r->reals;
        reals[PartReal::Utilisation] = reals[PartReal::Force1] = reals[PartReal::Force2] = 0.0;
        SetRow(i, nullptr, reals, nullptr);
    }
}

double LisaOsatVektori::MaxValue(int kind, double* outReal6, double* outReal7, double* outX1) const
{
    // Starting at 0.0 with a strict comparison means rows without a result never win, and of equal
    // maxima the first row is kept: 40, 85, 85 gives row 1.
    double best = 0.0;
    int bestRow = -1;
    for (int i = 0; i < rowCount; ++i)
        if (kindMatches(kind, GetInt(i, PartInt::Kind)) && GetReal(i, PartReal::Utilisation) > best) {
            best = GetReal(i, PartReal::Utilisation);
            bestRow = i;
        }
    if (bestRow < 0)
        return 0.0;
    if (outReal6)
        *outReal6 = GetReal(bestRow, PartReal::Force1);
    if (outReal7)
        *outReal7 = GetReal(bestRow, PartReal::Force2);
    if (outX1)
        *outX1 = GetReal(bestRow, PartReal::X1);
    return best;
}

// Compares exactly, so 0 is no wildcard here, unlike in FindNear, ZeroValues and MaxValue.
int LisaOsatVektori::CountKind(int kind) const
{
    int n = 0;
    for (int i = 0; i < rowCount; ++i)
        if (GetInt(i, PartInt::Kind) == kind)
            ++n;
    return n;
}

int LisaOsatVektori::NthOfKind(int kind, int n) const
{
    if (n < 1)
        return -1;
    // n counts down only on rows of the kind, since && skips the decrement otherwise. For kinds 1,
    // 2, 1 and n = 2, row 0 lowers n to 1 and row 2 lowers it to 0, so the result is 2.
    for (int i = 0; i < rowCount; ++i)
        if (GetInt(i, PartInt::Kind) == kind && --n == 0)
            return i;
    return -1;
}

// Case and surrounding blanks do not matter. Any other text, including an empty one, counts as a
// clip, and import then gives it the clip value.
int LisaOsatVektori::KindOfName(const std::string& name)
{
    const std::string k = textcase::lower(Trim(name));
    if (k == "nail")
        return Nail;
    if (k == "bolt")
        return Bolt;
    if (k == "screw")
        return Screw;
    return Clip;
}

RowCheck LisaOsatVektori::CheckRow(const Qelalkio& row, int number, double spanLength)
{
    const std::string what = "Part " + std::to_string(number);
    if (RowCheck kind = RowCode(what, "kind", RowInt(row, PartInt::Kind), {Clip, Screw, Bolt, Nail},
                                "1 a clip, 2 a screw, 3 a bolt, 4 a nail");
        !kind.Usable())
        return kind;
    for (const int end : {PartReal::X1, PartReal::X2})
        if (const double x = RowReal(row, end); !RowOnMember(x, spanLength))
            return RowOutside(what + (end == PartReal::X1 ? " (its start)" : " (its end)"), x, spanLength);
    return {};
}

int LisaOsatVektori::ImportKeyedLine(int key, const std::string& text, const KeyedImportState& state)
{
    if (key != 106)
        return 0;
    if (textcase::lower(Trim(text)) == "delete_all") {
        Clear();
        return 1;
    }
    // The leading 8 is the number of fields that follow: three texts and five reals.
    static const int order[] = {8, FieldText, FieldText, FieldText, FieldReal, FieldReal,
                                FieldReal, FieldReal, FieldReal, 0};
    std::vector<std::string> t;
    std::vector<double> r;
    if (SplitFields(';', text, order, &t, &r, nullptr, 0) != 0)
        return -1;
    // The line's text order differs from the column order, so the texts are rearranged before
    // AddRow.
    const std::string& second = t[0];
    const std::string& kindName = t[1];
    std::string name = t[2];
    const int kind = KindOfName(kindName);
    double x1 = r[0];
    double x2 = r[1];
    // Counting from the far end mirrors the part, and the ends swap so that x1 stays the smaller:
    // on a span of 6000, 1000..1200 becomes 4800..5000.
    if (state[0] > 0.0) {
        x1 = state[1] - r[1];
        x2 = state[1] - r[0];
    }
    double value = r[4] * 1000.0;
    int merged = -1;  // row of the clip the new one merges with
    if (kind == Clip) {
        value = clipValue;
        merged = FindNear(x1, mergeDistance, Clip);
        if (merged >= 0) {
            // The pair becomes a point halfway between the two x1 values: clips at 1000 and 1040
            // that merge end up at 1020.
            x1 = x2 = (GetReal(merged, PartReal::X1) + x1) / 2.0;
            value = doubleClipFactor * clipValue;
            name = "2x" + name;
        }
    }
    // The values are stored as given (the call's check holds them to their
    // ranges).
    const char* texts[] = {name.c_str(), second.c_str(), kindName.c_str()};
    const int ints[] = {kind};
    const double reals[] = {x1, x2, r[2], r[3], value};
    const int added = AddRow(texts, reals, ints);
    if (added < 0)
        return -1;
    // The old clip goes only once the merged pair is in the table; the pair
    // sorts before it when its x1 is smaller, which moves the old clip one
    // row down.
    if (merged >= 0)
        DeleteRow(added <= merged ? merged + 1 : merged);
    return 1;
}

int LisaOsatVektori::Nearest(double x, double* outX1, int skip) const
{
    double best = 1e6;
    int bestRow = -1;
    for (int i = 0; i < rowCount; ++i) {
        // The skipped row gets a distance above the starting limit of 1e6, so it can never be
        // chosen, not even when it is the only row.
        const double d = i == skip ? 1.1e6 : std::fabs(GetReal(i, PartReal::X1) - x);
        if (d <= best) {
            best = d;
            bestRow = i;
        }
    }
    if (outX1)
        *outX1 = bestRow >= 0 ? GetReal(bestRow, PartReal::X1) : -99999.0;
    return bestRow;
}

void LisaOsatVektori::ApplySettings(const Qellukuparivektori& settings)
{
    double v = 0.0;
    if (settings.Get(setting::ClipMergeDistance, v))
        mergeDistance = v;
    if (settings.Get(setting::ClipValue, v))
        clipValue = v;
    if (settings.Get(setting::DoubleClipFactor, v))
        doubleClipFactor = v;
}
