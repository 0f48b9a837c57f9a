// File automation end to end: the built program is started as a calling
// program would start it, offscreen, on a copy of the shipped data folder;
// calls are written into the automation folder and the answers awaited.
#include "testapp.h"
#include "CSVTiedosto.h"
#include "CommandLine.h"
#include "InstanceFile.h"
#include "ProjektiVektori.h"
#include "testutil.h"
#include "TextParsing.h"
#include "textfile.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Program = BuiltProgram;

std::string Call(const std::string& jobs)
{
    return "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Test caller\n[ ==== 21 ==== ]\n" + jobs
        + "[ ==== 301 ==== ]\n1\n[ ==== 3001 ==== ]\nkept\n[ ==== 999 ==== ]\n";
}

// A call that the program ended without answering stays whole in its file
// and has no answer; with instanceGone, the program's instance file is
// gone too.
void ExpectCallLeftUnanswered(const Program& program, const std::string& call, bool instanceGone = true)
{
    EXPECT_EQ(testutil::readAll(program.home.file("fileautomation/call1.dat")), call);
    EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/answer1.dat")));
    if (instanceGone) {
        EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
    }
}

TEST(FileAutomation, CallIsReadDeletedAnsweredAndTheProgramCloses)
{
    Program program({"fileautom"});
    program.WriteCall("fileautomation", 1, Call("501\n999\n"));
    ASSERT_TRUE(program.Start());
    const auto answer = program.WaitForAnswer("fileautomation", 1);
    ASSERT_FALSE(answer.empty());
    const std::vector<std::string> expected = {
        "VELTRANO DATA EXCHANGE", "1", "2", "[ ==== 11 ==== ]", "1=Test caller", "[ ==== 21 ==== ]", "501", "999",
        "[ ==== 301 ==== ]", "1", "[ ==== 3001 ==== ]", "kept", "[ ==== 999 ==== ]"};
    EXPECT_EQ(answer, expected);
    EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
}

TEST(FileAutomation, CallWithoutJobsIsAnswered)
{
    Program program({"fileautom", "1"});
    program.WriteCall("fileautomation", 1, Call(""));
    ASSERT_TRUE(program.Start());
    const auto answer = program.WaitForAnswer("fileautomation", 1);
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[0], "VELTRANO DATA EXCHANGE");
    EXPECT_EQ(answer[1], "1");
    EXPECT_EQ(answer[2], "2");
    EXPECT_EQ(answer.back(), "[ ==== 999 ==== ]");
    // The program keeps running (no close job); it holds instance number 1.
    EXPECT_TRUE(textfile::exists(program.home.file(instancefile::FileName(1))));
    EXPECT_EQ(program.process.state(), QProcess::Running);
    // Asked to end, it closes without questions and frees its number.
    program.process.terminate();
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
}

// The libraries mapped into a running process, one path per line.
std::string MappedFiles(qint64 pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string text, line;
    while (std::getline(maps, line))
        text += line + "\n";
    return text;
}

// The total processor time of a process so far and whether its main thread
// sleeps; false when it is gone.
bool ProcessTimes(qint64 pid, unsigned long long& ticks, bool& sleeping)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return false;
    // After the name in parentheses: state, then utime and stime as fields
    // 12 and 13 from there.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 0; i < 13 && fields >> field; ++i) {
        if (i == 0)
            sleeping = field == "S";
        else if (i == 11)
            utime = std::stoull(field);
        else if (i == 12)
            stime = std::stoull(field);
    }
    ticks = utime + stime;
    return true;
}

// Waits until the window program has taken the program's place (Qt's
// widgets mapped) and its start is over: it sleeps, using no processor
// time, for half a second. False after the timeout (times TimeScale), or
// once the program has ended (nothing mapped).
bool WaitUntilTheWindowProgramWaits(qint64 pid)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Scaled(20000));
    for (std::string mapped = MappedFiles(pid); mapped.find("libQt6Widgets") == std::string::npos;
         mapped = MappedFiles(pid)) {
        if (mapped.empty() || std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    unsigned long long last = ~0ull;
    int quiet = 0;
    while (quiet < 5) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        unsigned long long ticks = 0;
        bool sleeping = false;
        if (!ProcessTimes(pid, ticks, sleeping) || MappedFiles(pid).empty())
            return false;
        quiet = sleeping && ticks == last ? quiet + 1 : 0;
        last = ticks;
    }
    return true;
}

// An automation start answers without the window's chart and PDF modules
// (nor Qt's OpenGL, which the chart needs): they come with the first chart
// or PDF a page shows, in the library of those views. A call that designs
// a floor beam, answered (by the program a user starts, which loads no
// window library at all), leaves none of them in the window program that
// then takes its place and shows the model, nor Qt SVG and the
// image-format plugins (the menu bar's own icon is read by Qt's built-in
// PNG reader).
TEST(FileAutomation, FirstAnswerLoadsNoChartPdfOrSvgModule)
{
    Program program({"fileautom"});
    program.WriteCall("fileautomation", 1,
                      "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Test caller\n[ ==== 21 ==== ]\n"
                      "101\n1\n301\n502\n[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n"
                      "[ ==== 301 ==== ]\n3\n11\n[ ==== 999 ==== ]\n");
    ASSERT_TRUE(program.Start());
    const auto answer = program.WaitForAnswer("fileautomation", 1);
    ASSERT_GE(answer.size(), 5u);
    EXPECT_EQ(answer[4], "3\t= 45x245");
    ASSERT_EQ(program.process.state(), QProcess::Running);
    // The window program has taken the program's place once Qt is mapped;
    // its first showing then runs at once.
    std::string maps;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Scaled(20000));
    while ((maps = MappedFiles(program.process.processId())).find("libQt6Widgets") == std::string::npos &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(maps.find("libQt6Widgets"), std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    maps = MappedFiles(program.process.processId());
    for (const char* module : {"libQt6Charts", "libQt6Pdf", "libQt6OpenGL", "libvelviews", "libQt6Svg",
                               "plugins/imageformats/"})
        EXPECT_EQ(maps.find(module), std::string::npos) << module;
    program.process.terminate();
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
}

TEST(FileAutomation, PollingReadsTheNextCalls)
{
    Program program({"fileautom"});
    program.WriteCall("fileautomation", 1, Call("502\n601\n"));
    ASSERT_TRUE(program.Start());
    const auto first = program.WaitForAnswer("fileautomation", 1);
    ASSERT_FALSE(first.empty());
    // The compact answer keeps the head lines, the queries and the groups
    // above 3000.
    const std::vector<std::string> compact = {"VELTRANO DATA EXCHANGE", "1", "2", "[ ==== 301 ==== ]", "1",
                                              "[ ==== 3001 ==== ]", "kept", "[ ==== 999 ==== ]"};
    EXPECT_EQ(first, compact);
    program.WriteCall("fileautomation", 2, Call("501\n999\n"));
    const auto second = program.WaitForAnswer("fileautomation", 2);
    ASSERT_GE(second.size(), 3u);
    EXPECT_EQ(second[2], "2");
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
}

TEST(FileAutomation, WorkerReadsItsOwnFolder)
{
    Program program({"fileautom3"});
    program.WriteCall("fileautomation3", 1, Call("501\n999\n"));
    ASSERT_TRUE(program.Start());
    const auto answer = program.WaitForAnswer("fileautomation3", 1);
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[2], "2");
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
    // A worker copy never writes the project list.
    EXPECT_FALSE(textfile::exists(program.home.file("EC5_EN/projects.dat")));
}

TEST(FileAutomation, DamagedDataFolderAnswersWithErrorLinesAndEnds)
{
    Program program({"fileautom"});
    std::filesystem::remove(program.home.file("EC5_EN/model001.dat"));
    program.WriteCall("fileautomation", 1, Call("501\n999\n"));
    ASSERT_TRUE(program.Start());
    const auto answer = program.WaitForAnswer("fileautomation", 1);
    ASSERT_FALSE(answer.empty());
    // The query group gets the error line; nothing of the call was run.
    const std::vector<std::string> expected = {
        "VELTRANO DATA EXCHANGE", "1", "2", "[ ==== 301 ==== ]", "1",
        "390\t=EC5_EN/model001.dat: is missing; it holds the structure types, load types and settings.",
        "[ ==== 3001 ==== ]", "kept", "[ ==== 999 ==== ]"};
    EXPECT_EQ(answer, expected);
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.process.exitCode(), 0);
    EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
}

// An interactive start on a damaged data folder shows its box before the
// window; a request to end closes the box and ends the program.
TEST(FileAutomation, RequestToEndClosesTheDamagedDataFolderBox)
{
    Program program({WindowForTestsArgument});
    std::filesystem::remove(program.home.file("EC5_EN/model001.dat"));
    program.process.setProcessChannelMode(QProcess::SeparateChannels);
    ASSERT_TRUE(program.Start());
    // The problem is written to the error output just before the box shows.
    QByteArray errors;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!errors.contains("model001.dat") && std::chrono::steady_clock::now() < end &&
           program.process.state() == QProcess::Running) {
        program.process.waitForReadyRead(1000);
        errors += program.process.readAllStandardError();
    }
    ASSERT_TRUE(errors.contains("model001.dat")) << errors.toStdString();
    ASSERT_EQ(program.process.state(), QProcess::Running) << "the box did not wait for the user";
    program.process.terminate();  // SIGTERM
    ASSERT_TRUE(program.process.waitForFinished(Scaled(30000))) << "the box kept the program from ending";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.process.exitCode(), 0);
}

// Waits until the file exists; false after the timeout.
bool WaitForFile(const std::string& path, int timeoutMs = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Scaled(timeoutMs));
    while (std::chrono::steady_clock::now() < end) {
        if (textfile::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// What the program is doing, for the message of a wait that gave up: its
// state, processor time, where it waits and its memory (from /proc), the
// files of its call folder and the end of what it said on its error output
// (errors, with what it said since added).
std::string WhatTheProgramDoes(Program& program, std::string& errors)
{
    errors += program.process.readAllStandardError().toStdString();
    std::ostringstream out;
    const qint64 pid = program.process.processId();
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (pid <= 0 || !std::getline(stat, text)) {
        out << "the program has ended (exit code " << program.process.exitCode()
            << (program.process.exitStatus() == QProcess::CrashExit ? ", by a signal" : "") << ")";
    } else {
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
        const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
        const auto seconds = [&](std::size_t i) { return i < f.size() ? std::stod(f[i]) / ticks : 0.0; };
        std::string rss;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0 || line.rfind("Threads:", 0) == 0)
                rss += " " + line.substr(0, line.find(':')) + " " + Trim(line.substr(line.find(':') + 1)) + ";";
        out << "the program (pid " << pid << ") is in state " << (f.empty() ? "?" : f[0])
            << " (R runs, S sleeps, D waits on a disk), has used " << seconds(11) + seconds(12)
            << " s of processor time, waits in \"" << testutil::readAll("/proc/" + std::to_string(pid) + "/wchan")
            << "\";" << rss;
    }
    out << " its call folder holds:";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(program.home.file("fileautomation"), error)) {
        std::error_code size;
        out << " " << entry.path().filename().string() << " (" << std::filesystem::file_size(entry.path(), size)
            << " bytes)";
    }
    out << "; instance file " << (textfile::exists(program.home.file(instancefile::FileName(1))) ? "there" : "not there")
        << "; its error output ends: \"" << errors.substr(errors.size() - std::min<std::size_t>(errors.size(), 2000))
        << "\"";
    return out.str();
}

// Waits until done() holds, for as long as the program works on: the wait
// ends (false) only when the program has ended, when it has slept for
// stillMs without using any processor time (it waits for something that
// does not come), or after mostMs in all, far beyond any start on a machine
// whose every core is busy. A program that is slow because it is given
// little of the machine is waited for. errors collects its error output.
bool WaitWhileTheProgramWorks(Program& program, const std::function<bool()>& done, std::string& errors,
                              int stillMs = 30000, int mostMs = 900000)
{
    const auto start = std::chrono::steady_clock::now();
    auto lastMove = start;
    unsigned long long last = ~0ull;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start > std::chrono::milliseconds(Scaled(mostMs)))
            return false;
        unsigned long long ticks = 0;
        bool sleeping = false;
        if (program.process.state() != QProcess::Running ||
            !ProcessTimes(program.process.processId(), ticks, sleeping))
            return done();
        if (ticks != last || !sleeping)
            lastMove = now;
        else if (now - lastMove > std::chrono::milliseconds(Scaled(stillMs)))
            return false;
        last = ticks;
        // Waiting for its end reads its error output too.
        if (program.process.waitForFinished(100))
            return done();
        errors += program.process.readAllStandardError().toStdString();
    }
    return true;
}

// A request to end is honoured by the program's own close also where a
// call keeps the window minimised (job 602) and the program polls for the
// next call (job 601): the close asks nothing and is not kept by the
// caller's wish, the project list is saved, the instance file removed, and
// nothing is said, least of all of an X server where no display is in use.
TEST(FileAutomation, RequestToEndClosesAWindowThatACallKeepsMinimised)
{
    for (const int request : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(request == SIGTERM ? "SIGTERM" : "SIGHUP");
        Program program({"fileautom"});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        program.WriteCall("fileautomation", 1, Call("602\n502\n601\n"));
        ASSERT_TRUE(program.Start());
        ASSERT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
        ASSERT_TRUE(WaitForFile(program.home.file(instancefile::FileName(1))));
        const std::string projects = program.home.file("EC5_EN/projects.dat");
        ASSERT_FALSE(textfile::exists(projects));
        ::kill(static_cast<pid_t>(program.process.processId()), request);
        // A bound far above the tenth of a second the close takes.
        ASSERT_TRUE(program.process.waitForFinished(Scaled(10000)));
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(program.process.exitCode(), 0) << errors;
        EXPECT_EQ(errors.find("X server"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("asked to end"), std::string::npos) << errors;
        EXPECT_TRUE(textfile::exists(projects));
        EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
    }
}

namespace {

// The error line that ends the answer of a call a request to end stopped:
// it names the first job that did not run, by its code and row.
void ExpectStopLine(const std::string& line)
{
    const std::string code = line.substr(0, line.find('\t'));
    EXPECT_EQ(line.rfind(code + "\t=The call was stopped by a request to end before job " + code + " (row ", 0), 0u)
        << line;
    EXPECT_NE(line.find("did not run, so the call is not done; this answer is the call as it stood at job 503"),
              std::string::npos)
        << line;
}

// Runs a call of the beam B1 whose jobs build the beam (job 101), copy the
// answer to "started.txt" (job 503) and then run the given jobs, and asks
// the program to end (SIGTERM) once the copy is there and pauseMs more
// have passed: the program ends normally.
void StopALongCall(Program& program, const std::string& jobs, int pauseMs)
{
    program.WriteCall("fileautomation", 1,
                      "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Test caller\n[ ==== 21 ==== ]\n"
                      "101\n1\n503=started.txt\n" + jobs +
                          "[ ==== 101 ==== ]\n1=1\n21=Beam B1\n50=C24\n51=45x245\n101=1\n111=4200\n131=600\n"
                          "201=0.5\n202=0.5\n204=2.0\n[ ==== 301 ==== ]\n11\n[ ==== 999 ==== ]\n");
    ASSERT_TRUE(program.Start());
    // The copy is written while the call runs: the jobs after it are to come.
    ASSERT_TRUE(WaitForFile(program.home.file("started.txt"), 60000));
    EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/answer1.dat")));
    if (pauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    program.process.terminate();  // SIGTERM
    ASSERT_TRUE(program.process.waitForFinished(Scaled(30000))) << "the running call was not stopped";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
}

} // namespace


// A request to end is honoured between two jobs of a running call. The call
// builds a beam (job 101), then job 503 copies the answer to "started.txt":
// the test sees that copy appear while the call is running, and only then
// asks the program to end. What follows is a long list of pairs, a design
// run (job 1) and a 503 whose name is refused ("../"), which adds one error
// line to the answer; run whole, the list would take minutes. The answer
// written at the end therefore counts the pairs that ran: fewer than all of
// them shows the run stopped between jobs, not after the call, and its last
// line says which job did not run.
TEST(FileAutomation, RequestToEndStopsALongCallBetweenJobs)
{
    constexpr int pairs = 200000;
    std::string jobs;
    for (int i = 0; i < pairs; ++i)
        jobs += "1\n503=../refused.txt\n";
    Program program({"fileautom"});
    StopALongCall(program, jobs, 0);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
    // The answer on disk is whole, and no temporary file is left beside it.
    std::vector<std::string> answer;
    ASSERT_EQ(textfile::readLines(program.home.file("fileautomation/answer1.dat"), answer), 0);
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[0], "VELTRANO DATA EXCHANGE");
    EXPECT_EQ(answer.back(), "[ ==== 999 ==== ]");
    for (const auto& entry : std::filesystem::directory_iterator(program.home.file("fileautomation")))
        EXPECT_EQ(entry.path().filename(), "answer1.dat");
    // Each pair that ran left its error line; the run ended well before the
    // last pair, and the last line says so, naming the first job that did
    // not run.
    CSVTiedosto table;
    table.LoadFromStrings(answer);
    const int refused = table.GetRowCount(3900) - 1;
    ASSERT_GE(refused, 0);
    for (int r = 1; r <= refused; ++r)
        EXPECT_EQ(table.GetRow(3900, r).rfind("503\t=", 0), 0u) << table.GetRow(3900, r);
    EXPECT_LT(refused, pairs);
    ExpectStopLine(table.GetRow(3900, refused + 1));
}

// A call stopped by a request to end between two answer jobs is answered as
// the last answer job that ran left it, without what a later job added. The
// list repeats a job 711 whose value is refused (it adds an error line), a
// design run and a job 503 whose name is refused (it adds an error line of
// its own, then answers): the answer's error lines are therefore pairs of a
// 711 line and a 503 line, the last one a 503 line, however far the call
// ran before the request came, followed by the line that says where the
// call stopped.
TEST(FileAutomation, ACallStoppedBetweenAnswerJobsIsAnsweredAsTheLastOneLeftIt)
{
    constexpr int rounds = 100000;
    std::string jobs;
    for (int i = 0; i < rounds; ++i)
        jobs += "711=x\n1\n503=../refused.txt\n";
    Program program({"fileautom"});
    // Some rounds run before the request.
    StopALongCall(program, jobs, 200);
    if (HasFatalFailure())
        return;
    std::vector<std::string> answer;
    ASSERT_EQ(textfile::readLines(program.home.file("fileautomation/answer1.dat"), answer), 0);
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[2], "2");
    EXPECT_EQ(answer.back(), "[ ==== 999 ==== ]");
    EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
    CSVTiedosto table;
    table.LoadFromStrings(answer);
    // Behind the jobs' lines, the line of the stop.
    const int lines = table.GetRowCount(3900) - 1;
    ASSERT_GE(lines, 0);
    EXPECT_EQ(lines % 2, 0) << "the last error line is " << table.GetRow(3900, lines);
    for (int r = 1; r <= lines; ++r)
        EXPECT_EQ(table.GetRow(3900, r).rfind(r % 2 == 1 ? "711\t=" : "503\t=", 0), 0u) << table.GetRow(3900, r);
    EXPECT_LT(lines, 2 * rounds);
    ExpectStopLine(table.GetRow(3900, lines + 1));
}

