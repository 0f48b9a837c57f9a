// Self weight of the current section, the parameters an automation call
// derives from the profile name and formulas, and the header line of the
// printouts.
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "textcase.h"
#include "SectionFamilies.h"
#include "SelfWeightLine.h"

#include "TextParsing.h"
#include "numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>
#include <utility>

using namespace sectionfamily;

namespace {

// Density (variable 125) of a part's material; 510 when it is not found.
double PartDensity(QELPUU_data& p, int family, int part)
{
    // The lookup writes to its own variable, so a part with no material number or a failed lookup
    // keeps the 510.
    double rho = 510.0;
    const int material = PartMaterial(p, family, part);
    double value = 0.0;
    if (material > 0 &&
        p.materials.GetVariable(part, material, partmaterial::Density, nullptr, &value, nullptr, family))
        rho = value;
    return rho;
}

// A project text that says something (not empty, " ", "?" or " ?").
bool Given(const std::string& text)
{
    return !(text.empty() || text == " " || text == "?" || text == " ?");
}

} // namespace

// Gives the self weight as (position, load) points along the span for a straight line between
// them. Of tapered4 it uses the start, middle and end values that SelfWeight fills in. With a span
// of 6000, a negative middle position and values 0.2, 0.4, 0.2 the points are (0, 0.2), (3000,
// 0.4), (6000, 0.2).
std::vector<std::pair<double, double>> SelfWeightLine(const QELPUU_data& p, double w, const double tapered4[4])
{
    const double L = p.geometry.spanLength;
    if (p.StructureTypeCode() != 6 || (tapered4[0] == 0.0 && tapered4[2] == 0.0))
        return {{0.0, w}, {L, w}};
    std::vector<std::pair<double, double>> line = {{0.0, tapered4[0]}, {L, tapered4[2]}};
    const double xm = p.taperedValues[6] < 0.0 ? L / 2.0 : p.taperedValues[6];
    // The middle point must lie strictly inside the span, otherwise two points would share one
    // position.
    if (static_cast<int>(p.taperedValues[1]) != 0 && xm > 0.0 && xm < L)
        line.insert(line.begin() + 1, {xm, tapered4[1]});
    return line;
}

