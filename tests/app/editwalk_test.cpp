// Inside the editing windows as a user meets them: the quick-structure
// wizard of every structure kind and of the loads, the structure dialog in
// each of its modes, the load dialog and its add-load chooser, and the loads
// and combinations window with its load-case, combination and load-model
// dialogs. Each window is opened by its control of the main window (a tree
// item picked first where the page asks for one); every visible button, box,
// list and edit of it is looked up in the table below, must be enabled, and
// is clicked, stepped or typed into as a user does (nothing enabled by the
// test). A change followed by OK changes the model file the program writes,
// and the change opens again from that file in a fresh session; a wrong
// entry followed by OK is refused with a message that names the field and
// the value, and the window stays open with nothing changed; a change
// followed by Cancel keeps everything as it was; Help hands its document to
// the desktop. A visible control missing from the table fails the walk.
#include "testapp.h"
#include "DocumentLauncher.h"
#include "Headless.h"
#include "QELPUU_data.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The model file the program would write now.
std::string ModelText(QELPUU_data& project, const std::string& path)
{
    project.SaveInputFile(path, 0);
    std::ostringstream out;
    out << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    return out.str();
}

// The model written, opened in a fresh session and written again: the
// second file, which must be the first.
std::string Reopened(const std::string& home, const std::string& text)
{
    const std::string first = home + "/reopen-1.s01", second = home + "/reopen-2.s01";
    std::ofstream(first) << text;
    QELPUU_data fresh(home + "/veltrano", 0);
    std::string message, explanation;
    const int r = fresh.LoadInputFile(first, &message, &explanation);
    std::filesystem::remove(first);
    if (r < 0)
        return "not opened: " + message + " " + explanation;
    return ModelText(fresh, second);
}

// The first line where two model files differ; the program's own name
// (group 2) is left out: a fresh session is another program.
std::string ModelDifference(const std::string& first, const std::string& second)
{
    return FirstDifference(first, second, "[ ==== 2 ==== ]");
}

// What a control of a window must do.
enum class In {
    Sets,      // changed (stepped, ticked or `what` typed), then OK: the model changes and opens again so
    Refuses,   // `what` typed, then OK: a message names the field and the value; the window stays open
    Accepts,   // OK alone: the window closes
    Cancels,   // a box changed, then Cancel: the window closes and the model is as it was
    Launches,  // Help: its document goes to the desktop
    Shows,     // the click changes what the window shows, not the model
    Adds,      // the click opens the window `what`, answered by its OK: the model changes and opens again so
    Visits,    // the click opens the window `what`; this window stays open
    Steps,     // stepped, ticked or typed: the window stays open; the model waits for OK
    Changes,   // the click alone changes the model (a question answered yes); the window stays open
    Locked,    // shown greyed by its rule (the geometry of the loads wizard is the member's, fixed)
};

struct Inside {
    const char* name;
    In does;
    const char* what = "";
};

// A window, how a user opens it from the main window, and its controls.
struct Window {
    const char* title;  // for the messages
    const char* kind;
    std::function<void(TpaaikkunaFRM&)> open;
    std::vector<Inside> controls;
};

bool IsControl(QWidget* c)
{
    return qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c) ||
           qobject_cast<QTableWidget*>(c) || qobject_cast<QListWidget*>(c);
}

// A control's name, or a nameless button's text.
std::string NameOf(QWidget* c)
{
    auto* button = qobject_cast<QAbstractButton*>(c);
    return c->objectName().isEmpty() && button ? button->text().toStdString() : c->objectName().toStdString();
}

QWidget* FindIn(QWidget* window, const std::string& name)
{
    for (QWidget* c : window->findChildren<QWidget*>())
        if (IsControl(c) && NameOf(c) == name)
            return c;
    return nullptr;
}

// The visible controls of a window (the tab bars' own scroll buttons, the
// boxes' own edits and the tables' own corner buttons left out), on every
// tab a user can turn to.
std::set<std::string> VisibleControls(QDialog* window)
{
    std::set<std::string> found;
    auto collect = [&] {
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (!IsUserControl(c))
                continue;
            QWidget* parent = c->parentWidget();
            if (qobject_cast<QTabBar*>(parent) || qobject_cast<QComboBox*>(parent) ||
                qobject_cast<QAbstractItemView*>(parent) ||
                (parent && qobject_cast<QAbstractItemView*>(parent->parentWidget())))
                continue;
            if (c->isVisibleTo(window))
                found.insert(NameOf(c));
        }
    };
    OnEveryTab(window, collect);
    return found;
}


// Types text into an edit or an editable box as a user does, the keys to
// the control that has the focus (an editable box itself, never its inner
// edit): all selected, the text typed, Tab to leave.
void Type(QWidget* control, const QString& text)
{
    auto* box = qobject_cast<QComboBox*>(control);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(control) || (box && box->isEditable())) << "no edit to type into";
    control->setFocus();
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Backspace);
    QTest::keyClicks(control, text);
    QTest::keyClick(control, Qt::Key_Tab);
}

