// The result-file page's own controls: the format box and the section
// list, the font, saving the result file, and printing through the report
// generator, with the PDF shown on the page while the timer waits for it.
#include "testapp.h"
#include "AutomationFiles.h"
#include "CSVTiedosto.h"
#include "KuormaVektori.h"
#include "RakenneVektori.h"
#include "Headless.h"
#include "PaintBox.h"
#include "PictureExport.h"
#include "QtPlatform.h"
#include "ResultFile.h"
#include "RtfReader.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLibraryInfo>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFont>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct Home : ProgramHome {
    explicit Home(bool withFolivex = true)
    {
        if (withFolivex)
            fs::copy_file(FOLIVEX_BINARY, dir.file("Folivex/folivex"));
    }
    std::string folivex(const std::string& name) const { return dir.file("Folivex/" + name); }
};

void TurnToResultFile(TpaaikkunaFRM& w)
{
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::ResultFilePage);
    QCoreApplication::processEvents();
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int BitsPerPixel(const std::string& bmp)
{
    const std::string b = Read(bmp);
    return b.size() > 30 && b.compare(0, 2, "BM") == 0 ? static_cast<unsigned char>(b[28]) : -1;
}

platform::ManualTimer& ManualTimer1(TpaaikkunaFRM& w) { return dynamic_cast<platform::ManualTimer&>(*w.Timer1); }

} // namespace

