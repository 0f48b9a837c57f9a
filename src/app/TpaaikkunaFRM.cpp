// The main window: its construction, its controls and the helpers that
// every topic file uses. The handlers live in TpaaikkunaFRM_<topic>.cpp.
#include "TpaaikkunaFRM.h"

#include "ComboBoxes.h"
#include "CommandLine.h"
#include "DataFolderCheck.h"
#include "DesignServices.h"
#include "FirstCall.h"
#include "InstanceFile.h"
#include "MainWindowRules.h"
#include "MemberFigure.h"
#include "PaintBox.h"
#include "Platform.h"
#include "ProgramFolder.h"
#include "QtCanvas.h"
#include "StopRequest.h"
#include "TLicenseFRM.h"
#include "apputil.h"

#include <QComboBox>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QPaintEvent>
#include <QFontMetrics>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstddef>
#include <future>
#include <string>
#include <tuple>

#include <locale.h>

namespace {

// Object names of the pages, by page index.
const char* const PageNames[TpaaikkunaFRM::PageCount] = {
    "WelcomeTAB", "AloitusTAB", "KuormitusTAB", "MitoitusTAB", "RakenneTAB",
    "TuloksetTAB", "LaskentamalliTAB", "LahtotiedostoTAB", "LiittimetTAB", "PrintTAB"};

// The top bar's logo panel: as wide as its largest width (the logo's) when
// the bar has room, and no part of the window's least width, so that the
// window fits a small screen; Panel1Resize hides it when there is no room.
class LogoPanel : public QWidget {
public:
    explicit LogoPanel(QWidget* parent) : QWidget(parent) { setMaximumWidth(0); }
    QSize sizeHint() const override { return {maximumWidth(), 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// A panel of the status bar: its text never widens it (the bar gives the
// panels their widths), and a text too long for it ends at the last whole
// word that fits, with a mark that says it goes on; text() keeps it whole.
class StatusPanel : public QLabel {
public:
    explicit StatusPanel(QWidget* parent) : QLabel(parent) {}
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const QFontMetrics metrics(font());
        const QString whole = text();
        QString shown = whole;
        if (metrics.horizontalAdvance(whole) > room.width()) {
            const QString mark = QStringLiteral("\u2026");
            const std::string bytes = whole.toStdString();
            const std::size_t words = mainwindow::WholeWordsThatFit(
                bytes, room.width(), mark.toStdString(),
                [&metrics](const std::string& piece) { return metrics.horizontalAdvance(QString::fromStdString(piece)); });
            shown = words > 0 ? QString::fromStdString(bytes.substr(0, words)) + mark
                              : metrics.elidedText(whole, Qt::ElideRight, room.width());
        }
        QPainter painter(this);
        style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }
};

} // namespace

QString TpaaikkunaFRM::Qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::future<TpaaikkunaFRM::StartingProject> TpaaikkunaFRM::ReadProjectAhead(const std::vector<std::string>& arguments)
{
    const StartupModes modes =
        ParseCommandLine(arguments.size() >= 1 ? arguments[0] : std::string(), arguments.size() >= 2 ? arguments[1] : std::string());
    // The requests to end come to the main thread, never to this one: the
    // window library's start holds them back there while a platform's
    // handler of its own may be in place, and one that came to this thread
    // would be that handler's.
    const stoprequest::Held requestsHeld;
    return std::async(std::launch::async, [path = ProgramPath(), folder = modes.dataFolderIndex] {
        // The application object sets the program's locale from the
        // environment while this thread reads numbers: this thread keeps
        // the C locale of the files.
        const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        const locale_t before = c ? uselocale(c) : static_cast<locale_t>(0);
        struct Restore {
            locale_t c, before;
            ~Restore()
            {
                if (c) {
                    uselocale(before);
                    freelocale(c);
                }
            }
        } restore{c, before};
        // The memory the reading fills is made ready in one step.
        PrepareHeap(2 << 20);
        return firstcall::ReadProject(path, folder);
    });
}

TpaaikkunaFRM::TpaaikkunaFRM(const std::vector<std::string>& arguments, QWidget* parent)
    : TpaaikkunaFRM(arguments, ReadProjectAhead(arguments), parent)
{
}

TpaaikkunaFRM::TpaaikkunaFRM(const std::vector<std::string>& arguments, std::future<StartingProject> reading,
                             QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("TpaaikkunaFRM");

    if (arguments.size() >= 1)
        commandArg1 = arguments[0];
    if (arguments.size() >= 2)
        commandArg2 = arguments[1];

    projectFile = std::make_unique<ProjektiVektori>();

    const StartupModes modes = ParseCommandLine(commandArg1, commandArg2);
    automationMode = modes.automationMode;
    dataFolderIndex = modes.dataFolderIndex;
    transport.fileCallNumber = modes.fileCallNumber;
    transport.workerNumber = modes.workerNumber;
    transport.programFolder = ProgramFolder();
    // A first call handed over by the program that started this one (it
    // read the call and answered it); nothing of the hand-over stays in the
    // environment for the programs this one starts.
    handedOver_ = firstcall::TakeHandedOver(handedCall_, &toldAtStart_);
    firstCallAnsweredBefore_ = handedOver_;
    handedInstance_ = instancefile::AdoptHandedOver(transport.programFolder);

    // The project is read on a thread of its own (ReadProjectAhead) while
    // the controls are built: neither needs the other (the controls reach
    // the project only from their handlers, which run once the window is
    // made), and the font database that the controls' first measured text
    // needs is meanwhile built on a third thread
    // (VeltranoApplication::LoadFontsInBackground). An automation start in
    // file mode waits for the project instead, so that a first call that
    // needs no page is answered before any control is built.
    const bool answerFirst = answerFirstCallBeforeControls && automationMode == 1 &&
                             StartsAutomation(commandArg1) && transport.fileCallNumber >= 1 &&
                             transport.workerNumber == 0;
    if (answerFirst) {
        // Meanwhile the memory the call will work in is made ready.
        PrepareHeap(1 << 20);
        TakeStartingProject(reading.get());
        WireAutomation();
        AnswerFirstCallEarly();
        BuildControls();
    } else {
        BuildControls();
        // An error of the reading comes out here, as it did before the controls.
        TakeStartingProject(reading.get());
        WireAutomation();
    }
    lastPage = nullptr;
    BuildWelcomePage();
    ShowHintsInTheStatusBar();

    askAgreement = [this] {
        TLicenseFRM agreement(this, &forceClose, projectData.get());
        agreement.exec();
        return forceClose == 0;
    };
}

void TpaaikkunaFRM::TakeStartingProject(StartingProject starting)
{
    projectData = std::move(starting.project);
    createdProjects = std::move(starting.createdProjects);
    dataFolderProblems_ = std::move(starting.problems);
    modelGenerator = std::make_unique<MallinLuonti>(projectData.get());
    analysisFree = 1;
    designRunFree = 1;
}

TpaaikkunaFRM::~TpaaikkunaFRM()
{
    // The controls outlive the window's own members: their last events must
    // not reach the handlers any more.
    for (QObject* child : findChildren<QObject*>())
        child->removeEventFilter(this);
    platform::StopTypedValues(this);
}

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
    Panel41 = new LogoPanel(Panel1);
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
    // Shown while the window polls for the calls of an assistant program.
    Panel59 = new QLabel(Panel1);
    Panel59->setObjectName("Panel59");
    Image7 = new QLabel(QStringLiteral("\u25CF"), Panel59);
    Image7->setObjectName("Image7");
    Image7->setStyleSheet("color: rgb(0, 160, 0);");
    auto* indicator = new QHBoxLayout(Panel59);
    indicator->setContentsMargins(0, 0, 0, 0);
    indicator->addWidget(Image7);
    // The blinking picture keeps its place in the bar while it is off.
    QSizePolicy keep = Image7->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Image7->setSizePolicy(keep);
    ShowPollIndicator(false);
    bar->addWidget(Panel59);
    ProjectFolderCB = new QComboBox(Panel1);
    ProjectFolderCB->setObjectName("ProjectFolderCB");
    ProjectFolderCB->setMinimumWidth(180);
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
            b->hide();
        }
    }
    // The page area: a background panel holding the pages' panel.
    Panel55 = new QWidget(frame);
    Panel55->setObjectName("Panel55");
    Panel55Caption = new QLabel(Panel55);
    Panel55Caption->setObjectName("Panel55Caption");
    Panel55Caption->setAlignment(Qt::AlignCenter);
    Panel55Caption->setWordWrap(true);
    Panel60 = new QWidget(Panel55);
    Panel60->setObjectName("Panel60");
    auto* pageArea = new QVBoxLayout(Panel60);
    pageArea->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(Panel60);
    PageControl1->setObjectName("PageControl1");
    pageArea->addWidget(PageControl1);
    middle->addWidget(Panel61);
    middle->addWidget(Panel55, 1);
    frameLayout->addWidget(Panel1);
    frameLayout->addLayout(middle, 1);
    for (int i = 0; i < PageCount; ++i) {
        pages[i] = new QWidget(PageControl1);
        pages[i]->setObjectName(PageNames[i]);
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
    PikaRakenne1BTN = new QPushButton(pages[StartPage]);
    PikaRakenne1BTN->setObjectName("PikaRakenne1BTN");
    start->addWidget(PikaRakenne1BTN, 0, Qt::AlignLeft);
    auto* model = new QHBoxLayout;
    // The model tree with its buttons (own structures only).
    Panel45 = new QWidget(pages[StartPage]);
    Panel45->setObjectName("Panel45");
    Panel45->setMinimumWidth(260);
    Panel45->setMaximumWidth(320);
    auto* modelColumn = new QVBoxLayout(Panel45);
    modelColumn->setContentsMargins(0, 0, 0, 0);
    MalliPuu = new QTreeWidget(Panel45);
    MalliPuu->setObjectName("ModelPuu");
    Panel46 = new QWidget(Panel45);
    Panel46->setObjectName("Panel46");
    Panel46->setMinimumHeight(64);
    MuutaNappi_model = new QPushButton(Panel46);
    MuutaNappi_model->setObjectName("MuutaNappi_model");
    MuutaNappi_model->setGeometry(4, 4, 120, 26);
    LisaaNappi_model = new QPushButton(Panel46);
    LisaaNappi_model->setObjectName("LisaaNappi_model");
    LisaaNappi_model->setGeometry(4, 34, 58, 26);
    PoistaNappi_model = new QPushButton(Panel46);
    PoistaNappi_model->setObjectName("PoistaNappi_model");
    PoistaNappi_model->setGeometry(66, 34, 58, 26);
    modelColumn->addWidget(MalliPuu, 1);
    modelColumn->addWidget(Panel46);
    MalliKuva = new platform::PaintBox(pages[StartPage]);
    MalliKuva->setObjectName("PaintBox4");
    MalliKuva->setMinimumSize(200, 150);
    MalliKuva->onPaint = [this](Canvas& canvas, int width, int height) {
        PaintModelPage(&canvas, width, height, *projectData);
    };
    // The panel under the figure: the figure keeps the pointer's position
    // for its clicks but shows no text of it, so the panel stays hidden.
    MalliKoordinaatit = new QLabel(pages[StartPage]);
    MalliKoordinaatit->setObjectName("MalliKoordinaatit");
    MalliKoordinaatit->hide();
    auto* modelFigure = new QVBoxLayout;
    modelFigure->addWidget(MalliKuva, 1);
    modelFigure->addWidget(MalliKoordinaatit);
    model->addWidget(Panel45);
    model->addLayout(modelFigure, 1);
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
    GeometriaKuva->setObjectName("PaintBox1");
    GeometriaKuva->setMinimumSize(200, 120);
    GeometriaKuva->onPaint = [this](Canvas& canvas, int width, int height) {
        PaintGeometryPage(&canvas, width, height, *projectData, 1.0, 0, 0);
    };
    ZoomKuva = new platform::PaintBox(pages[StructurePage]);
    ZoomKuva->setObjectName("PaintBox5");
    ZoomKuva->setMinimumSize(200, 120);
    ZoomKuva->onPaint = [this](Canvas& canvas, int width, int height) {
        PaintGeometryPage(&canvas, width, height, *projectData, pictureZoom, zoomX, zoomY);
    };
    Panel13 = new QLabel(pages[StructurePage]);
    Panel13->setObjectName("Panel13");
    TrackBar1 = new QSlider(Qt::Horizontal, pages[StructurePage]);
    TrackBar1->setObjectName("TrackBar1");
    TrackBar1->setRange(1, 30);
    TrackBar1->setValue(pictureZoom);
    figureColumn->addWidget(GeometriaKuva, 2);
    figureColumn->addWidget(Panel13);
    figureColumn->addWidget(TrackBar1);
    figureColumn->addWidget(ZoomKuva, 1);
    structureRow->addLayout(treeColumn);
    structureRow->addLayout(figureColumn, 1);
    structure->addLayout(structureRow, 1);

    // Loads page: the case box over the tree, the buttons under it, the
    // figure beside them with its show switches and pointer text.
    auto* loadsRow = new QHBoxLayout(pages[LoadsPage]);
    auto* loadsColumn = new QVBoxLayout;
    KuormaCB = new QComboBox(pages[LoadsPage]);
    KuormaCB->setObjectName("CBktapaukset");
    KuormaPuu = new QTreeWidget(pages[LoadsPage]);
    KuormaPuu->setObjectName("KuormaPuu");
    KuormaPuu->setMinimumWidth(260);
    KuormaPuu->setMaximumWidth(320);
    Panel9 = new QWidget(pages[LoadsPage]);
    Panel9->setObjectName("Panel9");
    Panel9->setMinimumSize(200, 64);
    Panel9->setMaximumWidth(320);
    MuutaNappi_kuorma = new QPushButton(Panel9);
    MuutaNappi_kuorma->setObjectName("MuutaNappi_kuorma");
    MuutaNappi_kuorma->setGeometry(2, 4, 120, 26);
    LisaaNappi_kuorma = new QPushButton(Panel9);
    LisaaNappi_kuorma->setObjectName("LisaaNappi_kuorma");
    LisaaNappi_kuorma->setGeometry(2, 34, 58, 26);
    PoistaNappi_kuorma = new QPushButton(Panel9);
    PoistaNappi_kuorma->setObjectName("PoistaNappi_kuorma");
    PoistaNappi_kuorma->setGeometry(64, 34, 58, 26);
    Panel50 = new QWidget(pages[LoadsPage]);
    Panel50->setObjectName("Panel50");
    Panel50->setMinimumSize(200, 60);
    Panel50->setMaximumWidth(320);
    PikaKuorma2BTN = new QPushButton(Panel50);
    PikaKuorma2BTN->setObjectName("PikaKuorma2BTN");
    PikaKuorma2BTN->setGeometry(4, 2, 90, 26);
    PikaKuorma2bBTN = new QPushButton(Panel50);
    PikaKuorma2bBTN->setObjectName("PikaKuorma2bBTN");
    PikaKuorma2bBTN->setGeometry(4, 30, 90, 26);
    PikaKuorma2bBTN->hide();
    PikaKuorma1BTN = new QPushButton(Panel50);
    PikaKuorma1BTN->setObjectName("PikaKuorma1BTN");
    PikaKuorma1BTN->setGeometry(98, 2, 90, 26);
    loadsColumn->addWidget(KuormaCB);
    loadsColumn->addWidget(KuormaPuu, 1);
    loadsColumn->addWidget(Panel9);
    loadsColumn->addWidget(Panel50);
    auto* loadsFigure = new QVBoxLayout;
    auto* switches = new QHBoxLayout;
    for (auto [button, name, picture] : {std::tuple<QToolButton**, const char*, int>{&SBpistekuormatONOFF, "SBpistekuormatONOFF", 1},
                                         {&SBviivakuormatONOFF, "SBviivakuormatONOFF", 2},
                                         {&SBpintakuormatONOFF, "SBpintakuormatONOFF", 3}}) {
        *button = new QToolButton(pages[LoadsPage]);
        (*button)->setObjectName(name);
        (*button)->setCheckable(true);
        (*button)->setChecked(true);
        QPixmap pixmap(20, 20);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing, true);
            platform::QtCanvas canvas(painter);
            DrawLoadTreePicture(canvas, picture, 19);
        }
        (*button)->setIcon(QIcon(pixmap));
        switches->addWidget(*button);
    }
    Panel14 = new QLabel(pages[LoadsPage]);
    Panel14->setObjectName("Panel14");
    switches->addWidget(Panel14, 1);
    KuormaKuva = new platform::PaintBox(pages[LoadsPage]);
    KuormaKuva->setObjectName("PaintBox2");
    KuormaKuva->setMinimumSize(200, 150);
    KuormaKuva->onPaint = [this](Canvas& canvas, int width, int height) {
        PaintLoadPage(&canvas, width, height, *projectData);
    };
    connect(KuormaCB, qOverload<int>(&QComboBox::activated), this, [this](int index) { CBktapauksetChange(index); });
    loadsFigure->addLayout(switches);
    loadsFigure->addWidget(KuormaKuva, 1);
    loadsRow->addLayout(loadsColumn);
    loadsRow->addLayout(loadsFigure, 1);

    // Input-file page: the memo that carries automation calls and answers.
    auto* input = new QVBoxLayout(pages[InputFilePage]);
    LahtotiedostoMEMO = new QPlainTextEdit(pages[InputFilePage]);
    LahtotiedostoMEMO->setObjectName("LahtotiedostoMEMO");
    input->addWidget(LahtotiedostoMEMO);

    // The pages become tabs only now: the tab bar measures its texts, the
    // first text the window measures, which waits for the font database
    // (built on its own thread meanwhile). The pages above were made
    // without it.
    for (int i = 0; i < PageCount; ++i)
        PageControl1->addTab(pages[i], PageNames[i]);

    BuildDesignPage();
    BuildAccessoriesPage();
    BuildResultFilePage();
    BuildDiagramsPage();
    BuildCombinationListingButton();
    WirePictureMenus();
    BuildModelPageTools();
    BuildTitlesAndPictures();
    BuildMenus();
    WireFileCommands();
    WirePageHandlers();

    // The first panel and the middle one keep their widths (the middle one
    // follows the window's, StatusBar1Resize); the hints take the rest.
    for (auto*& panel : statusPanels)
        panel = new StatusPanel(this);
    statusPanels[0]->setFixedWidth(mainwindow::StatusTypePanelWidth);
    statusBar()->addWidget(statusPanels[0]);
    statusBar()->addWidget(statusPanels[1]);
    statusBar()->addWidget(statusPanels[2], 1);
    WireLayout();
    resize(1000, 700);
}

