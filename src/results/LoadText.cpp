// Sections 3 (the loads by load case) and 4 (the load combinations with
// their factors) of the result text.
#include "ResultSections.h"

#include "DesignTree.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "ReliabilityFactor.h"
#include "SectionRules.h"
#include "SelfWeightLine.h"
#include "TextSection.h"

#include <array>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes two sections of the result text from the project's stored loads. WriteLoadSection goes
// through the load cases and prints a heading and one row per load, with the self weight worked in
// as a line load; WriteCombinationSection turns the stored factors of each combination into a
// formula such as "1.35*A + 1.50*B". Both ask SelfWeightCase which case carries the weight,
// because that case must be printed even when it holds no stored load. Either one empties the text
// section first or adds to it, as the clear argument says.
constexpr double Pi = 3.14159265358979323846;
// Stored load values this close count as one uniform value.
constexpr double EqualLoadTolerance = 0.0001;

// The load case that carries the self weight (0-based), -1 when none; g the
// self weight [N/mm], tapered4 the tapered member's values (SelfWeight).
int SelfWeightCase(QELPUU_data& p, double& g, double tapered4[4])
{
    g = 0.0;
    // The project numbers the case from 1, so a number of 0 also becomes -1. As no loop index is
    // ever -1, callers can compare it with their case index without a further test.
    const int number = p.SelfWeight(g, 0, tapered4);
    if (!std::isfinite(g) || g == 0.0) {
        g = 0.0;
        return -1;
    }
    return number - 1;
}

std::string Header(const QELPUU_data& p)
{
    std::string header;
    p.PrintoutHeaderText(2, 1, &header);
    return header;
}

// Reads the load texts once per section. Print-text group 131 holds them in a row: 1 to 3 the
// kinds, 4 to 15 the point-load directions, 16 to 27 the directions of distributed loads.
struct LoadLabels {
    std::array<std::string, 3> kinds;
    std::array<std::string, 12> point;
    std::array<std::string, 12> distributed;

    explicit LoadLabels(const KieliSanasto& v)
    {
        for (int i = 0; i < 3; ++i)
            kinds[static_cast<std::size_t>(i)] = CutUtf8(v.GetPrintText(131, i + 1), 39);
        for (int i = 0; i < 12; ++i) {
            point[static_cast<std::size_t>(i)] = CutUtf8(v.GetPrintText(131, i + 4), 39);
            distributed[static_cast<std::size_t>(i)] = CutUtf8(v.GetPrintText(131, i + 16), 39);
        }
    }
    // Label index of a direction code: n - 1 global, |n| + 5 local.
    static std::size_t Index(int n)
    {
        // Codes 1 to 6 give 0 to 5 and codes -1 to -6 give 6 to 11, so -2 becomes 7. The clamp
        // keeps an unexpected code inside the arrays; code 0 falls on index 5, the same label as
        // code 6.
        const int i = n > 0 ? n - 1 : -n + 5;
        return static_cast<std::size_t>(std::clamp(i, 0, 11));
    }
};

// "\tx = a - b mm" of a distributed load.
std::string Extent(double x1, double x2, double span)
{
    // A negative start stands for the beginning of the member and a negative end for the end of
    // the span: -1 and -1 on a span of 6000 read "x = 0.0 - 6000 mm".
    std::string s = x1 < 0.0 ? std::string("\tx = 0.0") : Format("\tx = %.0f", x1);
    return s + Format(" - %.0f mm", x2 < 0.0 ? span : x2);
}

// " = a - b unit" or " = a unit" of a distributed load.
std::string Values(double q1, double q2, bool equal, const char* unit)
{
    return equal ? Format(" = %.3f %s", q1, unit) : Format(" = %.3f - %.3f %s", q1, q2, unit);
}

} // namespace

