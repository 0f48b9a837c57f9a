#include "TKYuusiFRM.h"

#include "CombinationDefaults.h"
#include "CombinationTerms.h"
#include "EditingDialogs.h"
#include "KuormaVektori.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TLoadCaseFRM.h"
#include "TLoadCombFRM.h"
#include "TLoadValintaFRM.h"
#include "numbers.h"

#include <cmath>
#include <cstdlib>

using editing::Text;

TKYuusiFRM::TKYuusiFRM(QELPUU_data& project, platform::Dialogs* dialogs)
    : project_(project), dialogs_(editing::DialogsOr(dialogs))
{
    fireTypesOffered = static_cast<int>(SettingValue(project.settings, setting::FireDesign));
}

int TKYuusiFRM::FilterType(int item)
{
    static const int types[] = {0, 1, 2, 11, 12};
    return (item >= 0 && item < 5) ? types[item] : 0;
}

int TKYuusiFRM::CombinationCount() const
{
    return project_.projectLoads.combinations.CountCombinations(-1);
}

void TKYuusiFRM::ApplyLanguageTexts()
{
    caption = Text(project_, 841, 1);
    okText = Text(project_, 841, 2);
    cancelText = Text(project_, 841, 3);
    helpText = Text(project_, 841, 4);
    for (int i = 0; i < 5; ++i)
        caseHeaders[static_cast<std::size_t>(i)] = Text(project_, 841, 5 + i);
    combinationHeaders = {Text(project_, 841, 10), "", Text(project_, 841, 11), Text(project_, 841, 12)};
    caseHeading = Text(project_, 842, 1);
    combinationHeading = Text(project_, 842, 2);
    filterLabel = Text(project_, 842, 3);
    instruction = Text(project_, 842, 4);
    addCaseText = Text(project_, 842, 5);
    changeCaseText = Text(project_, 842, 6);
    removeCaseText = Text(project_, 842, 7);
    addCombinationText = Text(project_, 842, 8);
    changeCombinationText = Text(project_, 842, 9);
    removeCombinationText = Text(project_, 842, 10);
    saveDefaultsText = Text(project_, 842, 11);
    loadModelText = Text(project_, 844, 3);
    filterItems = {Text(project_, 841, 13), Text(project_, 841, 14), Text(project_, 841, 15)};
    if (fireTypesOffered != 0) {
        filterItems.push_back(Text(project_, 841, 16));
        filterItems.push_back(Text(project_, 841, 17));
    }
    filterItem = 0;
}

void TKYuusiFRM::FormShow()
{
    ApplyLanguageTexts();
    FillLoadCaseGrid();
    FillCombinationGrid();
    currentCaseRow = 1;
    currentCombinationRow = 1;
    ShowActiveCombination();

    const bool superuser = project_.markers.superuserMode != 0;
    const int caseButtons = static_cast<int>(SettingValue(project_.settings, setting::LoadCaseButtons));
    caseButtonsVisible = combinationButtonsVisible = loadModelVisible = true;
    instructionVisible = false;
    if (!(project_.structureType >= 4 && caseButtons != 0)) {
        caseButtonsVisible = false;
        loadModelVisible = false;
        if (superuser) {
            instructionVisible = false;
        } else {
            combinationButtonsVisible = false;
            instructionVisible = true;
        }
    }
    saveDefaultsVisible = superuser;
    std::string path = TLoadValintaFRM::ModelFileName;
    if (project_.DataFilePath(path, 1, 1) != 1)
        loadModelVisible = false;
}

void TKYuusiFRM::FillLoadCaseGrid()
{
    const KuormaVektori& loads = project_.projectLoads;
    caseRows.assign(static_cast<std::size_t>(loads.loadCases.rowCount), {});
    for (int k = 0; k < loads.loadCases.rowCount; ++k) {
        auto& row = caseRows[static_cast<std::size_t>(k)];
        const char* name = loads.loadCases.GetText(k, LoadCaseText::Name);
        row[0] = name ? name : "?";
        const int type = loads.loadCases.GetInt(k, LoadCaseInt::Source);
        const char* typeName = loads.loadTypes.GetText(type, LoadCaseText::Name);
        row[1] = typeName ? typeName : "";
        row[2] = Text(project_, 231, loads.loadCases.GetInt(k, LoadCaseInt::DurationClass) + 1);
        row[3] = num::fixed(loads.loadCases.GetReal(k, LoadCaseReal::MovableUltimate), 1) + " %";
        row[4] = num::fixed(loads.loadCases.GetReal(k, LoadCaseReal::MovableServiceability), 1) + " %";
    }
}

