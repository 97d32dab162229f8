/*
 * Checks how the processor's tuning follows the shared state and the parameter tree: the enabled
 * and reset-pending flags, preset cents, the clamped tonic, and the output mode picked from the
 * wrapper type. The Vst3Retuning fixture forces pitch-bend output (mode 0) under 5-EDO, prepares
 * at 48 kHz with 256-sample blocks and picks a key the table moves. Its run sends one block
 * through processBlock and hands back the MIDI left in the buffer. Resets are counted as
 * controller 123 messages, 16 per reset in these tests.
 */
#include "ProcessorTestSupport.h"

#include "music/Identifiers.h"

#include <gtest/gtest.h>

TEST (TuningUpdate, SwitchingOffRaisesOneResetAndSwitchingOnNone)
{
    CorvalinAudioProcessor processor;
    auto& shared = processor.getSharedState();
    auto& tuning = processor.tuning;
    EXPECT_FALSE (tuning.enabled.load());
    EXPECT_FALSE (tuning.resetPending.load());

    shared.setTuningEnabled (true);
    EXPECT_TRUE (tuning.enabled.load());
    EXPECT_FALSE (tuning.resetPending.load());

    shared.setTuningEnabled (false);
    EXPECT_FALSE (tuning.enabled.load());
    // exchange both checks the flag and clears it, so the checks below start from false and only a
    // new switch can raise it again.
    EXPECT_TRUE (tuning.resetPending.exchange (false));

    shared.setTonic (3); // not a switch
    EXPECT_FALSE (tuning.resetPending.load());

    // A ValueTree copy refers to the same shared tree, so properties set on it reach the
    // processor's parameter state.
    auto parameterTree = processor.parameterState.state;
    parameterTree.setProperty (IDs::mpeEnabled, true, nullptr);
    EXPECT_FALSE (tuning.resetPending.load());
    // Only MPE Mode going from on to off raises a reset; the step to on just above raised none.
    parameterTree.setProperty (IDs::mpeEnabled, false, nullptr);
    EXPECT_TRUE (tuning.resetPending.load());
}

TEST (TuningUpdate, CentsFollowThePresetAndAnUnknownNameKeepsThem)
{
    CorvalinAudioProcessor processor;
    auto& shared = processor.getSharedState();
    EXPECT_TRUE (processor.tuning.isStandard());

    shared.setTuningPreset ("7-EDO");
    EXPECT_EQ (processor.tuning.getPresetName(), "7-EDO");
    // EXPECT_DOUBLE_EQ allows only a few ulps, so the held value is the two-decimal 171.43, not
    // 1200/7 ≈ 171.4286.
    EXPECT_DOUBLE_EQ (processor.tuning.getCents()[7], 171.43);

    // An unknown name leaves both the preset name and its cents as they were.
    shared.setTuningPreset ("12edo");
    EXPECT_EQ (processor.tuning.getPresetName(), "7-EDO");
    EXPECT_DOUBLE_EQ (processor.tuning.getCents()[7], 171.43);

    shared.setTuningPreset ({});
    EXPECT_TRUE (processor.tuning.isStandard());
    EXPECT_EQ (processor.tuning.getPresetName(), "");
}

TEST (TuningUpdate, TonicIsClampedIntoOneOctave)
{
    CorvalinAudioProcessor processor;
    auto sharedTree = processor.getSharedState().state;
    // Stored values outside 0..11 clamp to the nearer end: 12 and 40 read as 11, and -3 reads as
    // 0.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>> { { 4, 4 }, { 12, 11 }, { 40, 11 }, { -3, 0 } })
    {
        sharedTree.setProperty (IDs::tonic, stored, nullptr);
        EXPECT_EQ (processor.tuning.getTonic(), expected) << stored;
    }
}

TEST (TuningUpdate, VstDeliverableRetunesWithPitchBendOtherwiseNoteExpressions)
{
    // A processor made outside the VST3 wrapper's factory (as here) leaves the retuning to the
    // CLAP path.
    CorvalinAudioProcessor processor;
    EXPECT_EQ (processor.tuning.outputMode.load(), 1);

    // The wrapper type is a static read when the processor is built. It is set just for this
    // construction and put back at once, so later tests see the old value.
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    CorvalinAudioProcessor vst3;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
    EXPECT_EQ (vst3.tuning.outputMode.load(), 0);
}

namespace
{
// A processor retuning with channel pitch bends, as the VST3 deliverable does, under "5-EDO".
struct Vst3Retuning
{
    Vst3Retuning()
    {
        // Stored before the preset, the switch and prepare, so all the setup below runs with
        // pitch-bend output.
        processor.tuning.outputMode.store (0);
        processor.getSharedState().setTuningPreset ("5-EDO");
        processor.getSharedState().setTuningEnabled (true);
        prepare (processor, 48000.0, 256);
        // Stops at the first key from 60 to 71 whose retuned note differs from the key itself; if
        // no key did, key would end at 72.
        for (key = 60; key < 72; ++key)
            if (processor.tuning.getTable().getNoteAndPitchBend (key, 2.0).note != key)
                break;
    }

