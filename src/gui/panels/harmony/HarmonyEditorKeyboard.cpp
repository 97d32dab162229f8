/*
 * Draws one octave of twelve keys, seven white with five black laid over them, and turns clicks,
 * arrow keys with Space or Return, and an accessibility toggle into changes of selectedNotes.
 * resized sets the key sizes, and getKeyBounds, getKeyAt and paint all work from them, so the
 * geometry is zero until the first resize. Every toggle flips one note in selectedNotes, repaints
 * and calls onSelectionChanged. Toggles through the focused key also tell accessibility clients,
 * whose title names that key. showFocus, set by keys and by the cursor memory on focus changes,
 * decides whether Space and Return act and whether the cursor ring is drawn.
 */
#include "gui/panels/harmony/HarmonyEditorKeyboard.h"

#include "gui/framework/GridColours.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "gui/panels/harmony/HarmonyNoteNames.h"
#include "music/StyleIdentifiers.h"

#include <array>

namespace
{
// Semitones of the white keys from left to right; a key's index here is its column in white-key
// widths.
constexpr std::array<int, 7> whiteKeys { 0, 2, 4, 5, 7, 9, 11 };
constexpr std::array<int, 5> blackKeys { 1, 3, 6, 8, 10 };
// Left edge of each black key in white-key widths, matched by index to blackKeys. For example,
// with whiteKeyWidth 20, key 1 starts at x = 15 and, being 12 wide, spans 15 to 27 across the join
// of keys 0 and 2.
constexpr std::array<float, 5> blackKeyLeftEdges { 0.75f, 1.75f, 3.75f, 4.75f, 5.75f };
constexpr float cornerSize = 3.0f;

// Index of key in whiteKeys, or -1 for a black key or any value outside 0..11.
int whitePosition (int key)
{
    for (size_t i = 0; i < whiteKeys.size(); ++i)
        if (whiteKeys[i] == key)
            return (int) i;
    return -1;
}

int blackPosition (int key)
{
    for (size_t i = 0; i < blackKeys.size(); ++i)
        if (blackKeys[i] == key)
            return (int) i;
    return -1;
}

juce::Path blackKeyShape (juce::Rectangle<float> area)
{
    juce::Path path;
    // Only the two bottom corners are rounded; the flags run top-left, top-right, bottom-left,
    // bottom-right, so the top stays square where the key meets the edge of the keyboard.
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerSize, cornerSize,
                              false, false, true, true);
    return path;
}

// Reports the focused key as the keyboard's title, and a toggle as its action.
class HarmonyEditorKeyboardAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    // The toggle action reaches the keyboard by reference, so it acts on whatever key is focused
    // at the moment the client invokes it.
    explicit HarmonyEditorKeyboardAccessibilityHandler (HarmonyEditorKeyboard& k)
        : juce::AccessibilityHandler (k, juce::AccessibilityRole::group,
                                      juce::AccessibilityActions().addAction (juce::AccessibilityActionType::toggle,
                                                                              [&k] { k.toggleFocusedKey(); })),
          keyboard (k)
    {
    }

    juce::String getTitle() const override
    {
        const auto selected = keyboard.selectedNotes.count (keyboard.focusedKey) > 0;
        // The title changes with the selection, which is why toggleFocusedKey sends titleChanged.
        return keyboard.getKeyName (keyboard.focusedKey) + (selected ? " selected" : " not selected");
    }

    juce::String getDescription() const override
    {
        return "Piano key. Use arrow keys to navigate, Space to toggle selection.";
    }

private:
    HarmonyEditorKeyboard& keyboard;
};
} // namespace

HarmonyEditorKeyboard::HarmonyEditorKeyboard()
    : gridColours (GridColours::getInstance()),
      style (Style::getInstance()),
      fonts (UIFonts::getInstance()),
      section (style->tree.getChildWithName (IDs::HarmonyEditorDialog))
{
}

HarmonyEditorKeyboard::~HarmonyEditorKeyboard() = default;

bool HarmonyEditorKeyboard::isBlackKey (int key) noexcept
{
    return blackPosition (key) >= 0;
}

