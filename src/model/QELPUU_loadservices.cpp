// Load-case and geometry services of the project object: the load-duration
// class of a combination, trimming loads at the end supports, generated
// lateral supports, rescaling of combination factors, notches at a position
// and the geometry of tapered and pitched members.
#include "FireFactors.h"
#include "ValueRanges.h"
#include "NumberedSettings.h"
#include "ProjectServices.h"
#include "QELPUU_data.h"
#include "SectionFamilies.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// Class of the shortest-duration action among the load cases of combination
// a that take part in it with a non-zero factor and carry loads. The
// duration classes run from permanent (1) to instantaneous (5), so that is
// the largest class number.
int DurationClassOf(const KuormaVektori& set, int a, int b)
{
    int c = 1;
    const KuormaYhdVektori& comb = set.combinations;
    if (a >= 0 && a < comb.CountCombinations(-1)) {
        for (int i = 0; i < set.loadCases.rowCount; ++i) {
            // In the project set a factor row may name one of the case's
            // combination factors (psi0, psi1, psi2); the action takes part
            // only when that factor is not 0, as the load splitting reads it.
            double f = comb.GetFactor(a, i);
            const int selector = comb.GetPsiSelector(a, i);
            if (selector >= 1 && selector <= 3)
                f *= set.loadCases.GetReal(i, LoadCaseReal::Psi0 + selector - 1);
            if (f == 0.0 || set.CountLoads(i, -1) == 0)
                continue;
            c = std::max(c, set.loadCases.GetInt(i, LoadCaseInt::DurationClass) + 1);
        }
    } else if (b >= 0 && b < set.loadCases.rowCount) {
        c = set.loadCases.GetInt(b, LoadCaseInt::DurationClass) + 1;
    }
    return c;
}

} // namespace

int QELPUU_data::DurationClassOfCase(int, int a, int b) const
{
    return DurationClassOf(workingLoads, a, b);
}

int QELPUU_data::DurationClassOfCombination(int, int a, int b) const
{
    return DurationClassOf(projectLoads, a, b);
}

void QELPUU_data::TrimLoadsAtSupports(double limit)
{
    const int first = geometry.FirstOfType(RakenneVektori::Support);
    const int count = geometry.CountType(RakenneVektori::Support);
    if (first < 0 || count <= 0)
        return;
    const double L = geometry.spanLength;
    const double x1 = geometry.GetReal(first, GeometryReal::X);
    const double x2 = geometry.GetReal(first + count - 1, GeometryReal::X);
    if (x1 > 0.0 && x1 <= limit)
        projectLoads.CutAtStart(x1, 1, L);
    if (x2 < L && L - x2 <= limit)
        projectLoads.CutAtEnd(x2, 1, L);
}

int GenerateLateralSupports(QELPUU_data& p)
{
    p.lateralSupports.Clear();
    p.lateralSupports.currentRow = -1;
    const double L = p.geometry.spanLength;
    int added = 0;
    const struct {
        double spacing;
        int code;
        bool skipAtSupports;
    } edges[] = {
        {p.coldSettings.LateralSupportSpacingAbove(), LateralUpperEdge, false},
        {p.coldSettings.LateralSupportSpacingBelow(), LateralLowerEdge, true},
    };
    for (const auto& edge : edges) {
        const double s = edge.spacing;
        int n = 0;
        if (s > 0.0 && std::isfinite(L / s))
            n = static_cast<int>(std::floor(L / s + 1.0));
        if (n > 100)
            n = 0;
        double x = 0.0;
        for (int i = 0; i <= n; ++i, x += s) {
            if (x > L)
                continue;
            if (edge.skipAtSupports && p.geometry.FindAt(RakenneVektori::Support, x, 10.0) >= 0)
                continue;
            const std::string row = " ;1;" + std::to_string(edge.code) + ";" + num::fixed(x, 2) +
                                    ";0.000;0.000;0.000;0.000";
            if (p.lateralSupports.AddRowFromText(row) >= 0)
                ++added;
        }
    }
    return added;
}

