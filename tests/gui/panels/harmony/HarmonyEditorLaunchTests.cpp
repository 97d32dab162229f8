#include "support/OpenEditorTest.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/main/MainComponent.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/SettingsFolder.h"
#include "processor/SharedState.h"

namespace
{
class HarmonyEditorLaunchTest : public OpenEditorTest
{
protected:
    MainComponent& main() { return *editor->getMainComponent(); }
    SharedState& shared() { return processor.getSharedState(); }

    HarmonyEditorDialog& openHarmonyEditor()
    {
        main().showHarmonyEditor();
        auto* dialog = dynamic_cast<HarmonyEditorDialog*> (main().getOverlay()->getDialog());
        jassert (dialog != nullptr);
        return *dialog;
    }

    bool overlayGone() { return editortest::pumpUntil ([this] { return main().getOverlay() == nullptr; }, 1000); }

    ~HarmonyEditorLaunchTest() override { harmonyPresetFolder.deleteRecursively(); }
};

TEST_F (HarmonyEditorLaunchTest, SlotsShowTheLastSixChordsInGridOrder)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Eight", "custom_8", { { 0 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, { 6 }, { 7 } }).wasOk());
    shared().setHarmonicTypeId ("custom_8");
    auto& dialog = openHarmonyEditor();

    const auto& state = main().harmonyEditorState;
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ (state.chordSlots[(size_t) slot], (std::vector<int> { slot })) << slot;
    EXPECT_EQ (state.presetName, "Eight");
    EXPECT_EQ (state.presetId, "custom_8");
    EXPECT_EQ (dialog.getKeyboard().selectedNotes, (std::set<int> { 0 })); // slot 0, ready to edit
    EXPECT_EQ (dialog.getPresetList().getText(), "Eight");
}

TEST_F (HarmonyEditorLaunchTest, BuiltInChordsArriveSortedWithoutRepeats)
{
    shared().setHarmonicTypeId ("pentatonic_2a"); // ..., {4, 0}, {7, 2}, {9, 4}
    openHarmonyEditor();
    const auto& state = main().harmonyEditorState;
    EXPECT_EQ (state.chordSlots[0], (std::vector<int> { 4, 9 }));
    EXPECT_EQ (state.chordSlots[2], (std::vector<int> { 0, 4 }));
    EXPECT_TRUE (state.presetName.isEmpty());
}

TEST_F (HarmonyEditorLaunchTest, SelectHandsTheHarmonyOverAndAnUnreadableIdChangesNothing)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Two", "custom_2", { { 0, 4, 7 }, { 5, 9 } }).wasOk());
    shared().setHarmonicTypeId ("overtone_1");
    shared().setCellStates ({ { true, false }, { false, true }, { false, false } });

    auto& dialog = openHarmonyEditor();
    dialog.onHarmonySelected ("custom_404");
    EXPECT_EQ (shared().getHarmonicTypeId(), "overtone_1");

    auto& list = dialog.getPresetList();
    list.setSelectedItemIndex (0, juce::sendNotificationSync);
    editortest::click (dialog.getSelectButton());
    EXPECT_EQ (shared().getHarmonicTypeId(), "custom_2");
    EXPECT_EQ (shared().getNumChords(), 2);
    EXPECT_EQ (shared().getCellStates().size(), 2u); // three rows folded into two
    EXPECT_TRUE (overlayGone());
}

TEST_F (HarmonyEditorLaunchTest, NotesShowAgainHoweverTheEditorCloses)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Two", "custom_2", { { 0, 4, 7 }, { 5, 9 } }).wasOk());
    shared().setHarmonicTypeId ("custom_2");
    auto& graph = *main().scaleRadialGraph;

    const std::vector<std::pair<const char*, std::function<void (HarmonyEditorDialog&)>>> ways {
        { "Close", [] (HarmonyEditorDialog& d) { editortest::click (d.getButton1()); } },
        { "Select", [] (HarmonyEditorDialog& d) { editortest::click (d.getSelectButton()); } },
        { "Escape", [] (HarmonyEditorDialog& d) { editortest::focus (d.getKeyboard()); editortest::pressKey (d, juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "outside click", [this] (HarmonyEditorDialog&) { editortest::click (*main().getOverlay(), juce::Point<float> (5.0f, 5.0f)); } },
        { "replacement", [this] (HarmonyEditorDialog&) { main().showSettingsDialog(); } },
    };

    for (const auto& [name, close] : ways)
    {
        auto& dialog = openHarmonyEditor();
        EXPECT_TRUE (graph.notesSuspended) << name;
        processor.outputKeyboardState.noteOn (1, 64, 0.5f);
        EXPECT_FALSE (graph.getCircle (4).playing) << name;
        processor.outputKeyboardState.noteOff (1, 64, 0.0f);

        close (dialog);
        editortest::pumpUntil ([&] { return ! graph.notesSuspended; }, 1000);
        EXPECT_FALSE (graph.notesSuspended) << name;
        processor.outputKeyboardState.noteOn (1, 64, 0.5f);
        EXPECT_TRUE (graph.getCircle (4).playing) << name;
        processor.outputKeyboardState.noteOff (1, 64, 0.0f);
        main().showOverlay (nullptr);
        editortest::pumpMessages (20);
    }
}
} // namespace
