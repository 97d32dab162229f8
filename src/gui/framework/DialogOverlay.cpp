#include "DialogOverlay.h"

#include <utility>

namespace
{
bool inSameWindow (const juce::Component& a, const juce::Component& b)
{
    return a.getTopLevelComponent() == b.getTopLevelComponent();
}
} // namespace

Dialog::Overlay::Overlay (std::unique_ptr<Dialog> dialogToShow, bool dismissable)
    : dialog (std::move (dialogToShow)),
      shadow (juce::Colours::black, 10, { 0, 0 }, 0),
      blur (24),
      canBeDismissed (dismissable)
{
    // A dialog with nothing focusable (a question, a notice) still needs a keyboard target,
    // or Return and Escape would go to the window behind it.
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    juce::Desktop::getInstance().addFocusChangeListener (this);

    if (dialog != nullptr)
    {
        // What a screen reader says when the overlay itself holds the focus.
        setTitle (dialog->titleLabel.getText());
        dialog->setOpaque (false);
        addAndMakeVisible (*dialog);

        // The overlay takes the focus as soon as it shows; this catches one that was added to
        // a window which only showed later.
        juce::MessageManager::callAsync ([weakThis = juce::WeakReference<Overlay> (this)]
        {
            if (auto* overlay = weakThis.get())
                overlay->claimFocus (true);
        });
    }
}

Dialog::Overlay::~Overlay()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    closing = true;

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

    if (hasKeyboardFocus (true))
        handFocusBack();

    setVisible (false);
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<Overlay> (this)]
    {
        delete weakThis.get();
    });
}

void Dialog::Overlay::takeKeyboardFocusIntoDialog()
{
    claimFocus (false);
}

void Dialog::Overlay::claimFocus (bool rememberPrevious)
{
    if (closing || dialog == nullptr || ! isShowing() || hasKeyboardFocus (true))
        return;

    if (auto* previous = getCurrentlyFocusedComponent();
        rememberPrevious && focusToRestore == nullptr && previous != nullptr && inSameWindow (*previous, *this))
        focusToRestore = previous;

    // Lands on the dialog's first focusable child; without one JUCE passes it up to the overlay.
    dialog->grabKeyboardFocus();
}

void Dialog::Overlay::handFocusBack()
{
    // Another overlay shown beside this one keeps the keyboard.
    if (auto* parent = getParentComponent())
    {
        for (int i = parent->getNumChildComponents(); --i >= 0;)
        {
            if (auto* other = dynamic_cast<Overlay*> (parent->getChildComponent (i));
                other != nullptr && other != this && ! other->closing && other->isVisible())
            {
                other->claimFocus (false);
                return;
            }
        }
    }

    if (auto* previous = focusToRestore.getComponent(); previous != nullptr && previous->isShowing() && ! isParentOf (previous))
        previous->grabKeyboardFocus();

    // Otherwise hiding the overlay hands the focus to its parent.
}

void Dialog::Overlay::focusOfChildComponentChanged (FocusChangeType)
{
    takeBackFocusFromBehind();
}

void Dialog::Overlay::globalFocusChanged (juce::Component*)
{
    // A window that becomes active again refocuses what it had before, without telling the
    // component that holds the focus now; that may be a control behind the dialog.
    takeBackFocusFromBehind();
}

void Dialog::Overlay::takeBackFocusFromBehind()
{
    if (hasKeyboardFocus (true) || closing || ! isShowing())
        return;

    // Focus that left for another window, or for none, is not ours to hold.
    auto* focused = getCurrentlyFocusedComponent();
    if (focused == nullptr || ! inSameWindow (*focused, *this))
        return;

    // Nor is focus inside another open overlay that is not ours (one on top of it).
    for (auto* c = focused; c != nullptr; c = c->getParentComponent())
        if (auto* other = dynamic_cast<Overlay*> (c); other != nullptr && ! other->closing && ! other->isParentOf (this))
            return;

    claimFocus (false);
}

void Dialog::Overlay::visibilityChanged()
{
    if (isVisible())
        claimFocus (true);
}

void Dialog::Overlay::parentHierarchyChanged()
{
    claimFocus (true);
}

void Dialog::Overlay::dismiss()
{
    if (canBeDismissed && (onDismissRequested == nullptr || onDismissRequested()))
        closeAsynchronously();
}

void Dialog::Overlay::mouseDown (const juce::MouseEvent&)
{
    dismiss();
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
    // Every key ends here, used or not: none may reach the window behind the dialog.
    if (dialog == nullptr || closing)
        return true;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::returnKey)
    {
        dialog->button1.triggerClick();
    }
    else if (code == juce::KeyPress::escapeKey && canBeDismissed)
    {
        if (dialog->button2.isVisible())
            dialog->button2.triggerClick();
        else
            dismiss();
    }
    else if (code == juce::KeyPress::tabKey)
    {
        moveFocusWithinDialog (! key.getModifiers().isShiftDown());
    }

    return true;
}

bool Dialog::Overlay::keyStateChanged (bool)
{
    return true;
}

void Dialog::Overlay::moveFocusWithinDialog (bool forwards)
{
    // JUCE goes round the fields of the dialog (a focus container). The overlay itself, focused
    // when the dialog has no fields, has nowhere to go: JUCE would step into the window behind.
    if (auto* focused = getCurrentlyFocusedComponent(); focused != nullptr && dialog->isParentOf (focused))
        focused->moveKeyboardFocusToSibling (forwards);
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
