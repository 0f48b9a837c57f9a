// The handlers of the structure, loads and start pages: each forwards its
// event to the page function with the page's tree and the project, keeps
// the selection and the pointer in the project and repaints or refreshes
// by the page function's answer. The structure-type buttons, the wizard
// button, the quick-structure wizard and the assistant programs.
#include "TpaaikkunaFRM.h"

#include "MainWindowRules.h"
#include "MemberFigure.h"
#include "NumberedSettings.h"
#include "PageTreeView.h"
#include "PaintBox.h"
#include "Platform.h"
#include "ProjectServices.h"
#include "RecordingCanvas.h"
#include "TKYuusiFRM.h"
#include "TKYuusiFRMView.h"
#include "TKuormatFRMView.h"
#include "TPikarakenneFRMView.h"
#include "textfile.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace {

// The load dialog and the add-load chooser, modal over the window.
class WindowLoadDialogs : public LoadDialogOpener {
public:
    // The opener keeps a plain pointer and does not own the widget. WirePageHandlers passes the
    // main window, which itself holds the opener in loadDialogs.
    explicit WindowLoadDialogs(QWidget* owner) : owner_(owner) {}
    // exec() returns when the dialog closes, and its result is dropped. The load case, row and
    // kind come in by value, so the outcome can reach the caller through the project alone.
    void OpenLoadDialog(QELPUU_data& project, int loadCase, int row, int kind) override
    {
        TKuormatFRMView dialog(owner_, loadCase, row, kind, project);
        dialog.exec();
    }
    // Here loadCase and kind are references, so a choice can travel back through them. The result
    // of exec() is dropped here as well.
    void ChooseNewLoad(QELPUU_data& project, int& loadCase, int& kind) override
    {
        TKuormaLisaaFRMView chooser(owner_, loadCase, kind, project);
        chooser.exec();
    }
    // Without a dialog service the refusal passes silently.
    void Refuse(QELPUU_data& project, const std::string& text) override
    {
        if (auto* dialogs = platform::Current().dialogs)
            dialogs->Inform(project.vocabulary.GetText(400, 1), text, platform::Icon::Information);
    }

private:
    QWidget* owner_;
};

// The pointer positions of the figures in the project: structure, loads,
// accessories and model figure, two reals each.
enum PointerSlot { StructurePointer = 0, LoadsPointer = 2, AccessoriesPointer = 4, ModelPointer = 6 };

// The world point under pixel (x, y) of a figure framed as cursorText frames it.
template <class F>
std::string PointerText(F cursorText, double* point)
{
    // The canvas lives for this call alone, so nothing drawn on it reaches the screen. The text
    // stays "(?,?)" unless cursorText replaces it, and point goes in holding the last position,
    // which stands where cursorText writes none.
    RecordingCanvas canvas;
    std::string text = "(?,?)";
    cursorText(&canvas, &text, point);
    return text;
}

} // namespace

// Reads a numbered setting as a whole number, rounding down: 2.9 gives 2 and -0.5 gives -1. The
// fallback comes back when the setting cannot be read or is not finite.
int TpaaikkunaFRM::SettingOr(int number, int fallback) const
{
    int value = fallback;
    double v = 0.0;
    // The finite test has to come before the cast, because converting a NaN or an infinity to int
    // is undefined.
    if (projectData->Setting(number, v) && std::isfinite(v))
        value = static_cast<int>(std::floor(v));
    return value;
}

