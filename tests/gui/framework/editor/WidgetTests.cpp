/*
 * Exercises small custom widgets with an open editor present. These are the two-part rounded
 * toggle, the combo box with short and long item texts, the status-bar text builder with its *
 * emphasis and backslash escapes, and labels and the menu button drawn in cramped or disabled
 * states. Mouse input goes straight to mouseDown through editortest::makeMouseEvent. Drawing is
 * checked only by requiring a valid component snapshot.
 */
#include "support/OpenEditorTest.h"
#include "gui/framework/AttributedLabel.h"
#include "gui/framework/CustomMenuButton.h"
#include "gui/framework/OutlineLabel.h"
#include "gui/framework/RoundedToggle.h"
#include "gui/framework/ShortLongTextComboBox.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "gui/main/MainComponent.h"
#include "gui/main/StatusMessageText.h"

#include <gtest/gtest.h>

namespace
{
using WidgetTest = OpenEditorTest;

TEST_F (WidgetTest, RoundedToggleSplitsClicksAtHalfHeight)
{
    RoundedToggle toggle (processor.parameterState, "Loop", "Melody");
    toggle.topStatusMessage = "Output a *loop*";
    toggle.bottomStatusMessage = "Output a *melody*";
    // A height of 61 puts the split at 30: y 29.4 selects the top part, and y 30.0 already selects
    // the bottom.
    toggle.setSize (78, 61); // odd height: the border is 30

    // onChange fires on every press, even one that repeats the current part, so three presses give
    // three reports.
    std::vector<bool> reported;
    toggle.onChange = [&reported] (bool top) { reported.push_back (top); };

    toggle.mouseDown (editortest::makeMouseEvent (toggle, { 10.0f, 29.4f }));
    EXPECT_TRUE (toggle.isTopSelected());
    EXPECT_EQ (toggle.getStatusMessage(), "Output a *loop*");

    toggle.mouseDown (editortest::makeMouseEvent (toggle, { 10.0f, 30.0f }));
    EXPECT_FALSE (toggle.isTopSelected());
    EXPECT_EQ (toggle.getStatusMessage(), "Output a *melody*");

    toggle.mouseDown (editortest::makeMouseEvent (toggle, { 10.0f, 50.0f }));
    EXPECT_EQ (reported, (std::vector<bool> { true, false, false }));

    // No handler, and too small for its margins: still safe to click and draw.
    RoundedToggle tiny (processor.parameterState, "A", "B");
    // At 3 by 3 there is no room for the margins; a press at y 0 still selects the top, and the
    // snapshot must still succeed.
    tiny.setSize (3, 3);
    tiny.mouseDown (editortest::makeMouseEvent (tiny, { 1.0f, 0.0f }));
    EXPECT_TRUE (tiny.isTopSelected());
    EXPECT_TRUE (tiny.createComponentSnapshot (tiny.getLocalBounds()).isValid());
}

TEST_F (WidgetTest, ShortLongTextComboBoxItemsAndPopupWidth)
{
    ShortLongTextComboBox box;
    auto& lookAndFeel = box.getShortLongLookAndFeel();
    EXPECT_EQ (&box.getLookAndFeel(), &lookAndFeel);
    EXPECT_EQ (lookAndFeel.getMinimumPopupWidth(), 160);

    // getItems keeps all three entries, but the menu gets only two items, the first being 16.
    // getLongTextFor returns the first long text added for 16, and returns an unknown short text
    // unchanged.
    box.addShortLongItem ("", "hidden", 1);
    box.addShortLongItem ("16", "16 divisions", 2);
    box.addShortLongItem ("16", "a second sixteen", 3);
    EXPECT_EQ (box.getItems().size(), 3);
    EXPECT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemText (0), "16");
    EXPECT_EQ (box.getLongTextFor ("16"), "16 divisions");
    EXPECT_EQ (box.getLongTextFor ("unknown"), "unknown");
    EXPECT_EQ (lookAndFeel.getMinimumPopupWidth(), 100);

