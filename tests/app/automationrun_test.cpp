#include "AutomationRun.h"
#include "StopRequest.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

std::string Call(const std::vector<std::string>& jobs, const char* line3 = "1", const char* line2 = "1")
{
    std::string text = std::string("VELTRANO DATA EXCHANGE 2.0\n") + line2 + "\n" + line3 + "\n";
    text += "[ ==== 11 ==== ]\n1=Tester\n[ ==== 21 ==== ]\n";
    for (const auto& job : jobs)
        text += job + "\n";
    text += "[ ==== 101 ==== ]\n1=6000\n[ ==== 301 ==== ]\n1\n[ ==== 999 ==== ]\n";
    return text;
}

// A runner on a file transport in a temporary program folder; the clipboard
// records what is put on it.
struct Fixture {
    testutil::TempDir dir;
    AutomationTransport transport{dir.path()};
    CSVTiedosto callTable;
    CSVTiedosto log;
    int jobRunning = 0;
    int pass2Pending = 0;
    std::vector<std::string> clipboard;
    int polls = 0;
    int closes = 0;
    AutomationRunner runner{transport, callTable, jobRunning, pass2Pending, log};

    explicit Fixture(int fileCallNumber = 1)
    {
        transport.fileCallNumber = fileCallNumber;
        transport.clipboard.write = [this](const std::string& text, bool) {
            clipboard.push_back(text);
            return true;
        };
        runner.startPolling = [this] { ++polls; };
        runner.closeWindow = [this] { ++closes; };
        std::filesystem::create_directories(dir.file("fileautomation"));
    }
    void WriteCall(int n, const std::string& text)
    {
        dir.write("fileautomation/call" + std::to_string(n) + ".dat", text);
    }
    std::vector<std::string> Answer(int n)
    {
        std::vector<std::string> lines;
        textfile::readLines(dir.file("fileautomation/answer" + std::to_string(n) + ".dat"), lines);
        return lines;
    }
};

TEST(AutomationRun, FirstCallIsReadDeletedStartedAndAnswered)
{
    Fixture f;
    f.WriteCall(1, Call({"501"}));
    EXPECT_TRUE(f.runner.StartWithFirstCall());
    EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/call1.dat")));
    EXPECT_EQ(f.clipboard, std::vector<std::string>{"VELTRANO STARTED\n"});
    const auto answer = f.Answer(1);
    ASSERT_GE(answer.size(), 4u);
    EXPECT_EQ(answer[0], "VELTRANO DATA EXCHANGE 2.0");
    EXPECT_EQ(answer[1], "1");
    EXPECT_EQ(answer[2], "2");
    EXPECT_EQ(answer.back(), "[ ==== 999 ==== ]");
    EXPECT_EQ(f.jobRunning, 0);
    EXPECT_TRUE(f.runner.memo.empty());
    EXPECT_EQ(f.transport.fileCallNumber, 2);
}

TEST(AutomationRun, CallWithoutJobsIsAnsweredInFull)
{
    Fixture f;
    f.WriteCall(1, Call({}));
    EXPECT_TRUE(f.runner.StartWithFirstCall());
    const auto answer = f.Answer(1);
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[2], "2");
    EXPECT_NE(std::find(answer.begin(), answer.end(), "1=6000"), answer.end());
}

TEST(AutomationRun, JobLists)
{
    struct Case {
        std::vector<std::string> jobs;
        bool answered;
        bool compact;  // the answer drops the calculation data group 101
        int polls, closes, pass2;
    } cases[] = {
        {{"501"}, true, false, 0, 0, 0},
        {{"502"}, true, true, 0, 0, 0},
        {{"601", "501"}, false, false, 1, 0, 0},        // 601 ends the list
        {{"501", "999", "502"}, true, false, 0, 1, 0},  // nothing runs after a close
        {{"1501", "77", "0"}, false, false, 0, 0, 1},   // pass-2 job pending, unknown codes ignored
    };
    for (const auto& c : cases) {
        Fixture f;
        f.WriteCall(1, Call(c.jobs));
        EXPECT_TRUE(f.runner.StartWithFirstCall());
        const auto answer = f.Answer(1);
        EXPECT_EQ(!answer.empty(), c.answered) << c.jobs[0];
        if (c.answered) {
            EXPECT_EQ(std::find(answer.begin(), answer.end(), "1=6000") == answer.end(), c.compact) << c.jobs[0];
        }
        EXPECT_EQ(f.polls, c.polls) << c.jobs[0];
        EXPECT_EQ(f.closes, c.closes) << c.jobs[0];
        EXPECT_EQ(f.pass2Pending, c.pass2) << c.jobs[0];
    }
}

TEST(AutomationRun, SecondPassMarksADeclinedAnswer)
{
    for (int answerCode : {1, 2}) {
        Fixture f;
        f.WriteCall(1, Call({"1501"}));
        f.runner.StartWithFirstCall();
        ASSERT_EQ(f.pass2Pending, 1);
        f.runner.RunAutomationCall(2, answerCode);
        const auto answer = f.Answer(1);
        ASSERT_GE(answer.size(), 3u);
        EXPECT_EQ(answer[2], answerCode == 1 ? "2" : "3");
    }
}

