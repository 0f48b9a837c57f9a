// Origin axes, pointer coordinates, dimension chains and the detail ticks of
// the zoomed view.
#include "Drawing.h"
#include "DrawingSupport.h"

#include "QELPUU_data.h"
#include "Qellukuvektori.h"
#include "ValueRanges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace drawing;

namespace {

// Turns positions along a member into dimension chains and tick lines, and also draws the origin
// cross and formats the pointer's world coordinates. DrawDimensionLines gathers distinct
// positions, splits them into x and y parts by the pitch and hands both lists to
// DrawDimensionChain, which draws lines and ticks first and labels afterwards. DrawZoomTicks
// collects only positions inside the visible box and leaves sorting and duplicate removal to
// DrawTickChain. Geometry is computed in world millimetres; label sizes and label boxes are in the
// mapping's logical units, so anchors pass through WorldToDevice before text offsets are added.
std::vector<double> Values(const Qellukuvektori& list)
{
    // Only the first count entries are copied, so count must not exceed the size of values.
    return std::vector<double>(list.values.begin(), list.values.begin() + list.count);
}

bool Finite(double v) { return std::isfinite(v); }

// A logical point that fits an int (the device clips what lies beyond).
bool Writable(double X, double Y)
{
    // The bound also leaves room below the int limit of about 2.147e9 for the label offsets added
    // after the cast; converting a double outside the int range would be undefined.
    return Finite(X) && Finite(Y) && std::fabs(X) < 1.0e9 && std::fabs(Y) < 1.0e9;
}

} // namespace

