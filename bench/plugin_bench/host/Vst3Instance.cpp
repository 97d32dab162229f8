/*
 * Adapts a JUCE-hosted VST3 plug-in to HostedInstance: prepare sizes the buffers once, and process
 * hands the caller's transport to the owned PlayHead, runs the block and counts the note messages
 * left in the MIDI buffer. The plug-in reads its position through that PlayHead, which is attached
 * in the constructor and detached in the destructor.
 */
#include "Vst3Instance.h"

// Answers the plug-in's transport questions from the block the host is processing.
class Vst3Instance::PlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        // Position comes from the sample count alone, in 4/4: at 96000 samples, 48000 Hz and 120
        // bpm, seconds is 2 and quarters is 4, so the last bar starts at quarter 4 and the bar
        // count is 1.
        PositionInfo info;
        const auto seconds = (double) transport.samplePosition / transport.sampleRate;
        const auto quarters = seconds * transport.bpm / 60.0;
        info.setTimeInSamples (transport.samplePosition);
        info.setTimeInSeconds (seconds);
        info.setBpm (transport.bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        info.setPpqPosition (quarters);
        info.setPpqPositionOfLastBarStart (std::floor (quarters / 4.0) * 4.0);
        info.setBarCount ((int64_t) (quarters / 4.0));
        info.setIsPlaying (transport.playing);
        return info;
    }

    TransportState transport; // written by the processing thread before each block it runs
};

std::unique_ptr<HostedInstance> Vst3Instance::load (const juce::String& bundlePath, double sampleRate,
                                                    int maxBlockSize, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath);
    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundlePath;
        return nullptr;
    }

    auto plugin = format.createInstanceFromDescription (*found[0], sampleRate, maxBlockSize, error);
    if (plugin == nullptr)
        return nullptr;
    return std::make_unique<Vst3Instance> (std::move (plugin));
}

Vst3Instance::Vst3Instance (std::unique_ptr<juce::AudioPluginInstance> p)
    : plugin (std::move (p)), playHead (std::make_unique<PlayHead>())
{
    plugin->setPlayHead (playHead.get());
}

Vst3Instance::~Vst3Instance()
{
    if (prepared)
        plugin->releaseResources();
    plugin->setPlayHead (nullptr);
}

bool Vst3Instance::prepare (double sampleRate, int maxBlockSize)
{
    // A second prepare releases the first before preparing again, so releaseResources and
    // prepareToPlay stay paired.
    if (prepared)
        plugin->releaseResources();

    plugin->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    plugin->prepareToPlay (sampleRate, maxBlockSize);
    prepared = true;

    // At least two channels, so the buffer is stereo even for a plug-in that reports fewer
    // outputs.
    buffer.setSize (juce::jmax (2, plugin->getTotalNumOutputChannels()), maxBlockSize);
    // Room for far more events than any block carries, so the host side never grows it.
    midi.ensureSize (1 << 16);
    return true;
}

juce::MemoryBlock Vst3Instance::getState()
{
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    return state;
}

bool Vst3Instance::setState (const juce::MemoryBlock& state)
{
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    return true;
}

bool Vst3Instance::setParameterText (const juce::String& parameterName, const juce::String& text)
{
    for (auto* parameter : plugin->getParameters())
    {
        // The first parameter whose name, read up to 256 characters, matches wins; false when none
        // does.
        if (parameter->getName (256) == parameterName)
        {
            parameter->setValue (parameter->getValueForText (text));
            return true;
        }
    }
    return false;
}

void Vst3Instance::process (int numSamples, const TransportState& transport)
{
    playHead->transport = transport;
    // Shrinks the buffer to this block without reallocating, which holds while numSamples stays
    // within the maxBlockSize given to prepare.
    buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
    midi.clear();

    plugin->processBlock (buffer, midi);

    int notes = 0;
    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        const auto status = data[0] & 0xf0;
        // Counts three-byte note-on and note-off messages on any channel; a note-on with velocity
        // 0 counts too.
        if (metadata.numBytes == 3 && (status == 0x80 || status == 0x90))
            ++notes;
    }
    lastNoteEvents = notes;
}