void TKYuusiFRM::FillCombinationGrid()
{
    const KuormaVektori& loads = project_.projectLoads;
    const KuormaYhdVektori& table = loads.combinations;
    const int t = FilterType(filterItem);
    const ReliabilityFactor k = ReliabilityFactor::Of(project_);
    combinationRows.clear();
    const int count = CombinationCount();
    for (int c = 0; c < count; ++c) {
        const int h = table.HeaderRow(c);
        if (h < 0)
            continue;
        const int type = table.GetInt(h, CombinationInt::DesignType);
        if (t != 0 && std::abs(type) != t)
            continue;
        std::array<std::string, 4> row;
        row[0] = std::to_string(c + 1);
        row[2] = editing::CombinationFormula(loads, c, k);
        row[3] = editing::CombinationTypeText(project_.vocabulary, type, table.GetInt(h, CombinationInt::Group));
        row[1] = Text(project_, 843, type >= 1 ? 8 : 9);
        combinationRows.push_back(row);
    }
    if (combinationRows.empty())
        combinationRows.push_back({" ", " ", " ", " "});
}

int TKYuusiFRM::CombinationOfRow(int row) const
{
    if (row < 1)
        return -1;
    const int t = FilterType(filterItem);
    if (t == 0)
        return row - 1;
    return project_.projectLoads.combinations.FindNthOfType(t, row - 1);
}

void TKYuusiFRM::ShowActiveCombination()
{
    const int r = currentCombinationRow;
    const int c = CombinationOfRow(r);
    if (project_.projectLoads.loadCases.rowCount == 0 || r < 1 || c < 0 || c >= CombinationCount() ||
        r > static_cast<int>(combinationRows.size()))
        return;
    const auto& row = combinationRows[static_cast<std::size_t>(r - 1)];
    memo = {Text(project_, 842, 12) + " " + row[0] + " (" + row[3] + "):", row[2]};
}

void TKYuusiFRM::HELPbuttonClick()
{
    project_.OpenDocument(nullptr, 14);
}

void TKYuusiFRM::KTlisaaClick()
{
    const int before = project_.projectLoads.loadCases.rowCount;
    TLoadCaseFRM dialog(project_, -1, &dialogs_);
    dialog.FormShow();
    if (runLoadCaseDialog)
        runLoadCaseDialog(dialog);
    if (project_.projectLoads.loadCases.rowCount > before) {
        FillLoadCaseGrid();
        currentCaseRow = project_.projectLoads.loadCases.rowCount;
    }
}

void TKYuusiFRM::KTmuutaClick()
{
    const int a = currentCaseRow - 1;
    if (project_.structureType < 4 || a < 0 || a >= project_.projectLoads.loadCases.rowCount)
        return;
    TLoadCaseFRM dialog(project_, a, &dialogs_);
    dialog.FormShow();
    if (runLoadCaseDialog)
        runLoadCaseDialog(dialog);
    FillLoadCaseGrid();
    FillCombinationGrid();
    ShowActiveCombination();
}

void TKYuusiFRM::KTpoistaClick()
{
    KuormaVektori& loads = project_.projectLoads;
    const int a = currentCaseRow - 1;
    if (a < 0 || a >= loads.loadCases.rowCount)
        return;
    const std::string question = editing::TextOr(project_, 844, 4,
        "Please confirm that you want to remove the active load case with its loads.");
    if (!dialogs_.Ask(editing::TextOr(project_, 844, 1, "CONFIRMATION"), question, false))
        return;
    loads.loadCases.DeleteRow(a);
    loads.DeleteLoadCase(a);
    if (loads.combinations.HasEmptyCombination())
        loads.combinations.DeleteEmptyCombinations();
    if (loads.currentLoadCase >= loads.loadCases.rowCount)
        loads.currentLoadCase = -1;
    loads.currentLoadRow = -1;
    FillLoadCaseGrid();
    if (currentCaseRow > loads.loadCases.rowCount)
        currentCaseRow = loads.loadCases.rowCount > 0 ? loads.loadCases.rowCount : 1;
    FillCombinationGrid();
    ShowActiveCombination();
}

