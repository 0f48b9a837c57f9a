#include "FEM_KuormaVektori.h"

#include "FEM_bandwork.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace {

// Rows of diagrams and curves with 0 <= x < 1.00000001 L take load terms.
bool takesLoadTerms(double x, double length)
{
    return x >= 0.0 && x < 1.00000001 * length;
}

// The six integers and four reals of a load row in range (false otherwise).
bool rowCellsOf(const Qelvektori& table, int row, int* ints, double* reals)
{
    const Qelalkio* r = table.Row(row);
    if (!r)
        return false;
    if (r->ints.size() >= 6 && r->reals.size() >= 4) {
        std::copy_n(r->ints.data(), 6, ints);
        std::copy_n(r->reals.data(), 4, reals);
    } else {
        for (int c = 0; c < 6; ++c)
            ints[c] = table.GetInt(row, c);
        for (int c = 0; c < 4; ++c)
            reals[c] = table.GetReal(row, c);
    }
    return true;
}

// Hands each nonzero component of a resolved member load (type 1 point, 2
// uniform, 3 linearly varying) to the point form, as (component, p, a), or
// to the distributed form, as (component, q1, q2, a, b), of a calculation.
// The components without a value (both zero) are passed over as the
// resolved load's mask tells.
template <typename Load, typename Point, typename Distributed>
void forEachLoadComponent(const Load& load, const Point& point, const Distributed& distributed)
{
    for (unsigned rest = load.components; rest != 0; rest &= rest - 1) {
        const int i = std::countr_zero(rest);
        const double p1 = load.v1[i];
        const double p2 = load.v2[i];
        if (load.type == 1) {
            if (p1 != 0.0)
                point(i + 1, p1, load.a);
        } else if (load.type == 2) {
            if (p1 != 0.0)
                distributed(i + 1, p1, p1, load.a, load.b);
        } else if (load.type == 3) {
            if (p1 != 0.0 || p2 != 0.0)
                distributed(i + 1, p1, p2, load.a, load.b);
        }
    }
}

} // namespace

FEM_KuormaVektori::FEM_KuormaVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
    , loadCases(20, 20)
{
    SetColumns(0, 6, 4);
    loadCases.orderMode = 0;
}

