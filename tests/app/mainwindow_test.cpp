// The main window in this process (offscreen): first showing, instance
// file, agreement, texts, a picture of the window, closing.
#include "testapp.h"
#include "FirstCall.h"
#include "Headless.h"
#include "InstanceFile.h"
#include "TLicenseFRM.h"
#include "ClipboardKeeper.h"
#include "TpaaikkunaFRM.h"
#include "VeltranoApplication.h"
#include "testutil.h"
#include "textfile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QWindow>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QMessageBox>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace {

// A copy of the shipped data folder as the program folder (VELTRANO_HOME),
// with scripted dialogs and an in-memory clipboard installed.
struct ProgramFolderCopy {
    testutil::TempDir dir;
    platform::ScriptedDialogs dialogs;
    platform::MemoryClipboard clipboard;
    platform::RecordingLauncher launcher;

    ProgramFolderCopy()
    {
        App();
        testutil::copyShippedData(dir.path());
        setenv("VELTRANO_HOME", dir.path().c_str(), 1);
        platform::Services services;
        services.dialogs = &dialogs;
        services.clipboard = &clipboard;
        services.launcher = &launcher;
        platform::Install(services);
    }
    ~ProgramFolderCopy()
    {
        unsetenv("VELTRANO_HOME");
        platform::Install(platform::Services{});
    }
    bool InstanceFile(int n) const { return textfile::exists(dir.file(instancefile::FileName(n))); }
};

TEST(MainWindow, FirstShowingAppliesTextsTakesAnInstanceAndAsksForTheAgreement)
{
    ProgramFolderCopy home;
    TpaaikkunaFRM window({});
    int asked = 0;
    window.askAgreement = [&] {
        ++asked;
        return true;
    };
    ASSERT_TRUE(ShowAndWait(window, false));
    const KieliSanasto& words = window.Project().vocabulary;

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window.ForceClose(), 0);
    // The caption of the untitled new model (the start resets the model).
    EXPECT_EQ(window.windowTitle().toStdString(), words.GetText(403, 1));
    EXPECT_EQ(window.PageControl1->tabText(TpaaikkunaFRM::StartPage).toStdString(), words.GetText(211, 1));
    EXPECT_EQ(window.PageControl1->tabText(TpaaikkunaFRM::DesignPage).toStdString(), words.GetText(211, 4));
    EXPECT_EQ(window.PageControl1->tabText(TpaaikkunaFRM::LoadsPage).toStdString(), words.GetText(211, 10));
    EXPECT_FALSE(window.PageControl1->isTabVisible(TpaaikkunaFRM::InputFilePage));
    EXPECT_EQ(window.PageControl1->currentIndex(), TpaaikkunaFRM::StartPage);  // P661 = 1
    EXPECT_EQ(window.MitaLasketaanCB->currentText().toStdString(), words.GetText(302, 1));
    EXPECT_GT(window.MitaLasketaanCB->count(), 1);
    EXPECT_EQ(window.Project().instanceNumber, 1);
    EXPECT_TRUE(home.InstanceFile(1));

    // The offered structure types 1, 2, 5, 6, 3, 4 in the top bar (P565 = 1),
    // 55 wide and 3 apart; the current type's button down; no assistant
    // (P504 = 0).
    EXPECT_FALSE(window.Panel61->isVisible());
    EXPECT_FALSE(window.topButtons[0]->isVisible());
    const int order[] = {1, 2, 5, 6, 3, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(window.topButtons[order[i]]->isVisible()) << order[i];
        EXPECT_EQ(window.topButtons[order[i]]->x(), 5 + i * 58) << order[i];
        EXPECT_EQ(window.topButtons[order[i]]->width(), 55);
        EXPECT_EQ(window.topButtons[order[i]]->height(), 57);
    }
    EXPECT_TRUE(window.topButtons[1]->isChecked());
    EXPECT_FALSE(window.topButtons[2]->isChecked());

    // The quit asks the save question; No closes without saving and frees
    // the instance number.
    home.dialogs.answers.push_back(platform::AnswerNo);
    EXPECT_TRUE(window.close());
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text, words.GetText(407, 5));
    EXPECT_FALSE(home.InstanceFile(1));
    EXPECT_TRUE(textfile::exists(home.dir.file("EC5_EN/projects.dat")));
}

// Closed by its close box (the window system's close request), the window
// stays shown while it asks its question: with the short quit question a
// No keeps it open and finds it where it was; Yes lets it go. The save
// question is asked over the shown window too.
TEST(MainWindow, StaysShownWhileItsCloseQuestionIsOpen)
{
    struct Watching : platform::ScriptedDialogs {
        const QWidget* window = nullptr;
        std::vector<bool> shown;

    protected:
        int ShowMessage(const platform::MessageRequest& request) override
        {
            shown.push_back(window && window->isVisible() && !window->isMinimized());
            return ScriptedDialogs::ShowMessage(request);
        }
    };
    for (const bool shortQuestion : {true, false}) {
        SCOPED_TRACE(shortQuestion ? "quit question" : "save question");
        ProgramFolderCopy home;
        if (shortQuestion) {
            // The language file without the save question (rows 5 on of group 407).
            std::vector<std::string> lines, kept;
            ASSERT_EQ(textfile::readLines(home.dir.file("EC5_EN/lang001.dat"), lines), 0);
            int row = -1;
            for (const std::string& line : lines) {
                if (line.rfind("[ ==== ", 0) == 0)
                    row = line == "[ ==== 407 ==== ]" ? 0 : -1;
                else if (row >= 0 && ++row >= 5)
                    continue;
                kept.push_back(line);
            }
            ASSERT_EQ(textfile::writeLinesAtomic(home.dir.file("EC5_EN/lang001.dat"), kept), 0);
        }
        Watching dialogs;
        platform::Services services;
        services.dialogs = &dialogs;
        services.clipboard = &home.clipboard;
        services.launcher = &home.launcher;
        platform::Install(services);
        TpaaikkunaFRM window({});
        dialogs.window = &window;
        window.askAgreement = [] { return true; };
        ASSERT_TRUE(ShowAndWait(window, false));
        ASSERT_EQ(window.Project().vocabulary.GetRowCount(407) < 5, shortQuestion);
        const auto closeBox = [&] {
            QCloseEvent request;
            QApplication::sendEvent(window.windowHandle(), &request);
            QCoreApplication::processEvents();
        };
        if (shortQuestion) {
            dialogs.answers = {platform::AnswerNo};
            closeBox();
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_TRUE(dialogs.shown[0]) << "the window was gone while it asked";
            EXPECT_TRUE(window.isVisible()) << "No did not keep the window";
            EXPECT_TRUE(home.InstanceFile(1));
        }
        dialogs.answers = {shortQuestion ? platform::AnswerYes : platform::AnswerNo};
        const std::size_t asked = dialogs.shown.size();
        closeBox();
        ASSERT_EQ(dialogs.shown.size(), asked + 1);
        EXPECT_TRUE(dialogs.shown.back()) << "the window was gone while it asked";
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(home.InstanceFile(1));
    }
}

TEST(MainWindow, SaveAnsweredYesKeepsTheWindowOpenWhileSavingIsUnavailable)
{
    ProgramFolderCopy home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    home.dialogs.answers = {platform::AnswerYes};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(home.InstanceFile(1));
    home.dialogs.answers = {platform::AnswerNo};
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(home.InstanceFile(1));
}

