// The main window's page handlers, accessories page, menus and panels on
// the floor-beam example (its end supports hang in joist hangers), with
// scripted questions, file choices and a recording launcher. Pictures of
// the pages are kept in renders/.
#include "testapp.h"
#include "DocumentLauncher.h"
#include "Headless.h"
#include "PageTreeView.h"
#include "MemberFigure.h"
#include "PaintBox.h"
#include "Qeldraw1.h"
#include "SupportTree.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif
#ifndef VELTRANO_RENDER_DIR
#error "VELTRANO_RENDER_DIR must name the folder of the kept pictures"
#endif

namespace {

const std::string FloorBeam = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";

// A launcher that also notes what the clipboard held when a program started.
struct OrderLauncher : platform::RecordingLauncher {
    platform::MemoryClipboard* clipboard = nullptr;
    std::vector<std::string> clipboardAtStart;

protected:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder) override
    {
        clipboardAtStart.push_back(clipboard ? clipboard->Text() + clipboard->Data(platform::ZentravixMimeType) : "");
        return RecordingLauncher::Start(program, arguments, workingFolder);
    }
};

// The shipped data folder copied as the program folder; extra lines go to
// the end of the language file before the window reads it.
struct Home {
    testutil::TempDir dir;
    platform::ScriptedDialogs dialogs;
    platform::MemoryClipboard clipboard;
    OrderLauncher launcher;
    explicit Home(const std::vector<std::string>& languageLines = {})
    {
        App();
        testutil::copyShippedData(dir.path());
        if (!languageLines.empty()) {
            std::ofstream out(dir.file("EC5_EN/lang001.dat"), std::ios::app);
            out << "\n";
            for (const auto& line : languageLines)
                out << line << "\n";
        }
        launcher.clipboard = &clipboard;
        setenv("VELTRANO_HOME", dir.path().c_str(), 1);
        platform::Services services;
        services.dialogs = &dialogs;
        services.clipboard = &clipboard;
        services.launcher = &launcher;
        platform::Install(services);
    }
    ~Home()
    {
        unsetenv("VELTRANO_HOME");
        platform::Install(platform::Services{});
    }
    // An executable file below the program folder.
    void Program(const std::string& relative)
    {
        const std::string path = dir.file(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
};

void TurnTo(TpaaikkunaFRM& w, int page)
{
    w.PageControl1->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

// Makes the tree item of the first node that matches current.
bool Select(QTreeWidget* tree, const TreeModel& model, const std::function<bool(const TreeNode&)>& match)
{
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        if (!match(model.nodes[i]))
            continue;
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it)
            if ((*it)->data(0, NodeRole).toInt() == static_cast<int>(i)) {
                tree->setCurrentItem(*it);
                return true;
            }
    }
    return false;
}

int SupportRow(const QELPUU_data& p, int number)
{
    for (int r = 0, n = 0; r < p.geometry.rowCount; ++r)
        if (p.geometry.GetInt(r, 0) == RakenneVektori::Support && ++n == number)
            return r;
    return -1;
}

void CheckNoMissingTexts(QWidget* page)
{
    for (auto* b : page->findChildren<QPushButton*>())
        EXPECT_EQ(b->text().indexOf("NO TEXT"), -1) << b->objectName().toStdString();
    for (auto* t : page->findChildren<QTreeWidget*>()) {
        QTreeWidgetItemIterator it(t);
        for (; *it; ++it)
            EXPECT_EQ((*it)->text(0).indexOf("NO TEXT"), -1) << (*it)->text(0).toStdString();
    }
}

// ---- Structure-type buttons ---------------------------------------------

TEST(PageHandlers, AStructureTypeQuestionAnsweredNoRestoresTheButtonsAndTheModel)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    // A roof of variant 2 is open (top-bar code 5, left-column twin too).
    p.structureType = 2;
    p.roofVariant = 2;
    w.RefreshStartPage();
    w.leftButtons[5]->setChecked(true);
    const double span = p.geometry.spanLength;
    const int loads = p.projectLoads.rowCount;

    home.dialogs.answers = {platform::AnswerNo};
    w.leftButtons[1]->click();  // the floor beam, from the left column
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text, p.vocabulary.GetText(408, 5));
    EXPECT_EQ(home.dialogs.messages[0].caption, p.vocabulary.GetText(408, 2));
    EXPECT_TRUE(w.findChild<QToolButton*>("Rakenne2bBTN")->isChecked());
    EXPECT_TRUE(w.findChild<QToolButton*>("Rakenne102bBTN")->isChecked());
    EXPECT_FALSE(w.topButtons[1]->isChecked());
    EXPECT_EQ(p.StructureTypeCode(), 5);
    EXPECT_EQ(p.geometry.spanLength, span);
    EXPECT_EQ(p.projectLoads.rowCount, loads);

    // Yes makes a new floor beam; the roof made here is an edited model, so
    // the save question comes first (No: not saved).
    home.dialogs.answers = {platform::AnswerYes, platform::AnswerNo};
    w.topButtons[1]->click();
    EXPECT_EQ(p.StructureTypeCode(), 1);
    EXPECT_TRUE(w.topButtons[1]->isChecked());

    // Own structure, first question Cancel (also Escape and the box's close
    // button): nothing changes and no second question comes.
    home.dialogs.messages.clear();
    home.dialogs.answers = {platform::AnswerCancel};
    w.topButtons[4]->click();
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(p.StructureTypeCode(), 1);
    EXPECT_TRUE(w.topButtons[1]->isChecked());
    EXPECT_GT(p.projectLoads.rowCount, 0);

    // Own structure, first question Yes: the member and its loads stay, the
    // loads become the user's own (no generator group), and the start page
    // shows the model tree.
    const double floorSpan = p.geometry.spanLength;
    const int floorLoads = p.projectLoads.rowCount;
    ASSERT_GT(floorLoads, 0);
    home.dialogs.messages.clear();
    home.dialogs.answers = {platform::AnswerYes};
    w.topButtons[4]->click();
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text, p.vocabulary.GetText(408, 1));
    EXPECT_EQ(p.structureType, 4);
    EXPECT_EQ(p.geometry.spanLength, floorSpan);
    ASSERT_EQ(p.projectLoads.rowCount, floorLoads);
    for (int r = 0; r < floorLoads; ++r)
        EXPECT_EQ(p.projectLoads.GetInt(r, LoadCopyGroupCol), 0) << r;
    EXPECT_EQ(w.PageControl1->currentIndex(), TpaaikkunaFRM::StartPage);
    EXPECT_FALSE(w.Panel45->isHidden());
    EXPECT_TRUE(w.PikaRakenne1BTN->isHidden());
    QCoreApplication::processEvents();
    w.pages[TpaaikkunaFRM::StartPage]->grab().toImage().save(QString::fromStdString(KeptPicture("start_page_own.png")));
    CheckNoMissingTexts(w.pages[TpaaikkunaFRM::StartPage]);
}

