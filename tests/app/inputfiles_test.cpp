// Input files, the window caption, projects and new models from templates,
// through the scripted dialogs of the platform layer.
#include "testapp.h"
#include "CSVTiedosto.h"
#include "Headless.h"
#include "ModelReset.h"
#include "ProjectFiles.h"
#include "TpaaikkunaFRM.h"
#include "VeltranoApplication.h"
#include "testutil.h"
#include "textfile.h"

#include "QtPlatform.h"
#include "Qellukuvektori.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif

namespace {

struct Home : ProgramHome {
    testutil::TempDir work;  // the user's folders
};

const std::string FloorBeam = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";
const std::string NewModelQuestion = "Save the changes to the model before starting a new model?";

// The group numbers of a group file, in file order.
std::vector<int> Groups(const std::string& path)
{
    std::vector<std::string> lines;
    std::vector<int> groups;
    if (textfile::readLines(path, lines) != 0)
        return groups;
    for (const auto& line : lines) {
        int g = 0;
        if (CSVTiedosto::ParseHeader(line, g))
            groups.push_back(g);
    }
    return groups;
}

void RemoveSetting(Qellukuparivektori& settings, int number)
{
    Qellukuparivektori others(8, 8);
    for (int i = 0; i < settings.count; ++i)
        if (settings.keys[static_cast<std::size_t>(i)] != number)
            others.Add(settings.keys[static_cast<std::size_t>(i)], settings.values[static_cast<std::size_t>(i)]);
    settings = others;
}

std::string Caption(const TpaaikkunaFRM& w)
{
    return w.windowTitle().toStdString();
}

// The section library's row 70x245 made 290 deep (as an edit of the library
// after a file was saved); false when the library has no such row.
bool DeepenSection70x245(const std::string& library)
{
    std::vector<std::string> lines;
    if (textfile::readLines(library, lines) != 0)
        return false;
    int changed = 0;
    for (std::string& line : lines)
        if (line.rfind("70x245;1;1;70.0;245.0;", 0) == 0) {
            line.replace(0, 22, "70x245;1;1;70.0;290.0;");
            ++changed;
        }
    return changed == 1 && textfile::writeLinesAtomic(library, lines) == 0;
}

} // namespace

TEST(ProjectFiles, CaptionStartFolderAndProjectFileName)
{
    EXPECT_EQ(projectfiles::CaptionText("Veltrano", ""), "Veltrano");
    EXPECT_EQ(projectfiles::CaptionText("Veltrano", "/home/a/beam.s01"), "Veltrano - /home/a/beam.s01");
    const std::string deep = "/home/" + std::string(150, 'x') + "/beam.s01";
    EXPECT_EQ(projectfiles::ShownPath(deep), "/ho.../beam.s01");
    EXPECT_EQ(projectfiles::CaptionText("Veltrano", deep), "Veltrano - /ho.../beam.s01");

    struct NameCase {
        const char* path;
        bool accepted;
    };
    const NameCase names[] = {
        {"/p/project.prj", true}, {"/p/PROJECT.PRJ", true}, {"/p/project.prj.bak", false},
        {"project.prj", false},   {"/p/other.prj", false},
    };
    for (const auto& c : names)
        EXPECT_EQ(projectfiles::IsProjectFileName(c.path, "project.prj"), c.accepted) << c.path;

    // The Open dialog's filter names its patterns once.
    for (const char* name : {"Input files (*.s01)", "Input files", "Input files (*.s01 *.s04)", ""})
        EXPECT_EQ(projectfiles::InputFileFilter(name), "Input files (*.s01 *.s04)") << name;

    // The dialogs start where the user's files are: in the active project's
    // folder, else beside the open input file, else the last folder chosen
    // in, else the named start folder, else home; never inside the data
    // folder.
    testutil::TempDir d;
    for (const char* sub : {"in", "proj", "last", "home", "jobs", "data/EC5_EN/sub"})
        std::filesystem::create_directories(d.file(sub));
    const std::string input = d.write("in/beam.s01", "x");
    const std::string project = d.write("proj/project.prj", "x");
    const std::string data = d.write("data/EC5_EN/lang001.dat", "x");
    const std::string inData = d.write("data/EC5_EN/beam.s01", "x");
    const std::string last = d.file("last"), home = d.file("home"), jobs = d.file("jobs");
    struct FolderCase {
        const char* what;
        projectfiles::StartFolderCandidates c;
        std::string folder;
    };
    const FolderCase folders[] = {
        {"nothing else: home", {data, "", "", "?", "", home}, home},
        {"active project over the open input file", {data, jobs, input, project, last, home}, d.file("proj")},
        {"active project over the last folder", {data, jobs, "", project, last, home}, d.file("proj")},
        {"open input file, no project", {data, jobs, input, "?", last, home}, d.file("in")},
        {"project file gone: open input file", {data, jobs, input, d.file("gone/project.prj"), last, home},
         d.file("in")},
        {"missing input file: last folder", {data, jobs, d.file("gone/b.s01"), "?", last, home}, last},
        {"untitled: last folder", {data, "", "", "?", last, home}, last},
        {"no last folder: active project", {data, jobs, "", project, "", home}, d.file("proj")},
        {"named start folder", {data, jobs, "", "?", "", home}, jobs},
        {"input file in the data folder", {data, "", inData, "?", "", home}, home},
        {"last folder inside the data folder", {data, "", "", "?", d.file("data/EC5_EN/sub"), home}, home},
        {"start folder is the data folder", {data, d.file("data/EC5_EN"), "", "?", "", home}, home},
        {"last folder gone", {data, "", "", "?", d.file("gone"), home}, home},
        // The folder above the data folder is outside it.
        {"folder above the data folder", {data, "", "", "?", d.file("data"), home}, d.file("data")},
    };
    for (const auto& f : folders)
        EXPECT_EQ(projectfiles::DialogStartFolder(f.c), f.folder) << f.what;
}

TEST(ProjectFiles, ProjectBoxListsExistingProjectsAndSelectsTheActiveOneWithoutRegardToCase)
{
    testutil::TempDir d;
    for (const char* sub : {"A", "B"})
        std::filesystem::create_directories(d.file(sub));
    const std::string a = d.write("A/project.prj", "[ ==== 1 ==== ]\n");
    const std::string b = d.write("B/project.prj", "[ ==== 1 ==== ]\n");
    CSVTiedosto list;
    std::string activeUpper = b;
    for (auto& ch : activeUpper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The active path in other letter case still selects B; a vanished project takes no item.
    list.LoadFromStrings({"[ ==== 1 ==== ]", activeUpper, "[ ==== 11 ==== ]", a, d.file("gone/project.prj"), b, "?",
                          "[ ==== 999 ==== ]"});
    const projectfiles::ProjectBox box = projectfiles::BuildProjectBox(list, "(no project)");
    ASSERT_EQ(box.items, (std::vector<std::string>{"(no project)", d.file("A"), d.file("B")}));
    EXPECT_EQ(box.selected, 2);
    EXPECT_EQ(box.paths[2], b);

    CSVTiedosto none;
    none.LoadFromStrings({"[ ==== 1 ==== ]", d.file("gone/project.prj"), "[ ==== 11 ==== ]", a});
    EXPECT_EQ(projectfiles::BuildProjectBox(none, "-").selected, 0);
}

TEST(InputFiles, SaveAsThenOpenGivesTheSameFileAndTheCaptionNamesIt)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    const std::string title = w.Project().vocabulary.GetText(403, 1);
    EXPECT_EQ(Caption(w), title + " - " + FloorBeam);

    // Save as with a name without extension: the design-code version's "s04".
    const std::string first = home.work.file("beam");
    home.dialogs.files = {first};
    w.Tallennanimell1Click();
    ASSERT_TRUE(textfile::exists(first + ".s04"));
    EXPECT_EQ(w.InputFileSaved(), 1);
    EXPECT_EQ(Caption(w), title + " - " + first + ".s04");
    ASSERT_EQ(home.dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(home.dialogs.fileRequests[0].defaultSuffix, "s04");

    // Open that file, save it under a second name: the two files are equal.
    home.dialogs.files = {first + ".s04"};
    w.Avaa1Click();
    EXPECT_NE(home.dialogs.fileRequests.back().filter.find("*.s04"), std::string::npos);
    EXPECT_TRUE(home.dialogs.messages.empty());
    const std::string second = home.work.file("again.s01");
    home.dialogs.files = {second};
    w.Tallennanimell1Click();
    EXPECT_EQ(testutil::readAll(second), testutil::readAll(first + ".s04"));

    // Save of a titled model writes in place, without a dialog.
    const std::size_t requests = home.dialogs.fileRequests.size();
    w.Tallenna1Click();
    EXPECT_EQ(home.dialogs.fileRequests.size(), requests);

    // A reset model is untitled: the caption is the title alone, and Save asks
    // for a name; cancelled, nothing is saved.
    w.ResetModel();
    EXPECT_EQ(Caption(w), title);
    EXPECT_TRUE(w.Project().inputFile.FileName().empty());
    home.dialogs.files = {""};
    EXPECT_EQ(w.InputFileSaved(), 1);
    w.Tallenna1Click();
    EXPECT_EQ(home.dialogs.fileRequests.size(), requests + 1);
    EXPECT_EQ(w.InputFileSaved(), 1);
}

// A file opened at the window whose member's section the library now gives
// otherwise than the file saved it: the member takes the library's row of
// that name, and a box names the section as saved and as the member now has
// it. The floor beam's 70x245 saved, then made 290 mm deep in the library.
TEST(InputFiles, AnOpenTellsWhereTheLibraryGivesTheSavedSectionOtherwise)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    ASSERT_STREQ(p.profiles.GetText(p.profiles.activeRow, 0), "70x245");
    const std::string saved = home.work.file("beam.s01");
    home.dialogs.files = {saved};
    w.Tallennanimell1Click();
    ASSERT_TRUE(textfile::exists(saved));

    // Opened as saved: no box.
    home.dialogs.messages.clear();
    home.dialogs.files = {saved};
    w.Avaa1Click();
    EXPECT_TRUE(home.dialogs.messages.empty());

    const std::string library = p.profiles.FileName();
    ASSERT_TRUE(DeepenSection70x245(library));
    home.dialogs.files = {saved};
    w.Avaa1Click();
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text,
              "The member's section has changed!\nThe section 70x245 (70 x 245 mm) that the file saved (group 802 "
              "line 4) is not in the library file " +
                  textfile::fileNameOf(library) +
                  " as it was saved: the member now has the library's section 70x245 (70 x 290 mm).");
    EXPECT_EQ(p.profiles.GetReal(p.profiles.activeRow, 1), 290.0);
    EXPECT_TRUE(p.sectionNotices.empty());
}