TEST(MainWindow, RendersANonBlankPicture)
{
    ProgramFolderCopy home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return true; };
    window.resize(900, 600);
    ASSERT_TRUE(ShowAndWait(window, false));
    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // VELTRANO_KEEP_SCREENSHOT=path keeps the picture for a look by eye.
    if (const char* keep = std::getenv("VELTRANO_KEEP_SCREENSHOT"))
        image.save(keep);
    EXPECT_EQ(image.width(), window.width() * image.devicePixelRatio());
    std::set<QRgb> colours;
    int darkPixels = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            colours.insert(c);
            if (qGray(c) < 100)
                ++darkPixels;
        }
    // Texts, frames and the tab bar: many colours and some dark text pixels.
    EXPECT_GT(colours.size(), 8u);
    EXPECT_GT(darkPixels, 50);
    window.CloseWithoutQuestions();
}

TEST(MainWindow, DeclinedAgreementClosesTheProgram)
{
    ProgramFolderCopy home;
    TpaaikkunaFRM window({});
    window.askAgreement = [] { return false; };
    ASSERT_TRUE(ShowAndWait(window, false));
    EXPECT_EQ(window.ForceClose(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(home.dialogs.messages.empty());
    EXPECT_FALSE(home.InstanceFile(1));
}

TEST(MainWindow, SecondCopyTakesTheNextNumber)
{
    ProgramFolderCopy home;
    TpaaikkunaFRM first({});
    TpaaikkunaFRM second({});
    first.askAgreement = second.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(first, false));
    ASSERT_TRUE(ShowAndWait(second, false));
    EXPECT_EQ(first.Project().instanceNumber, 1);
    EXPECT_EQ(second.Project().instanceNumber, 2);
    first.CloseWithoutQuestions();
    second.CloseWithoutQuestions();
    EXPECT_FALSE(home.InstanceFile(1));
    EXPECT_FALSE(home.InstanceFile(2));
}

TEST(MainWindow, NoAgreementInAutomationOrDirectshow)
{
    for (const char* argument : {"clipboard", "fileautom", "directshow"}) {
        ProgramFolderCopy home;
        TpaaikkunaFRM window({argument});
        int asked = 0;
        window.askAgreement = [&] {
            ++asked;
            return true;
        };
        ASSERT_TRUE(ShowAndWait(window, false));
        EXPECT_EQ(asked, 0) << argument;
        EXPECT_TRUE(window.isVisible()) << argument;
        window.CloseWithoutQuestions();
    }
}

// An input file of a member of the given span, written by the program's
// own writer on the copy's data folder.
std::string WriteInputFile(const ProgramFolderCopy& home, const std::string& name, double span)
{
    QELPUU_data project(home.dir.file("veltrano"), 0);
    project.geometry.SetSpanLength(span);
    const std::string path = home.dir.file(name);
    EXPECT_EQ(project.SaveInputFile(path, 0), 0);
    return path;
}

TEST(MainWindow, InputFileOnTheCommandLineIsOpened)
{
    ProgramFolderCopy home;
    const std::string file = WriteInputFile(home, "beam.s01", 4800.0);
    TpaaikkunaFRM window({file});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    EXPECT_TRUE(home.dialogs.messages.empty());
    EXPECT_TRUE(window.FileLoaded());
    EXPECT_EQ(window.ShownInputFileName(), file);
    EXPECT_DOUBLE_EQ(window.Project().geometry.spanLength, 4800.0);
    // No template and no page change after a file: with a welcome page the
    // structure page it turned to stays.
    EXPECT_EQ(window.PageControl1->currentIndex(), TpaaikkunaFRM::StructurePage);
    window.CloseWithoutQuestions();
}

TEST(MainWindow, InputFileOnTheCommandLineThatCannotBeOpened)
{
    ProgramFolderCopy home;
    const std::string file = home.dir.write("beam.s01", "not an input file\n");
    TpaaikkunaFRM window({file});
    window.askAgreement = [] { return true; };
    ASSERT_TRUE(ShowAndWait(window, false));
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].caption, window.Project().vocabulary.GetText(401, 1));
    EXPECT_EQ(home.dialogs.messages[0].text.rfind("The input file " + file + " was not opened.\n\n", 0), 0u)
        << home.dialogs.messages[0].text;
    // The explanation in words comes first, the reader's own line last.
    const std::string& box = home.dialogs.messages[0].text;
    EXPECT_EQ(box.find("The file is not a Veltrano input file"), ("The input file " + file + " was not opened.\n\n").size())
        << box;
    EXPECT_GT(box.find("Unknown file format!"), box.find("Veltrano input file")) << box;
    EXPECT_TRUE(window.ShownInputFileName().empty());
    EXPECT_TRUE(window.Project().inputFile.FileName().empty());
    EXPECT_TRUE(window.FileLoaded());
    window.CloseWithoutQuestions();

    // A name that is no readable file is told, naming the file and what is
    // there, in the words of every reader and nothing after them.
    ProgramFolderCopy other;
    const std::string folder = other.dir.file("a-folder.s01");
    std::filesystem::create_directory(folder);
    const std::string pipe = other.dir.file("pipe.s01"), zero = other.dir.file("zero.s01");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    const struct {
        std::string path;
        std::string reason;
    } missing[] = {
        {other.dir.file("missing.s01"), "there is no such file."},
        {folder, "it is a folder, not a file, so nothing was read from it."},
        {pipe, "it is a named pipe (FIFO), not a file, so nothing was read from it."},
        {zero, "it is a symbolic link to \"/dev/zero\", a character device, not a file, so nothing was read from it."},
    };
    for (const auto& m : missing) {
        other.dialogs.messages.clear();
        TpaaikkunaFRM told({m.path});
        told.askAgreement = [] { return true; };
        ASSERT_TRUE(ShowAndWait(told, false));
        ASSERT_EQ(other.dialogs.messages.size(), 1u) << m.path;
        EXPECT_EQ(other.dialogs.messages[0].text, "The input file " + m.path + " was not opened: " + m.reason);
        EXPECT_EQ(other.dialogs.messages[0].caption, told.Project().vocabulary.GetText(401, 1));
        EXPECT_FALSE(told.FileLoaded());
        EXPECT_TRUE(told.isVisible());
        told.CloseWithoutQuestions();
    }
}

TEST(MainWindow, DirectshowRestoresTheAutosavedModel)
{
    ProgramFolderCopy home;
    const std::string saved = WriteInputFile(home, "saved.s01", 4800.0);
    std::filesystem::rename(saved, home.dir.file("autosave.tmp"));
    TpaaikkunaFRM window({"DirectShow"});
    ASSERT_TRUE(ShowAndWait(window, false));
    EXPECT_EQ(window.CommandArg1(), " ");
    EXPECT_TRUE(home.dialogs.messages.empty());  // a restore shows no message
    EXPECT_FALSE(textfile::exists(home.dir.file("autosave.tmp")));
    EXPECT_TRUE(window.FileLoaded());
    EXPECT_DOUBLE_EQ(window.Project().geometry.spanLength, 4800.0);
    window.CloseWithoutQuestions();
}

