// Forces and reactions of one combination from the solved frame models, and
// the dispatch operations, on the beam of the design fixture.
#include "designfixture.h"

#include "CheckDispatch.h"
#include "CheckRecords.h"
#include "CombinationResults.h"
#include "Deflections.h"
#include "Envelopes.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

using namespace designtest;

namespace {

// ULS: qd = 2.0 N/mm on the simple span L = 4000 mm.
constexpr double qd = 2.0;
constexpr double MidspanMoment = qd * L * L / 8.0;  // 4.0e6 Nmm
constexpr double EndShear = qd * L / 2.0;           // 4000 N
// The solver's results carry round-off of the band solution; the model text
// writes node positions to 0.001 mm.
constexpr double MomentTolerance = 1.0;  // [Nmm]
constexpr double ForceTolerance = 0.01;  // [N]

struct UlsBeam : DesignProject {
    UlsBeam()
    {
        live = AddUniformCase("Live", 2, qd);
        AddCombination(DesignUltimate, {live});
        Run();
    }
    int live = 0;
};

int RowAt(const Qelvektori& t, double x, int nth = 0)
{
    for (int r = 0; r < t.rowCount; ++r)
        if (std::fabs(t.GetReal(r, 0) - x) < 0.01 && nth-- == 0)
            return r;
    return -1;
}

} // namespace

TEST(CombinationForces, SimpleSpanUnderUniformLoadGivesTheBeamFormulas)
{
    UlsBeam s;
    QELPUU_data& p = *s.project;
    ASSERT_EQ(p.resultPoints % 2, 0);
    auto forces = Table(ForceReal::Count);
    CalcCombinationForces(p, 0, -1, *forces);
    ASSERT_EQ(forces->rowCount, 2 * p.resultPoints);
    // Two rows per element: every inner node twice.
    EXPECT_EQ(forces->GetReal(0, ForceReal::X), 0.0);
    EXPECT_NEAR(forces->GetReal(forces->rowCount - 1, ForceReal::X), L, 0.01);
    EXPECT_DOUBLE_EQ(forces->GetReal(1, ForceReal::X), forces->GetReal(2, ForceReal::X));
    const int mid = RowAt(*forces, L / 2.0);
    ASSERT_GE(mid, 0);
    EXPECT_EQ(RowAt(*forces, L / 2.0, 1), mid + 1);
    EXPECT_NEAR(forces->GetReal(mid, ForceReal::Mz), MidspanMoment, MomentTolerance);
    EXPECT_NEAR(forces->GetReal(mid + 1, ForceReal::Mz), MidspanMoment, MomentTolerance);
    EXPECT_NEAR(std::fabs(forces->GetReal(0, ForceReal::Vy)), EndShear, ForceTolerance);
    EXPECT_NEAR(std::fabs(forces->GetReal(forces->rowCount - 1, ForceReal::Vy)), EndShear, ForceTolerance);
    EXPECT_NEAR(forces->GetReal(mid, ForceReal::Vy), 0.0, ForceTolerance);
    EXPECT_NEAR(forces->GetReal(mid, ForceReal::N), 0.0, ForceTolerance);

    auto reactions = Table(ReactionReal::Count);
    CalcCombinationSupportReactions(p, 0, -1, *reactions, 0, ReactionGlobalAxes);
    ASSERT_EQ(reactions->rowCount, 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_NEAR(reactions->GetReal(r, ReactionReal::Fy), EndShear, ForceTolerance);  // 4.0 kN
        EXPECT_NEAR(reactions->GetReal(r, ReactionReal::Fx), 0.0, ForceTolerance);
    }
    // Member axes at pitch 0 are the global axes.
    auto member = Table(ReactionReal::Count);
    CalcCombinationSupportReactions(p, 0, -1, *member, 0, ReactionMemberAxes);
    ASSERT_EQ(member->rowCount, 2);
    EXPECT_NEAR(member->GetReal(0, ReactionReal::Fy), EndShear, ForceTolerance);
}

