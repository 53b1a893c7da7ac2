#pragma once
// DrawIconEx: draws an icon into a device context, scaled to a width and height.

#include "kwdock/gfx/Icon.h"
#include "kwdock/win/Types.h"

#include <cstdint>

namespace kw {

using HBRUSH = uintptr_t;

constexpr UINT DI_MASK = 1;   // the AND mask: black where the icon is opaque
constexpr UINT DI_IMAGE = 2;  // the colour image, opaque
constexpr UINT DI_NORMAL = 3; // the image where the icon is opaque, the rest untouched

// Width or height 0 means the icon's own. The frame index and the flicker-free brush are
// accepted and ignored (our icons have one frame and drawing never flickers). False for
// an unknown context or icon.
bool DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT frame,
                HBRUSH flickerFreeBrush, UINT flags);
bool DrawIconEx(HDC dc, int x, int y, const TIcon& icon, int width, int height, UINT frame,
                HBRUSH flickerFreeBrush, UINT flags);

} // namespace kw
