#include "WizardPicture.h"

#include "TPikarakenneFRM.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace windows {

namespace {

constexpr CanvasColor Ink{40, 40, 40};
constexpr CanvasColor Timber{226, 196, 146};
constexpr CanvasColor TimberEdge{120, 80, 30};
constexpr CanvasColor Dimension{0, 70, 160};
constexpr CanvasColor LoadInk{200, 40, 30};
constexpr CanvasColor SupportFill{190, 190, 190};

double ReadNumber(const std::string& text)
{
    std::string s;
    for (char ch : text)
        if (ch != ' ')
            s += ch == ',' ? '.' : ch;
    double value = 0.0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value) || value < 0.0)
        return 0.0;
    return value;
}

std::string WithoutColon(std::string label)
{
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    return label;
}

// Draws a text centred on the point.
void Label(Canvas& c, const std::string& text, double cx, double cy, CanvasColor color = Ink, bool bold = false)
{
    CanvasFont font = c.Font();
    font.color = color;
    font.bold = bold;
    c.SetFont(font);
    const CanvasPoint size = c.TextExtent(text);
    c.Text({cx - size.x / 2.0, cy - size.y / 2.0}, text);
}

void UsePen(Canvas& c, CanvasColor color, double width, PenStyle style = PenStyle::Solid)
{
    c.SetPen({color, width, style});
}

void UseFill(Canvas& c, CanvasColor color)
{
    c.SetBrush({color, BrushStyle::Solid});
}

// An arrow from one point to another, head at the end.
void Arrow(Canvas& c, CanvasPoint from, CanvasPoint to, CanvasColor color)
{
    UsePen(c, color, 1.5);
    c.Line(from, to);
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double len = std::hypot(dx, dy);
    if (len <= 0.0)
        return;
    const double ux = dx / len, uy = dy / len;
    UseFill(c, color);
    c.Polygon({to, {to.x - 7.0 * ux - 3.5 * uy, to.y - 7.0 * uy + 3.5 * ux},
               {to.x - 7.0 * ux + 3.5 * uy, to.y - 7.0 * uy - 3.5 * ux}});
}

// A support under the point: a bearing block of the support's width and a
// triangle, its label below.
void Support(Canvas& c, double x, double y, double size, const std::string& label)
{
    UsePen(c, Ink, 1.0);
    UseFill(c, SupportFill);
    const double block = size * 0.45;
    c.Polygon({{x - block, y}, {x + block, y}, {x + block, y + size * 0.4}, {x - block, y + size * 0.4}});
    const double top = y + size * 0.4;
    c.Polygon({{x, top}, {x - size * 0.6, top + size}, {x + size * 0.6, top + size}});
    c.Line({x - size * 0.9, top + size}, {x + size * 0.9, top + size});
    for (double h = -size * 0.8; h <= size * 0.8; h += size * 0.4)
        c.Line({h + x, top + size}, {h + x - size * 0.3, top + size * 1.3});
    if (!label.empty())
        Label(c, label, x, top + size * 1.3 + 8.0, Dimension);
}

// A dimension chain along y between the x positions, each part labelled.
void DimensionChain(Canvas& c, const std::vector<double>& xs, const std::vector<std::string>& labels, double y)
{
    if (xs.size() < 2)
        return;
    UsePen(c, Dimension, 1.0);
    c.Line({xs.front(), y}, {xs.back(), y});
    for (double x : xs)
        c.Line({x, y - 4.0}, {x, y + 4.0});
    // A part of no length (an overhang of 0) is labelled outside the chain.
    const std::size_t last = xs.size() - 2;
    for (std::size_t i = 0; i + 1 < xs.size() && i < labels.size(); ++i) {
        const double half = c.TextExtent(labels[i]).x / 2.0 + 5.0;
        double x = (xs[i] + xs[i + 1]) / 2.0;
        if (xs[i + 1] - xs[i] < 2.0 * half && i == 0)
            x = xs[i + 1] - half;
        else if (xs[i + 1] - xs[i] < 2.0 * half && i == last)
            x = xs[i] + half;
        Label(c, labels[i], x, y - 9.0, Dimension);
    }
}

// The beam's parts along its length: display lengths that follow the values
// (a part given as 0 or unreadable takes the mean span; an overhang of 0 is
// drawn at none and a short one is lengthened so that its label fits).
struct Parts {
    std::vector<double> length;  // display, in mm
    std::vector<std::string> label;
};

