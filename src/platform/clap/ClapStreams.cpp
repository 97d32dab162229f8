#include "ClapStreams.h"

#include "processor/PresetFileAccess.h"
#include "processor/StrictUtf8.h"

bool ClapStreams::writeAll (const clap_ostream& stream, const void* data, size_t size)
{
    if (stream.write == nullptr)
        return false;

    auto* bytes = static_cast<const char*> (data);
    size_t done = 0;
    int stalls = 0;
    while (done < size)
    {
        const auto written = stream.write (&stream, bytes + done, (uint64_t) (size - done));
        if (written < 0 || (uint64_t) written > size - done)
            return false;
        if (written == 0)
        {
            // A stream that keeps taking nothing will never finish.
            if (++stalls > 16)
                return false;
            continue;
        }
        stalls = 0;
        done += (size_t) written;
    }
    return true;
}

bool ClapStreams::readAll (const clap_istream& stream, juce::MemoryBlock& target)
{
    target.reset();
    if (stream.read == nullptr)
        return false;

    char chunk[4096];
    for (;;)
    {
        const auto got = stream.read (&stream, chunk, sizeof (chunk));
        if (got == 0)
            return true;
        if (got < 0 || (uint64_t) got > sizeof (chunk) || target.getSize() + (size_t) got > maxStateSize)
            return false;
        target.append (chunk, (size_t) got);
    }
}

bool ClapStreams::isCompleteXmlState (const juce::MemoryBlock& blob)
{
    constexpr uint32_t magic = 0x21324356; // "VC2!"; then the text length and the text
    if (blob.getSize() < 8)
        return false;

    auto* data = static_cast<const char*> (blob.getData());
    if (juce::ByteOrder::littleEndianInt (data) != magic)
        return false;

    const auto length = (size_t) juce::ByteOrder::littleEndianInt (data + 4);
    // The text is followed by a zero byte; without it the blob was cut short.
    if (length == 0 || 9 + length > blob.getSize() || data[8 + length] != 0)
        return false;

    // Host bytes are outside input: the same untrusted reader as every other document, since
    // JUCE's own parser can recurse through entities, hang on stray processing instructions and
    // read past the text on a cut-off character reference.
    if (! isStrictUtf8 (data + 8, length))
        return false;
    return parseUntrustedXmlStrictly (juce::String::fromUTF8 (data + 8, (int) length)) != nullptr;
}
