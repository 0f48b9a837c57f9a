// The small windows and the shared widgets on Qt, offscreen: the windows
// filled from a generated floor beam on a copy of the shipped data folder,
// every caption from the vocabulary, the pictures kept for a look.
#include "Headless.h"
#include "Canvas.h"
#include "DesignPageBoxes.h"
#include "MallinLuonti.h"
#include "PaintBox.h"
#include "QELPUU_data.h"
#include "QtCanvas.h"
#include "SectionPicture.h"
#include "GridLibraryWindowView.h"
#include "TAsetuksetFRMView.h"
#include "TFireFRMView.h"
#include "TMitAseFRMView.h"
#include "THangerFRMView.h"
#include "TValmismallitFRMView.h"
#include "TMAtDBvalintaFRMView.h"
#include "TPikarakenneFRMView.h"
#include "TProfiilitFRMView.h"
#include "TProjektiTiedotFRMView.h"
#include "TSuperUserFRMView.h"
#include "WindowWidgets.h"
#include "testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using windowsview::qs;

namespace {

// One QApplication serves the whole test program: the first call builds it and later calls return
// the same object. Every test has to come through here before it makes a widget, since Qt ends the
// program when a widget is built without an application.
QApplication& App()
{
    // A platform already named in the environment wins, so the windows can be watched on a real
    // screen by setting QT_QPA_PLATFORM. The variable has to be set before the constructor below,
    // which is where Qt picks its platform plugin.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps a reference to argc and the argv pointers for as long as it lives, so
    // these are static; locals would dangle once the first call returned.
    static int argc = 1;
    static char name[] = "velwindowsqt_tests";
    static char* argv[] = {name, nullptr};
    // Held by a bare pointer and not deleted, so no application destructor runs among the other
    // static objects at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Every text a person sees in the widget and its children.
std::vector<QString> VisibleTexts(QWidget& top)
{
    // The title goes in first, then the texts of labels, buttons, combo boxes, tabs and table
    // cells. The contents of line edits and text panes are not collected, nor are table headers.
    std::vector<QString> texts{top.windowTitle()};
    for (QWidget* w : top.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show if the top window did, so the collection
        // also works on a window that is hidden at the moment. Widgets on a tab page that is not
        // the current one count as hidden and are skipped.
        if (!w->isVisibleTo(&top))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            texts.push_back(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts.push_back(b->text());
        // All entries of the list are taken, not just the one showing, so a bad caption further
        // down the list is found too.
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                texts.push_back(c->itemText(i));
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    texts.push_back(t->tabText(i));
        // Every row is read, hidden ones included. A cell nobody filled has no item; item() gives
        // null for it and nothing is added.
        if (auto* g = qobject_cast<QTableWidget*>(w))
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    if (auto* item = g->item(r, c))
                        texts.push_back(item->text());
    }
    return texts;
}

// Fails on the two marks of a caption that did not come from the vocabulary. The checks are
// EXPECTs, so one run lists every bad caption of the window together with the window's object
// name.
void ExpectCaptions(QWidget& top)
{
    for (const QString& text : VisibleTexts(top)) {
        EXPECT_FALSE(text.contains("NO TEXT")) << top.objectName().toStdString() << ": " << text.toStdString();
        // Compared with the whole text: a lone dash fails, a dash inside a longer caption passes.
        EXPECT_NE(text, "-") << top.objectName().toStdString();
    }
}

// Shows the widget offscreen and keeps its picture as renders/<name>.png.
QImage Render(QWidget& widget, const char* name)
{
    // The order matters: show() lets the layout take its size, processEvents() carries out the
    // pending layout and paint events, and only then does grab() see the finished window.
    widget.show();
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    // mkpath makes missing parent folders as well and succeeds when the folder is already there,
    // so tests can run in any order.
    QDir().mkpath(VELTRANO_RENDER_DIR);
    EXPECT_TRUE(image.save(QString(VELTRANO_RENDER_DIR) + "/" + name + ".png")) << name;
    // The widget is left hidden. A test that goes on to check isVisible() has to show it again
    // first, while isVisibleTo() checks work as they are.
    widget.hide();
    return image;
}

// Gives each test its own temporary folder with a copy of the data, a fresh project and a record
// of the messages shown. The folder is declared before the project, so the project is destroyed
// first, while its folder still stands.
struct WindowViews : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;

    void SetUp() override
    {
        // Comes first because the tests of this fixture build widgets right after SetUp.
        App();
        testutil::copyShippedData(dir.path());
        // Made after the copy, since the project is given a path inside that folder and the tests
        // find its data files there.
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        p->structureType = 1;
        MallinLuonti generator(p.get());
        generator.ApplyParameters(1);
        // A fatal failure in SetUp makes googletest skip the test body, so no window is opened on
        // a half-built beam.
        ASSERT_EQ(generator.BuildGeometry(1), MallinLuonti::Done);
        // The order is that of the edit fields in the project information window: index 2, the
        // hall in Turku, is what edits[2] is expected to show there. The last text is a single
        // blank.
        p->projectTexts = {"J. Virtanen", "+358 40 123 4567", "Harbour hall, Turku", "City of Turku", " "};
        p->geometry.memberName = "Floor joist J1, second floor";
    }
};

// Opens the window once for each mode and checks that the page of that mode is both shown and
// current, while the pages of the other modes are gone.
TEST_F(WindowViews, SettingsWindowShowsEachModesPage)
{
    const struct {
        int mode;
        const char* picture;
        TAsetuksetFRM::Page page;
    } modes[] = {{0, "settings_analysis", TAsetuksetFRM::Analysis},
                 {1, "settings_vibration", TAsetuksetFRM::Vibration},
                 {2, "settings_general", TAsetuksetFRM::General}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        TAsetuksetFRMView view(nullptr, *p, m.mode, &dialogs);
        Render(view, m.picture);
        ExpectCaptions(view);
        EXPECT_TRUE(view.PageControl1->isTabVisible(m.page));
        EXPECT_EQ(view.PageControl1->currentIndex(), static_cast<int>(m.page));
        EXPECT_EQ(view.OKbutton->text().toStdString(), p->vocabulary.GetText(801, 2));
        // The help page is left out of this check because it may accompany a mode's own page; the
        // vibration mode below requires it.
        for (int page = 0; page < 5; ++page) {
            if (page != m.page && page != TAsetuksetFRM::Help) {
                EXPECT_FALSE(view.PageControl1->isTabVisible(page)) << page;
            }
        }
        if (m.mode == 1) {
            // The vibration sheet's help text on its own page.
            ASSERT_TRUE(view.PageControl1->isTabVisible(TAsetuksetFRM::Help));
            // The help page has to be made current before the picture is taken, or the grab would
            // show the value sheet a second time.
            view.PageControl1->setCurrentIndex(TAsetuksetFRM::Help);
            Render(view, "settings_vibration_help");
            EXPECT_TRUE(view.VibrHelpRTF->toPlainText().contains("EN 1995-1-1 7.3.3"));
        }
    }
}

// Two windows in turn: the general page, where a choice has to reach the settings after OK, and
// the vibration page, where OK has to refuse a value and then take a corrected one.
TEST_F(WindowViews, SettingsWindowWritesThroughItsControls)
{
    {
        TAsetuksetFRMView view(nullptr, *p, 2, &dialogs);
        view.show();
        EXPECT_EQ(view.ComboBox3->currentIndex(), 0);
        EXPECT_FALSE(view.ComboBox4->isVisibleTo(&view));
        view.ComboBox3->setCurrentIndex(1);
        // OK is what stores the choice. The window is destroyed at the end of this block, so the
        // value read afterwards comes from the project and not from a control.
        view.OKbutton->click();
        EXPECT_EQ(view.result(), QDialog::Accepted);
    }
    // Starts at a value other than the expected 3.0, so a Get that wrote nothing could not pass.
    double value = 0.0;
    ASSERT_TRUE(p->settings.Get(502, value));
    EXPECT_EQ(value, 3.0);

    // Vibration: a value outside its limits keeps the window open.
    TAsetuksetFRMView view(nullptr, *p, 1, &dialogs);
    view.show();
    ASSERT_GE(view.ValueListEditor1->rowCount(), 4);
    // The row itself takes the 9. Limits are checked at OK and not while typing, which is why
    // SetValue returns true here although the window then refuses to close.
    EXPECT_TRUE(view.ValueListEditor1->SetValue(0, "9"));
    view.OKbutton->click();
    EXPECT_TRUE(view.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // A decimal comma is accepted: "2,5" typed here is stored in the sheet as "2.5", as the last
    // check shows.
    EXPECT_TRUE(view.ValueListEditor1->SetValue(0, "2,5"));
    view.OKbutton->click();
    EXPECT_FALSE(view.isVisible());
    std::string text;
    p->vibrationSheet.VariableValueText("a_limit", text);
    EXPECT_EQ(text, "2.5");
}

// Gives the project two vibration methods, picks the second in the window and checks that the
// value rows, the chosen entry and the help page follow the new sheet.
TEST_F(WindowViews, VibrationMethodChosenInTheWindowRefillsTheRows)
{
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a window reads it.
        std::ofstream(dir.file("EC5_EN/vibration_second.dat"))
            << "[ ==== 1 ==== ]\nspan_limit\n[ ==== 31 ==== ]\n6\n[ ==== 32 ==== ]\n1\n[ ==== 33 ==== ]\n12\n"
               "[ ==== 41 ==== ]\nLongest span [m]\n";
    }
    // Group 61 holds the names offered in the box. The group is emptied first, so that the two
    // names added next are its whole content and the box counts exactly two entries.
    p->modelFile.DeleteGroup(61, 0);
    p->modelFile.AddRow(61, "Residential floors");
    p->modelFile.AddRow(61, "Other floors");
    p->modelFile.AddRow(62, "vibration_second.dat");
    p->modelFile.DeleteGroup(62, 0);
    // Groups 61 and 62 run side by side: row n here is the sheet file for the name in row n there.
    // "Other floors" in row 2 thus opens vibration_second.dat.
    p->modelFile.AddRow(62, "vibration001.dat");
    p->modelFile.AddRow(62, "vibration_second.dat");
    TAsetuksetFRMView view(nullptr, *p, 1, &dialogs);
    view.show();
    ASSERT_TRUE(view.Panel2->isVisibleTo(&view));
    ASSERT_EQ(view.ComboBox1->count(), 2);
    // The box counts from 0 and the methods from 1, so entry 1 gives vibrationMethod 2.
    view.ComboBox1->setCurrentIndex(1);
    QApplication::processEvents();
    Render(view, "settings_vibration_second_method");
    EXPECT_EQ(p->vibrationMethod, 2);
    // The second sheet has one variable where the shipped one has at least four rows, so a count
    // of 1 shows that the old rows were replaced and not added to.
    ASSERT_EQ(view.ValueListEditor1->rowCount(), 1);
    EXPECT_EQ(view.ValueListEditor1->item(0, 0)->text().toStdString(), "Longest span [m]");
    EXPECT_EQ(view.ComboBox1->currentIndex(), 1);
    // The sheet has no help of its own: the help page goes.
    EXPECT_FALSE(view.PageControl1->isTabVisible(TAsetuksetFRM::Help));
    // The method is written when it is chosen, not at OK, so Cancel does not bring the former one
    // back.
    view.CANCELbutton->click();
    EXPECT_EQ(p->vibrationMethod, 2);
}

TEST_F(WindowViews, ProjectInformationWindowShowsAndStoresTheTexts)
{
    // Emptied first, so the single row added next is all the notes the window starts from.
    p->notes.DeleteGroup(500, 0);
    p->notes.AddRow(500, "Loads by the architect's drawing A-101.");
    TProjektiTiedotFRMView view(nullptr, *p, &dialogs);
    Render(view, "project_information");
    ExpectCaptions(view);
    EXPECT_EQ(view.edits[2]->text().toStdString(), "Harbour hall, Turku");
    EXPECT_FALSE(view.edits[4]->isVisibleTo(&view));
    EXPECT_EQ(view.labels[5]->text().toStdString(), p->vocabulary.GetText(670, 1));
    // The text ends with a line break, which must not become an empty fourth row: three lines give
    // three rows. Rows are counted from 1, so row 3 is the last.
    view.Memo1->setPlainText("line one\nline two\nline three\n");
    view.OKbutton->click();
    ASSERT_EQ(p->notes.GetRowCount(500), 3);
    EXPECT_EQ(p->notes.GetRow(500, 3), "line three");
}

// Texts given in bytes that are no UTF-8 (Latin-1 from a call) show as
// U+FFFD; a field nobody typed in keeps its bytes when "Save author and
// contact as defaults" writes the owner file and when OK stores the texts,
// the notes too. A field typed in takes what was typed.
TEST_F(WindowViews, ProjectInformationKeepsTheBytesOfTextsNobodyTyped)
{
    // The bytes E9 and FC are accented letters in Latin-1 but are not valid UTF-8 where they stand
    // here, so Qt cannot decode them and a round trip through the field would lose them.
    p->projectTexts = {"Ren\xe9 M\xfcller", "M\xfcller & Co", "Site \xe9", "Client", " "};
    p->geometry.memberName = "Poutre \xe9";
    p->notes.DeleteGroup(500, 0);
    p->notes.AddRow(500, "Not\xe9");
    // A line of this form opens a group in the data files, so a note that looks like one is kept
    // with a leading blank. The window shows it without that blank, and it has to get it back when
    // stored.
    p->notes.AddRow(500, " [ ==== 12 ==== ] Not\xe9");
    // A copy by value, taken before any window is opened, so that later changes to the project
    // cannot alter what is compared against.
    const auto texts = p->projectTexts;
    TProjektiTiedotFRMView view(nullptr, *p, &dialogs);
    view.show();
    // EF BF BD is U+FFFD in UTF-8. Each undecodable byte shows as one such character, so the two
    // bytes in the author's name give two of them.
    EXPECT_EQ(view.edits[0]->text(), QString::fromUtf8("Ren\xef\xbf\xbd M\xef\xbf\xbdller"));
    EXPECT_EQ(view.Memo1->toPlainText(), QString::fromUtf8("Not\xef\xbf\xbd\n[ ==== 12 ==== ] Not\xef\xbf\xbd"));
    view.Button1->click();
    // The owner file gets the first two fields, one to a line, with their original single bytes.
    // Had the shown text been written, each of those bytes would have become the three bytes of
    // U+FFFD.
    EXPECT_EQ(testutil::readAll(dir.file("EC5_EN/owner.dat")), "Ren\xe9 M\xfcller\nM\xfcller & Co\n");
    view.OKbutton->click();
    EXPECT_EQ(p->projectTexts, texts);
    EXPECT_EQ(p->geometry.memberName, "Poutre \xe9");
    ASSERT_EQ(p->notes.GetRowCount(500), 2);
    EXPECT_EQ(p->notes.GetRow(500, 1), "Not\xe9");
    EXPECT_EQ(p->notes.GetRow(500, 2), " [ ==== 12 ==== ] Not\xe9");

    // A second window on the same project, now with one field and the notes changed. It shows that
    // the rule works field by field and not for the window as a whole.
    TProjektiTiedotFRMView typed(nullptr, *p, &dialogs);
    typed.show();
    typed.edits[2]->setText(QString::fromUtf8("Site \xc3\xa9 2"));
    typed.Memo1->setPlainText(QString::fromUtf8("[ ==== 5 ==== ] Hall"));
    typed.OKbutton->click();
    // What was typed is stored as UTF-8, where the letter takes two bytes. The untouched author
    // field keeps its Latin-1 bytes beside it, so the texts of one project may differ in encoding.
    EXPECT_EQ(p->projectTexts[2], "Site \xc3\xa9 2");
    EXPECT_EQ(p->projectTexts[0], texts[0]);
    // The new text replaces the notes as a whole, so the two earlier rows become one, and the
    // blank is put before the line that looks like a group heading.
    ASSERT_EQ(p->notes.GetRowCount(500), 1);
    EXPECT_EQ(p->notes.GetRow(500, 1), " [ ==== 5 ==== ] Hall");
}

TEST_F(WindowViews, DatabaseChoiceAndSuperuserWindowsShowTheirTexts)
{
    {
        // Appends a group to the copied language file. Each of its rows holds a caption and a file
        // name parted by a semicolon: the box shows the first, the chosen path ends in the second.
        std::ofstream(dir.file("EC5_EN/lang001.dat"), std::ios::app)
            << "[ ==== 41 ==== ]\nSawn timber;sawn_timber.p04\nGlulam;glulam.p04\n";
    }
    // The project was made before the group was appended, so the language files have to be loaded
    // again for the window to find it.
    p->LoadLanguageFiles();
    // Neither 99 nor "unchanged" is an expected outcome, so the checks after OK can pass only if
    // the window has written both.
    int result = 99;
    std::string path = "unchanged";
    TMAtDBvalintaFRMView choice(nullptr, *p, 0, 2, result, path, &dialogs);
    Render(choice, "database_choice");
    ExpectCaptions(choice);
    EXPECT_EQ(choice.ComboBox1->currentText().toStdString(), "Glulam");
    EXPECT_FALSE(choice.HELPbutton->isVisibleTo(&choice));
    choice.OKbutton->click();
    // Choices count from 1: Glulam, the second row of the group, gives 2, and the path comes back
    // with the data folder in front of the file name.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(path, dir.file("EC5_EN/glulam.p04"));

    TSuperUserFRMView superuser(nullptr, *p, &dialogs);
    Render(superuser, "superuser_commands");
    ExpectCaptions(superuser);
    ASSERT_EQ(superuser.ComboBox1->count(), 2);
    // A typed text is no command: nothing runs, the window closes.
    const std::string model = testutil::readAll(superuser.Controller().SheetFiles()[0]);
    // Render left the window hidden. Without showing it again, the check that it closes would pass
    // with nothing done.
    superuser.show();
    // setEditText changes the text in the box without choosing an entry, just as typing does.
    superuser.ComboBox1->setEditText("encipher");
    superuser.Button1->click();
    EXPECT_FALSE(superuser.isVisible());
    EXPECT_EQ(testutil::readAll(superuser.Controller().SheetFiles()[0]), model);
}

// Uses the widget on its own, with no project behind it, and tries one row of each editing kind,
// the last of them hidden.
TEST(WindowWidgets, ValueListEditorKeepsHiddenValuesAndListOnlyRows)
{
    App();
    windowsview::ValueListEditor editor;
    std::vector<windows::ValueListRow> rows(4);
    rows[0] = {"Span [m]", "6", windows::RowEdit::Plain, {}, false};
    rows[1] = {"Kind of floor", "Office", windows::RowEdit::PickOnly, {"Residential", "Office"}, false};
    rows[2] = {"Edition", "2014", windows::RowEdit::ReadOnly, {}, false};
    rows[3] = {"Deck", "OSB/3", windows::RowEdit::PickList, {"OSB/3", "Plywood"}, true};
    editor.SetRows(rows);
    int changes = 0;
    // Counts the changes reported and at the same time writes another cell, which would recurse
    // without end if the editor did not hold back its own notice during the call.
    editor.onStringsChange = [&] {
        ++changes;
        // Setting a cell inside the handler does not run it again.
        editor.item(0, 1)->setText("7");
    };
    EXPECT_TRUE(editor.isRowHidden(3));
    EXPECT_EQ(editor.Rows()[3].value, "OSB/3");

    // Garage is not on the pick-only list and is refused, Residential is on it; the read-only row
    // refuses 2020; the pick-list row takes Chipboard although its list does not have it, because
    // that list only suggests.
    const struct {
        int row;
        const char* value;
        bool taken;
    } cases[] = {{1, "Garage", false}, {1, "Residential", true}, {2, "2020", false}, {3, "Chipboard", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Copied before the attempt, since a refused value has to leave exactly this text in both
        // the row and the cell.
        const std::string before = editor.Rows()[static_cast<std::size_t>(c.row)].value;
        EXPECT_EQ(editor.SetValue(c.row, c.value), c.taken);
        // A typed cell that the row refuses goes back to its value.
        editor.item(c.row, 1)->setText(qs(c.value));
        const std::string after = editor.Rows()[static_cast<std::size_t>(c.row)].value;
        EXPECT_EQ(after, c.taken ? std::string(c.value) : before);
        EXPECT_EQ(editor.item(c.row, 1)->text().toStdString(), after);
    }
    // Two of the four cases are taken, and each counts once: writing the same text into the cell
    // after SetValue is no second change, and putting a refused cell back is none either.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(editor.Rows()[0].value, "7");
    // The hidden row kept the value given to it, and Enter skips it.
    EXPECT_TRUE(editor.isRowHidden(3));
    EXPECT_EQ(editor.Rows()[3].value, "Chipboard");
    // Row 3 is hidden and nothing follows it, so the next shown row after 2 is 2 itself; from row
    // 0 it is row 1.
    EXPECT_EQ(editor.NextShownRow(2), 2);
    EXPECT_EQ(editor.NextShownRow(0), 1);

    // Enter in a typed cell takes the value and moves to the next shown row.
    editor.onStringsChange = nullptr;
    // The handler was taken off just before, as it would set cell (0, 1) back to 7 and hide
    // whether the typed 8 had arrived.
    editor.SetEnterAdvances(true);
    editor.show();
    editor.setCurrentCell(0, 1);
    editor.editItem(editor.item(0, 1));
    QApplication::processEvents();
    // The open cell editor is a line edit somewhere below the table, so it is found by its type.
    // The assertion stops the test if no editor opened.
    auto* typing = editor.findChild<QLineEdit*>();
    ASSERT_NE(typing, nullptr);
    typing->setText("8");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(typing, &enter);
    // Qt's item delegates put the commit for Enter on the event queue, so events have to be
    // processed before the row's value and the current row are read.
    QApplication::processEvents();
    EXPECT_EQ(editor.Rows()[0].value, "8");
    EXPECT_EQ(editor.currentRow(), 1);
}

// A grid filled again by the change of one of its cells, as the slab
// window does when a rib count shows or hides rows: the typed cell's editor
// closes on its own cell, and the grid shows what the handler filled in.
TEST(WindowWidgets, ValueListEditorFilledAgainFromATypedCell)
{
    App();
    windowsview::ValueListEditor editor;
    std::vector<windows::ValueListRow> rows(3);
    rows[0] = {"Ribs", "2", windows::RowEdit::Plain, {}, false};
    rows[1] = {"Rib 2 width", "45", windows::RowEdit::Plain, {}, false};
    rows[2] = {"Rib 3 width", "0", windows::RowEdit::Plain, {}, true};
    editor.SetRows(rows);
    // The handler replaces all rows while the typed cell's editor may still be open, which is the
    // situation under test. Typing 3 reveals the third row and gives it 45 from the row before in
    // place of 0; any other count hides it.
    editor.onStringsChange = [&] {
        // A copy of the rows: it is changed freely here and then handed back through SetRows.
        std::vector<windows::ValueListRow> again = editor.Rows();
        const bool three = again[0].value == "3";
        again[2].hidden = !three;
        if (three)
            again[2].value = again[1].value;  // a revealed width takes the one before
        editor.SetRows(again);
    };
    editor.show();
    editor.setCurrentCell(0, 1);  // opens the cell's editor
    QApplication::processEvents();
    auto* typing = editor.findChild<QLineEdit*>();
    ASSERT_NE(typing, nullptr);
    // Qt's message handler is a plain function pointer, so the lambda below may capture nothing
    // and can reach the list only because it is static. For the same reason the list is cleared
    // before use, in case the test is repeated in one run.
    static std::vector<std::string> warnings;
    warnings.clear();
    // Qt reports an editor that no longer belongs to its view as a warning and not as an error, so
    // the messages have to be caught to notice it.
    const QtMessageHandler was = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings.push_back(text.toStdString());
    });
    typing->setText("3");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(typing, &enter);
    QApplication::processEvents();
    // Put back before the checks, so later tests report their messages in the usual way.
    qInstallMessageHandler(was);
    // googletest evaluates the streamed text only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(editor.Rows()[0].value, "3");
    EXPECT_FALSE(editor.isRowHidden(2));
    EXPECT_EQ(editor.item(2, 1)->text().toStdString(), "45");
    EXPECT_EQ(editor.item(0, 1)->text().toStdString(), "3");
}

// Selecting a row, ticking it and changing its text each have to reach the right callback or none.
// A Qt list reports a new text and a new check state through the same signal, so the widget has to
// tell them apart.
TEST(WindowWidgets, CheckListTellsACheckFromASelection)
{
    App();
    windowsview::CheckList list;
    list.SetItems({"C24 45x195", "C24 45x220", "GL30c 90x270"}, {true, false, true});
    std::vector<std::pair<int, bool>> checks;
    std::vector<int> selections;
    list.onCheck = [&](int row, bool on) { checks.emplace_back(row, on); };
    list.onSelect = [&](int row) { selections.push_back(row); };
    list.setCurrentRow(1);
    list.SetChecked(1, true);
    // Changes the text of a row that is already ticked. It must not count as a check, so the
    // expected list below holds just the tick of row 1, and row 2 keeps its mark.
    list.item(2)->setText("GL30c 90x315");
    EXPECT_EQ(selections, std::vector<int>{1});
    EXPECT_EQ(checks, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_TRUE(list.IsChecked(1));
    EXPECT_TRUE(list.IsChecked(2));
}

TEST(WindowWidgets, InfoPaneShowsAFileByItsKind)
{
    App();
    testutil::TempDir dir;
    // The same kind of content under three endings: markup in a text file stays as typed, while in
    // HTML and RTF it is interpreted and vanishes. In the RTF sample the first blank after \b0
    // ends the control word and the second is text, which leaves one blank before "class".
    const struct {
        const char* name;
        const char* content;
        const char* shown;
    } files[] = {
        {"info.txt", "Plain <b>text</b> stays as written", "Plain <b>text</b> stays as written"},
        {"info.html", "<html><body><p>Bearing <b>length</b></p></body></html>", "Bearing length"},
        {"info.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Strength\\b0  class C24\\par}", "Strength class C24"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        windowsview::InfoFileView pane;
        pane.Show(windows::LoadInfoFile(dir.write(f.name, f.content)));
        // Trimmed because a converted document may end with an empty paragraph, which is of no
        // interest here.
        EXPECT_EQ(pane.toPlainText().trimmed().toStdString(), f.shown);
    }
    windowsview::InfoFileView pane;
    pane.Show(windows::LoadInfoFile(dir.file("missing.rtf")));
    EXPECT_TRUE(pane.toPlainText().isEmpty());
}

// An information file that is there but is not read shows which file and
// why in its pane, in the words of every reader; nothing at the name leaves
// the pane empty.
TEST(WindowWidgets, InfoPaneTellsAFileItDidNotRead)
{
    App();
    testutil::TempDir dir;
    // Each entry carries a name and the reason expected in the message. One of them, missing.rtf,
    // stands for nothing at that name and is handled apart below.
    for (const auto& entry : testutil::MakeUnreadEntries(dir.path(), "help file", ".rtf")) {
        SCOPED_TRACE(entry.name);
        const std::string path = dir.file(entry.name);
        const windows::InfoFile info = windows::LoadInfoFile(path);
        windowsview::InfoFileView pane;
        pane.Show(info);
        if (entry.name == "missing.rtf") {
            EXPECT_EQ(info.kind, windows::InfoKind::None);
            EXPECT_TRUE(pane.toPlainText().isEmpty());
            continue;
        }
        // The message travels as plain text content, so the pane needs no separate way to show a
        // failure.
        EXPECT_EQ(info.kind, windows::InfoKind::Text);
        EXPECT_EQ(pane.toPlainText().toStdString(), "The help file \"" + path + "\" was not read: " + entry.why);
    }
}

// The counts and the first name are those of the shipped sample library; changing that library
// means changing the expected values here.
TEST_F(WindowViews, HangerWindowShowsTheSampleLibrary)
{
    THangerFRMView view(nullptr, *p, -1, &dialogs);
    ASSERT_GT(view.HangerListBox->count(), 0);
    EXPECT_EQ(view.HangerListBox->item(0)->text(), "Sample hanger 46x150");
    EXPECT_EQ(view.Properties->rowCount(), 19);
    EXPECT_EQ(view.Filtter2CB->count(), 11);
    EXPECT_TRUE(view.LisaaNappi->isEnabled());
    ExpectCaptions(view);
    Render(view, "hanger_library");
    // A check mark through the list reaches the library file on closing.
    view.HangerListBox->SetChecked(1, false);
    view.accept();
    // A new, empty library object is filled from the file, so the checks see what was saved and
    // not what the window's own project holds in memory.
    ConnectorVektori again(10, 10);
    ASSERT_GT(again.LoadLibrary(dir.file("EC5_EN/sample_hangers.h04")), 0);
    // Row 1 was unticked and row 0 was not touched, so the second check shows that saving did not
    // clear the others.
    EXPECT_EQ(again.GetInt(1, ConnectorInt::Selected), 0);
    EXPECT_EQ(again.GetInt(0, ConnectorInt::Selected), 1);
}

// The wheel zooms about the last mouse position and dragging moves the
// picture; both keep its 2:1 aspect ratio.
TEST_F(WindowViews, HangerPictureZoomsByTheWheelAndMovesByDragging)
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    ASSERT_TRUE(picture.save(qs(dir.file("EC5_EN/hanger_picture.png"))));
    // Builds one library row by hand: the name, then fifteen numbers of which only the one at
    // index 7 is 1, then twenty ones. The fields are taken by position, so none may be dropped.
    std::string row = "Pictured hanger;0";
    for (int i = 1; i < 15; ++i)
        row += i == 7 ? ";1" : ";0";
    for (int r = 0; r < 20; ++r)
        row += ";1";
    dir.write("EC5_EN/pictured.h04", "[ ==== 12 ==== ]\nhanger_picture.png\n[ ==== 21 ==== ]\n" + row + "\n");
    ASSERT_GT(p->CurrentConnectorLibrary()->LoadLibrary(dir.file("EC5_EN/pictured.h04")), 0);
    // Chosen before the window is made, so that it opens on the pictured hanger.
    p->CurrentConnectorLibrary()->currentRow = 0;
    THangerFRMView view(nullptr, *p, -1, &dialogs);
    ASSERT_TRUE(view.Controller().pictureTabVisible);
    view.show();
    view.Pages->setCurrentIndex(0);
    QApplication::processEvents();
    // Called once the page is current and laid out, so the starting geometry read next belongs to
    // the shown panel.
    view.Sync();
    const QRect start = view.KuvaImage->geometry();
    ASSERT_GT(start.width(), 30);
    EXPECT_NEAR(start.width(), 2 * start.height(), 1);  // both truncated
    // Positions are given in the receiving widget's own coordinates and mapped to the screen for
    // the global position, as Qt does for a real mouse.
    auto send = [&](QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, to->mapToGlobal(at), buttons == Qt::NoButton ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    };
    // The wheel event sits at (10, 10) on purpose while the last mouse move was at (50, 40), so
    // the checks tell zooming about the mouse from zooming about the wheel's own position. An
    // angle of 120 is one notch.
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 10), view.KuvaPanel->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.KuvaPanel, &event);
    };
    // The mouse at panel (50, 40), then one step up: 1.1 about that point.
    send(view.KuvaPanel, QEvent::MouseMove, QPointF(50, 40), Qt::NoButton);
    wheel(120);
    const QRect up = view.KuvaImage->geometry();
    // Height truncated, width = 2 x the untruncated height, truncated.
    EXPECT_EQ(up.height(), static_cast<int>(start.height() * 1.1));
    // With a height of 55 the step gives 60.5: the height becomes 60 but the width 121, not 2 x 60
    // = 120.
    EXPECT_EQ(up.width(), static_cast<int>(2.0 * start.height() * 1.1));
    // The point under the mouse stays put while distances from it grow: a left edge at 10 is 40
    // left of the mouse, becomes 44, and lands at 6.
    EXPECT_EQ(up.left(), static_cast<int>((start.left() - 50) * 1.1 + 50));
    EXPECT_EQ(up.top(), static_cast<int>((start.top() - 40) * 1.1 + 40));
    wheel(-120);
    const QRect down = view.KuvaImage->geometry();
    // A step down multiplies by 0.9 and not by 1/1.1, so up and down do not cancel: a height of
    // 100 goes to 110 and then to 99.
    EXPECT_EQ(down.height(), static_cast<int>(up.height() * 0.9));
    EXPECT_EQ(down.width(), static_cast<int>(2.0 * up.height() * 0.9));
    // Drag on the picture by (+15, -10): picture positions count from the
    // panel, so the picture moves by the same amount.
    send(view.KuvaImage, QEvent::MouseMove, QPointF(20, 20), Qt::NoButton);
    // Taken after the zoom steps, since the drag is measured from wherever they left the picture.
    const QRect before = view.KuvaImage->geometry();
    send(view.KuvaImage, QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton);
    send(view.KuvaImage, QEvent::MouseMove, QPointF(35, 10), Qt::LeftButton);
    send(view.KuvaImage, QEvent::MouseButtonRelease, QPointF(35, 10), Qt::NoButton);
    EXPECT_EQ(view.KuvaImage->geometry(), before.translated(15, -10));
    // Released: moves leave it.
    send(view.KuvaPanel, QEvent::MouseMove, QPointF(90, 90), Qt::NoButton);
    EXPECT_EQ(view.KuvaImage->geometry(), before.translated(15, -10));
    Render(view, "hanger_picture");
    // On the properties page the wheel zooms nothing.
    view.Pages->setCurrentIndex(1);
    const QRect kept = view.KuvaImage->geometry();
    wheel(120);
    EXPECT_EQ(view.KuvaImage->geometry(), kept);
}

