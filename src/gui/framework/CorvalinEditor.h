#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "EditorSizeConstrainer.h"
#include "QueuedXEventDispatcher.h"

#include <memory>

class CorvalinAudioProcessor;
class MainComponent;
class SharedDefaultLookAndFeel;
class Style;
class GridColours;
class KeyboardFocusKeeper;

// The plug-in's editor: a shell that loads the style, scales the 800 x 640 main window to its
// own size at a fixed aspect ratio (EditorSizeConstrainer's rule), remembers the scale, and
// rebuilds the main window behind a fading picture of the old one when the colour scheme changes.
class CorvalinEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit CorvalinEditor (CorvalinAudioProcessor& processor);
    ~CorvalinEditor() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void moved() override;
    void parentSizeChanged() override;
    void setScaleFactor (float newScale) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    void applyColourSchemeChange();
    float getDisplayScale() const;
    void checkDisplayScale();

    // A stored factor that is not a finite number in a sensible range reads as 1; one outside
    // the editor's limits is brought inside them.
    static float sanitiseScaleFactor (double stored);

    MainComponent* getMainComponent() const noexcept { return mainComponent.get(); }
    juce::Component* getCacheOverlay() const noexcept;
    bool isTransitionActive() const noexcept { return transitionActive; }
    int getTransitionsStarted() const noexcept { return transitionsStarted; }
    float getCurrentScaleFactor() const noexcept { return scaleFactor; }
    juce::ComponentBoundsConstrainer& getSizeLimits() noexcept { return constrainer; }

    static constexpr int logicalWidth = 800;
    static constexpr int logicalHeight = 640;

private:
    class CacheOverlay;

    void timerCallback() override;
    void endFadeTransition();
    void recreateMainComponent();
    void showCacheOverlayImmediately();
    void startFadeTransition();
    std::unique_ptr<MainComponent> buildMainComponent();

    float scaleFactor = 1.0f;
    float hostScaleFactor = 1.0f;
    float displayScale = 1.0f;
    EditorSizeConstrainer constrainer;
    juce::ValueTree styleDocument;
    juce::ValueTree gridColoursDocument;
    std::shared_ptr<Style> style;
    std::shared_ptr<GridColours> gridColours;
    std::shared_ptr<SharedDefaultLookAndFeel> defaultLookAndFeel;
    CorvalinAudioProcessor& processor;
    std::unique_ptr<MainComponent> mainComponent;
    juce::Image snapshot;
    std::unique_ptr<CacheOverlay> cacheOverlay;
    std::unique_ptr<KeyboardFocusKeeper> focusKeeper;
    juce::SharedResourcePointer<QueuedXEventDispatcher> queuedXEvents; // one for all open editors
    juce::ComponentAnimator animator;
    bool transitionActive = false;
    int transitionsStarted = 0; // message thread only

    JUCE_DECLARE_WEAK_REFERENCEABLE (CorvalinEditor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvalinEditor)
};
