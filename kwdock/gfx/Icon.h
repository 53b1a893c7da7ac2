#pragma once
// TIcon: an image with a mask (or alpha) whose transparent parts leave what is beneath;
// its Handle is what DrawIconEx takes. Reads and writes icon files; one that was read is
// written back as it was, all its images included. In stored forms its stream is the
// icon file, as the platform's IDE writes it.

#include "kwdock/gfx/Graphic.h"
#include "kwdock/gfx/Image.h"

namespace kw {

// Icon handles are small integers, never reused; 0 is none.
using HICON = uintptr_t;

class TIcon : public TGraphic {
    KW_CLASS(TIcon, TGraphic)

  public:
    TIcon();
    ~TIcon() override;

    bool Empty() const override { return image_.pixels.Empty(); }
    int Width() const override { return image_.pixels.Width(); }
    int Height() const override { return image_.pixels.Height(); }

    // The handle of this icon (made on first use, valid until it is destroyed).
    HICON Handle() const;
    // The colour image and one alpha per pixel (0 where the mask makes it transparent).
    const RgbaImage& Image() const { return image_; }
    // Replaces the image; an alpha left empty means fully opaque.
    void SetImage(RgbaImage image);

    void Draw(TCanvas& canvas, const TRect& r) const override;
    void LoadFromBytes(std::span<const uint8_t> data) override;
    std::vector<uint8_t> SaveToBytes() const override;
    std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TIcon>(); }
    // The icon file; one with a 4-byte length before it is read too.
    void ReadData(std::span<const uint8_t> data) override;

    void Assign(const TPersistent* source) override;

  private:
    RgbaImage image_;           // alpha has one entry per pixel
    std::vector<uint8_t> file_; // the icon file it was read from, until the image changes
    mutable HICON handle_ = 0;
};

// The icon behind a handle, or nullptr once it is destroyed.
const TIcon* FindIcon(HICON icon);

} // namespace kw
