// Tapered and pitched members and sloped edges: the section at a point and
// the additions to the rectangle checks.
#include "MemberChecks.h"

#include "BucklingFactors.h"
#include "FamilySetup.h"
#include "LoviVektori.h"
#include "QELPUU_data.h"

#include <cmath>

namespace {

// The stability factors of the span for the section of the point: the
// characteristic bending strength with the point's size factor, radii of
// gyration from the section.
void PointStabilityOf(MemberCheckCall& call, MemberPoint& point, double bendingSizeFactor)
{
    QELPUU_data& p = call.project;
    std::array<double, 11> characteristic = call.characteristicValues;
    characteristic[channel::fmyk] *= bendingSizeFactor;
    if (call.lateralBucklingOn) {
        for (int c = 1; c <= 2; ++c) {
            StabilityResult r;
            LateralTorsionalBucklingFactor(p, r, c, call.designValues.data(), characteristic.data(),
                                           call.sectionReals.data(), call.sectionInts.data(), point.xa, point.xb);
            (c == 1 ? point.stability.case1 : point.stability.case2) = LateralOf(r);
        }
    }
    const bool axes[2] = {call.bucklingOn && call.yBucklingOn, call.bucklingOn && call.zBucklingOn};
    for (int axis = 1; axis <= 2; ++axis) {
        if (!axes[axis - 1])
            continue;
        StabilityResult r;
        BucklingSegment segment;
        segment.startX = point.xa;
        segment.endX = point.xb;
        ColumnBucklingFactor(p, r, axis, call.designValues.data(), characteristic.data(), call.sectionReals.data(),
                             call.sectionInts.data(), segment);
        (axis == 1 ? point.stability.y : point.stability.z) = AxisOf(r);
    }
}

TaperedPointValues ValuesOf(const MemberCheckCall& call, const RectanglePoint& rect)
{
    TaperedPointValues v;
    v.A = rect.A;
    v.Ay = rect.Ay;
    v.Wy = rect.Wy;
    v.Wz = rect.Wz;
    v.fvz = rect.fvz;
    v.fmy = rect.fmy;
    v.fmz = rect.fmz;
    v.ft0 = rect.ft0;
    v.fc0 = rect.fc0;
    v.ft90 = rect.ft90;
    v.km = call.km;
    v.squareCompression = call.settings.squaredCompression == 1;
    return v;
}

SlopedEdgeFactors EdgesOf(const RectanglePoint& rect)
{
    SlopedEdgeFactors e;
    e.tanTop = rect.tanTop;
    e.tanBottom = rect.tanBottom;
    e.kmTop = rect.kmAlphaTop;
    e.kmBottom = rect.kmAlphaBottom;
    e.km = rect.kmAlpha;
    return e;
}

ApexFactors ApexOf(const RectanglePoint& rect)
{
    ApexFactors a;
    a.flag = rect.apex;
    a.kl = rect.kl;
    a.kp = rect.kp;
    a.kdisVol = rect.kdisVol;
    a.volumeValid = rect.kdisVol > 0.0;
    return a;
}

// Factors of the point: slopes of the edges, km,alpha, the apex factors
// and whether the edges get the shear check along them.
void PointFactors(MemberCheckCall& call, const MemberPoint& point, RectanglePoint& rect)
{
    QELPUU_data& p = call.project;
    const bool tapered = call.structureType == 6;
    rect.tanTop = rect.tanBottom = 0.0;
    rect.kmAlphaTop = rect.kmAlphaBottom = rect.kmAlpha = 1.0;
    rect.apex = 0;
    rect.kl = 1.0;
    rect.kp = 0.0;
    rect.kdisVol = 0.0;
    rect.slopedEdge = 0;

    if (point.cutting >= 0 && point.cutting < p.notches.rowCount) {
        const double slope = p.notches.GetReal(point.cutting, NotchReal::Angle);
        if (CuttingSlopedEdgeShear(call.settings.steepNotchOption, call.settings.steepNotchSlopeLimit, slope,
                                   call.slopedEdgeMode))
            rect.slopedEdge = 1;
    }
    if (tapered) {
        if (TaperedSlopedEdgeShear(call.slopedEdgeMode))
            rect.slopedEdge = 1;
        const TaperedEdges edges = TaperedEdgesAt(p, point.x);
        rect.nt = edges.nTop;
        rect.nb = edges.nBottom;
        rect.apex = edges.apex.flag;
        rect.kl = edges.apex.kl;
        rect.kp = edges.apex.kp;
        rect.kdisVol = edges.apex.kdisVol;
    }
    rect.tanTop = EdgeTangent(rect.nt);
    rect.tanBottom = EdgeTangent(rect.nb);
    if (SlopedEdgeBendingApplies(rect.nt, rect.nb, tapered, p.slopedNotchReduction, call.settings.slopedEdgeAngle)) {
        const SlopedEdgeFactors f =
            SlopedEdgeFactorsOf(rect.nt, rect.nb, point.Mz, SlopedEdgeStrengthsOf(call.designValues.data(), rect.size));
        rect.kmAlphaTop = f.kmTop;
        rect.kmAlphaBottom = f.kmBottom;
        rect.kmAlpha = f.km;
    }
}

double Ratio(double a, double b)
{
    if (b > 0.0)
        return a / b;
    return a == 0.0 ? 0.0 : INFINITY;
}

} // namespace

