// Whole frame models against closed-form results. Rigid supports are
// penalty springs of 1e10 times the largest diagonal, so results carry a
// relative error of about 1e-10; the tests allow 1e-9 unless said otherwise.
#include "femtest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using femtest::A;
using femtest::As;
using femtest::E;
using femtest::G;
using femtest::I1;
using femtest::I2;
using femtest::ModelText;
using femtest::rel;

namespace {

constexpr double Tol = 1e-9;
// Pinned end and roller of a beam in the X-Y plane (out of plane held in
// uz and rx so that the 3D model has no free rigid-body motion).
const char* const Pin = "6111100";
const char* const Roller = "6011100";
const char* const Clamped = "6111111";

std::array<double, 12> endForces(const FEM_kaikki& m, int member, int loadCase = 1)
{
    std::array<double, 12> f{};
    m.MemberEndForces(member, loadCase, f.data(), nullptr);
    return f;
}

std::array<double, 12> endDisplacements(const FEM_kaikki& m, int member, int loadCase = 1)
{
    std::array<double, 12> d{};
    m.MemberEndDisplacements(member, loadCase, d.data(), nullptr);
    return d;
}

std::array<double, 6> reactions(const FEM_kaikki& m, int support, int loadCase = 1)
{
    std::array<double, 6> r{};
    m.SupportReactions(support, loadCase, r.data());
    return r;
}

// One row at relative position r of a diagram or curve of a member.
std::array<double, 7> diagramAt(const FEM_kaikki& m, int member, double r)
{
    Qelvektori t(20, 20);
    FEM_ratkaisija::SetUpDiagramTable(t, 2);
    const double reals[7] = {r, 0, 0, 0, 0, 0, 0};
    t.SetRow(0, nullptr, reals, nullptr);
    double f[12];
    m.MemberEndForces(member, 1, f, &t);
    std::array<double, 7> out{};
    for (int i = 0; i < 7; ++i)
        out[i] = t.GetReal(0, i);
    return out;
}

std::array<double, 4> curveAt(const FEM_kaikki& m, int member, double r)
{
    Qelvektori t(20, 20);
    FEM_ratkaisija::SetUpCurveTable(t, 2);
    const double reals[4] = {r, 0, 0, 0};
    t.SetRow(0, nullptr, reals, nullptr);
    double d[12];
    m.MemberEndDisplacements(member, 1, d, &t);
    return {t.GetReal(0, 0), t.GetReal(0, 1), t.GetReal(0, 2), t.GetReal(0, 3)};
}

TEST(FemAnalysis, SimplySupportedBeamUnderAMidPointLoad)
{
    const double L = 6000.0, P = -10000.0;
    ModelText t;
    t.node(1, 0, 0).node(2, L / 2, 0).node(3, L, 0).member(1, 1, 2).member(2, 2, 3);
    t.support(1, 1, Pin).support(2, 3, Roller).load(1, 1, 1, 1, 2, 2, P);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    const auto d = endDisplacements(m, 1);
    EXPECT_LT(rel(d[7], P * L * L * L / (48 * E * I1)), Tol);         // mid deflection
    EXPECT_LT(rel(d[5], P * L * L / (16 * E * I1)), Tol);             // end rotation
    EXPECT_LT(rel(reactions(m, 1)[1], -P / 2), Tol);
    EXPECT_LT(rel(reactions(m, 2)[1], -P / 2), Tol);
    EXPECT_LT(rel(diagramAt(m, 1, 1.0)[6], -P * L / 4), Tol);         // Mz, sagging positive
    EXPECT_LT(rel(diagramAt(m, 1, 0.5)[2], -P / 2), Tol);             // Vy
    EXPECT_NEAR(endForces(m, 1)[5], 0.0, 1e-6 * std::fabs(P) * L);    // no moment at the pin
}

TEST(FemAnalysis, SimplySupportedBeamUnderUniformLoad)
{
    const double L = 5000.0, q = -4.0;
    ModelText t;
    t.node(1, 0, 0).node(2, L, 0).member(1, 1, 2);
    t.support(1, 1, Pin).support(2, 2, Roller).load(1, 1, 2, 2, 1, 2, q, 0.0, 0.0, -1.0);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    EXPECT_LT(rel(curveAt(m, 1, 0.5)[2], 5 * q * L * L * L * L / (384 * E * I1)), Tol);
    EXPECT_LT(rel(diagramAt(m, 1, 0.5)[6], -q * L * L / 8), Tol);
    EXPECT_NEAR(diagramAt(m, 1, 0.5)[2], 0.0, 1e-9 * std::fabs(q) * L);
    EXPECT_LT(rel(reactions(m, 1)[1], -q * L / 2), Tol);
    EXPECT_LT(rel(reactions(m, 2)[1], -q * L / 2), Tol);
    // The curve at the quarter point: q x (L^3 - 2 L x^2 + x^3) / (24 E I).
    const double x = L / 4;
    EXPECT_LT(rel(curveAt(m, 1, 0.25)[2],
                  q * x * (L * L * L - 2 * L * x * x + x * x * x) / (24 * E * I1)), Tol);
}

TEST(FemAnalysis, CantileverWithAndWithoutShearDeformation)
{
    const double L = 2000.0, P = -5000.0;
    ModelText t;
    t.node(1, 0, 0).node(2, L, 0).member(1, 1, 2).support(1, 1, Clamped);
    t.load(1, 1, 1, 1, 2, 2, P).load(2, 2, 1, 1, 2, 3, P);
    const double bending1 = P * L * L * L / (3 * E * I1);
    const double bending2 = P * L * L * L / (3 * E * I2);
    const double shear = P * L / (G * As);

    FEM_kaikki m1;
    ASSERT_EQ(femtest::solve(m1, t, 0), 1);
    EXPECT_LT(rel(endDisplacements(m1, 1)[7], bending1), Tol);
    EXPECT_LT(rel(endDisplacements(m1, 1, 2)[8], bending2), Tol);
    const auto r = reactions(m1, 1);
    EXPECT_LT(rel(r[1], -P), Tol);
    EXPECT_LT(rel(r[5], -P * L), Tol);  // moment about Z of the load at x = L, reversed

    FEM_kaikki m2;
    ASSERT_EQ(femtest::solve(m2, t, 1), 1);
    EXPECT_LT(rel(endDisplacements(m2, 1)[7], bending1 + shear), Tol);
    EXPECT_LT(rel(endDisplacements(m2, 1, 2)[8], bending2 + shear), Tol);
    EXPECT_LT(rel(reactions(m2, 1)[5], -P * L), Tol);
}

TEST(FemAnalysis, TwoSpanContinuousBeamReactions)
{
    const double L = 4000.0, q = -3.0;
    ModelText t;
    t.node(1, 0, 0).node(2, L, 0).node(3, 2 * L, 0).member(1, 1, 2).member(2, 2, 3);
    t.support(1, 1, Pin).support(2, 2, Roller).support(3, 3, Roller);
    t.load(1, 1, 2, 2, 1, 2, q, 0.0, 0.0, -1.0).load(2, 1, 2, 2, 2, 2, q, 0.0, 0.0, -1.0);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    EXPECT_LT(rel(reactions(m, 1)[1], -3.0 / 8 * q * L), Tol);
    EXPECT_LT(rel(reactions(m, 2)[1], -10.0 / 8 * q * L), Tol);
    EXPECT_LT(rel(reactions(m, 3)[1], -3.0 / 8 * q * L), Tol);
    EXPECT_LT(rel(diagramAt(m, 1, 1.0)[6], q * L * L / 8), Tol);  // hogging over the support
}

TEST(FemAnalysis, SlopedCantileverUnderAVerticalLoad)
{
    const double L = 3000.0, P = -2000.0, c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    ModelText t;
    t.node(1, 0, 0).node(2, L * c, L * s).member(1, 1, 2).support(1, 1, Clamped);
    t.load(1, 1, 1, 1, 2, 2, P);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    const auto d = endDisplacements(m, 1);
    EXPECT_LT(rel(d[6], P * s * L / (E * A)), Tol);                 // along the member
    EXPECT_LT(rel(d[7], P * c * L * L * L / (3 * E * I1)), Tol);    // across it
    EXPECT_NEAR(d[8], 0.0, 1e-12);
    const auto r = reactions(m, 1);
    EXPECT_NEAR(r[0], 0.0, 1e-9 * std::fabs(P));
    EXPECT_LT(rel(r[1], -P), Tol);
    EXPECT_LT(rel(r[5], -P * L * c), Tol);
    // Member end forces in local axes: the base holds the load's components.
    const auto f = endForces(m, 1);
    EXPECT_LT(rel(f[0], -P * s), Tol);
    EXPECT_LT(rel(f[1], -P * c), Tol);
}

TEST(FemAnalysis, VerticalColumnBendsInBothPlanesAndShortens)
{
    const double H = 2500.0, F = 1500.0, N = -40000.0;
    ModelText t;
    t.node(1, 0, 0).node(2, 0, H).member(1, 1, 2).support(1, 1, Clamped);
    t.load(1, 1, 1, 1, 2, 1, F).load(2, 2, 1, 1, 2, 3, F).load(3, 3, 1, 1, 2, 2, N);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    // Local y is global -X: a load in X bends about local z with I1.
    const auto d1 = endDisplacements(m, 1, 1);
    EXPECT_LT(rel(d1[7], -F * H * H * H / (3 * E * I1)), Tol);
    const auto d2 = endDisplacements(m, 1, 2);
    EXPECT_LT(rel(d2[8], F * H * H * H / (3 * E * I2)), Tol);
    const auto d3 = endDisplacements(m, 1, 3);
    EXPECT_LT(rel(d3[6], N * H / (E * A)), Tol);
    EXPECT_LT(rel(reactions(m, 1, 1)[2 + 3], F * H), Tol);  // Mz reaction of a +X load at height H
}

TEST(FemAnalysis, ElasticSupportsGiveSpringReactions)
{
    const double L = 6000.0, P = -10000.0, k = 500.0;
    const double springs[6] = {0, k, 0, 0, 0, 0};
    ModelText t;
    t.node(1, 0, 0).node(2, L / 2, 0).node(3, L, 0).member(1, 1, 2).member(2, 2, 3);
    t.support(1, 1, Pin).support(2, 3, Roller, springs).load(1, 1, 1, 1, 2, 2, P);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    const double settle = P / (2 * k);
    EXPECT_LT(rel(endDisplacements(m, 2)[7], settle), Tol);
    EXPECT_LT(rel(reactions(m, 2)[1], -P / 2), Tol);
    EXPECT_LT(rel(endDisplacements(m, 1)[7], P * L * L * L / (48 * E * I1) + settle / 2), Tol);

    // A rotational spring at the base of a cantilever adds P L^2 / k.
    const double kr = 2e10;
    const double rot[6] = {0, 0, 0, 0, 0, kr};
    ModelText c;
    c.node(1, 0, 0).node(2, L / 2, 0).member(1, 1, 2).support(1, 1, Clamped, rot);
    c.load(1, 1, 1, 1, 2, 2, P);
    FEM_kaikki mc;
    ASSERT_EQ(femtest::solve(mc, c), 1);
    const double l = L / 2;
    EXPECT_LT(rel(endDisplacements(mc, 1)[7], P * l * l * l / (3 * E * I1) + P * l * l / kr), Tol);
    EXPECT_LT(rel(reactions(mc, 1)[5], -P * l), Tol);
}

TEST(FemAnalysis, EndReleasesTurnAClampedBeamIntoASimplySupportedOne)
{
    const double L = 5000.0, q = -4.0;
    ModelText t;
    t.node(1, 0, 0).node(2, L, 0).member(1, 1, 2, "6111110", "6111110");
    t.support(1, 1, Clamped).support(2, 2, Clamped);
    t.load(1, 1, 2, 2, 1, -2, q, 0.0, 0.0, -1.0);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    EXPECT_LT(rel(curveAt(m, 1, 0.5)[2], 5 * q * L * L * L * L / (384 * E * I1)), Tol);
    EXPECT_NEAR(endForces(m, 1)[5], 0.0, 1e-6 * std::fabs(q) * L * L);
    EXPECT_NEAR(reactions(m, 1)[5], 0.0, 1e-6 * std::fabs(q) * L * L);
    EXPECT_LT(rel(reactions(m, 1)[1], -q * L / 2), Tol);
}

TEST(FemAnalysis, HingedBeamOnACantileverAndItsGeneratedNodes)
{
    // Cantilever 1-2 carries at its tip the hinged end of beam 2-3 on a roller.
    const double L1 = 1500.0, L2 = 4000.0, q = -2.0;
    ModelText t;
    t.node(1, 0, 0).node(2, L1, 0).node(3, L1 + L2, 0);
    t.member(1, 1, 2).member(2, 2, 3, "6111110", "6111111");
    t.support(1, 1, Clamped).support(2, 3, Roller);
    t.load(1, 1, 2, 2, 2, 2, q, 0.0, 0.0, -1.0);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    const double V = -q * L2 / 2;  // shear through the hinge, upward on the beam
    EXPECT_LT(rel(reactions(m, 2)[1], V), Tol);
    EXPECT_LT(rel(reactions(m, 1)[1], V), Tol);
    EXPECT_LT(rel(reactions(m, 1)[5], V * L1), Tol);
    EXPECT_LT(rel(endDisplacements(m, 1)[7], -V * L1 * L1 * L1 / (3 * E * I1)), Tol);
    EXPECT_NEAR(diagramAt(m, 2, 0.0)[6], 0.0, 1e-6 * V * L2);  // no moment at the hinge

    // One generated node and coupling for the released end, kept at one
    // pair however often the model is solved.
    auto generated = [&m]() {
        EXPECT_EQ(m.nodes.FindRow(1000001), m.nodes.rowCount - 1);
        EXPECT_EQ(m.nodes.FindRow(1000002), -1);
        ASSERT_EQ(m.couplings.rowCount, 1);
        EXPECT_EQ(m.couplings.GetInt(0, 0), 1000001);
        EXPECT_EQ(m.couplings.GetInt(0, 1), 1000001);
        EXPECT_EQ(m.couplings.GetInt(0, 2), 2);
        EXPECT_EQ(m.couplings.GetInt(0, 3), 6111110);
        EXPECT_EQ(m.members.GetInt(1, 1), 1000001);
        EXPECT_EQ(m.members.GetInt(1, 7), 2);
    };
    generated();
    EXPECT_EQ(m.ModelCheck(), 0);  // the model's own generated numbers pass
    ASSERT_EQ(m.Solve(), 1);
    generated();
    EXPECT_LT(rel(reactions(m, 2)[1], V), Tol);
}

// Global force and moment about the origin of every load of a case.
void loadResultant(const FEM_kaikki& m, int loadCase, double* f, double* mo)
{
    for (int i = 0; i < 3; ++i)
        f[i] = mo[i] = 0.0;
    auto add = [&](const double* p, const double* force, const double* moment) {
        for (int i = 0; i < 3; ++i)
            f[i] += force[i];
        mo[0] += p[1] * force[2] - p[2] * force[1] + moment[0];
        mo[1] += p[2] * force[0] - p[0] * force[2] + moment[1];
        mo[2] += p[0] * force[1] - p[1] * force[0] + moment[2];
    };
    const FEM_KuormaVektori& loads = m.loads;
    for (int row = 0; row < loads.rowCount; ++row) {
        if (loads.GetInt(row, 1) != loadCase)
            continue;
        const int direction = loads.GetInt(row, 5);
        const int d = std::abs(direction);
        if (loads.GetInt(row, 2) == 1) {
            const int nr = m.nodes.FindRow(loads.GetInt(row, 4));
            const double p[3] = {m.nodes.GetReal(nr, 0), m.nodes.GetReal(nr, 1),
                                 m.nodes.GetReal(nr, 2)};
            double v[6] = {0, 0, 0, 0, 0, 0};
            v[d - 1] = loads.GetReal(row, 0);
            add(p, v, v + 3);
            continue;
        }
        const int mr = m.members.FindRow(loads.GetInt(row, 4));
        const int n1 = m.nodes.FindRow(m.members.GetInt(mr, 1));
        const int n2 = m.nodes.FindRow(m.members.GetInt(mr, 2));
        const double p1[3] = {m.nodes.GetReal(n1, 0), m.nodes.GetReal(n1, 1), m.nodes.GetReal(n1, 2)};
        const double p2[3] = {m.nodes.GetReal(n2, 0), m.nodes.GetReal(n2, 1), m.nodes.GetReal(n2, 2)};
        const double L = FEM_kaikki::PointDistance(p1, p2);
        double axes[9];
        FEM_ratkaisija::MemberAxes(axes, p1, p2, m.members.GetReal(mr, 0));
        const int type = loads.GetInt(row, 3);
        const double v1 = loads.GetReal(row, 0);
        const double v2 = type == 3 ? loads.GetReal(row, 1) : v1;
        const double a = loads.GetReal(row, 2);
        const double b = loads.GetReal(row, 3) < 0 ? L : loads.GetReal(row, 3);
        // Point loads as one point; distributed loads by two-point Gauss
        // integration, exact for the force (linear) and moment (quadratic).
        const int points = type == 1 ? 1 : 2;
        for (int k = 0; k < points; ++k) {
            const double g = (k == 0 ? -1.0 : 1.0) / std::sqrt(3.0);
            const double s = type == 1 ? a : (a + b) / 2 + g * (b - a) / 2;
            const double value = type == 1 ? v1 : (v1 + (v2 - v1) * (s - a) / (b - a)) * (b - a) / 2;
            double v[6] = {0, 0, 0, 0, 0, 0};
            v[d - 1] = value;
            if (direction < 0)
                FEM_ratkaisija::RotateVector(v, axes, 1, 6);
            const double p[3] = {p1[0] + s * axes[0], p1[1] + s * axes[1], p1[2] + s * axes[2]};
            add(p, v, v + 3);
        }
    }
}

TEST(FemAnalysis, ReactionsBalanceTheLoadsOfASpaceFrame)
{
    // Two portal frames at right angles sharing a corner column, with node
    // loads, global and local member loads of every type and direction.
    ModelText t;
    t.node(1, 0, 0, 0).node(2, 0, 3000, 0).node(3, 4000, 3000, 0).node(4, 4000, 0, 0);
    t.node(5, 0, 3000, 5000).node(6, 0, 0, 5000);
    t.member(1, 1, 2).member(2, 2, 3, Clamped, Clamped, 1, 1, 30.0).member(3, 3, 4);
    t.member(4, 2, 5).member(5, 5, 6, "6111110", Clamped);
    t.support(1, 1, Clamped).support(2, 4, Pin).support(3, 6, Clamped);
    t.load(1, 1, 1, 1, 3, 1, 2500.0).load(2, 1, 1, 1, 5, 6, 3e6).load(3, 1, 1, 1, 2, 3, -800.0);
    t.load(4, 1, 2, 2, 2, 2, -3.0, 0.0, 500.0, 3500.0);
    t.load(5, 1, 2, 3, 4, -2, -1.0, -4.0, 0.0, -1.0);
    t.load(6, 1, 2, 1, 1, -3, 1200.0, 0.0, 1000.0);
    t.load(7, 1, 2, 3, 5, 1, 2.0, 0.5, 300.0, 2500.0);
    t.load(8, 1, 2, 1, 3, -6, 4e5, 0.0, 700.0);
    t.load(9, 1, 2, 2, 4, 5, 200.0, 0.0, 0.0, -1.0);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    double f[3], mo[3];
    loadResultant(m, 1, f, mo);
    double rf[3] = {0, 0, 0}, rm[3] = {0, 0, 0};
    for (int s = 1; s <= 3; ++s) {
        const auto r = reactions(m, s);
        const int nr = m.nodes.FindRow(m.supports.GetInt(m.supports.FindRow(s), 1));
        const double p[3] = {m.nodes.GetReal(nr, 0), m.nodes.GetReal(nr, 1), m.nodes.GetReal(nr, 2)};
        for (int i = 0; i < 3; ++i)
            rf[i] += r[i];
        rm[0] += p[1] * r[2] - p[2] * r[1] + r[3];
        rm[1] += p[2] * r[0] - p[0] * r[2] + r[4];
        rm[2] += p[0] * r[1] - p[1] * r[0] + r[5];
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(rf[i] + f[i], 0.0, 1e-8 * 10000.0) << "force " << i;
        EXPECT_NEAR(rm[i] + mo[i], 0.0, 1e-8 * 10000.0 * 5000.0) << "moment " << i;
    }
    // Each member is in equilibrium under its end forces and loads: the
    // diagram at the end equals minus the end's own forces.
    for (int member = 1; member <= 5; ++member) {
        const auto end = diagramAt(m, member, 1.0);
        const auto fe = endForces(m, member);
        const double L = m.MemberLength(member);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(end[1 + i], -fe[6 + i], 1e-7 * 10000.0 * (i >= 3 ? L : 1.0))
                << "member " << member << " value " << i;
        EXPECT_NEAR(end[6], fe[11], 1e-7 * 10000.0 * L) << "member " << member;
    }
}

TEST(FemAnalysis, LoadCasesAreSolvedTogetherAndUnknownCasesGiveZeros)
{
    const double L = 3000.0;
    ModelText t;
    t.node(1, 0, 0).node(2, L, 0).member(1, 1, 2).support(1, 1, Clamped);
    t.load(1, 5, 1, 1, 2, 2, -2000.0).load(2, 1, 1, 1, 2, 2, -1000.0);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    EXPECT_EQ(m.LoadCaseCount(), 2);
    EXPECT_EQ(m.LoadCaseIndex(1), 0);
    EXPECT_EQ(m.LoadCaseIndex(5), 1);
    EXPECT_EQ(m.LoadCaseIndex(3), -1);
    EXPECT_LT(rel(endDisplacements(m, 1, 5)[7], 2 * endDisplacements(m, 1, 1)[7]), Tol);
    for (double v : endDisplacements(m, 1, 3))
        EXPECT_EQ(v, 0.0);
    for (double v : endForces(m, 1, 3))
        EXPECT_EQ(v, 0.0);
    for (double v : reactions(m, 1, 3))
        EXPECT_EQ(v, 0.0);
    for (double v : endForces(m, 9, 1))  // unknown member
        EXPECT_EQ(v, 0.0);
}

TEST(FemAnalysis, AFreeNodeMovesByItsLoad)
{
    ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).node(7, 50, 50).member(1, 1, 2).support(1, 1, Clamped);
    t.load(1, 1, 1, 1, 2, 2, -1000.0).load(2, 1, 1, 1, 7, 3, 2.5);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    const int row = m.NodeEquationRow(7);
    ASSERT_GE(row, 0);
    const double* u = m.Displacements(0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u[m.nodeEquations.GetInt(row, 3) - 1], 2.5);
    EXPECT_EQ(u[m.nodeEquations.GetInt(row, 1) - 1], 0.0);
}

