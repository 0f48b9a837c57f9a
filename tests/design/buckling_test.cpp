// Column buckling factor kc and lateral-torsional buckling factor kcrit with
// the shipped material data, against hand calculations of EN 1995-1-1 6.3.
#include "BucklingFactors.h"
#include "designfixture.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using designtest::DesignProject;

constexpr int C24 = 4;
constexpr int GL24h = 7;

// The project's current section: a rectangular or ply row of width b,
// height h, the given plies and ply gap; its row and the material values.
struct Section {
    int ints[10] = {};
    double reals[25] = {};
    double design[11] = {};
    double characteristic[11] = {};
};

Section useSection(QELPUU_data& p, int material, double b, double h, int plies = 1, double gap = 0.0)
{
    p.materials.materialRow = material;
    p.profiles.Clear();
    char row[200];
    std::snprintf(row, sizeof row, "R;%d;1;%.1f;%.1f;%.1f;0;0;0;0;0;0;0", plies, b, h, gap);
    p.profiles.AddRowFromText(row);
    p.profiles.activeRow = 0;
    Section s;
    p.GetCurrentSectionRow(s.ints, s.reals);
    p.DesignStrength(3, 1, s.design, 1);
    p.DesignStrength(3, 1, s.characteristic, 2);
    return s;
}

void setSetting(QELPUU_data& p, int number, double value)
{
    p.settings.Set(number, value);
}

double kc(QELPUU_data& p, const Section& s, int axis, double length, StabilityResult* out = nullptr)
{
    StabilityResult r;
    ColumnBucklingFactor(p, r, axis, s.design, s.characteristic, s.reals, s.ints, BucklingSegment{0.0, length});
    if (out)
        *out = r;
    return r.Factor();
}

struct ColumnCase {
    const char* what;
    int material;
    double b, h, length;
    double method;
    int axis;
    double expected;
};

TEST(ColumnBuckling, FormulaTableAndShortColumnRuleGiveHandValues)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    p.coldSettings.yBucklingLengthMode = 1;
    p.coldSettings.yBucklingFactor = 1.0;
    p.coldSettings.zBucklingLengthMode = 1;
    p.coldSettings.zBucklingFactor = 1.0;
    const ColumnCase table[] = {
        // C24: i = 90/sqrt(12) = 25.98, lambda = 115.5, lambda_rel = 115.5/pi sqrt(21/7400) = 1.958,
        // k = 0.5 (1 + 0.2 (1.958 - 0.3) + 1.958^2) = 2.583, kc = 1/(k + sqrt(k^2 - 1.958^2)) = 0.2344.
        {"C24 90x90 L3000", C24, 90, 90, 3000, 1, 1, 0.2344},
        // GL24h: lambda = 4000/40.41 = 98.97, lambda_rel = 98.97/pi sqrt(24/9600) = 1.575,
        // k = 0.5 (1 + 0.1 (1.275) + 2.482) = 1.805, kc = 1/(1.805 + sqrt(3.257 - 2.482)) = 0.3725.
        {"GL24h 140x140 L4000", GL24h, 140, 140, 4000, 1, 1, 0.3725},
        // Short column: lambda = 700/25.98 = 26.94 <= 27 gives 1.0 with method 3 ...
        {"C24 lambda 26.9 method 3", C24, 90, 90, 700, 3, 1, 1.0},
        // ... while method 1: lambda_rel = 0.457, k = 0.5 (1 + 0.2 x 0.157 + 0.209) = 0.620,
        // kc = 1/(0.620 + sqrt(0.385 - 0.209)) = 0.9626.
        {"C24 lambda 26.9 method 1", C24, 90, 90, 700, 1, 1, 0.9622},
        // Table beyond the last key: axis 2, i = 45/sqrt(12) = 12.99, lambda = 307.9 > 250:
        // kc = 1 / y26 of C24's row (18.8029).
        {"C24 45x195 table beyond 250", C24, 45, 195, 4000, 2, 2, 1.0 / 18.8029},
        // Table at a key: lambda = 100 (i = 25.98, L = 2598.1) gives 1 / y(100) = 1/3.2771.
        {"C24 table at 100", C24, 90, 90, 100.0 * 90.0 / std::sqrt(12.0), 2, 1, 1.0 / 3.2771},
        {"method 0 computes nothing", C24, 90, 90, 3000, 0, 1, 1.0},
        {"method 4 computes nothing", C24, 90, 90, 3000, 4, 1, 1.0},
    };
    for (const auto& c : table) {
        Section s = useSection(p, c.material, c.b, c.h);
        setSetting(p, setting::ColumnBucklingMethod, c.method);
        StabilityResult r;
        EXPECT_NEAR(kc(p, s, c.axis, c.length, &r), c.expected, 5e-5) << c.what;
        if (c.method == 0 || c.method == 4) {
            for (int f = 3; f <= 5; ++f)
                EXPECT_EQ(r.Field(f), 0.0) << c.what << " field " << f;
        }
    }
}

