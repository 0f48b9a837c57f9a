// Inside the library windows as a user meets them: each window is opened by
// its menu item of the main window, and every visible button, box, list and
// edit of it is looked up in the table below, is enabled exactly when its
// row says, and is clicked, typed into or stepped by mouse and keys (nothing
// enabled by the test). Each row says what the control does: a row added,
// changed or removed in the list and, after OK, in the library file and the
// project's table the design takes its sections from; a refusal message on
// bad input; the list re-sorted or filtered; another library opened or
// merged; the shipped default brought back; Help handing its document to
// the desktop; Cancel leaving without the changes. A window is left by OK,
// which refuses while nothing is ticked. A visible control missing from the
// table fails the walk.
#include "testapp.h"
#include "DocumentLauncher.h"
#include "GridLibraryWindowView.h"
#include "Headless.h"
#include "THangerFRMView.h"
#include "TProfiilitFRMView.h"
#include "TpaaikkunaFRM.h"
#include "WindowWidgets.h"
#include "ConnectorVektori.h"
#include "testutil.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a control of a library window does.
enum class Does {
    Accepts,   // OK: the window closes and the design runs again
    Cancels,   // a row's mark clicked, then Cancel: the window closes, the file and the project's table as they were
    Launches,  // its document goes to the desktop
    Selects,   // a click on another row of the list: the row is shown for editing
    Unticks,   // a click on a row's mark, then OK: the file keeps the row unoffered and the project's table drops it
    TicksAll,  // all unticked: OK refuses with a message; a second click ticks all, OK closes and the file has all
    Adds,      // `what` typed (a new name), Add: a row more, offered; OK: the file and the project's table hold it
    Changes,   // `what` typed into the shown row, Change: the row changes in the list or file, no row more
    Refuses,   // `what` typed (bad), Add: a message, the list unchanged
    Deletes,   // the selected row goes; OK: the file and the project's table lack it
    Sorts,     // the list takes another order of the same rows
    Filters,   // the list shows part of the library
    Opens,     // another library comes into the list
    Merges,    // a library file chosen: its new rows join the list, a message counts them
    Restores,  // after a delete, the shipped default copy comes back into the list
    Idle,      // disabled by its rule: a click changes nothing
};

struct Control {
    const char* name;
    bool enabled;  // its rule in the example's state
    Does does;
    // What is typed: "text" into the line edit (the name edit for a button)
    // or the grid's name row, "#n=text" into row n of a property grid; for
    // Opens the library file chosen ("" when the database window answers);
    // for Sorts, why the list may keep its order (a library whose rows both
    // orders put alike).
    const char* what = "";
};

struct Window {
    const char* kind;  // the dialog's object name
    const char* menu;  // the main window's menu item
    std::vector<Control> controls;
};

// The name of a control: its object name.
std::string NameOf(const QWidget* c)
{
    return c->objectName().toStdString();
}

bool IsControl(const QWidget* c)
{
    return qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
           qobject_cast<const QLineEdit*>(c) || qobject_cast<const QAbstractItemView*>(c);
}

QWidget* FindIn(QDialog* window, const std::string& name)
{
    for (QWidget* c : window->findChildren<QWidget*>())
        if (IsControl(c) && NameOf(c) == name)
            return c;
    return nullptr;
}

// The visible controls of a window on every tab a user can turn to (the
// tab bars' own buttons and a box's own list left out). A nameless one is
// listed by its class.
std::set<std::string> VisibleControls(QDialog* window)
{
    std::set<std::string> found;
    auto collect = [&] {
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (!IsUserControl(c) || qobject_cast<QTabBar*>(c->parentWidget()) ||
                qobject_cast<QComboBox*>(c->parentWidget()) || qobject_cast<QAbstractItemView*>(c->parentWidget()))
                continue;
            // The editor of a grid cell, or a view inside a box.
            bool inner = false;
            for (QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
                inner = inner || qobject_cast<QAbstractItemView*>(p) || qobject_cast<QComboBox*>(p);
            if (!inner && c->isVisibleTo(window))
                found.insert(NameOf(c).empty() ? "(" + ClassOf(c) + ")" : NameOf(c));
        }
    };
    OnEveryTab(window, collect);
    return found;
}


