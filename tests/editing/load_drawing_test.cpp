// The loads on the member figure, drawn on the recording canvas: scaling to
// the largest value, the base lines of the load cases, the pick points, the
// selected load and the shapes of the symbols.
#include "Drawing.h"
#include "MemberFigure.h"

#include "figurefixture.h"
#include "figuretest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace figuretest;

namespace {

constexpr CanvasColor Red{255, 0, 0};
constexpr CanvasColor Blue{0, 0, 255};

// A level beam of 6000 mm, 200 mm high; symbol unit u = 10, gap g = 20, so
// the base line of the shown case lies at K = g + H = 220 above the axis.
struct Loads : ::testing::Test {
    FigureProject f;
    QELPUU_data& p = *f.project;
    KuormaVektori& loads = p.projectLoads;
    View view{-1000.0, -1000.0, 7000.0, 2000.0, 1600, 600};
    DrawView sizes;
    DrawOptions options;
    Loads()
    {
        loads.Clear();
        loads.loadCases.Clear();
        for (const char* name : {"G", "Q", "S", "W"})
            loads.AddLoadCase(name, 0, 0.0, 0.0, 0.0);
        loads.currentLoadCase = 0;
        loads.currentLoadRow = -1;
        p.geometry.spacing = 600.0;
        p.loadFigureHits.Clear();
        sizes.symbolSize = 10.0;
        sizes.labelSize = 20.0;
    }
    void Draw() { DrawLoads(&view.canvas, &view.q, &p, &options, &sizes); }
    bool Quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
    {
        return HasPolygon(view.canvas, {view.At(x1, y1), view.At(x2, y2), view.At(x3, y3), view.At(x4, y4)});
    }
    bool HasLine(CanvasPoint a, CanvasPoint b, CanvasColor colour = Blue)
    {
        for (const auto* r : OfKind(view.canvas, Kind::Line))
            if (r->pen.color == colour && ((Near(r->points[0], a, 0.6) && Near(r->points[1], b, 0.6)) ||
                                           (Near(r->points[0], b, 0.6) && Near(r->points[1], a, 0.6))))
                return true;
        return false;
    }
    int Hits() const { return p.loadFigureHits.rowCount; }
};

TEST_F(Loads, LineAndAreaLoadsScaleToTheLargestValue)
{
    // 5 kN/m = 5 N/mm; 2 kN/m2 x 600 mm = 1.2 N/mm. D = 5, A = 8u = 80:
    // the line load stands 80 high, the area load 80 x 1.2 / 5 = 19.2 (0.24 A).
    loads.AddLoad("q", 0, LoadLine, 2, 1, 0, 5.0, 5.0, 0.0, -1.0);
    loads.AddLoad("a", 0, LoadArea, 2, 1, 0, 0.002, 0.002, 0.0, -1.0);
    Draw();
    EXPECT_TRUE(Quad(0, 300, 0, 220, 6000, 220, 6000, 300));
    EXPECT_TRUE(Quad(0, 239.2, 0, 220, 6000, 220, 6000, 239.2));
    EXPECT_EQ(Hits(), 22);
    EXPECT_NE(TextRecord(view.canvas, "q"), nullptr);
    EXPECT_NE(TextRecord(view.canvas, "a"), nullptr);
}

TEST_F(Loads, AllCasesStackTheirBaseLines)
{
    // Four cases holding loads at pitch 0: A = 6.66u, P = 8.33u; the step
    // holds the taller of them and a label room of 3 g: 83.3 + 60 = 143.3;
    // case 0 lies three steps out: 220 + 3 x 143.3 = 649.9.
    loads.currentLoadCase = -1;
    for (int lc = 0; lc < 4; ++lc)
        loads.AddLoad("F", lc, LoadPoint, 2, 1, 0, -1000.0, 0.0, 1000.0 * (lc + 1), 0.0);
    loads.AddLoad("q", 3, LoadLine, 2, 1, 0, 5.0, 5.0, 0.0, -1.0);
    Draw();
    ASSERT_EQ(Hits(), 4 + 11);
    for (int r = 0; r < Hits(); ++r) {
        if (p.loadFigureHits.GetInt(r, 2) != LoadPoint)
            continue;
        const int lc = loads.GetInt(p.loadFigureHits.GetInt(r, 1), LoadCaseCol);
        EXPECT_NEAR(p.loadFigureHits.GetReal(r, 1), 220.0 + (3 - lc) * 143.3, 1e-9) << "case " << lc;
        EXPECT_EQ(p.loadFigureHits.GetInt(r, 0), 2);
    }
    // A downward force of the largest value: 83.3 long, from above down to its base line.
    EXPECT_TRUE(HasLine(view.At(1000, 649.9 + 83.3), view.At(1000, 649.9)));
    // The line load of the last case: 66.6 high on the base line K.
    EXPECT_TRUE(Quad(0, 286.6, 0, 220, 6000, 220, 6000, 286.6));
}

TEST_F(Loads, ALoadChangingSignIsTwoTrianglesWithPickPointsAlongItAll)
{
    loads.AddLoad("t", 0, LoadLine, 2, 1, 0, 2.0, -2.0, 0.0, 6000.0);
    Draw();
    // D = 2: ordinates +80 at the start and -80 at the end, zero at 3000.
    EXPECT_TRUE(Quad(0, 300, 0, 220, 3000, 220, 3000, 220));
    EXPECT_TRUE(Quad(3000, 220, 3000, 220, 6000, 300, 6000, 220));
    ASSERT_EQ(Hits(), 11);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(p.loadFigureHits.GetReal(i, 0), 600.0 * i, 1e-9);
        EXPECT_NEAR(p.loadFigureHits.GetReal(i, 1), 220.0, 1e-9);
    }
}

