/*
 * Builds the grid panel's vertical toolbar of six toggle icon buttons and makes each of its three
 * pairs act as a radio pair. In the loop output (mode 0) the grid / pitch-sliders view pair and
 * the edit / mute pair are used; in the melody output (mode 1) the melody-edit / fixed-phrase pair
 * is used. Every click goes through buttonClicked, which keeps one button of a pair lit and
 * reports the result through the on...Clicked std::function members. setMelodyOutput swaps the
 * visible pairs and restores the mode for that output. updatePhraseModeButtons follows the phrase
 * mode read from the parameter tree. Colours and sizes come from the shared Style tree.
 */
#include "gui/grid/GridToolbarComponent.h"

#include "BinaryData.h"
#include "gui/framework/Style.h"
#include "gui/grid/PhraseModeReader.h"
#include "music/Identifiers.h"
#include "music/StyleIdentifiers.h"

namespace
{
// Parses the SVG data afresh on each call. With a colour, black in the drawing is replaced by it;
// without one, the drawing keeps its own colours, which is how the toggled-on image is made. The
// result is null when the data cannot be parsed.
std::unique_ptr<juce::Drawable> iconInColour (const char* data, size_t size, std::optional<juce::Colour> colour)
{
    auto drawable = juce::Drawable::createFromImageData (data, size);
    if (drawable != nullptr && colour.has_value())
        drawable->replaceColour (juce::Colours::black, *colour);
    return drawable;
}

// Changes the toggle without sending a click, so the radio rules can set a button without
// re-entering buttonClicked.
void setToggle (juce::Button* button, bool on)
{
    if (button != nullptr)
    {
        button->setToggleState (on, juce::dontSendNotification);
        button->repaint();
    }
}
} // namespace

GridToolbarComponent::CustomDrawableButton::CustomDrawableButton (const juce::String& name, APVTS& state)
    : juce::DrawableButton (name, juce::DrawableButton::ImageFitted), parameters (&state)
{
}

// A disabled button gets only an outline in the disabled colour. An enabled button that is toggled
// on gets a filled foreground rectangle under the icon. The foreground outline is drawn last. The
// area is inset by half the outline thickness, so the stroke stays inside the bounds.
void GridToolbarComponent::CustomDrawableButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto style = Style::getInstance();
    const auto t = (float) style->tree.getChildWithName (IDs::LookAndFeel).getProperty (IDs::outlineThickness, 0.0);
    const auto r = (float) style->tree.getChildWithName (IDs::GridToolbar).getProperty (IDs::buttonCornerSize, 0.0);
    const auto area = getLocalBounds().toFloat().reduced (t * 0.5f);

    if (! isEnabled())
    {
        g.setColour (Style::getStateColour (*parameters, "disabledButtonColour"));
        g.drawRoundedRectangle (area, r, t);
        juce::DrawableButton::paintButton (g, highlighted, down);
        return;
    }
    const auto foreground = Style::getStateColour (*parameters, "controlPanelForeground");
    if (getToggleState())
    {
        g.setColour (foreground);
        g.fillRoundedRectangle (area, r);
    }
    juce::DrawableButton::paintButton (g, highlighted, down);
    g.setColour (foreground);
    g.drawRoundedRectangle (area, r, t);
}

