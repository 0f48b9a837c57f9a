// The loads on the member figure: point forces and moments as arrows, line
// and area loads as hatched bands whose width follows the value, all scaled
// to the largest value shown, each with its name; the selected load drawn
// once more in red with crosses on the member axis. Every drawn load leaves
// pick points in the project's load-figure hit table.
#include "Drawing.h"
#include "DrawingSupport.h"

#include "QELPUU_data.h"
#include "TextParsing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using namespace drawing;

namespace {

constexpr int MaxStrokes = 500;

struct Vec {
    double x = 0.0, y = 0.0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Length(Vec a) { return std::hypot(a.x, a.y); }

void PitchOf(QELPUU_data* p, double& c, double& s)
{
    const double a = p ? p->geometry.pitchAngle : 0.0;
    c = std::cos(Radians(a));
    s = std::sin(Radians(a));
    if (a == 90.0)
        c = 0.0, s = 1.0;
}

void Line(Canvas* canvas, Qeldraw1* q, Vec a, Vec b) { q->DrawLine(canvas, a.x, a.y, b.x, b.y); }

// A triangle with its tip at tip, its base `back` behind it along e and half-width w.
void Head(Canvas& canvas, Qeldraw1& q, Vec tip, Vec e, double back, double w)
{
    const Vec base = tip - back * e;
    const Vec n{-e.y, e.x};
    const Vec a = base + w * n, b = base - w * n;
    Polygon(canvas, q, {tip.x, tip.y, a.x, a.y, b.x, b.y});
}

// The device point of the world point (x, y) and the label's size there;
// false for an empty label or a point no picture can hold.
bool LabelPoint(Canvas& canvas, Qeldraw1& q, double& x, double& y, const std::string& label, int& width,
                int& height)
{
    if (label.empty())
        return false;
    q.WorldToDevice(x, y);
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9)
        return false;
    height = q.TextHeight(&canvas, label);
    width = q.TextWidth(&canvas, label);
    return true;
}

// Writes the label with its lower left corner at (left, bottom), moved clear
// of the labels and symbols placed before when there is a record of them:
// first along its line, with its left edge between slideFrom and slideTo
// (device units; an empty range keeps it where it is), else upwards.
void WritePlaced(Canvas& canvas, Qeldraw1& q, int left, int bottom, int width, int height, const std::string& label,
                 PlacedLabels* placed, int slideFrom = 1, int slideTo = 0)
{
    if (placed) {
        const PlacedLabels::Box box = placed->PlaceAlong({left, bottom, left + width, bottom + height}, slideFrom,
                                                         slideTo);
        left = box.left;
        bottom = box.bottom;
    }
    q.DrawText(&canvas, left, bottom + height, label);
}

// The room between a label and the line below it: a fifth of its height.
int LabelGap(int height) { return std::max(1, height / 5); }

// The label centred above the world point (x, y), a little above it, clear
// of the labels placed before it when there is a record of them. On an
// edge of the given slope (rise per run) through the point the label stands
// clear of the edge over its whole width. Where the world x range
// [fromX, toX] is given (a band's), the label may move along it to keep
// clear of what stands in its way.
void LabelAbove(Canvas& canvas, Qeldraw1& q, double x, double y, const std::string& label, PlacedLabels* placed,
                double slope = 0.0, double fromX = 0.0, double toX = 0.0)
{
    int th = 0, tw = 0;
    if (!LabelPoint(canvas, q, x, y, label, tw, th))
        return;
    int bottom = static_cast<int>(y) + LabelGap(th);
    if (std::isfinite(slope) && std::fabs(slope) < 10.0)
        bottom += static_cast<int>(std::ceil(std::fabs(slope) * tw / 2.0));
    int slideFrom = 1, slideTo = 0;
    if (toX > fromX && slope == 0.0) {
        double y0 = 0.0, y1 = 0.0;
        q.WorldToDevice(fromX, y0);
        q.WorldToDevice(toX, y1);
        if (std::isfinite(fromX) && std::isfinite(toX) && std::fabs(fromX) < 1e9 && std::fabs(toX) < 1e9) {
            slideFrom = static_cast<int>(fromX);
            slideTo = static_cast<int>(toX) - tw;
        }
    }
    WritePlaced(canvas, q, static_cast<int>(x) - tw / 2, bottom, tw, th, label, placed, slideFrom, slideTo);
}

// The box in device units of the world points given.
PlacedLabels::Box DeviceBox(Qeldraw1& q, std::initializer_list<Vec> points)
{
    double left = 1e18, bottom = 1e18, right = -1e18, top = -1e18;
    for (Vec v : points) {
        q.WorldToDevice(v.x, v.y);
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
    }
    auto clamp = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    return {clamp(std::floor(left)), clamp(std::floor(bottom)), clamp(std::ceil(right)), clamp(std::ceil(top))};
}

// Notes a symbol's box: labels keep clear of it, and the caller learns it.
void NoteSymbol(const PlacedLabels::Box& box, PlacedLabels* placed, std::vector<PlacedLabels::Box>* symbols)
{
    if (placed)
        placed->boxes.push_back(box);
    if (symbols)
        symbols->push_back(box);
}

// The label left of the world point (x, y), its middle level with it: beside
// a steep edge (an upright member's band). Clear of the labels placed before.
void LabelLeftOf(Canvas& canvas, Qeldraw1& q, double x, double y, const std::string& label, PlacedLabels* placed)
{
    int th = 0, tw = 0;
    if (!LabelPoint(canvas, q, x, y, label, tw, th))
        return;
    const int gap = std::max(1, th / 4);
    WritePlaced(canvas, q, static_cast<int>(x) - gap - tw, static_cast<int>(y) - th / 2, tw, th, label, placed);
}

bool IsMoment(int code) { return std::abs(code) >= 4 && std::abs(code) <= 6; }

// Tail and tip of a point arrow; false for a code outside the table.
bool ArrowEnds(int code, double l, Vec anchor, double c, double s, Vec& tail, Vec& tip)
{
    const double m = std::fabs(l);
    switch (code) {
    case 1: case 4: tail = anchor - Vec{m, 0.0}; tip = anchor; break;
    case 2: case 5: tail = anchor; tip = anchor + Vec{0.0, m}; break;
    case 3: case 6: case -3: case -6: {
        const double k = m * 100.0 / 141.0;
        tail = anchor + Vec{k, k};
        tip = anchor;
        break;
    }
    case -1: case -4:
        tail = anchor - l * Vec{c, s};
        tip = anchor;
        return true;
    case -2: case -5: tail = anchor; tip = anchor + m * Vec{-s, c}; break;
    default: return false;
    }
    if (l < 0.0)
        std::swap(tail, tip);
    return true;
}

// Whether the code's arrow points at the anchor (tip at the anchor for a
// positive value) rather than away from it.
bool TipAtAnchor(int code) { return code == 1 || code == 4 || std::abs(code) == 3 || std::abs(code) == 6; }

} // namespace

