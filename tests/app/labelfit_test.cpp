// Every visible text of the main window and of every window it opens fits
// its control: at the window's default size and the application's default
// font, no button, label, box, list or tab of any page shows a text wider
// than the room the control gives it.
#include "testapp.h"
#include "GridLibraryWindowView.h"
#include "TAboutFRM.h"
#include "TAsetuksetFRMView.h"
#include "TFireFRMView.h"
#include "THangerFRMView.h"
#include "TKTjaKYFRM.h"
#include "TKTjaKYFRMView.h"
#include "TKYuusiFRM.h"
#include "TKYuusiFRMView.h"
#include "TKuormatFRMView.h"
#include "TLicenseFRM.h"
#include "TLoadCaseFRM.h"
#include "TLoadCaseFRMView.h"
#include "TLoadCombFRM.h"
#include "TLoadCombFRMView.h"
#include "TLoadValintaFRM.h"
#include "TLoadValintaFRMView.h"
#include "TMAtDBvalintaFRMView.h"
#include "TMitAseFRMView.h"
#include "TPikarakenneFRMView.h"
#include "TProfiilitFRMView.h"
#include "TProjektiTiedotFRMView.h"
#include "TRakenneFRM.h"
#include "TSuperUserFRMView.h"
#include "TValmismallitFRMView.h"
#include "TpaaikkunaFRM.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The widest line of a text as drawn: a mnemonic '&' takes no room.
int TextWidth(const QFontMetrics& fm, QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

std::string Describe(const QWidget* w, const QString& text, int need, int room)
{
    return (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString()) +
           " \"" + text.toStdString() + "\": needs " + std::to_string(need) + " px, has " + std::to_string(room);
}

// How much of a widget's width its parents let show, from its left edge: a
// control laid out past its window's or parent's right edge is cut there.
int ShownWidth(const QWidget* w)
{
    const int x = w->mapTo(w->window(), QPoint(0, 0)).x();
    int right = w->width();
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        right = std::min(right, a->mapTo(w->window(), QPoint(0, 0)).x() - x + a->width());
        if (a->isWindow())
            break;
    }
    return right;
}

