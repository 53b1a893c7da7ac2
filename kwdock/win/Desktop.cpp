// The desktop: reset, the composed screen and the window tree.

#include "kwdock/win/Desktop.h"

#include "kwdock/win/Clipboard.h"
#include "kwdock/win/DeviceContext.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Monitors.h"
#include "kwdock/win/PixelRuns.h"
#include "kwdock/win/ScreenOverlay.h"
#include "kwdock/win/SysColors.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

#include <algorithm>

namespace kw {

using detail::Find;
using detail::S;
using detail::WindowRecord;

void ResetWindowSystem() {
    auto& s = S();
    s.tracking = {};
    s.captionPainter = nullptr; // its owner may be gone already
    // Windows made while others are destroyed are destroyed in later rounds.
    for (int round = 0; round < 100 && !s.topLevel.empty(); ++round) {
        // A copy, because destroying a window may change the list being walked. The limit of 100
        // rounds ends the loop even when a handler makes a new window each time one is destroyed;
        // what is left then is dropped with the clears below.
        const std::vector<HWND> tops = s.topLevel;
        for (HWND t : tops)
            DestroyWindow(t);
    }
    s.windows.clear();
    s.topLevel.clear();
    // Handles still held elsewhere must stop resolving, and the list is needed to find them, so
    // this comes before it is cleared.
    for (const auto& [dc, top] : s.contexts)
        UnregisterDeviceContext(dc);
    s.contexts.clear();
    s.queue.clear();
    s.timers.clear();
    s.active = 0;
    s.appActive = true;
    s.capture = 0;
    detail::ResetKeyboard();
    s.cursor = 0;
    s.cursorPos = {};
    s.leftDown = false;
    s.rightDown = false;
    s.lastPress = {};
    // Set again, as is the caption painter below: handlers that ran during the destruction may
    // have changed them.
    s.tracking = {};
    s.clock = 0;
    s.captionPainter = nullptr;
    ResetSystemMetrics();
    ResetSysColors();
    detail::ResetObjectInstanceLimit();
    detail::ResetClipboard();
    detail::FitScreenImage();
    s.overlay.Fill(0);
    s.overlayView = {};
    detail::ForgetScreenOverlay();
}

Surface ComposeScreen() {
    auto& s = S();
    const TSize size = ScreenImageSize();
    Surface screen(size.cx, size.cy, GetSysColor(COLOR_BACKGROUND), GetDeviceScale());
    // The list runs from the top of the z-order down, so it is walked backwards and higher windows
    // overwrite lower ones.
    for (auto it = s.topLevel.rbegin(); it != s.topLevel.rend(); ++it) {
        const WindowRecord* w = Find(*it);
        if (w && detail::Composed(*w))
            screen.Blit(w->surface, w->surface.Bounds(), w->rect.Left, w->rect.Top);
    }
    // Only where screen contexts painted: elsewhere the mask is 0.
    TRect painted;
    // Cut to both images, so that the row pointers below stay inside each of them.
    if (IntersectRect(painted, s.overlayPainted, screen.Bounds()) &&
        IntersectRect(painted, painted, s.overlay.Bounds())) {
        // Rectangles are in unscaled units but rows in scaled pixels: at scale 2, columns 10 to 20
        // become 20 pixels from pixel 20 on.
        const int k = screen.Scale();
        const auto width = static_cast<std::size_t>(painted.Width() * k);
        for (int y = painted.Top * k; y < painted.Bottom * k; ++y)
            XorPixels(screen.Row(y) + painted.Left * k, s.overlay.Row(y) + painted.Left * k, width);
    }
    for (const ScreenOutline& outline : s.outlines)
        ApplyScreenOutline(screen, outline);
    return screen;
}

// Works out one point through the same layers as ComposeScreen, without building the whole
// picture.
uint32_t ScreenPixel(int x, int y) {
    auto& s = S();
    const TSize size = ScreenImageSize();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy)
        return 0;
    uint32_t pixel = GetSysColor(COLOR_BACKGROUND);
    for (HWND t : s.topLevel) {
        const WindowRecord* w = Find(t);
        if (w && detail::Composed(*w) && PtInRect(w->rect, {x, y})) {
            // The first hit from the top hides all windows below it, hence the break.
            pixel = w->surface.Pixel(x - w->rect.Left, y - w->rect.Top);
            break;
        }
    }
    pixel ^= s.overlay.Pixel(x, y);
    for (const ScreenOutline& o : s.outlines) {
        const TRect& r = o.rect;
        // This holds along the endless lines through the four sides; the test against `r` below
        // keeps only the part on the rectangle. Of that ring every second pixel is inverted: with
        // a corner at (10, 10), that pixel is but (11, 10) is not. Two outlines over the same
        // pixel cancel out.
        const bool edge = x == r.Left || x == r.Right - 1 || y == r.Top || y == r.Bottom - 1;
        if (edge && PtInRect(o.clip, {x, y}) && PtInRect(r, {x, y}) && (x + y) % 2 == 0)
            pixel ^= 0xFFFFFFu;
    }
    return pixel;
}

std::size_t OverlayChangedPixels() {
    const Surface& overlay = ScreenOverlay();
    std::size_t n = 0;
    for (int y = 0; y < overlay.Height(); ++y)
        n += overlay.Width() - std::count(overlay.Row(y), overlay.Row(y) + overlay.Width(), 0u);
    return n;
}

void ClearScreenOverlay() {
    detail::ForgetScreenOverlay();
}

const Surface& ScreenOverlay() {
    return detail::ComposedScreenOverlay();
}

const Surface* WindowSurface(HWND h) {
    const WindowRecord* w = Find(h);
    return w && detail::IsTopLevel(*w) ? &w->surface : nullptr;
}

std::vector<HWND> TopLevelWindows() {
    // Returned by value, so a caller can destroy windows while walking the result.
    return S().topLevel;
}

std::vector<HWND> ChildWindows(HWND h) {
    const WindowRecord* w = Find(h);
    return w ? w->children : std::vector<HWND>{};
}

void SetCaptionTextPainter(CaptionTextPainter painter) {
    S().captionPainter = std::move(painter);
}

} // namespace kw
