// Hole and notch placement rules, shear factors and net sections with the
// shipped holes sheet (and small sheets where a threshold is the point).
#include "CheckDispatch.h"
#include "DesignServices.h"
#include "HoleFactors.h"
#include "PlacementRules.h"
#include "ProjectServices.h"
#include "designfixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using designtest::DesignProject;

void useRectangle(QELPUU_data& p, double b, double h)
{
    p.profiles.Clear();
    char row[200];
    std::snprintf(row, sizeof row, "R;1;1;%.1f;%.1f;0;0;0;0;0;0;0;0", b, h);
    p.profiles.AddRowFromText(row);
    p.profiles.activeRow = 0;
}

// shape 0 round (width = diameter), 1 rectangular; centre at mid-height.
void addHole(QELPUU_data& p, int shape, double x, double width, double height)
{
    char row[200];
    std::snprintf(row, sizeof row, "H;%d;0;0;0;0;%.1f;%.1f;%.1f;0;0", shape, x, width, height);
    ASSERT_EQ(p.holes.AddRowFromText(row), 1) << row;
}

void addNotch(QELPUU_data& p, int type, double x, double d1, double d2, double angle)
{
    char row[200];
    std::snprintf(row, sizeof row, "N;%d;%d;0;0;0;%.1f;%.1f;%.1f;%.1f;0", type, type < 11 ? 1 : 2, x, d1, d2, angle);
    ASSERT_EQ(p.notches.AddRowFromText(row), 1) << row;
}

// Replaces the holes sheet by the given lines.
void useSheet(QELPUU_data& p, const std::vector<std::string>& lines)
{
    p.holesSheet.LoadFromStrings(lines);
    p.holesSheet.LoadHoleSheet();
}

std::vector<std::string> rows(const CSVTiedosto& file, int group)
{
    std::vector<std::string> out;
    for (int r = 1; r <= file.GetRowCount(group); ++r)
        out.push_back(file.GetRow(group, r));
    return out;
}

TEST(HolePlacement, AHoleTooCloseToTheSupportGivesOneLine)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useRectangle(p, 45, 300);
    // Round 60 mm hole at x = 200: clear distance to the support face
    // lv = 200 - 30 = 170 < h = 300; everything else holds (lA = 170 >= 150,
    // hro = hru = 120 >= 105, hd = 60 <= 120).
    addHole(p, 0, 200, 60, 60);
    CSVTiedosto out;
    EXPECT_EQ(HolePlacementRules(p, &out, 1, nullptr), -1);
    EXPECT_EQ(rows(out, 1), (std::vector<std::string>{
                                "Hole 1: The hole is closer to the support face than the section height (lv >= h)"}));
    // Through the project's routine, with the printout texts.
    p.SetDesignCheckServices(MakeDesignCheckServices());
    CSVTiedosto printed;
    EXPECT_EQ(p.DesignChecks().HolePlacementRules(p, &printed, 2, nullptr), -1);
    EXPECT_EQ(rows(printed, 1), rows(out, 1));

    // At mid-span the hole is fine.
    p.holes.Clear();
    addHole(p, 0, 2000, 60, 60);
    CSVTiedosto none;
    EXPECT_EQ(HolePlacementRules(p, &none, 1, nullptr), 0);
    EXPECT_EQ(none.GetRowCount(1), 0);

    // A hole given as a record (a new hole, index -1): the message alone,
    // and the sheet counts it as one more hole.
    const HoleRecord record{0, 200, 60, 60, 0, -1};
    CSVTiedosto single;
    EXPECT_EQ(HolePlacementRules(p, &single, 1, &record), -1);
    ASSERT_EQ(single.GetRowCount(1), 1);
    EXPECT_EQ(single.GetRow(1, 1), "The hole is closer to the support face than the section height (lv >= h)");
    EXPECT_EQ(p.holesSheet.First().GetVariableValue("holes", 0.0), 2.0);
    // The same record as a row handed to the project's routine.
    const double recordReals[6] = {0, 200, 60, 60, 0, -1};
    const Qelalkio row(0, 6, 0, nullptr, recordReals, nullptr);
    CSVTiedosto fromRow;
    EXPECT_EQ(p.DesignChecks().HolePlacementRules(p, &fromRow, 1, &row), -1);
    EXPECT_EQ(rows(fromRow, 1), rows(single, 1));
    // No holes and no record: nothing is evaluated.
    p.holes.Clear();
    EXPECT_EQ(HolePlacementRules(p, &none, 1, nullptr), 0);
}