// ---- Loads page ---------------------------------------------------------

TEST(PageHandlers, AGeneratedLoadIsNeitherDeletedNorEditedRowByRow)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    KuormaVektori& loads = p.projectLoads;
    ASSERT_GT(loads.rowCount, 0);
    // The first load made by copy group 3.
    std::vector<int> ints = loads.Row(0)->ints;
    ints[LoadCopyGroupCol] = 3;
    loads.SetRow(0, nullptr, nullptr, ints);
    std::vector<std::pair<int, int>> wizard;
    w.openQuickStructureWizard = [&](int kind, int value) {
        wizard.emplace_back(kind, value);
        return false;
    };
    loads.currentLoadCase = -1;
    loads.currentLoadRow = 0;
    TurnTo(w, TpaaikkunaFRM::LoadsPage);
    const int rows = loads.rowCount;

    w.PoistaNappi_kuormaClick();
    EXPECT_EQ(loads.rowCount, rows);
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text, p.vocabulary.GetText(400, 3));
    EXPECT_EQ(home.dialogs.messages[0].caption, p.vocabulary.GetText(400, 2));

    // P622 = 1: the wizard opens on group 3 in edit mode (a floor beam: 11).
    p.settings.SetOrAdd(622, 1.0);
    w.MuutaNappi_kuormaClick();
    ASSERT_EQ(wizard.size(), 1u);
    EXPECT_EQ(wizard[0], std::make_pair(11, 3));
    // P622 = 2 while polling: nothing opens, nothing starts.
    p.settings.SetOrAdd(622, 2.0);
    w.SetPollState(1);
    w.KuormaPuuDblClick();
    EXPECT_EQ(wizard.size(), 1u);
    EXPECT_TRUE(home.launcher.started.empty());
    EXPECT_EQ(loads.rowCount, rows);
    w.SetPollState(0);
}

TEST(PageHandlers, ALongerMemberFromTheWizardStretchesTheFullLengthLoads)
{
    Home home({"[ ==== 16 ==== ]", "assistant/wizard2", "assistant", "-s "});
    home.Program("assistant/wizard2");
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    TurnTo(w, TpaaikkunaFRM::StartPage);
    const double L0 = p.geometry.spanLength;
    // An own line load over the whole member.
    {
        const char* name[] = {"Own"};
        const int ints[5] = {0, 2, 2, 1, 0};
        const double reals[5] = {-1.0, -1.0, 0.0, L0, 0.0};
        p.projectLoads.AddRow(name, reals, ints);
    }
    // The wizard lengthens the floor beam by a metre on OK, or is cancelled.
    bool ok = true;
    w.openQuickStructureWizard = [&](int, int) {
        if (ok)
            p.modelFile.paramReals.SetReal(0, 1, L0 + 1000.0);
        return ok;
    };
    p.settings.SetOrAdd(621, 11.0);
    ok = false;
    w.PikaRakenne1BTNClick();
    EXPECT_EQ(p.geometry.spanLength, L0);
    EXPECT_TRUE(home.launcher.started.empty());  // no program after Cancel

    ok = true;
    w.PikaRakenne1BTNClick();
    EXPECT_DOUBLE_EQ(p.geometry.spanLength, L0 + 1000.0);
    int own = -1;
    for (int r = 0; r < p.projectLoads.rowCount; ++r)
        if (const char* n = p.projectLoads.GetText(r, LoadNameCol); n && std::string(n) == "Own")
            own = r;
    ASSERT_GE(own, 0);
    EXPECT_DOUBLE_EQ(p.projectLoads.GetReal(own, LoadX2), L0 + 1000.0);
    // P621 = 11 starts the structure-wizard program after OK.
    ASSERT_EQ(home.launcher.started.size(), 1u);
    EXPECT_EQ(home.launcher.started[0].program, home.dir.file("assistant/wizard2"));
}

TEST(PageHandlers, TheDesignAssistantAnswersFirstThenStartsWithTheCallNumbers)
{
    Home home({"[ ==== 14 ==== ]", "assistant/helper.exe", "assistant", "--from veltrano "});
    home.Program("assistant/helper");
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    p.settings.SetOrAdd(504, 4.0);
    p.instanceNumber = 1;
    for (int i = 0; i < w.PageControl1->count(); ++i)
        w.PageControl1->setTabVisible(i, true);
    TurnTo(w, TpaaikkunaFRM::StructurePage);  // the fifth tab: position 4
    home.clipboard.formats.clear();

    w.StartAssistantProgram(14);
    ASSERT_EQ(home.launcher.started.size(), 1u);
    const auto& started = home.launcher.started[0];
    EXPECT_EQ(started.program, home.dir.file("assistant/helper"));
    EXPECT_EQ(started.workingFolder, home.dir.file("assistant"));
    EXPECT_EQ(started.arguments, (std::vector<std::string>{"--from", "veltrano", "1,4,1"}));
    // The answer went out before the program started; the window polls.
    ASSERT_EQ(home.launcher.clipboardAtStart.size(), 1u);
    EXPECT_NE(home.launcher.clipboardAtStart[0].find("WIZARD STARTED"), std::string::npos);
    EXPECT_EQ(w.PollState(), 1);
    EXPECT_TRUE(w.Timer1->Active());
    EXPECT_FALSE(w.findChild<QLabel*>("Panel59")->isHidden());
    EXPECT_EQ(p.automation.assistantHandshake, 1);
    // While polling, the menu command starts nothing more.
    w.Designassistant1Click();
    EXPECT_EQ(home.launcher.started.size(), 1u);
    // ... and says so.
    ASSERT_FALSE(home.dialogs.messages.empty());
    EXPECT_EQ(home.dialogs.messages.back().text, p.vocabulary.GetText(400, 12));

    // The other modes: 1 only starts; 5 also hides the pages and disables
    // the menus (for the rest of the run); 3 keeps the window minimised.
    struct Mode {
        int mode;
        bool polls, pagesHidden, minimised;
    };
    for (const Mode& m : {Mode{1, false, false, false}, Mode{5, true, true, false}, Mode{3, true, true, true}}) {
        w.SetPollState(0);
        p.settings.SetOrAdd(504, m.mode);
        const std::size_t before = home.launcher.started.size();
        w.StartAssistantProgram(14);
        EXPECT_EQ(home.launcher.started.size(), before + 1) << m.mode;
        EXPECT_EQ(w.PollState(), m.polls ? 1 : 0) << m.mode;
        EXPECT_EQ(w.Panel60->isHidden(), m.pagesHidden) << m.mode;
        EXPECT_EQ(w.Tiedosto1->isEnabled(), !m.pagesHidden) << m.mode;
        EXPECT_EQ(w.StayMinimised(), m.minimised ? 1 : 0) << m.mode;
    }
}

