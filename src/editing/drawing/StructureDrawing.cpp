// The member drawing: outline, family lines, self-weight label, supports,
// hinges, holes, notches, lateral supports, additional parts and user points.
#include "Drawing.h"
#include "DrawingSupport.h"

#include "NumberedSettings.h"
#include "QELPUU_data.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

using namespace drawing;

namespace {

// Draws a structural member with its supports, hinges, cuts, parts and points, and also reports
// where labels would land without drawing them. DrawStructure reads the geometry and the palette
// once, bundles them in a Context and runs one pass per kind of item, the member itself first so
// that later items lie on top. The passes work in distances along and across the member and turn
// them into world points. Names placed through the Context avoid the ones placed before them, so
// the order of the passes decides the layout. The two box queries run the same placement code with
// drawing switched off, which keeps their boxes in step with the picture.
std::string Format(const char* format, double a)
{
    // snprintf cuts a longer result to fit and still terminates it, so the buffer bounds the text
    // at 159 characters.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a);
    return buffer;
}

// Drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN, infinities and magnitudes
// above 2.0e9 give 0, because converting a double outside the range of int is undefined.
int Truncated(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 2.0e9)
        return 0;
    return static_cast<int>(v);
}

// Settings are read as reals and truncated here, so an unusable value acts as 0.
int SettingInt(const QELPUU_data& p, NumberedSetting s)
{
    return Truncated(SettingValue(p.settings, s));
}

// The colours of one drawing: item pens after the colour mode, and the
// marking switches of the options.
struct Palette {
    CanvasColor hingePen = Blue;
    CanvasColor supportPen = Red;
    CanvasColor userPointPen = Red;
    CanvasColor line = Black;
    CanvasColor member{255, 255, 0};
    // White item fills in place of the pen colour. A marked item ignores this and keeps its
    // marking colour.
    bool fillWhite = false;
    // Lets the current row of the supports, hinges and lateral supports, or the member itself,
    // show as marked; holes and notches follow markCuts instead.
    bool marking = false;
    bool markCuts = false;
    bool showSelfWeight = true;

    // The fill of an item drawn with the pen `pen`.
    CanvasColor ItemFill(CanvasColor pen) const { return fillWhite ? White : pen; }
};

// Without options the defaults above stand, apart from the member colour, which comes from the
// project settings. With options, the caller's object may be changed, as the highlight mode is
// rewritten below.
Palette ReadPalette(const QELPUU_data& p, DrawOptions* options)
{
    Palette pal;
    MemberFillColour(p, pal.member);
    if (!options)
        return pal;
    // Mode 1 turns the item pens black, mode 2 turns them and the outline grey; other modes keep
    // the blue and red defaults.
    if (options->colourMode == 1) {
        pal.hingePen = pal.supportPen = pal.userPointPen = Black;
    } else if (options->colourMode == 2) {
        pal.hingePen = pal.supportPen = pal.userPointPen = pal.line = Grey;
    }
    pal.fillWhite = options->fillMode == 1;
    // Read before the mode is rewritten below: 2 hides the self-weight and marks, while -2 hides
    // it without marking.
    pal.marking = options->highlightMode > 0;
    // The request to hide the self-weight is used up here: the caller's mode becomes 1, so a later
    // drawing with the same options shows the label again unless the mode is set anew.
    if (options->highlightMode == 2 || options->highlightMode == -2) {
        pal.showSelfWeight = false;
        options->highlightMode = 1;
    }
    pal.markCuts = options->highlightCuts == 1;
    return pal;
}

// Holds references only, so the geometry, palette, canvas and project must outlive it. The list of
// names grows from pass to pass, which is why one drawing needs one Context of its own.
struct Context {
    Canvas& c;
    Qeldraw1& q;
    QELPUU_data& p;
    const MemberGeometry& g;
    const Palette& pal;
    double m;  // symbol size unit
    double t;  // label size unit
    std::vector<PlacedLabels::Box>* supportLabelBoxes = nullptr;  // where asked, the support labels placed
    std::vector<PlacedLabels::Box>* symbolBoxes = nullptr;        // where asked, the symbols drawn
    // The names that stand above the member (holes, notches, lateral
    // supports across it, user points) keep clear of each other.
    PlacedLabels names{};
    // False: the names are placed (into names) and nothing is drawn.
    bool draw = true;
};

// A name above the member, kept clear of the names placed before it.
void WriteName(Context& k, double wx, double wy, const char* name)
{
    PlacedLabels::Box box;
    // LabelBox must stay left of the draw test: it enters the name into k.names, and the short
    // circuit would skip that when nothing is drawn.
    if (LabelBox(k.c, k.q, wx, wy, name ? name : "", Align::Centre, true, 0, &k.names, false, box) && k.draw)
        k.q.DrawText(&k.c, box.left, box.top, name);
}

// World point at height y above the axis at x.
void Point(const MemberGeometry& g, double x, double y, double& wx, double& wy)
{
    // At returns the world x and hands back the world y through its last argument.
    wx = g.At(x, y, wy);
}

