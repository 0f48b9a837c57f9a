// The accessories page: the supports with their joist-hanger candidates, a
// click that turns an end support into a hanger support or back, the
// choice of one hanger per support, its picture and documentation, and the
// hanger library of a support.
#include "TpaaikkunaFRM.h"

#include "ActiveHanger.h"
#include "SupportTree.h"

#include "MainWindowRules.h"
#include "MemberFigure.h"
#include "NumberedSettings.h"
#include "PageTreeView.h"
#include "PaintBox.h"
#include "Platform.h"
#include "RecordingCanvas.h"
#include "SectionLibrary.h"
#include "THangerFRMView.h"
#include "textfile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {

bool LibraryLoaded(const std::unique_ptr<ConnectorVektori>& library)
{
    return library && library->LibraryFile().FileName().size() > 3;
}

// The folder part of a path ("" without one).
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The supports and their hanger candidates as the supports tree of the
// results gives them (the support checks run again and the candidate
// table is rebuilt), in the page tree's nodes: supports carry their number
// in kind, candidates their table row in row and their support's number.
void DefaultSupportTree(TreeModel& tree, QELPUU_data& p)
{
    SupportTree supports;
    FillSupportTree(supports, &p);
    tree.Clear();
    int number = 0;
    for (const SupportTreeNode& n : supports.nodes) {
        TreeNode node;
        node.level = n.level;
        node.text = n.text;
        node.picture = n.image;
        node.expanded = n.expanded;
        if (n.level == 1) {
            number = n.payload;
            node.kind = number;
        } else if (n.level >= 2) {
            node.kind = number;
            node.row = n.payload;
        }
        tree.Add(node);
    }
    tree.selected = supports.selected;
    if (tree.selected < 0 && !tree.nodes.empty())
        tree.selected = 0;
}

int DefaultSelectedSupport(const TreeModel& tree)
{
    const TreeNode* node = tree.Selected();
    if (!node || node->level < 1)
        return 0;
    int number = 0;
    for (int i = 0; i <= tree.selected; ++i)
        if (tree.nodes[static_cast<std::size_t>(i)].level == 1)
            ++number;
    return number;
}

int DefaultSelectedConnector(const TreeModel& tree)
{
    const TreeNode* node = tree.Selected();
    return node && node->level >= 2 ? node->row : -999;
}

} // namespace