TEST_F(Loads, PointForcesAndMoments)
{
    loads.AddLoad("zero", 0, LoadPoint, 2, 1, 0, 0.0, 0.0, 1000.0, 0.0);
    loads.AddLoad("F", 0, LoadPoint, 2, 1, 0, -5000.0, 0.0, 2000.0, 0.0);
    loads.AddLoad("small", 0, LoadPoint, 2, 1, 0, -1.0, 0.0, 3000.0, 0.0);
    loads.AddLoad("M", 0, LoadPoint, 6, 1, 0, 1.0, 0.0, 4000.0, 0.0);
    Draw();
    EXPECT_EQ(TextRecord(view.canvas, "zero"), nullptr);
    EXPECT_EQ(Hits(), 3);  // none for the force of 0
    // P = 10u = 100 for the largest force; Pmin = 3u = 30 for a tiny one.
    EXPECT_TRUE(HasLine(view.At(2000, 320), view.At(2000, 220)));
    EXPECT_TRUE(HasLine(view.At(3000, 250), view.At(3000, 220)));
    // A moment (about Z) is always P long, at 45 degrees: k = 100 x 100 / 141.
    const double k = 100.0 * 100.0 / 141.0;
    EXPECT_TRUE(HasLine(view.At(4000 + k, 220 + k), view.At(4000, 220)));
    EXPECT_EQ(OfKind(view.canvas, Kind::Arc).size(), 1u);
}

TEST_F(Loads, TheSelectedLoadIsRedrawnInRedWithCrossesOnTheAxis)
{
    loads.AddLoad("F", 0, LoadPoint, 2, 1, 0, -5000.0, 0.0, 2000.0, 0.0);
    loads.AddLoad("q", 0, LoadLine, 2, 1, 0, 5.0, 5.0, 1000.0, 5000.0);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        loads.currentLoadRow = row;
        for (int mode : {0, 1}) {
            view.canvas.records.clear();
            options.highlightMode = mode;
            Draw();
            // m = 0.3 g = 6 mm either way of the load's place on the axis.
            const std::vector<double> xs = row == 0 ? std::vector<double>{2000.0} : std::vector<double>{1000.0, 5000.0};
            for (double x : xs) {
                EXPECT_EQ(HasLine(view.At(x - 6, 0), view.At(x + 6, 0), Red), mode == 1);
                EXPECT_EQ(HasLine(view.At(x, -6), view.At(x, 6), Red), mode == 1);
            }
            const bool redSymbol = row == 0 ? HasLine(view.At(2000, 320), view.At(2000, 220), Red)
                                            : !OfKind(view.canvas, Kind::Polygon).empty() &&
                                                  OfKind(view.canvas, Kind::Polygon).back()->pen.color == Red;
            EXPECT_EQ(redSymbol, mode == 1);
        }
    }
    EXPECT_EQ(view.canvas.Pen().color, CanvasPen{}.color);  // the pen given back
}

// The box a text record covers on the canvas (device units, y down).
struct TextBox {
    double left, top, right, bottom;
    std::string text;
};

