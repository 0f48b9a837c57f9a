// Typed input as a user gives it: keys typed into the boxes themselves,
// Enter and leaving a box, and text fields typed into. A typed value stays
// as typed (no completion from a box's list), a value that acts at once is
// taken, a value that is not allowed is refused and the value in force
// comes back, and a name is stored as it was typed.
#include "testapp.h"
#include "Headless.h"
#include "QELPUU_data.h"
#include "TAsetuksetFRMView.h"
#include "TFireFRMView.h"
#include "TKTjaKYFRM.h"
#include "TKTjaKYFRMView.h"
#include "TKuormatFRMView.h"
#include "TLoadCaseFRM.h"
#include "TLoadCaseFRMView.h"
#include "TLoadCombFRM.h"
#include "TLoadCombFRMView.h"
#include "TMitAseFRMView.h"
#include "TPikarakenneFRMView.h"
#include "TProjektiTiedotFRMView.h"
#include "TRakenneFRM.h"
#include "TSuperUserFRMView.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string FileText(const std::string& path)
{
    std::ostringstream out;
    out << std::ifstream(path).rdbuf();
    return out.str();
}

// Selects what the box shows and types text over it, all by keys to the box.
void TypeInto(QComboBox* box, const QString& text)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// The Linefeed key as an X keyboard gives it: the key code 10 and the
// character "\n".
constexpr Qt::Key Linefeed = Qt::Key('\n');

// Presses the key as a keyboard does, with the text it types.
void Press(QWidget* to, Qt::Key key)
{
    if (key != Linefeed) {
        QTest::keyClick(to, key);
        return;
    }
    QTest::sendKeyEvent(QTest::Press, to, key, QString("\n"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, to, key, QString("\n"), Qt::NoModifier);
}

void TurnTo(TpaaikkunaFRM& w, int page)
{
    QTabBar* tabs = w.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
    QCoreApplication::processEvents();
}

} // namespace