TEST(HolePlacement, ARuleHoldsAbove0point01AndAbove1point01EndsTheHole)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useSheet(p, {"[ ==== 201 ==== ]", "at 0.01", "at 0.011", "at 1.5", "after 1.5", "[ ==== 211 ==== ]", "0.01",
                 "0.011", "1.5", "1", "[ ==== 601 ==== ]", "at 0.01", "at 0.011", "at 1.5", "after 1.5",
                 "[ ==== 611 ==== ]", "0.01", "0.011", "1.5", "1"});
    addHole(p, 0, 2000, 40, 40);
    addHole(p, 0, 3000, 40, 40);
    CSVTiedosto out;
    EXPECT_EQ(HolePlacementRules(p, &out, 1, nullptr), -1);
    EXPECT_EQ(rows(out, 1), (std::vector<std::string>{"Hole 1: at 0.011", "Hole 1: at 1.5", "Hole 2: at 0.011",
                                                      "Hole 2: at 1.5"}));
    addNotch(p, 1, 1000, 20, 100, 0);
    EXPECT_EQ(CuttingPlacementRules(p, &out, 1, nullptr), -1);
    EXPECT_EQ(rows(out, 11), (std::vector<std::string>{"Notch 1: at 0.011", "Notch 1: at 1.5"}));
    // Without the sheet's rule groups nothing holds.
    useSheet(p, {});
    EXPECT_EQ(HolePlacementRules(p, nullptr, 1, nullptr), 0);
    EXPECT_EQ(CuttingPlacementRules(p, nullptr, 1, nullptr), 0);
}

TEST(HolePlacement, SheetVariablesDescribeTheNeighbours)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useRectangle(p, 45, 300);
    // Support of width 100 at x = 0.005: the member end moves to its outer face.
    d.SetSupports({{4000.0}});
    const char* name[] = {" "};
    const int ints[2] = {RakenneVektori::Support, FixityPinned};
    const double reals[5] = {0.005, 100.0, 0.0, 0.0, 0.0};
    p.geometry.AddRow(name, reals, ints);
    addHole(p, 1, 600, 100, 60);
    addHole(p, 0, 900, 50, 50);
    addHole(p, 0, 200, 40, 40);
    HolePlacementRules(p, nullptr, 1, nullptr);
    QEL_Kaava& k = p.holesSheet.First();
    // Last hole checked: x = 900; its nearest neighbour by clear distance is the one at 600.
    EXPECT_DOUBLE_EQ(k.GetVariableValue("hole1X", 0.0), 900.0);
    EXPECT_DOUBLE_EQ(k.GetVariableValue("hole2X", 0.0), 600.0);
    EXPECT_DOUBLE_EQ(k.GetVariableValue("holeType2", 0.0), 2.0);
    EXPECT_DOUBLE_EQ(k.GetVariableValue("endX", 0.0), -50.0);
    EXPECT_DOUBLE_EQ(k.GetVariableValue("supportL", 0.0), 100.0);
    EXPECT_DOUBLE_EQ(k.GetVariableValue("holes", 0.0), 3.0);
    EXPECT_DOUBLE_EQ(k.GetVariableValue("iclipW", -1.0), 0.0) << "no additional part";
    // A double part named "2x..." counts as 125 whatever follows.
    ASSERT_EQ(p.additionalParts.ImportKeyedLine(106, "0;iclip;2x ICLIP 45;850;850;0;0;0", KeyedImportState{}), 1);
    HolePlacementRules(p, nullptr, 1, nullptr);
    EXPECT_DOUBLE_EQ(k.GetVariableValue("iclipW", 0.0), 125.0);
    EXPECT_DOUBLE_EQ(k.GetVariableValue("iclipX", 0.0), 850.0);
    // A support within 0.1 mm of the end stands at it (0.1 mm too); with the
    // support at x = 0.11 the end stays at 0.
    d.SetSupports({{4000.0}});
    const double atTheEnd[5] = {0.1, 100.0, 0.0, 0.0, 0.0};
    p.geometry.AddRow(name, atTheEnd, ints);
    HolePlacementRules(p, nullptr, 1, nullptr);
    EXPECT_DOUBLE_EQ(k.GetVariableValue("endX", 0.0), -50.0);
    d.SetSupports({{4000.0}});
    const double further[5] = {0.11, 100.0, 0.0, 0.0, 0.0};
    p.geometry.AddRow(name, further, ints);
    HolePlacementRules(p, nullptr, 1, nullptr);
    EXPECT_DOUBLE_EQ(k.GetVariableValue("endX", -1.0), 0.0);
}