int RescaleCombinationFactors(QELPUU_data& p, int a, int b)
{
    double t = setting::RescaleThreshold.fallback, k = setting::RescaleKeptFactor.fallback;
    p.Setting(setting::RescaleThreshold, t);
    p.Setting(setting::RescaleKeptFactor, k);
    double fOld = 1.0, fNew = 0.0;
    if (a > 0 && !p.materials.GetSectionValue(3, a, fOld))
        fOld = 0.0;
    if (!p.materials.GetSectionValue(3, b, fNew))
        fNew = 0.0;
    if (fOld <= 0.0 || fNew <= 0.0)
        return 0;
    const double r = fNew / fOld;
    KuormaYhdVektori& comb = p.projectLoads.combinations;
    bool open = false;
    for (int row = 0; row < comb.rowCount; ++row) {
        const int type = comb.GetInt(row, CombinationInt::DesignType);
        if (type != 0) {
            open = std::abs(type) == 1;
            continue;
        }
        // A factor above t was scaled by the old class and goes back to its
        // plain value by v / fOld. A factor at or below t (a favourable
        // permanent action's 1.0) was never scaled and stays: the test
        // v / fOld > t alone would take a kept 1.0 of a class below 1.0
        // (0.9) for a scaled one and raise it.
        const double v = comb.GetReal(row, CombinationReal::Factor);
        if (!open || !(v / fOld > t) || !(v > t) || v == k)
            continue;
        const Qelalkio* cells = comb.Row(row);
        std::vector<double> reals = cells->reals;
        double scaled = v * r;
        if (scaled == k)
            scaled += 0.001;
        reals[CombinationReal::Factor] = scaled;
        comb.SetRow(row, nullptr, reals, nullptr);
    }
    return 0;
}

std::vector<NotchSpan> QELPUU_data::BearingNotchSpans()
{
    std::vector<NotchSpan> spans;
    const double p = geometry.pitchAngle, L = geometry.spanLength;
    for (int i = 0; i < notches.rowCount; ++i) {
        if (notches.GetInt(i, NotchInt::Type) != 1)
            continue;
        const double x = notches.GetReal(i, NotchReal::X);
        double H = 0.0;
        CurrentSectionDimensions(nullptr, nullptr, &H, nullptr, 0, x, 0);
        const double G = NotchGeometryHeight(*this, H);
        const double s = notches.NotchStartX(i, nullptr, p, G, L);
        const double c = notches.NotchCornerX(i, nullptr, p, G, L);
        const double e = notches.NotchEndX(i, nullptr, p, G, L);
        const NotchSpan span{std::min(s, c), std::max(c, e)};
        if (std::isfinite(span.from) && std::isfinite(span.to))
            spans.push_back(span);
    }
    return spans;
}

SupportContact QELPUU_data::SupportContactAt(double x, double width)
{
    return ContactOverSupport(x, width, BearingNotchSpans());
}

double QELPUU_data::SupportBearingLength(double x, double width)
{
    return SupportContactAt(x, width).length;
}

int QELPUU_data::SectionValuesAt(double x, double tolerance, double* remaining, double* startSlope,
                                 double* endSlope, double* startCut, double* endCut, double* reduced)
{
    double mode = setting::SteepNotchOption.fallback, angleLimit = setting::SteepNotchSlopeLimit.fallback;
    Setting(setting::SteepNotchOption, mode);
    Setting(setting::SteepNotchSlopeLimit, angleLimit);
    const int notchMode = static_cast<int>(mode);

    double H = 0.0;
    CurrentSectionDimensions(nullptr, nullptr, &H, nullptr, 0, x, 0);
    double left = H, red = H;
    // In fire the notches keep their place in the member: their geometry is
    // that of the section before charring.
    const double G = NotchGeometryHeight(*this, H);
    if (startSlope)
        *startSlope = NoNotchSlope;
    if (endSlope)
        *endSlope = NoNotchSlope;
    if (startCut)
        *startCut = 0.0;
    if (endCut)
        *endCut = 0.0;

    const double p = geometry.pitchAngle;
    const double L = geometry.spanLength;
    const double t = std::max(tolerance, 0.0);
    int result = -1, S = -1, E = -1;
    double best = 0.0;
    for (int i = 0; i < notches.rowCount; ++i) {
        const double s = notches.NotchStartX(i, nullptr, p, G, L);
        const double e = notches.NotchEndX(i, nullptr, p, G, L);
        const double c = notches.NotchCornerX(i, nullptr, p, G, L);
        const double lo = std::min(s, c), hi = std::max(c, e);
        if (!valuerange::WithinRange(x, lo, hi, t))
            continue;
        const double extent = hi - lo;
        if (extent < 9999.0 && (result < 0 || extent < best)) {
            result = i;
            best = extent;
        }
        const int type = notches.GetInt(i, NotchInt::Type);
        if (type < 10)
            S = i;
        else if (type > 10)
            E = i;
    }

    const struct {
        int notch;
        double* slopeOut;
        double* cutOut;
    } sides[] = {{S, startSlope, startCut}, {E, endSlope, endCut}};
    for (const auto& side : sides) {
        if (side.notch < 0)
            continue;
        double slope = NoNotchSlope;
        const double cut = notches.CutDepthAt(side.notch, nullptr, x, p, G, L, &slope);
        if (side.slopeOut)
            *side.slopeOut = slope;
        if (side.cutOut)
            *side.cutOut = cut;
        left -= cut;
        if (notchMode == 1) {
            if (notches.NotchSlopeAngle(side.notch, nullptr) >= angleLimit)
                red -= notches.NotchDepth(side.notch, nullptr, p, G);
            else if (left != 0.0)
                red = left;
        }
    }
    if (remaining)
        *remaining = left;
    if (reduced)
        *reduced = red;
    return result;
}