// Clicks a control as a user does: a button by the mouse (a check box or
// radio button on its mark), a box by the arrow keys until it shows another
// value (an editable box with no list gets a number typed), a table or list
// by a click on its last row.
void Click(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        Type(edit, edit->validator() ? "7" : "Walked");
        return;
    }
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        if (box->count() < 2 && box->isEditable()) {
            const double now = box->currentText().toDouble();
            Type(box, QString::number(now > 0 ? now + 10.0 : 100.0));
            return;
        }
        const QString was = box->currentText();
        box->setFocus();
        for (int i = 0; i < box->count() && box->currentText() == was; ++i) {
            const int key = box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up;
            QTest::keyClick(box, Qt::Key(key));
        }
        if (box->isEditable())
            QTest::keyClick(box, Qt::Key_Tab);
        return;
    }
    auto* table = qobject_cast<QTableWidget*>(control);
    if (table && control->objectName().endsWith("_table")) {
        // A value list: the first number a user may change gets another,
        // typed into the cell's editor and ended by Enter.
        for (int r = 0; r < table->rowCount(); ++r) {
            QTableWidgetItem* value = table->item(r, 1);
            bool number = false;
            const double now = value ? value->text().toDouble(&number) : 0.0;
            const QString was = value ? value->text() : QString();
            if (table->isRowHidden(r) || !number || !(value->flags() & Qt::ItemIsEditable))
                continue;
            table->scrollToItem(value);
            const QPoint at = table->visualItemRect(value).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            // The cell's editor: an editable box (its list of proposals) or an edit.
            QLineEdit* editor = nullptr;
            for (QLineEdit* e : table->findChildren<QLineEdit*>())
                if (e->isVisible())
                    editor = e;
            if (!editor)
                continue;
            editor->selectAll();
            QTest::keyClicks(editor, QString::number(now + 1.0));
            // Enter reaches the cell's editor as a whole (the box around the edit).
            QWidget* cellEditor = editor;
            while (cellEditor->parentWidget() && cellEditor->parentWidget() != table->viewport())
                cellEditor = cellEditor->parentWidget();
            QTest::keyClick(cellEditor, Qt::Key_Return);
            QCoreApplication::processEvents();  // the table takes the value queued
            // (The box may complete the typed number from its list: 1 to 10.0.)
            EXPECT_NE(table->item(r, 1)->text(), was) << "the cell did not take a value: "
                                                      << table->item(r, 0)->text().toStdString();
            return;
        }
        ADD_FAILURE() << "no number to change in " << control->objectName().toStdString();
        return;
    }
    if (table) {
        // The last row, or the first when the last is the current one.
        const int row = table->currentRow() == table->rowCount() - 1 ? 0 : table->rowCount() - 1;
        if (row < 0)
            return;
        table->scrollToItem(table->item(row, 0));
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        return;
    }
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        const int row = list->count() - 1;
        if (row < 0)
            return;
        const QRect cell = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    const bool marked = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    const QPoint at = marked ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// Runs `inside` on the first modal window of the class `kind` that comes up
// while the returned timer lives; a window left open is closed by Cancel.
std::unique_ptr<QTimer> Answer(const std::string& kind, std::function<void(QDialog*)> inside, bool* reached)
{
    auto driver = std::make_unique<QTimer>();
    driver->setInterval(2);
    QTimer* timer = driver.get();
    QObject::connect(timer, &QTimer::timeout, [timer, kind, inside, reached] {
        QWidget* modal = QApplication::activeModalWidget();
        if (*reached || !modal || !modal->isVisible() || ClassOf(modal) != kind)
            return;
        *reached = true;
        timer->stop();
        auto* dialog = qobject_cast<QDialog*>(modal);
        // The window has the keyboard, as a window that comes up does:
        // Tab moves on from a field (and the field's end is handled).
        dialog->activateWindow();
        QCoreApplication::processEvents();
        inside(dialog);
        if (dialog->isVisible())
            if (QWidget* cancel = FindIn(dialog, "CANCELbutton"); cancel && cancel->isVisible())
                static_cast<QAbstractButton*>(cancel)->click();
        if (dialog->isVisible())
            if (QWidget* cancel = FindIn(dialog, "Cancel"); cancel && cancel->isVisible())
                static_cast<QAbstractButton*>(cancel)->click();
        if (dialog->isVisible())
            dialog->reject();
    });
    driver->start();
    return driver;
}

// The OK and Cancel buttons of a window, by name or by text.
QAbstractButton* ButtonOf(QDialog* dialog, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (QWidget* b = FindIn(dialog, name))
            return static_cast<QAbstractButton*>(b);
    return nullptr;
}

