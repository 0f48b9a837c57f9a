/*
 * Fills the two drop-down lists of the results page from the project's loads, geometry and
 * settings, and keeps the stored choices valid while doing so. The kind list has to be filled
 * first, because the second list depends on the kind code that this fill settles in
 * resultsPageCombination. Labels come from the project's vocabulary and the choices stay in its
 * result page state. The functions without a 4 in their name pass on for design-code version 4 and
 * otherwise answer 0 and change nothing.
 */
#include "ResultPageLists.h"

#include "CheckDispatch.h"
#include "QELPUU_data.h"

#include <cstdlib>

using namespace resultkind;

int FillResultKindCombo4(ResultList& list, QELPUU_data& project)
{
    ResultPageState& page = project.resultPage;
    page.resultPageValues.fill(0.0);
    list.items.clear();
    list.selected = -1;
    const KuormaVektori& loads = project.workingLoads;
    // A vertical load on a sloping member has a part along it, so a pitch above zero offers the
    // axial force without any global x load.
    const bool along = loads.HasGlobalXLoads() || project.geometry.pitchAngle > 0.0;
    const bool across = loads.HasDirection3Or5Loads();
    struct Kind {
        int row;
        int code;
        bool offered;
    };
    const Kind kinds[] = {{1, MomentMz, true},   {2, ShearVy, true},       {3, AxialForce, along},
                          {4, Deflection, true}, {5, MomentMy, across},    {6, ShearVz, across},
                          {7, Displacement3, across}, {8, Reactions, true}, {9, CaseReactions, true}};
    std::vector<int> codes;
    for (const Kind& kind : kinds) {
        if (!kind.offered)
            continue;
        // The size before the push is the index of the new entry, which keeps slot and entry in
        // step. With neither along nor across, slots 0 to 4 hold 3, 5, 8, 101 and 201.
        page.resultPageValues[codes.size()] = kind.code;
        codes.push_back(kind.code);
        list.items.push_back(project.vocabulary.GetText(361, kind.row));
    }
    // front() needs an entry; Mz, offered unconditionally, provides it.
    if (page.resultsPageCombination < 0)
        page.resultsPageCombination = codes.front();
    // Only the entries of the list count: a stored kind that is no longer
    // offered (or a code 0 of the empty slots) falls back to the first.
    int chosen = 0;
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == page.resultsPageCombination)
            chosen = static_cast<int>(i);
    page.resultsPageCombination = codes[static_cast<std::size_t>(chosen)];
    list.selected = chosen;
    return 0;
}

namespace {

// The text of a deflection-limit entry for allowed-deflection type id d.
std::string DeflectionEntry(const KieliSanasto& words, int kind, int d)
{
    int group = 4;
    if (d <= 10)
        group = 1;
    else if (d <= 20)
        group = 2;
    else if (d <= 30)
        group = 3;
    // Type ids run in tens per group: id 23 is group 3, quantity 3, and id 10 is still group 1,
    // quantity 10.
    const int quantity = d - 10 * (group - 1);
    std::string text = words.GetText(362, 6) + words.GetText(365, quantity);
    if (words.GetRowCount(367) > 0)
        text += words.GetText(367, kind - 6);
    return text + words.GetText(366, group);
}

} // namespace

int FillResultCaseCombo4(ResultList& list, QELPUU_data& project)
{
    ResultPageState& page = project.resultPage;
    const KieliSanasto& words = project.vocabulary;
    const MitoitusAsetukset& settings = project.designSituation == 2 ? project.fireSettings : project.coldSettings;
    const int kind = page.resultsPageCombination;
    const bool forces = kind >= Torsion && kind <= ShearVz;
    list.items.clear();
    list.selected = -1;

    // The drawing code subtracts these leading entries from the stored index, one for forces and
    // two for reactions, so their number must match there.
    if (page.resultsPageFlag != 0) {
        if (forces) {
            list.items.push_back(words.GetText(362, 5));
        } else if (kind >= Displacement1 && kind <= Displacement3) {
            const Qelvektori& limits = settings.allowedDeflections;
            for (int r = 0; r < limits.rowCount; ++r)
                list.items.push_back(DeflectionEntry(words, kind, limits.GetInt(r, AllowedDeflectionInt::Kind)));
        } else if (kind == Reactions) {
            list.items.push_back(words.GetText(362, 7));
            list.items.push_back(words.GetText(362, 8));
        }
    }

    if (forces || kind == Reactions) {
        const KuormaYhdVektori& combinations = project.workingLoads.combinations;
        int previousGroup = -1;
        int n = 0;
        for (int r = 0; r < combinations.rowCount; ++r) {
            if (!combinations.IsHeader(r))
                continue;
            // Fire design numbers its design types from 11.
            const int type = std::abs(combinations.GetInt(r, CombinationInt::DesignType)) % 10;
            if (type < DesignUltimate || type > DesignOther)
                continue;
            const int group = combinations.GetInt(r, CombinationInt::Group) + 1;
            // The ordinal counts before the type filter below, so a combination has the same
            // number in the force and reaction lists: an ultimate one second in group 1 reads 1/2
            // in both.
            n = group == previousGroup ? n + 1 : 1;
            previousGroup = group;
            if (kind == Reactions || type == DesignUltimate)
                list.items.push_back(words.GetText(362, 4) + std::to_string(group) + "/" + std::to_string(n) + " (" +
                                     words.GetText(362, type) + ")");
        }
    }
    if (kind == CaseReactions) {
        const Qelvektori& cases = project.workingLoads.loadCases;
        for (int r = 0; r < cases.rowCount; ++r) {
            // A nameless load case still gets an entry, because the entry index is used as the
            // load case row.
            const char* name = cases.GetText(r, 0);
            list.items.push_back(name ? name : "");
        }
    }

    const int count = static_cast<int>(list.items.size());
    // With an empty list this first gives 0, which the next test turns into -1.
    if (page.resultsPageInteger < 0 || page.resultsPageInteger >= count)
        page.resultsPageInteger = 0;
    if (count == 0)
        page.resultsPageInteger = -1;
    else
        list.selected = page.resultsPageInteger;
    return 0;
}

int IsDiagramResultKind4(const QELPUU_data& project) { return project.resultPage.resultsPageCombination < 100 ? 1 : 0; }

int FillResultKindCombo(ResultList& list, QELPUU_data& project)
{
    return project.designCodeVersion == DesignCodeVersion4 ? FillResultKindCombo4(list, project) : 0;
}

int FillResultCaseCombo(ResultList& list, QELPUU_data& project)
{
    return project.designCodeVersion == DesignCodeVersion4 ? FillResultCaseCombo4(list, project) : 0;
}

int IsDiagramResultKind(const QELPUU_data& project)
{
    return project.designCodeVersion == DesignCodeVersion4 ? IsDiagramResultKind4(project) : 0;
}
