/*
 * Draws a tiny icon onto a green surface through TCanvas::Draw and DrawIconEx, then checks the
 * life of icon handles and a round trip through a file. FillIcon supplies the same image to most
 * of this, and Art turns the fixture's surface into letters. A pixel the mask protects shows up as
 * a dot.
 */
#include "kwdock/gfx/Icon.h"

#include "GfxTestUtil.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/DrawIcon.h"
#include "kwdock/gfx/GraphicError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kw {
namespace {

using ::testing::ElementsAre;

constexpr uint32_t kBack = 0x00FF00; // green canvas

// 2 x 2: red at the top-left, blue at the bottom-right, the other two masked out.
void FillIcon(TIcon& icon) {
    // Alpha runs row by row, so 255, 0, 0, 255 makes the main diagonal opaque. The masked pixels
    // are white rather than green, so drawing them by mistake would show as W.
    RgbaImage img{Surface(2, 2, 0xFFFFFF), {255, 0, 0, 255}};
    img.pixels.SetPixel(0, 0, 0x0000FF);
    img.pixels.SetPixel(1, 1, 0xFF0000);
    icon.SetImage(std::move(img));
}

std::vector<std::string> Art(const Surface& s) {
    return test::Art(s, kBack, {{0x0000FF, 'R'}, {0xFF0000, 'B'}, {0xFFFFFF, 'W'}, {0, 'k'}});
}

class IconTest : public ::testing::Test {
  protected:
    // The surface must stay declared before the canvas, which is constructed from it.
    Surface surface{6, 4, kBack};
    TCanvas canvas{surface};
};

TEST_F(IconTest, DrawLeavesMaskedPartsUnchanged) {
    TIcon icon;
    FillIcon(icon);
    canvas.Draw(1, 1, icon);
    EXPECT_THAT(Art(surface), ElementsAre("......", ".R....", "..B...", "......"));
}

TEST_F(IconTest, DrawIconExScalesImageAndMask) {
    TIcon icon;
    FillIcon(icon);
    EXPECT_TRUE(DrawIconEx(canvas.Handle(), 0, 0, icon.Handle(), 4, 4, 0, 0, DI_NORMAL));
    EXPECT_THAT(Art(surface), ElementsAre("RR....", "RR....", "..BB..", "..BB.."));
    surface.Fill(kBack);
    // Three columns sample source columns 0, 0 and 1, and the single row samples row 0. That gives
    // red, red and a masked pixel.
    DrawIconEx(canvas.Handle(), 1, 0, icon, 3, 1, 0, 0, DI_NORMAL);
    EXPECT_THAT(Art(surface), ElementsAre(".RR...", "......", "......", "......"));
}

TEST_F(IconTest, MaskAndImageFlagsAlone) {
    TIcon icon;
    FillIcon(icon);
    // A size of zero uses the icon's own 2 x 2. The mask alone blackens the opaque pixels and
    // keeps the rest; the image alone, further down, copies the masked white pixels too.
    DrawIconEx(canvas.Handle(), 0, 0, icon, 0, 0, 0, 0, DI_MASK);
    EXPECT_THAT(Art(surface), ElementsAre("k.....", ".k....", "......", "......"));
    DrawIconEx(canvas.Handle(), 3, 0, icon, 0, 0, 0, 0, DI_IMAGE);
    EXPECT_THAT(Art(surface), ElementsAre("k..RW.", ".k.WB.", "......", "......"));
}

TEST_F(IconTest, PartialAlphaBlends) {
    TIcon icon;
    icon.SetImage({Surface(1, 1, 0x0000FF), {128}});
    canvas.Draw(0, 0, icon);
    // Red gets 255 * 128 / 255 = 128 (0x80), and the green behind keeps 255 * 127 / 255 = 127
    // (0x7F).
    EXPECT_EQ(surface.Pixel(0, 0), 0x007F80u);
}

TEST_F(IconTest, HandlesAreNeverReused) {
    HICON gone;
    {
        TIcon icon;
        FillIcon(icon);
        gone = icon.Handle();
        EXPECT_EQ(FindIcon(gone), &icon);
        EXPECT_EQ(icon.Handle(), gone);
    }
    // The icon went out of scope above, and its handle must stop resolving with it. A new icon
    // must then get a different handle, or a stale one would draw the wrong picture.
    EXPECT_EQ(FindIcon(gone), nullptr);
    EXPECT_FALSE(DrawIconEx(canvas.Handle(), 0, 0, gone, 2, 2, 0, 0, DI_NORMAL));
    TIcon other;
    FillIcon(other);
    EXPECT_NE(other.Handle(), gone);
    EXPECT_FALSE(DrawIconEx(0xDEAD, 0, 0, other.Handle(), 2, 2, 0, 0, DI_NORMAL));
    EXPECT_EQ(surface, Surface(6, 4, kBack));
}

TEST_F(IconTest, LoadsAndSavesIconFiles) {
    test::TempDir dir;
    TIcon icon;
    FillIcon(icon);
    icon.SaveToFile(dir.File("a.ico"));
    TIcon back;
    int changes = 0;
    back.OnChange = [&](TObject*) { ++changes; };
    back.LoadFromFile(dir.File("a.ico"));
    // One load reports one change, however many parts of the icon it replaces.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(back.Image().pixels, icon.Image().pixels);
    EXPECT_EQ(back.Image().alpha, icon.Image().alpha);
    EXPECT_THROW(back.LoadFromBytes(std::vector<uint8_t>{1, 2, 3}), EInvalidGraphic);
    EXPECT_EQ(back.Width(), 2); // a failed load keeps the image
}

} // namespace
} // namespace kw
