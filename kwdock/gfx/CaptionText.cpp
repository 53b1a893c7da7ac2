/*
 * Draws a caption by putting a temporary TCanvas on the given context and letting TextRect clip to
 * the rectangle.
 */
#include "kwdock/gfx/CaptionText.h"

#include "kwdock/gfx/Canvas.h"
#include "kwdock/win/Desktop.h"

namespace kw {

void PaintCaptionText(HDC dc, const TRect& rect, const std::string& text, uint32_t rgb,
                      bool smallCaption) {
    if (!GetDeviceContext(dc) || IsRectEmpty(rect) || text.empty())
        return;
    TCanvas canvas(dc);
    TFont& font = canvas.Font();
    font.SetName(smallCaption ? "Small Fonts" : "MS Sans Serif");
    font.SetHeight(smallCaption ? kSmallCaptionFontHeight : kCaptionFontHeight);
    font.SetStyle({fsBold});
    font.SetColor(static_cast<TColor>(rgb & 0xFFFFFF));
    // A clear brush keeps the frame's painted background behind the text.
    canvas.Brush().SetStyle(bsClear);
    // The font must be set by now, as it decides the height: 18 rows and 13 of text leave 2 above.
    const int y = rect.Top + (rect.Height() - canvas.TextHeight(text)) / 2;
    canvas.TextRect(rect, rect.Left, y, text);
}

void InstallCaptionTextPainter() {
    SetCaptionTextPainter(PaintCaptionText);
}

} // namespace kw
