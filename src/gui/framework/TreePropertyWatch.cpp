/*
 * Registers itself on the given tree for its whole lifetime and calls the callback only for the
 * listed properties of that exact tree.
 */
#include "gui/framework/TreePropertyWatch.h"

#include <algorithm>

TreePropertyWatch::TreePropertyWatch (juce::ValueTree treeToWatch, std::vector<juce::Identifier> properties,
                                      std::function<void()> onChange)
    : tree (std::move (treeToWatch)), watched (std::move (properties)), callback (std::move (onChange))
{
    tree.addListener (this);
}

TreePropertyWatch::~TreePropertyWatch()
{
    tree.removeListener (this);
}

void TreePropertyWatch::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property)
{
    // Listeners also hear property changes of descendants; the equality check drops those, and an
    // empty list or callback never fires.
    if (changed == tree && callback && std::find (watched.begin(), watched.end(), property) != watched.end())
        callback();
}
