#pragma once
// How single values are spelled in a text form: strings (quoted, #nnn codes, split
// into '+' continued lines), binary blocks, colours, and integers that have names
// (cursors, font charsets).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kw {

// Text that follows "Name = " for a string on a property line indented by `indent`
// spaces: ASCII only. Printable ASCII is quoted (quotes doubled), control characters and
// other code points are #nnn (text that is not UTF-8 is first converted from the stored
// forms' code page, as the reader would); strings over 64 characters start on the next line and
// break every 64 characters with " +".
std::string FormatTextString(std::string_view s, int indent);
// "{hex}", or for 32 bytes and more one line of 64 hex digits per 32 bytes.
std::string FormatTextBinary(std::span<const uint8_t> bytes, int indent);
// A colour name (clBtnFace) when it has one, else "$00BBGGRR".
std::string FormatTextColor(int64_t color);
// A colour from a name; nullopt when the name is no colour.
std::optional<int64_t> ParseTextColorIdent(std::string_view ident);

// Names for the values of integer properties, looked up by property name, such as
// Charset (DEFAULT_CHARSET) and Cursor (crHandPoint). Registering a name again replaces
// its table.
using TIntegerIdents = std::vector<std::pair<std::string, int64_t>>;
void RegisterIntegerIdents(const std::string& propertyName, TIntegerIdents idents);
std::optional<std::string> IntegerToIdent(std::string_view propertyName, int64_t value);
std::optional<int64_t> IdentToInteger(std::string_view propertyName, std::string_view ident);

} // namespace kw
