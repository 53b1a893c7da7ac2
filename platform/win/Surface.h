#pragma once
// A rectangle of 32-bit pixels (0x00BBGGRR, the TColor byte order) that windows,
// bitmaps and the screen paint into.

#include "platform/core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kw {

class Surface {
  public:
    // The most pixels a surface holds (256 MB); a larger one is an EOutOfResources.
    static constexpr std::size_t kMaxPixels = std::size_t{1} << 26;

    Surface() = default;
    Surface(int width, int height, uint32_t fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    TRect Bounds() const { return {0, 0, width_, height_}; }

    // Resizes, keeping the pixels that stay inside; new pixels take `fill`.
    void Resize(int width, int height, uint32_t fill = 0);

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Out-of-range reads give 0 and writes are ignored.
    uint32_t Pixel(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : 0; }
    void SetPixel(int x, int y, uint32_t c) {
        if (Contains(x, y))
            pixels_[Index(x, y)] = c;
    }
    // Fills the part of r inside the surface (right and bottom edges excluded).
    void Fill(const TRect& r, uint32_t c);
    void Fill(uint32_t c) { Fill(Bounds(), c); }
    // Copies src's rectangle `from` to (x, y), clipped to this surface.
    void Blit(const Surface& src, const TRect& from, int x, int y);

    uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const uint32_t* Row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

    friend bool operator==(const Surface&, const Surface&) = default;

  private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

} // namespace kw
