/*
 * Checks how model coordinates in millimetres become device pixels, and what each drawing call
 * hands to the canvas. SetView fits a model box into a pixel rectangle and sets the map mode and
 * window origin of the context; the draw calls then turn model points into whole logical units,
 * which the context maps to pixels. RecordingCanvas keeps each shape as a record with its device
 * points, so the tests compare numbers instead of images. A view has to be set before anything is
 * drawn, and one that is refused or reset has to be set again.
 */
#include "Qeldraw1.h"

#include "Canvas.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Kind = RecordingCanvas::Kind;

// Compares in pixels with a tolerance that only absorbs floating-point rounding. Both checks are
// non-fatal, so a failure reports x and y together.
void expectPoint(const CanvasPoint& got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.x, x, 1e-9) << what;
    EXPECT_NEAR(got.y, y, 1e-9) << what;
}

// 400 by 200 pixels at 4 pixels per mm (100 by 50 mm), shifted on the canvas
// so that the window origin shows.
struct FitCase {
    // Becomes the suffix of the generated test name, so it has to be unique in the list and made
    // of letters and digits only.
    const char* name;
    // Corners in the order x1, y1, x2, y2, with the smaller values first; the test swaps them
    // itself before the call.
    double box[4];
    // Decides where the spare room goes. When height governs, 0 centres the box, 1 and 3 put it
    // left, other values right. When width governs, 0 centres it, 1 and 2 put it at the bottom,
    // other values at the top.
    int alignment;
    // Model range that the whole rectangle covers after fitting, so it is wider than the box in
    // one direction. For HeightCentred the scale is 1000 / 50 = 20, the width covers 100 * 20 =
    // 2000, and the spare 1000 is split into -500..1500.
    double xMin, xMax, yMin, yMax;
    // Device points of the box's corners (x1, y1) and (x2, y2).
    double d1x, d1y, d2x, d2y;
};

class ViewFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(ViewFitting, BoxLandsWhereTheAlignmentPutsIt)
{
    const FitCase& c = GetParam();
    RecordingCanvas canvas(4.0, 4.0);
    Qeldraw1 draw(&canvas.Context(), &canvas);
    int rect[4] = {440, 220, 40, 20};  // reversed on purpose: normalised in place
    // The corners are swapped as well, so SetView has to order the box in place just as it orders
    // the rectangle. This needs a copy, because the parameter is const.
    double box[4] = {c.box[2], c.box[3], c.box[0], c.box[1]};
    ASSERT_EQ(draw.SetView(nullptr, rect, box, c.alignment), 1);
    EXPECT_EQ(rect[0], 40);
    EXPECT_EQ(rect[1], 20);
    EXPECT_EQ(rect[2], 440);
    EXPECT_EQ(rect[3], 220);
    EXPECT_EQ(box[0], c.box[0]);
    EXPECT_EQ(box[3], c.box[3]);
    EXPECT_NEAR(draw.XMin(), c.xMin, 1e-9);
    EXPECT_NEAR(draw.XMax(), c.xMax, 1e-9);
    EXPECT_NEAR(draw.YMin(), c.yMin, 1e-9);
    EXPECT_NEAR(draw.YMax(), c.yMax, 1e-9);
    // In this mode a logical unit is 0.1 mm and y grows upwards, which is why 100 by 50 mm appears
    // below as 1000 by 500 units.
    EXPECT_EQ(canvas.Context().MapMode(), DeviceContext::MapLoMetric);

    // The box's diagonal makes both corners visible in one record. For WidthCentred, y = 0 lies
    // 500 above yMin, which is 500 / 40 = 12.5 mm or 50 pixels, so it lands at 220 - 50 = 170.
    ASSERT_EQ(draw.DrawLine(nullptr, c.box[0], c.box[1], c.box[2], c.box[3]), 1);
    ASSERT_EQ(canvas.records.size(), 1u);
    expectPoint(canvas.records[0].points[0], c.d1x, c.d1y, "corner 1");
    expectPoint(canvas.records[0].points[1], c.d2x, c.d2y, "corner 2");

