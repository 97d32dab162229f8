/*
 * Writes the frozen state into a FrozenState ValueTree and rebuilds it from one, checking every
 * value on the way in. Writing emits a notes child with one pitch per division and a melody child
 * of words whose notes carry pitch, duration and velocity. It writes each position only when it is
 * 0 or more. Reading accepts only children of the expected types, keeps at most 64 divisions and
 * maxWords words, and replaces unreadable or out-of-range values with defaults. The melody is
 * rebuilt first, because the saved position is then judged against it.
 */
#include "FrozenMelodyState.h"

#include "music/NumberText.h"
#include "../music/Identifiers.h"

#include <limits>

namespace
{
// Function-local statics build each Identifier on first use rather than during static
// initialisation.
const juce::Identifier& pitchId() { static const juce::Identifier id { "pitch" }; return id; }
const juce::Identifier& durationId() { static const juce::Identifier id { "duration" }; return id; }
const juce::Identifier& velocityId() { static const juce::Identifier id { "velocity" }; return id; }
const juce::Identifier& melodyPositionId() { static const juce::Identifier id { "melodyPosition" }; return id; }
const juce::Identifier& phraseOnsetPositionId() { static const juce::Identifier id { "phraseOnsetPosition" }; return id; }

int readInt (const juce::ValueTree& tree, const juce::Identifier& name, int fallback)
{
    // An absent property gives the fallback, as do kinds other than text, numbers and bools below.
    const auto* value = tree.getPropertyPointer (name);
    if (value == nullptr)
        return fallback;

    double number = 0.0;
    if (value->isString())
    {
        // Properties read from XML arrive as text; text that is not a number is no value.
        const auto text = value->toString().trim();
        // Any other character rejects the whole text before parsing, so "12abc" or "0x10" gives
        // the fallback instead of a leading number.
        if (text.isEmpty() || ! text.containsOnly ("+-0123456789.eE"))
            return fallback;
        number = parseLeadingNumber (text);
    }
    else if (value->isInt() || value->isInt64() || value->isDouble() || value->isBool())
    {
        // A bool converts to 0 or 1.
        number = (double) *value;
    }
    else
    {
        return fallback;
    }

    // The range is checked on the double before the cast, so 3e9 falls back instead of
    // overflowing; the cast truncates fractions, so 64.9 gives 64.
    return number >= (double) std::numeric_limits<int>::min() && number <= (double) std::numeric_limits<int>::max()
               ? (int) number
               : fallback;
}

// -1 stays as the mark of a silent division; anything else outside 0-127, such as 128, becomes 60.
int validPitch (int pitch) { return pitch >= -1 && pitch <= 127 ? pitch : FrozenMelodyState::defaultPitch; }

MelodyNote readNote (const juce::ValueTree& tree)
{
    MelodyNote note;
    note.pitch = validPitch (readInt (tree, pitchId(), FrozenMelodyState::defaultPitch));

    const int duration = readInt (tree, durationId(), FrozenMelodyState::defaultDuration);
    // Durations outside 1-1024 become 1, for example 0 or 2000.
    note.duration = duration >= 1 && duration <= FrozenMelodyState::maxNoteDuration ? duration : FrozenMelodyState::defaultDuration;

    // Velocity 0 would turn a note-on into a note-off.
    const int velocity = readInt (tree, velocityId(), defaultNoteVelocity);
    note.velocity = velocity >= 1 && velocity <= 127 ? velocity : defaultNoteVelocity;
    return note;
}
} // namespace

juce::ValueTree FrozenMelodyState::toValueTree() const
{
    juce::ValueTree tree (IDs::FrozenState);

    // An empty list writes no child, and reading a tree without one gives an empty list again.
    if (! divisionNotes.empty())
    {
        juce::ValueTree notes (IDs::FrozenCorvalinNotes);
        for (int pitch : divisionNotes)
            notes.appendChild (juce::ValueTree (IDs::CorvalinNote).setProperty (pitchId(), pitch, nullptr), nullptr);
        tree.appendChild (notes, nullptr);
    }

    if (! frozenMelody.empty())
    {
        juce::ValueTree melody (IDs::FrozenMelody);
        for (const auto& word : frozenMelody)
        {
            juce::ValueTree wordTree (IDs::MelodyWord);
            for (const auto& note : word)
                wordTree.appendChild (juce::ValueTree (IDs::MelodyNote)
                                          .setProperty (pitchId(), note.pitch, nullptr)
                                          .setProperty (durationId(), note.duration, nullptr)
                                          .setProperty (velocityId(), note.velocity, nullptr),
                                      nullptr);
            melody.appendChild (wordTree, nullptr);
        }
        tree.appendChild (melody, nullptr);
    }

    // An omitted position reads back as its default: 0 for the melody position and -1 for the
    // phrase onset.
    if (melodyPosition >= 0)
        tree.setProperty (melodyPositionId(), melodyPosition, nullptr);
    if (phraseOnsetPosition >= 0)
        tree.setProperty (phraseOnsetPositionId(), phraseOnsetPosition, nullptr);

    return tree;
}

FrozenMelodyState FrozenMelodyState::fromValueTree (const juce::ValueTree& frozenState)
{
    FrozenMelodyState state;

    if (const auto notes = frozenState.getChildWithName (IDs::FrozenCorvalinNotes); notes.isValid())
    {
        // At most 64 places are reserved even when the tree has more children; children past the
        // cap and foreign ones are skipped below.
        state.divisionNotes.reserve ((size_t) juce::jmin (notes.getNumChildren(), maxDivisions));
        for (const auto& child : notes)
            if (child.hasType (IDs::CorvalinNote) && (int) state.divisionNotes.size() < maxDivisions)
                state.divisionNotes.push_back (validPitch (readInt (child, pitchId(), defaultPitch)));
    }

    if (const auto melody = frozenState.getChildWithName (IDs::FrozenMelody); melody.isValid())
    {
        for (const auto& wordTree : melody)
        {
            // Foreign children and words past maxWords are skipped rather than ending the loop, so
            // the whole tree is still walked.
            if (! wordTree.hasType (IDs::MelodyWord) || state.frozenMelody.size() >= maxWords)
                continue;

            MelodyWord word;
            for (const auto& noteTree : wordTree)
                if (noteTree.hasType (IDs::MelodyNote))
                    word.push_back (readNote (noteTree));

            // A word whose children were all foreign is dropped, so every stored word holds at
            // least one note.
            if (! word.empty())
                state.frozenMelody.push_back (word);
        }
    }

    // Positions that cannot belong to the melody read are left at their defaults.
    // The melody playing when the state was saved may hold a lead-in and a closing rest
    // around the frozen phrase.
    const int playedNoteCount = flattenMelody (state.frozenMelody).size() + 2;
    const int position = readInt (frozenState, melodyPositionId(), 0);
    // If the melody flattens to 5 notes, positions 0-6 are kept, while 7, a negative number or an
    // unreadable value gives 0.
    state.melodyPosition = position >= 0 && position < playedNoteCount ? position : 0;

    const int onset = readInt (frozenState, phraseOnsetPositionId(), -1);
    // Anything outside 0..maxPosition, including an absent property, ends as -1, unknown.
    state.phraseOnsetPosition = onset >= 0 && onset <= maxPosition ? onset : -1;

    return state;
}