// The room a button leaves its text: the contents rectangle its style
// draws the label in, less the icon beside the text.
int ButtonRoom(const QAbstractButton* b)
{
    const QStyle* style = b->style();
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (qobject_cast<const QCheckBox*>(b))
        return style->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width();
    if (qobject_cast<const QRadioButton*>(b))
        return style->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width();
    int room = 0;
    if (const auto* push = qobject_cast<const QPushButton*>(b)) {
        if (push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        if (push->isDefault() || push->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        // The label keeps the style's button margin from the bevel.
        room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width() -
               style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    } else {
        room = b->contentsRect().width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    }
    if (!b->icon().isNull()) {
        const auto* tool = qobject_cast<const QToolButton*>(b);
        if (!tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            room -= b->iconSize().width() + 4;
    }
    return room;
}

// Every visible text of the window's current state that does not fit.
void CollectCutTexts(QWidget* top, std::vector<std::string>& cut)
{
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty() || b->width() <= 0)
            continue;
        if (const auto* tool = qobject_cast<QToolButton*>(b); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;
        // The scroll arrows and close buttons of tab bars carry no text.
        const int need = TextWidth(b->fontMetrics(), b->text());
        const int room = std::min(ButtonRoom(b), ShownWidth(b) - (b->width() - ButtonRoom(b)));
        if (need > room)
            cut.push_back(Describe(b, b->text(), need, room));
    }
    for (QLabel* l : top->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        const int need = TextWidth(l->fontMetrics(), l->text()) + 2 * l->margin() + l->indent() * (l->indent() > 0);
        const int room = std::min(l->contentsRect().width(), ShownWidth(l) - l->contentsRect().left());
        if (need > room)
            cut.push_back(Describe(l, l->text(), need, room));
    }
    // A group box's title runs along its top frame: the title and the
    // check box before it need the box's width.
    for (QGroupBox* g : top->findChildren<QGroupBox*>()) {
        if (!g->isVisible() || g->title().isEmpty())
            continue;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const int need = label.left() + TextWidth(g->fontMetrics(), g->title());
        const int room = std::min(g->width(), ShownWidth(g));
        if (need > room)
            cut.push_back(Describe(g, g->title(), need, room));
    }
    // A tree's column is as wide as each shown item: its indent, picture,
    // text and the style's text margins; the tree scrolls sideways rather
    // than cut a text.
    for (QTreeWidget* t : top->findChildren<QTreeWidget*>()) {
        if (!t->isVisible())
            continue;
        const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        const int room = t->columnWidth(0);
        for (QTreeWidgetItemIterator it(t); *it; ++it) {
            QTreeWidgetItem* item = *it;
            bool shown = !item->isHidden();
            for (QTreeWidgetItem* a = item->parent(); a && shown; a = a->parent())
                shown = a->isExpanded();
            if (!shown || item->text(0).isEmpty())
                continue;
            const int left = t->visualItemRect(item).left() - t->header()->sectionViewportPosition(0);
            const int need = left + (item->icon(0).isNull() ? 0 : t->iconSize().width() + 4) +
                             TextWidth(t->fontMetrics(), item->text(0)) + margin;
            if (need > room)
                cut.push_back(Describe(t, item->text(0), need, room));
        }
    }
    // A combo box shows any of its items whole: the box's text field has
    // room for the widest, and its open list is as wide as that.
    for (QComboBox* box : top->findChildren<QComboBox*>()) {
        if (!box->isVisible() || box->count() == 0)
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.editable = box->isEditable();
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
        // The style draws the text a pixel in from either side of the field.
        const int room = std::min(field.width() - 2, ShownWidth(box) - field.left() - 2);
        int widest = 0;
        QString text;
        for (int i = 0; i < box->count(); ++i) {
            const int need = TextWidth(box->fontMetrics(), box->itemText(i)) +
                             (box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4);
            if (need > widest) {
                widest = need;
                text = box->itemText(i);
            }
        }
        if (widest > room)
            cut.push_back(Describe(box, text, widest, room));
        box->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView* list = box->view();
        const int listRoom = list->viewport()->width();
        for (int i = 0; i < box->count(); ++i) {
            const int need = list->visualRect(list->model()->index(i, box->modelColumn())).left() +
                             TextWidth(list->fontMetrics(), box->itemText(i));
            if (need > listRoom)
                cut.push_back(Describe(box, "list: " + box->itemText(i), need, listRoom));
        }
        box->hidePopup();
        QCoreApplication::processEvents();
    }
    for (QTabBar* bar : top->findChildren<QTabBar*>()) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const int need = TextWidth(bar->fontMetrics(), bar->tabText(i)) +
                             (bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4);
            const int room = bar->tabRect(i).width();
            if (need > room)
                cut.push_back(Describe(bar, bar->tabText(i), need, room));
        }
    }
}

// Every tab of every tab control of a window in turn, collecting the texts
// that do not fit on each.
void CollectOverTabs(QWidget* window, const std::string& where, std::vector<std::string>& cut)
{
    std::vector<std::string> found;
    CollectCutTexts(window, found);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || i == shown)
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            CollectCutTexts(window, found);
        }
        tabs->setCurrentIndex(shown);
        QCoreApplication::processEvents();
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (const std::string& c : found)
        cut.push_back(where + ": " + c);
}

// On a new project and on the floor-beam example, whose loads tree holds
// the long "Direction: ..." lines.
class PageFit : public ::testing::TestWithParam<const char*> {};