TEST(FemAnalysis, MemberBetweenCoupledNodesCarriesNothingInTheSharedDirection)
{
    // Node 2 shares node 1's uy: the member moves as a rigid body in y and
    // adds no stiffness there, so the spring alone takes the load.
    const double k = 800.0, P = -1000.0;
    const double springs[6] = {0, k, 0, 0, 0, 0};
    ModelText t;
    t.node(1, 0, 0).node(2, 2000, 0).member(1, 1, 2).support(1, 1, Clamped, springs);
    t.coupling(1, 2, 1, "6010000").load(1, 1, 1, 1, 1, 2, P);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    const auto d = endDisplacements(m, 1);
    EXPECT_LT(rel(d[1], P / k), Tol);
    EXPECT_LT(rel(d[7], P / k), Tol);
    EXPECT_LT(rel(reactions(m, 1)[1], -P), Tol);
}

// ---- models that cannot be solved ----

TEST(FemAnalysis, MechanismIsReportedNotSolved)
{
    // Hinges at both ends of the middle member of a beam on two supports.
    ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).node(3, 2000, 0).node(4, 3000, 0);
    t.member(1, 1, 2).member(2, 2, 3, "6111110", "6111110").member(3, 3, 4);
    t.support(1, 1, Pin).support(2, 4, Roller).load(1, 1, 1, 1, 2, 2, -1000.0);
    FEM_kaikki m;
    EXPECT_EQ(femtest::solve(m, t), -1);
    EXPECT_EQ(m.messageText.GetRow(1001, 1), "Gaussin eliminoinnissa virhe (-1)");
    for (double v : endDisplacements(m, 1))
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(m.Displacements(0), nullptr);
}

