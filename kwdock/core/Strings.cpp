/*
 * Compares and converts text, checks identifiers, parses integers and splits file names, mostly as
 * functions without state. The exception is the executable's path, where an override held for the
 * whole process takes precedence over what the system reports. Paths are split at '/' only.
 */
#include "kwdock/core/Strings.h"

#include "kwdock/core/Utf8.h"

#include <cctype>
#include <climits>
#include <filesystem>
#include <system_error>

namespace kw {

namespace {
char Lower(char c) {
    // Goes through unsigned char because tolower is undefined for negative values other than EOF,
    // which bytes beyond ASCII can be where char is signed.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string& ExeOverride() {
    static std::string path;
    return path;
}
} // namespace

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = Upper(c);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = Lower(c);
    return r;
}

bool IsValidIdent(std::string_view s) {
    if (s.empty())
        return false;
    auto alpha = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    // The step varies, as a letter beyond ASCII spans several bytes. A digit passes only after the
    // first position: "a1" is valid, "1a" is not.
    for (size_t i = 0; i < s.size();) {
        if (alpha(s[i]) || (i > 0 && s[i] >= '0' && s[i] <= '9')) {
            ++i;
        } else if (const size_t len = NameLetterLength(s, i)) {
            i += len;
        } else {
            return false;
        }
    }
    return true;
}

std::string IntToStr(long long v) {
    return std::to_string(v);
}

std::optional<int> TryStrToInt(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    s = s.substr(b, e - b);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        // Checked at each digit, so `v` cannot overflow however long the input is. The bound is
        // one above INT_MAX to let the digits of "-2147483648" through.
        if (v > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    // Turns away 2147483648 without a minus sign, which the loop let pass.
    if (v > INT_MAX || v < INT_MIN)
        return std::nullopt;
    return static_cast<int>(v);
}

std::string ChangeFileExt(std::string_view fileName, std::string_view ext) {
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    // A dot before the last slash belongs to a directory: "conf.d/main" has no extension, so
    // ".ini" is appended and gives "conf.d/main.ini".
    const bool hasExt =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    std::string r(hasExt ? fileName.substr(0, dot) : fileName);
    r += ext;
    return r;
}

std::string ExtractFileName(std::string_view fileName) {
    const size_t slash = fileName.find_last_of('/');
    return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

std::string ExtractFilePath(std::string_view fileName) {
    const size_t slash = fileName.find_last_of('/');
    return slash == std::string_view::npos ? std::string()
                                           : std::string(fileName.substr(0, slash + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
    const std::string name = ExtractFileName(fileName);
    // Searches the bare name, so dots in directories don't count. A name such as ".profile" is all
    // extension.
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ApplicationExeName() {
    if (!ExeOverride().empty())
        return ExeOverride();
    std::error_code ec;
    // Linux's link to the running program. With the error code a failed read gives an empty name
    // instead of an exception.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

void SetApplicationExeName(const std::string& path) {
    ExeOverride() = path;
}

} // namespace kw
