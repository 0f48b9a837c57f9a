// The main window: its construction, its controls and the helpers that
// every topic file uses. The handlers live in TpaaikkunaFRM_<topic>.cpp.
#include "TpaaikkunaFRM.h"

#include "CommandLine.h"
#include "DesignServices.h"
#include "MemberFigure.h"
#include "PaintBox.h"
#include "Platform.h"
#include "ProgramFolder.h"
#include "TLicenseFRM.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Object names of the pages, by page index.
const char* const PageNames[TpaaikkunaFRM::PageCount] = {
    "WelcomeTAB", "AloitusTAB", "KuormitusTAB", "MitoitusTAB", "RakenneTAB",
    "TuloksetTAB", "LaskentamalliTAB", "LahtotiedostoTAB", "LiittimetTAB", "PrintTAB"};

} // namespace

QString TpaaikkunaFRM::Qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TpaaikkunaFRM::TpaaikkunaFRM(const std::vector<std::string>& arguments, QWidget* parent) : QMainWindow(parent)
{
    setObjectName("TpaaikkunaFRM");
    BuildControls();

    if (arguments.size() >= 1)
        commandArg1 = arguments[0];
    if (arguments.size() >= 2)
        commandArg2 = arguments[1];

    projectFile = std::make_unique<ProjektiVektori>();
    createdProjects = std::make_unique<LuodutProjektitVektori>();

    const StartupModes modes = ParseCommandLine(commandArg1, commandArg2);
    automationMode = modes.automationMode;
    dataFolderIndex = modes.dataFolderIndex;
    transport.fileCallNumber = modes.fileCallNumber;
    transport.workerNumber = modes.workerNumber;
    transport.programFolder = ProgramFolder();

    projectData = std::make_unique<QELPUU_data>(ProgramPath(), dataFolderIndex);
    projectData->SetDesignCheckServices(MakeDesignCheckServices());
    projectData->ReadOwnerFile();
    projectData->AttachProjectList(createdProjects.get());
    modelGenerator = std::make_unique<MallinLuonti>(projectData.get());
    lastPage = nullptr;
    analysisFree = 1;
    designRunFree = 1;

    WireAutomation();
    BuildWelcomePage();

    askAgreement = [this] {
        TLicenseFRM agreement(this, &forceClose, projectData.get());
        agreement.exec();
        return forceClose == 0;
    };
}

TpaaikkunaFRM::~TpaaikkunaFRM() = default;

// ---- Controls ----------------------------------------------------------

