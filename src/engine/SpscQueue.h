#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

// Wait-free queue for exactly one producer thread and one consumer thread. The ring is
// allocated once at construction; neither side allocates, locks or calls the system after that.
// One slot always stays free, so a ring of 2^k slots holds 2^k - 1 items.
template <typename T>
class SpscQueue
{
public:
    // Room for at least `capacity` items: the ring gets the smallest power of two above it.
    explicit SpscQueue (size_t capacity)
    {
        size_t slots = 1;
        while (slots <= capacity)
            slots <<= 1;

        const auto headerSize = (sizeof (Block) + alignof (T) - 1) / alignof (T) * alignof (T);
        const auto total = headerSize + slots * sizeof (T);
        auto* raw = static_cast<char*> (::operator new (total, std::align_val_t { blockAlignment }));

        auto* block = new (raw) Block();
        block->data = reinterpret_cast<T*> (raw + headerSize);
        block->sizeMask = slots - 1;
        block->rawMemory = raw;
        block->next.store (block, std::memory_order_relaxed);

        frontBlock.store (block, std::memory_order_relaxed);
        tailBlock.store (block, std::memory_order_relaxed);
        largestBlockSize = slots;
        std::atomic_thread_fence (std::memory_order_seq_cst);
    }

    ~SpscQueue()
    {
        auto* block = frontBlock.load (std::memory_order_acquire);
        auto front = block->front.load (std::memory_order_relaxed);
        const auto tail = block->tail.load (std::memory_order_acquire);

        for (; front != tail; front = (front + 1) & block->sizeMask)
            block->data[front].~T();

        auto* raw = block->rawMemory;
        block->~Block();
        ::operator delete (raw, std::align_val_t { blockAlignment });
    }

    SpscQueue (const SpscQueue&) = delete;
    SpscQueue& operator= (const SpscQueue&) = delete;

    // Producer thread only. On false the item stays with the caller, unmoved.
    bool tryEnqueue (T&& item)
    {
        auto* block = tailBlock.load (std::memory_order_relaxed);
        const auto tail = block->tail.load (std::memory_order_relaxed);
        const auto nextTail = (tail + 1) & block->sizeMask;

        if (nextTail == block->cachedFront)
        {
            block->cachedFront = block->front.load (std::memory_order_acquire);

            if (nextTail == block->cachedFront)
                return false;
        }

        new (block->data + tail) T (std::move (item));
        block->tail.store (nextTail, std::memory_order_release);
        return true;
    }

    // Consumer thread only. On false `destination` is left unchanged.
    bool tryDequeue (T& destination)
    {
        auto* block = frontBlock.load (std::memory_order_relaxed);
        const auto front = block->front.load (std::memory_order_relaxed);

        if (front == block->cachedTail)
        {
            block->cachedTail = block->tail.load (std::memory_order_acquire);

            if (front == block->cachedTail)
                return false;
        }

        auto& slot = block->data[front];
        destination = std::move (slot);
        slot.~T();
        block->front.store ((front + 1) & block->sizeMask, std::memory_order_release);
        return true;
    }

    // Consumer thread only: whether an item waits (a false answer may be stale at once).
    bool hasItemForConsumer() noexcept
    {
        auto* block = frontBlock.load (std::memory_order_relaxed);
        const auto front = block->front.load (std::memory_order_relaxed);
        if (front != block->cachedTail)
            return true;
        block->cachedTail = block->tail.load (std::memory_order_acquire);
        return front != block->cachedTail;
    }

    // Number of items the ring can hold at once.
    size_t capacity() const noexcept { return largestBlockSize - 1; }

private:
    static constexpr size_t cacheLine = 64;
    static constexpr size_t blockAlignment = alignof (T) > cacheLine ? alignof (T) : cacheLine;

    struct Block
    {
        // Consumer's line.
        alignas (cacheLine) std::atomic<size_t> front { 0 };
        size_t cachedTail = 0;

        // Producer's line.
        alignas (cacheLine) std::atomic<size_t> tail { 0 };
        size_t cachedFront = 0;

        // Written once at construction, read by both.
        alignas (cacheLine) std::atomic<Block*> next { nullptr };
        T* data = nullptr;
        size_t sizeMask = 0;
        char* rawMemory = nullptr;
    };

    alignas (cacheLine) std::atomic<Block*> frontBlock { nullptr }; // read by the consumer
    std::atomic<Block*> tailBlock { nullptr };                        // read by the producer
    size_t largestBlockSize = 0;
};
