/*
 * Turns drawing requests in context coordinates into pixel writes on the surface. The constructor
 * fixes the clip once, as the part of the context's clip that lies on the surface, moved to
 * context coordinates. Each operation tests or cuts against that clip first and only then asks At
 * or DeviceAt for an address, because those two check nothing. Line rests on Fill for thin
 * straight copies and on Apply for the rest. Stored pixels keep their top byte zero.
 */
#include "kwdock/gfx/Painter.h"

#include "kwdock/win/PixelRuns.h"
#include "kwdock/win/ScreenOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kw {

// Without a surface the clip stays empty, and that alone keeps the other operations from following
// the null pointer.
Painter::Painter(DeviceContext& dc) : dc_(dc), scale_(dc.surface ? dc.surface->Scale() : 1) {
    TRect onSurface;
    if (!dc.surface || !IntersectRect(onSurface, dc.clip, dc.surface->Bounds())) {
        clip_ = {};
        return;
    }
    // A presenter learns where the screen's painted layer may change.
    if (dc.screenOverlay)
        detail::NoteScreenOverlayPainted(onSurface);
    // Only now do the coordinates become the context's; the overlay note above takes them on the
    // surface. With an origin X of 10, a surface span of 10 to 110 becomes 0 to 100.
    OffsetRect(onSurface, -dc.origin.X, -dc.origin.Y);
    clip_ = onSurface;
}

// The clip can only shrink during a painter's life; a wider one needs a new Painter.
void Painter::IntersectClip(const TRect& r) {
    TRect next;
    if (!IntersectRect(next, clip_, r))
        next = {};
    clip_ = next;
}

// Gives the top left device pixel of a logical pixel. At scale 2 with origin (10, 20), the point
// (3, 4) lies in row 48, column 26.
uint32_t* Painter::At(int x, int y) const {
    if (scale_ == 1)
        return dc_.surface->Row(y + dc_.origin.Y) + (x + dc_.origin.X);
    return dc_.surface->Row((y + dc_.origin.Y) * scale_) + (x + dc_.origin.X) * scale_;
}

// Here x and y are device pixels already and only the origin is scaled: at scale 2 with origin
// (10, 20), the point (3, 4) lies in row 44, column 23.
uint32_t* Painter::DeviceAt(int x, int y) const {
    return dc_.surface->Row(y + dc_.origin.Y * scale_) + (x + dc_.origin.X * scale_);
}

template <class Fn> void Painter::ForBlock(int x, int y, Fn&& fn) {
    uint32_t* row = At(x, y);
    const auto stride = static_cast<std::size_t>(dc_.surface->Stride());
    for (int j = 0; j < scale_; ++j, row += stride)
        for (int i = 0; i < scale_; ++i)
            fn(row[i]);
    SurfaceTrafficCounters().pixelsWritten += static_cast<uint64_t>(scale_) * scale_;
}

TRect Painter::DeviceClip() const {
    return {clip_.Left * scale_, clip_.Top * scale_, clip_.Right * scale_, clip_.Bottom * scale_};
}

void Painter::BlendDevice(int x, int y, uint32_t pixel, unsigned alpha) {
    if (!PtInRect(DeviceClip(), {x, y}))
        return;
    uint32_t* p = DeviceAt(x, y);
    *p = BlendPixel(*p, pixel, alpha);
    ++SurfaceTrafficCounters().pixelsWritten;
}

// Outside the clip the result is 0, which a black pixel gives too. At a higher scale only the
// block's top left device pixel is read.
uint32_t Painter::Get(int x, int y) const {
    return Visible(x, y) ? *At(x, y) & 0xFFFFFF : 0;
}

void Painter::Set(int x, int y, uint32_t pixel) {
    if (!Visible(x, y))
        return;
    if (scale_ != 1) {
        ForBlock(x, y, [&](uint32_t& p) { p = pixel & 0xFFFFFF; });
        return;
    }
    *At(x, y) = pixel & 0xFFFFFF;
    ++SurfaceTrafficCounters().pixelsWritten;
}

namespace {
void ApplyPen(uint32_t& p, uint32_t pixel, TPenMode mode) {
    switch (mode) {
    case TPenMode::pmCopy:
        p = pixel;
        break;
    case TPenMode::pmXor:
        p ^= pixel;
        break;
    case TPenMode::pmNot:
        p = ~p;
        break;
    case TPenMode::pmNotXor:
        p = ~(p ^ pixel);
        break;
    case TPenMode::pmMerge:
        p |= pixel;
        break;
    case TPenMode::pmMask:
        p &= pixel;
        break;
    }
    // Inverting sets the top byte as well, so it is cleared here for all modes: ~0 becomes
    // 0xFFFFFF.
    p &= 0xFFFFFF;
}
} // namespace

void Painter::Apply(int x, int y, uint32_t pixel, TPenMode mode) {
    if (!Visible(x, y))
        return;
    if (scale_ != 1) {
        ForBlock(x, y, [&](uint32_t& p) { ApplyPen(p, pixel, mode); });
        return;
    }
    ++SurfaceTrafficCounters().pixelsWritten;
    ApplyPen(*At(x, y), pixel, mode);
}