void TpaaikkunaFRM::BuildAccessoriesPage()
{
    QWidget* page = pages[AccessoriesPage];
    auto* row = new QHBoxLayout(page);
    auto* column = new QVBoxLayout;
    Panel37 = new QWidget(page);
    Panel37->setObjectName("Panel37");
    Panel37->setMinimumHeight(60);
    KirjastoBTN_kiinnike = new QPushButton(Panel37);
    KirjastoBTN_kiinnike->setObjectName("KirjastoBTN_kiinnike");
    KirjastoBTN_kiinnike->setGeometry(4, 2, 250, 26);
    HangerSortingCB = new QComboBox(Panel37);
    HangerSortingCB->setObjectName("HangerSortingCB");
    HangerSortingCB->setGeometry(4, 30, 250, 26);
    LiittimetPuu = new QTreeWidget(page);
    LiittimetPuu->setObjectName("LiittimetPuu");
    LiittimetPuu->setHeaderHidden(true);
    // Wide enough for a support with what it is and its library's name, and
    // a candidate with its utilisation and type.
    LiittimetPuu->setMinimumWidth(500);
    LiittimetPuu->setMaximumWidth(600);
    Panel52 = new QWidget(page);
    Panel52->setObjectName("Panel52");
    Panel52->setMinimumHeight(32);
    HangerInfoBTN = new QPushButton(Panel52);
    HangerInfoBTN->setObjectName("HangerInfoBTN");
    HangerInfoBTN->setGeometry(4, 3, 250, 26);
    Panel53 = new QWidget(page);
    Panel53->setObjectName("Panel53");
    Panel53->setMinimumHeight(32);
    LinkToHangerDB = new QPushButton(Panel53);
    LinkToHangerDB->setObjectName("LinkToHangerDB");
    LinkToHangerDB->setGeometry(4, 3, 250, 26);
    column->addWidget(Panel37);
    column->addWidget(LiittimetPuu, 1);
    column->addWidget(Panel52);
    column->addWidget(Panel53);
    Panel42 = new QWidget(page);
    Panel42->setObjectName("Panel42");
    Panel42->setMinimumSize(200, 150);
    PaintBox3 = new platform::PaintBox(Panel42);
    PaintBox3->setObjectName("PaintBox3");
    KuvaImage = new QLabel(Panel42);
    KuvaImage->setObjectName("KuvaImage");
    KuvaImage->setScaledContents(true);
    KuvaImage->hide();
    Panel42->installEventFilter(this);
    // The figure has the whole width right of the tree; the hanger
    // information box, where the data folder has one, stands below it, so
    // that the supports' labels have the figure's width.
    auto* figureColumn = new QVBoxLayout;
    figureColumn->setObjectName("AccessoriesFigureColumn");
    figureColumn->addWidget(Panel42, 1);
    row->addLayout(column);
    row->addLayout(figureColumn, 1);
    for (QWidget* panel : {Panel37, Panel52, Panel53})
        panel->installEventFilter(this);

    fillSupportTree = DefaultSupportTree;
    selectedSupportNumber = DefaultSelectedSupport;
    selectedConnectorIndex = DefaultSelectedConnector;
    paintSupportPage = [](Canvas& canvas, int width, int height, QELPUU_data& project) {
        FigureView view;
        view.width = width;
        view.height = height;
        view.markSelection = 1;
        DrawSupportPageFigure(&canvas, &project, view);
    };
    PaintBox3->onPaint = [this](Canvas& canvas, int width, int height) {
        if (paintSupportPage)
            paintSupportPage(canvas, width, height, *projectData);
    };
    PaintBox3->onMouseMove = [this](int x, int y) { PaintBox3MouseMove(x, y); };

    connect(LiittimetPuu, &QTreeWidget::currentItemChanged, this, [this] { LiittimetPuuChange(); });
    connect(LiittimetPuu, &QTreeWidget::itemClicked, this, [this] { LiittimetPuuClick(); });
    connect(LiittimetPuu, &QTreeWidget::itemActivated, this, [this] { LiittimetPuuActivate(); });
    connect(KirjastoBTN_kiinnike, &QPushButton::clicked, this, [this] { KirjastoBTN_kiinnikeClick(); });
    connect(HangerSortingCB, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { HangerSortingCBChange(index); });
    connect(HangerInfoBTN, &QPushButton::clicked, this, [this] { HangerInfoBTNClick(); });
    connect(LinkToHangerDB, &QPushButton::clicked, this, [this] { LinkToHangerDBClick(); });
}

