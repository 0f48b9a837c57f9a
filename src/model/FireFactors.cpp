#include "FireFactors.h"

#include "QELPUU_data.h"

#include <cmath>

double FireMaterialFactors::OfValue(int index) const
{
    switch (index) {
    case 0: case 7:
        return bendingPos;
    case 1:
        return compression;
    case 2:
        return bearing;
    case 3: case 10:
        return tension;
    case 4: case 8:
        return shear;
    case 5:
        return stiffness1;
    default:
        return 1.0;  // mean stiffness values
    }
}

FireMaterialFactors FireMaterialFactorsOf(const QELPUU_data& p)
{
    FireMaterialFactors f;
    if (p.designSituation != 2)
        return f;
    const auto& c = p.checkFactors;
    f.shear = c[1];
    f.bearing = c[2];
    f.bendingPos = c[3];
    f.bendingNeg = c[4];
    f.tension = c[5];
    f.compression = c[6];
    f.stiffness1 = c[7];
    f.stiffness2 = c[8];
    return f;
}

namespace {

// The effective charring depth the material script found (check factor
// 11) in the fire design of a rectangular section, else 0.
double CharredDepth(const QELPUU_data& p)
{
    if (p.designSituation != 2 || p.sectionFamily != 1)
        return 0.0;
    const double depth = p.checkFactors[11];
    return depth > 0.0 && std::isfinite(depth) ? depth : 0.0;
}

// Fire integers 1 to 4: the left, upper, right and lower side exposed.
double Exposed(const QELPUU_data& p, int side)
{
    return p.fire.fireInts[static_cast<std::size_t>(side)] == 1 ? 1.0 : 0.0;
}

} // namespace

FireEdgeLoss FireEdgeLossOf(const QELPUU_data& p)
{
    FireEdgeLoss loss;
    const double depth = CharredDepth(p);
    loss.top = Exposed(p, 2) * depth;
    loss.bottom = Exposed(p, 4) * depth;
    return loss;
}

bool FireBurnsThrough(const QELPUU_data& p, const double* reals)
{
    const double depth = CharredDepth(p);
    if (!(depth > 0.0))
        return false;
    const double widthLoss = (Exposed(p, 1) + Exposed(p, 3)) * depth;
    const double heightLoss = (Exposed(p, 2) + Exposed(p, 4)) * depth;
    if (widthLoss > 0.0 && reals[0] <= widthLoss)
        return true;
    if (heightLoss > 0.0 && reals[1] <= heightLoss)
        return true;
    if (p.StructureTypeCode() == 6)
        for (int i : {2, 3})
            if (heightLoss > 0.0 && reals[i] > 0.0 && reals[i] <= heightLoss)
                return true;
    return false;
}

double NotchGeometryHeight(const QELPUU_data& p, double h)
{
    const FireEdgeLoss loss = FireEdgeLossOf(p);
    return h + loss.top + loss.bottom;
}

bool SectionBurntThrough(const QELPUU_data& p)
{
    return p.designSituation == 2 && p.fireSectionBurnt;
}