// Prints the load cases that hold a load or carry the self weight. Loads are converted from N and
// mm to the units shown, with the sign factor of their direction applied.
void WriteLoadSection(TextSection& section, QELPUU_data& p, int clear)
{
    if (clear)
        section.Clear();
    const KieliSanasto& v = p.vocabulary;
    const KuormaVektori& loads = p.projectLoads;
    const LoadLabels labels(v);
    section.AddLine(Header(p));
    section.AddLine(v.GetPrintText(132, 1));
    double g = 0.0, tapered4[4] = {};
    const int selfWeightCase = SelfWeightCase(p, g, tapered4);
    const double tilt = std::isfinite(p.geometry.tilt) ? p.geometry.tilt : 0.0;
    const double span = p.geometry.spanLength;
    const Qelvektori& cases = loads.loadCases;
    for (int c = 0; c < cases.rowCount; ++c) {
        if (loads.CountLoads(c, -1) <= 0 && c != selfWeightCase)
            continue;
        section.AddLine(v.GetPrintText(101, 2));
        const char* caseName = cases.GetText(c, LoadCaseText::Name);
        const char* typeName = loads.loadTypes.GetText(cases.GetInt(c, LoadCaseInt::Source), 0);
        // The bracket opened here is closed only after the movable shares have been added. The
        // duration class is stored from 0 while the table rows start at 1, hence the + 1.
        std::string line = std::string(caseName ? caseName : "") + " (" + (typeName ? typeName : "") + ", " + " " +
                           p.materials.Table().GetRow(1, cases.GetInt(c, LoadCaseInt::DurationClass) + 1);
        const double B = cases.GetReal(c, LoadCaseReal::MovableUltimate);
        const double W = cases.GetReal(c, LoadCaseReal::MovableServiceability);
        // Two different shares are printed separately, each only when positive, and equal ones
        // once under a common label: 50 and 30 give two entries, 50 and 50 give one, 0 and 30 only
        // the second.
        if (B > 0.0 && B != W)
            line += Format("%s %.1f %%", v.GetPrintText(133, 2).c_str(), B);
        if (B != W && W > 0.0)
            line += Format("%s %.1f %%", v.GetPrintText(133, 3).c_str(), W);
        if (B > 0.0 && B == W)
            line += Format("%s %.1f %%", v.GetPrintText(133, 4).c_str(), B);
        section.AddLine(line + "):");
        // The kinds are used as consecutive numbers from 1, since kind - 1 picks the label below.
        for (int kind = LoadPoint; kind <= LoadArea; ++kind) {
            // The self weight stands before the stored line loads of its case and takes no number,
            // so those still count from 1.
            if (kind == LoadLine && c == selfWeightCase) {
                // The weight as the analysis loads the member: one row per
                // straight piece (a tapered member's follows its height).
                const double a = tilt * Pi / 180.0;
                const std::vector<std::pair<double, double>> line = SelfWeightLine(p, g, tapered4);
                auto pieces = [&](const std::string& label, double factor) {
                    // The line holds points of position and weight, and n points make n - 1 rows.
                    // Writing the test as i + 1 < size also keeps an empty line from running,
                    // which size - 1 would not.
                    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                        const double w1 = line[i].second * factor, w2 = line[i + 1].second * factor;
                        section.AddLine(v.GetPrintText(133, 1) + "\t" + label +
                                        Values(w1, w2, std::fabs(w1 - w2) <= EqualLoadTolerance, "kN/m") +
                                        Format("\tx = %.0f - %.0f mm", line[i].first, line[i + 1].first));
                    }
                };
                // In a tilted member the weight is split into two local components: 0.500 kN/m at
                // 30 degrees gives 0.433 with the cosine and 0.250 with the sine. Without tilt the
                // cosine is 1, and the whole weight goes under the global direction 2.
                pieces(labels.distributed[LoadLabels::Index(tilt != 0.0 ? -2 : 2)], std::cos(a));
                if (tilt != 0.0)
                    pieces(labels.distributed[LoadLabels::Index(-3)], std::sin(a));
            }
            const int count = loads.CountLoads(c, kind);
            const int first = loads.FirstLoad(c, kind);
            for (int k = 0; k < count && first >= 0; ++k) {
                // The loads of one case and kind are taken to lie in consecutive rows from the
                // first one; a negative first row means there are none.
                const int r = first + k;
                const int n = loads.GetInt(r, LoadDirectionCol);
                const double sigma = p.signFactors.Factor(n);
                const double q1 = sigma * loads.GetReal(r, LoadQ1), q2 = sigma * loads.GetReal(r, LoadQ2);
                const bool equal = std::fabs(loads.GetReal(r, LoadQ1) - loads.GetReal(r, LoadQ2)) <= EqualLoadTolerance;
                const double x1 = loads.GetReal(r, LoadX1), x2 = loads.GetReal(r, LoadX2);
                // Direction codes beyond 3 in either sign are moments and take moment units in
                // each of the load kinds.
                const bool moment = std::abs(n) > 3;
                std::string text = labels.kinds[static_cast<std::size_t>(kind - 1)] + Format(" %d:", k + 1);
                if (kind == LoadPoint) {
                    text += "\t" + labels.point[LoadLabels::Index(n)];
                    // Stored in N mm and N: 5000000 becomes 5.000 kNm and 2500 becomes 2.50 kN. A
                    // location code above 10 keeps the same figure but marks it as a load per
                    // metre.
                    if (moment)
                        text += Format(" = %.3f kNm", q1 * 1e-6);
                    else if (loads.GetInt(r, LoadLocationCol) > 10)
                        text += Format(" = %.2f kN/m", q1 * 0.001);
                    else
                        text += Format(" = %.2f kN", q1 * 0.001);
                    text += Format("\tx = %.1f mm", x1);
                } else {
                    text += "\t" + labels.distributed[LoadLabels::Index(n)];
                    if (kind == LoadLine)
                        text += moment ? Values(q1 * 0.001, q2 * 0.001, equal, "kNm/m") : Values(q1, q2, equal, "kN/m");
                    else
                        text += moment ? Values(q1, q2, equal, "kNm/m2") : Values(q1 * 1000, q2 * 1000, equal, "kN/m2");
                    text += Extent(x1, x2, span);
                }
                const char* name = loads.GetText(r, LoadNameCol);
                const std::string nameText = name ? name : "";
                // A single space counts as no name, and a load belonging to a copy group is
                // printed without its name.
                if (!nameText.empty() && nameText != " " && loads.GetInt(r, LoadCopyGroupCol) == 0)
                    text += "\t(" + nameText + ")";
                section.AddLine(text);
            }
        }
    }
}

