// The slab, glued and tapered families through the analysis and the member
// checks of one combination: the fixture's 4 m span under 2 N/mm
// (medium-term, service class 1) with the first row of each shipped library,
// each checked against the governing hand value of its own section.
#include "designfixture.h"

#include "BucklingFactors.h"
#include "CheckDispatch.h"
#include "CheckRecords.h"
#include "MemberChecks.h"
#include "NumberedSettings.h"
#include "SafePow.h"
#include "TaperedFormulas.h"

#include <cmath>
#include <set>

using namespace designtest;

namespace {

constexpr double q = 2.0;                  // [N/mm]
constexpr double Mmid = q * L * L / 8.0;   // 4.0e6 Nmm at midspan
constexpr double Vend = q * L / 2.0;       // 4000 N at the supports
constexpr double kmod = 0.8;               // medium-term, service class 1 (EN 1995-1-1 Table 3.1)

struct FamilyBeam : DesignProject {
    explicit FamilyBeam(int family)
    {
        QELPUU_data& p = *project;
        p.sectionFamily = family;
        // No shear zones at the supports: shear is checked at the ends.
        p.modelFile.DeleteGroup(8, 1);
        const int c = AddUniformCase("Live", 2, q);
        AddCombination(1, {c});
    }
    void Check()
    {
        members.Clear();
        locations.Clear();
        CalcMemberChecks(*project, 0, members, &locations);
    }
    int Row(int code) const
    {
        for (int r = 0; r < members.rowCount; ++r)
            if (members.GetInt(r, CheckInt::Code) == code)
                return r;
        return -1;
    }
    double Utilisation(int code) const
    {
        const int r = Row(code);
        EXPECT_GE(r, 0) << "code " << code;
        return r >= 0 ? members.GetReal(r, CheckReal::Utilisation) : -1.0;
    }
    std::set<int> Codes() const
    {
        std::set<int> c;
        for (int r = 0; r < members.rowCount; ++r)
            c.insert(members.GetInt(r, CheckInt::Code));
        return c;
    }
    JannitysTulosVektori members{100, 100};
    ReikaJanTulosVektori locations{100, 100};
};

} // namespace

TEST(FamilyChecks, RibbedSlabTopFlangeByHand)
{
    // "Ribbed 200x45-25": LVL-C deck 25 thick (E 10500), LVL-P rib 45 x 200
    // (E 13800). Effective deck: 45 + 2 x min(0.1 L / 2, 20 x 25 / 2) =
    // 45 + 2 x 200 = 445 wide (EN 1995-1-1 Table 9.1).
    // EA: 10500 x 11125 = 1.168125e8, 13800 x 9000 = 1.242e8;
    // neutral axis above the rib's middle e = 1.168125e8 x 112.5 / 2.410125e8 = 54.524,
    // deck centroid above it zt = 112.5 - 54.524 = 57.976;
    // EI = 10500 x 445 x 25^3 / 12 + 13800 x 45 x 200^3 / 12 + 1.168125e8 zt^2 + 1.242e8 e^2
    //    = 1.18193e12 N mm2.
    // Deck compression at midspan: 10500 x 57.976 x 4e6 / 1.18193e12 = 2.0601
    // against fc,0,d = 26 x 0.8 / 1.2 = 17.333: 11.885 %.
    FamilyBeam beam(2);
    beam.project->ribbedSlabs.activeRow = 0;
    beam.Run();
    beam.Check();
    EXPECT_NEAR(beam.Utilisation(52), 11.885, 0.01);
    // Rib in tension at its centroid: 13800 x 54.524 x 4e6 / 1.18193e12 = 2.5465
    // against ft,0,d = 35 kl x 0.8 / 1.2 = 22.835, with the length factor of
    // LVL over the 4000 mm member kl = (3000 / 4000)^0.075 = 0.97865
    // (EN 1995-1-1 3.4(4), eq. 3.4, s = 0.15): 11.152 %.
    EXPECT_NEAR(beam.Utilisation(45), 11.152, 0.01);
    for (int code : {37, 47, 48, 49, 57, 58, 59})
        EXPECT_LT(beam.Row(code), 0) << code;
}

