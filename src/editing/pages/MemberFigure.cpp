#include "MemberFigure.h"

#include "Canvas.h"
#include "Qeldraw1.h"
#include "QELPUU_data.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MinimumPixels = 5;

bool TooSmall(int width, int height)
{
    return width - 1 <= MinimumPixels || height - 1 <= MinimumPixels;
}

int DrawFigure(Canvas* canvas, QELPUU_data* project, const FigureView& view, bool zoomable, bool loads = false)
{
    if (!canvas || !project || TooSmall(view.width, view.height))
        return 0;
    Qeldraw1 q(&canvas->Context(), canvas);
    double B[4], bare[4], W = 0.0, H = 0.0;
    GetDrawingExtents(project, 1, B, nullptr, nullptr);
    GetDrawingExtents(project, 0, bare, &W, &H);
    const double u = H > W ? 0.02 * H : 0.02 * W;
    const double zoom = zoomable ? view.zoom : 1.0;
    if (loads) {
        // Room above the member for the load cases' bands: the gap and the
        // section height, one step of 15u per further case holding loads,
        // the largest band (8u) and its label.
        const KuormaVektori& l = project->projectLoads;
        int cases = 0;
        for (int i = 0; i < l.LoadCaseCount(); ++i)
            if ((l.currentLoadCase == -1 || l.currentLoadCase == i) && l.CountLoads(i, -1) > 0)
                ++cases;
        double section = 0.0;
        project->CurrentSectionDimensions(nullptr, nullptr, &section, nullptr, 1, -1.0, 0);
        if (!std::isfinite(section))
            section = 0.0;
        if (cases > 0)
            B[3] += 2.5 * u + section + 15.0 * u * (cases - 1) + 12.0 * u;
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
    DrawStructure(canvas, &q, project, &options, &sizes);

    if (!zoomable || zoom == 1.0) {
        DrawOptions chain = options;
        chain.verticalLabelMode = chain.horizontalLabelMode = chain.chainStyle = 0;
        DrawView at = sizes;
        at.symbolSize = u;
        at.labelSize = bare[0] - 4.0 * u;
        at.pixelWidth = bare[1] - 5.0 * u;
        if (loads)
            DrawLoadDimensionLines(canvas, &q, project, &chain, &at);
        else
            DrawDimensionLines(canvas, &q, project, &chain, &at);
        chain.verticalLabelMode = chain.horizontalLabelMode = chain.chainStyle = 1;
        at.labelSize = bare[2] + 5.0 * u;
        at.pixelWidth = bare[3] + 4.0 * u;
        if (!loads)  // the loads stand where the upper chain would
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
    if (loads) {
        DrawOptions marks;
        marks.highlightMode = view.markSelection;
        DrawView gap = sizes;
        gap.labelSize = 2.5 * u;  // clear of the item labels above the member
        DrawLoads(canvas, &q, project, &marks, &gap);
    }
    q.ResetView(nullptr);
    return 0;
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
    return DrawFigure(canvas, project, view, false, true);
}

int DrawSupportPageFigure(Canvas* canvas, QELPUU_data* project, const FigureView& view)
{
    return DrawFigure(canvas, project, view, false);
}

int GeometryPageCursorText(Canvas* canvas, int width, int height, int x, int y, std::string* text,
                           QELPUU_data* project, double* point)
{
    if (!canvas || !project || TooSmall(width, height))
        return 0;
    Qeldraw1 q(&canvas->Context(), canvas);
    int rect[4] = {0, 0, width - 1, height - 1};
    double box[4];
    GetDrawingExtents(project, 1, box, nullptr, nullptr);
    if (q.SetView(&canvas->Context(), rect, box, 0) == 1) {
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
