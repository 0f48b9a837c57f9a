// Checks of rectangular and ply sections at a result point: design stresses
// against design strengths.
#include "MemberChecks.h"

#include "HoleFactors.h"
#include "QELPUU_data.h"
#include "ValueRanges.h"


#include <algorithm>
#include <cmath>

double TorsionSectionFactor(const double* sectionReals, const int* sectionInts)
{
    if (sectionInts[0] < 1)
        return 0.0;
    const double b = std::min(sectionReals[0], sectionReals[1]);
    const double h = std::max(sectionReals[0], sectionReals[1]);
    if (!(b > 0.0))
        return 0.0;
    // Torsion factor alpha of a rectangle by its side ratio h / b, taken at
    // the last breakpoint not above the ratio (no interpolation).
    static constexpr double ratios[] = {1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 10.0};
    static constexpr double alphas[] = {0.208, 0.221, 0.231, 0.246, 0.267, 0.282, 0.299, 0.313};
    const double r = h / b;
    double alpha = alphas[0];
    for (int i = 0; i < 8; ++i)
        if (r >= ratios[i])
            alpha = alphas[i];
    return 1.0 / (alpha * h * b * b);
}

void RectangleSectionValues(double B, double H, int plies, RectangleSection& s)
{
    s.B = B;
    s.H = H;
    s.plies = plies;
    s.A = s.Wy = s.Wz = s.invWt = 0.0;
    if (plies < 1)
        return;
    s.A = B * H;
    s.Wy = B * H * H / 6.0;
    const double ply = B / plies;
    s.Wz = plies == 1 ? H * B * B / 6.0 : plies * ply * ply * H / 6.0;
    const double reals[2] = {B, H};
    const int ints[1] = {plies};
    s.invWt = TorsionSectionFactor(reals, ints);
}

RectanglePoint NominalRectanglePoint(const MemberCheckCall& call)
{
    const RectangleSection& s = call.rectangle;
    RectanglePoint p;
    p.B = s.B;
    p.H = s.H;
    p.plies = s.plies;
    p.A = p.Ay = p.Az = s.A;
    p.Wy = s.Wy;
    p.Wz = s.Wz;
    p.invWt = s.invWt;
    p.W1 = p.W2 = s.Wy;
    p.Hc = s.H;
    return p;
}

