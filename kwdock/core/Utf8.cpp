/*
 * Decodes, checks and writes UTF-8 and decides which characters beyond ASCII may stand in names.
 * ReadUtf8 does the decoding for both IsValidUtf8 and NameLetterLength. A length of 0 is its one
 * failure signal, and plain ASCII gives it too, so callers deal with bytes below 0x80 themselves.
 */
#include "kwdock/core/Utf8.h"

namespace kw {

size_t ReadUtf8(std::string_view s, size_t i, uint32_t& cp) {
    if (i >= s.size())
        return 0;
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    uint32_t min = 0;
    uint32_t v = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards would exceed 0x10FFFF, so no
    // branch takes them.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        len = 2, v = b0 & 0x1F, min = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        len = 3, v = b0 & 0x0F, min = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        len = 4, v = b0 & 0x07, min = 0x10000;
    else
        return 0;
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        v = (v << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, such as E0 80 80 (0, below 0x800), and surrogates; `cp` is left
    // untouched on failure.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    cp = v;
    return len;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        uint32_t cp = 0;
        const size_t len = ReadUtf8(s, i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

// Expects a valid code point, since nothing is checked here; 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsNameCodePoint(uint32_t cp) {
    if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7)
        return cp == 0xAA || cp == 0xB5 || cp == 0xBA; // the Latin-1 letters among the signs
    if (cp >= 0x2000 && cp <= 0x206F)                  // general punctuation and spaces
        return false;
    if (cp >= 0x3000 && cp <= 0x3003) // ideographic space and full stops
        return false;
    if (cp >= 0xFF01 && cp <= 0xFF0F) // full-width punctuation
        return false;
    return cp != 0xFEFF;
}

size_t NameLetterLength(std::string_view s, size_t i) {
    uint32_t cp = 0;
    const size_t len = ReadUtf8(s, i, cp);
    return len && IsNameCodePoint(cp) ? len : 0;
}

} // namespace kw
