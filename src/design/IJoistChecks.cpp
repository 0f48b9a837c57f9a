// Checks of I-joists at a result point: section forces against the
// capacities of the joist row.
#include "MemberChecks.h"

#include "HoleFactors.h"
#include "QELPUU_data.h"


#include <algorithm>
#include <cmath>

// Turns the design values of an I-joist row into capacities in N and Nmm and compares them with
// the section forces at one result point. The driver builds the capacities once per combination,
// after the row has been scaled for the case, and hands the same set to each joist point. Every
// check fills the shared record of the call and stores it before the next check overwrites it, so
// each fill must stay paired with its store. Single forces come first, then the interaction sums,
// and last plain bending without kcrit.
JoistCapacities JoistCapacitiesOf(const std::array<double, 25>& r)
{
    constexpr double Moment = 1.0e6;  // kNm -> Nmm
    constexpr double Force = 1.0e3;   // kN -> N
    JoistCapacities c;
    // Columns 11, 12 and 17 are moments and 13 to 16 forces, so the two factors must not be mixed.
    // An entry of 12.5 in column 11 becomes 12 500 000 Nmm.
    c.MzR = r[11] * Moment;
    c.MyR = r[12] * Moment;
    c.VyR = r[13] * Force;
    c.VzR = r[14] * Force;
    c.NtR = r[15] * Force;
    c.NcR = r[16] * Force;
    c.TR = r[17] * Moment;
    return c;
}


