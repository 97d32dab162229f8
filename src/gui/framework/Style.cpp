/*
 * Serves colours from the process-wide Style. A "Colours" entry is either a literal colour or a
 * "$NAME" reference. getColour resolves references through schemeColours, the scheme applied last.
 * getStateColour reads the scheme named in an instance's state directly from the tree. References
 * that no scheme answers fall back to fixed values.
 */
#include "gui/framework/Style.h"

#include "gui/framework/SharedInstance.h"

#include "music/StyleIdentifiers.h"

namespace
{
// Colours for scheme references that no scheme resolves. The two lookups differ only in
// PLAYBUTTON: getStateColour reads attributes in lower case, so it never finds "playButton".
juce::String fallbackForGetColour (const juce::String& schemeKey)
{
    if (schemeKey == "PRIMARY")    return "FFE29453";
    if (schemeKey == "PLAYBUTTON") return "FF888888";
    if (schemeKey == "DARK")       return "FF262626";
    if (schemeKey == "LIGHT")      return "FFE6E6E6";
    if (schemeKey == "BLACK")      return "FF000000";
    if (schemeKey == "WHITE")      return "FFFFFFFF";
    return "FF888888";
}

juce::String fallbackForGetStateColour (const juce::String& schemeKey)
{
    if (schemeKey == "PLAYBUTTON") return "FFE29453";
    return fallbackForGetColour (schemeKey);
}
} // namespace

std::shared_ptr<Style> Style::getInstance()
{
    return getSharedInstance<Style>();
}

juce::Colour Style::getColour (const juce::Identifier& key) const
{
    const auto text = tree.getChildWithName (IDs::Colours).getProperty (key).toString();

    // A value without "$" is parsed directly as a colour string.
    if (! text.startsWith ("$"))
        return juce::Colour::fromString (text);

    // Upper-cased to match the keys that loadColourScheme stores: "$primary" and "$PRIMARY" both
    // look up "PRIMARY".
    const auto schemeKey = text.substring (1).toUpperCase();
    const auto resolved = schemeColours.contains (schemeKey) ? schemeColours[schemeKey]
                                                             : fallbackForGetColour (schemeKey);

    // References are followed only one level deep. A scheme value that is itself a reference
    // yields a fixed colour.
    if (resolved.startsWith ("$"))
        return juce::Colour (0xffff00ff);

    return juce::Colour::fromString (resolved);
}

juce::Colour Style::getStateColour (const juce::AudioProcessorValueTreeState& state,
                                    const juce::String& key)
{
    // The instance's own scheme name decides here, with "BurntOrange" used when the property is
    // absent.
    const auto schemeName = state.state.getProperty (IDs::colourScheme, "BurntOrange").toString();

    const auto style = getInstance();
    const auto text = key.isEmpty() ? juce::String()
                                    : style->tree.getChildWithName (IDs::Colours)
                                                 .getProperty (juce::Identifier (key)).toString();

    if (! text.startsWith ("$"))
        return juce::Colour::fromString (text);

    // The key is kept as written. Only the scheme lookup below is lower-cased, so the fallback
    // only matches upper-case references.
    const auto schemeKey = text.substring (1);

    if (schemeName.isNotEmpty() && schemeKey.isNotEmpty())
    {
        const auto scheme = style->tree.getChildWithName (IDs::ColourSchemes)
                                       .getChildWithName (juce::Identifier (schemeName));
        if (scheme.isValid())
        {
            // An empty or missing attribute falls through to the fallback.
            const auto value = scheme.getProperty (juce::Identifier (schemeKey.toLowerCase())).toString();
            if (value.isNotEmpty())
                return juce::Colour::fromString (value);
        }
    }

    return juce::Colour::fromString (fallbackForGetStateColour (schemeKey));
}

void Style::setColourScheme (const juce::String& schemeName)
{
    const auto schemes = tree.getChildWithName (IDs::ColourSchemes);
    // A missing schemes section, or an empty or unknown name, returns early, leaving schemeColours
    // as it was.
    if (! schemes.isValid() || schemeName.isEmpty())
        return;

    const auto scheme = schemes.getChildWithName (juce::Identifier (schemeName));
    if (! scheme.isValid())
        return;

    loadColourScheme (scheme);
}

void Style::loadColourScheme (const juce::ValueTree& scheme)
{
    // Cleared first, so keys from the previous scheme do not linger.
    schemeColours.clear();

    for (int i = 0; i < scheme.getNumProperties(); ++i)
    {
        const auto name = scheme.getPropertyName (i);
        schemeColours.set (name.toString().toUpperCase(), scheme.getProperty (name).toString());
    }
}
