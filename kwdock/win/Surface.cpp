#include "kwdock/win/Surface.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/win/PixelRuns.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

namespace kw {

namespace {

// The pixels of a surface of the given size, or a clear error when there would be too many
// to hold (or memory runs out).
detail::PixelStorage AllocatePixels(int width, int height, uint32_t fill) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const auto tooLarge = [&] {
        return EOutOfResources("A surface of " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels cannot be allocated");
    };
    if (count > Surface::kMaxPixels)
        throw tooLarge();
    detail::PixelStorage pixels;
    try {
        pixels.resize(count);
    } catch (const std::bad_alloc&) {
        throw tooLarge();
    }
    FillPixels(pixels.data(), count, fill);
    return pixels;
}

// Rows a multiple of 512 bytes long put the pixels of a column into a few cache sets (at
// 4 KB, the width of a 1,024-pixel screen, into one), so a vertical line thrashes them:
// such rows get a cache line more.
int PaddedStride(int width) {
    return width >= 128 && width % 128 == 0 && width <= INT32_MAX - 16 ? width + 16 : width;
}

} // namespace

SurfaceTraffic detail::surfaceTraffic;

Surface::Surface(int width, int height, uint32_t fill, int scale)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      scale_(std::clamp(scale, 1, kMaxScale)) {
    if (scale_ > 1) {
        // The device size stays within what the coordinates hold.
        width_ = static_cast<int>(std::min<int64_t>(int64_t{width_} * scale_, INT32_MAX / 2));
        height_ = static_cast<int>(std::min<int64_t>(int64_t{height_} * scale_, INT32_MAX / 2));
        width_ -= width_ % scale_;
        height_ -= height_ % scale_;
    }
    stride_ = PaddedStride(width_);
    pixels_ = AllocatePixels(stride_, height_, fill);
    SurfaceTrafficCounters().allocatedBytes += pixels_.size() * sizeof(uint32_t);
}

Surface::Surface(const Surface& other)
    : width_(other.width_), height_(other.height_), scale_(other.scale_),
      stride_(PaddedStride(other.width_)), pixels_(static_cast<size_t>(stride_) * other.height_) {
    SurfaceTrafficCounters().allocatedBytes += pixels_.size() * sizeof(uint32_t);
    SurfaceTrafficCounters().copiedBytes +=
        static_cast<uint64_t>(width_) * height_ * sizeof(uint32_t);
    for (int y = 0; y < height_; ++y)
        std::copy_n(other.Row(y), width_, Row(y));
}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        Surface copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Surface::Surface(Surface&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      scale_(std::exchange(other.scale_, 1)), stride_(std::exchange(other.stride_, 0)),
      pixels_(std::move(other.pixels_)) {
    other.pixels_.clear();
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        scale_ = std::exchange(other.scale_, 1);
        stride_ = std::exchange(other.stride_, 0);
        pixels_ = std::move(other.pixels_);
        other.pixels_.clear();
    }
    return *this;
}

bool operator==(const Surface& a, const Surface& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_ || a.scale_ != b.scale_)
        return false;
    for (int y = 0; y < a.height_; ++y)
        if (!std::equal(a.Row(y), a.Row(y) + a.width_, b.Row(y)))
            return false;
    return true;
}

void Surface::Reallocate(int stride, int rows, uint32_t fill) {
    stride = PaddedStride(stride);
    detail::PixelStorage next = AllocatePixels(stride, rows, fill);
    SurfaceTrafficCounters().allocatedBytes += next.size() * sizeof(uint32_t);
    const int keepRows = std::min(rows, height_);
    const int keepColumns = std::min(stride, width_);
    for (int y = 0; y < keepRows; ++y)
        std::copy_n(Row(y), keepColumns, next.data() + static_cast<size_t>(y) * stride);
    SurfaceTrafficCounters().copiedBytes +=
        static_cast<uint64_t>(keepRows) * keepColumns * sizeof(uint32_t);
    pixels_ = std::move(next);
    stride_ = stride;
}

