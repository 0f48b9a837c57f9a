// The member drawing on a recording canvas: support symbols and labels,
// the self-weight label, notches, holes and the member heights, against
// world points worked by hand.
#include "Drawing.h"
#include "MemberFigure.h"

#include "figurefixture.h"
#include "figuretest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace figuretest;

// A level member 6000 mm long, 45 x 200, pinned at 0, roller at 6000,
// framed as the structure page frames it: box with margins (-600, -900) to
// (6600, 1100), u = 0.02 x 6000 = 120 mm.
TEST(MemberFigure, LevelMemberHandValues)
{
    FigureProject f;
    double box[4], W = 0.0, H = 0.0;
    GetDrawingExtents(f.project.get(), 1, box, &W, &H);
    // m = max(6000, 200) = 6000; x margins 0.1 m = 600, y margins 0.15 m = 900.
    EXPECT_DOUBLE_EQ(box[0], -600.0);
    EXPECT_DOUBLE_EQ(box[1], -900.0);
    EXPECT_DOUBLE_EQ(box[2], 6600.0);
    EXPECT_DOUBLE_EQ(box[3], 1100.0);
    EXPECT_DOUBLE_EQ(W, 7200.0);
    EXPECT_DOUBLE_EQ(H, 2000.0);

    View v(box[0], box[1], box[2], box[3], 721, 201);
    FigureView view;
    view.width = 721;
    view.height = 201;
    DrawGeometryFigure(&v.canvas, f.project.get(), view);
    v.Fit();

    // Pinned triangle: size d = 1.5 u = 180, half base k = 180 / 1.41 = 127.66.
    EXPECT_TRUE(HasPolygon(v.canvas, {v.At(0, 0), v.At(-127.66, -180), v.At(127.66, -180)}));
    // Roller: the same triangle at 6000 with two circles of 0.5 d = 90 under it.
    EXPECT_TRUE(HasPolygon(v.canvas, {v.At(6000, 0), v.At(6000 - 127.66, -180), v.At(6000 + 127.66, -180)}));

    // Labels 2.5 u = 300 below the axis: the first starts at its anchor, the
    // last ends at it.
    const Record* first = TextRecord(v.canvas, "1: 100 mm");
    const Record* last = TextRecord(v.canvas, "2: 100 mm");
    ASSERT_TRUE(first && last);
    EXPECT_TRUE(Near(first->points[0], v.At(0, -300)));
    const double w = v.canvas.TextExtent("2: 100 mm").x;
    const CanvasPoint end = v.At(6000, -300);
    EXPECT_NEAR(last->points[0].x + w, end.x, 0.6);
    EXPECT_NEAR(last->points[0].y, end.y, 0.01);

    // "(0,0)" ends left of the pinned symbol at the origin, whose hatch
    // reaches k + d / 4 = 127.66 + 45 = 172.66 (1.44 u): at -1.75 u = -210.
    const Record* origin = TextRecord(v.canvas, "(0,0)");
    ASSERT_TRUE(origin);
    EXPECT_NEAR(origin->points[0].x + v.canvas.TextExtent("(0,0)").x, v.At(-210, 0).x, 0.6);
    EXPECT_NEAR(origin->points[0].y, v.At(-210, 0).y, 0.01);
}

// "(0,0)" stays clear of the pinned symbol at the origin and inside the
// picture, also where the paint area leaves little room beside the member
// (the picture of the accessories page): the frame then reaches further left.
TEST(MemberFigure, OriginLabelKeepsClearOfTheSupportAtTheOrigin)
{
    struct Area {
        int width, height;
    };
    for (const Area& area : {Area{721, 201}, Area{301, 121}, Area{181, 181}}) {
        SCOPED_TRACE(area.width);
        FigureProject f;
        RecordingCanvas canvas;
        FigureView view;
        view.width = area.width;
        view.height = area.height;
        DrawSupportPageFigure(&canvas, f.project.get(), view);
        const Record* origin = TextRecord(canvas, "(0,0)");
        ASSERT_TRUE(origin);
        // The pinned triangle (apex at the origin, half base k, height d):
        // its hatch reaches d / 4 beyond the base's left corner.
        const Record* triangle = nullptr;
        for (const auto* r : OfKind(canvas, Kind::Polygon))
            if (r->points.size() == 3 && (!triangle || r->points[0].x < triangle->points[0].x))
                triangle = r;
        ASSERT_TRUE(triangle);
        const double d = std::fabs(triangle->points[1].y - triangle->points[0].y);
        const double hatchLeft = triangle->points[1].x - 0.25 * d;
        const double right = origin->points[0].x + canvas.TextExtent("(0,0)").x;
        EXPECT_LT(right, hatchLeft);
        EXPECT_GE(origin->points[0].x, 0.0);
    }
}

