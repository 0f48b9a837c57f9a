// The design run's tree, read as indented text ("[picture] + text", + for an
// open branch), from result tables the test fills as the checks would (the
// run calls a check only while its table is empty), with the shipped texts.
#include "CheckRecords.h"
#include "resultsfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace resultstest;

namespace {

// The tests of one branch leave out the material design values.
void WithoutMaterialValues(Project& p)
{
    p->settings.SetOrAdd(203, 0.0);
}

// A rectangular member of the given profile row and material row on pinned
// supports, designed at the ultimate limit state only, without its self
// weight, in service class 1.
void UltimateOfARectangle(Project& p, double length, const std::vector<SupportAt>& supports, const char* profile,
                          int material)
{
    p.Member(length, supports);
    p->profiles.Clear();
    p->profiles.AddRowFromText(profile);
    p->profiles.activeRow = 0;
    p->materials.materialRow = material;
    p->materials.serviceClass = 1;
    p->selfWeightAsDeadLoad = 0;
    p->shearInForces = 0;
    p->coldSettings.slsDesign = 0;
    WithoutMaterialValues(p);
}

} // namespace

TEST(DesignTree, UltimateBranchOfAnIJoistOnThreeSupports)
{
    Project p;
    p.Member(4000.0, {{0.0}, {2000.0, 90.0}, {4000.0, 45.0}});
    p->sectionFamily = 0;
    p->joists.activeRow = 0;
    p->coldSettings.slsDesign = 0;
    WithoutMaterialValues(p);
    // 2 N/mm imposed load, factor 1.5 x psi0 0.7 = 1.05: q = 2.1 N/mm on two
    // spans of l = 2 m: end reactions 0.375 q l = 1.575 kN, middle 1.25 q l = 5.25 kN.
    ASSERT_EQ(p.Analyse(2.0), 0);
    p.MemberRow(9, 80.4, 2000.0, {{4, 5.2e6}, {9, 1500.0}});
    p.MemberRow(1, 40.0, 0.0, {{4, 4100.0}});
    p.MemberRow(2, 70.0, 0.0, {{4, 6100.0}, {6, 1.5}});  // hidden: real 6 above 1.0
    p.MemberRow(12, 95.0, 1000.0, {{2, 0.95}});           // hidden: no tension row
    p.MemberRow(201, 0.0, 2000.0, {{2, -3500.0}});
    p.MemberRow(204, 0.0, 1000.0, {{2, 0.0}});  // no value, no line
    p.MemberRow(205, 0.0, 1000.0, {{2, 2.5e6}});
    p.BearingRow(1, {99.0, 0.0, 0.0, 0.0});
    p.BearingRow(1, {96.0, 0.0, 0.0, 0.0});
    p.BearingRow(2, {64.0, 0.0, 0.0, 1.25});
    const double clip[] = {1000.0, 1000.0, 0.0, 0.0, 0.0, 72.0, 0.0, 2.1};
    const int clipKind[] = {LisaOsatVektori::Clip};
    p->additionalParts.AddRow(nullptr, clip, clipKind);
    const double lengths[] = {45.0, 60.0};
    p->smallResults1.AddRow(nullptr, lengths, nullptr);

    DesignNode root;
    // The largest utilisation is the hidden code-12 row: it still counts.
    EXPECT_EQ(p.Run(root), 1);
    EXPECT_DOUBLE_EQ(p->TotalUtilisation(), 99.0);
    EXPECT_DOUBLE_EQ(p->partsUtilisation, 72.0);
    EXPECT_EQ(DumpDesignTree(root),
              "[2] + Ultimate limit states (99 %)\n"
              "  [2] Clip force 2.10 kN, (72 %), x = 1000 mm\n"
              "  [2] Shear, Vy: 4.10 kN, (40 %), x = 0 mm\n"
              "  [2] Lateral-torsional buckling, Mz: 5.20 kNm, (80 %), x = 2000 mm\n"
              "  [3] Bearing at support 1: no bearing result\n"
              "  [2] Bearing at support 2: (99 %)\n"
              "  [2] Bearing at support 3: (64 %), factor kc,90 = 1.25\n"
              "  [3] Largest axial force N = -3.50 kN, x = 2000 mm\n"
              "  [3] Largest bending moment My = 2.50 kNm, x = 1000 mm\n"
              "  [3] Support reactions, largest values\n"
              "    [3] Support 1: FY=1.58 kN\n"
              "    [3] Support 2: FY=5.25 kN\n"
              "    [3] Support 3: FY=1.58 kN\n"
              "  [3] Support reactions, smallest values\n"
              "    [3] Support 1: FY=1.58 kN\n"
              "    [3] Support 2: FY=5.25 kN\n"
              "    [3] Support 3: FY=1.58 kN\n"
              "  [3] + Required support lengths\n"
              "    [3] Support 1: 45 mm (60 mm required with hanger)\n");
    // The envelopes are kept per support: kind 1 the largest, kind 2 the smallest.
    ASSERT_EQ(p->supportResults.rowCount, 6);
    EXPECT_NEAR(p->supportResults.GetReal(0, SupportResultReal::Vertical), 1575.0, 0.5);
}