TEST(NotchPlacement, ADeepNotchGivesALineAlsoWithoutAFile)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useRectangle(p, 45, 220);
    addNotch(p, 1, 2000, 120, 200, 0);  // 120 > 0.5 x 220
    CSVTiedosto out;
    EXPECT_EQ(CuttingPlacementRules(p, &out, 1, nullptr), -1);
    EXPECT_EQ(rows(out, 11),
              (std::vector<std::string>{"Notch 1: The notch leaves less than half the section height (hef >= 0.5 h)"}));
    EXPECT_EQ(CuttingPlacementRules(p, nullptr, 1, nullptr), -1);
    p.notches.Clear();
    addNotch(p, 1, 2000, 60, 200, 0);
    EXPECT_EQ(CuttingPlacementRules(p, nullptr, 1, nullptr), 0);
}

// C24 45 x 220 with a notch at the support: a sloped cut of type 5 at 90
// degrees leaves hef = 160 from 0 to x = 50.
struct NotchedBeam {
    DesignProject d;
    QELPUU_data& p = *d.project;
    NotchedBeam()
    {
        useRectangle(p, 45, 220);
        addNotch(p, 5, 0, 160, 50, 90);
    }
    CuttingCheckValues values(double bottomDepth, double topDepth) const
    {
        CuttingCheckValues v{};
        v[cuttingcheck::RemainingHeight] = 160.0;
        v[cuttingcheck::BottomDepth] = bottomDepth;
        v[cuttingcheck::TopDepth] = topDepth;
        v[cuttingcheck::LocalX] = 25.0;
        v[cuttingcheck::Shear] = 10000.0;
        return v;
    }
};

TEST(CuttingShear, NotchAtTheSupportFollowsTheNotchFormula)
{
    NotchedBeam beam;
    // alpha = 160/220 = 0.7273, x = 50, i = 0, kn = 5:
    // kv = 5 / (sqrt(220) (sqrt(0.7273 x 0.2727) + 0.8 x 50/220 x sqrt(1/0.7273 - 0.7273^2)))
    //    = 5 / (14.832 x (0.4454 + 0.1672)) = 0.550.
    EXPECT_NEAR(CuttingShearFactor(beam.p, 0, beam.values(60, 0)), 0.550, 5e-4);
    // The same cut on the top edge (opposite the support): no reduction.
    EXPECT_DOUBLE_EQ(CuttingShearFactor(beam.p, 0, beam.values(0, 60)), 1.0);
    // Glued laminated timber: kn = 6.5, kv = 6.5/5 x 0.5503 = 0.7154.
    beam.p.materials.materialRow = 7;
    EXPECT_NEAR(CuttingShearFactor(beam.p, 0, beam.values(60, 0)), 0.7154, 5e-4);
}

TEST(CuttingShear, AnAnswerOfZeroOrLessGivesTheLeastFactor)
{
    NotchedBeam beam;
    useSheet(beam.p, {"[ ==== 701 ==== ]", "0-1"});
    EXPECT_DOUBLE_EQ(CuttingShearFactor(beam.p, 0, beam.values(60, 0)), 0.000001);
    useSheet(beam.p, {"[ ==== 301 ==== ]", "0"});
    addHole(beam.p, 0, 2000, 60, 60);
    EXPECT_DOUBLE_EQ(HoleShearFactor(beam.p, 0, nullptr), 0.01);
}

