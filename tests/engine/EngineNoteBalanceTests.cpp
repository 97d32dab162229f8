/*
 * Runs random sessions: four seeds, each with 6000 blocks of 1 to 1024 samples. Before each block
 * a random action may toggle the transport, mute, melody output or generation, or change the
 * tonic, tuning preset or tie pattern. After every block no note-off may lack its note-on, and
 * nothing may sound while stopped or muted, or after a block that switched the melody output. Each
 * session ends with a stop, then expects silence and that enough notes were played.
 */
#include "NoteBalance.h"
#include "music/Identifiers.h"
#include "music/TuningPresets.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
// The tuning switches the processor would make for the shared-state change.
void setTuning (EngineFixture& f, const juce::String& preset)
{
    if (preset.isEmpty())
    {
        f.tuning.enabled = false;
        f.tuning.resetPending = true;
        f.setShared (IDs::tuningEnabled, false);
        return;
    }
    f.tuning.setCents (findTuningPreset (preset)->cents, preset);
    f.tuning.enabled = true;
    f.setShared (IDs::tuningEnabled, true);
}

// Sixteen characters, each "1" with a chance of one in three.
juce::String randomPattern (std::mt19937& rng)
{
    juce::String text;
    for (int i = 0; i < 16; ++i)
        text << ((rng() % 3) == 0 ? "1" : "0");
    return text;
}
} // namespace

TEST (EngineNoteBalance, RandomSessionsNeverLeaveANoteHanging)
{
    const char* tunings[] = { "", "Harmonic", "7-EDO", "5-EDO", "Mavila" };

    for (std::uint32_t seed : { 1u, 2u, 3u, 4u })
    {
        EngineFixture f;
        f.engine->setRandomSeed (seed);
        f.setUpGrid ("16", "3232", "(332)x2");
        f.setParameter (f.parameters.corvalinDensity, 70);
        f.setParameter (f.parameters.corvalinNovelty, 40);
        f.setParameter (f.parameters.corvalinRhythmicTension, 30);
        f.setParameter (f.parameters.corvalinRangeBottom, 48);
        f.setParameter (f.parameters.corvalinRangeTop, 84);

        std::mt19937 rng (seed);
        NoteBalance balance;
        // The test's own record of each toggled state, to decide when silence is required.
        bool muted = false, stopped = true, melody = false, generate = true;

        for (int block = 0; block < 6000; ++block)
        {
            bool mustBeSilent = false;
            // 0 to 299. Each band's end depends on the current state, so leaving a state is
            // likelier than entering it. For example, a stopped engine starts on 0 to 8 (9 in
            // 300), while a playing one stops only on 0 to 2. Values of 38 and above change
            // nothing.
            const auto action = (unsigned) (rng() % 300);

            // States that silence the loop are left sooner than entered, so that it mostly plays.
            if (action < (stopped ? 9u : 3u))
            {
                stopped = ! stopped;
                if (stopped)
                    f.stop();
                else
                    f.start();
            }
            else if (action < (muted ? 18u : 12u))
            {
                muted = ! muted;
                f.setMute (muted);
            }
            else if (action < (melody ? 27u : 21u))
            {
                melody = ! melody;
                f.setTreeProperty (IDs::melodyOutput, melody);
                // Switching the melody output must silence the sounding notes within the same
                // block.
                mustBeSilent = true;
            }
            else if (action < 30)
            {
                const auto tonic = (int) (rng() % 12);
                f.setShared (IDs::tonic, tonic);
                // Keeps the fixture's tuning in step with the tonic.
                f.tuning.setTonic (tonic);
            }
            else if (action < 33)
            {
                setTuning (f, tunings[rng() % 5]);
            }
            else if (action < 35)
            {
                generate = ! generate;
                f.setGenerate (generate);
            }
            else if (action < 38)
            {
                // A fresh tie pattern of sixteen flags.
                f.setTreeProperty (IDs::tiePattern, randomPattern (rng));
            }

            const auto size = 1 + (int) (rng() % 1024);
            balance.feed (f.runBlock (size));

            ASSERT_EQ (balance.unmatchedOffs, 0) << "seed " << seed << " block " << block;
            if (muted || stopped || mustBeSilent)
                ASSERT_EQ (balance.sounding, 0) << "seed " << seed << " block " << block << " action " << action;
        }

        f.stop();
        // One more block after the stop, in which the engine ends what still sounds.
        balance.feed (f.runBlock (64));
        EXPECT_EQ (balance.sounding, 0);
        // Counts note-ons on channels 1 and 2 together, so the melody output's notes count too.
        EXPECT_GT (f.noteOnTimes().size() + f.noteOnTimes (2).size(), 20u) << "the session should have played";
    }
}
