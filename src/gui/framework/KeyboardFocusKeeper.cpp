#include "KeyboardFocusKeeper.h"

KeyboardFocusKeeper::KeyboardFocusKeeper (juce::Component& editorToWatch) : editor (editorToWatch)
{
    editor.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeyboardFocusKeeper::~KeyboardFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    editor.removeMouseListener (this);
}

bool KeyboardFocusKeeper::canTakeKeys (juce::Component* component) const
{
    return component != nullptr && editor.isParentOf (component) && component->isShowing() && component->isEnabled()
           && component->getWantsKeyboardFocus();
}

bool KeyboardFocusKeeper::isInOpenMenu (juce::Component& component)
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    return modal != nullptr && (modal == &component || modal->isParentOf (&component));
}

juce::Component* KeyboardFocusKeeper::keyHolder() const
{
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && editor.isParentOf (focused))
        return focused;

    // The window gave the keys up with the X focus: they come back to the musician's choice.
    auto* remembered = chosen.getComponent();
    return canTakeKeys (remembered) ? remembered : nullptr;
}

juce::Component* KeyboardFocusKeeper::keyTargetOfClickOn (juce::Component& clicked) const
{
    if (! clicked.getMouseClickGrabsKeyboardFocus())
        return nullptr;

    // An open menu handles its own keys and clicks; a row click is a choice, not a focus move.
    if (isInOpenMenu (clicked))
        return nullptr;

    // As JUCE has it: the first component up from the clicked one that takes keys gets them,
    // unless the way up passes one that holds the keys' owner (a dialog round its text field);
    // a click on its label or background leaves them where they are.
    auto* holder = keyHolder();
    for (auto* component = &clicked; component != nullptr && component != &editor; component = component->getParentComponent())
    {
        if (component->getWantsKeyboardFocus() && component->isEnabled())
            return component;
        if (holder != nullptr && component->isParentOf (holder))
            return holder;
    }
    return nullptr;
}

void KeyboardFocusKeeper::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == nullptr || ! e.mods.isAnyMouseButtonDown())
        return;
    auto* target = keyTargetOfClickOn (*e.eventComponent);
    if (target == nullptr)
        return;

    chosen = target;
    // While the window does not hold the X focus the click itself moved nothing; the keys come
    // here when the window gets the focus back.
    if (! target->hasKeyboardFocus (false))
        target->grabKeyboardFocus();
}

void KeyboardFocusKeeper::globalFocusChanged (juce::Component* focused)
{
    // Called a message turn after every focus change, so after the window's own restore too.
    if (focused == nullptr || ! editor.isParentOf (focused) || isInOpenMenu (*focused))
        return;

    auto* peer = editor.getPeer();
    const auto windowHasXFocus = peer != nullptr && peer->isFocused();

    if (windowLostKeys)
    {
        // The restore is still to come while the X focus is elsewhere: what has the keys now is
        // nobody's choice.
        if (! windowHasXFocus)
            return;

        // The X focus came back and the window handed the keys to whatever had them at the loss.
        windowLostKeys = false;
        auto* target = chosen.getComponent();
        if (target != focused && canTakeKeys (target))
        {
            target->grabKeyboardFocus();
            carryOnInField();
            return;
        }
    }

    // Tab, a dialog taking the keys or handing them back: the musician's or the window's choice.
    chosen = focused;
    carryOnInField();
}

void KeyboardFocusKeeper::windowFocusChanged()
{
    auto* peer = editor.getPeer();
    if (! editor.hasKeyboardFocus (true))
    {
        // The window's peer gives the focus up only when the X focus leaves it; the restore that
        // follows is put right once it has happened (globalFocusChanged).
        if (peer != nullptr && ! peer->isFocused())
        {
            windowLostKeys = true;
            fieldAtLoss = dynamic_cast<juce::TextEditor*> (peer->getLastFocusedSubcomponent());
            if (auto* field = fieldAtLoss.getComponent())
            {
                textAtLoss = field->getText();
                selectionAtLoss = field->getHighlightedRegion();
                caretAtLoss = field->getCaretPosition();
            }
        }
        return;
    }

    carryOnInField();
}

void KeyboardFocusKeeper::carryOnInField()
{
    // Once the field has been typed in, or another control has the keys, its state at the loss
    // is history.
    auto* field = fieldAtLoss.getComponent();
    if (field == nullptr || ! field->hasKeyboardFocus (false) || field->getText() != textAtLoss)
    {
        fieldAtLoss = nullptr;
        return;
    }

    // The window can hand the keys back twice for one loss (once for the click, once when the X
    // focus arrives), each time selecting all: undo that, and only that.
    if (field->getHighlightedRegion() != juce::Range<int> (0, field->getTotalNumChars()))
        return;
    if (selectionAtLoss.isEmpty())
        field->setCaretPosition (caretAtLoss);
    else
        field->setHighlightedRegion (selectionAtLoss);
}
