// The numerics of the frame solver: the stiffness of one straight prismatic
// beam element with twelve degrees of freedom (optionally with shear
// deformation), the member's local axes and the transformations between
// local and global axes, the banded symmetric solution of the whole
// structure, and the displacements and internal forces along a member from
// its end values. It holds no model data.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

class Qelvektori;

// Rows of a curve or diagram held in a plain array: count rows of stride
// values one after another, value 0 of each row its relative position r.
// The result queries fill these where a table of a few rows would cost more
// than the values themselves.
struct ResultRows {
    double* values = nullptr;
    int count = 0;
    int stride = 0;
    double& at(int row, int column) const
    {
        return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(stride) +
                      static_cast<std::size_t>(column)];
    }
};

class FEM_ratkaisija {
public:
    FEM_ratkaisija() = default;

    // Number of doubles of the packed upper triangle of a 12 x 12 element
    // matrix: row 0 holds (0,0)..(0,11), row 1 (1,1)..(1,11), and so on.
    static constexpr int PackedSize = 78;
    // Position of the entry (j, k), j <= k, in the packed upper triangle.
    static constexpr int PackedIndex(int j, int k)
    {
        // Rows 0..j-1 hold 12 + 11 + ... + (12 - j + 1) entries.
        return j * 12 - j * (j - 1) / 2 + (k - j);
    }

    // Local stiffness of a beam element. i1 bends in the local x-y plane
    // (deflection along y, rotation about z), i2 in the x-z plane; j is the
    // torsion constant, a the area; as1 and as2 the shear areas belonging to
    // i1 and i2 (0 or below: no shear deformation in that plane; used only
    // while shearDeformation is 1). E <= 0 or L <= 0 gives all zeros.
    void BeamStiffness(double* k, double i1, double i2, double j, double a, double e,
                       double g, double length, double as1, double as2) const;
    // The columns of each row of the full 12 x 12 element matrix that
    // BeamStiffness can set (in ascending order); every other entry it
    // leaves exactly zero. Four per row: axial and torsion rows use two.
    struct StiffnessPattern {
        int count[12];
        int columns[12][4];
    };
    static constexpr StiffnessPattern BeamPattern{
        {2, 4, 4, 2, 4, 4, 2, 4, 4, 2, 4, 4},
        {{0, 6, 0, 0}, {1, 5, 7, 11}, {2, 4, 8, 10}, {3, 9, 0, 0}, {2, 4, 8, 10}, {1, 5, 7, 11},
         {0, 6, 0, 0}, {1, 5, 7, 11}, {2, 4, 8, 10}, {3, 9, 0, 0}, {2, 4, 8, 10}, {1, 5, 7, 11}}};

    // Unit vectors of local x, y and z (three rows of three) of a member from
    // p1 to p2 rolled by rollDegrees about its own axis. With roll 0 local y
    // lies in the vertical plane through the member on its upper side; a
    // member running straight up gets local y = global -X.
    static void MemberAxes(double* axes, const double* p1, const double* p2, double rollDegrees);

    // Turns 6 or 12 components (groups of three) between global and local
    // axes in place: toGlobal 1 local -> global, 0 global -> local.
    static void RotateVector(double* v, const double* axes, int toGlobal, int componentCount);

    // Replaces the packed local stiffness by the packed upper triangle of
    // T^T k T (T = four blocks of the axis rows): the stiffness in global axes.
    static void TransformStiffness(double* k, const double* axes);

    // Symmetric Gauss elimination of the band (n rows of w entries: entry
    // (i, i + j) at i * w + j) without pivoting, multipliers kept in place.
    // Returns 1, or -1 when a pivot is too small: below 1e-80 in magnitude,
    // below MechanismRatio of its row's original diagonal (a mechanism:
    // elimination has left only rounding noise), or not a number. The band
    // is then partly eliminated and must not be used.
    static constexpr double MechanismRatio = 1e-13;
    // A pivot the elimination goes on with: at least 1e-80 in magnitude and
    // at least MechanismRatio of the row's original diagonal.
    static bool UsablePivot(double pivot, double original)
    {
        return (pivot <= -1e-80 || pivot >= 1e-80) && std::fabs(pivot) >= MechanismRatio * original;
    }
    static int BandFactorise(double* band, int n, int w);
    // Forward reduction of every load vector (null vectors are skipped).
    static int BandForward(const double* band, double* const* vectors, int n, int w, int caseCount);
    // Back substitution; the vectors become displacements. 1, or -31 when a
    // diagonal is below 1e-100 in magnitude.
    static int BandBackSubstitute(const double* band, double* const* vectors, int n, int w,
                                  int caseCount);
    // The work of the residual forces K u - f against the work of the loads,
    // u.(K u - f) / u.f, for the symmetric band K (unfactorised, laid out
    // as above), the displacements u and the loads f of one load case. A
    // sound solution leaves only rounding: at most about 1e-4 for a
    // structure the pivot limit lets through (a 1 mm element at the tip of
    // a 5 m cantilever gives 8e-5). A mechanism that the pivots did not
    // show gives a ratio near or above 1: the loads were held by rounding
    // noise in place of a stiffness. 0.0 when nothing moved and no residual
    // is left.
    static double ResidualWorkRatio(const double* band, int n, int w, const double* u, const double* f);
    // Above this magnitude of ResidualWorkRatio the solution does not
    // balance its loads.
    static constexpr double UnbalancedWork = 1e-2;

    // Fills the rows of a curve table (four reals: r, u, v, w; real 0 set by
    // the caller to the relative position) with 0 <= r <= 1.00001 from the
    // twelve local end displacements; other rows are left alone.
    static void DisplacementCurve(const double* d, Qelvektori& curve, double length);
    // Fills the rows of a diagram table (seven reals: r, N, Vy, Vz, T, My,
    // Mz) with 0 <= r <= 1.00001 from the twelve local end forces (the
    // forces the nodes exert on the member ends).
    static void ForceDiagram(const double* f, Qelvektori& diagram, double length);
    // The same two for rows in a plain array (stride as the table's reals).
    static void DisplacementCurve(const double* d, const ResultRows& curve, double length);
    static void ForceDiagram(const double* f, const ResultRows& diagram, double length);

    // Copies the reals of every row of a table into values (row after row)
    // and back; a table's rows as ResultRows over those values.
    static ResultRows ReadRows(const Qelvektori& table, std::vector<double>& values);
    static void WriteRows(const std::vector<double>& values, Qelvektori& table);

    // Sets a table up as a curve (4 reals) or diagram (7 reals) table with
    // points rows at r = 0, 1/(points-1), ..., 1 (at least 2 points).
    static void SetUpCurveTable(Qelvektori& table, int points);
    static void SetUpDiagramTable(Qelvektori& table, int points);

    // 1 = include shear deformation in the beam stiffness.
    int shearDeformation = 0;
};