namespace {

// Bending stress of the strong axis at a hole: the larger of the two edge
// stresses, each with its chord term (dropped where the chord modulus is 0).
double HoleEdgeStress(const RectanglePoint& q, double aMz, double aVy)
{
    const double chord1 = q.Wc1 > 0.0 ? aVy * q.e1 / q.Wc1 : 0.0;
    const double chord2 = q.Wc2 > 0.0 ? aVy * q.e2 / q.Wc2 : 0.0;
    return std::max(Over(aMz, q.W1) + chord1, Over(aMz, q.W2) + chord2);
}

// Cutting at the point: its index, the remaining section and the size
// factors of the remaining height.
void PrepareCutting(MemberCheckCall& call, MemberPoint& pt, RectanglePoint& q)
{
    QELPUU_data& p = call.project;
    // Without notches no point has a cutting.
    if (p.notches.rowCount == 0) {
        pt.cutting = -1;
        return;
    }
    double Hc = q.H, nb = QELPUU_data::NoNotchSlope, nt = QELPUU_data::NoNotchSlope, cutBottom = 0.0,
           cutTop = 0.0, Hw = q.H;
    pt.cutting = p.SectionValuesAt(pt.x, valuerange::SamePosition, &Hc, &nb, &nt, &cutBottom, &cutTop, &Hw);
    if (pt.cutting < 0)
        return;
    q.Hc = Hc;
    q.nb = nb;
    q.nt = nt;
    q.cutBottom = cutBottom;
    q.cutTop = cutTop;
    q.Hw = Hw;
    q.cuttingValues = {Hc,
                       nb,
                       nt,
                       cutBottom,
                       cutTop,
                       pt.side == 1 ? pt.x + 0.001 : pt.x - 0.001,
                       std::fabs(pt.Vy) < 0.1 ? 0.1 : pt.Vy,
                       pt.Mz,
                       Hw,
                       0.0};
    q.kvCut = CuttingShearFactor(p, pt.cutting, q.cuttingValues);
    CuttingNetSection(p, q.cuttingValues, q.A, q.Ay, q.Az, q.Wz, q.Wy);
    const double L = p.geometry.spanLength;
    for (int i = 1; i <= 11; ++i) {
        const double cut = p.EvaluateMaterialFormula(i, q.B, Hc, L, call.durationClass, call.serviceClass, q.plies, -1);
        const double whole = p.EvaluateMaterialFormula(i, q.B, q.H, L, call.durationClass, call.serviceClass, q.plies, -1);
        q.size[static_cast<std::size_t>(i - 1)] = whole != 0.0 ? cut / whole : 1.0;
    }
}

void Strengths(const MemberCheckCall& call, const MemberPoint& pt, RectanglePoint& q)
{
    const auto& d = call.designValues;
    const auto& f = q.size;
    const double kcr = call.rectangle.kcr;
    using namespace channel;
    q.fvz = f[fvzk] * kcr * d[fvzk] * q.kvCut;
    q.fvy = f[fvyk] * kcr * d[fvyk];
    q.fvtor = std::min(q.fvz, q.fvy);
    q.fmy = f[fmyk] * d[fmyk];
    q.fmz = f[fmzk] * d[fmzk];
    q.fc0 = f[fck] * d[fck];
    q.ft0 = f[ftk] * d[ftk];
    q.ft90 = f[ft90k] * d[ft90k];
    const DesignSituationValues& s = call.situation;
    if (s.fire) {
        q.fvz *= s.shearKmod;
        q.fvy *= s.shearKmod;
        q.fc0 *= s.compressionKmod;
        q.ft0 *= s.tensionKmod;
        q.ft90 *= s.tensionKmod;
        q.fmy *= pt.Mz <= 0.0 ? s.bendingNegKmod : s.bendingPosKmod;
        q.fmz *= pt.My <= 0.0 ? s.bendingNegKmod : s.bendingPosKmod;
    }
}

// The hole at the point: kv, the stress factor, the net section and the
// hole's own records.
void PrepareHole(MemberCheckCall& call, const MemberPoint& pt, RectanglePoint& q)
{
    QELPUU_data& p = call.project;
    HoleCheckValues values = {std::fabs(pt.Vy), std::fabs(pt.Mz), q.ft90, 0.0, 0.0,
                              static_cast<double>(call.settings.holeForceRecords), pt.x, 0.0, 0.0, 0.0};
    q.kvHole = HoleShearFactor(p, pt.hole, &values);
    q.kTau = values[holecheck::KTau];
    q.fvz *= q.kvHole;
    HoleSectionValues section = {pt.x, q.Wy, 1e10, 1e10, 0.0, 0.0};
    HoleNetSection(p, pt.hole, q.A, q.Ay, q.Az, q.Wz, q.Wy, section);
    // A section the net-section rules do not treat comes back untouched:
    // its edge moduli stay the gross one.
    if (section[0] == pt.x && section[1] == q.Wy)
        section[0] = q.Wy;
    q.W1 = section[0];
    q.W2 = section[1];
    q.Wc1 = section[2];
    q.Wc2 = section[3];
    q.e1 = section[4];
    q.e2 = section[5];
    auto& r = call.record.reals;
    if (values[0] > 0.0 && pt.hole < 99 && call.settings.holeForceRecords == 1) {
        r[CheckReal::Utilisation] = 0.0;
        r[CheckReal::StressAction] = values[0];
        r[CheckReal::StressResistance] = values[1];
        r[CheckReal::Action] = values[2];
        r[CheckReal::Resistance] = 1.0;
        StoreMemberOnly(call, membercode::HoleForces + pt.hole);
    }
    if (values[3] > 0.0 && values[4] > 0.0) {
        r[CheckReal::Utilisation] = CheckUtilisation(values[3], values[4]);
        r[CheckReal::StressAction] = r[CheckReal::Action] = values[3];
        r[CheckReal::StressResistance] = r[CheckReal::Resistance] = values[4];
        StoreMemberRecord(call, pt, membercode::HoleCheck, pt.hole, pt.cutting);
    }
}

} // namespace