// The text of the label beside a control (the form's or the grid's label
// in the same row), empty when none.
QString LabelOf(QWidget* control)
{
    for (QLabel* label : control->window()->findChildren<QLabel*>())
        if (label->buddy() == control)
            return label->text();
    QWidget* parent = control->parentWidget();
    if (!parent)
        return {};
    const QRect at = control->geometry();
    QString best;
    int distance = 1 << 30;
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect l = label->geometry();
        if (!label->isVisible() || l.bottom() < at.top() || l.top() > at.bottom() || l.right() > at.left())
            continue;
        if (at.left() - l.right() < distance) {
            distance = at.left() - l.right();
            best = label->text();
        }
    }
    // Else the label right above it (a grid of fields with their heads).
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect l = label->geometry();
        if (best.isEmpty() && label->isVisible() && l.bottom() <= at.top() && at.top() - l.bottom() < 12 &&
            l.left() < at.right() && l.right() > at.left())
            best = label->text();
    }
    return best;
}

} // namespace

namespace {

// Picks a tree item by a mouse click on it: the first item whose text
// starts with `text` (at `depth` below the top).
// "Holes/1" picks the first item starting "1" under the group "Holes";
// "*Walked" the first item that holds "Walked".
void PickItem(QTreeWidget* tree, QString text, int depth)
{
    QString group;
    if (text.contains('/')) {
        group = text.section('/', 0, 0);
        text = text.section('/', 1);
    }
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (!group.isEmpty() && (!(*it)->parent() || !(*it)->parent()->text(0).startsWith(group)))
            continue;
        int d = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++d;
        const bool named = text.startsWith('*') ? (*it)->text(0).contains(text.mid(1)) : (*it)->text(0).startsWith(text);
        if (d == depth && named) {
            tree->scrollToItem(*it);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(*it).center());
            return;
        }
    }
    std::string items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        items += " | " + (*it)->text(0).toStdString();
    ADD_FAILURE() << "no tree item " << group.toStdString() << "/" << text.toStdString() << " among" << items;
}

void TurnTo(TpaaikkunaFRM& w, int page)
{
    if (w.PageControl1->currentIndex() == page)
        return;
    QTabBar* tabs = w.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
    QCoreApplication::processEvents();
}

void ClickNamed(TpaaikkunaFRM& w, const char* name)
{
    auto* control = w.findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    ASSERT_TRUE(control->isVisible()) << name << " is not shown";
    ASSERT_TRUE(control->isEnabled()) << name << " is disabled";
    Click(control);
}

} // namespace

namespace {

// The main window with the floor-beam example open from a copy, its
// program folder and its document opener.
struct Session : OpenedFloorBeam {
    std::unique_ptr<TpaaikkunaFRM>& w = window;

