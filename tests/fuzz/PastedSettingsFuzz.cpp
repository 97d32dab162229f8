// Settings text pasted from the clipboard. What is taken is repaired, so every reading the
// editor and the engine make of it stays within the limits they rely on.
#include "FuzzJuce.h"
#include "FuzzTarget.h"

#include "processor/SharedState.h"
#include "processor/StrictUtf8.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    ensureJuceIsRunning();
    static auto* target = new SharedState();
    static const auto fresh = target->state.createCopy();

    // Pasted text arrives as a string: only valid UTF-8 is one.
    const auto* bytes = reinterpret_cast<const char*> (data);
    if (! isStrictUtf8 (bytes, size))
        return 0;
    target->state.copyPropertiesFrom (fresh, nullptr);
    if (! target->loadFromXmlString (juce::String::fromUTF8 (bytes, (int) size)))
        return 0;

    const auto tonic = target->getTonic();
    FUZZ_CHECK (tonic >= 0 && tonic <= 11);
    const auto divisions = target->getNumDivisions();
    FUZZ_CHECK (divisions >= 0 && divisions <= 64);
    FUZZ_CHECK (target->getExpandedClave().length() <= 256);
    for (const auto group : target->getClaveGroups())
        FUZZ_CHECK (group >= 1 && group <= 9); // a 0 digit is a one-pulse group
    const auto chords = target->getChordSequence();
    juce::ignoreUnused (chords, target->getCellStates(), target->isComplete(), target->getBpm(), target->getDawBpm());
    FUZZ_CHECK (target->loadFromXmlString (target->toXmlString()));
    return 0;
}
