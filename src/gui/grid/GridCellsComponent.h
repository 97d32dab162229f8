#pragma once

#include "gui/framework/CachedPicture.h"
#include "processor/APVTS.h"
#include "processor/SharedState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class Style;
class GridColours;

// The cell area of the rhythm grid: cells in their row colours, clave group lines and the
// playhead, a glowing frame and dot per row with a fading trail behind it. It also turns presses
// on cells into the grid's edit callbacks. Message thread only; it owns no musical state: the
// grid copies its counts, cells and mutes in at layout time.
class GridCellsComponent : public juce::Component
{
public:
    explicit GridCellsComponent (APVTS& parameterState);
    ~GridCellsComponent() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    struct RowColour
    {
        juce::Colour dark, bright;
    };

    // A cell the playhead has left, fading out. Start times stay in the 32-bit counter's domain
    // so that the elapsed time survives the counter's wrap.
    struct FadeRecord
    {
        int row = 0, column = 0;
        float outerOpacity = 0.0f, ledOpacity = 0.0f;
        float initialOuterOpacity = 0.0f, initialLedOpacity = 0.0f;
        juce::uint32 startTime = 0;
        bool cellChosen = false;
    };

    struct GlowImages
    {
        juce::Image outerGlow, ledGlow;
        int margin = 8;
        float scale = 1.0f;
    };

    // Advances the trail; true while records remain. Called by the grid's fade timer.
    bool updatePlayheadFades();
    void emptyGlowCache();
    // Appends one trail record per row for the division the playhead leaves.
    void addTrailFor (int column);
    bool isCellChosenAt (int row, int column) const noexcept;
    // The part of the child a column's cells and glows cover.
    juce::Rectangle<int> columnArea (int column) const noexcept;
    void repaintColumn (int column);

    std::function<void (int row, int column)> onCellSelected;
    std::function<void (int column)> onMuteToggled, onGroupCleared, onAccentToggled, onTieToggled;
    std::function<void (int row)> onRowHovered;

    APVTS& parameterState;
    int numRows = 0, numColumns = 0;
    juce::Point<float> cellSize { 20.0f, 15.0f };
    int rhythmicDisplacement = 0;
    bool muteEditing = false, markerEditing = false;
    CellGrid cells;
    std::vector<bool> mutedColumns;
    std::vector<int> claveGroups;
    int currentDivision = -1;
    bool isPlaying = false;
    std::vector<RowColour> rowColours;
    std::vector<FadeRecord> fadeTrail;
    std::map<std::pair<size_t, bool>, GlowImages> glowCache;
    float glowCacheScale = 0.0f;
    bool isDragging = false;
    std::set<std::pair<int, int>> visitedCells;
    int hoveredRow = -1;

    // The trail's clock; tests replace it to cross the counter's wrap.
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };
    // Glow pictures made so far (each made once per row colour, chosen flag and scale).
    int glowRenderCount = 0;

    // The pattern's picture without glows, made again whenever its state below changes.
    CachedPicture cellsPicture;

private:
    // What the cells' picture shows; a paint with another state makes it again.
    struct PictureState
    {
        CellGrid cells;
        std::vector<bool> mutedColumns;
        std::vector<int> claveGroups;
        std::vector<RowColour> rowColours;
        int numRows = 0, numColumns = 0, rhythmicDisplacement = 0;
        juce::Point<float> cellSize;
        bool loop = true;
        float corner = 0, outline = 0, borderDarker = 0, claveLineWidth = 0;
        bool operator== (const PictureState&) const;
    };

    // The cells of the columns first..last with their glows and the clave lines, in paint order.
    void paintCells (juce::Graphics&, const juce::ValueTree& gridStyle, int firstColumn, int lastColumn);
    bool cellAt (juce::Point<int> position, int& row, int& column) const noexcept;
    void drawGlow (juce::Graphics& g, int row, int column, float outer, float led, bool chosen, float scale);
    const GlowImages& glowFor (size_t colourIndex, bool chosen, float scale);
    float colourNumber (const juce::Identifier& key) const;

    std::shared_ptr<Style> style;
    std::shared_ptr<GridColours> gridColours;
    juce::ValueTree coloursStyle;
    PictureState pictureState;
    juce::int64 pictureGeneration = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridCellsComponent)
};
