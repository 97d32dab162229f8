#pragma once

#include "gui/framework/StatusMessageSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class Style;

// The preset list: the factory presets, then, when there are any, a separator and the user's
// presets in the order the folder lists them. The list is rebuilt each time the pop-up opens.
class PresetComboBox : public juce::ComboBox, public StatusMessageSource
{
public:
    PresetComboBox() : juce::ComboBox (juce::String()) {}

    void refreshPresets();
    // Ticks the loaded preset's entry, but leaves nothing selected while it is modified, so
    // choosing it then reloads it.
    void showPopup() override;
    juce::String getStatusMessage() const override { return "Load and manage *presets*"; }

    // Shows the loaded preset without notification: its own entry selected (of a factory preset
    // and a user file with the same name, the one it came from), or, while modified, its name
    // followed by " *" with nothing selected. An empty name shows nothing.
    void showLoadedPreset (const juce::String& name, bool modified, bool userPreset);

    // Index (among entries with ids) of the entry with this name; a trailing " *" dirty mark is
    // ignored. For the loaded preset's name, its own entry. -1 when the list holds no such entry.
    int indexOfPreset (const juce::String& presetName) const;

private:
    // Id of the entry of that name among the factory presets or among the user's; 0 when none.
    int findEntryId (const juce::String& name, bool userPreset) const;

    // What showLoadedPreset was last told.
    struct Loaded
    {
        juce::String name;
        bool modified = false;
        bool userPreset = false;
    };
    Loaded loaded;
    // The list was rebuilt for this user preset, which it lacked (saved since the last rebuild).
    juce::String relistedFor;
};

// The preset combo box with a previous and a next arrow to its left.
class PresetSelectorWithNav : public juce::Component, public StatusMessageSource
{
public:
    PresetSelectorWithNav();

    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getStatusMessage() const override { return "Load and manage *presets*"; }

    std::function<void()> onPreviousPreset;
    std::function<void()> onNextPreset;

    juce::DrawableButton previousButton { "Prev", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton nextButton { "Next", juce::DrawableButton::ImageOnButtonBackground };
    PresetComboBox comboBox;

private:
    void setupButton (juce::DrawableButton& button, const char* svgText, int svgSize);

    std::shared_ptr<Style> style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSelectorWithNav)
};
