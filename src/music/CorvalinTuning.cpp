#include "CorvalinTuning.h"

#include <cmath>

namespace
{
// Rounds to the nearest integer, halves to even, independent of the FPU rounding mode.
double roundHalfEven (double x)
{
    const auto r = std::round (x);
    if (std::abs (x - std::trunc (x)) == 0.5)
        return 2.0 * std::round (x / 2.0);
    return r;
}

int clampToInt (double x, int low, int high)
{
    if (std::isnan (x))
        return low;
    return static_cast<int> (juce::jlimit (static_cast<double> (low), static_cast<double> (high), x));
}

constexpr double midiNoteZeroHz = 8.175798915643707;
} // namespace

bool TuningTable::isStandard() const
{
    // The slack keeps a value written as exactly 0.1 cent off (400.1) inside the tolerance.
    for (int k = 0; k < 12; ++k)
        if (! (std::abs (cents[(size_t) k] - 100.0 * k) <= 0.1 + 1e-9))
            return false;

    return true;
}

NoteAndPitchBend TuningTable::getNoteAndPitchBend (int note, double pitchBendRange) const
{
    if (isStandard())
        return { note, 8192 };

    const auto pc = static_cast<int> (juce::negativeAwareModulo (static_cast<juce::int64> (note) - tonic,
                                                                 static_cast<juce::int64> (12)));
    const auto deviation = cents[(size_t) pc] - 100.0 * pc;
    const auto frequency = midiNoteZeroHz * std::pow (2.0, note / 12.0) * std::pow (2.0, deviation / 1200.0);

    const auto nearest = roundHalfEven (12.0 * std::log2 (frequency / 440.0) + 69.0);
    const auto outNote = clampToInt (nearest, 0, 127);

    // Without a usable bend range the note can only be sent untuned.
    if (! (pitchBendRange > 0.0 && std::isfinite (pitchBendRange)))
        return { outNote, 8192 };

    const auto rest = 12.0 * std::log2 (frequency / (440.0 * std::pow (2.0, (outNote - 69) / 12.0)));
    const auto bend = roundHalfEven (rest * 8192.0 / pitchBendRange);

    return { outNote, clampToInt (bend + 8192.0, 0, 16383) };
}

CorvalinTuning::CorvalinTuning()
{
    lastPitchBend.fill (8192);
    outputBuffer.ensureSize (8192);
    store (copies[0], latest);
    store (copies[1], latest);
}

void CorvalinTuning::setCents (const std::array<double, 12>& newCents, const juce::String& newPresetName)
{
    setTuning (newCents, latest.tonic, newPresetName);
}

void CorvalinTuning::setTuning (const std::array<double, 12>& newCents, int newTonic, const juce::String& newPresetName)
{
    TuningTable table;

    // A value that is not a number would poison every conversion; keep its tempered pitch.
    for (int k = 0; k < 12; ++k)
        table.cents[(size_t) k] = std::isfinite (newCents[(size_t) k]) ? newCents[(size_t) k] : 100.0 * k;

    table.tonic = juce::jlimit (0, 11, newTonic);
    presetName = newPresetName;
    publish (table);
}

void CorvalinTuning::setStandardCents()
{
    setCents (TuningTable().cents, {});
}

void CorvalinTuning::setTonic (int newTonic)
{
    auto table = latest;
    table.tonic = juce::jlimit (0, 11, newTonic);
    publish (table);
}

TuningTable CorvalinTuning::getTable() const
{
    TuningTable table;

    for (;;)
    {
        const auto seq = sequence.load (std::memory_order_acquire);
        const auto& copy = copies[seq & 1u];

        for (size_t k = 0; k < 12; ++k)
            table.cents[k] = copy.cents[k].load (std::memory_order_relaxed);
        table.tonic = copy.tonic.load (std::memory_order_relaxed);

        std::atomic_thread_fence (std::memory_order_acquire);

        if (sequence.load (std::memory_order_relaxed) == seq)
            return table;
    }
}

void CorvalinTuning::publish (const TuningTable& table)
{
    latest = table;

    // The counter is even between writes. Odd sends readers to copy 1 while copy 0 is
    // rewritten; the next even value sends them back while copy 1 is rewritten.
    const auto seq = sequence.load (std::memory_order_relaxed);

    sequence.store (seq + 1, std::memory_order_release);
    std::atomic_thread_fence (std::memory_order_release);
    store (copies[0], table);

    sequence.store (seq + 2, std::memory_order_release);
    std::atomic_thread_fence (std::memory_order_release);
    store (copies[1], table);
}

void CorvalinTuning::store (PublishedTable& target, const TuningTable& table)
{
    for (size_t k = 0; k < 12; ++k)
        target.cents[k].store (table.cents[k], std::memory_order_relaxed);
    target.tonic.store (table.tonic, std::memory_order_relaxed);
}
