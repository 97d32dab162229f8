/*
 * Drives the settings dialog, its settings tab and the help component against an open editor,
 * using their public accessors and button callbacks. It checks the dialog's size, the layout it
 * reads from the style tree's Dialog section, tab switching and colour scheme selection. It also
 * covers instance sync, copying shared state between two processors through the system clipboard,
 * and how help links are opened. Tab selection and scheme reports only show up once the message
 * loop runs, so those tests pump it. HelpLinks replaces the help component's link actions with
 * recorders, so no browser, viewer or alert opens and the tests inspect the recorded strings.
 */
#include "support/OpenEditorTest.h"
#include "gui/framework/HelpComponent.h"
#include "gui/framework/UserGuide.h"
#include "gui/framework/HoverTextButton.h"
#include "gui/framework/SettingsDialog.h"
#include "gui/framework/SettingsTab.h"
#include "gui/framework/Style.h"
#include "music/Identifiers.h"
#include "processor/SharedState.h"

#include <gtest/gtest.h>

namespace
{
using SettingsDialogTest = OpenEditorTest;

TEST_F (SettingsDialogTest, OpensOnTheSettingsTab)
{
    SettingsDialog dialog (processor);
    EXPECT_EQ (dialog.getWidth(), 320);
    EXPECT_EQ (dialog.getHeight(), 210);
    // getNumTabs is unsigned, hence 3u; the later checks index tabs up to 2, so this must hold
    // before they run.
    ASSERT_EQ (dialog.getNumTabs(), 3u);
    EXPECT_EQ (dialog.getTabButton (0).getButtonText(), "Settings");
    EXPECT_EQ (dialog.getTabButton (1).getButtonText(), "Credits");
    EXPECT_EQ (dialog.getTabButton (2).getButtonText(), "Help");
    EXPECT_EQ (dialog.getTabContent (1).getName(), "CreditsInfo");

    // Drawn as selected before the posted click arrives.
    EXPECT_TRUE (dialog.getTabButton (0).getToggleState());
    // Neither button1 nor button2 is shown while the Settings tab is open.
    EXPECT_FALSE (dialog.getButton1().isVisible());
    EXPECT_FALSE (dialog.getButton2().isVisible());

    // Content visibility changes only when the posted click is handled, so the loop is pumped
    // until tab 0's content shows; the other two tabs' content must then be hidden.
    ASSERT_TRUE (pumpUntil ([&] { return dialog.getTabContent (0).isVisible(); }));
    EXPECT_FALSE (dialog.getTabContent (1).isVisible());
    EXPECT_FALSE (dialog.getTabContent (2).isVisible());
}

TEST_F (SettingsDialogTest, HelpTabButtonSwitchesContent)
{
    SettingsDialog dialog (processor);
    // Lets the posted initial click on tab 0 be handled first, so it cannot land after the switch
    // to Help below and undo it.
    pumpMessages (20);

    // Calling onClick directly selects at once: the index, content visibility and all three toggle
    // states are checked without pumping.
    dialog.getTabButton (2).onClick();
    EXPECT_EQ (dialog.getSelectedTab(), 2u);
    EXPECT_FALSE (dialog.getTabContent (0).isVisible());
    EXPECT_TRUE (dialog.getTabContent (2).isVisible());
    EXPECT_FALSE (dialog.getTabButton (0).getToggleState());
    EXPECT_FALSE (dialog.getTabButton (1).getToggleState());
    EXPECT_TRUE (dialog.getTabButton (2).getToggleState());
}

TEST_F (SettingsDialogTest, LayoutOfTabsSelectorAndContent)
{
    SettingsDialog dialog (processor);
    // Expected positions come from the same style values the dialog reads. For example, with
    // margin 10 and tab height 20, tab 1's top is area.y + 10 + 20 + 10 = area.y + 40.
    const auto dialogSection = Style::getInstance()->tree.getChildWithName (IDs::Dialog);
    const int margin = dialogSection.getProperty ("margin");
    const int tabHeight = dialogSection.getProperty ("tabButtonHeight");
    const int sideBar = dialogSection.getProperty ("sideBarWidth");

    const auto area = dialog.getContentArea();
    EXPECT_EQ (dialog.getTabButton (0).getPosition(), juce::Point<int> (area.getX() + margin, area.getY() + margin));
    EXPECT_EQ (dialog.getTabButton (1).getY(), area.getY() + margin + tabHeight + margin);
    EXPECT_EQ (dialog.getTabButton (0).getHeight(), tabHeight);

    // Tab content starts right of the sidebar and reaches the content area's bottom; the scheme
    // selector ends on that same bottom edge and must not collapse to zero height.
    const auto content = dialog.getTabContent (2).getBounds();
    EXPECT_EQ (content.getX(), area.getX() + margin + sideBar);
    EXPECT_EQ (content.getY(), area.getY() + margin);
    EXPECT_EQ (content.getBottom(), area.getBottom());

    const auto selector = dialog.getColourSchemeSelector().getBounds();
    EXPECT_EQ (selector.getBottom(), area.getBottom());
    EXPECT_GT (dialog.getColourSchemeSelector().getHeight(), 0);
}

TEST_F (SettingsDialogTest, TallTabButtonsRunOutOfRoom)
{
    // The tab height is raised to 200 in the shared style tree before construction. In the
    // 210-high dialog only the first button keeps a nonzero height, and the next two are squeezed
    // to zero.
    Style::getInstance()->tree.getChildWithName (IDs::Dialog).setProperty ("tabButtonHeight", "200", nullptr);
    SettingsDialog dialog (processor);
    EXPECT_GT (dialog.getTabButton (0).getHeight(), 0);
    EXPECT_EQ (dialog.getTabButton (1).getHeight(), 0);
    EXPECT_EQ (dialog.getTabButton (2).getHeight(), 0);
}

TEST_F (SettingsDialogTest, SchemeSelectorShowsAndStoresTheInstanceScheme)
{
    // Waits for any editor transition after the scheme change to finish before building the
    // dialog, which must then show SageGreen as selected.
    processor.parameterState.state.setProperty (IDs::colourScheme, "SageGreen", nullptr);
    pumpUntil ([&] { return ! editor->isTransitionActive(); });

    SettingsDialog dialog (processor);
    auto& selector = dialog.getColourSchemeSelector();
    EXPECT_EQ (selector.getSelectedScheme(), "SageGreen");

    // Buttons come in this order, each filled with the matching colour and placed 20 pixels apart
    // (button 2 at x = 40). Only the current scheme's button, index 2, is toggled on.
    const juce::String names[] = { "BurntOrange", "GoldenYellow", "SageGreen", "SlateBlue" };
    const juce::uint32 fills[] = { 0xffe29453, 0xffedc24a, 0xff6bbf84, 0xff5c8fee };
    auto& buttons = selector.getButtons();
    ASSERT_EQ (buttons.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (buttons[i]->schemeName, names[i]);
        EXPECT_EQ (buttons[i]->colour, juce::Colour (fills[i]));
        EXPECT_EQ (buttons[i]->getX(), (int) i * 20);
        EXPECT_EQ (buttons[i]->getToggleState(), i == 2);
    }

    juce::StringArray reported;
    selector.onSchemeSelected = [&reported] (const juce::String& name) { reported.add (name); };
    // An unknown name clears every toggle instead of keeping the old selection.
    selector.setSelectedScheme ("NoSuchScheme");
    for (auto& b : buttons)
        EXPECT_FALSE (b->getToggleState());

    // Clicking the already selected button still reports its scheme, so two clicks give two
    // identical reports.
    buttons[0]->triggerClick();
    buttons[0]->triggerClick();
    pumpUntil ([&] { return reported.size() == 2; });
    EXPECT_EQ (reported, juce::StringArray ({ "BurntOrange", "BurntOrange" }));
    EXPECT_TRUE (buttons[0]->getToggleState());
}

TEST_F (SettingsDialogTest, SyncToggleFollowsAndDrivesInstanceSync)
{
    SettingsTab tab (processor);
    // The tab reads the sync state when built: with sync on, as asserted here, copy and paste are
    // disabled.
    ASSERT_TRUE (processor.isInstanceSyncEnabled());
    EXPECT_TRUE (tab.getSyncToggle().getToggleState());
    EXPECT_FALSE (tab.getCopyButton().isEnabled());
    EXPECT_FALSE (tab.getPasteButton().isEnabled());

    // A click on the toggle switches sync off, and the listener call enables copy and paste.
    tab.getSyncToggle().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! processor.isInstanceSyncEnabled(); }));
    EXPECT_TRUE (tab.getCopyButton().isEnabled());
    EXPECT_TRUE (tab.getPasteButton().isEnabled());

    // Switched from elsewhere (the burger menu, a state load): the tab follows at once.
    processor.setInstanceSyncEnabled (true);
    // No pumping is done: the tab updates as soon as the processor changes its sync state.
    EXPECT_TRUE (tab.getSyncToggle().getToggleState());
    EXPECT_FALSE (tab.getCopyButton().isEnabled());
}

