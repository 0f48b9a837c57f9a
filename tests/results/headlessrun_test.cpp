// The design calculation without a window: fire then normal design of a
// generated floor beam, the placement pre-check and a failed analysis.
#include "BucklingFactors.h"
#include "CombinationResults.h"
#include "HeadlessRun.h"
#include "DesignServices.h"
#include "DesignTotal.h"
#include "ResultFile.h"
#include "resultsfixture.h"

#include <gtest/gtest.h>

#include "heldfiles.h"
#include "textfile.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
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
double BendingUtilisationByHand(double q, double imposedFactor = 1.5)
{
    const double selfWeight = 45.0 * 245.0 * 420e-9 * 9.81;
    const double w = 1.35 * (selfWeight + 0.5 * 0.6) + 1.35 * 0.5 * 0.6 + imposedFactor * q * 0.6;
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

// The least number of result points the program takes (4; an input file,
// setting 91 and key 1091 refuse fewer) still holds midspan of a single
// span: x = 0, 1050, 2100 (midspan), 3150 mm. Under 5 kN/m2 the floor beam
// fails at the hand-worked bending utilisation (q = 5: w = 5.3713 N/mm,
// M = 11.844e6 Nmm, sigma = 26.31 N/mm2: 178.1 %) with 4 points as with 40.
TEST(HeadlessRun, TheLeastResultPointsStillCheckMidspan)
{
    for (const int points : {4, 40}) {
        Project p;
        OpenFloorBeam(p);
        p->coldSettings.slsDesign = 0;
        p->fireSettings.situationActive = 0;
        ScaleImposedLoad(*p, 2.5);
        p->requestedResultPoints = points;
        const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
        EXPECT_EQ(out.pass, 0) << points;
        EXPECT_NEAR(out.totalUtilisation, BendingUtilisationByHand(5.0), 0.8) << points;
    }
}

// The data files of a design run are read from memory while they do not
// change, and an edit is seen by the next run: the imposed load's factor of
// the default combination LC2 in default_floor.dat is edited by hand from
// 1.5 to 1.8 between two runs (in place, same size), then written back by
// the program. By hand (see BendingUtilisationByHand) with q = 2 kN/m2:
//   w = 1.35 (0.04543 + 0.3) + 1.35 x 0.3 + 1.8 x 2 x 0.6 = 3.0313 N/mm
//   M = 3.0313 x 4200^2 / 8 = 6.684e6 Nmm, sigma = 6.684e6 / 450187.5 = 14.85
//   utilisation 14.85 / 14.77 = 100.5 % (88.6 % with 1.5)
TEST(HeadlessRun, AnEditOfADataFileBetweenTwoRunsIsSeenByTheSecond)
{
    Project p;
    // Copied files are held once their times lie a clock tick behind.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    OpenFloorBeam(p);
    p->coldSettings.slsDesign = 0;
    p->fireSettings.situationActive = 0;
    const CSVTiedosto* defaults = p->modelFile.DefaultFile(1);
    ASSERT_NE(defaults, nullptr);
    const std::string file = defaults->FileName();
    ASSERT_EQ(textfile::fileNameOf(file), "default_floor.dat");
    std::vector<std::string> original;
    ASSERT_EQ(textfile::readLines(file, original), 0);

    const DesignOutcome first = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    EXPECT_NEAR(first.totalUtilisation, BendingUtilisationByHand(2.0), 0.5);
    const auto opens = textfile::readOpenCount();
    const DesignOutcome again = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    EXPECT_EQ(textfile::readOpenCount(), opens) << "an unchanged data file was opened again";
    EXPECT_EQ(again.totalUtilisation, first.totalUtilisation);

    std::string text = testutil::readAll(file);
    const std::size_t at = text.find("LC2;1;0;2;1.500;");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 16, "LC2;1;0;2;1.800;");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const DesignOutcome edited = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    EXPECT_NEAR(edited.totalUtilisation, BendingUtilisationByHand(2.0, 1.8), 0.5);

    ASSERT_EQ(textfile::writeLinesAtomic(file, original), 0);
    const DesignOutcome back = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    EXPECT_EQ(back.totalUtilisation, first.totalUtilisation);
    EXPECT_EQ(back.pass, first.pass);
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
    EXPECT_EQ(out.noResultReason, "a placement rule of a hole or notch is broken");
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
    EXPECT_EQ(out.noResultReason, "the frame analysis of the member gave no result");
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
    EXPECT_EQ(out.noResultReason, "a design rule gave an error: This member cannot be designed here.");
    EXPECT_EQ(clean.noResultReason, "");
}

