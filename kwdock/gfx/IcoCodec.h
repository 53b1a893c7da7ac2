#pragma once
// Icon files: a directory of images, each a device-independent bitmap with its AND mask
// or a PNG. Decoding picks the 32 x 32 image when there is one, else the largest.

#include "kwdock/gfx/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kw {

// The chosen image, with an alpha for every pixel. Raises EInvalidGraphic when malformed.
RgbaImage DecodeIco(std::span<const uint8_t> data);
// One image, as a 32-bit bitmap with its AND mask (sides up to 256).
std::vector<uint8_t> EncodeIco(const RgbaImage& image);

bool LooksLikeIco(std::span<const uint8_t> data);

} // namespace kw