// Prepares two texts, a bare one for beside the member and one with the caption for the corner of
// the view, then lets the setting choose which of them are written.
void SelfWeightLabel(Context& k)
{
    double w = 0.0;
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    const int count = k.p.SelfWeight(w, 0, values);
    // No label without a positive count or with a load that is zero or not finite.
    if (!(count > 0) || w == 0.0 || !std::isfinite(w))
        return;
    const MemberGeometry& g = k.g;
    const std::string caption = k.p.vocabulary.GetText(1221, 1);
    char value[200], captioned[400];
    // A taper of type 0 has no ridge corner in the outline, so two line loads are enough here; the
    // other types print values[1] between them.
    if (g.tapered && g.taperType == 0) {
        std::snprintf(value, sizeof value, "%.3f kN (%.3f kN/m - %.3f kN/m)", values[3], values[0], values[2]);
        std::snprintf(captioned, sizeof captioned, "%s %.3f kN (%.3f kN/m - %.3f kN/m)", caption.c_str(), values[3],
                      values[0], values[2]);
    } else if (g.tapered) {
        std::snprintf(value, sizeof value, "%.3f kN (%.3f kN/m - %.3f kN/m - %.3f kN/m)", values[3], values[0],
                      values[1], values[2]);
        std::snprintf(captioned, sizeof captioned, "%s %.3f kN (%.3f kN/m - %.3f kN/m - %.3f kN/m)",
                      caption.c_str(), values[3], values[0], values[1], values[2]);
    } else {
        std::snprintf(value, sizeof value, "%.3f kN/m", w);
        std::snprintf(captioned, sizeof captioned, "%s %.3f kN/m", caption.c_str(), w);
    }
    // 1 writes the captioned text in the corner, 2 the bare text at the member, 3 both. 0 writes
    // neither, and a value above 3 acts like 2.
    const int place = SettingInt(k.p, setting::SelfWeightLabel);
    k.c.SetTransparentBackground(true);
    if (place > 1) {
        const double x = g.Px(g.L / 2.0), y = g.Py(g.L / 2.0);
        const int th = k.q.TextHeight(&k.c, value);
        // The shift follows the text height so that it suits the font in use: a height of 13 gives
        // 26 on a steep member and -6 on a sloping one, where the cast drops the half. A level
        // member has its label centred instead.
        if (g.pitch > 85.0)
            WriteLabel(k.c, k.q, x, y, value, Align::Start, false, 2 * th);
        else if (g.pitch > 0.0)
            WriteLabel(k.c, k.q, x, y, value, Align::Start, false, -static_cast<int>(th * 0.5));
        else
            WriteLabel(k.c, k.q, x, y, value, Align::Centre, true);
    }
    // The corner is the upper left of the visible world area, so this text stays put whatever the
    // shape of the member.
    if (place == 1 || place == 3)
        WriteLabel(k.c, k.q, std::floor(k.q.XMin()), std::floor(k.q.YMax()), captioned, Align::Start, false);
}

// Fills the member as one polygon, then, where it is not tapered, draws the lengthwise lines that
// its section family calls for.
void Outline(Context& k)
{
    const MemberGeometry& g = k.g;
    // The member itself counts as marked only while neither a lateral support row nor a geometry
    // row is current. It then keeps its own colour even when white fills are asked for.
    const bool marked = k.pal.marking && k.p.lateralSupports.currentRow < 0 && k.p.geometry.currentRow == -1;
    SetFill(k.c, (k.pal.fillWhite && !marked) ? White : k.pal.member);
    SetPenColour(k.c, k.pal.line);
    // Five points are the most that can occur: two at each end and the ridge. The third column
    // stays zero.
    double pts[5][3] = {};
    int n = 0;
    auto add = [&](double x, double y) {
        Point(g, x, y, pts[n][0], pts[n][1]);
        ++n;
    };
    // The corners run from the start of the axis up, along the top edge and down to the far end,
    // so the polygon does not cross itself.
    add(0.0, 0.0);
    if (g.tapered) {
        add(0.0, g.H1);
        if (g.taperType != 0)
            add(g.ridge, g.H3);
        add(g.L, g.H2);
    } else {
        add(0.0, g.h);
        add(g.L, g.h);
    }
    add(g.L, 0.0);
    k.q.DrawPolygon(&k.c, pts, n, 0, 1);

    // The lines below use one constant depth g.h, which a tapered member does not have.
    if (g.tapered)
        return;
    int ints[10] = {};
    double r[25] = {};
    k.p.GetCurrentSectionRow(ints, r);
    // Distances of the lines above the member's axis, which is its bottom edge. For family 0 with
    // a depth of 300 and r[2] of 40, the lines lie at 40 and 260. Families not listed get none.
    std::vector<double> heights;
    switch (k.p.sectionFamily) {
    case 0: heights = {r[2], g.h - r[2]}; break;
    case 2: heights = {g.h - r[3]}; break;
    case 3: case 6: heights = {r[4], g.h - r[3]}; break;
    case 4: heights = {r[2], g.h - r[3]}; break;
    default: break;
    }
    for (double y : heights) {
        double x1, y1, x2, y2;
        Point(g, 0.0, y, x1, y1);
        Point(g, g.L, y, x2, y2);
        k.q.DrawLine(&k.c, x1, y1, x2, y2);
    }
}

// Builds the text from the support's number, then its width or its hanger, then a suffix for a
// spring. Number 2 with a width of 90 reads "2: 90 mm".
std::string SupportLabel(Context& k, int row, int number)
{
    const double width = k.p.geometry.GetReal(row, GeometryReal::Width);
    const double spring = k.p.geometry.GetReal(row, GeometryReal::Spring);
    std::string label = Format("%.0f", number);
    if (width > 0.0) {
        // On an upright member a support with a width shows its number alone; returning here also
        // leaves out the spring suffix.
        if (k.g.pitch >= 89.9)
            return label;
        label += ":" + Format(" %.0f mm", width);
    } else {
        // A support without a width of its own hangs in a joist hanger: the
        // label names the hanger chosen for it, "?" while none is chosen.
        const int selected = k.p.connectors.SelectedForSupport(number);
        const char* name = selected >= 0 ? k.p.connectors.GetText(selected, 0) : nullptr;
        // A name made of blanks counts as no name, so the label shows "?" and not an empty place
        // after the equals sign.
        const bool named = name && std::string(name).find_first_not_of(' ') != std::string::npos;
        label += ": " + k.p.vocabulary.GetText(662, 1) + " = " + (named ? std::string(name) : std::string("?"));
    }
    if (spring > 0.0)
        label += k.p.vocabulary.GetText(662, 2);
    return label;
}

// Where a pinned or sliding support's symbol stands: on the axis, below
// the spring of a sprung support, or at mid-height of an upright member.
void PinnedSymbolPoint(const Context& k, double x, double spring, double& qx, double& qy)
{
    const MemberGeometry& g = k.g;
    qx = g.Px(x);
    qy = g.Py(x);
    // The drop of 1.1 label units equals the end of the zigzag that Supports draws for the spring.
    // Change the two together, or the symbol parts from its spring.
    if (spring > 0.0 && g.pitch <= 45.0)
        qy -= 1.1 * k.t;
    // Replaces both results above, so on an upright member a spring does not move the symbol.
    if (g.pitch >= 89.0)
        Point(g, x, 0.5 * g.h1, qx, qy);
}

