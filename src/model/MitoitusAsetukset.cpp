/*
 * Holds the values of one design-settings record and gives access to them by number. Two pointer
 * tables turn an input-file number into a member, and the getters and setters both go through
 * them, so reading and writing cannot disagree on the numbering. Quick-structure settings use
 * other numbers and write the members directly through a switch. Range checks on the values are
 * left to the callers.
 */
#include "MitoitusAsetukset.h"

#include "NumberedSettings.h"

#include <cmath>

MitoitusAsetukset::MitoitusAsetukset()
    : allowedDeflections(10, 20)
{
    allowedDeflections.SetColumns(0, 1, 2);
}

// Touches only reals 1 to 4 and the table; the check switches, buckling values and support
// distances keep what they held.
void MitoitusAsetukset::ResetDeflectionSettings()
{
    cantileverFactor = 2.0;
    cantileverFactor1 = 2.0;
    cantileverFactor2 = 2.0;
    preCamber = 0.0;
    allowedDeflections.Clear();
}

int MitoitusAsetukset::AddAllowedDeflection(const std::string& line)
{
    return allowedDeflections.AddRowFromText(line);
}

RowCheck MitoitusAsetukset::CheckDeflectionRow(const Qelalkio& row, int number)
{
    return RowCode("Allowed deflection " + std::to_string(number), "kind", RowInt(row, AllowedDeflectionInt::Kind),
                   DeflectionKinds(),
                   "10 (u - 1) + v for the group u of serviceability combinations, 1 to 4, and the deflection v, 1 to "
                   "8: 1 to 8, 11 to 18, 21 to 28 and 31 to 38");
}

// The order of this table is the input file's numbering, so a member moved here would make
// existing files load into the wrong field. Numbers start at 1: 5 gives members[4],
// yBucklingFactor.
double* MitoitusAsetukset::RealMember(int n)
{
    double* members[] = {&cantileverFactor, &cantileverFactor1, &cantileverFactor2, &preCamber,
                         &yBucklingFactor, &zBucklingFactor, &yBucklingLength, &zBucklingLength,
                         &yEccentricity, &zEccentricity, &ltbDistanceAbove, &ltbDistanceBelow};
    if (n < 1 || n > 12)
        return nullptr;
    return members[n - 1];
}

int* MitoitusAsetukset::IntMember(int n)
{
    int* members[] = {&situationActive, &ulsDesign, &deflectionCheck, &bucklingCheck,
                      &lateralBucklingCheck, &vibrationCheckOn, &slsDesign, &yBucklingOn,
                      &zBucklingOn, &yBucklingLengthMode, &zBucklingLengthMode, &plyBeamMode,
                      &taperedEdgeShearCheck, &loadPosition};
    if (n < 1 || n > 14)
        return nullptr;
    return members[n - 1];
}

double MitoitusAsetukset::Real(int n) const
{
    // The cast lets the const getter share the table with the setter; the pointer is only read
    // through.
    const double* p = const_cast<MitoitusAsetukset*>(this)->RealMember(n);
    return p ? *p : 0.0;
}

bool MitoitusAsetukset::SetReal(int n, double value)
{
    double* p = RealMember(n);
    if (!p)
        return false;
    *p = value;
    return true;
}

int MitoitusAsetukset::Int(int n) const
{
    const int* p = const_cast<MitoitusAsetukset*>(this)->IntMember(n);
    return p ? *p : 0;
}

bool MitoitusAsetukset::SetInt(int n, int value)
{
    int* p = IntMember(n);
    if (!p)
        return false;
    *p = value;
    return true;
}

bool MitoitusAsetukset::ApplyNumberedSetting(int number, double value)
{
    // Truncation goes toward zero, so 1.9 gives 1 and -0.5 gives 0. Factors, lengths and distances
    // below take the untruncated value.
    const int i = static_cast<int>(std::trunc(value));
    switch (number) {
    case setting::UlsDesign: ulsDesign = i; return true;
    case setting::BucklingCheck: bucklingCheck = i; return true;
    case setting::LateralBucklingCheck: lateralBucklingCheck = i; return true;
    case setting::DeflectionCheck: deflectionCheck = i; return true;
    case setting::YBucklingOn: yBucklingOn = i; return true;
    case setting::YBucklingLengthMode: yBucklingLengthMode = i; return true;
    case setting::YBucklingFactor: yBucklingFactor = value; return true;
    case setting::YBucklingLength: yBucklingLength = value; return true;
    case setting::ZBucklingOn: zBucklingOn = i; return true;
    case setting::ZBucklingLengthMode: zBucklingLengthMode = i; return true;
    case setting::ZBucklingFactor: zBucklingFactor = value; return true;
    case setting::ZBucklingLength: zBucklingLength = value; return true;
    case setting::LtbDistanceAbove: ltbDistanceAbove = value; return true;
    case setting::LtbDistanceBelow: ltbDistanceBelow = value; return true;
    case setting::LtbLoadPosition: loadPosition = i; return true;
    default: return false;
    }
}

double MitoitusAsetukset::LateralSupportSpacingAbove() const
{
    // The codes 0, -1 and -2 all end as 0.0 here, while 600 stays 600.
    return ltbDistanceAbove > 0.0 ? ltbDistanceAbove : 0.0;
}

double MitoitusAsetukset::LateralSupportSpacingBelow() const
{
    return ltbDistanceBelow > 0.0 ? ltbDistanceBelow : 0.0;
}

bool MitoitusAsetukset::LtbApplies(int edge) const
{
    // Edge 2 is the lower edge; every other number reads the upper one.
    const double lk = edge == 2 ? ltbDistanceBelow : ltbDistanceAbove;
    // Exact comparison works because the code -2.0 is stored unrounded; 0 and -1 still leave the
    // check applicable.
    return lk != LtbDistanceFullySupported;
}