TEST(ColumnBuckling, PlyGapAndSeparatePliesSetTheRadius)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    setSetting(p, setting::ColumnBucklingMethod, 1);
    StabilityResult r;
    // Two plies of 45 with a 20 mm gap act together: B = 110, g = 20,
    // i = sqrt((110^3 - 20^3) / (12 x 90)) = sqrt(1225) = 35.0.
    Section two = useSection(p, C24, 90, 195, 2, 20);
    kc(p, two, 2, 3000, &r);
    EXPECT_NEAR(r.Field(5), 35.0, 1e-9);
    EXPECT_NEAR(r.Field(3), 3000.0 / 35.0, 1e-9);
    // With three plies the gap is ignored and each ply of 30 buckles alone.
    Section three = useSection(p, C24, 90, 195, 3, 20);
    kc(p, three, 2, 3000, &r);
    EXPECT_NEAR(r.Field(5), 30.0 / std::sqrt(12.0), 1e-9);
    // An imposed radius replaces the computed one.
    StabilityResult imposed;
    ColumnBucklingFactor(p, imposed, 2, two.design, two.characteristic, two.reals, two.ints,
                         BucklingSegment{0.0, 3000.0, 0.0, 50.0});
    EXPECT_DOUBLE_EQ(imposed.Field(5), 50.0);
}

TEST(ColumnBuckling, BucklingTableRowsAgreeWithTheFormula)
{
    // Every material's table row (the reciprocal of kc at the slenderness
    // keys) gives the formula's kc within 1 %.
    DesignProject d;
    QELPUU_data& p = *d.project;
    const int materials = p.materials.Table().GetRowCount(21);
    ASSERT_GT(materials, 0);
    for (int m = 1; m <= materials; ++m) {
        Section s = useSection(p, m, 100, 100);
        for (int key = 1; key < p.bucklingFactors.RealCount(); ++key) {
            const double lambda = p.bucklingFactors.GetReal(0, key);
            StabilityResult formula, table;
            const BucklingSegment segment{0.0, lambda, 1.0, 1.0};  // i = 1: L = lambda
            setSetting(p, setting::ColumnBucklingMethod, 1);
            ColumnBucklingFactor(p, formula, 1, s.design, s.characteristic, s.reals, s.ints, segment);
            setSetting(p, setting::ColumnBucklingMethod, 2);
            ColumnBucklingFactor(p, table, 1, s.design, s.characteristic, s.reals, s.ints, segment);
            EXPECT_NEAR(table.Factor(), formula.Factor(), 0.01 * formula.Factor())
                << p.materials.Table().GetRow(21, m) << " at slenderness " << lambda;
        }
    }
}

