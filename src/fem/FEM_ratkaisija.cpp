#include "FEM_ratkaisija.h"

#include "FEM_bandwork.h"

#include "Qelvektori.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

// Rows with 0 <= r <= 1.00001 are filled along a member.
bool onMember(double r)
{
    return r >= 0.0 && r <= 1.00001;
}

// The load vectors given (the null entries of the list left out).
std::vector<double*> GivenVectors(double* const* vectors, int caseCount)
{
    std::vector<double*> given;
    for (int c = 0; c < caseCount; ++c)
        if (vectors[c])
            given.push_back(vectors[c]);
    return given;
}

} // namespace

void FEM_ratkaisija::BeamStiffness(double* k, double i1, double i2, double j, double a,
                                   double e, double g, double length, double as1,
                                   double as2) const
{
    std::fill(k, k + PackedSize, 0.0);
    if (!(e > 0.0) || !(length > 0.0))
        return;
    const double L = length;
    const double L2 = L * L;
    const double L3 = L2 * L;
    double phi1 = 0.0;
    double phi2 = 0.0;
    if (shearDeformation == 1 && as1 > 0.0)
        phi1 = 12.0 * e * i1 / (g * as1 * L2);
    if (shearDeformation == 1 && as2 > 0.0)
        phi2 = 12.0 * e * i2 / (g * as2 * L2);
    const double c1 = e * i1 / (1.0 + phi1);
    const double c2 = e * i2 / (1.0 + phi2);
    auto set = [k](int r, int c, double v) { k[PackedIndex(r, c)] = v; };

    set(0, 0, e * a / L);
    set(0, 6, -e * a / L);
    set(6, 6, e * a / L);
    set(3, 3, g * j / L);
    set(3, 9, -g * j / L);
    set(9, 9, g * j / L);

    set(1, 1, 12.0 * c1 / L3);
    set(1, 5, 6.0 * c1 / L2);
    set(1, 7, -12.0 * c1 / L3);
    set(1, 11, 6.0 * c1 / L2);
    set(5, 5, (4.0 + phi1) * c1 / L);
    set(5, 7, -6.0 * c1 / L2);
    set(5, 11, (2.0 - phi1) * c1 / L);
    set(7, 7, 12.0 * c1 / L3);
    set(7, 11, -6.0 * c1 / L2);
    set(11, 11, (4.0 + phi1) * c1 / L);

    set(2, 2, 12.0 * c2 / L3);
    set(2, 4, -6.0 * c2 / L2);
    set(2, 8, -12.0 * c2 / L3);
    set(2, 10, -6.0 * c2 / L2);
    set(4, 4, (4.0 + phi2) * c2 / L);
    set(4, 8, 6.0 * c2 / L2);
    set(4, 10, (2.0 - phi2) * c2 / L);
    set(8, 8, 12.0 * c2 / L3);
    set(8, 10, 6.0 * c2 / L2);
    set(10, 10, (4.0 + phi2) * c2 / L);
}

void FEM_ratkaisija::MemberAxes(double* axes, const double* p1, const double* p2,
                                double rollDegrees)
{
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    const double dz = p2[2] - p1[2];
    const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double h = std::sqrt(dx * dx + dz * dz);
    double cb = 1.0;
    double sb = 0.0;
    if (h > 0.0) {
        cb = dx / h;
        sb = dz / h;
    }
    double sa = L > 0.0 ? dy / L : 0.0;
    sa = std::clamp(sa, -1.0, 1.0);  // rounding must not push asin out of its domain
    const double ca = std::cos(std::asin(sa));
    const double t = rollDegrees * Pi / 180.0;
    const double ct = std::cos(t);
    const double st = std::sin(t);
    const double r[3] = {L * (ct * (-sa * cb) + st * sb), L * (ct * ca),
                         L * (ct * (-sa * sb) - st * cb)};
    const double d[3] = {dx, dy, dz};
    double x[3] = {0.0, 0.0, 0.0};
    if (L > 0.0)
        for (int i = 0; i < 3; ++i)
            x[i] = d[i] / L;
    const double dr = d[0] * r[0] + d[1] * r[1] + d[2] * r[2];
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = L * L * r[i] - dr * d[i];
    const double pl = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    double y[3] = {0.0, 0.0, 0.0};
    if (pl > 0.0)
        for (int i = 0; i < 3; ++i)
            y[i] = p[i] / pl;
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                         x[0] * y[1] - x[1] * y[0]};
    for (int i = 0; i < 3; ++i) {
        axes[i] = x[i];
        axes[3 + i] = y[i];
        axes[6 + i] = z[i];
    }
}