// Puts the self weight, or the mass when unitMode is not 0, in value and returns the load case it
// belongs to, 0 when it is not taken as a dead load. A unitMode of -1 also stores the results in
// both units, which the fire situation reads back, so that call has to come before a fire
// calculation. For a tapered member, tapered4 receives start, middle, end and total.
int QELPUU_data::SelfWeight(double& value, int unitMode, double* tapered4)
{
    sectionStatus_ = 0;
    double g = setting::Gravity.fallback, f = setting::SelfWeightFactor.fallback, caseSetting = 0.0;
    Setting(setting::Gravity, g);
    Setting(setting::SelfWeightFactor, f);
    int result = 0;
    if (selfWeightAsDeadLoad == 1)
        result = Setting(setting::SelfWeightLoadCase, caseSetting) ? static_cast<int>(std::floor(caseSetting))
                                                             : setting::SelfWeightLoadCase.FallbackInt();
    const bool mass = unitMode != 0;
    const bool tapered = StructureTypeCode() == 6;

    // This branch returns before the store at the end, so a fire call with unitMode -1 leaves the
    // kept values untouched.
    if (designSituation == 2) {
        // Fire design works with the self weight of the normal situation.
        const std::size_t base = mass ? 5 : 0;
        // Masses lie five places after the weights, and a tapered member reports its middle value:
        // a tapered mass is read from index 5 + 1 = 6.
        value = selfWeightValues[base + (tapered ? 1 : 0)];
        if (tapered && tapered4)
            for (std::size_t i = 0; i < 4; ++i)
                tapered4[i] = selfWeightValues[base + i];
        return result;
    }

    std::array<double, 10> stored{};
    // Turns kN/m into kg/m: with g = 9.81, 0.0675 kN/m is about 6.9 kg/m. A g that is not positive
    // gives mass 0 instead of a division by zero.
    const double toMass = g > 0.0 ? 1000.0 / g : 0.0;
    if (tapered) {
        const double L = geometry.spanLength;
        const int type = static_cast<int>(taperedValues[1]);
        double xm = taperedValues[6];
        if (xm < 0.0)
            xm = L / 2.0;
        // Type 0 has no separate middle point; the middle sample is moved to the end, so qm equals
        // qL and the value returned is that of the end section.
        if (type == 0)
            xm = L;
        const double positions[3] = {0.0, xm, L};
        double weights[3] = {};
        for (int i = 0; i < 3; ++i) {
            double B = 0.0, H = 0.0;
            CurrentSectionDimensions(nullptr, &B, &H, nullptr, 0, positions[i], 0);
            // Done once, ahead of the first density lookup, which reads materials.materialRow; the
            // rectangle below keeps the same order.
            if (i == 0)
                SetDesignVariables(0);
            const double rho = MaterialTableValue(25, materials.materialRow, nullptr);
            // Width and height go from mm to m, and the last 0.001 turns N/m into kN/m.
            weights[i] = g * rho * (B * 0.001) * (H * 0.001) * 0.001;
        }
        const double q0 = weights[0], qm = weights[1], qL = weights[2];
        // Sums the trapezoids between the sampled sections, with lengths in metres. For 0.2, 0.4,
        // 0.2 kN/m and a middle at 3000 of 6000 this is 0.3 * 3 + 0.3 * 3 = 1.8 kN.
        const double total = type != 0 ? (q0 + qm) / 2.0 * xm * 0.001 + (qm + qL) / 2.0 * (L - xm) * 0.001
                                       : (q0 + qL) / 2.0 * L * 0.001;
        const double scale = mass ? toMass : 1.0;
        if (tapered4) {
            tapered4[0] = q0 * scale;
            tapered4[1] = qm * scale;
            tapered4[2] = qL * scale;
            tapered4[3] = total * scale;
        }
        value = qm * scale;
        // Both units are kept whatever unitMode asks for, as a later fire call may want either.
        // Places 4 and 9 stay 0.
        stored = {q0, qm, qL, total, 0.0, q0 * toMass, qm * toMass, qL * toMass, total * toMass, 0.0};
    } else {
        double weight = 0.0, massValue = 0.0;
        bool massGiven = false;
        SectionLibrary* lib = Library(*this, sectionFamily);
        // Without a section every column reads as 0, so the formulas below run unchanged and give
        // a weight of 0.
        const bool valid = lib && lib->HasSection();
        const int row = valid ? lib->activeRow : 0;
        auto r = [&](int column) { return valid ? lib->GetReal(row, column) : 0.0; };
        switch (sectionFamily) {
        case IJoist: {
            const int n = valid ? lib->GetInt(row, JoistInt::Type) : 0;
            double rhoF = 0.0, rhoW = 0.0;
            materials.GetSectionValue(132, 13, rhoF);
            materials.GetSectionValue(132, 14, rhoW);
            // The web area is the height between the flanges times n webs. With height 300, Third
            // 39, web thickness 10 and n = 1 it is (300 - 78) * 10 = 2220 mm2.
            weight = ((r(JoistReal::Height) - 2.0 * r(JoistReal::Third)) * n * g * rhoW * r(JoistReal::WebThickness) +
                      2.0 * g * rhoF * r(JoistReal::Width) * r(JoistReal::Third)) * 1e-9;
            break;
        }
        case Rectangle: {
            SetDesignVariables(0);
            const double rho = MaterialTableValue(25, materials.materialRow, nullptr);
            weight = g * rho * r(ProfileReal::Width) * r(ProfileReal::Height) * 1e-9;
            break;
        }
        case Ribbed: case Boxed: case SemiBoxed: {
            const int family = sectionFamily;
            const double rhoA = PartDensity(*this, family, 1);
            const double rhoB = PartDensity(*this, family, 2);
            const double rhoC = HasBottomFlange(family) ? PartDensity(*this, family, 3) : 510.0;
            LaattaPalkkiVektori::PartWidths w{};
            if (valid)
                SlabLibrary(*this, family)->GetPartWidths(row, w);
            // The weight covers one rib with the flange parts beside it, per metre of rib: w[0] is
            // the rib, w[1] and w[2] the top parts, w[3] and w[4] the bottom parts. The mass below
            // is instead summed over the whole element.
            weight = g * (rhoA * (w[1] + w[0] + w[2]) * r(SlabReal::TopThickness) +
                          rhoB * w[0] * r(SlabReal::RibHeight) +
                          rhoC * (w[0] + w[3] + w[4]) * r(SlabReal::BottomThickness)) * 1e-9;
            const int e = valid ? lib->GetInt(row, SlabInt::RibCount) : 0;
            double m = rhoA * r(SlabReal::Width) * r(SlabReal::TopThickness) +
                       rhoB * r(SlabReal::FirstRibWidth) * r(SlabReal::RibHeight);
            if (e > 1)
                m += rhoB * r(SlabReal::LastRibWidth) * r(SlabReal::RibHeight);
            // The first and last ribs have widths of their own, so only the remaining ones count
            // here: four ribs give one first, one last and two middle.
            if (e > 2)
                m += (e - 2) * rhoB * r(SlabReal::MiddleRibWidth) * r(SlabReal::RibHeight);
            if (family == Boxed)
                m += rhoC * r(SlabReal::BottomWidth) * r(SlabReal::BottomThickness);
            if (HasBottomFlange(family)) {
                double s = r(SlabReal::EdgeStrip) * (e > 1 ? 2.0 : 1.0);
                if (e > 2)
                    s += (e - 2) * r(SlabReal::MiddleStrip);
                m += rhoC * s * r(SlabReal::BottomThickness);
            }
            m *= 1e-6;
            // Mass per area of the element: an element of no width has none.
            if (r(SlabReal::Width) > 0.0) {
                // m is in kg per metre of length here, so dividing by the width in metres gives
                // kg/m2: 60 kg/m over a width of 2400 is 25 when f is 1.
                massValue = f * m / (r(SlabReal::Width) * 0.001);
            } else {
                massValue = 0.0;
                sectionStatus_ = SectionInvalid;
            }
            // Keeps this mass per area from being replaced by the weight converted to kg/m.
            massGiven = true;
            break;
        }
        case GluedI: case GluedBox: {
            const double rho1 = PartDensity(*this, sectionFamily, 1);
            const double rho2 = PartDensity(*this, sectionFamily, 2);
            const double rho3 = PartDensity(*this, sectionFamily, 3);
            if (sectionFamily == GluedI)
                weight = g * (2.0 * rho1 * r(GluedReal::TopFlangeHeight) * r(GluedReal::FlangeWidth) +
                              rho2 * r(GluedReal::Height) * r(GluedReal::WebWidth) +
                              2.0 * rho3 * r(GluedReal::BottomFlangeHeight) * r(GluedReal::FlangeWidth)) * 1e-9;
            else
                weight = g * (rho1 * r(GluedReal::FlangeWidth) * r(GluedReal::TopFlangeHeight) +
                              2.0 * rho2 * r(GluedReal::WebWidth) * r(GluedReal::Height) +
                              rho3 * r(GluedReal::FlangeWidth) * r(GluedReal::BottomFlangeHeight)) * 1e-9;
            break;
        }
        default:
            break;
        }
        if (!massGiven)
            massValue = weight * toMass;
        // Checked after the conversion, so that an overflow in either unit clears both and marks
        // the section invalid.
        if (!std::isfinite(weight) || !std::isfinite(massValue)) {
            weight = massValue = 0.0;
            sectionStatus_ = SectionInvalid;
        }
        value = mass ? massValue : weight;
        stored[0] = weight;
        stored[5] = massValue;
    }
    if (unitMode == -1)
        selfWeightValues = stored;
    return result;
}