// The shipped examples and the templates of new models are sized for their
// own loads: designed with every check the program runs they pass, and the
// roof members carry no floor-vibration check.
TEST(HeadlessRun, ShippedExamplesAndTemplatesPass)
{
    struct Case {
        std::string file;
        bool roof;
    };
    Project folder;
    const std::string examples = std::string(VELTRANO_EXAMPLES) + "/";
    const std::string data = folder.dir.file("EC5_EN") + "/";
    const Case cases[] = {
        {examples + "floor-beam.s01", false},
        {examples + "roof-beam.s01", true},
        {examples + "column.s01", false},
        {data + "template-floor-beam.s01", false},
        {data + "template-roof-beam.s01", true},
        {data + "template-roof-beam-2.s01", true},
        {data + "template-tapered-roof-beam.s01", true},
        {data + "template-column.s01", false},
        {data + "template-own-structure.s01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Project p;
        std::string message;
        ASSERT_GE(p->LoadInputFile(c.file, &message), 0) << message;
        ASSERT_TRUE(p->profiles.HasSection());
        p->SetDesignCheckServices(MakeDesignCheckServices());
        if (c.roof) {
            EXPECT_EQ(p->coldSettings.vibrationCheckOn, 0);
        }
        const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
        EXPECT_FALSE(out.placementFailed);
        EXPECT_TRUE(out.ruleErrors.empty()) << (out.ruleErrors.empty() ? "" : out.ruleErrors.front());
        EXPECT_EQ(out.pass, 1) << DumpDesignTree(out.tree);
        EXPECT_GT(out.totalUtilisation, 10.0);
        EXPECT_LE(out.totalUtilisation, 100.0);
    }
}

// The shipped column and the column template stand clamped at their base
// with a free top (a cantilever): both are designed for buckling about both
// axes with the buckling length 2 L (EN 1995-1-1 6.3.2), GL24h (fc,0,k 24,
// E0,05 9600, beta_c 0.1):
//   example 140 x 270, L = 2700: Lc = 5400
//     y: i = 270 / sqrt(12) = 77.94, lambda = 69.28, lambda,rel = 69.28 / pi x sqrt(24 / 9600) = 1.1027,
//        k = 0.5 (1 + 0.1 (1.1027 - 0.3) + 1.1027^2) = 1.1481, kc = 1 / (k + sqrt(k^2 - 1.1027^2)) = 0.6813
//     z: i = 140 / sqrt(12) = 40.41, lambda = 133.62, lambda,rel = 2.1266, k = 2.8524, kc = 0.2104
//   template 140 x 225, L = 3000: Lc = 6000
//     y: i = 64.95, lambda = 92.38, lambda,rel = 1.4702, k = 1.6393, kc = 0.4230
//     z: lambda = 148.46, lambda,rel = 2.3628, k = 3.3946, kc = 0.1715
TEST(HeadlessRun, ShippedColumnsAreDesignedAsCantilevers)
{
    struct Case {
        std::string file;
        const char* section;
        double length;
        double kcY, kcZ;
    };
    Project folder;
    const Case cases[] = {
        {std::string(VELTRANO_EXAMPLES) + "/column.s01", "140x270", 2700.0, 0.6813, 0.2104},
        {folder.dir.file("EC5_EN") + "/template-column.s01", "140x225", 3000.0, 0.4230, 0.1715},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Project p;
        std::string message;
        ASSERT_GE(p->LoadInputFile(c.file, &message), 0) << message;
        p->SetDesignCheckServices(MakeDesignCheckServices());
        // The static system: one clamped support at the base, none at the top.
        ASSERT_EQ(p->geometry.CountType(RakenneVektori::Support), 1);
        EXPECT_EQ(p->geometry.GetInt(p->geometry.FirstOfType(RakenneVektori::Support), GeometryInt::Fixity),
                  FixityClamped);
        EXPECT_DOUBLE_EQ(p->geometry.spanLength, c.length);
        EXPECT_STREQ(p->profiles.GetText(p->profiles.activeRow, 0), c.section);
        for (const MitoitusAsetukset* s : {&p->coldSettings, &p->fireSettings}) {
            EXPECT_EQ(s->bucklingCheck, 1);
            EXPECT_EQ(s->yBucklingOn, 1);
            EXPECT_EQ(s->zBucklingOn, 1);
            EXPECT_EQ(s->yBucklingLengthMode, 1);
            EXPECT_EQ(s->zBucklingLengthMode, 1);
            EXPECT_DOUBLE_EQ(s->yBucklingFactor, 2.0);
            EXPECT_DOUBLE_EQ(s->zBucklingFactor, 2.0);
        }
        // The factors the checks take, by hand.
        int ints[10] = {};
        double reals[25] = {}, design[11] = {}, characteristic[11] = {};
        p->GetCurrentSectionRow(ints, reals);
        p->DesignStrength(3, 1, design, 1);
        p->DesignStrength(3, 1, characteristic, 2);
        for (int axis : {1, 2}) {
            StabilityResult r;
            ColumnBucklingFactor(*p, r, axis, design, characteristic, reals, ints, BucklingSegment{0.0, c.length});
            EXPECT_NEAR(r.Factor(), axis == 1 ? c.kcY : c.kcZ, 5e-5) << "axis " << axis;
        }
        // The design tree shows the governing one (about z), and the member
        // passes with them.
        const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
        const std::string tree = DumpDesignTree(out.tree);
        EXPECT_NE(tree.find(Format("Buckling factor kc = %.2f\n", c.kcZ)), std::string::npos) << tree;
        EXPECT_EQ(out.pass, 1) << tree;
        ResultEditSet cold, fire;
        BuildResultTexts(*p, cold, fire, false);
        EXPECT_NE(cold.Section(5).Text().find("Lc = 2.00*L"), std::string::npos) << cold.Section(5).Text();
    }
}

// Shear near a support is left out only where the support has a bearing
// length, and the design basis says so only then. The floor-beam example,
// C24 70 x 245 over 4200 mm, LC2 w = 1.35 (0.07066 + 0.5 x 0.6) + 1.35 x
// 0.5 x 0.6 + 1.5 x 2.0 x 0.6 = 2.7054 N/mm (self weight 70 x 245 x 420e-9
// x 9.81 = 0.07066 N/mm):
//   no bearing length: the shear check takes V = w L / 2 = 5.68 kN at x = 0;
//   bearing length 100: the zone reaches 100 / 2 + h = 295 mm from the
//   support's centre (EN 1995-1-1 6.1.7(3)), V = w (2100 - 295) = 4.88 kN.
TEST(HeadlessRun, ShearNearSupportsIsLeftOutOnlyWhereStated)
{
    const std::string rule = "Shear near supports: loads within the distance h from the edge of a support";
    for (double width : {0.0, 100.0}) {
        SCOPED_TRACE(width);
        Project p;
        std::string message;
        ASSERT_GE(p->LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message), 0) << message;
        p->SetDesignCheckServices(MakeDesignCheckServices());
        for (int r = 0; r < p->geometry.rowCount; ++r)
            p->geometry.SetReal(r, GeometryReal::Width, width);
        const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
        const std::string tree = DumpDesignTree(out.tree);
        const double w = 1.35 * (70.0 * 245.0 * 420e-9 * 9.81 + 0.5 * 0.6) + 1.35 * 0.5 * 0.6 + 1.5 * 2.0 * 0.6;
        const double x = width > 0.0 ? width / 2.0 + 245.0 : 0.0;
        const std::string shear = Format("Shear, Vy: %.2f kN, ", w * (2100.0 - x) * 0.001);
        EXPECT_NE(tree.find(shear), std::string::npos) << shear << "\n" << tree;
        EXPECT_NE(tree.find(width > 0.0 ? "x = 3905 mm" : "x = 0 mm", tree.find(shear)), std::string::npos) << tree;
        ResultEditSet cold, fire;
        BuildResultTexts(*p, cold, fire, false);
        EXPECT_EQ(cold.Section(8).Text().find(rule) != std::string::npos, width > 0.0) << cold.Section(8).Text();
    }
}

// A project whose design routines nobody installed designs with the real
// ones, never with the neutral set (which skips the floor vibration check and
// lets every placement rule pass). The floor-beam example (C24 70x245 at
// 600 mm over 4200 mm, 0.5 kN/m2 dead load and 0.5 kN/m2 finishes) is
// governed by its floor vibration check, where its deflection alone gives
// 67 %: the mass (0.617769 + 0.5) x 1000 / 9.81 = 113.94 kg/m2 (the dead load
// with the self weight, 0.070661 kN/m over 0.6 m, and the finishes) gives
// f1 = pi / (2 x 4.2^2) x sqrt(1,572,738 / 113.94) = 10.462 Hz, 8 / 10.462 = 76.47 %.
TEST(HeadlessRun, DesignWithoutInstalledRoutinesUsesTheRealOnes)
{
    Project installed, plain;
    std::string message;
    const std::string file = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";
    ASSERT_GE(installed->LoadInputFile(file, &message), 0) << message;
    ASSERT_GE(plain->LoadInputFile(file, &message), 0) << message;
    installed->SetDesignCheckServices(MakeDesignCheckServices());
    ASSERT_FALSE(plain->DesignChecksInstalled());
    const DesignOutcome a = RunDesignCalculation(*installed, ProjectDesignRequest(*installed));
    const DesignOutcome b = RunDesignCalculation(*plain, ProjectDesignRequest(*plain));
    EXPECT_TRUE(plain->DesignChecksInstalled());
    EXPECT_EQ(b.totalUtilisation, a.totalUtilisation);
    EXPECT_NEAR(b.totalUtilisation, 76.47, 0.005) << b.noResultReason;
    EXPECT_NE(DumpDesignTree(b.tree).find("Floor vibration (76 %)"), std::string::npos) << DumpDesignTree(b.tree);
}

// A level seat cut 40 mm deep at x = 22 over the end support of a C24
// 45 x 220 floor joist (supports without width, reaction at x = 0): on a
// level member it is a step from 2 to 42 mm, checked by EN 1995-1-1 6.5.2
// with hef = 180, alpha = 0.8182, x = 42 (to its inner corner), i = 0:
//   kv = 5 / (sqrt(220) (sqrt(0.8182 x 0.1818) + 0.8 x 42/220 x sqrt(1/0.8182 - 0.8182^2)))
//      = 5 / (14.832 x (0.3857 + 0.1136)) = 0.675
TEST(HeadlessRun, LevelSeatCutAtTheSupportIsCheckedWithItsNotchFactor)
{
    Project p;
    std::string message;
    ASSERT_GE(p->LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message), 0) << message;
    p->profiles.activeRow = p->profiles.FindByName("45x220");
    ASSERT_TRUE(p->profiles.HasSection());
    p->SetDesignCheckServices(MakeDesignCheckServices());
    ASSERT_EQ(p->notches.AddRowFromText("N1;2;1;0;0;0;22.0;40.0;0.0;0.0;0"), 1);
    const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    const std::string tree = DumpDesignTree(out.tree);
    const std::size_t notch = tree.find("Notch 1 (");
    ASSERT_NE(notch, std::string::npos) << tree;
    const std::size_t shear = tree.find("Shear, Vy:", notch);
    ASSERT_NE(shear, std::string::npos) << tree;
    EXPECT_NE(tree.find("kv,notch = 0.675", shear), std::string::npos) << tree.substr(notch, 400);
}

namespace {

const DesignNode* FindNode(const DesignNode& node, const std::string& text)
{
    for (const auto& child : node.children) {
        if (child->text == text)
            return child.get();
        if (const DesignNode* found = FindNode(*child, text))
            return found;
    }
    return nullptr;
}

bool TextHasLine(const ResultEditSet& set, const std::string& needle)
{
    for (const TextSection& section : set.edits)
        if (section.Text().find(needle) != std::string::npos)
            return true;
    return false;
}

} // namespace

