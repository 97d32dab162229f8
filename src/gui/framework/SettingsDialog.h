#pragma once

#include "ColourSchemeSelector.h"
#include "Dialog.h"

#include <memory>
#include <vector>

class CorvalinAudioProcessor;
class HoverTextButton;

// The settings dialog: tab buttons on the left ("Settings", "Credits", "Help"), the selected
// tab's content on the right and the colour-scheme selector at the foot of the tab column.
class SettingsDialog : public Dialog
{
public:
    explicit SettingsDialog (CorvalinAudioProcessor& processor);
    ~SettingsDialog() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    size_t getNumTabs() const noexcept { return tabContents.size(); }
    juce::Component& getTabContent (size_t index) const { return *tabContents[index]; }
    juce::TextButton& getTabButton (size_t index) const;
    size_t getSelectedTab() const noexcept { return selectedTab; }
    ColourSchemeSelector& getColourSchemeSelector() noexcept { return *colourSchemeSelector; }

private:
    void addTab (const juce::String& name, std::unique_ptr<juce::Component> content);
    void showTab (size_t index);

    std::vector<std::unique_ptr<juce::Component>> tabContents;
    std::vector<std::unique_ptr<HoverTextButton>> tabButtons;
    std::unique_ptr<ColourSchemeSelector> colourSchemeSelector;
    size_t selectedTab = 0;
    CorvalinAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsDialog)
};
