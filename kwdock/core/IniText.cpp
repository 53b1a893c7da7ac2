/*
 * Edits INI text while leaving the lines it does not touch as they were. The constructor cuts the
 * text at '\n' into lines that keep their raw characters beside a parsed kind, name and value;
 * lookups use the parsed part, and Text joins the raw parts again. An edit builds new lines
 * through ParseLine, so both parts stay in step, and sets edited_, which makes Text complete a
 * missing last line ending. SetValue does not call the Check functions, so its caller must do so
 * first.
 */
#include "kwdock/core/IniText.h"

#include <charconv>
#include <climits>

namespace kw {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters are folded, whatever the locale: "Top" matches "TOP", while other characters
// must agree byte for byte.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// A value whose outer characters would be lost on reading: surrounding blanks or a quote pair.
bool NeedsQuotes(std::string_view v) {
    if (v.empty())
        return false;
    if (IsBlank(v.front()) || IsBlank(v.back()))
        return true;
    // A value that itself has a quote pair gets a second one around it; Decode takes off the outer
    // pair and the value's own stays.
    return v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back();
}

std::string Decode(std::string_view v) {
    v = Trim(v);
    // One matching pair comes off, after the trimming, so ' x ' keeps its inner blanks. A lone
    // quote is ordinary text.
    if (v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string Encode(std::string_view v) {
    if (!NeedsQuotes(v))
        return std::string(v);
    // Appended piece by piece: a string prepended to by operator+ makes GCC 12 at -O2 warn
    // of an overlapping memcpy inside the string's insert (-Wrestrict, a false positive).
    std::string quoted;
    quoted.reserve(v.size() + 2);
    quoted += '"';
    quoted += v;
    quoted += '"';
    return quoted;
}

bool IsBlankLine(std::string_view raw) {
    if (raw.ends_with('\r'))
        raw.remove_suffix(1);
    return Trim(raw).empty();
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

TIniText::TIniText(std::string_view text) {
    if (text.starts_with(kBom)) {
        bom_ = kBom;
        text.remove_prefix(kBom.size());
    }
    finalNewline_ = text.empty() || text.back() == '\n';
    while (!text.empty()) {
        size_t end = text.find('\n');
        if (end == std::string_view::npos)
            end = text.size();
        lines_.push_back(ParseLine(std::string(text.substr(0, end))));
        text.remove_prefix(end < text.size() ? end + 1 : end);
    }
    // The first line decides for the whole text: lines built later get a '\r' when it had one.
    crlf_ = !lines_.empty() && lines_.front().Raw.ends_with('\r');
    if (!finalNewline_ && !lines_.empty())
        lines_.back().Unended = true;
}

TIniText::TLine TIniText::ParseLine(std::string raw) {
    TLine line;
    std::string_view body = raw;
    if (body.ends_with('\r'))
        body.remove_suffix(1);
    body = Trim(body);
    // Comment signs count only at the start of a line, so "a=1 ; b" has the value "1 ; b".
    if (body.empty() || body.front() == ';' || body.front() == '#') {
        // blank or comment: kept as it is
    } else if (body.front() == '[') {
        // A '[' line without ']' is not tried as a key, even with '=' in it. Text after the ']'
        // stays only in Raw.
        const size_t close = body.find(']');
        if (close != std::string_view::npos) {
            line.Kind = TLineKind::Section;
            line.Name = Trim(body.substr(1, close - 1));
        }
    } else if (const size_t eq = body.find('='); eq != std::string_view::npos) {
        line.Kind = TLineKind::Key;
        line.Name = Trim(body.substr(0, eq));
        line.Value = Decode(body.substr(eq + 1));
    }
    line.Raw = std::move(raw);
    return line;
}

TIniText::TLine TIniText::MakeLine(std::string text) const {
    if (crlf_)
        text += '\r';
    return ParseLine(std::move(text));
}

TIniText::TLine TIniText::MakeKeyLine(std::string_view key, std::string_view value) const {
    return MakeLine(std::string(key) + "=" + Encode(value));
}

// With repeated sections or keys the first match in file order wins. Keys above the first header
// belong to no section and are not found.
std::optional<std::string> TIniText::Find(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const TLine& line : lines_) {
        if (line.Kind == TLineKind::Section)
            inSection = SameName(line.Name, section);
        else if (inSection && line.Kind == TLineKind::Key && SameName(line.Name, key))
            return line.Value;
    }
    return std::nullopt;
}

bool TIniText::HasSection(std::string_view section) const {
    for (const TLine& line : lines_) {
        if (line.Kind == TLineKind::Section && SameName(line.Name, section))
            return true;
    }
    return false;
}

bool TIniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    // Pass 1: update the first occurrence of the key in any occurrence of the section, and
    // note where a new key goes: after the last key of the section's first occurrence.
    bool inSection = false;
    bool inFirst = false;
    std::optional<size_t> insertAt;
    for (size_t i = 0; i < lines_.size(); ++i) {
        TLine& line = lines_[i];
        if (line.Kind == TLineKind::Section) {
            inSection = SameName(line.Name, section);
            // Only the section's first occurrence sets insertAt. With [a], x=1, a blank line and
            // [b] at 0 to 3 it goes from 1 to 2, so a new key stands before the blank line.
            inFirst = inSection && !insertAt;
            if (inFirst)
                insertAt = i + 1;
            continue;
        }
        if (!inSection || line.Kind != TLineKind::Key)
            continue;
        if (SameName(line.Name, key)) {
            // Compared after decoding, so k="x" already holds x and the line keeps its quotes.
            if (line.Value == value)
                return false;
            // Keep the key as spelled and the spacing after '='.
            const std::string_view raw = line.Raw;
            // For "Key = old" start lands on the 'o', so "Key = " is kept and the encoded value
            // follows.
            size_t start = raw.find('=') + 1;
            while (start < raw.size() && IsBlank(raw[start]))
                ++start;
            std::string text = std::string(raw.substr(0, start)) + Encode(value);
            if (raw.ends_with('\r'))
                text += '\r';
            // ParseLine returns a fresh TLine, so this mark must be carried over by hand.
            const bool unended = line.Unended;
            line = ParseLine(std::move(text));
            line.Unended = unended;
            edited_ = true;
            return true;
        }
        if (inFirst)
            insertAt = i + 1;
    }
    // Pass 2: a new key in an existing section, or a new section at the end.
    if (insertAt) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insertAt),
                      MakeKeyLine(key, value));
        edited_ = true;
        return true;
    }
    if (!lines_.empty() && !IsBlankLine(lines_.back().Raw))
        lines_.push_back(MakeLine(""));
    std::string header = "[";
    header += section;
    header += ']';
    lines_.push_back(MakeLine(std::move(header)));
    lines_.push_back(MakeKeyLine(key, value));
    finalNewline_ = true;
    edited_ = true;
    return true;
}

