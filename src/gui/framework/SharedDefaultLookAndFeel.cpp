#include "SharedDefaultLookAndFeel.h"

#include "SharedInstance.h"

namespace
{
// Alerts open on the look-and-feel that is going away are dismissed: they must not outlive it.
void dismissAlertWindows()
{
    for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
    {
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
        {
            alert->setVisible (false);
            if (alert->isCurrentlyModal (false))
                alert->exitModalState (0);
        }
    }
}
} // namespace

std::shared_ptr<SharedDefaultLookAndFeel> SharedDefaultLookAndFeel::acquire()
{
    return getSharedInstance<SharedDefaultLookAndFeel>();
}

SharedDefaultLookAndFeel::SharedDefaultLookAndFeel()
{
    install (std::make_unique<CustomLookAndFeel>());
}

SharedDefaultLookAndFeel::~SharedDefaultLookAndFeel()
{
    dismissAlertWindows();
    install (nullptr);
}

void SharedDefaultLookAndFeel::refreshColours()
{
    install (std::make_unique<CustomLookAndFeel>());
}

void SharedDefaultLookAndFeel::install (std::unique_ptr<CustomLookAndFeel> replacement)
{
    const bool wasDefault = lookAndFeel != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get();

    if (replacement != nullptr)
        juce::LookAndFeel::setDefaultLookAndFeel (replacement.get());
    else if (wasDefault)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // Fonts resolved before the switch are cached with the typeface of the old default.
    juce::Typeface::clearTypefaceCache();
    lookAndFeel = std::move (replacement);
}
