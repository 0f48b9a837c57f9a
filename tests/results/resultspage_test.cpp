// The results page's displays on analysed beams, against beam formulas:
// the diagram series, marks and value tables of force and deflection kinds,
// and the support-reaction table of the picture kinds.
#include "ResultsPage.h"

#include "DesignTree.h"

#include "designfixture.h"

#include "QELPUU_data.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace designtest;

struct Beam : DesignProject {
    // A simple span (or the given supports) under qd [N/mm] in one ultimate
    // combination and qk in one serviceability combination.
    Beam(double qd, double qk, const std::vector<Support>& supports = {{0.0}, {L}}, double length = L)
    {
        SetSupports(supports, length);
        QELPUU_data& p = *project;
        p.coldSettings.ResetDeflectionSettings();
        p.coldSettings.AddAllowedDeflection("1;300;0");
        const int design = AddUniformCase("Design", 2, qd);
        const int characteristic = AddUniformCase("Live", 2, qk);
        // Both in combination group 1, which the allowed deflection reads.
        KuormaYhdVektori& c = p.projectLoads.combinations;
        c.AddCombination(0, DesignUltimate, 1);
        c.AddFactor(0, design, 1.0, 0);
        c.AddCombination(1, DesignServiceability, 1);
        c.AddFactor(1, characteristic, 1.0, 0);
        Run();
    }
    void Show(int kind, int entry, int summary = 1, int allValues = 0)
    {
        QELPUU_data& p = *project;
        p.resultPage.resultsPageCombination = kind;
        p.resultPage.resultsPageInteger = entry;
        p.resultPage.resultsPageFlag = summary;
        p.diagramMode = allValues;
    }
    std::string Word(int group, int row) { return project->vocabulary.GetText(group, row); }
};

std::vector<double> MarkedX(const ResultDiagram& d)
{
    std::vector<double> xs;
    for (const auto& m : d.series[ResultDiagram::Marks])
        if (xs.empty() || std::fabs(xs.back() - m.x) > 0.001)
            xs.push_back(m.x);
    return xs;
}

const ChartPoint* MarkAt(const ResultDiagram& d, double x)
{
    for (const auto& m : d.series[ResultDiagram::Marks])
        if (std::fabs(m.x - x) < 0.001)
            return &m;
    return nullptr;
}

// Rows of the value table below its column line.
std::vector<std::string> Rows(const TextSection& t)
{
    std::vector<std::string> rows;
    bool below = false;
    for (const auto& line : t.Lines()) {
        if (below)
            rows.push_back(line);
        below |= line.rfind("X [mm]", 0) == 0;
    }
    return rows;
}

TEST(ResultDiagram, MomentOfASimpleBeamPeaksAtMidspan)
{
    // qd = 2.0 N/mm, L = 4000: M = qd L^2 / 8 = 2.0 x 4000^2 / 8 = 4.0e6 Nmm = 4.00 kNm.
    Beam b(2.0, 1.5);
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry == 0 ? "envelope" : "first ultimate combination");
        b.Show(3, entry);
        ResultDiagram d;
        TextSection t;
        DrawResultDiagram4(d, &t, *b.project);
        EXPECT_EQ(d.axisTitle, "kNm");
        EXPECT_TRUE(d.axisReversed);
        EXPECT_EQ(MarkedX(d), (std::vector<double>{2000.0}));
        const ChartPoint* mid = MarkAt(d, 2000.0);
        ASSERT_NE(mid, nullptr);
        EXPECT_NEAR(std::fabs(mid->y), 4.0, 0.005);
        EXPECT_EQ(ChartMarkText(std::fabs(mid->y)), "4.00");
        EXPECT_TRUE(d.foot.empty());
        // Marked values: the ends and midspan, each once.
        const std::vector<std::string> rows = Rows(t);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].rfind("0\t0.000", 0), 0u) << rows[0];
        EXPECT_EQ(rows[1].rfind("2000\t", 0), 0u) << rows[1];
        EXPECT_NE(rows[1].find("4.000"), std::string::npos) << rows[1];
        EXPECT_EQ(rows[2].rfind("4000\t", 0), 0u) << rows[2];
        // Every result point lies on the member axis.
        EXPECT_EQ(d.series[ResultDiagram::MemberAxis].size() * 3, d.series[ResultDiagram::Curve].size());
        if (entry == 0) {
            EXPECT_EQ(d.title, b.Word(363, 9) + " " + b.Word(363, 1));
            EXPECT_EQ(d.series[ResultDiagram::MaximumCurve].size(), d.series[ResultDiagram::Curve].size());
        } else {
            EXPECT_EQ(d.title, b.Word(363, 8) + "1/1 (" + b.Word(363, 1) + ")");
            EXPECT_TRUE(d.series[ResultDiagram::MaximumCurve].empty());
            EXPECT_NE(std::find(t.Lines().begin(), t.Lines().end(), b.Word(363, 18) + "1/1 (" + b.Word(363, 1) + "):"),
                      t.Lines().end());
        }
    }
}