struct LabelCase {
    double pitch;
    bool firstStarts;  // else centred
    bool lastEnds;
};

TEST(MemberFigure, SupportLabelsAlignByPitch)
{
    const LabelCase cases[] = {{0.0, true, true}, {4.9, true, true}, {5.0, false, false}, {30.0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        FigureProject f;
        f.Member(6000.0, c.pitch, {{0.0, FixityPinned}, {3000.0, FixityPinned}, {6000.0, FixityPinned}});
        View v(-1000, -1000, 7000, 4000);
        DrawView sizes;
        sizes.symbolSize = sizes.labelSize = 100.0;
        DrawStructure(&v.canvas, &v.q, f.project.get(), nullptr, &sizes);
        const double cs = std::cos(c.pitch * M_PI / 180.0), sn = std::sin(c.pitch * M_PI / 180.0);
        // Anchor of the label of the support at x: P(x) + 2.5 m (s, -c), m = 100.
        auto anchor = [&](double x) { return v.At(x * cs + 250.0 * sn, x * sn - 250.0 * cs); };
        auto left = [&](const char* text, double x, bool centred, bool ends) {
            const double w = v.canvas.TextExtent(text).x;
            const CanvasPoint a = anchor(x);
            const double expected = ends ? a.x - w : centred ? a.x - w / 2.0 : a.x;
            const Record* r = TextRecord(v.canvas, text);
            ASSERT_TRUE(r) << text;
            EXPECT_NEAR(r->points[0].x, expected, 0.6) << text;
        };
        left("1: 100 mm", 0.0, !c.firstStarts, false);
        left("2: 100 mm", 3000.0, true, false);
        left("3: 100 mm", 6000.0, !c.lastEnds, c.lastEnds);
    }
}

TEST(MemberFigure, LabelsOfNearSupportsDoNotOverlap)
{
    // Supports at 0, 200 and 400 of a level member: the three labels want
    // the same line below the member, 2.5 m = 250 below the axis, and would
    // cover each other; each later one goes down past those before it.
    FigureProject f;
    f.Member(6000.0, 0.0, {{0.0, FixityPinned}, {200.0, FixityPinned}, {400.0, FixityPinned}, {6000.0, FixityPinned}});
    View v(-1000, -1000, 7000, 4000);
    DrawView sizes;
    sizes.symbolSize = sizes.labelSize = 100.0;
    DrawStructure(&v.canvas, &v.q, f.project.get(), nullptr, &sizes);
    std::vector<const Record*> labels;
    for (const char* text : {"1: 100 mm", "2: 100 mm", "3: 100 mm", "4: 100 mm"}) {
        labels.push_back(TextRecord(v.canvas, text));
        ASSERT_TRUE(labels.back()) << text;
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const Record& a = *labels[i];
            const Record& b = *labels[j];
            const double wa = v.canvas.TextExtent(a.text).x, wb = v.canvas.TextExtent(b.text).x;
            const double ha = a.font.height, hb = b.font.height;
            const bool apart = a.points[0].x + wa <= b.points[0].x || b.points[0].x + wb <= a.points[0].x ||
                               a.points[0].y + ha <= b.points[0].y || b.points[0].y + hb <= a.points[0].y;
            EXPECT_TRUE(apart) << a.text << " and " << b.text;
        }
    // The first keeps its place; the far one is not moved.
    EXPECT_NEAR(labels[0]->points[0].y, v.At(0.0, -250.0).y, 0.01);
    EXPECT_NEAR(labels[3]->points[0].y, v.At(6000.0, -250.0).y, 0.01);
    EXPECT_GT(labels[1]->points[0].y, labels[0]->points[0].y);
    EXPECT_GT(labels[2]->points[0].y, labels[1]->points[0].y);
}

TEST(MemberFigure, UprightMemberSymbolsOnItsMiddleLine)
{
    // Pitch 90: the member stands left of its axis (n = (-1, 0)), h = 200;
    // supports with widths and a spring are labelled with their number alone.
    FigureProject f;
    f.Member(3000.0, 90.0, {{0.0, FixityPinned, 100.0, 5.0}, {3000.0, FixityFreeAlongAxis}});
    View v(-2000, -1000, 2000, 4000);
    DrawView sizes;
    sizes.symbolSize = sizes.labelSize = 100.0;
    DrawStructure(&v.canvas, &v.q, f.project.get(), nullptr, &sizes);
    // Triangles on the middle line (-100, x), size 150, half base 106.38;
    // no spring strokes (the pinned symbol's four hatch strokes only).
    EXPECT_TRUE(HasPolygon(v.canvas, {v.At(-100, 0), v.At(-206.38, -150), v.At(6.38, -150)}));
    EXPECT_TRUE(HasPolygon(v.canvas, {v.At(-100, 3000), v.At(-206.38, 2850), v.At(6.38, 2850)}));
    EXPECT_EQ(OfKind(v.canvas, Kind::Line).size(), 4u);
    EXPECT_TRUE(TextRecord(v.canvas, "1"));
}

struct SymbolCase {
    int code;
    int polygons;
    int ellipses;
    int lines;
};

TEST(MemberFigure, SupportSymbolsByCode)
{
    const SymbolCase cases[] = {
        {FixityPinned, 1, 0, 4},          // triangle and four hatch strokes
        {FixityFreeAlongAxis, 1, 2, 0},   // triangle on two rollers
        {FixityFreeInY, 1, 2, 0},         // triangle pointing left, rollers on its right
        {FixityElasticY, 1, 2, 0},        // turned with the member
        {LateralUpperEdge, 1, 0, 0},      // plate on the top face
        {LateralLowerEdge, 1, 0, 0},      // plate under the bottom face
        {LateralBothEdgesAtSupport, 1, 0, 2},  // fork over the full height with its diagonals
        {LateralBothEdges, 0, 0, 0},      // drawn as the upper and the lower plate by the member drawing
        {1234567, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        View v(-1000, -1000, 1000, 1000);
        DrawSupportSymbol(&v.canvas, &v.q, 0.0, 0.0, 100.0, c.code, 30.0, 200.0);
        EXPECT_EQ(OfKind(v.canvas, Kind::Polygon).size(), static_cast<std::size_t>(c.polygons));
        EXPECT_EQ(OfKind(v.canvas, Kind::Ellipse).size(), static_cast<std::size_t>(c.ellipses));
        EXPECT_EQ(OfKind(v.canvas, Kind::Line).size(), static_cast<std::size_t>(c.lines));
    }
    // The roller's circles: boxes (x - k, y - d) .. (x - k + 0.5 d, y - 1.5 d), d = 100, k = 70.92.
    View v(-1000, -1000, 1000, 1000);
    DrawSupportSymbol(&v.canvas, &v.q, 0.0, 0.0, 100.0, FixityFreeAlongAxis, 0.0, 0.0);
    const auto circles = OfKind(v.canvas, Kind::Ellipse);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_TRUE(Near(circles[0]->points[0], v.At(-70.92, -100), 0.6));
    EXPECT_TRUE(Near(circles[0]->points[1], v.At(-70.92 + 50, -150), 0.6));
}

TEST(MemberFigure, ClampedWallAndUnknownFixity)
{
    FigureProject f;
    f.Member(6000.0, 0.0, {{0.0, FixityClamped}, {6000.0, 6000001}});
    View v(-1000, -1000, 7000, 3000);
    DrawView sizes;
    sizes.symbolSize = sizes.labelSize = 100.0;
    DrawStructure(&v.canvas, &v.q, f.project.get(), nullptr, &sizes);
    // The wall: a band from P(-150) to P(0), 400 wide and centred on the
    // axis, drawn filled and then hatched with backward diagonals.
    const std::vector<CanvasPoint> wall = {v.At(-150, 200), v.At(0, 200), v.At(0, -200), v.At(-150, -200)};
    int hatched = 0, plain = 0;
    for (const auto* r : OfKind(v.canvas, Kind::Polygon)) {
        if (r->points.size() != 4)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < 4 && same; ++i)
            same = Near(r->points[i], wall[i], 0.6);
        if (same)
            (r->brush.style == BrushStyle::BackwardDiagonal ? hatched : plain)++;
    }
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(hatched, 1);
    // The wall's label sits 250 below its outer end, (-150, -250).
    const Record* wallLabel = TextRecord(v.canvas, "1: 100 mm");
    ASSERT_TRUE(wallLabel);
    EXPECT_TRUE(Near(wallLabel->points[0], v.At(-150, -250)));
    // An unknown code: no symbol, the label at P(6000) + 2.5 m (0, -1),
    // ending there as the last label of a level member.
    const Record* unknown = TextRecord(v.canvas, "2: 100 mm");
    ASSERT_TRUE(unknown);
    EXPECT_NEAR(unknown->points[0].x + v.canvas.TextExtent("2: 100 mm").x, v.At(6000, -250).x, 0.6);
    EXPECT_NEAR(unknown->points[0].y, v.At(6000, -250).y, 0.01);
}

TEST(MemberFigure, SupportWithoutWidthNamesItsHangerOrAQuestionMark)
{
    FigureProject f;
    f.Member(6000.0, 0.0, {{0.0, FixityPinned, 0.0, 5.0}, {6000.0, FixityFreeAlongAxis}});
    View v(-1000, -1000, 7000, 3000);
    DrawStructure(&v.canvas, &v.q, f.project.get(), nullptr, nullptr);
    // No hanger is chosen: "1: hanger = ?" and the spring mark.
    const std::string expected = "1: " + f.project->vocabulary.GetText(662, 1) + " = ?" +
                                 f.project->vocabulary.GetText(662, 2);
    EXPECT_TRUE(TextRecord(v.canvas, expected)) << expected;
    // A pinned support with a spring at pitch 0: five spring strokes, the
    // triangle 1.1 t = 330 lower (t = 0.05 L = 300 without sizes).
    EXPECT_TRUE(HasPolygon(v.canvas, {v.At(0, -330), v.At(-319.15, -780), v.At(319.15, -780)}));

    // The hanger chosen for support 1 is named in its place.
    const char* name[] = {"BMF 45/220"};
    int ints[15] = {};
    ints[ConnectorInt::Support] = 1;
    ints[ConnectorInt::Selected] = 1;
    double reals[20] = {};
    f.project->connectors.AddRow(name, reals, ints);
    View chosen(-1000, -1000, 7000, 3000);
    DrawStructure(&chosen.canvas, &chosen.q, f.project.get(), nullptr, nullptr);
    const std::string named = "1: " + f.project->vocabulary.GetText(662, 1) + " = BMF 45/220" +
                              f.project->vocabulary.GetText(662, 2);
    EXPECT_TRUE(TextRecord(chosen.canvas, named)) << named;
}

struct SelfWeightCase {
    int p154;
    int highlight;
    bool value;      // "0.037 kN/m" at the member
    bool captioned;  // "<caption> 0.037 kN/m" in the top-left corner
    int highlightAfter;
};

TEST(MemberFigure, SelfWeightLabelPlacement)
{
    // 45 x 200 C24 (420 kg/m3): w = 9.81 x 420 x 0.045 x 0.200 / 1000
    // = 0.0371 kN/m.
    const SelfWeightCase cases[] = {
        {0, 0, false, false, 0}, {1, 0, false, true, 0}, {2, 0, true, false, 0}, {3, 0, true, true, 0},
        {5, 0, true, false, 0},  {3, 2, false, false, 1}, {3, -2, false, false, 1}, {3, 1, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "P154 " << c.p154 << " highlight " << c.highlight);
        FigureProject f;
        QELPUU_data& p = *f.project;
        p.selfWeightAsDeadLoad = 1;
        p.materials.materialRow = 4;
        f.SetSetting(152, 1.0);
        f.SetSetting(531, 9.81);
        f.SetSetting(154, c.p154);
        View v(-600, -900, 6600, 1100);
        DrawOptions options;
        options.highlightMode = c.highlight;
        DrawStructure(&v.canvas, &v.q, &p, &options, nullptr);
        EXPECT_EQ(options.highlightMode, c.highlightAfter);
        const std::string captioned = p.vocabulary.GetText(1221, 1) + " 0.037 kN/m";
        const Record* value = TextRecord(v.canvas, "0.037 kN/m");
        const Record* corner = TextRecord(v.canvas, captioned);
        EXPECT_EQ(value != nullptr, c.value);
        EXPECT_EQ(corner != nullptr, c.captioned);
        // The figure's top-left corner: the mapping's window, wider than the
        // box here.
        if (corner) {
            EXPECT_TRUE(Near(corner->points[0], v.At(std::floor(v.q.XMin()), std::floor(v.q.YMax()))));
        }
        if (value) {
            // Level member: centred and raised at the axis midpoint (3000, 0).
            const CanvasPoint mid = v.At(3000, 0);
            const CanvasPoint extent = v.canvas.TextExtent("0.037 kN/m");
            EXPECT_NEAR(value->points[0].x + extent.x / 2.0, mid.x, 0.6);
            EXPECT_NEAR(value->points[0].y + extent.y, mid.y, 0.6);
        }
    }
}

struct NotchCase {
    int type;
    double x;
    double pitch;
    bool drawn;
    double fromX;  // world x range of the cut's corners along a level member (-1: not checked)
    double toX;
};

TEST(MemberFigure, NotchesByTypeAndPitch)
{
    // Square cuts of depth d1 = 40 and length d2 = 300 (l / 2 = 150).
    const NotchCase cases[] = {
        {5, 2500.0, 0.0, true, 0.0, -1.0},      // sloped start cut: at the start whatever its x
        {16, 2500.0, 0.0, true, -1.0, 6000.0},  // sloped end cut at the end
        {1, 0.0, 0.0, true, 0.0, 150.0},        // at the start: only to the right
        {1, 3000.0, 0.0, true, 2850.0, 3150.0},
        {11, 6000.0, 0.0, true, 5850.0, 6000.0},
        {2, 3000.0, 0.0, true, 2980.0, 3020.0},  // a level seat cut on a level member: a step d1 long
        {4, 3000.0, 0.0, false, -1.0, -1.0},    // a plumb cut needs an inclined member
        {2, 3000.0, 30.0, true, -1.0, -1.0},
        {14, 3000.0, 0.0, false, -1.0, -1.0},
        {14, 3000.0, 30.0, true, -1.0, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.x << ", pitch " << c.pitch);
        FigureProject f;
        f.Member(6000.0, c.pitch);
        f.Notch(c.type, c.x, 40.0, 300.0, c.type == 5 || c.type == 16 ? 45.0 : 0.0);
        View v(-1000, -1000, 7000, 4000);
        DrawOptions options;  // colour mode 0: notches in blue
        DrawStructure(&v.canvas, &v.q, f.project.get(), &options, nullptr);
        std::vector<const Record*> cuts;
        for (const auto* r : OfKind(v.canvas, Kind::Polygon))
            if (r->pen.color == CanvasColor{0, 0, 255})
                cuts.push_back(r);
        ASSERT_EQ(cuts.size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        double low = 1e9, high = -1e9;
        for (const auto& pt : cuts[0]->points)
            low = std::min(low, pt.x), high = std::max(high, pt.x);
        if (c.fromX >= 0.0) {
            EXPECT_NEAR(low, v.At(c.fromX, 0).x, 0.6);
        }
        if (c.toX >= 0.0) {
            EXPECT_NEAR(high, v.At(c.toX, 0).x, 0.6);
        }
    }
}

TEST(MemberFigure, SlopedNotchWithoutSlopeIsASquareCut)
{
    FigureProject f;
    f.Notch(5, 0.0, 40.0, 300.0, 0.0);
    View v(-1000, -1000, 7000, 4000);
    DrawStructure(&v.canvas, &v.q, f.project.get(), nullptr, nullptr);
    for (const auto& r : v.canvas.records)
        for (const auto& pt : r.points)
            EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y));
}

