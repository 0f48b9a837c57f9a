#include "HoleFactors.h"

#include "FireFactors.h"
#include "HoleSheetValues.h"
#include "PlacementRules.h"
#include "QELPUU_data.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int FamilyRectangle = 1;
constexpr double FarAway = 1000000.0;
// A hole or a notch with no remaining height keeps this much [mm], so that
// no area or modulus is 0.
constexpr double LeastHeight = 0.01;
// Least shear factors: a hole's and a notch's.
constexpr double LeastHoleFactor = 0.01;
constexpr double LeastCuttingFactor = 0.000001;

// A value as the member holds it, never rounded for display.
std::string real(double v)
{
    return num::roundTrip(std::isfinite(v) ? v : 0.0);
}

// Writes the variables of a formula set into the hole trace: a heading,
// one line per variable, a ruled line. A full trace group restarts and
// takes no block in that call.
void traceVariables(QELPUU_data& p, const char* heading, QEL_Kaava& k)
{
    if (!p.markers.traceMode)
        return;
    const std::string rule(40, '-');
    if (p.notes.GetRowCount(998) >= QELPUU_data::TraceLineLimit) {
        p.AddTraceLine(998, rule);  // restarts the group
        return;
    }
    p.AddTraceLine(998, heading);
    for (int i = 0; i < k.GetVariableCount(); ++i) {
        const std::string* name = k.GetVariableName(i);
        const std::string* value = k.GetVariableText(i);
        if (name && value)
            p.AddTraceLine(998, *name + " = " + *value);
    }
    p.AddTraceLine(998, rule);
}

} // namespace

