// The quick ways through the solver give the very bits of the plain ways:
// load vectors solved side by side or one by one, a member's load turned
// into its axes in one step or through the full rotation, model text read
// by the quick number reader or the general field splitter, targets of
// loads checked against flags or by bisection, and the work of the residual
// forces from the kept entries of a band or from the whole band.
#include "FEM_bandwork.h"
#include "femtest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using femtest::ModelText;

namespace {

std::vector<std::uint64_t> bitsOf(const double* v, std::size_t count)
{
    std::vector<std::uint64_t> bits;
    for (std::size_t k = 0; k < count; ++k)
        bits.push_back(std::bit_cast<std::uint64_t>(v[k]));
    return bits;
}

// A factorised band of a diagonally dominant symmetric matrix whose even
// and odd equations do not couple (zeros at every odd offset stay zero, as
// the directions of a frame's nodes that do not couple leave zeros).
std::vector<double> factorisedBand(int n, int w)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> off(-1.0, 1.0);
    std::vector<double> band(static_cast<std::size_t>(n * w), 0.0);
    for (int i = 0; i < n; ++i) {
        band[static_cast<std::size_t>(i * w)] = 2.0 * w + off(rng);
        for (int j = 2; j < w && i + j < n; j += 2)
            band[static_cast<std::size_t>(i * w + j)] = off(rng);
    }
    EXPECT_EQ(FEM_ratkaisija::BandFactorise(band.data(), n, w), 1);
    return band;
}

TEST(FemSolutionPaths, VectorsSolvedSideBySideMatchVectorsSolvedOneByOne)
{
    constexpr int n = 40;
    constexpr int w = 5;
    const std::vector<double> band = factorisedBand(n, w);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    fem::BandPattern pattern;
    pattern.Build(band.data(), n, w);
    ASSERT_TRUE(pattern.positivePivots);
    ASSERT_LT(pattern.offsets.size(), static_cast<std::size_t>(n * (w - 1)));
    // Counts with pairs, a lone last vector, and the block of eight the
    // model solves; vectors zero above some row (some all zero) take the
    // forward steps that leave a vector untouched, alone and mixed in pairs;
    // a -0 among the values keeps every zero of the band in the sums.
    struct Case {
        int count;
        bool withPattern;
        bool negativeZero;
    };
    for (const Case& t : {Case{1, true, false}, Case{2, true, false}, Case{3, true, false},
                          Case{8, true, false}, Case{8, false, false}, Case{8, true, true},
                          Case{11, true, false}}) {
        const int count = t.count;
        SCOPED_TRACE(testing::Message() << count << " " << t.withPattern << " " << t.negativeZero);
        std::vector<std::vector<double>> vectors;
        for (int c = 0; c < count; ++c) {
            std::vector<double> f(n, 0.0);
            const int firstLoaded = c % 3 == 0 ? 0 : (c % 3 == 1 ? 7 : n);
            for (int i = firstLoaded; i < n; ++i)
                if (i % 5 != 2)
                    f[static_cast<std::size_t>(i)] = value(rng);
            if (t.negativeZero && c == 0)
                f[3] = -0.0;
            vectors.push_back(f);
        }
        std::vector<double> sideBySide(static_cast<std::size_t>(n * count));
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < count; ++c)
                sideBySide[static_cast<std::size_t>(i * count + c)] =
                    vectors[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
        ASSERT_EQ(fem::BandSolveSideBySide(band.data(), t.withPattern ? &pattern : nullptr,
                                           sideBySide.data(), n, w, count),
                  1);
        for (int c = 0; c < count; ++c) {
            double* one[] = {vectors[static_cast<std::size_t>(c)].data()};
            FEM_ratkaisija::BandForward(band.data(), one, n, w, 1);
            ASSERT_EQ(FEM_ratkaisija::BandBackSubstitute(band.data(), one, n, w, 1), 1);
            std::vector<double> column;
            for (int i = 0; i < n; ++i)
                column.push_back(sideBySide[static_cast<std::size_t>(i * count + c)]);
            EXPECT_EQ(bitsOf(column.data(), n), bitsOf(one[0], n)) << "vector " << c;
        }
    }
}

