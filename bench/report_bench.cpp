// Speed of the report interpreter with many variables: every return from a
// called group hands the caller's variables back to the evaluator, so the
// cost of one return must grow in proportion to the variable count, not
// with its square. The argument is the variable count; each run makes 200
// calls.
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

} // namespace

BENCHMARK_MAIN();
