// Every quick-structure type of the shipped model file, generated and then
// analysed: the generated member, loads and combinations form a frame model
// that solves.
#include "mallinluonti_fixture.h"

#include "FrameModelWriter.h"
#include "SectionServices.h"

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
    EXPECT_EQ(RunAnalysis(*p, services, models, texts), 0) << Messages(texts);
}

} // namespace
