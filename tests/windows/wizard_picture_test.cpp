// The wizard's drawn structure picture on the recording canvas: which
// schematic a picture name asks for, the field labels it carries, and span,
// segment and pitch proportions that follow the values typed.
#include "Headless.h"
#include "QELPUU_data.h"
#include "RecordingCanvas.h"
#include "TPikarakenneFRM.h"
#include "WizardPicture.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using windows::StructureSketch;

// The fixed canvas box for every drawing here. The column tests hold literals worked out from it,
// such as 0.85 H = 161.5 and 0.45 W = 135, so a change to either number means recomputing those by
// hand.
constexpr double W = 300.0, H = 190.0;

// Text centres by text (the last one drawn wins).
std::map<std::string, CanvasPoint> TextCentres(const RecordingCanvas& c)
{
    // Each text record's first point is taken as its top left corner, and half the text's extent
    // is added. Width is characterWidth times the byte count: two characters at x = 10 with a
    // width of 6 centre on 16. A UTF-8 degree sign counts as two bytes, so a pitch label's x comes
    // out slightly off; the tests only ask whether that label is present.
    std::map<std::string, CanvasPoint> centres;
    for (const auto& r : c.records)
        if (r.kind == RecordingCanvas::Kind::Text)
            centres[r.text] = {r.points[0].x + c.characterWidth * static_cast<double>(r.text.size()) / 2.0,
                               r.points[0].y + r.font.height / 2.0};
    return centres;
}

// The margin of 1 lets an outline touch the edge of the box. A failed ASSERT returns from this
// helper only, so the calling test carries on with its own checks.
void ExpectInsideAndFinite(const RecordingCanvas& c)
{
    for (const auto& r : c.records)
        for (const auto& p : r.points) {
            // The box of a whole ellipse may reach outside the canvas even when the drawn part of
            // the arc does not, so its points say nothing about the limits.
            if (r.kind == RecordingCanvas::Kind::Arc)  // the box of the whole ellipse
                continue;
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_GE(p.x, -1.0);
            EXPECT_LE(p.x, W + 1.0);
            EXPECT_GE(p.y, -1.0);
            EXPECT_LE(p.y, H + 1.0);
        }
}

// Builds a beam sketch from values ordered C1, spans, C2, so at least two are expected. {0, 3000,
// 6000, 3000, 0} gives count 3, the labels C1, L1, L2, L3, C2 and the supports S1 to S4. Loads,
// pitch and heights keep their defaults for the caller to set.
StructureSketch Beam(StructureSketch::Family family, const std::vector<double>& values)
{
    StructureSketch s;
    s.family = family;
    // The size is made signed before the subtraction, so a list shorter than two gives a negative
    // count and no supports instead of wrapping to a huge number.
    s.count = static_cast<int>(values.size()) - 2;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // C1 takes index 0, which is why the index of a span is also its number.
        const std::string label =
            i == 0 ? "C1" : i + 1 == values.size() ? "C2" : "L" + std::to_string(i);
        s.lengths.emplace_back(label, values[i]);
    }
    for (int j = 1; j <= s.count + 1; ++j)
        s.supports.push_back("S" + std::to_string(j));
    return s;
}

TEST(WizardPicture, PictureNamesChooseTheSchematic)
{
    // In these rows a second number above ten means loads, with the count in its last digit: 12 is
    // two spans with loads. A trailing b depends on the family: second form for 5_11b and 3_12B,
    // mono-pitch for 6_2b. Only 5_11b clears sectionTilted, which stays true even for names that
    // fall back to the own structure.
    const struct {
        const char* name;
        StructureSketch::Family family;
        int count;
        bool loads, monoPitch, secondForm, sectionTilted;
    } cases[] = {
        {"modules\\Wizard_1_3.bmp", StructureSketch::Floor, 3, false, false, false, true},
        {"modules\\Wizard_1_12.bmp", StructureSketch::Floor, 2, true, false, false, true},
        {"modules\\Wizard_2_1.bmp", StructureSketch::Roof, 1, false, false, false, true},
        {"modules\\Wizard_5_11b.bmp", StructureSketch::RoofTilted, 1, true, false, true, false},
        {"modules\\Wizard_5_11a.bmp", StructureSketch::RoofTilted, 1, true, false, false, true},
        {"modules\\Wizard_6_2b.bmp", StructureSketch::Tapered, 2, false, true, false, true},
        {"modules\\Wizard_6_2.bmp", StructureSketch::Tapered, 2, false, false, false, true},
        {"modules\\Wizard_3_12B.bmp", StructureSketch::Column, 2, true, false, true, true},
        {"modules\\Wizard_3_11A.bmp", StructureSketch::Column, 1, true, false, false, true},
        // Nothing chosen, an unknown family or a broken name: the own structure.
        {"", StructureSketch::Own, 0, false, false, false, true},
        {"modules\\Wizard_9_1.bmp", StructureSketch::Own, 0, false, false, false, true},
        {"modules\\Wizard_1_.bmp", StructureSketch::Own, 0, false, false, false, true},
        {"modules\\Wizard_99999999_1.bmp", StructureSketch::Own, 0, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StructureSketch s = windows::SketchOfPictureName(c.name);
        EXPECT_EQ(s.family, c.family);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.loads, c.loads);
        EXPECT_EQ(s.monoPitch, c.monoPitch);
        EXPECT_EQ(s.secondForm, c.secondForm);
        EXPECT_EQ(s.sectionTilted, c.sectionTilted);
    }
}

