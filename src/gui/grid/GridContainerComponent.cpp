/*
 * Hosts the grid and its toolbar, wires the toolbar buttons to grid edit modes and pitch-slider
 * visibility, and carries grid edits back to the processor. Grid edits arrive in
 * changeListenerCallback, which writes the markers to the parameter tree and the cells and
 * displacement to the shared state, then reloads the grid from what was stored. Two
 * ValueTreeChangeCallbacks follow the shared state and the parameter tree. They are rebuilt when
 * the processor reports a sync-state change. The temporary state's two adjustment flags are set
 * with the fixed-phrase button and cleared by the melody edit button, on leaving melody output,
 * and on destruction.
 */
#include "gui/grid/GridContainerComponent.h"

#include "engine/ValueTreeChangeCallback.h"
#include "gui/framework/Style.h"
#include "gui/grid/PhraseModeReader.h"
#include "music/Identifiers.h"
#include "music/StyleIdentifiers.h"
#include "processor/Parameters.h"

#include <cmath>

namespace
{
juce::RangedAudioParameter& phraseModeParameter (CorvalinAudioProcessor& processor)
{
    // Checked only by jassert; the constructor's attachment binds to whatever this returns.
    auto* parameter = processor.parameterState.getParameter ("phraseMode");
    jassert (parameter != nullptr);
    return *parameter;
}
} // namespace

// Whenever the phraseMode parameter changes, the attachment refreshes the toolbar's phrase mode
// buttons.
GridContainerComponent::GridContainerComponent (CorvalinAudioProcessor& p)
    : processor (p), grid (p, p.temporaryState), toolbar (p.parameterState), style (Style::getInstance()),
      phraseModeAttachment (phraseModeParameter (p), [this] (float) { toolbar.updatePhraseModeButtons(); }, nullptr)
{
    containerStyle = style->tree.getChildWithName (IDs::GridContainer);
    addAndMakeVisible (grid);
    addAndMakeVisible (toolbar);
    toolbar.resized();

    grid.addChangeListener (this);
    setupCallbacks();
    setupSharedStateCallback();

    auto& state = processor.parameterState.state;
    // Read before showStoredView, which leaves the view alone in melody output.
    lastMelodyOutput = (bool) state.getProperty (IDs::melodyOutput, false);
    showStoredView();

    // Registered last, once both callbacks exist for instanceSyncStateChanged to replace.
    processor.addSyncStateListener (this);
}

GridContainerComponent::~GridContainerComponent()
{
    // The listeners and callbacks are dropped before the members their lambdas reach go away.
    processor.removeSyncStateListener (this);
    grid.removeChangeListener (this);
    sharedStateCallback.reset();
    parameterStateCallback.reset();
    // A marker placement in progress ends with the editor.
    setAdjustmentFlags (false);
}

void GridContainerComponent::showStoredView()
{
    // The pitch-slider view belongs to the loop output; in melody output the grid stays.
    if (lastMelodyOutput)
        return;

    const auto sliders = (bool) processor.parameterState.state.getProperty (IDs::pitchSlidersVisibility, false);
    auto& sliderButton = toolbar.getButton ("pitchSliders");
    // When the button already shows the stored view nothing happens, so repeated tree changes do
    // not lay the toolbar out again.
    if (sliderButton.getToggleState() == sliders)
        return;

    auto& gridButton = toolbar.getButton ("grid");
    sliderButton.setToggleState (sliders, juce::dontSendNotification);
    gridButton.setToggleState (! sliders, juce::dontSendNotification);
    // Edit and mute are hidden in the slider view and shown in the grid view.
    toolbar.getButton ("edit").setVisible (! sliders);
    toolbar.getButton ("mute").setVisible (! sliders);
    sliderButton.repaint();
    gridButton.repaint();
    // This runs the handler set in setupCallbacks, which writes the flag to the tree and lays out
    // the container for the chosen view.
    if (toolbar.onPitchSlidersClicked)
        toolbar.onPitchSlidersClicked (sliders);
    toolbar.resized();
    toolbar.repaint();
}

void GridContainerComponent::setAdjustmentFlags (bool active)
{
    processor.temporaryState.setProperty (IDs::phraseBeginningAdjustmentActive, active, nullptr);
    processor.temporaryState.setProperty (IDs::phraseEndingAdjustmentActive, active, nullptr);
}

void GridContainerComponent::setupSharedStateCallback()
{
    // The SafePointer lets both callbacks return quietly once the container is gone.
    juce::Component::SafePointer<GridContainerComponent> safe (this);
    sharedStateCallback = std::make_unique<ValueTreeChangeCallback> (
        processor.getSharedState().state,
        [safe]
        {
            if (safe == nullptr)
                return;
            safe->toolbar.updatePhraseModeButtons();
            safe->resized();
        },
        true);

    parameterStateCallback = std::make_unique<ValueTreeChangeCallback> (
        processor.parameterState.state,
        [safe]
        {
            if (safe == nullptr)
                return;
            auto& self = *safe;
            const auto melody = (bool) self.processor.parameterState.state.getProperty (IDs::melodyOutput, false);
            if (self.lastMelodyOutput && ! melody)
            {
                // Leaving the melody: no marker placement may stay armed.
                self.grid.setPhraseBeginningAdjustment (false);
                self.grid.setPhraseEndingAdjustment (false);
                self.setAdjustmentFlags (false);
            }
            self.lastMelodyOutput = melody;
            // Each parameter-tree change pushes the current output type to the toolbar, even when
            // it did not change.
            self.toolbar.setMelodyOutput (melody ? 1 : 0);
            self.toolbar.updatePhraseModeButtons();
            // A restored state brings its own view along.
            self.showStoredView();
            self.resized();
        },
        true);
}

