#pragma once

#include <cstddef>

// Whether UTF-8 text is one well-formed XML document of the kind our writers make: an optional
// declaration, one root element, comments and blanks around it. JUCE's parser repairs much of what
// is not XML on its own (a "<" inside an attribute value, a cut-off or mismatched end tag, an
// attribute without quotes) and hands back part of a damaged document as if it were whole; a
// reader of outside text asks this first.
//
// Refused beyond the XML rules: document types (their entities can read files and recurse), any
// processing instruction but a leading one (JUCE's parser can take minutes over them), entity
// references other than the five named ones and character references, and nesting deeper than
// maxXmlDepth (JUCE's parser recurses once per level). Blanks before the declaration are allowed:
// pasted text often starts with some.
bool isWellFormedXml (const char* utf8, size_t numBytes);

constexpr int maxXmlDepth = 256;
