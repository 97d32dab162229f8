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

    // Lets the main window's 33 ms timer run a few times.
    static void letTimerRun() { pumpMessages (120); }
};
