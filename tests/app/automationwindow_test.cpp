// The window's side of automation calls in this process (offscreen): the
// menu and window jobs, the page jobs and the jobs of the second pass.
#include "testapp.h"
#include "Headless.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <QTextEdit>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Home = ProgramHome;

// Runs a call's job list in the window (pass 1 unless told).
void RunJobs(TpaaikkunaFRM& window, const std::string& jobs, const std::string& groups, int pass = 1,
         int answerCode = 1)
{
    std::vector<std::string> lines{"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 11 ==== ]", "1=Test caller",
                                   "[ ==== 21 ==== ]"};
    std::string text = jobs + groups + "[ ==== 999 ==== ]\n";
    for (std::size_t start = 0; start < text.size();) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    if (pass == 1)
        window.Project().automationCalls.LoadFromStrings(lines);
    window.RunAutomationCall(pass, answerCode);
}

} // namespace

// Job 1 in a shown window turns to the design page, whose run shows the
// result; the total is the one the same call gives without the page.
TEST(AutomationWindow, DesignJobShowsTheDesignPage)
{
    const std::string member = "[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n";
    Home home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    ASSERT_NE(window.PageControl1->currentIndex(), TpaaikkunaFRM::DesignPage);
    const int runs = window.DesignRuns().started;
    RunJobs(window, "101\n1\n", member);
    EXPECT_EQ(window.PageControl1->currentIndex(), TpaaikkunaFRM::DesignPage);
    EXPECT_EQ(window.DesignRuns().started, runs + 1);
    EXPECT_GT(window.MitoitusTulokset->topLevelItemCount(), 0);
    const double shown = window.Project().TotalUtilisation();
    EXPECT_GT(shown, 0.0);

    // The same member designed without a window.
    window.hide();
    RunJobs(window, "101\n1\n", member);
    EXPECT_DOUBLE_EQ(window.Project().TotalUtilisation(), shown);
    window.CloseWithoutQuestions();
}

// Jobs 21-24 hide the file commands and lock the structure type; 605 hides
// the pages and 606 shows them again.
TEST(AutomationWindow, MenuAndWindowJobs)
{
    Home home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    ASSERT_TRUE(window.Tallenna1->isVisible());
    RunJobs(window, "21\n22\n23\n24\n605\n", "");
    EXPECT_FALSE(window.Tallenna1->isVisible());
    EXPECT_FALSE(window.Tallennanimell1->isVisible());
    EXPECT_FALSE(window.Avaa1->isVisible());
    EXPECT_FALSE(window.Vaihdaprojektia1->isVisible());
    EXPECT_FALSE(window.Uusimalli1->isVisible());
    EXPECT_FALSE(window.ProjectFolderCB->isEnabled());
    EXPECT_FALSE(window.MitaLasketaanCB->isEnabled());
    EXPECT_FALSE(window.PageControl1->isVisible());
    EXPECT_FALSE(window.Tiedosto1->menuAction()->isEnabled());
    RunJobs(window, "606\n", "");
    EXPECT_TRUE(window.PageControl1->isVisible());
    EXPECT_TRUE(window.Tiedosto1->menuAction()->isEnabled());
    window.CloseWithoutQuestions();
}

// Page jobs turn to their page; job 12 starts an own structure.
TEST(AutomationWindow, PageJobsTurnToTheirPages)
{
    struct Case {
        const char* job;
        int page;
    };
    const Case cases[] = {
        {"4", TpaaikkunaFRM::AccessoriesPage}, {"5", TpaaikkunaFRM::DiagramsPage},
        {"6", TpaaikkunaFRM::StartPage},       {"7", TpaaikkunaFRM::StructurePage},
        {"8", TpaaikkunaFRM::LoadsPage},       {"3", TpaaikkunaFRM::ResultFilePage},
    };
    Home home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    for (const Case& c : cases) {
        RunJobs(window, std::string(c.job) + "\n", "");
        EXPECT_EQ(window.PageControl1->currentIndex(), c.page) << c.job;
    }
    window.Project().structureType = 1;
    RunJobs(window, "12\n", "");
    EXPECT_EQ(window.Project().structureType, 4);
    EXPECT_EQ(window.PageControl1->currentIndex(), TpaaikkunaFRM::StartPage);
    window.CloseWithoutQuestions();
}

