/*
 * Builds JSON values in memory and writes them as indented text. A TJson holds storage for every
 * kind of value, and type_ decides which part WriteTo reads; nested values are written by
 * recursion one level deeper. Object members sit in a vector, so they come out in the order they
 * were added. JsonQuote handles both keys and strings and lets through multi-byte characters that
 * Utf8Length accepts.
 */
#include "tools/Json.h"

namespace kw {

namespace {

void AppendIndent(std::string& out, int indent) {
    out.append(static_cast<size_t>(indent) * 2, ' ');
}

// Length of a well-formed UTF-8 sequence starting at s[i], or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 would lie beyond
    // U+10FFFF, so none of them counts as a lead byte.
    if (b >= 0xC2 && b <= 0xDF)
        len = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        len = 3;
    else if (b >= 0xF0 && b <= 0xF4)
        len = 4;
    else
        return 0;
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    return len;
}

} // namespace

// The reference points into items_, so a later Push to the same array may invalidate it. The
// value's type is not changed: start from Array().
TJson& TJson::Push(TJson value) {
    items_.push_back(std::move(value));
    return items_.back();
}

// A repeated key keeps its first place and gets the new value. The search is linear, which suits
// objects with few members. As with Push, the reference may not outlast the next new key.
TJson& TJson::Set(std::string key, TJson value) {
    for (auto& [k, v] : members_)
        if (k == key) {
            v = std::move(value);
            return v;
        }
    members_.emplace_back(std::move(key), std::move(value));
    return members_.back().second;
}

const TJson* TJson::Find(std::string_view key) const {
    for (const auto& [k, v] : members_)
        if (k == key)
            return &v;
    return nullptr;
}

std::string TJson::Write() const {
    std::string out;
    WriteTo(out, 0);
    out += '\n';
    return out;
}

// The caller has already indented the line this value starts on; indent serves the lines inside
// and the closing bracket. An element at level 0 is thus set in by two spaces, and its own
// elements by four.
void TJson::WriteTo(std::string& out, int indent) const {
    switch (type_) {
    case Type::Null:
        out += "null";
        return;
    case Type::Bool:
        out += bool_ ? "true" : "false";
        return;
    case Type::Int:
        out += std::to_string(int_);
        return;
    case Type::String:
        out += JsonQuote(string_);
        return;
    case Type::Array:
        if (items_.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < items_.size(); ++i) {
            AppendIndent(out, indent + 1);
            items_[i].WriteTo(out, indent + 1);
            out += i + 1 < items_.size() ? ",\n" : "\n";
        }
        AppendIndent(out, indent);
        out += ']';
        return;
    case Type::Object:
        if (members_.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (size_t i = 0; i < members_.size(); ++i) {
            AppendIndent(out, indent + 1);
            out += JsonQuote(members_[i].first);
            out += ": ";
            members_[i].second.WriteTo(out, indent + 1);
            out += i + 1 < members_.size() ? ",\n" : "\n";
        }
        AppendIndent(out, indent);
        out += '}';
        return;
    }
}

std::string JsonQuote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else if (b >= 0x80) {
            // A whole character is copied at once, and continue skips the ++i below, which would
            // pass over one byte too many.
            if (const size_t len = Utf8Length(text, i)) {
                out.append(text.substr(i, len));
                i += len;
                continue;
            }
            // A stray byte: kept visible as the Latin-1 character of that value.
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += static_cast<char>(b);
        }
        ++i;
    }
    out += '"';
    return out;
}

} // namespace kw
