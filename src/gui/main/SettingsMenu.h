#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CorvalinAudioProcessor;

// The settings (burger) menu of the main window: About, the help links, instance sync, copying
// and pasting of the musical settings, "MIDI to Tonic" and the colour themes. Built anew on every
// opening; every entry carries its own action.
struct SettingsMenu
{
    static constexpr int syncInstancesId = 1001;
    static constexpr int colourThemeId = 1002;
    static constexpr int midiToTonicId = 1003;

    // What the menu asks of its window. The window hands in handlers that hold weak references
    // to it: a menu can outlive the window that opened it.
    struct Actions
    {
        std::function<void()> showAbout;
        std::function<void()> reopen;                        // shows a fresh menu after a sync switch
        std::function<void (const juce::URL&)> openInBrowser; // replaced in tests
    };

    static juce::PopupMenu build (CorvalinAudioProcessor& processor, const Actions& actions);

    // The active musical settings as XML text on the clipboard, and back. Pasting text that is
    // not such a document changes nothing and returns false.
    static void copySettings (CorvalinAudioProcessor& processor);
    static bool pasteSettings (CorvalinAudioProcessor& processor);

};