GridToolbarComponent::GridToolbarComponent (APVTS& parameterState)
    : apvts (parameterState), style (Style::getInstance()), toolbarStyle (style->tree.getChildWithName (IDs::GridToolbar))
{
    const auto selectText = "Click cells to *select* which harmony (chord) plays at each clave point";
    setupButton (editModeButton, "edit", BinaryData::editIcon_svg, BinaryData::editIcon_svgSize);
    editModeButton->statusText = selectText;
    setupButton (muteModeButton, "mute", BinaryData::muteIcon_svg, BinaryData::muteIcon_svgSize);
    muteModeButton->statusText = "Click cells to *mute* specific divisions";
    setupButton (gridViewButton, "grid", BinaryData::gridViewIcon_svg, BinaryData::gridViewIcon_svgSize);
    gridViewButton->statusText = "Show *grid cells* view";
    setupButton (pitchSlidersViewButton, "pitchSliders", BinaryData::pitchSlidersIcon_svg, BinaryData::pitchSlidersIcon_svgSize);
    pitchSlidersViewButton->statusText = "Show *pitch sliders* view";
    setupButton (melodyEditButton, "melodyEdit", BinaryData::editIcon_svg, BinaryData::editIcon_svgSize);
    melodyEditButton->statusText = selectText;
    setupButton (fixedPhraseButton, "fixedPhrase", BinaryData::fixedPhraseIcon_svg, BinaryData::fixedPhraseIcon_svgSize);
    fixedPhraseButton->statusText = "Click cell to mark the *fixed phrase* position";
    // The toolbar starts in the loop output: the melody pair is not placed there, and a button
    // that is merely unplaced would still take the focus by Tab and act on Space.
    melodyEditButton->setVisible (false);
    fixedPhraseButton->setVisible (false);

    // Seeds the saved phrase-mode flags from the parameter tree. updatePhraseModeButtons compares
    // against them, so without the seed it would see a change that did not happen.
    if (const auto* mode = currentPhraseMode (apvts))
    {
        lastFixEnding = mode->fixEnding;
        lastFixBeginning = mode->fixBeginning;
        lastDirect = mode->direct;
        lastPhraseModeName = mode->name;
    }
    // setMelodyOutput returns at once when the mode already equals outputMode, so the explicit
    // toggles below set the starting edit and grid buttons either way.
    setMelodyOutput (0);
    editModeButton->setToggleState (true, juce::dontSendNotification);
    gridViewButton->setToggleState (true, juce::dontSendNotification);
    // Does nothing unless the output is the melody one.
    updatePhraseModeButtons();
}

GridToolbarComponent::~GridToolbarComponent() = default;

void GridToolbarComponent::call (const std::function<void (bool)>& callback, bool state)
{
    // An unset callback is skipped.
    if (callback)
        callback (state);
}

GridToolbarComponent::CustomDrawableButton& GridToolbarComponent::getButton (const juce::String& name) const
{
    // Finds a button by name. An unknown name asserts in debug builds and falls back to the edit
    // button, so a reference is always returned.
    for (auto* b : { editModeButton.get(), muteModeButton.get(), gridViewButton.get(), pitchSlidersViewButton.get(),
                     melodyEditButton.get(), fixedPhraseButton.get() })
        if (b->getName() == name)
            return *b;
    jassertfalse;
    return *editModeButton;
}

void GridToolbarComponent::setupButton (std::unique_ptr<CustomDrawableButton>& button, const char* name, const char* svgData, size_t svgSize)
{
    // Running this again for an existing button removes the old child first, then replaces it.
    if (button != nullptr)
        removeChildComponent (button.get());
    button = std::make_unique<CustomDrawableButton> (name, apvts);
    auto& b = *button;

    // The foreground colour and the hover darkening are read once and captured by value, so later
    // Style changes reach this icon only when the button is set up again.
    const auto colour = Style::getStateColour (apvts, "controlPanelForeground");
    const auto amount = (float) style->tree.getChildWithName (IDs::MainComponent).getProperty (IDs::iconHoverDarkenAmount, 0.0);
    {
        const auto normal = iconInColour (svgData, svgSize, colour);
        const auto on = iconInColour (svgData, svgSize, std::nullopt);
        b.setImages (normal.get(), nullptr, nullptr, nullptr, on.get());
    }
    b.setClickingTogglesState (true);
    b.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    b.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);

    auto* raw = &b;
    // Rebuilds the normal image on every state change. It is darkened only while the button is
    // off, enabled, and hovered or pressed. The lambda belongs to the button itself, so raw is
    // valid whenever it runs.
    b.onStateChange = [raw, svgData, svgSize, colour, amount]
    {
        const auto state = raw->getState();
        const auto hovered = ! raw->getToggleState() && state != juce::Button::buttonNormal && raw->isEnabled();
        const auto normal = iconInColour (svgData, svgSize, hovered ? colour.darker (amount) : colour);
        const auto on = iconInColour (svgData, svgSize, std::nullopt);
        raw->setImages (normal.get(), nullptr, nullptr, nullptr, on.get());
    };
    b.onClick = [this, raw] { buttonClicked (*raw); };
    addAndMakeVisible (b);
}