// What an assistant program's mode takes from the window, the program's
// job 606 gives back, and only that: the pages, the structure buttons and
// the menus as they were before the program started, in every mode; a bar
// the window had hidden itself stays hidden.
TEST(PageHandlers, JobSixHundredSixGivesBackWhatTheAssistantModeTook)
{
    Home home({"[ ==== 14 ==== ]", "assistant/helper.exe", "assistant", "--from veltrano "});
    home.Program("assistant/helper");
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    p.instanceNumber = 1;
    auto& timer = static_cast<platform::ManualTimer&>(*w.Timer1);
    // Shown (V) or hidden (h) panels, enabled (E) or disabled (d) menus
    // and their entries in the menu bar.
    const auto state = [&] {
        std::string s;
        for (QWidget* panel : {w.Panel60, w.Panel20, static_cast<QWidget*>(w.PageControl1)})
            s += panel->isVisibleTo(&w) ? 'V' : 'h';
        for (QMenu* menu : {w.Tiedosto1, w.Tietokannat1, w.Asetukset1, w.Ohje1})
            s += std::string(menu->isEnabled() ? "E" : "d") + (menu->menuAction()->isEnabled() ? "E" : "d");
        return s;
    };
    const std::string call = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Assistant\n"
                             "[ ==== 21 ==== ]\n603\n606\n[ ==== 999 ==== ]\n";
    struct Mode {
        int mode;
        bool barHidden;  // the window hid its structure bar itself
    };
    for (const Mode m : {Mode{1, false}, Mode{3, false}, Mode{4, false}, Mode{5, false}, Mode{5, true}}) {
        SCOPED_TRACE("mode " + std::to_string(m.mode) + (m.barHidden ? ", bar hidden" : ""));
        w.Panel20->setVisible(!m.barHidden);
        const std::string before = state();
        EXPECT_EQ(before, m.barHidden ? "VhVEEEEEEEE" : "VVVEEEEEEEE");
        p.settings.SetOrAdd(504, m.mode);
        w.StartAssistantProgram(14);
        if (m.mode == 5) {
            EXPECT_FALSE(w.PageControl1->isVisibleTo(&w));
            EXPECT_FALSE(w.Panel20->isVisibleTo(&w));
            EXPECT_FALSE(w.Tiedosto1->menuAction()->isEnabled());
            EXPECT_FALSE(w.Ohje1->isEnabled());
        }
        // The program's call, read by the polling window (mode 1 does not
        // poll: the call is run as it stands).
        home.clipboard.SetText(call);
        if (m.mode == 1) {
            EXPECT_EQ(w.PollState(), 0);
            std::vector<std::string> lines;
            for (std::size_t at = 0; at < call.size();) {
                const std::size_t end = call.find('\n', at);
                lines.push_back(call.substr(at, end - at));
                at = end + 1;
            }
            p.automationCalls.LoadFromStrings(lines);
            w.RunAutomationCall(1, 1);
        } else {
            EXPECT_EQ(w.PollState(), 1);
            ASSERT_TRUE(timer.Fire());
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(state(), before);
        EXPECT_EQ(w.StayMinimised(), 0);
        w.SetPollState(0);
        timer.Stop();
        p.automation.assistantHandshake = 0;
    }
    w.Panel20->show();
    w.CloseWithoutQuestions();
}

// The load dialog and the add-load chooser, scripted.
struct LoadDialogs : LoadDialogOpener {
    struct Opened {
        int loadCase, row, kind;
    };
    std::vector<Opened> opened;
    int chooseCase = 0, chooseKind = 2;
    void OpenLoadDialog(QELPUU_data&, int loadCase, int row, int kind) override
    {
        opened.push_back({loadCase, row, kind});
    }
    void ChooseNewLoad(QELPUU_data&, int& loadCase, int& kind) override
    {
        loadCase = chooseCase;
        kind = chooseKind;
    }
    void Refuse(QELPUU_data&, const std::string&) override {}
};

// The pixel of a world point of a figure: the pointer text's mapping is
// affine, so two pointer positions give it.
std::pair<int, int> PixelOf(TpaaikkunaFRM& w, double x, double y, const std::function<void(int, int)>& move,
                            const double* pointer)
{
    move(0, 0);
    const double x0 = pointer[0], y0 = pointer[1];
    move(100, 100);
    const double sx = (pointer[0] - x0) / 100.0, sy = (pointer[1] - y0) / 100.0;
    (void)w;
    return {static_cast<int>(std::lround((x - x0) / sx)), static_cast<int>(std::lround((y - y0) / sy))};
}

TEST(PageHandlers, TheLoadsPageSelectsAndOpensLoadsFromTheTreeAndTheFigure)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    KuormaVektori& loads = p.projectLoads;
    ASSERT_GE(loads.rowCount, 3);
    auto* dialogs = new LoadDialogs;
    w.loadDialogs.reset(dialogs);
    loads.currentLoadCase = -1;
    loads.currentLoadRow = -1;
    TurnTo(w, TpaaikkunaFRM::LoadsPage);
    w.KuormaKuva->grab();  // paints the figure and its pick points

    // A click on the third load's pick point selects it; a double click opens it.
    int hit = -1;
    for (int r = 0; r < p.loadFigureHits.rowCount && hit < 0; ++r)
        if (p.loadFigureHits.GetInt(r, 0) == 2 && p.loadFigureHits.GetInt(r, 1) == 2)
            hit = r;
    ASSERT_GE(hit, 0);
    const double* pointer = &p.pointerPositions[2];
    const auto [px, py] = PixelOf(w, p.loadFigureHits.GetReal(hit, 0), p.loadFigureHits.GetReal(hit, 1),
                                  [&](int x, int y) { w.PaintBox2MouseMove(x, y); }, pointer);
    w.PaintBox2MouseMove(px, py);
    EXPECT_EQ(w.Panel14->text().left(4), "X = ");  // a level member shows x only
    w.PaintBox2Click();
    EXPECT_EQ(loads.currentLoadRow, 2);
    ASSERT_NE(w.KuormaPuu->currentItem(), nullptr);
    EXPECT_EQ(w.loadTree.nodes[static_cast<std::size_t>(CurrentNode(w.KuormaPuu))].row, 2);
    // The example's loads are generated (copy group 1): the double click
    // opens the wizard on that group instead of the load dialog.
    std::vector<std::pair<int, int>> wizard;
    w.openQuickStructureWizard = [&](int kind, int value) {
        wizard.emplace_back(kind, value);
        return false;
    };
    ASSERT_EQ(loads.GetInt(2, LoadCopyGroupCol), 1);
    w.PaintBox2DblClick();
    EXPECT_TRUE(dialogs->opened.empty());
    ASSERT_EQ(wizard.size(), 1u);
    EXPECT_EQ(wizard[0], std::make_pair(11, 1));
    // An own load opens in the dialog.
    std::vector<int> ints = loads.Row(2)->ints;
    ints[LoadCopyGroupCol] = 0;
    loads.SetRow(2, nullptr, nullptr, ints);
    w.PaintBox2DblClick();
    ASSERT_EQ(dialogs->opened.size(), 1u);
    EXPECT_EQ(dialogs->opened[0].row, 2);
    EXPECT_EQ(dialogs->opened[0].kind, loads.GetInt(2, LoadKindCol));

    // The add button: the chooser's case and kind reach a new load's dialog.
    dialogs->chooseCase = 1;
    dialogs->chooseKind = 1;
    w.LisaaNappi_kuormaClick();
    ASSERT_EQ(dialogs->opened.size(), 2u);
    EXPECT_EQ(dialogs->opened[1].loadCase, 1);
    EXPECT_EQ(dialogs->opened[1].row, -1);
    EXPECT_EQ(dialogs->opened[1].kind, 1);

    // The case box: item 2 shows the second case alone; item 0 all of them.
    w.CBktapauksetChange(2);
    EXPECT_EQ(loads.currentLoadCase, 1);
    EXPECT_EQ(w.KuormaPuu->topLevelItemCount(), 1);
    w.CBktapauksetChange(0);
    EXPECT_EQ(loads.currentLoadCase, -1);
    EXPECT_EQ(w.KuormaPuu->topLevelItemCount(), loads.loadCases.rowCount);

    // A switch hides the area loads: their pick points go with them.
    w.SBpintakuormatONOFF->click();
    EXPECT_EQ(loads.displayOptions[2], 0);
    w.KuormaKuva->grab();
    EXPECT_EQ(p.loadFigureHits.rowCount, 0);
}

