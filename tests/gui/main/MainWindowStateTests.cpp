// The main window following and changing the musical state: the refresh, dirty tracking in the
// window, the selector handlers, the divisions change, the harmony choice, the custom clave and
// preset loads.
#include "gui/main/ClaveAndSwingItems.h"
#include "gui/main/CustomClaveDialog.h"
#include "gui/main/MainComponent.h"
#include "gui/main/MessageDialog.h"
#include "music/Constants.h"
#include "music/Identifiers.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/PresetStorage.h"
#include "processor/SettingsFolder.h"
#include "support/EditorTestHarness.h"

#include <gtest/gtest.h>

namespace
{
// Fixture that opens an editor on its own processor. The editor is declared after the processor,
// so it is built on a fully constructed processor. Tests that reset `editor` must create a new one
// before they call `window()` or the selector helpers again.
class MainWindowState : public ::testing::Test
{
public:
    // The editor goes first, so its window no longer lists the preset files when they are deleted.
    // Every user preset name is deleted, including files a test saved on purpose, such as one
    // named like a factory preset.
    ~MainWindowState() override
    {
        // Files made here must not show up in later tests of this process.
        editor.reset();
        for (const auto& name : getUserPresetNames())
            deleteUserPreset (name);
        harmonyPresetFolder.deleteRecursively();
    }

    // The `unique_ptr` is dereferenced to reach the `OpenEditor`, whose `->` reaches the editor
    // itself. This is valid only while `editor` holds an editor.
    MainComponent& window() { return *(*editor)->getMainComponent(); }
    SharedState& shared() { return processor.getSharedState(); }
    // The processor's parameter tree: the tests write the tie pattern, accent pattern, colour
    // scheme and MPE switch there, not in the shared state.
    juce::ValueTree& parameterTree() { return processor.parameterState.state; }

    // The window holds these selectors through pointers; the helpers dereference them on every
    // call, so they follow a rebuilt window.
    juce::ComboBox& clave() { return *window().claveSelector; }
    juce::ComboBox& swing() { return *window().swingSelector; }

    Dialog::Overlay* overlay() { return window().getOverlay(); }

    // Picks an item the way the pop-up list does: selection, then the change on a later turn.
    static void choose (juce::ComboBox& box, int itemId)
    {
        // With asynchronous notification the window's change handler runs on a later message-loop
        // turn. The 30 pumps also let any follow-up work that the handler posts arrive before the
        // test reads the state.
        box.setSelectedId (itemId, juce::sendNotificationAsync);
        pumpMessages (30);
    }

    // Returns the id of the first item whose text matches exactly, or 0 when there is none. In a
    // ComboBox, 0 also means "no selection", so choosing the result of a failed lookup clears the
    // box instead of picking something.
    static int idOfText (const juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                return box.getItemId (i);
        return 0;
    }

    // Every clave group of the stored grid holds a single chord.
    bool eachGroupHoldsOneChord()
    {
        // Each column of a clave group is mapped to the lowest chord row that has a cell set in
        // it, or -1 when the column is empty. All columns of one group must map to the same row,
        // so a group of three empty columns also passes.
        const auto cells = shared().getCellStates();
        const auto numChords = shared().getNumChords();
        int start = 0;

        for (const auto length : shared().getClaveGroups())
        {
            // Empty at the start of each group, so the first column of a group sets the row and
            // the following columns are compared against it.
            std::optional<int> groupRow;
            for (int d = start; d < start + length; ++d)
            {
                int row = -1;
                // The search stops at the first set row, so a column with two rows set counts as
                // its lower-numbered row. The size checks skip rows or columns that the stored
                // grid lacks instead of indexing past them.
                for (int r = 0; r < numChords && row < 0; ++r)
                    if ((size_t) r < cells.size() && (size_t) d < cells[(size_t) r].size() && cells[(size_t) r][(size_t) d])
                        row = r;
                if (groupRow.has_value() && *groupRow != row)
                    return false;
                groupRow = row;
            }
            // Groups are consecutive runs of columns: after a group of length 3 that starts at 0,
            // the next group starts at column 3.
            start += length;
        }
        return true;
    }

