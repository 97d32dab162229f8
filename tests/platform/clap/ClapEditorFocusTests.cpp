// The editor embedded in a host's top-level window under a click-to-focus window manager, driven
// by real X input: a click decides where the keys go, whatever the window manager does with the
// X focus around it.
#include "EmbeddedEditorFixture.h"

#include <gmock/gmock.h>

#include "gui/main/SavePresetDialog.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "processor/PresetStorage.h"

// The delivery check every test's input goes through: a click on the editor and a key while it
// has the X focus count as reached; a click on another application's window, and a key while
// that window has the X focus, do not, and say where they went.
TEST_F (EmbeddedEditorUnderWindowManager, InputIsToldReachedOnlyWhenTheEditorsWindowGotIt)
{
    ASSERT_TRUE (desktop.windowManagerCaughtUp()) << "the window manager answers no request for frame extents";
    const auto pumpBriefly = [this] { pump (10); };
    auto& grid = main().gridContainer.grid;
    const auto cell = onScreen (grid, grid.getCellBounds (0, 3).getCentre());
    const auto onEditor = desktop.clickInto (editorWindow(), cell.x, cell.y, pumpBriefly);
    EXPECT_TRUE (onEditor.reached) << onEditor.account;
    settleOn (grid);
    const auto right = desktop.keyInto (editorWindow(), "Right", pumpBriefly);
    EXPECT_TRUE (right.reached) << right.account;

    const auto other = desktop.showOtherWindow();
    ASSERT_NE (other, 0u) << desktop.problem();
    int x = 0, y = 0;
    desktop.originOf (other, x, y);
    const auto elsewhere = desktop.clickInto (editorWindow(), x + 20, y + 20, pumpBriefly);
    EXPECT_FALSE (elsewhere.reached) << elsewhere.account;
    EXPECT_THAT (elsewhere.account, testing::HasSubstr ("press to another application's window")) << elsewhere.account;
    ASSERT_TRUE (pumpUntil ([&] { return desktop.focusIsIn (other); })) << describeFocus();
    const auto keyElsewhere = desktop.keyInto (editorWindow(), "Right", pumpBriefly);
    EXPECT_FALSE (keyElsewhere.reached) << keyElsewhere.account;
    EXPECT_THAT (keyElsewhere.account, testing::HasSubstr ("X focus was on another application's window"))
        << keyElsewhere.account;
}

// The keys after a click on a cell move the grid's cursor; the selectors used before keep what
// they show, and so does the stored setting.
TEST_F (EmbeddedEditorUnderWindowManager, GridKeysReachTheGridAfterSelectorsWereUsed)
{
    pickFromList (main().divisionsSelector, "16");
    ASSERT_EQ (shared().getDivisions(), "16");
    auto& grid = main().gridContainer.grid;

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        clickCell (0, 2 + round);
        const auto before = grid.getCursor();
        key ("Right");
        EXPECT_TRUE (pumpUntil ([&] { return grid.getCursor() != before; }))
            << "the grid's cursor did not move; " << describeFocus();
        EXPECT_EQ (shared().getDivisions(), "16");
    }

    const auto tonic = shared().getTonic();
    const auto tonicName = main().tonicSelector.getItemText ((tonic + 3) % 12);
    pickFromList (main().tonicSelector, tonicName);
    const auto chosenTonic = shared().getTonic();
    ASSERT_NE (chosenTonic, tonic);

    clickCell (0, 1);
    const auto before = grid.getCursor();
    key ("Down");
    EXPECT_TRUE (pumpUntil ([&] { return grid.getCursor().y != before.y; }))
        << "the grid's cursor did not move; " << describeFocus();
    EXPECT_EQ (shared().getDivisions(), "16");
    EXPECT_EQ (shared().getTonic(), chosenTonic);
}

// Once the custom-clave dialog has handed the keys back to the clave list, a click elsewhere
// takes them away from it: a later Return does not open the list.
TEST_F (EmbeddedEditorUnderWindowManager, ReturnAfterTheClaveDialogAndAClickElsewhereLeavesTheClaveList)
{
    pickFromList (main().divisionsSelector, "16");
    auto* clave = main().claveSelector.get();
    ASSERT_NE (clave, nullptr);
    pickFromList (*clave, "Custom Clave...");
    ASSERT_TRUE (pumpUntil ([this] { return main().getOverlay() != nullptr; }));
    for (const auto* digit : { "3", "3", "3", "3", "2", "2" })
        key (digit);
    key ("Return");
    ASSERT_TRUE (pumpUntil ([this] { return main().getOverlay() == nullptr; }));
    const auto storedClave = shared().getClave();
    ASSERT_EQ (storedClave, "333322");

    clickCell (1, 3);
    click (main(), juce::Point<float> (400.0f, 250.0f)); // the grid's empty space, or the window's
    clickCell (0, 5);
    key ("Return");
    EXPECT_FALSE (clave->isPopupActive());
    EXPECT_EQ (shared().getClave(), storedClave);
    EXPECT_EQ (shared().getDivisions(), "16");
}

