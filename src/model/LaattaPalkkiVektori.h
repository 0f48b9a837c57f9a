// The slab libraries (ribbed, boxed and semi-boxed slab elements): a top
// flange carried by one or more ribs, with a bottom flange for the boxed and
// semi-boxed kinds. The design looks at one rib, the designed rib, with the
// flange parts that belong to it; this class derives those part widths.
//
// Row: name; integers kind (1 ribbed, 2 boxed, 3 semi-boxed), visible flag,
// group, rib count n, designed rib k (1..n), materials of ribs, top flange
// and bottom flange, two carried; reals element width, total height, rib
// height, top and bottom flange thickness, widths of the first, last and
// middle ribs, top flange overhangs (first, last), clear spacings (first,
// last pair), bottom flange width and overhangs (first, last), semi-boxed
// strip widths under edge and middle ribs, three carried.
#pragma once

#include "SectionLibrary.h"

#include <array>

struct SlabInt {
    static constexpr int Kind = 0;  // 1 ribbed, 2 boxed, 3 semi-boxed
    static constexpr int Visible = SectionInt::Visible;
    static constexpr int Group = 2;           // second sort key
    static constexpr int RibCount = 3;        // n, 1 or more
    static constexpr int DesignedRib = 4;     // k, 1..n
    static constexpr int RibMaterial = 5;     // part 2
    static constexpr int TopMaterial = 6;     // part 1, the top flange
    static constexpr int BottomMaterial = 7;  // part 3, the bottom flange
};
struct SlabReal {  // [mm]
    static constexpr int Width = 0;                // element width = top flange width
    static constexpr int Height = 1;               // total height
    static constexpr int RibHeight = 2;            // clear height between the flanges
    static constexpr int TopThickness = 3;
    static constexpr int BottomThickness = 4;      // 0 for ribbed elements
    static constexpr int FirstRibWidth = 5;
    static constexpr int LastRibWidth = 6;
    static constexpr int MiddleRibWidth = 7;       // each middle rib
    static constexpr int TopOverhangFirst = 8;     // top flange outside the first rib
    static constexpr int TopOverhangLast = 9;      // top flange outside the last rib
    static constexpr int SpacingFirst = 10;        // clear, first and second rib
    static constexpr int SpacingLast = 11;         // clear, the last two ribs
    static constexpr int BottomWidth = 12;         // total bottom flange width
    static constexpr int BottomOverhangFirst = 13;
    static constexpr int BottomOverhangLast = 14;
    static constexpr int EdgeStrip = 15;           // semi-boxed: bottom strip under an edge rib
    static constexpr int MiddleStrip = 16;         // semi-boxed: bottom strip under a middle rib
};

class LaattaPalkkiVektori : public SectionLibrary {
public:
    static constexpr const char* RibbedFileName = "ribbedslabs.r04";
    static constexpr const char* BoxedFileName = "boxedslabs.b04";
    static constexpr const char* SemiBoxedFileName = "semiboxedslabs.sb4";
    static constexpr const char* RibbedBuiltInRow =
        "slab 1;1;1;1;1;1;1;1;1;1;1;200;240;220;20;0;45;0;0;77.5;77.5;0;0;0;0;0;0;0;0;0;0";
    static constexpr const char* BoxedBuiltInRow =
        "slab 1;2;1;1;1;1;1;1;1;1;1;200;240;200;20;20;45;0;0;77.5;77.5;0;0;0;77.5;77.5;0;0;0;0;0";
    static constexpr const char* SemiBoxedBuiltInRow =
        "slab 1;3;1;1;1;1;1;1;1;1;1;200;240;200;20;20;45;0;0;77.5;77.5;0;0;0;77.5;77.5;200;300;0;0;0";

    // Part widths of the designed rib: w0 the rib, w1 and w2 the top flange
    // left and right of it, w3 and w4 the bottom flange left and right.
    using PartWidths = std::array<double, 5>;

    LaattaPalkkiVektori(int capacity, int growthStep);

    // By kind, then group; within those sort mode 1 by total height then
    // width, 2 by width then total height, 3 by rib height then designed rib
    // width, 4 by designed rib width then rib height, 5 by designed rib
    // number then rib height; any other mode after the group's rows.
    int InsertPosition(const Qelalkio& row) const override;
    int InsertOrder() const override { return sortMode; }

    // The five part widths of a row (negative = the active row). Returns 0,
    // or -1 when the row does not exist (the widths are then all 0). A rib
    // count below 1 counts as 1 and the designed rib is taken into 1..n.
    // Widths are not clamped at zero.
    int GetPartWidths(int row, PartWidths& widths) const;
    // Top flange width w1 + w0 + w2, rib width w0, bottom flange width
    // w3 + w0 + w4, top flange thickness, rib height, bottom flange
    // thickness. A null output is skipped. Returns 0, or -1 when the row
    // does not exist (every given output is then set to 0).
    int GetDimensions(int row, double* topWidth, double* ribWidth, double* bottomWidth,
                      double* topThickness, double* ribHeight, double* bottomThickness) const;
    // w0 + w1 + w2 for flange 1, w0 + w3 + w4 for flange 3, 0 otherwise or
    // for a row that does not exist; with dropNegative 1 negative flange
    // parts count as 0.
    double SumPartWidths(int row, int flange, int dropNegative) const;
    // True when the designed rib is the first or the last rib.
    bool IsEdgeRib(int row) const;

    // Width of the designed rib of a row: real 5 for the first rib (or a
    // single rib), real 6 for the last, real 7 for a middle rib.
    static double DesignedRibWidth(const Qelalkio& row);

    int sortMode = 1;

protected:
    double FilterWidth(const Qelalkio& row) const override;

private:
    const Qelalkio* RowOrActive(int row) const;
};