TEST(ColumnBuckling, DataThatGiveNoNumberGiveAFailingFactor)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    setSetting(p, setting::ColumnBucklingMethod, 1);
    Section s = useSection(p, C24, 90, 90);
    StabilityResult r;
    // E0,05 of 0: no slenderness can be worked out.
    Section noE = s;
    noE.design[5] = 0.0;
    EXPECT_EQ(kc(p, noE, 1, 3000, &r), 0.0);
    EXPECT_FALSE(UsableStabilityFactor(r.Factor()));
    for (double v : r.values)
        EXPECT_TRUE(std::isfinite(v));
    // An I-joist row without axial stiffness.
    p.sectionFamily = 0;
    Section joist = s;
    joist.reals[5] = 1e12;
    joist.reals[7] = 0.0;
    EXPECT_EQ(kc(p, joist, 1, 3000, &r), 0.0);
    // Buckling length 0 (length mode 1 with factor 0): kc = 1.0.
    p.sectionFamily = 1;
    p.coldSettings.yBucklingLengthMode = 1;
    p.coldSettings.yBucklingFactor = 0.0;
    EXPECT_EQ(kc(p, s, 1, 3000, &r), 1.0);
    // Equal slenderness keys never divide: the upper value is taken.
    p.coldSettings.yBucklingFactor = 1.0;
    setSetting(p, setting::ColumnBucklingMethod, 2);
    std::vector<std::string> rows;
    for (int row = 0; row < p.bucklingFactors.rowCount; ++row) {
        std::string text;
        p.bucklingFactors.FormatRow(row, &text);
        rows.push_back(text);
    }
    rows[0] = "10;10;20;30;40;50;60;70;80;90;100;110;120;130;140;150;160;170;175;180;190;200;210;220;230;240;250";
    p.bucklingFactors.Clear();
    for (const auto& text : rows)
        ASSERT_EQ(p.bucklingFactors.AddRowFromText(text), 1);
    // lambda = 5 lies below the keys 10, 10: y = y1 of C24's row (1.0), no division.
    EXPECT_NEAR(kc(p, s, 1, 5.0 * 90.0 / std::sqrt(12.0), &r), 1.0 / p.bucklingFactors.GetReal(C24, 1), 1e-12);
    EXPECT_DOUBLE_EQ(r.Field(4), p.bucklingFactors.GetReal(C24, 1));
    // Two plies with a gap but no timber (B = g): no radius, a failing factor.
    Section hollow = useSection(p, C24, 0.0, 90, 2, 20);
    setSetting(p, setting::ColumnBucklingMethod, 1);
    EXPECT_EQ(kc(p, hollow, 2, 3000, &r), 0.0);
    for (double v : r.values)
        EXPECT_TRUE(std::isfinite(v));
    // A glued I section never buckles here.
    p.sectionFamily = 4;
    EXPECT_EQ(kc(p, s, 1, 3000, &r), 1.0);
}

// ---- Lateral-torsional buckling -------------------------------------------

double kcrit(QELPUU_data& p, const Section& s, int ltbCase, double x1, double x2, StabilityResult* out = nullptr)
{
    StabilityResult r;
    const double k = LateralTorsionalBucklingFactor(p, r, ltbCase, s.design, s.characteristic, s.reals, s.ints, x1, x2);
    EXPECT_EQ(k, r.Factor());
    if (out)
        *out = r;
    return k;
}

// Simplified critical stress: the material script's variant (it is run
// with every design strength, so set after useSection) and the setting 1.
void useSimplifiedFormula(QELPUU_data& p)
{
    setSetting(p, setting::CriticalStressVariant, 1);
    p.materials.Interpreter().Evaluator().SetVariable("Param305", "1");
    setSetting(p, setting::LtbLoadAdjustRectangular, 0);
}

TEST(LateralTorsionalBuckling, SimplifiedFormulaGivesTheHandValue)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    p.coldSettings.ltbDistanceAbove = 4000.0;
    Section s = useSection(p, C24, 45, 220);
    useSimplifiedFormula(p);
    StabilityResult r;
    // sigma_m,crit = 0.78 b^2 E0,05 / (h Lef) = 0.78 x 45^2 x 7400 / (220 x 4000) = 13.282;
    // lambda_rel,m = sqrt(24 / 13.282) = 1.344; kcrit = 1.56 - 0.75 x 1.344 = 0.552.
    EXPECT_NEAR(kcrit(p, s, 1, 0.0, 4000.0, &r), 0.552, 5e-4);
    EXPECT_NEAR(r.Field(5), 13.282, 1e-3);
    EXPECT_NEAR(r.Field(3), 1.3442, 1e-4);
    EXPECT_DOUBLE_EQ(r.Field(4), 4000.0);
    EXPECT_DOUBLE_EQ(r.Field(6), 24.0);
}