PlacedLabels::Box PlacedLabels::PlaceAlong(Box b, int leftFrom, int leftTo)
{
    const int gap = std::max(1, (b.top - b.bottom) / 5);
    auto meets = [&](const Box& a, const Box& o) {
        return a.left < o.right + gap && o.left < a.right + gap && a.bottom < o.top + gap && o.bottom < a.top + gap;
    };
    auto free = [&](const Box& a) {
        return std::none_of(boxes.begin(), boxes.end(), [&](const Box& o) { return meets(a, o); });
    };
    if (leftFrom <= leftTo && !free(b)) {
        // Beside each box on the label's line, the nearest place first.
        const int width = b.right - b.left;
        std::vector<int> lefts;
        for (const Box& o : boxes)
            if (b.bottom < o.top + gap && o.bottom < b.top + gap)
                for (const int left : {o.left - gap - width, o.right + gap})
                    if (left >= leftFrom && left <= leftTo)
                        lefts.push_back(left);
        std::sort(lefts.begin(), lefts.end(),
                  [&](int x, int y) { return std::abs(x - b.left) < std::abs(y - b.left); });
        for (const int left : lefts) {
            const Box moved{left, b.bottom, left + width, b.top};
            if (free(moved)) {
                boxes.push_back(moved);
                return moved;
            }
        }
    }
    return Place(b);
}

PlacedLabels::Box PlacedLabels::Place(Box b, Way way)
{
    // A gap of a fifth of the text height keeps neighbouring labels apart.
    const int gap = std::max(1, (b.top - b.bottom) / 5);
    // Each move goes past a box placed before (above its top, below its
    // bottom, or beside it), always the same way, so no box is met twice and
    // the search ends after at most as many moves as there are boxes.
    for (std::size_t moves = 0; moves <= boxes.size(); ++moves) {
        const Box* hit = nullptr;
        for (const Box& o : boxes)
            if (b.left < o.right + gap && o.left < b.right + gap && b.bottom < o.top + gap && o.bottom < b.top + gap) {
                hit = &o;
                break;
            }
        if (!hit)
            break;
        switch (way) {
        case Way::Up: {
            const int move = hit->top + gap - b.bottom;
            b.bottom += move, b.top += move;
            break;
        }
        case Way::Down: {
            const int move = hit->bottom - gap - b.top;
            b.bottom += move, b.top += move;
            break;
        }
        case Way::Left: {
            const int move = hit->left - gap - b.right;
            b.left += move, b.right += move;
            break;
        }
        case Way::Right: {
            const int move = hit->right + gap - b.left;
            b.left += move, b.right += move;
            break;
        }
        }
    }
    boxes.push_back(b);
    return b;
}

