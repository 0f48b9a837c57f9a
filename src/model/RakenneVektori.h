// Member geometry: the one member a project designs. Holds the span length,
// pitch, spacing and name of the member and, as sorted rows, the positions
// of its supports and hinges along the member axis (x in mm from the start).
// All questions about spans (how many, where span n begins and ends, whether
// a span is a cantilever) are answered here.
#pragma once

#include "Qelvektori.h"
#include "RowCheck.h"
#include "numbers.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

// State of one automation job's keyed-line imports, zeroed once per job and
// passed to every keyed import of the member, holes, notches and parts:
// [0] mirror flag (> 0: later positions are taken as span length - x),
// [1] span length, [2] pitch angle, [3] spacing, [4] not used.
using KeyedImportState = std::array<double, 5>;

// Fixity codes of the supports the program creates.
constexpr int FixityPinned = 6111000;
constexpr int FixityFreeAlongAxis = 6011000;
constexpr int FixityFreeInY = 6101000;
constexpr int FixityClamped = 6111111;
constexpr int FixityElasticY = 6021000;
// The fixity codes a support may have: those the structure dialog offers,
// in its order, and the only ones the program makes.
inline constexpr std::array<int, 5> SupportFixities = {FixityPinned, FixityFreeAlongAxis, FixityFreeInY, FixityClamped,
                                                       FixityElasticY};
// How many hanger libraries a member has (input-file group 809, lines 1 to
// 5): a support's connector index names one of them, from 0.
inline constexpr int HangerLibraryPlaces = 5;

// Row columns: text 0 name; int 0 row type (1 support, 2 hinge), int 1
// fixity code; real 0 x, real 1 support width, real 2 stiffener flag,
// real 3 connector index, real 4 spring constant [N/mm].
struct GeometryText {
    static constexpr int Name = 0;  // " " for rows the program makes
};
struct GeometryInt {
    static constexpr int Type = 0;    // RakenneVektori::RowType
    static constexpr int Fixity = 1;  // fixity code 6abcdef
};
struct GeometryReal {
    static constexpr int X = 0;          // position along the member [mm]
    static constexpr int Width = 1;      // support width (bearing length) [mm]
    static constexpr int Stiffener = 2;  // 1.0 a stiffener at the support, 0.0 none
    static constexpr int Connector = 3;  // index into the connector table (whole number >= 0)
    static constexpr int Spring = 4;     // spring constant of an elastic support [N/mm]
};

class RakenneVektori : public Qelvektori {
public:
    enum RowType { Support = 1, Hinge = 2 };

    RakenneVektori(int capacity = 20, int growthStep = 20);

    // Deletes all rows, resets the members (spacing and tilt stay) and adds
    // the two default supports at 0 and 6000 mm.
    void Reset();

    // Rows ordered by type; supports and hinges by x within their type, a new
    // row after rows of equal x; other types at the end of their block.
    int InsertPosition(const Qelalkio& row) const override;
    // Deletes every row; the current row becomes -1.
    int Clear() override;

    // First row of that type within the tolerance of x (valuerange::Within);
    // -1 if none.
    int FindAt(int type, double x, double tolerance) const;
    // For each support in table order (0-based ordinal), the ordinal of the
    // support it stands as one with: its own, or that of an earlier support
    // at the same place (valuerange::SamePlace). The frame model holds one
    // support at such a place, which carries the reaction there; the other
    // carries none.
    std::vector<int> SupportStandIns() const;
    // Distance to the nearest support (the later one of equal distances),
    // 0.0 when there is none (outputs then untouched). The support whose
    // 0-based ordinal equals skip is passed over (-1 passes none).
    double NearestSupport(double x, double* outX, double* outWidth, int* outOrdinal,
                          int skip = -1) const;
    // The nearest faces of the supports on either side of x (or of row n's
    // x, row n excluded, when n is a valid row): the face before x (the end
    // of a support there) and the face after it (the start of a support
    // from x on), each by its distance from x (the later row of equal
    // ones), with that support's width; -inf / +inf (width 0) where there
    // is none.
    struct SupportFaces {
        double before = -HUGE_VAL, beforeWidth = 0.0;
        double after = HUGE_VAL, afterWidth = 0.0;
    };
    SupportFaces NearestSupportFaces(double x, int n) const;
    // The x of the first support within tolerance, else x; clamped to
    // 0 .. span length.
    double SnapToSupport(double x, double tolerance) const;
    // Deletes every row whose x > x.
    void DeleteBeyond(double x);
    // Sets the span length, carrying the end support along unless another
    // support already stands within 10 mm of the new end; deletes rows beyond.
    // Returns 0, or -1 for a length that is not finite or not positive (the
    // member is then left unchanged).
    int SetSpanLength(double length);
    void DeleteType(int type);
    int CountType(int type) const;
    int FirstOfType(int type) const;

