#include "kwdock/controls/ButtonGlyph.h"

#include "kwdock/gfx/Bitmap.h"

#include <algorithm>

namespace kw {

TSize GlyphImageSize(const TBitmap& glyph, TNumGlyphs numGlyphs) {
    const int n = std::clamp(numGlyphs, 1, 4);
    return {glyph.Width() / n, glyph.Height()};
}

void DrawGlyphImage(TCanvas& canvas, const TBitmap& glyph, TNumGlyphs numGlyphs, TButtonState state,
                    int x, int y) {
    if (glyph.Empty())
        return;
    const int n = std::clamp(numGlyphs, 1, 4);
    const TSize size = GlyphImageSize(glyph, n);
    if (size.cx <= 0)
        return;
    int index = static_cast<int>(state);
    if (index >= n)
        index = 0;
    const TBitmap* source = &glyph;
    TBitmap part;
    if (n > 1) {
        // One image of the strip, with its alpha and transparent colour.
        part.AssignArea(glyph, Bounds(index * size.cx, 0, size.cx, size.cy));
        // The whole strip's transparent colour (its bottom-left pixel) holds for each image.
        part.SetTransparentColor(glyph.TransparentColor());
        source = &part;
    }
    const TRect where = Bounds(x, y, size.cx, size.cy);
    if (source->Alpha().empty())
        source->DrawTransparent(canvas, where);
    else
        source->Draw(canvas, where);
}

} // namespace kw