void FEM_ratkaisija::RotateVector(double* v, const double* axes, int toGlobal, int componentCount)
{
    // Each component is summed from 0.0 in the order of m, in both forms.
    if (toGlobal == 1) {
        for (int g = 0; g + 3 <= componentCount; g += 3) {
            const double in0 = v[g], in1 = v[g + 1], in2 = v[g + 2];
            for (int i = 0; i < 3; ++i) {
                double s = 0.0;
                s += axes[i] * in0;
                s += axes[3 + i] * in1;
                s += axes[6 + i] * in2;
                v[g + i] = s;
            }
        }
    } else {
        for (int g = 0; g + 3 <= componentCount; g += 3) {
            const double in0 = v[g], in1 = v[g + 1], in2 = v[g + 2];
            for (int i = 0; i < 3; ++i) {
                double s = 0.0;
                s += axes[3 * i] * in0;
                s += axes[3 * i + 1] * in1;
                s += axes[3 * i + 2] * in2;
                v[g + i] = s;
            }
        }
    }
}

void FEM_ratkaisija::TransformStiffness(double* k, const double* axes)
{
    // Members along the global x axis (most beams) have the identity as
    // their axes: nothing to turn.
    static constexpr double identity[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    if (std::equal(axes, axes + 9, identity))
        return;
    double full[12][12];
    for (int j = 0; j < 12; ++j)
        for (int c = j; c < 12; ++c)
            full[j][c] = full[c][j] = k[PackedIndex(j, c)];
    // Block by block: K_ab = R^T k_ab R; only the blocks on and above the
    // diagonal are stored back.
    double out[12][12];
    for (int bi = 0; bi < 4; ++bi)
        for (int bj = bi; bj < 4; ++bj) {
            double tmp[3][3];
            for (int p = 0; p < 3; ++p)
                for (int c = 0; c < 3; ++c) {
                    double s = 0.0;
                    for (int q = 0; q < 3; ++q)
                        s += full[3 * bi + p][3 * bj + q] * axes[3 * q + c];
                    tmp[p][c] = s;
                }
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) {
                    double s = 0.0;
                    for (int p = 0; p < 3; ++p)
                        s += axes[3 * p + r] * tmp[p][c];
                    out[3 * bi + r][3 * bj + c] = s;
                }
        }
    for (int j = 0; j < 12; ++j)
        for (int c = j; c < 12; ++c)
            k[PackedIndex(j, c)] = out[j][c];
}

