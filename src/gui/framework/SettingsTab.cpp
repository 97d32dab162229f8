/*
 * Builds the settings tab from labels, a sync toggle and copy/paste buttons, all bound to the
 * processor. The tab listens to the processor's sync state, so a change made elsewhere updates the
 * toggle and the buttons' enablement. Copy and paste move the shared state through the system
 * clipboard as XML text, and they are enabled only while instance sync is off.
 */
#include "SettingsTab.h"

#include "Dialog.h"
#include "Style.h"
#include "UIFonts.h"
#include "music/Identifiers.h"
#include "processor/SharedState.h"

SettingsTab::SettingsTab (CorvalinAudioProcessor& p)
    : processor (p), style (Style::getInstance()), fonts (UIFonts::getInstance())
{
    // Registered before anything else and removed in the destructor, so the processor never calls
    // back into a destroyed tab.
    processor.addSyncStateListener (this);

    auto setUpLabel = [this] (juce::Label& label, const juce::String& text)
    {
        label.setFont (fonts->regular13Font);
        label.setColour (juce::Label::textColourId, style->getColour ("dialogTextEditorTextColour"));
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredLeft);
        label.setBorderSize ({ 0, 0, 0, 0 });
        addAndMakeVisible (label);
    };

    setUpLabel (syncLabel, "Synchronise with other instances");

    syncToggle.setButtonText ("Instance sync");
    // dontSendNotification keeps onClick from firing, so the initial state is not written back to
    // the processor.
    syncToggle.setToggleState (processor.isInstanceSyncEnabled(), juce::dontSendNotification);
    syncToggle.setLookAndFeel (&tickBoxLookAndFeel);
    syncToggle.setColour (juce::ToggleButton::textColourId, style->getColour ("dialogButtonTextColour"));
    syncToggle.onClick = [this] { processor.setInstanceSyncEnabled (syncToggle.getToggleState()); };
    addAndMakeVisible (syncToggle);

    setUpLabel (copyPasteLabel, "Copy/Paste settings via clipboard");

    Dialog::applyButtonColours (copyButton);
    copyButton.onClick = [this] { juce::SystemClipboard::copyTextToClipboard (processor.getSharedState().toXmlString()); };
    addAndMakeVisible (copyButton);

    Dialog::applyButtonColours (pasteButton);
    pasteButton.onClick = [this] { processor.getSharedState().loadFromXmlString (juce::SystemClipboard::getTextFromClipboard()); };
    addAndMakeVisible (pasteButton);

    // Needed once here, because the listener only fires on later changes.
    updateCopyPasteEnablement();
}

SettingsTab::~SettingsTab()
{
    // Detaches the look-and-feel before teardown, so the toggle holds no pointer to it.
    syncToggle.setLookAndFeel (nullptr);
    processor.removeSyncStateListener (this);
}

void SettingsTab::instanceSyncStateChanged()
{
    syncToggle.setToggleState (processor.isInstanceSyncEnabled(), juce::dontSendNotification);
    updateCopyPasteEnablement();
}

void SettingsTab::updateCopyPasteEnablement()
{
    const bool enabled = ! processor.isInstanceSyncEnabled();
    copyButton.setEnabled (enabled);
    pasteButton.setEnabled (enabled);
}

void SettingsTab::resized()
{
    const auto dialogSection = style->tree.getChildWithName (IDs::Dialog);
    const int m = (int) dialogSection.getProperty ("margin");
    const int t = (int) dialogSection.getProperty ("tabButtonHeight");

    auto area = getLocalBounds();
    // Each take is clamped to the height left, so a short tab gives zero-height rows instead of
    // negative ones.
    auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (juce::jmax (0, height), area.getHeight())); };

    syncLabel.setBounds (take (t));
    take (m);
    // expanded (1) grows the toggle by one pixel on each side beyond its row.
    syncToggle.setBounds (take (t).expanded (1));
    take (m);
    copyPasteLabel.setBounds (take (t));
    take (m);
    auto row = take (t);
    // Both buttons are 70 px wide with a margin-sized gap, each clamped to the width left in the
    // row.
    copyButton.setBounds (row.removeFromLeft (juce::jmin (70, row.getWidth())));
    row.removeFromLeft (juce::jmin (m, row.getWidth()));
    pasteButton.setBounds (row.removeFromLeft (juce::jmin (70, row.getWidth())));
}