TEST(MainWindow, DirectshowKeepsAnAutosaveThatCouldNotBeRestored)
{
    ProgramFolderCopy home;
    home.dir.write("autosave.tmp", "not an input file\n");
    TpaaikkunaFRM window({"directshow"});
    ASSERT_TRUE(ShowAndWait(window, false));
    // The refusal is told as the window tells any refused input file: the
    // file, then the reader's plain-English explanation.
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    const std::string& text = home.dialogs.messages[0].text;
    EXPECT_NE(text.find("autosave.tmp was not opened."), std::string::npos) << text;
    EXPECT_NE(text.find("\n\n"), std::string::npos) << text;
    EXPECT_TRUE(textfile::exists(home.dir.file("autosave.tmp")));
    EXPECT_FALSE(window.FileLoaded());
    EXPECT_EQ(window.PageControl1->currentIndex(), TpaaikkunaFRM::StartPage);
    window.CloseWithoutQuestions();
}

TEST(MainWindow, ClipboardCallAtStartIsAnsweredOnTheClipboard)
{
    ProgramFolderCopy home;
    home.clipboard.SetText("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n501\n[ ==== 999 ==== ]\n");
    TpaaikkunaFRM window({"clipboard"});
    ASSERT_TRUE(ShowAndWait(window, false));
    EXPECT_EQ(home.clipboard.Text(), "VELTRANO DATA EXCHANGE\n1\n2\n[ ==== 21 ==== ]\n501\n[ ==== 999 ==== ]\n");
    EXPECT_TRUE(window.isVisible());
    window.CloseWithoutQuestions();
}

TEST(Agreement, ShowsTheSubfolderTermsAndReportsTheAnswer)
{
    ProgramFolderCopy home;
    QELPUU_data project(home.dir.file("veltrano"), 0);
    ASSERT_EQ(project.subfolderIndex, 1);
    int result = 7;
    {
        TLicenseFRM agreement(nullptr, &result, &project);
        EXPECT_EQ(result, 1);  // declined until accepted
        EXPECT_EQ(agreement.windowTitle().toStdString(), "Terms of use");
        EXPECT_EQ(agreement.BitBtn1->text().toStdString(), "I accept");
        EXPECT_EQ(agreement.CANCELbutton->text().toStdString(), "I decline");
        const std::string terms = testutil::readAll(home.dir.file("EC5_EN/agreement.txt"));
        EXPECT_EQ(agreement.RichEdit1->toPlainText().toStdString() + "\n", terms);
        // Group 101 (subfolder 1) rather than the general group 100.
        EXPECT_TRUE(agreement.Memo1->toPlainText().startsWith("Data folder EC5_EN"));
        agreement.CANCELbutton->click();
        EXPECT_EQ(result, 1);
    }
    TLicenseFRM again(nullptr, &result, &project);
    again.BitBtn1->click();
    EXPECT_EQ(result, 0);
}

// Replaces a whole line of a data file of the copy.
void ReplaceLine(const std::string& path, const std::string& from, const std::string& to)
{
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(path, lines), 0);
    bool found = false;
    for (auto& line : lines)
        if (line == from) {
            line = to;
            found = true;
        }
    ASSERT_TRUE(found) << from;
    ASSERT_EQ(textfile::writeLinesAtomic(path, lines), 0);
}

// A model read at start, from the command line or restored after an
// update, is on the pages at once: its spacing in the design page's box and
// the status bar, and its holes in the structure page's tree, whichever page
// is in view. So is one read with a remark (made with another data
// subfolder, which the shipped settings 431 and 432 take with a warning).
TEST(MainWindow, ModelReadAtStartIsShownOnThePages)
{
    struct Case {
        const char* name;
        bool restore;
        bool otherSubfolder;
    } cases[] = {{"command line", false, false},
                 {"restored after an update", true, false},
                 {"restored after an update, made with another data subfolder", true, true}};
    for (const Case& c : cases) {
        ProgramFolderCopy home;
        std::string file;
        {
            QELPUU_data project(home.dir.file("veltrano"), 0);
            project.geometry.SetSpanLength(4800.0);
            project.geometry.spacing = 450.0;
            AddOpenings(project, "Duct");
            file = home.dir.file("beam.s01");
            ASSERT_EQ(project.SaveInputFile(file, 0), 0);
        }
        if (c.otherSubfolder) {
            CSVTiedosto saved;
            ASSERT_EQ(saved.LoadFromFile(file), 0);
            ASSERT_GE(saved.SetRow(2, 1, "EC5_OTHER"), 0);
            ASSERT_EQ(saved.SaveToFile(file.c_str()), 0);
        }
        if (c.restore)
            std::filesystem::rename(file, home.dir.file("autosave.tmp"));
        TpaaikkunaFRM window({c.restore ? std::string("directshow") : file});
        window.askAgreement = [] { return true; };
        ASSERT_TRUE(ShowAndWait(window, false)) << c.name;
        ASSERT_TRUE(window.FileLoaded()) << c.name;
        EXPECT_DOUBLE_EQ(window.Project().geometry.spacing, 450.0) << c.name;
        EXPECT_EQ(window.KjakoCB_mitoitus->currentText().toStdString(), "450") << c.name;
        // The status bar tells the member read, not the one it replaced
        // (600 mm).
        const std::string status = window.statusPanels[1]->text().toStdString();
        EXPECT_NE(status.find("450 mm"), std::string::npos) << c.name << ": " << status;
        EXPECT_FALSE(window.GeometriaPuu->findItems("Duct", Qt::MatchContains | Qt::MatchRecursive).isEmpty())
            << c.name;
        window.CloseWithoutQuestions();
    }
}

TEST(MainWindow, MenusFollowTextsSettingsAndMarkers)
{
    {
        ProgramFolderCopy home;
        TpaaikkunaFRM window({"fileautom"});
        ASSERT_TRUE(ShowAndWait(window, false));
        auto visible = [&](const char* name) { return window.menuItems.at(name)->isVisible(); };
        EXPECT_TRUE(visible("Lopeta1"));
        EXPECT_FALSE(visible("Superusercommands1"));
        EXPECT_FALSE(visible("Taperedbeams1"));
        EXPECT_FALSE(visible("Designassistant1"));
        EXPECT_FALSE(visible("Checkupdates1"));  // the shipped Help menu has 3 rows
        EXPECT_FALSE(visible("Tallennaomaksimallipohjaksi1"));  // P501 = 0 shipped
        EXPECT_EQ(window.menuItems.at("Lopeta1")->text().toStdString(),
                  window.Project().vocabulary.GetText(101, 7));
        window.CloseWithoutQuestions();
    }
    // The own-template item: offered with P501 = 1, and only with a text of
    // its own (a "?" in the language file gives it none).
    const struct {
        const char* setting;
        const char* text;
        bool shown;
    } templates[] = {{"501;1", "Save as own template...", true}, {"501;1", "?", false}, {"501;2", "", false}};
    for (const auto& c : templates) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.text);
        ProgramFolderCopy home;
        ReplaceLine(home.dir.file("EC5_EN/model001.dat"), "501;0", c.setting);
        if (*c.text)
            ReplaceLine(home.dir.file("EC5_EN/lang001.dat"), "Save as own template...", c.text);
        TpaaikkunaFRM window({"fileautom"});
        ASSERT_TRUE(ShowAndWait(window, false));
        QAction* item = window.menuItems.at("Tallennaomaksimallipohjaksi1");
        EXPECT_EQ(item->isVisible(), c.shown);
        EXPECT_EQ(window.menuItems.at("N5")->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(item->text().toStdString(), c.text);
        }
        window.CloseWithoutQuestions();
    }
    {
        // The superuser marker and the design assistant (P504 > 0): its menu
        // item and its button, first in the bar and 30 pixels before the next.
        ProgramFolderCopy home;
        home.dir.write("EC5_EN/Allow_all.dat", "");
        ReplaceLine(home.dir.file("EC5_EN/model001.dat"), "504;0", "504;1");
        TpaaikkunaFRM window({"fileautom"});
        ASSERT_TRUE(ShowAndWait(window, false));
        EXPECT_TRUE(window.menuItems.at("Superusercommands1")->isVisible());
        EXPECT_TRUE(window.menuItems.at("Designassistant1")->isVisible());
        ASSERT_TRUE(window.topButtons[0]->isVisible());
        EXPECT_EQ(window.topButtons[0]->x(), 5);
        EXPECT_EQ(window.topButtons[1]->x(), 5 + 55 + 30);
        window.CloseWithoutQuestions();
    }
}

