#include "DialogOverlay.h"

#include <utility>

Dialog::Overlay::Overlay (std::unique_ptr<Dialog> dialogToShow, bool dismissable)
    : dialog (std::move (dialogToShow)),
      shadow (juce::Colours::black, 10, { 0, 0 }, 0),
      blur (24),
      canBeDismissed (dismissable)
{
    if (dialog != nullptr)
    {
        dialog->setOpaque (false);
        addAndMakeVisible (*dialog);

        juce::MessageManager::callAsync ([weakDialog = juce::WeakReference<Dialog> (dialog.get())]
        {
            if (auto* d = weakDialog.get(); d != nullptr && d->isShowing())
                d->grabKeyboardFocus();
        });
    }
}

Dialog::Overlay::~Overlay()
{
    if (auto callback = std::exchange (onClose, nullptr))
        callback();

    // The dialog goes first: its children may still refer to the overlay as their parent.
    dialog.reset();
}

void Dialog::Overlay::closeAsynchronously()
{
    if (closing)
        return;

    closing = true;
    setVisible (false);
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<Overlay> (this)]
    {
        delete weakThis.get();
    });
}

void Dialog::Overlay::mouseDown (const juce::MouseEvent&)
{
    if (canBeDismissed && (onDismissRequested == nullptr || onDismissRequested()))
        closeAsynchronously();
}

void Dialog::Overlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x33));

    if (dialog != nullptr)
    {
        juce::Path outline;
        outline.addRoundedRectangle (dialog->getBounds().toFloat(), 5.0f);
        shadow.render (g, outline);
    }
}

bool Dialog::Overlay::keyPressed (const juce::KeyPress& key)
{
    if (dialog == nullptr)
        return false;

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        dialog->button1.triggerClick();
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::escapeKey && canBeDismissed)
    {
        dialog->button2.triggerClick();
        return true;
    }

    return false;
}

void Dialog::Overlay::resized()
{
    if (dialog != nullptr)
        dialog->setTopLeftPosition ((getWidth() - dialog->getWidth()) / 2, (getHeight() - dialog->getHeight()) / 2);
}

const juce::Image& Dialog::Overlay::getBlurredBackground (juce::Rectangle<int> area, int radius)
{
    // The blur keeps its result while the snapshot, the area and the radius stay the same, so
    // repaints of the dialog do not blur again.
    if (radius != blur.getRadius())
        blur.setRadius (radius);
    return blur.render (backgroundSnapshot, area);
}
