// The report generator as the design program starts it: the binary copied
// into a temporary program folder beside the shipped script, a results.dat
// with three cold sections, and the pictures. The PDF is read back with the
// poppler tools; page 1 is kept as a PNG in the build folder to look at.
#include "testutil.h"

#include <QColor>
#include <QProcess>
#include <QProcessEnvironment>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// A program folder with the folivex binary (a copy, so that it finds this
// folder as its own) and, when asked, the shipped script.
void makeProgramFolder(const std::string& dir, bool withScript)
{
    fs::copy_file(FOLIVEX_BINARY, dir + "/folivex");
    if (withScript) {
        fs::copy_file(std::string(VELTRANO_SOURCE_DATA) + "/Folivex/printout.dat", dir + "/printout.dat");
        fs::copy_file(std::string(VELTRANO_SOURCE_DATA) + "/Folivex/layout.dat", dir + "/layout.dat");
    }
}

// Starts folivex there as the design program does, on the window platform
// given, for at most seconds; the exit status (124 where it ran longer).
int runFolivex(const std::string& dir, std::string* errors = nullptr, const std::string& platform = "offscreen",
               int seconds = 120)
{
    int status = 0;
    const std::string err = testutil::capture("cd " + quoted(dir) + " && QT_QPA_PLATFORM=" + quoted(platform) +
                                                  " timeout " + std::to_string(seconds) +
                                                  " ./folivex parametri1 2>&1 >/dev/null",
                                              &status);
    if (errors)
        *errors = err;
    return status;
}

