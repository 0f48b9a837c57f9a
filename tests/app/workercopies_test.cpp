// Worker copies without processes: the share of the calculation jobs, the
// start through a recorded launcher, the call files, the walk of a job list
// under a share and the merge of the workers' answers.
#include "AutomationRun.h"
#include "CSVTiedosto.h"
#include "WorkerCopies.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Started {
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;
};

struct Controller {
    testutil::TempDir dir;
    WorkerCopies copies;
    std::vector<Started> started;

    explicit Controller(int workers, int threshold = 12)
    {
        copies.programFolder = dir.path();
        copies.executable = dir.file("veltrano");
        copies.dataFolderIndex = 2;
        copies.workerCount = workers;
        copies.jobThreshold = threshold;
        copies.startProgram = [this](const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& folder) {
            started.push_back({program, arguments, folder});
            return true;
        };
    }
    bool CallFile(int worker, int number) const
    {
        return textfile::exists(dir.file("fileautomation" + std::to_string(worker) + "/call" +
                                         std::to_string(number) + ".dat"));
    }
};

// n calculation jobs (codes 101...) each followed by a design job and a
// query, then the answer and close jobs.
std::vector<int> JobList(int n)
{
    std::vector<int> codes;
    for (int i = 0; i < n; ++i) {
        codes.push_back(101 + i % 99);
        codes.push_back(1);
        codes.push_back(301);
    }
    codes.push_back(501);
    codes.push_back(999);
    return codes;
}

} // namespace

