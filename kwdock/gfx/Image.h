#pragma once
// A decoded image: pixels plus, for images with transparency, a coverage per pixel.

#include "kwdock/win/Surface.h"

#include <cstdint>
#include <vector>

namespace kw {

struct RgbaImage {
    Surface pixels;
    std::vector<uint8_t> alpha; // empty: opaque; else one entry per pixel, 255 opaque

    uint8_t Alpha(int x, int y) const {
        return alpha.empty() ? 255 : alpha[static_cast<size_t>(y) * pixels.Width() + x];
    }
};

// Largest width or height a decoder accepts, and largest pixel count, so that a hostile
// header cannot ask for an absurd allocation.
constexpr int kMaxImageSide = 1 << 15;
constexpr int64_t kMaxImagePixels = int64_t{1} << 26;

} // namespace kw
