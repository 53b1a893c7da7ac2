#pragma once
// Clipped pixel operations on a device context, in the context's own coordinates: the
// one place where the graphics layer writes pixels, so nothing lands outside the clip. On a
// surface of a device scale above 1 a logical pixel is written as its whole block of device
// pixels; the Device... operations reach single device pixels (text drawn at its size).

#include "kwdock/core/Geometry.h"
#include "kwdock/win/DeviceContext.h"

#include <cstdint>

namespace kw {

// How a pen pixel combines with the one beneath it.
enum class TPenMode { pmCopy, pmXor, pmNot, pmNotXor, pmMerge, pmMask };

class Painter {
  public:
    explicit Painter(DeviceContext& dc);
    // Narrows the clip further to r (context coordinates).
    void IntersectClip(const TRect& r);
    // The writable rectangle in context coordinates (empty when nothing can be drawn).
    const TRect& Clip() const { return clip_; }

    bool Visible(int x, int y) const { return PtInRect(clip_, {x, y}); }
    uint32_t Get(int x, int y) const;
    void Set(int x, int y, uint32_t pixel);
    void Apply(int x, int y, uint32_t pixel, TPenMode mode);
    // Mixes `pixel` over the present one with coverage alpha (0..255).
    void Blend(int x, int y, uint32_t pixel, unsigned alpha);
    void Fill(const TRect& r, uint32_t pixel);
    // A line from (x0, y0) towards (x1, y1), the end point not drawn; a pen wider than one
    // pixel puts a width x width square centred on every point.
    void Line(int x0, int y0, int x1, int y1, uint32_t pixel, TPenMode mode, int width = 1);
    // The pixels of row y from x on, for copies of whole rows; (x, y) must lie in Clip() and
    // only the pixels up to Clip().Right may be touched. Only at scale 1.
    uint32_t* Span(int x, int y) const { return At(x, y); }

    // Device pixels per logical pixel of the surface drawn on.
    int Scale() const { return scale_; }
    // The clip in device pixels of the context: Clip() times the scale.
    TRect DeviceClip() const;
    void BlendDevice(int x, int y, uint32_t pixel, unsigned alpha);
    // The surface drawn on (for copies that must not read what they write).
    const Surface* Target() const { return dc_.surface; }

  private:
    uint32_t* At(int x, int y) const;
    uint32_t* DeviceAt(int x, int y) const;
    // Applies fn to each device pixel of the logical pixel (x, y), which lies in the clip.
    template <class Fn> void ForBlock(int x, int y, Fn&& fn);
    DeviceContext& dc_;
    int scale_ = 1;
    TRect clip_; // context coordinates; always inside the surface and the context's clip
};

uint32_t BlendPixel(uint32_t below, uint32_t above, unsigned alpha);

// Calls fn(dx, dy, sx, sy) for each pixel of `dest` inside `clip` with the pixel of
// `source` it maps to (nearest neighbour, scaling when the sizes differ). Source points
// outside `sourceBounds` are skipped. Nothing happens for a non-positive size.
template <class Fn>
void ForEachScaled(const TRect& dest, const TRect& source, const TRect& clip,
                   const TRect& sourceBounds, Fn&& fn) {
    const int64_t dw = dest.Width(), dh = dest.Height();
    const int64_t sw = source.Width(), sh = source.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    TRect part;
    if (!IntersectRect(part, dest, clip))
        return;
    for (int dy = part.Top; dy < part.Bottom; ++dy) {
        const int sy = source.Top + static_cast<int>((dy - dest.Top) * sh / dh);
        if (sy < sourceBounds.Top || sy >= sourceBounds.Bottom)
            continue;
        for (int dx = part.Left; dx < part.Right; ++dx) {
            const int sx = source.Left + static_cast<int>((dx - dest.Left) * sw / dw);
            if (sx < sourceBounds.Left || sx >= sourceBounds.Right)
                continue;
            fn(dx, dy, sx, sy);
        }
    }
}

} // namespace kw
