// Lateral supports of the member's edges (type 1) and a second kind of marked
// position (type 2, treated like a hole by the hole-proximity queries),
// sorted by type and x.
#pragma once

#include "Qelvektori.h"
#include "RowCheck.h"

#include <array>

// Restraint codes of lateral supports.
constexpr int LateralUpperEdge = 6001000;
constexpr int LateralLowerEdge = 6002000;
constexpr int LateralBothEdges = 6003000;
constexpr int LateralBothEdgesAtSupport = 6004000;
// The restraint codes a lateral support may have, as the structure dialog
// offers them, in its order.
inline constexpr std::array<int, 4> LateralRestraints = {LateralUpperEdge, LateralLowerEdge, LateralBothEdges,
                                                         LateralBothEdgesAtSupport};

// Row columns: text 0 name; int 0 type, int 1 restraint code; real 0 x,
// reals 1-4 0.0.
struct LateralText {
    static constexpr int Name = 0;
};
struct LateralInt {
    static constexpr int Type = 0;       // 1 lateral support, 2 marked position
    static constexpr int Restraint = 1;  // restraint code (Lateral... above)
};
struct LateralReal {
    static constexpr int X = 0;  // [mm]
};

class SivuTukiVektori : public Qelvektori {
public:
    SivuTukiVektori(int capacity = 20, int growthStep = 20);

    int Clear() override;
    // By type, then x; a new row after rows of equal type and x.
    int InsertPosition(const Qelalkio& row) const override;
    // Position within its type (0-based) of the first row of that type (and
    // code, unless code is 0) with |x_i - x| <= tolerance; -1 if none.
    int FindAt(int type, double x, double tolerance, int code = 0) const;
    void DeleteBeyond(double x);
    void DeleteType(int type);
    int CountType(int type) const;
    int FirstOfType(int type) const;

    // The check of a row (RowCheck.h): its type is a lateral support or a
    // marked position, it lies on the member (0 to spanLength), and a
    // lateral support has a restraint code of LateralRestraints. number is
    // the row's place among the rows of its type, from 1.
    static RowCheck CheckRow(const Qelalkio& row, int number, double spanLength);

    int currentRow = -1;
};
