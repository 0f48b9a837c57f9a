// Every labelled value of the ultimate checks in the design tree, the
// result text and the printout against the value of that name as the checks
// took it.
//
// A shipped beam (with lateral-torsional buckling and bearing lengths), the
// shipped column, a glulam beam with a hole and a beam with a notch are
// designed in the normal and the fire situation. The walk takes every line
// that reads "label = number": in the design tree the details below the
// ultimate checks, the location checks and the largest forces (and the
// material design values of the normal situation); in the result text the
// detail lines of the design section and the bearing factors of the support
// reactions; and every "label<TAB>number" row of the structure section's
// material table (normal situation). The printout prints these sections as
// they are. Each label must be a name known below, and its number must be
// the value of that name worked out here: from its definition (section
// values, size factors, the hole and notch formulas, the bearing rules) or,
// for the stability factors, from the same factor functions and inputs the
// checks call in that situation. A label the walk does not know fails, so
// that a new line comes with its meaning.
//
// The fire situation's strength rows of the structure section are the fire
// strengths' own business and are not walked here.
#include "BucklingFactors.h"
#include "CheckDispatch.h"
#include "CombinationResults.h"
#include "DesignServices.h"
#include "HoleFactors.h"
#include "ResultFile.h"
#include "resultsfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif

using namespace resultstest;

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Scenario {
    const char* name;
    std::function<void(QELPUU_data&)> make;
};

void Open(QELPUU_data& p, const std::string& file)
{
    std::string message;
    ASSERT_GE(p.LoadInputFile(file, &message), 0) << message;
    ASSERT_TRUE(p.profiles.HasSection());
}

// A section row of its own, b x h.
void UseSection(QELPUU_data& p, double b, double h)
{
    p.profiles.Clear();
    p.profiles.AddRowFromText(Format("R;1;1;%.1f;%.1f;0;0;0;0;0;0;0;0", b, h));
    p.profiles.activeRow = 0;
}