TEST(MemberFigure, HolesAndMarking)
{
    FigureProject f;
    f.Hole(2000.0, 0, 80.0, 80.0, 0.0, "H1");
    f.Hole(4000.0, 1, 200.0, 60.0, 30.0, "H2");
    f.project->holes.currentRow = 1;
    View v(-1000, -1000, 7000, 4000);
    DrawOptions options;
    options.fillMode = 1;
    options.highlightCuts = 1;
    DrawStructure(&v.canvas, &v.q, f.project.get(), &options, nullptr);
    // Circular hole with edge distance 0 on mid-height 100: box 2000 +- 40, 100 +- 40.
    const Record* circle = nullptr;
    for (const auto* r : OfKind(v.canvas, Kind::Ellipse))
        if (Near(r->points[0], v.At(1960, 60)) && Near(r->points[1], v.At(2040, 140)))
            circle = r;
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->brush.color, (CanvasColor{255, 255, 255}));
    // The marked rectangular hole, centre 100 - 30 = 70 up, filled blue.
    EXPECT_TRUE(HasPolygon(v.canvas, {v.At(3900, 100), v.At(3900, 40), v.At(4100, 40), v.At(4100, 100)}));
    for (const auto* r : OfKind(v.canvas, Kind::Polygon))
        if (Near(r->points[0], v.At(3900, 100), 0.6)) {
            EXPECT_EQ(r->brush.color, (CanvasColor{0, 0, 255}));
        }
    // Label centred and raised 0.7 hx = 140 above the centre.
    const Record* label = TextRecord(v.canvas, "H1");
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->points[0].x + v.canvas.TextExtent("H1").x / 2.0, v.At(2000, 240).x, 0.6);
}