namespace holesheet {

SectionSize SectionSizeFor(QELPUU_data& p, bool forHoles, double x)
{
    SectionSize size;
    const int family = p.sectionFamily;
    double b = 0.0, h = 0.0;
    if ((family == 0 || family == FamilyRectangle) && !(forHoles && p.StructureTypeCode() == 6)) {
        int ints[10] = {};
        double reals[25] = {};
        p.GetCurrentSectionRow(ints, reals);
        b = reals[0];
        h = reals[1];
    } else {
        int f = 0, n = 0;
        p.CurrentSectionDimensions(&f, &b, &h, &n, 1, x, 0);
    }
    if (b > 0.0 && std::isfinite(b))
        size.b = b;
    if (h > 0.0 && std::isfinite(h))
        size.h = h;
    return size;
}

double HoleCentreInSection(const QELPUU_data& p, int hole, double h)
{
    const FireEdgeLoss loss = FireEdgeLossOf(p);
    return p.holes.CentreHeight(hole, h + loss.top + loss.bottom) + (loss.bottom - loss.top) / 2.0;
}

void SetHoleVariables(QEL_Kaava& k, int slot, int shape, double width, double height, double x, double dy)
{
    const std::string s = std::to_string(slot);
    if (shape == 0)
        height = width;
    k.SetVariable("holeType" + s, std::to_string(shape + 1));
    k.SetVariable("hole" + s + "W", real(width));
    k.SetVariable("hole" + s + "H", real(height));
    k.SetVariable("hole" + s + "D", real(width));
    k.SetVariable("hole" + s + "X", real(x));
    k.SetVariable("hole" + s + "DY", real(dy));
}

void SetNoSecondHole(QEL_Kaava& k)
{
    k.SetVariable("holeType2", "2");
    for (const char* name : {"hole2W", "hole2H", "hole2D", "hole2DY"})
        k.SetVariable(name, real(0.0));
    k.SetVariable("hole2X", real(-9999.0));
}

int NearestOtherHole(const ReikaVektori& holes, double x, double width, int skip)
{
    int nearest = -1;
    double best = FarAway;
    for (int i = 0; i < holes.rowCount; ++i) {
        if (i == skip)
            continue;
        const double d = std::fabs(holes.GetReal(i, HoleReal::X) - x) - width / 2.0 -
                         holes.GetReal(i, HoleReal::Width) / 2.0;
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

} // namespace holesheet

double HoleShearFactor(QELPUU_data& project, int holeIndex, HoleCheckValues* values)
{
    QELPUU_data& p = project;
    const ReikaVektori& holes = p.holes;
    if (holeIndex < 0 || holeIndex >= holes.rowCount)
        return 1.0;
    ReikaLaskenta& sheet = p.holesSheet;
    QEL_Kaava& k = sheet.First();
    const double x = holes.GetReal(holeIndex, HoleReal::X);
    const holesheet::SectionSize size = holesheet::SectionSizeFor(p, true, x);
    const int shape = holes.GetInt(holeIndex, HoleInt::Shape);
    const double width = holes.GetReal(holeIndex, HoleReal::Width);

    k.SetVariable("WizardNr", std::to_string(p.StructureTypeCode()));
    k.SetVariable("profType", std::to_string(p.sectionFamily + 1));
    k.SetVariable("profB", real(size.b));
    k.SetVariable("profH", real(size.h));
    k.SetVariable("matgroup", std::to_string(p.SectionClass(1, 0)));
    k.SetVariable("holes", std::to_string(holes.rowCount));
    k.SetVariable("SC", std::to_string(p.materials.serviceClass));
    holesheet::SetHoleVariables(k, 1, shape, width, holes.GetReal(holeIndex, HoleReal::Height), x,
                                holesheet::HoleCentreInSection(p, holeIndex, size.h));
    // Hole 2 is always described, so that no neighbour of an earlier call
    // lingers in the sheet.
    const int other = holesheet::NearestOtherHole(holes, x, width, holeIndex);
    if (other >= 0)
        holesheet::SetHoleVariables(k, 2, holes.GetInt(other, HoleInt::Shape), holes.GetReal(other, HoleReal::Width),
                                    holes.GetReal(other, HoleReal::Height), holes.GetReal(other, HoleReal::X),
                                    holesheet::HoleCentreInSection(p, other, size.h));
    else
        holesheet::SetNoSecondHole(k);

    HoleCheckValues* v = values;
    if (v) {
        k.SetVariable("xlok", real((*v)[holecheck::LocalX]));
        k.SetVariable("VdkN", real((*v)[holecheck::Shear] * 0.001));
        k.SetVariable("MdkNm", real((*v)[holecheck::Moment] * 1e-6));
        k.SetVariable("ft90d", real((*v)[holecheck::Ft90d]));
    }
    sheet.RunRuleSet(121);
    double kv = sheet.RuleResult(301, 1);
    if (!(kv > 0.0) || !std::isfinite(kv))
        kv = LeastHoleFactor;

    if (v) {
        if (sheet.GetRowCount(311) > 2 && (*v)[holecheck::Switch] > 0.0) {
            k.SetVariable("VyMax", real((*v)[holecheck::Shear]));
            sheet.RunRuleSet(122);
            (*v)[holecheck::Shear] = std::ceil(sheet.RuleResult(311, 1) * 0.5);
            (*v)[holecheck::Moment] = std::ceil(sheet.RuleResult(311, 2));
            (*v)[holecheck::Ft90d] = std::ceil(sheet.RuleResult(311, 3));
        }
        if (sheet.GetRowCount(320) >= 1 && sheet.RuleResult(320, 1) > 0.0) {
            (*v)[holecheck::TensionAction] = sheet.RuleResult(321, 1);
            (*v)[holecheck::TensionResistance] = sheet.RuleResult(322, 1);
        }
        if (sheet.GetRowCount(330) >= 2 && sheet.RuleResult(330, 1) > 0.0)
            (*v)[holecheck::KTau] = sheet.RuleResult(330, 2);
    }
    traceVariables(p, "HOLE Kv-factor calculated:", k);
    return kv;
}

void HoleNetSection(QELPUU_data& project, int holeIndex, double& area1, double& area2, double& area3,
                    double& weakModulus, double& strongModulus, HoleSectionValues& sectionValues)
{
    QELPUU_data& p = project;
    const ReikaVektori& holes = p.holes;
    if (p.sectionFamily != FamilyRectangle || holeIndex < 0 || holeIndex >= holes.rowCount)
        return;
    const double threshold = SettingValue(p.settings, setting::LargeHoleSize);
    const double relative = SettingValue(p.settings, setting::LargeHoleRelativeSize);
    const double eccentricity = SettingValue(p.settings, setting::RectangularHoleEccentricity);

    const int shape = holes.GetInt(holeIndex, HoleInt::Shape);
    const double W = holes.GetReal(holeIndex, HoleReal::Width);
    const double H = shape == 0 ? W : holes.GetReal(holeIndex, HoleReal::Height);
    const double xHole = holes.GetReal(holeIndex, HoleReal::X);
    const double S = shape == 0 ? W : std::sqrt(W * W + H * H);
    int family = 0, plies = 0;
    double b = 0.0, h = 0.0;
    p.CurrentSectionDimensions(&family, &b, &h, &plies, 1, xHole, 0);
    const double e = holesheet::HoleCentreInSection(p, holeIndex, h);
    const double xCheck = sectionValues[0];

    auto unchanged = [&]() {
        for (int f = 0; f < 4; ++f)
            sectionValues[static_cast<std::size_t>(f)] = strongModulus;
        sectionValues[4] = 0.0;
        sectionValues[5] = 0.0;
    };
    if (!(S >= threshold || S >= relative * h)) {
        unchanged();
        return;
    }
    const double net = h > H ? b * (h - H) : b * LeastHeight;
    area1 = area2 = area3 = net;
    if (!(h > H)) {
        strongModulus = b * LeastHeight * LeastHeight / 6.0;
        weakModulus = LeastHeight * b * b / 6.0;
        unchanged();
        return;
    }
    const double g = std::clamp((h - H) / 2.0 + e, 0.0, h);  // above the hole
    const double m = std::clamp((h - H) / 2.0 - e, 0.0, h);  // below the hole
    const double z = ((h - g / 2.0) * b * g + b * m * m / 2.0) / (b * (h - H));  // centroid from the lower edge
    const double zt = h - z;
    const double I = b * g * g * g / 12.0 + b * m * m * m / 12.0 + b * g * (zt - g / 2.0) * (zt - g / 2.0) +
                     b * m * (z - m / 2.0) * (z - m / 2.0);
    const double zMax = std::max(z, zt);
    strongModulus = zMax > 0.0 ? I / zMax : b * LeastHeight * LeastHeight / 6.0;
    weakModulus = b * b * (h - H) / 6.0;
    sectionValues[0] = z > 0.0 ? I / z : 0.0;
    sectionValues[1] = zt > 0.0 ? I / zt : 0.0;
    sectionValues[2] = b * m * m / 6.0;
    sectionValues[3] = b * g * g / 6.0;
    sectionValues[4] = 0.0;
    sectionValues[5] = 0.0;
    if (shape == 1 && std::fabs(xHole - xCheck) <= 0.1 * W && eccentricity != 0.0 && m + g > 0.0) {
        sectionValues[4] = W * m / (m + g) * 0.5;
        sectionValues[5] = W * g / (g + m) * 0.5;
    }
}

double CuttingShearFactor(QELPUU_data& project, int cuttingIndex, const CuttingCheckValues& values)
{
    QELPUU_data& p = project;
    ReikaLaskenta& sheet = p.holesSheet;
    QEL_Kaava& k = sheet.Second();
    using namespace cuttingcheck;
    k.SetVariable("SC", std::to_string(p.materials.serviceClass));
    k.SetVariable("xlok", real(values[LocalX]));
    k.SetVariable("VdkN", real(values[Shear] * 0.001));
    k.SetVariable("MdkNm", real(values[Moment] * 1e-6));
    k.SetVariable("profHuncutted", real(values[RemainingHeight]));
    k.SetVariable("ifactorTOP", real(values[TopFactor]));
    k.SetVariable("ifactorBOTTOM", real(values[BottomFactor]));
    k.SetVariable("CuttingTOP", real(values[TopDepth]));
    k.SetVariable("CuttingBOTTOM", real(values[BottomDepth]));

    // The notch's own row describes it to the sheet (its variables stay set).
    const LoviVektori& notches = p.notches;
    if (cuttingIndex >= 0 && cuttingIndex < notches.rowCount) {
        const CuttingRecord record{static_cast<double>(notches.GetInt(cuttingIndex, NotchInt::Type)),
                                   notches.GetReal(cuttingIndex, NotchReal::X),
                                   notches.GetReal(cuttingIndex, NotchReal::D1),
                                   notches.GetReal(cuttingIndex, NotchReal::D2),
                                   notches.GetReal(cuttingIndex, NotchReal::Angle),
                                   static_cast<double>(cuttingIndex)};
        CuttingPlacementRules(p, nullptr, 1, &record);
    }
    sheet.RunRuleSet(521);
    double kv = sheet.RuleResult(701, 1);
    if (!(kv > 0.0) || !std::isfinite(kv))
        kv = LeastCuttingFactor;
    traceVariables(p, "CUTTINGS: Kv-factor calculated", k);
    return kv;
}

void CuttingNetSection(QELPUU_data& project, const CuttingCheckValues& values, double& area1, double& area2,
                       double& area3, double& weakModulus, double& strongModulus)
{
    QELPUU_data& p = project;
    if (p.sectionFamily != FamilyRectangle)
        return;
    using namespace cuttingcheck;
    const double option = SettingValue(p.settings, setting::SteepNotchOption);
    int family = 0, plies = 0;
    double b = 0.0, h = 0.0;
    p.CurrentSectionDimensions(&family, &b, &h, &plies, 1, values[LocalX], 0);
    if (values[BottomDepth] + values[TopDepth] < 0.0)
        return;
    const double hr = values[RemainingHeight];
    const double A = hr > 0.0 ? b * hr : b * LeastHeight;
    area1 = std::min(area1, A);
    area2 = std::min(area2, A);
    area3 = std::min(area3, A);
    if (hr > 0.0) {
        const double hm = option == 1.0 && values[ModulusHeight] > 0.0 ? values[ModulusHeight] : hr;
        strongModulus = b * hm * hm / 6.0;
        weakModulus = hr * b * b / 6.0;
    } else {
        strongModulus = b * LeastHeight * LeastHeight / 6.0;
        weakModulus = LeastHeight * b * b / 6.0;
    }
}
