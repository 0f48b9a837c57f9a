// Section properties, design values, the slab effective section and the
// self weight of the project object, on a copy of the shipped data folder
// (C24 and GL24h of EN 338 / EN 14080, LVL part materials).
#include "QELPUU_data.h"

#include <gtest/gtest.h>

#include "testutil.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

constexpr int C24 = 4;
constexpr int GL24h = 7;

struct SectionProject : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;

    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        p->materials.serviceClass = 1;
    }

    // The profile library holding one rectangle, active, of material m.
    void UseRectangle(double B, double H, int material, int plies = 1)
    {
        p->sectionFamily = 1;
        p->profiles.Clear();
        p->profiles.AddRowFromText("R;" + std::to_string(plies) + ";1;" + std::to_string(B) + ";" +
                                   std::to_string(H) + ";0;0;0;0;0;0;0;0");
        p->profiles.activeRow = 0;
        p->materials.materialRow = material;
    }

    void UseLibraryRow(SectionLibrary& library, int family, const char* row)
    {
        p->sectionFamily = family;
        library.Clear();
        library.AddRowFromText(row);
        library.activeRow = 0;
    }

    void UseTaperedMember(double type, double H1, double H2, double H3, double xm)
    {
        p->structureType = 2;
        p->roofVariant = 3;
        p->taperedValues[1] = type;
        p->taperedValues[3] = H1;
        p->taperedValues[4] = H2;
        p->taperedValues[5] = H3;
        p->taperedValues[6] = xm;
        p->geometry.SetSpanLength(6000.0);
    }
};

TEST_F(SectionProject, RectangleOfC24ByHand)
{
    UseRectangle(45.0, 200.0, C24);
    // C24: E0,mean 11000, Gmean 690 N/mm2 (EN 338:2016).
    const double A = 45.0 * 200.0;
    const double Iy = 45.0 * 200.0 * 200.0 * 200.0 / 12.0;  // 3.0e7 mm4
    const double Iz = 200.0 * 45.0 * 45.0 * 45.0 / 12.0;
    const double beta = 0.281;                             // 200 / 45 = 4.44: the column from 4.0
    const double It = beta * 45.0 * 45.0 * 45.0 * 200.0;
    EXPECT_DOUBLE_EQ(QELPUU_data::TorsionFactor(45.0, 200.0), beta);
    const struct {
        int kind;
        double expected;
    } cases[] = {
        {1, 11000.0 * A},            // 9.9e7 N
        {2, 11000.0 * Iy},           // 3.3e11 N mm2
        {3, 11000.0 * Iz},
        {4, 690.0 * 5.0 / 6.0 * A},  // 5.175e6 N
        {5, 690.0 * 5.0 / 6.0 * A},
        {6, 690.0 * It},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(p->SectionProperty(-1, -1, c.kind, nullptr, 1, 0.0), c.expected, c.expected * 1e-12)
            << "kind " << c.kind;
        EXPECT_EQ(p->SectionStatus(), 0);
    }
    EXPECT_DOUBLE_EQ(p->SectionProperty(-1, -1, 7, nullptr, 1, 0.0), 0.0);
}

