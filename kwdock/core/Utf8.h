#pragma once
// UTF-8 helpers: checking and decoding sequences, and which code points beyond ASCII count
// as letters in names (component names generated from field names carry them).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

// Length of the valid, shortest-form UTF-8 sequence of two to four bytes at s[i], with
// its code point in `cp`; 0 when there is none there (ASCII included).
size_t ReadUtf8(std::string_view s, size_t i, uint32_t& cp);
// Whether the whole text is valid UTF-8.
bool IsValidUtf8(std::string_view s);
// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, uint32_t codePoint);

// A code point beyond ASCII that may stand in a name: letters of any script, leaving out
// the Latin-1 signs, spaces, general and CJK punctuation and the byte order mark.
bool IsNameCodePoint(uint32_t cp);
// Length of such a code point's sequence at s[i]; 0 when there is none.
size_t NameLetterLength(std::string_view s, size_t i);

} // namespace kw
