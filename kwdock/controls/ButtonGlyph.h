#pragma once
// Glyph strips of buttons: a bitmap of NumGlyphs images side by side, one for each state
// (up, disabled, pressed, down), as the platform's bitmap and speed buttons keep them.

#include "kwdock/core/Geometry.h"

namespace kw {

class TBitmap;
class TCanvas;

enum class TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

using TNumGlyphs = int; // 1 .. 4

// The size of one image of the strip (the whole glyph when NumGlyphs is 1).
TSize GlyphImageSize(const TBitmap& glyph, TNumGlyphs numGlyphs);
// Draws the image for `state` with its top-left at (x, y); a state the strip has no image
// for uses the first. Opaque glyphs leave their transparent colour showing, as buttons do.
void DrawGlyphImage(TCanvas& canvas, const TBitmap& glyph, TNumGlyphs numGlyphs, TButtonState state,
                    int x, int y);

} // namespace kw
