// Deflection checks, the deflection envelope and the functions-sheet
// factors, against the beam formula w = 5 q L^4 / (384 E I).
#include "designfixture.h"

#include "CheckDispatch.h"
#include "CheckRecords.h"
#include "Deflections.h"
#include "Envelopes.h"
#include "FunctionsSheetFactors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace designtest;

namespace {

constexpr double qk = 1.5;  // N/mm, one variable load case
// 5 * 1.5 * 4000^4 / (384 * 11000 * 27,805,781) = 16.347 mm
const double w = 5.0 * qk * std::pow(L, 4) / (384.0 * E * I);
// The model text carries positions to 0.001 mm and the solver solves in
// doubles: 0.1 % of the deflection.
constexpr double DeflectionTolerance = 0.02;  // [mm]

struct SlsBeam : DesignProject {
    explicit SlsBeam(const std::vector<Support>& supports = {{0.0}, {L}})
    {
        SetSupports(supports);
        project->coldSettings.ResetDeflectionSettings();
        project->coldSettings.AddAllowedDeflection("1;300;0");  // group 1, c1 (instantaneous, variable)
        live = AddUniformCase("Live", 2, qk);
        AddCombination(DesignServiceability, {live});  // group 1
        Run();
    }
    int live = 0;
};

} // namespace

TEST(DeflectionChecks, SimpleSpanAgainstLOver300)
{
    SlsBeam s;
    EXPECT_NEAR(w, 16.35, 0.005);
    SiirtymaTulosVektori results(10, 10);
    CalcDeflectionChecks(*s.project, -1, results);
    ASSERT_EQ(results.rowCount, 1);
    EXPECT_EQ(results.GetInt(0, DeflectionInt::Span), 1);
    EXPECT_EQ(results.GetInt(0, DeflectionInt::Limit), 1);
    EXPECT_EQ(results.GetInt(0, DeflectionInt::Location), BetweenSupports);
    EXPECT_NEAR(results.GetReal(0, DeflectionReal::X), L / 2.0, 0.01);
    EXPECT_NEAR(std::fabs(results.GetReal(0, DeflectionReal::Deflection)), w, DeflectionTolerance);
    // 100 w / (L / 300) = 122.6 %
    EXPECT_NEAR(results.GetReal(0, DeflectionReal::Utilisation), 122.6, 0.1);

    // The same for the one combination, and nothing for a combination that
    // does not exist.
    SiirtymaTulosVektori one(10, 10), none(10, 10);
    CalcDeflectionChecks(*s.project, 0, one);
    CalcDeflectionChecks(*s.project, 3, none);
    EXPECT_EQ(one.rowCount, 1);
    EXPECT_EQ(none.rowCount, 0);
}

// Rows at the rigid end supports are skipped; a spring at the first
// support brings its rows in. With k = 10 N/mm the settlement R / k =
// 3000 / 10 = 300 mm at x = 0 governs.
TEST(DeflectionChecks, ASpringAtTheFirstSupportBringsItsRowsIn)
{
    SlsBeam s({{0.0, FixityElasticY, 10.0}, {L}});
    SiirtymaTulosVektori results(10, 10);
    CalcDeflectionChecks(*s.project, -1, results);
    ASSERT_EQ(results.rowCount, 1);
    EXPECT_NEAR(results.GetReal(0, DeflectionReal::X), 0.0, 0.01);
    EXPECT_NEAR(std::fabs(results.GetReal(0, DeflectionReal::Deflection)), qk * L / 2.0 / 10.0, 0.05);
    EXPECT_NEAR(results.GetReal(0, DeflectionReal::Utilisation), 100.0 * 300.0 / (L / 300.0), 0.5);
}

