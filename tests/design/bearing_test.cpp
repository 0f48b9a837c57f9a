// Bearing at the supports: the bearing sheet, the bearing checks of the
// member on its supports and the support checks with their hanger
// candidates, against hand values.
//
// The beam of the fixture (C24 45 x 195, L = 4000 mm, service class 1) with
// a medium-term load of 2 N/mm gives R = 2 x 4000 / 2 = 4000 N at each
// support; fc,90,d = 2.5 x kmod 0.80 / gammaM 1.3 = 1.538 N/mm2.
#include "designfixture.h"

#include "ActiveHanger.h"

#include "BearingSheet.h"
#include "CheckDispatch.h"
#include "HangerCapacity.h"
#include "SectionFamilies.h"
#include "SupportChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

using namespace designtest;

namespace {

constexpr double fc90d = 2.5 * 0.8 / 1.3;  // 1.538 N/mm2
constexpr double R = 4000.0;              // N

// A bearing sheet without spread: kc,90 = 1 and the shortest length = the
// needed length L = Fy / (B fc90d).
const std::vector<std::string> PlainSheet = {
    "[ ==== 11 ==== ]", "material", "SC", "L", "B", "fc90d", "Fy", "MiddleSupport",
    "[ ==== 21 ==== ]", "kc", "lmin",
    "[ ==== 31 ==== ]", "1.0", "L",
    "[ ==== 101 ==== ]", "kc", "[ ==== 102 ==== ]", "kc",
    "[ ==== 103 ==== ]", "lmin", "[ ==== 104 ==== ]", "lmin",
};

// Every support of the member the given width [mm].
void SetSupportWidths(QELPUU_data& p, double width)
{
    RakenneVektori& g = p.geometry;
    for (int r = 0; r < g.rowCount; ++r) {
        std::vector<double> reals = g.Row(r)->reals;
        reals[GeometryReal::Width] = width;
        g.SetRow(r, nullptr, reals, nullptr);
    }
}

// The bearing checks of the member with support `support` the given width
// [mm] (the table BearingChecks4 fills).
std::unique_ptr<Qelvektori> BearingsWithSupportWidth(QELPUU_data& p, int support, double width)
{
    std::vector<double> reals = p.geometry.Row(support)->reals;
    reals[GeometryReal::Width] = width;
    p.geometry.SetRow(support, nullptr, reals, nullptr);
    auto rows = Table(BearingRowReal::Count);
    rows->SetColumns(0, 2, BearingRowReal::Count);
    BearingChecks4(p, *rows);
    return rows;
}

struct BearingBeam : DesignProject {
    explicit BearingBeam(double width = 45.0, double q = 2.0, bool joist = false)
    {
        if (joist) {
            project->sectionFamily = 0;
            project->joists.activeRow = 0;
        }
        SetWidths(width);
        const int live = AddUniformCase("Live", 2, q);  // medium-term
        AddCombination(DesignUltimate, {live});
        Run();
    }
    void SetWidths(double width) { SetSupportWidths(*project, width); }
    void UsePlainSheet()
    {
        project->bearingSheet.LoadFromStrings(PlainSheet);
    }
    std::unique_ptr<Qelvektori> Bearings()
    {
        auto t = std::make_unique<Qelvektori>(20, 20);
        t->SetColumns(0, 2, BearingRowReal::Count);
        BearingChecks4(*project, *t);
        return t;
    }
};

// The fixture's member as the first section of a family, on end supports of
// the given width, under q [N/mm] of medium-term load: R = q x 4000 / 2.
struct FamilyMember : DesignProject {
    FamilyMember(int family, double q, double width)
    {
        QELPUU_data& p = *project;
        p.sectionFamily = family;
        SectionLibrary* lib = sectionfamily::Library(p, family);
        EXPECT_GT(lib->rowCount, 0) << family;
        lib->activeRow = 0;
        SetSupportWidths(p, width);
        const int live = AddUniformCase("Live", 2, q);
        AddCombination(DesignUltimate, {live});
        Run();
    }
    // The required lengths (RequiredLengthReal), one row per support.
    std::unique_ptr<Qelvektori> RequiredRows()
    {
        auto t = Table(2);
        SupportChecks4(*project, *t, 0);
        return t;
    }
    // The required length of each support [mm].
    std::vector<double> Required()
    {
        auto t = RequiredRows();
        std::vector<double> out;
        for (int r = 0; r < t->rowCount; ++r)
            out.push_back(t->GetReal(r, RequiredLengthReal::Length));
        return out;
    }
    // The bearing rows on supports of the given width.
    std::unique_ptr<Qelvektori> BearingsOn(double width)
    {
        SetSupportWidths(*project, width);
        auto t = Table(BearingRowReal::Count);
        t->SetColumns(0, 2, BearingRowReal::Count);
        BearingChecks4(*project, *t);
        return t;
    }
    // The bearing utilisation of each support on supports of the given width [%].
    std::vector<double> UtilisationOn(double width)
    {
        auto t = BearingsOn(width);
        std::vector<double> out;
        for (int r = 0; r < t->rowCount; ++r)
            out.push_back(t->GetReal(r, BearingRowReal::Utilisation));
        return out;
    }
};

} // namespace

// C = kc,90 x Lb x B x fc,90,d; U = 100 R / C.
TEST(BearingChecks, RectangleAgainstTheSheets)
{
    {
        // Plain sheet: C = 45 x 45 x 1.538 = 3,115.4 N, U = 100 x 4000 / 3,115.4 = 128.4 %.
        BearingBeam b;
        b.UsePlainSheet();
        auto rows = b.Bearings();
        ASSERT_EQ(rows->rowCount, 2);
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(rows->GetInt(r, BearingRowInt::Support), r);
            EXPECT_NEAR(rows->GetReal(r, BearingRowReal::Capacity), 45.0 * 45.0 * fc90d, 0.5);
            EXPECT_NEAR(rows->GetReal(r, BearingRowReal::Utilisation), 128.4, 0.05);
            EXPECT_EQ(rows->GetReal(r, BearingRowReal::Kc90), 1.0);
        }
        // The required length: 4000 / (45 x 1.538) = 57.8, rounded up to 58 mm.
        auto required = Table(2);
        SupportChecks4(*b.project, *required, 0);
        ASSERT_EQ(required->rowCount, 2);
        EXPECT_EQ(required->GetReal(0, 0), 58.0);
        EXPECT_EQ(required->GetReal(1, 0), 58.0);
    }
    {
        // Shipped sheet, end support at the member's end: a = 0 on the end side,
        // 30 mm toward the span (l1 = 3955 mm >= 2h), lef = 45 + 0 + 30 = 75 mm,
        // kc,90 = 1.5 (sawn softwood, discrete support): answer 1.5 x 75 / 45 = 2.5;
        // C = 2.5 x 45 x 45 x 1.538 = 7,788.5 N, U = 51.4 %.
        BearingBeam b;
        auto rows = b.Bearings();
        ASSERT_EQ(rows->rowCount, 2);
        EXPECT_NEAR(rows->GetReal(0, BearingRowReal::Kc90), 2.5, 1e-6);
        EXPECT_NEAR(rows->GetReal(0, BearingRowReal::Utilisation), 51.4, 0.05);
        // the sheet's extra answers: two of them, kc,90 and lef
        EXPECT_EQ(rows->GetReal(0, BearingRowReal::SheetAnswers), 2.0);
        EXPECT_NEAR(rows->GetReal(0, BearingRowReal::SheetAnswers + 1), 1.5, 1e-6);
        EXPECT_NEAR(rows->GetReal(0, BearingRowReal::SheetAnswers + 2), 75.0, 1e-6);
        // The shortest length meeting the same rule: T = 57.8 / 1.5 = 38.5, caps 0
        // and 30: max(T / 3, T / 2, T - 30) = 19.3 -> 20 mm (19.3 + 19.3 = 38.5).
        auto required = Table(2);
        SupportChecks4(*b.project, *required, 0);
        EXPECT_EQ(required->GetReal(0, 0), 20.0);
    }
}

// A type-1 notch over the first support (30 mm long) leaves 30 mm of the
// 45 mm support: U = 100 x 4000 / (30 x 45 x 1.538) = 192.6 %.
TEST(BearingChecks, NotchOverTheSupportBearsOverTheNotchLength)
{
    BearingBeam b;
    b.UsePlainSheet();
    ASSERT_EQ(b.project->notches.AddRowFromText("n;1;1;0;0;0;0;20;30;0;0"), 1);
    auto rows = b.Bearings();
    ASSERT_EQ(rows->rowCount, 2);
    EXPECT_NEAR(rows->GetReal(0, BearingRowReal::Utilisation), 100.0 * R / (30.0 * 45.0 * fc90d), 0.05);
    EXPECT_NEAR(rows->GetReal(1, BearingRowReal::Utilisation), 128.4, 0.05);
}

// An I-joist on a 40 mm support: the shortest length 45 mm governs whatever
// the reaction, U = 100 x 45 / 40 = 112.5 %.
TEST(BearingChecks, IJoistBelowTheShortestLength)
{
    for (double q : {0.5, 2.0, 20.0}) {
        BearingBeam b(40.0, q, true);
        ASSERT_GT(b.project->joists.rowCount, 0);
        auto rows = b.Bearings();
        ASSERT_EQ(rows->rowCount, 2) << q;
        EXPECT_DOUBLE_EQ(rows->GetReal(0, BearingRowReal::Utilisation), 112.5) << q;
        EXPECT_EQ(rows->GetReal(0, BearingRowReal::Required), 45.0) << q;
        EXPECT_EQ(rows->GetReal(0, BearingRowReal::Length), 40.0) << q;
        // The required length: never below 45 mm; a reaction beyond the
        // capacity at 135 mm (20 N/mm: R = 40 kN) is one no length carries:
        // the row holds the longest length with the reaction.
        auto required = Table(2);
        SupportChecks4(*b.project, *required, 0);
        ASSERT_EQ(required->rowCount, 2);
        if (q == 0.5) {
            EXPECT_EQ(required->GetReal(0, 0), 45.0);
            EXPECT_EQ(required->GetReal(0, 1), 45.0);
            EXPECT_EQ(required->GetReal(0, RequiredLengthReal::Uncarried), 0.0);
        }
        if (q == 20.0) {
            EXPECT_EQ(required->GetReal(0, 0), 135.0);
            EXPECT_EQ(required->GetReal(0, 1), 135.0);
            EXPECT_NEAR(required->GetReal(0, RequiredLengthReal::Uncarried), 40000.0, 0.5);
            EXPECT_NEAR(required->GetReal(0, RequiredLengthReal::UncarriedB), 40000.0, 0.5);
        }
    }
}

// Setting 209: the result table takes the governing row per support only
// when it is on; a support without width then bears over the chosen
// hanger's seat, with the capacity divided by the system factor.
TEST(BearingChecks, HangerSeatAndResultTable)
{
    BearingBeam b;
    b.UsePlainSheet();
    QELPUU_data& p = *b.project;
    p.settings.SetOrAdd(209, 0.0);
    auto rows = b.Bearings();
    EXPECT_EQ(rows->rowCount, 2);
    EXPECT_EQ(p.bearingResults.rowCount, 0);

    p.settings.SetOrAdd(209, 1.0);
    b.SetWidths(0.0);
    p.connectors.Clear();
    p.connectors.AddCandidate(1, "seat 60", 0.0, 0.0, 60.0, 0, 1, 0);
    p.materials.systemFactorNormal = 1.1;
    rows = b.Bearings();
    ASSERT_EQ(rows->rowCount, 2);
    // Support 1: fc,90,d with the system factor 1.1 x 1.538 = 1.692, divided
    // again for the seat: C = 60 x 45 x 1.538 = 4,153.8 N, U = 96.3 %.
    EXPECT_NEAR(rows->GetReal(0, BearingRowReal::Capacity), 60.0 * 45.0 * fc90d, 0.5);
    EXPECT_NEAR(rows->GetReal(0, BearingRowReal::Utilisation), 96.3, 0.05);
    // Support 2 has no hanger: no bearing.
    EXPECT_EQ(rows->GetReal(1, BearingRowReal::Utilisation), -1.0);
    EXPECT_EQ(p.bearingResults.rowCount, 2);
}