    // The rectangle's bottom-left corner is logical (0, 0), y grows upwards.
    double x = draw.XMin(), y = draw.YMin();
    draw.WorldToDevice(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    expectPoint(draw.ToCanvas(nullptr, 0, 0), 40, 220, "logical origin");
    expectPoint(draw.ToCanvas(nullptr, 1000, 500), 440, 20, "logical top right");
}

// Height governs for a square box (scale 20 model mm per device mm), width
// for a box four times wider than high (scale 40).
INSTANTIATE_TEST_SUITE_P(
    Canvas, ViewFitting,
    ::testing::Values(FitCase{"HeightCentred", {0, 0, 1000, 1000}, 0, -500, 1500, 0, 1000, 140, 220, 340, 20},
                      FitCase{"HeightLeft", {0, 0, 1000, 1000}, 1, 0, 2000, 0, 1000, 40, 220, 240, 20},
                      FitCase{"HeightRight", {0, 0, 1000, 1000}, 2, -1000, 1000, 0, 1000, 240, 220, 440, 20},
                      FitCase{"HeightTopLeft", {0, 0, 1000, 1000}, 3, 0, 2000, 0, 1000, 40, 220, 240, 20},
                      FitCase{"HeightOther", {0, 0, 1000, 1000}, 9, -1000, 1000, 0, 1000, 240, 220, 440, 20},
                      FitCase{"WidthCentred", {0, 0, 4000, 1000}, 0, 0, 4000, -500, 1500, 40, 170, 440, 70},
                      FitCase{"WidthBottom", {0, 0, 4000, 1000}, 1, 0, 4000, 0, 2000, 40, 220, 440, 120},
                      FitCase{"WidthBottomRight", {0, 0, 4000, 1000}, 2, 0, 4000, 0, 2000, 40, 220, 440, 120},
                      FitCase{"WidthTop", {0, 0, 4000, 1000}, 3, 0, 4000, -1000, 1000, 40, 120, 440, 20},
                      FitCase{"WidthOther", {0, 0, 4000, 1000}, -1, 0, 4000, -1000, 1000, 40, 120, 440, 20},
                      FitCase{"NoWidth", {500, 0, 500, 1000}, 0, -500, 1500, 0, 1000, 240, 220, 240, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// A view in which model mm and device pixels are easy to follow: 1000 by
// 1000 pixels at 10 pixels per mm, model box 0..1000 (scale 10), so model
// (x, y) lands on device (x, 1000 - y).
struct SimpleView {
    // Has to stay declared before draw: members are built in declaration order, and draw is given
    // the address of this canvas and of its context.
    RecordingCanvas canvas{10.0, 10.0};
    Qeldraw1 draw{&canvas.Context(), &canvas};
    SimpleView()
    {
        int rect[4] = {0, 0, 1000, 1000};
        double box[4] = {0, 0, 1000, 1000};
        // Non-fatal because the fatal ASSERT macros return from the function, which GoogleTest
        // does not allow in a constructor.
        EXPECT_EQ(draw.SetView(nullptr, rect, box, 0), 1);
    }
};

TEST(Canvas, LinesBeyondOneSideOfTheBoxAreSkipped)
{
    struct Case {
        double x1, y1, x2, y2;
        int drawn;
    } cases[] = {
        {-50, 100, -10, 900, 0},    // both left
        {1010, 100, 2000, 900, 0},  // both right
        {100, -5, 900, -1, 0},      // both below
        {100, 1001, 900, 3000, 0},  // both above
        {-5000, 500, 5000, 500, 1}, // crosses from far left to far right
        {-50, -50, 2000, 2000, 1},  // diagonal through the box
        {-50, 2000, 2000, -50, 1},  // beyond different sides: drawn, the device clips
        {0, 0, 1000, 1000, 1},      // on the edges
    };
    // A shape is skipped when both points lie beyond the same side of the box. Points beyond two
    // different sides are not enough, even if the segment might miss the box, and points exactly
    // on an edge count as inside.
    for (const auto& c : cases) {
        SimpleView v;
        EXPECT_EQ(v.draw.DrawLine(nullptr, c.x1, c.y1, c.x2, c.y2), c.drawn) << c.x1 << "," << c.y1;
        // Has to come straight after DrawLine in a fresh view, since the calls below add records
        // of their own.
        EXPECT_EQ(v.canvas.records.size(), static_cast<std::size_t>(c.drawn));
        EXPECT_EQ(v.draw.DrawEllipse(nullptr, c.x1, c.y1, c.x2, c.y2), c.drawn);
        EXPECT_EQ(v.draw.DrawBand(nullptr, c.x1, c.y1, c.x2, c.y2, 10, 0), c.drawn);
        EXPECT_EQ(v.draw.DrawArc(nullptr, c.x1, c.y1, c.x2, c.y2, 0, 0, 1, 1), c.drawn);
        // Rectangles and polygons are always handed to the device.
        EXPECT_EQ(v.draw.DrawRectangle(nullptr, c.x1, c.y1, c.x2, c.y2), 1);
    }
}

TEST(Canvas, ShapesLandWhereTheModelPutsThem)
{
    SimpleView v;
    CanvasPen pen{{0, 0, 255}, 2.0, PenStyle::Dash};
    CanvasBrush brush{{128, 128, 128}, BrushStyle::BackwardDiagonal};
    v.canvas.SetPen(pen);
    v.canvas.SetBrush(brush);

    // One logical unit is one model mm in this view, so flooring shows directly: 200.9 becomes 200
    // and lands on device y 1000 - 200 = 800.
    ASSERT_EQ(v.draw.DrawLine(nullptr, 100.4, 200.9, 300, 400), 1);
    ASSERT_EQ(v.draw.DrawEllipse(nullptr, 400, 400, 600, 500), 1);
    ASSERT_EQ(v.draw.DrawRectangle(nullptr, 100, 100, 300, 200), 1);

    const auto& r = v.canvas.records;
    // The line and the ellipse give one record each, the rectangle two.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, Kind::Line);
    expectPoint(r[0].points[0], 100, 800, "line start: logical units are whole, floored");
    expectPoint(r[0].points[1], 300, 600, "line end");
    EXPECT_EQ(r[0].pen, pen);

    EXPECT_EQ(r[1].kind, Kind::Ellipse);
    expectPoint(r[1].points[0], 400, 600, "ellipse corner 1");
    expectPoint(r[1].points[1], 600, 500, "ellipse corner 2");
    EXPECT_EQ(r[1].brush, brush);

    // Rectangle: the outline along the four sides, then the filled polygon.
    EXPECT_EQ(r[2].kind, Kind::Polyline);
    ASSERT_EQ(r[2].points.size(), 5u);
    expectPoint(r[2].points[0], 100, 900, "outline start");
    expectPoint(r[2].points[1], 300, 900, "outline (x2, y1)");
    expectPoint(r[2].points[2], 300, 800, "outline (x2, y2)");
    expectPoint(r[2].points[3], 100, 800, "outline (x1, y2)");
    expectPoint(r[2].points[4], 100, 900, "outline closed");
    EXPECT_EQ(r[3].kind, Kind::Polygon);
    ASSERT_EQ(r[3].points.size(), 4u);
    expectPoint(r[3].points[2], 300, 800, "filled corner");
}

TEST(Canvas, ArcRunsCounterClockwiseFromTheThirdToTheFourthPoint)
{
    struct Case {
        double x3, y3, x4, y4;
        double start, sweep;
    } cases[] = {
        {600, 500, 500, 600, 0, 90},    // east to north
        {500, 600, 600, 500, 90, 270},  // north to east, the long way round
        {900, 500, 100, 500, 0, 180},   // points need not lie on the arc
        {500, 400, 500, 300, 270, 360}, // same ray: the whole ellipse
    };
    // The centre is (500, 500), and only the direction from it to each end point counts. Angles
    // are in degrees from east, counter-clockwise as seen in the model, although device y grows
    // downwards. From north to east this gives 0 - 90 + 360 = 270, and a sweep of zero is taken as
    // 360.
    for (const auto& c : cases) {
        SimpleView v;
        ASSERT_EQ(v.draw.DrawArc(nullptr, 400, 400, 600, 600, c.x3, c.y3, c.x4, c.y4), 1);
        const auto& rec = v.canvas.records.at(0);
        EXPECT_EQ(rec.kind, Kind::Arc);
        expectPoint(rec.points[0], 400, 600, "box corner 1");
        expectPoint(rec.points[1], 600, 400, "box corner 2");
        EXPECT_NEAR(rec.startAngle, c.start, 1e-9) << c.x3 << "," << c.y3;
        EXPECT_NEAR(rec.sweepAngle, c.sweep, 1e-9) << c.x3 << "," << c.y3;
    }
}

TEST(Canvas, BandLiesRightOfTheSegmentOrCentredOnIt)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2, width, offset;
        // Model corners: point 1, point 2, point 2 + width n, point 1 + width n.
        double corners[4][2];
    } cases[] = {
        {"right of +x", 100, 500, 300, 500, 20, 0, {{100, 500}, {300, 500}, {300, 480}, {100, 480}}},
        {"centred", 100, 500, 300, 500, 20, 10, {{100, 510}, {300, 510}, {300, 490}, {100, 490}}},
        {"right of +y", 500, 100, 500, 300, 20, 0, {{500, 100}, {500, 300}, {520, 300}, {520, 100}}},
        {"negative offset ignored", 100, 500, 300, 500, 20, -10, {{100, 500}, {300, 500}, {300, 480}, {100, 480}}},
    };
    // The normal n points to the right of the direction of travel, and a positive offset first
    // moves the band to the left. For the centred case the first edge is at 500 + 10 = 510 and the
    // second at 510 - 20 = 490.
    for (const auto& c : cases) {
        SimpleView v;
        ASSERT_EQ(v.draw.DrawBand(nullptr, c.x1, c.y1, c.x2, c.y2, c.width, c.offset), 1) << c.name;
        const auto& r = v.canvas.records;
        // The outline comes first and repeats its start point to close, hence five points; the
        // filled polygon has the four corners alone.
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].kind, Kind::Polyline);
        EXPECT_EQ(r[0].points.size(), 5u);
        EXPECT_EQ(r[1].kind, Kind::Polygon);
        ASSERT_EQ(r[1].points.size(), 4u);
        for (int i = 0; i < 4; ++i)
            expectPoint(r[1].points[i], c.corners[i][0], 1000 - c.corners[i][1], c.name);
    }
}

