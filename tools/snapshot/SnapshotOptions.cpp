#include "SnapshotOptions.h"

std::vector<SnapshotOption>& getSnapshotOptions()
{
    static std::vector<SnapshotOption> options;
    return options;
}

std::vector<SnapshotChoice>& getSnapshotChoices()
{
    static std::vector<SnapshotChoice> choices;
    return choices;
}

juce::Component* findComponentByName (juce::Component& root, const juce::String& name)
{
    for (auto* child : root.getChildren())
    {
        if (! child->isVisible())
            continue;
        if (child->getName() == name)
            return child;
        if (auto* found = findComponentByName (*child, name))
            return found;
    }
    return nullptr;
}

juce::ComponentPeer* putOnDisplay (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    if (! top->isOnDesktop())
    {
        top->setVisible (true);
        // The real pointer of the display must not reach the picture: only the events sent here do.
        top->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIgnoresMouseClicks);
    }
    return top->getPeer();
}

bool giveKeyboardFocus (juce::Component& component)
{
    auto* peer = putOnDisplay (component);
    if (peer == nullptr)
        return false;

    // An open menu closes itself once no window of the process has the focus, and on a bare
    // display no window manager hands it to the new window.
    peer->grabFocus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return peer->isFocused();
}

void movePointerOnto (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    if (auto* peer = putOnDisplay (component))
    {
        const auto at = top->getLocalPoint (&component, component.getLocalBounds().toFloat().getCentre());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }
}

juce::String playBlocks (CorvalinAudioProcessor& processor, int blocks)
{
    if (blocks <= 0)
        return "the number of blocks must be above 0";

    constexpr int blockSize = 512;
    // Without a sample rate the processor outputs silence and the loop never moves.
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    processor.engine.refreshFromState();
    {
        const std::lock_guard<std::mutex> lock (processor.engine.engineMutex);
        processor.engine.manualStart = true;
        processor.engine.startPlayback();
    }

    juce::AudioBuffer<float> audio (juce::jmax (1, processor.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < blocks; ++i)
    {
        midi.clear();
        processor.processBlock (audio, midi);
    }
    return processor.engine.currentDivision.load() >= 0 ? juce::String() : "the loop did not reach a division (is a grid chosen?)";
}
