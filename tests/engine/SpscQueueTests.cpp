/*
 * Checks the bounded single-producer single-consumer queue: how many items it holds, first-in
 * first-out order, that a refused item stays with the caller, and that items left inside are
 * destroyed. The last test runs a producer thread against the consumer on the test thread.
 */
#include "engine/SpscQueue.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

TEST (SpscQueue, HoldsOneItemLessThanItsSlotsThenDrainsInOrder)
{
    SpscQueue<int> queue (127);
    EXPECT_EQ (queue.capacity(), 127u);

    for (int i = 0; i < 127; ++i)
    {
        int item = i;
        ASSERT_TRUE (queue.tryEnqueue (std::move (item))) << i;
    }

    int refused = 127;
    // With all 127 items queued, the next enqueue is refused.
    EXPECT_FALSE (queue.tryEnqueue (std::move (refused)));

    for (int i = 0; i < 127; ++i)
    {
        int out = -1;
        ASSERT_TRUE (queue.tryDequeue (out));
        EXPECT_EQ (out, i);
    }

    int untouched = 42;
    // A failed dequeue leaves its output argument as it was.
    EXPECT_FALSE (queue.tryDequeue (untouched));
    EXPECT_EQ (untouched, 42);

    // Once drained there is room again.
    int again = 7;
    EXPECT_TRUE (queue.tryEnqueue (std::move (again)));
}

TEST (SpscQueue, RefusedItemStaysWithTheCaller)
{
    SpscQueue<std::vector<int>> queue (1);
    std::vector<int> first { 1 }, second { 2, 3 };
    ASSERT_TRUE (queue.tryEnqueue (std::move (first)));
    EXPECT_FALSE (queue.tryEnqueue (std::move (second)));
    // The refused vector still holds its contents, so the enqueue did not move from it.
    EXPECT_EQ (second, (std::vector<int> { 2, 3 }));
}

TEST (SpscQueue, DestroysItemsLeftInside)
{
    auto tracker = std::make_shared<int> (0);
    {
        SpscQueue<std::shared_ptr<int>> queue (7);
        for (int i = 0; i < 5; ++i)
        {
            auto copy = tracker;
            ASSERT_TRUE (queue.tryEnqueue (std::move (copy)));
        }
        std::shared_ptr<int> out;
        ASSERT_TRUE (queue.tryDequeue (out));
        // Six owners: the tracker itself, the four copies still queued and the one dequeued into
        // out.
        EXPECT_EQ (tracker.use_count(), 6);
    }
    // Leaving the scope destroys the queue's four remaining copies and out, leaving only the
    // tracker.
    EXPECT_EQ (tracker.use_count(), 1);
}

TEST (SpscQueue, ConcurrentProducerAndConsumerKeepOrderAndContent)
{
    constexpr int count = 200000;
    SpscQueue<std::vector<int>> queue (127);

    std::thread producer ([&] {
        for (int i = 0; i < count; ++i)
        {
            std::vector<int> item { i, i * 3 + 1 };
            // Retrying with the same item works only because a refused enqueue leaves it intact.
            while (! queue.tryEnqueue (std::move (item)))
                std::this_thread::yield();
        }
    });

    long long checksum = 0, expected = 0;
    int next = 0;
    bool ordered = true;
    while (next < count)
    {
        std::vector<int> item;
        // The consumer spins on an empty queue until the producer catches up.
        if (! queue.tryDequeue (item))
            continue;
        // Each item must arrive whole and in the order produced; the checksum then also catches
        // lost or duplicated content.
        ordered = ordered && item.size() == 2 && item[0] == next && item[1] == next * 3 + 1;
        checksum += item[0] * 7LL + item[1];
        ++next;
    }
    producer.join();

    for (int i = 0; i < count; ++i)
        expected += i * 7LL + (i * 3 + 1);

    EXPECT_TRUE (ordered);
    EXPECT_EQ (checksum, expected);
}
