// The focus outlines as the X11 presenter shows them: their edge strips, whether outlines
// may share one shaped window, and the runs over one colour their pixels are filled in.

#include "kwdock/core/Geometry.h"

#ifdef KW_HAVE_X11

#include "kwdock/present/X11Outline.h"

#include <gtest/gtest.h>

namespace kw::test {
namespace {

// Right and bottom are exclusive, so the last visible pixel is (99, 79).
const TRect kScreen = Rect(0, 0, 100, 80);

// The expected order is top, bottom, left, right. The side strips leave out the corner rows: for
// the box they run from y = 11 to 14, because rows 10 and 14 already belong to the top and bottom
// strips.
TEST(X11OutlineTest, StripsAreTheEdgesInsideTheClipEachPixelOnce) {
    struct Case {
        const char* name;
        ScreenOutline outline;
        std::vector<TRect> strips;
    };
    // An edge outside the clip gives no strip, and the cut itself is not outlined: with the clip
    // ending at x = 25, the right edge at x = 29 is simply missing.
    const Case cases[] = {
        {"a box",
         {Rect(10, 10, 20, 15), kScreen},
         {Rect(10, 10, 20, 11), Rect(10, 14, 20, 15), Rect(10, 11, 11, 14), Rect(19, 11, 20, 14)}},
        {"one row", {Rect(10, 10, 20, 11), kScreen}, {Rect(10, 10, 20, 11)}},
        {"one column",
         {Rect(10, 10, 11, 15), kScreen},
         {Rect(10, 10, 11, 11), Rect(10, 14, 11, 15), Rect(10, 11, 11, 14)}},
        {"cut by its clip",
         {Rect(10, 10, 30, 20), Rect(0, 0, 25, 80)},
         {Rect(10, 10, 25, 11), Rect(10, 19, 25, 20), Rect(10, 11, 11, 19)}},
        {"past the screen",
         {Rect(-5, 70, 50, 90), kScreen},
         {Rect(0, 70, 50, 71), Rect(49, 71, 50, 80)}},
        {"off the screen", {Rect(200, 10, 220, 20), kScreen}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(x11::OutlineStrips(c.outline, kScreen), c.strips) << c.name;
}

TEST(X11OutlineTest, NestedOutlinesShareAWindowCrossingOnesDoNot) {
    // Each outline lies one pixel inside the previous one, so no pixel is shared and all 3 * 4
    // strips remain.
    const std::vector<ScreenOutline> nested{{Rect(10, 10, 40, 30), kScreen},
                                            {Rect(11, 11, 39, 29), kScreen},
                                            {Rect(12, 12, 38, 28), kScreen}};
    const auto strips = x11::OutlinesStrips(nested, kScreen);
    ASSERT_TRUE(strips.has_value());
    EXPECT_EQ(strips->size(), 12u);
    // The second outline's left edge, x = 20, meets the first one's top row at (20, 10), so both
    // would own that pixel.
    const std::vector<ScreenOutline> crossing{{Rect(10, 10, 40, 30), kScreen},
                                              {Rect(20, 5, 30, 50), kScreen}};
    EXPECT_FALSE(x11::OutlinesStrips(crossing, kScreen).has_value());
    // No outlines is a valid input: the result holds an empty list, which differs from having no
    // value.
    EXPECT_EQ(x11::OutlinesStrips({}, kScreen), std::vector<TRect>{});
}

TEST(X11OutlineTest, RunsFollowTheStripsAndEndWhereTheColourUnderThemChanges) {
    // Left of x = 15 the screen is red, right of it blue.
    std::size_t visited = 0;
    const auto runs =
        x11::OutlineRuns({Rect(10, 10, 21, 11), Rect(10, 11, 11, 16)}, [&](int x, int) -> uint32_t {
            ++visited;
            return x < 15 ? 0x0000FF : 0xFF0000;
        });
    // The first strip splits at x = 15. The last run is red like the first but stays separate, as
    // it comes from another strip.
    const std::vector<x11::OutlineRun> expected{{Rect(10, 10, 15, 11), 0x0000FF},
                                                {Rect(15, 10, 21, 11), 0xFF0000},
                                                {Rect(10, 11, 11, 16), 0x0000FF}};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(visited, 11u + 5u) << "each pixel of the strips once";
}

} // namespace
} // namespace kw::test

#endif