void TKYuusiFRM::CombtypeCBChange(int item)
{
    filterItem = (item >= 0 && item < static_cast<int>(filterItems.size())) ? item : 0;
    FillCombinationGrid();
    currentCombinationRow = 1;
    ShowActiveCombination();
}

void TKYuusiFRM::YhdistelmatSGClick(int row)
{
    currentCombinationRow = row;
    ShowActiveCombination();
}

bool TKYuusiFRM::MayEditCombinations() const
{
    return project_.structureType >= 4 || project_.markers.superuserMode != 0;
}

void TKYuusiFRM::KYlisaaClick()
{
    if (project_.projectLoads.loadCases.rowCount == 0)
        return;
    const int c = CombinationOfRow(currentCombinationRow);
    const int insert = (c >= 0 && c < CombinationCount()) ? c + 1 : -1;
    TLoadCombFRM dialog(project_, insert, -1, &dialogs_);
    dialog.FormShow();
    if (runCombinationDialog)
        runCombinationDialog(dialog);
    FillCombinationGrid();
    ShowActiveCombination();
}

void TKYuusiFRM::KYmuutaClick()
{
    const int c = CombinationOfRow(currentCombinationRow);
    if (c < 0 || c >= CombinationCount() || project_.projectLoads.loadCases.rowCount == 0 || !MayEditCombinations())
        return;
    TLoadCombFRM dialog(project_, -1, c, &dialogs_);
    dialog.FormShow();
    if (runCombinationDialog)
        runCombinationDialog(dialog);
    FillCombinationGrid();
    ShowActiveCombination();
}

void TKYuusiFRM::KYpoistaClick()
{
    const int c = CombinationOfRow(currentCombinationRow);
    if (c >= 0 && c < CombinationCount()) {
        const std::string caption = editing::TextOr(project_, 844, 1, "CONFIRMATION");
        const std::string text = editing::TextOr(project_, 844, 2,
            "Please confirm that you want to remove the active combination.");
        if (dialogs_.Ask(caption, text, false))
            project_.projectLoads.combinations.DeleteCombination(c, 0);
    }
    FillCombinationGrid();
    if (currentCombinationRow > static_cast<int>(combinationRows.size()))
        currentCombinationRow = static_cast<int>(combinationRows.size());
    ShowActiveCombination();
}

void TKYuusiFRM::YhdistelmatSGDblClick(int row, int column)
{
    currentCombinationRow = row;
    if (static_cast<int>(SettingValue(project_.settings, setting::CombinationDoubleClick)) == 0)
        return;
    const int c = CombinationOfRow(row);
    if (c < 0 || c >= CombinationCount() || project_.projectLoads.loadCases.rowCount == 0 || !MayEditCombinations())
        return;
    if (column == 2 || column == 3) {
        TLoadCombFRM dialog(project_, -1, c, &dialogs_);
        dialog.FormShow();
        if (runCombinationDialog)
            runCombinationDialog(dialog);
        FillCombinationGrid();
        ShowActiveCombination();
    } else if (column == 1) {
        KuormaYhdVektori& table = project_.projectLoads.combinations;
        const int h = table.HeaderRow(c);
        const int ints[] = {table.GetInt(h, CombinationInt::Index), -table.GetInt(h, CombinationInt::DesignType),
                            table.GetInt(h, CombinationInt::Group)};
        table.SetRow(h, nullptr, nullptr, ints);
        FillCombinationGrid();
    }
}

void TKYuusiFRM::LoadAllBTNClick()
{
    TLoadValintaFRM dialog(project_, &dialogs_);
    dialog.FormShow();
    if (runLoadModelDialog)
        runLoadModelDialog(dialog);
    FillLoadCaseGrid();
    FillCombinationGrid();
    currentCaseRow = 1;
    currentCombinationRow = 1;
    ShowActiveCombination();
}

void TKYuusiFRM::tallennaKYClick()
{
    using editing::DefaultsWrite;
    std::string why;
    const DefaultsWrite result = editing::WriteCombinationDefaults(project_, &why);
    if (result == DefaultsWrite::UnsafeName)
        dialogs_.Inform(Text(project_, 400, 1),
                        "The combination defaults were not saved: the model file must name the defaults file "
                        "of this structure type by a plain file name in the data folder.",
                        platform::Icon::Warning);
    else if (result == DefaultsWrite::ReadOnly || result == DefaultsWrite::WriteFailed ||
             result == DefaultsWrite::Refused)
        dialogs_.Inform(Text(project_, 400, 1), why, platform::Icon::Warning);
}
