// Opening the harmony editor from the harmony selector. Placeholder body until the editor lands.

#include "MainComponent.h"

void MainComponent::showHarmonyEditor() {}
