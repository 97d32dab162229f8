// Saving and deleting user presets. Placeholder bodies until the save and delete dialogs land.

#include "MainComponent.h"

void MainComponent::savePresetButtonClicked() {}

void MainComponent::deletePresetButtonClicked() {}
