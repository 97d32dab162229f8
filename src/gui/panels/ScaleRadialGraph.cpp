/*
 * Shows the current harmony on the pitch-class circle. The scale is the union of all chord tones
 * shifted by the tonic, placed by interval and, when enabled, by the tuning preset's cents.
 * Changes to the shared state tree arrive as async rebuilds. A change of hoveredRow in the
 * temporary state highlights that row's chord, and the output keyboard state lights the sounding
 * notes. When the instance sync state changes, the listeners move to the processor's new shared
 * state. The constructor builds the display before it starts listening, and the destructor removes
 * every listener before cancelling any pending rebuild.
 */
#include "gui/panels/ScaleRadialGraph.h"

#include "engine/ValueTreeChangeCallback.h"
#include "gui/framework/GridColours.h"
#include "gui/framework/Style.h"
#include "gui/framework/TreePropertyWatch.h"
#include "music/HarmonicTypes.h"
#include "music/Identifiers.h"
#include "music/NoteSpelling.h"
#include "music/TuningPresets.h"
#include "processor/SharedState.h"

#include <algorithm>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float halfPi = 1.5707964f;
} // namespace

ScaleRadialGraph::ScaleRadialGraph (CorvalinAudioProcessor& p)
    : processor (p), temporaryState (p.temporaryState)
{
    // Built before any listener is attached, so the first paint already has the set, the angles
    // and the labels.
    updateFromState();
    attachToSharedState();
    processor.outputKeyboardState.addListener (this);
    // Called at once too: a window rebuilt while the pointer rests on a grid row shows its chord.
    // Only the hovered row: the transport mirrored in the same tree changes at every division.
    temporaryStateCallback = std::make_unique<TreePropertyWatch> (temporaryState, std::vector<juce::Identifier> { IDs::hoveredRow },
                                                                  [this] { showHoveredRow(); });
    showHoveredRow();
    processor.addSyncStateListener (this);
}

ScaleRadialGraph::~ScaleRadialGraph()
{
    // Listeners go first, so no callback reaches a half-destroyed object. Then any queued
    // handleAsyncUpdate is cancelled so it cannot run after destruction.
    processor.removeSyncStateListener (this);
    processor.outputKeyboardState.removeListener (this);
    temporaryStateCallback.reset();
    detachFromSharedState();
    cancelPendingUpdate();
}

void ScaleRadialGraph::attachToSharedState()
{
    // Keeping the pointer lets detach remove the listener from the same object, even after the
    // processor has switched to another shared state.
    listenedSharedState = &processor.getSharedState();
    // Both listen on the state object's own tree, so they follow a load that redirects it.
    listenedSharedState->state.addListener (this);
    sharedStateCallback = std::make_unique<ValueTreeChangeCallback> (listenedSharedState->state,
                                                                     [this] { triggerAsyncUpdate(); }, false);
}

void ScaleRadialGraph::detachFromSharedState()
{
    sharedStateCallback.reset();
    if (listenedSharedState != nullptr)
        listenedSharedState->state.removeListener (this);
    listenedSharedState = nullptr;
}

void ScaleRadialGraph::instanceSyncStateChanged()
{
    // Listeners move from the old shared state to the new one, and the display is rebuilt at once
    // rather than asynchronously.
    detachFromSharedState();
    attachToSharedState();
    updateFromState();
}

void ScaleRadialGraph::updateFromState()
{
    const auto& shared = processor.getSharedState();
    const auto tonic = shared.getTonic();

    std::set<int> scale;
    // For example, tonic 2 and a chord {0, 4, 7} contribute {2, 6, 9}. The set merges tones that
    // repeat across chords.
    for (const auto& chord : shared.getChords())
        for (const auto pc : chord)
            scale.insert (toPitchClass (pc + tonic));

    for (int p = 0; p < 12; ++p)
    {
        auto& circle = *circles[(size_t) p];
        circle.inSet = scale.count (p) > 0;
        // Pitch classes outside the scale are hidden and get no spoke or label.
        circle.setVisible (circle.inSet);

        if (! circle.inSet)
            continue;

        circle.angle = getAngleForPitchClass (p);
        circle.label = getNoteName (scale, p);
        // Existing highlights are reapplied, so a rebuild does not drop the hovered or sounding
        // chord's colours.
        const auto entry = highlightColours.find (p);
        setCircleColour (circle, entry != highlightColours.end() ? entry->second : juce::Colour (plainCircleColour));
    }

    placeCircles();
    repaint();
}

