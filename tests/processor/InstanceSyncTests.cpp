/*
 * Checks instance sync: synced processors hand out the very same SharedState object. A detached
 * one edits a private copy that survives rejoining, and its edits are never copied back. Sync
 * listeners hear only real switches, in registration order, and may remove themselves during the
 * call. The tuning follows whichever state is active.
 */
#include "ProcessorTestSupport.h"

#include "music/Identifiers.h"

#include <gtest/gtest.h>

TEST (InstanceSync, SyncedInstancesShareOneState)
{
    CorvalinAudioProcessor a, b;
    // Same address, not just equal values, so an edit through one is seen by the other at once.
    EXPECT_EQ (&a.getSharedState(), &b.getSharedState());
    a.getSharedState().setTonic (7);
    EXPECT_EQ (b.getSharedState().getTonic(), 7);
}

TEST (InstanceSync, DetachedInstanceWorksOnItsOwnCopyAndRejoinsWithoutCopyingBack)
{
    CorvalinAudioProcessor a, b;
    a.getSharedState().setHarmonicTypeId ("overtone_1");

    a.setInstanceSyncEnabled (false);
    EXPECT_FALSE (a.isInstanceSyncEnabled());
    EXPECT_EQ (a.getSharedState().getHarmonicTypeId(), "overtone_1") << "the copy starts from the shared setting";
    a.getSharedState().setHarmonicTypeId ("hexatonic_1");
    EXPECT_EQ (b.getSharedState().getHarmonicTypeId(), "overtone_1");

    // Rejoining points back at the shared object; the private hexatonic_1 is not copied into it.
    a.setInstanceSyncEnabled (true);
    EXPECT_EQ (&a.getSharedState(), &b.getSharedState());
    EXPECT_EQ (a.getSharedState().getHarmonicTypeId(), "overtone_1");

    // Leaving again returns to the copy as it was left, not to a fresh copy.
    b.getSharedState().setHarmonicTypeId ("pentatonic_2a");
    a.setInstanceSyncEnabled (false);
    // The private copy kept its own value while B moved the shared one to pentatonic_2a.
    EXPECT_EQ (a.getSharedState().getHarmonicTypeId(), "hexatonic_1");
}

TEST (InstanceSync, ListenersAreToldOfRealSwitchesInRegistrationOrder)
{
    CorvalinAudioProcessor processor;
    juce::StringArray order;
    SyncListenerProbe first, second, third;
    first.onCall = [&] { order.add ("first"); };
    second.onCall = [&]
    {
        order.add ("second");
        processor.removeSyncStateListener (&second); // leaving during the call is allowed
    };
    third.onCall = [&] { order.add ("third"); };
    processor.addSyncStateListener (&first);
    processor.addSyncStateListener (&second);
    processor.addSyncStateListener (&third);
    // A duplicate add is ignored, so first is called once per switch.
    processor.addSyncStateListener (&first); // already there: no second entry

    processor.setInstanceSyncEnabled (true);
    EXPECT_TRUE (order.isEmpty()) << "no switch, no call";

    processor.setInstanceSyncEnabled (false);
    EXPECT_EQ (order.joinIntoString (","), "first,second,third");

    processor.setInstanceSyncEnabled (true);
    // Second removed itself during the first switch, so the second switch reaches only first and
    // third.
    EXPECT_EQ (order.joinIntoString (","), "first,second,third,first,third");
    // Removed while the probes are still alive.
    processor.removeSyncStateListener (&first);
    processor.removeSyncStateListener (&third);
}

TEST (InstanceSync, TheEngineAndTheTuningFollowTheActiveState)
{
    CorvalinAudioProcessor a, b;
    a.setInstanceSyncEnabled (false);

    a.getSharedState().setTuningPreset ("Mavila");
    a.getSharedState().setTuningEnabled (true);
    EXPECT_TRUE (a.tuning.enabled.load());
    EXPECT_EQ (a.tuning.getPresetName(), "Mavila");
    // B still uses the process-wide state, whose tuning was never turned on.
    EXPECT_FALSE (b.tuning.enabled.load()) << "a detached instance's tuning stays its own";

    // Rejoining takes the process-wide tuning (off): notes retuned before get ended.
    a.setInstanceSyncEnabled (true);
    EXPECT_FALSE (a.tuning.enabled.load());
    // Set so notes retuned under the private tuning are ended before the off state takes over.
    EXPECT_TRUE (a.tuning.resetPending.load());
}
