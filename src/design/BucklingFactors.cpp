#include "BucklingFactors.h"
#include "ValueRanges.h"

#include "FireFactors.h"
#include "PartMaterialValues.h"
#include "QELPUU_data.h"
#include "SafePow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

// Section families of the project.
constexpr int FamilyIJoist = 0;
constexpr int FamilyRectangle = 1;
constexpr int FamilyGluedI = 4;
constexpr int FamilyGluedBox = 5;

// Material values records: index of each value.
constexpr int Fmyk = 0;
constexpr int Fck = 1;
constexpr int E05 = 5;
constexpr int Emean = 6;
constexpr int Fmzk = 7;
constexpr int Gmean = 9;

// Slenderness at which the I-joist table gives its reference value, and the
// reference length of the I-joist formula [mm].
constexpr double JoistTableReferenceSlenderness = 40.0;
constexpr double JoistReferenceLength = 300.0;
// Columns this short never buckle when the short-column rule is on.
constexpr double ShortColumnSlenderness = 27.0;
// Positions no farther apart than this stand at the same place [mm].
constexpr double SamePosition = valuerange::SamePosition;

// A factor the checks can use, or 0.0 (a failing factor) for one that is
// not a number or not above 0.
double usableOrFailing(double factor)
{
    return UsableStabilityFactor(factor) ? factor : 0.0;
}

// A record value that is not a number is written as 0.0.
double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

int whole(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return 0;
    return static_cast<int>(std::trunc(v));
}

double settingValue(const QELPUU_data& project, NumberedSetting s)
{
    return SettingValue(project.settings, s);
}

const MitoitusAsetukset& situationSettings(const QELPUU_data& project)
{
    return project.designSituation == 2 ? project.fireSettings : project.coldSettings;
}

// Material-table value with a fallback for a value of 0 or less.
double tableValueOr(QELPUU_data& project, int group, int line, double fallback)
{
    const double v = project.MaterialTableValue(group, line, nullptr);
    return v > 0.0 ? v : fallback;
}

// Column buckling formula: kc for the relative slenderness, with threshold
// lambda0. 0.0 when the values give no number.
double columnFormula(double relative, double betaC, double lambda0)
{
    if (!(relative > lambda0))
        return 1.0;
    const double k = 0.5 * (1.0 + betaC * (relative - lambda0) + relative * relative);
    const double root = k * k - relative * relative;
    if (!(root >= 0.0))
        return 0.0;
    return usableOrFailing(1.0 / (k + std::sqrt(root)));
}

// The value of a data row of the buckling table at slenderness lambda: the
// row 0 keys are the slenderness breakpoints. Below the first key the first
// interval is extended; above the last key the last value holds when
// lastPoint is set, else found is false. Equal keys give the upper value.
double tableValue(const Qelvektori& table, int row, double lambda, bool lastPoint, bool* found)
{
    if (found)
        *found = true;
    const int keys = table.RealCount();
    for (int i = 0; i + 1 < keys; ++i) {
        const double x0 = table.GetReal(0, i), x1 = table.GetReal(0, i + 1);
        const double y0 = table.GetReal(row, i), y1 = table.GetReal(row, i + 1);
        if (lambda <= x1) {
            if (!(x1 != x0))
                return y1;
            return y1 - (x1 - lambda) * (y1 - y0) / (x1 - x0);
        }
    }
    if (lastPoint && keys > 0)
        return table.GetReal(row, keys - 1);
    if (found)
        *found = false;
    return 1.0;
}

// kc from the buckling table: the table value y (y <= 0 counts as 1.0) goes
// to the record's relative-slenderness field.
double tableFactor(const Qelvektori& table, int row, double lambda, double& y)
{
    y = tableValue(table, row, lambda, true, nullptr);
    if (!(y > 0.0) || !std::isfinite(y))
        y = 1.0;
    return 1.0 / y;
}

struct ColumnValues {
    double factor = 1.0;
    double slenderness = 0.0;
    double relative = 0.0;
    double radius = 0.0;
};

