// The picture of the hole and notch dialogs: the member part around the cut
// being entered, enlarged, the cut filled blue and dimensioned.
#include "Drawing.h"
#include "DrawingSupport.h"

#include "LoviVektori.h"
#include "QELPUU_data.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace drawing;

namespace {

bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v) || std::fabs(v) > 1e7)
            return false;
    return true;
}

// Room between a dimension's ticks and its label [pixels].
constexpr int LabelGap = 3;

struct Preview {
    Canvas& c;
    Qeldraw1& q;
    const MemberGeometry& g;
    PlacedLabels& labels;
    double tick;  // half length of the end ticks [mm]

    void Line(double x1, double y1, double x2, double y2)
    {
        double a, b, e, f;
        a = g.At(x1, y1, b);
        e = g.At(x2, y2, f);
        q.DrawLine(&c, a, b, e, f);
    }
    // A dimension along the member at height `at` between x1 and x2, its
    // label above it (or below when `below`).
    // An open start (the member's start lies beyond the part) has no tick.
    void Along(double x1, double x2, double at, const std::string& text, bool below, bool openStart = false)
    {
        Line(x1, at, x2, at);
        if (!openStart)
            Line(x1, at - tick, x1, at + tick);
        Line(x2, at - tick, x2, at + tick);
        double wx, wy;
        // The label clears the ends of the ticks by a few pixels: a label
        // wider than its dimension would otherwise sit on its ticks.
        wx = g.At(0.5 * (x1 + x2), below ? at - tick : at + tick, wy);
        WriteLabel(c, q, wx, wy, text, Align::Centre, !below, below ? -LabelGap : LabelGap, &labels, below);
    }
    // A dimension across the member at x between the heights y1 and y2, its
    // label beside it: after it along the member, or before it when `before`.
    void Across(double x, double y1, double y2, const std::string& text, bool before)
    {
        Line(x, y1, x, y2);
        Line(x - tick, y1, x + tick, y1);
        Line(x - tick, y2, x + tick, y2);
        double wx, wy;
        wx = g.At(before ? x - 2.0 * tick : x + 2.0 * tick, 0.5 * (y1 + y2), wy);
        const int th = q.TextHeight(&c, text);
        WriteLabel(c, q, wx, wy, text, before ? Align::End : Align::Start, false, th / 2, &labels);
    }
};

std::string Value(const char* symbol, double value, const char* unit = "")
{
    return std::string(symbol) + " = " + DimensionText(value, 1) + unit;
}

} // namespace

