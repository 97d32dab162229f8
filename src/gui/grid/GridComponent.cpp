/*
 * Builds the rhythm grid editor: row harmony labels, shift and accent buttons, division pitch
 * sliders, and the GridCellsComponent child whose edit callbacks it routes to its own methods. Two
 * value-tree callbacks keep it current: shared-state changes run refreshFromSharedState (labels,
 * column and row counts, clave and swing), and parameter-tree changes run parameterStateChanged
 * (output mode, button visibility, stored marks, and a repaint only when the painted parameters
 * differ). setGridState is where every new GridState lands; with notify it also broadcasts a
 * change message. setCurrentDivision moves the playhead in both children, and a 16 ms timer drives
 * their fades until neither has any left.
 */
#include "gui/grid/GridComponent.h"

#include "BinaryData.h"
#include "engine/ValueTreeChangeCallback.h"
#include "gui/framework/GridColours.h"
#include "gui/framework/SpeakableMusicText.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "gui/grid/GridOperations.h"
#include "gui/grid/PhraseModeReader.h"
#include "music/Constants.h"
#include "music/Identifiers.h"
#include "music/NoteSpelling.h"
#include "music/StyleIdentifiers.h"

#include <set>

namespace
{
std::unique_ptr<juce::Drawable> recoloured (const char* data, int size, juce::Colour colour)
{
    // Data that cannot be read yields null, which is passed on as is. Otherwise black in the SVG
    // becomes the requested colour.
    auto drawable = juce::Drawable::createFromImageData (data, (size_t) size);
    if (drawable != nullptr)
        drawable->replaceColour (juce::Colours::black, colour);
    return drawable;
}

void setIcon (juce::DrawableButton& button, const char* data, int size, juce::Colour colour)
{
    const auto drawable = recoloured (data, size, colour);
    // DrawableButton keeps its own copies of the images, so the temporary drawable may go when
    // this call returns.
    button.setImages (drawable.get());
}
} // namespace

GridComponent::AccentPrefillButton::AccentPrefillButton (const juce::String& name, APVTS& state)
    : juce::DrawableButton (name, juce::DrawableButton::ImageFitted), parameters (state)
{
}

void GridComponent::AccentPrefillButton::paint (juce::Graphics& g)
{
    // The style is read at every paint, so a change of colours or corner size shows on the next
    // repaint.
    const auto styleTree = Style::getInstance()->tree;
    // '#' is stripped because fromString expects bare hex digits. The default string applies when
    // the style has no panel colour.
    const auto fill = juce::Colour::fromString (styleTree.getChildWithName (IDs::GridContainer)
                                                    .getProperty (IDs::toolbarPanelColour, "ff1a1d21").toString().removeCharacters ("#"));
    g.setColour (fill);
    g.fillRoundedRectangle (getLocalBounds().toFloat(),
                            (float) styleTree.getChildWithName (IDs::GridComponent).getProperty (IDs::accentButtonCornerSize, 0.0));
    // The rounded panel is drawn first so that the button's icon lands on top of it.
    juce::DrawableButton::paint (g);
}