TEST(CuttingNetSection, KeepsTheSmallestAreaOverTheNotches)
{
    NotchedBeam beam;
    double A1 = 45.0 * 220.0, A2 = A1, A3 = A1, Wz = 0.0, Wy = 0.0;
    CuttingNetSection(beam.p, beam.values(60, 0), A1, A2, A3, Wz, Wy);
    EXPECT_DOUBLE_EQ(A1, 45.0 * 160.0);
    EXPECT_DOUBLE_EQ(Wy, 45.0 * 160.0 * 160.0 / 6.0);
    EXPECT_DOUBLE_EQ(Wz, 160.0 * 45.0 * 45.0 / 6.0);
    CuttingCheckValues shallow = beam.values(20, 0);
    shallow[cuttingcheck::RemainingHeight] = 200.0;
    CuttingNetSection(beam.p, shallow, A1, A2, A3, Wz, Wy);
    EXPECT_DOUBLE_EQ(A1, 45.0 * 160.0);
    EXPECT_DOUBLE_EQ(A3, 45.0 * 160.0);
}

TEST(HoleNetSection, LargeAndSmallHoles)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useRectangle(p, 45, 300);
    addHole(p, 0, 2000, 60, 60);
    const double grossW = 45.0 * 300.0 * 300.0 / 6.0;
    double A1 = 45.0 * 300.0, A2 = A1, A3 = A1, Wz = 45.0 * 45.0 * 300.0 / 6.0, Wy = grossW;
    HoleSectionValues s{2000.0};
    // Round 60 >= 50: large. Centred: I = b (h^3 - d^3) / 12 = 45 (300^3 - 60^3) / 12 = 100,440,000,
    // W = I / 150 = 669,600; A = 45 x 240; Wz = 45^2 x 240 / 6 = 81,000.
    HoleNetSection(p, 0, A1, A2, A3, Wz, Wy, s);
    EXPECT_DOUBLE_EQ(A1, 45.0 * 240.0);
    EXPECT_DOUBLE_EQ(A3, 45.0 * 240.0);
    EXPECT_NEAR(Wy, 669600.0, 1e-6);
    EXPECT_NEAR(Wz, 81000.0, 1e-9);
    EXPECT_NEAR(s[0], 669600.0, 1e-6);
    EXPECT_NEAR(s[2], 45.0 * 120.0 * 120.0 / 6.0, 1e-9);

    // A 40 x 20 rectangular hole in a 500 mm section: diagonal 44.7 < 50: small, nothing changes.
    useRectangle(p, 45, 500);
    p.holes.Clear();
    addHole(p, 1, 2000, 40, 20);
    const double W500 = 45.0 * 500.0 * 500.0 / 6.0;
    A1 = A2 = A3 = 45.0 * 500.0;
    Wy = W500;
    Wz = 1.0;
    HoleSectionValues small{2000.0};
    HoleNetSection(p, 0, A1, A2, A3, Wz, Wy, small);
    EXPECT_DOUBLE_EQ(A1, 45.0 * 500.0);
    EXPECT_DOUBLE_EQ(Wy, W500);
    EXPECT_DOUBLE_EQ(Wz, 1.0);
    EXPECT_EQ(small, (HoleSectionValues{W500, W500, W500, W500, 0.0, 0.0}));

    // A hole as tall as the section leaves 0.01 mm, never a zero area.
    p.holes.Clear();
    addHole(p, 1, 2000, 100, 500);
    HoleSectionValues tall{2000.0};
    HoleNetSection(p, 0, A1, A2, A3, Wz, Wy, tall);
    EXPECT_DOUBLE_EQ(A1, 45.0 * 0.01);
    EXPECT_GT(Wy, 0.0);
}