    std::string Model() { return ModelText(w->Project(), home.dir.path() + "/kept.s01"); }
    // The messages shown since the count was `before`, one a line.
    std::string LastMessage(size_t before) const
    {
        std::string said;
        for (size_t i = before; i < home.dialogs.messages.size(); ++i)
            said += (said.empty() ? "" : "\n") + home.dialogs.messages[i].caption + ": " + home.dialogs.messages[i].text;
        return said;
    }
    size_t Launched() const { return home.launcher.opened.size() + home.launcher.started.size(); }
};

// Opens the window as a user does and runs inside on it; false when it
// did not come.
bool OpenWindow(Session& s, const Window& win, const std::function<void(QDialog*)>& inside)
{
    bool reached = false;
    const auto driver = Answer(win.kind, inside, &reached);
    win.open(*s.w);
    QCoreApplication::processEvents();
    return reached;
}

// Walks the window: its visible controls against the table, then each row.
void Walk(Session& s, const Window& win)
{
    SCOPED_TRACE(win.title);
    std::set<std::string> known;
    for (const Inside& c : win.controls)
        known.insert(c.name);
    const bool opened = OpenWindow(s, win, [&](QDialog* dialog) {
        const std::set<std::string> shown = VisibleControls(dialog);
        for (const std::string& name : shown) {
            QWidget* c = FindIn(dialog, name);
            EXPECT_TRUE(known.count(name)) << win.title << ": " << name << " (" << ClassOf(c) << ", "
                                           << (c->isEnabled() ? "enabled" : "disabled") << ", label \""
                                           << LabelOf(c).toStdString() << "\") is not in the walk";
        }
        for (const std::string& name : known)
            EXPECT_TRUE(shown.count(name)) << win.title << ": " << name << " is in the walk but not shown";
        // No box or button shows its text cut.
        for (const std::string& name : shown) {
            QWidget* c = FindIn(dialog, name);
            if (!c->isVisible())
                continue;
            if (auto* box = qobject_cast<QComboBox*>(c)) {
                QStyleOptionComboBox option;
                option.initFrom(box);
                option.editable = box->isEditable();
                const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                  QStyle::SC_ComboBoxEditField, box);
                EXPECT_LE(box->fontMetrics().horizontalAdvance(box->currentText()), field.width())
                    << win.title << ": " << name << " cuts \"" << box->currentText().toStdString() << "\"";
            } else if (auto* button = qobject_cast<QPushButton*>(c)) {
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text().remove('&')), button->width())
                    << win.title << ": " << name << " cuts its text";
            }
        }
    });
    ASSERT_TRUE(opened) << win.title << " did not open";

    for (const Inside& row : win.controls) {
        SCOPED_TRACE(row.name);
        const std::string before = s.Model();
        const size_t launchedBefore = s.Launched();
        const size_t messagesBefore = s.home.dialogs.messages.size();
        bool closed = false, stayed = false, innerReached = false;
        QString label, shownBefore, shownAfter;
        // The window a click opens is answered by its OK.
        std::unique_ptr<QTimer> inner;
        // A question the change asks (delete? shorten the member?) is
        // answered yes.
        s.home.dialogs.answers = {platform::AnswerYes};
        // The window a click opens gets a change in its first box, then OK.
        if (row.does == In::Adds || row.does == In::Visits)
            inner = Answer(row.what, [](QDialog* d) {
                for (QComboBox* box : d->findChildren<QComboBox*>())
                    if (box->isVisibleTo(d) && box->isEnabled() && box->count() > 1) {
                        Click(box);
                        break;
                    }
                if (QAbstractButton* ok = ButtonOf(d, {"OKbutton", "OK"}))
                    QTest::mouseClick(ok, Qt::LeftButton);
            }, &innerReached);
        const bool reached = OpenWindow(s, win, [&](QDialog* dialog) {
            QWidget* control = FindIn(dialog, row.name);
            ASSERT_NE(control, nullptr);
            ASSERT_TRUE(BringIntoView(dialog, control));
            if (row.does == In::Locked) {
                EXPECT_FALSE(control->isEnabled()) << "enabled against its rule";
                return;
            }
            EXPECT_TRUE(control->isEnabled()) << "disabled";
            if (!control->isEnabled())
                return;
            label = LabelOf(control);
            QAbstractButton* ok = ButtonOf(dialog, {"OKbutton", "OK"});
            QAbstractButton* cancel = ButtonOf(dialog, {"CANCELbutton", "Cancel"});
            switch (row.does) {
            case In::Sets:
                if (*row.what)
                    Type(control, row.what);
                else
                    Click(control);
                QTest::mouseClick(ok, Qt::LeftButton);
                break;
            case In::Refuses:
                Type(control, row.what);
                QTest::mouseClick(ok, Qt::LeftButton);
                stayed = dialog->isVisible();
                break;
            case In::Cancels:
                for (QComboBox* box : dialog->findChildren<QComboBox*>())
                    if (box->isVisibleTo(dialog) && box->isEnabled() && box->count() > 1) {
                        Click(box);
                        break;
                    }
                QTest::mouseClick(cancel, Qt::LeftButton);
                break;
            case In::Shows: {
                const auto grab = [&] {
                    QString all;
                    for (QWidget* c : dialog->findChildren<QWidget*>())
                        if (c->isVisibleTo(dialog)) {
                            if (auto* t = qobject_cast<QTableWidget*>(c))
                                all += QString::number(t->rowCount()) + "/" + QString::number(t->currentRow());
                            if (auto* l = qobject_cast<QLabel*>(c))
                                all += l->text();
                            if (auto* e = qobject_cast<QPlainTextEdit*>(c))
                                all += e->toPlainText();
                        }
                    return all;
                };
                shownBefore = grab();
                Click(control);
                shownAfter = grab();
                break;
            }
            case In::Steps: {
                auto* box = qobject_cast<QComboBox*>(control);
                const QString was = box ? box->currentText() : QString();
                Click(control);
                if (box) {
                    EXPECT_NE(box->currentText(), was) << "the box did not step";
                }
                break;
            }
            case In::Accepts:
            case In::Launches:
            case In::Changes:
            case In::Adds:
            case In::Visits:
                Click(control);
                break;
            case In::Locked:
                break;
            }
            QCoreApplication::processEvents();
            closed = !dialog->isVisible();
        });
        ASSERT_TRUE(reached) << win.title << " did not open";
        const std::string after = s.Model();
        const std::string said = s.LastMessage(messagesBefore);
        switch (row.does) {
        case In::Sets:
            EXPECT_TRUE(closed) << "OK did not close the window: " << said;
            EXPECT_TRUE(after != before) << "the model did not change";
            EXPECT_EQ(ModelDifference(after, Reopened(s.home.dir.path(), after)), "") << "the change did not open again";
            break;
        case In::Refuses:
            EXPECT_TRUE(stayed) << "the window closed on " << row.what;
            EXPECT_NE(said.find(row.what), std::string::npos) << "the message does not name the value: " << said;
            if (!label.isEmpty()) {
                QString field = label;
                field.remove(QRegularExpression("[:\\s]*\\[.*$|[:\\s]+$"));
                EXPECT_NE(said.find(field.toStdString()), std::string::npos)
                    << "the message does not name the field " << field.toStdString() << ": " << said;
            }
            EXPECT_EQ(ModelDifference(before, after), "") << "a refused entry changed the model";
            break;
        case In::Accepts:
            EXPECT_TRUE(closed) << said;
            break;
        case In::Cancels:
            EXPECT_TRUE(closed);
            EXPECT_EQ(ModelDifference(before, after), "") << "Cancel kept a change";
            break;
        case In::Launches:
            EXPECT_GT(s.Launched(), launchedBefore) << "no document";
            break;
        case In::Visits:
            EXPECT_TRUE(innerReached) << row.what << " did not open";
            EXPECT_FALSE(closed) << "the window closed";
            break;
        case In::Steps:
            EXPECT_FALSE(closed) << "the window closed";
            EXPECT_EQ(ModelDifference(before, after), "") << "a step alone changed the model: " << ModelDifference(before, after);
            break;
        case In::Locked:
            break;
        case In::Changes:
            EXPECT_FALSE(closed) << "the window closed";
            EXPECT_TRUE(after != before) << "the model did not change: " << said;
            EXPECT_EQ(ModelDifference(after, Reopened(s.home.dir.path(), after)), "") << "the change did not open again";
            break;
        case In::Adds:
            EXPECT_TRUE(innerReached) << row.what << " did not open";
            EXPECT_TRUE(after != before) << "the model did not change: " << said;
            EXPECT_EQ(ModelDifference(after, Reopened(s.home.dir.path(), after)), "") << "the change did not open again";
            break;
        case In::Shows:
            EXPECT_NE(shownAfter, shownBefore) << "the window shows nothing new";
            EXPECT_EQ(ModelDifference(before, after), "") << "a look changed the model";
            break;
        }
        s.home.dialogs.answers.clear();
    }
}

} // namespace

