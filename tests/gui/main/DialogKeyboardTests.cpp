#include "ActiveWindow.h"
#include "MainWindowFixture.h"
#include "gui/main/AboutDialog.h"
#include "gui/main/DialogTextEditor.h"
#include "gui/main/MessageDialog.h"
#include "gui/main/SavePresetDialog.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/PresetStorage.h"
#include "processor/SettingsFolder.h"

namespace
{
// The window's dialogs driven the way a keyboard user drives them: real clicks on the live
// window, then Return and Escape to whatever has the keyboard focus.
class DialogKeyboard : public MainWindowTest
{
protected:
    DialogKeyboard() { removeUserPresets(); }

    ~DialogKeyboard() override
    {
        removeUserPresets();
        harmonyPresetFolder.deleteRecursively();
    }

    static void removeUserPresets()
    {
        for (const auto& name : getUserPresetNames())
            deleteUserPreset (name);
    }

    juce::File storeUserPreset (const juce::String& name)
    {
        juce::File file;
        EXPECT_TRUE (saveUserPreset (name, processor.createPresetState()).wasOk());
        EXPECT_TRUE (getUserPresetFile (name, file).wasOk());
        return file;
    }

    void activate() { activewindow::activate (main()); }

    // A key from the keyboard, then the turns of the message loop that its click takes.
    bool press (int keyCode)
    {
        activate();
        const bool used = editortest::pressKey (main(), juce::KeyPress (keyCode));
        pumpMessages (40);
        return used;
    }

    // Whether the keyboard focus settles on the component (or inside it, when `within`).
    bool focusSettlesOn (juce::Component& component, bool within = false)
    {
        return pumpUntil ([&]
        {
            activate();
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            return focused == &component || (within && component.isParentOf (focused));
        }, 500);
    }

    template <typename T>
    T* shown() const
    {
        auto* overlay = main().getOverlay();
        return overlay != nullptr && overlay->isVisible() ? dynamic_cast<T*> (overlay->getDialog()) : nullptr;
    }


    // The window becomes the active one, as when the user clicks its title bar.
    void activateWindow()
    {
        editortest::moveAway (main()); // puts the window on the desktop
        main().getPeer()->handleFocusGain();
    }
};

TEST_F (DialogKeyboard, QuestionsAndNoticesAnswerReturnAndEscape)
{
    const auto file = storeUserPreset ("Mine");
    shared().setPreset ("Mine");
    auto& m = main();

    // Escape cancels the delete question: nothing is deleted and no question follows.
    editortest::click (m.deletePresetButton);
    ASSERT_NE (shown<MessageDialog>(), nullptr);
    EXPECT_TRUE (press ('x')) << "a key the dialog has no use for stops at it";
    EXPECT_TRUE (press (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpUntil ([&] { return m.getOverlay() == nullptr; }, 500));
    EXPECT_TRUE (file.existsAsFile());

    // Return confirms it, once.
    editortest::click (m.deletePresetButton);
    ASSERT_NE (shown<MessageDialog>(), nullptr);
    press (juce::KeyPress::returnKey);
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_EQ (m.getOverlay(), nullptr);
    EXPECT_EQ (shared().getPreset(), "");

    // A box without buttons (the about box) closes on either key.
    for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        editortest::click (m.logoButton);
        ASSERT_NE (shown<AboutDialog>(), nullptr);
        press (key);
        EXPECT_TRUE (pumpUntil ([&] { return m.getOverlay() == nullptr; }, 500)) << key;
    }
}

TEST_F (DialogKeyboard, OverwritingByKeyboardSavesAndOpensNothingElse)
{
    const auto file = storeUserPreset ("Mine");
    ASSERT_TRUE (file.replaceWithText ("<GlobalState old=\"1\"/>"));
    shared().setPreset ("Mine");
    shared().setDirty (true);
    auto& m = main();
    ASSERT_EQ (m.presetSelector.comboBox.getText(), "Mine *");

    editortest::click (m.savePresetButton);
    auto* save = shown<SavePresetDialog>();
    ASSERT_NE (save, nullptr);
    pumpMessages (20);
    EXPECT_TRUE (focusSettlesOn (save->getNameEditor()));
    EXPECT_EQ (save->getNameEditor().getText(), "Mine");

    press (juce::KeyPress::returnKey);
    auto* question = shown<MessageDialog>();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getMessageLabel().getText(), "Overwrite preset Mine?");

    press (juce::KeyPress::returnKey);
    EXPECT_FALSE (file.loadFileAsString().contains ("old=\"1\""));
    EXPECT_EQ (shared().getPreset(), "Mine");
    EXPECT_FALSE (shared().isDirty());
    EXPECT_EQ (m.getOverlay(), nullptr) << "no about box, no second question";
    EXPECT_FALSE (m.aboutDialogOpen);
}

