#include "StateBlob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "music/Identifiers.h"
#include "processor/PresetFileAccess.h"
#include "processor/StrictUtf8.h"

#include <cstring>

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

    // The text is followed by a zero byte: a length beyond the data, or no zero byte after the
    // text, means the blob was cut off. Refuse it rather than parse a part.
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length == 0 || length >= (size_t) (sizeInBytes - headerSize) || bytes[headerSize + length] != 0)
        return {};

    // Host bytes are outside input: valid UTF-8 only (JUCE's string code can read past the end
    // of broken sequences), and no zero byte inside the text, where the string would end early.
    if (! isStrictUtf8 (bytes + headerSize, length) || std::memchr (bytes + headerSize, 0, length) != nullptr)
        return {};
    const auto xml = parseUntrustedXmlStrictly (juce::String::fromUTF8 (bytes + headerSize, (int) length));
    if (xml == nullptr || ! xml->hasTagName (IDs::GlobalState.toString()))
        return {};

    return juce::ValueTree::fromXml (*xml);
}
