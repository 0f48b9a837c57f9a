// Every visible text of the main window fits its control: at the window's
// default size and the application's default font, no button, label or tab
// of any page shows a text wider than the room the control gives it.
#include "testapp.h"
#include "TpaaikkunaFRM.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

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
        const int room = ButtonRoom(b);
        if (need > room)
            cut.push_back(Describe(b, b->text(), need, room));
    }
    for (QLabel* l : top->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        const int need = TextWidth(l->fontMetrics(), l->text()) + 2 * l->margin() + l->indent() * (l->indent() > 0);
        const int room = l->contentsRect().width();
        if (need > room)
            cut.push_back(Describe(l, l->text(), need, room));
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

TEST(LabelFit, EveryVisibleTextOfEveryPageFitsItsControlAtTheDefaultSize)
{
    ProgramHome home;
    TpaaikkunaFRM window({});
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

} // namespace
