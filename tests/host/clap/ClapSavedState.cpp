/*
 * Reads and changes an instance's saved state as XML text. Each call saves through the state
 * extension and strips the framing with ClapStateText; loading frames the text again and hands it
 * to the state extension. loadChanged chains the two: save, edit attributes, load.
 */
#include "ClapSavedState.h"

#include "ClapStateText.h"

#include <regex>

std::optional<std::string> savedStateText (const ClapInstance& instance)
{
    auto* state = instance.extension<clap_plugin_state> (CLAP_EXT_STATE);
    MemoryOStream saved (1 << 16);
    if (state == nullptr || ! state->save (instance.plugin, &saved.stream))
        return std::nullopt;
    return ClapStateText::unframe (saved.data);
}

std::optional<std::string> storedAttribute (const ClapInstance& instance, const std::string& tag, const std::string& name)
{
    const auto xml = savedStateText (instance);
    if (! xml)
        return std::nullopt;
    // The trailing space means only an element that has attributes is found, and a longer tag that
    // merely starts with this one is skipped.
    const auto open = xml->find ("<" + tag + " ");
    if (open == std::string::npos)
        return std::nullopt;
    const auto element = xml->substr (open, xml->find ('>', open) - open);
    std::smatch match;
    // The leading whitespace keeps a longer attribute name that ends in this one from matching.
    if (! std::regex_search (element, match, std::regex ("\\s" + name + "=\"([^\"]*)\"")))
        return std::nullopt;
    return match[1].str();
}

bool loadStateText (ClapInstance& instance, const std::string& xml)
{
    auto* state = instance.extension<clap_plugin_state> (CLAP_EXT_STATE);
    MemoryIStream framed (ClapStateText::frame (xml), 1 << 16);
    if (state == nullptr || ! state->load (instance.plugin, &framed.stream))
        return false;
    // The plug-in may finish a load on the main thread, so it is served for 100 ms before the
    // caller reads anything back.
    pumpMainThread (instance, 100);
    return true;
}

bool loadChanged (ClapInstance& instance, const std::vector<StateSetting>& settings)
{
    auto xml = savedStateText (instance);
    if (! xml)
        return false;
    // A missing element stops before any load, so the instance keeps the state it had.
    for (auto& s : settings)
        if (! ClapStateText::setAttribute (*xml, s.tag, s.name, s.value))
            return false;
    return loadStateText (instance, *xml);
}
