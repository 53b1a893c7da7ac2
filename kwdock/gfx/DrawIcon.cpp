/*
 * Draws an icon by pairing each visible target pixel with a source pixel and combining them as the
 * flags ask; the handle version looks the icon up and passes it on.
 */
#include "kwdock/gfx/DrawIcon.h"

#include "kwdock/gfx/Painter.h"

namespace kw {

bool DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT frame,
                HBRUSH flickerFreeBrush, UINT flags) {
    const TIcon* found = FindIcon(icon);
    return found && DrawIconEx(dc, x, y, *found, width, height, frame, flickerFreeBrush, flags);
}

bool DrawIconEx(HDC dc, int x, int y, const TIcon& icon, int width, int height, UINT, HBRUSH,
                UINT flags) {
    DeviceContext* ctx = GetDeviceContext(dc);
    if (!ctx)
        return false;
    // An empty icon or flags without either drawing bit count as success with nothing drawn.
    if (icon.Empty() || (flags & DI_NORMAL) == 0)
        return true;
    const RgbaImage& img = icon.Image();
    if (width == 0)
        width = icon.Width();
    if (height == 0)
        height = icon.Height();
    Painter p(*ctx);
    const TRect source = img.pixels.Bounds();
    const bool mask = flags & DI_MASK, image = flags & DI_IMAGE;
    ForEachScaled(Bounds(x, y, width, height), source, p.Clip(), source,
                  [&](int dx, int dy, int sx, int sy) {
                      const uint8_t a = img.Alpha(sx, sy);
                      const uint32_t px = img.pixels.Pixel(sx, sy);
                      // Only the combined mode mixes by alpha. At alpha 128 it blends about half
                      // and half, the image alone overwrites with the full colour, and the mask
                      // alone writes black.
                      if (mask && image)
                          p.Blend(dx, dy, px, a);
                      else if (image)
                          p.Set(dx, dy, px);
                      else if (a != 0)
                          p.Set(dx, dy, 0);
                  });
    return true;
}

} // namespace kw
