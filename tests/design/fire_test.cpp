// The fire design of rectangular members against hand values of the
// reduced cross-section method (EN 1995-1-2 4.2.2) with the shipped data:
// d_ef = beta_n t + k0 d0 (beta_n 0.8 sawn, 0.7 glulam; d0 = 7 mm, k0 = 1
// from 20 min), kmod,fi = gammaM,fi = 1.0 and kfi = 1.25 sawn, 1.15 glulam
// (2.3, Table 2.1) on every strength, f20 = kfi fk, and on the 5 %
// stiffness of the stability checks, S20 = kfi S05.
#include "designfixture.h"

#include "BucklingFactors.h"
#include "CheckDispatch.h"
#include "FireFactors.h"
#include "HoleFactors.h"
#include "HoleSheetValues.h"
#include "MemberChecks.h"
#include "SupportChecks.h"

#include <array>
#include <cmath>
#include <cstdio>

using namespace designtest;

namespace {

constexpr int C18 = 2;
constexpr int C24 = 4;
constexpr int GL24h = 7;

// Sides exposed to fire: left, top, right, bottom.
using Sides = std::array<int, 4>;
constexpr Sides AllSides = {1, 1, 1, 1};
constexpr Sides ButTheTop = {1, 0, 1, 1};

void useRectangle(QELPUU_data& p, int material, double b, double h)
{
    p.materials.materialRow = material;
    p.profiles.Clear();
    char row[200];
    std::snprintf(row, sizeof row, "R;1;1;%.1f;%.1f;0;0;0;0;0;0;0;0", b, h);
    p.profiles.AddRowFromText(row);
    p.profiles.activeRow = 0;
}

// The fire situation of t minutes as the design run enters it: the material
// script sets its factors and writes the residual section back.
void enterFire(QELPUU_data& p, double minutes, const Sides& sides)
{
    p.fire.fireReals[1] = minutes;
    for (int i = 0; i < 4; ++i)
        p.fire.fireInts[static_cast<std::size_t>(1 + i)] = sides[static_cast<std::size_t>(i)];
    p.designSituation = 2;
    p.materials.situation = 2;
    p.materials.fireDuration = minutes;
    p.writeBack = 1;
    p.SetDesignVariables(0);
    p.writeBack = 0;
}

std::array<double, 25> sectionReals(const QELPUU_data& p)
{
    std::array<double, 25> reals{};
    p.GetCurrentSectionRow(nullptr, reals.data());
    return reals;
}

// The member check records of the first combination.
struct Checked {
    explicit Checked(QELPUU_data& p) { CalcMemberChecks(p, 0, members, &locations); }
    // The record of the check code; -1 when there is none.
    int Row(int code) const
    {
        for (int r = 0; r < members.rowCount; ++r)
            if (members.GetInt(r, CheckInt::Code) == code)
                return r;
        return -1;
    }
    double Value(int code, int column) const { return members.GetReal(Row(code), column); }
    JannitysTulosVektori members{100, 100};
    ReikaJanTulosVektori locations{100, 100};
};

} // namespace

