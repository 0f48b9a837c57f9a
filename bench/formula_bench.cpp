// Speed of the formula evaluator on the formulas the design run evaluates
// thousands of times per run.
#include "Qelkaava.h"

#include <benchmark/benchmark.h>

namespace {

void declareVariables(QEL_Kaava& k)
{
    const char* names[] = {"B", "H", "L", "SC", "LDC", "kmod", "gammaM", "fmyk", "fvk", "E05",
                           "profdbl1", "profdbl2", "profdbl3", "profdbl4", "spacing", "angle"};
    double v = 1.5;
    for (const char* n : names) {
        k.AddVariable(n, std::to_string(v));
        v += 1.0;
    }
}

// 20 tokens: MAX ( fmyk * kmod / gammaM ; B * H ^ 2 / 6 ) + L * 2
void BM_Formula20Tokens(benchmark::State& state)
{
    QEL_Kaava k;
    declareVariables(k);
    const char* formula = "MAX(fmyk*kmod/gammaM;B*H^2/6)+L*2";
    double value = 0.0;
    for (auto _ : state) {
        k.SetFormula(formula);
        benchmark::DoNotOptimize(k.Evaluate(value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_Formula20Tokens);

// A selector of the rule sheets: comparisons and logic.
void BM_FormulaSelector(benchmark::State& state)
{
    QEL_Kaava k;
    declareVariables(k);
    const char* formula = "(SC<=2)&(LDC==3)|(B>=45)";
    double value = 0.0;
    for (auto _ : state) {
        k.SetFormula(formula);
        benchmark::DoNotOptimize(k.Evaluate(value));
    }
}
BENCHMARK(BM_FormulaSelector);

} // namespace