// ---- Texts and settings ------------------------------------------------

std::string TpaaikkunaFRM::Text(int group, int row) const
{
    return projectData->vocabulary.GetText(group, row);
}

bool TpaaikkunaFRM::SettingInt(int number, int& value) const
{
    return firstcall::SettingInt(*projectData, number, value);
}

// ---- Events ------------------------------------------------------------

bool TpaaikkunaFRM::eventFilter(QObject* watched, QEvent* event)
{
    if (!projectData)
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::Resize) {
        if (watched == Panel4)
            Panel4Resize();
        else if (watched == Panel9)
            Panel9Resize();
        else if (watched == Panel46)
            Panel46Resize();
        else if (watched == Panel50)
            Panel50Resize();
        else if (watched == Panel37)
            Panel37Resize();
        else if (watched == Panel52)
            Panel52Resize();
        else if (watched == Panel53)
            Panel53Resize();
        else if (watched == Panel55)
            Panel55Resize();
        else if (watched == Panel1)
            Panel1Resize();
        else if (watched == Panel42)
            ShowHangerPicture(1, 0, 1);
        else if (watched == statusBar())
            StatusBar1Resize();
    }
    // Delete in a tree: as the page's delete button, while it is enabled.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == GeometriaPuu && PoistaNappi_rakenne->isEnabled()) {
            PoistaNappi_rakenneClick();
            return true;
        }
        if (watched == KuormaPuu && PoistaNappi_kuorma->isEnabled()) {
            PoistaNappi_kuormaClick();
            return true;
        }
        if (watched == MalliPuu && !Panel45->isHidden() && PoistaNappi_model->isEnabled()) {
            PoistaNappi_modelClick();
            return true;
        }
    }
    if (watched == Panel17 && event->type() == QEvent::Resize)
        Panel17Resize();
    if (watched == Panel30 && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        Panel30Resize();
    return QMainWindow::eventFilter(watched, event);
}

bool TpaaikkunaFRM::event(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        FormResize();
    if (event->type() == QEvent::StatusTip) {
        ApplicationHint(static_cast<QStatusTipEvent*>(event)->tip().toStdString());
        return true;
    }
    return QMainWindow::event(event);
}
