#include "support/OpenEditorTest.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/main/AboutDialog.h"

#include <gtest/gtest.h>

namespace
{
using AboutDialogTest = OpenEditorTest;

TEST_F (AboutDialogTest, TextsAndLayout)
{
    AboutDialog about (processor);
    EXPECT_EQ (about.getLocalBounds(), juce::Rectangle<int> (320, 360));
    EXPECT_FALSE (about.getButton1().isVisible());
    EXPECT_FALSE (about.getButton2().isVisible());

    EXPECT_EQ (about.getProductLabel().getText(), "Corvalin");
    EXPECT_EQ (about.getVersionLabel().getText(), "Version " JucePlugin_VersionString);
    EXPECT_TRUE (about.getBuildLabel().getText().matchesWildcard ("Built on ??? * 20?? at ??:??:??", false))
        << about.getBuildLabel().getText();
    EXPECT_FALSE (about.getBuildLabel().getText().contains ("  "));
    EXPECT_TRUE (about.getNoticeLabel().getText().contains ("Vexo Audio"));

    // Every label spans the dialog less two margins on each side, one under the other.
    int bottom = 0;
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
    EXPECT_LE (credits.getBottom(), about.getHeight() - 10);
    ASSERT_NE (about.getLogo(), nullptr);
    EXPECT_TRUE (about.getLogo()->isVisible());
}
} // namespace

namespace
{
// The about box over a window on the desktop, closed with real key presses and clicks.
TEST_F (AboutDialogTest, ClosesOnReturnEscapeAndAnOutsideClick)
{
    enum class Way { returnKey, escapeKey, outsideClick };

    for (const auto way : { Way::returnKey, Way::escapeKey, Way::outsideClick })
    {
        SCOPED_TRACE ((int) way);
        juce::Component window;
        window.setBounds (100, 100, 800, 640);
        window.addToDesktop (0);
        window.setVisible (true);

        bool closed = false;
        auto* overlay = new Dialog::Overlay (std::make_unique<AboutDialog> (processor), true);
        overlay->onClose = [&closed] { closed = true; };
        window.addAndMakeVisible (overlay);
        overlay->setBounds (window.getLocalBounds());
        juce::WeakReference<Dialog::Overlay> weak (overlay);

        auto* about = overlay->getDialog();
        ASSERT_TRUE (editortest::pumpUntil ([&] { return about->hasKeyboardFocus (true); }));

        auto* peer = window.getPeer();
        if (way == Way::outsideClick)
        {
            const auto now = juce::Time::currentTimeMillis();
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 5.0f, 5.0f },
                                    juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, now);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 5.0f, 5.0f },
                                    juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, now + 1);
        }
        else
        {
            peer->handleKeyPress (juce::KeyPress (way == Way::returnKey ? juce::KeyPress::returnKey
                                                                        : juce::KeyPress::escapeKey));
        }

        EXPECT_TRUE (editortest::pumpUntil ([&] { return weak == nullptr; }));
        EXPECT_TRUE (closed);
        delete weak.get();
    }
}
} // namespace
