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
// The lengths looked at are those the program takes as a support's length:
// whole millimetres from the least support length (setting 102; the slab
// and glued families from 45 mm) to the largest (setting 103), never longer
// than the member. For each variant (I-joists: A and B; the other families
// A only) the row holds the runs of those lengths over which the member's
// own bearing check carries the reaction of every ultimate combination,
// shortest first: the first run from Length (its end in CarriesUpTo where
// it ends before the longest length), the further ones after the fixed
// columns (RequiredLengthRuns reads them). Where no such length carries,
// Length is the length that carries the most (the shortest such), and the
// row holds the reaction of the combination in which it falls furthest
// short, with what it carries there.
struct RequiredLengthReal {
    static constexpr int Length = 0;         // required bearing length [mm]; I-joists: variant A
    static constexpr int JoistVariantB = 1;  // I-joists: variant B [mm]
    static constexpr int Uncarried = 2;      // above 0: the reaction no length carries [N]
    static constexpr int MostCarried = 3;    // then: what Length carries [N]
    static constexpr int UncarriedB = 4;     // I-joists: the same for variant B [N]
    static constexpr int MostCarriedB = 5;
    // Above 0: the longest length up to which every length from Length
    // carries, where a longer one the program takes fails (kc,90 of glued
    // laminated timber above 400 mm, l1 below 2h, an I-joist support that
    // becomes an end support) [mm].
    static constexpr int CarriesUpTo = 6;
    static constexpr int CarriesUpToB = 7;   // I-joists: the same for variant B
    static constexpr int FurtherRuns = 8;    // how many runs follow the first (variant A)
    static constexpr int FurtherRunsB = 9;   // I-joists: variant B
    // From here the further runs of variant A (from, to), then those of B.
    static constexpr int Count = 10;
};

// A run of bearing lengths that carry [mm]; to 0: every longer length the
// program takes carries too.
struct SupportLengthRun {
    double from = 0.0, to = 0.0;
};

// The runs of lengths that carry of row `row` of a required-lengths table,
// shortest first (variantB: the I-joist's variant B); none where no length
// carries.
std::vector<SupportLengthRun> RequiredLengthRuns(const Qelvektori& lengths, int row, bool variantB);

// The support checks: rebuilds the hanger candidates (rebuild non-zero)
// and fills requiredLengths (RequiredLengthReal; a table of fewer columns is
// widened): per support the runs of whole-millimetre bearing lengths over
// which the member's own bearing check carries the reaction of every
// ultimate combination, each length checked as a support of that length
// (over the part of it the member bears on, QELPUU_data::SupportContactAt;
// I-joists: the joist's rule, never below its shortest length; an end or an
// intermediate support as that part makes it), or the reaction that no
// length carries. Lengths are ruled in or out by a bound of the bearing
// rules where one is known (BearingRulesKnownToBound), else each is
// checked.
void SupportChecks4(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild);

// The bearing checks: one row per support and ultimate combination in
// bearings (2 integers, 10 reals), and, with setting 209 on, the governing
// row per support in the project's bearing result table.
void BearingChecks4(QELPUU_data& project, Qelvektori& bearings);
// SupportChecks4 and then BearingChecks4, the reactions and design strengths
// of each combination worked out once for both.
void SupportAndBearingChecks4(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild, Qelvektori& bearings);
