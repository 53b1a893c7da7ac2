/*
 * Draws pixels, filled rectangles and lines on a device context's surface. Coordinates and the
 * clip are both relative to the context's origin, which At adds only when it forms an address. The
 * constructor limits the clip to the surface and IntersectClip can only shrink it, so clipping
 * also keeps writes within the surface's memory. Stored pixels keep just their low 24 bits.
 */
#include "platform/gfx/Painter.h"

#include <algorithm>
#include <cstdlib>

namespace kw {

Painter::Painter(DeviceContext& dc) : dc_(dc) {
    TRect onSurface;
    if (!dc.surface || !IntersectRect(onSurface, dc.clip, dc.surface->Bounds())) {
        clip_ = {};
        return;
    }
    // The context's clip is in surface coordinates and is moved here into the caller's. With the
    // origin at x = 10, a clip of 0 to 100 becomes -10 to 90.
    OffsetRect(onSurface, -dc.origin.X, -dc.origin.Y);
    clip_ = onSurface;
}

void Painter::IntersectClip(const TRect& r) {
    TRect next;
    if (!IntersectRect(next, clip_, r))
        next = {};
    clip_ = next;
}

// Checks nothing: the caller must have clipped the point first, as it may lie outside the surface
// or there may be no surface.
uint32_t* Painter::At(int x, int y) const {
    return dc_.surface->Row(y + dc_.origin.Y) + (x + dc_.origin.X);
}

uint32_t Painter::Get(int x, int y) const {
    return Visible(x, y) ? *At(x, y) & 0xFFFFFF : 0;
}

void Painter::Set(int x, int y, uint32_t pixel) {
    if (Visible(x, y))
        *At(x, y) = pixel & 0xFFFFFF;
}

void Painter::Apply(int x, int y, uint32_t pixel, TPenMode mode) {
    if (!Visible(x, y))
        return;
    uint32_t& p = *At(x, y);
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
    // Inverting modes set the top byte as well, so it is cleared for every mode.
    p &= 0xFFFFFF;
}

uint32_t BlendPixel(uint32_t below, uint32_t above, unsigned alpha) {
    if (alpha >= 255)
        return above & 0xFFFFFF;
    if (alpha == 0)
        return below & 0xFFFFFF;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t b = (below >> shift) & 0xFF;
        const uint32_t a = (above >> shift) & 0xFF;
        // Adding 127 rounds to nearest. For a = 200, b = 100 and alpha = 130 the sum is 38500, and
        // 38627 / 255 gives 151 where plain division would give 150.
        out |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

void Painter::Blend(int x, int y, uint32_t pixel, unsigned alpha) {
    if (Visible(x, y))
        *At(x, y) = BlendPixel(*At(x, y), pixel, alpha);
}

void Painter::Fill(const TRect& r, uint32_t pixel) {
    TRect part;
    if (!IntersectRect(part, r, clip_))
        return;
    pixel &= 0xFFFFFF;
    for (int y = part.Top; y < part.Bottom; ++y) {
        uint32_t* row = At(part.Left, y);
        std::fill(row, row + part.Width(), pixel);
    }
}

void Painter::Line(int x0, int y0, int x1, int y1, uint32_t pixel, TPenMode mode, int width) {
    // Offsets of the square drawn at each step, hi excluded. Width 3 covers -1 to 1; width 2
    // covers 0 and 1, so an even width leans right and down.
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
        const int left = x0 <= x1 ? x0 : x1 + 1, right = x0 <= x1 ? x1 : x0 + 1;
        // From y = 5 to y = 2 this gives top 3 and bottom 6: rows 5, 4 and 3 are painted and the
        // end row 2 is not, as in the loop below.
        const int top = y0 <= y1 ? y0 : y1 + 1, bottom = y0 <= y1 ? y1 : y0 + 1;
        if (y0 == y1)
            Fill({left, y0, right, y0 + 1}, pixel);
        else
            Fill({x0, top, x0 + 1, bottom}, pixel);
        return;
    }
    // Bresenham, stopping before the end point.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is negative, so err balances the steps on both axes, and one round may take both for a
    // diagonal move. From (0,0) to (3,1) err starts at 2 and the points drawn are (0,0), (1,0) and
    // (2,1).
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        plot(x, y);
        const int e2 = 2 * err;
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
