#pragma once
// Internal to the X11 presenter: a focus outline as the few rectangles it takes to show it
// in a shaped window. Its edge strips give the window's shape and its pixels are filled
// along the strips as runs over one colour, each with a 2 x 2 tile of that colour and its
// inverse, so that moving the outline costs a handful of requests, not its pixels.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/ScreenOverlay.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kw::x11 {

// The outline's edge strips inside its clip and `screen`, as the window system inverts
// them (the bottom row and right column only where they are not the top row or left
// column); empty strips are left out.
std::vector<TRect> OutlineStrips(const ScreenOutline& outline, const TRect& screen);

// The strips of all the outlines, when no two outlines share a pixel (each pixel is then
// inverted once, as the shape shows it); none when they do, or when one of them is
// inverted twice.
std::optional<std::vector<TRect>> OutlinesStrips(const std::vector<ScreenOutline>& outlines,
                                                 const TRect& screen);

// One colour under a stretch of a strip: the outline shows it inverted at every other
// pixel ((x + y) even) and as it is in between.
struct OutlineRun {
    TRect rect; // screen coordinates
    uint32_t under = 0;
    friend bool operator==(const OutlineRun&, const OutlineRun&) = default;
};

// The runs along the strips, a run ending where the colour under the outline (`under`)
// changes.
std::vector<OutlineRun> OutlineRuns(const std::vector<TRect>& strips,
                                    const std::function<uint32_t(int x, int y)>& under);

} // namespace kw::x11
