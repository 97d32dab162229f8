#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class Style;

// One square swatch filled with a scheme's primary colour.
class ColourSchemeButton : public juce::Button
{
public:
    ColourSchemeButton (const juce::String& name, juce::Colour primary);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    const juce::String schemeName;
    const juce::Colour colour;

private:
    std::shared_ptr<Style> style;
};

// A row of swatches, one per colour scheme of the style document; it only reports the
// chosen name, its owner stores it.
class ColourSchemeSelector : public juce::Component
{
public:
    ColourSchemeSelector();
    ~ColourSchemeSelector() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    // The size the swatches need: one row of them with their spacing.
    juce::Rectangle<int> getContentBounds() const;

    void setSelectedScheme (const juce::String& name);
    const juce::String& getSelectedScheme() const noexcept { return selectedScheme; }
    const std::vector<std::unique_ptr<ColourSchemeButton>>& getButtons() const noexcept { return buttons; }

    std::function<void (const juce::String&)> onSchemeSelected;

private:
    void createSchemeButtons();
    void schemeClicked (ColourSchemeButton& clicked);

    std::vector<std::unique_ptr<ColourSchemeButton>> buttons;
    juce::String selectedScheme;
    std::shared_ptr<Style> style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSchemeSelector)
};
