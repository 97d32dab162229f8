/*
 * Loads the built VST3 plug-in for host tests and reads or rewrites the plug-in's own document
 * inside a saved host state. The host state is JUCE binary XML whose IComponent element holds the
 * component state as base64; that state starts with a second binary XML blob, the document.
 * documentIn unwraps both layers. withDocumentChanged unwraps them, applies the change and wraps
 * the result back, keeping any bytes that follow the document blob.
 */
#include "HostedPlugin.h"

juce::String HostedPlugin::bundlePath()
{
    // An environment variable overrides the path built in at compile time.
    if (auto* env = std::getenv ("CORVALIN_VST3"))
        return env;
    return CORVALIN_VST3_PATH;
}

juce::OwnedArray<juce::PluginDescription> HostedPlugin::describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath());
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::load (double sampleRate,
                                                               int blockSize,
                                                               juce::String& error)
{
    juce::AudioPluginFormatManager manager;
    manager.addFormat (new juce::VST3PluginFormat());

    auto found = describe();
    if (found.isEmpty())
    {
        error = "no plug-in found in " + bundlePath();
        return nullptr;
    }
    // Only the first type found in the bundle is loaded.
    return manager.createPluginInstance (*found[0], sampleRate, blockSize, error);
}

namespace
{
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    // The result is empty when the state is not binary XML or has no IComponent element.
    if (const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (const auto* child = head->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());
    return component;
}
} // namespace

std::unique_ptr<juce::XmlElement> HostedPlugin::documentIn (const juce::MemoryBlock& hostState)
{
    const auto component = componentState (hostState);
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

juce::MemoryBlock HostedPlugin::withDocumentChanged (const juce::MemoryBlock& hostState,
                                                     const std::function<void (juce::XmlElement&)>& change)
{
    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    const auto component = componentState (hostState);
    auto document = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    // An unreadable state gives an empty block; a parsed document also means IComponent was found,
    // so the lookups below never return null.
    if (head == nullptr || document == nullptr)
        return {};
    change (*document);

    juce::MemoryBlock newComponent;
    juce::AudioProcessor::copyXmlToBinary (*document, newComponent);
    // The blob's text length sits in four little-endian bytes at offset 4; adding the eight header
    // bytes and the zero byte gives the blob's size, so 100 bytes of text make 109, and anything
    // past that is copied over unchanged.
    const auto blobSize = 9 + (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (component.getData(), 4)); // with its zero byte
    if (component.getSize() > blobSize)
        newComponent.append (juce::addBytesToPointer (component.getData(), blobSize), component.getSize() - blobSize);

    head->getChildByName ("IComponent")->deleteAllTextElements();
    head->getChildByName ("IComponent")->addTextElement (newComponent.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*head, result);
    return result;
}