TEST(AutomationRun, CompactAnswerAlsoSavedUnderTheNamedFile)
{
    Fixture f;
    f.WriteCall(1, Call({"503=copies/answer.txt"}));
    std::filesystem::create_directories(f.dir.file("copies"));
    f.runner.StartWithFirstCall();
    EXPECT_EQ(testutil::readAll(f.dir.file("copies/answer.txt")),
              testutil::readAll(f.dir.file("fileautomation/answer1.dat")));
}

// A call file that is not a call is not run but answered with what is
// wrong, and only then removed: the caller waits for that answer. Without a
// call file nothing is answered.
TEST(AutomationRun, CallFilesThatAreNotCallsAreAnsweredWithWhatIsWrong)
{
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"four lines", "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n", "it has 4 lines"},
        {"another head", "VELTRANO-DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n501\n", "its line 1 does not begin"},
        {"UTF-16", std::string("\xFF\xFEV\0E\0\n\0", 8), "it is written in UTF-16"},
        {"no call file", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        if (!c.text.empty())
            f.WriteCall(1, c.text);
        EXPECT_FALSE(f.runner.StartWithFirstCall());
        EXPECT_TRUE(f.clipboard.empty());
        EXPECT_EQ(f.closes, 0);
        EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/call1.dat")));
        const auto answer = f.Answer(1);
        if (!c.reason) {
            EXPECT_TRUE(answer.empty());
            EXPECT_EQ(f.transport.fileCallNumber, 1);
            continue;
        }
        ASSERT_EQ(answer.size(), 6u);
        EXPECT_EQ(answer[2], "2");
        EXPECT_EQ(answer[3], "[ ==== 3900 ==== ]");
        const std::string head = "0\t=The call file \"fileautomation/call1.dat\" is not an automation call, so none "
                                 "of it ran: ";
        EXPECT_EQ(answer[4].rfind(head + c.reason, 0), 0u) << answer[4];
        EXPECT_EQ(f.transport.fileCallNumber, 2);
    }
}

// Polled call files: one addressed to another instance (with the assistant
// handshake) and an answer are not run but answered with the reason; the
// call for this instance runs. (The old behaviour dropped the first two
// without an answer, leaving the caller waiting.)
TEST(AutomationRun, PollingAcceptsOnlyCallsForThisInstance)
{
    Fixture f;
    int handshake = 1;
    f.runner.assistantHandshake = &handshake;
    int accepted = 0;
    f.runner.pollAccepted = [&] { ++accepted; };
    EXPECT_FALSE(f.runner.PollOnce(2));  // no call yet: the same number is tried again
    f.WriteCall(1, Call({"501"}, "1", "3"));  // addressed to instance 3
    EXPECT_FALSE(f.runner.PollOnce(2));
    f.WriteCall(2, Call({"501"}, "2", "2"));  // an answer, not a call
    EXPECT_FALSE(f.runner.PollOnce(2));
    f.WriteCall(3, Call({"501"}, "1", "2"));
    EXPECT_TRUE(f.runner.PollOnce(2));
    EXPECT_EQ(accepted, 1);
    ASSERT_EQ(f.Answer(1).size(), 6u);
    EXPECT_NE(f.Answer(1)[4].find("its line 2 addresses instance \"3\", but this program is instance 2."),
              std::string::npos);
    ASSERT_EQ(f.Answer(2).size(), 6u);
    EXPECT_NE(f.Answer(2)[4].find("its line 3 is \"2\""), std::string::npos);
    EXPECT_EQ(f.Answer(3)[0], "VELTRANO DATA EXCHANGE 2.0");
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/call" + std::to_string(n) + ".dat")));
    EXPECT_EQ(f.clipboard.size(), 1u);
}

TEST(AutomationRun, ClipboardModeLogsCallsAndAnswersWhenRecording)
{
    Fixture f(0);
    std::string onClipboard = Call({"501"});
    f.transport.clipboard.read = [&](bool) { return onClipboard; };
    testutil::TempDir data;
    f.runner.recordCalls = true;
    f.runner.logFolder = data.path();
    EXPECT_TRUE(f.runner.StartWithFirstCall());
    EXPECT_TRUE(textfile::exists(data.file("LastCall1.txt")));
    EXPECT_TRUE(textfile::exists(data.file("LastAnswer1.txt")));
    EXPECT_TRUE(textfile::exists(data.file("LastAnswer2.txt")));
    EXPECT_TRUE(textfile::exists(data.file("AutoStartup1.txt")));
    ASSERT_EQ(f.clipboard.size(), 2u);
    EXPECT_EQ(f.clipboard[0], "VELTRANO STARTED\n");
    EXPECT_EQ(f.clipboard[1].rfind("VELTRANO DATA EXCHANGE 2.0\n1\n2\n", 0), 0u);

    // File mode keeps no logs.
    Fixture g;
    testutil::TempDir data2;
    g.runner.recordCalls = true;
    g.runner.logFolder = data2.path();
    g.WriteCall(1, Call({"501"}));
    g.runner.StartWithFirstCall();
    EXPECT_TRUE(std::filesystem::is_empty(data2.path()));
}

} // namespace