int QELPUU_data::RatioAlongMember(double x, const void*, double* ratio, double* apexVolume) const
{
    const double L = geometry.spanLength;
    const int type = static_cast<int>(taperedValues[1]);
    const double B = taperedValues[2], H1 = taperedValues[3], H2 = taperedValues[4], H3 = taperedValues[5];
    if (type == 0 && H1 != H2 && ratio)
        *ratio = std::abs(L / (H2 - H1));
    if (type != 1)
        return 0;
    double a = taperedValues[6];
    if (a < 0.0)
        a = L / 2.0;
    const double d = H3 != H1 ? a / (H3 - H1) : 9999.0;
    const double e = H3 != H2 ? (L - a) / (H3 - H2) : 9999.0;
    double r = 0.0;
    if (x < a - 0.1)
        r = std::abs(d);
    else if (x > a + 0.1)
        r = std::abs(e);
    int result = 0;
    if (std::abs(x - a) <= 0.1) {
        r = std::max(std::abs(d), std::abs(e));
        result = 1;
    } else if (a - H3 / 2.0 <= x && x < a - 0.1) {
        r = d;
        result = 2;
    } else if (a + 0.1 < x && x <= a + H3 / 2.0) {
        r = e;
        result = 2;
    }
    if (ratio)
        *ratio = r;
    if (result != 0 && apexVolume) {
        // An apex at the member's end (a slope of zero run) has no apex zone
        // on that side: its share of the volume is left out rather than
        // dividing by zero.
        const double side1 = d != 0.0 ? (H3 - 0.25 * H3 / d) * H3 / 2.0 : 0.0;
        const double side2 = e != 0.0 ? (H3 - 0.25 * H3 / e) * H3 / 2.0 : 0.0;
        const double v = (side1 + side2) * B * 1e-9;
        *apexVolume = std::isfinite(v) ? v : 0.0;
    }
    return result;
}

void QELPUU_data::PitchedGeometry(double* box)
{
    const double phi = geometry.pitchAngle * std::numbers::pi / 180.0;
    const double c = std::cos(phi), s = std::sin(phi);
    double H = 0.0;
    CurrentSectionDimensions(nullptr, nullptr, &H, nullptr, 0, -1.0, 0);
    const double L = geometry.spanLength;
    double xMin = -H * s, yMin = 0.0;
    double xMax = std::max(100.0, L * c), yMax = std::max(100.0, L * s + H * c);
    for (int i = 0; i < geometry.rowCount; ++i) {
        const double x = geometry.GetReal(i, GeometryReal::X);
        xMin = std::min(xMin, x * c);
        xMax = std::max(xMax, x * c);
        yMin = std::min(yMin, x * s);
        yMax = std::max(yMax, x * s);
    }
    if (box) {
        box[0] = xMin;
        box[1] = yMin;
        box[2] = xMax;
        box[3] = yMax;
    }
}
