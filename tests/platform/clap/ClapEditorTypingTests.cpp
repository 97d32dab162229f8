// Typing into the embedded editor's number boxes and text fields with real X input, under a
// click-to-focus window manager and on a bare display: each click, key and Return lands where
// the musician put it, however the window manager moves the X focus around a click.
#include "EmbeddedEditorFixture.h"
#include "support/SliderTextBox.h"

#include "gui/main/CustomClaveDialog.h"
#include "gui/main/SavePresetDialog.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "gui/panels/harmony/SaveHarmonyPresetDialog.h"
#include "music/Identifiers.h"

#include <chrono>
#include <functional>
#include <string>
#include <tuple>

class EmbeddedEditorTypingBase : public EmbeddedEditorUnderWindowManager
{
protected:
    using EmbeddedEditorUnderWindowManager::EmbeddedEditorUnderWindowManager;

    // A click as a hand makes it: the button stays down a moment, long enough for the window
    // manager to move the X focus while it is held; with somewhere else to go, a drag there.
    void handClick (juce::Component& component, juce::Point<float> position, std::optional<juce::Point<float>> dragTo = {})
    {
        const auto isDown = [] { return juce::Desktop::getInstance().getMainMouseSource().isDragging(); };
        const auto point = onScreen (component, position);
        desktop.moveTo (point.x, point.y);
        pump (50);
        // Held a moment, but released well before JUCE takes a press for a long one (300 ms),
        // after which a box opens no editor: counted from the press, not from when the editor
        // heard of it, which a loaded machine delays.
        const auto whileHeld = [&] {
            pump (150);
            if (dragTo)
            {
                const auto end = onScreen (component, *dragTo);
                desktop.moveTo (end.x, end.y);
                pump (100);
            }
        };
        reached (desktop.holdInto (editorWindow(), point.x, point.y, whileHeld, [this] { pump (10); }),
                 "a held click at " + std::to_string (point.x) + "," + std::to_string (point.y));
        pumpUntil ([&] { return ! isDown(); }, 2000);
        pump (100);
    }

    // The musician pauses between steps: the window manager is done with the last click and
    // Return, and the X focus has stayed in the editor's window a while. It has to be there
    // within the pause: the keys typed next would go astray otherwise.
    testing::AssertionResult settleWindow()
    {
        using Clock = std::chrono::steady_clock;
        desktop.windowManagerCaughtUp();
        Clock::time_point since {};
        if (pumpUntil ([&] {
                if (! desktop.focusIsIn (editorWindow()))
                    since = {};
                else if (since == Clock::time_point {})
                    since = Clock::now();
                return since != Clock::time_point {} && Clock::now() - since >= std::chrono::milliseconds (300);
            }, musiciansPause))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the X focus did not stay in the editor's window; " << describeFocus();
    }
};

namespace
{
struct NumberBox
{
    const char* name;
    // Shows the box (as the musician's settings would) and returns its slider.
    std::function<juce::Slider& (CorvalinAudioProcessor&, MainComponent&)> show;
    std::function<int (int edit)> value; // a new value for every edit
    std::function<bool (juce::Slider&, int value)> shows;
};

bool showsValue (juce::Slider& slider, int value) { return juce::roundToInt (slider.getValue()) == value; }

juce::Slider& melodyBox (CorvalinAudioProcessor& processor, juce::Slider& box)
{
    processor.parameterState.state.setProperty (IDs::melodyOutput, true, nullptr);
    return box;
}

const NumberBox numberBoxes[] {
    { "Bpm",
      [] (CorvalinAudioProcessor& processor, MainComponent& main) -> juce::Slider& {
          processor.getSharedState().setDawSync (false);
          return main.bpmSlider;
      },
      [] (int edit) { return 60 + (edit % 2) * 40 + edit; }, showsValue },
    { "Space",
      [] (CorvalinAudioProcessor& processor, MainComponent& main) -> juce::Slider& {
          return melodyBox (processor, main.containerComponent.melodyControls.spacingSlider);
      },
      [] (int edit) { return 3 + (edit * 7) % 22; }, showsValue },
    { "PhraseLength",
      [] (CorvalinAudioProcessor& processor, MainComponent& main) -> juce::Slider& {
          return melodyBox (processor, main.containerComponent.melodyControls.phraseLengthSlider);
      },
      [] (int edit) { return 1 + (edit * 3) % 8; },
      [] (juce::Slider& slider, int value) {
          return juce::roundToInt (slider.getMinValue()) == value && juce::roundToInt (slider.getMaxValue()) == value;
      } },
};
} // namespace