// The label below support i (0-based) of `count` on the geometry row `row`:
// its anchor beyond the symbol, its alignment and its text.
struct SupportLabelSpot {
    double x = 0.0, y = 0.0;
    Align align = Align::Centre;
    std::string text;
};

// Finds the label's anchor from the point where the symbol stands, so it has to follow the same
// choices by fixity code as Supports.
SupportLabelSpot SupportLabelAt(Context& k, int row, int i, int count)
{
    const MemberGeometry& g = k.g;
    const RakenneVektori& rows = k.p.geometry;
    const double m = k.m;
    const double x = rows.GetReal(row, GeometryReal::X);
    const int code = rows.GetInt(row, GeometryInt::Fixity);
    // Any code without a symbol of its own: the label at the axis point's anchor.
    double px = g.Px(x), py = g.Py(x);
    if (code == FixityClamped) {
        // The outer end of the clamped band: 1.5 symbol units before the start of the member for a
        // support at x = 0 or less, otherwise the same length beyond the support.
        const double outer = x <= 0.0 ? -1.5 * m : x + 1.5 * m;
        px = g.Px(outer);
        py = g.Py(outer);
    } else if (code == FixityPinned || code == FixityFreeAlongAxis) {
        PinnedSymbolPoint(k, x, rows.GetReal(row, GeometryReal::Spring), px, py);
    }
    SupportLabelSpot spot;
    // Moves 2.5 symbol units square to the axis, on its lower side. With a unit of 100, a level
    // member has its label 250 straight below; the steeper the member, the more the shift goes to
    // the right.
    spot.x = px + 2.5 * m * g.s;
    spot.y = py - 2.5 * m * g.c;
    // On a nearly level member the outer labels run inward from their anchors. A single support is
    // both first and last, and the first test gives it Start.
    if (g.pitch < 5.0) {
        if (i == 0)
            spot.align = Align::Start;
        else if (i == count - 1)
            spot.align = Align::End;
    }
    // Labels count from 1, while i counts from 0.
    spot.text = SupportLabel(k, row, i + 1);
    return spot;
}

// The labels below the supports keep clear of each other (long hanger names
// of near supports): each moves down past those placed before it.
void SupportLabels(Context& k, bool draw)
{
    const RakenneVektori& rows = k.p.geometry;
    // The supports are taken as one unbroken run of rows starting at the first one, so row first +
    // i is support i.
    const int count = rows.CountType(RakenneVektori::Support);
    const int first = rows.FirstOfType(RakenneVektori::Support);
    PlacedLabels placed;
    for (int i = 0; i < count && first >= 0; ++i) {
        SupportLabelSpot spot = SupportLabelAt(k, first + i, i, count);
        PlacedLabels::Box box;
        // A trial placement without a list of earlier labels: it only tells where the centred text
        // would lie. Members at 89 degrees or more are left out, as the tangent used below grows
        // without bound there.
        if (spot.align == Align::Centre && k.g.pitch >= 5.0 && k.g.pitch < 89.0 &&
            LabelBox(k.c, k.q, spot.x, spot.y, spot.text, spot.align, false, 0, nullptr, false, box)) {
            // A label centred below a rising member reaches back under it, or
            // back to the origin's "(0,0)" left of the member's start; one too
            // long for that starts at its anchor and runs away from it.
            double x = box.left, y = box.top;
            // The box is in device units, and the slope test below needs its upper left corner in
            // world units.
            k.q.DeviceToWorld(x, y);
            PlacedLabels::Box origin;
            // Two boxes meet when they overlap both sideways and in height. The comparisons take
            // bottom as the smaller number and top as the larger, and boxes that merely touch do
            // not count.
            const bool meetsOrigin =
                LabelBox(k.c, k.q, OriginLabelEnd(k.p, k.m), 0.0, "(0,0)", Align::End, false, 0, nullptr, false,
                         origin) &&
                box.left < origin.right && origin.left < box.right && box.bottom < origin.top && origin.bottom < box.top;
            // The right side is the height of the axis line through the origin at the corner's x.
            // At 30 degrees and x = 1000 that is about 577, so a corner at 600 lies above the line
            // and the label switches to Start.
            if (y > x * std::tan(k.g.pitch * 3.141592653589793 / 180.0) || meetsOrigin)
                spot.align = Align::Start;
        }
        // The real placement, with the alignment now settled and the earlier labels taken into
        // account. A label without a box is neither drawn nor reported.
        if (!LabelBox(k.c, k.q, spot.x, spot.y, spot.text, spot.align, false, 0, &placed, true, box))
            continue;
        if (draw)
            k.q.DrawText(&k.c, box.left, box.top, spot.text);
        // Reported whether or not the label is drawn, which lets the same loop serve the query for
        // boxes.
        if (k.supportLabelBoxes)
            k.supportLabelBoxes->push_back(box);
    }
}

