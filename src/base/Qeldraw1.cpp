/*
 * Fits a box of the model into a pixel rectangle and turns the drawers' model points into calls on
 * a canvas. SetView works out one scale and the view's limits and switches the context's mapping;
 * ResetView undoes that. In between, a drawer asks Target for its canvas, converts points through
 * ToLogical and lets Mapping's context turn them into device units. ToLogical is also where an
 * open shape's box grows, so the order of tests and conversions in a drawer decides what a shape
 * records.
 */
#include "Qeldraw1.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Logical coordinates are kept well inside the range of int; the device
// clips what lies beyond the picture anyway.
constexpr double kLogicalLimit = 1.0e9;

// A double outside int's range has no defined conversion, hence the limits first. A NaN passes
// both comparisons, so callers must have checked for finite values, as ToLogical does.
int clampLogical(double v)
{
    if (v < -kLogicalLimit)
        v = -kLogicalLimit;
    if (v > kLogicalLimit)
        v = kLogicalLimit;
    return static_cast<int>(v);
}

bool finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

double rayAngle(const CanvasPoint& centre, const CanvasPoint& p)
{
    // Counter-clockwise as seen on the device, whose y runs downwards.
    double a = std::atan2(-(p.y - centre.y), p.x - centre.x) * 180.0 / 3.14159265358979323846;
    // Brings atan2's -180 to 180 into one turn from 0 to 360. With the centre at (10, 10), the
    // point (10, 5) lies above it on the device and gives 90.
    return a < 0.0 ? a + 360.0 : a;
}

// Start of the view along the axis that has room to spare: the box
// [low, high] centred in the view (alignment 0), at its low end, or with its
// high end at the view's end.
double alignedStart(double low, double high, double room, double extent, int alignment, bool atLow)
{
    // For a box from 0 to 100 in an extent of 160 the room is 60: centred, the view starts at -30;
    // at the low end it starts at 0; at the high end at 100 - 160 = -60.
    if (alignment == 0)
        return low - room / 2.0;
    return atLow ? low : high - extent;
}

// A closed figure: its outline and then its fill.
void outlineAndFill(Canvas* c, const std::vector<CanvasPoint>& corners)
{
    // The outline repeats the first corner to close the line; the polygon takes the corners
    // without it. The list must not be empty, since its first corner is read.
    std::vector<CanvasPoint> outline = corners;
    outline.push_back(corners[0]);
    c->Polyline(outline);
    c->Polygon(corners);
}

} // namespace

Qeldraw1::Qeldraw1(DeviceContext* context, Canvas* canvas) : context_(context), canvas_(canvas)
{
}

