#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class APVTS;
class HoverTextButton;

// The "Help" tab: links to the community forum, the video tutorials and the user guide.
class HelpComponent : public juce::Component
{
public:
    // How a link is opened. Replaceable so that tests never start a browser or a program.
    struct LinkActions
    {
        std::function<void (const juce::URL&)> openInBrowser;
        std::function<void (const juce::File&)> openFile;
        std::function<void (const juce::String& title, const juce::String& message)> showWarning;

        static LinkActions system();
    };

    static constexpr const char* forumLink = "https://community.vexoaudio.example.com/c/corvalin";
    static constexpr const char* videoLink = "https://videos.example.com/playlist/vexoaudio-corvalin-tutorials";

    explicit HelpComponent (const APVTS& state);
    ~HelpComponent() override;

    void resized() override;

    // Fits the button to its text and makes it open `link` when clicked.
    void setupHyperlink (HoverTextButton& button, const juce::String& link);

    // Opens a web address, or after a "file:" prefix a local document.
    void openLink (const juce::String& link) const;

    LinkActions linkActions = LinkActions::system();

    // Where "User Guide" leads, read at each click: the guide installed beside the plug-in
    // binary, as a "file:" link. Replaceable like the actions, so that a test can point it at a
    // guide of its own and leave the installed one alone.
    juce::String userGuideLink;

    HoverTextButton& getUserGuideButton() noexcept { return *userGuideButton; }
    HoverTextButton& getForumButton() noexcept { return *forumButton; }
    HoverTextButton& getVideoButton() noexcept { return *videoButton; }

private:
    std::unique_ptr<HoverTextButton> userGuideButton;
    std::unique_ptr<HoverTextButton> forumButton;
    std::unique_ptr<HoverTextButton> videoButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpComponent)
};