TEST_F (SettingsDialogTest, CopyInOneInstancePasteInAnother)
{
    // A second processor; sync is switched off on both, which enables copy and paste in their tabs
    // as the previous test shows.
    CorvalinAudioProcessor other;
    processor.setInstanceSyncEnabled (false);
    other.setInstanceSyncEnabled (false);

    processor.getSharedState().setTonic (7);
    processor.getSharedState().setDivisions ("12 (4x3)");
    other.getSharedState().setTonic (2);

    SettingsTab source (processor);
    SettingsTab target (other);
    source.getCopyButton().onClick();
    // The clipboard text carries the SharedState tree, and paste reads it back. Both tonic and
    // divisions travel, so the target's tonic goes from 2 to 7.
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().contains ("SharedState"));
    target.getPasteButton().onClick();

    EXPECT_EQ (other.getSharedState().getTonic(), 7);
    EXPECT_EQ (other.getSharedState().getDivisions(), "12 (4x3)");

    // Foreign clipboard text changes nothing.
    juce::SystemClipboard::copyTextToClipboard ("not a settings document");
    // Paste ignores text that is not a settings document, so the tonic stays at 7 from the earlier
    // paste.
    target.getPasteButton().onClick();
    EXPECT_EQ (other.getSharedState().getTonic(), 7);
}

