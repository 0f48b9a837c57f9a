// The design calculation without a window: fire then normal design of a
// generated floor beam, the placement pre-check and a failed analysis.
#include "HeadlessRun.h"
#include "resultsfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif

using namespace resultstest;

namespace {

// The generated C24 floor beam of the examples: one span of 4.2 m on two
// supports of no width, members 600 mm apart, in service class 1; the
// section is made 45 x 245.
void OpenFloorBeam(Project& p)
{
    std::string message;
    ASSERT_GE(p->LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message), 0) << message;
    p->profiles.activeRow = p->profiles.FindByName("45x245");
    ASSERT_TRUE(p->profiles.HasSection());
}

// Multiplies the imposed area load of the floor beam's generator values.
void ScaleImposedLoad(QELPUU_data& p, double factor)
{
    constexpr int ThirdSetRow = 2, ImposedLoad = 3;
    std::vector<double> r(p.modelFile.paramReals.Row(ThirdSetRow)->reals);
    r[ImposedLoad] *= factor;
    p.modelFile.paramReals.SetRow(ThirdSetRow, nullptr, r, nullptr);
}

std::array<double, 25> SectionReals(const QELPUU_data& p)
{
    std::array<double, 25> reals{};
    p.GetCurrentSectionRow(nullptr, reals.data());
    return reals;
}

// The largest ultimate utilisation of the floor beam by hand, imposed load
// q [kN/m2] (generated: dead 0.5 and partitions 0.5 kN/m2, self weight of
// 420 kg/m3; default combination LC2 = 1.35 G + 1.35 G2 + 1.5 Q):
//   self weight 45 x 245 x 420e-9 x 9.81 = 0.04543 N/mm
//   LC2 line load w = 1.35 (0.04543 + 0.5 x 0.6) + 1.35 x 0.5 x 0.6 + 1.5 q x 0.6
//   M = w L^2 / 8, W = 45 x 245^2 / 6 = 450 187.5 mm3, sigma = M / W
//   fm,d = kmod fm,k / gammaM = 0.8 x 24 / 1.3 = 14.77 N/mm2 (medium-term, service class 1; kh = 1 for h >= 150)
//   shear: 1.5 V / (kcr b h) with kcr 0.67 against 0.8 x 4.0 / 1.3 stays near half of bending
double BendingUtilisationByHand(double q)
{
    const double selfWeight = 45.0 * 245.0 * 420e-9 * 9.81;
    const double w = 1.35 * (selfWeight + 0.5 * 0.6) + 1.35 * 0.5 * 0.6 + 1.5 * q * 0.6;
    const double M = w * 4200.0 * 4200.0 / 8.0;
    const double sigma = M / (45.0 * 245.0 * 245.0 / 6.0);
    return 100.0 * sigma / (0.8 * 24.0 / 1.3);
}

bool MemberChecksWriteRows(QELPUU_data& p)
{
    return p.stressResults.rowCount > 0;
}

} // namespace

TEST(HeadlessRun, GeneratedFloorBeamPassesAtTheHandWorkedUtilisationAndFailsUnderTwiceTheImposedLoad)
{
    Project p;
    OpenFloorBeam(p);
    p->coldSettings.slsDesign = 0;
    p->fireSettings.situationActive = 0;
    const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    ASSERT_TRUE(MemberChecksWriteRows(*p)) << "the member checks wrote no rows: the run has nothing to check";
    EXPECT_EQ(out.pass, 1);
    EXPECT_NEAR(out.totalUtilisation, BendingUtilisationByHand(2.0), 0.5);  // 88.6 %

    ScaleImposedLoad(*p, 2.0);
    const DesignOutcome twice = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    EXPECT_EQ(twice.pass, 0);
    EXPECT_NEAR(twice.totalUtilisation, BendingUtilisationByHand(4.0), 0.8);  // 148 %
}