namespace {

// Job 503 and 1503 never write over the program's own files: the answer is
// sent, the named file is not written, and the answer says why.
TEST(AutomationRun, SavedAnswerNeverOverwritesTheProgramsData)
{
    for (int pass : {1, 2}) {
        Fixture f;
        f.dir.write("subfolder.dat", "[ ==== 11 ==== ]\nEC5_EN\n");
        std::filesystem::create_directories(f.dir.file("EC5_EN"));
        const std::string material = "[ ==== 1 ==== ]\nC24;24\n";
        f.dir.write("EC5_EN/Material001.dat", material);
        f.WriteCall(1, Call({pass == 1 ? "503=EC5_EN/Material001.dat" : "1503=EC5_EN\\Material001.dat"}));
        f.runner.StartWithFirstCall();
        if (pass == 2)
            f.runner.RunAutomationCall(2, 1);
        EXPECT_EQ(testutil::readAll(f.dir.file("EC5_EN/Material001.dat")), material);
        const auto answer = f.Answer(1);
        const std::string line = std::string(pass == 1 ? "503" : "1503") +
                                 "\t=The file \"EC5_EN" + (pass == 1 ? "/" : "\\") +
                                 "Material001.dat\" is not written: it lies in the data folder EC5_EN, whose "
                                 "files only the program itself changes.";
        const auto header = std::find(answer.begin(), answer.end(), "[ ==== 3900 ==== ]");
        ASSERT_NE(header, answer.end()) << "pass " << pass;
        EXPECT_EQ(*(header + 1), line);
        EXPECT_EQ(answer.back(), "[ ==== 999 ==== ]");
        EXPECT_NE(f.runner.lastError, "");
    }
}

// However many answer jobs a call holds, its answer is written once, whole,
// with the form of the last one; the memo is shown once for it.
TEST(AutomationRun, AnswerJobsWriteTheAnswerOncePerCall)
{
    Fixture f;
    int shown = 0;
    f.runner.memoChanged = [&] { ++shown; };
    std::vector<std::string> jobs(200, "501");
    jobs.push_back("502");
    f.WriteCall(1, Call(jobs));
    f.runner.StartWithFirstCall();
    EXPECT_EQ(f.transport.answerFilesWritten, 2);
    const auto answer = f.Answer(1);
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[2], "2");
    EXPECT_EQ(std::find(answer.begin(), answer.end(), "1=6000"), answer.end()) << "compact, as the last job asks";
    EXPECT_EQ(shown, 3);  // "VELTRANO STARTED", the answer, the memo emptied after the call

    // An answer pending when the call closes the window is written first.
    Fixture g;
    g.WriteCall(1, Call({"501", "998"}));
    g.runner.StartWithFirstCall();
    EXPECT_FALSE(g.Answer(1).empty());
    ASSERT_EQ(g.clipboard.size(), 2u);
    EXPECT_EQ(g.clipboard[1], "VELTRANO CLOSED\n");
}

// An answer job whose merge with the worker copies' answers a request to
// end stopped writes no answer, whether it is the call's last job or a
// job follows it, and the call file stays for the next start.
TEST(AutomationRun, AnAnswerWhoseMergeARequestToEndStoppedIsNotWritten)
{
    for (const auto& jobs : {std::vector<std::string>{"1", "501"}, std::vector<std::string>{"501", "502", "999"}}) {
        SCOPED_TRACE(jobs.front() + " ... " + jobs.back());
        Fixture f;
        bool requested = false;
        f.runner.merging = [] { return true; };
        f.runner.mergeAnswer = [&](const std::vector<std::string>&, bool) {
            requested = true;
            return std::vector<std::string>();
        };
        f.runner.stopRequested = [&] { return requested; };
        f.WriteCall(1, Call(jobs));
        f.runner.StartWithFirstCall();
        EXPECT_TRUE(requested);
        EXPECT_TRUE(f.Answer(1).empty());
        EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/answer1.dat")));
        EXPECT_TRUE(textfile::exists(f.dir.file("fileautomation/call1.dat")));
        EXPECT_EQ(f.closes, 0);
    }
}

