#pragma once
// TFont: the typeface, size, colour and style that text is drawn with. Height is in
// pixels (negative: the character height, the usual form); Size is in points at 96 dpi.

#include "kwdock/core/Events.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/FontStyle.h"

#include <string>

namespace kw {

class SizedFont;

class TFont : public TPersistent {
    KW_CLASS(TFont, TPersistent)

  public:
    static constexpr int PixelsPerInch = 96;

    TFont();

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int Size() const;
    void SetSize(int points);
    int Height() const { return height_; }
    void SetHeight(int height);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);

    // A TFont source copies every setting, with one OnChange when anything differs.
    void Assign(const TPersistent* source) override;

    // The rendered face for the present settings (cached by the font engine).
    SizedFont& Face() const;
    // The face for drawing at a device scale: the same font at `scale` times its size.
    SizedFont& FaceAt(int scale) const;

    TNotifyEvent OnChange;

  protected:
    virtual void Changed();

  private:
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
};

// Rounds a * b / c to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c);

} // namespace kw
