// The whole analysis chain of one design run: load splitting, frame-model
// texts and the solution of the three frame models, for a three-span floor
// beam (C24 45 x 220, spans of 4 m, 40 result points) with four load cases
// (a movable live load among them) and twenty combinations. The span and
// spacing searches run this chain up to 100 times per click.
#include "FrameModelWriter.h"
#include "LoadSplitting.h"
#include "BenchLoads.h"
#include "QELPUU_data.h"
#include "SectionServices.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<QELPUU_data> ThreeSpanBeam()
{
    auto p = std::make_unique<QELPUU_data>("veltrano", 0);
    RakenneVektori& g = p->geometry;
    g.Clear();
    g.spanLength = 12000.0;
    g.spacing = 600.0;
    for (double x : {0.0, 4000.0, 8000.0, 12000.0}) {
        const char* name[] = {" "};
        const int ints[] = {RakenneVektori::Support, FixityPinned};
        const double reals[] = {x, 100.0, 0.0, 0.0, 0.0};
        g.AddRow(name, reals, ints);
    }
    AddBenchmarkLoads(p->projectLoads);
    return p;
}

void BM_SplitWriteSolve(benchmark::State& state)
{
    auto p = ThreeSpanBeam();
    const SectionServices section = RectangularSectionServices(45.0, 220.0, 11000.0, 690.0, 420.0, 1);
    FrameModels models;
    CalculationTexts texts;
    int result = 0;
    for (auto _ : state) {
        result = RunAnalysis(*p, section, models, texts);
        benchmark::DoNotOptimize(result);
    }
    if (result != 0)
        state.SkipWithError("the analysis failed");
    state.counters["workingCombinations"] = p->workingLoads.combinations.CountCombinations(-1);
    state.counters["workingCases"] = p->workingLoads.LoadCaseCount();
    state.counters["modelLines"] = static_cast<double>(texts.model.size());
}
BENCHMARK(BM_SplitWriteSolve)->Unit(benchmark::kMillisecond);

// The frame-model part of the run alone: the texts are written once, then
// loaded into the three models, checked and solved at every step.
void BM_RunCalculationModelOnly(benchmark::State& state)
{
    auto p = ThreeSpanBeam();
    const SectionServices section = RectangularSectionServices(45.0, 220.0, 11000.0, 690.0, 420.0, 1);
    FrameModels models;
    CalculationTexts texts;
    SplitLoadsBySpan(*p, section, &texts.notes);
    BuildCalculationModel(*p, section, texts);
    int result = 0;
    for (auto _ : state) {
        result = RunCalculationModel(*p, models, texts);
        benchmark::DoNotOptimize(result);
    }
    if (result != 0)
        state.SkipWithError("the analysis failed");
}
BENCHMARK(BM_RunCalculationModelOnly)->Unit(benchmark::kMillisecond);

void BM_SplitAndWriteOnly(benchmark::State& state)
{
    auto p = ThreeSpanBeam();
    const SectionServices section = RectangularSectionServices(45.0, 220.0, 11000.0, 690.0, 420.0, 1);
    CalculationTexts texts;
    for (auto _ : state) {
        texts.notes.clear();
        SplitLoadsBySpan(*p, section, &texts.notes);
        BuildCalculationModel(*p, section, texts);
        benchmark::DoNotOptimize(texts.model.data());
    }
}
BENCHMARK(BM_SplitAndWriteOnly)->Unit(benchmark::kMillisecond);

void BM_SplitOnly(benchmark::State& state)
{
    auto p = ThreeSpanBeam();
    const SectionServices section = RectangularSectionServices(45.0, 220.0, 11000.0, 690.0, 420.0, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitLoadsBySpan(*p, section, nullptr));
}
BENCHMARK(BM_SplitOnly)->Unit(benchmark::kMillisecond);

// Load splitting of a long continuous beam: one support every metre, a
// movable live load (split into two part cases per span) and two
// combinations, one of them patterned.
void BM_SplitManySupports(benchmark::State& state)
{
    const int supports = static_cast<int>(state.range(0));
    auto p = std::make_unique<QELPUU_data>("veltrano", 0);
    RakenneVektori& g = p->geometry;
    g.Clear();
    g.spanLength = 1000.0 * (supports - 1);
    g.spacing = 600.0;
    for (int k = 0; k < supports; ++k) {
        const char* name[] = {" "};
        const int ints[] = {RakenneVektori::Support, FixityPinned};
        const double reals[] = {1000.0 * k, 100.0, 0.0, 0.0, 0.0};
        g.AddRow(name, reals, ints);
    }
    KuormaVektori& loads = p->projectLoads;
    loads.loadCases.Clear();
    loads.combinations.Clear();
    loads.Clear();
    loads.AddLoadCase("Dead", 0, 1.0, 1.0, 1.0);
    loads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3, 100.0, 100.0);
    loads.AddLoad("floor", 0, LoadArea, 2, 1, 0, -0.0005, -0.0005, 0.0, LoadEndAtMemberEnd);
    loads.AddLoad("live", 1, LoadArea, 2, 1, 0, -0.002, -0.002, 0.0, LoadEndAtMemberEnd);
    KuormaYhdVektori& c = loads.combinations;
    c.AddCombination(0, DesignUltimate, 1);
    c.AddFactor(0, 0, 1.35, 0);
    c.AddFactor(0, 1, 1.5, 0);
    c.AddCombination(1, DesignServiceability, 2);
    c.AddFactor(1, 0, 1.0, 0);
    const SectionServices section = RectangularSectionServices(45.0, 220.0, 11000.0, 690.0, 420.0, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitLoadsBySpan(*p, section, nullptr));
    state.counters["workingCases"] = p->workingLoads.LoadCaseCount();
    state.counters["workingLoads"] = p->workingLoads.rowCount;
}
BENCHMARK(BM_SplitManySupports)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