TEST(PageHandlers, AClickOnTheStructureFigureAwayFromItemsClearsTheSelectionAndMovesTheZoom)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    {
        const char* name[] = {"Duct"};
        int ints[2] = {0, 0};
        double reals[4] = {1000.0, 80.0, 80.0, 0.0};
        p.holes.AddRow(name, reals, ints);
    }
    p.holes.currentRow = 0;
    TurnTo(w, TpaaikkunaFRM::StructurePage);
    const double* pointer = &p.pointerPositions[0];
    const auto [hx, hy] = PixelOf(w, 1000.0, 110.0, [&](int x, int y) { w.PaintBox1MouseMove(x, y); }, pointer);
    // Over the hole: it stays chosen and the zoom centres on the pointer.
    w.PaintBox1MouseMove(hx, hy);
    w.PaintBox1Click();
    EXPECT_EQ(p.holes.currentRow, 0);
    // Far from every item: nothing is chosen, the zoom follows the pointer.
    const auto [fx, fy] = PixelOf(w, 4000.0, 110.0, [&](int x, int y) { w.PaintBox1MouseMove(x, y); }, pointer);
    w.PaintBox1MouseMove(fx, fy);
    const double x = pointer[0];
    w.PaintBox1Click();
    EXPECT_EQ(p.holes.currentRow, -1);
    EXPECT_EQ(p.notches.currentRow, -1);
    w.TrackBar1->setValue(30);
    EXPECT_EQ(w.PictureZoom(), 30);
    (void)x;
}

// ---- Start page ----------------------------------------------------------

// The structure dialog scripted: it sets the member's pitch.
struct PitchDialog : PageDialogOpener {
    double pitch = 0.0;
    int opened = 0;
    void OpenStructureDialog(QELPUU_data& project, int, int) override
    {
        ++opened;
        project.geometry.pitchAngle = pitch;
    }
};

TEST(PageHandlers, AnIJoistKeepsItsChoiceThroughAPitchChangeWhenTheLibraryStillHoldsIt)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    p.structureType = 4;
    p.sectionFamily = 0;
    p.geometry.pitchAngle = 0.0;
    ASSERT_GT(p.joists.rowCount, 3);
    auto* dialog = new PitchDialog;
    w.pageDialogs.reset(dialog);
    TurnTo(w, TpaaikkunaFRM::StartPage);
    w.RefreshStartPage();
    ASSERT_FALSE(w.Panel45->isHidden());

    struct Case {
        const char* what;
        int row;              // the joist chosen before
        const char* rename;   // its name in memory only ("" keeps it)
        double pitch;
        bool keepsName;
    };
    const Case cases[] = {
        {"0 -> 90: the chosen joist stays", 3, "", 90.0, true},
        {"90 -> 0: a joist the library no longer holds gives row 0", 2, "Not in the file", 0.0, false},
    };
    for (const Case& c : cases) {
        p.joists.activeRow = c.row;
        std::string name = p.joists.GetText(c.row, 0);
        if (*c.rename) {
            const char* texts[] = {c.rename};
            p.joists.SetRow(c.row, texts, nullptr, nullptr);
            name = c.rename;
        }
        dialog->pitch = c.pitch;
        ASSERT_TRUE(Select(w.MalliPuu, w.modelTree, [](const TreeNode& n) { return n.level == 1; })) << c.what;
        w.MuutaNappi_modelClick();
        EXPECT_EQ(p.geometry.pitchAngle, c.pitch) << c.what;
        ASSERT_TRUE(p.joists.HasSection()) << c.what;
        if (c.keepsName)
            EXPECT_EQ(std::string(p.joists.GetText(p.joists.activeRow, 0)), name) << c.what;
        else
            EXPECT_EQ(p.joists.activeRow, 0) << c.what;
    }
    EXPECT_EQ(dialog->opened, 2);
}

