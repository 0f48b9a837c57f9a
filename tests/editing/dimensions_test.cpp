// Dimension chains, the zoom detail ticks, the framing of the figure by its
// zoom, and the pointer text.
#include "Drawing.h"
#include "MemberFigure.h"

#include "figurefixture.h"
#include "figuretest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace figuretest;

struct ChainCase {
    double pitch;
    std::set<std::string> horizontal;  // running dimensions from 0
    std::set<std::string> vertical;
};

// Supports at 0 and 6000, a hole at 3000 and a hinge at 4000, chains in
// running style (each label the distance from the first position).
TEST(DimensionChains, PositionsFollowThePitch)
{
    const ChainCase cases[] = {
        // 30 degrees: X = 3000 c, 4000 c, 6000 c = 2598.1, 3464.1, 5196.2;
        // Y = 1500, 2000, 3000.
        {30.0, {"2598", "3464", "5196"}, {"1500", "2000", "3000"}},
        {0.0, {"3000", "4000", "6000"}, {}},
        {90.0, {}, {"3000", "4000", "6000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        FigureProject f;
        f.Member(6000.0, c.pitch);
        f.Hole(3000.0);
        f.Lateral(2, 4000.0);
        View v(-10000, -10000, 10000, 10000);
        DrawOptions options;
        options.chainStyle = 0;
        DrawView sizes;
        sizes.symbolSize = 10.0;
        sizes.labelSize = -2000.0;  // vertical chain at x = -2000
        sizes.pixelWidth = -3000.0; // horizontal chain at y = -3000
        DrawDimensionLines(&v.canvas, &v.q, f.project.get(), &options, &sizes);
        std::set<std::string> horizontal, vertical;
        const double chainX = v.At(-2000, 0).x, chainY = v.At(0, -3000).y;
        for (const auto* r : OfKind(v.canvas, Kind::Text)) {
            // Horizontal labels hang below the line (top at E - B); vertical
            // ones end at C - B, left of the line.
            if (r->points[0].y >= chainY)
                horizontal.insert(r->text);
            else if (r->points[0].x < chainX)
                vertical.insert(r->text);
        }
        EXPECT_EQ(horizontal, c.horizontal);
        EXPECT_EQ(vertical, c.vertical);
        // No chain line at all where the pitch leaves a chain out.
        bool verticalLine = false, horizontalLine = false;
        for (const auto* r : OfKind(v.canvas, Kind::Line)) {
            verticalLine |= r->points[0].x == chainX && r->points[1].x == chainX;
            horizontalLine |= r->points[0].y == chainY && r->points[1].y == chainY;
        }
        EXPECT_EQ(verticalLine, !c.vertical.empty());
        EXPECT_EQ(horizontalLine, !c.horizontal.empty());
    }
}

TEST(DimensionChains, SegmentsAndNumberFormat)
{
    struct Format {
        double value;
        int numberFormat;
        const char* text;
    };
    const Format formats[] = {{2750.05, 1, "2750"}, {2750.5, 1, "2750.5"}, {2750.95, 1, "2751"},
                              {2750.05, 0, "2750"}, {2750.5, 0, "2750"},   {0.5, 1, "0.5"}};
    for (const auto& f : formats)
        EXPECT_EQ(DimensionText(f.value, f.numberFormat), f.text) << f.value;

    // A chain of segments labels each segment at its middle; two supports at
    // one place and a hole there give one position, as do a hole and a
    // hinge within 0.1 mm of a support or an end (no segment of 0).
    FigureProject f;
    f.Member(6000.0, 0.0, {{0.0, FixityPinned}, {2500.0, FixityPinned}, {2500.0, FixityPinned}, {6000.0, FixityPinned}});
    f.Hole(2500.0);
    f.Hole(2500.1);
    f.Lateral(2, 5999.95);
    View v(-1000, -5000, 7000, 5000);
    DrawOptions options;  // chain style 1, labels below
    DrawView sizes;
    sizes.symbolSize = 10.0;
    sizes.pixelWidth = -1000.0;
    DrawDimensionLines(&v.canvas, &v.q, f.project.get(), &options, &sizes);
    std::vector<std::string> labels;
    for (const auto* r : OfKind(v.canvas, Kind::Text))
        labels.push_back(r->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"2500", "3500"}));
    const Record* first = TextRecord(v.canvas, "2500");
    EXPECT_NEAR(first->points[0].x + v.canvas.TextExtent("2500").x / 2.0, v.At(1250, 0).x, 0.6);
    EXPECT_NEAR(first->points[0].y, v.At(0, -1010).y, 0.01);
}