// Job 12 makes the member as it stands an own structure: the section,
// material, classes, span, spacing, loads and settings stay, so the member
// designs as before; only the generated loads become the member's own
// (copy group 0), as docs/automation.md says.
TEST(AutomationWindow, OwnStructureJobKeepsTheMember)
{
    Home home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    window.hide();
    RunJobs(window, "101\n1\n",
            "[ ==== 101 ==== ]\n1=1\n50=GL24h\n51=90x315\n101=1\n102=2\n111=5000\n131=500\n");
    QELPUU_data& p = window.Project();
    ASSERT_EQ(p.structureType, 1);
    const double before = p.TotalUtilisation();
    ASSERT_GT(before, 0.0);
    const int section = p.profiles.activeRow, material = p.materials.materialRow;
    const int loads = p.projectLoads.rowCount;
    auto numbered = [&p] {
        std::vector<std::string> entries(static_cast<std::size_t>(p.settings.count));
        for (int i = 0; i < p.settings.count; ++i)
            p.settings.FormatEntry(i, entries[static_cast<std::size_t>(i)]);
        return entries;
    };
    const std::vector<std::string> settings = numbered();
    bool generated = false;
    for (int r = 0; r < loads; ++r)
        generated = generated || p.projectLoads.GetInt(r, LoadCopyGroupCol) != 0;
    ASSERT_TRUE(generated) << "the floor beam's quick loads are generated";

    RunJobs(window, "12\n1\n", "");
    EXPECT_EQ(p.structureType, 4);
    EXPECT_EQ(p.profiles.activeRow, section);
    EXPECT_EQ(p.profiles.GetText(p.profiles.activeRow, 0), std::string("90x315"));
    EXPECT_EQ(p.materials.materialRow, material);
    EXPECT_EQ(p.materials.serviceClass, 2);
    EXPECT_DOUBLE_EQ(p.geometry.spanLength, 5000.0);
    EXPECT_DOUBLE_EQ(p.geometry.spacing, 500.0);
    EXPECT_EQ(numbered(), settings);
    ASSERT_EQ(p.projectLoads.rowCount, loads);
    for (int r = 0; r < loads; ++r)
        EXPECT_EQ(p.projectLoads.GetInt(r, LoadCopyGroupCol), 0) << "load row " << r;
    EXPECT_DOUBLE_EQ(p.TotalUtilisation(), before);
    window.CloseWithoutQuestions();
}

// Job 1031 marks the second pass in the first; the second pass saves the
// result text only when the user agreed (answer code 1), under the name
// key 31 gives again in that pass.
TEST(AutomationWindow, ResultFileOfTheSecondPassOnlyWhenAgreed)
{
    Home home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    RunJobs(window, "101\n1\n1031\n", "[ ==== 101 ==== ]\n1=1\n31=late.txt\n50=C24\n51=45x245\n101=1\n111=4200\n");
    EXPECT_EQ(window.Project().automation.automationJobFlags[1], 1);
    EXPECT_FALSE(textfile::exists(home.dir.file("late.txt")));
    RunJobs(window, "", "", 2, 2);
    EXPECT_FALSE(textfile::exists(home.dir.file("late.txt")));
    RunJobs(window, "", "", 2, 1);
    EXPECT_TRUE(textfile::exists(home.dir.file("late.txt")));
    window.CloseWithoutQuestions();
}

// Job 32 saves the result text and hands it to the desktop as a document;
// a name the desktop would run (a desktop entry) is saved but not handed on.
TEST(AutomationWindow, ResultFileOpenedAsADocumentOnly)
{
    struct Case {
        const char* name;
        bool opened;
    };
    const Case cases[] = {{"report.txt", true}, {"report.desktop", false}};
    for (const Case& c : cases) {
        Home home;
        TpaaikkunaFRM window({});
        window.askAgreement = [] { return true; };
        ASSERT_TRUE(ShowAndWait(window, false));
        RunJobs(window, "101\n1\n32\n",
                std::string("[ ==== 101 ==== ]\n1=1\n31=") + c.name + "\n50=C24\n51=45x245\n101=1\n111=4200\n");
        EXPECT_TRUE(textfile::exists(home.dir.file(c.name))) << c.name;
        EXPECT_EQ(home.launcher.opened.size(), c.opened ? 1u : 0u) << c.name;
        window.CloseWithoutQuestions();
    }
}

