/*
 * Turns property values into the notation of a text stream and, for colours and named integers,
 * back again. Strings pass through SplitUnits, which cuts them into units that FormatTextString
 * joins into quoted runs, number codes and wrapped lines; binary data becomes hex digits in
 * braces. Named integers go through one table per property name, kept in a static map that
 * IdentTables builds on first use. RegisterIntegerIdents writes to the same map that
 * IntegerToIdent and IdentToInteger read, so added names must be registered before they are looked
 * up.
 */
#include "platform/stream/TextValues.h"

#include "platform/core/Strings.h"
#include "platform/gfx/Color.h"

#include <map>

namespace kw {

namespace {

// Counted in units, not in output characters: a #8364 or a doubled quote is one unit, so a written
// line can be longer than this.
constexpr int kLineLength = 64;
constexpr int kBytesPerLine = 32;

// One character as written: a run member of a quoted part, or a #nnn code.
struct TUnit {
    bool Quoted;
    std::string Text;
};

// Length of the valid, shortest UTF-8 sequence at s[i] and its code point; 0 if invalid.
int DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    uint32_t min = 0;
    // Leads 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 only code points
    // past 0x10FFFF. ASCII also ends in 0 here; SplitUnits handles it before calling.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        len = 2, cp = b0 & 0x1F, min = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        len = 3, cp = b0 & 0x0F, min = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        len = 4, cp = b0 & 0x07, min = 0x10000;
    else
        return 0;
    if (i + static_cast<size_t>(len) > s.size())
        return 0;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, which SplitUnits
        // writes as #8364.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800. Surrogates are
    // not valid in UTF-8 either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

std::vector<TUnit> SplitUnits(std::string_view s) {
    std::vector<TUnit> units;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        if (b < 32 || b == 127) {
            units.push_back({false, "#" + std::to_string(b)});
            ++i;
        } else if (b == '\'') {
            // Doubled because a single quote would end the quoted part; as one unit, the pair is
            // never split by a line break.
            units.push_back({true, "''"});
            ++i;
        } else if (b < 128) {
            units.push_back({true, std::string(1, s[i])});
            ++i;
        } else if (const int len = DecodeUtf8(s, i, cp)) {
            units.push_back({false, "#" + std::to_string(cp)});
            i += static_cast<size_t>(len);
        } else {
            // A byte that is not UTF-8 is kept as it is, so it reads back unchanged.
            units.push_back({true, std::string(1, s[i])});
            ++i;
        }
    }
    return units;
}

std::map<std::string, TIntegerIdents>& IdentTables() {
    static std::map<std::string, TIntegerIdents> tables = [] {
        std::map<std::string, TIntegerIdents> t;
        // crSizeAll and crSize share -22. Both names read back, but IntegerToIdent returns the
        // first match, so the order here makes it write crSizeAll.
        const TIntegerIdents cursors{
            {"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},      {"crCross", -3},
            {"crIBeam", -4},      {"crSizeNESW", -6}, {"crSizeNS", -7},     {"crSizeNWSE", -8},
            {"crSizeWE", -9},     {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},
            {"crNoDrop", -13},    {"crHSplit", -14},  {"crVSplit", -15},    {"crMultiDrag", -16},
            {"crSQLWait", -17},   {"crNo", -18},      {"crAppStart", -19},  {"crHelp", -20},
            {"crHandPoint", -21}, {"crSizeAll", -22}, {"crSize", -22},
        };
        // Keys are lower case because IdentTable lowers the property name before it searches.
        t["cursor"] = cursors;
        t["dragcursor"] = cursors;
        t["charset"] = {
            {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
            {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
            {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
            {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
            {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
            {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
            {"OEM_CHARSET", 255},
        };
        return t;
    }();
    return tables;
}

const TIntegerIdents* IdentTable(std::string_view propertyName) {
    auto& tables = IdentTables();
    auto it = tables.find(LowerCase(propertyName));
    return it == tables.end() ? nullptr : &it->second;
}

std::string Spaces(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

} // namespace

std::string FormatTextString(std::string_view s, int indent) {
    const std::vector<TUnit> units = SplitUnits(s);
    const size_t count = units.size();
    if (count == 0)
        return "''";
    const std::string newLine = "\n" + Spaces(indent + 2);
    std::string out;
    // 64 units stay on the current line; 65 start on a new one and break after the 64th.
    if (count > kLineLength)
        out += newLine;
    size_t i = 0;
    size_t lineStart = 0;
    while (i < count) {
        bool lineBreak = false;
        if (units[i].Quoted) {
            out += '\'';
            do {
                out += units[i++].Text;
            } while (i < count && units[i].Quoted && i - lineStart < kLineLength);
            out += '\'';
        } else {
            out += units[i++].Text;
        }
        lineBreak = i - lineStart >= kLineLength;
        // The plus sign joins two pieces, so none is written after the last unit.
        if (lineBreak && i < count) {
            out += " +" + newLine;
            lineStart = i;
        }
    }
    return out;
}

std::string FormatTextBinary(std::span<const uint8_t> bytes, int indent) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // 31 bytes stay on one line. 40 bytes give a row of 32 and a row of 8, each on its own line;
    // empty input gives {}.
    const bool multiLine = bytes.size() >= kBytesPerLine;
    std::string out = "{";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (multiLine && i % kBytesPerLine == 0)
            out += "\n" + Spaces(indent + 2);
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    out += '}';
    return out;
}

std::string FormatTextColor(int64_t color) {
    return ColorToString(static_cast<TColor>(color));
}

std::optional<int64_t> ParseTextColorIdent(std::string_view ident) {
    if (auto c = IdentToColor(ident))
        return *c;
    return std::nullopt;
}

void RegisterIntegerIdents(const std::string& propertyName, TIntegerIdents idents) {
    // Replaces the whole table: registering Cursor drops the built-in names for it, while
    // dragcursor keeps its own copy.
    IdentTables()[LowerCase(propertyName)] = std::move(idents);
}

std::optional<std::string> IntegerToIdent(std::string_view propertyName, int64_t value) {
    if (const TIntegerIdents* table = IdentTable(propertyName))
        for (const auto& [name, v] : *table)
            if (v == value)
                return name;
    return std::nullopt;
}

std::optional<int64_t> IdentToInteger(std::string_view propertyName, std::string_view ident) {
    if (const TIntegerIdents* table = IdentTable(propertyName))
        for (const auto& [name, v] : *table)
            if (SameText(name, ident))
                return v;
    return std::nullopt;
}

} // namespace kw
