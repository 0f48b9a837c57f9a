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
    static constexpr int Length = 8;       // the support's bearing length [mm] (I-joists below the shortest)
    static constexpr int Count = 10;
};

// The hanger side of a candidate: utilisation of the hanger under the
// vertical reaction Fy (uplift when negative) and the horizontal reaction
// Fx with design capacities Pd (uplift), Qd (downwards), Rd (horizontal)
// [N]. A loaded direction without capacity gives 999.
double HangerSideUtilisation(double Fy, double Fx, double Pd, double Qd, double Rd);

// Columns of a row of the required bearing lengths (one row per support).
// A required length is one the program takes as a support's length: never
// longer than the largest support length (setting 103) nor the member, nor
// shorter than the least (setting 102). Where no such bearing length (an
// I-joist's: within its rule's longest too) carries the reaction, the
// length is the longest one, and the row holds the reaction of the
// combination in which that length falls furthest short, with what it
// carries there.
struct RequiredLengthReal {
    static constexpr int Length = 0;         // required bearing length [mm]; I-joists: variant A
    static constexpr int JoistVariantB = 1;  // I-joists: variant B [mm]
    static constexpr int Uncarried = 2;      // above 0: the reaction no length carries [N]
    static constexpr int MostCarried = 3;    // then: what the longest length carries [N]
    static constexpr int UncarriedB = 4;     // I-joists: the same for variant B [N]
    static constexpr int MostCarriedB = 5;
    // Above 0: the longest length up to which every length from Length
    // carries, where a longer one the program takes fails (kc,90 of glued
    // laminated timber above 400 mm, l1 below 2h) [mm].
    static constexpr int CarriesUpTo = 6;
    static constexpr int Count = 7;
};

// The support checks: rebuilds the hanger candidates (rebuild non-zero)
// and fills requiredLengths (RequiredLengthReal; a table of fewer columns is
// widened): per support the shortest whole-millimetre bearing length over
// which the member's own bearing check carries the reaction of every
// ultimate combination (I-joists: the joist's rule, at least its shortest
// length; rectangles: at least the bearing sheet's shortest length; slab
// and glued families: at least 45 mm) and how far longer lengths carry, or
// the reaction that no length carries.
void SupportChecks4(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild);

// The bearing checks: one row per support and ultimate combination in
// bearings (2 integers, 10 reals), and, with setting 209 on, the governing
// row per support in the project's bearing result table.
void BearingChecks4(QELPUU_data& project, Qelvektori& bearings);
// SupportChecks4 and then BearingChecks4, the reactions and design strengths
// of each combination worked out once for both.
void SupportAndBearingChecks4(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild, Qelvektori& bearings);