// Parameters: with the window manager, which box.
class EmbeddedNumberBoxTyping : public EmbeddedEditorTypingBase, public testing::WithParamInterface<std::tuple<bool, int>>
{
protected:
    EmbeddedNumberBoxTyping() : EmbeddedEditorTypingBase (std::get<0> (GetParam())) {}

    // One edit as the musician makes it: a click on the box (a quick one or one held a moment),
    // select all, the number, Return.
    testing::AssertionResult editOnce (juce::Slider& slider, bool quickClick, const std::string& typed,
                                       const std::function<bool()>& landed)
    {
        auto* box = textBoxOf (slider);
        if (box == nullptr)
            return testing::AssertionFailure() << "the slider shows no text box";
        if (auto settled = settleWindow(); ! settled)
            return settled;
        if (quickClick)
            click (*box);
        else
            handClick (*box, box->getLocalBounds().toFloat().getCentre());
        if (HasFailure())
            return testing::AssertionFailure() << "stopped at the failure above";
        if (! pumpUntil ([&] { return box->getCurrentTextEditor() != nullptr; }))
            return testing::AssertionFailure() << "the click opened no editor; " << describeFocus();
        if (! settleOn (*box->getCurrentTextEditor()))
            return testing::AssertionFailure() << "the box's editor did not keep the keys";

        key ("a", X11Desktop::control);
        pump (100);
        type (typed);
        key ("Return");
        if (HasFailure())
            return testing::AssertionFailure() << "stopped at the failure above";
        if (! pumpUntil (landed, 3000))
            return testing::AssertionFailure() << "\"" << typed << "\" did not land; " << describeFocus();
        if (box->getCurrentTextEditor() != nullptr)
            return testing::AssertionFailure() << "Return left the editor open";
        return testing::AssertionSuccess();
    }
};