    // Sum of the group lengths. The divisions test expects it to equal the division count, e.g. 32
    // after "16" with "333 322" becomes "32" with "(333322)x2".
    int claveLength()
    {
        int sum = 0;
        for (auto g : shared().getClaveGroups())
            sum += g;
        return sum;
    }

    CorvalinAudioProcessor processor;
    // Created together with the fixture, so every test starts with a window open on the processor
    // above.
    std::unique_ptr<editortest::OpenEditor> editor = std::make_unique<editortest::OpenEditor> (processor);
};
} // namespace

TEST_F (MainWindowState, ControlsShowWhatTheStateHolds)
{
    // One expected look of the window. An id of 0 means the selector shows no item, and a `scale`
    // of "*" accepts any real scale name.
    struct Case
    {
        const char* what;
        std::function<void (MainWindowState&)> setUp;
        int harmonyId;
        const char* harmonyText;
        int divisionsId;
        const char* claveText;
        int swingId;
        bool playEnabled;
        const char* playStatus;
        const char* scale;
        const char* tuning;
    };

    // Each case changes only what its lambda sets. The other columns repeat the look of the
    // factory preset that the processor starts with.
    const Case cases[] {
        { "factory preset", [] (auto&) {}, 1, "OVERTONE SERIES 1", 5, "33 222", 1, true,
          "Start *playback* of this instrument", "*", "Default" },
        { "user harmony gone, no swing",
          [] (auto& t) { t.shared().setHarmonicTypeId ("custom_404"); t.shared().setSwing ({}); }, 0, "Missing harmony", 5,
          "33 222", 0, false, "Select a *swing* pattern to enable playback", "Scale: N/A", "Default" },
        { "no harmony", [] (auto& t) { t.shared().setHarmonicTypeId ({}); t.shared().state.removeProperty (IDs::harmonicType, nullptr); },
          0, "", 5, "33 222", 1, false, "Select a *harmony* to enable playback", "Scale: N/A", "Default" },
        { "custom clave shown as text", [] (auto& t) { t.shared().setClave ("(33)x2"); }, 1, "OVERTONE SERIES 1", 5, "(33)x2", 1, true,
          "Start *playback* of this instrument", "*", "Default" },
        { "no clave", [] (auto& t) { t.shared().setClave ({}); }, 1, "OVERTONE SERIES 1", 5, "", 1, false,
          "Select a *clave* pattern to enable playback", "*", "Default" },
        { "tuning on without preset", [] (auto& t) { t.shared().setTuningEnabled (true); t.shared().setTuningPreset ({}); }, 1,
          "OVERTONE SERIES 1", 5, "33 222", 1, true, "Start *playback* of this instrument", "*", "" },
        { "host plays with sync", [] (auto& t) { t.processor.engine.hostPlaying = true; t.shared().setDawSync (true); }, 1,
          "OVERTONE SERIES 1", 5, "33 222", 1, false, "Playback controlled by *DAW* - stop DAW to use internal playback", "*", "Default" },
        { "tonic below zero", [] (auto& t) { t.shared().setTonic (-1); }, 1, "OVERTONE SERIES 1", 5, "33 222", 1, true,
          "Start *playback* of this instrument", "Scale: N/A", "Default" },
    };

    // Each case starts by copying these properties back, so no case sees an earlier case's
    // changes. `copyPropertiesFrom` restores properties only, not child trees.
    const auto original = shared().state.createCopy();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        shared().state.copyPropertiesFrom (original, nullptr);
        // The host's playing flag belongs to the engine, not the tree, so the copy above does not
        // restore it.
        processor.engine.hostPlaying = false;
        // The checks follow without pumping messages, so the window must show a state change at
        // once.
        c.setUp (*this);
        auto& w = window();

        EXPECT_EQ (w.harmonySelector.getSelectedId(), c.harmonyId);
        EXPECT_EQ (w.harmonySelector.getText(), c.harmonyText);
        EXPECT_EQ (w.divisionsSelector.getSelectedId(), c.divisionsId);
        EXPECT_EQ (clave().getText(), c.claveText);
        EXPECT_EQ (swing().getSelectedId(), c.swingId);
        auto& play = w.containerComponent.playStopButton;
        EXPECT_EQ (play.isEnabled(), c.playEnabled);
        EXPECT_EQ (play.getStatusMessage(), c.playStatus);
        // "*" cases accept any text that starts with "Scale: " but is not "Scale: N/A". The exact
        // name depends on the tonic and harmony.
        if (juce::String (c.scale) == "*")
            EXPECT_TRUE (w.scaleLabel.getText().startsWith ("Scale: ") && w.scaleLabel.getText() != "Scale: N/A")
                << w.scaleLabel.getText();
        else
            EXPECT_EQ (w.scaleLabel.getText(), c.scale);
        EXPECT_EQ (w.tuningButton.getButtonText(), c.tuning);
    }
}

