/*
 * Checks what an open editor changes app-wide. A label with no font of its own draws in the
 * embedded face, and alerts take the custom look-and-feel and close with the editor. A missing
 * user guide raises the system warning without launching anything. The settings dialog's swatches
 * and credits fit their bounds, and the fade timer does nothing once the editor is gone. Fonts are
 * compared by rendering the same label text to images and matching them pixel by pixel. Alerts are
 * found by scanning JUCE's top-level windows.
 */
#include "support/EditorTestHarness.h"
#include "gui/framework/CustomLookAndFeel.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/framework/HelpComponent.h"
#include "gui/framework/HoverTextButton.h"
#include "gui/framework/SettingsDialog.h"
#include "gui/framework/UIFonts.h"
#include "gui/framework/UserGuide.h"
#include "gui/main/MainComponent.h"
#include "music/Identifiers.h"

#include <gtest/gtest.h>

namespace
{
// Renders a fixed string in white onto a cleared 200×24 image, so two fonts can be compared by
// their pixels alone.
juce::Image paintLabel (const juce::Font& font)
{
    juce::Label label ("probe", "Hamburgefonstiv 128");
    label.setFont (font);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setBounds (0, 0, 200, 24);
    juce::Image image (juce::Image::ARGB, 200, 24, true);
    juce::Graphics g (image);
    label.paintEntireComponent (g, false);
    return image;
}

// Assumes b is at least as large as a; both come from paintLabel, so their sizes match.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Returns the first AlertWindow among the top-level windows, or nullptr when none is open.
juce::AlertWindow* findAlert()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            return alert;
    return nullptr;
}

