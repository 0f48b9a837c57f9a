// The structure dialog on Qt, offscreen, filled from the floor-beam example
// on a copy of the shipped data folder: the tab of each mode with the
// vocabulary's captions, the help picture, and OK through the view. The
// pictures are kept (renders/) for a look.
#include "Headless.h"
#include "QELPUU_data.h"
#include "TRakenneFRM.h"
#include "figurefixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

QApplication& App()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "veleditqt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QApplication::instance());
    if (!app)
        app = new QApplication(argc, argv);
    return *app;
}

// The texts of the shown widgets: the title, the visible tab, labels,
// buttons and list entries.
std::vector<QString> VisibleTexts(TRakenneFRM& dialog)
{
    std::vector<QString> texts{dialog.windowTitle()};
    for (int t = 0; t < dialog.PageControl1->count(); ++t)
        if (dialog.PageControl1->isTabVisible(t))
            texts.push_back(dialog.PageControl1->tabText(t));
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dialog))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull())
            texts.push_back(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts.push_back(b->text());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                texts.push_back(c->itemText(i));
    }
    return texts;
}

QImage Render(QWidget& widget, const std::string& name)
{
    widget.show();
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    QDir().mkpath(VELTRANO_RENDER_DIR);
    EXPECT_TRUE(image.save(QString(VELTRANO_RENDER_DIR) + "/" + QString::fromStdString(name) + ".png")) << name;
    widget.hide();
    return image;
}

// Colours in the picture: a blank panel has one.
int Colours(const QPixmap& picture)
{
    const QImage image = picture.toImage();
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

struct StructureDialogView : ::testing::Test {
    figuretest::FigureProject fixture;
    QELPUU_data& p = *fixture.project;
    platform::ScriptedDialogs dialogs;

    void SetUp() override
    {
        App();
        std::string message;
        ASSERT_GE(p.LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message), 0) << message;
        fixture.Hole(1200.0, 0, 80.0, 80.0, 0.0, "H1");
        fixture.Notch(1, 0.0, 60.0, 300.0);
    }
};

TEST_F(StructureDialogView, ModesShowTheirTabCaptionsAndPicture)
{
    const struct {
        int mode, row;
        const char* name;
        int group;  // of the tab caption
    } cases[] = {
        {1, -1, "structure_dialog_member", 602},
        {2, 0, "structure_dialog_support", 603},
        {5, -1, "structure_dialog_notch", 607},
        {4, 0, "structure_dialog_hole", 605},
        {7, -1, "structure_dialog_user_point", 609},
        {3, -1, "structure_dialog_lateral_support", 591},
        {6, -1, "structure_dialog_hinge", 608},
    };
    for (const auto& k : cases) {
        TRakenneFRM dialog(nullptr, k.row, k.mode, p, &dialogs);
        const QImage image = Render(dialog, k.name);
        EXPECT_GE(image.width(), 632) << k.name;
        int shown = 0;
        for (int t = 0; t < dialog.PageControl1->count(); ++t)
            shown += dialog.PageControl1->isTabVisible(t) ? 1 : 0;
        EXPECT_EQ(shown, 1) << k.name;
        EXPECT_EQ(dialog.PageControl1->currentIndex(), k.mode - 1) << k.name;
        EXPECT_EQ(dialog.PageControl1->tabText(k.mode - 1).toStdString(), p.vocabulary.GetText(k.group, 1));
        EXPECT_EQ(dialog.OKbutton->text().toStdString(), p.vocabulary.GetText(601, 2));
        for (const QString& text : VisibleTexts(dialog))
            EXPECT_FALSE(text.contains("NO TEXT")) << k.name << ": " << text.toStdString();
        EXPECT_GT(Colours(dialog.RakenneKuva->pixmap()), 2) << k.name << ": blank picture";
    }
}

TEST_F(StructureDialogView, OkThroughTheViewWritesTheSupport)
{
    const int before = p.geometry.rowCount;
    const double L = p.geometry.spanLength;
    TRakenneFRM dialog(nullptr, -1, 2, p, &dialogs);
    auto* position = static_cast<QComboBox*>(dialog.Control("ComboBox13"));
    EXPECT_EQ(position->currentText().toStdString(), dialog.Controller().c("ComboBox13").text);
    position->setEditText(QString::number(L / 2.0 + 500.0, 'f', 1));
    static_cast<QComboBox*>(dialog.Control("ComboBox14"))->setEditText("150");
    // The fixed type refreshes the picture and hides the spring.
    static_cast<QComboBox*>(dialog.Control("ComboBox12"))->setCurrentIndex(1);
    dialog.OKbutton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(p.geometry.rowCount, before + 1);
    const int r = p.geometry.currentRow;
    EXPECT_EQ(p.geometry.GetReal(r, GeometryReal::X), L / 2.0 + 500.0);
    EXPECT_EQ(p.geometry.GetReal(r, GeometryReal::Width), 150.0);
    EXPECT_EQ(p.geometry.GetInt(r, GeometryInt::Fixity), FixityFreeAlongAxis);

    // A refused OK keeps the dialog open with the entry as typed.
    TRakenneFRM again(nullptr, -1, 2, p, &dialogs);
    auto* at = static_cast<QComboBox*>(again.Control("ComboBox13"));
    at->setEditText("12a");
    again.OKbutton->click();
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(at->currentText().toStdString(), "12a");
    ASSERT_FALSE(dialogs.messages.empty());
    // The refusal says the field, the value and what it takes (span 4200).
    std::string field = p.vocabulary.GetText(603, 4);
    if (!field.empty() && field.back() == ':')
        field.pop_back();
    EXPECT_EQ(dialogs.messages.back().text, field + ": \"12a\" is not a number; allowed are numbers from 0 to 4200.");
}

} // namespace

namespace {

TEST_F(StructureDialogView, EnterMovesTheFocusOn)
{
    TRakenneFRM dialog(nullptr, -1, 6, p, &dialogs);
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    QWidget* name = dialog.Control("Edit51");
    name->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), name);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(name, &enter);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), name);
    EXPECT_NE(dialog.result(), QDialog::Accepted);  // Enter does not press OK
    EXPECT_EQ(p.lateralSupports.CountType(2), 0);
    dialog.hide();
}

} // namespace