void Press(QWidget* button)
{
    auto* b = qobject_cast<QAbstractButton*>(button);
    const bool marked = qobject_cast<QRadioButton*>(b) != nullptr;
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, marked ? QPoint(6, b->height() / 2) : b->rect().center());
}

void Type(QLineEdit* edit, const std::string& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// A box stepped by the arrow keys: the next item, or the previous one at the end.
void Step(QComboBox* box)
{
    box->setFocus();
    QTest::keyClick(box, box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
}

// The list of a library window: each row's text and mark.
QListWidget* ListOf(QDialog* window)
{
    return window->findChild<windowsview::CheckList*>();
}

std::vector<std::string> Rows(QDialog* window)
{
    std::vector<std::string> rows;
    QListWidget* list = ListOf(window);
    for (int i = 0; i < list->count(); ++i)
        rows.push_back((list->item(i)->checkState() == Qt::Checked ? "+" : "-") + list->item(i)->text().toStdString());
    return rows;
}

int Ticked(QDialog* window)
{
    int n = 0;
    for (const std::string& r : Rows(window))
        n += r[0] == '+';
    return n;
}

// A click on a row of the list: on its text, or on its mark.
void ClickRow(QListWidget* list, int row, bool onMark)
{
    list->scrollToItem(list->item(row));
    const QRect at = list->visualItemRect(list->item(row));
    const QPoint point = onMark ? QPoint(at.left() + 10, at.center().y()) : QPoint(at.left() + 60, at.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

// What a window shows for editing: the line edits and the property grid.
std::string Shown(QDialog* window)
{
    std::string shown;
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        if (e->isVisibleTo(window) && !qobject_cast<QAbstractItemView*>(e->parentWidget()))
            shown += e->text().toStdString() + "|";
    for (QTableWidget* t : window->findChildren<QTableWidget*>())
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 1))
                shown += t->item(r, 1)->text().toStdString() + "|";
    return shown;
}

// Types into the grid row whose key starts with `key`, as a user does: a
// click on the value, the text, Enter. A row with a pick list is stepped.
bool TypeInGrid(QDialog* window, const std::string& key, const std::string& text)
{
    auto* grid = window->findChild<windowsview::ValueListEditor*>();
    if (!grid || !BringIntoView(window, grid))
        return false;
    // "#n": the row n.
    const int index = !key.empty() && key[0] == '#' ? std::atoi(key.c_str() + 1) : -1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->isRowHidden(r) ||
            (index >= 0 ? r != index : !grid->item(r, 0)->text().startsWith(QString::fromStdString(key))))
            continue;
        grid->scrollToItem(grid->item(r, 1));
        // A click on the row's key, then the arrow to its value, which opens
        // the value's editor (F2 when it does not).
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualItemRect(grid->item(r, 0)).center());
        QTest::keyClick(grid, Qt::Key_Right);
        // The open editor: the grid's own child on its value cell.
        const auto editor = [grid]() -> QWidget* {
            for (QWidget* e : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (e->isVisible() && (qobject_cast<QLineEdit*>(e) || qobject_cast<QComboBox*>(e)))
                    return e;
            return nullptr;
        };
        if (!editor())
            QTest::keyClick(grid, Qt::Key_F2);
        // The keys go to the editor itself (an editable box, not its edit).
        QWidget* open = editor();
        auto* box = qobject_cast<QComboBox*>(open);
        if (qobject_cast<QLineEdit*>(open) || (box && box->isEditable())) {
            QTest::keyClick(open, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(open, Qt::Key_Delete);
            QTest::keyClicks(open, QString::fromStdString(text));
            QTest::keyClick(open, Qt::Key_Return);
        } else if (box) {
            Step(box);
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            return false;
        }
        QCoreApplication::processEvents();
        return true;
    }
    return false;
}

// The text typed for a row: into the name edit, a number edit or the grid.
void TypeWhat(QDialog* window, QWidget* control, const std::string& what)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        Type(edit, what);
        return;
    }
    if (what.empty())
        return;
    const auto eq = what.find('=');
    if (eq != std::string::npos) {
        EXPECT_TRUE(TypeInGrid(window, what.substr(0, eq), what.substr(eq + 1))) << "no grid row " << what;
        return;
    }
    if (auto* name = qobject_cast<QLineEdit*>(FindIn(window, "Edit1"))) {
        Type(name, what);
        return;
    }
    EXPECT_TRUE(TypeInGrid(window, "", what)) << "no name row";
}

