#include "CorvalinAudioProcessor.h"

#include "processor/ClapHostPosition.h"
#include "platform/clap/ClapMidiConversion.h"

#include <optional>

namespace
{
// Tuning offset of a key in semitones under the given twelve cents values and tonic.
float tuningOffset (const std::array<double, 12>& cents, int tonic, int key) noexcept
{
    const auto pc = ((key - tonic) % 12 + 12) % 12;
    return (float) ((cents[(size_t) pc] - 100.0 * pc) / 100.0);
}

void pushNoteOn (const clap_output_events& out, uint32_t time, int channel, int key, int velocity,
                 bool retuned, const std::array<double, 12>& cents, int tonic) noexcept
{
    const auto note = ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_ON, time, channel, key, velocity / 127.0);
    if (! out.try_push (&out, &note.header) || ! retuned)
        return;

    const auto offset = tuningOffset (cents, tonic, key);
    if (std::abs (offset) <= 0.001f)
        return;

    // Same sample as its note-on and after it, so it applies from the note's first sample.
    clap_event_note_expression expression {};
    expression.header = { sizeof (clap_event_note_expression), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_EXPRESSION, 0 };
    expression.expression_id = CLAP_NOTE_EXPRESSION_TUNING;
    expression.note_id = -1;
    expression.port_index = 0;
    expression.channel = (int16_t) channel;
    expression.key = (int16_t) key;
    expression.value = offset;
    out.try_push (&out, &expression.header);
}
} // namespace

// Audio thread. CLAP events in (notes in either dialect, parameter values), the engine's block,
// CLAP note events out with tuning expressions. Uses only the scratch sized at activation.
void CorvalinAudioProcessor::processClapDirect (const clap_process* process) noexcept
{
    const auto frames = (int) process->frames_count;

    for (uint32_t b = 0; b < process->audio_outputs_count && process->audio_outputs != nullptr; ++b)
    {
        const auto& output = process->audio_outputs[b];
        for (uint32_t c = 0; c < output.channel_count && output.data32 != nullptr; ++c)
            if (output.data32[c] != nullptr)
                std::fill_n (output.data32[c], frames, 0.0f);
    }

    if (frames <= 0 || frames > clapScratchMaxFrames || getSampleRate() <= 0.0 || isPausedForStateLoad())
        return;

    const bool editorTakesInput = harmonyEditorMidiInput.load();
    const bool tonicFromInput = midiInputSetsTonic.load() && ! editorTakesInput && ! harmonyEditorOpen.load();
    auto midiTonic = -1;
    clapScratchMidi.clear();

    if (auto* in = process->in_events; in != nullptr && in->size != nullptr && in->get != nullptr)
    {
        for (uint32_t i = 0, n = in->size (in); i < n; ++i)
        {
            const auto* event = in->get (in, i);
            if (event == nullptr || event->space_id != CLAP_CORE_EVENT_SPACE_ID)
                continue;

            if (event->type == CLAP_EVENT_PARAM_VALUE)
            {
                if (parameterChangeHandler && event->size >= sizeof (clap_event_param_value))
                    parameterChangeHandler (reinterpret_cast<const clap_event_param_value*> (event));
                continue;
            }

            uint8_t bytes[3];
            const auto length = ClapMidiConversion::toMidi (*event, bytes);
            if (length != 3)
                continue;
            const auto status = bytes[0] & 0xf0;
            if (status != 0x90 && status != 0x80)
                continue;

            // A CLAP note-on counts whatever its velocity; a MIDI note-on with velocity 0 is a note-off.
            const auto isNoteOn = status == 0x90 && (event->type == CLAP_EVENT_NOTE_ON || bytes[2] > 0);
            if (isNoteOn && tonicFromInput && (bytes[0] & 0x0f) == 0)
                midiTonic = bytes[1] % 12;

            if (editorTakesInput)
                clapScratchMidi.addEvent (bytes, 3, juce::jlimit (0, frames - 1, (int) event->time));
        }
    }

    if (editorTakesInput)
        inputKeyboardEvents.push (clapScratchMidi);

    // The engine makes no sound and only reads the buffer's length: no channel to clear.
    juce::AudioBuffer<float> audio (clapScratchAudio.getArrayOfWritePointers(), 0, frames);
    // The transport read straight from the host's event, not through JUCE's whole PositionInfo.
    HostPosition host;
    const bool hasHost = process->transport != nullptr && engine.isDawSyncEnabled();
    if (hasHost)
        host = clapHostPosition (*process->transport, getSampleRate());
    engine.processAtPosition (audio, clapScratchMidi, hasHost ? &host : nullptr, midiTonic, getSampleRate());

    if (auto* out = process->out_events; out != nullptr && out->try_push != nullptr && ! clapScratchMidi.isEmpty())
    {
        // One snapshot for the block, so its notes never mix two tunings; taken at its first
        // note-on (most blocks have none).
        std::optional<TuningTable> table;
        bool retuned = false;

        for (const auto metadata : clapScratchMidi)
        {
            if (metadata.numBytes < 3)
                continue;
            const auto* data = metadata.data;
            const auto status = data[0] & 0xf0;
            const auto time = (uint32_t) juce::jlimit (0, frames - 1, metadata.samplePosition);
            const auto channel = data[0] & 0x0f;

            if (status == 0x90 && data[2] > 0)
            {
                if (! table.has_value())
                {
                    const bool tuningOn = tuning.enabled.load();
                    table = tuningOn ? tuning.getTable() : TuningTable {};
                    retuned = tuningOn && ! table->isStandard();
                }
                pushNoteOn (*out, time, channel, data[1], data[2], retuned, table->cents, table->tonic);
            }
            else if (status == 0x80 || status == 0x90)
            {
                const auto off = ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_OFF, time, channel, data[1], data[2] / 127.0);
                out->try_push (out, &off.header);
            }
            // Controllers, pitch bend and the rest stay inside: the host gets notes only.
        }
    }

    outputKeyboardEvents.push (engine.outputMidi);
}
