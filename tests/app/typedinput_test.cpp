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

#include <cmath>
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

// Every box a file's value reaches shows it so that it stays: a value of
// more decimals than the box shows by default (as an input file gives it),
// the box clicked into and left and the window's OK pressed unchanged, is
// the same value afterwards, to the last bit, also where the box shows it
// worked out (along the horizontal projection, a load in kN). A value typed
// into the box is taken as typed.
TEST(TypedInput, EveryBoxKeepsTheValueItHoldsAndTakesAValueAsTyped)
{
    OpenedFloorBeam opened;
    TpaaikkunaFRM& w = *opened.window;
    ASSERT_TRUE(ShowWith70x245(w));
    w.activateWindow();
    QELPUU_data& p = w.Project();
    platform::Dialogs* dialogs = &opened.home.dialogs;
    AddOpenings(p, "Duct");
    RakenneVektori& g = p.geometry;
    const double L = g.spanLength;
    {
        const char* name[] = {"Brace"};
        const int ints[] = {1, 0};
        const double reals[] = {L / 4.0, 0.0, 0.0, 0.0, -1.0};
        p.lateralSupports.AddRow(name, reals, ints);
        const char* point[] = {"Check point"};
        const int pointInts[] = {1, 0, 0, 0, 0};
        const double pointReals[] = {L / 5.0, 1.0, 2.0, 3.0, 4.0, 5.0, 0.0, 0.0, 0.0, 0.0};
        p.userPoints.AddRow(point, pointReals, pointInts);
    }
    KuormaVektori& loads = p.projectLoads;
    const int pointLoad = loads.AddLoad("Point", 0, LoadPoint, 2, 1, 0, -1500.0, 0.0, L / 3.0, 0.0);
    const int lineLoad = loads.AddLoad("Line", 0, LoadLine, 2, 1, 0, -1.5, -1.5, 100.0, L - 100.0);
    ASSERT_GE(pointLoad, 0);
    ASSERT_GE(lineLoad, 0);
    int areaLoad = -1;
    for (int r = loads.rowCount - 1; r >= 0; --r)
        if (loads.GetInt(r, LoadKindCol) == LoadArea)
            areaLoad = r;
    ASSERT_GE(areaLoad, 0);
    const int pointCode = loads.GetInt(pointLoad, LoadDirectionCol);
    const int lineCode = loads.GetInt(lineLoad, LoadDirectionCol);
    int wizardResult = 0;
    const int wizardRow = WizardVektori::ParameterRow(p.structureType == 2 ? 2 : 1, 1);

    // The value a window holds: a member's, or a cell of a table row, the
    // row the window edits (the table's current row, which OK sets again).
    struct Held {
        std::function<void(double)> set;
        std::function<double()> get;
    };
    const auto member = [&](double RakenneVektori::*field) {
        return Held{[&g, field](double v) { g.*field = v; }, [&g, field] { return g.*field; }};
    };
    const auto cell = [](auto& table, int column) {
        return Held{[&table, column](double v) { table.SetReal(table.currentRow, column, v); },
                    [&table, column] { return table.GetReal(table.currentRow, column); }};
    };
    const auto loadCell = [&loads](int row, int column) {
        return Held{[&loads, row, column](double v) { loads.SetReal(row, column, v); },
                    [&loads, row, column] { return loads.GetReal(row, column); }};
    };
    const auto field = [](double& value) {
        return Held{[&value](double v) { value = v; }, [&value] { return value; }};
    };
    const auto structure = [&](int mode, const int* row) {
        return [&w, &p, dialogs, mode, row] {
            return std::unique_ptr<QDialog>(new TRakenneFRM(&w, row ? *row : 0, mode, p, dialogs));
        };
    };
    const auto load = [&](int row, int kind) {
        return [&w, &p, dialogs, row, kind] {
            return std::unique_ptr<QDialog>(new TKuormatFRMView(&w, 0, row, kind, p, dialogs));
        };
    };
    const auto wizardCell = [&p, wizardRow](int slot) {
        return Held{[&p, wizardRow, slot](double v) { p.modelFile.paramReals.SetReal(wizardRow, slot, v); },
                    [&p, wizardRow, slot] { return p.modelFile.paramReals.GetReal(wizardRow, slot); }};
    };
    const auto wizard = [&] {
        return std::unique_ptr<QDialog>(new TPikarakenneFRMView(&w, p, p.structureType, wizardResult, 0));
    };
    std::unique_ptr<TLoadCaseFRM> loadCase;
    const auto loadCaseWindow = [&] {
        loadCase = std::make_unique<TLoadCaseFRM>(p, 1, dialogs);
        loadCase->FormShow();
        return std::unique_ptr<QDialog>(new TLoadCaseFRMView(*loadCase, &w));
    };
    const auto movable = [&loads] {
        return Held{[&loads](double v) { loads.loadCases.SetReal(1, LoadCaseReal::MovableUltimate, v); },
                    [&loads] { return loads.loadCases.GetReal(1, LoadCaseReal::MovableUltimate); }};
    };
    struct Box {
        std::string window;
        std::function<std::unique_ptr<QDialog>()> open;
        const char* box;
        Held held;
        double value;       // as a file gives it
        const char* typed;  // and a value typed
        double taken;
        std::function<void()> before = nullptr;  // sets the window's way of showing
    };
    const int* geometry = &g.currentRow;
    const auto firstSupport = [&] {
        for (int r = 0; r < g.rowCount; ++r)
            if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support) {
                g.currentRow = r;
                return;
            }
    };
    const auto lateralOfType = [&](int type) {
        for (int r = 0; r < p.lateralSupports.rowCount; ++r)
            if (p.lateralSupports.GetInt(r, LateralInt::Type) == type)
                p.lateralSupports.currentRow = r;
    };
    const auto alongMember = [&] { p.structureDialogOption = 0; };
    const auto alongProjection = [&] {
        g.pitchAngle = 12.5;
        p.structureDialogOption = 1;
    };
    const auto loadsAlongProjection = [&] {
        g.pitchAngle = 12.5;
        p.loadWindowOption = 1;
    };
    const std::vector<Box> boxes = {
        {"support", structure(2, geometry), "ComboBox13", cell(g, GeometryReal::X), 0.1234567, "12.5", 12.5,
         [&] { alongMember(), firstSupport(); }},
        {"support", structure(2, geometry), "ComboBox14", cell(g, GeometryReal::Width), 100.123, "90.25", 90.25,
         firstSupport},
        {"support along the projection", structure(2, geometry), "ComboBox13", cell(g, GeometryReal::X), 0.1234567,
         "12.2", 12.5, [&] { alongProjection(), firstSupport(); }},
        {"lateral support", structure(3, &p.lateralSupports.currentRow), "ComboBox22", cell(p.lateralSupports, LateralReal::X),
         L / 4.0 + 0.0123456, "1000.25", 1000.25, [&] { alongMember(), lateralOfType(1); }},
        {"hole", structure(4, &p.holes.currentRow), "ComboBox33", cell(p.holes, HoleReal::X), L / 3.0 + 0.0123456, "1500.5",
         1500.5, [&] {
             alongMember();
             p.holes.currentRow = 0;
             p.holes.SetReal(0, HoleReal::Width, 50.0);
         }},
        {"hole", structure(4, &p.holes.currentRow), "ComboBox34", cell(p.holes, HoleReal::Width), 50.0123, "60.5", 60.5},
        {"hole", structure(4, &p.holes.currentRow), "ComboBox36", cell(p.holes, HoleReal::EdgeDistance), 2.4321, "-3.5",
         -3.5},
        {"notch", structure(5, &p.notches.currentRow), "ComboBox44", cell(p.notches, NotchReal::D1), 40.0123, "35.5", 35.5,
         [&] { p.notches.currentRow = 0; }},
        {"hinge", structure(6, &p.lateralSupports.currentRow), "ComboBox52", cell(p.lateralSupports, LateralReal::X),
         L / 2.0 + 0.0123456, "2000.5", 2000.5, [&] { lateralOfType(2); }},
        {"user point", structure(7, &p.userPoints.currentRow), "ComboBox63", cell(p.userPoints, UserPointReal::X),
         L / 5.0 + 0.0123456, "800.5", 800.5, [&] { p.userPoints.currentRow = 0; }},
        {"user point", structure(7, &p.userPoints.currentRow), "ComboBox64", cell(p.userPoints, UserPointReal::Mz), 1.23456,
         "2.75", 2.75},
        {"point force", load(pointLoad, 1), "ComboBox4", loadCell(pointLoad, LoadX1), L / 3.0 + 0.0123456, "1200.5",
         1200.5, [&] { p.loadWindowOption = 0; }},
        {"point force", load(pointLoad, 1), "ComboBox5", loadCell(pointLoad, LoadQ1), -1234.5678, "2.5",
         p.signFactors.Stored(pointCode, 2.5) * 1000.0},
        {"point force along the projection", load(pointLoad, 1), "ComboBox4", loadCell(pointLoad, LoadX1),
         L / 3.0 + 0.0123456, "1200", 1229.14, loadsAlongProjection},
        {"line load", load(lineLoad, 2), "ComboBox17", loadCell(lineLoad, LoadQ1), -1.23456789, "-2.25",
         p.signFactors.Stored(lineCode, -2.25), [&] { p.loadWindowOption = 0; }},
        {"line load", load(lineLoad, 2), "ComboBox15", loadCell(lineLoad, LoadX1), 100.0123456, "150.5", 150.5},
        {"area load", load(areaLoad, 3), "ComboBox27", loadCell(areaLoad, LoadQ1), -0.000512345678, "-0.75",
         p.signFactors.Stored(loads.GetInt(areaLoad, LoadDirectionCol), -0.75) * 0.001},
        {"load case", loadCaseWindow, "ComboBox2", movable(), 33.3333333, "50.5", 50.5},
        {"fire design", [&] { return std::unique_ptr<QDialog>(new TFireFRMView(&w, p, 2, dialogs)); }, "ComboBox11",
         field(p.fire.fireReals[1]), 45.1234567, "60.5", 60.5},
        {"buckling settings", [&] { return std::unique_ptr<QDialog>(new TMitAseFRMView(&w, p, 1, dialogs)); },
         "NurjKerrYCB", field(p.coldSettings.yBucklingFactor), 1.23456789, "0.85", 0.85},
        {"deflection settings", [&] { return std::unique_ptr<QDialog>(new TMitAseFRMView(&w, p, 3, dialogs)); },
         "UlokeKerroinCB", field(p.coldSettings.cantileverFactor1), 1.23456789, "1.5", 1.5},
        {"quick structure", wizard, "W1_L2_cb", wizardCell(1), 4800.1234567, "4321.5", 4321.5},
        {"quick structure", wizard, "W1_S1_cb", wizardCell(11), 100.123, "90.5", 90.5},
        // Last, as they change the member the others lie on.
        {"member", structure(1, nullptr), "ComboBox5", member(&RakenneVektori::spacing), 600.1234567, "562.5", 562.5,
         alongMember},
        {"member", structure(1, nullptr), "ComboBox2", member(&RakenneVektori::spanLength), L + 0.1234567, "4321.5",
         4321.5},
        {"member along the projection", structure(1, nullptr), "ComboBox2", member(&RakenneVektori::spanLength),
         4321.5123456, "4300", 4404.40, alongProjection},
    };
    for (const Box& b : boxes) {
        for (const bool typing : {false, true}) {
            SCOPED_TRACE(b.window + " " + b.box + (typing ? std::string(" typed ") + b.typed : " left as it was"));
            if (b.before)
                b.before();
            if (!typing)
                b.held.set(b.value);
            std::unique_ptr<QDialog> dialog = b.open();
            dialog->show();
            QCoreApplication::processEvents();
            auto* box = dialog->findChild<QComboBox*>(b.box);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(BringIntoView(dialog.get(), box));
            // Clicked into and left by Tab, or typed into and left.
            QTest::mouseClick(box->lineEdit(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(box->lineEdit()->width() / 2, box->lineEdit()->height() / 2));
            if (typing)
                TypeInto(box, b.typed);
            QTest::keyClick(box, Qt::Key_Tab);
            QCoreApplication::processEvents();
            const std::size_t messages = opened.home.dialogs.messages.size();
            auto* ok = dialog->findChild<QPushButton*>("OKbutton");
            if (!ok)
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->text() == "OK")
                        ok = button;
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
            QCoreApplication::processEvents();
            // Nothing is refused (a question about the supports at the
            // member's new end takes its default answer).
            for (std::size_t m = messages; m < opened.home.dialogs.messages.size(); ++m)
                EXPECT_NE(opened.home.dialogs.messages[m].icon, platform::Icon::Warning)
                    << opened.home.dialogs.messages[m].text;
            ASSERT_FALSE(dialog->isVisible())
                << "OK did not close the window: "
                << (opened.home.dialogs.messages.size() > messages ? opened.home.dialogs.messages.back().text : "");
            if (typing)
                EXPECT_NEAR(b.held.get(), b.taken, std::fabs(b.taken) * 1e-15);
            else
                EXPECT_EQ(b.held.get(), b.value);
        }
    }
    w.CloseWithoutQuestions();
}