// An unfactorised band laid out as a frame's: nodes of three directions,
// the first coupling only with itself and the other two with each other,
// node to node, so that most entries are zero and elimination fills in
// some of them; the last places past the last equation are zero.
std::vector<double> frameLikeBand(int n, int w, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> off(-1.0, 1.0);
    std::vector<double> band(static_cast<std::size_t>(n * w), 0.0);
    for (int i = 0; i < n; ++i) {
        band[static_cast<std::size_t>(i * w)] = 4.0 + off(rng);
        for (int j = 1; j < w && i + j < n; ++j) {
            const bool axial = i % 3 == 0 || (i + j) % 3 == 0;
            if (axial ? j % 3 == 0 : (j % 3 != 0 && j <= 4))
                band[static_cast<std::size_t>(i * w + j)] = 0.5 * off(rng);
        }
    }
    return band;
}

TEST(FemSolutionPaths, TheFactorisationOfTheKeptEntriesMatchesThePlainOne)
{
    // A frame-like band, one whose cancelling entries leave an exact zero
    // that the kept entries still list (passed by as the plain way does), one holding a -0 (the plain way),
    // one whose multiplier overflows (not finite: every place of that row
    // is carried down), and a mechanism (a refused pivot).
    struct Case {
        const char* name;
        int n, w;
        int expected;
    };
    for (const Case& t : {Case{"frame", 60, 7, 1}, Case{"cancelled", 60, 7, 1}, Case{"negative zero", 60, 7, 1},
                          Case{"overflow", 30, 5, -1}, Case{"mechanism", 30, 5, -1}, Case{"wide", 40, 64, 1}}) {
        SCOPED_TRACE(t.name);
        const std::string name = t.name;
        std::vector<double> band = frameLikeBand(t.n, t.w, 3);
        if (name == "cancelled") {
            // Row 1's entry at offset 3 becomes exactly zero once row 0 is
            // carried down (row 0 reaches it through offsets 1 and 4).
            band[static_cast<std::size_t>(0 * t.w + 1)] = 0.5;
            band[static_cast<std::size_t>(0 * t.w + 4)] = 0.25;
            band[static_cast<std::size_t>(0 * t.w)] = 2.0;
            band[static_cast<std::size_t>(1 * t.w + 3)] = 0.0625;  // 0.0625 - (0.5 / 2) * 0.25 = 0
            // Over a negative pivot a zero multiplier would be -0.
            band[static_cast<std::size_t>(1 * t.w)] = -3.0;
        }
        if (name == "negative zero")
            band[static_cast<std::size_t>(5 * t.w + 2)] = -0.0;
        if (name == "overflow") {
            band[static_cast<std::size_t>(1 * t.w + 1)] = 0.0;  // row 2 keeps its own pivot
            band[static_cast<std::size_t>(2 * t.w)] = 1e-79;
            band[static_cast<std::size_t>(2 * t.w + 1)] = 1e300;
        }
        if (name == "mechanism") {
            // Equations 3 and 4 alone and the same: [1 1; 1 1].
            for (int i = 0; i < t.n; ++i)
                for (int j = 0; j < t.w; ++j)
                    if (i == 3 || i == 4 || i + j == 3 || i + j == 4)
                        band[static_cast<std::size_t>(i * t.w + j)] = 0.0;
            band[static_cast<std::size_t>(3 * t.w)] = 1.0;
            band[static_cast<std::size_t>(3 * t.w + 1)] = 1.0;
            band[static_cast<std::size_t>(4 * t.w)] = 1.0;
        }
        std::vector<double> plain = band;
        const int plainStatus = FEM_ratkaisija::BandFactorise(plain.data(), t.n, t.w);
        fem::BandEntries entries;
        entries.Build(band.data(), t.n, t.w);
        EXPECT_EQ(entries.negativeZero, name == "negative zero");
        fem::BandPattern pattern;
        const int status = fem::BandFactoriseEntries(band.data(), t.n, t.w, entries, pattern);
        EXPECT_EQ(status, plainStatus);
        EXPECT_EQ(status, t.expected);
        // (A refused band is left as far as the plain way leaves it.)
        EXPECT_EQ(bitsOf(band.data(), band.size()), bitsOf(plain.data(), plain.size()));
        if (status < 0)
            continue;
        fem::BandPattern built;
        built.Build(plain.data(), t.n, t.w);
        ASSERT_EQ(pattern.start, built.start);
        EXPECT_EQ(std::vector<int>(pattern.offsets.begin(), pattern.offsets.begin() + pattern.start.back()),
                  std::vector<int>(built.offsets.begin(), built.offsets.end()));
        EXPECT_EQ(pattern.positivePivots, built.positivePivots);
    }
}

