#include "CorvalinAudioProcessor.h"

// Until the direct CLAP path is built in, the CLAP wrapper is told to use processBlock with
// MIDI, which plays the same engine block.
bool CorvalinAudioProcessor::supportsDirectProcess() { return false; }
bool CorvalinAudioProcessor::supportsNoteDialectClap (bool) { return false; }

clap_process_status CorvalinAudioProcessor::clap_direct_process (const clap_process*) noexcept
{
    return CLAP_PROCESS_CONTINUE;
}
