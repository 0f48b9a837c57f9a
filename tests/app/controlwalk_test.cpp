// Every control of the main window as a user meets it: each page is turned
// to, every visible button, box, menu item and picture-menu item is looked
// up in the table below, must be enabled as its rule says, and a click on
// it (mouse or keyboard, nothing enabled by the test) must show its effect:
// a window opens, a file is written, the design runs, a page or a value
// changes. A visible control missing from the table fails the walk, so a
// control added without a job is caught. Every window a click opens is
// closed by cancel, as a user does; its own buttons are looked at the first
// time it comes: each is enabled (or disabled by a rule named below) and
// each push button has something behind its click.
#include "testapp.h"
#include "DocumentLauncher.h"
#include "Headless.h"
#include "QELPUU_data.h"
#include "TFireFRMView.h"
#include "TValmismallitFRMView.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#ifndef FOLIVEX_BINARY
#error "FOLIVEX_BINARY must name the report generator"
#endif
#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif

namespace {

const std::string FloorBeam = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";

// The visible controls a user can change in a widget tree.
std::vector<QWidget*> VisibleControls(QWidget* root, QWidget* top)
{
    std::vector<QWidget*> found;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!IsUserControl(w))
            continue;
        if (w->isVisibleTo(top))
            found.push_back(w);
    }
    return found;
}

} // namespace

namespace {

// What a click can leave behind, read before and after it.
struct Observed {
    std::vector<std::string> windows;  // the modal windows that opened, in order
    size_t messages = 0;
    std::string lastMessage;
    size_t fileDialogs = 0;
    size_t launched = 0;
    std::string clipboard;
    int designRuns = 0;
    int page = -1;
    std::string looks;  // the texts, states and pictures of the window
    bool visible = true;
};

// A short fingerprint of a picture.
std::string PictureKey(QWidget* w)
{
    const QImage image = w->grab().toImage();
    return std::to_string(qHashBits(image.constBits(), size_t(image.sizeInBytes())));
}

// The states a user sees: every visible box, button, list, text and
// picture of the window, and the status bar.
std::string Looks(TpaaikkunaFRM& w)
{
    std::string out;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w))
            continue;
        out += c->objectName().toStdString() + ":";
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            out += b->text().toStdString() + (b->isChecked() ? "+" : "-") + (b->isEnabled() ? "e" : "d");
        else if (auto* box = qobject_cast<QComboBox*>(c))
            out += std::to_string(box->count()) + "/" + box->currentText().toStdString();
        else if (auto* label = qobject_cast<QLabel*>(c))
            out += label->text().toStdString();
        else if (auto* edit = qobject_cast<QTextEdit*>(c))
            out += std::to_string(qHash(edit->toPlainText()));
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(c))
            out += std::to_string(qHash(plain->toPlainText()));
        else if (auto* tree = qobject_cast<QTreeWidget*>(c)) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                out += (*it)->text(0).toStdString() + ((*it)->isExpanded() ? "v" : ">") + "|";
            if (tree->currentItem())
                out += "@" + tree->currentItem()->text(0).toStdString();
        } else if (auto* list = qobject_cast<QListWidget*>(c)) {
            for (int i = 0; i < list->count(); ++i)
                out += list->item(i)->text().toStdString() + (list->item(i)->checkState() ? "+" : "-");
        } else if (ClassOf(c).find("PaintBox") != std::string::npos || ClassOf(c) == "ResultChartView")
            out += PictureKey(c);
        out += ";";
    }
    return out;
}

// Closes every modal window that comes while it lives (cancel, as a user
// does), noting which; and notes the visible buttons of each window kind
// the first time one comes, for the look at the windows' own controls.
class ModalWatch {
public:
    struct Control {
        std::string window, name;
        bool enabled = true;
        bool answers = true;  // a push button with something behind its click
    };
    std::vector<std::string> opened;
    bool closePopups = false;
    static std::vector<Control>& Seen()
    {
        static std::vector<Control> seen;
        return seen;
    }

    ModalWatch()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }

private:
    QTimer timer_;

    void Tick()
    {
        // A menu that pops up from a button (a choice of what to add) is
        // closed by Escape, when the walk asks for it.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && closePopups) {
            opened.push_back("QMenu");
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        const std::string kind = ClassOf(modal);
        opened.push_back(kind);
        Note(modal, kind);
        if (auto* fire = dynamic_cast<TFireFRMView*>(modal))
            fire->ClickCancel();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    static void Note(QWidget* window, const std::string& kind)
    {
        static std::set<std::string> noted;
        if (!noted.insert(kind).second)
            return;
        for (QWidget* c : VisibleControls(window, window)) {
            Control control;
            control.window = kind;
            auto* button = qobject_cast<QAbstractButton*>(c);
            control.name = c->objectName().isEmpty() && button ? button->text().toStdString()
                                                               : c->objectName().toStdString();
            control.enabled = c->isEnabled();
            if (qobject_cast<QPushButton*>(c) || qobject_cast<QToolButton*>(c))
                control.answers = Answers(static_cast<QAbstractButton*>(c));
            Seen().push_back(control);
        }
    }

    // A push button answers when one of its signals is taken (a button
    // box takes its buttons' clicks), or when it opens a menu.
    static bool Answers(QAbstractButton* b)
    {
        struct Peek : QObject {
            static bool Taken(QObject* o, const QMetaMethod& signal)
            {
                // The member pointer names the protected function through
                // this class but calls it on the button itself.
                const auto connected = &Peek::isSignalConnected;
                return (o->*connected)(signal);
            }
        };
        if (auto* push = qobject_cast<QPushButton*>(b); push && push->menu())
            return true;
        for (auto signal : {QMetaMethod::fromSignal(&QAbstractButton::clicked),
                            QMetaMethod::fromSignal(&QAbstractButton::pressed),
                            QMetaMethod::fromSignal(&QAbstractButton::released),
                            QMetaMethod::fromSignal(&QAbstractButton::toggled)})
            if (Peek::Taken(b, signal))
                return true;
        return false;
    }
};

Observed Take(TpaaikkunaFRM& w, ProgramHome& home, const ModalWatch& watch)
{
    Observed o;
    o.windows = watch.opened;
    o.messages = home.dialogs.messages.size();
    if (o.messages)
        o.lastMessage = home.dialogs.messages.back().caption + ": " + home.dialogs.messages.back().text;
    o.fileDialogs = home.dialogs.fileRequests.size();
    o.launched = home.launcher.opened.size() + home.launcher.started.size();
    for (const auto& [format, bytes] : home.clipboard.formats)
        o.clipboard += format + std::to_string(qHash(QByteArray::fromStdString(bytes)));
    o.designRuns = w.DesignRuns().started;
    o.page = w.PageControl1->currentIndex();
    o.looks = Looks(w);
    o.visible = w.isVisible();
    return o;
}

// What the click of a row must do.
enum class Does {
    Opens,      // the window `what` opens (closed again by cancel)
    Asks,       // a message or question comes
    Chooses,    // a file dialog comes (a file is written when the row names one)
    Writes,     // the file `what` is written without a dialog
    Copies,     // the clipboard gets a picture or text
    Launches,   // a document or program is handed to the desktop
    Designs,    // the design runs again
    Turns,      // the page `what` comes into view
    Shows,      // what the window shows changes (a picture, a list, a text)
    StaysDown,  // the structure type in force: its button stays down
    Closes,     // the main window closes
};

struct Row {
    int page;          // the page the control is on; -1 the frame, -2 the menu bar
    const char* name;  // object name (menu items: their name; picture menus: figure/item number)
    bool enabled;      // the state its rule gives in the normal state of the example
    Does does;
    const char* what = "";
    // Scripted answers or files before the click.
    std::function<void(ProgramHome&, const std::string& folder, TpaaikkunaFRM&)> before = nullptr;
    // A box whose step and step back load the section list anew: the
    // example's section is chosen again afterwards.
    bool reselect = false;
};

