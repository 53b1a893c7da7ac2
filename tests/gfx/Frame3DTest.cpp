#include "platform/gfx/Frame3D.h"

#include "GfxTestUtil.h"
#include "platform/gfx/Canvas.h"
#include "platform/win/SysColors.h"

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

} // namespace
} // namespace kw
