/*
 * Declares the settings tab component, which shows the processor's instance sync state and offers
 * clipboard copy/paste of its shared state. The tab holds the processor by reference, so the
 * processor must outlive it.
 */
#pragma once

#include "SettingsDialogLookAndFeel.h"
#include "StatusMessageWrapper.h"
#include "processor/CorvalinAudioProcessor.h"

#include <memory>

class Style;
class UIFonts;

// The "Settings" tab: instance sync, and copy/paste of the musical settings via the clipboard.
class SettingsTab : public juce::Component, public CorvalinAudioProcessor::SyncStateListener
{
public:
    explicit SettingsTab (CorvalinAudioProcessor& processor);
    ~SettingsTab() override;

    void resized() override;
    void instanceSyncStateChanged() override;

    juce::ToggleButton& getSyncToggle() noexcept { return syncToggle; }
    juce::TextButton& getCopyButton() noexcept { return copyButton; }
    juce::TextButton& getPasteButton() noexcept { return pasteButton; }

private:
    void updateCopyPasteEnablement();

    CorvalinAudioProcessor& processor;
    // Declared before syncToggle, so it is destroyed after the toggle that uses it.
    SettingsDialogLookAndFeel tickBoxLookAndFeel;
    // Shared ownership keeps the Style instance alive for as long as the tab exists.
    std::shared_ptr<Style> style;
    juce::Label syncLabel;
    StatusToggleButtonWithState syncToggle;
    juce::Label copyPasteLabel;
    StatusMessageWrapper<juce::TextButton> copyButton { "Copy" };
    StatusMessageWrapper<juce::TextButton> pasteButton { "Paste" };
    std::shared_ptr<UIFonts> fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsTab)
};
