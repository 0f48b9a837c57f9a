// Notches: cuts into the member's edge, including sloped end cuts, sorted by
// x. Besides the table this gives the notch geometry: where a cut starts,
// reaches full depth (the corner) and ends along the member, how deep it is,
// and how deep it is at any position.
#pragma once

#include "Qelvektori.h"
#include "RakenneVektori.h"
#include "RowCheck.h"
#include "ValueRanges.h"

#include <array>
#include <string>

// A notch handed over without a table row: type (a whole number stored as a
// real, rounded down), x, d1, d2, angle.
using NotchRecord = std::array<double, 5>;

// Columns of a notch row.
struct NotchText {
    static constexpr int Name = 0;
};
struct NotchInt {
    static constexpr int Type = 0;  // 1..6 on side 1, 11..16 on side 2
    static constexpr int Side = 1;  // 1 or 2
};
struct NotchReal {
    static constexpr int X = 0;      // reference position [mm]
    static constexpr int D1 = 1;     // dimension 1 [mm]
    static constexpr int D2 = 2;     // dimension 2 [mm]
    static constexpr int Angle = 3;  // slope angle of a sloped cut [degrees]
};

// What a notch of a type takes, the one rule of the structure dialog and of
// a keyed notch line: which fields its shape reads (a field the
// shape does not read is 0), their ranges, and where a sloped cut stands.
struct NotchFields {
    bool x = false, d1 = false, d2 = false, angle = false;
    ValueRange d1Range{0.0, 0.0}, d2Range{0.0, 0.0}, angleRange{0.0, 0.0};
    // A sloped cut stands at its end of the member (0 or L); -1 when x is
    // read (0 to L).
    double fixedX = -1.0;
};

// Row columns: text 0 name; int 0 type (1..6 on side 1, 11..16 the same
// shapes on side 2), int 1 side (1 or 2); real 0 x, real 1 d1, real 2 d2,
// real 3 slope angle of a sloped cut [degrees] (types 5, 6, 15, 16).
//
// The geometry operations take a row index and an optional record: with a
// record the record is used, otherwise the row when it is valid; with
// neither they give 0.0. p is the member's pitch angle [degrees], H the
// section height, L the span length.
//
// Slope values are the run along the member per unit of depth, so a value n
// stands for an edge slope of 1 : n; 0.0 is a vertical edge and 9999.0
// (MaxNotchSlope) a level one. On a member that is not pitched a level seat
// cut (types 2, 12) is a step of depth d1 and length d1 centred at x, like a
// rectangular notch. A notch whose corner coincides with its start or end
// (types 3, 4, 13, 14 on an unpitched member, or a sloped cut with a
// vertical edge of zero run) gives its full depth there with the slope
// 9999.0; the run of a sloped cut at 0 or 180 degrees is capped at 9999.0 per
// unit of depth, so no geometry value is ever infinite.
class LoviVektori : public Qelvektori {
public:
    static constexpr double MaxNotchSlope = 9999.0;

    LoviVektori(int capacity = 20, int growthStep = 20);

    // Deletes all rows; no row is current. Returns 0.
    int Clear() override;
    // By x ascending; at equal x side-1 notches before side-2 notches, each
    // new notch after those of its own side.
    int InsertPosition(const Qelalkio& row) const override;
    // Deletes the notches whose x > x.
    void DeleteBeyond(double x);

    double NotchDepth(int row, const NotchRecord* record, double p, double H) const;
    double NotchLength(int row, const NotchRecord* record, double p, double H) const;
    // The slope angle of a sloped cut (types 5, 6, 15, 16), else 0.0.
    double NotchSlopeAngle(int row, const NotchRecord* record) const;
    double NotchStartX(int row, const NotchRecord* record, double p, double H, double L) const;
    double NotchCornerX(int row, const NotchRecord* record, double p, double H, double L) const;
    double NotchEndX(int row, const NotchRecord* record, double p, double H, double L) const;
    // The corner at the notch's reduced height from which the full section
    // starts again, for a support whose reaction acts at supportX: the end of
    // a step (rectangular notch, level seat cut on a member that is not
    // pitched) farther from the support, else the corner above. The distance
    // x of the notch factor kv is measured from the support to this corner.
    double NotchInnerCornerX(int row, const NotchRecord* record, double p, double H, double L,
                             double supportX) const;
    // Inclination i of the notch (the run along the member per unit of
    // depth of the face that leads from the reduced height back to the full
    // height): that of a sloped cut at the member end below 90 degrees, 0.0
    // for a square face (every other shape, which keeps i on the safe side).
    double NotchInclination(int row, const NotchRecord* record, double p, double H, double L) const;
    // Depth of the cut at X (asked for positions from the start to the end);
    // the edge slope there goes to slope when it is given.
    double CutDepthAt(int row, const NotchRecord* record, double X, double p, double H, double L,
                      double* slope) const;

    // Key 105: "name;type;x;A;B;angle" (d1 = B, d2 = A). Returns 1 when a
    // notch was added, 0 for another key, -1 for a line that does not parse,
    // -2 for a notch refused by CheckNotch (nothing is added).
    int ImportKeyedLine(int key, const std::string& text, const KeyedImportState& state);

    // 0 when a notch of this type and angle can be stored; -2 for a sloped
    // cut (types 5, 6, 15, 16) whose angle lies outside (0, 180) degrees.
    static int CheckNotch(int type, double angle);
    static bool IsSlopedType(int type);
    // The fields of a notch type (1-6 on side 1, 11-16 the same shapes on
    // side 2) on a member of span length L and pitch [degrees]: a
    // rectangular notch (1) reads x, B (d1) and A (d2), a level seat cut (2)
    // and the cut of type 4 x and B, type 3 x and A, each size
    // valuerange::NotchSize; a sloped cut (5 at the start, 6 at the end) B
    // (valuerange::SlopedCutHeight), A of 0 to L and the angle from
    // leastAngle (setting 634) to the pitch + 90 degrees within
    // valuerange::SlopedCutAngle.
    static NotchFields FieldsOf(int type, double L, double pitch, double leastAngle);

    // The check of a notch row (RowCheck.h): its type is one of 1 to 6 and
    // 11 to 16, it lies on the member (0 to spanLength), its two dimensions are not negative and a sloped cut
    // passes CheckNotch. number is the notch's number, from 1.
    static RowCheck CheckRow(const Qelalkio& row, int number, double spanLength);

    int currentRow = -1;

private:
    struct Notch {
        int type = 0;
        double x = 0.0, d1 = 0.0, d2 = 0.0, angle = 0.0;
    };
    bool Resolve(int row, const NotchRecord* record, Notch& out) const;
    static double Depth(const Notch& n, double p, double H);
    static double Length(const Notch& n, double p);
    static double StartX(const Notch& n, double p, double H, double L);
    static double CornerX(const Notch& n, double p, double H, double L);
    static double EndX(const Notch& n, double p, double H, double L);
};