// A 4200 mm joist on a pin and a roller as the member model meshes it: nodes
// every 105 mm, the edges and centre of an 80 mm hole at 1400 and the short
// elements of an end notch (24 and 25 mm) before the roller; the charred
// 8 x 183 section of 30 min of fire. Loaded by a line load over every element.
ModelText JoistWithHoleAndNotch(double q, bool hingeAtMidspan)
{
    std::vector<double> x;
    for (int k = 0; k <= 12; ++k)
        x.push_back(105.0 * k);
    for (double v : {1360.0, 1400.0, 1440.0})
        x.push_back(v);
    for (int k = 14; k <= 39; ++k)
        x.push_back(105.0 * k);
    for (double v : {4126.0, 4150.0, 4175.0, 4200.0})
        x.push_back(v);
    ModelText t;
    const int nodes = static_cast<int>(x.size());
    for (int k = 0; k < nodes; ++k)
        t.node(k + 1, x[static_cast<std::size_t>(k)], 0);
    for (int k = 1; k < nodes; ++k) {
        const bool hinge = hingeAtMidspan && x[static_cast<std::size_t>(k)] == 2100.0;
        t.member(k, k, k + 1, "6111111", hinge ? "6111110" : "6111111");
        t.load(k, 1, 2, 2, k, 2, q, 0.0, 0.0, -1.0);
    }
    const double b = 8.0, h = 183.0;
    t.section(1, b * h * h * h / 12.0, h * b * b * b / 12.0, h * b * b * b / 3.0, b * h, 0.0, 5.0 / 6.0 * b * h,
              5.0 / 6.0 * b * h);
    t.support(1, 1, Pin).support(2, nodes, Roller);
    return t;
}

