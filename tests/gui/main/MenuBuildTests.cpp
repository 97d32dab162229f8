/*
 * Tests the tuning and settings menus and their custom rows. `readMenu` turns a built menu into
 * `Row` values that can be compared with expected tables. Custom rows are clicked as the menu
 * window would deliver the click, then the parameter or shared-state properties they write are
 * checked. Other tests open menus inside a parent component and count modal components, to check
 * which clicks keep a menu open, which ones reopen it, and that one editor's menus survive another
 * editor closing. The last tests cover the clipboard copy and paste of settings between two
 * processors.
 */
#include "support/OpenEditorTest.h"
#include "gui/framework/HelpComponent.h"
#include "gui/framework/UserGuide.h"
#include "gui/main/ColourSchemePopupMenuItem.h"
#include "gui/main/MainComponent.h"
#include "gui/main/SettingsMenu.h"
#include "gui/main/TogglePopupMenuItem.h"
#include "gui/main/TuningMenu.h"
#include "gui/main/TuningPopupMenuItem.h"
#include "music/Identifiers.h"
#include "music/TuningPresets.h"

#include <gtest/gtest.h>

namespace
{
// One row of a built menu as the user sees it.
struct Row
{
    // The text shown, or "---" for a separator, together with the item id and enabled flag, as the
    // menu item holds them.
    juce::String text;
    int id = 0;
    bool enabled = true;
    juce::String description;   // tuning rows: the status text
    bool ticked = false;

    // All five fields are compared. When a table mismatches, `operator<<` below lets gtest print
    // both rows.
    bool operator== (const Row& o) const
    {
        return text == o.text && id == o.id && enabled == o.enabled && description == o.description && ticked == o.ticked;
    }
};

std::ostream& operator<< (std::ostream& out, const Row& r)
{
    return out << "{" << r.text << ", " << r.id << ", " << r.enabled << ", " << r.description << ", " << r.ticked << "}";
}

// Walks the menu's items in order and turns each into a `Row`. Tuning rows also add their status
// text and tick, and must show the same label as the item text. Toggle rows add only their state.
std::vector<Row> readMenu (const juce::PopupMenu& menu)
{
    std::vector<Row> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        Row row { item.isSeparator ? "---" : item.text, item.itemID, item.isEnabled };

        if (auto* tuning = dynamic_cast<TuningPopupMenuItem*> (item.customComponent.get()))
        {
            EXPECT_EQ (tuning->getLabel(), item.text);
            row.description = tuning->getStatusMessage();
            row.ticked = tuning->isTicked();
        }
        else if (auto* toggle = dynamic_cast<TogglePopupMenuItem*> (item.customComponent.get()))
        {
            row.ticked = toggle->getState();
        }
        rows.push_back (row);
    }
    return rows;
}

// Takes the preset's description from the tuning table. The name passed must be one the table
// holds.
juce::String describe (const juce::String& name)
{
    return findTuningPreset (name)->description;
}

const juce::String defaultDescription = "Standard 12-tone equal temperament (no microtuning)";

// Preset ids are `firstPresetId` plus the preset's position in `getPresetNames()`, so the third
// name gets `firstPresetId` + 2.
int idOf (const juce::String& preset)
{
    return TuningMenu::firstPresetId + TuningMenu::getPresetNames().indexOf (preset);
}

using TuningMenuTest = OpenEditorTest;

TEST_F (TuningMenuTest, RowsFollowTheHarmony)
{
    auto& shared = processor.getSharedState();
    auto tree = processor.parameterState.state;

    // A built-in harmony: its tunings in table order with their remarks; "12edo" adds nothing.
    shared.setHarmonicTypeId ("pentatonic_1b");
    shared.setTuningEnabled (true);
    shared.setTuningPreset ("5-EDO");
    const std::vector<Row> pentatonic {
        { "Default", 1, true, defaultDescription, false },
        { "5-EDO", idOf ("5-EDO"), true, describe ("5-EDO"), true },
        { "JI - (9/8)", idOf ("JI - (9/8)"), true, describe ("JI - (9/8)"), false },
        { "JI - (10/9) (possible wolf)", idOf ("JI - (10/9)"), true,
          describe ("JI - (10/9)") + " - May contain wolf intervals with this harmony", false },
        { "---", 0 },
        { "MPE Mode", 1000, true, {}, false },
    };
    // Built with an empty highlight callback, because only the rows are read here.
    EXPECT_EQ (readMenu (TuningMenu::build (shared, tree, {})), pentatonic);

    // A custom harmony or none: every preset, no remarks.
    for (const auto* id : { "custom_1234", "" })
    {
        SCOPED_TRACE (id);
        shared.setHarmonicTypeId (id);
        shared.setTuningEnabled (false);
        tree.setProperty (IDs::mpeEnabled, true, nullptr);

        std::vector<Row> all { { "Default", 1, true, defaultDescription, true } };
        for (const auto& preset : getTuningPresets())
            all.push_back ({ preset.name, idOf (preset.name), true, preset.description, false });
        all.push_back ({ "---", 0 });
        all.push_back ({ "MPE Mode", 1000, true, {}, true });
        EXPECT_EQ (readMenu (TuningMenu::build (shared, tree, {})), all);
    }
}