// The rules of a point check, by hand: U = 100 |r| / M and 100 |r| / (l /
// D), the larger; cantilevers divided by their factor.
TEST(DeflectionChecks, PointRules)
{
    struct Case {
        const char* name;
        DeflectionPointInput in;
        DeflectionRules rules;
        double utilisation;
        double judgement = DeflectionJudged;
    };
    DeflectionRules defaults;
    DeflectionRules noPositiveInner = defaults;
    noPositiveInner.positiveInInnerSpans = 0;
    DeflectionRules noPositiveCantilever = defaults;
    noPositiveCantilever.positiveOnCantilevers = 0;
    DeflectionRules allowance = defaults;
    allowance.positiveCantileverAllowance = 3.0;
    DeflectionRules shortSpans = defaults;
    shortSpans.minimumInnerSpan = 2000.0;
    shortSpans.minimumCantilever = 500.0;
    const Case cases[] = {
        // 100 * 10 / (3000 / 300) = 100 %
        {"inner span L/300", {-10.0, 3000.0, BetweenSupports, 300.0, 0.0}, defaults, 100.0},
        // 100 * 10 / (1000 / 300) = 300 %, halved by the factor 2.0
        {"end cantilever", {-10.0, 1000.0, EndCantilever, 300.0, 0.0}, defaults, 150.0},
        {"start cantilever", {-10.0, 1000.0, StartCantilever, 300.0, 0.0}, defaults, 150.0},
        // 100 * 12 / 10 = 120 % against 100 * 12 / (3000 / 300) = 120 %
        {"limit in mm", {-12.0, 3000.0, BetweenSupports, 0.0, 10.0}, defaults, 120.0},
        {"the larger of both", {-12.0, 3000.0, BetweenSupports, 300.0, 20.0}, defaults, 120.0},
        {"neither limit", {-12.0, 3000.0, BetweenSupports, 0.0, 0.0}, defaults, 0.0, DeflectionUnlimited},
        {"P84 = 0: upward in an inner span", {5.0, 3000.0, BetweenSupports, 300.0, 0.0}, noPositiveInner, 0.0, DeflectionWaived},
        {"P84 = 0: downward still counts", {-5.0, 3000.0, BetweenSupports, 300.0, 0.0}, noPositiveInner, 50.0},
        {"P83 = 0: upward on a cantilever", {5.0, 1000.0, EndCantilever, 300.0, 0.0}, noPositiveCantilever, 0.0, DeflectionWaived},
        {"P85: small upward cantilever value", {2.0, 1000.0, EndCantilever, 300.0, 0.0}, allowance, 0.0, DeflectionWaived},
        {"P85: a larger one counts", {4.0, 1000.0, EndCantilever, 300.0, 0.0}, allowance, 60.0},
        {"P81: short inner span", {-10.0, 1500.0, BetweenSupports, 300.0, 0.0}, shortSpans, 0.0, DeflectionWaived},
        {"P82: short cantilever", {-10.0, 400.0, EndCantilever, 300.0, 0.0}, shortSpans, 0.0, DeflectionWaived},
        {"stiffness missing", {-1.0, 3000.0, BetweenSupports, 300.0, 0.0, true}, defaults, NoResultUtilisation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double judgement = 99.0;
        EXPECT_NEAR(DeflectionUtilisation(c.in, c.rules, &judgement), c.utilisation, 1e-9);
        EXPECT_EQ(judgement, c.judgement);
    }
}

// Identifier d = 10 (u - 1) + v; selector 8 adds the pre-camber parabola
// 4 w0 x (L - x) / L^2 on a simple single span only.
TEST(DeflectionChecks, IdentifiersAndPreCamber)
{
    const int ids[][3] = {{1, 1, 1}, {4, 1, 4}, {8, 1, 8}, {11, 2, 1}, {25, 3, 5}, {28, 3, 8}, {38, 4, 8}, {41, 0, 0}};
    for (const auto& id : ids) {
        EXPECT_EQ(DeflectionGroup(id[0]), id[1]) << id[0];
        EXPECT_EQ(DeflectionSelector(id[0]), id[2]) << id[0];
    }
    const std::array<double, 4> c{1.0, 2.0, -30.0, 4.0};
    double A = 0.0, B = 0.0;
    PreCamberTerms(true, 4000.0, 10.0, A, B);
    // At midspan the parabola is w0 = 10: -30 + 10.
    EXPECT_NEAR(SelectedDeflection(8, c, 2000.0, A, B), -20.0, 1e-9);
    // At a quarter: 4 * 10 * 1000 * 3000 / 4000^2 = 7.5.
    EXPECT_NEAR(SelectedDeflection(8, c, 1000.0, A, B), -22.5, 1e-9);
    PreCamberTerms(false, 4000.0, 10.0, A, B);  // two spans
    EXPECT_EQ(SelectedDeflection(8, c, 2000.0, A, B), -30.0);
    PreCamberTerms(true, 0.0, 10.0, A, B);  // no length: no parabola
    EXPECT_EQ(A, 0.0);
    EXPECT_EQ(B, 0.0);
    EXPECT_EQ(SelectedDeflection(5, c, 0.0, 0.0, 0.0), 3.0);    // c4 - c1
    EXPECT_EQ(SelectedDeflection(6, c, 0.0, 0.0, 0.0), -32.0);  // c3 - c2
    EXPECT_EQ(SelectedDeflection(7, c, 0.0, 0.0, 0.0), -33.0);  // c3 - (c4 - c1)
    EXPECT_EQ(SelectedDeflection(9, c, 0.0, 0.0, 0.0), 0.0);
}

// A beam of two spans of 2000 mm with an end cantilever of 1000 mm: the
// cantilever rows are of location 2, with their utilisation halved.
TEST(DeflectionChecks, EndCantileverReportsHalfTheUtilisation)
{
    SlsBeam s({{0.0}, {3000.0}});
    SiirtymaTulosVektori results(10, 10);
    CalcDeflectionChecks(*s.project, -1, results);
    int cantilever = -1;
    for (int r = 0; r < results.rowCount; ++r)
        if (results.GetInt(r, DeflectionInt::Location) == EndCantilever)
            cantilever = r;
    ASSERT_GE(cantilever, 0);
    EXPECT_EQ(results.GetInt(cantilever, DeflectionInt::Span), 2);
    const double tip = results.GetReal(cantilever, DeflectionReal::Deflection);
    EXPECT_NEAR(results.GetReal(cantilever, DeflectionReal::X), L, 0.01);
    // Span 2 is the cantilever of 1000 mm: 100 |tip| / (1000 / 300) / 2.
    EXPECT_NEAR(results.GetReal(cantilever, DeflectionReal::Utilisation),
                100.0 * std::fabs(tip) / (1000.0 / 300.0) / 2.0, 1e-6);
}

// A combination stiffness of 0 gives utilisation 999, never a silent 0.
TEST(DeflectionChecks, NoStiffnessFailsVisibly)
{
    SlsBeam s;
    QELPUU_data& p = *s.project;
    p.profiles.Clear();
    p.profiles.AddRowFromText("R;1;1;45.0;0.0;0;0;0;0;0;0;0;0");
    p.profiles.activeRow = 0;
    SiirtymaTulosVektori results(10, 10);
    CalcDeflectionChecks(p, -1, results);
    ASSERT_EQ(results.rowCount, 1);
    EXPECT_EQ(results.GetReal(0, DeflectionReal::Utilisation), NoResultUtilisation);
}

// With setting 62 = 1 the first functions-sheet factor 0.5 multiplies the
// factors of the permanent load cases by 1.5: c3 and c4 grow, c1 and c2
// (the variable cases only) do not.
TEST(DeflectionChecks, AdditionalCreepFactorOfThePermanentCases)
{
    DesignProject s;
    const int dead = s.AddUniformCase("Dead", 0, 1.0);
    const int live = s.AddUniformCase("Live", 2, qk);
    s.AddCombination(DesignServiceability, {dead, live});
    s.Run();
    QELPUU_data& p = *s.project;
    std::vector<std::string> sheet = {"[ ==== 1 ==== ]", "[ ==== 31 ==== ]", "[ ==== 2 ==== ]", "type", "SC",
                                      "angle", "[ ==== 13 ==== ]", "1", "1", "0", "[ ==== 200 ==== ]", "1",
                                      "[ ==== 201 ==== ]", "half", "[ ==== 211 ==== ]", "1/2",
                                      "[ ==== 301 ==== ]", "half", "[ ==== 302 ==== ]", "3"};
    ASSERT_EQ(p.functionsSheet.LoadFromStrings(sheet), 0);
    p.functionsSheet.LoadSheetVariables();

    auto midspan = [&](std::array<double, 4>& out) {
        std::unique_ptr<Qelvektori> c[4] = {Table(4), Table(4), Table(4), Table(4)};
        CombinationDeflections4(p, 0, *c[0], *c[1], *c[2], *c[3]);
        for (int r = 0; r < c[0]->rowCount; ++r)
            if (std::fabs(c[0]->GetReal(r, CurveReal::X) - L / 2.0) < 0.01) {
                for (int i = 0; i < 4; ++i)
                    out[static_cast<std::size_t>(i)] = c[i]->GetReal(r, CurveReal::InPlane);
                return;
            }
        ADD_FAILURE() << "no row at midspan";
    };
    std::array<double, 4> before{}, after{};
    p.settings.SetOrAdd(setting::AdditionalCreepFactor, 0.0);
    FunctionsSheetFactors(p);
    EXPECT_EQ(p.functionsSheetFactor1, 0.0);
    midspan(before);
    p.settings.SetOrAdd(setting::AdditionalCreepFactor, 1.0);
    FunctionsSheetFactors(p);
    EXPECT_DOUBLE_EQ(p.functionsSheetFactor1, 0.5);
    EXPECT_EQ(p.functionsSheetFactor2, 0.0);
    midspan(after);

    const double wDead = 5.0 * 1.0 * std::pow(L, 4) / (384.0 * E * I);  // 10.90 mm
    EXPECT_NEAR(std::fabs(before[0]), w, DeflectionTolerance);            // c1: live only
    EXPECT_NEAR(std::fabs(before[3]), w + wDead, DeflectionTolerance);    // c4: all
    EXPECT_DOUBLE_EQ(after[0], before[0]);
    EXPECT_DOUBLE_EQ(after[1], before[1]);
    EXPECT_NEAR(std::fabs(after[3]), w + 1.5 * wDead, DeflectionTolerance);
    EXPECT_GT(std::fabs(after[2]), std::fabs(before[2]) + 0.5 * wDead - DeflectionTolerance);

    // Setting 62 = 2 evaluates the second factor too.
    p.settings.SetOrAdd(setting::AdditionalCreepFactor, 2.0);
    FunctionsSheetFactors(p);
    EXPECT_DOUBLE_EQ(p.functionsSheetFactor2, 3.0);
}

TEST(FunctionsSheet, ShortSheetOrOtherSelectorGivesNoFactors)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int mode;
        double f1;
    };
    const std::vector<std::string> ten = {"[ ==== 200 ==== ]", "1", "[ ==== 301 ==== ]", "0.5", "[ ==== 302 ==== ]",
                                          "3", "[ ==== 1 ==== ]", "[ ==== 31 ==== ]", "[ ==== 2 ==== ]",
                                          "[ ==== 13 ==== ]"};
    std::vector<std::string> eleven = ten;
    eleven.push_back("[ ==== 501 ==== ]");
    std::vector<std::string> off = eleven;
    off[1] = "0";
    const Case cases[] = {{"ten lines", ten, 1, 0.0}, {"eleven lines", eleven, 1, 0.5},
                          {"selector 0", off, 1, 0.0}, {"setting 62 = 0", eleven, 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VarahtelyLaskenta sheet;
        ASSERT_EQ(sheet.LoadFromStrings(c.lines), 0);
        sheet.LoadSheetVariables();
        double f1 = -1.0, f2 = -1.0;
        EvaluateFunctionsSheet(sheet, c.mode, 1, 1, 0.0, f1, f2);
        EXPECT_EQ(f1, c.f1);
        EXPECT_EQ(f2, 0.0);
    }
}

