#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <atomic>

// A MIDI note to send and the 14-bit channel pitch bend (8192 = none) that retunes it.
struct NoteAndPitchBend
{
    int note = 0;
    int pitchBend = 8192;
};

// The values a conversion needs, taken together so that one block never mixes two tunings.
struct TuningTable
{
    std::array<double, 12> cents { 0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100 };
    int tonic = 0; // pitch class 0 to 11

    // Every pitch class within 0.1 cent of equal temperament.
    bool isStandard() const;

    // Nearest tempered note and the bend (in units of 1/8192 of pitchBendRange semitones) that
    // moves it to the tuned pitch. Pure; safe on the audio thread.
    NoteAndPitchBend getNoteAndPitchBend (int note, double pitchBendRange) const;
};

// The active tuning of one processor instance. The tuning update writes it on the message
// thread; the output stage and the direct CLAP path read it on the audio thread.
class CorvalinTuning
{
public:
    CorvalinTuning();

    // Message thread. Each call publishes a complete new table; readers never see half of one.
    void setCents (const std::array<double, 12>& newCents, const juce::String& newPresetName);
    void setStandardCents(); // twelve-tone equal temperament, empty preset name
    void setTonic (int newTonic); // clamped to 0..11
    void setTuning (const std::array<double, 12>& newCents, int newTonic, const juce::String& newPresetName);

    // Any thread, lock-free: the last table published, whole.
    TuningTable getTable() const;
    // Moves with every change of the table: a reader that saw the same value before and read
    // the table after it has that table still. Any thread.
    unsigned getVersion() const noexcept { return sequence.load (std::memory_order_acquire); }
    std::array<double, 12> getCents() const { return getTable().cents; }
    int getTonic() const { return getTable().tonic; }

    // Message thread only.
    juce::String getPresetName() const { return presetName; }

    bool isStandard() const { return getTable().isStandard(); }

    // Message thread raises it when tuning or MPE is switched off; the audio thread takes it
    // with one exchange and silences every channel.
    std::atomic<bool> resetPending { false };

    // Message thread writes ("tuningEnabled"), audio thread reads.
    std::atomic<bool> enabled { true };

    // Message thread sets it once at construction (0: pitch-bend output, 1: CLAP note
    // expressions); audio thread reads.
    std::atomic<int> outputMode { 0 };

    // Audio thread only (output stage): last bend sent or passed through per MIDI channel.
    std::array<int, 16> lastPitchBend {};

    // Audio thread only: the output stage's working buffer, swapped with the block's buffer.
    juce::MidiBuffer outputBuffer;

private:
    struct PublishedTable
    {
        std::array<std::atomic<double>, 12> cents {};
        std::atomic<int> tonic { 0 };
    };

    void publish (const TuningTable& table);
    static void store (PublishedTable& target, const TuningTable& table);

    // Two copies and a sequence counter: readers use the copy that the counter's low bit
    // names and retry if the counter moved meanwhile, so they never wait for the writer.
    PublishedTable copies[2];
    std::atomic<unsigned> sequence { 0 }; // message thread writes, any thread reads

    TuningTable latest;      // message thread only: the table last published
    juce::String presetName; // message thread only
};
