#pragma once
// Frame3D: bevelled rings drawn inside a rectangle, which is shrunk past them.

#include "kwdock/core/Geometry.h"
#include "kwdock/gfx/Color.h"

namespace kw {

class TCanvas;

// Draws `width` one-pixel rings from the outside in. In a ring on (L, T, R, B) the top row
// (x = L to R-2) and the left column (y = T to B-2) take topColor; the right column
// (y = T to B-2) and the bottom row (x = L to R-1) take bottomColor, so the top-right and
// bottom-left corners are bottomColor. The pen is left at width 1 in bottomColor; rect
// ends shrunk by `width` on every side.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

} // namespace kw