// One combination: the deflection envelope's minimum and maximum agree.
TEST(DeflectionEnvelope, OneCombinationGivesEqualMinimumAndMaximum)
{
    SlsBeam s;
    auto minimum = Table(4), maximum = Table(4);
    CalcDeflectionEnvelope(*s.project, *minimum, *maximum, CurveReal::InPlane, 0);
    ASSERT_EQ(minimum->rowCount, 2 * s.project->resultPoints);
    ASSERT_EQ(maximum->rowCount, minimum->rowCount);
    double largest = 0.0;
    for (int r = 0; r < minimum->rowCount; ++r) {
        EXPECT_EQ(minimum->GetReal(r, CurveReal::InPlane), maximum->GetReal(r, CurveReal::InPlane));
        largest = std::max(largest, std::fabs(minimum->GetReal(r, CurveReal::InPlane)));
    }
    EXPECT_NEAR(largest, w, DeflectionTolerance);
    // A row outside the allowed-deflection table matches no group.
    CalcDeflectionEnvelope(*s.project, *minimum, *maximum, CurveReal::InPlane, 5);
    EXPECT_EQ(minimum->rowCount, 0);
}

// The curves of the combinations of one check share the work that does not
// depend on the combination (the stiffness ratios of a load-duration class,
// the creep factors of a load case): checking every combination at once
// stores exactly what checking them one by one stores, with and without
// shear deformation and psi-weighted creep.
TEST(DeflectionChecks, EveryCombinationAtOnceStoresWhatOneByOneStores)
{
    struct Case {
        int shear;
        double creepMethod;
    };
    for (const Case c : {Case{0, 1.0}, Case{1, 1.0}, Case{1, 2.0}}) {
        SCOPED_TRACE(testing::Message() << "shear " << c.shear << ", creep method " << c.creepMethod);
        DesignProject s;
        QELPUU_data& p = *s.project;
        p.shearInDeflections = c.shear;
        p.settings.SetOrAdd(setting::CreepMethod, c.creepMethod);
        p.coldSettings.ResetDeflectionSettings();
        for (const char* rule : {"1;300;0", "2;250;0", "13;200;0", "14;300;20", "27;250;0", "35;150;0", "38;300;0"})
            p.coldSettings.AddAllowedDeflection(rule);
        const int dead = s.AddUniformCase("Dead", 0, 1.0);
        const int live = s.AddUniformCase("Live", 2, qk);
        const int wind = s.AddUniformCase("Wind", 4, 0.6);
        KuormaYhdVektori& combinations = p.projectLoads.combinations;
        // Four groups, the variable cases with psi selectors 1..3, and
        // combinations of other load-duration classes in between.
        const std::vector<std::vector<std::array<double, 3>>> groups = {
            {{double(dead), 1.0, 0}, {double(live), 1.0, 1}},
            {{double(live), 1.0, 2}},
            {{double(dead), 1.0, 0}, {double(wind), 0.8, 3}, {double(live), 0.7, 2}},
            {{double(dead), 1.2, 0}, {double(wind), 1.0, 1}}};
        for (const auto& factors : groups) {
            const int index = combinations.CountCombinations(-1);
            combinations.AddCombination(index, DesignServiceability, index + 1);
            for (const auto& f : factors)
                combinations.AddFactor(index, static_cast<int>(f[0]), f[1], static_cast<int>(f[2]));
        }
        s.Run();
        const int count = p.workingLoads.combinations.CountCombinations(-1);
        ASSERT_GE(count, 4);

        SiirtymaTulosVektori all(10, 10), oneByOne(10, 10);
        DeflectionChecks4(p, -1, all);
        for (int k = 0; k < count; ++k)
            DeflectionChecks4(p, k, oneByOne);
        ASSERT_GT(all.rowCount, 4);
        ASSERT_EQ(all.rowCount, oneByOne.rowCount);
        for (int r = 0; r < all.rowCount; ++r) {
            for (int i = 0; i < all.IntCount(); ++i)
                EXPECT_EQ(all.GetInt(r, i), oneByOne.GetInt(r, i)) << "row " << r << ", integer " << i;
            for (int i = 0; i < all.RealCount(); ++i) {
                const double a = all.GetReal(r, i), b = oneByOne.GetReal(r, i);
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "row " << r << ", real " << i << ": " << a << ", " << b;
            }
        }
    }
}