// A system factor of 0 read from data leaves a loaded support without
// capacity: 999 %, for a rectangle (no design strength), an I-joist (no
// design capacity at 45 mm), a slab and a glued member, never a support that
// silently passes.
TEST(BearingChecks, NoCapacityFailsVisibly)
{
    for (bool joist : {false, true}) {
        BearingBeam b(45.0, 2.0, joist);
        b.project->materials.systemFactorNormal = 0.0;
        auto rows = b.Bearings();
        ASSERT_EQ(rows->rowCount, 2) << joist;
        EXPECT_EQ(rows->GetReal(0, BearingRowReal::Utilisation), 999.0) << joist;
        EXPECT_EQ(rows->GetReal(1, BearingRowReal::Utilisation), 999.0) << joist;
    }
    // A slab strip and a glued section alike (no strength of their parts).
    for (int family : {2, 4}) {
        FamilyMember m(family, 2.0, 45.0);
        m.project->materials.systemFactorNormal = 0.0;
        EXPECT_EQ(m.UtilisationOn(45.0), std::vector<double>(2, 999.0)) << family;
    }
}

// Plate and two-part supports without sheet answers take the plain contact
// area; a zero strength gives 0, never a division by zero.
TEST(BearingSheet, FallbacksOfPlateAndTwoPartSupports)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    struct Case {
        bool plates;
        int kind;
        double fc2, fc3, B, L, Fy;
        double expected;
    };
    const Case cases[] = {
        {true, BearingLengthAnswer, 2.5, 0.0, 100.0, 0.0, -12000.0, 48.0},  // 12000 / (2.5 x 100)
        {true, BearingCapacityAnswer, 2.5, 0.0, 100.0, 80.0, 0.0, 20000.0},  // 2.5 x 100 x 80
        {true, BearingLengthAnswer, 0.0, 0.0, 100.0, 0.0, -12000.0, 0.0},
        {true, BearingFactorAnswer, 2.5, 0.0, 100.0, 80.0, 0.0, 1.0},
        {false, BearingCapacityAnswer, 3.0, 2.0, 100.0, 80.0, 0.0, 16000.0},  // 80 x min(3, 2) x 100
        {false, BearingLengthAnswer, 3.0, 2.0, 100.0, 0.0, 12000.0, 60.0},    // 12000 / (100 x 2)
        {false, BearingLengthAnswer, 3.0, 0.0, 100.0, 0.0, 12000.0, 0.0},
    };
    for (const Case& c : cases) {
        const int kinds[4] = {3, 1, 1, 1};
        double record[15] = {};
        record[0] = c.B;
        record[12] = c.fc2;
        record[13] = c.fc3;
        record[14] = c.Fy;
        BearingLengths l;
        l.L = c.L;
        double result[3] = {-1.0, -1.0, -1.0};
        if (c.plates)
            BearingCheckPlates(p, c.kind, kinds, record, l, result);
        else
            BearingCheckMaxi(p, c.kind, kinds, record, l, result);
        EXPECT_NEAR(result[0], c.expected, 1e-9) << (c.plates ? "plates " : "two-part ") << c.kind;
    }
}

// The bearing checks set no name in the bearing sheet but those the project
// gives the sheet as provided for the kind of support (sheetinputs), which
// the start-up check lets its formulas name.
TEST(BearingSheet, TheChecksSetOnlyTheNamesTheSheetIsGiven)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    auto expectKnown = [&](int a, int names, int formulas, const char* what) {
        const std::vector<std::string> known = p.bearingSheet.KnownNames(a, names, formulas);
        const QEL_Kaava& k = p.bearingSheet.Evaluator();
        ASSERT_GT(k.GetVariableCount(), 10) << what;
        for (int i = 0; i < k.GetVariableCount(); ++i)
            EXPECT_NE(std::find(known.begin(), known.end(), *k.GetVariableName(i)), known.end())
                << what << ": " << *k.GetVariableName(i);
    };
    const double values[11] = {0.0, 0.0, 2.5};
    BearingLengths l;
    l.L = 100.0;
    BearingCheckPlain(p, BearingFactorAnswer, values, 45.0, 195.0, 1, 1000.0, 0, l, 0, nullptr);
    expectKnown(11, 21, 31, "on its support");
    double record[15] = {100.0, 20.0, 30.0, 40.0, 10.0, 10.0};
    double result[3] = {};
    for (int kind : {1, 3}) {
        const int kinds[4] = {kind, 1, 1, 1};
        BearingCheckPlates(p, BearingFactorAnswer, kinds, record, l, result);
        expectKnown(211, kind == 3 ? 222 : 221, kind == 3 ? 232 : 231, "plates");
    }
    const int kinds[4] = {5, 1, 1, 1};
    BearingCheckMaxi(p, BearingFactorAnswer, kinds, record, l, result);
    expectKnown(311, 322, 332, "two-part");
}

// A two-ply member hands the sheet the width and the force of one ply.
TEST(BearingSheet, TwoPliesShareWidthAndForce)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    p.bearingSheet.LoadFromStrings({"[ ==== 11 ==== ]", "a", "b", "c", "d", "e", "f", "[ ==== 21 ==== ]",
                                    "[ ==== 31 ==== ]", "[ ==== 101 ==== ]", "B*100000+Fy"});
    const double values[11] = {0.0, 0.0, 2.0};
    const double answer = BearingCheckPlain(p, BearingFactorAnswer, values, 90.0, 200.0, 2, 5000.0, 0,
                                            BearingLengths{}, 0, nullptr);
    EXPECT_DOUBLE_EQ(answer, 45.0 * 100000.0 + 2500.0);
}

// The hanger side: downwards against real 10, uplift against real 9, a
// loaded direction without capacity 999 %, the horizontal part added.
TEST(SupportChecks, HangerSideUtilisation)
{
    struct Case { double Fy, Fx, Pd, Qd, Rd, U; };
    const Case cases[] = {
        {4000.0, 0.0, 2000.0, 8000.0, 0.0, 50.0},
        {-1000.0, 0.0, 2000.0, 8000.0, 0.0, 50.0},
        {-1000.0, 0.0, 0.0, 8000.0, 0.0, 999.0},
        {4000.0, 0.0, 2000.0, 0.0, 0.0, 999.0},
        {4000.0, 300.0, 2000.0, 8000.0, 1000.0, 80.0},
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(HangerSideUtilisation(c.Fy, c.Fx, c.Pd, c.Qd, c.Rd), c.U) << c.Fy << " " << c.Pd;
}

namespace {

// A beam of C24 45 x 195 hung in joist hangers of the sample library at
// both ends (supports without width).
struct HungBeam : BearingBeam {
    HungBeam() : BearingBeam(0.0) {}
    int Count(int support) const { return project->connectors.CountForSupport(support); }
    int Chosen(int support) const { return project->connectors.SelectedForSupport(support); }
    std::string Name(int row) const { return project->connectors.GetText(row, 0); }
    void Check()
    {
        auto required = Table(2);
        SupportChecks4(*project, *required, 1);
    }
};

} // namespace

// Only "Sample hanger 46x200" (widths 44-48, heights 181-240) takes the
// 45 x 195 beam. Its utilisation for R = 4000 N, medium-term, kmod 0.80,
// gammaM 1.3: hanger 100 x 4000 / (0.8 x 11.00 kN / 1.3) = 59.1 %; joist in
// the 70 mm seat with the shipped sheet: lef = 70 + 0 + 30 = 100 mm, kc,90 =
// 1.5, S = 1.5 x 100 x 45 x 1.538 = 10,384.6 N, 38.5 %.
TEST(SupportChecks, HangerCandidatesAndTheirUtilisation)
{
    HungBeam b;
    QELPUU_data& p = *b.project;
    b.Check();
    ASSERT_EQ(b.Count(1), 1);
    ASSERT_EQ(b.Count(2), 1);
    const int row = p.connectors.FirstForSupport(1);
    EXPECT_EQ(b.Name(row), "Sample hanger 46x200");
    EXPECT_EQ(b.Chosen(1), -1);
    EXPECT_NEAR(p.connectors.GetReal(row, 18), 100.0 * R / (0.8 * 11000.0 / 1.3), 0.05);
    EXPECT_NEAR(p.connectors.GetReal(row, 19), 100.0 * R / (1.5 * 100.0 * 45.0 * fc90d), 0.05);
    EXPECT_NEAR(p.connectors.GetReal(row, 17), 59.1, 0.05);

    // A support with a bearing width gets no candidates.
    b.SetWidths(45.0);
    b.Check();
    EXPECT_EQ(p.connectors.rowCount, 0);
}

// The user's choice: kept while the library still offers the hanger; kept
// when it left the library but still fits; dropped when it no longer fits.
TEST(SupportChecks, ChosenHangerCarriedOver)
{
    HungBeam b;
    QELPUU_data& p = *b.project;
    b.Check();
    p.connectors.SelectCandidate(1, "Sample hanger 46x200", -1, -1, -1);
    ASSERT_GE(b.Chosen(1), 0);
    b.Check();
    ASSERT_GE(b.Chosen(1), 0);
    EXPECT_EQ(b.Name(b.Chosen(1)), "Sample hanger 46x200");
    EXPECT_EQ(b.Chosen(2), -1);

    // Gone from the library: still there and chosen, alone at its support.
    ConnectorVektori& library = *p.connectorLibraries[0];
    for (int r = library.rowCount - 1; r >= 0; --r)
        if (std::string(library.GetText(r, 0)) == "Sample hanger 46x200")
            library.DeleteRow(r);
    b.Check();
    EXPECT_EQ(b.Count(1), 1);
    ASSERT_GE(b.Chosen(1), 0);
    EXPECT_EQ(b.Count(2), 0);

    // A deeper beam no longer fits it: gone.
    p.profiles.Clear();
    p.profiles.AddRowFromText("R;1;1;45.0;245.0;0;0;0;0;0;0;0;0");
    p.profiles.activeRow = 0;
    b.Check();
    EXPECT_EQ(b.Chosen(1), -1);
    EXPECT_EQ(b.Count(1), 1);  // 46x250 fits 241-300
    EXPECT_EQ(b.Name(p.connectors.FirstForSupport(1)), "Sample hanger 46x250");
}

// A support takes its hangers from the library its index names while that
// library holds hangers, else from library 0, the sample library loaded at
// reset. Library 2 offers "Other hanger 46x200", the sample's twin with
// 22.00 kN: hanger 100 x 4000 / (0.8 x 22000 / 1.3) = 29.5 %, joist 38.5 %
// as above, so 38.5 %. Which library the hanger window opened last changes
// nothing: support 1 with an index that names no library keeps the sample
// hanger at 59.1 % after the active-hanger command opened library 2.
TEST(SupportChecks, HangersComeFromTheSupportsLibraryOrLibraryZero)
{
    HungBeam b;
    QELPUU_data& p = *b.project;
    ConnectorVektori& other = *p.connectorLibraries[2];
    other.Clear();
    ASSERT_EQ(other.AddRowFromText("Other hanger 46x200;0;0;0;1;0;1;1;0;0;1;0;0;0;0;0;"
                                   "44;48;181;240;-5;5;0;0;70;3;22;2;0;0;0;0;1.5;0;0;0"),
              1);
    ASSERT_EQ(p.connectorLibraries[3]->rowCount, 0);
    const std::string sample = "Sample hanger 46x200", twin = "Other hanger 46x200";
    const struct {
        double index;  // support 1's library index
        const std::string& hanger;
    } cases[] = {
        {0.0, sample}, {2.0, twin},  {2.5, twin},   // a library that holds hangers
        {3.0, sample},                              // a library without hangers
        {-1.0, sample}, {5.0, sample}, {std::nan(""), sample},  // no library
    };
    for (const auto& c : cases) {
        p.geometry.SetSupportConnector(1, c.index);
        p.geometry.SetSupportConnector(2, 2.0);
        b.Check();
        ASSERT_EQ(b.Count(1), 1) << c.index;
        EXPECT_EQ(b.Name(p.connectors.FirstForSupport(1)), c.hanger) << c.index;
        ASSERT_EQ(b.Count(2), 1) << c.index;
        EXPECT_EQ(b.Name(p.connectors.FirstForSupport(2)), twin) << c.index;
        EXPECT_NEAR(p.connectors.GetReal(p.connectors.FirstForSupport(2), 17), 38.5, 0.05) << c.index;
    }

    // The active-hanger command on support 2's hanger makes library 2 the
    // active one; the next design still gives support 1 the sample hanger.
    p.geometry.SetSupportConnector(1, -1.0);
    b.Check();
    p.connectors.currentRow = p.connectors.FirstForSupport(2);
    EXPECT_EQ(windows::PrepareActiveHanger(p), -1);
    ASSERT_EQ(p.CurrentConnectorLibrary(), &other);
    b.Check();
    ASSERT_EQ(b.Count(1), 1);
    const int row = p.connectors.FirstForSupport(1);
    EXPECT_EQ(b.Name(row), sample);
    EXPECT_NEAR(p.connectors.GetReal(row, 17), 59.1, 0.05);
}

// An uplift reaction is compared with the uplift capacity (real 9); a
// hanger without one shows 999 %. Here the beam carries an upward load.
TEST(SupportChecks, UpliftAgainstTheUpliftCapacity)
{
    HungBeam b;
    QELPUU_data& p = *b.project;
    p.projectLoads.Clear();
    p.projectLoads.combinations.Clear();
    p.projectLoads.loadCases.Clear();
    const int wind = b.AddUniformCase("Wind", 3, -1.0);  // short-term, upwards: R = -2000 N
    b.AddCombination(DesignUltimate, {wind});
    b.Run();
    b.Check();
    const int row = p.connectors.FirstForSupport(1);
    ASSERT_GE(row, 0);
    // 100 x 2000 / (kmod 0.90 x 3.00 kN / 1.3) = 96.3 %; no joist part under uplift.
    EXPECT_NEAR(p.connectors.GetReal(row, 18), 100.0 * 2000.0 / (0.9 * 3000.0 / 1.3), 0.05);
    EXPECT_EQ(p.connectors.GetReal(row, 19), 0.0);

    ConnectorVektori& library = *p.connectorLibraries[0];
    for (int r = 0; r < library.rowCount; ++r) {
        std::vector<double> reals = library.Row(r)->reals;
        reals[9] = 0.0;
        library.SetRow(r, nullptr, reals, nullptr);
    }
    b.Check();
    EXPECT_EQ(p.connectors.GetReal(p.connectors.FirstForSupport(1), 18), 999.0);
}

// A partial factor of 0 read for the hanger material is a data fault: 999 %.
TEST(SupportChecks, ZeroPartialFactorOfTheHangerGives999)
{
    HungBeam b;
    QELPUU_data& p = *b.project;
    p.materials.Table().SetRow(223, 1, "0;0;0;0;0;0");
    b.Check();
    EXPECT_EQ(p.connectors.GetReal(p.connectors.FirstForSupport(1), 18), 999.0);
}

// Bearing method 3 takes the groups 23 / 33 and the extra answers of group
// 123; with the trace marker every evaluation leaves a block in notes group
// 997, and a full trace group is restarted without a block.
TEST(BearingSheet, MethodGroupsExtraAnswersAndTrace)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    p.bearingSheet.LoadFromStrings({"[ ==== 11 ==== ]", "a", "b", "c", "d", "e", "f",
                                    "[ ==== 21 ==== ]", "k", "[ ==== 31 ==== ]", "1.0",
                                    "[ ==== 23 ==== ]", "k", "[ ==== 33 ==== ]", "L/10",
                                    "[ ==== 101 ==== ]", "k",
                                    "[ ==== 123 ==== ]", "k*2", "k*3", "k*4", "k*5"});
    p.bearingMethod = 3;
    p.markers.traceMode = 1;
    BearingLengths l;
    l.L = 45.0;
    const double values[11] = {0.0, 0.0, 2.0};
    double extra[4] = {};
    EXPECT_DOUBLE_EQ(BearingCheckPlain(p, BearingFactorAnswer, values, 45.0, 195.0, 1, 1000.0, 0, l, 0, extra), 4.5);
    // at most three extra answers
    EXPECT_EQ(extra[0], 3.0);
    EXPECT_DOUBLE_EQ(extra[1], 9.0);
    EXPECT_DOUBLE_EQ(extra[3], 18.0);
    const int lines = p.notes.GetRowCount(997);
    ASSERT_GT(lines, 3);
    EXPECT_EQ(p.notes.GetRow(997, 1), "Bearing, kc90-factor (1) calulated:");
    EXPECT_EQ(p.notes.GetRow(997, lines - 1), "Answer (kc,90) = 4.500");
    EXPECT_EQ(p.notes.GetRow(997, lines), "----------------------------------------");

    while (p.notes.GetRowCount(997) < QELPUU_data::TraceLineLimit)
        p.notes.AddRow(997, "x");
    BearingCheckPlain(p, BearingFactorAnswer, values, 45.0, 195.0, 1, 1000.0, 0, l, 0, nullptr);
    ASSERT_EQ(p.notes.GetRowCount(997), 3);
    EXPECT_EQ(p.notes.GetRow(997, 2), QELPUU_data::TraceRestartText);
}