TEST(DimensionChains, ShortEndSegmentsLabelledAtTheirInnerEnds)
{
    struct Case {
        double firstGap;
        bool atInnerEnd;
    };
    for (const Case c : {Case{20.0, true}, Case{35.0, false}}) {
        SCOPED_TRACE(c.firstGap);
        FigureProject f;
        View v(-500, -500, 500, 500);
        DrawOptions options;
        options.verticalLabelMode = 11;
        DrawView sizes;
        sizes.symbolSize = 5.0;
        sizes.labelSize = 100.0;
        DrawDimensionChain(&v.canvas, &v.q, f.project.get(), &options, &sizes, {},
                           {0.0, c.firstGap, 200.0, 260.0});
        const std::string text = DimensionText(c.firstGap, 0);
        const Record* r = TextRecord(v.canvas, text);
        ASSERT_TRUE(r);
        // Right of the chain at C + B; at its upper end with no shift, or
        // centred on the segment's middle.
        EXPECT_NEAR(r->points[0].x, v.At(105, 0).x, 0.6);
        if (c.atInnerEnd) {
            EXPECT_NEAR(r->points[0].y, v.At(0, c.firstGap).y, 0.01);
        } else {
            EXPECT_NEAR(r->points[0].y + v.canvas.TextExtent(text).y / 2.0, v.At(0, c.firstGap / 2.0).y, 0.6);
        }
    }
}

TEST(DimensionChains, UnknownVerticalModeLabelsOnTheLeft)
{
    for (int mode : {0, 7, -3}) {
        SCOPED_TRACE(mode);
        FigureProject f;
        View v(-500, -500, 500, 500);
        DrawOptions options;
        options.verticalLabelMode = mode;
        DrawView sizes;
        sizes.symbolSize = 5.0;
        sizes.labelSize = 100.0;
        DrawDimensionChain(&v.canvas, &v.q, f.project.get(), &options, &sizes, {}, {0.0, 200.0});
        const Record* r = TextRecord(v.canvas, "200");
        ASSERT_TRUE(r);
        // Ends at C - B = 95, left of the chain.
        EXPECT_NEAR(r->points[0].x + v.canvas.TextExtent("200").x, v.At(95, 0).x, 0.6);
    }
}

TEST(ZoomDetail, TickChainOnALevelMember)
{
    FigureProject f;
    View v(-1000, -1000, 7000, 1000);
    DrawView sizes;
    sizes.symbolSize = 20.0;
    sizes.pixelWidth = 100.0;
    // Positions along the member, unsorted and repeated (within 0.1 mm is one
    // place): three distinct ones.
    DrawTickChain(&v.canvas, &v.q, f.project.get(), nullptr, &sizes, {3000.0, 0.0, 6000.0, 3000.0, 3000.05, 6000.05});
    const auto lines = OfKind(v.canvas, Kind::Line);
    ASSERT_EQ(lines.size(), 4u);
    // The line 100 to the right of the direction (below a level member), ticks of +-20.
    EXPECT_TRUE(Near(lines[0]->points[0], v.At(0, -100)));
    EXPECT_TRUE(Near(lines[0]->points[1], v.At(6000, -100)));
    EXPECT_TRUE(Near(lines[2]->points[0], v.At(3000, -80)));
    EXPECT_TRUE(Near(lines[2]->points[1], v.At(3000, -120)));
    // One distinct position draws nothing.
    View w(-1000, -1000, 7000, 1000);
    DrawTickChain(&w.canvas, &w.q, f.project.get(), nullptr, &sizes, {3000.0, 3000.0});
    EXPECT_TRUE(w.canvas.records.empty());
}

struct ZoomCase {
    double zoom;
    bool chains;
    bool axes;
    bool ticks;
    bool whole;  // the window is the margined box
};

