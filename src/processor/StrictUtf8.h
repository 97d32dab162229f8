#pragma once

#include <cstddef>

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no stray or missing continuation bytes. JUCE's own check lets overlong forms such as
// C0 AC through, and its string code then reads past the end of the buffer; every text from
// outside (host states, preset files, pasted text, host parameter texts) passes this first.
bool isStrictUtf8 (const char* text, size_t numBytes);
