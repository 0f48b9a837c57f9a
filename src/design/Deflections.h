// Deflection checks of the serviceability combinations. For a combination
// the member's deflection curves are built from the solver's per-load-case
// displacements, with creep and with the stiffness of the combination's
// load duration; every result point is then compared with the allowed
// deflections of the design settings (a span fraction L/D and a limit M in
// mm), span by span.
#pragma once

#include <array>

class QELPUU_data;
class Qelvektori;
class SiirtymaTulosVektori;

// Columns of a curve row (0 / 0 / 4): x and the three displacement
// components of the solver's curves: 1 along the member, 2 in the member's
// plane (the deflection compared with the limits), 3 across it.
struct CurveReal {
    static constexpr int X = 0;
    static constexpr int Along = 1;
    static constexpr int InPlane = 2;
    static constexpr int Across = 3;
    static constexpr int Count = 4;
};

// The combination group u (1..4, 0 none) and the selector v of an
// allowed-deflection identifier d = 10 (u - 1) + v.
int DeflectionGroup(int d);
int DeflectionSelector(int d);

// The value that selector v compares, from the four curves at one point:
// c1 instantaneous and c2 final deflection of the variable load cases, c3
// final and c4 instantaneous deflection of all load cases; selector 8 adds
// the pre-camber parabola A x^2 + B x to c3. 0 for another selector.
double SelectedDeflection(int v, const std::array<double, 4>& c, double x, double A, double B);

// Pre-camber parabola of a simple single span of length L with camber w0 at
// midspan: A = -4 w0 / L^2, B = 4 w0 / L; both 0 on another member or when
// L is not positive.
void PreCamberTerms(bool simpleSingleSpan, double L, double w0, double& A, double& B);

// The rules of the design settings that a deflection point check applies.
struct DeflectionRules {
    double minimumInnerSpan = 0.0;     // a shorter inner span does not count [mm]
    double minimumCantilever = 0.0;    // a shorter cantilever does not count [mm]
    int positiveOnCantilevers = 1;     // 0: an upward value on a cantilever does not count
    int positiveInInnerSpans = 1;      // 0: an upward value in an inner span does not count
    double positiveCantileverAllowance = 0.0;  // upward cantilever values up to this do not count [mm]
    double startCantileverFactor = 2.0;
    double endCantileverFactor = 2.0;
};

// Location of a point: between the first and the last support, or on the
// start or the end cantilever.
enum DeflectionLocation { BetweenSupports = 0, StartCantilever = 1, EndCantilever = 2 };

// One compared value at one point against one allowed-deflection row.
struct DeflectionPointInput {
    double value = 0.0;       // the compared deflection r [mm]
    double spanLength = 0.0;  // length l of the span (or cantilever) of the point [mm]
    int location = BetweenSupports;
    double spanDivisor = 0.0;  // D of L/D (0 or below: none)
    double limit = 0.0;        // M [mm] (0 or below: none)
    // The stiffness of the combination could not be worked out (0 or
    // below): the deflection is not known.
    bool stiffnessMissing = false;
};

// Utilisation [%] stored for the point: 100 |r| / M and 100 |r| / (l / D),
// the larger; 0 where the rules say the point does not count; divided by the
// cantilever factor of a cantilever. NoResultUtilisation when the stiffness
// is missing.
// judgement, where given, takes how the point was judged
// (DeflectionReal::Judgement).
double DeflectionUtilisation(const DeflectionPointInput& in, const DeflectionRules& rules,
                             double* judgement = nullptr);

// Fills the four curve tables (4 real columns each, emptied first) of
// combination a: two rows per element as the force rows. Empty when a is
// not a combination of the working load set or there is no analysis.
void CombinationDeflections4(QELPUU_data& project, int a, Qelvektori& c1, Qelvektori& c2, Qelvektori& c3,
                             Qelvektori& c4);

// Adds the governing rows per (span, identifier) of combination a (-1 every
// combination) to the result table; serviceability combinations only.
void DeflectionChecks4(QELPUU_data& project, int a, SiirtymaTulosVektori& results);

// The deflection rules of the project's numbered settings and its current
// design settings (fire settings in fire design).
DeflectionRules ProjectDeflectionRules(const QELPUU_data& project);

// Implementation detail shared with the deflection envelope: the curves and
// whether the combination's stiffness was missing.
bool CombinationDeflectionCurves(QELPUU_data& project, int a, Qelvektori& c1, Qelvektori& c2, Qelvektori& c3,
                                 Qelvektori& c4);
