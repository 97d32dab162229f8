/*
 * Tests the about dialog. A dialog of its own is checked for fixed texts, size and layout, and the
 * one opened by the main component is checked for closing by Return, Escape or a click outside.
 * Closing counts once the main component has no overlay and has cleared aboutDialogOpen.
 */
#include "support/OpenEditorTest.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/main/AboutDialog.h"
#include "gui/main/MainComponent.h"

#include <gtest/gtest.h>

namespace
{
using AboutDialogTest = OpenEditorTest;

TEST_F (AboutDialogTest, TextsAndLayout)
{
    AboutDialog about (processor);
    // A Rectangle built from two numbers sits at the origin, here 320 wide and 360 high.
    EXPECT_EQ (about.getLocalBounds(), juce::Rectangle<int> (320, 360));
    EXPECT_FALSE (about.getButton1().isVisible());
    EXPECT_FALSE (about.getButton2().isVisible());

    EXPECT_EQ (about.getProductLabel().getText(), "Corvalin");
    EXPECT_EQ (about.getVersionLabel().getText(), "Version " JucePlugin_VersionString);
    // In the wildcard, "?" is one character and "*" any run of them; on a mismatch the actual text
    // is printed.
    EXPECT_TRUE (about.getBuildLabel().getText().matchesWildcard ("Built on ??? * 20?? at ??:??:??", false))
        << about.getBuildLabel().getText();
    EXPECT_FALSE (about.getBuildLabel().getText().contains ("  "));
    EXPECT_TRUE (about.getNoticeLabel().getText().contains ("Vexo Audio"));

    // Every label spans the dialog less two margins on each side, one under the other.
    int bottom = 0;
    // An x of 20 with a width of 280 leaves 20 pixels on each side of 320. Each label must start
    // below the previous bottom, which fixes the order: product, version, build, notice.
    for (auto* label : { &about.getProductLabel(), &about.getVersionLabel(), &about.getBuildLabel(), &about.getNoticeLabel() })
    {
        EXPECT_EQ (label->getX(), 20);
        EXPECT_EQ (label->getWidth(), 280);
        EXPECT_GT (label->getY(), bottom);
        bottom = label->getBottom();
    }

    const auto& credits = about.getCreditsEditor();
    EXPECT_TRUE (credits.isReadOnly());
    EXPECT_FALSE (credits.isCaretVisible());
    EXPECT_GT (credits.getY(), bottom);
    EXPECT_GT (credits.getHeight(), 80);
    // The credits must end at least 10 pixels above the dialog's bottom edge.
    EXPECT_LE (credits.getBottom(), about.getHeight() - 10);
    ASSERT_NE (about.getLogo(), nullptr);
    EXPECT_TRUE (about.getLogo()->isVisible());
}
} // namespace

namespace
{
// A key reaches the focused component first and then its parents, until one uses it.
void deliverKey (juce::Component& focused, const juce::KeyPress& key)
{
    // Stops at the first component whose keyPressed returns true; if none uses the key, it is
    // dropped.
    for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
        if (c->keyPressed (key))
            return;
}

TEST_F (AboutDialogTest, ClosesOnReturnEscapeAndAnOutsideClick)
{
    auto* main = editor->getMainComponent();
    ASSERT_NE (main, nullptr);

    enum class Way { returnKey, escapeKey, outsideClick };
    // Each way opens a new dialog, because the previous pass waited for the last one to close.
    for (const auto way : { Way::returnKey, Way::escapeKey, Way::outsideClick })
    {
        SCOPED_TRACE ((int) way);
        main->showAboutDialog();
        auto* overlay = main->getOverlay();
        ASSERT_NE (overlay, nullptr);
        EXPECT_TRUE (main->aboutDialogOpen);
        auto* about = dynamic_cast<AboutDialog*> (overlay->getDialog());
        ASSERT_NE (about, nullptr);
        // The dialog must be centred in the main component.
        EXPECT_EQ (about->getBounds().getCentre(), main->getLocalBounds().getCentre());

        if (way == Way::outsideClick)
            overlay->mouseDown (editortest::makeMouseEvent (*overlay, { 5.0f, 5.0f }));
        else
            deliverKey (*about, juce::KeyPress (way == Way::returnKey ? juce::KeyPress::returnKey
                                                                      : juce::KeyPress::escapeKey));

        // The close is awaited through the message loop rather than checked at once.
        EXPECT_TRUE (pumpUntil ([&] { return main->getOverlay() == nullptr; }));
        EXPECT_FALSE (main->aboutDialogOpen);
    }
}
} // namespace
