// Saving and deleting user presets from the top bar's buttons.

#include "MainComponent.h"
#include "PresetDialogs.h"

namespace
{
// Shows the flows' dialogs centred over the window. Held weakly: a question may be answered
// after the window has been rebuilt, and then there is nothing to show it on.
PresetDialogs::Presenter presenterFor (MainComponent& main)
{
    return [weakMain = juce::WeakReference<MainComponent> (&main)] (std::unique_ptr<Dialog> dialog)
    {
        if (auto* m = weakMain.get())
        {
            dialog->setTopLeftPosition ((m->getWidth() - dialog->getWidth()) / 2, (m->getHeight() - dialog->getHeight()) / 2);
            m->showOverlay (std::make_unique<Dialog::Overlay> (std::move (dialog), true));
        }
    };
}
} // namespace

void MainComponent::savePresetButtonClicked()
{
    PresetDialogs::save (processor, presetSelector.comboBox.getText(), presenterFor (*this));
}

void MainComponent::deletePresetButtonClicked()
{
    PresetDialogs::remove (processor, presenterFor (*this));
}