TEST_F (MainWindowState, OpeningTheEditorOrChangingTheSchemeKeepsAFittingSwing)
{
    editor.reset();
    shared().setDivisions ("12 (4x3)");
    shared().setSwing ("212");
    // Without the remembered three-pulse swing, keeping "212" cannot come from that memory; it
    // must be kept because it fits the three-pulse beats.
    shared().state.removeProperty (IDs::lastUsed3Swing, nullptr);
    shared().setPreset ("Overtone Series 1");
    // Cleared so the check below shows that neither the opening nor the scheme change marked the
    // document as edited.
    shared().setDirty (false);
    processor.setInstanceSyncEnabled (false);
    const auto before = processor.getSharedState().state.createCopy();

    editor = std::make_unique<editortest::OpenEditor> (processor);
    pumpMessages (50);
    EXPECT_EQ (swing().getText(), "2:1:2");

    // A colour-scheme change rebuilds the window. The wait ends once the window has taken the new
    // scheme, and the pumps after it let any refresh it posted finish.
    parameterTree().setProperty (IDs::colourScheme, "SlateBlue", nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return (*editor)->getMainComponent()->lastColourScheme == "SlateBlue"; }));
    pumpMessages (50);

    EXPECT_EQ (shared().getSwing(), "212");
    EXPECT_FALSE (shared().isDirty());
    EXPECT_EQ (swing().getText(), "2:1:2");

    // Nothing but the refresh's own stamps changed.
    auto after = shared().state.createCopy();
    // Removed from both sides so that the equivalence check compares every other property and
    // child.
    after.removeProperty (IDs::lastModified, nullptr);
    auto expected = before.createCopy();
    expected.removeProperty (IDs::lastModified, nullptr);
    EXPECT_TRUE (after.isEquivalentTo (expected)) << after.toXmlString() << expected.toXmlString();
}