// The fit is worked out in local variables and stored only at the end, so a failing call changes
// neither the mapping of the context nor the scale and limits of an earlier view; it marks the
// view empty, which stops the drawers.
int Qeldraw1::SetView(DeviceContext* context, int* rect, double* box, int alignment)
{
    if (context)
        context_ = context;
    if (!rect || !box) {
        viewEmpty_ = true;
        return 0;
    }
    if (rect[0] > rect[2])
        std::swap(rect[0], rect[2]);
    if (rect[1] > rect[3])
        std::swap(rect[1], rect[3]);
    if (box[0] > box[2])
        std::swap(box[0], box[2]);
    if (box[1] > box[3])
        std::swap(box[1], box[3]);
    for (int i = 0; i < 4; ++i)
        rect_[i] = rect[i];

    DeviceContext* dc = context_;
    if (!dc) {
        viewEmpty_ = true;
        return 0;
    }

    // The rectangle's corners in logical units of the metric mode, measured
    // from the device origin.
    DeviceContext metric(dc->PixelsPerMmX(), dc->PixelsPerMmY());
    // A scratch context with the same resolution does the measuring, so the real one stays
    // untouched until the fit is known to succeed.
    metric.SetMapMode(DeviceContext::MapLoMetric);
    int left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
    metric.DPtoLP(left, top);
    metric.DPtoLP(right, bottom);

    // The metric mode counts tenths of a millimetre: 1600 units make a width of 160 mm.
    const double w = std::fabs(static_cast<double>(right - left)) / 10.0;
    const double h = std::fabs(static_cast<double>(bottom - top)) / 10.0;
    const double dx = box[2] - box[0];
    const double dy = box[3] - box[1];
    // The negated comparisons also refuse a NaN. One of dx and dy may be zero, so a flat or
    // upright line can still be fitted.
    if (!finite({box[0], box[1], box[2], box[3]}) || !(w > 0.0) || !(h > 0.0) || (dx <= 0.0 && dy <= 0.0)) {
        // Nothing to fit: an empty rectangle or a box without extent would
        // make the scale infinite or zero.
        viewEmpty_ = true;
        return 0;
    }

    double scale, xMin, yMin;
    // The scale is model millimetres per millimetre of canvas, and the larger ratio wins so that
    // both axes fit. A 200 x 100 box in a 160 x 100 mm rectangle gives 1.25 against 1.0: the width
    // decides and 125 mm of model height show, 25 more than needed. Centred, yMin is then -12.5;
    // with alignment 1 or 2 it is 0, with 3 it is -25.
    if (dy / h >= dx / w) {
        scale = dy / h;
        yMin = box[1];
        xMin = alignedStart(box[0], box[2], w * scale - dx, w * scale, alignment,
                            alignment == 1 || alignment == 3);
    } else {
        scale = dx / w;
        xMin = box[0];
        yMin = alignedStart(box[1], box[3], h * scale - dy, h * scale, alignment,
                            alignment == 1 || alignment == 2);
    }
    // Finite inputs can still overflow in the products, or the scale can sink to zero; either
    // would spoil every later conversion.
    if (!finite({scale, xMin, yMin, w * scale, h * scale}) || !(scale > 0.0)) {
        viewEmpty_ = true;
        return 0;
    }

    // Keep the mode the context had before the first SetView, so that a
    // second SetView before the reset cannot make the reset restore the
    // metric mode.
    int previous = dc->SetMapMode(DeviceContext::MapLoMetric);
    // Zero marks that no mode is saved yet.
    if (savedMapMode_ == 0)
        savedMapMode_ = previous;
    // Logical (0, 0) on the rectangle's bottom-left pixel. (The magnitude of
    // the logical bottom would do for a rectangle below the device's top
    // edge only; its negation serves any rectangle.)
    dc->SetWindowOrigin(-left, -bottom);

    // The stored limits are those of the whole view with its spare room, not of the box given: in
    // the example above y runs from -12.5 to 112.5. Visible tests against these.
    scale_ = scale;
    xMin_ = xMin;
    yMin_ = yMin;
    xMax_ = xMin + w * scale;
    yMax_ = yMin + h * scale;
    deviceFactor_ = 10.0;
    viewEmpty_ = false;
    return 1;
}

// A context given here takes precedence over the stored one. Without a saved mode only the origin
// is put back. Afterwards Mapping falls back to the canvas's own context, and drawing is allowed
// again even if the last SetView failed.
int Qeldraw1::ResetView(DeviceContext* context)
{
    DeviceContext* dc = context ? context : context_;
    if (dc) {
        dc->SetWindowOrigin(0, 0);
        if (savedMapMode_ != 0)
            dc->SetMapMode(savedMapMode_);
    }
    savedMapMode_ = 0;
    context_ = nullptr;
    xMin_ = yMin_ = xMax_ = yMax_ = 0.0;
    for (int& v : rect_)
        v = 0;
    scale_ = 1.0;
    deviceFactor_ = 10.0;
    viewEmpty_ = false;
    return 1;
}

// Floor, not a cut towards zero, keeps the steps even across the origin: -0.5 becomes -1. At scale
// 1.25 with xMin 0, x = 100 becomes 800.
void Qeldraw1::WorldToDevice(double& x, double& y) const
{
    x = std::floor((x - xMin_) / scale_ * deviceFactor_);
    y = std::floor((y - yMin_) / scale_ * deviceFactor_);
}

// The result is a whole model unit, so the way back loses fractions: at scale 1.25 with xMin 0,
// both 800 and 801 give 100.
void Qeldraw1::DeviceToWorld(double& x, double& y) const
{
    x = std::floor(x / deviceFactor_ * scale_ + xMin_);
    y = std::floor(y / deviceFactor_ * scale_ + yMin_);
}

// The drawers' common gate: null after a failed SetView. ToCanvas and the text measures do not
// pass through it and go on working then.
Canvas* Qeldraw1::Target(Canvas* canvas) const
{
    if (viewEmpty_)
        return nullptr;
    return canvas ? canvas : canvas_;
}

// The canvas may be null only while a context is set.
const DeviceContext& Qeldraw1::Mapping(Canvas* canvas) const
{
    return context_ ? *context_ : canvas->Context();
}

