#pragma once
// A rectangle of 32-bit pixels (0x00BBGGRR, the TColor byte order) that windows,
// bitmaps and the screen paint into. A surface may hold `Scale()` × `Scale()` device pixels
// for each of its logical pixels (a window on a HiDPI display): sizes, points and
// rectangles are logical, and rows are device rows.

#include "kwdock/core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace kw {

// Bytes of pixels that surfaces allocated and copied, and pixels drawn (filled, copied,
// blended, inverted), since the last reset, for benchmarks that report what an operation
// moved.
struct SurfaceTraffic {
    uint64_t allocatedBytes = 0;
    uint64_t copiedBytes = 0;
    uint64_t pixelsWritten = 0;
};
namespace detail {
extern SurfaceTraffic surfaceTraffic; // counted inline by the pixel loops
}
inline SurfaceTraffic& SurfaceTrafficCounters() {
    return detail::surfaceTraffic;
}

namespace detail {
// Leaves new elements unset: a surface writes each pixel it allocates once, with wide
// stores, where a vector would first store a value a pixel at a time.
template <class T> struct UnsetAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UnsetAllocator<U>; };
    UnsetAllocator() = default;
    template <class U> UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelStorage = std::vector<uint32_t, UnsetAllocator<uint32_t>>;
} // namespace detail

class Surface {
  public:
    // The most pixels a surface holds (256 MB); a larger one is an EOutOfResources.
    static constexpr std::size_t kMaxPixels = std::size_t{1} << 26;

    // The most device pixels per logical pixel in each direction.
    static constexpr int kMaxScale = 4;

    Surface() = default;
    Surface(int width, int height, uint32_t fill = 0, int scale = 1);
    // Copies hold the pixels only, not the spare capacity.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    // The logical size.
    int Width() const { return width_ / scale_; }
    int Height() const { return height_ / scale_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    TRect Bounds() const { return {0, 0, Width(), Height()}; }
    int Scale() const { return scale_; }
    // The size in device pixels: the logical size times the scale.
    int DeviceWidth() const { return width_; }
    int DeviceHeight() const { return height_; }

    // Resizes, keeping the pixels that stay inside where they are; new pixels take `fill`.
    // The storage grows geometrically and is kept when the surface shrinks a little, so a
    // step of a pixel costs what it exposes, not the whole area.
    void Resize(int width, int height, uint32_t fill = 0);

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
    // Out-of-range reads give 0 and writes are ignored. A logical pixel reads as its
    // top-left device pixel and is written whole.
    uint32_t Pixel(int x, int y) const {
        return Contains(x, y) ? pixels_[Index(x * scale_, y * scale_)] : 0;
    }
    void SetPixel(int x, int y, uint32_t c) {
        if (!Contains(x, y))
            return;
        if (scale_ == 1)
            pixels_[Index(x, y)] = c;
        else
            FillDevice({x * scale_, y * scale_, (x + 1) * scale_, (y + 1) * scale_}, c);
    }
    uint32_t DevicePixel(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ ? pixels_[Index(x, y)] : 0;
    }
    // Fills the part of r inside the surface (right and bottom edges excluded).
    void Fill(const TRect& r, uint32_t c);
    void Fill(uint32_t c) { Fill(Bounds(), c); }
    // The same in device pixels.
    void FillDevice(const TRect& r, uint32_t c);
    // Copies src's rectangle `from` to (x, y), clipped to this surface; a source of another
    // scale is scaled to this one (nearest device pixel).
    void Blit(const Surface& src, const TRect& from, int x, int y);
    // This surface's pixels at `scale`, each device pixel the nearest of this one.
    Surface Scaled(int scale) const;

    // Device row y's DeviceWidth() pixels; rows lie `Stride()` pixels apart.
    uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
    const uint32_t* Row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * stride_;
    }
    int Stride() const { return stride_; }

    // Same size and the same pixels.
    friend bool operator==(const Surface& a, const Surface& b);

  private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * stride_ + x; }
    int CapacityRows() const {
        return stride_ > 0 ? static_cast<int>(pixels_.size() / stride_) : 0;
    }
    void Reallocate(int stride, int rows, uint32_t fill);

    int width_ = 0;               // device pixels, a multiple of scale_
    int height_ = 0;              // device pixels, a multiple of scale_
    int scale_ = 1;               // 1 .. kMaxScale
    int stride_ = 0;              // >= width_
    detail::PixelStorage pixels_; // stride_ * (rows of capacity >= height_); only the first
                                  // width_ pixels of each of the first height_ rows are set
};

} // namespace kw
