// The fire design and tapered-beam window on Qt: the tapered-beam page
// (mode 1) or the fire design page (mode 2) with the section view between
// the side checks, and the information page.
#pragma once

#include "Platform.h"
#include "TFireFRM.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QWidget;

namespace platform {
class PaintBox;
}
namespace windowsview {
class InfoFileView;
}

class TFireFRMView : public QDialog {
public:
    TFireFRMView(QWidget* owner, QELPUU_data& project, int mode, platform::Dialogs* dialogs = nullptr);

    TFireFRM& Controller() { return c_; }
    void ReadControls();
    void ShowControls();
    // OK as the button does it: true when the window closed.
    bool ClickOK();
    void ClickCancel();

    QTabWidget *PageControl1, *PageControl2;
    std::array<QWidget*, 3> TabSheets{};
    QWidget *TabSheet4, *TabSheet5;
    // Mode 1.
    std::array<QLabel*, 7> Labels{};  // Label1..Label6 at 1..6
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6;
    QLabel* Image1;
    // Mode 2.
    QLabel *Label11, *Label12, *Label13, *Label14;
    QComboBox *ComboBox7, *ComboBox11, *ComboBox12, *ComboBox13;
    QWidget* Panel3;
    QLabel* Image2;
    QTextBrowser* RichEdit1;
    windowsview::InfoFileView* RichEdit2;
    QWidget *SectionView, *SectionArea, *Panel8, *Panel9;
    platform::PaintBox* PaintBox1;
    QLabel* Image7;
    std::array<QCheckBox*, 4> FireCheck{}, ProtCheck{};
    std::array<QLabel*, 4> FireImage{}, ProtImage{};
    windowsview::InfoFileView* HelpRTF;
    QPushButton *OKbutton, *CANCELbutton, *HELPbutton;

private:
    void Handle(void (TFireFRM::*handler)());
    void LayoutSectionView();
    TFireFRM c_;
};
