#include "kwdock/gfx/Canvas.h"
#include "kwdock/runtime/kwDockBrTypes.h"
#include "kwdock/runtime/kwGradient.h"
#include "kwdock/win/SysColors.h"

#include <gtest/gtest.h>

using namespace kw;

namespace {
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb Split(TColor c) {
    return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
}
} // namespace

TEST(Gradient, ColourTableRunsTowardsButNeverReachesTheEndColour) {
    TGradient g; // white to black
    EXPECT_EQ(Split(g.GetColor(0)), (Rgb{255, 255, 255}));
    EXPECT_EQ(Split(g.GetColor(1)), (Rgb{254, 254, 254}));
    EXPECT_EQ(Split(g.GetColor(64)), (Rgb{128, 128, 128}));
    EXPECT_EQ(Split(g.GetColor(127)), (Rgb{2, 2, 2}));

    g.SetStartColor(clBlack);
    g.SetEndColor(clWhite);
    EXPECT_EQ(Split(g.GetColor(1)), (Rgb{1, 1, 1}));
    EXPECT_EQ(Split(g.GetColor(127)), (Rgb{253, 253, 253}));

    // Channels run independently (red 200 -> 0, green 0 -> 100, blue 0 -> 48); the
    // fourth byte of a colour plays no part.
    g.SetStartColor(0x300000C8);
    g.SetEndColor(0x00306400);
    EXPECT_EQ(Split(g.GetColor(64)), (Rgb{100, 50, 24}));
}

TEST(Gradient, IndexPastTheTableRaises) {
    TGradient g;
    EXPECT_NO_THROW(g.GetColor(127));
    try {
        g.GetColor(128);
        FAIL();
    } catch (const EInvalidIndex& e) {
        EXPECT_EQ(e.Message(), "Index out of range");
    }
    EXPECT_TRUE(g.HasColorTable()); // the table stays built
}

TEST(Gradient, TableIsACacheDroppedOnlyByARealChange) {
    ResetSysColors();
    TGradient g;
    g.SetEndColor(clBtnFace);
    g.GetColor(0);
    ASSERT_TRUE(g.HasColorTable());
    g.SetEndColor(clBtnFace); // same value: kept
    EXPECT_TRUE(g.HasColorTable());
    const TColor before = g.GetColor(100);
    // A system colour is resolved when the table is built; a later change of the system
    // colours shows only once the table is dropped.
    SetSysColor(COLOR_BTNFACE, 0x000000);
    EXPECT_EQ(g.GetColor(100), before);
    g.ResetColors();
    EXPECT_FALSE(g.HasColorTable());
    EXPECT_NE(g.GetColor(100), before);
    ResetSysColors();
}

TEST(Gradient, BandsCoverTheRectangleAndLaterBandsWin) {
    // 300 wide: bands 3 wide at 0, 2, 4, 7, ...; band 127 at 297 up to 300.
    TGradient g;
    Surface s(310, 4, 0x123456);
    TCanvas canvas(s);
    g.PaintGradient(canvas, Rect(0, 1, 300, 3));
    EXPECT_EQ(s.Pixel(0, 1), static_cast<uint32_t>(g.GetColor(0)));
    EXPECT_EQ(s.Pixel(2, 1), static_cast<uint32_t>(g.GetColor(1)));
    EXPECT_EQ(s.Pixel(4, 1), static_cast<uint32_t>(g.GetColor(2)));
    EXPECT_EQ(s.Pixel(6, 1), static_cast<uint32_t>(g.GetColor(2)));
    EXPECT_EQ(s.Pixel(7, 1), static_cast<uint32_t>(g.GetColor(3)));
    EXPECT_EQ(s.Pixel(297, 2), static_cast<uint32_t>(g.GetColor(127)));
    EXPECT_EQ(s.Pixel(299, 2), static_cast<uint32_t>(g.GetColor(127)));
    EXPECT_EQ(s.Pixel(300, 2), 0x123456u);
    EXPECT_EQ(s.Pixel(10, 0), 0x123456u); // full height of R, nothing more
    EXPECT_EQ(s.Pixel(10, 3), 0x123456u);

    // 100 wide: 1-pixel bands; bands 0 and 1 both start at 0 and band 1 wins.
    Surface t(110, 1, 0x123456);
    TCanvas c2(t);
    g.PaintGradient(c2, Rect(0, 0, 100, 1));
    EXPECT_EQ(t.Pixel(0, 0), static_cast<uint32_t>(g.GetColor(1)));
    EXPECT_EQ(t.Pixel(99, 0), static_cast<uint32_t>(g.GetColor(127)));
    EXPECT_EQ(t.Pixel(100, 0), 0x123456u);

    // Zero width: a one-pixel column at the left edge in the last entry's colour.
    Surface z(3, 1, 0x123456);
    TCanvas c3(z);
    g.PaintGradient(c3, Rect(1, 0, 1, 1));
    EXPECT_EQ(z.Pixel(1, 0), static_cast<uint32_t>(g.GetColor(127)));
    EXPECT_EQ(z.Pixel(0, 0), 0x123456u);
    EXPECT_EQ(z.Pixel(2, 0), 0x123456u);
}

TEST(Gradient, EqualColoursPaintOneColour) {
    TGradient g;
    g.SetStartColor(clRed);
    g.SetEndColor(clRed);
    Surface s(50, 1, 0);
    TCanvas canvas(s);
    g.PaintGradient(canvas, Rect(0, 0, 50, 1));
    for (int x = 0; x < 50; ++x)
        EXPECT_EQ(s.Pixel(x, 0), 0x0000FFu);
}