TEST_F (MainWindowState, AStoredSwingThatDoesNotFitTheBeatsIsReplacedInTheStateToo)
{
    // Four-pulse swing with three-pulse beats, as a foreign document may hold it: the editor
    // opens on the remembered three-pulse swing, and the state (which playback follows) agrees.
    editor.reset();
    shared().setDivisions ("12 (4x3)");
    shared().setSwing ("3232");
    // The remembered swing for three-pulse beats, which is the one expected to replace the
    // four-pulse "3232".
    shared().setLastUsedSwing (true, "212");
    shared().setPreset ("Overtone Series 1");
    shared().setDirty (false);

    editor = std::make_unique<editortest::OpenEditor> (processor);
    // The replacement reaches the state asynchronously, so the test waits for it. The dirty check
    // below requires that writing it does not mark the document.
    EXPECT_TRUE (pumpUntil ([&] { return shared().getSwing() == "212"; })) << shared().getSwing();
    EXPECT_EQ (swing().getText(), "2:1:2");
    EXPECT_FALSE (shared().isDirty()); // the same document always gets the same swing

    // Pasted while the editor is open, nothing remembered: the straight swing.
    auto pasted = shared().state.createCopy();
    // A swing that does not fit three-pulse beats, with the memory removed, so the only choice
    // left is the straight one.
    pasted.setProperty (IDs::swing, "32", nullptr);
    pasted.removeProperty (IDs::lastUsed3Swing, nullptr);
    ASSERT_TRUE (shared().loadFromXmlString (pasted.toXmlString()));
    pumpUntil ([&] { return shared().getSwing() == "111"; });
    EXPECT_EQ (shared().getSwing(), "111");
    EXPECT_EQ (swing().getText(), "1:1:1");

    // A paste arrives property by property: a swing that fits the pasted length is kept even
    // when it comes before that length.
    juce::ValueTree swingFirst (IDs::SharedState);
    swingFirst.setProperty (IDs::swing, "3232", nullptr);
    swingFirst.setProperty (IDs::divisions, "16", nullptr);
    swingFirst.setProperty (IDs::clave, "3322222", nullptr);
    // Harmony, cells and preset are copied from the current state, so the pasted document differs
    // only in its rhythm properties.
    for (const auto& key : { IDs::harmonicTypeId, IDs::cellStates, IDs::preset })
        swingFirst.setProperty (key, shared().state.getProperty (key), nullptr);
    ASSERT_TRUE (shared().loadFromXmlString (swingFirst.toXmlString()));
    pumpMessages (30);
    EXPECT_EQ (shared().getSwing(), "3232");
    EXPECT_EQ (swing().getText(), "3:2:3:2");
}

TEST_F (MainWindowState, OpeningTheEditorWritesNothingAndAChoiceRightAfterItArrives)
{
    editor.reset();
    // With DAW sync off, no refresh has reason to store the host's tempo. With `bpm` removed, any
    // default tempo written by the new editor would show as a difference below.
    shared().state.removeProperty (IDs::bpm, nullptr);
    shared().setDawSync (false);
    const auto before = shared().state.createCopy();

    editor = std::make_unique<editortest::OpenEditor> (processor);
    pumpMessages (50);
    EXPECT_TRUE (shared().state.isEquivalentTo (before)) << before.toXmlString() << shared().state.toXmlString();

    // Chosen while the first refresh's own posted work is still waiting.
    editor.reset();
    editor = std::make_unique<editortest::OpenEditor> (processor);
    choose (window().harmonySelector, 16);
    EXPECT_EQ (shared().getHarmonicTypeId(), "heptatonic");
}

