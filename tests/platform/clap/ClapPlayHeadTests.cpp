#include <gtest/gtest.h>

#include "platform/clap/ClapPlayHead.h"

TEST (ClapPlayHead, ReportsTheHostTransportOrNothing)
{
    ClapPlayHead playHead;
    playHead.setSampleRate (48000.0);
    playHead.update (nullptr);
    EXPECT_FALSE (playHead.getPosition().hasValue());

    clap_event_transport t {};
    t.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
              | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | CLAP_TRANSPORT_IS_PLAYING;
    t.tempo = 120.0;
    t.song_pos_beats = 6 * CLAP_BEATTIME_FACTOR + CLAP_BEATTIME_FACTOR / 2;
    t.song_pos_seconds = 3 * CLAP_SECTIME_FACTOR + CLAP_SECTIME_FACTOR / 4;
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
    EXPECT_EQ (*info->getTimeInSamples(), 156000);
    EXPECT_EQ (info->getTimeSignature()->numerator, 7);
    EXPECT_EQ (info->getTimeSignature()->denominator, 8);
    EXPECT_TRUE (info->getIsPlaying());
    EXPECT_FALSE (info->getIsRecording());
    EXPECT_FALSE (info->getLoopPoints().hasValue());

    t.flags = CLAP_TRANSPORT_IS_PLAYING; // nothing but the playing flag
    playHead.update (&t);
    const auto bare = playHead.getPosition();
    ASSERT_TRUE (bare.hasValue());
    EXPECT_FALSE (bare->getBpm().hasValue());
    EXPECT_FALSE (bare->getPpqPosition().hasValue());
    EXPECT_TRUE (bare->getIsPlaying());
}