// To be run once, after the widgets exist: the connections are to lambdas, so a second run would
// add a second set and each click would be handled twice.
void TpaaikkunaFRM::WirePageHandlers()
{
    // Both openers are made before the connections, because the handlers dereference them without
    // a test.
    pageDialogs = std::make_unique<StructureDialogOpener>(this);
    loadDialogs = std::make_unique<WindowLoadDialogs>(this);
    // The wizard sits behind a replaceable function, which StartQuickStructureWizard tests before
    // calling. An answer of 1 counts as accepted, any other as cancelled.
    openQuickStructureWizard = [this](int kind, int value) {
        return RunQuickStructureWizard(this, *projectData, kind, value) == 1;
    };

    // Structure page.
    connect(LisaaNappi_rakenne, &QPushButton::clicked, this, [this] { LisaaNappi_rakenneClick(); });
    connect(MuutaNappi_rakenne, &QPushButton::clicked, this, [this] { MuutaNappi_rakenneClick(); });
    connect(PoistaNappi_rakenne, &QPushButton::clicked, this, [this] { PoistaNappi_rakenneClick(); });
    connect(GeometriaPuu, &QTreeWidget::itemDoubleClicked, this, [this] { GeometriaPuuDblClick(); });
    // This signal also comes when code rather than the user moves the current item, for instance
    // while a tree is refilled. The change handlers therefore test treeRefresh or treeLock before
    // they touch the project.
    connect(GeometriaPuu, &QTreeWidget::currentItemChanged, this, [this] { GeometriaPuuChange(); });
    // Clicks and double clicks carry no coordinates. Their handlers use the world point that the
    // last mouse move stored in pointerPositions, so the move handler has to be wired along with
    // them.
    GeometriaKuva->onMouseMove = [this](int x, int y) { PaintBox1MouseMove(x, y); };
    GeometriaKuva->onClick = [this] { PaintBox1Click(); };
    GeometriaKuva->onDoubleClick = [this] { PaintBox1DblClick(); };
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) { TrackBar1Change(v); });

    // Loads page.
    connect(LisaaNappi_kuorma, &QPushButton::clicked, this, [this] { LisaaNappi_kuormaClick(); });
    connect(MuutaNappi_kuorma, &QPushButton::clicked, this, [this] { MuutaNappi_kuormaClick(); });
    connect(PoistaNappi_kuorma, &QPushButton::clicked, this, [this] { PoistaNappi_kuormaClick(); });
    connect(KuormaPuu, &QTreeWidget::itemDoubleClicked, this, [this] { KuormaPuuDblClick(); });
    connect(KuormaPuu, &QTreeWidget::currentItemChanged, this, [this] { KuormaPuuChange(); });
    KuormaKuva->onMouseMove = [this](int x, int y) { PaintBox2MouseMove(x, y); };
    KuormaKuva->onClick = [this] { PaintBox2Click(); };
    KuormaKuva->onDoubleClick = [this] { PaintBox2DblClick(); };
    // clicked passes the button's new checked state and is not sent when code sets the button. The
    // number is the index into displayOptions.
    connect(SBpistekuormatONOFF, &QToolButton::clicked, this, [this](bool down) { ShowLoadsOfKind(0, down); });
    connect(SBviivakuormatONOFF, &QToolButton::clicked, this, [this](bool down) { ShowLoadsOfKind(1, down); });
    connect(SBpintakuormatONOFF, &QToolButton::clicked, this, [this](bool down) { ShowLoadsOfKind(2, down); });
    connect(PikaKuorma1BTN, &QPushButton::clicked, this, [this] { PikaKuorma1BTNClick(); });
    connect(PikaKuorma2BTN, &QPushButton::clicked, this, [this] { PikaKuorma2BTNClick(); });
    connect(PikaKuorma2bBTN, &QPushButton::clicked, this, [this] { PikaKuorma2bBTNClick(); });

    // Start page.
    connect(LisaaNappi_model, &QPushButton::clicked, this, [this] { LisaaNappi_modelClick(); });
    connect(MuutaNappi_model, &QPushButton::clicked, this, [this] { MuutaNappi_modelClick(); });
    connect(PoistaNappi_model, &QPushButton::clicked, this, [this] { PoistaNappi_modelClick(); });
    connect(MalliPuu, &QTreeWidget::itemDoubleClicked, this, [this] { ModelPuuDblClick(); });
    connect(MalliPuu, &QTreeWidget::currentItemChanged, this, [this] { ModelPuuChange(); });
    MalliKuva->onMouseMove = [this](int x, int y) { PaintBox4MouseMove(x, y); };
    MalliKuva->onClick = [this] { PaintBox4Click(); };
    MalliKuva->onDoubleClick = [this] { PaintBox4DblClick(); };
    connect(PikaRakenne1BTN, &QPushButton::clicked, this, [this] { PikaRakenne1BTNClick(); });
    // Design page: the analysis options and the stress-check settings.
    connect(KylmaAseBTN, &QPushButton::clicked, this, [this] { FEMasetukset1Click(); });
    // JannAseBTN opens the stress-check settings with the design page's
    // other settings buttons.

    // Delete in a tree deletes like the page's delete button.
    for (QTreeWidget* tree : {GeometriaPuu, KuormaPuu, MalliPuu})
        tree->installEventFilter(this);

    // The structure-type buttons: one radio group on each bar; the design
    // assistant's pair starts the assistant program.
    auto* top = new QButtonGroup(this);
    auto* left = new QButtonGroup(this);
    // Codes 1 to 6 are the structure types, and index 0 is left for the assistant's pair. A
    // QButtonGroup is exclusive by default, so checking one button releases the others of its bar.
    // The two bars are separate groups: neither follows the other unless a handler sets it.
    for (int code = 1; code < 7; ++code) {
        top->addButton(topButtons[code]);
        left->addButton(leftButtons[code]);
        topButtons[code]->setEnabled(true);
        leftButtons[code]->setEnabled(true);
        connect(topButtons[code], &QToolButton::clicked, this, [this, code] { StructureButtonClick(code); });
        connect(leftButtons[code], &QToolButton::clicked, this, [this, code] { LeftStructureButtonClick(code); });
    }
    // Not checkable and in neither group, so a click here leaves the current structure type's
    // button down.
    for (QToolButton* b : {topButtons[0], leftButtons[0]}) {
        b->setCheckable(false);
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, [this] { Designassistant1Click(); });
    }
}

// ---- Structure page ----------------------------------------------------

namespace {

// Copies the widget's selection into the tree model, which is what the page functions read. A
// handler that starts from the tree or a page button calls this first, or it would act on the row
// selected earlier. The figures' double clicks skip it, since they rebuild the model from the
// project's current rows instead.
void Sync(TreeModel& model, QTreeWidget* widget)
{
    model.selected = CurrentNode(widget);
}

} // namespace

void TpaaikkunaFRM::LisaaNappi_rakenneClick()
{
    Sync(geometryTree, GeometriaPuu);
    // The button handlers of these pages share this convention: an answer above 100 means there is
    // something new to show, and a lower one leaves the page as it stands.
    if (AddGeometryItem(*pageDialogs, geometryTree, *projectData) > 100)
        RefreshStructurePage();
}

