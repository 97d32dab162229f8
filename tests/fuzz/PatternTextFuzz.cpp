// The texts of clave, swing, tempo multiplier, cell and flag patterns. The first byte picks a
// rotation; the rest is the text. Every reader returns something the clock can run on.
#include "FuzzTarget.h"

#include "engine/EngineTextParsing.h"
#include "music/ClavePattern.h"
#include "music/NumberText.h"
#include "music/SwingPatterns.h"
#include "processor/SharedState.h"
#include "processor/StrictUtf8.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto rotation = (int) (int8_t) data[0];
    // The texts reach the parsers as strings: only valid UTF-8 is one.
    const auto* bytes = reinterpret_cast<const char*> (data + 1);
    if (! isStrictUtf8 (bytes, size - 1))
        return 0;
    const auto text = juce::String::fromUTF8 (bytes, (int) size - 1);

    const auto expanded = expandClavePattern (text);
    FUZZ_CHECK (expanded.length() <= maxExpandedClaveLength);
    const auto groups = getClaveGroupLengths (text);
    for (const auto group : groups)
        FUZZ_CHECK (group >= 1 && group <= 9);
    const auto onsets = getClaveOnsets (text);
    FUZZ_CHECK (onsets.empty() || onsets.front());
    const auto claveFlags = claveOnsetsFromExpandedClave (expanded, rotation);
    FUZZ_CHECK (claveFlags == rotatedLeft (onsets, rotation)); // the engine plays the groups the grid shows

    const auto pulses = getSwingPulseOnsets (text);
    for (size_t i = 0; i < pulses.size(); ++i)
        FUZZ_CHECK (pulses[i] >= 0.0 && pulses[i] < 1.0 && (i == 0 || pulses[i] > pulses[i - 1]));
    FUZZ_CHECK (pulseOnsetsFromSwing (text) == pulses);

    const auto multiplier = parseTempoMultiplier (text);
    FUZZ_CHECK (std::isfinite (multiplier) && multiplier > 0.0);

    const auto cells = parseCellStates (text);
    const auto perDivision = getChordIndexPerDivision (cells, (int) cells.size(), (int) (uint8_t) data[0] % 65);
    for (const auto index : perDivision)
        FUZZ_CHECK (index >= -1 && index < (int) cells.size());
    juce::ignoreUnused (parseFlagPattern (text), parseLeadingInteger (text), wrapRotation (rotation, (int) size));
    return 0;
}
