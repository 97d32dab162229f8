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
    EXPECT_TRUE (tuning.resetPending.exchange (false));

    shared.setTonic (3); // not a switch
    EXPECT_FALSE (tuning.resetPending.load());

    auto parameterTree = processor.parameterState.state;
    parameterTree.setProperty (IDs::mpeEnabled, true, nullptr);
    EXPECT_FALSE (tuning.resetPending.load());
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
    EXPECT_DOUBLE_EQ (processor.tuning.getCents()[7], 171.43);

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

    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    CorvalinAudioProcessor vst3;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
    EXPECT_EQ (vst3.tuning.outputMode.load(), 0);
}