GridComponent::GridComponent (CorvalinAudioProcessor& p, juce::ValueTree& temporary)
    : fonts (UIFonts::getInstance()), style (Style::getInstance()), gridColours (GridColours::getInstance()),
      accentClaveButton ("accentClave", p.parameterState), accentDownbeatsButton ("accentDownbeats", p.parameterState),
      accentClearButton ("accentClear", p.parameterState),
      divisionPitchSliders (p.parameterState), gridCells (p.parameterState),
      sharedState (SharedState::getInstance()), processor (p), temporaryState (temporary)
{
    gridStyle = style->tree.getChildWithName (IDs::GridComponent);
    coloursStyle = style->tree.getChildWithName (IDs::Colours);
    cellHeight = (float) gridStyle.getProperty (IDs::cellHeight, 15.0);
    // A negative or non-finite style height becomes 0 rather than breaking the layout.
    if (! std::isfinite (cellHeight) || cellHeight < 0.0f)
        cellHeight = 0.0f;

    const auto gridColour = Style::getStateColour (parameters(), "gridComponentColour");
    // The grid's own look and feel gives labels, sliders and combo boxes one state colour; child
    // components inherit it.
    for (int id : { (int) juce::Label::textColourId, (int) juce::Slider::trackColourId, (int) juce::Slider::textBoxTextColourId,
                    (int) juce::ComboBox::backgroundColourId, (int) juce::ComboBox::arrowColourId,
                    (int) juce::ComboBox::outlineColourId, (int) juce::ComboBox::textColourId })
        lookAndFeel.setColour (id, gridColour);
    setLookAndFeel (&lookAndFeel);

    setIcon (leftButton, BinaryData::chevronLeft_svg, BinaryData::chevronLeft_svgSize, gridColour);
    setIcon (rightButton, BinaryData::chevronRight_svg, BinaryData::chevronRight_svgSize, gridColour);
    setIcon (upButton, BinaryData::chevronUp_svg, BinaryData::chevronUp_svgSize, gridColour);
    setIcon (downButton, BinaryData::chevronDown_svg, BinaryData::chevronDown_svgSize, gridColour);
    for (auto* arrow : { &leftButton, &rightButton, &upButton, &downButton })
        addAndMakeVisible (*arrow);

    // The pitch sliders start hidden; the row labels take their place until the sliders are shown.
    addChildComponent (divisionPitchSliders);
    addAndMakeVisible (gridCells);

    // The cells child only reports gestures; every edit runs through the grid's methods below.
    gridCells.onCellSelected = [this] (int row, int column) { selectCell (row, column); };
    gridCells.onMuteToggled = [this] (int column) { toggleMute (column); };
    gridCells.onGroupCleared = [this] (int column) { clearCellsFromGroup (column); };
    gridCells.onAccentToggled = [this] (int column) { toggleAccent (column); };
    gridCells.onTieToggled = [this] (int column) { toggleTie (column); };
    gridCells.onRowHovered = [this] (int row) { setHoveredRow (row); };

    divisionPitchSliders.onDivisionClicked = [this] (int division)
    {
        if (onDivisionPitchClicked)
            onDivisionPitchClicked (division);
    };
    // One text function is shared by the strip and each slider, so every slider formats its value
    // the same way.
    divisionPitchSliders.valueTextFunction = [this] (int division, float value) { return pitchTextFor (division, value); };
    for (int i = 0; i < DivisionPitchSliders::numSliders; ++i)
        divisionPitchSliders.getSlider (i).valueTextFunction = divisionPitchSliders.valueTextFunction;

    leftButton.onClick = [this] { shiftLeft(); };
    rightButton.onClick = [this] { shiftRight(); };
    upButton.onClick = [this] { shiftUp(); };
    downButton.onClick = [this] { shiftDown(); };
    for (auto* arrow : { &leftButton, &rightButton, &upButton, &downButton })
        arrow->setStatusMessage ("Shift entire harmono-rhythmic pattern in any direction");

    // The built icon names are the other way round from the buttons': the clave button shows the
    // note head, the every-beat button the flagged note.
    setupPrefillButton (accentClaveButton, BinaryData::accentDownbeatsIcon_svg, (size_t) BinaryData::accentDownbeatsIcon_svgSize,
                        IDs::accentClaveButtonMargin, "Prefill *accents* on clave downbeats");
    setupPrefillButton (accentDownbeatsButton, BinaryData::accentBeatsIcon_svg, (size_t) BinaryData::accentBeatsIcon_svgSize,
                        IDs::accentDownbeatsButtonMargin, "Prefill *accents* on every beat");
    setupPrefillButton (accentClearButton, BinaryData::cross_svg, (size_t) BinaryData::cross_svgSize,
                        IDs::accentClearButtonMargin, "Clear all *accents*");

    setIcon (accentRotateLeftButton, BinaryData::chevronLeft_svg, BinaryData::chevronLeft_svgSize, gridColour);
    setIcon (accentRotateRightButton, BinaryData::chevronRight_svg, BinaryData::chevronRight_svgSize, gridColour);
    addAndMakeVisible (accentRotateLeftButton);
    addAndMakeVisible (accentRotateRightButton);

    accentClaveButton.onClick = [this] { prefillClaveDownbeats(); };
    accentDownbeatsButton.onClick = [this] { prefillEveryBeat(); };
    accentClearButton.onClick = [this] { clearAccents(); };
    accentRotateLeftButton.onClick = [this] { rotateAccentsLeft(); };
    accentRotateRightButton.onClick = [this] { rotateAccentsRight(); };

    // Set before the first shared-state read, so the buttons start in a state consistent with the
    // parameters.
    updateButtonVisibility();
    currentClave = processor.getSharedState().getClave();

    // Transient state from an earlier editor must not outlive it.
    temporaryState.setProperty (IDs::hoveredRow, -1, nullptr);

    sharedStateCallback = std::make_unique<ValueTreeChangeCallback> (
        processor.getSharedState().state, [this] { refreshFromSharedState(); }, true);
    parameterStateCallback = std::make_unique<ValueTreeChangeCallback> (
        parameters().state, [this] { parameterStateChanged(); }, true);

    setWantsKeyboardFocus (true);
    // Registered last, after both callbacks exist; the destructor unregisters it first.
    processor.addSyncStateListener (this);
}

