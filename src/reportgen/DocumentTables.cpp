/*
 * Sets the column layout of the three command tables and derives two things from recorded rows:
 * the bounding box of a drawing and a text listing of PDF commands. Both work on the rows present
 * at the time of the call. The box is stored in bounds and goes stale when rows are added later,
 * so ComputeBounds has to run again after recording; the listing is built anew on each call.
 */
#include "DocumentTables.h"

#include "DocumentCommands.h"
#include "numbers.h"

#include <algorithm>
#include <cstring>

namespace folivex {

RtfCmdsVektori::RtfCmdsVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(3, 5, 5);
}

DrawCmdsVektori::DrawCmdsVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    // The counts are texts, integers and reals, in that order. An arc's four points need reals 0
    // to 7.
    SetColumns(1, 5, 10);
}

void DrawCmdsVektori::ComputeBounds()
{
    // The box starts inside out so that the first point sets both ends: x = 10 gives min(1e9, 10)
    // = 10 and max(-1e9, 10) = 10.
    bounds = {1e9, -1e9, 1e9, -1e9};
    auto extend = [this](double x, double y) {
        bounds[MinX] = std::min(bounds[MinX], x);
        bounds[MaxX] = std::max(bounds[MaxX], x);
        bounds[MinY] = std::min(bounds[MinY], y);
        bounds[MaxY] = std::max(bounds[MaxY], y);
    };
    for (int r = 0; r < rowCount; ++r) {
        auto real = [this, r](int column) { return GetReal(r, column); };
        switch (GetInt(r, CommandInt::Code)) {
        case DrawLineCode:
        case DrawRectCode:
        case DrawEllipseCode:
        case DrawDimensionCode:
            extend(real(0), real(1));
            extend(real(2), real(3));
            break;
        case DrawArcCode:
            for (int p = 0; p < 4; ++p)
                extend(real(2 * p), real(2 * p + 1));
            break;
        case DrawCircleCode:
            // Reals 0 and 1 are the centre and real 2 the radius: centre (50, 40) with radius 10
            // spans x 40 to 60 and y 30 to 50.
            extend(real(0) - real(2), real(1) - real(2));
            extend(real(0) + real(2), real(1) + real(2));
            break;
        case DrawAddPolygonPointCode:
        case DrawTextCode:
            extend(real(0), real(1));
            break;
        default:
            break;
        }
    }
}

PdfCmdsVektori::PdfCmdsVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(3, 5, 5);
}

std::string PdfCmdsVektori::ListingLine(int row) const
{
    if (row < 0 || row >= rowCount)
        return {};
    std::string line = "Command " + std::to_string(GetInt(row, CommandInt::Code)) + " ";
    const char* name = GetText(row, PdfCommandText::Name);
    line += "(" + std::string(name ? name : "") + ")";
    for (int t = 0; t < 2; ++t) {
        const char* text = GetText(row, t);
        // The length test also keeps the "?" of an unfilled text out of the line.
        if (text && std::strlen(text) >= 2)
            line += "," + std::string(text);
    }
    for (int k = 0; k < 5; ++k)
        line += "," + num::fixed(GetReal(row, k), 1);
    return line;
}

std::vector<std::string> PdfCmdsVektori::Listing() const
{
    std::vector<std::string> lines;
    for (int r = 0; r < rowCount; ++r)
        lines.push_back(ListingLine(r));
    return lines;
}

} // namespace folivex
