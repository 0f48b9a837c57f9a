// The cross-section picture of the design page.
#include "Drawing.h"
#include "DrawingSupport.h"

#include "QELPUU_data.h"
#include "Qellukuvektori.h"

#include <algorithm>
#include <cmath>

using namespace drawing;

namespace {

struct Section {
    Canvas& c;
    Qeldraw1& q;
    QELPUU_data& p;
    DrawOptions* options;
    DrawView* sizes;
    CanvasColor member;
    CanvasColor grey;
    int ints[10] = {};
    double r[25] = {};

    void Part(CanvasColor fill, double x1, double y1, double x2, double y2, BrushStyle style = BrushStyle::Solid)
    {
        SetFill(c, fill, style);
        q.DrawRectangle(&c, x1, y1, x2, y2);
    }
    void Chain(const Qellukuvektori* X, const Qellukuvektori* Y)
    {
        if (!options || options->drawDimensions != 1)
            return;
        std::vector<double> xs, ys;
        if (X)
            xs.assign(X->values.begin(), X->values.begin() + X->count);
        if (Y)
            ys.assign(Y->values.begin(), Y->values.begin() + Y->count);
        DrawDimensionChain(&c, &q, &p, options, sizes, xs, ys);
        SetPenColour(c, Black);
    }
    void SetLabelModes(int vertical, int horizontal)
    {
        if (!options)
            return;
        options->verticalLabelMode = vertical;
        options->horizontalLabelMode = horizontal;
    }
    void SetAnchors(double tick, double right, double lower)
    {
        if (!sizes)
            return;
        sizes->symbolSize = tick;
        sizes->labelSize = right;
        sizes->pixelWidth = lower;
    }
};

// Margin of the chains, from the section's width and height.
double Margin(double B, double H)
{
    double e = 0.05 * B;
    if (0.1 * H > e)
        e = 0.05 * H;
    return e;
}

int Count(int n) { return n < 1 ? 1 : n; }

void IJoists(Section& s)
{
    const int n = Count(s.ints[0]);
    const double B = s.r[0], H = s.r[1], tf = s.r[2], tw = s.r[3];
    const double b = B / n, o = (b - tw) / 2.0, e = Margin(B, H);
    Qellukuvektori X(20, 20), Y(20, 20);
    X.Add(0.0), X.Add(B), Y.Add(0.0), Y.Add(H);
    for (int i = 0; i < n; ++i) {
        const double x0 = i * b, x1 = x0 + b;
        s.Part(s.member, x0, 0.0, x1, tf);
        s.Part(s.member, x0, H - tf, x1, H);
        s.Part(s.grey, x0 + o, tf, x0 + o + tw, H - tf);
    }
    s.SetAnchors(e, B + 2.0 * e, -2.0 * e);
    if (s.options)
        s.options->horizontalLabelMode = 0;
    s.Chain(&X, &Y);
    s.SetLabelModes(0, 1);
    Y.Add(tf), Y.Add(H - tf);
    if (s.sizes) {
        s.sizes->labelSize = -2.0 * e;
        s.sizes->pixelWidth = H + 2.0 * e;
    }
    s.Chain(nullptr, &Y);
}

BrushStyle HatchStyle(int code)
{
    switch (code) {
    case 1: return BrushStyle::Horizontal;
    case 2: return BrushStyle::Vertical;
    case 3: return BrushStyle::ForwardDiagonal;
    case 4: return BrushStyle::BackwardDiagonal;
    case 5: return BrushStyle::Cross;
    case 6: return BrushStyle::DiagonalCross;
    default: return BrushStyle::Solid;
    }
}

void Plies(Section& s)
{
    QELPUU_data& p = s.p;
    const bool tapered = p.StructureTypeCode() == 6;
    // The library row itself: a tapered member's section row holds its
    // tapered values in front.
    const ProfiiliVektori& lib = p.profiles;
    const int row = lib.activeRow;
    const int n = Count(lib.GetInt(row, ProfileInt::Plies));
    const double B = lib.GetReal(row, ProfileReal::Width), H = lib.GetReal(row, ProfileReal::Height);
    // The gap between plies and its blocks belong to a two-ply section only.
    double g = n == 2 ? lib.GetReal(row, ProfileReal::PlyGap) : 0.0, k = n == 2 ? lib.GetReal(row, ProfileReal::BlockHeight) : 0.0;
    const double TH1 = p.taperedValues[3], TH2 = p.taperedValues[4], TH3 = p.taperedValues[5];
    double A = H;
    if (tapered) {
        A = std::max(TH1, TH2);
        if (p.taperedValues[1] >= 1.0 && p.taperedValues[1] < 2.0)
            A = std::max(A, TH3);
    }
    const double b = B / n;
    double width = B;
    if (n == 2) {
        if (!(k > 0.0))
            k = g;
        width = B + g;
    }
    const double e = Margin(width, A);
    Qellukuvektori X(20, 20), Y(20, 20);
    X.Add(0.0), X.Add(width);
    Y.Add(0.0), Y.Add(std::floor(A + 0.5));
    if (tapered)
        Y.Add(std::floor(TH1 + 0.5));
    if (n == 2 && g > 0.0)
        X.Add(b), X.Add(b + g);
    const bool blocks = n == 2 && g > 0.0 && k > 0.0;
    for (int i = 0; i < n; ++i) {
        const double x0 = i * (b + g), x1 = x0 + b;
        s.Part(s.member, x0, 0.0, x1, A);
        if (tapered)
            s.Part(s.member, x0, 0.0, x1, TH1);
        if (i == 0 && blocks) {
            if (tapered) {
                s.Part(s.grey, x1, TH1, x1 + g, A);
                s.Part(s.grey, x1, TH1 - k, x1 + g, TH1);
            } else {
                s.Part(s.grey, x1, 0.0, x1 + g, k);
                s.Part(s.grey, x1, A - k, x1 + g, A);
            }
        }
    }
    double hatch = 0.0;
    p.materials.GetSectionValue(17, p.materials.materialRow, hatch);
    const int code = std::isfinite(hatch) && std::fabs(hatch) < 100.0 ? static_cast<int>(hatch) : 0;
    if (code >= 1 && code <= 6) {
        for (int i = 0; i < n; ++i) {
            const double x0 = i * (b + g), x1 = x0 + b;
            s.Part(s.grey, x0, 0.0, x1, A, HatchStyle(code));
            if (i == 0 && blocks) {
                s.Part(s.grey, x1, 0.0, x1 + g, k, HatchStyle(code));
                s.Part(s.grey, x1, A - k, x1 + g, A, HatchStyle(code));
            }
        }
    }
    s.SetAnchors(e, width + 2.0 * e, -2.0 * e);
    if (s.options)
        s.options->horizontalLabelMode = 0;
    s.Chain(&X, &Y);
}

bool ShortEnd(const Qellukuvektori& list, double limit)
{
    if (list.count < 2)
        return false;
    return list.values[1] - list.values[0] < limit ||
           list.values[list.count - 1] - list.values[list.count - 2] < limit;
}

void Slab(Section& s, int family)
{
    const double* r = s.r;
    const int n = Count(s.ints[3]);
    int designed = s.ints[4];
    if (designed < 1 || designed > n)
        designed = 1;
    const double B = r[0], hr = r[2], t1 = r[3], t2 = r[4];
    LaattaPalkkiVektori::PartWidths w{};
    const LaattaPalkkiVektori* lib = family == 2 ? &s.p.ribbedSlabs : family == 3 ? &s.p.boxedSlabs
                                                                                   : &s.p.semiBoxedSlabs;
    if (lib->HasSection())
        lib->GetPartWidths(lib->activeRow, w);
    const double w0 = w[0], a1 = w[1], a2 = w[2], b1 = w[3], b2 = w[4];

    // Left edge and width of every rib, 1-based.
    std::vector<double> left(static_cast<std::size_t>(n) + 1, 0.0), wide(static_cast<std::size_t>(n) + 1, 0.0);
    const double lastLeft = B - r[8] - r[9] - r[6];
    left[1] = 0.0, wide[1] = r[5];
    if (n > 1)
        left[n] = lastLeft, wide[n] = r[6];
    if (n > 2)
        left[2] = r[5] + r[10], wide[2] = r[7];
    if (n > 3)
        left[n - 1] = lastLeft - r[11] - r[7], wide[n - 1] = r[7];
    if (n > 4) {
        const double spacing = (B - r[8] - r[9] - r[5] - r[6] - r[7] - r[10] - r[11]) / (n - 3);
        for (int i = 3; i <= n - 2; ++i)
            left[i] = r[5] + r[10] + (i - 2) * spacing, wide[i] = r[7];
    }
    Qellukuvektori X(20, 20), Xm(20, 20), Y(20, 20);
    double xk = 0.0;
    for (int i = 1; i <= n; ++i) {
        const bool isDesigned = i == designed;
        if (isDesigned)
            xk = left[i];
        s.Part(isDesigned ? s.member : s.grey, left[i], 0.0, left[i] + wide[i], hr);
        Xm.Add(left[i] + wide[i] / 2.0);
        if (family != 6)
            X.Add(left[i]), X.Add(left[i] + wide[i]);
    }
    Y.Add(0.0), Y.Add(hr);
    s.Part(n == 1 ? s.member : s.grey, -r[8], hr, B - r[8], hr + t1);
    Xm.Add(-r[8]), Xm.Add(B - r[8]);
    Y.Add(hr + t1);
    if (family == 3 || family == 6) {
        Y.Add(-t2), Y.Add(0.0);
        auto piece = [&](double x1, double x2) {
            s.Part(s.grey, x1, -t2, x2, 0.0);
            X.Add(x1), X.Add(x2);
        };
        if (family == 3) {
            piece(-r[13], r[12] - r[13]);
        } else {
            piece(-r[13], -r[13] + r[15]);
            if (n > 1)
                piece(r[12] - r[13] - r[15], r[12] - r[13]);
            // Under every middle rib, centred on the rib where it stands.
            for (int i = 2; i <= n - 1; ++i) {
                const double middle = left[i] + wide[i] / 2.0;
                piece(middle - r[16] / 2.0, middle + r[16] / 2.0);
            }
        }
    }
    if (n > 1) {
        s.Part(s.member, xk - a1, hr, xk + w0 + a2, hr + t1);
        if (family == 3 || family == 6)
            s.Part(s.member, xk - b1, -t2, xk + w0 + b2, 0.0);
    }
    if (s.options) {
        if (Y.count > 1 && ShortEnd(Y, 35.0))
            s.options->verticalLabelMode = s.options->horizontalLabelMode + 10;
        s.options->horizontalLabelMode = 1;
    }
    s.Chain(&Xm, &Y);
    if (family == 2)
        X.Add(-r[8]), X.Add(B - r[8]);
    else
        X.Add(-r[13]), X.Add(r[12] - r[13]);
    if (s.options)
        s.options->horizontalLabelMode = X.count > 3 && ShortEnd(X, 20.0) ? 10 : 0;
    if (s.sizes)
        s.sizes->pixelWidth = s.sizes->pixelHeight;
    s.Chain(&X, nullptr);
}

void Glued(Section& s, int family)
{
    const double* r = s.r;
    const double B = r[0], H = r[1], f1 = r[2], f2 = r[3], w = r[4], o = r[5];
    const double e = Margin(B, H);
    Qellukuvektori X(20, 20), Y(20, 20);
    Y.Add(0.0), Y.Add(f1), Y.Add(H - f2), Y.Add(H);
    if (family == 4) {
        X.Add(0.0), X.Add(o), X.Add(o + w), X.Add(B);
        s.Part(s.member, 0.0, 0.0, o, f1);
        s.Part(s.member, 0.0, H - f2, o, H);
        s.Part(s.member, o, 0.0, o + w, H);
        s.Part(s.member, o + w, 0.0, B, f1);
        s.Part(s.member, o + w, H - f2, B, H);
    } else {
        const double c = o;  // clear width between the webs
        X.Add(0.0), X.Add(w), X.Add(w + c), X.Add(B);
        s.Part(s.member, 0.0, 0.0, w, H);
        s.Part(s.member, w + c, 0.0, B, H);
        s.Part(s.member, w, 0.0, w + c, f1);
        s.Part(s.member, w, H - f2, w + c, H);
    }
    s.SetAnchors(e, B + 2.0 * e, -2.0 * e);
    if (s.options)
        s.options->horizontalLabelMode = 10;
    s.Chain(&X, &Y);
}

} // namespace

int DrawDesignMember(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, DrawOptions* options,
                     DrawView* sizes)
{
    if (!canvas || !mapping || !project)
        return 0;
    Canvas& c = *canvas;
    CanvasState state(c);
    Section s{c, *mapping, *project, options, sizes, {}, Grey};
    MemberFillColour(*project, s.member);
    if (options && options->colourMode == 1)
        s.member = s.grey = Black;
    project->GetCurrentSectionRow(s.ints, s.r);
    SetPenColour(c, Black);
    SetFontColour(c, Black);
    const int family = project->sectionFamily;
    if (family == 2 || family == 3 || family == 6)
        SetFill(c, options && options->fillMode == 1 ? White : Grey);
    switch (family) {
    case 0: IJoists(s); break;
    case 1: Plies(s); break;
    case 2: case 3: case 6: Slab(s, family); break;
    case 4: case 5: Glued(s, family); break;
    default: break;
    }
    SetFill(c, White, BrushStyle::Clear);
    return 0;
}