void IJoistPointChecks(MemberCheckCall& call, const MemberPoint& pt, const JoistCapacities& c)
{
    auto& r = call.record.reals;
    const double N = pt.N, Vy = pt.Vy, Vz = pt.Vz, T = pt.T, My = pt.My, Mz = pt.Mz;
    const double aMz = std::fabs(Mz), aMy = std::fabs(My);
    const AxisBuckling& by = pt.stability.y;
    const AxisBuckling& bz = pt.stability.z;
    const double kcrit = pt.stability.ltb.kcrit;
    const double Lef = pt.stability.ltb.effectiveLength;
    const double km = call.km;
    const MemberCheckSettings& s = call.settings;

    // Shear from Vy, with the hole's factor.
    if (pt.shearChecked && std::fabs(Vy) > ActionThreshold) {
        // Works on a local copy, so the hole's factor reduces the capacity at this point only and
        // the shared joist capacities stay whole for the next one.
        double VyR = c.VyR;
        if (pt.hole >= 0)
            VyR *= HoleShearFactor(call.project, pt.hole, nullptr);
        StressRecord(call, std::fabs(Vy), VyR, std::fabs(Vy), VyR);
        StoreMemberRecord(call, pt, membercode::ShearY, pt.hole, -1);
    }
    if (std::fabs(Vy) > ActionThreshold && std::fabs(Vz) > ActionThreshold) {
        StressRecord(call, std::fabs(Vz), c.VzR, std::fabs(Vz), c.VzR);
        r[CheckReal::Detail1] = 0.0;
        StoreMemberRecord(call, pt, membercode::ShearZ, -1, -1);
    }
    if (std::fabs(T) > ActionThreshold) {
        StressRecord(call, std::fabs(T), c.TR, std::fabs(T), c.TR);
        StoreMemberRecord(call, pt, membercode::Torsion, -1, -1);
    }
    if (N < -ActionThreshold) {
        StressRecord(call, std::fabs(N), c.NtR, std::fabs(N), c.NtR);
        StoreMemberRecord(call, pt, membercode::Tension, -1, -1);
    }
    if (N > CompressionThreshold) {
        // An axis with kc of 1 or more needs no reduction and is covered by one record against the
        // full NcR; the loop below adds a record for each reduced axis. With N 24 000, NcR 50 000,
        // kc 1.0 about y and 0.6 about z, the records show 48 % and 80 %.
        if (by.kc >= 1.0 || bz.kc >= 1.0) {
            StressRecord(call, N, c.NcR, N, c.NcR);
            StoreMemberRecord(call, pt, membercode::Compression, -1, -1);
        }
        for (const AxisBuckling* b : {&by, &bz}) {
            if (b->kc >= 1.0)
                continue;  // also a factor that is not a number gets its failing record
            StressRecord(call, N, c.NcR * b->kc, N, c.NcR * b->kc);
            r[CheckReal::Detail1] = b->slenderness;
            r[CheckReal::Detail2] = b->relativeSlenderness;
            r[CheckReal::Detail3] = b->kc;
            // The flag has to be set between filling and storing, because StoreMemberRecord clears
            // it again afterwards. Comparing addresses tells which axis the loop is at.
            MarkMissingFactor(call.record, b->kc, b == &by ? MissingFactor::ColumnY : MissingFactor::ColumnZ);
            StoreMemberRecord(call, pt, membercode::Compression, -1, -1);
        }
    }
    if (aMz > ActionThreshold) {
        // kcrit is the factor the driver picked by the sign of Mz, so the absolute moment can be
        // used here without losing the bending direction.
        StressRecord(call, aMz, c.MzR * kcrit, aMz, c.MzR * kcrit);
        r[CheckReal::Detail2] = kcrit;
        r[CheckReal::LengthOrFactor] = Lef;
        MarkMissingFactor(call.record, kcrit, MissingFactor::LateralTorsional);
        StoreMemberRecord(call, pt, membercode::BendingStrong, -1, -1);
    }
    if (aMy > ActionThreshold) {
        StressRecord(call, aMy, c.MyR, aMy, c.MyR);
        r[CheckReal::Detail2] = 1.0;
        StoreMemberRecord(call, pt, membercode::BendingWeak, -1, -1);
    }
    const double mz = Over(aMz, c.MzR * kcrit);  // strong-axis term with kcrit
    const double my = Over(aMy, c.MyR);
    if (aMz > ActionThreshold && aMy > ActionThreshold) {
        // Both sums are stored, each with km on the other axis. The driver sets km to 1.0 for
        // joists, so the two agree: 0.5 and 0.3 give 0.8 twice.
        for (double ratio : {mz + km * my, km * mz + my}) {
            RatioRecord(call, ratio);
            r[CheckReal::Detail1] = Mz;
            r[CheckReal::Detail2] = My;
            r[CheckReal::LengthOrFactor] = Lef;
            StoreMemberRecord(call, pt, membercode::Biaxial, -1, -1);
        }
    }
    const bool bending = aMz > ActionThreshold || aMy > ActionThreshold;
    if (N < -ActionThreshold && bending) {
        const double t = Over(std::fabs(N), c.NtR);
        // Only the value 1 keeps kcrit in the tension sum; any other value compares Mz with the
        // full MzR.
        const double mzt = s.kcritInTensionBending == 1 ? mz : Over(aMz, c.MzR);
        for (double ratio : {t + mzt + km * my, t + km * mzt + my}) {
            RatioRecord(call, ratio);
            r[CheckReal::Detail1] = Mz;
            r[CheckReal::Detail2] = My;
            r[CheckReal::Detail3] = N;
            r[CheckReal::LengthOrFactor] = Lef;
            StoreMemberRecord(call, pt, membercode::TensionBending, -1, -1);
        }
    }
    if (N > CompressionThreshold && bending) {
        // Here only the value 0 drops kcrit, unlike the tension setting above, where only 1 keeps
        // it.
        const double mzc = s.kcritInCompressionBending == 0 ? Over(aMz, c.MzR) : mz;
        const bool squaredVariant = s.squaredBending == 1 && c.MyR < c.MzR && kcrit < 1.0;
        double ratio = 0.0;
        // Written as a negation so that a kc that is not a number also takes the buckling branch,
        // where it ends in a failing record.
        if (!(by.kc >= 1.0 && bz.kc >= 1.0)) {
            const double A = Over(N, c.NcR * by.kc) + mzc + km * my;
            const double B = Over(N, c.NcR * bz.kc) + km * mzc + my;
            ratio = std::max(A, B);
            // std::max can drop an operand that is not a number, so both sums are tested. The
            // infinity survives the later std::max and RatioRecord turns it into
            // NoResultUtilisation.
            if (std::isnan(A) || std::isnan(B))
                ratio = INFINITY;
            // The moment term is squared with kcrit in it, whatever the kcrit setting says: an
            // axial term of 0.4 and mz of 0.6 give 0.4 + 0.36 = 0.76.
            if (squaredVariant)
                ratio = std::max(ratio, Over(N, c.NcR * bz.kc) + mz * mz);
        } else {
            // Without buckling on either axis the axial term may be squared, so 0.5 counts as
            // 0.25. The squared-bending variant below takes the unsquared term again.
            double axial = Over(N, c.NcR);
            if (s.squaredCompression == 1)
                axial *= axial;
            ratio = axial + std::max(mzc + km * my, km * mzc + my);
            if (squaredVariant)
                ratio = std::max(ratio, Over(N, c.NcR) + mz * mz);
        }
        RatioRecord(call, ratio);
        r[CheckReal::Detail1] = Mz;
        r[CheckReal::Detail2] = My;
        r[CheckReal::Detail3] = N;
        r[CheckReal::LengthOrFactor] = Lef;
        StoreMemberRecord(call, pt, membercode::CompressionBending, -1, -1);
    }
    if (call.lateralBucklingOn) {
        if (aMz > ActionThreshold) {
            StressRecord(call, aMz, c.MzR, aMz, c.MzR);
            StoreMemberRecord(call, pt, membercode::BendingStrongPlain, -1, -1);
        }
        if (aMy > ActionThreshold) {
            StressRecord(call, aMy, c.MyR, aMy, c.MyR);
            StoreMemberRecord(call, pt, membercode::BendingWeakPlain, -1, -1);
        }
    }
}