// A request to end while the program a user starts runs a long first call
// itself (every job works on the model alone) stops the call before its
// next job, as the window program would: the program ends without starting
// the window program, the call stays unanswered in its file for the next
// start, and the instance file is gone. Run whole, the call would take
// minutes.
TEST(FileAutomation, RequestToEndStopsALongFirstCallBeforeTheWindowProgramStarts)
{
    std::string jobs = "101\n";
    for (int i = 0; i < 200000; ++i)
        jobs += "1\n";
    const std::string call = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n" + jobs +
                             "301\n502\n999\n[ ==== 101 ==== ]\n1=1\n50=C24\n51=70x245\n101=1\n111=4200\n"
                             "[ ==== 301 ==== ]\n11\n[ ==== 999 ==== ]\n";
    Program program({"fileautom"});
    program.process.setProcessChannelMode(QProcess::SeparateChannels);
    program.WriteCall("fileautomation", 1, call);
    ASSERT_TRUE(program.Start());
    // The instance number is taken just before the jobs run.
    ASSERT_TRUE(WaitForFile(program.home.file(instancefile::FileName(1)), 120000));
    program.process.terminate();  // SIGTERM
    ASSERT_TRUE(program.process.waitForFinished(30000)) << "the running first call was not stopped";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_EQ(program.process.readAllStandardError().toStdString(), "");
    ExpectCallLeftUnanswered(program, call);
}

// A call at the bound of a call's size (64 MiB of empty lines, some 67
// million lines, every one of them answered back) asked to end while it
// is handled: the program ends, and either the whole answer is there and
// the call gone, or no answer and the call file whole, for the caller to
// send again.
TEST(FileAutomation, RequestToEndDuringAHugeCallLeavesTheAnswerOrTheCall)
{
    const std::string head = "VELTRANO DATA EXCHANGE\n1\n1\n";
    const std::string call = head + std::string((std::size_t{64} << 20) - head.size(), '\n');
    Program program({"fileautom"});
    program.process.setProcessChannelMode(QProcess::SeparateChannels);
    program.WriteCall("fileautomation", 1, call);
    ASSERT_TRUE(program.Start());
    // The instance number is taken once the call is read, just before it
    // runs: however long the reading takes on a busy machine, the test
    // waits for it while the program works.
    std::string errors;
    const std::string instance = program.home.file(instancefile::FileName(1));
    ASSERT_TRUE(WaitWhileTheProgramWorks(program, [&] { return textfile::exists(instance); }, errors))
        << "no instance file: " << WhatTheProgramDoes(program, errors);
    program.process.terminate();  // SIGTERM
    ASSERT_TRUE(WaitWhileTheProgramWorks(
        program, [&] { return program.process.state() == QProcess::NotRunning; }, errors))
        << "the huge call was not stopped: " << WhatTheProgramDoes(program, errors);
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << WhatTheProgramDoes(program, errors);
    const std::string answerFile = program.home.file("fileautomation/answer1.dat");
    if (textfile::exists(answerFile)) {
        EXPECT_EQ(testutil::readAll(answerFile), "VELTRANO DATA EXCHANGE\n1\n2\n" +
                                                     std::string(call.size() - head.size(), '\n') +
                                                     "[ ==== 999 ==== ]\n");
        EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
    } else {
        EXPECT_TRUE(testutil::readAll(program.home.file("fileautomation/call1.dat")) == call)
            << "the call file is not the call";
    }
    EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
}

// A copy killed while it wrote a file leaves its temporary file beside the
// target; the next start removes it from the folders the program writes
// to. A temporary file of a writer still running (here this test, and one
// that holds its file's lock as a writer of another pid namespace does),
// a name that only looks like one (a user's) and every file in a folder the
// program does not write to stay.
TEST(FileAutomation, TemporaryFilesOfEndedWritesAreRemovedAtTheNextStart)
{
    Program program({"fileautom"});
    const long ended = testutil::EndedProcessId();
    std::filesystem::create_directories(program.home.file("fileautomation"));
    std::filesystem::create_directories(program.home.file("mydocs"));
    const std::vector<std::string> leftovers = {
        "fileautomation/" + testutil::TemporaryNameOf("answer1.dat", ended, 4711),
        "EC5_EN/" + testutil::TemporaryNameOf("projects.dat", ended, 4711),
        "Folivex/" + testutil::TemporaryNameOf("results.dat", ended, 4711),
        testutil::TemporaryNameOf("autosave.tmp", ended, 4711),
    };
    const std::string held = "fileautomation/" + testutil::TemporaryNameOf("answer2.dat", 1, 4711);
    const std::vector<std::string> kept = {
        "fileautomation/" + textfile::temporaryName("answer1.dat"),
        held,
        "mydocs/" + testutil::TemporaryNameOf("notes.txt", ended, 4711),
        "fileautomation/.answer1.dat.tmp-" + std::to_string(ended) + "-4711-aaaaaa",
        "fileautomation/c.tmp",
        "fileautomation/answer1.dat.tmpAbCdEf",
        "EC5_EN/sections.tmp-" + std::to_string(ended) + "-4711-eeeeee",
    };
    for (const auto& name : leftovers)
        program.home.write(name, "part of a file\n");
    for (const auto& name : kept)
        program.home.write(name, "another program's file\n");
    const int lock = ::open(program.home.file(held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    program.WriteCall("fileautomation", 1, Call("501\n999\n"));
    ASSERT_TRUE(program.Start());
    ASSERT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
    ASSERT_TRUE(program.process.waitForFinished(20000));
    ::close(lock);
    for (const auto& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(program.home.file(name))) << name;
    for (const auto& name : kept)
        EXPECT_EQ(testutil::readAll(program.home.file(name)), "another program's file\n") << name;
}

TEST(FileAutomation, InstanceFileOfAKilledCopyIsReused)
{
    Program program({"fileautom"});
    program.WriteCall("fileautomation", 1, Call(""));
    ASSERT_TRUE(program.Start());
    ASSERT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
    const std::string first = program.home.file(instancefile::FileName(1));
    ASSERT_TRUE(textfile::exists(first));
    program.process.kill();  // SIGKILL: the file stays behind
    ASSERT_TRUE(program.process.waitForFinished(Scaled(15000)));
    ASSERT_TRUE(textfile::exists(first));

    std::filesystem::remove(program.home.file("fileautomation/answer1.dat"));
    program.WriteCall("fileautomation", 1, Call(""));
    ASSERT_TRUE(program.Start());
    ASSERT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
    // The new copy took number 1 over; it names the new process.
    EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(2))));
    EXPECT_NE(testutil::readAll(first).find(std::to_string(program.process.processId()) + ";"), std::string::npos);
    program.process.terminate();
    ASSERT_TRUE(program.process.waitForFinished(Scaled(15000)));
    EXPECT_FALSE(textfile::exists(first));
}

TEST(FileAutomation, EmptyFirstCallFileIsReadAgainAtTheNextPoll)
{
    Program program({"fileautom"});
    // The caller has created the call file but not written it yet.
    std::filesystem::create_directories(program.home.file("fileautomation"));
    program.home.write("fileautomation/call1.dat", "");
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(WaitForFile(program.home.file(instancefile::FileName(1))));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(textfile::exists(program.home.file("fileautomation/call1.dat")));
    program.WriteCall("fileautomation", 1, Call("501\n999\n"));
    const auto answer = program.WaitForAnswer("fileautomation", 1);
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[2], "2");
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
    EXPECT_EQ(program.process.exitCode(), 0);
}

} // namespace

namespace {

// A calculation call: group 101 builds a one-span floor beam of C24 45 x 245
// from job parameters (101 spans, 111 span, 131 spacing, 201 dead, 202
// partition and 204 imposed area loads in kN/m2, 504 = 0 deflection check
// off, 505 = 0 vibration check off), then the jobs run it and ask group 301.
std::string CalculationCall(const std::string& material, const std::string& extraParameters,
                            const std::string& jobs = "101\n1\n301\n501\n999\n")
{
    return "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Test caller\n[ ==== 21 ==== ]\n" + jobs +
           "[ ==== 101 ==== ]\n1=1\n21=Beam B1\n50=" + material +
           "\n51=45x245\n101=1\n111=4200\n131=600\n201=0.5\n202=0.5\n204=2.0\n504=0\n505=0\n" + extraParameters +
           "[ ==== 301 ==== ]\n1\n3\n5\n6\n11\n[ ==== 999 ==== ]\n";
}

// The answer rows of group 301, from the answer read as a group file.
std::vector<std::string> QueryRows(const std::vector<std::string>& answer)
{
    CSVTiedosto table;
    table.LoadFromStrings(answer);
    std::vector<std::string> rows;
    for (int r = 1; r <= table.GetRowCount(301); ++r)
        rows.push_back(table.GetRow(301, r));
    return rows;
}

std::vector<std::string> RunCall(const std::string& call)
{
    Program program({"fileautom", "1"});
    program.WriteCall("fileautomation", 1, call);
    if (!program.Start())
        return {};
    auto answer = program.WaitForAnswer("fileautomation", 1, 60000);
    EXPECT_TRUE(program.process.waitForFinished(Scaled(30000))) << "the close job did not end the program";
    return answer;
}

} // namespace

// The floor beam set up by a call and designed: bending governs (deflection
// and vibration checks off). By hand, EN 338 C24 (fm,k 24 N/mm2, density
// 420 kg/m3), service class 1, imposed load medium term: kmod 0.8, gamma M 1.3;
//   self weight g0 = 45 x 245 x 420e-9 x 9.81 = 0.04543 N/mm
//   w = 1.35 (g0 + 0.5 x 0.6) + 1.35 x 0.5 x 0.6 + 1.5 x 2.0 x 0.6 = 2.6713 N/mm
//   M = w L^2 / 8 at L = 4200 mm: 5.890e6 Nmm
//   W fm,d = 45 x 245^2 / 6 x 0.8 x 24 / 1.3 = 6.6489e6 Nmm  ->  88.6 %
TEST(FileAutomation, CalculationCallAnswersTheTotalUtilisationWorkedByHand)
{
    const double b = 45.0, h = 245.0, L = 4200.0;
    const double selfWeight = b * h * 420e-9 * 9.81;
    const double w = 1.35 * (selfWeight + 0.5 * 0.6) + 1.35 * 0.5 * 0.6 + 1.5 * 2.0 * 0.6;
    const double total = 100.0 * (w * L * L / 8.0) / (b * h * h / 6.0 * 0.8 * 24.0 / 1.3);
    ASSERT_NEAR(total, 88.6, 0.05);

    const auto answer = RunCall(CalculationCall("C24", ""));
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[2], "2");
    const auto rows = QueryRows(answer);
    ASSERT_EQ(rows.size(), 5u) << testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "1\t= 2");  // rectangle family
    EXPECT_EQ(rows[1], "3\t= 45x245");
    EXPECT_EQ(rows[2], "5\t= 45.0");
    EXPECT_EQ(rows[3], "6\t= 245.0");
    char expected[32];
    std::snprintf(expected, sizeof expected, "11\t= %.1f", total);
    EXPECT_EQ(rows[4], expected);
}

// Calls whose member cannot be answered normally: the error lines follow the
// answered items; nothing crashes and the close job still ends the program.
TEST(FileAutomation, CalculationCallErrorsAreAnsweredAsNumberedLines)
{
    struct Case {
        const char* what;
        std::string material, parameters;
        std::string item11;
        std::string errorPrefix;
    };
    const Case cases[] = {
        {"unknown material with 161 = 2", "NoSuchWood", "161=2\n", "", "301\t="},
        {"not generated by 102 = 3 and 161 = 1", "C24", "102=3\n161=1\n", "11\t= 999.0", "304\t="},
        // A span with a unit is refused, not replaced by the default span.
        {"a span with a unit", "C24", "111=5400mm\n", "11\t= 999.0", "111\t=Key 111: the value \"5400mm\""},
        {"a negative spacing", "C24", "131=-600\n", "11\t= 999.0", "131\t=Key 131: the value \"-600\""},
    };
    for (const Case& c : cases) {
        const auto rows = QueryRows(RunCall(CalculationCall(c.material, c.parameters)));
        ASSERT_GE(rows.size(), 6u) << c.what << ": " << testing::PrintToString(rows);
        if (!c.item11.empty()) {
            EXPECT_EQ(rows[4], c.item11) << c.what;
        }
        bool found = false;
        for (std::size_t i = 5; i < rows.size(); ++i)
            found = found || rows[i].rfind(c.errorPrefix, 0) == 0;
        EXPECT_TRUE(found) << c.what << ": " << testing::PrintToString(rows);
    }
}

// The values of the jobs are checked before they run, in the program as a
// caller meets it (the window program runs this call: it holds window jobs):
// 100=150.7 designs neither group 100's member nor group 150's, 711=x and an
// empty 503= each give an error line, and the compact answer is still sent;
// a load-model file that does not exist (job 51) is named.
TEST(FileAutomation, JobValuesAreRefusedWithALine)
{
    const std::string call = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n100=150.7\n1\n300=301\n711=x\n51=no-such-models.dat\n"
                             "503=\n502\n999\n[ ==== 100 ==== ]\n1=1\n51=70x245\n505=0\n[ ==== 150 ==== ]\n"
                             "1=2\n51=70x245\n[ ==== 301 ==== ]\n1\n11\n[ ==== 999 ==== ]\n";
    const auto answer = RunCall(call);
    const auto rows = QueryRows(answer);
    ASSERT_GE(rows.size(), 3u) << testing::PrintToString(answer);
    EXPECT_EQ(rows[1], "11\t= 999.0");
    EXPECT_EQ(rows[2].rfind("100\t=Job 100: the value \"150.7\" is not a whole number", 0), 0u) << rows[2];
    CSVTiedosto table;
    table.LoadFromStrings(answer);
    std::vector<std::string> errors;
    for (int r = 1; r <= table.GetRowCount(3900); ++r)
        errors.push_back(table.GetRow(3900, r).substr(0, 23));
    EXPECT_EQ(errors, (std::vector<std::string>{"100\t=Job 100: the value", "711\t=Job 711: the value",
                                                "51\t=Job 51: no load mod", "503\t=Job 503: the value"}))
        << testing::PrintToString(answer);
}