TEST(ResultDiagram, UserPointIsMarked)
{
    // A user point at x = 1000: M = qd x (L - x) / 2 = 2.0 x 1000 x 3000 / 2 = 3.0e6 Nmm.
    Beam b(2.0, 1.5);
    const char* texts[] = {"P1"};
    double reals[1] = {1000.0};
    b.project->userPoints.AddRow(texts, reals, nullptr);
    b.Show(3, 1);
    ResultDiagram d;
    TextSection t;
    DrawResultDiagram4(d, &t, *b.project);
    EXPECT_EQ(MarkedX(d), (std::vector<double>{1000.0, 2000.0}));
    ASSERT_NE(MarkAt(d, 1000.0), nullptr);
    EXPECT_NEAR(std::fabs(MarkAt(d, 1000.0)->y), 3.0, 0.005);
    EXPECT_EQ(Rows(t).size(), 4u);
}

TEST(ResultDiagram, ShearOfASimpleBeamAtTheSupports)
{
    // V = qd L / 2 = 2.0 x 4000 / 2 = 4000 N = 4.00 kN, opposite signs at the ends.
    Beam b(2.0, 1.5);
    b.Show(5, 1);
    ResultDiagram d;
    TextSection t;
    DrawResultDiagram4(d, &t, *b.project);
    EXPECT_EQ(d.axisTitle, "kN");
    const ChartPoint* start = MarkAt(d, 0.0);
    const ChartPoint* end = MarkAt(d, 4000.0);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR(std::fabs(start->y), 4.0, 0.005);
    EXPECT_NEAR(start->y, -end->y, 0.005);
    // Midspan shear is 0: no mark there though it is a result point.
    EXPECT_EQ(MarkAt(d, 2000.0), nullptr);
}

TEST(ResultDiagram, ShearJumpUnderAPointLoadEntersTheAllValuesTableTwice)
{
    // P = 10 kN at midspan of a simple span: V = P / 2 = 5.00 kN either side.
    DesignProject b;
    QELPUU_data& p = *b.project;
    p.projectLoads.AddLoadCase("Point", 2, 0.7, 0.5, 0.3);
    p.projectLoads.AddLoad("P", 0, LoadPoint, 2, LocationAlongMember, 0, -10000.0, -10000.0, 2000.0, 0.0);
    b.AddCombination(DesignUltimate, {0});
    b.Run();
    p.resultPage.resultsPageCombination = 5;
    p.resultPage.resultsPageInteger = 1;
    p.resultPage.resultsPageFlag = 1;
    p.diagramMode = 1;
    ResultDiagram d;
    TextSection t;
    DrawResultDiagram4(d, &t, p);
    std::vector<std::string> atMidspan;
    int rows = 0;
    for (const auto& row : Rows(t)) {
        ++rows;
        if (row.rfind("2000\t", 0) == 0)
            atMidspan.push_back(row);
    }
    // Inner points where the shear does not jump are written once.
    EXPECT_EQ(rows, p.resultPoints + 2);
    ASSERT_EQ(atMidspan.size(), 2u);
    EXPECT_NE(atMidspan[0], atMidspan[1]);
    for (const auto& row : atMidspan)
        EXPECT_NE(row.find("5.000"), std::string::npos) << row;
}