// A menu item (page -2) or a widget of the window by its name.
QObject* Find(TpaaikkunaFRM& w, int page, const std::string& name)
{
    if (page == -2) {
        auto it = w.menuItems.find(name);
        return it == w.menuItems.end() ? nullptr : it->second;
    }
    return w.findChild<QWidget*>(QString::fromStdString(name));
}

// Clicks a control as a user does: a button by the mouse, a box by the
// arrow key (the next item, or the previous one at the end), a menu item
// by its trigger. Returns the key that undoes a box's step.
int Click(QObject* control)
{
    if (auto* action = qobject_cast<QAction*>(control)) {
        action->trigger();
        return 0;
    }
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        // A box that can be typed into takes what is typed: it completes nothing.
        if (box->isEditable()) {
            EXPECT_EQ(box->completer(), nullptr) << box->objectName().toStdString();
        }
        const int key = box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up;
        box->setFocus();
        QTest::keyClick(box, Qt::Key(key));
        return key == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down;
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        // A step up, or down at the top.
        const int key = slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left;
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key(key));
        return key == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(control)) {
        // A click on the last item that is not the current one.
        QTreeWidgetItem* pick = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (*it != tree->currentItem() && !tree->visualItemRect(*it).isEmpty())
                pick = *it;
        if (pick) {
            tree->scrollToItem(pick);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(pick).center());
        }
        return 0;
    }
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        // A check list's first mark, or a click on the last row.
        if (list->count() == 0)
            return 0;
        QListWidgetItem* item = list->item(0);
        if (item->data(Qt::CheckStateRole).isValid()) {
            const QRect cell = list->visualItemRect(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(cell.left() + cell.height() / 2, cell.center().y()));
        } else {
            item = list->item(list->count() - 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
        }
        return 0;
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button) {
        ADD_FAILURE() << ClassOf(control) << " " << control->objectName().toStdString() << ": no way to click it";
        return 0;
    }
    // A check box or radio button is hit on its mark.
    const bool marked = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    const QPoint at = marked ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    return 0;
}

bool IsCheckList(QObject* control)
{
    auto* list = qobject_cast<QListWidget*>(control);
    return list && list->count() > 0 && list->item(0)->data(Qt::CheckStateRole).isValid();
}

// The first control whose look differs, as "before => after".
std::string FirstLookChange(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const std::size_t start = std::min(a.rfind(';', i == 0 ? 0 : i - 1), b.rfind(';', i == 0 ? 0 : i - 1));
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    auto item = [from](const std::string& looks) {
        const std::size_t end = looks.find(';', from);
        return from < looks.size() ? looks.substr(from, end == std::string::npos ? std::string::npos : end - from)
                                   : std::string();
    };
    return item(a) + " => " + item(b);
}

std::string Explain(const Observed& a, const Observed& b)
{
    std::string s = "windows:";
    for (size_t i = a.windows.size(); i < b.windows.size(); ++i)
        s += " " + b.windows[i];
    s += " messages +" + std::to_string(b.messages - a.messages) + " files +" +
         std::to_string(b.fileDialogs - a.fileDialogs) + " launched +" + std::to_string(b.launched - a.launched) +
         " runs +" + std::to_string(b.designRuns - a.designRuns) + " page " + std::to_string(a.page) + "->" +
         std::to_string(b.page) + (a.looks != b.looks ? " looks changed (" + FirstLookChange(a.looks, b.looks) + ")" : " looks same") +
         (a.clipboard != b.clipboard ? " clipboard changed" : "");
    if (b.messages > a.messages)
        s += " last message: " + b.lastMessage;
    return s;
}

bool Happened(const Row& row, const Observed& a, const Observed& b, const std::string& folder)
{
    switch (row.does) {
    case Does::Opens:
        for (size_t i = a.windows.size(); i < b.windows.size(); ++i)
            if (b.windows[i] == row.what)
                return true;
        return false;
    case Does::Asks:
        return b.messages > a.messages;
    case Does::Chooses:
        return b.fileDialogs > a.fileDialogs &&
               (!*row.what || QFileInfo::exists(QString::fromStdString(folder + "/" + row.what)));
    case Does::Writes:
        return b.fileDialogs == a.fileDialogs &&
               QFileInfo(QString::fromStdString(folder + "/" + row.what)).size() > 100;
    case Does::Copies:
        return b.clipboard != a.clipboard;
    case Does::Launches:
        return b.launched > a.launched;
    case Does::Designs:
        return b.designRuns > a.designRuns;
    case Does::Turns:
        return b.page == std::atoi(row.what) && a.page != b.page;
    case Does::Shows:
        return b.looks != a.looks;
    case Does::StaysDown:
        return a.looks == b.looks;
    case Does::Closes:
        return !b.visible;
    }
    return false;
}

// The figures with the picture menu.
const char* const Figures[] = {"PaintBox4", "PaintBox2", "PaintBox1", "KayratChart", "PaintBox3"};

} // namespace

