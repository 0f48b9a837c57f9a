#include "MemberFigure.h"

#include "Canvas.h"
#include "DrawingSupport.h"
#include "Qeldraw1.h"
#include "LoadPage.h"
#include "QELPUU_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int MinimumPixels = 5;

bool TooSmall(int width, int height)
{
    return width - 1 <= MinimumPixels || height - 1 <= MinimumPixels;
}

bool FrameMemberFigure(Canvas* canvas, Qeldraw1& q, QELPUU_data* project, int width, int height, double* box,
                       double& chainY, double& chainX, double& chainTop);

int DrawFigure(Canvas* canvas, QELPUU_data* project, const FigureView& view, bool zoomable)
{
    if (!canvas || !project || TooSmall(view.width, view.height))
        return 0;
    Qeldraw1 q(&canvas->Context(), canvas);
    double B[4], bare[4], W = 0.0, H = 0.0;
    GetDrawingExtents(project, 1, B, nullptr, nullptr);
    GetDrawingExtents(project, 0, bare, &W, &H);
    const double u = H > W ? 0.02 * H : 0.02 * W;
    const double zoom = zoomable ? view.zoom : 1.0;
    const bool chains = !zoomable || zoom == 1.0;
    double chainY = bare[1] - 5.0 * u, chainX = bare[2] + 5.0 * u, chainTop = bare[3] + 4.0 * u;
    if (chains && !FrameMemberFigure(canvas, q, project, view.width, view.height, B, chainY, chainX, chainTop)) {
        q.ResetView(nullptr);
        return 0;
    }
    double window[4] = {B[0], B[1], B[2], B[3]};
    if (zoom > 1.0) {
        const double hw = std::fabs(B[2] - B[0]) * 0.5 / zoom, hh = std::fabs(B[3] - B[1]) * 0.5 / zoom;
        window[0] = view.centreX - hw;
        window[1] = view.centreY - hh;
        window[2] = view.centreX + hw;
        window[3] = view.centreY + hh;
    }
    int rect[4] = {0, 0, view.width - 1, view.height - 1};
    if (q.SetView(&canvas->Context(), rect, window, 0) != 1) {
        q.ResetView(nullptr);
        return 0;
    }
    DrawOptions options;
    options.highlightMode = zoom > 1.0 ? 2 : view.markSelection;
    options.fillMode = 1;
    options.colourMode = 1;
    options.highlightCuts = view.markGeometry;
    DrawView sizes;
    sizes.symbolSize = sizes.labelSize = u;
    sizes.pixelWidth = view.width - 1;
    sizes.pixelHeight = view.height - 1;
    if (view.boxes) {
        sizes.supportLabelBoxes = &view.boxes->supportLabels;
        sizes.symbolBoxes = &view.boxes->symbols;
        q.writtenTexts = &view.boxes->texts;
    }
    DrawStructure(canvas, &q, project, &options, &sizes);
    sizes.supportLabelBoxes = nullptr;

    if (chains) {
        DrawOptions chain = options;
        chain.verticalLabelMode = chain.horizontalLabelMode = chain.chainStyle = 0;
        DrawView at = sizes;
        at.symbolSize = u;
        if (view.boxes)
            at.chainBoxes = &view.boxes->chain;
        at.labelSize = bare[0] - 4.0 * u;
        at.pixelWidth = chainY;
        DrawDimensionLines(canvas, &q, project, &chain, &at);
        chain.verticalLabelMode = chain.horizontalLabelMode = chain.chainStyle = 1;
        at.labelSize = chainX;
        at.pixelWidth = chainTop;
        DrawDimensionLines(canvas, &q, project, &chain, &at);
        DrawOriginAxes(canvas, &q, project, 0, &at);
    }
    if (zoomable && zoom > 999.0) {
        DrawOptions ticks = options;
        ticks.verticalLabelMode = ticks.horizontalLabelMode = ticks.chainStyle = 0;
        DrawView at = sizes;
        // The whole figure's chain anchors lie far outside a window this
        // small: the ticks stand a quarter of the window below the axis and
        // reach a tenth of it either way, so that they are seen.
        const double shown = std::min(q.XMax() - q.XMin(), q.YMax() - q.YMin());
        at.symbolSize = 0.1 * shown;
        at.labelSize = bare[0] - 4.0 * u;
        at.pixelWidth = 0.25 * shown;
        at.visibleBox[0] = q.XMin();
        at.visibleBox[1] = q.YMin();
        at.visibleBox[2] = q.XMax();
        at.visibleBox[3] = q.YMax();
        DrawZoomTicks(canvas, &q, project, &ticks, &at);
    }
    q.ResetView(nullptr);
    return 0;
}