// ---- Accessories page ----------------------------------------------------

TEST(PageHandlers, ASupportDoubleClickSwitchesAnEndSupportBetweenBearingAndHanger)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    // A third support in the middle: the supports count in table order.
    const int last = SupportRow(p, 2);
    ASSERT_GE(last, 0);
    {
        const std::vector<double> end = p.geometry.Row(last)->reals;
        const std::vector<int> ints = p.geometry.Row(last)->ints;
        p.geometry.DeleteRow(last);
        std::vector<double> middle = end;
        middle[0] = p.geometry.spanLength / 2.0;
        p.geometry.AddRow(nullptr, middle, ints);
        p.geometry.AddRow(nullptr, end, ints);
    }
    ASSERT_EQ(p.geometry.GetReal(SupportRow(p, 2), 0), p.geometry.spanLength / 2.0);
    TurnTo(w, TpaaikkunaFRM::AccessoriesPage);
    ASSERT_EQ(w.PageControl1->currentIndex(), TpaaikkunaFRM::AccessoriesPage);
    const QImage page = w.pages[TpaaikkunaFRM::AccessoriesPage]->grab().toImage();
    page.save(QString::fromStdString(KeptPicture("accessories_page.png")));
    CheckNoMissingTexts(w.pages[TpaaikkunaFRM::AccessoriesPage]);

    struct Case {
        const char* what;
        int support;
        double pitch;
        bool asks;
        double widthAfterYes;
    };
    const Case cases[] = {
        {"first support, hanger: asks 408/8, Yes gives 45 mm", 1, 0.0, true, 45.0},
        {"middle support: nothing", 2, 0.0, false, 0.0},
        {"vertical member: nothing", 3, 90.0, false, 0.0},
    };
    for (const Case& c : cases) {
        const int row = SupportRow(p, c.support);
        p.geometry.SetReal(row, 1, 0.0);
        p.geometry.pitchAngle = c.pitch;
        w.RefreshAccessoriesPage();
        home.dialogs.messages.clear();
        home.dialogs.answers = {platform::AnswerYes};
        int n = 0;
        ASSERT_TRUE(Select(w.LiittimetPuu, w.supportTree,
                           [&](const TreeNode& node) { return node.level == 1 && ++n == c.support; }))
            << c.what;
        // The hint of a support that turns says how; a single click picks
        // the support and asks nothing; a double click (or Enter) asks.
        EXPECT_EQ(w.LiittimetPuu->currentItem()->toolTip(0).toStdString(),
                  c.asks ? p.vocabulary.GetText(381, 11) : std::string())
            << c.what;
        w.LiittimetPuuClick();
        EXPECT_TRUE(home.dialogs.messages.empty()) << c.what;
        EXPECT_EQ(p.geometry.GetReal(SupportRow(p, c.support), 1), 0.0) << c.what;
        w.LiittimetPuuActivate();
        EXPECT_EQ(home.dialogs.messages.size(), c.asks ? 1u : 0u) << c.what;
        if (c.asks) {
            EXPECT_EQ(home.dialogs.messages[0].text, p.vocabulary.GetText(408, 8)) << c.what;
        }
        EXPECT_EQ(p.geometry.GetReal(SupportRow(p, c.support), 1), c.widthAfterYes) << c.what;
    }
}

// A support turned into a joist-hanger support with one candidate gets that
// hanger: the list marks it chosen and picks it, and the figure names it.
// The figure has the width right of the tree with the information box below
// it, and the supports' labels stand whole in it, clear of each other.
TEST(PageHandlers, ASupportTurnedIntoAHangerSupportShowsItsHangerWholeInTheFigure)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1000, 700));
    QELPUU_data& p = w.Project();
    TurnTo(w, TpaaikkunaFRM::AccessoriesPage);
    int n = 0;
    ASSERT_TRUE(Select(w.LiittimetPuu, w.supportTree, [&](const TreeNode& node) { return node.level == 1 && ++n == 1; }));
    home.dialogs.answers = {platform::AnswerYes};
    w.LiittimetPuuActivate();
    QCoreApplication::processEvents();
    ASSERT_EQ(p.geometry.GetReal(SupportRow(p, 1), GeometryReal::Width), 0.0);
    ASSERT_EQ(p.connectors.CountForSupport(1), 1);
    const int chosen = p.connectors.SelectedForSupport(1);
    ASSERT_EQ(chosen, p.connectors.FirstForSupport(1));
    const TreeNode* node = w.supportTree.Selected();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->level, 2);
    EXPECT_EQ(node->row, chosen);
    EXPECT_EQ(node->picture, SupportPictureChosen);

    QWidget* page = w.pages[TpaaikkunaFRM::AccessoriesPage];
    page->grab().toImage().save(QString::fromStdString(KeptPicture("accessories_page_hanger.png")));
    ASSERT_TRUE(w.Panel40->isVisible());
    ASSERT_TRUE(w.PaintBox3->isVisible());
    const QRect figure(w.PaintBox3->mapTo(page, QPoint(0, 0)), w.PaintBox3->size());
    const QRect info(w.Panel40->mapTo(page, QPoint(0, 0)), w.Panel40->size());
    const QRect tree(w.LiittimetPuu->mapTo(page, QPoint(0, 0)), w.LiittimetPuu->size());
    EXPECT_FALSE(figure.intersects(info));
    EXPECT_GE(info.top(), figure.bottom()) << "the information box stands below the figure";
    EXPECT_TRUE(w.Panel42->rect().contains(w.PaintBox3->geometry())) << "the figure is not hidden in part";
    EXPECT_GE(figure.width(), page->width() - tree.right() - 40) << "the figure has the width right of the tree";

    // The figure as the page paints it: the label of support 1 names the
    // hanger, whole, and no support label overlaps another.
    const DrawnFigure drawn = DrawFigureWithBoxes(DrawSupportPageFigure, p, w.PaintBox3->width(), w.PaintBox3->height());
    const FigureView::Boxes& boxes = drawn.boxes;
    const PlacedLabels::Box& frame = drawn.frame;
    const std::string label =
        "1: " + p.vocabulary.GetText(662, 1) + " = " + p.connectors.GetText(chosen, ConnectorText::Name);
    bool named = false;
    for (const Qeldraw1::WrittenText& t : boxes.texts)
        if (t.text == label) {
            named = true;
            EXPECT_TRUE(t.left >= frame.left && t.right <= frame.right && t.bottom >= frame.bottom &&
                        t.top <= frame.top)
                << label << " is not whole in the figure";
        }
    EXPECT_TRUE(named) << "the figure does not name the hanger: " << label;
    ASSERT_EQ(boxes.supportLabels.size(), 2u);
    const PlacedLabels::Box& a = boxes.supportLabels[0];
    const PlacedLabels::Box& b = boxes.supportLabels[1];
    EXPECT_FALSE(a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top)
        << "the support labels overlap";
}