TEST(LateralTorsionalBuckling, ShippedFullFormulaAndTheSecondMethod)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    setSetting(p, setting::LtbLoadAdjustRectangular, 0);
    p.coldSettings.ltbDistanceAbove = 4000.0;
    Section s = useSection(p, C24, 45, 220);
    StabilityResult r;
    // The shipped variant 2 with the series torsion factor: q = 45/220 = 0.20455,
    // kt = (1 - 0.63 q + 0.052 q^5) / 3 = 0.290385; Iz = 220 x 45^3 / 12 = 1,670,625,
    // It = kt x 220 x 45^3 = 5,821,493, W = 45 x 220^2 / 6 = 363,000, G = 464.2 (C24's line
    // of group 87): sigma_m,crit = pi sqrt(7400 Iz 464.2 It) / (4000 W) = 12.5057,
    // lambda_rel,m = sqrt(24 / 12.5057) = 1.38532, kcrit = 1.56 - 0.75 x 1.38532 = 0.52101.
    EXPECT_NEAR(kcrit(p, s, 1, 0.0, 4000.0, &r), 0.52101, 1e-5);
    EXPECT_NEAR(r.Field(5), 12.5057, 1e-4);
    EXPECT_NEAR(r.Field(7), 1670625.0, 1e-6);
    EXPECT_NEAR(r.Field(8), 363000.0, 1e-6);
    EXPECT_NEAR(r.Field(9), 5821493.2, 0.5);
    // With P681 = 0 the torsion factor is 0.3333: It = 6,681,832,
    // sigma_m,crit = 13.398, lambda_rel,m = 1.3384, kcrit = 0.5562.
    setSetting(p, setting::TorsionSeriesFormula, 0);
    EXPECT_NEAR(kcrit(p, s, 1, 0.0, 4000.0, &r), 0.5562, 1e-4);
    EXPECT_NEAR(r.Field(5), 13.398, 1e-3);
    EXPECT_NEAR(r.Field(9), 0.3333 * 220.0 * 45.0 * 45.0 * 45.0, 1e-6);
    setSetting(p, setting::TorsionSeriesFormula, 1);
    // The second method: E0,mean 11000, Gmean 690, fm,d = 24 x 0.8 / 1.3 = 14.769:
    // lambda_rel,m = sqrt(2 x 4000 x 220 x 14.769 / (pi 45^2 sqrt(11000 x 690))) = 1.2178,
    // kcrit = 1.1 (1.56 - 0.75 x 1.2178) = 0.7113.
    setSetting(p, setting::LateralBucklingMethod, 2);
    p.coldSettings.ltbDistanceAbove = 4000.0;
    EXPECT_NEAR(kcrit(p, s, 1, 0.0, 4000.0, &r), 0.7113, 1e-4);
    EXPECT_NEAR(r.Field(3), 1.2178, 1e-4);
    // Method 0: 1.0 and zeros.
    setSetting(p, setting::LateralBucklingMethod, 0);
    EXPECT_EQ(kcrit(p, s, 1, 0.0, 4000.0, &r), 1.0);
    for (int f = 3; f <= 9; ++f)
        EXPECT_EQ(r.Field(f), 0.0) << f;
}

