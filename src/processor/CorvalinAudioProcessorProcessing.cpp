#include "CorvalinAudioProcessor.h"

#include "music/Identifiers.h"
#include "processor/TransportMirror.h"

#include <limits>

// Audio thread. Reads no value tree: the settings it needs arrive as atomics.
void CorvalinAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();
    const auto sampleRate = getSampleRate();

    const bool editorTakesInput = harmonyEditorMidiInput.load();
    if (editorTakesInput)
        inputKeyboardEvents.push (midi);

    // Hosts may call before prepareToPlay (no sample rate yet) or with empty blocks (VST3 sends
    // events in them), and a preset load pauses generation: stay silent and let the MIDI pass,
    // through the tuning stage so a retuned note still ends on its own key.
    if (numSamples <= 0 || sampleRate <= 0.0 || isPausedForStateLoad())
    {
        buffer.clear();
        engine.processTuningOnly (midi);
        return;
    }

    const auto midiTonic = (midiInputSetsTonic.load() && ! editorTakesInput && ! harmonyEditorOpen.load())
                               ? takeMidiTonic (midi)
                               : -1;

    engine.process (buffer, midi, getPlayHead(), midiTonic, sampleRate);

    outputKeyboardEvents.push (engine.outputMidi);
}

// Any thread the host resets us on (the CLAP audio thread; VST3 when processing stops).
void CorvalinAudioProcessor::reset()
{
    engine.endSoundingNotesAtNextBlock();
}

void CorvalinAudioProcessor::pauseForStateLoad (bool paused)
{
    const juce::ScopedLock lock (getCallbackLock());
    stateLoadPauses += paused ? 1 : -1;
}

// The pitch class of the last note-on with a velocity on MIDI channel 1, or -1.
int CorvalinAudioProcessor::takeMidiTonic (const juce::MidiBuffer& midi) const noexcept
{
    auto tonic = -1;
    for (const auto metadata : midi)
        if (metadata.numBytes >= 3 && metadata.data[0] == 0x90 && metadata.data[2] != 0)
            tonic = metadata.data[1] % 12;
    return tonic;
}

// Message thread, every 30 ms: carries what the audio thread reported back into the trees and
// parameters, and shows the notes on the keyboards.
void CorvalinAudioProcessor::timerCallback()
{
    const auto detectedTonic = engine.pendingMidiTonic.exchange (-1);
    if (detectedTonic >= 0)
    {
        auto& active = getSharedState();
        if (detectedTonic != active.getTonic())
            active.setTonic (detectedTonic);
    }

    const auto generating = parameters.generate->get();
    const bool melodyOutput = parameterState.state.getProperty (IDs::melodyOutput, false);
    if (generating && ! melodyOutput)
    {
        DivisionPitchReport report;
        while (engine.pitchReportQueue.tryDequeue (report))
            if (report.division >= 0 && report.division < Parameters::numDivisionPitchParameters)
                if (auto* parameter = parameters.divisionPitch[(size_t) report.division])
                {
                    engineWrittenDivisionPitch[(size_t) report.division] = parameter->convertFrom0to1 (report.value);
                    parameter->setValueNotifyingHost (report.value);
                }
    }

    outputKeyboardEvents.drainInto (outputKeyboardState);
    inputKeyboardEvents.drainInto (inputKeyboardState);

    // An unchanged value notifies nobody: a standing transport costs an open editor nothing.
    temporaryState.setProperty (TransportIDs::playing, engine.playing.load(), nullptr);
    temporaryState.setProperty (TransportIDs::hostPlaying, engine.hostPlaying.load(), nullptr);
    temporaryState.setProperty (TransportIDs::currentDivision, engine.currentDivision.load(), nullptr);
}

float CorvalinAudioProcessor::getEngineWrittenDivisionPitch (int divisionIndex) const noexcept
{
    if (divisionIndex < 0 || divisionIndex >= Parameters::numDivisionPitchParameters)
        return std::numeric_limits<float>::quiet_NaN();

    return engineWrittenDivisionPitch[(size_t) divisionIndex];
}