void TpaaikkunaFRM::MuutaNappi_rakenneClick()
{
    Sync(geometryTree, GeometriaPuu);
    if (EditGeometryItem(*pageDialogs, geometryTree, *projectData) > 100)
        RefreshStructurePage();
}

void TpaaikkunaFRM::PoistaNappi_rakenneClick()
{
    Sync(geometryTree, GeometriaPuu);
    if (DeleteGeometryItem(geometryTree, *projectData) > 100)
        RefreshStructurePage();
}

void TpaaikkunaFRM::GeometriaPuuDblClick()
{
    Sync(geometryTree, GeometriaPuu);
    if (GeometryTreeDoubleClick(*pageDialogs, geometryTree, *projectData) > 100)
        RefreshStructurePage();
}

// Carries the tree's selection into the project. Holes and notches share one selection: setting a
// row in one table puts -1 in the other. With hole 0 current, picking hole 2 gives holes 2 and
// notches -1. A node without an item index clears both, and picking the current row again returns
// without a repaint.
void TpaaikkunaFRM::GeometriaPuuChange()
{
    QELPUU_data& p = *projectData;
    Sync(geometryTree, GeometriaPuu);
    const TreeNode* node = geometryTree.Selected();
    // The root, an empty selection and changes made while treeRefresh is set must not overwrite
    // the current rows.
    if (!node || node->level <= 0 || p.geometry.treeRefresh != 0)
        return;
    const int kind = GeometryTreeNodeKind(geometryTree, p);
    const int index = GeometryTreeItemIndex(geometryTree);
    if (kind == 4 && index != p.holes.currentRow) {
        p.holes.currentRow = index;
        p.notches.currentRow = -1;
    } else if (kind == 5 && index != p.notches.currentRow) {
        p.notches.currentRow = index;
        p.holes.currentRow = -1;
    } else if (index < 0) {
        p.holes.currentRow = -1;
        p.notches.currentRow = -1;
    } else {
        return;
    }
    // The tree already shows the new selection, so repainting the two pictures is enough and the
    // page is not rebuilt.
    GeometriaKuva->update();
    ZoomKuva->update();
}

void TpaaikkunaFRM::PaintBox1MouseMove(int x, int y)
{
    QELPUU_data& p = *projectData;
    // Starts from the stored position, so a coordinate that the cursor function leaves alone is
    // written back unchanged.
    double point[2] = {p.pointerPositions[StructurePointer], p.pointerPositions[StructurePointer + 1]};
    const int w = GeometriaKuva->width(), h = GeometriaKuva->height();
    const std::string text = PointerText(
        [&](Canvas* c, std::string* t, double* pt) { GeometryPageCursorText(c, w, h, x, y, t, &p, pt); }, point);
    Panel13->setText(Qs(text));
    p.pointerPositions[StructurePointer] = point[0];
    p.pointerPositions[StructurePointer + 1] = point[1];
}

// Selects what lies nearest to the last pointer position. A miss clears the hole and the notch
// alike; a hit of a kind other than 4 or 5 leaves the selection alone. In each case the zoom
// picture moves to the point and the tree gets the focus.
void TpaaikkunaFRM::PaintBox1Click()
{
    QELPUU_data& p = *projectData;
    const double x = p.pointerPositions[StructurePointer], y = p.pointerPositions[StructurePointer + 1];
    int kind = 0;
    const int index = FindNearestGeometryItem(p, &kind, x, y);
    if (index < 0) {
        p.holes.currentRow = -1;
        p.notches.currentRow = -1;
        RefreshStructurePage();
    } else if (kind == 4) {
        p.holes.currentRow = index;
        p.notches.currentRow = -1;
        RefreshStructurePage();
    } else if (kind == 5) {
        p.holes.currentRow = -1;
        p.notches.currentRow = index;
        RefreshStructurePage();
    }
    // The cast cuts the fraction off: a pointer at 1234.7 gives 1234.
    zoomX = static_cast<int>(x);
    zoomY = static_cast<int>(y);
    ZoomKuva->update();
    // With the focus in the tree, the Delete key reaches the event filter that WirePageHandlers
    // installed there.
    GeometriaPuu->setFocus();
}

void TpaaikkunaFRM::PaintBox1DblClick()
{
    QELPUU_data& p = *projectData;
    int kind = 0;
    const int index = FindNearestGeometryItem(p, &kind, p.pointerPositions[StructurePointer],
                                              p.pointerPositions[StructurePointer + 1]);
    // Kinds below 4 have no row to select here, so the double click ends without opening an
    // editor.
    if (index < 0 || kind < 4)
        return;
    if (kind == 4) {
        p.holes.currentRow = index;
        p.notches.currentRow = -1;
    } else if (kind == 5) {
        p.holes.currentRow = -1;
        p.notches.currentRow = index;
    }
    // EditGeometryItem works on the node selected in the tree model. The rebuild brings the model
    // in line with the rows just set; the widget may still show the earlier selection, so Sync
    // would be wrong here.
    RebuildGeometryTree(geometryTree, p);
    // Any positive answer refreshes the page here, not just one above 100 as with the buttons.
    if (EditGeometryItem(*pageDialogs, geometryTree, p) > 0)
        RefreshStructurePage();
}

void TpaaikkunaFRM::TrackBar1Change(int position)
{
    // Keeps the zoom within 1 to 30: a position of 0 gives 1 and 45 gives 30.
    pictureZoom = std::max(1, std::min(30, position));
    ZoomKuva->update();
}

