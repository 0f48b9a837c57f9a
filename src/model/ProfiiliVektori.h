// The profile library: rectangular sections of one solid piece and ply
// sections of several pieces side by side, one library file per material.
// Row: name; integers plies (the section type), visible flag; reals total
// width B, height H, ply gap, seven carried reals.
#pragma once

#include "SectionLibrary.h"

struct ProfileInt {
    static constexpr int Plies = 0;  // number of plies (the section type); 1 one solid piece
    static constexpr int Visible = SectionInt::Visible;
};
struct ProfileReal {
    static constexpr int Width = 0;   // total width B of all plies [mm]
    static constexpr int Height = 1;  // H [mm]
    static constexpr int PlyGap = 2;  // gap added to the gross width of a two-ply section [mm]
    // Height of the blocks in the gap of a two-ply section at its edges
    // [mm]; 0 or less: as high as the gap is wide.
    static constexpr int BlockHeight = 3;
};

class ProfiiliVektori : public SectionLibrary {
public:
    static constexpr const char* DefaultFileName = "Lamvo-S.p04";
    static constexpr const char* BuiltInRow =
        "50*100;1;1;50;100;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0";

    ProfiiliVektori(int capacity, int growthStep);

    // By type (plies); within a type sort mode 1 by width then height,
    // mode 2 by height then width, any other mode after the type's rows.
    int InsertPosition(const Qelalkio& row) const override;
    int InsertOrder() const override { return sortMode; }

    // Deletes every row of type t (0 = every type).
    void DeleteType(int type);
    // Sets the visible flag of the first row of p plies, width B and height H
    // to v, the sizes compared to the 0.1 mm that an added row keeps of
    // them. When no row matches, addIfMissing is set and p >= 1, adds the
    // row NewRowLine gives, unless the library holds a section of its name
    // (RowOfName: a row of other sizes that the library was given with that
    // name): nothing is added then, and problem says why, naming both.
    // Returns the index of the row shown or added, -1 when none.
    int ShowOrAdd(int visible, int plies, double width, double height, int addIfMissing,
                  std::string* problem = nullptr);
    // The library line of the row that ShowOrAdd adds: the sizes kept to
    // 0.1 mm, named "BxH" (one ply) or "pxbxH" (b = B/p) by those sizes, in
    // whole millimetres where they are whole, else with their decimals
    // ("50.6x250"), so that no two sizes get one name.
    static std::string NewRowLine(int visible, int plies, double width, double height);

    // When 1 or more, a row's type (integer 0) must equal it to fit.
    int typeFilter = 0;
    int sortMode = 2;

protected:
    bool ExtraFits(const Qelalkio& row) const override;
    void AppendFilterSettings(std::vector<double>& settings) const override;
};
