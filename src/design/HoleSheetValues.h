// What the hole factors and the placement rules share in describing a hole
// to the holes sheet: the section size they work with and the variables of
// hole 1 (the hole checked) and hole 2 (its nearest neighbour).
#pragma once

#include <string>

class QEL_Kaava;
class QELPUU_data;
class ReikaVektori;

namespace holesheet {

struct SectionSize {
    double b = 45.0;
    double h = 200.0;
};

// Width and height the sheet is told: the first two reals of the current
// section row for rectangular, ply and I-joist sections, otherwise the
// current section dimensions; for holes on a tapered member (structure type
// 6) the dimensions at x (x < 0: the largest height). Missing values keep
// 45 x 200.
SectionSize SectionSizeFor(QELPUU_data& project, bool forHoles, double x);

// The height of a hole's centre below the middle of the section of height
// h at the hole (ReikaVektori::CentreHeight). In fire the hole keeps its
// place in the member: its offset is taken in the section before charring
// and moved by half the difference of the depths burnt off the two edges.
double HoleCentreInSection(const QELPUU_data& project, int hole, double h);

// "holeType<slot>" (shape + 1), "hole<slot>W", "hole<slot>H", "hole<slot>D"
// (= width), "hole<slot>X", "hole<slot>DY".
void SetHoleVariables(QEL_Kaava& k, int slot, int shape, double width, double height, double x, double dy);
// Hole 2 when there is no other hole: type 2, sizes 0, x -9999.
void SetNoSecondHole(QEL_Kaava& k);

// The hole nearest to a hole of that width at x by clear distance
// |x_i - x| - width/2 - width_i/2, the hole skip excluded; the first of
// equal distances. -1 when there is none.
int NearestOtherHole(const ReikaVektori& holes, double x, double width, int skip);

} // namespace holesheet
