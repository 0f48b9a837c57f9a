// The agreement window: the terms of use of the chosen data subfolder,
// shown at an interactive start. The caller's integer is 1 (declined) until
// the user accepts; declining or closing the window ends the program.
#pragma once

#include <QDialog>

#include <string>

class QELPUU_data;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

class TLicenseFRM : public QDialog {
public:
    // result: the caller's integer (the main window's forceClose), set to 1
    // now and to 0 when the user accepts.
    TLicenseFRM(QWidget* owner, int* result, QELPUU_data* project);

    // Caption, button texts and the agreement of subfolder k from
    // "subfolder.dat" of the program folder.
    void FormShow();
    // Memo1: group 100 + k of "subfolder.dat", or group 100 when that has
    // no rows; hidden when neither has.
    void LoadAgreementLines(int k);

    QTextEdit* RichEdit1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* CANCELbutton;

private:
    int* result_;
    QELPUU_data* project_;
    std::string listPath_;
};