TEST(MemberFigure, HingesLateralSupportsPartsAndUserPoints)
{
    // Level member, h = 200, t = m = 100.
    FigureProject f;
    f.Lateral(2, 2000.0, 0, "J1");
    f.Lateral(1, 3000.0, LateralUpperEdge);
    f.Lateral(1, 4000.0, LateralLowerEdge);
    f.UserPoint(5000.0, "P1");
    f.Part(1000.0, 1400.0, "clip");
    f.Part(5500.0, 5500.0, "nail");
    View v(-1000, -1000, 7000, 3000);
    DrawView sizes;
    sizes.symbolSize = sizes.labelSize = 100.0;
    DrawStructure(&v.canvas, &v.q, f.project.get(), nullptr, &sizes);
    auto centredAt = [&](const char* text, double x, double y, bool raised) {
        const Record* r = TextRecord(v.canvas, text);
        ASSERT_TRUE(r) << text;
        const CanvasPoint extent = v.canvas.TextExtent(text);
        const CanvasPoint a = v.At(x, y);
        EXPECT_NEAR(r->points[0].x + extent.x / 2.0, a.x, 0.6) << text;
        EXPECT_NEAR(r->points[0].y + (raised ? extent.y : 0.0), a.y, 0.6) << text;
    };
    // Hinge: a circle of diameter 2t/3 on mid-height, its name 0.2 t above the top.
    bool circle = false;
    for (const auto* r : OfKind(v.canvas, Kind::Ellipse))
        circle |= Near(r->points[0], v.At(2000 - 33.33, 100 - 33.33), 0.6) &&
                  Near(r->points[1], v.At(2000 + 33.33, 100 + 33.33), 0.6);
    EXPECT_TRUE(circle);
    centredAt("J1", 2000, 220, true);
    // Lateral supports numbered after the two supports: the upper one
    // labelled 0.4 t above the top face, the lower one 0.4 t below the bottom.
    centredAt("3", 3000, 240, true);
    centredAt("4", 4000, -40, false);
    EXPECT_TRUE(HasPolygon(v.canvas, {v.At(2950, 200), v.At(2950, 230), v.At(3050, 230), v.At(3050, 200)}));
    // Parts: a box over x1..x2 at 0.4375 h either side of mid-height; a part
    // without length a 60 mm box at x1.
    EXPECT_TRUE(HasPolygon(v.canvas, {v.At(1000, 187.5), v.At(1000, 12.5), v.At(1400, 12.5), v.At(1400, 187.5)}));
    EXPECT_TRUE(HasPolygon(v.canvas, {v.At(5470, 187.5), v.At(5470, 12.5), v.At(5530, 12.5), v.At(5530, 187.5)}));
    centredAt("clip", 1200, 220, true);
    // User point: a dotted line from t/3 below to t/3 above the member.
    bool dotted = false;
    for (const auto* r : OfKind(v.canvas, Kind::Line))
        dotted |= r->pen.style == PenStyle::Dot && Near(r->points[0], v.At(5000, -33.33), 0.6) &&
                  Near(r->points[1], v.At(5000, 233.33), 0.6);
    EXPECT_TRUE(dotted);
    centredAt("P1", 5000, 253.33, true);
}

