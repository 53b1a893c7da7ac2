/*
 * Keeps the settings of a font and reports each real change. A setter returns early when the value
 * is already the current one; otherwise it stores it and calls Changed, which fires OnChange. Only
 * the pixel height is stored, and the point size is worked out from it in both directions. Face
 * and FaceAt ask the font engine anew on every call, so no face is kept here that could fall
 * behind the settings.
 */
#include "kwdock/gfx/Font.h"

#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/FontEngine.h"

#include <cstdlib>

namespace kw {

namespace {

const TEnumNames kPitchNames{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};
const TEnumNames kStyleNames{"TFontStyles", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};

} // namespace

const TClassInfo& TFont::StaticClass() {
    return DescribeClass<TFont>("TFont", TPersistent::StaticClass(), [](auto& b) {
        b.Int("Charset", &TFont::Charset, &TFont::SetCharset);
        b.Color("Color", &TFont::Color, &TFont::SetColor);
        b.Int("Height", &TFont::Height, &TFont::SetHeight);
        b.Str("Name", &TFont::Name, &TFont::SetName);
        b.Enum("Pitch", kPitchNames, &TFont::Pitch, &TFont::SetPitch).Default(0);
        // Height already says it; a stored form keeps only one of the two.
        b.Int("Size", &TFont::Size, &TFont::SetSize).Stored([](const TObject&) { return false; });
        b.SetOf("Style", kStyleNames, &TFont::Style, &TFont::SetStyle).Default(0);
    });
}

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const long long n = static_cast<long long>(a) * b;
    // Rounds on magnitudes and puts the sign back afterwards, so halves go away from zero on both
    // sides. MulDiv(-11, 72, 96) takes (792 + 48) / 96 = 8 and returns -8.
    const long long q = (std::llabs(n) + std::llabs(static_cast<long long>(c)) / 2) /
                        std::llabs(static_cast<long long>(c));
    return static_cast<int>((n < 0) != (c < 0) ? -q : q);
}

TFont::TFont() = default;

void TFont::SetName(const std::string& name) {
    // An empty name is ignored, so the previous typeface stays.
    if (name.empty() || name == name_)
        return;
    name_ = name;
    Changed();
}

int TFont::Size() const {
    // The sign flips because a character height is negative: -11 pixels is 8 points.
    return -MulDiv(height_, 72, PixelsPerInch);
}

void TFont::SetSize(int points) {
    SetHeight(-MulDiv(points, PixelsPerInch, 72));
}

void TFont::SetHeight(int height) {
    if (height == height_)
        return;
    height_ = height;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == charset_)
        return;
    charset_ = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == pitch_)
        return;
    pitch_ = pitch;
    Changed();
}

void TFont::Assign(const TPersistent* source) {
    const auto* font = dynamic_cast<const TFont*>(source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    if (font == this)
        return;
    const bool same = name_ == font->name_ && height_ == font->height_ && color_ == font->color_ &&
                      style_ == font->style_ && charset_ == font->charset_ &&
                      pitch_ == font->pitch_;
    if (same)
        return;
    // Written straight to the fields, not through the setters, so listeners get one call after all
    // six are in place.
    name_ = font->name_;
    height_ = font->height_;
    color_ = font->color_;
    style_ = font->style_;
    charset_ = font->charset_;
    pitch_ = font->pitch_;
    Changed();
}

SizedFont& TFont::Face() const {
    return FontEngine::Instance().Font(name_, style_, height_);
}

SizedFont& TFont::FaceAt(int scale) const {
    if (scale <= 1)
        return Face();
    // Height 0 means the engine's default and would stay 0 when multiplied, so the default face's
    // real em size is scaled instead.
    const int height = height_ != 0 ? height_ : -Face().EmPixels();
    return FontEngine::Instance().Font(name_, style_, height * scale);
}

void TFont::Changed() {
    OnChange(this);
}

} // namespace kw
