#include "NoteBalance.h"
#include "music/Identifiers.h"
#include "support/EngineFixture.h"
#include "support/MessagePump.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// A host transport: plays from a sample position at a tempo, reporting samples and/or beats.
struct HostTransport
{
    FakePlayHead playHead;
    std::int64_t samples = 0;
    double ppq = 0.0;
    double bpm = 120.0;
    double sampleRate = 44100.0;
    bool reportSamples = true, reportPpq = true;

    void describe (bool playing)
    {
        auto& info = playHead.info;
        info = {};
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        if (reportSamples)
            info.setTimeInSamples (samples);
        if (reportPpq)
            info.setPpqPosition (ppq);
    }

    // Beats counted from the last tempo change, as hosts do, so that they do not drift.
    void advance (int size)
    {
        if (bpm != anchorBpm)
        {
            anchorSamples = samples;
            anchorPpq = ppq;
            anchorBpm = bpm;
        }
        samples += size;
        ppq = anchorPpq + (double) (samples - anchorSamples) * bpm / 60.0 / sampleRate;
    }

    void jumpTo (std::int64_t sample)
    {
        samples = anchorSamples = sample;
        ppq = anchorPpq = (double) sample * bpm / 60.0 / sampleRate;
        anchorBpm = bpm;
    }

    std::int64_t anchorSamples = 0;
    double anchorPpq = 0.0, anchorBpm = 120.0;
};

void setUpHostSync (EngineFixture& f)
{
    f.setUpGrid ("16", "1111", "(2)x8");
    f.setShared (IDs::dawSync, true);
    f.setParameter (f.parameters.corvalinDensity, 100);
}

void runHost (EngineFixture& f, HostTransport& host, std::int64_t total, int blockSize, bool playing, NoteBalance* balance = nullptr)
{
    for (std::int64_t done = 0; done < total; done += blockSize)
    {
        const auto size = (int) std::min<std::int64_t> (blockSize, total - done);
        host.describe (playing);
        const auto midi = f.runBlock (size, &host.playHead);
        if (balance != nullptr)
            balance->feed (midi);
        host.advance (size);
    }
}
} // namespace

TEST (EngineTransport, FollowsTheHostsStartAndStop)
{
    EngineFixture f;
    setUpHostSync (f);
    HostTransport host;
    NoteBalance balance;

    runHost (f, host, 4410, 441, false, &balance);
    EXPECT_FALSE (f.engine->playing.load());
    EXPECT_TRUE (f.noteOnTimes().empty());

    host.jumpTo (11025); // the host starts on the third sixteenth
    const auto startedAt = f.position;
    runHost (f, host, 22050, 441, true, &balance);
    EXPECT_TRUE (f.engine->playing.load());
    EXPECT_TRUE (f.engine->hostPlaying.load());
    ASSERT_GE (f.noteOnTimes().size(), 4u);
    EXPECT_EQ (f.noteOnTimes()[0], startedAt);               // host sample 11025
    EXPECT_EQ (f.noteOnTimes()[1], startedAt + 16537 - 11025); // on the host's grid

    runHost (f, host, 441, 441, false, &balance);
    EXPECT_FALSE (f.engine->playing.load());
    EXPECT_EQ (balance.sounding, 0);
    EXPECT_EQ (balance.unmatchedOffs, 0);
}

TEST (EngineTransport, HostLoopPlaysEveryPulseOncePerPass)
{
    // A loop that starts on a pulse, and one that starts between two.
    for (const std::int64_t loopStart : { 0, 3000 })
    {
        EngineFixture f;
        setUpHostSync (f);
        HostTransport host;
        NoteBalance balance;
        const std::int64_t loopEnd = 44100; // two beats: eight sixteenths

        // The host splits the block at the loop end and carries on at the loop start.
        const int blockSize = 1000;
        std::vector<std::int64_t> passStarts { 0 };
        for (int block = 0; block < 4 * 45; ++block)
        {
            int remaining = blockSize;
            while (remaining > 0)
            {
                const auto size = (int) std::min<std::int64_t> (remaining, loopEnd - host.samples);
                host.describe (true);
                balance.feed (f.runBlock (size, &host.playHead));
                host.advance (size);
                remaining -= size;
                if (host.samples >= loopEnd)
                {
                    host.jumpTo (loopStart);
                    passStarts.push_back (f.position - loopStart);
                }
            }
        }

        std::vector<std::int64_t> expected;
        for (size_t pass = 0; pass < passStarts.size(); ++pass)
            for (int k = 0; k < 8; ++k)
                if (const auto inLoop = (std::int64_t) std::floor (k * 5512.5); pass == 0 || inLoop >= loopStart)
                    if (const auto t = passStarts[pass] + inLoop; t < f.position)
                        expected.push_back (t);

        EXPECT_EQ (f.noteOnTimes(), expected) << "loop from " << loopStart;
        EXPECT_EQ (balance.unmatchedOffs, 0);
    }
}

