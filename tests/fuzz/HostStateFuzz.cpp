// The state a host hands back to the plug-in (the VST3 path: setStateInformation with the
// host's bytes). Whatever it holds, the load must not crash, and what the plug-in saves
// afterwards must be a state it can read again.
#include "FuzzJuce.h"
#include "FuzzTarget.h"

#include "processor/CorvalinAudioProcessor.h"
#include "processor/StateBlob.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    ensureJuceIsRunning();
    static auto* processor = new CorvalinAudioProcessor();

    // setStateInformation hands the bytes to restoreHostState, which says whether it restored
    // anything. A refused blob leaves the instance as it was (the loader refuses before touching
    // anything), and that state has already passed the check below: only a restored one is
    // worth the save and the second reading, and the blob is parsed once.
    if (! processor->restoreHostState (data, (int) size))
        return 0;

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    FUZZ_CHECK (readStateBlob (saved.getData(), (int) saved.getSize()).isValid());
    return 0;
}
