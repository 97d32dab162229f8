#include "support/EditorTestHarness.h"
#include "gui/framework/SettingsDialog.h"
#include "gui/framework/Style.h"
#include "gui/main/MainComponent.h"
#include "music/Identifiers.h"

#include <gtest/gtest.h>

namespace
{
class ColourSchemeTransition : public ::testing::Test
{
protected:
    ColourSchemeTransition()
    {
        // A fade of two seconds: on a loaded machine one long message (rebuilding the window)
        // can outlast the real 200 ms fade, and these tests look at the window during the fade.
        // The editor has loaded the style document by now.
        transitionStyle = style->tree.getChildWithName ("ColourSchemeTransition");
        savedTransitionStyle = transitionStyle.createCopy();
        transitionStyle.setProperty ("fadeDurationMs", fadeMs, nullptr);
    }

    ~ColourSchemeTransition() override { transitionStyle.copyPropertiesFrom (savedTransitionStyle, nullptr); }

    static constexpr int fadeMs = 2000;
    static constexpr int fadeEndTimeoutMs = fadeMs + 5000;

    // Held, so the style document outlives the editor and the restore in the destructor.
    const std::shared_ptr<Style> style = Style::getInstance();
    CorvalinAudioProcessor processor;
    editortest::OpenEditor editor { processor };
    juce::ValueTree transitionStyle, savedTransitionStyle;