// The room of a value label of the loads figure, in parts of the member
// figure's size: 2.4 text lines of the canvas (the gap below the label, the
// label and the free room above it) at the scale the framed
// figure gets in a paint area of width x height pixels, at least the usual
// 0.06; the frame reaches `below` mm further down and `right` mm further
// right than its margins. The room makes the frame taller, and so the scale
// smaller: a few rounds settle it. 0 leaves the usual room.
double LoadLabelRoom(Canvas* canvas, QELPUU_data* project, int width, int height, double below, double right)
{
    if (!canvas || !project || width <= 1 || height <= 1)
        return 0.0;
    const double text = canvas->TextExtent("0.00 kN/m2").y;
    double bare[4], W = 0.0, H = 0.0;
    GetDrawingExtents(project, 0, bare, &W, &H);
    const double m = std::max(W, H);
    if (!(text > 0.0) || !(m > 0.0) || !std::isfinite(text) || !std::isfinite(m))
        return 0.0;
    double room = 0.06;
    for (int round = 0; round < 6; ++round) {
        double box[4], bw = 0.0, bh = 0.0;
        GetLoadDrawingExtents(project, 1, box, &bw, &bh, room);
        bh += below;
        bw += right;
        if (!(bw > 0.0) || !(bh > 0.0))
            break;
        const double pixelsPerWorld = std::min((width - 1) / bw, (height - 1) / bh);
        const double needed = 2.4 * text / pixelsPerWorld / m;
        if (!std::isfinite(needed) || needed <= room * 1.001)
            break;
        room = std::min(needed, 0.5);
    }
    return room;
}

// Where the span's dimension chains go beside a member figure, and how far
// their ink reaches. The chain below the member: `top` above its y and
// `bottom` below it, in label units u and text heights. The upright chain
// right of it: `left` of its x and `right` of it, in label units and the
// widths of its longest number.
struct ChainReach {
    double usual = 0.0;   // the lower chain's y where the support labels leave it room
    double usualX = 0.0;  // the right chain's x where they leave it room
    double topUnits = 0.0, topTexts = 0.0;
    double bottomUnits = 0.0, bottomTexts = 0.0;
    double leftUnits = 0.0, leftWidths = 0.0;
    double rightUnits = 0.0, rightWidths = 0.0;
};

// Sets the view of `q` to the frame `frameFor(below, right, box)` gives for a
// box reaching `below` mm further down and `right` mm further right than its
// margins (false when no view can be set), and finds where the chains go:
// below and right of the labels of the supports where these reach beyond
// the usual places (long hanger names that step down past each other, or
// stand beside a pitched member's upper end), a quarter of a text height
// clear of them. The frame then grows where the chains' ink and half a
// label unit beyond it would leave the picture; the view is set again after
// each change, since the labels keep their size on the canvas while the
// scale changes. A level member has no upright chain, an upright one no
// chain below it.
template <class Frame>
bool FrameAboveChain(Canvas* canvas, Qeldraw1& q, QELPUU_data* project, int width, int height, double u,
                     const ChainReach& reach, Frame frameFor, double* box, double& chainY, double& chainX)
{
    chainY = reach.usual;
    chainX = reach.usualX;
    int rect[4] = {0, 0, width - 1, height - 1};
    DrawView sizes;
    sizes.symbolSize = sizes.labelSize = u;
    const double pitch = project->geometry.pitchAngle;
    double below = 0.0, right = 0.0;
    for (int round = 0; round < 16; ++round) {
        frameFor(below, right, box);
        if (q.SetView(&canvas->Context(), rect, box, 0) != 1)
            return false;
        const std::vector<PlacedLabels::Box> labels = SupportLabelBoxes(canvas, &q, project, &sizes);
        if (labels.empty())
            break;
        int lowest = labels.front().bottom, rightmost = labels.front().right;
        for (const PlacedLabels::Box& b : labels) {
            lowest = std::min(lowest, b.bottom);
            rightmost = std::max(rightmost, b.right);
        }
        // Logical units per world mm, from the frame's extent.
        double x0 = q.XMin(), y0 = q.YMin(), x1 = q.XMax(), y1 = q.YMax();
        q.WorldToDevice(x0, y0);
        q.WorldToDevice(x1, y1);
        const double perMmX = (x1 - x0) / (q.XMax() - q.XMin()), perMmY = (y1 - y0) / (q.YMax() - q.YMin());
        if (!(perMmX > 0.0) || !std::isfinite(perMmX) || !(perMmY > 0.0) || !std::isfinite(perMmY))
            break;
        const double text = q.TextHeight(canvas, "0") / perMmY;
        const double number = q.TextWidth(canvas, "00000") / perMmX;
        bool framed = true;
        if (pitch != 90.0) {
            const double labelBottom = q.YMin() + (lowest - y0) / perMmY;
            chainY = std::min(reach.usual, labelBottom - 0.25 * text - reach.topUnits * u - reach.topTexts * text);
            // Half a label unit stays free below the chain's lowest ink.
            const double needed = chainY - reach.bottomUnits * u - reach.bottomTexts * text - 0.5 * u;
            if (chainY < reach.usual && q.YMin() > needed) {
                below += q.YMin() - needed;
                framed = false;
            }
        }
        if (pitch != 0.0) {
            const double labelRight = q.XMin() + (rightmost - x0) / perMmX;
            chainX = std::max(reach.usualX,
                              labelRight + 0.25 * text + reach.leftUnits * u + reach.leftWidths * number);
            const double needed = chainX + reach.rightUnits * u + reach.rightWidths * number + 0.5 * u;
            if (chainX > reach.usualX && q.XMax() < needed) {
                right += needed - q.XMax();
                framed = false;
            }
        }
        if (framed)
            break;
    }
    return true;
}

