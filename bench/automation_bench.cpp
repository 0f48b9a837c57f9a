// Speed of answering an automation call: a call whose job list asks for the
// full answer again and again ("501" jobs, each passed through the answer
// merge of worker copies as the program installs it), or copies the answer
// to names that are refused ("503" jobs, each adding an error line), or
// mixes answer jobs with other jobs ("501" and "9" by turns, the runner set
// up as the window sets it up, with the job list shared out to no worker
// copies; job 9 changing nothing, or adding an error line to the call each
// time), run in file mode in a temporary program folder. The answer file is
// written once per call, whole, through a temporary file; the growth with
// the job count should stay linear (the fitted complexity of the mixed
// calls is printed as N).
//
// Figures on the development machine (8 cores, shared with other builds
// while measured, so read them as rough), rows of "501" and "9" by turns,
// ms a call at 8000 / 32000 / 128000 rows: a job 9 that changes nothing,
// when each job 9 had the answer made first, 211 / 3456 / 66674 (N^2);
// now 1.2 / 2.4 / 7.1 (N). A job 9 that adds a line: 313 / 6959 / 85492;
// now 1.8 / 5.3 / 19.5.
#include "AutomationRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class TempFolder {
public:
    TempFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velbench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) != nullptr)
            path_ = tmpl;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A job list of `jobs` rows that repeats the rows of `job` ("501/9": 501,
// 9, 501, 9, ...).
std::vector<std::string> CallOfAnswerJobs(int jobs, const std::string& job = "501")
{
    std::vector<std::string> call{"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 11 ==== ]", "1=Bench",
                                  "[ ==== 21 ==== ]"};
    std::vector<std::string> rows;
    for (std::size_t from = 0; from <= job.size();) {
        const std::size_t to = std::min(job.find('/', from), job.size());
        rows.push_back(job.substr(from, to - from));
        from = to + 1;
    }
    for (int j = 0; j < jobs; ++j)
        call.push_back(rows[static_cast<std::size_t>(j) % rows.size()]);
    call.insert(call.end(), {"[ ==== 301 ==== ]", "1", "[ ==== 999 ==== ]"});
    return call;
}

// How the runner is set up: as the program installs it for the first call
// (no worker copies), or as the window sets it up, with the job list shared
// out (every row falls to the window when no worker copy runs) and job 9
// changing the call or not.
enum class Setup { Plain, Window, WindowJobChangesTheCall };

void RunCall(benchmark::State& state, const std::string& job, Setup setup = Setup::Plain)
{
    TempFolder folder;
    AutomationTransport transport(folder.path());
    transport.fileCallNumber = 2;  // call 1 has been read: the answer is answer1.dat
    CSVTiedosto callTable, log;
    int jobRunning = 0, pass2Pending = 0;
    AutomationRunner runner(transport, callTable, jobRunning, pass2Pending, log);
    int shown = 0;
    runner.memoChanged = [&] { ++shown; };
    // As the program installs it: no worker copies are running, so there is
    // nothing to merge.
    runner.merging = [] { return false; };
    runner.mergeAnswer = [](const std::vector<std::string>& answer, bool) { return answer; };
    if (setup != Setup::Plain)
        runner.shareJobs = [](const std::vector<int>&, int) {
            return std::function<int(int, int)>([](int row, int) { return row; });
        };
    if (setup == Setup::WindowJobChangesTheCall)
        runner.modelJob = [&callTable](int code, const std::string&, int, int) {
            if (code == 9)
                callTable.AddRow(automation::JobErrorGroup, "9\t=Job 9 is no job.");
        };
    const auto call = CallOfAnswerJobs(static_cast<int>(state.range(0)), job);
    for (auto _ : state) {
        callTable.LoadFromStrings(call);
        runner.RunAutomationCall(1, 1);
    }
    state.counters["shown"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}

void BM_AutomationCallOfAnswerJobs(benchmark::State& state)
{
    RunCall(state, "501");
}
BENCHMARK(BM_AutomationCallOfAnswerJobs)->Arg(1000)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_AutomationCallOfRefusedCopies(benchmark::State& state)
{
    RunCall(state, "503=../outside.txt");
}
BENCHMARK(BM_AutomationCallOfRefusedCopies)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_AutomationCallOfAnswerJobsAndOtherJobs(benchmark::State& state)
{
    RunCall(state, "501/9", Setup::Window);
}
BENCHMARK(BM_AutomationCallOfAnswerJobsAndOtherJobs)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(128000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_AutomationCallOfAnswerJobsAndJobsThatChangeTheCall(benchmark::State& state)
{
    RunCall(state, "501/9", Setup::WindowJobChangesTheCall);
}
BENCHMARK(BM_AutomationCallOfAnswerJobsAndJobsThatChangeTheCall)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(128000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