TEST_F (TuningMenuTest, ResultsChangeOnlyWhatTheyName)
{
    auto& shared = processor.getSharedState();
    const auto names = TuningMenu::getPresetNames();
    ASSERT_GE (names.size(), 2);

    struct Case
    {
        int id;
        bool enabled;
        juce::String preset;
    };
    // Each case starts from the 7-EDO tuning switched on.
    const Case cases[] = {
        { 0, true, "7-EDO" },                                   // dismissed
        { 1, false, "" },                                       // "Default"
        { idOf (names[0]), true, names[0] },                    // a tuning
        { TuningMenu::firstPresetId + names.size(), true, "7-EDO" }, // stale id
        { TuningMenu::mpeModeId, true, "7-EDO" },
    };

    for (const auto& c : cases)
    {
        shared.setTuningEnabled (true);
        shared.setTuningPreset ("7-EDO");

        // A chosen tuning is switched on before its name is written.
        juce::StringArray order;
        // Records the ids of changed properties in the order they change. It listens only while
        // `applyResult` runs.
        struct Recorder : juce::ValueTree::Listener
        {
            juce::StringArray& order;
            explicit Recorder (juce::StringArray& o) : order (o) {}
            void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { order.add (id.toString()); }
        } recorder (order);
        shared.state.addListener (&recorder);
        TuningMenu::applyResult (c.id, names, shared);
        shared.state.removeListener (&recorder);

        EXPECT_EQ (shared.getTuningEnabled(), c.enabled) << c.id;
        EXPECT_EQ (shared.getTuningPreset(), c.preset) << c.id;
        // Only a chosen preset writes both properties, so the order check applies to that case
        // alone.
        if (c.id == idOf (names[0]))
            EXPECT_LT (order.indexOf ("tuningEnabled"), order.indexOf ("tuningPreset"));
    }
}

TEST_F (TuningMenuTest, RowsMeasureTheirText)
{
    // The widest row sets the menu's width: a row's label and indicator must fit into it.
    TogglePopupMenuItem toggle ("MPE Mode", false);
    TuningPopupMenuItem tuning ("JI - (10/9) (possible wolf)", "d", true);
    int w = 0, h = 0;
    toggle.getIdealSize (w, h);
    EXPECT_EQ (h, 25);
    // The width left after the room the test reserves beside the text must hold the label.
    EXPECT_GE (w - 38, getCustomMenuRowTextWidth (toggle, "MPE Mode"));
    tuning.getIdealSize (w, h);
    EXPECT_GE (w - 30, getCustomMenuRowTextWidth (tuning, "JI - (10/9) (possible wolf)"));
}

// Returns the custom component of the first item with that id, or null when there is none or the
// component is of another type.
template <typename Row>
Row* findRow (const juce::PopupMenu& menu, int id)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == id)
            return dynamic_cast<Row*> (it.getItem().customComponent.get());
    return nullptr;
}

// A click on a row as the menu window delivers it to the row.
void clickRow (juce::Component& row)
{
    // Rows that were never laid out get a 200 by 25 size, so the click point at (100, 12) lies
    // inside them.
    if (row.getWidth() == 0)
        row.setSize (200, 25);
    row.mouseDown (editortest::makeMouseEvent (row, { 100.0f, 12.0f }));
}

