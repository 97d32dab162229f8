#include "ClapParams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "processor/StrictUtf8.h"

namespace
{
// Set while the wrapper applies a host change, so the change is not echoed back to the host.
thread_local bool applyingHostChange = false;

juce::String parameterIdOf (juce::AudioProcessorParameter& p)
{
    if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&p))
        return hosted->getParameterID();
    return juce::String (p.getParameterIndex());
}

const juce::RangedAudioParameter* asRanged (const juce::AudioProcessorParameter* p)
{
    return dynamic_cast<const juce::RangedAudioParameter*> (p);
}

bool hasFiniteSteps (const juce::AudioProcessorParameter& p)
{
    const auto steps = p.getNumSteps();
    return steps > 1 && steps < juce::AudioProcessor::getDefaultNumParameterSteps();
}

// A number, with nothing after it but blanks.
bool isNumber (const juce::String& text)
{
    const auto* start = text.toRawUTF8();
    char* end = nullptr;
    const auto value = std::strtod (start, &end);
    return end != start && std::isfinite (value) && juce::String::fromUTF8 (end).trim().isEmpty();
}

// JUCE's number reading adds up an exponent's digits in an int: more than a few significant
// digits after an 'e' overflow it. No value of ours needs them.
bool hasHugeExponent (const char* text)
{
    for (; *text != 0; ++text)
    {
        if (*text != 'e' && *text != 'E')
            continue;
        auto* digit = text + 1;
        if (*digit == '+' || *digit == '-')
            ++digit;
        while (*digit == '0')
            ++digit;
        int count = 0;
        while (*digit >= '0' && *digit <= '9' && count <= 4)
            ++digit, ++count;
        if (count > 4)
            return true;
    }
    return false;
}

// Whether the text names a value of the parameter: a number (not for a choice), a word a
// switch accepts, or exactly the text the parameter shows for the value it reads as.
bool isValueText (juce::AudioProcessorParameter& p, const juce::String& text, float normalised)
{
    if (text.isEmpty())
        return false;
    if (dynamic_cast<juce::AudioParameterChoice*> (&p) == nullptr && isNumber (text))
        return true;
    if (p.isBoolean())
        for (auto* word : { "on", "off", "yes", "no", "true", "false" })
            if (text.equalsIgnoreCase (word))
                return true;
    return p.getText (normalised, 1024).trim().equalsIgnoreCase (text);
}

void copyText (const juce::String& text, char* buffer, size_t capacity)
{
    if (capacity == 0)
        return;
    text.copyToUTF8 (buffer, capacity);
    buffer[capacity - 1] = 0;
}
} // namespace

ClapParams::ClapParams (juce::AudioProcessor& p, const ClapHostAccess& h)
    : processor (p), host (h), parameters (p.getParameters())
{
    ids.reserve ((size_t) parameters.size());
    for (auto* param : parameters)
    {
        auto id = idFor (parameterIdOf (*param));
        // A hash collision between two ids: probe deterministically, so the order of
        // declaration keeps the result stable.
        while (std::find (ids.begin(), ids.end(), id) != ids.end() || id == CLAP_INVALID_ID)
            id = (id + 1) & 0x7fffffffu;
        ids.push_back (id);
    }

    for (int i = 0; i < (int) ids.size(); ++i)
        idToIndex.emplace_back (ids[(size_t) i], i);
    std::sort (idToIndex.begin(), idToIndex.end());

    mailboxes = std::make_unique<Mailbox[]> ((size_t) parameters.size());
}

clap_id ClapParams::idFor (const juce::String& parameterId) noexcept
{
    // FNV-1a over the UTF-8 bytes, kept to 31 bits.
    uint32_t hash = 2166136261u;
    for (auto* c = parameterId.toRawUTF8(); *c != 0; ++c)
    {
        hash ^= (uint8_t) *c;
        hash *= 16777619u;
    }
    return hash & 0x7fffffffu;
}

int ClapParams::indexOf (clap_id id) const noexcept
{
    const auto it = std::lower_bound (idToIndex.begin(), idToIndex.end(), std::make_pair (id, 0));
    return it != idToIndex.end() && it->first == id ? it->second : -1;
}

double ClapParams::toPlain (int index, float normalised) const noexcept
{
    if (auto* ranged = asRanged (parameters[index]))
        return (double) ranged->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised));
    return (double) normalised;
}

float ClapParams::toNormalised (int index, double plain) const noexcept
{
    if (auto* ranged = asRanged (parameters[index]))
        return ranged->convertTo0to1 ((float) plain);
    return juce::jlimit (0.0f, 1.0f, (float) plain);
}

