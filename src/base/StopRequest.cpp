/*
 * Keeps one process-wide check function that any thread may ask, and blocks or unblocks the end
 * signals for the calling thread alone.
 */
#include "StopRequest.h"

#include <atomic>
#include <csignal>

#include <pthread.h>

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
    // Loaded once, so the null test and the call use the same pointer even if SetCheck runs
    // between them.
    const Check c = check.load(std::memory_order_acquire);
    return c != nullptr && c();
}

sigset_t EndSignalSet()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : EndSignals)
        sigaddset(&signals, signal);
    return signals;
}

Held::Held()
{
    const sigset_t requests = EndSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &requests, &before_);
}

Held::~Held()
{
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

void TakeHeld()
{
    const sigset_t requests = EndSignalSet();
    ::pthread_sigmask(SIG_UNBLOCK, &requests, nullptr);
}

} // namespace stoprequest
