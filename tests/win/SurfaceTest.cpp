// Surfaces: resizing keeps the pixels that stay in place and fills what comes into view,
// whatever storage is kept for later steps; copies and comparisons see the pixels only.

#include "kwdock/win/Surface.h"

#include <gtest/gtest.h>

namespace kw::test {
namespace {

// Pixel (x, y) of a pattern that differs everywhere.
uint32_t Mark(int x, int y) {
    return static_cast<uint32_t>(0x010000 * y + x + 1);
}

Surface Patterned(int width, int height) {
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.SetPixel(x, y, Mark(x, y));
    return s;
}

// Every pixel is the pattern inside `kept` and `fill` elsewhere.
void ExpectPatternThenFill(const Surface& s, const TRect& kept, uint32_t fill) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const uint32_t want = PtInRect(kept, {x, y}) ? Mark(x, y) : fill;
            ASSERT_EQ(s.Pixel(x, y), want) << "at " << x << ", " << y;
        }
}

TEST(SurfaceTest, ResizeStepsKeepWhatStaysAndFillWhatComesIntoView) {
    struct Step {
        int width, height;
        TRect kept; // what still holds the original pattern afterwards
    };
    // Shrinking cuts pixels off; growing back must not bring them back.
    const Step steps[] = {
        {41, 30, Rect(0, 0, 40, 30)}, {40, 30, Rect(0, 0, 40, 30)},  {39, 29, Rect(0, 0, 39, 29)},
        {40, 30, Rect(0, 0, 39, 29)}, {100, 31, Rect(0, 0, 39, 29)}, {5, 3, Rect(0, 0, 5, 3)},
        {60, 45, Rect(0, 0, 5, 3)},   {0, 0, Rect(0, 0, 0, 0)},      {7, 7, Rect(0, 0, 0, 0)},
    };
    Surface s = Patterned(40, 30);
    uint32_t fill = 0xA0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.width << " x " << step.height);
        s.Resize(step.width, step.height, fill);
        EXPECT_EQ(s.Width(), step.width);
        EXPECT_EQ(s.Height(), step.height);
        ExpectPatternThenFill(s, step.kept, fill);
        // Refill what is not pattern so the next step's new pixels are told apart.
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (!PtInRect(step.kept, {x, y}))
                    s.SetPixel(x, y, fill + 1);
        ++fill;
        ExpectPatternThenFill(s, step.kept, fill);
    }
}

TEST(SurfaceTest, SteppingAPixelToAndFroMovesNoWholeSurface) {
    Surface s = Patterned(1000, 200);
    s.Resize(1001, 200);
    SurfaceTrafficCounters() = {};
    for (int i = 0; i < 100; ++i)
        s.Resize(i % 2 ? 1001 : 1000, 200, 7);
    EXPECT_EQ(SurfaceTrafficCounters().allocatedBytes, 0u);
    EXPECT_EQ(SurfaceTrafficCounters().copiedBytes, 0u);
    ExpectPatternThenFill(s, Rect(0, 0, 1000, 200), 7);
}

TEST(SurfaceTest, CopiesAndComparisonsSeeThePixelsNotTheStorage) {
    Surface grown = Patterned(10, 10);
    grown.Resize(30, 30, 1);
    grown.Resize(10, 10, 1); // storage for 30 x 30 kept
    const Surface plain = Patterned(10, 10);
    EXPECT_EQ(grown, plain);
    const Surface copy = grown;
    EXPECT_EQ(copy.Stride(), 10);
    EXPECT_EQ(copy, plain);
    grown.SetPixel(9, 9, 0);
    EXPECT_NE(grown, plain);
    Surface moved = std::move(grown);
    EXPECT_EQ(moved.Pixel(9, 9), 0u);
    EXPECT_TRUE(grown.Empty()); // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_NE(Surface(10, 9), Surface(9, 10));
}

TEST(SurfaceTest, WideRowsLieOffMultiplesOfHalfAKilobyteApart) {
    // A column of a 1,024-pixel screen would otherwise fall into one cache set.
    for (const int width : {128, 256, 640, 1024, 1280, 2048, 4096}) {
        SCOPED_TRACE(width);
        Surface made(width, 3, 9);
        Surface grown(width - 1, 3, 9);
        grown.Resize(width, 3, 9);
        for (const Surface* s : {&made, &grown}) {
            EXPECT_NE(s->Stride() * 4 % 512, 0);
            EXPECT_EQ(s->Row(1) - s->Row(0), s->Stride());
        }
        EXPECT_EQ(made, grown);
        const Surface copy = made;
        EXPECT_NE(copy.Stride() * 4 % 512, 0);
    }
    EXPECT_EQ(Surface(16, 16).Stride(), 16); // small surfaces stay tight
    EXPECT_EQ(Surface(1000, 2).Stride(), 1000);
}

} // namespace
} // namespace kw::test