namespace {

const int Start = TpaaikkunaFRM::StartPage, Loads = TpaaikkunaFRM::LoadsPage,
          Structure = TpaaikkunaFRM::StructurePage;

// A click on the page's button, the tree item named first picked.
std::function<void(TpaaikkunaFRM&)> At(int page, const char* button, QString item = {}, int depth = 0)
{
    return [=](TpaaikkunaFRM& w) {
        TurnTo(w, page);
        if (!item.isEmpty())
            PickItem(page == Structure ? w.GeometriaPuu : page == Loads ? w.KuormaPuu : w.MalliPuu, item, depth);
        ClickNamed(w, button);
    };
}

// A window opened from inside another: the outer window's control is
// clicked while it is up.
std::function<void(TpaaikkunaFRM&)> Within(std::function<void(TpaaikkunaFRM&)> open, std::string outer,
                                           std::function<void(QDialog*)> inside)
{
    return [=](TpaaikkunaFRM& w) {
        bool reached = false;
        const auto driver = Answer(outer, inside, &reached);
        open(w);
        EXPECT_TRUE(reached) << outer << " did not open";
    };
}

std::function<void(QDialog*)> Press(const char* name)
{
    return [name](QDialog* d) {
        QWidget* c = FindIn(d, name);
        ASSERT_NE(c, nullptr) << name;
        Click(c);
    };
}

// The load dialog of a new load of the chooser's kind.
std::function<void(TpaaikkunaFRM&)> NewLoad(const char* kind)
{
    return Within(At(Loads, "LisaaNappi_kuorma"), "TKuormaLisaaFRMView", Press(kind));
}

// OK, Cancel and Help of a window, by their names or texts.
std::vector<Inside> Closing(std::vector<Inside> own, const char* ok = "OKbutton", const char* cancel = "CANCELbutton",
                            const char* help = "HELPbutton")
{
    if (*ok)
        own.push_back({ok, In::Accepts});
    if (*cancel)
        own.push_back({cancel, In::Cancels});
    if (*help)
        own.push_back({help, In::Launches});
    return own;
}

// The quick-structure wizard: the number of supports, the lengths and
// support widths, the property table, the member's name and the project
// information. The wizard of the loads shows the geometry locked.
std::vector<Inside> Wizard(int kind, bool loads, int lengths, int supports, int span = 2)
{
    static std::deque<std::string> names;  // the controls' names, kept where they are for the tables
    auto name = [](std::string n) {
        names.push_back(n);
        return names.back().c_str();
    };
    std::vector<Inside> rows;
    const std::string k = "W" + std::to_string(kind);
    // Another number of supports or an overhang asks for the widths of the
    // supports it adds (OK refuses until they are given); a span and a
    // width are taken at once.
    if (lengths > 0)
        rows.push_back({name(k + "_supports_cb"), loads ? In::Locked : In::Steps});
    for (int i = 1; i <= lengths; ++i)
        rows.push_back({name(k + "_L" + std::to_string(i) + "_cb"), loads ? In::Locked : i == span ? In::Sets : In::Steps,
                        i == span ? "4500" : ""});
    if (lengths > 0 && !loads)
        rows.push_back({name(k + "_L" + std::to_string(span) + "_cb"), In::Refuses, "x12"});
    for (int i = 1; i <= supports; ++i)
        rows.push_back({name(k + "_S" + std::to_string(i) + "_cb"), loads ? In::Locked : In::Sets, "120"});
    if (lengths > 0)
        rows.push_back({name(k + "_table"), In::Sets});
    rows.push_back({"PalkinNimiE", In::Sets, loads ? "Walked loads" : "Walked member"});
    rows.push_back({"Project information...", In::Visits, "TProjektiTiedotFRMView"});
    return Closing(rows, "OK", "Cancel", "Help");
}

} // namespace


