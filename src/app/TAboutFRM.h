// The About window: the program's version, the data folder's edition
// identifier, facts about the computer and the about text of the data
// folder.
#pragma once

#include <QDialog>

#include <cstdint>

class QELPUU_data;
class QLabel;
class QPushButton;
class QTextBrowser;

class TAboutFRM : public QDialog {
public:
    TAboutFRM(QWidget* owner, QELPUU_data* project);

    // Texts, identifier and computer line (memory and processors as given;
    // the window passes the platform's own facts).
    void ShowVersionAndComputerInfo(std::uint64_t physicalMemoryBytes, int processors);
    void FormShow();

    QLabel* Label1;
    QLabel* IdentifierL;
    QLabel* ComputerInfoL;
    QTextBrowser* RichEdit1;
    QPushButton* OKbutton;

private:
    QELPUU_data* project_;
};

// The profile-search question ("find the first suitable profile?"). The
// program creates it once and never shows it; its texts come from the
// vocabulary when it is shown.
class TEtsitaankoFRM : public QDialog {
public:
    // answer, deleteExtraLoads and deleteHoles: the caller's results (may be
    // null: nothing is written).
    TEtsitaankoFRM(QWidget* owner, QELPUU_data* project = nullptr, int* answer = nullptr,
                   int* deleteExtraLoads = nullptr, int* deleteHoles = nullptr);
    void ApplyLanguageTexts();

    class QLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2;
    class QCheckBox* CheckBox1;
    class QCheckBox* CheckBox2;

private:
    void Answer(int value);
    QELPUU_data* project_;
    int* answer_;
    int* deleteExtraLoads_;
    int* deleteHoles_;
};
