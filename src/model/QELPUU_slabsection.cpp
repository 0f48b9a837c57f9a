// Effective section of a slab element's designed rib: the rib with the
// parts of the top and bottom flange that act with it, as a T or I section
// of up to three materials, with a hole through the rib taken out.
//
// Record (25 values; element 24 is not written):
//  0 E*I [N mm2] (also the result)      13 dt, top flange centre to the neutral axis
//  1 top flange thickness ht            14 e, neutral axis above the rib's middle
//  2 rib height hr                      15 db, bottom flange centre to the neutral axis
//  3 bottom flange thickness hb         16 widened rib width at the top flange
//  4 effective top flange width bt      17 widened rib width at the bottom flange
//  5 rib width w0                       18, 19 effective top flange parts w1, w2
//  6 effective bottom flange width bb   20, 21 effective bottom flange parts w3, w4
//  7, 8, 9 areas At, Ar, Ab             22 hole area Ah
//  10, 11, 12 moduli E1, E2, E3         23 hole centre to the neutral axis dh
// The ribbed family has no bottom flange: hb, Ab, E3 and db are 0.
#include "QELPUU_data.h"
#include "SectionFamilies.h"

#include <algorithm>
#include <cmath>

using namespace sectionfamily;

namespace {

// The rule that widens the rib where it meets a flange; narrow flange parts
// on either side widen it less.
double WidenedRib(double c, double left, double right)
{
    if (left < 25.0 || right < 25.0)
        return std::max(c, (0.7 * c + 15.0) * 1.15);
    return (0.7 * c + 30.0) * 1.3;
}

} // namespace

