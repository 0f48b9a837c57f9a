// The main window's menus: the items, their texts and their commands.
#include "TpaaikkunaFRM.h"

#include "TMitAseFRMView.h"

#include "HeadlessRun.h"
#include "ResultFile.h"
#include "MainWindowRules.h"
#include "NumberedSettings.h"
#include "PageTree.h"
#include "TProjektiTiedotFRMView.h"
#include "textfile.h"
#include "Platform.h"
#include "TAsetuksetFRMView.h"
#include "TSuperUserFRMView.h"
#include "DesignPageBoxes.h"
#include "GridLibraryWindowView.h"
#include "QtCanvas.h"
#include "THangerFRMView.h"
#include "TProfiilitFRMView.h"
#include "TValmismallitFRMView.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTabWidget>
#include <QLabel>
#include <QMenuBar>

#include <cmath>
#include <set>
#include <string>
#include <utility>

void TpaaikkunaFRM::BuildMenus()
{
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
    // The menu bar's overflow button takes the style's standard icon, PNG
    // pictures of Qt's resources. Qt asks every image-format plugin about a
    // picture before its built-in readers, which would load them all (and
    // the SVG library) at every start; with no plugin folder while the menu
    // bar is made, the built-in PNG reader reads the same pictures. The
    // plugins are found again afterwards, loaded at their first picture.
    {
        const QStringList pluginFolders = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        menuBar();
        QCoreApplication::setLibraryPaths(pluginFolders);
    }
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
    Tietokannat1 = databases;
    Asetukset1 = settings;
    // The library windows, the settings windows and help.
    for (const char* name : {"Poikkileikkaukset1", "Iprofiilit1", "Ribbedslab1", "Boxedslab1", "SemiBoxedslab1",
                             "Gluedprofiles1", "Gluedboxprofiles1", "Taperedbeams1"})
        connect(menuItems[name], &QAction::triggered, this, [this, item = std::string(name)] {
            LibraryWindowClick(item);
        });
    connect(menuItems["Hangers1"], &QAction::triggered, this, [this] { Hangers1Click(); });
    // The section, slab and glued-profile library windows; they draw the
    // section they show as the design page does, and on closing renew the
    // project's library table.
    const auto paintSection = [](QPainter& painter, int width, int height, QELPUU_data& project) {
        platform::QtCanvas canvas(painter);
        PaintSectionPicture(canvas, width, height, project, 1);
    };
    TProfiilitFRMView::PaintSectionPicture() = paintSection;
    GridLibraryWindowView::PaintSectionPicture() = paintSection;
    if (!openLibraryWindow)
        openLibraryWindow = [this](const std::string& window, int mode) {
            if (window == "TProfiilitFRM") {
                TProfiilitFRMView view(this, *projectData, mode);
                view.exec();
            } else if (window == "TLaattaPalkkiFRM" || window == "TLiimapalkkiFRM") {
                GridLibraryWindowView view(this, *projectData,
                                           window == "TLaattaPalkkiFRM" ? GridLibraryWindowView::Kind::Slab
                                                                        : GridLibraryWindowView::Kind::Glued,
                                           mode);
                view.exec();
            }
        };
    // Saves the current model as an own template.
    connect(menuItems["Tallennaomaksimallipohjaksi1"], &QAction::triggered, this, [this] {
        TValmismallitFRMView window(this, *projectData, nullptr, 0);
        window.exec();
    });
    connect(menuItems["FEMasetukset1"], &QAction::triggered, this, [this] { FEMasetukset1Click(); });
    connect(menuItems["Generalsettings1"], &QAction::triggered, this, [this] { Generalsettings1Click(); });
    connect(menuItems["Superusercommands1"], &QAction::triggered, this, [this] {
        TSuperUserFRMView window(this, *projectData);
        window.exec();
    });
    connect(menuItems["Designassistant1"], &QAction::triggered, this, [this] { Designassistant1Click(); });
    connect(menuItems["Projectmanager1"], &QAction::triggered, this, [this] { Projectmanager1Click(); });
    connect(Veltranohelp, &QAction::triggered, this, [this] { VeltranohelpClick(); });
    connect(Lopeta1, &QAction::triggered, this, [this] { Lopeta1Click(); });
    connect(Tallenna1, &QAction::triggered, this, [this] { Tallenna1Click(); });
}