int DrawLoadHatch(Canvas* canvas, Qeldraw1* q, const double (&quad)[8], double step)
{
    if (!canvas || !q || !(step > 0.0) || !std::isfinite(step))
        return 0;
    const Vec q1{quad[0], quad[1]}, q2{quad[2], quad[3]}, q3{quad[4], quad[5]}, q4{quad[6], quad[7]};
    const double d = Length(q4 - q1);
    if (!std::isfinite(d) || d <= 0.0)
        return 0;
    const double ratio = d / step;
    const int n = static_cast<int>(std::min<double>(std::floor(ratio), MaxStrokes));
    const double f = (step + d - n * step) / (2.0 * step);
    for (int i = 0; i < n; ++i) {
        const double t = (f + i) / ratio;
        Line(canvas, q, q1 + t * (q4 - q1), q2 + t * (q3 - q2));
    }
    return 0;
}

int DrawParallelArrowheads(Canvas* canvas, Qeldraw1* q, const double (&quad)[8], double step, double sign, double u)
{
    if (!canvas || !q || !(step > 0.0) || !std::isfinite(step))
        return 0;
    const Vec q2{quad[2], quad[3]}, q3{quad[4], quad[5]};
    const double d = Length(q3 - q2);
    if (!std::isfinite(d) || d <= 0.0)
        return 0;
    const int n = static_cast<int>(std::min<double>(std::floor(d / step), MaxStrokes));
    const Vec e = sign >= 0.0 ? (1.0 / d) * (q3 - q2) : (1.0 / d) * (q2 - q3);
    const Vec start = sign >= 0.0 ? q3 : q2;
    for (int i = 0; i < n; ++i)
        Head(*canvas, *q, start - (i * step) * e, e, 2.0 * u, u);
    return 0;
}