TEST(EditWalk, TheFloorBeamsWindowsDoTheirJobs)
{
    Session s;
    TpaaikkunaFRM& w = *s.w;
    ASSERT_TRUE(ShowWith70x245(w));
    w.resize(1200, 900);
    QCoreApplication::processEvents();
    const std::vector<Window> windows = {
        {"wizard of a floor beam", "TPikarakenneFRMView", At(Start, "PikaRakenne1BTN"), Wizard(1, false, 3, 2)},
        {"wizard of a floor beam's loads", "TPikarakenneFRMView", At(Loads, "PikaKuorma2BTN"), Wizard(1, true, 3, 2)},
        // The structure page's dialog: a hole, a notch, a user point, new
        // and changed; the positions box chooses whether a position on the
        // structure page item is measured along the member or its axis, a
        // preference kept at once. A new item's proposal is taken by OK.
        {"new hole", "TRakenneFRM", At(Structure, "LisaaNappi_rakenne", "Holes"),
         Closing({{"ComboBox33", In::Refuses, "x12"}, {"ComboBox34", In::Refuses, "-5"}, {"ComboBox91", In::Changes},
                  {"Edit31", In::Steps}, {"ComboBox32", In::Steps}, {"ComboBox36", In::Steps}})},
        {"hole", "TRakenneFRM", At(Structure, "MuutaNappi_rakenne", "Holes/", 1),
         Closing({{"Edit31", In::Sets, "Duct"}, {"ComboBox32", In::Sets}, {"ComboBox33", In::Sets, "1500"},
                  {"ComboBox34", In::Sets, "60"}, {"ComboBox36", In::Sets, "10"}, {"ComboBox91", In::Changes}})},
        {"new notch", "TRakenneFRM", At(Structure, "LisaaNappi_rakenne", "Notches"),
         Closing({{"ComboBox43", In::Refuses, "x12"}, {"ComboBox91", In::Changes}, {"Edit41", In::Steps},
                  {"ComboBox42", In::Steps}, {"ComboBox44", In::Steps}, {"ComboBox45", In::Steps}})},
        {"notch", "TRakenneFRM", At(Structure, "MuutaNappi_rakenne", "Notches/", 1),
         Closing({{"Edit41", In::Sets, "End cut"}, {"ComboBox45", In::Sets, "120"}, {"ComboBox43", In::Sets},
                  {"ComboBox44", In::Sets, "30"}, {"ComboBox42", In::Sets}, {"ComboBox91", In::Changes}})},
        {"new user point", "TRakenneFRM", At(Structure, "LisaaNappi_rakenne", "User points"),
         Closing({{"ComboBox63", In::Refuses, "x12"}, {"ComboBox91", In::Changes}, {"Edit61", In::Steps},
                  {"ComboBox62", In::Steps}})},
        {"user point", "TRakenneFRM", At(Structure, "MuutaNappi_rakenne", "User points/", 1),
         Closing({{"Edit61", In::Sets, "Mark"}, {"ComboBox62", In::Sets}, {"ComboBox63", In::Sets, "2100"},
                  {"ComboBox91", In::Changes}})},
        // The add-load chooser: the case the load goes to, and a button of
        // each load kind that opens the load dialog.
        {"add-load chooser", "TKuormaLisaaFRMView", At(Loads, "LisaaNappi_kuorma"),
         {{"ComboBox1", In::Steps},
          {"SBpistekuormatONOFF", In::Adds, "TKuormatFRMView"},
          {"SBmomenttikuormatONOFF", In::Adds, "TKuormatFRMView"},
          {"SBviivakuormatONOFF", In::Adds, "TKuormatFRMView"},
          {"SBpintakuormatONOFF", In::Adds, "TKuormatFRMView"}}},
        // The load dialog of each kind; the copies of a point load or
        // moment take their spacing once their box is ticked.
        {"new point load", "TKuormatFRMView", NewLoad("SBpistekuormatONOFF"),
         Closing({{"Edit1", In::Sets, "Walked"}, {"ComboBox1", In::Sets}, {"ComboBox4", In::Sets},
                  {"ComboBox4", In::Refuses, "x12"}, {"ComboBox5", In::Sets}, {"ComboBox5", In::Refuses, "1,,2"},
                  {"KopioiPisteKuormatCheck", In::Sets}, {"ComboBox6", In::Locked}})},
        {"new moment", "TKuormatFRMView", NewLoad("SBmomenttikuormatONOFF"),
         Closing({{"Edit1", In::Sets, "Walked"}, {"ComboBox4", In::Sets}, {"ComboBox5", In::Sets},
                  {"ComboBox5", In::Refuses, "x12"}, {"KopioiPisteKuormatCheck", In::Sets},
                  {"ComboBox6", In::Locked}})},
        {"new line load", "TKuormatFRMView", NewLoad("SBviivakuormatONOFF"),
         Closing({{"Edit11", In::Sets, "Walked"}, {"ComboBox15", In::Sets, "500"}, {"ComboBox15", In::Refuses, "x12"},
                  {"ComboBox16", In::Sets, "2000"}, {"ComboBox17", In::Sets}, {"ComboBox18", In::Sets}})},
        // A load of the user's is changed by the load dialog.
        {"point load", "TKuormatFRMView", At(Loads, "MuutaNappi_kuorma", "*Walked", 1),
         Closing({{"ComboBox4", In::Sets, "1500"}, {"ComboBox4", In::Refuses, "x12"}, {"ComboBox5", In::Sets, "2.5"},
                  {"ComboBox1", In::Sets}, {"Edit1", In::Sets, "Renamed"}})},
        {"new area load", "TKuormatFRMView", NewLoad("SBpintakuormatONOFF"),
         Closing({{"Edit21", In::Sets, "Walked"}, {"ComboBox25", In::Sets, "500"}, {"ComboBox26", In::Sets, "2000"},
                  {"ComboBox26", In::Refuses, "x12"}, {"ComboBox27", In::Sets}, {"ComboBox28", In::Sets}})},
        // The loads of a floor beam come from its wizard: the window shows
        // the cases and combinations, the filter and the active combination.
        {"loads and combinations", "TKYuusiFRMView", At(Loads, "PikaKuorma1BTN"),
         Closing({{"CombtypeCB", In::Shows}, {"YhdistelmatSG", In::Shows}, {"tapauksetSG", In::Shows}}, "OKbutton",
                 "")},
    };
    for (const Window& win : windows)
        Walk(s, win);

    // Delete removes the load picked (asked first, answered yes), and the
    // model without it opens again so.
    const std::string before = s.Model();
    ASSERT_NE(before.find("Renamed"), std::string::npos);
    TurnTo(w, Loads);
    PickItem(w.KuormaPuu, "*Renamed", 1);
    s.home.dialogs.answers = {platform::AnswerYes};
    ClickNamed(w, "PoistaNappi_kuorma");
    QCoreApplication::processEvents();
    const std::string after = s.Model();
    EXPECT_NE(ModelDifference(before, after), "") << "Delete changed nothing";
    EXPECT_EQ(after.find("Renamed"), std::string::npos) << "the load is still there";
    EXPECT_EQ(ModelDifference(after, Reopened(s.home.dir.path(), after)), "");

    // The editing windows leave the design to the design page: turned to,
    // it designs the member as changed.
    const int runs = w.DesignRuns().started;
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    EXPECT_GT(w.DesignRuns().started, runs) << "the design page did not design the changed member";
}