TEST_F (MainWindowState, PresetLoadsFromTheSelector)
{
    auto document = loadFactoryPreset ("Heptatonic");
    // Tonic 9 marks the user copy, so a load from it can be told apart from the factory
    // "Heptatonic".
    document.getChildWithName (IDs::SharedState).setProperty (IDs::tonic, 9, nullptr);
    ASSERT_TRUE (saveUserPreset ("Hexatonic 1", document).wasOk()); // a user file named like a factory preset
    // A readable XML file whose root is not a preset document, listed as "Broken".
    ASSERT_TRUE (userPresetFolder.getChildFile ("Broken.xml").replaceWithText ("<Other/>"));

    auto& box = window().presetSelector.comboBox;
    // The box lists files at refresh time, so the two files written above appear only after this
    // call.
    box.refreshPresets();

    // A factory preset, then an edit marks it, then the shown " *" text loads it clean again.
    choose (box, idOfText (box, "Hexatonic 2"));
    EXPECT_EQ (shared().getPreset(), "Hexatonic 2");
    EXPECT_EQ (box.getText(), "Hexatonic 2");
    shared().setCellStates ({ { true } });
    EXPECT_EQ (box.getText(), "Hexatonic 2 *");
    // A factory preset cannot be deleted, so the delete button stays disabled even while it is
    // marked edited.
    EXPECT_FALSE (window().deletePresetButton.isEnabled());

    choose (box, idOfText (box, "Hexatonic 2"));
    EXPECT_EQ (box.getText(), "Hexatonic 2");
    EXPECT_FALSE (shared().isDirty());

    // A text with the mark, as the arrows or a typed name give it, loads that preset.
    box.setText ("Overtone Series 1 *", juce::sendNotificationAsync);
    pumpMessages (20);
    EXPECT_EQ (shared().getPreset(), "Overtone Series 1");
    EXPECT_EQ (box.getText(), "Overtone Series 1");

    // The user's file, chosen by its own item, although a factory preset has its name.
    const auto userItem = [&]
    {
        for (int i = box.getNumItems() - 1; i >= 0; --i)
            if (box.getItemText (i) == "Hexatonic 1")
                return box.getItemId (i);
        return 0;
    }();
    ASSERT_GT (userItem, 9);
    choose (box, userItem);
    EXPECT_EQ (shared().getTonic(), 9);
    // Taken from the saved "Heptatonic" document, not from the factory "Hexatonic 1", which shows
    // that the user file was loaded.
    EXPECT_EQ (shared().getDivisions(), "48 (16x3)");
    EXPECT_FALSE (processor.isSuspended());

    // An edit after a load still marks the preset: the listener followed the replaced trees.
    parameterTree().setProperty (IDs::tiePattern, "1", nullptr);
    EXPECT_EQ (box.getText(), "Hexatonic 1 *");

    // A damaged file: nothing changes, the text comes back and the user is told.
    const auto before = shared().state.createCopy();
    // The damaged file must still be listed; the test requires its id above 9, as for the user's
    // file.
    ASSERT_GT (idOfText (box, "Broken"), 9);
    choose (box, idOfText (box, "Broken"));
    EXPECT_TRUE (shared().state.isEquivalentTo (before)) << before.toXmlString() << shared().state.toXmlString();
    EXPECT_EQ (box.getText(), "Hexatonic 1 *");
    ASSERT_NE (overlay(), nullptr);
    EXPECT_NE (dynamic_cast<MessageDialog*> (overlay()->getDialog()), nullptr);
    EXPECT_FALSE (processor.isSuspended());
}

TEST_F (MainWindowState, HandlersWriteTheirValues)
{
    auto& w = window();
    // Under host sync every refresh stores the host's tempo as "bpm", which would undo these.
    shared().setDawSync (false);

    // Stored tempos are whole numbers, with halves going to the even neighbour: 120.5 becomes 120,
    // 121.5 becomes 122, and 99.4 becomes 99.
    for (const auto& [value, stored] : { std::pair { 120.5, 120 }, { 121.5, 122 }, { 99.4, 99 } })
    {
        w.bpmSlider.setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (shared().getBpm(), stored) << value;
    }

    // Tonic ids are the tonic plus one, so id 3 stores tonic 2 and id 0 stays free for "no
    // selection".
    w.tonicSelector.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (shared().getTonic(), 2);

    choose (swing(), 2);
    EXPECT_EQ (shared().getSwing(), "212");
    // The chosen swing is also remembered for three-pulse beats, which later fills in when stored
    // swings do not fit.
    EXPECT_EQ (shared().getLastUsedSwing (true), "212");
}

