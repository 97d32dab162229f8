#include "CorvalinAudioProcessor.h"

// The CLAP wrapper hands every process call to processClapDirect (ClapProcessing.cpp): CLAP
// notes in, CLAP notes with tuning expressions out.
bool CorvalinAudioProcessor::supportsDirectProcess() { return true; }
bool CorvalinAudioProcessor::supportsNoteDialectClap (bool) { return true; }

std::optional<bool> CorvalinAudioProcessor::clap_restore_state (const void* data, int sizeInBytes)
{
    return restoreHostState (data, sizeInBytes);
}

clap_process_status CorvalinAudioProcessor::clap_direct_process (const clap_process* process) noexcept
{
    processClapDirect (process);
    return CLAP_PROCESS_CONTINUE;
}
