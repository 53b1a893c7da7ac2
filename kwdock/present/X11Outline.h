#pragma once
// Internal to the X11 presenter: a focus outline as the few rectangles it takes to show it
// in a shaped window. Its edge strips give the window's shape (cut to every other pixel by
// a checkerboard mask) and its pixels are filled as runs of one colour along the strips,
// so that moving the outline costs a handful of requests, not its pixels.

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

// One colour over a stretch of a strip: every inverted pixel inside `rect` has it (the
// pixels in between are not part of the outline and are cut away by the shape).
struct OutlineRun {
    TRect rect; // screen coordinates
    uint32_t color = 0;
    friend bool operator==(const OutlineRun&, const OutlineRun&) = default;
};

// The runs along the strips: the inverted pixels ((x + y) even) walked in order, a run
// ending where the colour `pixel` gives changes.
std::vector<OutlineRun> OutlineRuns(const std::vector<TRect>& strips,
                                    const std::function<uint32_t(int x, int y)>& pixel);

} // namespace kw::x11