int TpaaikkunaFRM::SupportCount() const
{
    int s = 0;
    for (int r = 0; r < projectData->geometry.rowCount; ++r)
        if (projectData->geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            ++s;
    return s;
}

void TpaaikkunaFRM::RefreshAccessoriesPage()
{
    QELPUU_data& p = *projectData;
    if (fillSupportTree)
        fillSupportTree(supportTree, p);
    MirrorPageTree(supportTree, LiittimetPuu, false);
    // A support that may turn says how on its hint.
    int support = 0;
    for (QTreeWidgetItemIterator it(LiittimetPuu); *it; ++it) {
        if (!(*it)->parent() || (*it)->parent()->parent())
            continue;
        int row = -1;
        const int question = SupportTurnQuestion(++support, row);
        (*it)->setToolTip(0, question == 3 ? Qs(Text(381, 10)) : question == 8 ? Qs(Text(381, 11)) : QString());
    }
    ShowHangerPicture(1, 1, 1);
}

void TpaaikkunaFRM::LiittimetPuuChange()
{
    QELPUU_data& p = *projectData;
    supportTree.selected = CurrentNode(LiittimetPuu);
    if (PageControl1->currentIndex() != AccessoriesPage || p.connectors.busyFlag != 0)
        return;
    const TreeNode* node = supportTree.Selected();
    if (!node)
        return;
    if (node->level >= 2 && selectedConnectorIndex) {
        const int row = selectedConnectorIndex(supportTree);
        if (row >= 0)
            p.connectors.currentRow = row;
    }
    ShowHangerPicture(1, 1, 1);
}

// The question a support of the accessories page asks before it turns
// from a bearing into a joist-hanger support or back (vocabulary group 408),
// and its row in the member table; 0 where the support does not turn.
int TpaaikkunaFRM::SupportTurnQuestion(int support, int& row) const
{
    const QELPUU_data& p = *projectData;
    row = -1;
    for (int r = 0, n = 0; r < p.geometry.rowCount; ++r)
        if (p.geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support && ++n == support) {
            row = r;
            break;
        }
    if (row < 0)
        return 0;
    double every = 0.0;
    const bool everySupport = p.Setting(setting::HangerOnEverySupport, every) && every > 0.0;
    return mainwindow::SupportClickQuestion(support, SupportCount(), p.geometry.GetReal(row, GeometryReal::Width), everySupport,
                                            p.geometry.pitchAngle);
}

// A support is turned into a joist-hanger support, or back into a bearing,
// by a double click or Enter on it, after its question: a single click
// only picks it, so looking at a support asks nothing.
void TpaaikkunaFRM::LiittimetPuuActivate()
{
    QELPUU_data& p = *projectData;
    const TreeNode* node = PickedSupportTreeNode();
    if (!node)
        return;
    if (node->level != 1) {
        LiittimetPuuClick();
        return;
    }
    const int c = selectedSupportNumber ? selectedSupportNumber(supportTree) : 0;
    int row = -1;
    const int question = SupportTurnQuestion(c, row);
    if (question == 0 || !AskStructureQuestion(question))
        return;
    p.geometry.SetReal(row, GeometryReal::Width, question == 3 ? 0.0 : 45.0);
    RefreshAccessoriesPage();
    if (question != 3)
        return;
    // A new joist-hanger support gets its hanger where one is clear (its
    // only candidate, or the first that passes), so that the figure names
    // the hanger the list marks and shows; where none is, the support
    // itself stays picked and the figure asks "?" as the list does.
    const int chosen = ChooseHangerOfNewHangerSupport(p, c);
    if (chosen >= 0)
        p.connectors.currentRow = chosen;
    RefreshAccessoriesPage();
    if (chosen >= 0)
        return;
    for (std::size_t i = 0; i < supportTree.nodes.size(); ++i)
        if (supportTree.nodes[i].level == 1 && supportTree.nodes[i].kind == c)
            for (QTreeWidgetItemIterator it(LiittimetPuu); *it; ++it)
                if ((*it)->data(0, NodeRole).toInt() == static_cast<int>(i))
                    LiittimetPuu->setCurrentItem(*it);
}

// The tree's node a click or a double click acts on; none while the page
// is not shown or the tree is being filled.
const TreeNode* TpaaikkunaFRM::PickedSupportTreeNode()
{
    supportTree.selected = CurrentNode(LiittimetPuu);
    const TreeNode* node = supportTree.Selected();
    if (PageControl1->currentIndex() != AccessoriesPage || projectData->connectors.busyFlag != 0)
        return nullptr;
    return node;
}

void TpaaikkunaFRM::LiittimetPuuClick()
{
    QELPUU_data& p = *projectData;
    const TreeNode* node = PickedSupportTreeNode();
    if (!node)
        return;
    if (node->level >= 2) {
        const int r = selectedConnectorIndex ? selectedConnectorIndex(supportTree) : -999;
        ConnectorVektori& candidates = p.connectors;
        if (r < 0 || r >= candidates.rowCount || candidates.GetInt(r, ConnectorInt::Selected) == 1)
            return;
        const int support = candidates.GetInt(r, ConnectorInt::Support);
        for (int i = 0; i < candidates.rowCount; ++i) {
            if (candidates.GetInt(i, ConnectorInt::Support) != support)
                continue;
            std::vector<int> ints = candidates.Row(i)->ints;
            ints[ConnectorInt::Selected] = i == r ? 1 : 0;
            candidates.SetRow(i, nullptr, nullptr, ints);
        }
        candidates.currentRow = r;
        RefreshAccessoriesPage();
    }
}

namespace {

// The library that serves a candidate: the one that serves its support.
ConnectorVektori* LibraryOfCandidate(QELPUU_data& p, int candidate)
{
    return p.SupportLibrary(p.connectors.GetInt(candidate, ConnectorInt::Support));
}

} // namespace

void TpaaikkunaFRM::ShowHangerPicture(int, int panels, int picture)
{
    QELPUU_data& p = *projectData;
    if (PageControl1->currentIndex() != AccessoriesPage || p.connectors.busyFlag != 0)
        return;
    const TreeNode* node = supportTree.Selected();
    const int c = p.connectors.currentRow;
    const bool shown = node && node->level == 2 && c >= 0 && c < p.connectors.rowCount;
    ConnectorVektori* library = shown ? LibraryOfCandidate(p, c) : nullptr;
    if (panels) {
        const int d = shown ? p.connectors.GetInt(c, ConnectorInt::Document) : 0;
        Panel52->setVisible(library && d >= 1 && d <= library->LibraryFile().GetRowCount(11));
        Panel53->setVisible(shown && SettingOr(setting::MenuHangers, 1) >= 1);
    }
    if (picture) {
        bool visible = false;
        const int n = shown ? p.connectors.GetInt(c, ConnectorInt::Picture) : 0;
        if (library && n >= 1 && n <= library->LibraryFile().GetRowCount(12)) {
            const std::string name = library->LibraryFile().GetRow(12, n);
            const std::string path = DataFolderLibraryPath(p.DataFolder(), name);
            QImage image;
            if (name.size() > 3 && !path.empty() && image.load(Qs(path))) {
                const mainwindow::PicturePlace place =
                    mainwindow::FitHangerPicture(image.width(), image.height(), Panel42->width(), Panel42->height());
                if (place.shown) {
                    KuvaImage->setPixmap(QPixmap::fromImage(image));
                    KuvaImage->setGeometry(place.left, place.top, place.width, place.height);
                    visible = true;
                }
            }
        }
        KuvaImage->setVisible(visible);
    }
    PaintBox3->setGeometry(0, 0, Panel42->width(), Panel42->height());
    PaintBox3->setVisible(KuvaImage->isHidden());
    if (!PaintBox3->isHidden())
        PaintBox3->update();
}

void TpaaikkunaFRM::HangerInfoBTNClick()
{
    QELPUU_data& p = *projectData;
    const int c = p.connectors.currentRow;
    if (PageControl1->currentIndex() != AccessoriesPage || c < 0 || c >= p.connectors.rowCount)
        return;
    ConnectorVektori* library = LibraryOfCandidate(p, c);
    const int d = p.connectors.GetInt(c, ConnectorInt::Document);
    if (!library || d < 1 || d > library->LibraryFile().GetRowCount(11))
        return;
    const std::string name = library->LibraryFile().GetRow(11, d);
    if (name.size() <= 3)
        return;
    // Only a document inside the data folder (a folder part of the name is
    // dropped), and the launcher opens documents, never programs.
    const std::string found = DataFolderLibraryPath(p.DataFolder(), name);
    const std::string path = p.DataFolder() + "/" + name;
    if (!found.empty()) {
        if (auto* launcher = platform::Current().launcher)
            launcher->OpenDocumentOrTell(found);
        return;
    }
    if (auto* dialogs = platform::Current().dialogs) {
        platform::MessageRequest message;
        message.caption = Text(400, 1);
        message.text = p.vocabulary.GetRowCount(381) > 5 ? Text(381, 6) : path;
        message.icon = platform::Icon::Warning;
        dialogs->Message(message);
    }
}

void TpaaikkunaFRM::ReloadHangerLibraries()
{
    if (windows::ReloadHangerLibraries(*projectData) && PageControl1->currentIndex() == AccessoriesPage)
        RefreshAccessoriesPage();
}

void TpaaikkunaFRM::LinkToHangerDBClick()
{
    // The active hanger's library row, or the candidate alone when no row
    // matches.
    const int index = windows::PrepareActiveHanger(*projectData);
    {
        THangerFRMView window(this, *projectData, index);
        window.exec();
    }
    ReloadHangerLibraries();
}

void TpaaikkunaFRM::Hangers1Click()
{
    {
        THangerFRMView window(this, *projectData, -1);
        window.exec();
    }
    ReloadHangerLibraries();
}

void TpaaikkunaFRM::HangerSortingCBChange(int index)
{
    projectData->connectors.sortMode = std::max(0, std::min(3, index));
    RefreshAccessoriesPage();
}

void TpaaikkunaFRM::KirjastoBTN_kiinnikeClick()
{
    QELPUU_data& p = *projectData;
    int c = selectedSupportNumber ? selectedSupportNumber(supportTree) : 0;
    if (c < 1 || c > SupportCount())
        c = -1;
    int k = 0;
    if (c > 0)
        for (int r = 0, n = 0; r < p.geometry.rowCount; ++r)
            if (p.geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support && ++n == c) {
                k = ConnectorVektori::LibrarySlot(p.geometry.GetReal(r, GeometryReal::Connector));
                break;
            }
    if (k < 0 || k > 4 || !LibraryLoaded(p.connectorLibraries[static_cast<std::size_t>(k)]))
        k = 0;
    std::string folder = p.DataFolder();
    if (const auto& library = p.connectorLibraries[static_cast<std::size_t>(k)]; LibraryLoaded(library)) {
        const std::string file = library->LibraryFile().FileName();
        if (textfile::exists(file))
            folder = FolderOf(file);
    }
    platform::FileRequest request;
    request.folder = folder;
    char name[16];
    std::snprintf(name, sizeof name, "*.h0%d", p.designCodeVersion);
    request.fileName = name;
    request.filter = "Hanger database (*.h04)";
    request.caption = "Selection of Hanger database";
    if (p.vocabulary.GetRowCount(991) > 1) {
        request.filter = Text(991, 1);
        if (request.filter.find('(') == std::string::npos)
            request.filter += " (*.h04)";
        request.caption = Text(991, 2);
    }
    std::string chosen;
    auto* dialogs = platform::Current().dialogs;
    if (!dialogs || !dialogs->ChooseOpenFile(request, chosen) || chosen.empty())
        return;
    std::array<std::string, 5> files;
    for (std::size_t e = 0; e < 5; ++e)
        if (p.connectorLibraries[e])
            files[e] = p.connectorLibraries[e]->LibraryFile().FileName();
    const int e = mainwindow::ChooseHangerSlot(files, chosen, c > 0,
                                               [&](int slot) { return p.geometry.UsesConnector(slot); });
    auto& library = p.connectorLibraries[static_cast<std::size_t>(e)];
    if (files[static_cast<std::size_t>(e)] != chosen) {
        if (!library)
            library = std::make_unique<ConnectorVektori>(100, 500);
        if (library->LoadLibrary(chosen) == ConnectorVektori::FileMissing) {
            dialogs->Inform(Text(401, 1),
                            textfile::notReadSentence(chosen, "hanger library", textfile::lastReadFailure()) +
                                " The support keeps its hanger.",
                            platform::Icon::Warning);
            return;
        }
    }
    library->currentRow = 0;
    p.geometry.SetSupportConnector(c, e);
    RefreshAccessoriesPage();
}

void TpaaikkunaFRM::PaintBox3MouseMove(int x, int y)
{
    QELPUU_data& p = *projectData;
    RecordingCanvas canvas;
    std::string text;
    double point[2] = {p.pointerPositions[4], p.pointerPositions[5]};
    SupportPageCursorText(&canvas, PaintBox3->width(), PaintBox3->height(), x, y, &text, &p, point);
    p.pointerPositions[4] = point[0];
    p.pointerPositions[5] = point[1];
}
