// Worker copies: a call with many calculation jobs (codes 100-199) is shared
// out over up to four further copies of the program. The main instance
// (clipboard mode) starts them once, hands them every later call through
// numbered call files "fileautomation<k>/call<m>.dat", runs only its own
// share of the calculation jobs and merges the workers' answered query
// groups into its answer. A worker is an instance in file mode that knows
// its number and runs its own share.
//
// The share: with W workers and n calculation jobs, s = n / (W + 1) rounded
// down, one less when (W + 1) s = n. Worker k runs jobs (k-1)s+1 .. ks, the
// main instance (started workers) s + 1 .. n. Jobs before the first
// calculation job and after the last query run in every instance.
//
// Nothing here needs a window library: processes are started through the
// startProgram callback, and the answer files are waited for with a bounded
// wait.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CSVTiedosto;

namespace workers {

constexpr int MaxWorkers = 4;
constexpr int DefaultJobThreshold = 12;
constexpr int DefaultAnswerWaitSeconds = 120;
// Group of the automation settings file: row 1 the number of workers, row 2
// the job threshold, row 3 the longest wait for a worker's answer (seconds).
constexpr int SettingsGroup = 3;

// Counts of a job list (raw codes, before any renumbering). Rows count
// from 1; 0 means none.
struct JobCounts {
    int calculationJobs = 0;     // codes 100-199
    int firstCalculationRow = 0;
    int rowAfterLastQuery = 0;   // the row after the last code 300-399
};
JobCounts CountJobs(const std::vector<int>& codes);

// The calculation jobs (numbered 1..n in list order) an instance runs.
struct Share {
    int size = 0;   // s
    int first = 1;
    int last = 0;
    bool gated = false;  // false: the instance runs every job
};
// workerNumber 0 is the main instance: in clipboard mode it leaves the
// first workersStarted x s jobs to the workers; in file mode it runs all.
Share ComputeShare(int calculationJobs, int workerCount, int workersStarted, int workerNumber, bool clipboardMode);

// Walks a job list under a share: for each row the gate says whether the
// row runs, is skipped, or the walk jumps to the row after the last query.
class JobGate {
public:
    JobGate() = default;
    JobGate(const JobCounts& counts, const Share& share) : counts_(counts), share_(share) {}
    // Row j (from 1) with its code after renumbering; rawCode tells whether
    // it is a calculation job. Returns the row to run: j itself, 0 to skip
    // it, or a later row (jumped to; its code is taken as written).
    int Next(int j, int rawCode);

private:
    JobCounts counts_;
    Share share_;
    int counter_ = 0;
};

// The merged answer: the instance's own answer (full or compact, ending in
// the header of group 999) with its query groups (301-399 and above 3000)
// taken out; then each such group, in order of first appearance, holding
// the rows of that group from worker 1, worker 2, ... and last from the
// instance itself; then the header of group 999. A compact answer keeps
// only its first three lines before the groups.
std::vector<std::string> MergeAnswers(const std::vector<std::string>& ownAnswer, bool compact,
                                      const std::vector<std::vector<std::string>>& workerAnswers);

bool IsMergedGroup(int group);

} // namespace workers

class WorkerCopies {
public:
    // Reads group 3 of the automation settings. The main instance (clipboard
    // mode) uses it only with more than 2 rows; a worker takes row 1 always.
    // Both cut the count to MaxWorkers, so that every copy works out the
    // same share.
    void ReadSettings(const CSVTiedosto& automationSettings, bool mainInstance);

    // The start of a run (pass 1 or 2) with the job list's raw codes and the
    // call's lines. Pass 1 of the main instance in clipboard mode starts the
    // workers when the call has more calculation jobs than the threshold
    // (once per program run: their folders are cleared and their call
    // numbers start again at 1 with this call), or hands the call to the
    // running workers. Returns the gate of this instance's share.
    workers::JobGate BeginRun(const std::vector<int>& rawCodes, const std::vector<std::string>& call, int pass);

    // Whether the answer jobs merge the workers' answers.
    bool Merging() const { return workerNumber == 0 && clipboardMode && workersStarted >= 1; }
    // The workers' answers to the last call handed to them, each waited for
    // up to answerWaitSeconds; a missing one is left out (its number goes to
    // missing, the reason to lastError). A request to end the program
    // (stoprequest) ends the wait at once: then none, and stopped is set.
    std::vector<std::vector<std::string>> CollectAnswers();
    std::vector<int> missing;
    bool stopped = false;

    // "fileautomation<k>" below the program folder.
    std::string WorkerFolder(int k) const;

    // Configuration.
    std::string programFolder;
    std::string executable;   // the program's own executable
    int dataFolderIndex = 0;
    int workerNumber = 0;     // this instance's: 0 the main instance
    bool clipboardMode = true;
    int workerCount = 0;
    int jobThreshold = workers::DefaultJobThreshold;
    int answerWaitSeconds = workers::DefaultAnswerWaitSeconds;

    // State of the program run.
    int workersStarted = 0;
    int workerCallNumber = 1;  // the next call number written for the workers
    workers::Share share;
    std::string lastError;

    // Starts a program with an argument list in a working folder (the
    // platform's launcher); false when it could not be started.
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder)>
        startProgram;
    // Waits a little while answers are awaited (tests replace it).
    std::function<void(int milliseconds)> sleep;

private:
    void ClearWorkerFolder(int k) const;
    void WriteCallFile(int k, const std::vector<std::string>& call);
    void WriteCallFiles(const std::vector<std::string>& call);
};
