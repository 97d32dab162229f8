#include "StateBlob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "music/Identifiers.h"
#include "processor/PresetFileAccess.h"
#include "processor/StrictUtf8.h"

namespace
{
constexpr juce::uint32 stateMagic = 0x21324356;
constexpr int headerSize = 8;
} // namespace

void writeStateBlob (const juce::ValueTree& document, juce::MemoryBlock& destination)
{
    destination.reset();
    if (auto xml = document.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

juce::ValueTree readStateBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return {};

    // A length beyond the data means the blob was cut off: refuse it rather than parse a part.
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length == 0 || length > (juce::uint32) (sizeInBytes - headerSize))
        return {};

    // Host bytes are outside input: valid UTF-8 only (JUCE's string code can read past the end
    // of broken sequences), and no document type, so no entity expansion.
    if (! isStrictUtf8 (bytes + headerSize, length))
        return {};
    const auto xml = parseUntrustedXmlStrictly (juce::String::fromUTF8 (bytes + headerSize, (int) length));
    if (xml == nullptr || ! xml->hasTagName (IDs::GlobalState.toString()))
        return {};

    return juce::ValueTree::fromXml (*xml);
}
