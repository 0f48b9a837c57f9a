// Inside the settings windows as a user meets them: each window is opened
// by its button or menu item of the main window, and every visible button
// and box of it is looked up in the table below, must be enabled, and is
// clicked or stepped (nothing enabled by the test). A stepped box or a
// ticked box followed by OK changes what the program keeps (the model file
// it would write, the settings files) and the design runs again; a change
// followed by Cancel keeps everything as it was; Help hands its document
// to the desktop. A visible control missing from the table fails the walk.
#include "testapp.h"
#include "DocumentLauncher.h"
#include "Headless.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// What the program keeps: the model file it would write and every file of
// the program folder and the model's folder (name, size and time).
std::string Kept(TpaaikkunaFRM& w, const std::string& folder, const std::string& home)
{
    const std::string model = home + "/kept.s01";
    w.Project().SaveInputFile(model, 0);
    std::ostringstream out;
    out << std::ifstream(model).rdbuf();
    std::filesystem::remove(model);
    for (const std::string& root : {folder, home})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                out << entry.path().string() << ' ' << entry.file_size() << ' '
                    << entry.last_write_time().time_since_epoch().count() << '\n';
    return out.str();
}

// What a click inside the window must do.
enum class In {
    Sets,      // the control changed, then OK: what is kept changes and the design runs
    Accepts,   // OK: the window closes and the design runs
    Cancels,   // a change, then Cancel: the window closes and nothing kept changes
    Launches,  // Help: its document goes to the desktop
    Keeps,     // the click alone changes what is kept (a file written)
    Single,    // a box of one choice: it shows its choice and a step keeps it
    Copies,    // a box changed and the copy ticked, then OK: the window `what` shows the same choice
    Turns,     // the tab `what` of the window comes into view
};

struct Inside {
    const char* name;
    In does;
    const char* what = "";
};

// A window, the main-window control that opens it, and its controls.
struct Window {
    const char* kind;
    int page;            // the page of the opener; -2 a menu item
    const char* opener;  // tickFire: the fire box is ticked first
    bool tickFire;
    bool designs;  // OK (and a set value) runs the design again
    std::vector<Inside> controls;
};

// Clicks a control as a user does: a button by the mouse (a check box or
// radio button on its mark), a box by the arrow key (the next item, or the
// previous one at the end).
void Click(QWidget* control)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        // A text of several lines: a line typed at its end.
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "Walked");
        return;
    }
    if (auto* table = qobject_cast<QTableWidget*>(control)) {
        // A value list: the first number a user may change gets another,
        // typed into the cell's editor and ended by Enter.
        for (int r = 0; r < table->rowCount(); ++r) {
            QTableWidgetItem* value = table->item(r, 1);
            bool number = false;
            const double now = value ? value->text().toDouble(&number) : 0.0;
            if (table->isRowHidden(r) || !number || !(value->flags() & Qt::ItemIsEditable))
                continue;
            table->scrollToItem(value);
            const QPoint at = table->visualItemRect(value).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QWidget* editor = nullptr;
            for (QWidget* e : table->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (e->isVisible() && (qobject_cast<QLineEdit*>(e) || qobject_cast<QComboBox*>(e)))
                    editor = e;
            if (!editor)
                continue;
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, QString::number(now + 1.0));
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            return;
        }
        ADD_FAILURE() << "no number to change in " << control->objectName().toStdString();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, edit->validator() ? "7" : "Walked");
        return;
    }
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        // A box that can be typed into takes what is typed: it completes nothing.
        if (box->isEditable()) {
            EXPECT_EQ(box->completer(), nullptr) << box->objectName().toStdString();
        }
        // Arrowed on until the box shows another value (a list of numbers
        // may hold the shown value again in another spelling: 1 and 1.00).
        if (box->isEditable() && box->count() == 0) {
            // A box with no list takes a typed value.
            // The keys go to the box, which has the focus.
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, box->currentText().toDouble() == 3000.0 ? "2500" : "3000");
            QTest::keyClick(box, Qt::Key_Tab);
            return;
        }
        const QString was = box->currentText();
        const auto same = [&] {
            bool a = false, b = false;
            const double x = was.toDouble(&a), y = box->currentText().toDouble(&b);
            return a && b ? x == y : was == box->currentText();
        };
        box->setFocus();
        for (int i = 0; i < box->count() && same(); ++i) {
            const int key = box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up;
            QTest::keyClick(box, Qt::Key(key));
        }
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    const bool marked = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    const QPoint at = marked ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// A control's name, or a nameless button's text.
std::string NameOf(QWidget* c)
{
    auto* button = qobject_cast<QAbstractButton*>(c);
    return c->objectName().isEmpty() && button ? button->text().toStdString() : c->objectName().toStdString();
}