// The shipped tapered roof beam (pitched, 400-700-400 mm over 12 m) made a
// 140 mm wide glulam, 30 min of fire on all four sides. By hand (EN 1995-1-2
// 3.4, 4.2.2): d_char,n = 0.7 x 30 = 21 mm (glulam), d_ef = 21 + 1.0 x 7 = 28 mm;
// the width loses 2 x 28: 140 - 56 = 84 mm, and every height loses 2 x 28:
// 400 - 56 = 344 mm at the ends, 700 - 56 = 644 mm at the ridge (x = 6000).
TEST(HeadlessRun, FireDesignOfATaperedRoofBeamUsesTheCharredSectionEverywhere)
{
    Project p;
    std::string message;
    ASSERT_GE(p->LoadInputFile(p.dir.file("EC5_EN/template-tapered-roof-beam.s01"), &message), 0) << message;
    ASSERT_EQ(p->StructureTypeCode(), 6);
    p->materials.materialRow = 7;  // the first glulam of the material table
    p->profiles.ReadFile(p.dir.file("EC5_EN/glulam.p04"), 1);
    p->profiles.ApplyFilter();
    p->profiles.activeRow = p->profiles.FindByName("140x450");
    ASSERT_TRUE(p->profiles.HasSection());
    ASSERT_EQ(p->SectionClass(1, 1), 2);  // glulam
    p->taperedValues[1] = 1.0;
    p->taperedValues[3] = 400.0;
    p->taperedValues[4] = 400.0;
    p->taperedValues[5] = 700.0;
    p->taperedValues[6] = -1.0;
    p->fire.fireReals[1] = 30.0;
    for (int side = 1; side <= 4; ++side)
        p->fire.fireInts[static_cast<std::size_t>(side)] = 1;
    p->fire.fireInts[11] = 1;
    p->fireSettings.slsDesign = 0;
    p->coldSettings.slsDesign = 0;

    DesignRequest both;
    both.normal = true;
    both.fire = true;
    const DesignOutcome out = RunDesignCalculation(*p, both);
    ASSERT_EQ(out.tree.children.size(), 2u);
    const DesignNode* section = FindNode(*out.tree.children[1], "Cross-section in fire");
    ASSERT_NE(section, nullptr) << DumpDesignTree(out.tree);
    ASSERT_EQ(section->children.size(), 2u);
    EXPECT_EQ(section->children[0]->text, "Width: 84.0 mm");
    EXPECT_EQ(section->children[1]->text, "Height: 344.0-644.0-344.0 mm");

    // Back in the normal situation: the stored section is whole again.
    EXPECT_DOUBLE_EQ(p->taperedValues[3], 400.0);
    EXPECT_DOUBLE_EQ(p->taperedValues[5], 700.0);
    double b = 0.0, h = 0.0;
    p->CurrentSectionDimensions(nullptr, &b, &h, nullptr, 1, 6000.0, 0);
    EXPECT_DOUBLE_EQ(b, 140.0);
    EXPECT_DOUBLE_EQ(h, 700.0);
    const double normalStiffness = p->SectionProperty(-1, -1, 2, nullptr, 0, 6000.0);
    ASSERT_GT(normalStiffness, 0.0);

    // The fire result text (and the report made from it) names the residual section.
    ResultEditSet cold, fire;
    p->fireSettings.situationActive = 1;
    p->coldSettings.situationActive = 1;
    BuildResultTexts(*p, cold, fire, true);
    EXPECT_TRUE(TextHasLine(fire, "(Bef=84.0 mm, Hef=344.0-644.0-344.0 mm)"))
        << fire.Section(1).Text() << fire.Section(2).Text() << fire.Section(3).Text();
    EXPECT_TRUE(TextHasLine(cold, "(B=140, H=400-700-400 mm)")) << cold.Combination().Text();

    // The section the checks and the fire analysis use.
    CalculationTexts texts;
    PrepareDesignSituation(*p, 2, texts);
    p->CurrentSectionDimensions(nullptr, &b, &h, nullptr, 1, 0.0, 0);
    EXPECT_DOUBLE_EQ(b, 84.0);
    EXPECT_DOUBLE_EQ(h, 344.0);
    p->CurrentSectionDimensions(nullptr, &b, &h, nullptr, 1, 6000.0, 0);
    EXPECT_DOUBLE_EQ(b, 84.0);
    EXPECT_DOUBLE_EQ(h, 644.0);
    p->CurrentSectionDimensions(nullptr, &b, &h, nullptr, 1, 3000.0, 0);
    EXPECT_DOUBLE_EQ(h, 494.0);  // halfway up the slope: (344 + 644) / 2
    // E Iy at the ridge against the normal one: (84 x 644^3) / (140 x 700^3).
    const double fireStiffness = p->SectionProperty(-1, -1, 2, nullptr, 0, 6000.0);
    EXPECT_NEAR(fireStiffness / normalStiffness, (84.0 * 644.0 * 644.0 * 644.0) / (140.0 * 700.0 * 700.0 * 700.0),
                1e-9);
}

namespace {

std::vector<std::string> ChildTexts(const DesignNode& node)
{
    std::vector<std::string> texts;
    for (const auto& child : node.children)
        texts.push_back(child->text);
    return texts;
}

const DesignNode* NodeStarting(const DesignNode& node, const std::string& start)
{
    for (const auto& child : node.children) {
        if (child->text.rfind(start, 0) == 0)
            return child.get();
        if (const DesignNode* found = NodeStarting(*child, start))
            return found;
    }
    return nullptr;
}

} // namespace

// The floor beam's lateral-torsional buckling details, each label beside its
// own value. C24 45 x 245, lateral supports 2100 mm apart, the load on the
// compression edge (EN 1995-1-1 6.3.3, Table 6.1: lef = l + 2h):
//   lef = 2100 + 2 x 245 = 2590 mm
//   Iz = 245 x 45^3 / 12 = 1 860 469 mm4, Wy = 45 x 245^2 / 6 = 450 188 mm3,
//   It = kt h b^3 with kt = (1 - 0.63 q + 0.052 q^5) / 3 = 0.294766 (q = 45 / 245)
//      = 6 580 825 mm4 (the shipped series torsion factor)
//   sigma,m,crit = pi sqrt(E0,05 Iz G0,05 It) / (lef Wy) with E0,05 = 7400 and
//   G0,05 = 690 x 7400 / 11000 = 464.2: 17.473 N/mm2 (eq. 6.31)
//   lambda,rel,m = sqrt(fm,k / sigma,m,crit) = sqrt(24 / 17.473) = 1.172 (eq. 6.30)
//   kcrit = 1.56 - 0.75 x 1.172 = 0.681 (eq. 6.34)
// With the compression edge held along its length (the example's own
// setting) there is no buckling length: no "lef = 1 mm" and no critical stress.
TEST(HeadlessRun, LateralTorsionalBucklingDetailsNameTheirValues)
{
    Project p;
    OpenFloorBeam(p);
    p->coldSettings.slsDesign = 0;
    p->fireSettings.situationActive = 0;
    const DesignOutcome held = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    const DesignNode* ltb = NodeStarting(held.tree, "Lateral-torsional buckling, Mz:");
    ASSERT_NE(ltb, nullptr) << DumpDesignTree(held.tree);
    EXPECT_EQ(ChildTexts(*ltb),
              (std::vector<std::string>{"Compression edge held along its length: no lateral-torsional buckling length",
                                        "Factor kcrit = 1.000", "Bending strength kh fm,k = 24.000 N/mm2"}));

    p->coldSettings.ltbDistanceAbove = 2100.0;
    const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    ltb = NodeStarting(out.tree, "Lateral-torsional buckling, Mz:");
    ASSERT_NE(ltb, nullptr) << DumpDesignTree(out.tree);
    const double Iz = 245.0 * 45.0 * 45.0 * 45.0 / 12.0, W = 45.0 * 245.0 * 245.0 / 6.0;
    const double q = 45.0 / 245.0;
    const double It = (1.0 - 0.63 * q + 0.052 * q * q * q * q * q) / 3.0 * 245.0 * 45.0 * 45.0 * 45.0;
    const double sigmaCrit = 3.141592653589793 * std::sqrt(7400.0 * Iz * (690.0 * 7400.0 / 11000.0) * It) / (2590.0 * W);
    const double relative = std::sqrt(24.0 / sigmaCrit);
    EXPECT_EQ(ChildTexts(*ltb), (std::vector<std::string>{
                                    "Lateral-torsional buckling length lef = 2590 mm",
                                    Format("Factor kcrit = %.3f", 1.56 - 0.75 * relative),
                                    "Bending strength kh fm,k = 24.000 N/mm2",
                                    Format("Relative slenderness lambda,rel,m = %.3f", relative),
                                    Format("Critical bending stress sigma,m,crit = %.3f N/mm2", sigmaCrit),
                                    "Second moment of area Iz = 1860469 mm4",
                                    "Section modulus Wy = 450188 mm3",
                                    "Torsion constant It = 6580825 mm4",
                                }));
    EXPECT_NEAR(sigmaCrit, 17.473, 0.001);
}