// Buckling length of the axis for a segment of length L0.
double bucklingLength(const MitoitusAsetukset& s, int axis, double L0)
{
    const int mode = axis == 1 ? s.yBucklingLengthMode : s.zBucklingLengthMode;
    const double factor = axis == 1 ? s.yBucklingFactor : s.zBucklingFactor;
    const double given = axis == 1 ? s.yBucklingLength : s.zBucklingLength;
    if (mode == 2)
        return given;
    if (factor > 0.0)
        return factor * L0;
    return 0.0;
}

ColumnValues joistColumn(QELPUU_data& project, int axis, int method, double L, double lambda0, bool shortColumn,
                         const double* reals, int plies)
{
    ColumnValues out;
    const double EA = reals[7];
    if (method == 1) {
        const double fc = tableValueOr(project, 131, 3, 28.0);
        const double E = tableValueOr(project, 131, 9, 11600.0);
        const double betaC = tableValueOr(project, 132, 1, 0.1);
        double b = reals[0];
        if (plies > 1)
            b /= plies;
        if (L > 0.0) {
            if (axis == 1) {
                const double EIy = reals[5];
                if (!(EIy > 0.0 && EA > 0.0)) {
                    out.factor = 0.0;
                    return out;
                }
                out.slenderness = L / std::sqrt(EIy / EA);
            } else {
                if (!(b > 0.0)) {
                    out.factor = 0.0;
                    return out;
                }
                out.slenderness = std::sqrt(12.0) * L / b;
            }
        }
        out.relative = out.slenderness / Pi * std::sqrt(fc / E);
        out.factor = columnFormula(out.relative, betaC, lambda0);
        if (shortColumn && out.slenderness <= ShortColumnSlenderness)
            out.factor = 1.0;
        return out;
    }
    // The table: the last but one row for axis 1, the last row for axis 2.
    const Qelvektori& table = project.bucklingFactors;
    const int rows = table.rowCount;
    if ((axis == 1 && rows < 3) || (axis != 1 && rows < 2))
        return out;
    const double EI = axis == 1 ? reals[5] : reals[6];
    if (L > 0.0) {
        if (!(EI > 0.0 && EA > 0.0)) {
            out.factor = 0.0;
            return out;
        }
        out.slenderness = L / std::sqrt(EI / EA);
    }
    out.factor = tableFactor(table, axis == 1 ? rows - 2 : rows - 1, out.slenderness, out.relative);
    return out;
}

// The straightness factor beta_c of a material class: the class's line of
// group 81 (EN 1995-1-1 6.3.2(3), eq. 6.29: 0.2 solid timber, 0.1 glulam and
// LVL). Without that line 0.1 for glulam and LVL (classes 2 and 3) and 0.2,
// the larger factor and so the lower kc, for any other class.
double classStraightness(const QELPUU_data& project, int cls)
{
    double value = 0.0;
    if (project.materials.GetSectionValue(81, cls, value) == 1 && value > 0.0)
        return value;
    return cls == 2 || cls == 3 ? 0.1 : 0.2;
}