TEST(FemAnalysis, AHingeInASpanOnTwoSupportsIsAMechanismAlsoAmongShortElements)
{
    // Statics: a pin and a roller give three reactions and three equations
    // of equilibrium; a hinge adds the fourth, M = 0 at the hinge, and no
    // reaction. Under the line load q the equations cannot all hold: the
    // whole span needs R1 = q L / 2, the hinge R1 L / 2 - q L^2 / 8 = 0,
    // that is R1 = q L / 4. The member is a mechanism with no reactions.
    // The short elements next to long ones leave the pivot of the mechanism
    // above the noise of the factorisation (about 4e-11 of its diagonal),
    // so the solution itself must show it: the loads are not balanced.
    for (int shear : {0, 1}) {
        FEM_kaikki m;
        EXPECT_EQ(femtest::solve(m, JoistWithHoleAndNotch(-1.27, true), shear), -1) << "shear " << shear;
        EXPECT_EQ(m.messageText.GetRow(1001, 1), "Gaussin eliminoinnissa virhe (-1)");
        for (double v : reactions(m, 1))
            EXPECT_EQ(v, 0.0);
    }
}

TEST(FemAnalysis, ShortElementsAmongLongOnesBalanceTheirLoads)
{
    // The same joist without the hinge: statically determinate, by hand
    // R1 = R2 = q L / 2 = 1.27 x 4200 / 2 = 2667 N, M = q L^2 / 8 at midspan.
    const double q = -1.27, L = 4200.0;
    for (int shear : {0, 1}) {
        FEM_kaikki m;
        ASSERT_EQ(femtest::solve(m, JoistWithHoleAndNotch(q, false), shear), 1) << "shear " << shear;
        EXPECT_LT(rel(reactions(m, 1)[1], -q * L / 2), 1e-6);
        EXPECT_LT(rel(reactions(m, 2)[1], -q * L / 2), 1e-6);
    }
}