// A support within 0.1 mm of an end (a distance of exactly 0.1 mm included,
// however the member's length rounds) leaves no cantilever there: the
// member has one span, every row is of span 1 between the supports, and it
// is judged as the simple span (122.6 % against L / 300). An overhang of
// 1 mm is a cantilever of its own (span 2).
TEST(DeflectionChecks, ASupportWithinATenthOfAMillimetreOfAnEndLeavesNoCantilever)
{
    struct Case {
        const char* name;
        std::vector<Support> supports;
        double length;
        int spans;
    };
    const Case cases[] = {
        {"none", {{0.0}, {L}}, L, 1},
        {"end 0.05", {{0.0}, {L}}, L + 0.05, 1},
        {"end 0.1", {{0.0}, {L}}, L + 0.1, 1},
        {"start 0.05", {{0.05}, {L + 0.05}}, L + 0.05, 1},
        {"start 0.1", {{0.1}, {L + 0.1}}, L + 0.1, 1},
        {"both 0.1", {{0.1}, {L + 0.1}}, L + 0.2, 1},
        {"end 1", {{0.0}, {L}}, L + 1.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlsBeam s(c.supports);
        s.SetSupports(c.supports, c.length);
        s.Run();
        EXPECT_EQ(s.project->geometry.SpanCount(), c.spans);
        SiirtymaTulosVektori results(10, 10);
        CalcDeflectionChecks(*s.project, -1, results);
        ASSERT_GE(results.rowCount, 1);
        double largest = 0.0;
        for (int r = 0; r < results.rowCount; ++r) {
            EXPECT_GE(results.GetInt(r, DeflectionInt::Span), 1);
            EXPECT_LE(results.GetInt(r, DeflectionInt::Span), c.spans);
            if (c.spans == 1)
                EXPECT_EQ(results.GetInt(r, DeflectionInt::Location), BetweenSupports);
            EXPECT_EQ(results.GetReal(r, DeflectionReal::Judgement), DeflectionJudged);
            largest = std::max(largest, results.GetReal(r, DeflectionReal::Utilisation));
        }
        if (c.spans == 1)
            EXPECT_NEAR(largest, 122.6, 0.2);
    }
}
