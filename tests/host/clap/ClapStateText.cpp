/*
 * Converts between the plug-in's state blob and its XML text: a 32-bit magic word, a 32-bit
 * little-endian length, the text, then a zero byte. setAttribute edits only the opening tag of the
 * first matching element, so the helpers in ClapSavedState can change one setting and frame the
 * result again.
 */
#include "ClapStateText.h"

#include <cstdint>
#include <cstring>
#include <regex>

namespace ClapStateText
{
namespace
{
// Compared with the blob's first four bytes, read little-endian.
constexpr uint32_t magic = 0x21324356;

uint32_t readLittleEndian (const unsigned char* p)
{
    // Byte 0 is the lowest, so the value does not depend on the machine's byte order.
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}

void writeLittleEndian (std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back ((unsigned char) (v >> (8 * i)));
}
} // namespace

std::optional<std::string> unframe (const std::vector<unsigned char>& blob)
{
    // 9 bytes is the smallest frame: magic, length and the closing zero around empty text.
    if (blob.size() < 9 || readLittleEndian (blob.data()) != magic)
        return std::nullopt;
    const auto length = readLittleEndian (blob.data() + 4);
    // Demands room for the text and one byte after it; a length of 5 needs at least 14 bytes.
    // Bytes beyond that are ignored.
    if (8 + (size_t) length + 1 > blob.size())
        return std::nullopt;
    return std::string (reinterpret_cast<const char*> (blob.data() + 8), length);
}

std::vector<unsigned char> frame (const std::string& xml)
{
    std::vector<unsigned char> blob;
    writeLittleEndian (blob, magic);
    writeLittleEndian (blob, (uint32_t) xml.size());
    blob.insert (blob.end(), xml.begin(), xml.end());
    blob.push_back (0);
    return blob;
}

bool setAttribute (std::string& xml, const std::string& tag, const std::string& name, const std::string& value)
{
    const auto open = xml.find ("<" + tag);
    if (open == std::string::npos)
        return false;
    const auto close = xml.find ('>', open);
    if (close == std::string::npos)
        return false;

    auto element = xml.substr (open, close - open);
    const std::regex existing ("\\s" + name + "=\"[^\"]*\"");
    const auto replacement = " " + name + "=\"" + value + "\"";
    // Only the first match inside the opening tag is rewritten.
    if (std::regex_search (element, existing))
        element = std::regex_replace (element, existing, replacement, std::regex_constants::format_first_only);
    else
    {
        // For a self-closing tag such as <A/ the slash is taken off and put back after the new
        // attribute, giving <A n="v"/.
        const auto selfClosing = ! element.empty() && element.back() == '/';
        if (selfClosing)
            element.pop_back();
        element += replacement + (selfClosing ? "/" : "");
    }
    // Replaces only the text before '>', so the rest of the document keeps its offsets after the
    // tag.
    xml.replace (open, close - open, element);
    return true;
}
} // namespace ClapStateText
