// Checks of one result point of a stressed-skin slab element: ribbed slabs
// (a deck on ribs), boxed slabs (a deck and a bottom flange on ribs) and
// semi-boxed slabs. The element is an elastic composite of up to three
// parts of their own materials: normal stresses follow from the effective
// bending stiffness EI and the E-weighted axial stiffness, shear stresses
// from the first moment of the parts, and every part is checked against the
// design strengths of its own material.
#pragma once

#include "FamilyRecords.h"
#include "PartMaterialValues.h"

#include <array>

// Numbered values of the effective section of the designed rib (the section
// record of the project's slab section service).
struct SlabValue {
    static constexpr int EI = 0;
    static constexpr int TopThickness = 1;     // ht
    static constexpr int WebHeight = 2;        // hw
    static constexpr int BottomThickness = 3;  // hb
    static constexpr int WebWidth = 5;         // bw
    static constexpr int TopArea = 7;          // At
    static constexpr int WebArea = 8;          // Aw
    static constexpr int BottomArea = 9;       // Ab
    static constexpr int TopE = 10;
    static constexpr int WebE = 11;
    static constexpr int BottomE = 12;
    static constexpr int TopZ = 13;     // zt, top flange centroid above the neutral axis
    static constexpr int WebZ = 14;     // zw, neutral axis above the web's middle (with its sign)
    static constexpr int BottomZ = 15;  // zb, bottom flange centroid below the neutral axis
    static constexpr int TopJoint = 16;     // width of the top joint
    static constexpr int BottomJoint = 17;  // width of the bottom joint
    static constexpr int BottomPart1 = 20;  // the two values that choose the hole factor g
    static constexpr int BottomPart2 = 21;
    static constexpr int HoleArea = 22;  // area a hole takes from the web
};

// Elements of a part's design-value array (elements 1.. are the part
// material's values, scaled to design values).
struct PartValue {
    static constexpr int Bending = partmaterial::Element(partmaterial::Fm);
    static constexpr int Compression = partmaterial::Element(partmaterial::Fc0);
    static constexpr int Tension = partmaterial::Element(partmaterial::Ft0);
    static constexpr int Shear = partmaterial::Element(partmaterial::Fv);
    // Joint shear strength over the joint width.
    static constexpr int JointShear = partmaterial::Element(partmaterial::JointShear);
    // Joint shear strength over the web width (slabs).
    static constexpr int JointShearWeb = partmaterial::Element(partmaterial::JointShearWeb);
};

using PartArray = std::array<double, 30>;

// A part array before it is filled: every element 1.0.
PartArray UnfilledPartArray();

struct SlabPoint {
    int family = 2;  // 2 ribbed, 3 boxed, 6 semi-boxed
    double N = 0.0;  // compression positive
    double Vy = 0.0;
    double Mz = 0.0;
    bool shearInRange = true;  // inside the range where shear is checked
    // kvf: 1.0 without a hole; at a hole kv x g.
    bool atHole = false;
    double kv = 1.0;
    double g = 1.0;
    // The design variables that switch the check families on (> 0).
    double shearOn = 1.0;
    double bendingOn = 1.0;
    double tensionOn = 1.0;
    double compressionOn = 1.0;
};

// The hole factor g of the web shear at a hole: 0.65 for a ribbed slab or
// when the two values together are at most the web width, else 0.75 when
// either is positive, else 0.65.
double SlabHoleFactor(int family, double value20, double value21, double webWidth);

// Whether the bottom flange is checked: boxed and semi-boxed slabs whose
// bottom flange is thicker than 0.1 mm.
bool SlabHasBottomFlange(int family, double hb);

// The fire factors of the design variables.
struct FireFactors {
    double shear = 1.0;
    double bendingPos = 1.0;
    double bendingNeg = 1.0;
    double tension = 1.0;
    double compression = 1.0;
};

// Multiplies the fire factors into the part arrays (bending by the factor of
// the moment's sign; compression, tension, shear and joint shear of the top
// flange and the web, and of the bottom flange of boxed and semi-boxed
// slabs).
void ApplySlabFireFactors(int family, double Mz, const FireFactors& f, PartArray& top, PartArray& web,
                          PartArray& bottom);

// The checks of the point, in their order: shear at the top joint, in the
// web and at the bottom joint (31, 34, 37), axial tension (41, 44, 47) and
// compression (51, 54, 57) of each part, bending at the part centroids (42,
// 45, 48, 52, 55, 58), at the deck of a slab without web (61) and at the web
// edge (64), and axial force with bending (43, 46 with 65, 49, 53, 56 with
// 66, 59). A check whose strength or section value leaves no resistance
// writes NoResultUtilisation.
void CheckSlabPoint(const std::array<double, 25>& section, const PartArray& top, const PartArray& web,
                     const PartArray& bottom, const SlabPoint& point, CheckRecord& r, const CheckSink& sink);
