// Stability factors of one segment of the member: the flexural buckling
// factor kc about one axis (ColumnBucklingFactor) and the lateral-torsional
// buckling factor kcrit (LateralTorsionalBucklingFactor), each with the
// slenderness values behind it for the result text.
//
// Neither ever hands out a factor that is not a number: where the data make
// the factor impossible to work out (a stiffness of 0, a gap as wide as the
// section, a critical stress of 0) the factor is 0.0, which the member checks
// turn into a failing record (utilisation 999). UsableStabilityFactor tells
// the two apart.
#pragma once

#include <array>
#include <cmath>

class QELPUU_data;

// Ten reals filled by the two factors; fields are numbered from 1 as the
// result text numbers them. Each factor writes only its own fields and
// leaves the others as the caller set them.
//
//   field  ColumnBucklingFactor        LateralTorsionalBucklingFactor
//   1      (caller's)                  (caller's)
//   2      kc, at most 1.0             kcrit, at most 1.0
//   3      slenderness L / i           relative slenderness (table mode: slenderness)
//   4      relative slenderness        effective length Lef [mm]
//          (table mode: the table value 1/kc)
//   5      radius of gyration i [mm]   critical stress [N/mm2]
//   6      (caller's)                  bending strength compared with it
//   7      (caller's)                  lateral stiffness term Iz
//   8      (caller's)                  section modulus term W
//   9      (caller's)                  torsion term It
//   10     (caller's)                  (caller's)
struct StabilityResult {
    std::array<double, 10> values{};

    double& Field(int n) { return values[static_cast<std::size_t>(n - 1)]; }
    double Field(int n) const { return values[static_cast<std::size_t>(n - 1)]; }
    double Factor() const { return values[1]; }
};

// A buckling segment of the member [mm]: its start and end, and radii of
// gyration imposed for axis 1 and axis 2 (a value above 0 replaces the
// computed radius; only rectangular and ply sections use them).
struct BucklingSegment {
    double startX = 0.0;
    double endX = 0.0;
    double radiusAxis1 = 0.0;
    double radiusAxis2 = 0.0;
};

// False for a factor the member checks cannot use: 0 or less, or not a
// number. Such a factor makes the checks that use it fail (999).
inline bool UsableStabilityFactor(double factor)
{
    return std::isfinite(factor) && factor > 0.0;
}

// The flexural buckling factor kc of the segment about axis 1 (y) or 2 (z).
// designValues and characteristicValues: the eleven material values (fmyk,
// fck, fc90k, ftk, fvzk, E05, Emean, fmzk, fvyk, Gmean, ft90k) as design and
// characteristic values; sectionReals (25) and sectionInts (10): the current
// section row, sectionInts[0] the number of plies. Writes fields 2 to 5 of
// result. I-joists and rectangular or ply sections by the formula or the
// buckling table (numbered setting 303); every other family gets 1.0.
void ColumnBucklingFactor(QELPUU_data& project, StabilityResult& result, int axis, const double* designValues,
                          const double* characteristicValues, const double* sectionReals, const int* sectionInts,
                          const BucklingSegment& segment);

// The lateral-torsional buckling factor kcrit of the segment startX..endX
// for case 1 (held by the lateral supports of the upper edge) or case 2 (of
// the lower edge). Arguments as for ColumnBucklingFactor; a glued box takes
// its section values from the project's glued section instead of the row,
// and the bending strength of the flange the case compresses (the top one in
// case 1, the bottom one in case 2). Writes fields 2 to 9 of result and
// returns kcrit (field 2).
double LateralTorsionalBucklingFactor(QELPUU_data& project, StabilityResult& result, int ltbCase,
                                      const double* designValues, const double* characteristicValues,
                                      const double* sectionReals, const int* sectionInts, double startX,
                                      double endX);
