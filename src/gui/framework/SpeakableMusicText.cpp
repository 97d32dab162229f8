#include "SpeakableMusicText.h"

juce::String toSpeakableMusicText (const juce::String& text)
{
    // Flats first: "Bb" must become "B flat" before any later rule could touch the "b".
    static const char* const replacements[][2] = {
        { "Ab", "A flat " }, { "Bb", "B flat " }, { "Cb", "C flat " }, { "Db", "D flat " },
        { "Eb", "E flat " }, { "Fb", "F flat " }, { "Gb", "G flat " },
        { "#", " sharp " },  { "/", " or " },
    };

    auto result = text;
    for (const auto& r : replacements)
        result = result.replace (r[0], r[1], false);

    while (result.contains ("  "))
        result = result.replace ("  ", " ");

    return result.trim();
}