TEST(FemAnalysis, AVeryShortEndElementIsNoMechanism)
{
    // A 1 mm element at the tip of a 5 m cantilever leaves a pivot of about
    // 8e-12 of its diagonal: small, but far above rounding noise. The same
    // ratio costs accuracy (rounding 1e-16 / 8e-12), so the tolerance is 1e-4.
    const double L = 5000.0, P = -1000.0;
    ModelText t;
    t.node(1, 0, 0).node(2, L - 1.0, 0).node(3, L, 0).member(1, 1, 2).member(2, 2, 3);
    t.support(1, 1, Clamped).load(1, 1, 1, 1, 3, 2, P);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    EXPECT_LT(rel(endDisplacements(m, 2)[7], P * L * L * L / (3 * E * I1)), 1e-4);
}

TEST(FemAnalysis, MissingRestraintIsReportedNotSolved)
{
    // Supported in uy only: the beam can slide along X.
    ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).member(1, 1, 2);
    t.support(1, 1, "6011100").support(2, 2, "6011100").load(1, 1, 1, 1, 2, 2, -1000.0);
    FEM_kaikki m;
    EXPECT_EQ(femtest::solve(m, t), -1);
    EXPECT_EQ(m.messageText.GetRowCount(1001), 1);
}

TEST(FemAnalysis, NonFiniteDisplacementsAreAFailure)
{
    ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).member(1, 1, 2).support(1, 1, Clamped);
    t.load(1, 1, 1, 1, 2, 2, -1000.0);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        FEM_kaikki m;
        const auto l = t.lines();
        m.LoadText("", &l, 1);
        m.loads.AddLoad(2, 2, 1, 1, 2, 1, bad);
        EXPECT_EQ(m.Solve(), -32);
        EXPECT_EQ(m.messageText.GetRow(1001, 1), "Siirtymien ratkaisussa virhe (-32)");
        for (double v : reactions(m, 1, 1))
            EXPECT_EQ(v, 0.0);
    }
}

