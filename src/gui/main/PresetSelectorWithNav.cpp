/*
 * Builds the preset list and the arrow buttons beside it. The list refreshes itself when its
 * pop-up opens. showLoadedPreset records the loaded preset, and showPopup and indexOfPreset read
 * that record to pick its entry over a namesake. Ids follow list order, so a factory entry and a
 * user entry with the same text are told apart by id.
 */
#include "PresetSelectorWithNav.h"

#include "BinaryData.h"
#include "gui/framework/Style.h"
#include "music/StyleIdentifiers.h"
#include "processor/PresetStorage.h"

namespace
{
int countItemsWithIds (const juce::ComboBox& box)
{
    return box.getNumItems(); // separators have no id and are not counted
}

// Numbering continues from the entries already present. With three factory presets, those get ids
// 1 to 3, and the first user preset after the separator gets id 4.
void addWithFollowingIds (juce::ComboBox& box, const juce::StringArray& names)
{
    int nextId = countItemsWithIds (box) + 1;
    for (const auto& name : names)
        box.addItem (name, nextId++);
}

// "Funk *" and "Funk * " both give "Funk".
juce::String withoutDirtyMark (juce::String name)
{
    name = name.trimEnd();
    if (name.endsWith (" *"))
        name = name.dropLastCharacters (2);
    return name;
}

// White in the SVG is repainted in the given colour. Data that cannot be parsed gives null, which
// is passed on as is.
std::unique_ptr<juce::Drawable> makeIcon (const char* svgText, int svgSize, juce::Colour colour)
{
    auto drawable = juce::Drawable::createFromImageData (svgText, (size_t) svgSize);
    if (drawable != nullptr)
        drawable->replaceColour (juce::Colours::white, colour);
    return drawable;
}
} // namespace

// Clearing without notification keeps a rebuild from reporting a change. The separator is added
// only when user presets follow, so the list never ends on one.
void PresetComboBox::refreshPresets()
{
    clear (juce::dontSendNotification);
    addWithFollowingIds (*this, getFactoryPresetNames());

    if (const auto userNames = getUserPresetNames(); ! userNames.isEmpty())
    {
        addSeparator();
        addWithFollowingIds (*this, userNames);
    }
}

void PresetComboBox::showPopup()
{
    const auto shown = getText();
    // The box shows the loaded preset only when its text is exactly the recorded name, with " *"
    // appended when modified. A typed text or a pick in flight does not count.
    const auto showsLoaded = loaded.name.isNotEmpty() && shown == (loaded.modified ? loaded.name + " *" : loaded.name);
    // The rebuild clears the text, so the selection has to be set again below.
    refreshPresets();

    // The pop-up ticks the selected entry: the one loaded, or none.
    if (const auto loadedId = showsLoaded ? findEntryId (loaded.name, loaded.userPreset) : 0; loadedId > 0)
        setSelectedId (loadedId, juce::dontSendNotification);
    else
        setText ({}, juce::dontSendNotification);

    // The pop-up is built from the selection set just above. Afterwards the earlier text is put
    // back when nothing matched or when the preset is modified, so the box looks as it did before
    // opening.
    juce::ComboBox::showPopup();

    // A modified preset stays unselected: choosing its entry is a change, and reloads it.
    if (getSelectedId() == 0 || (showsLoaded && loaded.modified))
        setText (shown, juce::dontSendNotification);
}

void PresetComboBox::showLoadedPreset (const juce::String& name, bool modified, bool userPreset)
{
    // This is recorded even for an empty name, so showPopup and indexOfPreset never use a preset
    // shown earlier.
    loaded = { name, modified, userPreset };

    if (name.isEmpty())
    {
        setText ({}, juce::dontSendNotification);
        return;
    }

    auto id = findEntryId (name, userPreset);

    // Saved since the list was built: list it now, once, rather than show the factory namesake.
    if (id == 0 && userPreset && relistedFor != name)
    {
        // One rebuild per name. If "Mine" is still missing after it, later calls for "Mine" show
        // the text without rebuilding again, until some entry is found.
        relistedFor = name;
        refreshPresets();
        id = findEntryId (name, userPreset);
    }
    else if (id > 0)
    {
        // Once any entry is found, the guard is cleared, so a later save under the same name can
        // trigger another rebuild.
        relistedFor = {};
    }

    if (modified)
        setText (name + " *", juce::dontSendNotification);
    else if (id > 0)
        setSelectedId (id, juce::dontSendNotification);
    else
        setText (name, juce::dontSendNotification);
}