    void setScheme (const juce::String& name)
    {
        processor.parameterState.state.setProperty (IDs::colourScheme, name, nullptr);
    }
};

TEST_F (ColourSchemeTransition, OverlayOnTopThenNewMainWindowThenGone)
{
    auto* oldMain = editor->getMainComponent();
    juce::Component::SafePointer<juce::Component> oldMainWatch (oldMain);
    EXPECT_EQ (Style::getInstance()->getColour ("highlightedBackgroundColour"), juce::Colour (0xffe29453));

    setScheme ("SlateBlue");
    ASSERT_TRUE (pumpUntil ([&] { return editor->getMainComponent() != oldMain; }, 3000));

    EXPECT_EQ (oldMainWatch.getComponent(), nullptr);
    auto* overlay = editor->getCacheOverlay();
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (editor->isTransitionActive());
    // Above the new main window; only the always-on-top resize corner may sit higher.
    EXPECT_GT (editor->getIndexOfChildComponent (overlay), editor->getIndexOfChildComponent (editor->getMainComponent()));
    for (int i = editor->getIndexOfChildComponent (overlay) + 1; i < editor->getNumChildComponents(); ++i)
        EXPECT_TRUE (editor->getChildComponent (i)->isAlwaysOnTop());
    EXPECT_EQ (overlay->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (Style::getInstance()->getColour ("highlightedBackgroundColour"), juce::Colour (0xff5c8fee));

    // The new main window and the resize corner are still there under the overlay.
    EXPECT_EQ (editor->getMainComponent()->getParentComponent(), editor.get());
    ASSERT_NE (editor->resizableCorner, nullptr);
    EXPECT_EQ (editor->resizableCorner->getParentComponent(), editor.get());

    EXPECT_TRUE (pumpUntil ([&] { return editor->getCacheOverlay() == nullptr; }, fadeEndTimeoutMs));
    EXPECT_FALSE (editor->isTransitionActive());
    EXPECT_EQ (editor->resizableCorner->getParentComponent(), editor.get());
}

TEST_F (ColourSchemeTransition, ASecondChangeDuringTheFadeKeepsOneOverlay)
{
    setScheme ("SageGreen");
    ASSERT_TRUE (pumpUntil ([&] { return editor->isTransitionActive(); }, 3000));
    auto* firstOverlay = editor->getCacheOverlay();
    auto* firstMain = editor->getMainComponent();

    setScheme ("GoldenYellow");
    ASSERT_TRUE (pumpUntil ([&] { return editor->getMainComponent() != firstMain; }, 3000));
    EXPECT_EQ (editor->getCacheOverlay(), firstOverlay);
    EXPECT_EQ (Style::getInstance()->getColour ("tickBoxFillColour"), juce::Colour (0xffedc24a));

    EXPECT_TRUE (pumpUntil ([&] { return editor->getCacheOverlay() == nullptr; }, fadeEndTimeoutMs));
}

TEST_F (ColourSchemeTransition, SameSchemeOrOtherPropertiesChangeNothing)
{
    auto* main = editor->getMainComponent();
    setScheme ("BurntOrange");
    processor.parameterState.state.setProperty (IDs::melodyOutput, true, nullptr);
    pumpMessages (50);
    EXPECT_EQ (editor->getMainComponent(), main);
    EXPECT_EQ (editor->getCacheOverlay(), nullptr);
}

TEST_F (ColourSchemeTransition, PickingASchemeInTheSettingsDialogReopensIt)
{
    auto* main = editor->getMainComponent();
    main->showSettingsDialog();
    ASSERT_TRUE (main->aboutDialogOpen);
    auto* settings = dynamic_cast<SettingsDialog*> (main->getOverlay()->getDialog());
    ASSERT_NE (settings, nullptr);

    // A real click on a swatch: the window that holds the swatch is replaced afterwards.
    auto& swatches = settings->getColourSchemeSelector().getButtons();
    ASSERT_EQ (swatches.size(), 4u);
    swatches[3]->triggerClick();

    ASSERT_TRUE (pumpUntil ([&] { return editor->getMainComponent() != main; }, 3000));
    EXPECT_EQ (processor.parameterState.getColourScheme(), "SlateBlue");

    auto* newMain = editor->getMainComponent();
    EXPECT_TRUE (newMain->aboutDialogOpen);
    ASSERT_NE (newMain->getOverlay(), nullptr);
    auto* reopened = dynamic_cast<SettingsDialog*> (newMain->getOverlay()->getDialog());
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (reopened->getColourSchemeSelector().getSelectedScheme(), "SlateBlue");
    EXPECT_EQ (newMain->getOverlay()->getBounds(), newMain->getLocalBounds());
}

TEST_F (ColourSchemeTransition, DisabledTransitionRebuildsWithoutOverlay)
{
    ASSERT_TRUE (transitionStyle.isValid());
    transitionStyle.setProperty ("enabled", "false", nullptr);

    auto* main = editor->getMainComponent();
    setScheme ("SageGreen");
    ASSERT_TRUE (pumpUntil ([&] { return editor->getMainComponent() != main; }, 3000));
    EXPECT_EQ (editor->getCacheOverlay(), nullptr);
    EXPECT_FALSE (editor->isTransitionActive());
}

TEST (ColourSchemeTransitionLifetime, ClosingTheEditorDuringTheFadeIsSafe)
{
    CorvalinAudioProcessor processor;
    {
        editortest::OpenEditor editor (processor);
        processor.parameterState.state.setProperty (IDs::colourScheme, "SlateBlue", nullptr);
        // On a loaded machine one long message can outlast the whole fade, so wait for its start,
        // not for a moment in which it is still running.
        ASSERT_TRUE (pumpUntil ([&] { return editor->getTransitionsStarted() > 0; }, 2000));
    }
    // The delayed clean-up and the animator must find the editor gone and do nothing.
    pumpMessages (400);

    // A change posted just before the editor closes is dropped too.
    {
        editortest::OpenEditor editor (processor);
        processor.parameterState.state.setProperty (IDs::colourScheme, "SageGreen", nullptr);
    }
    pumpMessages (100);
    SUCCEED();
}
} // namespace

// The window keeps pictures of what is expensive to draw (its background, the grid's cells, the
// keyboard): after a scheme change none of the old scheme's may show.
TEST_F (ColourSchemeTransition, AfterASchemeChangeTheWindowLooksAsOneOpenedInThatScheme)
{
    transitionStyle.setProperty ("fadeDurationMs", 1, nullptr);
    const auto render = [] (CorvalinEditor& e) { return e.getMainComponent()->createComponentSnapshot ({ 0, 0, 800, 640 }, true, 1.5f); };
    const auto differingPixels = [] (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return count;
    };

    const auto before = render (*editor);
    auto* oldMain = editor->getMainComponent();
    setScheme ("SlateBlue");
    ASSERT_TRUE (pumpUntil ([&] { return editor->getMainComponent() != oldMain && editor->getCacheOverlay() == nullptr; }, fadeEndTimeoutMs));
    const auto after = render (*editor);

    CorvalinAudioProcessor freshProcessor;
    freshProcessor.parameterState.state.setProperty (IDs::colourScheme, "SlateBlue", nullptr);
    editortest::OpenEditor fresh { freshProcessor };
    const auto expected = render (*fresh);

    const auto total = expected.getWidth() * expected.getHeight();
    EXPECT_GT (differingPixels (before, expected), total / 100) << "the schemes differ visibly";
    EXPECT_LT (differingPixels (after, expected), total / 1000);
}
