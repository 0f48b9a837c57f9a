// The small pictures of the structure and model trees, drawn rather than
// shipped: sketches of the member, the support kinds, lateral supports,
// hinges, holes and notches in a square of the size asked for.
#include "PageTree.h"

#include "Canvas.h"

#include <vector>

namespace {

constexpr CanvasColor Ink{0, 0, 0};
constexpr CanvasColor Blue{0, 0, 255};
constexpr CanvasColor Red{200, 0, 0};
constexpr CanvasColor Wood{230, 190, 90};
constexpr CanvasColor Paper{255, 255, 255};
constexpr CanvasColor Folder{240, 200, 80};

struct Pad {
    Canvas& c;
    double s;  // size
    CanvasPoint P(double fx, double fy) const { return {fx * s, fy * s}; }
    void Pen(CanvasColor colour, double width = 1.0) { c.SetPen(CanvasPen{colour, width, PenStyle::Solid}); }
    void Fill(CanvasColor colour) { c.SetBrush(CanvasBrush{colour, BrushStyle::Solid}); }
    void Line(double x1, double y1, double x2, double y2) { c.Line(P(x1, y1), P(x2, y2)); }
    void Poly(std::initializer_list<double> xy)
    {
        std::vector<CanvasPoint> points;
        for (auto it = xy.begin(); it != xy.end(); it += 2)
            points.push_back(P(*it, *(it + 1)));
        c.Polygon(points);
    }
    void Circle(double cx, double cy, double r) { c.Ellipse(P(cx - r, cy - r), P(cx + r, cy + r)); }
    // The member as a band across the picture.
    void Beam(double top = 0.35, double bottom = 0.55)
    {
        Pen(Ink);
        Fill(Wood);
        Poly({0.05, top, 0.95, top, 0.95, bottom, 0.05, bottom});
    }
    void Triangle(double cx, double top)
    {
        Pen(Blue);
        Fill(Paper);
        Poly({cx, top, cx - 0.2, top + 0.3, cx + 0.2, top + 0.3});
    }
};

} // namespace

void DrawTreePicture(Canvas& canvas, int index, int size, bool geometry)
{
    const CanvasPen pen = canvas.Pen();
    const CanvasBrush brush = canvas.Brush();
    Pad d{canvas, static_cast<double>(size > 0 ? size : 16)};
    if (index == 0) {
        d.Pen(Ink);
        d.Fill(Folder);
        d.Poly({0.08, 0.25, 0.4, 0.25, 0.48, 0.35, 0.92, 0.35, 0.92, 0.85, 0.08, 0.85});
    } else if ((geometry && index >= 1 && index <= 10) || (index >= 6 && index <= 8)) {
        d.Beam(0.25, 0.75);
        d.Pen(Red);
        d.Fill(Paper);
        if (index == 1) {
            d.Circle(0.5, 0.5, 0.17);
        } else if (index == 2) {
            d.Poly({0.3, 0.38, 0.7, 0.38, 0.7, 0.62, 0.3, 0.62});
        } else {
            // Notches: the cut face (bottom 3, 4, 7, 8; top 5, 6, 9, 10),
            // at the start (3, 5, 7, 9) or anywhere along it (4, 6), sloped
            // (7..10).
            const bool top = index == 5 || index == 6 || index == 9 || index == 10;
            const bool sloped = index >= 7;
            const double edge = top ? 0.25 : 0.75, inner = top ? 0.45 : 0.55;
            const double x1 = (index == 4 || index == 6) ? 0.35 : (index == 8 || index == 10) ? 0.65 : 0.05;
            const double x2 = (index == 4 || index == 6) ? 0.65 : (index == 8 || index == 10) ? 0.95 : 0.4;
            if (sloped)
                d.Poly({x1, edge, x2, edge, (index == 8 || index == 10) ? x2 : x1, inner});
            else
                d.Poly({x1, edge, x2, edge, x2, inner, x1, inner});
        }
    } else if (index == 1) {
        d.Beam();
        d.Pen(Blue);
        d.Line(0.05, 0.55, 0.05, 0.75);
        d.Line(0.95, 0.55, 0.95, 0.75);
    } else if (index == 2 || index == 3 || index == 4 || index == 12) {
        d.Beam(0.15, 0.35);
        d.Triangle(0.5, 0.35);
        d.Pen(Blue);
        if (index == 2)
            d.Line(0.2, 0.75, 0.8, 0.75);
        else if (index == 3 || index == 12) {
            d.Circle(0.38, 0.73, 0.06);
            d.Circle(0.62, 0.73, 0.06);
            d.Line(0.2, 0.82, 0.8, 0.82);
        } else {
            d.Line(0.85, 0.3, 0.85, 0.7);
        }
        if (index == 12)
            d.Line(0.2, 0.9, 0.8, 0.9);
    } else if (index == 5) {
        d.Beam(0.35, 0.55);
        d.Pen(Blue, 2.0);
        d.Line(0.08, 0.15, 0.08, 0.85);
        d.Pen(Blue);
        for (double y = 0.2; y < 0.85; y += 0.15)
            d.Line(0.08, y, 0.0, y + 0.08);
    } else if (index == 9 || index == 10 || index == 13 || index == 14) {
        d.Beam();
        d.Pen(Blue, 2.0);
        if (index == 9 || index == 13 || index == 14)
            d.Line(0.3, 0.2, 0.7, 0.2);
        if (index == 10 || index == 13 || index == 14)
            d.Line(0.3, 0.7, 0.7, 0.7);
        if (index == 14) {  // at a support
            d.Pen(Blue);
            d.Line(0.5, 0.7, 0.38, 0.95);
            d.Line(0.5, 0.7, 0.62, 0.95);
            d.Line(0.38, 0.95, 0.62, 0.95);
        }
    } else if (index == 11) {
        d.Beam();
        d.Pen(Blue);
        d.Fill(Paper);
        d.Circle(0.5, 0.45, 0.15);
    }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

void DrawLoadTreePicture(Canvas& canvas, int index, int size)
{
    if (index == 0) {
        DrawTreePicture(canvas, 0, size, false);
        return;
    }
    const CanvasPen pen = canvas.Pen();
    const CanvasBrush brush = canvas.Brush();
    Pad d{canvas, static_cast<double>(size > 0 ? size : 16)};
    d.Beam(0.72, 0.9);
    d.Pen(Blue, 1.5);
    d.Fill(Blue);
    auto arrow = [&](double x, double top) {
        d.Line(x, top, x, 0.66);
        d.Poly({x, 0.7, x - 0.08, 0.56, x + 0.08, 0.56});
    };
    if (index == 1) {  // a point force
        arrow(0.5, 0.05);
    } else if (index == 2) {  // a line load: a band of arrows
        d.Line(0.1, 0.2, 0.9, 0.2);
        arrow(0.2, 0.2);
        arrow(0.5, 0.2);
        arrow(0.8, 0.2);
    } else if (index == 3) {  // an area load: a filled band
        d.Pen(Blue);
        d.Fill(CanvasColor{150, 170, 255});
        d.Poly({0.08, 0.25, 0.92, 0.25, 0.92, 0.62, 0.08, 0.62});
    } else if (index == 4) {  // a point moment: a bent arrow about a point
        d.Fill(Paper);
        d.Pen(Blue, 1.5);
        d.Line(0.5, 0.35, 0.5, 0.66);
        d.Line(0.25, 0.35, 0.75, 0.35);
        d.Line(0.25, 0.35, 0.25, 0.55);
        d.Fill(Blue);
        d.Poly({0.75, 0.2, 0.75, 0.5, 0.92, 0.35});
    }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}