QWidget* FindIn(QDialog* window, const std::string& name)
{
    for (QWidget* c : window->findChildren<QWidget*>())
        if ((qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c) ||
             IsUserControl(c)) &&
            NameOf(c) == name)
            return c;
    return nullptr;
}

// The visible buttons, boxes and line edits of a window (the tab bars'
// own scroll buttons left out), on every tab a user can turn to.
std::set<std::string> VisibleControls(QDialog* window)
{
    std::set<std::string> found;
    auto collect = [&] {
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (!IsUserControl(c))
                continue;
            if (c->isVisibleTo(window))
                found.insert(NameOf(c));
        }
    };
    OnEveryTab(window, collect);
    return found;
}


// Opens the window by its control of the main window, as a user does, and
// runs inside on it while it is up; whatever inside leaves open is closed
// by Cancel.
void OpenWindow(TpaaikkunaFRM& w, const Window& win, const std::function<void(QDialog*)>& inside)
{
    const int Menu = -2;
    if (win.page >= 0 && w.PageControl1->currentIndex() != win.page) {
        QTabBar* tabs = w.PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(win.page).center());
        QCoreApplication::processEvents();
    }
    QObject* opener = nullptr;
    if (win.page == Menu)
        opener = w.menuItems.count(win.opener) ? w.menuItems[win.opener] : nullptr;
    else
        opener = w.findChild<QWidget*>(win.opener);
    ASSERT_NE(opener, nullptr);
    if (win.tickFire && !w.FireCheck->isChecked())
        Click(w.FireCheck);
    // The window is worked by a timer of this call only, which
    // stops when the call ends, so nothing runs into the next one.
    bool reached = false;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (reached || !modal || !modal->isVisible() || ClassOf(modal) != win.kind)
            return;
        reached = true;
        driver.stop();
        auto* dialog = qobject_cast<QDialog*>(modal);
        inside(dialog);
        // Whatever the row left open is closed by Cancel.
        if (dialog->isVisible())
            for (const char* name : {"CANCELbutton", "Cancel"})
                if (QWidget* cancel = FindIn(dialog, name); cancel && dialog->isVisible())
                    static_cast<QAbstractButton*>(cancel)->click();
        if (dialog->isVisible())
            dialog->reject();
    });
    driver.start();
    if (auto* action = qobject_cast<QAction*>(opener))
        action->trigger();
    else
        Click(static_cast<QWidget*>(opener));
    QCoreApplication::processEvents();
    EXPECT_TRUE(reached) << win.kind << " did not open";
}

} // namespace

