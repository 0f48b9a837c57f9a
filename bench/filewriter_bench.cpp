// The one writer: a write over a name that has a second hard link against a
// plain one. The second name makes the writer look for the target among the
// files of the protected folders on its device (the folders of the loaded
// libraries here), by the identities it gathered once and gathers again only
// where a folder changed: both writes belong in the same tens of
// microseconds.
#include "filewriter.h"
#include "textfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of its own in the temporary folder, removed at the end.
struct Scratch {
    fs::path folder;
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "writer-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~Scratch()
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

void BM_WritePlainName(benchmark::State& state)
{
    Scratch scratch;
    const std::string target = (scratch.folder / "r.txt").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(textfile::writeAtomic(target, "RESULT\n", textfile::Flush::NoWait,
                                                       filewriter::Guard::Installation));
}
BENCHMARK(BM_WritePlainName)->Unit(benchmark::kMicrosecond);

void BM_WriteOverAHardLinkedName(benchmark::State& state)
{
    Scratch scratch;
    const std::string target = (scratch.folder / "r.txt").string();
    const fs::path second = scratch.folder / "second-name.txt";
    textfile::writeAtomic(target, "RESULT\n", textfile::Flush::NoWait, filewriter::Guard::Installation);
    for (auto _ : state) {
        // Each write leaves a new file of one name: the second name is made
        // again before the next.
        state.PauseTiming();
        std::error_code error;
        fs::remove(second, error);
        fs::create_hard_link(target, second, error);
        state.ResumeTiming();
        benchmark::DoNotOptimize(textfile::writeAtomic(target, "RESULT\n", textfile::Flush::NoWait,
                                                       filewriter::Guard::Installation));
    }
}
BENCHMARK(BM_WriteOverAHardLinkedName)->Unit(benchmark::kMicrosecond);

} // namespace
