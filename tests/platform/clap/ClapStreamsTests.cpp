/*
 * Tests ClapStreams. writeAll and readAll move a whole blob through CLAP streams that may take or
 * give fewer bytes than asked, and they fail when a stream reports an error or makes no progress.
 * isCompleteXmlState accepts a blob only when it carries the framing copyXmlToBinary writes, is
 * whole, and holds text the reader accepts as XML.
 */
#include <gtest/gtest.h>

#include "platform/clap/ClapStreams.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

namespace
{
// An in-memory stream pair: out appends to data, and in reads data back from position. Each call
// moves at most chunk bytes, one by default, so callers must loop until everything is moved.
struct ByteStreams
{
    std::vector<char> data;
    size_t position = 0;
    size_t chunk = 1;

    clap_ostream out { this, [] (const clap_ostream* s, const void* b, uint64_t n) -> int64_t {
                          auto& me = *static_cast<ByteStreams*> (s->ctx);
                          // The write takes only chunk bytes and reports that count, a short write
                          // the caller must continue.
                          const auto count = std::min<uint64_t> (n, me.chunk);
                          me.data.insert (me.data.end(), (const char*) b, (const char*) b + count);
                          return (int64_t) count;
                      } };
    clap_istream in { this, [] (const clap_istream* s, void* b, uint64_t n) -> int64_t {
                         auto& me = *static_cast<ByteStreams*> (s->ctx);
                         // Once position reaches the end of data, a read returns 0.
                         const auto count = std::min<uint64_t> ({ n, me.chunk, me.data.size() - me.position });
                         std::memcpy (b, me.data.data() + me.position, count);
                         me.position += count;
                         return (int64_t) count;
                     } };
};

// Builds a genuine state blob with JUCE's copyXmlToBinary, the same framing the processor's
// getStateInformation produces.
juce::MemoryBlock framedState()
{
    juce::MemoryBlock blob;
    juce::XmlElement xml ("GlobalState");
    xml.setAttribute ("instanceSyncEnabled", 1);
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    return blob;
}
} // namespace

TEST (ClapStreams, MovesWholeBlobsOneByteAtATime)
{
    const auto blob = framedState();
    ByteStreams streams;
    ASSERT_TRUE (ClapStreams::writeAll (streams.out, blob.getData(), blob.getSize()));
    // Every byte arrived even though each write accepted just one.
    ASSERT_EQ (streams.data.size(), blob.getSize());

    juce::MemoryBlock back;
    ASSERT_TRUE (ClapStreams::readAll (streams.in, back));
    EXPECT_EQ (back, blob);
    EXPECT_TRUE (ClapStreams::isCompleteXmlState (back));
}

TEST (ClapStreams, FailingOrStalledStreamsFail)
{
    // A return of -1 is an error. The stalled stream below returns 0, no progress, and writeAll is
    // expected to fail on that too.
    clap_ostream broken { nullptr, [] (const clap_ostream*, const void*, uint64_t) -> int64_t { return -1; } };
    const char byte = 1;
    EXPECT_FALSE (ClapStreams::writeAll (broken, &byte, 1));
    clap_ostream stalled { nullptr, [] (const clap_ostream*, const void*, uint64_t) -> int64_t { return 0; } };
    EXPECT_FALSE (ClapStreams::writeAll (stalled, &byte, 1));

    clap_istream failing { nullptr, [] (const clap_istream*, void*, uint64_t) -> int64_t { return -1; } };
    juce::MemoryBlock target;
    // An input stream that errors on its first read yields failure, whatever target then holds.
    EXPECT_FALSE (ClapStreams::readAll (failing, target));
}

TEST (ClapStreams, OnlyCompleteFramedStatesCount)
{
    const auto blob = framedState();
    EXPECT_TRUE (ClapStreams::isCompleteXmlState (blob));

    EXPECT_FALSE (ClapStreams::isCompleteXmlState ({}));
    // Cut after 4, 8 and 12 bytes, at half length and two bytes short of the end, the blob must be
    // rejected.
    for (size_t cut : { size_t (4), size_t (8), size_t (12), blob.getSize() / 2, blob.getSize() - 2 })
        EXPECT_FALSE (ClapStreams::isCompleteXmlState (juce::MemoryBlock (blob.getData(), cut))) << cut;

    auto wrongMagic = blob;
    // Flipping one bit of the first byte breaks the magic at the head of the frame.
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x20;
    EXPECT_FALSE (ClapStreams::isCompleteXmlState (wrongMagic));

    // A hand-built frame of magic, a 4-byte length of 6, and "hello" with its terminator: the
    // framing is complete, but the text is not XML.
    juce::MemoryBlock notXml;
    notXml.append ("VC2!", 4);
    const uint32_t length = 6;
    notXml.append (&length, 4);
    notXml.append ("hello", 6);
    EXPECT_FALSE (ClapStreams::isCompleteXmlState (notXml));
}

// Host bytes go through the untrusted reader here too: JUCE's own parser recurses through
// entities, can spin on a stray processing instruction and reads past a cut-off reference.
TEST (ClapStreams, TextsTheXmlParserMishandlesAreRefused)
{
    for (const char* text : { "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>",
                              "<a>x<?x <?y</a>",
                              "<j>g&g&#X" })
    {
        juce::MemoryBlock blob;
        blob.append ("VC2!", 4);
        const auto length = (uint32_t) std::strlen (text);
        blob.append (&length, 4);
        // Appending length + 1 bytes includes the string's terminator, as in the frame above.
        blob.append (text, length + 1);
        EXPECT_FALSE (ClapStreams::isCompleteXmlState (blob)) << text;
    }
}