TEST(Canvas, ShortBandDrawsNothing)
{
    SimpleView v;
    EXPECT_EQ(v.draw.DrawBand(nullptr, 500, 500, 500.3, 500.4, 10, 5), 0) << "0.5 mm long";
    // A length of exactly 1 still counts as too short, while 1.5 below is drawn.
    EXPECT_EQ(v.draw.DrawBand(nullptr, 500, 500, 501, 500, 10, 5), 0) << "1 mm long";
    EXPECT_TRUE(v.canvas.records.empty());
    EXPECT_EQ(v.draw.DrawBand(nullptr, 500, 500, 501.5, 500, 10, 5), 1);
}

TEST(Canvas, PolygonLeavesLogicalValuesInTheCallersArray)
{
    SimpleView v;
    double points[3][3] = {{7, 100.5, 200.25}, {7, 300, 200}, {7, 200, 400.75}};
    // The last two arguments pick the columns that hold x and y, here 1 and 2, so a row may carry
    // other data. The call overwrites these columns with floored logical units; a caller that
    // still needs the model values has to keep a copy.
    ASSERT_EQ(v.draw.DrawPolygon(nullptr, points, 3, 1, 2), 1);
    const double logical[3][2] = {{100, 200}, {300, 200}, {200, 400}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i][0], 7) << "other entries stay";
        EXPECT_EQ(points[i][1], logical[i][0]);
        EXPECT_EQ(points[i][2], logical[i][1]);
    }
    const auto& r = v.canvas.records;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, Kind::Polyline);
    EXPECT_EQ(r[1].kind, Kind::Polygon);
    ASSERT_EQ(r[1].points.size(), 3u);
    expectPoint(r[1].points[2], 200, 600, "apex");

    double two[2][3] = {{0, 0, 0}, {10, 10, 0}};
    // Two points make no polygon, so the call returns 0 and adds no record.
    EXPECT_EQ(v.draw.DrawPolygon(nullptr, two, 2, 0, 1), 0);
    EXPECT_EQ(two[1][0], 10) << "untouched when nothing is drawn";
    EXPECT_EQ(v.draw.DrawPolygon(nullptr, points, 3, 0, 3), 0) << "index outside a row";
    EXPECT_EQ(v.canvas.records.size(), 2u);
}

