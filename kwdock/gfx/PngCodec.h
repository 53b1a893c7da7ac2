#pragma once
// PNG images through libpng: decoding any PNG to pixels and alpha, encoding a surface,
// and writing one to a file.

#include "kwdock/gfx/Image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kw {

bool LooksLikePng(std::span<const uint8_t> data);
// Raises EInvalidGraphic for anything libpng cannot read.
RgbaImage DecodePng(std::span<const uint8_t> data);
// With an alpha channel only when the image has one.
std::vector<uint8_t> EncodePng(const RgbaImage& image);
std::vector<uint8_t> EncodePng(const Surface& pixels);

// Writes the surface as an opaque RGB PNG file; raises EFileError when it cannot.
void SavePng(const Surface& pixels, const std::string& path);
// Reads a PNG file; EFileError when it cannot be read, EInvalidGraphic when malformed.
RgbaImage LoadPng(const std::string& path);

} // namespace kw
