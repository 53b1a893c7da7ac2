#pragma once
// TBitmap: a picture of pixels with a canvas of its own; reads BMP and PNG, writes BMP
// (PNG for a file of an image with alpha). In stored forms it is "Data": a 4-byte length
// and a BMP file, as the platform's IDE writes a bitmap (Glyph.Data, Bitmap.Data).

#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/Graphic.h"
#include "kwdock/gfx/Image.h"

#include <memory>

namespace kw {

enum class TTransparentMode : uint8_t { tmAuto, tmFixed };
using enum TTransparentMode;

class TBitmap : public TGraphic {
    KW_CLASS(TBitmap, TGraphic)

  public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    bool Empty() const override { return image_.pixels.Empty(); }
    int Width() const override { return image_.pixels.Width(); }
    int Height() const override { return image_.pixels.Height(); }
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    // Keeps the pixels that stay inside; new ones are white.
    void SetSize(int width, int height);

    // Drawing on it changes its pixels; OnChange is not told of each stroke.
    TCanvas& Canvas();
    const Surface& Pixels() const { return image_.pixels; }
    Surface& Pixels() { return image_.pixels; }
    // Per-pixel alpha of an image loaded with transparency (PNG); empty when opaque.
    const std::vector<uint8_t>& Alpha() const { return image_.alpha; }

    // The colour treated as transparent: the bottom-left pixel's colour unless fixed.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode);
    // Whether Draw leaves the transparent colour's pixels out.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    void Draw(TCanvas& canvas, const TRect& r) const override;
    // Draws as with Transparent set, whatever it is: the transparent colour left out.
    void DrawTransparent(TCanvas& canvas, const TRect& r) const;
    void LoadFromBytes(std::span<const uint8_t> data) override;
    std::vector<uint8_t> SaveToBytes() const override;
    std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TBitmap>(); }
    // A length and a BMP file (or PNG); without the length, the project's older layout.
    void ReadData(std::span<const uint8_t> data) override;
    // A length and a BMP file: 24-bit, or 32-bit with the alpha of an image that has one.
    std::vector<uint8_t> WriteData() const override;

    // Another bitmap's image and transparency settings; none empties this one.
    void Assign(const TPersistent* source) override;
    // Part of another bitmap (its pixels and alpha inside `area`, clipped to it) with its
    // transparency settings.
    void AssignArea(const TBitmap& source, const TRect& area);

  protected:
    const RgbaImage& Image() const { return image_; }
    void SetImage(RgbaImage image);

  private:
    void SyncCanvasClip();
    void DrawKeyed(TCanvas& canvas, const TRect& r, bool keyed) const;

    RgbaImage image_;
    std::unique_ptr<TCanvas> canvas_; // made on first use, draws on image_.pixels
    TColor transparentColor_ = clNone;
    TTransparentMode transparentMode_ = tmAuto;
    bool transparent_ = false;
};

} // namespace kw