// An object whose event handler fails.
class Failing : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};

TEST(Application, FailingHandlerIsReportedAndTheProgramGoesOn)
{
    ProgramFolderCopy home;
    Failing failing;
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text, "handler failed");
    EXPECT_EQ(home.dialogs.messages[0].icon, platform::Icon::Error);
    // Events still flow.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

// Once the automation start is over the window is the user's: closing it
// with second-pass jobs waiting asks (the box is shown, not answered by
// itself). Cancel keeps the window and the jobs; Yes runs them (answer line
// 3 is 2), No declines them (3); either way the jobs do not save the
// user's model: the save question follows, whose Cancel keeps the window
// open.
TEST(MainWindow, PendingSecondPassIsAskedAtTheClose)
{
    struct Case {
        const char* what;
        std::vector<int> answers;  // after the first question's Cancel
        bool closes;
        bool saveAsked;
        const char* mark;
    };
    const Case cases[] = {
        {"Yes, then not saved", {platform::AnswerYes, platform::AnswerNo}, true, true, "2"},
        {"Yes, then Cancel", {platform::AnswerYes, platform::AnswerCancel}, false, true, "2"},
        {"No, then not saved", {platform::AnswerNo, platform::AnswerNo}, true, true, "3"},
        {"No, then Cancel", {platform::AnswerNo, platform::AnswerCancel}, false, true, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolderCopy home;
        home.clipboard.SetText("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n1501\n"
                               "[ ==== 999 ==== ]\n");
        TpaaikkunaFRM window({"clipboard"});
        ASSERT_TRUE(ShowAndWait(window, false));
        EXPECT_EQ(home.clipboard.Text(), "VELTRANO STARTED\n");
        EXPECT_EQ(window.Project().automation.automationJobFlags[1], 1);

        home.dialogs.answers = {platform::AnswerCancel};
        EXPECT_FALSE(window.close());
        EXPECT_EQ(window.Project().automation.automationJobFlags[1], 1);
        EXPECT_EQ(home.clipboard.Text(), "VELTRANO STARTED\n");

        home.dialogs.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(window.close(), c.closes);
        EXPECT_TRUE(home.dialogs.suppressed.empty());
        const KieliSanasto& words = window.Project().vocabulary;
        ASSERT_EQ(home.dialogs.messages.size(), c.saveAsked ? 3u : 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& box = home.dialogs.messages[i];
            EXPECT_EQ(box.buttons, platform::Buttons::YesNoCancel);
            const std::string ending = " (" + words.GetText(407, 4) + " 1=Caller)";
            ASSERT_GT(box.text.size(), ending.size());
            EXPECT_EQ(box.text.substr(box.text.size() - ending.size()), ending);
        }
        if (c.saveAsked) {
            EXPECT_EQ(home.dialogs.messages[2].text, words.GetText(407, 5));
            EXPECT_EQ(home.dialogs.messages[2].buttons, platform::Buttons::YesNoCancel);
        }
        EXPECT_EQ(home.clipboard.Text().substr(0, 28), "VELTRANO DATA EXCHANGE\n1\n" + std::string(c.mark) + "\n[");
        if (!c.closes) {
            // The jobs were answered once: the next close asks only about saving.
            EXPECT_EQ(window.Project().automation.automationJobFlags[1], 0);
            home.dialogs.messages.clear();
            home.dialogs.answers = {platform::AnswerNo};
            EXPECT_TRUE(window.close());
            ASSERT_EQ(home.dialogs.messages.size(), 1u);
            EXPECT_EQ(home.dialogs.messages[0].text, words.GetText(407, 5));
        }
    }
}

// A page job of the call that starts the window leaves the window on its
// page, as it does in any later call.
TEST(MainWindow, PageJobOfTheFirstCallLeavesItsPage)
{
    const std::pair<const char*, int> cases[] = {{"3", TpaaikkunaFRM::ResultFilePage},
                                                 {"8", TpaaikkunaFRM::LoadsPage},
                                                 {"5", TpaaikkunaFRM::DiagramsPage}};
    for (const auto& [job, page] : cases) {
        SCOPED_TRACE(job);
        ProgramFolderCopy home;
        home.clipboard.SetText("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n101\n" + std::string(job) +
                               "\n[ ==== 101 ==== ]\n1=1\n50=C24\n51=95x245\n[ ==== 999 ==== ]\n");
        TpaaikkunaFRM window({"clipboard"});
        ASSERT_TRUE(ShowAndWait(window, false));
        EXPECT_EQ(window.PageControl1->currentIndex(), page);
    }
}

// A call that comes by polling while the user answers a question waits
// until the question is answered: it would change the model the question
// is about (or close the window under it).
TEST(MainWindow, PolledCallWaitsWhileAQuestionIsOpen)
{
    // Dialogs that let the timer tick while the box is open, as the event
    // loop of a real box does.
    struct TickingDialogs : platform::ScriptedDialogs {
        std::function<void()> whileOpen;
        int ShowMessage(const platform::MessageRequest& request) override
        {
            if (whileOpen)
                whileOpen();
            return ScriptedDialogs::ShowMessage(request);
        }
    };
    ProgramFolderCopy home;
    TickingDialogs dialogs;
    platform::Services services;
    services.dialogs = &dialogs;
    services.clipboard = &home.clipboard;
    services.launcher = &home.launcher;
    platform::Install(services);
    home.clipboard.SetText("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n601\n"
                           "[ ==== 999 ==== ]\n");
    TpaaikkunaFRM window({"clipboard"});
    ASSERT_TRUE(ShowAndWait(window, false));
    ASSERT_EQ(window.PollState(), 1);
    const std::string call = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n501\n601\n"
                             "[ ==== 999 ==== ]\n";
    home.clipboard.SetText(call);
    auto& timer = static_cast<platform::ManualTimer&>(*window.Timer1);
    std::string duringQuestion;
    dialogs.whileOpen = [&] {
        timer.Fire();
        duringQuestion = home.clipboard.Text();
    };
    dialogs.answers = {platform::AnswerCancel};
    EXPECT_FALSE(window.close());
    EXPECT_EQ(duringQuestion, call);
    dialogs.whileOpen = nullptr;
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(home.clipboard.Text().rfind("VELTRANO DATA EXCHANGE\n1\n2\n", 0), 0u) << home.clipboard.Text();
    dialogs.answers = {platform::AnswerNo};
    EXPECT_TRUE(window.close());
}

TEST(MainWindow, HintsGoToTheStatusBarExceptTheMaterialHint)
{
    ProgramFolderCopy home;
    TpaaikkunaFRM window({"fileautom"});
    window.ApplicationHint("Span of the member");
    EXPECT_EQ(window.statusPanels[2]->text().toStdString(), "Span of the member");
    window.ApplicationHint("MAT_SELECTION");
    EXPECT_EQ(window.statusPanels[2]->text().toStdString(), "Span of the member");
    window.ApplicationHint("mat_selection");
    EXPECT_EQ(window.statusPanels[2]->text().toStdString(), "mat_selection");
}

// The status bar's first and third panels keep their widths while the
// pointer shows a long hint (only the middle panel follows the window's
// width: 1,000 - 450 = 550); the top bar of the 1,000 pixel window has room
// for the whole logo panel (its buttons, the logo and 40 pixels to spare).
TEST(MainWindow, StatusPanelsKeepTheirWidthsAndTheLogoShowsAtTheDefaultSize)
{
    ProgramFolderCopy home;
    const std::string model = home.dir.file("floor-beam.s01");
    std::filesystem::copy_file(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", model);
    TpaaikkunaFRM window({model});
    ASSERT_TRUE(ShowAndWait(window, true, 1000, 700));
    ASSERT_EQ(window.width(), 1000);
    EXPECT_TRUE(window.Panel41->isVisible());
    // The logo panel whole: the width the data folder gives it (P441).
    EXPECT_EQ(window.Panel41->width(), 188);

    QTabBar* tabs = window.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(TpaaikkunaFRM::DesignPage).center());
    QCoreApplication::processEvents();
    QLabel* const* panels = window.statusPanels;
    QTest::mouseMove(window.statusBar());
    QCoreApplication::processEvents();
    const int first = panels[0]->width(), third = panels[2]->width();
    EXPECT_EQ(first, 200);
    EXPECT_EQ(panels[1]->width(), 550);
    ASSERT_TRUE(window.EtsiBTN_mitoitus2->isVisible());
    const QString hint = window.EtsiBTN_mitoitus2->toolTip();
    ASSERT_GT(QFontMetrics(panels[2]->font()).horizontalAdvance(hint), third) << "the hint is not a long one";
    QTest::mouseMove(window.EtsiBTN_mitoitus2);
    QCoreApplication::processEvents();
    ASSERT_EQ(panels[2]->text(), hint);
    EXPECT_EQ(panels[0]->width(), first);
    EXPECT_EQ(panels[1]->width(), 550);
    EXPECT_EQ(panels[2]->width(), third);
    EXPECT_EQ(window.width(), 1000);
}

// The pointer over any control that has a hint shows the hint in the
// status bar's third panel, on every page; the material box shows its
// picture instead and leaves the panel as it was.
TEST(MainWindow, EveryControlsHintReachesTheStatusBar)
{
    ProgramFolderCopy home;
    const std::string model = home.dir.file("floor-beam.s01");
    std::filesystem::copy_file(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", model);
    TpaaikkunaFRM window({model});
    ASSERT_TRUE(ShowAndWait(window, true, 1300, 850));
    QLabel* panel = window.statusPanels[2];
    std::set<std::string> seen;
    OnEveryTab(&window, [&] {
        // A hint shown on the way is a widget of its own that goes again
        // while the list is walked: the list holds guarded pointers, and the
        // hints themselves are passed over.
        QList<QPointer<QWidget>> controls;
        for (QWidget* control : window.findChildren<QWidget*>())
            controls.append(control);
        for (const QPointer<QWidget>& guarded : controls) {
            QWidget* control = guarded.data();
            if (!control || control->windowType() == Qt::ToolTip)
                continue;
            if (!control->isVisible() || control->toolTip().isEmpty() || control == window.MateriaaliCB_mitoitus)
                continue;
            // The pointer goes where the control shows, not under another.
            const QPoint middle = control->rect().center();
            QWidget* under = window.childAt(control->mapTo(&window, middle));
            if (under != control && !control->isAncestorOf(under))
                continue;
            QTest::mouseMove(window.statusBar());
            panel->setText("before");
            QTest::mouseMove(control, middle);
            QCoreApplication::processEvents();
            EXPECT_EQ(panel->text(), control->toolTip()) << control->objectName().toStdString();
            seen.insert(control->objectName().toStdString());
        }
    });
    for (const char* control : {"JannAseBTN", "EtsiBTN_jannevali", "Rakenne1BTN"})
        EXPECT_EQ(seen.count(control), 1u) << control;

    // The material box keeps its own status tip: its picture, no text.
    QTabBar* tabs = window.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(TpaaikkunaFRM::DesignPage).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.MateriaaliCB_mitoitus->isVisible());
    QTest::mouseMove(window.statusBar());
    panel->setText("before");
    QTest::mouseMove(window.MateriaaliCB_mitoitus);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->text().toStdString(), "before");
}