TEST(FemSolutionPaths, VectorsSolvedEachByThePatternMatchThePlainSteps)
{
    // One to four vectors (the rest of a model's cases past its blocks of
    // eight), zero above some row or all zero; a -0 among the values and a
    // vector given twice take the plain steps; a negative pivot makes a
    // -0 of a zero load in the forward division, which the back
    // substitution starts from.
    constexpr int n = 45;
    constexpr int w = 7;
    std::vector<double> band = frameLikeBand(n, w, 9);
    band[static_cast<std::size_t>(10 * w)] = -4.0;
    ASSERT_EQ(FEM_ratkaisija::BandFactorise(band.data(), n, w), 1);
    fem::BandPattern pattern;
    pattern.Build(band.data(), n, w);
    ASSERT_FALSE(pattern.positivePivots);
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    struct Case {
        int count;
        bool negativeZero;
        bool twice;
    };
    for (const Case& t : {Case{1, false, false}, Case{2, false, false}, Case{3, false, false},
                          Case{4, false, false}, Case{3, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(testing::Message() << t.count << " " << t.negativeZero << " " << t.twice);
        std::vector<std::vector<double>> vectors;
        for (int c = 0; c < t.count; ++c) {
            std::vector<double> f(n, 0.0);
            const int firstLoaded = c % 3 == 0 ? 0 : (c % 3 == 1 ? 12 : n);
            for (int i = firstLoaded; i < n; ++i)
                if (i % 4 != 1 && i != 10)
                    f[static_cast<std::size_t>(i)] = value(rng);
            if (t.negativeZero && c == 1)
                f[20] = -0.0;
            vectors.push_back(f);
        }
        std::vector<std::vector<double>> plain = vectors;
        std::vector<double*> each, one;
        for (int c = 0; c < t.count; ++c) {
            each.push_back(vectors[static_cast<std::size_t>(c)].data());
            one.push_back(plain[static_cast<std::size_t>(c)].data());
        }
        if (t.twice) {
            each[1] = each[0];
            one[1] = one[0];
        }
        ASSERT_EQ(fem::BandSolveEach(band.data(), pattern, each.data(), n, w, t.count), 1);
        FEM_ratkaisija::BandForward(band.data(), one.data(), n, w, t.count);
        ASSERT_EQ(FEM_ratkaisija::BandBackSubstitute(band.data(), one.data(), n, w, t.count), 1);
        for (int c = 0; c < t.count; ++c) {
            EXPECT_EQ(bitsOf(vectors[static_cast<std::size_t>(c)].data(), n),
                      bitsOf(plain[static_cast<std::size_t>(c)].data(), n))
                << "vector " << c;
        }
        if (!t.negativeZero && !t.twice && t.count >= 3) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(vectors[2][10]), std::uint64_t{1} << 63)
                << "the zero load over the negative pivot turns -0";
        }
    }
}

TEST(FemSolutionPaths, ResidualWorkFromTheKeptEntriesMatchesTheFullBand)
{
    // An unfactorised band with zeros at every odd offset, a zero diagonal
    // and an off-diagonal -0 among them, weighed for one to nine cases (the
    // entries take four at a time): displacements with +0, -0 and values,
    // loads in balance (ratio 0), slightly out of it, and far out of it.
    constexpr int n = 30;
    constexpr int w = 6;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-5.0, 5.0);
    std::vector<double> band(static_cast<std::size_t>(n * w), 0.0);
    for (int i = 0; i < n; ++i) {
        band[static_cast<std::size_t>(i * w)] = i == 4 ? 0.0 : 3.0 * w + value(rng);
        for (int j = 2; j < w && i + j < n; j += 2)
            band[static_cast<std::size_t>(i * w + j)] = value(rng);
    }
    band[static_cast<std::size_t>(9 * w + 2)] = -0.0;
    fem::BandEntries entries;
    entries.Build(band.data(), n, w);
    for (int count : {1, 3, 4, 9}) {
        SCOPED_TRACE(count);
        std::vector<double> u(static_cast<std::size_t>(n * count)), f(u.size());
        for (int c = 0; c < count; ++c)
            for (int i = 0; i < n; ++i) {
                const std::size_t at = static_cast<std::size_t>(c * n + i);
                u[at] = i % 7 == 3 ? (c % 2 == 0 ? -0.0 : 0.0) : value(rng);
            }
        for (int c = 0; c < count; ++c) {
            // f = K u exactly as the full band sums it, then disturbed.
            for (int i = 0; i < n; ++i) {
                const double* uc = &u[static_cast<std::size_t>(c * n)];
                double s = 0.0;
                for (int j = 0; j < w && i + j < n; ++j)
                    s += band[static_cast<std::size_t>(i * w + j)] * uc[i + j];
                for (int j = 1; j < w && j <= i; ++j)
                    s += band[static_cast<std::size_t>((i - j) * w + j)] * uc[i - j];
                f[static_cast<std::size_t>(c * n + i)] = c % 3 == 0 ? s : (c % 3 == 1 ? s * (1.0 + 1e-9) : -s);
            }
        }
        std::vector<double> ratios(static_cast<std::size_t>(count));
        entries.ResidualWorkRatios(u.data(), f.data(), count, ratios.data());
        for (int c = 0; c < count; ++c) {
            const double plain = FEM_ratkaisija::ResidualWorkRatio(band.data(), n, w, &u[static_cast<std::size_t>(c * n)],
                                                                   &f[static_cast<std::size_t>(c * n)]);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(ratios[static_cast<std::size_t>(c)]),
                      std::bit_cast<std::uint64_t>(plain))
                << "case " << c << ": " << ratios[static_cast<std::size_t>(c)] << " against " << plain;
        }
    }
}

