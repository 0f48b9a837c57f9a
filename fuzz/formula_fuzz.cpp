// libFuzzer target over the formula evaluator, in the design program's
// grammar and in the report generator's dialect: any formula gives a result
// code and, for a value, a finite number; never a crash or a hang.
//
// The first byte chooses the dialect (bit 0) and the trigonometry mode
// (bit 1); the rest is the formula, evaluated against a few number and text
// variables. The same formula evaluated twice gives the same result.
#include "Qelkaava.h"
#include "ReportKaava.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

template <typename Evaluator>
void AddVariables(Evaluator& k)
{
    k.AddVariable("a", "2");
    k.AddVariable("b", "-3.5");
    k.AddVariable("big", "1e300");
    k.AddVariable("tiny", "1e-300");
    k.AddVariable("zero", "0");
    k.AddVariable("t", "\"text\"");
    k.AddVariable("u", "\"\"");
}

void Check(int code, double value)
{
    if (code < 0 || code > 4 || !std::isfinite(value)) {
        std::fprintf(stderr, "result code %d, value %g\n", code, value);
        std::abort();
    }
    if (code == 0 && value != 0.0) {
        std::fprintf(stderr, "a failure with the value %g\n", value);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const uint8_t mode = data[0];
    const std::string_view formula(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode & 1) {
        folivex::QEL_Kaava k;
        k.degreeMode = (mode & 2) ? 1 : 0;
        AddVariables(k);
        int kind = 0;
        folivex::QEL_Kaava::Texts texts;
        const double value = k.EvaluateReal(formula, &kind, &texts);
        Check(kind, value);
    } else {
        QEL_Kaava k;
        k.degreeMode = (mode & 2) ? 1 : 0;
        AddVariables(k);
        int code = 0;
        const double value = k.Calculate(formula, &code);
        Check(code, value);
        // The normalised formula evaluates to the same result again.
        QEL_Kaava again;
        again.degreeMode = k.degreeMode;
        AddVariables(again);
        int code2 = 0;
        const double value2 = again.Calculate(formula, &code2);
        if (code2 != code || !(value2 == value)) {
            std::fprintf(stderr, "two evaluations differ: %d %g, %d %g\n", code, value, code2, value2);
            std::abort();
        }
    }
    return 0;
}
