// The tuning menu and the burger (settings) menu. Both are built anew on each opening and shown
// asynchronously inside the window; their handlers hold the window weakly, since a host may
// close the editor, or a colour swatch rebuild the window, while a menu is open.

#include "MainComponent.h"
#include "SettingsMenu.h"
#include "TuningMenu.h"
#include "TuningPopupMenuItem.h"
#include "music/Constants.h"

namespace
{
juce::PopupMenu::Options menuOptions (juce::Component& target, juce::Component& parent)
{
    return juce::PopupMenu::Options().withTargetComponent (&target).withParentComponent (&parent).withStandardItemHeight (25);
}
} // namespace

void MainComponent::showTuningPopupMenu()
{
    const juce::WeakReference<MainComponent> weakThis (this);

    auto menu = TuningMenu::build (processor.getSharedState(), processor.parameterState.state,
                                   [weakThis] (TuningPopupMenuItem& row)
                                   {
                                       if (auto* self = weakThis.get())
                                           self->updateStatusBar (&row);
                                   });
    menu.setLookAndFeel (&customLookAndFeel);

    menu.showMenuAsync (menuOptions (tuningButton, *this),
                        [weakThis, names = TuningMenu::getPresetNames()] (int id)
                        {
                            auto* self = weakThis.get();

                            if (self == nullptr || id == 0)
                                return;

                            TuningMenu::applyResult (id, names, self->processor.getSharedState());
                            self->updateTuningButtonText();
                        });
}

void MainComponent::showBurgerMenu()
{
    const juce::WeakReference<MainComponent> weakThis (this);

    SettingsMenu::Actions actions;
    actions.showAbout = [weakThis]
    {
        if (auto* self = weakThis.get())
            self->showAboutDialog();
    };
    actions.reopen = [weakThis]
    {
        if (auto* self = weakThis.get())
            self->showBurgerMenu();
    };
    actions.openInBrowser = [weakThis] (const juce::URL& url)
    {
        if (auto* self = weakThis.get(); self != nullptr && self->linkActions.openInBrowser)
            self->linkActions.openInBrowser (url);
    };

    // Its switch rows draw their text in the menu's text colour; give them the colour that this
    // look draws the plain entries in, or enabled switches would look as grey as disabled entries.
    settingsMenuLookAndFeel.setColour (juce::PopupMenu::textColourId, settingsMenuTextColour);

    auto menu = SettingsMenu::build (processor, actions);
    menu.setLookAndFeel (&settingsMenuLookAndFeel);
    menu.showMenuAsync (menuOptions (settingsButton, *this));
}
