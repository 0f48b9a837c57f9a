// The design settings window on Qt: the page of the chosen settings (and a
// help page), the copy box under the pages and the three buttons.
#pragma once

#include "Platform.h"
#include "TMitAseFRM.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace windowsview {
class InfoFileView;
class ValueListEditor;
} // namespace windowsview

class TMitAseFRMView : public QDialog {
public:
    // page 1..4 the normal record, 11..14 the fire record.
    TMitAseFRMView(QWidget* owner, QELPUU_data& project, int page, platform::Dialogs* dialogs = nullptr);

    TMitAseFRM& Controller() { return c_; }
    // The controls into the controller, and the controller into the controls.
    void ReadControls();
    void ShowControls();
    // OK as the button does it: true when the window closed.
    bool ClickOK();

    QTabWidget* PageControl1;
    std::array<QWidget*, 5> TabSheets{};
    QWidget* Panel10;
    QCheckBox* CopyToFreCheck;
    // Buckling (index 0 y, 1 z).
    std::array<QCheckBox*, 2> NurjCheck{};
    std::array<QLabel*, 2> EpakLabel{}, KerroinLabel{}, PituusLabel{};
    std::array<QComboBox*, 2> EpakCB{}, NurjKerrCB{}, LcCB{};
    std::array<QRadioButton*, 2> KerroinRB{}, PituusRB{};
    // Lateral-torsional buckling; the radio buttons by option number 1..8.
    QLabel *Label7, *Label9, *Label1, *Label10, *Label13, *Label14, *Image1, *Image2;
    std::array<QRadioButton*, 9> TuentaRB{};
    QButtonGroup *AboveGroup, *BelowGroup;
    QComboBox *Lk1CB, *Lk2CB, *ComboBox1, *ComboBox2;
    // Allowed deflections.
    QLabel *Label31, *Label33, *Label34, *Label11, *Label37, *Label37B, *Label38, *Label39, *Label12, *TaipumatImage;
    std::array<QComboBox*, TMitAseFRM::DeflectionRows> Ylaji{}, Ylper{}, Ymm{};
    QComboBox *UlokeKerroinCB, *UlokeKerroinCB2, *EsikorotusCB;
    QWidget *Panel8, *Panel9;
    windowsview::ValueListEditor* ValueListEditor1;
    // Stress check.
    QLabel* OsaVarmuusLabel;
    QComboBox* OsaVarmuusCB;
    windowsview::InfoFileView* KsysInfoRE;
    windowsview::InfoFileView* HelpRTF;
    QPushButton *OKbutton, *CANCELbutton, *HELPbutton;

private:
    void Handle(void (TMitAseFRM::*handler)());
    TMitAseFRM c_;
};
