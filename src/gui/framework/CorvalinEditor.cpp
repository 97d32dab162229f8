/*
 * Hosts the main component at a fixed logical size and scales it with a transform to match the
 * editor's width. The resulting factor is stored in the processor's state, so reopening the editor
 * restores it. A colour-scheme change rebuilds the main component under the new scheme; while it
 * is on screen, a snapshot of the old one is laid over the new one in a CacheOverlay and faded out
 * by the animator, and a timer removes the overlay afterwards. The snapshot is taken at the
 * display's pixel scale, so a change of that scale discards the snapshot and any running fade. The
 * Style and GridColours singletons get their trees before the first main component is built.
 */
#include "CorvalinEditor.h"

#include "DialogOverlay.h"
#include "EmbeddedDocuments.h"
#include "GridColours.h"
#include "KeyboardFocusKeeper.h"
#include "ControlPanelLookAndFeel.h"
#include "SettingsDialog.h"
#include "SharedDefaultLookAndFeel.h"
#include "Style.h"
#include "gui/main/MainComponent.h"
#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"

#include <cmath>

namespace
{
const juce::Identifier colourSchemesSection { "ColourSchemes" };
const juce::Identifier burntOrange { "BurntOrange" };
const juce::Identifier transitionSection { "ColourSchemeTransition" };

// Beyond this a stored factor is taken as garbage rather than as a wish for a huge window.
constexpr double largestSensibleFactor = 10.0;
} // namespace

// Shows the picture of the old main window while it fades out over the new one.
class CorvalinEditor::CacheOverlay : public juce::Component
{
public:
    // The overlay keeps a reference to the editor's snapshot member, so reassigning the snapshot
    // changes what it shows.
    explicit CacheOverlay (const juce::Image& imageToShow) : image (imageToShow) {}

    void paint (juce::Graphics& g) override
    {
        // An emptied snapshot draws nothing. Otherwise the image, taken at physical pixel scale,
        // is stretched to the overlay's logical size.
        if (image.getWidth() > 0 && image.getHeight() > 0)
            g.drawImageTransformed (image, juce::AffineTransform::scale ((float) getWidth() / (float) image.getWidth(),
                                                                         (float) getHeight() / (float) image.getHeight()));
    }

private:
    const juce::Image& image;
};

