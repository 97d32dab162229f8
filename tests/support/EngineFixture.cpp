/*
 * Builds a standalone melody engine against the process-wide SharedState and drives it from the
 * test thread. The constructor wires the parameter tree, clears the shared properties and seeds
 * the engine so runs repeat. Helpers set shared or tree properties and start or stop playback
 * under the engine's mutex. runBlock feeds one block to the engine, records every MIDI event with
 * an absolute sample time in `events` and advances `position`. Queue helpers drain the engine's
 * command queue; dropPreparedNoteLists then puts the commands back in their order.
 */
#include "EngineFixture.h"

#include "music/Identifiers.h"

EngineFixture::EngineFixture (double rate)
    : sampleRate (rate), shared (SharedState::getInstance())
{
    parameterState = std::make_unique<APVTS> (processor, parameters);
    // The shared state is one instance for the whole process, so its properties are cleared on
    // construction and destruction to keep one test's settings out of the next.
    shared->state.removeAllProperties (nullptr);
    engine = std::make_unique<MelodyProcessor> (parameters, *parameterState, tuning);
    // A fixed seed makes the generated melody the same on every run.
    engine->setRandomSeed (12345);
}

EngineFixture::~EngineFixture()
{
    engine.reset();
    shared->state.removeAllProperties (nullptr);
}

void EngineFixture::setShared (const juce::Identifier& property, const juce::var& value)
{
    shared->state.setProperty (property, value, nullptr);
}

void EngineFixture::setTreeProperty (const juce::Identifier& property, const juce::var& value)
{
    parameterState->state.setProperty (property, value, nullptr);
}

void EngineFixture::setUpGrid (const juce::String& divisions, const juce::String& swing, const juce::String& clave, int bpm)
{
    setShared (IDs::harmonicTypeId, "overtone_1");
    setShared (IDs::divisions, divisions);
    const auto count = shared->getNumDivisions();
    const auto chords = shared->getNumChords();

    juce::StringArray rows;
    for (int r = 0; r < chords; ++r)
        rows.add (juce::String::repeatedString (r == chords - 1 ? "1" : "0", count));
    setShared (IDs::cellStates, rows.joinIntoString (","));
    setShared (IDs::swing, swing);
    setShared (IDs::clave, clave);
    setShared (IDs::bpm, bpm);
    setShared (IDs::tonic, 0);
}

void EngineFixture::setParameter (juce::RangedAudioParameter* parameter, float value)
{
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    engine->updateFromParameterState();
}

void EngineFixture::start()
{
    const std::lock_guard<std::mutex> lock (engine->engineMutex);
    // Playback counts as manual unless DAW sync is on and the host is already playing.
    engine->manualStart = ! (shared->getDawSync() && engine->hostPlaying.load());
    engine->startPlayback();
}

void EngineFixture::stop()
{
    const std::lock_guard<std::mutex> lock (engine->engineMutex);
    engine->stopPlayback();
}

juce::MidiBuffer EngineFixture::runBlock (int size, juce::AudioPlayHead* playHead, int midiTonic, const juce::MidiBuffer& input)
{
    if (audio.getNumSamples() < size)
        audio.setSize (2, size);

    // Wraps the first `size` samples of the kept buffer, which only ever grows, so the block
    // itself owns no storage.
    juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, size);
    juce::MidiBuffer midi;
    midi.ensureSize (16384);
    midi.addEvents (input, 0, -1, 0);
    engine->process (block, midi, playHead, midiTonic, sampleRate);

    // Sample positions are block-relative; adding `position` makes them absolute, e.g. an event at
    // 10 in a block starting at 1024 is recorded at 1034.
    for (const auto metadata : midi)
        events.push_back ({ position + metadata.samplePosition, metadata.getMessage() });
    position += size;
    return midi;
}

void EngineFixture::runSamples (std::int64_t total, int blockSize, juce::AudioPlayHead* playHead)
{
    for (std::int64_t done = 0; done < total; done += blockSize)
        runBlock ((int) std::min<std::int64_t> (blockSize, total - done), playHead);
}

int EngineFixture::dropPreparedNoteLists()
{
    std::vector<EngineCommand> waiting;
    EngineCommand command;
    int changed = 0;
    while (engine->commandQueue.tryDequeue (command))
    {
        if (auto* update = std::get_if<ChordUpdate> (&command); update != nullptr && ! update->noteLists.empty())
        {
            update->noteLists.clear();
            ++changed;
        }
        waiting.push_back (std::move (command));
    }
    // Commands go back in the order they came out, so the engine sees them as queued.
    for (auto& c : waiting)
        engine->commandQueue.tryEnqueue (std::move (c));
    return changed;
}

std::vector<std::int64_t> EngineFixture::noteOnTimes (int channel) const
{
    std::vector<std::int64_t> times;
    for (const auto& e : events)
        if (e.message.isNoteOn() && e.message.getChannel() == channel)
            times.push_back (e.time);
    return times;
}

int EngineFixture::discardWaitingCommands()
{
    int count = 0;
    EngineCommand command;
    while (engine->commandQueue.tryDequeue (command))
        ++count;
    return count;
}

bool EngineFixture::pitchesWrittenBack (const std::vector<int>& notes) const
{
    // Stops at the shorter of the two lists; a negative note marks a division to skip, and pitches
    // match within 1e-5.
    for (size_t d = 0; d < notes.size() && d < parameters.divisionPitch.size(); ++d)
        if (notes[d] >= 0
            && std::abs (parameters.divisionPitch[d]->get() - (float) engine->getDivisionPitchValue ((int) d, notes[d])) > 1.0e-5f)
            return false;
    return true;
}
