#pragma once

// Options of the snapshot tool. Each option is registered from its own small file with one
// line, e.g.
//
//     static const RegisterSnapshotOption gridOption { { "--grid-mode", "<n>", "...", nullptr, setGridMode } };
//     static const RegisterSnapshotChoice aboutDialog { "--dialog", "about", showAboutDialog };
//
// and every option runs inside the one render path of SnapshotMain.cpp: `prepare` steps set the
// instance's state before the editor opens, `arrange` steps act on the open editor (dialogs,
// menus, hover) just before the picture is taken.

#include "gui/framework/CorvalinEditor.h"
#include "gui/main/MainComponent.h"
#include "processor/CorvalinAudioProcessor.h"

#include <functional>
#include <vector>

struct SnapshotContext
{
    CorvalinAudioProcessor& processor;
    CorvalinEditor* editor = nullptr;   // set for arrange steps
    MainComponent* main = nullptr;      // set for arrange steps
    juce::String value;                 // the option's value (empty for a flag)
};

// A step returns an error text for the user, or an empty text when it worked.
using SnapshotStep = std::function<juce::String (SnapshotContext&)>;

struct SnapshotOption
{
    juce::String name;          // "--preset"
    juce::String valueHint;     // "<factory name>"; empty for a flag
    juce::String help;
    SnapshotStep prepare;       // before the editor opens, may be null
    SnapshotStep arrange;       // with the editor open, may be null
};

// Options whose value picks one of several registered choices ("--dialog about").
struct SnapshotChoice
{
    juce::String optionName;    // "--dialog"
    juce::String choice;        // "about"
    SnapshotStep arrange;
};

std::vector<SnapshotOption>& getSnapshotOptions();
std::vector<SnapshotChoice>& getSnapshotChoices();

struct RegisterSnapshotOption
{
    explicit RegisterSnapshotOption (SnapshotOption option) { getSnapshotOptions().push_back (std::move (option)); }
};

struct RegisterSnapshotChoice
{
    RegisterSnapshotChoice (juce::String optionName, juce::String choice, SnapshotStep arrange)
    {
        getSnapshotChoices().push_back ({ std::move (optionName), std::move (choice), std::move (arrange) });
    }
};

// Prepares the processor, starts playback from the play button and processes that many
// 512-sample blocks, so the playhead and the current division are set; returns an error text.
juce::String playBlocks (CorvalinAudioProcessor& processor, int blocks);

// The first visible component of that name inside the window, or nullptr.
juce::Component* findComponentByName (juce::Component& root, const juce::String& name);

// Puts the component's window on the display when it is not there yet; returns its peer.
juce::ComponentPeer* putOnDisplay (juce::Component& component);
// Puts the window on the display and gives it the keyboard focus; returns whether it has it.
bool giveKeyboardFocus (juce::Component& component);

// Sends the pointer onto a component through the window's peer, as a user's mouse would.
void movePointerOnto (juce::Component& component);
