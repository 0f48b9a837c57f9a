// The load table of the frame solver and the member-load terms.
//
// Rows: integers 0 number, 1 load case, 2 kind (1 node load, 2 member load),
// 3 type (1 point, 2 uniform, 3 trapezoid), 4 target (node or member
// number), 5 direction (node loads 1..6 = global ux..rz; member loads +1..+6
// in global, -1..-6 in the member's local axes: forces along x, y, z, then
// moments about x, y, z); reals 0 value 1 (value at a), 1 value 2 (value at
// b, trapezoids), 2 a (position of a point load or start of a distributed
// one along the member, mm; below 0 means 0), 3 b (end of a distributed
// load; below 0 means the member's length).
//
// Rows are sorted by load case and, within a case, by type, so the rows of
// one case are contiguous and the load cases appear in ascending order.
//
// Member loads enter the solution three times, all closed-form results for
// a straight prismatic Euler-Bernoulli member: as consistent equivalent
// nodal loads, as load terms of the internal-force diagram (statics of the
// part between the start and the section) and as load terms of the
// displacement curve (deflection of the member clamped at both ends).
#pragma once

#include "FEM_ratkaisija.h"
#include "Qellukuvektori.h"
#include "Qelvektori.h"

class FEM_KuormaVektori : public Qelvektori {
public:
    FEM_KuormaVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;
    // Deletes every row and empties the load-case list (the base class's
    // Clear, reached through a Qelvektori reference, leaves the list).
    int Clear() override;

    int AddLoad(int number, int loadCase, int kind, int type, int target, int direction,
                double value1, double value2 = 0.0, double a = 0.0, double b = 0.0);

    // Number of distinct load cases; with rebuildList 1 the load-case list
    // is rebuilt (ascending numbers, as reals).
    int CountLoadCases(int rebuildList);
    // Sum of the point node loads of the node in that load case, by global
    // degree of freedom.
    void NodeLoads(int node, int loadCase, double* loads6) const;
    // Rows [first, last) of the load case (empty range when it has none).
    void CaseRows(int loadCase, int& first, int& last) const;

    // Twelve equivalent nodal loads in local axes (start ux..rz, end
    // ux..rz) of every load of the member in the load case; axes are the
    // member's axes (FEM_ratkaisija::MemberAxes), length its length.
    void MemberEquivalentLoads(int member, int loadCase, double* loads12, const double* axes,
                               double length) const;
    // Adds the equivalent nodal loads of one row (whatever its case and
    // target, when it is a member load) to loads12.
    void AddRowEquivalentLoads(int row, double* loads12, const double* axes, double length) const;
    // The same into two sums at once: each takes every term as a call of
    // its own would add it.
    void AddRowEquivalentLoads(int row, double* loads12, double* alsoInto12, const double* axes,
                               double length) const;
    // Adds the load terms of the member's loads to every row of a diagram
    // table (r, N, Vy, Vz, T, My, Mz).
    void AddMemberLoadForces(int member, int loadCase, const double* axes, double length,
                             double e, double area, double i1, double i2,
                             Qelvektori& diagram) const;
    // Adds the load terms of the member's loads to every row of a curve
    // table (r, u, v, w).
    void AddMemberLoadDisplacements(int member, int loadCase, const double* axes,
                                    double length, double e, double area, double i1,
                                    double i2, Qelvektori& curve) const;

    // The same three for a given list of load rows (the member loads of one
    // member in one load case, in table order, as an index by member finds
    // them) instead of a search of the load case's rows.
    void RowsEquivalentLoads(const int* rows, int count, double* loads12, const double* axes,
                             double length) const;
    void AddRowsLoadForces(const int* rows, int count, const double* axes, double length,
                           Qelvektori& diagram) const;
    void AddRowsLoadDisplacements(const int* rows, int count, const double* axes, double length,
                                  double e, double area, double i1, double i2,
                                  Qelvektori& curve) const;

    // The diagram and curve terms for rows in a plain array instead of a
    // table (the result queries of the two member ends).
    void AddMemberLoadForces(int member, int loadCase, const double* axes, double length,
                             double e, double area, double i1, double i2,
                             const ResultRows& diagram) const;
    void AddMemberLoadDisplacements(int member, int loadCase, const double* axes,
                                    double length, double e, double area, double i1,
                                    double i2, const ResultRows& curve) const;
    void AddRowsLoadForces(const int* rows, int count, const double* axes, double length,
                           const ResultRows& diagram) const;
    void AddRowsLoadDisplacements(const int* rows, int count, const double* axes, double length,
                                  double e, double area, double i1, double i2,
                                  const ResultRows& curve) const;

    // One load row resolved into local components along the member (type 0
    // for a row that is no member load: it adds no terms).
    struct MemberLoad {
        int type = 0;
        double v1[6] = {0, 0, 0, 0, 0, 0};
        double v2[6] = {0, 0, 0, 0, 0, 0};
        double a = 0.0;
        double b = 0.0;
        // Bit i set: component i + 1 has a value (v1 or v2 not zero).
        unsigned components = 0;
    };
    // AddRowEquivalentLoads into two sums that also hands out the row as it
    // was resolved for them (type 0 when it is no member load).
    void AddRowEquivalentLoads(int row, double* loads12, double* alsoInto12, const double* axes,
                               double length, MemberLoad& resolved) const;
    // The diagram and curve terms of loads already resolved for a member of
    // that length (as the rows' forms above resolve them), in their order.
    static void AddResolvedLoadForces(const MemberLoad* resolved, int count, double length,
                                      const ResultRows& diagram);
    static void AddResolvedLoadDisplacements(const MemberLoad* resolved, int count, double length,
                                             double e, double area, double i1, double i2,
                                             const ResultRows& curve);

    // The distinct load-case numbers (as reals) in table order.
    Qellukuvektori loadCases;
    FEM_ratkaisija solver;

private:
    bool ResolveRow(int row, const double* axes, double length, MemberLoad& load) const;
    // Calls the point or the distributed form of a calculation for every
    // nonzero component of the resolved loads on the member in the load case.
    // Defined in FEM_KuormaVektori.cpp, its only user.
    template <typename Point, typename Distributed>
    void ForEachMemberLoadComponent(int member, int loadCase, const double* axes, double length,
                                    const Point& point, const Distributed& distributed) const;
    // The same for the listed rows.
    template <typename Point, typename Distributed>
    void ForEachRowLoadComponent(const int* rows, int count, const double* axes, double length,
                                 const Point& point, const Distributed& distributed) const;

    static void PointLoadEndForces(int component, double p, double a, double length,
                                   double* loads12);
    static void DistributedLoadEndForces(int component, double q1, double q2, double a,
                                         double b, double length, double* loads12);
    static void PointLoadForce(int component, double p, double a, double length,
                               const ResultRows& diagram);
    static void DistributedLoadForce(int component, double q1, double q2, double a, double b,
                                     double length, const ResultRows& diagram);
    static void PointLoadDisplacement(int component, double p, double a, double length,
                                      double e, double area, double i1, double i2,
                                      const ResultRows& curve);
    static void DistributedLoadDisplacement(int component, double q1, double q2, double a,
                                            double b, double length, double e, double area,
                                            double i1, double i2, const ResultRows& curve);
};
