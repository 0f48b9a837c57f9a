// Developer mode: the marker file beside the program keeps the main window
// open; its buttons run the script and list and replay the PDF table.
#include "PdfBackend.h"
#include "Qelpdfcommandswnd.h"
#include "Setupwnd.h"
#include "testutil.h"

#include <QApplication>
#include <QPixmap>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>

namespace {

QApplication& qtApp()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "velfolivex_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TEST(FolivexDeveloperMode, WindowRunsListsAndReplaysOnRequest)
{
    qtApp();
    testutil::TempDir dir;
    dir.write("TQ_user.dat", "");
    dir.write("printout.dat",
              "[ ==== 1 ==== ]\n101;1\n[ ==== 201 ==== ]\nPDFBeginDoc(\"dev.pdf\")\nPDFTextOut(0; 0; \"x\")\n"
              "PDFEndDoc()\n");
    folivex::TSetupFRM window(dir.file("folivex"), {"parametri1"});
    ASSERT_EQ(window.Data().developerMode, 1);
    EXPECT_TRUE(window.FormShow());
    EXPECT_EQ(window.height(), 450);
    EXPECT_TRUE(window.SetupMemo->toPlainText().contains("PDFTextOut(0; 0; \"x\")"));
    EXPECT_EQ(window.Data().interpreter->pdfCommands.rowCount, 0);  // nothing runs by itself

    // Two runs without removal: the table holds both.
    window.RunCommandsBTNClick();
    window.RunCommandsBTNClick();
    EXPECT_EQ(window.Data().interpreter->pdfCommands.rowCount, 6);
    EXPECT_TRUE(window.CommandsMemo->toPlainText().startsWith("[ ==== 101 ==== ]"));

    auto engine = std::make_unique<platform::RecordingPdfBackend>();
    auto* calls = &engine->calls;
    folivex::TQelpdfcommandsFRM commands(&window, 1, window.Data().interpreter.get(), std::move(engine));
    commands.Button1Click();
    EXPECT_EQ(commands.CommandsMemo->toPlainText().split('\n').size(), 6);
    EXPECT_TRUE(commands.CommandsMemo->toPlainText().startsWith("Command 129 (PDFBeginDoc)"));
    commands.CreatePdf();
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "BeginDoc"), 2);
    // A picture of the window to look at, beside the report's first page.
    std::filesystem::create_directories(VELTRANO_ARTEFACTS);
    EXPECT_TRUE(window.grab().save(QString::fromStdString(std::string(VELTRANO_ARTEFACTS) + "/folivex_developer.png")));
    EXPECT_FALSE(testutil::readAll(dir.file("printout.dat")).empty());
    window.close();
}

// A long script (a few lines followed by many empty ones, within the
// generator's bound) shows its first lines on the setup page and then says
// how many more it holds, instead of laying out every line.
TEST(FolivexDeveloperMode, ALongScriptShowsItsFirstLines)
{
    qtApp();
    testutil::TempDir dir;
    dir.write("TQ_user.dat", "");
    const std::string head = "[ ==== 1 ==== ]\n101;0\n[ ==== 201 ==== ]\nPDFBeginDoc(\"dev.pdf\")\n";
    const int lines = 4 + 30000;
    dir.write("printout.dat", head + std::string(30000, '\n'));
    folivex::TSetupFRM window(dir.file("folivex"), {"parametri1"});
    ASSERT_TRUE(window.FormShow());
    const QString memo = window.SetupMemo->toPlainText();
    EXPECT_EQ(memo.count('\n'), folivex::TSetupFRM::SetupLinesShown);
    EXPECT_TRUE(memo.startsWith(QString::fromStdString(head))) << memo.left(80).toStdString();
    EXPECT_TRUE(memo.endsWith(QString::fromStdString(
        "\n(" + std::to_string(lines - folivex::TSetupFRM::SetupLinesShown) + " more lines are not shown here.)")))
        << memo.right(80).toStdString();
    window.close();
}

// Where the system names no path for the running generator (nor one with a
// folder), it has no script to run: it makes no report and says why, which
// the program tells on its error output before it ends with status 1.
TEST(FolivexProgramFolder, WithoutAFolderOfItsOwnNoReportIsMadeAndThatIsTold)
{
    qtApp();
    for (const char* path : {"", "folivex"}) {
        SCOPED_TRACE(path);
        folivex::TSetupFRM window(path, {"parametri1"});
        EXPECT_FALSE(window.FormShow());
        const std::string why = *path ? "the path of the running program, \"folivex\", names none"
                                      : "the system named no path for the running program";
        EXPECT_EQ(window.Error(), "The report generator could not find the folder it runs from (" + why +
                                      "), so its script printout.dat was not read. No report was made.");
        EXPECT_EQ(window.Data().interpreter->pdfCommands.rowCount, 0);
    }
}

} // namespace
