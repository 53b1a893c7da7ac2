/*
 * Turns colours into pixels and into text and back. Named colours go through one table, searched
 * in order in both directions; what has no name is written as hexadecimal and read as hexadecimal
 * or decimal. System colours keep their index in stored text and are looked up only when a pixel
 * is needed.
 */
#include "kwdock/gfx/Color.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/win/SysColors.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace kw {

namespace {

struct NamedColor {
    TColor value;
    std::string_view name;
};

// The length must equal the number of entries. One too many would add an entry with value 0 and an
// empty name, and IdentToColor would then read an empty string as black.
constexpr std::array<NamedColor, 52> kNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
}};

// Folds ASCII letters only, so the result does not depend on the locale.
bool SameIdent(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

TColor ColorToRGB(TColor color) {
    // A set high bit makes the value negative: clBtnFace is $8000000F and asks for index 15.
    // clNone and clDefault are positive and pass through.
    if (color < 0)
        return static_cast<TColor>(GetSysColor(color & 0xFF));
    return color;
}

uint32_t ColorToPixel(TColor color) {
    // The mask also cuts colours that are not system ones: clNone becomes $FFFFFF and clDefault 0,
    // so callers must test for those two beforehand.
    return static_cast<uint32_t>(ColorToRGB(color)) & 0xFFFFFF;
}

std::optional<std::string> ColorToIdent(TColor color) {
    for (const auto& n : kNames)
        if (n.value == color)
            return std::string(n.name);
    return std::nullopt;
}

std::optional<TColor> IdentToColor(std::string_view ident) {
    for (const auto& n : kNames)
        if (SameIdent(n.name, ident))
            return n.value;
    return std::nullopt;
}

std::string ColorToString(TColor color) {
    if (auto name = ColorToIdent(color))
        return *name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%.8X", static_cast<unsigned>(color));
    return buf;
}

TColor StringToColor(std::string_view text) {
    if (auto named = IdentToColor(text))
        return *named;
    std::string_view digits = text;
    int base = 10;
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    if (!digits.empty() && digits.front() == '$') {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Hexadecimal may use all 32 bits, so that "$8000000F" reads back as clBtnFace. Decimal keeps
    // to the signed range, which reaches one further below zero.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    const bool fits = value <= limit;
    // Comparing end refuses trailing characters as in "12x"; the empty test catches a lone "$" or
    // "-". A sign before hexadecimal is refused too.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || !fits ||
        (negative && base == 16))
        throw EConvertError("'" + std::string(text) + "' is not a valid colour value");
    const auto bits = static_cast<uint32_t>(value);
    // Negated as unsigned, since -2147483648 has no positive counterpart in 32 signed bits. For
    // "-1", 0 - 1 wraps to $FFFFFFFF, which is -1.
    return negative ? static_cast<TColor>(0u - bits) : static_cast<TColor>(bits);
}

} // namespace kw
