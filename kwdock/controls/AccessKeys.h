#pragma once
// Access keys of captions: "&File" is reached by Alt+F. A doubled "&&" is a plain "&"
// (StripAccessMarks in Menus.h gives the caption as shown).

#include <string_view>

namespace kw {

// The caption's access key, lower-case, or 0 for none. Only letters and digits count:
// they are what a key press with Alt gives.
char32_t AccessKeyOf(std::string_view caption);
// Whether the character `key` is the caption's access key, whatever its case.
bool IsAccessKey(char32_t key, std::string_view caption);

} // namespace kw