// Draws the symbols support by support and writes the labels afterwards in one go, since a label's
// place depends on the labels before it.
void Supports(Context& k)
{
    const MemberGeometry& g = k.g;
    RakenneVektori& rows = k.p.geometry;
    const int count = rows.CountType(RakenneVektori::Support);
    const int first = rows.FirstOfType(RakenneVektori::Support);
    const double m = k.m, t = k.t;
    for (int i = 0; i < count && first >= 0; ++i) {
        const int row = first + i;
        CanvasState state(k.c);
        const double x = rows.GetReal(row, GeometryReal::X);
        const double spring = rows.GetReal(row, GeometryReal::Spring);
        const int code = rows.GetInt(row, GeometryInt::Fixity);
        const double hx = g.HeightAt(x);
        // The lateral supports keep a current row of their own, and while one is set it takes the
        // marking away from the supports here.
        const bool marked = k.pal.marking && k.p.lateralSupports.currentRow < 0 && rows.currentRow == row;
        const CanvasColor pen = marked ? Black : k.pal.supportPen;
        SetFill(k.c, marked ? Red : k.pal.ItemFill(k.pal.supportPen));
        SetPenColour(k.c, pen);
        // Lives to the end of the loop body, so the spring, the symbol and a fork belong to one
        // shape. The labels come after the loop and stay out of it.
        SymbolShape symbol(k.q, k.symbolBoxes);

        if (code == FixityClamped) {
            const double from = x <= 0.0 ? -1.5 * m : x;
            const double to = x <= 0.0 ? 0.0 : x + 1.5 * m;
            // On an upright member the band is shifted by half the depth as well, in line with the
            // other symbols that move to mid-height there.
            const double shift = g.pitch < 89.0 ? 2.0 * m : 2.0 * m + 0.5 * g.h1;
            k.q.DrawBand(&k.c, g.Px(from), g.Py(from), g.Px(to), g.Py(to), 4.0 * m, shift);
            // The same band a second time: the first pass lays down the solid fill, this one
            // hatches over it in the pen colour.
            SetFill(k.c, pen, BrushStyle::BackwardDiagonal);
            k.q.DrawBand(&k.c, g.Px(from), g.Py(from), g.Px(to), g.Py(to), 4.0 * m, shift);
        } else if (code == FixityPinned || code == FixityFreeAlongAxis) {
            const double px = g.Px(x), py = g.Py(x);
            if (spring > 0.0 && g.pitch <= 45.0) {
                // Corners of the spring's zigzag in label units, measured from the axis point. Six
                // corners make five strokes, the last ending at -1.1, where the symbol begins.
                // They are not turned with the member.
                const double offsets[6][2] = {{0, 0}, {0, -0.25}, {-0.7, -0.4}, {0.7, -0.7}, {0, -0.85}, {0, -1.1}};
                for (int j = 0; j < 5; ++j)
                    k.q.DrawLine(&k.c, px + offsets[j][0] * t, py + offsets[j][1] * t, px + offsets[j + 1][0] * t,
                                 py + offsets[j + 1][1] * t);
            }
            double qx, qy;
            PinnedSymbolPoint(k, x, spring, qx, qy);
            DrawSupportSymbol(&k.c, &k.q, qx, qy, 1.5 * m, code, g.pitch, hx);
        } else if (code == FixityFreeInY || code == FixityElasticY) {
            DrawSupportSymbol(&k.c, &k.q, g.Px(x), g.Py(x), 1.5 * m, code, g.pitch, hx);
        }

        // The fork is centred at mid-height because its symbol reaches half the depth to either
        // side of the point given.
        if (g.typeCode == 5 && SettingInt(k.p, setting::ForkAtSupports) == 1) {
            double fx, fy;
            Point(g, x, 0.5 * hx, fx, fy);
            DrawSupportSymbol(&k.c, &k.q, fx, fy, t, LateralBothEdgesAtSupport, g.pitch, hx);
        }
    }
    // Labels are written once the last symbol is drawn, so no symbol can cover them.
    CanvasState state(k.c);
    SetFontColour(k.c, Black);
    k.c.SetTransparentBackground(true);
    SupportLabels(k, true);
}

// Hinges share the table of the lateral supports, as its rows of type 2; type 1 is drawn by
// LateralSupports. With drawing off, only the names are placed.
void Hinges(Context& k)
{
    const MemberGeometry& g = k.g;
    SivuTukiVektori& rows = k.p.lateralSupports;
    const int count = rows.CountType(2);
    const int first = rows.FirstOfType(2);
    for (int i = 0; i < count && first >= 0; ++i) {
        const int row = first + i;
        CanvasState state(k.c);
        const double x = rows.GetReal(row, LateralReal::X);
        const double hx = g.HeightAt(x);
        const bool marked = k.pal.marking && rows.currentRow >= 0 && rows.currentRow == row;
        SetFill(k.c, marked ? Red : White);
        SetPenColour(k.c, marked ? Black : k.pal.hingePen);
        double x1, y1, x2, y2, cx, cy;
        if (k.draw) {
            SymbolShape symbol(k.q, k.symbolBoxes);
            Point(g, x, 0.0, x1, y1);
            Point(g, x, hx, x2, y2);
            k.q.DrawLine(&k.c, x1, y1, x2, y2);
            Point(g, x, 0.5 * hx, cx, cy);
            const double r = k.t / 3.0;
            k.q.DrawEllipse(&k.c, cx - r, cy - r, cx + r, cy + r);
        }
        const char* name = rows.GetText(row, LateralText::Name);
        SetFontColour(k.c, Black);
        k.c.SetTransparentBackground(true);
        WriteName(k, x * g.c - 0.2 * k.t * g.s, x * g.s + (hx + 0.2 * k.t) * g.c, name);
    }
}

// Hole centres are given as a distance down from the middle that HoleMiddle finds, so the middle
// depends on the section family.
void Holes(Context& k)
{
    const MemberGeometry& g = k.g;
    ReikaVektori& rows = k.p.holes;
    for (int row = 0; row < rows.rowCount; ++row) {
        CanvasState state(k.c);
        const bool marked = k.pal.markCuts && rows.currentRow == row;
        SetFill(k.c, marked ? Blue : White);
        SetPenColour(k.c, marked ? Black : k.pal.hingePen);
        const double x = rows.GetReal(row, HoleReal::X);
        const double width = rows.GetReal(row, HoleReal::Width);
        const double height = rows.GetReal(row, HoleReal::Height);
        const double e = rows.GetReal(row, HoleReal::EdgeDistance);
        const double hx = g.HeightAt(x);
        double cx, cy;
        // A positive distance moves the hole toward the bottom edge: with a plain depth of 300 and
        // a distance of 50, the centre lies 100 above the axis.
        Point(g, x, HoleMiddle(k.p, hx) - e, cx, cy);
        std::optional<SymbolShape> symbol;
        if (k.draw) {
            symbol.emplace(k.q, k.symbolBoxes);
            // Shape 0 is round with the width as its diameter, and the height plays no part. Any
            // other shape is a rectangle turned with the member.
            if (rows.GetInt(row, HoleInt::Shape) == 0) {
                k.q.DrawEllipse(&k.c, cx - width / 2.0, cy - width / 2.0, cx + width / 2.0, cy + width / 2.0);
            } else {
                // Half the width along the member and half the height across it; the corners are
                // sums and differences of the two. A level hole of 200 by 100 reaches 100 to each
                // side and 50 up and down.
                const double ax = g.c * width / 2.0, ay = g.s * width / 2.0;
                const double nx = -g.s * height / 2.0, ny = g.c * height / 2.0;
                Polygon(k.c, k.q,
                        {cx - ax + nx, cy - ay + ny, cx - ax - nx, cy - ay - ny, cx + ax - nx, cy + ay - ny,
                         cx + ax + nx, cy + ay + ny});
            }
        }
        const char* name = rows.GetText(row, HoleText::Name);
        SetFontColour(k.c, Black);
        k.c.SetTransparentBackground(true);
        // Above the member's top edge, as the names of notches.
        double nx = 0.0, ny = 0.0;
        Point(g, x, hx + 0.2 * k.t, nx, ny);
        WriteName(k, nx, ny, name);
    }
}