TEST(Canvas, EmptyRectangleOrBoxDrawsNothing)
{
    // NaN makes every ordering comparison false, so a check for a zero or negative size alone
    // would not catch it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int rect[4];
        double box[4];
    } cases[] = {
        {"no width", {10, 10, 10, 200}, {0, 0, 1000, 1000}},
        {"no height", {0, 50, 400, 50}, {0, 0, 1000, 1000}},
        {"empty box", {0, 0, 400, 200}, {5, 5, 5, 5}},
        {"not a number", {0, 0, 400, 200}, {0, 0, nan, 1000}},
        {"infinite", {0, 0, 400, 200}, {-inf, 0, 1000, 1000}},
    };
    // Works on a copy, because SetView may reorder the arrays it is given and the table should
    // stay as written.
    for (auto c : cases) {
        RecordingCanvas canvas(4.0, 4.0);
        Qeldraw1 draw(&canvas.Context(), &canvas);
        EXPECT_EQ(draw.SetView(nullptr, c.rect, c.box, 0), 0) << c.name;
        EXPECT_FALSE(draw.CanDraw());
        EXPECT_EQ(canvas.Context().MapMode(), DeviceContext::MapText) << "context left as it was: " << c.name;
        EXPECT_EQ(draw.DrawLine(nullptr, 0, 0, 1, 1), 0);
        EXPECT_EQ(draw.DrawEllipse(nullptr, 0, 0, 1, 1), 0);
        EXPECT_EQ(draw.DrawArc(nullptr, 0, 0, 1, 1, 0, 0, 1, 1), 0);
        EXPECT_EQ(draw.DrawRectangle(nullptr, 0, 0, 1, 1), 0);
        EXPECT_EQ(draw.DrawBand(nullptr, 0, 0, 100, 100, 5, 0), 0);
        double points[3][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
        EXPECT_EQ(draw.DrawPolygon(nullptr, points, 3, 0, 1), 0);
        // With no valid view the polygon call returns before converting, so the caller still holds
        // model values.
        EXPECT_EQ(points[1][0], 10);
        EXPECT_EQ(draw.DrawText(nullptr, 0, 0, "x"), 0);
        EXPECT_TRUE(canvas.records.empty()) << c.name;

        // A good view afterwards draws again.
        int rect[4] = {0, 0, 400, 200};
        double box[4] = {0, 0, 1000, 1000};
        // A refused view leaves no lasting state: the same object accepts the next valid one.
        EXPECT_EQ(draw.SetView(nullptr, rect, box, 0), 1);
        EXPECT_EQ(draw.DrawLine(nullptr, 0, 0, 1000, 1000), 1);
    }
}