// The preset list had the keys once; then the musician clicks a chord slot and presses Return.
// The keys left the list with the click, so Return presses the dialog's first button, Close
// (no chord is unsaved, so the editor closes), and the list stays shut.
TEST_F (EmbeddedEditorUnderWindowManager, ReturnAfterTheListAndAClickOnAChordSlotPressesClose)
{
    main().showHarmonyEditor();
    ASSERT_TRUE (pumpUntil ([this] { return main().getOverlay() != nullptr; }));
    auto* dialog = dynamic_cast<HarmonyEditorDialog*> (main().getOverlay()->getDialog());
    ASSERT_NE (dialog, nullptr);
    pump (300);

    click (dialog->getPresetList());
    ASSERT_TRUE (pumpUntil ([&] { return dialog->getPresetList().isPopupActive(); })) << describeFocus();
    key ("Escape");
    ASSERT_TRUE (pumpUntil ([&] { return ! dialog->getPresetList().isPopupActive(); }));

    auto& slot = dialog->getSlot (2);
    click (slot, juce::Point<float> (slot.getWidth() * 0.3f, slot.getHeight() * 0.5f));
    settleOn (slot);
    ASSERT_TRUE (slot.isSelected);

    juce::Component::SafePointer<juce::Component> shown (dialog);
    juce::Component::SafePointer<juce::ComboBox> list (&dialog->getPresetList());
    key ("Return");
    EXPECT_TRUE (pumpUntil ([&] { return shown == nullptr || ! shown->isShowing(); })) << describeFocus();
    EXPECT_TRUE (list == nullptr || ! list->isPopupActive());
}

// The window manager can take the X focus away again between the window handing the keys back
// (to the control that had them at the loss) and the editor hearing of it. That hand-back is
// nobody's choice: once the X focus is back for good the keys go to the control clicked last.
TEST_F (EmbeddedEditorUnderWindowManager, AHandBackWithoutTheXFocusIsNobodysChoice)
{
    const auto editorWindow = this->editorWindow();
    auto& selector = main().divisionsSelector;
    auto& grid = main().gridContainer.grid;

    // The Length selector has the keys, once the window manager has settled after its list.
    const auto selectorHasKeys = [&] { return selector.hasKeyboardFocus (false) && desktop.focusIsIn (editorWindow); };
    pickFromList (selector, "16");
    ASSERT_TRUE (pumpUntil (selectorHasKeys)) << describeFocus();
    pump (300);

    // Another application has the X focus when the musician clicks a cell. The click brings
    // the X focus back and the window hands the keys to the selector, and just then the X focus
    // moves on. Listeners hear of a change newest first, so this comes before the keeper.
    const auto other = desktop.showOtherWindow();
    ASSERT_NE (other, 0u) << desktop.problem();
    desktop.focusWindow (other);
    ASSERT_TRUE (pumpUntil ([&] { return ! editor()->hasKeyboardFocus (true); }));
    bool movedAway = false;
    const FocusHook hook ([&] (juce::Component* focused) {
        if (! movedAway && focused == &selector && desktop.focusIsIn (editorWindow))
        {
            desktop.focusWindow (other);
            movedAway = true;
        }
    });
    const auto before = grid.getCursor();
    click (grid, grid.getCellBounds (0, 4).getCentre());
    ASSERT_TRUE (pumpUntil ([&] { return movedAway; })) << describeFocus();
    pump (300);

    // The musician goes to the other window and back.
    for (const auto window : { editorWindow, other, editorWindow })
    {
        desktop.focusWindow (window);
        pump (300);
    }
    settleOn (grid);
    key ("Right");
    EXPECT_TRUE (pumpUntil ([&] { return grid.getCursor() != before; }))
        << "the grid's cursor did not move; " << describeFocus();
    EXPECT_EQ (shared().getDivisions(), "16");
}

// A click on a part of the save dialog that takes no keys leaves them with the name field: what
// is typed after it adds to the name.
TEST_P (EmbeddedEditorOnEitherDesktop, AClickInsideTheSaveDialogLeavesTheKeysWithTheName)
{
    enum Place { message, title, background };
    for (const auto place : { message, title, background })
    {
        SCOPED_TRACE (place);
        // Each round saves anew, without an overwrite question.
        for (const auto& saved : getUserPresetNames())
            if (juce::File file; getUserPresetFile (saved, file).wasOk())
                file.deleteFile();

        const auto dialogShown = [this] { return main().getOverlay() != nullptr; };
        click (main().savePresetButton);
        ASSERT_TRUE (pumpUntil (dialogShown)) << describeFocus();
        auto* dialog = dynamic_cast<SavePresetDialog*> (main().getOverlay()->getDialog());
        ASSERT_NE (dialog, nullptr);
        auto& name = dialog->getNameEditor();
        settleOn (name);
        type ("Late"); // over the proposed name, which the field selects when it takes the keys
        ASSERT_TRUE (pumpUntil ([&] { return name.getText() == "Late"; })) << describeFocus();

        juce::Component* titleLabel = nullptr;
        for (auto* child : dialog->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == "Save Preset")
                titleLabel = label;
        ASSERT_NE (titleLabel, nullptr);

        if (place == message)
            click (const_cast<juce::Label&> (dialog->getDescriptionLabel()));
        else if (place == title)
            click (*titleLabel);
        else
            click (*dialog, juce::Point<float> (6.0f, dialog->getHeight() * 0.5f));
        settleOn (name);
        type ("Night");
        key ("Return");
        ASSERT_TRUE (pumpUntil ([this] { return main().getOverlay() == nullptr; })) << describeFocus();
        EXPECT_EQ (shared().getPreset(), "LateNight") << describeFocus();
    }
}

INSTANTIATE_TEST_SUITE_P (WindowManager, EmbeddedEditorOnEitherDesktop, testing::Bool(),
                          [] (const testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "Bare"; });
