/*
 * Drives the built VST3 bundle through JUCE's hosting, as a host would, and checks what a host
 * sees: its description, buses, parameter list and order, state round trip, audio and MIDI output
 * against a moving transport, pass-through of the host's MIDI, and retuning with MPE Mode on or
 * off. Most tests load a fresh instance with HostedPlugin::load. The tests that process first set
 * a HostTransport as the play head, then call prepareToPlay. After each processBlock they advance
 * the transport's sample count by one block, and they finish with releaseResources. Projects are
 * changed by editing the plug-in's XML document inside the host's state with HostedPlugin's
 * helpers, then feeding it back through setStateInformation.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

TEST (HostedVst3, DescribesItselfAsTheCorvalinInstrument)
{
    // The bundle path goes into the failure message so a wrong or missing build can be seen at
    // once when the count is not one.
    auto found = HostedPlugin::describe();
    ASSERT_EQ (found.size(), 1) << HostedPlugin::bundlePath();
    const auto& d = *found[0];

    EXPECT_EQ (d.name, "Corvalin");
    EXPECT_EQ (d.manufacturerName, "Vexo Audio");
    EXPECT_EQ (d.version, "2.0.6");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.category, "Instrument|Synth");
    // An instrument takes no audio in, so any input channel here would mean a wrong bus layout.
    EXPECT_EQ (d.numInputChannels, 0);
}

TEST (HostedVst3, HasMidiInOutAndOneOutputBus)
{
    juce::String error;
    auto plugin = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    // No input bus and a single stereo output bus, named as the host will list it.
    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}

namespace
{
// JUCE's VST3 wrapper publishes each parameter under a hash of its string id.
juce::String vst3IdOf (const juce::String& parameterId)
{
    // The mask clears the top bit so the published id is never negative: a hash of 0x80000005
    // gives 5.
    return juce::String ((juce::uint32) parameterId.hashCode() & 0x7fffffffu);
}

// The plug-in's own parameters: JUCE's VST3 wrapper adds a bypass parameter and, for a plug-in
// that takes MIDI, hidden parameters that carry MIDI controllers.
juce::Array<juce::AudioProcessorParameter*> hostParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    // Filters out two kinds of parameter: the one the wrapper reports as bypass, and the ones
    // whose name starts with "MIDI CC ". What is left is the plug-in's own list, in the wrapper's
    // order.
    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter() && ! parameter->getName (100).startsWith ("MIDI CC "))
            result.add (parameter);
    return result;
}

using MovingPlayHead = HostTransport;
} // namespace

TEST (HostedVst3, ListsItsParametersInTheirFixedOrder)
{
    juce::String error;
    auto plugin = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    // The first 18 parameters, in order. Index 17 is Generate, so every later index i is a
    // division pitch numbered i - 17.
    const std::vector<std::pair<const char*, const char*>> named {
        { "corvalinDensity", "Accomp Density" },
        { "instanceMute", "Instance Mute" },
        { "corvalinNovelty", "Accomp Pitch Variance" },
        { "corvalinRhythmicTension", "Accomp Rhythmic Tension" },
        { "corvalinRangeBottom", "Accomp Range Bottom" },
        { "corvalinRangeTop", "Accomp Range Top" },
        { "velocityRangeBottom", "Accomp Velocity Bottom" },
        { "velocityRangeTop", "Accomp Velocity Top" },
        { "melodyRangeBottom", "Melody Range Bottom" },
        { "melodyRangeTop", "Melody Range Top" },
        { "syllableLength", "Melody Density" },
        { "phraseNovelty", "Melody Development" },
        { "wordsPerPhraseMin", "Melody Phrase Length Min" },
        { "wordsPerPhraseMax", "Melody Phrase Length Max" },
        { "minPhraseSpacing", "Melody Space" },
        { "output", "Output Mode" },
        { "phraseMode", "Melody Phrase Mode" },
        { "generate", "Generate" },
    };

    const auto parameters = hostParameters (*plugin);
    // 18 named parameters plus 64 division pitches: index 18 is divisionPitch1 and index 81 is
    // divisionPitch64.
    ASSERT_EQ (parameters.size(), 82);
    for (int i = 0; i < parameters.size(); ++i)
    {
        // Only a hosted parameter exposes the id the wrapper published, so a failed cast stops the
        // loop instead of comparing nothing.
        const auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        const auto id = i < (int) named.size() ? juce::String (named[(size_t) i].first) : "divisionPitch" + juce::String (i - 17);
        const auto name = i < (int) named.size() ? juce::String (named[(size_t) i].second) : "Division " + juce::String (i - 17) + " Pitch";
        EXPECT_EQ (parameter->getParameterID(), vst3IdOf (id)) << id;
        EXPECT_EQ (parameter->getName (100), name) << i;
    }
    // The last division pitch defaults to the middle of its range, and Generate (index 17)
    // defaults to on.
    EXPECT_FLOAT_EQ (parameters[81]->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ (parameters[17]->getDefaultValue(), 1.0f);
}

TEST (HostedVst3, StateTravelsThroughTheHost)
{
    juce::String error;
    auto original = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (original, nullptr) << error;

    auto parameters = hostParameters (*original);
    // Three values away from their defaults, across the named parameters and the division pitches,
    // so that a restore which silently fell back to defaults would fail.
    parameters[0]->setValueNotifyingHost (0.37f);   // Accomp Density 37
    parameters[17]->setValueNotifyingHost (0.0f);   // Generate off
    // Index 30 is divisionPitch13 (30 - 17).
    parameters[30]->setValueNotifyingHost (0.8125f);

    juce::MemoryBlock saved;
    original->getStateInformation (saved);
    // The chunk must carry more than a few bytes, so an empty or header-only save fails here
    // rather than at the comparison.
    ASSERT_GT (saved.getSize(), 9u);

    juce::Array<float> expected;
    // The values are read after the save and before the instance is destroyed. The second instance
    // must then reproduce them from the chunk alone.
    for (auto* parameter : parameters)
        expected.add (parameter->getValue());
    original.reset();

    auto restored = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (restored, nullptr) << error;
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    juce::Array<float> actual;
    for (auto* parameter : hostParameters (*restored))
        actual.add (parameter->getValue());
    EXPECT_EQ (actual, expected);

    // A broken chunk changes nothing.
    const char garbage[] = "VC2!\xff\xff\xff\x7f<GlobalState";
    // A malformed chunk must be rejected whole: every value read afterwards has to equal the
    // restored ones.
    restored->setStateInformation (garbage, (int) sizeof (garbage));
    actual.clear();
    for (auto* parameter : hostParameters (*restored))
        actual.add (parameter->getValue());
    EXPECT_EQ (actual, expected);
}

TEST (HostedVst3, ProcessingWithAMovingPlayHeadClearsTheAudioAndPlaysNotes)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    juce::String error;
    auto plugin = HostedPlugin::load (sampleRate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;

    MovingPlayHead playHead;
    plugin->setPlayHead (&playHead);
    plugin->prepareToPlay (sampleRate, blockSize);

    int noteOns = 0, noteOffs = 0;
    juce::AudioBuffer<float> buffer (2, blockSize);
    // 400 blocks of 480 samples make 192000 samples, four seconds at 48 kHz.
    for (int block = 0; block < 400; ++block) // four seconds
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.25f, blockSize);
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
        playHead.samples += blockSize;

        // ASSERT stops at the first block that leaves sound, and the message names that block.
        ASSERT_EQ (buffer.getMagnitude (0, blockSize), 0.0f) << "block " << block;
        for (const auto metadata : midi)
        {
            noteOns += metadata.getMessage().isNoteOn();
            noteOffs += metadata.getMessage().isNoteOff();
        }
    }
    plugin->releaseResources();

    EXPECT_GT (noteOns, 0) << "the default preset follows the host and plays its loop";
    EXPECT_GE (noteOns, noteOffs);
    // Every note-off needs an earlier note-on, and at most one note may still be sounding when the
    // four seconds end.
    EXPECT_LE (noteOns - noteOffs, 1) << "one loop note may still sound at the end";
}

TEST (HostedVst3, BundleCarriesTheUserGuideItsHelpLinksOpen)
{
    // The guide has to sit inside the bundle, under Contents/Resources, because that is where the
    // test looks for it next to the plug-in's files.
    const auto guide = juce::File (HostedPlugin::bundlePath()).getChildFile ("Contents/Resources/UserGuide");
    EXPECT_TRUE (guide.getChildFile ("UserGuide.html").existsAsFile()) << guide.getFullPathName();
    EXPECT_TRUE (guide.getChildFile ("editor.png").existsAsFile()) << guide.getFullPathName();
}

// The VST3 plug-in passes the host's MIDI through, beside its own notes, stopped or playing.
// (The CLAP plug-in does not; see the CLAP host note tests.)
TEST (HostedVst3, IncomingMidiPassesThroughBesideTheGeneratedNotes)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    juce::String error;
    auto plugin = HostedPlugin::load (sampleRate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;

    HostTransport transport;
    plugin->setPlayHead (&transport);
    plugin->prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    // The same input is sent with the transport stopped and then playing. The counters restart for
    // each pass, but the instance and the sample count carry on.
    for (const bool playing : { false, true })
    {
        SCOPED_TRACE (playing ? "playing" : "stopped");
        transport.playing = playing;
        int passedOn = 0, passedOff = 0, passedController = 0, passedBend = 0, passedPressure = 0, generated = 0;
        for (int block = 0; block < 200; ++block) // two seconds
        {
            juce::MidiBuffer midi;
            if (block == 10)
            {
                // The host's events are all on channel 5, each with a value the test can
                // recognise: velocity 100, mod wheel 64, bend 10000 and pressure 90.
                midi.addEvent (juce::MidiMessage::noteOn (5, 60, (juce::uint8) 100), 20);
                midi.addEvent (juce::MidiMessage::controllerEvent (5, 1, 64), 30);
                midi.addEvent (juce::MidiMessage::pitchWheel (5, 10000), 35);
                midi.addEvent (juce::MidiMessage::channelPressureChange (5, 90), 36);
            }
            // The note-off arrives ten blocks after its note-on, so the two cannot merge or cancel
            // within a single block.
            if (block == 20)
                midi.addEvent (juce::MidiMessage::noteOff (5, 60), 40);
            plugin->processBlock (buffer, midi);
            transport.samples += blockSize;

            for (const auto metadata : midi)
            {
                const auto message = metadata.getMessage();
                // Any message on channel 5 is counted as the host's, and every note-on on another
                // channel is counted as the plug-in's own.
                if (message.getChannel() == 5)
                {
                    passedOn += message.isNoteOn() && message.getVelocity() == 100;
                    passedOff += message.isNoteOff();
                    passedController += message.isControllerOfType (1) && message.getControllerValue() == 64;
                    passedBend += message.isPitchWheel() && message.getPitchWheelValue() == 10000;
                    passedPressure += message.isChannelPressure() && message.getChannelPressureValue() == 90;
                }
                else
                    generated += message.isNoteOn();
            }
        }
        // Each event has to come out exactly once: zero means it was dropped and two means it was
        // doubled.
        EXPECT_EQ (passedOn, 1);
        EXPECT_EQ (passedOff, 1);
        EXPECT_EQ (passedController, 1);
        EXPECT_EQ (passedBend, 1);
        EXPECT_EQ (passedPressure, 1);
        // Stopped, the loop stays silent, so any note-on off channel 5 would be generated in
        // error.
        if (playing)
            EXPECT_GT (generated, 0) << "the host's notes travel beside the loop, not instead of it";
        else
            EXPECT_EQ (generated, 0);
    }
    plugin->releaseResources();
}

namespace
{
// Plays a few seconds and checks every note-on against the 7-note equal temperament from C,
// reading the channel's pitch bend (centre 8192) as a share of `bendRange` semitones. Returns
// how many note-ons were bent, or -1 after a failure.
int retunedNotesOnTheSevenStepGrid (juce::AudioPluginInstance& plugin, double bendRange)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    HostTransport transport;
    plugin.setPlayHead (&transport);
    plugin.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    // Indexed by MIDI channel 1 to 16, with slot 0 unused. Every channel starts at the centre,
    // 8192, which means no bend.
    std::array<int, 17> wheel {};
    wheel.fill (8192);
    int bent = 0, notes = 0;
    for (int block = 0; block < 400; ++block) // four seconds
    {
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
        transport.samples += blockSize;
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            if (message.isPitchWheel())
                wheel[(size_t) message.getChannel()] = message.getPitchWheelValue();
            if (! message.isNoteOn())
                continue;
            ++notes;
            const auto offset = wheel[(size_t) message.getChannel()] - 8192;
            bent += offset != 0;
            // The sounding pitch in cents. With a range of 48 semitones, each step of the wheel is
            // 4800 / 8192, about 0.59 cents.
            const auto cents = 100.0 * message.getNoteNumber() + offset * bendRange * 100.0 / 8192.0;
            const auto step = 1200.0 / 7.0;
            // Distance to the nearest of the 1200/7-cent steps. Unbent, note 60 is 6000 cents,
            // which is exactly 35 steps. Note 62, at 6200 cents, needs a bend of about -28.6
            // cents: roughly -49 wheel steps at a range of 48, leaving it about 0.14 cents off the
            // grid.
            const auto fromGrid = std::abs (cents - step * std::round (cents / step));
            EXPECT_LT (fromGrid, 1.0) << "note " << message.getNoteNumber() << " bent by " << offset
                                      << " sounds " << cents << " cents for a range of " << bendRange;
            // The first note off the grid ends the run with -1, so one wrong bend does not flood
            // the log with follow-on failures.
            if (fromGrid >= 1.0)
                return -1;
        }
    }
    plugin.releaseResources();
    EXPECT_GT (notes, 0);
    // A positive count shows that notes were really retuned by bending, not only played on keys
    // that already sit on the grid.
    return bent;
}

// The project of an instance playing the 7-step tuning on its own setting, with MPE Mode on or off.
juce::MemoryBlock projectWithMpeMode (const juce::MemoryBlock& hostState, bool mpeMode)
{
    return HostedPlugin::withDocumentChanged (hostState, [mpeMode] (juce::XmlElement& document)
    {
        // Turns off instance sync in the document, so this project carries its own tuning setting.
        document.setAttribute ("instanceSyncEnabled", "0");
        if (auto* parameters = document.getChildByName ("Parameters"))
            parameters->setAttribute ("mpeEnabled", mpeMode ? "1" : "0");
        if (auto* shared = document.getChildByName ("SharedState"))
        {
            shared->setAttribute ("tuningEnabled", "1");
            shared->setAttribute ("tuningPreset", "7-EDO");
            shared->setAttribute ("tonic", "0");
        }
    });
}

bool mpeModeSavedBy (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    const auto document = HostedPlugin::documentIn (saved);
    const auto* parameters = document != nullptr ? document->getChildByName ("Parameters") : nullptr;
    // A missing document or Parameters element counts as MPE Mode off.
    return parameters != nullptr && parameters->getBoolAttribute ("mpeEnabled");
}
} // namespace

// MPE Mode describes the synth the project drives: a project saved with it on reopens with it
// on, and its retuned notes are bent for a range of 48 semitones; one saved with it off brings
// the range of 2 back into an instance that had it on.
TEST (HostedVst3, AProjectReopensWithItsMpeModeAndBendsForItsRange)
{
    juce::String error;
    juce::MemoryBlock withMpe;
    {
        // This instance is destroyed at the end of its scope, so the reopened one can only get MPE
        // Mode from the saved chunk.
        auto first = HostedPlugin::load (48000.0, 480, error);
        ASSERT_NE (first, nullptr) << error;
        juce::MemoryBlock fresh;
        first->getStateInformation (fresh);
        const auto switchedOn = projectWithMpeMode (fresh, true);
        first->setStateInformation (switchedOn.getData(), (int) switchedOn.getSize());
        // The chunk is read back after the load, so it holds what the plug-in itself stores, not
        // the edited copy.
        first->getStateInformation (withMpe); // the project the host saves
    }

    auto reopened = HostedPlugin::load (48000.0, 480, error);
    ASSERT_NE (reopened, nullptr) << error;
    reopened->setStateInformation (withMpe.getData(), (int) withMpe.getSize());
    EXPECT_TRUE (mpeModeSavedBy (*reopened));
    // With MPE Mode on, bends must place notes on the grid for a range of 48 semitones.
    EXPECT_GT (retunedNotesOnTheSevenStepGrid (*reopened, 48.0), 0);

    // The same project with MPE Mode off, loaded into the instance that had it on. The bends must
    // now fit a range of 2 semitones.
    const auto withoutMpe = projectWithMpeMode (withMpe, false);
    reopened->setStateInformation (withoutMpe.getData(), (int) withoutMpe.getSize());
    EXPECT_FALSE (mpeModeSavedBy (*reopened));
    EXPECT_GT (retunedNotesOnTheSevenStepGrid (*reopened, 2.0), 0);
}
