#pragma once
// The screen overlay in its two layers, for presenters that show it without scanning it:
// the pixels painted through a screen context (an XOR mask the size of the screen), and
// the focus outlines DrawFocusRect drew there, kept as rectangles and applied only when
// the screen is composed. Moving an outline costs two rectangles, not its pixels.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Surface.h"

#include <vector>

namespace kw {

// XOR-ed onto the screen: 0xFFFFFF at every other pixel (x + y even) of the one-pixel
// outline of `rect`, inside `clip`, each pixel once even where opposite sides coincide.
// Drawing the same outline again removes it, as inverting twice restores the pixels.
struct ScreenOutline {
    TRect rect; // screen coordinates; may reach far past the screen
    TRect clip; // the part of the screen it is cut to; never empty
    friend bool operator==(const ScreenOutline&, const ScreenOutline&) = default;
};

// The outlines on the screen now, in the order they were drawn; past a few dozen the oldest
// go into the painted layer.
const std::vector<ScreenOutline>& ScreenOutlines();
// The painted layer alone (0 where it changes nothing).
const Surface& ScreenOverlayPaint();

// Inverts the outline's pixels on `target`, whose pixel (0, 0) shows the screen point
// `origin`; only the part inside both the clip and the target is walked.
void ApplyScreenOutline(Surface& target, const ScreenOutline& outline, TPoint origin = {});

// Screen rectangles where the overlay may have changed since the last call, then forgotten:
// the edge strips of each outline drawn or removed, the clip of each painting through a
// screen context, the whole screen after a clear or a change of its size. They lie on the
// screen and may overlap; past a few dozen they are merged into their bounding box.
std::vector<TRect> TakeScreenOverlayChanges();

} // namespace kw

namespace kw::detail {

// For the window system and the painter: DrawFocusRect on a screen context, painting
// through one, and the overlay emptied.
void ToggleScreenOutline(const ScreenOutline& outline);
void NoteScreenOverlayPainted(const TRect& screenRect);
void ForgetScreenOverlay();
// Both layers in one mask: the painted layer itself while there are no outlines, else a
// copy kept from call to call, where a presenter's frame costs the outlines' pixels only.
const Surface& ComposedScreenOverlay();
// The pixels of a focus outline inverted on a surface, `limit` (inside the surface) cut.
void InvertFocusOutline(Surface& surface, const TRect& rect, const TRect& limit);

} // namespace kw::detail
