/*
 * Builds two scratch load tables, one for the normal design and one for the fire design, and turns
 * what they hold into lines of text. Each table first gets the part cases of the project's load
 * cases, and only then are the project's combinations expanded into it. The vectors firstPart and
 * partCount link the two steps: they tell the expansion where the parts of each load case stand.
 * ListTable then reads the finished tables back as captions and formulas.
 */
#include "CombinationListing.h"

#include "KuormaVektori.h"
#include "LoadSplitting.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "ValueRanges.h"

#include <cmath>

namespace {

constexpr double SupportTolerance = valuerange::SamePosition;
const std::string HyphenLine(44, '-');

// The part cases of every load case of the project, as the analysis makes
// them, into the load-case table of target.
void AddPartCases(QELPUU_data& project, KuormaVektori& target, int n, bool uplift, bool overhangStart,
                  bool overhangEnd, std::vector<int>& firstPart, std::vector<int>& partCount)
{
    const Qelvektori& cases = project.projectLoads.loadCases;
    for (int c = 0; c < cases.rowCount; ++c) {
        // One movable share above zero, ultimate or serviceability, is enough to split the case.
        const bool movable = cases.GetReal(c, LoadCaseReal::MovableUltimate) > 0.0 ||
                             cases.GetReal(c, LoadCaseReal::MovableServiceability) > 0.0;
        // A movable case gives two parts for each span, any other case a single part. With three
        // spans, the cases fixed, movable, fixed give partCount 1, 6, 1 and, in a table that
        // starts empty, firstPart 0, 1, 7.
        const int v = movable ? 2 * n : 1;
        // Taken before this case adds its rows, so it is the index of its first part; the other
        // parts follow without a gap.
        firstPart[static_cast<std::size_t>(c)] = target.loadCases.rowCount;
        partCount[static_cast<std::size_t>(c)] = v;
        const Qelalkio* row = cases.Row(c);
        const char* text = cases.GetText(c, LoadCaseText::Name);
        for (int k = 0; k < v; ++k) {
            const std::string name =
                PartCaseName(project, text ? text : "", k, v, n, uplift, overhangStart, overhangEnd);
            const char* texts[] = {name.c_str()};
            int ints[5] = {};
            double reals[10] = {};
            // A missing source row leaves zeros in the copies.
            for (int i = 0; i < 5; ++i)
                ints[i] = row ? row->ints[static_cast<std::size_t>(i)] : 0;
            for (int i = 0; i < 10; ++i)
                reals[i] = row ? row->reals[static_cast<std::size_t>(i)] : 0.0;
            // Set after the copying loop, which would otherwise overwrite both values. Source
            // counts load cases from 0, Part counts from 1.
            ints[LoadCaseInt::Source] = c;
            ints[LoadCaseInt::Part] = k + 1;
            target.loadCases.AddRow(texts, reals, ints);
        }
    }
}

// Adds two lines for each header row with a design type above zero: a caption and the formula.
// Other rows are passed over.
void ListTable(const QELPUU_data& project, const KuormaVektori& table, std::vector<std::string>& lines)
{
    const KieliSanasto& voc = project.vocabulary;
    const KuormaYhdVektori& combinations = table.combinations;
    for (int r = 0; r < combinations.rowCount; ++r) {
        if (!combinations.IsHeader(r))
            continue;
        int type = combinations.GetInt(r, CombinationInt::DesignType);
        if (type <= 0)
            continue;
        if (type > 10)
            type -= 10;  // the fire design's types name as the normal ones
        const int index = combinations.GetInt(r, CombinationInt::Index);
        const int group = combinations.GetInt(r, CombinationInt::Group);
        // Only types 1 to 3 have a name here. Type 12 has become 2 and is named, while 10 is left
        // as it is and shows "?".
        const std::string label = type >= 1 && type <= 3 ? voc.GetText(363, type) : "?";
        lines.push_back(voc.GetText(363, 18) + std::to_string(group + 1) + "/" +
                        std::to_string(combinations.OrdinalInGroup(index)) + " (" + label + "):");
        std::string formula;
        // The formula is asked for by the combination's index, not by the table row r.
        table.CombinationFormula(index, &formula, 0);
        lines.push_back(formula);
    }
}

} // namespace

