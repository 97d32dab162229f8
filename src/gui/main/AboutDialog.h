#pragma once

#include "gui/framework/Dialog.h"

class CorvalinAudioProcessor;

// The about box: logo, product name, version, build time, notice and credits. It has no
// buttons; a click outside it, Return or Escape closes it.
class AboutDialog : public Dialog
{
public:
    explicit AboutDialog (CorvalinAudioProcessor& processor);
    ~AboutDialog() override;

    void resized() override;

    const juce::Label& getProductLabel() const noexcept { return productLabel; }
    const juce::Label& getVersionLabel() const noexcept { return versionLabel; }
    const juce::Label& getBuildLabel() const noexcept { return buildLabel; }
    const juce::Label& getNoticeLabel() const noexcept { return noticeLabel; }
    const juce::TextEditor& getCreditsEditor() const noexcept { return creditsEditor; }
    const juce::Drawable* getLogo() const noexcept { return logo.get(); }

    // "Built on Dec 14 2026 at 01:02:03": when this code was compiled.
    static juce::String getBuildText();

private:
    CorvalinAudioProcessor& processor;
    std::unique_ptr<juce::Drawable> logo;
    juce::Label productLabel, versionLabel, buildLabel, noticeLabel;
    juce::TextEditor creditsEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutDialog)
};