// The shipped full formula reproduces a textbook's LVL beam, and a short
// beam (Lef h <= 140 b^2) gets the factor of eq. 6.34 for its own relative
// slenderness, never more: the rule of thumb kcrit = 1.0 holds for sawn
// softwood near the limit only.
TEST(LateralTorsionalBuckling, ShortBeamsKeepTheFactorOfTheirSlenderness)
{
    constexpr int LVL = 15;
    const struct {
        const char* what;
        int material;
        double b, h, Lef;
        double It, critical, relative, expected;
    } table[] = {
        // LVL 75 x 300 (fm,k 44, E0,05 11600, G0,05 400), Lef = 2030 mm (Lef h = 609,000 <=
        // 140 b^2 = 787,500): q = 0.25, kt = (1 - 0.1575 + 0.052 x 0.25^5) / 3 = 0.280850,
        // It = kt x 300 x 75^3 = 35,545,111, Iz = 300 x 75^3 / 12 = 10,546,875, W = 1,125,000,
        // sigma_m,crit = pi sqrt(11600 Iz 400 It) / (2030 W) = 57.3736,
        // lambda_rel,m = sqrt(44 / 57.3736) = 0.87573, kcrit = 1.56 - 0.75 x 0.87573 = 0.90320.
        {"LVL 75x300 Lef 2030", LVL, 75, 300, 2030, 35545111.1, 57.3736, 0.87573, 0.90320},
        // LVL at the limit, Lef = 140 x 75^2 / 300 = 2625: sigma_m,crit = 57.3736 x 2030 / 2625
        // = 44.3689, lambda_rel,m = 0.99583, kcrit = 0.81312.
        {"LVL 75x300 at 140 b^2", LVL, 75, 300, 2625, 35545111.1, 44.3689, 0.99583, 0.81312},
        // C24 45 x 220 at the limit, Lef = 140 x 45^2 / 220 = 1288.64: sigma_m,crit =
        // 12.5057 x 4000 / 1288.64 = 38.8184, lambda_rel,m = sqrt(24 / 38.8184) = 0.78630,
        // kcrit = 1.56 - 0.75 x 0.78630 = 0.97028.
        {"C24 45x220 at 140 b^2", C24, 45, 220, 140.0 * 45.0 * 45.0 / 220.0, 5821493.2, 38.8184, 0.78630,
         0.97028},
        // A short C24 beam, Lef = 1000: sigma_m,crit = 50.023, lambda_rel,m = 0.6927 <= 0.75: 1.0.
        {"C24 45x220 Lef 1000", C24, 45, 220, 1000, 5821493.2, 50.0228, 0.69266, 1.0},
    };
    for (const auto& c : table) {
        DesignProject d;
        QELPUU_data& p = *d.project;
        setSetting(p, setting::LtbLoadAdjustRectangular, 0);
        p.coldSettings.ltbDistanceAbove = c.Lef;
        Section s = useSection(p, c.material, c.b, c.h);
        StabilityResult r;
        EXPECT_NEAR(kcrit(p, s, 1, 0.0, 6000.0, &r), c.expected, 5e-5) << c.what;
        EXPECT_NEAR(r.Field(9), c.It, 1.0) << c.what;
        EXPECT_NEAR(r.Field(5), c.critical, 5e-4) << c.what;
        EXPECT_NEAR(r.Field(3), c.relative, 5e-5) << c.what;
        EXPECT_DOUBLE_EQ(r.Field(6), c.material == LVL ? 44.0 : 24.0) << c.what;
    }
}

// The roof example's GL24h 115 x 405 with Lef = 8010 mm (EN 1995-1-1 6.3.3,
// eq. 6.32 and 6.34): q = 115/405 = 0.28395, kt = (1 - 0.63 q + 0.052 q^5) / 3
// = 0.273736, It = kt x 405 x 115^3 = 168,608,702, Iz = 405 x 115^3 / 12 =
// 51,329,531, W = 115 x 405^2 / 6 = 3,143,812.5, E0,05 = 9600, G0,05 = 540:
// sigma_m,crit = pi sqrt(9600 Iz 540 It) / (8010 W) = 26.4251; fm,k with the
// size factor kh = (600/405)^0.1 = 1.04009: 24.962; lambda_rel,m =
// sqrt(24.962 / 26.4251) = 0.97192, kcrit = 1.56 - 0.75 x 0.97192 = 0.83106.
TEST(LateralTorsionalBuckling, RoofExampleGlulamByHand)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    setSetting(p, setting::LtbLoadAdjustRectangular, 0);
    p.coldSettings.ltbDistanceAbove = 8010.0;
    Section s = useSection(p, GL24h, 115, 405);
    StabilityResult r;
    EXPECT_NEAR(kcrit(p, s, 1, 0.0, 12000.0, &r), 0.83106, 5e-5);
    EXPECT_DOUBLE_EQ(r.Field(4), 8010.0);
    EXPECT_NEAR(r.Field(5), 26.4251, 5e-4);
    EXPECT_NEAR(r.Field(6), 24.962, 5e-4);
    EXPECT_NEAR(r.Field(3), 0.97192, 5e-5);
}