void TpaaikkunaFRM::ApplyMenuTexts()
{
    const KieliSanasto& words = projectData->vocabulary;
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
        action->setText(Qs(text));
        if (item.hideOnQuestionMark && !HasMenuText(action))
            action->setVisible(false);
    }
    menuItems["Taperedbeams1"]->setVisible(false);
    if (words.GetRowCount(103) < 4)
        menuItems["Generalsettings1"]->setVisible(false);
    Tiedosto1->setTitle(Qs(Text(101, 2)));
    findChild<QMenu*>("Tietokannat1")->setTitle(Qs(Text(102, 1)));
    findChild<QMenu*>("Asetukset1")->setTitle(Qs(Text(103, 1)));
    Ohje1->setTitle(Qs(Text(104, 1)));
    // P474 (help) and P691 (updates): 0 disables, a negative value hides.
    int help = setting::HelpItem.FallbackInt(), updates = setting::CheckUpdatesItem.FallbackInt();
    SettingInt(setting::HelpItem, help);
    SettingInt(setting::CheckUpdatesItem, updates);
    if (help < 0)
        Veltranohelp->setVisible(false);
    Veltranohelp->setEnabled(help != 0);
    // The update command ends the program to let the updater work: it is
    // offered only with its text and an updater in the program folder.
    const std::string automationFolder = textfile::join(transport.programFolder, "automation");
    const bool updater = textfile::exists(textfile::join(automationFolder, "automation")) ||
                         textfile::exists(textfile::join(automationFolder, "automation_new"));
    QAction* checkUpdates = menuItems["Checkupdates1"];
    checkUpdates->setVisible(updates >= 0 && words.GetRowCount(104) >= 4 && updater);
    checkUpdates->setEnabled(updates != 0);
}

bool TpaaikkunaFRM::HasMenuText(const QAction* item)
{
    return item && item->text() != QStringLiteral("?");
}

void TpaaikkunaFRM::Lopeta1Click()
{
    close();
}

// ---- Commands -----------------------------------------------------------

void TpaaikkunaFRM::LibraryWindowClick(const std::string& item)
{
    struct Library {
        const char* item;
        const char* window;
        int mode;
    };
    static const Library libraries[] = {
        {"Iprofiilit1", "TProfiilitFRM", 0},       {"Poikkileikkaukset1", "TProfiilitFRM", 1},
        {"Taperedbeams1", "TProfiilitFRM", 2},     {"Ribbedslab1", "TLaattaPalkkiFRM", 1},
        {"Boxedslab1", "TLaattaPalkkiFRM", 2},     {"SemiBoxedslab1", "TLaattaPalkkiFRM", 3},
        {"Gluedprofiles1", "TLiimapalkkiFRM", 1}, {"Gluedboxprofiles1", "TLiimapalkkiFRM", 2}};
    for (const Library& library : libraries) {
        if (item != library.item)
            continue;
        int mode = library.mode;
        // A tapered roof edits its sections in the tapered-beam library.
        if (mode == 1 && projectData->StructureTypeCode() == 6)
            mode = 2;
        if (openLibraryWindow)
            openLibraryWindow(library.window, mode);
        break;
    }
    const int page = PageControl1->currentIndex();
    if (page == DesignPage) {
        RefreshDesignPage();
    } else if (page == DiagramsPage) {
        // The window may have changed the member's section: the diagrams
        // show the member as it stands, as after a turn to the page.
        RefreshDesignPage();
        RefreshDiagramsPage(1, 1);
    } else if (page == ResultFilePage) {
        RunFrameAnalysis();
        RefreshResultFilePage();
    }
}