TEST(HoleShear, ShippedSheetGivesTheHoleChecks)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useRectangle(p, 45, 300);
    addHole(p, 0, 2000, 60, 60);
    HoleCheckValues v{};
    v[holecheck::Shear] = 10000.0;
    v[holecheck::Ft90d] = 0.25;
    v[holecheck::LocalX] = 2000.0;
    EXPECT_DOUBLE_EQ(HoleShearFactor(p, 0, &v), 1.0);
    // Tension across the grain, round hole: hd = 0.7 x 60 = 42,
    // Ft = 10000 x 42 / (4 x 300) x (3 - 42^2/300^2) = 1043.1 N;
    // lt,90 = 0.35 x 60 + 0.5 x 300 = 171, kt,90 = 1: R = 0.5 x 171 x 45 x 0.25 = 961.9 N.
    EXPECT_NEAR(v[holecheck::TensionAction], 1043.14, 0.01);
    EXPECT_NEAR(v[holecheck::TensionResistance], 961.875, 1e-6);
    // k_tau = 1.84 (1 + 60/300) (60/300)^0.2 = 1.6003, on the gross section x 300/240 = 2.0004.
    EXPECT_NEAR(v[holecheck::KTau], 2.0004, 1e-4);
    EXPECT_DOUBLE_EQ(v[holecheck::Shear], 10000.0) << "the 311 answers are asked for only with the switch";
    // A small hole (25 < 50 and < 0.1 x 300) has no such checks: the fields keep their input.
    p.holes.Clear();
    addHole(p, 0, 2000, 25, 25);
    HoleCheckValues w{};
    EXPECT_DOUBLE_EQ(HoleShearFactor(p, 0, &w), 1.0);
    EXPECT_EQ(w, HoleCheckValues{});
}

// The hole and notch checks set no name in the holes sheet but those the
// project gives the sheet as provided (sheetinputs), which the start-up
// check lets its formulas name: every variable the checks leave in either
// evaluator is one of the sheet's own names or a provided one.
TEST(HolesSheet, TheChecksSetOnlyTheNamesTheSheetIsGiven)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useRectangle(p, 45, 300);
    addHole(p, 1, 1500, 100, 60);
    addHole(p, 0, 2500, 50, 50);
    addNotch(p, 5, 0, 160, 50, 90);
    addNotch(p, 13, 4000, 60, 200, 0);
    ASSERT_EQ(p.additionalParts.ImportKeyedLine(106, "0;iclip;ICLIP 45;850;850;0;0;0", KeyedImportState{}), 1);
    HolePlacementRules(p, nullptr, 1, nullptr);
    CuttingPlacementRules(p, nullptr, 1, nullptr);
    HoleCheckValues v{};
    v[holecheck::Shear] = 10000.0;
    v[holecheck::Switch] = 1.0;
    HoleShearFactor(p, 0, &v);
    CuttingCheckValues c{};
    c[cuttingcheck::RemainingHeight] = 160.0;
    CuttingShearFactor(p, 0, c);
    for (int set : {1, 2}) {
        const std::vector<std::string> known = p.holesSheet.KnownNames(set);
        const QEL_Kaava& k = set == 1 ? p.holesSheet.First() : p.holesSheet.Second();
        ASSERT_GT(k.GetVariableCount(), 20) << set;
        for (int i = 0; i < k.GetVariableCount(); ++i)
            EXPECT_NE(std::find(known.begin(), known.end(), *k.GetVariableName(i)), known.end())
                << "set " << set << ": " << *k.GetVariableName(i);
    }
}