TEST(Canvas, NoContextOrCanvasDrawsNothing)
{
    RecordingCanvas canvas(4.0, 4.0);
    Qeldraw1 noContext(nullptr, &canvas);
    int rect[4] = {0, 0, 400, 200};
    double box[4] = {0, 0, 1000, 1000};
    // A null first argument falls back on the context given to the constructor, and here that is
    // null too.
    EXPECT_EQ(noContext.SetView(nullptr, rect, box, 0), 0);
    EXPECT_EQ(noContext.SetView(nullptr, nullptr, box, 0), 0);

    Qeldraw1 noCanvas(&canvas.Context(), nullptr);
    // Fitting needs only a context; the canvas matters first when something is drawn.
    EXPECT_EQ(noCanvas.SetView(nullptr, rect, box, 0), 1);
    EXPECT_EQ(noCanvas.DrawLine(nullptr, 0, 0, 1000, 1000), 0);
    EXPECT_EQ(noCanvas.DrawLine(&canvas, 0, 0, 1000, 1000), 1) << "a canvas given to the call is used";
    EXPECT_EQ(canvas.records.size(), 1u);
}

TEST(Canvas, RectangleAnywhereOnTheDevice)
{
    // Rectangles left of or above the device's origin (a picture scrolled
    // partly out of sight) map like any other.
    struct Case {
        int rect[4];
    } cases[] = {{{-200, -300, 200, -100}}, {{-40, 100, 360, 300}}, {{0, 0, 400, 200}}};
    for (auto c : cases) {
        RecordingCanvas canvas(4.0, 4.0);
        Qeldraw1 draw(&canvas.Context(), &canvas);
        double box[4] = {0, 0, 1000, 1000};
        // Alignment 1 puts the box at the left edge. At scale 20 its 1000 mm take 50 mm on the
        // device, or 200 pixels, which is the offset expected for the right corner below.
        ASSERT_EQ(draw.SetView(nullptr, c.rect, box, 1), 1);
        ASSERT_EQ(draw.DrawLine(nullptr, 0, 0, 1000, 1000), 1);
        const auto& rec = canvas.records.at(0);
        expectPoint(rec.points[0], c.rect[0], c.rect[3], "bottom-left");
        expectPoint(rec.points[1], c.rect[0] + 200, c.rect[1], "top of the box");
    }
}

