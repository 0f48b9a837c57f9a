// The variables of a part material of the slab and glued families: the
// variable group of the material table that groups 331 and 332 (slabs; 333
// for the third level of the tapered family) and 531 and 532 (glued
// profiles) name for each part material. The level of a variable is the
// part: 1 the top flange, 2 the rib or web, 3 the bottom flange.
#pragma once

namespace partmaterial {

// Integers naming rows and groups of the material table.
constexpr int MaterialClass = 1;     // line of the per-class groups: 1 sawn timber, 2 glulam, 3 LVL
constexpr int PartialFactorRow = 2;  // row of group 323 (slabs) or 523 (glued profiles)
constexpr int KmodTable = 3;         // group of the kmod rows
constexpr int KdefTable = 4;         // group of the kdef rows

// Characteristic values. Element v - 100 of a part record
// (QELPUU_data::SlabPartValues, GluedPartValues) holds variable v.
constexpr int Fm = 102;
constexpr int Fc0 = 103;
constexpr int Fc90 = 104;
constexpr int Ft0 = 105;
constexpr int Fv = 106;
constexpr int E005 = 107;
constexpr int Emean = 108;
constexpr int Ft90 = 109;
constexpr int RollingShear = 110;
constexpr int Gmean = 111;
constexpr int G005 = 112;
constexpr int E90 = 113;
constexpr int JointShear = 114;     // glue line between a flange and the rib or web
constexpr int EAcross = 115;        // E across the span, the deck's share of the floor stiffness
constexpr int JointShearWeb = 116;  // joint shear strength over the rib width (slabs)
constexpr int BetaC = 121;          // straightness factor beta_c of a compressed flange
constexpr int ShearLagWidth = 123;  // effective flange width factor on the effective length
constexpr int PlateBucklingWidth = 124;  // effective flange width factor on the flange thickness
constexpr int Density = 125;        // mean density, self weight

constexpr int Element(int variable) { return variable - 100; }

// A variable the design reads of a part material. Where a part material
// does not give it, the design goes on with a value that is not the
// material's own (kmod 1.0, kdef 0, no effective flange width, a density of
// 510, the beta_c of its material class, a strength of 0 that leaves a check
// without result), so every part material gives each one.
// zeroMeans: what a value of 0 stands for where 0 is a value in its own
// right; null where 0 is not a sound value.
struct ReadVariable {
    int id;
    const char* name;
    const char* zeroMeans;
};

// Every variable the design reads: the part's design strengths and moduli
// (slab and glued checks, bearing, lateral-torsional buckling of the glued
// profiles), the section stiffness, the effective flange widths, the floor
// stiffness across the span, the self weight and the values the result
// text and the design tree show. Variable 116 is not here: without it the
// joint is checked over the joint width alone, as its rule asks. Variables
// 201 to 216 are formulas on the values; a part without one keeps the
// value as it is.
inline constexpr ReadVariable Read[] = {
    {MaterialClass, "material class", nullptr},
    {PartialFactorRow, "partial-factor row", nullptr},
    {KmodTable, "kmod table", nullptr},
    {KdefTable, "kdef table", nullptr},
    {Fm, "fm,k", nullptr},
    {Fc0, "fc,0,k", nullptr},
    {Fc90, "fc,90,k", nullptr},
    {Ft0, "ft,0,k", nullptr},
    {Fv, "fv,k", nullptr},
    {E005, "E0,05", nullptr},
    {Emean, "E0,mean", nullptr},
    {RollingShear, "rolling shear strength", nullptr},
    {Gmean, "Gmean", nullptr},
    {G005, "G0,05", nullptr},
    {JointShear, "joint shear strength", nullptr},
    {EAcross, "E across the span", "no stiffness across the grain stated: the floor-vibration sheet takes its own deck"},
    {BetaC, "beta_c", nullptr},
    {ShearLagWidth, "effective flange width factor (shear lag)", nullptr},
    {PlateBucklingWidth, "effective flange width factor (plate buckling)", nullptr},
    {Density, "mean density", nullptr},
};

} // namespace partmaterial