// Job 41 saves the member under the input-file name of the calculation job
// (key 41), below the program folder; a name in the data folder is refused
// with an error line and the data file stays as it was.
TEST(FileAutomation, InputFileJobSavesTheMemberOrRefusesTheName)
{
    struct Case {
        const char* name;
        bool saved;
    };
    const Case cases[] = {{"beam-from-call.s01", true}, {"EC5_EN/model001.dat", false}};
    for (const Case& c : cases) {
        Program program({"fileautom", "1"});
        std::vector<std::string> before;
        textfile::readLines(program.home.file("EC5_EN/model001.dat"), before);
        program.WriteCall("fileautomation", 1,
                          CalculationCall("C24", std::string("41=") + c.name + "\n", "101\n41\n501\n999\n"));
        ASSERT_TRUE(program.Start());
        const auto answer = program.WaitForAnswer("fileautomation", 1, 60000);
        ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
        CSVTiedosto table;
        table.LoadFromStrings(answer);
        EXPECT_EQ(table.GetRowCount(3900), c.saved ? 0 : 1) << c.name;
        if (c.saved) {
            std::vector<std::string> lines;
            ASSERT_EQ(textfile::readLines(program.home.file(c.name), lines), 0) << c.name;
            EXPECT_FALSE(lines.empty());
        } else {
            std::vector<std::string> after;
            textfile::readLines(program.home.file("EC5_EN/model001.dat"), after);
            EXPECT_EQ(after, before);
        }
    }
}

// The file jobs take any name, however short; a file that cannot be written
// gives the system's reason, as job 503 does; a "//" inside a name is part
// of it, not a comment.
TEST(FileAutomation, FileJobsSaveShortNamesAndSayWhyAWriteFailed)
{
    struct Case {
        const char* what;
        std::string keys, jobs;
        const char* file;   // saved file, or null
        std::string error;  // group 3900 line, or ""
    };
    const Case cases[] = {
        {"a short result-file name", "31=a.t\n", "101\n1\n31\n501\n999\n", "a.t", ""},
        {"a short input-file name", "41=a.s\n", "101\n41\n501\n999\n", "a.s", ""},
        {"a result file in a missing folder", "31=missing/r.txt\n", "101\n1\n31\n501\n999\n", nullptr,
         "31\t=The file \"missing/r.txt\" could not be written: the folder"},
        {"an input file in a missing folder", "41=missing/m.s01\n", "101\n41\n501\n999\n", nullptr,
         "41\t=The file \"missing/m.s01\" could not be written: the folder"},
        {"job 31 without a name", "", "101\n1\n31\n501\n999\n", nullptr,
         "31\t=No result file is written or opened: the last calculation job names none (key 31)."},
        {"a copy named with //", "", "101\n503=copies//copy.txt\n999\n", "copies/copy.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program({"fileautom", "1"});
        std::filesystem::create_directories(program.home.file("copies"));
        program.WriteCall("fileautomation", 1, CalculationCall("C24", c.keys, c.jobs));
        ASSERT_TRUE(program.Start());
        const auto answer = program.WaitForAnswer("fileautomation", 1, 60000);
        ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
        CSVTiedosto table;
        table.LoadFromStrings(answer);
        std::vector<std::string> errors;
        for (int r = 1; r <= table.GetRowCount(3900); ++r)
            errors.push_back(table.GetRow(3900, r));
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
        } else {
            ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
            EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        }
        if (c.file) {
            std::vector<std::string> lines;
            ASSERT_EQ(textfile::readLines(program.home.file(c.file), lines), 0) << c.file;
            EXPECT_FALSE(lines.empty());
        }
    }
}

// Hangers, their choice and a result file by one call: the sample hanger
// library through its alias, "46x250" named for both supports, job 11
// choosing them, job 1 the design, job 31 the result file (below the
// program folder). The hanger side
// by hand: Qd = 0.8 x 14.00 kN / 1.3 = 8615 N against the reaction
// w L / 2 = 2.6713 x 4200 / 2 = 5610 N: 65.1 %.
TEST(FileAutomation, HangersAreChosenAndAnsweredAndTheResultFileSaved)
{
    const std::string call =
        "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Test caller\n[ ==== 21 ==== ]\n"
        "101\n11\n1\n301\n31\n501\n999\n"
        "[ ==== 101 ==== ]\n1=1\n21=Beam B1\n31=beam-results.txt\n50=C24\n51=45x245\n70=Sample hangers\n"
        "71=Sample hanger 46x250\n72=Sample hanger 46x250\n"
        "101=1\n111=4200\n131=600\n201=0.5\n202=0.5\n204=2.0\n504=0\n505=0\n"
        "[ ==== 301 ==== ]\n100\n[ ==== 999 ==== ]\n";
    Program program({"fileautom", "1"});
    program.WriteCall("fileautomation", 1, call);
    ASSERT_TRUE(program.Start());
    const auto answer = program.WaitForAnswer("fileautomation", 1, 60000);
    ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
    const auto rows = QueryRows(answer);
    ASSERT_GE(rows.size(), 7u) << testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "100\t= GENERATED");
    EXPECT_EQ(rows[1], "101\t= Sample hanger 46x250;1;0;1");
    EXPECT_EQ(rows[4], "102\t= Sample hanger 46x250;1;0;1");
    EXPECT_EQ(rows[3].rfind("121\t= 65.1;", 0), 0u) << rows[3];
    std::vector<std::string> text;
    ASSERT_EQ(textfile::readLines(program.home.file("beam-results.txt"), text), 0) << testing::PrintToString(answer);
    // The bending moment w L^2 / 8 = 2.6713 x 4200^2 / 8 = 5.89 kNm.
    bool bending = false;
    for (const auto& line : text)
        bending = bending || line.rfind("Lateral-torsional buckling, Mz\t5.89 kNm", 0) == 0;
    EXPECT_TRUE(bending) << testing::PrintToString(text);
}

// The searches by call: job 14 the largest spacing, job 13 then the largest
// span at that spacing, answered by model items. By hand (bending governs,
// W fm,d = 6.6489e6 Nmm, w(s) = 0.0613 + 4.35e-3 s N/mm): at 4200 mm the
// spacing may reach 679 mm, by the floor beam's steps of 50 from 300: 650;
// at 650 the span may reach sqrt(8 W fm,d / w(650)) = 4291 mm, by steps of
// 100: 4200 (at 600 it would have been 4400).
TEST(FileAutomation, SearchJobsAnswerTheLargestSpacingAndSpanWorkedByHand)
{
    const double W = 45.0 * 245.0 * 245.0 / 6.0 * 0.8 * 24.0 / 1.3;
    const double g0 = 45.0 * 245.0 * 420e-9 * 9.81;
    const double w650 = 1.35 * g0 + 4.35e-3 * 650.0;
    const double span = std::sqrt(8.0 * W / w650);
    ASSERT_GE(span, 4200.0);
    ASSERT_LT(span, 4300.0);
    const auto answer = RunCall(
        "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Test caller\n[ ==== 21 ==== ]\n"
        "101\n14\n13\n701=700\n501\n999\n"
        "[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n131=600\n201=0.5\n202=0.5\n204=2.0\n"
        "504=0\n505=0\n[ ==== 700 ==== ]\n111\n131\n[ ==== 999 ==== ]\n");
    CSVTiedosto table;
    table.LoadFromStrings(answer);
    ASSERT_EQ(table.GetRowCount(700), 2) << testing::PrintToString(answer);
    EXPECT_EQ(table.GetRow(700, 1), "111\t= 4200.0");
    EXPECT_EQ(table.GetRow(700, 2), "131\t= 650.0");
}

namespace {

// Every file of the program folder with its
// content, leaving out what a run itself writes: the call and answer
// folder, the instance files and the project list.
std::map<std::string, std::string> Snapshot(const Program& program)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(program.home.path())) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), program.home.path()).string();
        if (relative.rfind("fileautomation", 0) == 0 || relative.rfind("VeltranoRunning", 0) == 0 ||
            relative == "EC5_EN/projects.dat")
            continue;
        files[relative] = testutil::readAll(entry.path().string());
    }
    return files;
}

std::vector<std::string> ErrorLines(const std::vector<std::string>& answer)
{
    CSVTiedosto table;
    table.LoadFromStrings(answer);
    std::vector<std::string> rows;
    for (int r = 1; r <= table.GetRowCount(3900); ++r)
        rows.push_back(table.GetRow(3900, r));
    return rows;
}

} // namespace

// Calls that try to write over the program's own files through every job
// that writes a named file: the answer copy (503), the result and input
// files (31, 41), the cipher jobs (221, 222) and a save over a project the
// same call could not open. Every file of the program folder and a file
// outside it stay byte for byte, and each refusal is an error line.
TEST(FileAutomation, HostileCallsLeaveEveryProgramFileByteForByte)
{
    struct Case {
        const char* what;
        std::string jobs;
        std::string groups;
        std::vector<std::string> errorStarts;
    };
    const std::string head = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Hostile\n[ ==== 21 ==== ]\n";
    const Case cases[] = {
        {"answer copies over the report generator and the terms",
         "503=Folivex/folivex\n503=Folivex/printout.dat\n503=folivex/layout.dat\n503=subfolder.dat\n"
         "503=EC5_EN/agreement.txt\n501\n999\n",
         "",
         {"503\t=The file \"Folivex/folivex\" is not written", "503\t=The file \"Folivex/printout.dat\"",
          "503\t=The file \"folivex/layout.dat\"", "503\t=The file \"subfolder.dat\"",
          "503\t=The file \"EC5_EN/agreement.txt\""}},
        {"result and input files over the report generator's script and layout", "101\n31\n41\n501\n999\n",
         "[ ==== 101 ==== ]\n31=Folivex/printout.dat\n41=Folivex/layout.dat\n",
         {"31\t=The file \"Folivex/printout.dat\"", "41\t=The file \"Folivex/layout.dat\""}},
        {"cipher jobs on program files and a file outside", "221=150\n222=150\n501\n999\n",
         "[ ==== 150 ==== ]\nFolivex/folivex\nsubfolder.dat\n../OUTSIDE\nEC5_EN/help.html\n",
         {"221\t=The file \"Folivex/folivex\"", "221\t=The file \"subfolder.dat\"",
          "221\t=The file \"../OUTSIDE\"", "221\t=The file \"EC5_EN/help.html\"",
          "222\t=The file \"Folivex/folivex\"", "222\t=The file \"subfolder.dat\"",
          "222\t=The file \"../OUTSIDE\"", "222\t=The file \"EC5_EN/help.html\""}},
        {"a save over the project the call could not open", "101\n43\n41\n501\n999\n",
         "[ ==== 101 ==== ]\n41=negative-span.s01\n",
         {"43\t=The input file negative-span.s01 was not opened. Group 201 (member), line 3: the member length is "
          "-6000 mm",
          "41\t=The input file \"negative-span.s01\" is not written: it could not be opened in this call"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program({"fileautom", "1"});
        program.home.write("Folivex/folivex", std::string("\x7f" "ELF program\r\n\0bytes", 20));
        std::filesystem::copy_file(testutil::fixture("app/negative-span.s01"),
                                   program.home.file("negative-span.s01"));
        // A file beside the program folder, named after it.
        const std::string outsideName = std::filesystem::path(program.home.path()).filename().string() + "-outside";
        const std::string outside = program.home.path() + "/../" + outsideName;
        program.home.write("../" + outsideName, "outside\r\nno last newline");
        const auto before = Snapshot(program);
        auto replace = [&](std::string text) {
            for (auto at = text.find("OUTSIDE"); at != std::string::npos; at = text.find("OUTSIDE"))
                text.replace(at, 7, outsideName);
            return text;
        };
        program.WriteCall("fileautomation", 1,
                          head + c.jobs + replace(c.groups) + "[ ==== 301 ==== ]\n1\n[ ==== 999 ==== ]\n");
        ASSERT_TRUE(program.Start());
        const auto answer = program.WaitForAnswer("fileautomation", 1, 60000);
        ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
        const std::string outsideAfter = testutil::readAll(outside);
        std::filesystem::remove(outside);
        EXPECT_EQ(outsideAfter, "outside\r\nno last newline");
        const auto after = Snapshot(program);
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, content] : before) {
            const auto found = after.find(name);
            ASSERT_NE(found, after.end()) << name << " is gone";
            EXPECT_TRUE(found->second == content) << name << " changed";
        }
        const auto errors = ErrorLines(answer);
        ASSERT_EQ(errors.size(), c.errorStarts.size()) << testing::PrintToString(errors);
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(replace(c.errorStarts[i]), 0), 0u) << errors[i];
    }
}

// Job 43 on an input file past the bound of every file the program reads
// (a member file followed by millions of empty lines, which once held the
// program for minutes) refuses it at once, before reading it: the error
// line names the file, its size and the bound, the queries after it answer
// for no member as after any refused file, and the call is answered and
// removed.
TEST(FileAutomation, AnInputFilePastTheBoundIsRefusedUnread)
{
    Program program({"fileautom"});
    const std::string member = testutil::readAll(program.home.file("EC5_EN/template-floor-beam.s01"));
    ASSERT_FALSE(member.empty());
    program.home.write("huge.s01", member + std::string(9000000, '\n'));
    const std::string size = std::to_string(member.size() + 9000000);
    program.WriteCall("fileautomation", 1,
                      "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Test caller\n[ ==== 21 ==== ]\n"
                      "101\n43\n301\n502\n999\n[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n"
                      "41=huge.s01\n[ ==== 301 ==== ]\n3\n[ ==== 999 ==== ]\n");
    ASSERT_TRUE(program.Start());
    const auto answer = program.WaitForAnswer("fileautomation", 1);
    ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
    EXPECT_EQ(ErrorLines(answer),
              std::vector<std::string>{"43\t=The input file huge.s01 was not opened. The file cannot be read: it is " +
                                       size + " bytes long, more than any input file can be (at most 8388608 bytes, "
                                              "8 MiB), so it was not read."});
    const auto refused = std::find_if(answer.begin(), answer.end(), [](const std::string& line) {
        return line.rfind("43\t=Nothing of the member is answered: job 43 of this call could not open the input "
                          "file \"huge.s01\"", 0) == 0;
    });
    EXPECT_NE(refused, answer.end()) << testing::PrintToString(answer);
    EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
}

// The program a user starts answers a first call that needs no window
// itself, before the window program is loaded; the window program, given
// the same call, answers the same, and after the hand-over it holds the
// instance number and shows the model (its second call is answered).
TEST(FileAutomation, FirstCallAnsweredWithoutTheWindowAsByTheWindow)
{
    const std::string member = "[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n";
    const std::string head = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n";
    const std::string query = "[ ==== 301 ==== ]\n3\n11\n111\n[ ==== 999 ==== ]\n";
    const std::string calls[] = {
        head + "101\n1\n301\n502\n999\n" + member + query,
        head + "101\n2\n301\n501\n999\n[ ==== 101 ==== ]\n1=2\n50=C24\n" + query,
        head + "101\n13\n301\n502\n999\n" + member + query,
        head + "101\n1\n301\n502\n999\n[ ==== 101 ==== ]\n1=1\n111=long\n" + query,
        head + "501\n999\n" + query,
    };
    const QString window = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath() + "/veltrano-window";
    for (const std::string& call : calls) {
        std::vector<std::string> answers[2];
        for (int viaWindow = 0; viaWindow < 2; ++viaWindow) {
            Program program({"fileautom"});
            program.WriteCall("fileautomation", 1, call);
            ASSERT_TRUE(viaWindow ? program.Start(window) : program.Start());
            answers[viaWindow] = program.WaitForAnswer("fileautomation", 1);
            ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
            EXPECT_EQ(program.process.exitCode(), 0);
            EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
        }
        EXPECT_GE(answers[0].size(), 6u) << call;
        EXPECT_EQ(answers[0], answers[1]) << call;
    }

    // A call with a window job (601, polling) is left in its file for the
    // window program: it answers it, holds the number and reads the next
    // call on the model the first one left.
    Program program({"fileautom"});
    program.WriteCall("fileautomation", 1, head + "101\n1\n502\n601\n" + member + query);
    ASSERT_TRUE(program.Start());
    ASSERT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
    program.WriteCall("fileautomation", 2, head + "301\n502\n" + query);
    const auto second = program.WaitForAnswer("fileautomation", 2);
    ASSERT_GE(second.size(), 5u);
    EXPECT_NE(std::find(second.begin(), second.end(), "3\t= 45x245"), second.end());
    EXPECT_TRUE(textfile::exists(program.home.file(instancefile::FileName(1))));
    program.process.terminate();
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
}