// ---- Loads page --------------------------------------------------------

void TpaaikkunaFRM::GeneratedLoadRefused(int result)
{
    // Gets each edit answer of 100 or less, not refusals alone. GeneratedLoadStep decides from the
    // answer, the quick-load setting (1 when unset) and the poll state whether a wizard or an
    // assistant follows. Any other step does nothing.
    const mainwindow::NextStep step =
        mainwindow::GeneratedLoadStep(result, SettingOr(setting::QuickLoadButtons, 1), pollState);
    // Adding 10 marks a call from the loads page. StartQuickStructureWizard takes it off again to
    // find the type: type 4 is sent as 14 and read back as 4.
    if (step.kind == mainwindow::NextStep::Wizard)
        StartQuickStructureWizard(projectData->structureType + 10, step.value);
    else if (step.kind == mainwindow::NextStep::Assistant)
        StartAssistantProgram(step.value);
}

void TpaaikkunaFRM::LisaaNappi_kuormaClick()
{
    Sync(loadTree, KuormaPuu);
    if (AddLoad(*loadDialogs, loadTree, *projectData) > 100) {
        // AddLoad is given the tree model, not the widget, so the widget shows the new state once
        // the model is mirrored into it.
        MirrorLoadTree(loadTree, KuormaPuu);
        KuormaKuva->update();
    }
}

void TpaaikkunaFRM::MuutaNappi_kuormaClick()
{
    Sync(loadTree, KuormaPuu);
    const int r = EditLoad(*loadDialogs, loadTree, *projectData);
    if (r > 100) {
        MirrorLoadTree(loadTree, KuormaPuu);
        KuormaKuva->update();
    } else {
        GeneratedLoadRefused(r);
    }
}

void TpaaikkunaFRM::PoistaNappi_kuormaClick()
{
    Sync(loadTree, KuormaPuu);
    const int r = DeleteLoad(loadTree, *projectData);
    if (r > 100) {
        MirrorLoadTree(loadTree, KuormaPuu);
        // Answers 51 to 59 are told to the user in a message. Unlike an edit, a deletion does not
        // lead on to the wizard, and other answers of 100 or less pass silently.
        KuormaKuva->update();
    } else if (r >= 51 && r <= 59) {
        if (auto* dialogs = platform::Current().dialogs)
            dialogs->Inform(Text(400, 2), Text(400, 3), platform::Icon::Information);
    }
}

void TpaaikkunaFRM::KuormaPuuDblClick()
{
    Sync(loadTree, KuormaPuu);
    const int r = LoadTreeDoubleClick(*loadDialogs, loadTree, *projectData);
    if (r > 100) {
        MirrorLoadTree(loadTree, KuormaPuu);
        KuormaKuva->update();
    } else {
        GeneratedLoadRefused(r);
    }
}

void TpaaikkunaFRM::KuormaPuuChange()
{
    KuormaVektori& loads = projectData->projectLoads;
    Sync(loadTree, KuormaPuu);
    const TreeNode* node = loadTree.Selected();
    if (!node || node->level <= 0 || loads.treeLock != 0)
        return;
    // The load case chosen for the page goes first. When none is chosen (a negative value), the
    // case comes from the selected node.
    const int c = loads.currentLoadCase >= 0 ? loads.currentLoadCase : LoadTreeCaseIndex(loadTree);
    // The tree counts loads within their case while currentLoadRow counts through the whole table,
    // so the case's first row is added. If the case starts at row 5, its item 2 is row 7.
    int row = LoadTreeItemIndex(loadTree);
    if (c >= 0 && c < loads.loadCases.rowCount)
        row += loads.FirstLoad(c, -1);
    // Keeps currentLoadRow inside the table and spares a repaint when the row is already current.
    if (row >= 0 && row < loads.rowCount && row != loads.currentLoadRow) {
        loads.currentLoadRow = row;
        KuormaKuva->update();
    }
}

void TpaaikkunaFRM::PaintBox2MouseMove(int x, int y)
{
    QELPUU_data& p = *projectData;
    double point[2] = {p.pointerPositions[LoadsPointer], p.pointerPositions[LoadsPointer + 1]};
    const int w = KuormaKuva->width(), h = KuormaKuva->height();
    const std::string text = PointerText(
        [&](Canvas* c, std::string* t, double* pt) { LoadPageCursorText(c, w, h, x, y, t, p, pt); }, point);
    Panel14->setText(Qs(text));
    p.pointerPositions[LoadsPointer] = point[0];
    p.pointerPositions[LoadsPointer + 1] = point[1];
}

void TpaaikkunaFRM::PaintBox2Click()
{
    QELPUU_data& p = *projectData;
    KuormaVektori& loads = p.projectLoads;
    // The search is given the load case now chosen. A miss keeps the current load, unlike the
    // structure page, where a miss clears the selection.
    const int index = FindNearestLoad(p, loads.currentLoadCase, p.pointerPositions[LoadsPointer],
                                      p.pointerPositions[LoadsPointer + 1]);
    if (index >= 0 && index != loads.currentLoadRow) {
        loads.currentLoadRow = index;
        RefreshLoadsPage();
    }
    KuormaPuu->setFocus();
}

