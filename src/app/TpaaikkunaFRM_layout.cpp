// Panels that lay out their children in code when they change size, the
// window kept minimised while an assistant program drives it, and the
// material picture of the design page.
#include "TpaaikkunaFRM.h"

#include "ButtonPanelLayout.h"
#include "MainWindowRules.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Fits a panel's buttons to its width, with the add button's left edge as the margin input. If
// LayOutButtonPanel returns false nothing is touched, so the previous geometry stays. Heights and
// vertical positions are kept, and box may be null for a panel without a combo box.
void LayOutButtons(QWidget* panel, QPushButton* add, QPushButton* remove, QPushButton* change, QWidget* box)
{
    ButtonPanelLayout layout;
    if (!LayOutButtonPanel(add->x(), panel->width(), layout))
        return;
    change->resize(layout.changeWidth, change->height());
    add->resize(layout.addWidth, add->height());
    remove->resize(layout.deleteWidth, remove->height());
    // Only this button is moved, because its left edge depends on the panel width; the others keep
    // theirs.
    remove->move(layout.deleteLeft, remove->y());
    if (box)
        box->resize(layout.changeWidth, box->height());
}

// Stretches a child so that its right margin equals its left one: a panel 200 wide with the child
// at x 8 gives 200 - 16 = 184. At or below minimum the child keeps its last size.
void FullWidth(QWidget* panel, QWidget* child, int minimum)
{
    const int w = panel->width();
    if (w > minimum)
        child->resize(w - 2 * child->x(), child->height());
}

} // namespace

void TpaaikkunaFRM::WireLayout()
{
    for (QWidget* panel : {Panel9, Panel46, Panel50, Panel55, Panel1})
        panel->installEventFilter(this);
    statusBar()->installEventFilter(this);
}

void TpaaikkunaFRM::Panel9Resize()
{
    LayOutButtons(Panel9, LisaaNappi_kuorma, PoistaNappi_kuorma, MuutaNappi_kuorma, KuormaCB);
}

void TpaaikkunaFRM::Panel46Resize()
{
    LayOutButtons(Panel46, LisaaNappi_model, PoistaNappi_model, MuutaNappi_model, nullptr);
}

void TpaaikkunaFRM::Panel50Resize()
{
    mainwindow::QuickLoadButtons layout;
    if (!mainwindow::LayOutQuickLoadButtons(Panel50->width(), PikaKuorma2BTN->x(), layout))
        return;
    const int left = PikaKuorma2BTN->x();
    // isHidden() reports the button's own hidden state, so the choice between half and full width
    // is right even while a parent page is not on screen.
    const bool second = !PikaKuorma2bBTN->isHidden();
    PikaKuorma2BTN->setGeometry(left, 2, second ? layout.halfWidth : layout.fullWidth, 26);
    PikaKuorma2bBTN->setGeometry(layout.secondLeft, 2, layout.halfWidth, 26);
    // Without the quick-load buttons (an own structure) the loads button
    // takes the first row.
    PikaKuorma1BTN->setGeometry(left, PikaKuorma2BTN->isHidden() ? 2 : 30, layout.fullWidth, 26);
}

void TpaaikkunaFRM::Panel37Resize()
{
    const int w = Panel37->width();
    if (w <= 30)
        return;
    // The button's left edge sets the width of both widgets, so the combo box follows the button's
    // margin and not its own.
    const int l = KirjastoBTN_kiinnike->x();
    KirjastoBTN_kiinnike->resize(w - 2 * l, KirjastoBTN_kiinnike->height());
    HangerSortingCB->resize(w - 2 * l, HangerSortingCB->height());
}

void TpaaikkunaFRM::Panel52Resize()
{
    FullWidth(Panel52, HangerInfoBTN, 30);
}

void TpaaikkunaFRM::Panel53Resize()
{
    FullWidth(Panel53, LinkToHangerDB, 30);
}