GridComponent::~GridComponent()
{
    // Order matters: no sync notice or timer tick may arrive mid-destruction, and the look and
    // feel is detached before its member is destroyed. The callbacks go before the hover reset so
    // that no refresh runs during teardown.
    processor.removeSyncStateListener (this);
    stopTimer();
    setLookAndFeel (nullptr);
    sharedStateCallback.reset();
    parameterStateCallback.reset();
    temporaryState.setProperty (IDs::hoveredRow, -1, nullptr);
}

void GridComponent::setupPrefillButton (AccentPrefillButton& button, const char* svg, size_t size,
                                        const juce::Identifier& marginKey, const juce::String& status)
{
    const auto colour = Style::getStateColour (parameters(), "controlPanelForeground");
    const auto darken = (float) gridStyle.getProperty (IDs::accentButtonHoverDarken, 0.0);
    setIcon (button, svg, (int) size, colour);
    button.setEdgeIndent ((int) gridStyle.getProperty (marginKey, 0));
    auto* raw = &button;
    // The raw pointer is safe because the lambda is stored inside that same button. Any state
    // other than normal, whether hovered or pressed, darkens the icon, and the SVG is decoded
    // again on each state change.
    button.onStateChange = [raw, svg, size, colour, darken]
    {
        const auto hovered = raw->getState() != juce::Button::buttonNormal;
        setIcon (*raw, svg, (int) size, hovered ? colour.darker (darken) : colour);
    };
    button.statusText = status;
    addAndMakeVisible (button);
}

bool GridComponent::isMelodyOutput() const
{
    return (bool) parameters().state.getProperty (IDs::melodyOutput, false);
}

juce::String GridComponent::readAccentPattern() const
{
    return parameters().state.getProperty (IDs::accentPattern).toString();
}

juce::String GridComponent::readTiePattern() const
{
    return parameters().state.getProperty (IDs::tiePattern).toString();
}

juce::String GridComponent::shownPattern (const juce::Identifier& key) const
{
    // Shown patterns are copies fitted to numColumns; the stored property is not rewritten.
    return gridops::patternOfLength (parameters().state.getProperty (key).toString(), numColumns);
}

void GridComponent::emptyGlowCaches()
{
    gridCells.emptyGlowCache();
    divisionPitchSliders.emptyGlowCache();
}

bool GridComponent::takeRowCount (int count)
{
    // Returns whether the count changed. Glow images are keyed by row colour index, so they are
    // dropped along with the old count.
    if (count == numRows)
        return false;
    numRows = count;
    gridCells.emptyGlowCache();
    resized();
    repaint();
    return true;
}

void GridComponent::takeClaveAndSwing()
{
    auto& shared = processor.getSharedState();
    // Clave groups decide whether the shift arrows show. The swing length gives divisionsPerBeat,
    // which the column's spoken beat and bar depend on.
    claveGroups = shared.getClaveGroups();
    updateButtonVisibility();
    repaint();
    resized();
    divisionsPerBeat = shared.getSwing().length();
    repaint();
}

void GridComponent::refreshFromSharedState()
{
    auto& shared = processor.getSharedState();
    // Labels first, then columns before rows, then clave and swing, so each step lays out against
    // counts already updated.
    createRowLabels();
    setNumColumns (shared.getNumDivisions());
    takeRowCount ((int) shared.getChords().size());
    if (shared.getClave() != currentClave)
        currentClave = shared.getClave();
    takeClaveAndSwing();
    divisionPitchSliders.updateValueLabel();
}

bool GridComponent::PaintedParameters::operator== (const PaintedParameters& other) const
{
    return melody == other.melody && phraseMode == other.phraseMode && accents == other.accents && ties == other.ties
        && scheme == other.scheme;
}

GridComponent::PaintedParameters GridComponent::readPaintedParameters() const
{
    // A snapshot of only the parameters that change what the grid paints; parameterStateChanged
    // repaints only when it differs.
    const auto& state = parameters().state;
    return { isMelodyOutput(), state.getProperty (IDs::accentPattern).toString(), state.getProperty (IDs::tiePattern).toString(),
             state.getProperty (IDs::colourScheme).toString(), currentPhraseMode (parameters()) };
}

