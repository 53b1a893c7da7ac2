/*
 * Finds the letter or digit a caption marks with "&" and compares typed characters with it,
 * folding ASCII case only.
 */
#include "kwdock/controls/AccessKeys.h"

namespace kw {

namespace {

char32_t Lower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

char32_t AccessKeyOf(std::string_view caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // The first single "&" decides, even when its character does not count: "&-&F" gives 0,
        // not "f".
        return IsKeyChar(caption[i + 1]) ? Lower(static_cast<unsigned char>(caption[i + 1])) : 0;
    }
    return 0;
}

bool IsAccessKey(char32_t key, std::string_view caption) {
    const char32_t own = AccessKeyOf(caption);
    return own != 0 && Lower(key) == own;
}

} // namespace kw