// Fills in parameters in two passes: first the formulas of the automation table, then, if the
// setting asks for it, rules read from the profile name. The second pass sees the results of the
// first and may overwrite them.
void QELPUU_data::DeriveProfileParameters(Qellukuparivektori& params, const std::string& materialName,
                                          const std::string& profileName)
{
    double setting = 0.0;
    Setting(setting::JoistValuesFromName, setting);
    const int s = static_cast<int>(std::trunc(setting));
    // A profile name of one character or none counts as missing, and the material name stands in.
    const std::string name = profileName.size() > 1 ? profileName : materialName;

    QEL_Kaava evaluator;
    // The formulas see the parameters as P plus the key, with six decimals. Results go to params
    // only, so a later formula still works with the values given at the start.
    for (int i = 0; i < params.count; ++i)
        evaluator.AddVariable("P" + std::to_string(params.keys[static_cast<std::size_t>(i)]),
                              num::fixed(params.values[static_cast<std::size_t>(i)], 6));
    const int lines = automationNames.GetRowCount(1001);
    for (int i = 1; i <= lines; ++i) {
        long long key = 0;
        if (!num::parseInt(Trim(automationNames.GetRow(1001, i)), key) || key <= 0)
            continue;
        // Keys and formulas are paired by row number; a key with no formula in its row is passed
        // over.
        if (automationNames.GetRowCount(1011) < i)
            continue;
        int code = 0;
        const double value = evaluator.Calculate(automationNames.GetRow(1011, i), &code);
        // A formula that gives no value leaves the parameter as it was.
        if (code == QEL_Kaava::Value)
            params.SetOrAdd(static_cast<int>(key), value);
    }

    if (s != 1)
        return;
    // An absent parameter reads as 0, which matches none of the cases below.
    auto rounded = [&](int key) {
        double v = 0.0;
        return params.Get(key, v) ? static_cast<int>(std::lround(v)) : 0;
    };
    const int p144 = rounded(144), p161 = rounded(161);
    // With 161 = 1 and 144 = 1 the name "2xZLT-36" sets 163 to 2 and 147 to 36. A name with none
    // of the prefixes leaves 163 alone, while 147 becomes 39 unless the ending says otherwise.
    if (p161 == 1) {
        if (textcase::startsWithIgnoreCase(name, "ZLT"))
            params.SetOrAdd(163, 1.0);
        else if (textcase::startsWithIgnoreCase(name, "2xZLT"))
            params.SetOrAdd(163, 2.0);
        else if (textcase::startsWithIgnoreCase(name, "3xZLT"))
            params.SetOrAdd(163, 3.0);
        if (p144 == 1) {
            params.SetOrAdd(147, 39.0);
            if (textcase::endsWithIgnoreCase(name, "-36"))
                params.SetOrAdd(147, 36.0);
            else if (textcase::endsWithIgnoreCase(name, "-39"))
                params.SetOrAdd(147, 39.0);
        }
    } else if (p161 == 2) {
        if (textcase::startsWithIgnoreCase(name, "2x"))
            params.SetOrAdd(163, 2.0);
        else if (textcase::startsWithIgnoreCase(name, "3x"))
            params.SetOrAdd(163, 3.0);
    }
}

