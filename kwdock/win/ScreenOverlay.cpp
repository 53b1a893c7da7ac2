// The overlay's two layers, the outlines applied on demand, and the record of what changed.

#include "kwdock/win/ScreenOverlay.h"

#include "kwdock/win/WindowSystem.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kw {

using detail::S;

namespace {

// Past this many rectangles NoteChanged merges the list into one, so it stays bounded even if
// nobody takes the changes.
constexpr std::size_t kMaxChanges = 64;
constexpr std::size_t kMaxOutlines = 64;

// Every other pixel (x + y + parity even) of the outline's rows and columns inside `limit`.
void InvertOutline(Surface& surface, const TRect& r, const TRect& limit, int parity) {
    // An empty rectangle has no outline; without this its edges would still be walked.
    if (IsRectEmpty(r))
        return;
    uint64_t written = 0;
    const int k = surface.Scale();
    // A logical pixel at a device scale is its whole block of device pixels.
    auto flip = [&](int x, int y) {
        for (int j = 0; j < k; ++j) {
            uint32_t* pixels = surface.Row(y * k + j) + x * k;
            for (int i = 0; i < k; ++i)
                pixels[i] ^= 0xFFFFFFu;
        }
        // Counted in device pixels: one logical pixel at scale 2 adds 4.
        written += static_cast<uint64_t>(k) * k;
    };
    auto row = [&](int y, int from, int to) {
        if (y < limit.Top || y >= limit.Bottom)
            return;
        // Clipping comes before the start is chosen, so an outline reaching far past the screen
        // costs only its visible part, and the pattern doesn't depend on where it was cut.
        from = std::max(from, limit.Left);
        to = std::min(to, limit.Right);
        if (k == 1) {
            uint32_t* pixels = surface.Row(y);
            // Steps to the first x with x + y + parity even. From 3 in row 2 with parity 0 the sum
            // is 5, so it starts at 4 and goes on with 6, 8.
            for (int x = from + ((from + y + parity) & 1); x < to; x += 2, ++written)
                pixels[x] ^= 0xFFFFFFu;
            return;
        }
        for (int x = from + ((from + y + parity) & 1); x < to; x += 2)
            flip(x, y);
    };
    auto column = [&](int x, int from, int to) {
        if (x < limit.Left || x >= limit.Right)
            return;
        from = std::max(from, limit.Top);
        to = std::min(to, limit.Bottom);
        for (int y = from + ((from + x + parity) & 1); y < to; y += 2) {
            if (k == 1) {
                surface.Row(y)[x] ^= 0xFFFFFFu;
                ++written;
            } else {
                flip(x, y);
            }
        }
    };
    // The rows own the corners and the columns run between them. The checks skip the opposite side
    // when the rectangle is one pixel high or wide, since inverting the same pixels twice would
    // erase them.
    row(r.Top, r.Left, r.Right);
    if (r.Bottom - 1 > r.Top)
        row(r.Bottom - 1, r.Left, r.Right);
    column(r.Left, r.Top + 1, r.Bottom - 1);
    if (r.Right - 1 > r.Left)
        column(r.Right - 1, r.Top + 1, r.Bottom - 1);
    SurfaceTrafficCounters().pixelsWritten += written;
}

void NoteChanged(const TRect& screenRect) {
    auto& changes = S().overlayChanges;
    if (IsRectEmpty(screenRect))
        return;
    changes.push_back(screenRect);
    if (changes.size() <= kMaxChanges)
        return;
    // The 65th rectangle collapses the list to one bounding box: coarser, but it still covers
    // every change.
    TRect all = changes.front();
    for (const TRect& r : changes)
        UnionRect(all, all, r);
    changes.assign(1, all);
}

} // namespace

const std::vector<ScreenOutline>& ScreenOutlines() {
    return S().outlines;
}

const Surface& ScreenOverlayPaint() {
    return S().overlay;
}

void ApplyScreenOutline(Surface& target, const ScreenOutline& outline, TPoint origin) {
    TRect r = outline.rect;
    TRect limit = outline.clip;
    OffsetRect(r, -origin.X, -origin.Y);
    OffsetRect(limit, -origin.X, -origin.Y);
    if (!IntersectRect(limit, limit, target.Bounds()))
        return;
    // Target pixel (x, y) shows screen point (x + origin.X, y + origin.Y), so an odd origin sum
    // shifts the pattern by one. With origin (3, 2) the parity is 1, and target (0, 1), which is
    // screen (3, 3), is inverted as it should be.
    InvertOutline(target, r, limit, (origin.X + origin.Y) & 1);
}