ColumnValues rectangleColumn(QELPUU_data& project, int axis, int method, double L, double lambda0,
                             bool shortColumn, const double* design, const double* characteristic,
                             const double* reals, int plies, const BucklingSegment& segment)
{
    ColumnValues out;
    const int material = project.materials.materialRow;
    const double imposed = axis == 1 ? segment.radiusAxis1 : segment.radiusAxis2;
    if (method == 2) {
        double b = reals[0];
        if (plies > 1)
            b /= plies;
        const double h = reals[1];
        out.radius = axis == 1 ? std::sqrt(h * h / 12.0) : std::sqrt(b * b / 12.0);
        if (imposed > 0.0)
            out.radius = imposed;
        const Qelvektori& table = project.bucklingFactors;
        if (!(material >= 1 && material < table.rowCount))
            return out;
        if (L > 0.0) {
            if (!(out.radius > 0.0)) {
                out.factor = 0.0;
                return out;
            }
            out.slenderness = L / out.radius;
        }
        out.factor = tableFactor(table, material, out.slenderness, out.relative);
        return out;
    }

    const double betaC = classStraightness(project, project.SectionClass(1, 0));
    double fc = characteristic[Fck];
    double E = design[E05];

    double b = reals[0];
    const double h = reals[1];
    const double gap = (reals[2] > 0.0 && plies == 2) ? reals[2] : 0.0;
    double B = b + gap;
    if (plies > 1 && !(gap > 0.0 && plies == 2)) {
        b /= plies;
        B = b;  // each ply buckles alone
    }
    const FireMaterialFactors fire = FireMaterialFactorsOf(project);
    double replaced = 0.0;
    if (axis == 1) {
        out.radius = std::sqrt(h * h / 12.0);
        if (imposed > 0.0)
            out.radius = imposed;
        if (project.materials.GetTableValue(90, material, 1, replaced) == 1 && replaced > 0.0)
            fc = replaced;
        if (project.materials.GetTableValue(90, material, 2, replaced) == 1 && replaced > 0.0)
            E = replaced;
        E *= fire.stiffness1;
    } else {
        out.radius = std::sqrt(B * B / 12.0);
        if (gap > 0.0)
            out.radius = B > gap ? std::sqrt((B * B * B - gap * gap * gap) / (12.0 * (B - gap))) : 0.0;
        if (imposed > 0.0)
            out.radius = imposed;
        if (project.materials.GetTableValue(90, material, 3, replaced) == 1 && replaced > 0.0)
            fc = replaced;
        if (project.materials.GetTableValue(90, material, 4, replaced) == 1 && replaced > 0.0)
            E = replaced;
        E *= fire.stiffness2;
    }
    // In fire both the strength and the stiffness are the 20 % fractiles
    // (EN 1995-1-2 2.3: f20 = kfi fk, S20 = kfi S05), so that the relative
    // slenderness is that of the residual section at normal temperature.
    fc *= fire.compression;
    if (L > 0.0) {
        if (!(out.radius > 0.0)) {
            out.factor = 0.0;
            return out;
        }
        out.slenderness = L / out.radius;
    }
    if (project.designCodeVersion == 4 && L > 0.0) {
        if (!(E > 0.0)) {
            out.factor = 0.0;
            return out;
        }
        out.relative = std::sqrt(fc * out.slenderness * out.slenderness / (Pi * Pi * E));
        out.factor = columnFormula(out.relative, betaC, lambda0);
        if (shortColumn && out.slenderness <= ShortColumnSlenderness)
            out.factor = 1.0;
    }
    return out;
}

// ---- Lateral-torsional buckling ------------------------------------------

// True when a lateral support of the case's kind (or of either kind holding
// both edges) stands within SamePosition of x.
bool lateralSupportAt(const QELPUU_data& project, int ltbCase, double x)
{
    const int own = ltbCase == 1 ? LateralUpperEdge : LateralLowerEdge;
    for (int code : {own, LateralBothEdges, LateralBothEdgesAtSupport})
        if (project.lateralSupports.FindAt(1, x, SamePosition, code) >= 0)
            return true;
    return false;
}

// Factor on the segment length for a free end: 2.0 at a member end without
// a support (with setting -1 also without a lateral support) there.
double endFactor(const QELPUU_data& project, int ltbCase, double setting, double startX, double endX)
{
    auto held = [&](double x) {
        if (project.geometry.FindAt(RakenneVektori::Support, x, SamePosition) >= 0)
            return true;
        return setting == LtbDistanceLateralSupports && lateralSupportAt(project, ltbCase, x);
    };
    double f = 1.0;
    const double L = project.geometry.spanLength;
    if (startX <= 0.0 || valuerange::SamePlace(startX, 0.0))
        f = held(startX) ? 1.0 : 2.0;
    if (endX >= L || valuerange::SamePlace(endX, L))
        f = held(endX) ? 1.0 : 2.0;
    return f;
}

// Reads "u;v" into two finite numbers.
bool parsePair(const std::string& text, double& u, double& v)
{
    const auto semicolon = text.find(';');
    if (semicolon == std::string::npos)
        return false;
    const std::string first = text.substr(0, semicolon), second = text.substr(semicolon + 1);
    char* end = nullptr;
    u = std::strtod(first.c_str(), &end);
    if (end == first.c_str())
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    v = std::strtod(second.c_str(), &end);
    if (end == second.c_str())
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\r')
        ++end;
    return *end == '\0' && std::isfinite(u) && std::isfinite(v);
}