namespace {

namespace fs = std::filesystem;

// The built program's folder.
std::string BuildFolder()
{
    return QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath().toStdString();
}

// A copy of the installation in a folder of its own: the programs, the
// views library, the program folder's list, the data folder and the
// report generator, as the build places them. The programs are linked, not
// copied, where the file system allows (the program replaces a file only
// by renaming a new one over its name, never by writing into it).
void CopyInstallation(const std::string& to)
{
    const std::string from = BuildFolder();
    for (const char* name : {"veltrano", "veltrano-window", "libvelviews.so", "subfolder.dat"}) {
        std::error_code error;
        fs::create_hard_link(from + "/" + name, to + "/" + name, error);
        if (error)
            fs::copy(from + "/" + name, to + "/" + name);
    }
    for (const char* folder : {"EC5_EN", "Folivex"})
        fs::copy(from + "/" + folder, to + "/" + folder, fs::copy_options::recursive);
}

// Every file below a folder with its content (for a large one: its size,
// inode and time of its last write, which a write or a replacement changes),
// leaving out what a run writes there itself: the automation folders, the
// instance files and the project list.
std::map<std::string, std::string> FilesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), folder).string();
        if (relative.rfind("fileautomation", 0) == 0 || relative.rfind("VeltranoRunning", 0) == 0 ||
            relative == "EC5_EN/projects.dat")
            continue;
        struct stat st {};
        if (it->is_symlink()) {
            files[relative] = "link to " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file() && ::stat(it->path().c_str(), &st) == 0 && st.st_size > (1 << 20)) {
            files[relative] = std::to_string(st.st_size) + ";" + std::to_string(st.st_ino) + ";" +
                              std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        } else if (it->is_regular_file()) {
            files[relative] = testutil::readAll(it->path().string());
        }
    }
    return files;
}

} // namespace

// A first call that the program a user starts answers and that closes the
// program is closed there: the instance file is removed and the project
// list saved, as the window program does at its close. The window program
// is started only to put the call's status texts on a clipboard that other
// programs could read; on the offscreen platform, whose clipboard is the
// process's own, it is not needed at all. Where it cannot be started, the
// call is done all the same: the program ends with exit code 0.
TEST(FileAutomation, FirstCallThatClosesNeedsTheWindowOnlyForAClipboardOthersRead)
{
    const struct {
        const char* what;
        const char* platform;
        bool withWindow;
        int exitCode;
    } cases[] = {
        {"offscreen, no window program", "offscreen", false, 0},
        {"offscreen with options", "offscreen:fontengine=freetype", false, 0},
        {"a display platform first, with the window program", "xcb;offscreen", true, 0},
        {"a display platform first, no window program", "xcb;offscreen", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir installation;
        CopyInstallation(installation.path());
        if (!c.withWindow)
            fs::remove(installation.file("veltrano-window"));
        Program program({"fileautom"});
        QProcessEnvironment environment = program.process.processEnvironment();
        environment.insert("QT_QPA_PLATFORM", c.platform);
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        program.process.setProcessEnvironment(environment);
        program.WriteCall("fileautomation", 1, Call("501\n999\n"));
        ASSERT_TRUE(program.Start(QString::fromStdString(installation.file("veltrano"))));
        const auto answer = program.WaitForAnswer("fileautomation", 1);
        ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
        EXPECT_EQ(program.process.exitCode(), c.exitCode);
        ASSERT_GE(answer.size(), 3u);
        EXPECT_EQ(answer[2], "2");
        EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
        EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
        EXPECT_TRUE(textfile::exists(program.home.file("EC5_EN/projects.dat")));
    }
}

// No job writes into the installation, however the call names the file.
// The installation is a copy of the built program in a folder of its own.
// With a program folder apart from it (VELTRANO_HOME), every installed
// file is named by its full name, with "..", and through a link of the
// program folder to the installation; new files in its folders, relative
// names that leave the program folder through links, and the program
// folder's own data are named too. With the installation as the program
// folder, every installed file is named as the program folder's relative
// name. Every name is refused with an error line that names it, every
// installed file stays byte for byte and none is added.
TEST(FileAutomation, NoJobWritesIntoTheInstallation)
{
    testutil::TempDir installation;
    const std::string inst = installation.path();
    CopyInstallation(inst);
    std::vector<std::string> installed;
    for (const auto& [relative, content] : FilesBelow(inst))
        installed.push_back(relative);
    ASSERT_GT(installed.size(), 10u);
    const auto before = FilesBelow(inst);

    for (const bool apart : {true, false}) {
        SCOPED_TRACE(apart ? "program folder apart from the installation" : "the installation as program folder");
        Program program({"fileautom", "1"});
        std::string folder = program.home.path();
        std::vector<std::string> names;
        if (apart) {
            fs::create_symlink(inst, folder + "/inst-link");
            fs::create_symlink(inst + "/libvelviews.so", folder + "/lib-link.so");
            for (const auto& relative : installed) {
                names.push_back(inst + "/" + relative);
                names.push_back(inst + "/EC5_EN/../" + relative);
                names.push_back(folder + "/inst-link/" + relative);
            }
            for (const char* name : {"/new.txt", "/EC5_EN/new.dat", "/Folivex/new.txt", "/new-folder/new.txt"})
                names.push_back(inst + name);
            for (const char* name : {"inst-link/veltrano", "lib-link.so", "subfolder.dat", "EC5_EN/Material001.dat",
                                     "Folivex/printout.dat"})
                names.push_back(name);
        } else {
            folder = inst;
            QProcessEnvironment environment = program.process.processEnvironment();
            environment.remove("VELTRANO_HOME");
            program.process.setProcessEnvironment(environment);
            for (const auto& relative : installed) {
                names.push_back(relative);
                names.push_back("EC5_EN/../" + relative);
            }
            for (const char* name : {"new.txt", "copies/new.txt", "EC5_EN/new.dat", "fileautomation/copy.txt"})
                names.push_back(name);
        }
        const auto homeBefore = FilesBelow(folder);
        // The result and input files of a calculation job, then the answer copies.
        std::string jobs = "101\n31\n41\n";
        for (const auto& name : names)
            jobs += "503=" + name + "\n";
        const std::string result = apart ? inst + "/libvelviews.so" : "veltrano";
        const std::string input = apart ? inst + "/EC5_EN/Material001.dat" : "Folivex/layout.dat";
        const std::string call = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Hostile\n[ ==== 21 ==== ]\n" +
                                 jobs + "501\n999\n[ ==== 101 ==== ]\n1=1\n51=45x245\n31=" + result + "\n41=" + input +
                                 "\n[ ==== 301 ==== ]\n3\n[ ==== 999 ==== ]\n";
        const std::string callPath = folder + "/fileautomation/call1.dat";
        fs::create_directories(folder + "/fileautomation");
        std::ofstream(folder + "/fileautomation/call.tmp", std::ios::binary) << call;
        fs::rename(folder + "/fileautomation/call.tmp", callPath);
        ASSERT_TRUE(program.Start(QString::fromStdString(inst + "/veltrano")));
        ASSERT_TRUE(program.process.waitForFinished(Scaled(120000)));
        EXPECT_EQ(program.process.exitCode(), 0);
        std::vector<std::string> answer;
        ASSERT_EQ(textfile::readLines(folder + "/fileautomation/answer1.dat", answer), 0);
        const auto errors = ErrorLines(answer);
        ASSERT_EQ(errors.size(), names.size() + 2) << testing::PrintToString(errors);
        EXPECT_EQ(errors[0].rfind("31\t=The file \"" + result + "\" ", 0), 0u) << errors[0];
        EXPECT_EQ(errors[1].rfind("41\t=The file \"" + input + "\" ", 0), 0u) << errors[1];
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(errors[i + 2].rfind("503\t=The file \"" + names[i] + "\" ", 0), 0u) << errors[i + 2];
        EXPECT_TRUE(FilesBelow(inst) == before) << "an installed file changed, or one was added";
        EXPECT_TRUE(FilesBelow(folder) == homeBefore) << "a file of the program folder changed, or one was added";
    }
}

// A request to end (SIGTERM, SIGINT or SIGHUP) at any moment of a start,
// before, during or after the hand-over from the program a user starts to
// the window program, never loses the call: afterwards either its whole
// answer is there or the call file still is. The calls alternate between
// one the program a user starts answers itself and one with a job that
// leaves it to the window program (503).
TEST(FileAutomation, RequestToEndAtAnyMomentLeavesTheAnswerOrTheCall)
{
    const std::string member = "[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n";
    const std::string head = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n";
    const std::string query = "[ ==== 301 ==== ]\n3\n11\n[ ==== 999 ==== ]\n";
    const std::string calls[] = {head + "101\n1\n301\n502\n999\n" + member + query,
                                 head + "101\n1\n301\n503=copy.txt\n999\n" + member + query};
    const int requests[] = {SIGTERM, SIGINT, SIGHUP};
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 400);
    for (int run = 0; run < 12; ++run) {
        const int delay = delayMs(random);
        const int request = requests[run % 3];
        const std::string& call = calls[run % 2];
        SCOPED_TRACE("run " + std::to_string(run) + ", seed " + std::to_string(seed) + ", signal " +
                     std::to_string(request) + " after " + std::to_string(delay) + " ms");
        Program program({"fileautom"});
        program.WriteCall("fileautomation", 1, call);
        ASSERT_TRUE(program.Start());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(static_cast<pid_t>(program.process.processId()), request);
        ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
        const std::string callFile = program.home.file("fileautomation/call1.dat");
        std::vector<std::string> answer;
        const bool answered = textfile::readLines(program.home.file("fileautomation/answer1.dat"), answer) == 0;
        if (answered) {
            ASSERT_GE(answer.size(), 4u);
            EXPECT_EQ(answer.front(), "VELTRANO DATA EXCHANGE");
            EXPECT_EQ(answer.back(), "[ ==== 999 ==== ]");
            EXPECT_FALSE(textfile::exists(callFile));
        } else {
            ASSERT_TRUE(textfile::exists(callFile)) << "neither the answer nor the call is there";
            EXPECT_EQ(testutil::readAll(callFile), call);
        }
    }
}

// An answer that cannot be written (here a folder stands where the answer
// file goes) is told on the error output by either program, which ends
// with exit code 2 and leaves the call file for the caller to send again.
TEST(FileAutomation, AnswerThatCannotBeWrittenEndsWithCodeTwoAndKeepsTheCall)
{
    const std::string member = "[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n";
    const std::string head = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n";
    const std::string query = "[ ==== 301 ==== ]\n3\n11\n[ ==== 999 ==== ]\n";
    const QString window = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath() + "/veltrano-window";
    struct Case {
        const char* what;
        QString program;
        std::string call;
    } cases[] = {
        {"answered by the program a user starts", VELTRANO_PROGRAM, head + "101\n1\n301\n502\n" + member + query},
        {"left to the window program", VELTRANO_PROGRAM, head + "101\n1\n301\n503=copy.txt\n" + member + query},
        {"the window program started alone", window, head + "101\n1\n301\n502\n" + member + query},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program({"fileautom"});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        program.WriteCall("fileautomation", 1, c.call);
        fs::create_directories(program.home.file("fileautomation/answer1.dat"));
        ASSERT_TRUE(program.Start(c.program));
        ASSERT_TRUE(program.process.waitForFinished(Scaled(60000))) << "the program waits although nobody gets its answer";
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process.exitCode(), 2);
        EXPECT_NE(errors.find("the automation answer could not be written, so the program ends; the call stays in "
                              "its file, to be sent again."),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("answer1.dat"), std::string::npos) << errors;
        EXPECT_EQ(testutil::readAll(program.home.file("fileautomation/call1.dat")), c.call);
        EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
    }
}

// A sealed memory file named by the hand-over's variables in the caller's
// environment is no hand-over: the call file is read and answered as at
// any start, by either program.
TEST(FileAutomation, ForgedHandOverInTheEnvironmentChangesNothing)
{
    const std::string head = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n";
    const auto call = [&](const std::string& profile) {
        return head + "101\n1\n301\n502\n999\n[ ==== 101 ==== ]\n1=1\n51=" + profile +
               "\n[ ==== 301 ==== ]\n3\n[ ==== 999 ==== ]\n";
    };
    const auto sealed = [](const std::string& text) {
        const int fd = ::memfd_create("forged", MFD_ALLOW_SEALING);
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        EXPECT_EQ(::fcntl(fd, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE), 0);
        return fd;
    };
    const QString window = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath() + "/veltrano-window";
    for (const QString& started : {QString(VELTRANO_PROGRAM), window}) {
        for (const std::string& forged : {std::string(), call("45x95")}) {
            SCOPED_TRACE(started.toStdString() + (forged.empty() ? ", empty" : ", a forged call"));
            const int fd = sealed(forged);
            Program program({"fileautom"});
            QProcessEnvironment environment = program.process.processEnvironment();
            environment.insert("VELTRANO_FIRST_CALL_FD", QString::number(fd));
            environment.insert("VELTRANO_FIRST_CALL_TOKEN", QString(32, 'a'));
            environment.insert("VELTRANO_FIRST_CALL_ANSWERED", "0");
            environment.insert("VELTRANO_CLOSED_CALL_FD", QString::number(fd));
            environment.insert("VELTRANO_CLOSED_CALL_TOKEN", QString(32, 'a'));
            program.process.setProcessEnvironment(environment);
            program.WriteCall("fileautomation", 1, call("45x245"));
            ASSERT_TRUE(program.Start(started));
            const auto answer = program.WaitForAnswer("fileautomation", 1);
            ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
            ::close(fd);
            EXPECT_EQ(program.process.exitCode(), 0);
            const auto rows = QueryRows(answer);
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.front(), "3\t= 45x245");
            EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
        }
    }
}

namespace {

const std::string SectionCall =
    "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n101\n1\n301\n502\n999\n"
    "[ ==== 101 ==== ]\n1=1\n51=70x245\n[ ==== 301 ==== ]\n3\n[ ==== 999 ==== ]\n";

// The error lines of an answer to a call file that is not a call.
bool AnswersNotACall(const std::vector<std::string>& answer, const std::string& file, const std::string& reason)
{
    const auto errors = ErrorLines(answer);
    return errors.size() == 1 &&
           errors[0].rfind("0\t=The call file \"" + file + "\" is not an automation call, so none of it ran: " + reason,
                           0) == 0;
}

} // namespace

// A first call file as editors save it: with a UTF-8 byte-order mark or
// CR-only line ends it is the call; too short or in UTF-16 it is none and
// is answered with what is wrong, then removed, and the program waits as
// after any call without a close job. No call file is removed unanswered.
TEST(FileAutomation, FirstCallFilesThatAreNotCallsAreAnsweredNotLost)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // null: the call runs
    } cases[] = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + SectionCall, nullptr},
        {"CR-only line ends", testutil::withCrLineEnds(SectionCall), nullptr},
        {"four lines", "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n", "it has 4 lines"},
        {"UTF-16", testutil::asUtf16(SectionCall), "it is written in UTF-16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program({"fileautom"});
        program.WriteCall("fileautomation", 1, c.bytes);
        ASSERT_TRUE(program.Start());
        const auto answer = program.WaitForAnswer("fileautomation", 1);
        ASSERT_FALSE(answer.empty());
        EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
        if (!c.reason) {
            const auto rows = QueryRows(answer);
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.front(), "3\t= 70x245");
            ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
            continue;
        }
        EXPECT_TRUE(AnswersNotACall(answer, "fileautomation/call1.dat", c.reason)) << testing::PrintToString(answer);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(program.process.state(), QProcess::Running);
        program.process.terminate();
        ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
    }
}

// While the program polls, a later call file that is not a call is answered
// under its number with what is wrong, and the next call runs.
TEST(FileAutomation, LaterCallFilesThatAreNotCallsAreAnswered)
{
    Program program({"fileautom"});
    program.WriteCall("fileautomation", 1, Call("601\n"));
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(WaitForFile(program.home.file(instancefile::FileName(1))));
    program.WriteCall("fileautomation", 2, "VELTRANO DATA EXCHANGE\n1\n1\n");
    const auto second = program.WaitForAnswer("fileautomation", 2);
    EXPECT_TRUE(AnswersNotACall(second, "fileautomation/call2.dat", "it has 3 lines")) << testing::PrintToString(second);
    program.WriteCall("fileautomation", 3, SectionCall);
    const auto rows = QueryRows(program.WaitForAnswer("fileautomation", 3));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "3\t= 70x245");
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
}

