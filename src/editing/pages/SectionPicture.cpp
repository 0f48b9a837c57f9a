#include "SectionPicture.h"

#include "Canvas.h"
#include "Drawing.h"
#include "Qeldraw1.h"
#include "QELPUU_data.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

bool IsSlab(int family) { return family == 2 || family == 3 || family == 6; }

// The section's tight box; false when the project has no drawable section.
bool TightBox(QELPUU_data& p, double* b)
{
    const int family = p.sectionFamily;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    if (IsSlab(family)) {
        int ints[10] = {};
        double r[25] = {};
        p.GetCurrentSectionRow(ints, r);
        x0 = -r[8];
        x1 = r[0] - r[8];
        y1 = r[2] + r[3];
        if (family == 3 || family == 6) {
            // The bottom plate hangs below the ribs and may reach past them.
            y0 = -r[4];
            x0 = std::min(x0, -r[13]);
            x1 = std::max(x1, r[12] - r[13]);
        }
    } else if (family >= 0 && family <= 5) {
        double W = 0.0, H = 0.0;
        // Glued profiles are drawn by their own dimensions, the others with
        // the gap of a two-ply section.
        p.CurrentSectionDimensions(nullptr, &W, &H, nullptr, family == 4 || family == 5 ? 1 : 2, -1.0, 0);
        x1 = W;
        y1 = H;
    } else {
        return false;
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1) || !(x1 > x0) ||
        !(y1 > y0))
        return false;
    b[0] = x0, b[1] = y0, b[2] = x1, b[3] = y1;
    return true;
}

} // namespace

void GetSectionPictureExtents(QELPUU_data* project, int margins, double* box, double* width, double* height)
{
    double b[4] = {-200.0, -50.0, 2000.0, 600.0};
    if (project && TightBox(*project, b) && margins == 1) {
        const double w = b[2] - b[0], h = b[3] - b[1];
        const double D = std::max(w, h);
        const bool slab = IsSlab(project->sectionFamily);
        double f = slab ? 0.35 : 0.3;
        if (h < 0.25 * w)
            f = 0.2;
        b[0] -= 0.1 * D;
        b[1] -= f * D;
        b[2] += 0.3 * D;
        b[3] += slab ? f * D : 0.1 * D;
    }
    if (box)
        std::copy(b, b + 4, box);
    if (width)
        *width = b[2] - b[0];
    if (height)
        *height = b[3] - b[1];
}

namespace {

// A canvas that draws nothing and keeps the device box of the labels it is
// handed, each measured by the picture's own canvas in the font the drawing
// sets, so that the box is the one the picture will have. The section and
// its chains lie in the world box, which the frame holds whole.
class LabelBox : public Canvas {
public:
    explicit LabelBox(Canvas& target)
        : Canvas(target.Context().PixelsPerMmX(), target.Context().PixelsPerMmY()), target_(target)
    {
        SetPen(target.Pen());
        SetBrush(target.Brush());
        SetFont(target.Font());
    }

    void Line(CanvasPoint, CanvasPoint) override {}
    void Polyline(const std::vector<CanvasPoint>&) override {}
    void Polygon(const std::vector<CanvasPoint>&) override {}
    void Ellipse(CanvasPoint, CanvasPoint) override {}
    void Arc(CanvasPoint, CanvasPoint, double, double) override {}
    void Text(CanvasPoint topLeft, const std::string& text) override
    {
        const CanvasPoint extent = TextExtent(text);
        Add(topLeft);
        Add({topLeft.x + extent.x, topLeft.y + extent.y});
    }
    CanvasPoint TextExtent(const std::string& text) const override
    {
        const CanvasFont kept = target_.Font();
        target_.SetFont(Font());
        const CanvasPoint extent = target_.TextExtent(text);
        target_.SetFont(kept);
        return extent;
    }

    bool any = false;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;

private:
    void Add(CanvasPoint p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        if (!any) {
            left = right = p.x;
            top = bottom = p.y;
            any = true;
            return;
        }
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }

    Canvas& target_;
};

// Draws the section framed into the pixel rectangle rect of the canvas;
// beyond puts an end label of a chain that is wider than its segment beyond
// the chain's end.
void DrawFramed(Canvas& canvas, QELPUU_data& project, const int* rect, int margins, bool beyond)
{
    double box[4], tight[4], w = 0.0, h = 0.0;
    GetSectionPictureExtents(&project, margins, box, nullptr, nullptr);
    GetSectionPictureExtents(&project, 0, tight, &w, &h);
    const double s = std::min(0.15 * h, 0.05 * w);
    Qeldraw1 q(&canvas.Context(), &canvas);
    int view[4] = {rect[0], rect[1], rect[2], rect[3]};
    if (q.SetView(&canvas.Context(), view, box, 0) == 1) {
        DrawOptions options;
        options.verticalLabelMode = 1;
        options.horizontalLabelMode = 1;
        options.chainStyle = 1;
        options.highlightCuts = 1;
        options.numberFormat = 1;
        options.drawDimensions = margins;
        // No label of one chain runs into a label of it or of another chain.
        PlacedLabels chainLabels;
        DrawView sizes;
        sizes.chainLabels = &chainLabels;
        sizes.endLabelsBeyond = beyond;
        sizes.symbolSize = s;
        sizes.labelSize = tight[2] + 2.0 * s;
        sizes.pixelWidth = tight[3] + 2.0 * s;
        sizes.pixelHeight = tight[1] - 2.0 * s;
        DrawDesignMember(&canvas, &q, &project, &options, &sizes);
    }
    q.ResetView(nullptr);
}

// A frame of the picture: the pixel rectangle the world box is framed into
// and where the end labels of the chains go.
struct Frame {
    int rect[4] = {0, 0, 0, 0};
    bool beyond = false;
};

// Where the labels of the picture drawn in a frame reach past the picture
// of width x height pixels (0, 0 .. width - 1, height - 1): whether the
// frame with its labels fits the picture at all, and the least shift that
// brings them in. The section and its chains lie in the world box, which
// the frame holds whole.
struct LabelFit {
    bool any = false;   // the picture has labels
    bool fits = false;
    int dx = 0, dy = 0;
};

LabelFit FitLabels(Canvas& canvas, QELPUU_data& project, const Frame& frame, int margins, int width, int height)
{
    LabelBox labels(canvas);
    DrawFramed(labels, project, frame.rect, margins, frame.beyond);
    LabelFit fit;
    fit.any = labels.any;
    if (!labels.any) {
        fit.fits = true;
        return fit;
    }
    const int* r = frame.rect;
    const double left = std::min<double>(r[0], labels.left), top = std::min<double>(r[1], labels.top);
    const double right = std::max<double>(r[2], labels.right), bottom = std::max<double>(r[3], labels.bottom);
    fit.fits = right - left <= width - 1 && bottom - top <= height - 1;
    auto shift = [](double low, double high, int last) {
        if (low < 0.0)
            return static_cast<int>(std::ceil(-low));
        if (high > last)
            return -static_cast<int>(std::ceil(high - last));
        return 0;
    };
    fit.dx = shift(left, right, width - 1);
    fit.dy = shift(top, bottom, height - 1);
    return fit;
}

} // namespace

int DrawSectionPicture(Canvas* canvas, QELPUU_data* project, int width, int height, int margins)
{
    if (!canvas || !project || width - 1 <= 5 || height - 1 <= 5)
        return 0;
    // The labels keep the canvas's font size whatever the picture's scale,
    // so the world box alone cannot hold them, and labels that would meet
    // move apart, so that a smaller scale may need more room for them. The
    // picture is drawn unseen first on the whole picture; where its labels
    // reach past it, at scales a step smaller each time, framed into the
    // middle of the picture with the chains' end labels over their segments
    // and then beyond the chains' ends where they are too wide for their
    // segments, each shifted as little as brings its labels in, until a
    // frame with its labels fits whole. A picture too small for its labels
    // at a sixth of the largest scale keeps that frame, in the middle.
    Frame chosen;
    chosen.rect[2] = width - 1;
    chosen.rect[3] = height - 1;
    const LabelFit whole = FitLabels(*canvas, *project, chosen, margins, width, height);
    double w = 0.0, h = 0.0;
    GetSectionPictureExtents(project, margins, nullptr, &w, &h);
    if (whole.any && !(whole.fits && whole.dx == 0 && whole.dy == 0) && w > 0.0 && h > 0.0) {
        const double largest = std::min((width - 1) / w, (height - 1) / h);
        bool found = false;
        for (double t = 1.0; t >= 1.0 / 6.0 && !found; t *= 0.96) {
            const int fw = std::max(1, static_cast<int>(std::floor(w * largest * t)));
            const int fh = std::max(1, static_cast<int>(std::floor(h * largest * t)));
            const int x0 = (width - 1 - fw) / 2, y0 = (height - 1 - fh) / 2;
            for (const bool beyond : {false, true}) {
                Frame frame{{x0, y0, x0 + fw, y0 + fh}, beyond};
                chosen = frame;
                LabelFit fit = FitLabels(*canvas, *project, frame, margins, width, height);
                if (!fit.fits)
                    continue;
                const int* r = frame.rect;
                const Frame moved{{r[0] + fit.dx, r[1] + fit.dy, r[2] + fit.dx, r[3] + fit.dy}, beyond};
                fit = FitLabels(*canvas, *project, moved, margins, width, height);
                if (fit.fits && fit.dx == 0 && fit.dy == 0) {
                    chosen = moved;
                    found = true;
                    break;
                }
            }
        }
    }
    DrawFramed(*canvas, *project, chosen.rect, margins, chosen.beyond);
    return 0;
}

int PaintSectionPicture4(Canvas& canvas, int clientWidth, int clientHeight, QELPUU_data* project, int margins)
{
    return DrawSectionPicture(&canvas, project, clientWidth, clientHeight, margins);
}

void SectionPictureBitmapSize(int family, int* width, int* height)
{
    if (width)
        *width = IsSlab(family) ? 600 : 150;
    if (height)
        *height = 200;
}
