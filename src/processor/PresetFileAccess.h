#pragma once

#include <juce_core/juce_core.h>

// File access shared by the user presets and the harmony presets. Preset names reach us from
// typing, pasted settings and host projects, so they are checked before they touch a path, and
// documents from disk are parsed as untrusted text.

// Checks a preset name. Refuses a name that is empty after trimming, contains "/" or "\" or a
// control character, starts with "." or "~", or is too long for a file name. On success sets
// fileOut to folder / (trimmed name + "." + extension), a direct child of folder.
juce::Result resolvePresetFile (const juce::File& folder, const juce::String& presetName,
                                const juce::String& extension, juce::File& fileOut);

// Writes text to a temporary file in the target's folder and renames it over the target, so a
// failed or interrupted write never leaves a half-written file behind.
juce::Result writeFileAtomically (const juce::File& target, const juce::String& text);

// Reads and parses an XML file written by us or by an older version. Null when the file is
// missing, larger than maxDocumentBytes, unreadable or not well-formed.
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file);

// Parses XML text from outside. Only a well-formed document is read (isWellFormedXml): JUCE's
// parser would take a damaged one as far as it goes. Document type declarations are refused:
// none of our documents has one, and their entity expansion could read other files or recurse
// without end. So is an element that repeats an attribute, which no well-formed document does.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

// The same, but also refuses a document the parser had to repair on the way (an unknown entity,
// a bad escape): for bytes that our own code wrote, where any such damage means corruption.
std::unique_ptr<juce::XmlElement> parseUntrustedXmlStrictly (const juce::String& text);

constexpr juce::int64 maxDocumentBytes = 1024 * 1024;
