/*
 * Tests that DirtyStateListener marks the preset dirty only for user edits, and only while a
 * preset is named. The fixture builds a processor and a listener attached to it and its shared
 * state, and SetUp names a preset and clears the flag. One table applies changes to the shared
 * state and the parameter tree and says whether each one must dirty the preset. Other tests check
 * that the processor's own division-pitch reports are not edits, and that edits still register
 * after preset loads and host restores replace both trees.
 */
#include "gui/main/DirtyStateListener.h"
#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"
#include "processor/PresetStorage.h"
#include "processor/ScopedPresetLoad.h"
#include "support/EditorTestHarness.h"

#include <gtest/gtest.h>

namespace
{
class DirtyStateListenerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // A named preset is needed, because with an empty name no change marks the preset dirty.
        shared().setPreset ("Hexatonic 1");
        shared().setDirty (false);
    }

    SharedState& shared() { return processor.getSharedState(); }
    juce::ValueTree& parameterTree() { return processor.parameterState.state; }

    juce::ValueTree parameter (const juce::String& id)
    {
        // Host parameters are children of the parameter tree, found by their "id" property, and
        // each holds its value under "value".
        return parameterTree().getChildWithProperty ("id", id);
    }

    CorvalinAudioProcessor processor;
    // Declared after the processor, so the listener is built after the processor and destroyed
    // before it.
    std::unique_ptr<DirtyStateListener> listener = std::make_unique<DirtyStateListener> (processor, shared());
};
} // namespace

TEST_F (DirtyStateListenerTest, OnlyRealEditsMarkThePreset)
{
    struct Case
    {
        const char* what;
        std::function<void (DirtyStateListenerTest&)> change;
        bool dirty;
    };

    // The first eight changes are edits; the rest, including tempo, display settings, "generate"
    // and renaming the preset, must leave the flag clear.
    const Case cases[] {
        { "cell", [] (auto& t) { t.shared().setCellStates ({ { true, false, true } }); }, true },
        { "tonic", [] (auto& t) { t.shared().setTonic (5); }, true },
        { "lastUsed4Swing", [] (auto& t) { t.shared().setLastUsedSwing (false, "3232"); }, true },
        { "tiePattern", [] (auto& t) { t.parameterTree().setProperty (IDs::tiePattern, "1010", nullptr); }, true },
        { "mutedColumns", [] (auto& t) { t.parameterTree().setProperty (IDs::mutedColumns, "0100", nullptr); }, true },
        { "host parameter", [] (auto& t) { t.parameter ("corvalinDensity").setProperty ("value", 77.0f, nullptr); }, true },
        { "user's division pitch", [] (auto& t) { t.parameter ("divisionPitch3").setProperty ("value", 0.25f, nullptr); }, true },
        { "child added", [] (auto& t) { t.shared().state.appendChild (juce::ValueTree ("Extra"), nullptr); }, true },
        { "accentPattern", [] (auto& t) { t.parameterTree().setProperty (IDs::accentPattern, "1000", nullptr); }, false },
        { "bpm", [] (auto& t) { t.shared().setBpm (97); }, false },
        { "tempoMultiplier", [] (auto& t) { t.shared().setTempoMultiplier ("3/4"); }, false },
        { "dawBpm", [] (auto& t) { t.shared().setDawBpm (133.0); }, false },
        { "colourScheme", [] (auto& t) { t.parameterTree().setProperty (IDs::colourScheme, "Teal", nullptr); }, false },
        { "scale factor", [] (auto& t) { t.parameterTree().setProperty (IDs::pluginScaleFactor, 1.5, nullptr); }, false },
        { "generate parameter", [] (auto& t) { t.parameter ("generate").setProperty ("value", 0.0f, nullptr); }, false },
        { "the name is the user's file", [] (auto& t) { t.shared().setPreset ("Hexatonic 1", true); }, false },
        { "preset name", [] (auto& t) { t.shared().setPreset ("Other"); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cleared before each case so each result depends on that change alone; the changes
        // themselves are not undone.
        shared().setDirty (false);
        c.change (*this);
        EXPECT_EQ (shared().isDirty(), c.dirty);
    }

    // No preset name: nothing is ever dirty.
    shared().setDirty (false);
    shared().setPreset ({});
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("no preset: ") + c.what);
        // The flag is not cleared in this loop, so one wrong dirtying would carry over and fail
        // every case after it.
        c.change (*this);
        EXPECT_FALSE (shared().isDirty());
    }
}

TEST_F (DirtyStateListenerTest, TheProcessorsOwnDivisionPitchWritesAreNoEdit)
{
    // What the engine played comes back through the processor's timer while it plays.
    ASSERT_TRUE (processor.parameters.generate->get());
    // Report index 4 is expected to land in "divisionPitch5"; the assertion above makes sure
    // generate is on so the timer hands it on.
    processor.engine.pitchReportQueue.tryEnqueue ({ 4, 0.75f });
    // The value is a float compared as a double, hence the small tolerance rather than equality.
    ASSERT_TRUE (pumpUntil ([&] { return std::abs ((double) parameter ("divisionPitch5")["value"] - 0.75) < 1.0e-6; }));
    EXPECT_FALSE (shared().isDirty());

    // The user moving that slider elsewhere is an edit.
    parameter ("divisionPitch5").setProperty ("value", 0.5f, nullptr);
    // The same parameter written directly, not through the timer, is an edit.
    EXPECT_TRUE (shared().isDirty());
}

TEST_F (DirtyStateListenerTest, KeepsListeningAfterLoadsRedirectBothTrees)
{
    auto preset = loadFactoryPreset ("Hexatonic 1");
    ASSERT_TRUE (preset.isValid());

    // Two loads in a row check that the listener attaches again after each load, not only after
    // the first.
    for (int load = 0; load < 2; ++load)
    {
        SCOPED_TRACE (load);
        {
            ScopedPresetLoad guard (processor, shared(), "Hexatonic 1");
            processor.loadState (preset, true, processor.isInstanceSyncEnabled());
            // Everything the load writes is no edit.
            EXPECT_FALSE (shared().isDirty());
        }
        // Restores the named preset and a clear flag after the guarded load, so the edits below
        // start from SetUp's state.
        shared().setPreset ("Hexatonic 1");
        shared().setDirty (false);

        shared().setCellStates ({ { true } });
        EXPECT_TRUE (shared().isDirty());

        shared().setDirty (false);
        // Appending the pass number gives "110" and then "111", so the value changes on every pass
        // and a change notification is sent.
        parameterTree().setProperty (IDs::tiePattern, "11" + juce::String (load), nullptr);
        EXPECT_TRUE (shared().isDirty());
    }

    // A host restore assigns the trees as well.
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    // A round trip through the host state calls, which replaces the trees again.
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    shared().setDirty (false);
    // Adding one modulo 12 always gives a different tonic in 0 to 11 (11 becomes 0), so the setter
    // sees a real change.
    shared().setTonic ((shared().getTonic() + 1) % 12);
    EXPECT_TRUE (shared().isDirty());
}
