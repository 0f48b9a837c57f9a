// Speed of the design calculation that the design page and the searches run:
// the generated floor beam of the examples, normal design, on a copy of the
// shipped data folder.
#include "ShippedCopy.h"
#include "DesignSearch.h"
#include "HeadlessRun.h"
#include "MallinLuonti.h"
#include "QELPUU_data.h"
#include "textfile.h"
#include "heldfiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

// The request of a search's trial: the same situations, no tree, and no
// situation after one that failed.
DesignRequest TrialRequest(DesignRequest request)
{
    request.options.verdictOnly = true;
    request.options.stopAtFailure = true;
    return request;
}

void BM_DesignCalculationOfAFloorBeam(benchmark::State& state)
{
    ShippedCopy copy;
    QELPUU_data project(copy.executable(), 0);
    std::string message;
    project.LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message);
    const DesignRequest request = ProjectDesignRequest(project);
    for (auto _ : state) {
        const DesignOutcome out = RunDesignCalculation(project, request);
        benchmark::DoNotOptimize(out.totalUtilisation);
    }
}
BENCHMARK(BM_DesignCalculationOfAFloorBeam)->Unit(benchmark::kMillisecond);

// The largest-span search of the floor beam with a 100 mm step between 1 m
// and 20 m, every trial a design run (regeneration, analysis, checks) that
// answers pass or fail, the run at the answer one with its tree.
// Target: under 100 ms on one core.
void BM_LargestSpanSearchOfAFloorBeam(benchmark::State& state)
{
    ShippedCopy copy;
    QELPUU_data project(copy.executable(), 0);
    std::string message;
    project.LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message);
    project.settings.SetOrAdd(491, 1000.0);
    project.settings.SetOrAdd(492, 20000.0);
    project.settings.SetOrAdd(493, 100.0);
    const DesignRequest request = ProjectDesignRequest(project);
    const DesignRequest trialRequest = TrialRequest(request);
    MallinLuonti generator(&project);
    const double start = project.geometry.spanLength;
    int runs = 0;
    const designsearch::SearchRuns searchRuns{[&] { return RunDesignCalculation(project, trialRequest).pass; },
                                              [&] { return RunDesignCalculation(project, request).pass; }};
    for (auto _ : state) {
        const designsearch::SearchResult r = designsearch::FindLargestSpan(project, generator, searchRuns);
        runs = r.runs;
        benchmark::DoNotOptimize(r.value);
        state.PauseTiming();
        designsearch::RebuildForLength(project, generator, start);
        state.ResumeTiming();
    }
    state.counters["runs"] = runs;
}
BENCHMARK(BM_LargestSpanSearchOfAFloorBeam)->Unit(benchmark::kMillisecond);

// A hundred span steps of 100 mm (1.0 m to 10.9 m), each rebuilt and
// designed as a search's trial (the answer, no tree; a trial stops once it
// is known to fail): the cost of the longest a search may ever run. The
// floor beam passes up to 4.8 m, fails its deflection check up to 5.7 m
// and its member checks beyond. Like a search, the steps check
// the data files once (textfile::SteadyReads).
// Target: under 20 ms on one core of a quiet machine.
void BM_HundredStepSpanSearchOfAFloorBeam(benchmark::State& state)
{
    ShippedCopy copy;
    QELPUU_data project(copy.executable(), 0);
    std::string message;
    project.LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message);
    const DesignRequest request = TrialRequest(ProjectDesignRequest(project));
    MallinLuonti generator(&project);
    const auto opens = textfile::readOpenCount();
    for (auto _ : state) {
        // As a search does: its steps read the data files as at its first.
        const textfile::SteadyReads steady;
        int passed = 0;
        for (int i = 0; i < 100; ++i) {
            designsearch::RebuildForLength(project, generator, 1000.0 + 100.0 * i);
            passed += RunDesignCalculation(project, request).pass;
        }
        benchmark::DoNotOptimize(passed);
    }
    state.counters["file_opens"] =
        benchmark::Counter(static_cast<double>(textfile::readOpenCount() - opens), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HundredStepSpanSearchOfAFloorBeam)->Unit(benchmark::kMillisecond);

// The data files a hundred-step span search opens: every file it needs at
// its first step, none after (every later step takes them from memory).
// Counters: the opens of the first step and of the 99 steps after it.
void BM_FileOpensOfAHundredStepSpanSearch(benchmark::State& state)
{
    ShippedCopy copy;
    // Files are held once their times lie a clock tick behind.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QELPUU_data project(copy.executable(), 0);
    std::string message;
    project.LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message);
    const DesignRequest request = TrialRequest(ProjectDesignRequest(project));
    MallinLuonti generator(&project);
    std::uint64_t first = 0, later = 0;
    for (auto _ : state) {
        textfile::forgetAllHeld();
        const textfile::SteadyReads steady;
        const auto start = textfile::readOpenCount();
        int passed = 0;
        for (int i = 0; i < 100; ++i) {
            designsearch::RebuildForLength(project, generator, 1000.0 + 100.0 * i);
            passed += RunDesignCalculation(project, request).pass;
            if (i == 0)
                first = textfile::readOpenCount() - start;
        }
        later = textfile::readOpenCount() - start - first;
        benchmark::DoNotOptimize(passed);
    }
    state.counters["first_step_opens"] = static_cast<double>(first);
    state.counters["later_step_opens"] = static_cast<double>(later);
}
BENCHMARK(BM_FileOpensOfAHundredStepSpanSearch)->Unit(benchmark::kMillisecond);

// Two design runs of the floor beam with an edit of a data file between
// them, by hand (in place, same size): the factor of the imposed load in the
// default combination LC2 of default_floor.dat turns from 1.5 to 1.8 and back
// at every iteration, so each run must give another utilisation than the one
// before. An edit that is not seen stops the benchmark.
void BM_DesignRunsAroundAnEditOfADataFile(benchmark::State& state)
{
    ShippedCopy copy;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QELPUU_data project(copy.executable(), 0);
    std::string message;
    project.LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message);
    // Ultimate states only, so that the edited combination governs.
    project.coldSettings.slsDesign = 0;
    project.fireSettings.situationActive = 0;
    const DesignRequest request = ProjectDesignRequest(project);
    const CSVTiedosto* defaults = project.modelFile.DefaultFile(1);
    const std::string file = defaults ? defaults->FileName() : std::string();
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string row = "LC2;1;0;2;1.500;", edited = "LC2;1;0;2;1.800;";
    const std::size_t at = text.find(row);
    if (at == std::string::npos) {
        state.SkipWithError("the default combinations hold no row LC2 of the imposed load");
        return;
    }
    auto write = [&](const std::string& r) {
        text.replace(at, r.size(), r);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    };
    bool editedNow = false;
    double before = RunDesignCalculation(project, request).totalUtilisation;
    for (auto _ : state) {
        editedNow = !editedNow;
        write(editedNow ? edited : row);
        const double after = RunDesignCalculation(project, request).totalUtilisation;
        if (after == before) {
            state.SkipWithError("the edit of the data file was not seen");
            break;
        }
        before = after;
    }
    write(row);
}
BENCHMARK(BM_DesignRunsAroundAnEditOfADataFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