// JUCE flips the toggle before onClick (clicking toggles state), so on is the new state, and a
// refused click is undone by setting ! on.
void GridToolbarComponent::buttonClicked (CustomDrawableButton& button)
{
    const auto name = button.getName();
    const auto on = button.getToggleState();

    if (name == "grid" || name == "pitchSliders")
    {
        if (outputMode != 0)
        {
            setToggle (&button, ! on); // the views belong to the loop output
            return;
        }
        const auto isGrid = name == "grid";
        auto& other = isGrid ? *pitchSlidersViewButton : *gridViewButton;
        // Turning a view on turns the other off and shows the edit / mute pair only in the grid
        // view. Turning off the only lit view is refused and returns without a callback, so one
        // view always stays lit.
        if (on)
        {
            setToggle (&other, false);
            editModeButton->setVisible (isGrid);
            muteModeButton->setVisible (isGrid);
            resized();
            repaint();
        }
        else if (! other.getToggleState())
        {
            setToggle (&button, true);
            return;
        }
        // Reached when a view was switched on, or switched off while the other was lit. The
        // callback receives the final state.
        call (isGrid ? onGridClicked : onPitchSlidersClicked, button.getToggleState());
        return;
    }

    CustomDrawableButton* other = nullptr;
    // Maps each mode button to its partner. The names of the view buttons were handled above, and
    // any other name is ignored.
    if (name == "edit") other = muteModeButton.get();
    else if (name == "mute") other = editModeButton.get();
    else if (name == "melodyEdit") other = fixedPhraseButton.get();
    else if (name == "fixedPhrase") other = melodyEditButton.get();
    if (other == nullptr)
        return;
    // A pair acts only in its own output (a click can still come from code or assistive
    // technology): the melody pair would otherwise arm a marker placement in the loop.
    const auto melodyPair = name == "melodyEdit" || name == "fixedPhrase";
    if (melodyPair != (outputMode == 1))
    {
        setToggle (&button, ! on);
        return;
    }

    // Switching a mode off is undone unless its partner is lit and counts. A disabled fixed-phrase
    // button does not count, so melody edit stays on while fixed phrase is disabled. Switching a
    // mode on turns its partner off and records the choice.
    if (! on)
    {
        const auto otherCounts = other->getToggleState() && (other != fixedPhraseButton.get() || other->isEnabled());
        if (! otherCounts)
            setToggle (&button, true);
    }
    else
    {
        setToggle (other, false);
        button.repaint();
        rememberActiveMode();
    }

    // Every click that gets past the output check fires a callback with the final state, so a
    // refused switch-off reports true.
    const auto state = button.getToggleState();
    if (name == "edit") call (onEditClicked, state);
    else if (name == "mute") call (onMuteClicked, state);
    else if (name == "melodyEdit") call (onMelodyEditClicked, state);
    else call (onFixedPhraseClicked, state);
}

void GridToolbarComponent::rememberActiveMode()
{
    // Records the lit mode of the current output: 0 for edit or melody edit, 1 for mute or fixed
    // phrase. When neither counts, the earlier value stays. A lit fixed-phrase button that is
    // disabled is not recorded.
    if (outputMode == 1)
    {
        if (melodyEditButton->getToggleState())
            rememberedMelodyMode = 0;
        else if (fixedPhraseButton->getToggleState() && fixedPhraseButton->isEnabled())
            rememberedMelodyMode = 1;
    }
    else
    {
        if (editModeButton->getToggleState())
            rememberedLoopMode = 0;
        else if (muteModeButton->getToggleState())
            rememberedLoopMode = 1;
    }
}