Parts BeamParts(const StructureSketch& s)
{
    Parts p;
    const std::size_t n = s.lengths.size();
    double spans = 0.0;
    int given = 0;
    for (std::size_t i = 1; i + 1 < n; ++i)
        if (s.lengths[i].second > 0.0) {
            spans += s.lengths[i].second;
            ++given;
        }
    const double mean = given > 0 ? spans / given : 1000.0;
    const int count = n >= 2 ? static_cast<int>(n) - 2 : 0;
    const double whole = given == count && spans > 0.0 ? spans : mean * std::max(count, 1);
    for (std::size_t i = 0; i < n; ++i) {
        double v = s.lengths[i].second;
        const bool overhang = i == 0 || i + 1 == n;
        if (overhang)
            v = v > 0.0 ? std::max(v, whole * 0.07) : 0.0;
        else if (v <= 0.0)
            v = mean;
        p.length.push_back(v);
        p.label.push_back(s.lengths[i].first);
    }
    return p;
}

// The x positions of the part ends, scaled into [left, right].
std::vector<double> Positions(const Parts& p, double left, double right)
{
    double total = 0.0;
    for (double v : p.length)
        total += v;
    std::vector<double> xs{left};
    for (double v : p.length)
        xs.push_back(xs.back() + (total > 0.0 ? v / total * (right - left) : 0.0));
    return xs;
}

// Downward arrows over the beam between x0 and x1 (the beam's top at
// top(x)), with a label.
template <class Top>
void DistributedLoad(Canvas& c, double x0, double x1, Top top, double rise, const std::string& label)
{
    const int arrows = std::max(3, static_cast<int>((x1 - x0) / 22.0));
    std::vector<CanvasPoint> tails;
    for (int i = 0; i <= arrows; ++i) {
        const double x = x0 + (x1 - x0) * i / arrows;
        const double y = top(x) - 3.0;
        Arrow(c, {x, y - rise}, {x, y}, LoadInk);
        tails.push_back({x, y - rise});
    }
    UsePen(c, LoadInk, 1.5);
    c.Polyline(tails);
    Label(c, label, (x0 + x1) / 2.0, top((x0 + x1) / 2.0) - rise - 10.0, LoadInk, true);
}