int DrawCutPreview(Canvas* canvas, QELPUU_data* project, const CutPreview& cut, int width, int height,
                   PlacedLabels* placed)
{
    if (!canvas || !project || width < 20 || height < 20)
        return 0;
    Canvas& c = *canvas;
    CanvasState state(c);
    const MemberGeometry g = ReadGeometry(*project);
    const double L = g.L;
    if (!(L > 0.0) || !(g.h > 0.0) || !Finite({L, g.h, cut.x, cut.width, cut.height, cut.eccentricity, cut.d1,
                                                 cut.d2, cut.angle}))
        return 0;
    PlacedLabels own;
    PlacedLabels& labels = placed ? *placed : own;
    const bool sloped = cut.notch && LoviVektori::IsSlopedType(cut.shape);

    // Where the cut lies along the member, and its outline.
    double from = cut.x, to = cut.x, depth = 0.0, length = 0.0;
    std::vector<double> outline;
    if (cut.notch) {
        const NotchRecord record{double(cut.shape), cut.x, cut.d1, cut.d2, cut.angle};
        const LoviVektori& n = project->notches;
        depth = n.NotchDepth(-1, &record, g.pitch, g.h1);
        length = n.NotchLength(-1, &record, g.pitch, g.h1);
        from = n.NotchStartX(-1, &record, g.pitch, g.h1, L);
        to = n.NotchEndX(-1, &record, g.pitch, g.h1, L);
        if (from > to)
            std::swap(from, to);
        outline = NotchOutline(g, cut.shape, cut.x, depth, length, cut.angle);
    } else {
        from = cut.x - 0.5 * std::max(cut.width, 0.0);
        to = cut.x + 0.5 * std::max(cut.width, 0.0);
    }
    if (!Finite({from, to, depth, length}))
        return 0;

    // The member part: the cut and as much member again either way, at least
    // twice the member height, within the member.
    const double centre = std::clamp(0.5 * (from + to), 0.0, L);
    const double half = std::max({0.8 * (to - from), 1.5 * g.h, 100.0});
    const double a = std::clamp(centre - half, 0.0, L), b = std::clamp(centre + half, 0.0, L);
    const double ha = g.HeightAt(a), hb = g.HeightAt(b);
    const double hmax = std::max(ha, hb);

    // The window: the part with room for the dimensions around it.
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    auto take = [&box](double x, double y) {
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    };
    for (double x : {a, b})
        for (double y : {0.0, g.HeightAt(x)}) {
            double wy;
            const double wx = g.At(x, y, wy);
            take(wx, wy);
        }
    for (std::size_t i = 0; i + 1 < outline.size(); i += 2)
        take(outline[i], outline[i + 1]);
    // Room for the dimensions: above and below the part, and beside it for
    // the labels of the dimensions across the member.
    const double mx = 0.08 * (box[2] - box[0]) + 0.3 * hmax, my = 0.8 * hmax;
    double window[4] = {box[0] - mx, box[1] - my, box[2] + mx, box[3] + my};
    Qeldraw1 q(&c.Context(), &c);
    int rect[4] = {0, 0, width - 1, height - 1};
    if (q.SetView(&c.Context(), rect, window, 0) != 1) {
        q.ResetView(nullptr);
        return 0;
    }

    // The member part; a cut-off end is dotted.
    CanvasColor fill;
    MemberFillColour(*project, fill);
    SetFill(c, fill);
    SetPenColour(c, Black);
    {
        std::vector<double> part;
        auto add = [&](double x, double y) {
            double wy;
            const double wx = g.At(x, y, wy);
            part.push_back(wx);
            part.push_back(wy);
        };
        add(a, 0.0);
        add(a, ha);
        if (g.tapered && g.taperType != 0 && g.ridge > a && g.ridge < b)
            add(g.ridge, g.HeightAt(g.ridge));
        add(b, hb);
        add(b, 0.0);
        std::vector<double> storage(part.size() / 2 * 3, 0.0);
        auto* points = reinterpret_cast<double(*)[3]>(storage.data());
        for (std::size_t i = 0; i < part.size() / 2; ++i) {
            points[i][0] = part[2 * i];
            points[i][1] = part[2 * i + 1];
        }
        // Filled without its outline, which follows edge by edge.
        SetPenColour(c, fill);
        q.DrawPolygon(&c, points, static_cast<int>(part.size() / 2), 0, 1);
    }
    Preview p{c, q, g, labels, 0.06 * hmax};
    SetPenColour(c, Black);
    p.Line(a, 0.0, b, 0.0);
    if (g.tapered && g.taperType != 0 && g.ridge > a && g.ridge < b) {
        p.Line(a, ha, g.ridge, g.HeightAt(g.ridge));
        p.Line(g.ridge, g.HeightAt(g.ridge), b, hb);
    } else {
        p.Line(a, ha, b, hb);
    }
    SetPenColour(c, Black, a > 0.0 ? PenStyle::Dot : PenStyle::Solid);
    p.Line(a, 0.0, a, ha);
    SetPenColour(c, Black, b < L ? PenStyle::Dot : PenStyle::Solid);
    p.Line(b, 0.0, b, hb);
    SetPenColour(c, Black);

    // The cut.
    SetFill(c, Blue);
    const double hx = g.HeightAt(std::clamp(cut.x, 0.0, L));
    const double gap = 0.25 * hmax;
    SetFontColour(c, Black);
    c.SetTransparentBackground(true);
    if (!cut.notch) {
        const double w = std::max(cut.width, 0.0);
        const double h = cut.shape == 1 ? std::max(cut.height, 0.0) : w;
        const double middle = HoleMiddle(*project, hx);
        const double cy = middle - cut.eccentricity;
        double wx, wy;
        wx = g.At(cut.x, cy, wy);
        if (cut.shape == 1) {
            const double ax = g.c * w / 2.0, ay = g.s * w / 2.0;
            const double nx = -g.s * h / 2.0, ny = g.c * h / 2.0;
            Polygon(c, q, {wx - ax + nx, wy - ay + ny, wx - ax - nx, wy - ay - ny, wx + ax - nx, wy + ay - ny,
                           wx + ax + nx, wy + ay + ny});
        } else {
            q.DrawEllipse(&c, wx - w / 2.0, wy - w / 2.0, wx + w / 2.0, wy + w / 2.0);
        }
        // The member axis through the middle of the web, where dy is measured from.
        SetPenColour(c, Black, PenStyle::DashDot);
        p.Line(std::max(a, from - gap), middle, std::min(b, to + gap), middle);
        SetPenColour(c, Black);
        p.Along(from, to, std::max(hx, cy + h / 2.0) + gap, Value(cut.shape == 1 ? "w" : "d", w), false);
        if (cut.shape == 1)
            p.Across(to + 0.5 * gap, cy - h / 2.0, cy + h / 2.0, Value("h", h), false);
        p.Across(from - 0.5 * gap, middle, cy, Value("dy", cut.eccentricity), true);
        p.Along(a, cut.x, std::min(0.0, cy - h / 2.0) - gap, Value("x", cut.x), true, a > 0.0);
    } else {
        if (outline.size() >= 6) {
            std::vector<double> storage(outline.size() / 2 * 3, 0.0);
            auto* points = reinterpret_cast<double(*)[3]>(storage.data());
            const int n = static_cast<int>(std::min<std::size_t>(outline.size() / 2, 4));
            for (int i = 0; i < n; ++i) {
                points[i][0] = outline[2 * i];
                points[i][1] = outline[2 * i + 1];
            }
            q.DrawPolygon(&c, points, n, 0, 1);
        }
        const bool top = cut.shape > 10;
        const double edge = top ? hx : 0.0;
        const double inner = top ? hx - depth : depth;
        // The depth beside the cut, on the side towards the member's middle
        // for a cut at an end.
        const bool atStart = from <= 0.5;
        const double side = atStart ? to + 0.5 * gap : from - 0.5 * gap;
        if (sloped)  // the remaining height over the level face of the cut
            p.Across(atStart ? 0.5 * cut.d2 : L - 0.5 * cut.d2, top ? 0.0 : hx, inner, Value("hr", cut.d1), !atStart);
        else
            p.Across(side, edge, inner, Value("H", depth), !atStart);
        const double beyond = top ? hx + gap : -gap;
        p.Along(from, to, beyond, Value(sloped ? "l" : "W", length), !top);
        if (sloped) {
            double wx, wy;
            wx = g.At(atStart ? to : from, top ? hx + 0.5 * gap : -0.5 * gap, wy);
            WriteLabel(c, q, wx, wy, DimensionText(cut.angle, 1) + "\xc2\xb0", atStart ? Align::Start : Align::End,
                       top, 0, &labels, !top);
        } else if (std::fabs(cut.x - a) > 0.5) {
            // The position from the member's start (or from the part's edge
            // when the start lies beyond it).
            p.Along(a, cut.x, top ? -gap : hx + gap, Value("x", cut.x), top, a > 0.0);
        }
    }
    q.ResetView(nullptr);
    return 0;
}