void TaperedSectionAt(MemberCheckCall& call, MemberPoint& point, RectanglePoint& rect)
{
    QELPUU_data& p = call.project;
    const double nominalH = call.rectangle.H;
    int plies = call.sectionInts[0];
    const TaperedPointSection t = TaperedSectionOf(p, point.x, nominalH, call.durationClass, call.serviceClass,
                                                   plies);
    RectangleSection s;
    RectangleSectionValues(t.B, t.H, plies, s);
    rect.B = t.B;
    rect.H = t.H;
    rect.plies = plies;
    rect.A = rect.Ay = rect.Az = s.A;
    rect.Wy = s.Wy;
    rect.Wz = s.Wz;
    rect.invWt = s.invWt;
    rect.W1 = rect.W2 = s.Wy;
    rect.Hc = t.H;
    rect.size = t.sizeFactors;
    // The section of the point stands in the call's section for the
    // stability factors of this point (and the restraint lengths after it).
    call.sectionReals[0] = t.B;
    call.sectionReals[1] = t.H;
    PointStabilityOf(call, point, t.sizeFactors[channel::fmyk]);
}

bool SlopedEdgeStepsApply(const MemberCheckCall& call, const RectanglePoint& rect)
{
    // A point off the apex zone, without a sloped edge that gets the shear
    // check, of a member that is not tapered and with the full bending
    // strength at both edges has nothing to add at any step.
    return rect.apex == 1 || rect.slopedEdge == 1 || call.structureType == 6 || rect.kmAlpha < 1.0 ||
           rect.kmAlphaTop < 1.0 || rect.kmAlphaBottom < 1.0;
}

void SlopedEdgeChecks(MemberCheckCall& call, const MemberPoint& point, RectanglePoint& rect, SlopedEdgeStep step)
{
    if (step == SlopedEdgeStep::Factors) {
        PointFactors(call, point, rect);
        return;
    }
    if (!SlopedEdgeStepsApply(call, rect))
        return;
    const CheckSink sink = [&](CheckRecord& r) {
        StoreMemberRecord(call, point, r.ints[CheckInt::Code], point.hole, point.cutting);
    };
    CheckRecord& r = call.record;
    const TaperedPointValues v = ValuesOf(call, rect);
    const ApexFactors apex = ApexOf(rect);
    const SlopedEdgeFactors edges = EdgesOf(rect);
    const double sigmaMz = Ratio(std::fabs(point.Mz), rect.Wy);
    const double sigmaMy = Ratio(std::fabs(point.My), rect.Wz);
    switch (step) {
    case SlopedEdgeStep::Factors:
        break;
    case SlopedEdgeStep::ApexTension:
        ApexTensionCheck(apex, v, point.Mz, r, sink);
        break;
    case SlopedEdgeStep::ApexShear:
        ApexShearTensionCheck(apex, v, point.Mz, point.Vy, r, sink);
        break;
    case SlopedEdgeStep::EdgeShear:
        if (rect.slopedEdge == 1)
            SlopedEdgeShearChecks(edges, v, point.N, point.Mz, rect.kvCut, point.hole >= 0 ? rect.kvHole : -1.0, r,
                                  sink);
        break;
    case SlopedEdgeStep::EdgeBending:
        if (call.structureType == 6)
            TaperedEdgeBendingCheck(edges, v, point.Mz, r, sink);
        ApexBendingCheck(apex, v, point.Mz, r, sink);
        break;
    case SlopedEdgeStep::Biaxial:
        SlopedBiaxialBendingChecks(edges, apex, v, point.Mz, point.My, sigmaMz, sigmaMy, r, sink);
        break;
    case SlopedEdgeStep::TensionBending:
        SlopedTensionBendingChecks(edges, apex, v, point.N, point.Mz, Ratio(std::fabs(point.N), rect.A), sigmaMz,
                                   sigmaMy, r, sink);
        break;
    case SlopedEdgeStep::CompressionBending:
    case SlopedEdgeStep::BuckledCompressionBending: {
        TaperedPointValues b = v;
        b.kcy = point.stability.y.kc;
        b.kcz = point.stability.z.kc;
        SlopedCompressionBendingChecks(edges, apex, b, point.N, point.Mz, Ratio(point.N, rect.A), sigmaMz, sigmaMy,
                                       step == SlopedEdgeStep::BuckledCompressionBending, r, sink);
        break;
    }
    }
}
