// The loads and combinations window and its dialogs on Qt, offscreen, filled
// from a floor beam generated on a copy of the shipped data folder: every
// caption comes from the vocabulary, and the pictures are kept for a look.
#include "Headless.h"
#include "KuormaVektori.h"
#include "MallinLuonti.h"
#include "QELPUU_data.h"
#include "TKTjaKYFRM.h"
#include "TKTjaKYFRMView.h"
#include "TKYuusiFRM.h"
#include "TKYuusiFRMView.h"
#include "TLoadCaseFRM.h"
#include "TLoadCaseFRMView.h"
#include "TLoadCombFRM.h"
#include "TLoadCombFRMView.h"
#include "TLoadValintaFRM.h"
#include "TLoadValintaFRMView.h"
#include "testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Creates the application on the first call and hands back the same object afterwards, since Qt
// allows one application per process. It has to exist before the first widget is built, so the
// fixture calls this at the start of SetUp.
QApplication& App()
{
    // A platform already chosen in the environment is kept. The variable has to be set before the
    // application is constructed, because Qt picks its platform plugin there.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static rather than locals of the first call.
    static int argc = 1;
    static char name[] = "veleditqt_tests";
    static char* argv[] = {name, nullptr};
    // Deliberately not deleted, so no Qt teardown runs among the static destructors at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Every text a person sees in the widget and its children.
std::vector<QString> VisibleTexts(QWidget& top)
{
    std::vector<QString> texts{top.windowTitle()};
    for (QWidget* w : top.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the child would show if the top widget were shown. That keeps
        // the answer right after Render has hidden the window again, where isVisible would be
        // false for every child.
        if (!w->isVisibleTo(&top))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            texts.push_back(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts.push_back(b->text());
        // All entries are taken, not just the current one, so a missing caption deep in a
        // drop-down is found too.
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                texts.push_back(c->itemText(i));
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            texts.push_back(m->toPlainText());
        if (auto* l = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i)
                texts.push_back(l->item(i)->text());
        // Titles of all tabs are read here, but widgets on a page that is not current are hidden
        // and skipped above. A test has to switch to a page to have its contents checked.
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                texts.push_back(t->tabText(i));
        if (auto* g = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < g->columnCount(); ++c)
                if (auto* h = g->horizontalHeaderItem(c))
                    texts.push_back(h->text());
            // A cell that was never given an item returns null and is passed over.
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    if (auto* item = g->item(r, c))
                        texts.push_back(item->text());
        }
    }
    return texts;
}

// Works before or after Render, and keeps going after a failure, so one run reports every bad
// caption with the window it belongs to.
void ExpectNoMissingText(QWidget& top)
{
    for (const QString& text : VisibleTexts(top))
        EXPECT_FALSE(text.contains("NO TEXT")) << top.objectName().toStdString() << ": " << text.toStdString();
}

// Shows the widget offscreen and keeps its picture as renders/<name>.png.
QImage Render(QWidget& widget, const char* name)
{
    widget.show();
    // Lets the pending show and layout events run, so that the picture has the final sizes and
    // positions.
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    QDir().mkpath(VELTRANO_RENDER_DIR);
    // A failed save marks the test as failed but still returns the image, so the remaining checks
    // run.
    EXPECT_TRUE(image.save(QString(VELTRANO_RENDER_DIR) + "/" + name + ".png")) << name;
    widget.hide();
    return image;
}

// Members are destroyed in reverse order: the project goes before the temporary folder it was
// opened from. Windows local to a test go earlier still, while the project and dialogs they refer
// to are alive.
struct FloorBeamViews : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;

    void SetUp() override
    {
        App();
        // The data has to be in the folder before the project is constructed on it.
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        p->structureType = 1;
        // The steps build on each other: parameters, then geometry, then the loads on it. A failed
        // ASSERT in SetUp makes the framework skip the test body, so the tests can rely on at
        // least one load case and one combination.
        MallinLuonti generator(p.get());
        generator.ApplyParameters(1);
        ASSERT_EQ(generator.BuildGeometry(1), MallinLuonti::Done);
        ASSERT_EQ(generator.GenerateLoads(1, 1, 1), MallinLuonti::Done);
        ASSERT_GT(p->projectLoads.loadCases.rowCount, 0);
        ASSERT_GT(p->projectLoads.combinations.CountCombinations(-1), 0);
    }
};

