/*
 * Tests a modal dialog and the overlay that hosts it: button and content layout at several sizes,
 * centring on an 800 x 640 host, which keys and clicks run which button action or close the
 * overlay, and how often the frosted background is blurred. Each test shows dialogs through the
 * fixture's show, which makes the overlay a child of host and hands back only a weak reference. A
 * test learns that the overlay was deleted when that reference turns null, usually after pumping
 * messages. Any overlay still attached at the end is deleted by the fixture's destructor.
 */
#include "support/EditorTestHarness.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/framework/EmbeddedDocuments.h"
#include "gui/framework/Style.h"

#include <gtest/gtest.h>

namespace
{
// Dialogs are shown over a plain host component, with the embedded style loaded.
class DialogTest : public ::testing::Test
{
protected:
    std::shared_ptr<Style> style = Style::getInstance();
    juce::Component host;

    DialogTest()
    {
        // Loads the embedded style document's Style child into the shared style before any dialog
        // is built, so every dialog in these tests reads that style.
        style->tree = parseStyleDocument().getChildWithName ("Style");
        host.setBounds (0, 0, 800, 640);
    }

    // Shows a dialog the way the main window does and returns a weak reference to its overlay.
    juce::WeakReference<Dialog::Overlay> show (std::unique_ptr<Dialog> dialog, bool dismissable = true)
    {
        // Deleted either by itself when it closes or by the fixture's destructor, so callers keep
        // only the weak reference this returns.
        auto* overlay = new Dialog::Overlay (std::move (dialog), dismissable);
        host.addAndMakeVisible (overlay);
        overlay->setBounds (host.getLocalBounds());
        return overlay;
    }

    ~DialogTest() override
    {
        // Counts down because deleting a child takes it out of host and shifts the indices after
        // it. Overlays that already deleted themselves are no longer children and are not met
        // here.
        for (int i = host.getNumChildComponents(); --i >= 0;)
            delete host.getChildComponent (i);
    }

    // How often each button's action ran.
    struct Clicks
    {
        int first = 0, second = 0;
    };

    // Shows an "OK" / "Cancel" dialog of 300 x 200 whose buttons count into clicks; the first
    // button's action answers firstCloses.
    juce::WeakReference<Dialog::Overlay> showCounting (Clicks& clicks, bool firstCloses = true, bool dismissable = true)
    {
        auto dialog = std::make_unique<Dialog> ("Title", "OK", "Cancel");
        // clicks is captured by reference and must outlive every run of these actions. The value
        // returned here is what decides whether the first button closes the dialog.
        dialog->onButton1Clicked = [&clicks, firstCloses] { ++clicks.first; return firstCloses; };
        dialog->onButton2Clicked = [&clicks] { ++clicks.second; };
        dialog->setSize (300, 200);
        return show (std::move (dialog), dismissable);
    }
};

TEST_F (DialogTest, ButtonRowLayout)
{
    struct Case
    {
        int width, height;
        juce::String second;
        juce::Rectangle<int> button1, button2, content;
    };

    // Buttons form a centred row with the second on the left, 10 apart and 20 above the bottom. At
    // width 300 the row is 80 + 10 + 80 = 170, starting at (300 - 170) / 2 = 65. At 120 the
    // buttons shrink to 45 to leave 10 on each side. Alone, OK sits at (300 - 80) / 2 = 110.
    // Content runs from 38 down to the row's top at 155.
    const Case cases[] = {
        { 300, 200, "Cancel", { 155, 155, 80, 25 }, { 65, 155, 80, 25 }, { 0, 38, 300, 117 } },
        { 120, 200, "Cancel", { 65, 155, 45, 25 }, { 10, 155, 45, 25 }, { 0, 38, 120, 117 } },
        { 300, 200, "", { 110, 155, 80, 25 }, {}, { 0, 38, 300, 117 } },
    };

    for (const auto& c : cases)
    {
        Dialog dialog ("Title", "OK", c.second);
        dialog.setSize (c.width, c.height);
        EXPECT_EQ (dialog.getButton1().getBounds(), c.button1) << c.width << " " << c.second;
        EXPECT_EQ (dialog.getButton2().isVisible(), c.second.isNotEmpty());
        if (c.second.isNotEmpty())
        {
            EXPECT_EQ (dialog.getButton2().getBounds(), c.button2) << c.width;
        }
        EXPECT_EQ (dialog.getContentArea(), c.content) << c.width << " " << c.second;
    }
}

TEST_F (DialogTest, DialogLowerThanTheTitleBarHasNoContent)
{
    Dialog dialog ("Title", "OK", "Cancel");
    // 20 is less than the 38 at which content starts, so the content area is held at the dialog's
    // bottom edge with zero height rather than a negative one.
    dialog.setSize (300, 20);
    EXPECT_EQ (dialog.getContentArea().getHeight(), 0);
    EXPECT_EQ (dialog.getContentArea().getY(), 20);
}

TEST_F (DialogTest, OverlayCentresTheDialog)
{
    auto dialog = std::make_unique<Dialog> ("Title", "OK", "Cancel");
    dialog->setSize (321, 211);
    auto overlay = show (std::move (dialog));
    // (800 - 321) / 2 = 239.5 and (640 - 211) / 2 = 214.5 both come out rounded down.
    EXPECT_EQ (overlay->getDialog()->getPosition(), juce::Point<int> (239, 214));
}

TEST_F (DialogTest, ReturnRunsTheFirstButtonEscapeTheSecondAndBothClose)
{
    struct Case
    {
        int key;
        int first, second;
    };
    for (auto c : { Case { juce::KeyPress::returnKey, 1, 0 }, Case { juce::KeyPress::escapeKey, 0, 1 } })
    {
        Clicks clicks;
        auto overlay = showCounting (clicks);
        // keyPressed answers true at once, but the overlay is deleted only on a later message
        // turn, so the weak reference is polled until it turns null.
        EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (c.key))) << c.key;
        EXPECT_TRUE (pumpUntil ([&] { return overlay == nullptr; })) << c.key;
        EXPECT_EQ (clicks.first, c.first) << c.key;
        EXPECT_EQ (clicks.second, c.second) << c.key;
    }

    // Other keys are swallowed too: nothing behind the dialog may act on them.
    Clicks untouched;
    auto another = showCounting (untouched);
    for (const auto& key : { juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress (juce::KeyPress::tabKey) })
        EXPECT_TRUE (another->keyPressed (key)) << key.getTextDescription();
    // A few turns give any deferred close the chance to run before the test checks that the
    // overlay is still there.
    pumpMessages (30);
    EXPECT_NE (another.get(), nullptr);
    EXPECT_EQ (untouched.first + untouched.second, 0);
}

