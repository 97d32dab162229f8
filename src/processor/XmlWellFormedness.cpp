/*
 * Checks in one forward pass that a byte buffer holds a single XML document: an optional
 * byte-order mark, leading blanks and declaration, then comments and blanks around exactly one
 * root element, and nothing after it. The Scanner keeps one cursor, at, which each rule method
 * moves past what it accepts. Each method returns false at the first byte it refuses, and every
 * caller gives up at once, so the cursor's position after a failure means nothing. document()
 * fixes the order of the parts, element() walks the tree with a stack of open tag names, and
 * references, attribute values, comments and CDATA sections are checked by their own methods when
 * the cursor reaches them.
 */
#include "XmlWellFormedness.h"

#include <cstring>
#include <vector>

namespace
{
bool isBlank (unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Any byte of a multi-byte character may stand in a name: the text is known to be UTF-8, and
// JUCE's parser refuses what it does not take for a letter.
bool isNameStart (unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameCharacter (unsigned char c)
{
    // Digits, hyphens and dots may follow the first character but not start a name, so "1a" fails
    // name() while "a1" passes.
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Returns -1 for any byte that is no hexadecimal digit; reference() ends its digit loop there.
int hexDigitValue (unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Scanner
{
public:
    Scanner (const char* text, size_t size)
        : at (reinterpret_cast<const unsigned char*> (text)), end (at + size) {}

    bool document()
    {
        // A UTF-8 byte-order mark (EF BB BF) is skipped once, before the leading blanks.
        if (startsWith ("\xef\xbb\xbf"))
            at += 3;
        skipBlanks();
        // A declaration is taken only here; a later "<?" reaches startTag(), whose name() fails on
        // the "?".
        if (startsWith ("<?") && ! instruction())
            return false;
        if (! blanksAndComments() || ! element())
            return false;
        // Only blanks and comments may follow the root, so any trailing text leaves at short of
        // end and the document is refused.
        return blanksAndComments() && at == end;
    }

private:
    bool startsWith (const char* word) const
    {
        const auto length = std::strlen (word);
        // The remaining length is checked first, so memcmp never reads past end.
        return (size_t) (end - at) >= length && std::memcmp (at, word, length) == 0;
    }

    bool skipBlanks()
    {
        const auto* start = at;
        while (at < end && isBlank (*at))
            ++at;
        // Reports whether anything was skipped; startTag() uses this to require a blank before
        // each attribute.
        return at > start;
    }

    // Only characters XML allows: no control characters but tab, line feed and return.
    static bool isAllowed (unsigned char c) { return c >= 0x20 || isBlank (c); }

    bool name()
    {
        if (at == end || ! isNameStart (*at))
            return false;
        while (at < end && isNameCharacter (*at))
            ++at;
        return true;
    }

    bool instruction()
    {
        // Steps over the "<?" the caller matched; a target name such as "xml" must follow.
        at += 2;
        if (! name())
            return false;
        // The loop stops one byte short of end so at[1] stays inside the buffer; an instruction
        // with no "?>" runs out and fails.
        for (; at + 1 < end; ++at)
        {
            if (at[0] == '?' && at[1] == '>')
            {
                at += 2;
                return true;
            }
            if (! isAllowed (*at))
                return false;
        }
        return false;
    }

    // "<!--", text without "--", "-->".
    bool comment()
    {
        // Steps over the "<!--" the caller matched. The first "--" must be followed by ">", so
        // "<!-- a -- b -->" is refused.
        at += 4;
        for (; at + 1 < end; ++at)
        {
            if (at[0] == '-' && at[1] == '-')
            {
                if (at + 2 < end && at[2] == '>')
                {
                    at += 3;
                    return true;
                }
                return false;
            }
            if (! isAllowed (*at))
                return false;
        }
        return false;
    }

    bool blanksAndComments()
    {
        for (;;)
        {
            skipBlanks();
            // No further comment means success; false comes only from a malformed comment.
            if (! startsWith ("<!--"))
                return true;
            if (! comment())
                return false;
        }
    }

    // One of the five named references, or a reference to a character within Unicode that is
    // no surrogate. JUCE writes control characters as references, so those are kept.
    bool reference()
    {
        // Steps over the "&"; the named references are tried before character references.
        ++at;
        for (const char* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (named))
            {
                at += std::strlen (named);
                return true;
            }
        }

        if (at == end || *at != '#')
            return false;
        ++at;
        const bool hex = at < end && *at == 'x';
        if (hex)
            ++at;

        // JUCE's parser reads at most 8 hexadecimal or 12 decimal digits.
        const auto* digits = at;
        long long code = 0;
        // The digit limit also keeps code within long long. Extra digits are left for the ";"
        // check, so "&#x110000000;" stops after eight digits and fails because the ninth byte is
        // no ";".
        for (; at < end && at - digits < (hex ? 8 : 12); ++at)
        {
            const auto value = hex ? hexDigitValue (*at) : (*at >= '0' && *at <= '9' ? *at - '0' : -1);
            if (value < 0)
                break;
            code = code * (hex ? 16 : 10) + value;
        }

        // "&#;" and "&#x;" have no digits and fail here; "&#0;" gets past this check but fails
        // code > 0 below.
        if (at == digits || at == end || *at != ';')
            return false;
        ++at;
        // "&#55296;" is 0xD800, a surrogate, and is refused; "&#9;" (tab) passes.
        return code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    }

    bool attributeValue()
    {
        // The opening quote, single or double, is the only one that closes the value, so the other
        // kind may appear inside it.
        const auto quote = *at++;
        while (at < end && *at != quote)
        {
            if (*at == '<' || ! isAllowed (*at))
                return false;
            if (*at == '&')
            {
                if (! reference())
                    return false;
                continue;
            }
            ++at;
        }
        if (at == end)
            return false;
        ++at;
        return true;
    }

    // The start tag and its attributes, up to and including ">" or "/>".
    bool startTag (bool& isEmpty)
    {
        ++at;
        if (! name())
            return false;

        for (;;)
        {
            // separated rejects "<a b='1'c='2'>", where the second attribute follows the quote
            // with no blank.
            const bool separated = skipBlanks();
            if (startsWith ("/>"))
            {
                at += 2;
                isEmpty = true;
                return true;
            }
            if (startsWith (">"))
            {
                ++at;
                isEmpty = false;
                return true;
            }
            if (! separated || ! name())
                return false;
            skipBlanks();
            if (at == end || *at != '=')
                return false;
            ++at;
            skipBlanks();
            if (at == end || (*at != '"' && *at != '\'') || ! attributeValue())
                return false;
        }
    }

    bool cdata()
    {
        // Steps over "<![CDATA["; keeping at + 2 < end lets at[2] be read safely.
        at += 9;
        for (; at + 2 < end; ++at)
        {
            if (at[0] == ']' && at[1] == ']' && at[2] == '>')
            {
                at += 3;
                return true;
            }
            if (! isAllowed (*at))
                return false;
        }
        return false;
    }

    // The root element and everything inside it, with a stack of open names rather than
    // recursion, so a deep document cannot exhaust the stack here.
    bool element()
    {
        // Each entry points into the scanned buffer, so no name is copied; the buffer only has to
        // last for this call.
        struct Open { const unsigned char* name; size_t length; };
        std::vector<Open> open;

        if (at == end || *at != '<')
            return false;

        for (;;)
        {
            // An end tag must match the innermost open name byte for byte: "<a></b>" fails, and
            // "<a></a >" passes because blanks before ">" are skipped.
            if (startsWith ("</"))
            {
                at += 2;
                const auto* start = at;
                if (open.empty() || ! name())
                    return false;
                const auto length = (size_t) (at - start);
                if (length != open.back().length || std::memcmp (start, open.back().name, length) != 0)
                    return false;
                skipBlanks();
                if (at == end || *at != '>')
                    return false;
                ++at;
                open.pop_back();
                // Closing the root ends the walk; document() then checks what follows it.
                if (open.empty())
                    return true;
            }
            else if (startsWith ("<!--"))
            {
                // A comment or CDATA section is only taken inside the root.
                if (open.empty() || ! comment())
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (open.empty() || ! cdata())
                    return false;
            }
            else if (at < end && *at == '<')
            {
                const auto* start = at + 1;
                bool isEmpty = false;
                if (! startTag (isEmpty))
                    return false;
                if (isEmpty)
                {
                    // An empty root such as "<a/>" ends the walk at once; an empty child leaves
                    // the stack as it was.
                    if (open.empty())
                        return true;
                }
                else
                {
                    // With maxXmlDepth at 256, a 257th nested start tag is refused before it is
                    // pushed.
                    if ((int) open.size() >= maxXmlDepth)
                        return false;
                    size_t length = 0;
                    // The name is measured again from the byte after "<". startTag() already read
                    // it with name(), so the scan stops at the same byte.
                    while (isNameCharacter (start[length]))
                        ++length;
                    open.push_back ({ start, length });
                }
            }
            else if (! characterData())
            {
                return false;
            }
        }
    }

    // Text between tags: no "<" but a tag's, "&" only as a reference, no "]]>".
    bool characterData()
    {
        while (at < end && *at != '<')
        {
            if (*at == '&')
            {
                if (! reference())
                    return false;
                continue;
            }
            // "]]>" is allowed only as the end of a CDATA section, never in plain text.
            if (! isAllowed (*at) || startsWith ("]]>"))
                return false;
            ++at;
        }
        // Text that runs to the end of the buffer fails, because the root is still open there.
        return at < end;
    }

    const unsigned char* at;
    const unsigned char* const end;
};
} // namespace

bool isWellFormedXml (const char* utf8, size_t numBytes)
{
    // A null pointer is refused before a Scanner is built; an empty buffer fails in element(),
    // where at already equals end.
    return utf8 != nullptr && Scanner (utf8, numBytes).document();
}