// Tension across the grain at a round hole of a floor joist, the whole
// chain from the design run: C24 70 x 220 over 4200 mm, q = 2 N/mm
// medium-term, a hole d = 75 mm at x = 1200 mm on the axis. The check
// points at the hole's edges give (DIN EN 1995-1-1/NA NA.6.7, as the sheet
// states it):
//   x = 1162.5: V = 2 (2100 - 1162.5) = 1875 N,
//               M = 2 x 1162.5 x 3037.5 / 2 = 3,531,093.75 Nmm
//   hd = 0.7 x 75 = 52.5 mm, hr = (220 - 75) / 2 + 0.15 x 75 = 83.75 mm
//   Ft,V = 1875 x 52.5 / (4 x 220) x (3 - 52.5^2 / 220^2) = 329.21 N
//   Ft,M = 0.008 x 3,531,093.75 / 83.75 = 337.30 N; Ft,90,d = 666.51 N
//   x = 1237.5: V = 1725 N, M = 3,666,093.75 Nmm: 302.87 + 350.19 = 653.06 N
// against 0.5 lt,90 b kt,90 ft,90,d = 0.5 (0.35 x 75 + 0.5 x 220) x 70 x 1
// x 0.4 x 0.8 / 1.3 = 1173.85 N: 56.78 % at x = 1162.5.
TEST(HoleShear, TensionAcrossTheGrainAtARoundHoleOfAFloorJoist)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useRectangle(p, 70, 220);
    d.SetSupports({{0.0}, {4200.0}}, 4200.0);
    d.AddCombination(DesignUltimate, {d.AddUniformCase("Imposed", 2, 2.0)});
    addHole(p, 0, 1200, 75, 75);
    d.Run();
    JannitysTulosVektori members(100, 100);
    members.mergeFlag = 1;
    CalcMemberChecks(p, 0, members, nullptr);
    int row = -1;
    for (int r = 0; r < members.rowCount; ++r)
        if (members.GetInt(r, CheckInt::Code) == 17)
            row = r;
    ASSERT_GE(row, 0);
    const double Ft = 1875.0 * 52.5 / 880.0 * (3.0 - 52.5 * 52.5 / (220.0 * 220.0)) + 0.008 * 3531093.75 / 83.75;
    const double Rt = 0.5 * (0.35 * 75.0 + 110.0) * 70.0 * 0.4 * 0.8 / 1.3;
    ASSERT_NEAR(Ft, 666.51, 0.005);
    ASSERT_NEAR(Rt, 1173.85, 0.005);
    EXPECT_NEAR(members.GetReal(row, CheckReal::X), 1162.5, 1e-9);
    EXPECT_NEAR(members.GetReal(row, CheckReal::Action), Ft, 0.01);
    EXPECT_NEAR(members.GetReal(row, CheckReal::Resistance), Rt, 0.01);
    EXPECT_NEAR(members.GetReal(row, CheckReal::Utilisation), 56.78, 0.005);
}

TEST(HolesSheet, HolesOrNotchesWithoutTheSheetAreErrorsOfTheDesignBasis)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    EXPECT_TRUE(HolesSheetProblems(p).empty());
    addHole(p, 0, 2000, 60, 60);
    addNotch(p, 1, 1000, 20, 100, 0);
    EXPECT_TRUE(HolesSheetProblems(p).empty()) << "the shipped sheet answers both";
    useSheet(p, {});
    const std::vector<std::string> lines = HolesSheetProblems(p);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("holes001.dat"), std::string::npos);
    EXPECT_NE(lines[0].find("holes"), std::string::npos);
    EXPECT_NE(lines[1].find("notches"), std::string::npos);
    MessageLines errors, notes;
    int errorCount = 0;
    CollectDesignRuleMessages(p, errors, notes, nullptr, &errorCount);
    EXPECT_GE(errorCount, 2);
}

TEST(HolesSheet, TraceRestartsAtTheLimitWithoutTheNewBlock)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useRectangle(p, 45, 300);
    addHole(p, 0, 2000, 60, 60);
    p.markers.traceMode = 1;
    p.notes.DeleteGroup(998, 0);
    p.notes.AddGroup(998);
    HoleShearFactor(p, 0, nullptr);
    ASSERT_GT(p.notes.GetRowCount(998), 2);
    EXPECT_EQ(p.notes.GetRow(998, 1), "HOLE Kv-factor calculated:");
    while (p.notes.GetRowCount(998) < QELPUU_data::TraceLineLimit)
        p.notes.AddRow(998, "x");
    HoleShearFactor(p, 0, nullptr);
    EXPECT_EQ(rows(p.notes, 998), (std::vector<std::string>{std::string(40, '-'), QELPUU_data::TraceRestartText,
                                                             std::string(40, '-')}));
}

} // namespace