std::string DimensionText(double value, int numberFormat)
{
    char buffer[64];
    // Infinity and NaN are caught before floor and the fraction test, which would have no meaning
    // for them.
    if (!Finite(value))
        return "?";
    // floor rounds downwards, so the fraction lies from 0 up to 1 for negative values too: -2.3
    // gives -2.3 - (-3) = 0.7.
    const double fraction = value - std::floor(value);
    // With format 1, 12.04 gives "12", 12.5 gives "12.5" and 12.95 gives "13"; a near-whole value
    // is rounded rather than shown with a decimal.
    if (numberFormat == 1 && !(fraction < 0.1 || fraction > 0.9))
        std::snprintf(buffer, sizeof buffer, "%.1f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

double OriginLabelEnd(QELPUU_data& project, double a)
{
    // An upright member stands left of its axis: the label goes beyond its
    // far face instead of over its foot. Otherwise the label hangs below the
    // axis, where a support at the origin stands: it ends left of the
    // symbol (a pinned one's hatch reaches 1.44 a, a clamped wall 1.5 a).
    if (project.geometry.pitchAngle >= 89.0)
        return -a - ReadGeometry(project).h;
    // With a = 10 the label ends at -17.5, which is 2.5 beyond a clamped wall reaching -15.
    return -1.75 * a;
}

int DrawOriginAxes(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, int, const DrawView* sizes)
{
    if (!canvas || !mapping || !project)
        return 0;
    Canvas& c = *canvas;
    Qeldraw1& q = *mapping;
    CanvasState state(c);
    const double a = sizes ? sizes->symbolSize : 10.0;
    SetPenColour(c, Black);
    // For an upright member the cross keeps its arm length but its centre moves half a unit left:
    // with a = 10 the vertical stroke is at x = -5 and the horizontal one runs from -15 to 5.
    if (project->geometry.pitchAngle >= 89.0) {
        q.DrawLine(&c, -1.5 * a, 0.0, 0.5 * a, 0.0);
        q.DrawLine(&c, -0.5 * a, -a, -0.5 * a, a);
    } else {
        q.DrawLine(&c, -a, 0.0, a, 0.0);
        q.DrawLine(&c, 0.0, -a, 0.0, a);
    }
    c.SetTransparentBackground(true);
    WriteLabel(c, q, OriginLabelEnd(*project, a), 0.0, "(0,0)", Align::End, false);
    return 0;
}

int DrawCursorCoordinates(Canvas* canvas, Qeldraw1* mapping, std::string* text, int pixelX, int pixelY,
                          double* point)
{
    if (!canvas || !mapping || !text)
        return 0;
    int lx = pixelX, ly = pixelY;
    // The two conversions undo the drawing path in reverse order: pixels to logical units first,
    // then logical units to world millimetres. Both work in place.
    canvas->Context().DPtoLP(lx, ly);
    double x = lx, y = ly;
    mapping->DeviceToWorld(x, y);
    if (point) {
        point[0] = x;
        point[1] = y;
    }
    char buffer[80];
    // The text shows y with its sign turned while point keeps the world value: a pointer 250 mm
    // above the origin reads -250 in the text and 250 in point[1].
    std::snprintf(buffer, sizeof buffer, "%.0f,%.0f", x, -y);
    *text = buffer;
    return 0;
}

int DrawDimensionLines(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const DrawOptions* options,
                       const DrawView* sizes)
{
    if (!canvas || !mapping || !project)
        return 0;
    QELPUU_data& p = *project;
    const MemberGeometry g = ReadGeometry(p);
    Qellukuvektori X(20, 20), Y(20, 20);
    // Places within valuerange::SamePlace of each other are one point of the
    // member, as the frame model and the spans take them: one tick, no
    // dimension of 0.
    std::vector<double> along;
    // Duplicates are judged by distance along the member, before projection, because projected
    // distances shrink: at a pitch of 60 degrees, points 100 apart are only 50 apart in x. One
    // call adds to both lists or to neither.
    auto add = [&](double x) {
        if (std::any_of(along.begin(), along.end(), [x](double v) { return valuerange::SamePlace(v, x); }))
            return;
        along.push_back(x);
        X.Add(x * g.c);
        Y.Add(x * g.s);
    };
    // The ends go in first, so a support or hole that coincides with an end is dropped and the
    // tick stays exactly on the end.
    add(0.0);
    add(g.L);
    // The ridge of a pitched roof beam, where its outline turns.
    if (g.tapered && g.taperType == 1)
        add(g.ridge);
    for (int row = 0; row < p.geometry.rowCount; ++row) {
        const int type = p.geometry.GetInt(row, GeometryInt::Type);
        if (type == RakenneVektori::Support || type == RakenneVektori::Hinge)
            add(p.geometry.GetReal(row, GeometryReal::X));
    }
    for (int row = 0; row < p.holes.rowCount; ++row)
        add(p.holes.GetReal(row, HoleReal::X));
    for (int row = 0; row < p.lateralSupports.rowCount; ++row)
        if (p.lateralSupports.GetInt(row, LateralInt::Type) == 2)
            add(p.lateralSupports.GetReal(row, LateralReal::X));
    std::vector<double> xs = Values(X), ys = Values(Y);
    // A level member has no extent in y and an upright one none in x, so that list is emptied and
    // its chain is not drawn. The comparisons are exact: a pitch of 89.5 still gives both chains.
    if (g.pitch == 0.0)
        ys.clear();
    else if (g.pitch == 90.0)
        xs.clear();
    return DrawDimensionChain(canvas, mapping, project, options, sizes, xs, ys);
}

int DrawDimensionChain(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const DrawOptions* options,
                       const DrawView* sizes, const std::vector<double>& xs, const std::vector<double>& ys)
{
    if (!canvas || !mapping || !project)
        return 0;
    Canvas& c = *canvas;
    Qeldraw1& q = *mapping;
    CanvasState state(c);
    // Without sizes the chains lie on the world axes, with ticks reaching 10 mm to each side.
    const double E = sizes ? sizes->pixelWidth : 0.0;
    const double C = sizes ? sizes->labelSize : 0.0;
    const double B = sizes ? sizes->symbolSize : 10.0;
    const int style = options ? options->chainStyle : 1;
    const int format = options ? options->numberFormat : 0;
    int hCode = options ? options->horizontalLabelMode : 0;
    int vCode = options ? options->verticalLabelMode : 0;
    // Only the vertical mode is normalised here. An unknown horizontal mode falls to the default
    // branches below, so 4 acts as 0, and 14 as 10.
    if (vCode != 0 && vCode != 1 && vCode != 10 && vCode != 11)
        vCode = 0;
    SetPenColour(c, Black);
    SetFontColour(c, Black);
    c.SetTransparentBackground(true);
    const int n = static_cast<int>(xs.size()), m = static_cast<int>(ys.size());
    std::vector<PlacedLabels::Box>* boxes = sizes ? sizes->chainBoxes : nullptr;
    // The end points are passed by value because WorldToDevice overwrites them; the line must be
    // drawn from the world values before they are converted. Rounding down on the low side and up
    // on the high side makes the box cover the whole line.
    auto line = [&](double x1, double y1, double x2, double y2) {
        q.DrawLine(&c, x1, y1, x2, y2);
        if (!boxes)
            return;
        q.WorldToDevice(x1, y1);
        q.WorldToDevice(x2, y2);
        if (Writable(x1, y1) && Writable(x2, y2))
            boxes->push_back({static_cast<int>(std::floor(std::min(x1, x2))),
                              static_cast<int>(std::floor(std::min(y1, y2))),
                              static_cast<int>(std::ceil(std::max(x1, x2))),
                              static_cast<int>(std::ceil(std::max(y1, y2)))});
    };
    // A label with its top left corner at (X, Y), w wide and h high, moved
    // the given way clear of the labels placed before where they are kept.
    PlacedLabels* placed = sizes ? sizes->chainLabels : nullptr;
    auto write = [&](int X, int Y, const std::string& text, int w, int h, PlacedLabels::Way away) {
        if (placed) {
            // Boxes run left, bottom, right, top with y up, so a top at Y puts the bottom at Y -
            // h. Place also keeps the box, which makes later labels avoid this one.
            const PlacedLabels::Box box = placed->Place({X, Y - h, X + w, Y}, away);
            X = box.left;
            Y = box.top;
        }
        q.DrawText(&c, X, Y, text);
        if (boxes)
            boxes->push_back({X, Y - h, X + w, Y});
    };

    // The list is read in the order given and is not sorted here. It must ascend, since the line
    // joins the first and last entries and the labels use differences from earlier entries.
    if (n > 0) {
        line(xs[0], E, xs[n - 1], E);
        for (double x : xs) {
            line(x, E - B, x, E + B);
            // Style 1 puts a slanted stroke through each tick. Otherwise two strokes meet at the
            // tick as an arrowhead pointing right, left out at the first position, from which the
            // running dimensions count.
            if (style == 1)
                line(x - B, E - B, x + B, E + B);
            else if (x - xs[0] > 0.0) {
                line(x - B, E - B, x, E);
                line(x - B, E + B, x, E);
            }
        }
    }
    if (m > 0) {
        line(C, ys[0], C, ys[m - 1]);
        for (double y : ys) {
            line(C - B, y, C + B, y);
            if (style == 1)
                line(C - B, y - B, C + B, y + B);
            else if (y - ys[0] > 0.0) {
                // The arrowhead points up, in the direction in which the running dimensions grow.
                line(C - B, y - B, C, y);
                line(C + B, y - B, C, y);
            }
        }
    }

    // Horizontal labels; the last position has none of its own.
    int f = 1;
    for (int i = 0; i + 1 < n; ++i) {
        // With one segment the label is both first and last: it stays centred.
        const bool first = i == 0 && n > 2, last = i == n - 2 && n > 2;
        // For positions 0, 2000 and 5000, style 1 writes 2000 and 3000, while running dimensions
        // write 2000 and 5000.
        const double v = style == 1 ? xs[i + 1] - xs[i] : xs[i + 1] - xs[0];
        if (v == 0.0)
            continue;
        const std::string text = DimensionText(v, format);
        const int w = q.TextWidth(&c, text), h = q.TextHeight(&c, text);
        bool outside = hCode >= 10 && (first || last);
        // Where the labels keep apart and it is asked, an end label wider
        // than its segment goes beyond the chain's end, where it meets no
        // label of the chain.
        if (placed && sizes->endLabelsBeyond && style == 1 && (first || last) && !outside) {
            double x1 = xs[i], y1 = E, x2 = xs[i + 1], y2 = E;
            q.WorldToDevice(x1, y1);
            q.WorldToDevice(x2, y2);
            // Both sides are in logical units, and a fifth of the text height, at least 1, is kept
            // as a gap: a label 60 wide and 20 high goes outside when its segment is narrower than
            // 64.
            outside = std::fabs(x2 - x1) < w + std::max(1, h / 5);
        }
        double ax;
        if (style == 1) {
            ax = (xs[i] + xs[i + 1]) / 2.0;
            if (outside && first)
                ax = xs[0] - B;
            if (outside && last)
                ax = xs[n - 1] + B;
        } else {
            ax = xs[i + 1] - B;
        }
        // Sets the anchor height in world units; the text height is added later in logical units
        // through dy. In mode 3 this reads f before it is flipped further down, so both steps see
        // the same side.
        double ay;
        switch (hCode % 10) {
        case 1: ay = E + B; break;
        case 3: ay = f == 1 ? E - B : E + B; break;
        case 2: ay = E; break;
        default: ay = E - B; break;
        }
        if (outside)
            ay = E;
        double X = ax, Y = ay;
        q.WorldToDevice(X, Y);
        // Must come before the casts to int below. Skipping here, as with a zero dimension, leaves
        // f alone, so the alternation counts only labels written on the chain.
        if (!Writable(X, Y))
            continue;
        int dx, dy = 0;
        // The way a label moves when it meets one placed before: away from
        // the chain, or along it for a label beyond its end.
        PlacedLabels::Way away = hCode % 10 == 1 ? PlacedLabels::Way::Up : PlacedLabels::Way::Down;
        if (style == 1) {
            // Half the width centres the label on its anchor. For an outside label 60 wide, the
            // first gets -30 - 30 = -60 and ends at the anchor, and the last gets -30 + 30 = 0 and
            // starts there.
            dx = -(w / 2);
            if (outside && first)
                dx -= w / 2, away = PlacedLabels::Way::Left;
            if (outside && last)
                dx += w / 2, away = PlacedLabels::Way::Right;
        } else {
            dx = -w;
        }
        if (outside) {
            dy = static_cast<int>(h / 2);
        } else {
            // Y is the label's top edge: adding h stands the label on the anchor, h / 2 centres
            // it, and 0 hangs it below.
            switch (hCode % 10) {
            case 1: dy = h; break;
            case 2: dy = static_cast<int>(h / 2); break;
            case 3:
                if (f < 0)
                    dy = h;
                away = f < 0 ? PlacedLabels::Way::Up : PlacedLabels::Way::Down;
                // Labels placed outside never get here, so in mode 13 the first inner label is
                // still written below the chain.
                f = -f;
                break;
            default: break;
            }
        }
        write(static_cast<int>(X) + dx, static_cast<int>(Y) + dy, text, w, h, away);
    }

    // Vertical labels.
    for (int i = 0; i + 1 < m; ++i) {
        const bool first = i == 0 && m > 2, last = i == m - 2 && m > 2;
        double v, ay;
        bool shortEnd = false;
        if (style == 1) {
            v = ys[i + 1] - ys[i];
            ay = (ys[i] + ys[i + 1]) / 2.0;
            // The limit of 35 is compared with the segment's length in world units, not with the
            // text height, so it does not change with the zoom.
            shortEnd = vCode >= 10 && v < 35.0 && (first || last);
            if (shortEnd && first)
                ay = ys[1];
            if (shortEnd && last)
                ay = ys[m - 2];
        } else {
            v = ys[i + 1] - ys[0];
            ay = ys[i + 1] - B;
        }
        if (v == 0.0)
            continue;
        // After the normalising above only four modes remain, so this test and the one for dx are
        // exact opposites: a label on the left ends at its anchor, one on the right starts there.
        const double ax = (vCode == 1 || vCode == 11) ? C + B : C - B;
        const std::string text = DimensionText(v, format);
        double X = ax, Y = ay;
        q.WorldToDevice(X, Y);
        if (!Writable(X, Y))
            continue;
        const int w = q.TextWidth(&c, text), h = q.TextHeight(&c, text);
        int dx = (vCode == 0 || vCode == 10) ? -w : 0, dy = 0;
        if (style == 1) {
            // At a short end the label grows outwards from the inner position: the last one stands
            // on it, the first one hangs from it. With ys of 0, 20 and 40 both use 20 as anchor
            // and lie on opposite sides of it.
            if (shortEnd)
                dy = last ? h : 0;
            else
                dy = h / 2;
        }
        write(static_cast<int>(X) + dx, static_cast<int>(Y) + dy, text, w, h,
              dx < 0 ? PlacedLabels::Way::Left : PlacedLabels::Way::Right);
    }
    return 0;
}

int DrawZoomTicks(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const DrawOptions* options,
                  const DrawView* sizes)
{
    if (!canvas || !mapping || !project)
        return 0;
    QELPUU_data& p = *project;
    const MemberGeometry g = ReadGeometry(p);
    const double* box = sizes ? sizes->visibleBox : nullptr;
    auto inside = [&](double v) {
        // Without a visible box no position counts as inside, so the chain stays empty and nothing
        // is drawn.
        if (!box)
            return false;
        const double x = v * g.c, y = v * g.s;
        // The limits are strict: a point exactly on the window's edge gets no tick, and a box left
        // at its default zeros holds nothing.
        return box[0] < x && x < box[2] && box[1] < y && y < box[3];
    };
    std::vector<double> positions;
    auto take = [&](double v) {
        if (inside(v))
            positions.push_back(v);
    };
    take(0.0);
    if (g.tapered && g.taperType == 1)
        take(g.ridge);
    for (int row = 0; row < p.geometry.rowCount; ++row) {
        const int type = p.geometry.GetInt(row, GeometryInt::Type);
        if (type == RakenneVektori::Support || type == RakenneVektori::Hinge)
            take(p.geometry.GetReal(row, GeometryReal::X));
    }
    for (int row = 0; row < p.holes.rowCount; ++row)
        take(p.holes.GetReal(row, HoleReal::X));
    // The ends are tested like the other positions, so the tick line runs between the outermost
    // visible positions rather than along the whole member.
    take(g.L);
    return DrawTickChain(canvas, mapping, project, options, sizes, positions);
}

int DrawTickChain(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const DrawOptions*,
                  const DrawView* sizes, const std::vector<double>& positions)
{
    if (!canvas || !mapping || !project)
        return 0;
    const MemberGeometry g = ReadGeometry(*project);
    std::vector<double> v;
    // NaN must be removed before sorting, because it breaks the ordering std::sort requires.
    for (double x : positions)
        if (Finite(x))
            v.push_back(x);
    std::sort(v.begin(), v.end());
    // std::unique compares only neighbours, so the sort has to come first. Of positions in the
    // same place, the smallest stays.
    v.erase(std::unique(v.begin(), v.end(), [](double a, double b) { return valuerange::SamePlace(a, b); }), v.end());
    if (v.size() < 2)
        return 0;
    const double x0 = v.front() * g.c, y0 = v.front() * g.s;
    const double x1 = v.back() * g.c, y1 = v.back() * g.s;
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Written as a negated comparison so that a NaN length is rejected too; the length is a
    // divisor below.
    if (!(length > 1e-9))
        return 0;
    Canvas& c = *canvas;
    CanvasState state(c);
    SetPenColour(c, Black);
    const double a = sizes ? sizes->symbolSize : 10.0;
    const double b = sizes ? sizes->pixelWidth : 0.0;
    const double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
    // The offset is at right angles to the member, to the right when looking along it: for a level
    // member with b = 100 the line lies at y = -100, for an upright one at x = 100.
    const double ox = b * uy, oy = -b * ux;
    mapping->DrawLine(&c, x0 + ox, y0 + oy, x1 + ox, y1 + oy);
    for (double x : v) {
        const double px = x * g.c + ox, py = x * g.s + oy;
        // Each tick runs along the same normal, a to either side of the shifted line, so it stays
        // square to the member at any pitch.
        mapping->DrawLine(&c, px - a * uy, py + a * ux, px + a * uy, py - a * ux);
    }
    return 0;
}