TEST_F (MainWindowState, DivisionsChangeReLaysEverythingAndTheClaveAlwaysFits)
{
    struct Case
    {
        // Start and target divisions by name, the clave set before the change, and the clave
        // expected in the state and on the selector afterwards.
        const char* from;
        const char* fromClave;
        const char* to;
        const char* clave;      // after the asynchronous follow-up
        const char* shownClave;
    };

    // Clave lengths follow the new count: "(332)x4" at 32 halves to "(332)x2" at 16, and "33 33"
    // at 12 becomes "333" at 9. A clave that cannot be fitted leaves none, as for 6.
    const Case cases[] {
        { "16", "333 322", "32", "(333322)x2", "(333322)x2" },
        { "32", "(332)x4", "16", "(332)x2", "(332)x2" },
        { "24 (8x3)", "(32 322)x2", "24 (6x4)", "(32 322)x2", "(32 322)x2" },
        { "12 (4x3)", "33 33", "9", "333", "333" },
        { "16", "332 2222", "4", "22", "22" },
        { "12 (4x3)", "", "4", "22", "22" },
        { "12 (4x3)", "", "6", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + c.to);
        auto& w = window();
        // Division item ids are the index in `divisionNames` plus one. The start is chosen through
        // the window so that the grid and patterns take its length.
        choose (w.divisionsSelector, divisionNames.indexOf (c.from) + 1);
        shared().setClave (c.fromClave);
        const auto fromCount = shared().getNumDivisions();
        // Three rows sized to the start count, with cells in different rows across the first three
        // columns. This lets the re-laid grid be checked for one chord per clave group.
        CellGrid cells (3, std::vector<bool> ((size_t) fromCount, false));
        cells[0][0] = cells[0][2] = cells[1][1] = true;
        shared().setCellStates (cells);
        shared().setRhythmicDisplacement (3);
        // One "1000" per four divisions: at 16 divisions this is "1000" four times.
        parameterTree().setProperty (IDs::accentPattern, juce::String::repeatedString ("1000", fromCount / 4), nullptr);
        parameterTree().setProperty (IDs::tiePattern, "01", nullptr);

        // A second round of pumping follows the choice, because the clave fitting arrives as
        // asynchronous follow-up work after the change handler.
        choose (w.divisionsSelector, divisionNames.indexOf (c.to) + 1);
        pumpMessages (30);

        const auto n = shared().getNumDivisions();
        EXPECT_EQ (shared().getDivisions(), c.to);
        EXPECT_EQ (shared().getClave(), c.clave) << shared().getClave();
        EXPECT_EQ (clave().getText(), c.shownClave);
        EXPECT_EQ (shared().getRhythmicDisplacement(), 0);
        // The accent pattern is rebuilt from "1000" for the new length, with a cut-off copy for
        // the remainder: at 9 divisions, "10001000" plus "1".
        EXPECT_EQ (parameterTree()[IDs::accentPattern].toString(), juce::String::repeatedString ("1000", n / 4)
                                                                          + juce::String ("1000").substring (0, n % 4));
        // The tie pattern set above has two characters; afterwards its length must match the new
        // division count.
        EXPECT_EQ (parameterTree()[IDs::tiePattern].toString().length(), n);
        for (const auto& row : shared().getCellStates())
            EXPECT_EQ ((int) row.size(), n);
        if (shared().getClave().isNotEmpty())
        {
            EXPECT_EQ (claveLength(), n);
            EXPECT_TRUE (eachGroupHoldsOneChord());
        }
        else
        {
            // With no clave stored, the selector must show no item instead of leaving an old one
            // selected.
            EXPECT_EQ (clave().getSelectedId(), 0);
        }
    }
}