// A copy that cannot be written is told in the answer's error lines, with
// the reason: a folder that does not exist (it is not created), the
// system's reason, or no name at all. The answer itself is still written.
TEST(AutomationRun, CopyThatCannotBeWrittenIsAnErrorLine)
{
    struct Case {
        const char* name;
        std::string job;
        std::string line;
    };
    const std::string tooLong(300, 'a');
    const Case cases[] = {
        {"missing folder", "503=copies/answer.txt",
         "503\t=The file \"copies/answer.txt\" could not be written: the folder \"<home>/copies\" does not "
         "exist (folders are not created)."},
        {"name too long", "503=" + tooLong + ".txt",
         "503\t=The file \"" + tooLong + ".txt\" could not be written: File name too long."},
        // No name: the answer is sent, no copy is saved, and the line says so.
        {"no name", "503=",
         "503\t=Job 503: the value \"\" is empty, so no copy of the answer is saved; job 503 takes the name of "
         "the file the copy is saved under (503=name)."},
        {"no value", "503",
         "503\t=Job 503: the value \"\" is empty, so no copy of the answer is saved; job 503 takes the name of "
         "the file the copy is saved under (503=name)."},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.WriteCall(1, Call({c.job}));
        f.runner.StartWithFirstCall();
        const auto answer = f.Answer(1);
        const auto header = std::find(answer.begin(), answer.end(), "[ ==== 3900 ==== ]");
        ASSERT_NE(header, answer.end()) << c.name;
        std::string expected = c.line;
        const auto at = expected.find("<home>");
        if (at != std::string::npos)
            expected.replace(at, 6, std::filesystem::canonical(f.dir.path()).string());
        EXPECT_EQ(*(header + 1), expected) << c.name;
        EXPECT_EQ(answer.back(), "[ ==== 999 ==== ]") << c.name;
    }
}

// The answer of an answer job is the call as it stood at that job: a model
// job after it that adds query rows changes a later answer, not this one;
// the last answer job's answer is the one written.
TEST(AutomationRun, AnswerHoldsTheCallAsItStoodAtItsJob)
{
    Fixture f;
    f.runner.modelJob = [&](int code, const std::string&, int, int) {
        if (code == 7)
            f.callTable.AddRow(301, "7\t= added");
    };
    f.WriteCall(1, Call({"501", "7"}));
    f.runner.StartWithFirstCall();
    auto answer = f.Answer(1);
    EXPECT_EQ(std::find(answer.begin(), answer.end(), "7\t= added"), answer.end());

    Fixture g;
    g.runner.modelJob = [&](int code, const std::string&, int, int) {
        if (code == 7)
            g.callTable.AddRow(301, "7\t= added");
    };
    g.WriteCall(1, Call({"501", "7", "503=../refused.txt", "501"}));
    g.runner.StartWithFirstCall();
    answer = g.Answer(1);
    EXPECT_NE(std::find(answer.begin(), answer.end(), "7\t= added"), answer.end());
    EXPECT_NE(std::find(answer.begin(), answer.end(), "[ ==== 3900 ==== ]"), answer.end());
    EXPECT_NE(std::find(answer.begin(), answer.end(), "1=Tester"), answer.end()) << "full, as the last job asks";
}

// Job 7 of these tests changes the call in every way a job can: a query
// row answered, rows added inside and at the end (an error line in a new
// group), a group's rows removed and a line inserted.
void ChangeTheCall(CSVTiedosto& call)
{
    call.SetRow(301, 1, "1\t= 0.5");
    call.AddRow(301, "7\t= added");
    call.AddRow(3900, "7\t=an error line");
    call.DeleteGroup(101, 0);
    call.InsertLine(4, "// inserted");
}

// As the window sets the runner up: a share of the job list that runs
// every row (no worker copies).
void ShareAsTheWindowDoes(AutomationRunner& runner)
{
    runner.shareJobs = [](const std::vector<int>&, int) {
        return std::function<int(int, int)>([](int row, int) { return row; });
    };
}

// The answer of a call that a request to end stopped: the answer whole as
// its last answer job left it (whole: that answer had the call run to its
// end), with one error line in a group 3900 of its own before the end group
// that names the first job that did not run, by its code and row. Compared
// without a diff of texts of a million lines.
::testing::AssertionResult IsStoppedAnswer(const std::string& answer, const std::string& whole)
{
    const std::string end = "[ ==== 999 ==== ]\n";
    const std::string errors = "[ ==== 3900 ==== ]\n";
    const std::size_t at = whole.size() - end.size();
    if (whole.size() < end.size() || answer.size() < at || answer.compare(0, at, whole, 0, at) != 0)
        return ::testing::AssertionFailure() << "the answer of the jobs that ran is not whole";
    const std::string rest = answer.substr(at);
    const std::size_t tab = rest.find('\t');
    const std::string code = tab == std::string::npos ? "" : rest.substr(errors.size(), tab - errors.size());
    const std::string told = code + "\t=The call was stopped by a request to end before job " + code + " (row ";
    if (rest.rfind(errors + told, 0) != 0 || rest.find('\n', errors.size()) + 1 != rest.size() - end.size() ||
        rest.substr(rest.size() - end.size()) != end)
        return ::testing::AssertionFailure() << "the answer does not end with the line of the stop: " << rest;
    return ::testing::AssertionSuccess();
}