// The combination's factors scale the load cases; a load case alone takes
// the factor 1.0.
TEST(CombinationForces, CombinationFactorsAndLoadCaseMode)
{
    DesignProject s;
    const int dead = s.AddUniformCase("Dead", 0, 1.0);
    const int live = s.AddUniformCase("Live", 2, qd);
    s.AddCombination(DesignUltimate, {dead}, 1.35);
    s.AddCombination(DesignUltimate, {dead, live}, 1.5);
    s.Run();
    QELPUU_data& p = *s.project;
    struct Case {
        int a, b;
        double q;  // the total load the case adds up [N/mm]
    };
    const Case cases[] = {{0, -1, 1.35 * 1.0}, {1, -1, 1.5 * (1.0 + qd)}, {-1, 0, 1.0}, {-1, 1, qd}, {7, 1, qd}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        auto forces = Table(ForceReal::Count);
        CalcCombinationForces(p, c.a, c.b, *forces);
        const int mid = RowAt(*forces, L / 2.0);
        ASSERT_GE(mid, 0);
        EXPECT_NEAR(forces->GetReal(mid, ForceReal::Mz), c.q * L * L / 8.0, MomentTolerance);
        auto reactions = Table(ReactionReal::Count);
        CalcCombinationSupportReactions(p, c.a, c.b, *reactions, 0, ReactionGlobalAxes);
        ASSERT_EQ(reactions->rowCount, 2);
        EXPECT_NEAR(reactions->GetReal(1, ReactionReal::Fy), c.q * L / 2.0, ForceTolerance);
    }
}

