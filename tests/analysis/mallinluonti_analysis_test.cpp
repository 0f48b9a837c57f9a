// Every quick-structure type of the shipped model file, generated and then
// analysed: the generated member, loads and combinations form a frame model
// that solves.
#include "mallinluonti_fixture.h"

#include "FrameModelWriter.h"
#include "SectionServices.h"

#include <cmath>

namespace {

using GeneratedAnalysis = GeneratorTest;

std::string Messages(const CalculationTexts& texts)
{
    std::string all;
    for (const auto& line : texts.output)
        all += line + "\n";
    return all;
}

TEST_F(GeneratedAnalysis, EveryShippedTypeAnalyses)
{
    const struct {
        int type, variant;
    } types[] = {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {4, 1}};
    for (const auto& t : types) {
        SCOPED_TRACE(testing::Message() << "type " << t.type << " variant " << t.variant);
        Select(t.type, t.variant);
        Generate(t.type);
        // A glulam section large enough for every shipped member: C24-like
        // stiffness, 140 x 400 mm, self weight in load case 1.
        const SectionServices services = RectangularSectionServices(140.0, 400.0, 11000.0, 690.0, 420.0, 1);
        FrameModels models;
        CalculationTexts texts;
        const int result = RunAnalysis(*p, services, models, texts);
        EXPECT_EQ(result, 0) << Messages(texts);
        EXPECT_EQ(p->calculated, 1);
        EXPECT_GT(p->workingLoads.combinations.CountCombinations(-1), 0);
    }
}

TEST_F(GeneratedAnalysis, FloorBeamOverTwoSpansAnalyses)
{
    Select(1);
    auto list = List({{101, 2}, {111, 3000}, {112, 4000}});
    gen->ApplyParameterList(1, &list);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    ASSERT_EQ(gen->GenerateLoads(1, 0, 1), MallinLuonti::Done);
    FrameModels models;
    CalculationTexts texts;
    const SectionServices services = RectangularSectionServices(90.0, 300.0, 11000.0, 690.0, 420.0, 1);
    ASSERT_EQ(RunAnalysis(*p, services, models, texts), 0) << Messages(texts);
    // Load case 1 of the frame model: the generated 0.5 kN/m2 over the
    // member's spacing of 1000 mm and the self weight 90 x 300 mm x
    // 420 kg/m3 x 9.81, over 7000 mm.
    const double selfWeight = 90.0 * 300.0 * 420.0e-9 * 9.81;  // N/mm
    const double total = (0.5 + selfWeight) * 7000.0;          // N
    double sum = 0.0;
    for (int support = 1; support <= 3; ++support) {
        double r6[6];
        models.Model(1).SupportReactions(support, 1, r6);
        sum += r6[1];
    }
    // The model text carries the self weight rounded (0.11125 N/mm): 0.05 N.
    EXPECT_NEAR(sum, total, 0.05);
}

// The same through the project's own section services and frame models, as
// the main window's analysis step runs it.
TEST_F(GeneratedAnalysis, EveryShippedTypeAnalysesWithTheProjectsSection)
{
    const struct {
        int type, variant;
    } types[] = {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {4, 1}};
    for (const auto& t : types) {
        SCOPED_TRACE(testing::Message() << "type " << t.type << " variant " << t.variant);
        Select(t.type, t.variant);
        Generate(t.type);
        CalculationTexts texts;
        EXPECT_EQ(RunAnalysis(*p, texts), 0) << Messages(texts);
    }
}

// A purlin (roof variant 2) is a level member whose section is tilted with
// the roof or stands upright. Either way each of its two supports takes half
// the vertical load, as the resultant of its y and z reactions, and nothing
// along the member: the snow s mu cos(p) B per mm (B measured along the
// slope) and the permanent load q B plus the self weight w, whose y and z
// parts must act the same way as the permanent load's.
TEST_F(GeneratedAnalysis, PurlinCarriesItsLoadsVerticallyWhetherTiltedOrUpright)
{
    const double L = 4000.0, pitch = 20.0, B = 1000.0;
    for (int upright : {0, 1}) {
        SCOPED_TRACE(upright);
        Select(2, 2);
        gen->ApplyParameters(2);
        SetInt(2, 2, 5, upright);
        auto list = List({{101, 1}, {111, L}, {151, pitch}, {131, B}});
        gen->ApplyParameterList(2, &list);
        ASSERT_EQ(gen->BuildGeometry(2), MallinLuonti::Done);
        ASSERT_EQ(gen->GenerateLoads(2, 0, 1), MallinLuonti::Done);
        EXPECT_DOUBLE_EQ(p->geometry.pitchAngle, 0.0);
        EXPECT_DOUBLE_EQ(p->geometry.tilt, upright ? 0.0 : pitch);
        CalculationTexts texts;
        ASSERT_EQ(RunAnalysis(*p, texts), 0) << Messages(texts);
        const double a = std::cos(pitch * M_PI / 180.0);
        const double snow = GetReal(2, 3, 2) * GetReal(2, 3, 4) * a * B * 0.001;  // N/mm
        // The self weight w: the working set's own rows (copy group 0) in case 1.
        const KuormaVektori& work = p->workingLoads;
        double wy = 0.0, wz = 0.0;
        for (int r = 0; r < work.rowCount; ++r)
            if (work.GetInt(r, LoadCaseCol) == 0 && work.GetInt(r, LoadCopyGroupCol) == 0)
                (std::abs(work.GetInt(r, LoadDirectionCol)) == 3 ? wz : wy) += work.GetReal(r, LoadQ1);
        const double w = std::hypot(wy, wz);
        ASSERT_GT(w, 0.0);
        const double permanent = GetReal(2, 3, 0) * B * 0.001 + w;
        double r6[6];
        for (int support : {1, 2}) {
            p->frameModel1.SupportReactions(support, 2, r6);  // working case 2: snow
            EXPECT_NEAR(std::hypot(r6[1], r6[2]), snow * L / 2.0, 0.01);
            EXPECT_NEAR(r6[0], 0.0, 0.01);
            p->frameModel1.SupportReactions(support, 1, r6);  // working case 1: permanent
            EXPECT_NEAR(std::hypot(r6[1], r6[2]), permanent * L / 2.0, 0.01);
        }
    }
}

} // namespace