// Buckling in fire: f20,c = kfi fc,0,k and E20 = kfi E0,05, so that the
// relative slenderness is that of the residual section at normal
// temperature, lambda_rel = lambda / pi sqrt(fc,0,k / E0,05), and
// kc = 1 / (k + sqrt(k^2 - lambda_rel^2)), k = 0.5 (1 + beta_c (lambda_rel - 0.3) + lambda_rel^2).
//   C18 150 x 200, R30 on four sides: d_ef = 0.8 x 30 + 7 = 31, residual 88 x 138;
//     about z, L 3750: lambda = 3750 sqrt(12) / 88 = 147.62, lambda_rel = 147.62 / pi
//     sqrt(18 / 6000) = 2.5737, k = 4.0392, kc = 0.1398 (0.173 with E alone scaled).
//   C24 140 x 140, R30 on four sides: residual 78 x 78; L 3000: lambda = 133.23,
//     lambda_rel = 133.23 / pi sqrt(21 / 7400) = 2.2592, k = 3.2480, kc = 0.1792.
//   GL24h 140 x 140, R30 on four sides: d_ef = 0.7 x 30 + 7 = 28, residual 84 x 84;
//     L 3000: lambda = 123.72, lambda_rel = 123.72 / pi sqrt(24 / 9600) = 1.9690,
//     beta_c 0.1: k = 2.5220, kc = 0.2440 (0.279 with E alone scaled).
TEST(FireStability, ColumnBucklingScalesStrengthAndStiffnessAlike)
{
    const struct {
        const char* what;
        int material;
        double b, h, length;
        int axis;
        double residualB, residualH, relative, kc;
    } cases[] = {
        {"C18 about z", C18, 150, 200, 3750, 2, 88, 138, 2.5737, 0.1398},
        {"C24", C24, 140, 140, 3000, 1, 78, 78, 2.2592, 0.1792},
        {"GL24h", GL24h, 140, 140, 3000, 1, 84, 84, 1.9690, 0.2440},
    };
    for (const auto& c : cases) {
        DesignProject d;
        QELPUU_data& p = *d.project;
        p.settings.SetOrAdd(setting::ColumnBucklingMethod.number, 1);
        p.fireSettings.yBucklingLengthMode = p.fireSettings.zBucklingLengthMode = 1;
        p.fireSettings.yBucklingFactor = p.fireSettings.zBucklingFactor = 1.0;
        useRectangle(p, c.material, c.b, c.h);
        enterFire(p, 30.0, AllSides);
        int ints[10] = {};
        double reals[25] = {}, design[12] = {}, characteristic[12] = {};
        p.GetCurrentSectionRow(ints, reals);
        ASSERT_DOUBLE_EQ(reals[0], c.residualB) << c.what;
        ASSERT_DOUBLE_EQ(reals[1], c.residualH) << c.what;
        p.DesignStrength(1, 1, design, 1);
        p.DesignStrength(1, 1, characteristic, 2);
        StabilityResult r;
        ColumnBucklingFactor(p, r, c.axis, design, characteristic, reals, ints, BucklingSegment{0.0, c.length});
        EXPECT_NEAR(r.Field(4), c.relative, 5e-5) << c.what;
        EXPECT_NEAR(r.Factor(), c.kc, 5e-5) << c.what;
    }
}

// The C24 column 140 x 140, L 3 m pinned at both ends, N = 20 kN in the fire
// combination, R30 on four sides: residual 78 x 78, kc 0.1792 (above);
// sigma,c = 20000 / 78^2 = 3.2873 N/mm2, f20,c = 1.25 x 21 = 26.25 N/mm2:
// 3.2873 / (0.1792 x 26.25) = 69.9 %.
TEST(FireStability, ColumnInFireGivesTheHandUtilisation)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    d.SetSupports({{0.0}, {3000.0, FixityFreeAlongAxis}}, 3000.0);
    useRectangle(p, C24, 140, 140);
    p.settings.SetOrAdd(setting::ColumnBucklingMethod.number, 1);
    MitoitusAsetukset& s = p.fireSettings;
    s.bucklingCheck = 1;
    s.yBucklingOn = s.zBucklingOn = 1;
    s.yBucklingLengthMode = s.zBucklingLengthMode = 1;
    s.yBucklingFactor = s.zBucklingFactor = 1.0;
    const int c = p.projectLoads.LoadCaseCount();
    p.projectLoads.AddLoadCase("N", 0, 0.7, 0.5, 0.3);
    p.projectLoads.AddLoad("N", c, LoadPoint, 1, LocationAlongMember, 0, -20000.0, -20000.0, 3000.0, 3000.0);
    d.AddCombination(DesignFireUltimate, {c});
    enterFire(p, 30.0, AllSides);
    ASSERT_EQ(d.Run(), 0);
    const Checked checked(p);
    ASSERT_GE(checked.Row(membercode::Compression), 0);
    EXPECT_NEAR(checked.Value(membercode::Compression, CheckReal::Utilisation), 69.9, 0.05);
}

