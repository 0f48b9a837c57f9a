#include "GluedFormulas.h"

#include "SafePow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double ActionLimit = 0.0001;
constexpr double UtilisationLimit = 0.0001;

} // namespace

double GluedEffectiveWebWidth(int family, double bw)
{
    return family == GluedBoxFamily ? bw / 2.0 : bw;
}

double GluedJointFactor(int family, double bef, double hf)
{
    const double width = (family == GluedBoxFamily ? 4.0 : 2.0) * bef;
    if (!(width < hf) || !(width > 0.0))
        return width < hf ? 0.0 : 1.0;
    return SafePow(width / hf, 0.8);
}

GluedWebShear GluedWebShearOf(int family, double H, double ht, double bw, double d, double Vy, double fv)
{
    GluedWebShear w;
    const double V = std::abs(Vy);
    const double bef = GluedEffectiveWebWidth(family, bw);
    if (d > 0.0) {
        // A hole as deep as the web leaves no web.
        if (!(d < H)) {
            w.fv = fv;
            w.tau = V > 0.0 ? HUGE_VAL : 0.0;
            return w;
        }
        const double k = std::min(24.0 * (std::sqrt(H / 2.0) + 1.1) / std::sqrt((H - d) * d), H / (H - d));
        w.fv = k * fv;
        w.tau = Over(1.5 * V, (H - d) * bw);
        w.capacity = bw > 0.0 ? 2.0 / 3.0 * (H - d) * bw * w.fv : 0.0;
        return w;
    }
    w.fv = fv;
    const double webs = family == GluedBoxFamily ? 2.0 : 1.0;
    double area = 0.0;
    if (H <= 2.0 * ht + 35.0 * bef)
        area = (H - ht) * webs * bef;
    else
        area = 35.0 * webs * bef * bef * (ht / (H - 2.0 * ht) + 1.0);
    w.tau = Over(V, area);
    w.capacity = area > 0.0 && std::isfinite(area) ? area * fv : 0.0;
    return w;
}

GluedPointSection GluedSectionAt(const std::array<double, 25>& s, double holeWidth)
{
    GluedPointSection p;
    const double Ew = s[GluedValue::WebE], bw = s[GluedValue::WebWidth];
    p.EI = s[GluedValue::EI];
    p.sumEA = s[GluedValue::BottomE] * s[GluedValue::BottomArea] + Ew * s[GluedValue::WebArea] +
              s[GluedValue::TopE] * s[GluedValue::TopArea];
    if (holeWidth > GluedHoleLimit) {
        p.hole = true;
        p.holeWidth = holeWidth;
        p.sumEA -= Ew * bw * holeWidth;
        p.EI -= Ew * bw * holeWidth * holeWidth * holeWidth / 12.0;
    }
    return p;
}