// The library files of the program folder, by path.
std::map<std::string, std::string> LibraryFiles(const std::string& home)
{
    static const std::set<std::string> kinds = {".p04", ".i04", ".r04", ".b04", ".sb4", ".gi4", ".gb4", ".h04"};
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
        if (entry.is_regular_file() && kinds.count(entry.path().extension().string())) {
            std::ostringstream text;
            text << std::ifstream(entry.path()).rdbuf();
            files[entry.path().string()] = text.str();
        }
    return files;
}

// The names of the files that differ.
std::string Written(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    std::string names;
    for (const auto& [path, text] : after)
        if (!before.count(path) || before.at(path) != text)
            names += std::filesystem::path(path).filename().string() + " ";
    return names;
}

bool FileHolds(const std::map<std::string, std::string>& files, const std::string& text)
{
    for (const auto& [path, content] : files)
        if (content.find(text) != std::string::npos)
            return true;
    return false;
}

// The names of the project's table a window renews (all its rows, as the
// design finds them).
std::set<std::string> ProjectNames(QELPUU_data& p, const std::string& kind, const std::string& menu)
{
    const SectionLibrary* table = nullptr;
    if (kind == "TProfiilitFRM")
        table = menu == "Iprofiilit1" ? static_cast<const SectionLibrary*>(&p.joists) : &p.profiles;
    else if (menu == "Ribbedslab1")
        table = &p.ribbedSlabs;
    else if (menu == "Boxedslab1")
        table = &p.boxedSlabs;
    else if (menu == "SemiBoxedslab1")
        table = &p.semiBoxedSlabs;
    else if (menu == "Gluedprofiles1")
        table = &p.gluedI;
    else if (menu == "Gluedboxprofiles1")
        table = &p.gluedBox;
    std::set<std::string> names;
    if (kind == "THangerFRM")
        for (const auto& library : p.connectorLibraries)
            for (int r = 0; library && r < library->rowCount; ++r)
                if (library->GetInt(r, ConnectorInt::Selected) == 1)
                    names.insert(library->GetText(r, ConnectorText::Name));
    if (table)
        for (int r = 0; r < table->rowCount; ++r)
            if (const char* n = table->GetText(r, SectionText::Name))
                names.insert(n);
    return names;
}

// The sort order of the project's table a window sorts (0 for none).
int ProjectOrder(QELPUU_data& p, const std::string& menu)
{
    if (menu == "Poikkileikkaukset1")
        return p.profiles.sortMode;
    if (menu == "Iprofiilit1")
        return p.joists.sortMode;
    if (menu == "Ribbedslab1")
        return p.ribbedSlabs.sortMode;
    if (menu == "Boxedslab1")
        return p.boxedSlabs.sortMode;
    if (menu == "SemiBoxedslab1")
        return p.semiBoxedSlabs.sortMode;
    return 0;
}

std::set<std::string> DesignPageSections(TpaaikkunaFRM& w)
{
    std::set<std::string> names;
    for (int i = 0; i < w.PLlistaCB_mitoitus->count(); ++i)
        names.insert(w.PLlistaCB_mitoitus->itemText(i).toStdString());
    return names;
}

// Answers the next modal window of the given object name, once it is up
// above the window that opened it, by `answer`; stops with the call.
class ModalAnswer {
public:
    ModalAnswer(const char* name, std::function<void(QDialog*)> answer) : name_(name), answer_(std::move(answer))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (answered || !modal || !modal->isVisible() || modal->objectName() != name_)
                return;
            answered = true;
            timer_.stop();
            answer_(modal);
            if (modal->isVisible())
                modal->reject();
        });
        timer_.start();
    }
    bool answered = false;