bool ClapParams::getInfo (uint32_t index, clap_param_info& info) const
{
    if (index >= count())
        return false;

    auto* param = parameters[(int) index];
    std::memset (&info, 0, sizeof (info));
    info.id = ids[index];
    info.cookie = nullptr;

    clap_param_info_flags flags = 0;
    if (param->isAutomatable())
        flags |= CLAP_PARAM_IS_AUTOMATABLE;
    // JUCE's integer parameters report neither discrete nor boolean, but have a step count.
    if (param->isDiscrete() || param->isBoolean() || hasFiniteSteps (*param))
        flags |= CLAP_PARAM_IS_STEPPED;
    if (dynamic_cast<juce::AudioParameterChoice*> (param) != nullptr)
        flags |= CLAP_PARAM_IS_ENUM;
    info.flags = flags;

    copyText (param->getName (CLAP_NAME_SIZE - 1), info.name, sizeof (info.name));
    info.module[0] = 0;

    if (auto* ranged = asRanged (param))
    {
        const auto& range = ranged->getNormalisableRange();
        info.min_value = range.start;
        info.max_value = range.end;
    }
    else
    {
        info.min_value = 0.0;
        info.max_value = 1.0;
    }
    info.default_value = toPlain ((int) index, param->getDefaultValue());
    return true;
}

bool ClapParams::getValue (clap_id id, double& value) const
{
    const auto index = indexOf (id);
    if (index < 0)
        return false;
    value = toPlain (index, parameters[index]->getValue());
    return true;
}

bool ClapParams::valueToText (clap_id id, double value, char* buffer, uint32_t capacity) const
{
    const auto index = indexOf (id);
    if (index < 0 || buffer == nullptr || capacity == 0)
        return false;
    auto* param = parameters[index];
    auto text = param->getText (toNormalised (index, value), (int) capacity - 1);
    const auto label = param->getLabel();
    if (label.isNotEmpty())
        text << " " << label;
    copyText (text, buffer, capacity);
    return true;
}

bool ClapParams::textToValue (clap_id id, const char* text, double& value) const
{
    const auto index = indexOf (id);
    if (index < 0 || text == nullptr)
        return false;

    // Host text is outside input: bounded, well-formed UTF-8, and nothing JUCE's number reading
    // cannot take.
    constexpr size_t maxTextBytes = 256;
    const auto length = strnlen (text, maxTextBytes + 1);
    if (length > maxTextBytes || ! isStrictUtf8 (text, length) || hasHugeExponent (text))
        return false;

    // The text may carry the unit valueToText appends.
    auto* param = parameters[index];
    auto valueText = juce::String::fromUTF8 (text).trim();
    if (const auto label = param->getLabel(); label.isNotEmpty() && valueText.endsWith (label))
        valueText = valueText.dropLastCharacters (label.length()).trim();

    const auto normalised = param->getValueForText (valueText);
    if (! isValueText (*param, valueText, normalised))
        return false;
    value = toPlain (index, normalised);
    return true;
}

void ClapParams::applyHostValue (clap_id id, double plain) noexcept
{
    const auto index = indexOf (id);
    if (index < 0)
        return;
    auto* param = parameters[index];
    const auto normalised = toNormalised (index, plain);
    if (param->getValue() == normalised)
        return;

    param->setValue (normalised);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        const juce::ScopedValueSetter<bool> guard (applyingHostChange, true);
        param->sendValueChangedMessageToListeners (normalised);
        return;
    }

    // The processor reads the value itself; what follows a change (the parameter tree, the
    // engine's settings, an open editor) happens on the main thread.
    mailboxes[(size_t) index].hostChangeToAnnounce.store (true);
    hostChangesToAnnounce.store (true);
    host.requestCallback();
}

void ClapParams::announceHostChanges()
{
    if (! hostChangesToAnnounce.exchange (false))
        return;

    const juce::ScopedValueSetter<bool> guard (applyingHostChange, true);
    for (int i = 0; i < parameters.size(); ++i)
        if (mailboxes[(size_t) i].hostChangeToAnnounce.exchange (false))
            parameters[i]->sendValueChangedMessageToListeners (parameters[i]->getValue());
}

void ClapParams::handleInputEvent (const clap_event_header& event) noexcept
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID || event.type != CLAP_EVENT_PARAM_VALUE
        || event.size < sizeof (clap_event_param_value))
        return;
    const auto& change = reinterpret_cast<const clap_event_param_value&> (event);
    applyHostValue (change.param_id, change.value);
}