TEST (EngineTransport, StaysOnTheBeatGridThroughATempoChange)
{
    EngineFixture f;
    setUpHostSync (f);
    HostTransport host;
    host.reportSamples = false; // beats only

    runHost (f, host, 44100, 512, true); // two beats at 120
    host.bpm = 60.0;
    const auto changeAt = f.position;    // 44544: the block that crossed beat 2 ran at 120
    runHost (f, host, 88200, 512, true);

    // After the change every sixteenth is 11025 samples apart, counted from the host's beats.
    std::vector<std::int64_t> late;
    for (auto t : f.noteOnTimes())
        if (t >= changeAt)
            late.push_back (t);
    ASSERT_GE (late.size(), 6u);
    for (size_t i = 1; i < late.size(); ++i)
        EXPECT_NEAR ((double) (late[i] - late[i - 1]), 11025.0, 1.0);
}

TEST (EngineTransport, PlayButtonRunsTheOwnClockUntilTheHostStarts)
{
    EngineFixture f;
    setUpHostSync (f);
    HostTransport host;
    host.jumpTo (100000); // stopped somewhere in the song

    host.describe (false);
    f.runBlock (64, &host.playHead);
    f.start();
    EXPECT_TRUE (f.manualStart());

    const auto startedAt = f.position;
    for (int i = 0; i < 100; ++i) // the host stays stopped and its position does not move
    {
        host.describe (false);
        f.runBlock (441, &host.playHead);
    }
    const auto times = f.noteOnTimes();
    ASSERT_GE (times.size(), 8u);
    EXPECT_EQ (times[0], startedAt);
    EXPECT_EQ (times[4], startedAt + 22050);

    // The host starts: it takes over the clock.
    host.jumpTo (22050 * 10 + 1000);
    const auto hostStartAt = f.position;
    runHost (f, host, 22050, 441, true);
    EXPECT_FALSE (f.manualStart());
    std::vector<std::int64_t> following;
    for (auto t : f.noteOnTimes())
        if (t >= hostStartAt)
            following.push_back (t - hostStartAt + host.samples - 22050); // back to host samples
    ASSERT_FALSE (following.empty());
    for (auto t : following)
    {
        const auto pulse = (double) t / 5512.5;
        EXPECT_NEAR (pulse, std::round (pulse), 1.0 / 5512.5) << t;
    }
}

// While sync is off the engine does not watch the host. Switching it back on while the host
// plays joins the host at once; while the host is stopped, playback started by the play button
// goes on.
TEST (EngineTransport, SyncSwitchedBackOnJoinsAHostThatPlaysAndSparesTheOwnPlayback)
{
    EngineFixture f;
    setUpHostSync (f);
    HostTransport host;
    NoteBalance balance;

    runHost (f, host, 22050, 441, true, &balance);
    ASSERT_TRUE (f.engine->playing.load());
    f.setShared (IDs::dawSync, false);
    f.stop();
    runHost (f, host, 22050, 441, true, &balance);
    ASSERT_FALSE (f.engine->playing.load());

    f.setShared (IDs::dawSync, true);
    const auto rejoinedAt = f.position;
    const auto hostSampleAtRejoin = host.samples;
    runHost (f, host, 22050, 441, true, &balance);
    EXPECT_TRUE (f.engine->playing.load());
    EXPECT_FALSE (f.manualStart());
    std::vector<std::int64_t> following;
    for (auto t : f.noteOnTimes())
        if (t >= rejoinedAt)
            following.push_back (t - rejoinedAt + hostSampleAtRejoin);
    ASSERT_GE (following.size(), 3u) << "the engine joined the playing host";
    for (auto t : following)
    {
        const auto pulse = (double) t / 5512.5; // on the host's sixteenths
        EXPECT_NEAR (pulse, std::round (pulse), 1.0 / 5512.5) << t;
    }

    // Sync off, the host stops unseen, the play button starts the own clock; sync back on with the
    // host still stopped leaves that playback alone.
    f.setShared (IDs::dawSync, false);
    runHost (f, host, 4410, 441, false, &balance);
    f.start();
    f.setShared (IDs::dawSync, true);
    runHost (f, host, 4410, 441, false, &balance);
    EXPECT_TRUE (f.engine->playing.load());
    EXPECT_TRUE (f.manualStart());

    f.stop();
    runHost (f, host, 441, 441, false, &balance);
    EXPECT_EQ (balance.sounding, 0);
    EXPECT_EQ (balance.unmatchedOffs, 0);
}

TEST (EngineTransport, StaysOnTheGridForTenMinutes)
{
    for (bool samplesOnly : { true, false })
    {
        EngineFixture f;
        setUpHostSync (f);
        HostTransport host;
        host.bpm = 130.0;
        host.reportSamples = samplesOnly;
        host.reportPpq = ! samplesOnly;

        runHost (f, host, 44100LL * 600, 512, true);

        const auto samplesPerPulse = 60.0 / 130.0 * 44100.0 / 4.0;
        const auto times = f.noteOnTimes();
        ASSERT_GT (times.size(), 5000u);
        for (size_t k = 0; k < times.size(); ++k)
        {
            const auto exact = (double) k * samplesPerPulse;
            ASSERT_LT (std::abs ((double) times[k] - exact), 1.0) << "note " << k << " at " << times[k] << " exact " << juce::String (exact, 6) << (samplesOnly ? " samples" : " beats");
        }
    }
}