namespace {

// What a call draws of a load: its symbol, its label or both. A label keeps
// clear of every symbol noted before it, its own included.
enum class Parts { Both, Symbol, Label };

int PointLoad(Canvas* canvas, Qeldraw1* q, QELPUU_data* project, const std::string& label, int code, double u,
              double l, double x, double y, int tailBar, PlacedLabels* placed, Parts parts,
              std::vector<PlacedLabels::Box>* symbols)
{
    if (!canvas || !q)
        return 0;
    double c = 1.0, s = 0.0;
    PitchOf(project, c, s);
    Vec tail, tip;
    if (!ArrowEnds(code, l, {x, y}, c, s, tail, tip))
        return 0;
    const double d = Length(tip - tail);
    const bool drawable = d > 0.0 && std::isfinite(d);
    const Vec e = drawable ? (1.0 / d) * (tip - tail) : Vec{0.0, 1.0};
    const Vec n{-e.y, e.x};
    if (parts != Parts::Label) {
        const double r = IsMoment(code) ? d / 4.0 : 0.0;
        const Vec mid = 0.5 * (tail + tip);
        NoteSymbol(DeviceBox(*q, {tail + u * n, tail - u * n, tip + u * n, tip - u * n, mid + Vec{r, r}, mid - Vec{r, r}}),
                   placed, symbols);
    }
    const CanvasBrush brush = canvas->Brush();
    if (parts != Parts::Symbol) {
        canvas->SetBrush(CanvasBrush{brush.color, BrushStyle::Clear});
        const Vec high = tail.y >= tip.y ? tail : tip;
        LabelAbove(*canvas, *q, 0.5 * (tail.x + tip.x), high.y, label, placed);
        canvas->SetBrush(brush);
    }
    if (parts == Parts::Label)
        return 0;
    canvas->SetBrush(CanvasBrush{canvas->Pen().color, BrushStyle::Solid});
    Line(canvas, q, tail, tip);
    if (drawable) {
        if (tailBar == 1 || 2.0 * u <= d)
            Head(*canvas, *q, tip, e, 2.0 * u, u);
        if (tailBar != 0) {
            Line(canvas, q, tail, tail + u * n);
            Line(canvas, q, tail, tail - u * n);
        }
        if (IsMoment(code)) {
            const Vec m = 0.5 * (tail + tip);
            const double r = d / 4.0;
            const Vec from = m + r * n, to = m - r * n;
            q->DrawArc(canvas, m.x - r, m.y - r, m.x + r, m.y + r, from.x, from.y, to.x, to.y);
            Head(*canvas, *q, to, e, u, u);
        }
    }
    canvas->SetBrush(brush);
    return 0;
}

int DistributedLoad(Canvas* canvas, Qeldraw1* q, QELPUU_data* project, const std::string& label, int code, double u,
                    double a1, double a2, double x1, double y1, double x2, double y2, double zx, double zy,
                    PlacedLabels* placed, Parts parts, std::vector<PlacedLabels::Box>* symbols)
{
    if (!canvas || !q)
        return 0;
    double c = 1.0, s = 0.0;
    PitchOf(project, c, s);
    const Vec A1{x1, y1}, A2{x2, y2}, Z{zx, zy};

    // The direction of the code's arrow for a positive value.
    Vec dir{0.0, 0.0};
    switch (code) {
    case 1: case 4: dir = {1.0, 0.0}; break;
    case 2: case 5: dir = {0.0, 1.0}; break;
    case 3: case 6: case -3: case -6: dir = {-std::sqrt(0.5), -std::sqrt(0.5)}; break;
    case -2: case -5: dir = {-s, c}; break;
    case -1: case -4: break;
    default: return 0;
    }
    const bool along = code == -1 || code == -4 || (std::fabs(dir.x - c) <= 0.03 && std::fabs(dir.y - s) <= 0.03);

    Vec c1, c2, c3, c4;
    if (along) {
        c1 = A1 + std::fabs(a1) * Vec{-s, c};
        c2 = A1;
        c3 = A2;
        c4 = A2 + std::fabs(a2) * Vec{-s, c};
    } else {
        auto outer = [&](Vec a, double v) {
            const double m = std::fabs(v);
            switch (code) {
            case 1: case 4: return a - Vec{m, 0.0};
            case 2: case 5: return a + Vec{0.0, m};
            case -2: case -5: return a + m * Vec{-s, c};
            default: {
                const double k = m * 100.0 / 141.0;
                return a + Vec{k, k};
            }
            }
        };
        const Vec O1 = outer(A1, a1), O2 = outer(A2, a2);
        const bool tipAtAnchor = TipAtAnchor(code);
        c1 = tipAtAnchor ? A1 : O1;
        c2 = tipAtAnchor ? O1 : A1;
        c4 = tipAtAnchor ? A2 : O2;
        c3 = tipAtAnchor ? O2 : A2;
        if (a1 < 0.0)
            std::swap(c1, c2);
        if (a2 < 0.0)
            std::swap(c3, c4);
    }

    if (parts != Parts::Label) {
        // The band in short pieces, so that a sloped band's boxes follow it,
        // with the arrowheads at its ends.
        constexpr int pieces = 16;
        for (int i = 0; i < pieces; ++i) {
            const double t0 = static_cast<double>(i) / pieces, t1 = static_cast<double>(i + 1) / pieces;
            NoteSymbol(DeviceBox(*q, {c1 + t0 * (c4 - c1), c1 + t1 * (c4 - c1), c2 + t0 * (c3 - c2), c2 + t1 * (c3 - c2)}),
                       placed, symbols);
        }
        if (!along)
            for (const auto& [tip, back] : {std::pair{c1, c2}, std::pair{c4, c3}}) {
                const double d = Length(tip - back);
                if (!(d > 0.0))
                    continue;
                // The arrowhead: from its tip 2u back along the band's side, u wide either way.
                const Vec e = (1.0 / d) * (tip - back), n{-e.y, e.x};
                const Vec base = tip - 2.0 * u * e;
                NoteSymbol(DeviceBox(*q, {tip, base + u * n, base - u * n}), placed, symbols);
            }
    }
    const CanvasBrush brush = canvas->Brush();
    if (parts != Parts::Symbol) {
        canvas->SetBrush(CanvasBrush{brush.color, BrushStyle::Clear});
        const Vec m14 = 0.5 * (c1 + c4), m23 = 0.5 * (c2 + c3);
        // The upper edge of the band, where the label stands.
        const bool upper14 = m14.y >= m23.y;
        const Vec from = upper14 ? c1 : c2, to = upper14 ? c4 : c3;
        const double run = to.x - from.x;
        const double rise = to.y - from.y;
        if (std::fabs(run) < std::fabs(rise)) {
            // A steep band: the label beside its left edge, not across it.
            const Vec m = m14.x <= m23.x ? m14 : m23;
            LabelLeftOf(*canvas, *q, m.x, m.y, label, placed);
        } else {
            LabelAbove(*canvas, *q, std::min(m14.x, m23.x), std::max(m14.y, m23.y), label, placed, rise / run,
                       std::min(from.x, to.x), std::max(from.x, to.x));
        }
        canvas->SetBrush(brush);
    }
    if (parts == Parts::Label)
        return 0;
    canvas->SetBrush(CanvasBrush{brush.color, BrushStyle::Clear});

    const double step = 5.0 * u;
    auto outline = [&](Vec p1, Vec p2, Vec p3, Vec p4) {
        double pts[4][3] = {{p1.x, p1.y, 0}, {p2.x, p2.y, 0}, {p3.x, p3.y, 0}, {p4.x, p4.y, 0}};
        q->DrawPolygon(canvas, pts, 4, 0, 1);
    };
    auto band = [&](Vec p1, Vec p2, Vec p3, Vec p4, double sign) {
        const double quad[8] = {p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y};
        DrawLoadHatch(canvas, q, quad, step);
        if (along)
            DrawParallelArrowheads(canvas, q, quad, step, sign, u);
        outline(p1, p2, p3, p4);
    };
    if (Length(Z - A1) > 0.0) {
        band(c1, c2, Z, Z, a1);
        band(Z, Z, c3, c4, a2);
    } else {
        band(c1, c2, c3, c4, a1 != 0.0 ? a1 : a2);
    }
    if (!along) {
        const double d1 = Length(c1 - c2), d4 = Length(c4 - c3);
        if (d1 > 0.0)
            Head(*canvas, *q, c1, (1.0 / d1) * (c1 - c2), 2.0 * u, u);
        if (d4 > 0.0)
            Head(*canvas, *q, c4, (1.0 / d4) * (c4 - c3), 2.0 * u, u);
    }
    canvas->SetBrush(brush);
    return 0;
}

} // namespace