struct HeightCase {
    double x, H1, H2, H3, xr, L;
    double expected;
};

TEST(MemberFigure, MemberHeightAlongTheMember)
{
    const HeightCase cases[] = {
        {3000, 500, 500, 500, 3000, 6000, 500},   // one height throughout
        {1500, 400, 400, 800, 3000, 6000, 600},   // rising to the ridge: 400 + 1500 x 400 / 3000
        {4500, 400, 400, 800, 3000, 6000, 600},   // falling from it
        {3000, 400, 600, 800, 6000, 6000, 500},   // ridge at the end: straight 400 -> 600
        {3000, 400, 600, 800, 0.0, 6000, 500},    // ridge at the start: straight, no division by 0
        {3000, 400, 600, 800, -5.0, 6000, 500},
        {3000, 400, 600, 800, 3000, 0.0, 400},    // a member of no length keeps H1
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MemberHeightAt(c.x, c.H1, c.H2, c.H3, c.xr, c.L), c.expected)
            << c.x << " " << c.xr << " " << c.L;
}

TEST(MemberFigure, MarkingFillsTheSelectionInItsColour)
{
    FigureProject f;
    f.SetSetting(571, 255.0), f.SetSetting(572, 255.0), f.SetSetting(573, 0.0);
    View v(-1000, -1000, 7000, 4000);
    DrawOptions options;
    options.fillMode = 1;
    options.highlightMode = 1;
    DrawStructure(&v.canvas, &v.q, f.project.get(), &options, nullptr);
    // Nothing selected: the member in the member colour (yellow).
    EXPECT_EQ(OfKind(v.canvas, Kind::Polygon)[0]->brush.color, (CanvasColor{255, 255, 0}));
    // A support selected: that support red, the member white.
    f.project->geometry.currentRow = 1;
    View w(-1000, -1000, 7000, 4000);
    DrawStructure(&w.canvas, &w.q, f.project.get(), &options, nullptr);
    EXPECT_EQ(OfKind(w.canvas, Kind::Polygon)[0]->brush.color, (CanvasColor{255, 255, 255}));
    // Roller at 6000 without sizes: m = 0.05 L = 300, d = 450, k = 319.15.
    EXPECT_TRUE(HasPolygon(w.canvas, {w.At(6000, 0), w.At(6000 - 319.15, -450), w.At(6000 + 319.15, -450)}));
    for (const auto* r : OfKind(w.canvas, Kind::Polygon))
        if (Near(r->points[0], w.At(6000, 0), 0.6)) {
            EXPECT_EQ(r->brush.color, (CanvasColor{255, 0, 0}));
        }
}

