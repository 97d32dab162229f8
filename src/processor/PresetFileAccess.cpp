#include "PresetFileAccess.h"
#include "StrictUtf8.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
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
    // string holding broken sequences, so such a file is refused before it becomes one.
    const auto* text = static_cast<const char*> (bytes.getData());
    if (! isStrictUtf8 (text, bytes.getSize()))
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

// Every '&' must start one of the five named references or a character reference to a
// character XML allows, which is all a writer of ours makes. JUCE's parser mishandles the rest:
// it steps over the character after a hexadecimal reference that does not end in ';' (at the
// end of the text, the terminator, and reads on past the string); it keeps an unknown entity's
// text and parses it again as markup, which can leave such a cut-off reference at the end of
// that text ("&<s>&#x0;"); and it turns a reference beyond U+10FFFF into bytes that are not
// UTF-8, which JUCE's string code can read past.
bool isWellFormedReference (const char* at)
{
    for (const char* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        if (::strncasecmp (at + 1, name, std::strlen (name)) == 0)
            return true;

    if (at[1] != '#')
        return false;

    const bool hex = at[2] == 'x' || at[2] == 'X';
    const auto* digits = at + (hex ? 3 : 2);
    const auto* end = digits;
    juce::int64 code = 0;
    while (hex ? std::isxdigit ((unsigned char) *end) : std::isdigit ((unsigned char) *end))
    {
        if (end - digits >= (hex ? 8 : 12))
            return false;
        code = code * (hex ? 16 : 10) + juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *end);
        ++end;
    }
    return end > digits && *end == ';' && code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
}

bool hasMalformedReference (const char* text)
{
    for (auto* at = std::strchr (text, '&'); at != nullptr; at = std::strchr (at + 1, '&'))
        if (! isWellFormedReference (at))
            return true;
    return false;
}

// Whether the text holds the ASCII word in any mix of case. The parser only knows the markup
// words in capitals, so this catches every spelling it would act on, and it reads bytes: no
// character decoding or case table per character over a whole document.
bool containsAsciiIgnoringCase (const char* text, const char* upperCaseWord)
{
    const auto first = (unsigned char) upperCaseWord[0];
    for (auto* at = std::strchr (text, first); at != nullptr; at = std::strchr (at + 1, first))
    {
        size_t i = 1;
        while (upperCaseWord[i] != 0 && std::toupper ((unsigned char) at[i]) == (unsigned char) upperCaseWord[i])
            ++i;
        if (upperCaseWord[i] == 0)
            return true;
    }
    return false;
}

std::unique_ptr<juce::XmlElement> parseWithoutDocumentType (const juce::String& text, bool refuseRepairs)
{
    const auto* raw = text.toRawUTF8();
    if (! isStrictUtf8 (raw, std::strlen (raw)))
        return {};

    if (containsAsciiIgnoringCase (raw, "<!DOCTYPE") || containsAsciiIgnoringCase (raw, "<!ENTITY") || hasMalformedReference (raw))
        return {};

    // Our documents hold one processing instruction, the XML declaration at the start. JUCE's
    // parser can take minutes over unterminated ones further in, so any other is refused.
    if (const auto* instruction = std::strstr (raw, "<?"))
    {
        const auto firstInstruction = (int) juce::CharPointer_UTF8 (raw).lengthUpTo (juce::CharPointer_UTF8 (instruction));
        if (text.substring (0, firstInstruction).trim().isNotEmpty() || std::strstr (instruction + 2, "<?") != nullptr)
            return {};
    }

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