std::vector<TextBox> TextBoxes(const RecordingCanvas& canvas, CanvasColor colour)
{
    std::vector<TextBox> boxes;
    for (const auto* r : OfKind(canvas, Kind::Text))
        if (r->font.color == colour) {
            const CanvasPoint at = r->points[0];
            boxes.push_back({at.x, at.y, at.x + canvas.characterWidth * static_cast<double>(r->text.size()),
                             at.y + r->font.height, r->text});
        }
    return boxes;
}

TEST_F(Loads, NoTwoLoadNamesOverlap)
{
    // Several loads meet at midspan: an area load over the whole span (its
    // name centred at 3000), a line load over part of it, small and large
    // forces and a moment side by side. Each name is first put where its
    // load puts it; the later ones move up past the earlier ones.
    loads.AddLoad("2.00 kN/m2", 0, LoadArea, 2, 1, 0, 0.002, 0.002, 0.0, -1.0);
    loads.AddLoad("g", 0, LoadLine, 2, 1, 0, 5.0, 5.0, 2000.0, 4000.0);
    loads.AddLoad("P1", 0, LoadPoint, 2, 1, 0, -1000.0, 0.0, 3000.0, 0.0);
    loads.AddLoad("P2", 0, LoadPoint, 2, 1, 0, -10000.0, 0.0, 3100.0, 0.0);
    loads.AddLoad("P3", 0, LoadPoint, 2, 1, 0, -1000.0, 0.0, 2950.0, 0.0);
    loads.AddLoad("M1", 0, LoadPoint, 6, 1, 0, 1.0, 0.0, 3000.0, 0.0);
    for (int all : {0, 1}) {
        SCOPED_TRACE(all ? "all cases" : "one case");
        loads.currentLoadCase = all ? -1 : 0;
        for (int r = 0; r < loads.rowCount; ++r)
            if (std::string(loads.GetText(r, LoadNameCol)) == "P1")
                loads.currentLoadRow = r;  // drawn again in red
        options.highlightMode = 1;
        view.canvas.records.clear();
        Draw();
        const std::vector<TextBox> blue = TextBoxes(view.canvas, Blue);
        ASSERT_EQ(blue.size(), 6u);
        for (std::size_t i = 0; i < blue.size(); ++i)
            for (std::size_t j = i + 1; j < blue.size(); ++j) {
                const TextBox& a = blue[i];
                const TextBox& b = blue[j];
                const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
                EXPECT_TRUE(apart) << a.text << " [" << a.left << ".." << a.right << " x " << a.top << ".."
                                   << a.bottom << "] and " << b.text << " [" << b.left << ".." << b.right << " x "
                                   << b.top << ".." << b.bottom << "]";
            }
        // The selected load's name is written again in red over its blue one.
        const std::vector<TextBox> red = TextBoxes(view.canvas, Red);
        ASSERT_EQ(red.size(), 1u);
        EXPECT_EQ(red[0].text, "P1");
        const auto p1 = std::find_if(blue.begin(), blue.end(), [](const TextBox& b) { return b.text == "P1"; });
        ASSERT_NE(p1, blue.end());
        EXPECT_EQ(red[0].left, p1->left);
        EXPECT_EQ(red[0].top, p1->top);
    }
}

TEST_F(Loads, TheNameOfABandOnAnUprightMemberStandsBesideIt)
{
    // A column (pitch 90) under a line load in X: the band stands left of
    // the member, upright; its name goes left of the band, not across it.
    p.geometry.pitchAngle = 90.0;
    loads.AddLoad("wind", 0, LoadLine, 1, 1, 0, 5.0, 5.0, 0.0, -1.0);
    Draw();
    const Record* name = TextRecord(view.canvas, "wind");
    ASSERT_NE(name, nullptr);
    double bandLeft = 1e9;
    for (const auto* r : OfKind(view.canvas, Kind::Polygon))
        for (const CanvasPoint& pt : r->points)
            bandLeft = std::min(bandLeft, pt.x);
    ASSERT_LT(bandLeft, 1e9);
    EXPECT_LE(name->points[0].x + view.canvas.TextExtent("wind").x, bandLeft + 0.6);
}

