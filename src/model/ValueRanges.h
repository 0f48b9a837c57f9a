// The ranges of the member's values that more than one place reads: the
// checks of an automation call, the readers behind them (the model
// generator's parameter list, the keyed model lines) and the window's typed
// boxes take a value's range from here, so that a value one of them takes
// is never changed, clamped or dropped by another.
//
// Bounds that the data folder sets (the support widths of settings 102 and
// 103, the loads of settings 104 and 105, the least lateral-support distance
// of setting 33, the system factor of settings 42 and 43) are read from the
// project where the value is checked; their fallbacks are here.
#pragma once

#include "numbers.h"

#include <cmath>

struct ValueRange {
    double low, high;
    bool lowOpen = false;  // the value must lie above low
    // The least value of a range open at low: what a value at or below low
    // is taken as (Nearest).
    double least = 0.0;

    constexpr bool Holds(double v) const { return (lowOpen ? v > low : v >= low) && v <= high; }
    // The value of the range nearest to v: v itself where the range holds
    // it. A file an earlier version saved may hold a value outside today's
    // range; the reader takes this one for it and tells so.
    constexpr double Nearest(double v) const
    {
        if (Holds(v))
            return v;
        if (v > high)
            return high;
        return lowOpen ? least : low;
    }
};

namespace valuerange {

// ---- The member [mm, degrees] ----
// The most spans of a quick beam or own structure.
inline constexpr int MaxSpans = 5;
// Two positions along the member that lie no farther apart than this are
// one point: a support, hinge, lateral support, part or load that near
// another, or near an end of the member, stands there; the spans, the frame
// model's nodes and its supports, the checks and the texts all take them so.
// Files of earlier versions hold the member's length with two decimals and
// positions with three, so a support saved at the end may lie a
// few thousandths of a millimetre inside or beyond it.
inline constexpr double SamePosition = 0.1;
// Whether two positions along the member lie within a distance of each
// other, that distance included however the positions were rounded: 4300.1
// less 4300 is 0.1000000000004 in binary and 4100.1 less 4100 is
// 0.0999999999999, and both are 0.1 mm apart. Every look-up of a position
// within a distance (a support, a node, a notch, a part) judges it so.
constexpr bool Within(double a, double b, double distance)
{
    const double d = a > b ? a - b : b - a;
    const double fa = a < 0.0 ? -a : a, fb = b < 0.0 ? -b : b;
    return d <= distance + 1e-9 + (fa > fb ? fa : fb) * 1e-12;
}
// Whether two positions along the member are one point: no farther apart
// than SamePosition. Every part that asks whether two places are one asks
// this: the spans, the frame model, the deflection spans, the checks, the
// texts and the reader.
constexpr bool SamePlace(double a, double b) { return Within(a, b, SamePosition); }
// Whether x lies between lo and hi, or within the distance of either.
constexpr bool WithinRange(double x, double lo, double hi, double distance)
{
    return (x >= lo && x <= hi) || Within(x, lo, distance) || Within(x, hi, distance);
}
// A span of a quick structure, and the whole member of a keyed member line
// or of the structure dialog.
inline constexpr ValueRange SpanLength{100.0, 100000.0};
inline constexpr ValueRange Overhang{0.0, 100000.0};
// The whole member along its axis (the input file's group 201 line 3): what
// the keyed member line and the structure dialog take, and what the spans
// and overhangs of a quick structure may add up to (along the slope of a
// roof beam). Earlier versions took up to MaxSpans spans and two overhangs
// of the greatest length at any roof pitch and saved such members (700 m
// along a floor, some 8 km along a roof pitched at 85 degrees): their files
// open as they were saved.
inline constexpr ValueRange MemberLength{100.0, 10000000.0};
// The length along the member [mm] of spans and overhangs (or a column's
// segments) that add up to `total`, measured along the ground for a member
// running along a slope of `pitch` degrees (0 for a level member, a column
// and a purlin), to the two decimals the member holds it with. The
// quick-structure window, the checks of a call and the model generator hold
// this one length to MemberLength, so that the member one of them takes is
// the one the generator builds.
inline double LengthAlongMember(double total, double pitch)
{
    const double along = pitch == 0.0 ? total : total / std::cos(pitch * 3.14159265358979323846 / 180.0);
    double held = along;
    if (std::isfinite(along))
        num::parseDouble(num::fixed(along, 2), held);
    return held;
}
// The spacing of the members: the quick structures, the design page's
// spacing box, a keyed member line.
inline constexpr ValueRange Spacing{10.0, 100000.0};
inline constexpr ValueRange RoofPitch{0.0, 85.0};
// The model generator builds a pitched quick structure (a roof beam, an own
// structure) only below this pitch [degrees], where the member along the
// slope is still of a length; RoofPitch lies within it.
inline constexpr double SteepestGeneratedPitch = 89.0;
// The pitch a member holds (the input file's group 201 line 2) and the
// structure dialog takes; where the dialog takes lengths along the
// horizontal projection, up to ProjectedPitch.
inline constexpr ValueRange Pitch{0.0, 90.0};
inline constexpr ValueRange ProjectedPitch{0.0, 60.0};
// The pitch of a keyed member line: below 0 the member is mirrored.
inline constexpr ValueRange MemberPitch{-90.0, 90.0};
// The segments of a quick column from its base up [mm]: at most
// MaxColumnSegments of them, each but the top one ColumnSegment long, the
// top one TopColumnSegment (it may be 0: the column ends at its last
// support); together a MemberLength. The eccentricities of the column's
// point loads [mm].
inline constexpr int MaxColumnSegments = 6;
inline constexpr ValueRange ColumnSegment{100.0, 30000.0};
inline constexpr ValueRange TopColumnSegment{0.0, 30000.0};
inline constexpr ValueRange ColumnEccentricity{-2000.0, 2000.0};
// The widest flange a slab's section takes to work with its ribs [mm]. A
// limit of 0 (earlier versions wrote a limit below 0.005 mm as 0.00) is
// taken as 0.01 mm, the least the writer's two decimals show.
inline constexpr ValueRange FlangeWidthLimit{0.0, 1000000.0, true, 0.01};
// The greatest section height a quick structure may be restricted to: a
// floor beam's, and a roof beam's, a column's or an own structure's.
inline constexpr ValueRange FloorHeightRestriction{1.0, 900.0};
inline constexpr ValueRange HeightRestriction{1.0, 600.0};
// The support widths without settings 102 and 103.
inline constexpr double LeastSupportWidth = 0.0;
inline constexpr double GreatestSupportWidth = 500.0;
// The spring stiffness of an elastic support, as the structure dialog takes
// it (times setting 592 when that is above 1).
inline constexpr ValueRange SupportSpring{0.01, 1e10};

// A hole of the structure dialog and of a keyed hole line: its width and
// height [mm] (a width above 0) and its distance from its edge reference
// [mm]. (Where it may lie is the placement rules' to say.)
inline constexpr ValueRange HoleSize{0.0, 10000.0};
inline constexpr ValueRange HoleEdgeDistance{-10000.0, 10000.0};

// An additional part of a keyed part line: its two dimensions [mm] and its
// value.
inline constexpr ValueRange PartDimension{0.0, 100000.0};
inline constexpr ValueRange PartValue{0.0, 1000000.0};

// A user point's given forces, as the structure dialog takes them.
inline constexpr ValueRange UserPointForce{-10000.0, 10000.0};

// A notch of the structure dialog and of a keyed notch line [mm, degrees]:
// the sizes of a notch or cut along the member's length (types 1 to 4 and
// 11 to 14); the height left at a sloped end cut (B); the angle of a sloped
// cut, above 0 and below 180 degrees to the 0.1 degree the dialog shows (its
// least is setting 634 and its greatest the member's pitch + 90 degrees
// where these are narrower). The length of a sloped cut (A) is 0 to the
// member's length.
inline constexpr ValueRange NotchSize{1.0, 1000.0};
inline constexpr ValueRange SlopedCutHeight{0.0, 3000.0};
inline constexpr ValueRange SlopedCutAngle{0.1, 179.9};

// A tapered beam (its window, the quick-structure wizard and keys 801-804
// of a call): its width and its heights at the ends and the ridge [mm]; the
// ridge lies at least this far from either end of the member, or in the
// middle.
inline constexpr ValueRange TaperedSize{1.0, 6000.0};
inline constexpr double RidgeEndDistance = 100.0;
// Where the ridge may lie along the longest member; the member's own length
// bounds it further.
inline constexpr ValueRange RidgePlace{RidgeEndDistance, MemberLength.high - RidgeEndDistance};

// ---- Loads ----
// The movable share of a load of the quick structures [%], and the snow
// load shape coefficient mu of a quick roof beam.
inline constexpr ValueRange MovableShare{0.0, 100.0};
inline constexpr ValueRange SnowShapeFactor{0.0, 10.0};
// The greatest area and beam load of the quick structures [kN/m2] (setting
// 104), and the greatest point force [kN], point moment [kNm] of the load
// dialog (setting 105); the greatest line and area load the load dialog
// takes [kN/m, kN/m2].
inline constexpr double BeamLoadLimit = 200.0;
inline constexpr double PointLoadLimit = 200.0;
inline constexpr double SpreadLoadLimit = 200.0;
// The shortest line or area load [mm].
inline constexpr double ShortestSpreadLoad = 1.0;

// ---- Design settings ----
// The design-settings dialog, the keys of a call and the input file's
// design-settings groups (601-609, 621-629) hold these values alike.
// A check or an axis switched on (1) or off (0).
inline constexpr ValueRange Switch{0.0, 1.0};
// How a buckling length is had: 1 the spans times the buckling factor, 2
// the given length.
inline constexpr ValueRange BucklingLengthRule{1.0, 2.0};
inline constexpr ValueRange BucklingFactor{0.00001, 10000.0};
// A given buckling length [mm]; 0 where none is given (the rule of the
// spans), which is what a new member holds.
inline constexpr ValueRange BucklingLength{100.0, 100000.0};
inline constexpr double NoBucklingLength = 0.0;
inline constexpr ValueRange CantileverFactor{0.00001, 10000.0};
// An allowed deflection of the design settings: the x of a limit L/x, and
// a limit in mm; 0 where the row gives none.
inline constexpr ValueRange DeflectionRatio{5.0, 1000.0};
inline constexpr ValueRange DeflectionLimit{0.00001, 10000.0};
inline constexpr double NoDeflectionLimit = 0.0;
// The pre-camber at mid-span [mm].
inline constexpr ValueRange PreCamber{0.0, 1000.0};
// A lateral-support distance [mm] from setting 33 up to this; 0 (the span),
// -1 (the lateral-support spacing) and -2 (fully supported) are codes.
inline constexpr double LongestLtbDistance = 100000.0;
// Where the loads act for lateral-torsional buckling (the dialog's list).
inline constexpr ValueRange LtbLoadPosition{0.0, 5.0};
// Whether v is a lateral-support distance: one of the codes, or a distance
// from least (setting 33) up to LongestLtbDistance.
constexpr bool LtbDistanceHolds(double v, double least)
{
    return v == 0.0 || v == -1.0 || v == -2.0 || (v >= least && v <= LongestLtbDistance);
}
// The lateral-support distance nearest to v: v where it is one; below the
// codes -2, between them the nearer code, between 0 and least the nearer of
// 0 (the spans) and least, and beyond the longest distance that one.
constexpr double NearestLtbDistance(double v, double least)
{
    if (LtbDistanceHolds(v, least))
        return v;
    if (v > LongestLtbDistance)
        return LongestLtbDistance;
    if (v < -2.0)
        return -2.0;
    if (v < 0.0)
        return v < -1.5 ? -2.0 : v < -0.5 ? -1.0 : 0.0;
    return v < least / 2.0 ? 0.0 : least;
}

} // namespace valuerange