TEST(HeadlessRun, AMaterialTableWithoutTheMaterialsG005GivesNoResultNamingItsRow)
{
    // The floor beam's lateral-torsional buckling over 2100 mm reads C24's
    // G0,05 (row 4 of group 87). A table cut short before that row would
    // take Gmean (690 where G0,05 is 464.2) and design on the unsafe side:
    // no result, the row named.
    Project p;
    OpenFloorBeam(p);
    p->coldSettings.slsDesign = 0;
    p->fireSettings.situationActive = 0;
    p->coldSettings.ltbDistanceAbove = 2100.0;
    CSVTiedosto& table = p->materials.Table();
    while (table.GetRowCount(87) > 3)
        table.DeleteRow(87, table.GetRowCount(87));
    const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    EXPECT_DOUBLE_EQ(out.totalUtilisation, NoResultTotal);
    EXPECT_EQ(out.noResultReason, "the data file EC5_EN/Material001.dat is damaged: group 87 row 4 is missing");
}

// The holes sheet's tension perpendicular to the grain at a round hole
// (d = 75 mm, centred, at x = 1200) of the floor beam (C24 45 x 245, LC2
// w = 1.35 (0.04543 + 0.3) + 1.35 x 0.3 + 1.5 x 2.0 x 0.6 = 2.6713 N/mm) is a
// force in N, checked at the hole edge nearer the support, x = 1162.5:
//   V = w (2100 - 1162.5) = 2504.4 N, M = w 1162.5 (4200 - 1162.5) / 2 = 4 716 307 Nmm
//   hd = 0.7 x 75 = 52.5, hr = (245 - 75) / 2 + 0.15 x 75 = 96.25
//   Ft,90,d = V hd / (4 h) (3 - hd^2 / h^2) + 0.008 M / hr = 396.3 + 392.0 = 788.3 N
//   lt,90 = 0.35 x 75 + 0.5 x 245 = 148.75, kt,90 = min(1; (450 / 245)^0.5) = 1,
//   ft,90,d = 0.8 x 0.4 / 1.3 = 0.2462: Rt,90 = 0.5 x 148.75 x 45 x 0.2462 = 823.8 N (96 %)
TEST(HeadlessRun, TensionAtAHoleIsAForceCheckedByHand)
{
    Project p;
    OpenFloorBeam(p);
    p->coldSettings.slsDesign = 0;
    p->fireSettings.situationActive = 0;
    const double hole[] = {1200.0, 75.0, 75.0, 0.0, 0.0};
    p->holes.AddRow(nullptr, hole, nullptr);
    const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));

    const double w = 1.35 * (45.0 * 245.0 * 420e-9 * 9.81 + 0.5 * 0.6) + 1.35 * 0.5 * 0.6 + 1.5 * 2.0 * 0.6;
    const double x = 1200.0 - 75.0 / 2.0, h = 245.0, hd = 0.7 * 75.0, hr = (245.0 - 75.0) / 2.0 + 0.15 * 75.0;
    const double V = w * (2100.0 - x), M = w * x * (4200.0 - x) / 2.0;
    const double F = V * hd / (4.0 * h) * (3.0 - hd * hd / (h * h)) + 0.008 * M / hr;
    const double R = 0.5 * (0.35 * 75.0 + 0.5 * h) * 45.0 * 1.0 * (0.8 * 0.4 / 1.3);
    EXPECT_NEAR(F, 788.3, 0.1);
    const DesignNode* line = NodeStarting(out.tree, "Tension perpendicular to grain at a hole, Ft,90,d:");
    ASSERT_NE(line, nullptr) << DumpDesignTree(out.tree);
    // The sheet takes V in kN to three decimals: the shown force agrees to 0.1 N.
    double shown = 0.0, percent = 0.0, at = 0.0;
    const char* format = "Tension perpendicular to grain at a hole, Ft,90,d: %lf N, (%lf %%), x = %lf mm";
    ASSERT_EQ(std::sscanf(line->text.c_str(), format, &shown, &percent, &at), 3) << line->text;
    EXPECT_NEAR(shown, F, 0.1);
    EXPECT_DOUBLE_EQ(percent, std::round(100.0 * F / R));
    EXPECT_DOUBLE_EQ(at, 1162.0);
}