void TpaaikkunaFRM::FEMasetukset1Click()
{
    {
        TAsetuksetFRMView window(this, *projectData, 0);
        window.exec();
    }
    const int page = PageControl1->currentIndex();
    if (page == DesignPage || page == DiagramsPage) {
        RunFrameAnalysis();
        if (page == DesignPage) {
            RefreshDesignPage();
        } else {
            RefreshDiagramsPage(1, 1);
        }
        lastPage = pages[page];
        return;
    }
    std::string message;
    if (CheckSupportStability(message, *projectData) == -1) {
        ShowPage(StartPage);
        return;
    }
    ShowPage(DesignPage);
    RefreshDesignPage();
}

void TpaaikkunaFRM::Generalsettings1Click()
{
    {
        TAsetuksetFRMView window(this, *projectData, 2);
        if (window.exec() != QDialog::Accepted)
            return;
    }
    // The general settings are the user's own: kept in the project list,
    // they win over the model file's at the next start. A setting the
    // window did not set is written as 1, never as another setting's value.
    for (const auto& [name, number] : {std::pair<const char*, int>{"P502", setting::PrintMode},
                                       std::pair<const char*, int>{"P382", setting::HangerLibrary}}) {
        double value = 1.0;
        if (!projectData->settings.Get(number, value) || !std::isfinite(value))
            value = 1.0;
        createdProjects->WriteSetting(name, static_cast<int>(std::floor(value)));
    }
    if (PageControl1->currentIndex() == ResultFilePage)
        RefreshResultFilePage();
}

void TpaaikkunaFRM::JannAseBTNClick()
{
    TMitAseFRMView window(this, *projectData, 4);
    if (window.exec() == QDialog::Accepted)
        RunDesignCalculation();
}

void TpaaikkunaFRM::ProjektiInfoBTNClick()
{
    // The project information heads the result file in its first section:
    // when that section is in the file, the texts are built again so the
    // new author or site shows at once.
    const bool headerIncluded = resultfile::SectionIncluded(*projectData, 1);
    {
        TProjektiTiedotFRMView window(this, *projectData);
        window.exec();
    }
    if (headerIncluded)
        BuildResultTexts();
}

void TpaaikkunaFRM::VeltranohelpClick()
{
    projectData->OpenDocument(this, 1);
}

void TpaaikkunaFRM::Designassistant1Click()
{
    if (pollState == 0) {
        StartAssistantProgram(14);
        return;
    }
    // An assistant program already works with the window: it is finished
    // there, never started twice.
    if (auto* dialogs = platform::Current().dialogs)
        dialogs->Inform(Text(400, 2), Text(400, 12), platform::Icon::Information);
}

void TpaaikkunaFRM::Projectmanager1Click()
{
    const mainwindow::AssistantLaunch launch = mainwindow::PlanProjectManager(
        projectData->vocabulary, transport.programFolder, [](const std::string& path) { return textfile::exists(path); });
    if (!launch.start)
        return;
    const int mode = SettingOr(setting::ProjectManager, 1);
    if (auto* launcher = platform::Current().launcher)
        launcher->StartProgram(launch.program, {}, launch.workingFolder);
    if (mode == 2) {
        forceClose = 1;
        close();
    } else if (mode == 3 || mode == 4) {
        pollState = 1;
        Timer1->Start(Timer1->Interval() > 0 ? Timer1->Interval() : 300);
        ShowPollIndicator(true);
        if (mode == 3) {
            stayMinimised = 1;
            showMinimized();
        }
    }
}

void TpaaikkunaFRM::RunFrameAnalysis()
{
    if (analysisFree != 1)
        return;
    analysisFree = 0;
    CalculationTexts texts;
    ::RunFrameAnalysis(*projectData, texts);
    ShowCalculationTexts(texts);
    analysisFree = 1;
}