// A call stopped by a request to end between two jobs is answered as the
// last answer job that ran left it: byte for byte the answer of the same
// call stopped at the same moment whose jobs after that answer job change
// nothing. The call as the jobs left it stays in the call table. A call
// that runs to its end is answered the same way, as its last answer job
// left it.
TEST(AutomationRun, ACallStoppedBetweenJobsIsAnsweredAsItsLastAnswerJobLeftIt)
{
    struct Case {
        std::vector<std::string> jobs;
        int stopAtSeven;  // the job 7 during which the request comes (0: none)
    } cases[] = {
        {{"501", "7", "501"}, 1},
        {{"502", "7", "7", "501"}, 2},
        {{"501", "7", "502", "7", "7", "501"}, 3},
        {{"501", "7"}, 0},
        {{"502", "7", "502", "7"}, 0},
        {{"501", "7", "998"}, 0},
    };
    for (const auto& c : cases) {
        // The jobs 7 that ran before the last answer job that ran.
        int sevens = 0, answered = 0;
        for (const auto& job : c.jobs) {
            if (job == "7" && ++sevens == c.stopAtSeven)
                break;
            if (job != "7" && job != "998")
                answered = sevens;
        }
        for (bool shared : {false, true}) {
            SCOPED_TRACE(testing::PrintToString(c.jobs) + (shared ? " shared" : ""));
            // changing: whether the jobs 7 after that answer job change the
            // call.
            const auto run = [&](Fixture& f, bool changing) {
                if (shared)
                    ShareAsTheWindowDoes(f.runner);
                int seven = 0;
                bool stop = false;
                f.runner.stopRequested = [&] { return stop; };
                f.runner.modelJob = [&, changing](int code, const std::string&, int, int) {
                    if (code != 7)
                        return;
                    if (++seven <= answered || changing)
                        ChangeTheCall(f.callTable);
                    stop = seven == c.stopAtSeven;
                };
                f.WriteCall(1, Call(c.jobs));
                f.runner.StartWithFirstCall();
                EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/call1.dat")));
                return testutil::readAll(f.dir.file("fileautomation/answer1.dat"));
            };
            Fixture quiet, f;
            const std::string expected = run(quiet, false);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(run(f, true), expected);
            const auto& lines = f.callTable.Lines();
            EXPECT_NE(std::find(lines.begin(), lines.end(), "7\t= added"), lines.end());
            EXPECT_EQ(std::find(lines.begin(), lines.end(), "1=6000"), lines.end());
        }
    }
}

// A request to end that comes at any moment while a long call of answer
// jobs and other jobs runs its list (here at each of the first moments it
// is asked for) finds the answer of the last answer job that ran written
// whole, with the line that says where the call stopped; one that comes
// before any answer job ran keeps the call. The
// answer is never made for a job that does not need it, so the request
// cannot fall into the making of one and lose the answer.
TEST(AutomationRun, ARequestToEndAmidALongCallOfAnswerJobsFindsItsAnswerWhole)
{
    static std::atomic<int> asked{0};
    static std::atomic<int> comesAt{0};
    stoprequest::SetCheck([] { return ++asked >= comesAt.load(); });
    std::vector<std::string> jobs;
    for (int i = 0; i < 10; ++i)
        jobs.insert(jobs.end(), {"501", "9"});
    std::string call = Call(jobs);
    call.insert(call.rfind("[ ==== 999 ==== ]"), "[ ==== 3001 ==== ]\n" + std::string(300000, '\n'));
    Fixture quiet;
    quiet.WriteCall(1, call);
    comesAt = 1 << 30;
    quiet.runner.StartWithFirstCall();
    const std::string whole = testutil::readAll(quiet.dir.file("fileautomation/answer1.dat"));
    ASSERT_FALSE(whole.empty());
    for (bool shared : {false, true})
        for (int at = 1; at <= 12; ++at) {
            SCOPED_TRACE(std::to_string(at) + (shared ? " shared" : ""));
            Fixture f;
            if (shared)
                ShareAsTheWindowDoes(f.runner);
            f.runner.stopRequested = [] { return stoprequest::Requested(); };
            // The moments are counted from the start of the run, once the
            // call is read.
            f.runner.modelJob = [at](int code, const std::string&, int, int) {
                if (code == 0) {
                    asked = 0;
                    comesAt = at;
                }
            };
            f.WriteCall(1, call);
            comesAt = 1 << 30;
            f.runner.StartWithFirstCall();
            if (at == 1) {
                EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/answer1.dat")));
                EXPECT_EQ(testutil::readAll(f.dir.file("fileautomation/call1.dat")), call);
            } else {
                EXPECT_TRUE(IsStoppedAnswer(testutil::readAll(f.dir.file("fileautomation/answer1.dat")), whole));
                EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/call1.dat")));
            }
        }
    stoprequest::SetCheck(nullptr);
}

