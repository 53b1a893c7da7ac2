#include "kwdock/gfx/Frame3D.h"

#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/Painter.h"

namespace kw {

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    TPen& pen = canvas.Pen();
    pen.SetWidth(1);
    DeviceContext* dc = canvas.Context();
    // A solid copying pen draws each ring as four spans, the same pixels as the polylines.
    const bool spans = dc && pen.Style() == psSolid && pen.Mode() == pmCopy;
    // Work on the inclusive corners; each ring is two polylines whose end points are left
    // out, the bottom-and-right one drawn last.
    --rect.Bottom;
    --rect.Right;
    while (width > 0) {
        --width;
        if (spans && rect.Left < rect.Right && rect.Top < rect.Bottom) {
            Painter p(*dc);
            const uint32_t top = ColorToPixel(topColor);
            const uint32_t bottom = ColorToPixel(bottomColor);
            p.Fill(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1), top);
            p.Fill(Rect(rect.Left, rect.Top + 1, rect.Left + 1, rect.Bottom), top);
            p.Fill(Rect(rect.Right, rect.Top, rect.Right + 1, rect.Bottom), bottom);
            p.Fill(Rect(rect.Left, rect.Bottom, rect.Right + 1, rect.Bottom + 1), bottom);
            // The pen ends as the polylines leave it.
            pen.SetColor(topColor);
            pen.SetColor(bottomColor);
            canvas.MoveTo(rect.Left - 1, rect.Bottom);
        } else {
            pen.SetColor(topColor);
            canvas.MoveTo(rect.Left, rect.Bottom);
            canvas.LineTo(rect.Left, rect.Top);
            canvas.LineTo(rect.Right, rect.Top);
            pen.SetColor(bottomColor);
            canvas.LineTo(rect.Right, rect.Bottom);
            canvas.LineTo(rect.Left - 1, rect.Bottom);
        }
        InflateRect(rect, -1, -1);
    }
    ++rect.Bottom;
    ++rect.Right;
}

} // namespace kw
