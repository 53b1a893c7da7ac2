#pragma once
// String and file-name helpers of the platform.

#include <optional>
#include <string>
#include <string_view>

namespace kw {

// ASCII case-insensitive comparison, as names of components, properties and INI keys use.
bool SameText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// A letter or underscore, then letters, digits or underscores; letters beyond ASCII are
// UTF-8 (IsNameCodePoint).
bool IsValidIdent(std::string_view s);

std::string IntToStr(long long v);
// A plain decimal integer with an optional sign and surrounding blanks, in the range of int.
std::optional<int> TryStrToInt(std::string_view s);

// Replaces the extension (from the last dot of the last path element) or adds one.
std::string ChangeFileExt(std::string_view fileName, std::string_view ext);
// The last path element, without its directory.
std::string ExtractFileName(std::string_view fileName);
// The directory part, with its trailing '/'; empty when there is none.
std::string ExtractFilePath(std::string_view fileName);
// The extension with its dot, or empty.
std::string ExtractFileExt(std::string_view fileName);

// Full path of the running executable (or the override, which tests set; empty clears it).
std::string ApplicationExeName();
void SetApplicationExeName(const std::string& path);

} // namespace kw
