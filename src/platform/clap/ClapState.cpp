/*
 * Connects the host's "clap.state" extension to the processor. The two C callbacks reject a null
 * stream and otherwise forward to the instance's saveState or loadState. Saving writes the
 * processor's whole state blob to the host stream. Loading reads the whole stream and refuses a
 * blob that is not a complete XML state. It then restores the blob with processing suspended,
 * through clap_restore_state when capabilities exist and otherwise through setStateInformation.
 */
#include "ClapState.h"

#include "ClapPluginInstance.h"
#include "ClapStreams.h"

// Returns writeAll's result, which is false when the stream has no write callback, reports an
// error or keeps taking nothing.
bool ClapPluginInstance::saveState (const clap_ostream& stream)
{
    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    return ClapStreams::writeAll (stream, blob.getData(), blob.getSize());
}

// Both checks come before processing is suspended, so a refused stream leaves the current state
// and processing untouched.
bool ClapPluginInstance::loadState (const clap_istream& stream)
{
    juce::MemoryBlock blob;
    if (! ClapStreams::readAll (stream, blob))
    {
        host.logMessage (CLAP_LOG_WARNING, "state load: the host stream failed");
        return false;
    }
    if (! ClapStreams::isCompleteXmlState (blob))
    {
        host.logMessage (CLAP_LOG_WARNING, "state load: not a complete Corvalin state, kept the current one");
        return false;
    }

    // Processing pauses while the state changes under it, as it does in the other format.
    processor->suspendProcessing (true);
    // An empty result, or an absent capabilities object, means setStateInformation does the
    // restore; a value is the capability's own verdict.
    std::optional<bool> restored;
    if (capabilities != nullptr)
        restored = capabilities->clap_restore_state (blob.getData(), (int) blob.getSize());
    if (! restored.has_value())
        processor->setStateInformation (blob.getData(), (int) blob.getSize());
    // Processing resumes whatever the restore returned.
    processor->suspendProcessing (false);

    // The setStateInformation path gives no result, so value_or (true) counts it as success; only
    // an explicit false from clap_restore_state fails the load.
    if (! restored.value_or (true))
        host.logMessage (CLAP_LOG_WARNING, "state load: nothing in the state could be restored, kept the current one");
    return restored.value_or (true);
}

namespace
{
bool CLAP_ABI stateSave (const clap_plugin* plugin, const clap_ostream* stream)
{
    // A null stream fails without the instance being looked up.
    return stream != nullptr && ClapPluginInstance::from (plugin).saveState (*stream);
}

bool CLAP_ABI stateLoad (const clap_plugin* plugin, const clap_istream* stream)
{
    return stream != nullptr && ClapPluginInstance::from (plugin).loadState (*stream);
}
} // namespace

// The order of the initialiser follows clap_plugin_state: save first, then load.
const clap_plugin_state ClapState::extension { &stateSave, &stateLoad };
