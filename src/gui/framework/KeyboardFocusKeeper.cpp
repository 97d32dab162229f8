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

bool KeyboardFocusKeeper::canTakeKeysIn (const juce::Component& within, juce::Component* control)
{
    return control != nullptr && within.isParentOf (control) && control->isShowing() && control->isEnabled()
           && control->getWantsKeyboardFocus();
}

bool KeyboardFocusKeeper::canTakeKeys (juce::Component* component) const
{
    return canTakeKeysIn (editor, component);
}

bool KeyboardFocusKeeper::isInOpenMenu (juce::Component& component) const
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    if (modal == nullptr || (modal != &component && ! modal->isParentOf (&component)))
        return false;

    // A control the musician chose before it went modal is no menu: a label holds itself modal
    // while its editor is open, and the keys belong with that editor.
    auto* choice = chosen.getComponent();
    return choice == nullptr || (modal != choice && ! modal->isParentOf (choice));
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
    if (isInOpenMenu (*e.eventComponent))
    {
        keepKeysOutOfMenu();
        return;
    }
    auto* target = keyTargetOfClickOn (*e.eventComponent);
    if (target == nullptr)
        return;

    choose (target);
    // While the window does not hold the X focus the click itself moved nothing; the keys come
    // here when the window gets the focus back.
    if (! target->hasKeyboardFocus (false))
        target->grabKeyboardFocus();

    takeOverWhatTheClickPlaced (e);
}

void KeyboardFocusKeeper::keepKeysOutOfMenu()
{
    // A menu shown inside the window takes no keys, so JUCE hands those of a click on one of its
    // rows up to the first component round the menu that takes them (the main window), before
    // anyone hears of the click. Where the window manager's focus move around the click comes
    // before the press reaches the window, the window's restore puts the keys back with the
    // control that had them; on a busy machine the move can come after it, or not at all, and
    // the main window would keep them. A row click is a choice, not a focus move: the keys stay
    // with the musician's choice (the list or button that opened the menu), in either order.
    auto* choice = chosen.getComponent();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || focused == choice || ! canTakeKeys (choice) || choice->isParentOf (focused)
        || isInOpenMenu (*focused))
        return;
    choice->grabKeyboardFocus();
}

void KeyboardFocusKeeper::mouseUp (const juce::MouseEvent& e)
{
    // Heard after the clicked control's own mouseUp. A control may hand the keys on to a part of
    // its own when the button comes up: a label opens its editor then. That part is where the
    // keys belong, or a restore of the window would give them to the label, which uses none.
    auto* choice = chosen.getComponent();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (choice != nullptr && focused != nullptr && choice->isParentOf (focused))
        choose (focused);

    takeOverWhatTheClickPlaced (e);
}

void KeyboardFocusKeeper::takeOverWhatTheClickPlaced (const juce::MouseEvent& e)
{
    // Heard after the field's own handling of the button. What the click placed in the field that
    // had the keys at the loss is where the musician carries on, also after a restore of the
    // window that comes while the button is down or after it is up.
    auto* field = fieldAtLoss.getComponent();
    if (field != nullptr && e.eventComponent == field && field->hasKeyboardFocus (false) && field->getText() == textAtLoss)
    {
        selectionAtLoss = field->getHighlightedRegion();
        caretAtLoss = field->getCaretPosition();
    }
}

void KeyboardFocusKeeper::choose (juce::Component* component)
{
    chosen = component;
    chosenParent = component != nullptr ? component->getParentComponent() : nullptr;
}

void KeyboardFocusKeeper::keepKeysInWindow()
{
    // Nothing in the window has the keys although it holds the X focus: the chosen part went
    // away (a label closes its editor on Return, taking the keys with it). Then the window
    // records no loss when the window manager takes the X focus around the next click, and its
    // restore hands the keys to whatever had them at an earlier loss. The keys stay with the
    // nearest control round the part that takes them, as JUCE does for a removed child.
    auto* peer = editor.getPeer();
    if (peer == nullptr || ! peer->isFocused() || juce::Component::getCurrentlyFocusedComponent() != nullptr
        || canTakeKeys (chosen.getComponent()))
        return;

    for (auto* component = chosenParent.getComponent(); component != nullptr && component != &editor;
         component = component->getParentComponent())
    {
        if (canTakeKeys (component))
        {
            component->grabKeyboardFocus();
            return;
        }
    }
}

void KeyboardFocusKeeper::globalFocusChanged (juce::Component* focused)
{
    // Called a message turn after every focus change, so after the window's own restore too.
    if (focused == nullptr)
    {
        keepKeysInWindow();
        return;
    }
    if (! editor.isParentOf (focused) || isInOpenMenu (*focused))
        return;

    auto* peer = editor.getPeer();
    const auto windowHasXFocus = peer != nullptr && peer->isFocused();

    auto* target = chosen.getComponent();
    // A control held open around the musician's choice (a label whose editor is open) gets the
    // keys back from that choice only by a restore of the window, which hands them to whatever
    // had them when the X focus last left: nothing the musician does gives them to the control
    // rather than to its editor.
    auto restored = focused == juce::Component::getCurrentlyModalComponent() && target != nullptr && focused->isParentOf (target);

    if (windowLostKeys)
    {
        // The restore is still to come while the X focus is elsewhere: what has the keys now is
        // nobody's choice.
        if (! windowHasXFocus)
            return;

        // The X focus came back and the window handed the keys to whatever had them at the loss.
        windowLostKeys = false;
        restored = true;
    }

    if (restored && target != focused && canTakeKeys (target))
    {
        target->grabKeyboardFocus();
        carryOnInField();
        return;
    }

    // Tab, a dialog taking the keys or handing them back: the musician's or the window's choice.
    choose (focused);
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

    // The keys came back with a click in the field that had them when the X focus left. To the
    // musician it has had them all along: the click places the caret or starts a selection, as
    // in a field that has the keys, rather than selecting all as a field's first click does.
    // Heard before the field's own mouseDown.
    // This rests on how JUCE 7.0.5's TextEditor tells a first click from a later one: a private
    // flag (wasFocused) that focusGained sets, unless the cause is a mouse click while the field
    // selects all when focused (the default), and that focusLost clears. mouseDown, mouseDrag and
    // mouseUp place the caret only while it is set (mouseUp sets it afterwards, so the click
    // after a first one places it). Gaining the keys again, directly, sets the flag before the
    // field's mouseDown runs. Should JUCE decide this another way, the click places nothing and
    // KeyboardFocusKeeperTest.ATextFieldCarriesOnWhereTheMusicianLeftItOrClicked fails.
    if (auto* field = fieldAtLoss.getComponent(); field != nullptr && field->hasKeyboardFocus (false)
                                                  && field->isMouseButtonDown() && field->getText() == textAtLoss)
        field->focusGained (juce::Component::focusChangedDirectly);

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
