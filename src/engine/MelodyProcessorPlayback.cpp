// Start and stop of internal playback.
#include "engine/MelodyProcessor.h"

void MelodyProcessor::startPlayback()
{
    if (eventCallback)
        sendEvent ("PLAYBACK_START", -1, -1, -1, playbackModeText());

    loopDivision = 0;
    clockSample = 0;
    clock = PulseClock { 0.0, 0, clock.samplesPerBeat };
    clockFollowedHost = false;
    lastPulseBeat = -1.0e300;
    currentDivision = -1;
    resetMelodyForStart();

    outputChanged = false;
    playing = true;

    // Whatever still sounds from before ends at the start of the next block.
    notesToEnd = true;
}

void MelodyProcessor::stopPlayback()
{
    sendEvent ("PLAYBACK_STOP", -1, -1, -1, {});

    if (! playing.load())
        return;

    playing = false;
    currentDivision = -1;

    // A tied note waiting for its note-off is among the sounding notes the next block ends.
    pendingLoopNoteOff = -1;
    pendingLoopNoteOffDelay = 0;
    heldLoopNoteDivision = -1;
    tiedLoopNote = -1;

    keepMelodyOnStop();
    notesToEnd = true;
}

juce::String MelodyProcessor::playbackModeText() const
{
    juce::String text;
    switch (juce::jlimit (0, 3, cache.phraseMode.load()))
    {
        case 3:  text = "Mode: Direct"; break;
        case 1:  text = "Mode: FPB, FixedPos=" + juce::String (fixedBeginningPosition.load()); break;
        case 2:  text = "Mode: FPE, FixedPos=" + juce::String (fixedEndingPosition.load()); break;
        default: text = "Mode: Solo"; break;
    }
    return text + ", Freeze: " + (frozen.load() ? "ON" : "OFF");
}
