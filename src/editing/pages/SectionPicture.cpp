#include "SectionPicture.h"

#include "Canvas.h"
#include "Drawing.h"
#include "Qeldraw1.h"
#include "QELPUU_data.h"

#include <algorithm>
#include <cmath>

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

int DrawSectionPicture(Canvas* canvas, QELPUU_data* project, int width, int height, int margins)
{
    if (!canvas || !project || width - 1 <= 5 || height - 1 <= 5)
        return 0;
    double box[4], tight[4], w = 0.0, h = 0.0;
    GetSectionPictureExtents(project, margins, box, nullptr, nullptr);
    GetSectionPictureExtents(project, 0, tight, &w, &h);
    const double s = std::min(0.15 * h, 0.05 * w);
    Qeldraw1 q(&canvas->Context(), canvas);
    int rect[4] = {0, 0, width - 1, height - 1};
    if (q.SetView(&canvas->Context(), rect, box, 0) == 1) {
        DrawOptions options;
        options.verticalLabelMode = 1;
        options.horizontalLabelMode = 1;
        options.chainStyle = 1;
        options.highlightCuts = 1;
        options.numberFormat = 1;
        options.drawDimensions = margins;
        DrawView sizes;
        sizes.symbolSize = s;
        sizes.labelSize = tight[2] + 2.0 * s;
        sizes.pixelWidth = tight[3] + 2.0 * s;
        sizes.pixelHeight = tight[1] - 2.0 * s;
        DrawDesignMember(canvas, &q, project, &options, &sizes);
    }
    q.ResetView(nullptr);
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
