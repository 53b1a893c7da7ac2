#include "platform/gfx/Frame3D.h"

#include "platform/gfx/Canvas.h"

namespace kw {

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    TPen& pen = canvas.Pen();
    pen.SetWidth(1);
    // Work on the inclusive corners; each ring is two polylines whose end points are left
    // out, the bottom-and-right one drawn last.
    --rect.Bottom;
    --rect.Right;
    while (width > 0) {
        --width;
        pen.SetColor(topColor);
        canvas.MoveTo(rect.Left, rect.Bottom);
        canvas.LineTo(rect.Left, rect.Top);
        canvas.LineTo(rect.Right, rect.Top);
        pen.SetColor(bottomColor);
        canvas.LineTo(rect.Right, rect.Bottom);
        canvas.LineTo(rect.Left - 1, rect.Bottom);
        InflateRect(rect, -1, -1);
    }
    ++rect.Bottom;
    ++rect.Right;
}

} // namespace kw
