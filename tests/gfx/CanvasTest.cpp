/*
 * Draws on small surfaces in memory and compares the pixels, mostly as a picture of letters or
 * against a second surface. The CanvasTest cases draw straight on an 8 x 6 surface, the
 * CanvasContext ones go through a device context with its own origin and clip, or one made on
 * demand, and the BrushCopyTest ones copy a bitmap whose transparent colour gives way to the
 * brush. Pen, brush and pen position are state of the canvas and last from call to call, so a test
 * that draws several times clears the surface in between but need not set the colours again.
 */
#include "kwdock/gfx/Canvas.h"

#include "GfxTestUtil.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/win/SysColors.h"

#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kw {
namespace {

using test::Art;
using ::testing::Each;
using ::testing::ElementsAre;

// Surface pixels have red in the low byte and blue in the high one, the same layout as a plain
// TColor, so the two can be compared without conversion.
constexpr uint32_t kBack = 0x000000;
constexpr TColor kInk = clRed;    // 0x0000FF
constexpr TColor kOther = clLime; // 0x00FF00

class CanvasTest : public ::testing::Test {
  protected:
    // Has to stay above the canvas: members are initialised in the order of declaration, and the
    // canvas is built on this surface.
    Surface surface{8, 6, kBack};
    TCanvas canvas{surface};
    std::vector<std::string> Picture() const {
        return Art(surface, kBack, {{0x0000FF, 'R'}, {0x00FF00, 'G'}, {0xFF0000, 'B'}});
    }
    // The system colours are shared by the whole process, so a test that changes one must not
    // leave it to the next.
    void TearDown() override { ResetSysColors(); }
};

TEST_F(CanvasTest, FillRectExcludesRightAndBottom) {
    canvas.Brush().SetColor(kInk);
    // Covers columns 1 to 3 and rows 1 to 2; column 4 and row 3 are already outside.
    canvas.FillRect(Rect(1, 1, 4, 3));
    EXPECT_THAT(Picture(), ElementsAre("........", ".RRR....", ".RRR....", "........", "........",
                                       "........"));
}

TEST_F(CanvasTest, EmptyOrInvertedRectanglesPaintNothing) {
    canvas.Brush().SetColor(kInk);
    // One rectangle without width, one without height and one with both edges the wrong way round,
    // which is not turned into a proper one.
    for (TRect r : {Rect(2, 2, 2, 5), Rect(2, 2, 5, 2), Rect(5, 5, 2, 2)}) {
        canvas.FillRect(r);
        canvas.FrameRect(r);
    }
    EXPECT_EQ(surface, Surface(8, 6, kBack));
}

TEST_F(CanvasTest, ClearBrushFillsNothingAndSettingAColourMakesItSolid) {
    canvas.Brush().SetStyle(bsClear);
    canvas.FillRect(Rect(0, 0, 8, 6));
    EXPECT_EQ(surface, Surface(8, 6, kBack));
    // SetColor makes a clear brush solid again, so code that wants a coloured but clear brush has
    // to set the style last.
    canvas.Brush().SetColor(kInk);
    EXPECT_EQ(canvas.Brush().Style(), bsSolid);
}

TEST_F(CanvasTest, SystemColoursResolveWhenPainting) {
    // clBtnFace holds an index into the system table, not a colour, so the fill must write the
    // table's entry and not the brush's own value.
    SetSysColor(COLOR_BTNFACE, 0x00FF00);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(surface.Pixel(0, 0), 0x00FF00u);
}

TEST_F(CanvasTest, FrameRectIsAOnePixelOutlineInTheBrushColour) {
    canvas.Brush().SetColor(kInk);
    canvas.FrameRect(Rect(1, 1, 6, 5));
    EXPECT_THAT(Picture(), ElementsAre("........", ".RRRRR..", ".R...R..", ".R...R..", ".RRRRR..",
                                       "........"));
}

TEST_F(CanvasTest, RectangleFillsWithBrushAndOutlinesWithPen) {
    canvas.Brush().SetColor(kOther);
    canvas.Pen().SetColor(kInk);
    // The right and bottom edges are left out here too: the pen draws the outer ring of columns 0
    // to 4 and rows 0 to 3, and the brush gets the 3 x 2 pixels inside.
    canvas.Rectangle(0, 0, 5, 4);
    EXPECT_THAT(Picture(), ElementsAre("RRRRR...", "RGGGR...", "RGGGR...", "RRRRR...", "........",
                                       "........"));
}

TEST_F(CanvasTest, XorRectangleOutlineIsUndoneBySecondDrawing) {
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetMode(pmXor);
    canvas.Pen().SetColor(clWhite);
    // Xor with white flips black to white and back. The last two rectangles are one pixel wide or
    // high, so their opposite edges are the same pixels; drawing both edges would cancel the
    // outline within a single call, which the EXPECT_NE below would catch.
    for (TRect r : {Rect(1, 1, 6, 5), Rect(2, 0, 3, 6), Rect(0, 3, 8, 4)}) {
        canvas.Rectangle(r);
        EXPECT_NE(surface, Surface(8, 6, kBack));
        canvas.Rectangle(r);
        EXPECT_EQ(surface, Surface(8, 6, kBack));
    }
}

TEST_F(CanvasTest, LineToLeavesOutTheEndPointInEveryDirection) {
    // In the line from (0,0) to (6,2) y grows by a third per column and is rounded: at x = 2 it is
    // 2/3 and gives 1, at x = 4 it is 4/3 and still gives 1, at x = 5 it is 5/3 and gives 2. A
    // line that ends where it starts draws nothing, as its one point is the end point.
    struct Case {
        TPoint from, to;
        std::vector<TPoint> drawn;
    } cases[] = {
        {{1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}}},
        {{4, 2}, {1, 2}, {{4, 2}, {3, 2}, {2, 2}}},
        {{2, 1}, {2, 4}, {{2, 1}, {2, 2}, {2, 3}}},
        {{2, 4}, {2, 1}, {{2, 4}, {2, 3}, {2, 2}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
        {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {{3, 3}, {3, 3}, {}},
    };
    canvas.Pen().SetColor(kInk);
    for (const Case& c : cases) {
        surface.Fill(kBack);
        canvas.MoveTo(c.from.X, c.from.Y);
        canvas.LineTo(c.to.X, c.to.Y);
        // The pen moves to the end point although that pixel is not drawn. A following LineTo
        // starts there and draws it, so the joint of two lines is painted once, which matters with
        // an xor pen.
        EXPECT_EQ(canvas.PenPos(), c.to);
        Surface expected(8, 6, kBack);
        for (TPoint p : c.drawn)
            expected.SetPixel(p.X, p.Y, 0x0000FF);
        EXPECT_EQ(surface, expected)
            << c.from.X << "," << c.from.Y << " -> " << c.to.X << "," << c.to.Y;
    }
}

// Lines from a picture scaled far past the surface: cut to it, so they end at once, and
// drawn where they cross it.
TEST_F(CanvasTest, LinesFarLongerThanTheSurfaceAreCutToIt) {
    canvas.Pen().SetColor(kInk);
    canvas.MoveTo(-1000000000, 3);
    canvas.LineTo(1000000000, 3);
    EXPECT_THAT(Picture(), ElementsAre("........", "........", "........", "RRRRRRRR", "........",
                                       "........"));
    surface.Fill(kBack);
    // The ends are 4000000000 apart in x, more than a 32-bit int holds, so the cutting needs wider
    // arithmetic. The slope is 3/4 and the line passes through (0,0); asking for six pixels leaves
    // the exact rounding open.
    canvas.MoveTo(-2000000000, -1500000000);
    canvas.LineTo(2000000000, 1500000000); // a diagonal through the middle
    int drawn = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            drawn += surface.Pixel(x, y) == 0x0000FF;
    EXPECT_GE(drawn, 6);
    surface.Fill(kBack);
    canvas.MoveTo(INT_MIN, INT_MIN);
    canvas.LineTo(INT_MAX, INT_MIN + 7); // passes far above: nothing
    EXPECT_THAT(Picture(), Each("........"));
}

TEST_F(CanvasTest, WidePenPutsASquareOnEveryPoint) {
    canvas.Pen().SetColor(kInk);
    canvas.Pen().SetWidth(3);
    // The path has the points x = 2 and x = 3, the end point being left out. A 3 x 3 square
    // centred on each covers columns 1 to 4 and rows 1 to 3.
    canvas.MoveTo(2, 2);
    canvas.LineTo(4, 2);
    EXPECT_THAT(Picture(), ElementsAre("........", ".RRRR...", ".RRRR...", ".RRRR...", "........",
                                       "........"));
}

TEST_F(CanvasTest, PixelsReadAndWriteInsideTheClipOnly) {
    canvas.SetPixels(7, 5, clBlue);
    EXPECT_EQ(canvas.Pixels(7, 5), clBlue);
    canvas.SetPixels(8, 5, clBlue);
    canvas.SetPixels(-1, 0, clBlue);
    // Reading outside gives -1, which lies beyond the 24-bit colours; writing there is ignored.
    EXPECT_EQ(canvas.Pixels(8, 5), -1);
    EXPECT_EQ(canvas.Pixels(-1, 0), -1);
    Surface expected(8, 6, kBack);
    expected.SetPixel(7, 5, 0xFF0000);
    EXPECT_EQ(surface, expected);
}

TEST(CanvasContext, OriginAndClipOfTheContextApply) {
    Surface s(8, 6, kBack);
    // The clip is given in surface coordinates, while the canvas reports it relative to the origin
    // (2,1): 3 - 2 = 1 and 2 - 1 = 1 on one side, 6 - 2 = 4 and 5 - 1 = 4 on the other. In the
    // same way the line at y = 2 lands in surface row 3.
    const HDC dc = RegisterDeviceContext({&s, {2, 1}, Rect(3, 2, 6, 5), 0});
    {
        TCanvas canvas(dc);
        EXPECT_EQ(canvas.ClipRect(), Rect(1, 1, 4, 4));
        canvas.Brush().SetColor(kInk);
        canvas.FillRect(Rect(-5, -5, 20, 20));
        canvas.Pen().SetColor(kOther);
        canvas.MoveTo(-10, 2);
        canvas.LineTo(30, 2);
    }
    EXPECT_THAT(
        Art(s, kBack, {{0x0000FF, 'R'}, {0x00FF00, 'G'}}),
        ElementsAre("........", "........", "...RRR..", "...GGG..", "...RRR..", "........"));
    // The canvas did not own the context: it is still there.
    EXPECT_NE(GetDeviceContext(dc), nullptr);
    // The registration holds a pointer to the surface, so it has to go before the surface does.
    UnregisterDeviceContext(dc);
}

TEST(CanvasContext, DrawingNeverWritesOutsideTheSurface) {
    Surface s(4, 4, kBack);
    // A context whose clip reaches past the surface.
    const HDC dc = RegisterDeviceContext({&s, {-2, -2}, Rect(-10, -10, 10, 10), 0});
    TCanvas canvas(dc);
    canvas.Brush().SetColor(kInk);
    canvas.FillRect(Rect(-100, -100, 100, 100));
    canvas.Pen().SetWidth(5);
    canvas.MoveTo(-50, -50);
    canvas.LineTo(50, 50);
    canvas.TextOut(-3, -3, "Clipped text");
    EXPECT_EQ(s.Width(), 4);
    EXPECT_EQ(s.Pixel(0, 0), 0x0000FFu); // ASan would catch a stray write
    UnregisterDeviceContext(dc);
}

TEST(CanvasContext, NoHandleDrawsNothingAndAskesCreateHandle) {
    // A canvas that starts without a handle. The first drawing call asks for one, and the override
    // has to hand it over through SetHandle.
    struct Lazy : TCanvas {
        Surface s{2, 2, kBack};
        int asked = 0;
        void CreateHandle() override {
            ++asked;
            SetHandle(CreateSurfaceDC(&s));
        }
    };
    Lazy lazy;
    lazy.Brush().SetColor(kInk);
    lazy.FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(lazy.asked, 1);
    EXPECT_EQ(lazy.s.Pixel(1, 1), 0x0000FFu);
    // The canvas does not own the context it was given, so the test deletes it, while the surface
    // behind it still exists.
    DeleteDC(lazy.Handle());

    // The plain class gets no handle when asked. Drawing then does nothing and reading gives -1,
    // without an error.
    TCanvas none;
    none.FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(none.Pixels(0, 0), -1);
}

class BrushCopyTest : public CanvasTest {
  protected:
    // Columns: red, transparent (blue), green; bottom-left is red.
    TBitmap bitmap{3, 2};
    void SetUp() override {
        for (int y = 0; y < 2; ++y) {
            bitmap.Pixels().SetPixel(0, y, 0x0000FF);
            bitmap.Pixels().SetPixel(1, y, 0xFF0000);
            bitmap.Pixels().SetPixel(2, y, 0x00FF00);
        }
        // White occurs nowhere in the bitmap, so a W in a picture can only come from the brush.
        canvas.Brush().SetColor(clWhite);
    }
};

TEST_F(BrushCopyTest, TransparentColourShowsTheBrush) {
    canvas.BrushCopy(Rect(1, 1, 4, 3), bitmap, Rect(0, 0, 3, 2), clBlue);
    EXPECT_THAT(
        Art(surface, kBack, {{0x0000FF, 'R'}, {0x00FF00, 'G'}, {0xFFFFFF, 'W'}}),
        ElementsAre("........", ".RWG....", ".RWG....", "........", "........", "........"));
}

TEST_F(BrushCopyTest, ScalesToTheDestination) {
    canvas.BrushCopy(Rect(0, 0, 6, 4), bitmap, Rect(0, 0, 3, 2), clBlue);
    EXPECT_THAT(
        Art(surface, kBack, {{0x0000FF, 'R'}, {0x00FF00, 'G'}, {0xFFFFFF, 'W'}}),
        ElementsAre("RRWWGG..", "RRWWGG..", "RRWWGG..", "RRWWGG..", "........", "........"));
    surface.Fill(kBack);
    // Takes the blue and green columns and squeezes two rows into one; both rows are alike, so it
    // does not matter which one is sampled. The bitmap's green is clLime and not clGreen, so
    // nothing matches the transparent colour and blue is copied.
    canvas.BrushCopy(Rect(0, 0, 2, 1), bitmap, Rect(1, 0, 3, 2), clGreen);
    EXPECT_THAT(
        Art(surface, kBack, {{0x0000FF, 'R'}, {0x00FF00, 'G'}, {0xFF0000, 'B'}}),
        ElementsAre("BG......", "........", "........", "........", "........", "........"));
}

TEST_F(BrushCopyTest, ClearBrushLeavesTransparentPixelsAndSourceOutsideIsSkipped) {
    canvas.Brush().SetStyle(bsClear);
    // Five source columns, -1 to 3, go to destination columns 0 to 4. Columns 0 and 4 have no
    // source and column 1 gets the transparent red, so just 2 and 3 are painted.
    canvas.BrushCopy(Rect(0, 0, 5, 2), bitmap, Rect(-1, 0, 4, 2), bitmap.TransparentColor());
    // Source columns -1 and 3 do not exist; red is the bottom-left (transparent) colour.
    EXPECT_THAT(
        Art(surface, kBack, {{0x0000FF, 'R'}, {0x00FF00, 'G'}, {0xFF0000, 'B'}}),
        ElementsAre("..BG....", "..BG....", "........", "........", "........", "........"));
}

TEST_F(BrushCopyTest, DestinationOverhangingTheCanvasIsCut) {
    // Two columns hang off the left edge: only the source's last column lands.
    canvas.BrushCopy(Rect(-2, 0, 1, 2), bitmap, Rect(0, 0, 3, 2), clBlue);
    // Only columns 6 and 7 of row 5 lie on the surface, so red and the brush's white land there
    // and green is cut off. Cutting on the left, as above, must move the start in the source along
    // with it.
    canvas.BrushCopy(Rect(6, 5, 9, 7), bitmap, Rect(0, 0, 3, 2), clBlue);
    EXPECT_THAT(
        Art(surface, kBack, {{0x0000FF, 'R'}, {0x00FF00, 'G'}, {0xFFFFFF, 'W'}}),
        ElementsAre("G.......", "G.......", "........", "........", "........", "......RW"));
}

TEST_F(CanvasTest, CopyRectCopiesAndScalesFromAnotherCanvas) {
    Surface src(2, 1);
    src.SetPixel(0, 0, 0x0000FF);
    src.SetPixel(1, 0, 0x00FF00);
    TCanvas from(src);
    // Two source pixels spread over four columns, so each one is painted twice.
    canvas.CopyRect(Rect(1, 1, 5, 2), from, Rect(0, 0, 2, 1));
    EXPECT_THAT(Picture(), ElementsAre("........", ".RRGG...", "........", "........", "........",
                                       "........"));
}

} // namespace
} // namespace kw