void TpaaikkunaFRM::PaintBox2DblClick()
{
    QELPUU_data& p = *projectData;
    KuormaVektori& loads = p.projectLoads;
    const int index = FindNearestLoad(p, loads.currentLoadCase, p.pointerPositions[LoadsPointer],
                                      p.pointerPositions[LoadsPointer + 1]);
    if (index < 0 || index >= loads.rowCount)
        return;
    loads.currentLoadRow = index;
    // The edit takes its load from the tree model, so the model is rebuilt around the row set
    // above.
    RebuildLoadTree(loadTree, p);
    const int r = EditLoad(*loadDialogs, loadTree, p);
    // Mirrored before the answer is looked at: the current row has moved even when the edit
    // changes nothing, and the widget has to show it.
    MirrorLoadTree(loadTree, KuormaPuu);
    if (r > 100)
        KuormaKuva->update();
    else
        GeneratedLoadRefused(r);
}

void TpaaikkunaFRM::CBktapauksetChange(int index)
{
    KuormaVektori& loads = projectData->projectLoads;
    // The box has one entry ahead of the cases, so its index is one higher: entry 0 stands for -1,
    // no single case, and entry 3 for case 2. Naming the case already chosen ends here without a
    // refresh.
    if (index == loads.currentLoadCase + 1)
        return;
    loads.currentLoadCase = index - 1;
    RefreshLoadsPage();
}

void TpaaikkunaFRM::ShowLoadsOfKind(int kind, bool shown)
{
    // The kind is used as an index into displayOptions, so anything outside 0 to 2 is turned away.
    if (kind < 0 || kind > 2)
        return;
    projectData->projectLoads.displayOptions[static_cast<std::size_t>(kind)] = shown ? 1 : 0;
    KuormaKuva->update();
}

void TpaaikkunaFRM::PikaKuorma1BTNClick()
{
    {
        // The window is built on the controller and therefore declared after it, so it is
        // destroyed first. The block ends both before the page is refreshed, which happens however
        // the window was closed.
        TKYuusiFRM controller(*projectData);
        TKYuusiFRMView window(controller, this);
        window.exec();
    }
    RefreshLoadsPage();
}

void TpaaikkunaFRM::PikaKuorma2BTNClick()
{
    // The first argument tells the two quick-load buttons apart: 1 here, 2 in
    // PikaKuorma2bBTNClick. The step is then carried out as in GeneratedLoadRefused.
    const auto step = mainwindow::QuickLoadStep(1, SettingOr(setting::QuickLoadButtons, 1), pollState);
    if (step.kind == mainwindow::NextStep::Wizard)
        StartQuickStructureWizard(projectData->structureType + 10, step.value);
    else if (step.kind == mainwindow::NextStep::Assistant)
        StartAssistantProgram(step.value);
}

void TpaaikkunaFRM::PikaKuorma2bBTNClick()
{
    const auto step = mainwindow::QuickLoadStep(2, SettingOr(setting::QuickLoadButtons, 1), pollState);
    if (step.kind == mainwindow::NextStep::Wizard)
        StartQuickStructureWizard(projectData->structureType + 10, step.value);
    else if (step.kind == mainwindow::NextStep::Assistant)
        StartAssistantProgram(step.value);
}

// ---- Start page: model tree and figure ---------------------------------

namespace {

// After a member edit of an own structure with I-joists that changed the
// pitch: the library again from its file, filtered for the new pitch, on
// the joist chosen before when it is still offered, else on its first row.
void ReselectJoist(QELPUU_data& p, const std::string& name)
{
    std::string file;
    // Without a library name the joist table and its active row stay as they are.
    if (!p.IJoistLibraryName(&file))
        return;
    p.joists.LoadFromDataFolder(p.DataFolder(), file, p.geometry.pitchAngle);
    // The reload is filtered by pitch, so the old row number may now mean another joist and the
    // name is searched instead. A name shorter than two characters counts as none.
    int row = name.size() >= 2 ? p.joists.FindByName(name) : -1;
    if (row < 0 || row >= p.joists.rowCount)
        row = 0;
    // A joist found at row 3 becomes active there, one no longer offered gives row 0, and an empty
    // table gives -1.
    p.joists.activeRow = p.joists.rowCount > 0 ? row : -1;
}

} // namespace

// The shared path of the edit button and the tree's double click. Pitch and joist name are noted
// before the edit, since it can change the one and the reload that follows replaces the table
// holding the other. The edit's answer is passed on unchanged.
int TpaaikkunaFRM::EditModelWithJoistReselection(bool fromTree)
{
    QELPUU_data& p = *projectData;
    Sync(modelTree, MalliPuu);
    const bool joists = p.structureType == 4 && p.sectionFamily == 0;
    const double pitch = p.geometry.pitchAngle;
    std::string name;
    if (joists && p.joists.HasSection()) {
        // The text is copied into a string, with null taken as empty, so that it does not depend
        // on the table during the edit and the reload.
        const char* text = p.joists.GetText(p.joists.activeRow, 0);
        name = text ? text : "";
    }
    const int r = fromTree ? ModelTreeDoubleClick(*pageDialogs, modelTree, p)
                           : EditModelItem(*pageDialogs, modelTree, p);
    // An exact comparison is right here: a pitch that was not touched compares equal. The test
    // does not depend on the edit's answer.
    if (joists && p.geometry.pitchAngle != pitch)
        ReselectJoist(p, name);
    if (r > 100) {
        MirrorPageTree(modelTree, MalliPuu, false);
        MalliKuva->update();
    }
    return r;
}

