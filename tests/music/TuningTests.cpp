/*
 * Checks the tuning preset table and CorvalinTuning, which holds twelve cents values, a tonic and
 * a preset name, and turns a note into an output note plus a 14-bit pitch bend for a given bend
 * range. Setters validate and clamp their input. getTable returns a copy of name, tonic and cents
 * published together, so a reader on another thread sees whole tables while the message thread
 * replaces them.
 */
#include "music/CorvalinTuning.h"
#include "music/TuningPresets.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
// When a preset is missing, the default equal-tempered cents are returned so the test fails on the
// expectation instead of dereferencing null.
std::array<double, 12> centsOf (const char* presetName)
{
    const auto* preset = findTuningPreset (presetName);
    EXPECT_NE (preset, nullptr) << presetName;
    return preset != nullptr ? preset->cents : TuningTable().cents;
}
} // namespace

TEST (TuningPresets, TableInOrder)
{
    const auto& presets = getTuningPresets();
    ASSERT_EQ (presets.size(), 8u);

    const char* names[] = { "5-EDO", "7-EDO", "Harmonic", "JI - (8/7)", "JI - (9/8)", "JI - (10/9)", "Mavila", "JI - I IV V" };
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ (presets[i].name, juce::String (names[i]));
        EXPECT_EQ (presets[i].cents[0], 0.0) << names[i];
        EXPECT_FALSE (presets[i].description.isEmpty()) << names[i];
    }

    // Repeated values such as 480 map several keys to one pitch.
    EXPECT_EQ (presets[0].cents, (std::array<double, 12> { 0, 110, 240, 480, 480, 480, 600, 720, 840, 960, 960, 1080 }));
    EXPECT_EQ (presets[1].cents[7], 171.43);
    EXPECT_EQ (presets[3].cents[11], 1172.7);
    EXPECT_EQ (presets[7].cents[9], 884.4);
    EXPECT_EQ (presets[4].cents[9], 905.9);
    EXPECT_EQ (presets[6].description, "Mavila temperament approximation, 7 notes from 16-edo");
    EXPECT_EQ (presets[1].description, "7 note equal temperament");
}

TEST (TuningPresets, LookupIsExactAndCaseSensitive)
{
    ASSERT_NE (findTuningPreset ("JI - (10/9)"), nullptr);
    EXPECT_EQ (findTuningPreset ("JI - (10/9)")->cents[2], 182.4);
    EXPECT_EQ (findTuningPreset ("12edo"), nullptr);
    EXPECT_EQ (findTuningPreset (""), nullptr);
    EXPECT_EQ (findTuningPreset ("harmonic"), nullptr);
    // The preset list is one shared instance, so pointers into it stay valid between calls.
    EXPECT_EQ (&getTuningPresets(), &getTuningPresets());
}

TEST (CorvalinTuning, InitialState)
{
    CorvalinTuning tuning;
    EXPECT_TRUE (tuning.isStandard());
    EXPECT_TRUE (tuning.enabled.load());
    EXPECT_FALSE (tuning.resetPending.load());
    EXPECT_EQ (tuning.getTonic(), 0);
    EXPECT_EQ (tuning.outputMode.load(), 0);
    EXPECT_TRUE (tuning.getPresetName().isEmpty());
    for (auto bend : tuning.lastPitchBend)
        EXPECT_EQ (bend, 8192);
}

TEST (CorvalinTuning, Conversions)
{
    struct Case
    {
        const char* preset; // nullptr: equal temperament
        int tonic;
        double bendRange;
        int note, expectedNote, expectedBend;
    };

    // 8192 is the centre of the 14-bit bend, meaning no bend; 7-EDO at a range of 2 semitones
    // gives 7022, and at 48 gives 8143, as a wider range needs fewer bend steps for the same
    // offset.
    const Case cases[] = {
        { nullptr, 0, 2.0, 60, 60, 8192 },
        { nullptr, 0, 2.0, -5, -5, 8192 },
        { nullptr, 0, 2.0, 200, 200, 8192 },
        { "Harmonic", 0, 2.0, 64, 64, 7631 },
        { "Harmonic", 0, 2.0, 70, 70, 6914 },
        { "7-EDO", 0, 2.0, 67, 62, 7022 },
        { "7-EDO", 0, 48.0, 67, 62, 8143 },
        { "JI - (8/7)", 8, 2.0, 127, 127, 11170 },
        { "7-EDO", 5, 2.0, 0, 0, 0 },
        { "7-EDO", 5, 48.0, 0, 0, 7290 },
    };

    for (const auto& c : cases)
    {
        CorvalinTuning tuning;
        if (c.preset != nullptr)
            tuning.setCents (centsOf (c.preset), c.preset);
        tuning.setTonic (c.tonic);

        const auto result = tuning.getTable().getNoteAndPitchBend (c.note, c.bendRange);
        EXPECT_EQ (result.note, c.expectedNote) << (c.preset ? c.preset : "12-TET") << " note " << c.note;
        EXPECT_EQ (result.pitchBend, c.expectedBend) << (c.preset ? c.preset : "12-TET") << " note " << c.note;
    }
}

