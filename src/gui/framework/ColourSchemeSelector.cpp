/*
 * Builds one toggle swatch per child of the style's ColourSchemes section, named by the child's
 * type and filled with its primary colour. The swatches sit in a single row sized by the
 * ColourSchemeSelector metrics. Clicking a swatch records its name, makes it the only toggled
 * swatch and reports the name through onSchemeSelected, while setSelectedScheme changes the
 * toggles without reporting. Metrics are read from the shared Style tree on every paint and
 * layout, so they follow whatever tree the style currently holds.
 */
#include "ColourSchemeSelector.h"

#include "Style.h"

namespace
{
const juce::Identifier selectorSection { "ColourSchemeSelector" };
const juce::Identifier schemesSection { "ColourSchemes" };
const juce::Identifier primaryKey { "primary" };

juce::ValueTree selectorMetrics()
{
    return Style::getInstance()->tree.getChildWithName (selectorSection);
}
} // namespace

ColourSchemeButton::ColourSchemeButton (const juce::String& name, juce::Colour primary)
    : juce::Button (name), schemeName (name), colour (primary), style (Style::getInstance())
{
}

void ColourSchemeButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto metrics = style->tree.getChildWithName (selectorSection);
    // The double cast goes through the var's numeric conversion, and a missing property gives the
    // defaults 2 and 1.
    const auto cornerSize = (float) (double) metrics.getProperty ("cornerSize", 2);
    const auto borderThickness = (float) (double) metrics.getProperty ("borderThickness", 1);

    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (colour);
    g.fillRoundedRectangle (r, cornerSize);

    // The toggled state is checked before hover, so a selected swatch keeps its border colour
    // while the mouse is over it.
    const auto border = getToggleState() ? juce::Colour (0xffffffff)
                      : highlighted     ? juce::Colour (0xffd3d3d3)
                                        : juce::Colour (0x4c000000);
    g.setColour (border);
    g.drawRoundedRectangle (r, cornerSize, borderThickness);
}

// BurntOrange is the initial selection. If no scheme has that name, no swatch starts toggled.
ColourSchemeSelector::ColourSchemeSelector() : selectedScheme ("BurntOrange"), style (Style::getInstance())
{
    createSchemeButtons();
}

ColourSchemeSelector::~ColourSchemeSelector() = default;

void ColourSchemeSelector::createSchemeButtons()
{
    // Clearing destroys any earlier buttons, which also removes them from this component.
    buttons.clear();

    for (const auto& scheme : style->tree.getChildWithName (schemesSection))
    {
        const auto name = scheme.getType().toString();
        auto button = std::make_unique<ColourSchemeButton> (name, juce::Colour::fromString (scheme.getProperty (primaryKey).toString()));
        button->setClickingTogglesState (true);
        button->setRadioGroupId (1);
        // The lambda keeps a raw pointer to its own button, which stays valid because the button
        // owns the lambda through its onClick and both are destroyed together.
        button->onClick = [this, b = button.get()] { schemeClicked (*b); };
        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }

    for (auto& b : buttons)
        b->setToggleState (b->schemeName == selectedScheme, juce::dontSendNotification);
}

void ColourSchemeSelector::schemeClicked (ColourSchemeButton& clicked)
{
    selectedScheme = clicked.schemeName;
    // Toggle states are set explicitly with dontSendNotification, so this change does not fire
    // onClick again and recurse into schemeClicked.
    for (auto& b : buttons)
        b->setToggleState (b.get() == &clicked, juce::dontSendNotification);

    if (onSchemeSelected)
        onSchemeSelected (selectedScheme);
}

void ColourSchemeSelector::setSelectedScheme (const juce::String& name)
{
    selectedScheme = name;
    for (auto& b : buttons)
        b->setToggleState (b->schemeName == name, juce::dontSendNotification);
}

juce::Rectangle<int> ColourSchemeSelector::getContentBounds() const
{
    const auto metrics = selectorMetrics();
    const int width = (int) metrics.getProperty ("buttonWidth", 16);
    const int height = (int) metrics.getProperty ("buttonHeight", 16);
    const int spacing = (int) metrics.getProperty ("buttonSpacing", 4);
    const int count = (int) buttons.size();
    // For example, three buttons 16 wide with spacing 4 give 3*16 + 2*4 = 56 by 16. With no
    // buttons the result is an empty rectangle.
    return { 0, 0, count > 0 ? count * width + (count - 1) * spacing : 0, count > 0 ? height : 0 };
}

void ColourSchemeSelector::resized()
{
    if (buttons.empty())
        return;

    const auto metrics = selectorMetrics();
    const int width = (int) metrics.getProperty ("buttonWidth", 16);
    const int height = (int) metrics.getProperty ("buttonHeight", 16);
    const int spacing = (int) metrics.getProperty ("buttonSpacing", 4);

    // Buttons are placed from x = 0 in steps of width + spacing and centred vertically. The
    // selector's own width is not consulted, so a selector narrower than getContentBounds clips
    // the last swatches.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds ((int) i * (width + spacing), (getHeight() - height) / 2, width, height);
}