int FEM_ratkaisija::BandFactorise(double* band, int n, int w)
{
    if (n <= 0 || w <= 0)
        return 1;
    const std::size_t W = static_cast<std::size_t>(w);
    std::vector<double> original(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        original[static_cast<std::size_t>(i)] = std::fabs(band[static_cast<std::size_t>(i) * W]);
    for (int i = 0; i < n; ++i) {
        double* row = band + static_cast<std::size_t>(i) * W;
        const double pivot = row[0];
        // Elimination that leaves only a rounding remainder of the original
        // diagonal means the structure can move without resistance there:
        // a mechanism leaves a few units of rounding (about 1e-15), while a
        // sound structure keeps at least the cube of its shortest-to-longest
        // element ratio (a 1 mm element at the tip of a 5 m cantilever
        // keeps 8e-12).
        if (!UsablePivot(pivot, original[static_cast<std::size_t>(i)]))
            return -1;
        for (int j = 1; j < w; ++j) {
            const double p = row[j];
            if (p == 0.0)
                continue;
            const double m = p / pivot;
            if (i + j < n) {
                double* target = band + static_cast<std::size_t>(i + j) * W;
                for (int k = 0; k < w - j; ++k)
                    target[k] -= m * row[j + k];
            }
            row[j] = m;
        }
    }
    return 1;
}

double FEM_ratkaisija::ResidualWorkRatio(const double* band, int n, int w, const double* u, const double* f)
{
    const std::size_t W = static_cast<std::size_t>(w);
    double residualWork = 0.0, loadWork = 0.0;
    for (int i = 0; i < n; ++i) {
        // Row i of K u: the stored entries of row i and, by symmetry, the
        // entries (k, i) of the rows above it within the band.
        const double* row = band + static_cast<std::size_t>(i) * W;
        double s = 0.0;
        for (int j = 0; j < w && i + j < n; ++j)
            s += row[j] * u[i + j];
        for (int j = 1; j < w && j <= i; ++j)
            s += band[static_cast<std::size_t>(i - j) * W + static_cast<std::size_t>(j)] * u[i - j];
        residualWork += u[i] * (s - f[i]);
        loadWork += u[i] * f[i];
    }
    if (residualWork == 0.0)
        return 0.0;
    return residualWork / loadWork;  // infinite or not a number when the loads do no work
}

// Forward reduction and back substitution run row by row over all load
// cases at once: each row of the band is read once, and the cases, being
// independent, keep the processor busy while one case waits for its
// previous row. The inner loops multiply through zero entries of the band
// rather than testing each one: the sums are the same, and a branch-free
// loop is faster.
int FEM_ratkaisija::BandForward(const double* band, double* const* vectors, int n, int w,
                                int caseCount)
{
    const std::size_t W = static_cast<std::size_t>(w);
    const std::vector<double*> present = GivenVectors(vectors, caseCount);
    if (present.empty())
        return 1;
    // Vectors that share values (one given twice) are reduced one after the
    // other, each row in turn.
    std::vector<std::uintptr_t> sorted;
    for (double* f : present)
        sorted.push_back(reinterpret_cast<std::uintptr_t>(f));
    std::sort(sorted.begin(), sorted.end());
    bool distinct = true;
    for (std::size_t k = 1; k < sorted.size(); ++k)
        distinct = distinct && sorted[k] - sorted[k - 1] >= static_cast<std::size_t>(n) * sizeof(double);
    const std::size_t count = present.size();
    const std::size_t grouped = distinct ? count - count % 4 : 0;
    auto reduce = [](double* f, const double* row, int j, int kmax) {
        const double fj = f[j];
        if (fj != 0.0)
            for (int k = 1; k < kmax; ++k)
                f[j + k] -= row[k] * fj;
        f[j] = fj / row[0];
    };
    for (int j = 0; j < n; ++j) {
        const double* row = band + static_cast<std::size_t>(j) * W;
        const int kmax = std::min(w, n - j);
        // Four vectors at a time while all four have a value to carry
        // down: each takes the same steps as alone.
        std::size_t c = 0;
        for (; c < grouped; c += 4) {
            double* f0 = present[c];
            double* f1 = present[c + 1];
            double* f2 = present[c + 2];
            double* f3 = present[c + 3];
            const double a0 = f0[j], a1 = f1[j], a2 = f2[j], a3 = f3[j];
            if (a0 == 0.0 || a1 == 0.0 || a2 == 0.0 || a3 == 0.0) {
                reduce(f0, row, j, kmax);
                reduce(f1, row, j, kmax);
                reduce(f2, row, j, kmax);
                reduce(f3, row, j, kmax);
                continue;
            }
            for (int k = 1; k < kmax; ++k) {
                const double b = row[k];
                f0[j + k] -= b * a0;
                f1[j + k] -= b * a1;
                f2[j + k] -= b * a2;
                f3[j + k] -= b * a3;
            }
            f0[j] = a0 / row[0];
            f1[j] = a1 / row[0];
            f2[j] = a2 / row[0];
            f3[j] = a3 / row[0];
        }
        for (; c < count; ++c)
            reduce(present[c], row, j, kmax);
    }
    return 1;
}

int FEM_ratkaisija::BandBackSubstitute(const double* band, double* const* vectors, int n, int w,
                                       int caseCount)
{
    const std::size_t W = static_cast<std::size_t>(w);
    const std::vector<double*> present = GivenVectors(vectors, caseCount);
    if (present.empty())
        return 1;
    // A vector given twice is substituted twice, one pass after the other.
    std::vector<double*> sorted = present;
    std::sort(sorted.begin(), sorted.end());
    const bool distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    const std::size_t count = present.size();
    const std::size_t grouped = distinct ? count - count % 4 : 0;
    for (int j = n - 1; j >= 0; --j) {
        const double* row = band + static_cast<std::size_t>(j) * W;
        if (!(row[0] <= -1e-100 || row[0] >= 1e-100))
            return -31;
        const int kmax = std::min(w, n - j);
        // Four vectors at a time: their sums are independent, so they run
        // side by side; each is summed in the order of k, as one alone.
        std::size_t c = 0;
        for (; c < grouped; c += 4) {
            double* f0 = present[c];
            double* f1 = present[c + 1];
            double* f2 = present[c + 2];
            double* f3 = present[c + 3];
            double s0 = f0[j], s1 = f1[j], s2 = f2[j], s3 = f3[j];
            for (int k = 1; k < kmax; ++k) {
                const double b = row[k];
                s0 -= b * f0[j + k];
                s1 -= b * f1[j + k];
                s2 -= b * f2[j + k];
                s3 -= b * f3[j + k];
            }
            f0[j] = s0;
            f1[j] = s1;
            f2[j] = s2;
            f3[j] = s3;
        }
        for (; c < count; ++c) {
            double* f = present[c];
            double s = f[j];
            for (int k = 1; k < kmax; ++k)
                s -= row[k] * f[j + k];
            f[j] = s;
        }
    }
    return 1;
}

void FEM_ratkaisija::DisplacementCurve(const double* d, Qelvektori& curve, double length)
{
    std::vector<double> values;
    const ResultRows rows = ReadRows(curve, values);
    DisplacementCurve(d, rows, length);
    WriteRows(values, curve);
}

void FEM_ratkaisija::DisplacementCurve(const double* d, const ResultRows& curve, double length)
{
    if (!(length > 0.0) || curve.stride < 4)
        return;
    const double L = length;
    const double L2 = L * L;
    const double L3 = L2 * L;
    for (int row = 0; row < curve.count; ++row) {
        const double r = curve.at(row, 0);
        if (!onMember(r))
            continue;
        const double x = r * L;
        const double x2 = x * x;
        const double x3 = x2 * x;
        const double n1 = (L3 - 3.0 * L * x2 + 2.0 * x3) / L3;
        const double n2 = (x3 + x * L2 - 2.0 * L * x2) / L2;
        const double n3 = (3.0 * L * x2 - 2.0 * x3) / L3;
        const double n4 = (x3 - L * x2) / L2;
        curve.at(row, 1) = (1.0 - x / L) * d[0] + (x / L) * d[6];
        curve.at(row, 2) = n1 * d[1] + n2 * d[5] + n3 * d[7] + n4 * d[11];
        curve.at(row, 3) = n1 * d[2] - n2 * d[4] + n3 * d[8] - n4 * d[10];
    }
}

void FEM_ratkaisija::ForceDiagram(const double* f, Qelvektori& diagram, double length)
{
    std::vector<double> values;
    const ResultRows rows = ReadRows(diagram, values);
    ForceDiagram(f, rows, length);
    WriteRows(values, diagram);
}

void FEM_ratkaisija::ForceDiagram(const double* f, const ResultRows& diagram, double length)
{
    if (diagram.stride < 7)
        return;
    for (int row = 0; row < diagram.count; ++row) {
        const double r = diagram.at(row, 0);
        if (!onMember(r))
            continue;
        const double x = r * length;
        diagram.at(row, 1) = f[0];
        diagram.at(row, 2) = f[1];
        diagram.at(row, 3) = f[2];
        diagram.at(row, 4) = f[3];
        diagram.at(row, 5) = f[4] + x * f[2];
        diagram.at(row, 6) = x * f[1] - f[5];
    }
}

ResultRows FEM_ratkaisija::ReadRows(const Qelvektori& table, std::vector<double>& values)
{
    const int stride = table.RealCount();
    const int count = table.rowCount;
    values.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(stride));
    std::size_t at = 0;
    for (int row = 0; row < count; ++row)
        for (int c = 0; c < stride; ++c)
            values[at++] = table.GetReal(row, c);
    return ResultRows{values.data(), count, stride};
}