TEST_F (DialogTest, FirstButtonReturningFalseKeepsTheDialog)
{
    Clicks clicks;
    auto overlay = showCounting (clicks, false);

    // The action runs once, but its false answer keeps the overlay open and visible.
    overlay->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpUntil ([&] { return clicks.first > 0; });
    pumpMessages (30);
    EXPECT_EQ (clicks.first, 1);
    ASSERT_NE (overlay.get(), nullptr);
    EXPECT_TRUE (overlay->isVisible());
}

TEST_F (DialogTest, EscapeWithoutSecondButtonClosesUnlessTheDialogObjects)
{
    // It asks first, as a click outside does: a dialog holding unsaved work may refuse.
    for (const bool allowed : { false, true })
    {
        int asked = 0, firstClicks = 0;
        auto dialog = std::make_unique<Dialog> ("Title", "OK", "");
        dialog->onButton1Clicked = [&] { ++firstClicks; return true; };
        auto overlay = show (std::move (dialog));
        // With no second button, Escape asks this handler exactly once and closes only on true.
        // The first button's action never runs.
        overlay->onDismissRequested = [&] { ++asked; return allowed; };

        EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        pumpMessages (50);
        EXPECT_EQ (asked, 1);
        EXPECT_EQ (overlay.get() == nullptr, allowed) << allowed;
        EXPECT_EQ (firstClicks, 0);
        // When the close was refused, the overlay is still a child of host and is deleted here.
        // When it was allowed, get() is already null, and deleting null does nothing.
        delete overlay.get();
    }
}

TEST_F (DialogTest, ClickOnTheDimmedAreaClosesWithoutTheSecondAction)
{
    Clicks clicks;
    auto overlay = showCounting (clicks);

    // (5, 5) lies in the dimmed margin, because the 300 x 200 dialog is centred at (250, 220).
    overlay->mouseDown (editortest::makeMouseEvent (*overlay, { 5.0f, 5.0f }));
    EXPECT_FALSE (overlay->isVisible()); // gone from view at once, deleted on the next turn
    EXPECT_TRUE (pumpUntil ([&] { return overlay == nullptr; }));
    EXPECT_EQ (clicks.first, 0);
    EXPECT_EQ (clicks.second, 0);
}

TEST_F (DialogTest, OverlayThatCannotBeDismissedIgnoresEscapeAndOutsideClicks)
{
    Clicks clicks;
    auto overlay = showCounting (clicks, true, false);

    // Escape is still consumed so that nothing behind the overlay acts on it, but neither it nor
    // the outside click closes the overlay or runs the second action.
    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); // swallowed, still
    overlay->mouseDown (editortest::makeMouseEvent (*overlay, { 5.0f, 5.0f }));
    pumpMessages (50);
    EXPECT_NE (overlay.get(), nullptr);
    EXPECT_EQ (clicks.second, 0);
}

TEST_F (DialogTest, FrostedBackgroundIsBlurredOnceForManyPaints)
{
    auto dialog = std::make_unique<Dialog> ("Title", "OK", "Cancel");
    dialog->setSize (300, 200);
    auto overlay = show (std::move (dialog));
    juce::Image background (juce::Image::ARGB, 800, 640, true);
    juce::Graphics (background).fillCheckerBoard (background.getBounds().toFloat(), 8.0f, 8.0f,
                                                  juce::Colours::white, juce::Colours::red);
    // A checkerboard gives the blur a detailed picture to work on, the full size of the host.
    overlay->backgroundSnapshot = background;

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (overlay->createComponentSnapshot (overlay->getLocalBounds()).isValid());
    // Three snapshots with nothing moved share one blurred image.
    EXPECT_EQ (overlay->getBackgroundBlurCount(), 1);

    // Moving the dialog uncovers another part of the picture: blurred once more.
    overlay->getDialog()->setTopLeftPosition (10, 10);
    overlay->createComponentSnapshot (overlay->getLocalBounds());
    EXPECT_EQ (overlay->getBackgroundBlurCount(), 2);
}

} // namespace