// A file opened at the window that names a hanger library the data folder
// does not have opens, and a box names the library as saved, where the file
// names it and what the project keeps in its place.
TEST(InputFiles, AnOpenTellsAHangerLibraryTheDataFolderLacks)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    const std::string saved = home.work.file("beam.s01");
    home.dialogs.files = {saved};
    w.Tallennanimell1Click();
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(saved, lines), 0);
    const auto header = std::find(lines.begin(), lines.end(), "[ ==== 809 ==== ]");
    ASSERT_GE(lines.end() - header, 3);
    const std::string kept = textfile::fileNameOf(p.connectorLibraries[1]->LibraryFile().FileName());
    *(header + 2) = "gone.h04";
    ASSERT_EQ(textfile::writeLinesAtomic(saved, lines), 0);

    home.dialogs.messages.clear();
    home.dialogs.files = {saved};
    w.Avaa1Click();
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text,
              "The data folder does not give what the input file saved!\n"
              "The hanger library \"gone.h04\" that the file saved (group 809 line 2) is not in the data folder: " +
                  (kept.empty() ? std::string("the project has no hanger library in its place.")
                                : "the project keeps the hanger library \"" + kept + "\" in its place."));
    EXPECT_EQ(p.inputFile.FileName(), saved);
    EXPECT_TRUE(p.dataFolderNotices.empty());
}

// A file opened at the window that holds a group in the shorter layout of
// files of earlier versions opens, and a box names the group, that it holds
// that layout and the value taken for the line it lacks.
TEST(InputFiles, AnOpenTellsAShorterLayoutInABox)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    const std::string saved = home.work.file("beam.s01");
    home.dialogs.files = {saved};
    w.Tallennanimell1Click();
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(saved, lines), 0);
    const auto texts = std::find(lines.begin(), lines.end(), "[ ==== 102 ==== ]");
    ASSERT_GE(lines.end() - texts, 6);
    lines.erase(texts + 5);
    ASSERT_EQ(textfile::writeLinesAtomic(saved, lines), 0);

    home.dialogs.messages.clear();
    home.dialogs.files = {saved};
    w.Avaa1Click();
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text,
              "The input file is not as the program writes it!\n"
              "Group 102 (project texts) holds 4 lines, the shorter layout of files of earlier versions: line 5, "
              "which it lacks, is taken as an empty text (the fifth project text).");
    EXPECT_EQ(p.inputFile.FileName(), saved);
    EXPECT_TRUE(p.inputFileNotices.empty());
}

// A file an earlier version saved with values outside the ranges today's
// boxes take (buckling factors written as 0.00) opens at the window, and a
// box names each group and line, the value read and the value taken; the
// member holds the value taken and the next save writes it.
TEST(InputFiles, AnOpenTellsTheValuesItTookForAnEarlierVersionsFileInABox)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    const std::string old = home.work.file("old.s01");
    std::filesystem::copy_file(testutil::fixture("earlier-saves/d6f8fed-reported/dir-old-bf0.004.s01"), old);

    home.dialogs.messages.clear();
    home.dialogs.files = {old};
    w.Avaa1Click();
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text,
              "The input file is not as the program writes it!\n"
              "Group 608 (design settings), line 1: the y buckling factor is 0, outside 0.00001 to 10000; the member "
              "takes 0.00001 instead.\n"
              "Group 608 (design settings), line 2: the z buckling factor is 0, outside 0.00001 to 10000; the member "
              "takes 0.00001 instead.");
    EXPECT_EQ(p.inputFile.FileName(), old);
    EXPECT_EQ(p.coldSettings.Real(5), 0.00001);

    const std::string saved = home.work.file("saved.s01");
    home.dialogs.messages.clear();
    home.dialogs.files = {saved};
    w.Tallennanimell1Click();
    home.dialogs.files = {saved};
    w.Avaa1Click();
    EXPECT_TRUE(home.dialogs.messages.empty()) << home.dialogs.messages[0].text;
    EXPECT_EQ(p.coldSettings.Real(5), 0.00001);
}

// A long input file (a member file followed by many empty lines, within the
// bound of every file the program reads) opens without holding the window:
// the input-file page's memo shows its first lines and says how many more
// the file holds, instead of laying out every line.
TEST(InputFiles, ALongFileOpensAndTheMemoShowsItsFirstLines)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    const std::string path = home.work.write("long.s01", testutil::readAll(FloorBeam) + std::string(30000, '\n'));
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(path, lines), 0);
    ASSERT_GE(w.OpenInputFile(path), 0);
    EXPECT_TRUE(home.dialogs.messages.empty());
    const QString memo = w.LahtotiedostoMEMO->toPlainText();
    EXPECT_EQ(memo.count('\n'), static_cast<qsizetype>(TpaaikkunaFRM::MemoLinesShown) + 1);
    EXPECT_TRUE(memo.startsWith("[ ==== 1 ==== ]\nVELTRANO\n")) << memo.left(40).toStdString();
    EXPECT_TRUE(memo.endsWith(QString::fromStdString(
        "(" + std::to_string(lines.size() - TpaaikkunaFRM::MemoLinesShown) + " more lines are not shown here.)\n")));
}

// A locked model (its input file holds group 3) is not saved when P433 is
// 1: Save and Save as are disabled until a model that is not locked comes.
TEST(InputFiles, LockedModelCannotBeSavedWhenTheSettingSaysSo)
{
    struct Case {
        const char* what;
        bool locked;
        double p433;
        bool saveEnabled;
    };
    const Case cases[] = {
        {"locked, P433 1", true, 1.0, false},
        {"locked, P433 0", true, 0.0, true},
        {"not locked, P433 1", false, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Home home;
        std::vector<std::string> lines;
        ASSERT_EQ(textfile::readLines(FloorBeam, lines), 0);
        std::vector<std::string> copy;
        for (const auto& line : lines) {
            if (line == "[ ==== 101 ==== ]" && c.locked) {
                copy.push_back("[ ==== 3 ==== ]");
                copy.push_back("locked");
            }
            copy.push_back(line);
        }
        const std::string path = home.work.file("beam.s01");
        ASSERT_EQ(textfile::writeLinesAtomic(path, copy), 0);
        TpaaikkunaFRM w({FloorBeam});
        ASSERT_TRUE(ShowAndWait(w));
        home.dialogs.files = {path};
        w.Avaa1Click();
        ASSERT_EQ(w.Project().lockedModel, c.locked ? 1 : 0);
        // The setting as the data folder gives it; the start page applies it.
        w.Project().settings.SetOrAdd(433, c.p433);
        w.RefreshStartPage();
        EXPECT_EQ(w.Tallenna1->isEnabled(), c.saveEnabled);
        EXPECT_EQ(w.Tallennanimell1->isEnabled(), c.saveEnabled);
        // A new model is never locked.
        w.ResetModel();
        EXPECT_EQ(w.Project().lockedModel, 0);
        EXPECT_TRUE(w.Tallenna1->isEnabled());
        EXPECT_TRUE(w.Tallennanimell1->isEnabled());
    }
}

TEST(InputFiles, FailedSaveAndRefusedOpenChangeNothing)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    const std::string caption = Caption(w);
    const std::string model = home.work.file("model.s01");
    home.dialogs.files = {model};
    w.Tallennanimell1Click();
    const std::string saved = testutil::readAll(model);
    const std::string captionAfterSave = Caption(w);
    ASSERT_FALSE(saved.empty());

    // The folder becomes read-only: the Save fails whole.
    if (::geteuid() != 0) {
        ::chmod(home.work.path().c_str(), 0555);
        w.Project().geometry.spacing = 900.0;
        home.dialogs.messages.clear();
        w.Tallenna1Click();
        ::chmod(home.work.path().c_str(), 0755);
        ASSERT_EQ(home.dialogs.messages.size(), 1u);
        EXPECT_EQ(home.dialogs.messages[0].caption, w.Project().vocabulary.GetText(401, 1));
        EXPECT_EQ(testutil::readAll(model), saved);
        EXPECT_EQ(Caption(w), captionAfterSave);
    }
    // A Save as into a folder that does not exist.
    home.dialogs.messages.clear();
    home.dialogs.files = {home.work.file("no/such/folder/x.s01")};
    w.Tallennanimell1Click();
    EXPECT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(Caption(w), captionAfterSave);

    // A file that is no input file: its message; model, name and caption stay.
    const std::string junk = home.work.write("junk.s01", "not an input file\n");
    const double span = w.Project().geometry.spanLength;
    home.dialogs.messages.clear();
    home.dialogs.files = {junk};
    w.Avaa1Click();
    EXPECT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(Caption(w), captionAfterSave);
    EXPECT_EQ(w.Project().inputFile.FileName(), model);
    EXPECT_DOUBLE_EQ(w.Project().geometry.spanLength, span);
    (void)caption;
}

// File > Open of a name that is not read (a file past the bound, a named
// pipe, a folder, a link to a device) says which file and what it is, in
// the words of every reader, and nothing after them: no message of a reader
// that never saw the file. Model, name and caption stay.
TEST(InputFiles, OpenOfAFileThatIsNotReadSaysWhatItIs)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    const std::string caption = Caption(w);
    const double span = w.Project().geometry.spanLength;
    const std::string large = home.work.write("large.s01", "");
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(textfile::MostFileBytes) + 1), 0);
    const std::string pipe = home.work.file("pipe.s01"), folder = home.work.file("folder.s01"),
                      zero = home.work.file("zero.s01");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    std::filesystem::create_symlink("/dev/zero", zero);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {large, "it is 8388609 bytes long, more than any input file can be (at most 8388608 bytes, 8 MiB), so it was "
                "not read."},
        {pipe, "it is a named pipe (FIFO), not a file, so nothing was read from it."},
        {folder, "it is a folder, not a file, so nothing was read from it."},
        {zero, "it is a symbolic link to \"/dev/zero\", a character device, not a file, so nothing was read from it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        home.dialogs.messages.clear();
        home.dialogs.files = {c.path};
        w.Avaa1Click();
        ASSERT_EQ(home.dialogs.messages.size(), 1u);
        EXPECT_EQ(home.dialogs.messages[0].text,
                  "The input file " + c.path + " was not opened.\n\nThe file cannot be read: " + c.reason);
        EXPECT_EQ(Caption(w), caption);
        EXPECT_EQ(w.Project().inputFile.FileName(), FloorBeam);
        EXPECT_DOUBLE_EQ(w.Project().geometry.spanLength, span);
    }
}

