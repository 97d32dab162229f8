/*
 * Checks that rewriting the user harmony in use, through the editor opened from the main window,
 * sends the host one notice and that opening the editor sends none. A three-chord preset is saved
 * and selected first. Posted messages then run before listening starts, so that setup is not
 * counted. One key click changes a chord, the preset is saved under its offered name, and the
 * editor is closed. Because the number of chords stays the same, only the rewritten file's chord
 * contents can cause the notice.
 */
#include "support/HostNotices.h"
#include "support/OpenEditorTest.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/main/MainComponent.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "gui/panels/harmony/SaveHarmonyPresetDialog.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/SettingsFolder.h"
#include "processor/SharedState.h"


namespace
{
class HarmonyEditorHostDirtyTest : public OpenEditorTest
{
protected:
    MainComponent& main() { return *editor->getMainComponent(); }
    SharedState& shared() { return processor.getSharedState(); }

    ~HarmonyEditorHostDirtyTest() override
    {
        harmonyPresetFolder.deleteRecursively();
    }

    HostNotices notices;
};

TEST_F (HarmonyEditorHostDirtyTest, RewritingTheUserHarmonyInUseTellsTheHost)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Blues", "custom_7", { { 0, 4, 7 }, { 5, 9 }, { 7, 11 } }).wasOk());
    shared().setHarmonicTypeId ("custom_7");
    // Lets the messages posted by the setup run before the counter attaches, so they cannot reach
    // the count.
    runPostedMessages();
    notices.listen (processor);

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
    // The click lands 4 pixels above the bottom of key 2, the same spot the fixture's play helper
    // uses.
    editortest::click (keyboard, juce::Point<float> (key.getCentreX(), key.getBottom() - 4.0f));
    editortest::click (dialog->getSaveButton());
    auto* nameDialog = dynamic_cast<SaveHarmonyPresetDialog*> (dialog->getNestedOverlay()->getDialog());
    ASSERT_NE (nameDialog, nullptr);
    EXPECT_EQ (nameDialog->getPresetName(), "Blues");
    // Accepting the offered name "Blues" writes over the preset already in use instead of making a
    // new one.
    editortest::click (nameDialog->getButton1());
    editortest::click (dialog->getButton1()); // Close
    ASSERT_TRUE (pumpUntil ([this] { return main().getOverlay() == nullptr; }, 1000));

    ASSERT_EQ (shared().getHarmonicTypeId(), "custom_7");
    ASSERT_EQ (shared().getChords().size(), chordsBefore.size());
    ASSERT_NE (shared().getChords(), chordsBefore) << "the harmony's file was not rewritten";
    // Runs any notice that was posted rather than sent at once, so it is counted before the check.
    runPostedMessages();
    EXPECT_EQ (notices.count, 1);
}
} // namespace
