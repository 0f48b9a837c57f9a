// Holes through the member's web, sorted by x. A second instance of the same
// table holds the user points (positions where results are wanted); the
// owner widens its columns to 1 text, 5 integers and 10 reals.
#pragma once

#include "Qelvektori.h"
#include "RakenneVektori.h"
#include "RowCheck.h"

#include <string>

// Row columns: text 0 name; int 0 shape (0 round, 1 rectangular), int 1 edge
// reference (0, 1, 2; see CentreHeight); real 0 x of the centre, real 1 width
// along the member (diameter), real 2 height, real 3 edge distance.
// The user-point table uses text 0, real 0 (x) and, for the result windows,
// the other cells.
struct HoleText {
    static constexpr int Name = 0;
};
struct HoleInt {
    static constexpr int Shape = 0;          // 0 round, 1 rectangular
    static constexpr int EdgeReference = 1;  // 0, 1, 2; see ReikaVektori::CentreHeight
};
struct HoleReal {
    static constexpr int X = 0;             // x of the centre [mm]
    static constexpr int Width = 1;         // along the member (the diameter of a round hole) [mm]
    static constexpr int Height = 2;        // [mm]
    static constexpr int EdgeDistance = 3;  // [mm]
};

// Columns of a user-point row (the user-point table: 1 text, 5 integers, 10
// reals). A point of kind UserPointGivenForces carries internal forces that
// replace the analysed ones in the combinations of its load-duration class.
struct UserPointInt {
    static constexpr int Kind = 0;
    static constexpr int DurationClass = 1;  // 0-based load-duration class of the given forces
};
struct UserPointReal {
    static constexpr int X = 0;   // [mm]
    static constexpr int Mz = 1;  // [kNm]
    static constexpr int Vy = 2;  // [kN]
    static constexpr int My = 3;  // [kNm]
    static constexpr int Vz = 4;  // [kN]
    static constexpr int N = 5;   // [kN]
};
// The table serves both: its position is the same column.
static_assert(UserPointReal::X == HoleReal::X);
constexpr int UserPointGivenForces = 1;

class ReikaVektori : public Qelvektori {
public:
    ReikaVektori(int capacity = 20, int growthStep = 20);

    // Deletes all rows; no row is current. Returns 0.
    int Clear() override;
    // By x ascending; a new row after rows of equal x.
    int InsertPosition(const Qelalkio& row) const override;
    // First hole with |x_i - x| <= tolerance; a negative tolerance means half
    // of each hole's own width. -1 if none.
    int FindAt(double x, double tolerance) const;
    // Height of the hole centre from the edge distance e: reference 0 e,
    // 1 e + H/2, 2 e - H/2; 0.0 for an invalid row.
    double CentreHeight(int row, double memberHeight) const;
    // Deletes the rows whose x > x.
    void DeleteBeyond(double x);
    // Key 101: "name;kind;x;width;height;edge". Returns 1 when a hole was
    // added, 0 for another key, -1 for a line that does not parse.
    int ImportKeyedLine(int key, const std::string& text, const KeyedImportState& state);

    // The check of a hole row (RowCheck.h): its shape and edge reference
    // are of those the hole dialog offers, its centre lies on the member
    // (0 to spanLength) and its width is above 0; a rectangular hole's
    // height is above 0, a round hole's (unused: its width is its diameter)
    // is 0 or above. number is the hole's number, from 1.
    static RowCheck CheckRow(const Qelalkio& row, int number, double spanLength);
    // The check of a row of the user-point table: its kind is 0 or
    // UserPointGivenForces, and it lies on the member. (The load-duration
    // class of given forces is the material table's to say.)
    static RowCheck CheckUserPoint(const Qelalkio& row, int number, double spanLength);

    int currentRow = -1;
};