namespace {

// The controls of the floor-beam example in walk order, with what each
// must do. The enabled state is the one the page's rules give for the
// example (normal design on, fire design off).
std::vector<Row> FloorBeamRows()
{
    using H = ProgramHome;
    using F = const std::string&;
    using W = TpaaikkunaFRM&;
    const auto answerNo = [](H& h, F, W) { h.dialogs.answers = {platform::AnswerNo, platform::AnswerNo}; };
    const auto file = [](const char* name) {
        return [name](H& h, F f, W) { h.dialogs.files = {f + "/" + name}; };
    };
    // The first item of a tree that is no group: the item a user picks
    // before Change or Delete.
    const auto pickItem = [](QTreeWidget* tree) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->parent() && (*it)->childCount() == 0) {
                tree->setCurrentItem(*it);
                return;
            }
    };
    const auto pickLoad = [pickItem](H&, F, W w) { pickItem(w.KuormaPuu); };
    const auto pickOpening = [](H&, F, W w) {
        // The first item under a group (its lines of values below it).
        for (QTreeWidgetItemIterator it(w.GeometriaPuu); *it; ++it)
            if ((*it)->parent() && !(*it)->parent()->parent()) {
                w.GeometriaPuu->setCurrentItem(*it);
                return;
            }
    };
    // A hole at a third of the span, so that the structure page has an
    // item to change and delete; the page is turned to again to show it.
    const auto addHole = [](H&, F, W w) {
        QELPUU_data& p = w.Project();
        const char* name[] = {"Duct"};
        int ints[2] = {0, 0};
        double reals[4] = {p.geometry.spanLength / 3.0, 80.0, 80.0, 0.0};
        p.holes.AddRow(name, reals, ints);
        w.PageControl1->setCurrentIndex(TpaaikkunaFRM::LoadsPage);
        w.PageControl1->setCurrentIndex(TpaaikkunaFRM::StructurePage);
        QCoreApplication::processEvents();
    };
    const auto tickFire = [](H&, F, W w) {
        if (!w.FireCheck->isChecked())
            QTest::mouseClick(w.FireCheck, Qt::LeftButton, Qt::NoModifier, QPoint(6, w.FireCheck->height() / 2));
    };
    const int Start = TpaaikkunaFRM::StartPage, Loads = TpaaikkunaFRM::LoadsPage,
              Design = TpaaikkunaFRM::DesignPage, Structure = TpaaikkunaFRM::StructurePage,
              Diagrams = TpaaikkunaFRM::DiagramsPage, Accessories = TpaaikkunaFRM::AccessoriesPage,
              ResultFile = TpaaikkunaFRM::ResultFilePage, Frame = -1, Menu = -2;
    return {
        // Start page: the structure-type box asks before the model starts
        // anew (answered No), the wizard, the figure's picture menu.
        {Start, "MitaLasketaanCB", true, Does::Asks, "", answerNo},
        {Start, "PikaRakenne1BTN", true, Does::Opens, "TPikarakenneFRMView"},
        {Start, "PaintBox4/0", true, Does::Copies},
        {Start, "PaintBox4/1", true, Does::Chooses, "start.png", file("start.png")},
        // Loads page.
        {Loads, "CBktapaukset", true, Does::Shows},
        {Loads, "KuormaPuu", true, Does::Shows},
        {Loads, "LisaaNappi_kuorma", true, Does::Opens, "TKuormaLisaaFRMView"},
        // The example's loads come from the quick-load wizard: Change opens
        // the wizard, Delete tells that they are changed there.
        {Loads, "MuutaNappi_kuorma", true, Does::Opens, "TPikarakenneFRMView", pickLoad},
        {Loads, "PoistaNappi_kuorma", true, Does::Asks, "", pickLoad},
        {Loads, "PikaKuorma1BTN", true, Does::Opens, "TKYuusiFRMView"},
        {Loads, "PikaKuorma2BTN", true, Does::Opens, "TPikarakenneFRMView"},
        {Loads, "SBpistekuormatONOFF", true, Does::Shows},
        {Loads, "SBviivakuormatONOFF", true, Does::Shows},
        {Loads, "SBpintakuormatONOFF", true, Does::Shows},
        {Loads, "PaintBox2/0", true, Does::Copies},
        {Loads, "PaintBox2/1", true, Does::Chooses, "loads.bmp", file("loads.bmp")},
        // Design page: boxes, searches and steps run the design; the
        // settings buttons open their windows; fire design is off, so its
        // boxes and buttons wait for its box.
        {Design, "MuotoCB_mitoitus", true, Does::Designs, "", nullptr, true},
        {Design, "MateriaaliCB_mitoitus", true, Does::Designs, "", nullptr, true},
        {Design, "KosteusL_mitoitus", true, Does::Designs},
        {Design, "RCluokka_mitoitus", true, Does::Designs},
        {Design, "PLlistaCB_mitoitus", true, Does::Designs},
        {Design, "KjakoCB_mitoitus", true, Does::Designs},
        {Design, "SeuraavaBTN_mitoitus", true, Does::Designs},
        {Design, "EdellinenBTN_mitoitus", true, Does::Designs},
        {Design, "EtsiBTN_mitoitus2", true, Does::Designs},
        {Design, "EtsiBTN_mitoitus", true, Does::Designs},
        {Design, "SpacingUp", true, Does::Designs},
        {Design, "SpacingDown", true, Does::Designs},
        {Design, "EtsiBTN_mitoitus3", true, Does::Designs},
        {Design, "JannevaliUp", true, Does::Designs},
        {Design, "JannevaliDown", true, Does::Designs},
        {Design, "EtsiBTN_jannevali", true, Does::Designs},
        {Design, "KylmaCheck", true, Does::Designs},
        {Design, "KylmaAseBTN", true, Does::Opens, "TAsetuksetFRMView"},
        {Design, "JannitysCheck", true, Does::Designs},
        {Design, "JannAseBTN", true, Does::Opens, "TMitAseFRMView"},
        {Design, "NurjahdusCheck", true, Does::Designs},
        {Design, "NurjAseBTN", true, Does::Opens, "TMitAseFRMView"},
        {Design, "KiepahdusCheck", true, Does::Designs},
        {Design, "KiepAseBTN", true, Does::Opens, "TMitAseFRMView"},
        {Design, "SlsCheck", true, Does::Designs},
        {Design, "SiirtymaCheck", true, Does::Designs},
        {Design, "SiirAseBTN", true, Does::Opens, "TMitAseFRMView"},
        {Design, "VarahtelyCheck", true, Does::Designs},
        {Design, "VarahtelyAseBTN", true, Does::Opens, "TAsetuksetFRMView"},
        {Design, "PaloAseBTN", false, Does::Opens, "TFireFRMView"},
        {Design, "FireJannitysCheck", false, Does::Designs},
        {Design, "FireJannAseBTN", false, Does::Opens, "TMitAseFRMView"},
        {Design, "FireNurjahdusCheck", false, Does::Designs},
        {Design, "FireNurjAseBTN", false, Does::Opens, "TMitAseFRMView"},
        {Design, "FireKiepahdusCheck", false, Does::Designs},
        {Design, "FireKiepAseBTN", false, Does::Opens, "TMitAseFRMView"},
        {Design, "FireSlsCheck", false, Does::Designs},
        {Design, "FireSiirtymaCheck", false, Does::Designs},
        {Design, "FireSiirAseBTN", false, Does::Opens, "TMitAseFRMView"},
        {Design, "FireCheck", true, Does::Designs},
        // With fire design ticked (by its box, as a user does), its boxes
        // and buttons work.
        {Design, "PaloAseBTN", true, Does::Opens, "TFireFRMView", tickFire},
        {Design, "FireJannitysCheck", true, Does::Designs, "", tickFire},
        {Design, "FireJannAseBTN", true, Does::Opens, "TMitAseFRMView", tickFire},
        {Design, "FireNurjahdusCheck", true, Does::Designs, "", tickFire},
        {Design, "FireNurjAseBTN", true, Does::Opens, "TMitAseFRMView", tickFire},
        {Design, "FireKiepahdusCheck", true, Does::Designs, "", tickFire},
        {Design, "FireKiepAseBTN", true, Does::Opens, "TMitAseFRMView", tickFire},
        {Design, "FireSlsCheck", true, Does::Designs, "", tickFire},
        {Design, "FireSiirtymaCheck", true, Does::Designs, "", tickFire},
        {Design, "FireSiirAseBTN", true, Does::Opens, "TMitAseFRMView", tickFire},
        {Design, "InfoOnOffBTN", true, Does::Shows},
        {Design, "KaikkiAukiBTN", true, Does::Shows},
        {Design, "KaikkiKiinniBTN", true, Does::Shows},
        {Design, "MitoitusTulokset", true, Does::Shows},
        // Structure page.
        {Structure, "LisaaNappi_rakenne", true, Does::Opens, "TRakenneFRM", addHole},
        {Structure, "MuutaNappi_rakenne", true, Does::Opens, "TRakenneFRM", pickOpening},
        {Structure, "PoistaNappi_rakenne", true, Does::Shows, "", pickOpening},
        {Structure, "GeometriaPuu", true, Does::Shows},
        {Structure, "TrackBar1", true, Does::Shows},
        {Structure, "PaintBox1/0", true, Does::Copies},
        {Structure, "PaintBox1/1", true, Does::Chooses, "structure.svg", file("structure.svg")},
        // Diagrams page.
        {Diagrams, "TuloslajiCB", true, Does::Shows},
        {Diagrams, "KTorKYCB", true, Does::Shows},
        {Diagrams, "TulosAllRB", true, Does::Shows},
        {Diagrams, "TulosMaksimiRB", true, Does::Shows},
        {Diagrams, "Lisatulos1SBTN", true, Does::Launches},
        {Diagrams, "KayratChart/0", true, Does::Copies},
        {Diagrams, "KayratChart/1", true, Does::Chooses, "diagram.png", file("diagram.png")},
        // Accessories page.
        {Accessories, "KirjastoBTN_kiinnike", true, Does::Chooses},
        {Accessories, "HangerSortingCB", true, Does::Shows},
        {Accessories, "LiittimetPuu", true, Does::Shows},
        {Accessories, "PaintBox3/0", true, Does::Copies},
        {Accessories, "PaintBox3/1", true, Does::Chooses, "hangers.png", file("hangers.png")},
        // Result-file page.
        {ResultFile, "TallennaFormatCB", true, Does::Shows},
        {ResultFile, "TulosPrintCLB", true, Does::Shows},
        {ResultFile, "TallennaTulosBTN", true, Does::Chooses, "result.rtf", file("result.rtf")},
        {ResultFile, "ProjektiInfoBTN", true, Does::Opens, "TProjektiTiedotFRMView"},
        {ResultFile, "TulosFontBTN", true, Does::Opens, "QFontDialog"},
        {ResultFile, "EsikatseluBTN", true, Does::Launches},
        // The top bar: the type in force stays down, another type asks
        // before the model starts anew (answered No).
        {Frame, "Rakenne1BTN", true, Does::StaysDown},
        {Frame, "Rakenne2BTN", true, Does::Asks, "", answerNo},
        {Frame, "Rakenne2bBTN", true, Does::Asks, "", answerNo},
        {Frame, "Rakenne2cBTN", true, Does::Asks, "", answerNo},
        {Frame, "Rakenne3BTN", true, Does::Asks, "", answerNo},
        {Frame, "Rakenne4BTN", true, Does::Asks, "", answerNo},
        // The menus.
        {Menu, "Vaihdaprojektia1", true, Does::Chooses, "project.prj",
         [](H& h, F f, W) {
             h.dialogs.files = {f + "/project.prj"};
             h.dialogs.answers = {platform::AnswerNo};
         }},
        {Frame, "ProjectFolderCB", true, Does::Asks, "", answerNo},
        // Save writes the model's own file again (emptied first).
        {Menu, "Tallenna1", true, Does::Writes, "floor-beam.s01",
         [](H&, F f, W) { std::ofstream(f + "/floor-beam.s01", std::ios::trunc) << "x"; }},
        {Menu, "Tallennanimell1", true, Does::Chooses, "saved-as.s01", file("saved-as.s01")},
        {Menu, "Poikkileikkaukset1", true, Does::Opens, "TProfiilitFRMView"},
        {Menu, "Iprofiilit1", true, Does::Opens, "TProfiilitFRMView"},
        {Menu, "Hangers1", true, Does::Opens, "THangerFRMView"},
        {Menu, "Ribbedslab1", true, Does::Opens, "GridLibraryWindowView"},
        {Menu, "Boxedslab1", true, Does::Opens, "GridLibraryWindowView"},
        {Menu, "SemiBoxedslab1", true, Does::Opens, "GridLibraryWindowView"},
        {Menu, "Gluedprofiles1", true, Does::Opens, "GridLibraryWindowView"},
        {Menu, "Gluedboxprofiles1", true, Does::Opens, "GridLibraryWindowView"},
        {Menu, "FEMasetukset1", true, Does::Opens, "TAsetuksetFRMView"},
        {Menu, "Generalsettings1", true, Does::Opens, "TAsetuksetFRMView"},
        {Menu, "Veltranohelp", true, Does::Launches},
        {Menu, "About", true, Does::Opens, "TAboutFRM"},
        // New model (no template window by the example's settings): the
        // default model on the start page; Open brings the example back.
        {Menu, "Uusimalli1", true, Does::Turns, "1"},
        {Menu, "Avaa1", true, Does::Chooses, "", file("floor-beam.s01")},
        {Menu, "Lopeta1", true, Does::Closes, "", answerNo},
    };
}