// Supports sit at the span ends, so the distances between the support
// labels follow the spans.
TEST(WizardPicture, SpansFollowTheValues)
{
    // Each row needs one ratio per span and no more. The lookup below reads support i + 2, and a
    // surplus ratio would ask the map for a support that does not exist and throw.
    const struct {
        StructureSketch::Family family;
        std::vector<double> values;  // C1, L1.., C2
        std::vector<double> ratios;  // distance S(i+1)-S(i) over S2-S1
    } cases[] = {
        // 3000, 6000, 3000: the middle span twice the first.
        {StructureSketch::Floor, {0, 3000, 6000, 3000, 0}, {1.0, 2.0, 1.0}},
        {StructureSketch::Floor, {600, 2000, 5000, 600}, {1.0, 2.5}},
        // Roof lengths are measured horizontally: the same ratios at any pitch.
        {StructureSketch::Roof, {500, 4000, 2000, 500}, {1.0, 0.5}},
        {StructureSketch::Tapered, {0, 8000, 12000, 0}, {1.0, 1.5}},
        // An unreadable (0) span takes the mean of the others: 4000.
        {StructureSketch::Floor, {0, 2000, 0, 6000, 0}, {1.0, 2.0, 3.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.size());
        StructureSketch s = Beam(c.family, c.values);
        // All rows get the same pitch, so the horizontal ratios have to hold for a sloping member
        // too.
        s.pitch = 20.0;
        RecordingCanvas canvas;
        windows::DrawStructureSketch(canvas, s, W, H);
        ExpectInsideAndFinite(canvas);
        const auto at = TextCentres(canvas);
        // Cantilevers of length 0 are in this list as well, so C1 and C2 must be labelled even
        // when there is nothing to measure.
        for (const auto& [label, value] : s.lengths)
            EXPECT_TRUE(at.count(label)) << label;
        // ASSERT rather than EXPECT, because at() below throws for a missing support.
        for (const auto& label : s.supports)
            ASSERT_TRUE(at.count(label)) << label;
        const double first = at.at("S2").x - at.at("S1").x;
        // Proves that S2 lies to the right of S1 and keeps the divisions below away from zero.
        ASSERT_GT(first, 10.0);
        for (std::size_t i = 0; i < c.ratios.size(); ++i) {
            const double d = at.at("S" + std::to_string(i + 2)).x - at.at("S" + std::to_string(i + 1)).x;
            EXPECT_NEAR(d / first, c.ratios[i], 0.01) << i;
        }
    }
}

TEST(WizardPicture, RoofBeamRisesAtItsPitch)
{
    // At 60 degrees the rise is about 1.73 times the run, so a height of 190 leaves a run of
    // roughly 110 at most. The steep case therefore checks that the height limits the scale, not
    // just the width.
    for (double pitch : {5.0, 30.0, 60.0}) {
        SCOPED_TRACE(pitch);
        StructureSketch s = Beam(StructureSketch::Roof, {0, 4000, 4000, 0});
        s.pitch = pitch;
        RecordingCanvas canvas;
        windows::DrawStructureSketch(canvas, s, W, H);
        ExpectInsideAndFinite(canvas);
        // The member is the first polygon: bottom edge from the first point
        // to the second; its slope is tan(pitch) (device y downwards).
        const RecordingCanvas::Record* beam = nullptr;
        // Depends on drawing order: a polygon drawn ahead of the member would be measured in its
        // place.
        for (const auto& r : canvas.records)
            if (r.kind == RecordingCanvas::Kind::Polygon && !beam)
                beam = &r;
        ASSERT_NE(beam, nullptr);
        const double run = beam->points[1].x - beam->points[0].x;
        const double rise = beam->points[0].y - beam->points[1].y;
        // Holds only if x and y share one scale. At 30 degrees a run of 100 must rise 57.7.
        EXPECT_NEAR(rise / run, std::tan(pitch * 3.14159265358979 / 180.0), 1e-9);
        char text[32];
        // The two escaped bytes are the degree sign in UTF-8, so a pitch of 30 is looked up as
        // "30.0" followed by that sign.
        std::snprintf(text, sizeof text, "%.1f\xC2\xB0", pitch);
        EXPECT_TRUE(TextCentres(canvas).count(text)) << text;
    }
}

TEST(WizardPicture, ColumnSegmentsFromTheBottom)
{
    StructureSketch s;
    s.family = StructureSketch::Column;
    // The first entry is the lowest segment. Count is not set, so the segments have to come from
    // this list alone.
    s.lengths = {{"L1", 3000.0}, {"L2", 1000.0}};
    RecordingCanvas canvas;
    windows::DrawStructureSketch(canvas, s, W, H);
    ExpectInsideAndFinite(canvas);
    const auto at = TextCentres(canvas);
    // Bottom at 0.85 H = 161.5, top at 0.12 H = 22.8: 138.7 for 4000 mm.
    // L1 centred 1500 mm up: 161.5 - 52.0125; L2 3500 mm up: 161.5 - 121.3625.
    ASSERT_TRUE(at.count("L1") && at.count("L2"));
    EXPECT_NEAR(at.at("L1").y, 161.5 - 52.0125, 1e-6);
    EXPECT_NEAR(at.at("L2").y, 161.5 - 121.3625, 1e-6);
}

// The column stands clamped or pinned at its base and is held sideways
// only where two segments meet: its top is free, as the model it builds.
TEST(WizardPicture, ColumnIsHeldSidewaysOnlyWhereSegmentsMeet)
{
    // Bottom at 0.85 H = 161.5, top at 0.12 H = 22.8 (138.7 for the whole
    // height); the column's right edge at 0.42 W + 0.03 W = 135.
    const struct {
        std::vector<double> lengths;
        std::vector<double> heldAt;  // y of each lateral support
    } cases[] = {
        {{3000.0}, {}},
        {{3000.0, 1000.0}, {161.5 - 104.025}},                // 3000 / 4000 x 138.7
        {{1000.0, 1000.0, 2000.0}, {161.5 - 34.675, 161.5 - 69.35}},  // 1/4 and 2/4 of 138.7
    };
    for (const auto& c : cases) {
        StructureSketch s;
        s.family = StructureSketch::Column;
        for (std::size_t i = 0; i < c.lengths.size(); ++i)
            s.lengths.emplace_back("L" + std::to_string(i + 1), c.lengths[i]);
        RecordingCanvas canvas;
        windows::DrawStructureSketch(canvas, s, W, H);
        std::vector<double> held;
        // A lateral support is recognised as a three-point polygon whose first point lies on the
        // column's right edge. Any other triangle starting there would be counted too.
        for (const auto& r : canvas.records)
            if (r.kind == RecordingCanvas::Kind::Polygon && r.points.size() == 3 &&
                std::fabs(r.points[0].x - 135.0) < 1e-6)
                held.push_back(r.points[0].y);
        // Stops before the loop indexes heldAt by the drawn count. The comparison is by position,
        // so supports must be drawn from the bottom up.
        ASSERT_EQ(held.size(), c.heldAt.size()) << c.lengths.size();
        for (std::size_t i = 0; i < held.size(); ++i)
            EXPECT_NEAR(held[i], c.heldAt[i], 1e-6) << c.lengths.size();
    }
}

TEST(WizardPicture, LoadsAndTaperedHeightsAreLabelled)
{
    // The lambdas are called on the spot, so each row can adjust a finished sketch inside the
    // initialiser. The third row is used again by index after the loop; keep the mono-pitch case
    // there when adding rows.
    const struct {
        StructureSketch sketch;
        std::vector<std::string> labels;
    } cases[] = {
        {[] {
             auto s = Beam(StructureSketch::Floor, {0, 4000, 0});
             s.loads = true;
             return s;
         }(),
         {"q", "C1", "L1", "C2", "S1", "S2"}},
        {[] {
             auto s = Beam(StructureSketch::Tapered, {0, 10000, 0});
             s.heightStart = 600, s.heightEnd = 600, s.heightRidge = 1400;
             return s;
         }(),
         {"H1", "H2", "H3", "L1"}},
        {[] {
             auto s = Beam(StructureSketch::Tapered, {0, 10000, 0});
             s.monoPitch = true;
             s.heightStart = 500, s.heightEnd = 1500;
             return s;
         }(),
         {"H1", "H2", "L1"}},
        {[] {
             StructureSketch s;
             s.family = StructureSketch::Column;
             s.loads = true;
             s.lengths = {{"L1", 3000.0}};
             return s;
         }(),
         {"N", "w", "L1"}},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas;
        windows::DrawStructureSketch(canvas, c.sketch, W, H);
        ExpectInsideAndFinite(canvas);
        const auto at = TextCentres(canvas);
        for (const auto& label : c.labels)
            EXPECT_TRUE(at.count(label)) << label;
    }
    // A mono-pitch beam shows no ridge.
    RecordingCanvas canvas;
    windows::DrawStructureSketch(canvas, cases[2].sketch, W, H);
    EXPECT_FALSE(TextCentres(canvas).count("H3"));
}

TEST(WizardPicture, TooSmallOrNonFiniteBoxDrawsNothing)
{
    const StructureSketch s = Beam(StructureSketch::Floor, {0, 4000, 0});
    // The last width overflows to infinity. NaN compares false with everything, so a plain "not
    // above zero" test would not catch it.
    for (double w : {0.0, -5.0, std::nan(""), 1e308 * 10.0}) {
        RecordingCanvas canvas;
        windows::DrawStructureSketch(canvas, s, w, H);
        EXPECT_TRUE(canvas.records.empty());
    }
}

// The page's own fields drive the picture.
struct WizardPage : ::testing::Test {
    // Members are destroyed in reverse order: p goes before the directory its path lies in, and
    // services before the dialogs it points to.
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;
    platform::Services services;
    int result = -1;
    void SetUp() override
    {
        // The data files are copied first, so the directory is already filled when p is built on a
        // path inside it. That is why p is a pointer and not a plain member.
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        services.dialogs = &dialogs;
        services.makeTimer = [] { return std::unique_ptr<platform::Timer>(new platform::ManualTimer); };
    }
};

TEST_F(WizardPage, EveryPageDrawsItsFields)
{
    // Kinds 11, 12 and 13 must give the same families as 1, 2 and 3. Only kind 2 is tried with
    // several variants.
    const struct {
        int kind, variant;
        StructureSketch::Family family;
    } pages[] = {{1, 1, StructureSketch::Floor},  {11, 1, StructureSketch::Floor},
                 {2, 1, StructureSketch::Roof},   {12, 1, StructureSketch::Roof},
                 {2, 2, StructureSketch::RoofTilted}, {2, 3, StructureSketch::Tapered},
                 {3, 1, StructureSketch::Column}, {13, 1, StructureSketch::Column},
                 {4, 1, StructureSketch::Own}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.kind * 10 + page.variant);
        // All pages share p, so each row sets the variant before its form is built; otherwise the
        // column rows would inherit 3 from the tapered one.
        p->roofVariant = page.variant;
        TPikarakenneFRM w(nullptr, *p, page.kind, result, 1, &services);
        w.FormShow();
        const StructureSketch s = windows::SketchOfWizard(w);
        EXPECT_EQ(s.family, page.family);
        RecordingCanvas canvas;
        windows::DrawStructureSketch(canvas, s, W, H);
        ExpectInsideAndFinite(canvas);
        EXPECT_FALSE(canvas.records.empty());
        const auto at = TextCentres(canvas);
        for (const auto& f : w.L)
            if (f.visible && page.kind != 4) {
                // Only the part before the colon is drawn. A label without a colon is compared
                // whole, since substr then runs to the end.
                EXPECT_TRUE(at.count(f.label.substr(0, f.label.find(':')))) << f.label;
            }
        // The remainder by ten leaves out both column kinds, 3 and 13, whose support fields are
        // not expected as labels. Kind 4 is held only to its family, the box and drawing
        // something.
        for (const auto& f : w.S)
            if (f.visible && page.kind % 10 != 3 && page.kind != 4) {
                EXPECT_TRUE(at.count(f.label.substr(0, f.label.find(':')))) << f.label;
            }
    }
}