void GridContainerComponent::instanceSyncStateChanged()
{
    // Both callbacks are rebuilt, so they watch the tree that getSharedState returns now.
    setupSharedStateCallback();
}

void GridContainerComponent::fixedPhraseClicked (bool on)
{
    if (on)
    {
        if (const auto* mode = currentPhraseMode (processor.parameterState))
        {
            // When a phrase mode fixes both ends, the beginning wins. With no phrase mode neither
            // adjustment is armed, but the flags below are still written.
            if (mode->fixBeginning)
            {
                grid.setEditMode (GridComponent::phraseBeginningMode);
                grid.setPhraseBeginningAdjustment (true);
                grid.setPhraseEndingAdjustment (false);
            }
            else if (mode->fixEnding)
            {
                grid.setEditMode (GridComponent::phraseEndingMode);
                grid.setPhraseEndingAdjustment (true);
                grid.setPhraseBeginningAdjustment (false);
            }
        }
    }
    else
    {
        grid.setPhraseBeginningAdjustment (false);
        grid.setPhraseEndingAdjustment (false);
    }
    // The temporary-state flags follow the button even when no mode matched.
    setAdjustmentFlags (on);
}

void GridContainerComponent::setupCallbacks()
{
    grid.onDivisionPitchClicked = [this] (int division) { toggleDivisionNote (division); };
    toolbar.onFixedPhraseClicked = [this] (bool on) { fixedPhraseClicked (on); };
    toolbar.onMelodyEditClicked = [this] (bool on)
    {
        // Only switching the button on resets the grid to cell editing and disarms both markers.
        if (! on)
            return;
        grid.setEditMode (GridComponent::cellsMode);
        grid.setPhraseBeginningAdjustment (false);
        grid.setPhraseEndingAdjustment (false);
        setAdjustmentFlags (false);
    };
    toolbar.onEditClicked = [this] (bool on) { if (on) grid.setEditMode (GridComponent::cellsMode); };
    toolbar.onMuteClicked = [this] (bool on) { if (on) grid.setEditMode (GridComponent::muteMode); };
    toolbar.onPitchSlidersClicked = [this] (bool visible)
    {
        processor.parameterState.state.setProperty (IDs::pitchSlidersVisibility, visible, nullptr);
        resized();
    };
    toolbar.onGridClicked = [this] (bool on)
    {
        // The grid is now the stored view: a stale slider flag would bring the sliders back at the
        // next write of the tree and in the next editor.
        if (on)
            processor.parameterState.state.setProperty (IDs::pitchSlidersVisibility, false, nullptr);
        resized();
    };
    grid.divisionPitchSliders.onDivisionValueDragged = [this] (int division, float value)
    {
        // Indices outside the engine's array and non-finite values are ignored. The value is
        // clamped to 0..1 and stored with exchange, outside engineMutex.
        if (division < 0 || division >= (int) processor.engine.oneShotDivisionPitch.size() || ! std::isfinite (value))
            return;
        processor.engine.oneShotDivisionPitch[(size_t) division].exchange (juce::jlimit (0.0f, 1.0f, value));
    };
    // The grid starts in cell editing.
    grid.setEditMode (GridComponent::cellsMode);
    grid.onStatusMessage = [this] (bool show, const juce::String& text)
    {
        if (onStatusMessage)
            onStatusMessage (show, text);
    };
}

void GridContainerComponent::refreshPitchSliderStates()
{
    // Empty divisions come from the engine and mutes from the parameter state, and the sliders
    // redraw from both.
    grid.divisionPitchSliders.setDivisionStates (processor.engine.getEmptyDivisions(), getMutedColumns (processor.parameterState));
    grid.updateDivisionPitchSliders();
}

void GridContainerComponent::followPlayhead (int division, bool playing)
{
    grid.setCurrentDivision (division, playing);
    // While the grid view shows, the playhead moves without refreshing the slider states.
    if (grid.pitchSlidersVisible)
        refreshPitchSliderStates();
}

void GridContainerComponent::toggleDivisionNote (int division)
{
    bool toggled = false;
    {
        // The engine lock is held only for the toggle. The host notification and the slider
        // refresh run after it is released.
        const std::lock_guard<std::mutex> lock (processor.engine.engineMutex);
        toggled = processor.engine.toggleDivisionNote (division);
    }
    // With Generate off the pattern is the frozen one the saved state carries; it lives only in
    // the engine, so no tree change tells the host. While generating, the loop redraws it anyway.
    if (toggled && ! processor.parameters.generate->get())
        processor.savedDataEditedOutsideTrees();
    refreshPitchSliderStates();
}

void GridContainerComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &grid)
        return;
    // A copy is taken because the writes below can run code that replaces grid.gridState.
    const auto copy = grid.gridState;
    // The markers go first. Every write below may run the main window's refresh at once, and that
    // hands the grid the markers the parameter tree holds: written after the pattern, the old
    // ones would land back in the grid and be drawn while the engine plays the new ones.
    auto& state = processor.parameterState.state;
    state.setProperty (IDs::fixedEndingPosition, copy.fixedEndingPosition, nullptr);
    state.setProperty (IDs::fixedBeginningPosition, copy.fixedBeginningPosition, nullptr);
    auto& shared = processor.getSharedState();
    shared.setCellStates (copy.cells);
    shared.setRhythmicDisplacement (copy.rhythmicDisplacement);
    // What was stored is what the engine plays (a write the shared state suppressed stored
    // nothing): the grid shows exactly that.
    grid.takeStoredState();
}

void GridContainerComponent::paint (juce::Graphics& g)
{
    g.setColour (Style::getStateColour (processor.parameterState, "gridContainerBackgroundColour"));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) containerStyle.getProperty (IDs::cornerSize, 0.0));
}

juce::RectangleList<int> GridContainerComponent::getOpaqueAreaInParent() const
{
    juce::RectangleList<int> area;
    // A hidden container or a translucent background claims no opaque area.
    if (! isVisible() || ! Style::getStateColour (processor.parameterState, "gridContainerBackgroundColour").isOpaque())
        return area;
    // The corner radius is rounded up and one more pixel trimmed, so the two bands cover only the
    // solid inside of the rounded shape. For example, corner 6 on 100 by 50 gives 86 by 48 and 98
    // by 36.
    const auto corner = juce::jmax (0, (int) std::ceil ((double) containerStyle.getProperty (IDs::cornerSize, 0.0)));
    const auto bounds = getBounds();
    area.add (bounds.reduced (corner + 1, 1));
    area.add (bounds.reduced (1, corner + 1));
    return area;
}

void GridContainerComponent::resized()
{
    const auto toolbarSection = style->tree.getChildWithName (IDs::GridToolbar);
    const auto gridSection = style->tree.getChildWithName (IDs::GridComponent);
    const auto number = [] (const juce::ValueTree& section, const juce::Identifier& key)
    {
        const auto value = (double) section.getProperty (key, 0.0);
        return std::isfinite (value) ? juce::jlimit (-1.0e6, 1.0e6, value) : 0.0;
    };
    const auto h = getHeight(), w = getWidth();

    // The toolbar is one button wide plus padding on both sides, and spans the full height.
    const auto toolbarWidth = (int) (number (toolbarSection, IDs::buttonSize) + 2.0 * number (containerStyle, IDs::toolbarPanelPadding));
    toolbar.setBounds ((int) number (containerStyle, IDs::toolbarLeftMargin), 0, juce::jmax (0, toolbarWidth), h);

    const auto slidersOn = toolbar.getButton ("pitchSliders").getToggleState();
    // Only a change of view does the visibility work, so an ordinary layout skips it.
    if (slidersOn != grid.pitchSlidersVisible)
    {
        grid.pitchSlidersVisible = slidersOn;
        grid.gridCells.setVisible (! slidersOn);
        for (auto* arrow : { &grid.leftButton, &grid.rightButton, &grid.upButton, &grid.downButton })
            arrow->setVisible (! slidersOn && ! grid.claveGroups.empty());
        for (auto& label : grid.rowLabels)
            if (label != nullptr)
                label->setVisible (! slidersOn);
        grid.divisionPitchSliders.setVisible (slidersOn);
        if (slidersOn)
        {
            // Slider values are loaded from the parameters without notification, so showing the
            // strip writes nothing back.
            for (int i = 0; i < DivisionPitchSliders::numSliders; ++i)
                if (auto* value = processor.parameterState.getRawParameterValue (getDivisionPitchParameterId (i)))
                    if (std::isfinite (value->load()))
                        grid.divisionPitchSliders.getSlider (i).setValue (value->load(), juce::dontSendNotification);
            refreshPitchSliderStates();
            grid.divisionPitchSliders.updateValueLabel();
        }
        grid.resized();
        grid.repaint();
    }

    const auto a = (int) (number (gridSection, IDs::accentIndicatorSpacing) + 2.0 * number (gridSection, IDs::accentIndicatorThickness) + 2.0);
    // r adds up the grid's own layout heights: the accent row, six rows, two button-and-margin
    // pairs and 10 px. For example, a 12, cell 30, margin 5 and button 20 give 12 + 180 + 50 + 10
    // = 252.
    const auto r = a + 6 * juce::roundToInt (grid.cellHeight)
                 + (int) (2.0 * (number (gridSection, IDs::buttonVerticalMargin) + number (gridSection, IDs::buttonSize))) + 10;
    // The grid is centred vertically in the container and then moved down by gridTopOffset.
    grid.setBounds (0, (int) number (containerStyle, IDs::gridTopOffset) + (h - r) / 2, w, r);
}