// The same window in its two uses: given a buffer it picks a template and returns the path through
// it, given null it saves the present model as an own template.
TEST_F(WindowViews, TemplateWindowsForAFloorBeam)
{
    std::string buffer = "?";
    TValmismallitFRMView pick(nullptr, *p, &buffer, 1, &dialogs);
    EXPECT_FALSE(pick.Panel7->isVisibleTo(&pick));
    ASSERT_GE(pick.TreeView1->topLevelItemCount(), 1);
    // A folder shows no description; the panel keeps its room all the same.
    pick.TreeView1->setCurrentItem(pick.TreeView1->topLevelItem(0));
    pick.show();
    QCoreApplication::processEvents();
    // The second pane has to keep its width even while a folder is selected and there is nothing
    // to describe, so that it does not open as a narrow strip later.
    EXPECT_GE(pick.Splitter1->sizes().value(1), 320);
    // The top level of the tree holds folders and the templates are their children, so a template
    // is reached through child(0).
    pick.TreeView1->setCurrentItem(pick.TreeView1->topLevelItem(0)->child(0));
    EXPECT_EQ(pick.Memo1->toPlainText(), "A single-span floor beam with the program's default loads.");
    QCoreApplication::processEvents();
    EXPECT_GE(pick.Memo1->width(), 300) << "the description is to be read, not a column of single words";
    pick.hide();
    ExpectCaptions(pick);
    Render(pick, "templates_new_model");
    // The header page of the use above the tree, the splitter in the
    // settings' grey.
    EXPECT_TRUE(pick.RichEdit1->isVisibleTo(&pick));
    EXPECT_TRUE(pick.RichEdit1->toPlainText().startsWith("New model from a template."));
    EXPECT_TRUE(pick.Splitter1->styleSheet().contains("rgb(192, 192, 192)"));
    pick.OKbutton->click();
    EXPECT_EQ(buffer, dir.file("EC5_EN/template-floor-beam.s01"));

    TValmismallitFRMView save(nullptr, *p, nullptr, 0, &dialogs);
    EXPECT_TRUE(save.Panel7->isVisibleTo(&save));
    save.Edit1->setText("Joist J1");
    save.Memo1->setPlainText("Second floor joist");
    // Adds the own template from the title and description entered just before, so those two have
    // to be set first. The file is looked for after OK.
    save.LisaaNappi->click();
    EXPECT_TRUE(save.RichEdit1->toPlainText().startsWith("Save the model as an own template."));
    ExpectCaptions(save);
    Render(save, "templates_own");
    save.OKbutton->click();
    EXPECT_TRUE(std::filesystem::exists(dir.file("EC5_EN/templates/ownmodel1.dat")));
}