TEST_F (DialogKeyboard, TheFocusNeverStaysBehindADialog)
{
    auto& m = main();
    // The window was left while the save button had the focus.
    editortest::focus (m.savePresetButton);
    m.getPeer()->handleFocusLoss();

    activate();
    editortest::click (m.logoButton);
    juce::Component::SafePointer<Dialog::Overlay> overlay (m.getOverlay());
    ASSERT_NE (overlay, nullptr);
    ASSERT_TRUE (focusSettlesOn (*overlay, true));

    // Activated again, the window refocuses the save button, behind the dialog.
    m.getPeer()->handleFocusGain();
    pumpMessages (20);
    EXPECT_TRUE (focusSettlesOn (*overlay, true));

    // A control behind it that grabs the focus does not keep it: not from the dialog, and not
    // while the window is inactive.
    editortest::focus (m.savePresetButton);
    EXPECT_TRUE (focusSettlesOn (*overlay, true));
    m.getPeer()->handleFocusLoss();
    editortest::focus (m.savePresetButton);
    EXPECT_TRUE (focusSettlesOn (*overlay, true));

    // Closed, it hands the keyboard back to the control that opened it, not to the one that
    // tried to take it.
    EXPECT_EQ (overlay->getFocusToRestore(), &m.logoButton);

    // So Return goes to the about box, not to the save button.
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (overlay, nullptr);
    EXPECT_EQ (m.getOverlay(), nullptr);
}

TEST_F (DialogKeyboard, TabGoesRoundTheDialogsFields)
{
    // Two fields, as a dialog with a name and a pattern would have.
    struct TwoFields : Dialog
    {
        TwoFields() : Dialog ("Fields", "OK", "Cancel")
        {
            for (auto* field : { &first, &second })
            {
                styleDialogTextEditor (*field);
                addAndMakeVisible (*field);
            }
            setSize (300, 200);
        }

        void resized() override
        {
            Dialog::resized();
            first.setBounds (getContentArea().withHeight (28));
            second.setBounds (getContentArea().withTrimmedTop (40).withHeight (28));
        }

        juce::TextEditor first, second;
    };

    auto& m = main();
    editortest::moveAway (m); // the window is on the screen
    auto dialog = std::make_unique<TwoFields>();
    auto& fields = *dialog;
    m.showOverlay (std::make_unique<Dialog::Overlay> (std::move (dialog), true));
    pumpMessages (20);
    ASSERT_TRUE (focusSettlesOn (fields.first));

    const juce::KeyPress tab (juce::KeyPress::tabKey), backTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);
    const std::pair<juce::KeyPress, juce::TextEditor*> steps[] = {
        { tab, &fields.second }, { tab, &fields.first }, { backTab, &fields.second }, { backTab, &fields.first },
    };
    for (const auto& [key, expected] : steps)
    {
        activate();
        EXPECT_TRUE (editortest::pressKey (m, key));
        EXPECT_TRUE (focusSettlesOn (*expected)) << key.getTextDescription();
    }
}

TEST_F (DialogKeyboard, NoControlHasTheKeyboardUntilTheUserFocusesOne)
{
    auto& m = main();
    const std::pair<const char*, std::function<void()>> ways[] = {
        { "window activated", [&] { activateWindow(); } },
        { "click on a label", [&] { editortest::click (m.bpmLabel); } },
        { "click on the status bar", [&] { editortest::click (m.statusLabel); } },
    };

    for (const auto& [name, way] : ways)
    {
        SCOPED_TRACE (name);
        juce::Component::unfocusAllComponents();
        way();
        EXPECT_TRUE (focusSettlesOn (m));
        EXPECT_FALSE (press (juce::KeyPress::returnKey));
        EXPECT_EQ (m.getOverlay(), nullptr);
    }

    // A control the user chose still answers Return.
    editortest::focus (m.logoButton);
    press (juce::KeyPress::returnKey);
    EXPECT_NE (shown<AboutDialog>(), nullptr);
}

TEST_F (DialogKeyboard, TheHarmonyEditorsQuestionKeepsTheKeysFromTheEditor)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Blues", "custom_9", { { 0 }, { 5 } }).wasOk());
    const auto file = harmonyPresetFolder.getChildFile ("Blues.xml");
    auto& m = main();
    m.showHarmonyEditor();
    auto* editor = shown<HarmonyEditorDialog>();
    ASSERT_NE (editor, nullptr);

    auto& list = editor->getPresetList();
    for (int i = 0; i < list.getNumItems(); ++i)
        if (list.getItemText (i) == "Blues")
            list.setSelectedItemIndex (i, juce::sendNotificationSync);
    ASSERT_TRUE (editor->getDeleteButton().isEnabled());
    auto& modal = *juce::ModalComponentManager::getInstance();

    // The user worked in the preset list, then asks to delete.
    for (const int key : { juce::KeyPress::escapeKey, juce::KeyPress::returnKey })
    {
        SCOPED_TRACE (key);
        editortest::focus (list);
        editortest::click (editor->getDeleteButton());
        auto* nested = editor->getNestedOverlay();
        ASSERT_NE (nested, nullptr);
        EXPECT_TRUE (focusSettlesOn (*nested, true));

        press (key);
        EXPECT_TRUE (pumpUntil ([&] { return editor->getNestedOverlay() == nullptr; }, 500));
        EXPECT_EQ (shown<HarmonyEditorDialog>(), editor) << "the editor stays open";
        EXPECT_EQ (modal.getNumModalComponents(), 0) << "no preset list opened behind the question";
        EXPECT_EQ (file.existsAsFile(), key == juce::KeyPress::escapeKey);
    }
}
} // namespace
