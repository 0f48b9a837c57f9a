// The glued-profile libraries: glued I-profiles (one web of full height with
// a flange piece glued on each side at top and bottom) and glued box
// profiles (two webs with one flange piece between them at top and bottom).
// Row: name; integers kind (1 I, 2 box), visible flag, materials of the
// web(s), top and bottom flange pieces, five carried; reals total width B,
// total height H, bottom and top flange piece heights, web width, flange
// piece width, four carried. Always sorted by kind, height, width.
#pragma once

#include "SectionLibrary.h"

struct GluedInt {
    static constexpr int Kind = 0;  // 1 glued I, 2 glued box
    static constexpr int Visible = SectionInt::Visible;
    static constexpr int WebMaterial = 2;     // part 2, the web(s)
    static constexpr int TopMaterial = 3;     // part 1, the top flange pieces
    static constexpr int BottomMaterial = 4;  // part 3, the bottom flange pieces
};
struct GluedReal {  // [mm]
    static constexpr int Width = 0;               // total width B
    static constexpr int Height = 1;              // total height H (also the web height)
    static constexpr int BottomFlangeHeight = 2;  // height of the bottom flange pieces
    static constexpr int TopFlangeHeight = 3;     // height of the top flange pieces
    static constexpr int WebWidth = 4;            // one web
    static constexpr int FlangeWidth = 5;         // one flange piece
};

class LiimaPalkkiVektori : public SectionLibrary {
public:
    static constexpr const char* GluedIFileName = "glued_I_profiles.gi4";
    static constexpr const char* GluedBoxFileName = "glued_box_profiles.gb4";
    static constexpr const char* GluedIBuiltInRow =
        "Glued I 135x400;1;1;1;1;1;0;0;0;0;0;135;400;100;100;45;45;0;0;0;0";
    static constexpr const char* GluedBoxBuiltInRow =
        "Glued Box 135x400;2;1;1;1;1;0;0;0;0;0;135;400;100;100;45;45;0;0;0;0";

    LiimaPalkkiVektori(int capacity, int growthStep);

    int InsertPosition(const Qelalkio& row) const override;
};
