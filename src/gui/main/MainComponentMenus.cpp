// The burger (settings) menu and the tuning menu. Placeholder bodies until the menus land: the
// burger button opens the settings dialog, the tuning menu is empty.

#include "MainComponent.h"

void MainComponent::showBurgerMenu()
{
    showSettingsDialog();
}

void MainComponent::showTuningPopupMenu() {}
