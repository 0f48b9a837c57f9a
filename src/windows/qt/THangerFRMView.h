// The hanger library window on Qt.
#pragma once

#include "THangerFRM.h"

#include <QDialog>

class QComboBox;
class QELPUU_data;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace windowsview {
class CheckList;
class ValueListEditor;
}

class THangerFRMView : public QDialog {
public:
    THangerFRMView(QWidget* owner, QELPUU_data& project, int index, platform::Dialogs* dialogs = nullptr);

    THangerFRM& Controller() { return c_; }
    // Shows the controller's state in the widgets.
    void Sync();

    QPushButton *DatabaseBTN, *OKbutton, *InfoPdfBTN, *HELPbutton, *LisaaNappi, *PoistaNappi, *MuutaNappi;
    QComboBox *Filtter1CB, *Filtter2CB;
    windowsview::CheckList* HangerListBox;
    windowsview::ValueListEditor* Properties;
    QTabWidget* Pages;
    QWidget* KuvaPanel;
    QLabel *KuvaImage, *Label1, *RuksiOhjeMemo;

protected:
    void done(int result) override;
    // The wheel zooms the picture (down 0.9, up 1.1) about the last mouse
    // position while the picture page is shown.
    void wheelEvent(QWheelEvent* event) override;
    // Mouse presses, moves and releases on the picture panel and picture:
    // dragging moves the picture.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeEditor();
    // Places the picture where the controller says.
    void ApplyPictureGeometry();
    THangerFRM c_;
    bool syncing_ = false;
};