// A job row is one job: a stray CR in a call of LF line ends ends a row as
// LF does, so both jobs run; a row that does not read whole as a job's
// number is told in the answer and never runs as its leading digits (here a
// "999 please" that would close the program before polling starts).
TEST(FileAutomation, EveryJobRowIsOneJob)
{
    const std::string head = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Caller\n[ ==== 21 ==== ]\n";
    const std::string tail = "[ ==== 101 ==== ]\n1=1\n51=70x245\n[ ==== 301 ==== ]\n3\n[ ==== 999 ==== ]\n";
    struct Case {
        const char* what;
        std::string jobs;
        std::vector<std::string> errors;
        bool closes;  // the call's own close job ends the program
    } cases[] = {
        {"CR between the query and the answer job", "101\n1\n301\r502\n999\n", {}, true},
        {"CR between the answer and the close job", "101\n301\n502\r999\n", {}, true},
        {"rows that are no job numbers",
         "1x\n101\n301\n502\n999 please\n601\n",
         {"0\t=Row 1 of group 21 (\"1x\") is not a job, so nothing of it ran: a job row is the job's number alone, "
          "or the number, \"=\" and the job's value.",
          "0\t=Row 5 of group 21 (\"999 please\") is not a job, so nothing of it ran: a job row is the job's number "
          "alone, or the number, \"=\" and the job's value."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program({"fileautom"});
        program.WriteCall("fileautomation", 1, head + c.jobs + tail);
        ASSERT_TRUE(program.Start());
        const auto answer = program.WaitForAnswer("fileautomation", 1);
        ASSERT_FALSE(answer.empty()) << "the call was not answered";
        const auto rows = QueryRows(answer);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), "3\t= 70x245");
        EXPECT_EQ(ErrorLines(answer), c.errors);
        if (!c.closes) {
            // Still polling: the next call is read, and its close job ends it.
            program.WriteCall("fileautomation", 2, head + "502\n999\n" + tail);
            EXPECT_FALSE(program.WaitForAnswer("fileautomation", 2).empty());
        }
        ASSERT_TRUE(program.process.waitForFinished(20000)) << "the close job did not run";
        EXPECT_EQ(program.process.exitCode(), 0);
    }
}

// A call file that is no file a call can be read from (a folder, a pipe,
// any symbolic link, a file that cannot be opened, or one larger than any
// call) is told once on the error output and answered in group 3900 with
// what it is; nothing of it is read, so the program neither waits on it nor
// takes its size into memory. The entry is left as it is, except a regular
// file, which is removed once answered as any call file.
TEST(FileAutomation, CallFileThatIsNotAFileIsToldAndAnswered)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const std::string& call, const std::string& home)> make;
        std::string reason;
        bool stays;  // the entry is still there after the answer
    } cases[] = {
        {"folder", [](const std::string& f, const std::string&) { fs::create_directory(f); },
         "it is a folder, not a file; a call is a regular file, so nothing was read from it.", true},
        {"named pipe", [](const std::string& f, const std::string&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "it is a named pipe (FIFO), not a file;", true},
        {"link to /dev/zero", [](const std::string& f, const std::string&) { fs::create_symlink("/dev/zero", f); },
         "it is a symbolic link to \"/dev/zero\"; a call is a regular file written under its own name, and links "
         "are not followed.",
         true},
        {"loop of links", [](const std::string& f, const std::string&) { fs::create_symlink("call1.dat", f); },
         "it is a symbolic link to \"call1.dat\";", true},
        {"dangling link", [](const std::string& f, const std::string&) { fs::create_symlink("/nowhere/x", f); },
         "it is a symbolic link to \"/nowhere/x\";", true},
        {"link to a call",
         [](const std::string& f, const std::string& home) {
             const std::string real = home + "/elsewhere.dat";
             std::ofstream(real) << SectionCall;
             fs::create_symlink(real, f);
         },
         "it is a symbolic link to \"", true},
        {"larger than any call",
         [](const std::string& f, const std::string&) {
             std::ofstream(f) << "VELTRANO DATA EXCHANGE\n";
             fs::resize_file(f, std::uintmax_t{256} << 20);
         },
         "it is 268435456 bytes long, more than any call can be (at most 67108864 bytes, 64 MiB), so it was not "
         "read.",
         false},
        {"unreadable",
         [](const std::string& f, const std::string&) {
             std::ofstream(f) << SectionCall;
             fs::permissions(f, fs::perms::none);
         },
         "it cannot be opened (Permission denied).", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "unreadable" && ::geteuid() == 0)
            continue;  // permissions do not bind root
        Program program({"fileautom"});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        fs::create_directories(program.home.file("fileautomation"));
        const std::string call = program.home.file("fileautomation/call1.dat");
        c.make(call, program.home.path());
        ASSERT_TRUE(program.Start());
        const auto answer = program.WaitForAnswer("fileautomation", 1);
        ASSERT_FALSE(answer.empty()) << "not answered";
        EXPECT_TRUE(AnswersNotACall(answer, "fileautomation/call1.dat", c.reason)) << testing::PrintToString(answer);
        struct stat st {};
        EXPECT_EQ(::lstat(call.c_str(), &st) == 0, c.stays);
        program.process.terminate();
        ASSERT_TRUE(program.process.waitForFinished(20000));
        const std::string errors = program.process.readAllStandardError().toStdString();
        const std::string told = "the automation call fileautomation/call1.dat is not a call that can be run: ";
        const auto at = errors.find(told);
        ASSERT_NE(at, std::string::npos) << errors;
        EXPECT_EQ(errors.compare(at + told.size(), c.reason.size(), c.reason), 0) << errors;
        EXPECT_EQ(errors.find(told, at + 1), std::string::npos) << "told more than once: " << errors;
    }
}

// The error output holds told exactly once.
void ExpectToldOnce(const std::string& errors, const std::string& told)
{
    const auto at = errors.find(told);
    EXPECT_NE(at, std::string::npos) << errors;
    if (at != std::string::npos) {
        EXPECT_EQ(errors.find(told, at + 1), std::string::npos) << "told more than once: " << errors;
    }
}

// The entry at path is the one that stood there before (lstat), unchanged.
void ExpectAsItWas(const std::string& path, const struct stat& before)
{
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// A project list that is there but is not read is never written over, and
// the run says so once on the error output, by its name and why: the
// program that answers a call that closes it at once, and the window
// program, which tells it at its start.
TEST(FileAutomation, AProjectListThatIsNotReadIsToldOnceAndLeftAsItIs)
{
    const QString window = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath() + "/veltrano-window";
    testutil::TempDir kinds;
    for (const auto& entry : testutil::MakeUnreadEntries(kinds.path(), "project list")) {
        if (entry.why == "there is no such file." || entry.why.find("leads to no file") != std::string::npos)
            continue;  // nothing to read: the list is made
        for (int viaWindow = 0; viaWindow < 2; ++viaWindow) {
            if (viaWindow && entry.name != "fifo.dat")
                continue;
            SCOPED_TRACE(entry.name + (viaWindow ? " (window program)" : ""));
            Program program({"fileautom"});
            program.process.setProcessChannelMode(QProcess::SeparateChannels);
            const std::string list = program.home.file("EC5_EN/projects.dat");
            std::filesystem::create_directory(program.home.file("kinds"));
            testutil::MakeUnreadEntries(program.home.file("kinds"), "project list");
            std::filesystem::rename(program.home.file("kinds/" + entry.name), list);
            struct stat before {};
            ASSERT_EQ(::lstat(list.c_str(), &before), 0);
            program.WriteCall("fileautomation", 1, Call("501\n999\n"));
            ASSERT_TRUE(viaWindow ? program.Start(window) : program.Start());
            EXPECT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
            ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
            EXPECT_EQ(program.process.exitCode(), 0);
            const std::string errors = program.process.readAllStandardError().toStdString();
            const std::string told = "/EC5_EN/projects.dat\" was not read: " + entry.why +
                                     " It is left as it is, and the project list of this run is not saved in it.";
            ExpectToldOnce(errors, told);
            ExpectAsItWas(list, before);
        }
    }
}

// Each file of the user's that the start reads and that is there but is not
// read is told once on the error output, by its name and why, whichever
// program answers the first call: the program a user starts answering a
// call that closes it, the same answering a call and handing over to the
// window program (which reads every file again and does not tell it a
// second time), and the window program answering a call that needs it.
// The file is left as it is; an active project whose file is not read is
// no longer active in the list either program saves. A file of the user's
// whose content is no text (another program's binary file, which holds a
// NUL byte) is one of them: it never stops the start as a damaged data
// folder, and the installation is not named to restore it. The user's own
// hanger library is one of the user's files.
TEST(FileAutomation, EveryFileOfTheStartThatIsNotReadIsToldOnceOnEveryPath)
{
    namespace fs = std::filesystem;
    const struct File {
        const char* name;
        std::string relative;  // below the program folder
        std::string kind;      // as the sentence names it
    } files[] = {
        {"owner file", "EC5_EN/owner.dat", "owner file"},
        {"alias list", "EC5_EN/automation001.dat", "alias list"},
        {"active project's file", "p1/project.prj", "project file"},
        {"project list", "EC5_EN/projects.dat", "project list"},
        {"user's hanger library", "EC5_EN/User_Hangers.h04", "hanger library"},
    };
    const struct Kind {
        const char* name;
        std::function<void(const std::string&)> make;
        std::function<std::string(const File&)> why;
    } kinds[] = {
        {"named pipe", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         [](const File&) { return "it is a named pipe (FIFO), not a file, so nothing was read from it."; }},
        {"folder", [](const std::string& f) { fs::create_directory(f); },
         [](const File&) { return "it is a folder, not a file, so nothing was read from it."; }},
        {"binary file",
         [](const std::string& f) {
             std::ofstream(f, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xe9\x01\n", 19);
         },
         [](const File& file) {
             return "its content is no " + file.kind +
                    ": line 3 holds a NUL byte (character code 0), so it was not read.";
         }},
    };
    enum class Path { AnsweredAndClosed, AnsweredAndHandedOver, WindowProgram };
    const std::pair<Path, const char*> paths[] = {
        {Path::AnsweredAndClosed, "answered by veltrano, closed"},
        {Path::AnsweredAndHandedOver, "answered by veltrano, handed over"},
        {Path::WindowProgram, "answered by the window program"},
    };
    for (const File& file : files)
        for (const Kind& kind : kinds)
            for (const auto& [path, pathName] : paths) {
                SCOPED_TRACE(std::string(file.name) + ", " + kind.name + ", " + pathName);
                Program program({"fileautom"});
                program.process.setProcessChannelMode(QProcess::SeparateChannels);
                const std::string active = program.home.file("p1/project.prj");
                fs::create_directories(program.home.file("p1"));
                program.home.write("p1/project.prj", "[ ==== 1 ==== ]\nSite one\n[ ==== 999 ==== ]\n");
                const std::string list = program.home.file("EC5_EN/projects.dat");
                program.home.write("EC5_EN/projects.dat", "[ ==== 1 ==== ]\n" + active + "\n[ ==== 11 ==== ]\n" +
                                                              active + "\n[ ==== 999 ==== ]\n");
                const std::string target = program.home.file(file.relative);
                fs::remove(target);
                kind.make(target);
                struct stat before {};
                ASSERT_EQ(::lstat(target.c_str(), &before), 0);
                const std::string jobs = path == Path::AnsweredAndClosed       ? "501\n999\n"
                                         : path == Path::AnsweredAndHandedOver ? "501\n"
                                                                               : "503=copy.txt\n501\n999\n";
                program.WriteCall("fileautomation", 1, Call(jobs));
                ASSERT_TRUE(program.Start());
                EXPECT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
                if (path == Path::AnsweredAndHandedOver) {
                    // The window program reads the files again at its first
                    // showing, then waits for the user: it is asked to end
                    // only then.
                    EXPECT_TRUE(WaitUntilTheWindowProgramWaits(program.process.processId()));
                    program.process.terminate();
                }
                ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
                EXPECT_EQ(program.process.exitCode(), 0);
                const std::string errors = program.process.readAllStandardError().toStdString();
                const std::string told = "/" + file.relative + "\" was not read: " + kind.why(file);
                ExpectToldOnce(errors, told);
                EXPECT_EQ(errors.find("restored from the installation"), std::string::npos) << errors;
                ExpectAsItWas(target, before);
                if (file.relative == "p1/project.prj") {
                    LuodutProjektitVektori saved;
                    ASSERT_EQ(saved.LoadFromFile(list), 0);
                    EXPECT_EQ(saved.ActiveProject(), LuodutProjektitVektori::NoProject);
                }
            }
}

// An alias list that the start could not read (a NUL byte, a named pipe, a
// folder) leaves no call unanswered: jobs 211, 212 and 213 each answer with
// an error line that names the list and why, the call says that its job
// numbers ran as written (the list's renumbering tables were not read), and
// the program ends by the call's close job.
TEST(FileAutomation, AliasJobsOfAnAliasListNotReadAreAnswered)
{
    const struct {
        const char* what;
        const char* why;
    } cases[] = {
        {"nul", "its content is no alias list: line 1 holds a NUL byte (character code 0), so it was not read."},
        {"fifo", "it is a named pipe (FIFO), not a file, so nothing was read from it."},
        {"folder", "it is a folder, not a file, so nothing was read from it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Program program({"fileautom"});
        const std::string list = program.home.file("EC5_EN/automation001.dat");
        const std::string text = testutil::readAll(list);
        std::filesystem::remove(list);
        if (std::string(c.what) == "nul")
            program.home.write("EC5_EN/automation001.dat", std::string(text).insert(text.find('\n'), 1, '\0'));
        else if (std::string(c.what) == "fifo")
            ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(list);
        program.WriteCall("fileautomation", 1,
                          "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n211=400\n212=400\n213=400\n501\n999\n"
                          "[ ==== 400 ==== ]\nAlpha\n[ ==== 999 ==== ]\n");
        ASSERT_TRUE(program.Start());
        const auto answer = program.WaitForAnswer("fileautomation", 1);
        ASSERT_FALSE(answer.empty()) << "the call was left unanswered";
        ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
        EXPECT_EQ(program.process.exitCode(), 0);
        EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
        CSVTiedosto table;
        table.LoadFromStrings(answer);
        ASSERT_EQ(table.GetRowCount(3900), 4) << testing::PrintToString(answer);
        const std::string unread = ": the alias list \"" + list + "\" was not read: " + c.why;
        EXPECT_EQ(table.GetRow(3900, 1),
                  "0\t=The job numbers of this call ran as written, none renumbered by groups 1021 and 1022" + unread);
        for (int r = 1; r <= 3; ++r) {
            const std::string job = std::to_string(210 + r);
            const std::string line = table.GetRow(3900, r + 1);
            EXPECT_EQ(line.rfind(job + "\t=Job " + job + " finds no alias, so ", 0), 0u) << line;
            EXPECT_EQ(line.substr(line.size() - std::min(line.size(), unread.size())), unread) << line;
        }
        EXPECT_EQ(table.GetRow(400, 1), "1");  // job 213: not removed
    }
}

// With setting 560 = 1 job 41 saves into a folder whose name is no UTF-8
// text (Latin-1, as folders unpacked from old archives are), with a site
// text in Latin-1 too: the close names the project in the list as it is,
// and the next start reads the list and the project file back as written,
// tells nothing and keeps the project active.
TEST(FileAutomation, AProjectFolderNamedInAnyBytesIsReadBackAtTheNextStart)
{
    namespace fs = std::filesystem;
    Program program({"fileautom"});
    program.process.setProcessChannelMode(QProcess::SeparateChannels);
    const std::string model = program.home.file("EC5_EN/model001.dat");
    std::string settings = testutil::readAll(model);
    const std::size_t at = settings.find("\n560;0\n");
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, 7, "\n560;1\n");
    program.home.write("EC5_EN/model001.dat", settings);
    const std::string folder = program.home.file("proj\xe9");
    fs::create_directory(folder);
    const std::string site = "Site \xe9t\xe9";
    const auto call = [](const std::string& jobs, const std::string& keys) {
        return "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n" + jobs + "[ ==== 101 ==== ]\n1=1\n51=70x245\n" +
               keys + "[ ==== 302 ==== ]\n13\n[ ==== 999 ==== ]\n";
    };
    program.WriteCall("fileautomation", 1, call("101\n41\n302\n502\n999\n", "13=" + site + "\n41=" + folder + "/saved.s01\n"));
    ASSERT_TRUE(program.Start());
    EXPECT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_EQ(program.process.readAllStandardError().toStdString().find("Veltrano:"), std::string::npos);
    const std::string projectFile = folder + "/project.prj";
    LuodutProjektitVektori list;
    ASSERT_EQ(list.LoadFromFile(program.home.file("EC5_EN/projects.dat")), 0);
    EXPECT_EQ(list.ActiveProject(), projectFile);
    EXPECT_TRUE(textfile::exists(projectFile));

    // The next start: a plain call, which the project's site goes into.
    fs::remove(program.home.file("fileautomation/answer1.dat"));
    program.WriteCall("fileautomation", 1, call("101\n302\n502\n999\n", ""));
    ASSERT_TRUE(program.Start());
    const auto answer = program.WaitForAnswer("fileautomation", 1);
    ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
    EXPECT_EQ(program.process.exitCode(), 0);
    const std::string errors = program.process.readAllStandardError().toStdString();
    EXPECT_EQ(errors.find("Veltrano:"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("damaged"), std::string::npos) << errors;
    ASSERT_EQ(list.LoadFromFile(program.home.file("EC5_EN/projects.dat")), 0);
    EXPECT_EQ(list.ActiveProject(), projectFile);
    EXPECT_FALSE(answer.empty());
}

// Only the program a user starts says what the window program need not say
// again, and only with a first call it hands over: the same words in a
// caller's environment silence nothing, whichever program it starts.
TEST(FileAutomation, WhatACallerSaysWasToldIsToldAllTheSame)
{
    const QString window = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath() + "/veltrano-window";
    for (const QString& started : {QString(VELTRANO_PROGRAM), window}) {
        SCOPED_TRACE(started.toStdString());
        Program program({"fileautom"});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        const std::string owner = program.home.file("EC5_EN/owner.dat");
        std::filesystem::remove(owner);
        ASSERT_EQ(::mkfifo(owner.c_str(), 0600), 0);
        const std::string told = "The owner file \"" + owner +
                                 "\" was not read: it is a named pipe (FIFO), not a file, so nothing was read from "
                                 "it. The reports name no author or contact from it.";
        QProcessEnvironment environment = program.process.processEnvironment();
        environment.insert("VELTRANO_FIRST_CALL_TOLD", QString::fromStdString(told + "\n"));
        program.process.setProcessEnvironment(environment);
        program.WriteCall("fileautomation", 1, Call("501\n999\n"));
        ASSERT_TRUE(program.Start(started));
        EXPECT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
        ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_NE(errors.find("Veltrano: " + told + "\n"), std::string::npos) << errors;
    }
}

// Two copies started at once on one program folder, the call with a job
// that needs the window (503) and a search that keeps it running a while:
// only one copy runs the call; the answer and the answer's copy are each
// written once (counted as the files that are renamed into place). The
// other copy leaves the call and waits.
TEST(FileAutomation, TwoCopiesOnOneFolderAnswerACallOnce)
{
    const std::string call = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n101\n13\n13\n13\n301\n503=copy.txt\n"
                             "999\n[ ==== 101 ==== ]\n1=1\n51=70x245\n505=0\n[ ==== 301 ==== ]\n11\n"
                             "[ ==== 999 ==== ]\n";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Program program({"fileautom"});
        program.WriteCall("fileautomation", 1, call);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, program.home.file("fileautomation").c_str(), IN_MOVED_TO), 0);
        ASSERT_GE(::inotify_add_watch(watch, program.home.path().c_str(), IN_MOVED_TO), 0);
        QProcess second;
        second.setProcessEnvironment(program.process.processEnvironment());
        second.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        second.start(VELTRANO_PROGRAM, program.args);
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(second.waitForStarted(10000));
        ASSERT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
        // Time for a second answer, were there one.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        for (QProcess* copy : {&program.process, &second}) {
            copy->terminate();
            copy->waitForFinished(Scaled(20000));
        }
        std::map<std::string, int> renamedIn;
        alignas(inotify_event) char buffer[8192];
        ssize_t n = 0;
        while ((n = ::read(watch, buffer, sizeof buffer)) > 0)
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0)
                    ++renamedIn[event->name];
                at += sizeof(inotify_event) + event->len;
            }
        ::close(watch);
        EXPECT_EQ(renamedIn["answer1.dat"], 1);
        EXPECT_EQ(renamedIn["copy.txt"], 1);
        EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
    }
}