// Builds the formula of each combination that belongs to the current design situation and prints
// it once, under a heading with its number and type.
void WriteCombinationSection(TextSection& section, QELPUU_data& p, int clear)
{
    if (clear)
        section.Clear();
    const KieliSanasto& v = p.vocabulary;
    const KuormaVektori& loads = p.projectLoads;
    const KuormaYhdVektori& combinations = loads.combinations;
    const ReliabilityFactor k = ReliabilityFactor::Of(p);
    double labelSetting = 0.0;
    const bool durationLabels = p.settings.Get(461, labelSetting) && labelSetting != 0.0;
    double g = 0.0;
    double tapered4[4] = {};
    const int selfWeightCase = SelfWeightCase(p, g, tapered4);
    section.AddLine(Header(p));
    section.AddLine(v.GetPrintText(132, 2));
    const bool fire = p.designSituation == 2;
    std::vector<std::string> written;
    const int count = combinations.CountCombinations(-1);
    const int caseCount = loads.loadCases.rowCount;
    for (int c = 0; c < count; ++c) {
        const int header = combinations.HeaderRow(c);
        if (header < 0)
            continue;
        const int h = combinations.GetInt(header, CombinationInt::DesignType);
        const int group = combinations.GetInt(header, CombinationInt::Group);
        // Design types 1 to 10 belong to the normal situation, and the fire ones are the same
        // types plus 10. Type 12 is thus skipped in the normal situation and treated as type 2 in
        // fire; a type that does not fit leaves e at -1.
        int e = -1;
        if (!fire && h >= 1 && h <= 10)
            e = h;
        else if (fire && h > 10)
            e = h - 10;
        if (e <= 0)
            continue;
        std::string formula;
        // The terms of a combination are the rows after its header; they end at the next header,
        // at the end of the table or at a row with another combination index.
        for (int r = header + 1; r < combinations.rowCount && !combinations.IsHeader(r); ++r) {
            if (combinations.GetInt(r, CombinationInt::Index) != c)
                break;
            const int lc = combinations.GetInt(r, CombinationInt::LoadCase);
            const double stored = combinations.GetReal(r, CombinationReal::Factor);
            if (lc < 0 || lc >= caseCount || stored == 0.0 || !std::isfinite(stored))
                continue;
            // A factor on a case without loads would add a term with no effect, so it is left out,
            // except for the case whose only load is the self weight.
            if (loads.CountLoads(lc, -1) <= 0 && lc != selfWeightCase)
                continue;
            const double selector = combinations.GetReal(r, CombinationReal::PsiSelector);
            // Clamping before the conversion keeps a huge stored value from overflowing the int.
            // Only 1 to 3 choose a psi column; the rest give -1, which marks a term without psi,
            // whereas a psi of 0 is still printed.
            const int s = std::isfinite(selector) ? static_cast<int>(std::clamp(std::trunc(selector), -1.0, 4.0)) : 0;
            const double psi = s >= 1 && s <= 3 ? loads.loadCases.GetReal(lc, s - 1) : -1.0;
            // K scales the fundamental combinations of the normal situation
            // only (type 1), never the fire ones.
            const bool carried = !fire && k.Carried(h, stored);
            // When K applies it is printed as a factor of its own, so the factor beside it has to
            // be the entered one and not the stored one.
            const double f = carried ? k.Entered(h, stored) : stored;
            const char* caseName = loads.loadCases.GetText(lc, LoadCaseText::Name);
            const std::string name = caseName ? caseName : "";
            std::string term;
            if (!formula.empty())
                term = stored > 0.0 ? " + " : " - ";
            // The first term keeps its own sign; later ones carry it in the joining " + " or " - "
            // and are shown without it. Factors 1.35 and -1.50 give "1.35*A - 1.50*B".
            const double shown = formula.empty() ? f : std::fabs(f);
            if (carried)
                term += Format("%.2f*", k.K);
            term += Format("%.2f*", shown);
            if (psi >= 0.0)
                term += Format("%.2f*", psi);
            formula += term + name;
        }
        // Nothing was left after the skipped terms, so the combination gets no heading either.
        if (formula.size() < 2)
            continue;
        // Type and group are part of the key, so equal formulas are dropped only within the same
        // type and group. Since the factors are compared as printed, combinations that differ
        // beyond the second decimal count as equal.
        const std::string key = Format("%d:%d ", e, group) + formula;
        bool seen = false;
        for (const std::string& line : written)
            seen = seen || line == key;
        if (seen)
            continue;
        written.push_back(key);
        section.AddLine(v.GetPrintText(101, 2));
        // The number is the combination's place in the project, not a running count of the printed
        // ones, so skipped and repeated combinations leave gaps.
        std::string heading = v.GetPrintText(132, 8) + Format("%d", c + 1);
        if (h > 10)
            heading += v.GetPrintText(132, 9);
        // Fire is an accidental design situation (EN 1990 6.4.3.3), whose
        // combination has no load duration of its own.
        if (e == 1 && h > 10)
            heading += " " + v.GetPrintText(132, 10);
        else if (e == 1)
            heading += " " + (durationLabels
                                  ? v.GetPrintText(134, p.DurationClassOfCombination(p.designCodeVersion, c, -1))
                                  : v.GetPrintText(132, 3));
        else if (e == 2)
            heading += " " + v.GetPrintText(132, group + 3);
        section.AddLine(heading);
        section.AddLine(formula);
    }
}
