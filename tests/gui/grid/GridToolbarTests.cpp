/*
 * Tests the grid's toolbar by recording each button callback in a log as "name 0" or "name 1",
 * then comparing the drained log with the buttons' toggle and visibility states. The first fixture
 * drives a toolbar of its own, built on the fixture's parameter state. The second fixture opens
 * the live editor and moves the focus with Tab from the grid to find which toolbar buttons a
 * keyboard user can reach. Tests are tables of steps run in order on one toolbar, so each row
 * starts from the state the previous row left.
 */
#include "GridFixture.h"

#include "gui/grid/GridToolbarComponent.h"
#include "gui/main/MainComponent.h"
#include "support/OpenEditorTest.h"

namespace
{
class GridToolbarTest : public GridFixture
{
protected:
    GridToolbarTest()
    {
        toolbar.setSize (34, 200);
        // Each callback appends its button name and the reported state as 0 or 1, and the tests
        // compare these joined strings exactly, so the order of callbacks matters.
        toolbar.onMuteClicked = [this] (bool on) { log.add ("mute " + juce::String ((int) on)); };
        toolbar.onEditClicked = [this] (bool on) { log.add ("edit " + juce::String ((int) on)); };
        toolbar.onMelodyEditClicked = [this] (bool on) { log.add ("melodyEdit " + juce::String ((int) on)); };
        toolbar.onFixedPhraseClicked = [this] (bool on) { log.add ("fixedPhrase " + juce::String ((int) on)); };
        toolbar.onPitchSlidersClicked = [this] (bool on) { log.add ("pitchSliders " + juce::String ((int) on)); };
        toolbar.onGridClicked = [this] (bool on) { log.add ("grid " + juce::String ((int) on)); };
    }

    // A real click goes through the button's own toggling before the toolbar sees it.
    void click (const juce::String& name)
    {
        auto& button = toolbar.getButton (name);
        // The click counts as handled once the log grows past this size. A click that reports
        // nothing, such as re-selecting grid, ends only when pumpUntil reaches its limit of 200.
        const auto expected = log.size();
        button.triggerClick();
        pumpUntil ([&] { return log.size() > expected; }, 200);
    }

    bool on (const juce::String& name) { return toolbar.getButton (name).getToggleState(); }
    bool shown (const juce::String& name) { return toolbar.getButton (name).isVisible(); }

    juce::String takeLog()
    {
        // Drains the log so each check sees only the callbacks since the previous one; an empty
        // log gives an empty string.
        const auto text = log.joinIntoString (", ");
        log.clear();
        return text;
    }

    // Built on the fixture's parameter state, which sets the initial toggles: the first test
    // expects grid and edit on before any click.
    GridToolbarComponent toolbar { processor.parameterState };
    juce::StringArray log;
};
} // namespace

TEST_F (GridToolbarTest, LoopButtonsBehaveAsRadioPairs)
{
    EXPECT_TRUE (on ("grid"));
    EXPECT_TRUE (on ("edit"));

    struct Step
    {
        const char* click;
        const char* expectedLog;
        bool grid, pitchSliders, edit, mute, editShown;
    };
    // Columns are the button clicked, the expected log, the grid, pitchSliders, edit and mute
    // toggles, and whether edit is visible. For example, row four turns grid off and hides edit
    // while mute stays on, and row six returns to grid with mute still selected.
    const Step steps[] = {
        { "grid", "", true, false, true, false, true },                 // re-selects silently
        { "edit", "edit 1", true, false, true, false, true },           // re-selects and reports
        { "mute", "mute 1", true, false, false, true, true },
        { "pitchSliders", "pitchSliders 1", false, true, false, true, false },
        { "pitchSliders", "", false, true, false, true, false },
        { "grid", "grid 1", true, false, false, true, true },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.click);
        click (step.click);
        EXPECT_EQ (takeLog(), step.expectedLog);
        EXPECT_EQ (on ("grid"), step.grid);
        EXPECT_EQ (on ("pitchSliders"), step.pitchSliders);
        EXPECT_EQ (on ("edit"), step.edit);
        EXPECT_EQ (on ("mute"), step.mute);
        EXPECT_EQ (shown ("edit"), step.editShown);
    }
}