    // The buffer is taken by value, and processBlock replaces its events with the output, which is
    // returned. Passing samples 0 makes a block with no audio.
    juce::MidiBuffer run (juce::MidiBuffer midi, int samples = 256)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        processor.processBlock (buffer, midi);
        return midi;
    }

    static std::vector<int> keysOf (const juce::MidiBuffer& midi, bool noteOns)
    {
        std::vector<int> keys;
        for (const auto metadata : midi)
            if (const auto m = metadata.getMessage(); noteOns ? m.isNoteOn() : m.isNoteOff())
                keys.push_back (m.getNoteNumber());
        return keys;
    }

    static int resetsIn (const juce::MidiBuffer& midi)
    {
        int count = 0;
        for (const auto metadata : midi)
            count += metadata.getMessage().isControllerOfType (123) ? 1 : 0;
        return count;
    }

    CorvalinAudioProcessor processor;
    int key = 60;
};

juce::MidiBuffer single (const juce::MidiMessage& message)
{
    juce::MidiBuffer midi;
    midi.addEvent (message, 0);
    return midi;
}
} // namespace

// The host's note-off must leave on the key its retuned note-on went out on, even in a block of
// no samples (VST3 sends events in those) or while a preset load pauses generation.
TEST (TuningUpdate, RetunedNoteOffLeavesOnItsNoteOnsKeyInEmptyAndPausedBlocks)
{
    for (const bool paused : { false, true })
    {
        SCOPED_TRACE (paused ? "paused for a load" : "zero-length block");
        Vst3Retuning v;
        const auto on = v.run (single (juce::MidiMessage::noteOn (3, v.key, (juce::uint8) 100)));
        const auto onKeys = Vst3Retuning::keysOf (on, true);
        ASSERT_EQ (onKeys.size(), 1u);
        ASSERT_NE (onKeys[0], v.key) << "the note went out retuned";

        if (paused)
            v.processor.pauseForStateLoad (true);
        // The unpaused case sends the note-off in a zero-sample block. The paused case uses a
        // normal 256-sample block, with generation paused around that block only.
        const auto off = v.run (single (juce::MidiMessage::noteOff (3, v.key)), paused ? 256 : 0);
        if (paused)
            v.processor.pauseForStateLoad (false);
        EXPECT_EQ (Vst3Retuning::keysOf (off, false), onKeys);
    }
}

// Switching the tuning off resets the channels with the next block; switching it on later
// sends nothing of the kind. A project that brings MPE Mode off resets them like a switch by
// hand; a preset, which keeps the instance's MPE Mode, raises no reset.
TEST (TuningUpdate, ResetFollowsTheSwitchOffAtOnceAndNeverALaterSwitchOn)
{
    Vst3Retuning v;
    auto& shared = v.processor.getSharedState();
    // A first block flushes anything raised by the fixture's setup before resets are counted.
    v.run ({});
    shared.setTuningEnabled (false);
    EXPECT_EQ (Vst3Retuning::resetsIn (v.run ({})), 16);
    EXPECT_EQ (Vst3Retuning::resetsIn (v.run ({})), 0);
    shared.setTuningEnabled (true);
    EXPECT_EQ (Vst3Retuning::resetsIn (v.run ({})), 0);

    // Saved while MPE Mode is still off, so restoring this project later brings it back off.
    const auto project = saveState (v.processor); // MPE off
    v.processor.parameterState.state.setProperty (IDs::mpeEnabled, true, nullptr);
    v.run ({});
    auto preset = v.processor.createPresetState();
    preset.getChildWithName (APVTS::stateType).setProperty (IDs::mpeEnabled, false, nullptr);
    // Loaded as a preset, the blob's MPE Mode off is ignored and the instance keeps it on, so no
    // switch happens.
    v.processor.loadState (preset, true, v.processor.isInstanceSyncEnabled());
    EXPECT_TRUE ((bool) v.processor.parameterState.state[IDs::mpeEnabled]) << "a preset load";
    EXPECT_EQ (Vst3Retuning::resetsIn (v.run ({})), 0);

    restoreState (v.processor, project);
    EXPECT_FALSE ((bool) v.processor.parameterState.state[IDs::mpeEnabled]) << "the project's";
    // Restoring the project turns MPE Mode from on to off, which resets like switching the tuning
    // off.
    EXPECT_EQ (Vst3Retuning::resetsIn (v.run ({})), 16);
}