TEST_F (TuningMenuTest, MpeModeSwitchesWithoutClosingTheMenu)
{
    auto tree = processor.parameterState.state;
    // Removed so that the MPE row starts off and the first click switches it on.
    tree.removeProperty (IDs::mpeEnabled, nullptr);
    auto& shared = processor.getSharedState();
    shared.setTuningEnabled (true);
    shared.setTuningPreset ("7-EDO");

    // Shown as the main window shows it, inside a parent component.
    juce::Component window;
    window.setBounds (0, 0, 400, 300);
    int results = 0;
    auto menu = TuningMenu::build (shared, tree, {});
    // Shown inside `window`, so the menu's rows become its children, which the `isParentOf` checks
    // rely on. The callback counts every result the menu returns.
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (&window).withTargetScreenArea ({ 10, 10, 40, 20 }),
                        [&] (int) { ++results; });
    auto* mpe = findRow<TogglePopupMenuItem> (menu, TuningMenu::mpeModeId);
    ASSERT_NE (mpe, nullptr);
    ASSERT_TRUE (window.isParentOf (mpe));
    EXPECT_FALSE (mpe->getState());

    juce::Array<juce::var> written;
    // Records each value written to `mpeEnabled`, to show that both clicks wrote and in which
    // order.
    struct Recorder : juce::ValueTree::Listener
    {
        juce::Array<juce::var>& out;
        explicit Recorder (juce::Array<juce::var>& o) : out (o) {}
        void valueTreePropertyChanged (juce::ValueTree& t, const juce::Identifier& id) override
        {
            if (id == IDs::mpeEnabled)
                out.add (t[id]);
        }
    } recorder (written);
    tree.addListener (&recorder);
    clickRow (*mpe);
    EXPECT_TRUE (mpe->getState());
    clickRow (*mpe);
    tree.removeListener (&recorder);

    EXPECT_EQ (written, juce::Array<juce::var> (true, false));
    EXPECT_FALSE (mpe->getState());
    EXPECT_TRUE (shared.getTuningEnabled());
    EXPECT_EQ (shared.getTuningPreset(), "7-EDO");

    // The menu is still open and has chosen nothing.
    EXPECT_TRUE (window.isParentOf (mpe));
    // A single modal component is the menu itself, which shows that the clicks did not close it.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
    EXPECT_EQ (results, 0);
    // The open menu is closed and its closing handled before the fixture tears the editor down.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (20);
}

TEST_F (TuningMenuTest, AHighlightedRowPutsItsDescriptionInTheStatusBar)
{
    auto& shared = processor.getSharedState();
    shared.setHarmonicTypeId ("pentatonic_1b");
    juce::StringArray shown;
    const auto menu = TuningMenu::build (shared, processor.parameterState.state,
                                         [&] (TuningPopupMenuItem& s) { shown.add (s.getStatusMessage()); });
    auto* wolf = findRow<TuningPopupMenuItem> (menu, idOf ("JI - (10/9)"));
    ASSERT_NE (wolf, nullptr);
    // Unlike the MPE row, a click on a tuning row chooses it and closes the menu.
    EXPECT_TRUE (wolf->isTriggeredAutomatically());   // a click chooses and closes

    wolf->setSize (200, 25);
    juce::Image image (juce::Image::ARGB, 200, 25, true);
    // Painting is where the row reports itself to the highlight callback, so each paint gives it a
    // chance to report.
    auto paint = [&] { juce::Graphics g (image); wolf->paintEntireComponent (g, false); };

    paint();
    EXPECT_TRUE (shown.isEmpty());
    wolf->setHighlighted (true);
    paint();
    // A row reports once per highlight. Only after it is un-highlighted and highlighted again does
    // it report a second time, which gives the count of 2.
    paint();   // still the same row: said once
    EXPECT_EQ (shown, juce::StringArray (describe ("JI - (10/9)") + " - May contain wolf intervals with this harmony"));
    wolf->setHighlighted (false);
    paint();
    wolf->setHighlighted (true);
    paint();
    EXPECT_EQ (shown.size(), 2);
}

using SettingsMenuTest = OpenEditorTest;

TEST_F (SettingsMenuTest, SyncInstancesSwitchesAndAsksForOneFreshMenu)
{
    processor.setInstanceSyncEnabled (true);
    int reopened = 0;
    SettingsMenu::Actions actions;
    actions.reopen = [&] { ++reopened; };

    const auto menu = SettingsMenu::build (processor, actions);
    auto* sync = findRow<TogglePopupMenuItem> (menu, SettingsMenu::syncInstancesId);
    ASSERT_NE (sync, nullptr);
    // The row keeps the menu open on a click. The fresh menu that shows the new state is asked for
    // through `reopen`.
    EXPECT_FALSE (sync->isTriggeredAutomatically());
    clickRow (*sync);
    EXPECT_FALSE (processor.isInstanceSyncEnabled());
    EXPECT_EQ (reopened, 0);   // not from inside the click
    // The reopen request is posted, not made inside the click. After it arrives, more pumping must
    // not bring a second request.
    EXPECT_TRUE (pumpUntil ([&] { return reopened > 0; }));
    pumpMessages (20);
    EXPECT_EQ (reopened, 1);
}