TEST_F (MainWindowState, HarmonyChoiceFoldsRowsAndAnUnreadablePresetKeepsTheGrid)
{
    auto& w = window();
    ASSERT_EQ (shared().getHarmonicTypeId(), "overtone_1");
    const auto count = shared().getNumDivisions();
    CellGrid three (3, std::vector<bool> ((size_t) count, false));
    three[0][0] = three[1][1] = three[2][2] = true;
    shared().setCellStates (three);

    // Moving from three chords to six leaves the stored grid unchanged: rows are not added to it.
    choose (w.harmonySelector, 16); // HEPTATONIC, six chords
    EXPECT_EQ (shared().getHarmonicTypeId(), "heptatonic");
    EXPECT_EQ (shared().getCellStates(), three);

    CellGrid six (6, std::vector<bool> ((size_t) count, false));
    for (size_t r = 0; r < 6; ++r)
        six[r][r] = true;
    shared().setCellStates (six);
    // Back to a three-chord harmony. Rows beyond the new count fold into the last remaining row,
    // so the diagonal cells of rows 2 to 5 all land in row 2, in columns 2 to 5.
    choose (w.harmonySelector, 1);
    const auto folded = shared().getCellStates();
    ASSERT_EQ (folded.size(), 3u);
    EXPECT_TRUE (folded[0][0] && folded[1][1]);
    for (size_t d = 2; d < 6; ++d)
        EXPECT_TRUE (folded[2][d]) << d;

    // Presets are listed after the built-ins; one that cannot be read changes nothing.
    ASSERT_TRUE (HarmonyPresetWriter::save ("Blues", "custom_77", { { 0, 4 }, { 5 } }).wasOk());
    // A file cut off inside its XML. Named to come first among the presets, so its position is
    // fixed.
    ASSERT_TRUE (harmonyPresetFolder.getChildFile ("Aaa Broken.xml").replaceWithText ("<HarmonyPreset><chords>"));
    w.rebuildHarmonySelector();
    // Items 0 to 15 are the built-in harmonies. Preset items follow with ids one above their
    // index, so "Blues" at index 17 has id 18.
    EXPECT_EQ (w.harmonySelector.getItemText (16), "Aaa Broken");
    EXPECT_EQ (w.harmonySelector.getItemId (17), 18);
    EXPECT_EQ (w.harmonySelector.getItemText (17), "Blues");

    const auto cellsBefore = shared().getCellStates();
    // Choosing the unreadable preset restores the previous harmony on the selector and shows a
    // message; neither the harmony nor the grid changes.
    choose (w.harmonySelector, 17);
    EXPECT_EQ (shared().getHarmonicTypeId(), "overtone_1");
    EXPECT_EQ (shared().getCellStates(), cellsBefore);
    EXPECT_EQ (w.harmonySelector.getSelectedId(), 1);
    ASSERT_NE (overlay(), nullptr);
    EXPECT_NE (dynamic_cast<MessageDialog*> (overlay()->getDialog()), nullptr);

    choose (w.harmonySelector, 18);
    EXPECT_EQ (shared().getHarmonicTypeId(), "custom_77");
    EXPECT_EQ (w.harmonySelector.getText(), "Blues");
    EXPECT_EQ (shared().getCellStates().size(), 2u);
}