int DrawPointLoadSymbol(Canvas* canvas, Qeldraw1* q, QELPUU_data* project, const std::string& label, int code,
                        double u, double l, double x, double y, int tailBar, PlacedLabels* placed)
{
    return PointLoad(canvas, q, project, label, code, u, l, x, y, tailBar, placed, Parts::Both, nullptr);
}

int DrawDistributedLoadSymbol(Canvas* canvas, Qeldraw1* q, QELPUU_data* project, const std::string& label, int code,
                              double u, double a1, double a2, double x1, double y1, double x2, double y2, double zx,
                              double zy, PlacedLabels* placed)
{
    return DistributedLoad(canvas, q, project, label, code, u, a1, a2, x1, y1, x2, y2, zx, zy, placed, Parts::Both,
                           nullptr);
}

namespace {

struct Remembered {
    bool drawn = false;
    bool point = false;
    int row = -1;
    std::string label;
    int code = 0;
    double l = 0.0, a1 = 0.0, a2 = 0.0;
    Vec A1, A2, Z;
    Vec axis1, axis2;
    double pitch = 0.0;
    bool pitchChanged = false;
    PlacedLabels before;  // the labels placed before this load's
};

std::string LoadLabel(const KuormaVektori& loads, int row)
{
    const char* name = loads.GetText(row, LoadNameCol);
    std::string text = name ? name : "";
    if (text.empty() || text == " ") {
        const int lc = loads.GetInt(row, LoadCaseCol), kind = loads.GetInt(row, LoadKindCol);
        int ordinal = 0;
        for (int r = 0; r <= row; ++r)
            if (loads.GetInt(r, LoadCaseCol) == lc && loads.GetInt(r, LoadKindCol) == kind)
                ++ordinal;
        return std::to_string(ordinal);
    }
    // A longer name shows its first 27 characters and "..." so that a reader
    // sees it is shortened.
    if (CutCharacters(text, 30) == text)
        return text;
    return CutCharacters(text, 27) + "...";
}

bool CaseHoldsLoads(const KuormaVektori& loads, int lc) { return loads.CountLoads(lc, -1) > 0; }

double HeightAt(QELPUU_data& p, double x)
{
    double H = 0.0;
    p.CurrentSectionDimensions(nullptr, nullptr, &H, nullptr, 1, x, 0);
    return std::isfinite(H) ? H : 0.0;
}

// Whether names stand above the member's top edge: of holes, notches and
// the lateral supports drawn across the member.
bool NamesAboveMember(const QELPUU_data& p)
{
    return p.holes.rowCount > 0 || p.notches.rowCount > 0 || p.lateralSupports.CountType(2) > 0;
}

} // namespace

double LoadStack::Offset(int lc) const
{
    if (!all)
        return base;
    const double lv = lc >= 0 && lc < static_cast<int>(level.size()) ? std::max(level[lc], 0.0) : 0.0;
    return base + std::trunc(lv) * step;
}

LoadStack LoadStacking(const QELPUU_data& p, double u, double g, double labelRoom)
{
    const KuormaVektori& loads = p.projectLoads;
    LoadStack s;
    s.all = loads.currentLoadCase < 0;
    const int n = loads.LoadCaseCount();
    const bool tapered = p.StructureTypeCode() == 6;
    s.bandHeight = 8.0 * u, s.arrowLength = 10.0 * u, s.arrowMin = 3.0 * u;
    if (s.all && p.geometry.pitchAngle < 0.1) {
        int holding = 0;
        for (int i = 0; i < n; ++i)
            holding += CaseHoldsLoads(loads, i) ? 1 : 0;
        if (holding > 6)
            s.bandHeight = 5.33 * u, s.arrowLength = 6.66 * u, s.arrowMin = 2.0 * u;
        else if (holding > 3)
            s.bandHeight = 6.66 * u, s.arrowLength = 8.33 * u, s.arrowMin = 3.0 * u;
    }
    // A label line is about 1.5 g high in the usual picture; another 1.5 g
    // keeps it clearly apart from the case above, so that it reads as its
    // own band's. The figure gives the room its text really takes.
    s.labelRoom = labelRoom > 0.0 && std::isfinite(labelRoom) ? labelRoom : 3.0 * g;
    s.step = std::max(s.bandHeight, s.arrowLength) + s.labelRoom;
    // The names of holes and lateral supports stand a text line above the
    // top edge; the lowest case keeps as clear of them as of a label.
    s.base = NamesAboveMember(p) ? std::max(s.labelRoom, g) : g;
    s.level.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, -1.0);
    for (int i = n - 1; i >= 0; --i) {
        s.level[i] = s.level[i + 1];
        if (CaseHoldsLoads(loads, i)) {
            s.level[i] = s.level[i + 1] + 1.0;
            if (tapered && i + 1 < n && loads.HasDirectionMinus2Loads(i + 1))
                s.level[i] = s.level[i + 1] + 1.5;
        }
    }
    s.levels = s.all && n > 0 ? std::trunc(std::max(s.level[0], 0.0)) : 0.0;
    return s;
}

