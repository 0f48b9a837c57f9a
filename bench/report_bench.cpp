// Speed of the report interpreter. With many variables: every return from
// a called group hands the caller's variables back to the evaluator, so the
// cost of one return must grow in proportion to the variable count, not
// with its square (the argument is the variable count; each run makes 200
// calls). A text built by appending must grow in linear time.
#include "ReportInterpreter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

constexpr int Calls = 200;

std::string script(std::int64_t variables)
{
    std::string text = "[ ==== 1 ==== ]\n102;1000000\n[ ==== 5 ==== ]\nk = k+1\n[ ==== 201 ==== ]\nk = 0\n";
    for (std::int64_t i = 0; i < variables; ++i)
        text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    text += "while(k<" + std::to_string(Calls) + ")\n{\nExecute(5)\n}\n";
    return text;
}

void BM_ReportCallsWithManyVariables(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("veltrano_report_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path main = folder / "printout.dat";
    {
        std::ofstream out(main);
        out << script(state.range(0));
    }
    for (auto _ : state) {
        folivex::Qeltulkki interp((folder / "folivex").string());
        interp.LoadMain(main.string());
        interp.RunGroup(201);
        const int row = interp.Variables().Find(0, "k");
        if (row < 0 || interp.Variables().Number(row) != Calls)
            state.SkipWithError("the loop did not run to its end");
    }
    fs::remove_all(folder);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReportCallsWithManyVariables)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

// A text built by appending five characters in a loop: the argument is the
// number of appends. Each append must cost the same whatever the text's
// length already is, so twice the appends take about twice the time.
void BM_ReportTextAppends(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("veltrano_report_bench_text_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path main = folder / "printout.dat";
    const std::int64_t appends = state.range(0);
    {
        std::ofstream out(main);
        out << "[ ==== 1 ==== ]\n101;0\n102;2000000\n[ ==== 101 ==== ]\nint i = 0\nstring s = \"\"\n"
               "[ ==== 201 ==== ]\nwhile(i<"
            << appends << ")\n{\ns = s + \"abcde\"\ni = i + 1\n}\n";
    }
    for (auto _ : state) {
        folivex::Qeltulkki interp((folder / "folivex").string());
        interp.LoadMain(main.string());
        interp.RunGroup(201);
        const int row = interp.Variables().Find(0, "s");
        if (row < 0 || interp.Variables().ValueSize(row) != static_cast<std::size_t>(5 * appends + 2) ||
            !interp.runError.empty())
            state.SkipWithError("the text was not built whole");
    }
    fs::remove_all(folder);
    state.SetComplexityN(appends);
}
BENCHMARK(BM_ReportTextAppends)
    ->Arg(40000)
    ->Arg(80000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
