// Lets the engine link into binaries that do not contain the processor's instance-sync code
// (the engine's own tests, the benchmark). Weak: the processor's definition replaces it
// wherever it is linked in. Those binaries never set the engine's owner, so it is never called.
#include "processor/CorvalinAudioProcessor.h"
#include "processor/SharedState.h"

__attribute__ ((weak)) SharedState& CorvalinAudioProcessor::getSharedState()
{
    jassertfalse;
    static const auto processWide = SharedState::getInstance();
    return *processWide;
}