TEST_F (GridToolbarTest, OutputSwitchesKeepTheLoopModeAndLeaveThePitchSliders)
{
    click ("mute");
    click ("pitchSliders");
    // Discards the reports of the two clicks, so the next check sees only what setMelodyOutput
    // causes.
    takeLog();

    // Melody output reports pitchSliders off and then melodyEdit on, and hides grid without
    // clearing its toggle. Switching back reports the kept mute choice rather than edit.
    toolbar.setMelodyOutput (1);
    EXPECT_EQ (takeLog(), "pitchSliders 0, melodyEdit 1");
    EXPECT_TRUE (on ("grid"));
    EXPECT_FALSE (shown ("grid"));
    EXPECT_TRUE (shown ("melodyEdit"));
    EXPECT_TRUE (shown ("fixedPhrase"));

    toolbar.setMelodyOutput (0);
    EXPECT_EQ (takeLog(), "mute 1");
    EXPECT_TRUE (on ("mute"));
    EXPECT_TRUE (shown ("edit"));
    EXPECT_FALSE (shown ("melodyEdit"));
}

TEST_F (GridToolbarTest, FixedPhraseFollowsThePhraseMode)
{
    struct Step
    {
        int phraseMode;
        const char* expectedLog;
        bool fixedEnabled, fixedOn;
    };
    // Starts in phrase mode 0, so turning melody output on selects melodyEdit and leaves
    // fixedPhrase off.
    setPhraseMode (0); // "Solo Mode"
    toolbar.setMelodyOutput (1);
    EXPECT_EQ (takeLog(), "melodyEdit 1");

    // Each row sets a phrase mode and expects whether fixedPhrase is enabled and on; melodyEdit
    // must hold the opposite toggle, so exactly one of the two is selected.
    const Step steps[] = {
        { 3, "", false, false },            // "Direct Mode": nothing to fix
        { 2, "fixedPhrase 1", true, true }, // "Fix Phrase Ending" selects it
        { 1, "fixedPhrase 1", true, true }, // to the beginning while selected: reported again
        { 0, "melodyEdit 1", false, false },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.phraseMode);
        setPhraseMode (step.phraseMode);
        // The refresh is called explicitly after setPhraseMode; the test does not rely on the
        // toolbar seeing the change by itself.
        toolbar.updatePhraseModeButtons();
        EXPECT_EQ (takeLog(), step.expectedLog);
        EXPECT_EQ (toolbar.getButton ("fixedPhrase").isEnabled(), step.fixedEnabled);
        EXPECT_EQ (on ("fixedPhrase"), step.fixedOn);
        EXPECT_EQ (on ("melodyEdit"), ! step.fixedOn);
    }

    // A disabled fixed-phrase button cannot take the selection from "melodyEdit".
    click ("melodyEdit");
    // The last row left fixedPhrase disabled, so clicking melodyEdit reports it on again and
    // nothing else.
    EXPECT_EQ (takeLog(), "melodyEdit 1");
    EXPECT_TRUE (on ("melodyEdit"));
}

namespace
{
// The toolbar inside the live editor, reached by Tab as a keyboard user reaches it.
class GridToolbarInEditorTest : public OpenEditorTest
{
protected:
    GridToolbarInEditorTest()
    {
        applyGridTestSetting (processor);
        // Gives the editor turns of the message loop to apply the settings before any test looks
        // at the toolbar.
        pumpMessages (30);
    }

    // Both accessors read through the editor's main component on each call.
    GridToolbarComponent& toolbar() { return editor->getMainComponent()->gridContainer.toolbar; }

    GridComponent& grid() { return editor->getMainComponent()->gridContainer.grid; }

