/*
 * Checks the main window's preset selector. Its pop-up lists the factory presets with ids 1 to 9,
 * then one separator, then the user presets with the following ids. The list is rebuilt only when
 * the pop-up opens. The previous and next arrows stop at both ends and step from the stored preset
 * name, even while the box shows "<name> *" after an edit. A name missing from the list makes them
 * do nothing. While the state is dirty, opening the pop-up keeps the shown text and selects no
 * item.
 */
#include "MainWindowFixture.h"
#include "processor/PresetStorage.h"
#include "processor/SettingsFolder.h"

namespace
{
using PresetSelector = MainWindowTest;

struct ListedEntries
{
    juce::StringArray names;
    juce::Array<int> ids;
    int separators = 0;
};

// Walks only the top-level items of the box's menu, counting separators apart from named items.
ListedEntries listOf (juce::ComboBox& box)
{
    ListedEntries listed;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        auto& item = it.getItem();
        if (item.isSeparator)
            ++listed.separators;
        else
        {
            listed.names.add (item.text);
            listed.ids.add (item.itemID);
        }
    }
    return listed;
}

// Fakes an edit: the preset name is set and marked dirty without loading anything.
void showDirty (SharedState& shared, const juce::String& preset)
{
    shared.setPreset (preset);
    shared.setDirty (true);
}

TEST_F (PresetSelector, FactoryPresetsThenUserPresetsAfterOneSeparator)
{
    auto& box = main().presetSelector.comboBox;
    const auto factory = getFactoryPresetNames();
    // The id lists below assume exactly nine factory presets.
    ASSERT_EQ (factory.size(), 9);

    auto listed = listOf (box);
    EXPECT_EQ (listed.names, factory);
    EXPECT_EQ (listed.ids, juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ (listed.separators, 0);

    // Saved while the pop-up is closed: listed once it opens again.
    for (auto name : { "Zeta groove", "Alpha groove" })
        ASSERT_TRUE (saveUserPreset (name, processor.createPresetState()).wasOk());
    // Still nine: presets saved while the pop-up is closed do not reach the list until it is
    // rebuilt.
    EXPECT_EQ (listOf (box).names.size(), 9);

    editortest::click (box);
    ASSERT_TRUE (pumpUntil ([&] { return box.isPopupActive(); }));
    juce::PopupMenu::dismissAllActiveMenus();
    // Gives the dismissal's messages time to run before the list is read again.
    pumpMessages (30);

    listed = listOf (box);
    auto expected = factory;
    // With two user presets the ids run on to 10 and 11 after the nine factory ones.
    expected.addArray (getUserPresetNames()); // directory order, not sorted
    EXPECT_EQ (listed.names, expected);
    EXPECT_EQ (listed.ids, juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_EQ (listed.separators, 1);

    // Removed so later tests see only the nine factory items.
    for (auto name : { "Zeta groove", "Alpha groove" })
        deleteUserPreset (name);
}

TEST_F (PresetSelector, ArrowsStopAtBothEndsAndStepFromTheStoredPresetAfterAnEdit)
{
    auto& selector = main().presetSelector;
    const auto factory = getFactoryPresetNames();
    // At an end the click changes nothing: the count shows that it reached the arrow.
    editortest::ClickCount previous (selector.previousButton), next (selector.nextButton);

    selector.comboBox.setSelectedId (1, juce::sendNotificationSync); // loads "Heptatonic"
    ASSERT_EQ (shared().getPreset(), factory[0]);
    editortest::click (selector.previousButton);
    // The counter proves the click reached the arrow even though the preset stayed the same.
    ASSERT_EQ (previous.get(), 1);
    EXPECT_EQ (shared().getPreset(), factory[0]);

    auto& box = selector.comboBox;
    // The text and id of the last item, whichever group it belongs to.
    const auto last = box.getItemText (box.getNumItems() - 1);
    box.setSelectedId (box.getItemId (box.getNumItems() - 1), juce::sendNotificationSync);
    ASSERT_EQ (shared().getPreset(), last);
    editortest::click (selector.nextButton);
    ASSERT_EQ (next.get(), 1);
    EXPECT_EQ (shared().getPreset(), last);

    // After an edit the box shows "<name> *"; next steps from the stored name.
    selector.comboBox.setSelectedId (2, juce::sendNotificationSync);
    showDirty (shared(), factory[1]);
    ASSERT_EQ (selector.comboBox.getText(), factory[1] + " *");
    // Stepping from the stored factory[1] loads factory[2]; a real load also clears the dirty
    // flag.
    editortest::click (selector.nextButton);
    EXPECT_EQ (shared().getPreset(), factory[2]);
    EXPECT_FALSE (shared().isDirty());

    showDirty (shared(), factory[2]);
    editortest::click (selector.previousButton);
    EXPECT_EQ (shared().getPreset(), factory[1]);

    // A name the list does not hold steps nowhere rather than to the first preset.
    showDirty (shared(), "Unsaved idea");
    editortest::click (selector.nextButton);
    // Three next clicks in all: at the end of the list, after the edit, and this one.
    ASSERT_EQ (next.get(), 3);
    EXPECT_EQ (shared().getPreset(), "Unsaved idea");
}

TEST_F (PresetSelector, PopupRestoresTheShownTextAndSelectsOnlyAnUnmodifiedPreset)
{
    auto& box = main().presetSelector.comboBox;
    const auto name = getFactoryPresetNames()[1];

    showDirty (shared(), name);
    // While dirty, the pop-up keeps "<name> *" shown and leaves no item selected (id 0).
    box.showPopup();
    EXPECT_EQ (box.getText(), name + " *");
    EXPECT_EQ (box.getSelectedId(), 0);
    juce::PopupMenu::dismissAllActiveMenus();

    shared().setDirty (false);
    ASSERT_EQ (box.getText(), name);
    box.showPopup();
    EXPECT_EQ (box.getText(), name);
    // factory[1] is the second item, so its id is 2.
    EXPECT_EQ (box.getSelectedId(), 2); // selected again once the pop-up is open
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (30);
}
} // namespace
