#include "TpaaikkunaFRM.h"

#include "ButtonPanelLayout.h"
#include "InstanceFile.h"
#include "Platform.h"
#include "ProgramFolder.h"
#include "TLicenseFRM.h"
#include "textfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace {

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Object names of the pages, by page index.
const char* const PageNames[TpaaikkunaFRM::PageCount] = {
    "WelcomeTAB", "AloitusTAB", "KuormitusTAB", "MitoitusTAB", "RakenneTAB",
    "TuloksetTAB", "LaskentamalliTAB", "LahtotiedostoTAB", "LiittimetTAB", "PrintTAB"};

// The row of vocabulary group 211 that captions each page.
const int PageCaptionRows[TpaaikkunaFRM::PageCount] = {11, 1, 3, 4, 2, 5, 8, 9, 6, 7};

} // namespace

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
    projectData->ReadOwnerFile();
    projectData->AttachProjectList(createdProjects.get());
    modelGenerator = std::make_unique<MallinLuonti>(projectData.get());
    lastPage = nullptr;
    analysisFree = 1;
    designRunFree = 1;

    automation = std::make_unique<AutomationRunner>(transport, projectData->automationCalls,
                                                    projectData->automation.automationJobFlags[0],
                                                    projectData->automation.automationJobFlags[1], projectData->automationLog);
    automation->assistantHandshake = &projectData->automation.assistantHandshake;
    automation->closeWindow = [this] { close(); };
    automation->startPolling = [this] {
        pollState = 1;
        Timer1->Start(Timer1->Interval() > 0 ? Timer1->Interval() : 300);
    };
    automation->stopPolling = [this] {
        pollState = 0;
        Timer1->Stop();
    };
    automation->pollAccepted = [this] {
        pollState = 0;
        Timer1->Stop();
    };
    automation->memoChanged = [this] { ShowMemo(); };

    const auto& services = platform::Current();
    if (services.makeTimer)
        Timer1 = services.makeTimer();
    if (Timer1) {
        Timer1->onTick = [this] { Timer1Timer(); };
    }
    if (services.dialogs)
        services.dialogs->SetAutomationMode(automationMode == 1);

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
    start->addStretch();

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
    structure->addWidget(Panel4);
    structure->addStretch();

    // Input-file page: the memo that carries automation calls and answers.
    auto* input = new QVBoxLayout(pages[InputFilePage]);
    LahtotiedostoMEMO = new QPlainTextEdit(pages[InputFilePage]);
    LahtotiedostoMEMO->setObjectName("LahtotiedostoMEMO");
    input->addWidget(LahtotiedostoMEMO);

    // The menus. Every item is named as the program names it; its text
    // comes from the vocabulary (ApplyLanguageTexts).
    auto addMenu = [this](const char* name) {
        QMenu* menu = menuBar()->addMenu(name);
        menu->setObjectName(name);
        return menu;
    };
    auto addItem = [this](QMenu* menu, const char* name) {
        QAction* action = menu->addAction(name);
        action->setObjectName(name);
        menuItems[name] = action;
        return action;
    };
    auto addSeparator = [this](QMenu* menu, const char* name) {
        QAction* separator = menu->addSeparator();
        separator->setObjectName(name);
        menuItems[name] = separator;
        return separator;
    };
    Tiedosto1 = addMenu("Tiedosto1");
    Vaihdaprojektia1 = addItem(Tiedosto1, "Vaihdaprojektia1");
    Uusimalli1 = addItem(Tiedosto1, "Uusimalli1");
    Avaa1 = addItem(Tiedosto1, "Avaa1");
    Tallenna1 = addItem(Tiedosto1, "Tallenna1");
    Tallennanimell1 = addItem(Tiedosto1, "Tallennanimell1");
    addSeparator(Tiedosto1, "N5")->setVisible(false);
    addItem(Tiedosto1, "Tallennaomaksimallipohjaksi1")->setVisible(false);
    addSeparator(Tiedosto1, "N1")->setVisible(false);
    addItem(Tiedosto1, "Designassistant1")->setVisible(false);
    addItem(Tiedosto1, "Projectmanager1")->setVisible(false);
    Tiedosto1->addSeparator();
    Lopeta1 = addItem(Tiedosto1, "Lopeta1");
    QMenu* databases = addMenu("Tietokannat1");
    for (const char* name : {"Poikkileikkaukset1", "Iprofiilit1", "Hangers1", "Ribbedslab1", "Boxedslab1",
                             "Gluedprofiles1", "Gluedboxprofiles1", "SemiBoxedslab1", "Taperedbeams1"})
        addItem(databases, name);
    QMenu* settings = addMenu("Asetukset1");
    for (const char* name : {"FEMasetukset1", "Superusercommands1", "Generalsettings1"})
        addItem(settings, name);
    Ohje1 = addMenu("Ohje1");
    Veltranohelp = addItem(Ohje1, "Veltranohelp");
    About = addItem(Ohje1, "About");
    addItem(Ohje1, "Checkupdates1");
    // The windows and file operations behind these commands are not part of
    // this version: the items are there with their texts, disabled.
    for (auto& [name, action] : menuItems)
        if (action != Lopeta1 && action != Tallenna1)
            action->setEnabled(false);
    connect(Lopeta1, &QAction::triggered, this, [this] { close(); });
    connect(Tallenna1, &QAction::triggered, this, [this] { Tallenna1Click(); });

    for (auto*& panel : statusPanels) {
        panel = new QLabel(this);
        statusBar()->addWidget(panel, 1);
    }
    resize(1000, 700);
}

