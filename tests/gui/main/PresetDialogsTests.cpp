/*
 * Drives the preset save and delete flows end to end. PresetDialogs::save and
 * PresetDialogs::remove are handed a presenter that wraps each dialog in an overlay on a plain
 * host and closes the previous overlay. The tests click buttons and pump messages so that each
 * step finishes. The checks cover the proposed name, the names that are refused, the overwrite
 * question, a failed write, and what a delete leaves in the shared state. User presets are removed
 * both when the fixture is built and when it is destroyed, so stored presets do not carry over
 * between tests.
 */
#include "support/OpenEditorTest.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/main/MessageDialog.h"
#include "gui/main/PresetDialogs.h"
#include "gui/main/SavePresetDialog.h"
#include "processor/PresetStorage.h"
#include "processor/SettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
// The preset flows shown over a plain host component, one dialog at a time, the way the main
// window presents them. Every test starts without user presets.
class PresetDialogsTest : public OpenEditorTest
{
protected:
    // Parent for the overlays. Its 800 by 640 bounds give each overlay its size.
    juce::Component host;
    // A weak reference, so it reads as null once the overlay is deleted. dialog() relies on this
    // to report that no dialog is open.
    juce::WeakReference<Dialog::Overlay> shown;

    PresetDialogsTest()
    {
        host.setBounds (0, 0, 800, 640);
        removeUserPresets();
    }

    ~PresetDialogsTest() override
    {
        // Deletes any overlays still attached, counting down so the remaining indices stay valid
        // as each child leaves the host.
        for (int i = host.getNumChildComponents(); --i >= 0;)
            delete host.getChildComponent (i);
        removeUserPresets();
    }

    static void removeUserPresets()
    {
        for (const auto& name : getUserPresetNames())
            deleteUserPreset (name);
    }

    PresetDialogs::Presenter presenter()
    {
        // Shows one dialog at a time: the previous overlay closes asynchronously, and the new one
        // fills the host and becomes the one dialog() reports.
        return [this] (std::unique_ptr<Dialog> dialog)
        {
            if (auto* old = shown.get())
                old->closeAsynchronously();

            auto* overlay = new Dialog::Overlay (std::move (dialog), true);
            host.addAndMakeVisible (overlay);
            overlay->setBounds (host.getLocalBounds());
            shown = overlay;
        };
    }

    Dialog* dialog() const { return shown != nullptr ? shown->getDialog() : nullptr; }
    template <typename T> T* dialogAs() const { return dynamic_cast<T*> (dialog()); }

    // Clicks a dialog button the way JUCE delivers a click and waits for what follows.
    void click (juce::TextButton& button)
    {
        // triggerClick delivers the click asynchronously, so 30 rounds of pumping let the handler
        // run and any dialog that follows appear.
        button.triggerClick();
        pumpMessages (30);
    }

    SharedState& shared() { return processor.getSharedState(); }

    void storeUserPreset (const juce::String& name)
    {
        // Stores the processor's current preset state under the given name. If the save fails, the
        // test fails.
        ASSERT_TRUE (saveUserPreset (name, processor.createPresetState()).wasOk());
    }
};

TEST_F (PresetDialogsTest, ProposedNames)
{
    // A trailing " *" mark is dropped and surrounding spaces are trimmed. "* x" and empty text
    // both give an empty proposal.
    const std::pair<const char*, const char*> cases[] = {
        { "Hexatonic 1 *", "Hexatonic 1" }, { "Hexatonic 1", "Hexatonic 1" }, { "* x", "" },
        { "  Pad  ", "Pad" }, { "", "" },
    };
    for (const auto& [shownText, proposal] : cases)
        EXPECT_EQ (proposeUserPresetName (shownText), proposal) << shownText;
}