// Save as checks the name as every name the user chooses is checked: never
// a file of the installation (a library the program has loaded), never the
// data folder, never a fifo; a name that cannot be written says why. Each
// refusal is one box with the reason; nothing is written, and the model
// keeps its name.
TEST(InputFiles, SaveAsRefusesProtectedAndUnwritableNamesWithTheReason)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    const std::string model = home.work.file("model.s01");
    home.dialogs.files = {model};
    w.Tallennanimell1Click();
    ASSERT_TRUE(textfile::exists(model));
    const std::string caption = Caption(w);
    const std::string library = testutil::MappedFile("libstdc++");
    ASSERT_FALSE(library.empty());
    const std::string fifo = home.work.file("fifo.s01");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {library, "library that the running program has loaded"},
        {w.Project().DataFolder() + "/mine.s01", "data folder"},
        {fifo, "fifo"},
        {home.work.file("no/such/folder/x.s01"), "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = testutil::readAll(c.name == fifo ? model : c.name);
        home.dialogs.messages.clear();
        home.dialogs.files = {c.name};
        w.Tallennanimell1Click();
        ASSERT_EQ(home.dialogs.messages.size(), 1u);
        EXPECT_NE(home.dialogs.messages[0].text.find(c.reason), std::string::npos) << home.dialogs.messages[0].text;
        EXPECT_NE(home.dialogs.messages[0].text.find("not changed"), std::string::npos);
        EXPECT_EQ(testutil::readAll(c.name == fifo ? model : c.name), before);
        EXPECT_EQ(Caption(w), caption);
        EXPECT_EQ(w.Project().inputFile.FileName(), model);
    }
    EXPECT_FALSE(std::filesystem::exists(w.Project().DataFolder() + "/mine.s01"));
}

// An open is whole or nothing. A file that the open member's section
// libraries take but a fresh start's refuse (an I-joist named by a row
// number alone, which only the larger I-joist library of this session
// holds) is refused, with its message, before the open member is touched:
// the member, its libraries, its name and what it saves stay as they were.
TEST(InputFiles, OpenRefusedForTheFreshMembersLibrariesKeepsTheOpenMember)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    // The I-joist library of this session: the shipped one with each row twice.
    const int freshRows = p.joists.rowCount;
    ASSERT_GT(freshRows, 0);
    for (int r = 0; r < freshRows; ++r) {
        std::string row;
        p.joists.FormatRow(r, &row);
        ASSERT_GE(p.joists.RestoreRow(row), 0);
    }
    const std::string larger = home.work.file("larger.i04");
    ASSERT_EQ(p.joists.SaveLibrary(larger.c_str()), 0);
    ASSERT_GE(p.joists.Reload(larger, p.joists.memberAngle), 0);
    ASSERT_EQ(p.joists.rowCount, 2 * freshRows);
    const std::string caption = Caption(w);
    const std::string before = home.work.file("before.s01");
    ASSERT_EQ(p.SaveInputFile(before, 0), 0);

    // The floor beam with its I-joist row past the shipped library, without its name.
    CSVTiedosto file;
    ASSERT_EQ(file.LoadFromFile(FloorBeam), 0);
    file.SetRow(803, 1, std::to_string(freshRows));
    file.DeleteGroup(808, 1);
    const std::string refused = home.work.file("joist-row.s01");
    ASSERT_EQ(file.SaveToFile(refused.c_str()), 0);
    home.dialogs.messages.clear();
    home.dialogs.files = {refused};
    // The session's larger library is a change of the model: the open asks
    // first, answered No (not saved).
    home.dialogs.answers = {platform::AnswerNo};
    w.Avaa1Click();
    home.dialogs.answers.clear();
    ASSERT_EQ(home.dialogs.messages.size(), 2u);
    EXPECT_NE(home.dialogs.messages[1].text.find("803"), std::string::npos) << home.dialogs.messages[1].text;
    EXPECT_EQ(Caption(w), caption);
    EXPECT_EQ(p.joists.rowCount, 2 * freshRows);
    EXPECT_EQ(p.joists.FileName(), larger);
    const std::string after = home.work.file("after.s01");
    ASSERT_EQ(p.SaveInputFile(after, 0), 0);
    EXPECT_EQ(FirstDifference(testutil::readAll(after), testutil::readAll(before)), "");
}

TEST(Projects, ChangeProjectCreatesTheProjectFileAndSavesWriteItsTexts)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    const KieliSanasto& words = w.Project().vocabulary;
    EXPECT_EQ(w.ProjectFolderCB->count(), 1);
    EXPECT_EQ(w.ProjectFolderCB->itemText(0).toStdString(), words.GetText(203, 1));

    // Any name but project.prj is refused with its message; nothing changes.
    home.dialogs.files = {home.work.file("p1/other.prj")};
    w.Vaihdaprojektia1Click();
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text, words.GetText(402, 7));
    EXPECT_EQ(home.dialogs.messages[0].caption, words.GetText(402, 8));
    EXPECT_EQ(w.ProjectFile().FileName(), "?");

    // A typed project.prj in a folder without one: created empty (groups 1,
    // 2, 11, 999) and made active; the question answered No keeps the model.
    std::filesystem::create_directories(home.work.file("p1"));
    const std::string prj = home.work.file("p1/project.prj");
    home.dialogs.files = {prj};
    home.dialogs.answers = {platform::AnswerNo};
    const double span = w.Project().geometry.spanLength;
    w.Vaihdaprojektia1Click();
    EXPECT_EQ(Groups(prj), (std::vector<int>{1, 2, 11, 999}));
    EXPECT_EQ(w.ProjectList().ActiveProject(), prj);
    EXPECT_EQ(home.dialogs.messages.back().text, words.GetText(408, 4));
    EXPECT_DOUBLE_EQ(w.Project().geometry.spanLength, span);

    // A save rewrites it as groups 1, 2, 999 with the site and client.
    w.Project().projectTexts[2] = "Harbour site";
    w.Project().projectTexts[3] = "";
    home.dialogs.files = {home.work.file("p1/beam.s01")};
    w.Tallennanimell1Click();
    EXPECT_EQ(Groups(prj), (std::vector<int>{1, 2, 999}));
    CSVTiedosto file;
    ASSERT_EQ(file.LoadFromFile(prj), 0);
    EXPECT_EQ(file.GetRow(1, 1), "Harbour site");
    EXPECT_EQ(file.GetRow(2, 1), " ");

    // The box lists the project; a new model takes over its site.
    w.RefreshProjectCombo();
    ASSERT_EQ(w.ProjectFolderCB->count(), 2);
    EXPECT_EQ(w.ProjectFolderCB->currentIndex(), 1);
    w.Project().projectTexts[2] = "elsewhere";
    w.ResetModel();
    EXPECT_EQ(w.Project().projectTexts[2], "Harbour site");

    // An input file saved elsewhere joins its folder as the active project,
    // without a question.
    std::filesystem::create_directories(home.work.file("p2"));
    const std::size_t questions = home.dialogs.messages.size();
    w.AddFileToProject(home.work.file("p2/x.s01"));
    EXPECT_EQ(home.dialogs.messages.size(), questions);
    EXPECT_EQ(w.ProjectList().ActiveProject(), home.work.file("p2/project.prj"));
    EXPECT_EQ(w.ProjectFolderCB->count(), 3);
    EXPECT_EQ(w.ProjectFolderCB->currentIndex(), 2);

    // Item 0 of the box, answered No: the model stays, no project is active,
    // and the next save writes no project file.
    const std::string p2 = home.work.file("p2/project.prj");
    const std::string p2Before = testutil::readAll(p2);
    home.dialogs.answers = {platform::AnswerNo};
    w.ProjectFolderCB->setCurrentIndex(0);
    w.ProjectFolderCBChange();
    EXPECT_EQ(w.ProjectList().ActiveProject(), "?");
    EXPECT_EQ(w.ProjectFile().FileName(), "?");
    EXPECT_EQ(home.dialogs.messages.back().text, words.GetText(408, 4));
    w.Project().projectTexts[2] = "Not for any project";
    home.dialogs.files = {home.work.file("p2/y.s01")};
    w.Tallenna1Click();
    ASSERT_TRUE(textfile::exists(home.work.file("p2/y.s01")));
    EXPECT_EQ(testutil::readAll(p2), p2Before);
    // Picking the first project's folder again, answered Yes: a new model
    // with that project's site.
    home.dialogs.answers = {platform::AnswerYes};
    w.ProjectFolderCB->setCurrentIndex(1);
    w.ProjectFolderCBChange();
    EXPECT_EQ(w.ProjectList().ActiveProject(), prj);
    EXPECT_EQ(w.Project().projectTexts[2], "Harbour site");
    EXPECT_TRUE(w.Project().inputFile.FileName().empty());

    // New project: any name but project.prj is refused; project.prj is
    // created empty, made active and a new model starts without a question.
    std::filesystem::create_directories(home.work.file("p3"));
    home.dialogs.messages.clear();
    home.dialogs.files = {home.work.file("p3/p.prj")};
    w.Luouusiprojekti1Click();
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].caption, "Invalid project file name");
    EXPECT_EQ(w.ProjectList().ActiveProject(), prj);
    const std::string p3 = home.work.file("p3/project.prj");
    home.dialogs.files = {p3};
    w.Luouusiprojekti1Click();
    EXPECT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(Groups(p3), (std::vector<int>{1, 2, 11, 999}));
    EXPECT_EQ(w.ProjectList().ActiveProject(), p3);
    EXPECT_EQ(w.ProjectFolderCB->currentText().toStdString(), home.work.file("p3"));
    EXPECT_EQ(w.Project().projectTexts[2], "Harbour site");  // an empty project file leaves the site

    // Closing writes the list: groups 1 and 11 with every project.
    home.dialogs.answers = {platform::AnswerNo};
    ASSERT_TRUE(w.close());
    const std::string list = home.dir.file("EC5_EN/projects.dat");
    const std::vector<int> groups = Groups(list);
    EXPECT_NE(std::find(groups.begin(), groups.end(), 1), groups.end());
    EXPECT_NE(std::find(groups.begin(), groups.end(), 11), groups.end());
    CSVTiedosto written;
    ASSERT_EQ(written.LoadFromFile(list), 0);
    EXPECT_EQ(written.GetRowCount(11), 3);
}

