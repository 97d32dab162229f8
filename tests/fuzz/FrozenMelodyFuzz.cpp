// The frozen-melody part of a state. Reading repairs or drops what is damaged, so the repaired
// music reads back unchanged and holds only notes the engine can play.
#include "FuzzTarget.h"

#include "engine/FrozenMelodyState.h"
#include "processor/PresetFileAccess.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto xml = parseUntrustedXml (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size));
    if (xml == nullptr)
        return 0;

    const auto frozen = FrozenMelodyState::fromValueTree (juce::ValueTree::fromXml (*xml));
    FUZZ_CHECK (frozen.divisionNotes.size() <= (size_t) FrozenMelodyState::maxDivisions);
    for (const auto note : frozen.divisionNotes)
        FUZZ_CHECK (note >= -1 && note <= 127);
    FUZZ_CHECK (frozen.frozenMelody.size() <= FrozenMelodyState::maxWords);
    for (const auto& word : frozen.frozenMelody)
        for (const auto& note : word)
            FUZZ_CHECK (note.pitch >= -1 && note.pitch <= 127 && note.duration >= 1
                        && note.duration <= FrozenMelodyState::maxNoteDuration);
    FUZZ_CHECK (frozen.melodyPosition >= 0 && frozen.melodyPosition <= FrozenMelodyState::maxPosition);

    const auto again = FrozenMelodyState::fromValueTree (frozen.toValueTree());
    FUZZ_CHECK (again.toValueTree().isEquivalentTo (frozen.toValueTree()));
    return 0;
}