TEST_F (SettingsMenuTest, SyncInstancesLeavesExactlyOneMenu)
{
    // Shown as the main window shows it: inside a parent component, from a button.
    juce::Component window;
    juce::TextButton button;
    window.setBounds (0, 0, 400, 300);
    window.addAndMakeVisible (button);
    button.setBounds (10, 10, 40, 20);
    processor.setInstanceSyncEnabled (true);

    auto& modal = *juce::ModalComponentManager::getInstance();
    int shown = 0;
    SettingsMenu::Actions actions;
    // Each call builds and shows a fresh menu from the current processor state, and counts it in
    // `shown`.
    actions.reopen = [&]
    {
        ++shown;
        SettingsMenu::build (processor, actions)
            .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button).withParentComponent (&window));
    };
    actions.reopen();
    ASSERT_EQ (modal.getNumModalComponents(), 1);

    TogglePopupMenuItem* sync = nullptr;
    // Searches three levels of children below the window for the toggle row labelled "Sync
    // Instances".
    for (auto* child : window.getChildren())
        for (auto* row : child->getChildren())
            for (auto* inner : row->getChildren())
                if (auto* t = dynamic_cast<TogglePopupMenuItem*> (inner); t != nullptr && t->getText() == "Sync Instances")
                    sync = t;
    ASSERT_NE (sync, nullptr);
    sync->mouseDown (editortest::makeMouseEvent (*sync, { 5.0f, 5.0f }));

    // Checked right after the re-opening, before a menu could close by itself.
    const auto end = juce::Time::getMillisecondCounter() + 1000;
    while (shown < 2 && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    ASSERT_EQ (shown, 2);
    EXPECT_FALSE (processor.isInstanceSyncEnabled());
    // One modal component after reopening: the first menu must be gone while its replacement stays
    // open.
    EXPECT_EQ (modal.getNumModalComponents(), 1);

    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (20);
}

TEST_F (SettingsMenuTest, AnotherEditorsMenuOutlivesThisOnesMenusAndWindow)
{
    CorvalinAudioProcessor otherProcessor;
    editortest::OpenEditor otherEditor (otherProcessor);
    auto& mine = *editor->getMainComponent();
    auto& theirs = *otherEditor->getMainComponent();
    auto& modal = *juce::ModalComponentManager::getInstance();
    // Lists the modal components that sit inside the given window, so each editor's open menus can
    // be counted separately.
    auto menusIn = [&modal] (const juce::Component& window)
    {
        std::vector<juce::Component*> menus;
        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (window.isParentOf (modal.getModalComponent (i)))
                menus.push_back (modal.getModalComponent (i));
        return menus;
    };

    editortest::click (theirs.tuningButton);
    ASSERT_EQ (menusIn (theirs).size(), 1u);

    // This editor's settings menu opens over it (a click here would close it first, as any
    // click outside a menu does); switching "Sync Instances" shows a fresh one.
    mine.showBurgerMenu();
    const auto firstMenu = menusIn (mine);
    ASSERT_EQ (firstMenu.size(), 1u);
    TogglePopupMenuItem* sync = nullptr;
    // Searches the menu's whole component tree for the toggle row labelled "Sync Instances".
    std::function<void (juce::Component&)> search = [&] (juce::Component& c)
    {
        if (auto* row = dynamic_cast<TogglePopupMenuItem*> (&c); row != nullptr && row->getText() == "Sync Instances")
            sync = row;
        for (auto* child : c.getChildren())
            search (*child);
    };
    search (*firstMenu.front());
    ASSERT_NE (sync, nullptr);
    editortest::click (*sync);
    // The reopened menu must be a new component, not the one first shown.
    ASSERT_TRUE (pumpUntil ([&] { return menusIn (mine).size() == 1 && menusIn (mine) != firstMenu; }));
    EXPECT_EQ (menusIn (theirs).size(), 1u);

    // Closing this editor closes its menu, not theirs.
    editor.close();
    pumpMessages (30);
    EXPECT_EQ (menusIn (theirs).size(), 1u);
    EXPECT_EQ (modal.getNumModalComponents(), 1);

    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (20);
}