// A plate support of kind 6 without group 223 takes the groups of kind 3
// (222 / 232, answers 242).
TEST(BearingSheet, PlateKind6WithoutItsGroupsTakesThoseOfKind3)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    p.bearingSheet.LoadFromStrings({"[ ==== 211 ==== ]", "B", "[ ==== 222 ==== ]", "k", "[ ==== 232 ==== ]",
                                    "B/50", "[ ==== 241 ==== ]", "7", "[ ==== 242 ==== ]", "k", "k+1", "k+2"});
    const int kinds[4] = {6, 1, 1, 1};
    double record[15] = {100.0};
    double result[3] = {};
    BearingCheckPlates(p, BearingFactorAnswer, kinds, record, BearingLengths{}, result);
    EXPECT_DOUBLE_EQ(result[0], 2.0);
    EXPECT_DOUBLE_EQ(result[1], 0.0);  // lines 2 and 3 only for kind 3
}

// Hangers at the ends of a member pitched by 10 degrees with the angle range
// [10, 10]: at the start both fit; at the far end (where the member meets
// the hanger at -10 degrees) only the one usable at any support.
TEST(SupportChecks, PitchRangeAtTheFarEnd)
{
    BearingBeam b(0.0);
    QELPUU_data& p = *b.project;
    p.geometry.pitchAngle = 10.0;
    ConnectorVektori& library = *p.connectorLibraries[0];
    library.Clear();
    // widths 44-48, heights 181-240, angles 10-10, seat 70, capacities 3 / 11 kN
    const std::string reals = ";44;48;181;240;10;10;0;0;70;3;11;0;0;0;0;0;0;0;0;0";
    ASSERT_EQ(library.AddRowFromText("any support;0;0;0;1;0;1;0;0;0;0;0;0;0;0;0" + reals), 1);
    ASSERT_EQ(library.AddRowFromText("end only;0;1;0;1;0;1;0;0;0;0;0;0;0;0;0" + reals), 1);
    auto required = Table(2);
    SupportChecks4(p, *required, 1);
    EXPECT_EQ(p.connectors.CountForSupport(1), 2);
    ASSERT_EQ(p.connectors.CountForSupport(2), 1);
    EXPECT_STREQ(p.connectors.GetText(p.connectors.FirstForSupport(2), 0), "any support");
}

// Slab and glued sections under a small reaction (4,000 N), which their
// bearing checks carry over less than 45 mm: every support needs 45 mm.
TEST(SupportChecks, SlabAndGluedFamiliesNeed45mm)
{
    for (int family : {2, 3, 4, 5, 6}) {
        DesignProject d;
        QELPUU_data& p = *d.project;
        p.sectionFamily = family;
        for (SectionLibrary* lib : {static_cast<SectionLibrary*>(&p.ribbedSlabs), static_cast<SectionLibrary*>(&p.boxedSlabs),
                                    static_cast<SectionLibrary*>(&p.semiBoxedSlabs), static_cast<SectionLibrary*>(&p.gluedI),
                                    static_cast<SectionLibrary*>(&p.gluedBox)})
            lib->activeRow = lib->rowCount > 0 ? 0 : -1;
        const int live = d.AddUniformCase("Live", 2, 2.0);
        d.AddCombination(DesignUltimate, {live});
        d.Run();
        auto required = Table(2);
        SupportChecks4(p, *required, 0);
        ASSERT_EQ(required->rowCount, 2) << family;
        EXPECT_EQ(required->GetReal(0, 0), 45.0) << family;
        EXPECT_EQ(required->GetReal(1, 0), 45.0) << family;
    }
}

// Slab strips bear on their rib, glued profiles on their whole bottom face,
// with the shipped sheet. R = 4000 N at the 45 mm end supports; lef = 45 +
// 0 (no timber beyond the support) + 30 (toward the span) = 75 mm.
// - ribbed "200x45-25": the LVL-P rib 45 wide (not the 577.5 mm strip),
//   fc,90,d = kc,90 1.0 x 6.0 x kmod 0.8 / gammaM 1.2 = 4.0 N/mm2;
//   C = 45 x 75 x 4.0 = 13,500 N, U = 100 x 4000 / 13,500 = 29.63 %
//   (over the strip it would be 577.5 x 45 x 4.0: 3.8 %).
// (The sheet takes each strength as it is, never rounded.)
// - boxed and semi-boxed "200x45-25-25": the rib presses on the LVL-C bottom
//   flange, fc,90,d = 2.2 x 0.8 / 1.2 = 1.46667; C = 45 x 75 x 1.46667 =
//   4,950.0 N, U = 80.81 %.
// - glued I 135x300 and box 173x300: the whole width over the contact
//   length at the lower strength, the C24 flange pieces' 2.5 x 0.8 / 1.3 =
//   1.53846: C = 135 x 45 x 1.53846 = 9,346.2 N, U = 42.80 %; C = 173 x 45 x
//   1.53846 = 11,976.9 N, U = 33.40 %.
TEST(BearingChecks, SlabsBearOnTheirRibsGluedProfilesOnTheirWidth)
{
    struct Case {
        int family;
        double capacity, utilisation;
    } cases[] = {{2, 13500.0, 29.63},  {3, 4950.0, 80.808},   {6, 4950.0, 80.808},
                 {4, 9346.2, 42.798}, {5, 11976.9, 33.398}};
    for (const Case& c : cases) {
        FamilyMember m(c.family, 2.0, 45.0);
        auto rows = m.BearingsOn(45.0);
        ASSERT_EQ(rows->rowCount, 2) << c.family;
        for (int r = 0; r < 2; ++r) {
            EXPECT_NEAR(rows->GetReal(r, BearingRowReal::Capacity), c.capacity, 0.5) << c.family;
            EXPECT_NEAR(rows->GetReal(r, BearingRowReal::Utilisation), c.utilisation, 0.005) << c.family;
        }
    }
}

// A slab strip whose sheet gives no answer bears on its rib all the same:
// 4.0 x 45 x 100 = 18,000 N, not 4.0 x 577.5 x 100.
TEST(BearingSheet, PlateFallbackTakesTheWebWidth)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    p.bearingSheet.LoadFromStrings({"[ ==== 211 ==== ]", "B"});
    const int kinds[4] = {2, 1, 1, 1};
    double record[15] = {577.5};
    record[6] = 45.0;
    record[12] = 4.0;
    BearingLengths l;
    l.L = 100.0;
    double result[3] = {};
    BearingCheckPlates(p, BearingCapacityAnswer, kinds, record, l, result);
    EXPECT_DOUBLE_EQ(result[0], 18000.0);
}

