#pragma once

#include <optional>
#include <string>
#include <vector>

// The plug-in's state blob as text: JUCE's XML framing ("VC2!", 32-bit length, text, zero byte)
// taken apart and put together again, so a test host can change settings that are not
// parameters the way a saved project would carry them.
namespace ClapStateText
{
std::optional<std::string> unframe (const std::vector<unsigned char>& blob);
std::vector<unsigned char> frame (const std::string& xml);

// Sets (or adds) an attribute on the first element with the given tag. False when there is none.
bool setAttribute (std::string& xml, const std::string& tag, const std::string& name, const std::string& value);
} // namespace ClapStateText