// Jobs 221 and 222 encipher and decipher in place the files a call group
// lists (below the program folder); a missing file is passed over.
TEST(AutomationWindow, FilesEncipheredAndDecipheredInPlace)
{
    Home home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    const std::string plain = "[ ==== 21 ==== ]\nSample row;1;2;3\n";
    // The cipher works on the data files of the data folder.
    home.dir.write("EC5_EN/library.h04", plain);
    const std::string files = "[ ==== 720 ==== ]\nEC5_EN/library.h04\nEC5_EN/missing.h04\n";
    RunJobs(window, "221=720\n", files);
    const std::string enciphered = testutil::readAll(home.dir.file("EC5_EN/library.h04"));
    EXPECT_NE(enciphered, plain);
    EXPECT_EQ(enciphered.find("Sample row"), std::string::npos);
    RunJobs(window, "222=720\n", files);
    EXPECT_EQ(testutil::readAll(home.dir.file("EC5_EN/library.h04")), plain);
    EXPECT_FALSE(textfile::exists(home.dir.file("EC5_EN/missing.h04")));
    EXPECT_EQ(window.Project().automationCalls.GetRowCount(3900), 0);
    window.CloseWithoutQuestions();
}

// Job 41 saves the member under key 41; job 43 of a later call opens it
// again: the member of the file (its spacing shown in the spacing box), the
// name of key 21, the start page.
TEST(AutomationWindow, SavedMemberIsOpenedAgainByJob43)
{
    Home home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    RunJobs(window, "101\n41\n", "[ ==== 101 ==== ]\n1=1\n21=Saved\n41=beam.s01\n50=C24\n51=45x245\n101=1\n111=4200\n131=450\n");
    ASSERT_TRUE(textfile::exists(home.dir.file("beam.s01")));
    RunJobs(window, "101\n8\n43\n", "[ ==== 101 ==== ]\n1=1\n21=Renamed\n41=beam.s01\n101=1\n111=3000\n131=600\n");
    EXPECT_DOUBLE_EQ(window.Project().geometry.spacing, 450.0);
    EXPECT_DOUBLE_EQ(window.Project().geometry.spanLength, 4200.0);
    EXPECT_EQ(window.Project().geometry.memberName, "Renamed");
    EXPECT_EQ(window.KjakoCB_mitoitus->currentText().toStdString(), "450");
    EXPECT_EQ(window.PageControl1->currentIndex(), TpaaikkunaFRM::StartPage);
    window.CloseWithoutQuestions();
}

// With setting 560 = 1 at the start of the run job 41 makes the folder of
// the saved file the active project first (its project file is created
// there); without it the project stays.
TEST(AutomationWindow, Setting560AddsTheSavedFileToItsProject)
{
    for (const double p560 : {1.0, 0.0}) {
        Home home;
        TpaaikkunaFRM window({});
        window.askAgreement = [] { return true; };
        ASSERT_TRUE(ShowAndWait(window, false));
        std::filesystem::create_directories(home.dir.file("site"));
        window.Project().settings.SetOrAdd(560, p560);
        RunJobs(window, "101\n41\n", "[ ==== 101 ==== ]\n1=1\n41=site/beam.s01\n101=1\n111=4200\n");
        ASSERT_TRUE(textfile::exists(home.dir.file("site/beam.s01")));
        const std::string projectFile = home.dir.file("site/" + window.Project().vocabulary.GetText(402, 4));
        EXPECT_EQ(textfile::exists(projectFile), p560 == 1.0) << projectFile;
        window.CloseWithoutQuestions();
    }
}

// Job 3 analyses the member first unless the design page (or the diagrams
// or accessories page) was showing: the analysis empties the result tables
// the design run of job 1 left.
TEST(AutomationWindow, ResultFilePageJobShowsTheBuiltResultFileFromEveryPage)
{
    // From a page without results the job analyses first; from the design
    // page it does not. Either way the result-file page builds the result
    // file from a fresh design run, so the page shows the result file.
    for (int page : {TpaaikkunaFRM::StartPage, TpaaikkunaFRM::DesignPage}) {
        Home home;
        TpaaikkunaFRM window({});
        window.askAgreement = [] { return true; };
        ASSERT_TRUE(ShowAndWait(window, false));
        RunJobs(window, "101\n1\n", "[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n");
        window.PageControl1->setCurrentIndex(page);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.PageControl1->currentIndex(), page);
        RunJobs(window, "3\n", "");
        EXPECT_GT(window.Project().stressResults.rowCount, 0) << page;
        EXPECT_FALSE(window.TulosRichEditAll->toPlainText().isEmpty()) << page;
        EXPECT_EQ(window.PageControl1->currentIndex(), TpaaikkunaFRM::ResultFilePage);
        window.CloseWithoutQuestions();
    }
}