void BeamOnSupports(Canvas& c, const StructureSketch& s, double w, double h)
{
    const Parts parts = BeamParts(s);
    const double margin = w * 0.08;
    const double pitch = s.family == StructureSketch::Floor || s.family == StructureSketch::Tapered
                             ? 0.0
                             : std::clamp(s.pitch, 0.0, 85.0);
    const double slope = std::tan(pitch * std::numbers::pi / 180.0);
    // The rise may take half the height; a steep beam is drawn shorter.
    double left = margin, right = w - margin;
    const double maxRise = h * 0.38;
    if ((right - left) * slope > maxRise) {
        const double run = maxRise / slope;
        left = (w - run) / 2.0;
        right = left + run;
    }
    const std::vector<double> xs = Positions(parts, left, right);
    const double x0 = xs.front(), x1 = xs.back();
    const double thick = std::max(6.0, h * 0.06);
    const double base = s.family == StructureSketch::Tapered ? h * 0.58 : (slope > 0.0 ? h * 0.20 + maxRise : h * 0.40);
    auto bottom = [&](double x) { return base - (x - x0) * slope; };

    // The member.
    UsePen(c, TimberEdge, 1.5);
    UseFill(c, Timber);
    std::vector<CanvasPoint> outline;
    double topAt0 = 0.0;
    std::function<double(double)> top;
    if (s.family == StructureSketch::Tapered) {
        double h1 = s.heightStart, h2 = s.heightEnd, h3 = s.heightRidge;
        if (h1 <= 0.0 && h2 <= 0.0 && h3 <= 0.0) {
            h1 = 600.0;
            h2 = s.monoPitch ? 1200.0 : 600.0;
            h3 = 1200.0;
        }
        const double tallest = std::max({h1, h2, s.monoPitch ? 0.0 : h3, 1.0});
        const double scale = h * 0.30 / tallest;
        // By value: the outline function below outlives this block.
        auto up = [scale](double v) { return std::max(v * scale, 4.0); };
        double ridgeX = (x0 + x1) / 2.0;
        if (!s.monoPitch && s.ridgeAt > 0.0) {
            double total = 0.0;
            for (double v : parts.length)
                total += v;
            // The ridge position is measured along the same values as the parts.
            if (total > 0.0)
                ridgeX = std::clamp(x0 + s.ridgeAt / total * (x1 - x0), x0 + 1.0, x1 - 1.0);
        }
        if (s.monoPitch)
            top = [=](double x) { return base - up(h1) + (x - x0) / (x1 - x0) * (up(h1) - up(h2)); };
        else
            top = [=](double x) {
                return x <= ridgeX ? base - up(h1) + (x - x0) / (ridgeX - x0) * (up(h1) - up(h3))
                                   : base - up(h3) + (x - ridgeX) / (x1 - ridgeX) * (up(h3) - up(h2));
            };
        outline = {{x0, base}, {x1, base}, {x1, top(x1)}};
        if (!s.monoPitch)
            outline.push_back({ridgeX, top(ridgeX)});
        outline.push_back({x0, top(x0)});
        c.Polygon(outline);
        // Height marks: H1 at the start, H2 at the end, H3 at the ridge.
        UsePen(c, Dimension, 1.0);
        c.Line({x0 - 6.0, base}, {x0 - 6.0, top(x0)});
        Label(c, "H1", x0 - 16.0, (base + top(x0)) / 2.0, Dimension);
        c.Line({x1 + 6.0, base}, {x1 + 6.0, top(x1)});
        Label(c, "H2", x1 + 16.0, (base + top(x1)) / 2.0, Dimension);
        if (!s.monoPitch) {
            UsePen(c, Dimension, 1.0, PenStyle::Dash);
            c.Line({ridgeX, base}, {ridgeX, top(ridgeX)});
            Label(c, "H3", ridgeX + 11.0, (base + top(ridgeX)) / 2.0, Dimension);
        }
        topAt0 = top(x0);
    } else {
        top = [&, thick](double x) { return bottom(x) - thick; };
        outline = {{x0, bottom(x0)}, {x1, bottom(x1)}, {x1, top(x1)}, {x0, top(x0)}};
        c.Polygon(outline);
        topAt0 = top(x0);
    }
    (void)topAt0;

    // The supports at the ends of the spans, with their width labels.
    const double size = std::max(8.0, h * 0.07);
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
        const std::size_t k = i - 1;
        Support(c, xs[i], bottom(xs[i]), size, k < s.supports.size() ? s.supports[k] : "");
    }

    // The pitch, at the lowest support.
    if (slope > 0.0 && xs.size() > 2) {
        const double ax = xs[1], ay = bottom(xs[1]);
        UsePen(c, Dimension, 1.0, PenStyle::Dash);
        c.Line({ax, ay}, {ax + w * 0.22, ay});
        UsePen(c, Dimension, 1.0);
        const double r = w * 0.16;
        c.Arc({ax - r, ay - r}, {ax + r, ay + r}, 0.0, pitch);
        char text[32];
        std::snprintf(text, sizeof text, "%.1f\xC2\xB0", pitch);
        Label(c, text, ax + r + 20.0, ay - 7.0, Dimension);
    }

    // The section's position on a roof of the tilted form.
    if (s.family == StructureSketch::RoofTilted) {
        const double cx = w * 0.12, cy = h * 0.16, bw = 5.0, bh = 10.0;
        const double a = s.sectionTilted ? pitch * std::numbers::pi / 180.0 : 0.0;
        auto turn = [&](double x, double y) {
            return CanvasPoint{cx + x * std::cos(a) + y * std::sin(a), cy - x * std::sin(a) + y * std::cos(a)};
        };
        UsePen(c, TimberEdge, 1.0);
        UseFill(c, Timber);
        c.Polygon({turn(-bw, -bh), turn(bw, -bh), turn(bw, bh), turn(-bw, bh)});
    }

    // The loads of the loads page.
    if (s.loads)
        DistributedLoad(c, x0, x1, top, h * 0.10, "q");

    // The lengths, measured horizontally.
    DimensionChain(c, xs, parts.label, h * 0.93);
}