// Lateral-torsional buckling in fire keeps fm,k with E0,05 and G0,05 (or
// all three times kfi): lambda_rel,m in fire is that of the residual section
// at normal temperature. C24 100 x 360, R30 but the top: residual 38 x 329,
// against the same 38 x 329 section designed cold, Lef 4000 mm.
TEST(FireStability, LateralTorsionalSlendernessIsThatOfTheResidualSection)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    p.settings.SetOrAdd(setting::LtbLoadAdjustRectangular.number, 0);
    p.coldSettings.ltbDistanceAbove = p.fireSettings.ltbDistanceAbove = 4000.0;
    auto factor = [&](StabilityResult& r) {
        int ints[10] = {};
        double reals[25] = {}, design[12] = {}, characteristic[12] = {};
        p.GetCurrentSectionRow(ints, reals);
        p.DesignStrength(1, 1, design, 1);
        p.DesignStrength(1, 1, characteristic, 2);
        return LateralTorsionalBucklingFactor(p, r, 1, design, characteristic, reals, ints, 0.0, 4000.0);
    };
    useRectangle(p, C24, 38, 329);
    StabilityResult cold;
    const double coldFactor = factor(cold);
    useRectangle(p, C24, 100, 360);
    enterFire(p, 30.0, ButTheTop);
    ASSERT_DOUBLE_EQ(sectionReals(p)[0], 38.0);
    StabilityResult fire;
    EXPECT_NEAR(factor(fire), coldFactor, 1e-12);
    EXPECT_NEAR(fire.Field(3), cold.Field(3), 1e-12);
    EXPECT_LT(coldFactor, 1.0);
}

// Bearing in fire: C24 100 x 360 on 100 mm supports at the ends of a 4 m
// span, 3.75 N/mm in the fire combination: R = 3.75 x 4000 / 2 = 7500 N.
// R30 but the top: residual 38 x 329. lef = 100 + 30 = 130 mm at the member
// end, kc,90 = 1.5, f20,c,90 = 1.25 x 2.5 = 3.125 N/mm2:
// C = 1.5 x 130 x 38 x 3.125 = 23,156.25 N, 7500 / 23,156.25 = 32.4 %
// (40.5 % without kfi).
TEST(FireStrengths, BearingTakesKfiOnTheStrengthPerpendicularToTheGrain)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useRectangle(p, C24, 100, 360);
    RakenneVektori& g = p.geometry;
    for (int r = 0; r < g.rowCount; ++r) {
        std::vector<double> reals = g.Row(r)->reals;
        reals[GeometryReal::Width] = 100.0;
        g.SetRow(r, nullptr, reals, nullptr);
    }
    const int dead = d.AddUniformCase("G", 0, 3.75);
    d.AddCombination(DesignFireUltimate, {dead});
    enterFire(p, 30.0, ButTheTop);
    ASSERT_EQ(d.Run(), 0);
    Qelvektori bearings(20, 20);
    bearings.SetColumns(0, 2, BearingRowReal::Count);
    BearingChecks4(p, bearings);
    ASSERT_EQ(bearings.rowCount, 2);
    EXPECT_NEAR(bearings.GetReal(0, BearingRowReal::Capacity), 23156.25, 0.5);
    EXPECT_NEAR(bearings.GetReal(0, BearingRowReal::Utilisation), 32.39, 0.01);
}

// A hole in fire stays where it is in the member. C24 100 x 360, 4 m span,
// 5 kN at 1 m and at 3 m: between the loads V = 0 and M = 5 kNm. A round
// hole of d 80 on the member's axis at midspan; R30 but the top: residual
// 38 x 329, charred 31 mm from below. The hole's centre stays 180 mm above
// the original lower edge: timber below the hole 180 - 40 - 31 = 109 mm,
// above it 360 - 220 = 140 mm; hr = 109 + 0.15 x 80 = 121 mm (a hole kept
// in the middle of the residual section would give hr = 136.5 mm).
// Ft,90,d = 0.008 M / hr = 0.008 x 5e6 / 121 = 330.58 N;
// resistance 0.5 lt,90 b kt,90 f20,t,90 with lt,90 = 0.35 x 80 + 0.5 x 329 =
// 192.5 mm, kt,90 = min(1; sqrt(450 / 329)) = 1, f20,t,90 = 1.25 x 0.4 = 0.5:
// 0.5 x 192.5 x 38 x 0.5 = 1,828.75 N (1,463 N without kfi): 18.08 %.
TEST(FireStrengths, HoleKeepsItsPlaceAndTakesKfiOnTheTensionPerpendicular)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    useRectangle(p, C24, 100, 360);
    ASSERT_EQ(p.holes.AddRowFromText("H;0;0;0;0;0;2000.0;80.0;80.0;0.0;0"), 1);
    const int c = p.projectLoads.LoadCaseCount();
    p.projectLoads.AddLoadCase("P", 0, 0.7, 0.5, 0.3);
    for (double x : {1000.0, 3000.0})
        p.projectLoads.AddLoad("P", c, LoadPoint, 2, LocationAlongMember, 0, -5000.0, -5000.0, x, x);
    d.AddCombination(DesignFireUltimate, {c});
    enterFire(p, 30.0, ButTheTop);
    ASSERT_EQ(d.Run(), 0);

    // The hole's centre 15.5 mm below the middle of the residual section.
    EXPECT_DOUBLE_EQ(holesheet::HoleCentreInSection(p, 0, 329.0), 15.5);

    const Checked checked(p);
    ASSERT_GE(checked.Row(membercode::HoleCheck), 0);
    EXPECT_NEAR(checked.Value(membercode::HoleCheck, CheckReal::Action), 330.58, 0.01);
    EXPECT_NEAR(checked.Value(membercode::HoleCheck, CheckReal::Resistance), 1828.75, 0.01);
    EXPECT_NEAR(checked.Value(membercode::HoleCheck, CheckReal::Utilisation), 18.08, 0.01);
}