void GridComponent::parameterStateChanged()
{
    const auto loop = ! isMelodyOutput();
    // Division pitch values change this tree while the loop plays: only an output switch may
    // cost new glow pictures.
    if (loop != loopOutput)
        emptyGlowCaches();
    loopOutput = loop;
    updateButtonVisibility();
    followStoredMarks();
    if (auto now = readPaintedParameters(); ! (now == paintedParameters))
    {
        paintedParameters = std::move (now);
        repaint();
    }
}

// Applies only the stored marks whose stored values changed since the last read; on the first
// call, while storedMarks is not yet known, all three are taken. Comparing against the last read
// values rather than gridState keeps an unchanged stored value from overwriting a local edit.
// Mutes are compared as their stored text.
void GridComponent::followStoredMarks()
{
    const auto& tree = parameters().state;
    const auto ending = (int) tree.getProperty (IDs::fixedEndingPosition, 0);
    const auto beginning = (int) tree.getProperty (IDs::fixedBeginningPosition, 0);
    const auto mutes = tree.getProperty (IDs::mutedColumns).toString();
    const auto all = ! storedMarks.known;
    if (! all && ending == storedMarks.ending && beginning == storedMarks.beginning && mutes == storedMarks.mutes)
        return;

    auto copy = gridState;
    if (all || ending != storedMarks.ending)
        copy.fixedEndingPosition = ending;
    if (all || beginning != storedMarks.beginning)
        copy.fixedBeginningPosition = beginning;
    const auto mutesChanged = all || mutes != storedMarks.mutes;
    if (mutesChanged)
        copy.mutedColumns = getMutedColumns (parameters());
    storedMarks = { ending, beginning, mutes, true };
    // notify is false: taking values from the stored state must not send a change message back.
    setGridState (copy, false);

    // The sliders' mute look is refreshed only when mutes changed and the sliders are on screen.
    if (mutesChanged && pitchSlidersVisible)
    {
        divisionPitchSliders.setDivisionStates (processor.engine.getEmptyDivisions(), copy.mutedColumns);
        updateDivisionPitchSliders();
    }
}

// Cells and displacement come from the shared state; the marks and mutes come from the parameter
// tree.
GridState GridComponent::readStoredState() const
{
    auto& shared = processor.getSharedState();
    GridState state;
    state.cells = shared.getCellStates();
    state.rhythmicDisplacement = shared.getRhythmicDisplacement();
    state.fixedEndingPosition = parameters().state.getProperty (IDs::fixedEndingPosition, 0);
    state.fixedBeginningPosition = parameters().state.getProperty (IDs::fixedBeginningPosition, 0);
    state.mutedColumns = getMutedColumns (parameters());
    return state;
}

void GridComponent::takeStoredState()
{
    // Clears the flag setGridState raises for a local edit, since the stored state now matches it.
    editOnItsWay = false;
    setGridState (readStoredState(), false);
}

void GridComponent::setNumColumns (int n)
{
    n = juce::jmax (0, n);
    if (n == numColumns)
        return;
    numColumns = n;
    const auto maxGrid = (float) gridStyle.getProperty (IDs::maxGridWidth, 0.0);
    const auto minCell = (float) gridStyle.getProperty (IDs::minCellSize, 0.0);
    const auto maxCell = (float) gridStyle.getProperty (IDs::maxCellSize, 0.0);
    // The width is maxGrid / n, kept between minCell and maxCell, with maxCell winning if the two
    // cross. With maxGrid 640, minCell 10 and maxCell 30: 16 columns get 30 and 128 columns get
    // 10.
    cellWidth = n > 0 ? juce::jmin (maxCell, juce::jmax (minCell, maxGrid / (float) n)) : maxCell;
    if (! std::isfinite (cellWidth) || cellWidth < 0.0f)
        cellWidth = 0.0f;
    gridCells.emptyGlowCache();
    // The stored accent text is re-laid by the divisions change itself; here the grid only
    // reads a padded copy, so loading a preset never rewrites it.
    updateButtonVisibility();
    resized();
    if (pitchSlidersVisible)
    {
        divisionPitchSliders.setDivisionStates (processor.engine.getEmptyDivisions(), getMutedColumns (parameters()));
        updateDivisionPitchSliders();
    }
    repaint();
}

