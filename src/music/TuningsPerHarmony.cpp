/*
 * Lists the tunings that suit each built-in harmonic type and hands out copies of those lists.
 * Every name other than "12edo" is spelled exactly as a preset in TuningPresets.cpp, since
 * findTuningPreset matches names case-sensitively.
 */
#include "TuningsPerHarmony.h"

namespace
{
// fits and wolf only set the wolf-interval flag, which keeps the table below readable.
HarmonyTuning fits (const char* name) { return { name, false }; }
HarmonyTuning wolf (const char* name) { return { name, true }; }
} // namespace

// Only pentatonic_1b has an entry flagged for wolf intervals, on "JI - (10/9)", and every list
// starts with "12edo".
const std::unordered_map<juce::String, std::vector<HarmonyTuning>> harmonyTunings {
    { "overtone_1", { fits ("12edo"), fits ("Harmonic") } },
    { "pentatonic_1a", { fits ("12edo"), fits ("5-EDO"), fits ("JI - (9/8)"), fits ("JI - (10/9)"), fits ("JI - (8/7)") } },
    { "pentatonic_1b", { fits ("12edo"), fits ("5-EDO"), fits ("JI - (9/8)"), wolf ("JI - (10/9)") } },
    { "pentatonic_1c", { fits ("12edo"), fits ("5-EDO"), fits ("JI - (9/8)"), fits ("JI - (10/9)") } },
    { "pentatonic_1d", { fits ("12edo"), fits ("5-EDO"), fits ("JI - (9/8)"), fits ("JI - (10/9)") } },
    { "overtone_2", { fits ("12edo"), fits ("JI - (9/8)"), fits ("JI - (10/9)"), fits ("JI - (8/7)") } },
    { "hexatonic_1", { fits ("12edo"), fits ("7-EDO"), fits ("JI - (10/9)") } },
    { "hexatonic_2", { fits ("12edo"), fits ("7-EDO"), fits ("JI - (10/9)") } },
    { "hexatonic_3", { fits ("12edo"), fits ("7-EDO"), fits ("JI - (9/8)") } },
    { "heptatonic_overtone", { fits ("12edo"), fits ("Harmonic"), fits ("JI - (8/7)") } },
    { "generator_3_1", { fits ("12edo"), fits ("JI - (9/8)"), fits ("JI - (10/9)") } },
    { "generator_3_2", { fits ("12edo"), fits ("JI - (9/8)"), fits ("JI - (10/9)") } },
    { "generator_3_3", { fits ("12edo"), fits ("JI - (9/8)"), fits ("JI - (10/9)") } },
    { "pentatonic_2a", { fits ("12edo"), fits ("5-EDO"), fits ("JI - (9/8)"), fits ("JI - (10/9)"), fits ("JI - (8/7)") } },
    { "pentatonic_2b", { fits ("12edo"), fits ("5-EDO"), fits ("Harmonic"), fits ("JI - (9/8)"), fits ("JI - (8/7)") } },
    { "heptatonic", { fits ("12edo"), fits ("7-EDO"), fits ("Mavila"), fits ("JI - I IV V") } },
};

std::vector<HarmonyTuning> getTuningsForHarmony (const juce::String& harmonicTypeId)
{
    const auto found = harmonyTunings.find (harmonicTypeId);
    // Returned by value, so a caller may change its list without touching the shared table; an
    // unknown id gives an empty list rather than an error.
    return found != harmonyTunings.end() ? found->second : std::vector<HarmonyTuning>();
}