TEST (EngineTransport, HostTempoReachesTheStateOnTheMessageThread)
{
    EngineFixture f;
    setUpHostSync (f);
    HostTransport host;
    host.bpm = 100.0;
    runHost (f, host, 512, 512, false);
    EXPECT_TRUE (pumpUntil ([&] { return f.shared->getDawBpm() == 100.0; }));

    host.bpm = 100.0005; // within a thousandth: no update
    runHost (f, host, 512, 512, false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_DOUBLE_EQ (f.shared->getDawBpm(), 100.0);

    host.bpm = 0.0; // a host reporting no tempo changes nothing and divides by nothing
    host.reportPpq = false;
    runHost (f, host, 22050, 512, true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_DOUBLE_EQ (f.shared->getDawBpm(), 100.0);
    EXPECT_FALSE (f.noteOnTimes().empty());
}

namespace
{
struct MultipleChange
{
    const char* text;
    double rate;
};

// Plays 23 beats at one "Multiple", then changes it while the host plays on, two seconds per
// change, and checks everything from the first change on.
void checkMultipleChanges (const char* from, std::vector<MultipleChange> changes, bool samplesOnly)
{
    auto label = juce::String (from);
    for (const auto& c : changes)
        label << " -> " << c.text;
    label << (samplesOnly ? ", samples only" : ", beats");

    EngineFixture f;
    setUpHostSync (f);
    // Many possible notes, so that a division played twice or left out shows.
    f.setParameter (f.parameters.corvalinRangeBottom, 36);
    f.setParameter (f.parameters.corvalinRangeTop, 108);
    f.setShared (IDs::tempoMultiplier, from);
    HostTransport host;
    host.reportSamples = samplesOnly;
    host.reportPpq = ! samplesOnly;

    NoteBalance balance;
    int mostSounding = 0;
    const auto play = [&] (std::int64_t total, bool playing)
    {
        for (std::int64_t done = 0; done < total; done += 512)
        {
            host.describe (playing);
            balance.feed (f.runBlock (512, &host.playHead));
            mostSounding = std::max (mostSounding, balance.sounding);
            host.advance (512);
        }
    };

    play (22050 * 23, true); // 23 beats at 120 bpm
    const auto notesBefore = f.noteOnTimes().size();

    // The host's song position is the run's position: after a change the notes are the
    // pulses of the new rate's grid, from the first one after the change on.
    std::vector<std::int64_t> expected;
    for (const auto& c : changes)
    {
        const auto changedAt = f.position;
        f.setShared (IDs::tempoMultiplier, c.text);
        play (44100 * 2, true);
        const auto samplesPerPulse = 22050.0 / 4.0 / c.rate;
        for (auto k = (std::int64_t) std::ceil ((double) changedAt / samplesPerPulse); (double) k * samplesPerPulse < (double) f.position; ++k)
            expected.push_back ((std::int64_t) std::floor ((double) k * samplesPerPulse));
    }
    play (512, false);

    const auto times = f.noteOnTimes();
    const std::vector<std::int64_t> after (times.begin() + (std::ptrdiff_t) notesBefore, times.end());
    ASSERT_EQ (after.size(), expected.size()) << label;
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR ((double) after[i], (double) expected[i], 1.0) << label << ", note " << i;

    // Every note is its division's, in the cycle's order straight through the changes.
    const auto& pattern = f.divisionNotes();
    ASSERT_EQ (pattern.size(), 16u);
    int index = 0;
    for (const auto& e : f.events)
        if (e.message.isNoteOn())
        {
            ASSERT_EQ (e.message.getNoteNumber(), pattern[(size_t) (index % 16)]) << label << ", note " << index << " at " << e.time;
            ++index;
        }

    EXPECT_LE (mostSounding, 1) << label;
    EXPECT_EQ (balance.sounding, 0) << label;
    EXPECT_EQ (balance.unmatchedOffs, 0) << label;
}
} // namespace

TEST (EngineTransport, MultipleChangedWhileTheHostPlaysGoesOnAtOnce)
{
    for (bool samplesOnly : { false, true })
    {
        checkMultipleChanges ("1", { { "2", 2.0 } }, samplesOnly);
        checkMultipleChanges ("2", { { "1", 1.0 } }, samplesOnly);
        checkMultipleChanges ("1", { { "1/2", 0.5 } }, samplesOnly);
        checkMultipleChanges ("1", { { "3/4", 0.75 }, { "1", 1.0 } }, samplesOnly);
        checkMultipleChanges ("3", { { "1/3", 1.0 / 3.0 }, { "4/3", 4.0 / 3.0 } }, samplesOnly);
    }
}