// The required length of a slab or glued member is the shortest whole
// millimetre over which its own bearing check carries the reaction, never
// below 45 mm. R = 10 x 4000 / 2 = 20,000 N at each end support; the shipped
// sheet, as in the test above:
// - ribbed: the 45 mm rib at 4.0 N/mm2 over lef = L + 0 + 30 mm:
//   L = 20,000 / (45 x 4.0) - 30 = 81.1 -> 82 mm;
// - boxed and semi-boxed: the rib on the bottom flange at 1.46667:
//   L = 20,000 / (45 x 1.46667) - 30 = 273.03 -> 274 mm (45 x 304 x 1.46667 =
//   20,064 N; at 273 mm 19,998 N);
// - glued I 135x300: B x L x fc,90,d at the flange pieces' 1.53846:
//   L = 20,000 / (135 x 1.53846) = 96.3 -> 97 mm;
// - glued box 173x300: L = 20,000 / (173 x 1.53846) = 75.1 -> 76 mm.
// A support of the required length passes its bearing check; 1 mm less fails.
TEST(SupportChecks, RequiredLengthOfSlabAndGluedFamiliesCarriesTheReaction)
{
    const struct {
        int family;
        double length;
    } cases[] = {{2, 82.0}, {3, 274.0}, {6, 274.0}, {4, 97.0}, {5, 76.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        FamilyMember m(c.family, 10.0, 100.0);
        EXPECT_EQ(m.Required(), std::vector<double>(2, c.length));
        for (double u : m.UtilisationOn(c.length))
            EXPECT_LE(u, 100.0);
        for (double u : m.UtilisationOn(c.length - 1.0))
            EXPECT_GT(u, 100.0);
    }
}

// The required length of a rectangle is the sheet's shortest length, longer
// where the bearing check over that length does not carry the reaction. The
// member on supports at 0, 450 and 4000 mm (no widths) under 10 N/mm: the
// reaction of the middle support, M = -q (a^3 + b^3) / (8 (a + b)) =
// -10 x (450^3 + 3550^3) / 32,000 = -14.009 kNm, R = q (a + b) / 2 - M / a -
// M / b = 20,000 + 31,132 + 3,946 = 55,078 N. The sheet counts the clear
// distance to the next support from this support's centre, 450 mm > 2h =
// 390 mm: kc,90 = 1.5, T = 55,078 / (45 x 1.538) / 1.5 = 530.6 and
// lmin = T - 30 - 30 = 470.6 mm. The check over 471 mm counts it from the
// support's face, 450 - 235.5 < 390 mm: kc,90 = 1.0, C = (471 + 60) x 45 x
// 1.538 = 36,762 N, 149.8 %. The length the check carries it over:
// 55,078 / (45 x 1.538) - 60 = 735.6 -> 736 mm (spread 30 mm on each side:
// l1 = 450 - 368 = 82 mm), a support length the program takes once the
// largest (setting 103) is 1,000 mm. With the shipped 500 mm no length
// carries it: 500 mm carries (500 + 60) x 45 x 1.538 = 38,769 N (kc,90 =
// 1.0, l1 = 200 mm), and the short lengths of kc,90 = 1.5 (l1 >= 390 mm up
// to 120 mm) at most 1.5 x (120 + 60) x 45 x 1.538 = 18,692 N.
TEST(SupportChecks, RequiredLengthOfARectangleCarriesTheReaction)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    d.SetSupports({{0.0}, {450.0}, {4000.0}});
    const int live = d.AddUniformCase("Live", 2, 10.0);
    d.AddCombination(DesignUltimate, {live});
    d.Run();
    auto required = Table(2);
    SupportChecks4(p, *required, 0);
    ASSERT_EQ(required->rowCount, 3);
    EXPECT_EQ(required->GetReal(1, RequiredLengthReal::Length), 500.0);
    EXPECT_NEAR(required->GetReal(1, RequiredLengthReal::Uncarried), 55078.0, 1.0);
    EXPECT_NEAR(required->GetReal(1, RequiredLengthReal::MostCarried), 560.0 * 45.0 * fc90d, 0.5);
    p.settings.SetOrAdd(setting::GreatestSupportWidth.number, 1000.0);
    SupportChecks4(p, *required, 0);
    ASSERT_EQ(required->rowCount, 3);
    EXPECT_EQ(required->GetReal(1, RequiredLengthReal::Length), 736.0);
    EXPECT_EQ(required->GetReal(1, RequiredLengthReal::Uncarried), 0.0);
    EXPECT_EQ(required->GetReal(1, RequiredLengthReal::CarriesUpTo), 0.0);
    // Support 2 made that long passes its bearing check; 1 mm shorter fails.
    for (const auto& [width, passes] : {std::pair{736.0, true}, std::pair{735.0, false}}) {
        auto rows = BearingsWithSupportWidth(p, 1, width);
        ASSERT_EQ(rows->rowCount, 3);
        EXPECT_EQ(rows->GetReal(1, BearingRowReal::Utilisation) <= 100.0, passes)
            << width << " mm: " << rows->GetReal(1, BearingRowReal::Utilisation) << " %";
    }

    // The sheet reads the needed length to 0.1 mm. Under 1.9745 N/mm, R =
    // 3,949 N needs 3,949 / (45 x 1.538) = 57.04 mm, which the plain sheet
    // reads as 57.0: over 57 mm C = 57 x 45 x 1.538 = 3,946 N, 100.07 %. The
    // length the check carries it over: 58 mm.
    BearingBeam b(45.0, 1.9745);
    b.UsePlainSheet();
    auto plain = Table(2);
    SupportChecks4(*b.project, *plain, 0);
    ASSERT_EQ(plain->rowCount, 2);
    EXPECT_EQ(plain->GetReal(0, RequiredLengthReal::Length), 58.0);
}

namespace {

// GL24h 90 x 315 over two spans of 3,000 mm (supports without width) under q
// [N/mm] of medium-term load.
struct GlulamOnTwoSpans : DesignProject {
    explicit GlulamOnTwoSpans(double q)
    {
        QELPUU_data& p = *project;
        p.profiles.Clear();
        p.profiles.AddRowFromText("R;1;1;90.0;315.0;0;0;0;0;0;0;0;0");
        p.profiles.activeRow = 0;
        p.materials.materialRow = 7;  // GL24h
        SetSupports({{0.0}, {3000.0}, {6000.0}}, 6000.0);
        const int live = AddUniformCase("Live", 2, q);
        AddCombination(DesignUltimate, {live});
        Run();
    }
    // The required lengths (RequiredLengthReal), one row per support.
    std::unique_ptr<Qelvektori> Required()
    {
        auto t = Table(2);
        SupportChecks4(*project, *t, 0);
        EXPECT_EQ(t->rowCount, 3);
        return t;
    }
};

} // namespace

// A longer support can fail where a shorter one carries: kc,90 = 1.75 of
// glued laminated timber holds only up to 400 mm (EN 1995-1-1 6.1.5(4)).
// GL24h 90 x 315 over two spans of 3,000 mm (supports without width) under
// 27 N/mm of medium-term load: R = 1.25 q l = 101,250 N at the middle
// support, 0.375 q l = 30,375 N at the ends; fc,90,d = 2.5 x 0.8 / 1.25 =
// 1.6 N/mm2, b fc,90,d = 144 N/mm. The clear distance to the next support
// stays far above 2h = 630 mm.
// - the middle support, spread 30 mm on each side: C = 1.75 x 144 (l + 60)
//   = 252 (l + 60) up to 400 mm: 341 mm carries 101,052 N (100.20 %), 342 mm
//   101,304 N (99.95 %), 400 mm 115,920 N (87.35 %); above 400 mm C = 144
//   (l + 60): 401 mm 66,384 N (152.52 %), 500 mm 80,640 N. 342 to 400 mm.
// - the end supports at the member's ends, spread toward the span only:
//   C = 252 (l + 30): 91 mm carries 30,492 N (90 mm 30,240 N); above 400 mm
//   144 (l + 30) still carries (401 mm: 62,064 N). 91 mm, open-ended.
TEST(SupportChecks, RequiredLengthsEndWhereKc90OfGlulamFallsBack)
{
    GlulamOnTwoSpans d(27.0);
    QELPUU_data& p = *d.project;
    auto required = d.Required();
    ASSERT_EQ(required->rowCount, 3);
    for (int r : {0, 2}) {
        EXPECT_EQ(required->GetReal(r, RequiredLengthReal::Length), 91.0) << r;
        EXPECT_EQ(required->GetReal(r, RequiredLengthReal::CarriesUpTo), 0.0) << r;
    }
    EXPECT_EQ(required->GetReal(1, RequiredLengthReal::Length), 342.0);
    EXPECT_EQ(required->GetReal(1, RequiredLengthReal::CarriesUpTo), 400.0);
    EXPECT_EQ(required->GetReal(1, RequiredLengthReal::Uncarried), 0.0);

    // The middle support's bearing check at those lengths.
    const struct {
        double width, capacity;
    } checks[] = {{341.0, 252.0 * 401.0}, {342.0, 252.0 * 402.0}, {400.0, 252.0 * 460.0}, {401.0, 144.0 * 461.0}};
    for (const auto& c : checks) {
        auto rows = BearingsWithSupportWidth(p, 1, c.width);
        ASSERT_EQ(rows->rowCount, 3);
        EXPECT_NEAR(rows->GetReal(1, BearingRowReal::Capacity), c.capacity, 0.5) << c.width;
        EXPECT_NEAR(rows->GetReal(1, BearingRowReal::Utilisation), 100.0 * 101250.0 / c.capacity, 0.01) << c.width;
    }
}

// The same with the clear distance to the next support: kc,90 = 1.5 of
// sawn timber holds only while l1 >= 2h, and a longer support may carry
// again. The fixture's C24 45 x 195 on supports at 0, 450 and 4000 mm under
// 3 N/mm: the middle support's R = 3 x 5,507.8 = 16,523.5 N (the reaction
// worked out above for 10 N/mm, 55,078 N, in proportion). Its bearing:
// l1 = 450 - l/2, 2h = 390 mm; spread 30 mm on each side (l1/2 >= 30 up to
// 780 mm); b fc,90,d = 45 x 1.538 = 69.23 N/mm.
// - up to 120 mm kc,90 = 1.5: C = 103.85 (l + 60); 99 mm carries 16,511 N
//   (100.07 %), 100 mm 16,615 N (99.45 %), 120 mm 18,692 N;
// - from 121 mm kc,90 = 1.0: C = 69.23 (l + 60), 121 mm 12,531 N (131.9 %);
//   lengths carry again from 16,523.5 / 69.23 - 60 = 178.7 -> 179 mm
//   (239 x 69.23 = 16,546 N, 99.86 %; 178 mm 16,477 N, 100.28 %) up to the
//   largest support length, 500 mm.
// 100 to 120 mm and 179 to 500 mm: both runs are named.
TEST(SupportChecks, RequiredLengthsEndWhereTheClearDistanceFallsBelowTwiceTheDepth)
{
    DesignProject d;
    QELPUU_data& p = *d.project;
    d.SetSupports({{0.0}, {450.0}, {4000.0}});
    const int live = d.AddUniformCase("Live", 2, 3.0);
    d.AddCombination(DesignUltimate, {live});
    d.Run();
    auto required = Table(2);
    SupportChecks4(p, *required, 0);
    ASSERT_EQ(required->rowCount, 3);
    EXPECT_EQ(required->GetReal(1, RequiredLengthReal::Length), 100.0);
    EXPECT_EQ(required->GetReal(1, RequiredLengthReal::CarriesUpTo), 120.0);
    const std::vector<SupportLengthRun> runs = RequiredLengthRuns(*required, 1, false);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].from, 100.0);
    EXPECT_EQ(runs[0].to, 120.0);
    EXPECT_EQ(runs[1].from, 179.0);
    EXPECT_EQ(runs[1].to, 500.0);
    constexpr double perMm = 45.0 * fc90d;
    const struct {
        double width, capacity;
    } checks[] = {{99.0, 1.5 * 159.0 * perMm},
                  {100.0, 1.5 * 160.0 * perMm},
                  {120.0, 1.5 * 180.0 * perMm},
                  {121.0, 181.0 * perMm},
                  {178.0, 238.0 * perMm},
                  {179.0, 239.0 * perMm}};
    for (const auto& c : checks) {
        auto rows = BearingsWithSupportWidth(p, 1, c.width);
        ASSERT_EQ(rows->rowCount, 3);
        EXPECT_NEAR(rows->GetReal(1, BearingRowReal::Capacity), c.capacity, 0.5) << c.width;
        EXPECT_NEAR(rows->GetReal(1, BearingRowReal::Utilisation), 100.0 * 16523.5 / c.capacity, 0.01)
            << c.width;
    }
}