private:
    QString name_;
    std::function<void(QDialog*)> answer_;
    QTimer timer_;
};

// Opens the window by its menu item and runs inside on it while it is up.
// The window is then left by OK as a user must: when OK is refused because
// nothing is ticked, the first row is ticked and OK pressed again. A window
// that still does not close fails the walk and is hidden, which ends its
// loop, so the walk never hangs.
void OpenWindow(TpaaikkunaFRM& w, const Window& win, const std::function<void(QDialog*)>& inside)
{
    QAction* item = w.menuItems.count(win.menu) ? w.menuItems[win.menu] : nullptr;
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << win.menu;
    bool reached = false;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (reached || !dialog || !dialog->isVisible() || dialog->objectName() != win.kind)
            return;
        reached = true;
        driver.stop();
        inside(dialog);
        QCoreApplication::processEvents();
        if (dialog->isVisible()) {
            if (Ticked(dialog) == 0 && ListOf(dialog)->count() > 0)
                ClickRow(ListOf(dialog), 0, true);
            Press(FindIn(dialog, "OKbutton"));
        }
        if (dialog->isVisible()) {
            ADD_FAILURE() << win.kind << " stays open after OK";
            dialog->hide();
        }
    });
    driver.start();
    item->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(reached) << win.kind << " did not open";
}

} // namespace