TEST_F(FloorBeamViews, WindowShowsTheGeneratedCasesAndCombinations)
{
    // Set before the window is built. With this right the button for adding combinations shows,
    // while the one for load cases stays hidden for structure type 1; the next test covers the
    // other settings.
    p->markers.superuserMode = 1;
    TKYuusiFRM window(*p, &dialogs);
    TKYuusiFRMView view(window);
    const QImage image = Render(view, "loads_and_combinations_window");
    EXPECT_GE(image.width(), 800);
    EXPECT_GE(image.height(), 600);
    ExpectNoMissingText(view);
    const int cases = p->projectLoads.loadCases.rowCount;
    ASSERT_EQ(view.tapauksetSG->rowCount(), cases);
    EXPECT_EQ(view.tapauksetSG->item(0, 0)->text().toStdString(), p->projectLoads.loadCases.GetText(0, 0));
    const int combinations = p->projectLoads.combinations.CountCombinations(-1);
    ASSERT_EQ(view.YhdistelmatSG->rowCount(), combinations);
    for (int r = 0; r < combinations; ++r)
        EXPECT_FALSE(view.YhdistelmatSG->item(r, 2)->text().isEmpty()) << "combination " << r + 1;
    EXPECT_FALSE(view.ActiveCombMemo->toPlainText().isEmpty());
    EXPECT_TRUE(view.KYlisaa->isVisibleTo(&view));
    EXPECT_FALSE(view.KTlisaa->isVisibleTo(&view));

    // A double click in the active column switches the combination off.
    const KuormaYhdVektori& table = p->projectLoads.combinations;
    // Read before the click, because the switch is kept in the sign: a combination of type 2
    // becomes -2 and keeps its row. The table is a reference to the project's own, so the second
    // read sees the change.
    const int type = table.GetInt(table.HeaderRow(0), CombinationInt::DesignType);
    emit view.YhdistelmatSG->cellDoubleClicked(0, 1);
    EXPECT_EQ(table.GetInt(table.HeaderRow(0), CombinationInt::DesignType), -type);
    EXPECT_EQ(view.YhdistelmatSG->item(0, 1)->text().toStdString(), p->vocabulary.GetText(843, 9));
}

TEST_F(FloorBeamViews, WindowWithoutRightsShowsTheInstruction)
{
    TKYuusiFRM window(*p, &dialogs);
    TKYuusiFRMView view(window);
    Render(view, "loads_and_combinations_window_no_rights");
    ExpectNoMissingText(view);
    EXPECT_TRUE(view.OhjeLabel1->isVisibleTo(&view));
    EXPECT_FALSE(view.KYlisaa->isVisibleTo(&view));

    // The own structure offers every button, the load models too.
    p->structureType = 4;
    // A second form and view are built after the type has changed, rather than expecting the open
    // window to follow it.
    TKYuusiFRM own(*p, &dialogs);
    TKYuusiFRMView ownView(own);
    Render(ownView, "loads_and_combinations_window_own_structure");
    ExpectNoMissingText(ownView);
    // The casts give the braced list a single element type, which the loop needs to deduce.
    for (QWidget* w : {static_cast<QWidget*>(ownView.KTlisaa), static_cast<QWidget*>(ownView.KYlisaa),
                       static_cast<QWidget*>(ownView.LoadAllBTN)})
        EXPECT_TRUE(w->isVisibleTo(&ownView)) << w->objectName().toStdString();
    EXPECT_FALSE(ownView.OhjeLabel1->isVisibleTo(&ownView));
}