void Notches(Context& k)
{
    const MemberGeometry& g = k.g;
    LoviVektori& rows = k.p.notches;
    for (int row = 0; row < rows.rowCount; ++row) {
        CanvasState state(k.c);
        const bool marked = k.pal.markCuts && rows.currentRow == row;
        SetFill(k.c, marked ? Blue : White);
        SetPenColour(k.c, marked ? Black : k.pal.hingePen);
        const int type = rows.GetInt(row, NotchInt::Type);
        const double x = rows.GetReal(row, NotchReal::X);
        const double alpha = rows.GetReal(row, NotchReal::Angle);
        // Depth and length are worked out by the notch table from the pitch and g.h1, and
        // NotchOutline then turns them into corners.
        const double d = rows.NotchDepth(row, nullptr, g.pitch, g.h1);
        const double l = rows.NotchLength(row, nullptr, g.pitch, g.h1);
        const std::vector<double> pts = NotchOutline(g, type, x, d, l, alpha);
        // Six numbers make the smallest outline, a triangle. NotchOutline returns an empty list
        // for a sloped cut on a level member, and then neither the cut nor its name appears.
        if (pts.size() >= 6) {
            std::vector<double> flat(pts);
            double corners[4][3] = {};
            const int n = static_cast<int>(flat.size() / 2);
            // Where the notch lies along the member: the middle of its corners.
            double along = 0.0;
            for (int i = 0; i < n && i < 4; ++i) {
                corners[i][0] = flat[2 * i];
                corners[i][1] = flat[2 * i + 1];
                // Projects each corner onto the direction of the member and averages the results,
                // giving the distance along it at which the name stands.
                along += (flat[2 * i] * g.c + flat[2 * i + 1] * g.s) / std::min(n, 4);
            }
            if (k.draw) {
                SymbolShape symbol(k.q, k.symbolBoxes);
                k.q.DrawPolygon(&k.c, corners, std::min(n, 4), 0, 1);
            }
            // Its name above the member's top edge there, as a hole's.
            const char* name = rows.GetText(row, NotchText::Name);
            SetFontColour(k.c, Black);
            k.c.SetTransparentBackground(true);
            // Corners may lie beyond the ends of the member, so the distance is held within it
            // before the depth there is asked for.
            along = std::clamp(along, 0.0, g.L);
            double nx = 0.0, ny = 0.0;
            Point(g, along, g.HeightAt(along) + 0.2 * k.t, nx, ny);
            WriteName(k, nx, ny, name);
        }
    }
}

// Draws the symbol at the edge or edges held and a number beside it. The numbers do not go through
// k.names, and this pass does not look at k.draw.
void LateralSupports(Context& k)
{
    const MemberGeometry& g = k.g;
    SivuTukiVektori& rows = k.p.lateralSupports;
    const int count = rows.CountType(1);
    const int first = rows.FirstOfType(1);
    const int supports = k.p.geometry.CountType(RakenneVektori::Support);
    const double t = k.t;
    for (int i = 0; i < count && first >= 0; ++i) {
        const int row = first + i;
        CanvasState state(k.c);
        const double x = rows.GetReal(row, LateralReal::X);
        const int code = rows.GetInt(row, LateralInt::Restraint);
        const double hx = g.HeightAt(x);
        const bool marked = k.pal.marking && rows.currentRow == row;
        SetFill(k.c, marked ? Red : k.pal.ItemFill(k.pal.supportPen));
        SetPenColour(k.c, marked ? Black : k.pal.supportPen);
        double mx, my;
        Point(g, x, 0.5 * hx, mx, my);
        // Distance of the number from mid-height, square to the member and positive upward. With a
        // depth of 300 and a label unit of 100, an upper edge support gives 150 + 40 = 190.
        double offset = 0.0;
        bool raised = true;
        std::optional<SymbolShape> symbol;
        symbol.emplace(k.q, k.symbolBoxes);
        switch (code) {
        case LateralUpperEdge:
            DrawSupportSymbol(&k.c, &k.q, mx, my, t, code, g.pitch, hx);
            offset = 0.5 * hx + 0.4 * t;
            break;
        case LateralLowerEdge:
            DrawSupportSymbol(&k.c, &k.q, mx, my, t, code, g.pitch, hx);
            offset = -(0.5 * hx + 0.4 * t);
            raised = false;
            break;
        // The symbol routine has no case for this code, so the two single-edge symbols are drawn
        // one after the other.
        case LateralBothEdges:
            DrawSupportSymbol(&k.c, &k.q, mx, my, t, LateralUpperEdge, g.pitch, hx);
            DrawSupportSymbol(&k.c, &k.q, mx, my, t, LateralLowerEdge, g.pitch, hx);
            offset = 0.5 * hx + 0.4 * t;
            break;
        case LateralBothEdgesAtSupport:
            DrawSupportSymbol(&k.c, &k.q, mx, my, t, code, g.pitch, hx);
            // This symbol ends at the member's edges, so a smaller gap is enough.
            offset = 0.5 * hx + 0.1 * t;
            break;
        // An unknown code draws no symbol but still gets its number, which keeps the count
        // visible.
        default:
            offset = 0.5 * hx + 0.4 * t;
            break;
        }
        // Ends the symbol's shape before the number is written, so that the number is not part of
        // it.
        symbol.reset();
        SetFontColour(k.c, Black);
        k.c.SetTransparentBackground(true);
        // Numbering goes on from the supports: with 3 supports, the first lateral support is 4.
        WriteLabel(k.c, k.q, mx - offset * g.s, my + offset * g.c, Format("%.0f", supports + i + 1), Align::Centre,
                   raised);
    }
}