double QELPUU_data::SlabEffectiveSection(int mode, double x, double* record, int holeRow)
{
    sectionStatus_ = 0;
    const int family = sectionFamily;
    if (!IsSlab(family))
        return 1.0;
    const LaattaPalkkiVektori& slab = *SlabLibrary(*this, family);
    const bool bottom = HasBottomFlange(family);
    const int row = slab.activeRow;
    const bool valid = slab.HasSection();
    auto real = [&](int column) { return valid ? slab.GetReal(row, column) : 0.0; };
    const int n = valid ? std::max(slab.GetInt(row, SlabInt::RibCount), 1) : 1;
    const int k = valid ? slab.GetInt(row, SlabInt::DesignedRib) : 0;

    // 1. The negative edge overhangs narrow the rib at an edge.
    double ct = 0.0, cb = 0.0;
    if (k == 1 && real(SlabReal::TopOverhangFirst) < 0.0)
        ct += real(SlabReal::TopOverhangFirst);
    if (k == n && real(SlabReal::TopOverhangLast) < 0.0)
        ct += real(SlabReal::TopOverhangLast);
    if (bottom) {
        if (k == 1 && real(SlabReal::BottomOverhangFirst) < 0.0)
            cb += real(SlabReal::BottomOverhangFirst);
        if (k == n && real(SlabReal::BottomOverhangLast) < 0.0)
            cb += real(SlabReal::BottomOverhangLast);
    }
    // 2. Moduli of the parts.
    const double E1 = PartVariable(*this, family, 1, partmaterial::Emean);
    const double E2 = PartVariable(*this, family, 2, partmaterial::Emean);
    const double E3 = bottom ? PartVariable(*this, family, 3, partmaterial::Emean) : 0.0;
    // 3. Part widths.
    LaattaPalkkiVektori::PartWidths w{};
    if (valid)
        slab.GetPartWidths(row, w);
    const double w0 = w[0];
    ct += w0;
    cb += w0;
    if (ct < 0.0)
        ct = 0.1;
    if (bottom && cb < 0.0)
        cb = 0.1;
    // 4. Widened rib widths.
    ct = WidenedRib(ct, w[1], w[2]);
    if (family == Boxed)
        cb = WidenedRib(cb, w[3], w[4]);
    // 5. Thickness limit of the flange widths.
    const double ht = real(SlabReal::TopThickness), hr = real(SlabReal::RibHeight);
    const double hb = bottom ? real(SlabReal::BottomThickness) : 0.0;
    if (mode == 1) {
        const double top = PartVariable(*this, family, 1, partmaterial::PlateBucklingWidth) * ht / 2.0;
        w[1] = std::min(w[1], top);
        w[2] = std::min(w[2], top);
        if (bottom) {
            const double low = PartVariable(*this, family, 3, partmaterial::PlateBucklingWidth) * hb / 2.0;
            w[3] = std::min(w[3], low);
            w[4] = std::min(w[4], low);
        }
    }
    // 6. Shear-lag limit by the effective length.
    const double Leff = EffectiveLengthAt(x);
    const double top = PartVariable(*this, family, 1, partmaterial::ShearLagWidth) * Leff / 2.0;
    w[1] = std::min(w[1], top);
    w[2] = std::min(w[2], top);
    if (bottom) {
        const double low = PartVariable(*this, family, 3, partmaterial::ShearLagWidth) * Leff / 2.0;
        w[3] = std::min(w[3], low);
        w[4] = std::min(w[4], low);
    }
    // 7. Effective flange widths.
    const double bt = std::min(w0 + w[1] + w[2], flangeWidthLimit);
    const double bb = bottom ? std::min(w0 + w[3] + w[4], flangeWidthLimit) : 0.0;
    // 8. Hole through the rib: never taller than what the rib leaves, and
    // never of negative height (that would add stiffness).
    double hh = 0.0, y = 0.0;
    if (holeRow >= 0 && holeRow < holes.rowCount) {
        hh = holes.GetInt(holeRow, HoleInt::Shape) == 0 ? holes.GetReal(holeRow, HoleReal::Width)
                                                         : holes.GetReal(holeRow, HoleReal::Height);
        y = holes.GetReal(holeRow, HoleReal::EdgeDistance);
        if (hr / 2.0 < hh / 2.0 + std::abs(y))
            hh = (hr / 2.0 - std::abs(y)) * 2.0 - 1.0;
        hh = std::max(hh, 0.0);
    }
    const double Ah = w0 * hh;
    // 9. Areas.
    const double At = bt * ht, Ar = w0 * hr, Ab = bb * hb;
    // 10, 11. Neutral axis.
    const double denominator = E1 * At + E2 * Ar + E3 * Ab - E2 * Ah;
    double e = 0.0, dt = 0.0, db = 0.0, dh = 0.0, EI = 0.0;
    bool sound = denominator > 0.0;
    if (hr <= 0.1 || w0 <= 0.1) {
        // 13. A rib of no size: the top flange alone.
        EI = E1 * bt * ht * ht * ht / 12.0;
        if (sound) {
            e = (E1 * At * (ht + hr) / 2.0 - E3 * Ab * (hr + hb) / 2.0 + E2 * Ah * y) / denominator;
            dt = ht / 2.0 + hr / 2.0 - e;
            db = bottom ? hb / 2.0 + hr / 2.0 + e : 0.0;
            dh = y + e;
        }
        sound = EI > 0.0;
    } else if (sound) {
        e = (E1 * At * (ht + hr) / 2.0 - E3 * Ab * (hr + hb) / 2.0 + E2 * Ah * y) / denominator;
        dt = ht / 2.0 + hr / 2.0 - e;
        db = bottom ? hb / 2.0 + hr / 2.0 + e : 0.0;
        dh = y + e;
        // 12. Bending stiffness.
        EI = (E1 * bt * ht * ht * ht + E2 * w0 * hr * hr * hr + E3 * bb * hb * hb * hb - E2 * w0 * hh * hh * hh) /
                 12.0 +
             E1 * At * dt * dt + E2 * Ar * e * e + E3 * Ab * db * db - E2 * Ah * dh * dh;
    }
    // A flange-width limit that is not positive leaves no flange (or one of
    // negative area): no sound section either.
    if (!(flangeWidthLimit > 0.0))
        sound = false;
    if (!sound || !std::isfinite(EI) || !std::isfinite(e)) {
        // Parts without stiffness leave no neutral axis: no section.
        sectionStatus_ = SectionInvalid;
        EI = e = dt = db = dh = 0.0;
    }
    if (record) {
        const double values[24] = {EI, ht, hr, hb, bt, w0, bb, At, Ar, Ab, E1, E2, bottom ? E3 : 0.0, dt, e, db,
                                   ct, cb, w[1], w[2], w[3], w[4], Ah, holeRow >= 0 ? dh : e};
        std::copy(std::begin(values), std::end(values), record);
    }
    return EI;
}