// A quick structure whose spans and support widths have more decimals than
// the window shows (as an input file gives them) is the same member after
// the window is opened and OK pressed without a change: the same supports
// and widths, the same lines of the input file.
TEST(TypedInput, TheQuickStructureKeepsAMemberOfMoreDecimals)
{
    OpenedFloorBeam opened;
    TpaaikkunaFRM& w = *opened.window;
    ASSERT_TRUE(ShowWith70x245(w));
    QELPUU_data& p = w.Project();
    const int row = WizardVektori::ParameterRow(p.structureType, 1);
    // Two spans and three supports 100.123 wide, built as the wizard builds them.
    w.openQuickStructureWizard = [&](int, int) {
        std::vector<int> ints = p.modelFile.paramInts.Row(row)->ints;
        ints[0] = 2;
        p.modelFile.paramInts.SetRow(row, nullptr, nullptr, ints);
        p.modelFile.paramReals.SetReal(row, 1, 4800.1234567);
        p.modelFile.paramReals.SetReal(row, 2, 4799.8765433);
        for (int slot : {11, 12, 13})
            p.modelFile.paramReals.SetReal(row, slot, 100.123);
        return true;
    };
    // Each support's place and width.
    const auto supportsOf = [&p] {
        std::vector<std::pair<double, double>> supports;
        for (int r = 0; r < p.geometry.rowCount; ++r)
            if (p.geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
                supports.emplace_back(p.geometry.GetReal(r, GeometryReal::X), p.geometry.GetReal(r, GeometryReal::Width));
        return supports;
    };
    w.PikaRakenne1BTNClick();
    const std::vector<std::pair<double, double>> supports = supportsOf();
    ASSERT_EQ(supports.size(), 3u);
    EXPECT_EQ(supports[1].first, 4800.1234567);
    EXPECT_EQ(supports[2].second, 100.123);
    const std::string first = opened.folder + "/first.s01", second = opened.folder + "/second.s01";
    ASSERT_EQ(p.SaveInputFile(first, 0), 0);

    // The window as the main window opens it, OK pressed as it shows.
    int shownSpan = 0;
    w.openQuickStructureWizard = [&](int kind, int value) {
        int result = 0;
        TPikarakenneFRMView dialog(&w, p, kind, result, value);
        dialog.show();
        QCoreApplication::processEvents();
        if (auto* box = dialog.findChild<QComboBox*>("W1_L2_cb"); box && box->currentText() == "4800.1234567")
            ++shownSpan;
        QTest::mouseClick(dialog.OKbutton, Qt::LeftButton);
        QCoreApplication::processEvents();
        return result == 1;
    };
    w.PikaRakenne1BTNClick();
    EXPECT_EQ(shownSpan, 1);
    EXPECT_EQ(supportsOf(), supports);
    ASSERT_EQ(p.SaveInputFile(second, 0), 0);
    EXPECT_EQ(FirstDifference(FileText(first), FileText(second)), "");
    w.CloseWithoutQuestions();
}