void TpaaikkunaFRM::LisaaNappi_modelClick()
{
    Sync(modelTree, MalliPuu);
    if (AddModelItem(*pageDialogs, modelTree, *projectData) > 100) {
        MirrorPageTree(modelTree, MalliPuu, false);
        MalliKuva->update();
    }
}

void TpaaikkunaFRM::MuutaNappi_modelClick()
{
    EditModelWithJoistReselection(false);
}

void TpaaikkunaFRM::PoistaNappi_modelClick()
{
    Sync(modelTree, MalliPuu);
    if (DeleteModelItem(modelTree, *projectData) > 100) {
        MirrorPageTree(modelTree, MalliPuu, false);
        MalliKuva->update();
    }
}

void TpaaikkunaFRM::ModelPuuDblClick()
{
    EditModelWithJoistReselection(true);
}

void TpaaikkunaFRM::ModelPuuChange()
{
    QELPUU_data& p = *projectData;
    Sync(modelTree, MalliPuu);
    const TreeNode* node = modelTree.Selected();
    if (!node || node->level <= 0 || p.geometry.treeRefresh != 0)
        return;
    const int r = p.geometry.rowCount;
    // One index covers two tables: below the geometry's row count it is a geometry row, from there
    // on a lateral support. With 3 geometry rows, index 1 is geometry row 1 and index 4 is support
    // 1.
    const int c = ModelTreeItemIndex(modelTree);
    if (c < r) {
        // Choosing a support leaves the geometry row standing. Returning to that same row is
        // therefore a change as long as a support is current, which is why both are tested. An
        // index of -1 is accepted and leaves no geometry row current.
        if (c < -1 || (c == p.geometry.currentRow && p.lateralSupports.currentRow < 0))
            return;
        p.geometry.currentRow = c;
        p.lateralSupports.currentRow = -1;
    } else {
        if (c - r == p.lateralSupports.currentRow)
            return;
        p.lateralSupports.currentRow = c - r;
    }
    MalliKuva->update();
}

void TpaaikkunaFRM::PaintBox4MouseMove(int x, int y)
{
    QELPUU_data& p = *projectData;
    double point[2] = {p.pointerPositions[ModelPointer], p.pointerPositions[ModelPointer + 1]};
    const int w = MalliKuva->width(), h = MalliKuva->height();
    // The position is kept for a click on the figure; its text is not shown.
    PointerText([&](Canvas* c, std::string* t, double* pt) { GeometryPageCursorText(c, w, h, x, y, t, &p, pt); },
                point);
    p.pointerPositions[ModelPointer] = point[0];
    p.pointerPositions[ModelPointer + 1] = point[1];
}

void TpaaikkunaFRM::PaintBox4Click()
{
    QELPUU_data& p = *projectData;
    const int c = FindNearestModelItem(p, p.pointerPositions[ModelPointer], p.pointerPositions[ModelPointer + 1]);
    // While Panel45 is hidden the figure selects nothing and the tree does not take the focus.
    if (Panel45->isHidden())
        return;
    const int r = p.geometry.rowCount;
    // Uses the same split index as ModelPuuChange. The page is refreshed, not just repainted,
    // because the tree has to follow a selection made in the figure.
    if (c >= r) {
        const int j = c - r;
        if (j >= 0 && j != p.lateralSupports.currentRow) {
            p.lateralSupports.currentRow = j;
            RefreshStartPage();
        }
    } else if (c >= -1 && (c != p.geometry.currentRow || p.lateralSupports.currentRow >= 0)) {
        p.geometry.currentRow = c;
        p.lateralSupports.currentRow = -1;
        RefreshStartPage();
    }
    MalliPuu->setFocus();
}

void TpaaikkunaFRM::PaintBox4DblClick()
{
    QELPUU_data& p = *projectData;
    const int c = FindNearestModelItem(p, p.pointerPositions[ModelPointer], p.pointerPositions[ModelPointer + 1]);
    // An index of -1 goes through and is stored as the geometry row; lower values end the double
    // click.
    if (c < -1 || Panel45->isHidden())
        return;
    const int r = p.geometry.rowCount;
    if (c < r) {
        p.geometry.currentRow = c;
        p.lateralSupports.currentRow = -1;
    } else {
        p.lateralSupports.currentRow = c - r;
    }
    // The project's rows have just been set, so the tree model is rebuilt from them before
    // EditModelItem reads its selection.
    RebuildModelTree(modelTree, p);
    if (EditModelItem(*pageDialogs, modelTree, p) > 0) {
        MirrorPageTree(modelTree, MalliPuu, false);
        MalliKuva->update();
    }
}

void TpaaikkunaFRM::PikaRakenne1BTNClick()
{
    // The start page passes the bare structure type to the wizard; the loads page adds 10 to it.
    const auto step = mainwindow::WizardButtonStep(SettingOr(setting::WizardButton, 1), pollState);
    if (step.kind == mainwindow::NextStep::Wizard)
        StartQuickStructureWizard(projectData->structureType, step.value);
    else if (step.kind == mainwindow::NextStep::Assistant)
        StartAssistantProgram(step.value);
}

// ---- Structure-type buttons --------------------------------------------

void TpaaikkunaFRM::SetTopButtonDown(int code)
{
    // Setting a button from code does not send clicked, so no question follows. The group releases
    // the button that was down.
    if (code >= 1 && code < 7)
        topButtons[code]->setChecked(true);
}

