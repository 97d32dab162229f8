#pragma once

#include "gui/framework/StatusMessageSource.h"
#include "processor/APVTS.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class Style;

// The narrow column of icon buttons beside the grid: view (grid or pitch sliders) and edit mode
// (edit or mute) for the loop output, edit or fixed phrase for the melody output. It keeps each
// pair behaving like radio buttons and reports clicks; the grid container acts on them.
// Message thread only.
class GridToolbarComponent : public juce::Component
{
public:
    explicit GridToolbarComponent (APVTS& parameterState);
    ~GridToolbarComponent() override;

    class CustomDrawableButton : public juce::DrawableButton, public StatusMessageSource
    {
    public:
        CustomDrawableButton (const juce::String& name, APVTS& parameterState);
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        juce::String getStatusMessage() const override { return statusText; }

        APVTS* parameters;
        juce::String statusText;
    };

    void setupButton (std::unique_ptr<CustomDrawableButton>& button, const char* name, const char* svgData, size_t svgSize);
    void setMelodyOutput (int mode);
    void updatePhraseModeButtons();

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (bool)> onMuteClicked, onEditClicked, onMelodyEditClicked, onFixedPhraseClicked,
        onPitchSlidersClicked, onGridClicked;

    CustomDrawableButton& getButton (const juce::String& name) const;
    int getOutputMode() const noexcept { return outputMode; }

private:
    void buttonClicked (CustomDrawableButton& button);
    void rememberActiveMode();
    bool phraseModeFlags (bool& fixEnding, bool& fixBeginning, bool& direct) const;
    static void call (const std::function<void (bool)>& callback, bool state);

    APVTS& apvts;
    int outputMode = 0;
    bool lastFixEnding = false, lastFixBeginning = false, lastDirect = false;
    juce::String lastPhraseModeName;
    int rememberedLoopMode = 0;
    int rememberedMelodyMode = 0;
    std::unique_ptr<CustomDrawableButton> muteModeButton, editModeButton, gridViewButton, pitchSlidersViewButton;
    juce::Rectangle<int> upperPanel, lowerPanel;
    std::unique_ptr<CustomDrawableButton> melodyEditButton, fixedPhraseButton;
    std::shared_ptr<Style> style;
    juce::ValueTree toolbarStyle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridToolbarComponent)
};