// The key of a control in the tables: its page (-1 the frame, -2 the
// menus) and name.
std::string Key(int page, const std::string& name)
{
    return std::to_string(page) + " " + name;
}

// Every visible control of every page a user can turn to, of the frame
// and of the menus that the set of known keys lacks, as "where: what".
std::vector<std::string> Unlisted(TpaaikkunaFRM& w, const std::set<std::string>& known)
{
    std::vector<std::string> missing;
    std::set<QWidget*> onPages;
    for (QWidget* p : w.pages)
        for (QWidget* c : p->findChildren<QWidget*>())
            onPages.insert(c);
    const int shown = w.PageControl1->currentIndex();
    for (int page = 0; page < TpaaikkunaFRM::PageCount; ++page) {
        if (!w.PageControl1->isTabVisible(page) || !w.PageControl1->isVisibleTo(&w))
            continue;
        w.PageControl1->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (QWidget* c : VisibleControls(w.pages[page], &w))
            if (!known.count(Key(page, c->objectName().toStdString())))
                missing.push_back("page " + std::to_string(page) + ": " + ClassOf(c) + " " +
                                  c->objectName().toStdString());
        for (const char* figure : Figures) {
            QWidget* f = w.findChild<QWidget*>(figure);
            if (!f || !w.pages[page]->isAncestorOf(f) || !f->isVisibleTo(&w))
                continue;
            QStringList items;
            QTimer::singleShot(0, [&] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (QAction* a : menu->actions())
                        if (a->isVisible() && !a->isSeparator())
                            items << a->text();
                    menu->close();
                }
            });
            emit f->customContextMenuRequested(QPoint(5, 5));
            if (items.isEmpty())
                missing.push_back(std::string(figure) + " has no picture menu");
            for (int i = 0; i < items.size(); ++i)
                if (!known.count(Key(page, std::string(figure) + "/" + std::to_string(i))))
                    missing.push_back(std::string(figure) + " item " + items[i].toStdString());
        }
    }
    if (w.PageControl1->isVisibleTo(&w))
        w.PageControl1->setCurrentIndex(shown);
    for (QWidget* c : VisibleControls(&w, &w))
        if (!onPages.count(c) && !known.count(Key(-1, c->objectName().toStdString())))
            missing.push_back("frame: " + ClassOf(c) + " " + c->objectName().toStdString());
    for (const auto& [name, action] : w.menuItems)
        if (action->isVisible() && !action->isSeparator() && !known.count(Key(-2, name)))
            missing.push_back("menu item " + name);
    return missing;
}

// Every text the program asked its vocabulary for is in the data folder:
// no lookup since the window was made (its pages, trees, menus and the
// windows the walk opened) fell through to "NO TEXT"; no text, hint, tree
// item or box item of the window shows it; no menu offers an item captioned
// "?", the language file's word for a text it does not give.
void EveryTextGiven(TpaaikkunaFRM& w)
{
    // Every result kind of the diagrams page with each of its entries, as
    // the page's boxes choose them.
    if (w.PageControl1->isVisibleTo(&w) && w.PageControl1->isTabVisible(TpaaikkunaFRM::DiagramsPage)) {
        w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DiagramsPage);
        QCoreApplication::processEvents();
        for (int kind = 0; kind < w.TuloslajiCB->count(); ++kind) {
            w.TuloslajiCB->setCurrentIndex(kind);
            emit w.TuloslajiCB->activated(kind);
            for (int entry = 0; entry < w.KTorKYCB->count(); ++entry) {
                w.KTorKYCB->setCurrentIndex(entry);
                emit w.KTorKYCB->activated(entry);
            }
        }
        QCoreApplication::processEvents();
    }
    for (const KieliSanasto::Missing& m : w.Project().vocabulary.TakeMissing())
        ADD_FAILURE() << (m.list == 1 ? "lang001.dat" : "lang101.dat") << " lacks row " << m.row << " of group "
                      << m.group;
    const auto noText = [](const QString& text) { return text.contains("NO TEXT"); };
    for (QWidget* c : w.findChildren<QWidget*>()) {
        const std::string where = ClassOf(c) + " " + c->objectName().toStdString();
        EXPECT_FALSE(noText(c->toolTip())) << where;
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            EXPECT_FALSE(noText(b->text())) << where;
        else if (auto* label = qobject_cast<QLabel*>(c))
            EXPECT_FALSE(noText(label->text())) << where;
        else if (auto* box = qobject_cast<QComboBox*>(c)) {
            for (int i = 0; i < box->count(); ++i)
                EXPECT_FALSE(noText(box->itemText(i))) << where;
        } else if (auto* tree = qobject_cast<QTreeWidget*>(c)) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                EXPECT_FALSE(noText((*it)->text(0)) || noText((*it)->toolTip(0))) << where << ": "
                                                                                   << (*it)->text(0).toStdString();
        } else if (auto* list = qobject_cast<QListWidget*>(c)) {
            for (int i = 0; i < list->count(); ++i)
                EXPECT_FALSE(noText(list->item(i)->text())) << where;
        } else if (auto* edit = qobject_cast<QTextEdit*>(c))
            EXPECT_FALSE(noText(edit->toPlainText())) << where;
        else if (auto* tabs = qobject_cast<QTabBar*>(c)) {
            for (int i = 0; i < tabs->count(); ++i)
                EXPECT_FALSE(noText(tabs->tabText(i))) << where;
        }
    }
    EXPECT_FALSE(noText(w.windowTitle()));
    for (QAction* menu : w.menuBar()->actions())
        EXPECT_FALSE(noText(menu->text()) || menu->text() == "?") << menu->objectName().toStdString();
    for (const auto& [name, action] : w.menuItems) {
        if (action->isVisible() && !action->isSeparator()) {
            EXPECT_FALSE(noText(action->text()) || action->text() == "?" || action->text().isEmpty())
                << "menu item " << name << ": " << action->text().toStdString();
        }
    }
}

} // namespace

