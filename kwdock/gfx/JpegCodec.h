#pragma once
// JPEG images through libjpeg: decoding baseline and progressive files (grey, RGB, CMYK)
// to pixels, and encoding a surface.

#include "kwdock/gfx/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kw {

bool LooksLikeJpeg(std::span<const uint8_t> data);
// Raises EInvalidGraphic for anything libjpeg cannot read, or a size beyond the limits.
RgbaImage DecodeJpeg(std::span<const uint8_t> data);
// Quality 1..100.
std::vector<uint8_t> EncodeJpeg(const Surface& pixels, int quality = 90);

} // namespace kw