TEST(MemberFigure, RowsThatAreNoNumbersDrawNoNonsense)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    FigureProject f;
    f.Member(6000.0, 30.0, {{0.0, FixityPinned}, {3000.0, FixityClamped, nan, inf}, {6000.0, FixityFreeAlongAxis, nan, inf}});
    f.Hole(nan, 0, inf, inf, nan);
    f.Hole(3000.0, 1, nan, 50.0, 0.0);
    f.Notch(5, 0.0, nan, inf, nan);
    f.Notch(2, inf, 40.0, 300.0);
    f.Lateral(2, nan);
    f.Lateral(1, inf, LateralBothEdgesAtSupport);
    f.UserPoint(nan);
    f.Part(nan, inf);
    for (double zoom : {1.0, 10.0, 1000.0}) {
        RecordingCanvas canvas;
        FigureView view;
        view.width = 800;
        view.height = 400;
        view.zoom = zoom;
        view.centreX = 2598;
        view.centreY = 1500;
        DrawGeometryFigure(&canvas, f.project.get(), view);
        EXPECT_FALSE(canvas.records.empty()) << zoom;
        for (const auto& r : canvas.records)
            for (const auto& pt : r.points)
                EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y)) << r.text;
    }
    // A member whose length or pitch is no number: whatever is drawn lies
    // on the picture.
    for (auto [length, pitch] : {std::pair{nan, 0.0}, std::pair{6000.0, nan}}) {
        FigureProject g;
        g.project->geometry.spanLength = length;
        g.project->geometry.pitchAngle = pitch;
        RecordingCanvas canvas;
        FigureView view;
        view.width = 800;
        view.height = 400;
        DrawGeometryFigure(&canvas, g.project.get(), view);
        for (const auto& r : canvas.records)
            for (const auto& pt : r.points)
                EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y));
    }
}