void CheckGluedPoint(const std::array<double, 25>& s, const GluedPointSection& at, const PartArray& top,
                      const PartArray& web, const PartArray& bottom, const GluedPoint& p, CheckRecord& r,
                      const CheckSink& sink)
{
    const bool box = p.family == GluedBoxFamily;
    const double EI = at.EI, sumEA = at.sumEA;
    const double ht = s[GluedValue::TopThickness], hb = s[GluedValue::BottomThickness];
    const double bw = s[GluedValue::WebWidth], webDepth = s[GluedValue::WebDepth];
    const double At = s[GluedValue::TopArea], Aw = s[GluedValue::WebArea], Ab = s[GluedValue::BottomArea];
    const double Et = s[GluedValue::TopE], Ew = s[GluedValue::WebE], Eb = s[GluedValue::BottomE];
    const double zt = s[GluedValue::TopZ], zw = s[GluedValue::WebZ], zb = s[GluedValue::BottomZ];
    const double bef = GluedEffectiveWebWidth(p.family, bw);
    const double V = std::abs(p.Vy), N = p.N, M = p.Mz, absM = std::abs(M);
    // kcrit on the flange strengths: the compression strength of the
    // flanges of an I section, the bending strength of the compressed flange
    // edge of a box.
    const double kcI = box ? 1.0 : p.kcrit;
    const double kcTopEdge = box && M > 0.0 ? p.kcrit : 1.0;
    const double kcBottomEdge = box && M < 0.0 ? p.kcrit : 1.0;

    // A record written whenever its condition holds, or (threshold) only
    // when its utilisation is above the limit; kc is the factor on its
    // strength (kcrit, or 1.0 where none applies).
    auto write = [&](int code, double sigma, double f, double force, double capacity, bool threshold,
                     double kc = 1.0) {
        SetStressRecord(r, code, sigma, f, force, capacity);
        MarkMissingFactor(r, kc, MissingFactor::LateralTorsional);
        const bool sound = std::isfinite(sigma);
        if (!sound)
            r.reals[CheckReal::Utilisation] = NoResultUtilisation;
        if (threshold && !(r.reals[CheckReal::Utilisation] > UtilisationLimit))
            return false;
        sink(r);
        return true;
    };
    auto stressOf = [&](double value, double divisor) {
        return divisor > 0.0 ? value / divisor : (value == 0.0 ? 0.0 : HUGE_VAL);
    };
    // Bending stress E z M / EI (signed like z M).
    auto bending = [&](double E, double z) { return stressOf(E * z * M, EI); };
    auto axial = [&](double E) { return stressOf(N * E, sumEA); };
    auto momentCapacity = [&](double f, double E, double z) {
        const double d = E * std::abs(z);
        return d > 0.0 && EI > 0.0 ? f * EI / d : 0.0;
    };

    if (p.shearInRange && V > ActionLimit) {
        auto joint = [&](int code, const PartArray& flange, double hf, double EAz, double width) {
            const double fv = std::min(flange[PartValue::JointShear], web[PartValue::JointShear]) *
                              GluedJointFactor(p.family, bef, hf);
            // A flange whose centroid is not away from the neutral axis or a
            // joint without width leaves no sound joint stress.
            const bool sound = EAz > 0.0 && width * EI > 0.0;
            const double tau = sound ? EAz * V / (width * EI) : HUGE_VAL;
            write(code, tau, fv, V, sound ? width * EI * fv / EAz : 0.0, false);
        };
        joint(31, top, ht, Et * At * zt, s[GluedValue::TopJoint]);
        const GluedWebShear w = GluedWebShearOf(p.family, p.H, ht, bw, at.holeWidth, V, web[PartValue::Shear]);
        write(34, w.tau, w.fv, V, w.capacity, false);
        joint(37, bottom, hb, Eb * Ab * zb, s[GluedValue::BottomJoint]);
    }

    struct Part {
        const PartArray& f;
        double E;
        double A;
        double kc;
    };
    const Part parts[3] = {{top, Et, At, kcI}, {web, Ew, Aw, 1.0}, {bottom, Eb, Ab, kcI}};
    if (N < -ActionLimit) {
        const int codes[3] = {41, 44, 47};
        for (int i = 0; i < 3; ++i) {
            const double sigma = std::abs(axial(parts[i].E)), f = parts[i].f[PartValue::Tension];
            write(codes[i], sigma, f, sigma * parts[i].A, f * parts[i].A, true);
        }
    }
    if (N > ActionLimit) {
        const int codes[3] = {51, 54, 57};
        for (int i = 0; i < 3; ++i) {
            const double sigma = axial(parts[i].E);
            const double f = parts[i].kc * parts[i].f[PartValue::Compression];
            write(codes[i], sigma, f, sigma * parts[i].A, f * parts[i].A, true, parts[i].kc);
        }
    }

    if (absM > ActionLimit) {
        const double ft = top[PartValue::Tension], fb = bottom[PartValue::Tension];
        const double ct = kcI * top[PartValue::Compression], cb = kcI * bottom[PartValue::Compression];
        if (M < 0.0)
            write(42, std::abs(bending(Et, zt)), ft, absM, momentCapacity(ft, Et, zt), true);
        if (M > 0.0)
            write(48, bending(Eb, zb), fb, absM, momentCapacity(fb, Eb, zb), true);
        if (M > 0.0)
            write(52, bending(Et, zt), ct, absM, momentCapacity(ct, Et, zt), true, kcI);
        if (M < 0.0)
            write(58, std::abs(bending(Eb, zb)), cb, absM, momentCapacity(cb, Eb, zb), true, kcI);
        const double topEdge = std::abs(ht / 2.0 + zt), webEdge = webDepth / 2.0 + std::abs(zw);
        const double bottomEdge = std::abs(hb / 2.0 + zb);
        const double fmTop = kcTopEdge * top[PartValue::Bending], fmWeb = web[PartValue::Bending];
        const double fmBottom = kcBottomEdge * bottom[PartValue::Bending];
        write(61, std::abs(bending(Et, topEdge)), fmTop, absM, momentCapacity(fmTop, Et, topEdge), false,
              kcTopEdge);
        write(64, std::abs(bending(Ew, webEdge)), fmWeb, absM, momentCapacity(fmWeb, Ew, webEdge), false);
        write(67, std::abs(bending(Eb, bottomEdge)), fmBottom, absM, momentCapacity(fmBottom, Eb, bottomEdge),
              false, kcBottomEdge);
    }

    if (absM > ActionLimit && std::abs(N) > ActionLimit) {
        auto combined = [&](int code, double sigma, double f, bool threshold, double kc = 1.0) {
            return write(code, sigma, f, sigma, f, threshold, kc);
        };
        const double fmTop = top[PartValue::Bending], fmWeb = web[PartValue::Bending];
        const double fmBottom = bottom[PartValue::Bending];
        if (combined(43, -(bending(Et, zt) + axial(Et)), top[PartValue::Tension], true))
            combined(62, -(bending(Et, ht / 2.0 + zt) + axial(Et)), fmTop, false);
        combined(65, bending(Ew, p.H / 2.0) - axial(Ew), fmWeb, true);
        if (combined(49, bending(Eb, zb) - axial(Eb), bottom[PartValue::Tension], true))
            combined(68, bending(Eb, hb / 2.0 + zb) - axial(Eb), fmBottom, false);
        if (combined(53, bending(Et, zt) + axial(Et), kcI * top[PartValue::Compression], true, kcI))
            combined(63, bending(Et, ht / 2.0 + zt) + axial(Et), kcTopEdge * fmTop, false, kcTopEdge);
        combined(66, -bending(Ew, p.H / 2.0) + axial(Ew), fmWeb, true);
        if (combined(59, -bending(Eb, zb) + axial(Eb), kcI * bottom[PartValue::Compression], true, kcI))
            combined(69, -(bending(Eb, hb / 2.0 + zb)) + axial(Eb), kcBottomEdge * fmBottom, false, kcBottomEdge);
    }
}
