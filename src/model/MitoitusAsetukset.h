// Design settings of one design situation (normal or fire design): which
// checks run, the buckling and lateral-torsional buckling settings, the
// allowed deflections and the cantilever and pre-camber values.
//
// The project owns two records, one for normal and one for fire design.
// The input file numbers the members in declaration order: reals 1 to 4,
// the allowed-deflection table, integers 1 to 13, reals 5 to 12, integer 14;
// Real/Int and SetReal/SetInt below use that numbering.
#pragma once

#include "Qelvektori.h"

// Columns of an allowed-deflection row.
struct AllowedDeflectionInt {
    static constexpr int Kind = 0;  // deflection kind id
};
struct AllowedDeflectionReal {
    static constexpr int Relative = 0;  // x of L/x (5 to 1000); 0 none
    static constexpr int Absolute = 1;  // [mm]; 0 none
};

#include "RowCheck.h"

#include <array>
#include <string>

// The kinds of an allowed deflection: 10 (u - 1) + v for the group u of
// serviceability combinations it is checked in (1 to 4) and the deflection
// v the design reads (1 to 8: w,inst,Q, w,fin,Q, w,fin, w,inst, w,inst,G,
// w,fin,G, w,fin - w,inst,G and w,net,fin).
constexpr int DeflectionKindGroups = 4;
constexpr int DeflectionKindSelectors = 8;
constexpr std::array<int, DeflectionKindGroups * DeflectionKindSelectors> DeflectionKinds()
{
    std::array<int, DeflectionKindGroups * DeflectionKindSelectors> kinds{};
    for (int u = 1; u <= DeflectionKindGroups; ++u)
        for (int v = 1; v <= DeflectionKindSelectors; ++v)
            kinds[static_cast<std::size_t>((u - 1) * DeflectionKindSelectors + v - 1)] = 10 * (u - 1) + v;
    return kinds;
}

// Codes of the lateral-torsional support distances Lk1 and Lk2; a value
// above 0 is a given distance in mm.
constexpr double LtbDistanceSpans = 0.0;          // the span dimensions
constexpr double LtbDistanceLateralSupports = -1.0; // between the lateral supports
constexpr double LtbDistanceFullySupported = -2.0;  // no lateral-torsional buckling

class MitoitusAsetukset {
public:
    MitoitusAsetukset();
    MitoitusAsetukset(const MitoitusAsetukset&) = delete;
    MitoitusAsetukset& operator=(const MitoitusAsetukset&) = delete;

    // Cantilever factors back to 2.0, pre-camber 0.0, allowed deflections
    // emptied; the reset does this before it reads the model file's rows.
    void ResetDeflectionSettings();
    // Adds one allowed-deflection row "id;L/x;mm" (the model file's form).
    // Returns 1, or the negative code of the field splitter.
    int AddAllowedDeflection(const std::string& line);
    // The check of an allowed-deflection row (RowCheck.h): its kind is one
    // of DeflectionKinds. number is the row's number, from 1.
    static RowCheck CheckDeflectionRow(const Qelalkio& row, int number);

    // Members by their input-file number (reals 1..12, integers 1..14).
    // Getters give 0 for a number that is not a member; setters return
    // false for it and change nothing.
    double Real(int n) const;
    bool SetReal(int n, double value);
    int Int(int n) const;
    bool SetInt(int n, int value);

    // Applies one numbered setting of a quick-structure definition: 11 the
    // ultimate-limit-state switch, 12 buckling, 13 lateral-torsional
    // buckling, 14 deflection, 21..24 and 25..28 for the y and z axes (on,
    // length mode, factor, length), 31 Lk1, 32 Lk2, 34 the load position.
    // Integers are truncated. Returns false for any other number.
    bool ApplyNumberedSetting(int number, double value);

    // The spacing of the lateral supports above (below) the member, which
    // generating lateral supports uses: the given distance Lk1 (Lk2) when it
    // is above 0, else 0.0 (no spacing).
    double LateralSupportSpacingAbove() const;
    double LateralSupportSpacingBelow() const;
    // False when the edge is laterally supported along its whole length.
    bool LtbApplies(int edge) const;

    // Reals 1 to 4.
    double cantileverFactor = 2.0;   // the smaller of the two below
    double cantileverFactor1 = 2.0;  // raise of the allowed relative deflection of cantilevers
    double cantileverFactor2 = 2.0;
    double preCamber = 0.0;          // mm at mid-span of a one-span member
    // int 0 deflection kind id; real 0 x of L/x (0 = none); real 1 mm (0 = none).
    Qelvektori allowedDeflections;
    // Integers 1 to 13.
    int situationActive = 1;        // the fire record is switched off by the project
    int ulsDesign = 1;
    int deflectionCheck = 1;
    int bucklingCheck = 0;
    int lateralBucklingCheck = 0;
    int vibrationCheckOn = 0;
    int slsDesign = 1;
    int yBucklingOn = 1;
    int zBucklingOn = 0;
    int yBucklingLengthMode = 1;    // 1 span lengths x factor, 2 the given length
    int zBucklingLengthMode = 1;
    int plyBeamMode = 1;
    int taperedEdgeShearCheck = 0;
    // Reals 5 to 12.
    double yBucklingFactor = 1.0;
    double zBucklingFactor = 1.0;
    double yBucklingLength = 0.0;   // Lc, mm
    double zBucklingLength = 0.0;
    double yEccentricity = 400.0;   // x of the initial bow L/x
    double zEccentricity = 400.0;
    double ltbDistanceAbove = 0.0;  // Lk1, upper edge (codes above)
    double ltbDistanceBelow = 0.0;  // Lk2, lower edge
    // Integer 14.
    int loadPosition = 1;           // of the loads for lateral-torsional buckling

private:
    double* RealMember(int n);
    int* IntMember(int n);
};