TEST_F(Loads, EmptyLoadsAndZeroValuesDrawNothing)
{
    loads.AddLoad("q0", 0, LoadLine, 2, 1, 0, 0.0, 0.0, 0.0, -1.0);
    Draw();
    EXPECT_EQ(Hits(), 0);
    EXPECT_TRUE(OfKind(view.canvas, Kind::Polygon).empty());
    for (const auto& r : view.canvas.records)
        for (const auto& pt : r.points)
            EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y));
}

TEST_F(Loads, EveryLoadFigureKeepsOnlyItsOwnPickPoints)
{
    loads.AddLoad("q", 0, LoadLine, 2, 1, 0, 5.0, 5.0, 0.0, -1.0);
    FigureView fv;
    fv.width = 800;
    fv.height = 400;
    RecordingCanvas canvas;
    DrawLoadFigure(&canvas, &p, fv);
    DrawLoadFigure(&canvas, &p, fv);
    EXPECT_EQ(Hits(), 11);
}

// ---- Symbols ----------------------------------------------------------------

TEST_F(Loads, ADownwardForceHasItsHeadAtTheAnchorAndItsBarAtTheTop)
{
    // l = -100 in global Y at (1000, 500): shaft from (1000, 600) down to the
    // anchor; head 2u = 20 long, u = 10 half-wide; bar across the tail.
    DrawPointLoadSymbol(&view.canvas, &view.q, &p, "F", 2, 10.0, -100.0, 1000.0, 500.0, 1);
    EXPECT_TRUE(HasLine(view.At(1000, 600), view.At(1000, 500), CanvasPen{}.color));
    EXPECT_TRUE(HasPolygon(view.canvas, {view.At(1000, 500), view.At(1010, 520), view.At(990, 520)}));
    EXPECT_TRUE(HasLine(view.At(1000, 600), view.At(990, 600), CanvasPen{}.color));
    EXPECT_TRUE(HasLine(view.At(1000, 600), view.At(1010, 600), CanvasPen{}.color));
    EXPECT_EQ(view.canvas.Brush(), CanvasBrush{});  // the brush given back
}

TEST_F(Loads, AMomentHasAHalfArcWithItsOwnHead)
{
    // Moment about global X, l = 100: shaft from (900, 500) to (1000, 500),
    // arc of radius 25 about (950, 500) from (950, 525) to (950, 475).
    DrawPointLoadSymbol(&view.canvas, &view.q, &p, "M", 4, 10.0, 100.0, 1000.0, 500.0, 1);
    ASSERT_EQ(OfKind(view.canvas, Kind::Arc).size(), 1u);
    const auto* arc = OfKind(view.canvas, Kind::Arc)[0];
    EXPECT_TRUE(Near(arc->points[0], view.At(925, 525), 0.6) || Near(arc->points[0], view.At(925, 475), 0.6));
    EXPECT_NEAR(arc->sweepAngle, 180.0, 1.0);
    // The arc's head: tip at (950, 475), base u = 10 back along the shaft.
    EXPECT_TRUE(HasPolygon(view.canvas, {view.At(950, 475), view.At(940, 485), view.At(940, 465)}));
}

TEST_F(Loads, AGlobalXLineLoadOnALevelMemberLiesAlongIt)
{
    // Drawn perpendicular to the member, with arrowheads along its base every 5u = 50.
    DrawDistributedLoadSymbol(&view.canvas, &view.q, &p, "qx", 1, 10.0, 40.0, 40.0, 0.0, 220.0, 6000.0, 220.0, 0.0,
                              220.0);
    EXPECT_TRUE(Quad(0, 260, 0, 220, 6000, 220, 6000, 260));
    EXPECT_EQ(OfKind(view.canvas, Kind::Polygon).size(), 1u + 120u);
    // The first head stands at the end, pointing along the member.
    EXPECT_TRUE(HasPolygon(view.canvas, {view.At(6000, 220), view.At(5980, 230), view.At(5980, 210)}));
    EXPECT_EQ(OfKind(view.canvas, Kind::Line).size(), 120u);  // hatch every 50 over 6000
}

