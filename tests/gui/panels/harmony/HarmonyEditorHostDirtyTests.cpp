#include "support/OpenEditorTest.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/main/MainComponent.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "gui/panels/harmony/SaveHarmonyPresetDialog.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/SettingsFolder.h"
#include "processor/SharedState.h"

#include <atomic>

namespace
{
// What the host's wrapper hears when the plug-in's saved state changed outside its parameters.
struct HostNotices : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }
    int count = 0;
};

// Runs every message posted before this call.
void runPostedMessages()
{
    auto reached = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    editortest::pumpUntil ([reached] { return reached->load(); });
}

class HarmonyEditorHostDirtyTest : public OpenEditorTest
{
protected:
    MainComponent& main() { return *editor->getMainComponent(); }
    SharedState& shared() { return processor.getSharedState(); }

    ~HarmonyEditorHostDirtyTest() override
    {
        processor.removeListener (&notices);
        harmonyPresetFolder.deleteRecursively();
    }

    HostNotices notices;
};

TEST_F (HarmonyEditorHostDirtyTest, RewritingTheUserHarmonyInUseTellsTheHost)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Blues", "custom_7", { { 0, 4, 7 }, { 5, 9 }, { 7, 11 } }).wasOk());
    shared().setHarmonicTypeId ("custom_7");
    runPostedMessages();
    processor.addListener (&notices);

    main().showHarmonyEditor();
    auto* dialog = dynamic_cast<HarmonyEditorDialog*> (main().getOverlay()->getDialog());
    ASSERT_NE (dialog, nullptr);
    runPostedMessages();
    EXPECT_EQ (notices.count, 0) << "opening the harmony editor";

    // A D joins the chord of the selected slot. The count of chords stays, so the stored
    // setting keeps its id and rows; only the file changes.
    const auto chordsBefore = shared().getChords();
    auto& keyboard = dialog->getKeyboard();
    const auto key = keyboard.getKeyBounds (2);
    editortest::click (keyboard, juce::Point<float> (key.getCentreX(), key.getBottom() - 4.0f));
    editortest::click (dialog->getSaveButton());
    auto* nameDialog = dynamic_cast<SaveHarmonyPresetDialog*> (dialog->getNestedOverlay()->getDialog());
    ASSERT_NE (nameDialog, nullptr);
    EXPECT_EQ (nameDialog->getPresetName(), "Blues");
    editortest::click (nameDialog->getButton1());
    editortest::click (dialog->getButton1()); // Close
    ASSERT_TRUE (editortest::pumpUntil ([this] { return main().getOverlay() == nullptr; }, 1000));

    ASSERT_EQ (shared().getHarmonicTypeId(), "custom_7");
    ASSERT_EQ (shared().getChords().size(), chordsBefore.size());
    ASSERT_NE (shared().getChords(), chordsBefore) << "the harmony's file was not rewritten";
    runPostedMessages();
    EXPECT_EQ (notices.count, 1);
}
} // namespace
