// Message-thread cost of the rhythm grid while the loop plays: per 33 ms tick of the main
// window's playhead timer, the playhead step, the grid's fade timer (two 16 ms ticks) and the
// repaint at editor scale 2, once of the two columns a tick dirties and once of the whole grid
// panel (an upper bound). Run under a display (xvfb-run -a); see README.md.

#include "gui/framework/CorvalinEditor.h"
#include "gui/grid/GridContainerComponent.h"
#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"
#include "processor/Parameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
struct Figures
{
    double p50 = 0, p99 = 0, max = 0;
};

Figures summarise (std::vector<double> micros)
{
    std::sort (micros.begin(), micros.end());
    const auto at = [&] (double q) { return micros[(size_t) std::min ((double) micros.size() - 1, q * (double) micros.size())]; };
    return { at (0.5), at (0.99), micros.back() };
}

void setUp (CorvalinAudioProcessor& processor)
{
    auto& shared = processor.getSharedState();
    shared.setTonic (0);
    shared.setHarmonicTypeId ("heptatonic"); // six chords: every row colour
    shared.setDivisions ("64");
    shared.setClave ("(332)x8");
    shared.setSwing ("1111");
    juce::StringArray rows;
    for (int r = 0; r < 6; ++r)
    {
        juce::String row;
        for (int d = 0; d < 64; ++d)
            row << ((d / 8) % 6 == r ? "1" : "0");
        rows.add (row);
    }
    shared.state.setProperty (IDs::cellStates, rows.joinIntoString (","), nullptr);
    processor.parameterState.state.setProperty (IDs::melodyOutput, false, nullptr);
}

// What one tick dirties: the columns the playhead left and entered, with their glows.
juce::RectangleList<int> tickRegion (GridContainerComponent& container, bool pitchSliders, int from, int to)
{
    auto& grid = container.grid;
    juce::RectangleList<int> region;
    for (const auto column : { from, to })
    {
        if (column < 0)
            continue;
        juce::Component& child = pitchSliders ? (juce::Component&) grid.divisionPitchSliders : (juce::Component&) grid.gridCells;
        auto area = grid.gridCells.columnArea (column);
        if (pitchSliders)
            area = grid.divisionPitchSliders.getSlider (column).getBounds().expanded (21, 0).withY (0).withHeight (child.getHeight());
        region.add (container.getLocalArea (&child, area));
    }
    return region;
}

Figures run (GridContainerComponent& container, CorvalinAudioProcessor& processor, bool pitchSliders, bool wholePanel, int ticks)
{
    auto& grid = container.grid;
    grid.pitchSlidersVisible = ! pitchSliders; // force the container's view switch
    processor.parameterState.state.setProperty (IDs::pitchSlidersVisibility, pitchSliders, nullptr);
    auto& button = container.toolbar.getButton (pitchSliders ? "pitchSliders" : "grid");
    button.setToggleState (true, juce::dontSendNotification);
    container.toolbar.getButton (pitchSliders ? "grid" : "pitchSliders").setToggleState (false, juce::dontSendNotification);
    container.resized();

    const auto scale = 2.0f;
    juce::Image canvas (juce::Image::ARGB, container.getWidth() * 2, container.getHeight() * 2, true);
    auto* pitch = processor.parameterState.getParameter (getDivisionPitchParameterId (0));

    std::vector<double> micros;
    for (int tick = 0; tick < ticks; ++tick)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto region = tickRegion (container, pitchSliders, (tick + 63) % 64, tick % 64);
        grid.setCurrentDivision (tick % 64, true);
        if (pitchSliders) // what the main window's timer adds in this view
        {
            grid.divisionPitchSliders.setDivisionStates (processor.engine.getEmptyDivisions(), getMutedColumns (processor.parameterState));
            grid.updateDivisionPitchSliders();
        }
        grid.timerCallback();
        grid.timerCallback();
        // The processor hands division pitch values over while the loop plays.
        pitch->setValueNotifyingHost ((float) (tick % 10) / 10.0f);
        {
            juce::Graphics g (canvas);
            g.addTransform (juce::AffineTransform::scale (scale));
            if (! wholePanel)
                g.reduceClipRegion (region);
            container.paintEntireComponent (g, true);
        }
        micros.push_back (std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
    }
    return summarise (micros);
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    CorvalinAudioProcessor processor;
    setUp (processor);
    // The editor fills the process-wide style; the grid panel is measured on its own.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    GridContainerComponent container (processor);
    container.setSize (720, 200);

    constexpr int ticks = 2000;
    std::printf ("grid panel at scale 2, 64 divisions, six rows, %d ticks of 33 ms\n", ticks);
    std::printf ("%-30s %10s %10s %10s %12s\n", "view, repainted area", "p50 us", "p99 us", "max us", "p99 / tick");
    for (const bool whole : { false, true })
        for (const bool sliders : { false, true })
        {
            const auto f = run (container, processor, sliders, whole, ticks);
            const auto name = juce::String (sliders ? "pitch sliders" : "cells") + (whole ? ", whole panel" : ", two columns");
            std::printf ("%-30s %10.0f %10.0f %10.0f %11.1f%%\n", name.toRawUTF8(), f.p50, f.p99, f.max, 100.0 * f.p99 / 33000.0);
        }
    std::printf ("glow pictures made: cells %d, sliders %d\n", container.grid.gridCells.glowRenderCount,
                 container.grid.divisionPitchSliders.glowRenderCount);

    if (editor != nullptr)
        processor.editorBeingDeleted (editor.get());
    return 0;
}