void FEM_ratkaisija::WriteRows(const std::vector<double>& values, Qelvektori& table)
{
    const int stride = table.RealCount();
    std::size_t at = 0;
    for (int row = 0; row < table.rowCount && at + static_cast<std::size_t>(stride) <= values.size(); ++row)
        for (int c = 0; c < stride; ++c)
            table.SetReal(row, c, values[at++]);
}

namespace {

void setUpTable(Qelvektori& table, int realCount, int points)
{
    table.Clear();
    table.SetColumns(0, 0, realCount);
    if (points < 2)
        points = 2;
    std::vector<double> reals(static_cast<std::size_t>(realCount), 0.0);
    for (int i = 0; i < points; ++i) {
        reals[0] = static_cast<double>(i) / static_cast<double>(points - 1);
        table.AddRow(nullptr, reals, nullptr);
    }
}

} // namespace

void FEM_ratkaisija::SetUpCurveTable(Qelvektori& table, int points)
{
    setUpTable(table, 4, points);
}

void FEM_ratkaisija::SetUpDiagramTable(Qelvektori& table, int points)
{
    setUpTable(table, 7, points);
}

namespace {

// Two values of neighbouring load vectors, worked on at once.
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

constexpr std::uint64_t NegativeZeroBits = std::uint64_t{1} << 63;

inline Pair loadPair(const double* p)
{
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storePair(double* p, Pair v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace

void fem::BandEntries::Build(const double* band, int rows, int w)
{
    n = std::max(rows, 0);
    const std::size_t N = static_cast<std::size_t>(n);
    const std::size_t most = N * static_cast<std::size_t>(std::max(w, 0));
    // Room for every entry; grown only, so that a model solved again
    // writes into the same memory.
    if (offsets.size() < most) {
        offsets.resize(most);
        values.resize(most);
    }
    start.resize(N + 1);
    start[0] = 0;
    int* const offset = offsets.data();
    double* const value = values.data();
    std::size_t k = 0;
    // Entries with the sign bit set; those other than zero are taken off
    // below, which leaves the count of -0.
    std::size_t negatives = 0;
    for (int i = 0; i < n; ++i) {
        const double* row = band + static_cast<std::size_t>(i) * static_cast<std::size_t>(w);
        const int jmax = std::min(w, n - i);
        // Every entry is written; only those other than zero (a NaN too)
        // move the end on.
#pragma GCC unroll 4
        for (int j = 0; j < jmax; ++j) {
            const double v = row[j];
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            offset[k] = j;
            value[k] = v;
            k += (bits << 1) != 0 ? 1 : 0;  // +0 and -0 only stay behind
            negatives += static_cast<std::size_t>(bits >> 63);
        }
        start[static_cast<std::size_t>(i) + 1] = static_cast<int>(k);
    }
    for (std::size_t e = 0; e < k; ++e)
        negatives -= static_cast<std::size_t>(std::bit_cast<std::uint64_t>(value[e]) >> 63);
    negativeZero = negatives != 0;
}

namespace {

// The rows of K u of C load cases at once (displacements u[c], sums into
// s[c]) from the entries of a band: each case takes the steps it would
// take alone.
template <int C>
void bandProductRows(const fem::BandEntries& entries, const double* const* u, double* const* s)
{
    const int* const offset = entries.offsets.data();
    const double* const value = entries.values.data();
    const int* const start = entries.start.data();
    // Row i of K u is the sum of row i's own entries (i, i + j) in
    // ascending j, then of the entries (i - j, i) above its diagonal in
    // ascending j. Taken from the last row up, row i's own sum is complete
    // before any row above adds to it, and the rows above add theirs
    // nearest first: the order of the sums of the full band.
    for (int i = entries.n - 1; i >= 0; --i) {
        const int from = start[i];
        const int to = start[i + 1];
        double sum[C];
#pragma GCC unroll 4
        for (int c = 0; c < C; ++c)
            sum[c] = 0.0;
        for (int k = from; k < to; ++k) {
            const double v = value[k];
            const int j = i + offset[k];
#pragma GCC unroll 4
            for (int c = 0; c < C; ++c)
                sum[c] += v * u[c][j];
        }
        double ui[C];
#pragma GCC unroll 4
        for (int c = 0; c < C; ++c) {
            s[c][i] = sum[c];
            ui[c] = u[c][i];
        }
        for (int k = from < to && offset[from] == 0 ? from + 1 : from; k < to; ++k) {
            const double v = value[k];
            const int j = i + offset[k];
#pragma GCC unroll 4
            for (int c = 0; c < C; ++c)
                s[c][j] += v * ui[c];
        }
    }
}

} // namespace

void fem::BandEntries::ResidualWorkRatios(const double* u0, const double* f0, int count, double* ratios)
{
    const std::size_t N = static_cast<std::size_t>(n);
    constexpr int Block = 4;
    if (sums.size() < N * Block)
        sums.resize(N * Block);
    for (int first = 0; first < count; first += Block) {
        const int cases = std::min(Block, count - first);
        const double* u[Block];
        double* s[Block];
        for (int c = 0; c < cases; ++c) {
            u[c] = u0 + static_cast<std::size_t>(first + c) * N;
            s[c] = sums.data() + static_cast<std::size_t>(c) * N;
        }
        switch (cases) {
        case 1: bandProductRows<1>(*this, u, s); break;
        case 2: bandProductRows<2>(*this, u, s); break;
        case 3: bandProductRows<3>(*this, u, s); break;
        default: bandProductRows<4>(*this, u, s); break;
        }
        for (int c = 0; c < cases; ++c) {
            const double* uc = u[c];
            const double* f = f0 + static_cast<std::size_t>(first + c) * N;
            const double* sc = s[c];
            double residualWork = 0.0, loadWork = 0.0;
            for (std::size_t i = 0; i < N; ++i) {
                residualWork += uc[i] * (sc[i] - f[i]);
                loadWork += uc[i] * f[i];
            }
            ratios[first + c] = residualWork == 0.0 ? 0.0 : residualWork / loadWork;
        }
    }
}

void fem::BandPattern::Build(const double* band, int n, int w)
{
    start.assign(n > 0 ? static_cast<std::size_t>(n) + 1 : 0, 0);
    offsets.clear();
    positivePivots = true;
    for (int j = 0; j < n; ++j) {
        const double* row = band + static_cast<std::size_t>(j) * static_cast<std::size_t>(w);
        positivePivots = positivePivots && row[0] > 0.0;
        const int kmax = std::min(w, n - j);
        for (int k = 1; k < kmax; ++k)
            if (!(row[k] == 0.0))
                offsets.push_back(k);
        start[static_cast<std::size_t>(j) + 1] = static_cast<int>(offsets.size());
    }
}

int fem::BandSolveSideBySide(const double* band, const BandPattern* pattern, double* x, int n,
                             int w, int count)
{
    if (n <= 0 || w <= 0 || count <= 0)
        return 1;
    const std::size_t W = static_cast<std::size_t>(w);
    const std::size_t C = static_cast<std::size_t>(count);
    const std::size_t paired = C - C % 2;
    auto at = [x, C](int i) { return x + static_cast<std::size_t>(i) * C; };

    // Band entries of zero (most of a frame's band: the directions of a
    // member's end couple only with a few others) change nothing where they
    // multiply a finite value into a sum that is not -0, so blocks of eight
    // pass them by when the pattern allows it: the values start without -0
    // (the forward steps then never make one below the row they work on)
    // and every pivot is positive (nor does the forward division). A value
    // that is not finite makes the solution fail either way.
    bool sparse = pattern != nullptr && pattern->positivePivots && C == 8 &&
                  pattern->start.size() == static_cast<std::size_t>(n) + 1;
    if (sparse) {
        std::uint64_t negativeZeros = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n) * C; ++i)
            negativeZeros |= std::bit_cast<std::uint64_t>(x[i]) == NegativeZeroBits ? 1u : 0u;
        sparse = negativeZeros == 0;
    }
    const int* const used = sparse ? pattern->offsets.data() : nullptr;
    const int* const usedStart = sparse ? pattern->start.data() : nullptr;

    // Forward: a vector whose value at the row is zero carries nothing down
    // (as in BandForward, it is not touched), so pairs run together only
    // where both carry something.
    for (int j = 0; j < n; ++j) {
        const double* row = band + static_cast<std::size_t>(j) * W;
        const int kmax = std::min(w, n - j);
        double* xj = at(j);
        std::size_t c = 0;
        if (C == 8 && xj[0] == 0.0 && xj[1] == 0.0 && xj[2] == 0.0 && xj[3] == 0.0 &&
            xj[4] == 0.0 && xj[5] == 0.0 && xj[6] == 0.0 && xj[7] == 0.0) {
            // Nothing to carry down.
            for (std::size_t l = 0; l < 8; ++l)
                xj[l] = xj[l] / row[0];
            continue;
        }
        if (C == 8 && xj[0] != 0.0 && xj[1] != 0.0 && xj[2] != 0.0 && xj[3] != 0.0 &&
            xj[4] != 0.0 && xj[5] != 0.0 && xj[6] != 0.0 && xj[7] != 0.0) {
            // Eight vectors that all carry something: four pairs held in
            // registers, each row below read once.
            const Pair a0 = loadPair(xj), a1 = loadPair(xj + 2), a2 = loadPair(xj + 4),
                       a3 = loadPair(xj + 6);
            auto step = [&](int k) {
                double* xk = xj + 8 * k;
                const Pair b = {row[k], row[k]};
                storePair(xk, loadPair(xk) - b * a0);
                storePair(xk + 2, loadPair(xk + 2) - b * a1);
                storePair(xk + 4, loadPair(xk + 4) - b * a2);
                storePair(xk + 6, loadPair(xk + 6) - b * a3);
            };
            if (sparse)
                for (int t = usedStart[j]; t < usedStart[j + 1]; ++t)
                    step(used[t]);
            else
                for (int k = 1; k < kmax; ++k)
                    step(k);
            for (std::size_t l = 0; l < 8; ++l)
                xj[l] = xj[l] / row[0];
            continue;
        }
        for (; c < paired; c += 2) {
            const double a0 = xj[c];
            const double a1 = xj[c + 1];
            if (a0 != 0.0 && a1 != 0.0) {
                const Pair a = {a0, a1};
                for (int k = 1; k < kmax; ++k) {
                    double* xk = at(j + k) + c;
                    const Pair b = {row[k], row[k]};
                    storePair(xk, loadPair(xk) - b * a);
                }
            } else {
                for (std::size_t l = c; l < c + 2; ++l) {
                    const double fj = xj[l];
                    if (fj != 0.0)
                        for (int k = 1; k < kmax; ++k)
                            at(j + k)[l] -= row[k] * fj;
                }
            }
            xj[c] = a0 / row[0];
            xj[c + 1] = a1 / row[0];
        }
        for (; c < C; ++c) {
            const double fj = xj[c];
            if (fj != 0.0)
                for (int k = 1; k < kmax; ++k)
                    at(j + k)[c] -= row[k] * fj;
            xj[c] = fj / row[0];
        }
    }

    // Back substitution, each value summed in the order of k as in
    // BandBackSubstitute.
    for (int j = n - 1; j >= 0; --j) {
        const double* row = band + static_cast<std::size_t>(j) * W;
        if (!(row[0] <= -1e-100 || row[0] >= 1e-100))
            return -31;
        const int kmax = std::min(w, n - j);
        double* xj = at(j);
        std::size_t c = 0;
        if (C == 8) {
            Pair s0 = loadPair(xj), s1 = loadPair(xj + 2), s2 = loadPair(xj + 4),
                 s3 = loadPair(xj + 6);
            auto step = [&](int k) {
                const double* xk = xj + 8 * k;
                const Pair b = {row[k], row[k]};
                s0 -= b * loadPair(xk);
                s1 -= b * loadPair(xk + 2);
                s2 -= b * loadPair(xk + 4);
                s3 -= b * loadPair(xk + 6);
            };
            if (sparse)
                for (int t = usedStart[j]; t < usedStart[j + 1]; ++t)
                    step(used[t]);
            else
                for (int k = 1; k < kmax; ++k)
                    step(k);
            storePair(xj, s0);
            storePair(xj + 2, s1);
            storePair(xj + 4, s2);
            storePair(xj + 6, s3);
            continue;
        }
        for (; c < paired; c += 2) {
            Pair s = loadPair(xj + c);
            for (int k = 1; k < kmax; ++k) {
                const Pair b = {row[k], row[k]};
                s -= b * loadPair(at(j + k) + c);
            }
            storePair(xj + c, s);
        }
        for (; c < C; ++c) {
            double s = xj[c];
            for (int k = 1; k < kmax; ++k)
                s -= row[k] * at(j + k)[c];
            xj[c] = s;
        }
    }
    return 1;
}

int fem::BandFactoriseEntries(double* band, int n, int w, const BandEntries& entries, BandPattern& pattern)
{
    // Rows of more than 64 entries, or a -0 among them: the plain way.
    if (n <= 0 || w <= 0 || w > 64 || entries.n != n || entries.negativeZero ||
        entries.start.size() != static_cast<std::size_t>(n) + 1) {
        const int status = FEM_ratkaisija::BandFactorise(band, n, w);
        if (status >= 0)
            pattern.Build(band, n, w);
        return status;
    }
    // Most of a frame's band is zeros (the directions of a member's end
    // couple only with a few others). A pivot row's zero entry carried down
    // with a finite multiplier subtracts a zero, which leaves every value
    // as it is but a -0; none arises from a band without one (a difference
    // is -0 only from a -0). So each row carries down only the places that
    // may hold other than zero: its own entries and those that rows above
    // have filled in (a bit each in `reach`), and the plain steps where a
    // multiplier is not finite. The places past the last equation are
    // worked on as the plain way works on them.
    const std::size_t W = static_cast<std::size_t>(w);
    const std::uint64_t all = w == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << w) - 1;
    // (Lists the thread keeps between factorisations.)
    thread_local std::vector<std::uint64_t> reach;
    thread_local std::vector<double> original;
    reach.resize(static_cast<std::size_t>(n));
    original.resize(static_cast<std::size_t>(n));
    const int* const offset = entries.offsets.data();
    const double* const value = entries.values.data();
    for (int i = 0; i < n; ++i) {
        const int from = entries.start[static_cast<std::size_t>(i)];
        const int to = entries.start[static_cast<std::size_t>(i) + 1];
        std::uint64_t bits = 0;
        for (int k = from; k < to; ++k)
            bits |= std::uint64_t{1} << offset[k];
        if (n - i < w)
            bits |= all & ~((std::uint64_t{1} << (n - i)) - 1);
        reach[static_cast<std::size_t>(i)] = bits;
        original[static_cast<std::size_t>(i)] = from < to && offset[from] == 0 ? std::fabs(value[from]) : 0.0;
    }
    pattern.start.assign(static_cast<std::size_t>(n) + 1, 0);
    // Room for every entry (grown only: the lists past start[n] hold
    // nothing of the band).
    const std::size_t most = static_cast<std::size_t>(n) * W;
    if (pattern.offsets.size() < most)
        pattern.offsets.resize(most);
    int* const used = pattern.offsets.data();
    std::size_t count = 0;
    pattern.positivePivots = true;
    for (int i = 0; i < n; ++i) {
        double* row = band + static_cast<std::size_t>(i) * W;
        const double pivot = row[0];
        if (!FEM_ratkaisija::UsablePivot(pivot, original[static_cast<std::size_t>(i)]))
            return -1;
        pattern.positivePivots = pattern.positivePivots && pivot > 0.0;
        const std::uint64_t carried = reach[static_cast<std::size_t>(i)] & ~std::uint64_t{1};
        for (std::uint64_t js = carried; js != 0; js &= js - 1) {
            const int j = std::countr_zero(js);
            const double p = row[j];
            if (p == 0.0)
                continue;
            const double m = p / pivot;
            if (i + j < n) {
                double* target = band + static_cast<std::size_t>(i + j) * W;
                std::uint64_t& filled = reach[static_cast<std::size_t>(i + j)];
                if (m * 0.0 == 0.0) {
                    for (std::uint64_t ks = js; ks != 0; ks &= ks - 1) {
                        const int k = std::countr_zero(ks);
                        target[k - j] -= m * row[k];
                    }
                    filled |= js >> j;
                } else {
                    for (int k = 0; k < w - j; ++k)
                        target[k] -= m * row[j + k];
                    filled |= all >> j;
                }
            }
            row[j] = m;
        }
        const int kmax = std::min(w, n - i);
        for (std::uint64_t js = carried; js != 0; js &= js - 1) {
            const int j = std::countr_zero(js);
            if (j >= kmax)
                break;
            used[count] = j;
            count += row[j] == 0.0 ? 0 : 1;
        }
        pattern.start[static_cast<std::size_t>(i) + 1] = static_cast<int>(count);
    }
    return 1;
}