// The required length of an I-joist is rounded up to a whole millimetre: a
// support of the length shown passes its bearing check, 1 mm less fails
// (the joist's rule gives lengths between whole millimetres, which the tree
// shows to the nearest one).
TEST(SupportChecks, RequiredLengthOfAnIJoistIsWholeAndCarries)
{
    for (double q : {2.0, 4.0}) {
        SCOPED_TRACE(q);
        FamilyMember m(0, q, 100.0);
        const std::vector<double> required = m.Required();
        ASSERT_EQ(required.size(), 2u);
        EXPECT_GT(required[0], 45.0);
        EXPECT_EQ(required[0], std::round(required[0]));
        EXPECT_LE(m.UtilisationOn(required[0])[0], 100.0);
        EXPECT_GT(m.UtilisationOn(required[0] - 1.0)[0], 100.0);
    }
}

// Where no length within the I-joist's rule carries the reaction, the
// required length is none, never the rule's longest length, which fails.
// GJ 200-47 (b = 47, flange 47, groove 15) at an end support: the bearing
// strength bound fa A b = 2.5 x A x 47 = 117.5 A [N] governs both variants
// (at 135 mm R1 = 4.276313 x (47 - 15 - 3 + 135) x 32.73 = 22,954 N, R2 =
// 15.9 x 10 x (47 + 135) = 28,938 N, bound 15,862.5 N; variant B adds to R1
// and R2 only), design value x kmod 0.8 / gammaM 1.3: 72.308 A, at 135 mm
// 9,761.5 N.
// - 4.9 N/mm: R = 9,800 N > 9,761.5 N: no length carries it; over 135 mm the
//   bearing check gives 100.39 %;
// - 4.8 N/mm: R = 9,600 N needs 9,600 / 72.308 = 132.8 -> 133 mm (9,616.9 N;
//   132 mm 9,544.6 N).
TEST(SupportChecks, NoLengthOfAnIJoistCarriesAReactionAboveItsLongestLengthsCapacity)
{
    constexpr double most = 2.5 * 135.0 * 47.0 * 0.8 / 1.3;  // 9,761.5 N
    {
        FamilyMember m(0, 4.9, 100.0);
        auto rows = m.RequiredRows();
        ASSERT_EQ(rows->rowCount, 2);
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(rows->GetReal(r, RequiredLengthReal::Length), 135.0);
            for (int column : {RequiredLengthReal::Uncarried, RequiredLengthReal::UncarriedB})
                EXPECT_NEAR(rows->GetReal(r, column), 9800.0, 1e-6);
            for (int column : {RequiredLengthReal::MostCarried, RequiredLengthReal::MostCarriedB})
                EXPECT_NEAR(rows->GetReal(r, column), most, 0.05);
        }
        for (double u : m.UtilisationOn(135.0))
            EXPECT_NEAR(u, 100.0 * 9800.0 / most, 0.005);
    }
    {
        FamilyMember m(0, 4.8, 100.0);
        auto rows = m.RequiredRows();
        ASSERT_EQ(rows->rowCount, 2);
        EXPECT_EQ(rows->GetReal(0, RequiredLengthReal::Length), 133.0);
        EXPECT_EQ(rows->GetReal(0, RequiredLengthReal::Uncarried), 0.0);
        EXPECT_EQ(rows->GetReal(0, RequiredLengthReal::UncarriedB), 0.0);
        EXPECT_NEAR(m.UtilisationOn(133.0)[0], 100.0 * 9600.0 / (133.0 * most / 135.0), 0.005);
        EXPECT_LE(m.UtilisationOn(133.0)[0], 100.0);
        EXPECT_GT(m.UtilisationOn(132.0)[0], 100.0);
        // With the largest support length the program takes set to 100 mm
        // no length it takes carries 9,600 N: 100 mm carries 72.308 x 100 =
        // 7,230.8 N.
        m.project->settings.SetOrAdd(setting::GreatestSupportWidth.number, 100.0);
        rows = m.RequiredRows();
        ASSERT_EQ(rows->rowCount, 2);
        EXPECT_EQ(rows->GetReal(0, RequiredLengthReal::Length), 100.0);
        EXPECT_NEAR(rows->GetReal(0, RequiredLengthReal::Uncarried), 9600.0, 1e-6);
        EXPECT_NEAR(rows->GetReal(0, RequiredLengthReal::MostCarried), 100.0 * most / 135.0, 0.05);
    }
}

// A member without strength perpendicular to the grain (a system factor of
// 0 read from data): no length carries a support's reaction (R = 4,000 N),
// and every support has its row, for each family (the longest length looked
// at: the I-joist rule's 135 mm, for the others the largest support length
// the program takes, 500 mm as shipped, or the member's 4,000 mm where
// setting 103 allows longer).
TEST(SupportChecks, WithoutBearingStrengthNoLengthCarriesTheReaction)
{
    const struct {
        int family;
        double greatest;  // setting 103
        double longest;
    } cases[] = {{0, 500.0, 135.0}, {1, 500.0, 500.0},  {2, 500.0, 500.0},
                 {4, 500.0, 500.0}, {1, 9000.0, 4000.0}, {0, 100.0, 100.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << ", " << c.greatest);
        FamilyMember m(c.family, 2.0, 45.0);
        m.project->settings.SetOrAdd(setting::GreatestSupportWidth.number, c.greatest);
        m.project->materials.systemFactorNormal = 0.0;
        auto rows = m.RequiredRows();
        ASSERT_EQ(rows->rowCount, 2);
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(rows->GetReal(r, RequiredLengthReal::Length), c.longest);
            EXPECT_NEAR(rows->GetReal(r, RequiredLengthReal::Uncarried), R, 1e-6);
            EXPECT_EQ(rows->GetReal(r, RequiredLengthReal::MostCarried), 0.0);
        }
        EXPECT_EQ(m.UtilisationOn(45.0), std::vector<double>(2, 999.0));
    }
}

// A member seated in a hanger: the seat carries what the member's bearing
// check gives over the seat (as with setting 209 the bearing check of the
// seated support takes it), for a slab not the strip's whole width. R =
// 4,000 N, a user's hanger with a 60 mm seat at the member's end, system
// factor 1.0:
// - C24 45 x 195: no timber beyond the seat's end edge, 30 mm spread on the
//   span side: 1.5 x (60 + 0 + 30) x 45 x 1.53846 = 9,346.2 N, 42.80 %;
// - ribbed: 45 x (60 + 0 + 30) x 4.0 = 16,200 N, 24.69 % (over the 577.5 mm
//   strip it would be 2.89 %);
// - glued I: 135 x 60 x 1.53846 = 12,461.5 N, 32.10 %.
TEST(SupportChecks, SeatOfAMemberAsItsBearingCheck)
{
    const struct {
        int family;
        double utilisation;
    } cases[] = {{1, 42.80}, {2, 24.69}, {4, 32.099}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        FamilyMember m(c.family, 2.0, 0.0);
        QELPUU_data& p = *m.project;
        p.settings.SetOrAdd(209, 1.0);
        p.connectors.Clear();
        p.connectors.AddCandidate(1, "seat 60", 20.0, 0.0, 60.0, 0, 1, 0);
        auto required = Table(2);
        SupportChecks4(p, *required, 1);
        const int chosen = p.connectors.SelectedForSupport(1);
        ASSERT_GE(chosen, 0);
        EXPECT_NEAR(p.connectors.GetReal(chosen, ConnectorReal::SeatUtilisation), c.utilisation, 0.005);
        auto rows = Table(BearingRowReal::Count);
        rows->SetColumns(0, 2, BearingRowReal::Count);
        BearingChecks4(p, *rows);
        ASSERT_GE(rows->rowCount, 1);
        EXPECT_NEAR(rows->GetReal(0, BearingRowReal::Utilisation), c.utilisation, 0.005);
    }
}

// Own structures (type 4): a stiffened I-joist support takes variant B, an
// unstiffened one variant A. Without the strength bound (rule line 2 = 0) the
// variants differ: for GJ-like rows B adds 4.276313 x 380 = 1,625 N (x kmod /
// gammaM for the combination).
TEST(BearingChecks, OwnStructureStiffenedSupportTakesVariantB)
{
    BearingBeam b(45.0, 2.0, true);
    QELPUU_data& p = *b.project;
    p.materials.Table().SetRow(132, 2, "0");
    p.structureType = 4;
    RakenneVektori& g = p.geometry;
    std::vector<double> reals = g.Row(0)->reals;
    reals[GeometryReal::Stiffener] = 1.0;
    g.SetRow(0, nullptr, reals, nullptr);
    auto rows = b.Bearings();
    ASSERT_EQ(rows->rowCount, 2);
    const double input[2] = {45.0, 0.0};
    double variants[2] = {};
    HangerCapacity(p, input, variants, 0, HangerEndSupport, HangerCapacityMode, nullptr, nullptr);
    EXPECT_GT(variants[1], variants[0]);
    EXPECT_DOUBLE_EQ(rows->GetReal(0, BearingRowReal::Capacity), variants[1]);  // stiffened
    EXPECT_DOUBLE_EQ(rows->GetReal(1, BearingRowReal::Capacity), variants[0]);
    EXPECT_NEAR(variants[1] - variants[0], 1.018 * 2.471 * 1.7 * 380.0 * 0.8 / 1.3, 0.01);
}

// A hanger the user made (no size or angle ranges) stays chosen through a
// rebuild; its capacities count: 100 x 4000 / (0.8 x 8.00 kN / 1.3) = 81.3 %.
TEST(SupportChecks, UserMadeHangerStaysChosen)
{
    HungBeam b;
    QELPUU_data& p = *b.project;
    b.Check();
    p.connectors.AddCandidate(2, "site-made", 8.0, 2.0, 60.0, 0, 1, 0);
    b.Check();
    const int chosen = b.Chosen(2);
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(b.Name(chosen), "site-made");
    EXPECT_NEAR(p.connectors.GetReal(chosen, 18), 100.0 * R / (0.8 * 8000.0 / 1.3), 0.05);
    EXPECT_EQ(b.Chosen(1), -1);
}

// The design run calls the support and the bearing checks together, the
// reactions and strengths of each combination worked out once: every table
// must come out as from the two checks called one after the other, for
// supports with a bearing width and hung supports, over two combinations of
// different load duration.
TEST(SupportChecks, TogetherAsEachAlone)
{
    for (const double width : {45.0, 0.0}) {
        SCOPED_TRACE(width);
        auto beam = [width] {
            auto b = std::make_unique<BearingBeam>(width);
            const int permanent = b->AddUniformCase("Dead", 0, 1.0);
            b->AddCombination(DesignUltimate, {permanent, 0}, 1.35);
            b->Run();
            b->project->designVariablesActive = 0;  // as during a design run
            return b;
        };
        auto alone = beam(), together = beam();
        auto requiredAlone = Table(2), requiredTogether = Table(2);
        auto bearingsAlone = Table(BearingRowReal::Count), bearingsTogether = Table(BearingRowReal::Count);
        bearingsAlone->SetColumns(0, 2, BearingRowReal::Count);
        bearingsTogether->SetColumns(0, 2, BearingRowReal::Count);
        SupportChecks4(*alone->project, *requiredAlone, 1);
        BearingChecks4(*alone->project, *bearingsAlone);
        SupportAndBearingChecks4(*together->project, *requiredTogether, 1, *bearingsTogether);

        auto expectSame = [](const Qelvektori& a, const Qelvektori& b) {
            ASSERT_EQ(a.rowCount, b.rowCount);
            for (int r = 0; r < a.rowCount; ++r) {
                for (int c = 0; c < a.RealCount(); ++c)
                    EXPECT_EQ(a.GetReal(r, c), b.GetReal(r, c)) << "row " << r << " real " << c;
                for (int c = 0; c < a.IntCount(); ++c)
                    EXPECT_EQ(a.GetInt(r, c), b.GetInt(r, c)) << "row " << r << " int " << c;
            }
        };
        EXPECT_GT(bearingsAlone->rowCount, 2);  // two supports in each of the two combinations
        expectSame(*requiredAlone, *requiredTogether);
        expectSame(*bearingsAlone, *bearingsTogether);
        expectSame(alone->project->connectors, together->project->connectors);
        expectSame(alone->project->bearingResults, together->project->bearingResults);
    }
}