TEST_F (MainWindowState, CustomClaveIsStoredOnlyWhenAcceptedForTheCurrentLength)
{
    auto& w = window();
    choose (w.divisionsSelector, divisionNames.indexOf ("16") + 1);
    shared().setClave ("333 322");
    shared().setRhythmicDisplacement (2);
    const auto before = shared().state.createCopy();

    // Choosing the action item opens the dialog. The box must go straight back to showing the
    // current clave text.
    const auto openDialog = [&]() -> CustomClaveDialog&
    {
        choose (clave(), customClaveItemId);
        EXPECT_EQ (clave().getText(), "333 322"); // the action item is never left selected
        auto* dialog = overlay() != nullptr ? dynamic_cast<CustomClaveDialog*> (overlay()->getDialog()) : nullptr;
        EXPECT_NE (dialog, nullptr);
        return *dialog;
    };

    // Cancel, Escape and a click outside change nothing.
    for (int way = 0; way < 3; ++way)
    {
        SCOPED_TRACE (way);
        auto& dialog = openDialog();
        // A valid pattern is typed before each dismissal, so storing it by mistake would show in
        // the state check.
        dialog.getPatternEditor().setText ("332");
        auto* shownOverlay = overlay();
        if (way == 0)
            dialog.getButton2().triggerClick();
        else if (way == 1)
            shownOverlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            shownOverlay->mouseDown (editortest::makeMouseEvent (*shownOverlay, { 2.0f, 2.0f }));
        ASSERT_TRUE (pumpUntil ([&] { return overlay() == nullptr; }));
        EXPECT_TRUE (shared().state.isEquivalentTo (before));
    }

    // The divisions change while the dialog is open: OK asks again and stores nothing.
    {
        auto& dialog = openDialog();
        dialog.getPatternEditor().setText ("332");
        // OK becomes enabled only once the typed pattern is accepted for the current length, so
        // the test waits for it.
        ASSERT_TRUE (pumpUntil ([&] { return dialog.getButton1().isEnabled(); }));
        // The length changes under the open dialog. Return then must not store the clave; the
        // dialog stays open with the required length and pattern refitted to 32.
        shared().setDivisions ("32");
        overlay()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (30);
        ASSERT_NE (overlay(), nullptr);
        EXPECT_EQ (shared().getClave(), "333 322");
        EXPECT_EQ (dialog.getRequiredLength(), 32);
        EXPECT_EQ (dialog.getPattern(), "(332)x4");
        dialog.getButton2().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return overlay() == nullptr; }));
        // The state before this block is restored, so the accept case below starts from 16 and
        // "333 322" again.
        shared().setDivisions ("16");
        shared().setClave ("333 322");
    }

    // Return accepts: the clave is stored as the built-in ones are written, the grid re-laid.
    auto& dialog = openDialog();
    // Spaces in the typed pattern are not kept. At 16 divisions, "3 3 2" is stored as "(332)x2",
    // the way the built-in claves are written.
    dialog.getPatternEditor().setText ("3 3 2");
    ASSERT_TRUE (pumpUntil ([&] { return dialog.getButton1().isEnabled(); }));
    overlay()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return overlay() == nullptr; }));
    EXPECT_EQ (shared().getClave(), "(332)x2");
    EXPECT_EQ (shared().getRhythmicDisplacement(), 0);
    EXPECT_EQ (clave().getText(), "(332)x2");
    EXPECT_TRUE (eachGroupHoldsOneChord());
}

TEST (MainWindowSync, TwoSyncedEditorsFollowEachOther)
{
    // Two processors left at their default settings. The test requires that each follows the other
    // without pumping messages.
    CorvalinAudioProcessor first, second;
    editortest::OpenEditor firstEditor (first), secondEditor (second);
    auto& a = *firstEditor->getMainComponent();
    auto& b = *secondEditor->getMainComponent();

    a.tonicSelector.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (b.tonicSelector.getSelectedId(), 8);

    // A paste into the shared state shows in both, and a change of divisions rebuilds both lists.
    auto copy = first.getSharedState().state.createCopy();
    copy.setProperty (IDs::divisions, "16", nullptr);
    copy.setProperty (IDs::clave, "(332)x2", nullptr);
    copy.setProperty (IDs::swing, "3232", nullptr);
    // The paste goes into the second processor's state. Both windows must show it, and the first
    // processor's own state must hold its swing.
    ASSERT_TRUE (second.getSharedState().loadFromXmlString (copy.toXmlString()));
    for (auto* w : { &a, &b })
    {
        EXPECT_EQ (w->divisionsSelector.getSelectedId(), divisionNames.indexOf ("16") + 1);
        EXPECT_EQ (w->claveSelector->getText(), "(332)x2");
        EXPECT_EQ (w->swingSelector->getText(), "3:2:3:2");
    }
    EXPECT_EQ (first.getSharedState().getSwing(), "3232");
}