void ClapParams::sendPendingChanges (const clap_output_events* out) noexcept
{
    // Plain loads first: most blocks find both down and need no locked write.
    if (flushRequested.load (std::memory_order_relaxed))
        flushRequested.store (false);

    // Every change raises changesWaiting after filling its mailbox, so with it down there is
    // nothing to send and the mailboxes need not be read (most blocks).
    if (! changesWaiting.load() || ! changesWaiting.exchange (false))
        return;
    if (out == nullptr || out->try_push == nullptr)
    {
        changesWaiting.store (true);
        return;
    }

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto& box = mailboxes[(size_t) i];
        const auto begun = box.gesturesBegun.exchange (0);
        const auto hasValue = box.valueWaiting.exchange (false);
        const auto ended = box.gesturesEnded.exchange (0);

        if (begun > 0)
        {
            const clap_event_param_gesture gesture { { sizeof (clap_event_param_gesture), 0, CLAP_CORE_EVENT_SPACE_ID,
                                                       CLAP_EVENT_PARAM_GESTURE_BEGIN, 0 },
                                                     ids[(size_t) i] };
            out->try_push (out, &gesture.header);
        }
        if (hasValue)
        {
            clap_event_param_value value {};
            value.header = { sizeof (clap_event_param_value), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            value.param_id = ids[(size_t) i];
            value.note_id = -1;
            value.port_index = -1;
            value.channel = -1;
            value.key = -1;
            value.value = toPlain (i, box.value.load());
            // A value the host could not take waits for the next call rather than vanishing.
            if (! out->try_push (out, &value.header))
            {
                box.valueWaiting.store (true);
                changesWaiting.store (true);
            }
        }
        if (ended > 0)
        {
            const clap_event_param_gesture gesture { { sizeof (clap_event_param_gesture), 0, CLAP_CORE_EVENT_SPACE_ID,
                                                       CLAP_EVENT_PARAM_GESTURE_END, 0 },
                                                     ids[(size_t) i] };
            out->try_push (out, &gesture.header);
        }
    }
}

void ClapParams::changedByPlugin (int index, float normalised) noexcept
{
    if (applyingHostChange || ! juce::isPositiveAndBelow (index, parameters.size()))
        return;
    auto& box = mailboxes[(size_t) index];
    box.value.store (normalised);
    box.valueWaiting.store (true);
    changesWaiting.store (true);
    requestFlush();
}

void ClapParams::gestureChangedByPlugin (int index, bool begins) noexcept
{
    if (! juce::isPositiveAndBelow (index, parameters.size()))
        return;
    auto& box = mailboxes[(size_t) index];
    (begins ? box.gesturesBegun : box.gesturesEnded).fetch_add (1);
    changesWaiting.store (true);
    requestFlush();
}

void ClapParams::requestFlush() noexcept
{
    // The host may not be processing; ask it for a flush call. Hosts forbid the request from
    // the audio thread, where the next process call drains the mailboxes anyway.
    if (flushRequested.exchange (true))
        return;
    if (host.params != nullptr && host.params->request_flush != nullptr
        && juce::MessageManager::existsAndIsCurrentThread())
        host.params->request_flush (host.host);
}

#include "ClapPluginInstance.h"

namespace
{
ClapParams& paramsOf (const clap_plugin* plugin) { return ClapPluginInstance::from (plugin).getParams(); }

uint32_t CLAP_ABI paramCount (const clap_plugin* p) { return paramsOf (p).count(); }

bool CLAP_ABI paramInfo (const clap_plugin* p, uint32_t index, clap_param_info* info)
{
    return info != nullptr && paramsOf (p).getInfo (index, *info);
}

bool CLAP_ABI paramValue (const clap_plugin* p, clap_id id, double* value)
{
    return value != nullptr && paramsOf (p).getValue (id, *value);
}

bool CLAP_ABI paramValueToText (const clap_plugin* p, clap_id id, double value, char* buffer, uint32_t capacity)
{
    return paramsOf (p).valueToText (id, value, buffer, capacity);
}

bool CLAP_ABI paramTextToValue (const clap_plugin* p, clap_id id, const char* text, double* value)
{
    return value != nullptr && paramsOf (p).textToValue (id, text, *value);
}

void CLAP_ABI paramFlush (const clap_plugin* p, const clap_input_events* in, const clap_output_events* out)
{
    auto& params = paramsOf (p);
    if (in != nullptr && in->size != nullptr && in->get != nullptr)
        for (uint32_t i = 0, n = in->size (in); i < n; ++i)
            if (auto* event = in->get (in, i))
                params.handleInputEvent (*event);
    params.sendPendingChanges (out);
}
} // namespace

const clap_plugin_params ClapParams::extension {
    &paramCount, &paramInfo, &paramValue, &paramValueToText, &paramTextToValue, &paramFlush,
};
