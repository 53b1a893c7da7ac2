#pragma once
// The code page of stored-form strings that are not UTF-8: older forms carry the raw
// bytes of the code page they were written in. The reader converts such text with iconv
// so that every string in memory is UTF-8.

#include <string>
#include <string_view>

namespace kw {

// "cp1252" unless the application sets another.
std::string StoredFormCodePage();
// Any name iconv knows ("GBK", "cp1256", "ISO-8859-2", ...); EConvertError for one it
// does not, leaving the code page as it was.
void SetStoredFormCodePage(const std::string& name);

// `bytes` from `codePage` to UTF-8; a byte (or sequence) the code page does not define
// becomes U+FFFD. EConvertError when iconv does not know the code page.
std::string CodePageToUtf8(std::string_view bytes, const std::string& codePage);

} // namespace kw