CorvalinEditor::CorvalinEditor (CorvalinAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      styleDocument (parseStyleDocument()),
      gridColoursDocument (parseGridColoursDocument()),
      style (Style::getInstance()),
      gridColours (GridColours::getInstance()),
      processor (p)
{
    // BurntOrange, if present, is loaded first, and then the scheme stored in the processor's
    // state is applied.
    style->tree = styleDocument.getChildWithName (IDs::Style);
    if (const auto defaultScheme = style->tree.getChildWithName (colourSchemesSection).getChildWithName (burntOrange); defaultScheme.isValid())
        style->loadColourScheme (defaultScheme);

    gridColours->tree = gridColoursDocument;
    style->setColourScheme (processor.parameterState.getColourScheme());

    // Plain labels, text editors and alerts draw with our fonts and look while we are open.
    defaultLookAndFeel = SharedDefaultLookAndFeel::acquire();

    mainComponent = buildMainComponent();
    addAndMakeVisible (*mainComponent);

    // The constrainer limits every later resize, and the opening size below is computed with the
    // same rule.
    setConstrainer (&constrainer);
    setResizable (true, true);

    // The width is rounded, not truncated: a stored factor is a width / 800 that went through a
    // float, and the height comes from the width by the same rule as every later resize, so the
    // editor reopens at exactly the size it was left at and hosts accept that size unchanged.
    scaleFactor = sanitiseScaleFactor (processor.parameterState.state.getProperty (IDs::pluginScaleFactor, scaleFactor));
    // For example, a factor of 1.25 with a logical width of 800 gives 1000, and sizeForWidth then
    // derives the matching height.
    const auto opening = EditorSizeConstrainer::sizeForWidth ((int) std::floor ((double) logicalWidth * scaleFactor + 0.5));
    setSize (opening.getWidth(), opening.getHeight());
    // The main component always keeps the logical size; only its transform changes with the
    // editor's size.
    mainComponent->setBounds (0, 0, logicalWidth, logicalHeight);

    // Remembered so that checkDisplayScale can tell when the window lands on a display with a
    // different scale.
    displayScale = getDisplayScale();
    focusKeeper = std::make_unique<KeyboardFocusKeeper> (*this);
}

juce::Component* CorvalinEditor::getCacheOverlay() const noexcept
{
    return cacheOverlay.get();
}

CorvalinEditor::~CorvalinEditor()
{
    // The focus keeper, timer and animation are stopped before the children they refer to are
    // removed.
    focusKeeper.reset();
    stopTimer();
    if (cacheOverlay != nullptr)
        animator.cancelAnimation (cacheOverlay.get(), false);

    // The window goes before the look-and-feel it draws with.
    removeAllChildren();
    mainComponent.reset();
}

void CorvalinEditor::focusOfChildComponentChanged (FocusChangeType)
{
    if (focusKeeper != nullptr)
        focusKeeper->windowFocusChanged();
}

float CorvalinEditor::sanitiseScaleFactor (double stored)
{
    // Non-finite, non-positive and over-10 values fall back to 1. Anything else is clamped to the
    // constrainer's width range, e.g. if the smallest width were 400, a stored 0.3 would become
    // 0.5.
    if (! std::isfinite (stored) || stored <= 0.0 || stored > largestSensibleFactor)
        return 1.0f;

    // The factors of the smallest and largest widths whose shape meets all four limits.
    const double smallest = (double) EditorSizeConstrainer::smallestWidth() / logicalWidth;
    const double largest = (double) EditorSizeConstrainer::largestWidth() / logicalWidth;
    return (float) juce::jlimit (smallest, largest, stored);
}

std::unique_ptr<MainComponent> CorvalinEditor::buildMainComponent()
{
    auto main = std::make_unique<MainComponent> (processor);

    auto& mainLookAndFeel = main->getMainLookAndFeel();
    // All three look-and-feels put their popups inside the main component and take the editor as
    // their backdrop.
    mainLookAndFeel.popupParentComponent = main.get();
    mainLookAndFeel.backdropComponent = this;

    auto& divisionsLookAndFeel = main->getDivisionsLookAndFeel();
    divisionsLookAndFeel.popupParentComponent = main.get();
    divisionsLookAndFeel.backdropComponent = this;

    auto& controlPanelLookAndFeel = main->getControlPanelLookAndFeel();
    controlPanelLookAndFeel.popupParentComponent = main.get();
    controlPanelLookAndFeel.backdropComponent = this;

    main->onColourSchemeChanged = [this] { applyColourSchemeChange(); };
    return main;
}

void CorvalinEditor::resized()
{
    // Only the width sets the factor; the height is not consulted.
    scaleFactor = (float) getWidth() / (float) logicalWidth;

    if (mainComponent != nullptr)
        mainComponent->setTransform (juce::AffineTransform::scale (scaleFactor));

    // The factor is written on every resize, so the stored value is always the latest width
    // divided by logicalWidth.
    processor.parameterState.state.setProperty (IDs::pluginScaleFactor, (double) scaleFactor, nullptr);
}

void CorvalinEditor::moved()
{
    checkDisplayScale();
}

void CorvalinEditor::parentSizeChanged()
{
    checkDisplayScale();
}

void CorvalinEditor::setScaleFactor (float newScale)
{
    hostScaleFactor = newScale;
    juce::AudioProcessorEditor::setScaleFactor (newScale);
}

float CorvalinEditor::getDisplayScale() const
{
    // A scale of exactly 1 counts as unknown, so each source is tried in turn until one reports
    // something else, and 1 is the final fallback.
    auto usable = [] (double scale) { return scale > 0.0 && scale != 1.0; };

    if (auto* top = getTopLevelComponent(); top != nullptr && top->getWidth() > 0 && top->getHeight() > 0)
    {
        const auto screenBounds = top->getScreenBounds();
        const juce::Displays::Display* best = nullptr;
        int bestOverlap = -1;

        // The display that overlaps the window most wins. Because the test is >=, a later display
        // wins a tie, and a display is still chosen when none overlaps.
        for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        {
            const auto overlap = display.totalArea.getIntersection (screenBounds);
            const int area = overlap.getWidth() * overlap.getHeight();
            if (area >= bestOverlap)
            {
                bestOverlap = area;
                best = &display;
            }
        }

        if (best != nullptr && usable (best->scale))
            return (float) best->scale;
    }

    if (const auto approximate = juce::Component::getApproximateScaleFactorForComponent (this); usable (approximate))
        return approximate;

    if (const auto global = juce::Desktop::getInstance().getGlobalScaleFactor(); usable (global))
        return global;

    if (usable (hostScaleFactor))
        return hostScaleFactor;

    return 1.0f;
}

void CorvalinEditor::checkDisplayScale()
{
    const auto current = getDisplayScale();
    // Differences under 0.01 are ignored, so tiny float differences do not throw the snapshot
    // away.
    if (std::abs (current - displayScale) < 0.01f)
        return;

    displayScale = current;
    // A snapshot or overlay made at the old scale has the wrong pixel density, so both are dropped
    // and any fade ends at once.
    snapshot = {};

    if (cacheOverlay != nullptr)
    {
        animator.cancelAnimation (cacheOverlay.get(), false);
        removeChildComponent (cacheOverlay.get());
        cacheOverlay.reset();
        transitionActive = false;
    }
}

void CorvalinEditor::applyColourSchemeChange()
{
    // With no visible size there is nothing to snapshot, so the scheme is applied and the
    // component rebuilt without a fade.
    if (mainComponent == nullptr || mainComponent->getWidth() <= 0 || mainComponent->getHeight() <= 0)
    {
        style->setColourScheme (processor.parameterState.getColourScheme());
        defaultLookAndFeel->refreshColours();
        recreateMainComponent();
        return;
    }

    // During a running fade the first snapshot is kept, so a quick second change fades from that
    // picture. The snapshot is rendered at display scale × editor scale to match physical pixels.
    if (! transitionActive)
        snapshot = mainComponent->createComponentSnapshot (mainComponent->getLocalBounds(), true, getDisplayScale() * scaleFactor);

    // The overlay goes up before the scheme changes, so the old picture covers the rebuild.
    showCacheOverlayImmediately();

    style->setColourScheme (processor.parameterState.getColourScheme());
    defaultLookAndFeel->refreshColours();

    // The settings dialog lives in the main component, so its open state is read before the
    // rebuild and the dialog is reopened in the new component.
    const bool settingsWereOpen = mainComponent->aboutDialogOpen;
    recreateMainComponent();

    if (settingsWereOpen && mainComponent != nullptr)
    {
        mainComponent->aboutDialogOpen = true;
        mainComponent->showSettingsDialog();
    }

    // Only a shown overlay is faded. When transitions are disabled no overlay exists and the
    // switch happens at once.
    if (cacheOverlay != nullptr && transitionActive)
        startFadeTransition();
}

void CorvalinEditor::showCacheOverlayImmediately()
{
    if (mainComponent == nullptr || ! snapshot.isValid() || transitionActive)
        return;

    // The enabled flag defaults to true. When it is false, the snapshot is dropped and no overlay
    // is made.
    const auto section = style->tree.getChildWithName (transitionSection);
    if (! (bool) section.getProperty ("enabled", true))
    {
        snapshot = {};
        return;
    }

    transitionActive = true;
    if (cacheOverlay != nullptr)
        animator.cancelAnimation (cacheOverlay.get(), false);
    cacheOverlay = std::make_unique<CacheOverlay> (snapshot);
    cacheOverlay->setBounds (getLocalBounds());
    // The overlay is sized to the whole editor, fully opaque at the start and brought to the
    // front, so it covers the main component.
    cacheOverlay->setPaintingIsUnclipped (true);
    cacheOverlay->setOpaque (false);
    addAndMakeVisible (*cacheOverlay);
    cacheOverlay->setAlpha (1.0f);
    cacheOverlay->toFront (false);
}

void CorvalinEditor::startFadeTransition()
{
    ++transitionsStarted;
    const auto section = style->tree.getChildWithName (transitionSection);
    const int duration = (int) section.getProperty ("fadeDurationMs", 250);

    // Fades the alpha to 0 over fadeDurationMs (250 by default) while keeping the overlay's
    // bounds.
    animator.animateComponent (cacheOverlay.get(), cacheOverlay->getBounds(), 0.0f, duration, false, 1.0, 1.0);

    // Owned, so it cannot fire after the editor has gone.
    startTimer (juce::jmax (1, duration + 50));
}

void CorvalinEditor::timerCallback()
{
    // Fires once, about 50 ms after the fade should have finished, and removes the overlay.
    stopTimer();
    endFadeTransition();
}

void CorvalinEditor::endFadeTransition()
{
    if (cacheOverlay != nullptr)
    {
        animator.cancelAnimation (cacheOverlay.get(), false);
        removeChildComponent (cacheOverlay.get());
        cacheOverlay.reset();
    }
    // Drops the old picture once the overlay no longer needs it.
    snapshot = {};
    transitionActive = false;
}

void CorvalinEditor::recreateMainComponent()
{
    auto fresh = buildMainComponent();
    fresh->setBounds (0, 0, logicalWidth, logicalHeight);

    // An overlay in use is taken out first and put back on top afterwards, so the loop that
    // removes the old children spares it.
    const bool keepOverlay = cacheOverlay != nullptr && transitionActive;
    if (keepOverlay)
        removeChildComponent (cacheOverlay.get());

    // Every child except the resizable corner is removed, walking backwards so the indices stay
    // valid. The old main component is destroyed by the move below.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* child = getChildComponent (i); child != resizableCorner.get())
            removeChildComponent (child);

    mainComponent = std::move (fresh);
    addAndMakeVisible (*mainComponent);

    if (keepOverlay)
    {
        addAndMakeVisible (*cacheOverlay);
        cacheOverlay->toFront (false);
    }

    // resized reapplies the current scale transform to the new component and stores the factor
    // again.
    resized();
    repaint();
}
