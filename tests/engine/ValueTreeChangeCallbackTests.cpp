/*
 * Checks that the callback runs once on construction when asked to, once for each property change,
 * child added or removed and tree reassignment, and never after it is destroyed.
 */
#include "engine/ValueTreeChangeCallback.h"

#include <gtest/gtest.h>

TEST (ValueTreeChangeCallback, CallsOncePerEventAndStopsWhenDestroyed)
{
    juce::ValueTree tree ("T");
    int calls = 0;
    auto callback = std::make_unique<ValueTreeChangeCallback> (tree, [&] { ++calls; }, true);
    EXPECT_EQ (calls, 1); // call-now

    tree.setProperty ("a", 1, nullptr);
    EXPECT_EQ (calls, 2);
    tree.setProperty ("a", 1, nullptr); // unchanged value: JUCE sends nothing
    EXPECT_EQ (calls, 2);

    tree.appendChild (juce::ValueTree ("C"), nullptr);
    EXPECT_EQ (calls, 3);
    tree.removeChild (0, nullptr);
    EXPECT_EQ (calls, 4);

    tree = juce::ValueTree ("Other"); // redirect
    EXPECT_EQ (calls, 5);

    // Destroying the callback stops it, so the later property change leaves the count at 5.
    callback.reset();
    tree.setProperty ("b", 2, nullptr);
    EXPECT_EQ (calls, 5);
}

TEST (ValueTreeChangeCallback, EmptyCallbackIsHarmless)
{
    juce::ValueTree tree ("T");
    // An empty callback with call-now set does nothing on construction or on a change.
    ValueTreeChangeCallback callback (tree, {}, true);
    tree.setProperty ("a", 1, nullptr);
    SUCCEED();
}