// With worker copies merging, an answer body (a data file of 11 lines or
// more that a job made the answer) is still the answer of jobs 501 and 502,
// whole behind the head lines as without workers: no worker's rows are
// merged into it. An answer of the call itself is merged.
// A call that a request to end stops before its end is never answered as if
// it were done: the answer of its last answer job carries an error line
// that names the first job that did not run (its code and row, how many
// jobs did not run) and the answer job whose answer it is. The line joins
// the call's own error lines, else opens a group 3900 before the end group
// (behind an answer body, which has none). A call that had only empty rows
// left is done; one stopped before any answer job ran stays in its file.
TEST(AutomationRun, ACallStoppedBeforeItsEndSaysWhichJobDidNotRun)
{
    std::vector<std::string> body;
    for (int i = 1; i <= 11; ++i)
        body.push_back("body " + std::to_string(i));
    const std::string stopped = "\t=The call was stopped by a request to end before job ";
    struct Case {
        std::vector<std::string> jobs;  // job 7 is where the request comes, job 8 adds an error line
        bool withBody;
        std::vector<std::string> errors;  // the rows of the answer's group 3900; {"left"}: no answer
    } cases[] = {
        {{"501", "7", "41", "502"}, false,
         {"41" + stopped + "41 (row 3 of group 21) ran: it and the job after it did not run, so the call is not "
                           "done; this answer is the call as it stood at job 501 (row 1)."}},
        {{"8", "502", "7", "", "41"}, false,
         {"8\t=refused",
          "41" + stopped + "41 (row 5 of group 21) ran: it did not run, so the call is not done; this answer is the "
                           "call as it stood at job 502 (row 2)."}},
        {{"501", "7", "999", "601", "3"}, true,
         {"999" + stopped + "999 (row 3 of group 21) ran: it and the 2 jobs after it did not run, so the call is "
                            "not done; this answer is the call as it stood at job 501 (row 1)."}},
        {{"501", "7", ""}, false, {}},
        {{"7", "501"}, false, {"left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.jobs));
        Fixture f;
        bool stop = false;
        f.runner.stopRequested = [&] { return stop; };
        f.runner.modelJob = [&](int code, const std::string&, int, int) {
            stop = stop || code == 7;
            if (code == 8)
                f.callTable.AddRow(3900, "8\t=refused");
        };
        if (c.withBody)
            f.runner.answerBody = [&body] { return &body; };
        const std::string call = Call(c.jobs);
        f.WriteCall(1, call);
        ASSERT_TRUE(f.runner.StartWithFirstCall());
        if (c.errors == std::vector<std::string>{"left"}) {
            EXPECT_EQ(testutil::readAll(f.dir.file("fileautomation/call1.dat")), call);
            EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/answer1.dat")));
            continue;
        }
        EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/call1.dat")));
        const auto answer = f.Answer(1);
        const auto header = std::find(answer.begin(), answer.end(), "[ ==== 3900 ==== ]");
        std::vector<std::string> errors;
        for (auto row = header == answer.end() ? header : header + 1; row != answer.end() && row->rfind("[ ", 0) != 0;
             ++row)
            errors.push_back(*row);
        EXPECT_EQ(errors, c.errors);
        if (c.withBody) {
            ASSERT_GE(answer.size(), 3u + body.size());
            EXPECT_EQ(std::vector<std::string>(answer.begin() + 3, answer.begin() + 3 + static_cast<long>(body.size())),
                      body);
            EXPECT_EQ(answer.back(), c.errors.back());
        } else {
            EXPECT_EQ(answer.back(), "[ ==== 999 ==== ]");
        }
    }
}

// A job that a request to end stops part way (a search, which puts the member
// back) is not done: the call stops there, its answer names that job as not
// done, also when it was the call's last job, and a call stopped so before
// any answer job ran stays in its file.
TEST(AutomationRun, AJobARequestToEndStopsPartWayIsNotDone)
{
    const std::string during = "\t=The call was stopped by a request to end during job 13 (row 2 of group 21): it was "
                               "not done (the member is as before it)";
    const struct {
        std::vector<std::string> jobs;  // job 13 is stopped part way
        std::vector<int> ran;
        std::string error;  // the answer's last error line; "left": no answer
    } cases[] = {
        {{"501", "13", "41", "502"}, {13},
         "13" + during + " and the 2 jobs after it did not run, so the call is not done; this answer is the call "
                         "as it stood at job 501 (row 1)."},
        {{"501", "13"}, {13},
         "13" + during + ", so the call is not done; this answer is the call as it stood at job 501 (row 1)."},
        {{"14", "13", "501"}, {14, 13}, "left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.jobs));
        Fixture f;
        bool stop = false, cut = false;
        std::vector<int> ran;
        f.runner.stopRequested = [&] { return stop; };
        f.runner.jobCutShort = [&] { return std::exchange(cut, false); };
        f.runner.modelJob = [&](int code, const std::string&, int, int) {
            if (code == 0)
                return;
            ran.push_back(code);
            stop = cut = code == 13;
        };
        const std::string call = Call(c.jobs);
        f.WriteCall(1, call);
        ASSERT_TRUE(f.runner.StartWithFirstCall());
        EXPECT_EQ(ran, c.ran);
        if (c.error == "left") {
            EXPECT_EQ(testutil::readAll(f.dir.file("fileautomation/call1.dat")), call);
            EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/answer1.dat")));
            continue;
        }
        EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/call1.dat")));
        const auto answer = f.Answer(1);
        ASSERT_GE(answer.size(), 2u);
        EXPECT_EQ(answer[answer.size() - 2], c.error) << testing::PrintToString(answer);
    }
}

// A job that an error (an exception) stops is told in the answer as a
// refused job is, and the call goes on to its end and its answer.
TEST(AutomationRun, AJobThatAnErrorStopsIsToldAndTheCallIsAnswered)
{
    Fixture f;
    std::vector<int> ran;
    f.runner.modelJob = [&](int code, const std::string&, int, int) {
        if (code == 0)
            return;
        ran.push_back(code);
        if (code == 7)
            throw std::runtime_error("cannot make absolute path");
    };
    f.WriteCall(1, Call({"7", "8", "501"}));
    ASSERT_TRUE(f.runner.StartWithFirstCall());
    EXPECT_EQ(ran, (std::vector<int>{7, 8}));
    const auto answer = f.Answer(1);
    EXPECT_NE(std::find(answer.begin(), answer.end(),
                        "7\t=Job 7 was not done: an error stopped it (cannot make absolute path)."),
              answer.end())
        << testing::PrintToString(answer);
    EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/call1.dat")));
}

TEST(AutomationRun, WithWorkersMergingTheAnswerBodyIsTheAnswer)
{
    const std::vector<std::string> body = [] {
        std::vector<std::string> lines;
        for (int i = 1; i <= 11; ++i)
            lines.push_back("body " + std::to_string(i));
        return lines;
    }();
    const std::vector<std::string> shortBody(body.begin(), body.begin() + 10);
    for (const char* job : {"501", "502"})
        for (const auto* given : {&body, &shortBody}) {
            SCOPED_TRACE(std::string(job) + (given == &body ? "" : " short body"));
            Fixture f;
            f.runner.answerBody = [&] { return given; };
            f.runner.merging = [] { return true; };
            std::vector<std::string> handed;
            f.runner.mergeAnswer = [&](const std::vector<std::string>& answer, bool) {
                handed = answer;
                std::vector<std::string> merged = answer;
                merged.insert(merged.end() - 1, "worker row");
                return merged;
            };
            f.WriteCall(1, Call({job}));
            f.runner.StartWithFirstCall();
            const auto answer = f.Answer(1);
            if (given == &body) {
                std::vector<std::string> expected = {"VELTRANO DATA EXCHANGE 2.0", "1", "2"};
                expected.insert(expected.end(), body.begin(), body.end());
                EXPECT_EQ(answer, expected);
                EXPECT_TRUE(handed.empty()) << "nothing was merged";
            } else {
                ASSERT_FALSE(handed.empty());
                EXPECT_EQ(handed.back(), "[ ==== 999 ==== ]");
                EXPECT_EQ(std::find(handed.begin(), handed.end(), "body 1"), handed.end());
                EXPECT_NE(std::find(answer.begin(), answer.end(), "worker row"), answer.end());
            }
        }
}

// A request to end while a call of many lines is read or answered stops
// that step: no answer is written and the call file stays whole for the
// caller to send again. Without a request the same call is answered whole.
TEST(AutomationRun, ARequestToEndWhileAHugeCallIsReadOrAnsweredKeepsItsFile)
{
    static std::atomic<bool> requested{false};
    stoprequest::SetCheck([] { return requested.load(); });
    const std::string call = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n501\n[ ==== 3001 ==== ]\n" +
                             std::string(300000, '\n') + "[ ==== 999 ==== ]\n";
    for (const char* when : {"read", "answer", "never"}) {
        SCOPED_TRACE(when);
        Fixture f;
        requested = std::string(when) == "read";
        // The call has been read once the run starts.
        f.runner.modelJob = [&](int code, const std::string&, int, int) {
            if (code == 0 && std::string(when) == "answer")
                requested = true;
        };
        f.WriteCall(1, call);
        f.runner.StartWithFirstCall();
        if (std::string(when) == "never") {
            EXPECT_EQ(testutil::readAll(f.dir.file("fileautomation/answer1.dat")),
                      "VELTRANO DATA EXCHANGE\n1\n2\n[ ==== 21 ==== ]\n501\n[ ==== 3001 ==== ]\n" +
                          std::string(300000, '\n') + "[ ==== 999 ==== ]\n");
            EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/call1.dat")));
        } else {
            EXPECT_FALSE(textfile::exists(f.dir.file("fileautomation/answer1.dat")));
            EXPECT_EQ(testutil::readAll(f.dir.file("fileautomation/call1.dat")), call);
        }
        EXPECT_EQ(f.jobRunning, 0);
    }
    requested = false;
    stoprequest::SetCheck(nullptr);
}

// The job codes of a call, found without loading it: the rows below the
// last header of group 21 up to the next header, renumbered.
TEST(AutomationRun, JobCodesAreTheRowsOfTheLastJobList)
{
    Fixture f;
    f.runner.renumber = [](int code) { return code == 7 ? 70 : code; };
    const std::vector<std::string> call = {"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 21 ==== ]", "1", "2",
                                           "[ ==== 300 ==== ]", "5", "[ ==== 21 ==== ]", "501", "",
                                           "// a comment", "7", "x", "[ ==== -3 ==== ]", "999"};
    EXPECT_EQ(f.runner.JobCodes(call), (std::vector<int>{501, 0, 0, 70, 0}));
    EXPECT_TRUE(f.runner.JobCodes({"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 11 ==== ]", "1=a"}).empty());
    EXPECT_EQ(f.runner.JobCodes({"[ ==== 21 ==== ]", "998"}), std::vector<int>{998});
}

// An answer file that cannot be written is told to the window (which ends
// the program with a failure code), not left for the caller to wait on.
TEST(AutomationRun, AnswerThatCannotBeWrittenIsTold)
{
    Fixture f;
    std::vector<std::string> told;
    f.runner.answerNotWritten = [&](const std::string& reason) { told.push_back(reason); };
    f.WriteCall(1, Call({"501"}));
    // The answer's name is taken by a folder: the rename over it fails.
    std::filesystem::create_directories(f.dir.file("fileautomation/answer1.dat/x"));
    f.runner.StartWithFirstCall();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("answer1.dat"), std::string::npos) << told[0];
}

} // namespace

// Codes go through the renumbering first (0: skipped); the model jobs get
// every code the runner does not handle itself, in both passes, and a start
// signal (code 0) at the beginning of each run.
TEST(AutomationRun, RenumberedCodesAndModelJobs)
{
    Fixture f;
    std::vector<std::string> seen;
    f.runner.renumber = [](int code) { return code == 777 ? 0 : code == 888 ? 101 : code; };
    f.runner.modelJob = [&](int code, const std::string& value, int pass, int answerCode) {
        seen.push_back(std::to_string(pass) + ":" + std::to_string(code) + "=" + value + "/" +
                       std::to_string(answerCode));
    };
    f.callTable.LoadFromStrings({"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 21 ==== ]", "777", "888",
                                 "301=x", "201=5", "1301", "[ ==== 999 ==== ]"});
    f.runner.RunAutomationCall(1, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:0=/1", "1:101=/1", "1:301=x/1", "1:201=5/1"}));
    EXPECT_EQ(f.pass2Pending, 1);
    seen.clear();
    f.runner.RunAutomationCall(2, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"2:0=/2", "2:101=/2", "2:301=x/2", "2:201=5/2", "2:1301=/2"}));
    EXPECT_EQ(f.jobRunning, 0);
}

