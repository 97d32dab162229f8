#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

// How long the engine lock kept threads apart, process-wide since the module was loaded (or
// since the last take). Message-thread holds are timed by MessageThreadEngineLock; the audio
// thread times only a wait, which an uncontended block never has. A bench host reads them
// through corvalin_take_engine_lock_figures.
struct EngineLockFigures
{
    // Any thread: keeps the larger value.
    static void raise (std::atomic<std::int64_t>& figure, std::int64_t nanoseconds) noexcept;

    inline static std::atomic<std::int64_t> longestMessageHoldNs { 0 }; // message thread writes
    inline static std::atomic<std::int64_t> longestBlockWaitNs { 0 };   // audio thread writes
    inline static std::atomic<std::int64_t> blocksThatWaited { 0 };     // audio thread writes
};

// Holds the engine lock on the message thread for a scope and keeps the longest hold.
class MessageThreadEngineLock
{
public:
    explicit MessageThreadEngineLock (std::mutex& engineMutex);
    ~MessageThreadEngineLock();

    MessageThreadEngineLock (const MessageThreadEngineLock&) = delete;
    MessageThreadEngineLock& operator= (const MessageThreadEngineLock&) = delete;

private:
    std::lock_guard<std::mutex> lock;
    std::chrono::steady_clock::time_point lockedAt;
};

// The engine lock for one block on the audio thread: a try first, and only when the message
// thread holds it, a timed wait.
class BlockEngineLock
{
public:
    // Inline: the uncontended try is all most blocks pay.
    explicit BlockEngineLock (std::mutex& engineMutex) noexcept : lock (engineMutex, std::try_to_lock)
    {
        if (! lock.owns_lock())
            waitForLock();
    }

private:
    void waitForLock() noexcept;

    std::unique_lock<std::mutex> lock;
};

// The figures for a bench host, which finds this with dlsym: the longest message-thread hold,
// the longest wait of a block and the number of blocks that waited, in nanoseconds; then zeroes
// them. Any of the pointers may be null.
extern "C" __attribute__ ((visibility ("default"))) void corvalin_take_engine_lock_figures (
    std::int64_t* longestMessageHoldNs, std::int64_t* longestBlockWaitNs, std::int64_t* blocksThatWaited);