TEST(ControlWalk, EveryVisibleControlIsEnabledByItsRuleAndDoesItsJob)
{
    // The model is opened from a copy: Save writes it back.
    OpenedFloorBeam opened;
    ProgramHome& home = opened.home;
    const std::string& folder = opened.folder;
    TpaaikkunaFRM& w = *opened.window;
    // The program's templates window, as it sets it.
    w.chooseTemplate = [&w](int type) {
        std::string chosen = "?";
        TValmismallitFRMView chooser(&w, w.Project(), &chosen, type);
        return chooser.exec() == QDialog::Accepted && chosen.size() >= 4 ? chosen : std::string();
    };
    ASSERT_TRUE(ShowWith70x245(w));
    // The report generator beside the program, as the program ships.
    std::filesystem::copy_file(FOLIVEX_BINARY, home.dir.file("Folivex/folivex"));
    w.resize(1200, 900);
    QCoreApplication::processEvents();

    const std::vector<Row> rows = FloorBeamRows();

    // Every visible control of every page, the frame and the menus is in
    // the table.
    std::set<std::string> known;
    for (const Row& r : rows)
        known.insert(Key(r.page, r.name));
    for (const std::string& missing : Unlisted(w, known))
        ADD_FAILURE() << missing << " is not in the walk";
    for (QAction* menu : w.menuBar()->actions())
        EXPECT_TRUE(menu->isVisible() && menu->isEnabled()) << menu->text().toStdString();

    // The walk.
    ModalWatch watch;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.page >= 0 && w.PageControl1->currentIndex() != r.page) {
            // The page is turned to by its tab, as a user does.
            QTabBar* tabs = w.PageControl1->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(r.page).center());
            QCoreApplication::processEvents();
            ASSERT_EQ(w.PageControl1->currentIndex(), r.page)
                << (home.dialogs.messages.empty() ? "" : home.dialogs.messages.back().text);
        }
        const std::string name = r.name;
        const auto slash = name.find('/');
        QObject* control = Find(w, r.page, name.substr(0, slash));
        ASSERT_NE(control, nullptr);
        if (r.before)
            r.before(home, folder, w);
        if (auto* widget = qobject_cast<QWidget*>(control)) {
            EXPECT_TRUE(widget->isVisibleTo(&w));
        }
        const bool enabled = qobject_cast<QAction*>(control) ? static_cast<QAction*>(control)->isEnabled()
                                                              : static_cast<QWidget*>(control)->isEnabled();
        ASSERT_EQ(enabled, r.enabled);
        // What an earlier control left pending (a layout, a deferred
        // repaint) is done before this control is judged.
        std::string looks = Looks(w);
        for (int turn = 0; turn < 50; ++turn) {
            QCoreApplication::processEvents();
            std::string now = Looks(w);
            if (now == looks)
                break;
            looks = std::move(now);
        }
        const Observed before = Take(w, home, watch);
        int undo = 0;
        if (slash != std::string::npos) {
            const int item = std::atoi(name.c_str() + slash + 1);
            QTimer::singleShot(0, [item] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    QList<QAction*> shown;
                    for (QAction* a : menu->actions())
                        if (a->isVisible() && !a->isSeparator())
                            shown << a;
                    menu->setActiveAction(shown.value(item));
                    QTest::keyClick(menu, Qt::Key_Return);
                }
            });
            emit static_cast<QWidget*>(control)->customContextMenuRequested(QPoint(5, 5));
        } else {
            undo = Click(control);
        }
        QCoreApplication::processEvents();
        const Observed after = Take(w, home, watch);
        if (!r.enabled) {
            EXPECT_EQ(Explain(before, after), Explain(before, before)) << "a disabled control did something";
            continue;
        }
        EXPECT_TRUE(Happened(r, before, after, folder)) << Explain(before, after);
        // Boxes and switches go back to the example's state.
        if (undo && r.before)
            r.before(home, folder, w);
        if (undo)
            QTest::keyClick(static_cast<QWidget*>(control), Qt::Key(undo));
        else if (qobject_cast<QCheckBox*>(control) || IsCheckList(control) ||
                 (qobject_cast<QToolButton*>(control) && static_cast<QToolButton*>(control)->isCheckable() &&
                  r.page != -1))
            Click(control);
        QCoreApplication::processEvents();
        if (r.reselect) {
            ProfiiliVektori& profiles = w.Project().profiles;
            profiles.activeRow = profiles.FindByName("70x245");
            w.RefreshDesignPage();
        }
        home.dialogs.answers.clear();
        home.dialogs.files.clear();
    }

    // The windows reached: every button they show is enabled or has its
    // rule, and every push button has something behind it.
    // The controls a window disables by its own rule in the example's state.
    const std::set<std::pair<std::string, std::string>> disabledByRule = {
        // The slab and glued-profile libraries change only in superuser mode.
        {"GridLibraryWindowView", "Button1"},
    };
    for (const ModalWatch::Control& c : ModalWatch::Seen()) {
        EXPECT_TRUE(c.answers) << c.window << ": " << c.name << " does nothing";
        EXPECT_TRUE(c.enabled || disabledByRule.count({c.window, c.name}))
            << c.window << ": " << c.name << " is disabled";
    }
    EveryTextGiven(w);
}

// Change project answered "keep the model": the project box shows the
// project now active all the same.
TEST(ControlWalk, ChangedProjectShowsInTheProjectBox)
{
    ProgramHome home;
    testutil::TempDir out;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWith70x245(w));
    std::filesystem::create_directories(out.path() + "/joists");
    home.dialogs.files = {out.path() + "/joists/project.prj"};
    home.dialogs.answers = {platform::AnswerNo};
    const double spacing = w.Project().geometry.spacing;
    w.menuItems["Vaihdaprojektia1"]->trigger();
    EXPECT_EQ(w.ProjectFolderCB->currentText().toStdString(), out.path() + "/joists");
    EXPECT_EQ(w.ProjectFolderCB->count(), 2);
    // The model stayed.
    EXPECT_EQ(w.Project().geometry.spacing, spacing);
    EXPECT_EQ(w.ShownInputFileName(), FloorBeam);
}

// The spacing box steps on from the spacing it shows: the list runs from
// 50 mm in steps of 50 mm, so the arrow down from 600 gives 650 and the
// arrow up 550.
TEST(ControlWalk, SpacingBoxStepsFromTheShownSpacing)
{
    ProgramHome home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWith70x245(w));
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.Project().geometry.spacing, 600.0);
    ASSERT_EQ(w.KjakoCB_mitoitus->currentText().toStdString(), "600");
    w.KjakoCB_mitoitus->setFocus();
    QTest::keyClick(w.KjakoCB_mitoitus, Qt::Key_Down);
    EXPECT_EQ(w.Project().geometry.spacing, 650.0);
    QTest::keyClick(w.KjakoCB_mitoitus, Qt::Key_Up);
    QTest::keyClick(w.KjakoCB_mitoitus, Qt::Key_Up);
    EXPECT_EQ(w.Project().geometry.spacing, 550.0);
    EXPECT_EQ(w.KjakoCB_mitoitus->currentText().toStdString(), "550");
}

