#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>

class CorvalinAudioProcessor;

// The pitch-class circle of the main window (placeholder until the radial graphs land): twelve
// circles, of which the main window's timer colours those in the set by `highlightColours`.
class ScaleRadialGraph : public juce::Component
{
public:
    struct PitchCircle : public juce::Component
    {
        bool inSet = false;
        juce::Colour colour { 0xffffffff };
    };

    explicit ScaleRadialGraph (CorvalinAudioProcessor& processor);

    // Empties highlightColours and gives every coloured circle the plain circle colour.
    void clearHighlightedNotes();
    // Forgets the notes shown as sounding.
    void clearSoundingNotes() {}

    std::array<std::unique_ptr<PitchCircle>, 12> circles;
    std::map<int, juce::Colour> highlightColours; // pitch class -> colour; message thread
    std::atomic<bool> notesSuspended { false };    // message thread writes, note callbacks read

private:
    CorvalinAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleRadialGraph)
};
