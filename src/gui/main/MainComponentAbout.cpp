// The about dialog. Placeholder body until it lands: the settings dialog, which holds the
// credits.

#include "MainComponent.h"

void MainComponent::showAboutDialog()
{
    showSettingsDialog();
}
