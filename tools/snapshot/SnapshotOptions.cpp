#include "SnapshotOptions.h"

#include <iostream>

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

namespace
{
// The display's pointer starts at the screen's centre and would hover whatever lies there once
// the window is shown: it goes to a corner of the display outside the window first.
void parkPointerOutside (juce::Rectangle<int> window)
{
    const auto display = juce::Desktop::getInstance().getDisplays().getTotalBounds (false);
    for (const auto corner : { display.getBottomRight() - juce::Point<int> (1, 1), display.getTopRight() - juce::Point<int> (1, 0),
                               display.getBottomLeft() - juce::Point<int> (0, 1), display.getTopLeft() })
    {
        if (! window.contains (corner))
        {
            juce::Desktop::setMousePosition (corner);
            return;
        }
    }
    std::cerr << "snapshot: the display (" << display.getWidth() << " x " << display.getHeight()
              << ") has no room beside the window (" << window.getWidth() << " x " << window.getHeight()
              << "), so its pointer may hover something: run under xvfb-run -s \"-screen 0 2000x1600x24\"\n";
}
} // namespace

juce::ComponentPeer* putOnDisplay (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    if (! top->isOnDesktop())
    {
        parkPointerOutside (top->getScreenBounds());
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
