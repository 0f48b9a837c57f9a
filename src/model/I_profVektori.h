// The I-joist library: manufactured I-joists with their stiffnesses and
// characteristic resistances. Row: name; integers joist type, visible flag;
// reals flange width B, height H, third dimension, two carried reals,
// E*Iy, E*Iz, E*A, G*It, G*As (two directions), resistances in reals 11 to
// 23 (20 and 23 carried unscaled), and real 24 > 0 for joists offered only
// for vertical members.
#pragma once

#include "SectionLibrary.h"

struct JoistInt {
    static constexpr int Type = 0;  // joist type (compared with the type filter)
    static constexpr int Visible = SectionInt::Visible;
};
struct JoistReal {
    static constexpr int Width = 0;   // flange width B [mm]
    static constexpr int Height = 1;  // H [mm]
    static constexpr int Third = 2;   // third dimension, the flange height (compared with its limit) [mm]
    static constexpr int WebThickness = 3;  // [mm]
    static constexpr int EIy = 5;     // bending stiffness, strong axis [N mm2]
    static constexpr int EIz = 6;     // bending stiffness, weak axis [N mm2]
    static constexpr int EA = 7;      // axial stiffness [N]
    static constexpr int GIt = 8;     // torsional stiffness [N mm2]
    static constexpr int GAs1 = 9;    // shear stiffness, first shear direction [N]
    static constexpr int GAs2 = 10;   // shear stiffness, second shear direction [N]
    // Characteristic resistances in 11..23: 13 scales with the second kmod
    // table and partial factor, 20 and 23 are carried unscaled, the others
    // scale with the first.
    static constexpr int FirstResistance = 11;
    static constexpr int SecondKmodResistance = 13;
    static constexpr int LastResistance = 23;
    static constexpr int VerticalOnly = 24;  // > 0: offered only for a vertical member
};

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
    int InsertOrder() const override { return sortMode; }

    // Stores the member's pitch angle (degrees) and prunes the library: a
    // joist for vertical members only does not fit a member below 90 degrees.
    void ApplyFilter(double memberAngleDegrees);
    using SectionLibrary::ApplyFilter;  // filters with the stored angle
    // Stores the member's pitch angle and reloads (SectionLibrary::Reload).
    int Reload(const std::string& path, double memberAngleDegrees);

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
    void AppendFilterSettings(std::vector<double>& settings) const override;
};