void GridToolbarComponent::setMelodyOutput (int mode)
{
    if (mode == outputMode)
        return;
    // The mode of the output being left is recorded before outputMode changes, because
    // rememberActiveMode reads outputMode.
    rememberActiveMode();
    outputMode = mode;
    for (auto* b : { editModeButton.get(), muteModeButton.get(), gridViewButton.get(), pitchSlidersViewButton.get(),
                     melodyEditButton.get(), fixedPhraseButton.get() })
        b->setVisible (false);

    if (mode == 1)
    {
        melodyEditButton->setVisible (true);
        fixedPhraseButton->setVisible (true);
        // The melody output has no pitch-sliders view, so the grid view is lit again and the
        // change is reported.
        if (pitchSlidersViewButton->getToggleState())
        {
            setToggle (pitchSlidersViewButton.get(), false);
            setToggle (gridViewButton.get(), true);
            call (onPitchSlidersClicked, false);
        }
        setToggle (melodyEditButton.get(), false);
        setToggle (fixedPhraseButton.get(), false);
        // Here the phrase mode chooses, not the recorded mode: fixed phrase when the mode fixes
        // the beginning or the ending, otherwise melody edit. The recorded value is then set to
        // match.
        const auto* phraseMode = currentPhraseMode (apvts);
        if (phraseMode && (phraseMode->fixBeginning || phraseMode->fixEnding))
        {
            setToggle (fixedPhraseButton.get(), true);
            call (onFixedPhraseClicked, true);
            rememberedMelodyMode = 1;
        }
        else
        {
            setToggle (melodyEditButton.get(), true);
            call (onMelodyEditClicked, true);
            rememberedMelodyMode = 0;
        }
    }
    else
    {
        gridViewButton->setVisible (true);
        pitchSlidersViewButton->setVisible (true);
        // The edit / mute pair is shown only in the grid view. The recorded loop mode picks which
        // of the two is lit and reported, with edit as the default.
        const auto gridView = ! pitchSlidersViewButton->getToggleState();
        editModeButton->setVisible (gridView);
        muteModeButton->setVisible (gridView);
        setToggle (editModeButton.get(), false);
        setToggle (muteModeButton.get(), false);
        if (rememberedLoopMode == 1)
        {
            setToggle (muteModeButton.get(), true);
            call (onMuteClicked, true);
        }
        else
        {
            setToggle (editModeButton.get(), true);
            call (onEditClicked, true);
        }
    }
    // Does nothing when the new output is the loop one.
    updatePhraseModeButtons();
    resized();
    repaint();
}

void GridToolbarComponent::updatePhraseModeButtons()
{
    // Compares the parameter tree's phrase mode with the flags saved on the last call. Entering a
    // fixing mode lights fixed phrase, and leaving one moves a lit fixed phrase back to melody
    // edit. Staying in one reports fixed phrase again if it is lit, or lights it when neither
    // button is lit. The saved flags are refreshed on every call made in the melody output.
    if (outputMode != 1)
        return;
    const auto* mode = currentPhraseMode (apvts);
    if (! mode)
        return;

    const auto wasFixing = lastFixEnding || lastFixBeginning;
    lastFixEnding = mode->fixEnding;
    lastFixBeginning = mode->fixBeginning;
    lastDirect = mode->direct;
    lastPhraseModeName = mode->name;
    const auto fixing = lastFixEnding || lastFixBeginning;

    // Enabled first: the radio rule of a click reads the fixed-phrase button's enablement.
    melodyEditButton->setEnabled (true);
    fixedPhraseButton->setEnabled (fixing);

    if (fixing && ! wasFixing)
    {
        setToggle (melodyEditButton.get(), false);
        setToggle (fixedPhraseButton.get(), true);
        call (onFixedPhraseClicked, true);
    }
    else if (! fixing && wasFixing)
    {
        if (fixedPhraseButton->getToggleState())
        {
            setToggle (fixedPhraseButton.get(), false);
            setToggle (melodyEditButton.get(), true);
            call (onMelodyEditClicked, true);
        }
    }
    else if (fixing && wasFixing)
    {
        if (fixedPhraseButton->getToggleState())
            call (onFixedPhraseClicked, true);
        else if (! melodyEditButton->getToggleState())
        {
            setToggle (fixedPhraseButton.get(), true);
            call (onFixedPhraseClicked, true);
        }
    }
    melodyEditButton->repaint();
    fixedPhraseButton->repaint();
}

