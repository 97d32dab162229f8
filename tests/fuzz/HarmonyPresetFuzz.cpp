// A harmony preset file as anyone may have written it. What loads must be chords the harmony
// can hold: at most the chord and note limits, every note a pitch class.
#include "FuzzTarget.h"

#include "processor/HarmonyPresetLibrary.h"
#include "processor/SettingsFolder.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto path = []
    {
        harmonyPresetFolder.createDirectory();
        return harmonyPresetFolder.getChildFile ("Fuzz." + harmonyPresetFileExtension).getFullPathName().toStdString();
    }();

    FUZZ_CHECK (writeFuzzInputFile (path.c_str(), data, size));
    juce::String id;
    std::vector<std::vector<int>> chords;
    if (loadHarmonyPreset ("Fuzz", id, chords))
    {
        FUZZ_CHECK (chords.size() <= (size_t) maxHarmonyChords);
        for (const auto& chord : chords)
        {
            FUZZ_CHECK (chord.size() <= (size_t) maxNotesPerChord);
            for (const auto note : chord)
                FUZZ_CHECK (note >= 0 && note <= 11);
        }
    }
    return 0;
}
