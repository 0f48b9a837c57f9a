// The two-page editor of the load cases and combinations of the working
// load set (the set rebuilt from the project's loads before every
// analysis). The program opens it from no control: the engineer edits load
// cases and combinations in the loads and combinations window.
#pragma once

#include "Platform.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class QELPUU_data;

class TKTjaKYFRM {
public:
    TKTjaKYFRM(QELPUU_data& project, platform::Dialogs* dialogs = nullptr);

    void FormShow();
    // Page 1: load cases.
    void ShowLoadCase(int k, bool keepList);
    void KTlistaLBClick(int k) { ShowLoadCase(k, true); }
    void LisaaNappi_KTClick();
    void MuutaNappi_KTClick();
    void PoistaNappi_KTClick();
    // Page 2: combinations. c is a combination index.
    void PageControl1Change() { ShowCombination(0, false); }
    void ShowCombination(int c, bool keepList);
    void KYnimiCBChange(int item);
    void KYmitoitustapaCBChange(int entry);
    void RadioButton1Click(bool ownDisplacement);
    void KerroinBTNClick(int n);  // n = 1..7
    void LisaaNappi_KYClick();
    void MuutaNappi_KYClick();
    void PoistaNappi_KYClick();
    // False (and the message) when the working set lacks an ultimate or a
    // serviceability combination: the window stays open.
    bool FormCloseQuery();

    // The combination index of an item of the combination box, -1 when none.
    int CombinationOfItem(int item) const;

    std::array<double, 7> presetFactors{};
    std::array<std::string, 7> presetTexts;  // "" for a hidden button

    // Page 1.
    std::vector<std::string> caseList;
    int caseIndex = -1;
    std::string nameText;
    std::vector<std::string> durationItems;
    int durationIndex = 0;
    std::string quasiPermanentText;  // the case's psi2 (design-code version 4)
    bool quasiPermanentVisible = true;
    // Page 2.
    std::vector<std::string> combinationItems;
    int combinationItem = -1;
    std::vector<std::string> typeItems;
    int typeIndex = 0;
    bool displacementPanelVisible = false;
    bool ownDisplacement = false;
    std::string displacementText;
    std::vector<std::array<std::string, 2>> factorGrid;  // load case, factor
    int factorRow = 0;

    // Texts.
    std::string caption, okText, cancelText, helpText;
    std::array<std::string, 9> casePageTexts;          // 622/1..9
    std::array<std::string, 11> combinationPageTexts;  // 623/1..11

private:
    std::string CombinationName(int number) const;
    // Reads the load-case page for the case at row self (-1 for a new one):
    // the name (refused when another case has it or it cannot be stored)
    // and, while its field is shown, the quasi-permanent share (0 to 10).
    // False, after the message, when something is refused.
    bool ReadCaseEntry(int self, std::string& name, std::optional<double>& share);

    QELPUU_data& project_;
    platform::Dialogs& dialogs_;
    std::vector<int> itemCombination_;  // combination index of each item
};