TEST(ResultDiagram, DeflectionIsShownDownwardsOnAReversedAxis)
{
    // qk = 1.5 N/mm: w = 5 qk L^4 / (384 E I) = 16.35 mm downwards; kind 8
    // negates the in-plane column, so the value shown is +16.35.
    Beam b(2.0, 1.5);
    const double w = 5.0 * 1.5 * std::pow(L, 4) / (384.0 * E * I);
    b.Show(8, 0);
    ResultDiagram d;
    TextSection t;
    DrawResultDiagram4(d, &t, *b.project);
    EXPECT_EQ(d.axisTitle, "mm");
    EXPECT_TRUE(d.axisReversed);
    const ChartPoint* mid = MarkAt(d, 2000.0);
    ASSERT_NE(mid, nullptr);
    EXPECT_NEAR(mid->y, w, 0.02);
    EXPECT_EQ(d.title, b.Word(364, 10) + b.Word(365, 1) + b.Word(367, 2) + b.Word(366, 1));
    const std::vector<std::string> rows = Rows(t);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], "2000\t16.35\t16.35");

    // Kind 9 (across the member plane) on a normal axis: no out-of-plane
    // load, so nothing but the axis and zero rows.
    b.Show(9, 0);
    DrawResultDiagram4(d, &t, *b.project);
    EXPECT_FALSE(d.axisReversed);
    EXPECT_TRUE(d.series[ResultDiagram::Marks].empty());

    // All values: one row per result point position.
    b.Show(8, 0, 1, 1);
    DrawResultDiagram4(d, &t, *b.project);
    EXPECT_EQ(Rows(t).size(), static_cast<std::size_t>(b.project->resultPoints + 1));
}

TEST(ResultDiagram, DeflectionTableListsTheSmallerValueAsItsMinimum)
{
    // Two serviceability combinations: qk = 1.5 N/mm down gives
    // w = 5 qk L^4 / (384 E I) = 16.35 mm, an uplift of 0.5 N/mm gives a third
    // of it upwards, -5.45 mm. Shown downwards positive, the midspan row reads
    // min -5.45 and max 16.35, whatever order the envelope keeps them in.
    Beam b(2.0, 1.5);
    QELPUU_data& p = *b.project;
    const int uplift = b.AddUniformCase("Uplift", 2, -0.5);
    p.projectLoads.combinations.AddCombination(2, DesignServiceability, 1);
    p.projectLoads.combinations.AddFactor(2, uplift, 1.0, 0);
    b.Run();
    const double w = 5.0 * 1.5 * std::pow(L, 4) / (384.0 * E * I);
    b.Show(8, 0);
    ResultDiagram d;
    TextSection t;
    DrawResultDiagram4(d, &t, *b.project);
    const std::vector<std::string> rows = Rows(t);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], Format("2000\t%.2f\t%.2f", -w / 3.0, w));
}

TEST(ResultDiagram, MissingCombinationsAndOtherKinds)
{
    Beam b(2.0, 1.5);
    QELPUU_data& p = *b.project;
    struct Case {
        int kind, entry, summary;
        bool foot;
    };
    // Without summary entries entry 0 is the first ultimate combination and
    // entry 1 a second one, which does not exist; with them any entry that
    // is no combination shows the envelope.
    for (const Case& c : {Case{3, 1, 0, true}, Case{3, 0, 0, false}, Case{4, 5, 0, true}, Case{3, 5, 1, false}}) {
        b.Show(c.kind, c.entry, c.summary);
        ResultDiagram d;
        TextSection t;
        DrawResultDiagram4(d, &t, p);
        EXPECT_EQ(d.foot == b.Word(363, 16), c.foot) << c.kind << "/" << c.entry;
        EXPECT_EQ(d.series[ResultDiagram::Curve].empty(), c.foot);
    }
    b.Show(101, 0);
    ResultDiagram d;
    d.title = "old";
    TextSection t;
    t.AddLine("old");
    DrawResultDiagram4(d, &t, p);
    EXPECT_TRUE(d.title.empty());
    EXPECT_EQ(t.LineCount(), 0);
    for (const auto& s : d.series)
        EXPECT_TRUE(s.empty());
}

TEST(ResultPicture, EnvelopeOfATwoSpanBeamListsItsReactions)
{
    // Two spans of l = 4000 under qd = 3.0 N/mm: R = 0.375 qd l = 4.50 kN at
    // the ends and 1.25 qd l = 15.00 kN in the middle.
    Beam b(3.0, 1.5, {{0.0}, {L}, {2 * L}}, 2 * L);
    b.Show(101, 0);
    TextSection t;
    PaintResultPicture4(nullptr, 0, 0, &t, *b.project);
    const std::string columns = b.Word(371, 5) + "\t" + b.project->vocabulary.GetPrintText(1013, 2) + "\t";
    const std::vector<std::string> expected = {
        b.Word(371, 1) + " " + b.Word(363, 1), " ", columns, "1\t4.50\t", "2\t15.00\t", "3\t4.50\t",
        " ", b.Word(371, 6) + " " + b.Word(363, 1), " ", columns, "1\t4.50\t", "2\t15.00\t", "3\t4.50\t"};
    EXPECT_EQ(t.Lines(), expected);
    EXPECT_EQ(t.tabStops, (std::vector<double>{70, 140, 210, 280, 350, 400, 450}));
}