TEST(HeadlessRun, FireThenNormalDesignLeavesTheProjectInTheNormalSituation)
{
    Project p;
    OpenFloorBeam(p);
    p->coldSettings.slsDesign = 0;
    p->fireSettings.slsDesign = 0;
    const std::array<double, 25> before = SectionReals(*p);
    DesignRequest both;
    both.normal = true;
    both.fire = true;
    const DesignOutcome out = RunDesignCalculation(*p, both);
    ASSERT_EQ(out.tree.children.size(), 2u);
    // The normal node first, the fire node after it, although fire runs first.
    EXPECT_EQ(out.tree.children[0]->text.rfind("Normal design (", 0), 0u) << out.tree.children[0]->text;
    EXPECT_EQ(out.tree.children[1]->text.rfind("Fire design (", 0), 0u) << out.tree.children[1]->text;
    EXPECT_TRUE(out.tree.children[0]->open);
    EXPECT_EQ(p->designSituation, 1);
    EXPECT_EQ(p->materials.situation, 1);
    EXPECT_EQ(p->designVariablesActive, 1);
    EXPECT_EQ(SectionReals(*p), before);
    EXPECT_EQ(p->calculated, 1);
    // Each situation ran its own analysis: the working set holds the normal
    // combinations of the last one.
    EXPECT_GT(p->workingLoads.combinations.CountCombinations(DesignUltimate), 0);
}

TEST(HeadlessRun, BrokenPlacementRuleRunsNoSituationAndFails)
{
    Project p;
    OpenFloorBeam(p);
    p->settings.SetOrAdd(651, 1.0);
    const double hole[] = {50.0, 80.0, 80.0, 0.0, 0.0};
    p->holes.AddRow(nullptr, hole, nullptr);
    int calls = 0;
    DesignCheckServices rules = DesignCheckServices::Neutral();
    rules.HolePlacementRules = [&calls](QELPUU_data&, CSVTiedosto* file, int, const Qelalkio*) {
        ++calls;
        if (file)
            file->AddRow(1, "Hole 1: too close to the support");
        return -1;
    };
    p->SetDesignCheckServices(rules);
    const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    EXPECT_TRUE(out.placementFailed);
    EXPECT_EQ(out.pass, 0);
    EXPECT_DOUBLE_EQ(out.totalUtilisation, NoResultTotal);
    EXPECT_TRUE(out.tree.children.empty());
    EXPECT_GE(calls, 1);
}

TEST(HeadlessRun, FailedAnalysisGivesNoResultWithTheSolverMessages)
{
    Project p;
    OpenFloorBeam(p);
    p->coldSettings.slsDesign = 0;
    p->fireSettings.situationActive = 0;
    // Both supports free to move vertically: the member is a mechanism.
    for (int r = 0; r < p->geometry.rowCount; ++r) {
        std::vector<int> ints(p->geometry.Row(r)->ints);
        ints[GeometryInt::Fixity] = FixityFreeInY;
        p->geometry.SetRow(r, nullptr, nullptr, ints);
    }
    const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    EXPECT_EQ(p->calculated, 0);
    EXPECT_EQ(out.pass, 0);
    EXPECT_DOUBLE_EQ(out.totalUtilisation, NoResultTotal);
    EXPECT_FALSE(out.solverMessages.empty());
    ASSERT_EQ(out.tree.children.size(), 1u);
    EXPECT_EQ(out.tree.children[0]->picture, PictureFailed);
    EXPECT_EQ(out.tree.children[0]->text, "Normal design (999 %)");
}

TEST(HeadlessRun, ErrorLineOfTheDesignRulesGivesNoResultAndFails)
{
    Project p;
    OpenFloorBeam(p);
    p->coldSettings.slsDesign = 0;
    p->fireSettings.situationActive = 0;
    const DesignOutcome clean = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    EXPECT_TRUE(clean.ruleErrors.empty());
    // A design rule that always answers the error value 999.
    std::vector<std::string> lines = p->vocabulary.TextLines();
    for (const char* line : {"[ ==== 1061 ==== ]", "This member cannot be designed here.", "[ ==== 1071 ==== ]", "999"})
        lines.push_back(line);
    p->vocabulary.LoadTextsFromLines(lines);
    const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    EXPECT_EQ(out.pass, 0);
    EXPECT_DOUBLE_EQ(out.totalUtilisation, NoResultTotal);
    EXPECT_DOUBLE_EQ(p->TotalUtilisation(), NoResultTotal);
    EXPECT_EQ(out.ruleErrors, std::vector<std::string>{"This member cannot be designed here."});
}