int PresetComboBox::findEntryId (const juce::String& name, bool userPreset) const
{
    // Factory entries hold ids 1 to the factory count, so an id above the count marks a user
    // entry. With 3 factory presets, id 4 counts as user and id 3 as factory.
    const auto numFactoryPresets = getFactoryPresetNames().size();

    for (int i = 0; i < getNumItems(); ++i)
        if (const auto id = getItemId (i); getItemText (i) == name && (id > numFactoryPresets) == userPreset)
            return id;

    return 0;
}

int PresetComboBox::indexOfPreset (const juce::String& presetName) const
{
    const auto name = withoutDirtyMark (presetName);
    if (name.isEmpty())
        return -1;

    // The loaded preset resolves to the entry it actually came from. Other names fall through to
    // the first entry with that text, which is a factory one whenever both exist.
    if (name == loaded.name)
        if (const auto id = findEntryId (name, loaded.userPreset); id > 0)
            return indexOfItemId (id);

    for (int i = 0; i < getNumItems(); ++i)
        if (getItemText (i) == name)
            return i;
    return -1;
}

PresetSelectorWithNav::PresetSelectorWithNav() : style (Style::getInstance())
{
    // Filled once here, so arrows and lookups have entries before the first pop-up opens.
    comboBox.refreshPresets();

    setupButton (previousButton, BinaryData::chevron_svg, BinaryData::chevron_svgSize);
    previousButton.onClick = [this] { if (onPreviousPreset) onPreviousPreset(); };
    addAndMakeVisible (previousButton);

    setupButton (nextButton, BinaryData::nextChevron_svg, BinaryData::nextChevron_svgSize);
    nextButton.onClick = [this] { if (onNextPreset) onNextPreset(); };
    addAndMakeVisible (nextButton);

    comboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    comboBox.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (comboBox);
}

void PresetSelectorWithNav::setupButton (juce::DrawableButton& button, const char* svgText, int svgSize)
{
    const auto colour = style->getColour (IDs::highlightedBackgroundColour);
    // The darken amount is read once from the style tree and baked into the state lambda below.
    const auto darkenAmount = (float) (double) style->tree.getChildWithName (IDs::MainComponent).getProperty (IDs::iconHoverDarkenAmount);

    auto normal = makeIcon (svgText, svgSize, colour);
    button.setImages (normal.get());
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // An image-on-background button paints the text-button background: keep it clear, so the
    // chevrons sit on the selector's own box.
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);

    // The darker icon while hovered or pressed; the button copies the drawable it is given.
    button.onStateChange = [&button, svgText, svgSize, colour, darkenAmount]
    {
        const bool active = button.getState() != juce::Button::buttonNormal;
        auto icon = makeIcon (svgText, svgSize, active ? colour.darker (darkenAmount) : colour);
        button.setImages (icon.get());
    };
}

void PresetSelectorWithNav::paint (juce::Graphics& g)
{
    // The combo box and buttons are transparent, so this rounded fill is the visible box behind
    // all three.
    const auto cornerSize = (float) (double) style->tree.getChildWithName (IDs::LookAndFeel).getProperty (IDs::cornerSize);
    g.setColour (style->getColour (IDs::comboBoxBackgroundColour));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
}

void PresetSelectorWithNav::resized()
{
    const auto section = style->tree.getChildWithName (IDs::MainComponent);
    const int padding = section.getProperty (IDs::presetNavButtonPadding);
    const int buttonWidth = section.getProperty (IDs::presetNavButtonWidth);
    const int gap = section.getProperty (IDs::presetNavButtonGap);

    // With padding 4, button width 20 and gap 2, the arrows take x 4 to 24 and 26 to 46, and the
    // combo box starts at 50.
    auto area = getLocalBounds();
    area.removeFromLeft (padding);
    previousButton.setBounds (area.removeFromLeft (buttonWidth));
    area.removeFromLeft (gap);
    nextButton.setBounds (area.removeFromLeft (buttonWidth));
    area.removeFromLeft (padding);
    comboBox.setBounds (area);
}