TEST(Canvas, ResetRestoresTheContext)
{
    RecordingCanvas canvas(4.0, 4.0);
    Qeldraw1 draw(&canvas.Context(), &canvas);
    int rect[4] = {0, 0, 400, 200};
    double box[4] = {0, 0, 1000, 1000};
    ASSERT_EQ(draw.SetView(nullptr, rect, box, 0), 1);
    EXPECT_EQ(canvas.Context().WindowOriginX(), 0);
    // The window origin is the logical point shown at device (0, 0). The rectangle's bottom is 200
    // pixels or 50 mm down, so with logical zero there, the device origin reads 500.
    EXPECT_EQ(canvas.Context().WindowOriginY(), 500);
    // A second view before the reset: the reset still gives back the mode
    // the context had at first.
    int rect2[4] = {40, 20, 440, 220};
    ASSERT_EQ(draw.SetView(nullptr, rect2, box, 0), 1);
    // The left edge at 40 pixels is 10 mm or 100 units in, hence -100; the bottom at 220 pixels is
    // 55 mm, hence 550.
    EXPECT_EQ(canvas.Context().WindowOriginX(), -100);
    EXPECT_EQ(canvas.Context().WindowOriginY(), 550);

    EXPECT_EQ(draw.ResetView(nullptr), 1);
    EXPECT_EQ(canvas.Context().MapMode(), DeviceContext::MapText);
    EXPECT_EQ(canvas.Context().WindowOriginX(), 0);
    EXPECT_EQ(canvas.Context().WindowOriginY(), 0);
    EXPECT_EQ(draw.Scale(), 1.0);
    EXPECT_EQ(draw.DeviceFactor(), 10.0);
    EXPECT_EQ(draw.XMax(), 0.0);
    EXPECT_EQ(draw.PixelRect()[2], 0);
    // Reset also drops the context, so a later SetView with a null first argument has none to fall
    // back on.
    EXPECT_EQ(draw.Context(), nullptr) << "the caller passes the context again";
}