void GridComponent::setGridState (const GridState& state, bool notify)
{
    // A state can arrive before the counts are known. The counts are then pulled from the shared
    // state so that the new state lays out at its real size.
    if (numColumns == 0 || numRows == 0)
    {
        auto& shared = processor.getSharedState();
        const auto divisions = shared.getNumDivisions();
        const auto chords = (int) shared.getChords().size();
        if (divisions > 0 && chords > 0)
        {
            setNumColumns (divisions);
            takeRowCount (chords);
            takeClaveAndSwing();
        }
    }

    // An identical state changes nothing and sends no message.
    if (state == gridState)
        return;

    gridState = state;
    updateButtonVisibility();
    createRowLabels();
    if (pitchSlidersVisible)
        updateDivisionPitchSliders();
    resized();
    repaint();
    if (notify)
    {
        // Stays true until takeStoredState reads the edit back.
        editOnItsWay = true;
        sendChangeMessage();
    }
}

void GridComponent::createRowLabels()
{
    auto& shared = processor.getSharedState();
    const auto tonic = shared.getTonic();
    const auto chords = shared.getChords();
    // Without a tonic or chords, the existing labels stay as they are.
    if (tonic < 0 || chords.empty())
        return;

    for (auto& label : rowLabels)
        removeChildComponent (label.get());
    rowLabels.clear();

    // Every pitch across all chords is collected and handed to getNoteName for each note's name.
    std::set<int> pitches;
    for (const auto& chord : chords)
        for (const auto note : chord)
            pitches.insert (tonic + note);

    // Chords are walked in reverse so that the first chord's label ends up on the bottom row,
    // matching the numRows - 1 - k row order used elsewhere.
    for (auto chord = chords.rbegin(); chord != chords.rend(); ++chord)
    {
        juce::StringArray names;
        for (const auto note : *chord)
            names.add (pitches.empty() ? juce::String() : getNoteName (pitches, gridops::wrap ((long long) note + tonic, 12)));
        const auto text = names.joinIntoString (", ");
        auto label = std::make_unique<StatusMessageWrapper<juce::Label>> (text, text);
        label->setFont (fonts->labelFont);
        label->setJustificationType (juce::Justification::centredRight);
        label->setColour (juce::Label::textColourId, Style::getStateColour (parameters(), "noteTextColour"));
        label->setStatusMessage ("Shows all notes in the current *harmony (chord)*");
        label->setTitle (toSpeakableMusicText (text));
        // Labels and pitch sliders share one place; only one of the two is visible at a time.
        label->setVisible (! pitchSlidersVisible);
        addChildComponent (*label);
        rowLabels.push_back (std::move (label));
    }
    resized();
}

// The accent buttons act on the indicator row, which a grid without divisions does not have.
bool GridComponent::accentButtonsShown() const
{
    return ! isMelodyOutput() && numColumns > 0;
}

void GridComponent::updateButtonVisibility()
{
    // Shift arrows need clave groups and hide while the pitch sliders show.
    const auto arrows = ! pitchSlidersVisible && ! claveGroups.empty();
    for (auto* arrow : { &leftButton, &rightButton, &upButton, &downButton })
        arrow->setVisible (arrows);
    const auto shown = accentButtonsShown();
    for (juce::Component* b : { (juce::Component*) &accentClaveButton, (juce::Component*) &accentDownbeatsButton,
                                (juce::Component*) &accentClearButton, (juce::Component*) &accentRotateLeftButton,
                                (juce::Component*) &accentRotateRightButton })
        b->setVisible (shown);
}