int DrawLoads(Canvas* canvas, Qeldraw1* q, QELPUU_data* project, const DrawOptions* options, const DrawView* sizes)
{
    if (!canvas || !q || !project)
        return 0;
    QELPUU_data& p = *project;
    CanvasState keep(*canvas);
    KuormaVektori& loads = p.projectLoads;
    const double u = sizes ? sizes->symbolSize : 0.05 * p.geometry.spanLength;
    const double g = sizes ? sizes->labelSize : u;
    const double pitch = p.geometry.pitchAngle;
    double c = 1.0, s = 0.0;
    PitchOf(&p, c, s);
    const double L = p.geometry.spanLength;
    const double w = p.geometry.spacing > 0.0 ? p.geometry.spacing : 1000.0;
    double H = 0.0;
    p.CurrentSectionDimensions(nullptr, nullptr, &H, nullptr, 1, -1.0, 0);
    if (!std::isfinite(H))
        H = 0.0;
    const int shown = loads.currentLoadCase;
    const bool all = shown == -1;
    const int n = loads.LoadCaseCount();
    const bool tapered = p.StructureTypeCode() == 6;

    const LoadStack stack = LoadStacking(p, u, g, sizes ? sizes->loadLabelRoom : 0.0);
    const double A = stack.bandHeight, P = stack.arrowLength, Pmin = stack.arrowMin;
    const double Amin = 1.0 * u, m = 0.3 * g;
    auto offsetOf = [&](int lc) { return H + stack.Offset(lc); };

    // Tapered beam: the apex and the two slopes of the top edge.
    const auto& tv = p.taperedValues;
    const int taperType = std::isfinite(tv[1]) && std::fabs(tv[1]) < 1e6 ? static_cast<int>(tv[1]) : 0;
    double F = tv[6];
    if (taperType == 0)
        F = L;
    else if (!(F > 0.0))
        F = L / 2.0;  // no apex given, or one at or before the start
    const double angle1 = F > 0.0 ? std::atan(((taperType == 0 ? tv[4] : tv[5]) - tv[3]) / F) * 180.0 / std::numbers::pi
                                  : 0.0;
    const double angle2 =
        taperType == 1 && L - F > 0.0 ? std::atan((tv[4] - tv[5]) / (L - F)) * 180.0 / std::numbers::pi : 0.0;

    const int selected = loads.currentLoadRow;
    Remembered chosen;
    // The loads of the figure in drawing order (areas, lines, points).
    std::vector<Remembered> drawn;
    // The names of all loads of the figure keep clear of each other and of
    // every load's symbol.
    PlacedLabels placed;
    const CanvasPen basePen = canvas->Pen();
    SetFontColour(*canvas, Blue);

    auto addHit = [&](int row, int kind, Vec at) {
        std::array<int, 5> ints{};
        std::array<double, 5> reals{};
        ints[LoadFigureHitInt::Kind] = LoadFigureHitInt::LoadSymbol;
        ints[LoadFigureHitInt::LoadRow] = row;
        ints[LoadFigureHitInt::LoadKind] = kind;
        reals[LoadFigureHitReal::X] = at.x;
        reals[LoadFigureHitReal::Y] = at.y;
        p.loadFigureHits.AddRow(nullptr, reals, ints);
    };

    const int kinds[3] = {LoadArea, LoadLine, LoadPoint};
    for (const int kind : kinds) {
        const int flag = loads.displayOptions[kind == LoadPoint ? 0 : kind == LoadLine ? 1 : 2];
        if (flag != 1)
            continue;
        const int scope = all ? -1 : shown;
        for (int lc = 0; lc < n; ++lc) {
            if (!all && lc != shown)
                continue;
            const double k = offsetOf(lc);
            for (int r = 0; r < loads.rowCount; ++r) {
                if (loads.GetInt(r, LoadCaseCol) != lc || loads.GetInt(r, LoadKindCol) != kind)
                    continue;
                const int code = loads.GetInt(r, LoadDirectionCol);
                const int location = loads.GetInt(r, LoadLocationCol);
                const bool moment = std::abs(code) >= 4;
                const std::string label = LoadLabel(loads, r);
                auto offset = [&](Vec v, bool pointLoad) {
                    if (code == 1 || code == 4) {
                        if (!pointLoad || pitch >= 1.0)
                            return Vec{v.x - k, v.y};
                    } else if (code == 2 || code == 5) {
                        if (!pointLoad || pitch <= 89.0)
                            return Vec{v.x, v.y + k};
                    }
                    return v + k * Vec{-s, c};
                };
                if (kind == LoadPoint) {
                    const double q1 = loads.GetReal(r, LoadQ1);
                    if (q1 == 0.0 || !std::isfinite(q1))
                        continue;
                    double l = 0.0;
                    if (moment) {
                        l = q1 > 0.0 ? P : -P;
                    } else {
                        const double D = loads.MaxLoadValue(scope, LoadPoint, 1, nullptr, nullptr);
                        if (!(D > 0.0))
                            continue;
                        l = q1 * P / D;
                    }
                    if (std::fabs(l) < Pmin)
                        l = l < 0.0 ? -Pmin : Pmin;
                    const double x1 = std::max(loads.GetReal(r, LoadX1), 0.0);
                    const Vec axis{x1 * c, x1 * s};
                    const Vec at = offset(axis, true);
                    addHit(r, kind, at);
                    Remembered d;
                    d.drawn = d.point = true;
                    d.row = r;
                    d.label = label;
                    d.code = code;
                    d.l = l;
                    d.A1 = at;
                    d.axis1 = axis;
                    drawn.push_back(d);
                    continue;
                }
                // Line and area loads.
                double V1 = loads.GetReal(r, LoadQ1), V2 = loads.GetReal(r, LoadQ2);
                if (kind == LoadArea)
                    V1 *= w, V2 *= w;
                if (!std::isfinite(V1) || !std::isfinite(V2))
                    continue;
                double D = 0.0;
                if (!moment)
                    D = std::max(loads.MaxLoadValue(scope, LoadArea, 1, nullptr, nullptr) * w,
                                 loads.MaxLoadValue(scope, LoadLine, 1, nullptr, nullptr));
                else
                    D = loads.MaxLoadValue(scope, kind, 2, nullptr, nullptr);
                if (!(D > 0.0))
                    continue;  // nothing to scale by: the kind is not drawn
                double x1 = loads.GetReal(r, LoadX1), x2 = loads.GetReal(r, LoadX2);
                if (x1 < 0.0)
                    x1 = 0.0;
                if (x2 < 0.0)
                    x2 = L;
                Vec A1{x1 * c, x1 * s}, A2{x2 * c, x2 * s};
                // The tapered beam's local-y loads stand on its top edge.
                double usePitch = pitch;
                bool pitchChanged = false;
                if (tapered && code == -2) {
                    const bool before = x2 <= F + 0.01, after = x1 >= F - 0.01;
                    if (before || after) {
                        const double nearEnd = after ? L : 0.0;
                        const double less = kind == LoadArea ? std::min(HeightAt(p, F), HeightAt(p, nearEnd)) : 0.0;
                        // Heights stand along the member's normal, as the figure draws them.
                        A1 = A1 + (HeightAt(p, x1) - less) * Vec{-s, c};
                        A2 = A2 + (HeightAt(p, x2) - less) * Vec{-s, c};
                        usePitch = after ? angle2 : angle1;
                        pitchChanged = true;
                    }
                }
                const Vec axis1 = A1, axis2 = A2;
                if (location == 2 && code == 2) {
                    A1.y = A2.y = L * s;
                    if (c <= 0.0)
                        V1 = V2 = 0.0;
                } else if (location == 3 && code == 1) {
                    A1.x = A2.x = 0.0;
                    if (s <= 0.0)
                        V1 = V2 = 0.0;
                }
                if (V1 == 0.0 && V2 == 0.0)
                    continue;
                double a1 = V1 * A / D, a2 = V2 * A / D;
                if (a1 != 0.0 && std::fabs(a1) < Amin)
                    a1 = a1 < 0.0 ? -Amin : Amin;
                if (a2 != 0.0 && std::fabs(a2) < Amin)
                    a2 = a2 < 0.0 ? -Amin : Amin;
                A1 = offset(A1, false);
                A2 = offset(A2, false);
                const Vec Z = V1 * V2 < 0.0 ? A1 + (V1 / (V1 - V2)) * (A2 - A1) : A1;
                for (int i = 0; i <= 10; ++i)
                    addHit(r, kind, A1 + (i / 10.0) * (A2 - A1));
                Remembered d;
                d.drawn = true;
                d.row = r;
                d.label = label;
                d.code = code;
                d.a1 = a1;
                d.a2 = a2;
                d.A1 = A1;
                d.A2 = A2;
                d.Z = Z;
                d.axis1 = axis1;
                d.axis2 = axis2;
                d.pitch = usePitch;
                d.pitchChanged = pitchChanged;
                drawn.push_back(d);
            }
        }
    }

    // The symbols first, then the names, so that each name keeps clear of
    // every symbol: those of the bands moving along their band where an
    // arrow stands in the way, then those of the point loads above their
    // arrows (and above a band's name beside the arrow).
    CanvasPen pen = basePen;
    pen.color = Blue;
    pen.width = 2.0;
    canvas->SetPen(pen);
    std::vector<PlacedLabels::Box>* symbols = sizes ? sizes->symbolBoxes : nullptr;
    auto draw = [&](const Remembered& d, Parts parts, PlacedLabels* labels, std::vector<PlacedLabels::Box>* sink) {
        if (d.point) {
            PointLoad(canvas, q, &p, d.label, d.code, u, d.l, d.A1.x, d.A1.y, 1, labels, parts, sink);
            return;
        }
        const double savedPitch = p.geometry.pitchAngle;
        if (d.pitchChanged)
            p.geometry.pitchAngle = d.pitch;
        DistributedLoad(canvas, q, &p, d.label, d.code, u, d.a1, d.a2, d.A1.x, d.A1.y, d.A2.x, d.A2.y, d.Z.x, d.Z.y,
                        labels, parts, sink);
        p.geometry.pitchAngle = savedPitch;
    };
    for (const Remembered& d : drawn)
        draw(d, Parts::Symbol, &placed, symbols);
    for (const bool points : {false, true})
        for (const Remembered& d : drawn) {
            if (d.point != points)
                continue;
            if (d.row == selected) {
                chosen = d;
                chosen.before = placed;
            }
            draw(d, Parts::Label, &placed, nullptr);
        }
    canvas->SetPen(basePen);

    if (chosen.drawn && options && options->highlightMode == 1) {
        CanvasPen pen = basePen;
        pen.color = Red;
        pen.width = 2.0;
        canvas->SetPen(pen);
        SetFontColour(*canvas, Red);
        auto cross = [&](Vec v) {
            q->DrawLine(canvas, v.x - m, v.y, v.x + m, v.y);
            q->DrawLine(canvas, v.x, v.y - m, v.x, v.y + m);
        };
        if (chosen.point) {
            // Its label again where it went the first time.
            PointLoad(canvas, q, &p, chosen.label, chosen.code, u, chosen.l, chosen.A1.x, chosen.A1.y, 1,
                      &chosen.before, Parts::Both, nullptr);
            cross(chosen.axis1);
        } else {
            const double savedPitch = p.geometry.pitchAngle;
            if (chosen.pitchChanged)
                p.geometry.pitchAngle = chosen.pitch;
            DistributedLoad(canvas, q, &p, chosen.label, chosen.code, u, chosen.a1, chosen.a2, chosen.A1.x, chosen.A1.y,
                            chosen.A2.x, chosen.A2.y, chosen.Z.x, chosen.Z.y, &chosen.before, Parts::Both, nullptr);
            p.geometry.pitchAngle = savedPitch;
            cross(chosen.axis1);
            cross(chosen.axis2);
        }
        canvas->SetPen(basePen);
    }
    return 0;
}