TEST(FamilyChecks, BoxedSlabBottomFlangeByHand)
{
    // "Boxed 200x45-25-25": the ribbed element with a 25 mm LVL-C bottom
    // flange, also 445 wide. By symmetry of the flanges the neutral axis is
    // at the rib's middle: zb = 112.5;
    // EI = 2 x (10500 x 445 x 25^3 / 12 + 1.168125e8 x 112.5^2) + 13800 x 45 x 200^3 / 12
    //    = 3.38298e12. Bottom flange tension: 10500 x 112.5 x 4e6 / 3.38298e12 = 1.3967
    // against ft,0,d = 26 kl x 0.8 / 1.2 = 16.963 (kl = (3000 / 4000)^0.075 = 0.97865,
    // EN 1995-1-1 3.4(4), eq. 3.4): 8.234 %; the deck in compression the same
    // stress against fc,0,d = 26 x 0.8 / 1.2 = 17.333 (no length factor): 8.058 %.
    FamilyBeam beam(3);
    beam.project->boxedSlabs.activeRow = 0;
    beam.Run();
    beam.Check();
    EXPECT_NEAR(beam.Utilisation(48), 8.234, 0.01);
    EXPECT_NEAR(beam.Utilisation(52), 8.058, 0.01);
}

TEST(FamilyChecks, GluedSectionsWebShearByHand)
{
    // LVL-P webs: fv,d = 4.2 x 0.8 / 1.2 = 2.8.
    // "Glued I 135x300": web 45, top flange 95: 300 <= 2 x 95 + 35 x 45, so
    // tau = 4000 / ((300 - 95) x 45) = 0.43360: 15.486 %.
    // "Glued Box 173x300": two webs of 39 (bef 39), top flange 70:
    // tau = 4000 / ((300 - 70) x 2 x 39) = 0.22297: 7.963 %.
    struct Case {
        int family;
        double utilisation;
    } cases[] = {{4, 15.486}, {5, 7.963}};
    for (const Case& c : cases) {
        FamilyBeam beam(c.family);
        beam.Run();
        beam.Check();
        EXPECT_NEAR(beam.Utilisation(34), c.utilisation, 0.01) << c.family;
        const int r = beam.Row(34);
        ASSERT_GE(r, 0);
        EXPECT_NEAR(beam.members.GetReal(r, CheckReal::Action), Vend, 1.0) << c.family;
    }
}

TEST(FamilyChecks, PitchedBeamApexByHand)
{
    // GL30c pitched beam 45 wide, 400 high at the ends, 800 at the ridge in
    // the middle (slopes 1:5, tan a = 0.2). Ridge: Wy = 45 x 800^2 / 6 = 4.8e6;
    // kl = 1 + 1.4 x 0.2 + 5.4 x 0.04 = 1.496: kl sigma = 1.496 x 4e6 / 4.8e6 = 1.2467
    // against fm,d = 30 x 0.8 / 1.25 = 19.2 (kh = 1 at 800): 6.493 %.
    // kp = 0.04: sigma,t90 = 0.04 x 4e6 / 4.8e6 = 0.03333; apex volume
    // 2 x (800 - 0.25 x 800 / 5) x 400 x 45e-9 = 0.027360 m3, kdis kvol =
    // 1.4 x (0.01 / 0.02736)^0.2 = 1.14458; ft,90,d = 0.5 x 0.8 / 1.25 = 0.32:
    // 0.03333 / 0.36627 = 9.101 %.
    FamilyBeam beam(1);
    QELPUU_data& p = *beam.project;
    p.materials.materialRow = 13;
    p.structureType = 2;
    p.roofVariant = 3;
    p.taperedValues[1] = 1.0;
    p.taperedValues[3] = 400.0;
    p.taperedValues[4] = 400.0;
    p.taperedValues[5] = 800.0;
    p.taperedValues[6] = -1.0;
    beam.Run();
    beam.Check();
    EXPECT_NEAR(beam.Utilisation(22), 6.493, 0.01);
    const double kdisVol = 1.4 * SafePow(0.01 / 0.02736, 0.2);
    EXPECT_NEAR(beam.Utilisation(18), 100.0 * (0.04 * Mmid / 4.8e6) / (kdisVol * 0.32), 0.01);
    // The shipped settings give every tapered edge the shear check along it
    // and the tapered-edge bending check.
    EXPECT_GE(beam.Row(19), 0);
    EXPECT_GE(beam.Row(21), 0);
    // The symmetric load leaves no shear at the ridge: no shear with
    // tension across the grain there.
    EXPECT_LT(beam.Row(20), 0);
}