TEST_F(WindowViews, DesignSettingsWindowShowsEachPage)
{
    p->settings.Set(581, 1.0);
    for (int page : {1, 2, 3, 4, 11, 12, 13, 14}) {
        SCOPED_TRACE(page);
        TMitAseFRMView view(nullptr, *p, page, &dialogs);
        const std::string name = "design_settings_page" + std::to_string(page);
        Render(view, name.c_str());
        ExpectCaptions(view);
        // The units digit names the page and a ten in front means the fire record: both 3 and 13
        // give tab 2.
        const int tab = page % 10 - 1;
        EXPECT_EQ(view.PageControl1->currentIndex(), tab);
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(view.PageControl1->isTabVisible(other), other == tab) << other;
        // Every page has its own help text; the fire record never offers the copy box.
        EXPECT_TRUE(view.PageControl1->isTabVisible(TMitAseFRM::Help));
        EXPECT_EQ(view.Panel10->isVisibleTo(&view), page < 10);
        EXPECT_EQ(view.OKbutton->text().toStdString(), p->vocabulary.GetText(631, 2));
        // The help picture is taken once, for page 1.
        if (page == 1) {
            view.PageControl1->setCurrentIndex(TMitAseFRM::Help);
            Render(view, "design_settings_help");
            EXPECT_TRUE(view.HelpRTF->toPlainText().contains("EN 1995-1-1 6.3.2"));
        }
    }
}