TEST(LateralTorsionalBuckling, FactorFollowsTheRelativeSlenderness)
{
    // Lef is chosen so that sigma_m,crit = fm,k / lambda_rel,m^2, i.e.
    // Lef = 0.78 b^2 E0,05 / (h sigma_m,crit).
    DesignProject d;
    QELPUU_data& p = *d.project;
    Section s = useSection(p, C24, 45, 220);
    useSimplifiedFormula(p);
    const struct {
        double relative, expected;
    } table[] = {{0.75, 1.0}, {1.4, 0.51}, {2.0, 0.25}, {1.0, 0.81}};
    for (const auto& c : table) {
        const double sigma = 24.0 / (c.relative * c.relative);
        p.coldSettings.ltbDistanceAbove = 0.78 * 45.0 * 45.0 * 7400.0 / (220.0 * sigma);
        EXPECT_NEAR(kcrit(p, s, 1, 0.0, 4000.0), c.expected, 1e-9) << c.relative;
    }
}

TEST(LateralTorsionalBuckling, SegmentEndsAndLengthSettings)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    Section s = useSection(p, C24, 45, 220);
    useSimplifiedFormula(p);
    StabilityResult r;
    // Supports at 1000 and 4000: the segment from 0 is a cantilever, Lef doubles.
    d.SetSupports({{1000.0}, {4000.0}});
    p.coldSettings.ltbDistanceAbove = 0.0;
    kcrit(p, s, 1, 0.0, 1000.0, &r);
    EXPECT_DOUBLE_EQ(r.Field(4), 2000.0);
    // A support at 0 holds it.
    d.SetSupports({{0.0}, {4000.0}});
    kcrit(p, s, 1, 0.0, 1000.0, &r);
    EXPECT_DOUBLE_EQ(r.Field(4), 1000.0);
    // Setting -1: a lateral support of the lower edge at the free start holds case 2, not case 1.
    d.SetSupports({{1000.0}, {4000.0}});
    p.coldSettings.ltbDistanceAbove = -1.0;
    p.coldSettings.ltbDistanceBelow = -1.0;
    p.lateralSupports.AddRowFromText("S;1;6002000;0;0;0;0;0");
    ASSERT_EQ(p.lateralSupports.rowCount, 1);
    kcrit(p, s, 2, 0.0, 1000.0, &r);
    EXPECT_DOUBLE_EQ(r.Field(4), 1000.0);
    kcrit(p, s, 1, 0.0, 1000.0, &r);
    EXPECT_DOUBLE_EQ(r.Field(4), 2000.0);
    // Setting -2: no lateral-torsional buckling.
    p.coldSettings.ltbDistanceAbove = -2.0;
    EXPECT_EQ(kcrit(p, s, 1, 0.0, 4000.0, &r), 1.0);
    // A ribbed slab: 1.0 and zeros.
    p.coldSettings.ltbDistanceAbove = 4000.0;
    p.sectionFamily = 2;
    EXPECT_EQ(kcrit(p, s, 1, 0.0, 4000.0, &r), 1.0);
    for (int f = 3; f <= 9; ++f)
        EXPECT_EQ(r.Field(f), 0.0) << f;
}