TEST_F(FloorBeamViews, DialogsShowTheirCaptions)
{
    TLoadCombFRM combination(*p, -1, 1, &dialogs);
    combination.FormShow();
    TLoadCombFRMView combinationView(combination);
    Render(combinationView, "combination_dialog");
    ExpectNoMissingText(combinationView);
    EXPECT_EQ(combinationView.StringGrid1->rowCount(), p->projectLoads.loadCases.rowCount);
    EXPECT_GE(combinationView.KYtypeCB->currentIndex(), 0);
    // Choosing a psi value in the view stores it for the selected case.
    emit combinationView.StringGrid1->cellClicked(0, 0);
    // The click on row 0 comes first, as it selects the case that the boxes write to; the results
    // are then looked up at index 0.
    combinationView.ComboBox2->setEditText("1.35");
    // Changing a box from code does not send activated, so the signal is emitted by hand. Its
    // argument 3 is what ends up in the selector, stored as 3.0.
    emit combinationView.ComboBox3->activated(3);
    // The factor and psi boxes are labelled with the titles of their columns.
    EXPECT_EQ(combinationView.FactorLabel->buddy(), combinationView.ComboBox2);
    EXPECT_EQ(combinationView.FactorLabel->text().toStdString(), p->vocabulary.GetText(881, 7));
    EXPECT_TRUE(combinationView.FactorLabel->isVisibleTo(&combinationView));
    EXPECT_EQ(combinationView.PsiLabel->buddy(), combinationView.ComboBox3);
    EXPECT_EQ(combinationView.PsiLabel->text().toStdString(), p->vocabulary.GetText(881, 8));
    // Compares the two visibilities instead of demanding either, so the label has to appear and
    // disappear together with its box.
    EXPECT_EQ(combinationView.PsiLabel->isVisibleTo(&combinationView),
              combinationView.ComboBox3->isVisibleTo(&combinationView));
    EXPECT_DOUBLE_EQ(combination.factors[0], 1.35);
    EXPECT_EQ(combination.psiSelectors[0], 3.0);

    // The generated fire combination takes psi1 of the imposed load.
    TLoadCombFRM fire(*p, -1, 3, &dialogs);
    fire.FormShow();
    TLoadCombFRMView fireView(fire);
    Render(fireView, "combination_dialog_fire");
    ExpectNoMissingText(fireView);
    EXPECT_EQ(fireView.KYtypeCB->currentText().toStdString(), p->vocabulary.GetText(882, 6));
    // Third row, third column: the number with two decimals, followed directly by a text from the
    // vocabulary.
    EXPECT_EQ(fireView.StringGrid1->item(2, 2)->text().toStdString(), "0.50" + p->vocabulary.GetText(884, 2));

    TLoadCaseFRM loadCase(*p, 0, &dialogs);
    loadCase.FormShow();
    TLoadCaseFRMView loadCaseView(loadCase);
    Render(loadCaseView, "load_case_dialog");
    ExpectNoMissingText(loadCaseView);

    TLoadValintaFRM model(*p, &dialogs);
    model.FormShow();
    TLoadValintaFRMView modelView(model);
    Render(modelView, "load_model_choice");
    ExpectNoMissingText(modelView);
    EXPECT_EQ(modelView.ComboBox1->count(), 4);  // one load model per default file

    // The editor works on the working set, not on the generated project loads, so a small set is
    // made here: one case, used with factor 1.35 in the first combination and 1.0 in the second.
    p->workingLoads.loadCases.Clear();
    p->workingLoads.AddLoadCase("G", 0, 1.0, 1.0, 1.0);
    p->workingLoads.combinations.Clear();
    p->workingLoads.combinations.AddCombination(0, 1, 0);
    p->workingLoads.combinations.AddFactor(0, 0, 1.35);
    p->workingLoads.combinations.AddCombination(1, 2, 0);
    p->workingLoads.combinations.AddFactor(1, 0, 1.0);
    TKTjaKYFRM editor(*p, &dialogs);
    TKTjaKYFRMView editorView(editor);
    // Brings the second page to the front before the picture and the caption check, which would
    // otherwise skip its widgets as hidden.
    editorView.PageControl1->setCurrentIndex(1);
    Render(editorView, "working_set_editor");
    ExpectNoMissingText(editorView);
}

// A load-model file in the data folder that is there but is not read is
// told once, by its path and in the words of every reader, and the choice
// offers no model; nothing at the name offers none without a word.
TEST_F(FloorBeamViews, LoadModelChoiceTellsAFileItDidNotRead)
{
    const std::string path = dir.file("EC5_EN/loadmodels.dat");
    // remove returns true only when something was there to delete, so this also proves that the
    // path names a file of the copied data.
    ASSERT_TRUE(std::filesystem::remove(path));
    std::filesystem::create_directory(path);
    TLoadValintaFRM model(*p, &dialogs);
    model.FormShow();
    // Fatal, because the next check indexes the first message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "The load-model file \"" + path + "\" was not read: it is a folder, not a file, so nothing was read "
              "from it.");
    EXPECT_TRUE(model.modelNames.empty());
    // Removes the empty folder, which leaves nothing at the name for the second half.
    std::filesystem::remove(path);
    TLoadValintaFRM none(*p, &dialogs);
    none.FormShow();
    // The recorder is shared by both forms, so a count still at one means the second form said
    // nothing.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(none.modelNames.empty());
}

// The quasi-permanent factor typed in the working-set editor's box is saved
// as the case's psi2 and read back from it; psi0 stays.
TEST_F(FloorBeamViews, WorkingSetEditorSavesTheQuasiPermanentFactorAsPsi2)
{
    KuormaVektori& working = p->workingLoads;
    working.loadCases.Clear();
    working.AddLoadCase("G", 0, 1.0, 1.0, 1.0);
    // The three factors differ, so a value saved to or read from the wrong one would show.
    working.AddLoadCase("Q", 2, 0.7, 0.5, 0.3);  // imposed, category A
    TKTjaKYFRM editor(*p, &dialogs);
    editor.FormShow();
    TKTjaKYFRMView view(editor);
    // Selecting the row fills the boxes from that case; the stored 0.3 appears as "0.30".
    view.KTlistaLB->setCurrentRow(1);
    EXPECT_EQ(view.talikko2CB->currentText().toStdString(), "0.30");
    view.talikko2CB->setEditText("0.6");
    view.MuutaNappi_KT->click();
    EXPECT_DOUBLE_EQ(working.loadCases.GetReal(1, LoadCaseReal::Psi2), 0.6);
    EXPECT_DOUBLE_EQ(working.loadCases.GetReal(1, LoadCaseReal::Psi0), 0.7);
    // The typed "0.6" has turned into "0.60", which shows that the box was refilled from the saved
    // number and does not merely keep the typed text.
    EXPECT_EQ(view.talikko2CB->currentText().toStdString(), "0.60");
}

} // namespace
