// Where the member meets its supports: the bearing length each support
// needs, the joist hangers that fit a support without bearing width, and the
// bearing checks (compression perpendicular to the grain, or the support
// capacity of an I-joist) over the ultimate-limit-state combinations.
#pragma once

#include <vector>

class QELPUU_data;
class Qelvektori;

// Utilisation of a check whose capacity is missing [%].
constexpr double SupportNoCapacity = 999.0;

// Columns of a bearing table row (2 integers, 10 reals).
struct BearingRowInt {
    static constexpr int Support = 0;      // 0-based support index
    static constexpr int Combination = 1;  // combination index
};
struct BearingRowReal {
    static constexpr int Utilisation = 0;  // [%]; -1 without bearing length
    static constexpr int Capacity = 1;     // [N]
    static constexpr int Required = 2;     // required bearing length [mm] (I-joists below the shortest)
    static constexpr int Kc90 = 3;         // kc,90 of the bearing sheet (rectangles)
    static constexpr int SheetAnswers = 4; // 4..7: the extra answers of the sheet
    static constexpr int Count = 10;
};

// The hanger side of a candidate: utilisation of the hanger under the
// vertical reaction Fy (uplift when negative) and the horizontal reaction
// Fx with design capacities Pd (uplift), Qd (downwards), Rd (horizontal)
// [N]. A loaded direction without capacity gives 999.
double HangerSideUtilisation(double Fy, double Fx, double Pd, double Qd, double Rd);

// Columns of a row of the required bearing lengths (one row per support).
struct RequiredLengthReal {
    static constexpr int Length = 0;         // required bearing length [mm]; I-joists: variant A
    static constexpr int JoistVariantB = 1;  // I-joists: variant B [mm]
};

// The support checks: rebuilds the hanger candidates (rebuild non-zero)
// and fills requiredLengths (RequiredLengthReal): per support the largest
// over the ultimate combinations of the shortest whole-millimetre bearing
// length over which the member's own bearing check carries the reaction
// (I-joists: the joist's rule, at least its shortest length; rectangles: at
// least the bearing sheet's shortest length; slab and glued families: at
// least 45 mm).
void SupportChecks4(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild);

// The bearing checks: one row per support and ultimate combination in
// bearings (2 integers, 10 reals), and, with setting 209 on, the governing
// row per support in the project's bearing result table.
void BearingChecks4(QELPUU_data& project, Qelvektori& bearings);
// SupportChecks4 and then BearingChecks4, the reactions and design strengths
// of each combination worked out once for both.
void SupportAndBearingChecks4(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild, Qelvektori& bearings);
