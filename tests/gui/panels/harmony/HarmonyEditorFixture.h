#pragma once

#include "support/EditorTestHarness.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/framework/StyleFixture.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "gui/panels/harmony/HarmonyEditorState.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/SettingsFolder.h"
#include "processor/SharedState.h"

#include <gtest/gtest.h>

// A harmony editor shown in its overlay over a window on the desktop, as the main window shows
// it, on a processor whose tonic the test chooses. Each test process has its own HOME, so the
// preset folder starts empty.
class HarmonyEditorFixture : public ::testing::Test
{
protected:
    LoadedStyle loadedStyle;
    CorvalinAudioProcessor processor;
    HarmonyEditorState state;
    juce::Component window;
    juce::WeakReference<Dialog::Overlay> overlay;
    juce::WeakReference<Dialog> editorWatch;
    std::vector<juce::String> handedOver;
    int closes = 0;

    HarmonyEditorFixture()
    {
        harmonyPresetFolder.deleteRecursively();
        window.setBounds (0, 0, 800, 640);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~HarmonyEditorFixture() override
    {
        delete overlay.get();
        window.removeFromDesktop();
        harmonyPresetFolder.deleteRecursively();
    }

    HarmonyEditorDialog& open (int tonic = 0)
    {
        processor.getSharedState().setTonic (tonic);
        auto dialog = std::make_unique<HarmonyEditorDialog> (state, processor);
        auto* editor = dialog.get();
        editor->onHarmonySelected = [this] (const juce::String& id) { handedOver.push_back (id); };
        editor->onClose = [this] { ++closes; };
        auto* shown = new Dialog::Overlay (std::move (dialog), true);
        // The main window gives its overlays a picture of itself; a plain one serves here.
        shown->backgroundSnapshot = juce::Image (juce::Image::ARGB, 800, 640, true);
        shown->backgroundSnapshot.clear (shown->backgroundSnapshot.getBounds(), juce::Colour (0xff303540));
        shown->setBounds (window.getLocalBounds());
        window.addAndMakeVisible (shown);
        overlay = shown;
        editorWatch = editor;
        return *editor;
    }

    HarmonyEditorDialog* editor() const { return dynamic_cast<HarmonyEditorDialog*> (editorWatch.get()); }
    bool editorClosed() { return pumpUntil ([this] { return overlay.get() == nullptr; }, 1000); }

    static void pick (HarmonyEditorDialog& editor, const juce::String& presetName)
    {
        auto& list = editor.getPresetList();
        for (int i = 0; i < list.getNumItems(); ++i)
            if (list.getItemText (i) == presetName)
                list.setSelectedItemIndex (i, juce::sendNotificationSync);
    }

    // Builds the chord of the selected slot on the keyboard, by clicking the keys.
    static void play (HarmonyEditorDialog& editor, std::initializer_list<int> keys)
    {
        auto& keyboard = editor.getKeyboard();
        for (const auto key : keys)
        {
            const auto box = keyboard.getKeyBounds (key);
            editortest::click (keyboard, juce::Point<float> (box.getCentreX(), box.getBottom() - 4.0f));
        }
    }

    // The text of a dialog's title bar.
    static juce::String titleOf (const Dialog& dialog)
    {
        for (auto* child : dialog.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText();
        return {};
    }

    static juce::File presetFile (const juce::String& name) { return harmonyPresetFolder.getChildFile (name + ".xml"); }

    static std::unique_ptr<juce::XmlElement> readPreset (const juce::String& name)
    {
        return juce::XmlDocument::parse (presetFile (name));
    }

    static juce::String idOf (const juce::String& name)
    {
        const auto xml = readPreset (name);
        return xml != nullptr ? xml->getChildElementAllSubText ("id", {}).trim() : juce::String();
    }
};
