#pragma once

#include "gui/framework/AccessibleMusicComboBox.h"
#include "gui/framework/AttributedLabel.h"
#include "gui/framework/CustomLookAndFeel.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/framework/ShortLongTextComboBox.h"
#include "gui/framework/StatusMessageWrapper.h"
#include "processor/CorvalinAudioProcessor.h"

#include <functional>
#include <memory>

class Style;
class UIFonts;

// The editor's content, laid out at 800 x 640 and scaled by the editor: background, title and
// preset line, tonic and divisions selectors, the settings button and the status line.
class MainComponent : public juce::Component,
                      public CorvalinAudioProcessor::SyncStateListener,
                      private juce::ValueTree::Listener
{
public:
    explicit MainComponent (CorvalinAudioProcessor& processor);
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    void instanceSyncStateChanged() override;

    // Shows a dialog over the main window; a dialog shown earlier is closed first.
    void showOverlay (std::unique_ptr<Dialog::Overlay> overlay);
    void showSettingsDialog();

    Dialog::Overlay* getOverlay() const noexcept { return overlay.get(); }
    CustomLookAndFeel& getMainLookAndFeel() noexcept { return lookAndFeel; }
    ShortLongTextComboBox::ShortLongTextLookAndFeel& getDivisionsLookAndFeel() noexcept { return divisionsSelector.getShortLongLookAndFeel(); }
    const AttributedLabel& getStatusLine() const noexcept { return statusLine; }

    // Set by the owner; called (on a later message-loop turn) when the instance's colour
    // scheme has changed.
    std::function<void()> onColourSchemeChanged;
    bool aboutDialogOpen = false;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void attachToSharedState();
    void refreshFromSharedState();
    void showStatusMessage (const juce::String& text, juce::Component* source);

    CorvalinAudioProcessor& processor;
    std::shared_ptr<Style> style;
    std::shared_ptr<UIFonts> fonts;
    CustomLookAndFeel lookAndFeel;
    // Listeners sit on the owners' own tree objects, so they follow when a load redirects them.
    juce::ValueTree& parameterTree;
    SharedState* listenedSharedState = nullptr;
    juce::String colourScheme;

    juce::Label titleLabel;
    juce::Label presetLabel;
    juce::Label tonicLabel;
    corvalin::AccessibleMusicComboBox tonicSelector;
    juce::Label divisionsLabel;
    StatusMessageWrapper<DivisionComboBox> divisionsSelector;
    StatusMessageWrapper<juce::TextButton> settingsButton { "Settings" };
    AttributedLabel statusLine;

    juce::Component::SafePointer<juce::Component> hoveredComponent;
    juce::String shownStatusText;
    juce::WeakReference<Dialog::Overlay> overlay;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