TEST_P(PageFit, EveryVisibleTextOfEveryPageFitsItsControlAtTheDefaultSize)
{
    ProgramHome home;
    const std::string file = GetParam();
    TpaaikkunaFRM window(file.empty() ? std::vector<std::string>{}
                                      : std::vector<std::string>{std::string(VELTRANO_EXAMPLES) + "/" + file});
    ASSERT_TRUE(ShowAndWait(window));
    std::vector<std::string> cut;
    for (int page = 0; page < window.PageControl1->count(); ++page) {
        if (!window.PageControl1->isTabVisible(page))
            continue;
        window.PageControl1->setCurrentIndex(page);
        QCoreApplication::processEvents();
        std::vector<std::string> onPage;
        CollectCutTexts(&window, onPage);
        for (const std::string& c : onPage)
            cut.push_back("page " + window.PageControl1->tabText(page).toStdString() + ": " + c);
    }
    std::string all;
    for (const std::string& c : cut)
        all += c + "\n";
    EXPECT_TRUE(cut.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(LabelFit, PageFit, ::testing::Values("", "floor-beam.s01"));

// The windows the main window opens, each at the size it opens with, on
// the floor-beam example with a hole and a notch.
TEST(LabelFit, EveryVisibleTextOfEveryWindowFitsItsControlAtTheDefaultSize)
{
    ProgramHome home;
    TpaaikkunaFRM main({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(main));
    QELPUU_data& p = main.Project();
    AddOpenings(p, "H1");
    int result = 0, chosenCase = 0, chosenKind = 0;
    std::string path;
    TKYuusiFRM loads(p);
    TKTjaKYFRM caseAndCombinations(p);
    TLoadCaseFRM loadCase(p, 0);
    TLoadCombFRM combination(p, -1, 0);
    TLoadValintaFRM loadModels(p);

    using Make = std::function<std::unique_ptr<QWidget>()>;
    std::vector<std::pair<std::string, Make>> windows = {
        {"analysis options", [&] { return std::make_unique<TAsetuksetFRMView>(&main, p, 0); }},
        {"vibration settings", [&] { return std::make_unique<TAsetuksetFRMView>(&main, p, 1); }},
        {"general settings", [&] { return std::make_unique<TAsetuksetFRMView>(&main, p, 2); }},
        {"fire design", [&] { return std::make_unique<TFireFRMView>(&main, p, 2); }},
        {"tapered beam shape", [&] { return std::make_unique<TFireFRMView>(&main, p, 1); }},
        {"project information", [&] { return std::make_unique<TProjektiTiedotFRMView>(&main, p); }},
        {"superuser", [&] { return std::make_unique<TSuperUserFRMView>(&main, p); }},
        {"templates", [&] { return std::make_unique<TValmismallitFRMView>(&main, p, nullptr, 0); }},
        {"section library", [&] { return std::make_unique<TProfiilitFRMView>(&main, p, 1); }},
        {"slab library",
         [&] { return std::make_unique<GridLibraryWindowView>(&main, p, GridLibraryWindowView::Kind::Slab, 1); }},
        {"glued library",
         [&] { return std::make_unique<GridLibraryWindowView>(&main, p, GridLibraryWindowView::Kind::Glued, 1); }},
        {"hanger", [&] { return std::make_unique<THangerFRMView>(&main, p, -1); }},
        {"database choice",
         [&] { return std::make_unique<TMAtDBvalintaFRMView>(&main, p, 1, 0, result, path); }},
        {"about", [&] { return std::make_unique<TAboutFRM>(&main, &p); }},
        {"agreement", [&] { return std::make_unique<TLicenseFRM>(&main, &result, &p); }},
        {"add load", [&] { return std::make_unique<TKuormaLisaaFRMView>(&main, chosenCase, chosenKind, p); }},
        {"load cases and combinations", [&] { return std::make_unique<TKYuusiFRMView>(loads, &main); }},
        {"case and combination table", [&] { return std::make_unique<TKTjaKYFRMView>(caseAndCombinations, &main); }},
        {"load case", [&] { return std::make_unique<TLoadCaseFRMView>(loadCase, &main); }},
        {"load combination", [&] { return std::make_unique<TLoadCombFRMView>(combination, &main); }},
        {"load models", [&] { return std::make_unique<TLoadValintaFRMView>(loadModels, &main); }},
    };
    for (int page : {1, 2, 3, 4, 11, 12, 13, 14})
        windows.push_back({"design settings " + std::to_string(page),
                           [&, page] { return std::make_unique<TMitAseFRMView>(&main, p, page); }});
    for (int kind = 1; kind <= 4; ++kind)
        windows.push_back({"load kind " + std::to_string(kind),
                           [&, kind] { return std::make_unique<TKuormatFRMView>(&main, 0, -1, kind, p); }});
    // Member, support, lateral support, hole, notch, hinge, user point; the
    // member, the hole and the notch as they are, the others new.
    for (int mode = 1; mode <= 7; ++mode)
        windows.push_back({"structure dialog " + std::to_string(mode), [&, mode] {
                               const int row = mode == 1 || mode == 4 || mode == 5 ? 0 : -1;
                               return std::make_unique<TRakenneFRM>(&main, row, mode, p);
                           }});
    for (int kind : {1, 2, 3, 4, 5, 6, 11})
        windows.push_back({"wizard " + std::to_string(kind),
                           [&, kind] { return std::make_unique<TPikarakenneFRMView>(&main, p, kind, result, 1); }});

    std::vector<std::string> cut;
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> window = make();
        window->show();
        QCoreApplication::processEvents();
        CollectOverTabs(window.get(), name, cut);
        window->close();
        QCoreApplication::processEvents();
    }
    std::string all;
    for (const std::string& c : cut)
        all += c + "\n";
    EXPECT_TRUE(cut.empty()) << all;
}

} // namespace
