// The main window's pages: their texts, the start page, the structure
// page's button panel, the page shown and the input-file memo.
#include "TpaaikkunaFRM.h"

#include "ButtonPanelLayout.h"
#include "NumberedSettings.h"
#include "PageTreeView.h"
#include "PaintBox.h"
#include "Platform.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace {

// The row of vocabulary group 211 that captions each page.
const int PageCaptionRows[TpaaikkunaFRM::PageCount] = {11, 1, 3, 4, 2, 5, 8, 9, 6, 7};

} // namespace

void TpaaikkunaFRM::ApplyLanguageTexts()
{
    const KieliSanasto& words = projectData->vocabulary;
    setWindowTitle(Qs(Text(21, 1)));

    ApplyMenuTexts();
    ApplyTitleTexts();
    WelcomeBackBTN->setText(Qs(Text(124, 1)));
    ApplyResultFilePageTexts();

    for (int i = 0; i < PageCount; ++i)
        PageControl1->setTabText(i, Qs(Text(211, PageCaptionRows[i])));

    // The buttons show the structure-type names (group 302; the assistant
    // 101/9) and the hints of group 202 (row 7 for the assistant).
    for (int code = 0; code < 7; ++code) {
        QString caption = Qs(code == 0 ? Text(101, 9) : Text(302, code));
        caption.replace(' ', '\n');
        for (QToolButton* b : {topButtons[code], leftButtons[code]}) {
            b->setText(caption);
            b->setToolTip(Qs(Text(202, code == 0 ? 7 : code)));
        }
    }
    Label1->setText(Qs(Text(301, 1)));
    LisaaNappi_rakenne->setText(Qs(Text(311, 1)));
    PoistaNappi_rakenne->setText(Qs(Text(311, 2)));
    MuutaNappi_rakenne->setText(Qs(Text(311, 3)));
    LisaaNappi_model->setText(Qs(Text(311, 1)));
    PoistaNappi_model->setText(Qs(Text(311, 2)));
    MuutaNappi_model->setText(Qs(Text(311, 3)));
    PikaRakenne1BTN->setText(Qs(Text(301, 2)));
    LisaaNappi_kuorma->setText(Qs(Text(321, 1)));
    PoistaNappi_kuorma->setText(Qs(Text(321, 2)));
    MuutaNappi_kuorma->setText(Qs(Text(321, 3)));
    PikaKuorma2BTN->setText(Qs(Text(321, 6)));
    PikaKuorma1BTN->setText(Qs(Text(321, 7)));
    // The buttons share a narrow panel: their hints carry the whole text.
    PikaKuorma2BTN->setToolTip(PikaKuorma2BTN->text());
    PikaKuorma1BTN->setToolTip(PikaKuorma1BTN->text());
    if (words.GetRowCount(321) >= 9)
        PikaKuorma2bBTN->setText(Qs(Text(321, 9)));
    if (words.GetRowCount(441) >= 2)
        KuormaCB->setToolTip(Qs(Text(441, 2)));
    // The switches of the loads figure show only pictures: their hints say
    // what they do.
    const std::pair<QToolButton*, int> loadSwitches[] = {
        {SBpistekuormatONOFF, 3}, {SBviivakuormatONOFF, 4}, {SBpintakuormatONOFF, 5}};
    for (auto [button, row] : loadSwitches)
        if (words.GetRowCount(441) >= row)
            button->setToolTip(Qs(Text(441, row)));
    // Accessories page.
    HangerInfoBTN->setText(Qs(Text(381, 3)));
    LinkToHangerDB->setText(Qs(Text(381, 4)));
    KirjastoBTN_kiinnike->setText(words.GetRowCount(381) > 4 ? Qs(Text(381, 5)) : QString("Change hanger database..."));
    HangerSortingCB->clear();
    for (int row = 1; row <= 4 && row <= words.GetRowCount(382); ++row)
        HangerSortingCB->addItem(Qs(Text(382, row)));
    HangerSortingCB->setCurrentIndex(std::max(0, std::min(3, projectData->connectors.sortMode)));

    // The offered structure types: a code without a text of group 302 gets
    // no item, and the item -> code map keeps the items and codes in step.
    MitaLasketaanCB->clear();
    offeredTypes_.clear();
    const auto& list = projectData->structureTypeList;
    const int count = std::min<int>(list[0], static_cast<int>(list.size()) - 1);
    for (int i = 1; i <= count; ++i) {
        const int t = list[i];
        if (t >= 1 && t <= words.GetRowCount(302)) {
            MitaLasketaanCB->addItem(Qs(Text(302, t)));
            offeredTypes_.push_back(t);
        }
    }
    const int code = projectData->StructureTypeCode();
    int selected = 0;
    for (std::size_t i = 0; i < offeredTypes_.size(); ++i)
        if (offeredTypes_[i] == code) {
            selected = static_cast<int>(i);
            break;
        }
    if (MitaLasketaanCB->count() > 0)
        MitaLasketaanCB->setCurrentIndex(selected);
    statusPanels[0]->setText(Qs(Text(302, projectData->structureType)));
    ApplyDesignPageTexts();
    ApplyDiagramsPageTexts();
}