TEST_F(SectionProject, TorsionFactorIsAStepTable)
{
    const struct {
        double a, b, beta;
    } cases[] = {{100, 100, 0.14}, {100, 124, 0.14}, {100, 125, 0.171}, {100, 199, 0.196},
                 {100, 300, 0.263}, {600, 100, 0.299}, {10, 200, 0.313}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(QELPUU_data::TorsionFactor(c.a, c.b), c.beta) << c.a << " x " << c.b;
}

TEST_F(SectionProject, RectangleWithoutPliesOrMaterialIsInvalid)
{
    UseRectangle(45.0, 200.0, C24, 0);
    EXPECT_EQ(p->SectionProperty(-1, -1, 2, nullptr, 1, 0.0), 0.0);
    EXPECT_EQ(p->SectionStatus(), QELPUU_data::SectionInvalid);
    UseRectangle(45.0, 200.0, 99);
    EXPECT_EQ(p->SectionProperty(-1, -1, 1, nullptr, 1, 0.0), 0.0);
    EXPECT_EQ(p->SectionStatus(), QELPUU_data::SectionInvalid);
}

TEST_F(SectionProject, DesignStrengthOfC24AndGL24hMediumTermServiceClass1)
{
    // Medium-term kmod 0.8 (EN 1995-1-1 Table 3.1); gammaM 1.3 sawn, 1.25
    // glulam (Table 2.3). C24 45 x 200: no depth factor (h >= 150), but the
    // weak-axis bending of a 45 mm wide section takes (150/45)^0.2.
    UseRectangle(45.0, 200.0, C24);
    double v[11];
    p->DesignStrength(3, 1, v, 1);
    const double c24 = 0.8 / 1.3;
    EXPECT_NEAR(v[0], 24.0 * c24, 1e-9);   // fm,y,d 14.77
    EXPECT_NEAR(v[1], 21.0 * c24, 1e-9);   // fc,0,d
    EXPECT_NEAR(v[2], 2.5 * c24, 1e-9);    // fc,90,d
    EXPECT_NEAR(v[3], 14.5 * c24, 1e-9);   // ft,0,d
    EXPECT_NEAR(v[4], 4.0 * c24, 1e-9);    // fv,d
    EXPECT_DOUBLE_EQ(v[5], 7400.0);        // E0,05 unscaled
    EXPECT_DOUBLE_EQ(v[6], 11000.0);       // E0,mean
    EXPECT_NEAR(v[7], 24.0 * c24 * std::pow(150.0 / 45.0, 0.2), 1e-9);
    EXPECT_DOUBLE_EQ(v[9], 690.0);
    EXPECT_NEAR(v[10], 0.4 * c24, 1e-9);   // ft,90,d

    // Characteristic values.
    p->DesignStrength(3, 1, v, 2);
    EXPECT_DOUBLE_EQ(v[0], 24.0);

    // GL24h 140 x 600: no depth factor at h = 600.
    UseRectangle(140.0, 600.0, GL24h);
    p->DesignStrength(3, 1, v, 1);
    const double gl = 0.8 / 1.25;
    EXPECT_NEAR(v[0], 24.0 * gl, 1e-9);    // 15.36
    EXPECT_NEAR(v[1], 24.0 * gl, 1e-9);
    EXPECT_NEAR(v[3], 19.2 * gl, 1e-9);
    EXPECT_NEAR(v[4], 3.5 * gl, 1e-9);     // 2.24
}

TEST_F(SectionProject, SystemFactorScalesOnlyDesignStrengths)
{
    UseRectangle(45.0, 200.0, C24);
    p->materials.systemFactorNormal = 1.1;
    double v[11];
    p->DesignStrength(3, 1, v, 1);
    EXPECT_NEAR(v[0], 1.1 * 24.0 * 0.8 / 1.3, 1e-9);
    EXPECT_DOUBLE_EQ(v[5], 7400.0);
    EXPECT_DOUBLE_EQ(v[6], 11000.0);
    EXPECT_DOUBLE_EQ(v[9], 690.0);
    p->DesignStrength(3, 1, v, 2);
    EXPECT_DOUBLE_EQ(v[0], 24.0);
    EXPECT_DOUBLE_EQ(v[4], 4.0);

    // A size factor that evaluates to 0 leaves the value as it is.
    p->materials.Table().SetRow(61, 1, "0");
    p->DesignStrength(3, 1, v, 2);
    EXPECT_DOUBLE_EQ(v[0], 24.0);

    // With the class-variables switch at 0 the formulas see no classes.
    p->classVariablesSwitch = 0;
    p->DesignStrength(3, 1, v, 2);
    EXPECT_EQ(*p->sectionVariables.FindVariableText("SC"), "-1");
    EXPECT_EQ(*p->sectionVariables.FindVariableText("LDC"), "-1");
}

TEST_F(SectionProject, DesignStrengthForACombinationTakesItsShortestDuration)
{
    UseRectangle(45.0, 200.0, C24);
    KuormaVektori& w = p->workingLoads;
    w.AddLoadCase("G", 0, 1.0, 1.0, 1.0);  // permanent
    w.AddLoadCase("Q", 2, 0.7, 0.5, 0.3);  // medium-term
    w.AddLoad("g", 0, 2, -2, 1, 0, 1.0, 1.0, 0.0, -1.0);
    w.AddLoad("q", 1, 2, -2, 1, 0, 2.0, 2.0, 0.0, -1.0);
    w.combinations.AddCombination(0, 1, 0);
    w.combinations.AddFactor(0, 0, 1.35);
    w.combinations.AddFactor(0, 1, 1.5);
    double v[11];
    p->DesignStrengthForCase(0, -1, v, 1);
    EXPECT_NEAR(v[0], 24.0 * 0.8 / 1.3, 1e-9) << "kmod of medium-term loads";
    EXPECT_DOUBLE_EQ(p->KmodForCase(0, 1, 1, -1), 0.8);
    EXPECT_DOUBLE_EQ(p->KmodForCase(-1, 1, 1, -1), 0.6);
}

TEST_F(SectionProject, WithoutASectionEveryStrengthIsZero)
{
    UseRectangle(45.0, 200.0, C24);
    p->profiles.activeRow = -1;
    double v[11];
    std::fill(v, v + 11, 99.0);
    p->DesignStrength(3, 1, v, 1);
    for (double value : v)
        EXPECT_EQ(value, 0.0);
}

TEST_F(SectionProject, FormulaFactorOfAChannel)
{
    UseRectangle(90.0, 100.0, C24, 2);
    // fm (group 61), sawn timber: (150/100)^0.2; the weak-axis formula sees the ply width 45.
    EXPECT_NEAR(p->EvaluateMaterialFormula(1, -1, -1, 6000, 3, 1, 1, -1), std::pow(1.5, 0.2), 1e-9);
    EXPECT_NEAR(p->EvaluateMaterialFormula(8, 90, 100, 6000, 3, 1, 2, -1), std::pow(150.0 / 45.0, 0.2), 1e-9);
    EXPECT_EQ(p->sectionVariables.FindVariableText("B") ? *p->sectionVariables.FindVariableText("B") : "",
              "45");
    // No formula group for Emean: factor 1.
    EXPECT_DOUBLE_EQ(p->EvaluateMaterialFormula(7, 90, 100, 6000, 3, 1, 2, -1), 1.0);
    // A formula that gives 0 counts as 0.01.
    p->materials.Table().SetRow(61, 1, "0");
    EXPECT_DOUBLE_EQ(p->EvaluateMaterialFormula(1, 90, 100, 6000, 3, 1, 2, -1), 0.01);
}

TEST_F(SectionProject, TaperedHeights)
{
    UseRectangle(90.0, 300.0, GL24h);
    UseTaperedMember(0, 300.0, 500.0, 0.0, -1.0);
    double B = 0.0, H = 0.0;
    p->CurrentSectionDimensions(nullptr, &B, &H, nullptr, 1, 3000.0, 1);
    EXPECT_DOUBLE_EQ(H, 400.0) << "half way from 300 to 500";
    EXPECT_DOUBLE_EQ(B, 90.0) << "the width of the profile row";
    EXPECT_DOUBLE_EQ(p->taperedValues[2], 90.0);
    EXPECT_DOUBLE_EQ(p->TaperedHeightAt(-1.0), 500.0);

    // With a middle height and no stored position: the middle at L/2.
    UseTaperedMember(1, 300.0, 400.0, 900.0, -1.0);
    EXPECT_DOUBLE_EQ(p->TaperedHeightAt(3000.0), 900.0);
    EXPECT_DOUBLE_EQ(p->TaperedHeightAt(1500.0), 600.0);
    EXPECT_DOUBLE_EQ(p->TaperedHeightAt(4500.0), 650.0);
    EXPECT_DOUBLE_EQ(p->TaperedHeightAt(-1.0), 900.0);

    // A middle height at an end of the member is a straight taper, not a
    // division by zero.
    for (double xm : {0.0, 6000.0}) {
        UseTaperedMember(1, 300.0, 500.0, 900.0, xm);
        EXPECT_DOUBLE_EQ(p->TaperedHeightAt(3000.0), 400.0) << xm;
        const double EI = p->SectionProperty(-1, -1, 2, nullptr, 1, 3000.0);
        EXPECT_TRUE(std::isfinite(EI));
        EXPECT_NEAR(EI, 11500.0 * 90.0 * 400.0 * 400.0 * 400.0 / 12.0, 1.0);
    }
}

TEST_F(SectionProject, TaperedSectionRowCarriesTheTaperedValues)
{
    UseRectangle(90.0, 300.0, GL24h);
    UseTaperedMember(1, 300.0, 400.0, 900.0, 2500.0);
    int ints[10];
    double reals[25];
    std::fill(reals, reals + 25, 7.0);
    p->GetCurrentSectionRow(ints, reals);
    EXPECT_EQ(ints[2], 1);
    EXPECT_DOUBLE_EQ(reals[1], 300.0);
    EXPECT_DOUBLE_EQ(reals[4], 2500.0);
    EXPECT_DOUBLE_EQ(reals[10], 90.0) << "the row's width after the ten tapered values";
    EXPECT_DOUBLE_EQ(reals[24], 0.0);
    reals[1] = 350.0;
    p->SetCurrentSectionRow(ints, reals);
    EXPECT_DOUBLE_EQ(p->taperedValues[3], 350.0);
    EXPECT_DOUBLE_EQ(p->profiles.GetReal(0, 1), 300.0) << "the library row stays";
}

TEST_F(SectionProject, IJoistPropertiesComeFromItsRow)
{
    UseLibraryRow(p->joists, 0, I_profVektori::BuiltInRow);
    EXPECT_DOUBLE_EQ(p->SectionProperty(0, 0, 2, nullptr, 1, 0.0), 2.40808E+11);
    EXPECT_DOUBLE_EQ(p->SectionProperty(-1, -1, 1, nullptr, 1, 0.0), 40014000.0);
}

TEST_F(SectionProject, GluedProfiles)
{
    // Built-in rows 135 x 400, flange pieces 45 x 100, web 45; every part
    // of the LVL-P part material (E 13800).
    const double E = 13800.0;
    UseLibraryRow(p->gluedI, 4, LiimaPalkkiVektori::GluedIBuiltInRow);
    EXPECT_DOUBLE_EQ(p->SectionProperty(-1, -1, 1, nullptr, 1, 0.0), E * (2 * 45 * 100 + 45 * 400 + 2 * 45 * 100));
    // Symmetric: I = 2 * (90 * 100^3 / 12 + 9000 * 150^2) + 45 * 400^3 / 12 = 6.6e8 mm4.
    double record[18];
    const double EI = p->GluedSectionStiffness(0, 0.0, record);
    EXPECT_NEAR(EI, E * 6.6e8, 1.0);
    EXPECT_NEAR(p->SectionProperty(-1, -1, 2, nullptr, 1, 0.0), EI, 1.0);
    EXPECT_DOUBLE_EQ(record[4], 90.0);
    EXPECT_DOUBLE_EQ(record[14], 0.0) << "no shift of the neutral axis";
    EXPECT_DOUBLE_EQ(record[13], 150.0);

    UseLibraryRow(p->gluedBox, 5, LiimaPalkkiVektori::GluedBoxBuiltInRow);
    EXPECT_DOUBLE_EQ(p->SectionProperty(-1, -1, 1, nullptr, 1, 0.0), E * (45 * 100 + 2 * 45 * 400 + 45 * 100));
    EXPECT_DOUBLE_EQ(p->GluedSectionStiffness(0, 0.0, nullptr),
                     p->SectionProperty(-1, -1, 2, nullptr, 1, 0.0));

    p->sectionFamily = 1;
    record[0] = -5.0;
    EXPECT_DOUBLE_EQ(p->GluedSectionStiffness(0, 0.0, record), 1.0);
    EXPECT_DOUBLE_EQ(record[0], -5.0) << "untouched for another family";
}

TEST_F(SectionProject, SectionOfNoPartsIsInvalidNeverInfinite)
{
    UseLibraryRow(p->gluedI, 4, "Zero;1;1;1;1;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0");
    for (int kind = 1; kind <= 6; ++kind) {
        const double v = p->SectionProperty(-1, -1, kind, nullptr, 1, 0.0);
        EXPECT_EQ(v, 0.0) << kind;
        EXPECT_EQ(p->SectionStatus(), QELPUU_data::SectionInvalid) << kind;
    }
    EXPECT_EQ(p->GluedSectionStiffness(0, 0.0, nullptr), 0.0);
    EXPECT_EQ(p->SectionStatus(), QELPUU_data::SectionInvalid);

    UseLibraryRow(p->ribbedSlabs, 2, "Flat;1;1;1;1;1;1;1;1;1;1;200;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0");
    double record[25] = {};
    EXPECT_EQ(p->SlabEffectiveSection(1, 3000.0, record, -1), 0.0);
    EXPECT_EQ(p->SectionStatus(), QELPUU_data::SectionInvalid);
    EXPECT_EQ(p->SectionProperty(-1, -1, 2, nullptr, 1, 3000.0), 0.0);
    EXPECT_EQ(p->SectionStatus(), QELPUU_data::SectionInvalid);
}

struct RibbedSlab : SectionProject {
    void SetUp() override
    {
        SectionProject::SetUp();
        // The built-in row: width 200, rib 45 x 220, top flange 20,
        // overhangs 77.5; part material 1 is LVL-P (E 13800, flange width
        // factors 0.1 and 20); effective length 5000 (one segment, as an
        // analysis lays it).
        UseLibraryRow(p->ribbedSlabs, 2, LaattaPalkkiVektori::RibbedBuiltInRow);
        p->effectiveLengthSegments.AddRowFromText("1;0;0;0;0;0.0;5000.0;5000.0;0;0");
    }
};

TEST_F(RibbedSlab, EffectiveSectionOfTheBuiltInRow)
{
    double r[25] = {};
    const double EI = p->SlabEffectiveSection(1, 3000.0, r, -1);
    // e = At (ht + hr) / 2 / (At + Ar) = 4000 * 120 / 13900 = 34.532 mm,
    // I = 200 * 20^3 / 12 + 45 * 220^3 / 12 + 4000 * 85.468^2 + 9900 * 34.532^2
    //   = 8.10878e7 mm4.
    EXPECT_NEAR(EI, 13800.0 * 81087793.765, 1e3);
    EXPECT_EQ(p->SectionStatus(), 0);
    EXPECT_DOUBLE_EQ(r[0], EI);
    EXPECT_DOUBLE_EQ(r[1], 20.0);
    EXPECT_DOUBLE_EQ(r[2], 220.0);
    EXPECT_DOUBLE_EQ(r[3], 0.0);
    EXPECT_DOUBLE_EQ(r[4], 200.0);
    EXPECT_DOUBLE_EQ(r[5], 45.0);
    EXPECT_DOUBLE_EQ(r[7], 4000.0);
    EXPECT_DOUBLE_EQ(r[8], 9900.0);
    EXPECT_DOUBLE_EQ(r[10], 13800.0);
    EXPECT_NEAR(r[14], 34.5323741, 1e-6);
    EXPECT_NEAR(r[13], 85.4676259, 1e-6);
    EXPECT_NEAR(r[16], (0.7 * 45.0 + 30.0) * 1.3, 1e-12) << "79.95";
    EXPECT_DOUBLE_EQ(r[18], 77.5);
    EXPECT_DOUBLE_EQ(r[22], 0.0);
    EXPECT_DOUBLE_EQ(r[23], r[14]);

    // The stiffness service uses the same effective widths.
    EXPECT_NEAR(p->SectionProperty(-1, -1, 2, nullptr, 1, 3000.0), EI, EI * 1e-12);
    EXPECT_NEAR(p->SectionProperty(-1, -1, 1, nullptr, 1, 3000.0), 13800.0 * 13900.0, 1e-6);
    EXPECT_NEAR(p->SectionProperty(-1, -1, 4, nullptr, 1, 3000.0), 5.0 / 6.0 * 600.0 * 9900.0, 1e-6);

    // A family that is not a slab: 1.0 and the record untouched.
    p->sectionFamily = 1;
    r[0] = -1.0;
    EXPECT_DOUBLE_EQ(p->SlabEffectiveSection(1, 3000.0, r, -1), 1.0);
    EXPECT_DOUBLE_EQ(r[0], -1.0);
}

TEST_F(RibbedSlab, FlangeWidthsLimitedByEffectiveLengthAndThickness)
{
    double r[25] = {};
    // Leff 1000: each part at most 0.1 * 1000 / 2 = 50.
    p->effectiveLengthSegments.SetRow(0, nullptr, std::array<double, 5>{0.0, 5000.0, 1000.0, 0.0, 0.0}.data(),
                                      nullptr);
    p->SlabEffectiveSection(1, 0.0, r, -1);
    EXPECT_DOUBLE_EQ(r[4], 145.0);
    // Thickness limit 20 * 20 / 2 = 200 does not bind; a factor of 5 makes it 50 too.
    p->effectiveLengthSegments.SetRow(0, nullptr, std::array<double, 5>{0.0, 5000.0, 5000.0, 0.0, 0.0}.data(),
                                      nullptr);
    p->flangeWidthLimit = 120.0;
    p->SlabEffectiveSection(2, 0.0, r, -1);
    EXPECT_DOUBLE_EQ(r[4], 120.0) << "the project's largest effective width";
}

TEST_F(RibbedSlab, FlangeWidthLimitThatIsNotPositiveGivesNoSection)
{
    // Such a limit (an input file may hold -1.0 .. 0) would leave a flange of
    // no or negative width: the rib alone or less, passed on as sound.
    for (double limit : {0.0, -1.0}) {
        p->flangeWidthLimit = limit;
        double r[25] = {};
        EXPECT_EQ(p->SlabEffectiveSection(1, 3000.0, r, -1), 0.0) << limit;
        EXPECT_EQ(p->SectionStatus(), QELPUU_data::SectionInvalid) << limit;
        for (int kind = 1; kind <= 6; ++kind) {
            EXPECT_EQ(p->SectionProperty(-1, -1, kind, nullptr, 1, 3000.0), 0.0) << limit << " kind " << kind;
            EXPECT_EQ(p->SectionStatus(), QELPUU_data::SectionInvalid) << limit << " kind " << kind;
        }
    }
}

TEST_F(RibbedSlab, HoleThroughTheRib)
{
    p->holes.AddRowFromText("h;0;0;0;0;0;3000;100;100;80;0;0;0;0;0;0");
    double r[25] = {};
    const double EI = p->SlabEffectiveSection(1, 3000.0, r, 0);
    // A round hole of 100 at 80 below the middle of a 220 rib is cut to
    // (110 - 80) * 2 - 1 = 59 mm.
    EXPECT_DOUBLE_EQ(r[22], 45.0 * 59.0);
    EXPECT_NEAR(EI, 514288763472.988, 1e2);
    EXPECT_NEAR(r[23], 80.0 + r[14], 1e-9);

    // A hole centre outside the rib leaves no negative hole that would add
    // stiffness.
    p->holes.Clear();
    p->holes.AddRowFromText("h;0;0;0;0;0;3000;100;100;115;0;0;0;0;0;0");
    double none[25] = {};
    const double withoutHole = p->SlabEffectiveSection(1, 3000.0, none, -1);
    EXPECT_DOUBLE_EQ(p->SlabEffectiveSection(1, 3000.0, r, 0), withoutHole);
    EXPECT_DOUBLE_EQ(r[22], 0.0);
}

TEST_F(RibbedSlab, PartValues)
{
    double r[26] = {};
    p->SlabPartValues(2, 3000.0, -1, 3, r, 2);
    EXPECT_DOUBLE_EQ(r[0], 25.0);
    EXPECT_DOUBLE_EQ(r[8], 13800.0);   // variable 108
    EXPECT_DOUBLE_EQ(r[25], 510.0);    // variable 125
    // Design values: fm 44 x kmod 0.8 / gammaM 1.2 (LVL, row 3 of the slab partial factors).
    p->SlabPartValues(2, 3000.0, -1, 3, r, 1);
    EXPECT_NEAR(r[2], 44.0 * 0.8 / 1.2, 1e-9);
    EXPECT_DOUBLE_EQ(r[8], 13800.0) << "stiffness unscaled";
    EXPECT_EQ(p->SectionClass(2, 2), 3);
}

TEST_F(SectionProject, GluedPartValuesAndCreep)
{
    UseLibraryRow(p->gluedI, 4, LiimaPalkkiVektori::GluedIBuiltInRow);
    double r[26] = {};
    p->GluedPartValues(2, 0.0, -1, 3, r, 2);
    EXPECT_DOUBLE_EQ(r[0], 25.0);
    EXPECT_DOUBLE_EQ(r[11], 600.0);  // variable 111, Gmean of LVL-P
    p->GluedPartValues(1, 0.0, -1, 3, r, 1);
    EXPECT_NEAR(r[14], 2.3 * 0.8 / 1.2, 1e-12) << "glued sections scale element 14 with the system factor";
    EXPECT_EQ(p->SectionClass(4, 1), 3);
    EXPECT_EQ(p->SectionClass(9, 1), 1);

    // LVL parts, kdef table 51: 0.6 in service class 1, bending and shear alike.
    p->settings.SetOrAdd(61, 3.0);
    EXPECT_DOUBLE_EQ(p->DurationFactor(-1, -1, 2, 0), 0.6);
    EXPECT_DOUBLE_EQ(p->DurationFactor(-1, -1, 4, 0), 0.6);
}

TEST_F(SectionProject, LvlPartsTakeTheirDepthAndLengthFactors)
{
    // An LVL web (part material 1, LVL-P: fm,k 44, ft,0,k 35) of a glued I
    // H deep in a member l long: fm,k x kh = min{(300 / H)^0.15; 1} and
    // ft,0,k x kl = min{(3000 / l)^0.075; 1} (EN 1995-1-1 3.4(3), eq. 3.3 and
    // 3.4(4), eq. 3.4, s = 0.15), never raised; the C24 flanges keep theirs.
    struct Case {
        double H, length, fm, ft;
    } cases[] = {
        {300.0, 3000.0, 44.0, 35.0},
        {400.0, 6000.0, 44.0 * 0.95777, 35.0 * 0.94934},  // (0.75)^0.15, (0.5)^0.075
        {600.0, 2000.0, 44.0 * 0.90125, 35.0},            // (0.5)^0.15; no increase below 3000 mm
        {240.0, 7200.0, 44.0, 35.0 * 0.93645},            // no increase below 300 mm; (3000 / 7200)^0.075
    };
    for (const Case& c : cases) {
        UseLibraryRow(p->gluedI, 4,
                      ("Glued I;1;1;1;3;3;0;0;0;0;0;135.0;" + std::to_string(c.H) + ";95.0;95.0;45.0;45.0;0;0;0;0")
                          .c_str());
        p->geometry.spanLength = c.length;
        double web[26] = {}, flange[26] = {};
        p->GluedPartValues(2, 0.0, -1, 3, web, 2);
        p->GluedPartValues(1, 0.0, -1, 3, flange, 2);
        const std::string what = "H " + std::to_string(c.H) + " l " + std::to_string(c.length);
        EXPECT_NEAR(web[2], c.fm, 2e-3) << what;
        EXPECT_NEAR(web[5], c.ft, 2e-3) << what;
        EXPECT_DOUBLE_EQ(flange[2], 24.0) << what;
        EXPECT_DOUBLE_EQ(flange[5], 14.5) << what;
    }
}

TEST_F(SectionProject, SelfWeightFromTheDensity)
{
    // C24 mean density 420 kg/m3: 9.81 * 420 * 0.045 * 0.2 = 37.08 N/m.
    UseRectangle(45.0, 200.0, C24);
    double w = 0.0;
    EXPECT_EQ(p->SelfWeight(w, 0, nullptr), 0) << "not a dead load";
    EXPECT_NEAR(w, 9.81 * 420.0 * 0.045 * 0.2 * 0.001, 1e-12);
    p->selfWeightAsDeadLoad = 1;
    double mass = 0.0;
    EXPECT_EQ(p->SelfWeight(mass, 1, nullptr), 1);
    EXPECT_NEAR(mass, 420.0 * 0.045 * 0.2, 1e-12) << "3.78 kg/m";

    // Density 500 as in the textbook case: 0.0441 N/mm, 4.5 kg/m; mode -1
    // (mass) also stores both.
    p->materials.Table().SetRow(25, C24, "500");
    p->SelfWeight(w, 0, nullptr);
    EXPECT_NEAR(w, 0.0441, 1e-4);
    p->SelfWeight(mass, -1, nullptr);
    EXPECT_NEAR(mass, 4.5, 1e-12);
    EXPECT_NEAR(p->selfWeightValues[0], 9.81 * 500.0 * 0.045 * 0.2 * 0.001, 1e-15);
    EXPECT_NEAR(p->selfWeightValues[5], 4.5, 1e-12);

    // In fire design the values of the last normal run come back.
    UseRectangle(90.0, 300.0, C24);
    p->designSituation = 2;
    p->SelfWeight(w, 0, nullptr);
    EXPECT_NEAR(w, 0.0441, 1e-4);
    p->SelfWeight(mass, 1, nullptr);
    EXPECT_NEAR(mass, 4.5, 1e-12);
}

TEST_F(SectionProject, TaperedSelfWeight)
{
    // GL24h 420 kg/m3, 100 wide, 300 rising to 500 over 6 m.
    UseRectangle(100.0, 300.0, GL24h);
    UseTaperedMember(0, 300.0, 500.0, 0.0, -1.0);
    double four[4] = {};
    double w = 0.0;
    p->SelfWeight(w, 0, four);
    const double q0 = 9.81 * 420.0 * 0.1 * 0.3 * 0.001;
    const double qL = 9.81 * 420.0 * 0.1 * 0.5 * 0.001;
    EXPECT_NEAR(four[0], q0, 1e-12);
    EXPECT_NEAR(four[2], qL, 1e-12);
    EXPECT_NEAR(four[3], (q0 + qL) / 2.0 * 6.0, 1e-12) << "kN";
    EXPECT_NEAR(w, qL, 1e-12) << "straight taper: the section at L";
    p->SelfWeight(w, -1, four);
    EXPECT_NEAR(four[0], 420.0 * 0.1 * 0.3, 1e-12) << "kg/m";
    EXPECT_NEAR(p->selfWeightValues[3], (q0 + qL) / 2.0 * 6.0, 1e-12) << "always the total in kN";
}

TEST_F(SectionProject, SlabSelfWeightWithoutWidthIsInvalid)
{
    UseLibraryRow(p->ribbedSlabs, 2, "Zero;1;1;1;1;1;1;1;1;1;1;0;240;220;20;0;45;0;0;0;0;0;0;0;0;0;0;0;0;0;0");
    double mass = 0.0;
    p->SelfWeight(mass, 1, nullptr);
    EXPECT_EQ(mass, 0.0);
    EXPECT_EQ(p->SectionStatus(), QELPUU_data::SectionInvalid);
}

TEST_F(SectionProject, EffectiveLengthAndCreep)
{
    p->geometry.SetSpanLength(6000.0);
    EXPECT_DOUBLE_EQ(p->EffectiveLengthAt(3000.0), 6000.0) << "a member not analysed: its length";
    p->effectiveLengthSegments.AddRowFromText("1;0;0;0;0;0.0;5000.0;5000.0;0;0");
    EXPECT_DOUBLE_EQ(p->EffectiveLengthAt(99999.0), 5000.0) << "one segment answers everywhere";
    p->effectiveLengthSegments.AddRowFromText("2;0;0;0;0;6000.0;7000.0;3000.0;0;0");
    EXPECT_DOUBLE_EQ(p->EffectiveLengthAt(6500.0), 3000.0);
    EXPECT_DOUBLE_EQ(p->EffectiveLengthAt(9000.0), 6000.0) << "the span length";
    EXPECT_EQ(p->EffectiveLengthSegment(6500.0), 2);
    EXPECT_EQ(p->EffectiveLengthSegment(9000.0), 1);
    // The segments are the analysis's: they go with it, and the member
    // reads its own length again, never the segments of the model before.
    p->DropAnalysis();
    EXPECT_EQ(p->effectiveLengthSegments.rowCount, 0);
    EXPECT_DOUBLE_EQ(p->EffectiveLengthAt(6500.0), 6000.0);

    UseRectangle(45.0, 200.0, C24);
    p->settings.SetOrAdd(61, 3.0);
    EXPECT_DOUBLE_EQ(p->DurationFactor(-1, -1, 2, 0), 0.6) << "kdef of service class 1";
    p->materials.serviceClass = 3;
    double creep = 0.0;
    p->SectionProperty(-1, -1, 2, &creep, 1, 0.0);
    EXPECT_DOUBLE_EQ(creep, 2.0);
}

} // namespace