// Draws each part as a dotted rectangle over the member, filled with the colour that the caller
// had set before the drawing began.
void AdditionalParts(Context& k, CanvasColor partFill)
{
    const MemberGeometry& g = k.g;
    LisaOsatVektori& rows = k.p.additionalParts;
    for (int row = 0; row < rows.rowCount; ++row) {
        CanvasState state(k.c);
        SetPenColour(k.c, Black, PenStyle::Dot);
        SetFontColour(k.c, Black);
        SetFill(k.c, partFill);
        const double x1 = rows.GetReal(row, PartReal::X1);
        const double x2 = rows.GetReal(row, PartReal::X2);
        // The depth at the start of the part is used for its whole length, so the rectangle does
        // not follow a taper.
        const double hx = g.HeightAt(x1);
        double c1x, c1y, c2x, c2y;
        Point(g, x1, 0.5 * hx, c1x, c1y);
        Point(g, x2, 0.5 * hx, c2x, c2y);
        // Fallback when the second end does not lie to the right of the first: a part 60 units
        // long centred on the first end.
        double cx = c1x, cy = c1y, half = 30.0;
        if (c1x < c2x) {
            cx = (c1x + c2x) / 2.0;
            cy = (c1y + c2y) / 2.0;
            half = (c2x - c1x) / 2.0;
        }
        const double ax = half * g.c, ay = half * g.s;
        // Half the rectangle's height, so it covers 0.875 of the depth: 350 of 400, which leaves
        // 25 free at each edge.
        const double nx = -0.4375 * hx * g.s, ny = 0.4375 * hx * g.c;
        Polygon(k.c, k.q,
                {cx - ax + nx, cy - ay + ny, cx - ax - nx, cy - ay - ny, cx + ax - nx, cy + ay - ny, cx + ax + nx,
                 cy + ay + ny});
        SetPenColour(k.c, Black);
        const char* name = rows.GetText(row, PartText::Name);
        k.c.SetTransparentBackground(true);
        // 0.6 of the depth from mid-height puts the name a tenth of the depth above the top edge.
        WriteLabel(k.c, k.q, cx - 0.6 * hx * g.s, cy + 0.6 * hx * g.c, name ? name : "", Align::Centre, true);
    }
}

void UserPoints(Context& k)
{
    const MemberGeometry& g = k.g;
    ReikaVektori& rows = k.p.userPoints;
    const double t = k.t;
    for (int row = 0; row < rows.rowCount; ++row) {
        CanvasState state(k.c);
        SetFill(k.c, White, BrushStyle::Clear);
        SetPenColour(k.c, k.pal.userPointPen, PenStyle::Dot);
        const double x = rows.GetReal(row, UserPointReal::X);
        const double hx = g.HeightAt(x);
        double x1, y1, x2, y2, lx, ly;
        // The dotted line reaches a third of a label unit past both edges, and the name stands 0.2
        // units beyond its upper end.
        Point(g, x, -t / 3.0, x1, y1);
        Point(g, x, hx + t / 3.0, x2, y2);
        if (k.draw)
            k.q.DrawLine(&k.c, x1, y1, x2, y2);
        SetPenColour(k.c, k.pal.userPointPen);
        Point(g, x, hx + t / 3.0 + 0.2 * t, lx, ly);
        const char* name = rows.GetText(row, 0);
        SetFontColour(k.c, Black);
        k.c.SetTransparentBackground(true);
        WriteName(k, lx, ly, name);
    }
}

} // namespace

namespace drawing {

// Returns the height above the bottom edge from which hole distances are measured. For families 2,
// 3 and 6 this is the middle of what remains between r[4] at the bottom and r[3] at the top: a
// depth of 400 with 50 for r[3] and 30 for r[4] gives 30 + 160 = 190.
double HoleMiddle(QELPUU_data& project, double hx)
{
    const int family = project.sectionFamily;
    if (family == 2 || family == 3 || family == 6) {
        int ints[10] = {};
        double r[25] = {};
        project.GetCurrentSectionRow(ints, r);
        return r[4] + (hx - r[3] - r[4]) / 2.0;
    }
    return hx / 2.0;
}

// Returns the corners as a flat list of world x and y pairs, empty when the type has no shape at
// this pitch. Types from 11 up cut the top edge, and the matching types ten lower cut the bottom
// edge.
std::vector<double> NotchOutline(const MemberGeometry& g, int type, double x, double d, double l, double alpha)
{
    const double L = g.L, c = g.c, s = g.s;
    // Both limits matter: the sloped shapes divide by the cosine, and they need a real slope to
    // cut a level seat into. The range runs from about 2.9 to 87.1 degrees.
    const bool inclined = c > 0.05 && s > 0.05;
    // End notches sit at the end itself, whatever position was passed in.
    if (type == 5 || type == 15)
        x = 0.0;
    if (type == 6 || type == 16)
        x = L;
    const double hx = g.HeightAt(x);
    // The height left after the cut, taken from g.h1 and not from the depth at x.
    const double hr = g.h1 - d;
    // Run along the member per unit of cut depth of the sloped edge; a
    // slope of 0.1 degrees or less (or as close to 180) is a square cut.
    double run = 0.0;
    const double beta = Radians(90.0 - alpha);
    // This is the tangent of 90 degrees less alpha: 1 at 45 degrees, 0 at 90 degrees. The cosine
    // test keeps the division away from zero.
    if (alpha > 0.1 && alpha < 179.9 && std::fabs(std::cos(beta)) > 1e-9)
        run = std::sin(beta) / std::cos(beta);
    const double q = l / 2.0;
    const double X0 = g.Px(x), Y0 = g.Py(x);
    std::vector<double> pts;
    auto member = [&](double along, double up) {
        double wx, wy;
        Point(g, along, up, wx, wy);
        pts.push_back(wx);
        pts.push_back(wy);
    };
    auto world = [&](double wx, double wy) {
        pts.push_back(wx);
        pts.push_back(wy);
    };
    // A level seat cut on a member that is not pitched is a step like a
    // rectangular notch.
    const int shape = (type == 2 || type == 12) && !inclined ? type - 1 : type;
    switch (shape) {
    case 5:
        // With a depth of 300, a cut of 100, a length of 200 and alpha of 45, the corners are
        // (0,100), (200,100), (300,0) and (0,0).
        member(0.0, hx - hr), member(l, hx - hr), member(l + run * (hx - hr), 0.0), member(0.0, 0.0);
        break;
    case 6:
        member(L, hx - hr), member(L - l, hx - hr), member(L - l - run * (hx - hr), 0.0), member(L, 0.0);
        break;
    case 15:
        // The same cut taken from the top edge: the numbers above now give (0,200), (200,200),
        // (300,300) and (0,300).
        member(0.0, hr), member(l, hr), member(l + run * (hx - hr), hx), member(0.0, hx);
        break;
    case 16:
        member(L, hr), member(L - l, hr), member(L - l - run * (hx - hr), hx), member(L, hx);
        break;
    case 1:
    case 11: {
        // Within 0.1 of an end, the cut does not reach past that end and only the inner half
        // remains: a length of 200 at x = 0 spans 0 to 100.
        const double from = x > 0.1 ? x - q : x;
        const double to = x < L - 0.1 ? x + q : x;
        const double low = shape == 1 ? 0.0 : hx - d, high = shape == 1 ? d : hx;
        member(from, low), member(from, high), member(to, high), member(to, low);
        break;
    }
    case 4: {
        if (!inclined)
        break;
        double X1, Y1;
        Point(g, x, d, X1, Y1);
        // A plumb side and a level seat. A point d square above the axis lies d / c above it when
        // measured vertically, so the plumb side ends exactly on the bottom edge.
        world(X1, Y1), world(X1, Y1 - d / c), world(X1 + l, Y1);
        break;
    }
    case 14: {
        if (!inclined)
        break;
        double X1, Y1;
        Point(g, x, hx - d, X1, Y1);
        // The corner point is found on the plumb side first; moving left by l gives the free end
        // of the level seat, from which the outline starts.
        X1 -= l;
        world(X1, Y1), world(X1 + l, Y1), world(X1 + l, Y1 + d / c);
        break;
    }
    default:
        if (!inclined)
        break;
        if (type < 10) {
        // The axis rises by q * s / c over the distance q, so the level seat meets the bottom edge
        // at X0 + q, and the plumb side stands at X0 - q.
        const double X1 = X0 - q, Y1 = Y0 + q * s / c;
        world(X1, Y1), world(X1, Y1 - d / c), world(X0 + q, Y1);
        } else {
        const double X1 = X0 - q, Y1 = Y0 + hx / c - d * s / c;
        world(X1, Y1), world(X1 + l, Y1), world(X1 + l, Y1 + d / c);
        }
        break;
    }
    return pts;
}

} // namespace drawing