juce::String HarmonyEditorKeyboard::getKeyName (int key) const
{
    return nameOfNoteAboveTonic (key, tonic);
}

void HarmonyEditorKeyboard::setSelectedNotes (const std::set<int>& notes)
{
    if (notes != selectedNotes)
        selectedNotes = notes;
    repaint();
    if (onSelectionChanged)
        onSelectionChanged();
}

void HarmonyEditorKeyboard::toggleFocusedKey()
{
    // erase returns 0 when the note was absent, and only then is it inserted, so one call flips
    // membership.
    if (! selectedNotes.erase (focusedKey))
        selectedNotes.insert (focusedKey);
    repaint();
    if (onSelectionChanged)
        onSelectionChanged();
    // Tells clients to read the title again, so they hear the new "selected" state.
    notifyAccessibility();
}

void HarmonyEditorKeyboard::notifyAccessibility()
{
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::titleChanged);
}

void HarmonyEditorKeyboard::resized()
{
    // Seven white keys share the width equally; black keys are 0.6 of a white key wide and 0.6 of
    // the height tall.
    whiteKeyWidth = (float) getWidth() / 7.0f;
    blackKeyWidth = 0.6f * whiteKeyWidth;
    blackKeyHeight = 0.6f * (float) getHeight();
}

juce::Rectangle<float> HarmonyEditorKeyboard::getKeyBounds (int key) const
{
    if (const auto black = blackPosition (key); black >= 0)
        return { blackKeyLeftEdges[(size_t) black] * whiteKeyWidth, 0.0f, blackKeyWidth, blackKeyHeight };
    if (const auto white = whitePosition (key); white >= 0)
        return { (float) white * whiteKeyWidth, 0.0f, whiteKeyWidth, (float) getHeight() };
    // Keys outside 0..11 get an empty rectangle at the origin.
    return {};
}

int HarmonyEditorKeyboard::getKeyAt (juce::Point<int> position) const
{
    const auto x = (float) position.x;
    const auto y = (float) position.y;

    // Black keys are checked first because they lie on top of the white keys. With height 100 and
    // width 140, the point (20, 10) falls in key 1 (15 to 27, above 60). The point (20, 70) is
    // below the black keys and falls in white key 2 (20 to 40).
    for (const auto key : blackKeys)
    {
        const auto box = getKeyBounds (key);
        if (x >= box.getX() && x < box.getRight() && y >= 0.0f && y < blackKeyHeight)
            return key;
    }

    for (const auto key : whiteKeys)
    {
        const auto box = getKeyBounds (key);
        if (x >= box.getX() && x < box.getRight() && y >= 0.0f && y < (float) getHeight())
            return key;
    }

    return -1;
}

void HarmonyEditorKeyboard::mouseDown (const juce::MouseEvent& event)
{
    const auto key = getKeyAt (event.getPosition());
    if (key < 0)
        return;

    // The click does not move focusedKey or change showFocus, so a cursor that was shown stays on
    // its own key.
    if (! selectedNotes.erase (key))
        selectedNotes.insert (key);
    repaint();
    if (onSelectionChanged)
        onSelectionChanged();
}

bool HarmonyEditorKeyboard::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Modified keys are left unhandled so they can reach shortcuts further up.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        // Arrows are keyboard use: the cursor shows from the first one on, also after a click.
        showFocus = true;
        // Adding 11 is a step left modulo 12, so 0 wraps to 11 and 11 steps right to 0. The cursor
        // walks all twelve semitones, black keys included.
        focusedKey = (focusedKey + (code == juce::KeyPress::leftKey ? 11 : 1)) % 12;
        repaint();
        notifyAccessibility();
        return true;
    }

    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
    {
        // Only a key the musician sees is toggled. The cursor is hidden while the focus came from
        // a click or the dialog opening: Return then goes on to the dialog, which presses its
        // first button as every dialog does, and Space only shows the cursor.
        if (! showFocus)
        {
            if (code == juce::KeyPress::returnKey)
                return false;
            showFocus = true;
            repaint();
            return true;
        }
        toggleFocusedKey();
        return true;
    }

    return false;
}

