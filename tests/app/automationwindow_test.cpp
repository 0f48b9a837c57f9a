// The window's side of automation calls in this process (offscreen): the
// menu and window jobs, the page jobs and the jobs of the second pass.
#include "testapp.h"
#include "CSVTiedosto.h"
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

#include <sys/stat.h>
#include <unistd.h>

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

// A calculation job changes the member (here its span, the member as it
// stands kept): until a design run analyses it, the diagrams page (job 5)
// shows no value of the member designed before and says why; designed
// (job 1), it shows the member's own values.
TEST(AutomationWindow, DiagramsOfAChangedMemberShowNoValueOfTheMemberBefore)
{
    const std::string member = "[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n";
    const std::string shorter = "[ ==== 101 ==== ]\n111=3600\n";
    const std::string notAnalysed = "No values: the member has not been analysed since it was made or changed";
    Home home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    const auto shown = [&] { return window.TulosTaulukkoRE->toPlainText().toStdString(); };
    RunJobs(window, "101\n1\n5\n", member);
    ASSERT_EQ(window.PageControl1->currentIndex(), TpaaikkunaFRM::DiagramsPage);
    const std::string designed = shown();
    EXPECT_EQ(designed.find("No values"), std::string::npos) << designed;
    RunJobs(window, "101\n5\n", shorter);
    ASSERT_EQ(window.Project().geometry.spanLength, 3600.0);
    EXPECT_EQ(window.Project().calculated, 0);
    EXPECT_NE(shown().find(notAnalysed), std::string::npos) << shown();
    RunJobs(window, "101\n1\n5\n", shorter);
    EXPECT_EQ(shown().find("No values"), std::string::npos) << shown();
    EXPECT_NE(shown(), designed);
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

// An input file the user made read-only (for every user, the superuser too)
// is never replaced by job 41: the answer names the file and why, the file
// keeps its bytes and permissions, and with setting 560 = 1 the project
// stays as it was; a file the user may write is saved as ever.
TEST(AutomationWindow, Job41LeavesAReadOnlyInputFileAsItIs)
{
    Home home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    std::filesystem::create_directories(home.dir.file("site"));
    const std::string file = home.dir.file("site/beam.s01");
    const std::string keys = "[ ==== 101 ==== ]\n1=1\n21=Saved\n41=site/beam.s01\n101=1\n111=4200\n";
    RunJobs(window, "101\n41\n", keys);
    const std::string saved = testutil::readAll(file);
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const std::string listed = window.ProjectList().ActiveProject();
    window.Project().settings.SetOrAdd(560, 1.0);
    RunJobs(window, "101\n41\n", "[ ==== 101 ==== ]\n1=1\n21=Renamed\n41=site/beam.s01\n101=1\n111=3000\n");
    const CSVTiedosto& call = window.Project().automationCalls;
    ASSERT_EQ(call.GetRowCount(3900), 1) << testing::PrintToString(call.Lines());
    EXPECT_EQ(call.GetRow(3900, 1), "41\t=The file \"site/beam.s01\" is not written: it is read-only, with the "
                                    "permissions r--r--r--, and a file made read-only is never written over.");
    EXPECT_EQ(testutil::readAll(file), saved);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(window.ProjectList().ActiveProject(), listed);
    ::chmod(file.c_str(), 0644);
    window.Project().settings.SetOrAdd(560, 0.0);
    RunJobs(window, "101\n41\n", "[ ==== 101 ==== ]\n1=1\n21=Renamed\n41=site/beam.s01\n101=1\n111=3000\n");
    EXPECT_EQ(window.Project().automationCalls.GetRowCount(3900), 0);
    EXPECT_NE(testutil::readAll(file), saved);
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

// With setting 560 = 1, a project file in the saved file's folder that is
// there but cannot be read (its content no project file, a named pipe, a
// folder, a link to a device, too large) is left as it is: job 41 saves its
// file, the active project stays, and the answer says that the folder did
// not become the active project, naming the project file and why.
TEST(AutomationWindow, Setting560TellsAProjectFileItCannotRead)
{
    namespace fs = std::filesystem;
    Home home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    const std::string projectName = window.Project().vocabulary.GetText(402, 4);
    const std::string kinds = home.dir.file("kinds");
    fs::create_directory(kinds);
    std::vector<testutil::UnreadEntry> entries = testutil::MakeUnreadEntries(kinds, "project file", "-" + projectName);
    home.dir.write("kinds/nul-" + projectName, std::string("[ ==== 1 ==== ]\nS\0x\n", 19));
    entries.push_back({"nul-" + projectName, "its content is no project file: line 2 holds a NUL byte (character code "
                                             "0), so it was not read."});
    home.dir.write("kinds/text-" + projectName, "hello\n[ ==== 1 ==== ]\nS\n");
    entries.push_back({"text-" + projectName, "its content is no project file: line 1 \"hello\" stands before the "
                                              "first group header, where every project file begins with one, so it "
                                              "was not read."});
    const std::string active = window.ProjectFile().FileName();
    const std::string listed = window.ProjectList().ActiveProject();
    int n = 0;
    for (const auto& entry : entries) {
        // Nothing at the name: the project file is made there (above).
        if (entry.why.rfind("there is no such file", 0) == 0 || entry.why.find("leads to no file") != std::string::npos)
            continue;
        SCOPED_TRACE(entry.name);
        const std::string folder = "site" + std::to_string(++n);
        fs::create_directory(home.dir.file(folder));
        const std::string projectFile = home.dir.file(folder + "/" + projectName);
        fs::rename(kinds + "/" + entry.name, projectFile);
        window.Project().settings.SetOrAdd(560, 1.0);  // (a call's new member takes the settings of the data)
        RunJobs(window, "101\n41\n", "[ ==== 101 ==== ]\n1=1\n41=" + folder + "/beam.s01\n101=1\n111=4200\n");
        EXPECT_TRUE(textfile::exists(home.dir.file(folder + "/beam.s01")));
        std::string why = entry.why;
        why.pop_back();
        const CSVTiedosto& call = window.Project().automationCalls;
        ASSERT_EQ(call.GetRowCount(3900), 1) << testing::PrintToString(call.Lines());
        EXPECT_EQ(call.GetRow(3900, 1), "41\t=The folder of the input file \"" + folder +
                                            "/beam.s01\" did not become the active project (setting 560 = 1). The "
                                            "project file " + projectFile + " cannot be read: " + why +
                                            "; the active project did not change.");
        EXPECT_EQ(window.ProjectFile().FileName(), active);
        EXPECT_EQ(window.ProjectList().ActiveProject(), listed);
    }
    window.CloseWithoutQuestions();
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

namespace {

// The member as its input file would hold it.
std::vector<std::string> MemberLines(TpaaikkunaFRM& window)
{
    CSVTiedosto file;
    window.Project().WriteInputFile(file, 0);
    return file.Lines();
}

// The rows of a group of the call as the jobs left it.
std::vector<std::string> CallRows(TpaaikkunaFRM& window, int group)
{
    const CSVTiedosto& call = window.Project().automationCalls;
    std::vector<std::string> rows;
    for (int r = 1; r <= call.GetRowCount(group); ++r)
        rows.push_back(call.GetRow(group, r));
    return rows;
}

// The member every test of a refused open designs: a one-span floor beam.
const std::string beamKeys = "1=1\n21=Beam before\n50=C24\n51=70x245\n101=1\n111=4200\n";

// A window in a program folder of its own that holds negative-span.s01, an
// input file the reader refuses (a span of -6000 mm), with its bytes.
struct WindowWithRefusedFile {
    Home home;
    std::string refused;
    TpaaikkunaFRM window{std::vector<std::string>{}};

    WindowWithRefusedFile()
    {
        std::filesystem::copy_file(testutil::fixture("app/negative-span.s01"), home.dir.file("negative-span.s01"));
        refused = testutil::readAll(home.dir.file("negative-span.s01"));
        window.askAgreement = [] { return true; };
    }
    ~WindowWithRefusedFile() { window.CloseWithoutQuestions(); }
    bool Unchanged() const { return testutil::readAll(home.dir.file("negative-span.s01")) == refused; }
};

} // namespace

// Job 43 opens no file (the reader refuses negative-span.s01, a span of
// -6000 mm, or the file is missing): every job of the call after it that
// would design, write, change or report the member answers for no member,
// with an error line naming the file, and writes nothing; the member that
// stands (a member opened and designed before, or the fresh member of a
// start) stays as it was.
TEST(AutomationWindow, JobsAfterARefusedOpenAnswerForNoMember)
{
    struct Job {
        const char* job;
        std::string line;  // the start of its error line in group 3900 (@ the file's name)
    };
    const Job jobs[] = {
        {"1", "1\t=Nothing is designed: job 43 of this call could not open the input file \"@\""},
        {"2", "2\t=Nothing is designed: "},
        {"13", "13\t=Nothing is designed: "},
        {"14", "14\t=Nothing is designed: "},
        {"31", "31\t=No result file is written: job 43 of this call could not open the input file \"@\""},
        {"41", "41\t=The input file \"@\" is not written: it could not be opened in this call"},
        {"200", "200\t=Job 200 is not run: "},
        {"712", "712\t=Job 712 is not run: "},
        {"701", "701\t=Job 701 is not run: "},
        // An own structure would keep the member that stands.
        {"12", "12\t=Job 12 is not run: "},
        // A job without key 1 works on the member as it stands: it reads
        // only its file names, for a later job 43.
        {"102", "102\t=Job 102 changes nothing of the member (it reads only its file names, keys 31 and 41): "},
        {"41", "41\t=No input file is written: "},
        {"31", "31\t=No result file is written: "},
        {"301", ""},
    };
    std::string list = "101\n43\n";
    for (const Job& job : jobs)
        list += std::string(job.job) + "\n";
    struct Variant {
        bool memberBefore;
        std::string file;
    };
    for (const Variant& v : {Variant{true, "negative-span.s01"}, Variant{false, "negative-span.s01"},
                             Variant{true, "missing.s01"}}) {
        SCOPED_TRACE((v.memberBefore ? "a member opened and designed before, " : "the member of a start, ") + v.file);
        auto named = [&](std::string text) {
            if (const auto at = text.find('@'); at != std::string::npos)
                text.replace(at, 1, v.file);
            return text;
        };
        WindowWithRefusedFile run;
        TpaaikkunaFRM& window = run.window;
        ASSERT_TRUE(ShowAndWait(window, false));
        if (v.memberBefore) {
            RunJobs(window, "101\n41\n", "[ ==== 101 ==== ]\n" + beamKeys + "41=before.s01\n");
            RunJobs(window, "101\n43\n1\n", "[ ==== 101 ==== ]\n41=before.s01\n");
            ASSERT_GT(window.Project().TotalUtilisation(), 0.0);
        }
        const auto member = MemberLines(window);

        RunJobs(window, list,
                "[ ==== 101 ==== ]\n41=" + v.file + "\n31=refused.txt\n"
                "[ ==== 102 ==== ]\n41=other.s01\n31=other.txt\n51=C24\n"
                "[ ==== 200 ==== ]\n104=0;1;1000;0\n"
                "[ ==== 301 ==== ]\n3\n8\n11\n20\n21\n");
        const auto errors = CallRows(window, 3900);
        // The open's line, then one for each job but the query.
        ASSERT_EQ(errors.size(), std::size(jobs)) << testing::PrintToString(errors);
        EXPECT_EQ(errors[0].rfind("43\t=The input file ", 0), 0u) << errors[0];
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_NE(errors[i].find(v.file), std::string::npos) << errors[i];
            if (i > 0) {
                EXPECT_EQ(errors[i].rfind(named(jobs[i - 1].line), 0), 0u) << errors[i];
            }
        }
        const auto answers = CallRows(window, 301);
        ASSERT_EQ(answers.size(), 6u) << testing::PrintToString(answers);
        EXPECT_EQ(std::vector<std::string>(answers.begin(), answers.begin() + 5),
                  (std::vector<std::string>{"3", "8", "11\t= 999.0", "20\t= NOT GENERATED", "21"}));
        EXPECT_EQ(answers[5].rfind(named("43\t=Nothing of the member is answered: job 43 of this call could not open "
                                         "the input file \"@\""),
                                   0),
                  0u)
            << answers[5];

        for (const char* written : {"refused.txt", "other.s01", "other.txt", "missing.s01"})
            EXPECT_FALSE(textfile::exists(run.home.dir.file(written))) << written;
        EXPECT_TRUE(run.Unchanged());
        EXPECT_EQ(MemberLines(window), member);
    }
}

// Job 43 on a name that is not read says what lies there, in the words of
// every reader and nothing after them: nothing (no such file), a named pipe,
// a folder, a link to a device, a file past the bound.
TEST(AutomationWindow, Job43SaysWhatAnInputFileThatIsNotReadIs)
{
    WindowWithRefusedFile run;
    TpaaikkunaFRM& window = run.window;
    ASSERT_TRUE(ShowAndWait(window, false));
    const std::string large = run.home.dir.write("large.s01", "");
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(textfile::MostFileBytes) + 1), 0);
    ASSERT_EQ(::mkfifo(run.home.dir.file("pipe.s01").c_str(), 0600), 0);
    std::filesystem::create_directory(run.home.dir.file("folder.s01"));
    std::filesystem::create_symlink("/dev/zero", run.home.dir.file("zero.s01"));
    const std::string notRead = " was not opened. The file cannot be read: ";
    const struct {
        const char* file;
        std::string line;
    } cases[] = {
        {"missing.s01", "The input file \"missing.s01\" is not opened: there is no such file."},
        {"pipe.s01",
         "The input file pipe.s01" + notRead + "it is a named pipe (FIFO), not a file, so nothing was read from it."},
        {"folder.s01",
         "The input file folder.s01" + notRead + "it is a folder, not a file, so nothing was read from it."},
        {"zero.s01", "The input file zero.s01" + notRead +
                         "it is a symbolic link to \"/dev/zero\", a character device, not a file, so nothing was read "
                         "from it."},
        {"large.s01", "The input file large.s01" + notRead +
                          "it is 8388609 bytes long, more than any input file can be (at most 8388608 bytes, 8 MiB), "
                          "so it was not read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RunJobs(window, "101\n43\n", "[ ==== 101 ==== ]\n41=" + std::string(c.file) + "\n");
        EXPECT_EQ(CallRows(window, 3900), std::vector<std::string>{"43\t=" + c.line});
    }
}

// What makes a member after a refused open lifts the refusal: a job 43 that
// opens its file, a calculation job with key 1. The jobs after it
// then answer, design and write as the same jobs in a call without the
// refused open; the next call finds the member the refused open left, and
// a save at the close (job 1041) still does not replace the refused file.
TEST(AutomationWindow, MemberMadeAfterARefusedOpenIsDesignedAsAlone)
{
    struct Case {
        const char* what;
        std::string jobs, groups;
        std::size_t refusalLines;  // of the refused open and the jobs before the member is made
    };
    const std::string refusedOpen = "[ ==== 101 ==== ]\n41=negative-span.s01\n31=result.txt\n";
    const Case cases[] = {
        // The calculation job without key 1 between the two opens names the file.
        {"a later job 43 that opens its file", "102\n43\n1\n301\n31\n",
         refusedOpen + "[ ==== 102 ==== ]\n41=before.s01\n31=result.txt\n", 2},
        {"a calculation job with key 1", "102\n1\n301\n31\n",
         refusedOpen + "[ ==== 102 ==== ]\n" + beamKeys + "31=result.txt\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string results[2];
        std::vector<std::string> answers[2];
        for (const bool refusedFirst : {false, true}) {
            WindowWithRefusedFile run;
            TpaaikkunaFRM& window = run.window;
            ASSERT_TRUE(ShowAndWait(window, false));
            RunJobs(window, "101\n41\n43\n", "[ ==== 101 ==== ]\n" + beamKeys + "41=before.s01\n");
            RunJobs(window, (refusedFirst ? "101\n43\n" : "101\n") + c.jobs,
                    c.groups + "[ ==== 301 ==== ]\n3\n8\n11\n");
            answers[refusedFirst] = CallRows(window, 301);
            results[refusedFirst] = testutil::readAll(run.home.dir.file("result.txt"));
            EXPECT_EQ(CallRows(window, 3900).size(), refusedFirst ? c.refusalLines : 0u)
                << testing::PrintToString(CallRows(window, 3900));
        }
        ASSERT_GE(answers[0].size(), 3u) << testing::PrintToString(answers[0]);
        EXPECT_NE(answers[0][2], "11\t= 999.0");
        EXPECT_EQ(answers[1], answers[0]);
        EXPECT_FALSE(results[0].empty());
        EXPECT_EQ(results[1], results[0]);
    }

    // The next call after a refused open finds the member opened before it.
    WindowWithRefusedFile run;
    TpaaikkunaFRM& window = run.window;
    ASSERT_TRUE(ShowAndWait(window, false));
    const std::string query = "[ ==== 301 ==== ]\n8\n11\n";
    RunJobs(window, "101\n41\n43\n1\n301\n", "[ ==== 101 ==== ]\n" + beamKeys + "41=before.s01\n" + query);
    const auto designed = CallRows(window, 301);
    ASSERT_EQ(designed.size(), 2u);
    EXPECT_EQ(designed[0], "8\t= Beam before");
    RunJobs(window, "101\n43\n1\n301\n", refusedOpen + query);
    EXPECT_EQ(CallRows(window, 301)[1], "11\t= 999.0");
    RunJobs(window, "1\n301\n", query);
    EXPECT_EQ(CallRows(window, 301), designed);
    EXPECT_EQ(CallRows(window, 3900).size(), 0u);

    // A new member of the call is not saved over the refused file, not even
    // by the save of the close.
    RunJobs(window, "101\n43\n102\n1041\n",
            refusedOpen + "[ ==== 102 ==== ]\n" + beamKeys + "41=negative-span.s01\n");
    RunJobs(window, "", "", 2, 1);
    EXPECT_TRUE(run.Unchanged());
    const auto errors = CallRows(window, 3900);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("1041\t=The input file \"negative-span.s01\" is not written: it could not be opened", 0),
              0u)
        << errors.back();
}