void ColumnSketch(Canvas& c, const StructureSketch& s, double w, double h)
{
    Parts parts;
    double given = 0.0;
    int count = 0;
    for (const auto& [label, v] : s.lengths)
        if (v > 0.0) {
            given += v;
            ++count;
        }
    const double mean = count > 0 ? given / count : 1000.0;
    for (const auto& [label, v] : s.lengths) {
        parts.length.push_back(v > 0.0 ? std::max(v, mean * 0.15) : mean);
        parts.label.push_back(label);
    }
    // From the bottom up: positions measured downwards on the device.
    const double bottomY = h * 0.85, topY = h * 0.12;
    std::vector<double> ys = Positions(parts, 0.0, bottomY - topY);
    for (double& y : ys)
        y = bottomY - y;
    const double cx = w * 0.42, half = std::max(5.0, w * 0.03);
    UsePen(c, TimberEdge, 1.5);
    UseFill(c, Timber);
    c.Polygon({{cx - half, bottomY}, {cx + half, bottomY}, {cx + half, ys.back()}, {cx - half, ys.back()}});

    // The base: pinned or clamped.
    const double size = std::max(8.0, h * 0.06);
    UsePen(c, Ink, 1.0);
    UseFill(c, SupportFill);
    if (s.secondForm) {
        c.Polygon({{cx - half * 2.5, bottomY}, {cx + half * 2.5, bottomY}, {cx + half * 2.5, bottomY + size * 0.6},
                   {cx - half * 2.5, bottomY + size * 0.6}});
    } else {
        c.Polygon({{cx, bottomY}, {cx - size * 0.6, bottomY + size * 0.6}, {cx + size * 0.6, bottomY + size * 0.6}});
    }
    const double ground = bottomY + size * 0.6;
    c.Line({cx - size * 2.0, ground}, {cx + size * 2.0, ground});
    for (double x = cx - size * 1.8; x <= cx + size * 1.8; x += size * 0.4)
        c.Line({x, ground}, {x - size * 0.3, ground + size * 0.3});

    // Lateral supports where two segments meet; the top is free.
    for (std::size_t i = 1; i + 1 < ys.size(); ++i) {
        const double y = ys[i];
        c.Polygon({{cx + half, y}, {cx + half + size, y - size * 0.5}, {cx + half + size, y + size * 0.5}});
        c.Line({cx + half + size * 1.3, y - size * 0.7}, {cx + half + size * 1.3, y + size * 0.7});
    }

    // The lengths from the bottom.
    const double dx = w * 0.72;
    UsePen(c, Dimension, 1.0);
    c.Line({dx, ys.front()}, {dx, ys.back()});
    for (double y : ys)
        c.Line({dx - 4.0, y}, {dx + 4.0, y});
    for (std::size_t i = 0; i + 1 < ys.size() && i < parts.label.size(); ++i)
        Label(c, parts.label[i], dx + 16.0, (ys[i] + ys[i + 1]) / 2.0, Dimension);

    if (s.loads) {
        Arrow(c, {cx, ys.back() - h * 0.10}, {cx, ys.back() - 2.0}, LoadInk);
        Label(c, "N", cx + 12.0, ys.back() - h * 0.07, LoadInk, true);
        const int arrows = std::max(3, static_cast<int>((bottomY - ys.back()) / 22.0));
        for (int i = 0; i <= arrows; ++i) {
            const double y = ys.back() + (bottomY - ys.back()) * i / arrows;
            Arrow(c, {cx - half - w * 0.16, y}, {cx - half - 3.0, y}, LoadInk);
        }
        Label(c, "w", cx - half - w * 0.2, (ys.back() + bottomY) / 2.0, LoadInk, true);
    }
}

void OwnSketch(Canvas& c, double w, double h)
{
    // A member of the engineer's own making: a frame of straight parts.
    const std::vector<CanvasPoint> nodes = {
        {w * 0.15, h * 0.80}, {w * 0.15, h * 0.40}, {w * 0.50, h * 0.18}, {w * 0.85, h * 0.40}, {w * 0.85, h * 0.80}};
    UsePen(c, TimberEdge, 3.0, PenStyle::Solid);
    c.Polyline(nodes);
    UsePen(c, Ink, 1.0);
    UseFill(c, {255, 255, 255});
    for (const auto& p : nodes)
        c.Ellipse({p.x - 3.5, p.y - 3.5}, {p.x + 3.5, p.y + 3.5});
    UseFill(c, SupportFill);
    for (const auto& p : {nodes.front(), nodes.back()})
        c.Polygon({{p.x, p.y + 3.5}, {p.x - 7.0, p.y + 14.0}, {p.x + 7.0, p.y + 14.0}});
}

} // namespace