TEST (CorvalinTuning, NearlyEqualTemperamentIsStandard)
{
    CorvalinTuning tuning;
    auto cents = TuningTable().cents;
    // Shifts of 0.1 and 0.05 cents still count as standard, and no bend is sent.
    cents[4] += 0.1;
    cents[9] -= 0.05;
    tuning.setCents (cents, "almost");
    EXPECT_TRUE (tuning.isStandard());
    EXPECT_EQ (tuning.getTable().getNoteAndPitchBend (64, 2.0).pitchBend, 8192);

    // Raising the first shift to 0.11 cents crosses the tolerance.
    cents[4] += 0.01;
    tuning.setCents (cents, "off");
    EXPECT_FALSE (tuning.isStandard());
}

TEST (CorvalinTuning, NeverProducesOutOfRangeValues)
{
    CorvalinTuning tuning;
    tuning.setCents (centsOf ("7-EDO"), "7-EDO");

    // A zero, negative or NaN range and notes far outside MIDI must still yield a note in 0 to 127
    // and a bend in 0 to 16383.
    for (double range : { 2.0, 48.0, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        for (int note : { std::numeric_limits<int>::min(), -1000, -1, 0, 64, 127, 128, 5000, std::numeric_limits<int>::max() })
        {
            const auto r = tuning.getTable().getNoteAndPitchBend (note, range);
            EXPECT_TRUE (r.note >= 0 && r.note <= 127) << note << " " << range;
            EXPECT_TRUE (r.pitchBend >= 0 && r.pitchBend <= 16383) << note << " " << range;
        }
    }

    // Non-numbers in a table are replaced by the tempered pitch instead of poisoning it.
    auto cents = centsOf ("Harmonic");
    // The NaN is replaced by 400.0, key 4's tempered value, so note 64 gets no bend while note 70
    // keeps its Harmonic bend.
    cents[4] = std::numeric_limits<double>::quiet_NaN();
    tuning.setCents (cents, "broken");
    EXPECT_EQ (tuning.getCents()[4], 400.0);
    EXPECT_EQ (tuning.getTable().getNoteAndPitchBend (64, 2.0).pitchBend, 8192);
    EXPECT_EQ (tuning.getTable().getNoteAndPitchBend (70, 2.0).pitchBend, 6914);
}

TEST (CorvalinTuning, PublishingKeepsNameTonicAndCentsTogether)
{
    CorvalinTuning tuning;
    tuning.setCents (centsOf ("Mavila"), "Mavila");
    // The tonic clamps to 0 to 11: 14 gives 11 and -3 gives 0.
    tuning.setTonic (14);
    EXPECT_EQ (tuning.getTonic(), 11);
    tuning.setTonic (-3);
    EXPECT_EQ (tuning.getTonic(), 0);
    tuning.setTonic (7);

    EXPECT_EQ (tuning.getPresetName(), "Mavila");
    EXPECT_EQ (tuning.getCents(), centsOf ("Mavila"));
    EXPECT_EQ (tuning.getTable().tonic, 7);

    // Returning to standard cents clears the preset name but keeps the tonic.
    tuning.setStandardCents();
    EXPECT_TRUE (tuning.isStandard());
    EXPECT_TRUE (tuning.getPresetName().isEmpty());
    EXPECT_EQ (tuning.getTonic(), 7);
}

// A reader on another thread sees only whole tables while the message thread swaps them.
TEST (CorvalinTuning, ReaderNeverSeesAMixedTable)
{
    CorvalinTuning tuning;
    const auto a = centsOf ("7-EDO");
    const auto b = centsOf ("Harmonic");
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 };

    std::thread reader ([&]
    {
        while (! done.load())
        {
            const auto table = tuning.getTable();
            const auto standard = TuningTable().cents;
            // A table whose cents are none of the three written tables was read half-written.
            if (table.cents != a && table.cents != b && table.cents != standard)
                ++torn;
            // Cents a are always written with tonic 3 and cents b with tonic 5, so a pairing that
            // breaks this shows the fields were not published together; standard cents are skipped
            // because the initial state has tonic 0.
            if (table.cents != standard && (table.cents == a) != (table.tonic == 3))
                ++torn;
        }
    });

    for (int i = 0; i < 20000; ++i)
    {
        tuning.setTuning (a, 3, "7-EDO");
        tuning.setTuning (b, 5, "Harmonic");
    }

    done = true;
    reader.join();
    EXPECT_EQ (torn.load(), 0);
}
