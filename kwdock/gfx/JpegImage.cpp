/*
 * Pairs a JPEG file with its decoded pixels and keeps the two in step: loading, assigning and
 * clearing replace both and then call Changed. Drawing uses the bitmap, while saving returns the
 * file bytes without encoding again.
 */
#include "kwdock/gfx/JpegImage.h"

#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/GraphicError.h"
#include "kwdock/gfx/JpegCodec.h"

namespace kw {

const TClassInfo& TJPEGImage::StaticClass() {
    return DescribeClass<TJPEGImage>("TJPEGImage", TGraphic::StaticClass(), [](auto&) {});
}

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Draw(TCanvas& canvas, const TRect& r) const {
    bitmap_.Draw(canvas, r);
}

void TJPEGImage::LoadFromBytes(std::span<const uint8_t> data) {
    // Decoding comes first: a bad file throws here, before either member is touched.
    RgbaImage image = DecodeJpeg(data);
    jpeg_.assign(data.begin(), data.end());
    bitmap_.Pixels() = std::move(image.pixels);
    Changed();
}

void TJPEGImage::ReadData(std::span<const uint8_t> data) {
    if (LooksLikeJpeg(data))
        return LoadFromBytes(data);
    const auto file = AfterLength(data);
    if (!file)
        throw EInvalidGraphic("JPEG image data is not valid: a 4-byte length and a JPEG file "
                              "expected");
    // WriteData stores an empty picture as four zero bytes, which arrive here as an empty span;
    // decoding that would raise.
    if (file->empty()) {
        Assign(nullptr);
        return;
    }
    LoadFromBytes(*file);
}

void TJPEGImage::Assign(const TPersistent* source) {
    if (!source) {
        jpeg_.clear();
        bitmap_.Assign(nullptr);
        Changed();
        return;
    }
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(source)) {
        if (jpeg == this)
            return;
        jpeg_ = jpeg->jpeg_;
        bitmap_.Pixels() = jpeg->bitmap_.Pixels();
        quality_ = jpeg->quality_;
        Changed();
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        if (bitmap->Empty())
            return Assign(nullptr);
        // quality_ takes effect here only; changing it later does not re-encode jpeg_. Encoding
        // and decoding both finish before a member changes, so a failure in either keeps the old
        // picture.
        std::vector<uint8_t> encoded = EncodeJpeg(bitmap->Pixels(), quality_);
        // What is drawn is what a reader of the file gets.
        RgbaImage decoded = DecodeJpeg(encoded);
        jpeg_ = std::move(encoded);
        bitmap_.Pixels() = std::move(decoded.pixels);
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

} // namespace kw
