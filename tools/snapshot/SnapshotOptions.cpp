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

void movePointerOnto (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    if (! top->isOnDesktop())
    {
        top->setVisible (true);
        top->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIgnoresMouseClicks);
    }
    if (auto* peer = top->getPeer())
    {
        const auto at = top->getLocalPoint (&component, component.getLocalBounds().toFloat().getCentre());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }
}
