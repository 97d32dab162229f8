#pragma once

#include "Dialog.h"
#include "platform/blur/CachedBlur.h"
#include "platform/blur/DropShadow.h"

// Covers the main window, dims it, draws a shadow round the dialog it owns, centres it and maps
// Return and Escape to the dialog's two buttons. Deletes itself (asynchronously) when closed.
class Dialog::Overlay : public juce::Component
{
public:
    Overlay (std::unique_ptr<Dialog> dialogToShow, bool canBeDismissed);
    ~Overlay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    Dialog* getDialog() const noexcept { return dialog.get(); }

    // Hides the overlay at once and deletes it on a later turn of the message loop, so that
    // the caller (a button, a key or mouse handler inside it) can finish first.
    void closeAsynchronously();

    // The blurred part of backgroundSnapshot under `area`, recomputed only when the area, the
    // radius or the snapshot changed.
    const juce::Image& getBlurredBackground (juce::Rectangle<int> area, int radius);
    int getBackgroundBlurCount() const noexcept { return blur.getRenderCount(); }

    // Picture of the main window under the overlay, set by the main window when it shows it.
    juce::Image backgroundSnapshot;

    // Called once when the overlay goes away, however it is closed.
    std::function<void()> onClose;

    // Asked before a click outside the dialog closes the overlay; returning false keeps it open,
    // so a dialog holding unsaved work can ask the user first.
    std::function<bool()> onDismissRequested;

private:
    std::unique_ptr<Dialog> dialog;
    blur::DropShadow shadow;
    blur::CachedBlur blur;
    bool canBeDismissed = true;
    bool closing = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Overlay)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
};
