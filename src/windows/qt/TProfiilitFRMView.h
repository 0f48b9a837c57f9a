// The section library window on Qt.
#pragma once

#include "TProfiilitFRM.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace windowsview {
class CheckList;
}

class TProfiilitFRMView : public QDialog {
public:
    TProfiilitFRMView(QWidget* owner, QELPUU_data& project, int mode, platform::Dialogs* dialogs = nullptr);

    TProfiilitFRM& Controller() { return c_; }
    void Sync();

    // Paints the project's cross-section picture into width x height pixels.
    // The main window installs the drawing; without it the box stays blank.
    static std::function<void(QPainter&, int width, int height, QELPUU_data&)>& PaintSectionPicture();

    QPushButton *OKbutton, *CANCELbutton, *HELPbutton, *BitBtn1, *Button1, *LisaaNappi, *PoistaNappi, *MuutaNappi,
        *TuoToinenKanta, *PalautaOletusKanta;
    QRadioButton *RadioButton1, *RadioButton2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label3b, *RuksiOhjeMemo, *Image1, *EditNote;
    QLabel* ParametriL[5];
    QLineEdit *Edit1, *Edit1lisatieto;
    QLineEdit* ParametriE[5];
    QComboBox* ComboBox1;
    QGroupBox* GroupBox1;
    QTabWidget* Pages;
    QWidget *PaintBox1, *Panel5;
    windowsview::CheckList* ProfiiliListBox;

protected:
    void done(int result) override;

private:
    void TakeFields();
    TProfiilitFRM c_;
    bool syncing_ = false;
};
