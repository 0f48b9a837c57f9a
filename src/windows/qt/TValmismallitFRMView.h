// The model templates window on Qt.
#pragma once

#include "TValmismallitFRM.h"

#include <QDialog>

#include <string>

class QELPUU_data;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace windowsview {
class InfoFileView;
}

class TValmismallitFRMView : public QDialog {
public:
    TValmismallitFRMView(QWidget* owner, QELPUU_data& project, std::string* buffer, int structureType,
                         platform::Dialogs* dialogs = nullptr);

    TValmismallitFRM& Controller() { return c_; }
    void FillTree();
    void ShowSelected();

    QTreeWidget* TreeView1;
    QLabel *Label1, *Label2, *Label3, *Image1;
    QLineEdit* Edit1;
    QPlainTextEdit* Memo1;
    QPushButton *OKbutton, *CANCELbutton, *HELPbutton, *LisaaNappi, *PoistaNappi;
    QWidget* Panel7;
    windowsview::InfoFileView* RichEdit1;  // the header above the tree
    QLabel* NotReadLabel;  // why the user's template list shows none of its templates
    QSplitter* Splitter1;

private:
    void TakeEdits();
    TValmismallitFRM c_;
    std::vector<QTreeWidgetItem*> items_;
    bool filling_ = false;
};