TEST(MemberFigure, NothingWithoutCanvasMappingOrProject)
{
    FigureProject f;
    View v(-1000, -1000, 7000, 4000);
    EXPECT_EQ(DrawStructure(nullptr, &v.q, f.project.get(), nullptr, nullptr), 0);
    EXPECT_EQ(DrawStructure(&v.canvas, nullptr, f.project.get(), nullptr, nullptr), 0);
    EXPECT_EQ(DrawStructure(&v.canvas, &v.q, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(v.canvas.records.empty());
    // The canvas gets its pen, brush and font back.
    v.canvas.SetPen({{1, 2, 3}, 1.0, PenStyle::Solid});
    DrawStructure(&v.canvas, &v.q, f.project.get(), nullptr, nullptr);
    EXPECT_EQ(v.canvas.Pen().color, (CanvasColor{1, 2, 3}));
}

} // namespace

// The hole and notch pictures: a dimension's label along the member keeps
// a gap of a pixel or more from its ticks (and from every other upright
// line), even where the label is wider than its dimension (d = 75).
TEST(CutPreviewFigure, DimensionLabelsKeepClearOfTheirTicks)
{
    CutPreview hole;
    hole.x = 1500.0;
    hole.width = hole.height = 75.0;
    CutPreview notch;
    notch.notch = true;
    notch.shape = 1;
    notch.x = 22.5;
    notch.d1 = 60.0;
    notch.d2 = 45.0;
    for (const CutPreview& cut : {hole, notch}) {
        FigureProject f;
        RecordingCanvas canvas;
        PlacedLabels placed;
        DrawCutPreview(&canvas, f.project.get(), cut, 380, 260, &placed);
        int checked = 0;
        for (const Record* t : OfKind(canvas, Kind::Text)) {
            if (t->text.rfind("d = ", 0) != 0 && t->text.rfind("x = ", 0) != 0 && t->text.rfind("W = ", 0) != 0)
                continue;
            ++checked;
            const CanvasPoint size = canvas.TextExtent(t->text);
            const double left = t->points[0].x, right = left + size.x;
            const double top = std::min(t->points[0].y, t->points[0].y + size.y);
            const double bottom = std::max(t->points[0].y, t->points[0].y + size.y);
            for (const Record* l : OfKind(canvas, Kind::Line)) {
                const CanvasPoint a = l->points[0], b = l->points[1];
                if (std::fabs(a.x - b.x) > 0.01 || a.x < left - 1.0 || a.x > right + 1.0)
                    continue;
                const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
                EXPECT_TRUE(hi < top - 1.0 || lo > bottom + 1.0)
                    << t->text << " [" << top << ", " << bottom << "] meets the line at x = " << a.x << " from "
                    << lo << " to " << hi;
            }
        }
        EXPECT_GE(checked, 2) << Texts(canvas).size();
    }
}