TEST(Templates, TemplateModeDecidesWhatANewModelStartsFrom)
{
    struct Case {
        const char* what;
        const char* mode;      // P501, nullptr: absent
        const char* chosen;    // the template window's answer
        const char* defaultRow;  // the type's row of group 4 (nullptr: no group 4)
        const char* expect;    // "reset", "template", "unchanged"
    };
    const Case cases[] = {
        {"mode absent", nullptr, "", "t.s01", "reset"},
        {"window cancelled, default template", "1", "", "t.s01", "template"},
        {"window cancelled, no default template", "1", "", nullptr, "unchanged"},
        {"window chose a template", "1", "chosen", nullptr, "template"},
        {"mode 2, default template", "2", "", "t.s01", "template"},
        {"mode 2, default template file missing", "2", "", "missing.s01", "reset"},
        {"mode 2, no default template", "2", "", nullptr, "unchanged"},
    };
    for (const Case& c : cases) {
        Home home;
        TpaaikkunaFRM w({FloorBeam});
        ASSERT_TRUE(ShowAndWait(w));
        QELPUU_data& p = w.Project();
        // A template: the floor beam saved with another span, author and contact.
        const std::string author = p.projectTexts[0];
        p.projectTexts[0] = "Template author";
        p.projectTexts[1] = "Template contact";
        ASSERT_EQ(p.geometry.SetSpanLength(3300.0), 0);
        const std::string tmpl = home.work.file("t.s01");
        ASSERT_EQ(p.SaveInputFile(tmpl, 0), 0);
        p.projectTexts[0] = "Me";
        p.projectTexts[1] = "my@mail";
        ASSERT_EQ(p.LoadInputFile(FloorBeam, nullptr), 0);
        p.projectTexts[0] = "Me";
        p.projectTexts[1] = "my@mail";
        ASSERT_EQ(p.geometry.SetSpanLength(4321.0), 0);
        p.inputFile.SetFileName(FloorBeam);

        RemoveSetting(p.settings, 501);
        if (c.mode)
            p.settings.SetOrAdd(501, std::atof(c.mode));
        p.modelFile.DeleteGroup(4, 1);
        std::filesystem::copy_file(tmpl, home.dir.file("EC5_EN/t.s01"));
        if (c.defaultRow)
            for (int row = 1; row <= 6; ++row)
                p.modelFile.AddRow(4, c.defaultRow);
        w.chooseTemplate = [&](int) { return std::string(c.chosen) == "chosen" ? tmpl : std::string(); };
        // The model set up here has changes: the question is answered No.
        home.dialogs.answers = {platform::AnswerNo};
        w.Uusimalli1Click();
        ASSERT_FALSE(home.dialogs.messages.empty()) << c.what;
        EXPECT_EQ(home.dialogs.messages[0].text, NewModelQuestion) << c.what;
        for (std::size_t i = 1; i < home.dialogs.messages.size(); ++i)
            ADD_FAILURE() << c.what << ": " << home.dialogs.messages[i].caption << ": " << home.dialogs.messages[i].text;

        const std::string expect = c.expect;
        if (expect == "unchanged") {
            EXPECT_DOUBLE_EQ(p.geometry.spanLength, 4321.0) << c.what;
            EXPECT_EQ(p.inputFile.FileName(), FloorBeam) << c.what;
        } else if (expect == "template") {
            EXPECT_DOUBLE_EQ(p.geometry.spanLength, 3300.0) << c.what;
            EXPECT_TRUE(p.inputFile.FileName().empty()) << c.what;
            EXPECT_EQ(p.projectTexts[0], "Me") << c.what;
            EXPECT_EQ(p.projectTexts[1], "my@mail") << c.what;
            EXPECT_EQ(Caption(w), p.vocabulary.GetText(403, 1)) << c.what;
        } else {
            EXPECT_NE(p.geometry.spanLength, 4321.0) << c.what;
            EXPECT_NE(p.geometry.spanLength, 3300.0) << c.what;
            EXPECT_TRUE(p.inputFile.FileName().empty()) << c.what;
            EXPECT_EQ(p.projectTexts[0], "Me") << c.what;
        }
        (void)author;
    }
}

TEST(Templates, RefusedTemplateKeepsTheModelItsNameAndCaption)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    const std::string caption = Caption(w);
    const std::string junk = home.work.write("junk.s01", "not an input file\n");
    p.settings.SetOrAdd(501, 1.0);
    w.chooseTemplate = [&](int) { return junk; };
    // The setting counts as a change of the model: its question answered No.
    home.dialogs.answers = {platform::AnswerNo};
    w.Uusimalli1Click();
    ASSERT_EQ(home.dialogs.messages.size(), 2u);
    EXPECT_EQ(home.dialogs.messages[0].text, NewModelQuestion);
    home.dialogs.messages.erase(home.dialogs.messages.begin());
    EXPECT_EQ(p.inputFile.FileName(), FloorBeam);
    EXPECT_EQ(Caption(w), caption);
    // The refusal explains itself as the window's Open does for that file.
    EXPECT_LT(w.OpenInputFile(junk), 0);
    ASSERT_EQ(home.dialogs.messages.size(), 2u);
    EXPECT_EQ(home.dialogs.messages[0].text, home.dialogs.messages[1].text);
    EXPECT_NE(home.dialogs.messages[0].text.find("\n\n"), std::string::npos) << home.dialogs.messages[0].text;
    home.dialogs.messages.clear();

    // Structure type 4 with its button hidden becomes 1 even when nothing loads.
    p.modelFile.DeleteGroup(4, 1);
    w.chooseTemplate = [](int) { return std::string(); };
    for (bool hidden : {false, true}) {
        w.topButtons[4]->setHidden(hidden);
        p.structureType = 4;
        home.dialogs.answers = {platform::AnswerNo};
        w.Uusimalli1Click();
        EXPECT_EQ(p.structureType, hidden ? 1 : 4) << hidden;
    }
}

TEST(InputFiles, CloseQuestionAnsweredYesSavesBeforeTheWindowCloses)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    w.ResetModel();
    // The save question offers Yes, No and Cancel; Cancel (also Escape and
    // the box's close button) keeps the window and asks for no file.
    home.dialogs.answers = {platform::AnswerCancel};
    EXPECT_FALSE(w.close());
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text, w.Project().vocabulary.GetText(407, 5));
    EXPECT_EQ(home.dialogs.messages[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_TRUE(home.dialogs.fileRequests.empty());
    // Yes, then the Save as dialog cancelled: the window stays open.
    home.dialogs.answers = {platform::AnswerYes};
    home.dialogs.files = {""};
    EXPECT_FALSE(w.close());
    // Yes, and a name: the model is saved and the window closes.
    const std::string path = home.work.file("at-close.s01");
    home.dialogs.answers = {platform::AnswerYes};
    home.dialogs.files = {path};
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(textfile::exists(path));
}

TEST(InputFiles, CloseQuestionAnsweredNoClosesWithoutSaving)
{
    Home home;
    const std::string model = home.work.file("beam.s01");
    std::filesystem::copy_file(FloorBeam, model);
    const std::string before = testutil::readAll(model);
    TpaaikkunaFRM w({model});
    ASSERT_TRUE(ShowAndWait(w));
    w.Project().geometry.spanLength += 500.0;
    home.dialogs.answers = {platform::AnswerNo};
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(home.dialogs.fileRequests.empty());
    EXPECT_EQ(testutil::readAll(model), before);
}

// Change project through the toolkit's own file dialog, as a user types a
// name into it: a folder without a project file becomes a project (its
// file made empty), a folder that does not exist is told and the dialog
// asked again, and a cancelled dialog changes nothing.
TEST(Projects, ChangeProjectByTheFileDialogMakesAProjectInAFolderWithoutOne)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    platform::QtDialogs qtDialogs(&w);
    platform::Services services = platform::Current();
    services.dialogs = &qtDialogs;
    platform::Install(services);
    struct Restore {
        ProgramHome& home;
        ~Restore()
        {
            platform::Services s = platform::Current();
            s.dialogs = &home.dialogs;
            platform::Install(s);
        }
    } restore{home};

    std::filesystem::create_directories(home.work.file("new job"));
    const std::string prj = home.work.file("new job/project.prj");
    const std::string missing = home.work.file("no such folder/project.prj");

    // The user's steps: each names what to type into the file dialog ("" to
    // cancel it), or what to do with a box.
    struct Step {
        enum Kind { Type, Cancel, Ok, No } kind;
        std::string text;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool created;
    };
    const Case cases[] = {
        {"a folder that does not exist, then cancel",
         {{Step::Type, missing}, {Step::Ok, ""}, {Step::Cancel, ""}},
         false},
        {"a folder without a project file", {{Step::Type, prj}, {Step::No, ""}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t next = 0;
        std::vector<std::string> seen;  // what the user met, in order
        QTimer user;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            auto* files = qobject_cast<QFileDialog*>(modal);
            // A dialog or box the steps do not expect (or one that stays
            // too long) is cancelled, so that the test ends and tells.
            const bool expected = next < c.steps.size() &&
                                  (files ? c.steps[next].kind == Step::Type || c.steps[next].kind == Step::Cancel
                                         : c.steps[next].kind == Step::Ok || c.steps[next].kind == Step::No);
            if (!expected || clock.elapsed() > 20000) {
                seen.push_back("unexpected: " + ClassOf(modal));
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                return;
            }
            const Step& step = c.steps[next];
            if (files) {
                auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                auto* buttons = files->findChild<QDialogButtonBox*>("buttonBox");
                if (!name || !buttons || !name->isVisible())
                    return;
                ++next;
                seen.push_back("file dialog with " + name->text().toStdString());
                if (step.kind == Step::Cancel) {
                    buttons->button(QDialogButtonBox::Cancel)->click();
                    return;
                }
                // The name as pasted whole: typed key by key, the dialog's
                // completion list would offer the folders it finds on the way.
                name->setText(QString::fromStdString(step.text));
                QPushButton* open = buttons->button(QDialogButtonBox::Open);
                seen.push_back(open && open->isEnabled() ? "open enabled" : "open grey");
                // A grey button leaves the user only Cancel.
                (open && open->isEnabled() ? open : buttons->button(QDialogButtonBox::Cancel))->click();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                ++next;
                seen.push_back("box: " + box->text().toStdString());
                box->button(step.kind == Step::No ? QMessageBox::No : QMessageBox::Ok)->click();
            }
        });
        user.start(20);
        w.Vaihdaprojektia1->trigger();
        user.stop();
        EXPECT_EQ(next, c.steps.size());
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[0], "file dialog with project.prj");
        EXPECT_EQ(seen[1], "open enabled");
        if (!c.created) {
            ASSERT_GE(seen.size(), 3u);
            EXPECT_EQ(seen[2], "box: The folder " + home.work.file("no such folder") +
                                   " does not exist. Choose a folder that exists.");
            EXPECT_FALSE(std::filesystem::exists(home.work.file("no such folder")));
            EXPECT_EQ(w.ProjectFile().FileName(), "?");
            EXPECT_EQ(w.ProjectFolderCB->count(), 1);
            continue;
        }
        EXPECT_EQ(Groups(prj), (std::vector<int>{1, 2, 11, 999}));
        EXPECT_EQ(w.ProjectList().ActiveProject(), prj);
        EXPECT_EQ(w.ProjectFile().FileName(), prj);
        ASSERT_EQ(w.ProjectFolderCB->count(), 2);
        EXPECT_EQ(w.ProjectFolderCB->currentIndex(), 1);
        EXPECT_EQ(seen.back(), "box: " + w.Project().vocabulary.GetText(408, 4));
    }
}

