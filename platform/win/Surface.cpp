/*
 * Keeps the pixels of a surface in one vector, row after row, and sizes, fills and copies them.
 * The constructor and Resize clamp negative sizes to zero and get their buffer from
 * AllocatePixels, which reports a size it cannot provide as EOutOfResources. Fill and Blit clip to
 * the bounds first, because Row checks nothing itself.
 */
#include "platform/win/Surface.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <new>
#include <string>

namespace kw {

namespace {

// The pixels of a surface of the given size, or a clear error when there would be too many
// to hold (or memory runs out).
std::vector<uint32_t> AllocatePixels(int width, int height, uint32_t fill) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const auto tooLarge = [&] {
        return EOutOfResources("A surface of " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels cannot be allocated");
    };
    if (count > Surface::kMaxPixels)
        throw tooLarge();
    try {
        return std::vector<uint32_t>(count, fill);
    } catch (const std::bad_alloc&) {
        throw tooLarge();
    }
}

} // namespace

Surface::Surface(int width, int height, uint32_t fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(AllocatePixels(width_, height_, fill)) {}

void Surface::Resize(int width, int height, uint32_t fill) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_)
        return;
    // Allocated before any member changes, so a throw leaves the surface as it was.
    std::vector<uint32_t> next = AllocatePixels(width, height, fill);
    for (int y = 0; y < std::min(height, height_); ++y)
        std::copy_n(Row(y), std::min(width, width_), next.data() + static_cast<size_t>(y) * width);
    // Until here Row used the old width_ to find the source rows, so the members change only after
    // the copy.
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
}

void Surface::Fill(const TRect& r, uint32_t c) {
    TRect clip;
    if (!IntersectRect(clip, r, Bounds()))
        return;
    for (int y = clip.Top; y < clip.Bottom; ++y)
        std::fill(Row(y) + clip.Left, Row(y) + clip.Right, c);
}

void Surface::Blit(const Surface& src, const TRect& from, int x, int y) {
    TRect s;
    if (!IntersectRect(s, from, src.Bounds()))
        return;
    // Cutting the source's left or top moves the target by as much: from.Left -5 with x 10 gives
    // s.Left 0 and x 15.
    x += s.Left - from.Left;
    y += s.Top - from.Top;
    TRect d;
    if (!IntersectRect(d, kw::Bounds(x, y, s.Width(), s.Height()), Bounds()))
        return;
    const int sx = s.Left + (d.Left - x);
    const int sy = s.Top + (d.Top - y);
    for (int row = 0; row < d.Height(); ++row)
        std::copy_n(src.Row(sy + row) + sx, d.Width(), Row(d.Top + row) + d.Left);
}

} // namespace kw