void TpaaikkunaFRM::BuildControls()
{
    auto* frame = new QWidget(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    Panel1 = new QWidget(frame);
    Panel1->setObjectName("Panel1");
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(0, 0, 0, 0);
    Panel41 = new QWidget(Panel1);
    Panel41->setObjectName("Panel41");
    Image1 = new QLabel(Panel41);
    Image1->setObjectName("Image1");
    Image1->setGeometry(5, 5, 178, 58);
    Image1->setScaledContents(true);
    Image1->hide();
    Panel20 = new QWidget(Panel1);
    Panel20->setObjectName("Panel20");
    bar->addWidget(Panel41);
    bar->addWidget(Panel20);
    bar->addStretch();
    ProjectFolderCB = new QComboBox(Panel1);
    ProjectFolderCB->setObjectName("ProjectFolderCB");
    ProjectFolderCB->setMinimumWidth(220);
    bar->addWidget(ProjectFolderCB);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    Panel61 = new QWidget(frame);
    Panel61->setObjectName("Panel61");
    static const char* const topNames[7] = {"Rakenne0BTN", "Rakenne1BTN", "Rakenne2BTN", "Rakenne3BTN",
                                            "Rakenne4BTN", "Rakenne2bBTN", "Rakenne2cBTN"};
    static const char* const leftNames[7] = {"Rakenne100BTN", "Rakenne101BTN", "Rakenne102BTN", "Rakenne103BTN",
                                             "Rakenne104BTN", "Rakenne102bBTN", "Rakenne102cBTN"};
    for (int code = 0; code < 7; ++code) {
        topButtons[code] = new QToolButton(Panel20);
        topButtons[code]->setObjectName(topNames[code]);
        leftButtons[code] = new QToolButton(Panel61);
        leftButtons[code]->setObjectName(leftNames[code]);
        for (QToolButton* b : {topButtons[code], leftButtons[code]}) {
            b->setCheckable(true);
            // Changing the structure type comes with the structure page.
            b->setEnabled(false);
            b->hide();
        }
    }
    PageControl1 = new QTabWidget(frame);
    PageControl1->setObjectName("PageControl1");
    middle->addWidget(Panel61);
    middle->addWidget(PageControl1, 1);
    frameLayout->addWidget(Panel1);
    frameLayout->addLayout(middle, 1);
    for (int i = 0; i < PageCount; ++i) {
        pages[i] = new QWidget(PageControl1);
        pages[i]->setObjectName(PageNames[i]);
        PageControl1->addTab(pages[i], PageNames[i]);
    }
    setCentralWidget(frame);

    // Start page: the structure-type choice.
    auto* start = new QVBoxLayout(pages[StartPage]);
    Label1 = new QLabel(pages[StartPage]);
    Label1->setObjectName("Label1");
    MitaLasketaanCB = new QComboBox(pages[StartPage]);
    MitaLasketaanCB->setObjectName("MitaLasketaanCB");
    start->addWidget(Label1);
    start->addWidget(MitaLasketaanCB);
    auto* model = new QHBoxLayout;
    MalliPuu = new QTreeWidget(pages[StartPage]);
    MalliPuu->setObjectName("MalliPuu");
    MalliPuu->setMinimumWidth(260);
    MalliPuu->setMaximumWidth(320);
    MalliKuva = new platform::PaintBox(pages[StartPage]);
    MalliKuva->setObjectName("MalliKuva");
    MalliKuva->setMinimumSize(200, 150);
    MalliKuva->onPaint = [this](Canvas& canvas, int width, int height) {
        PaintModelPage(&canvas, width, height, *projectData);
    };
    model->addWidget(MalliPuu);
    model->addWidget(MalliKuva, 1);
    start->addLayout(model, 1);

    // Structure page: the button panel.
    auto* structure = new QVBoxLayout(pages[StructurePage]);
    Panel4 = new QWidget(pages[StructurePage]);
    Panel4->setObjectName("Panel4");
    Panel4->setMinimumHeight(64);
    LisaaNappi_rakenne = new QPushButton(Panel4);
    LisaaNappi_rakenne->setObjectName("LisaaNappi_rakenne");
    PoistaNappi_rakenne = new QPushButton(Panel4);
    PoistaNappi_rakenne->setObjectName("PoistaNappi_rakenne");
    MuutaNappi_rakenne = new QPushButton(Panel4);
    MuutaNappi_rakenne->setObjectName("MuutaNappi_rakenne");
    MuutaNappi_rakenne->setGeometry(4, 4, 120, 26);
    LisaaNappi_rakenne->setGeometry(4, 34, 58, 26);
    PoistaNappi_rakenne->setGeometry(66, 34, 58, 26);
    Panel4->installEventFilter(this);
    auto* structureRow = new QHBoxLayout;
    auto* treeColumn = new QVBoxLayout;
    GeometriaPuu = new QTreeWidget(pages[StructurePage]);
    GeometriaPuu->setObjectName("GeometriaPuu");
    GeometriaPuu->setMinimumWidth(260);
    GeometriaPuu->setMaximumWidth(320);
    treeColumn->addWidget(GeometriaPuu, 1);
    treeColumn->addWidget(Panel4);
    auto* figureColumn = new QVBoxLayout;
    GeometriaKuva = new platform::PaintBox(pages[StructurePage]);
    GeometriaKuva->setObjectName("GeometriaKuva");
    GeometriaKuva->setMinimumSize(200, 120);
    GeometriaKuva->onPaint = [this](Canvas& canvas, int width, int height) {
        PaintGeometryPage(&canvas, width, height, *projectData, 1.0, 0, 0);
    };
    ZoomKuva = new platform::PaintBox(pages[StructurePage]);
    ZoomKuva->setObjectName("ZoomKuva");
    ZoomKuva->setMinimumSize(200, 120);
    ZoomKuva->onPaint = [this](Canvas& canvas, int width, int height) {
        PaintGeometryPage(&canvas, width, height, *projectData, pictureZoom, zoomX, zoomY);
    };
    figureColumn->addWidget(GeometriaKuva, 2);
    figureColumn->addWidget(ZoomKuva, 1);
    structureRow->addLayout(treeColumn);
    structureRow->addLayout(figureColumn, 1);
    structure->addLayout(structureRow, 1);

    // Loads page: the case box over the tree, the figure beside them.
    auto* loadsRow = new QHBoxLayout(pages[LoadsPage]);
    auto* loadsColumn = new QVBoxLayout;
    KuormaCB = new QComboBox(pages[LoadsPage]);
    KuormaCB->setObjectName("KuormaCB");
    KuormaPuu = new QTreeWidget(pages[LoadsPage]);
    KuormaPuu->setObjectName("KuormaPuu");
    KuormaPuu->setMinimumWidth(260);
    KuormaPuu->setMaximumWidth(320);
    loadsColumn->addWidget(KuormaCB);
    loadsColumn->addWidget(KuormaPuu, 1);
    KuormaKuva = new platform::PaintBox(pages[LoadsPage]);
    KuormaKuva->setObjectName("KuormaKuva");
    KuormaKuva->setMinimumSize(200, 150);
    KuormaKuva->onPaint = [this](Canvas& canvas, int width, int height) {
        FigureView view;
        view.width = width;
        view.height = height;
        view.markSelection = 1;
        DrawLoadFigure(&canvas, projectData.get(), view);
    };
    connect(KuormaCB, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        projectData->projectLoads.currentLoadCase = index - 1;
        RefreshLoadsPage();
    });
    loadsRow->addLayout(loadsColumn);
    loadsRow->addWidget(KuormaKuva, 1);

    // Input-file page: the memo that carries automation calls and answers.
    auto* input = new QVBoxLayout(pages[InputFilePage]);
    LahtotiedostoMEMO = new QPlainTextEdit(pages[InputFilePage]);
    LahtotiedostoMEMO->setObjectName("LahtotiedostoMEMO");
    input->addWidget(LahtotiedostoMEMO);

    BuildDesignPage();
    BuildResultFilePage();
    BuildDiagramsPage();
    BuildCombinationListingButton();
    WirePictureMenus();
    BuildModelPageTools();
    BuildMenus();
    WireFileCommands();

    for (auto*& panel : statusPanels) {
        panel = new QLabel(this);
        statusBar()->addWidget(panel, 1);
    }
    resize(1000, 700);
}

// ---- Texts and settings ------------------------------------------------

std::string TpaaikkunaFRM::Text(int group, int row) const
{
    return projectData->vocabulary.GetText(group, row);
}

bool TpaaikkunaFRM::SettingInt(int number, int& value) const
{
    double v = 0.0;
    if (!projectData->Setting(number, v) || !std::isfinite(v))
        return false;
    value = static_cast<int>(v);
    return true;
}

// ---- Events ------------------------------------------------------------

bool TpaaikkunaFRM::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel4 && event->type() == QEvent::Resize)
        Panel4Resize();
    if (watched == Panel17 && event->type() == QEvent::Resize)
        Panel17Resize();
    if (KjakoCB_mitoitus && watched == KjakoCB_mitoitus->lineEdit()) {
        // Enter and leaving the spacing box take the typed spacing.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ApplySpacingInput();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            ApplySpacingInput();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TpaaikkunaFRM::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        ApplicationHint(static_cast<QStatusTipEvent*>(event)->tip().toStdString());
        return true;
    }
    return QMainWindow::event(event);
}
