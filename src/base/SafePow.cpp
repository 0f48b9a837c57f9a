/*
 * Raises to a power with std::pow and, while a process-wide atomic flag is on, replaces a NaN or
 * an infinity that finite arguments gave.
 */
#include "SafePow.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<bool> ruleOn{false};

} // namespace

double SafePow(double base, double exponent)
{
    double result = std::pow(base, exponent);
    if (!ruleOn.load(std::memory_order_relaxed))
        return result;
    if (!std::isfinite(base) || !std::isfinite(exponent))
        return result;
    if (std::isnan(result))
        return PowDomainValue;
    // Either sign of infinity counts: (-10)^401 also gives the positive PowOverflowValue.
    if (std::isinf(result) && base != 0.0)
        return PowOverflowValue;
    return result;
}

void SetMathErrorRule(bool on)
{
    ruleOn.store(on, std::memory_order_relaxed);
}

bool MathErrorRuleOn()
{
    return ruleOn.load(std::memory_order_relaxed);
}