    // The minimum popup width follows the items: 160 before any item, 100 with the short ones
    // above, and 300 after this 600-character long text.
    box.addShortLongItem ("x", juce::String::repeatedString ("very long text ", 40), 4);
    EXPECT_EQ (lookAndFeel.getMinimumPopupWidth(), 300);

    juce::Label label;
    // The popup options carry that width, one column, the box as target, and an item height of 1.3
    // times the popup font's height, truncated to int.
    const auto options = lookAndFeel.getOptionsForComboBoxPopupMenu (box, label);
    EXPECT_EQ (options.getMinimumWidth(), 300);
    EXPECT_EQ (options.getMaximumNumColumns(), 1);
    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getStandardItemHeight(), (int) (lookAndFeel.getPopupMenuFont().getHeight() * 1.3f));
}

TEST_F (WidgetTest, StatusTextEmphasisAndEscapes)
{
    const auto fonts = UIFonts::getInstance();
    struct Run { juce::String text; bool bold; };
    struct Case { juce::String message; std::vector<Run> runs; };

    // A single * switches bold on or off, and \\* gives a literal star with no switch. An unclosed
    // emphasis bolds the rest and keeps the dangling star as a final plain run. An empty message
    // gives no runs.
    const Case cases[] = {
        { "Load and manage *presets*", { { "Load and manage ", false }, { "presets", true } } },
        { "*Tempo* by DAW (*Sync* on)", { { "Tempo", true }, { " by DAW (", false }, { "Sync", true }, { " on)", false } } },
        { "3 \\* 4", { { "3 * 4", false } } },
        { "open *end", { { "open ", false }, { "end", true }, { "*", false } } },
        { "", {} },
    };

    for (const auto& c : cases)
    {
        const auto text = makeStatusMessageText (c.message);
        ASSERT_EQ ((size_t) text.getNumAttributes(), c.runs.size()) << c.message;
        juce::String whole;
        for (size_t i = 0; i < c.runs.size(); ++i)
        {
            const auto& attribute = text.getAttribute ((int) i);
            // Each attribute's range is cut from the full text, and the joined runs must equal the
            // whole text, so no character falls outside an attribute.
            const auto runText = text.getText().substring (attribute.range.getStart(), attribute.range.getEnd());
            EXPECT_EQ (runText, c.runs[i].text) << c.message;
            const auto& expectedFont = c.runs[i].bold ? fonts->bold14TrackedFont : fonts->regular14TrackedFont;
            EXPECT_EQ (attribute.font, expectedFont) << c.message << " run " << (int) i;
            EXPECT_EQ (attribute.colour, Style::getInstance()->getColour ("textColour"));
            whole << runText;
        }
        EXPECT_EQ (text.getText(), whole);
    }
}

TEST_F (WidgetTest, SmallWidgetsDrawWithoutRoom)
{
    OutlineLabel label ("Scale", "C major", processor.parameterState);
    // OutlineLabel supplies its own status text; at 5 pixels wide, both plain and filled, it must
    // still produce a snapshot.
    EXPECT_EQ (label.getStatusMessage(), "Shows all notes in the current *harmony (chord)*");
    label.setSize (5, 20);
    EXPECT_TRUE (label.createComponentSnapshot (label.getLocalBounds()).isValid());
    label.filled = true;
    EXPECT_TRUE (label.createComponentSnapshot (label.getLocalBounds()).isValid());

    AttributedLabel plain;
    plain.setText ("plain", juce::dontSendNotification);
    plain.setSize (100, 20);
    EXPECT_TRUE (plain.createComponentSnapshot (plain.getLocalBounds()).isValid());

    juce::Component parent;
    CustomMenuButton button;
    EXPECT_EQ (button.getStatusMessage(), "Select alternative *tunings*");
    button.setButtonText ("Default");
    parent.addAndMakeVisible (button);
    // Disabling the parent makes the button report itself disabled, so the snapshot covers its
    // disabled drawing.
    parent.setEnabled (false);
    button.setSize (120, 22);
    EXPECT_TRUE (button.createComponentSnapshot (button.getLocalBounds()).isValid());
}
} // namespace