// The fixture with the PDF name in 9/1 and the fire-design flag 8/3.
void writeResults(const std::string& dir, const std::string& pdfName, bool fire = false)
{
    std::string text = testutil::readAll(testutil::fixture("folivex/results.dat"));
    const std::string from = "\nPrintout1.pdf\n";
    text.replace(text.find(from), from.size(), "\n" + pdfName + "\n");
    const std::string flags = "[ ==== 8 ==== ]\n0\n1\n0\n";
    text.replace(text.find(flags), flags.size(), fire ? "[ ==== 8 ==== ]\n0\n1\n1\n" : flags);
    FILE* f = std::fopen((dir + "/results.dat").c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

void writePicture(const std::string& path, int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(color, 1));
    p.drawRect(0, 0, width - 1, height - 1);
    p.drawLine(0, 0, width - 1, height - 1);
    p.drawLine(0, height - 1, width - 1, 0);
    p.end();
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}

TEST(FolivexProgram, WritesTheReportNamedInTheTemplate)
{
    testutil::TempDir dir;
    makeProgramFolder(dir.path(), true);
    fs::create_directory(dir.file("out"));
    const std::string pdf = dir.file("out/Printout1.pdf");  // absolute: kept as it is
    writeResults(dir.path(), pdf);
    writePicture(dir.file("file1.bmp"), 160, 60, Qt::blue);
    writePicture(dir.file("file3.bmp"), 600, 400, Qt::black);  // file2.bmp is missing

    std::string errors;
    ASSERT_EQ(runFolivex(dir.path(), &errors), 0) << errors;
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(pdf + ".part"));
    EXPECT_FALSE(fs::exists(dir.file("Printout1.pdf")));

    const std::string info = testutil::capture("pdfinfo " + quoted(pdf));
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595(\\.[0-9]+)? x 84[12](\\.[0-9]+)? pts \\(A4\\)"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;

    const std::string text = testutil::capture("pdftotext -layout " + quoted(pdf) + " -");
    std::string line;
    for (const char* expected :
         {"Veltrano 0.1 (sample report)", "Contact: Timber Works Ltd", "Author: A. Engineer",
          "Warning: a hole is too close to the support", "Hall B, Beam 3", "12.12.2026", "Page 1/2", "Page 2/2",
          "PROJECT INFORMATION", "see http://example.org//notes", "STRUCTURE", "DESIGN CHECKS", "END OF CHECKS"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    for (const char* absent : {"NOT PRINTED COLD SECTION", "FIRE SECTION ONE", "<PAGE>", "<%"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // Each row's cells in column order on one line, with room between them.
    for (const char* row : {"Project +Sample hall", "Designer +A. Engineer; B. Checker\n", "Beam 3 +4500 +GL24h",
                            "Check +Design value +Resistance +Utilisation +Ok", "Check 01 +10.25 +30.50 +33.6 % +yes",
                            "Check 70 +27.50 +65.00 +42.3 % +yes"})
        EXPECT_TRUE(std::regex_search(text, std::regex(row))) << row << "\n" << text;
    // The header is on both pages.
    EXPECT_NE(text.find("Contact: Timber Works Ltd"), text.rfind("Contact: Timber Office Ltd"));

    // Every font is embedded: the "emb" column says yes on every row.
    const std::string fonts = testutil::capture("pdffonts " + quoted(pdf));
    std::istringstream rows(fonts);
    int fontRows = 0;
    while (std::getline(rows, line)) {
        if (line.rfind("name", 0) == 0 || line.rfind("----", 0) == 0 || line.empty())
            continue;
        ++fontRows;
        EXPECT_TRUE(std::regex_search(line, std::regex(" yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+$"))) << line;
    }
    EXPECT_GT(fontRows, 0) << fonts;

    // The header picture on both pages and the loads figure on page 1; the
    // missing section picture leaves no trace. None is compressed lossily.
    const std::string images = testutil::capture("pdfimages -list " + quoted(pdf));
    std::istringstream imageRows(images);
    std::vector<std::string> pictures;
    while (std::getline(imageRows, line))
        if (std::regex_search(line, std::regex("^ +[0-9]+ +[0-9]+ +image ")))
            pictures.push_back(line);
    ASSERT_EQ(pictures.size(), 3u) << images;
    EXPECT_TRUE(std::regex_search(pictures[0], std::regex("^ +1 .* 160 +60 ")));
    EXPECT_TRUE(std::regex_search(pictures[1], std::regex("^ +1 .* 600 +400 ")));
    EXPECT_TRUE(std::regex_search(pictures[2], std::regex("^ +2 .* 160 +60 ")));
    EXPECT_EQ(images.find("jpeg"), std::string::npos) << images;

    const std::string png = std::string(VELTRANO_ARTEFACTS) + "/folivex_page1";
    fs::create_directories(VELTRANO_ARTEFACTS);
    int status = -1;
    testutil::capture("pdftoppm -png -r 80 -f 1 -l 1 -singlefile " + quoted(pdf) + " " + quoted(png), &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(png + ".png"));
}

// The boxes of the words of a PDF, from pdftotext -bbox-layout, in points.
struct Word {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

std::vector<Word> wordBoxes(const std::string& pdf)
{
    const std::string html = testutil::capture("pdftotext -bbox-layout " + quoted(pdf) + " -");
    std::vector<Word> words;
    int page = 0;
    const std::regex item(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), item); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].length() == 0) {
            ++page;
            continue;
        }
        words.push_back({page, std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
                         (*it)[5]});
    }
    return words;
}

const Word* findWord(const std::vector<Word>& words, const std::string& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// A ';' typed into a cell comes to the report generator as a counted row
// ("-c;n1;...;nc;fields", as the design program writes it): the cell prints
// as typed and the cells after it stay in their columns. An old row without
// counts still gives its last cell every field after it.
TEST(FolivexProgram, ASemicolonInACellPrintsAsTypedAndMovesNoColumn)
{
    testutil::TempDir dir;
    makeProgramFolder(dir.path(), true);
    writeResults(dir.path(), "Printout.pdf");
    std::string text = testutil::readAll(dir.file("results.dat"));
    const std::string after = "5;Check 01;10.25;30.50;33.6 %;yes\n";
    text.insert(text.find(after) + after.size(),
                "-5;1;2;1;1;2;Check 01b;10;25;31.25;33.7 %;yes;sure\n"
                "-5;3;1;1;1;1;A;B;C;10.40;31.40;33.9 %;yes\n");
    FILE* f = std::fopen(dir.file("results.dat").c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    ASSERT_EQ(runFolivex(dir.path()), 0);
    const std::string pdf = dir.file("Printout.pdf");
    ASSERT_TRUE(fs::exists(pdf));

    const std::string layout = testutil::capture("pdftotext -layout " + quoted(pdf) + " -");
    for (const char* row : {"Check 01b +10;25 +31\\.25 +33\\.7 % +yes;sure\n", "A;B;C +10\\.40 +31\\.40 +33\\.9 % +yes\n"})
        EXPECT_TRUE(std::regex_search(layout, std::regex(row))) << row << "\n" << layout;
    const std::vector<Word> words = wordBoxes(pdf);
    struct Column {
        const char* plain;
        const char* typed;
    };
    for (const Column& c : {Column{"10.25", "10;25"}, Column{"30.50", "31.25"}, Column{"33.6", "33.7"},
                            Column{"yes", "yes;sure"}, Column{"Check", "A;B;C"}, Column{"10.25", "10.40"}}) {
        const Word* plain = findWord(words, c.plain);
        const Word* typed = findWord(words, c.typed);
        ASSERT_TRUE(plain && typed) << c.plain << " " << c.typed << "\n" << layout;
        EXPECT_NEAR(plain->xMin, typed->xMin, 0.01) << c.typed;
    }
}

// Runs a script of the given group 201 lines in a program folder of its
// own, which writes "out.pdf"; the PDF's path.
std::string runScript(const testutil::TempDir& dir, const std::string& lines)
{
    makeProgramFolder(dir.path(), false);
    FILE* f = std::fopen(dir.file("printout.dat").c_str(), "wb");
    const std::string text = "[ ==== 1 ==== ]\n101;0\n[ ==== 201 ==== ]\nPDFBeginDoc(\"out.pdf\")\n" + lines +
                             "PDFEndDoc()\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    EXPECT_EQ(runFolivex(dir.path()), 0);
    return dir.file("out.pdf");
}

constexpr double pointsPerMm = 72.0 / 25.4;

// Texts written outside a paragraph stand where the script writes them,
// also below the foot of the text area, on the one page the script
// begins. The body starts 10 + 15 mm from the top of the sheet (the
// engine's margins and header), and a text's y is the top of its line.
TEST(FolivexProgram, TextsStandWhereTheScriptWritesThem)
{
    testutil::TempDir dir;
    const std::string pdf = runScript(dir, "PDFTextOut(0; 20; \"first\")\nPDFTextOut(0; 240; \"second\")\n"
                                           "PDFTextOut(0; 258; \"third\")\n");
    EXPECT_TRUE(std::regex_search(testutil::capture("pdfinfo " + quoted(pdf)), std::regex("Pages: +1\n")));
    const std::vector<Word> words = wordBoxes(pdf);
    for (const auto& [text, y] : {std::pair{"first", 20.0}, {"second", 240.0}, {"third", 258.0}}) {
        const Word* w = findWord(words, text);
        ASSERT_TRUE(w) << text;
        EXPECT_NEAR(w->xMin, 15.0 * pointsPerMm, 1.0) << text;
        EXPECT_NEAR(w->yMin, (25.0 + y) * pointsPerMm, 1.5) << text;
    }
}

// A word of 1000 letters written from x 20 would run far past the sheet:
// it is wrapped at the right margin (200 mm from the sheet's left edge),
// every line from the text's x, and every letter is printed.
TEST(FolivexProgram, ALongWordWrapsAtTheRightMarginWhole)
{
    testutil::TempDir dir;
    const std::string pdf = runScript(dir, "PDFTextOut(20; 10; \"" + std::string(1000, 'X') + "\")\n");
    const std::vector<Word> words = wordBoxes(pdf);
    std::string printed;
    for (const Word& w : words) {
        EXPECT_NEAR(w.xMin, 35.0 * pointsPerMm, 1.0);
        EXPECT_LE(w.xMax, 200.0 * pointsPerMm);
        printed += w.text;
    }
    EXPECT_GT(words.size(), 5u);
    EXPECT_EQ(printed, std::string(1000, 'X'));
}

TEST(FolivexProgram, FireDesignFollowsOnANewPage)
{
    testutil::TempDir dir;
    makeProgramFolder(dir.path(), true);
    writeResults(dir.path(), "Printout.pdf", true);  // relative: in the program's folder
    ASSERT_EQ(runFolivex(dir.path()), 0);
    const std::string pdf = dir.file("Printout.pdf");
    EXPECT_TRUE(std::regex_search(testutil::capture("pdfinfo " + quoted(pdf)), std::regex("Pages: +3\n")));
    const std::string last = testutil::capture("pdftotext -layout -f 3 -l 3 " + quoted(pdf) + " -");
    EXPECT_NE(last.find("FIRE SECTION ONE"), std::string::npos) << last;
    EXPECT_NE(last.find("Page 3/3"), std::string::npos) << last;
    EXPECT_EQ(last.find("Check"), std::string::npos) << last;
}

TEST(FolivexProgram, FailedWriteEndsWithAnErrorAndNoFile)
{
    testutil::TempDir dir;
    makeProgramFolder(dir.path(), true);
    const std::string pdf = dir.file("missing-folder/Printout.pdf");
    writeResults(dir.path(), pdf);
    std::string errors;
    EXPECT_NE(runFolivex(dir.path(), &errors), 0);
    EXPECT_NE(errors.find("Printout.pdf could not be written"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(pdf + ".part"));
}

// Without its script the generator makes no report, and says so: a run
// that made nothing never ends as if it had made the report.
TEST(FolivexProgram, WithoutItsScriptItEndsAndWritesNothing)
{
    testutil::TempDir dir;
    makeProgramFolder(dir.path(), false);
    std::string errors;
    EXPECT_NE(runFolivex(dir.path(), &errors), 0);
    EXPECT_NE(errors.find("printout.dat\" was not read: there is no such file. No report was made."),
              std::string::npos)
        << errors;
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);  // the program alone
}

// On a window platform that shows no one a window and is not one for runs
// without one (no screen: linuxfb without its device; no window of widgets:
// vkkhrdisplay) the generator runs as on offscreen: it writes the report,
// and an error is told on the error output and ends the run, where it would
// otherwise wait for ever for the Quit button of a window no one sees, or
// end by abort as the window library makes a window without a screen.
TEST(FolivexProgram, OnAPlatformThatShowsNoOneAWindowItRunsAsOnOffscreen)
{
    for (const char* platform : {"vkkhrdisplay", "linuxfb:fb=/nonexistent/fb0"}) {
        SCOPED_TRACE(platform);
        testutil::TempDir dir;
        makeProgramFolder(dir.path(), true);
        const std::string pdf = dir.file("Printout1.pdf");
        writeResults(dir.path(), pdf);
        std::string errors;
        EXPECT_EQ(runFolivex(dir.path(), &errors, platform, 60), 0) << errors;
        EXPECT_TRUE(fs::exists(pdf));

        fs::remove(dir.file("printout.dat"));
        EXPECT_EQ(runFolivex(dir.path(), &errors, platform, 60), 1) << errors;
        EXPECT_NE(errors.find("Folivex: "), std::string::npos) << errors;
        EXPECT_NE(errors.find("printout.dat\" was not read: there is no such file."), std::string::npos) << errors;
    }
}

namespace {

// A program folder with a copy of the generator and a script that writes
// the document out.pdf there.
void makeSmallReportFolder(const testutil::TempDir& dir)
{
    fs::copy_file(FOLIVEX_BINARY, dir.file("folivex"));
    fs::copy_file(std::string(VELTRANO_SOURCE_DATA) + "/Folivex/layout.dat", dir.file("layout.dat"));
    dir.write("printout.dat", "[ ==== 1 ==== ]\n101;0\n[ ==== 201 ==== ]\nPDFBeginDoc(\"out.pdf\")\n"
                              "PDFTextOut(0; 20; \"x\")\nPDFEndDoc()\n");
}

// How a run of the generator ended.
struct Ended {
    bool finished = false;
    bool bySignal = false;
    int code = -1;  // the exit status, or the signal
    std::string errors;
};

// Runs program (the generator) in dir with arguments, on the window
// platform given, and the variables more.
Ended runGenerator(const QString& program, const QStringList& arguments, const std::string& dir,
                   const std::string& platform,
                   const std::vector<std::pair<std::string, std::string>>& more = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", QString::fromStdString(platform));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    for (const auto& [name, value] : more)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(dir));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    Ended ended;
    ended.finished = process.waitForFinished(60000);
    if (!ended.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    ended.bySignal = process.exitStatus() == QProcess::CrashExit;
    ended.code = process.exitCode();
    ended.errors = process.readAllStandardError().toStdString();
    return ended;
}

} // namespace

// The generator started with a command line that ends in an option of the
// window platform's without its value (which the window library takes
// alone) writes its report where it starts anew on offscreen, as on
// offscreen itself.
TEST(FolivexProgram, ACommandLineEndingInAWindowOptionWithoutItsValueWritesTheReport)
{
    for (const char* platform : {"offscreen", "linuxfb:fb=/nonexistent/fb0"})
        for (const char* last : {"-platform", "--platform", "-qwindowtitle", "-platformpluginpath"}) {
            SCOPED_TRACE(std::string(platform) + ", " + last);
            testutil::TempDir dir;
            makeSmallReportFolder(dir);
            const Ended ended = runGenerator(QString::fromStdString(dir.file("folivex")), {"parametri1", last},
                                             dir.path(), platform);
            ASSERT_TRUE(ended.finished);
            EXPECT_FALSE(ended.bySignal) << ended.errors;
            EXPECT_EQ(ended.code, 0) << ended.errors;
            EXPECT_TRUE(fs::exists(dir.file("out.pdf"))) << ended.errors;
        }
}

// The generator's own file removed, or replaced by a new copy renamed over
// it (as an update replaces it), while it runs: it still finds the folder
// it runs from, with its script, and writes the report, also where it
// starts anew on offscreen. Without a folder of its own it says so and
// writes nothing: never an end with status 0 without the report.
TEST(FolivexProgram, ItsOwnFileRemovedOrReplacedWhileItRunsTheReportIsWritten)
{
    for (const char* platform : {"offscreen", "linuxfb:fb=/nonexistent/fb0"})
        for (const bool replaced : {false, true}) {
            SCOPED_TRACE(std::string(platform) + (replaced ? ", replaced" : ", removed"));
            testutil::TempDir dir;
            makeSmallReportFolder(dir);
            const std::string self = dir.file("folivex");
            // The run starts from the file as it was, which is then gone
            // from its name before the program's first step.
            const int running = ::open(self.c_str(), O_RDONLY);
            ASSERT_GE(running, 0);
            if (replaced) {
                fs::copy_file(self, self + ".new");
                fs::rename(self + ".new", self);
            } else {
                fs::remove(self);
            }
            const Ended ended = runGenerator(QString("/proc/self/fd/%1").arg(running), {"parametri1"}, dir.path(),
                                             platform);
            ::close(running);
            ASSERT_TRUE(ended.finished);
            EXPECT_FALSE(ended.bySignal) << ended.errors;
            EXPECT_EQ(ended.code, 0) << ended.errors;
            EXPECT_TRUE(fs::exists(dir.file("out.pdf"))) << ended.errors;
        }
}

// A request to end (SIGTERM or SIGINT) at every moment at which it may
// change hands in the generator's start on a platform whose plugin puts a
// handler of its own in place (each change of the disposition of either
// signal, whoever makes it, and the exec of the start anew on offscreen)
// ends the generator by that signal, as the system ends it: never with
// status 0 and no report, never lost. The run that has no more moments
// writes the report.
TEST(FolivexProgram, ARequestToEndAtEveryMomentOfItsStartEndsItBySignal)
{
    testutil::TempDir dir;
    makeSmallReportFolder(dir);
    const std::string log = dir.file("moments.txt");
    int moment = 1;
    for (;; ++moment) {
        SCOPED_TRACE("moment " + std::to_string(moment));
        fs::remove(log);
        fs::remove(dir.file("out.pdf"));
        const Ended ended = runGenerator(QString::fromStdString(dir.file("folivex")), {"parametri1"}, dir.path(),
                                         "linuxfb:fb=/nonexistent/fb0", testutil::RequestAtMoment(moment, log));
        ASSERT_TRUE(ended.finished) << "the request to end was lost: " << testutil::readAll(log);
        if (!testutil::RequestSent(log)) {
            EXPECT_FALSE(ended.bySignal) << ended.errors;
            EXPECT_EQ(ended.code, 0) << ended.errors;
            EXPECT_TRUE(fs::exists(dir.file("out.pdf")));
            break;
        }
        const std::string taken = testutil::readAll(log);
        EXPECT_TRUE(ended.bySignal) << taken << ended.errors;
        EXPECT_EQ(ended.code, taken.find("SIGINT handled (request") != std::string::npos ||
                                      taken.find("SIGINT by default (request") != std::string::npos
                                  ? SIGINT
                                  : SIGTERM)
            << taken << ended.errors;
        EXPECT_FALSE(fs::exists(dir.file("out.pdf"))) << taken;
        ASSERT_LT(moment, 50);
    }
    // The platform's handlers in place and taken away, the start anew.
    EXPECT_GE(moment, 5);
}

// The generator reads a script of any length its run can use (past the
// design program's bound of 8 MiB); a script or a file it includes that is
// larger than its bound (64 MiB), or that is there but no file (a folder, a
// named pipe, a link to a device), is not read, and the run makes no report
// from what is left: it says which file and what it is, and the old
// document stays. An include that is not there at all is passed over.
TEST(FolivexProgram, AFileOfTheReportThatIsNotReadMakesNoReport)
{
    std::string longLines;  // 9 MB
    for (int i = 0; i < 9000; ++i)
        longLines += std::string(1000, 'x') + "\n";
    enum Entry { File, Fifo, Folder, ZeroLink, Nothing };
    struct Case {
        const char* what;
        std::string padding;      // lines of a group the run never reads
        const char* includeName;  // a file the script includes ("" for none)
        Entry entry;              // what lies at the include's name
        off_t sparseSize;         // the script, or the include, grown to this size (0: as written)
        const char* why;          // "" when the report is made
    } cases[] = {
        {"a long script", "[ ==== 900 ==== ]\n" + longLines, "", File, 0, ""},
        {"a script past the bound", "", "", File, (off_t{64} << 20) + 10,
         "printout.dat\" was not read: it is 67108874 bytes long, more than any report file can be (at most "
         "67108864 bytes, 64 MiB), so it was not read. No report was made."},
        {"the script a named pipe", "", "", Fifo, 0,
         "printout.dat\" was not read: it is a named pipe (FIFO), not a file, so nothing was read from it. No "
         "report was made."},
        {"an include past the bound", "", "data.dat", File, (off_t{64} << 20) + 1,
         "data.dat\" was not read: it is 67108865 bytes long, more than any report file can be"},
        {"an include a named pipe", "", "data.dat", Fifo, 0,
         "data.dat\" was not read: it is a named pipe (FIFO), not a file, so nothing was read from it. No report "
         "was made."},
        {"an include a folder", "", "data.dat", Folder, 0,
         "data.dat\" was not read: it is a folder, not a file, so nothing was read from it. No report was made."},
        {"an include a link to a device", "", "data.dat", ZeroLink, 0,
         "data.dat\" was not read: it is a symbolic link to \"/dev/zero\", a character device, not a file, so "
         "nothing was read from it. No report was made."},
        {"an include that is not there", "", "data.dat", Nothing, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        makeProgramFolder(dir.path(), false);
        std::string script = "[ ==== 1 ==== ]\n101;0\n308;100\n";
        if (*c.includeName)
            script += "[ ==== 100 ==== ]\n" + std::string(c.includeName) + ";DATA\n";
        script += "[ ==== 201 ==== ]\nPDFBeginDoc(\"out.pdf\")\nPDFTextOut(10; 10; \"made\")\nPDFEndDoc()\n" +
                  c.padding;
        const std::string main = dir.write("printout.dat", script);
        const std::string entry = *c.includeName ? dir.file(c.includeName) : main;
        if (c.entry == File && *c.includeName)
            dir.write(c.includeName, "[ ==== 1 ==== ]\n");
        else if (c.entry != File)
            fs::remove(entry);
        if (c.entry == Fifo)
            ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
        else if (c.entry == Folder)
            fs::create_directory(entry);
        else if (c.entry == ZeroLink)
            fs::create_symlink("/dev/zero", entry);
        if (c.sparseSize > 0) {
            ASSERT_EQ(::truncate(entry.c_str(), c.sparseSize), 0);
        }
        dir.write("out.pdf", "OLD REPORT");
        std::string errors;
        const int status = runFolivex(dir.path(), &errors);
        if (!*c.why) {
            EXPECT_EQ(status, 0) << errors;
            EXPECT_EQ(testutil::readAll(dir.file("out.pdf")).substr(0, 5), "%PDF-");
            continue;
        }
        EXPECT_NE(status, 0);
        EXPECT_NE(errors.find(c.why), std::string::npos) << errors;
        EXPECT_EQ(testutil::readAll(dir.file("out.pdf")), "OLD REPORT");
    }
}

// A picture the script draws that is a named pipe makes no report: the
// run names it, ends with a non-zero status at once (it never waits at the
// pipe) and the old document stays.
TEST(FolivexProgram, APictureThatIsANamedPipeMakesNoReport)
{
    testutil::TempDir dir;
    makeProgramFolder(dir.path(), false);
    dir.write("printout.dat", "[ ==== 1 ==== ]\n101;0\n[ ==== 201 ==== ]\nPDFBeginDoc(\"out.pdf\")\n"
                              "PDFDrawImage(1; 2; 30; 40; \"pic.bmp\"; 2)\nPDFEndDoc()\n");
    ASSERT_EQ(::mkfifo(dir.file("pic.bmp").c_str(), 0600), 0);
    dir.write("out.pdf", "OLD REPORT");
    std::string errors;
    EXPECT_NE(runFolivex(dir.path(), &errors), 0);
    EXPECT_NE(errors.find("The picture \"" + dir.file("pic.bmp") +
                          "\" was not read: it is a named pipe (FIFO), not a file, so nothing was read from it. "
                          "No report was made."),
              std::string::npos)
        << errors;
    EXPECT_EQ(testutil::readAll(dir.file("out.pdf")), "OLD REPORT");
}

// A document the script names is never the generator itself, its script
// or a folder: the run ends with an error naming the document, and each
// stays as it was; a document beside them is written.
TEST(FolivexProgram, ADocumentNeverReplacesTheGeneratorsOwnFiles)
{
    struct Case {
        std::string document;
        std::string why;  // "" when written
    } cases[] = {
        {"folivex", "is not written: it is the report generator itself."},
        {"printout.dat", "is not written: it is the report generator's script."},
        {"adir", "is not written: it names a folder."},
        {"report.pdf", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        testutil::TempDir dir;
        makeProgramFolder(dir.path(), false);
        fs::create_directories(dir.file("adir"));
        const std::string script = "[ ==== 1 ==== ]\n101;0\n102;2000000\n[ ==== 201 ==== ]\nPDFBeginDoc(\"" +
                                   c.document + "\")\nPDFTextOut(10;10;\"x\")\nPDFEndDoc()\n";
        dir.write("printout.dat", script);
        const std::string program = testutil::readAll(dir.file("folivex"));
        std::string errors;
        const int status = runFolivex(dir.path(), &errors);
        EXPECT_EQ(testutil::readAll(dir.file("folivex")), program);
        EXPECT_EQ(testutil::readAll(dir.file("printout.dat")), script);
        EXPECT_TRUE(fs::is_directory(dir.file("adir")));
        if (c.why.empty()) {
            EXPECT_EQ(status, 0) << errors;
            EXPECT_EQ(testutil::readAll(dir.file(c.document)).substr(0, 5), "%PDF-");
        } else {
            EXPECT_NE(status, 0);
            EXPECT_NE(errors.find(c.document + " " + c.why), std::string::npos) << errors;
        }
    }
}

// Where the generator lies in a program folder, no document replaces the
// program folder's own files or its data folder's, and no document lies in
// the program folder at all; the generator's own preview in its folder is
// written as always.
TEST(FolivexProgram, ADocumentNeverReplacesTheProgramFoldersFiles)
{
    testutil::TempDir home;
    fs::create_directories(home.file("Folivex"));
    fs::create_directories(home.file("EC5_EN"));
    home.write("subfolder.dat", "[ ==== 11 ==== ]\nEC5_EN\n");
    home.write("veltrano", "PROGRAM");
    home.write("libvelviews.so", "LIBRARY");
    home.write("EC5_EN/lang001.dat", "LANGUAGE");
    home.write("EC5_EN/Material001.dat", "MATERIAL");
    makeProgramFolder(home.file("Folivex"), false);
    struct Case {
        std::string document;
        std::string why;  // "" when written
    } cases[] = {
        {home.file("veltrano"), "it is one of the program's own files."},
        {home.file("libvelviews.so"), "it is one of the program's own files."},
        {home.file("EC5_EN/Material001.dat"), "it lies in the data folder EC5_EN"},
        {home.file("EC5_EN/new.pdf"), "it lies in the data folder EC5_EN"},
        {home.file("Folivex/Printout1.pdf"), ""},
        {home.file("report.pdf"), "it lies in the program folder"},
        {home.file("fileautomation1.dat"), "it lies in the program folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const std::string before = testutil::readAll(c.document);
        home.write("Folivex/printout.dat", "[ ==== 1 ==== ]\n101;0\n102;2000000\n[ ==== 201 ==== ]\nPDFBeginDoc(\"" +
                                               c.document + "\")\nPDFTextOut(10;10;\"x\")\nPDFEndDoc()\n");
        std::string errors;
        const int status = runFolivex(home.file("Folivex"), &errors);
        if (c.why.empty()) {
            EXPECT_EQ(status, 0) << errors;
            EXPECT_EQ(testutil::readAll(c.document).substr(0, 5), "%PDF-");
        } else {
            EXPECT_NE(status, 0);
            EXPECT_NE(errors.find("is not written: " + c.why), std::string::npos) << errors;
            EXPECT_EQ(testutil::readAll(c.document), before);
        }
    }
}

// On a full disk (a small file system of its own, as root) the old PDF
// stays as it was and the generator ends with an error that says why.
TEST(FolivexProgram, AFullDiskKeepsTheOldPdfAndEndsWithAnError)
{
    testutil::TempDir dir, disk;
    if (::mount("tmpfs", disk.path().c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs mounts here (not root)";
    makeProgramFolder(dir.path(), false);
    const std::string old = disk.write("old.pdf", std::string(20000, 'o'));
    disk.write("filler", std::string(256 * 1024 - 20000 - 16384, 'f'));
    std::string script = "[ ==== 1 ==== ]\n101;0\n102;2000000\n[ ==== 201 ==== ]\nPDFBeginDoc(\"" + old + "\")\n";
    for (int page = 0; page < 30; ++page) {
        if (page > 0)
            script += "PDFNewPage()\n";
        for (int line = 0; line < 60; ++line)
            script += "PDFTextOut(10; " + std::to_string(10 + line * 4) + "; \"page " + std::to_string(page) +
                      " line " + std::to_string(line) + " lorem ipsum dolor sit amet consectetur\")\n";
    }
    dir.write("printout.dat", script + "PDFEndDoc()\n");
    std::string errors;
    const int status = runFolivex(dir.path(), &errors);
    const std::string after = testutil::readAll(old);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(disk.path()))
        ++entries;
    ::umount(disk.path().c_str());
    EXPECT_NE(status, 0);
    EXPECT_NE(errors.find("old.pdf could not be written: No space left on device"), std::string::npos) << errors;
    EXPECT_EQ(after, std::string(20000, 'o'));
    EXPECT_EQ(entries, 2);  // the old PDF and the filler: no temporary file
}

} // namespace

namespace {

// Scripts that would run without end or fill the memory; each is stopped
// within its bounds with a message naming the cause, and writes no PDF.
struct HostileScript {
    const char* fixture;
    int status;             // the program's exit status
    const char* message;    // found in the standard error ("" for no error)
    const char* noFile;     // a file that must not be written
};

class FolivexHostileScript : public ::testing::TestWithParam<HostileScript> {};

TEST_P(FolivexHostileScript, EndsWithinItsBounds)
{
    const HostileScript& c = GetParam();
    testutil::TempDir dir;
    makeProgramFolder(dir.path(), false);
    fs::copy_file(testutil::fixture(std::string("folivex/hostile/") + c.fixture), dir.file("printout.dat"));
    std::string errors;
    EXPECT_EQ(runFolivex(dir.path(), &errors), c.status) << errors;
    if (*c.message)
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    else
        EXPECT_EQ(errors.find("Folivex:"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir.file(c.noFile)));
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / c.noFile));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FolivexHostileScript,
    ::testing::Values(
        // A NUL byte in an assigned name: the assignment is passed over
        // (before, every step added a variable and rebuilt the name index),
        // and the endless loop meets the step limit.
        HostileScript{"nul-in-variable-name.dat", 1,
                      "Folivex: The report script passed its step limit of 20000 steps at line 1 of group 201 in "
                      "printout.dat. The report was stopped.",
                      "out.pdf"},
        // A loop longer than the step limit after the document began: what
        // was drawn before it is no whole report, and no PDF is written.
        HostileScript{"endless-loop-after-drawing.dat", 1,
                      "Folivex: The report script passed its step limit of 2000 steps at line 5 of group 201 in "
                      "printout.dat. The report was stopped.",
                      "out.pdf"},
        // A step limit of 2147483647 and an endless loop of text output:
        // the limit is lowered to its ceiling and the run stops when the
        // PDF table is full.
        HostileScript{"endless-text-output.dat", 1, "more than 200000 PDF commands", "out.pdf"},
        // A text doubled 40 times: stopped at a million characters.
        HostileScript{"string-doubling.dat", 1, "a text may hold at most 1000000 characters", "out.pdf"},
        HostileScript{"name-out-of-folder.dat", 1, "\"../outside.pdf\", which lies outside the report folder",
                      "outside.pdf"}));

TEST(FolivexProgram, CoordinatesBeyondAnyPageAreLeftOutAndThePdfStaysWhole)
{
    testutil::TempDir dir;
    makeProgramFolder(dir.path(), false);
    fs::copy_file(testutil::fixture("folivex/hostile/far-coordinates.dat"), dir.file("printout.dat"));
    ASSERT_EQ(runFolivex(dir.path()), 0);
    int status = 0;
    const std::string text = testutil::capture("pdftotext " + quoted(dir.file("far.pdf")) + " - 2>&1", &status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("on the page"), std::string::npos) << text;
    EXPECT_EQ(text.find("far"), std::string::npos) << text;
    EXPECT_EQ(text.find("Syntax"), std::string::npos) << text;
}

} // namespace