namespace {

// BandSolveEach for C vectors (see there), side by side in the loops.
template <int C>
int bandSolveEach(const double* band, const fem::BandPattern& pattern, double* const* f, int n, int w)
{
    const std::size_t W = static_cast<std::size_t>(w);
    const int* const used = pattern.offsets.data();
    const int* const usedStart = pattern.start.data();
    // Forward: a vector whose value at the row is zero carries nothing down
    // (nor is it touched); the others subtract their products in the order
    // of k. A zero entry's product of a finite value, subtracted, would
    // change nothing here: no value below the row worked on is -0.
    for (int j = 0; j < n; ++j) {
        const double* row = band + static_cast<std::size_t>(j) * W;
        double fj[C];
        bool carry[C];
#pragma GCC unroll 8
        for (int c = 0; c < C; ++c) {
            fj[c] = f[c][j];
            carry[c] = fj[c] != 0.0;
        }
        for (int t = usedStart[j]; t < usedStart[j + 1]; ++t) {
            const int k = used[t];
            const double b = row[k];
#pragma GCC unroll 8
            for (int c = 0; c < C; ++c)
                if (carry[c])
                    f[c][j + k] -= b * fj[c];
        }
#pragma GCC unroll 8
        for (int c = 0; c < C; ++c)
            f[c][j] = fj[c] / row[0];
    }
    // Back substitution, each value summed in the order of k. A sum that
    // starts other than -0 is never -0, so zero products change nothing;
    // a row where one starts at -0 (a division that underflowed) takes
    // every step.
    for (int j = n - 1; j >= 0; --j) {
        const double* row = band + static_cast<std::size_t>(j) * W;
        if (!(row[0] <= -1e-100 || row[0] >= 1e-100))
            return -31;
        double s[C];
        bool negativeZero = false;
#pragma GCC unroll 8
        for (int c = 0; c < C; ++c) {
            s[c] = f[c][j];
            negativeZero = negativeZero || std::bit_cast<std::uint64_t>(s[c]) == NegativeZeroBits;
        }
        if (negativeZero) {
            const int kmax = std::min(w, n - j);
            for (int k = 1; k < kmax; ++k)
#pragma GCC unroll 8
                for (int c = 0; c < C; ++c)
                    s[c] -= row[k] * f[c][j + k];
        } else {
            for (int t = usedStart[j]; t < usedStart[j + 1]; ++t) {
                const int k = used[t];
                const double b = row[k];
#pragma GCC unroll 8
                for (int c = 0; c < C; ++c)
                    s[c] -= b * f[c][j + k];
            }
        }
#pragma GCC unroll 8
        for (int c = 0; c < C; ++c)
            f[c][j] = s[c];
    }
    return 1;
}

} // namespace