// ---- Every state a user can reach -------------------------------------

namespace {

// A state of the window a user can reach, made as a user makes it.
struct State {
    const char* name;
    // The program folder before the window is made.
    std::function<void(ProgramHome&)> prepare;
    // The clicks and calls that lead there from the opened example.
    std::function<void(ProgramHome&, TpaaikkunaFRM&)> reach;
    // What holds in the state besides the walk.
    std::function<void(ProgramHome&, TpaaikkunaFRM&)> check;
    // The window's start arguments (none: the opened example).
    std::vector<std::string> arguments = {};
};

// Appends lines to the copy's language file.
void AddLanguageLines(ProgramHome& home, const std::vector<std::string>& lines)
{
    std::ofstream out(home.dir.file("EC5_EN/lang001.dat"), std::ios::app);
    out << "\n";
    for (const auto& line : lines)
        out << line << "\n";
}

// Sets a numbered setting in the copy's model file.
void SetModelSetting(ProgramHome& home, int number, int value)
{
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(home.dir.file("EC5_EN/model001.dat"), lines), 0);
    std::vector<std::string> out;
    const std::string key = std::to_string(number) + ";";
    for (const auto& line : lines) {
        if (line.rfind(key, 0) == 0)
            continue;
        out.push_back(line);
        if (line == "417;0")
            out.push_back(key + std::to_string(value));
    }
    ASSERT_EQ(textfile::writeLinesAtomic(home.dir.file("EC5_EN/model001.dat"), out), 0);
}

// The design assistant program of the data folder (language group 14) in
// the given mode (P504): the window offers it in the File menu and on
// the top bar.
std::function<void(ProgramHome&)> AssistantInMode(int mode)
{
    return [mode](ProgramHome& home) {
        AddLanguageLines(home, {"[ ==== 14 ==== ]", "assistant/helper.exe", "assistant", "--from veltrano ",
                                "The design assistant is working on the member"});
        const std::string program = home.dir.file("assistant/helper");
        std::filesystem::create_directories(home.dir.file("assistant"));
        std::ofstream(program) << "#!/bin/sh\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        SetModelSetting(home, 504, mode);
    };
}

// The File menu's design assistant, as a user starts it.
void StartAssistant(ProgramHome& home, TpaaikkunaFRM& w)
{
    QAction* item = w.menuItems.at("Designassistant1");
    ASSERT_TRUE(item->isVisible() && item->isEnabled());
    const std::size_t started = home.launcher.started.size();
    item->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(home.launcher.started.size(), started + 1) << "the assistant did not start";
}

// A call of the assistant program for this instance, taken by the poll:
// its jobs and any data groups.
void PolledCall(ProgramHome& home, TpaaikkunaFRM& w, const std::string& jobs, const std::string& groups = "")
{
    home.clipboard.SetText("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Assistant\n[ ==== 21 ==== ]\n" + jobs +
                           groups + "[ ==== 301 ==== ]\n1\n[ ==== 999 ==== ]\n");
    ASSERT_TRUE(static_cast<platform::ManualTimer&>(*w.Timer1).Fire());
    QCoreApplication::processEvents();
}

// The top-bar button of a structure type, answered as given.
std::function<void(ProgramHome&, TpaaikkunaFRM&)> TypeButton(const char* name, int answer)
{
    return [name, answer](ProgramHome& home, TpaaikkunaFRM& w) {
        auto* button = w.findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr);
        home.dialogs.answers = {answer, answer};
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QCoreApplication::processEvents();
        home.dialogs.answers.clear();
        ASSERT_TRUE(button->isChecked()) << name;
    };
}

// The pages are there and every menu works.
void PagesAndMenusServe(ProgramHome&, TpaaikkunaFRM& w)
{
    EXPECT_TRUE(w.PageControl1->isVisibleTo(&w));
    EXPECT_TRUE(w.Panel60->isVisibleTo(&w));
    EXPECT_TRUE(w.Panel20->isVisibleTo(&w));
    for (QAction* menu : w.menuBar()->actions())
        EXPECT_TRUE(menu->isVisible() && menu->isEnabled()) << menu->text().toStdString();
    for (QMenu* menu : {w.Tiedosto1, w.Tietokannat1, w.Asetukset1, w.Ohje1})
        EXPECT_TRUE(menu->isEnabled()) << menu->objectName().toStdString();
}

const auto TurnToDesign = [](ProgramHome&, TpaaikkunaFRM& w) {
    QTabBar* tabs = w.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(TpaaikkunaFRM::DesignPage).center());
    QCoreApplication::processEvents();
};

