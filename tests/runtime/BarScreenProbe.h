#pragma once
// Reading the screen in the dock bar tests: the outline that screen-context drawing leaves
// in the XOR overlay, and a control's pixels on the surface of its top-level window.

#include "kwdock/controls/Controls.h"
#include "kwdock/core/Geometry.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/SysColors.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kw::test {

inline TRect WindowRectOf(HWND window) {
    TRect r;
    GetWindowRect(window, r);
    return r;
}

// The screen as the windows alone paint it, bottom to top, without the overlay.
inline Surface WindowsOnlyScreen() {
    Surface screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                   GetSysColor(COLOR_BACKGROUND));
    const std::vector<HWND> windows = TopLevelWindows(); // top of the z-order first
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!IsWindowVisible(*it) || IsIconic(*it))
            continue;
        if (const Surface* s = WindowSurface(*it)) {
            const TRect r = WindowRectOf(*it);
            screen.Blit(*s, s->Bounds(), r.Left, r.Top);
        }
    }
    return screen;
}

// What the overlay shows: the bounding rectangle of the inverted pixels, whether the
// outline is thick (a second ring one pixel inside the first), and how many pixels differ.
struct OverlayOutline {
    TRect rect;
    bool thick = false;
    std::size_t pixels = 0;
};

inline OverlayOutline OutlineOnScreen() {
    const Surface shown = ComposeScreen();
    const Surface windows = WindowsOnlyScreen();
    auto differs = [&](int x, int y) { return shown.Pixel(x, y) != windows.Pixel(x, y); };
    OverlayOutline o;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) {
            if (!differs(x, y))
                continue;
            if (o.pixels == 0)
                o.rect = Rect(x, y, x + 1, y + 1);
            o.rect.Left = std::min(o.rect.Left, x);
            o.rect.Top = std::min(o.rect.Top, y);
            o.rect.Right = std::max(o.rect.Right, x + 1);
            o.rect.Bottom = std::max(o.rect.Bottom, y + 1);
            ++o.pixels;
        }
    // A dotted ring inverts every other pixel, so the second ring shows in its left column.
    for (int y = o.rect.Top + 2; y < o.rect.Bottom - 2; ++y)
        o.thick = o.thick || differs(o.rect.Left + 1, y);
    return o;
}

// A pixel of a control's client area as its top-level window painted it (0x00BBGGRR).
inline uint32_t ClientPixel(TWinControl* control, int x, int y) {
    const TPoint p = control->ClientToScreen(TPoint{x, y});
    const HWND top = GetAncestorTopLevel(control->Handle());
    const TRect r = WindowRectOf(top);
    const Surface* s = WindowSurface(top);
    return s ? s->Pixel(p.X - r.Left, p.Y - r.Top) : 0;
}

} // namespace kw::test
