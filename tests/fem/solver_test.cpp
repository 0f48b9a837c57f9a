// Element stiffness, member axes, transformations and the band solver.
#include "FEM_ratkaisija.h"
#include "Qelvektori.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double Tight = 1e-12;  // exact arithmetic up to rounding

void expectAxes(const double* axes, std::initializer_list<double> expected)
{
    int i = 0;
    for (double v : expected)
        EXPECT_NEAR(axes[i++], v, Tight) << "component " << i - 1;
}

TEST(FemSolver, AxesOfAHorizontalMemberWithAndWithoutRoll)
{
    const double p1[3] = {0, 0, 0};
    const double p2[3] = {1000, 0, 0};
    double axes[9];
    FEM_ratkaisija::MemberAxes(axes, p1, p2, 0.0);
    expectAxes(axes, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    FEM_ratkaisija::MemberAxes(axes, p1, p2, 90.0);
    expectAxes(axes, {1, 0, 0, 0, 0, -1, 0, 1, 0});
}

TEST(FemSolver, AxesOfVerticalAndSlopedMembers)
{
    const double p1[3] = {0, 0, 0};
    const double up[3] = {0, 1000, 0};
    double axes[9];
    FEM_ratkaisija::MemberAxes(axes, p1, up, 0.0);
    expectAxes(axes, {0, 1, 0, -1, 0, 0, 0, 0, 1});
    // Rising at 30 degrees in the X-Y plane: local y upward, perpendicular.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const double sloped[3] = {1000 * c, 1000 * s, 0};
    FEM_ratkaisija::MemberAxes(axes, p1, sloped, 0.0);
    expectAxes(axes, {c, s, 0, -s, c, 0, 0, 0, 1});
    // A member along global Z: local y stays vertical.
    const double alongZ[3] = {0, 0, 500};
    FEM_ratkaisija::MemberAxes(axes, p1, alongZ, 0.0);
    expectAxes(axes, {0, 0, 1, 0, 1, 0, -1, 0, 0});
}

TEST(FemSolver, RotateVectorRoundTrip)
{
    const double p1[3] = {10, 20, 30};
    const double p2[3] = {400, -250, 900};
    double axes[9];
    FEM_ratkaisija::MemberAxes(axes, p1, p2, 37.0);
    double v[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    FEM_ratkaisija::RotateVector(v, axes, 0, 12);
    FEM_ratkaisija::RotateVector(v, axes, 1, 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(v[i], i + 1.0, 1e-12);
}

TEST(FemSolver, BeamStiffnessEntries)
{
    FEM_ratkaisija s;
    double k[78];
    const double E = 10000, G = 500, L = 2000, I1 = 3e7, I2 = 1e7, J = 2e7, A = 1e4;
    s.BeamStiffness(k, I1, I2, J, A, E, G, L, 8000, 8000);
    auto at = [&k](int r, int c) { return k[FEM_ratkaisija::PackedIndex(r, c)]; };
    EXPECT_DOUBLE_EQ(at(0, 0), E * A / L);
    EXPECT_DOUBLE_EQ(at(3, 9), -G * J / L);
    EXPECT_DOUBLE_EQ(at(1, 1), 12 * E * I1 / (L * L * L));
    EXPECT_DOUBLE_EQ(at(2, 4), -6 * E * I2 / (L * L));
    EXPECT_DOUBLE_EQ(at(5, 11), 2 * E * I1 / L);  // flag 0: no shear deformation
    EXPECT_EQ(at(0, 1), 0.0);
    EXPECT_EQ(at(11, 11), 4 * E * I1 / L);

    s.shearDeformation = 1;
    s.BeamStiffness(k, I1, I2, J, A, E, G, L, 8000, 8000);
    const double phi1 = 12 * E * I1 / (G * 8000 * L * L);
    EXPECT_DOUBLE_EQ(at(5, 11), (2 - phi1) * E * I1 / (1 + phi1) / L);
    // Without shear areas the flag changes nothing.
    s.BeamStiffness(k, I1, I2, J, A, E, G, L, 0, 0);
    EXPECT_DOUBLE_EQ(at(5, 11), 2 * E * I1 / L);

    s.BeamStiffness(k, I1, I2, J, A, 0.0, G, L, 0, 0);
    for (double v : k)
        EXPECT_EQ(v, 0.0);
}

TEST(FemSolver, TransformedStiffnessOfAVerticalMember)
{
    // A vertical member's local y is global -X: its bending stiffness in
    // global X is 12 E I1 / L^3 and its axial stiffness lies in global Y.
    FEM_ratkaisija s;
    double k[78];
    const double E = 10000, L = 1000, I1 = 3e7, I2 = 1e7, A = 1e4;
    s.BeamStiffness(k, I1, I2, 2e7, A, E, 500, L, 0, 0);
    const double p1[3] = {0, 0, 0};
    const double p2[3] = {0, L, 0};
    double axes[9];
    FEM_ratkaisija::MemberAxes(axes, p1, p2, 0.0);
    FEM_ratkaisija::TransformStiffness(k, axes);
    auto at = [&k](int r, int c) { return k[FEM_ratkaisija::PackedIndex(r, c)]; };
    EXPECT_NEAR(at(0, 0), 12 * E * I1 / (L * L * L), 1e-9);
    EXPECT_NEAR(at(1, 1), E * A / L, 1e-9);
    EXPECT_NEAR(at(2, 2), 12 * E * I2 / (L * L * L), 1e-9);
    EXPECT_NEAR(at(0, 1), 0.0, 1e-9);
    // Global ux with rotation about global Z: local (uy, rz) = (-ux, rz).
    EXPECT_NEAR(at(0, 5), -6 * E * I1 / (L * L), 1e-6);
}

TEST(FemSolver, BandOfTheTwoByTwoExample)
{
    double band[4] = {4, 2, 3, 0};
    EXPECT_EQ(FEM_ratkaisija::BandFactorise(band, 2, 2), 1);
    EXPECT_EQ(band[1], 0.5);
    EXPECT_EQ(band[2], 2.0);
    double f[2] = {2, 1};
    double* vectors[2] = {f, nullptr};  // a null vector is skipped
    EXPECT_EQ(FEM_ratkaisija::BandForward(band, vectors, 2, 2, 2), 1);
    EXPECT_EQ(FEM_ratkaisija::BandBackSubstitute(band, vectors, 2, 2, 2), 1);
    EXPECT_DOUBLE_EQ(f[0], 0.5);
    EXPECT_DOUBLE_EQ(f[1], 0.0);
}

TEST(FemSolver, BandSolvesATridiagonalSystemForSeveralRightHandSides)
{
    // -1, 2, -1 matrix of 50 rows; x = i + 1 gives f = A x.
    const int n = 50, w = 2;
    std::vector<double> band(n * w, 0.0);
    for (int i = 0; i < n; ++i) {
        band[i * w] = 2.0;
        if (i + 1 < n)
            band[i * w + 1] = -1.0;
    }
    std::vector<double> f1(n), f2(n);
    for (int i = 0; i < n; ++i) {
        const double xm = i > 0 ? i : 0.0, x = i + 1.0, xp = i + 1 < n ? i + 2.0 : 0.0;
        f1[i] = 2 * x - xm - xp;
        f2[i] = 3 * f1[i];
    }
    ASSERT_EQ(FEM_ratkaisija::BandFactorise(band.data(), n, w), 1);
    double* vectors[2] = {f1.data(), f2.data()};
    FEM_ratkaisija::BandForward(band.data(), vectors, n, w, 2);
    ASSERT_EQ(FEM_ratkaisija::BandBackSubstitute(band.data(), vectors, n, w, 2), 1);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(f1[i], i + 1.0, 1e-10);
        EXPECT_NEAR(f2[i], 3 * (i + 1.0), 1e-10);
    }
}

TEST(FemSolver, VectorsSolvedTogetherEqualEachSolvedAlone)
{
    // A band of width 5 and seven right-hand sides (some absent): each comes
    // out to the last bit as when it is solved on its own.
    const int n = 40, w = 5, cases = 9;
    std::vector<double> band(n * w, 0.0);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < w && i + k < n; ++k)
            band[i * w + k] = k == 0 ? 10.0 + 0.37 * (i % 7) : -1.0 / (k + 0.3 * (i % 3) + 1.0);
    ASSERT_EQ(FEM_ratkaisija::BandFactorise(band.data(), n, w), 1);
    std::vector<std::vector<double>> together(cases, std::vector<double>(n));
    for (int c = 0; c < cases; ++c)
        for (int i = 0; i < n; ++i)
            together[c][i] = std::sin(0.7 * i + c) * (c + 1) + (i == c ? 5.0 : 0.0);
    const auto alone = together;
    std::vector<double*> vectors;
    for (int c = 0; c < cases; ++c)
        vectors.push_back(c == 2 || c == 6 ? nullptr : together[c].data());
    FEM_ratkaisija::BandForward(band.data(), vectors.data(), n, w, cases);
    ASSERT_EQ(FEM_ratkaisija::BandBackSubstitute(band.data(), vectors.data(), n, w, cases), 1);
    for (int c = 0; c < cases; ++c) {
        std::vector<double> f = alone[c];
        double* one[1] = {f.data()};
        FEM_ratkaisija::BandForward(band.data(), one, n, w, 1);
        ASSERT_EQ(FEM_ratkaisija::BandBackSubstitute(band.data(), one, n, w, 1), 1);
        if (vectors[c])
            EXPECT_EQ(together[c], f) << c;
        else
            EXPECT_EQ(together[c], alone[c]) << c;  // an absent vector stays as it was
    }
}

TEST(FemSolver, SingularAndNearlySingularBandsAreRefused)
{
    double zero[4] = {0, 0, 1, 0};
    EXPECT_EQ(FEM_ratkaisija::BandFactorise(zero, 2, 2), -1);
    // (1 1; 1 1): the second pivot is exactly 0 after elimination.
    double singular[4] = {1, 1, 1, 0};
    EXPECT_EQ(FEM_ratkaisija::BandFactorise(singular, 2, 2), -1);
    // Only rounding noise left of a large diagonal: a mechanism.
    double noisy[4] = {1e6, 1e6, 1e6 * (1 + 1e-15), 0};
    EXPECT_EQ(FEM_ratkaisija::BandFactorise(noisy, 2, 2), -1);
    double nan[4] = {std::nan(""), 0, 1, 0};
    EXPECT_EQ(FEM_ratkaisija::BandFactorise(nan, 2, 2), -1);
}

TEST(FemSolver, CurveAndDiagramFillOnlyRowsOnTheMember)
{
    Qelvektori curve(20, 20);
    curve.SetColumns(0, 0, 4);
    for (double r : {0.0, 0.5, 1.000005, 1.0001, -0.1}) {
        const double reals[4] = {r, 7, 7, 7};
        curve.AddRow(nullptr, reals, nullptr);
    }
    // End displacements: start (0, 1, 2 | 0, 0.001, 0), end (4, 3, 0 | 0, 0, 0.002).
    const double d[12] = {0, 1, 2, 0, 0.001, 0, 4, 3, 0, 0, 0, 0.002};
    const double L = 1000;
    FEM_ratkaisija::DisplacementCurve(d, curve, L);
    EXPECT_DOUBLE_EQ(curve.GetReal(0, 1), 0.0);
    EXPECT_DOUBLE_EQ(curve.GetReal(0, 2), 1.0);
    EXPECT_DOUBLE_EQ(curve.GetReal(0, 3), 2.0);
    // Mid point: u linear; v = (1 + 3)/2 + L/8 (0 - 0.002); w = 2/2 - L/8 * 0.001.
    EXPECT_NEAR(curve.GetReal(1, 1), 2.0, Tight);
    EXPECT_NEAR(curve.GetReal(1, 2), 2.0 - 0.25, Tight);
    EXPECT_NEAR(curve.GetReal(1, 3), 1.0 - 0.125, Tight);
    EXPECT_NE(curve.GetReal(2, 1), 7.0);  // r = 1.000005 is filled
    EXPECT_EQ(curve.GetReal(3, 1), 7.0);  // r = 1.0001 is not
    EXPECT_EQ(curve.GetReal(4, 1), 7.0);  // r = -0.1 is not

    Qelvektori diagram(20, 20);
    FEM_ratkaisija::SetUpDiagramTable(diagram, 3);
    const double f[12] = {10, 20, 30, 40, 50, 60, 0, 0, 0, 0, 0, 0};
    FEM_ratkaisija::ForceDiagram(f, diagram, L);
    EXPECT_DOUBLE_EQ(diagram.GetReal(1, 0), 0.5);
    EXPECT_DOUBLE_EQ(diagram.GetReal(1, 1), 10);
    EXPECT_DOUBLE_EQ(diagram.GetReal(1, 5), 50 + 500 * 30);  // My = F4 + x F2
    EXPECT_DOUBLE_EQ(diagram.GetReal(1, 6), 500 * 20 - 60);  // Mz = x F1 - F5
}

// The entries of the element matrix that BeamStiffness sets are those its
// pattern names; the product of the end forces sums only these.
TEST(FemSolver, BeamStiffnessSetsOnlyTheEntriesOfItsPattern)
{
    for (int shear : {0, 1}) {
        FEM_ratkaisija s;
        s.shearDeformation = shear;
        double k[FEM_ratkaisija::PackedSize];
        s.BeamStiffness(k, 3.1e7, 1.7e6, 2.3e6, 4500.0, 11000.0, 690.0, 1234.5, 3750.0, 3750.0);
        for (int j = 0; j < 12; ++j)
            for (int c = 0; c < 12; ++c) {
                const double v = k[j <= c ? FEM_ratkaisija::PackedIndex(j, c) : FEM_ratkaisija::PackedIndex(c, j)];
                bool listed = false;
                for (int i = 0; i < FEM_ratkaisija::BeamPattern.count[j]; ++i)
                    listed = listed || FEM_ratkaisija::BeamPattern.columns[j][i] == c;
                EXPECT_EQ(v != 0.0, listed) << "shear " << shear << ", entry (" << j << ", " << c << ")";
            }
    }
}

} // namespace