bool TIniText::EraseSection(std::string_view section) {
    bool inSection = false;
    const size_t before = lines_.size();
    // inSection carries over from line to line: from a matching header up to the next other one
    // everything goes, comments and blank lines too, in each occurrence of the section.
    std::erase_if(lines_, [&](const TLine& line) {
        if (line.Kind == TLineKind::Section)
            inSection = SameName(line.Name, section);
        return inSection;
    });
    edited_ = edited_ || lines_.size() != before;
    return lines_.size() != before;
}

bool TIniText::DeleteKey(std::string_view section, std::string_view key) {
    bool inSection = false;
    const size_t before = lines_.size();
    std::erase_if(lines_, [&](const TLine& line) {
        if (line.Kind == TLineKind::Section)
            inSection = SameName(line.Name, section);
        // Repeats of the key go too; otherwise Find would turn up the next one after the delete.
        return inSection && line.Kind == TLineKind::Key && SameName(line.Name, key);
    });
    edited_ = edited_ || lines_.size() != before;
    return lines_.size() != before;
}

std::string TIniText::Text() const {
    std::string text = bom_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i].Raw;
        // An old last line without an ending may now stand before added lines. In a CRLF text it
        // gets its '\r' here and its '\n' below; unedited text skips this and comes back
        // unchanged.
        if (edited_ && crlf_ && lines_[i].Unended && !lines_[i].Raw.ends_with('\r'))
            text += '\r';
        if (i + 1 < lines_.size() || finalNewline_ || edited_)
            text += '\n';
    }
    return text;
}

std::string TIniText::CheckSectionName(std::string_view section) {
    if (HasLineBreak(section))
        return "a section name cannot hold a line break";
    // ParseLine ends the name at the first ']', so "a]b" would read back as "a".
    if (section.find(']') != std::string_view::npos)
        return "a section name cannot hold ']'";
    if (Trim(section) != section)
        return "a section name cannot begin or end with a blank";
    return {};
}

std::string TIniText::CheckKeyName(std::string_view key) {
    if (HasLineBreak(key))
        return "a key cannot hold a line break";
    // The first '=' ends the key: "a=b" set to 1 would read back as key "a" with value "b=1".
    if (key.find('=') != std::string_view::npos)
        return "a key cannot hold '='";
    if (Trim(key) != key)
        return "a key cannot begin or end with a blank";
    // Such a line would parse as a header or a comment. An empty key passes, since "=v" parses to
    // an empty name.
    if (!key.empty() && (key.front() == '[' || key.front() == ';' || key.front() == '#'))
        return "a key cannot begin with '[', ';' or '#'";
    return {};
}

std::string TIniText::CheckValue(std::string_view value) {
    if (HasLineBreak(value))
        return "a value cannot hold a line break";
    return {};
}

std::optional<int> ParseDecimalInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Only one sign was taken off, so "+-5" is refused here, as are "12x" and "1 000".
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (negative) {
        // -2147483648 has the magnitude INT_MAX + 1, which int cannot hold, so the negation is
        // done in long long before the cast.
        if (magnitude > static_cast<unsigned long long>(INT_MAX) + 1)
            return std::nullopt;
        return static_cast<int>(-static_cast<long long>(magnitude));
    }
    if (magnitude > static_cast<unsigned long long>(INT_MAX))
        return std::nullopt;
    return static_cast<int>(magnitude);
}

} // namespace kw
