#include "StopRequest.h"

#include <atomic>

namespace stoprequest {

namespace {

std::atomic<Check> check{nullptr};

} // namespace

void SetCheck(Check c)
{
    check.store(c, std::memory_order_release);
}

bool Requested()
{
    const Check c = check.load(std::memory_order_acquire);
    return c != nullptr && c();
}

} // namespace stoprequest