TEST(FamilyChecks, TaperedBeamFollowsThePoint)
{
    // GL30c single tapered beam 45 wide, 300 high at x = 0 and 600 at
    // x = 4000 (slope 1:13.33, tan a = 0.075), sagging: the sloped top edge
    // is in compression. At the record's x:
    //   H = 300 + 300 x / 4000, Mz = q x (L - x) / 2, sigma = 6 Mz / (45 H^2);
    //   fm,y = 19.2 kh(H), kh = min(max((600 / H)^0.1, 1), 1.1) over kh(600) = 1;
    //   km,a = 1 / sqrt(1 + (fm 0.075 / (1.5 x 2.24))^2 + (fm 0.075^2 / 1.6)^2)
    //   (fv,d = 3.5 x 0.8 / 1.25 = 2.24, fc,90,d = 2.5 x 0.8 / 1.25 = 1.6).
    FamilyBeam beam(1);
    QELPUU_data& p = *beam.project;
    p.materials.materialRow = 13;
    p.structureType = 2;
    p.roofVariant = 3;
    p.taperedValues[1] = 0.0;
    p.taperedValues[3] = 300.0;
    p.taperedValues[4] = 600.0;
    beam.Run();
    beam.Check();
    const int r = beam.Row(21);
    ASSERT_GE(r, 0);
    const double x = beam.members.GetReal(r, CheckReal::X);
    const double H = 300.0 + 300.0 * x / L;
    const double M = q * x * (L - x) / 2.0;
    const double sigma = 6.0 * M / (45.0 * H * H);
    const double fm = 19.2 * std::min(std::max(SafePow(600.0 / H, 0.1), 1.0), 1.1);
    const double s = fm * 0.075 / (1.5 * 2.24), t = fm * 0.075 * 0.075 / 1.6;
    const double km = 1.0 / std::sqrt(1.0 + s * s + t * t);
    EXPECT_NEAR(beam.members.GetReal(r, CheckReal::Detail1), km, 1e-6) << "x = " << x;
    EXPECT_NEAR(beam.members.GetReal(r, CheckReal::Utilisation), 100.0 * sigma / (km * fm), 0.01) << "x = " << x;
    // The section of the point, not the nominal one: the governing point
    // lies where the beam is low, left of midspan.
    EXPECT_LT(x, L / 2.0);
    // No apex: no codes 18, 20, 22.
    for (int code : {18, 20, 22})
        EXPECT_LT(beam.Row(code), 0) << code;
}

TEST(FamilyChecks, SlopedCutsGetTheEdgeShearCheckByTheSettings)
{
    // The fixture's C24 45 x 195 beam with a 30 degree end cut at the start
    // (120 left at the support, running out along the lower edge from
    // x = 100 at 1 : 1.732). The shipped settings (selection 0) give every
    // sloped cut the shear check along its edge, with tan alpha of that edge
    // (real 4 / real 2 of the record); selection 1 with the slope limit 0.0
    // gives none.
    for (int selection : {0, 1}) {
        FamilyBeam beam(1);
        QELPUU_data& p = *beam.project;
        p.notches.AddRowFromText("n;5;1;0;0;0;0;120;100;30;0");
        p.settings.SetOrAdd(721, selection);
        p.settings.SetOrAdd(722, 0.0);
        beam.Run();
        beam.Check();
        const int r = beam.Row(19);
        // A member that is not tapered has no tapered-edge bending check.
        EXPECT_LT(beam.Row(21), 0);
        if (selection == 1) {
            EXPECT_LT(r, 0);
            continue;
        }
        ASSERT_GE(r, 0);
        const double x = beam.members.GetReal(r, CheckReal::X);
        double bottom = QELPUU_data::NoNotchSlope, top = QELPUU_data::NoNotchSlope;
        p.SectionValuesAt(x, 0.1, nullptr, &bottom, &top, nullptr, nullptr, nullptr);
        const double n = std::min(bottom, top);
        ASSERT_GT(n, 0.0);
        ASSERT_LT(n, LevelEdgeSlope);
        const double sigma = beam.members.GetReal(r, CheckReal::StressAction);
        ASSERT_GT(sigma, 0.0);
        EXPECT_NEAR(beam.members.GetReal(r, CheckReal::Action) / sigma, 1.0 / n, 1e-9) << "x = " << x;
    }
}