TEST(ResultPicture, EntriesOfTheCombinationAndLoadCaseKinds)
{
    Beam b(3.0, 1.5);
    QELPUU_data& p = *b.project;
    struct Case {
        int kind, entry;
        std::string heading;
        std::string lastRow;
    };
    // Kind 101: entry 0 the ultimate envelope, 1 the serviceability one, 2
    // the first combination (ultimate), 3 the second (serviceability).
    // qd = 3.0: R = 3.0 x 4000 / 2 = 6.00 kN; qk = 1.5: 3.00 kN. Kind 201
    // lists load case 0, the design load alone.
    const Case cases[] = {
        {101, 0, b.Word(371, 1) + " " + b.Word(363, 1), "2\t6.00\t"},
        {101, 1, b.Word(371, 1) + " " + b.Word(363, 2), "2\t3.00\t"},
        {101, 2, b.Word(371, 2) + " " + b.Word(363, 1), "2\t6.00\t"},
        {101, 3, b.Word(371, 2) + " " + b.Word(363, 2), "2\t3.00\t"},
        {201, 0, b.Word(371, 3) + " Design", "2\t6.00\t"},
    };
    for (const Case& c : cases) {
        b.Show(c.kind, c.entry);
        TextSection t;
        PaintResultPicture4(nullptr, 0, 0, &t, p);
        ASSERT_GE(t.LineCount(), 3) << c.kind << "/" << c.entry;
        EXPECT_EQ(t.Line(0), c.heading) << c.kind << "/" << c.entry;
        EXPECT_EQ(t.Lines().back(), c.lastRow) << c.kind << "/" << c.entry;
    }
}

TEST(ResultPicture, DrawsTheMemberUnlessThePictureIsTiny)
{
    Beam b(3.0, 1.5);
    struct Case {
        int width, height;
        bool drawn;
    };
    for (const Case& c : {Case{6, 200, false}, Case{200, 6, false}, Case{7, 7, true}, Case{600, 300, true}}) {
        RecordingCanvas canvas;
        DrawResultPicture4(&canvas, b.project.get(), c.width, c.height);
        EXPECT_EQ(!canvas.records.empty(), c.drawn) << c.width << " x " << c.height;
    }
}