// The effective length after the load-position adjustment: the row of the
// user-interface texts for the case when those texts have the table and the
// row reads as two numbers, else the built-in table. Never below 1.0 mm.
double loadPositionLength(const QELPUU_data& project, int ltbCase, double Lef, double h)
{
    const int p = situationSettings(project).loadPosition;
    const KieliSanasto& texts = project.vocabulary;
    double u = 0.0, v = 0.0;
    const int group = 637 + ltbCase;
    if (texts.GetRowCount(638) >= 1 && p + 1 >= 1 && p + 1 <= texts.GetRowCount(group) &&
        parsePair(texts.GetText(group, p + 1), u, v)) {
        Lef = u * Lef + v * h;
    } else {
        // Loads on the compression edge lengthen Lef by 2h, on the other
        // edge shorten it by 0.5h.
        static const double adjust[2][6] = {{0.0, 2.0, 0.0, 2.0, 2.0, -0.5}, {0.0, 0.0, 2.0, 2.0, -0.5, 2.0}};
        if (p >= 1 && p <= 5)
            Lef += adjust[ltbCase == 1 ? 0 : 1][p] * h;
    }
    if (!(Lef > 0.0) || !std::isfinite(Lef))
        Lef = 1.0;
    return Lef;
}

// kcrit from the relative slenderness for bending.
double bendingFactor(double relative)
{
    if (relative <= 0.75)
        return 1.0;
    if (relative <= 1.4)
        return 1.56 - 0.75 * relative;
    return 1.0 / (relative * relative);
}

// The values of the compressed flange of a glued I profile (part 1 the top
// flange, 3 the bottom one) for its buckling as a column: fc,0,k, E0,05 and
// beta_c, the part material's own (variable 121) or else that of its
// material class. A part without fc,0,k or E0,05 gives no factor.
struct FlangeColumn {
    double fc = 0.0;
    double E = 0.0;
    double betaC = 0.2;
};

FlangeColumn gluedFlangeColumn(QELPUU_data& project, int part, double x)
{
    namespace pm = partmaterial;
    double values[26] = {};
    project.GluedPartValues(part, x, -1, 1, values, 2);
    FlangeColumn f;
    f.fc = values[pm::Element(pm::Fc0)];
    f.E = values[pm::Element(pm::E005)];
    const double own = values[pm::Element(pm::BetaC)];
    f.betaC = own > 0.0 ? own : classStraightness(project, project.SectionClass(project.sectionFamily, part));
    return f;
}

// The column formula of the I-joist and glued I branches at length L.
double flangeColumnFactor(double L, double b, double fc, double E, double betaC)
{
    if (!(b > 0.0) || !(E > 0.0) || !(fc > 0.0))
        return 0.0;
    const double lambda = std::sqrt(12.0) * L / b;
    const double relative = lambda / Pi * std::sqrt(fc / E);
    const double k = 0.5 * (1.0 + betaC * (relative - 0.3) + relative * relative);
    const double root = k * k - relative * relative;
    if (!(root >= 0.0))
        return 0.0;
    return std::min(1.0, usableOrFailing(1.0 / (k + std::sqrt(root))));
}

struct LtbValues {
    double factor = 1.0;
    double slenderness = 0.0;
    double length = 0.0;
    double critical = 0.0;
    double strength = 0.0;
    double Iz = 0.0;
    double W = 0.0;
    double It = 0.0;
};

} // namespace

void ColumnBucklingFactor(QELPUU_data& project, StabilityResult& result, int axis, const double* designValues,
                          const double* characteristicValues, const double* sectionReals, const int* sectionInts,
                          const BucklingSegment& segment)
{
    ColumnValues v;
    double lambda0 = 0.3;
    bool shortColumn = false;
    int method = whole(settingValue(project, setting::ColumnBucklingMethod));
    if (method == 3) {
        method = 1;
        lambda0 = 0.5;
        shortColumn = true;
    }
    const int family = project.sectionFamily;
    if ((method == 1 || method == 2) && (family == FamilyIJoist || family == FamilyRectangle)) {
        const double L = bucklingLength(situationSettings(project), axis, segment.endX - segment.startX);
        const int plies = sectionInts[0];
        if (family == FamilyIJoist)
            v = joistColumn(project, axis, method, L, lambda0, shortColumn, sectionReals, plies);
        else
            v = rectangleColumn(project, axis, method, L, lambda0, shortColumn, designValues, characteristicValues,
                                sectionReals, plies, segment);
    }
    v.factor = usableOrFailing(v.factor);
    if (v.factor > 1.0)
        v.factor = 1.0;
    result.Field(2) = v.factor;
    result.Field(3) = finiteOrZero(v.slenderness);
    result.Field(4) = finiteOrZero(v.relative);
    result.Field(5) = finiteOrZero(v.radius);
}

