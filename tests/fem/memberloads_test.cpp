// Member loads: equivalent nodal loads, diagram terms and curve terms.
#include "femtest.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using femtest::ModelText;
using femtest::rel;

namespace {

// Identity axes make the member's local directions coincide with the global ones.
const double HorizontalAxes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Returns the twelve end loads of member 1 in load case 1, so the tests must put their loads
// there. Entries 0 to 5 belong to the start node and 6 to 11 to the end node, each as three forces
// followed by three moments about the local axes.
std::array<double, 12> equivalent(const FEM_KuormaVektori& loads, double L,
                                  const double* axes = HorizontalAxes)
{
    std::array<double, 12> f{};
    loads.MemberEquivalentLoads(1, 1, f.data(), axes, L);
    return f;
}

TEST(FemMemberLoads, UniformLoadOverTheWholeMember)
{
    const double q = 2.0, L = 3000.0;
    FEM_KuormaVektori loads(20, 20);
    // The sign of the direction selects the axes: -2 is the member's own second axis, while a
    // positive 2 is the global one. With q = 2 and L = 3000 each end takes -3000 and the end
    // moments are -1.5e6 and +1.5e6.
    loads.AddLoad(1, 1, 2, 2, 1, -2, -q, 0.0, 0.0, -1.0);  // b < 0: the whole member
    const auto f = equivalent(loads, L);
    const double tol = 1e-12;
    EXPECT_LT(rel(f[1], -q * L / 2), tol);
    EXPECT_LT(rel(f[7], -q * L / 2), tol);
    EXPECT_LT(rel(f[5], -q * L * L / 12), tol);
    EXPECT_LT(rel(f[11], q * L * L / 12), tol);
    EXPECT_EQ(f[0] + f[2] + f[3] + f[4], 0.0);
}

TEST(FemMemberLoads, GlobalLoadOnASlopedMemberSplitsIntoLocalComponents)
{
    const double q = 2.0, L = 3000.0;
    const double p1[3] = {0, 0, 0};
    // The member rises at 30 degrees and its true length is still L, so the closed forms below can
    // use L directly.
    const double p2[3] = {L * std::cos(M_PI / 6), L * std::sin(M_PI / 6), 0};
    double axes[9];
    FEM_ratkaisija::MemberAxes(axes, p1, p2, 0.0);
    FEM_KuormaVektori loads(20, 20);
    loads.AddLoad(1, 1, 2, 2, 1, 2, -q, 0.0, 0.0, -1.0);
    const auto f = equivalent(loads, L, axes);
    // Along the member towards its start, and across it downwards.
    EXPECT_LT(rel(f[0], -q * 0.5 * L / 2), 1e-12);
    // The load counts per unit of member length, not per unit of horizontal projection, so the
    // cosine enters once. Here the transverse part is -1.732 per mm, giving about -2598 at each
    // end, and the axial part is -1 per mm, giving -1500.
    EXPECT_LT(rel(f[1], -q * std::cos(M_PI / 6) * L / 2), 1e-12);
    EXPECT_LT(rel(f[11], q * std::cos(M_PI / 6) * L * L / 12), 1e-12);
}

TEST(FemMemberLoads, TrapezoidAndPointLoadFixedEndValues)
{
    // b is the distance from the load to the member's end, 1800 here, and not the end position
    // that AddLoad takes as its last argument.
    const double q = 4.0, L = 2500.0, P = -7000.0, M = 3e6, a = 700.0, b = L - a;
    FEM_KuormaVektori tri(20, 20);
    tri.AddLoad(1, 1, 2, 3, 1, -2, 0.0, q, 0.0, -1.0);
    auto f = equivalent(tri, L);
    // The load grows from 0 to 4 along the member, so the end node carries more: 1500 at the start
    // and 3500 at the end, together the full q * L / 2 = 5000.
    EXPECT_LT(rel(f[1], 3 * q * L / 20), 1e-12);
    EXPECT_LT(rel(f[7], 7 * q * L / 20), 1e-12);

    FEM_KuormaVektori point(20, 20);
    point.AddLoad(1, 1, 2, 1, 1, -2, P, 0.0, a);
    f = equivalent(point, L);
    // With a / L = 0.28 and b / L = 0.72 the start takes 0.808704 P and the end 0.191296 P, which
    // add up to P.
    EXPECT_LT(rel(f[1], P * (1 + 2 * a / L) * (b / L) * (b / L)), 1e-12);
    EXPECT_LT(rel(f[5], P * a * (b / L) * (b / L)), 1e-12);
    EXPECT_LT(rel(f[7], P * (1 + 2 * b / L) * (a / L) * (a / L)), 1e-12);
    EXPECT_LT(rel(f[11], -P * b * (a / L) * (a / L)), 1e-12);

    FEM_KuormaVektori moment(20, 20);
    moment.AddLoad(1, 1, 2, 1, 1, -6, M, 0.0, a);
    f = equivalent(moment, L);
    // A concentrated moment has no net force, so the two end forces are equal and opposite,
    // -1451.52 and +1451.52. Their couple over L, 3628800, plus the end moments 345600 and -974400
    // gives back M = 3e6.
    EXPECT_LT(rel(f[1], -6 * M * a * b / (L * L * L)), 1e-12);
    EXPECT_LT(rel(f[7], 6 * M * a * b / (L * L * L)), 1e-12);
    EXPECT_LT(rel(f[5], M * (b / L) * (1 - 3 * a / L)), 1e-12);
    EXPECT_LT(rel(f[11], M * (a / L) * (1 - 3 * b / L)), 1e-12);
}

TEST(FemMemberLoads, LoadsBeyondTheMemberAddNothing)
{
    const double L = 1000.0;
    // One load of each type, point, uniform and trapezoid, starts at 1.2 L. The comparison with
    // 0.0 is exact because a skipped load leaves no rounding residue.
    FEM_KuormaVektori loads(20, 20);
    loads.AddLoad(1, 1, 2, 1, 1, -2, -100.0, 0.0, 1.2 * L);
    loads.AddLoad(2, 1, 2, 2, 1, -2, -3.0, 0.0, 1.2 * L, 1.5 * L);
    loads.AddLoad(3, 1, 2, 3, 1, -3, -3.0, -1.0, 1.2 * L, 1.5 * L);
    const auto f = equivalent(loads, L);
    for (double v : f)
        EXPECT_EQ(v, 0.0);
}

// Independent shape functions for the numerical check.
double shapeValue(int which, double x, double L)
{
    // Shapes 1 to 4 are the Hermite cubics for start deflection, start rotation, end deflection
    // and end rotation; 5 and 6 are the linear shapes for axial movement and twist. Shapes 1 and 3
    // sum to 1, as do 5 and 6, so a force is shared between the ends without loss.
    const double s = x / L;
    switch (which) {
    case 1: return 1 - 3 * s * s + 2 * s * s * s;
    case 2: return x * (1 - s) * (1 - s);
    case 3: return 3 * s * s - 2 * s * s * s;
    case 4: return x * (s * s - s);
    case 5: return 1 - s;
    case 6: return s;
    default: return 0;
    }
}

// Distributed bending moments do work on the rotation, which is the slope of the deflection, so
// their nodal loads need the derivatives of the cubics.
double shapeSlope(int which, double x, double L)
{
    const double h = 1e-3;  // central difference of a cubic: exact up to rounding
    return (shapeValue(which, x + h, L) - shapeValue(which, x - h, L)) / (2 * h);
}

// Simpson's rule with 200 intervals over [a, b].
double simpson(const std::function<double(double)>& f, double a, double b)
{
    // The count has to be even, since the inner points alternate between weights 4 and 2 and must
    // start and end with 4.
    const int n = 200;
    const double h = (b - a) / n;
    double s = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        s += f(a + i * h) * (i % 2 ? 4 : 2);
    return s * h / 3;
}

TEST(FemMemberLoads, DistributedFixedEndForcesMatchNumericalIntegration)
{
    const double L = 3200.0, a = 450.0, b = 2600.0, q1 = -3.0, q2 = 5.0;
    // Linear between the load's ends: q(450) = -3 and q(2600) = 5.
    auto q = [&](double x) { return q1 + (q2 - q1) * (x - a) / (b - a); };
    for (int component = 1; component <= 6; ++component) {
        // A fresh load table for each component keeps the earlier components' loads out of the
        // result.
        FEM_KuormaVektori loads(20, 20);
        loads.AddLoad(1, 1, 2, 3, 1, -component, q1, q2, a, b);
        const auto f = equivalent(loads, L);
        // Entry -> (shape function, sign, slope?) by component.
        std::array<double, 12> expected{};
        // By virtual work, the nodal load for a degree of freedom is the integral of q times its
        // shape function over the loaded stretch. For component 1 the two entries must sum to the
        // whole load, a mean of 1 over 2150 mm, hence 2150.
        auto integral = [&](int shape, bool slope) {
            return simpson([&](double x) {
                return q(x) * (slope ? shapeSlope(shape, x, L) : shapeValue(shape, x, L));
            }, a, b);
        };
        switch (component) {
        case 1: expected[0] = integral(5, false); expected[6] = integral(6, false); break;
        case 2:
            expected[1] = integral(1, false); expected[5] = integral(2, false);
            expected[7] = integral(3, false); expected[11] = integral(4, false);
            break;
        case 3:
            // A positive rotation about the local y axis lowers z as x grows, so the rotation
            // entries change sign compared with component 2.
            expected[2] = integral(1, false); expected[4] = -integral(2, false);
            expected[8] = integral(3, false); expected[10] = -integral(4, false);
            break;
        case 4: expected[3] = integral(5, false); expected[9] = integral(6, false); break;
        case 5:
            // The same sign rule for a distributed moment about y: the rotation is minus the slope
            // of the z deflection. That makes the force entries negative, while in the moment
            // entries the two minus signs cancel.
            expected[2] = -integral(1, true); expected[4] = integral(2, true);
            expected[8] = -integral(3, true); expected[10] = integral(4, true);
            break;
        case 6:
            expected[1] = integral(1, true); expected[5] = integral(2, true);
            expected[7] = integral(3, true); expected[11] = integral(4, true);
            break;
        }
        // The largest expected entry sets one tolerance for all twelve, because entries that
        // should be 0 have no relative error of their own.
        double scale = 0.0;
        for (double v : expected)
            scale = std::max(scale, std::fabs(v));
        for (int i = 0; i < 12; ++i)
            // Simpson's rule is exact up to cubics; on these quartic
            // integrands its error with 200 intervals is about 1e-9.
            EXPECT_NEAR(f[i], expected[i], 1e-8 * scale) << "component " << component
                                                          << " entry " << i;
    }
}

TEST(FemMemberLoads, DiagramTakesAPointLoadOnlyPastIt)
{
    const double L = 2000.0, P = -1000.0;
    FEM_KuormaVektori loads(20, 20);
    loads.AddLoad(1, 1, 2, 1, 1, -2, P, 0.0, L / 2);
    Qelvektori diagram(20, 20);
    FEM_ratkaisija::SetUpDiagramTable(diagram, 2);
    // The first value of a row is the position as a fraction of L. The first row lies exactly at
    // the load, where the diagram must still exclude it.
    double reals[7] = {0.5, 0, 0, 0, 0, 0, 0};
    diagram.SetRow(0, nullptr, reals, nullptr);
    reals[0] = 0.5001;
    diagram.SetRow(1, nullptr, reals, nullptr);
    loads.AddMemberLoadForces(1, 1, HorizontalAxes, L, 1, 1, 1, 1, diagram);
    EXPECT_EQ(diagram.GetReal(0, 2), 0.0);
    EXPECT_EQ(diagram.GetReal(1, 2), P);
    // The second row lies 0.2 mm past the load, so the moment has grown to P * 0.2 = -200.
    EXPECT_NEAR(diagram.GetReal(1, 6), P * 0.0001 * L, 1e-9);
}

TEST(FemMemberLoads, CurveOfAClampedMemberUnderUniformLoad)
{
    const double L = 4000.0, q = -2.5, E = femtest::E, I1 = femtest::I1;
    FEM_KuormaVektori loads(20, 20);
    loads.AddLoad(1, 1, 2, 2, 1, -2, q, 0.0, 0.0, -1.0);
    Qelvektori curve(20, 20);
    FEM_ratkaisija::SetUpCurveTable(curve, 11);
    // With all end displacements zero the curve holds just the load's own share, which is what the
    // clamped closed form describes.
    const double zero[12] = {};
    FEM_ratkaisija::DisplacementCurve(zero, curve, L);
    loads.AddMemberLoadDisplacements(1, 1, HorizontalAxes, L, E, femtest::A, I1, femtest::I2,
                                     curve);
    // The closed form below at x = L / 2, about -2.27 mm. It scales the tolerance because the
    // expected deflection falls to 0 at both ends, where a relative check would fail.
    const double mid = q * L * L * L * L / (384 * E * I1);
    for (int row = 0; row < curve.rowCount; ++row) {
        const double x = curve.GetReal(row, 0) * L;
        const double expected = q * x * x * (L - x) * (L - x) / (24 * E * I1);
        EXPECT_NEAR(curve.GetReal(row, 2), expected, 1e-10 * std::fabs(mid)) << "x " << x;
        EXPECT_EQ(curve.GetReal(row, 1), 0.0);
        EXPECT_EQ(curve.GetReal(row, 3), 0.0);
    }
}

// Oracle for diagrams and curves of every load kind and component: a member
// clamped at both ends, queried at xs, against the same member split into
// two elements at xs. Hermite elements with consistent loads give exact
// nodal values for a prismatic Euler-Bernoulli member, so the split model's
// node displacement and its second element's start forces are the exact
// curve and diagram values at xs.
struct LoadCase {
    const char* name;
    // 1 is a point load, which ignores v2 and b; 2 is uniform and ignores v2; 3 is a trapezoid
    // from v1 at a to v2 at b.
    int type;
    double v1, v2, a, b;  // positions as fractions of L
};

// Writes the load for the split model, where member 1 runs from 0 to xs and member 2 from xs to L.
// Positions are measured from each member's own start, so xs is subtracted for member 2. number
// advances with every row written, keeping load numbers distinct when the load lands on both
// members.
void addSplitLoad(ModelText& t, int& number, const LoadCase& c, int component, double L,
                  double xs)
{
    const double a = c.a * L, b = c.b * L;
    if (c.type == 1) {
        // A point load exactly at xs goes to the start of member 2, at position 0.
        if (a < xs)
            t.load(number++, 1, 2, 1, 1, -component, c.v1, 0.0, a);
        else
            t.load(number++, 1, 2, 1, 2, -component, c.v1, 0.0, a - xs);
        return;
    }
    // A uniform load is treated as a trapezoid with equal end values, so both types share the
    // cutting below. The interpolation divides by b - a, so a distributed load needs a nonzero
    // length.
    const double q2 = c.type == 2 ? c.v1 : c.v2;
    auto q = [&](double x) { return c.v1 + (q2 - c.v1) * (x - a) / (b - a); };
    // Each part is clipped at xs and takes the interpolated intensity there. For "trapezoid
    // across" the load runs from 400 to 3600 and q(1600) = 0.25, so member 1 gets -2 to 0.25 over
    // 400 to 1600 and member 2 gets 0.25 to 4 over 0 to 2000. A load wholly on one side yields a
    // single row.
    if (a < xs) {
        const double e = std::min(b, xs);
        t.load(number++, 1, 2, 3, 1, -component, q(a), q(e), a, e);
    }
    if (b > xs) {
        const double s = std::max(a, xs);
        t.load(number++, 1, 2, 3, 2, -component, q(s), q(b), s - xs, b - xs);
    }
}

TEST(FemMemberLoads, DiagramsAndCurvesMatchASplitMember)
{
    const double L = 4000.0, r = 0.4, xs = r * L;
    const LoadCase cases[] = {
        {"point before", 1, -5000.0, 0.0, 0.25, 0},
        {"point after", 1, 3000.0, 0.0, 0.7, 0},
        {"uniform across", 2, -3.0, 0.0, 0.2, 0.8},
        {"trapezoid across", 3, -2.0, 4.0, 0.1, 0.9},
        {"trapezoid before", 3, 6.0, -1.0, 0.05, 0.3},
        {"trapezoid after", 3, 2.0, 5.0, 0.55, 0.95},
    };
    for (const LoadCase& c : cases)
        for (int component = 1; component <= 6; ++component) {
            const double scale = component >= 4 ? 400.0 : 1.0;  // moments per mm vs forces
            LoadCase lc = c;
            lc.v1 *= scale;
            lc.v2 *= scale;
            ModelText one;
            one.node(1, 0, 0).node(2, L, 0).member(1, 1, 2);
            one.support(1, 1, "6111111").support(2, 2, "6111111");
            ModelText two;
            // Node 3 has no support, so it moves freely and its displacement is the curve value
            // sought. Both members lie on the original line, so their local axes match those of
            // the unsplit member and results compare without rotation.
            two.node(1, 0, 0).node(2, L, 0).node(3, xs, 0).member(1, 1, 3).member(2, 3, 2);
            two.support(1, 1, "6111111").support(2, 2, "6111111");
            int number = 1;
            if (lc.type == 1)
                one.load(1, 1, 2, 1, 1, -component, lc.v1, 0.0, lc.a * L);
            else
                one.load(1, 1, 2, lc.type, 1, -component, lc.v1, lc.v2, lc.a * L, lc.b * L);
            addSplitLoad(two, number, lc, component, L, xs);
            FEM_kaikki m1, m2;
            // A status other than 1 ends the test here, since the forces and displacements read
            // afterwards would mean nothing.
            ASSERT_EQ(femtest::solve(m1, one), 1);
            ASSERT_EQ(femtest::solve(m2, two), 1);

            Qelvektori diagram(20, 20), curve(20, 20);
            FEM_ratkaisija::SetUpDiagramTable(diagram, 2);
            FEM_ratkaisija::SetUpCurveTable(curve, 2);
            // Both tables need the queried position in their first column before the model fills
            // in the values there.
            double reals[7] = {r, 0, 0, 0, 0, 0, 0};
            diagram.SetRow(0, nullptr, reals, nullptr);
            curve.SetRow(0, nullptr, reals, nullptr);
            double f[12], d[12], f2[12], d2[12];
            m1.MemberEndForces(1, 1, f, &diagram);
            m1.MemberEndDisplacements(1, 1, d, &curve);
            m2.MemberEndForces(2, 1, f2, nullptr);
            m2.MemberEndDisplacements(2, 1, d2, nullptr);

            // At xs the diagram equals the start forces of the second element, except that the
            // moment about local z has the opposite sign in the diagram.
            const double expectedDiagram[6] = {f2[0], f2[1], f2[2], f2[3], f2[4], -f2[5]};
            double fscale = 0.0;
            // Moments are divided by L so they can be compared with forces, and the tolerance
            // below multiplies by L again for the moment values. An end moment of 4e6 counts as
            // 1000, giving tolerances of 1e-5 for forces and 0.04 for moments.
            for (int i = 0; i < 12; ++i)
                fscale = std::max(fscale, std::fabs(f[i]) * (i % 6 >= 3 ? 1.0 / L : 1.0));
            for (int i = 0; i < 6; ++i) {
                const double tol = 1e-8 * fscale * (i >= 3 ? L : 1.0);
                EXPECT_NEAR(diagram.GetReal(0, 1 + i), expectedDiagram[i], tol)
                    << c.name << ", component " << component << ", diagram value " << i;
            }
            // The small floor keeps the tolerance above zero when the node does not translate, as
            // under the twisting loads of component 4.
            double dscale = 1e-12;
            for (int i = 0; i < 3; ++i)
                dscale = std::max(dscale, std::fabs(d2[i]));
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(curve.GetReal(0, 1 + i), d2[i], 1e-7 * dscale)
                    << c.name << ", component " << component << ", curve value " << i;
        }
}

} // namespace
