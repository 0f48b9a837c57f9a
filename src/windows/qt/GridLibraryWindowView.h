// The slab-element and glued-profile library windows on Qt: one view for
// both controllers (the slab window adds its sort list and check-all).
#pragma once

#include "TLaattaPalkkiFRM.h"
#include "TLiimapalkkiFRM.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QWidget;

namespace windowsview {
class CheckList;
class ValueListEditor;
}

class GridLibraryWindowView : public QDialog {
public:
    enum class Kind { Slab, Glued };
    GridLibraryWindowView(QWidget* owner, QELPUU_data& project, Kind kind, int mode,
                          platform::Dialogs* dialogs = nullptr);
    ~GridLibraryWindowView() override;

    GridLibraryWindow& Controller() { return *c_; }
    TLaattaPalkkiFRM* Slab() { return slab_; }
    void Sync();

    // Paints the project's cross-section picture into width x height pixels;
    // installed by the main window, blank without it.
    static std::function<void(QPainter&, int width, int height, QELPUU_data&)>& PaintSectionPicture();

    QPushButton *OKbutton, *CANCELbutton, *HELPbutton, *LisaaNappi, *PoistaNappi, *MuutaNappi, *Button1, *BitBtn1,
        *TuoToinenKanta, *PalautaOletusKanta;
    QLabel *Label1, *Label2, *Label4, *RuksiOhjeMemo, *Image1;
    QComboBox* ComboBox1;
    windowsview::CheckList* ProfiiliListBox;
    windowsview::ValueListEditor* ValueListEditor1;
    QTabWidget* Pages;
    QTextBrowser* RichEdit1;
    QWidget* PaintBox1;

protected:
    void done(int result) override;

private:
    void TakeGrid();
    std::unique_ptr<GridLibraryWindow> c_;
    TLaattaPalkkiFRM* slab_ = nullptr;
    bool syncing_ = false;
};