void TpaaikkunaFRM::RefreshStartPage()
{
    const int code = projectData->StructureTypeCode();
    // The top-bar button of the current type is down.
    for (int c = 1; c < 7; ++c)
        topButtons[c]->setChecked(c == code);
    const int current = MitaLasketaanCB->currentIndex();
    if (current >= 0 && current < static_cast<int>(offeredTypes_.size()) && offeredTypes_[current] != code) {
        for (std::size_t i = 0; i < offeredTypes_.size(); ++i)
            if (offeredTypes_[i] == code) {
                MitaLasketaanCB->setCurrentIndex(static_cast<int>(i));
                break;
            }
        statusPanels[0]->setText(MitaLasketaanCB->currentText());
    }
    PageControl1->setTabText(LoadsPage, Qs(Text(211, 10)));
    // An own structure is edited in the model tree; the other types are
    // built by the wizard and its quick loads.
    const bool own = projectData->structureType == 4;
    int secondLoads = setting::SecondQuickLoadButton.FallbackInt();
    SettingInt(setting::SecondQuickLoadButton, secondLoads);
    PikaRakenne1BTN->setVisible(!own);
    PikaKuorma2BTN->setVisible(!own);
    PikaKuorma2bBTN->setVisible(!own && secondLoads == 2);
    Panel50Resize();
    Panel45->setVisible(own);

    // The model tree and the member figure.
    RebuildModelTree(modelTree, *projectData);
    MirrorPageTree(modelTree, MalliPuu, false);
    MalliKuva->update();

    // A locked model is not saved when P433 says so (outside automation);
    // any other model can be. A locked model that may be saved, or one in
    // automation, leaves the items as they are.
    int noSave = setting::LockedModelNoSave.FallbackInt();
    SettingInt(setting::LockedModelNoSave, noSave);
    const auto* dialogs = platform::Current().dialogs;
    const bool automationMode = dialogs && dialogs->AutomationMode();
    if (projectData->lockedModel == 1 && !automationMode && noSave == 1) {
        Tallenna1->setEnabled(false);
        Tallennanimell1->setEnabled(false);
    } else if (projectData->lockedModel == 0) {
        Tallenna1->setEnabled(true);
        Tallennanimell1->setEnabled(true);
    }
}

void TpaaikkunaFRM::MirrorPageTree(const TreeModel& tree, QTreeWidget* widget, bool geometry)
{
    const std::vector<QIcon>& skin = geometry ? holeSkin : structureSkin;
    if (skin.empty()) {
        MirrorTree(tree, widget, geometry);
        return;
    }
    // A picture the skin does not have leaves the node without one.
    MirrorTreeWith(tree, widget, [&skin](int index) {
        return index >= 0 && index < static_cast<int>(skin.size()) ? skin[static_cast<std::size_t>(index)] : QIcon();
    });
}

void TpaaikkunaFRM::RefreshStructurePage()
{
    // Nothing of the support and lateral-support tables stays selected.
    projectData->geometry.currentRow = -1;
    projectData->lateralSupports.currentRow = -1;
    RebuildGeometryTree(geometryTree, *projectData);
    MirrorPageTree(geometryTree, GeometriaPuu, true);
    GeometriaKuva->update();
    ZoomKuva->update();
}

void TpaaikkunaFRM::RefreshLoadsPage()
{
    std::vector<std::string> cases;
    int shown = 0;
    FillLoadCaseCombo(cases, shown, *projectData);
    {
        const QSignalBlocker blocker(KuormaCB);
        KuormaCB->clear();
        for (const std::string& name : cases)
            KuormaCB->addItem(Qs(name));
        KuormaCB->setCurrentIndex(shown);
    }
    RebuildLoadTree(loadTree, *projectData);
    MirrorLoadTree(loadTree, KuormaPuu);
    KuormaKuva->update();
}

void TpaaikkunaFRM::ApplicationHint(const std::string& hint)
{
    // The material box's hint shows the material picture instead of a text.
    ShowMaterialInfoPicture(hint == "MAT_SELECTION" ? 1 : 0);
    if (hint == "MAT_SELECTION")
        return;
    statusPanels[2]->setText(Qs(hint));
}

namespace {

// The property that marks a status tip taken from the tooltip.
constexpr const char* HintFromTooltip = "veltranoHintFromTooltip";

// A control's status tip follows its tooltip, unless the control was given
// a status tip of its own.
void MirrorHint(QWidget* control)
{
    const QString hint = control->toolTip();
    const bool taken = control->property(HintFromTooltip).toBool();
    if (!taken && !control->statusTip().isEmpty())
        return;
    control->setStatusTip(hint);
    control->setProperty(HintFromTooltip, !hint.isEmpty());
}

// Keeps the window's controls' status tips following their tooltips.
class HintMirror : public QObject {
public:
    explicit HintMirror(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTipChange && watched->isWidgetType()) {
            auto* control = static_cast<QWidget*>(watched);
            if (control == window_ || window_->isAncestorOf(control))
                MirrorHint(control);
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void TpaaikkunaFRM::ShowHintsInTheStatusBar()
{
    for (QWidget* control : findChildren<QWidget*>())
        if (!control->toolTip().isEmpty())
            MirrorHint(control);
    qApp->installEventFilter(new HintMirror(this));
}

void TpaaikkunaFRM::Panel4Resize()
{
    ButtonPanelLayout layout;
    const int margin = LisaaNappi_rakenne->x();
    if (!LayOutButtonPanel(margin, Panel4->width(), layout))
        return;
    MuutaNappi_rakenne->resize(layout.changeWidth, MuutaNappi_rakenne->height());
    LisaaNappi_rakenne->resize(layout.addWidth, LisaaNappi_rakenne->height());
    PoistaNappi_rakenne->resize(layout.deleteWidth, PoistaNappi_rakenne->height());
    PoistaNappi_rakenne->move(layout.deleteLeft, PoistaNappi_rakenne->y());
}

void TpaaikkunaFRM::ShowPage(int index)
{
    if (index < 0 || index >= PageCount)
        return;
    // A page turned by the program refreshes nothing by itself.
    const QSignalBlocker blocker(PageControl1);
    PageControl1->setCurrentIndex(index);
    lastPage = pages[index];
}

void TpaaikkunaFRM::ShowMemo()
{
    ShowOnMemo(automation->memo, automation->memoLinesLeftOut);
}
