#pragma once

#include "gui/framework/ControlPanelLookAndFeel.h"
#include "gui/framework/StatusMessageSource.h"
#include "gui/framework/StatusMessageWrapper.h"
#include "gui/grid/DivisionPitchSliders.h"
#include "gui/grid/GridCellsComponent.h"
#include "gui/grid/GridState.h"
#include "processor/CorvalinAudioProcessor.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Style;
class GridColours;
class UIFonts;
class ValueTreeChangeCallback;

// The rhythm grid: one column per division of the cycle, one row per chord of the harmony, with
// accent and tie indicators above, chord labels beside and either shift arrows or the division
// pitch sliders below. It edits a GridState copy and announces it (asynchronously, coalesced);
// the grid container writes it back. The accent, tie and mute texts it stores itself.
// Message thread only.
class GridComponent : public juce::Component,
                      public juce::ChangeBroadcaster,
                      public StatusMessageSource,
                      public juce::Timer,
                      public CorvalinAudioProcessor::SyncStateListener
{
public:
    GridComponent (CorvalinAudioProcessor& processor, juce::ValueTree& temporaryState);
    ~GridComponent() override;

    enum EditMode { cellsMode = 0, muteMode = 1, accentMode = 2, tieMode = 3, phraseBeginningMode = 4, phraseEndingMode = 5 };

    // Model.
    void setGridState (const GridState& state, bool notify);
    // The model as the trees hold it (what the engine plays): cells and displacement from the
    // active shared state, markers and mutes from the parameter tree.
    GridState readStoredState() const;
    // Takes that, without announcing it.
    void takeStoredState();
    // An edit is sent to the container and not yet written back (for at most one message turn).
    bool hasEditOnItsWay() const noexcept { return editOnItsWay; }
    void setNumColumns (int n);
    void updateButtonVisibility();
    void createRowLabels();
    void updateDivisionPitchSliders();
    juce::String pitchTextFor (int division, float value) const;

    // Operations.
    void selectCell (int row, int column);
    void clearCellsFromGroup (int column);
    void toggleMute (int column);
    void toggleAccent (int column);
    void toggleTie (int column);
    static void storeMutedColumns (juce::ValueTree& tree, const std::vector<bool>& flags);
    void syncAccentPatternLength();
    void syncTiePatternLength();
    void shiftLeft();
    void shiftRight();
    void shiftUp();
    void shiftDown();
    void prefillClaveDownbeats();
    void prefillEveryBeat();
    void clearAccents();
    void rotateAccentsLeft();
    void rotateAccentsRight();

    // Editing.
    void setEditMode (int mode);
    int getEditMode() const noexcept { return editMode; }
    void setPhraseEndingAdjustment (bool active);
    void setPhraseBeginningAdjustment (bool active);
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    juce::String getStatusMessage() const override;
    juce::Point<int> getCursor() const noexcept { return { cursorColumn, cursorRow }; }

    // Layout and painting.
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    juce::Rectangle<float> getAccentIndicatorBounds (int column) const;
    juce::Rectangle<float> getCellBounds (int row, int column) const;
    int getBeatsPerBar() const;

    // Accessibility.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void announce (int row, const juce::String& text);

    // Playhead.
    void setCurrentDivision (int division, bool playing);
    void timerCallback() override;

    void instanceSyncStateChanged() override;

    class AccentPrefillButton : public juce::DrawableButton, public StatusMessageSource
    {
    public:
        AccentPrefillButton (const juce::String& name, APVTS& parameterState);
        void paint (juce::Graphics&) override;
        juce::String getStatusMessage() const override { return statusText; }
        juce::String statusText;

    private:
        APVTS& parameters;
    };

    std::vector<std::unique_ptr<StatusMessageWrapper<juce::Label>>> rowLabels;
    float cellWidth = 20.0f;
    float cellHeight = 15.0f;
    std::vector<int> claveGroups;
    std::function<void (bool, const juce::String&)> onStatusMessage;
    std::function<void (int)> onDivisionPitchClicked;
    // Every announcement, after it went to assistive technology (also a seam for tests).
    std::function<void (const juce::String&)> onAnnouncement;

private:
    bool editOnItsWay = false; // set by an edit, cleared once it is written back
    ControlPanelLookAndFeel lookAndFeel;
    std::shared_ptr<UIFonts> fonts;
    std::shared_ptr<Style> style;
    std::shared_ptr<GridColours> gridColours;
    juce::ValueTree gridStyle;
    juce::ValueTree coloursStyle;

public:
    int numRows = 0;
    int numColumns = 0;
    float gridTop = 0.0f;
    int divisionsPerBeat = 0;
    int currentDivision = 0;
    bool isPlaying = false;
    bool loopOutput = true;

    StatusMessageWrapper<juce::DrawableButton> leftButton { "leftButton", juce::DrawableButton::ImageFitted };
    StatusMessageWrapper<juce::DrawableButton> rightButton { "rightButton", juce::DrawableButton::ImageFitted };
    StatusMessageWrapper<juce::DrawableButton> upButton { "upButton", juce::DrawableButton::ImageFitted };
    StatusMessageWrapper<juce::DrawableButton> downButton { "downButton", juce::DrawableButton::ImageFitted };
    AccentPrefillButton accentClaveButton, accentDownbeatsButton, accentClearButton;
    juce::DrawableButton accentRotateLeftButton { "accentRotateLeft", juce::DrawableButton::ImageFitted };
    juce::DrawableButton accentRotateRightButton { "accentRotateRight", juce::DrawableButton::ImageFitted };

    GridState gridState;
    bool phraseEndingAdjustmentActive = false, phraseBeginningAdjustmentActive = false;
    bool highlightRequiredSelection = false;
    bool pitchSlidersVisible = false;

private:
    int editMode = cellsMode;
    juce::String currentClave;

public:
    DivisionPitchSliders divisionPitchSliders;
    GridCellsComponent gridCells;

private:
    // Editing state.
    bool isDragging = false;
    bool dragValue = false;
    std::set<std::pair<int, int>> visitedCells;
    std::set<int> visitedColumns;
    int cursorRow = -1, cursorColumn = -1;
    bool cursorVisible = false;
    // The pointer over the grid's own area, as its events place it (the status text's zones).
    std::optional<juce::Point<float>> pointerOnGrid;

    int hoveredRow = -1;

    // What painting reads from the parameter tree, as last seen. The tree also carries the
    // division pitch values the processor writes at every step of the loop, which change
    // nothing the grid draws and so must not repaint it.
    struct PaintedParameters
    {
        bool melody = false;
        juce::String accents, ties, scheme;
        const void* phraseMode = nullptr;
        bool operator== (const PaintedParameters&) const;
    };
    PaintedParameters paintedParameters;
    PaintedParameters readPaintedParameters() const;

    // The parameter tree's markers and mute text as last seen. The grid takes a value the tree
    // changed (a restore, a preset, the container's write-back), and only such a value: the tree
    // changes at every step of a playing loop, and an edit not yet written back must survive that.
    struct StoredMarks
    {
        int ending = 0, beginning = 0;
        juce::String mutes;
        bool known = false;
    };
    StoredMarks storedMarks;
    void followStoredMarks();
    bool accentButtonsShown() const;

    std::shared_ptr<SharedState> sharedState;
    std::unique_ptr<ValueTreeChangeCallback> sharedStateCallback;
    std::unique_ptr<ValueTreeChangeCallback> parameterStateCallback;
    CorvalinAudioProcessor& processor;
    juce::ValueTree& temporaryState;

    // Model steps.
    void refreshFromSharedState();
    void parameterStateChanged();
    bool takeRowCount (int count);
    void takeClaveAndSwing();
    void setHoveredRow (int row);
    void emptyGlowCaches();
    void setupPrefillButton (AccentPrefillButton& button, const char* svg, size_t size, const juce::Identifier& marginKey, const juce::String& status);
    APVTS& parameters() const noexcept { return processor.parameterState; }
    bool isMelodyOutput() const;
    juce::String readAccentPattern() const;
    juce::String readTiePattern() const;
    juce::String shownPattern (const juce::Identifier& key) const;

    // Editing steps.
    void beginDrag (int row, int column);
    bool cellUnderPointer (juce::Point<int> position, int& row, int& column) const;
    int indicatorZoneAt (juce::Point<float> position, int& column) const;
    void setMarker (bool ending, int column);
    void setPhraseAdjustment (bool& flag, bool other, bool active, const juce::String& hint);
    void rotateAccents (bool left);
    void moveCursor (int rowDelta, int columnDelta);
    void moveCursorRow (int delta);
    void moveCursorToClaveGroup (int delta);
    void activateCursorCell();
    void applyPatternFlag (const juce::Identifier& key, int column);

    // Announcement texts.
    bool shownCellChosen (int row, int column) const;
    bool shownCellSet (int row, int column) const;
    juce::String rowText (int row) const;
    juce::String columnText (int column) const;
    void announceDirect (const juce::String& text);

    friend class GridTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridComponent)
};