// A quick rejection, not an exact clip: in a view of 0 to 200 by -12.5 to 112.5, the line from
// (-50, 100) to (100, 200) passes although it misses the corner. A NaN compares false and passes
// too; ToPoint refuses it later.
bool Qeldraw1::Visible(double x1, double y1, double x2, double y2) const
{
    if (x1 < xMin_ && x2 < xMin_)
        return false;
    if (x1 > xMax_ && x2 > xMax_)
        return false;
    if (y1 < yMin_ && y2 < yMin_)
        return false;
    if (y1 > yMax_ && y2 > yMax_)
        return false;
    return true;
}

// The finite test comes after the conversion to catch a quotient that overflowed as well as a bad
// input, and before the clamp, which needs finite values. On false lx and ly are left unset.
bool Qeldraw1::ToLogical(double x, double y, int& lx, int& ly) const
{
    WorldToDevice(x, y);
    if (!finite({x, y}))
        return false;
    lx = clampLogical(x);
    ly = clampLogical(y);
    // The first point makes a box without size and later ones widen it: (10, 20) and then (5, 30)
    // give left 5, bottom 20, right 10, top 30. DrawText does not come through here, so texts
    // leave a shape's box alone.
    if (shapeDepth_ > 0) {
        if (!shapeDrawn_) {
            shape_ = {lx, ly, lx, ly};
            shapeDrawn_ = true;
        } else {
            shape_.left = std::min(shape_.left, lx);
            shape_.right = std::max(shape_.right, lx);
            shape_.bottom = std::min(shape_.bottom, ly);
            shape_.top = std::max(shape_.top, ly);
        }
    }
    return true;
}

// Only the outermost call takes its list; the list of a nested call is ignored and just the depth
// counts up.
void Qeldraw1::BeginShape(std::vector<LogicalBox>* shapes)
{
    if (shapeDepth_++ > 0)
        return;
    shapes_ = shapes;
    shapeDrawn_ = false;
}

// An EndShape without a BeginShape stops at the first test, so the depth cannot fall below zero.
void Qeldraw1::EndShape()
{
    if (shapeDepth_ == 0 || --shapeDepth_ > 0)
        return;
    if (shapes_ && shapeDrawn_)
        shapes_->push_back(shape_);
    shapes_ = nullptr;
    shapeDrawn_ = false;
}

bool Qeldraw1::ToPoint(Canvas* canvas, double x, double y, CanvasPoint& p) const
{
    int lx, ly;
    if (!ToLogical(x, y, lx, ly))
        return false;
    p = Mapping(canvas).LPtoDP(lx, ly);
    return true;
}

// Without a canvas and a context the point comes back unchanged.
CanvasPoint Qeldraw1::ToCanvas(Canvas* canvas, double x, double y) const
{
    Canvas* c = canvas ? canvas : canvas_;
    if (!c)
        return context_ ? context_->LPtoDP(x, y) : CanvasPoint{x, y};
    return Mapping(c).LPtoDP(x, y);
}

// Visibility is tested before any conversion, because converting a point widens an open shape: a
// figure skipped as out of view must leave no trace in it.
Canvas* Qeldraw1::VisibleBox(Canvas* canvas, double x1, double y1, double x2, double y2, CanvasPoint& a,
                             CanvasPoint& b) const
{
    Canvas* c = Target(canvas);
    if (!c || !Visible(x1, y1, x2, y2))
        return nullptr;
    if (!ToPoint(c, x1, y1, a) || !ToPoint(c, x2, y2, b))
        return nullptr;
    return c;
}

int Qeldraw1::DrawLine(Canvas* canvas, double x1, double y1, double x2, double y2)
{
    CanvasPoint a, b;
    Canvas* c = VisibleBox(canvas, x1, y1, x2, y2, a, b);
    if (!c)
        return 0;
    c->Line(a, b);
    return 1;
}

int Qeldraw1::DrawEllipse(Canvas* canvas, double x1, double y1, double x2, double y2)
{
    CanvasPoint a, b;
    Canvas* c = VisibleBox(canvas, x1, y1, x2, y2, a, b);
    if (!c)
        return 0;
    c->Ellipse(a, b);
    return 1;
}

