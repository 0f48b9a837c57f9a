// The quick-structure wizard on Qt: the page of the kind (supports count,
// length and width combos, property table), the structure picture with the
// help text, the member name and the buttons. Esc and the close box go
// through the close query, which refuses while a solver call is pending.
#pragma once

#include "Platform.h"
#include "TPikarakenneFRM.h"

#include <QDialog>

#include <array>

class QComboBox;
class QELPUU_data;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace windowsview {
class ValueListEditor;
} // namespace windowsview

class TPikarakenneFRMView : public QDialog {
public:
    // kind as the controller takes it (above 10: the loads of kind - 10);
    // result receives 1 after a stored OK, 0 after Cancel.
    TPikarakenneFRMView(QWidget* owner, QELPUU_data& project, int kind, int& result, int loadSet,
                        const platform::Services* services = nullptr);

    TPikarakenneFRM& Controller() { return c_; }
    // The controls into the controller (before every handler).
    void ReadControls();
    // The controller into the controls.
    void ShowControls();

    QTabWidget* PageControl1;
    std::array<QWidget*, 4> TabSheets{};
    QWidget* LahtotiedotTAB;
    QPlainTextEdit* LahtotiedotMEMO;
    QLabel* SupportsLabel = nullptr;
    QComboBox* SupportsCombo = nullptr;
    QGroupBox* GroupBox = nullptr;
    std::array<QLabel*, TPikarakenneFRM::LengthFields> LLabels{};
    std::array<QComboBox*, TPikarakenneFRM::LengthFields> LCombos{};
    std::array<QLabel*, TPikarakenneFRM::SupportFields> SLabels{};
    std::array<QComboBox*, TPikarakenneFRM::SupportFields> SCombos{};
    windowsview::ValueListEditor* Table = nullptr;
    QWidget* Panel5;
    QLabel* RakenneKuva;
    QPlainTextEdit* PikarakenneOhje;
    QLabel *Label20, *Label21;
    QLineEdit *PalkinNimiE, *OtherInfoE;
    QPushButton* ProjektiTiedotBTN;
    QPushButton *OKbutton, *CANCELbutton, *HELPbutton;

    void reject() override;
    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildPage(QWidget* page);
    void ShowTable();
    void ShowBuffer();
    // The picture file of the page, or the drawn schematic when none ships.
    void ShowPicture();
    static constexpr int PictureHeight = 190;

    TPikarakenneFRM c_;
    QELPUU_data& project_;
    const platform::Services* services_;
    bool closing_ = false;
};

// Shows the quick-structure wizard modally and returns its result: 1 when
// the parameter rows of the kind were stored (the caller then rebuilds the
// member with the model generator), 0 when cancelled. kind 1..4 (a new
// structure) or 11..14 (the loads of kind - 10); loadSet 2 edits the second
// load set of a tapered roof beam.
int RunQuickStructureWizard(QWidget* owner, QELPUU_data& project, int kind, int loadSet = 1);
