/*
 * Finds the plug-in's framed XML document at the start of a host state blob, lets the caller's
 * edit change its GlobalState element, and writes the blob back in the same framing. editFramed
 * reads a GlobalState document directly, or takes the base64 IComponent chunk out of a
 * VST3PluginState document, edits that chunk by recursing, and puts it back re-encoded. Any
 * failure along the way yields an empty block, which edit passes on as it is. The three set
 * helpers are meant to be called from inside an Edit.
 */
#include "GlobalStateEditor.h"

namespace
{
constexpr juce::uint32 xmlMagic = 0x21324356; // "VC2!", the plug-in framing of an XML document

// Size of the framed document at the start of the block, or 0 when there is none.
size_t framedSize (const juce::MemoryBlock& block)
{
    if (block.getSize() < 8 || juce::ByteOrder::littleEndianInt (block.getData()) != xmlMagic)
        return 0;
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4);
    // The frame is an 8-byte header, the magic value then a little-endian text length, followed by
    // the text and one terminating byte: a length of 100 gives 109 bytes, and a length claiming
    // more than the block holds is cut to the block's size.
    return juce::jmin (block.getSize(), 8 + length + 1);
}

juce::MemoryBlock editFramed (const juce::MemoryBlock& block, const GlobalStateEditor::Edit& edit, int depth)
{
    const auto size = framedSize (block);
    // The depth limit stops chunks nested inside chunks from recursing without end.
    if (size == 0 || depth > 2)
        return {};

    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) size);
    if (xml == nullptr)
        return {};

    juce::MemoryBlock rewritten;
    if (xml->hasTagName ("GlobalState"))
    {
        edit (*xml);
        juce::AudioProcessor::copyXmlToBinary (*xml, rewritten);
    }
    else if (xml->hasTagName ("VST3PluginState"))
    {
        auto* component = xml->getChildByName ("IComponent");
        juce::MemoryBlock chunk;
        if (component == nullptr || ! chunk.fromBase64Encoding (component->getAllSubText()))
            return {};
        auto editedChunk = editFramed (chunk, edit, depth + 1);
        if (editedChunk.isEmpty())
            return {};
        component->deleteAllTextElements();
        component->addTextElement (editedChunk.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary (*xml, rewritten);
    }
    else
    {
        return {};
    }

    // Whatever the wrapper appended after the document stays as it was.
    rewritten.append (static_cast<const char*> (block.getData()) + size, block.getSize() - size);
    return rewritten;
}
} // namespace

juce::MemoryBlock GlobalStateEditor::edit (const juce::MemoryBlock& hostState, const Edit& edit)
{
    return editFramed (hostState, edit, 0);
}

void GlobalStateEditor::setSharedProperty (juce::XmlElement& globalState, const juce::String& name, const juce::var& value)
{
    auto* shared = globalState.getChildByName ("SharedState");
    if (shared == nullptr)
        shared = globalState.createNewChildElement ("SharedState");
    shared->setAttribute (name, value.toString());
}

void GlobalStateEditor::setParameterTreeProperty (juce::XmlElement& globalState, const juce::String& name, const juce::var& value)
{
    auto* parameters = globalState.getChildByName ("Parameters");
    if (parameters == nullptr)
        parameters = globalState.createNewChildElement ("Parameters");
    parameters->setAttribute (name, value.toString());
}

void GlobalStateEditor::setParameterValue (juce::XmlElement& globalState, const juce::String& id, double value)
{
    auto* parameters = globalState.getChildByName ("Parameters");
    if (parameters == nullptr)
        return;
    // Every PARAM with a matching id is set, not just the first; with no Parameters element
    // nothing changes, unlike the two setters above, which create their element when it is
    // missing.
    for (auto* param : parameters->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            param->setAttribute ("value", value);
}
