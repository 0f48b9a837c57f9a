// Frame solver speed: a continuous beam of many elements with 50 load cases
// (pattern loads span by span), read from its model text and solved, and
// every result of it written. The cost must grow linearly with the number
// of elements: the band is narrow, every table lookup bisects or hashes and
// the member loads are found by load case and member.
#include "ContinuousBeam.h"
#include "FEM_kaikki.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int LoadCases = 50;
using beam::ElementsPerSpan;

std::vector<std::string> continuousBeam(int elements)
{
    return beam::continuousBeam(elements, LoadCases);
}

// A model of that size solved before the timing starts, as in a program
// that has solved before: the first model of a process pays once for the
// fresh memory of its buffers (page by page at their first touch), and a
// run of one or two iterations would measure little else.
void SolveOneBefore(const std::vector<std::string>& text)
{
    FEM_kaikki model;
    model.LoadText("", &text, 1);
    model.Solve();
}

// Solve alone: check, numbering, assembly, factorisation and all 50 cases.
void BM_SolveContinuousBeam(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const auto text = continuousBeam(elements);
    SolveOneBefore(text);
    FEM_kaikki model;
    model.LoadText("", &text, 1);
    model.Solve();
    for (auto _ : state) {
        const int status = model.Solve();
        if (status != 1)
            state.SkipWithError("the model did not solve");
        benchmark::DoNotOptimize(status);
    }
    state.SetComplexityN(elements);
}

// Reading the model text and solving, as the program runs it.
void BM_LoadAndSolveContinuousBeam(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const auto text = continuousBeam(elements);
    SolveOneBefore(text);
    for (auto _ : state) {
        FEM_kaikki model;
        model.LoadText("", &text, 1);
        const int status = model.Solve();
        if (status != 1)
            state.SkipWithError("the model did not solve");
        benchmark::DoNotOptimize(status);
    }
    state.SetComplexityN(elements);
}

// A table for every result of the beam, allocated once (its first touch
// alone costs more than the writing on some machines).
std::vector<double> resultTable(int elements, int loadCases = LoadCases)
{
    const int supports = elements / ElementsPerSpan + 1;
    return std::vector<double>(static_cast<std::size_t>(loadCases) *
                                   (static_cast<std::size_t>(elements) * 24 +
                                    static_cast<std::size_t>(supports) * 6),
                               0.0);
}

// Writing every result of a solved model.
void BM_WriteAllResults(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const auto text = continuousBeam(elements);
    FEM_kaikki model;
    model.LoadText("", &text, 1);
    if (model.Solve() != 1)
        state.SkipWithError("the model did not solve");
    std::vector<double> results = resultTable(elements);
    for (auto _ : state) {
        beam::writeAllResults(model, elements, LoadCases, results);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(elements);
}

// The whole way from the model text to every result written.
void BM_LoadSolveAndWriteAllResults(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const auto text = continuousBeam(elements);
    std::vector<double> results = resultTable(elements);
    SolveOneBefore(text);
    for (auto _ : state) {
        FEM_kaikki model;
        model.LoadText("", &text, 1);
        if (model.Solve() != 1)
            state.SkipWithError("the model did not solve");
        beam::writeAllResults(model, elements, LoadCases, results);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(elements);
}

// Reading a text into a model that solved one before, as the analysis
// runs do: the model's buffers are reused.
void BM_LoadAndSolveIntoTheSameModel(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const auto text = continuousBeam(elements);
    FEM_kaikki model;
    model.LoadText("", &text, 1);
    model.Solve();
    for (auto _ : state) {
        model.LoadText("", &text, 1);
        const int status = model.Solve();
        if (status != 1)
            state.SkipWithError("the model did not solve");
        benchmark::DoNotOptimize(status);
    }
    state.SetComplexityN(elements);
}

// A model solved in a process of its own, from its start to its end, as a
// user runs the solver for one model: the process is started, reads the
// model text from its file, solves every case, writes every result and
// ends; its fresh memory is all paid for in the time, which is the real
// time the caller waits (this benchmark program, started again with
// SolveOnceArgument, the file and the element count).
constexpr const char* SolveOnceArgument = "--solve-once";
constexpr int OneShotLoadCases = 20;

int SolveOnce(const char* file, int elements)
{
    FEM_kaikki model;
    if (model.LoadText(file, nullptr, 1) != 0 || model.Solve() != 1)
        return 1;
    std::vector<double> results = resultTable(elements, OneShotLoadCases);
    beam::writeAllResults(model, elements, OneShotLoadCases, results);
    benchmark::DoNotOptimize(results.data());
    return 0;
}

void BM_SolveInAProcessOfItsOwn(benchmark::State& state)
{
    const std::string elements = std::to_string(state.range(0));
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        state.SkipWithError("this program's file is not known");
        return;
    }
    // The model file, written before the timing.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("veltrano_fem_bench_" + std::to_string(::getpid()) + "_" + elements + ".txt");
    {
        std::ofstream out(file);
        for (const auto& line : beam::continuousBeam(static_cast<int>(state.range(0)), OneShotLoadCases))
            out << line << '\n';
        if (!out) {
            state.SkipWithError("the model file could not be written");
            return;
        }
    }
    const std::string path = file.string();
    char* argv[] = {self, const_cast<char*>(SolveOnceArgument), const_cast<char*>(path.c_str()),
                    const_cast<char*>(elements.c_str()), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (::posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0 || ::waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the model did not solve in its own process");
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    state.SetComplexityN(state.range(0));
}

} // namespace

// The solve, alone and with the reading of the text, up to 20,000
// elements: the time per element must stay the same (the band is narrow;
// a model's large buffers must not cost fresh memory at every model).
BENCHMARK(BM_SolveContinuousBeam)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LoadAndSolveContinuousBeam)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LoadAndSolveIntoTheSameModel)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// Writing every result must cost less than loading and solving the model.
BENCHMARK(BM_WriteAllResults)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LoadSolveAndWriteAllResults)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A process of its own for each model, 20 load cases, every result
// written; the time is the caller's wait (the benchmark's own process
// only waits).
BENCHMARK(BM_SolveInAProcessOfItsOwn)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(20000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], SolveOnceArgument) == 0)
        return SolveOnce(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