namespace {

// A member's supports as the support checks name their lengths and as
// their bearing check takes each length.
struct SupportProbe : DesignProject {
    // The runs of lengths that carry as the support checks name them, the
    // last one's end the longest length (500 mm) where it is open.
    std::vector<SupportLengthRun> Named(int support, bool variantB = false)
    {
        auto t = Table(2);
        SupportChecks4(*project, *t, 0);
        std::vector<SupportLengthRun> runs = RequiredLengthRuns(*t, support, variantB);
        for (SupportLengthRun& run : runs)
            if (run.to == 0.0)
                run.to = 500.0;
        return runs;
    }
    // The bearing utilisation of support `support` made L long, the
    // greatest of its combinations [%] (the other supports as they are).
    double UtilisationAt(int support, double L)
    {
        const double before = project->geometry.Row(support)->reals[GeometryReal::Width];
        auto rows = BearingsWithSupportWidth(*project, support, L);
        BearingsWithSupportWidth(*project, support, before);
        double U = -1.0;
        for (int r = 0; r < rows->rowCount; ++r)
            if (rows->GetInt(r, BearingRowInt::Support) == support)
                U = std::max(U, rows->GetReal(r, BearingRowReal::Utilisation));
        return U;
    }
    // The runs of lengths 1..500 mm of support `support` that its bearing
    // check accepts, each length tried; least: the least utilisation of
    // the lengths from leastFrom [%].
    std::vector<SupportLengthRun> Accepted(int support, double* least = nullptr, double leastFrom = 1.0)
    {
        std::vector<SupportLengthRun> runs;
        for (double L = 1.0; L <= 500.0; L += 1.0) {
            const double U = UtilisationAt(support, L);
            if (least && L >= leastFrom && U >= 0.0 && (L == leastFrom || U < *least))
                *least = U;
            if (!(U >= 0.0 && U <= 100.0))
                continue;
            if (!runs.empty() && runs.back().to == L - 1.0)
                runs.back().to = L;
            else
                runs.push_back({L, L});
        }
        return runs;
    }
};

// The first section of a family on supports d from each end of a member
// 4000 + 2d long under q [N/mm] of medium-term load over its whole length:
// R = q (2000 + d) at each support. data changes the project before the
// analysis.
struct NearEndMember : SupportProbe {
    NearEndMember(int family, double d, double q, double width = 0.0,
                  const std::function<void(QELPUU_data&)>& data = {})
    {
        QELPUU_data& p = *project;
        p.sectionFamily = family;
        sectionfamily::Library(p, family)->activeRow = 0;
        SetSupports({{d}, {4000.0 + d}}, 4000.0 + 2.0 * d);
        SetSupportWidths(p, width);
        if (data)
            data(p);
        const int live = AddUniformCase("Live", 2, q);
        AddCombination(DesignUltimate, {live});
        Run();
    }
};

std::string RunsText(const std::vector<SupportLengthRun>& runs)
{
    std::string text;
    for (const SupportLengthRun& run : runs)
        text += std::to_string(static_cast<int>(run.from)) + "-" + std::to_string(static_cast<int>(run.to)) + " ";
    return text;
}

// I-joist rule data of the shipped material without the bearing-strength
// bound, and with an intermediate support's shortest length 89 mm.
void JoistRuleWithoutBound(QELPUU_data& p)
{
    p.materials.Table().SetRow(132, 2, "0");
    p.materials.Table().SetRow(132, 7, "89");
}

} // namespace

// EN 1995-1-1 6.1.5(1) at a support near a member's end: the contact length
// l is increased by at most 30 mm on each side, never by more than l or
// l1/2 nor, toward the end, by more than the timber there, a = d - l/2 (d the
// distance from the support's centre to the end), whether the program
// counts the support as an end support (its face within setting 601,
// 10 mm, of the end: l >= 2 (d - 10)) or as a middle one. C24 45 x 195,
// kc,90 = 1.5 (l1 far above 2h), 1.5 x 45 x 1.538 = 103.85 N per mm of lef;
// d = 100 mm, R = 10 x 2,100 = 21,000 N:
//   l = 150: a = 25, lef = 150 + 25 + 30 = 205, C = 21,288 N, 98.65 %
//   l = 168: a = 16, lef = 214, C = 22,223 N, 94.50 %
//   l = 179 (a middle support): a = 10.5, lef = 219.5, C = 22,794 N, 92.13 %
//   l = 180 (an end support): a = 10, lef = 220, C = 22,846 N, 91.92 %
//   l = 200: a = 0, lef = 230, C = 23,885 N, 87.92 %
// and at each width the lengths 1..500 mm of every other distance d from
// 10 to 150 mm by the same rule, at both ends.
TEST(BearingChecks, NearAMembersEndTheSpreadIsTheTimberThere)
{
    constexpr double perMm = 1.5 * 45.0 * fc90d;
    {
        NearEndMember m(1, 100.0, 10.0);
        for (const auto& [L, lef] : {std::pair{150.0, 205.0}, std::pair{168.0, 214.0}, std::pair{179.0, 219.5},
                                     std::pair{180.0, 220.0}, std::pair{200.0, 230.0}})
            for (int support : {0, 1})
                EXPECT_NEAR(m.UtilisationAt(support, L), 100.0 * 21000.0 / (perMm * lef), 0.005)
                    << L << " mm, support " << support + 1;
    }
    for (double d : {10.0, 50.0, 150.0}) {
        NearEndMember m(1, d, 10.0);
        const double R = 10.0 * (2000.0 + d);
        for (double L : {20.0, 40.0, 60.0, 100.0, 140.0, 180.0, 200.0, 300.0}) {
            const double lef = L + std::min({30.0, std::max(d - L / 2.0, 0.0), L}) + std::min(30.0, L);
            for (int support : {0, 1})
                EXPECT_NEAR(m.UtilisationAt(support, L), 100.0 * R / (perMm * lef), 0.005)
                    << "d " << d << ", " << L << " mm, support " << support + 1;
        }
    }
}

// The required length near a member's end, in every family whose bearing
// check depends on the length: the lengths named are exactly those the
// bearing check accepts, each tried as the support's length (whatever the
// support's length now, and at both ends), the shortest first. Supports d =
// 10, 50, 100 and 150 mm from each end; by hand for d = 100 mm (R = q x
// 2,100 N):
// - rectangle C24 45 x 195, q = 10: R = 21,000 N needs lef >= 21,000 /
//   103.85 = 202.2 mm; up to 140 mm lef = l + 60, from there l / 2 + 130
//   (a = 100 - l / 2): 145 mm (lef 202.5, 21,029 N, 99.86 %; 144 mm
//   20,977 N, 100.11 %);
// - ribbed slab (rib 45 mm, 4.0 N/mm2, kc,90 = 1.0), q = 10: 45 x 4.0 x
//   (l + 60) >= 21,000: 57 mm (21,060 N, 99.72 %; 56 mm 20,880 N);
// - boxed and semi-boxed slabs (the rib on the bottom flange, 1.467 N/mm2):
//   66.015 lef >= 21,000, lef >= 318.1 mm: l / 2 + 130 reaches it only
//   beyond 200 mm, where a = 0 and lef = l + 30: 289 mm (21,059 N, 99.72 %;
//   288 mm 20,993 N, 100.03 %);
// - glued I 135 wide (no spread, 1.538 N/mm2), q = 10: 207.69 l >= 21,000:
//   102 mm (21,185 N, 99.13 %; 101 mm 20,977 N); glued box 173 wide: 79 mm
//   (21,026 N, 99.88 %; 78 mm 20,760 N);
// - I-joist GJ 200-47, q = 4.5: R = 9,450 N; the bearing-strength bound
//   2.5 x 47 x 0.8 / 1.3 = 72.308 N per mm governs at end and intermediate
//   supports alike: 131 mm (9,472.3 N, 99.76 %; 130 mm 9,400.0 N, 100.53 %).
TEST(SupportChecks, RequiredLengthNearAMembersEndIsEveryLengthItsCheckAccepts)
{
    const struct {
        int family;
        double q, shortest;  // the shortest length that carries at d = 100 mm
    } cases[] = {{1, 10.0, 145.0}, {2, 10.0, 57.0}, {3, 10.0, 289.0}, {6, 10.0, 289.0},
                 {4, 10.0, 102.0}, {5, 10.0, 79.0}, {0, 4.5, 131.0}};
    for (const auto& c : cases) {
        for (double d : {10.0, 50.0, 100.0, 150.0}) {
            SCOPED_TRACE(testing::Message() << "family " << c.family << ", d " << d);
            NearEndMember m(c.family, d, c.q);
            const std::vector<SupportLengthRun> accepted = m.Accepted(0);
            ASSERT_FALSE(accepted.empty());
            EXPECT_EQ(RunsText(m.Accepted(1)), RunsText(accepted));
            if (d == 100.0) {
                EXPECT_EQ(accepted.front().from, c.shortest);
            }
            // The slab and glued families never ask less than 45 mm.
            std::vector<SupportLengthRun> expected = accepted;
            if (c.family >= 2)
                expected.front().from = std::max(expected.front().from, 45.0);
            for (double width : {0.0, 60.0, 150.0, 250.0}) {
                SetSupportWidths(*m.project, width);
                EXPECT_EQ(RunsText(m.Named(0)), RunsText(expected)) << "supports " << width << " mm long";
                EXPECT_EQ(RunsText(m.Named(1)), RunsText(expected)) << "supports " << width << " mm long";
            }
        }
    }
}

// The shortest length the check accepts is searched from the shortest the
// program takes, however short. C24 45 x 195 on supports 50 mm from each
// end, q = 5.05 N/mm: R = 5.05 x 2,050 = 10,352.5 N. Up to 40 mm the spread
// is 30 mm on each side (a = 50 - l/2 >= 30): 1.5 x 45 x 1.538 x (l + 60);
// 40 mm carries 10,384.6 N (99.69 %), 39 mm 10,280.8 N (100.70 %). Longer
// lengths carry more (l / 2 + 80 up to 100 mm, then l + 30): 40 mm and
// every longer length.
TEST(SupportChecks, RequiredLengthIsSearchedFromTheShortestLengthTaken)
{
    NearEndMember m(1, 50.0, 5.05, 100.0);
    const std::vector<SupportLengthRun> runs = m.Named(0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].from, 40.0);
    EXPECT_EQ(runs[0].to, 500.0);
    constexpr double perMm = 1.5 * 45.0 * fc90d;
    EXPECT_NEAR(m.UtilisationAt(0, 40.0), 100.0 * 10352.5 / (100.0 * perMm), 0.005);
    EXPECT_NEAR(m.UtilisationAt(0, 39.0), 100.0 * 10352.5 / (99.0 * perMm), 0.005);
    // With the least support length the program takes (setting 102) at
    // 60 mm, lengths from 60 mm on.
    m.project->settings.SetOrAdd(setting::LeastSupportWidth.number, 60.0);
    EXPECT_EQ(m.Named(0).front().from, 60.0);
}

// Where no length carries, the line names the most any length the program
// takes carries, and that length, not merely the longest. GL24h 90 x 315 on
// two spans of 3,000 mm (as above), 40 N/mm: the middle support's R =
// 1.25 x 40 x 3,000 = 150,000 N. 1.75 x 144 x (l + 60) up to 400 mm, 144 x
// (l + 60) above: 400 mm carries 252 x 460 = 115,920 N (399 mm 115,668 N,
// 401 mm 66,384 N, 500 mm 80,640 N).
TEST(SupportChecks, NoLengthCarriesNamesTheLengthThatCarriesTheMost)
{
    GlulamOnTwoSpans d(40.0);
    QELPUU_data& p = *d.project;
    auto required = d.Required();
    ASSERT_EQ(required->rowCount, 3);
    EXPECT_EQ(required->GetReal(1, RequiredLengthReal::Length), 400.0);
    EXPECT_NEAR(required->GetReal(1, RequiredLengthReal::Uncarried), 150000.0, 1.0);
    EXPECT_NEAR(required->GetReal(1, RequiredLengthReal::MostCarried), 1.75 * 90.0 * 1.6 * 460.0, 0.5);
    EXPECT_TRUE(RequiredLengthRuns(*required, 1, false).empty());
    // The bearing check of a 400 mm support quotes that capacity.
    auto rows = BearingsWithSupportWidth(p, 1, 400.0);
    ASSERT_EQ(rows->rowCount, 3);
    EXPECT_NEAR(rows->GetReal(1, BearingRowReal::Capacity), 115920.0, 0.5);
}

