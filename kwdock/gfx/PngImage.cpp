/*
 * Describes the PNG graphic classes to the class system, with TPngImage derived from TBitmap and
 * the other two from TPngImage, and moves their contents to and from PNG bytes through the codec.
 */
#include "kwdock/gfx/PngImage.h"

#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/GraphicError.h"
#include "kwdock/gfx/PngCodec.h"

namespace kw {

const TClassInfo& TPngImage::StaticClass() {
    return DescribeClass<TPngImage>("TPngImage", TBitmap::StaticClass(), [](auto&) {});
}

const TClassInfo& TPNGObject::StaticClass() {
    return DescribeClass<TPNGObject>("TPNGObject", TPngImage::StaticClass(), [](auto&) {});
}

const TClassInfo& TPortableNetworkGraphic::StaticClass() {
    return DescribeClass<TPortableNetworkGraphic>("TPortableNetworkGraphic",
                                                  TPngImage::StaticClass(), [](auto&) {});
}

std::vector<uint8_t> TPngImage::SaveToBytes() const {
    if (Empty())
        return {};
    return EncodePng(Image());
}

void TPngImage::ReadData(std::span<const uint8_t> data) {
    std::span<const uint8_t> file = data;
    // The signature decides the layout: data that starts with it is used whole, otherwise the part
    // after a length prefix is tried and must carry the signature itself.
    if (!LooksLikePng(data))
        if (auto after = AfterLength(data))
            file = *after;
    if (!LooksLikePng(file))
        throw EInvalidGraphic("PNG image data is not valid: no PNG signature");
    LoadFromBytes(file);
}

} // namespace kw
