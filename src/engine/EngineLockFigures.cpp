/*
 * Records, process-wide, the longest time the message thread held the engine mutex, the longest
 * time a block waited for it and how many blocks waited, then hands the three figures to a bench
 * host and resets them. The message-thread guard stamps the time when it locks and raises the hold
 * figure in its destructor body, just before its lock_guard member releases the mutex. Every
 * figure goes up through a compare-exchange loop, so concurrent writers keep the maximum.
 */
#include "engine/EngineLockFigures.h"

namespace
{
std::int64_t nanosecondsSince (std::chrono::steady_clock::time_point start) noexcept
{
    return std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

void EngineLockFigures::raise (std::atomic<std::int64_t>& figure, std::int64_t nanoseconds) noexcept
{
    auto current = figure.load (std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads current, so the loop ends once the stored figure is
    // already at least nanoseconds or the swap lands; a spurious failure only loops again.
    while (nanoseconds > current && ! figure.compare_exchange_weak (current, nanoseconds, std::memory_order_relaxed)) {}
}

MessageThreadEngineLock::MessageThreadEngineLock (std::mutex& engineMutex)
    : lock (engineMutex), lockedAt (std::chrono::steady_clock::now())
{
}

MessageThreadEngineLock::~MessageThreadEngineLock()
{
    EngineLockFigures::raise (EngineLockFigures::longestMessageHoldNs, nanosecondsSince (lockedAt));
}

void BlockEngineLock::waitForLock() noexcept
{
    const auto start = std::chrono::steady_clock::now();
    // Reached only after the constructor's try failed, so only contended blocks are timed and
    // counted.
    lock.lock();
    EngineLockFigures::raise (EngineLockFigures::longestBlockWaitNs, nanosecondsSince (start));
    EngineLockFigures::blocksThatWaited.fetch_add (1, std::memory_order_relaxed);
}

void corvalin_take_engine_lock_figures (std::int64_t* longestMessageHoldNs, std::int64_t* longestBlockWaitNs,
                                        std::int64_t* blocksThatWaited)
{
    // Each exchange reads and zeroes one figure atomically, so a raise between the reads is
    // counted in the next take rather than lost.
    const auto hold = EngineLockFigures::longestMessageHoldNs.exchange (0);
    const auto wait = EngineLockFigures::longestBlockWaitNs.exchange (0);
    const auto waited = EngineLockFigures::blocksThatWaited.exchange (0);
    if (longestMessageHoldNs != nullptr)
        *longestMessageHoldNs = hold;
    if (longestBlockWaitNs != nullptr)
        *longestBlockWaitNs = wait;
    if (blocksThatWaited != nullptr)
        *blocksThatWaited = waited;
}