float ScaleRadialGraph::getAngleForPitchClass (int pitchClass) const
{
    const auto& shared = processor.getSharedState();
    // Angles depend on the interval above the tonic, so the tonic always sits at 12 o'clock. For
    // example, with tonic 2, pitch class 9 is interval 7, giving 7/12 of a turn.
    const auto interval = toPitchClass (pitchClass - shared.getTonic());
    auto fraction = (float) interval / 12.0f;

    // The cents table replaces the equal fraction only when tuning is on, the preset name is
    // non-empty and the preset is found. For example, 702 cents gives 0.585 instead of 0.583. In
    // every other case the equal division stands.
    if (shared.getTuningEnabled())
        if (const auto name = shared.getTuningPreset(); name.isNotEmpty())
            if (const auto* preset = findTuningPreset (name))
                fraction = (float) (preset->cents[(size_t) interval] / 1200.0);

    return fraction * twoPi - halfPi;
}

juce::Colour ScaleRadialGraph::getLineColour() const
{
    // Both colours are read from the parameter state on every paint.
    return Style::getStateColour (processor.parameterState, "foregroundColour");
}

juce::Colour ScaleRadialGraph::getTextColour() const
{
    return Style::getStateColour (processor.parameterState, "textColour");
}

bool ScaleRadialGraph::isPitchClassHighlighted (int pitchClass) const
{
    // This overrides the base rule: spokes follow the highlight map, not the sounding notes.
    return highlightColours.count (pitchClass) > 0;
}

void ScaleRadialGraph::clearHighlightedNotes()
{
    setHighlightColours ({});
}

void ScaleRadialGraph::setHighlightColours (std::map<int, juce::Colour> colours)
{
    // The spokes' brightness follows which pitch classes are highlighted, not their colours.
    const bool spokesChange = ! std::equal (colours.begin(), colours.end(), highlightColours.begin(), highlightColours.end(),
                                            [] (const auto& a, const auto& b) { return a.first == b.first; });
    highlightColours = std::move (colours);
    applyHighlightColours();
    if (spokesChange)
        repaint();
}

void ScaleRadialGraph::applyHighlightColours()
{
    for (auto& circle : circles)
    {
        // Circles outside the set keep their colour, since they are hidden anyway.
        if (! circle->inSet)
            continue;
        const auto entry = highlightColours.find (circle->pitchClass);
        setCircleColour (*circle, entry != highlightColours.end() ? entry->second : juce::Colour (plainCircleColour));
    }
}

void ScaleRadialGraph::showHoveredRow()
{
    // A missing property reads as -1, which clears the highlight, just like a negative row.
    const auto row = (int) temporaryState.getProperty (IDs::hoveredRow, -1);
    if (row < 0)
    {
        clearHighlightedNotes();
        return;
    }

    const auto& shared = processor.getSharedState();
    const auto type = shared.getHarmonicType();
    // harmonicType is a 1-based index into harmonicTypes. Out of range, the current highlights are
    // left as they are.
    if (type < 1 || type > (int) harmonicTypes.size())
        return;

    const auto& chords = harmonicTypes[(size_t) (type - 1)].chords;
    const auto count = (int) chords.size();
    const auto colourCount = gridColours->tree.getNumChildren();
    // A row beyond the chord list, or a grid with no colours, also leaves the highlights
    // unchanged.
    if (row >= count || colourCount == 0)
        return;

    // Colours cycle through the grid's colours. For example, with 5 colours, row 7 uses colour 2.
    const auto colour = gridColours->getColour (row % colourCount, IDs::bright);
    const auto tonic = shared.getTonic();

    std::map<int, juce::Colour> chord;
    // Rows run in reverse chord order: row 0 shows the last chord and row count - 1 the first.
    for (const auto pc : chords[(size_t) (count - 1 - row)])
        chord[toPitchClass (pc + tonic)] = colour;

    setHighlightColours (std::move (chord));
}

void ScaleRadialGraph::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // Only these four properties rebuild the display. The rebuild is deferred, so several changes
    // in a row collapse into one updateFromState.
    if (property == IDs::tonic || property == IDs::harmonicType || property == IDs::tuningEnabled
        || property == IDs::tuningPreset)
        triggerAsyncUpdate();
}

void ScaleRadialGraph::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float velocity)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! notesSuspended)
        noteOn (midiNoteNumber, velocity);
}

void ScaleRadialGraph::handleNoteOff (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // Turning a circle off is always right, suspended or not.
    noteOff (midiNoteNumber);
}

void ScaleRadialGraph::handleAsyncUpdate()
{
    updateFromState();
}
