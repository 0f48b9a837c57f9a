#include "TLoadValintaFRM.h"
#include "textfile.h"

#include "EditingDialogs.h"
#include "KuormaVektori.h"
#include "QELPUU_data.h"

#include <vector>

using editing::Text;

TLoadValintaFRM::TLoadValintaFRM(QELPUU_data& project, platform::Dialogs* dialogs)
    : project_(project), dialogs_(editing::DialogsOr(dialogs))
{
    // The file cites its sources in comments; no model name or row holds "//".
    modelFile.ReadAsDataFile();
}

void TLoadValintaFRM::FormShow()
{
    caption = Text(project_, 845, 1);
    okText = Text(project_, 845, 2);
    cancelText = Text(project_, 845, 3);
    helpText = Text(project_, 845, 4);
    label = Text(project_, 845, 5);
    modelNames.clear();
    // A file of the name that is there but is not read is told: the list
    // is then empty for a reason the engineer can see.
    const std::string path = project_.DataFileToRead(ModelFileName);
    if (!path.empty() && modelFile.LoadFromFile(path) != 0) {
        const textfile::ReadFailure failure = textfile::lastReadFailure();
        if (!failure.missing() || !failure.link.empty())
            dialogs_.Inform(caption, textfile::notReadSentence(path, "load-model file", failure),
                            platform::Icon::Warning);
    }
    for (int r = 1; r <= modelFile.GetRowCount(11); ++r)
        modelNames.push_back(modelFile.GetRow(11, r));
    selected = modelNames.empty() ? -1 : 0;
}

bool TLoadValintaFRM::OKbuttonClick()
{
    if (selected < 0 || selected >= static_cast<int>(modelNames.size()))
        return true;
    KuormaVektori& loads = project_.projectLoads;
    const int caseGroup = 301 + selected;
    const int combinationGroup = 401 + selected;
    std::vector<std::string> unread;
    auto note = [&](int group, int row) {
        unread.push_back(std::string(ModelFileName) + " group " + std::to_string(group) + " line " +
                         std::to_string(row) + ": " + modelFile.GetRow(group, row));
    };

    // Both tables are read into scratch copies first, so that a refusal
    // leaves the project as it was.
    Qelvektori cases(20, 20);
    cases.SetColumns(loads.loadCases.TextCount(), loads.loadCases.IntCount(), loads.loadCases.RealCount());
    for (int r = 1; r <= modelFile.GetRowCount(caseGroup); ++r)
        if (cases.AddRowFromText(modelFile.GetRow(caseGroup, r)) != 1)
            note(caseGroup, r);
    KuormaYhdVektori combinations(20, 20, 2);
    for (int r = 1; r <= modelFile.GetRowCount(combinationGroup); ++r) {
        const std::string line = modelFile.GetRow(combinationGroup, r);
        if (combinations.AddRowFromText(line) != 1) {
            note(combinationGroup, r);
            continue;
        }
        // A factor row of a load case the model does not have is left out.
        const int last = combinations.LastAddedRow();
        if (!combinations.IsHeader(last) && combinations.GetInt(last, CombinationInt::LoadCase) >= cases.rowCount) {
            combinations.DeleteRow(last);
            note(combinationGroup, r);
        }
    }

    const int beyond = loads.rowCount - [&] {
        int kept = 0;
        for (int r = 0; r < loads.rowCount; ++r)
            if (loads.GetInt(r, LoadCaseCol) < cases.rowCount)
                ++kept;
        return kept;
    }();
    if (beyond > 0) {
        std::string text = editing::TextOr(project_, 845, 6,
                                           "Some loads belong to load cases that the new model does not have. Delete them?");
        text += " (" + std::to_string(beyond) + ")";
        if (!dialogs_.Ask(editing::TextOr(project_, 844, 1, "CONFIRMATION"), text, false))
            return false;
        std::vector<bool> doomed(static_cast<std::size_t>(loads.rowCount), false);
        for (int r = 0; r < loads.rowCount; ++r)
            doomed[static_cast<std::size_t>(r)] = loads.GetInt(r, LoadCaseCol) >= cases.rowCount;
        loads.DeleteMarkedRows(doomed);
        loads.currentLoadRow = -1;
    }

    loads.loadCases.Clear();
    for (int r = 0; r < cases.rowCount; ++r) {
        const Qelalkio* row = cases.Row(r);
        std::vector<const char*> texts;
        for (const auto& t : row->texts)
            texts.push_back(t ? t->c_str() : nullptr);
        loads.loadCases.AddRow(texts, row->reals, row->ints);
    }
    loads.combinations.Clear();
    loads.combinations.currentRow = 0;
    for (int r = 0; r < combinations.rowCount; ++r) {
        std::string line;
        combinations.FormatRow(r, &line);
        loads.combinations.AddRowFromText(line);
    }
    if (!unread.empty()) {
        std::string text = editing::TextOr(project_, 845, 7, "These lines of the load model could not be read and were left out:");
        for (const auto& u : unread)
            text += "\n" + u;
        dialogs_.Inform(Text(project_, 400, 1), text, platform::Icon::Warning);
    }
    if (loads.currentLoadCase >= loads.loadCases.rowCount)
        loads.currentLoadCase = -1;
    return true;
}

void TLoadValintaFRM::HELPbuttonClick()
{
    project_.OpenDocument(nullptr, 12);
}
