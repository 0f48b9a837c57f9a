// Neutral answers of the section services and the rectangular section.
#include "SectionServices.h"

#include "QELPUU_data.h"

#include <algorithm>

// Answers questions about a member's section through four replaceable functions, and supplies two
// ready-made sets of them. Each member function forwards to its function when one is set and
// otherwise gives a neutral answer, writing the outputs the caller asked for so that none is left
// unset. ProjectSectionServices wires the set to a project, while RectangularSectionServices
// computes the answers from fixed dimensions and material values.
double SectionServices::Property(int a, int b, int kind, double* creep, int flangeMode, double x) const
{
    if (SectionProperty)
        return SectionProperty(a, b, kind, creep, flangeMode, x);
    if (creep)
        *creep = 0.0;
    return 0.0;
}

void SectionServices::Dimensions(const QELPUU_data& project, int* family, double* width, double* height,
                                 int* plies, int mode, double x, int ribHeightOnly) const
{
    if (CurrentSectionDimensions) {
        CurrentSectionDimensions(family, width, height, plies, mode, x, ribHeightOnly);
        return;
    }
    // The family is still the project's own here; only the sizes are zero.
    if (family)
        *family = project.sectionFamily;
    if (width)
        *width = 0.0;
    if (height)
        *height = 0.0;
    if (plies)
        *plies = 1;
}

int SectionServices::Class(int selector, int part) const
{
    return SectionClass ? SectionClass(selector, part) : 1;
}

int SectionServices::Weight(double& value, int unitMode, double* tapered4) const
{
    if (SelfWeight)
        return SelfWeight(value, unitMode, tapered4);
    value = 0.0;
    if (tapered4)
        std::fill(tapered4, tapered4 + 4, 0.0);
    return 0;
}

SectionServices ProjectSectionServices(QELPUU_data& project)
{
    // The functions hold this pointer, not a copy, so the project must outlive the returned
    // services and later changes to it show in their answers.
    QELPUU_data* p = &project;
    SectionServices s;
    s.SectionProperty = [p](int a, int b, int kind, double* creep, int flangeMode, double x) {
        return p->SectionProperty(a, b, kind, creep, flangeMode, x);
    };
    s.CurrentSectionDimensions = [p](int* family, double* b, double* h, int* plies, int mode, double x, int rib) {
        p->CurrentSectionDimensions(family, b, h, plies, mode, x, rib);
    };
    s.SectionClass = [p](int selector, int part) { return p->SectionClass(selector, part); };
    s.SelfWeight = [p](double& value, int unitMode, double* tapered4) {
        return p->SelfWeight(value, unitMode, tapered4);
    };
    return s;
}

double RectangleTorsionFactor(double ratio)
{
    static const double ratios[] = {1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 10.0};
    static const double factors[] = {0.14, 0.171, 0.196, 0.229, 0.263, 0.281, 0.299, 0.313};
    // Steps without interpolation: a ratio of 2.5 gives 0.229, the value for 2.0. Ratios under 1
    // get the first factor, and those above 10 the last.
    double beta = factors[0];
    for (int i = 0; i < 8; ++i)
        if (ratio >= ratios[i])
            beta = factors[i];
    return beta;
}

SectionServices RectangularSectionServices(double width, double height, double e, double g,
                                           double density, int selfWeightCase, double gravity)
{
    SectionServices s;
    // Captured by value, so the set stays valid after this call returns.
    s.SectionProperty = [=](int, int, int kind, double* creep, int, double) {
        if (creep)
            *creep = 0.0;
        const double a = width * height;
        const double shorter = std::min(width, height);
        const double longer = std::max(width, height);
        switch (kind) {
        case 1: return e * a;
        case 2: return e * width * height * height * height / 12.0;
        case 3: return e * height * width * width * width / 12.0;
        case 4:
        // 5/6 is the shear correction factor of a rectangle.
        case 5: return g * 5.0 / 6.0 * a;
        case 6:
            // Guards the division by the shorter side; an empty section has no torsional
            // stiffness.
            return shorter > 0.0
                ? g * RectangleTorsionFactor(longer / shorter) * shorter * shorter * shorter * longer
                : 0.0;
        default: return 0.0;
        }
    };
    s.CurrentSectionDimensions = [=](int* family, double* b, double* h, int* plies, int, double, int) {
        if (family)
            *family = 1;
        if (b)
            *b = width;
        if (h)
            *h = height;
        if (plies)
            *plies = 1;
    };
    s.SectionClass = [](int, int) { return 1; };
    s.SelfWeight = [=](double& value, int unitMode, double* tapered4) {
        // The factor 1e-9 turns kg/m3 into kg/mm3: 100 x 200 mm at 500 kg/m3 gives 0.0981 N/mm.
        // Other unit modes return mass per metre, here 10 kg/m.
        const double weight = gravity * density * width * height * 1e-9;
        value = unitMode == 0 ? weight : weight * 1000.0 / gravity;
        if (tapered4)
            std::fill(tapered4, tapered4 + 4, 0.0);
        return selfWeightCase;
    };
    return s;
}