// Every structure type designs in fire on the residual section (the
// rectangle family is the one the shipped fire data offers). GL24h 140 x 450,
// 30 min, exposed left, right and below, the top covered: d_ef = 0.7 x 30 + 7
// = 28 mm (EN 1995-1-2 3.4, 4.2.2); B = 140 - 2 x 28 = 84 mm, H = 450 - 28 =
// 422 mm; the tapered beam's heights 400-700-400 lose 28 mm each.
TEST(HeadlessRun, EveryStructureTypeDesignsInFireOnTheResidualSection)
{
    struct Case {
        const char* model;
        std::vector<std::string> section;  // the fire tree's section lines
        const char* text;                  // the fire result text's section line
        double heightAtStart;
    };
    const Case cases[] = {
        {"template-floor-beam.s01", {"Width: 84.0 mm", "Height: 422.0 mm"}, "(Bef=84.0 mm, Hef=422.0 mm,", 422.0},
        {"template-roof-beam.s01", {"Width: 84.0 mm", "Height: 422.0 mm"}, "(Bef=84.0 mm, Hef=422.0 mm,", 422.0},
        {"template-roof-beam-2.s01", {"Width: 84.0 mm", "Height: 422.0 mm"}, "(Bef=84.0 mm, Hef=422.0 mm,", 422.0},
        {"template-column.s01", {"Width: 84.0 mm", "Height: 422.0 mm"}, "(Bef=84.0 mm, Hef=422.0 mm,", 422.0},
        {"template-own-structure.s01", {"Width: 84.0 mm", "Height: 422.0 mm"}, "(Bef=84.0 mm, Hef=422.0 mm,",
         422.0},
        {"template-tapered-roof-beam.s01", {"Width: 84.0 mm", "Height: 372.0-672.0-372.0 mm"},
         "(Bef=84.0 mm, Hef=372.0-672.0-372.0 mm)", 372.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Project p;
        std::string message;
        ASSERT_GE(p->LoadInputFile(p.dir.file(std::string("EC5_EN/") + c.model), &message), 0) << message;
        ASSERT_EQ(p->sectionFamily, 1);
        p->materials.materialRow = 7;  // GL24h
        p->profiles.ReadFile(p.dir.file("EC5_EN/glulam.p04"), 1);
        p->profiles.ApplyFilter();
        p->profiles.activeRow = p->profiles.FindByName("140x450");
        ASSERT_TRUE(p->profiles.HasSection());
        p->taperedValues[1] = 1.0;
        p->taperedValues[3] = 400.0;
        p->taperedValues[4] = 400.0;
        p->taperedValues[5] = 700.0;
        p->taperedValues[6] = -1.0;
        p->fire.fireReals[1] = 30.0;
        p->fire.fireInts[1] = 1;  // left
        p->fire.fireInts[2] = 0;  // top
        p->fire.fireInts[3] = 1;  // right
        p->fire.fireInts[4] = 1;  // bottom
        p->fire.fireInts[11] = 1;
        p->fireSettings.situationActive = 1;
        p->coldSettings.situationActive = 1;
        p->fireSettings.slsDesign = 0;
        p->coldSettings.slsDesign = 0;

        DesignRequest fireOnly;
        fireOnly.normal = false;
        fireOnly.fire = true;
        const DesignOutcome out = RunDesignCalculation(*p, fireOnly);
        ASSERT_EQ(out.tree.children.size(), 1u);
        const DesignNode* section = FindNode(*out.tree.children[0], "Cross-section in fire");
        ASSERT_NE(section, nullptr) << DumpDesignTree(out.tree);
        EXPECT_EQ(ChildTexts(*section), c.section);

        ResultEditSet cold, fire;
        BuildResultTexts(*p, cold, fire, true);
        EXPECT_TRUE(TextHasLine(fire, c.text)) << fire.Section(2).Text();

        // The section the checks take at the member's start.
        CalculationTexts texts;
        PrepareDesignSituation(*p, 2, texts);
        double b = 0.0, h = 0.0;
        p->CurrentSectionDimensions(nullptr, &b, &h, nullptr, 1, 0.0, 0);
        EXPECT_DOUBLE_EQ(b, 84.0);
        EXPECT_DOUBLE_EQ(h, c.heightAtStart);
    }
}

// The floor beam made 70 x 245 in fire, 30 min on four sides: the residual
// section is nearly burnt through and fails in bending by far. By hand
// (EN 1995-1-2 3.4, 4.2.2, 2.3): d_ef = 0.8 x 30 + 7 = 31 mm, b = 70 - 62 = 8 mm,
// h = 245 - 62 = 183 mm, W = 8 x 183^2 / 6 = 44 652 mm3;
// fire combination 1.0 G + psi1 Q (psi1 = 0.5, floors):
//   self weight 70 x 245 x 420e-9 x 9.81 = 0.07066 N/mm
//   w = 0.07066 + (0.5 + 0.5) x 0.6 + 0.5 x 2.0 x 0.6 = 1.27066 N/mm
//   M = w L^2 / 8 = 1.27066 x 4200^2 / 8 = 2.8018 kNm, sigma = M / W = 62.75 N/mm2
//   fm,d,fi = kmod,fi kfi fm,k / gammaM,fi = 1.0 x 1.25 x 24 / 1.0 = 30 N/mm2
//   utilisation 62.75 / 30 = 209 %
TEST(HeadlessRun, NearlyBurntThroughFloorBeamFailsItsFireChecksAtTheHandValue)
{
    Project p;
    OpenFloorBeam(p);
    p->profiles.activeRow = p->profiles.FindByName("70x245");
    ASSERT_TRUE(p->profiles.HasSection());
    p->fire.fireReals[1] = 30.0;
    for (int side = 1; side <= 4; ++side)
        p->fire.fireInts[static_cast<std::size_t>(side)] = 1;
    p->fireSettings.situationActive = 1;
    p->fireSettings.ulsDesign = 1;
    p->fireSettings.slsDesign = 0;
    p->coldSettings.slsDesign = 0;

    const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
    ASSERT_EQ(out.tree.children.size(), 2u);
    const DesignNode& fire = *out.tree.children[1];
    const DesignNode* section = FindNode(fire, "Cross-section in fire");
    ASSERT_NE(section, nullptr) << DumpDesignTree(out.tree);
    EXPECT_EQ(ChildTexts(*section), (std::vector<std::string>{"Width: 8.0 mm", "Height: 183.0 mm"}));
    const DesignNode* ultimate = NodeStarting(fire, p->vocabulary.GetText(523, 3));
    ASSERT_NE(ultimate, nullptr) << DumpDesignTree(out.tree);
    EXPECT_NE(NodeStarting(*ultimate, "Bending, Mz: 2.80 kNm, (209 %)"), nullptr) << DumpDesignTree(fire);

    const double selfWeight = 70.0 * 245.0 * 420e-9 * 9.81;
    const double w = selfWeight + 1.0 * 0.6 + 0.5 * 2.0 * 0.6;
    const double byHand = 100.0 * (w * 4200.0 * 4200.0 / 8.0) / (8.0 * 183.0 * 183.0 / 6.0) / 30.0;
    EXPECT_NEAR(out.totalUtilisation, byHand, 0.5);  // 209 %
    EXPECT_EQ(fire.text, "Fire design (209 %)");
    EXPECT_EQ(fire.picture, PictureFailed);
    EXPECT_EQ(out.pass, 0);
}

namespace {

// The shipped floor beam made 70 x 245 with 30 min of fire on all four
// sides, the fire design on; designed as the design page does it, then the
// result texts of both situations built as the result-file page builds them.
struct FloorBeamTexts {
    ResultEditSet cold, fire;
};

void OpenFloorBeamWithFire(Project& p)
{
    OpenFloorBeam(p);
    p->profiles.activeRow = p->profiles.FindByName("70x245");
    ASSERT_TRUE(p->profiles.HasSection());
    p->fire.fireReals[1] = 30.0;
    for (int side = 1; side <= 4; ++side)
        p->fire.fireInts[static_cast<std::size_t>(side)] = 1;
    p->fireSettings.situationActive = 1;
}

void DesignAndWriteTexts(Project& p, FloorBeamTexts& texts)
{
    RunDesignCalculation(*p, ProjectDesignRequest(*p));
    BuildResultTexts(*p, texts.cold, texts.fire, true);
}

// Makes the floor beam two equal spans of 4200 on a pin and two rollers:
// the supports, and the generator's span values, which give the length of
// the generated loads.
void TwoSpans(QELPUU_data& p)
{
    p.geometry.spanLength = 8400.0;
    p.geometry.Clear();
    p.geometry.AddRowFromText(" ;1;6111000;0;0;0;0;0");
    p.geometry.AddRowFromText(" ;1;6011000;4200;0;0;0;0");
    p.geometry.AddRowFromText(" ;1;6011000;8400;0;0;0;0");
    std::vector<int> ints = p.modelFile.paramInts.Row(0)->ints;
    ints[0] = 2;
    p.modelFile.paramInts.SetRow(0, nullptr, nullptr, ints);
    std::vector<double> reals = p.modelFile.paramReals.Row(0)->reals;
    reals[2] = 4200.0;
    p.modelFile.paramReals.SetRow(0, nullptr, reals, nullptr);
}

// A hinge at the middle of span 2 (the hinge row of the lateral-support
// table) and a round hole of 40 mm at x = 1400 in span 1.
void HingeAndHole(QELPUU_data& p)
{
    {
        const char* name[] = {"Joint"};
        int ints[2] = {2, 0};
        double reals[5] = {6300.0, 0.0, 0.0, 0.0, 0.0};
        p.lateralSupports.AddRow(name, reals, ints);
    }
    const char* name[] = {"Duct"};
    int ints[2] = {0, 0};
    double reals[4] = {1400.0, 40.0, 40.0, 0.0};
    p.holes.AddRow(name, reals, ints);
}

} // namespace

// The support reactions and the largest forces of the C24 floor beam (spans
// of l = 4200, supports of no width) in both situations, by hand:
//   self weight 70 x 245 x 420e-9 x 9.81 = 0.07066 N/mm
//   G1 = 0.07066 + 0.5 x 0.6 = 0.37066, G2 = 0.5 x 0.6 = 0.3, Q = 2.0 x 0.6 = 1.2 N/mm
//   permanent g = G1 + G2 = 0.67066; ULS: LC1 1.35 g = 0.90539, LC2 1.35 g + 1.5 Q
//   = 0.90539 + 1.8 = 2.70539; SLS: LC3 g + Q = 1.87066, g alone 0.67066;
//   fire LC4 g + psi1 Q = 0.67066 + 0.5 x 1.2 = 1.27066 (psi1 = 0.5 of imposed
//   load category A in the data folder), g alone 0.67066.
// One span (simply supported): R = w l / 2, M = w l^2 / 8 at 2100, V = w l / 2:
//   ULS R 5.68 / 1.90, SLS 3.93 / 1.41 kN, M 5.97 kNm, V 5.68 kN;
//   fire R 2.67 / 1.41 kN, M 2.80 kNm, V 2.67 kN.
// Two spans (continuous), the imposed load span by span (movable 100 %):
//   both spans loaded: ends 3/8 w l, middle 10/8 w l, hogging w l^2 / 8
//   over the middle support, V = 5/8 w l; one span loaded by q: ends 7/16 q l
//   (loaded span) and -1/16 q l (the other).
//   ULS middle 1.25 x 2.70539 x 4200 = 14.20, least 1.25 x 0.90539 x 4200
//   = 4.75 kN; ends 0.375 x 0.90539 x 4200 + 7/16 x 1.8 x 4200 = 4.73, least
//   1426.0 - 1/16 x 1.8 x 4200 = 0.95 kN; SLS middle 9.82 / 3.52, ends
//   1056.3 + 7/16 x 1.2 x 4200 = 3.26 / 1056.3 - 1/16 x 1.2 x 4200 = 0.74 kN;
//   M = 2.70539 x 4200^2 / 8 = 5.97 kNm at 4200, V = 5/8 x 2.70539 x 4200 = 7.10 kN.
//   Fire middle 1.25 x 1.27066 x 4200 = 6.67 / 1.25 x 0.67066 x 4200 = 3.52 kN;
//   ends 1056.3 + 7/16 x 0.6 x 4200 = 2.16 / 1056.3 - 1/16 x 0.6 x 4200 = 0.90 kN;
//   M = 1.27066 x 4200^2 / 8 = 2.80 kNm at 4200, V = 5/8 x 1.27066 x 4200 = 3.34 kN.
// Two spans with a hinge at the middle of span 2 (x = 6300) and a hole in
// span 1: four reactions, three equations of equilibrium and M = 0 at the
// hinge, statically determinate; the reactions do not depend on the section
// (the charred one in fire, the net one at the hole). Statics with q1 on
// span 1 and q2 on span 2: the length 6300-8400 hangs on the hinge and
// support 3, R3 = 1050 q2, hinge force P = 1050 q2; the length 0-6300 about
// support 2: R1 = 2100 q1 - 1050 q2, R2 = 2100 q1 + 4200 q2; hogging over
// support 2 from the overhang M2 = P 2100 + q2 2100^2 / 2 = 4 410 000 q2;
// largest shear beside support 2: 2100 q1 + 1050 q2 = 3150 w with both spans
// loaded.
//   ULS (g 0.90539 on both, 1.8 imposed span by span): R1 950.7 + 3780 = 4.73,
//   950.7 - 1890 = -0.94 kN (uplift); R2 6300 x 2.70539 = 17.04, 6300 x 0.90539
//   = 5.70 kN; R3 1050 x 2.70539 = 2.84 / 0.95 kN; SLS (g 0.67066, Q 1.2)
//   R1 704.2 + 2520 = 3.22 / 704.2 - 1260 = -0.56, R2 11.79 / 4.23, R3 1.96 /
//   0.70 kN; M2 = 4 410 000 x 2.70539 = 11.93 kNm, V = 3150 x 2.70539 = 8.52 kN.
//   Fire (g 0.67066, psi1 Q 0.6): R1 704.2 + 1260 = 1.96 / 704.2 - 630 = 0.07,
//   R2 6300 x 1.27066 = 8.01 / 4.23, R3 1.33 / 0.70 kN;
//   M2 = 4 410 000 x 1.27066 = 5.60 kNm, V = 3150 x 1.27066 = 4.00 kN.
TEST(HeadlessRun, FloorBeamReactionsAndLargestForcesAreTheHandValuesInNormalAndFireDesign)
{
    struct Case {
        const char* member;
        bool twoSpans;
        bool hingeAndHole;
        std::vector<std::string> normal, fire;  // lines (or their beginnings) of the texts
    };
    const Case cases[] = {
        {"one span", false, false,
         {"1:\t5.68 kN\t1.90 kN\t3.93 kN\t1.41 kN\t", "2:\t5.68 kN\t1.90 kN\t3.93 kN\t1.41 kN\t",
          "Largest shear force Vy\t5.68 kN\t", "Largest bending moment Mz\t5.97 kNm\t2100 mm"},
         {"1:\t2.67 kN\t1.41 kN\t", "2:\t2.67 kN\t1.41 kN\t", "Largest shear force Vy\t2.67 kN\t",
          "Largest bending moment Mz\t2.80 kNm\t2100 mm"}},
        {"two spans", true, false,
         {"1:\t4.73 kN\t0.95 kN\t3.26 kN\t0.74 kN\t", "2:\t14.20 kN\t4.75 kN\t9.82 kN\t3.52 kN\t",
          "3:\t4.73 kN\t0.95 kN\t3.26 kN\t0.74 kN\t", "Largest shear force Vy\t7.10 kN\t",
          "Largest bending moment Mz\t5.97 kNm\t4200 mm"},
         {"1:\t2.16 kN\t0.90 kN\t", "2:\t6.67 kN\t3.52 kN\t", "3:\t2.16 kN\t0.90 kN\t",
          "Largest shear force Vy\t3.34 kN\t", "Largest bending moment Mz\t2.80 kNm\t4200 mm"}},
        {"two spans, a hinge in span 2 and a hole in span 1", true, true,
         {"1:\t4.73 kN\t-0.94 kN\t3.22 kN\t-0.56 kN\t", "2:\t17.04 kN\t5.70 kN\t11.79 kN\t4.23 kN\t",
          "3:\t2.84 kN\t0.95 kN\t1.96 kN\t0.70 kN\t", "Largest shear force Vy\t8.52 kN\t",
          "Largest bending moment Mz\t11.93 kNm\t4200 mm"},
         {"1:\t1.96 kN\t0.07 kN\t", "2:\t8.01 kN\t4.23 kN\t", "3:\t1.33 kN\t0.70 kN\t",
          "Largest shear force Vy\t4.00 kN\t", "Largest bending moment Mz\t5.60 kNm\t4200 mm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Project p;
        OpenFloorBeamWithFire(p);
        if (c.twoSpans)
            TwoSpans(*p);
        if (c.hingeAndHole)
            HingeAndHole(*p);
        FloorBeamTexts texts;
        DesignAndWriteTexts(p, texts);
        for (const std::string& line : c.normal)
            EXPECT_TRUE(TextHasLine(texts.cold, line)) << "normal: " << line;
        for (const std::string& line : c.fire)
            EXPECT_TRUE(TextHasLine(texts.fire, line)) << "fire: " << line;
        // The fire design has no serviceability combinations: no SLS
        // columns, never a column of zeros.
        EXPECT_FALSE(TextHasLine(texts.fire, "SLS max")) << "fire";
        EXPECT_FALSE(TextHasLine(texts.fire, "kN\t0.00 kN\t0.00 kN")) << "fire";
        EXPECT_TRUE(TextHasLine(texts.cold, "SLS max")) << "normal";
    }
}

// The floor beam of the report with a hole, a notch at the end support and
// a hinge at midspan (the hinge row of the lateral-support table). By hand:
// a pin and a roller give three reactions for three equations of
// equilibrium; the hinge adds a fourth, M = 0 at x = L / 2, and no reaction.
// Under the line load w the equations contradict each other: the whole
// span needs R1 = w L / 2, the left half R1 L / 2 - w (L / 2)^2 / 2 = 0,
// that is R1 = w L / 4. The member is a mechanism and has no reactions, in
// the fire design as in the normal one. (The short elements at the hole and
// the notch once let the solver take it for solved: support 1 showed
// -0.09 kN in fire, the two reactions a quarter of the load.)
TEST(HeadlessRun, AHingeInTheSpanOfTheFloorBeamIsAMechanismInBothSituations)
{
    Project p;
    OpenFloorBeamWithFire(p);
    const double L = p->geometry.spanLength;
    {
        const char* name[] = {"Duct"};
        int ints[2] = {0, 0};
        double reals[4] = {L / 3.0, 80.0, 80.0, 0.0};
        p->holes.AddRow(name, reals, ints);
    }
    {
        const char* name[] = {"End notch"};
        int ints[2] = {2, 1};
        double reals[4] = {L, 150.0, 40.0, 0.0};
        p->notches.AddRow(name, reals, ints);
    }
    {
        const char* name[] = {"Joint"};
        int ints[2] = {2, 0};
        double reals[5] = {L / 2.0, 0.0, 0.0, 0.0, 0.0};
        p->lateralSupports.AddRow(name, reals, ints);
    }
    FloorBeamTexts texts;
    DesignAndWriteTexts(p, texts);
    for (const ResultEditSet* text : {&texts.cold, &texts.fire}) {
        EXPECT_TRUE(TextHasLine(*text, "it can move without resistance (a mechanism)"));
        EXPECT_FALSE(TextHasLine(*text, "1:\t-")) << "a reaction of support 1";
        EXPECT_FALSE(TextHasLine(*text, "Largest bending moment")) << "an internal force";
    }
    // Either situation analysed first (1 normal, 2 fire).
    for (int first : {2, 1}) {
        for (int situation : {first, 3 - first}) {
            CalculationTexts analysis;
            PrepareDesignSituation(*p, situation, analysis);
            EXPECT_NE(p->calculated, 1) << "situation " << situation << " after " << first;
            const bool named = std::any_of(analysis.output.begin(), analysis.output.end(), [](const std::string& line) {
                return line.find("(a mechanism)") != std::string::npos;
            });
            std::string all;
            for (const auto& l : analysis.output) all += l + "\n";
            EXPECT_TRUE(named) << "situation " << situation << " after " << first << "\n" << all;
        }
    }
}

// The fire situation loads the member with its own self weight, taken from
// the member whatever ran before: the result texts built straight after an
// open (as job 31 without a design, the result-file button) are those built
// after a design, in both situations. The roof-beam example with its fire
// design on: GL24h 115 x 405, mean density 420 kg/m3, by hand
//   g = 420 x 0.115 x 0.405 x 9.81 = 191.9 N/m = 0.192 kN/m.
TEST(HeadlessRun, FireTextsCarryTheMembersSelfWeightWhateverRanBefore)
{
    // The sixth row of group 626 switches the fire design on.
    Project source;
    const std::string path =
        source.ChangedCopy(std::string(VELTRANO_EXAMPLES) + "/roof-beam.s01", 626, 6, "1", "roof-beam-fire.s01");
    ASSERT_FALSE(path.empty());

    auto texts = [&](bool designFirst, bool otherSectionFirst) {
        Project p;
        std::string message;
        EXPECT_GE(p->LoadInputFile(path, &message), 0) << message;
        p->SetDesignCheckServices(MakeDesignCheckServices());
        if (otherSectionFirst) {
            // Another section designed, then the member's own chosen again.
            const int own = p->profiles.activeRow;
            p->profiles.activeRow = p->profiles.FindByName("66x270");
            EXPECT_TRUE(p->profiles.HasSection());
            RunDesignCalculation(*p, ProjectDesignRequest(*p));
            p->profiles.activeRow = own;
        }
        if (designFirst)
            RunDesignCalculation(*p, ProjectDesignRequest(*p));
        EXPECT_EQ(p->fireSettings.situationActive, 1);
        ResultEditSet cold, fire;
        const ResultTextsShown shown = BuildResultTexts(*p, cold, fire, FireDesignAvailable(*p) != 0);
        EXPECT_TRUE(shown.fire && shown.cold);
        std::string all;
        for (const ResultEditSet* set : {&cold, &fire})
            for (const TextSection& section : set->edits)
                all += section.Text() + "\n====\n";
        return std::make_pair(all, TextHasLine(fire, " = 0.192 kN/m\tx = 0 - "));
    };
    const auto opened = texts(false, false);
    EXPECT_TRUE(opened.second) << opened.first;
    const auto designed = texts(true, false);
    EXPECT_TRUE(designed.second);
    EXPECT_EQ(opened.first, designed.first);
    const auto afterAnother = texts(false, true);
    EXPECT_EQ(afterAnother.first, opened.first);
}

// The shipped floor joist and roof beam bear on their supports (none hangs
// in a joist hanger), and the roof beam's top edge is held at its supports
// only. By hand (EN 1995-1-1):
//   roof beam GL24h 115 x 405 over 7200 mm, LC3 q = 1.35 (0.19189 + 0.5 x
//   1.2) + 1.5 x 1.6 x 1.2 + 0.9 x 0.2 x 1.2 = 4.1650 N/mm (self weight
//   115 x 405 x 4.12e-6), M = q L^2 / 8 = 26.99 kNm;
//   lef = 7200 + 2 x 405 = 8010 mm (the load on the compression edge),
//   Iz = 405 x 115^3 / 12, Wy = 115 x 405^2 / 6, It = kt h b^3 with
//   kt = (1 - 0.63 q + 0.052 q^5) / 3 (q = 115 / 405):
//   sigma,m,crit = pi sqrt(E0,05 Iz G0,05 It) / (lef Wy) = 26.425 N/mm2 (eq. 6.31),
//   lambda,rel,m = sqrt(24.962 / 26.425) = 0.972, kcrit = 1.56 - 0.75 x 0.972 = 0.831,
//   fm,d = 0.9 x 24.962 / 1.25, M / (kcrit fm,d Wy) = 57 %;
//   bearing 140 mm at the member end: lef = 140 + 30 = 170 mm, kc,90 = 1.75,
//   fc,90,d = 0.9 x 2.5 / 1.25 = 1.8: 14.99 kN / (1.75 x 115 x 170 x 1.8) = 24 %;
//   floor joist C24 70 x 245, LC2 R = 2.7054 N/mm x 2100 = 5.68 kN; bearing
//   100 mm: lef = 130 mm, kc,90 = 1.5, fc,90,d = 0.8 x 2.5 / 1.3:
//   5.68 kN / (1.5 x 70 x 130 x 1.5385) = 27 %.
TEST(HeadlessRun, ShippedBeamsBearOnTheirSupportsAndTheRoofBeamBucklesSideways)
{
    const double b = 115.0, h = 405.0, q = b / h;
    const double Iz = h * b * b * b / 12.0, W = b * h * h / 6.0;
    const double It = (1.0 - 0.63 * q + 0.052 * q * q * q * q * q) / 3.0 * h * b * b * b;
    const double sigmaCrit = 3.141592653589793 * std::sqrt(9600.0 * Iz * 540.0 * It) / (8010.0 * W);
    const double fmk = 24.0 * std::pow(600.0 / 405.0, 0.1);
    const double relative = std::sqrt(fmk / sigmaCrit);
    const double kcrit = 1.56 - 0.75 * relative;
    const double roofLoad = 1.35 * (b * h * 4.12e-6 + 0.5 * 1.2) + 1.5 * 1.6 * 1.2 + 0.9 * 0.2 * 1.2;
    const double moment = roofLoad * 7200.0 * 7200.0 / 8.0;
    const double floorReaction = (1.35 * (70.0 * 245.0 * 420e-9 * 9.81 + 0.5 * 0.6) + 1.35 * 0.5 * 0.6 + 1.5 * 2.0 * 0.6) * 2100.0;
    struct Case {
        const char* file;
        double width;
        std::vector<std::string> lines;  // lines of the design tree
    };
    const Case cases[] = {
        {"floor-beam.s01", 100.0,
         {Format("Bearing at support 1: (%.0f %%)", 100.0 * floorReaction / (1.5 * 70.0 * 130.0 * 0.8 * 2.5 / 1.3)),
          "kc,90 = 1.50 (EN 1995-1-1 6.1.5(4))", "lef = 130 mm (EN 1995-1-1 6.1.5(1))"}},
        {"roof-beam.s01", 140.0,
         {Format("Bearing at support 1: (%.0f %%)", 100.0 * roofLoad * 3600.0 / (1.75 * 115.0 * 170.0 * 1.8)),
          "kc,90 = 1.75 (EN 1995-1-1 6.1.5(4))", "lef = 170 mm (EN 1995-1-1 6.1.5(1))",
          Format("Lateral-torsional buckling, Mz: %.2f kNm, (%.0f %%)", moment * 1e-6,
                 100.0 * moment / (kcrit * 0.9 * fmk / 1.25 * W)),
          "Lateral-torsional buckling length lef = 8010 mm", Format("Factor kcrit = %.3f", kcrit),
          Format("Critical bending stress sigma,m,crit = %.3f N/mm2", sigmaCrit)}},
    };
    EXPECT_NEAR(sigmaCrit, 26.425, 0.001);
    EXPECT_NEAR(kcrit, 0.831, 0.0005);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Project p;
        std::string message;
        ASSERT_GE(p->LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/" + c.file, &message), 0) << message;
        p->SetDesignCheckServices(MakeDesignCheckServices());
        const RakenneVektori& g = p->geometry;
        ASSERT_EQ(g.CountType(RakenneVektori::Support), 2);
        for (int r = 0; r < g.rowCount; ++r)
            if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support) {
                EXPECT_DOUBLE_EQ(g.GetReal(r, GeometryReal::Width), c.width);
            }
        const DesignOutcome out = RunDesignCalculation(*p, ProjectDesignRequest(*p));
        const std::string tree = DumpDesignTree(out.tree);
        for (const std::string& line : c.lines)
            EXPECT_NE(tree.find(line), std::string::npos) << line << "\n" << tree;
        EXPECT_EQ(tree.find("hanger"), std::string::npos) << tree;
    }
}

// What a design that did not pass fails in: each situation that did not
// pass, with why it has no result; the whole design's reason when no
// situation ran; nothing for a design that passed.
TEST(HeadlessRun, FailingSituationsNameWhatDoesNotPass)
{
    struct Situation {
        const char* text;
        int picture;
        const char* reason;
    };
    struct Case {
        const char* what;
        int pass;
        std::vector<Situation> situations;
        const char* reason;  // the whole design's
        const char* failing;
    };
    const Case cases[] = {
        {"passed", 1, {{"Normal design (98 %)", PicturePassed, ""}}, "", ""},
        {"the fire situation has no result while the normal one passes", 0,
         {{"Normal design (99 %)", PicturePassed, ""},
          {"Fire design (999 %)", PictureFailed, "the section burns through at the fire resistance R60"}},
         "the section burns through at the fire resistance R60",
         "Fire design (999 %): the section burns through at the fire resistance R60"},
        {"a reason the node's text already holds is not repeated", 0,
         {{"Fire design (section burns through, fails)", PictureFailed, "section burns through, fails"}}, "",
         "Fire design (section burns through, fails)"},
        {"both fail", 0,
         {{"Normal design (131 %)", PictureFailed, ""}, {"Fire design (104 %)", PictureFailed, ""}}, "",
         "Normal design (131 %); Fire design (104 %)"},
        {"no situation ran", 0, {}, "a placement rule of a hole or notch is broken",
         "a placement rule of a hole or notch is broken"},
    };
    for (const Case& c : cases) {
        DesignOutcome outcome;
        outcome.pass = c.pass;
        outcome.noResultReason = c.reason;
        for (const Situation& s : c.situations)
            outcome.tree.Add(s.text, s.picture).noResultReason = s.reason;
        EXPECT_EQ(FailingSituations(outcome), c.failing) << c.what;
    }
}

// A run that designs nothing leaves the frame models holding the member as
// it stands, or nothing with the reason: never the model a run before it
// analysed. Designed at 600 mm, then run at 1200 mm with neither situation
// on (as a full run and as a search's trial) the member is analysed in the
// normal situation without a check; with a hole that breaks a placement
// rule it is not analysed at all. By hand at 1200 mm (45 x 245 C24, 420
// kg/m3; dead 0.5 + 0.5 kN/m2, imposed 2.0 kN/m2; span 4.2 m):
//   self weight 45 x 245 x 420e-9 x 9.81 = 0.04543 N/mm
//   LC2 w = 1.35 (0.04543 + 1.0 x 1.2) + 1.5 x 2.0 x 1.2 = 5.2813 N/mm, R = w L / 2 = 11.09 kN
//   the imposed load case alone: 2.0 x 1.2 x 4200 / 2 = 5040 N, twice its 2520 N at 600 mm
TEST(HeadlessRun, ARunThatDesignsNothingLeavesTheMemberAnalysedAsItStandsOrNotAtAll)
{
    struct Case {
        const char* name;
        bool normal;       // the normal situation asked for
        bool trial;        // a search's verdict-only trial
        bool brokenRule;   // a hole 50 mm from the support: no situation runs
    };
    const Case cases[] = {
        {"neither situation on", false, false, false},
        {"a search's trial with neither situation on", false, true, false},
        {"a hole that breaks a placement rule", true, false, true},
        {"a hole that breaks a placement rule, in a search's trial", true, true, true},
    };
    const double selfWeight = 45.0 * 245.0 * 420e-9 * 9.81;
    const double w = 1.35 * (selfWeight + 1.0 * 1.2) + 1.5 * 2.0 * 1.2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        OpenFloorBeam(p);
        p->fireSettings.situationActive = 0;
        const DesignOutcome designed = RunDesignCalculation(*p, ProjectDesignRequest(*p));
        ASSERT_EQ(p->calculated, 1);
        ASSERT_FALSE(designed.nothingDesigned);

        p->geometry.spacing = 1200.0;
        if (c.brokenRule) {
            p->settings.SetOrAdd(651, 1.0);
            const double hole[] = {50.0, 80.0, 80.0, 0.0, 0.0};
            p->holes.AddRow(nullptr, hole, nullptr);
        }
        DesignRequest request;
        request.normal = c.normal;
        request.fire = false;
        request.options.verdictOnly = request.options.stopAtFailure = c.trial;
        const DesignOutcome out = RunDesignCalculation(*p, request);
        EXPECT_EQ(out.pass, 0);
        EXPECT_DOUBLE_EQ(out.totalUtilisation, NoResultTotal);
        EXPECT_TRUE(out.tree.children.empty());

        Qelvektori minimum(32, 32), maximum(32, 32), imposed(32, 32);
        minimum.SetColumns(0, 0, ReactionReal::Count);
        maximum.SetColumns(0, 0, ReactionReal::Count);
        imposed.SetColumns(0, 0, ReactionReal::Count);
        CalcSupportReactionEnvelope(*p, minimum, maximum, nullptr, nullptr, DesignUltimate, 0, ReactionGlobalAxes);
        constexpr int ImposedCase = 2;
        CalcCombinationSupportReactions(*p, -1, ImposedCase, imposed, 0, ReactionGlobalAxes);
        if (c.brokenRule) {
            ASSERT_TRUE(out.placementFailed);
            EXPECT_EQ(p->calculated, 0);
            for (const Qelvektori* table : {&maximum, &imposed})
                for (int r = 0; r < table->rowCount; ++r)
                    EXPECT_EQ(table->GetReal(r, ReactionReal::Fy), 0.0) << "support " << r + 1;
            const std::vector<std::string> why = NoAnalysisLines(*p);
            ASSERT_FALSE(why.empty());
            EXPECT_EQ(why[0].rfind("No values: the member is not analysed while a placement rule", 0), 0u) << why[0];
            // The model page says why in place of the texts of the member before.
            EXPECT_TRUE(out.lastAnalysis.model.empty());
            EXPECT_EQ(out.lastAnalysis.output, why);
            continue;
        }
        EXPECT_TRUE(out.nothingDesigned);
        EXPECT_EQ(p->calculated, 1);
        EXPECT_TRUE(NoAnalysisLines(*p).empty());
        ASSERT_EQ(maximum.rowCount, 2);
        ASSERT_EQ(imposed.rowCount, 2);
        for (int support = 0; support < 2; ++support) {
            EXPECT_NEAR(maximum.GetReal(support, ReactionReal::Fy), w * 4200.0 / 2.0, 1.0) << "support " << support + 1;
            EXPECT_NEAR(imposed.GetReal(support, ReactionReal::Fy), 5040.0, 0.5) << "support " << support + 1;
        }
        // No check ran: nothing of a design is left to read.
        EXPECT_EQ(p->stressResults.rowCount, 0);
        EXPECT_EQ(p->supportResults.rowCount, 0);
        EXPECT_EQ(out.lastAnalysis.model.empty(), c.trial);
    }
}
