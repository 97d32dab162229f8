#pragma once

#include "support/OpenEditorTest.h"
#include "gui/main/MainComponent.h"
#include "processor/SharedState.h"

// An open editor and quick access to its main window and the active shared state.
class MainWindowTest : public OpenEditorTest
{
protected:
    MainComponent& main() const { return *editor->getMainComponent(); }
    SharedState& shared() { return processor.getSharedState(); }

    // Nothing chosen: no harmony, length, swing or clave.
    void clearSelections()
    {
        auto& state = shared().state;
        for (auto* key : { "harmonicTypeId", "divisions", "swing", "clave" })
            state.setProperty (key, juce::String(), nullptr);
    }

    juce::Image paintMain() const
    {
        return main().createComponentSnapshot (main().getLocalBounds(), true, 1.0f);
    }

    // The rows of the open menu, top to bottom, by the text they show.
    static juce::Array<juce::Component*> menuRows()
    {
        juce::Array<juce::Component*> rows;
        if (auto* menu = juce::Component::getCurrentlyModalComponent())
            for (auto* row : menu->getChildren())
                if (auto* handler = row->getAccessibilityHandler(); handler != nullptr && handler->getTitle().isNotEmpty())
                    rows.add (row);
        return rows;
    }

    static juce::String titleOfRow (juce::Component& row) { return row.getAccessibilityHandler()->getTitle(); }

    // The row of the open menu (a list's or a button's) that shows this text; of rows with the
    // same text, the one counted by `occurrence` from the top.
    static juce::Component* findMenuRow (const juce::String& text, int occurrence = 0)
    {
        for (auto* row : menuRows())
            if (titleOfRow (*row) == text && occurrence-- == 0)
                return row;
        return nullptr;
    }

    // Lets the main window's 33 ms timer run a few times.
    static void letTimerRun() { pumpMessages (120); }
};