namespace {

// Types a spacing into the design page's box, as a user changes the model.
void TypeSpacing(TpaaikkunaFRM& w, const char* spacing)
{
    QTabBar* tabs = w.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(TpaaikkunaFRM::DesignPage).center());
    QCoreApplication::processEvents();
    w.KjakoCB_mitoitus->setFocus();
    QTest::keyClick(w.KjakoCB_mitoitus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.KjakoCB_mitoitus, spacing);
    QTest::keyClick(w.KjakoCB_mitoitus, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// folder/project.prj of the work folder, with its site.
std::string ProjectWithSite(testutil::TempDir& dir, const std::string& folder, const char* site)
{
    std::filesystem::create_directories(dir.file(folder));
    return dir.write(folder + "/project.prj",
                     std::string("[ ==== 1 ==== ]\n") + site + "\n[ ==== 2 ==== ]\n \n[ ==== 999 ==== ]\n");
}

// The site the project file holds ("?" when it cannot be read).
std::string SiteOf(const std::string& project)
{
    CSVTiedosto file;
    return file.LoadFromFile(project) == 0 && file.GetRowCount(1) >= 1 ? file.GetRow(1, 1) : std::string("?");
}

// Two projects, p1 (site "Old site") and p2 (site "Harbour site"), and a
// model saved in p1 open in the window.
struct TwoProjects {
    Home home;
    const std::string first = ProjectWithSite(home.work, "p1", "Old site");
    const std::string second = ProjectWithSite(home.work, "p2", "Harbour site");
    const std::string model = home.work.file("p1/beam.s01");
    std::unique_ptr<TpaaikkunaFRM> window;

    // Shows the window and makes both projects known by Change project, the
    // first active, the model kept each time; false when that fails.
    bool ShowBothKnown()
    {
        std::filesystem::copy_file(FloorBeam, model);
        window = std::make_unique<TpaaikkunaFRM>(std::vector<std::string>{model});
        if (!ShowAndWait(*window))
            return false;
        for (const std::string& project : {second, first}) {
            home.dialogs.files = {project};
            home.dialogs.answers = {platform::AnswerNo};
            window->Vaihdaprojektia1->trigger();
        }
        return window->ProjectList().ActiveProject() == first &&
               window->Project().inputFile.FileName() == model;
    }
};

} // namespace

// New model and Open replace a model with changes only after a question:
// Yes saves first (a model with a name in its file; an untitled one by Save
// as, whose Cancel keeps everything), No goes on without saving, Cancel
// does nothing. A model unchanged since it was opened, saved or made is
// replaced without one, whatever pages were looked at.
TEST(InputFiles, NewModelAndOpenAskBeforeChangesAreLost)
{
    enum Command { NewModel, Open };
    struct Case {
        const char* what;
        Command command;
        bool untitled;          // the model was made by New model, never saved
        bool change;            // a spacing typed before the command
        std::vector<int> answers;
        std::vector<std::string> files;  // what the file dialogs are given ("" cancels)
        bool asked;
        bool replaced;          // the command went on
        bool fileHasChange;     // the opened file holds the typed spacing afterwards
    };
    const Case cases[] = {
        {"unchanged: New model asks nothing", NewModel, false, false, {}, {}, false, true, false},
        {"New model, Cancel", NewModel, false, true, {platform::AnswerCancel}, {}, true, false, false},
        {"New model, No", NewModel, false, true, {platform::AnswerNo}, {}, true, true, false},
        {"New model, Yes saves the file", NewModel, false, true, {platform::AnswerYes}, {}, true, true, true},
        {"Open, Cancel", Open, false, true, {platform::AnswerCancel}, {"other"}, true, false, false},
        {"Open, No", Open, false, true, {platform::AnswerNo}, {"other"}, true, true, false},
        {"unchanged: Open asks nothing", Open, false, false, {}, {"other"}, false, true, false},
        {"untitled, Yes, Save as cancelled", NewModel, true, true, {platform::AnswerYes}, {""}, true, false, false},
        {"untitled, Yes, saved as", Open, true, true, {platform::AnswerYes}, {"saved", "other"}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Home home;
        const std::string model = home.work.file("beam.s01");
        const std::string other = home.work.file("other.s01");
        const std::string saved = home.work.file("saved.s01");
        std::filesystem::copy_file(FloorBeam, model);
        std::filesystem::copy_file(FloorBeam, other);
        TpaaikkunaFRM w({model});
        ASSERT_TRUE(ShowAndWait(w));
        OnEveryTab(&w, [] { QCoreApplication::processEvents(); });
        EXPECT_FALSE(w.ModelChanged()) << "looking at the pages changes nothing";
        if (c.untitled) {
            w.Uusimalli1->trigger();
            ASSERT_TRUE(home.dialogs.messages.empty());
            ASSERT_LE(w.Project().inputFile.FileName().size(), 3u);
        }
        const std::string before = testutil::readAll(model);
        if (c.change) {
            TypeSpacing(w, "725");
            ASSERT_EQ(w.Project().geometry.spacing, 725.0);
            EXPECT_TRUE(w.ModelChanged());
        }
        home.dialogs.answers.assign(c.answers.begin(), c.answers.end());
        for (const std::string& f : c.files)
            home.dialogs.files.push_back(f == "other" ? other : f == "saved" ? saved : f);
        (c.command == NewModel ? w.Uusimalli1 : w.Avaa1)->trigger();

        ASSERT_EQ(home.dialogs.messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(home.dialogs.messages[0].buttons, platform::Buttons::YesNoCancel);
            // Enter, like Escape, keeps everything.
            EXPECT_EQ(platform::Dialogs::DefaultAnswer(home.dialogs.messages[0]), platform::AnswerCancel);
            EXPECT_EQ(home.dialogs.messages[0].text,
                      c.command == NewModel ? NewModelQuestion
                                            : "Save the changes to the model before opening another input file?");
        }
        if (!c.replaced) {
            EXPECT_EQ(w.Project().geometry.spacing, 725.0);
            EXPECT_TRUE(w.ModelChanged());
        } else {
            EXPECT_FALSE(w.ModelChanged());
            if (c.command == Open) {
                EXPECT_EQ(w.Project().inputFile.FileName(), other);
                EXPECT_EQ(w.Project().geometry.spacing, 600.0);
            } else {
                EXPECT_LE(w.Project().inputFile.FileName().size(), 3u);
            }
        }
        if (c.untitled && c.replaced) {
            // Saved as before the other file came in.
            CSVTiedosto file;
            ASSERT_EQ(file.LoadFromFile(saved), 0);
            EXPECT_EQ(file.GetRow(201, 1), "725.00");
        }
        EXPECT_EQ(testutil::readAll(model) != before, c.fileHasChange);
        if (c.fileHasChange) {
            CSVTiedosto file;
            ASSERT_EQ(file.LoadFromFile(model), 0);
            EXPECT_EQ(file.GetRow(201, 1), "725.00");
        }
    }
}

namespace {

// The recovery copies in the user's state folder (XDG_STATE_HOME), by name.
std::vector<std::string> RecoveryCopies(const testutil::TempDir& state)
{
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(state.file("veltrano"), error))
        copies.push_back(entry.path().filename().string());
    std::sort(copies.begin(), copies.end());
    return copies;
}

// The spacing an input file holds (group 201, row 1).
std::string SpacingIn(const std::string& path)
{
    CSVTiedosto file;
    return file.LoadFromFile(path) == 0 ? file.GetRow(201, 1) : std::string("?");
}

// A program folder whose user's state folder (XDG_STATE_HOME) is one of
// its own, and a copy of the example floor beam among the user's files.
struct RecoveryHome {
    RecoveryHome() { std::filesystem::copy_file(FloorBeam, model); }
    testutil::TempDir state;
    const testutil::Environment environment{{"XDG_STATE_HOME", state.path()}};
    Home home;
    const std::string model = home.work.file("beam.s01");
};

// A request to end (as the program's handler passes it to the window) while
// the model has the spacing 725 typed and not saved: what the error output
// said.
std::string EndWithTypedSpacing(TpaaikkunaFRM& w)
{
    TypeSpacing(w, "725");
    EXPECT_EQ(w.Project().geometry.spacing, 725.0);
    testing::internal::CaptureStderr();
    w.CloseAtRequestToEnd();
    return testing::internal::GetCapturedStderr();
}

} // namespace

// A request to end closes without questions and keeps a model whose changes
// were not saved as a recovery copy in the user's state folder, saying where
// on the error output; the file the model was opened from stays as it was.
// The next interactive start offers the copy back, naming the file it came
// from: Yes opens it as unsaved work under that file's name (the close asks
// to save it) and removes the copy, No removes the copy and starts as always,
// Cancel keeps the copy for a later start, which offers it again.
TEST(InputFiles, ARequestToEndKeepsUnsavedWorkThatTheNextStartOffers)
{
    const struct {
        const char* what;
        int answer;
        bool restored;
        bool kept;
    } cases[] = {
        {"Yes restores the model", platform::AnswerYes, true, false},
        {"No removes the copy", platform::AnswerNo, false, false},
        {"Cancel keeps the copy", platform::AnswerCancel, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryHome r;
        const testutil::TempDir& state = r.state;
        Home& home = r.home;
        const std::string& model = r.model;
        std::string copy;
        {
            TpaaikkunaFRM w({model});
            ASSERT_TRUE(ShowAndWait(w));
            const std::string said = EndWithTypedSpacing(w);
            EXPECT_FALSE(w.isVisible());
            EXPECT_TRUE(home.dialogs.messages.empty()) << "a request to end asks nothing";
            const std::vector<std::string> copies = RecoveryCopies(state);
            ASSERT_EQ(copies.size(), 1u);
            copy = state.file("veltrano/" + copies[0]);
            EXPECT_EQ(copies[0].rfind("recovery-", 0), 0u);
            EXPECT_NE(said.find("it is kept as a recovery copy in \"" + copy + "\""), std::string::npos) << said;
            EXPECT_EQ(SpacingIn(copy), "725.00");
            EXPECT_EQ(SpacingIn(model), "600.00");
        }
        home.dialogs.answers = {c.answer};
        TpaaikkunaFRM next({});
        ASSERT_TRUE(ShowAndWait(next));
        ASSERT_EQ(home.dialogs.messages.size(), 1u);
        const platform::MessageRequest& offer = home.dialogs.messages[0];
        EXPECT_EQ(offer.buttons, platform::Buttons::YesNoCancel);
        EXPECT_EQ(platform::Dialogs::DefaultAnswer(offer), platform::AnswerCancel);
        const KieliSanasto& words = next.Project().vocabulary;
        EXPECT_EQ(offer.text.rfind(words.GetText(407, 6) + " (", 0), 0u) << offer.text;
        EXPECT_NE(offer.text.find(copy), std::string::npos) << offer.text;
        EXPECT_NE(offer.text.find(words.GetText(407, 7)), std::string::npos) << offer.text;
        EXPECT_NE(offer.text.find(words.GetText(407, 8) + " " + model + "."), std::string::npos) << offer.text;
        EXPECT_EQ(next.Project().geometry.spacing, c.restored ? 725.0 : 600.0);
        EXPECT_EQ(next.ModelChanged(), c.restored);
        if (c.restored) {
            EXPECT_EQ(next.Project().inputFile.FileName(), model) << "the restored model has its file's name";
            EXPECT_NE(Caption(next).find(textfile::fileNameOf(model)), std::string::npos) << Caption(next);
        }
        EXPECT_EQ(textfile::exists(copy), c.kept);
        if (c.kept) {
            home.dialogs.messages.clear();
            home.dialogs.answers = {platform::AnswerNo};
            TpaaikkunaFRM later({});
            ASSERT_TRUE(ShowAndWait(later));
            EXPECT_EQ(home.dialogs.messages.size(), 1u);
            EXPECT_FALSE(textfile::exists(copy));
        }
        EXPECT_EQ(SpacingIn(model), "600.00");
    }
}

// A recovery copy says which model it is, and comes back as a file opened
// at the window comes: a copy of an untitled model says so and comes back
// untitled; a copy older than a later save of its file says so and comes
// back untitled (a save then never replaces the newer file); a copy whose
// section the library now gives otherwise comes back under its file's name
// with the notice an open of that file shows (here 70x245 made 290 deep); a
// copy the reader refuses stays, and its box is plain English; a copy kept
// before copies named their file still opens, untitled, saying that it
// names none.
TEST(InputFiles, ARecoveryCopySaysWhichModelItIsAndComesBackAsAnOpenedFile)
{
    enum class Case { Untitled, OlderThanItsFile, SectionChanged, Refused, NamesNone };
    const struct {
        const char* what;
        Case kind;
    } cases[] = {{"an untitled model", Case::Untitled},
                 {"a copy older than its file", Case::OlderThanItsFile},
                 {"a section the library gives otherwise", Case::SectionChanged},
                 {"a copy the reader refuses", Case::Refused},
                 {"a copy kept before copies named their file", Case::NamesNone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryHome r;
        const testutil::TempDir& state = r.state;
        Home& home = r.home;
        const std::string& model = r.model;
        std::string library;
        {
            TpaaikkunaFRM w(c.kind == Case::Untitled ? std::vector<std::string>{} : std::vector<std::string>{model});
            ASSERT_TRUE(ShowAndWait(w));
            library = w.Project().profiles.FileName();
            if (c.kind == Case::Untitled) {
                ASSERT_EQ(w.Project().inputFile.FileName(), "");
            }
            EndWithTypedSpacing(w);
        }
        const std::vector<std::string> copies = RecoveryCopies(state);
        ASSERT_EQ(copies.size(), 1u);
        const std::string copy = state.file("veltrano/" + copies[0]);
        if (c.kind == Case::OlderThanItsFile) {
            // Saved again (800) a second after the copy was kept.
            std::vector<std::string> lines;
            ASSERT_EQ(textfile::readLines(model, lines), 0);
            *(std::find(lines.begin(), lines.end(), "[ ==== 201 ==== ]") + 1) = "800.00";
            ASSERT_EQ(textfile::writeLinesAtomic(model, lines), 0);
            struct stat kept {};
            ASSERT_EQ(::stat(copy.c_str(), &kept), 0);
            const timespec later[2] = {{kept.st_mtime + 1, 0}, {kept.st_mtime + 1, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, model.c_str(), later, 0), 0);
        }
        if (c.kind == Case::SectionChanged) {
            ASSERT_TRUE(DeepenSection70x245(library));
        }
        if (c.kind == Case::NamesNone) {
            std::vector<std::string> lines;
            ASSERT_EQ(textfile::readLines(copy, lines), 0);
            const auto origin = std::find(lines.begin(), lines.end(), "[ ==== 4 ==== ]");
            ASSERT_NE(origin, lines.end());
            lines.erase(origin, origin + 2);
            ASSERT_EQ(textfile::writeLinesAtomic(copy, lines), 0);
        }
        if (c.kind == Case::Refused) {
            // A pitch that is no number, which the reader refuses (group 201).
            std::vector<std::string> lines;
            ASSERT_EQ(textfile::readLines(copy, lines), 0);
            *(std::find(lines.begin(), lines.end(), "[ ==== 201 ==== ]") + 2) = "95 degrees";
            ASSERT_EQ(textfile::writeLinesAtomic(copy, lines), 0);
        }
        home.dialogs.messages.clear();
        home.dialogs.answers = {platform::AnswerYes};
        TpaaikkunaFRM next({});
        ASSERT_TRUE(ShowAndWait(next));
        ASSERT_FALSE(home.dialogs.messages.empty());
        const std::string offer = home.dialogs.messages[0].text;
        const KieliSanasto& words = next.Project().vocabulary;
        const QELPUU_data& p = next.Project();
        switch (c.kind) {
        case Case::NamesNone:
            EXPECT_NE(offer.find(words.GetText(407, 10)), std::string::npos) << offer;
            EXPECT_EQ(p.geometry.spacing, 725.0);
            EXPECT_EQ(p.inputFile.FileName(), "");
            break;
        case Case::Untitled:
            EXPECT_NE(offer.find(words.GetText(407, 9)), std::string::npos) << offer;
            EXPECT_EQ(p.geometry.spacing, 725.0);
            EXPECT_EQ(p.inputFile.FileName(), "");
            break;
        case Case::OlderThanItsFile:
            EXPECT_NE(offer.find(words.GetText(407, 8) + " " + model + ". " + words.GetText(407, 11) + " "),
                      std::string::npos)
                << offer;
            EXPECT_NE(offer.find(words.GetText(407, 12)), std::string::npos) << offer;
            EXPECT_EQ(p.geometry.spacing, 725.0);
            EXPECT_EQ(p.inputFile.FileName(), "") << "a save must not replace the newer file";
            EXPECT_EQ(SpacingIn(model), "800.00");
            break;
        case Case::SectionChanged:
            EXPECT_EQ(offer.find(words.GetText(407, 11)), std::string::npos) << offer;
            ASSERT_EQ(home.dialogs.messages.size(), 2u);
            EXPECT_EQ(home.dialogs.messages[1].text,
                      "The member's section has changed!\n"
                      "The section 70x245 (70 x 245 mm) that the file saved (group 802 line 4) is not in the library file " +
                          textfile::fileNameOf(library) +
                          " as it was saved: the member now has the library's section 70x245 (70 x 290 mm).");
            EXPECT_EQ(p.profiles.GetReal(p.profiles.activeRow, 1), 290.0);
            EXPECT_EQ(p.inputFile.FileName(), model);
            break;
        case Case::Refused:
            ASSERT_EQ(home.dialogs.messages.size(), 2u);
            EXPECT_EQ(home.dialogs.messages[1].text.rfind("The recovery copy was not restored; it stays for a later "
                                                          "start. The input file " + copy + " was not opened.",
                                                          0),
                      0u)
                << home.dialogs.messages[1].text;
            EXPECT_NE(home.dialogs.messages[1].text.find("(code -201): error number 201"), std::string::npos)
                << home.dialogs.messages[1].text;
            EXPECT_EQ(home.dialogs.messages[1].text.find("virhenumero"), std::string::npos);
            EXPECT_EQ(p.geometry.spacing, 600.0);
            EXPECT_TRUE(textfile::exists(copy));
            break;
        }
        if (c.kind != Case::Refused) {
            EXPECT_TRUE(next.ModelChanged()) << "the restored model is unsaved work";
            EXPECT_FALSE(textfile::exists(copy));
        }
    }
}

// Only work that would be lost is kept: a model opened and left unchanged,
// or changed and saved, leaves no copy and nothing is said; the model of an
// automation call is its caller's (no copy either), but a change a user
// makes at the window after the call is kept. An automation start offers no
// copy and leaves it for an interactive start.
TEST(InputFiles, OnlyUnsavedWorkOfTheUserIsKeptAtARequestToEnd)
{
    testutil::TempDir state;
    const testutil::Environment environment{{"XDG_STATE_HOME", state.path()}};
    {
        SCOPED_TRACE("unchanged");
        Home home;
        const std::string model = home.work.file("beam.s01");
        std::filesystem::copy_file(FloorBeam, model);
        TpaaikkunaFRM w({model});
        ASSERT_TRUE(ShowAndWait(w));
        testing::internal::CaptureStderr();
        w.CloseAtRequestToEnd();
        EXPECT_EQ(testing::internal::GetCapturedStderr().find("recovery"), std::string::npos);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(RecoveryCopies(state).empty());
    }
    {
        SCOPED_TRACE("changed and saved");
        Home home;
        const std::string model = home.work.file("beam.s01");
        std::filesystem::copy_file(FloorBeam, model);
        TpaaikkunaFRM w({model});
        ASSERT_TRUE(ShowAndWait(w));
        TypeSpacing(w, "725");
        w.Tallenna1Click();
        ASSERT_EQ(SpacingIn(model), "725.00");
        w.CloseAtRequestToEnd();
        EXPECT_TRUE(RecoveryCopies(state).empty());
    }
    {
        SCOPED_TRACE("an automation call's model, then a user's change");
        Home home;
        home.clipboard.SetText("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n101\n1\n501\n"
                               "[ ==== 101 ==== ]\n1=1\n50=C24\n51=95x245\n[ ==== 999 ==== ]\n");
        {
            TpaaikkunaFRM w({"clipboard"});
            ASSERT_TRUE(ShowAndWait(w, false));
            ASSERT_EQ(home.clipboard.Text().rfind("VELTRANO DATA EXCHANGE\n1\n2\n", 0), 0u);
            EXPECT_FALSE(w.HoldsUnsavedWork());
            w.CloseAtRequestToEnd();
            EXPECT_TRUE(RecoveryCopies(state).empty());
        }
        {
            TpaaikkunaFRM w({"clipboard"});
            ASSERT_TRUE(ShowAndWait(w, false));
            EndWithTypedSpacing(w);
            ASSERT_EQ(RecoveryCopies(state).size(), 1u);
        }
        TpaaikkunaFRM automationStart({"clipboard"});
        ASSERT_TRUE(ShowAndWait(automationStart, false));
        EXPECT_TRUE(home.dialogs.messages.empty()) << "an automation start offers nothing";
        EXPECT_EQ(RecoveryCopies(state).size(), 1u);
    }
}

// A user's change made at the window stays the user's unsaved work through
// a polled call that changes nothing of the model (it only asks, or also
// designs the member as it stands): a request to end keeps it as a recovery
// copy with the user's spacing. A call that changes the model takes it: the
// model is then its caller's and no copy is kept.
TEST(InputFiles, AUsersChangeStaysTheirsThroughACallThatDoesNotChangeTheModel)
{
    const struct {
        const char* what;
        const char* jobs;
        const char* groups;
        double spacing;  // after the call
        bool kept;
    } cases[] = {
        {"a query", "301\n501\n601\n", "[ ==== 301 ==== ]\n11\n", 725.0, true},
        {"a design run and a query", "1\n301\n501\n601\n", "[ ==== 301 ==== ]\n11\n", 725.0, true},
        {"a new member", "101\n1\n501\n601\n", "[ ==== 101 ==== ]\n1=1\n50=C24\n51=95x245\n131=500\n", 500.0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir state;
        const testutil::Environment environment{{"XDG_STATE_HOME", state.path()}};
        Home home;
        home.clipboard.SetText("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n101\n1\n501\n601\n"
                               "[ ==== 101 ==== ]\n1=1\n50=C24\n51=95x245\n[ ==== 999 ==== ]\n");
        TpaaikkunaFRM w({"clipboard"});
        ASSERT_TRUE(ShowAndWait(w, false));
        ASSERT_EQ(w.PollState(), 1);
        EXPECT_FALSE(w.HoldsUnsavedWork());
        TypeSpacing(w, "725");
        ASSERT_EQ(w.Project().geometry.spacing, 725.0);
        ASSERT_TRUE(w.HoldsUnsavedWork());
        home.clipboard.SetText(std::string("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n") + c.jobs + c.groups +
                               "[ ==== 999 ==== ]\n");
        ASSERT_TRUE(static_cast<platform::ManualTimer&>(*w.Timer1).Fire());
        QCoreApplication::processEvents();
        ASSERT_EQ(home.clipboard.Text().rfind("VELTRANO DATA EXCHANGE\n1\n2\n", 0), 0u) << home.clipboard.Text();
        EXPECT_EQ(w.Project().geometry.spacing, c.spacing);
        EXPECT_EQ(w.HoldsUnsavedWork(), c.kept);
        testing::internal::CaptureStderr();
        w.CloseAtRequestToEnd();
        const std::string said = testing::internal::GetCapturedStderr();
        const std::vector<std::string> copies = RecoveryCopies(state);
        ASSERT_EQ(copies.size(), c.kept ? 1u : 0u) << said;
        if (c.kept) {
            EXPECT_EQ(SpacingIn(state.file("veltrano/" + copies[0])), "725.00");
        }
    }
}

// The active project's folder is where Open and Save as start, also while
// a file from another folder is open.
TEST(InputFiles, FileDialogsStartInTheActiveProjectsFolder)
{
    Home home;
    std::filesystem::create_directories(home.work.file("elsewhere"));
    std::filesystem::create_directories(home.work.file("project"));
    const std::string model = home.work.file("elsewhere/beam.s01");
    std::filesystem::copy_file(FloorBeam, model);
    TpaaikkunaFRM w({model});
    ASSERT_TRUE(ShowAndWait(w));
    home.dialogs.files = {""};
    w.Avaa1Click();
    ASSERT_EQ(home.dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(home.dialogs.fileRequests[0].folder, home.work.file("elsewhere"));

    // A project made active, the model kept (No): both dialogs start there.
    home.dialogs.files = {home.work.file("project/project.prj")};
    home.dialogs.answers = {platform::AnswerNo};
    w.Vaihdaprojektia1Click();
    ASSERT_EQ(w.Project().inputFile.FileName(), model);
    home.dialogs.files = {"", ""};
    const std::size_t asked = home.dialogs.fileRequests.size();
    w.Avaa1Click();
    w.Tallennanimell1Click();
    ASSERT_EQ(home.dialogs.fileRequests.size(), asked + 2);
    EXPECT_EQ(home.dialogs.fileRequests[asked].folder, home.work.file("project"));
    EXPECT_EQ(home.dialogs.fileRequests[asked + 1].folder, home.work.file("project"));
}

// A project change that starts a new model (Yes to the project question,
// and every new project) replaces a changed model only after the save
// question, as New model and Open do. Yes saves the model, with its site
// written to the project it was made under, never to the project just made
// active (whose site the new model takes); No goes on without saving;
// Cancel keeps the model as it stands.
TEST(Projects, ProjectChangeAsksBeforeChangesAreLost)
{
    enum Path { Box, ChangeProject, NewProject };
    struct Case {
        const char* what;
        Path path;
        int answer;  // to the save question
    };
    const Case cases[] = {
        {"project box, Yes", Box, platform::AnswerYes},
        {"project box, No", Box, platform::AnswerNo},
        {"project box, Cancel", Box, platform::AnswerCancel},
        {"Change project, Yes", ChangeProject, platform::AnswerYes},
        {"Change project, No", ChangeProject, platform::AnswerNo},
        {"Change project, Cancel", ChangeProject, platform::AnswerCancel},
        {"New project, Yes", NewProject, platform::AnswerYes},
        {"New project, No", NewProject, platform::AnswerNo},
        {"New project, Cancel", NewProject, platform::AnswerCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoProjects p;
        ASSERT_TRUE(p.ShowBothKnown());
        Home& home = p.home;
        TpaaikkunaFRM& w = *p.window;
        const std::string third = home.work.file("p3/project.prj");
        std::filesystem::create_directories(home.work.file("p3"));
        ASSERT_FALSE(w.ModelChanged());
        const std::string before = testutil::readAll(p.model);

        TypeSpacing(w, "725");
        w.Project().projectTexts[2] = "Edited site";
        ASSERT_TRUE(w.ModelChanged());
        home.dialogs.messages.clear();
        switch (c.path) {
        case Box: {
            home.dialogs.answers = {platform::AnswerYes, c.answer};
            const int index = w.ProjectFolderCB->findText(QString::fromStdString(home.work.file("p2")));
            ASSERT_GT(index, 0);
            w.ProjectFolderCB->setCurrentIndex(index);
            w.ProjectFolderCBChange();
            break;
        }
        case ChangeProject:
            home.dialogs.answers = {platform::AnswerYes, c.answer};
            home.dialogs.files = {p.second};
            w.Vaihdaprojektia1Click();
            break;
        case NewProject:
            home.dialogs.answers = {c.answer};
            home.dialogs.files = {third};
            w.Luouusiprojekti1Click();
            break;
        }
        // The save question came, with its three answers.
        ASSERT_FALSE(home.dialogs.messages.empty());
        const auto& asked = home.dialogs.messages.back();
        EXPECT_EQ(asked.text, NewModelQuestion);
        EXPECT_EQ(asked.buttons, platform::Buttons::YesNoCancel);
        EXPECT_TRUE(home.dialogs.answers.empty());

        if (c.answer == platform::AnswerCancel) {
            EXPECT_TRUE(w.ModelChanged());
            EXPECT_EQ(w.Project().geometry.spacing, 725.0);
            EXPECT_EQ(w.Project().inputFile.FileName(), p.model);
            EXPECT_NE(Caption(w).find("beam.s01"), std::string::npos) << Caption(w);
            // Only a new project is not made at all.
            EXPECT_EQ(w.ProjectList().ActiveProject(), c.path == NewProject ? p.first : p.second);
            EXPECT_EQ(textfile::exists(third), false);
        } else {
            EXPECT_FALSE(w.ModelChanged());
            EXPECT_LE(w.Project().inputFile.FileName().size(), 3u);
            EXPECT_EQ(w.ProjectList().ActiveProject(), c.path == NewProject ? third : p.second);
        }
        EXPECT_EQ(testutil::readAll(p.model) != before, c.answer == platform::AnswerYes);
        if (c.answer == platform::AnswerYes) {
            CSVTiedosto file;
            ASSERT_EQ(file.LoadFromFile(p.model), 0);
            EXPECT_EQ(file.GetRow(201, 1), "725.00");
        }
        // The site goes to the project the model was made under, and only
        // with the model's save.
        EXPECT_EQ(SiteOf(p.first), c.answer == platform::AnswerYes ? "Edited site" : "Old site");
        EXPECT_EQ(SiteOf(p.second), "Harbour site");
        if (c.answer != platform::AnswerCancel && c.path != NewProject) {
            EXPECT_EQ(w.Project().projectTexts[2], "Harbour site");
        }
    }
}

// A project change that is refused (a project file that cannot be made, one
// that stands there and cannot be read) changes nothing the window holds:
// the project object (its site and its file name), the project list and the
// project box stay as they were, the site typed afterwards is saved into
// the active project and a new model takes that project's texts.
TEST(Projects, ARefusedProjectChangeChangesNothingTheWindowHolds)
{
    enum Path { ChangeProject, NewProject, Box, AddFile };
    enum Damage { NoFolder, UnderAFile, AFolder, AFifo, TooLarge, NoWrite, DanglingLink };
    struct Case {
        const char* what;
        Path path;
        Damage damage;
        const char* reason;  // in the message
    };
    const Case cases[] = {
        {"Change project, a folder that does not exist", ChangeProject, NoFolder, "does not exist"},
        {"Change project, a folder that is a file", ChangeProject, UnderAFile, "Not a directory"},
        {"Change project, project.prj a folder", ChangeProject, AFolder, "it is a folder, not a file"},
        {"Change project, project.prj a fifo", ChangeProject, AFifo, "named pipe"},
        {"Change project, project.prj past the size bound", ChangeProject, TooLarge, "more than any project file"},
        {"Change project, a folder not to be written", ChangeProject, NoWrite, "Permission denied"},
        {"New project, a folder that does not exist", NewProject, NoFolder, "does not exist"},
        {"New project, a folder that is a file", NewProject, UnderAFile, "plain\" is not a folder"},
        {"New project, project.prj a folder", NewProject, AFolder, "folder"},
        {"New project, project.prj a fifo", NewProject, AFifo, "named pipe"},
        {"New project, a folder not to be written", NewProject, NoWrite, "Permission denied"},
        {"project box, project.prj now a folder", Box, AFolder, "it is a folder, not a file"},
        {"project box, project.prj now a fifo", Box, AFifo, "named pipe"},
        {"project box, project.prj now past the size bound", Box, TooLarge, "more than any project file"},
        {"saved file's folder, a folder that does not exist", AddFile, NoFolder, "does not exist"},
        {"saved file's folder, project.prj a folder", AddFile, AFolder, "it is a folder, not a file"},
        // project.prj is the program's own name: never made through a link.
        {"Change project, project.prj a link to nowhere", ChangeProject, DanglingLink, "link"},
        {"saved file's folder, project.prj a link to nowhere", AddFile, DanglingLink, "link"},
    };
    const auto boxItems = [](const TpaaikkunaFRM& w) {
        std::vector<std::string> items;
        for (int i = 0; i < w.ProjectFolderCB->count(); ++i)
            items.push_back(w.ProjectFolderCB->itemText(i).toStdString());
        return items;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.damage == NoWrite && ::geteuid() == 0)
            continue;  // the system lets root write anywhere
        TwoProjects p;
        ASSERT_TRUE(p.ShowBothKnown());
        Home& home = p.home;
        TpaaikkunaFRM& w = *p.window;
        ASSERT_EQ(w.ProjectFolderCB->currentText().toStdString(), home.work.file("p1"));

        // The project file the command is given, as the case makes it.
        const std::string folderName = c.path == Box ? "p2" : "p3";
        const std::string folder = home.work.file(folderName);
        std::string target = folder + "/project.prj";
        if (c.damage == NoFolder) {
            target = home.work.file("no such folder/project.prj");
        } else if (c.damage == UnderAFile) {
            target = home.work.write("plain", "a file\n") + "/project.prj";
        } else {
            std::filesystem::create_directories(folder);
            std::filesystem::remove(target);
            if (c.damage == AFolder)
                std::filesystem::create_directory(target);
            if (c.damage == AFifo) {
                ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
            }
            if (c.damage == TooLarge) {
                home.work.write(folderName + "/project.prj", "[ ==== 1 ==== ]\n");
                std::filesystem::resize_file(target, textfile::MostFileBytes + 1);
            }
            if (c.damage == NoWrite)
                std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
            if (c.damage == DanglingLink)
                std::filesystem::create_symlink(home.work.file("elsewhere.prj"), target);
        }

        const ProjektiVektori heldBefore = w.ProjectFile();
        const std::vector<std::string> listBefore = w.ProjectList().Lines();
        const std::vector<std::string> boxBefore = boxItems(w);
        const int selectedBefore = w.ProjectFolderCB->currentIndex();
        home.dialogs.messages.clear();
        switch (c.path) {
        case ChangeProject:
            home.dialogs.files = {target};
            w.Vaihdaprojektia1->trigger();
            break;
        case NewProject:
            home.dialogs.files = {target};
            w.Luouusiprojekti1Click();
            break;
        case Box: {
            const int index = w.ProjectFolderCB->findText(QString::fromStdString(folder));
            ASSERT_GT(index, 0);
            w.ProjectFolderCB->setCurrentIndex(index);
            emit w.ProjectFolderCB->activated(index);
            break;
        }
        case AddFile:
            w.AddFileToProject(projectfiles::FolderOf(target) + "/beam.s01");
            break;
        }
        if (c.damage == NoWrite)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);

        // One message: what was refused and why, and that nothing changed.
        ASSERT_EQ(home.dialogs.messages.size(), 1u);
        const platform::MessageRequest& told = home.dialogs.messages[0];
        EXPECT_EQ(told.icon, platform::Icon::Error);
        EXPECT_NE(told.text.find(target), std::string::npos) << told.text;
        EXPECT_NE(told.text.find(c.reason), std::string::npos) << told.text;
        EXPECT_NE(told.text.find("; the active project did not change."), std::string::npos) << told.text;

        EXPECT_EQ(w.ProjectFile().FileName(), p.first);
        EXPECT_EQ(w.ProjectFile().Lines(), heldBefore.Lines());
        EXPECT_EQ(w.ProjectList().Lines(), listBefore);
        EXPECT_EQ(w.ProjectFolderCB->currentText().toStdString(), home.work.file("p1"));
        if (c.path != Box) {  // a box item whose file is no longer one leaves the box
            EXPECT_EQ(boxItems(w), boxBefore);
            EXPECT_EQ(w.ProjectFolderCB->currentIndex(), selectedBefore);
        }
        EXPECT_EQ(w.Project().inputFile.FileName(), p.model);
        if (c.path != Box) {
            EXPECT_EQ(SiteOf(p.second), "Harbour site");
        }
        if (c.damage == DanglingLink) {
            EXPECT_FALSE(std::filesystem::exists(home.work.file("elsewhere.prj"))) << "made through the link";
        }

        // The site typed afterwards is saved into the active project, and a
        // new model takes it from there.
        w.Project().projectTexts[2] = "Edited site";
        home.dialogs.messages.clear();
        w.Tallenna1->trigger();
        EXPECT_TRUE(home.dialogs.messages.empty()) << home.dialogs.messages[0].text;
        EXPECT_EQ(SiteOf(p.first), "Edited site") << "the site was not written into the active project";
        w.Project().projectTexts[2] = "";
        w.ResetModel();
        EXPECT_EQ(w.Project().projectTexts[2], "Edited site");
    }
}

// The window starts with the active project of the saved list. Where its
// project file is there but is not read (a named pipe, a folder, a link to
// a device, past the bound, not permitted), the start tells it by name and
// why in one box, and no project is active: the list, the project object
// and the box agree, the file is left as it is, and a site typed and saved
// afterwards goes into no project file. A project whose file is not there
// at all is told nothing (its folder may come back): the box shows no
// project, as for any name that leads to no file.
TEST(Projects, AStartWhoseActiveProjectFileIsNotReadTellsItAndMakesNoProjectActive)
{
    Home home;
    const std::string known = ProjectWithSite(home.work, "p1", "Old site");
    const std::string model = home.work.file("p1/beam.s01");
    std::filesystem::copy_file(FloorBeam, model);
    const std::string list = home.dir.file("EC5_EN/projects.dat");
    std::filesystem::create_directories(home.work.file("unread"));
    for (const auto& entry : testutil::MakeUnreadEntries(home.work.file("unread"), "project file", ".prj")) {
        SCOPED_TRACE(entry.name);
        const std::string active = home.work.file("unread/" + entry.name);
        const bool gone = entry.why == "there is no such file." || entry.why.find("leads to no file") != std::string::npos;
        home.work.write("list", "[ ==== 1 ==== ]\n" + active + "\n[ ==== 11 ==== ]\n" + known + "\n" + active +
                                    "\n[ ==== 999 ==== ]\n");
        std::filesystem::rename(home.work.file("list"), list);
        struct stat before {};
        const bool there = ::lstat(active.c_str(), &before) == 0;
        home.dialogs.messages.clear();

        TpaaikkunaFRM w(std::vector<std::string>{model});
        ASSERT_TRUE(ShowAndWait(w));
        std::vector<std::string> told;
        for (const auto& m : home.dialogs.messages)
            if (m.text.find(active) != std::string::npos)
                told.push_back(m.text);
        EXPECT_EQ(w.ProjectFile().FileName(), LuodutProjektitVektori::NoProject);
        EXPECT_EQ(w.ProjectFolderCB->currentIndex(), 0);
        EXPECT_EQ(w.ProjectFolderCB->currentText().toStdString(), w.Project().vocabulary.GetText(203, 1));
        if (gone) {
            EXPECT_TRUE(told.empty()) << told[0];
            EXPECT_EQ(w.ProjectList().ActiveProject(), active);
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("The project file \"" + active + "\" was not read: " + entry.why), std::string::npos)
            << told[0];
        EXPECT_NE(told[0].find("No project is active"), std::string::npos) << told[0];
        EXPECT_EQ(w.ProjectList().ActiveProject(), LuodutProjektitVektori::NoProject);

        // A site typed now and saved goes into no project file, and the
        // unread one stays as it was.
        w.Project().projectTexts[2] = "Typed site";
        w.Tallenna1->trigger();
        EXPECT_EQ(SiteOf(known), "Old site");
        struct stat after {};
        ASSERT_TRUE(there);
        ASSERT_EQ(::lstat(active.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
    }
}

// A project list, an owner file and an alias list of the data folder that
// are there but are not read are told at an interactive start in one box,
// each by its name and why; the list is never written over, and the close
// does not say it again on the error output.
TEST(Projects, ListsOfTheStartThatAreNotReadAreToldInOneBox)
{
    Home home;
    const std::string list = home.dir.file("EC5_EN/projects.dat");
    const std::string owner = home.dir.file("EC5_EN/owner.dat");
    const std::string aliases = home.dir.file("EC5_EN/automation001.dat");
    std::filesystem::remove(list);
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    std::filesystem::remove(owner);
    std::filesystem::create_directory(owner);
    std::filesystem::resize_file(aliases, textfile::MostFileBytes + 1);
    home.dialogs.messages.clear();
    {
        TpaaikkunaFRM w(std::vector<std::string>{});
        ASSERT_TRUE(ShowAndWait(w));
        std::vector<std::string> told;
        for (const auto& m : home.dialogs.messages)
            if (m.text.find(" was not read: ") != std::string::npos)
                told.push_back(m.text);
        ASSERT_EQ(told.size(), 1u);
        for (const std::string& sentence :
             {"The project list \"" + list + "\" was not read: it is a named pipe (FIFO), not a file, so nothing "
                                             "was read from it. It is left as it is, and the project list of this "
                                             "run is not saved in it.",
              "The owner file \"" + owner + "\" was not read: it is a folder, not a file, so nothing was read from it.",
              "The alias list \"" + aliases + "\" was not read: it is 8388609 bytes long, more than any alias list "
                                              "can be (at most 8388608 bytes, 8 MiB), so it was not read."})
            EXPECT_NE(told[0].find(sentence), std::string::npos) << told[0];
        testing::internal::CaptureStderr();
        w.close();
        QCoreApplication::processEvents();
        const std::string closing = testing::internal::GetCapturedStderr();
        EXPECT_EQ(closing.find("projects.dat"), std::string::npos) << closing;
    }
    struct stat st {};
    ASSERT_EQ(::lstat(list.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A project picked in the box whose project file was deleted since the box
// was made changes nothing, yet the new-model question comes; the box then
// shows the project still active, whose file the next save writes.
TEST(Projects, APickedProjectWhoseFileWasDeletedLeavesTheActiveProjectInTheBox)
{
    TwoProjects p;
    ASSERT_TRUE(p.ShowBothKnown());
    Home& home = p.home;
    TpaaikkunaFRM& w = *p.window;
    ASSERT_EQ(w.ProjectFolderCB->count(), 3);
    const int index = w.ProjectFolderCB->findText(QString::fromStdString(home.work.file("p2")));
    ASSERT_GT(index, 0);
    std::filesystem::remove(p.second);

    home.dialogs.messages.clear();
    home.dialogs.answers = {platform::AnswerNo};
    w.ProjectFolderCB->setCurrentIndex(index);
    emit w.ProjectFolderCB->activated(index);
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text, w.Project().vocabulary.GetText(408, 4));
    EXPECT_EQ(w.ProjectList().ActiveProject(), p.first);
    EXPECT_EQ(w.ProjectFile().FileName(), p.first);
    EXPECT_EQ(w.ProjectFolderCB->count(), 2);
    EXPECT_EQ(w.ProjectFolderCB->currentText().toStdString(), home.work.file("p1"));
    EXPECT_EQ(w.Project().inputFile.FileName(), p.model);

    w.Project().projectTexts[2] = "Edited site";
    w.Tallenna1->trigger();
    EXPECT_EQ(SiteOf(p.first), "Edited site");
    EXPECT_FALSE(std::filesystem::exists(p.second));
}