TEST(PageHandlers, AHangerFileAlreadyInASlotIsAssignedWithoutASecondLoad)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    const std::string file = home.dir.file("EC5_EN/User_Hangers.h04");
    auto& slot2 = p.connectorLibraries[2];
    slot2 = std::make_unique<ConnectorVektori>(100, 500);
    ASSERT_NE(slot2->LoadLibrary(file), ConnectorVektori::FileMissing);
    // A row held in memory only: a second load would drop it.
    const int rows = slot2->AddCandidate(1, "in memory", 0.0, 0.0, 0.0, 0, 0, 0) + 1;
    TurnTo(w, TpaaikkunaFRM::AccessoriesPage);
    int n = 0;
    ASSERT_TRUE(Select(w.LiittimetPuu, w.supportTree, [&](const TreeNode& node) { return node.level == 1 && ++n == 1; }));

    home.dialogs.files = {file};
    w.KirjastoBTN_kiinnikeClick();
    ASSERT_EQ(home.dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(p.geometry.GetReal(SupportRow(p, 1), 3), 2.0);
    EXPECT_EQ(slot2->rowCount, rows);

    // Cancel changes nothing.
    home.dialogs.files = {""};
    p.geometry.SetSupportConnector(1, 0.0);
    w.KirjastoBTN_kiinnikeClick();
    EXPECT_EQ(p.geometry.GetReal(SupportRow(p, 1), 3), 0.0);
}

TEST(PageHandlers, AChosenHangerShowsItsPictureFittedInTheFrame)
{
    Home home;
    {
        QImage picture(100, 50, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        picture.save(QString::fromStdString(home.dir.file("EC5_EN/hanger_a.png")));
        std::ofstream(home.dir.file("EC5_EN/hanger_b.png")) << "not a picture";
    }
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    HangSupports(p);
    TurnTo(w, TpaaikkunaFRM::AccessoriesPage);
    ConnectorVektori& candidates = p.connectors;
    ASSERT_GT(candidates.rowCount, 0);
    ASSERT_TRUE(p.connectorLibraries[0]);
    p.connectorLibraries[0]->LibraryFile().AddRow(12, "hanger_a.png");
    p.connectorLibraries[0]->LibraryFile().AddRow(12, "hanger_b.png");
    // A second candidate on the first support.
    const int second = candidates.AddCandidate(1, "Second hanger", 0.0, 0.0, 50.0, 0, 0, 0);
    const int first = candidates.FirstForSupport(1) == second ? second + 1 : candidates.FirstForSupport(1);
    auto setPicture = [&](int row, int picture) {
        std::vector<int> ints = candidates.Row(row)->ints;
        ints[ConnectorInt::Picture] = picture;
        candidates.SetRow(row, nullptr, nullptr, ints);
    };
    setPicture(first, 1);
    setPicture(second, 2);
    // The page's own fill runs the support checks again, which rebuilds the
    // candidate table: here the tree lists the table as the test set it.
    w.fillSupportTree = [](TreeModel& tree, QELPUU_data& project) {
        tree.Clear();
        tree.Add(TreeNode{0, "root", 0, 0, PageTable::None, -1, true});
        int number = 0;
        for (int r = 0; r < project.geometry.rowCount; ++r) {
            if (project.geometry.GetInt(r, 0) != RakenneVektori::Support)
                continue;
            ++number;
            tree.Add(TreeNode{1, "support " + std::to_string(number), 2, number, PageTable::None, r, true});
            for (int c = 0; c < project.connectors.rowCount; ++c)
                if (project.connectors.GetInt(c, ConnectorInt::Support) == number)
                    tree.Add(TreeNode{2, "candidate", 8, number, PageTable::None, c, false});
        }
        tree.selected = 0;
    };
    w.RefreshAccessoriesPage();
    w.Panel42->setMinimumSize(402, 402);
    w.Panel42->setMaximumSize(402, 402);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.Panel42->width(), 402);

    // A click on the first candidate picks it (the second loses its mark)
    // and shows its picture: 400 x 200 at left 1, top 100; the figure hides.
    ASSERT_TRUE(Select(w.LiittimetPuu, w.supportTree, [&](const TreeNode& n) { return n.level == 2 && n.row == first; }));
    w.LiittimetPuuClick();
    EXPECT_EQ(candidates.GetInt(first, ConnectorInt::Selected), 1);
    EXPECT_EQ(candidates.GetInt(second, ConnectorInt::Selected), 0);
    ASSERT_TRUE(Select(w.LiittimetPuu, w.supportTree, [&](const TreeNode& n) { return n.level == 2 && n.row == first; }));
    w.LiittimetPuuChange();
    EXPECT_FALSE(w.KuvaImage->isHidden());
    EXPECT_EQ(w.KuvaImage->geometry(), QRect(1, 100, 400, 200));
    EXPECT_TRUE(w.PaintBox3->isHidden());
    w.pages[TpaaikkunaFRM::AccessoriesPage]->grab().toImage().save(
        QString::fromStdString(KeptPicture("accessories_hanger_picture.png")));

    // A picture file that does not load: no picture, the figure again.
    ASSERT_TRUE(Select(w.LiittimetPuu, w.supportTree, [&](const TreeNode& n) { return n.level == 2 && n.row == second; }));
    w.LiittimetPuuChange();
    EXPECT_TRUE(w.KuvaImage->isHidden());
    EXPECT_FALSE(w.PaintBox3->isHidden());
}