// Depth along a member that runs straight from H1 at the start to H3 at the ridge xr and on to H2
// at the end. With 200, 500 and 300, a ridge at 4000 and a length of 10000, x = 2000 gives 350 and
// x = 7000 gives 400. Positions are not clamped, so the slope continues beyond the ends.
double MemberHeightAt(double x, double H1, double H2, double H3, double xr, double L)
{
    if (H2 == H1 && H3 == H1)
        return H1;
    // Written as a negated test so that a NaN length is caught along with zero and negative ones.
    if (!(L > 0.0))
        return H1;
    // A ridge at or outside the ends is ignored together with H3, which also keeps the two
    // divisions below from dividing by zero.
    if (xr <= 0.0 || xr >= L)
        return H1 + x * (H2 - H1) / L;
    if (x > xr)
        return H3 + (H2 - H3) * (x - xr) / (L - xr);
    return H1 + x * (H3 - H1) / xr;
}

// Keeps the low eight bits of each channel, so the result lies between 0 and 255: 300 becomes 44,
// and a value that cannot be converted becomes 0.
void MemberFillColour(const QELPUU_data& project, CanvasColor& colour)
{
    auto channel = [&](NumberedSetting s) { return Truncated(SettingValue(project.settings, s)) & 0xff; };
    colour = CanvasColor{channel(setting::SplitterRed), channel(setting::SplitterGreen),
                         channel(setting::SplitterBlue)};
}

