#pragma once

#include "Dialog.h"
#include "platform/blur/CachedBlur.h"
#include "platform/blur/DropShadow.h"

// Covers the main window, dims it, draws a shadow round the dialog it owns, centres it and maps
// Return and Escape to the dialog's two buttons. Deletes itself (asynchronously) when closed.
//
// While it is shown it owns the keyboard: it takes the focus (a field of its dialog, or itself
// when the dialog has none), keeps it from falling to anything behind it, swallows every key its
// dialog leaves unused, and on closing gives the focus back to where it was before.
// Message thread only.
class Dialog::Overlay : public juce::Component,
                        private juce::FocusChangeListener
{
public:
    Overlay (std::unique_ptr<Dialog> dialogToShow, bool canBeDismissed);
    ~Overlay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    Dialog* getDialog() const noexcept { return dialog.get(); }

    // Hides the overlay at once and deletes it on a later turn of the message loop, so that
    // the caller (a button, a key or mouse handler inside it) can finish first.
    void closeAsynchronously();
    bool isClosing() const noexcept { return closing; }

    // Moves the keyboard focus into the dialog (or onto the overlay) unless it is there already.
    // Does nothing while the overlay is hidden or closing.
    void takeKeyboardFocusIntoDialog();

    // Where the focus goes back to when the overlay closes: what had it when the overlay took it.
    // A presenter that replaces one overlay with another hands this on.
    juce::Component* getFocusToRestore() const noexcept { return focusToRestore.getComponent(); }
    void setFocusToRestore (juce::Component* component) noexcept { focusToRestore = component; }

    // The blurred part of backgroundSnapshot under `area`, recomputed only when the area, the
    // radius or the snapshot changed.
    const juce::Image& getBlurredBackground (juce::Rectangle<int> area, int radius);
    int getBackgroundBlurCount() const noexcept { return blur.getRenderCount(); }

    // Picture of the main window under the overlay, set by the main window when it shows it.
    juce::Image backgroundSnapshot;

    // Called once when the overlay goes away, however it is closed.
    std::function<void()> onClose;

    // Asked before a click outside the dialog (or Escape, when the dialog has no second button)
    // closes the overlay; returning false keeps it open, so a dialog holding unsaved work can
    // ask the user first.
    std::function<bool()> onDismissRequested;

private:
    void globalFocusChanged (juce::Component*) override;
    void claimFocus (bool rememberPrevious);
    void takeBackFocusFromBehind();
    void dismiss();
    void moveFocusWithinDialog (bool forwards);
    void handFocusBack();

    std::unique_ptr<Dialog> dialog;
    blur::DropShadow shadow;
    blur::CachedBlur blur;
    bool canBeDismissed = true;
    bool closing = false;
    juce::Component::SafePointer<juce::Component> focusToRestore;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Overlay)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
};
