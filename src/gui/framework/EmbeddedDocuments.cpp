/*
 * Parses each of the two compiled-in XML documents into a fresh value tree on every call.
 */
#include "gui/framework/EmbeddedDocuments.h"

#include "BinaryData.h"

namespace
{
// Turns the bytes into text, then into a tree; XML that cannot be parsed gives an invalid tree.
juce::ValueTree parse (const char* data, int size)
{
    return juce::ValueTree::fromXml (juce::String::createStringFromData (data, size));
}
} // namespace

juce::ValueTree parseStyleDocument()
{
    return parse (BinaryData::Style_xml, BinaryData::Style_xmlSize);
}

juce::ValueTree parseGridColoursDocument()
{
    return parse (BinaryData::GridColours_xml, BinaryData::GridColours_xmlSize);
}
