#include "gui/framework/GridColours.h"

std::shared_ptr<GridColours> GridColours::getInstance()
{
    static juce::SpinLock lock;
    static std::weak_ptr<GridColours> instance;

    const juce::SpinLock::ScopedLockType scopedLock (lock);

    if (auto existing = instance.lock())
        return existing;

    auto created = std::make_shared<GridColours>();
    instance = created;
    return created;
}

juce::Colour GridColours::getColour (int position, const juce::Identifier& shade) const
{
    return juce::Colour::fromString (tree.getChild (position).getProperty (shade).toString());
}