TEST(FemAnalysis, NothingToAssembleIsAFailureWithAMessage)
{
    // Without a load case there is no system to solve. The check refuses
    // such a model first, so it is solved past the check here. (A member
    // whose nodes are slaves of a slave is refused by the check as well.)
    ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).member(1, 1, 2).support(1, 1, Clamped);
    FEM_kaikki m;
    const auto l = t.lines();
    m.LoadText("", &l, 1);
    EXPECT_EQ(m.SolveChecked(), -2);
    EXPECT_EQ(m.messageText.GetRow(1001, 1), "Yhtälöryhmää ei voitu muodostaa (-2)");
}

TEST(FemAnalysis, ASystemTooLargeForMemoryIsRefusedBeforeAllocation)
{
    // A member between the first and the last of 2100 nodes spreads the
    // band over the whole system: 12600 x 12600 doubles.
    ModelText t;
    for (int i = 1; i <= 2100; ++i)
        t.node(i, i * 10.0, 0);
    t.member(1, 1, 2100).support(1, 1, Clamped).load(1, 1, 1, 1, 2100, 2, -1.0);
    FEM_kaikki m;
    EXPECT_EQ(femtest::solve(m, t), -3);
    EXPECT_EQ(m.messageText.GetRow(1001, 1), "Yhtälöryhmä on liian suuri (-3)");
}