// ---- Texts -------------------------------------------------------------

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

void TpaaikkunaFRM::ApplyLanguageTexts()
{
    const KieliSanasto& words = projectData->vocabulary;
    setWindowTitle(qs(Text(21, 1)));

    // Menu texts; an item marked here is hidden when its text is "?".
    struct Item {
        const char* name;
        int group, row;
        bool hideOnQuestionMark;
    };
    static const Item items[] = {
        {"Vaihdaprojektia1", 101, 1, true}, {"Uusimalli1", 101, 3, false},
        {"Avaa1", 101, 4, false},           {"Tallenna1", 101, 5, false},
        {"Tallennanimell1", 101, 6, false}, {"Lopeta1", 101, 7, false},
        {"Tallennaomaksimallipohjaksi1", 101, 8, true},
        {"Designassistant1", 101, 9, false}, {"Projectmanager1", 101, 10, false},
        {"Poikkileikkaukset1", 102, 2, true}, {"Iprofiilit1", 102, 3, true},
        {"Hangers1", 102, 4, true},          {"Ribbedslab1", 102, 5, true},
        {"Boxedslab1", 102, 6, true},        {"Gluedprofiles1", 102, 7, true},
        {"Gluedboxprofiles1", 102, 8, true}, {"SemiBoxedslab1", 102, 9, true},
        {"Taperedbeams1", 102, 10, false},   {"FEMasetukset1", 103, 2, false},
        {"Superusercommands1", 103, 3, false}, {"Generalsettings1", 103, 4, false},
        {"Veltranohelp", 104, 2, false},     {"About", 104, 3, false},
        {"Checkupdates1", 104, 4, false}};
    QAction* joists = menuItems["Iprofiilit1"];
    joists->setVisible(projectData->IJoistLibraryName(nullptr) != 0);
    for (const Item& item : items) {
        QAction* action = menuItems[item.name];
        const std::string text = Text(item.group, item.row);
        action->setText(qs(text));
        if (item.hideOnQuestionMark && text == "?")
            action->setVisible(false);
    }
    menuItems["Taperedbeams1"]->setVisible(false);
    if (words.GetRowCount(103) < 4)
        menuItems["Generalsettings1"]->setVisible(false);
    Tiedosto1->setTitle(qs(Text(101, 2)));
    findChild<QMenu*>("Tietokannat1")->setTitle(qs(Text(102, 1)));
    findChild<QMenu*>("Asetukset1")->setTitle(qs(Text(103, 1)));
    Ohje1->setTitle(qs(Text(104, 1)));
    // P474 (help) and P691 (updates): 0 disables, a negative value hides.
    int help = 1, updates = 1;
    SettingInt(474, help);
    SettingInt(691, updates);
    if (help < 0)
        Veltranohelp->setVisible(false);
    if (updates < 0 || words.GetRowCount(104) < 4)
        menuItems["Checkupdates1"]->setVisible(false);

    for (int i = 0; i < PageCount; ++i)
        PageControl1->setTabText(i, qs(Text(211, PageCaptionRows[i])));

    // The buttons show the structure-type names (group 302; the assistant
    // 101/9) and the hints of group 202 (row 7 for the assistant).
    for (int code = 0; code < 7; ++code) {
        QString caption = qs(code == 0 ? Text(101, 9) : Text(302, code));
        caption.replace(' ', '\n');
        for (QToolButton* b : {topButtons[code], leftButtons[code]}) {
            b->setText(caption);
            b->setToolTip(qs(Text(202, code == 0 ? 7 : code)));
        }
    }
    Label1->setText(qs(Text(301, 1)));
    LisaaNappi_rakenne->setText(qs(Text(311, 1)));
    PoistaNappi_rakenne->setText(qs(Text(311, 2)));
    MuutaNappi_rakenne->setText(qs(Text(311, 3)));

    // The offered structure types: a code without a text of group 302 gets
    // no item, and the item -> code map keeps the items and codes in step.
    MitaLasketaanCB->clear();
    offeredTypes_.clear();
    const auto& list = projectData->structureTypeList;
    const int count = std::min<int>(list[0], static_cast<int>(list.size()) - 1);
    for (int i = 1; i <= count; ++i) {
        const int t = list[i];
        if (t >= 1 && t <= words.GetRowCount(302)) {
            MitaLasketaanCB->addItem(qs(Text(302, t)));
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
    statusPanels[0]->setText(qs(Text(302, projectData->structureType)));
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
    PageControl1->setTabText(LoadsPage, qs(Text(211, 10)));
}

void TpaaikkunaFRM::ApplicationHint(const std::string& hint)
{
    if (hint == "MAT_SELECTION")
        return;  // the material box's hint shows the material picture instead
    statusPanels[2]->setText(qs(hint));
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

bool TpaaikkunaFRM::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel4 && event->type() == QEvent::Resize)
        Panel4Resize();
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

// ---- First showing -----------------------------------------------------

void TpaaikkunaFRM::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!firstShowingStarted_) {
        firstShowingStarted_ = true;
        // Run inside the event loop, so that a call that closes the program
        // ends the loop.
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

void TpaaikkunaFRM::ShowPage(int index)
{
    if (index < 0 || index >= PageCount)
        return;
    PageControl1->setCurrentIndex(index);
    lastPage = pages[index];
}

void TpaaikkunaFRM::ShowMemo()
{
    QString text;
    for (const auto& line : automation->memo)
        text += qs(line) + '\n';
    LahtotiedostoMEMO->setPlainText(text);
}

void TpaaikkunaFRM::FormShow()
{
    QELPUU_data& project = *projectData;

    // 1. Texts.
    ApplyLanguageTexts();

    // 2. Instance number.
    if (deleteInstanceFile == 1) {
        const int n = instancefile::TakeInstanceNumber(transport.programFolder);
        if (n > 0) {
            project.instanceNumber = n;
            instanceFileWritten = true;
        }
    }

    // 3. Directshow.
    bool directShow = false;
    if (IsDirectShow(commandArg1)) {
        directShow = true;
        commandArg1 = " ";
    }

    // 4. Agreement, only at an interactive start.
    if (automationMode == 0 && project.subfolderIndex >= 1 && !directShow && askAgreement) {
        ++agreementShown;
        forceClose = askAgreement() ? 0 : 1;
    }

    // 5. Settings.
    int value = 0;
    if (SettingInt(551, value))
        project.structureType = value;
    int startPage = 1;
    SettingInt(661, startPage);
    int logoWidth = 188, longSide = 68, shortSide = 55, topBar = 1, assistant = 0;
    SettingInt(441, logoWidth);
    SettingInt(562, longSide);
    SettingInt(563, shortSide);
    SettingInt(565, topBar);
    SettingInt(504, assistant);

    // 7. Menus by settings.
    int templateMode = 0, projectManager = 0;
    SettingInt(501, templateMode);
    SettingInt(505, projectManager);
    if (templateMode == 1) {
        menuItems["Tallennaomaksimallipohjaksi1"]->setVisible(true);
        menuItems["N5"]->setVisible(true);
    }
    if (assistant > 0) {
        menuItems["Designassistant1"]->setVisible(true);
        menuItems["N1"]->setVisible(true);
    }
    if (projectManager > 0) {
        menuItems["Projectmanager1"]->setVisible(true);
        menuItems["N1"]->setVisible(true);
    }

    // 8. Frame: the top bar's height and the left column's width; one of
    // the two button rows is used.
    Panel1->setFixedHeight(std::max(longSide, 0));
    Panel61->setFixedWidth(std::max(longSide, 0));
    Panel41->setFixedWidth(std::max(logoWidth, 0));
    Panel61->setVisible(topBar != 1);
    Panel20->setVisible(topBar == 1);

    // 9. Pages: the start page first; the model page only for tracing, the
    // input-file page never. The welcome page comes with its content.
    ShowPage(StartPage);
    PageControl1->setTabVisible(ModelPage, project.markers.traceMode == 1);
    PageControl1->setTabVisible(InputFilePage, false);
    PageControl1->setTabVisible(WelcomePage, false);
    RefreshStartPage();

    // 12. Structure-type buttons.
    for (int code = 0; code < 7; ++code) {
        topButtons[code]->hide();
        leftButtons[code]->hide();
        topButtons[code]->setFixedSize(std::max(shortSide, 1), std::max(longSide - 11, 1));
        leftButtons[code]->setFixedSize(std::max(longSide - 11, 1), std::max(shortSide, 1));
    }
    LayOutStructureButtons(assistant > 0, std::max(shortSide, 1));
    RefreshStartPage();

    // 10. Projects.
    const std::string projects = textfile::join(project.DataFolder(), LuodutProjektitVektori::ListFileName);
    if (!project.DataFolder().empty() && textfile::exists(projects))
        createdProjects->LoadFromFile(projects);

    // 11. Fire design is offered only with P581 (off when missing).
    int fireDesign = 0;
    SettingInt(581, fireDesign);
    if (fireDesign == 0)
        project.fireSettings.situationActive = 0;

    // 14. Superuser commands only with the superuser marker.
    menuItems["Superusercommands1"]->setVisible(project.markers.superuserMode == 1);

    // 15. Argument 1: an input file.
    bool automationStart = false;
    if (commandArg1.size() > 3) {
        if (StartsAutomation(commandArg1)) {
            automationStart = true;
        } else if (textfile::exists(commandArg1)) {
            std::string message;
            const int r = project.LoadInputFile(commandArg1, &message);
            auto* dialogs = platform::Current().dialogs;
            if (r < 0) {
                if (dialogs)
                    dialogs->Inform(Text(401, 1), message);
                shownInputFileName.clear();
                project.inputFile.SetFileName("");
            } else if (r > 0 && dialogs) {
                dialogs->Inform(Text(400, 2), message);
            }
            if (r >= 0)
                shownInputFileName = commandArg1;
            RefreshStartPage();
            fileLoaded = true;
        }
    }

    // 16. Automation start.
    if (automationStart) {
        StartAutomation();
        if (automation->closed) {
            firstShowingDone_ = true;
            return;
        }
    }

    // 17. Forced close (the agreement was declined).
    if (forceClose == 1) {
        firstShowingDone_ = true;
        close();
        return;
    }

    // 18. Skin pictures of the data folder that the window shows so far:
    // the logo of the top bar and the program's icon.
    std::string picture = "modules/logo.bmp";
    if (project.DataFilePath(picture, 1, 1) == 1) {
        Image1->setPixmap(QPixmap(qs(picture)));
        Image1->show();
    }
    std::string icon = "modules/veltrano.ico";
    if (project.DataFilePath(icon, 1, 1) == 1) {
        setWindowIcon(QIcon(qs(icon)));
        QApplication::setWindowIcon(QIcon(qs(icon)));
    }

    // 22. Restore after an update.
    const std::string autosave = textfile::join(transport.programFolder, "autosave.tmp");
    if (directShow && textfile::exists(autosave)) {
        std::string message;
        const int r = project.LoadInputFile(autosave, &message);
        // The saved model is removed only once it was taken over; a failed
        // restore keeps it for the next try.
        if (r >= 0) {
            std::error_code error;
            std::filesystem::remove(autosave, error);
        }
        if (r == 0) {
            RefreshStartPage();
            fileLoaded = true;
        }
        if (startPage >= 0)
            ShowPage(startPage);
    }

    // 23. Start of work.
    if (forceClose != 1 && !fileLoaded && startPage >= 0)
        ShowPage(startPage);
    firstShowingDone_ = true;
}

void TpaaikkunaFRM::LayOutStructureButtons(bool assistant, int shortSide)
{
    std::vector<int> codes;
    const auto& list = projectData->structureTypeList;
    const int count = std::min<int>(list[0], static_cast<int>(list.size()) - 1);
    for (int i = 1; i <= count; ++i)
        codes.push_back(list[i]);
    const StructureButtonLayout layout = ::LayOutStructureButtons(codes, assistant, shortSide);
    for (const auto& place : layout.places) {
        QToolButton* top = topButtons[place.code];
        QToolButton* left = leftButtons[place.code];
        top->move(place.offset, 5);
        left->move(5, place.offset);
        top->show();
        left->show();
    }
    Panel20->setFixedWidth(layout.barWidth);
}

void TpaaikkunaFRM::StartAutomation()
{
    QELPUU_data& project = *projectData;
    double p511 = 0.0;
    const bool present = project.Setting(511, p511);
    transport.plainTextClipboard = AutomationTransport::PlainTextSetting(present, p511);
    transport.clipboard.read = [](bool plainText) {
        const auto* clipboard = platform::Current().clipboard;
        return clipboard ? platform::ReadAutomationText(*clipboard, plainText) : std::string();
    };
    transport.clipboard.write = [](const std::string& text, bool plainText) {
        auto* clipboard = platform::Current().clipboard;
        return clipboard && platform::WriteAutomationText(*clipboard, text, plainText);
    };
    automation->recordCalls = project.markers.callRecording == 1;
    automation->logFolder = project.DataFolder();
    automation->answerStartedOnPoll = answerStartedOnPoll == 1;
    automation->StartWithFirstCall();
}

void TpaaikkunaFRM::RunAutomationCall(int pass, int answerCode)
{
    automation->RunAutomationCall(pass, answerCode);
}

void TpaaikkunaFRM::Tallenna1Click()
{
    if (auto* dialogs = platform::Current().dialogs)
        dialogs->Inform(Text(401, 1), "This version of the program cannot save input files yet.",
                        platform::Icon::Warning);
}

// ---- Timer -------------------------------------------------------------

void TpaaikkunaFRM::Timer1Timer()
{
    if (pollState == 1) {
        pollState = 0;
        automation->PollOnce(projectData->instanceNumber);
        if (automation->closed)
            return;
        if (Timer1->Active())
            pollState = 1;
        if (stayMinimised == 1)
            showMinimized();
    } else if (pollState == 999) {
        forceClose = 1;
        pollState = 0;
        Timer1->Stop();
        close();
    }
}

// ---- Closing -----------------------------------------------------------

bool TpaaikkunaFRM::FormCloseQuery()
{
    QELPUU_data& project = *projectData;
    int& jobRunning = project.automation.automationJobFlags[0];
    int& pass2Pending = project.automation.automationJobFlags[1];
    auto* dialogs = platform::Current().dialogs;
    bool canClose = true;

    if (jobRunning == 0 && forceClose == 0 && stayMinimised == 0 && dialogs) {
        if (pass2Pending == 1) {
            std::string question = Text(407, 3);
            if (project.automationCalls.GetRowCount(11) > 0)
                question += " (" + Text(407, 4) + " " + project.automationCalls.GetRow(11, 1) + ")";
            const bool yes = dialogs->Ask(Text(407, 2), question);
            pass2Pending = 0;
            RunAutomationCall(2, yes ? 1 : 2);
            canClose = true;
        } else if (project.vocabulary.GetRowCount(407) < 5) {
            if (!dialogs->Ask(Text(407, 2), Text(407, 1)))
                canClose = false;
        } else {
            if (dialogs->Ask(Text(407, 2), Text(407, 5))) {
                inputFileSaved = 0;
                Tallenna1Click();
                canClose = inputFileSaved != 0;
            } else {
                canClose = true;
            }
        }
    }
    if (forceClose == 1 && pollState != 999)
        canClose = true;
    if (jobRunning == 0 && stayMinimised == 1)
        canClose = false;
    if (canClose && deleteInstanceFile == 1 && instanceFileWritten) {
        instancefile::RemoveInstanceFile(transport.programFolder, project.instanceNumber);
        instanceFileWritten = false;
    }
    return canClose;
}

void TpaaikkunaFRM::FormClose()
{
    // A worker copy never writes the project list; the list is merged with
    // what another running copy saved meanwhile.
    const std::string folder = projectData->DataFolder();
    if (!folder.empty() && transport.workerNumber == 0)
        createdProjects->SaveMerged(textfile::join(folder, LuodutProjektitVektori::ListFileName));
    if (Timer1)
        Timer1->Stop();
}

void TpaaikkunaFRM::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    FormClose();
    event->accept();
}
