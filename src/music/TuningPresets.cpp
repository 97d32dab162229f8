/*
 * Keeps the built-in tunings in one function-local table and looks them up by name.
 */
#include "TuningPresets.h"

const std::vector<TuningPreset>& getTuningPresets()
{
    // Built on the first call, so the table does not depend on the order in which other files'
    // globals are constructed. Where a tuning has fewer than twelve notes, several pitch classes
    // share a value: 5-EDO sets pitch classes 3 to 5 all to 480 cents.
    static const std::vector<TuningPreset> presets {
        { "5-EDO",
          { 0, 110, 240, 480, 480, 480, 600, 720, 840, 960, 960, 1080 },
          "5-note equal temperament" },
        { "7-EDO",
          { 0, 171.43, 342.86, 514.29, 685.71, 857.14, 1028.57, 171.43, 342.86, 514.29, 685.71, 857.14 },
          "7 note equal temperament" },
        { "Harmonic",
          { 0, 105, 203.9, 297.5, 386.3, 470.8, 551.3, 702, 772.6, 840.5, 968.8, 1088.3 },
          "Notes from 1 overtone series" },
        { "JI - (8/7)",
          { 0, 155.1, 231.2, 266.9, 386.3, 470.8, 617.5, 702, 737.7, 933.1, 968.8, 1172.7 },
          "Harmonic tuning with high 2nd (8/7) and 6th degrees" },
        { "JI - (9/8)",
          { 0, 111.7, 203.9, 315.6, 386.3, 498, 590.2, 702, 813.7, 905.9, 1017.6, 1088.3 },
          "Harmonic tuning with high 6th degree (27/16)" },
        { "JI - (10/9)",
          { 0, 111.7, 182.4, 294.1, 386.3, 498, 568.7, 702, 813.7, 884.4, 996.1, 1088.3 },
          "Harmonic tuning with low 2nd degree (10/9)" },
        { "Mavila",
          { 0, 150, 225, 300, 375, 525, 600, 675, 825, 900, 975, 1050 },
          "Mavila temperament approximation, 7 notes from 16-edo" },
        { "JI - I IV V",
          { 0, 111.7, 203.9, 315.6, 386.3, 498, 590.2, 702, 813.7, 884.4, 1017.6, 1088.3 },
          "Harmonic tuning with triads I, IV and V" },
    };

    return presets;
}

const TuningPreset* findTuningPreset (const juce::String& name)
{
    // A linear search over eight entries, taking the first match. The returned pointer points into
    // the static table, so it stays valid until the program ends.
    for (const auto& preset : getTuningPresets())
        if (preset.name == name)
            return &preset;

    return nullptr;
}
