/*
 * Draws frames on small surfaces and compares the pixels, the rectangle handed back and the pen
 * left behind. The first tests state their expected pictures as text rows. The last test instead
 * draws with Frame3D on one surface and with PolylineRings on an equal one, then requires the two
 * to match. Colours are held with red in the low byte, so clRed reads as 0x0000FF in a surface.
 */
#include "kwdock/gfx/Frame3D.h"

#include "GfxTestUtil.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/win/SysColors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kw {
namespace {

using ::testing::ElementsAre;

TEST(Frame3D, RingsAndCornerPixels) {
    Surface s(7, 6, 0);
    TCanvas canvas(s);
    TRect r = Rect(0, 0, 7, 6);
    Frame3D(canvas, r, clRed, clLime, 2);
    EXPECT_EQ(r, Rect(2, 2, 5, 4));
    // T = top colour, b = bottom colour; the top-right and bottom-left corners are bottom.
    EXPECT_THAT(test::Art(s, 0, {{0x0000FF, 'T'}, {0x00FF00, 'b'}}),
                ElementsAre("TTTTTTb", "TTTTTbb", "TT...bb", "TT...bb", "Tbbbbbb", "bbbbbbb"));
}

TEST(Frame3D, SystemColoursAndAWidthOfZero) {
    Surface s(4, 4, 0);
    TCanvas canvas(s);
    TRect r = Rect(0, 0, 4, 4);
    Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 0);
    // With no ring to draw, the rectangle must come back unshrunk, which is why the second call
    // below can reuse it and still hit the outermost pixels.
    EXPECT_EQ(r, Rect(0, 0, 4, 4));
    EXPECT_EQ(s, Surface(4, 4, 0));
    Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
    EXPECT_EQ(s.Pixel(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.Pixel(3, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.Pixel(0, 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.Pen().Width(), 1);
}

TEST(Frame3D, WorksOnAnOffsetRectangle) {
    Surface s(6, 5, 0);
    TCanvas canvas(s);
    TRect r = Rect(1, 1, 5, 4);
    Frame3D(canvas, r, clRed, clLime, 1);
    EXPECT_EQ(r, Rect(2, 2, 4, 3));
    EXPECT_THAT(test::Art(s, 0, {{0x0000FF, 'T'}, {0x00FF00, 'b'}}),
                ElementsAre("......", ".TTTb.", ".T..b.", ".bbbb.", "......"));
}

// The rings as two polylines each, the way the frame is defined.
void PolylineRings(TCanvas& canvas, TRect rect, TColor top, TColor bottom, int width) {
    // The rectangle's right and bottom lie just outside it, so both step in once to name real
    // pixels: 0, 0, 9, 7 gives a first ring through columns 0 to 8 and rows 0 to 6.
    --rect.Bottom;
    --rect.Right;
    for (; width > 0; --width) {
        canvas.Pen().SetColor(top);
        canvas.MoveTo(rect.Left, rect.Bottom);
        canvas.LineTo(rect.Left, rect.Top);
        canvas.LineTo(rect.Right, rect.Top);
        canvas.Pen().SetColor(bottom);
        canvas.LineTo(rect.Right, rect.Bottom);
        // LineTo leaves out its end point, so the line aims one pixel past the corner to cover it.
        // The bottom-left pixel was already painted in the top colour, so it is touched twice; an
        // inverting pen shows this as a mix of both colours.
        canvas.LineTo(rect.Left - 1, rect.Bottom);
        InflateRect(rect, -1, -1);
    }
}

TEST(Frame3D, DrawsThePixelsAndLeavesThePenAsThePolylinesDo) {
    // Rings that fit, that run out of room, that are cut by the surface's edges, and thin
    // or empty rectangles; with a copying pen and with an inverting one.
    const struct {
        TRect rect;
        int width;
    } cases[] = {{Rect(0, 0, 9, 7), 2}, {Rect(1, 1, 6, 5), 3},  {Rect(-2, -1, 5, 12), 2},
                 {Rect(3, 2, 4, 3), 1}, {Rect(3, 2, 12, 3), 2}, {Rect(2, 1, 3, 9), 1},
                 {Rect(5, 5, 5, 5), 1}, {Rect(6, 4, 2, 1), 2},  {Rect(0, 0, 10, 8), 5}};
    // A copying pen hides a pixel that is drawn twice, while pmXor exposes it, so both modes are
    // needed to prove the same strokes.
    for (const TPenMode mode : {pmCopy, pmXor}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.rect.Left << ", " << c.rect.Top << ", " << c.rect.Right << ", "
                         << c.rect.Bottom << " x" << c.width << (mode == pmXor ? " xor" : ""));
            Surface want(10, 8, 0x404040);
            Surface got(10, 8, 0x404040);
            TCanvas reference(want);
            TCanvas canvas(got);
            reference.Pen().SetMode(mode);
            canvas.Pen().SetMode(mode);
            PolylineRings(reference, c.rect, clRed, clLime, c.width);
            TRect r = c.rect;
            Frame3D(canvas, r, clRed, clLime, c.width);
            EXPECT_EQ(got, want);
            // The pen rests where the last ring's final line aimed. For 0, 0, 9, 7 with width 2,
            // the inner ring spans 1, 1 to 7, 5, so the position is 0, 5.
            EXPECT_EQ(canvas.PenPos(), c.width > 0 ? reference.PenPos() : TPoint{});
            EXPECT_EQ(canvas.Pen().Color(), c.width > 0 ? clLime : clBlack);
        }
    }
}

} // namespace
} // namespace kw
