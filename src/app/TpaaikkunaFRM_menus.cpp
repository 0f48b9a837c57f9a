// The main window's menus: the items, their texts and their commands.
#include "TpaaikkunaFRM.h"

#include "NumberedSettings.h"
#include "Platform.h"
#include "TAsetuksetFRMView.h"
#include "TSuperUserFRMView.h"
#include "DesignPageBoxes.h"
#include "GridLibraryWindowView.h"
#include "QtCanvas.h"
#include "THangerFRMView.h"
#include "TProfiilitFRMView.h"
#include "TValmismallitFRMView.h"

#include <QMenu>
#include <QMenuBar>

#include <set>
#include <tuple>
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
    const std::set<std::string> built = {"FEMasetukset1", "Superusercommands1", "Generalsettings1", "Hangers1",
                                         "Tallennaomaksimallipohjaksi1", "Poikkileikkaukset1", "Iprofiilit1",
                                         "Taperedbeams1", "Ribbedslab1", "Boxedslab1", "SemiBoxedslab1",
                                         "Gluedprofiles1", "Gluedboxprofiles1"};
    for (auto& [name, action] : menuItems)
        if (action != Lopeta1 && action != Tallenna1 && !built.count(name))
            action->setEnabled(false);
    // The settings windows: analysis options and general settings; the
    // superuser commands (the item is shown only in superuser mode).
    // The hanger library window; the library it edited is read again, so
    // that its edits reach the design.
    connect(menuItems["Hangers1"], &QAction::triggered, this, [this] {
        {
            THangerFRMView window(this, *projectData, -1);
            window.exec();
        }
        if (ConnectorVektori* library = projectData->CurrentConnectorLibrary()) {
            const std::string file = library->LibraryFile().FileName();
            const int row = library->currentRow;
            if (file.size() > 3 && library->LoadLibrary(file) != ConnectorVektori::FileMissing)
                library->currentRow = row < library->rowCount ? row : 0;
        }
    });
    // The section, slab and glued-profile library windows; on closing they
    // renew the project's library table, so the section list is refilled.
    // The library windows draw the section they show as the design page does.
    const auto paintSection = [](QPainter& painter, int width, int height, QELPUU_data& project) {
        platform::QtCanvas canvas(painter);
        PaintSectionPicture(canvas, width, height, project, 1);
    };
    TProfiilitFRMView::PaintSectionPicture() = paintSection;
    GridLibraryWindowView::PaintSectionPicture() = paintSection;
    auto sectionWindow = [this](int mode) {
        {
            TProfiilitFRMView window(this, *projectData, mode);
            window.exec();
        }
        RefreshSectionList();
    };
    connect(menuItems["Poikkileikkaukset1"], &QAction::triggered, this,
            [this, sectionWindow] { sectionWindow(projectData->StructureTypeCode() == 6 ? 2 : 1); });
    connect(menuItems["Iprofiilit1"], &QAction::triggered, this, [sectionWindow] { sectionWindow(0); });
    connect(menuItems["Taperedbeams1"], &QAction::triggered, this, [sectionWindow] { sectionWindow(2); });
    for (const auto& [name, kind, mode] : {std::tuple<const char*, GridLibraryWindowView::Kind, int>{
                                               "Ribbedslab1", GridLibraryWindowView::Kind::Slab, 1},
                                           {"Boxedslab1", GridLibraryWindowView::Kind::Slab, 2},
                                           {"SemiBoxedslab1", GridLibraryWindowView::Kind::Slab, 3},
                                           {"Gluedprofiles1", GridLibraryWindowView::Kind::Glued, 1},
                                           {"Gluedboxprofiles1", GridLibraryWindowView::Kind::Glued, 2}}) {
        connect(menuItems[name], &QAction::triggered, this, [this, kind, mode] {
            {
                GridLibraryWindowView window(this, *projectData, kind, mode);
                window.exec();
            }
            RefreshSectionList();
        });
    }
    // Saves the current model as an own template.
    connect(menuItems["Tallennaomaksimallipohjaksi1"], &QAction::triggered, this, [this] {
        TValmismallitFRMView window(this, *projectData, nullptr, 0);
        window.exec();
    });
    connect(menuItems["FEMasetukset1"], &QAction::triggered, this, [this] {
        TAsetuksetFRMView window(this, *projectData, 0);
        if (window.exec() == QDialog::Accepted)
            RunDesignCalculation();
    });
    connect(menuItems["Generalsettings1"], &QAction::triggered, this, [this] {
        TAsetuksetFRMView window(this, *projectData, 2);
        if (window.exec() != QDialog::Accepted)
            return;
        // The general settings are the user's own: kept in the project list,
        // they win over the model file's at the next start.
        for (const auto& [name, number] : {std::pair<const char*, int>{"P502", setting::PrintMode},
                                           std::pair<const char*, int>{"P382", setting::HangerLibrary}}) {
            double value = 0.0;
            if (projectData->settings.Get(number, value))
                createdProjects->WriteSetting(name, static_cast<int>(value));
        }
    });
    connect(menuItems["Superusercommands1"], &QAction::triggered, this, [this] {
        TSuperUserFRMView window(this, *projectData);
        window.exec();
    });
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
        if (item.hideOnQuestionMark && text == "?")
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
    if (updates < 0 || words.GetRowCount(104) < 4)
        menuItems["Checkupdates1"]->setVisible(false);
}

void TpaaikkunaFRM::Lopeta1Click()
{
    close();
}