TEST_F (SettingsMenuTest, EntriesFollowTheSyncState)
{
    for (const bool sync : { true, false })
    {
        SCOPED_TRACE (sync);
        processor.setInstanceSyncEnabled (sync);
        // With sync on, the copy and paste entries are disabled; with it off, they are enabled.
        // The sync row's tick follows the setting.
        const std::vector<Row> expected {
            // JUCE gives entries that carry their own action the id -1.
            { "About", -1 }, { "---", 0 }, { "User Guide", -1 }, { "Video Tutorials", -1 }, { "---", 0 },
            { "Sync Instances", 1001, true, {}, sync },
            { "Copy Settings", -1, ! sync }, { "Paste Settings", -1, ! sync },
            { "MIDI to Tonic", 1003, true, {}, false },
            { "---", 0 }, { "Colour Theme", 1002 },
        };
        EXPECT_EQ (readMenu (SettingsMenu::build (processor, {})), expected);
    }
}

// Only `showAbout` and `openInBrowser` are set. The loop runs every entry that carries an action
// except "Paste Settings", so each link should be opened once, in menu order.
TEST_F (SettingsMenuTest, ActionsGoWhereTheySay)
{
    int abouts = 0;
    juce::StringArray opened;
    SettingsMenu::Actions actions;
    actions.showAbout = [&] { ++abouts; };
    actions.openInBrowser = [&] (const juce::URL& url) { opened.add (url.toString (true)); };

    const auto menu = SettingsMenu::build (processor, actions);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().action != nullptr && it.getItem().text != "Paste Settings")
            it.getItem().action();

    EXPECT_EQ (abouts, 1);
    EXPECT_EQ (opened, juce::StringArray (juce::URL (UserGuide::locate()).toString (true), HelpComponent::videoLink));
    // The user guide is opened as a local file URL, while the video link is passed as it stands.
    EXPECT_TRUE (opened[0].startsWith ("file://")) << opened[0];
}

TEST_F (SettingsMenuTest, CopyInOneInstancePasteInAnother)
{
    CorvalinAudioProcessor other;
    // Sync is off in both, so the paste reaches the other processor only through the clipboard.
    processor.setInstanceSyncEnabled (false);
    other.setInstanceSyncEnabled (false);
    processor.getSharedState().setBpm (133);
    processor.getSharedState().setHarmonicTypeId ("hexatonic_2");
    other.getSharedState().setBpm (90);

    SettingsMenu::copySettings (processor);
    EXPECT_TRUE (SettingsMenu::pasteSettings (other));
    EXPECT_EQ (other.getSharedState().getBpm(), 133);
    EXPECT_EQ (other.getSharedState().getHarmonicTypeId(), "hexatonic_2");

    // Each clipboard text is either empty, not XML, XML with a different root, or truncated XML.
    // Each must be rejected without changing the tempo taken from the good paste.
    for (const auto* junk : { "", "hello", "<GlobalState bpm=\"50\"/>", "<SharedState bpm=",
                               "<SharedState bpm=\"50\"><Cells/>", "<SharedState bpm=\"50\"" })
    {
        juce::SystemClipboard::copyTextToClipboard (junk);
        EXPECT_FALSE (SettingsMenu::pasteSettings (other)) << junk;
        EXPECT_EQ (other.getSharedState().getBpm(), 133) << junk;
    }
}

TEST_F (SettingsMenuTest, SwitchRowsWriteTheirProperties)
{
    auto tree = processor.parameterState.state;
    // Removed so the row starts off, and each click below must write the property as true, then
    // false.
    tree.removeProperty (IDs::midiInputSetsTonic, nullptr);
    const auto menu = SettingsMenu::build (processor, {});

    auto* midiToTonic = findRow<TogglePopupMenuItem> (menu, SettingsMenu::midiToTonicId);
    auto* colours = findRow<ColourSchemePopupMenuItem> (menu, SettingsMenu::colourThemeId);
    ASSERT_NE (midiToTonic, nullptr);
    ASSERT_NE (colours, nullptr);

    EXPECT_FALSE (midiToTonic->getState());
    clickRow (*midiToTonic);
    EXPECT_TRUE ((bool) tree.getProperty (IDs::midiInputSetsTonic));
    clickRow (*midiToTonic);
    EXPECT_FALSE ((bool) tree.getProperty (IDs::midiInputSetsTonic));

    // The colour row must show the scheme currently held in the parameter state.
    EXPECT_EQ (colours->getSelector().getSelectedScheme(), processor.parameterState.getColourScheme());
}
} // namespace