TEST(LibraryWalk, EveryControlOfTheLibraryWindowsDoesItsJob)
{
    OpenedFloorBeam opened;
    ProgramHome& home = opened.home;
    const std::string& folder = opened.folder;
    TpaaikkunaFRM& w = *opened.window;
    ASSERT_TRUE(ShowWith70x245(w));
    w.resize(1200, 900);
    QCoreApplication::processEvents();
    // The design page, which the library windows refresh on closing.
    QTabBar* pages = w.PageControl1->tabBar();
    QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(TpaaikkunaFRM::DesignPage).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(w.PageControl1->currentIndex(), TpaaikkunaFRM::DesignPage);
    const std::string data = home.dir.path();
    const std::map<std::string, std::string> shipped = LibraryFiles(data);

    // OK and Help, and the list: a click on a row shows it, a click on its
    // mark stops offering it.
    const auto common = [](std::vector<Control> own, const char* list) {
        own.insert(own.begin(), {{list, true, Does::Selects}, {list, true, Does::Unticks}});
        own.push_back({"OKbutton", true, Does::Accepts});
        own.push_back({"CANCELbutton", true, Does::Cancels});
        own.push_back({"HELPbutton", true, Does::Launches});
        return own;
    };
    // The section library of the member's material (sawn timber): rows
    // added, changed and deleted within the material's limits.
    const std::vector<Control> sections = common(
        {
            {"Edit1", true, Does::Adds, "Walked 48x98"},
            {"Edit1lisatieto", true, Does::Changes, "from the walk"},
            {"ComboBox1", true, Does::Changes},
            {"Parametri1E", true, Does::Changes, "48"},
            {"Parametri1E", true, Does::Refuses, "99999"},
            {"Parametri2E", true, Does::Changes, "98"},
            {"Parametri2E", true, Does::Refuses, "x"},
            {"LisaaNappi", true, Does::Adds, "Walked 45x95"},
            {"LisaaNappi", true, Does::Refuses, " "},  // a name of one blank
            {"MuutaNappi", true, Does::Changes},
            {"PoistaNappi", true, Does::Deletes},
            {"BitBtn1", true, Does::TicksAll},
            {"RadioButton2", true, Does::Sorts},
            {"RadioButton1", true, Does::Sorts},
            {"TuoToinenKanta", true, Does::Merges},
            {"PalautaOletusKanta", true, Does::Restores},
            {"Button1", true, Does::Opens},
        },
        "ProfiiliListBox");
    // The I-joist library is only ticked and sorted: its edit fields and
    // edit buttons are disabled, merge and restore hidden.
    const std::vector<Control> joists = common(
        {
            {"Edit1", false, Does::Idle},
            {"Edit1lisatieto", false, Does::Idle},
            {"ComboBox1", false, Does::Idle},
            {"Parametri1E", false, Does::Idle},
            {"Parametri2E", false, Does::Idle},
            {"Parametri3E", false, Does::Idle},
            {"Parametri4E", false, Does::Idle},
            {"LisaaNappi", false, Does::Idle},
            {"MuutaNappi", false, Does::Idle},
            {"PoistaNappi", false, Does::Idle},
            {"BitBtn1", true, Does::TicksAll},
            {"RadioButton2", true, Does::Sorts, "the rows alike in both orders"},
            {"RadioButton1", true, Does::Sorts, "the rows alike in both orders"},
            // One I-joist library is shipped: the library button has no
            // other to offer.
            {"Button1", false, Does::Idle},
        },
        "ProfiiliListBox");
    // The slab and glued-profile libraries: a profile is edited in its
    // property grid (the name on top); the library button is the
    // superuser's.
    const auto grid = [&](std::vector<Control> own, const char* name, const char* number, const char* bad) {
        std::vector<Control> rows = {
            {"ValueListEditor1", true, Does::Adds, name},
            {"ValueListEditor1", true, Does::Changes, number},
            {"ValueListEditor1", true, Does::Refuses, bad},
            {"LisaaNappi", true, Does::Adds, name},
            {"LisaaNappi", true, Does::Refuses, "#0="},
            {"MuutaNappi", true, Does::Changes, number},
            {"PoistaNappi", true, Does::Deletes},
            {"PalautaOletusKanta", true, Does::Restores},
            {"Button1", false, Does::Idle},
        };
        rows.insert(rows.end(), own.begin(), own.end());
        return common(rows, "ProfiiliListBox");
    };
    const auto slabs = [&] {
        return grid({{"BitBtn1", true, Does::TicksAll},
                     {"ComboBox1", true, Does::Sorts, "the shipped rows alike in every order"},
                     {"TuoToinenKanta", true, Does::Merges}},
                    "Walked slab", "#11=10", "#11=abc");
    };
    const auto glued = [&] {
        return grid({{"TuoToinenKanta", true, Does::Merges}}, "Walked glued", "#2=450", "#2=0");
    };
    // The hanger library: filters, the property grid, the maker's document
    // and another library file.
    const std::vector<Control> hangers = {
        {"HangerListBox", true, Does::Selects},
        {"HangerListBox", true, Does::Unticks},
        {"Filtter1CB", true, Does::Filters},
        {"Filtter2CB", true, Does::Filters},
        {"Properties", true, Does::Adds, "Walked hanger"},
        {"Properties", true, Does::Changes, "#2=3"},
        {"LisaaNappi", true, Does::Adds, "Walked hanger"},
        {"LisaaNappi", true, Does::Refuses, "#0="},
        {"MuutaNappi", true, Does::Changes, "#2=3"},
        {"PoistaNappi", true, Does::Deletes},
        {"InfoPdfBTN", true, Does::Launches},
        {"HELPbutton", true, Does::Launches},
        {"OKbutton", true, Does::Accepts},
        {"DatabaseBTN", true, Does::Opens, "User_Hangers.h04"},
    };
    const std::vector<Window> windows = {
        {"TProfiilitFRM", "Poikkileikkaukset1", sections},
        {"TProfiilitFRM", "Iprofiilit1", joists},
        {"TLaattaPalkkiFRM", "Ribbedslab1", slabs()},
        {"TLaattaPalkkiFRM", "Boxedslab1", slabs()},
        {"TLaattaPalkkiFRM", "SemiBoxedslab1", slabs()},
        {"TLiimapalkkiFRM", "Gluedprofiles1", glued()},
        {"TLiimapalkkiFRM", "Gluedboxprofiles1", glued()},
        {"THangerFRM", "Hangers1", hangers},
    };

    for (const Window& win : windows) {
        SCOPED_TRACE(std::string(win.kind) + " by " + win.menu);
        std::set<std::string> known;
        for (const Control& c : win.controls)
            known.insert(c.name);
        OpenWindow(w, win, [&](QDialog* dialog) {
            const std::set<std::string> shown = VisibleControls(dialog);
            for (const std::string& name : shown)
                EXPECT_TRUE(known.count(name)) << name << " is not in the walk";
            for (const std::string& name : known)
                EXPECT_TRUE(shown.count(name)) << name << " is in the walk but not shown";
        });

        for (const Control& row : win.controls) {
            SCOPED_TRACE(row.name + std::string(" ") + row.what);
            const auto filesBefore = LibraryFiles(data);
            const auto projectBefore = ProjectNames(w.Project(), win.kind, win.menu);
            const size_t messagesBefore = home.dialogs.messages.size();
            const size_t launchedBefore = home.launcher.opened.size() + home.launcher.started.size();
            const int runsBefore = w.DesignRuns().started;
            std::vector<std::string> rowsBefore, rowsAfter;
            std::string shownBefore, shownAfter, refusedOk, gone;
            int current = -1, orderBefore = 0, orderAfter = 0;
            bool closedByOk = false, nested = true;
            OpenWindow(w, win, [&](QDialog* dialog) {
                QWidget* control = FindIn(dialog, row.name);
                ASSERT_NE(control, nullptr);
                ASSERT_TRUE(BringIntoView(dialog, control));
                ASSERT_EQ(control->isEnabled(), row.enabled) << "its rule";
                // A control disabled by its rule says why on its hint.
                if (!row.enabled) {
                    EXPECT_GT(control->toolTip().size(), 20) << "no reason given";
                    EXPECT_EQ(control->toolTip().indexOf("NO TEXT"), -1);
                }
                QListWidget* list = ListOf(dialog);
                // Start on the second row, which the design does not use.
                if (row.does != Does::Idle && list->count() > 1 && list->currentRow() != 1)
                    ClickRow(list, 1, false);
                rowsBefore = Rows(dialog);
                shownBefore = Shown(dialog);
                QWidget* ok = FindIn(dialog, "OKbutton");
                switch (row.does) {
                case Does::Idle:
                    if (auto* edit = qobject_cast<QLineEdit*>(control))
                        QTest::keyClicks(edit, "7");
                    else if (auto* box = qobject_cast<QComboBox*>(control))
                        QTest::keyClick(box, Qt::Key_Down);
                    else
                        Press(control);
                    break;
                case Does::Accepts:
                case Does::Launches:
                    Press(control);
                    break;
                case Does::Cancels:
                    gone = rowsBefore.at(1).substr(1);
                    ClickRow(list, 1, true);
                    Press(control);
                    break;
                case Does::Selects:
                    ClickRow(list, 2, false);
                    current = list->currentRow();
                    break;
                case Does::Unticks:
                    gone = rowsBefore.at(1).substr(1);
                    ClickRow(list, 1, true);
                    break;
                case Does::TicksAll:
                    if (Ticked(dialog) == 0)
                        Press(control);
                    if (!rowsBefore.empty() && rowsBefore[0][0] == '-')
                        Press(control);  // the first row unticked: a click ticks all first
                    Press(control);
                    rowsAfter = Rows(dialog);
                    EXPECT_EQ(Ticked(dialog), 0) << "not all unticked";
                    Press(ok);
                    EXPECT_TRUE(dialog->isVisible()) << "OK with nothing ticked closed the window";
                    refusedOk = home.dialogs.messages.size() > messagesBefore ? home.dialogs.messages.back().text : "";
                    Press(control);
                    break;
                case Does::Adds:
                    TypeWhat(dialog, control, row.what);
                    Press(FindIn(dialog, "LisaaNappi"));
                    break;
                case Does::Refuses:
                    TypeWhat(dialog, control, row.what);
                    Press(FindIn(dialog, "LisaaNappi"));
                    break;
                case Does::Changes:
                    if (auto* box = qobject_cast<QComboBox*>(control))
                        Step(box);
                    else
                        TypeWhat(dialog, control, row.what);
                    Press(FindIn(dialog, "MuutaNappi"));
                    break;
                case Does::Deletes:
                    gone = rowsBefore.at(1).substr(1);
                    Press(control);
                    break;
                case Does::Sorts:
                    // The other order first when this one is shown.
                    if (auto* radio = qobject_cast<QRadioButton*>(control); radio && radio->isChecked()) {
                        for (QRadioButton* other : dialog->findChildren<QRadioButton*>())
                            if (other != radio)
                                Press(other);
                        rowsBefore = Rows(dialog);
                    }
                    orderBefore = ProjectOrder(w.Project(), win.menu);
                    if (auto* box = qobject_cast<QComboBox*>(control))
                        Step(box);
                    else
                        Press(control);
                    orderAfter = ProjectOrder(w.Project(), win.menu);
                    break;
                case Does::Filters: {
                    // Stepped on until the list shows another part.
                    auto* box = static_cast<QComboBox*>(control);
                    for (int i = 0; i < box->count() && Rows(dialog) == rowsBefore; ++i)
                        Step(box);
                    break;
                }
                case Does::Opens: {
                    // The database window: another library chosen by the keys.
                    ModalAnswer choose("TMAtDBvalintaFRM", [](QDialog* choice) {
                        Step(static_cast<QComboBox*>(FindIn(choice, "ComboBox1")));
                        for (QAbstractButton* b : choice->findChildren<QAbstractButton*>())
                            if (b->objectName() == "OKbutton" || b->text() == "OK") {
                                Press(b);
                                break;
                            }
                    });
                    if (*row.what)
                        home.dialogs.files = {data + "/EC5_EN/" + row.what};
                    Press(control);
                    nested = *row.what || choose.answered;
                    break;
                }
                case Does::Merges: {
                    // The window's own library with its first row renamed:
                    // that row is new, the others are refused by name.
                    std::string library;
                    if (auto* v = dynamic_cast<TProfiilitFRMView*>(dialog))
                        library = v->Controller().LibraryPath();
                    else if (auto* g = dynamic_cast<GridLibraryWindowView*>(dialog))
                        library = g->Controller().LibraryPath();
                    std::ostringstream text;
                    text << std::ifstream(library).rdbuf();
                    std::string lines = text.str();
                    std::size_t first = 0;
                    while (lines.compare(first, 2, "//") == 0)
                        first = lines.find('\n', first) + 1;
                    lines.insert(first, "Merged ");
                    const std::string merged = folder + "/merged" + std::filesystem::path(library).extension().string();
                    std::ofstream(merged, std::ios::binary) << lines;
                    home.dialogs.files = {merged};
                    Press(control);
                    break;
                }
                case Does::Restores:
                    Press(FindIn(dialog, "PoistaNappi"));
                    rowsBefore = Rows(dialog);
                    Press(control);
                    break;
                }
                QCoreApplication::processEvents();
                if (row.does != Does::TicksAll)
                    rowsAfter = Rows(dialog);
                shownAfter = Shown(dialog);
                if (row.does == Does::Accepts || row.does == Does::Cancels) {
                    closedByOk = !dialog->isVisible();
                }
            });
            QCoreApplication::processEvents();
            const auto filesAfter = LibraryFiles(data);
            const std::string written = Written(filesBefore, filesAfter);
            // The project's table (none for the hangers, whose libraries
            // the accessories page reads again).
            const bool table = win.kind != std::string("THangerFRM");
            const auto project = ProjectNames(w.Project(), win.kind, win.menu);
            const bool sectionsOfTheMember = win.menu == std::string("Poikkileikkaukset1");
            const std::string said = home.dialogs.messages.size() > messagesBefore
                                         ? home.dialogs.messages.back().caption + ": " + home.dialogs.messages.back().text
                                         : std::string("no message");
            const size_t launched = home.launcher.opened.size() + home.launcher.started.size() - launchedBefore;
            const auto names = [](const std::vector<std::string>& rows) {
                std::multiset<std::string> n;
                for (const std::string& r : rows)
                    n.insert(r.substr(1));
                return n;
            };
            switch (row.does) {
            case Does::Idle:
                EXPECT_EQ(rowsAfter, rowsBefore);
                EXPECT_EQ(shownAfter, shownBefore);
                EXPECT_EQ(written, "");
                break;
            case Does::Accepts:
                EXPECT_TRUE(closedByOk);
                // The hanger libraries are read again for the supports'
                // hangers; the sections' windows run the design again.
                EXPECT_TRUE(!table || w.DesignRuns().started > runsBefore) << "the design did not run";
                EXPECT_TRUE(!sectionsOfTheMember || DesignPageSections(w).count("70x245"));
                break;
            case Does::Cancels:
                EXPECT_TRUE(closedByOk) << "Cancel did not close the window";
                EXPECT_EQ(written, "") << "Cancel wrote the library";
                EXPECT_EQ(project, projectBefore) << "the project's table changed";
                break;
            case Does::Launches:
                EXPECT_GT(launched, 0u) << "no document";
                break;
            case Does::Selects:
                EXPECT_EQ(current, 2);
                EXPECT_NE(shownAfter, shownBefore) << "the row clicked is not shown";
                break;
            case Does::Unticks:
                ASSERT_EQ(rowsAfter.size(), rowsBefore.size());
                EXPECT_EQ(rowsAfter[1], "-" + gone);
                EXPECT_NE(written, "") << "no file written";
                EXPECT_FALSE(project.count(gone)) << gone << " still offered to the design";
                if (sectionsOfTheMember) {
                    EXPECT_FALSE(DesignPageSections(w).count(gone)) << gone << " still on the design page";
                }
                break;
            case Does::TicksAll:
                EXPECT_NE(refusedOk, "") << "OK with nothing ticked said nothing";
                EXPECT_NE(written, "") << "no file written";
                break;
            case Does::Adds: {
                EXPECT_EQ(rowsAfter.size(), rowsBefore.size() + 1) << said;
                const std::string name = row.what;
                EXPECT_TRUE(names(rowsAfter).count(name)) << name << " not in the list";
                EXPECT_TRUE(FileHolds(filesAfter, name)) << name << " not written";
                EXPECT_TRUE(!table || project.count(name)) << name << " not offered to the design";
                if (sectionsOfTheMember) {
                    EXPECT_TRUE(DesignPageSections(w).count(name)) << name << " not on the design page";
                }
                break;
            }
            case Does::Changes:
                EXPECT_EQ(rowsAfter.size(), rowsBefore.size()) << said;
                EXPECT_NE(written, "") << "no file written: " << said;
                break;
            case Does::Refuses:
                EXPECT_GT(home.dialogs.messages.size(), messagesBefore) << "no refusal";
                EXPECT_EQ(rowsAfter, rowsBefore);
                EXPECT_EQ(written, "");
                break;
            case Does::Deletes:
                EXPECT_EQ(rowsAfter.size() + 1, rowsBefore.size());
                EXPECT_FALSE(names(rowsAfter).count(gone)) << gone;
                EXPECT_FALSE(project.count(gone)) << gone << " still offered to the design";
                break;
            case Does::Sorts:
                // The project's table takes the order; the list shows it
                // (a library whose rows both orders put alike keeps its list).
                EXPECT_NE(orderAfter, orderBefore) << "the order did not change";
                EXPECT_TRUE(rowsAfter != rowsBefore || *row.what) << "the list was not sorted again";
                EXPECT_EQ(names(rowsAfter), names(rowsBefore));
                break;
            case Does::Filters:
                EXPECT_NE(rowsAfter, rowsBefore);
                break;
            case Does::Opens:
                EXPECT_TRUE(nested) << "the database window did not open";
                EXPECT_NE(names(rowsAfter), names(rowsBefore)) << "no other library";
                break;
            case Does::Merges:
                EXPECT_EQ(rowsAfter.size(), rowsBefore.size() + 1) << said;
                EXPECT_GT(home.dialogs.messages.size(), messagesBefore) << "no count";
                break;
            case Does::Restores:
                EXPECT_GT(rowsAfter.size(), rowsBefore.size());
                break;
            }
            // The shipped libraries back for the next row.
            for (const auto& [path, text] : shipped)
                std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            home.dialogs.files.clear();
        }
    }
}