StructureSketch SketchOfPictureName(const std::string& pictureName)
{
    StructureSketch s;
    const std::string head = "Wizard_";
    const auto at = pictureName.find(head);
    if (at == std::string::npos)
        return s;
    std::size_t i = at + head.size();
    auto number = [&](int& value) {
        const std::size_t from = i;
        value = 0;
        while (i < pictureName.size() && pictureName[i] >= '0' && pictureName[i] <= '9' && i - from < 4)
            value = value * 10 + (pictureName[i++] - '0');
        return i > from;
    };
    int family = 0, count = 0;
    if (!number(family) || i >= pictureName.size() || pictureName[i++] != '_' || !number(count))
        return s;
    if (family != 1 && family != 2 && family != 3 && family != 5 && family != 6)
        return s;
    s.family = static_cast<StructureSketch::Family>(family);
    s.loads = count > 10;
    s.count = s.loads ? count - 10 : count;
    const char form = i < pictureName.size() ? pictureName[i] : '.';
    if (s.family == StructureSketch::Tapered && !s.loads)
        s.monoPitch = form == 'b';
    else
        s.secondForm = form == 'b' || form == 'B';
    if (s.family == StructureSketch::RoofTilted && s.loads)
        s.sectionTilted = !s.secondForm;
    return s;
}

StructureSketch SketchOfWizard(const TPikarakenneFRM& w)
{
    StructureSketch s = SketchOfPictureName(w.pictureName);
    if (w.Kind() == 4)
        return StructureSketch{};
    for (const auto& f : w.L)
        if (f.visible)
            s.lengths.emplace_back(WithoutColon(f.label), ReadNumber(f.text));
    if (w.Kind() != 3)
        for (const auto& f : w.S)
            if (f.visible)
                s.supports.push_back(WithoutColon(f.label));
    auto shown = [&w](int flag, double stored) {
        const windows::ValueListRow* row = w.Mode() == 1 ? w.RowOfFlag(flag) : nullptr;
        return row ? ReadNumber(row->value) : stored;
    };
    if (w.Kind() == 2) {
        s.pitch = shown(0, w.realRows[1][0]);
        const windows::ValueListRow* position = w.Mode() == 1 ? w.RowOfFlag(5) : nullptr;
        if (position && position->PickPosition() > 0)
            s.sectionTilted = position->PickPosition() == 1;
        if (s.family == StructureSketch::Tapered) {
            s.heightStart = shown(9, w.taperedValues[3]);
            s.heightEnd = shown(10, w.taperedValues[4]);
            s.heightRidge = shown(11, w.taperedValues[5]);
            const windows::ValueListRow* ridge = w.Mode() == 1 ? w.RowOfFlag(12) : nullptr;
            s.ridgeAt = ridge ? ReadNumber(ridge->value) : w.taperedValues[6];
            if (s.ridgeAt <= 0.0)
                s.ridgeAt = -1.0;
            if (w.Mode() == 2)
                s.monoPitch = w.intRows[1][7] == 0;
        }
    }
    if (w.Kind() == 3 && w.Mode() == 1) {
        const windows::ValueListRow* base = w.RowOfFlag(0);
        s.secondForm = base && base->PickPosition() == 2;
    }
    return s;
}

void DrawStructureSketch(Canvas& canvas, const StructureSketch& sketch, double width, double height)
{
    if (!(width > 20.0) || !(height > 20.0) || !std::isfinite(width) || !std::isfinite(height))
        return;
    canvas.SetTransparentBackground(true);
    CanvasFont font;
    font.height = 11.0;
    canvas.SetFont(font);
    switch (sketch.family) {
    case StructureSketch::Floor:
    case StructureSketch::Roof:
    case StructureSketch::RoofTilted:
    case StructureSketch::Tapered:
        if (sketch.lengths.size() >= 3)
            BeamOnSupports(canvas, sketch, width, height);
        break;
    case StructureSketch::Column:
        if (!sketch.lengths.empty())
            ColumnSketch(canvas, sketch, width, height);
        break;
    case StructureSketch::Own:
        OwnSketch(canvas, width, height);
        break;
    }
}

} // namespace windows
