/*
 * Checks ClapPlayHead, which turns a CLAP transport into a JUCE position. update stores the host's
 * transport, or none, and getPosition reports it. The static toPositionInfo and toSamples convert
 * directly, with no play head. A second test holds clapHostPosition, the engine's own reading, to
 * the play head's answer for every flag combination, and a third checks that the sample conversion
 * matches std::llround.
 */
#include <gtest/gtest.h>

#include "platform/clap/ClapPlayHead.h"
#include "processor/ClapHostPosition.h"

#include <random>

TEST (ClapPlayHead, ReportsTheHostTransportOrNothing)
{
    ClapPlayHead playHead;
    // The sample rate is used to turn the seconds timeline into samples, so it must be set before
    // update.
    playHead.setSampleRate (48000.0);
    // With no transport from the host there is no position at all, not an empty one.
    playHead.update (nullptr);
    EXPECT_FALSE (playHead.getPosition().hasValue());

    clap_event_transport t {};
    t.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
              | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | CLAP_TRANSPORT_IS_PLAYING;
    t.tempo = 120.0;
    // CLAP beat and second positions are fixed point, scaled by CLAP_BEATTIME_FACTOR and
    // CLAP_SECTIME_FACTOR; this one is 6.5 beats.
    t.song_pos_beats = 6 * CLAP_BEATTIME_FACTOR + CLAP_BEATTIME_FACTOR / 2;
    t.song_pos_seconds = 3 * CLAP_SECTIME_FACTOR + CLAP_SECTIME_FACTOR / 4;
    // A bar start of 4 beats becomes a PPQ position of 4.0 for the last bar start.
    t.bar_start = 4 * CLAP_BEATTIME_FACTOR;
    t.bar_number = 1;
    t.tsig_num = 7;
    t.tsig_denom = 8;
    playHead.update (&t);

    const auto info = playHead.getPosition();
    ASSERT_TRUE (info.hasValue());
    EXPECT_EQ (*info->getBpm(), 120.0);
    EXPECT_DOUBLE_EQ (*info->getPpqPosition(), 6.5);
    EXPECT_DOUBLE_EQ (*info->getPpqPositionOfLastBarStart(), 4.0);
    EXPECT_DOUBLE_EQ (*info->getTimeInSeconds(), 3.25);
    // 3.25 seconds at 48000 samples per second gives 156000 samples.
    EXPECT_EQ (*info->getTimeInSamples(), 156000);
    EXPECT_EQ (info->getTimeSignature()->numerator, 7);
    EXPECT_EQ (info->getTimeSignature()->denominator, 8);
    EXPECT_TRUE (info->getIsPlaying());
    // CLAP_TRANSPORT_IS_RECORDING is not among the flags, so recording is reported false.
    EXPECT_FALSE (info->getIsRecording());
    EXPECT_FALSE (info->getLoopPoints().hasValue());

    // The values stay in the struct, but each field is reported only while its HAS flag is set.
    t.flags = CLAP_TRANSPORT_IS_PLAYING; // nothing but the playing flag
    playHead.update (&t);
    const auto bare = playHead.getPosition();
    ASSERT_TRUE (bare.hasValue());
    EXPECT_FALSE (bare->getBpm().hasValue());
    EXPECT_FALSE (bare->getPpqPosition().hasValue());
    EXPECT_TRUE (bare->getIsPlaying());
}

// The engine reads a CLAP transport straight, without JUCE's PositionInfo: what it reads must
// be what the play head reports, for every combination of the transport's flags. The sample
// position is left out where a beat position is given: the engine counts from the beats then.
TEST (ClapPlayHead, TheEnginesReadingAgreesWithThePlayHead)
{
    clap_event_transport t {};
    t.tempo = 97.5;
    t.song_pos_beats = 13 * CLAP_BEATTIME_FACTOR + CLAP_BEATTIME_FACTOR / 3;
    t.song_pos_seconds = 8 * CLAP_SECTIME_FACTOR + CLAP_SECTIME_FACTOR / 7;
    const uint32_t flags[] = { CLAP_TRANSPORT_HAS_TEMPO, CLAP_TRANSPORT_HAS_BEATS_TIMELINE, CLAP_TRANSPORT_HAS_SECONDS_TIMELINE,
                               CLAP_TRANSPORT_IS_PLAYING, CLAP_TRANSPORT_IS_RECORDING };

    // Five flags give 2^5 = 32 combinations, and bit i of combination selects flags[i]. For
    // example, 5 is tempo plus the seconds timeline.
    for (uint32_t combination = 0; combination < 32; ++combination)
    {
        t.flags = 0;
        for (uint32_t bit = 0; bit < 5; ++bit)
            if ((combination & (1u << bit)) != 0)
                t.flags |= flags[bit];

        // HostPosition::from reduces the play head's JUCE info to the same fields the engine's
        // reading has, so the two compare field by field.
        const auto expected = HostPosition::from (ClapPlayHead::toPositionInfo (t, 44100.0));
        const auto read = clapHostPosition (t, 44100.0);
        EXPECT_EQ (read.hasBpm, expected.hasBpm) << combination;
        EXPECT_EQ (read.bpm, expected.bpm) << combination;
        EXPECT_EQ (read.hasPpq, expected.hasPpq) << combination;
        EXPECT_EQ (read.ppq, expected.ppq) << combination;
        // For example, combination 6 (beats and seconds) must give no samples on the engine's
        // side.
        EXPECT_EQ (read.hasSamples, expected.hasSamples && ! expected.hasPpq) << combination;
        if (read.hasSamples)
            EXPECT_EQ (read.samples, expected.samples) << combination;
        EXPECT_EQ (read.playing, expected.playing) << combination;
        EXPECT_EQ (read.recording, expected.recording) << combination;
    }
}

// The sample of a song position rounds as std::llround does, halves and negative positions
// included.
TEST (ClapPlayHead, SamplesRoundAsTheLibraryRounds)
{
    // A fixed seed makes every run check the same 200000 positions.
    std::mt19937_64 random (3);
    const double rates[] = { 44100.0, 48000.0, 96000.0, 22050.0, 1.0 };
    for (int i = 0; i < 200000; ++i)
    {
        // Positions stay below 2^50 in second-time units, and every odd iteration negates one to
        // cover negative song positions.
        auto t = (clap_sectime) (random() % ((uint64_t) 1 << 50));
        if (i % 2 == 1)
            t = -t;
        if (i % 5 == 0)
            t &= ~(clap_sectime) 0xffff; // many exact halves
        const auto rate = rates[(size_t) i % 5];
        // The expected value converts to seconds first, then scales by the rate and rounds with
        // std::llround; ASSERT stops at the first mismatch.
        ASSERT_EQ (ClapPlayHead::toSamples (t, rate), (std::int64_t) std::llround ((double) t / (double) CLAP_SECTIME_FACTOR * rate))
            << t << " at " << rate;
    }
}