// Draws with the fill and pen already set on the canvas. For the fixity codes the point is the tip
// of the symbol, for the lateral codes it is the member's mid-depth. The result is 0 in every
// case.
int DrawSupportSymbol(Canvas* canvas, Qeldraw1* mapping, double x, double y, double d, int code, double pitchAngle,
                      double height)
{
    if (!canvas || !mapping)
        return 0;
    Canvas& c = *canvas;
    Qeldraw1& q = *mapping;
    // Half the base of the triangles, about 0.71 of their height, so the base is about 1.42 times
    // as wide as the symbol is high.
    const double k = d / 1.41;
    const double cs = std::cos(Radians(pitchAngle)), sn = std::sin(Radians(pitchAngle));
    // Unit vectors along the member and across it. The cases that use them turn with the pitch,
    // the others stay upright on the page.
    const double ax = cs, ay = sn, nx = -sn, ny = cs;
    switch (code) {
    case FixityPinned:
        Polygon(c, q, {x, y, x - k, y - d, x + k, y - d});
        // Four ground strokes at thirds of the base, slanting down to the left.
        for (int i = 0; i <= 3; ++i) {
            const double sx = x - k + 1.41 * d * i / 3.0, sy = y - d;
            q.DrawLine(&c, sx, sy, sx - 0.25 * d, sy - 0.5 * d);
        }
        break;
    case FixityFreeAlongAxis:
        Polygon(c, q, {x, y, x - k, y - d, x + k, y - d});
        // Two rollers half a unit wide hang directly under the base, flush with its ends.
        q.DrawEllipse(&c, x - k, y - d, x - k + 0.5 * d, y - 1.5 * d);
        q.DrawEllipse(&c, x + k - 0.5 * d, y - d, x + k, y - 1.5 * d);
        break;
    // The sliding support turned on its side: the tip points left, with the rollers to the right
    // of the base.
    case FixityFreeInY:
        Polygon(c, q, {x, y, x + d, y - k, x + d, y + k});
        q.DrawEllipse(&c, x + d, y - k, x + 1.5 * d, y - k + 0.5 * d);
        q.DrawEllipse(&c, x + d, y + k - 0.5 * d, x + 1.5 * d, y + k);
        break;
    case FixityElasticY: {
        Polygon(c, q, {x, y, x - d * nx - k * ax, y - d * ny - k * ay, x - d * nx + k * ax, y - d * ny + k * ay});
        const double r = 0.25 * d;
        // The roller centres lie 1.25 units from the tip and the radius is 0.25, so the rollers
        // just touch the base at 1.0.
        for (double side : {-0.46, 0.46}) {
            const double cx = x - 1.25 * d * nx + side * d * ax, cy = y - 1.25 * d * ny + side * d * ay;
            q.DrawEllipse(&c, cx - r, cy - r, cx + r, cy + r);
        }
        break;
    }
    case LateralUpperEdge: {
        // From mid-depth to the top edge; the block stands on it, one unit wide and 0.3 high,
        // outside the member.
        const double tx = x + 0.5 * height * nx, ty = y + 0.5 * height * ny;
        Polygon(c, q,
                {tx - 0.5 * d * ax, ty - 0.5 * d * ay, tx - 0.5 * d * ax + 0.3 * d * nx,
                 ty - 0.5 * d * ay + 0.3 * d * ny, tx + 0.5 * d * ax + 0.3 * d * nx, ty + 0.5 * d * ay + 0.3 * d * ny,
                 tx + 0.5 * d * ax, ty + 0.5 * d * ay});
        break;
    }
    case LateralLowerEdge: {
        const double bx = x - 0.5 * height * nx, by = y - 0.5 * height * ny;
        Polygon(c, q,
                {bx - 0.3 * d * nx - 0.5 * d * ax, by - 0.3 * d * ny - 0.5 * d * ay, bx - 0.5 * d * ax,
                 by - 0.5 * d * ay, bx + 0.5 * d * ax, by + 0.5 * d * ay, bx - 0.3 * d * nx + 0.5 * d * ax,
                 by - 0.3 * d * ny + 0.5 * d * ay});
        break;
    }
    // A rectangle over the full depth, 0.6 units wide, crossed by both diagonals.
    case LateralBothEdgesAtSupport: {
        const double bx = x - 0.5 * height * nx, by = y - 0.5 * height * ny;
        const double p1x = bx - 0.3 * d * ax, p1y = by - 0.3 * d * ay;
        const double p2x = p1x + height * nx, p2y = p1y + height * ny;
        const double p4x = bx + 0.3 * d * ax, p4y = by + 0.3 * d * ay;
        const double p3x = p4x + height * nx, p3y = p4y + height * ny;
        Polygon(c, q, {p1x, p1y, p2x, p2y, p3x, p3y, p4x, p4y});
        q.DrawLine(&c, p1x, p1y, p3x, p3y);
        q.DrawLine(&c, p2x, p2y, p4x, p4y);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Returns 0 whether or not anything was drawn. The options may come back changed, since
// ReadPalette uses up a request to hide the self-weight.
int DrawStructure(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, DrawOptions* options,
                  const DrawView* sizes)
{
    if (!canvas || !mapping || !project)
        return 0;
    Canvas& c = *canvas;
    // Covers the whole call, beyond the states that the passes keep for single items.
    CanvasState state(c);
    const MemberGeometry g = ReadGeometry(*project);
    const Palette pal = ReadPalette(*project, options);
    // Without sizes from the caller, symbols and labels scale with the member: a length of 6000
    // gives units of 300.
    double m = sizes ? sizes->symbolSize : 0.05 * g.L;
    double t = sizes ? sizes->labelSize : 0.05 * g.L;
    Context k{c, *mapping, *project, g, pal, m, t, sizes ? sizes->supportLabelBoxes : nullptr,
              sizes ? sizes->symbolBoxes : nullptr};

    // Additional parts are filled with the fill the caller had.
    const CanvasColor partFill = c.Brush().color;
    // The caller's fill has to be read before this call, which sets a fill of its own. The filled
    // outline would also cover anything drawn earlier.
    Outline(k);
    {
        // Colours back as the caller had them before the labels.
        CanvasState labels(c);
        SetFontColour(c, pal.line);
        if (pal.showSelfWeight)
            SelfWeightLabel(k);
    }
    Supports(k);
    Hinges(k);
    Holes(k);
    Notches(k);
    LateralSupports(k);
    AdditionalParts(k, partFill);
    UserPoints(k);
    return 0;
}

// Runs the label loop of the drawing without writing text. The boxes match a drawing only if the
// same sizes and mapping are passed; a null argument other than the sizes gives an empty list.
std::vector<PlacedLabels::Box> SupportLabelBoxes(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project,
                                                 const DrawView* sizes)
{
    std::vector<PlacedLabels::Box> boxes;
    if (!canvas || !mapping || !project)
        return boxes;
    const MemberGeometry g = ReadGeometry(*project);
    // Passing no options leaves the caller's highlight mode alone, and colours have no bearing on
    // where labels go.
    const Palette pal = ReadPalette(*project, nullptr);
    const double m = sizes ? sizes->symbolSize : 0.05 * g.L;
    const double t = sizes ? sizes->labelSize : 0.05 * g.L;
    Context k{*canvas, *mapping, *project, g, pal, m, t, &boxes};
    SupportLabels(k, false);
    return boxes;
}

// Places the names of hinges, holes, notches and user points without drawing them and returns the
// list they built up. The lateral supports are left out because their numbers do not enter that
// list.
std::vector<PlacedLabels::Box> drawing::NameLabelBoxes(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project,
                                                       const DrawView* sizes)
{
    if (!canvas || !mapping || !project)
        return {};
    const MemberGeometry g = ReadGeometry(*project);
    const Palette pal = ReadPalette(*project, nullptr);
    const double m = sizes ? sizes->symbolSize : 0.05 * g.L;
    const double t = sizes ? sizes->labelSize : 0.05 * g.L;
    Context k{*canvas, *mapping, *project, g, pal, m, t};
    // Must be set before the first pass, as the passes would otherwise draw onto the canvas that
    // is only meant for measuring.
    k.draw = false;
    // In the order DrawStructure places them.
    Hinges(k);
    Holes(k);
    Notches(k);
    UserPoints(k);
    return k.names.boxes;
}
