#pragma once
// TJPEGImage: a JPEG picture. It keeps the JPEG file it was read from and writes that back
// unchanged; one assigned from a bitmap is encoded once. In stored forms its stream is a
// 4-byte length and the JPEG file, as the platform's IDE writes it.

#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Graphic.h"

#include <vector>

namespace kw {

class TJPEGImage : public TGraphic {
    KW_CLASS(TJPEGImage, TGraphic)

  public:
    TJPEGImage();
    ~TJPEGImage() override;

    bool Empty() const override { return bitmap_.Empty(); }
    int Width() const override { return bitmap_.Width(); }
    int Height() const override { return bitmap_.Height(); }
    // The decoded pixels.
    const Surface& Pixels() const { return bitmap_.Pixels(); }
    // 1..100, used when a bitmap is assigned.
    int CompressionQuality() const { return quality_; }
    void SetCompressionQuality(int quality) { quality_ = quality; }

    void Draw(TCanvas& canvas, const TRect& r) const override;
    // A JPEG file.
    void LoadFromBytes(std::span<const uint8_t> data) override;
    std::vector<uint8_t> SaveToBytes() const override { return jpeg_; }
    // A length and the JPEG file (a file without the length is read too).
    void ReadData(std::span<const uint8_t> data) override;
    std::vector<uint8_t> WriteData() const override { return WithLength(jpeg_); }
    std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TJPEGImage>(); }

    // Another JPEG image as it is, or a bitmap's pixels encoded; none empties it.
    void Assign(const TPersistent* source) override;

  private:
    std::vector<uint8_t> jpeg_; // the file; empty when there is no image
    TBitmap bitmap_;            // its pixels, for drawing
    int quality_ = 90;
};

} // namespace kw