    // Number of spans: 0, the span length and every row position with a
    // support within 0.1 mm split the member; positions within 0.1 mm of one
    // already counted add nothing.
    int SpanCount() const;
    // Two end supports (within 0.1 mm of 0 and of the span length), neither
    // clamped, and fewer than three supports.
    bool IsSimpleSingleSpan() const;
    // True before the first or after the last support; true without supports.
    bool IsOutsideSupports(double x) const;
    // Ends of the span containing x (an inner support belongs to the span on
    // its left); (0, span length) when x lies outside the member.
    void SpanContaining(double x, double& x1, double& x2) const;
    // Ends of span n (1-based); (0, span length) for n out of range.
    void SpanEnds(int n, double& x1, double& x2) const;
    // The positions that divide the member into spans, ascending: span n
    // runs from point n-1 to point n.
    std::vector<double> SpanPoints() const;
    // Length of span n; the cantilever flag is 1 when either end has no
    // support within 0.1 mm.
    double SpanLength(int n, int* cantilever = nullptr) const;

    // Applies one keyed line of an automation job: 102 member (span; angle;
    // spacing), 103 delete all supports, 104 support. Returns 1 when applied,
    // 0 for a key that is not the member's, -1 for a line that does not parse
    // or holds a value outside its range (ValueRanges.h; a support's x on
    // the member, its kind 1 to 5): nothing changes, nothing is moved into
    // range.
    int ImportKeyedLine(int key, const std::string& text, KeyedImportState& state);

    // Whether a support of fixity code `fixity` and width `width` may stand
    // at x beside the member's other supports (row `except` left out, -1
    // none): the rule of the structure dialog, which keyed support lines
    // follow too. taken: another support stands within 10 mm; tooClose: the
    // clear distance between its face and another's is below leastClear;
    // clampedInside: a clamped support stands only at an end of the member.
    struct SupportPlace {
        bool taken = false, tooClose = false, clampedInside = false;
        int other = -1;  // the row of the support in the way
        bool Free() const { return !taken && !tooClose && !clampedInside; }
    };
    SupportPlace SupportPlaceAt(double x, double width, int fixity, double leastClear, int except = -1) const;

    // True when some support's connector index (rounded down, negative as 0)
    // equals n.
    bool UsesConnector(int n) const;
    // Sets the connector index of the n-th support (1-based), or of every
    // support when n < 0.
    void SetSupportConnector(int n, double value);

    // Fixity code of a support kind of the import (1 and unknown kinds give
    // the pinned support).
    static int CodeOfSupportKind(int kind);

    // The check of a support or hinge row (RowCheck.h): its type is a
    // support or a hinge, it lies on the member (0 to spanLength), and a
    // support has a fixity code of SupportFixities, a width that is not
    // negative and a hanger library of its places. number is the row's place
    // among the rows of its type, from 1 ("Support 2").
    static RowCheck CheckRow(const Qelalkio& row, int number, double spanLength);

    // Whether a member of that pitch slopes: neither level nor upright
    // (within a tenth of a degree). A sloping member's length is measured
    // along its axis; it covers a shorter horizontal length.
    static bool Slopes(double pitch) { return pitch > 0.1 && pitch < 89.9; }
    bool Slopes() const { return Slopes(pitchAngle); }
    // The horizontal length the member covers: its length times the cosine
    // of its pitch.
    double HorizontalLength() const { return spanLength * std::cos(pitchAngle * std::numbers::pi / 180.0); }

    double spacing = 1000.0;     // centre distance of members (load width) [mm]
    double pitchAngle = 0.0;     // [degrees], 0..90
    double tilt = 0.0;           // rotation of the section about the member axis [degrees]
    double spanLength = 1000.0;  // [mm]
    double ridgeX = -1.0;        // ridge position [mm]; -1.0 none
    std::string memberName = " ?";
    int currentRow = -1;         // row selected in the editors
    int treeRefresh = 0;         // 1 while the structure tree view is rebuilt

private:
    bool HasSupportNear(double x, double tolerance) const;
};