void QELPUU_data::PrintoutHeaderText(int kind, int variant, std::string* out) const
{
    std::string header;
    if (kind == 2 && variant == 1) {
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        localtime_r(&now, &today);
        // The month counts from 0 and the year from 1900, hence the additions; day and month are
        // not padded with zeros.
        const std::string date = std::to_string(today.tm_mday) + "." + std::to_string(today.tm_mon + 1) + "." +
                                 std::to_string(today.tm_year + 1900);
        header = vocabulary.GetPrintText(101, 1);
        double setting = 0.0;
        if (Setting(setting::PrintoutHeaderRuled, setting) && setting > 0.0) {
            const std::string rule = "=====================";
            std::string middle;
            const bool site = Given(projectTexts[2]);
            if (site)
                middle += " " + projectTexts[2];
            if (Given(geometry.memberName))
                middle += (site ? " - " : " ") + geometry.memberName;
            // The parts given are joined by " - " and the date always comes last: " Site - Member
            // - date ", " Member - date " or just " date ".
            middle += (middle.empty() ? " " : " - ") + date;
            middle += " ";
            // The ruled line replaces the vocabulary text entirely.
            header = rule + middle + rule;
        }
    } else {
        header = "SPECIAL TEXT NOT FOUND";
    }
    // The header is one printout line of at most 255 characters.
    if (header.size() > 255)
        header.resize(255);
    if (out)
        *out = header;
}
