// Writing a group file row by row, as the input-file writer does: a header
// for each group, then its rows appended one at a time.
#include "CSVTiedosto.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_GroupFileAddRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string line = "load;0;2;2;1;0;-1.000000;-1.000000;0.000;6000.000;0.000";
    for (auto _ : state) {
        CSVTiedosto file;
        for (int g = 1; g <= 5; ++g) {
            file.AddGroup(100 * g);
            file.AddRow(100 * g, "first");
        }
        // Most rows go to the last group, as loads do in an input file.
        for (int r = 0; r < rows; ++r)
            file.AddRow(500, line);
        benchmark::DoNotOptimize(file.LineCount());
    }
    state.SetComplexityN(rows);
}
BENCHMARK(BM_GroupFileAddRows)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
