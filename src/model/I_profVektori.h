// The I-joist library: manufactured I-joists with their stiffnesses and
// characteristic resistances. Row: name; integers joist type, visible flag;
// reals flange width B, height H, third dimension, two carried reals,
// E*Iy, E*Iz, E*A, G*It, G*As (two directions), resistances in reals 11 to
// 23 (20 and 23 carried unscaled), and real 24 > 0 for joists offered only
// for vertical members.
#pragma once

#include "SectionLibrary.h"

class I_profVektori : public SectionLibrary {
public:
    static constexpr const char* DefaultFileName = "I-joists.i04";
    static constexpr const char* BuiltInRow =
        "195-38;1;1;38;195;39;10;15;2.40808E+11;4815018000;40014000;378692496;1539000;1482000;6.31;0.90;"
        "10.06;7.90;1.12;1.12;0.096;7.43;7.46;45;14.76;14.77;89;0";

    I_profVektori(int capacity, int growthStep);

    // By type; within a type sort mode 1 by width then height, mode 2 by
    // height then width, any other mode after the type's rows.
    int InsertPosition(const Qelalkio& row) const override;

    // Stores the member's pitch angle (degrees) and prunes the library: a
    // joist for vertical members only does not fit a member below 90 degrees.
    void ApplyFilter(double memberAngleDegrees);
    using SectionLibrary::ApplyFilter;  // filters with the stored angle

    // Sets the visible flag of the first row of type t, width B, height H
    // and, when D > 0, third dimension D to v. Never adds a row. Returns the
    // index of that row, -1 when none.
    int ShowMatching(int visible, int type, double width, double height, double third);

    // Loads like SectionLibrary::LoadFromDataFolder and filters with the
    // member's pitch angle.
    int LoadFromDataFolder(const std::string& dataFolder, const std::string& name, double memberAngleDegrees);

    int typeFilter = 0;
    double thirdDimensionLimit = 0.0;
    double memberAngle = 0.0;
    int sortMode = 2;

protected:
    bool ExtraFits(const Qelalkio& row) const override;
};
