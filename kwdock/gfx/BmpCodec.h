#pragma once
// BMP files and the device-independent bitmaps inside icon files: uncompressed 1, 4, 8,
// 16, 24 and 32 bits per pixel (and bit-field masks); writing as 24- or 32-bit.

#include "kwdock/gfx/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kw {

// A .bmp file (file header first). Raises EInvalidGraphic for anything malformed.
RgbaImage DecodeBmp(std::span<const uint8_t> data);
// The image of an icon entry: a bitmap of double height (colour rows, then the AND
// mask), giving an alpha of 0 where the mask is set, or the alpha channel of a 32-bit one.
RgbaImage DecodeIconDib(std::span<const uint8_t> data);

std::vector<uint8_t> EncodeBmp(const Surface& pixels);
// 24-bit when opaque; with an alpha, 32-bit with bit fields in a version 4 header (alpha
// mask $FF000000), which readers of the platform's bitmaps take with their alpha.
std::vector<uint8_t> EncodeBmp(const RgbaImage& image);
// A 32-bit icon image with its AND mask (set where alpha is 0).
std::vector<uint8_t> EncodeIconDib(const RgbaImage& image);

bool LooksLikeBmp(std::span<const uint8_t> data);

} // namespace kw
