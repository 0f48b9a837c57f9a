// Additional parts fixed to the member over a length x1..x2: clips, screws,
// bolts and nails, each with a value and, after a design run, its check
// result. Sorted by x1.
#pragma once

#include "NumberedSettings.h"
#include "Qelvektori.h"
#include "RakenneVektori.h"
#include "RowCheck.h"

#include <string>

class Qellukuparivektori;

// Row columns: text 0 name, text 1 second text, text 2 kind name as
// imported; int 0 kind (1 clip, 2 screw, 3 bolt, 4 nail); real 0 x1,
// real 1 x2, reals 2-3 two dimensions, real 4 value, real 5 utilisation [%],
// reals 6-7 the two forces of that check.
struct PartText {
    static constexpr int Name = 0;
    static constexpr int Second = 1;    // second text of the part
    static constexpr int KindName = 2;  // kind name as imported ("iclip", "screw", ...)
};
struct PartInt {
    static constexpr int Kind = 0;  // LisaOsatVektori::Kind
};
struct PartReal {
    static constexpr int X1 = 0;           // [mm]
    static constexpr int X2 = 1;           // [mm], x1 <= x2
    static constexpr int Dimension1 = 2;   // [mm]
    static constexpr int Dimension2 = 3;   // [mm]
    static constexpr int Value = 4;        // value of the part
    static constexpr int Utilisation = 5;  // check result [%]
    static constexpr int Force1 = 6;       // first force of that check [N]
    static constexpr int Force2 = 7;       // second force of that check [N]
};

class LisaOsatVektori : public Qelvektori {
public:
    enum Kind { Clip = 1, Screw = 2, Bolt = 3, Nail = 4 };

    LisaOsatVektori(int capacity = 20, int growthStep = 20);

    int Clear() override;
    // By x1; a new row after rows of equal x1.
    int InsertPosition(const Qelalkio& row) const override;
    // First part of that kind (0 any) with x1_i - distance <= x <= x2_i + distance; -1 if none.
    int FindNear(double x, double distance, int kind) const;
    // Clears the check results (reals 5-7) of that kind (0 all).
    void ZeroValues(int kind);
    // Largest utilisation above 0.0 among that kind (0 all) with that part's
    // reals 6, 7 and x1 in the given outputs; 0.0 and outputs untouched when none.
    double MaxValue(int kind, double* outReal6, double* outReal7, double* outX1) const;
    int CountKind(int kind) const;
    // Row of the n-th (1-based) part of that kind; -1 if none.
    int NthOfKind(int kind, int n) const;
    // Key 106: "DELETE_ALL" or "t0;kind name;name;x1;x2;dim1;dim2;value".
    // Returns 1 when applied, 0 for another key, -1 for a line that does not parse.
    int ImportKeyedLine(int key, const std::string& text, const KeyedImportState& state);
    // Index of the part whose x1 is nearest to x (the later of equal
    // distances), skipping row skip; its x1 goes to outX1 (-99999.0 when
    // none). -1 when there is none.
    int Nearest(double x, double* outX1, int skip) const;

    // Takes the import values from the numbered settings 641 (merge
    // distance), 642 (clip value) and 643 (double-clip factor), each only
    // when present.
    void ApplySettings(const Qellukuparivektori& settings);

    static int KindOfName(const std::string& name);

    // The check of a part's row (RowCheck.h): its kind is one of Kind, and
    // it runs from x1 to x2 on the member (0 to spanLength). number is the
    // part's number, from 1.
    static RowCheck CheckRow(const Qelalkio& row, int number, double spanLength);

    int currentRow = -1;
    double mergeDistance = setting::ClipMergeDistance.fallback;    // clips closer than this merge on import
    double clipValue = setting::ClipValue.fallback;                // value of an imported clip
    double doubleClipFactor = setting::DoubleClipFactor.fallback;  // a merged pair gets this times the clip value
};