TEST(FemSolutionPaths, ASmallDiagonalStopsTheSideBySideSolution)
{
    std::vector<double> band = factorisedBand(6, 2);
    band[3 * 2] = 1e-120;
    std::vector<double> x(6 * 8, 1.0);
    EXPECT_EQ(fem::BandSolveSideBySide(band.data(), nullptr, x.data(), 6, 2, 8), -31);
}

// Beams along global X (axes exactly the global ones) and sloped, rolled
// members, loaded in global and local directions by every load type and
// by node loads, in eleven cases whose member loads are listed out of
// member order.
ModelText mixedModel(const std::vector<int>& cases)
{
    ModelText t;
    for (int i = 0; i <= 6; ++i)
        t.node(i + 1, i * 500.0, 0.0);
    t.node(8, 3500.0, 800.0, 300.0).node(9, 4200.0, 1500.0, -200.0);
    for (int i = 1; i <= 6; ++i)
        t.member(i, i, i + 1);
    t.member(7, 7, 8, "6111111", "6111111", 1, 1, 30.0).member(8, 8, 9, "6111111", "6111110");
    t.support(1, 1, "6111111").support(2, 4, "6011100").support(3, 9, "6111111");
    int load = 0;
    for (int c : cases)
        for (int member : {8, 3, 1, 7, 6, 2, 5}) {
            const int direction = (c + member) % 2 == 0 ? 2 : -3;
            t.load(++load, c, 2, 2, member, direction, -1.0 - 0.1 * c);
            t.load(++load, c, 2, 1, member, (c + member) % 6 + 1, 300.0 * c, 0.0, 120.0);
            t.load(++load, c, 2, 3, member, -((c + member) % 6 + 1), 0.5, -0.7 * c, 50.0, 400.0);
            t.load(++load, c, 1, 1, member + 1, c % 6 + 1, 1e3 * c);
        }
    return t;
}

TEST(FemSolutionPaths, EachLoadCaseSolvesAsInAModelOfItsOwn)
{
    std::vector<int> cases;
    for (int c = 1; c <= 11; ++c)
        cases.push_back(c);
    FEM_kaikki all;
    ASSERT_EQ(femtest::solve(all, mixedModel(cases)), 1);
    ASSERT_EQ(all.LoadCaseCount(), 11);
    for (int c : cases) {
        SCOPED_TRACE(c);
        FEM_kaikki alone;
        ASSERT_EQ(femtest::solve(alone, mixedModel({c})), 1);
        ASSERT_EQ(alone.EquationCount(), all.EquationCount());
        const std::size_t n = static_cast<std::size_t>(all.EquationCount());
        EXPECT_EQ(bitsOf(all.Displacements(all.LoadCaseIndex(c)), n),
                  bitsOf(alone.Displacements(0), n));
        for (int member = 1; member <= 8; ++member) {
            double f1[12], f2[12], d1[12], d2[12];
            all.MemberEndForces(member, c, f1, nullptr);
            alone.MemberEndForces(member, c, f2, nullptr);
            all.MemberEndDisplacements(member, c, d1, nullptr);
            alone.MemberEndDisplacements(member, c, d2, nullptr);
            EXPECT_EQ(bitsOf(f1, 12), bitsOf(f2, 12)) << "member " << member;
            EXPECT_EQ(bitsOf(d1, 12), bitsOf(d2, 12)) << "member " << member;
        }
    }
}