uint32_t BlendPixel(uint32_t below, uint32_t above, unsigned alpha) {
    // This exit also keeps 255 - alpha below from wrapping round, as alpha is unsigned.
    if (alpha >= 255)
        return above & 0xFFFFFF;
    if (alpha == 0)
        return below & 0xFFFFFF;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t b = (below >> shift) & 0xFF;
        const uint32_t a = (above >> shift) & 0xFF;
        // Adding 127 rounds to the nearest value. For 200 over 100 at alpha 128 this is (25600 +
        // 12700 + 127) / 255 = 150.
        out |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

void Painter::Blend(int x, int y, uint32_t pixel, unsigned alpha) {
    if (!Visible(x, y))
        return;
    if (scale_ != 1) {
        ForBlock(x, y, [&](uint32_t& p) { p = BlendPixel(p, pixel, alpha); });
        return;
    }
    *At(x, y) = BlendPixel(*At(x, y), pixel, alpha);
    ++SurfaceTrafficCounters().pixelsWritten;
}

void Painter::Fill(const TRect& r, uint32_t pixel) {
    TRect part;
    if (!IntersectRect(part, r, clip_))
        return;
    pixel &= 0xFFFFFF;
    if (scale_ != 1) {
        // The surface gets the rectangle in its own logical coordinates, not multiplied by the
        // scale.
        OffsetRect(part, dc_.origin.X, dc_.origin.Y);
        dc_.surface->Fill(part, pixel);
        return;
    }
    const auto count = static_cast<std::size_t>(part.Width());
    if (count == 1) {
        // A column (a frame's side): no call per pixel.
        const std::size_t stride = static_cast<std::size_t>(dc_.surface->Stride());
        SurfaceTrafficCounters().pixelsWritten += static_cast<uint64_t>(part.Height());
        uint32_t* p = At(part.Left, part.Top);
        for (int y = part.Top; y < part.Bottom; ++y, p += stride)
            *p = pixel;
        return;
    }
    for (int y = part.Top; y < part.Bottom; ++y)
        FillPixels(At(part.Left, y), count, pixel);
}

namespace {

// Cuts the segment to `box` grown by `margin` on every side (Liang-Barsky); false when
// nothing of it is left.
bool CutToBox(int& x0, int& y0, int& x1, int& y1, const TRect& box, int margin) {
    // Doubles keep the differences of far apart int coordinates from overflowing.
    const double left = double(box.Left) - margin, right = double(box.Right) + margin;
    const double top = double(box.Top) - margin, bottom = double(box.Bottom) + margin;
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge has no crossing to divide for; it is either wholly
        // outside or not limited by the edge.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // The part kept runs from t0 to t1. For x from -100000 to 100000 and a box from 0 to 100
        // with margin 2, t0 is 0.49999 and t1 is 0.50051, which gives -2 and 102.
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    // Both new ends are computed from the old start, so it is saved before x0 and y0 are
    // overwritten.
    const double sx = x0, sy = y0;
    x0 = static_cast<int>(std::lround(sx + t0 * dx));
    y0 = static_cast<int>(std::lround(sy + t0 * dy));
    x1 = static_cast<int>(std::lround(sx + t1 * dx));
    y1 = static_cast<int>(std::lround(sy + t1 * dy));
    return true;
}

} // namespace

void Painter::Line(int x0, int y0, int x1, int y1, uint32_t pixel, TPenMode mode, int width) {
    // Width 3 covers offsets -1 to 1; width 4 covers -1 to 2, the extra pixel falling right and
    // below.
    const int lo = -(width - 1) / 2;
    const int hi = lo + std::max(1, width);
    auto plot = [&](int x, int y) {
        if (width <= 1) {
            Apply(x, y, pixel, mode);
            return;
        }
        for (int yy = y + lo; yy < y + hi; ++yy)
            for (int xx = x + lo; xx < x + hi; ++xx)
                Apply(xx, yy, pixel, mode);
    };
    if (width <= 1 && mode == TPenMode::pmCopy && (x0 == x1 || y0 == y1)) {
        // Straight lines as fills: [start, end) going right or down, (end, start] otherwise.
        auto after = [](int v) { return Saturate(int64_t{v} + 1); };
        // From 2 to 5 this fills 2, 3, 4; from 5 to 2 it fills 3, 4, 5. Equal ends give an empty
        // rectangle, just as the loop below draws nothing for them.
        const int left = x0 <= x1 ? x0 : after(x1), right = x0 <= x1 ? x1 : after(x0);
        const int top = y0 <= y1 ? y0 : after(y1), bottom = y0 <= y1 ? y1 : after(y0);
        if (y0 == y1)
            Fill({left, y0, right, after(y0)}, pixel);
        else
            Fill({x0, top, after(x0), bottom}, pixel);
        return;
    }
    // A line far longer than any surface (a scaled picture can ask for one) is first cut to
    // the clip, widened by the pen, so that it takes no more steps than the clip is wide.
    constexpr int64_t kLongLine = 1 << 16;
    // The margin puts a cut end outside the clip by more than the pen reaches, so the cut and the
    // undrawn end point do not show.
    if (std::max(std::abs(int64_t{x1} - x0), std::abs(int64_t{y1} - y0)) > kLongLine &&
        !CutToBox(x0, y0, x1, y1, clip_, std::max(1, width) + 1))
        return;
    // Bresenham, stopping before the end point.
    const int64_t dx = std::abs(int64_t{x1} - x0), sx = x0 < x1 ? 1 : -1;
    const int64_t dy = -std::abs(int64_t{y1} - y0), sy = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        plot(x, y);
        // Taken once, because the first test changes err before the second. From (0, 0) to (4, 2)
        // the points are (0, 0), (1, 1), (2, 1) and (3, 2).
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace kw