// Forty edits in a row of a box that takes a typed number all land, whether the click on the
// box is quick or held a moment and whatever had the keys when the window manager took the X
// focus around it: the grid at first, nothing after a Return.
TEST_P (EmbeddedNumberBoxTyping, EveryEditLands)
{
    constexpr int edits = 40;
    const auto& b = numberBoxes[std::get<1> (GetParam())];
    auto& slider = b.show (processor(), main());
    ASSERT_TRUE (pumpUntil ([&] { return slider.isShowing() && slider.isEnabled(); }));

    clickCell (0, 2);
    for (int i = 0; i < edits; ++i)
    {
        const auto value = b.value (i);
        ASSERT_TRUE (editOnce (slider, i % 2 == 0, std::to_string (value), [&] { return b.shows (slider, value); }))
            << "edit " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (WindowManager, EmbeddedNumberBoxTyping,
                          testing::Combine (testing::Bool(), testing::Range (0, (int) std::size (numberBoxes))),
                          [] (const testing::TestParamInfo<std::tuple<bool, int>>& info) {
                              return std::string (numberBoxes[std::get<1> (info.param)].name)
                                     + (std::get<0> (info.param) ? "Openbox" : "Bare");
                          });

// A click inside a text field that has the keys puts the caret where it fell, however the window
// manager moves the X focus around the click: what is typed next goes there.
namespace
{
struct FieldClick
{
    const char* name;
    // Opens the field's dialog and returns the field.
    std::function<juce::TextEditor* (MainComponent&)> open;
    std::string typedFirst; // typed over what the field proposes; nothing keeps its text
    bool home;              // Home before the click
    int clickIndex;         // the click falls before this character
    int dragIndex;          // and drags to before this one (the same: no drag)
    const char* inserted;   // typed after the click
};

juce::TextEditor* savePresetField (MainComponent& main)
{
    main.savePresetButtonClicked();
    auto* dialog = main.getOverlay() == nullptr ? nullptr : dynamic_cast<SavePresetDialog*> (main.getOverlay()->getDialog());
    return dialog == nullptr ? nullptr : &dialog->getNameEditor();
}

const FieldClick fieldClicks[] {
    { "SavePresetAfterHome", savePresetField, "HelloWorld", true, 5, 5, "X" },
    { "SavePresetWithTheProposedNameSelected", savePresetField, "", false, 2, 2, "X" },
    { "SavePresetDragOverAWord", savePresetField, "HelloWorld", true, 5, 10, "X" },
    { "HarmonyPresetName",
      [] (MainComponent& main) -> juce::TextEditor* {
          main.showHarmonyEditor();
          auto* editor = main.getOverlay() == nullptr ? nullptr : dynamic_cast<HarmonyEditorDialog*> (main.getOverlay()->getDialog());
          if (editor == nullptr)
              return nullptr;
          editor->onSaveClicked();
          auto* nested = editor->getNestedOverlay();
          auto* dialog = nested == nullptr ? nullptr : dynamic_cast<SaveHarmonyPresetDialog*> (nested->getDialog());
          return dialog == nullptr ? nullptr : &dialog->getTextEditor();
      },
      "HelloWorld", true, 5, 5, "X" },
    { "CustomClave",
      [] (MainComponent& main) -> juce::TextEditor* {
          main.showCustomClaveDialog();
          auto* dialog = main.getOverlay() == nullptr ? nullptr : dynamic_cast<CustomClaveDialog*> (main.getOverlay()->getDialog());
          return dialog == nullptr ? nullptr : &dialog->getPatternEditor();
      },
      "3322", false, 0, 0, "2" },
};
} // namespace

class EmbeddedTextFieldClick : public EmbeddedEditorTypingBase, public testing::WithParamInterface<std::tuple<bool, int>>
{
protected:
    EmbeddedTextFieldClick() : EmbeddedEditorTypingBase (std::get<0> (GetParam())) {}
};

// A quick click and then one held a moment (or a drag), each followed by typing.
TEST_P (EmbeddedTextFieldClick, TheFirstClickInAFieldWithTheKeysPlacesTheCaret)
{
    const auto& c = fieldClicks[std::get<1> (GetParam())];
    auto* field = c.open (main());
    ASSERT_NE (field, nullptr);
    settleOn (*field);
    if (! c.typedFirst.empty())
    {
        type (c.typedFirst);
        ASSERT_TRUE (pumpUntil ([&] { return field->getText() == juce::String (c.typedFirst); })) << describeFocus();
    }
    if (c.home)
        key ("Home");

    const auto at = [&] (int index)
    {
        const auto caret = field->getCaretRectangleForCharIndex (index).toFloat();
        return juce::Point<float> { caret.getX(), caret.getCentreY() };
    };
    const auto drag = c.dragIndex != c.clickIndex;
    for (const auto held : { false, true })
    {
        if (drag && ! held)
            continue;
        SCOPED_TRACE (held ? "held" : "quick");
        const auto before = field->getText();
        ASSERT_GE (before.length(), juce::jmax (c.clickIndex, c.dragIndex));
        if (drag)
            handClick (*field, at (c.clickIndex), at (c.dragIndex));
        else if (held)
            handClick (*field, at (c.clickIndex));
        else
            click (*field, at (c.clickIndex));
        settleOn (*field);
        type (c.inserted);

        const auto selected = juce::Range<int>::between (c.clickIndex, c.dragIndex);
        const auto expected = before.substring (0, selected.getStart()) + c.inserted + before.substring (selected.getEnd());
        EXPECT_TRUE (pumpUntil ([&] { return field->getText() == expected; }))
            << "the field shows \"" << field->getText() << "\", want \"" << expected << "\"; " << describeFocus();
    }
}

INSTANTIATE_TEST_SUITE_P (WindowManager, EmbeddedTextFieldClick,
                          testing::Combine (testing::Bool(), testing::Range (0, (int) std::size (fieldClicks))),
                          [] (const testing::TestParamInfo<std::tuple<bool, int>>& info) {
                              return std::string (fieldClicks[std::get<1> (info.param)].name)
                                     + (std::get<0> (info.param) ? "Openbox" : "Bare");
                          });
