// The factors the fire situation puts on the material values.
#pragma once

class QELPUU_data;

// In fire the material script sets, per kind of strength, the factor kfi of
// EN 1995-1-2 2.3 (f20 = kfi fk), and the factor on the 5 % stiffness of the
// stability checks (S20 = kfi S05). Every factor is 1.0 in the normal
// situation. Mean stiffness values are not scaled.
struct FireMaterialFactors {
    double shear = 1.0;        // fv
    double bearing = 1.0;      // fc,90
    double bendingPos = 1.0;   // fm under a positive moment
    double bendingNeg = 1.0;   // fm under a negative moment
    double tension = 1.0;      // ft,0 and ft,90
    double compression = 1.0;  // fc,0
    double stiffness1 = 1.0;   // E0,05 and G0,05 of buckling about axis 1 (and of the listings)
    double stiffness2 = 1.0;   // E0,05 of buckling about axis 2

    // The factor on a material value of the eleven in their order fmyk, fck,
    // fc90k, ftk, fvzk, E05, Emean, fmzk, fvyk, Gmean, ft90k (0-based); the
    // bending strengths take the factor of a positive moment.
    double OfValue(int index) const;
};

FireMaterialFactors FireMaterialFactorsOf(const QELPUU_data& project);

// The depth the fire takes off the upper and the lower edge of a
// rectangular section [mm]: the material script's effective charring depth
// on each exposed edge; 0 in the normal situation.
struct FireEdgeLoss {
    double top = 0.0;
    double bottom = 0.0;
};

FireEdgeLoss FireEdgeLossOf(const QELPUU_data& project);

// The height in which a notch's geometry is given at a section of height h:
// h itself, in fire with the depths burnt off both edges added back.
double NotchGeometryHeight(const QELPUU_data& project, double h);

// Whether the fire burns a rectangular section through: a dimension of the
// section row before charring (width real 0, height real 1; a tapered
// member's further heights reals 2 and 3 when above 0) no larger than the
// depth the fire takes off it. False in the normal situation.
bool FireBurnsThrough(const QELPUU_data& project, const double* reals);

// True in the fire design of a section the fire burns through: nothing is
// left to check, and the member fails.
bool SectionBurntThrough(const QELPUU_data& project);
