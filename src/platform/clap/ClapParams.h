#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

#include "ClapHostAccess.h"

// The processor's parameters as CLAP parameters: stable ids derived from the JUCE parameter
// ids, plain-unit values, texts, and both directions of change. Changes the plug-in makes
// itself (editor, timers) wait in one mailbox per parameter until the next process or flush
// call hands them to the host as gesture-begin, value and gesture-end events.
class ClapParams
{
public:
    ClapParams (juce::AudioProcessor& processor, const ClapHostAccess& host);

    static const clap_plugin_params extension;

    // Main thread.
    uint32_t count() const noexcept { return (uint32_t) parameters.size(); }
    bool getInfo (uint32_t index, clap_param_info& info) const;
    bool getValue (clap_id id, double& value) const;
    bool valueToText (clap_id id, double value, char* buffer, uint32_t capacity) const;
    bool textToValue (clap_id id, const char* text, double& value) const;

    // Audio thread (process) or main thread (flush), never both at once. A host change is
    // stored in the parameter at once; its listeners (JUCE's, which lock and may allocate) hear
    // of it on the main thread: right away there, else from announceHostChanges.
    void handleInputEvent (const clap_event_header& event) noexcept;
    void sendPendingChanges (const clap_output_events* out) noexcept;

    // Main thread: tells the listeners of the parameters the host changed on the audio thread.
    void announceHostChanges();

    // From the processor's listener callbacks; any thread.
    void changedByPlugin (int index, float normalised) noexcept;
    void gestureChangedByPlugin (int index, bool begins) noexcept;

    // The id a JUCE parameter id maps to; stable across versions and sessions.
    static clap_id idFor (const juce::String& parameterId) noexcept;

    int indexOf (clap_id id) const noexcept;

private:
    struct Mailbox
    {
        std::atomic<float> value { 0.0f };      // written by any thread, read in process/flush
        std::atomic<bool> valueWaiting { false }; // same
        std::atomic<int> gesturesBegun { 0 };   // same
        std::atomic<int> gesturesEnded { 0 };   // same
        std::atomic<bool> hostChangeToAnnounce { false }; // audio thread sets, main thread takes
    };

    double toPlain (int index, float normalised) const noexcept;
    float toNormalised (int index, double plain) const noexcept;
    void applyHostValue (clap_id id, double plain) noexcept;
    void requestFlush() noexcept;

    juce::AudioProcessor& processor;
    const ClapHostAccess& host;
    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::vector<clap_id> ids;                         // per parameter index
    std::vector<std::pair<clap_id, int>> idToIndex;   // sorted by id; built once, read anywhere
    std::unique_ptr<Mailbox[]> mailboxes;
    std::atomic<bool> flushRequested { false };        // set by any thread, cleared in sendPendingChanges
    std::atomic<bool> changesWaiting { false };        // same; raised after a mailbox is filled
    std::atomic<bool> hostChangesToAnnounce { false }; // audio thread raises, main thread takes
};