// The label unit of a member figure: 0.02 of the member's larger extent.
double LabelUnit(QELPUU_data* project, double* bare)
{
    double W = 0.0, H = 0.0;
    GetDrawingExtents(project, 0, bare, &W, &H);
    return H > W ? 0.02 * H : 0.02 * W;
}

// The frame of the whole member figure with its chains, its view set on
// `q`: the running dimensions at chainY below the member, the chain of
// segments at chainTop above it (above the names that stand over the
// member, a quarter of a text height clear of them), the upright chain at
// chainX.
bool FrameMemberFigure(Canvas* canvas, Qeldraw1& q, QELPUU_data* project, int width, int height, double* box,
                       double& chainY, double& chainX, double& chainTop)
{
    double bare[4];
    const double u = LabelUnit(project, bare);
    ChainReach reach;
    reach.usual = bare[1] - 5.0 * u;
    reach.topUnits = 1.0;  // the ticks
    reach.bottomUnits = 1.0;
    reach.bottomTexts = 1.0;
    reach.usualX = bare[2] + 5.0 * u;
    reach.leftUnits = 1.0;  // the ticks; the numbers stand right of the line
    reach.rightUnits = 1.0;
    reach.rightWidths = 1.0;
    // "(0,0)" stands left of the member's start, and the upright chain of a
    // pitched member left of it: the frame reaches further left where they
    // would not fit.
    double left = 0.0, above = 0.0;
    auto frame = [&](double below, double right, double* b) {
        GetDrawingExtents(project, 1, b, nullptr, nullptr);
        b[0] -= left;
        b[1] -= below;
        b[2] += right;
        b[3] += above;
    };
    const double usualTop = bare[3] + 4.0 * u;
    chainTop = usualTop;
    for (int round = 0; round < 8; ++round) {
        if (!FrameAboveChain(canvas, q, project, width, height, u, reach, frame, box, chainY, chainX))
            return false;
        const double span = q.XMax() - q.XMin();
        double x0 = q.XMin(), y0 = q.YMin(), x1 = q.XMax(), y1 = q.YMax();
        q.WorldToDevice(x0, y0);
        q.WorldToDevice(x1, y1);
        const double perMm = (x1 - x0) / span, perMmY = (y1 - y0) / (q.YMax() - q.YMin());
        if (!(perMm > 0.0) || !std::isfinite(perMm) || !(perMmY > 0.0) || !std::isfinite(perMmY))
            break;
        bool framed = true;
        // The chain of segments above a member that is not upright: its
        // ticks reach a label unit below it, its numbers stand a unit above
        // it, and half a label unit stays free above them.
        if (project->geometry.pitchAngle < 90.0) {
            DrawView sizes;
            sizes.symbolSize = sizes.labelSize = u;
            const std::vector<PlacedLabels::Box> names = drawing::NameLabelBoxes(canvas, &q, project, &sizes);
            const double text = q.TextHeight(canvas, "0") / perMmY;
            chainTop = usualTop;
            if (!names.empty()) {
                int highest = names.front().top;
                for (const PlacedLabels::Box& b : names)
                    highest = std::max(highest, b.top);
                chainTop = std::max(usualTop, q.YMin() + (highest - y0) / perMmY + 0.25 * text + u);
            }
            const double needed = chainTop + u + text + 0.5 * u;
            if (chainTop > usualTop && q.YMax() < needed) {
                above += needed - q.YMax();
                framed = false;
            }
        }
        // The label's width and a fifth of its height to spare.
        double needed = OriginLabelEnd(*project, u) - (q.TextWidth(canvas, "(0,0)") +
                                                       0.2 * q.TextHeight(canvas, "(0,0)")) / perMm;
        // The upright chain left of a pitched member, at bare[0] - 4u, its
        // numbers a tick left of it, and half a label unit to spare.
        if (project->geometry.pitchAngle != 0.0)
            needed = std::min(needed, bare[0] - 5.5 * u - q.TextWidth(canvas, "00000") / perMm);
        if (q.XMin() > needed) {
            left += q.XMin() - needed;
            framed = false;
        }
        if (framed)
            break;
    }
    return true;
}