// The design page's spacing box: a spacing typed and taken by Enter or by
// leaving the box is the member's, designed, in the status bar and in the
// result file; a text that is not a spacing is refused with the spacing
// box's own words and the spacing in force shows again.
TEST(TypedInput, ASpacingTypedIntoTheDesignPageIsDesigned)
{
    OpenedFloorBeam opened;
    TpaaikkunaFRM& w = *opened.window;
    ASSERT_TRUE(ShowWith70x245(w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    QELPUU_data& p = w.Project();
    QComboBox* box = w.KjakoCB_mitoitus;
    ASSERT_TRUE(box->isVisible());
    // The shipped list runs 300 .. 1200 by 50: "30" and "12" begin items of
    // it ("300", "1200") and must not become them.
    struct Case {
        const char* typed;
        Qt::Key leave;  // Enter (or Linefeed), or Tab to the next control
        double spacing;
        bool refused;
    };
    const Case cases[] = {
        {"725", Qt::Key_Return, 725.0, false}, {"650", Qt::Key_Tab, 650.0, false},
        {"abc", Qt::Key_Return, 650.0, true},  {"123456", Qt::Key_Tab, 650.0, true},
        {"30", Qt::Key_Return, 30.0, false},   {"12", Qt::Key_Tab, 12.0, false},
        // Read as a call reads key 131 (10 to 100000 mm, the number alone):
        // 1.2 mm and 5 mm lie below 10 mm, "6OO" is no number.
        {"1,2", Qt::Key_Return, 12.0, true},   {"6OO", Qt::Key_Tab, 12.0, true},
        {"5", Qt::Key_Return, 12.0, true},     {"100000", Qt::Key_Return, 100000.0, false},
        {"725", Qt::Key_Tab, 725.0, false},
        // Linefeed is Enter.
        {"1,2", Linefeed, 725.0, true},       {"800", Linefeed, 800.0, false},
        {"725", Qt::Key_Tab, 725.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.leave == Qt::Key_Tab        ? " and Tab"
                                             : c.leave == Linefeed ? " and Linefeed"
                                                                   : " and Enter"));
        const int runs = w.DesignRuns().started;
        const std::size_t messages = opened.home.dialogs.messages.size();
        const double before = p.geometry.spacing;
        box->setFocus();
        TypeInto(box, c.typed);
        EXPECT_EQ(box->currentText().toStdString(), c.typed);
        Press(box, c.leave);
        QCoreApplication::processEvents();
        EXPECT_EQ(p.geometry.spacing, c.spacing);
        EXPECT_EQ(w.DesignRuns().started - runs, c.spacing != before ? 1 : 0);
        EXPECT_EQ(box->currentText().toDouble(), c.spacing);
        ASSERT_EQ(opened.home.dialogs.messages.size(), messages + (c.refused ? 1 : 0));
        if (c.refused) {
            const std::string said = opened.home.dialogs.messages.back().text;
            EXPECT_EQ(said.rfind("Spacing [mm]: ", 0), 0u) << said;
            EXPECT_NE(said.find(c.typed), std::string::npos) << said;
        }
        // Status bar: the profile text ends in the spacing in force.
        EXPECT_NE(w.statusPanels[1]->text().toStdString().find(std::to_string(static_cast<int>(c.spacing))),
                  std::string::npos)
            << w.statusPanels[1]->text().toStdString();
    }
    // 7 2 5 and Tab: the result file has the load width of 725 mm.
    TurnTo(w, TpaaikkunaFRM::ResultFilePage);
    const std::string result = w.TulosRichEditAll->toPlainText().toStdString();
    const std::size_t line = result.find("Load width (spacing)");
    ASSERT_NE(line, std::string::npos);
    const std::string shown = result.substr(line, result.find('\n', line) - line);
    EXPECT_NE(shown.find("725"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("700"), std::string::npos) << shown;
    w.CloseWithoutQuestions();
}

// Every editable box of every window keeps what is typed into it: the
// first characters of an item of its list stay those characters (no item
// is completed from them), and the window reads them.
TEST(TypedInput, EveryEditableBoxKeepsTheTextAsTyped)
{
    OpenedFloorBeam opened;
    TpaaikkunaFRM& w = *opened.window;
    ASSERT_TRUE(ShowWith70x245(w));
    QELPUU_data& p = w.Project();
    AddOpenings(p, "Duct");
    platform::Dialogs* dialogs = &opened.home.dialogs;
    int wizardResult = 0;
    TKTjaKYFRM workingCases(p, dialogs);
    workingCases.FormShow();
    TLoadCaseFRM loadCase(p, 0, dialogs);
    loadCase.FormShow();
    TLoadCombFRM combination(p, -1, 0, dialogs);
    combination.FormShow();

    struct Window {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const std::vector<Window> windows = {
        {"buckling settings", [&] { return std::make_unique<TMitAseFRMView>(&w, p, 1, dialogs); }},
        {"lateral-torsional settings", [&] { return std::make_unique<TMitAseFRMView>(&w, p, 2, dialogs); }},
        {"deflection settings", [&] { return std::make_unique<TMitAseFRMView>(&w, p, 3, dialogs); }},
        {"stress settings", [&] { return std::make_unique<TMitAseFRMView>(&w, p, 4, dialogs); }},
        {"fire design", [&] { return std::make_unique<TFireFRMView>(&w, p, 1, dialogs); }},
        {"analysis options", [&] { return std::make_unique<TAsetuksetFRMView>(&w, p, 1, dialogs); }},
        {"general settings", [&] { return std::make_unique<TAsetuksetFRMView>(&w, p, 2, dialogs); }},
        {"superuser", [&] { return std::make_unique<TSuperUserFRMView>(&w, p, dialogs); }},
        {"quick structure", [&] {
             return std::make_unique<TPikarakenneFRMView>(&w, p, p.structureType, wizardResult, 0);
         }},
        {"member", [&] { return std::make_unique<TRakenneFRM>(&w, 0, 1, p, dialogs); }},
        {"support", [&] { return std::make_unique<TRakenneFRM>(&w, 0, 2, p, dialogs); }},
        {"lateral support", [&] { return std::make_unique<TRakenneFRM>(&w, 0, 3, p, dialogs); }},
        {"hole", [&] { return std::make_unique<TRakenneFRM>(&w, 0, 4, p, dialogs); }},
        {"notch", [&] { return std::make_unique<TRakenneFRM>(&w, 0, 5, p, dialogs); }},
        {"hinge", [&] { return std::make_unique<TRakenneFRM>(&w, -1, 6, p, dialogs); }},
        {"user point", [&] { return std::make_unique<TRakenneFRM>(&w, -1, 7, p, dialogs); }},
        {"point force", [&] { return std::make_unique<TKuormatFRMView>(&w, 0, -1, 1, p, dialogs); }},
        {"line load", [&] { return std::make_unique<TKuormatFRMView>(&w, 0, -1, 2, p, dialogs); }},
        {"area load", [&] { return std::make_unique<TKuormatFRMView>(&w, 0, -1, 3, p, dialogs); }},
        {"point moment", [&] { return std::make_unique<TKuormatFRMView>(&w, 0, -1, 4, p, dialogs); }},
        {"load cases and combinations", [&] { return std::make_unique<TKTjaKYFRMView>(workingCases, &w); }},
        {"load case", [&] { return std::make_unique<TLoadCaseFRMView>(loadCase, &w); }},
        {"combination", [&] { return std::make_unique<TLoadCombFRMView>(combination, &w); }},
    };
    // The design page's box too, as the main window's.
    std::vector<std::pair<std::string, QComboBox*>> boxes = {{"design page", w.KjakoCB_mitoitus}};
    int typed = 0;
    const auto typeInto = [&](const std::string& where, QComboBox* box) {
        if (!box->isEditable() || !box->isVisible() || !box->isEnabled())
            return;
        // The first character of the first item that is longer than one.
        QString item;
        for (int i = 0; i < box->count() && item.isEmpty(); ++i)
            if (box->itemText(i).trimmed().size() > 1)
                item = box->itemText(i).trimmed();
        const QString text = item.isEmpty() ? QString("7") : item.left(1);
        box->setFocus();
        TypeInto(box, text);
        ++typed;
        EXPECT_EQ(box->currentText(), text) << where << ": " << box->objectName().toStdString();
        EXPECT_EQ(box->lineEdit()->text(), text) << where << ": " << box->objectName().toStdString();
    };
    for (const auto& [where, box] : boxes)
        typeInto(where, box);
    for (const Window& window : windows) {
        std::unique_ptr<QDialog> dialog = window.make();
        dialog->show();
        QCoreApplication::processEvents();
        OnEveryTab(dialog.get(), [&] {
            for (QComboBox* box : dialog->findChildren<QComboBox*>())
                typeInto(window.name, box);
        });
        dialog->reject();
    }
    EXPECT_GT(typed, 20);
    w.CloseWithoutQuestions();
}

// The texts of a model that a window takes as typed: the empty ones come
// from the file as a single blank, and a user who clicks into the field and
// types finds no blank before the text. The saved file, the result text and
// the printout's header have the text as typed; an empty field is saved as
// the file's blank again.
TEST(TypedInput, TextFieldsAreStoredAsTyped)
{
    OpenedFloorBeam opened;
    TpaaikkunaFRM& w = *opened.window;
    ASSERT_TRUE(ShowWith70x245(w));
    QELPUU_data& p = w.Project();
    struct Field {
        const char* window;
        const char* field;
        const char* typed;
        std::function<std::string()> stored;
    };
    const std::vector<Field> fields = {
        {"project", "Edit1", "A. Engineer", [&] { return p.projectTexts[0]; }},
        {"project", "Edit2", "Timber Works Ltd", [&] { return p.projectTexts[1]; }},
        {"project", "Edit3", "Hall B", [&] { return p.projectTexts[2]; }},
        {"project", "Edit4", "City of Tampere", [&] { return p.projectTexts[3]; }},
        {"project", "Edit6", "Floor joist J1", [&] { return p.geometry.memberName; }},
        {"member", "Edit1", "Floor joist J2", [&] { return p.geometry.memberName; }},
        {"quick structure", "", "Floor joist J3", [&] { return p.geometry.memberName; }},
    };
    int wizardResult = 0;
    for (const Field& f : fields) {
        SCOPED_TRACE(std::string(f.window) + " " + f.field);
        // Every text as an old file holds an empty one.
        for (std::string& text : p.projectTexts)
            text = " ";
        p.geometry.memberName = " ";
        std::unique_ptr<QDialog> dialog;
        QPushButton* ok = nullptr;
        const std::string window = f.window;
        if (window == "project") {
            auto made = std::make_unique<TProjektiTiedotFRMView>(&w, p, &opened.home.dialogs);
            ok = made->OKbutton;
            dialog = std::move(made);
        } else if (window == "member") {
            auto made = std::make_unique<TRakenneFRM>(&w, 0, 1, p, &opened.home.dialogs);
            ok = made->OKbutton;
            dialog = std::move(made);
        } else {
            auto made = std::make_unique<TPikarakenneFRMView>(&w, p, p.structureType, wizardResult, 0);
            ok = made->OKbutton;
            dialog = std::move(made);
        }
        dialog->show();
        QCoreApplication::processEvents();
        QLineEdit* edit = *f.field ? dialog->findChild<QLineEdit*>(f.field) : nullptr;
        if (!edit)
            for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
                if (!qobject_cast<QComboBox*>(e->parentWidget()) && e->isVisible())
                    edit = e;
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(BringIntoView(dialog.get(), edit));
        EXPECT_EQ(edit->text(), "");
        // A click into the field, at its far end, and the text typed.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 4, edit->height() / 2));
        QTest::keyClicks(edit, f.typed);
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible()) << "OK did not close the window";
        EXPECT_EQ(f.stored(), f.typed);

        const std::string saved = opened.folder + "/typed.s01";
        ASSERT_EQ(p.SaveInputFile(saved, 0), 0);
        const std::string file = FileText(saved);
        EXPECT_NE(file.find("\n" + std::string(f.typed) + "\n"), std::string::npos);
        EXPECT_EQ(file.find(" " + std::string(f.typed)), std::string::npos);
        // The file's empty fields are still the single blank.
        EXPECT_NE(file.find("[ ==== 102 ==== ]\n"), std::string::npos);
        // The result text (built again as after the window's OK).
        w.BuildResultTexts();
        TurnTo(w, TpaaikkunaFRM::ResultFilePage);
        const std::string result = w.TulosRichEditAll->toPlainText().toStdString();
        EXPECT_NE(result.find(f.typed), std::string::npos);
        for (const char* before : {"\t ", "  "})
            EXPECT_EQ(result.find(before + std::string(f.typed)), std::string::npos) << '"' << before << '"';
    }
    // An empty field saved is the file's blank, read back as no text.
    p.projectTexts[0] = " ";
    {
        TProjektiTiedotFRMView dialog(&w, p, &opened.home.dialogs);
        dialog.show();
        QCoreApplication::processEvents();
        QTest::mouseClick(dialog.OKbutton, Qt::LeftButton);
    }
    EXPECT_EQ(p.projectTexts[0], " ");
    w.CloseWithoutQuestions();
}