void TpaaikkunaFRM::LeftStructureButtonClick(int code)
{
    if (code < 1 || code > 6)
        return;
    // The top button has to go down first, because StructureButtonClick returns unless it is
    // checked.
    topButtons[code]->setChecked(true);
    StructureButtonClick(code);
}

void TpaaikkunaFRM::StructureButtonClick(int code)
{
    if (code < 1 || code > 6 || !topButtons[code]->isChecked())
        return;
    QELPUU_data& p = *projectData;
    // A click on the type already in use asks nothing and keeps the model.
    if (code == p.StructureTypeCode())
        return;
    AskStructureType(code);
}

// Asks a yes/no question with the text of the given row of group 408. Without a dialog service the
// answer counts as no.
bool TpaaikkunaFRM::AskStructureQuestion(int row)
{
    auto* dialogs = platform::Current().dialogs;
    platform::MessageRequest question;
    question.caption = Text(408, 2);
    question.text = Text(408, row);
    question.icon = platform::Icon::Question;
    question.buttons = platform::Buttons::YesNo;
    return dialogs && dialogs->Message(question) == platform::AnswerYes;
}

int TpaaikkunaFRM::AskLateralSupports()
{
    QELPUU_data& p = *projectData;
    // The question comes for structure type 4 with both settings at 1 and a positive spacing.
    // Written as a negated comparison, the spacing test also turns away a NaN. The function
    // returns 1 when the supports were generated, else 0.
    if (p.structureType != 4 || SettingOr(setting::LateralSupportTable, 0) != 1 ||
        SettingOr(setting::OfferLateralSupports, 0) != 1 || !(p.coldSettings.LateralSupportSpacingAbove() > 0.0))
        return 0;
    if (!AskStructureQuestion(6))
        return 0;
    GenerateLateralSupports(p);
    return 1;
}

void TpaaikkunaFRM::AskStructureType(int code)
{
    QELPUU_data& p = *projectData;
    const int templateMode = SettingOr(setting::TemplateMode, 0);
    const int current = p.StructureTypeCode();
    auto ask = [this](int row) { return AskStructureQuestion(row); };
    // A new model for the new type replaces the open one: its unsaved
    // changes are saved first when the user wants (Cancel keeps the model
    // and its type).
    auto newModel = [&] { return ask(5) && SaveChangesFirst(NewModelQuestion); };
    // Types other than 4 always mean a new model. Type 4 can also take over the open geometry, so
    // it has its own three-way question below.
    if (code != 4) {
        if (newModel()) {
            p.SetStructureTypeCode(code);
            // The reset comes before the template: a template that is refused leaves the model as
            // it finds it, and that is then the freshly reset one.
            ResetModel();
            if (templateMode == 1 || templateMode == 2)
                NewModelFromTemplate(p.structureType, 0);
            FillSectionShapeBox();
        } else {
            // The click has already put the new type's button down, so a refusal puts the current
            // type's button back.
            SetTopButtonDown(current);
            // The floor-beam button also sets the left column back.
            if (code == 1 && current >= 1 && current < 7)
                leftButtons[current]->setChecked(true);
        }
        return;
    }
    // Keep the geometry (Yes), start anew (No, asked next) or change
    // nothing (Cancel, Escape or the box's close button).
    auto* dialogs = platform::Current().dialogs;
    // Yes is passed as the preset answer here, where SaveChangesFirst passes Cancel. Without a
    // dialog service the result is Cancel, which changes nothing.
    const int keepGeometry =
        dialogs ? dialogs->AskOrCancel(Text(408, 2), Text(408, 1), platform::AnswerYes) : platform::AnswerCancel;
    if (keepGeometry == platform::AnswerYes) {
        // The member's geometry stays; loads and the type's settings start anew.
        p.structureType = 4;
        p.ResetLoadsAndSettings(1);
        ShowPage(StartPage);
        // Asked before the menus and the start page are refreshed, so supports generated here are
        // in the project by the time the page is drawn.
        if (SettingOr(setting::LateralSupportTable, 0) == 1 && SettingOr(setting::OfferLateralSupports, 0) == 1 &&
            ask(7))
            GenerateLateralSupports(p);
        UpdateMenusForStructureType();
        RefreshStartPage();
    } else if (keepGeometry == platform::AnswerNo && newModel()) {
        p.SetStructureTypeCode(4);
        ResetModel();
        if (templateMode == 1 || templateMode == 2)
            NewModelFromTemplate(4, 0);
    } else {
        // Reached by Cancel and also by No followed by a refusal of the new model or of the save
        // question. The type has not been touched yet, so the button is all there is to set back.
        SetTopButtonDown(current);
    }
    FillSectionShapeBox();
}

// ---- Quick-structure wizard and assistant programs ---------------------