void RectanglePointChecks(MemberCheckCall& call, MemberPoint& pt, RectanglePoint& q)
{
    auto& r = call.record.reals;
    const DesignSituationValues& sw = call.situation;
    const MemberCheckSettings& s = call.settings;

    PrepareCutting(call, pt, q);
    SlopedEdgeChecks(call, pt, q, SlopedEdgeStep::Factors);
    // The later sloped-edge steps, where any of them can add a record.
    const bool sloped = SlopedEdgeStepsApply(call, q);
    auto slopedEdgeStep = [&](SlopedEdgeStep step) {
        if (sloped)
            SlopedEdgeChecks(call, pt, q, step);
    };
    Strengths(call, pt, q);
    if (pt.hole >= 0)
        PrepareHole(call, pt, q);

    const int hole = pt.hole, cut = pt.cutting;
    const double N = pt.N, Vz = pt.Vz, T = pt.T, My = pt.My, Mz = pt.Mz;
    const double aMz = std::fabs(Mz), aMy = std::fabs(My), aVy = std::fabs(pt.Vy);
    const AxisBuckling& by = pt.stability.y;
    const AxisBuckling& bz = pt.stability.z;
    const LateralBuckling& ltb = pt.stability.ltb;
    const double kcrit = ltb.kcrit;
    const double km = call.km;
    const double sigmaT = Over(std::fabs(N), q.A);
    const double sigmaC = Over(N, q.A);
    const double sigmaMz = Over(aMz, q.Wy);
    const double sigmaMy = Over(aMy, q.Wz);
    // Strong-axis bending stress of codes 9, 11 and 14: at a hole the larger
    // edge stress.
    const double sigmaEdge = hole >= 0 ? HoleEdgeStress(q, aMz, aVy) : sigmaMz;

    slopedEdgeStep(SlopedEdgeStep::ApexTension);

    if (pt.shearChecked) {
        double V = pt.Vy;
        if (q.kvCut < 1.0 && std::fabs(V) < 0.1)
            V = 0.1;
        const double aV = std::fabs(V);
        if (aV > ActionThreshold && sw.shearOn > 0) {
            StressRecord(call, Over(1.5 * aV, q.Ay), q.fvz, aV, 2.0 / 3.0 * q.Ay * q.fvz);
            r[CheckReal::Detail1] = hole >= 0 ? q.kvHole : -1.0;
            r[CheckReal::Detail2] = cut >= 0 ? q.kvCut : -1.0;
            StoreMemberRecord(call, pt, membercode::ShearY, hole, cut);
        }
        if (aV > ActionThreshold && q.kTau > 1.0) {
            const double tau = Over(1.5 * aV * q.kTau, q.B * q.H);
            StressRecord(call, tau, q.fvz, tau, q.fvz);
            r[CheckReal::Detail1] = hole >= 0 ? q.kTau : -1.0;
            r[CheckReal::Detail2] = cut >= 0 ? q.kvCut : -1.0;
            StoreMemberRecord(call, pt, membercode::HoleShear, hole, cut);
        }
        slopedEdgeStep(SlopedEdgeStep::ApexShear);
    }
    slopedEdgeStep(SlopedEdgeStep::EdgeShear);

    if (std::fabs(Vz) > ActionThreshold && sw.shearOn > 0) {
        StressRecord(call, Over(1.5 * std::fabs(Vz), q.Az), q.fvy, std::fabs(Vz), 2.0 / 3.0 * q.Az * q.fvy);
        r[CheckReal::Detail1] = 0.0;
        StoreMemberRecord(call, pt, membercode::ShearZ, hole, cut);
    }
    if (std::fabs(T) > ActionThreshold) {
        const double tau = std::fabs(T) * q.invWt;
        const double stress = q.invWt > 0.0 ? tau : INFINITY;
        StressRecord(call, stress, q.fvtor, stress, q.fvtor);
        StoreMemberRecord(call, pt, membercode::Torsion, hole, cut);
    }
    if (N < -ActionThreshold && sw.tensionOn > 0) {
        StressRecord(call, sigmaT, q.ft0, std::fabs(N), q.A * q.ft0);
        StoreMemberRecord(call, pt, membercode::Tension, hole, cut);
    }
    if (N > ActionThreshold && sw.compressionOn > 0) {
        if (by.kc >= 1.0 || bz.kc >= 1.0) {
            StressRecord(call, sigmaC, q.fc0, N, q.A * q.fc0);
            StoreMemberRecord(call, pt, membercode::Compression, hole, cut);
        }
        for (const AxisBuckling* b : {&by, &bz}) {
            if (b->kc >= 1.0)
                continue;  // also a factor that is not a number gets its failing record
            StressRecord(call, sigmaC, b->kc * q.fc0, N, b->kc * q.A * q.fc0);
            r[CheckReal::Detail1] = b->slenderness;
            r[CheckReal::Detail2] = b->relativeSlenderness;
            r[CheckReal::Detail3] = b->kc;
            MarkMissingFactor(call.record, b->kc, b == &by ? MissingFactor::ColumnY : MissingFactor::ColumnZ);
            r[CheckReal::LengthOrFactor] = b->radius;
            StoreMemberRecord(call, pt, membercode::Compression, hole, cut);
        }
    }
    slopedEdgeStep(SlopedEdgeStep::EdgeBending);

    if (aMz > ActionThreshold && sw.bendingOn > 0) {
        StressRecord(call, sigmaEdge, kcrit * q.fmy, aMz, kcrit * q.fmy * q.Wy);
        r[6] = ltb.bendingStrength;
        r[7] = kcrit;
        r[8] = ltb.relativeSlenderness;
        r[9] = ltb.effectiveLength;
        r[10] = ltb.criticalStress;
        r[11] = ltb.lateralTerm;
        r[12] = ltb.modulusTerm;
        r[13] = ltb.torsionTerm;
        MarkMissingFactor(call.record, kcrit, MissingFactor::LateralTorsional);
        StoreMemberRecord(call, pt, membercode::BendingStrong, hole, cut);
    }
    if (aMy > ActionThreshold && sw.bendingOn > 0) {
        StressRecord(call, sigmaMy, q.fmz, aMy, q.Wz * q.fmz);
        r[CheckReal::Detail2] = 1.0;
        StoreMemberRecord(call, pt, membercode::BendingWeak, hole, cut);
    }

    const double mzk = Over(sigmaMz, kcrit * q.fmy);  // with kcrit
    const double mz1 = Over(sigmaMz, q.fmy);          // kcrit left out
    const double my = Over(sigmaMy, q.fmz);
    const double Lef = ltb.effectiveLength;
    if (aMz > ActionThreshold && aMy > ActionThreshold) {
        slopedEdgeStep(SlopedEdgeStep::Biaxial);
        if (sw.bendingOn > 0) {
            const double edge = Over(sigmaEdge, kcrit * q.fmy);
            for (double ratio : {edge + km * my, km * edge + my}) {
                RatioRecord(call, ratio);
                r[CheckReal::Detail1] = Mz;
                r[CheckReal::Detail2] = My;
                r[CheckReal::LengthOrFactor] = Lef;
                StoreMemberRecord(call, pt, membercode::Biaxial, hole, cut);
            }
        }
    }
    const bool bending = aMz > ActionThreshold || aMy > ActionThreshold;
    if (N < -ActionThreshold && bending) {
        slopedEdgeStep(SlopedEdgeStep::TensionBending);
        const double t = Over(sigmaT, q.ft0);
        const bool withKcrit = s.kcritInTensionBending == 1;
        const double mz = withKcrit ? mzk : mz1;
        for (double ratio : {t + mz + km * my, t + km * mz + my}) {
            RatioRecord(call, ratio);
            r[CheckReal::Detail1] = Mz;
            r[CheckReal::Detail2] = My;
            r[CheckReal::Detail3] = N;
            r[CheckReal::LengthOrFactor] = s.kcritInTensionBending == 0 ? 0.0 : Lef;
            StoreMemberRecord(call, pt, membercode::TensionBending, hole, cut);
        }
    }
    if (N > CompressionThreshold && bending) {
        const double mz = s.kcritInCompressionBending == 0 ? mz1 : mzk;
        const bool squaredVariant = s.squaredBending == 1 && q.Wz <= q.Wy && kcrit < 1.0;
        auto store = [&](double ratio, double length) {
            RatioRecord(call, ratio);
            r[CheckReal::Detail1] = Mz;
            r[CheckReal::Detail2] = My;
            r[CheckReal::Detail3] = N;
            r[CheckReal::LengthOrFactor] = length;
            StoreMemberRecord(call, pt, membercode::CompressionBending, hole, cut);
        };
        slopedEdgeStep(SlopedEdgeStep::CompressionBending);
        if (by.kc >= 1.0 && bz.kc >= 1.0) {
            double c = Over(sigmaC, q.fc0);
            if (s.squaredCompression == 1)
                c *= c;
            double ratio = c + std::max(mz + km * my, km * mz + my);
            if (squaredVariant)
                ratio = std::max(ratio, Over(sigmaC, q.fc0) + mzk * mzk);
            store(ratio, Lef);
        } else {
            slopedEdgeStep(SlopedEdgeStep::BuckledCompressionBending);
            const double A = Over(sigmaC, by.kc * q.fc0) + mz + km * my;
            const double B = Over(sigmaC, bz.kc * q.fc0) + km * mz + my;
            double ratio = std::max(A, B);
            double length = s.kcritInCompressionBending == 0 ? 0.0 : Lef;
            if (squaredVariant) {
                ratio = std::max(ratio, Over(sigmaC, bz.kc * q.fc0) + mzk * mzk);
                length = Lef;
            }
            store(ratio, length);
        }
    }
    if (call.lateralBucklingOn) {
        if (aMz > ActionThreshold && sw.bendingOn > 0) {
            StressRecord(call, sigmaEdge, q.fmy, aMz, q.Wy * q.fmy);
            StoreMemberOnly(call, membercode::BendingStrongPlain);
        }
        if (aMy > ActionThreshold) {
            StressRecord(call, sigmaMy, q.fmz, aMy, q.Wz * q.fmz);
            StoreMemberOnly(call, membercode::BendingWeakPlain);
        }
    }
}