// The required support length shown is one the bearing check accepts, or,
// where no length the I-joist's rule covers carries the reaction, that no
// length does, with the reaction and what the longest length carries. GJ
// 200-47 at an end support carries 2.5 x 47 x 0.8 / 1.3 = 72.308 N per mm
// of bearing, at most 9,761.5 N at 135 mm (the bearing strength bound of
// both variants); over 4 m the ultimate combination (1.5 x 0.7 q) gives
// R = 2,100 q, on supports 135 mm long:
// - q = 4.7 N/mm: R = 9,870 N, no length carries it; the bearing check
//   gives 101.1 %;
// - q = 4.6 N/mm: R = 9,660 N needs 9,660 / 72.308 = 133.6 -> 134 mm
//   (9,689.2 N; 133 mm 9,616.9 N); the bearing check gives 99.0 %.
TEST(DesignTree, RequiredSupportLengthOfAnIJoistIsOneItsBearingCheckAccepts)
{
    const struct {
        double q;
        const char* bearing;
        const char* required;
    } cases[] = {
        {4.7, "  [1] Bearing at support 1: (101 %)\n",
         "    [1] Support 1: no length carries the reaction of 9.87 kN; 135 mm carries at most 9.76 kN "
         "(with hanger at most 9.76 kN)\n"},
        {4.6, "  [2] Bearing at support 1: (99 %)\n", "    [3] Support 1: 134 mm (134 mm required with hanger)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        Project p;
        p.Member(4000.0, {{0.0, 135.0}, {4000.0, 135.0}});
        p->sectionFamily = 0;
        p->joists.activeRow = 0;
        p->coldSettings.slsDesign = 0;
        WithoutMaterialValues(p);
        ASSERT_EQ(p.Analyse(c.q), 0);
        DesignNode root;
        p.Run(root);
        const std::string tree = DumpDesignTree(root);
        EXPECT_NE(tree.find(c.bearing), std::string::npos) << tree;
        EXPECT_NE(tree.find(c.required), std::string::npos) << tree;
        EXPECT_EQ(tree.find("Support 1: 135 mm"), std::string::npos) << tree;
    }
}

// An I-joist support below the shortest length of the joist's rule: the
// line says how long the support is, the shortest length and by how much it
// falls short. GJ 200-47 on end supports 42 mm long, shortest 45 mm: the
// bearing check gives 100 x 45 / 42 = 107.1 %.
TEST(DesignTree, IJoistSupportBelowTheShortestLengthSaysByHowMuch)
{
    Project p;
    p.Member(4000.0, {{0.0, 42.0}, {4000.0, 42.0}});
    p->sectionFamily = 0;
    p->joists.activeRow = 0;
    p->coldSettings.slsDesign = 0;
    WithoutMaterialValues(p);
    ASSERT_EQ(p.Analyse(1.0), 0);
    DesignNode root;
    p.Run(root);
    const std::string tree = DumpDesignTree(root);
    for (const char* line : {"  [1] Bearing at support 1: support length 42 mm is below the shortest length, 45 mm, "
                             "by 3 mm (107 %)\n",
                             "  [1] Bearing at support 2: support length 42 mm is below the shortest length, 45 mm, "
                             "by 3 mm (107 %)\n"})
        EXPECT_NE(tree.find(line), std::string::npos) << tree;
    EXPECT_EQ(tree.find("needs <"), std::string::npos) << tree;
}

// The required support lengths of GL24h 90 x 315 over two spans of 3 m
// (supports without width) are lengths the structure dialog takes (at most
// 500 mm as shipped) and the bearing check accepts. The ultimate combination
// takes 1.5 x 0.7 q; fc,90,d = 2.5 x 0.8 / 1.25 = 1.6 N/mm2, b fc,90,d =
// 144 N/mm; kc,90 = 1.75 up to 400 mm, 1.0 above (EN 1995-1-1 6.1.5(4)).
// - q = 24.5 N/mm (25.725 N/mm): the ends' R = 0.375 x 25.725 x 3,000 =
//   28,941 N needs 1.75 x 144 (l + 30) >= R: 84.8 -> 85 mm, and longer
//   lengths carry too (401 mm: 144 x 431 = 62,064 N); the middle's R = 1.25 x
//   25.725 x 3,000 = 96,469 N needs 252 (l + 60) >= R: 322.8 -> 323 mm, and
//   only up to 400 mm (401 mm: 144 x 461 = 66,384 N; 500 mm: 80,640 N).
// - q = 40 N/mm (42 N/mm): the middle's R = 157,500 N; no length carries it.
//   The most a length carries is 400 mm's 252 x 460 = 115,920 N (399 mm:
//   252 x 459 = 115,668 N; 401 mm: 144 x 461 = 66,384 N; 500 mm: 144 x 560
//   = 80,640 N). The ends' R = 47,250 N needs 252 (l + 30) >= R: 157.5 ->
//   158 mm.
TEST(DesignTree, RequiredSupportLengthsAreOnesTheProgramTakes)
{
    const struct {
        double q;
        const char* lines[3];
    } cases[] = {
        {24.5,
         {"    [3] Support 1: 85 mm\n", "    [3] Support 2: 323 to 400 mm\n", "    [3] Support 3: 85 mm\n"}},
        {40.0,
         {"    [3] Support 1: 158 mm\n",
          "    [1] Support 2: no length carries the reaction of 157.50 kN; 400 mm carries at most 115.92 kN\n",
          "    [3] Support 3: 158 mm\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        Project p;
        UltimateOfARectangle(p, 6000.0, {{0.0}, {3000.0}, {6000.0}}, "R;1;1;90.0;315.0;0;0;0;0;0;0;0;0", 7);  // GL24h
        ASSERT_EQ(p.Analyse(c.q), 0);
        DesignNode root;
        p.Run(root);
        const std::string tree = DumpDesignTree(root);
        for (const char* line : c.lines)
            EXPECT_NE(tree.find(line), std::string::npos) << line << tree;
    }
}

// Every run of lengths that carry is named, and a support near the member's
// end asks the length its bearing check accepts there. C24 45 x 195
// (fc,90,d = 2.5 x 0.8 / 1.3 = 1.538 N/mm2, 69.23 N per mm of lef); the
// ultimate combination takes 1.05 q:
// - supports at 0, 450 and 4,000 mm, q = 20 / 7 N/mm (3 N/mm): the middle
//   support's R = 3 x 5,507.8 = 16,523.5 N; kc,90 = 1.5 while l1 = 450 -
//   l/2 >= 2h = 390 mm (l <= 120 mm): 1.5 x 69.23 x (l + 60) carries from
//   100 mm (16,615 N); from 121 mm 69.23 x (l + 60) carries again from
//   179 mm (16,546 N) to the largest support length, 500 mm;
// - supports 100 mm from each end of a 4,200 mm member, q = 10 / 1.05 N/mm
//   (10 N/mm): R = 21,000 N; the spread toward the end is the timber there,
//   a = 100 - l/2: 1.5 x 69.23 x (l + a + 30) >= R from 145 mm (21,029 N;
//   144 mm 20,977 N).
TEST(DesignTree, RequiredSupportLengthsNameEveryRunThatCarries)
{
    const struct {
        double length, q;
        std::vector<SupportAt> supports;
        const char* line;
    } cases[] = {
        {4000.0, 20.0 / 7.0, {{0.0}, {450.0}, {4000.0}}, "    [3] Support 2: 100 to 120 mm, 179 to 500 mm\n"},
        {4200.0, 10.0 / 1.05, {{100.0}, {4100.0}}, "    [3] Support 1: 145 mm\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Project p;
        UltimateOfARectangle(p, c.length, c.supports, "R;1;1;45.0;195.0;0;0;0;0;0;0;0;0", 4);  // C24
        ASSERT_EQ(p.Analyse(c.q), 0);
        DesignNode root;
        p.Run(root);
        const std::string tree = DumpDesignTree(root);
        EXPECT_NE(tree.find(c.line), std::string::npos) << tree;
    }
}

TEST(DesignTree, ServiceabilityBranchNamesCantileversAndSpans)
{
    Project p;
    // Supports at 1 m and 5 m of a 6 m member: a cantilever at each end.
    p.Member(6000.0, {{1000.0}, {5000.0}});
    p.Combinations({DesignUltimate, DesignServiceability});
    p->coldSettings.ulsDesign = 0;
    p->coldSettings.vibrationCheckOn = 1;
    WithoutMaterialValues(p);
    p.DeflectionRow(1, 1, 45.2, -3.1, 0.0);
    p.DeflectionRow(2, 15, 62.0, -9.6, 3000.0);   // selector 5 of group 2
    p.DeflectionRow(2, 121, 0.0, 1.4, 3000.0);    // information: value as stored
    p.DeflectionRow(3, 3, 101.0, -5.5, 6000.0);
    p.DeflectionRow(4, 3, 150.0, -5.5, 6000.0);   // no span 4: neither shown nor counted
    p.VibrationRow(2, 1, 2, 45.0, 9.123, 8.0);
    p.VibrationRow(2, 2, 3, -1.0, 0.42, 1.5);     // no result
    p.VibrationRow(3, 1, 1, -1.0, 4.0, 8.0);      // a span with no result at all
    p->notes.AddRow(101, "Floor class: b");
    p->notes.AddRow(103, "Damping ratio 0.01");

    DesignNode root;
    EXPECT_EQ(p.Run(root), 0);
    EXPECT_DOUBLE_EQ(p->TotalUtilisation(), 101.0);
    EXPECT_EQ(DumpDesignTree(root),
              "[1] + Serviceability limit states (101 %)\n"
              "  [1] + Deflection (101%)\n"
              "    [2] Cantilever at the start (45%)\n"
              "      [2] w,inst,Q (characteristic) = 3.1 mm (45%), x = 0 mm\n"
              "    [2] Span 1 (62%)\n"
              "      [2] w,inst,G (frequent) = 9.6 mm (62%), x = 3000 mm\n"
              "      [3] u,inst,Q (quasi-permanent) = 1.4 mm, x = 3000 mm\n"
              "    [1] Cantilever at the end (101%)\n"
              "      [1] w,fin (characteristic) = 5.5 mm (101%), x = 6000 mm\n"
              "  [2] + Floor vibration (45 %)\n"
              "    [2] Span 1 (45%)\n"
              "      [2] Fundamental frequency f1 [Hz]: 9.12, limit 8.00, utilisation (45%)\n"
              "      [4] Deflection under 1 kN [mm/kN]: 0.420, limit 1.500, utilisation\n"
              "    [4] Cantilever at the end\n"
              "      [4] Fundamental frequency f1 [Hz]: 4.0, limit 8.0, utilisation\n"
              "    [3] Floor class: b\n"
              "    [3] Damping ratio 0.01\n");
}

TEST(DesignTree, TreeLevelThreeCountsDeflectionButLeavesOutVibrationAndTheUltimateBranch)
{
    Project p;
    p.Member(4000.0, {{0.0}, {4000.0}});
    p.Combinations({DesignUltimate, DesignServiceability});
    p->coldSettings.vibrationCheckOn = 1;
    WithoutMaterialValues(p);
    p.MemberRow(5, 80.0, 100.0, {{4, 1000.0}});
    p.DeflectionRow(1, 3, 104.0, -20.8, 2000.0);
    p.VibrationRow(1, 1, 2, 150.0, 5.0, 8.0);
    DesignNode root;
    DesignTreeOptions level3;
    level3.designTreeLevel = 3;
    EXPECT_EQ(p.Run(root, level3), 0);
    EXPECT_DOUBLE_EQ(p->TotalUtilisation(), 104.0);
    EXPECT_EQ(DumpDesignTree(root),
              "[1] + Serviceability limit states (104 %)\n"
              "  [1] + Deflection (104%)\n"
              "    [1] Span 1 (104%)\n"
              "      [1] w,fin (characteristic) = 20.8 mm (104%), x = 2000 mm\n");
}

TEST(DesignTree, LocationBranchGroupsRowsByHoleAndUserPoint)
{
    Project p;
    p.Member(4000.0, {{0.0}, {4000.0}});
    p.Combinations({DesignUltimate});
    p->coldSettings.slsDesign = 0;
    WithoutMaterialValues(p);
    const double hole[] = {1200.0, 80.0, 80.0, 0.0, 0.0};
    p->holes.AddRow(nullptr, hole, nullptr);
    const double point[] = {2500.0};
    p->userPoints.AddRow(nullptr, point, nullptr);
    p.MemberRow(5, 60.0, 1200.0, {{4, 12000.0}});
    p.MemberRow(302, 0.0, 1200.0, {{2, 2.0}, {3, 12.0}, {4, 400.0}});
    p.LocationRow(2, 1, 55.0, 1200.0, {{4, 3000.0}});
    p.LocationRow(5, 1, 60.0, 1200.0, {{4, 12000.0}});
    p.LocationRow(1, 3001, 20.0, 2500.0, {{4, 1500.0}, {6, 0.4}});
    DesignNode root;
    EXPECT_EQ(p.Run(root), 1);
    EXPECT_DOUBLE_EQ(p->TotalUtilisation(), 60.0);
    EXPECT_EQ(DumpDesignTree(root),
              "[2] + Ultimate limit states (60 %)\n"
              "  [2] Tension, N: 12.00 kN, (60 %), x = 1200 mm\n"
              "  [3] Bearing at support 1: bearing not checked\n"
              "  [3] Bearing at support 2: bearing not checked\n"
              "  [3] + Required support lengths\n"
              "    [3] Support 1: 1 mm\n"
              "    [3] Support 2: 1 mm\n"
              "[2] + Holes, notches, hinges and user points\n"
              "  [2] Hole 1 (60%)\n"
              "    [2] Shear, Vz: 3.00 kN, (55 %), x = 1200 mm\n"
              "    [2] Tension, N: 12.00 kN, (60 %), x = 1200 mm\n"
              "  [2] User point 1 (20%)\n"
              "    [2] Shear, Vy: 1.50 kN, (20 %), x = 2500 mm\n"
              "      [3] kv,hole = 0.400\n"
              "  [3] Reinforcement 2 rods 2x12x400 mm\n");
}

TEST(DesignTree, BrokenPlacementRulesHideTheLocationRowsAndGiveNoResult)
{
    Project p;
    p.Member(4000.0, {{0.0}, {4000.0}});
    p.Combinations({DesignUltimate});
    p->coldSettings.slsDesign = 0;
    WithoutMaterialValues(p);
    const double hole[] = {100.0, 80.0, 80.0, 0.0, 0.0};
    p->holes.AddRow(nullptr, hole, nullptr);
    const double notch[] = {3900.0, 40.0, 150.0, 0.0, 0.0};
    const int notchType[] = {1};
    p->notches.AddRow(nullptr, notch, notchType);
    DesignCheckServices rules = DesignCheckServices::Neutral();
    rules.HolePlacementRules = [](QELPUU_data&, CSVTiedosto* file, int, const Qelalkio*) {
        if (file)
            file->AddRow(1, "Hole 1: too close to the support");
        return -1;
    };
    rules.CuttingPlacementRules = [](QELPUU_data&, CSVTiedosto* file, int, const Qelalkio*) {
        if (file)
            file->AddRow(11, "Notch 1: deeper than allowed");
        return -1;
    };
    p->SetDesignCheckServices(rules);
    p.MemberRow(5, 30.0, 100.0, {{4, 6000.0}});
    p.LocationRow(5, 1, 30.0, 100.0, {{4, 6000.0}});
    DesignNode root;
    EXPECT_EQ(p.Run(root), 0);
    EXPECT_DOUBLE_EQ(p->TotalUtilisation(), NoResultTotal);
    EXPECT_EQ(DumpDesignTree(root),
              "[2] + Ultimate limit states (30 %)\n"
              "  [2] Tension, N: 6.00 kN, (30 %), x = 100 mm\n"
              "  [3] Bearing at support 1: bearing not checked\n"
              "  [3] Bearing at support 2: bearing not checked\n"
              "  [3] + Required support lengths\n"
              "    [3] Support 1: 1 mm\n"
              "    [3] Support 2: 1 mm\n"
              "[1] + Holes, notches, hinges and user points\n"
              "  [3] Hole 1: too close to the support (placement rule broken)\n"
              "  [3] Notch 1: deeper than allowed (placement rule broken)\n"
              "[1] No result: a placement rule of a hole or notch is broken (Hole 1: too close to the support).\n");
}

TEST(DesignTree, FireDataCrossSectionAndMaterialValuesInFire)
{
    Project p;
    p.Member(4000.0, {{0.0}, {4000.0}});
    p.Combinations({DesignUltimate});
    p->designSituation = 2;
    p->fireSettings.slsDesign = 0;
    p->fire.fireInts[11] = 7;   // no such fire design type: taken as type 1
    p->fire.fireInts[10] = 50;  // no protection group
    p->fire.fireInts[5] = 3;
    p->checkFactors[11] = 12.5;  // charring depths the material script left
    p->checkFactors[12] = 0.0;
    // Support and bearing results as the checks leave them: the run does not
    // run the checks (and the material script they use) again.
    const double lengths[] = {45.0, 0.0};
    p->smallResults1.AddRow(nullptr, lengths, nullptr);
    p.BearingRow(0, {-1.0});
    p->profiles.activeRow = 0;
    p->materials.materialRow = 4;  // C24
    DesignNode root;
    EXPECT_EQ(p.Run(root), 1);
    EXPECT_EQ(p->fire.fireInts[11], 1);
    EXPECT_EQ(p->fire.fireInts[5], 0);
    const std::string dump = DumpDesignTree(root);
    const std::string head =
        "[3] Fire design data\n"
        "  [3] Required fire resistance: 30 min\n"
        "  [3] Design method: Single member (beam or column), unprotected\n"
        "  [3] Fire protection: No fire protection\n"
        "  [3] Effective charring depth def: 12.50 mm\n"
        "[3] Cross-section in fire\n"
        "  [3] Width: 45.0 mm\n"
        "  [3] Height: 95.0 mm\n"
        "[3] Material design values in fire\n";
    EXPECT_EQ(dump.substr(0, head.size()), head);
    EXPECT_NE(dump.find("  [3] E0,mean,fi = 11000 MPa\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  [3] Gmean,fi = 690 MPa\n"), std::string::npos) << dump;
}

TEST(DesignTree, MaterialDesignValuesOfTheNormalSituation)
{
    Project p;
    p.Member(4000.0, {{0.0}, {4000.0}});
    p.Combinations({DesignUltimate});
    p->coldSettings.ulsDesign = 0;
    p->coldSettings.slsDesign = 0;
    p->profiles.activeRow = 0;  // 45 x 95
    p->materials.materialRow = 1;  // C16: fm,k 16, E0,mean 8000, E0,05 5400, Gmean 500, 370 kg/m3
    DesignNode root;
    p.Run(root);
    const std::string dump = DumpDesignTree(root);
    // fm,y,d = kmod fm,k / gammaM kh = 0.6 x 16 / 1.3 x (150 / 95)^0.2 = 8.09 (permanent, service class 1)
    // fm,z,d: kh = (150 / 45)^0.2 = 1.272: 9.40; G0,05 = 500 x 5400 / 8000 = 338
    // weight = 370 x 9.81 x 0.001 = 3.63 kN/m3
    for (const char* line : {"  [3] fm,y,d = 8.09 MPa\n", "  [3] fm,z,d = 9.40 MPa\n", "  [3] E0,mean = 8000 MPa\n",
                             "  [3] Gmean = 500 MPa\n", "  [3] E0,05 = 5400 MPa\n", "  [3] G0,05 = 338 MPa\n",
                             "  [3] Weight = 3.63 kN/m3\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
    EXPECT_EQ(dump.rfind("[3] Material design values\n", 0), 0u) << dump;
}

namespace {

struct Answer {
    const char* what;
    void (*setUp)(Project&);
    int result;
    double total;
    // Part of the reason a total of 999 % gives for itself.
    const char* reason = "";
};

const Answer answers[] = {
    {"a governing utilisation of exactly 100.0 passes", [](Project& p) { p.MemberRow(9, 100.0, 10.0); }, 1, 100.0},
    {"100.01 fails", [](Project& p) { p.MemberRow(9, 100.01, 10.0); }, 0, 100.01},
    {"a broken placement rule gives no result although every utilisation is low",
     [](Project& p) {
         const double hole[] = {100.0, 80.0, 80.0, 0.0, 0.0};
         p->holes.AddRow(nullptr, hole, nullptr);
         DesignCheckServices rules = DesignCheckServices::Neutral();
         rules.HolePlacementRules = [](QELPUU_data&, CSVTiedosto* file, int, const Qelalkio*) {
             if (file)
                 file->AddRow(1, "Hole 1: too close");
             return -1;
         };
         p->SetDesignCheckServices(rules);
         p.MemberRow(9, 20.0, 10.0);
     },
     0, NoResultTotal, "a placement rule of a hole or notch is broken"},
    {"a location row above 100 fails with the member's total",
     [](Project& p) {
         const double point[] = {500.0};
         p->userPoints.AddRow(nullptr, point, nullptr);
         p.MemberRow(9, 80.0, 10.0);
         p.LocationRow(1, 3001, 120.0, 500.0, {{4, 1000.0}});
     },
     0, 80.0},
    {"an additional part above 100 raises the total and fails",
     [](Project& p) {
         const double clip[] = {1000.0, 1000.0, 0.0, 0.0, 0.0, 120.0};
         const int kind[] = {LisaOsatVektori::Clip};
         p->additionalParts.AddRow(nullptr, clip, kind);
         p.MemberRow(9, 80.0, 10.0);
     },
     0, 120.0},
    {"the chosen hanger of a support counts",
     [](Project& p) {
         // support lengths as the support checks leave them, so that the run
         // does not rebuild the hanger candidates set here
         const double lengths[] = {45.0, 0.0};
         p->smallResults1.AddRow(nullptr, lengths, nullptr);
         const int chosen = p->connectors.AddCandidate(1, "hanger", 0.0, 0.0, 0.0, 0, 0, 0);
         const int other = p->connectors.AddCandidate(2, "hanger", 0.0, 0.0, 0.0, 0, 0, 0);
         std::vector<double> r(p->connectors.Row(chosen)->reals);
         r[ConnectorReal::Utilisation] = 104.0;
         p->connectors.SetRow(chosen, nullptr, r, nullptr);
         r[ConnectorReal::Utilisation] = 180.0;
         p->connectors.SetRow(other, nullptr, r, std::vector<int>(15, 0));  // not chosen
         p.MemberRow(9, 80.0, 10.0);
     },
     0, 104.0},
    {"a utilisation that is not a number counts as no result",
     [](Project& p) { p.MemberRow(9, std::numeric_limits<double>::quiet_NaN(), 10.0); }, 0, NoResultTotal,
     "the member check of code 9 at x = 10 mm gave a utilisation that is not a number"},
    {"a failed frame analysis is no result, never a pass at 0 %", [](Project& p) { p->calculated = 0; }, 0,
     NoResultTotal, "the frame analysis of the member gave no result"},
    {"ultimate design without an ultimate combination is no result",
     [](Project& p) {
         p->workingLoads.combinations.Clear();
         p.Combinations({DesignServiceability});
     },
     0, NoResultTotal, "there is no ultimate load combination"},
    {"a full member table that had to drop a result gives no result",
     [](Project& p) {
         for (int code = 1000; code <= 1000 + TulosVektoriPohja::RowLimit; ++code)
             p.MemberRow(code, 1.0, 10.0);
     },
     0, NoResultTotal, "more check results than the result table keeps"},
    {"a combination of fire type 11 never reaches the member checks", [](Project& p) {
         p->workingLoads.combinations.Clear();
         p.Combinations({DesignFireUltimate});
     },
     0, NoResultTotal, "there is no ultimate load combination"},
    {"a check without resistance names itself", [](Project& p) { p.MemberRow(9, NoResultUtilisation, 10.0); }, 0,
     NoResultTotal,
     "the member check \"Lateral-torsional buckling, Mz\" of code 9 at x = 10 mm has no resistance"},
    {"a check without its stability factor says which and why",
     [](Project& p) { p.MemberRow(9, NoResultUtilisation, 10.0, {}, 1, MissingFactor::LateralTorsional); }, 0,
     NoResultTotal,
     "of code 9 at x = 10 mm has no resistance to compare with (utilisation 999 %): the lateral-torsional buckling "
     "factor kcrit could not be worked out, as a stiffness, a strength or a dimension of the section or its "
     "material that the factor needs is 0, negative or missing"},
    {"a check whose name holds a colon is named whole",
     [](Project& p) { p.MemberRow(67, NoResultUtilisation, 2100.0); }, 0, NoResultTotal,
     "the member check \"Bottom flange: bending stress at the outer edge\" of code 67 at x = 2100 mm has no "
     "resistance"},
};

} // namespace

TEST(DesignTree, PassFailAndTotal)
{
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        Project p;
        p.Member(4000.0, {{0.0}, {4000.0}});
        p.Combinations({DesignUltimate});
        p->coldSettings.slsDesign = 0;
        WithoutMaterialValues(p);
        a.setUp(p);
        DesignNode root;
        EXPECT_EQ(p.Run(root), a.result);
        EXPECT_DOUBLE_EQ(p->TotalUtilisation(), a.total);
        // A design without a result says why, in the tree too.
        if (a.total == NoResultTotal) {
            EXPECT_NE(root.noResultReason.find(a.reason), std::string::npos) << root.noResultReason;
            EXPECT_NE(DumpDesignTree(root).find("[1] No result: " + root.noResultReason + "."), std::string::npos)
                << DumpDesignTree(root);
        } else {
            EXPECT_EQ(root.noResultReason, "");
        }
    }
}

TEST(DesignTree, DesignCodeVersionThreeAddsNothingAndAnswersZero)
{
    Project p;
    p.Member(4000.0, {{0.0}, {4000.0}});
    p.Combinations({DesignUltimate});
    p.MemberRow(9, 20.0, 10.0);
    p->designCodeVersion = 3;
    p->SetTotalUtilisation(55.0);
    DesignNode root;
    EXPECT_EQ(p.Run(root), 0);
    EXPECT_TRUE(root.children.empty());
    EXPECT_DOUBLE_EQ(p->TotalUtilisation(), 55.0);
}

TEST(DesignTree, SecondRunReusesTheRowsOfTheFirst)
{
    // A check runs only while its table is empty: a check service that
    // counts its calls sees one call for two runs.
    Project p;
    p.Member(4000.0, {{0.0}, {4000.0}});
    p.Combinations({DesignUltimate, DesignServiceability});
    p->coldSettings.vibrationCheckOn = 1;
    WithoutMaterialValues(p);
    int calls = 0;
    DesignCheckServices services = DesignCheckServices::Neutral();
    services.VibrationCheck = [&calls](QELPUU_data&, VarahtelyTulosVektori* table) {
        ++calls;
        const double r[5] = {30.0, 9.0, 8.0};
        const int ints[5] = {1, 1, 1, 0, 0};
        table->StoreIfGreater(r, ints);
    };
    p->SetDesignCheckServices(services);
    p.MemberRow(9, 20.0, 10.0);
    DesignNode first, second;
    EXPECT_EQ(p.Run(first), 1);
    EXPECT_EQ(p.Run(second), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(DumpDesignTree(first), DumpDesignTree(second));
    EXPECT_DOUBLE_EQ(p->TotalUtilisation(), 30.0);
}

TEST(DesignTree, ShippedTextsCoverEveryLineTheTreeCanShow)
{
    // Code 23 is named by the holes sheet.
    const int codes[] = {1,  2,  4,  5,  6,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 31,
                         34, 37, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 53, 54, 55, 56, 57, 58, 59, 61,
                         62, 63, 64, 65, 66, 67, 68, 69, 81, 82, 201, 202, 203, 204, 205, 206, 301};
    for (int family : {1, 4, 3, 0}) {
        for (int situation : {1, 2}) {
            SCOPED_TRACE("family " + std::to_string(family) + ", situation " + std::to_string(situation));
            Project p;
            p.Member(6000.0, {{1000.0}, {5000.0, 45.0}});
            p.Combinations({DesignUltimate, DesignServiceability});
            p->sectionFamily = family;
            p->designSituation = situation;
            for (MitoitusAsetukset* s : {&p->coldSettings, &p->fireSettings}) {
                s->bucklingCheck = 1;
                s->lateralBucklingCheck = 1;
                s->vibrationCheckOn = 1;
            }
            p->markers.superuserMode = 1;
            p->fire.fireInts[11] = 1;  // the one design type of the shipped fire data
            p->checkFactors[12] = 3.0;
            for (int code : codes)
                p.MemberRow(code, 50.0, 100.0,
                            {{2, 1.5}, {3, 2.0}, {4, 1000.0}, {6, 1.2}, {7, 0.8}, {8, 0.5}, {9, 300.0}, {10, 2.0},
                             {11, 1e6}, {12, 1e5}, {13, 1e6}});
            p.MemberRow(11, 50.0, 100.0, {{2, 1.5}, {9, -10.5}}, 2);
            p.MemberRow(13, 50.0, 100.0, {{2, 1.5}, {9, -20.5}}, 2);
            const double hole[] = {1200.0, 80.0, 80.0, 0.0, 0.0};
            p->holes.AddRow(nullptr, hole, nullptr);
            const double notch[] = {5900.0, 40.0, 150.0, 0.0, 0.0};
            p->notches.AddRow(nullptr, notch, nullptr);
            const double point[] = {2500.0};
            p->userPoints.AddRow(nullptr, point, nullptr);
            const double hinge[] = {3000.0};
            const int hingeType[] = {2};
            p->lateralSupports.AddRow(nullptr, hinge, hingeType);
            for (int tag : {1, 1001, 2001, 3001})
                for (int code : {1, 2, 15, 34})
                    p.LocationRow(code, tag, 40.0, 100.0, {{2, 1.0}, {4, 1000.0}, {6, 0.3}, {7, 0.2}});
            for (int c = 1; c <= 40; ++c)
                p.DeflectionRow(1 + c % 3, c, 10.0, -1.0, 100.0);
            for (int c = 101; c <= 140; ++c)
                p.DeflectionRow(1 + c % 3, c, 0.0, 1.0, 100.0);
            for (int k = 1; k <= 3; ++k)
                p.VibrationRow(2, k, 2, k == 3 ? -1.0 : 20.0, 1.0, 2.0);
            p.BearingRow(1, {50.0, 0.0, 30.0, 1.1});
            // A support with its length and one that no length carries.
            const double lengths[] = {45.0, 60.0};
            const double uncarried[] = {135.0, 135.0, 9800.0, 9761.5, 9800.0, 9761.5};
            p->smallResults1.AddRow(nullptr, lengths, nullptr);
            p->smallResults1.AddRow(nullptr, uncarried, nullptr);
            DesignNode root;
            p.Run(root);
            const std::string dump = DumpDesignTree(root);
            EXPECT_NE(dump.find("Support 2: no length carries"), std::string::npos) << dump;
            EXPECT_EQ(dump.find(KieliSanasto::NoText), std::string::npos) << dump;
            EXPECT_EQ(dump.find(" template"), std::string::npos) << dump;
        }
    }
}

TEST(DesignTree, DecimalsFromDataAreKeptToZeroToTenAndNoValueFromNineNineEight)
{
    Project p;
    p.Member(4000.0, {{0.0}, {4000.0}});
    p.Combinations({DesignUltimate, DesignServiceability});
    p->coldSettings.deflectionCheck = 0;
    p->coldSettings.vibrationCheckOn = 1;
    WithoutMaterialValues(p);
    p->bearingMethod = 1;
    // Bearing sheet answers of method 1: labels (group 111), decimals (131), units (141).
    p->bearingSheet.LoadFromStrings({"[ ==== 111 ==== ]", "kc,90 = ", "l,ef = ", "[ ==== 131 ==== ]", "-4",
                                     "998", "[ ==== 141 ==== ]", "", " mm"});
    p.BearingRow(0, {40.0, 0.0, 0.0, 0.0, 2.0, 1.25, 75.0});
    p.VibrationRow(1, 1, -3, 30.0, 9.6, 8.0);
    p.VibrationRow(1, 2, 50, 20.0, 0.5, 1.5);
    DesignNode root;
    EXPECT_EQ(p.Run(root), 1);
    EXPECT_EQ(DumpDesignTree(root),
              "[2] + Ultimate limit states (40 %)\n"
              "  [2] Bearing at support 1: (40 %)\n"
              "    [3] kc,90 = 1\n"
              "    [3] l,ef =  mm\n"
              "  [3] Bearing at support 2: bearing not checked\n"
              "  [3] + Required support lengths\n"
              "    [3] Support 1: 1 mm\n"
              "    [3] Support 2: 1 mm\n"
              "[2] + Serviceability limit states (30 %)\n"
              "  [2] + Floor vibration (30 %)\n"
              "    [2] Span 1 (30%)\n"
              "      [2] Fundamental frequency f1 [Hz]: 10, limit 8, utilisation (30%)\n"
              "      [2] Deflection under 1 kN [mm/kN]: 0.5000000000, limit 1.5000000000, utilisation (20%)\n");
}

TEST(DesignTree, FireProtectionTimesComeFromTheProtectionRowUnlessChanged)
{
    struct Case {
        double tch, tf;
        const char* lines;
    };
    // Protection row: name; ...; tch 30; tf 45; after failure; material.
    const Case cases[] = {
        {0.0, 0.0,
         "  [3] Fire protection: Gypsum board type A 12.5 mm\n"
         "  [3] Start of charring tch: 30 min\n"
         "  [3] Failure time of the protection tf: 45 min\n"
         "  [3] Protection after failure: charring faster until 25 mm\n"
         "  [3] Protection material: gypsum\n"},
        {45.0, 40.0,
         "  [3] Fire protection: Gypsum board type A 12.5 mm\n"
         "  [3] Start of charring tch: 45 min\n"
         "  [3] Failure time of the protection tf: 40 min\n"
         "  [3] Protection after failure: -\n"
         "  [3] Protection material: gypsum\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tch);
        Project p;
        p.Member(4000.0, {{0.0}, {4000.0}});
        p.Combinations({DesignUltimate});
        p->designSituation = 2;
        p->fireSettings.slsDesign = 0;
        WithoutMaterialValues(p);
        CSVTiedosto& data = p->materials.Interpreter().DataFile();
        data.AddRow(101, "Gypsum board type A 12.5 mm;1;1;12.5;30;45;charring faster until 25 mm;gypsum");
        p->fire.fireInts[10] = 101;
        p->fire.fireInts[5] = 1;
        p->checkFactors[13] = c.tch;
        p->checkFactors[14] = c.tf;
        p->checkFactors[11] = 0.0;
        p->checkFactors[12] = 0.0;
        // Support and bearing results as the checks leave them: the run does
        // not run the checks (and the material script they use) again.
        const double lengths[] = {45.0, 0.0};
        p->smallResults1.AddRow(nullptr, lengths, nullptr);
        p.BearingRow(0, {-1.0});
        DesignNode root;
        p.Run(root);
        ASSERT_FALSE(root.children.empty());
        std::string lines;
        for (std::size_t i = 2; i < root.children[0]->children.size() && i < 7; ++i)
            lines += "  [3] " + root.children[0]->children[i]->text + "\n";
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(DesignTree, RibsOfASlabInFireAreListedOrShortened)
{
    struct Case {
        int ribs;
        double top, first, last, middle;
        const char* topLine;
        const char* ribLine;
    };
    const Case cases[] = {
        {2, 25.0, 45.0, 45.0, 0.0, "Top plate: 1200x25", "Ribs: 2x45x200 "},
        {2, 25.0, 45.0, 60.0, 0.0, "Top plate: 1200x25", "Ribs: 45x200+60x200"},
        {3, 25.0, 45.0, 45.0, 45.0, "Top plate: 1200x25", "Ribs: 3x45x200"},
        {3, 25.0, 45.0, 45.0, 60.0, "Top plate: 1200x25", "Ribs: 45x200+60x200+45x200"},
        {3, 0.0, 45.0, 45.0, 0.05, "Top plate: burnt away", "Ribs: burnt away"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ribLine);
        Project p;
        p.Member(4000.0, {{0.0}, {4000.0}});
        p.Combinations({DesignUltimate});
        p->designSituation = 2;
        p->fireSettings.ulsDesign = 0;
        p->fireSettings.slsDesign = 0;
        WithoutMaterialValues(p);
        p->sectionFamily = 2;
        LaattaPalkkiVektori& slabs = p->ribbedSlabs;
        slabs.Clear();
        const std::string row = "S;1;1;1;" + std::to_string(c.ribs) + ";1;1;2;2;0;0;1200;250;200;" +
                                std::to_string(c.top) + ";0;" + std::to_string(c.first) + ";" +
                                std::to_string(c.last) + ";" + std::to_string(c.middle) +
                                ";0;0;0;0;0;0;0;0;0;0;0;0";
        ASSERT_EQ(slabs.AddRowFromText(row), 1);
        slabs.activeRow = 0;
        DesignNode root;
        p.Run(root);
        const DesignNode* section = nullptr;
        for (const auto& n : root.children)
            if (n->text == "Cross-section in fire")
                section = n.get();
        ASSERT_NE(section, nullptr) << DumpDesignTree(root);
        ASSERT_EQ(section->children.size(), 2u);
        EXPECT_EQ(section->children[0]->text, c.topLine);
        EXPECT_EQ(section->children[1]->text, c.ribLine);
    }
}

TEST(DesignTree, SlabPartValuesStandAgainstTheirOwnLabels)
{
    Project p;
    p.Member(4000.0, {{0.0}, {4000.0}});
    p.Combinations({DesignUltimate});
    p->coldSettings.ulsDesign = 0;
    p->coldSettings.slsDesign = 0;
    p->sectionFamily = 2;  // ribbed slab, first shipped row: LVL-C deck on an LVL-P rib
    DesignNode root;
    p.Run(root);
    const std::string dump = DumpDesignTree(root);
    // Design values for the permanent class, service class 1: kmod 0.6,
    // gammaM 1.2 (LVL, EN 1995-1-1 Tables 2.3 and 3.1); moduli unscaled.
    // Rib (LVL-P): fm 44, fc,0 35, fc,90 6, ft,0 35, fv 4.2, flatwise shear 2.3,
    // E0,05 11600, E0,mean 13800, Gmean 600; ft,0 of LVL over the 4000 mm member
    // times kl = (3000 / 4000)^0.075 = 0.97865 (EN 1995-1-1 3.4(4)): 35 x 0.97865 x 0.5 = 17.13.
    for (const char* line : {"    [3] fm,d 22.00 MPa\n", "    [3] ft,0,d 17.13 MPa\n", "    [3] fv,d 2.10 MPa\n",
                             "    [3] fr,d 1.15 MPa\n", "    [3] fc,90,d 3.00 MPa\n", "    [3] E0,mean 13800 MPa\n",
                             "    [3] Gmean 600 MPa\n", "    [3] E0,05 11600 MPa\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
    EXPECT_NE(dump.find("  [3] Ribs\n"), std::string::npos) << dump;
}

namespace {

struct MaterialCase {
    const char* what;
    int material;     // row of the material table
    const char* library;
    const char* section;
    double kfi;       // EN 1995-1-2 Table 2.1
    std::vector<const char*> lines;
};

} // namespace

// The material branches show the values the checks use. Normal: kcr of the
// shear check is 0.67 (EN 1995-1-1 6.1.7(2), material table group 80), km
// of biaxial bending 0.7 (6.1.6(2), group 82). Fire (kmod,fi = gammaM,fi =
// 1.0): f_d,fi = kfi f_k, with kfi 1.25 sawn timber, 1.15 glulam, on both
// bending strengths; a section 150 mm or deeper has kh = 1:
//   C24 (fm,k 24) 45 x 220: fm,y,d,fi = 1.25 x 24 = 30.00;
//     fm,z,d,fi with kh = min(1.3; (150 / 45)^0.2) = 1.2723: 1.25 x 24 x 1.2723 = 38.17
//   GL24h (fm,k 24) 115 x 630 (kh = 1 at 600 mm or deeper): fm,y,d,fi = 1.15 x 24 = 27.60;
//     fm,z,d,fi with kh = min(1.1; (600 / 115)^0.1 = 1.18) = 1.1: 1.15 x 24 x 1.1 = 30.36
TEST(DesignTree, MaterialBranchesShowTheValuesTheChecksUse)
{
    const MaterialCase cases[] = {
        {"C24 normal", 4, "sawn_timber.p04", "45x220", 0.0, {"  [3] Factor kcr = 0.67\n", "  [3] Factor km = 0.70\n"}},
        {"C24 fire", 4, "sawn_timber.p04", "45x220", 1.25,
         {"  [3] fm,y,d,fi = 30.00 MPa\n", "  [3] fm,z,d,fi = 38.17 MPa\n", "  [3] Factor kcr = 0.67\n"}},
        {"GL24h fire", 7, "glulam.p04", "115x630", 1.15,
         {"  [3] fm,y,d,fi = 27.60 MPa\n", "  [3] fm,z,d,fi = 30.36 MPa\n", "  [3] Factor kcr = 0.67\n"}},
    };
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        p.Member(4000.0, {{0.0}, {4000.0}});
        p.Combinations({DesignUltimate});
        p->materials.materialRow = c.material;
        p->profiles.ReadFile(p.dir.file(std::string("EC5_EN/") + c.library), 1);
        p->profiles.ApplyFilter();
        p->profiles.activeRow = p->profiles.FindByName(c.section);
        ASSERT_TRUE(p->profiles.HasSection());
        const bool fire = c.kfi > 0.0;
        MitoitusAsetukset& s = fire ? p->fireSettings : p->coldSettings;
        s.ulsDesign = 0;
        s.slsDesign = 0;
        if (fire) {
            p->designSituation = 2;
            p->materials.situation = 2;
            p->materials.fireDuration = 30.0;
            // The factors the material script leaves for the checks.
            for (int slot = 1; slot <= 8; ++slot)
                p->checkFactors[static_cast<std::size_t>(slot)] = c.kfi;
            const double lengths[] = {45.0, 0.0};
            p->smallResults1.AddRow(nullptr, lengths, nullptr);
            p.BearingRow(0, {-1.0});
        }
        DesignNode root;
        p.Run(root);
        const std::string dump = DumpDesignTree(root);
        for (const char* line : c.lines)
            EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
        EXPECT_EQ(dump.find("Creep factor"), std::string::npos) << dump;
    }
}
