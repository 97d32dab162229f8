/*
 * Covers freezing the melody. With generation off, the current phrase loops, and a closing rest
 * rounds each pass to whole 16-division cycles. The frozen phrase must survive stop and start with
 * a rest lead-in up to its onset, develop again once unfrozen, and round-trip through the engine's
 * saved state. A restore in the middle of another melody must also leave no trace of the old
 * notes. phraseOfLength builds melodies of a chosen length, and notesInWindow compares what
 * sounded in equal windows.
 */
#include "MelodyRun.h"
#include "engine/NoteBalance.h"

#include <gtest/gtest.h>

#include <map>

using namespace melodytest;

namespace
{
// These are the phraseMode parameter values handed to MelodyRun.
constexpr int solo = 0, fixBeginning = 1;

// Makes one-division notes grouped four to a word, with pitches cycling 60..64; for example, 13
// divisions give words of 4, 4, 4 and 1 notes.
Melody phraseOfLength (int duration)
{
    Melody phrase;
    for (int i = 0; i < duration; ++i)
    {
        if (i % 4 == 0)
            phrase.push_back ({});
        phrase.back().push_back ({ 60 + i % 5, 1, 90 });
    }
    return phrase;
}

// Onsets (division within the cycle, pitch) heard in [from, from + length) divisions.
std::multimap<int, int> notesInWindow (const std::vector<HeardNote>& notes, int from, int length)
{
    std::multimap<int, int> window;
    for (const auto& n : notes)
        if (n.start >= from && n.start < from + length)
            window.emplace (n.start - from, n.pitch);
    return window;
}
} // namespace

TEST (MelodyFreeze, ClosingRestMakesEveryPassWholeCycles)
{
    // Each rest makes length plus rest a multiple of 16: 13 + 3 = 16 and 5 + 11 = 16. For length
    // 15, a rest of 1 is not taken, so the rest is 17 and the pass is 32. An onset seven cycles in
    // plus 2 still gives 11.
    EXPECT_EQ (MelodyTestAccess::frozenClosingRest (phraseOfLength (13), 4, 16), 3);
    EXPECT_EQ (MelodyTestAccess::frozenClosingRest (phraseOfLength (15), 0, 16), 17);
    EXPECT_EQ (MelodyTestAccess::frozenClosingRest (phraseOfLength (5), 16 * 7 + 2, 16), 11);
    EXPECT_EQ ((MelodyTestAccess::frozenClosingRest (phraseOfLength (20), 9, 16) + 20) % 16, 0);
}

TEST (MelodyFreeze, FrozenPhraseRepeatsOnTheSameDivisions)
{
    for (int mode : { solo, fixBeginning })
    {
        MelodyRun run (mode, 21);
        run.setTreeProperty (IDs::fixedBeginningPosition, 3);
        run.startPlaying();
        // Freezing in the middle of a cycle means the frozen pass must be padded to a cycle
        // boundary.
        run.runDivisions (16 * 5 + 7);
        run.setGenerate (false);
        run.runDivisions (16 * 4);

        const auto& loop = run.access.frozenLoop();
        ASSERT_FALSE (run.access.frozenMelody().empty());
        const int passLength = totalDuration (loop);
        ASSERT_EQ (passLength % 16, 0) << "a pass lasts whole cycles";
        // The loop is the frozen melody with one extra trailing word, the closing rest.
        EXPECT_EQ (run.access.frozenMelody(), [&] { auto m = loop; m.pop_back(); return m; }());

        // Starts on the division after the current one. Three consecutive pass-length windows must
        // then hold identical onsets.
        const int from = run.divisionAt (run.position) + 1;
        run.runDivisions (passLength * 3 + 2);
        const auto notes = run.heardNotes();
        const auto first = notesInWindow (notes, from, passLength);
        EXPECT_FALSE (first.empty());
        EXPECT_EQ (notesInWindow (notes, from + passLength, passLength), first);
        EXPECT_EQ (notesInWindow (notes, from + 2 * passLength, passLength), first);
    }
}

TEST (MelodyFreeze, StopAndStartReplaysTheFrozenPhraseAfterALeadIn)
{
    MelodyRun run (solo, 5);
    run.startPlaying();
    run.runDivisions (16 * 3 + 5);
    run.setGenerate (false);
    run.runDivisions (16 * 4);
    const auto frozen = run.access.frozenMelody();
    // This is the division within the cycle where the frozen phrase began.
    const int onsetDivision = run.access.phraseOnsetPosition() % 16;

    run.stop();
    // One block after stop lets the engine act on the stop before the frozen melody is compared.
    run.runBlock (MelodyRun::blockSize);
    EXPECT_EQ (run.access.frozenMelody(), frozen);

    const auto restartTime = run.position;
    run.startPlaying();
    // With a mid-cycle onset, playback restarts on a rest word that covers divisions 0..onset-1;
    // with onset 0 there is no lead-in to check.
    if (onsetDivision > 0)
        EXPECT_EQ (run.access.currentMelody()[0], makeRestWord (onsetDivision));
    run.runDivisions (16 * 3);

    const auto notes = run.heardNotes (restartTime);
    ASSERT_FALSE (notes.empty());
    EXPECT_EQ (notes[0].start, onsetDivision);
    // The first note after the restart must fall on the onset division and carry the first pitch
    // of the frozen phrase.
    EXPECT_EQ (notes[0].pitch, flattenMelody (frozen)[0].pitch);
}