TEST(MainWindow, DamagedDataFolderIsToldBeforeTheWindowShows)
{
    ProgramFolderCopy home;
    std::filesystem::remove(home.dir.file("EC5_EN/Material001.dat"));
    {
        std::FILE* f = std::fopen(home.dir.file("EC5_EN/lang001.dat").c_str(), "w");
        std::fputs("not a language file\n", f);
        std::fclose(f);
    }
    TpaaikkunaFRM window({});
    EXPECT_FALSE(window.CheckDataFolderAtStart());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(home.InstanceFile(1));
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    const auto& box = home.dialogs.messages[0];
    EXPECT_EQ(box.caption, TpaaikkunaFRM::DataFolderCaption);
    EXPECT_EQ(box.icon, platform::Icon::Error);
    EXPECT_NE(box.text.find("EC5_EN/lang001.dat: holds none of the texts the program needs"), std::string::npos)
        << box.text;
    EXPECT_NE(box.text.find("EC5_EN/Material001.dat: is missing"), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("NO TEXT"), std::string::npos);

    // The box as the Qt layer shows it: a picture with the text readable.
    QMessageBox shown(QMessageBox::Critical, QString::fromStdString(box.caption), QString::fromStdString(box.text),
                      QMessageBox::Ok);
    shown.show();
    QCoreApplication::processEvents();
    const QImage image = shown.grab().toImage();
    shown.hide();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 300);
    // VELTRANO_KEEP_BOX=path keeps the picture for a look by eye.
    if (const char* keep = std::getenv("VELTRANO_KEEP_BOX"))
        image.save(keep);
}

TEST(MainWindow, SoundDataFolderPassesTheCheck)
{
    ProgramFolderCopy home;
    TpaaikkunaFRM window({});
    EXPECT_TRUE(window.CheckDataFolderAtStart());
    EXPECT_TRUE(home.dialogs.messages.empty());
}