void TpaaikkunaFRM::Panel55Resize()
{
    // The offset of 8 and the reduction of 14 leave 6 pixels at the right and bottom: a width of
    // 200 gives 186, ending at 194.
    Panel60->setGeometry(8, 8, Panel55->width() - 14, Panel55->height() - 14);
    Panel55Caption->setGeometry(Panel60->geometry());
    // The caption shares Panel60's rectangle and lies beneath it, so the two must stay siblings
    // for the stacking to work.
    Panel55Caption->stackUnder(Panel60);
}

void TpaaikkunaFRM::Panel30Resize()
{
    if (!Image6 || !TotalKALabel)
        return;
    const QPixmap axes = Image6->pixmap();
    if (axes.isNull()) {
        Image6->hide();
        return;
    }
    // The 44 pixels of the rule hold the light and the margins; the header's
    // buttons (and the spacing between its parts) come on top.
    int others = 0;
    // Any other kind of layout leaves others at 0. Two visible buttons 30 wide with a spacing of 6
    // give 2 * 36 + 6 = 78.
    if (auto* header = qobject_cast<QBoxLayout*>(Panel30->layout())) {
        for (int i = 0; i < header->count(); ++i) {
            // widget() is null for spacers and nested layouts, which are therefore not counted.
            QWidget* part = header->itemAt(i)->widget();
            if (part && part != TotalKALabel && part != Image6 && part != TotalValoImage && !part->isHidden())
                others += part->sizeHint().width() + header->spacing();
        }
        others += header->spacing();
    }
    const bool room = mainwindow::ResultsHeaderShowsAxes(Panel30->width(), TotalKALabel->sizeHint().width(),
                                                         axes.width(), others);
    // Visibility is changed only when it differs from the wanted state, which spares needless
    // layout passes during a resize.
    if (Image6->isHidden() == room)
        Image6->setVisible(room);
}

void TpaaikkunaFRM::Panel1Resize()
{
    // The logo panel takes nothing of the bar's least width (LogoPanel), so
    // the window can be made narrower than the bar with its logo.
    const int logo = Panel41->maximumWidth();
    // The logo's maximum width does not depend on whether the panel is currently shown, so hiding
    // it cannot change the next answer.
    const bool room = mainwindow::TopBarShowsLogo(Panel1->width(), Panel20->width(), logo);
    if (Panel41->isHidden() == room)
        Panel41->setVisible(room);
}

void TpaaikkunaFRM::StatusBar1Resize()
{
    const int v = mainwindow::StatusPanelWidth(statusBar()->width());
    if (v > 0)
        statusPanels[1]->setFixedWidth(v);
}

void TpaaikkunaFRM::FormResize()
{
    // Minimising waits for the event loop, after the current resize is handled. The flag is tested
    // again because it may have been cleared meanwhile, and passing this as context drops the call
    // if the window is destroyed.
    if (stayMinimised == 1 && !isMinimized())
        QTimer::singleShot(0, this, [this] {
            if (stayMinimised == 1)
                showMinimized();
        });
}

void TpaaikkunaFRM::ShowMaterialInfoPicture(int show)
{
    QELPUU_data& p = *projectData;
    // -1 stands for no picture and remains unless every condition holds and the file loads.
    int height = -1;
    QImage image;
    if (show != 0 && !MateriaaliCB_mitoitus->isHidden() && p.sectionFamily == 1) {
        char name[64];
        std::snprintf(name, sizeof name, "modules/material_info%d.bmp", p.materials.materialRow);
        std::string path = name;
        // The path must be resolved before loading, since image.load reads the same string; row 3
        // starts as modules/material_info3.bmp.
        if (p.DataFilePath(path, 1, 1) == 1 && image.load(Qs(path)) && image.height() > 0)
            height = image.height();
    }
    MaterialInfoPanel->setFixedHeight(mainwindow::MaterialPanelHeight(height));
    if (height >= 0) {
        MaterialInfoImage->setPixmap(QPixmap::fromImage(image));
        MaterialInfoImage->setGeometry(0, 0, image.width(), image.height());
        MaterialInfoImage->show();
    } else {
        MaterialInfoImage->hide();
    }
}
