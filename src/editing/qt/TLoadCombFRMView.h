// The load-combination dialog on Qt: the combination type, the grid of
// load cases with their factors and psi values, and the factor and psi
// boxes of the selected load case.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TLoadCombFRM;

class TLoadCombFRMView : public QDialog {
public:
    // Shows the state of a controller whose FormShow has run.
    TLoadCombFRMView(TLoadCombFRM& controller, QWidget* parent = nullptr);

    QLabel *Label1, *Label2;
    QLabel *FactorLabel, *PsiLabel;  // the boxes below the grid, for the selected case
    QComboBox* KYtypeCB;
    QTableWidget* StringGrid1;
    QComboBox *ComboBox2, *ComboBox3;
    QPushButton *Button1, *OKbutton, *CANCELbutton, *HELPbutton;

private:
    void RefreshGrid();
    void RefreshBoxes();

    TLoadCombFRM& c_;
};
