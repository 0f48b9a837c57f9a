// Speed of the program's start-up: constructing the project object on a
// copy of the shipped program folder (subfolder.dat and the data subfolder),
// which chooses the data folder and loads every start-up file.
#include "QELPUU_data.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A copy of the shipped data in a temporary folder, so that nothing the
// start-up might write reaches the source tree.
class ShippedCopy {
public:
    ShippedCopy()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velbench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr)
            return;
        folder_ = tmpl;
        std::error_code ec;
        std::filesystem::copy(VELTRANO_SOURCE_DATA, folder_, std::filesystem::copy_options::recursive, ec);
    }
    ~ShippedCopy()
    {
        std::error_code ec;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ec);
    }
    std::string executable() const { return folder_ + "/veltrano"; }

private:
    std::string folder_;
};

void BM_ProjectStartUp(benchmark::State& state)
{
    ShippedCopy copy;
    for (auto _ : state) {
        QELPUU_data project(copy.executable(), 0);
        benchmark::DoNotOptimize(project.profiles.rowCount);
    }
}
BENCHMARK(BM_ProjectStartUp)->Unit(benchmark::kMillisecond);

void BM_ProjectReset(benchmark::State& state)
{
    ShippedCopy copy;
    QELPUU_data project(copy.executable(), 0);
    for (auto _ : state) {
        project.Reset();
        benchmark::DoNotOptimize(project.profiles.rowCount);
    }
}
BENCHMARK(BM_ProjectReset)->Unit(benchmark::kMillisecond);

} // namespace