// An I-joist support near the member's end is an intermediate support while
// its face lies more than 10 mm (setting 601) from the end, an end support
// from l >= 2 (d - 10); each length is checked, and searched, as the kind
// it makes. GJ 200-47 with rule data without the bearing-strength bound and
// an intermediate support's shortest length 89 mm: the web governs, te =
// min(0.54 x 47 + 7.35, 2 x (15 + 3) + 10) = 32.73 mm, 4.27631 x 32.73 x
// 0.8 / 1.3 = 86.132 N per mm: an end support carries 86.132 (29 + l), an
// intermediate one 86.132 (58 + l), each at most its value at the rule's
// longest length, 135 mm (14,125.6 N and 16,623.5 N); variant B adds
// 4.27631 x 380 x 0.8 / 1.3 = 1,000.0 N.
// - d = 40 mm, q = 4: R = 8,160 N; an end support from 60 mm, and below
//   60 mm an intermediate one is shorter than its 89 mm: 66 mm (8,182.5 N,
//   99.73 %; 65 mm 8,096.4 N, 100.79 %), not the 89 mm of an intermediate
//   support;
// - d = 100 mm, q = 7: R = 14,700 N; intermediate below 180 mm: 113 mm
//   (14,728.6 N, 99.81 %; 112 mm 14,642.4 N, 100.39 %) up to 179 mm; from
//   180 mm an end support carries at most 14,125.6 N (104.07 %): 113 to
//   179 mm. Variant B: 102 mm (14,721.3 N; 101 mm 14,635.2 N) and every
//   longer length (an end support carries 15,125.6 N);
// - d = 100 mm, q = 8: R = 16,800 N; no length carries it: the most is the
//   intermediate support's 16,623.5 N at 135 mm.
TEST(SupportChecks, IJoistNearAMembersEndIsCheckedAsTheKindItsLengthMakes)
{
    constexpr double perMm = 4.27631 * 32.73 * 0.8 / 1.3;  // 86.132 N
    {
        NearEndMember m(0, 40.0, 4.0, 50.0, JoistRuleWithoutBound);
        const auto runs = m.Named(0);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].from, 66.0);
        EXPECT_NEAR(m.UtilisationAt(0, 66.0), 100.0 * 8160.0 / (perMm * 95.0), 0.01);
        EXPECT_NEAR(m.UtilisationAt(0, 65.0), 100.0 * 8160.0 / (perMm * 94.0), 0.01);
        EXPECT_EQ(RunsText(runs), RunsText(m.Accepted(0)));
    }
    {
        NearEndMember m(0, 100.0, 7.0, 50.0, JoistRuleWithoutBound);
        const auto runs = m.Named(0);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].from, 113.0);
        EXPECT_EQ(runs[0].to, 179.0);
        EXPECT_EQ(RunsText(runs), RunsText(m.Accepted(1)));
        EXPECT_NEAR(m.UtilisationAt(0, 113.0), 100.0 * 14700.0 / (perMm * 171.0), 0.01);
        EXPECT_NEAR(m.UtilisationAt(0, 112.0), 100.0 * 14700.0 / (perMm * 170.0), 0.01);
        EXPECT_NEAR(m.UtilisationAt(0, 179.0), 100.0 * 14700.0 / (perMm * 193.0), 0.01);
        EXPECT_NEAR(m.UtilisationAt(0, 180.0), 100.0 * 14700.0 / (perMm * 164.0), 0.01);
        const auto runsB = m.Named(0, true);
        ASSERT_EQ(runsB.size(), 1u);
        EXPECT_EQ(runsB[0].from, 102.0);
        EXPECT_EQ(runsB[0].to, 500.0);
    }
    {
        NearEndMember m(0, 100.0, 8.0, 50.0, JoistRuleWithoutBound);
        auto t = Table(2);
        SupportChecks4(*m.project, *t, 0);
        ASSERT_EQ(t->rowCount, 2);
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(t->GetReal(r, RequiredLengthReal::Length), 135.0);
            EXPECT_NEAR(t->GetReal(r, RequiredLengthReal::Uncarried), 16800.0, 0.5);
            EXPECT_NEAR(t->GetReal(r, RequiredLengthReal::MostCarried), perMm * 193.0, 0.5);
        }
    }
}

// A notch over a support (type 1) bears over its own length where the
// support is longer: the lengths named for the support are those its
// bearing check accepts, each length bearing over the notch where it is
// longer. C24 45 x 195 under 10 N/mm: R = 20,000 N at the end support,
// kc,90 = 1.5, no spread toward the member's end and 30 mm toward the span,
// 1.5 x 45 x 1.538 = 103.85 N per mm of lef:
// - a 30 mm notch: lef = 30 + 30 = 60 mm, 6,230.8 N (321.0 %) over 30 mm and
//   over every longer support: no length carries 20,000 N, the notch
//   carries at most 6,230.8 N, over 30 mm and longer;
// - a 200 mm notch: lef = l + 30 >= 20,000 / 103.85 = 192.6 mm from 163 mm
//   (20,043 N, 99.79 %; 162 mm 19,939 N, 100.31 %), and every longer
//   support bears over the notch's 200 mm (23,885 N).
TEST(SupportChecks, NotchedSupportNeedsWhatItsNotchBearsOver)
{
    constexpr double perMm = 1.5 * 45.0 * fc90d;
    for (double notch : {30.0, 200.0}) {
        SCOPED_TRACE(notch);
        BearingBeam b(45.0, 10.0);
        QELPUU_data& p = *b.project;
        ASSERT_EQ(p.notches.AddRowFromText("n;1;1;0;0;0;0;20;" + std::to_string(notch) + ";0;0"), 1);
        auto required = Table(2);
        SupportChecks4(p, *required, 0);
        ASSERT_EQ(required->rowCount, 2);
        const std::vector<SupportLengthRun> runs = RequiredLengthRuns(*required, 0, false);
        if (notch == 30.0) {
            EXPECT_TRUE(runs.empty());
            EXPECT_EQ(required->GetReal(0, RequiredLengthReal::Length), 30.0);
            EXPECT_NEAR(required->GetReal(0, RequiredLengthReal::Uncarried), 20000.0, 0.5);
            EXPECT_NEAR(required->GetReal(0, RequiredLengthReal::MostCarried), 60.0 * perMm, 0.05);
            for (double width : {30.0, 163.0, 500.0}) {
                auto rows = BearingsWithSupportWidth(p, 0, width);
                EXPECT_NEAR(rows->GetReal(0, BearingRowReal::Utilisation), 321.0, 0.05) << width;
            }
        } else {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].from, 163.0);
            EXPECT_EQ(runs[0].to, 0.0);
            const struct {
                double width, lef;
            } checks[] = {{162.0, 192.0}, {163.0, 193.0}, {200.0, 230.0}, {500.0, 230.0}};
            for (const auto& c : checks) {
                auto rows = BearingsWithSupportWidth(p, 0, c.width);
                EXPECT_NEAR(rows->GetReal(0, BearingRowReal::Utilisation), 100.0 * 20000.0 / (c.lef * perMm), 0.005)
                    << c.width;
            }
        }
        // The other support, without a notch, as before: 163 mm.
        EXPECT_EQ(required->GetReal(1, RequiredLengthReal::Length), 163.0);
    }
}

// The same in every family, each length 1..500 mm tried as the notched
// support's length: the runs named are those the check accepts (the slab
// and glued families from 45 mm); where none carries, what the named length
// carries is the most any length carries by the check (an I-joist's from
// the length that bears over its rule's shortest length, 45 mm, below which
// the check asks for that length instead). Notches over the support's
// centre, and one 60 mm long beside it (from 10 to 70 mm): a support up to
// 20 mm long bears over its whole length, a longer one over the part of the
// notch it reaches.
TEST(SupportChecks, NotchedSupportInEveryFamilyIsNamedAsItsCheckTakesIt)
{
    const struct {
        int family;
        double q;
    } cases[] = {{1, 10.0}, {2, 10.0}, {3, 10.0}, {6, 10.0}, {4, 10.0}, {5, 10.0}, {0, 4.5}};
    const struct {
        double x, length;
    } notches[] = {{0.0, 60.0}, {0.0, 200.0}, {40.0, 60.0}};
    for (const auto& c : cases) {
        for (const auto& notch : notches) {
            SCOPED_TRACE(testing::Message() << "family " << c.family << ", notch " << notch.length << " at "
                                            << notch.x);
            NearEndMember m(c.family, 0.0, c.q, 45.0, [&](QELPUU_data& p) {
                ASSERT_EQ(p.notches.AddRowFromText("n;1;1;0;0;0;" + std::to_string(notch.x) + ";20;" +
                                                   std::to_string(notch.length) + ";0;0"),
                          1);
            });
            // An I-joist's lengths from the one that bears over 45 mm.
            double leastFrom = 1.0;
            while (c.family == 0 && m.project->SupportBearingLength(0.0, leastFrom) < 45.0)
                leastFrom += 1.0;
            double least = 0.0;
            std::vector<SupportLengthRun> expected = m.Accepted(0, &least, leastFrom);
            if (c.family >= 2 && !expected.empty())
                expected.front().from = std::max(expected.front().from, 45.0);
            EXPECT_EQ(RunsText(m.Named(0)), RunsText(expected));
            if (!expected.empty())
                continue;
            auto t = Table(2);
            SupportChecks4(*m.project, *t, 0);
            const double R = c.q * 2000.0;
            EXPECT_NEAR(t->GetReal(0, RequiredLengthReal::Uncarried), R, 0.5);
            EXPECT_NEAR(100.0 * R / t->GetReal(0, RequiredLengthReal::MostCarried), least, 1e-6);
            EXPECT_NEAR(m.UtilisationAt(0, t->GetReal(0, RequiredLengthReal::Length)), least, 1e-6);
        }
    }
}