TEST(LoadHatch, StepOfZeroOrTinyIsBounded)
{
    View view(-10, -10, 110, 110);
    const double quad[8] = {0, 100, 0, 0, 100, 0, 100, 100};
    DrawLoadHatch(&view.canvas, &view.q, quad, 0.0);
    DrawParallelArrowheads(&view.canvas, &view.q, quad, -1.0, 1.0, 1.0);
    EXPECT_TRUE(view.canvas.records.empty());
    DrawLoadHatch(&view.canvas, &view.q, quad, 1e-9);
    EXPECT_EQ(view.canvas.records.size(), 500u);
    view.canvas.records.clear();
    // Side 100, step 30: three strokes, centred: at 20, 50 and 80.
    DrawLoadHatch(&view.canvas, &view.q, quad, 30.0);
    ASSERT_EQ(view.canvas.records.size(), 3u);
    EXPECT_TRUE(Near(view.canvas.records[0].points[0], view.At(20, 100), 0.6));
    EXPECT_TRUE(Near(view.canvas.records[2].points[0], view.At(80, 100), 0.6));
}

} // namespace

namespace {

TEST_F(Loads, LabelsAndPlacesOfPointLoads)
{
    // A force in X on a member of pitch 0.5 stands above it (offset along
    // the normal), not to its left; " " is labelled with its ordinal, a name
    // of 30 characters whole and a longer one with its first 27 and "...".
    p.geometry.pitchAngle = 0.5;
    loads.AddLoad("F1", 0, LoadPoint, 2, 1, 0, -1000.0, 0.0, 1000.0, 0.0);
    loads.AddLoad(" ", 0, LoadPoint, 1, 1, 0, 1000.0, 0.0, 2000.0, 0.0);
    loads.AddLoad(std::string(40, 'n'), 0, LoadPoint, 2, 1, 0, -1000.0, 0.0, 3000.0, 0.0);
    loads.AddLoad(std::string(30, 'w'), 0, LoadPoint, 2, 1, 0, -1000.0, 0.0, 4000.0, 0.0);
    // Characters, not bytes, are counted: 25 "a" and 6 "\xc3\xa4" are 31.
    std::string umlauts(25, 'a');
    for (int k = 0; k < 6; ++k)
        umlauts += "\xc3\xa4";
    loads.AddLoad(umlauts, 0, LoadPoint, 2, 1, 0, -1000.0, 0.0, 5000.0, 0.0);
    Draw();
    EXPECT_NE(TextRecord(view.canvas, "2"), nullptr);
    EXPECT_NE(TextRecord(view.canvas, std::string(27, 'n') + "..."), nullptr);
    EXPECT_NE(TextRecord(view.canvas, std::string(30, 'w')), nullptr);
    EXPECT_NE(TextRecord(view.canvas, umlauts.substr(0, 29) + "..."), nullptr);
    ASSERT_EQ(Hits(), 5);
    const double a = 0.5 * std::numbers::pi / 180.0;
    int row = -1;
    for (int r = 0; r < Hits(); ++r)
        if (loads.GetInt(p.loadFigureHits.GetInt(r, 1), LoadDirectionCol) == 1)
            row = r;
    ASSERT_GE(row, 0);
    // (2000 cos a, 2000 sin a) + 220 (-sin a, cos a)
    EXPECT_NEAR(p.loadFigureHits.GetReal(row, 0), 2000.0 * std::cos(a) - 220.0 * std::sin(a), 1e-9);
    EXPECT_NEAR(p.loadFigureHits.GetReal(row, 1), 2000.0 * std::sin(a) + 220.0 * std::cos(a), 1e-9);
}

TEST_F(Loads, LocalYLoadsOnATaperedBeamFollowItsTopEdge)
{
    // Tapered beam: H1 = H2 = 300 at the ends, H3 = 600 at the apex F = 3000;
    // slope before the apex atan(300 / 3000) = 5.71 degrees. The base line
    // lies K = 20 + 600 (the largest height) above the top edge.
    p.structureType = 2;
    p.roofVariant = 3;
    p.taperedValues[1] = 1.0;
    p.taperedValues[3] = 300.0;
    p.taperedValues[4] = 300.0;
    p.taperedValues[5] = 600.0;
    p.taperedValues[6] = 3000.0;
    double top0 = 0.0, top3000 = 0.0, largest = 0.0;
    p.CurrentSectionDimensions(nullptr, nullptr, &top0, nullptr, 1, 0.0, 0);
    p.CurrentSectionDimensions(nullptr, nullptr, &top3000, nullptr, 1, 3000.0, 0);
    p.CurrentSectionDimensions(nullptr, nullptr, &largest, nullptr, 1, -1.0, 0);
    ASSERT_DOUBLE_EQ(top0, 300.0);
    ASSERT_DOUBLE_EQ(top3000, 600.0);
    ASSERT_DOUBLE_EQ(largest, 600.0);
    const double K = 620.0;

    loads.AddLoad("before", 0, LoadLine, -2, 1, 0, 5.0, 5.0, 0.0, 3000.0);
    loads.AddLoad("across", 0, LoadLine, -2, 1, 0, 5.0, 5.0, 1000.0, 5000.0);
    Draw();
    ASSERT_EQ(Hits(), 22);
    // Before the apex: the anchors stand on the top edge, the band leans with it.
    EXPECT_NEAR(p.loadFigureHits.GetReal(0, 1), 300.0 + K, 1e-9);
    EXPECT_NEAR(p.loadFigureHits.GetReal(10, 1), 600.0 + K, 1e-9);
    const double t = std::atan(300.0 / 3000.0);
    EXPECT_TRUE(Quad(-80.0 * std::sin(t), 920.0 + 80.0 * std::cos(t), 0, 920.0, 3000, 1220.0,
                     3000 - 80.0 * std::sin(t), 1220.0 + 80.0 * std::cos(t)));
    // Its name stands above the sloped upper edge over its whole width: at
    // the name's upper (right) end the edge is still below the name.
    {
        const Record* name = TextRecord(view.canvas, "before");
        ASSERT_NE(name, nullptr);
        const CanvasPoint e1 = view.At(-80.0 * std::sin(t), 920.0 + 80.0 * std::cos(t));
        const CanvasPoint e4 = view.At(3000 - 80.0 * std::sin(t), 1220.0 + 80.0 * std::cos(t));
        const double right = name->points[0].x + view.canvas.TextExtent("before").x;
        const double edgeY = e1.y + (e4.y - e1.y) * (right - e1.x) / (e4.x - e1.x);
        EXPECT_LE(name->points[0].y + name->font.height, edgeY + 0.6);
    }
    // Across the apex: neither slope holds; drawn with the member's own pitch.
    EXPECT_NEAR(p.loadFigureHits.GetReal(11, 1), K, 1e-9);
    EXPECT_TRUE(Quad(1000, K + 80, 1000, K, 5000, K, 5000, K + 80));
    EXPECT_EQ(p.geometry.pitchAngle, 0.0);  // the pitch given back

    // No apex position (0): the slope is taken to the middle, F = L / 2,
    // instead of dividing by zero.
    p.taperedValues[6] = 0.0;
    p.loadFigureHits.Clear();
    view.canvas.records.clear();
    Draw();
    ASSERT_EQ(Hits(), 22);
    for (const auto& r : view.canvas.records)
        for (const auto& pt : r.points)
            ASSERT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y));
    const double y0 = p.loadFigureHits.GetReal(0, 1), y10 = p.loadFigureHits.GetReal(10, 1);
    EXPECT_TRUE(Quad(-80.0 * std::sin(t), y0 + 80.0 * std::cos(t), 0, y0, 3000, y10, 3000 - 80.0 * std::sin(t),
                     y10 + 80.0 * std::cos(t)));
}