int Qeldraw1::DrawArc(Canvas* canvas, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4)
{
    CanvasPoint a, b, from, to;
    Canvas* c = VisibleBox(canvas, x1, y1, x2, y2, a, b);
    if (!c || !ToPoint(c, x3, y3, from) || !ToPoint(c, x4, y4, to))
        return 0;
    const CanvasPoint centre{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    const double start = rayAngle(centre, from);
    double sweep = rayAngle(centre, to) - start;
    // A ray pair at 350 and 20 degrees gives -330, which becomes a sweep of 30; coinciding rays
    // give 0, which becomes 360.
    if (sweep <= 0.0)
        sweep += 360.0;
    c->Arc(a, b, start, sweep);
    return 1;
}

int Qeldraw1::DrawRectangle(Canvas* canvas, double x1, double y1, double x2, double y2)
{
    Canvas* c = Target(canvas);
    if (!c)
        return 0;
    // The corners go round the rectangle in order; swapping two neighbours would make the outline
    // cross itself.
    std::vector<CanvasPoint> corners(4);
    if (!ToPoint(c, x1, y1, corners[0]) || !ToPoint(c, x2, y1, corners[1]) || !ToPoint(c, x2, y2, corners[2]) ||
        !ToPoint(c, x1, y2, corners[3]))
        return 0;
    outlineAndFill(c, corners);
    return 1;
}

int Qeldraw1::DrawPolygon(Canvas* canvas, double (*points)[3], int count, int xIndex, int yIndex)
{
    Canvas* c = Target(canvas);
    if (!c || !points || count <= 2 || xIndex < 0 || xIndex > 2 || yIndex < 0 || yIndex > 2)
        return 0;
    std::vector<CanvasPoint> corners(static_cast<std::size_t>(count));
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        int lx = 0, ly = 0;
        // A bad point does not end the loop: the others are still overwritten with logical values,
        // while the bad one keeps its own and nothing is drawn.
        if (!ToLogical(points[i][xIndex], points[i][yIndex], lx, ly)) {
            ok = false;
            continue;
        }
        points[i][xIndex] = lx;
        points[i][yIndex] = ly;
        corners[static_cast<std::size_t>(i)] = Mapping(c).LPtoDP(lx, ly);
    }
    if (!ok)
        return 0;
    outlineAndFill(c, corners);
    return 1;
}

int Qeldraw1::DrawBand(Canvas* canvas, double x1, double y1, double x2, double y2, double width, double offset)
{
    Canvas* c = Target(canvas);
    // Visibility is judged by the segment as given, before the offset moves it.
    if (!c || !Visible(x1, y1, x2, y2) || !finite({x1, y1, x2, y2, width, offset}))
        return 0;
    const double length = std::hypot(x2 - x1, y2 - y1);
    // This also keeps the division below away from a zero length.
    if (length <= 1.0)
        return 0;
    // Unit normal on the right of the direction from point 1 to point 2.
    const double nx = (y2 - y1) / length;
    const double ny = -(x2 - x1) / length;
    if (offset > 0.0) {
        x1 -= offset * nx;
        y1 -= offset * ny;
        x2 -= offset * nx;
        y2 -= offset * ny;
    }
    // For (0, 0) to (10, 0) the normal is (0, -1). Offset 2 lifts the segment to y = 2, and width
    // 4 puts the far side at y = -2, so the band lies evenly about the segment.
    std::vector<CanvasPoint> corners(4);
    if (!ToPoint(c, x1, y1, corners[0]) || !ToPoint(c, x2, y2, corners[1]) ||
        !ToPoint(c, x2 + width * nx, y2 + width * ny, corners[2]) ||
        !ToPoint(c, x1 + width * nx, y1 + width * ny, corners[3]))
        return 0;
    outlineAndFill(c, corners);
    return 1;
}

// The position is already in logical units, so the view's scale and limits play no part.
int Qeldraw1::DrawText(Canvas* canvas, int x, int y, const std::string& text)
{
    Canvas* c = Target(canvas);
    if (!c)
        return 0;
    c->Text(Mapping(c).LPtoDP(x, y), text);
    // With y upwards the text hangs below its position: at y = 500 and a height of 40 the box's
    // bottom is 460.
    if (writtenTexts)
        writtenTexts->push_back({x, y - TextHeight(c, text), x + TextWidth(c, text), y, text});
    return 1;
}

int Qeldraw1::TextWidth(Canvas* canvas, const std::string& text) const
{
    Canvas* c = canvas ? canvas : canvas_;
    if (!c)
        return 0;
    return static_cast<int>(std::lround(c->TextExtent(text).x * Mapping(c).LogicalPerDeviceX()));
}

int Qeldraw1::TextHeight(Canvas* canvas, const std::string& text) const
{
    Canvas* c = canvas ? canvas : canvas_;
    if (!c)
        return 0;
    return static_cast<int>(std::lround(c->TextExtent(text).y * Mapping(c).LogicalPerDeviceY()));
}