TEST(FamilyChecks, OnlyHolesWiderThan50MillimetresWeakenAGluedWeb)
{
    // "Glued I 135x300" with a hole at x = 1000.
    // 40 mm: no hole for the glued checks, no record tagged with it.
    // 100 mm: k = min(24 (sqrt 150 + 1.1) / sqrt(200 x 100), 300 / 200) = 1.5;
    // at the record's x (950 .. 1050) Vy = 4000 - 2 x, tau = 1.5 Vy / (200 x 45)
    // against 1.5 x 2.8 = 4.2 (at x = 950: 0.35 / 4.2 = 8.333 %).
    for (const double width : {40.0, 100.0}) {
        FamilyBeam beam(4);
        beam.project->holes.AddRowFromText("h;0;0;0;0;0;1000;" + std::to_string(width) + ";60;0;0;0;0;0;0;0");
        beam.Run();
        beam.Check();
        int tagged = -1;
        for (int r = 0; r < beam.locations.rowCount; ++r)
            if (beam.locations.GetInt(r, CheckInt::Location) == LocationTag::Hole &&
                beam.locations.GetInt(r, CheckInt::Code) == 34)
                tagged = r;
        if (width < 50.0) {
            EXPECT_LT(tagged, 0);
            continue;
        }
        ASSERT_GE(tagged, 0);
        const double x = beam.locations.GetReal(tagged, CheckReal::X);
        EXPECT_NEAR(x, 1000.0, 50.01);
        const double V = 4000.0 - 2.0 * x;
        EXPECT_NEAR(beam.locations.GetReal(tagged, CheckReal::Utilisation), 100.0 * 1.5 * V / 9000.0 / 4.2, 0.01);
    }
}

TEST(FamilyChecks, TaperedBeamStabilityFollowsThePoint)
{
    // The single tapered GL30c beam with the lateral-torsional buckling check
    // on over a fixed length of 4 m: the bending record's kcrit is the factor
    // of the section at its own x (45 x H(x), with the bending strength's
    // size factor of H(x)), not that of the nominal 45 x 600 section.
    FamilyBeam beam(1);
    QELPUU_data& p = *beam.project;
    p.materials.materialRow = 13;
    p.structureType = 2;
    p.roofVariant = 3;
    p.taperedValues[1] = 0.0;
    p.taperedValues[3] = 300.0;
    p.taperedValues[4] = 600.0;
    p.coldSettings.lateralBucklingCheck = 1;
    p.coldSettings.ltbDistanceAbove = 4000.0;
    p.coldSettings.ltbDistanceBelow = 4000.0;
    beam.Run();
    beam.Check();
    const int r = beam.Row(9);
    ASSERT_GE(r, 0);
    const double x = beam.members.GetReal(r, CheckReal::X);
    const double kcrit = beam.members.GetReal(r, CheckReal::Detail2);

    auto factorFor = [&](double H) {
        std::array<double, 11> design{}, characteristic{};
        p.DesignStrengthForCase(0, -1, design.data(), 1);
        p.DesignStrengthForCase(0, -1, characteristic.data(), 2);
        characteristic[0] *= std::min(std::max(SafePow(600.0 / H, 0.1), 1.0), 1.1);
        int ints[10] = {};
        double reals[25] = {};
        p.GetCurrentSectionRow(ints, reals);
        ints[0] = 1;
        reals[0] = 45.0;
        reals[1] = H;
        reals[2] = p.profiles.GetReal(p.profiles.activeRow, 2);
        reals[3] = p.profiles.GetReal(p.profiles.activeRow, 3);
        StabilityResult s;
        return LateralTorsionalBucklingFactor(p, s, 1, design.data(), characteristic.data(), reals, ints, 0.0, L);
    };
    const double atPoint = factorFor(300.0 + 300.0 * x / L);
    EXPECT_NEAR(kcrit, atPoint, 1e-9) << "x = " << x;
    EXPECT_LT(kcrit, 1.0);
    EXPECT_GT(std::fabs(kcrit - factorFor(600.0)), 0.01) << "x = " << x;
}