// First fills one deflection row and a factor and looks at what is stored, then gives a lateral
// support distance below its limit and expects to be refused.
TEST_F(WindowViews, DesignSettingsWindowWritesThroughItsControls)
{
    {
        TMitAseFRMView view(nullptr, *p, 3, &dialogs);
        view.show();
        const auto& ids = view.Controller().DeflectionTypeIds();
        // The list of type ids runs in the order of the box entries, so the position of 23 in it
        // is the entry to choose. This spares the test a fixed index.
        const int entry = static_cast<int>(std::find(ids.begin(), ids.end(), 23) - ids.begin());
        // Every row is first set to entry 0, which stores nothing, so that defaults from the
        // project cannot add to the count below.
        for (int i = 0; i < TMitAseFRM::DeflectionRows; ++i)
            view.Ylaji[i]->setCurrentIndex(0);
        view.Ylaji[2]->setCurrentIndex(entry);
        view.Ylper[2]->setEditText("350");
        view.UlokeKerroinCB2->setEditText("1,25");
        EXPECT_TRUE(view.ClickOK());
    }
    const Qelvektori& t = p->coldSettings.allowedDeflections;
    // The third row of the window was filled, yet the stored table has one row at index 0: rows
    // left at entry 0 are dropped and the rest close up.
    ASSERT_EQ(t.rowCount, 1);
    EXPECT_EQ(t.GetInt(0, 0), 23);
    EXPECT_EQ(t.GetReal(0, 0), 350.0);
    EXPECT_EQ(p->coldSettings.cantileverFactor, 1.25);

    // Choosing a given distance above shows its box with the member length.
    p->coldSettings.ltbDistanceAbove = -2.0;
    TMitAseFRMView view(nullptr, *p, 2, &dialogs);
    view.show();
    EXPECT_FALSE(view.Lk1CB->isVisibleTo(&view));
    view.TuentaRB[1]->click();
    EXPECT_TRUE(view.Lk1CB->isVisibleTo(&view));
    // The box starts from the member length, cut to whole millimetres, so the expected text is
    // made the same way.
    EXPECT_EQ(view.Lk1CB->currentText().toStdString(), std::to_string(static_cast<int>(p->geometry.spanLength)));
    view.Lk1CB->setEditText("50");
    // 50 lies below the limit of 100: the window stays open with one message, which names the
    // field, the value typed and the limit.
    EXPECT_FALSE(view.ClickOK());
    EXPECT_TRUE(view.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Distance Lk1 [mm]: 50 is below the smallest allowed value, 100.");
}

// Follows the fire page from the resistance time to the accidental kind and checks that the
// controls show what belongs to each.
TEST_F(WindowViews, FireWindowShowsBothDesignKinds)
{
    p->fire.fireReals[1] = 60.0;
    TFireFRMView view(nullptr, *p, 2, &dialogs);
    // The section picture comes through the hook, without margins.
    int painted = 0;
    // Stands in for the picture the program installs: it counts the calls, checks the margins and
    // then draws the real picture, so the saved image is still worth a look.
    view.Controller().paintSection = [&painted](Canvas& canvas, int width, int height, QELPUU_data& project,
                                                int margins) {
        ++painted;
        EXPECT_EQ(margins, 0);
        PaintSectionPicture(canvas, width, height, project, margins);
    };
    Render(view, "fire_design");
    EXPECT_GT(painted, 0);
    ExpectCaptions(view);
    EXPECT_EQ(view.windowTitle().toStdString(), p->vocabulary.GetText(1211, 1));
    EXPECT_FALSE(view.PageControl1->isTabVisible(TFireFRM::Tapered));
    EXPECT_TRUE(view.PaintBox1->isVisibleTo(&view));
    EXPECT_FALSE(view.Panel3->isVisibleTo(&view));
    EXPECT_FALSE(view.ProtCheck[TFireFRM::Top]->isVisibleTo(&view));
    EXPECT_TRUE(view.FireCheck[TFireFRM::Left]->isVisibleTo(&view));
    // The flame mark of a side goes with its tick, and its place stays.
    ASSERT_TRUE(view.FireCheck[TFireFRM::Left]->isChecked());
    EXPECT_TRUE(view.FireImage[TFireFRM::Left]->isVisibleTo(&view));
    // Noted before the flame is hidden. Were its place given up, the layout would shift the tick
    // box under the user's mouse.
    const QPoint checkAt = view.FireCheck[TFireFRM::Left]->pos();
    view.FireCheck[TFireFRM::Left]->click();
    EXPECT_FALSE(view.FireImage[TFireFRM::Left]->isVisibleTo(&view));
    EXPECT_TRUE(view.FireImage[TFireFRM::Top]->isVisibleTo(&view));
    // A change of layout is carried out through posted events, so without this the position could
    // be compared before a shift had happened.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.FireCheck[TFireFRM::Left]->pos(), checkAt);
    Render(view, "fire_design_left_unticked");
    view.FireCheck[TFireFRM::Left]->click();
    EXPECT_TRUE(view.FireImage[TFireFRM::Left]->isVisibleTo(&view));
    view.PageControl1->setCurrentIndex(TFireFRM::Information);
    Render(view, "fire_design_information");
    view.ComboBox7->setCurrentIndex(1);
    EXPECT_TRUE(view.RichEdit2->isVisibleTo(&view));
    Render(view, "fire_design_accidental");
    EXPECT_TRUE(view.ClickOK());
    // The project came in with 60 in this field; after the second kind is chosen, OK stores 0.
    EXPECT_EQ(p->fire.fireReals[1], 0.0);
}

// Types text into a box key by key, as a user does.
void TypeInto(QWidget* edit, const QString& text)
{
    for (const QChar c : text) {
        // For digits the Qt key code equals the character code, so the cast holds for the numbers
        // typed here. What the edit inserts is the text carried in the event. The event goes
        // straight to the widget, so the window need not have the focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key(c.unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key(c.unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// The number typed into a box is the number taken: "12" in the fire
// resistance box is never completed to the item "120". Offered 15 to 120
// minutes, 12 is refused with a message, 100 (no item) is taken as typed.
// No editable box of the windows completes what is typed.
TEST_F(WindowViews, TypedNumbersAreTakenAsTypedNeverCompleted)
{
    p->fire.fireReals[1] = 30.0;
    {
        TFireFRMView view(nullptr, *p, 2, &dialogs);
        // The test means something only while 120 is on offer, since that is the item 12 could be
        // completed to.
        ASSERT_GE(view.ComboBox11->findText("120"), 0);
        QLineEdit* edit = view.ComboBox11->lineEdit();
        ASSERT_NE(edit, nullptr);
        // Selected so that the first key replaces the shown number instead of adding to it.
        edit->selectAll();
        TypeInto(edit, "12");
        EXPECT_EQ(view.ComboBox11->currentText().toStdString(), "12");
        // The number of messages so far, so that the next check counts just the one caused by this
        // OK.
        const std::size_t shown = dialogs.messages.size();
        EXPECT_FALSE(view.ClickOK());
        ASSERT_EQ(dialogs.messages.size(), shown + 1);
        // A refused entry leaves the stored time at 30.
        EXPECT_EQ(p->fire.fireReals[1], 30.0);
        edit->selectAll();
        TypeInto(edit, "100");
        EXPECT_TRUE(view.ClickOK());
        EXPECT_EQ(p->fire.fireReals[1], 100.0);
    }

    // The wizard takes a set of services where the other windows take the dialogs alone. The set
    // holds a plain pointer to the dialogs, and both have to outlive the wizard.
    platform::Services services;
    services.dialogs = &dialogs;
    services.makeTimer = [] { return std::unique_ptr<platform::Timer>(new platform::ManualTimer); };
    int result = -1;
    TFireFRMView fire(nullptr, *p, 2, &dialogs);
    TFireFRMView tapered(nullptr, *p, 1, &dialogs);
    TMitAseFRMView settings(nullptr, *p, 1, &dialogs);
    TPikarakenneFRMView wizard(nullptr, *p, 1, result, 1, &services);
    TSuperUserFRMView superuser(nullptr, *p, &dialogs);
    TAsetuksetFRMView options(nullptr, *p, 0, &dialogs);
    int editable = 0;
    for (QWidget* window : std::initializer_list<QWidget*>{&fire, &tapered, &settings, &wizard, &superuser, &options})
        for (QComboBox* box : window->findChildren<QComboBox*>()) {
            // A box that cannot be typed in has no line edit and so no completer, and would pass
            // without telling anything.
            if (!box->isEditable())
                continue;
            ++editable;
            EXPECT_EQ(box->completer(), nullptr) << box->objectName().toStdString();
        }
    // Guards against a loop that found no boxes and so checked nothing.
    EXPECT_GT(editable, 10);
}

// Loads a tapered roof beam in place of the fixture's floor beam, then opens the window in the
// mode whose tapered page replaces the fire page.
TEST_F(WindowViews, TaperedWindowForATaperedRoofBeam)
{
    std::string path = dir.file("EC5_EN/template-tapered-roof-beam.s01");
    std::string message;
    // 0 means the file was read; otherwise the reader's message is shown with the failure.
    ASSERT_EQ(p->LoadInputFile(path, &message), 0) << message;
    TFireFRMView view(nullptr, *p, 1, &dialogs);
    Render(view, "tapered_beam");
    ExpectCaptions(view);
    EXPECT_EQ(view.windowTitle().toStdString(), p->vocabulary.GetText(1201, 1));
    EXPECT_FALSE(view.PageControl1->isTabVisible(TFireFRM::Fire));
    view.ComboBox1->setCurrentIndex(0);
    EXPECT_FALSE(view.ComboBox5->isVisibleTo(&view));
    view.ComboBox1->setCurrentIndex(1);
    EXPECT_TRUE(view.ComboBox6->isVisibleTo(&view));
    view.ComboBox3->setEditText("0.5");
    EXPECT_FALSE(view.ClickOK());
    // Asserted before the first message is read, since indexing an empty list would be undefined.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Height H1 at the start [mm]: 0.5 is below the smallest allowed value, 1.");
    view.PageControl1->setCurrentIndex(TFireFRM::Information);
    Render(view, "tapered_beam_information");
}

// The quick-structure wizard: every page of the shipped data, its captions
// from the vocabulary, and the picture of each kept for a look.
TEST_F(WindowViews, WizardPagesShowTheirCaptions)
{
    platform::Services services;
    services.dialogs = &dialogs;
    services.makeTimer = [] { return std::unique_ptr<platform::Timer>(new platform::ManualTimer); };
    // The units digit of kind gives the page and a ten in front its loads step: 12 is tab 1, the
    // roof beam, with loads. A tabGroup of 0 marks a page whose tab caption is not compared.
    const struct {
        int kind;
        int variant;
        const char* picture;
        int tabGroup, tabRow;
    } pages[] = {{1, 1, "wizard_floor_beam", 671, 1},        {11, 1, "wizard_floor_beam_loads", 671, 1},
                 {2, 1, "wizard_roof_beam", 681, 6},         {12, 1, "wizard_roof_beam_loads", 681, 6},
                 {2, 2, "wizard_roof_beam_tilted", 681, 7},  {2, 3, "wizard_roof_beam_tapered", 681, 8},
                 {3, 1, "wizard_column", 691, 1},            {13, 1, "wizard_column_loads", 691, 1},
                 {4, 1, "wizard_own_structure", 0, 0}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.picture);
        // Set before the window is made, because the roof page's caption and picture depend on it:
        // variants 1, 2 and 3 go with rows 6, 7 and 8 of group 681.
        p->roofVariant = page.variant;
        int result = -1;
        TPikarakenneFRMView view(nullptr, *p, page.kind, result, 1, &services);
        Render(view, page.picture);
        ExpectCaptions(view);
        const int tab = page.kind % 10 - 1;
        EXPECT_TRUE(view.PageControl1->isTabVisible(tab));
        EXPECT_FALSE(view.PageControl1->isTabVisible(4));  // the exchange buffer's page
        if (page.tabGroup > 0) {
            EXPECT_EQ(view.PageControl1->tabText(tab).toStdString(), p->vocabulary.GetText(page.tabGroup, page.tabRow));
        }
        EXPECT_EQ(view.PalkinNimiE->text().toStdString(), "Floor joist J1, second floor");
        // The remaining checks concern the parameter table and the supports box and are not made
        // for the own-structure page.
        if (page.kind == 4)
            continue;
        ASSERT_NE(view.Table, nullptr);
        EXPECT_GE(view.Table->rowCount(), 4);
        // The number of supports can be changed in the geometry step and is locked in the loads
        // step.
        EXPECT_EQ(view.SupportsCombo->isEnabled(), page.kind < 10);
        EXPECT_TRUE(view.PikarakenneOhje->isVisibleTo(&view));
    }
}

// No wizard pictures ship: the drawn one follows the spans as they are typed.
TEST_F(WindowViews, WizardPictureFollowsTheTypedSpans)
{
    platform::Services services;
    services.dialogs = &dialogs;
    services.makeTimer = [] { return std::unique_ptr<platform::Timer>(new platform::ManualTimer); };
    int result = -1;
    TPikarakenneFRMView view(nullptr, *p, 1, result, 1, &services);
    view.SupportsCombo->setCurrentIndex(2);  // four supports
    // Four supports take five lengths: a cantilever at each end and three spans between.
    const char* texts[] = {"600", "3000", "6000", "3000", "600"};
    for (int i = 0; i < 5; ++i)
        view.LCombos[static_cast<std::size_t>(i)]->setEditText(texts[i]);
    const QImage before = view.RakenneKuva->pixmap().toImage();
    // Without this, an empty first picture would differ from a later one and the last check would
    // prove little.
    EXPECT_FALSE(before.isNull());
    Render(view, "wizard_floor_beam_typed");
    // Halving nothing but the middle span, to 1500 from 6000 a quarter of its length, has to
    // change the drawn picture at once, with no button pressed.
    view.LCombos[2]->setEditText("1500");
    EXPECT_NE(view.RakenneKuva->pixmap().toImage(), before);
}

// The first half types a beam with three supports and reads it back from the model's parameters;
// the second half checks that neither Esc nor closing gets past a running calculation.
TEST_F(WindowViews, WizardStoresWhatTheControlsShowAndRefusesEscWhileWaiting)
{
    platform::Services services;
    services.dialogs = &dialogs;
    services.makeTimer = [] { return std::unique_ptr<platform::Timer>(new platform::ManualTimer); };
    int result = -1;
    {
        TPikarakenneFRMView view(nullptr, *p, 1, result, 1, &services);
        view.show();
        view.SupportsCombo->setCurrentIndex(1);  // three supports
        // Three supports use four of the five length fields: a cantilever, two spans and the
        // second cantilever, whose label therefore moves to the fourth field.
        const char* texts[] = {"0", "3000", "3500", "250"};
        for (int i = 0; i < 4; ++i)
            view.LCombos[static_cast<std::size_t>(i)]->setEditText(texts[i]);
        EXPECT_FALSE(view.LCombos[4]->isVisibleTo(&view));
        EXPECT_EQ(view.LLabels[3]->text(), "C2:");
        for (int j = 0; j < 3; ++j)
            view.SCombos[static_cast<std::size_t>(j)]->setEditText("90");
        view.OKbutton->click();
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(view.isVisible());
        // The parameters of a structure sit in one row, found from its kind and variant.
        const int row = WizardVektori::ParameterRow(1, 1);
        EXPECT_EQ(p->modelFile.paramInts.GetInt(row, 0), 2);
        EXPECT_EQ(p->modelFile.paramReals.GetReal(row, 2), 3500.0);
        // The lengths are not stored in the order of the fields: the second span goes to column 2,
        // but the second cantilever, typed in the fourth field, goes to column 10.
        EXPECT_EQ(p->modelFile.paramReals.GetReal(row, 10), 250.0);
        EXPECT_EQ(p->modelFile.paramReals.GetReal(row, 13), 90.0);
    }
    TPikarakenneFRMView view(nullptr, *p, 12, result, 1, &services);
    view.show();
    // Puts the window in the state it has while the solver runs, without starting one.
    view.Controller().waitingForSolver = 1;
    view.Controller().Timer1().Start(300);
    dialogs.messages.clear();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &esc);
    view.close();
    EXPECT_TRUE(view.isVisible());
    // One message for Esc and one for close(), so each way out was refused by itself.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, p->vocabulary.GetText(400, 4));
    view.Controller().waitingForSolver = 0;
    QApplication::sendEvent(&view, &esc);
    EXPECT_FALSE(view.isVisible());
    // Leaving by Esc gives 0, where OK gave 1 above.
    EXPECT_EQ(result, 0);
}

// The cross-section picture as the main window installs it.
void InstallSectionPicture()
{
    // Captures nothing, so it can be kept beyond this function. It wraps Qt's painter in the
    // program's own canvas for the time of one painting.
    const auto paint = [](QPainter& painter, int width, int height, QELPUU_data& project) {
        platform::QtCanvas canvas(painter);
        PaintSectionPicture4(canvas, width, height, &project, 1);
    };
    // The hook belongs to the window class and not to one window, so it is set before the windows
    // are made and stays set for later tests. The two classes have a hook each, hence two
    // assignments.
    TProfiilitFRMView::PaintSectionPicture() = paint;
    GridLibraryWindowView::PaintSectionPicture() = paint;
}

TEST_F(WindowViews, SectionLibraryWindowsShowTheShippedLibraries)
{
    InstallSectionPicture();
    struct Case { int mode; const char* first; const char* picture; };
    // The I-joist case gives no first name, so for that library just a non-empty list is asked
    // for.
    for (const Case& c : {Case{1, "45x95", "section_library_sawn_timber"}, Case{0, nullptr, "section_library_i_joists"}}) {
        TProfiilitFRMView view(nullptr, *p, c.mode, &dialogs);
        view.Pages->setCurrentIndex(1);
        ASSERT_GT(view.ProfiiliListBox->count(), 0) << c.mode;
        if (c.first) {
            EXPECT_EQ(view.ProfiiliListBox->item(0)->text().toStdString(), c.first);
        }
        // Adding a section is offered for sawn timber and not for I-joists.
        EXPECT_EQ(view.LisaaNappi->isEnabled(), c.mode == 1);
        EXPECT_TRUE(view.CANCELbutton->isVisibleTo(&view));
        EXPECT_EQ(view.CANCELbutton->text().toStdString(), p->vocabulary.GetText(651, 3));
        // The I-joist window says why its fields are disabled, above them
        // and on each one's hint.
        EXPECT_EQ(!view.EditNote->isHidden(), c.mode == 0);
        if (c.mode == 0) {
            EXPECT_EQ(view.EditNote->text().toStdString(), p->vocabulary.GetText(652, 16));
            // The check before this one compares two texts from the same vocabulary and would pass
            // on a wrong entry; this one ties the note to its wording.
            EXPECT_NE(view.EditNote->text().indexOf("product data"), -1);
            EXPECT_EQ(view.LisaaNappi->toolTip(), view.EditNote->text());
            EXPECT_EQ(view.Edit1->toolTip(), view.EditNote->text());
            // One I-joist library: the library button tells that too.
            EXPECT_FALSE(view.Button1->isEnabled());
            EXPECT_EQ(view.Button1->toolTip().toStdString(), p->vocabulary.GetText(656, 5));
        }
        ExpectCaptions(view);
        Render(view, c.picture);
        // The scale page is made current first, since a page that is not current would not be in
        // the picture.
        view.Pages->setCurrentIndex(3);
        Render(view, (std::string(c.picture) + "_scale").c_str());
    }
}

TEST_F(WindowViews, SlabAndGluedLibraryWindowsShowTheShippedLibraries)
{
    InstallSectionPicture();
    // The row counts are those expected for each kind and mode of library, so a row added to one
    // of these grids has to be entered here too.
    struct Case { GridLibraryWindowView::Kind kind; int mode; int rows; const char* picture; };
    for (const Case& c : {Case{GridLibraryWindowView::Kind::Slab, 1, 15, "slab_library_ribbed"},
                          Case{GridLibraryWindowView::Kind::Slab, 3, 21, "slab_library_semi_boxed"},
                          Case{GridLibraryWindowView::Kind::Glued, 1, 8, "glued_library_i"}}) {
        GridLibraryWindowView view(nullptr, *p, c.kind, c.mode, &dialogs);
        // Asserted, so that a library that failed to load stops the test here instead of failing
        // in each check below.
        ASSERT_GT(view.ProfiiliListBox->count(), 0) << c.picture;
        EXPECT_EQ(view.ValueListEditor1->rowCount(), c.rows) << c.picture;
        ExpectCaptions(view);
        // The symbol picture's page only with a picture: no empty page.
        EXPECT_EQ(view.Pages->isTabVisible(2), !view.Image1->pixmap().isNull()) << c.picture;
        Render(view, c.picture);
        view.Pages->setCurrentIndex(3);
        Render(view, (std::string(c.picture) + "_scale").c_str());
    }
}

} // namespace