// The frame of the loads figure in a paint area of width x height pixels:
// its world box, the room of the value labels and the y of the span's
// dimension chains (Y1: the chain of segments at Y1 - u, its labels above
// it; the running chain at Y1 - 4u, its labels below).
struct LoadFrame {
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    double room = 0.0;
    double chainY = 0.0;
    double chainX = 0.0;  // X2: the chain of segments right of the member
    double u = 0.0;
};

// Frames the loads figure and sets the view of `q` to it (false when no
// view can be set); the room of the value labels follows the frame.
bool FrameLoadFigure(Canvas* canvas, Qeldraw1& q, QELPUU_data* project, int width, int height, LoadFrame& f)
{
    double bare[4];
    const double u = LabelUnit(project, bare);
    f.u = u;
    ChainReach reach;
    reach.usual = bare[1] - 6.0 * u;
    // The segments' labels, a tick above their line at Y1 - u, and a quarter
    // of a text height more: numbers right under a long label read as a part of it.
    reach.topTexts = 1.25;
    reach.bottomUnits = 5.0;  // the running chain at Y1 - 4u, its labels a tick below
    reach.bottomTexts = 1.0;
    // X2: the chain of segments, its numbers a tick left of it; the running
    // chain at X2 + 3u, its numbers a tick right of it.
    reach.usualX = bare[2] + 8.0 * u;
    reach.leftUnits = 1.0;
    reach.leftWidths = 1.0;
    reach.rightUnits = 4.0;
    reach.rightWidths = 1.0;
    auto frame = [&](double below, double right, double* b) {
        f.room = LoadLabelRoom(canvas, project, width, height, below, right);
        GetLoadDrawingExtents(project, 1, b, nullptr, nullptr, f.room);
        b[1] -= below;
        b[2] += right;
    };
    return FrameAboveChain(canvas, q, project, width, height, u, reach, frame, f.box, f.chainY, f.chainX);
}

} // namespace

void GetDrawingExtents(QELPUU_data* project, int withMargins, double* box, double* width, double* height)
{
    double b[4] = {0.0, 0.0, 100.0, 100.0};
    if (project)
        project->PitchedGeometry(b);
    if (withMargins == 1 && project) {
        const double W = b[2] - b[0], H = b[3] - b[1];
        const double m = std::max(W, H);
        const double A = project->geometry.pitchAngle;
        double fx = 0.3, fy = 0.3;
        if (A <= 0.01)
            fx = 0.1, fy = 0.15;
        else if (A >= 89.9)
            fx = 0.3, fy = 0.1;
        b[0] -= fx * m;
        b[1] -= fy * m;
        b[2] += fx * m;
        b[3] += fy * m;
    }
    if (box)
        std::copy(b, b + 4, box);
    if (width)
        *width = b[2] - b[0];
    if (height)
        *height = b[3] - b[1];
}

int DrawGeometryFigure(Canvas* canvas, QELPUU_data* project, const FigureView& view)
{
    return DrawFigure(canvas, project, view, true);
}

