// The bearing sheet: compression perpendicular to the grain at a support,
// as formulas of the data folder's bearing sheet. Each operation writes the
// support's values into the sheet's variables, lets the sheet evaluate its
// derived variables and reads its numbered answer lines.
#pragma once

class QELPUU_data;

constexpr int BearingFactorAnswer = 1;    // kc,90 (folded with the effective length)
constexpr int BearingLengthAnswer = 2;    // shortest bearing length [mm]
constexpr int BearingCapacityAnswer = 3;  // total capacity [N]

// Lengths of a support [mm]: L the contact (or needed) length, L1 the clear
// distance to the nearest other support, L2 the distance to the nearest
// load, L3 the distance to the nearer member end, L4 a further length.
struct BearingLengths {
    double L = 0.0, L1 = 0.0, L2 = 0.0, L3 = 0.0, L4 = 0.0;
};

// A member resting directly on its support. answerKind 1 or 2; values the
// eleven material values (the third, fc,90,d, is used); b, h the section;
// plies >= 2 share b and Fy between the plies; middle 0 end support, 1
// middle support; materialCode < 1 takes the section's material class.
// extra (four reals, or null): [0] the number of extra answers (at most 3),
// [1..] their values. Returns the answer; 1.0 when the sheet defines no
// rules or the kind is unknown.
double BearingCheckPlain(QELPUU_data& project, int answerKind, const double* values, double b, double h, int plies,
                         double Fy, int middle, const BearingLengths& lengths, int materialCode, double* extra);

// A support of plates in up to three layers. kinds: support kind and the
// materials of the three parts. record (15 reals, 1-based in the comments):
// 1 B, 2-4 layer heights, 5 Bleft, 6 Bright, 7 Bweb (the width of the webs
// that bear; 0 = the whole width B), 12-14 fc,90,d of the layers, 15 Fy.
// result: three reals. Without a sheet answer the capacity is
// fc,90,d of layer 2 x Bweb x L.

void BearingCheckPlates(QELPUU_data& project, int answerKind, const int kinds[4], const double record[15],
                        const BearingLengths& lengths, double result[3]);
// The width that bears in a plates record: Bweb, or B when no web width is
// given.
double BearingWidth(const double record[15]);

// A support of the two-part kind. record: 1 B, 2 H, 3 B1, 4 B2, 5 H1, 6 H2,
// 12-14 fc90d1..3, 15 Fy.
void BearingCheckMaxi(QELPUU_data& project, int answerKind, const int kinds[4], const double record[15],
                      const BearingLengths& lengths, double result[3]);

// Whether the bearing sheet answers a support of the section family (1 a
// member on its support, 2, 3 and 6 the slabs, 4 and 5 the glued profiles)
// by rules of which a bound is known: the capacity per millimetre of contact
// length never grows as the contact grows longer, nor as the room beside it
// (toward the member's end and the next support) shrinks. The rules the
// program ships are known so, by their lines (EN 1995-1-1 6.1.5: the spread
// beyond the contact is bounded and kc,90 only falls as the length grows);
// rules of any other lines, a changed sheet's, are not, whatever they hold.
bool BearingRulesKnownToBound(QELPUU_data& project, int family);
