// The about box, from the logo and from the settings menu.

#include "AboutDialog.h"
#include "MainComponent.h"

void MainComponent::showAboutDialog()
{
    auto about = std::make_unique<AboutDialog> (processor);
    about->setTopLeftPosition ((getWidth() - about->getWidth()) / 2, (getHeight() - about->getHeight()) / 2);

    // showOverlay clears the flag when it replaces an earlier dialog; the overlay's own closing
    // clears it again, however the box is closed.
    showOverlay (std::make_unique<Dialog::Overlay> (std::move (about), true));
    aboutDialogOpen = true;
}