TEST_F (PresetDialogsTest, SaveUnderNewNameWritesAndShowsItClean)
{
    shared().setPreset ("Hexatonic 1");
    shared().setDirty (true);
    // The shown text carries the dirty mark, and the dialog proposes the name without it.
    PresetDialogs::save (processor, "Hexatonic 1 *", presenter());

    auto* save = dialogAs<SavePresetDialog>();
    ASSERT_NE (save, nullptr);
    EXPECT_EQ (save->getLocalBounds(), juce::Rectangle<int> (300, 160));
    EXPECT_EQ (save->getNameEditor().getText(), "Hexatonic 1");
    EXPECT_TRUE (save->getButton1().isEnabled());

    // A factory preset of that name does not count: no question.
    click (save->getButton1());
    EXPECT_TRUE (getUserPresetNames().contains ("Hexatonic 1"));
    EXPECT_EQ (shared().getPreset(), "Hexatonic 1");
    EXPECT_FALSE (shared().isDirty());
    EXPECT_EQ (dialog(), nullptr);
}

TEST_F (PresetDialogsTest, UnusableNamesCannotBeConfirmed)
{
    PresetDialogs::save (processor, "", presenter());
    auto* save = dialogAs<SavePresetDialog>();
    ASSERT_NE (save, nullptr);
    EXPECT_FALSE (save->getButton1().isEnabled());
    EXPECT_EQ (save->getDescriptionLabel().getText(), SavePresetDialog::prompt);

    // Blank, path-like, dot-leading and mark-ending names each keep Save disabled. Any name that
    // is not blank also replaces the prompt with other text.
    for (const auto* name : { "   ", "a/b", "../x", ".x", "x *", "a\\b" })
    {
        save->getNameEditor().setText (name, true);
        pumpMessages (20);   // the editor reports changes on a later turn
        EXPECT_FALSE (save->getButton1().isEnabled()) << name;
        if (juce::String (name).trim().isNotEmpty())
            EXPECT_NE (save->getDescriptionLabel().getText(), SavePresetDialog::prompt) << name;

        // Return reaches the disabled button and does nothing.
        shown->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (20);
        EXPECT_EQ (dialog(), save) << name;
    }

    save->getNameEditor().setText ("Fine name", true);
    pumpMessages (20);
    EXPECT_TRUE (save->getButton1().isEnabled());
    EXPECT_EQ (save->getDescriptionLabel().getText(), SavePresetDialog::prompt);
    EXPECT_TRUE (getUserPresetNames().isEmpty());
}

TEST_F (PresetDialogsTest, OverwriteAsksFirstAndOnlySaveWrites)
{
    // Runs Cancel, then Save, against the same file. The file is rewritten with a marker attribute
    // each time, so whether the marker survives shows whether the preset was written.
    for (const bool confirm : { false, true })
    {
        SCOPED_TRACE (confirm ? "Save" : "Cancel");
        storeUserPreset ("Mine");
        juce::File file;
        ASSERT_TRUE (getUserPresetFile ("Mine", file).wasOk());
        file.replaceWithText ("<GlobalState old=\"1\"/>");

        shared().setPreset ("Other");
        shared().setDirty (true);
        PresetDialogs::save (processor, "Mine", presenter());
        // Button 1 confirms the proposed name "Mine". Because that user preset exists, the
        // question appears instead of a write.
        click (dialog()->getButton1());

        auto* question = dialogAs<MessageDialog>();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getLocalBounds(), juce::Rectangle<int> (300, 150));
        EXPECT_EQ (question->getMessageLabel().getText(), "Overwrite preset Mine?");
        EXPECT_EQ (question->getButton1().getButtonText(), "Save");
        // Nothing is reported as saved before the answer.
        EXPECT_EQ (shared().getPreset(), "Other");
        EXPECT_TRUE (shared().isDirty());

        click (confirm ? question->getButton1() : question->getButton2());
        EXPECT_EQ (dialog(), nullptr);
        EXPECT_EQ (file.loadFileAsString().contains ("old=\"1\""), ! confirm);
        EXPECT_EQ (shared().getPreset(), confirm ? "Mine" : "Other");
        EXPECT_EQ (shared().isDirty(), ! confirm);
    }
}