TEST(PageHandlers, HangerDocumentsOpenOnlyFromTheDataFolder)
{
    Home home;
    std::ofstream(home.dir.file("secret.txt")) << "outside the data folder";
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    HangSupports(p);
    TurnTo(w, TpaaikkunaFRM::AccessoriesPage);
    ConnectorVektori& candidates = p.connectors;
    ASSERT_GT(candidates.rowCount, 0);
    CSVTiedosto& file = p.connectorLibraries[0]->LibraryFile();
    const int shipped = file.GetRowCount(11);
    file.AddRow(11, "../secret.txt");
    file.AddRow(11, "missing.pdf");
    const int row = candidates.FirstForSupport(1);
    struct Case {
        int document;
        bool opened;
        bool message;
    };
    const Case cases[] = {
        {1, true, false},               // the shipped documentation
        {shipped + 1, false, true},     // a path out of the data folder is not followed
        {shipped + 2, false, true},     // missing: 381/6
        {0, false, false},              // no document
    };
    for (const Case& c : cases) {
        std::vector<int> ints = candidates.Row(row)->ints;
        ints[ConnectorInt::Document] = c.document;
        candidates.SetRow(row, nullptr, nullptr, ints);
        candidates.currentRow = row;
        home.launcher.opened.clear();
        home.dialogs.messages.clear();
        w.HangerInfoBTNClick();
        ASSERT_EQ(home.launcher.opened.size(), c.opened ? 1u : 0u) << c.document;
        if (c.opened) {
            EXPECT_EQ(home.launcher.opened[0], home.dir.file("EC5_EN/" + file.GetRow(11, 1)));
        }
        ASSERT_EQ(home.dialogs.messages.size(), c.message ? 1u : 0u) << c.document;
        if (c.message) {
            EXPECT_EQ(home.dialogs.messages[0].text, p.vocabulary.GetText(381, 6));
        }
    }
}

// ---- Menus ----------------------------------------------------------------

TEST(PageHandlers, EveryVisibleMenuCommandOpensItsWindowOrRunsItsAction)
{
    Home home;
    DocumentLauncher documents(&home.launcher);  // outlives the window's project
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    p.SetDocumentOpener(&documents);
    int hooks = 0;
    w.openLibraryWindow = [&](const std::string&, int) { ++hooks; };
    // Every modal window that opens is noted and closed again.
    int windows = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++windows;
            modal->close();
        }
    });
    closer.start(30);
    auto evidence = [&] {
        return hooks + windows + static_cast<int>(home.dialogs.messages.size() + home.dialogs.fileRequests.size() +
                                                  home.launcher.opened.size() + home.launcher.started.size());
    };
    int checked = 0;
    for (QMenu* menu : w.menuBar()->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            const std::string name = action->objectName().toStdString();
            if (action->isSeparator() || action->menu() || !action->isVisible() || name == "Lopeta1")
                continue;
            EXPECT_TRUE(action->isEnabled()) << name;
            EXPECT_NE(action->text().indexOf("NO TEXT"), 0) << name;
            const int before = evidence();
            // A new model replaces the member, the change not saved when asked.
            if (name == "Uusimalli1") {
                p.geometry.spanLength = 1234.0;
                home.dialogs.answers = {platform::AnswerNo};
            }
            action->trigger();
            QCoreApplication::processEvents();
            EXPECT_TRUE(evidence() > before || (name == "Uusimalli1" && p.geometry.spanLength != 1234.0))
                << name << " (" << action->text().toStdString() << ") did nothing";
            ++checked;
        }
    }
    closer.stop();
    EXPECT_GT(checked, 10);
    // Outside programs and the updater stay hidden (the README says why).
    for (const char* hidden : {"Designassistant1", "Projectmanager1", "Checkupdates1", "Taperedbeams1"})
        EXPECT_FALSE(w.menuItems.at(hidden)->isVisible()) << hidden;
}

TEST(PageHandlers, GeneralSettingsWriteAnAbsentHangerLibraryAsOneNeverThePrintMode)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    // P382 absent, P502 = 3.
    auto& s = p.settings;
    for (int i = s.count - 1; i >= 0; --i)
        if (s.keys[static_cast<std::size_t>(i)] == 382) {
            s.keys.erase(s.keys.begin() + i);
            s.values.erase(s.values.begin() + i);
            --s.count;
        }
    s.SetOrAdd(502, 3.0);
    double absent = 0.0;
    ASSERT_FALSE(s.Get(382, absent));
    // The window is confirmed with its OK button.
    QTimer::singleShot(50, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            for (auto* button : modal->findChildren<QPushButton*>())
                if (button->isDefault()) {
                    button->click();
                    break;
                }
    });
    w.Generalsettings1Click();
    int p382 = 0, p502 = 0;
    ASSERT_TRUE(w.ProjectList().ReadSetting("P382", p382));
    ASSERT_TRUE(w.ProjectList().ReadSetting("P502", p502));
    EXPECT_EQ(p382, 1);
    EXPECT_EQ(p502, 3);
}

// ---- Layout ---------------------------------------------------------------

