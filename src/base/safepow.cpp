#include "safepow.h"

#include <atomic>
#include <cmath>

namespace {
std::atomic<bool> policyOn{false};
}

void SetPowerErrorPolicy(bool on)
{
    policyOn.store(on, std::memory_order_relaxed);
}

bool PowerErrorPolicy()
{
    return policyOn.load(std::memory_order_relaxed);
}

double SafePow(double base, double exponent)
{
    const double r = std::pow(base, exponent);
    if (std::isfinite(r) || !PowerErrorPolicy() || !std::isfinite(base) || !std::isfinite(exponent))
        return r;
    if (std::isnan(r))
        return PowDomainErrorValue;
    // An infinite result of finite numbers: an overflow, except for a zero
    // base with a negative exponent (a pole), which keeps its infinity.
    return base == 0.0 ? r : PowOverflowValue;
}