TEST (MelodyFreeze, UnfreezingDevelopsFromTheFrozenPhrase)
{
    MelodyRun run (fixBeginning, 8);
    run.setTreeProperty (IDs::fixedBeginningPosition, 2);
    run.startPlaying();
    run.runDivisions (16 * 4);
    run.setGenerate (false);
    run.runDivisions (16 * 6);
    run.setGenerate (true);
    const auto unfrozenAt = run.position;
    run.runDivisions (16 * 10);

    // The fixed-beginning marker still rules after unfreezing: every phrase heard after the first
    // one starts on cycle division 2.
    const auto phrases = MelodyRun::phrases (run.heardNotes (unfrozenAt));
    ASSERT_GE (phrases.size(), 3u);
    for (size_t p = 1; p < phrases.size(); ++p)
        EXPECT_EQ (phrases[p][0].start % 16, 2);
}

TEST (MelodyFreeze, EngineStateRoundTripPlaysTheRestoredPhraseAtItsOnset)
{
    juce::ValueTree saved;
    Melody frozen;
    int onset = -1;
    {
        MelodyRun source (solo, 31);
        source.startPlaying();
        source.runDivisions (16 * 2 + 9);
        source.setGenerate (false);
        source.runDivisions (16 * 3);
        source.stop();
        source.runBlock (MelodyRun::blockSize);
        saved = source.engine->createFrozenState();
        frozen = source.access.frozenMelody();
        onset = source.access.phraseOnsetPosition();
    }
    ASSERT_FALSE (frozen.empty());
    ASSERT_GE (onset, 0);
    EXPECT_TRUE (saved.getChildWithName (IDs::FrozenMelody).isValid());
    EXPECT_FALSE (saved.getChildWithName (IDs::FrozenCorvalinNotes).isValid()) << "the loop never played";

    MelodyRun target (solo, 32);
    // Generation is switched off before the restore, so the target plays the restored phrase
    // frozen instead of developing it.
    target.setGenerate (false);
    // The tree goes through XML text first, the same form it takes inside saved plug-in state.
    target.engine->restoreFrozenState (juce::ValueTree::fromXml (*juce::parseXML (saved.toXmlString())));
    EXPECT_EQ (target.access.frozenMelody(), frozen);
    EXPECT_EQ (target.access.phraseOnsetPosition(), onset);

    target.startPlaying();
    target.runDivisions (16 * 8);
    const auto notes = target.heardNotes();
    const auto expected = flattenMelody (frozen);
    ASSERT_FALSE (notes.empty());
    // The target starts at division 0, so the first note should come at the onset modulo 16.
    EXPECT_EQ (notes[0].start, onset % 16);
    EXPECT_EQ (notes[0].pitch, expected[0].pitch);

    const int passLength = totalDuration (target.access.frozenLoop());
    // Two consecutive passes, starting at the onset, must sound the same.
    EXPECT_EQ (notesInWindow (notes, onset % 16, passLength), notesInWindow (notes, onset % 16 + passLength, passLength));
}

TEST (MelodyFreeze, RestoringWhilePlayingLeavesNothingOfTheOldMelody)
{
    Melody restored;
    // Pitches of 100 and above mark the restored phrase. Its onsets fall at offsets 0, 1 and 4
    // from its start: the two-division note at 1 is followed by a one-division rest at 3.
    restored.push_back ({ { 100, 1, 90 }, { 101, 2, 70 }, { -1, 1, 80 } });
    restored.push_back ({ { 102, 1, 90 } });

    juce::ValueTree state (IDs::FrozenState);
    juce::ValueTree melody (IDs::FrozenMelody);
    for (const auto& word : restored)
    {
        juce::ValueTree w (IDs::MelodyWord);
        for (const auto& n : word)
            w.appendChild (juce::ValueTree (IDs::MelodyNote).setProperty ("pitch", n.pitch, nullptr).setProperty ("duration", n.duration, nullptr).setProperty ("velocity", n.velocity, nullptr), nullptr);
        melody.appendChild (w, nullptr);
    }
    state.appendChild (melody, nullptr);
    // Onset 16 * 40 + 6 places the phrase on division 6 of the cycle.
    state.setProperty ("phraseOnsetPosition", 16 * 40 + 6, nullptr);

    MelodyRun run (solo, 41);
    run.setParameter (run.parameters.minPhraseSpacing, 3.0f);
    run.startPlaying();
    run.runDivisions (16 * 3 + 1);

    // Events from before the restore are fed first, so that note-offs after it can match note-ons
    // of the old melody.
    NoteBalance balance;
    for (const auto& e : run.events)
        balance.feed (e.message);

    run.setGenerate (false);
    run.engine->restoreFrozenState (state);
    const auto restoredAt = run.position;
    run.runDivisions (16 * 4);

    for (const auto& e : run.events)
        if (e.time >= restoredAt)
            balance.feed (e.message);
    EXPECT_EQ (balance.unmatchedOffs, 0);

    // After the pulse that ends the old note, only the restored phrase sounds, on division 6.
    const auto notes = run.heardNotes (restoredAt);
    ASSERT_GE (notes.size(), 6u);
    for (const auto& n : notes)
    {
        EXPECT_GE (n.pitch, 100) << "old melody note at division " << n.start;
        // Wraps negative differences into 0..15; for example, a note on division 2 gives ((2 - 6)
        // % 16 + 16) % 16 = 12.
        const int offset = ((n.start - 6) % 16 + 16) % 16;
        EXPECT_TRUE (offset == 0 || offset == 1 || offset == 4) << n.start;
    }

    run.stop();
    // Feeds the block after stop, so its note-offs bring the count of sounding notes down to zero.
    balance.feed (run.runBlock (MelodyRun::blockSize));
    EXPECT_EQ (balance.sounding, 0);
}
