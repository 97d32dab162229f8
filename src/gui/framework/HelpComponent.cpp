/*
 * Builds the Help tab's three link buttons and opens the target of a click through replaceable
 * link actions. The forum and video buttons get fixed addresses through setupHyperlink, while the
 * guide button reads userGuideLink at each click. openLink sends web addresses to the browser
 * action and "file:" links to the file action, warning when the file cannot be found. resized
 * stacks the buttons from the top, using heights and gaps from the style document's Dialog
 * section.
 */
#include "HelpComponent.h"

#include "HoverTextButton.h"
#include "Style.h"
#include "UserGuide.h"
#include "music/Identifiers.h"
#include "processor/APVTS.h"

// The default actions: the default browser, the system's handler for the file, and a warning box
// shown asynchronously, so openLink never blocks.
HelpComponent::LinkActions HelpComponent::LinkActions::system()
{
    LinkActions actions;
    actions.openInBrowser = [] (const juce::URL& url) { url.launchInDefaultBrowser(); };
    actions.openFile = [] (const juce::File& file) { file.startAsProcess(); };
    actions.showWarning = [] (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "OK");
    };
    return actions;
}

HelpComponent::HelpComponent (const APVTS& state)
    : userGuideLink (UserGuide::link())
{
    // Each button uses its text as both its name and its tooltip.
    auto makeButton = [&state] (const char* text) { return std::make_unique<HoverTextButton> (state, text, text); };
    userGuideButton = makeButton ("User Guide");
    forumButton = makeButton ("Community Forum");
    videoButton = makeButton ("Video Tutorials");

    userGuideButton->changeWidthToFitText();
    // The lambda reads userGuideLink when clicked, so a later replacement of the link takes
    // effect.
    userGuideButton->onClick = [this] { openLink (userGuideLink); };
    setupHyperlink (*forumButton, forumLink);
    setupHyperlink (*videoButton, videoLink);

    addAndMakeVisible (*userGuideButton);
    addAndMakeVisible (*forumButton);
    addAndMakeVisible (*videoButton);
}

HelpComponent::~HelpComponent() = default;

void HelpComponent::setupHyperlink (HoverTextButton& button, const juce::String& link)
{
    button.changeWidthToFitText();
    button.onClick = [this, link] { openLink (link); };
}

void HelpComponent::openLink (const juce::String& link) const
{
    // Anything without the "file:" prefix is treated as a web address; a missing action means the
    // click does nothing.
    if (! link.startsWith ("file:"))
    {
        if (linkActions.openInBrowser)
            linkActions.openInBrowser (juce::URL (link));
        return;
    }

    // A relative path would be resolved against whatever the host's working folder is.
    const auto path = link.fromFirstOccurrenceOf ("file:", false, false);
    // A relative path becomes the default File, so a link such as "file:guide.pdf" ends in the
    // warning.
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (file != juce::File() && file.existsAsFile())
    {
        if (linkActions.openFile)
            linkActions.openFile (file);
        return;
    }

    // The warning shows the full path of an absolute file and the raw text after "file:"
    // otherwise.
    const auto shownPath = file != juce::File() ? file.getFullPathName() : path;
    if (linkActions.showWarning)
        linkActions.showWarning ("File Not Found", "The file at " + shownPath + " could not be found.");
}

void HelpComponent::resized()
{
    const auto dialogSection = Style::getInstance()->tree.getChildWithName (IDs::Dialog);
    // Read from the style at each layout; a missing property converts to 0.
    const int t = (int) dialogSection.getProperty ("tabButtonHeight");
    const int m = (int) dialogSection.getProperty ("margin");

    auto area = getLocalBounds();
    // Clamps each slice to between 0 and the remaining height, so a short component gives
    // zero-height buttons rather than negative ones.
    auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (juce::jmax (0, height), area.getHeight())); };

    forumButton->setBounds (take (t));
    take (m);
    videoButton->setBounds (take (t));
    take (m);
    userGuideButton->setBounds (take (t));
}