int DrawLoadFigure(Canvas* canvas, QELPUU_data* project, const FigureView& view)
{
    // Each drawing leaves its own pick points only, so that pictures made
    // for export do not pile up on those of the screen.
    if (project)
        project->loadFigureHits.Clear();
    if (!canvas || !project || TooSmall(view.width, view.height))
        return 0;
    Qeldraw1 q(&canvas->Context(), canvas);
    LoadFrame frame;
    if (!FrameLoadFigure(canvas, q, project, view.width, view.height, frame)) {
        q.ResetView(nullptr);
        return 0;
    }
    double bare[4], W = 0.0, H = 0.0;
    GetDrawingExtents(project, 0, bare, &W, &H);
    const double u = frame.u, room = frame.room;
    const double X2 = frame.chainX, Y1 = frame.chainY;
    DrawOptions options;
    options.highlightMode = view.markSelection < 0 ? -2 : 0;
    options.fillMode = 1;
    options.colourMode = 1;
    options.highlightCuts = 0;
    DrawView sizes;
    sizes.symbolSize = sizes.labelSize = u;
    sizes.pixelWidth = view.width - 1;
    sizes.pixelHeight = view.height - 1;
    if (view.boxes) {
        sizes.supportLabelBoxes = &view.boxes->supportLabels;
        sizes.symbolBoxes = &view.boxes->symbols;
        q.writtenTexts = &view.boxes->texts;
    }
    DrawStructure(canvas, &q, project, &options, &sizes);
    sizes.supportLabelBoxes = nullptr;

    DrawOptions marks;
    marks.highlightMode = view.markSelection;
    marks.colourMode = 0;
    DrawView loadSizes = sizes;
    loadSizes.symbolSize = 0.5 * u;
    loadSizes.labelSize = u;
    loadSizes.loadLabelRoom = room * std::max(W, H);
    DrawLoads(canvas, &q, project, &marks, &loadSizes);

    DrawOptions chain = options;
    DrawView at = sizes;
    at.symbolSize = u;
    if (view.boxes)
        at.chainBoxes = &view.boxes->chain;
    chain.verticalLabelMode = 1;
    chain.horizontalLabelMode = 0;
    chain.chainStyle = 0;
    at.labelSize = X2 + 3.0 * u;
    at.pixelWidth = Y1 - 4.0 * u;
    DrawLoadDimensionLines(canvas, &q, project, &chain, &at);
    chain.verticalLabelMode = 0;
    chain.horizontalLabelMode = 1;
    chain.chainStyle = 1;
    at.labelSize = X2;
    at.pixelWidth = Y1 - u;
    DrawLoadDimensionLines(canvas, &q, project, &chain, &at);
    q.ResetView(nullptr);
    return 0;
}

int DrawSupportPageFigure(Canvas* canvas, QELPUU_data* project, const FigureView& view)
{
    return DrawFigure(canvas, project, view, false);
}

namespace {

int CursorTextInBox(Canvas* canvas, int width, int height, int x, int y, std::string* text, QELPUU_data* project,
                    double* point, const double* box)
{
    Qeldraw1 q(&canvas->Context(), canvas);
    int rect[4] = {0, 0, width - 1, height - 1};
    double frame[4] = {box[0], box[1], box[2], box[3]};
    if (q.SetView(&canvas->Context(), rect, frame, 0) == 1) {
        double world[2] = {0.0, 0.0};
        DrawCursorCoordinates(canvas, &q, text, x, y, world);
        if (point) {
            point[0] = world[0];
            point[1] = world[1];
            char buffer[80];
            const double pitch = project->geometry.pitchAngle;
            if (text && pitch == 0.0) {
                std::snprintf(buffer, sizeof buffer, "X = %.0f", world[0]);
                *text = buffer;
            } else if (text && pitch == 90.0) {
                std::snprintf(buffer, sizeof buffer, "Y = %.0f", world[1]);
                *text = buffer;
            }
        }
    }
    q.ResetView(nullptr);
    return 0;
}

} // namespace

int GeometryPageCursorText(Canvas* canvas, int width, int height, int x, int y, std::string* text,
                           QELPUU_data* project, double* point)
{
    if (!canvas || !project || TooSmall(width, height))
        return 0;
    double box[4], chainY = 0.0, chainX = 0.0, chainTop = 0.0;
    {
        Qeldraw1 q(&canvas->Context(), canvas);
        const bool framed = FrameMemberFigure(canvas, q, project, width, height, box, chainY, chainX, chainTop);
        q.ResetView(nullptr);
        if (!framed)
            return 0;
    }
    return CursorTextInBox(canvas, width, height, x, y, text, project, point, box);
}

int LoadPageCursorText(Canvas* canvas, int width, int height, int x, int y, std::string* text,
                       QELPUU_data& project, double* point)
{
    if (!canvas || TooSmall(width, height))
        return 0;
    LoadFrame frame;
    {
        Qeldraw1 q(&canvas->Context(), canvas);
        const bool framed = FrameLoadFigure(canvas, q, &project, width, height, frame);
        q.ResetView(nullptr);
        if (!framed)
            return 0;
    }
    return CursorTextInBox(canvas, width, height, x, y, text, &project, point, frame.box);
}