TEST_F (PresetDialogsTest, FailedWriteKeepsNameAndMarkAndSaysWhy)
{
    // A regular file where the preset folder should be: no folder can be made there.
    const auto aside = userPresetFolder.getSiblingFile ("presets-aside");
    // Any existing folder is moved aside first and moved back at the end, so the test's blocking
    // file does not replace real presets.
    ASSERT_TRUE (! userPresetFolder.exists() || userPresetFolder.moveFileTo (aside));
    ASSERT_TRUE (userPresetFolder.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (userPresetFolder.replaceWithText ("in the way"));

    shared().setPreset ("Hexatonic 1");
    shared().setDirty (true);
    PresetDialogs::save (processor, "Hexatonic 1 *", presenter());
    click (dialog()->getButton1());

    auto* failure = dialogAs<MessageDialog>();
    ASSERT_NE (failure, nullptr);
    // The message must contain the folder's full path, so the reader can see where the write
    // failed.
    EXPECT_TRUE (failure->getMessageLabel().getText().contains (userPresetFolder.getFullPathName()));
    EXPECT_EQ (shared().getPreset(), "Hexatonic 1");
    EXPECT_TRUE (shared().isDirty());

    // "OK" goes back to the name, as typed.
    click (failure->getButton1());
    auto* again = dialogAs<SavePresetDialog>();
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getNameEditor().getText(), "Hexatonic 1");

    userPresetFolder.deleteFile();
    if (aside.exists())
        aside.moveFileTo (userPresetFolder);
}

TEST_F (PresetDialogsTest, DeleteRemovesTheStoredPresetAndKeepsTheSettings)
{
    struct Case
    {
        juce::StringArray existing;
        juce::String deleted;
    };
    // The cases cover deleting a preset from the middle, from the end, and the only preset there
    // is.
    const Case cases[] = {
        { { "A", "B", "C" }, "B" },   // second of three
        { { "A", "B", "C" }, "C" },   // last of several
        { { "A" }, "A" },             // the only one
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.deleted);
        removeUserPresets();
        for (const auto& name : c.existing)
            storeUserPreset (name);

        shared().setDawSync (false); // with host sync on, the window stores the host's tempo as "bpm"
        shared().setBpm (97);
        shared().setPreset (c.deleted);
        shared().setDirty (true);   // shown with the mark: still the right file

        PresetDialogs::remove (processor, presenter());
        auto* question = dialogAs<MessageDialog>();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getMessageLabel().getText(), "Delete " + c.deleted + "?");
        EXPECT_EQ (question->getLocalBounds(), juce::Rectangle<int> (300, 150));
        click (question->getButton1());

        // The expected list is the existing names without the deleted one. sort(false) orders the
        // remaining names case-sensitively, so they can be compared in the same order.
        auto expected = c.existing;
        expected.removeString (c.deleted);
        auto remaining = getUserPresetNames();
        remaining.sort (false);
        EXPECT_EQ (remaining, expected);
        // No neighbour's name labels the deleted preset's settings.
        EXPECT_EQ (shared().getPreset(), "");
        // Tempo 97 and the dirty flag survive the delete: only the preset name is cleared, and the
        // current settings stay.
        EXPECT_EQ (shared().getBpm(), 97);
        EXPECT_TRUE (shared().isDirty());
    }
}

TEST_F (PresetDialogsTest, DeletingAFactoryNameDeletesNothing)
{
    storeUserPreset ("Mine");
    // The first factory name is selected while "Mine" is the only user preset. Confirming the
    // delete must remove nothing and keep that selection.
    const auto factory = getFactoryPresetNames()[0];
    shared().setPreset (factory);

    PresetDialogs::remove (processor, presenter());
    click (dialog()->getButton1());
    EXPECT_EQ (getUserPresetNames(), juce::StringArray ("Mine"));
    EXPECT_EQ (shared().getPreset(), factory);

    // Cancel deletes nothing either.
    shared().setPreset ("Mine");
    PresetDialogs::remove (processor, presenter());
    click (dialog()->getButton2());
    EXPECT_EQ (getUserPresetNames(), juce::StringArray ("Mine"));
    EXPECT_EQ (shared().getPreset(), "Mine");
}
} // namespace