TEST (DefaultLookAndFeel, PlainLabelsDrawInTheEmbeddedFaceWhileAnEditorIsOpen)
{
    const juce::Font plain (15.0f); // what a label made without a font gets
    CorvalinAudioProcessor processor;
    {
        editortest::OpenEditor editor (processor);
        // Built from the typeface directly, so it cannot depend on the default look-and-feel being
        // replaced.
        const auto embedded = juce::Font (UIFonts::getInstance()->mainRegularTypeface).withHeight (15.0f);
        EXPECT_TRUE (samePixels (paintLabel (plain), paintLabel (embedded)));
        EXPECT_EQ (plain.getTypefacePtr()->getName(), UIFonts::getInstance()->mainRegularTypeface->getName());

        // Another look-and-feel made later does not drop what is cached.
        CustomLookAndFeel another;
        // Rendered again after another CustomLookAndFeel is created, so creating one later must
        // not change the default face plain labels use.
        EXPECT_TRUE (samePixels (paintLabel (plain), paintLabel (embedded)));
    }

    // Closed: JUCE's own default again, nothing of ours left behind.
    EXPECT_EQ (dynamic_cast<CustomLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST (DefaultLookAndFeel, AlertsUseOurLookAndDoNotOutliveIt)
{
    CorvalinAudioProcessor processor;
    auto editor = std::make_unique<editortest::OpenEditor> (processor);

    // No callback is given; the test expects the alert window to exist right after showAsync
    // returns, without pumping messages.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("File Not Found")
                                      .withMessage ("The preset file is missing.")
                                      .withButton ("OK"),
                                  nullptr);
    auto* alert = findAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_NE (dynamic_cast<CustomLookAndFeel*> (&alert->getLookAndFeel()), nullptr);

    juce::Component::SafePointer<juce::Component> watch (alert);
    editor.reset();
    // Destroying the editor must hide or delete the alert at once, and the alert must be gone
    // within the 500 ms pump that follows.
    EXPECT_TRUE (watch == nullptr || ! watch->isVisible());
    pumpUntil ([&] { return watch == nullptr; }, 500);
    EXPECT_EQ (watch.getComponent(), nullptr);
}

TEST (UserGuideLink, AMissingGuideShowsTheRealWarningWhichAKeyCloses)
{
    CorvalinAudioProcessor processor;
    editortest::OpenEditor editor (processor);
    auto& main = *editor->getMainComponent();
    main.showSettingsDialog();
    auto* dialog = dynamic_cast<SettingsDialog*> (main.getOverlay()->getDialog());
    ASSERT_NE (dialog, nullptr);
    auto* help = dynamic_cast<HelpComponent*> (&dialog->getTabContent (2));
    ASSERT_NE (help, nullptr);
    // Nothing may start a viewer here; the warning is the system's own.
    juce::StringArray started;
    // Both link actions only record what they were asked to open, so the final check proves the
    // click reached no viewer.
    help->linkActions.openInBrowser = [&] (const juce::URL& url) { started.add (url.toString (true)); };
    help->linkActions.openFile = [&] (const juce::File& file) { started.add (file.getFullPathName()); };

    // A guide that is not there, in a folder of this test's own: the one beside the test program
    // is shared with other test programs running meanwhile.
    const auto guide = juce::File::createTempFile ("guide-folder").getChildFile (UserGuide::folderName)
                           .getChildFile (UserGuide::documentName);
    // The link uses the same "file:" form that UserGuide::link produces.
    help->userGuideLink = "file:" + guide.getFullPathName();
    ASSERT_TRUE (pumpUntil ([&] { return dialog->getTabContent (0).isVisible(); })); // opened as a user sees it
    editortest::click (dialog->getTabButton (2));
    ASSERT_TRUE (pumpUntil ([&] { return help->isShowing(); }));
    ASSERT_EQ (findAlert(), nullptr);
    editortest::click (help->getUserGuideButton());

    juce::AlertWindow* alert = nullptr;
    // The lambda also stores the found window in `alert`, for use by the checks below.
    ASSERT_TRUE (pumpUntil ([&] { return (alert = findAlert()) != nullptr && alert->isShowing(); }));
    EXPECT_TRUE (alert->isOnDesktop());
    EXPECT_EQ (alert->getName(), "File Not Found");
    // JUCE's text for screen readers: the title, then the message.
    EXPECT_EQ (alert->getDescription(), "File Not Found. The file at " + guide.getFullPathName() + " could not be found.");
    EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    ASSERT_EQ (alert->getNumButtons(), 1);
    juce::StringArray buttons;
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.add (button->getButtonText());
    EXPECT_EQ (buttons, juce::StringArray ("OK"));
    EXPECT_NE (dynamic_cast<CustomLookAndFeel*> (&alert->getLookAndFeel()), nullptr);
    EXPECT_TRUE (started.isEmpty());

    // Return takes its only button; the alert goes and the help tab stays as it was.
    juce::Component::SafePointer<juce::Component> watch (alert);
    EXPECT_TRUE (editortest::pressKey (*alert, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (pumpUntil ([&] { return watch == nullptr || ! watch->isShowing(); }));
    EXPECT_TRUE (pumpUntil ([] { return findAlert() == nullptr; }));
    // After the alert closes, the overlay still shows the same settings dialog.
    EXPECT_EQ (main.getOverlay()->getDialog(), dialog);
    EXPECT_TRUE (help->isShowing());
}

TEST (SettingsDialogLayout, SchemeSwatchesAndCreditsFitTheirSpace)
{
    CorvalinAudioProcessor processor;
    editortest::OpenEditor editor (processor);
    // The dialog is built directly and never shown. The open editor is there so the embedded style
    // and fonts are in place when its layout is measured.
    SettingsDialog dialog (processor);

    auto& selector = dialog.getColourSchemeSelector();
    ASSERT_EQ (selector.getButtons().size(), 4u);
    for (auto& swatch : selector.getButtons())
        EXPECT_TRUE (selector.getLocalBounds().contains (swatch->getBounds())) << swatch->schemeName;

    auto* credits = dynamic_cast<juce::TextEditor*> (&dialog.getTabContent (1));
    ASSERT_NE (credits, nullptr);
    // Text height and width are compared with the editor's own size, so the credits must need no
    // scrolling.
    EXPECT_LE (credits->getTextHeight(), credits->getHeight());
    EXPECT_LE (credits->getTextWidth(), credits->getWidth());
}

TEST (ColourSchemeFade, TheCleanUpTimerGoesWithTheEditor)
{
    CorvalinAudioProcessor processor;
    auto editor = std::make_unique<editortest::OpenEditor> (processor);
    processor.parameterState.state.setProperty (IDs::colourScheme, "SageGreen", nullptr);
    // Waiting for the count of started transitions, rather than for a transition still in
    // progress, means a slow message cannot make the test miss the fade.
    ASSERT_TRUE (pumpUntil ([&] { return (*editor)->getTransitionsStarted() > 0; }, 2000));

    editor.reset(); // mid-fade
    pumpMessages (400); // longer than the fade: nothing may fire on the dead editor
}
} // namespace