TEST(FamilyChecks, GluedBoxOverAnInnerSupportByHand)
{
    // "Glued Box 173x300" over two spans of 2100 mm under q = 2 N/mm, the
    // lateral-torsional buckling check on and the lower edge free between
    // the supports. Two LVL-P webs 39 x 300 (E0,mean 13800, E0,05 11600)
    // with C24 flange pieces 95 x 70 between them, top and bottom (EN 338:
    // E0,mean 11000, E0,05 7400, G0,05 464.2, fm,k 24).
    // EI = 2 x 11000 x 95 x 70^3 / 12 + 13800 x 78 x 300^3 / 12 + 2 x 11000 x 6650 x 115^2
    //    = 5.97392e10 + 2.42190e12 + 1.93482e12 = 4.41646e12 N mm2.
    // Over the inner support M = -q l^2 / 8 = -2 x 2100^2 / 8 = -1.1025e6 Nmm: the
    // bottom edge, 150 below the neutral axis, is in compression:
    // sigma = 11000 x 150 x 1.1025e6 / 4.41646e12 = 0.41190 N/mm2;
    // fm,d of the bottom flange = 24 x 0.8 / 1.3 = 14.769 (medium-term, service class 1).
    // Lateral-torsional buckling of the lower edge (case 2) over the span, Lef = 2100:
    // It = 2 x 173^2 x 230^2 / (230 / 39 + 173 / 70) = 3.78365e8 mm4,
    // EIz = 11600 x 300 x 39^3 / 6 + 7400 x 70 x 95^3 / 6 + 0.5 x 11600 x 39 x 300 x 134^2
    //     = 1.32692e12 N mm2,
    // Mcrit = pi sqrt(EIz x 464.2 x It) / 2100 = 7.22206e8 Nmm,
    // sigma_m,crit = Mcrit x 300 x 11000 / (2 EI) = 269.82 N/mm2,
    // lambda_rel,m = sqrt(24 / 269.82) = 0.2982 <= 0.75: kcrit = 1.0, and code 67 is
    // 0.41190 / 14.769 = 2.789 %.
    // With Lef given as 30000 mm: sigma_m,crit = 269.82 x 2100 / 30000 = 18.887,
    // lambda_rel,m = sqrt(24 / 18.887) = 1.1273, kcrit = 1.56 - 0.75 x 1.1273 = 0.71456,
    // and code 67 is 0.41190 / (0.71456 x 14.769) = 3.903 %.
    struct Case {
        double lowerEdgeLength;  // the length setting of case 2
        double kcrit;
        double utilisation;
    } cases[] = {{0.0, 1.0, 2.7889}, {30000.0, 0.71456, 3.9029}};
    for (const Case& c : cases) {
        FamilyBeam beam(5);
        QELPUU_data& p = *beam.project;
        beam.SetSupports({{0.0}, {2100.0}, {4200.0}}, 4200.0);
        p.coldSettings.lateralBucklingCheck = 1;
        p.coldSettings.ltbDistanceAbove = LtbDistanceFullySupported;
        p.coldSettings.ltbDistanceBelow = c.lowerEdgeLength;
        p.settings.SetOrAdd(setting::LtbLoadAdjustGluedBox.number, 0.0);
        beam.Run();
        beam.Check();
        const int r = beam.Row(67);
        ASSERT_GE(r, 0) << c.lowerEdgeLength;
        EXPECT_NEAR(beam.members.GetReal(r, CheckReal::X), 2100.0, 0.5) << c.lowerEdgeLength;
        EXPECT_NEAR(beam.members.GetReal(r, CheckReal::StressAction), 0.41190, 5e-5) << c.lowerEdgeLength;
        EXPECT_NEAR(beam.members.GetReal(r, CheckReal::StressResistance), c.kcrit * 24.0 * 0.8 / 1.3, 5e-4)
            << c.lowerEdgeLength;
        EXPECT_NEAR(beam.Utilisation(67), c.utilisation, 1e-3) << c.lowerEdgeLength;
        EXPECT_EQ(beam.members.GetInt(r, CheckInt::MissingFactor), MissingFactor::None) << c.lowerEdgeLength;
    }
}