TEST(FemAnalysis, QueriesAnswerOnlyForASolvedModel)
{
    ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).member(1, 1, 2).support(1, 1, Clamped);
    t.load(1, 1, 1, 1, 2, 2, -1000.0);
    FEM_kaikki m;
    const auto l = t.lines();
    m.LoadText("", &l, 1);
    EXPECT_EQ(m.ModelCheck(), 0);
    EXPECT_EQ(m.Status(), 0);
    Qelvektori curve(20, 20);
    FEM_ratkaisija::SetUpCurveTable(curve, 3);
    double d[12];
    m.MemberEndDisplacements(1, 1, d, &curve);
    for (double v : d)
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(curve.GetReal(2, 2), 0.0);
    ASSERT_EQ(m.Solve(), 1);
    EXPECT_NE(endDisplacements(m, 1)[7], 0.0);
    // Reading a text again leaves the model unsolved until the next Solve.
    m.LoadText("", &l, 1);
    EXPECT_EQ(m.Status(), 0);
    EXPECT_EQ(endDisplacements(m, 1)[7], 0.0);
    EXPECT_EQ(m.Solve(), 1);
    m.Reset();
    EXPECT_EQ(m.Status(), 0);
    EXPECT_EQ(reactions(m, 1)[1], 0.0);
}

} // namespace
