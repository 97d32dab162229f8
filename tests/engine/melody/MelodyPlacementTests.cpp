/*
 * Checks where phrases fall on the 16-division cycle in each phrase mode. Fix beginning plays a
 * rest lead-in up to its marker and then starts every phrase there. Fix ending ends every phrase
 * on its marker, solo starts at once with gaps of spacing to spacing + 2, and direct mode is
 * silent until play-phrase-now is requested. Further tests cover velocities, hanging notes after
 * stops and output switches, and that prepareToPlay and refreshFromState leave the played notes
 * unchanged. Phrases are recovered from heard notes with MelodyRun::phrases.
 */
#include "MelodyRun.h"
#include "engine/NoteBalance.h"

#include <gtest/gtest.h>

#include <set>

using namespace melodytest;

namespace
{
// These are the phraseMode parameter values 0 to 3.
constexpr int solo = 0, fixBeginning = 1, fixEnding = 2, direct = 3;
} // namespace

TEST (MelodyPlacement, FixPhraseBeginningLeadsInThenStartsEveryPhraseOnTheMarker)
{
    for (unsigned seed : { 1u, 2u, 3u })
    {
        MelodyRun run (fixBeginning, seed);
        run.setTreeProperty (IDs::fixedBeginningPosition, 5);
        // One block before starting lets the engine pick up the marker setting.
        run.runBlock (MelodyRun::blockSize);
        run.startPlaying();

        // With marker 5, the melody at the start holds only a five-division rest word, and the
        // first real phrase already waits as the pending phrase.
        ASSERT_EQ (run.access.currentMelody().size(), 1);
        EXPECT_EQ (run.access.currentMelody()[0], makeRestWord (5)) << "the lead-in plays alone";
        EXPECT_TRUE (run.access.pendingPhraseReady());

        run.runDivisions (16 * 24);
        const auto phrases = MelodyRun::phrases (run.heardNotes());
        ASSERT_GE (phrases.size(), 6u);
        EXPECT_EQ (phrases[0][0].start, 5);

        for (size_t p = 0; p < phrases.size(); ++p)
        {
            EXPECT_EQ (phrases[p][0].start % 16, 5) << "phrase " << p;
            if (p > 0)
                EXPECT_GE (phrases[p][0].start - phrases[p - 1].back().end, 3) << "phrase " << p;
        }
    }
}

TEST (MelodyPlacement, FixPhraseBeginningLeadInsOfOneAndNone)
{
    {
        MelodyRun run (fixBeginning);
        run.setTreeProperty (IDs::fixedBeginningPosition, 1);
        run.runBlock (MelodyRun::blockSize);
        run.startPlaying();
        // With marker 1, the one-division rest is part of the first phrase, so nothing is left
        // pending.
        EXPECT_EQ (run.access.currentMelody()[0], makeRestWord (1)) << "a one-division lead-in stays in the phrase";
        EXPECT_FALSE (run.access.pendingPhraseReady());
    }
    {
        // Without a marker set, the melody opens on a note that is heard at division 0.
        MelodyRun run (fixBeginning);
        run.startPlaying();
        EXPECT_FALSE (run.access.currentMelody()[0][0].isRest());
        run.runDivisions (2);
        ASSERT_FALSE (run.heardNotes().empty());
        EXPECT_EQ (run.heardNotes()[0].start, 0);
    }
}

TEST (MelodyPlacement, FixPhraseEndingEndsEveryPhraseOnTheMarker)
{
    for (int marker : { 15, 9 })
    {
        MelodyRun run (fixEnding, (unsigned) marker);
        run.setTreeProperty (IDs::fixedEndingPosition, marker);
        run.setParameter (run.parameters.phraseNovelty, 70.0f);
        run.runBlock (MelodyRun::blockSize);
        run.startPlaying();
        run.runDivisions (16 * 24);

        const auto phrases = MelodyRun::phrases (run.heardNotes());
        ASSERT_GE (phrases.size(), 5u);
        // The last phrase is skipped because the run may cut it off before its note-off.
        for (size_t p = 0; p + 1 < phrases.size(); ++p)
        {
            const auto& last = phrases[p].back();
            ASSERT_GE (last.end, 0);
            // A note-off on division end means the note's last division is end - 1; for marker 15,
            // a note-off at division 16 gives (16 - 1) % 16 = 15.
            EXPECT_EQ ((last.end - 1) % 16, marker) << "phrase " << p;
            EXPECT_GE (phrases[p + 1][0].start - last.end, 3);
        }
    }
}

TEST (MelodyPlacement, SoloGapsLieBetweenSpacingAndTwoMore)
{
    MelodyRun run (solo, 7);
    // With spacing 5, the gaps measured from note-off to onset must range from exactly 5 up to
    // exactly 7.
    run.setParameter (run.parameters.minPhraseSpacing, 5.0f);
    run.startPlaying();
    EXPECT_FALSE (run.access.currentMelody()[0][0].isRest()) << "Solo starts at once";
    run.runDivisions (16 * 30);

    const auto phrases = MelodyRun::phrases (run.heardNotes());
    ASSERT_GE (phrases.size(), 10u);
    std::set<int> gaps;
    for (size_t p = 1; p < phrases.size(); ++p)
        gaps.insert (phrases[p][0].start - phrases[p - 1].back().end);
    EXPECT_EQ (*gaps.begin(), 5);
    EXPECT_EQ (*gaps.rbegin(), 7);
}