// The picture shows each support's reaction as an arrow under it with its
// value, named as the table's column (Ry). Two spans of l = 4000 under qd = 3.0 N/mm: 0.375 qd l = 4.50 kN at
// the ends and 1.25 qd l = 15.00 kN in the middle, all pushing the member
// up; the envelope gives each support's least and largest value (one
// ultimate combination: both the same).
TEST(ResultPicture, ReactionArrowsWithTheirValuesUnderTheSupports)
{
    Beam b(3.0, 1.5, {{0.0}, {L}, {2 * L}}, 2 * L);
    struct Case {
        int kind, entry;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {101, 2, {"Ry 4.50 kN", "Ry 15.00 kN", "Ry 4.50 kN"}},
        {101, 0, {"Ry 4.50 ... 4.50 kN", "Ry 15.00 ... 15.00 kN", "Ry 4.50 ... 4.50 kN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.entry);
        b.Show(c.kind, c.entry);
        RecordingCanvas canvas;
        DrawResultPicture4(&canvas, b.project.get(), 900, 400);
        std::vector<const RecordingCanvas::Record*> values;
        for (const auto& r : canvas.records)
            if (r.kind == RecordingCanvas::Kind::Text && r.text.rfind("Ry ", 0) == 0)
                values.push_back(&r);
        ASSERT_EQ(values.size(), c.values.size());
        std::sort(values.begin(), values.end(),
                  [](auto* a, auto* b) { return a->points[0].x < b->points[0].x; });
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(values[i]->text, c.values[i]);
        // An arrow per support: its shaft upright, its filled head at the top.
        int shafts = 0, heads = 0;
        for (const auto& r : canvas.records) {
            if (r.pen.color != CanvasColor{0, 0, 255})
                continue;
            if (r.kind == RecordingCanvas::Kind::Line && std::fabs(r.points[0].x - r.points[1].x) < 0.5)
                ++shafts;
            if (r.kind == RecordingCanvas::Kind::Polygon)
                ++heads;
        }
        EXPECT_EQ(shafts, 3);
        EXPECT_EQ(heads, 3);
        // Each value stands under its support (x = 0, l, 2 l across the picture).
        EXPECT_LT(values[0]->points[0].x, values[1]->points[0].x);
    }
    // The diagram kinds draw no arrows.
    b.Show(3, 0);
    RecordingCanvas canvas;
    DrawResultPicture4(&canvas, b.project.get(), 900, 400);
    for (const auto& r : canvas.records)
        EXPECT_FALSE(r.kind == RecordingCanvas::Kind::Text && r.text.rfind("Ry ", 0) == 0) << r.text;
}

// A member whose frame models no longer stand for it (a new member, a
// changed one) shows no value of the model analysed before, in no kind:
// the chart is empty with a foot that points to the table, the table names
// what it would list and says why it lists nothing, the picture draws no
// reaction arrow.
TEST(ResultPicture, WithoutAnAnalysisOfTheMemberAsItStandsNoValueIsShownAndTheTableSaysWhy)
{
    Beam b(3.0, 1.5);
    QELPUU_data& p = *b.project;
    p.DropAnalysis();
    const std::string why =
        "No values: the member has not been analysed since it was made or changed; a design run analyses it.";
    struct Case {
        int kind, entry;
        std::string heading;
    };
    const Case cases[] = {
        {3, 0, b.Word(363, 9) + " " + b.Word(363, 1)},    {4, 2, b.Word(363, 11) + " " + b.Word(363, 1)},
        {8, 0, b.Word(364, 10) + ""},                     {101, 0, b.Word(371, 1) + " " + b.Word(363, 1)},
        {101, 2, b.Word(371, 2) + " " + b.Word(363, 1)}, {201, 0, b.Word(371, 3) + " Design"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.entry);
        b.Show(c.kind, c.entry);
        TextSection t;
        if (c.kind < 100) {
            ResultDiagram d;
            DrawResultDiagram4(d, &t, p);
            for (const auto& series : d.series)
                EXPECT_TRUE(series.empty());
            EXPECT_EQ(d.foot, b.Word(363, 21));
        } else {
            PaintResultPicture4(nullptr, 0, 0, &t, p);
            RecordingCanvas canvas;
            DrawResultPicture4(&canvas, &p, 900, 400);
            for (const auto& r : canvas.records)
                EXPECT_FALSE(r.kind == RecordingCanvas::Kind::Text && r.text.rfind("Ry ", 0) == 0) << r.text;
        }
        ASSERT_EQ(t.LineCount(), 3) << t.Text();
        EXPECT_EQ(t.Line(0).rfind(c.heading, 0), 0u) << t.Line(0);
        EXPECT_EQ(t.Line(2), why);
    }
    EXPECT_NE(b.Word(363, 21), "NO TEXT");
}

TEST(ResultDiagram, MarkLabels)
{
    const std::pair<double, const char*> cases[] = {
        {4.0, "4.00"}, {-0.125, "-0.125"}, {1234.5, "1,234.50"}, {-1234567.891, "-1,234,567.891"},
        {0.0004, "0.00"}, {-0.0004, "0.00"}, {12.3456, "12.346"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ChartMarkText(value), text) << value;
}

} // namespace

namespace {

TEST(ResultDiagram, AxisRangesWithPadding)
{
    struct Case {
        const char* what;
        std::vector<ChartPoint> points;
        double x[2], y[2];
    };
    const Case cases[] = {
        // x 0 .. 4000 widened by 200; y 0 .. 4 widened by 0.4.
        {"moment", {{0, 0}, {2000, 4}, {4000, 0}}, {-200, 4200}, {-0.4, 4.4}},
        // y -4 .. 4 widened by 0.8.
        {"shear", {{0, 4}, {4000, -4}}, {-200, 4200}, {-4.8, 4.8}},
        // All zero: -1 .. 1.
        {"all zero", {{0, 0}, {4000, 0}}, {-200, 4200}, {-1, 1}},
        // Nothing at all: both -1 .. 1.
        {"empty", {}, {-1, 1}, {-1, 1}},
    };
    for (const auto& c : cases) {
        ResultDiagram d;
        d.series[ResultDiagram::Curve] = c.points;
        double x[2], y[2];
        DiagramAxisRanges(d, x, y);
        EXPECT_NEAR(x[0], c.x[0], 1e-9) << c.what;
        EXPECT_NEAR(x[1], c.x[1], 1e-9) << c.what;
        EXPECT_NEAR(y[0], c.y[0], 1e-9) << c.what;
        EXPECT_NEAR(y[1], c.y[1], 1e-9) << c.what;
    }
}

} // namespace