// Every combination counts at every length named: a bearing sheet whose
// kc,90 falls to 1.0 above 200 mm where fc,90,d exceeds 1.6 N/mm2 (group 31,
// the line of kc90) bears differently in a permanent combination
// (fc,90,d = 2.5 x 0.6 / 1.3 = 1.154) than in a short-term one (2.5 x 0.9 /
// 1.3 = 1.731). C24 45 x 195 at its end supports, lef = l + 30:
// - permanent: 1.5 x 45 x 1.154 = 77.88 N per mm of lef;
// - short-term: 1.5 x 45 x 1.731 = 116.83 N up to 200 mm, 1.0 x 45 x 1.731
//   = 77.88 N above.
// Permanent 7.5 N/mm (R = 15,000 N) with short-term 10 N/mm (R = 20,000 N):
// the permanent one presses harder on its strength and carries from 163 mm
// (15,032 N); the short-term one up to 200 mm and then from 227 mm (20,016 N;
// 226 mm 19,938 N): 163 to 200 and 227 to 500 mm, 220 mm failing (102.7 %).
// Permanent 5 N/mm with short-term 10 N/mm: the short-term one leads,
// 142 mm (116.83 x 172 = 20,095 N) to 200 and 227 to 500 mm.
TEST(SupportChecks, EveryCombinationIsCheckedAtEveryLengthNamed)
{
    const struct {
        double permanent, shortTerm;
        const char* runs;
    } cases[] = {{7.5, 10.0, "163-200 227-500 "}, {5.0, 10.0, "142-200 227-500 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permanent);
        SupportProbe m;
        QELPUU_data& p = *m.project;
        SetSupportWidths(p, 100.0);
        ASSERT_EQ(p.bearingSheet.GetRow(31, 8), "if((material=2)*(L>400.000001)>0;1.0;kc_sheet)");
        ASSERT_GE(p.bearingSheet.SetRow(31, 8, "if((fc90d>1.6)*(L>200.000001)>0;1.0;kc_sheet)"), 0);
        const int g = m.AddUniformCase("Permanent", 0, c.permanent);
        const int s = m.AddUniformCase("Short", 3, c.shortTerm);
        m.AddCombination(DesignUltimate, {g});
        m.AddCombination(DesignUltimate, {s});
        m.Run();
        EXPECT_EQ(RunsText(m.Named(0)), c.runs);
        EXPECT_EQ(RunsText(m.Accepted(0)), c.runs);
        EXPECT_NEAR(m.UtilisationAt(0, 220.0), 100.0 * 20000.0 / (250.0 * 45.0 * 2.5 * 0.9 / 1.3), 0.01);
    }
}

// A rectangular notch over a support bears over the part of the support it
// covers whatever other notch or cut stands over the same support: another
// rectangular notch inside it, a top notch (type 11), a seat cut (types 2
// to 4) or their top shapes (12 to 14). C24 45 x 195 on supports 100 mm
// long under 10 N/mm: R = 20,000 N; a notch 60 mm long over support 1 at
// the member's end: lef = 60 + 0 + 30 = 90 mm (no timber beyond the end,
// 30 mm toward the span), C = 1.5 x 45 x 1.538 x 90 = 9,346.2 N, 214.0 %.
// Every longer support bears over the same 60 mm and a shorter one over
// less: no length carries 20,000 N, 60 mm carries at most 9,346.2 N.
TEST(BearingChecks, AnotherNotchOverTheSupportLeavesTheBearingOfItsRectangularNotch)
{
    constexpr double perMm = 1.5 * 45.0 * fc90d;
    for (const char* second : {"", "n2;1;1;0;0;0;0;20;20;0;0", "t;11;2;0;0;0;0;20;40;0;0", "c;2;1;0;0;0;0;20;0;0;0",
                               "s;3;1;0;0;0;0;0;40;0;0", "k;4;1;0;0;0;0;20;0;0;0", "t;12;2;0;0;0;0;20;0;0;0",
                               "s;13;2;0;0;0;0;0;40;0;0", "k;14;2;0;0;0;0;20;0;0;0"}) {
        SCOPED_TRACE(second);
        BearingBeam b(100.0, 10.0);
        QELPUU_data& p = *b.project;
        ASSERT_EQ(p.notches.AddRowFromText("n;1;1;0;0;0;0;20;60;0;0"), 1);
        if (*second) {
            ASSERT_EQ(p.notches.AddRowFromText(second), 1);
        }
        EXPECT_DOUBLE_EQ(p.SupportBearingLength(0.0, 100.0), 60.0);
        auto rows = b.Bearings();
        ASSERT_EQ(rows->rowCount, 2);
        EXPECT_NEAR(rows->GetReal(0, BearingRowReal::Utilisation), 100.0 * 20000.0 / (90.0 * perMm), 0.005);
        EXPECT_NEAR(rows->GetReal(0, BearingRowReal::SheetAnswers + 2), 90.0, 1e-6);  // lef
        auto required = Table(2);
        SupportChecks4(p, *required, 0);
        ASSERT_EQ(required->rowCount, 2);
        EXPECT_TRUE(RequiredLengthRuns(*required, 0, false).empty());
        EXPECT_EQ(required->GetReal(0, RequiredLengthReal::Length), 60.0);
        EXPECT_NEAR(required->GetReal(0, RequiredLengthReal::Uncarried), 20000.0, 0.5);
        EXPECT_NEAR(required->GetReal(0, RequiredLengthReal::MostCarried), 90.0 * perMm, 0.05);
        // The other support, without a notch: 163 mm (lef 193 mm).
        EXPECT_EQ(required->GetReal(1, RequiredLengthReal::Length), 163.0);
    }
}

// A rectangular notch 80 mm long moved along a support 100 mm long (C24
// 45 x 195, supports 500 mm from each end of a member 5,000 mm long, 4 N/mm:
// R = 10,000 N) bears over the part of the support it covers, c, wherever
// it stands: lef = c + min(30, c) on each side (the member goes on far
// beyond both faces), C = 1.5 x 45 x 1.538 x lef = 103.85 N per mm of lef.
// The bearing follows the notch: from the centre to 10 mm off it covers
// 80 mm (lef 140 mm, 68.78 %), 30 mm off 60 mm (lef 120 mm, 80.25 %), 39.9,
// 40.1 and 40.2 mm off 50.1, 49.9 and 49.8 mm (87.46, 87.62 and 87.70 %),
// 75 mm off 15 mm (lef 45 mm, 213.99 %); a notch that only touches the
// support's face, or lies beyond it, leaves the whole support (lef 160 mm,
// 60.19 %).
TEST(BearingChecks, ANotchBearsOverThePartOfTheSupportItCoversWhereverItStands)
{
    constexpr double perMm = 1.5 * 45.0 * fc90d;
    NearEndMember m(1, 500.0, 4.0, 100.0);
    QELPUU_data& p = *m.project;
    const struct {
        double offset, covered, lef;
    } cases[] = {{0.0, 80.0, 140.0},  {10.0, 80.0, 140.0},  {-30.0, 60.0, 120.0}, {39.9, 50.1, 110.1},
                 {40.1, 49.9, 109.9}, {40.2, 49.8, 109.8}, {-75.0, 15.0, 45.0}, {89.5, 0.5, 1.5},
                 {90.0, 100.0, 160.0}, {150.0, 100.0, 160.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        p.notches.Clear();
        char row[64];
        std::snprintf(row, sizeof row, "n;1;1;0;0;0;%.2f;20;80;0;0", 500.0 + c.offset);
        ASSERT_EQ(p.notches.AddRowFromText(row), 1);
        EXPECT_NEAR(p.SupportBearingLength(500.0, 100.0), c.covered, 1e-9);
        EXPECT_NEAR(m.UtilisationAt(0, 100.0), 100.0 * 10000.0 / (c.lef * perMm), 0.005);
    }
}

// Where the part a notch covers lies tells how far the member goes on
// beyond it. C24 45 x 195 on supports 100 mm long 50 mm from each end (the
// support from the member's end to 100 mm), 5 N/mm: R = 5 x 2,050 =
// 10,250 N; a notch 60 mm long:
// - from the end to 60 mm: no timber beyond toward the end, lef = 60 + 0 +
//   30 = 90 mm, 109.67 %;
// - from 20 to 80 mm: 20 mm beyond, lef = 110 mm, 89.73 %;
// - from 40 to 100 mm: 40 mm beyond, of which 30 count, lef = 120 mm,
//   82.25 %.
TEST(BearingChecks, TheSpreadBesideANotchIsTheTimberBeyondThePartItCovers)
{
    constexpr double perMm = 1.5 * 45.0 * fc90d;
    NearEndMember m(1, 50.0, 5.0, 100.0);
    QELPUU_data& p = *m.project;
    for (const auto& [x, lef] : {std::pair{30.0, 90.0}, std::pair{50.0, 110.0}, std::pair{70.0, 120.0}}) {
        SCOPED_TRACE(x);
        p.notches.Clear();
        ASSERT_EQ(p.notches.AddRowFromText("n;1;1;0;0;0;" + std::to_string(x) + ";20;60;0;0"), 1);
        auto rows = BearingsWithSupportWidth(p, 0, 100.0);
        ASSERT_GE(rows->rowCount, 1);
        EXPECT_NEAR(rows->GetReal(0, BearingRowReal::SheetAnswers + 2), lef, 1e-6);
        EXPECT_NEAR(rows->GetReal(0, BearingRowReal::Utilisation), 100.0 * 10250.0 / (lef * perMm), 0.005);
    }
}

// Under a bearing sheet whose kc,90 dips (group 31, the line of kc90: 1.5
// below 120 mm, 1.0 up to 160 mm, 1.75 above) the lengths named are those
// the check accepts, each length tried. By hand at 7.7 N/mm: R = 15,400 N,
// lef = l + 30 at the end supports, 45 x 1.538 = 69.23 N per mm of lef and
// of kc,90: below 120 mm 103.85 (l + 30) >= 15,400 from 119 mm (15,472 N,
// 99.53 %; 118 mm 15,369 N); 120 to 160 mm 69.23 (l + 30) carries at most
// 13,154 N (120 mm 148.3 %); above 160 mm 121.15 x 191 = 23,140 N: 119 mm
// alone and 161 to 500 mm. With a permanent case beside the medium-term
// one, every combination counts at every length.
TEST(SupportChecks, UnderASheetWhoseKc90DipsTheLengthsNamedAreThoseThatPass)
{
    const struct {
        double q, permanent;
        const char* runs;  // by hand, or null
    } cases[] = {{7.7, 0.0, "119-119 161-500 "}, {3.0, 0.0, nullptr}, {6.0, 0.0, nullptr}, {9.0, 0.0, nullptr},
                 {11.8, 0.0, nullptr}, {14.0, 0.0, nullptr}, {5.0, 5.0, nullptr}, {8.0, 3.0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q << " N/mm, permanent " << c.permanent);
        SupportProbe m;
        QELPUU_data& p = *m.project;
        SetSupportWidths(p, 100.0);
        ASSERT_GE(p.bearingSheet.SetRow(31, 8, "if(L<120;1.5;if(L<160.000001;1.0;1.75))"), 0);
        m.AddCombination(DesignUltimate, {m.AddUniformCase("Live", 2, c.q)});
        if (c.permanent > 0.0)
            m.AddCombination(DesignUltimate, {m.AddUniformCase("Dead", 0, c.permanent)});
        m.Run();
        const std::string accepted = RunsText(m.Accepted(0));
        EXPECT_EQ(RunsText(m.Named(0)), accepted);
        if (c.runs) {
            EXPECT_EQ(accepted, c.runs);
        }
    }
    SupportProbe m;
    SetSupportWidths(*m.project, 100.0);
    ASSERT_GE(m.project->bearingSheet.SetRow(31, 8, "if(L<120;1.5;if(L<160.000001;1.0;1.75))"), 0);
    m.AddCombination(DesignUltimate, {m.AddUniformCase("Live", 2, 7.7)});
    m.Run();
    EXPECT_NEAR(m.UtilisationAt(0, 120.0), 100.0 * 15400.0 / (150.0 * 45.0 * fc90d), 0.005);
}

// The rules the program ships are known to bound the capacity per
// millimetre in every family; a sheet changed in a line of them is not,
// whatever the line holds, and is known again once the line is back.
TEST(BearingSheet, TheShippedRulesAreKnownToBoundTheirCapacity)
{
    BearingBeam b;
    QELPUU_data& p = *b.project;
    for (int family : {1, 2, 3, 4, 5, 6})
        EXPECT_TRUE(BearingRulesKnownToBound(p, family)) << family;
    EXPECT_FALSE(BearingRulesKnownToBound(p, 0));
    const std::string kc90 = p.bearingSheet.GetRow(31, 8);
    ASSERT_GE(p.bearingSheet.SetRow(31, 8, kc90 + " "), 0);
    EXPECT_FALSE(BearingRulesKnownToBound(p, 1));
    EXPECT_TRUE(BearingRulesKnownToBound(p, 2));
    ASSERT_GE(p.bearingSheet.SetRow(31, 8, kc90), 0);
    EXPECT_TRUE(BearingRulesKnownToBound(p, 1));
    const std::string cap = p.bearingSheet.GetRow(331, 1);
    ASSERT_GE(p.bearingSheet.SetRow(331, 1, "B*L*fc90d2"), 0);
    EXPECT_FALSE(BearingRulesKnownToBound(p, 4));
    EXPECT_TRUE(BearingRulesKnownToBound(p, 5));
    ASSERT_GE(p.bearingSheet.SetRow(331, 1, cap), 0);
    // A method whose groups the sheet lacks is not.
    p.bearingMethod = 2;
    EXPECT_FALSE(BearingRulesKnownToBound(p, 1));
}

// An I-joist whose rule gives variant A no capacity (a groove depth of
// -8.5 mm makes the web measure te = -1 mm) fails its bearing check at
// every length, whichever variant the support takes, and variant B alone,
// 380 te-free millimetres above A, carries nothing either: at the stiffened
// support of an own structure no length is named for it.
TEST(SupportChecks, AnIJoistCarriesWhereItsCheckFindsBothVariantsCarrying)
{
    NearEndMember m(0, 100.0, 0.02, 50.0, [](QELPUU_data& p) {
        JoistRuleWithoutBound(p);
        std::vector<double> reals = p.joists.Row(p.joists.activeRow)->reals;
        reals[4] = -8.5;
        p.joists.SetRow(p.joists.activeRow, nullptr, reals, nullptr);
        std::vector<double> support = p.geometry.Row(0)->reals;
        support[GeometryReal::Stiffener] = 1.0;
        p.geometry.SetRow(0, nullptr, support, nullptr);
    });
    m.project->structureType = 4;
    EXPECT_EQ(RunsText(m.Accepted(0)), "");
    EXPECT_EQ(RunsText(m.Named(0, true)), "");
    EXPECT_EQ(RunsText(m.Named(0, false)), "");
}