std::vector<TRect> TakeScreenOverlayChanges() {
    return std::exchange(S().overlayChanges, {});
}

namespace detail {

void ToggleScreenOutline(const ScreenOutline& outline) {
    auto& outlines = S().outlines;
    const auto same = std::find(outlines.rbegin(), outlines.rend(), outline);
    if (same != outlines.rend()) {
        // A reverse iterator's base() points one element past it, so the next one's base() is the
        // element found.
        outlines.erase(std::next(same).base());
    } else {
        outlines.push_back(outline);
        // Outlines nobody takes away again go into the painted layer, oldest first: the
        // mask stays the same, since inverting is the same in either layer.
        if (outlines.size() > kMaxOutlines) {
            // Copied first, because the erase destroys the element. Drawing this outline again
            // later won't find it in the list; it is added as a new one, and the two inversions
            // cancel when the layers are combined.
            const ScreenOutline oldest = outlines.front();
            outlines.erase(outlines.begin());
            InvertOutline(S().overlay, oldest.rect, oldest.clip, 0);
            // The painted layer changed, so ComposedScreenOverlay must copy it afresh.
            ++S().overlayPaintings;
            TRect inked;
            if (IntersectRect(inked, oldest.rect, oldest.clip))
                UnionRect(S().overlayPainted, S().overlayPainted, inked);
        }
    }
    // The four edge strips, as far as they lie inside the clip.
    const TRect& r = outline.rect;
    // The strips overlap at the corners, which is harmless here: they only say where to look again
    // and invert nothing.
    const TRect strips[] = {
        {r.Left, r.Top, r.Right, r.Top + 1},
        {r.Left, r.Bottom - 1, r.Right, r.Bottom},
        {r.Left, r.Top, r.Left + 1, r.Bottom},
        {r.Right - 1, r.Top, r.Right, r.Bottom},
    };
    for (const TRect& strip : strips) {
        TRect part;
        if (IntersectRect(part, strip, outline.clip))
            NoteChanged(part);
    }
}

void NoteScreenOverlayPainted(const TRect& screenRect) {
    ++S().overlayPaintings;
    NoteChanged(screenRect);
    UnionRect(S().overlayPainted, S().overlayPainted, screenRect);
}

// Old changes are dropped before the whole screen is noted, so a single rectangle remains. Raising
// the painting count makes the composed copy stale as well.
void ForgetScreenOverlay() {
    auto& s = S();
    s.overlay.Fill(0);
    ++s.overlayPaintings;
    s.overlayPainted = {};
    s.outlines.clear();
    s.overlayChanges.clear();
    NoteChanged(s.overlay.Bounds());
}

const Surface& ComposedScreenOverlay() {
    auto& s = S();
    if (s.outlines.empty())
        return s.overlay;
    Surface& view = s.overlayView;
    // The copy is stale when the painted layer was painted or resized since. A fresh copy holds no
    // outlines, so the list of those shown must be emptied too, or the loop below would draw them
    // instead of removing them.
    if (s.viewPaintings != s.overlayPaintings || view.Width() != s.overlay.Width() ||
        view.Height() != s.overlay.Height()) {
        view.Resize(s.overlay.Width(), s.overlay.Height());
        view.Blit(s.overlay, s.overlay.Bounds(), 0, 0);
        s.viewOutlines.clear();
        s.viewPaintings = s.overlayPaintings;
    }
    // Inverting the outlines it shows takes them away again.
    for (const ScreenOutline& outline : s.viewOutlines)
        ApplyScreenOutline(view, outline);
    for (const ScreenOutline& outline : s.outlines)
        ApplyScreenOutline(view, outline);
    // Must match exactly what was just inverted into the view, since the next call removes the
    // outlines by this list.
    s.viewOutlines = s.outlines;
    return view;
}

// The pattern follows the surface's own coordinates, with no screen origin added. The limit isn't
// cut to the surface here, so it must already lie inside it.
void InvertFocusOutline(Surface& surface, const TRect& rect, const TRect& limit) {
    InvertOutline(surface, rect, limit, 0);
}

} // namespace detail

} // namespace kw