// The menu bar is made while no image plugin can be found, so that a start
// loads none: its overflow button still shows the style's own icon, and the
// plugins are found again afterwards.
TEST(MainWindow, MenuBarKeepsTheStylesOverflowIconAndThePluginFolders)
{
    ProgramFolderCopy home;
    const QStringList pluginFolders = QCoreApplication::libraryPaths();
    TpaaikkunaFRM window({"fileautom"});
    EXPECT_EQ(QCoreApplication::libraryPaths(), pluginFolders);
    auto* overflow = window.menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
    ASSERT_NE(overflow, nullptr);
    const QIcon expected = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    for (int size : {8, 16, 32}) {
        const QImage shown = overflow->icon().pixmap(size).toImage();
        EXPECT_FALSE(shown.isNull()) << size;
        EXPECT_EQ(shown, expected.pixmap(size).toImage()) << size;
    }
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("jpeg"));
}

} // namespace

// P474 rules the Help item: absent or 1 enabled, 0 disabled, below 0 hidden.
TEST(MainWindow, HelpItemFollowsItsSetting)
{
    struct Case {
        double p474;
        bool visible, enabled;
    };
    const Case cases[] = {{1.0, true, true}, {0.0, true, false}, {-1.0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p474);
        ProgramFolderCopy home;
        TpaaikkunaFRM w({});
        w.askAgreement = [] { return true; };
        ASSERT_TRUE(ShowAndWait(w, false));
        w.Project().settings.SetOrAdd(474, c.p474);
        w.ApplyLanguageTexts();
        EXPECT_EQ(w.Veltranohelp->isVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(w.Veltranohelp->isEnabled(), c.enabled);
        }
        w.CloseWithoutQuestions();
    }
}

// An automation start answers its first call before the window shows. A
// call that designs a member and leaves the program open ends as when the
// window had been shown first: the same answer, the same page, the welcome
// images laid out in the same place once the window shows.
TEST(MainWindow, AutomationStartAnswersBeforeTheWindowShows)
{
    const std::string call = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n"
                             "101\n1\n301\n502\n[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n"
                             "[ ==== 301 ==== ]\n3\n11\n[ ==== 999 ==== ]\n";
    struct Outcome {
        std::vector<std::string> answer;
        int page = -1;
        std::vector<QRect> welcomeImages;
        std::string section;
    };
    // How the call is run: when the window shows, by the first showing
    // before the window shows, or before the window's controls are built.
    enum Start { ShownFirst, AnsweredFirst, BeforeControls };
    const auto run = [&call](Start start, Outcome& outcome) {
        const bool answerFirst = start != ShownFirst;
        ProgramFolderCopy home;
        std::filesystem::create_directories(home.dir.file("fileautomation"));
        home.dir.write("fileautomation/call1.dat", call);
        // A welcome image at the start of the row over the page (P566 = 1)
        // and one at its far end, whose place follows the page's width.
        QImage picture(250, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(QString::fromStdString(home.dir.file("EC5_EN/welcome-link.bmp")), "BMP"));
        std::string words;
        ASSERT_TRUE(textfile::readBytes(home.dir.file("EC5_EN/lang001.dat"), words));
        home.dir.write("EC5_EN/lang001.dat", words + "\n[ ==== 121 ==== ]\nwelcome-link.bmp\n"
                                                     "[ ==== 131 ==== ]\nwelcome-link.bmp\n"
                                                     "[ ==== 133 ==== ]\nwelcome.html\n");
        TpaaikkunaFRM::answerFirstCallBeforeControls = start == BeforeControls;
        TpaaikkunaFRM window({"fileautom"});
        TpaaikkunaFRM::answerFirstCallBeforeControls = true;
        EXPECT_EQ(window.FirstCallAnsweredBeforeControls(), start == BeforeControls);
        EXPECT_EQ(textfile::exists(home.dir.file("fileautomation/answer1.dat")), start == BeforeControls);
        EXPECT_TRUE(window.CheckDataFolderAtStart());
        if (answerFirst) {
            EXPECT_TRUE(window.FirstShowingBeforeShow());
            EXPECT_FALSE(window.isVisible());
            EXPECT_TRUE(window.FirstShowingDone());
            EXPECT_TRUE(textfile::exists(home.dir.file("fileautomation/answer1.dat")));
        }
        EXPECT_TRUE(ShowAndWait(window, false, 1400, 800));
        QCoreApplication::processEvents();
        textfile::readLines(home.dir.file("fileautomation/answer1.dat"), outcome.answer);
        outcome.page = window.PageControl1->currentIndex();
        for (const QLabel* image : window.WelcomeImages)
            outcome.welcomeImages.push_back(image->isVisibleTo(window.Panel62) ? image->geometry() : QRect());
        outcome.section = window.Project().profiles.HasSection() ? "chosen" : "none";
        window.CloseWithoutQuestions();
    };
    Outcome shownFirst, answeredFirst, beforeControls;
    run(ShownFirst, shownFirst);
    run(AnsweredFirst, answeredFirst);
    run(BeforeControls, beforeControls);
    ASSERT_EQ(shownFirst.welcomeImages.size(), 15u);
    // The far-end image ends 4 pixels before the page's right edge.
    EXPECT_GT(shownFirst.welcomeImages[10].left(), 1000);
    ASSERT_GE(answeredFirst.answer.size(), 6u);
    EXPECT_EQ(answeredFirst.answer[4], "3\t= 45x245");
    EXPECT_EQ(answeredFirst.answer[5].substr(0, 4), "11\t=");
    EXPECT_EQ(answeredFirst.answer, shownFirst.answer);
    EXPECT_EQ(answeredFirst.page, shownFirst.page);
    EXPECT_EQ(answeredFirst.welcomeImages, shownFirst.welcomeImages);
    EXPECT_EQ(answeredFirst.section, shownFirst.section);
    EXPECT_EQ(beforeControls.answer, shownFirst.answer);
    EXPECT_EQ(beforeControls.page, shownFirst.page);
    EXPECT_EQ(beforeControls.welcomeImages, shownFirst.welcomeImages);
    EXPECT_EQ(beforeControls.section, shownFirst.section);
}