// Where the renumbering tables could not be read, the call says once, before
// any job runs, that its job numbers ran as written, and its jobs still run;
// tables that were read (or a call without jobs) add nothing.
TEST(AutomationRun, JobNumbersNotRenumberedForWantOfTheTablesAreTold)
{
    const struct {
        const char* what;
        std::string why;
        std::vector<std::string> jobs;
        bool told;
    } cases[] = {
        {"tables not read", "the alias list \"a.dat\" was not read: it is a folder.", {"[ ==== 21 ==== ]", "301"}, true},
        {"tables read", "", {"[ ==== 21 ==== ]", "301"}, false},
        {"no job", "the alias list \"a.dat\" was not read: it is a folder.", {"[ ==== 21 ==== ]"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        std::vector<int> seen;
        f.runner.renumberingNotRead = [&c] { return c.why; };
        f.runner.modelJob = [&](int code, const std::string&, int, int) {
            // The line is there when the first job runs.
            if (code != 0) {
                EXPECT_EQ(f.callTable.GetRowCount(automation::JobErrorGroup), c.told ? 1 : 0);
            }
            seen.push_back(code);
        };
        std::vector<std::string> call = {"VELTRANO DATA EXCHANGE", "1", "1"};
        call.insert(call.end(), c.jobs.begin(), c.jobs.end());
        call.push_back("[ ==== 999 ==== ]");
        f.callTable.LoadFromStrings(call);
        f.runner.RunAutomationCall(1, 1);
        f.runner.RunAutomationCall(2, 2);
        EXPECT_EQ(seen.size(), c.jobs.size() == 2 ? 4u : 2u);
        ASSERT_EQ(f.callTable.GetRowCount(automation::JobErrorGroup), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(f.callTable.GetRow(automation::JobErrorGroup, 1),
                      "0\t=The job numbers of this call ran as written, none renumbered by groups 1021 and 1022: " +
                          c.why);
        }
    }
}

// An answer body of 11 lines or more (loaded by a job) goes behind the head
// lines of the answers of jobs 501 and 502; job 503 and a shorter body
// answer the call itself.
TEST(AutomationRun, AnswerBodyFileReplacesTheBodyOfJobs501And502)
{
    std::vector<std::string> longBody;
    for (int i = 1; i <= 11; ++i)
        longBody.push_back("body " + std::to_string(i));
    const std::vector<std::string> shortBody(longBody.begin(), longBody.begin() + 10);
    struct Case {
        const char* job;
        const std::vector<std::string>* body;
        bool bodySent;
    };
    const Case cases[] = {
        {"501", &longBody, true},
        {"502", &longBody, true},
        {"503=copy.txt", &longBody, false},
        {"501", &shortBody, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.runner.answerBody = [&c] { return c.body; };
        f.WriteCall(1, Call({c.job}));
        ASSERT_TRUE(f.runner.StartWithFirstCall());
        const auto answer = f.Answer(1);
        ASSERT_GE(answer.size(), 4u) << c.job;
        EXPECT_EQ(answer[2], "2") << c.job;
        EXPECT_EQ(answer[3] == "body 1", c.bodySent) << c.job << ": " << testing::PrintToString(answer);
    }
}