TEST_F(Loads, DimensionChainsTakeTheLoadEnds)
{
    options.chainStyle = 1;
    sizes.pixelWidth = -500.0;  // the y of the horizontal chain
    sizes.labelSize = -500.0;   // the x of the vertical chain
    loads.AddLoad("q", 0, LoadLine, 2, 1, 0, 5.0, 5.0, 1000.0, 4500.0);
    loads.AddLoad("F", 0, LoadPoint, 2, 1, 0, -5.0, 0.0, 2500.0, 0.0);
    loads.AddLoad("other case", 1, LoadPoint, 2, 1, 0, -5.0, 0.0, 5500.0, 0.0);
    DrawLoadDimensionLines(&view.canvas, &view.q, &p, &options, &sizes);
    // Level member: one chain 0 | 1000 | 2500 | 4500 | 6000 (the supports add nothing new).
    std::vector<std::string> texts = Texts(view.canvas);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"1000", "1500", "1500", "2000"}));
}

} // namespace

namespace {

// A box on the canvas (device units, y down).
struct Box {
    double left, top, right, bottom;
    std::string what;
};

bool Overlap(const Box& a, const Box& b)
{
    constexpr double hair = 0.5;  // a label standing on its own band's edge touches it
    return a.left < b.right - hair && b.left < a.right - hair && a.top < b.bottom - hair && b.top < a.bottom - hair;
}

// The load figure of width x height pixels on a recording canvas whose text
// line is 15 pixels high and its characters 7 wide, as the printed report's.
void DrawReportLoadFigure(RecordingCanvas& canvas, QELPUU_data& p, int width, int height,
                          FigureView::Boxes* boxes = nullptr)
{
    CanvasFont font;
    font.height = 15.0;
    canvas.SetFont(font);
    canvas.characterWidth = 7.0;
    FigureView view;
    view.width = width;
    view.height = height;
    view.boxes = boxes;
    DrawLoadFigure(&canvas, &p, view);
}

} // namespace