// A first call whose jobs need no page is answered before the window's
// controls are built, with the same answer, model and window as when it
// runs at the first showing; any other call runs at the first showing.
TEST(MainWindow, FirstCallAnsweredBeforeTheControlsAsAtTheFirstShowing)
{
    const std::string head = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n";
    const std::string member = "[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n";
    const std::string query = "[ ==== 301 ==== ]\n3\n11\n[ ==== 999 ==== ]\n";
    struct Case {
        const char* name;
        std::string call;
        bool early;
    };
    const Case cases[] = {
        {"design a floor beam", head + "101\n1\n301\n502\n" + member + query, true},
        {"first suitable profile of a roof beam",
         head + "101\n2\n301\n501\n[ ==== 101 ==== ]\n1=2\n50=C24\n" + query, true},
        {"design a column", head + "101\n1\n301\n502\n[ ==== 101 ==== ]\n1=3\n" + query, true},
        {"largest span", head + "101\n13\n301\n502\n" + member + query, true},
        {"design an own structure", head + "101\n1\n301\n502\n[ ==== 101 ==== ]\n1=4\n" + query, true},
        {"a refused span", head + "101\n1\n301\n502\n[ ==== 101 ==== ]\n1=1\n111=long\n" + query, true},
        {"answer and close", head + "101\n1\n501\n999\n" + member + query, true},
        {"a page job", head + "101\n1\n7\n301\n502\n" + member + query, false},
        {"a second pass", head + "101\n1\n1501\n" + member + query, false},
        {"no call", "not a call\n", false},
    };
    struct Outcome {
        std::vector<std::string> answer;
        bool shows = false;
        int page = -1;
        int structureType = 0;
        double utilisation = 0.0;
        std::string section;
        bool instanceFile = false;
    };
    for (const Case& c : cases) {
        Outcome outcomes[2];
        for (int early = 0; early < 2; ++early) {
            ProgramFolderCopy home;
            std::filesystem::create_directories(home.dir.file("fileautomation"));
            home.dir.write("fileautomation/call1.dat", c.call);
            TpaaikkunaFRM::answerFirstCallBeforeControls = early == 1;
            TpaaikkunaFRM window({"fileautom"});
            TpaaikkunaFRM::answerFirstCallBeforeControls = true;
            EXPECT_EQ(window.FirstCallAnsweredBeforeControls(), early == 1 && c.early) << c.name;
            Outcome& o = outcomes[early];
            EXPECT_TRUE(window.CheckDataFolderAtStart()) << c.name;
            o.shows = window.FirstShowingBeforeShow();
            textfile::readLines(home.dir.file("fileautomation/answer1.dat"), o.answer);
            o.structureType = window.Project().structureType;
            o.utilisation = window.Project().TotalUtilisation();
            o.section = std::to_string(window.Project().sectionFamily) + "/" + std::to_string(window.Project().profiles.activeRow);
            o.instanceFile = home.InstanceFile(1);
            if (o.shows) {
                EXPECT_TRUE(ShowAndWait(window, false)) << c.name;
                o.page = window.PageControl1->currentIndex();
                window.CloseWithoutQuestions();
            }
        }
        const Outcome& before = outcomes[0];
        const Outcome& now = outcomes[1];
        EXPECT_EQ(now.answer, before.answer) << c.name;
        EXPECT_EQ(now.shows, before.shows) << c.name;
        EXPECT_EQ(now.page, before.page) << c.name;
        EXPECT_EQ(now.structureType, before.structureType) << c.name;
        EXPECT_EQ(now.utilisation, before.utilisation) << c.name;
        EXPECT_EQ(now.section, before.section) << c.name;
        EXPECT_EQ(now.instanceFile, before.instanceFile) << c.name;
        if (c.early) {
            EXPECT_GE(before.answer.size(), 6u) << c.name;
        }
    }
}

// A first call handed over answered by the program that started this one
// runs again without an answer and leaves the model, the instance number
// and the window as the call run here would. Anything else that looks like
// a hand-over is not one: a descriptor that is no sealed memory file, and a
// sealed memory file that is forged (empty, another token, made for
// another process, no token in the environment) are not read, and the
// call file is answered as at any start.
TEST(MainWindow, HandedOverFirstCallRunsAgainWithoutAnAnswer)
{
    const std::string call = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n"
                             "101\n1\n301\n502\n[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n"
                             "[ ==== 301 ==== ]\n3\n11\n[ ==== 999 ==== ]\n";
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < call.size();) {
        const auto end = call.find('\n', at);
        lines.push_back(call.substr(at, end - at));
        at = end + 1;
    }
    struct Outcome {
        bool answerFile = false;
        double utilisation = 0.0;
        int page = -1;
        bool instanceFile = false;
    };
    const auto run = [&](bool handedOver, Outcome& o) {
        ProgramFolderCopy home;
        std::filesystem::create_directories(home.dir.file("fileautomation"));
        if (handedOver)
            ASSERT_TRUE(firstcall::HandOver(firstcall::PrepareHandOver(), lines));
        else
            home.dir.write("fileautomation/call1.dat", call);
        TpaaikkunaFRM window({"fileautom"});
        EXPECT_EQ(std::getenv("VELTRANO_FIRST_CALL_FD"), nullptr);
        EXPECT_EQ(std::getenv("VELTRANO_FIRST_CALL_TOKEN"), nullptr);
        EXPECT_TRUE(window.FirstCallAnsweredBeforeControls());
        o.answerFile = textfile::exists(home.dir.file("fileautomation/answer1.dat"));
        o.utilisation = window.Project().TotalUtilisation();
        o.instanceFile = home.InstanceFile(1);
        EXPECT_TRUE(window.FirstShowingBeforeShow());
        EXPECT_TRUE(ShowAndWait(window, false));
        o.page = window.PageControl1->currentIndex();
        window.CloseWithoutQuestions();
    };
    Outcome readHere, answeredBefore;
    run(false, readHere);
    run(true, answeredBefore);
    EXPECT_TRUE(readHere.answerFile);
    EXPECT_FALSE(answeredBefore.answerFile);
    EXPECT_EQ(answeredBefore.utilisation, readHere.utilisation);
    EXPECT_EQ(answeredBefore.page, readHere.page);
    EXPECT_EQ(answeredBefore.instanceFile, readHere.instanceFile);
    EXPECT_GT(readHere.utilisation, 100.0);

    // Sealed memory files as a caller could put them in the environment.
    const auto sealed = [](const std::string& text) {
        const int fd = ::memfd_create("forged", MFD_ALLOW_SEALING);
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        EXPECT_EQ(::fcntl(fd, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE), 0);
        return fd;
    };
    const std::string token(32, 'a');
    const std::string otherProcess = "VELTRANO FIRST CALL;1;1;" + instancefile::OwnerLine().substr(
                                         instancefile::OwnerLine().rfind(';') + 1) + ";" + token + "\n";
    const std::string forgedCall = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n101\n1\n301\n502\n"
                                   "[ ==== 101 ==== ]\n1=1\n51=45x95\n[ ==== 301 ==== ]\n3\n[ ==== 999 ==== ]\n";
    testutil::TempDir dir;
    struct Forged {
        const char* what;
        int fd;
        std::string token;
    } forged[] = {
        {"an ordinary file", ::open(dir.write("plain.txt", call).c_str(), O_RDONLY), token},
        {"an empty sealed memory file", sealed(""), token},
        {"a sealed memory file of a bare call", sealed(forgedCall), token},
        {"a sealed memory file made for another process", sealed(otherProcess + forgedCall), token},
        {"a sealed memory file with another token",
         sealed("VELTRANO FIRST CALL;" + instancefile::OwnerLine() + ";" + std::string(32, 'b') + "\n" + forgedCall),
         token},
        {"no token in the environment",
         sealed("VELTRANO FIRST CALL;" + instancefile::OwnerLine() + ";\n" + forgedCall), ""},
    };
    for (const Forged& f : forged) {
        SCOPED_TRACE(f.what);
        ProgramFolderCopy home;
        std::filesystem::create_directories(home.dir.file("fileautomation"));
        home.dir.write("fileautomation/call1.dat", call);
        ::setenv("VELTRANO_FIRST_CALL_FD", std::to_string(f.fd).c_str(), 1);
        if (!f.token.empty())
            ::setenv("VELTRANO_FIRST_CALL_TOKEN", f.token.c_str(), 1);
        {
            TpaaikkunaFRM window({"fileautom"});
            EXPECT_EQ(std::getenv("VELTRANO_FIRST_CALL_FD"), nullptr);
            EXPECT_EQ(std::getenv("VELTRANO_FIRST_CALL_TOKEN"), nullptr);
            // call1.dat was read and answered: the 45x245 member, not the forged one.
            std::vector<std::string> answer;
            ASSERT_EQ(textfile::readLines(home.dir.file("fileautomation/answer1.dat"), answer), 0);
            EXPECT_NE(std::find(answer.begin(), answer.end(), "3\t= 45x245"), answer.end())
                << testing::PrintToString(answer);
            EXPECT_FALSE(textfile::exists(home.dir.file("fileautomation/call1.dat")));
            EXPECT_EQ(window.Project().TotalUtilisation(), readHere.utilisation);
            EXPECT_TRUE(window.FirstShowingBeforeShow());
            window.CloseWithoutQuestions();
        }
        ::close(f.fd);
    }
    // Text and numbers that are no descriptor are not read either.
    for (const std::string& value : {std::string("987"), std::string("x;rm")}) {
        ::setenv("VELTRANO_FIRST_CALL_FD", value.c_str(), 1);
        ::setenv("VELTRANO_FIRST_CALL_TOKEN", token.c_str(), 1);
        std::vector<std::string> taken;
        EXPECT_FALSE(firstcall::TakeHandedOver(taken)) << value;
        EXPECT_EQ(std::getenv("VELTRANO_FIRST_CALL_FD"), nullptr);
        EXPECT_EQ(std::getenv("VELTRANO_FIRST_CALL_TOKEN"), nullptr);
    }
}

