// Speed of answering an automation call: a call whose job list asks for the
// full answer again and again ("501" jobs, each passed through the answer
// merge of worker copies as the program installs it), or copies the answer
// to names that are refused ("503" jobs, each adding an error line), run in
// file mode in a temporary program folder. The answer file is written once
// per call, whole, through a temporary file; the growth with the job count
// should stay linear.
#include "AutomationRun.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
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

std::vector<std::string> CallOfAnswerJobs(int jobs, const std::string& job = "501")
{
    std::vector<std::string> call{"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 11 ==== ]", "1=Bench",
                                  "[ ==== 21 ==== ]"};
    for (int j = 0; j < jobs; ++j)
        call.push_back(job);
    call.insert(call.end(), {"[ ==== 301 ==== ]", "1", "[ ==== 999 ==== ]"});
    return call;
}

void RunCall(benchmark::State& state, const std::string& job)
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
    const auto call = CallOfAnswerJobs(static_cast<int>(state.range(0)), job);
    for (auto _ : state) {
        callTable.LoadFromStrings(call);
        runner.RunAutomationCall(1, 1);
    }
    state.counters["shown"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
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

} // namespace
