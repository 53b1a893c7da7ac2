// A form drawn at a device scale of 2: a docked form with a floating bar, its tools and a
// drag outline, against the same at scale 1. Solid areas are the 1x picture enlarged; text
// is rendered at its size, not enlarged.

#include "kwdock/win/Desktop.h"
#include "kwdock/win/Metrics.h"
#include "tools/Player.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace kw {
namespace {

// The bar floats, then a drag of it holds its outline over the form.
constexpr const char* kScript = "drag 450 128 360 280\n"
                                "move 535 335\n"
                                "down\n"
                                "move 300 150\n"
                                "move 290 140\n";

Surface ScreenAt(int scale, std::ostream& log) {
    TPlayOptions options;
    options.Scale = scale;
    TPlayer player(options, log);
    const char* root = std::getenv("KW_SOURCE_DIR");
    player.LoadFile(
        (std::filesystem::path(root ? root : ".") / "tools/examples/docked.dfm").string());
    player.Play(ParseScript(kScript));
    EXPECT_EQ(player.ValueOf("ToolBar1.Dock"), "dkFloat");
    EXPECT_EQ(player.ValueOf("Screen.Scale"), std::to_string(scale));
    return ComposeScreen();
}

// A logical pixel whose 5 x 5 neighbourhood has one colour: glyphs drawn at their size reach
// a device pixel or two past the logical ones.
bool Solid(const Surface& s, int x, int y) {
    const uint32_t c = s.Pixel(x, y);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (s.Pixel(x + dx, y + dy) != c)
                return false;
    return true;
}

TEST(DeviceScaleTest, AtTwiceTheScaleSolidAreasAreEnlargedAndTextIsDrawnAtItsSize) {
    std::ostringstream log;
    const Surface one = ScreenAt(1, log);
    const Surface two = ScreenAt(2, log);
    ASSERT_EQ(two.Scale(), 2);
    ASSERT_EQ(two.Width(), one.Width()) << "the same logical screen";
    ASSERT_EQ(two.DeviceWidth(), 2 * one.Width());
    ASSERT_EQ(two.DeviceHeight(), 2 * one.Height());
    const Surface enlarged = one.Scaled(2);

    long solid = 0, solidMismatch = 0;
    for (int y = 2; y + 2 < one.Height(); ++y)
        for (int x = 2; x + 2 < one.Width(); ++x) {
            if (!Solid(one, x, y))
                continue;
            ++solid;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    solidMismatch +=
                        two.DevicePixel(2 * x + i, 2 * y + j) != one.Pixel(x, y) ? 1 : 0;
        }
    EXPECT_GT(solid, one.Width() * one.Height() / 2);
    EXPECT_EQ(solidMismatch, 0) << "solid areas, frames' insides, the outline's surroundings";

    // The panel's caption, "Drag the bar by an empty spot", in the middle of the client area.
    const TRect text{280, 250, 440, 268};
    long textDiffers = 0;
    bool hasText = false;
    for (int y = text.Top * 2; y < text.Bottom * 2; ++y)
        for (int x = text.Left * 2; x < text.Right * 2; ++x) {
            hasText =
                hasText || enlarged.DevicePixel(x, y) != enlarged.DevicePixel(text.Left * 2, y);
            textDiffers += two.DevicePixel(x, y) != enlarged.DevicePixel(x, y) ? 1 : 0;
        }
    ASSERT_TRUE(hasText) << "the caption lies in the box";
    EXPECT_GT(textDiffers, 100) << "rendered at its size, not doubled";
}

TEST(DeviceScaleTest, SurfacesWriteWholeBlocksAndReadLogicalPixels) {
    Surface s(4, 3, 0x111111, 2);
    EXPECT_EQ(s.Width(), 4);
    EXPECT_EQ(s.DeviceWidth(), 8);
    s.Fill({1, 1, 3, 2}, 0xABCDEF);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(s.DevicePixel(x, y),
                      x >= 2 && x < 6 && y >= 2 && y < 4 ? 0xABCDEFu : 0x111111u)
                << x << "," << y;
    Surface one(2, 2, 0x000001);
    one.SetPixel(1, 1, 0x000002);
    s.Blit(one, one.Bounds(), 2, 1);
    EXPECT_EQ(s.DevicePixel(6, 4), 0x000002u) << "a 1x source is enlarged onto a 2x surface";
    EXPECT_EQ(s.DevicePixel(7, 5), 0x000002u);
    EXPECT_EQ(s.Pixel(2, 1), 0x000001u);
    s.Resize(5, 3, 0x222222);
    EXPECT_EQ(s.DeviceWidth(), 10);
    EXPECT_EQ(s.Pixel(4, 0), 0x222222u);
    EXPECT_EQ(s.Pixel(1, 1), 0xABCDEFu) << "kept by the resize";
}

} // namespace
} // namespace kw