TEST_F(WizardPage, TypedSpansAndSupportCountRedrawThePicture)
{
    TPikarakenneFRM w(nullptr, *p, 1, result, 1, &services);
    w.FormShow();
    // The spans are set before the texts are typed, so that L[0] to L[4] stand for C1, L1, L2, L3
    // and C2.
    w.SupportsChange(2);  // three spans
    w.L[0].text = "0";
    w.L[1].text = "2000";
    w.L[2].text = "4000";
    w.L[3].text = "2000";
    w.L[4].text = "0";
    const StructureSketch s = windows::SketchOfWizard(w);
    // Guards the indexing below; the two zero cantilevers must still count among the five.
    ASSERT_EQ(s.lengths.size(), 5u);
    EXPECT_EQ(s.lengths[0].first, "C1");
    EXPECT_EQ(s.lengths[2], std::make_pair(std::string("L2"), 4000.0));
    EXPECT_EQ(s.lengths[4].first, "C2");
    EXPECT_EQ(s.supports, (std::vector<std::string>{"S1", "S2", "S3", "S4"}));
    RecordingCanvas canvas;
    windows::DrawStructureSketch(canvas, s, W, H);
    const auto at = TextCentres(canvas);
    EXPECT_NEAR((at.at("S3").x - at.at("S2").x) / (at.at("S2").x - at.at("S1").x), 2.0, 0.01);
}

} // namespace