int FEM_KuormaVektori::InsertPosition(const Qelalkio& row) const
{
    const int c = row.ints.size() > 1 ? row.ints[1] : 0;
    const int t = row.ints.size() > 3 ? row.ints[3] : 0;
    // After every row with the same case and a type not greater than its own:
    // at the end when the last row is not after it (rows read in order).
    if (rowCount > 0) {
        const int lc = GetInt(rowCount - 1, 1);
        if (lc < c || (lc == c && GetInt(rowCount - 1, 3) <= t))
            return rowCount;
    }
    int lo = 0;
    int hi = rowCount;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const int mc = GetInt(mid, 1);
        const int mt = GetInt(mid, 3);
        if (mc < c || (mc == c && mt <= t))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int FEM_KuormaVektori::Clear()
{
    loadCases.Clear();
    return Qelvektori::Clear();
}

int FEM_KuormaVektori::AddLoad(int number, int loadCase, int kind, int type, int target,
                               int direction, double value1, double value2, double a, double b)
{
    const int ints[] = {number, loadCase, kind, type, target, direction};
    const double reals[] = {value1, value2, a, b};
    return AddRow(nullptr, reals, ints);
}

int FEM_KuormaVektori::CountLoadCases(int rebuildList)
{
    if (rebuildList == 1)
        loadCases.Clear();
    int count = 0;
    int previous = 0;
    for (int row = 0; row < rowCount; ++row) {
        const int c = rows_[static_cast<std::size_t>(row)]->ints[1];
        if (row == 0 || c != previous) {
            ++count;
            if (rebuildList == 1)
                loadCases.Add(static_cast<double>(c));
        }
        previous = c;
    }
    return count;
}

void FEM_KuormaVektori::CaseRows(int loadCase, int& first, int& last) const
{
    auto bound = [this, loadCase](bool upper) {
        int lo = 0;
        int hi = rowCount;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const int mc = GetInt(mid, 1);
            if (upper ? mc <= loadCase : mc < loadCase)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    first = bound(false);
    last = bound(true);
}

void FEM_KuormaVektori::NodeLoads(int node, int loadCase, double* loads6) const
{
    std::fill(loads6, loads6 + 6, 0.0);
    int first = 0;
    int last = 0;
    CaseRows(loadCase, first, last);
    for (int row = first; row < last; ++row) {
        if (GetInt(row, 2) != 1 || GetInt(row, 3) != 1 || GetInt(row, 4) != node)
            continue;
        const int d = GetInt(row, 5);
        if (d >= 1 && d <= 6)
            loads6[d - 1] += GetReal(row, 0);
    }
}

bool FEM_KuormaVektori::ResolveRow(int row, const double* axes, double length,
                                   MemberLoad& load) const
{
    int ints[6];
    double reals[4];
    if (!rowCellsOf(*this, row, ints, reals) || ints[2] != 2)
        return false;
    load = MemberLoad{};
    load.type = ints[3];
    const double value1 = reals[0];
    const double value2 = reals[1];
    double a = reals[2];
    double b = reals[3];
    if (!(a >= 0.0))
        a = 0.0;
    if (b < 0.0)
        b = length;
    if (load.type == 2 || load.type == 3) {
        // A distributed load is cut to the member; every use of it (nodal
        // loads, diagrams, curves) sees the same cut load.
        a = std::clamp(a, 0.0, length);
        b = std::clamp(b, 0.0, length);
    }
    load.a = a;
    load.b = b;
    const int direction = ints[5];
    const int d = direction < 0 ? -direction : direction;
    if (d >= 1 && d <= 6) {
        load.v1[d - 1] = value1;
        load.v2[d - 1] = value2;
    }
    if (direction > 0) {
        // Global components: split along the member's local axes.
        const bool distributed = load.type == 2 || load.type == 3;
        if (fem::AxesFinite(axes)) {
            if (d >= 1 && d <= 6) {
                fem::RotateSingleToLocal(load.v1, d - 1, axes);
                if (distributed)
                    fem::RotateSingleToLocal(load.v2, d - 1, axes);
            }
            // Without a component every value stays zero.
        } else {
            FEM_ratkaisija::RotateVector(load.v1, axes, 0, 6);
            if (distributed)
                FEM_ratkaisija::RotateVector(load.v2, axes, 0, 6);
        }
    }
    for (int i = 0; i < 6; ++i)
        if (load.v1[i] != 0.0 || load.v2[i] != 0.0)
            load.components |= 1u << i;
    return true;
}

// ---- equivalent nodal loads ----

namespace {

// Where the terms go: one sum, or two sums that take every term alike.
struct IntoOne {
    double* f;
    void add(int i, double v) const { f[i] += v; }
    void sub(int i, double v) const { f[i] -= v; }
};
struct IntoTwo {
    double* f;
    double* g;
    void add(int i, double v) const
    {
        f[i] += v;
        g[i] += v;
    }
    void sub(int i, double v) const
    {
        f[i] -= v;
        g[i] -= v;
    }
};

// The equivalent nodal loads of a point load (the body of
// PointLoadEndForces, also worked at every point of a distributed load).
template <class Into>
inline __attribute__((always_inline)) void pointLoadEndForces(int component, double p, double a,
                                                              double length, const Into& f)
{
    if (!(length > 0.0) || a < 0.0 || a > length)
        return;
    // The Hermite shape functions of a beam element at x (N1..N4 for the
    // deflection, their derivatives N1'..N4' for a moment) and the linear
    // ones (1 - s, s): only those the component needs.
    const double L = length;
    const double x = a;
    const double s = x / L;
    switch (component) {
    case 1:
        f.add(0, p * (1.0 - s));
        f.add(6, p * s);
        break;
    case 2:
        f.add(1, p * (1.0 - 3.0 * s * s + 2.0 * s * s * s));
        f.add(5, p * (x * (1.0 - s) * (1.0 - s)));
        f.add(7, p * (3.0 * s * s - 2.0 * s * s * s));
        f.add(11, p * (x * (s * s - s)));
        break;
    case 3:
        f.add(2, p * (1.0 - 3.0 * s * s + 2.0 * s * s * s));
        f.sub(4, p * (x * (1.0 - s) * (1.0 - s)));
        f.add(8, p * (3.0 * s * s - 2.0 * s * s * s));
        f.sub(10, p * (x * (s * s - s)));
        break;
    case 4:
        f.add(3, p * (1.0 - s));
        f.add(9, p * s);
        break;
    case 5:
        f.sub(2, p * ((-6.0 * s + 6.0 * s * s) / L));
        f.add(4, p * (1.0 - 4.0 * s + 3.0 * s * s));
        f.sub(8, p * ((6.0 * s - 6.0 * s * s) / L));
        f.add(10, p * (3.0 * s * s - 2.0 * s));
        break;
    case 6:
        f.add(1, p * ((-6.0 * s + 6.0 * s * s) / L));
        f.add(5, p * (1.0 - 4.0 * s + 3.0 * s * s));
        f.add(7, p * ((6.0 * s - 6.0 * s * s) / L));
        f.add(11, p * (3.0 * s * s - 2.0 * s));
        break;
    default:
        break;
    }
}

} // namespace

void FEM_KuormaVektori::PointLoadEndForces(int component, double p, double a, double length,
                                           double* f)
{
    pointLoadEndForces(component, p, a, length, IntoOne{f});
}

namespace {

template <class Into>
void distributedLoadEndForces(int component, double q1, double q2, double a, double b, double length,
                              const Into& f)
{
    if (!(length > 0.0) || a == b)
        return;
    // The integrand (a linear load times a cubic shape function) is a
    // polynomial of degree 4, which three-point Gauss-Legendre integration
    // gives exactly; it is the closed-form integral without the cancellation
    // of expanded powers of a and b.
    static const double gx[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
    static const double gw[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    const double half = (b - a) / 2.0;
    const double mid = (a + b) / 2.0;
    for (int k = 0; k < 3; ++k) {
        const double x = mid + half * gx[k];
        const double q = q1 + (q2 - q1) * (x - a) / (b - a);
        pointLoadEndForces(component, gw[k] * half * q, x, length, f);
    }
}

// The equivalent nodal loads of a resolved load row, added where `into`
// puts them.
template <class Load, class Into>
void addEquivalentLoads(const Load& load, double length, const Into& into)
{
    forEachLoadComponent(
        load,
        [&](int component, double p, double a) {
            pointLoadEndForces(component, p, a, length, into);
        },
        [&](int component, double q1, double q2, double a, double b) {
            distributedLoadEndForces(component, q1, q2, a, b, length, into);
        });
}

} // namespace

void FEM_KuormaVektori::DistributedLoadEndForces(int component, double q1, double q2, double a,
                                                 double b, double length, double* f)
{
    distributedLoadEndForces(component, q1, q2, a, b, length, IntoOne{f});
}

void FEM_KuormaVektori::AddRowEquivalentLoads(int row, double* loads12, const double* axes,
                                              double length) const
{
    MemberLoad load;
    if (ResolveRow(row, axes, length, load))
        addEquivalentLoads(load, length, IntoOne{loads12});
}

void FEM_KuormaVektori::AddRowEquivalentLoads(int row, double* loads12, double* alsoInto12,
                                              const double* axes, double length) const
{
    MemberLoad load;
    if (ResolveRow(row, axes, length, load))
        addEquivalentLoads(load, length, IntoTwo{loads12, alsoInto12});
}

void FEM_KuormaVektori::AddRowEquivalentLoads(int row, double* loads12, double* alsoInto12,
                                              const double* axes, double length, MemberLoad& resolved) const
{
    if (ResolveRow(row, axes, length, resolved))
        addEquivalentLoads(resolved, length, IntoTwo{loads12, alsoInto12});
    else
        resolved = MemberLoad{};
}

template <typename Point, typename Distributed>
void FEM_KuormaVektori::ForEachMemberLoadComponent(int member, int loadCase, const double* axes,
                                                   double length, const Point& point,
                                                   const Distributed& distributed) const
{
    int first = 0;
    int last = 0;
    CaseRows(loadCase, first, last);
    for (int row = first; row < last; ++row) {
        if (GetInt(row, 4) != member)
            continue;
        MemberLoad load;
        if (ResolveRow(row, axes, length, load))
            forEachLoadComponent(load, point, distributed);
    }
}

template <typename Point, typename Distributed>
void FEM_KuormaVektori::ForEachRowLoadComponent(const int* rows, int count, const double* axes,
                                                double length, const Point& point,
                                                const Distributed& distributed) const
{
    for (int k = 0; k < count; ++k) {
        MemberLoad load;
        if (ResolveRow(rows[k], axes, length, load))
            forEachLoadComponent(load, point, distributed);
    }
}

void FEM_KuormaVektori::RowsEquivalentLoads(const int* rows, int count, double* loads12,
                                            const double* axes, double length) const
{
    std::fill(loads12, loads12 + 12, 0.0);
    for (int k = 0; k < count; ++k)
        AddRowEquivalentLoads(rows[k], loads12, axes, length);
}

void FEM_KuormaVektori::MemberEquivalentLoads(int member, int loadCase, double* loads12,
                                              const double* axes, double length) const
{
    std::fill(loads12, loads12 + 12, 0.0);
    int first = 0;
    int last = 0;
    CaseRows(loadCase, first, last);
    for (int row = first; row < last; ++row)
        if (GetInt(row, 4) == member && GetInt(row, 2) == 2)
            AddRowEquivalentLoads(row, loads12, axes, length);
}

// ---- diagram terms ----

namespace {

// Adds resultant R and its moment M about the section of the loads of one
// component to a diagram row (r, N, Vy, Vz, T, My, Mz).
inline __attribute__((always_inline)) void addDiagramTerm(double* reals, int component, double r, double m)
{
    switch (component) {
    case 1:
        reals[1] += r;
        break;
    case 2:
        reals[2] += r;
        reals[6] += m;
        break;
    case 3:
        reals[3] += r;
        reals[5] += m;
        break;
    case 4:
        reals[4] += r;
        break;
    case 5:
        reals[5] += r;
        break;
    case 6:
        reals[6] -= r;
        break;
    default:
        break;
    }
}

} // namespace

void FEM_KuormaVektori::PointLoadForce(int component, double p, double a, double length,
                                       const ResultRows& diagram)
{
    if (!(length > 0.0) || a < 0.0 || a > length || diagram.stride < 7)
        return;
    for (int row = 0; row < diagram.count; ++row) {
        const double x = diagram.at(row, 0) * length;
        if (!takesLoadTerms(x, length) || !(x > a))
            continue;
        addDiagramTerm(&diagram.at(row, 0), component, p, p * (x - a));
    }
}

void FEM_KuormaVektori::DistributedLoadForce(int component, double q1, double q2, double a,
                                             double b, double length, const ResultRows& diagram)
{
    if (!(length > 0.0) || a < 0.0 || a > length || a == b || diagram.stride < 7)
        return;
    const double d = b - a;
    for (int row = 0; row < diagram.count; ++row) {
        const double x = diagram.at(row, 0) * length;
        if (!takesLoadTerms(x, length) || !(x > a))
            continue;
        double r = 0.0;
        double m = 0.0;
        if (x <= b) {
            const double t = x - a;
            r = q1 * t + (q2 - q1) * t * t / (2.0 * d);
            m = q1 * t * t / 2.0 + (q2 - q1) * t * t * t / (6.0 * d);
        } else {
            r = d * (q1 + q2) / 2.0;
            m = q1 * d * (x - (a + b) / 2.0) + (q2 - q1) * d * (x - (a + 2.0 * b) / 3.0) / 2.0;
        }
        addDiagramTerm(&diagram.at(row, 0), component, r, m);
    }
}

void FEM_KuormaVektori::AddMemberLoadForces(int member, int loadCase, const double* axes,
                                            double length, double e, double area, double i1,
                                            double i2, Qelvektori& diagram) const
{
    std::vector<double> values;
    const ResultRows rows = FEM_ratkaisija::ReadRows(diagram, values);
    AddMemberLoadForces(member, loadCase, axes, length, e, area, i1, i2, rows);
    FEM_ratkaisija::WriteRows(values, diagram);
}

void FEM_KuormaVektori::AddMemberLoadForces(int member, int loadCase, const double* axes,
                                            double length, double, double, double, double,
                                            const ResultRows& diagram) const
{
    ForEachMemberLoadComponent(
        member, loadCase, axes, length,
        [&](int component, double p, double a) {
            PointLoadForce(component, p, a, length, diagram);
        },
        [&](int component, double q1, double q2, double a, double b) {
            DistributedLoadForce(component, q1, q2, a, b, length, diagram);
        });
}

void FEM_KuormaVektori::AddRowsLoadForces(const int* rows, int count, const double* axes,
                                          double length, Qelvektori& diagram) const
{
    std::vector<double> values;
    const ResultRows table = FEM_ratkaisija::ReadRows(diagram, values);
    AddRowsLoadForces(rows, count, axes, length, table);
    FEM_ratkaisija::WriteRows(values, diagram);
}

void FEM_KuormaVektori::AddRowsLoadForces(const int* rows, int count, const double* axes,
                                          double length, const ResultRows& diagram) const
{
    ForEachRowLoadComponent(
        rows, count, axes, length,
        [&](int component, double p, double a) {
            PointLoadForce(component, p, a, length, diagram);
        },
        [&](int component, double q1, double q2, double a, double b) {
            DistributedLoadForce(component, q1, q2, a, b, length, diagram);
        });
}

void FEM_KuormaVektori::AddResolvedLoadForces(const MemberLoad* resolved, int count, double length,
                                              const ResultRows& diagram)
{
    for (int k = 0; k < count; ++k)
        forEachLoadComponent(
            resolved[k],
            [&](int component, double p, double a) {
                PointLoadForce(component, p, a, length, diagram);
            },
            [&](int component, double q1, double q2, double a, double b) {
                DistributedLoadForce(component, q1, q2, a, b, length, diagram);
            });
}

// ---- curve terms ----

namespace {

// The deflection terms of one component at x: the member clamped at both
// ends, loaded between a and x by the given load part, carrying the start
// reactions R (negated equivalent nodal loads). Adds to (u, v, w).
struct CurveStiffness {
    double ea, ei1, ei2;
};

inline __attribute__((always_inline)) void addFromStart(double* reals, int component, const double* R, double x, double loadPart,
                  const CurveStiffness& k)
{
    const double x2 = x * x;
    const double x3 = x2 * x;
    switch (component) {
    case 1:
        if (k.ea > 0.0)
            reals[1] += (-R[0] * x - loadPart) / k.ea;
        break;
    case 2:
        if (k.ei1 > 0.0)
            reals[2] += (R[1] * x3 / 6.0 - R[5] * x2 / 2.0 + loadPart) / k.ei1;
        break;
    case 3:
    case 5:
        if (k.ei2 > 0.0)
            reals[3] += (R[2] * x3 / 6.0 + R[4] * x2 / 2.0 + loadPart) / k.ei2;
        break;
    case 6:
        if (k.ei1 > 0.0)
            reals[2] += (R[1] * x3 / 6.0 - R[5] * x2 / 2.0 - loadPart) / k.ei1;
        break;
    default:
        break;
    }
}

inline __attribute__((always_inline)) void addFromEnd(double* reals, int component, const double* R, double e, const CurveStiffness& k)
{
    const double e2 = e * e;
    const double e3 = e2 * e;
    switch (component) {
    case 1:
        if (k.ea > 0.0)
            reals[1] += -R[6] * e / k.ea;
        break;
    case 2:
    case 6:
        if (k.ei1 > 0.0)
            reals[2] += (R[7] * e3 / 6.0 + R[11] * e2 / 2.0) / k.ei1;
        break;
    case 3:
    case 5:
        if (k.ei2 > 0.0)
            reals[3] += (R[8] * e3 / 6.0 - R[10] * e2 / 2.0) / k.ei2;
        break;
    default:
        break;
    }
}

} // namespace

void FEM_KuormaVektori::PointLoadDisplacement(int component, double p, double a, double length,
                                              double e, double area, double i1, double i2,
                                              const ResultRows& curve)
{
    if (!(length > 0.0) || a < 0.0 || a > length || component == 4 || curve.stride < 4)
        return;
    double R[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PointLoadEndForces(component, -p, a, length, R);
    const CurveStiffness k{e * area, e * i1, e * i2};
    for (int row = 0; row < curve.count; ++row) {
        const double x = curve.at(row, 0) * length;
        if (!takesLoadTerms(x, length))
            continue;
        double part = 0.0;
        if (x > a) {
            const double t = x - a;
            if (component == 1)
                part = p * t;
            else if (component == 2 || component == 3)
                part = p * t * t * t / 6.0;
            else
                part = p * t * t / 2.0;
        }
        addFromStart(&curve.at(row, 0), component, R, x, part, k);
    }
}

void FEM_KuormaVektori::DistributedLoadDisplacement(int component, double q1, double q2,
                                                    double a, double b, double length,
                                                    double e, double area, double i1,
                                                    double i2, const ResultRows& curve)
{
    if (!(length > 0.0) || a < 0.0 || a > length || a == b || component == 4 || curve.stride < 4)
        return;
    double R[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    DistributedLoadEndForces(component, -q1, -q2, a, b, length, R);
    const CurveStiffness k{e * area, e * i1, e * i2};
    const double d = b - a;
    const double dq = q2 - q1;
    for (int row = 0; row < curve.count; ++row) {
        const double x = curve.at(row, 0) * length;
        if (!takesLoadTerms(x, length))
            continue;
        if (x > b) {
            addFromEnd(&curve.at(row, 0), component, R, length - x, k);
            continue;
        }
        double part = 0.0;
        if (x > a) {
            const double t = x - a;
            const double t2 = t * t;
            if (component == 1)
                part = q1 * t2 / 2.0 + dq * t2 * t / (6.0 * d);
            else if (component == 2 || component == 3)
                part = q1 * t2 * t2 / 24.0 + dq * t2 * t2 * t / (120.0 * d);
            else
                part = q1 * t2 * t / 6.0 + dq * t2 * t2 / (24.0 * d);
        }
        addFromStart(&curve.at(row, 0), component, R, x, part, k);
    }
}

void FEM_KuormaVektori::AddMemberLoadDisplacements(int member, int loadCase, const double* axes,
                                                   double length, double e, double area,
                                                   double i1, double i2, Qelvektori& curve) const
{
    std::vector<double> values;
    const ResultRows rows = FEM_ratkaisija::ReadRows(curve, values);
    AddMemberLoadDisplacements(member, loadCase, axes, length, e, area, i1, i2, rows);
    FEM_ratkaisija::WriteRows(values, curve);
}

void FEM_KuormaVektori::AddMemberLoadDisplacements(int member, int loadCase, const double* axes,
                                                   double length, double e, double area,
                                                   double i1, double i2,
                                                   const ResultRows& curve) const
{
    ForEachMemberLoadComponent(
        member, loadCase, axes, length,
        [&](int component, double p, double a) {
            PointLoadDisplacement(component, p, a, length, e, area, i1, i2, curve);
        },
        [&](int component, double q1, double q2, double a, double b) {
            DistributedLoadDisplacement(component, q1, q2, a, b, length, e, area, i1, i2, curve);
        });
}

void FEM_KuormaVektori::AddRowsLoadDisplacements(const int* rows, int count, const double* axes,
                                                 double length, double e, double area, double i1,
                                                 double i2, Qelvektori& curve) const
{
    std::vector<double> values;
    const ResultRows table = FEM_ratkaisija::ReadRows(curve, values);
    AddRowsLoadDisplacements(rows, count, axes, length, e, area, i1, i2, table);
    FEM_ratkaisija::WriteRows(values, curve);
}

void FEM_KuormaVektori::AddRowsLoadDisplacements(const int* rows, int count, const double* axes,
                                                 double length, double e, double area, double i1,
                                                 double i2, const ResultRows& curve) const
{
    ForEachRowLoadComponent(
        rows, count, axes, length,
        [&](int component, double p, double a) {
            PointLoadDisplacement(component, p, a, length, e, area, i1, i2, curve);
        },
        [&](int component, double q1, double q2, double a, double b) {
            DistributedLoadDisplacement(component, q1, q2, a, b, length, e, area, i1, i2, curve);
        });
}

void FEM_KuormaVektori::AddResolvedLoadDisplacements(const MemberLoad* resolved, int count, double length,
                                                     double e, double area, double i1, double i2,
                                                     const ResultRows& curve)
{
    for (int k = 0; k < count; ++k)
        forEachLoadComponent(
            resolved[k],
            [&](int component, double p, double a) {
                PointLoadDisplacement(component, p, a, length, e, area, i1, i2, curve);
            },
            [&](int component, double q1, double q2, double a, double b) {
                DistributedLoadDisplacement(component, q1, q2, a, b, length, e, area, i1, i2, curve);
            });
}
