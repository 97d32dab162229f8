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
        style->tree = parseStyleDocument().getChildWithName ("Style");
        host.setBounds (0, 0, 800, 640);
    }

    // Shows a dialog the way the main window does and returns a weak reference to its overlay.
    juce::WeakReference<Dialog::Overlay> show (std::unique_ptr<Dialog> dialog, bool dismissable = true)
    {
        auto* overlay = new Dialog::Overlay (std::move (dialog), dismissable);
        host.addAndMakeVisible (overlay);
        overlay->setBounds (host.getLocalBounds());
        return overlay;
    }

    ~DialogTest() override
    {
        for (int i = host.getNumChildComponents(); --i >= 0;)
            delete host.getChildComponent (i);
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
    dialog.setSize (300, 20);
    EXPECT_EQ (dialog.getContentArea().getHeight(), 0);
    EXPECT_EQ (dialog.getContentArea().getY(), 20);
}

TEST_F (DialogTest, OverlayCentresTheDialog)
{
    auto dialog = std::make_unique<Dialog> ("Title", "OK", "Cancel");
    dialog->setSize (321, 211);
    auto overlay = show (std::move (dialog));
    EXPECT_EQ (overlay->getDialog()->getPosition(), juce::Point<int> (239, 214));
}

TEST_F (DialogTest, ReturnRunsTheFirstButtonAndCloses)
{
    auto dialog = std::make_unique<Dialog> ("Title", "OK", "Cancel");
    int first = 0, second = 0;
    dialog->onButton1Clicked = [&first] { ++first; return true; };
    dialog->onButton2Clicked = [&second] { ++second; };
    dialog->setSize (300, 200);
    auto overlay = show (std::move (dialog));

    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (editortest::pumpUntil ([&] { return overlay == nullptr; }));
    EXPECT_EQ (first, 1);
    EXPECT_EQ (second, 0);
}

TEST_F (DialogTest, EscapeRunsTheSecondButtonAndCloses)
{
    auto dialog = std::make_unique<Dialog> ("Title", "OK", "Cancel");
    int first = 0, second = 0;
    dialog->onButton1Clicked = [&first] { ++first; return true; };
    dialog->onButton2Clicked = [&second] { ++second; };
    dialog->setSize (300, 200);
    auto overlay = show (std::move (dialog));

    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (editortest::pumpUntil ([&] { return overlay == nullptr; }));
    EXPECT_EQ (first, 0);
    EXPECT_EQ (second, 1);

    // Other keys are not the overlay's business.
    auto another = show (std::make_unique<Dialog> ("Title", "OK", "Cancel"));
    EXPECT_FALSE (another->keyPressed (juce::KeyPress ('a')));
}

TEST_F (DialogTest, FirstButtonReturningFalseKeepsTheDialog)
{
    auto dialog = std::make_unique<Dialog> ("Title", "OK", "Cancel");
    int first = 0;
    dialog->onButton1Clicked = [&first] { ++first; return false; };
    auto overlay = show (std::move (dialog));

    overlay->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    editortest::pumpUntil ([&] { return first > 0; });
    editortest::pumpMessages (30);
    EXPECT_EQ (first, 1);
    ASSERT_NE (overlay.get(), nullptr);
    EXPECT_TRUE (overlay->isVisible());
}

TEST_F (DialogTest, EscapeWithoutSecondButtonDoesNothing)
{
    auto overlay = show (std::make_unique<Dialog> ("Title", "OK", ""));
    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    editortest::pumpMessages (50);
    EXPECT_NE (overlay.get(), nullptr);
}

TEST_F (DialogTest, ClickOnTheDimmedAreaClosesWithoutTheSecondAction)
{
    auto dialog = std::make_unique<Dialog> ("Title", "OK", "Cancel");
    int second = 0;
    dialog->onButton2Clicked = [&second] { ++second; };
    dialog->setSize (300, 200);
    auto overlay = show (std::move (dialog));

    overlay->mouseDown (editortest::makeMouseEvent (*overlay, { 5.0f, 5.0f }));
    EXPECT_FALSE (overlay->isVisible()); // gone from view at once, deleted on the next turn
    EXPECT_TRUE (editortest::pumpUntil ([&] { return overlay == nullptr; }));
    EXPECT_EQ (second, 0);
}

TEST_F (DialogTest, OverlayThatCannotBeDismissedIgnoresEscapeAndOutsideClicks)
{
    auto dialog = std::make_unique<Dialog> ("Title", "OK", "Cancel");
    int second = 0;
    dialog->onButton2Clicked = [&second] { ++second; };
    auto overlay = show (std::move (dialog), false);

    EXPECT_FALSE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    overlay->mouseDown (editortest::makeMouseEvent (*overlay, { 5.0f, 5.0f }));
    editortest::pumpMessages (50);
    EXPECT_NE (overlay.get(), nullptr);
    EXPECT_EQ (second, 0);
}

TEST_F (DialogTest, FrostedBackgroundIsBlurredOnceForManyPaints)
{
    auto dialog = std::make_unique<Dialog> ("Title", "OK", "Cancel");
    dialog->setSize (300, 200);
    auto overlay = show (std::move (dialog));
    juce::Image background (juce::Image::ARGB, 800, 640, true);
    juce::Graphics (background).fillCheckerBoard (background.getBounds().toFloat(), 8.0f, 8.0f,
                                                  juce::Colours::white, juce::Colours::red);
    overlay->backgroundSnapshot = background;

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (overlay->createComponentSnapshot (overlay->getLocalBounds()).isValid());
    EXPECT_EQ (overlay->getBackgroundBlurCount(), 1);

    // Moving the dialog uncovers another part of the picture: blurred once more.
    overlay->getDialog()->setTopLeftPosition (10, 10);
    overlay->createComponentSnapshot (overlay->getLocalBounds());
    EXPECT_EQ (overlay->getBackgroundBlurCount(), 2);
}

} // namespace
