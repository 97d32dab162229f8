/*
 * Replaces the binary's global operator new and delete with versions over malloc, posix_memalign
 * and free that bump a per-thread counter while counting is on. A ScopedCount switches counting
 * on, remembers the counter's value and the previous flag when it starts, and puts that flag back
 * when it ends. Counts therefore nest: an inner scope reports only its own allocations, while an
 * outer scope still sees them too.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Plain thread-local scalars: constant-initialised, so touching them inside operator new
// never allocates.
thread_local bool counting = false;
thread_local std::size_t allocationCount = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocationCount;
    // A zero-byte request must still return a distinct non-null pointer, so it asks malloc for one
    // byte.
    if (size == 0)
        size = 1;
    if (auto* p = std::malloc (size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocationCount;
    auto align = static_cast<std::size_t> (alignment);
    // posix_memalign needs an alignment that is a power-of-two multiple of sizeof (void*), so a
    // smaller request (4 on a 64-bit target) is raised to 8.
    if (align < sizeof (void*))
        align = sizeof (void*);
    void* p = nullptr;
    if (posix_memalign (&p, align, size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return p;
}
} // namespace

AllocationCounter::ScopedCount::ScopedCount()
    : startCount (allocationCount), wasCounting (counting)
{
    counting = true;
}

AllocationCounter::ScopedCount::~ScopedCount()
{
    // Restoring the earlier flag rather than clearing it keeps an enclosing count running.
    counting = wasCounting;
}

std::size_t AllocationCounter::ScopedCount::allocations() const
{
    // Example: started with the counter at 5, three allocations later this returns 3.
    return allocationCount - startCount;
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms turn the bad_alloc from allocate into a null result.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

// Every block handed out above comes from malloc or posix_memalign, so free releases all forms,
// sized and aligned alike.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