class HelpLinks : public SettingsDialogTest
{
protected:
    HelpComponent help { processor.parameterState };
    juce::StringArray browsed, opened, warnings;

    // The three link actions are replaced before each test body runs. Browser opens become URL
    // strings, file opens become full paths, and warnings become "title|message".
    HelpLinks()
    {
        help.linkActions.openInBrowser = [this] (const juce::URL& url) { browsed.add (url.toString (true)); };
        help.linkActions.openFile = [this] (const juce::File& file) { opened.add (file.getFullPathName()); };
        help.linkActions.showWarning = [this] (const juce::String& title, const juce::String& message)
        {
            warnings.add (title + "|" + message);
        };
    }
};

TEST_F (HelpLinks, WebLinksAreNeutralAndTheGuideIsTheInstalledDocument)
{
    help.getForumButton().onClick();
    help.getVideoButton().onClick();
    // Forum and video each open exactly one web address, and both must use https.
    ASSERT_EQ (browsed.size(), 2);
    for (const auto& address : browsed)
    {
        EXPECT_TRUE (address.startsWith ("https://")) << address;
        EXPECT_TRUE (juce::URL (address).getDomain().endsWith ("example.com")) << address;
    }

    // The button leads to the guide installed beside the program.
    EXPECT_EQ (help.userGuideLink, UserGuide::link());

    // Missing, the guide's own path is named. (The test's own folder: other test programs run
    // beside this one and may install or remove the guide beside the program meanwhile.)
    const auto folder = juce::File::createTempFile ("guide-folder");
    // createTempFile only yields a path here; nothing is created there, so the guide beneath it is
    // missing.
    const auto guide = folder.getChildFile (UserGuide::folderName).getChildFile (UserGuide::documentName);
    help.userGuideLink = "file:" + guide.getFullPathName();
    help.getUserGuideButton().onClick();
    // A missing guide opens nothing: browsed still holds only the two earlier addresses, and one
    // File Not Found warning names the full path.
    EXPECT_EQ (browsed.size(), 2);
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_EQ (warnings, juce::StringArray ("File Not Found|The file at " + guide.getFullPathName() + " could not be found."));

    // Installed, it opens in the desktop's viewer.
    warnings.clear();
    // Creating the guide's folder and file sends the same link to openFile, with no warning.
    ASSERT_TRUE (guide.getParentDirectory().createDirectory());
    ASSERT_TRUE (guide.replaceWithText ("<html></html>"));
    help.getUserGuideButton().onClick();
    EXPECT_EQ (opened, juce::StringArray (guide.getFullPathName()));
    EXPECT_TRUE (warnings.isEmpty());
    folder.deleteRecursively();
}

TEST_F (HelpLinks, LocalFilesFoldersAndUpperCasePrefix)
{
    const auto folder = juce::File::createTempFile ("help-folder");
    ASSERT_TRUE (folder.createDirectory());
    const auto document = folder.getChildFile ("guide.pdf");
    ASSERT_TRUE (document.replaceWithText ("%PDF"));
    const auto missing = folder.getChildFile ("missing.pdf");

    // Of these five links, only the existing file is opened. The folder, the missing file and the
    // relative path each give a warning that names the path as written after the prefix. The
    // upper-case FILE: link is not handled as a file and goes to the browser, giving the single
    // browsed entry.
    help.openLink ("file:" + document.getFullPathName());
    help.openLink ("file:" + folder.getFullPathName());
    help.openLink ("file:" + missing.getFullPathName());
    help.openLink ("file:relative/guide.pdf");
    help.openLink ("FILE:" + document.getFullPathName());

    EXPECT_EQ (opened, juce::StringArray (document.getFullPathName()));
    ASSERT_EQ (warnings.size(), 3);
    EXPECT_EQ (warnings[0], "File Not Found|The file at " + folder.getFullPathName() + " could not be found.");
    EXPECT_EQ (warnings[1], "File Not Found|The file at " + missing.getFullPathName() + " could not be found.");
    EXPECT_EQ (warnings[2], "File Not Found|The file at relative/guide.pdf could not be found.");
    EXPECT_EQ (browsed.size(), 1);

    folder.deleteRecursively();
}

TEST_F (HelpLinks, ButtonsStackInForumVideoGuideOrder)
{
    help.setSize (200, 100);
    // At 200 wide, each button is 15 high with 10 pixels between them, so the tops are 0, 25 and
    // 50.
    EXPECT_EQ (help.getForumButton().getBounds(), juce::Rectangle<int> (0, 0, 200, 15));
    EXPECT_EQ (help.getVideoButton().getBounds(), juce::Rectangle<int> (0, 25, 200, 15));
    EXPECT_EQ (help.getUserGuideButton().getBounds(), juce::Rectangle<int> (0, 50, 200, 15));
}
} // namespace