// Gathers the facts that shape the part case names (spans, uplift, overhangs), fills both tables,
// expands the combinations and lists the result. The fire table is filled even when fire is off,
// but it is listed only when fire is on.
std::vector<std::string> LoadCombinationListing(QELPUU_data& project)
{
    const RakenneVektori& geometry = project.geometry;
    const KuormaVektori& source = project.projectLoads;
    // A member always has one span at least.
    const int n = std::max(1, geometry.SpanCount());
    const double pitch = geometry.pitchAngle;
    bool uplift = false;
    // One lifting load anywhere is enough, so the search stops at the first.
    for (int r = 0; r < source.rowCount && !uplift; ++r)
        uplift = IsLiftingLoad(source.GetInt(r, LoadDirectionCol), source.GetReal(r, LoadQ1), pitch);
    // A negative result means that no support stands at that end, which makes it an overhang.
    const bool overhangStart = geometry.FindAt(RakenneVektori::Support, 0.0, SupportTolerance) < 0;
    const bool overhangEnd = geometry.FindAt(RakenneVektori::Support, geometry.spanLength, SupportTolerance) < 0;

    const int caseCount = source.loadCases.rowCount;
    std::vector<int> firstPart(static_cast<std::size_t>(caseCount + 2), 0);
    std::vector<int> partCount(static_cast<std::size_t>(caseCount + 2), 0);
    KuormaVektori normal(20, 20, 1);
    KuormaVektori fire(20, 20, 1);
    AddPartCases(project, normal, n, uplift, overhangStart, overhangEnd, firstPart, partCount);
    // Writes the same vectors again. Both tables start alike and get the same cases, so the
    // positions hold for either.
    AddPartCases(project, fire, n, uplift, overhangStart, overhangEnd, firstPart, partCount);

    // The normal design takes the combinations of its own design types, the
    // fire design (when it is on) those of the fire situation (types above
    // 10), whichever situation was designed last.
    double p581 = 0.0;
    // Any finite setting from 1 up to, but not including, 2 counts as on.
    const bool fireOffered = project.Setting(581, p581) && std::isfinite(p581) && std::floor(p581) == 1.0;
    const bool fireOn = fireOffered && project.fireSettings.situationActive == 1;
    const KuormaYhdVektori& combinations = source.combinations;
    for (int r = 0; r < combinations.rowCount; ++r) {
        if (!combinations.IsHeader(r))
            continue;
        const int c = combinations.GetInt(r, CombinationInt::Index);
        const int d = combinations.GetInt(r, CombinationInt::DesignType);
        // Types 0 and 10 and negative types go into neither table.
        if (d > 0 && d < 10)
            ExpandCombinationPatternsIn(project, normal, c, firstPart, partCount, n);
        else if (d > 10 && fireOn)
            ExpandCombinationPatternsIn(project, fire, c, firstPart, partCount, n);
    }

    const KieliSanasto& voc = project.vocabulary;
    std::vector<std::string> lines{HyphenLine};
    if (fireOn)
        lines.push_back(voc.GetPrintText(361, 1));
    ListTable(project, normal, lines);
    lines.push_back(HyphenLine);
    if (fireOn) {
        lines.push_back(voc.GetPrintText(361, 2));
        ListTable(project, fire, lines);
        lines.push_back(HyphenLine);
    }
    const int notes = voc.GetPrintRowCount(362);
    for (int r = 1; r <= notes; ++r)
        lines.push_back(voc.GetPrintText(362, r));
    // Without notes the line above already closes the listing, and a second one would stand right
    // under it.
    if (notes > 0)
        lines.push_back(HyphenLine);
    return lines;
}