void TpaaikkunaFRM::StartQuickStructureWizard(int kind, int value)
{
    QELPUU_data& p = *projectData;
    const int wizardMode = SettingOr(setting::WizardButton, 1);
    // A kind of 10 or more comes from the loads page: 14 is type 4. The wizard still receives the
    // full kind, while the generator works with the type.
    const int type = kind >= 10 ? kind - 10 : kind;
    modelGenerator->ApplyParameterList(type, nullptr);
    // Taken before the wizard opens, so that a span entered there counts as a change.
    const double before = p.geometry.spanLength;
    const bool accepted = openQuickStructureWizard ? openQuickStructureWizard(kind, value) : false;
    if (!accepted)
        return;
    // The geometry is built before the loads, and the new span is read after both.
    modelGenerator->BuildGeometry(type);
    modelGenerator->GenerateLoads(type, 0, 0);
    const double after = p.geometry.spanLength;
    // Runs when the span has grown: from 4000 to 5000 the loads are extended with those two
    // lengths. An equal or shorter span skips the call.
    if (after > before)
        p.projectLoads.ExtendFullLengthLoads(before, after);
    // Just the page in view is refreshed, and a page other than these two is left alone.
    if (PageControl1->currentIndex() == StartPage)
        RefreshStartPage();
    else if (PageControl1->currentIndex() == LoadsPage)
        RefreshLoadsPage();
    UpdateProfileStatusText();
    TellSectionNotices();
    if (wizardMode == 11)
        StartAssistantProgram(16);
}

void TpaaikkunaFRM::HandOverWindow()
{
    // Notes what is hidden or disabled here and skips what already was, so TakeBackWindow does not
    // bring up a panel that was hidden before. For the same reason a second call while the window
    // is handed over adds nothing to the lists.
    for (QWidget* panel : {Panel60, findChild<QWidget*>("TaustaKuva6"), Panel20})
        if (panel && !panel->isHidden()) {
            panel->hide();
            handedOverPanels_.emplace_back(panel);
        }
    for (QMenu* menu : {Tiedosto1, Tietokannat1, Asetukset1, Ohje1}) {
        if (!menu)
            continue;
        if (menu->isEnabled()) {
            menu->setEnabled(false);
            handedOverMenus_.emplace_back(menu);
        }
        if (menu->menuAction()->isEnabled()) {
            menu->menuAction()->setEnabled(false);
            handedOverMenuActions_.emplace_back(menu->menuAction());
        }
    }
}

void TpaaikkunaFRM::TakeBackWindow()
{
    // A QPointer turns null when its object is destroyed, so widgets that went away in the
    // meantime are skipped.
    for (const QPointer<QWidget>& panel : handedOverPanels_)
        if (panel)
            panel->show();
    for (const QPointer<QMenu>& menu : handedOverMenus_)
        if (menu)
            menu->setEnabled(true);
    for (const QPointer<QAction>& action : handedOverMenuActions_)
        if (action)
            action->setEnabled(true);
    // Emptied so that a repeated call does nothing and the next hand-over starts its own lists.
    handedOverPanels_.clear();
    handedOverMenus_.clear();
    handedOverMenuActions_.clear();
}

void TpaaikkunaFRM::StartAssistantProgram(int group)
{
    QELPUU_data& p = *projectData;
    // The group picks the setting that holds the start mode: 14 reads 504, 16 reads 506 and any
    // other group 507. The mode is 1 when the setting is missing.
    const int setting = group == 14 ? 504 : group == 16 ? 506 : 507;
    const int mode = SettingOr(setting, 1);
    // The active page's position among the visible tabs.
    int tab = 0;
    // Hidden tabs before the current one are not counted: with tab 3 current and tab 1 hidden,
    // tabs 0 and 2 count and the position is 2.
    for (int i = 0; i < PageControl1->count() && i < PageControl1->currentIndex(); ++i)
        if (PageControl1->isTabVisible(i))
            ++tab;
    const mainwindow::AssistantLaunch launch = mainwindow::PlanAssistantProgram(
        p.vocabulary, group, transport.programFolder, p.StructureTypeCode(), tab, p.instanceNumber,
        [](const std::string& path) { return textfile::exists(path); });
    // Leaving here, before the window's state is touched, keeps a program that will not start from
    // leaving the window polling or handed over.
    if (!launch.start)
        return;
    if (mode >= 3 && mode <= 5) {
        // The window hands itself over to the program: it answers that the
        // program started and then polls for its calls.
        LahtotiedostoMEMO->setPlainText("WIZARD STARTED");
        // The transport is prepared before the answer is sent through it, and both come before the
        // timer starts the polling.
        PrepareTransport();
        transport.SendAutomationAnswer({"WIZARD STARTED"}, 0);
        pollState = 1;
        answerStartedOnPoll = 0;
        if (automation)
            automation->answerStartedOnPoll = false;
        // Keeps the timer's own interval when it has one, else uses 300.
        Timer1->Start(Timer1->Interval() > 0 ? Timer1->Interval() : 300);
        if (mode == 3 || mode == 4)
            ShowPollIndicator(true);
        // Of the polling modes, 3 shows the indicator and minimises the window, 4 shows the
        // indicator alone, and 5 hides panels and disables menus instead.
        if (mode == 3) {
            stayMinimised = 1;
            showMinimized();
        }
        if (mode == 5)
            HandOverWindow();
    }
    // The page area's caption: what shows in place of the pages in mode 5.
    if (launch.hasCaption)
        Panel55Caption->setText(Qs(launch.caption));
    // Set before the launch, so the flag already stands when the program begins to run.
    p.automation.assistantHandshake = 1;
    if (auto* launcher = platform::Current().launcher)
        launcher->StartProgram(launch.program, platform::SplitArguments(launch.parameters), launch.workingFolder);
    if (mode == 2) {
        // Has to be set before close(), which handles the close event before it returns.
        forceClose = 1;
        close();
    }
}