TEST(EditWalk, TheOwnStructuresWindowsDoTheirJobs)
{
    Session s;
    TpaaikkunaFRM& w = *s.w;
    ASSERT_TRUE(ShowWith70x245(w));
    w.resize(1200, 900);
    QCoreApplication::processEvents();
    // The own structure, chosen by its button and answered yes.
    s.home.dialogs.answers = {platform::AnswerYes};
    ClickNamed(w, "Rakenne4BTN");
    QCoreApplication::processEvents();
    ASSERT_EQ(w.Project().structureType, 4);
    // The groups of the start page's tree count their items in plain
    // English: one item, 0 or 2 items.
    TurnTo(w, Start);
    std::vector<std::string> groups;
    for (int i = 0; i < w.MalliPuu->topLevelItemCount(); ++i)
        groups.push_back(w.MalliPuu->topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(groups, (std::vector<std::string>{"Member", "Supports (2 items)", "Lateral supports (0 items)",
                                                "Hinges (0 items)"}));
    const auto loadsWindow = At(Loads, "PikaKuorma1BTN");
    const std::vector<Window> windows = {
        // The structure dialog of the start page's tree: the member, a
        // support, a lateral support (a new one's spacing of copies waits
        // for its copy box), a hinge; new and changed.
        {"member", "TRakenneFRM", At(Start, "MuutaNappi_model", "Member/", 1),
         Closing({{"Edit1", In::Sets, "Joist"}, {"ComboBox2", In::Sets, "4500"}, {"ComboBox2", In::Refuses, "x12"},
                  {"ComboBox3", In::Sets, "5"}, {"ComboBox5", In::Sets, "700"}, {"ComboBox91", In::Changes}})},
        {"new support", "TRakenneFRM", At(Start, "LisaaNappi_model", "Supports"),
         Closing({{"Edit11", In::Steps}, {"ComboBox12", In::Steps}, {"ComboBox13", In::Refuses, "x12"},
                  {"ComboBox14", In::Steps}, {"ComboBox91", In::Changes}})},
        {"support", "TRakenneFRM", At(Start, "MuutaNappi_model", "Supports/1", 1),
         Closing({{"Edit11", In::Sets, "Wall"}, {"ComboBox12", In::Sets}, {"ComboBox13", In::Sets, "10"},
                  {"ComboBox14", In::Sets, "120"}, {"ComboBox91", In::Changes}})},
        {"new lateral support", "TRakenneFRM", At(Start, "LisaaNappi_model", "Lateral supports"),
         Closing({{"Edit21", In::Steps}, {"ComboBox22", In::Refuses, "x12"}, {"ComboBox23", In::Steps},
                  {"KopioiCheck", In::Steps}, {"ComboBox24", In::Locked}, {"ComboBox91", In::Changes}})},
        {"lateral support", "TRakenneFRM", At(Start, "MuutaNappi_model", "Lateral supports/", 1),
         Closing({{"Edit21", In::Sets, "Brace"}, {"ComboBox22", In::Sets, "1000"}, {"ComboBox23", In::Sets},
                  {"ComboBox91", In::Changes}})},
        {"new hinge", "TRakenneFRM", At(Start, "LisaaNappi_model", "Hinges"),
         Closing({{"Edit51", In::Steps}, {"ComboBox52", In::Refuses, "x12"}, {"ComboBox91", In::Changes}})},
        {"hinge", "TRakenneFRM", At(Start, "MuutaNappi_model", "Hinges/1", 1),
         Closing({{"Edit51", In::Sets, "Joint"}, {"ComboBox52", In::Sets, "2000"}, {"ComboBox91", In::Changes}})},
        // The cases and combinations of an own structure are the user's:
        // each is added, changed and deleted here, and a load model
        // replaces them all.
        {"loads and combinations", "TKYuusiFRMView", loadsWindow,
         Closing({{"KTlisaa", In::Adds, "TLoadCaseFRMView"}, {"KTmuuta", In::Adds, "TLoadCaseFRMView"},
                  {"KTpoista", In::Changes}, {"KYlisaa", In::Visits, "TLoadCombFRMView"},
                  {"KYmuuta", In::Adds, "TLoadCombFRMView"}, {"KYpoista", In::Changes},
                  {"LoadAllBTN", In::Adds, "TLoadValintaFRMView"}, {"CombtypeCB", In::Shows},
                  {"YhdistelmatSG", In::Shows}, {"tapauksetSG", In::Shows}},
                 "OKbutton", "")},
        {"new load case", "TLoadCaseFRMView", Within(loadsWindow, "TKYuusiFRMView", Press("KTlisaa")),
         Closing({{"Edit1", In::Sets, "Walked case"}, {"Edit1", In::Refuses, "Walked case"},
                  {"ComboBox1", In::Steps}, {"ComboBox2", In::Steps},
                  {"ComboBox2", In::Refuses, "x12"}, {"ComboBox3", In::Steps}, {"ComboBox3", In::Refuses, "150"}},
                 "OK", "Cancel", "Help")},
        {"load case", "TLoadCaseFRMView", Within(loadsWindow, "TKYuusiFRMView", Press("KTmuuta")),
         Closing({{"Edit1", In::Sets, "Renamed case"}, {"ComboBox1", In::Sets}, {"ComboBox2", In::Sets, "50"},
                  {"ComboBox3", In::Sets, "40"}},
                 "OK", "Cancel", "Help")},
        {"new combination", "TLoadCombFRMView", Within(loadsWindow, "TKYuusiFRMView", Press("KYlisaa")),
         // A new combination needs a factor: OK alone is refused.
         Closing({{"KYtypeCB", In::Steps}, {"StringGrid1", In::Shows}, {"ComboBox2", In::Sets, "1.25"},
                  {"ComboBox2", In::Refuses, "x12"}, {"OK", In::Steps}},
                 "", "Cancel", "Help")},
        {"load model", "TLoadValintaFRMView", Within(loadsWindow, "TKYuusiFRMView", Press("LoadAllBTN")),
         Closing({{"ComboBox1", In::Sets}}, "OK", "Cancel", "")},
    };
    for (const Window& win : windows)
        Walk(s, win);
}

// The wizard of every other structure kind and of its loads, each kind
// chosen by its button (the question answered yes).
TEST(EditWalk, TheWizardOfEveryStructureKindDoesItsJob)
{
    Session s;
    TpaaikkunaFRM& w = *s.w;
    ASSERT_TRUE(ShowWith70x245(w));
    w.resize(1200, 900);
    QCoreApplication::processEvents();
    struct Kind {
        const char* button;
        const char* title;
        std::vector<Inside> wizard, loads;
    };
    const std::vector<Kind> kinds = {
        {"Rakenne2BTN", "roof beam", Wizard(2, false, 3, 2), Wizard(2, true, 3, 2)},
        {"Rakenne2bBTN", "roof beam, variant 2", Wizard(2, false, 3, 2), Wizard(2, true, 3, 2)},
        {"Rakenne2cBTN", "tapered roof beam", Wizard(2, false, 3, 2), Wizard(2, true, 3, 2)},
        // A column: the number of its segments and its length.
        {"Rakenne3BTN", "column", Wizard(3, false, 1, 0, 1), Wizard(3, true, 1, 0, 1)},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.title);
        // A new model for the type; the kind before left an edited model,
        // not saved.
        s.home.dialogs.answers = {platform::AnswerYes};
        if (w.ModelChanged())
            s.home.dialogs.answers.push_back(platform::AnswerNo);
        ClickNamed(w, k.button);
        QCoreApplication::processEvents();
        Walk(s, {k.title, "TPikarakenneFRMView", At(Start, "PikaRakenne1BTN"), k.wizard});
        Walk(s, {k.title, "TPikarakenneFRMView", At(Loads, "PikaKuorma2BTN"), k.loads});
    }
}
