// Speed of the formula evaluator on the formulas the design run evaluates
// thousands of times per run.
#include "Qelkaava.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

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

// Long formulas: the work of one evaluation must grow in proportion to the
// formula's length. The argument is the token count.
std::string longSum(std::int64_t tokens)
{
    std::string f = "1";
    for (std::int64_t i = 2; i < tokens; i += 2)
        f += "+1";
    return f;
}

void BM_FormulaLongSum(benchmark::State& state)
{
    QEL_Kaava k;
    const std::string formula = longSum(state.range(0));
    double value = 0.0;
    for (auto _ : state) {
        k.SetFormula(formula);
        benchmark::DoNotOptimize(k.Evaluate(value));
        benchmark::DoNotOptimize(value);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FormulaLongSum)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// Brackets nested as deep as the formula allows: one level per two tokens.
void BM_FormulaDeepBrackets(benchmark::State& state)
{
    QEL_Kaava k;
    const auto levels = static_cast<std::size_t>(state.range(0) / 2 - 1);
    const std::string formula = std::string(levels, '(') + "2" + std::string(levels, ')');
    double value = 0.0;
    for (auto _ : state) {
        k.SetFormula(formula);
        benchmark::DoNotOptimize(k.Evaluate(value));
        benchmark::DoNotOptimize(value);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FormulaDeepBrackets)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// A function over many arguments, each a small product: MAX(2*3;2*3;...).
void BM_FormulaManyArguments(benchmark::State& state)
{
    QEL_Kaava k;
    std::string formula = "MAX(2*3";
    for (std::int64_t i = 6; i + 4 <= state.range(0); i += 4)
        formula += ";2*3";
    formula += ")";
    double value = 0.0;
    for (auto _ : state) {
        k.SetFormula(formula);
        benchmark::DoNotOptimize(k.Evaluate(value));
        benchmark::DoNotOptimize(value);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FormulaManyArguments)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace
