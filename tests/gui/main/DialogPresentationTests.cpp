/*
 * Tests how the main component shows dialogs in an overlay that fills the window: one dialog
 * replacing another from inside its OK handler, Return and Escape in a styled text field, and
 * closing the editor while a dialog is open. Each test builds a dialog, centres it with wrap,
 * hands it to showOverlay, then drives buttons or keys and pumps messages before checking the
 * overlay, the dialog callbacks and the aboutDialogOpen flag.
 */
#include "ActiveWindow.h"
#include "MainWindowFixture.h"
#include "gui/main/DialogTextEditor.h"

namespace
{
using DialogPresentation = MainWindowTest;

// A dialog with a text field, as the preset and clave dialogs have.
class NameDialog : public Dialog
{
public:
    NameDialog() : Dialog ("Name", "OK", "Cancel")
    {
        setSize (300, 150);
        // The second test depends on this styling: with it, Return in the field clicks OK while OK
        // is enabled.
        styleDialogTextEditor (name);
        addAndMakeVisible (name);
    }

    void resized() override
    {
        Dialog::resized();
        name.setBounds (getContentArea().reduced (margin, 0).withHeight (28));
    }

    juce::TextEditor name;
};

std::unique_ptr<Dialog::Overlay> wrap (std::unique_ptr<Dialog> dialog, const MainComponent& main)
{
    // Centres the dialog in the main component, for example 800 by 600 with a 300 by 150 dialog
    // gives a top-left of (250, 225).
    dialog->setTopLeftPosition ((main.getWidth() - dialog->getWidth()) / 2, (main.getHeight() - dialog->getHeight()) / 2);
    return std::make_unique<Dialog::Overlay> (std::move (dialog), true);
}

int countLiveOverlays (const MainComponent& main)
{
    int count = 0;
    // Counts only visible Overlay children, so an overlay that is still attached but hidden does
    // not count.
    for (auto* child : main.getChildren())
        if (dynamic_cast<Dialog::Overlay*> (child) != nullptr && child->isVisible())
            ++count;
    return count;
}

TEST_F (DialogPresentation, ADialogOpenedFromTheFirstOnesOkLeavesOneOverlay)
{
    auto& m = main();
    int firstCancelled = 0;

    auto first = std::make_unique<NameDialog>();
    auto* firstDialog = first.get();
    first->onButton2Clicked = [&] { ++firstCancelled; };
    first->onButton1Clicked = [&]
    {
        auto second = std::make_unique<NameDialog>();
        second->name.setText ("second");
        m.showOverlay (wrap (std::move (second), m));
        // Returning true asks to close this dialog's overlay, which showOverlay has already
        // replaced; the test checks that this close leaves the second dialog up.
        return true; // closes "its" overlay: already replaced
    };
    m.showOverlay (wrap (std::move (first), m));
    // Set beforehand so the test can check that replacing the dialog clears it.
    m.aboutDialogOpen = true;

    editortest::click (firstDialog->getButton1());
    // Lets any deferred closing or deleting run before the checks.
    pumpMessages (50);

    EXPECT_EQ (countLiveOverlays (m), 1);
    ASSERT_NE (m.getOverlay(), nullptr);
    auto* shown = dynamic_cast<NameDialog*> (m.getOverlay()->getDialog());
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->name.getText(), "second");
    // The OK path must not also fire the cancel callback of the replaced dialog.
    EXPECT_EQ (firstCancelled, 0);
    EXPECT_FALSE (m.aboutDialogOpen);
    EXPECT_EQ (m.getOverlay()->getBounds(), m.getLocalBounds());
}

TEST_F (DialogPresentation, ReturnInAStyledFieldClicksOkUnlessItIsDisabled)
{
    auto& m = main();
    int okClicks = 0;
    auto dialog = std::make_unique<NameDialog>();
    auto* nameDialog = dialog.get();
    dialog->onButton1Clicked = [&] { ++okClicks; return false; };
    m.showOverlay (wrap (std::move (dialog), m));

    activewindow::activate (m);
    editortest::focus (nameDialog->name);
    editortest::typeText (nameDialog->name, "Groove");
    EXPECT_EQ (nameDialog->name.getText(), "Groove");
    editortest::pressKey (nameDialog->name, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pumpUntil ([&] { return okClicks == 1; }));

    // With OK disabled, Return must not reach the OK callback, so the count stays at 1.
    nameDialog->getButton1().setEnabled (false);
    activewindow::activate (m);
    editortest::pressKey (nameDialog->name, juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (50);
    EXPECT_EQ (okClicks, 1);

    // Escape cancels and closes, and clears the about flag with it.
    m.aboutDialogOpen = true;
    activewindow::activate (m);
    editortest::pressKey (nameDialog->name, juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (pumpUntil ([&] { return m.getOverlay() == nullptr; }));
    EXPECT_FALSE (m.aboutDialogOpen);
}

TEST_F (DialogPresentation, ClosingTheEditorWithADialogOpen)
{
    auto& m = main();
    m.showSettingsDialog();
    // The SafePointer becomes null once the overlay is deleted, so the check after close shows
    // whether closing the editor deleted it at once.
    juce::Component::SafePointer<juce::Component> overlay (m.getOverlay());
    ASSERT_NE (overlay.getComponent(), nullptr);
    EXPECT_TRUE (m.aboutDialogOpen);

    editor.close();
    EXPECT_EQ (overlay.getComponent(), nullptr);
    // Lets pending messages run after the window is gone.
    pumpMessages (30);
}
} // namespace