TEST(PrintPage, FormatBoxAndSectionList)
{
    Home home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    p.resultFileFormat = 2;
    TurnToResultFile(w);
    // Format 2: seven rows, the design basis (row 6) cannot be changed.
    ASSERT_EQ(w.TallennaFormatCB->count(), 2);
    ASSERT_EQ(w.TulosPrintCLB->count(), 7);
    EXPECT_FALSE(w.TulosPrintCLB->item(5)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(w.TulosPrintCLB->item(5)->text().toStdString(), "Design basis");

    // Format 1: eight rows from the texts, every default included.
    w.TallennaFormatCB->setCurrentIndex(0);
    w.TallennaFormatCBChange();
    EXPECT_EQ(p.resultFileFormat, 1);
    ASSERT_EQ(w.TulosPrintCLB->count(), 8);
    EXPECT_EQ(w.TulosPrintCLB->item(3)->text().toStdString(), "Load combinations");
    EXPECT_FALSE(w.TulosPrintCLB->item(6)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(w.TulosPrintCLB->item(4)->flags() & Qt::ItemIsEnabled);
    const std::string loadsFirst = w.ColdResultFile().Section(3).Line(1);
    EXPECT_NE(w.ColdResultFile().Combination().Text().find(loadsFirst), std::string::npos);

    // Clearing the loads row takes the loads out of the text at once.
    w.TulosPrintCLB->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(p.sectionSwitches[3], 0);
    EXPECT_EQ(w.ColdResultFile().Combination().Text().find(loadsFirst), std::string::npos);
    // The active format chosen again changes nothing: the tick stays off.
    w.TallennaFormatCBChange();
    EXPECT_EQ(p.sectionSwitches[3], 0);
    EXPECT_EQ(w.TulosPrintCLB->item(2)->checkState(), Qt::Unchecked);
    // Another format resets every section to its default.
    w.TallennaFormatCB->setCurrentIndex(1);
    w.TallennaFormatCBChange();
    w.TallennaFormatCB->setCurrentIndex(0);
    w.TallennaFormatCBChange();
    EXPECT_EQ(p.sectionSwitches[3], 1);

    // A format set by the program (an input file read) shows its list at
    // the next refresh, with the inclusions as they are.
    p.resultFileFormat = 2;
    p.sectionSwitches[2] = 0;
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::StartPage);
    TurnToResultFile(w);
    ASSERT_EQ(w.TulosPrintCLB->count(), 7);
    EXPECT_EQ(w.TallennaFormatCB->currentIndex(), 1);
    EXPECT_EQ(w.TulosPrintCLB->item(1)->checkState(), Qt::Unchecked);

    // A font of 20 pt is applied as 14 pt.
    w.chooseFont = [](QFont& font) {
        font.setPointSize(20);
        return true;
    };
    w.TulosFontBTNClick();
    EXPECT_EQ(w.TulosRichEditAll->font().pointSize(), 14);
    EXPECT_EQ(w.FireTulosRichEditAll->font().pointSize(), 14);
}

TEST(PrintPage, SavesTheResultFileAsRichOrPlainText)
{
    Home home;
    testutil::TempDir work;
    fs::copy_file(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", work.file("beam1.s01"));
    TpaaikkunaFRM w({work.file("beam1.s01")});
    ASSERT_TRUE(ShowAndWait(w));
    TurnToResultFile(w);
    const TextSection& text = w.ColdResultFile().Combination();
    ASSERT_GT(text.LineCount(), 10);

    // The dialog proposes beam1.rtf beside the input file; the rich text
    // reads back as the page's text. No: the file is not opened.
    home.dialogs.files = {work.file("beam1.rtf")};
    home.dialogs.answers = {platform::AnswerNo};
    w.TallennaTulosBTNClick();
    ASSERT_EQ(home.dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(home.dialogs.fileRequests[0].fileName, "beam1.rtf");
    EXPECT_EQ(fs::path(home.dialogs.fileRequests[0].folder), fs::path(work.path()));
    EXPECT_EQ(platform::ReadRtf(Read(work.file("beam1.rtf"))).PlainText(), text.Text());
    EXPECT_TRUE(home.launcher.opened.empty());

    // ".txt" writes plain text, and so does a following ".doc"; Yes opens it.
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {{"out.txt", true}, {"out.doc", true}, {"out.RTF", false}, {"again.doc", false}};
    for (const auto& c : cases) {
        home.dialogs.files = {work.file(c.name)};
        home.dialogs.answers = {platform::AnswerYes};
        w.TallennaTulosBTNClick();
        const std::string saved = Read(work.file(c.name));
        EXPECT_EQ(saved.rfind("{\\rtf1", 0) == 0, !c.plain) << c.name;
        if (c.plain) {
            EXPECT_EQ(saved, text.Text()) << c.name;
        }
        ASSERT_FALSE(home.launcher.opened.empty());
        EXPECT_EQ(home.launcher.opened.back(), work.file(c.name));
    }

    // A name in the data folder is refused with a message; nothing written.
    const std::string data = w.Project().DataFolder() + "/lang001.dat";
    const std::string before = Read(data);
    home.dialogs.files = {data};
    home.dialogs.messages.clear();
    w.TallennaTulosBTNClick();
    EXPECT_EQ(Read(data), before);
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_NE(home.dialogs.messages[0].text.find("lang001.dat"), std::string::npos);
}

TEST(PrintPage, SaveWritesTheFireTextWhenOnlyTheFireDesignIsOn)
{
    Home home;
    testutil::TempDir work;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
    QCoreApplication::processEvents();
    w.FireCheck->click();
    w.KylmaCheck->click();
    QCoreApplication::processEvents();
    QELPUU_data& p = w.Project();
    ASSERT_EQ(p.coldSettings.situationActive, 0);
    ASSERT_EQ(p.fireSettings.situationActive, 1);
    TurnToResultFile(w);
    home.dialogs.files = {work.file("fire.txt")};
    home.dialogs.answers = {platform::AnswerNo};
    w.TallennaTulosBTNClick();
    ASSERT_GT(w.FireResultFile().Combination().LineCount(), 10);
    EXPECT_EQ(Read(work.file("fire.txt")), w.FireResultFile().Combination().Text());
}

// A printout template of the data folder that is there but is not read is
// told by its path and why, and no report is begun (not told as a template
// found nowhere, nor taken from the report generator's folder instead).
TEST(PrintPage, APrintoutTemplateThatIsNotReadIsTold)
{
    Home home;
    const std::string path = home.dir.file("EC5_EN/pdf_template.dat");
    ASSERT_TRUE(fs::remove(path));
    fs::create_directory(path);
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    w.Project().settings.SetOrAdd(502, 2.0);
    TurnToResultFile(w);
    const std::size_t before = home.dialogs.messages.size();
    w.EsikatseluBTN->click();
    EXPECT_TRUE(home.launcher.started.empty());
    ASSERT_EQ(home.dialogs.messages.size(), before + 1);
    EXPECT_EQ(home.dialogs.messages.back().text,
              "The printout template \"" + path +
                  "\" was not read: it is a folder, not a file, so nothing was read from it. No report was made.");
}

TEST(PrintPage, PrintHandsTheResultFileToTheReportGenerator)
{
    Home home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    p.settings.SetOrAdd(502, 2.0);
    TurnToResultFile(w);
    // A picture of an earlier member must not survive a print without one.
    textfile::writeAtomic(home.folivex("file2.bmp"), "old");
    w.ProfKuvaPanel2->hide();
    w.EsikatseluBTN->click();

    ASSERT_EQ(home.launcher.started.size(), 1u);
    const auto& run = home.launcher.started[0];
    EXPECT_EQ(fs::path(run.program), fs::path(home.folivex("folivex")));
    EXPECT_EQ(run.arguments, std::vector<std::string>{"parametri1"});
    EXPECT_EQ(fs::path(run.workingFolder), fs::path(home.dir.file("Folivex")));

    CSVTiedosto results;
    ASSERT_EQ(results.LoadFromFile(home.folivex("results.dat")), 0);
    // The program opens the report itself (the generator does not), so that
    // it can show it on the page where the desktop cannot open it.
    EXPECT_EQ(results.GetRow(8, 1), "0");
    EXPECT_EQ(results.GetRow(8, 2), "1");
    EXPECT_EQ(results.GetRow(8, 3), "0");
    EXPECT_EQ(results.GetRow(9, 1), home.folivex("Printout1.pdf"));
    EXPECT_EQ(results.GetRow(10, 5), std::to_string(p.sectionFamily));
    EXPECT_EQ(results.GetRow(10, 6), std::to_string(p.resultFileFormat));
    EXPECT_EQ(results.GetRow(10, 4), w.TulosRichEditAll->font().family().toStdString());
    // The design section's lines, led by their cell counts.
    ASSERT_GT(results.GetRowCount(225), 3);
    EXPECT_TRUE(std::regex_match(results.GetRow(225, 2), std::regex("[0-9]+;.*")));
    EXPECT_FALSE(fs::exists(home.folivex("results.dat.tmp")));
    EXPECT_EQ(BitsPerPixel(home.folivex("file1.bmp")), 24);
    EXPECT_EQ(BitsPerPixel(home.folivex("file3.bmp")), 24);
    EXPECT_FALSE(fs::exists(home.folivex("file2.bmp")));

    // With the section picture shown it is drawn, 150 x 200 for a rectangle.
    w.ProfKuvaPanel2->show();
    w.EsikatseluBTN->click();
    EXPECT_EQ(BitsPerPixel(home.folivex("file2.bmp")), 24);
    QImage section(QString::fromStdString(home.folivex("file2.bmp")));
    EXPECT_EQ(section.size(), QSize(150, 200));
}

// A folder or a fifo at the name of a report picture is never removed nor
// written through: the report is not made, and the box names the file.
TEST(PrintPage, APictureNameTakenByAFolderOrAFifoStopsTheReportWithItsName)
{
    const struct {
        std::string picture;
        bool sectionShown;
        std::string kind;
        std::string why;
    } cases[] = {
        {"file1.bmp", true, "folder", "it names a folder"},
        {"file2.bmp", false, "folder", "it names a folder"},
        {"file3.bmp", true, "fifo", "fifo"},
        {"file2.bmp", false, "fifo", "fifo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture + " " + c.kind);
        Home home;
        TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
        ASSERT_TRUE(ShowAndWait(w));
        w.Project().settings.SetOrAdd(502, 2.0);
        TurnToResultFile(w);
        const std::string path = home.folivex(c.picture);
        if (c.kind == "folder") {
            fs::create_directories(path + "/inside");
        } else {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        w.ProfKuvaPanel2->setVisible(c.sectionShown);
        home.dialogs.messages.clear();
        w.EsikatseluBTN->click();
        EXPECT_TRUE(home.launcher.started.empty());
        ASSERT_EQ(home.dialogs.messages.size(), 1u);
        const std::string& text = home.dialogs.messages[0].text;
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_EQ(c.kind == "folder" ? fs::is_directory(path + "/inside") : fs::is_fifo(path), true);
    }
}

// A report saved as PDF over an old one keeps the old file until the
// generator has written the new one whole; a generator that fails is told
// in a box naming the file, with its exit status and its reason.
TEST(PrintPage, SavingAsPdfKeepsTheOldReportAndTellsAFailure)
{
    Home home;
    testutil::TempDir work;
    const std::string old = work.write("report.pdf", "OLD REPORT");
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    w.Project().settings.SetOrAdd(503, 2.0);
    TurnToResultFile(w);
    home.dialogs.files = {old};
    home.dialogs.messages.clear();
    w.TallennaTulosBTNClick();
    ASSERT_EQ(home.launcher.started.size(), 1u);
    EXPECT_EQ(Read(old), "OLD REPORT");
    CSVTiedosto results;
    ASSERT_EQ(results.LoadFromFile(home.folivex("results.dat")), 0);
    EXPECT_EQ(fs::path(results.GetRow(9, 1)), fs::path(old));
    ASSERT_TRUE(home.launcher.started[0].ended);

    home.launcher.started[0].ended(0, "");
    EXPECT_TRUE(home.dialogs.messages.empty());
    home.launcher.started[0].ended(
        1, "Folivex: The PDF document " + old + " could not be written: No space left on device.\n");
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    const std::string& text = home.dialogs.messages[0].text;
    for (const std::string& part : {"\"" + old + "\" was not written", std::string("exit status 1"),
                                    std::string("No space left on device"), std::string("old file")})
        EXPECT_NE(text.find(part), std::string::npos) << text;
    EXPECT_EQ(Read(old), "OLD REPORT");
}

TEST(PrintPage, MissingProgramsAndLockedPdfAreTold)
{
    {
        // No report generator: a message names it, nothing is written or started.
        Home home(false);
        TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
        ASSERT_TRUE(ShowAndWait(w));
        w.Project().settings.SetOrAdd(502, 2.0);
        TurnToResultFile(w);
        w.EsikatseluBTN->click();
        EXPECT_TRUE(home.launcher.started.empty());
        EXPECT_FALSE(fs::exists(home.folivex("results.dat")));
        ASSERT_EQ(home.dialogs.messages.size(), 1u);
        EXPECT_NE(home.dialogs.messages[0].text.find("Folivex/folivex"), std::string::npos);
        // P502 = 1: the outside previewer is not installed either.
        w.Project().settings.SetOrAdd(502, 1.0);
        w.EsikatseluBTN->click();
        ASSERT_EQ(home.dialogs.messages.size(), 2u);
        EXPECT_NE(home.dialogs.messages[1].text.find("previewer"), std::string::npos);
    }
    {
        // An old PDF that cannot be deleted: with P502 = 2 the save dialog
        // comes so that another name can be chosen; with 3 a message.
        Home home;
        fs::create_directories(home.folivex("Printout1.pdf/held"));
        TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
        ASSERT_TRUE(ShowAndWait(w));
        w.Project().settings.SetOrAdd(502, 2.0);
        w.Project().settings.SetOrAdd(503, 2.0);
        TurnToResultFile(w);
        w.EsikatseluBTN->click();
        EXPECT_EQ(home.dialogs.fileRequests.size(), 1u);
        EXPECT_EQ(home.dialogs.fileRequests[0].defaultSuffix, "pdf");
        EXPECT_TRUE(home.launcher.started.empty());
        w.Project().settings.SetOrAdd(502, 3.0);
        w.EsikatseluBTN->click();
        ManualTimer1(w).Fire();
        EXPECT_EQ(w.PreviewState(), 0);
        EXPECT_TRUE(w.EsikatseluBTN->isEnabled());
        EXPECT_FALSE(w.PageControl3->isHidden());
        ASSERT_FALSE(home.dialogs.messages.empty());
        EXPECT_EQ(home.dialogs.messages.back().text, w.Project().vocabulary.GetText(400, 5) );
    }
}

TEST(PrintPage, PreviewWaitsForTheReportThenShowsIt)
{
    Home home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    w.Project().settings.SetOrAdd(502, 3.0);
    TurnToResultFile(w);
    platform::ManualTimer& timer = ManualTimer1(w);
    ASSERT_TRUE(fs::exists(home.folivex("noprintout.pdf")));
    ASSERT_NE(w.PreviewDocument(), nullptr);
    EXPECT_EQ(w.PreviewDocument()->status(), QPdfDocument::Status::Ready);
    // The page turn already asked for a preview; the button asks again.
    w.EsikatseluBTN->click();
    EXPECT_EQ(w.PreviewState(), 1);
    EXPECT_TRUE(w.PageControl3->isHidden());
    EXPECT_FALSE(w.EsikatseluBTN->isEnabled());
    EXPECT_EQ(timer.Interval(), 1000);

    timer.Fire();
    EXPECT_EQ(w.PreviewState(), 2);
    ASSERT_EQ(home.launcher.started.size(), 1u);
    CSVTiedosto results;
    ASSERT_EQ(results.LoadFromFile(home.folivex("results.dat")), 0);
    EXPECT_EQ(results.GetRow(8, 1), "0");
    timer.Fire();
    EXPECT_EQ(w.PreviewState(), 2);
    // On another page the preview waits and leaves the tick to the others.
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
    EXPECT_FALSE(w.PreviewTick());
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::ResultFilePage);
    // The generator writes the PDF late: it is shown one tick after it is seen.
    fs::copy_file(home.folivex("noprintout.pdf"), home.folivex("Printout1.pdf"));
    timer.Fire();
    EXPECT_EQ(w.PreviewState(), 3);
    timer.Fire();
    EXPECT_EQ(w.PreviewState(), 0);
    EXPECT_FALSE(w.PageControl3->isHidden());
    EXPECT_TRUE(w.EsikatseluBTN->isEnabled());
    EXPECT_TRUE(w.PageControl3->isTabVisible(w.PageControl3->indexOf(w.PDFpreviewTAB)));
    EXPECT_FALSE(w.PageControl3->isTabVisible(0));
    EXPECT_FALSE(timer.Active());

    // A generator that never writes: the wait ends with a message.
    w.previewTimeoutMs = 0;
    w.EsikatseluBTN->click();
    timer.Fire();
    EXPECT_EQ(w.PreviewState(), 2);
    timer.Fire();
    EXPECT_EQ(w.PreviewState(), 0);
    EXPECT_TRUE(w.EsikatseluBTN->isEnabled());
    EXPECT_FALSE(w.PageControl3->isHidden());
    ASSERT_FALSE(home.dialogs.messages.empty());
    EXPECT_EQ(home.dialogs.messages.back().text, w.Project().vocabulary.GetText(400, 11));
    EXPECT_TRUE(w.PageControl3->isTabVisible(0));
    EXPECT_FALSE(w.PageControl3->isTabVisible(w.PageControl3->indexOf(w.PDFpreviewTAB)));

}

// End to end with the real report generator, started by the platform's
// own launcher: the designed beam's report holds the design section.
TEST(PrintPage, PrintMakesThePdfReportThroughFolivex)
{
    Home home;
    platform::QtLauncher launcher;
    platform::Services services;
    services.dialogs = &home.dialogs;
    services.clipboard = &home.clipboard;
    services.launcher = &launcher;
    platform::Install(services);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    p.settings.SetOrAdd(502, 2.0);
    p.profiles.activeRow = p.profiles.FindByName("45x195");
    p.materials.materialRow = 4;  // C24
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
    QCoreApplication::processEvents();
    w.RefreshDesignPage();
    TurnToResultFile(w);
    const std::string pdf = home.folivex("Printout1.pdf");
    w.EsikatseluBTN->click();
    QElapsedTimer clock;
    clock.start();
    while (!fs::exists(pdf) && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    ASSERT_TRUE(fs::exists(pdf)) << Read(home.folivex("results.dat")).substr(0, 2000);
    // Folivex writes the file as it goes: wait until it is complete.
    std::string text;
    while (clock.elapsed() < 60000) {
        text = testutil::capture("pdftotext -layout '" + pdf + "' - 2>/dev/null");
        if (text.find("45x195") != std::string::npos)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    }
    EXPECT_NE(text.find("45x195"), std::string::npos) << text;
    // The design section's total and its bending line, cells in order on
    // one line of the report.
    const TextSection& design = w.ColdResultFile().Section(5);
    int matched = 0;
    for (const std::string& line : design.Lines()) {
        if (line.rfind("Total utilisation", 0) != 0 && line.rfind("Bending", 0) != 0)
            continue;
        std::string pattern;
        std::size_t from = 0;
        while (from <= line.size()) {
            const std::size_t tab = std::min(line.find('\t', from), line.size());
            std::string cell = line.substr(from, tab - from);
            while (!cell.empty() && cell.back() == ' ')
                cell.pop_back();
            if (!cell.empty())
                pattern += (pattern.empty() ? "" : " +") +
                           std::regex_replace(cell, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
            from = tab + 1;
        }
        EXPECT_TRUE(std::regex_search(text, std::regex(pattern))) << pattern << "\n" << text;
        ++matched;
    }
    EXPECT_GE(matched, 2) << design.Text();
    EXPECT_EQ(text.find("NO TEXT"), std::string::npos);
    const std::string dir = VELTRANO_RENDER_DIR;
    fs::create_directories(dir);
    testutil::capture("pdftoppm -png -r 70 -f 1 -l 1 -singlefile '" + pdf + "' '" + dir + "/print_report_page1'");
    EXPECT_TRUE(fs::exists(dir + "/print_report_page1.png"));

    // P502 = 3: the same report shown on the page once Folivex wrote it.
    p.settings.SetOrAdd(502, 3.0);
    w.EsikatseluBTN->click();
    platform::ManualTimer& timer = ManualTimer1(w);
    clock.restart();
    while (w.PreviewState() != 0 && clock.elapsed() < 60000) {
        timer.Fire();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    EXPECT_EQ(w.PreviewState(), 0);
    ASSERT_NE(w.PreviewDocument(), nullptr);
    EXPECT_EQ(w.PreviewDocument()->status(), QPdfDocument::Status::Ready);
    EXPECT_GE(w.PreviewDocument()->pageCount(), 2);
    EXPECT_TRUE(w.PreviewDocument()->getAllText(0).text().contains("45x195"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(dir + "/result_file_page_preview.png")));
    platform::Install(platform::Services{});
}

namespace {

// The report of the floor-beam example as the design page's button has
// the generator make it (the recording launcher starts nothing, so the test
// writes the report), waited for until whole; its path.
std::string ReportMadeAndWaitedFor(Home& home, TpaaikkunaFRM& w)
{
    w.Project().settings.SetOrAdd(502, 2.0);
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
    QCoreApplication::processEvents();
    w.EsikatseluBTN->click();
    EXPECT_EQ(home.launcher.started.size(), 1u);
    EXPECT_TRUE(w.ReportPending());
    platform::ManualTimer& timer = ManualTimer1(w);
    timer.Fire();  // no report yet: still waiting
    EXPECT_TRUE(w.ReportPending());
    const std::string pdf = home.folivex("Printout1.pdf");
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        QPainter painter(&writer);
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter, "Report of the beam");
    }
    timer.Fire();  // its size is seen
    timer.Fire();  // and stays: the report is whole
    EXPECT_FALSE(w.ReportPending());
    EXPECT_FALSE(w.Timer1->Active());
    EXPECT_EQ(home.launcher.opened, std::vector<std::string>{pdf});
    return pdf;
}

} // namespace

// A report no program of the desktop opens, whether the desktop refuses it
// at once or its launcher tells so only as it ends: a message names it and
// its folder, and the page shows it in the program's own PDF view. A later
// message about the same file changes no page.
TEST(PrintPage, ReportTheDesktopCannotOpenIsToldAndShownOnThePage)
{
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "refused at once" : "told as the launcher ends");
        Home home;
        home.launcher.opens = !atOnce;
        TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
        ASSERT_TRUE(ShowAndWait(w));
        const std::size_t shown = home.dialogs.messages.size();
        const std::string pdf = ReportMadeAndWaitedFor(home, w);
        if (!atOnce) {
            EXPECT_EQ(home.dialogs.messages.size(), shown);
            EXPECT_EQ(w.PageControl1->currentIndex(), TpaaikkunaFRM::DesignPage);
            platform::Launcher::TellNotOpened(pdf, "no program on this computer is set up to open it");
        }
        ASSERT_EQ(home.dialogs.messages.size(), shown + 1);
        const std::string& text = home.dialogs.messages.back().text;
        EXPECT_NE(text.find("\"Printout1.pdf\" could not be opened"), std::string::npos) << text;
        EXPECT_NE(text.find("The file is in the folder:\n" + home.dir.file("Folivex")), std::string::npos) << text;
        // Where the report is instead, and the setting, as the settings
        // window names it, that shows every report there.
        EXPECT_NE(text.find("The report is shown on the result file page. To show every report there, choose "
                            "Settings > General settings and set \"Print method\" to \"PDF report shown in the "
                            "program window\"."),
                  std::string::npos)
            << text;
        EXPECT_EQ(w.PageControl1->currentIndex(), TpaaikkunaFRM::ResultFilePage);
        ASSERT_NE(w.PreviewDocument(), nullptr);
        EXPECT_EQ(w.PreviewDocument()->status(), QPdfDocument::Status::Ready);
        EXPECT_TRUE(w.PreviewDocument()->getAllText(0).text().contains("Report of the beam"));
        // The report shows beside the result texts: the normal design's tab stays.
        EXPECT_EQ(w.PageControl3->currentWidget(), w.PDFpreviewTAB);
        EXPECT_TRUE(w.PageControl3->isTabVisible(w.PageControl3->indexOf(w.PDFpreviewTAB)));
        EXPECT_TRUE(w.PageControl3->isTabVisible(w.PageControl3->indexOf(w.ColdPrintoutTAB)));

        w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
        platform::Launcher::TellNotOpened(pdf);
        EXPECT_EQ(w.PageControl1->currentIndex(), TpaaikkunaFRM::DesignPage);
    }
}

// The listing of every combination cannot be opened either: it is told.
TEST(PrintPage, CombinationListingTheDesktopCannotOpenIsTold)
{
    Home home;
    home.launcher.opens = false;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    const std::size_t shown = home.dialogs.messages.size();
    w.Lisatulos1SBTN->click();
    ASSERT_EQ(home.dialogs.messages.size(), shown + 1);
    const std::string& text = home.dialogs.messages.back().text;
    EXPECT_NE(text.find("\"Load_combinations_all.txt\" could not be opened"), std::string::npos) << text;
    EXPECT_NE(text.find("The file is in the folder:\n" + home.dir.path()), std::string::npos) << text;
}

TEST(PrintPage, ListsEveryLoadCombinationTheAnalysisMakes)
{
    Home home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    const KieliSanasto& v = p.vocabulary;
    KuormaVektori& loads = p.projectLoads;
    loads.Clear();
    loads.loadCases.Clear();
    loads.combinations.Clear();
    loads.AddLoadCase("Imposed", 2, 0.7, 0.5, 0.3, 100.0, 0.0);  // movable in ULS
    loads.AddLoad("q", 0, LoadLine, 2, LocationAlongMember, 0, -2.0, -2.0, 0.0, LoadEndAtMemberEnd);
    loads.combinations.AddCombination(0, DesignUltimate, 1);
    loads.combinations.AddFactor(0, 0, 1.5);
    ASSERT_NE(w.Lisatulos1SBTN, nullptr);
    EXPECT_EQ(w.Lisatulos1SBTN->text().toStdString(), v.GetText(341, 5));

    // One span: the movable case becomes two copies of one name, each
    // combination's group shown one higher than stored.
    w.Lisatulos1SBTN->click();
    const std::string path = home.dir.file("Load_combinations_all.txt");
    ASSERT_EQ(home.launcher.opened.size(), 1u);
    EXPECT_EQ(home.launcher.opened[0], path);
    const std::string one = Read(path);
    EXPECT_EQ(one.rfind(std::string(44, '-') + "\n", 0), 0u) << one;
    // Combination 0 of group 0 in its two span patterns.
    for (const char* ordinal : {"1/1", "1/2"})
        EXPECT_NE(one.find(v.GetText(363, 18) + ordinal + " (" + v.GetText(363, 1) + "):\n1.50*Imposed\n"),
                  std::string::npos)
            << one;
    EXPECT_NE(one.find("1.50*Imposed"), std::string::npos) << one;
    EXPECT_EQ(one.find("Imposed,"), std::string::npos) << one;

    // Three spans behind a start cantilever: cantilever, span 1, span 2.
    RakenneVektori& g = p.geometry;
    g.DeleteType(RakenneVektori::Support);
    for (const double x : {1000.0, 2500.0, 4200.0}) {
        const char* name[] = {" "};
        const int ints[] = {RakenneVektori::Support, FixityPinned};
        const double reals[] = {x, 0.0, 0.0, 0.0, 0.0};
        g.AddRow(name, reals, ints);
    }
    ASSERT_EQ(g.SpanCount(), 3);
    w.Lisatulos1SBTN->click();
    const std::string three = Read(path);
    const std::string cantilever = "Imposed, " + v.GetPrintText(191, 4);
    const std::string span1 = "Imposed, " + v.GetPrintText(191, 1) + " 1";
    const std::string span2 = "Imposed, " + v.GetPrintText(191, 1) + " 2";
    EXPECT_NE(three.find(cantilever), std::string::npos) << three;
    EXPECT_LT(three.find(cantilever), three.find(span1)) << three;
    EXPECT_LT(three.find(span1), three.find(span2)) << three;
    EXPECT_EQ(three.find("NO TEXT"), std::string::npos) << three;
}

TEST(PictureExport, FittedSizeKeepsTheFiguresProportions)
{
    struct Case {
        int w, h;
        double X, Y;
        bool ok;
        int fw, fh;
    } cases[] = {
        {800, 400, 8000.0, 2000.0, true, 800, 200},  // s = 10 mm/px; 2000 / 10 = 200
        {800, 400, 1000.0, 4000.0, true, 100, 400},  // s = 4000 / 400 = 10; 1000 / 10 = 100
        {800, 400, 1600.0, 800.0, true, 800, 400},   // the box's own proportions
        {800, 400, 0.0, 0.0, true, 800, 400},        // an empty figure: the box's size
        {800, 400, std::nan(""), 10.0, true, 800, 400},
        {5, 400, 1000.0, 1000.0, false, 0, 0},       // too small a box: nothing
        {400, 5, 1000.0, 1000.0, false, 0, 0},
    };
    for (const auto& c : cases) {
        pictureexport::Size size;
        EXPECT_EQ(pictureexport::FittedSize(c.w, c.h, c.X, c.Y, size), c.ok) << c.X << " x " << c.Y;
        if (c.ok) {
            EXPECT_EQ(size.width, c.fw) << c.X << " x " << c.Y;
            EXPECT_EQ(size.height, c.fh) << c.X << " x " << c.Y;
        }
    }
    for (const auto& [name, kind] : {std::pair{"a.BMP", "BMP"}, std::pair{"a.png", "PNG"}, std::pair{"a.wmf", "SVG"},
                                     std::pair{"a.emf", "SVG"}, std::pair{"dir.bmp/a", "SVG"}})
        EXPECT_EQ(pictureexport::KindOfName(name), kind) << name;
}

TEST(PictureExport, PagesFiguresGoToFilesAndTheClipboard)
{
    Home home;
    testutil::TempDir work;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    w.resize(1000, 800);
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::StructurePage);
    QCoreApplication::processEvents();
    const QSize box = w.GeometriaKuva->size();
    ASSERT_GT(box.width(), 5);

    struct Case {
        const char* name;
        const char* head;  // the file's first bytes
    } cases[] = {{"member.BMP", "BM"}, {"member.png", "\x89PNG"}, {"member.wmf", "<?xml"}};
    for (const auto& c : cases) {
        home.dialogs.files = {work.file(c.name)};
        EXPECT_TRUE(w.ExportPicture(TpaaikkunaFRM::StructureFigure, true)) << c.name;
        EXPECT_EQ(Read(work.file(c.name)).rfind(c.head, 0), 0u) << c.name;
    }
    // A 4200 mm beam is much wider than high: the box's width is kept.
    QImage member(QString::fromStdString(work.file("member.BMP")));
    EXPECT_EQ(member.width(), box.width());
    EXPECT_LT(member.height(), box.height());
    const std::string svg = Read(work.file("member.wmf"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);

    EXPECT_TRUE(w.ExportPicture(TpaaikkunaFRM::LoadsFigure, false));
    ASSERT_EQ(home.clipboard.formats.count("image/png"), 1u);
    QImage copied;
    ASSERT_TRUE(copied.loadFromData(QByteArray::fromStdString(home.clipboard.formats["image/png"]), "PNG"));
    EXPECT_GT(copied.width(), 5);

    // The results page's diagram is saved as a picture too, never nothing.
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DiagramsPage);
    QCoreApplication::processEvents();
    home.dialogs.files = {work.file("diagram.bmp")};
    EXPECT_TRUE(w.ExportPicture(TpaaikkunaFRM::ResultFigure, true));
    EXPECT_EQ(Read(work.file("diagram.bmp")).rfind("BM", 0), 0u);
}

// A picture is written beside its file and renamed over it whole: a file
// that shared its content with the old picture (a hard link) keeps the old
// bytes. A name that is another path to an installed file (a hard link into
// a folder of the installation) or a name in Qt's plug-in folder is refused
// with a message that says why, and nothing is written.
TEST(PictureExport, PicturesAreWrittenWholeAndNeverIntoTheInstallation)
{
    Home home;
    testutil::TempDir work, installed;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::StructurePage);
    QCoreApplication::processEvents();

    work.write("old.png", "old picture");
    fs::create_hard_link(work.file("old.png"), work.file("kept.png"));
    home.dialogs.files = {work.file("old.png")};
    ASSERT_TRUE(w.ExportPicture(TpaaikkunaFRM::StructureFigure, true));
    EXPECT_EQ(Read(work.file("old.png")).rfind("\x89PNG", 0), 0u);
    EXPECT_EQ(Read(work.file("kept.png")), "old picture");

    installed.write("installed.dat", "INSTALLED FILE");
    automationfiles::AddInstalledFolder(installed.path(), true);
    fs::create_hard_link(installed.file("installed.dat"), work.file("linked.png"));
    const std::string plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    struct Case {
        std::string name;
        std::string why;
    } cases[] = {
        {work.file("linked.png"), "it is another name (a hard link or a mount) of the installed file \"" +
                                      fs::canonical(installed.file("installed.dat")).string() + "\""},
        {plugins + "/new.png", "a folder of the libraries and plug-ins that the program loads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home.dialogs.messages.clear();
        home.dialogs.files = {c.name};
        EXPECT_FALSE(w.ExportPicture(TpaaikkunaFRM::StructureFigure, true));
        ASSERT_EQ(home.dialogs.messages.size(), 1u);
        EXPECT_NE(home.dialogs.messages[0].text.find(c.why), std::string::npos) << home.dialogs.messages[0].text;
    }
    EXPECT_EQ(Read(installed.file("installed.dat")), "INSTALLED FILE");
    EXPECT_FALSE(fs::exists(plugins + "/new.png"));
}

TEST(ModelPageTools, ListAndEmptyTheTraces)
{
    Home home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    ASSERT_NE(w.OutputMemo, nullptr);
    p.notes.DeleteGroup(997, 0);
    p.notes.DeleteGroup(998, 0);
    for (const char* line : {"hole 1: e = 120", "hole 1: kv = 0.81", "notch 1: ok"})
        p.AddTraceLine(998, line);

    struct Case {
        int button;
        std::string memo;
    } cases[] = {{4, "hole 1: e = 120\nhole 1: kv = 0.81\nnotch 1: ok"}, {5, ""}};
    for (const auto& c : cases) {
        w.modelToolButtons[c.button - 2]->click();
        EXPECT_EQ(w.OutputMemo->toPlainText().toStdString(), c.memo) << c.button;
    }
    // The vibration sheet's variables as "name = value".
    w.ModelPageTool(6);
    const std::string vibration = w.OutputMemo->toPlainText().toStdString();
    if (p.vibrationSheet.VariableCount() > 0) {
        EXPECT_TRUE(std::regex_search(vibration, std::regex("^[^=\n]+ = "))) << vibration;
    }
    // The material script's listing is framed by its ruled lines.
    w.ModelPageTool(2);
    const std::string material = w.OutputMemo->toPlainText().toStdString();
    EXPECT_EQ(material.rfind(std::string(49, '=') + "\nMaterial002.dat - parameters\n", 0), 0u) << material;

    // Emptied: nothing listed, and the next trace goes on in the same group.
    w.ModelPageTool(7);
    for (int button : {4, 5}) {
        w.ModelPageTool(button);
        EXPECT_TRUE(w.OutputMemo->toPlainText().isEmpty()) << button;
    }
    p.AddTraceLine(998, "hole 2: e = 80");
    w.ModelPageTool(4);
    EXPECT_EQ(w.OutputMemo->toPlainText().toStdString(), "hole 2: e = 80");
}

// Reading the setup files again starts a new, untitled model, as New model
// does: the caption names no file any more, and the model generator holds
// the new member, so loads it makes again (a change of the reliability
// class) run over the whole new member, not the span of the file before.
TEST(ModelPageTools, ReloadingTheSetupFilesShowsANewUntitledModel)
{
    Home home;
    const std::string file = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";
    TpaaikkunaFRM w({file});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    ASSERT_NE(w.windowTitle().indexOf("floor-beam"), -1);
    const double opened = p.geometry.spanLength;

    w.ModelPageTool(3);
    EXPECT_EQ(w.windowTitle().toStdString(), p.vocabulary.GetText(403, 1));
    EXPECT_TRUE(w.ShownInputFileName().empty());
    EXPECT_TRUE(p.inputFile.FileName().empty());
    EXPECT_NE(w.OutputMemo->toPlainText().indexOf("read again"), -1);
    const double span = p.geometry.spanLength;
    ASSERT_NE(span, opened) << "the example's span is the new model's: the test would show nothing";

    const auto reach = [&] {
        double far = 0.0;
        for (int r = 0; r < p.projectLoads.rowCount; ++r) {
            const double x2 = p.projectLoads.GetReal(r, LoadX2);
            EXPECT_LE(x2, span + 0.5) << "a load beyond the member";
            far = std::max(far, x2 < 0.0 ? span : x2);
        }
        return far;
    };
    EXPECT_DOUBLE_EQ(reach(), span);
    // The loads made again by a change of the reliability class.
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
    QCoreApplication::processEvents();
    QComboBox* rc = w.RCluokka_mitoitus;
    ASSERT_GT(rc->count(), 1);
    rc->setCurrentIndex(rc->currentIndex() == 0 ? 1 : 0);
    w.RCluokka_mitoitusChange();
    ASSERT_GT(p.projectLoads.rowCount, 0);
    EXPECT_DOUBLE_EQ(reach(), span);
}