void SupportWidths(QELPUU_data& p, double width)
{
    for (int r = 0; r < p.geometry.rowCount; ++r)
        if (p.geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            p.geometry.SetReal(r, GeometryReal::Width, width);
}

// R30 from both sides and below, the top covered.
void Fire30(QELPUU_data& p)
{
    p.fire.fireReals[1] = 30.0;
    p.fire.fireInts[1] = 1;
    p.fire.fireInts[2] = 0;
    p.fire.fireInts[3] = 1;
    p.fire.fireInts[4] = 1;
    p.fire.fireInts[11] = 1;
    p.fireSettings.situationActive = 1;
}

// The number at the start of text and its decimals.
bool Number(const std::string& text, double& value, int& decimals)
{
    static const std::regex number(R"(^\s*(-?[0-9]+)(\.([0-9]+))?)");
    std::smatch m;
    if (!std::regex_search(text, m, number))
        return false;
    value = std::stod(m.str(0));
    decimals = m[3].matched ? static_cast<int>(m[3].length()) : 0;
    return true;
}

// One labelled value as shown, where it was found.
struct Shown {
    std::string where;
    std::string label;
    double value = 0.0;
    int decimals = 0;
    double x = 0.0;  // the position of the check it belongs to [mm]
};

// "label = number ..." (or "label=number" inside a detail line's brackets).
bool LabelledLine(const std::string& text, const std::string& separator, std::string& label, double& value,
                  int& decimals)
{
    const std::size_t at = text.find(separator);
    if (at == std::string::npos)
        return false;
    label = text.substr(0, at);
    while (!label.empty() && label.front() == ' ')
        label.erase(label.begin());
    return !label.empty() && Number(text.substr(at + separator.size()), value, decimals);
}

double PositionIn(const std::string& text)
{
    const std::size_t at = text.rfind("x = ");
    return at == std::string::npos ? 0.0 : std::atof(text.c_str() + at + 4);
}

// The tree lines below the ultimate-limit-state and location branches of a
// situation (and its material values when asked), as labelled values.
void TreeValues(const DesignNode& node, const std::string& path, bool walked, bool materials, double x,
                std::vector<Shown>& out)
{
    for (const auto& child : node.children) {
        const std::string& text = child->text;
        bool inside = walked || text.rfind("Ultimate limit states", 0) == 0 ||
                      text.rfind("Holes, notches, hinges and user points", 0) == 0 ||
                      (materials && text == "Material design values");
        if (text.rfind("Serviceability limit states", 0) == 0)
            inside = false;
        Shown s;
        if (inside && child->picture == PictureInformation && LabelledLine(text, " = ", s.label, s.value, s.decimals)) {
            s.where = path + " > " + text;
            s.x = text.find(", x = ") != std::string::npos ? PositionIn(text) : x;
            out.push_back(s);
        }
        const double childX = child->picture != PictureInformation && text.find("x = ") != std::string::npos
                                  ? PositionIn(text)
                                  : x;
        TreeValues(*child, path + " > " + text.substr(0, 40), inside, materials, childX, out);
    }
}

// The situation's values by their names.
struct Expected {
    QELPUU_data& p;
    bool fire;
    double b = 0.0, h = 0.0;
    std::vector<StabilityResult> lateral;           // every span segment, case 1 and 2
    std::vector<std::pair<double, double>> columns;  // kc and i of every segment and axis
    std::vector<std::vector<double>> forces;        // rows of every ultimate combination: x, N, Vy, Vz, T, My, Mz
    double largest[6] = {};

    explicit Expected(QELPUU_data& project, bool fireSituation) : p(project), fire(fireSituation)
    {
        int ints[10] = {};
        double reals[25] = {}, design[11] = {}, characteristic[11] = {};
        p.GetCurrentSectionRow(ints, reals);
        b = reals[0];
        h = reals[1];
        p.DesignStrength(1, p.materials.serviceClass, design, 1);
        p.DesignStrength(1, p.materials.serviceClass, characteristic, 2);
        std::vector<double> bounds{0.0, p.geometry.spanLength};
        for (int r = 0; r < p.geometry.rowCount; ++r)
            if (p.geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
                bounds.push_back(p.geometry.GetReal(r, GeometryReal::X));
        std::sort(bounds.begin(), bounds.end());
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
            if (!(bounds[k + 1] - bounds[k] > 0.1))
                continue;
            for (int ltbCase : {1, 2}) {
                StabilityResult r;
                LateralTorsionalBucklingFactor(p, r, ltbCase, design, characteristic, reals, ints, bounds[k],
                                               bounds[k + 1]);
                lateral.push_back(r);
            }
            for (int axis : {1, 2}) {
                StabilityResult r;
                ColumnBucklingFactor(p, r, axis, design, characteristic, reals, ints,
                                     BucklingSegment{bounds[k], bounds[k + 1]});
                columns.emplace_back(r.Factor(), r.Field(5));
            }
        }
        const KuormaYhdVektori& c = p.workingLoads.combinations;
        for (int a = 0; a < c.CountCombinations(-1); ++a) {
            const int header = c.HeaderRow(a);
            if (header < 0 || c.GetInt(header, CombinationInt::DesignType) != DesignUltimate)
                continue;
            Qelvektori table(20, 20);
            table.SetColumns(0, 0, ForceReal::Count);
            CalcCombinationForces(p, a, -1, table);
            for (int r = 0; r < table.rowCount; ++r) {
                std::vector<double> row(ForceReal::Count);
                for (int k = 0; k < ForceReal::Count; ++k)
                    row[static_cast<std::size_t>(k)] = table.GetReal(r, k);
                for (int k = 0; k < 6; ++k)
                    largest[k] = std::max(largest[k], std::fabs(row[static_cast<std::size_t>(k + 1)]));
                forces.push_back(row);
            }
        }
    }

    std::vector<double> Field(int n) const
    {
        std::vector<double> v;
        for (const StabilityResult& r : lateral)
            v.push_back(r.Field(n));
        return v;
    }

    // Forces of column k (1 N .. 6 Mz) at x in every ultimate combination.
    std::vector<double> ForcesAt(int k, double x, double scale) const
    {
        std::vector<double> v;
        for (const auto& row : forces)
            if (std::fabs(row[0] - x) < 0.6)
                v.push_back(std::fabs(row[static_cast<std::size_t>(k)]) * scale);
        return v;
    }

    // Characteristic value of material channel c (1-based) and the size
    // factor of EN 1995-1-1 3.2-3.4 for the depth d.
    double Characteristic(int c) const
    {
        return p.materials.GetStrengthValue(c, p.designCodeVersion, p.materials.materialRow, 1,
                                            p.materials.serviceClass, 2);
    }
    double SizeFactor(double d) const
    {
        switch (p.materials.GetKmodClass(p.designCodeVersion, p.materials.materialRow)) {
        case 1:
            return std::clamp(std::pow(150.0 / d, 0.2), 1.0, 1.3);
        case 2:
            return std::clamp(std::pow(600.0 / d, 0.1), 1.0, 1.1);
        default:
            return std::min(std::pow(300.0 / d, d > 300.0 ? 0.15 : 0.12), 1.1);
        }
    }
    double Kmod() const
    {
        const int d = p.DurationClassOfCase(p.designCodeVersion, 0, -1);
        return p.materials.GetKmod(1, p.materials.materialRow, d, p.materials.serviceClass);
    }
    double Gamma() const { return p.materials.GetPartialFactor(1, p.materials.materialRow); }
    double G05() const { return p.MaterialTableValue(87, p.materials.materialRow, nullptr); }

    // EN 1995-1-1 6.1.5: kc,90 and lef of every support with a bearing
    // length (end supports at the member's ends).
    void Bearing(std::vector<double>& kc90, std::vector<double>& lef) const
    {
        std::vector<std::pair<double, double>> supports;
        for (int r = 0; r < p.geometry.rowCount; ++r)
            if (p.geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
                supports.emplace_back(p.geometry.GetReal(r, GeometryReal::X),
                                      p.geometry.GetReal(r, GeometryReal::Width));
        const int cls = p.materials.GetKmodClass(p.designCodeVersion, p.materials.materialRow);
        for (const auto& [x, l] : supports) {
            double clear = 0.0;
            for (const auto& [y, w] : supports)
                if (y != x && (clear == 0.0 || std::fabs(y - x) - w / 2.0 - l / 2.0 < clear))
                    clear = std::fabs(y - x) - w / 2.0 - l / 2.0;
            const double toEnd = std::max(std::min(x, p.geometry.spanLength - x) - l / 2.0, 0.0);
            const bool end = supports.size() < 3 || x == supports.front().first || x == supports.back().first;
            const double cEnd = end ? std::min(30.0, toEnd) : std::min(30.0, clear / 2.0);
            const double cSpan = std::min(30.0, clear / 2.0);
            lef.push_back(l + std::min(cEnd, l) + std::min(cSpan, l));
            double k = 1.0;
            if (clear > 2.0 * h)
                k = cls == 1 ? 1.5 : cls == 2 && l <= 400.0 ? 1.75 : 1.0;
            kc90.push_back(k);
        }
    }

    // The values a label names; nullopt for a label the walk does not know.
    std::optional<std::vector<double>> Of(const std::string& label, double x) const
    {
        const double q = std::min(b, h) / std::max(b, h);
        const double kt = (1.0 - 0.63 * q + 0.052 * std::pow(q, 5.0)) / 3.0;
        using V = std::vector<double>;
        // Lateral-torsional buckling (EN 1995-1-1 6.3.3), the section's own values.
        if (label == "Lateral-torsional buckling length lef")
            return Field(4);
        if (label == "Factor kcrit")
            return Field(2);
        if (label == "Bending strength kh fm,k")
            return V{SizeFactor(h) * Characteristic(1)};
        if (label == "Relative slenderness lambda,rel,m")
            return Field(3);
        if (label == "Critical bending stress sigma,m,crit")
            return Field(5);
        if (label == "Second moment of area Iz")
            return V{h * b * b * b / 12.0};
        if (label == "Section modulus Wy")
            return V{b * h * h / 6.0};
        if (label == "Torsion constant It")
            return V{kt * h * b * b * b};
        // Flexural buckling (6.3.2): kc and i of the same axis are checked together below.
        if (label == "Buckling factor kc") {
            V v;
            for (const auto& c : columns)
                v.push_back(c.first);
            return v;
        }
        if (label == "i")
            return V{h / std::sqrt(12.0), b / std::sqrt(12.0)};
        // Holes: the shipped holes sheet checks the stress concentration with
        // k_tau and takes kv = 1.0 at a hole; k_tau = 1.84 (1 + a/h) (hd/h)^0.2.
        if (label == "kv,hole")
            return V{1.0};
        if (label == "k_tau h / (h - hd)") {
            V v;
            for (int k = 0; k < p.holes.rowCount; ++k) {
                const double a = p.holes.GetReal(k, HoleReal::Width), hd = p.holes.GetReal(k, HoleReal::Height);
                v.push_back(1.84 * (1.0 + a / h) * std::pow(hd / h, 0.2) * h / (h - hd));
            }
            return v;
        }
        // A rectangular notch (centre x, depth d1, length d2) at a support
        // (6.5.2, eq. 6.62, kn = 5 sawn, 6.5 glulam): x from the support's
        // centre to the notch's end farther from it (Figure 6.11).
        if (label == "kv,notch") {
            V v;
            const int cls = p.materials.GetKmodClass(p.designCodeVersion, p.materials.materialRow);
            const double kn = cls == 1 ? 5.0 : cls == 2 ? 6.5 : 4.5;
            for (int k = 0; k < p.notches.rowCount; ++k) {
                const double depth = p.notches.GetReal(k, NotchReal::D1);
                const double centre = p.notches.GetReal(k, NotchReal::X);
                const double half = p.notches.GetReal(k, NotchReal::D2) / 2.0;
                const double e1 = std::max(centre - half, 0.0), e2 = std::min(centre + half, p.geometry.spanLength);
                for (int r = 0; r < p.geometry.rowCount; ++r) {
                    if (p.geometry.GetInt(r, GeometryInt::Type) != RakenneVektori::Support)
                        continue;
                    const double xs = p.geometry.GetReal(r, GeometryReal::X);
                    const double d = std::max(std::fabs(e1 - xs), std::fabs(e2 - xs));
                    const double alpha = (h - depth) / h;
                    const double kv = kn / (std::sqrt(h) * (std::sqrt(alpha * (1.0 - alpha)) +
                                                            0.8 * d / h * std::sqrt(1.0 / alpha - alpha * alpha)));
                    v.push_back(std::min(1.0, kv));
                }
            }
            return v;
        }
        // Bearing (6.1.5).
        if (label == "kc,90" || label == "lef") {
            V kc90, lef;
            Bearing(kc90, lef);
            return label == "lef" ? lef : kc90;
        }
        // Internal forces: at the check's position in some ultimate combination.
        if (label == "Nx")
            return ForcesAt(1, x, 0.001);
        if (label == "My")
            return ForcesAt(5, x, 1e-6);
        if (label == "Mz")
            return ForcesAt(6, x, 1e-6);
        static const char* largestNames[6] = {"Largest axial force N",   "Largest shear force Vy",
                                              "Largest shear force Vz",  "Largest torsion T",
                                              "Largest bending moment My", "Largest bending moment Mz"};
        for (int k = 0; k < 6; ++k)
            if (label == largestNames[k])
                return V{largest[k] * (k < 3 ? 0.001 : 1e-6)};
        // Material design values of the normal situation: kmod kh fk / gamma_M
        // for the duration class of the first combination.
        if (!fire) {
            const double f = Kmod() / Gamma();
            const std::map<std::string, double> design = {
                {"fm,y,d", f * SizeFactor(h) * Characteristic(1)},
                {"fm,z,d", f * SizeFactor(b) * Characteristic(8)},
                {"fc,0,d", f * Characteristic(2)},
                {"fc,90,d", f * Characteristic(3)},
                {"ft,0,d", f * SizeFactor(std::max(b, h)) * Characteristic(4)},
                {"ft,90,d", f * Characteristic(11)},
                {"fv,z,d", f * Characteristic(5)},
                {"fv,y,d", f * Characteristic(9)},
                {"E0,mean", Characteristic(7)},
                {"Gmean", Characteristic(10)},
                {"E0,05", Characteristic(6)},
                {"G0,05", G05()},
                {"Weight", p.MaterialTableValue(25, p.materials.materialRow, nullptr) * 9.81 * 0.001},
                {"Factor kcr", 0.67},
                {"Factor km", 0.7},
            };
            if (const auto it = design.find(label); it != design.end())
                return V{it->second};
        }
        return std::nullopt;
    }

    // The structure section's material rows (characteristic values).
    std::optional<double> Row(const std::string& label) const
    {
        const std::map<std::string, double> rows = {
            {"Bending strength kh fm,y,k", SizeFactor(h) * Characteristic(1)},
            {"Bending strength kh fm,z,k", SizeFactor(b) * Characteristic(8)},
            {"Compression strength fc,0,k", Characteristic(2)},
            {"Compression strength fc,90,k", Characteristic(3)},
            {"Tension strength kh ft,0,k (LVL: kl)", SizeFactor(std::max(b, h)) * Characteristic(4)},
            {"Tension strength ft,90,k", Characteristic(11)},
            {"Shear strength fv,k (load in z)", Characteristic(5)},
            {"Shear strength fv,k (load in y)", Characteristic(9)},
            {"Mean modulus of elasticity E0,mean", Characteristic(7)},
            {"Mean shear modulus Gmean", Characteristic(10)},
            {"5-percentile modulus of elasticity E0,05", Characteristic(6)},
            {"5-percentile shear modulus G05", G05()},
            {"Weight density", p.MaterialTableValue(25, p.materials.materialRow, nullptr) * 9.81 * 0.001},
            {"Factor km (EN 1995-1-1, 6.1.6)", 0.7},
            {"Crack factor kcr (EN 1995-1-1, 6.1.7)", 0.67},
            {"Partial factor gamma_M (EN 1995-1-1, 2.4.1)", Gamma()},
        };
        if (const auto it = rows.find(label); it != rows.end())
            return it->second;
        return std::nullopt;
    }
};

// The shown number agrees with one of the values to its printed decimals.
bool Agrees(const Shown& s, const std::vector<double>& values)
{
    const double tolerance = 0.5 * std::pow(10.0, -s.decimals) * 1.0001 + 1e-9;
    for (double v : values)
        if (std::fabs(v - s.value) <= tolerance + 1e-6 * std::fabs(v))
            return true;
    return false;
}

std::string List(const std::vector<double>& values)
{
    std::string text;
    for (double v : values)
        text += Format(" %.6g", v);
    return text;
}

const std::vector<Scenario>& Scenarios()
{
    static const std::string examples = std::string(VELTRANO_EXAMPLES) + "/";
    static const std::vector<Scenario> scenarios = {
        // C24 95 x 245 over 4.2 m on supports 100 mm long, lateral-torsional
        // buckling between the supports with the load on the top edge.
        {"beam", [](QELPUU_data& p) {
             Open(p, examples + "floor-beam.s01");
             UseSection(p, 95.0, 245.0);
             SupportWidths(p, 100.0);
             for (MitoitusAsetukset* s : {&p.coldSettings, &p.fireSettings}) {
                 s->lateralBucklingCheck = 1;
                 s->ltbDistanceAbove = 0.0;
             }
         }},
        // The shipped column: a cantilever, buckling about both axes.
        {"column", [](QELPUU_data& p) { Open(p, examples + "column.s01"); }},
        // GL24h 115 x 600 with a round hole of 120 mm in the span.
        {"hole", [](QELPUU_data& p) {
             Open(p, examples + "roof-beam.s01");
             UseSection(p, 115.0, 600.0);
             SupportWidths(p, 150.0);
             const double hole[] = {2400.0, 120.0, 120.0, 0.0, 0.0};
             p.holes.AddRow(nullptr, hole, nullptr);
         }},
        // C24 95 x 245 with a notch 40 mm deep at its end support.
        {"notch", [](QELPUU_data& p) {
             Open(p, examples + "floor-beam.s01");
             UseSection(p, 95.0, 245.0);
             const double notch[] = {4200.0, 40.0, 150.0, 0.0, 0.0};
             const int type[] = {1};
             p.notches.AddRow(nullptr, notch, type);
         }},
    };
    return scenarios;
}

} // namespace

TEST(LabelledValues, EveryLabelShowsTheValueTheChecksUsedUnderThatName)
{
    for (const Scenario& scenario : Scenarios()) {
        SCOPED_TRACE(scenario.name);
        Project p;
        scenario.make(*p);
        p->SetDesignCheckServices(MakeDesignCheckServices());
        Fire30(*p);
        DesignRequest both;
        both.fire = true;
        const DesignOutcome out = RunDesignCalculation(*p, both);
        ASSERT_EQ(out.tree.children.size(), 2u) << DumpDesignTree(out.tree);
        ResultEditSet cold, fire;
        BuildResultTexts(*p, cold, fire, true);

        int walked = 0;
        for (int situation : {1, 2}) {
            const bool inFire = situation == 2;
            SCOPED_TRACE(inFire ? "fire" : "normal");
            // The situation as the design run prepares it (in fire the
            // residual section stands in the section row).
            CalculationTexts texts;
            p->designVariablesActive = 1;
            PrepareDesignSituation(*p, situation, texts);
            const Expected expected(*p, inFire);

            std::vector<Shown> shown;
            TreeValues(*out.tree.children[static_cast<std::size_t>(situation - 1)], "tree", false, !inFire, 0.0,
                       shown);
            const ResultEditSet& set = inFire ? fire : cold;
            // Detail lines of the design section: "  (name=value , name=value)".
            for (const std::string& line : set.Section(5).Lines()) {
                if (line.rfind("  (", 0) != 0)
                    continue;
                std::string inner = line.substr(3, line.find(')') - 3);
                std::size_t start = 0;
                while (start < inner.size()) {
                    std::size_t end = inner.find(',', inner.find('=', start));
                    const std::string part = inner.substr(start, end == std::string::npos ? std::string::npos
                                                                                           : end - start);
                    Shown s;
                    if (LabelledLine(part, "=", s.label, s.value, s.decimals)) {
                        while (!s.label.empty() && s.label.back() == ' ')
                            s.label.pop_back();
                        s.where = "design section: " + line;
                        shown.push_back(s);
                    }
                    if (end == std::string::npos)
                        break;
                    start = end + 1;
                }
            }
            // Bearing factors of the support reactions: "Support n: name = value, name = value mm".
            static const std::regex support(R"(^Support [0-9]+: (.*)$)");
            for (const std::string& line : set.Section(6).Lines()) {
                std::smatch m;
                if (!std::regex_match(line, m, support))
                    continue;
                const std::string rest = m.str(1);
                std::size_t start = 0;
                while (start < rest.size()) {
                    const std::size_t end = rest.find(", ", start);
                    Shown s;
                    if (LabelledLine(rest.substr(start, end == std::string::npos ? std::string::npos : end - start),
                                     " = ", s.label, s.value, s.decimals)) {
                        s.where = "support reactions: " + line;
                        shown.push_back(s);
                    }
                    if (end == std::string::npos)
                        break;
                    start = end + 2;
                }
            }
            for (const Shown& s : shown) {
                ++walked;
                const std::optional<std::vector<double>> values = expected.Of(s.label, s.x);
                if (!values) {
                    ADD_FAILURE() << "a labelled value without a known meaning: \"" << s.label << "\" in " << s.where;
                    continue;
                }
                EXPECT_TRUE(Agrees(s, *values)) << s.where << ": " << s.label << " shows " << s.value
                                                << ", the checks used" << List(*values);
            }
            // kc and i of one compression check belong to one axis.
            for (std::size_t k = 0; k + 1 < shown.size(); ++k) {
                if (shown[k].label != "Buckling factor kc" || shown[k + 1].label != "i")
                    continue;
                bool paired = false;
                for (const auto& [kc, i] : expected.columns)
                    paired = paired || (Agrees(shown[k], {kc}) && Agrees(shown[k + 1], {i}));
                EXPECT_TRUE(paired) << shown[k].where << " with " << shown[k + 1].where;
            }
            // The material table of the structure section (normal situation).
            if (!inFire) {
                bool table = false;
                for (const std::string& line : set.Section(2).Lines()) {
                    if (line.rfind("Bending strength", 0) == 0)
                        table = true;
                    if (!table)
                        continue;
                    const std::size_t tab = line.find('\t');
                    if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos)
                        continue;
                    Shown s;
                    s.label = line.substr(0, tab);
                    if (!Number(line.substr(tab + 1), s.value, s.decimals))
                        continue;
                    if (s.label.back() == ':')
                        continue;  // the kmod and kdef rows of the duration classes
                    ++walked;
                    const std::optional<double> value = expected.Row(s.label);
                    if (!value) {
                        ADD_FAILURE() << "a material row without a known meaning: " << line;
                        continue;
                    }
                    EXPECT_TRUE(Agrees(s, {*value})) << "structure section: " << line << ": the checks used " << *value;
                }
            }
        }
        EXPECT_GT(walked, 20);
    }
}