int DrawLoadDimensionLines(Canvas* canvas, Qeldraw1* q, QELPUU_data* project, const DrawOptions* options,
                           const DrawView* sizes)
{
    if (!canvas || !q || !project)
        return 0;
    QELPUU_data& p = *project;
    double c = 1.0, s = 0.0;
    PitchOf(&p, c, s);
    const double L = p.geometry.spanLength;
    std::vector<double> xs{0.0, L * c}, ys{0.0, L * s};
    auto add = [&](double x) {
        xs.push_back(x * c);
        ys.push_back(x * s);
    };
    for (int r = 0; r < p.geometry.rowCount; ++r) {
        const int type = p.geometry.GetInt(r, GeometryInt::Type);
        if (type == RakenneVektori::Support || type == RakenneVektori::Hinge)
            add(p.geometry.GetReal(r, GeometryReal::X));
    }
    for (int r = 0; r < p.holes.rowCount; ++r)
        add(p.holes.GetReal(r, HoleReal::X));
    for (int r = 0; r < p.lateralSupports.rowCount; ++r)
        if (p.lateralSupports.GetInt(r, LateralInt::Type) == 2)
            add(p.lateralSupports.GetReal(r, LateralReal::X));
    const KuormaVektori& loads = p.projectLoads;
    for (int r = 0; r < loads.rowCount; ++r) {
        const int kind = loads.GetInt(r, LoadKindCol);
        const int flag = kind == LoadPoint ? 0 : kind == LoadLine ? 1 : kind == LoadArea ? 2 : -1;
        if (flag < 0 || loads.displayOptions[flag] != 1)
            continue;
        if (loads.currentLoadCase != -1 && loads.GetInt(r, LoadCaseCol) != loads.currentLoadCase)
            continue;
        const double x1 = loads.GetReal(r, LoadX1), x2 = loads.GetReal(r, LoadX2);
        add(x1 < 0.0 ? 0.0 : x1);
        if (kind != LoadPoint)
            add(x2 < 0.0 ? L : x2);
    }
    auto distinct = [](std::vector<double>& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); }), v.end());
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    distinct(xs);
    distinct(ys);
    const double pitch = p.geometry.pitchAngle;
    if (pitch == 0.0)
        ys.clear();
    else if (pitch == 90.0)
        xs.clear();
    return DrawDimensionChain(canvas, q, project, options, sizes, xs, ys);
}