TEST (MelodyPlacement, DirectModeIsSilentUntilPlayPhraseNow)
{
    MelodyRun run (direct);
    run.engine->requestPlayPhraseNow();
    EXPECT_FALSE (run.access.playPhraseNowRequested()) << "ignored while stopped";

    run.startPlaying();
    run.runDivisions (40);
    EXPECT_TRUE (run.heardNotes().empty());
    // After 40 heard divisions the generator stands at position 41, one division ahead of
    // playback.
    EXPECT_EQ (run.access.generator().position, 41) << "one one-division rest per division";

    run.engine->requestPlayPhraseNow();
    run.runDivisions (60);
    const auto phrases = MelodyRun::phrases (run.heardNotes());
    ASSERT_EQ (phrases.size(), 1u) << "one phrase, then rests again";
    // The requested phrase must begin within two divisions of division 40, where the request was
    // made.
    EXPECT_GE (phrases[0][0].start, 40);
    EXPECT_LE (phrases[0][0].start, 42);
}

TEST (MelodyPlacement, PlayPhraseNowOutsideDirectModeChangesNothing)
{
    MelodyRun run (solo);
    run.startPlaying();
    run.engine->requestPlayPhraseNow();
    EXPECT_FALSE (run.access.playPhraseNowRequested());
}

TEST (MelodyPlacement, VelocitiesAreOnlyTheThreeShapes)
{
    for (int mode : { solo, fixBeginning, fixEnding })
    {
        MelodyRun run (mode, 11u + (unsigned) mode);
        run.setParameter (run.parameters.phraseNovelty, 100.0f);
        run.setParameter (run.parameters.wordsPerPhraseMax, 8.0f);
        run.startPlaying();
        run.runDivisions (16 * 20);

        const auto notes = run.heardNotes();
        ASSERT_FALSE (notes.empty());
        std::set<int> velocities;
        for (const auto& n : notes)
            velocities.insert (n.velocity);
        for (int v : velocities)
            EXPECT_TRUE (v == 70 || v == 90 || v == 105) << v;
        EXPECT_GE (velocities.size(), 2u);
    }
}

TEST (MelodyPlacement, NoMelodyNoteOutlivesStopOrOutputSwitch)
{
    for (unsigned seed = 1; seed <= 4; ++seed)
    {
        // Cycles the modes by seed: seeds 1 to 4 give modes 1, 2, 0 and 1.
        MelodyRun run ((int) seed % 3, seed);
        run.startPlaying();

        NoteBalance balance;
        for (int step = 0; step < 40; ++step)
        {
            // Block sizes vary from 300 to 448 samples, so the changes land at different offsets
            // within divisions.
            for (int i = 0; i < 7 + (int) seed; ++i)
                balance.feed (run.runBlock (300 + 37 * (step % 5)));

            // The step plus the seed picks one action: stop, start, switching the melody output,
            // or toggling generation.
            switch ((step + (int) seed) % 4)
            {
                case 0: run.stop(); break;
                case 1: run.start(); break;
                case 2: run.setTreeProperty (IDs::melodyOutput, step % 8 < 4); break;
                default: run.setGenerate (step % 3 != 0); break;
            }
        }
        run.stop();
        balance.feed (run.runBlock (MelodyRun::blockSize));
        EXPECT_EQ (balance.sounding, 0);
        EXPECT_EQ (balance.unmatchedOffs, 0);
    }
}

// Preparing and refreshing from a restored state run the phrase code on a generator of their
// own, to bring it into the caches before the first block: the melody that plays afterwards is
// note for note the one that plays without them.
TEST (MelodyPlacement, PreparingAndRefreshingLeaveThePlayedMelodyAlone)
{
    for (const int mode : { solo, fixEnding })
    {
        // Each call builds a fresh engine with seed 77. The prepared path calls prepareToPlay,
        // refreshFromState, one block and prepareToPlay again before starting.
        const auto play = [mode] (bool prepare)
        {
            MelodyRun run (mode, 77);
            if (prepare)
            {
                run.engine->prepareToPlay();
                run.engine->refreshFromState();
                run.runBlock (MelodyRun::blockSize);
                run.engine->prepareToPlay();
            }
            run.startPlaying();
            run.runDivisions (96);
            // Counting from startTime gives both runs the same division 0, so their notes can be
            // compared one by one.
            return run.heardNotes (run.startTime);
        };

        const auto plain = play (false);
        const auto prepared = play (true);
        ASSERT_GT (plain.size(), 12u) << mode;
        ASSERT_EQ (prepared.size(), plain.size()) << mode;
        for (size_t i = 0; i < plain.size(); ++i)
        {
            EXPECT_EQ (prepared[i].start, plain[i].start) << mode << " note " << i;
            EXPECT_EQ (prepared[i].end, plain[i].end) << mode << " note " << i;
            EXPECT_EQ (prepared[i].pitch, plain[i].pitch) << mode << " note " << i;
            EXPECT_EQ (prepared[i].velocity, plain[i].velocity) << mode << " note " << i;
        }
    }
}