// The load figure as the printed report draws it (600 x 400 pixels, a text
// line 15 pixels high): no value label or name runs into a band of another
// case or into the band it names, a label has free room above it, and the
// names of holes and lateral supports above the member stay clear of the
// lowest band.
TEST(LoadFigure, LabelsKeepClearOfTheBands)
{
    struct Case {
        const char* what;
        double L;
        std::vector<double> values;  // one area load per case [kN/m2]
        bool openings;
    };
    const Case cases[] = {
        {"a roof beam with four stacked cases", 7200.0, {0.5, 1.6, 0.2, 0.4}, false},
        {"a roof beam with seven stacked cases", 7200.0, {0.5, 1.6, 0.2, 0.4, 2.0, 0.1, 0.8}, false},
        {"a floor joist with a hole and a joint", 4200.0, {0.5, 0.5, 2.0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureProject f;
        QELPUU_data& p = *f.project;
        f.Member(c.L, 0.0);
        KuormaVektori& loads = p.projectLoads;
        loads.Clear();
        loads.loadCases.Clear();
        p.geometry.spacing = 1200.0;
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            const int lc = static_cast<int>(k);
            loads.AddLoadCase(("LC" + std::to_string(k)).c_str(), 0, 0.0, 0.0, 0.0);
            char name[32];
            std::snprintf(name, sizeof name, "%.2f kN/m2", c.values[k]);
            loads.AddLoad(name, lc, LoadArea, 2, 1, 0, c.values[k] * 0.001, c.values[k] * 0.001, 0.0, -1.0);
        }
        loads.currentLoadCase = -1;
        loads.currentLoadRow = -1;
        if (c.openings) {
            f.Hole(c.L / 3.0, 0, 80.0, 80.0, 0.0, "Duct; services");
            const char* name[] = {"Joint"};
            int ints[2] = {2, 0};
            double reals[5] = {c.L / 2.0, 0.0, 0.0, 0.0, 0.0};
            p.lateralSupports.AddRow(name, reals, ints);
        }
        RecordingCanvas canvas;
        DrawReportLoadFigure(canvas, p, 599, 399);

        std::vector<Box> bands, labels;
        for (const auto* r : OfKind(canvas, Kind::Polygon)) {
            if (r->pen.color != Blue || r->points.empty())
                continue;
            Box b{1e9, 1e9, -1e9, -1e9, "band"};
            for (const CanvasPoint& pt : r->points) {
                b.left = std::min(b.left, pt.x), b.right = std::max(b.right, pt.x);
                b.top = std::min(b.top, pt.y), b.bottom = std::max(b.bottom, pt.y);
            }
            bands.push_back(b);
        }
        for (const auto* r : OfKind(canvas, Kind::Text)) {
            const CanvasPoint at = r->points[0];
            // Above a value label at least 1.2 text heights stay free: it
            // reads as its own band's, not as the one of the band above.
            const double free = r->font.color == Blue ? 1.2 * r->font.height : 0.0;
            labels.push_back({at.x, at.y - free, at.x + canvas.characterWidth * static_cast<double>(r->text.size()),
                              at.y + r->font.height, r->text});
        }
        ASSERT_GE(bands.size(), c.values.size());
        for (const char* name : {"Duct; services", "Joint"}) {
            if (c.openings) {
                EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const Box& b) { return b.what == name; }))
                    << name;
            }
        }
        for (const Box& label : labels)
            for (const Box& band : bands)
                EXPECT_FALSE(Overlap(label, band))
                    << "\"" << label.what << "\" [" << label.left << ".." << label.right << " x " << label.top << ".."
                    << label.bottom << "] runs into a band [" << band.left << ".." << band.right << " x " << band.top
                    << ".." << band.bottom << "]";
    }
}