TEST(Canvas, DeviceToWorldInvertsWorldToDevice)
{
    RecordingCanvas canvas(4.0, 4.0);
    Qeldraw1 draw(&canvas.Context(), &canvas);
    int rect[4] = {0, 0, 400, 200};
    double box[4] = {0, 0, 1000, 1000};
    ASSERT_EQ(draw.SetView(nullptr, rect, box, 0), 1);  // x from -500, scale 20
    double x = 250, y = 333;
    draw.WorldToDevice(x, y);
    EXPECT_EQ(x, 375);  // (250 + 500) / 20 * 10
    EXPECT_EQ(y, 166);  // floor(333 / 2)
    // The way back is exact only up to the flooring: x returns as 375 * 2 - 500 = 250, but y as
    // 166 * 2 = 332 instead of 333.
    draw.DeviceToWorld(x, y);
    EXPECT_EQ(x, 250);
    EXPECT_EQ(y, 332);  // the logical unit is 2 mm of the model here

    // A pixel back to the model, as the cursor read-out does it.
    int px = 200, py = 100;  // centre of the rectangle
    // Rewrites both integers in place. 200 pixels are 50 mm or 500 units, and y is 500 - 250 = 250
    // because it counts down from the window origin.
    canvas.Context().DPtoLP(px, py);
    EXPECT_EQ(px, 500);
    EXPECT_EQ(py, 250);
    double wx = px, wy = py;
    draw.DeviceToWorld(wx, wy);
    EXPECT_EQ(wx, 500);
    EXPECT_EQ(wy, 500);
}

TEST(Canvas, TextsAtLogicalPoints)
{
    RecordingCanvas canvas(4.0, 4.0);  // 6 pixels per character = 15 logical units
    CanvasFont font;
    font.height = 12;
    canvas.SetFont(font);
    Qeldraw1 draw(&canvas.Context(), &canvas);
    int rect[4] = {0, 0, 400, 200};
    double box[4] = {0, 0, 1000, 1000};
    ASSERT_EQ(draw.SetView(nullptr, rect, box, 0), 1);

    EXPECT_EQ(draw.TextWidth(nullptr, "(0,0)"), 75);
    // Text is measured in logical units, not pixels: a height of 12 pixels is 3 mm, or 30 units.
    // The widths and heights can therefore be added directly to converted points.
    EXPECT_EQ(draw.TextHeight(nullptr, "(0,0)"), 30);
    // A label centred on a model point and raised by its height.
    double x = 500, y = 500;
    draw.WorldToDevice(x, y);
    // The point converts to (500, 250). Two characters are 30 units wide, so x moves left by 15 to
    // 485, and y rises by 30 to 280.
    int lx = static_cast<int>(x) - draw.TextWidth(nullptr, "12") / 2;
    int ly = static_cast<int>(y) + draw.TextHeight(nullptr, "12");
    ASSERT_EQ(draw.DrawText(nullptr, lx, ly, "12"), 1);
    const auto& rec = canvas.records.at(0);
    EXPECT_EQ(rec.kind, Kind::Text);
    EXPECT_EQ(rec.text, "12");
    expectPoint(rec.points[0], 194, 88, "text corner");  // (485, 280) logical
}

TEST(Canvas, DeviceContextMapping)
{
    DeviceContext dc(10.0, 5.0);
    // A mode that is not supported gives 0 and leaves the current one in force, while a successful
    // change returns the previous mode.
    EXPECT_EQ(dc.SetMapMode(7), 0);
    EXPECT_EQ(dc.MapMode(), DeviceContext::MapText);
    int x = 30, y = 40;
    dc.DPtoLP(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(dc.SetMapMode(DeviceContext::MapLoMetric), DeviceContext::MapText);
    x = 30, y = 40;
    dc.DPtoLP(x, y);
    // The two axes have their own resolution: 30 pixels at 10 per mm are 3 mm, 40 pixels at 5 per
    // mm are 8 mm.
    EXPECT_EQ(x, 30);   // 3 mm
    EXPECT_EQ(y, -80);  // 8 mm down
    dc.SetWindowOrigin(-5, 100);
    // Logical zero lies 5 units right of the origin and 100 below it: 0.5 mm * 10 = 5 pixels and
    // 10 mm * 5 = 50 pixels.
    expectPoint(dc.LPtoDP(0, 0), 5, 50, "origin");
    // A resolution of zero or NaN would spoil every conversion that divides by it, so each axis
    // falls back on the screen default.
    DeviceContext bad(0.0, std::nan(""));
    EXPECT_EQ(bad.PixelsPerMmX(), DeviceContext::ScreenPixelsPerMm);
    EXPECT_EQ(bad.PixelsPerMmY(), DeviceContext::ScreenPixelsPerMm);
}

} // namespace
