/*
 * Turns project data into the plain values the figures draw from, and puts labels and polygons on
 * the canvas. The geometry is copied once into a struct, with non-finite pitch, length and section
 * heights replaced by zero. Label placing is split in two: LabelBox computes the box and records
 * it, and WriteLabel draws at that box's top left corner.
 */
#include "DrawingSupport.h"

#include "Drawing.h"

#include "QELPUU_data.h"

#include <cmath>
#include <vector>

namespace drawing {

double MemberGeometry::HeightAt(double x) const
{
    if (!tapered)
        return h;
    if (taperType != 0)
        return MemberHeightAt(x, H1, H2, H3, ridge, L);
    // Type 0 has no ridge of its own, so the full length is passed as the ridge position.
    return MemberHeightAt(x, H1, H2, H3, L, L);
}

MemberGeometry ReadGeometry(QELPUU_data& p)
{
    MemberGeometry g;
    g.pitch = p.geometry.pitchAngle;
    if (!std::isfinite(g.pitch))
        g.pitch = 0.0;
    g.c = std::cos(Radians(g.pitch));
    g.s = std::sin(Radians(g.pitch));
    // Exact values at the two angles the figures treat apart.
    if (g.pitch == 90.0) {
        // The cosine of the rounded right angle is about 6e-17, not zero.
        g.c = 0.0;
        g.s = 1.0;
    }
    g.L = std::isfinite(p.geometry.spanLength) ? p.geometry.spanLength : 0.0;
    p.CurrentSectionDimensions(nullptr, nullptr, &g.h, nullptr, 1, -1.0, 0);
    p.CurrentSectionDimensions(nullptr, nullptr, &g.h1, nullptr, 1, -1.0, 1);
    if (!std::isfinite(g.h))
        g.h = 0.0;
    if (!std::isfinite(g.h1))
        g.h1 = 0.0;
    g.typeCode = p.StructureTypeCode();
    g.tapered = g.typeCode == 6;
    if (g.tapered) {
        const auto& tv = p.taperedValues;
        // Converting NaN or a value too large for int is undefined, so the range is tested before
        // the cast.
        g.taperType = std::isfinite(tv[1]) && std::fabs(tv[1]) < 1.0e6 ? static_cast<int>(tv[1]) : 0;
        g.H1 = tv[3];
        g.H2 = tv[4];
        g.H3 = tv[5];
        // Needs g.L from above: a negative position means mid-length, so -1 with L = 8000 gives
        // 4000.
        g.ridge = tv[6] < 0.0 ? g.L / 2.0 : tv[6];
    }
    return g;
}

bool LabelBox(Canvas& canvas, Qeldraw1& q, double wx, double wy, const std::string& text, Align align, bool raised,
              int shift, PlacedLabels* placed, bool downwards, PlacedLabels::Box& box)
{
    if (text.empty())
        return false;
    // Converts wx and wy in place; from here on they are device units.
    q.WorldToDevice(wx, wy);
    if (!std::isfinite(wx) || !std::isfinite(wy) || std::fabs(wx) > 1e9 || std::fabs(wy) > 1e9)
        return false;
    int X = static_cast<int>(wx), Y = static_cast<int>(wy);
    const int tw = q.TextWidth(&canvas, text);
    const int th = q.TextHeight(&canvas, text);
    if (align == Align::Centre)
        X -= static_cast<int>(tw * 0.5);
    else if (align == Align::End)
        X -= tw;
    // Y is the label's top edge and grows upwards: anchor 100 and height 20 give a box from 100 to
    // 120 when raised, else 80 to 100.
    if (raised)
        Y += th;
    Y += shift;
    // A label near an edge is moved inside the picture rather than cut
    // (small pictures leave less room beside the member than the labels need).
    double left = q.XMin(), right = q.XMax(), y0 = 0.0, y1 = 0.0;
    q.WorldToDevice(left, y0);
    q.WorldToDevice(right, y1);
    if (std::isfinite(left) && std::isfinite(right) && right - left > tw) {
        const int lo = static_cast<int>(std::ceil(std::min(left, right)));
        // A unit inside the edge: the last column of units is the edge itself.
        const int hi = static_cast<int>(std::floor(std::max(left, right))) - 1;
        if (X < lo)
            X = lo;
        else if (X + tw > hi)
            X = hi - tw;
    }
    box = {X, Y - th, X + tw, Y};
    // Comes after the sideways move, so that the box is tested and recorded in its final column.
    if (placed)
        box = placed->Place(box, downwards);
    return true;
}

void WriteLabel(Canvas& canvas, Qeldraw1& q, double wx, double wy, const std::string& text, Align align,
                bool raised, int shift, PlacedLabels* placed, bool downwards)
{
    PlacedLabels::Box box;
    if (LabelBox(canvas, q, wx, wy, text, align, raised, shift, placed, downwards, box))
        q.DrawText(&canvas, box.left, box.top, text);
}

void Polygon(Canvas& canvas, Qeldraw1& q, std::initializer_list<double> xy)
{
    const std::vector<double> v(xy);
    // An odd last value is dropped.
    const int n = static_cast<int>(v.size() / 2);
    // Three values a point; the third stays zero.
    std::vector<double> storage(static_cast<std::size_t>(n) * 3, 0.0);
    auto* points = reinterpret_cast<double(*)[3]>(storage.data());
    for (int i = 0; i < n; ++i) {
        points[i][0] = v[2 * i];
        points[i][1] = v[2 * i + 1];
    }
    q.DrawPolygon(&canvas, points, n, 0, 1);
}

} // namespace drawing
