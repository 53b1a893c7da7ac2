/*
 * Spells property values the way a text form writes them, and maps named integers in both
 * directions. A string is first cut into units that already hold their written form; these are
 * then joined into quoted runs and # codes, with lines broken by unit count. Binary data goes
 * straight to hex digits, and colours are handed to the colour functions. The integer names sit in
 * one process-wide map keyed by lower-cased property name, which registration changes and both
 * lookups read. Line breaks come out as a bare line feed, which the text writer replaces with the
 * file's own line end.
 */
#include "kwdock/stream/TextValues.h"

#include "kwdock/core/Strings.h"
#include "kwdock/core/Utf8.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/stream/CodePage.h"

#include <map>

namespace kw {

namespace {

// Counted in units, not output characters: a doubled quote or a surrogate pair is one unit, so a
// written line can be longer than this.
constexpr int kLineLength = 64;
constexpr int kBytesPerLine = 32;

// One character as written: a run member of a quoted part, or a #nnn code.
struct TUnit {
    bool Quoted;
    std::string Text;
};

std::vector<TUnit> SplitUnits(std::string_view text) {
    // Text that is not UTF-8 is taken as the reader would take it: from the code page.
    const std::string converted =
        IsValidUtf8(text) ? std::string() : CodePageToUtf8(text, StoredFormCodePage());
    // For valid UTF-8 the view stays on the caller's text; otherwise it points into converted,
    // which must live until the loop ends.
    const std::string_view s = converted.empty() ? text : std::string_view(converted);
    std::vector<TUnit> units;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        // A line feed comes out as #10, so the only raw line breaks in the result are those the
        // formatter puts between lines.
        if (b < 32 || b == 127) {
            units.push_back({false, "#" + std::to_string(b)});
            ++i;
        } else if (b == '\'') {
            units.push_back({true, "''"});
            ++i;
        } else if (b < 128) {
            units.push_back({true, std::string(1, s[i])});
            ++i;
        } else if (const size_t len = ReadUtf8(s, i, cp)) {
            // Beyond 16 bits as a surrogate pair, which 16-bit readers take as well.
            if (cp >= 0x10000)
                units.push_back({false, "#" + std::to_string(0xD800 + ((cp - 0x10000) >> 10)) +
                                            "#" +
                                            std::to_string(0xDC00 + ((cp - 0x10000) & 0x3FF))});
            else
                units.push_back({false, "#" + std::to_string(cp)});
            // The whole sequence is one unit, even as a pair: U+1F600 leaves 0xF600 after the
            // subtraction, which gives 0xD83D and 0xDE00, written #55357#56832.
            i += len;
        } else {
            // Only a code page's undefined bytes are left; they were replaced above.
            units.push_back({false, "#65533"});
            ++i;
        }
    }
    return units;
}

std::map<std::string, TIntegerIdents>& IdentTables() {
    // Built on the first call, so a registration made during static initialisation elsewhere still
    // finds the default tables in place.
    static std::map<std::string, TIntegerIdents> tables = [] {
        std::map<std::string, TIntegerIdents> t;
        // Order matters where a value has two names: writing takes the first match, so -22 becomes
        // crSizeAll, while crSize still reads as -22.
        const TIntegerIdents cursors{
            {"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},      {"crCross", -3},
            {"crIBeam", -4},      {"crSizeNESW", -6}, {"crSizeNS", -7},     {"crSizeNWSE", -8},
            {"crSizeWE", -9},     {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},
            {"crNoDrop", -13},    {"crHSplit", -14},  {"crVSplit", -15},    {"crMultiDrag", -16},
            {"crSQLWait", -17},   {"crNo", -18},      {"crAppStart", -19},  {"crHelp", -20},
            {"crHandPoint", -21}, {"crSizeAll", -22}, {"crSize", -22},
        };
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
    // The whole name is the key: Cursor finds cursor, but a dotted path such as Font.Charset finds
    // no built-in table.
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
    if (count > kLineLength)
        out += newLine;
    size_t i = 0;
    size_t lineStart = 0;
    while (i < count) {
        bool lineBreak = false;
        if (units[i].Quoted) {
            out += '\'';
            // The run shares the line's limit with any codes before it, as the count starts at
            // lineStart and not at the opening quote.
            do {
                out += units[i++].Text;
            } while (i < count && units[i].Quoted && i - lineStart < kLineLength);
            out += '\'';
        } else {
            out += units[i++].Text;
        }
        lineBreak = i - lineStart >= kLineLength;
        // Testing i against count avoids a trailing + after a full last line: 130 units give lines
        // of 64, 64 and 2, while exactly 64 give no break.
        if (lineBreak && i < count) {
            out += " +" + newLine;
            lineStart = i;
        }
    }
    return out;
}

std::string FormatTextBinary(std::span<const uint8_t> bytes, int indent) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const bool multiLine = bytes.size() >= kBytesPerLine;
    std::string out = "{";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Also true at i = 0, so the digits start below the opening brace: 33 bytes give a line of
        // 64 digits and one of 2, the closing brace directly after.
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