TEST(FemSolutionPaths, ALoadTurnedInOneStepMatchesTheFullRotation)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double p1[3] = {0.0, 0.0, 0.0};
    const double sloped[3] = {700.0, 800.0, 300.0};
    const double upright[3] = {0.0, 1000.0, 0.0};
    const double alongX[3] = {1000.0, 0.0, 0.0};
    struct Axes {
        const double* p2;
        double roll;
    };
    for (const Axes& a : {Axes{alongX, 0.0}, Axes{alongX, 90.0}, Axes{sloped, 0.0},
                          Axes{sloped, 30.0}, Axes{upright, 0.0}, Axes{upright, -45.0}}) {
        double axes[9];
        FEM_ratkaisija::MemberAxes(axes, p1, a.p2, a.roll);
        ASSERT_TRUE(fem::AxesFinite(axes));
        for (int k = 0; k < 6; ++k)
            for (double value : {1.5, -2.25e-300, -0.0, 0.0, 1e300, -inf}) {
                double quick[6] = {0, 0, 0, 0, 0, 0};
                double full[6] = {0, 0, 0, 0, 0, 0};
                quick[k] = full[k] = value;
                fem::RotateSingleToLocal(quick, k, axes);
                FEM_ratkaisija::RotateVector(full, axes, 0, 6);
                EXPECT_EQ(bitsOf(quick, 6), bitsOf(full, 6))
                    << "roll " << a.roll << ", component " << k << ", value " << value;
            }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double broken[9] = {1.0, 0.0, 0.0, 0.0, nan, 0.0, 0.0, 0.0, 1.0};
    EXPECT_FALSE(fem::AxesFinite(broken));
}

TEST(FemSolutionPaths, TheModelTextReadsAsTheFieldSplitterReadsIt)
{
    // Node rows: an integer, then three reals. Plain decimals, decimals
    // the quick reader hands on (exponents, sixteen digits and more, an
    // integer field with a point or ten digits), and rows that do not read.
    const std::vector<std::string> rows = {
        "1;-0;12.5;0.1",
        "2;66666666.67;1e3;-.5",
        "3;5.;0000000000000001.5;123456789012345678",
        "1234567890;1;2;3",
        "-12.5;1;2;3",
        "12.7;0.000001;-999999999999999;7",
        "4;1,5;2;3",
        "5;--5;1;1",
        "6;1;2",
        "7;1;2;3;4",
        "8;;2;3",
        "9;1;2;3\r",
        "10;+1;2;3",
        "11; 1;2;3",
    };
    FEM_SolmuVektori expected(20, 20);
    std::vector<int> results;
    for (const std::string& row : rows)
        results.push_back(expected.AddRowFromText(row));

    ModelText t;
    for (const std::string& row : rows)
        t.raw(101, row);
    FEM_kaikki model;
    const auto lines = t.lines(false);
    model.LoadText("", &lines, 1);
    ASSERT_EQ(model.nodes.rowCount, expected.rowCount);
    for (int r = 0; r < expected.rowCount; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(model.nodes.GetInt(r, 0), expected.GetInt(r, 0));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(model.nodes.GetReal(r, c)),
                      std::bit_cast<std::uint64_t>(expected.GetReal(r, c)));
    }
    // Every row the splitter refuses is reported by the model check.
    int refused = 0;
    for (int result : results)
        refused += result == 1 ? 0 : 1;
    ASSERT_GT(refused, 0);
    model.ModelCheck();
    int reported = 0;
    for (int r = 1; r <= model.messageText.GetRowCount(100); ++r)
        reported += model.messageText.GetRow(100, r).find("ohitettu") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reported, refused);
}

TEST(FemSolutionPaths, LoadTargetsAreCheckedWhateverTheNumbering)
{
    struct Case {
        int spacing;  // between member and node numbers
        int offset;   // added to the load's target
        int kind;
        int code;
    };
    const Case cases[] = {
        {1, 0, 2, 0},        {1, 1000, 2, -404}, {1, 1000, 1, -403},
        {200000, 0, 2, 0},   {200000, 7, 2, -404}, {200000, 7, 1, -403},
        {1, -5000, 2, -404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spacing << " " << c.offset << " " << c.kind);
        ModelText t;
        for (int i = 0; i < 4; ++i)
            t.node(1 + i * c.spacing, i * 1000.0, 0.0);
        for (int i = 0; i < 3; ++i)
            t.member(1 + i * c.spacing, 1 + i * c.spacing, 1 + (i + 1) * c.spacing);
        t.support(1, 1, "6111111");
        t.load(1, 1, c.kind, c.kind == 1 ? 1 : 2, 1 + 2 * c.spacing + c.offset, 2, -1.0);
        FEM_kaikki model;
        const auto lines = t.lines();
        model.LoadText("", &lines, 1);
        EXPECT_EQ(model.ModelCheck(), c.code);
    }
}

} // namespace