// Without VELTRANO_HOME the program folder is the installation: the jobs
// that edit the data folder's section library (201, here deleting every
// sawn-timber size) and alias list (213) leave them byte for byte and say
// so, naming the file; the sizes stay designable. In a program folder of the
// caller's own the same job edits that folder's library.
TEST(FileAutomation, DataFileJobsLeaveTheInstallationAlone)
{
    testutil::TempDir installation;
    const std::string inst = installation.path();
    CopyInstallation(inst);
    // The alias joins the file's own group 221 (a second header of the
    // group would make the start-up check refuse the file).
    std::string aliases = testutil::readAll(inst + "/EC5_EN/automation001.dat");
    const std::string group = "[ ==== 221 ==== ]\n";
    aliases.insert(aliases.find(group) + group.size(), "Materials;Material001.dat\n");
    textfile::writeAtomic(inst + "/EC5_EN/automation001.dat", aliases);
    const std::string edit = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n201=400\n213=410\n502\n999\n"
                             "[ ==== 301 ==== ]\n1\n[ ==== 400 ==== ]\n2\nC24\n1\n1;0;0\n[ ==== 410 ==== ]\nMaterials\n"
                             "[ ==== 999 ==== ]\n";
    for (const bool apart : {false, true}) {
        SCOPED_TRACE(apart ? "a program folder of the caller's own" : "the installation as program folder");
        Program program({"fileautom"});
        std::string folder = program.home.path();
        if (!apart) {
            folder = inst;
            QProcessEnvironment environment = program.process.processEnvironment();
            environment.remove("VELTRANO_HOME");
            program.process.setProcessEnvironment(environment);
        }
        const std::string library = folder + "/EC5_EN/sawn_timber.p04";
        const auto before = FilesBelow(folder);
        std::filesystem::create_directories(folder + "/fileautomation");
        textfile::writeAtomic(folder + "/fileautomation/call1.dat", edit);
        ASSERT_TRUE(program.Start(QString::fromStdString(inst + "/veltrano")));
        ASSERT_TRUE(program.process.waitForFinished(Scaled(60000)));
        std::vector<std::string> answer;
        ASSERT_EQ(textfile::readLines(folder + "/fileautomation/answer1.dat", answer), 0);
        const auto errors = ErrorLines(answer);
        if (apart) {
            EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
            EXPECT_NE(testutil::readAll(library), before.at("EC5_EN/sawn_timber.p04"));
            continue;
        }
        ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
        const std::string installed = "is not written: it lies in the program's installation (\"" +
                                      std::filesystem::canonical(inst).string() + "\" and everything below it)";
        EXPECT_EQ(errors[0].rfind("201\t=The file \"EC5_EN/sawn_timber.p04\" " + installed, 0), 0u) << errors[0];
        EXPECT_EQ(errors[1].rfind("213\t=The file \"EC5_EN/automation001.dat\" " + installed, 0), 0u) << errors[1];
        EXPECT_NE(errors[1].find("No alias is removed."), std::string::npos) << errors[1];
        EXPECT_TRUE(FilesBelow(folder) == before) << "an installed file changed, or one was added";

        std::filesystem::remove(folder + "/fileautomation/answer1.dat");
        textfile::writeAtomic(folder + "/fileautomation/call1.dat", SectionCall);
        ASSERT_TRUE(program.Start(QString::fromStdString(inst + "/veltrano")));
        ASSERT_TRUE(program.process.waitForFinished(Scaled(60000)));
        ASSERT_EQ(textfile::readLines(folder + "/fileautomation/answer1.dat", answer), 0);
        const auto rows = QueryRows(answer);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), "3\t= 70x245");
    }
}