// The texts that a call which closed the program left for the clipboard
// reach the window program whole and in their order, with the format, and
// only as such a hand-over: a call's hand-over is no closed call's, a
// closed call's no call's.
TEST(MainWindow, ClosedCallHandsOverItsClipboardTextsWhole)
{
    const struct {
        std::vector<std::string> texts;
        bool plainText;
    } cases[] = {
        {{"VELTRANO STARTED\n"}, true},
        {{"VELTRANO STARTED\n", "VELTRANO CLOSED\n"}, false},
        {{"", "two\nlines\n", std::string("a\0b", 3), "12\nnot a length"}, true},
        {{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.texts));
        ASSERT_TRUE(firstcall::HandOverClosed(firstcall::PrepareHandOver(), c.texts, c.plainText));
        std::vector<std::string> call;
        EXPECT_FALSE(firstcall::TakeHandedOver(call));
        std::vector<std::string> texts{"left over"};
        bool plainText = !c.plainText;
        ASSERT_TRUE(firstcall::TakeClosedCall(texts, plainText));
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(plainText, c.plainText);
        EXPECT_EQ(std::getenv("VELTRANO_CLOSED_CALL_FD"), nullptr);
        EXPECT_EQ(std::getenv("VELTRANO_CLOSED_CALL_TOKEN"), nullptr);
    }
    ASSERT_TRUE(firstcall::HandOver(firstcall::PrepareHandOver(), {"VELTRANO DATA EXCHANGE", "1", "1"}));
    std::vector<std::string> texts;
    bool plainText = false;
    EXPECT_FALSE(firstcall::TakeClosedCall(texts, plainText));
    std::vector<std::string> call;
    EXPECT_TRUE(firstcall::TakeHandedOver(call));
    EXPECT_EQ(call, (std::vector<std::string>{"VELTRANO DATA EXCHANGE", "1", "1"}));
}

// A first call that closes the program is answered and the program ends
// without the window ever showing: its instance number is given back and
// the project list written.
TEST(MainWindow, AutomationCallThatClosesNeverShowsTheWindow)
{
    ProgramFolderCopy home;
    std::filesystem::create_directories(home.dir.file("fileautomation"));
    home.dir.write("fileautomation/call1.dat", "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n501\n999\n"
                                               "[ ==== 999 ==== ]\n");
    TpaaikkunaFRM window({"fileautom"});
    ASSERT_TRUE(window.CheckDataFolderAtStart());
    EXPECT_FALSE(window.FirstShowingBeforeShow());
    EXPECT_FALSE(window.isVisible());
    std::vector<std::string> answer;
    ASSERT_EQ(textfile::readLines(home.dir.file("fileautomation/answer1.dat"), answer), 0);
    EXPECT_EQ(answer, (std::vector<std::string>{"VELTRANO DATA EXCHANGE", "1", "2", "[ ==== 21 ==== ]", "501", "999",
                                                "[ ==== 999 ==== ]"}));
    EXPECT_FALSE(home.InstanceFile(1));
    EXPECT_TRUE(textfile::exists(home.dir.file("EC5_EN/projects.dat")));
}

// An interactive start asks for the terms of use and builds the window
// whole before any of it is on screen; declined terms end the program
// without the window ever showing.
TEST(MainWindow, InteractiveStartAsksForTheTermsBeforeTheWindowShows)
{
    for (const bool accept : {true, false}) {
        ProgramFolderCopy home;
        TpaaikkunaFRM window({});
        int asked = 0;
        bool visibleWhileAsked = true;
        window.askAgreement = [&] {
            ++asked;
            visibleWhileAsked = window.isVisible();
            return accept;
        };
        EXPECT_EQ(window.FirstShowingBeforeShow(), accept) << accept;
        EXPECT_EQ(asked, 1) << accept;
        EXPECT_FALSE(visibleWhileAsked) << accept;
        EXPECT_TRUE(window.FirstShowingDone()) << accept;
        EXPECT_FALSE(window.isVisible()) << accept;
        EXPECT_EQ(window.ForceClose(), accept ? 0 : 1) << accept;
        if (!accept) {
            EXPECT_FALSE(home.InstanceFile(1));
            continue;
        }
        // Built before it shows: its texts are there, and showing it asks
        // nothing again.
        EXPECT_EQ(window.windowTitle().toStdString(), window.Project().vocabulary.GetText(403, 1));
        ASSERT_TRUE(ShowAndWait(window, false));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(asked, 1);
        window.CloseWithoutQuestions();
    }
}

// What the program hands to the keeper of its clipboard answer comes back
// whole; anything else (another format, a cut or padded input, a size that
// is no number) is refused, so that a keeper never serves a damaged answer.
TEST(ClipboardKeeper, InputRoundTripsAndDamagedInputIsRefused)
{
    const clipboardkeeper::Formats formats = {{"text/plain", "VELTRANO CLOSED\n"},
                                              {platform::ZentravixMimeType, std::string("a\0b\n", 4)}};
    const std::string input = clipboardkeeper::Encode(formats);
    clipboardkeeper::Formats back;
    ASSERT_TRUE(clipboardkeeper::Decode(input, back));
    EXPECT_EQ(back, formats);
    const std::string bad[] = {
        "",
        "text/html\n3\nabc",
        "text/plain\n3\nab",
        "text/plain\n3\nabcd",
        "text/plain\nx\nabc",
        "text/plain\n\nabc",
        "text/plain\n-3\nabc",
        "text/plain\n99999999999999999999\nabc",
        "text/plain 3 abc",
    };
    for (const std::string& b : bad)
        EXPECT_FALSE(clipboardkeeper::Decode(b, back)) << b;
}