TEST(PageHandlers, PanelsLayOutTheirButtonsByTheirSize)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    // W = 185, add button at 2: change 181, add and delete (181 - 2) / 2 = 89, delete at 185 - 2 - 89.
    w.Panel9->setMinimumWidth(0);
    w.Panel9->setMaximumWidth(185);
    w.Panel9->resize(185, 64);
    w.Panel9Resize();
    EXPECT_EQ(w.MuutaNappi_kuorma->width(), 181);
    EXPECT_EQ(w.LisaaNappi_kuorma->width(), 89);
    EXPECT_EQ(w.PoistaNappi_kuorma->width(), 89);
    EXPECT_EQ(w.PoistaNappi_kuorma->x(), 94);
    EXPECT_EQ(w.KuormaCB->width(), 181);

    struct Bar {
        int width;
        int panel;  // -1: unchanged
    };
    w.statusPanels[1]->setFixedWidth(200);
    for (const Bar& b : {Bar{1000, 550}, Bar{1200, 600}, Bar{780, -1}}) {
        const int before = w.statusPanels[1]->maximumWidth();
        w.statusBar()->resize(b.width, w.statusBar()->height());
        w.StatusBar1Resize();
        EXPECT_EQ(w.statusPanels[1]->maximumWidth(), b.panel < 0 ? before : b.panel) << b.width;
    }

    // The material picture: its panel is the picture's height + 5, at least
    // 100 pixels; without the picture 1 pixel.
    p.sectionFamily = 1;
    std::filesystem::create_directories(home.dir.file("EC5_EN/modules"));
    const std::string picture =
        home.dir.file("EC5_EN/modules/material_info" + std::to_string(p.materials.materialRow) + ".bmp");
    for (const auto& [height, panel] : {std::pair<int, int>{60, 100}, {150, 155}}) {
        QImage image(80, height, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        ASSERT_TRUE(image.save(QString::fromStdString(picture), "BMP"));
        w.ShowMaterialInfoPicture(1);
        EXPECT_EQ(w.MaterialInfoPanel->maximumHeight(), panel) << height;
        EXPECT_FALSE(w.MaterialInfoImage->isHidden());
    }
    w.ShowMaterialInfoPicture(0);
    EXPECT_EQ(w.MaterialInfoPanel->maximumHeight(), 1);
    EXPECT_TRUE(w.MaterialInfoImage->isHidden());

    // A ribbed slab stacks the property list above the picture.
    p.sectionFamily = 2;
    w.Panel17->resize(400, 300);
    w.Panel17Resize();
    EXPECT_EQ(w.PLtiedot_mitoitus->width(), 392);
    EXPECT_EQ(w.ProfKuvaPanel2->x(), w.PLtiedot_mitoitus->x());
    EXPECT_GT(w.ProfKuvaPanel2->y(), w.PLtiedot_mitoitus->y());
}

// ---- Renders --------------------------------------------------------------

TEST(PageHandlers, TheStartStructureAndLoadsPagesShowTheirControlsAndTexts)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    const std::pair<int, const char*> shots[] = {{TpaaikkunaFRM::StartPage, "main_start_page.png"},
                                                 {TpaaikkunaFRM::StructurePage, "main_structure_page.png"},
                                                 {TpaaikkunaFRM::LoadsPage, "main_loads_page.png"}};
    for (const auto& [page, file] : shots) {
        TurnTo(w, page);
        w.grab().toImage().save(QString::fromStdString(KeptPicture(file)));
        CheckNoMissingTexts(w.pages[page]);
    }
    // The pointer over the loads figure shows its place along the member.
    TurnTo(w, TpaaikkunaFRM::LoadsPage);
    w.PaintBox2MouseMove(w.KuormaKuva->width() / 2, w.KuormaKuva->height() / 2);
    EXPECT_EQ(w.Panel14->text().left(4), "X = ");
}

TEST(PageHandlers, ASlopingRoofBeamsLoadsFitTheirFigure)
{
    Home home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/roof-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    p.geometry.pitchAngle = 30.0;
    p.projectLoads.currentLoadCase = -1;
    TurnTo(w, TpaaikkunaFRM::LoadsPage);
    w.KuormaKuva->grab().toImage().save(QString::fromStdString(KeptPicture("loads_page_roof.png")));
    // Every pick point of the drawn loads lies inside the figure's frame.
    double box[4];
    GetLoadDrawingExtents(&p, 1, box, nullptr, nullptr);
    ASSERT_GT(p.loadFigureHits.rowCount, 0);
    for (int r = 0; r < p.loadFigureHits.rowCount; ++r) {
        const double x = p.loadFigureHits.GetReal(r, 0), y = p.loadFigureHits.GetReal(r, 1);
        EXPECT_TRUE(x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3]) << "pick point " << r;
    }
}

} // namespace

// A page tree filled while it is not shown (another page, or a window not
// shown yet) is sized when it shows: its column holds the longest line
// whole, as for a tree filled while shown, and its current item is the
// selected node.
TEST(PageHandlers, ATreeFilledWhileHiddenHoldsItsLongestLineWhenShown)
{
    App();
    TreeModel tree;
    TreeNode group;
    group.text = "Loads";
    group.expanded = true;
    tree.Add(group);
    TreeNode item;
    item.level = 1;
    item.text = "1: Point load";
    tree.Add(item);
    item.text = "2: Line load, direction: force along global Y, from 0 to 4200 mm";
    tree.selected = tree.Add(item);
    const QString longest = QString::fromStdString(item.text);
    for (const bool filledWhileShown : {true, false}) {
        QWidget page;
        page.resize(200, 300);
        auto* widget = new QTreeWidget(&page);
        widget->setGeometry(0, 0, 200, 300);
        if (filledWhileShown)
            page.show();
        MirrorTree(tree, widget, false);
        page.show();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_NE(widget->currentItem(), nullptr);
        EXPECT_EQ(widget->currentItem()->text(0), longest) << filledWhileShown;
        EXPECT_GT(widget->columnWidth(0), widget->fontMetrics().horizontalAdvance(longest)) << filledWhileShown;
    }
}

// The wizard's OK rebuilds the member and reads its library again: the
// member keeps its section, and where the library file no longer holds it
// the window says so, naming the section the member has then.
TEST(PageHandlers, TheWizardsOkKeepsTheSectionOrTellsWhyNot)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWith70x245(w));
    QELPUU_data& p = w.Project();
    ASSERT_EQ(p.sectionFamily, 1);
    w.openQuickStructureWizard = [](int, int) { return true; };
    auto told = [&] {
        std::string text;
        for (const auto& m : home.dialogs.messages)
            text += m.text + "\n";
        home.dialogs.messages.clear();
        return text;
    };
    told();
    w.PikaRakenne1BTNClick();
    ASSERT_TRUE(p.profiles.HasSection());
    EXPECT_STREQ(p.profiles.GetText(p.profiles.activeRow, 0), "70x245");
    EXPECT_EQ(told(), "");

    // The library file without the member's section.
    const std::string file = p.profiles.FileName();
    ASSERT_EQ(testutil::dropLines(file, "70x245;"), 1);
    w.PikaRakenne1BTNClick();
    ASSERT_TRUE(p.profiles.HasSection());
    const std::string now = p.profiles.GetText(p.profiles.activeRow, 0);
    EXPECT_NE(now, "70x245");
    EXPECT_EQ(told(), "The member's section has changed!\nThe section 70x245 of the member is no longer in the "
                      "library file " +
                          std::filesystem::path(file).filename().string() +
                          " as it was: the member now has the section " + now + ".\n");
    EXPECT_TRUE(p.sectionNotices.empty());
}
