// The design settings window: one page of the design settings of the normal
// (pages 1-4) or the fire design (pages 11-14): 1 buckling, 2 lateral-
// torsional buckling, 3 allowed deflections (with the creep parameters of the
// functions sheet), 4 the system factor. OK checks every field of the page
// and writes only when all are good; from the normal record's page the copy
// box writes the same values into the fire record too. Cancel writes nothing.
#pragma once

#include "InfoFile.h"
#include "Platform.h"
#include "ValueList.h"
#include "WindowControls.h"

#include <array>
#include <string>
#include <vector>

class MitoitusAsetukset;
class QELPUU_data;

class TMitAseFRM {
public:
    enum Tab { Buckling = 0, LateralTorsional = 1, Deflections = 2, Stress = 3, Help = 4 };
    static constexpr int DeflectionRows = 5;

    // page 1..4 edits the normal record, 11..14 the fire record.
    TMitAseFRM(QELPUU_data& project, int page, platform::Dialogs* dialogs = nullptr);

    int Page() const { return page_; }
    int Situation() const { return situation_; }

    void FormShow();
    // True when the window closes: the page was good and is written.
    bool OKbuttonClick();
    void CANCELbuttonClick() {}
    void HELPbuttonClick();
    // Checks every field of the page; with store 1 and all good writes them
    // into the edited record. 0 good, else the negative code of the first
    // bad field, after its message.
    int CheckAndStorePage(int page, int store);

    // The radio buttons of the buckling page (y and z).
    void YnurjKerroinRBClick();
    void YnurjPituusRBClick();
    void ZnurjKerroinRBClick();
    void ZnurjPituusRBClick();
    // The support options above (1 user distance, 2 spans, 5 lateral-support
    // spacing, 7 fully supported) and below (3, 4, 6, 8) the member: the view
    // sets ltbAbove / ltbBelow and calls these.
    void KiepahdusTuentaVali1RBClick();
    void KiepahdusTuentaVali3RBClick();

    // ---- what the view shows
    std::string caption, okText, cancelText, helpText;
    std::array<std::string, 5> tabCaptions;
    std::array<bool, 5> tabShown{};
    int activeTab = -1;
    windows::InfoFile help;
    windows::Control Panel10, CopyToFreCheck;

    // Buckling: index 0 y, index 1 z.
    std::array<windows::Control, 2> nurjCheck, epak, epakLabel, kerroinRB, kerroinLabel, pituusRB, pituusLabel,
        nurjKerr, lc;
    bool lengthMode[2] = {false, false};  // the given-length button is chosen

    // Lateral-torsional buckling.
    windows::Control Label7, Label9, Label1, Label10, Lk1CB, Lk2CB, Label13, ComboBox1, Label14, ComboBox2;
    // Button captions and visibility by option number 1..8.
    std::array<windows::Control, 9> tuentaRB;
    int ltbAbove = 2;  // the chosen option above: 1, 2, 5 or 7
    int ltbBelow = 4;  // below: 3, 4, 6 or 8
    std::string picture1, picture2;  // "" when there is none
    bool Image2Shown = true;

    // Allowed deflections.
    windows::Control Label31, Label33, Label34, Label11, Label37, Label37B, Label38, Label39, Label12;
    std::array<windows::Control, DeflectionRows> ylaji, ylper, ymm;
    windows::Control UlokeKerroinCB, UlokeKerroinCB2, EsikorotusCB;
    bool Panel8Shown = false, Panel9Shown = false;
    std::vector<windows::ValueListRow> creepRows;
    std::string deflectionsPicture;

    // Stress check.
    windows::Control OsaVarmuusLabel, OsaVarmuusCB;
    windows::InfoFile ksysInfo;
    bool KsysInfoREShown = false;

    // Type id of each type-list entry (entry 0: no type).
    const std::vector<int>& DeflectionTypeIds() const { return deflectionTypeIds_; }
    bool LoadPositionInUse() const { return loadPositionInUse_; }
    double DefaultLk1() const { return defaultLk1_; }
    double DefaultLk2() const { return defaultLk2_; }

private:
    void ApplyTexts();
    void FillBuckling();
    void FillLateralTorsional();
    void FillDeflections();
    void FillStress();
    void ShowSupportPictures(int which);
    void UpdateLoadPositionBox();
    void FactorModeClick(int axis, bool lengthChosen);
    int Refuse(const std::string& message, int code);
    int CheckBuckling(MitoitusAsetukset& s, int store);
    int CheckLateralTorsional(MitoitusAsetukset& s, int store);
    int CheckDeflections(MitoitusAsetukset& s, int store);
    int CheckStress(int store);
    double Setting(int number, double fallback) const;
    bool HasSetting(int number, double& value) const;
    std::string Text(int group, int row) const;
    std::string DataFile(const std::string& name) const;

    struct CreepParameter {
        int kind = 1;
        std::string name;
        double low = 0.0, high = 0.0;
    };

    QELPUU_data& project_;
    platform::Dialogs& dialogs_;
    MitoitusAsetukset* settings_;
    int page_;
    int situation_;
    bool loadPositionInUse_ = true;
    std::vector<int> deflectionTypeIds_;
    double defaultLk1_ = 0.0, defaultLk2_ = 0.0;
    double memberLength_ = 0.0;
    std::vector<CreepParameter> creepParameters_;
};