TEST(WindowWalk, EveryControlOfTheSettingsWindowsDoesItsJob)
{
    OpenedFloorBeam opened;
    ProgramHome& home = opened.home;
    const std::string& folder = opened.folder;
    TpaaikkunaFRM& w = *opened.window;
    ASSERT_TRUE(ShowWith70x245(w));
    w.resize(1200, 900);
    QCoreApplication::processEvents();

    const int Design = TpaaikkunaFRM::DesignPage, ResultFile = TpaaikkunaFRM::ResultFilePage, Menu = -2;
    // OK, Cancel and Help of a window.
    const auto closing = [](std::vector<Inside> own, const char* ok = "OKbutton", const char* cancel = "CANCELbutton",
                            const char* help = "HELPbutton") {
        own.push_back({ok, In::Accepts});
        own.push_back({cancel, In::Cancels});
        own.push_back({help, In::Launches});
        return own;
    };
    // The design settings: buckling, lateral-torsional buckling,
    // deflections, stress check; the normal ones copy into the fire ones.
    const std::vector<Inside> buckling = {
        {"NurjKerrYCB", In::Sets}, {"YnurjPituusRB", In::Sets},
        {"LcYCB", In::Sets},        {"YnurjKerroinRB", In::Sets}, {"YnurjCheck", In::Sets},
        {"NurjKerrZCB", In::Sets}, {"ZnurjPituusRB", In::Sets},
        {"LcZCB", In::Sets},        {"ZnurjKerroinRB", In::Sets}, {"ZnurjCheck", In::Sets},
    };
    const std::vector<Inside> lateral = {
        {"KiepahdusTuentaVali1RB", In::Sets}, {"KiepahdusTuentaVali2RB", In::Sets},
        {"KiepahdusTuentaVali3RB", In::Sets}, {"KiepahdusTuentaVali4RB", In::Sets},
        {"KiepahdusTuentaVali7RB", In::Sets}, {"KiepahdusTuentaVali8RB", In::Sets},
        {"ComboBox1", In::Sets},
    };
    const std::vector<Inside> deflection = {
        {"Ylaji1CB", In::Sets}, {"Ylper1CB", In::Sets}, {"Ymm1CB", In::Sets},
        {"Ylaji2CB", In::Sets}, {"Ylper2CB", In::Sets}, {"Ymm2CB", In::Sets},
        {"Ylaji3CB", In::Sets}, {"Ylper3CB", In::Sets}, {"Ymm3CB", In::Sets},
        {"Ylaji4CB", In::Sets}, {"Ylper4CB", In::Sets}, {"Ymm4CB", In::Sets},
        {"Ylaji5CB", In::Sets}, {"Ylper5CB", In::Sets}, {"Ymm5CB", In::Sets},
        {"UlokeKerroinCB", In::Sets}, {"UlokeKerroinCB2", In::Sets}, {"EsikorotusCB", In::Sets},
    };
    const std::vector<Inside> stress = {{"OsaVarmuusCB", In::Sets}};
    // The normal settings copy into the fire settings of the same page.
    const auto normal = [&](std::vector<Inside> own, const char* fireButton) {
        own.push_back({"CopyToFreCheck", In::Copies, fireButton});
        return closing(own);
    };
    const std::vector<Window> windows = {
        {"TMitAseFRMView", Design, "NurjAseBTN", false, true, normal(buckling, "FireNurjAseBTN")},
        {"TMitAseFRMView", Design, "KiepAseBTN", false, true, normal(lateral, "FireKiepAseBTN")},
        {"TMitAseFRMView", Design, "SiirAseBTN", false, true, normal(deflection, "FireSiirAseBTN")},
        {"TMitAseFRMView", Design, "JannAseBTN", false, true, normal(stress, "FireJannAseBTN")},
        {"TMitAseFRMView", Design, "FireNurjAseBTN", true, true, closing(buckling)},
        {"TMitAseFRMView", Design, "FireKiepAseBTN", true, true, closing(lateral)},
        {"TMitAseFRMView", Design, "FireSiirAseBTN", true, true, closing(deflection)},
        {"TMitAseFRMView", Design, "FireJannAseBTN", true, true, closing(stress)},
        // Fire design: the design type, the exposure, the protection and the
        // exposed sides.
        {"TFireFRMView", Design, "PaloAseBTN", true, true,
         {{"ComboBox11", In::Sets}, {"ComboBox12", In::Single}, {"ComboBox13", In::Single},
          {"FireLeftCheck", In::Sets}, {"FireRightCheck", In::Sets}, {"FireTopCheck", In::Sets},
          {"FireBottomCheck", In::Sets}, {"ComboBox7", In::Sets}, {"OKbutton", In::Accepts},
          // The design type acts at once: Cancel is shown on the fire
          // resistance time.
          {"CANCELbutton", In::Cancels, "ComboBox11"}, {"HELPbutton", In::Launches}}},
        // The analysis options (the normal-design button and the menu item)
        // and the floor vibration.
        {"TAsetuksetFRMView", Design, "KylmaAseBTN", false, true,
         closing({{"LeikkausSiirtymaCheck", In::Sets}, {"LeikkausVoimissaCheck", In::Sets},
                  {"AutoWeigthCheck", In::Sets}, {"ComboBox2", In::Single}, {"ComboBox5", In::Sets}},
                 "OK", "Cancel", "Help")},
        {"TAsetuksetFRMView", Menu, "FEMasetukset1", false, true,
         closing({{"LeikkausSiirtymaCheck", In::Sets}, {"LeikkausVoimissaCheck", In::Sets},
                  {"AutoWeigthCheck", In::Sets}, {"ComboBox2", In::Single}, {"ComboBox5", In::Sets}},
                 "OK", "Cancel", "Help")},
        {"TAsetuksetFRMView", Design, "VarahtelyAseBTN", false, true,
         closing({{"ValueListEditor1", In::Sets}}, "OK", "Cancel", "Help")},
        {"TAsetuksetFRMView", Menu, "Generalsettings1", false, false,
         closing({{"ComboBox3", In::Sets}}, "OK", "Cancel", "Help")},
        // Project information: the texts, and the defaults for new projects.
        {"TProjektiTiedotFRMView", ResultFile, "ProjektiInfoBTN", false, false,
         closing({{"Edit1", In::Sets}, {"Edit2", In::Sets}, {"Edit3", In::Sets}, {"Edit4", In::Sets},
                  {"Edit6", In::Sets}, {"Memo1", In::Sets}, {"Save author and contact as defaults", In::Keeps}},
                 "OK", "Cancel", "Help")},
        // About: its one button closes it.
        {"TAboutFRM", Menu, "About", false, false, {{"OKbutton", In::Accepts}}},
    };

    for (const Window& win : windows) {
        SCOPED_TRACE(win.kind + std::string(" by ") + win.opener);
        const auto open = [&](std::function<void(QDialog*)> inside) { OpenWindow(w, win, inside); };

        // Every visible control of the window is in the table.
        std::set<std::string> known;
        for (const Inside& c : win.controls)
            known.insert(c.name);
        open([&](QDialog* dialog) {
            const std::set<std::string> shown = VisibleControls(dialog);
            for (const std::string& name : shown)
                EXPECT_TRUE(known.count(name)) << win.kind << ": " << name << " is not in the walk";
            for (const std::string& name : known)
                EXPECT_TRUE(shown.count(name)) << win.kind << ": " << name << " is in the walk but not shown";
        });

        for (const Inside& row : win.controls) {
            SCOPED_TRACE(row.name);
            const std::string keptBefore = Kept(w, folder, home.dir.path());
            const int runsBefore = w.DesignRuns().started;
            const size_t launchedBefore = home.launcher.opened.size() + home.launcher.started.size();
            bool closed = false;
            int tab = -1;
            const size_t messagesBefore = home.dialogs.messages.size();
            std::pair<QString, QString> copied;
            open([&](QDialog* dialog) {
                QWidget* control = FindIn(dialog, row.name);
                ASSERT_NE(control, nullptr);
                ASSERT_TRUE(BringIntoView(dialog, control));
                EXPECT_TRUE(control->isEnabled()) << "disabled";
                if (!control->isEnabled())
                    return;
                QWidget* ok = FindIn(dialog, "OKbutton") ? FindIn(dialog, "OKbutton") : FindIn(dialog, "OK");
                QWidget* cancel =
                    FindIn(dialog, "CANCELbutton") ? FindIn(dialog, "CANCELbutton") : FindIn(dialog, "Cancel");
                switch (row.does) {
                case In::Sets:
                    Click(control);
                    Click(ok);
                    break;
                case In::Cancels: {
                    // A change first, then Cancel.
                    for (QComboBox* box : dialog->findChildren<QComboBox*>())
                        if (box->isVisibleTo(dialog) && box->isEnabled() && box->count() > 1 &&
                            (!*row.what || box->objectName() == row.what)) {
                            Click(box);
                            break;
                        }
                    Click(cancel);
                    break;
                }
                case In::Accepts:
                case In::Launches:
                case In::Keeps:
                    Click(control);
                    break;
                case In::Single:
                    EXPECT_EQ(static_cast<QComboBox*>(control)->count(), 1);
                    Click(control);
                    break;
                case In::Copies:
                    for (QComboBox* box : dialog->findChildren<QComboBox*>())
                        if (box->isVisibleTo(dialog) && box->isEnabled() && box->count() > 1) {
                            Click(box);
                            copied = {box->objectName(), QString::number(box->currentIndex()) + " " + box->currentText()};
                            break;
                        }
                    // The copy remembers its last state: a ticked one is
                    // unticked and ticked again.
                    if (static_cast<QCheckBox*>(control)->isChecked())
                        Click(control);
                    Click(control);
                    EXPECT_TRUE(static_cast<QCheckBox*>(control)->isChecked());
                    Click(ok);
                    break;
                case In::Turns:
                    Click(control);
                    if (auto* t = dialog->findChild<QTabWidget*>())
                        tab = t->currentIndex();
                    break;
                }
                QCoreApplication::processEvents();
                closed = !dialog->isVisible();
            });
            const std::string keptAfter = Kept(w, folder, home.dir.path());
            const int runs = w.DesignRuns().started - runsBefore;
            const std::string said = home.dialogs.messages.size() > messagesBefore
                                         ? home.dialogs.messages.back().caption + ": " + home.dialogs.messages.back().text
                                         : std::string("no message");
            const size_t launched = home.launcher.opened.size() + home.launcher.started.size() - launchedBefore;
            switch (row.does) {
            case In::Sets:
                EXPECT_TRUE(closed) << "OK did not close the window: " << said;
                EXPECT_TRUE(keptAfter != keptBefore) << "nothing kept changed";
                EXPECT_TRUE(!win.designs || runs > 0) << "the design did not run";
                break;
            case In::Accepts:
                EXPECT_TRUE(closed);
                EXPECT_TRUE(!win.designs || runs > 0) << "the design did not run";
                break;
            case In::Keeps:
                EXPECT_TRUE(keptAfter != keptBefore) << "nothing kept changed";
                break;
            case In::Cancels:
                EXPECT_TRUE(closed);
                EXPECT_TRUE(keptAfter == keptBefore) << "Cancel kept a change";
                break;
            case In::Launches:
                EXPECT_GT(launched, 0u) << "no document";
                break;
            case In::Turns:
                EXPECT_EQ(tab, std::atoi(row.what));
                break;
            case In::Single:
                EXPECT_TRUE(keptAfter == keptBefore);
                break;
            case In::Copies: {
                EXPECT_TRUE(closed);
                ASSERT_FALSE(copied.first.isEmpty());
                const Window fire{win.kind, win.page, row.what, true, true, {}};
                QString shown;
                OpenWindow(w, fire, [&](QDialog* dialog) {
                    if (auto* box = dialog->findChild<QComboBox*>(copied.first))
                        shown = QString::number(box->currentIndex()) + " " + box->currentText();
                });
                // The same number, or the same item of a list (the fire
                // lists name their items for fire).
                bool a = false, b = false;
                const double x = shown.section(' ', 1).toDouble(&a), y = copied.second.section(' ', 1).toDouble(&b);
                EXPECT_TRUE(a && b ? x == y : shown.section(' ', 0, 0) == copied.second.section(' ', 0, 0))
                    << copied.first.toStdString() << ": normal " << copied.second.toStdString() << ", fire "
                    << shown.toStdString();
                break;
            }
            }
        }
    }
}