void HarmonyEditorKeyboard::focusGained (FocusChangeType cause)
{
    // The cursor memory decides, from how the focus arrived, whether the cursor shows at once.
    showFocus = cursorMemory.cursorShowsOnGain (cause);
    repaint();
}

void HarmonyEditorKeyboard::focusLost (FocusChangeType)
{
    // The current showFocus is handed over before it is cleared, so the memory can use it on the
    // next focusGained.
    cursorMemory.keysLeft (*this, showFocus);
    showFocus = false;
    repaint();
}

juce::Colour HarmonyEditorKeyboard::getSelectionColour() const
{
    // A slot without a grid colour falls back to a fixed colour, so the selection still shows.
    if (selectedSlot >= 0 && selectedSlot < gridColours->tree.getNumChildren())
        return gridColours->getColour (selectedSlot, IDs::bright);
    return juce::Colour (0xff508fff);
}

void HarmonyEditorKeyboard::drawLabel (juce::Graphics& g, int key, juce::Rectangle<float> box, float fontHeight,
                                       float padding, juce::Colour colour) const
{
    g.setColour (colour);
    g.setFont (juce::Font (fonts->accentRegularTypeface).withHeight (fontHeight));
    // The text box is inset by padding at top and bottom, and its height is clamped at zero. With
    // a key height of 100 and padding 8, the label's bottom sits at y = 92.
    const auto textBox = juce::Rectangle<float> (box.getX(), padding, box.getWidth(),
                                                 juce::jmax (0.0f, box.getHeight() - 2.0f * padding));
    g.drawText (getKeyName (key), textBox, juce::Justification::centredBottom, false);
}

void HarmonyEditorKeyboard::paint (juce::Graphics& g)
{
    // Label sizes come from the style section, with the given defaults when a property is absent;
    // the value is read as double before narrowing.
    const auto whiteFontSize = (float) (double) section.getProperty (IDs::whiteLabelFontSize, 12);
    const auto whitePadding = (float) (double) section.getProperty (IDs::whiteLabelBottomPadding, 8);
    const auto blackFontSize = (float) (double) section.getProperty (IDs::blackLabelFontSize, 10);
    const auto blackPadding = (float) (double) section.getProperty (IDs::blackLabelBottomPadding, 6);
    const auto selectionColour = getSelectionColour();

    // White keys are drawn first so that the black keys painted afterwards cover their overlapping
    // parts.
    for (const auto key : whiteKeys)
    {
        const auto box = getKeyBounds (key);
        const auto selected = selectedNotes.count (key) > 0;
        g.setColour (selected ? selectionColour : juce::Colours::white);
        g.fillRoundedRectangle (box, cornerSize);
        drawLabel (g, key, box, whiteFontSize, whitePadding, juce::Colours::black);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (box, cornerSize, 1.0f);

        if (key == focusedKey && showFocus)
        {
            // The focus ring is inset 3 px from the outline so the two stay distinct, even on a
            // selected key.
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x66));
            g.drawRoundedRectangle (box.reduced (3.0f), cornerSize, 2.0f);
        }
    }

    for (const auto key : blackKeys)
    {
        const auto box = getKeyBounds (key);
        const auto selected = selectedNotes.count (key) > 0;
        const auto shape = blackKeyShape (box);
        g.setColour (selected ? selectionColour : juce::Colours::black);
        g.fillPath (shape);
        drawLabel (g, key, box, blackFontSize, blackPadding, selected ? juce::Colours::black : juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.strokePath (shape, juce::PathStrokeType (1.0f));

        if (key == focusedKey && showFocus)
        {
            const auto inner = box.reduced (3.0f);
            // The ring contrasts with the key's fill: dark on a selected key, light on an
            // unselected black one.
            g.setColour (selected ? juce::Colours::black.withAlpha ((juce::uint8) 0x66)
                                  : juce::Colours::white.withAlpha ((juce::uint8) 0x80));
            g.strokePath (blackKeyShape (inner), juce::PathStrokeType (2.0f));
        }
    }
}

std::unique_ptr<juce::AccessibilityHandler> HarmonyEditorKeyboard::createAccessibilityHandler()
{
    return std::make_unique<HarmonyEditorKeyboardAccessibilityHandler> (*this);
}
