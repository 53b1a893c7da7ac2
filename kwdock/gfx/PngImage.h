#pragma once
// The PNG graphics that stored forms name: TPngImage and TPNGObject (a PNG file right
// after the class name) and TPortableNetworkGraphic (a 4-byte length, then the PNG).
// They are bitmaps that keep their alpha and write PNG.

#include "kwdock/gfx/Bitmap.h"

namespace kw {

class TPngImage : public TBitmap {
    KW_CLASS(TPngImage, TBitmap)

  public:
    std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TPngImage>(); }
    std::vector<uint8_t> SaveToBytes() const override;
    // The PNG file, with or without a length before it.
    void ReadData(std::span<const uint8_t> data) override;
    std::vector<uint8_t> WriteData() const override { return SaveToBytes(); }
};

class TPNGObject : public TPngImage {
    KW_CLASS(TPNGObject, TPngImage)

  public:
    std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TPNGObject>(); }
};

class TPortableNetworkGraphic : public TPngImage {
    KW_CLASS(TPortableNetworkGraphic, TPngImage)

  public:
    std::unique_ptr<TGraphic> NewEmpty() const override {
        return std::make_unique<TPortableNetworkGraphic>();
    }
    std::vector<uint8_t> WriteData() const override { return WithLength(SaveToBytes()); }
};

} // namespace kw
