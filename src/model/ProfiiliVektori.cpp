/*
 * Looks up, adds and deletes rows of rectangular sections on top of SectionLibrary, which holds
 * the rows and the active row. ShowOrAdd searches by plies and rounded sizes; only when no row
 * matches does it take a line from NewRowLine, check its name and pass it to AddLine. Search and
 * new line both round with KeptSize, so a row added once is found again by the same call. The type
 * filter and the sort mode work on the plies, the first integer of a row.
 */
#include "ProfiiliVektori.h"

#include "numbers.h"

#include <cmath>

#include <string>

ProfiiliVektori::ProfiiliVektori(int capacity, int growthStep)
    : SectionLibrary(capacity, growthStep)
{
    SetColumns(1, 2, 10);
}

int ProfiiliVektori::InsertPosition(const Qelalkio& row) const
{
    return TypeSortedPosition(row, sortMode);
}

bool ProfiiliVektori::ExtraFits(const Qelalkio& row) const
{
    return typeFilter < 1 || row.ints[ProfileInt::Plies] == typeFilter;
}

void ProfiiliVektori::AppendFilterSettings(std::vector<double>& settings) const
{
    SectionLibrary::AppendFilterSettings(settings);
    settings.push_back(static_cast<double>(typeFilter));
}

void ProfiiliVektori::DeleteType(int type)
{
    // Runs from the last row down, since a deletion moves the rows behind it and an upward loop
    // would skip one.
    for (int i = rowCount - 1; i >= 0; --i)
        if (type == 0 || GetInt(i, ProfileInt::Plies) == type)
            DeleteRow(i);
    if (activeRow >= rowCount)
        activeRow = -1;
}

namespace {

// A size of a row that ShowOrAdd adds, as the row keeps it [mm].
double KeptSize(double mm)
{
    // Rounds to the nearest tenth: 50.04 becomes 50.0 and 50.06 becomes 50.1.
    return std::round(mm * 10.0) / 10.0;
}

// A size in a row's name: whole millimetres alone, else with the decimals
// it has (to two), so that two sizes apart give two names.
std::string SizeInName(double mm)
{
    const double tenths = mm * 10.0;
    // 50 gives "50", 50.6 gives "50.6" and 63.25, a ply of 126.5 / 2, gives "63.25". The tolerance
    // is there because a tenth such as 50.6 has no exact binary value.
    const int decimals = mm == std::round(mm)                              ? 0
                         : std::fabs(tenths - std::round(tenths)) < 1e-6 ? 1
                                                                          : 2;
    return num::fixed(mm, decimals);
}

} // namespace

int ProfiiliVektori::ShowOrAdd(int visible, int plies, double width, double height, int addIfMissing,
                               std::string* problem)
{
    // Emptied first, so a text found in it after the call comes from the name clash below.
    if (problem)
        problem->clear();
    // Sizes are compared as an added row keeps them: a size given finer
    // than that finds the row it would add, and adds no second one.
    const double b = KeptSize(width), h = KeptSize(height);
    for (int i = 0; i < rowCount; ++i) {
        // Exact comparison of reals works here because both sides went through the same rounding.
        // With several matching rows the first one is taken.
        if (GetInt(i, ProfileInt::Plies) == plies && KeptSize(GetReal(i, ProfileReal::Width)) == b &&
            KeptSize(GetReal(i, ProfileReal::Height)) == h) {
            if (GetInt(i, ProfileInt::Visible) != visible)
                SetInt(i, ProfileInt::Visible, visible);
            return i;
        }
    }
    // NewRowLine divides the width by the plies, so a count below 1 must not get there.
    if (!addIfMissing || plies < 1)
        return -1;
    const std::string line = NewRowLine(visible, plies, width, height);
    // The name is the first field; the cut holds only while separator is the ";" that NewRowLine
    // writes.
    const std::string name = line.substr(0, line.find(separator));
    if (const int named = RowOfName(name); named >= 0) {
        if (problem) {
            const auto size = [](double w, double d, int n) {
                return num::general(w, 6) + " x " + num::general(d, 6) + " mm (" + std::to_string(n) +
                       (n == 1 ? " ply)" : " plies)");
            };
            const char* other = GetText(named, SectionText::Name);
            *problem = "the library holds a section \"" + std::string(other ? other : "") + "\" of " +
                       size(GetReal(named, ProfileReal::Width), GetReal(named, ProfileReal::Height),
                            GetInt(named, ProfileInt::Plies)) +
                       ", and the section this row adds, of " + size(b, h, plies) +
                       ", would have the same name; a library holds one section of a name";
        }
        return -1;
    }
    const int pos = AddLine(line);
    return pos >= 0 ? pos : -1;
}

std::string ProfiiliVektori::NewRowLine(int visible, int plies, double width, double height)
{
    const double b = KeptSize(width), h = KeptSize(height);
    std::string line;
    // The name gives the width of one ply, the width field the total: 2 plies of 101.2 by 250 are
    // named "2x50.6x250" and keep 101.2 as width.
    if (plies == 1)
        line = SizeInName(b) + "x" + SizeInName(h);
    else
        line = std::to_string(plies) + "x" + SizeInName(b / plies) + "x" + SizeInName(h);
    line += ";" + std::to_string(plies) + ";" + std::to_string(visible) + ";" + num::fixed(b, 1) + ";" +
            num::fixed(h, 1);
    // The zeros also fill the ply gap and the block height, so an added section starts without a
    // gap.
    for (int k = 0; k < 23; ++k)
        line += ";0";
    return line;
}