TEST(ZoomDetail, FigureByZoom)
{
    // Roller at 0 and 6000, an inner roller at 3000 and a hole at 3002; the
    // zoom centre (3001, 0).
    const ZoomCase cases[] = {
        {1.0, true, true, false, true},
        {10.0, false, false, false, false},
        {1000.0, false, false, true, false},
        {0.0, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        FigureProject f;
        f.Member(6000.0, 0.0,
                 {{0.0, FixityFreeAlongAxis}, {3000.0, FixityFreeAlongAxis}, {6000.0, FixityFreeAlongAxis}});
        f.Hole(3002.0, 0, 1.0, 1.0);
        FigureView view;
        view.width = 721;
        view.height = 201;
        view.centreX = 3001;
        view.centreY = 0;
        view.zoom = c.zoom;
        RecordingCanvas canvas;
        DrawGeometryFigure(&canvas, f.project.get(), view);
        EXPECT_EQ(TextRecord(canvas, "6000") != nullptr, c.chains);
        EXPECT_EQ(TextRecord(canvas, "(0,0)") != nullptr, c.axes);
        int vertical = 0;
        for (const auto* r : OfKind(canvas, Kind::Line))
            if (r->points[0].x == r->points[1].x)
                ++vertical;
        EXPECT_EQ(vertical > 0, c.ticks || c.chains);
        // The member outline as the expected window maps it: the margined
        // box (-600, -900) .. (6600, 1100), or a tenth (thousandth) of it
        // around the centre.
        const double hw = c.whole ? 3600.0 : 3600.0 / c.zoom, hh = c.whole ? 1000.0 : 1000.0 / c.zoom;
        const double cx = c.whole ? 3000.0 : 3001.0, cy = c.whole ? 100.0 : 0.0;
        View v(cx - hw, cy - hh, cx + hw, cy + hh, 721, 201);
        EXPECT_TRUE(HasPolygon(canvas, {v.At(0, 0), v.At(0, 200), v.At(6000, 200), v.At(6000, 0)}));
    }
    // The supports page's figure has its chains whatever the zoom.
    FigureProject f;
    FigureView view;
    view.width = 721;
    view.height = 201;
    view.zoom = 10.0;
    RecordingCanvas canvas;
    DrawSupportPageFigure(&canvas, f.project.get(), view);
    EXPECT_TRUE(TextRecord(canvas, "6000"));
    EXPECT_TRUE(TextRecord(canvas, "(0,0)"));
}

TEST(PointerText, ByPitchAndPaintArea)
{
    struct Case {
        double pitch;
        int width, height;
        const char* prefix;
    };
    const Case cases[] = {{0.0, 721, 201, "X = "}, {90.0, 201, 721, "Y = "}, {30.0, 601, 401, ""},
                          {0.0, 6, 100, "(?,?)"}, {0.0, 100, 6, "(?,?)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        FigureProject f;
        f.Member(6000.0, c.pitch);
        RecordingCanvas canvas;
        std::string text = "(?,?)";
        double point[2] = {-1.0, -1.0};
        // The pixel at the bottom-left corner of the paint area.
        GeometryPageCursorText(&canvas, c.width, c.height, 0, c.height - 1, &text, f.project.get(), point);
        if (std::string(c.prefix) == "(?,?)") {
            EXPECT_EQ(text, "(?,?)");
            EXPECT_EQ(point[0], -1.0);
            continue;
        }
        // The figure's window: the margined box, centred in the paint area.
        double box[4];
        GetDrawingExtents(f.project.get(), 1, box, nullptr, nullptr);
        View v(box[0], box[1], box[2], box[3], c.width, c.height);
        // Within a logical unit (0.1 mm of paper, Scale() / 10 world mm) and the floor.
        const double unit = v.q.Scale() * 0.2 + 1.0;
        EXPECT_NEAR(point[0], v.q.XMin(), unit);
        EXPECT_NEAR(point[1], v.q.YMin(), unit);
        char expected[80];
        if (c.pitch == 0.0)
            std::snprintf(expected, sizeof expected, "X = %.0f", point[0]);
        else if (c.pitch == 90.0)
            std::snprintf(expected, sizeof expected, "Y = %.0f", point[1]);
        else
            std::snprintf(expected, sizeof expected, "%.0f,%.0f", point[0], -point[1]);
        EXPECT_EQ(text, expected);
    }
    // Level member 6000 x 200 in 721 x 201 pixels: box 7200 x 2000 mm; the
    // pointer at the left edge reads x = -600.
    FigureProject f;
    RecordingCanvas canvas;
    std::string text;
    double point[2];
    GeometryPageCursorText(&canvas, 721, 201, 0, 100, &text, f.project.get(), point);
    // 7200 mm over 720 pixels of 0.2646 mm: about 38 world mm per logical unit.
    EXPECT_NEAR(point[0], -600.0, 80.0);
    EXPECT_EQ(text.substr(0, 4), "X = ");
}

TEST(ZoomDetail, TinyPaintAreaDrawsNothing)
{
    FigureProject f;
    for (auto [w, h] : {std::pair{6, 100}, std::pair{100, 6}, std::pair{0, 0}}) {
        RecordingCanvas canvas;
        FigureView view;
        view.width = w;
        view.height = h;
        DrawGeometryFigure(&canvas, f.project.get(), view);
        DrawSupportPageFigure(&canvas, f.project.get(), view);
        EXPECT_TRUE(canvas.records.empty()) << w << " x " << h;
    }
}

} // namespace