void GridToolbarComponent::resized()
{
    const auto s = (int) toolbarStyle.getProperty (IDs::buttonSize, 0);
    const auto gap = (int) toolbarStyle.getProperty (IDs::buttonSpacing, 0);
    const auto container = style->tree.getChildWithName (IDs::GridContainer);
    const auto pad = (int) container.getProperty (IDs::toolbarPanelPadding, 0);
    const auto top = (int) container.getProperty (IDs::toolbarVerticalMargin, 0);
    const auto w = getWidth(), h = getHeight();
    // Centres the buttons horizontally. In the loop output the view pair sits at the top margin,
    // and the mode pair sits the same margin above the bottom. With s 24, gap 4, top 8 and h 200,
    // the mode pair starts at y 140. Each panel frames two buttons plus padding, with sizes
    // clamped at 0.
    const auto x = (w - s) / 2;
    const auto panel = [&] (int y) { return juce::Rectangle<int> (x - pad, y - pad, juce::jmax (0, s + 2 * pad), juce::jmax (0, 2 * s + gap + 2 * pad)); };
    // Both panels are cleared first, so a pair that is not placed leaves an empty panel, which
    // paint skips.
    upperPanel = lowerPanel = {};

    if (outputMode == 0)
    {
        gridViewButton->setBounds (x, top, s, s);
        pitchSlidersViewButton->setBounds (x, top + s + gap, s, s);
        upperPanel = panel (top);
        if (! pitchSlidersViewButton->getToggleState())
        {
            const auto y2 = h - (2 * s + gap + top);
            editModeButton->setBounds (x, y2, s, s);
            muteModeButton->setBounds (x, y2 + s + gap, s, s);
            lowerPanel = panel (y2);
        }
    }
    else
    {
        // In the melody output its pair is centred vertically.
        const auto y = (h - (2 * s + gap)) / 2;
        melodyEditButton->setBounds (x, y, s, s);
        fixedPhraseButton->setBounds (x, y + s + gap, s, s);
        lowerPanel = panel (y);
    }
}

void GridToolbarComponent::paint (juce::Graphics& g)
{
    const auto container = style->tree.getChildWithName (IDs::GridContainer);
    // The hex defaults apply when the Style tree lacks the property, and any '#' is stripped
    // before parsing.
    const auto fill = juce::Colour::fromString (container.getProperty (IDs::toolbarPanelColour, "ff1a1d21").toString().removeCharacters ("#"));
    const auto outline = juce::Colour::fromString (container.getProperty (IDs::outlineColour, "ff323840").toString().removeCharacters ("#"));
    const auto corner = (float) container.getProperty (IDs::toolbarPanelCornerSize, 0.0);
    const auto thickness = (float) container.getProperty (IDs::outlineThickness, 0.0);

    const auto drawPanel = [&] (juce::Rectangle<int> area)
    {
        if (area.isEmpty())
            return;
        g.setColour (fill);
        g.fillRoundedRectangle (area.toFloat(), corner);
        g.setColour (outline);
        g.drawRoundedRectangle (area.toFloat(), corner, thickness);
    };
    // The upper panel belongs to the view pair, which exists only in the loop output.
    if (outputMode == 0)
        drawPanel (upperPanel);
    drawPanel (lowerPanel);
}