void Surface::Resize(int width, int height, uint32_t fill) {
    width =
        static_cast<int>(std::min<int64_t>(int64_t{std::max(0, width)} * scale_, INT32_MAX / 2));
    height =
        static_cast<int>(std::min<int64_t>(int64_t{std::max(0, height)} * scale_, INT32_MAX / 2));
    width -= width % scale_;
    height -= height % scale_;
    if (width == width_ && height == height_)
        return;
    const auto area = [](int w, int h) { return static_cast<uint64_t>(w) * h; };
    if (width > stride_ || height > CapacityRows()) {
        // Grow by half again in the direction that ran out, so that steps of a pixel
        // reallocate rarely.
        const auto grown = [](int needed, int have) {
            if (needed <= have)
                return have;
            const int64_t more = static_cast<int64_t>(have) + have / 2;
            return static_cast<int>(std::clamp<int64_t>(more, needed, INT32_MAX));
        };
        int stride = grown(width, stride_);
        int rows = grown(height, CapacityRows());
        if (area(stride, rows) > kMaxPixels) {
            stride = width;
            rows = height;
        }
        Reallocate(stride, rows, fill);
    } else if (area(width, height) * 4 < area(stride_, CapacityRows())) {
        // Far smaller than the storage: give the memory back.
        Reallocate(width, height, fill);
    }
    // What comes into view takes the fill: the new part of the kept rows, then new rows.
    const int keptRows = std::min(height, height_);
    if (width > width_)
        for (int y = 0; y < keptRows; ++y)
            FillPixels(Row(y) + width_, static_cast<std::size_t>(width - width_), fill);
    for (int y = keptRows; y < height; ++y)
        FillPixels(Row(y), static_cast<std::size_t>(width), fill);
    width_ = width;
    height_ = height;
}

void Surface::Fill(const TRect& r, uint32_t c) {
    if (scale_ == 1) {
        FillDevice(r, c);
        return;
    }
    TRect clip;
    if (!IntersectRect(clip, r, Bounds()))
        return;
    FillDevice({clip.Left * scale_, clip.Top * scale_, clip.Right * scale_, clip.Bottom * scale_},
               c);
}

void Surface::FillDevice(const TRect& r, uint32_t c) {
    TRect clip;
    if (!IntersectRect(clip, r, {0, 0, width_, height_}))
        return;
    const auto count = static_cast<std::size_t>(clip.Width());
    for (int y = clip.Top; y < clip.Bottom; ++y)
        FillPixels(Row(y) + clip.Left, count, c);
}

namespace {

// Where a copy of src's rectangle `from` to (x, y) lands, in logical pixels: the part of
// the destination `to` and the source's top-left corner for it; false when nothing lands.
bool ClipCopy(const TRect& srcBounds, const TRect& from, int x, int y, const TRect& dstBounds,
              TRect& to, TPoint& source) {
    TRect s;
    if (!IntersectRect(s, from, srcBounds))
        return false;
    x += s.Left - from.Left;
    y += s.Top - from.Top;
    if (!IntersectRect(to, kw::Bounds(x, y, s.Width(), s.Height()), dstBounds))
        return false;
    source = {s.Left + (to.Left - x), s.Top + (to.Top - y)};
    return true;
}

} // namespace

void Surface::Blit(const Surface& src, const TRect& from, int x, int y) {
    TRect d;
    TPoint s;
    if (!ClipCopy(src.Bounds(), from, x, y, Bounds(), d, s))
        return;
    const int k = scale_;
    if (src.scale_ != k) {
        // Each device pixel of the destination takes the source's device pixel under its
        // position in logical coordinates.
        const int j = src.scale_;
        const int64_t sx0 = int64_t{s.X} * j, sy0 = int64_t{s.Y} * j;
        for (int dy = 0; dy < d.Height() * k; ++dy) {
            const uint32_t* in = src.Row(static_cast<int>(sy0 + int64_t{dy} * j / k));
            uint32_t* out = Row(d.Top * k + dy) + d.Left * k;
            for (int dx = 0; dx < d.Width() * k; ++dx)
                out[dx] = in[sx0 + int64_t{dx} * j / k];
        }
    } else {
        const int w = d.Width() * k;
        for (int row = 0; row < d.Height() * k; ++row)
            std::copy_n(src.Row(s.Y * k + row) + s.X * k, w, Row(d.Top * k + row) + d.Left * k);
    }
    SurfaceTrafficCounters().pixelsWritten += static_cast<uint64_t>(d.Width()) * d.Height() * k * k;
}

Surface Surface::Scaled(int scale) const {
    Surface out(Width(), Height(), 0, scale);
    out.Blit(*this, Bounds(), 0, 0);
    return out;
}

} // namespace kw