// Loads in the member's plane (Y) and out of it (Z, drawn slanting) meet at
// one x: forces, line and area loads, in one case and in stacked cases, on a
// level and on a pitched member. No name of a load runs into another's,
// whichever case is shown.
TEST(LoadFigure, LoadNamesOfMixedDirectionsKeepApart)
{
    struct Load {
        const char* name;
        int kind, direction, loadCase;
        double value;  // N, N/mm or N/mm2
        double x1, x2;
    };
    struct Mix {
        const char* what;
        double pitch;
        std::vector<Load> loads;
    };
    const Mix mixes[] = {
        {"a Z force on a Z area load",
         0.0,
         {{"0.50 kN/m2", LoadArea, 3, 0, -0.0005, 0.0, -1.0}, {"P1", LoadPoint, 3, 0, -5000.0, 2400.0, 0.0}}},
        {"Z and Y loads of one case at midspan",
         0.0,
         {{"0.50 kN/m2", LoadArea, 3, 0, -0.0005, 0.0, -1.0},
          {"0.50 kN/m2", LoadArea, 2, 0, -0.0005, 0.0, -1.0},
          {"1.00 kN/m", LoadLine, 3, 0, -1.0, 1200.0, 3600.0},
          {"P1", LoadPoint, 3, 0, -5000.0, 2400.0, 0.0},
          {"P2", LoadPoint, 2, 0, -3000.0, 2400.0, 0.0},
          {"2.00 kN/m2", LoadArea, 2, 1, -0.002, 0.0, -1.0}}},
        {"every load twice, at an end of the member",
         0.0,
         {{"0.50 kN/m2", LoadArea, 3, 0, -0.0005, 0.0, -1.0},
          {"0.50 kN/m2", LoadArea, 3, 0, -0.0005, 0.0, -1.0},
          {"P1", LoadPoint, -3, 0, 5000.0, 4800.0, 0.0},
          {"P1", LoadPoint, -3, 0, 5000.0, 4800.0, 0.0},
          {"0.50 kN/m", LoadLine, 2, 1, -0.5, 0.0, 600.0}}},
        {"a pitched member",
         15.0,
         {{"0.50 kN/m2", LoadArea, 3, 0, -0.0005, 0.0, -1.0},
          {"0.80 kN/m2", LoadArea, -2, 0, -0.0008, 0.0, -1.0},
          {"P1", LoadPoint, 3, 0, -5000.0, 2400.0, 0.0},
          {"P2", LoadPoint, 2, 1, -5000.0, 2400.0, 0.0}}},
    };
    for (const Mix& mix : mixes)
        for (const int shown : {0, -1}) {
            SCOPED_TRACE(std::string(mix.what) + (shown < 0 ? ", all cases" : ", the first case"));
            FigureProject f;
            QELPUU_data& p = *f.project;
            f.Member(4800.0, mix.pitch);
            KuormaVektori& loads = p.projectLoads;
            loads.Clear();
            loads.loadCases.Clear();
            p.geometry.spacing = 600.0;
            loads.AddLoadCase("G", 0, 0.0, 0.0, 0.0);
            loads.AddLoadCase("Q", 0, 0.0, 0.0, 0.0);
            std::size_t expected = 0;
            for (const Load& l : mix.loads) {
                loads.AddLoad(l.name, l.loadCase, l.kind, l.direction, 1, 0, l.value, l.value, l.x1, l.x2);
                expected += shown < 0 || l.loadCase == shown ? 1 : 0;
            }
            loads.currentLoadCase = shown;
            loads.currentLoadRow = -1;
            RecordingCanvas canvas;
            FigureView::Boxes boxes;
            DrawReportLoadFigure(canvas, p, 799, 499, &boxes);
            std::vector<Qeldraw1::WrittenText> names;
            for (const Qeldraw1::WrittenText& t : boxes.texts)
                if (std::any_of(mix.loads.begin(), mix.loads.end(), [&](const Load& l) { return t.text == l.name; }))
                    names.push_back(t);
            ASSERT_EQ(names.size(), expected);
            for (std::size_t i = 0; i < names.size(); ++i)
                for (std::size_t j = i + 1; j < names.size(); ++j) {
                    const auto& a = names[i];
                    const auto& b = names[j];
                    const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
                    EXPECT_TRUE(apart) << a.text << " [" << a.left << ".." << a.right << " x " << a.bottom << ".."
                                       << a.top << "] and " << b.text << " [" << b.left << ".." << b.right << " x "
                                       << b.bottom << ".." << b.top << "]";
                }
        }
}