double LateralTorsionalBucklingFactor(QELPUU_data& project, StabilityResult& result, int ltbCase,
                                      const double* designValues, const double* characteristicValues,
                                      const double* sectionReals, const int* sectionInts, double startX,
                                      double endX)
{
    LtbValues v;
    const MitoitusAsetukset& s = situationSettings(project);
    const double setting = ltbCase == 1 ? s.ltbDistanceAbove : s.ltbDistanceBelow;
    const bool noLtb = setting == LtbDistanceFullySupported;
    const int family = project.sectionFamily;
    int method = whole(settingValue(project, setting::LateralBucklingMethod));
    if (method == 3)
        method = 1;
    const int plies = std::max(1, sectionInts[0]);
    const int material = project.materials.materialRow;

    // Segment length, doubled at a free member end.
    double Ls = endX - startX;
    if (setting == LtbDistanceSpans || setting == LtbDistanceLateralSupports)
        Ls *= endFactor(project, ltbCase, setting, startX, endX);
    double Lef = Ls;
    if (setting > 0.0)
        Lef = setting;
    else if (noLtb)
        Lef = 1.0;

    auto adjusted = [&](NumberedSetting sw, double L, double h) {
        return settingValue(project, sw) == 1.0 ? loadPositionLength(project, ltbCase, L, h) : L;
    };

    if (family == FamilyIJoist && (method == 1 || method == 2)) {
        const double h = sectionReals[1];
        Lef = adjusted(setting::LtbLoadAdjustIJoist, Lef, h);
        v.length = Lef;
        if (method == 1) {
            const double fc = tableValueOr(project, 131, 3, 28.0);
            const double E = tableValueOr(project, 131, 9, 11600.0);
            const double betaC = tableValueOr(project, 132, 1, 0.1);
            double b = sectionReals[0];
            if (plies > 1)
                b /= plies;
            const double Lref = adjusted(setting::LtbLoadAdjustIJoist, JoistReferenceLength, h);
            const double kref = flangeColumnFactor(Lref, b, fc, E, betaC);
            const double kLef = flangeColumnFactor(Lef, b, fc, E, betaC);
            v.factor = kref > 0.0 ? std::min(1.0, kLef / kref) : 0.0;
            if (noLtb)
                v.factor = 1.0;
        } else {
            const Qelvektori& table = project.bucklingFactors;
            if (table.rowCount >= 2) {
                const double EIz = sectionReals[6], EA = sectionReals[7];
                if (EIz > 0.0 && EA > 0.0) {
                    v.slenderness = Lef / std::sqrt(EIz / EA);
                    const int row = table.rowCount - 1;
                    bool found = true;
                    double yref = tableValue(table, row, JoistTableReferenceSlenderness, false, &found);
                    if (!found)
                        yref = 1.0;
                    double y = tableValue(table, row, v.slenderness, true, nullptr);
                    if (!(y > 0.0))
                        y = 1.0;
                    v.factor = std::min(1.0, yref / y);
                } else {
                    v.factor = 0.0;
                }
            }
        }
    } else if (family == FamilyRectangle && (method == 1 || method == 2)) {
        const int cls = project.SectionClass(1, 0);
        const bool separate = s.plyBeamMode == 1;
        double b = sectionReals[0];
        const double h = sectionReals[1];
        if (method == 1) {
            double E = designValues[E05];
            double factor84 = 0.0;
            if (project.materials.GetSectionValue(84, cls, factor84) != 1 || !(factor84 > 0.0))
                factor84 = 1.0;
            double G = designValues[Gmean] * factor84;
            const double g87 = project.MaterialTableValue(87, material, nullptr);
            if (g87 > 0.0)
                G = g87;
            G *= project.EvaluateMaterialFormula(11, -1.0, -1.0, 3000.0, 1, 1, plies, material);
            double sigmaM = characteristicValues[Fmyk];
            double c = 0.78;
            if (project.materials.Table().GetRowCount(88) >= material)
                c = project.MaterialTableValue(88, material, nullptr);
            double ca = 1.0, cb = 1.0, cz = 1.0, kt = 0.3333;
            double col = 0.0;
            auto column = [&](int k) {
                return project.materials.GetTableValue(90, material, k, col) == 1 && col > 0.0;
            };
            if (column(7)) {
                ca = 0.65;
                cb = characteristicValues[Fck] / col;
            }
            if (column(2))
                E = col;
            if (column(5)) {
                cz = characteristicValues[Fmzk] / col;
                sigmaM = col;
            }
            if (column(6))
                G = col;
            double gap = 0.0, t = 0.0;
            if (sectionReals[2] > 0.0 && plies == 2) {
                gap = sectionReals[2];
                t = sectionReals[3];
            }
            if (plies > 1 && separate && !(gap > 0.0 && plies == 2))
                b /= plies;
            if (gap == 0.0 && t == 0.0 && settingValue(project, setting::TorsionSeriesFormula) == 1.0 && b > 0.0) {
                double q = h / b;
                if (q > 1.0)
                    q = 1.0 / q;
                kt = (1.0 - 0.63 * q + 0.052 * SafePow(q, 5.0)) / 3.0;
            }
            int variant = whole(settingValue(project, setting::CriticalStressVariant));
            variant = whole(project.materials.Interpreter().Evaluator().GetVariableValue("Param305", variant));
            v.length = Lef;
            if (Lef > 0.0) {
                Lef = adjusted(setting::LtbLoadAdjustRectangular, Lef, h);
                v.length = Lef;
                const bool full = variant == 2 || (variant == 3 && G > 0.0);
                if (full) {
                    double Iz = plies * cz * h * b * b * b / 12.0;
                    double It = plies * ca * kt * h * b * b * b;
                    if (gap > 0.0 && t > 0.0) {
                        const double half = b / 2.0, arm = half + gap;
                        It = 2.0 * arm * arm * (h - t) * (h - t) / ((h - t) / half + arm / t);
                        Iz = half * half * half * h / 6.0 + 0.5 * half * h * arm * arm;
                    }
                    const double W = plies * cb * b * h * h / 6.0;
                    v.critical = Pi * std::sqrt(E * Iz * G * It) / (Lef * W);
                    v.Iz = Iz;
                    v.W = W;
                    v.It = It;
                } else {
                    v.critical = c * b * b * E / (h * Lef);
                }
                v.strength = sigmaM;
                if (!(v.critical > 0.0) || !std::isfinite(v.critical)) {
                    v.factor = 0.0;
                } else {
                    // kcrit by the member's own relative slenderness only. A
                    // short-beam rule of thumb (kcrit = 1.0 while Lef h <= 140 b^2)
                    // holds for softwood, where lambda,rel,m stays near 0.75 at that
                    // limit, but overstates stiffer and stronger materials (LVL by
                    // up to about 18 %): it may never give more than this.
                    v.slenderness = std::sqrt(sigmaM / v.critical);
                    v.factor = bendingFactor(v.slenderness);
                }
                if (noLtb)
                    v.factor = 1.0;
            }
        } else {
            const double E = designValues[Emean];
            double factor83 = 0.0;
            if (project.materials.GetSectionValue(83, cls, factor83) != 1 || !(factor83 > 0.0))
                factor83 = 1.0;
            const double G = designValues[Gmean] * factor83;
            if (plies > 1 && separate)
                b /= plies;
            const double sigmaM = designValues[Fmyk];
            v.length = Lef;
            v.strength = sigmaM;
            if (Lef > 0.0) {
                Lef = adjusted(setting::LtbLoadAdjustRectangular, Lef, h);
                v.length = Lef;
                double k = std::sqrt(E * G);
                if (!(k > 0.0))
                    k = 0.01;
                v.slenderness = std::sqrt(2.0 * Lef * h * sigmaM / (Pi * b * b * k));
                v.factor = std::isfinite(v.slenderness) ? std::min(1.0, bendingFactor(v.slenderness) * 1.1) : 0.0;
                if (noLtb)
                    v.factor = 1.0;
            }
        }
    } else if (family == FamilyGluedI) {
        // The compressed flange buckles sideways as a column of the flange
        // width (EN 1995-1-1 9.1.1, eq. 9.3): the top flange in case 1, the bottom
        // one in case 2, each with its own material.
        const FlangeColumn flange = gluedFlangeColumn(project, ltbCase == 1 ? 1 : 3, startX);
        int fam = 0, n = 0;
        double b = 0.0, h = 0.0;
        project.CurrentSectionDimensions(&fam, &b, &h, &n, 1, -1.0, 0);
        Lef = adjusted(setting::LtbLoadAdjustGluedI, Lef, h);
        v.length = Lef;
        v.factor = noLtb ? 1.0 : flangeColumnFactor(Lef, b, flange.fc, flange.E, flange.betaC);
    } else if (family == FamilyGluedBox) {
        // Parts: 1 the top flange, 2 the webs, 3 the bottom flange. The
        // compressed flange gives the bending strength: the top one in
        // case 1, the bottom one in case 2.
        double part1[26] = {}, part2[26] = {}, part3[26] = {};
        project.GluedPartValues(1, startX, -1, 1, part1, 2);
        project.GluedPartValues(2, startX, -1, 1, part2, 2);
        if (ltbCase != 1)
            project.GluedPartValues(3, startX, -1, 1, part3, 2);
        namespace pm = partmaterial;
        const double E1 = part1[pm::Element(pm::E005)], E8 = part1[pm::Element(pm::Emean)];
        const double G = part1[pm::Element(pm::G005)], E2 = part2[pm::Element(pm::E005)];
        int fam = 0, n = 0;
        double b = 0.0, h = 0.0;
        project.CurrentSectionDimensions(&fam, &b, &h, &n, 1, -1.0, 0);
        // The glued section's own values, not the library row: EI, the
        // flange thickness s1, the flange width s4 between the webs and the
        // width t of one web.
        double glued[18] = {};
        project.GluedSectionStiffness(1, startX, glued);
        const double R1 = glued[0], s1 = glued[1], s4 = glued[4], t = glued[5] / 2.0;
        const double It = 2.0 * b * b * (h - s1) * (h - s1) / ((h - s1) / t + b / s1);
        const double EIz = E2 * h * t * t * t / 6.0 + E1 * s1 * s4 * s4 * s4 / 6.0 + 0.5 * E2 * t * h * (s4 + t) * (s4 + t);
        const double sigmaM = ltbCase == 1 ? part1[pm::Element(pm::Fm)] : part3[pm::Element(pm::Fm)];
        v.length = Lef;
        v.strength = sigmaM;
        if (Lef > 0.0) {
            Lef = adjusted(setting::LtbLoadAdjustGluedBox, Lef, h);
            v.length = Lef;
            const double Mcrit = Pi * std::sqrt(EIz * G * It) / Lef;
            v.critical = Mcrit * h * E8 / (2.0 * R1);
            if (!(v.critical > 0.0) || !std::isfinite(v.critical)) {
                v.factor = 0.0;
            } else {
                v.slenderness = std::sqrt(sigmaM / v.critical);
                v.factor = bendingFactor(v.slenderness);
            }
            if (noLtb)
                v.factor = 1.0;
        }
    }

    // A compression edge held along its whole length has no buckling length:
    // the placeholder length of 1 mm (with the load-position addition) that
    // kept the formulas finite is no length of the member and is not reported.
    if (noLtb) {
        v.factor = 1.0;
        v.length = 0.0;
        v.critical = 0.0;
        v.slenderness = 0.0;
        v.Iz = v.W = v.It = 0.0;
    }
    v.factor = usableOrFailing(v.factor);
    if (v.factor > 1.0)
        v.factor = 1.0;
    result.Field(2) = v.factor;
    result.Field(3) = finiteOrZero(v.slenderness);
    result.Field(4) = finiteOrZero(v.length);
    result.Field(5) = finiteOrZero(v.critical);
    result.Field(6) = finiteOrZero(v.strength);
    result.Field(7) = finiteOrZero(v.Iz);
    result.Field(8) = finiteOrZero(v.W);
    result.Field(9) = finiteOrZero(v.It);
    return v.factor;
}
