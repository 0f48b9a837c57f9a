// The section services the frame-model writer and the load splitting ask
// the project for: the current section's dimensions, its six stiffness
// properties, its material class and its self weight. They are held here as
// a set of functions so that the analysis can be given any source of them:
// the program wires the project's own services, tests give hand-made
// sections. A service that is not set answers like a missing
// section (zero dimensions, zero stiffness, no self weight), which makes the
// frame model fail rather than pass.
#pragma once

#include <functional>

class QELPUU_data;

struct SectionServices {
    // Combination a, load case b (both -1: no case), kind 1 E*A, 2 E*Iy,
    // 3 E*Iz, 4 and 5 G*As, 6 G*It; creep factor output (may be null);
    // flange mode; position x [mm].
    using SectionPropertyFn =
        std::function<double(int a, int b, int kind, double* creep, int flangeMode, double x)>;
    // Outputs family, width B, height H, ply count (each may be null); mode
    // 0, 1 or 2; position x [mm] (negative = none); rib-height flag.
    using DimensionsFn = std::function<void(int* family, double* width, double* height, int* plies,
                                            int mode, double x, int ribHeightOnly)>;
    // Selector 1 = current material; part 1..3.
    using SectionClassFn = std::function<int(int selector, int part)>;
    // Weight per length [N/mm] (unit mode 0) into value; four tapered values
    // (may be null); returns the self-weight load case (1-based), 0 = none.
    using SelfWeightFn = std::function<int(double& value, int unitMode, double* tapered4)>;

    SectionPropertyFn SectionProperty;
    DimensionsFn CurrentSectionDimensions;
    SectionClassFn SectionClass;
    SelfWeightFn SelfWeight;

    // Each call goes to the function when it is set, else to the neutral
    // answer described above.
    double Property(int a, int b, int kind, double* creep, int flangeMode, double x) const;
    void Dimensions(const QELPUU_data& project, int* family, double* width, double* height,
                    int* plies, int mode, double x, int ribHeightOnly) const;
    int Class(int selector, int part) const;
    int Weight(double& value, int unitMode, double* tapered4) const;
};

// The project's own section services (current section of the current
// family, self weight by the project's settings).
SectionServices ProjectSectionServices(QELPUU_data& project);

// The rectangular section of a solid timber member: B x H [mm] with the
// mean moduli E and G [N/mm2] and the density [kg/m3]; torsion by the step
// table of rectangular sections. For members whose section is fixed by the
// caller (tests, benchmarks, quick checks).
SectionServices RectangularSectionServices(double width, double height, double e, double g,
                                           double density, int selfWeightCase, double gravity = 9.81);

// Torsion factor of a rectangle of side ratio longer/shorter (step table).
double RectangleTorsionFactor(double ratio);