void GridComponent::updateDivisionPitchSliders()
{
    if (numRows <= 0 || numColumns <= 0)
        return;
    const auto chordIndex = getChordIndexPerDivision (gridState.cells, numRows, numColumns);
    const auto colourCount = gridColours->tree.getNumChildren();
    if (colourCount < 1)
        return;

    // Called at every playhead step: read each row colour once, and restyle only a slider whose
    // colour moved (setting a colour builds its identifier, 128 times a step otherwise).
    std::vector<juce::Colour> brightColours;
    brightColours.reserve ((size_t) colourCount);
    for (int c = 0; c < colourCount; ++c)
        brightColours.push_back (gridColours->getColour (c, IDs::bright));

    auto changed = false;
    for (int i = 0; i < DivisionPitchSliders::numSliders; ++i)
    {
        auto k = -1;
        if (i < numColumns)
        {
            // Slider i stands for shown division i, so its chord is read at the stored position
            // under the displacement. Sliders past numColumns get no chord.
            const auto p = (size_t) gridops::storedPosition (i, gridState.rhythmicDisplacement, numColumns);
            k = p < chordIndex.size() ? chordIndex[p] : -1;
        }
        // The chord's row picks the colour, cycling through the colours: with 4 rows, chord 0 is
        // row 3 and uses colour 3 modulo the colour count. A division without a chord uses colour
        // 0.
        const auto index = k >= 0 ? (size_t) gridops::wrap (numRows - 1 - k, colourCount) : (size_t) 0;
        auto& slider = divisionPitchSliders.getSlider (i);
        const auto colour = brightColours[index];
        const auto moved = divisionPitchSliders.divisionColourIndex[(size_t) i] != index || slider.baseColour != colour;
        changed = changed || moved;
        divisionPitchSliders.divisionColourIndex[(size_t) i] = index;
        slider.baseColour = colour;
        // A slider with the muted look keeps its colours, but baseColour and the index are still
        // recorded for when the look ends.
        if (moved && ! slider.mutedLook)
        {
            slider.setColour (juce::Slider::trackColourId, colour);
            slider.setColour (juce::Slider::thumbColourId, colour);
        }
    }
    // The glows only need repainting when a colour moved.
    if (changed)
        divisionPitchSliders.repaint();
}

juce::String GridComponent::pitchTextFor (int division, float value) const
{
    const auto sequence = processor.getSharedState().getChordSequence();
    // A division outside the chord sequence gets an empty text.
    if (division < 0 || division >= (int) sequence.size())
        return {};
    return divisionPitchSliders.noteTextFor (sequence[(size_t) division], value);
}

void GridComponent::setHoveredRow (int row)
{
    if (row == hoveredRow)
        return;
    hoveredRow = row;
    // The hovered row is shared through the temporary tree, where other views can follow it.
    temporaryState.setProperty (IDs::hoveredRow, row, nullptr);
}

void GridComponent::instanceSyncStateChanged()
{
    // The shared state may have been replaced on a sync change, so a fresh callback is bound to
    // the current tree. Assigning it destroys the old one.
    auto replacement = std::make_unique<ValueTreeChangeCallback> (
        processor.getSharedState().state, [this] { refreshFromSharedState(); }, true);
    sharedStateCallback = std::move (replacement);
}

namespace
{
// Moves one playhead view (the cells or the pitch sliders) to a division: the column it leaves
// starts fading while playing, and only the two columns concerned repaint.
template <typename View, typename StartFade, typename RepaintAt>
void movePlayhead (View& view, int division, bool playing, StartFade startFade, RepaintAt repaintAt)
{
    if (view.currentDivision == division && view.isPlaying == playing)
        return;

    // A fade starts only when a real division is left while playing. Stopping in place just
    // repaints that division without a glow.
    if (division != view.currentDivision && view.currentDivision >= 0 && view.isPlaying)
        startFade (view.currentDivision);
    // The old division repaints before the state changes and the new one after, so both columns
    // show the move.
    repaintAt (view.currentDivision);
    view.currentDivision = division;
    view.isPlaying = playing;
    repaintAt (division);
}
} // namespace

void GridComponent::setCurrentDivision (int division, bool playing)
{
    if (division == currentDivision && playing == isPlaying)
        return;

    movePlayhead (gridCells, division, playing,
                  [this] (int column) { gridCells.addTrailFor (column); },
                  [this] (int column) { gridCells.repaintColumn (column); });

    auto& sliders = divisionPitchSliders;
    movePlayhead (sliders, division, playing,
                  [&sliders] (int column) { sliders.addFade (column); },
                  [&sliders] (int column) { sliders.repaintGlow (column); });

    // The timer runs only while some fade exists; 16 ms gives about 60 updates a second.
    if ((! gridCells.fadeTrail.empty() || ! sliders.fades.empty()) && ! isTimerRunning())
        startTimer (16);

    // The grid's own painting does not show the playhead: only the two children's columns change.
    currentDivision = division;
    // A negative division always counts as not playing.
    isPlaying = division >= 0 && playing;
}

void GridComponent::timerCallback()
{
    // Both children advance on every tick; the timer stops only when neither has fades left.
    const auto cellsLeft = gridCells.updatePlayheadFades();
    const auto slidersLeft = divisionPitchSliders.updateFades();
    if (! cellsLeft && ! slidersLeft)
        stopTimer();
}