TEST(LateralTorsionalBuckling, LoadPositionTableOfTheTextsMatchesTheBuiltInOne)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    Section s = useSection(p, C24, 45, 220);
    useSimplifiedFormula(p);
    setSetting(p, setting::LtbLoadAdjustRectangular, 1);
    p.coldSettings.ltbDistanceAbove = 4000.0;
    p.coldSettings.ltbDistanceBelow = 4000.0;
    ASSERT_GT(p.vocabulary.GetRowCount(638), 0);
    // The built-in table: case 1 p = 1, 3, 4 +2h, p = 5 -0.5h; case 2 p = 2, 3, 5 +2h, p = 4 -0.5h.
    const double h = 220.0;
    const double builtIn[2][6] = {{0, 2 * h, 0, 2 * h, 2 * h, -0.5 * h}, {0, 0, 2 * h, 2 * h, -0.5 * h, 2 * h}};
    for (int ltbCase = 1; ltbCase <= 2; ++ltbCase)
        for (int position = 0; position <= 5; ++position) {
            p.coldSettings.loadPosition = position;
            StabilityResult shipped, fallback;
            kcrit(p, s, ltbCase, 0.0, 4000.0, &shipped);
            EXPECT_DOUBLE_EQ(shipped.Field(4), 4000.0 + builtIn[ltbCase - 1][position])
                << "case " << ltbCase << " position " << position;
        }
    // A text row that does not read as two numbers takes the built-in table
    // (never Lef = 1 mm): row 6 of group 638 is missing after this.
    std::vector<std::string> lines = p.vocabulary.TextLines();
    for (auto& line : lines)
        if (line == "1;-0.5")
            line = "NO TEXT";
    p.vocabulary.LoadTextsFromLines(lines);
    p.coldSettings.loadPosition = 5;
    StabilityResult r;
    kcrit(p, s, 1, 0.0, 4000.0, &r);
    EXPECT_DOUBLE_EQ(r.Field(4), 4000.0 - 0.5 * h);
}

TEST(LateralTorsionalBuckling, IJoistFlangeAgainstItsReferenceLength)
{
    // The flange of width 47 as a column (group 131: fc 21, E 7400; group 132: beta_c 0.2):
    // at 300 mm lambda = sqrt(12) 300/47 = 22.11, lambda_rel = 0.3749, kc = 0.98291;
    // at Lef = 2000 mm lambda = 147.4, lambda_rel = 2.4996, k = 3.8439, kc = 0.14784;
    // kcrit = 0.14784 / 0.98291 = 0.15041.
    DesignProject d;
    QELPUU_data& p = *d.project;
    p.sectionFamily = 0;
    setSetting(p, setting::LateralBucklingMethod, 1);
    setSetting(p, setting::LtbLoadAdjustIJoist, 0);
    p.coldSettings.ltbDistanceAbove = 2000.0;
    Section s;
    s.ints[0] = 1;
    s.reals[0] = 47.0;
    s.reals[1] = 300.0;
    StabilityResult r;
    EXPECT_NEAR(kcrit(p, s, 1, 0.0, 4000.0, &r), 0.15041, 5e-5);
    EXPECT_DOUBLE_EQ(r.Field(4), 2000.0);
    // Setting -2: no lateral-torsional buckling.
    p.coldSettings.ltbDistanceAbove = -2.0;
    EXPECT_EQ(kcrit(p, s, 1, 0.0, 4000.0), 1.0);
    // Method 0 computes nothing for I-joists.
    p.coldSettings.ltbDistanceAbove = 2000.0;
    setSetting(p, setting::LateralBucklingMethod, 0);
    EXPECT_EQ(kcrit(p, s, 1, 0.0, 4000.0), 1.0);
}

