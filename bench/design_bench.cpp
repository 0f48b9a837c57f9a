// Speed of the design checks of one design run: the checks of every
// combination of the shipped floor-beam example (a C24 45 x 220 floor joist
// of 4.2 m) after its analysis, and, for reference, the same run with the
// analysis before it. The checks run once per combination set for every
// design situation and every step of the span and spacing searches.
#include "ShippedCopy.h"
#include "CheckDispatch.h"
#include "FrameModelWriter.h"
#include "KuormaYhdVektori.h"
#include "QELPUU_data.h"
#include "TulosVektorit.h"
#include "VibrationCheck.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::unique_ptr<QELPUU_data> FloorBeam(const ShippedCopy& copy)
{
    auto p = std::make_unique<QELPUU_data>(copy.executable(), 0);
    std::string message;
    if (p->LoadInputFile(VELTRANO_EXAMPLES "/floor-beam.s01", &message) < 0)
        return nullptr;
    return p;
}

// The floor-beam example analysed, or null with the benchmark skipped.
std::unique_ptr<QELPUU_data> AnalysedFloorBeam(const ShippedCopy& copy, benchmark::State& state)
{
    auto p = FloorBeam(copy);
    CalculationTexts texts;
    if (!p || RunAnalysis(*p, texts) != 0) {
        state.SkipWithError("the floor-beam example could not be analysed");
        return nullptr;
    }
    return p;
}

// Every check of every combination of the working load set.
void CheckPass(QELPUU_data& p)
{
    p.stressResults.Clear();
    p.holeStressResults.Clear();
    p.displacementResults.Clear();
    const int n = p.workingLoads.combinations.CountCombinations(-1);
    for (int a = 0; a < n; ++a) {
        CalcMemberChecks(p, a, p.stressResults, &p.holeStressResults);
        CalcDeflectionChecks(p, a, p.displacementResults);
    }
    Qelvektori bearings(20, 20);
    bearings.SetColumns(0, 2, 10);
    CalcBearingChecks(p, bearings);
    Qelvektori lengths(20, 20);
    lengths.SetColumns(0, 0, 2);
    CalcSupportChecks(p, lengths, 1);
    VibrationCheck(p, &p.vibrationResults);
}

void BM_DesignChecksOfOneRun(benchmark::State& state)
{
    ShippedCopy copy;
    auto p = AnalysedFloorBeam(copy, state);
    if (!p)
        return;
    for (auto _ : state) {
        CheckPass(*p);
        benchmark::DoNotOptimize(p->stressResults.rowCount);
    }
    state.counters["combinations"] = p->workingLoads.combinations.CountCombinations(-1);
    state.counters["checkRows"] = p->stressResults.rowCount;
}
BENCHMARK(BM_DesignChecksOfOneRun)->Unit(benchmark::kMicrosecond);

// The member checks alone (every combination), the part of the pass the
// ultimate-limit-state checks take.
void BM_MemberChecksOfOneRun(benchmark::State& state)
{
    ShippedCopy copy;
    auto p = AnalysedFloorBeam(copy, state);
    if (!p)
        return;
    const int n = p->workingLoads.combinations.CountCombinations(-1);
    for (auto _ : state) {
        p->stressResults.Clear();
        p->holeStressResults.Clear();
        for (int a = 0; a < n; ++a)
            CalcMemberChecks(*p, a, p->stressResults, &p->holeStressResults);
        benchmark::DoNotOptimize(p->stressResults.rowCount);
    }
    state.counters["combinations"] = n;
}
BENCHMARK(BM_MemberChecksOfOneRun)->Unit(benchmark::kMicrosecond);

// The support checks alone (every ultimate combination): the required
// bearing length of each support and the hanger candidates.
void BM_SupportChecksOfOneRun(benchmark::State& state)
{
    ShippedCopy copy;
    auto p = AnalysedFloorBeam(copy, state);
    if (!p)
        return;
    Qelvektori lengths(20, 20);
    for (auto _ : state) {
        CalcSupportChecks(*p, lengths, 1);
        benchmark::DoNotOptimize(lengths.rowCount);
    }
}
BENCHMARK(BM_SupportChecksOfOneRun)->Unit(benchmark::kMicrosecond);

// For reference: the analysis (load splitting, model texts, solution) and
// then the checks.
void BM_AnalysisAndDesignChecks(benchmark::State& state)
{
    ShippedCopy copy;
    auto p = FloorBeam(copy);
    if (!p) {
        state.SkipWithError("the floor-beam example could not be opened");
        return;
    }
    CalculationTexts texts;
    for (auto _ : state) {
        if (RunAnalysis(*p, texts) != 0) {
            state.SkipWithError("the analysis failed");
            break;
        }
        CheckPass(*p);
        benchmark::DoNotOptimize(p->stressResults.rowCount);
    }
}
BENCHMARK(BM_AnalysisAndDesignChecks)->Unit(benchmark::kMillisecond);

} // namespace