int fem::BandSolveEach(const double* band, const BandPattern& pattern, double* const* vectors, int n, int w,
                       int count)
{
    const std::vector<double*> present = GivenVectors(vectors, count);
    // The quick way takes vectors of their own, without a -0.
    bool plain = n <= 0 || w <= 0 || present.size() > 4 ||
                 pattern.start.size() != static_cast<std::size_t>(n) + 1;
    for (std::size_t a = 0; a < present.size() && !plain; ++a)
        for (std::size_t b = a + 1; b < present.size() && !plain; ++b)
            plain = std::abs(reinterpret_cast<std::intptr_t>(present[a]) - reinterpret_cast<std::intptr_t>(present[b])) <
                    static_cast<std::intptr_t>(n) * static_cast<std::intptr_t>(sizeof(double));
    for (const double* f : present) {
        std::uint64_t negativeZeros = 0;
        for (int i = 0; i < n && !plain; ++i)
            negativeZeros |= std::bit_cast<std::uint64_t>(f[i]) == NegativeZeroBits ? 1u : 0u;
        plain = plain || negativeZeros != 0;
    }
    if (plain) {
        FEM_ratkaisija::BandForward(band, vectors, n, w, count);
        return FEM_ratkaisija::BandBackSubstitute(band, vectors, n, w, count);
    }
    switch (present.size()) {
    case 0: return 1;
    case 1: return bandSolveEach<1>(band, pattern, present.data(), n, w);
    case 2: return bandSolveEach<2>(band, pattern, present.data(), n, w);
    case 3: return bandSolveEach<3>(band, pattern, present.data(), n, w);
    default: return bandSolveEach<4>(band, pattern, present.data(), n, w);
    }
}