TEST(WorkerCopies, ShareOfTheCalculationJobs)
{
    struct Case {
        int n, workers, started, workerNumber;
        bool clipboard;
        int size, first, last;
    };
    // s = n / (W + 1), one less when it divides exactly: 13 / 5 = 2;
    // 15 / 5 = 3 with 5 x 3 = 15, so 2; 12 / 5 = 2; 3 / 5 = 0.
    const Case cases[] = {
        {13, 4, 4, 1, false, 2, 1, 2},   {13, 4, 4, 2, false, 2, 3, 4},  {13, 4, 4, 3, false, 2, 5, 6},
        {13, 4, 4, 4, false, 2, 7, 8},   {13, 4, 4, 0, true, 2, 9, 13},  {15, 4, 4, 0, true, 2, 9, 15},
        {12, 4, 4, 0, true, 2, 9, 12},   {12, 4, 0, 0, true, 2, 1, 12},  {3, 4, 4, 0, true, 0, 1, 3},
        {3, 4, 4, 2, false, 0, 1, 0},    {13, 4, 4, 0, false, 2, 1, 13}, {13, 0, 0, 0, true, 0, 1, 13},
        {0, 4, 4, 0, true, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const workers::Share share = workers::ComputeShare(c.n, c.workers, c.started, c.workerNumber, c.clipboard);
        EXPECT_EQ(share.size, c.size) << c.n << " jobs, worker " << c.workerNumber;
        EXPECT_EQ(share.first, c.first) << c.n << " jobs, worker " << c.workerNumber;
        EXPECT_EQ(share.last, c.last) << c.n << " jobs, worker " << c.workerNumber;
    }
}

TEST(WorkerCopies, StartOnceAboveTheThresholdAndHandEveryLaterCallOn)
{
    Controller c(4, 12);
    // Stale files of an earlier run are cleared when the workers start.
    std::filesystem::create_directories(c.dir.file("fileautomation2"));
    c.dir.write("fileautomation2/call7.dat", "old");
    c.dir.write("fileautomation2/answer3.dat", "old");
    const std::vector<std::string> call = {"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 21 ==== ]", "101"};

    // 12 jobs with threshold 12: nothing starts and no call file is written.
    c.copies.BeginRun(JobList(12), call, 1);
    EXPECT_TRUE(c.started.empty());
    EXPECT_FALSE(c.CallFile(1, 1));
    EXPECT_EQ(c.copies.share.first, 1);
    EXPECT_EQ(c.copies.share.last, 12);

    // 13 jobs: four workers, each as "fileautom<k> <data folder index>" in
    // the executable's folder, each with this call as its call 1.
    c.copies.BeginRun(JobList(13), call, 1);
    ASSERT_EQ(c.started.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(c.started[k - 1].program, c.dir.file("veltrano"));
        EXPECT_EQ(c.started[k - 1].arguments, (std::vector<std::string>{"fileautom" + std::to_string(k), "2"}));
        EXPECT_EQ(c.started[k - 1].folder, c.dir.path());
        EXPECT_TRUE(c.CallFile(k, 1)) << k;
    }
    ASSERT_TRUE(std::filesystem::is_directory(c.dir.file("fileautomation2")));
    EXPECT_FALSE(textfile::exists(c.dir.file("fileautomation2/call7.dat")));
    EXPECT_FALSE(textfile::exists(c.dir.file("fileautomation2/answer3.dat")));
    EXPECT_EQ(c.copies.workersStarted, 4);
    EXPECT_EQ(c.copies.share.first, 9);
    EXPECT_EQ(c.copies.share.last, 13);

    // A later short call starts nothing more but is still shared (9-12),
    // and the running workers get it as call 2; pass 2 hands nothing on.
    c.copies.BeginRun(JobList(12), call, 1);
    EXPECT_EQ(c.started.size(), 4u);
    EXPECT_TRUE(c.CallFile(3, 2));
    EXPECT_EQ(c.copies.share.first, 9);
    EXPECT_EQ(c.copies.share.last, 12);
    c.copies.BeginRun(JobList(12), call, 2);
    EXPECT_FALSE(c.CallFile(3, 3));
    EXPECT_EQ(c.copies.workerCallNumber, 3);
}

TEST(WorkerCopies, AWorkerThatCannotStartLeavesItsShareToTheMainInstance)
{
    Controller c(4, 12);
    c.copies.startProgram = [&](const std::string&, const std::vector<std::string>& arguments, const std::string&) {
        return arguments[0] != "fileautom3";
    };
    c.copies.BeginRun(JobList(13), {"VELTRANO DATA EXCHANGE", "1", "1"}, 1);
    // Workers 1 and 2 run jobs 1-4; the main instance runs 5-13 (s = 2).
    EXPECT_EQ(c.copies.workersStarted, 2);
    EXPECT_EQ(c.copies.share.first, 5);
    EXPECT_EQ(c.copies.share.last, 13);
    EXPECT_TRUE(c.CallFile(2, 1));
    EXPECT_FALSE(c.CallFile(3, 1));
    EXPECT_FALSE(c.CallFile(4, 1));
    EXPECT_NE(c.copies.lastError.find("Worker copy 3"), std::string::npos);
}

TEST(WorkerCopies, SettingsAreCutToFourInEveryCopy)
{
    struct Case {
        std::vector<std::string> rows;
        bool mainInstance;
        int workers, threshold, wait;
    };
    const Case cases[] = {
        {{"6", "20", "30"}, true, 4, 20, 30},
        {{"3", "20"}, true, 0, 12, 120},  // two rows: the main instance keeps its defaults
        {{"6", "20"}, false, 4, 20, 120}, // a worker takes row 1, cut as well
        {{"2"}, false, 2, 12, 120},
    };
    for (const Case& c : cases) {
        CSVTiedosto settings;
        std::vector<std::string> lines = {CSVTiedosto::HeaderText(3)};
        lines.insert(lines.end(), c.rows.begin(), c.rows.end());
        settings.LoadFromStrings(lines);
        WorkerCopies copies;
        copies.ReadSettings(settings, c.mainInstance);
        EXPECT_EQ(copies.workerCount, c.workers) << c.rows.size() << " rows";
        EXPECT_EQ(copies.jobThreshold, c.threshold) << c.rows.size() << " rows";
        EXPECT_EQ(copies.answerWaitSeconds, c.wait) << c.rows.size() << " rows";
    }
}

// The runner walks the job list under each copy's share: the rows that run.
TEST(WorkerCopies, EachCopyRunsItsShareAndTheJobsAroundIt)
{
    struct Case {
        const char* name;
        int workerNumber, started;
        bool clipboard;
        std::vector<std::string> expected;
    };
    // Three calculation jobs with one worker: s = 3 / 2 = 1.
    const std::vector<std::string> jobs = {"11", "101", "1", "301", "102", "1", "302", "103", "1", "303", "41", "502"};
    const Case cases[] = {
        // Worker 1 runs job 1 with its design and query, then jumps past
        // the last query.
        {"worker 1", 1, 0, false, {"11", "101", "1", "301", "41", "502"}},
        // The main instance skips the worker's job and what follows it up
        // to its own first job.
        {"main", 0, 1, true, {"11", "102", "1", "302", "103", "1", "303", "41", "502"}},
        // Without started workers the main instance runs everything.
        {"main alone", 0, 0, true, {"11", "101", "1", "301", "102", "1", "302", "103", "1", "303", "41", "502"}},
    };
    for (const Case& c : cases) {
        testutil::TempDir dir;
        AutomationTransport transport(dir.path());
        CSVTiedosto callTable, log;
        int running = 0, pending = 0;
        AutomationRunner runner(transport, callTable, running, pending, log);
        std::vector<std::string> lines = {"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 21 ==== ]"};
        lines.insert(lines.end(), jobs.begin(), jobs.end());
        lines.push_back("[ ==== 999 ==== ]");
        callTable.LoadFromStrings(lines);
        WorkerCopies copies;
        copies.programFolder = dir.path();
        copies.workerCount = 1;
        copies.workerNumber = c.workerNumber;
        copies.workersStarted = c.started;
        copies.clipboardMode = c.clipboard;
        std::vector<std::string> seen;
        runner.shareJobs = [&](const std::vector<int>& codes, int pass) {
            auto gate = std::make_shared<workers::JobGate>(copies.BeginRun(codes, lines, pass));
            return [gate](int row, int code) { return gate->Next(row, code); };
        };
        runner.modelJob = [&](int code, const std::string&, int, int) {
            if (code != 0)
                seen.push_back(std::to_string(code));
        };
        runner.mergeAnswer = [&](const std::vector<std::string>& answer, bool) {
            seen.push_back("502");
            return answer;
        };
        runner.RunAutomationCall(1, 1);
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST(WorkerCopies, MergedQueryGroupsListTheWorkersRowsFirst)
{
    const std::vector<std::string> own = {"VELTRANO DATA EXCHANGE", "1", "2", "[ ==== 11 ==== ]", "1=Caller",
                                          "[ ==== 301 ==== ]", "11",  "[ ==== 3900 ==== ]", "main error",
                                          "[ ==== 999 ==== ]"};
    const std::vector<std::string> worker1 = {"VELTRANO DATA EXCHANGE", "1", "2", "[ ==== 301 ==== ]", "11\t= 88.6",
                                              "[ ==== 302 ==== ]", "11\t= 40.2", "[ ==== 999 ==== ]"};
    const std::vector<std::string> worker2 = {"VELTRANO DATA EXCHANGE", "1", "2", "[ ==== 301 ==== ]", "11",
                                              "[ ==== 999 ==== ]"};
    const std::vector<std::string> full = workers::MergeAnswers(own, false, {worker1, worker2});
    EXPECT_EQ(full, (std::vector<std::string>{"VELTRANO DATA EXCHANGE", "1", "2", "[ ==== 11 ==== ]", "1=Caller",
                                              "[ ==== 301 ==== ]", "11\t= 88.6", "11", "11", "[ ==== 302 ==== ]",
                                              "11\t= 40.2", "[ ==== 3900 ==== ]", "main error",
                                              "[ ==== 999 ==== ]"}));
    // The compact form keeps only the three head lines before the groups; a
    // worker without an answer adds nothing.
    const std::vector<std::string> compact = workers::MergeAnswers(own, true, {worker1});
    EXPECT_EQ(compact, (std::vector<std::string>{"VELTRANO DATA EXCHANGE", "1", "2", "[ ==== 301 ==== ]",
                                                 "11\t= 88.6", "11", "[ ==== 302 ==== ]", "11\t= 40.2",
                                                 "[ ==== 3900 ==== ]", "main error", "[ ==== 999 ==== ]"}));
}

TEST(WorkerCopies, AnswersAreAwaitedForABoundedTime)
{
    Controller c(2, 0);
    c.copies.workersStarted = 2;
    c.copies.workerCallNumber = 4;  // call 3 was the last one handed on
    for (const char* folder : {"fileautomation1", "fileautomation2"})
        std::filesystem::create_directories(c.dir.file(folder));
    c.dir.write("fileautomation1/answer3.dat", "VELTRANO DATA EXCHANGE\n1\n2\n[ ==== 301 ==== ]\n11\t= 1.0\n");
    // Worker 2's answer comes while the main instance waits.
    int waits = 0;
    c.copies.sleep = [&](int) {
        if (++waits == 3)
            c.dir.write("fileautomation2/answer3.dat", "VELTRANO DATA EXCHANGE\n1\n2\n[ ==== 301 ==== ]\n11\t= 2.0\n");
    };
    c.copies.answerWaitSeconds = 30;
    auto answers = c.copies.CollectAnswers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1][4], "11\t= 2.0");
    EXPECT_EQ(waits, 3);

    // A worker that never answers is left out once the wait is over.
    std::filesystem::remove(c.dir.file("fileautomation2/answer3.dat"));
    c.copies.answerWaitSeconds = 0;
    answers = c.copies.CollectAnswers();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(c.copies.missing, (std::vector<int>{2}));
    EXPECT_NE(c.copies.lastError.find("Worker copy 2"), std::string::npos);

    // A request to end the program ends a long wait at once: no answers
    // (none to merge), no worker named as missing.
    std::filesystem::remove(c.dir.file("fileautomation1/answer3.dat"));
    c.copies.answerWaitSeconds = 3600;
    waits = 0;
    c.copies.sleep = [&](int) { ++waits; };
    {
        const testutil::StopRequestAt request(2);
        answers = c.copies.CollectAnswers();
    }
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(c.copies.stopped);
    EXPECT_TRUE(c.copies.missing.empty());
    EXPECT_EQ(waits, 1);
    EXPECT_NE(c.copies.lastError.find("asked to end"), std::string::npos) << c.copies.lastError;
}