// The glued box takes its values from the glued section, whatever section
// row the member checks hand on (they hand on the library row: B, H, the
// flange heights, one web, the flange piece). "Glued Box 173x300": LVL-P webs
// 39 x 300 (E0,mean 13800, E0,05 11600), C24 flange pieces 95 x 70 between
// them (E0,mean 11000, E0,05 7400, G0,05 464.2, fm,k 24):
// EI = 2 x 11000 x 95 x 70^3 / 12 + 13800 x 78 x 300^3 / 12 + 2 x 11000 x 6650 x 115^2
//    = 4.41646e12 N mm2 (the first value of the glued section),
// It = 2 b^2 (h - s1)^2 / ((h - s1) / t + b / s1) = 2 x 173^2 x 230^2 / (230 / 39 + 173 / 70)
//    = 3.78365e8 mm4,
// EIz = 11600 x 300 x 39^3 / 6 + 7400 x 70 x 95^3 / 6 + 0.5 x 11600 x 39 x 300 x 134^2 = 1.32692e12.
// Lef = 2100: Mcrit = pi sqrt(EIz x 464.2 x It) / 2100 = 7.22206e8 Nmm,
// sigma_m,crit = Mcrit x 300 x 11000 / (2 EI) = 269.818, lambda_rel,m = sqrt(24 / 269.818)
// = 0.29824: kcrit = 1.0. Lef = 30000: sigma_m,crit = 18.8873, lambda_rel,m = 1.12725,
// kcrit = 1.56 - 0.75 x 1.12725 = 0.71456.
TEST(LateralTorsionalBuckling, GluedBoxByHandInBothCases)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    p.sectionFamily = 5;
    p.gluedBox.Clear();
    p.gluedBox.AddRowFromText("Glued Box 173x300;2;1;1;3;3;0;0;0;0;0;173.0;300.0;70.0;70.0;39.0;95.0;0;0;0;0");
    p.gluedBox.activeRow = 0;
    setSetting(p, setting::LtbLoadAdjustGluedBox, 0);
    Section s;
    p.GetCurrentSectionRow(s.ints, s.reals);
    const struct {
        double Lef;
        double critical, relative, expected;
    } table[] = {{2100.0, 269.818, 0.29824, 1.0}, {30000.0, 18.8873, 1.12725, 0.71456}};
    for (const auto& c : table)
        for (int ltbCase = 1; ltbCase <= 2; ++ltbCase) {
            p.coldSettings.ltbDistanceAbove = c.Lef;
            p.coldSettings.ltbDistanceBelow = c.Lef;
            StabilityResult r;
            EXPECT_NEAR(kcrit(p, s, ltbCase, 0.0, 4200.0, &r), c.expected, 5e-5) << c.Lef << " case " << ltbCase;
            EXPECT_DOUBLE_EQ(r.Field(4), c.Lef);
            EXPECT_NEAR(r.Field(5), c.critical, 5e-4 * c.critical) << c.Lef << " case " << ltbCase;
            EXPECT_NEAR(r.Field(3), c.relative, 5e-5) << c.Lef << " case " << ltbCase;
            EXPECT_DOUBLE_EQ(r.Field(6), 24.0) << c.Lef << " case " << ltbCase;
        }
    // Case 2 buckles the lower edge: the bending strength is the bottom
    // flange's. With GL30c bottom pieces (fm,k 30) the critical stress is the
    // same in both cases and lambda_rel,m grows by sqrt(30 / 24).
    p.gluedBox.Clear();
    p.gluedBox.AddRowFromText("Glued Box 173x300;2;1;1;3;4;0;0;0;0;0;173.0;300.0;70.0;70.0;39.0;95.0;0;0;0;0");
    p.gluedBox.activeRow = 0;
    p.coldSettings.ltbDistanceAbove = 30000.0;
    p.coldSettings.ltbDistanceBelow = 30000.0;
    StabilityResult upper, lower;
    kcrit(p, s, 1, 0.0, 4200.0, &upper);
    kcrit(p, s, 2, 0.0, 4200.0, &lower);
    EXPECT_DOUBLE_EQ(upper.Field(6), 24.0);
    EXPECT_DOUBLE_EQ(lower.Field(6), 30.0);
    EXPECT_DOUBLE_EQ(lower.Field(5), upper.Field(5));
    EXPECT_NEAR(lower.Field(3) / upper.Field(3), std::sqrt(30.0 / 24.0), 1e-12);
    EXPECT_LT(lower.Factor(), upper.Factor());
}

TEST(LateralTorsionalBuckling, CriticalStressOfZeroGivesAFailingFactor)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    p.coldSettings.ltbDistanceAbove = 4000.0;
    Section s = useSection(p, C24, 45, 220);
    useSimplifiedFormula(p);
    s.design[5] = 0.0;  // E0,05 of 0
    StabilityResult r;
    EXPECT_EQ(kcrit(p, s, 1, 0.0, 4000.0, &r), 0.0);
    for (double v : r.values)
        EXPECT_TRUE(std::isfinite(v));
    // The full formula with G of 0 alike.
    setSetting(p, setting::CriticalStressVariant, 2);
    p.materials.Interpreter().Evaluator().SetVariable("Param305", "2");
    Section t = useSection(p, C24, 45, 220);
    t.design[5] = 0.0;
    EXPECT_EQ(kcrit(p, t, 1, 0.0, 4000.0), 0.0);
}

} // namespace
