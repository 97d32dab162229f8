#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a ScopedCount lives. Linking this
// file into a test binary replaces the global operator new and delete of that binary; other
// threads, and this thread outside a count, allocate as usual and are not counted.
class AllocationCounter
{
public:
    class ScopedCount
    {
    public:
        ScopedCount();
        ~ScopedCount();
        ScopedCount (const ScopedCount&) = delete;
        ScopedCount& operator= (const ScopedCount&) = delete;

        // Allocations by this thread since construction.
        std::size_t allocations() const;

    private:
        std::size_t startCount;
        bool wasCounting;
    };
};