    // Tabs from the grid once round the window; stops early where `stop` says so. Returns the
    // toolbar buttons visited, sorted.
    juce::StringArray tabRound (const std::function<bool (juce::Component&)>& stop = {})
    {
        editortest::focus (grid());
        juce::StringArray reached;
        // The loop ends when the focus is lost or back on the grid, which is one round of the
        // window. The cap of 300 presses ends a focus cycle that never returns to the grid.
        for (int step = 0; step < 300; ++step)
        {
            editortest::pressKey (grid(), juce::KeyPress (juce::KeyPress::tabKey));
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            if (focused == nullptr || focused == &grid())
                break;
            // Only direct children of the toolbar count, each name once. The sort fixes the order
            // so the joined text can be compared with a literal.
            if (focused->getParentComponent() == &toolbar())
                reached.addIfNotAlreadyThere (focused->getName());
            if (stop && stop (*focused))
                break;
        }
        reached.sort (false);
        return reached;
    }
};
} // namespace

TEST_F (GridToolbarInEditorTest, TabReachesOnlyTheButtonsOfTheShownOutput)
{
    struct Case
    {
        const char* name;
        bool melody, pitchSliders;
        const char* reached;
    };
    // For each case, melody output is set through the state property. For loop output, grid or
    // pitchSliders is clicked to match the case; then the sorted names that Tab reached are
    // compared. Hidden or disabled buttons must not appear.
    const Case cases[] = {
        { "loop output, grid view", false, false, "edit, grid, mute, pitchSliders" },
        { "loop output, pitch sliders", false, true, "grid, pitchSliders" },
        { "melody output, Solo Mode", true, false, "melodyEdit" }, // nothing to fix: fixed phrase disabled
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.parameterState.state.setProperty (IDs::melodyOutput, c.melody, nullptr);
        pumpMessages (20);
        // Clicks only when the current toggle differs from the case.
        if (! c.melody && toolbar().getButton ("pitchSliders").getToggleState() != c.pitchSliders)
            editortest::click (toolbar().getButton (c.pitchSliders ? "pitchSliders" : "grid"));
        EXPECT_EQ (tabRound().joinIntoString (", "), juce::String (c.reached));
    }
}

TEST_F (GridToolbarInEditorTest, SpaceOnAMelodyButtonInTheLoopArmsNothing)
{
    auto* phraseMode = processor.parameterState.getParameter ("phraseMode");
    // setValueNotifyingHost takes a normalised value, so mode 2 is first converted to the
    // parameter's 0 to 1 range.
    phraseMode->setValueNotifyingHost (phraseMode->convertTo0to1 (2.0f)); // "Fix Phrase Ending"
    pumpMessages (20);
    auto& grid = this->grid();
    for (const auto* name : { "fixedPhrase", "melodyEdit" })
    {
        SCOPED_TRACE (name);
        auto& button = toolbar().getButton (name);
        // Tab towards it and press Space wherever the focus then is.
        tabRound ([&button] (juce::Component& focused) { return &focused == &button; });
        editortest::pressKey (grid, juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '));
        pumpMessages (30);
        // Each button is pressed both by Space and directly. Afterwards, neither the button, nor
        // the grid's edit mode, nor either adjustment flag in the grid or the temporary state may
        // have changed.
        button.triggerClick(); // as assistive technology would press it
        pumpMessages (30);
        EXPECT_FALSE (button.getToggleState());
        EXPECT_EQ (grid.getEditMode(), GridComponent::cellsMode);
        EXPECT_FALSE (grid.phraseBeginningAdjustmentActive);
        EXPECT_FALSE (grid.phraseEndingAdjustmentActive);
        EXPECT_FALSE ((bool) processor.temporaryState.getProperty (IDs::phraseEndingAdjustmentActive));
        EXPECT_FALSE ((bool) processor.temporaryState.getProperty (IDs::phraseBeginningAdjustmentActive));
    }
    EXPECT_TRUE (toolbar().getButton ("edit").getToggleState());
}