// Started where no X display can be reached (DISPLAY unset, or naming no
// server), every program says so on its error output, names DISPLAY and the
// way to run without a window, and ends with its own status, not by abort;
// a call waiting in its file stays there, unanswered, for the next start.
TEST(FileAutomation, StartWithoutADisplayIsToldAndKeepsTheCall)
{
    const QString folder = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath();
    const std::string call = Call("501\n999\n");
    struct Case {
        const char* what;
        QString program;
        std::vector<std::string> arguments;
        const char* display;
    } cases[] = {
        {"veltrano fileautom, DISPLAY unset", VELTRANO_PROGRAM, {"fileautom"}, ""},
        {"veltrano fileautom, no server on DISPLAY", VELTRANO_PROGRAM, {"fileautom"}, ":4711"},
        {"veltrano alone", VELTRANO_PROGRAM, {}, ""},
        {"the window program", folder + "/veltrano-window", {"fileautom"}, ""},
        {"the window program, no server on DISPLAY", folder + "/veltrano-window", {"fileautom"}, ":4711"},
        {"the report generator", folder + "/Folivex/folivex", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program(c.arguments, {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", ""}});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        program.WriteCall("fileautomation", 1, call);
        ASSERT_TRUE(program.Start(c.program));
        ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(program.process.exitCode(), 3) << errors;
        EXPECT_NE(errors.find("no X display was found"), std::string::npos) << errors;
        EXPECT_NE(errors.find("DISPLAY"), std::string::npos) << errors;
        EXPECT_NE(errors.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Reinstalling"), std::string::npos) << errors;
        ExpectCallLeftUnanswered(program, call);
    }
}

// On a display that takes the connection and never answers (a server that
// hangs, a forwarded display whose far end is gone) the program a user
// starts ends by itself once the check's bound has passed, as where no
// server answers; asked to end (SIGTERM) while it waits, it ends then with
// nothing said. The call stays in its file either way.
TEST(FileAutomation, ADisplayThatNeverAnswersEndsTheStartAndKeepsTheCall)
{
    testutil::XDisplayDouble silent(testutil::XDisplayDouble::Answer::Never);
    const std::string call = Call("501\n999\n");
    for (const bool terminate : {false, true}) {
        SCOPED_TRACE(terminate ? "SIGTERM while the check waits" : "no SIGTERM");
        Program program({"fileautom"},
                        {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", silent.display()}, {"WAYLAND_DISPLAY", ""}});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        program.WriteCall("fileautomation", 1, call);
        const int connections = silent.Connections();
        ASSERT_TRUE(program.Start());
        if (terminate) {
            // Once its connection waits at the display, the program is in
            // its check.
            for (int waited = 0; silent.Connections() == connections && waited < Scaled(20000); waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_GT(silent.Connections(), connections);
            program.process.terminate();
        }
        ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
        if (terminate) {
            EXPECT_EQ(program.process.exitCode(), 0) << errors;
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_EQ(program.process.exitCode(), 3) << errors;
            EXPECT_NE(errors.find("no X display was found: no X server answers on DISPLAY=" + silent.display()),
                      std::string::npos)
                << errors;
        }
        ExpectCallLeftUnanswered(program, call);
    }
}

// A window platform named that the window library does not have (a typing
// error in QT_QPA_PLATFORM or -platform) is told as such, with the platforms
// it has, never as a missing display while DISPLAY names one that answers,
// and never by abort; so is a window program that cannot be started at all.
// What the program says and its exit code tell what became of the call, so
// that a calling program neither sends an answered call again nor waits for
// one left. A call left to the window program (job 503 needs the window), or
// none: exit code 1, a call waiting in its file stays there. A call that the
// program a user starts answered (a platform named "wayland..." leaves the
// texts for the clipboard of a closing call to the window program): one that
// closed the program is done, exit code 0, its answer there and its call
// file, instance file and project list as after any close; one after which
// the program was to stay open is told as answered and the program as not
// able to stay open, exit code 1. Neither is told as left.
TEST(FileAutomation, AWindowThatCannotStartSaysWhatBecameOfTheCall)
{
    testutil::XDisplayDouble display(testutil::XDisplayDouble::Answer::Requests);
    const QString folder = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath();
    const QString launcher = VELTRANO_PROGRAM, window = folder + "/veltrano-window";
    enum class Became { Left, NoCall, Closed, Stayed };
    struct Case {
        const char* what;
        QString program;  // empty: the program a user starts, in an installation without the window program
        std::string platform;
        bool byArgument;  // named by -platform, else by QT_QPA_PLATFORM
        Became became;
        int exitCode;
        const char* name = "Veltrano";
    };
    const std::string missing = "wayland-nosuchplatform";
    const Case cases[] = {
        {"a call left to the window program", launcher, "nosuchplatform", false, Became::Left, 1},
        {"a call left, the window program started alone", window, "nosuchplatform", false, Became::Left, 1},
        {"a call left, the report generator", folder + "/Folivex/folivex", "nosuchplatform", false, Became::Left, 1,
         "Folivex"},
        {"a call left, -platform", launcher, missing, true, Became::Left, 1},
        {"no call", launcher, missing, false, Became::NoCall, 1},
        {"no call, -platform", launcher, missing, true, Became::NoCall, 1},
        {"a closing call", launcher, missing, false, Became::Closed, 0},
        {"a closing call, -platform", launcher, missing, true, Became::Closed, 0},
        {"a staying call", launcher, missing, false, Became::Stayed, 1},
        {"a staying call, -platform", launcher, missing, true, Became::Stayed, 1},
        {"no window program, a closing call", "", missing, false, Became::Closed, 0},
        {"no window program, a staying call", "", missing, false, Became::Stayed, 1},
        {"no window program, a call left", "", missing, true, Became::Left, 1},
        {"no window program, no call", "", missing, false, Became::NoCall, 1},
    };
    const std::string left = "an automation call waiting in its file is left there for the next start";
    const std::string answeredBy = " (its call file removed, its answer written where it asks for one)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir installation;
        QString path = c.program;
        if (path.isEmpty()) {
            CopyInstallation(installation.path());
            fs::remove(installation.file("veltrano-window"));
            path = QString::fromStdString(installation.file("veltrano"));
        }
        std::vector<std::string> arguments = {"fileautom"};
        if (c.byArgument)
            arguments.insert(arguments.begin(), {"-platform", c.platform});
        Program program(arguments, {{"QT_QPA_PLATFORM", c.byArgument ? "" : c.platform},
                                    {"DISPLAY", display.display()},
                                    {"WAYLAND_DISPLAY", ""}});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        // Jobs 501 and 999 need no window: the program a user starts answers them.
        const std::string call = c.became == Became::Left     ? Call("503\n999\n")
                                 : c.became == Became::Closed ? Call("501\n999\n")
                                                              : Call("501\n");
        if (c.became != Became::NoCall)
            program.WriteCall("fileautomation", 1, call);
        ASSERT_TRUE(program.Start(path));
        ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(program.process.exitCode(), c.exitCode) << errors;
        const std::string namedBy = c.byArgument ? "the command line's -platform" : "QT_QPA_PLATFORM";
        const std::string lead =
            c.program.isEmpty() ? "Veltrano: the window program " + installation.file("veltrano-window") +
                                      " could not be started: No such file or directory; "
                                : std::string(c.name) + ": the window platform \"" + c.platform + "\" that " +
                                      namedBy + " names is not one the window library has (it has: ";
        EXPECT_EQ(errors.rfind(lead, 0), 0u) << errors;
        EXPECT_EQ(errors.find("DISPLAY"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Reinstalling"), std::string::npos) << errors;
        if (!c.program.isEmpty())
            EXPECT_NE(errors.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << errors;
        const bool veltrano = std::string(c.name) == "Veltrano";
        switch (c.became) {
        case Became::Left:
        case Became::NoCall:
            if (veltrano)
                EXPECT_NE(errors.find(left), std::string::npos) << errors;
            if (c.became == Became::Left) {
                ExpectCallLeftUnanswered(program, call);
            } else {
                EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/answer1.dat")));
                EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
            }
            break;
        case Became::Closed:
        case Became::Stayed: {
            EXPECT_EQ(errors.find("left there"), std::string::npos) << errors;
            EXPECT_NE(errors.find(c.became == Became::Closed
                                      ? "the automation call was answered and closed the program" + answeredBy +
                                            "; only its texts for the clipboard are not put there."
                                      : "the first automation call was answered" + answeredBy +
                                            ", but the program could not stay open after it."),
                      std::string::npos)
                << errors;
            std::vector<std::string> answer;
            ASSERT_EQ(textfile::readLines(program.home.file("fileautomation/answer1.dat"), answer), 0);
            ASSERT_GE(answer.size(), 3u);
            EXPECT_EQ(answer[2], "2");
            EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
            EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
            if (c.became == Became::Closed)
                EXPECT_TRUE(textfile::exists(program.home.file("EC5_EN/projects.dat")));
            break;
        }
        }
    }
}

// A start for a person (no automation call) on a window platform that shows
// no window (offscreen, minimal: as a headless machine or a container image
// may set it for every program; vkkhrdisplay, which shows no window of
// widgets; linuxfb without its device, where the window library finds no
// screen) would wait for ever behind the terms of use that no one sees, or
// end by abort as the window library makes a window without a screen. Each
// program says at once what the platform is, that it shows no window, why,
// and what to do, and ends with exit code 3, having taken nothing: the
// program folder and the user's state folder (the recovery copies) are as
// they were. The platform the window library falls back on from a list of
// them is judged as the one named, and of several -platform the last.
// Clipboard automation ends so too: such a platform keeps its clipboard in
// the program alone, where no calling program reaches it.
TEST(FileAutomation, AStartForAPersonOnAPlatformThatShowsNoWindowSaysSoAndEnds)
{
    const QString folder = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath();
    const QString launcher = VELTRANO_PROGRAM, window = folder + "/veltrano-window";
    const std::string inMemory = " (it draws windows in the program's memory alone)";
    const std::string vulkan = " (it shows Vulkan surfaces alone, never a window of widgets)";
    const std::string noScreen = " (the window library found no screen for it)";
    struct Case {
        const char* name;
        QString program;
        std::vector<std::string> arguments;
        std::string platform;  // QT_QPA_PLATFORM
        std::string told;      // how the message names the platform
        bool clipboard = false;  // clipboard automation, whose callers cannot reach the program's clipboard
        std::string why = " (it draws windows in the program's memory alone)";
    };
    const std::string named = " that QT_QPA_PLATFORM names shows no window";
    const std::string noDevice = "linuxfb:fb=/nonexistent/fb0";
    const Case cases[] = {
        {"veltrano, offscreen", launcher, {}, "offscreen", "\"offscreen\"" + named},
        {"veltrano, minimal", launcher, {}, "minimal", "\"minimal\"" + named},
        {"veltrano-window, offscreen", window, {}, "offscreen", "\"offscreen\"" + named},
        {"veltrano-window, minimal, directshow", window, {"directshow"}, "minimal", "\"minimal\"" + named},
        {"veltrano, an input file", launcher, {"model.s01"}, "offscreen:fontengine=freetype",
         "\"offscreen:fontengine=freetype\"" + named},
        {"veltrano, -platform on the command line", launcher, {"-platform", "minimal"}, "",
         "\"minimal\" that the command line's -platform names shows no window"},
        {"veltrano-window, a list whose X11 finds no display", window, {}, "xcb;offscreen",
         "\"offscreen\" that the window library took of those QT_QPA_PLATFORM names (\"xcb;offscreen\") shows no "
         "window"},
        {"veltrano, clipboard automation, offscreen", launcher, {"clipboard"}, "offscreen", "\"offscreen\"" + named,
         true},
        {"veltrano-window, clipboard automation, minimal", window, {"CLIPBOARD", "1"}, "minimal",
         "\"minimal\"" + named, true},
        {"veltrano, the last of two -platform", launcher, {"-platform", "xcb", "-platform", "offscreen"}, "",
         "\"offscreen\" that the command line's -platform names shows no window"},
        {"veltrano-window, vkkhrdisplay", window, {}, "vkkhrdisplay", "\"vkkhrdisplay\"" + named, false, vulkan},
        {"veltrano, vkkhrdisplay, an input file", launcher, {"model.s01"}, "vkkhrdisplay",
         "\"vkkhrdisplay\"" + named, false, vulkan},
        {"veltrano, vkkhrdisplay, clipboard automation", launcher, {"clipboard"}, "vkkhrdisplay",
         "\"vkkhrdisplay\"" + named, true, vulkan},
        {"veltrano, linuxfb without its device", launcher, {}, noDevice, "\"" + noDevice + "\"" + named, false,
         noScreen},
        {"veltrano-window, linuxfb without its device, directshow", window, {"directshow"}, noDevice,
         "\"" + noDevice + "\"" + named, false, noScreen},
        {"veltrano-window, linuxfb without its device, clipboard automation", window, {"clipboard"}, noDevice,
         "\"" + noDevice + "\"" + named, true, noScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir state;
        // linuxfb keeps the input handlers it makes (libinput) until the
        // process ends, which the sanitizer build's leak checker would take
        // for the program's: no input device is needed here.
        Program program(c.arguments, {{"QT_QPA_PLATFORM", c.platform},
                                      {"DISPLAY", ""},
                                      {"WAYLAND_DISPLAY", ""},
                                      {"XDG_STATE_HOME", state.path()},
                                      {"QT_QPA_FB_DISABLE_INPUT", "1"}});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        const auto before = FilesBelow(program.home.path());
        const std::string projectList = testutil::readAll(program.home.file("EC5_EN/projects.dat"));
        ASSERT_TRUE(program.Start(c.program));
        ASSERT_TRUE(program.process.waitForFinished(Scaled(20000))) << "the start waits for a person";
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(program.process.exitCode(), 3) << errors;
        const std::string kept = c.why == inMemory ? " and keeps its clipboard there too"
                                                   : " and keeps its clipboard in the program alone";
        const std::string why = c.clipboard ? c.why + kept + ", so no other program could give clipboard automation "
                                                             "a call"
                                            : c.why + ", so no one could see or answer the window of a start without "
                                                      "an automation call";
        EXPECT_NE(errors.find("Veltrano: the window platform " + c.told + why + ", and the program ends."),
                  std::string::npos)
            << errors;
        for (const char* advice : {"DISPLAY=:0", "QT_QPA_PLATFORM=offscreen veltrano fileautom", "docs/automation.md"})
            EXPECT_NE(errors.find(advice), std::string::npos) << advice << "\n" << errors;
        EXPECT_EQ(errors.find("propagateSizeHints"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("crashed"), std::string::npos) << errors;
        EXPECT_TRUE(FilesBelow(program.home.path()) == before) << "a file of the program folder changed, or one "
                                                                  "was added";
        EXPECT_EQ(testutil::readAll(program.home.file("EC5_EN/projects.dat")), projectList);
        EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
        EXPECT_TRUE(FilesBelow(state.path()).empty()) << "the start took a recovery copy or left one";
    }
}

namespace {

// The platforms on which the window program answers its calls on
// offscreen: one with no screen (linuxfb without its device), one that
// shows no window of widgets (vkkhrdisplay), and one the window library
// cannot start (eglfs, whose DRM device is not there); what the window
// program says of each, and the variables it is started with.
struct UnseenPlatform {
    std::string platform;
    std::string note;  // what the window program says before ", so the program answers its calls ..."
    std::vector<std::pair<std::string, std::string>> environment;
};

std::vector<UnseenPlatform> UnseenPlatforms(const testutil::TempDir& folder)
{
    const std::string kms = folder.write("kms.json", "{\"device\": \"/nonexistent/card0\"}");
    const std::string names = "\" that QT_QPA_PLATFORM names shows no window (";
    return {
        {"vkkhrdisplay", "Veltrano: the window platform \"vkkhrdisplay" + names +
                             "it shows Vulkan surfaces alone, never a window of widgets)", {}},
        {"linuxfb:fb=/nonexistent/fb0",
         "Veltrano: the window platform \"linuxfb:fb=/nonexistent/fb0" + names +
             "the window library found no screen for it)",
         {}},
        {"eglfs",
         "Could not open DRM device\nVeltrano: the window library could not start the window platform \"eglfs\" that "
         "QT_QPA_PLATFORM names",
         {{"QT_QPA_EGLFS_INTEGRATION", "eglfs_kms"}, {"QT_QPA_EGLFS_KMS_CONFIG", kms}}},
    };
}

Program OnPlatform(const UnseenPlatform& unseen, const std::vector<std::string>& arguments = {"fileautom"},
                   const std::vector<std::pair<std::string, std::string>>& more = {})
{
    std::vector<std::pair<std::string, std::string>> environment = {
        {"QT_QPA_PLATFORM", unseen.platform}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    environment.insert(environment.end(), unseen.environment.begin(), unseen.environment.end());
    environment.insert(environment.end(), more.begin(), more.end());
    return Program(arguments, environment);
}

// How often the window program said that it answers its calls on the
// offscreen platform instead (once for each start anew).
std::size_t StartsAnew(const std::string& errors)
{
    std::size_t count = 0;
    for (std::size_t at = errors.find("on the offscreen platform instead"); at != std::string::npos;
         at = errors.find("on the offscreen platform instead", at + 1))
        ++count;
    return count;
}

} // namespace

// A start with a call on those platforms answers it and ends as the call
// says, whichever program is started. Where the platform has no screen,
// shows no window of widgets or cannot start at all, the window program
// answers its calls on offscreen and says so; the program a user starts
// closes the call itself, where no other program could read the clipboard.
TEST(FileAutomation, ACallOnAPlatformThatShowsNoWindowIsAnswered)
{
    const QString folder = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath();
    const QString launcher = VELTRANO_PROGRAM, window = folder + "/veltrano-window";
    testutil::TempDir files;
    std::vector<UnseenPlatform> platforms = {{"offscreen", "", {}}, {"minimal", "", {}}};
    for (const UnseenPlatform& unseen : UnseenPlatforms(files))
        platforms.push_back(unseen);
    for (const QString& started : {launcher, window})
        for (const UnseenPlatform& unseen : platforms) {
            SCOPED_TRACE(started.toStdString() + " on " + unseen.platform);
            Program program = OnPlatform(unseen);
            program.process.setProcessChannelMode(QProcess::SeparateChannels);
            program.WriteCall("fileautomation", 1, Call("501\n999\n"));
            ASSERT_TRUE(program.Start(started));
            EXPECT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
            ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
            const std::string errors = program.process.readAllStandardError().toStdString();
            EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
            EXPECT_EQ(program.process.exitCode(), 0) << errors;
            const std::string note =
                started == window && !unseen.note.empty()
                    ? unseen.note + ", so the program answers its calls on the offscreen platform instead.\n"
                    : "";
            if (note.empty()) {
                EXPECT_EQ(errors.find("Veltrano: "), std::string::npos) << errors;
            } else {
                EXPECT_NE(errors.find(note), std::string::npos) << errors;
            }
            EXPECT_EQ(errors.find("and the program ends"), std::string::npos) << errors;
            EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
            EXPECT_TRUE(textfile::exists(program.home.file("EC5_EN/projects.dat")));
        }
}

// Where the window program answers its calls on offscreen, a request to end
// while it polls for the next call is its own close, also where the
// platform's plugin put a signal handler of its own in place (vkkhrdisplay,
// linuxfb): exit code 0, the project list saved, the instance file removed
// (handed over from the program a user starts, through the new start).
TEST(FileAutomation, OnAPlatformThatShowsNoWindowARequestToEndIsTheProgramsOwnClose)
{
    const QString folder = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath();
    testutil::TempDir files;
    for (const QString& started : {QString(VELTRANO_PROGRAM), folder + "/veltrano-window"})
        for (const UnseenPlatform& unseen : UnseenPlatforms(files)) {
            SCOPED_TRACE(started.toStdString() + " on " + unseen.platform);
            Program program = OnPlatform(unseen);
            program.process.setProcessChannelMode(QProcess::SeparateChannels);
            program.WriteCall("fileautomation", 1, Call("502\n601\n"));
            ASSERT_TRUE(program.Start(started));
            ASSERT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
            ASSERT_TRUE(WaitForFile(program.home.file(instancefile::FileName(1))));
            // The window program polls for the next call.
            ASSERT_TRUE(WaitUntilTheWindowProgramWaits(program.process.processId()));
            const std::string projects = program.home.file("EC5_EN/projects.dat");
            ASSERT_FALSE(textfile::exists(projects));
            ::kill(static_cast<pid_t>(program.process.processId()), SIGTERM);
            ASSERT_TRUE(program.process.waitForFinished(Scaled(10000)));
            const std::string errors = program.process.readAllStandardError().toStdString();
            EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
            EXPECT_EQ(program.process.exitCode(), 0) << errors;
            EXPECT_TRUE(textfile::exists(projects));
            EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
        }
}

// A start anew on offscreen reads the command line as the first start read
// it: one that ends in an option of the window platform's without its value
// (which the window library takes alone), names -platform more than once, or
// gives an option a value that looks like an option is answered once, by a
// single start anew that keeps the program's own arguments, on every
// platform the window program cannot show its window on, whichever program
// is started.
TEST(FileAutomation, AStartAnewOnOffscreenReadsTheCommandLineAsTheFirstStart)
{
    const QString launcher = VELTRANO_PROGRAM;
    const QString window = QFileInfo(launcher).absolutePath() + "/veltrano-window";
    testutil::TempDir files;
    const std::vector<UnseenPlatform> platforms = UnseenPlatforms(files);  // vkkhrdisplay, linuxfb, eglfs
    const struct {
        QString started;
        std::size_t platform;
        std::vector<std::string> line;
    } cases[] = {
        {window, 1, {"fileautom", "-platform"}},
        {window, 1, {"fileautom", "--platform"}},
        {window, 1, {"fileautom", "-qwindowtitle"}},
        {window, 1, {"fileautom", "-platformpluginpath"}},
        {window, 1, {"-qwindowtitle", "-platform", "fileautom", "-qwindowicon"}},
        {window, 2, {"-platform", "eglfs", "fileautom", "--platform", "eglfs", "-platform"}},
        {window, 2, {"fileautom", "-qwindowtitle"}},
        {window, 0, {"fileautom", "--platform"}},
        {launcher, 1, {"fileautom", "-platform"}},
        {launcher, 2, {"fileautom", "-platformpluginpath"}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& argument : c.line)
            line += " " + argument;
        SCOPED_TRACE(c.started.toStdString() + line + " on " + platforms[c.platform].platform);
        Program program = OnPlatform(platforms[c.platform], c.line);
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        // Job 503 is run by the window program.
        program.WriteCall("fileautomation", 1, Call("503=copy.txt\n999\n"));
        ASSERT_TRUE(program.Start(c.started));
        EXPECT_FALSE(program.WaitForAnswer("fileautomation", 1).empty());
        ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(program.process.exitCode(), 0) << errors;
        EXPECT_EQ(StartsAnew(errors), 1u) << errors;
        EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
        EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
    }
}

namespace {

// Whether a call, answered or not, is as a request to end must leave it:
// its whole answer there and its file gone, or no answer and the call whole
// in its file.
::testing::AssertionResult AnsweredOrLeftWhole(const Program& program, const std::string& call)
{
    const std::string callFile = program.home.file("fileautomation/call1.dat");
    std::vector<std::string> answer;
    if (textfile::readLines(program.home.file("fileautomation/answer1.dat"), answer) == 0) {
        if (answer.size() < 3 || answer.front() != "VELTRANO DATA EXCHANGE" || answer.back() != "[ ==== 999 ==== ]")
            return ::testing::AssertionFailure() << "the answer is not whole";
        if (textfile::exists(callFile))
            return ::testing::AssertionFailure() << "the call is answered and still there";
        return ::testing::AssertionSuccess();
    }
    if (!textfile::exists(callFile))
        return ::testing::AssertionFailure() << "neither the answer nor the call is there";
    if (testutil::readAll(callFile) != call)
        return ::testing::AssertionFailure() << "the call left is not the one written";
    return ::testing::AssertionSuccess();
}

// Whether the program with process id pid takes SIGTERM itself: a handler
// of its own (or a platform plugin's) is in place, or its main thread holds
// it back for a step that takes it; else the system would end it.
bool TakesRequests(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    bool taken = false;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0 || line.rfind("SigBlk:", 0) == 0)
            taken = taken || ((std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
    return taken;
}

// Where a program asked to end has ended as its own close ends it: with
// status 0, its instance file removed and the call answered or left
// whole; errors: what it said on its error output.
::testing::AssertionResult EndedByItsOwnClose(const Program& program, const std::string& call,
                                              const std::string& errors)
{
    if (program.process.exitStatus() != QProcess::NormalExit || program.process.exitCode() != 0)
        return ::testing::AssertionFailure() << "ended with " << program.process.exitCode()
                                             << (program.process.exitStatus() == QProcess::CrashExit ? " (by a signal)"
                                                                                                     : "")
                                             << ": " << errors;
    if (textfile::exists(program.home.file(instancefile::FileName(1))))
        return ::testing::AssertionFailure() << "the instance file is left";
    return AnsweredOrLeftWhole(program, call);
}

} // namespace

// A request to end (SIGTERM or SIGINT) at every moment at which it may
// change hands in a start on a platform whose plugin puts a handler of its
// own in place (each change of the disposition of either signal, whoever
// makes it, and each exec: before, while and after the window library
// starts the platform, across the start anew on offscreen) ends the
// program by its own close: status 0, its instance file removed, the call
// (one that keeps the program) answered or left whole. The moments are
// taken in turn, each in a run of its own, until a run has no more.
TEST(FileAutomation, ARequestToEndAtEveryMomentOfAStartAnewIsTheProgramsOwn)
{
    const QString launcher = VELTRANO_PROGRAM;
    const QString window = QFileInfo(launcher).absolutePath() + "/veltrano-window";
    testutil::TempDir files;
    const std::vector<UnseenPlatform> platforms = UnseenPlatforms(files);  // vkkhrdisplay, linuxfb, eglfs
    const std::string call = Call("502\n");
    const struct {
        QString started;
        std::size_t platform;
    } starts[] = {{window, 1}, {window, 0}, {launcher, 1}};
    for (const auto& start : starts) {
        int moments = 0;
        for (int moment = 1;; ++moment) {
            SCOPED_TRACE(start.started.toStdString() + " on " + platforms[start.platform].platform + ", moment " +
                         std::to_string(moment));
            const std::string log = files.file("moments.txt");
            std::filesystem::remove(log);
            Program program = OnPlatform(platforms[start.platform], {"fileautom"}, testutil::RequestAtMoment(moment, log));
            program.process.setProcessChannelMode(QProcess::SeparateChannels);
            program.WriteCall("fileautomation", 1, call);
            ASSERT_TRUE(program.Start(start.started));
            // Once the call is answered and the program waits for the
            // next, a request that never came means the run had no more
            // moments.
            bool more = true;
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Scaled(20000));
            while (!program.process.waitForFinished(50)) {
                ASSERT_LT(std::chrono::steady_clock::now(), end)
                    << "still running after the request: " << testutil::readAll(log);
                if (!testutil::RequestSent(log) && textfile::exists(program.home.file("fileautomation/answer1.dat")) &&
                    WaitUntilTheWindowProgramWaits(program.process.processId()) && !testutil::RequestSent(log)) {
                    more = false;
                    break;
                }
            }
            if (!more) {
                program.process.terminate();
                ASSERT_TRUE(program.process.waitForFinished(Scaled(10000)));
                break;
            }
            ++moments;
            const std::string errors = program.process.readAllStandardError().toStdString();
            EXPECT_TRUE(testutil::RequestSent(log)) << testutil::readAll(log);
            EXPECT_TRUE(EndedByItsOwnClose(program, call, errors)) << testutil::readAll(log);
            EXPECT_LE(StartsAnew(errors), 1u) << errors;
        }
        // The program's own handlers, the platform's, the start anew.
        EXPECT_GE(moments, 6);
    }
}

// A request to end sent at moments spread over a start on a platform whose
// plugin puts a handler of its own in place, from its first steps to the
// wait for the next call after the start anew, ends the program by its own
// close, never lost.
TEST(FileAutomation, ARequestToEndAtAnyTimeOfAStartAnewIsTheProgramsOwn)
{
    const QString window = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath() + "/veltrano-window";
    testutil::TempDir files;
    const std::vector<UnseenPlatform> platforms = UnseenPlatforms(files);
    const std::string call = Call("502\n");
    for (const std::size_t platform : {std::size_t{1}, std::size_t{0}})
        for (int delayMs = 0; delayMs <= 1500; delayMs += 250) {
            SCOPED_TRACE(platforms[platform].platform + ", SIGTERM after " + std::to_string(delayMs) + " ms");
            Program program = OnPlatform(platforms[platform]);
            program.process.setProcessChannelMode(QProcess::SeparateChannels);
            program.WriteCall("fileautomation", 1, call);
            ASSERT_TRUE(program.Start(window));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            // Before its first step the program is ended by the system.
            const bool taken = TakesRequests(program.process.processId());
            ::kill(static_cast<pid_t>(program.process.processId()), SIGTERM);
            ASSERT_TRUE(program.process.waitForFinished(Scaled(10000))) << "the request to end was lost";
            const std::string errors = program.process.readAllStandardError().toStdString();
            if (taken || program.process.exitStatus() == QProcess::NormalExit) {
                EXPECT_TRUE(EndedByItsOwnClose(program, call, errors));
            } else {
                EXPECT_EQ(program.process.exitCode(), SIGTERM) << errors;
                ExpectCallLeftUnanswered(program, call);
            }
        }
}

// The window library's own options are its own wherever they stand, before
// the mode too, and of several -platform the last counts: each program
// answers the call on the platform the command line names last, where
// QT_QPA_PLATFORM names X11 and no display is there.
TEST(FileAutomation, TheWindowLibrarysOptionsBeforeTheModeLeaveTheCallToTheProgram)
{
    const QString folder = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath();
    const std::vector<std::string> lines[] = {
        {"-platform", "offscreen", "fileautom"},
        {"-style", "fusion", "--reverse", "fileautom", "-platform", "minimal"},
        {"-platform", "xcb", "--platform", "offscreen", "-stylesheet", "none.css", "fileautom"},
    };
    for (const QString& started : {QString(VELTRANO_PROGRAM), folder + "/veltrano-window"})
        for (const auto& line : lines) {
            SCOPED_TRACE(started.toStdString() + " " + line[0] + " " + line[1] + " " + line[2]);
            Program program(line, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
            program.process.setProcessChannelMode(QProcess::SeparateChannels);
            // Job 503 is run by the window program.
            program.WriteCall("fileautomation", 1, Call("503=copy.txt\n999\n"));
            ASSERT_TRUE(program.Start(started));
            const auto answer = program.WaitForAnswer("fileautomation", 1);
            ASSERT_GE(answer.size(), 3u);
            EXPECT_EQ(answer[2], "2");
            ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
            const std::string errors = program.process.readAllStandardError().toStdString();
            EXPECT_EQ(program.process.exitCode(), 0) << errors;
            EXPECT_TRUE(textfile::exists(program.home.file("copy.txt")));
        }
}

// The X display the command line's -display names is the one the X11
// platform connects to, and the one the programs check and name (DISPLAY
// unset): where no X server answers there, the start ends with the plain
// message naming it and exit code 3; the call stays in its file.
TEST(FileAutomation, TheDisplayTheCommandLineNamesIsTheOneChecked)
{
    testutil::XDisplayDouble display(testutil::XDisplayDouble::Answer::Refused);
    const QString folder = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath();
    const std::string call = Call("503\n999\n");
    for (const QString& started :
         {QString(VELTRANO_PROGRAM), folder + "/veltrano-window", folder + "/Folivex/folivex"}) {
        SCOPED_TRACE(started.toStdString());
        Program program({"-display", display.display(), "fileautom"}, {{"QT_QPA_PLATFORM", ""}, {"WAYLAND_DISPLAY", ""}});
        QProcessEnvironment environment = program.process.processEnvironment();
        environment.remove("DISPLAY");
        program.process.setProcessEnvironment(environment);
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        program.WriteCall("fileautomation", 1, call);
        ASSERT_TRUE(program.Start(started));
        ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_TRUE(EndedAsWithoutADisplay(program.process, errors, display.display(), false));
        ExpectCallLeftUnanswered(program, call);
    }
}

// A display that answers the check of a program and then fails its window
// library: it refuses the library's own connection (a server at its client
// limit, or one gone since the check), answers it with a setup of a status
// no server sends, or answers its setup and then no request (a server that
// hangs after accepting). Each program ends as where no X server answers:
// the message naming DISPLAY, exit code 3, no abort; a call waiting in its
// file stays there. Asked to end (SIGTERM, SIGINT, SIGHUP) while the window
// library waits for the server, the program ends then, with nothing said.
TEST(FileAutomation, ADisplayTheWindowLibraryCannotUseEndsTheStartAndKeepsTheCall)
{
    using Answer = testutil::XDisplayDouble::Answer;
    const QString folder = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath();
    const QString launcher = VELTRANO_PROGRAM, window = folder + "/veltrano-window",
                  reports = folder + "/Folivex/folivex";
    // Job 503 needs the window: the call is left to the window program.
    const std::string call = Call("503\n999\n");
    const struct {
        const char* what;
        QString program;
        int checks;     // the connections of the display checks before the window library's
        Answer answer;  // to the window library's connection and every later one
        int request;    // the request to end sent once the window library connected (0: none)
    } cases[] = {
        {"veltrano, refused", launcher, 2, Answer::Refused, 0},
        {"veltrano, unknown status", launcher, 2, Answer::UnknownStatus, 0},
        {"veltrano, setup only", launcher, 2, Answer::SetupOnly, 0},
        {"veltrano, setup only, SIGTERM", launcher, 2, Answer::SetupOnly, SIGTERM},
        {"veltrano, setup only, SIGINT", launcher, 2, Answer::SetupOnly, SIGINT},
        {"veltrano, setup only, SIGHUP", launcher, 2, Answer::SetupOnly, SIGHUP},
        {"the window program, refused", window, 1, Answer::Refused, 0},
        {"the window program, setup only, SIGTERM", window, 1, Answer::SetupOnly, SIGTERM},
        {"the report generator, refused", reports, 1, Answer::Refused, 0},
        {"the report generator, unknown status", reports, 1, Answer::UnknownStatus, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::XDisplayDouble display(Answer::Requests, c.checks, c.answer);
        Program program({"fileautom"},
                        {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", display.display()}, {"WAYLAND_DISPLAY", ""}});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        program.WriteCall("fileautomation", 1, call);
        ASSERT_TRUE(program.Start(c.program));
        if (c.request != 0) {
            for (int waited = 0; display.Connections() <= c.checks && waited < Scaled(20000); waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_GT(display.Connections(), c.checks);
            ::kill(static_cast<pid_t>(program.process.processId()), c.request);
        }
        // The wait for a server that answers the setup only ends by the
        // bound of the window library's start: no progress for 5 seconds.
        ASSERT_TRUE(program.process.waitForFinished(Scaled(60000)));
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_TRUE(EndedAsWithoutADisplay(program.process, errors, display.display(), c.request != 0));
        ExpectCallLeftUnanswered(program, call);
    }
}

// Where the X server answers but the window library's X11 platform plugin
// cannot load (a library it needs is broken: here an empty
// libxcb-icccm.so.4 found first, as on a machine that lacks a package),
// every program says which library did not load and why, never that no X
// server answers, and ends with exit code 1 (the window program could not
// start); a call waiting in its file stays there.
TEST(FileAutomation, AWindowLibraryThatCannotLoadIsToldByWhatDidNotLoad)
{
    testutil::XDisplayDouble display(testutil::XDisplayDouble::Answer::Requests);
    testutil::TempDir libraries;
    const std::string broken = libraries.write("libxcb-icccm.so.4", "");
    const QString folder = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath();
    const std::string call = Call("503\n999\n");
    const std::pair<const char*, QString> programs[] = {{"Veltrano", VELTRANO_PROGRAM},
                                                        {"Veltrano", folder + "/veltrano-window"},
                                                        {"Folivex", folder + "/Folivex/folivex"}};
    for (const auto& [name, path] : programs) {
        SCOPED_TRACE(path.toStdString());
        Program program({"fileautom"}, {{"QT_QPA_PLATFORM", ""},
                                        {"DISPLAY", display.display()},
                                        {"WAYLAND_DISPLAY", ""},
                                        {"LD_LIBRARY_PATH", libraries.path()}});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        program.WriteCall("fileautomation", 1, call);
        ASSERT_TRUE(program.Start(path));
        ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(program.process.exitCode(), 1) << errors;
        EXPECT_EQ(errors.rfind(std::string(name) + ": the window library could not start on the X server on DISPLAY=" +
                                   display.display() + ", which answers: its X11 platform plugin \"",
                               0),
                  0u)
            << errors;
        EXPECT_NE(errors.find("\" did not load (" + broken + ": "), std::string::npos) << errors;
        EXPECT_NE(errors.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("no X server answers"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Reinstalling"), std::string::npos) << errors;
        ExpectCallLeftUnanswered(program, call);
    }
}

// A crash during the start (a fault of the program: here its signal is
// sent while the library waits for the server's answer, on a display that
// answers the check and then only the library's setup; or, earlier, while
// the display check waits for a display that answers only the setup, the
// project read meanwhile) is told as a crash with its signal and how far
// the start had come, never as a display that does not answer, and the
// program ends by that signal as the system ends a program that crashes,
// with a core file where the system keeps one (none here); its instance
// file is removed, and a call waiting in its file stays there. A call that
// the program a user starts answered before the window program crashed is
// told as answered.
TEST(FileAutomation, ACrashDuringTheStartIsToldAsACrash)
{
    using Answer = testutil::XDisplayDouble::Answer;
    const QString window = QFileInfo(QString(VELTRANO_PROGRAM)).absolutePath() + "/veltrano-window";
    const struct {
        int signal;
        const char* told;
        Answer check;         // to the display checks' connections
        const char* whereAt;  // how far the start had come, as told
        bool answeredFirst = false;  // started as a user starts it, with a call it answers (501, no close)
    } faults[] = {
        {SIGSEGV, "SIGSEGV, a segmentation fault", Answer::Requests, "while its window library started"},
        {SIGABRT, "SIGABRT, an abort", Answer::Requests, "while its window library started"},
        {SIGBUS, "SIGBUS, a bus error", Answer::Requests, "while its window library started"},
        {SIGSEGV, "SIGSEGV, a segmentation fault", Answer::SetupOnly, "before its window library started"},
        {SIGSEGV, "SIGSEGV, a segmentation fault", Answer::Requests, "while its window library started", true},
    };
    for (const auto& [signal, told, check, whereAt, answeredFirst] : faults) {
        SCOPED_TRACE(std::string(told) + " " + whereAt + (answeredFirst ? ", a call answered first" : ""));
        // The program a user starts checks the display first.
        const int checks = answeredFirst ? 2 : 1;
        testutil::XDisplayDouble display(check, checks, Answer::SetupOnly);
        Program program({"fileautom"},
                        {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", display.display()}, {"WAYLAND_DISPLAY", ""}});
        program.process.setProcessChannelMode(QProcess::SeparateChannels);
        program.process.setChildProcessModifier([] {
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
        });
        const std::string call = Call(answeredFirst ? "501\n" : "503\n999\n");
        program.WriteCall("fileautomation", 1, call);
        ASSERT_TRUE(answeredFirst ? program.Start() : program.Start(window));
        // The connection the signal waits for: the last check's, or the
        // window library's after it.
        const int connection = check == Answer::Requests ? checks + 1 : checks;
        for (int waited = 0; display.Connections() < connection && waited < Scaled(20000); waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(display.Connections(), connection) << "the program did not connect";
        ::kill(static_cast<pid_t>(program.process.processId()), signal);
        ASSERT_TRUE(program.process.waitForFinished(Scaled(30000)));
        const std::string errors = program.process.readAllStandardError().toStdString();
        EXPECT_EQ(program.process.exitStatus(), QProcess::CrashExit) << errors;
        EXPECT_EQ(program.process.exitCode(), signal) << errors;
        EXPECT_NE(errors.find("Veltrano: the program crashed during its start, " + std::string(whereAt) + " (" +
                              std::string(told) + "): this is a fault of the program, not of the display."),
                  std::string::npos)
            << errors;
        EXPECT_EQ(errors.find("no X server answers"), std::string::npos) << errors;
        if (answeredFirst) {
            EXPECT_NE(errors.find("; the first automation call was answered (its call file removed, its answer "
                                  "written where it asks for one), but the program could not stay open after it."),
                      std::string::npos)
                << errors;
            EXPECT_EQ(errors.find("not yet answered"), std::string::npos) << errors;
            EXPECT_TRUE(textfile::exists(program.home.file("fileautomation/answer1.dat")));
            EXPECT_FALSE(textfile::exists(program.home.file("fileautomation/call1.dat")));
            EXPECT_FALSE(textfile::exists(program.home.file(instancefile::FileName(1))));
            continue;
        }
        ExpectCallLeftUnanswered(program, call);
    }
}