TEST(FamilyChecks, GluedIFlangeBucklesWithItsOwnStraightnessFactor)
{
    // "Glued I 135x400" over two spans of 3600 mm under q = 2 N/mm, the
    // lateral-torsional buckling check on over the spans. LVL-P web 45 x 400
    // (E0,mean 13800), flange pieces 2 x 45 x 95 top and bottom.
    // Over the inner support the bottom flange is compressed (code 58). It
    // buckles sideways as a column of the flange width b = 135 over
    // lc = 3600 (EN 1995-1-1 9.1.1, eq. 9.3; 6.3.2):
    // C24 (EN 338:2016: fc,0,k 21, E0,05 7400), beta_c 0.2 (solid timber, eq. 6.29):
    //   lambda_rel = sqrt(12) x 3600 / 135 / pi x sqrt(21 / 7400) = 1.56640,
    //   k = 0.5 (1 + 0.2 (1.56640 - 0.3) + 1.56640^2) = 1.85345,
    //   kc = 1 / (k + sqrt(k^2 - lambda_rel^2)) = 0.35159,
    //   kc fc,0,d = 0.35159 x 21 x 0.8 / 1.3 = 4.5436 N/mm2 (medium-term, service class 1);
    //   with beta_c 0.1 (glulam and LVL) kc would be 0.37641, 7 % on the unsafe side.
    // GL24h (EN 14080:2013: fc,0,g,k 24, E0,g,05 9600), beta_c 0.1:
    //   lambda_rel = 29.4036 x sqrt(24 / 9600) = 1.47021, k = 1.63927, kc = 0.42296,
    //   kc fc,0,d = 0.42296 x 24 x 0.8 / 1.25 = 6.4966 N/mm2.
    // With C24 flanges: EI = (2 x 11000 x 90 x 95^3 + 13800 x 45 x 400^3) / 12
    //   + 2 x 11000 x 8550 x 152.5^2 = 7.82797e12 N mm2, M = -2 x 3600^2 / 8 = -3.24e6 Nmm,
    //   sigma = 11000 x 152.5 x 3.24e6 / 7.82797e12 = 0.69432 N/mm2: 15.281 %.
    struct Case {
        const char* what;
        int top, bottom;         // part materials: 3 C24, 5 GL24h
        bool withoutOwnBetaC;    // C24's beta_c left out: its class's value (group 81)
        double resistance;
        double utilisation;      // < 0: not checked
    } cases[] = {
        {"C24 flanges", 3, 3, false, 4.5436, 15.281},
        {"C24 flanges whose beta_c is not given", 3, 3, true, 4.5436, 15.281},
        {"GL24h top flange, C24 bottom flange", 5, 3, false, 4.5436, -1.0},
        {"C24 top flange, GL24h bottom flange", 3, 5, false, 6.4966, -1.0},
    };
    for (const Case& c : cases) {
        FamilyBeam beam(4);
        QELPUU_data& p = *beam.project;
        p.gluedI.Clear();
        p.gluedI.AddRowFromText("Glued I 135x400;1;1;1;" + std::to_string(c.top) + ";" + std::to_string(c.bottom) +
                                ";0;0;0;0;0;135.0;400.0;95.0;95.0;45.0;45.0;0;0;0;0");
        p.gluedI.activeRow = 0;
        if (c.withoutOwnBetaC) {
            CSVTiedosto& table = p.materials.Table();
            for (int r = table.GetRowCount(903); r >= 1; --r)
                if (table.GetRow(903, r).rfind("121=", 0) == 0)
                    table.DeleteRow(903, r);
        }
        beam.SetSupports({{0.0}, {3600.0}, {7200.0}}, 7200.0);
        p.coldSettings.lateralBucklingCheck = 1;
        p.coldSettings.ltbDistanceAbove = LtbDistanceSpans;
        p.coldSettings.ltbDistanceBelow = LtbDistanceSpans;
        p.settings.SetOrAdd(setting::LtbLoadAdjustGluedI.number, 0.0);
        beam.Run();
        beam.Check();
        const int r = beam.Row(58);
        ASSERT_GE(r, 0) << c.what;
        EXPECT_NEAR(beam.members.GetReal(r, CheckReal::X), 3600.0, 0.5) << c.what;
        EXPECT_NEAR(beam.members.GetReal(r, CheckReal::StressResistance), c.resistance, 5e-4) << c.what;
        if (c.utilisation > 0.0) {
            EXPECT_NEAR(beam.members.GetReal(r, CheckReal::StressAction), 0.69432, 5e-5) << c.what;
            EXPECT_NEAR(beam.Utilisation(58), c.utilisation, 1e-3) << c.what;
        }
    }
}