// Notches in fire keep their place in the member: the depth of a sloped end
// cut (type 5: d1 left at the end over d2, then sloping up) is that of the
// original section, and the cut face chars like the edge it is cut from.
// C24 100 x 360, d1 = 200, d2 = 300, R30 on four sides (31 mm off each
// edge): at x = 150 the timber left is 200 - 31 - 31 = 138 mm (not 200),
// and the slope still ends at 300 + (360 - 200) = 460 mm (45 degrees).
// A rectangular notch (type 1) of depth 50 leaves 298 - 50 = 248 mm.
TEST(FireStrengths, NotchesKeepTheirPlaceInTheMember)
{
    const struct {
        const char* what;
        const char* row;
        double x, coldLeft, fireLeft;
    } cases[] = {
        {"sloped end cut, full depth", "N;5;1;0;0;0;0.0;200.0;300.0;45.0;0", 150.0, 200.0, 138.0},
        {"sloped end cut, on the slope", "N;5;1;0;0;0;0.0;200.0;300.0;45.0;0", 380.0, 280.0, 218.0},
        {"rectangular notch", "N;1;1;0;0;0;1000.0;50.0;200.0;0.0;0", 1000.0, 310.0, 248.0},
    };
    for (const auto& c : cases) {
        DesignProject d;
        QELPUU_data& p = *d.project;
        useRectangle(p, C24, 100, 360);
        ASSERT_EQ(p.notches.AddRowFromText(c.row), 1) << c.what;
        double left = 0.0;
        ASSERT_GE(p.SectionValuesAt(c.x, 0.1, &left, nullptr, nullptr, nullptr, nullptr, nullptr), 0) << c.what;
        EXPECT_NEAR(left, c.coldLeft, 1e-9) << c.what;
        enterFire(p, 30.0, AllSides);
        ASSERT_GE(p.SectionValuesAt(c.x, 0.1, &left, nullptr, nullptr, nullptr, nullptr, nullptr), 0) << c.what;
        EXPECT_NEAR(left, c.fireLeft, 1e-9) << c.what;
    }
}

// A section the fire burns through: C24 45 x 195 at R60 on four sides,
// d_ef = 0.8 x 60 + 7 = 55 mm > 45 / 2. No check runs on it.
TEST(FireStrengths, ASectionBurntThroughIsNotChecked)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    const int dead = d.AddUniformCase("G", 0, 1.0);
    d.AddCombination(DesignFireUltimate, {dead});
    enterFire(p, 60.0, AllSides);
    EXPECT_TRUE(SectionBurntThrough(p));
    ASSERT_EQ(d.Run(), 0);
    EXPECT_EQ(Checked(p).members.rowCount, 0);

    // R15: d_ef = 0.8 x 15 + 0.75 x 7 = 17.25 mm leaves 10.5 mm: checked.
    useRectangle(p, C24, 45, 195);
    enterFire(p, 15.0, AllSides);
    EXPECT_FALSE(SectionBurntThrough(p));
}
