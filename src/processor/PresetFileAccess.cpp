#include "PresetFileAccess.h"
#include "StrictUtf8.h"
#include "XmlWellFormedness.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Leaves room for the temporary file's prefix and suffix within the 255 bytes of a file name.
constexpr size_t maxNameBytes = 200;

bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

void syncToDisk (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);

    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}
} // namespace

juce::Result resolvePresetFile (const juce::File& folder, const juce::String& presetName,
                                const juce::String& extension, juce::File& fileOut)
{
    const auto name = presetName.trim();

    if (name.isEmpty())
        return juce::Result::fail ("Please enter a name.");

    if (name.containsAnyOf ("/\\"))
        return juce::Result::fail ("A name cannot contain \"/\" or \"\\\".");

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (isControlCharacter (*p))
            return juce::Result::fail ("A name cannot contain control characters.");

    if (name.startsWithChar ('.') || name.startsWithChar ('~'))
        return juce::Result::fail ("A name cannot start with \".\" or \"~\".");

    if (name.getNumBytesAsUTF8() > maxNameBytes)
        return juce::Result::fail ("That name is too long.");

    const auto fileName = name + "." + extension;
    const auto file = folder.getChildFile (fileName);

    if (file.getParentDirectory() != folder || file.getFileName() != fileName)
        return juce::Result::fail ("That name cannot be used as a file name.");

    fileOut = file;
    return juce::Result::ok();
}

juce::Result writeFileAtomically (const juce::File& target, const juce::String& text)
{
    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
        return juce::Result::fail ("The folder " + folder.getFullPathName() + " does not exist.");

    if (target.isDirectory())
        return juce::Result::fail ("A folder named " + target.getFileName() + " is in the way.");

    const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    const auto temp = folder.getChildFile ("." + target.getFileName() + "." + suffix + ".tmp");
    const auto failure = juce::Result::fail ("Could not write " + target.getFullPathName() + ".");

    {
        juce::FileOutputStream out (temp);

        if (out.failedToOpen())
            return failure;

        const bool written = out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.flush();

        if (! written || out.getStatus().failed())
        {
            temp.deleteFile();
            return failure;
        }
    }

    syncToDisk (temp);

    // rename() replaces the target in one step; File::moveFileTo deletes it first.
    if (std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temp.deleteFile();
        return failure;
    }

    syncToDisk (folder);
    return juce::Result::ok();
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxDocumentBytes)
        return {};

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() > maxDocumentBytes)
        return {};

    // Our documents are UTF-8. JUCE's string code trusts that and can read past the end of a
    // string holding broken sequences, so such a file is refused before it becomes one. A zero
    // byte is no XML character, and the string would end there, with the document looking whole.
    const auto* text = static_cast<const char*> (bytes.getData());
    if (! isStrictUtf8 (text, bytes.getSize()) || std::memchr (text, 0, bytes.getSize()) != nullptr)
        return {};

    return parseUntrustedXml (juce::String::fromUTF8 (text, (int) bytes.getSize()));
}

namespace
{
// XML allows an attribute once per element. JUCE's parser keeps repeats, and a value tree made
// from them holds the name twice: a repair checks and removes one, the other survives unchecked.
bool hasRepeatedAttribute (const juce::XmlElement& element)
{
    const auto count = element.getNumAttributes();
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (element.getAttributeName (i) == element.getAttributeName (j))
                return true;

    for (const auto* child : element.getChildIterator())
        if (hasRepeatedAttribute (*child))
            return true;
    return false;
}

std::unique_ptr<juce::XmlElement> parseWithoutDocumentType (const juce::String& text, bool refuseRepairs)
{
    // JUCE's parser takes a damaged document as far as it goes and repairs the rest on its own:
    // only a document that is well-formed XML throughout reaches it.
    const auto* raw = text.toRawUTF8();
    const auto size = std::strlen (raw);
    if (! isStrictUtf8 (raw, size) || ! isWellFormedXml (raw, size))
        return {};

    juce::XmlDocument document (text);
    auto xml = document.getDocumentElement();
    if (xml == nullptr || (refuseRepairs && document.getLastParseError().isNotEmpty()) || hasRepeatedAttribute (*xml))
        return {};
    return xml;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    return parseWithoutDocumentType (text, false);
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlStrictly (const juce::String& text)
{
    return parseWithoutDocumentType (text, true);
}
