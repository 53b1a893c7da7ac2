#pragma once
// Parts of a top-level window as the window system's own hit test sees them: the code at
// a point, its name (HTCAPTION), and a point of a part that a press would reach, so that
// scripts name parts instead of pixels.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kw {

// "HTCAPTION", or the number for a code without a name.
std::string HitTestName(LRESULT code);
// The code of a name (HTCAPTION, case-insensitive) or of a number; nullopt otherwise.
std::optional<LRESULT> HitTestCode(std::string_view text);

// The hit-test code at a point in window coordinates (0, 0 is the window's top-left
// corner; a negative coordinate counts from the right or bottom edge, -1 the last pixel).
LRESULT HitTestAt(HWND window, int x, int y);

// A screen point of `window` where the hit test gives `code` and no other window covers
// it: the middle of the part where it can. nullopt when the window has no such part on
// the screen. The search never tries more points than the screen has.
std::optional<TPoint> PartPoint(HWND window, LRESULT code);

// The hit-test code of an edge name of drag-edge (left, topright, ...).
LRESULT EdgeCode(std::string_view edge);

} // namespace kw