// An automation start by the clipboard: the call opens a copy of the
// floor-beam example (job 43) and designs it; then the window is the user's.
void StartedByACall(ProgramHome& home)
{
    const std::string model = home.dir.file("called-floor-beam.s01");
    std::filesystem::copy_file(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", model);
    home.clipboard.SetText("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n101\n43\n1\n"
                           "502\n[ ==== 101 ==== ]\n1=1\n41=" + model + "\n[ ==== 301 ==== ]\n11\n[ ==== 999 ==== ]\n");
}

// After the call the window asks as at an interactive start: a type button
// asks before it discards the model, and the close asks with a way out.
void AsksAsAnInteractiveWindow(ProgramHome& home, TpaaikkunaFRM& w)
{
    EXPECT_EQ(home.clipboard.Text().rfind("VELTRANO DATA EXCHANGE\n1\n2\n", 0), 0u) << "the call was not answered";
    EXPECT_FALSE(home.dialogs.AutomationMode());
    QELPUU_data& p = w.Project();
    const double span = p.geometry.spanLength;
    const std::size_t hidden = home.dialogs.suppressed.size();
    std::size_t asked = home.dialogs.messages.size();
    home.dialogs.answers = {platform::AnswerNo};
    auto* column = w.findChild<QToolButton*>("Rakenne3BTN");
    ASSERT_NE(column, nullptr);
    QTest::mouseClick(column, Qt::LeftButton, Qt::NoModifier, column->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(home.dialogs.messages.size(), asked + 1) << "the type button asked nothing";
    EXPECT_EQ(p.structureType, 1);
    EXPECT_EQ(p.geometry.spanLength, span);
    asked = home.dialogs.messages.size();
    home.dialogs.answers = {platform::AnswerCancel};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(home.dialogs.messages.size(), asked + 1) << "the close asked nothing";
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(home.dialogs.suppressed.size(), hidden);
}

const State States[] = {
    {"FireDesign", nullptr,
     [](ProgramHome& h, TpaaikkunaFRM& w) {
         TurnToDesign(h, w);
         QTest::mouseClick(w.FireCheck, Qt::LeftButton, Qt::NoModifier, QPoint(6, w.FireCheck->height() / 2));
         ASSERT_TRUE(w.FireCheck->isChecked());
     },
     [](ProgramHome&, TpaaikkunaFRM& w) { EXPECT_TRUE(w.PaloAseBTN->isEnabled()); }},
    {"RoofBeam", nullptr, TypeButton("Rakenne2BTN", platform::AnswerYes), PagesAndMenusServe},
    {"PitchedRoofBeam", nullptr, TypeButton("Rakenne2bBTN", platform::AnswerYes), PagesAndMenusServe},
    {"TaperedRoofBeam", nullptr,
     [](ProgramHome& h, TpaaikkunaFRM& w) {
         TypeButton("Rakenne2cBTN", platform::AnswerYes)(h, w);
         TurnToDesign(h, w);
     },
     [](ProgramHome&, TpaaikkunaFRM& w) {
         // The shape button is the tapered beam's section: nothing of its
         // panel lies over it, so a click anywhere on it reaches it.
         QPushButton* shape = w.PLbtn_mitoitus;
         EXPECT_TRUE(shape->isVisibleTo(&w));
         QWidget* panel = shape->parentWidget();
         const QRect r = shape->geometry().adjusted(1, 1, -2, -2);
         for (const QPoint& at : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
             EXPECT_EQ(panel->childAt(at), shape) << at.x() << "," << at.y();
         EXPECT_GT(shape->width(), 100);
     }},
    {"Column", nullptr, TypeButton("Rakenne3BTN", platform::AnswerYes), PagesAndMenusServe},
    // The own structure keeps the member ("Yes" to the first question).
    {"OwnStructure", nullptr, TypeButton("Rakenne4BTN", platform::AnswerYes),
     [](ProgramHome&, TpaaikkunaFRM& w) { EXPECT_TRUE(w.MalliPuu->isVisibleTo(&w)); }},
    // The calculation trace: the calculation model's page and its tools.
    {"TraceMode",
     [](ProgramHome& h) { std::ofstream(h.dir.file("EC5_EN/TQ_user.dat")) << "1\n"; },
     nullptr,
     [](ProgramHome&, TpaaikkunaFRM& w) {
         EXPECT_TRUE(w.PageControl1->isTabVisible(TpaaikkunaFRM::ModelPage));
     }},
    // The design assistant in each mode that keeps the window: 1 starts
    // it; 3 and 4 poll for its calls (3 minimised); 5 hands it the window.
    {"AssistantMode1", AssistantInMode(1), StartAssistant, PagesAndMenusServe},
    {"AssistantMode3", AssistantInMode(3), StartAssistant,
     [](ProgramHome&, TpaaikkunaFRM& w) { EXPECT_EQ(w.PollState(), 1); }},
    {"AssistantMode4", AssistantInMode(4), StartAssistant,
     [](ProgramHome&, TpaaikkunaFRM& w) {
         EXPECT_EQ(w.PollState(), 1);
         EXPECT_TRUE(w.Panel59->isVisibleTo(&w));
     }},
    {"AssistantMode5", AssistantInMode(5), StartAssistant,
     [](ProgramHome&, TpaaikkunaFRM& w) {
         EXPECT_EQ(w.PollState(), 1);
         EXPECT_FALSE(w.Panel60->isVisibleTo(&w));
         EXPECT_FALSE(w.Tiedosto1->isEnabled());
         // The page area shows the assistant's caption (row 4) in its middle.
         QCoreApplication::processEvents();
         EXPECT_EQ(w.Panel55Caption->text().toStdString(), "The design assistant is working on the member");
         EXPECT_EQ(w.Panel55->childAt(w.Panel55->rect().center()), w.Panel55Caption);
     }},
    // Job 606 gives back what each mode took.
    {"Job606AfterMode4", AssistantInMode(4),
     [](ProgramHome& h, TpaaikkunaFRM& w) {
         StartAssistant(h, w);
         PolledCall(h, w, "606\n601\n");
     },
     PagesAndMenusServe},
    {"Job606AfterMode5", AssistantInMode(5),
     [](ProgramHome& h, TpaaikkunaFRM& w) {
         StartAssistant(h, w);
         PolledCall(h, w, "606\n601\n");
     },
     PagesAndMenusServe},
    // An automation start whose call opened and designed the example.
    {"AutomationStart", StartedByACall, nullptr, AsksAsAnInteractiveWindow, {"clipboard"}},
    // Loads given by keyed lines of a call (note number 1 by default):
    // the loads tree tells each load's note.
    {"KeyedLoads", AssistantInMode(4),
     [](ProgramHome& h, TpaaikkunaFRM& w) {
         StartAssistant(h, w);
         PolledCall(h, w, "200=201\n8\n601\n",
                    "[ ==== 201 ==== ]\n201=Keyed point;3;2700;5\n301=Keyed line;3;1;0;1000;1.5;1.5;3\n");
     },
     [](ProgramHome&, TpaaikkunaFRM& w) {
         const KieliSanasto& words = w.Project().vocabulary;
         EXPECT_FALSE(w.KuormaPuu->findItems(QString::fromStdString(words.GetText(444, 1)),
                                             Qt::MatchExactly | Qt::MatchRecursive)
                          .isEmpty());
         EXPECT_FALSE(w.KuormaPuu->findItems(QString::fromStdString(words.GetText(444, 3)),
                                             Qt::MatchExactly | Qt::MatchRecursive)
                          .isEmpty());
     }},
    // Own templates offered (P501 = 1): the File menu's item to save one.
    {"OwnTemplates", [](ProgramHome& h) { SetModelSetting(h, 501, 1); }, nullptr,
     [](ProgramHome&, TpaaikkunaFRM& w) {
         QAction* item = w.menuItems.at("Tallennaomaksimallipohjaksi1");
         EXPECT_TRUE(item->isVisible());
         EXPECT_EQ(item->text().toStdString(), w.Project().vocabulary.GetText(101, 8));
     }},
    // A call taken by the poll, which asks to go on polling.
    {"PolledCall", AssistantInMode(4),
     [](ProgramHome& h, TpaaikkunaFRM& w) {
         StartAssistant(h, w);
         PolledCall(h, w, "501\n601\n");
     },
     [](ProgramHome& h, TpaaikkunaFRM& w) {
         EXPECT_EQ(w.PollState(), 1);
         EXPECT_EQ(h.clipboard.Text().rfind("VELTRANO DATA EXCHANGE", 0), 0u);
     }},
};

// The controls met only outside the floor-beam example's normal state, with
// what a user does before their click.
const auto PickModelItem = [](ProgramHome&, const std::string&, TpaaikkunaFRM& w) {
    for (QTreeWidgetItemIterator it(w.MalliPuu); *it; ++it)
        if ((*it)->parent() && (*it)->childCount() == 0) {
            w.MalliPuu->setCurrentItem(*it);
            return;
        }
};
// A lateral support at mid-span, picked in the model tree (its last item):
// an item that Delete may take away.
const auto PickAddedLateralSupport = [](ProgramHome&, const std::string&, TpaaikkunaFRM& w) {
    QELPUU_data& p = w.Project();
    const char* name[] = {"Walked support"};
    int ints[2] = {2, 0};
    double reals[5] = {p.geometry.spanLength / 2.0, 0.0, 0.0, 0.0, 0.0};
    p.lateralSupports.AddRow(name, reals, ints);
    w.RefreshStartPage();
    QTreeWidgetItem* last = nullptr;
    for (QTreeWidgetItemIterator it(w.MalliPuu); *it; ++it)
        if ((*it)->parent() && (*it)->childCount() == 0)
            last = *it;
    if (last)
        w.MalliPuu->setCurrentItem(last);
};
const std::vector<Row> OtherStatesControls = {
    {TpaaikkunaFRM::DesignPage, "PLbtn_mitoitus", true, Does::Opens},  // the tapered beam's shape
    {TpaaikkunaFRM::StartPage, "ModelPuu", true, Does::Shows},         // the own structure's model
    {TpaaikkunaFRM::StartPage, "LisaaNappi_model", true, Does::Opens},
    {TpaaikkunaFRM::StartPage, "MuutaNappi_model", true, Does::Opens, "", PickModelItem},
    {TpaaikkunaFRM::StartPage, "PoistaNappi_model", true, Does::Shows, "", PickAddedLateralSupport},
    {TpaaikkunaFRM::LoadsPage, "PikaKuorma2bBTN", true, Does::Opens},  // the second quick load
    {-1, "Rakenne0BTN", true, Does::Launches},                           // the design assistant
    {-2, "Designassistant1", true, Does::Launches},
    {-2, "Tallennaomaksimallipohjaksi1", true, Does::Opens},  // own templates (P501 = 1)
    // The calculation trace's tools on the calculation model's page.
    {TpaaikkunaFRM::ModelPage, "Button2", true, Does::Shows},
    {TpaaikkunaFRM::ModelPage, "Button4", true, Does::Shows},
    {TpaaikkunaFRM::ModelPage, "Button5", true, Does::Shows},
    {TpaaikkunaFRM::ModelPage, "Button6", true, Does::Shows},
    {TpaaikkunaFRM::ModelPage, "Button7", true, Does::Shows},
    // Reading the setup files again starts a new model (without the traces
    // of the designs before): last.
    {TpaaikkunaFRM::ModelPage, "Button3", true, Does::Shows},
};

class ControlWalkInState : public ::testing::TestWithParam<State> {};

} // namespace

// In each state every visible control is one the walks know, is enabled,
// and a click on it (answered No where it asks) shows its effect.
TEST_P(ControlWalkInState, EveryVisibleControlDoesSomething)
{
    const State& state = GetParam();
    OpenedFloorBeam opened(state.prepare, state.arguments);
    ProgramHome& home = opened.home;
    TpaaikkunaFRM& w = *opened.window;
    ASSERT_TRUE(ShowWith70x245(w));
    w.resize(1200, 900);
    QCoreApplication::processEvents();
    if (state.reach)
        state.reach(home, w);
    if (HasFatalFailure())
        return;
    if (state.check)
        state.check(home, w);

    // The base table's rows: their names, and what a user does before
    // their click (picks an item, adds a hole).
    std::set<std::string> known;
    std::map<std::string, Row> rows;
    std::map<std::string, int> order;  // the walk goes in the tables' order
    std::vector<Row> all = FloorBeamRows();
    all.insert(all.end(), OtherStatesControls.begin(), OtherStatesControls.end());
    for (const Row& r : all) {
        known.insert(Key(r.page, r.name));
        rows.emplace(Key(r.page, r.name), r);
        order.emplace(Key(r.page, r.name), static_cast<int>(order.size()));
    }
    for (const std::string& missing : Unlisted(w, known))
        ADD_FAILURE() << missing << " is not in the walk";

    // The walk: each page a user can turn to, then the frame.
    ModalWatch watch;
    watch.closePopups = true;
    std::vector<std::pair<int, QWidget*>> controls;
    std::set<QWidget*> onPages;
    for (int page = 0; page < TpaaikkunaFRM::PageCount; ++page) {
        for (QWidget* c : w.pages[page]->findChildren<QWidget*>())
            onPages.insert(c);
        if (w.PageControl1->isVisibleTo(&w) && w.PageControl1->isTabVisible(page))
            controls.push_back({page, nullptr});
    }
    for (QWidget* c : VisibleControls(&w, &w))
        if (!onPages.count(c))
            controls.push_back({-1, c});
    std::vector<std::pair<int, QWidget*>> walk;
    for (const auto& [page, frame] : controls) {
        if (frame) {
            walk.push_back({page, frame});
            continue;
        }
        QTabBar* tabs = w.PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
        QCoreApplication::processEvents();
        std::vector<QWidget*> shown = VisibleControls(w.pages[page], &w);
        std::stable_sort(shown.begin(), shown.end(), [&order, page = page](QWidget* a, QWidget* b) {
            const auto rank = [&](QWidget* c) {
                auto it = order.find(Key(page, c->objectName().toStdString()));
                return it == order.end() ? 1 << 20 : it->second;
            };
            return rank(a) < rank(b);
        });
        for (QWidget* c : shown)
            walk.push_back({page, c});
    }
    for (const auto& [page, c] : walk) {
        const std::string name = c->objectName().toStdString();
        SCOPED_TRACE(std::string(state.name) + ": " + name);
        if (page >= 0 && w.PageControl1->currentIndex() != page) {
            QTabBar* tabs = w.PageControl1->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
            QCoreApplication::processEvents();
        }
        if (!c->isVisibleTo(&w))
            continue;  // an earlier click took it away (a type's own buttons)
        // The fire design's boxes and buttons wait for its box.
        const bool fireControl = name == "PaloAseBTN" || (name.rfind("Fire", 0) == 0 && name != "FireCheck");
        EXPECT_TRUE(c->isEnabled() || (fireControl && !w.FireCheck->isChecked())) << "disabled";
        if (!c->isEnabled())
            continue;
        // Questions are answered No: the state stays.
        home.dialogs.answers = {platform::AnswerNo, platform::AnswerNo, platform::AnswerNo};
        if (auto row = rows.find(Key(page, name)); row != rows.end() && row->second.before)
            row->second.before(home, opened.folder, w);
        if (!c->isVisibleTo(&w))
            continue;
        // A radio button already chosen, or a box with nothing else to
        // choose, stays as it is.
        auto* radio = qobject_cast<QRadioButton*>(c);
        auto* box = qobject_cast<QComboBox*>(c);
        const bool staysByNature = (radio && radio->isChecked()) || (box && box->count() < 2);
        const Observed before = Take(w, home, watch);
        const int undo = Click(c);
        QCoreApplication::processEvents();
        const Observed after = Take(w, home, watch);
        const bool stayedDown = qobject_cast<QToolButton*>(c) && page == -1 && static_cast<QToolButton*>(c)->isChecked();
        const bool happened = stayedDown || staysByNature || after.windows.size() > before.windows.size() ||
                              after.messages > before.messages || after.fileDialogs > before.fileDialogs ||
                              after.launched > before.launched || after.clipboard != before.clipboard ||
                              after.designRuns > before.designRuns || after.page != before.page ||
                              after.looks != before.looks;
        EXPECT_TRUE(happened) << Explain(before, after);
        if (undo)
            QTest::keyClick(c, Qt::Key(undo));
        else if (qobject_cast<QCheckBox*>(c) || IsCheckList(c) ||
                 (qobject_cast<QToolButton*>(c) && static_cast<QToolButton*>(c)->isCheckable() && page != -1))
            Click(c);
        QCoreApplication::processEvents();
        home.dialogs.answers.clear();
        home.dialogs.files.clear();
    }
    EveryTextGiven(w);
}

INSTANTIATE_TEST_SUITE_P(EveryState, ControlWalkInState, ::testing::ValuesIn(States),
                         [](const ::testing::TestParamInfo<State>& info) { return std::string(info.param.name); });

// Every editable box of the window takes a value typed into it, the keys
// sent to the box as a user's keys are, in every state that shows it: the
// design runs with the typed value; a value the box does not allow is
// refused and the value in force comes back.
TEST_P(ControlWalkInState, EditableBoxesTakeTypedValues)
{
    const State& state = GetParam();
    OpenedFloorBeam opened(state.prepare, state.arguments);
    ProgramHome& home = opened.home;
    TpaaikkunaFRM& w = *opened.window;
    ASSERT_TRUE(ShowWith70x245(w));
    if (state.reach)
        state.reach(home, w);
    if (HasFatalFailure())
        return;
    for (int page = 0; page < TpaaikkunaFRM::PageCount; ++page) {
        if (!w.PageControl1->isVisibleTo(&w) || !w.PageControl1->isTabVisible(page))
            continue;
        QTabBar* tabs = w.PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
        QCoreApplication::processEvents();
        for (QWidget* c : VisibleControls(w.pages[page], &w)) {
            auto* box = qobject_cast<QComboBox*>(c);
            if (!box || !box->isEditable() || !box->isEnabled())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            ASSERT_EQ(box, w.KjakoCB_mitoitus) << "a new editable box: give it its typed value here";
            const int runs = w.DesignRuns().started;
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "725");
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(w.Project().geometry.spacing, 725.0);
            EXPECT_GT(w.DesignRuns().started, runs);
            // Letters are refused, and the spacing in force comes back.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "abc");
            QTest::keyClick(box, Qt::Key_Tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(w.Project().geometry.spacing, 725.0);
            EXPECT_EQ(box->currentText().toStdString(), "725");
        }
    }
}