// An invalid combination and load case, or an analysis that is not current,
// leave empty tables.
TEST(CombinationForces, NothingToAddUpLeavesEmptyTables)
{
    UlsBeam s;
    QELPUU_data& p = *s.project;
    struct Case {
        const char* name;
        int a, b, calculated;
    };
    const Case cases[] = {{"no combination or case", 5, 3, 1},
                          {"negative indexes", -1, -1, 1},
                          {"analysis not current", 0, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.calculated = c.calculated;
        auto forces = Table(ForceReal::Count);
        auto reactions = Table(ReactionReal::Count);
        const double old[6] = {1, 2, 3, 4, 5, 6};
        forces->AddRow(nullptr, old, nullptr);
        reactions->AddRow(nullptr, old, nullptr);
        CalcCombinationForces(p, c.a, c.b, *forces);
        CalcCombinationSupportReactions(p, c.a, c.b, *reactions, 1, ReactionGlobalAxes);
        EXPECT_EQ(forces->rowCount, 0);
        EXPECT_EQ(reactions->rowCount, 0);
    }
}

// Given forces of a user point (kind 1) replace the analysed ones at its x,
// in the combinations of its load-duration class only.
TEST(CombinationForces, UserPointForcesReplaceOnlyInTheirDurationClass)
{
    DesignProject s;
    const int dead = s.AddUniformCase("Dead", 0, qd);  // class 1 (permanent)
    const int live = s.AddUniformCase("Live", 2, qd);  // class 3
    s.AddCombination(DesignUltimate, {dead});
    s.AddCombination(DesignUltimate, {dead, live});
    QELPUU_data& p = *s.project;
    const char* name[] = {"P"};
    int ints[5] = {};
    ints[UserPointInt::Kind] = UserPointGivenForces;
    ints[UserPointInt::DurationClass] = 2;  // class 3
    double reals[10] = {};
    reals[UserPointReal::X] = L / 2.0;
    reals[UserPointReal::Mz] = 7.0;   // kNm
    reals[UserPointReal::Vy] = 3.0;   // kN
    reals[UserPointReal::N] = -2.0;   // kN
    p.userPoints.AddRow(name, reals, ints);
    s.Run();

    auto forces = Table(ForceReal::Count);
    CalcCombinationForces(p, 1, -1, *forces);
    const int mid = RowAt(*forces, L / 2.0);
    ASSERT_GE(mid, 0);
    for (int r : {mid, mid + 1}) {
        EXPECT_DOUBLE_EQ(forces->GetReal(r, ForceReal::Mz), 7.0e6);
        EXPECT_DOUBLE_EQ(forces->GetReal(r, ForceReal::Vy), 3000.0);
        EXPECT_DOUBLE_EQ(forces->GetReal(r, ForceReal::N), -2000.0);
    }
    // Combination 0 is of class 1, and load-case mode takes no user points.
    CalcCombinationForces(p, 0, -1, *forces);
    EXPECT_NEAR(forces->GetReal(mid, ForceReal::Mz), MidspanMoment, MomentTolerance);
    CalcCombinationForces(p, -1, live, *forces);
    EXPECT_NEAR(forces->GetReal(mid, ForceReal::Mz), MidspanMoment, MomentTolerance);
}

// The plain rows the member checks read are the rows of the force table,
// to the bit: in combination mode with a user point's given forces, in
// load-case mode, and empty where nothing is added up.
TEST(CombinationForces, PlainRowsAreTheTableRows)
{
    DesignProject s;
    const int dead = s.AddUniformCase("Dead", 0, qd);
    const int live = s.AddUniformCase("Live", 2, qd);
    s.AddCombination(DesignUltimate, {dead});
    s.AddCombination(DesignUltimate, {dead, live}, 1.5);
    QELPUU_data& p = *s.project;
    const char* name[] = {"P"};
    int ints[5] = {};
    ints[UserPointInt::Kind] = UserPointGivenForces;
    ints[UserPointInt::DurationClass] = 2;
    double reals[10] = {};
    reals[UserPointReal::X] = L / 2.0;
    reals[UserPointReal::Mz] = 7.0;
    p.userPoints.AddRow(name, reals, ints);
    s.Run();
    const std::pair<int, int> selections[] = {{0, -1}, {1, -1}, {-1, live}, {-1, -1}};
    for (const auto& [a, b] : selections) {
        SCOPED_TRACE(testing::Message() << a << ", " << b);
        auto forces = Table(ForceReal::Count);
        CombinationForces4(p, a, b, *forces);
        std::vector<CombinationForceRow> rows;
        CombinationForceRows(p, a, b, rows);
        ASSERT_EQ(static_cast<int>(rows.size()), forces->rowCount);
        for (int r = 0; r < forces->rowCount; ++r)
            EXPECT_EQ(std::memcmp(rows[static_cast<std::size_t>(r)].data(), forces->Row(r)->reals.data(),
                                  sizeof(double) * ForceReal::Count),
                      0)
                << "row " << r;
    }
}

// Version 3 has no bodies: every dispatch operation leaves each table it is
// given as it was. Version 4 forwards (the operations whose bodies this
// library holds change the tables of the solved beam).
TEST(CheckDispatch, OnlyVersion4Forwards)
{
    UlsBeam s;
    QELPUU_data& p = *s.project;
    p.coldSettings.ResetDeflectionSettings();
    p.coldSettings.AddAllowedDeflection("11;300;0");  // group 2: the second combination's
    s.AddCombination(DesignServiceability, {s.live});
    ASSERT_EQ(RunAnalysis(p, s.texts), 0);

    struct Tables {
        std::unique_ptr<Qelvektori> t1 = Table(ForceReal::Count), t2 = Table(ForceReal::Count);
        std::unique_ptr<Qelvektori> perClass1 = Table(36), perClass2 = Table(36);
        SiirtymaTulosVektori deflections{10, 10};
        JannitysTulosVektori member{10, 10};
        ReikaJanTulosVektori location{10, 10};
    };
    struct Op {
        const char* name;
        std::function<void(Tables&)> call;
        bool forwardsHere;  // the body is in this library
    };
    const std::vector<Op> ops = {
        {"CalcSupportReactionEnvelope",
         [&](Tables& t) { CalcSupportReactionEnvelope(p, *t.t1, *t.t2, t.perClass1.get(), t.perClass2.get(), 1, 0, 1); },
         true},
        {"CalcDeflectionEnvelope", [&](Tables& t) { CalcDeflectionEnvelope(p, *t.t1, *t.t2, 2, 0); }, true},
        {"CalcForceEnvelope", [&](Tables& t) { CalcForceEnvelope(p, *t.t1, *t.t2, 1); }, true},
        {"CalcCombinationForces", [&](Tables& t) { CalcCombinationForces(p, 0, -1, *t.t1); }, true},
        {"CalcCombinationSupportReactions",
         [&](Tables& t) { CalcCombinationSupportReactions(p, 0, -1, *t.t1, 0, 1); }, true},
        {"CalcBearingChecks", [&](Tables& t) { CalcBearingChecks(p, *t.t1); }, false},
        {"CalcSupportChecks", [&](Tables& t) { CalcSupportChecks(p, *t.t1, 1); }, false},
        {"CalcDeflectionChecks", [&](Tables& t) { CalcDeflectionChecks(p, -1, t.deflections); }, true},
        {"CalcMemberChecks", [&](Tables& t) { CalcMemberChecks(p, 0, t.member, &t.location); }, false},
    };
    // One sentinel row in every table.
    auto fill = [](Tables& t) {
        const double reals[36] = {-7.0, -7.0, -7.0, -7.0, -7.0, -7.0, -7.0};
        const int ints[5] = {77, 77, 0, 0, 0};
        for (Qelvektori* q : {t.t1.get(), t.t2.get(), t.perClass1.get(), t.perClass2.get()})
            q->AddRow(nullptr, reals, nullptr);
        t.deflections.StoreIfGreater(reals, ints);
        t.member.StoreIfGreater(reals, ints);
        t.location.StoreIfGreater(reals, ints);
    };
    auto untouched = [](const Tables& t) {
        for (const Qelvektori* q : {static_cast<const Qelvektori*>(t.t1.get()), static_cast<const Qelvektori*>(t.t2.get()),
                                    static_cast<const Qelvektori*>(t.perClass1.get()),
                                    static_cast<const Qelvektori*>(t.perClass2.get()),
                                    static_cast<const Qelvektori*>(&t.deflections),
                                    static_cast<const Qelvektori*>(&t.member),
                                    static_cast<const Qelvektori*>(&t.location)})
            if (q->rowCount != 1 || q->GetReal(0, 0) != -7.0)
                return false;
        return true;
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        p.designCodeVersion = 3;
        Tables t3;
        fill(t3);
        op.call(t3);
        EXPECT_TRUE(untouched(t3));
        p.designCodeVersion = 4;
        Tables t4;
        fill(t4);
        op.call(t4);
        if (op.forwardsHere) {
            EXPECT_FALSE(untouched(t4));
        }
    }
}

// One combination: the force and reaction envelopes' minimum and maximum
// agree row by row and hold the combination's values.
TEST(Envelopes, OneCombinationGivesEqualMinimumAndMaximum)
{
    UlsBeam s;
    QELPUU_data& p = *s.project;
    auto minimum = Table(ForceReal::Count), maximum = Table(ForceReal::Count);
    CalcForceEnvelope(p, *minimum, *maximum, DesignUltimate);
    ASSERT_EQ(minimum->rowCount, 2 * p.resultPoints);
    ASSERT_EQ(maximum->rowCount, minimum->rowCount);
    for (int r = 0; r < minimum->rowCount; ++r)
        for (int c = 0; c < ForceReal::Count; ++c)
            EXPECT_EQ(minimum->GetReal(r, c), maximum->GetReal(r, c)) << r << " " << c;
    const int mid = RowAt(*maximum, L / 2.0);
    ASSERT_GE(mid, 0);
    EXPECT_NEAR(maximum->GetReal(mid, ForceReal::Mz), MidspanMoment, MomentTolerance);
    // A force that is 0 in every combination is 0 in both, never a start value.
    EXPECT_EQ(maximum->GetReal(mid, ForceReal::T), 0.0);

    auto rmin = Table(ReactionReal::Count), rmax = Table(ReactionReal::Count);
    CalcSupportReactionEnvelope(p, *rmin, *rmax, nullptr, nullptr, DesignUltimate, 0, ReactionGlobalAxes);
    ASSERT_EQ(rmin->rowCount, 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_NEAR(rmin->GetReal(r, ReactionReal::Fy), EndShear, ForceTolerance);
        EXPECT_EQ(rmin->GetReal(r, ReactionReal::Fy), rmax->GetReal(r, ReactionReal::Fy));
    }
    // No serviceability combination: empty envelopes.
    CalcForceEnvelope(p, *minimum, *maximum, DesignServiceability);
    EXPECT_EQ(minimum->rowCount, 0);
}

// Per-class reaction envelopes take each combination in the six columns of
// its load-duration class; a class outside 1..6 has no columns and is left
// out of them (never written past the table's columns).
TEST(Envelopes, PerClassReactionsStayInsideTheirColumns)
{
    struct Case {
        int durationClass;  // 0-based, of the only load case
        bool inTable;
    };
    for (const Case c : {Case{2, true}, Case{6, false}}) {
        SCOPED_TRACE(c.durationClass);
        DesignProject s;
        const int k = s.AddUniformCase("Q", c.durationClass, qd);
        s.AddCombination(DesignUltimate, {k});
        s.Run();
        auto rmin = Table(ReactionReal::Count), rmax = Table(ReactionReal::Count);
        auto cmin = Table(6 * EnvelopeDurationClasses), cmax = Table(6 * EnvelopeDurationClasses);
        CalcSupportReactionEnvelope(*s.project, *rmin, *rmax, cmin.get(), cmax.get(), DesignUltimate, 0,
                                    ReactionGlobalAxes);
        ASSERT_EQ(rmax->rowCount, 2);
        EXPECT_NEAR(rmax->GetReal(0, ReactionReal::Fy), EndShear, ForceTolerance);
        if (!c.inTable) {
            EXPECT_EQ(cmin->rowCount, 0);
            EXPECT_EQ(cmax->rowCount, 0);
            continue;
        }
        ASSERT_EQ(cmax->rowCount, 2);
        const int D = c.durationClass + 1;
        for (int col = 0; col < 6 * EnvelopeDurationClasses; ++col) {
            const bool own = col >= 6 * (D - 1) && col < 6 * D;
            if (own)
                EXPECT_EQ(cmax->GetReal(0, col), rmax->GetReal(0, col - 6 * (D - 1))) << col;
            else
                EXPECT_EQ(cmax->GetReal(0, col), -ReactionEnvelopeStart) << col;
        }
    }
}

// A connector link: u = 100 |F| / (Rk kmod / gammaM). A partial factor of 0
// or below, or one that is not a number, gives no sound capacity: 999.
TEST(ConnectorCheck, UtilisationAndBadPartialFactor)
{
    struct Case {
        const char* name;
        ConnectorInput in;
        double utilisation;
        double capacity;
    };
    // 4010 * 0.8 / 1.3 = 2467.69 N; 100 * 1200 / 2467.69 = 48.63 %
    const Case cases[] = {
        {"sound", {4010.0, 0.8, 1.3, -1200.0}, 100.0 * 1200.0 / (4010.0 * 0.8 / 1.3), 4010.0 * 0.8 / 1.3},
        {"gammaM 0", {4010.0, 0.8, 0.0, 1200.0}, NoResultUtilisation, 0.0},
        {"gammaM negative", {4010.0, 0.8, -1.3, 1200.0}, NoResultUtilisation, 0.0},
        {"gammaM not a number", {4010.0, 0.8, std::nan(""), 1200.0}, NoResultUtilisation, 0.0},
        {"kmod 0", {4010.0, 0.0, 1.3, 1200.0}, NoResultUtilisation, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ConnectorResult r = ConnectorCheck(c.in);
        EXPECT_NEAR(r.utilisation, c.utilisation, 1e-9);
        EXPECT_NEAR(r.capacity, c.capacity, 1e-9);
    }
}

// Deflection curves and checks of an invalid combination or of an analysis
// that is not current are empty; connector parts do not change.
TEST(CombinationForces, NothingToAddUpLeavesDeflectionsAndConnectorsAlone)
{
    UlsBeam s;
    QELPUU_data& p = *s.project;
    const char* texts[] = {"clip", " ", " "};
    const int ints[] = {LisaOsatVektori::Clip};
    const double reals[] = {2000.0, 2000.0, 0.0, 0.0, 4010.0, 12.0, 3.0, 4.0};
    p.additionalParts.AddRow(texts, reals, ints);
    for (int calculated : {1, 0}) {
        SCOPED_TRACE(calculated);
        p.calculated = calculated;
        std::unique_ptr<Qelvektori> c[4] = {Table(4), Table(4), Table(4), Table(4)};
        const double old[4] = {1, 2, 3, 4};
        for (auto& t : c)
            t->AddRow(nullptr, old, nullptr);
        CombinationDeflections4(p, calculated == 1 ? 9 : 0, *c[0], *c[1], *c[2], *c[3]);
        for (auto& t : c)
            EXPECT_EQ(t->rowCount, 0);
        SiirtymaTulosVektori results(10, 10);
        CalcDeflectionChecks(p, calculated == 1 ? 9 : -1, results);
        EXPECT_EQ(results.rowCount, 0);
        ConnectorUtilisation4(p, calculated == 1 ? 9 : 0, calculated == 1 ? 9 : -1);
        EXPECT_EQ(p.additionalParts.GetReal(0, PartReal::Utilisation), 12.0);
        EXPECT_EQ(p.additionalParts.GetReal(0, PartReal::Force1), 3.0);
    }
}

// Lateral supports of code 6004000: one at the first support takes that
// support's reaction across the member plane (the support's own row shows
// 0); one in the span is a solver support of its own, numbered after the
// supports. A uniform load qz = 1 N/mm across the plane on the supports at
// 0, 2000 (lateral) and 4000 mm: two equal spans l = 2000 mm give 0.375 q l
// = 750 N at the ends and 1.25 q l = 2500 N in the middle.
TEST(CombinationSupportReactions, LateralSupportsTakeTheReactionAcrossThePlane)
{
    DesignProject s;
    QELPUU_data& p = *s.project;
    const int c = p.projectLoads.LoadCaseCount();
    p.projectLoads.AddLoadCase("Wind", 3, 0.6, 0.2, 0.0);
    p.projectLoads.AddLoad("qz", c, LoadLine, 3, LocationAlongMember, 0, 1.0, 1.0, 0.0, LoadEndAtMemberEnd);
    s.AddCombination(DesignUltimate, {c});
    for (double x : {0.0, L / 2.0}) {
        const char* name[] = {" "};
        int ints[2] = {};
        ints[LateralInt::Type] = 1;
        ints[LateralInt::Restraint] = LateralBothEdgesAtSupport;
        double reals[5] = {};
        reals[LateralReal::X] = x;
        p.lateralSupports.AddRow(name, reals, ints);
    }
    s.Run();
    auto reactions = Table(ReactionReal::Count);
    CalcCombinationSupportReactions(p, 0, -1, *reactions, 1, ReactionGlobalAxes);
    ASSERT_EQ(reactions->rowCount, 4);
    EXPECT_EQ(reactions->GetReal(0, ReactionReal::Fz), 0.0);
    EXPECT_NEAR(std::fabs(reactions->GetReal(1, ReactionReal::Fz)), 750.0, ForceTolerance);
    EXPECT_NEAR(std::fabs(reactions->GetReal(2, ReactionReal::Fz)), 750.0, ForceTolerance);
    EXPECT_EQ(reactions->GetReal(2, ReactionReal::Fy), 0.0);
    EXPECT_NEAR(std::fabs(reactions->GetReal(3, ReactionReal::Fz)), 2500.0, ForceTolerance);
    // Without the lateral rows the component at the first support is dropped.
    CalcCombinationSupportReactions(p, 0, -1, *reactions, 0, ReactionGlobalAxes);
    ASSERT_EQ(reactions->rowCount, 2);
    EXPECT_EQ(reactions->GetReal(0, ReactionReal::Fz), 0.0);
}

// A per-class table sized for seven load-duration classes takes a
// combination of class 7 in its own six columns (a fixed width of six
// classes used to leave it out).
TEST(Envelopes, PerClassTableSizedFromTheClassCount)
{
    DesignProject s;
    const int k = s.AddUniformCase("Q", 6, qd);
    s.AddCombination(DesignUltimate, {k});
    s.Run();
    auto rmin = Table(ReactionReal::Count), rmax = Table(ReactionReal::Count);
    auto cmin = Table(6 * 7), cmax = Table(6 * 7);
    CalcSupportReactionEnvelope(*s.project, *rmin, *rmax, cmin.get(), cmax.get(), DesignUltimate, 0,
                                ReactionGlobalAxes);
    ASSERT_EQ(cmax->rowCount, 2);
    EXPECT_NEAR(cmax->GetReal(0, 36 + ReactionReal::Fy), EndShear, ForceTolerance);
    EXPECT_NEAR(cmin->GetReal(1, 36 + ReactionReal::Fy), EndShear, ForceTolerance);
    EXPECT_EQ(cmax->GetReal(0, ReactionReal::Fy), -ReactionEnvelopeStart);
}

// Two support rows at one place (a file may hold them) are one support: the
// frame model holds the first, which carries the reaction there, and the
// other carries nothing. On supports at 0, 2000 and 4000 mm under q = 1
// N/mm: 0.375 q l = 750 N at the ends and 1.25 q l = 2500 N in the middle
// (l = 2000 mm), each answered at its own support, whatever the gap up to
// 0.1 mm.
TEST(CombinationSupportReactions, TwoSupportsAtOnePlaceAreOne)
{
    for (const double gap : {0.0, 0.05, 0.1}) {
        SCOPED_TRACE(gap);
        DesignProject s;
        QELPUU_data& p = *s.project;
        s.SetSupports({{0.0}, {L / 2.0}, {L / 2.0 + gap}, {L}});
        s.AddCombination(DesignUltimate, {s.AddUniformCase("q", 0, 1.0)});
        s.Run();
        auto reactions = Table(ReactionReal::Count);
        CalcCombinationSupportReactions(p, 0, -1, *reactions, 0, ReactionGlobalAxes);
        ASSERT_EQ(reactions->rowCount, 4);
        const double expected[] = {750.0, 2500.0, 0.0, 750.0};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(std::fabs(reactions->GetReal(i, ReactionReal::Fy)), expected[i], ForceTolerance) << i;
    }
}
