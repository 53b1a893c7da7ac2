/*
 * Holds the one shared window-system state and answers the basic questions about it: which record
 * a handle has, where a window lies, and whether it shows. Records refer to each other by handle,
 * so each step up the parent chain goes through Find. Positions are added up recursively along
 * that chain, since a child's rectangle is relative to its parent's client area.
 */
#include "kwdock/win/WindowSystem.h"

#include "kwdock/win/Metrics.h"
#include "kwdock/win/Monitors.h"
#include "kwdock/win/ScreenOverlay.h"
#include "kwdock/win/Styles.h"

namespace kw::detail {

// Built on the first call, with the overlay already at the current screen size and scale.
State& S() {
    static State state = [] {
        State s;
        const TSize size = ScreenImageSize();
        s.overlay = Surface(size.cx, size.cy, 0, GetDeviceScale());
        return s;
    }();
    return state;
}

void FitScreenImage() {
    auto& overlay = S().overlay;
    const TSize size = ScreenImageSize();
    if (overlay.Width() != size.cx || overlay.Height() != size.cy ||
        overlay.Scale() != GetDeviceScale()) {
        overlay = Surface(size.cx, size.cy, 0, GetDeviceScale());
        // The new surface has no painting on it, so the painted bounds must shrink to empty with
        // it.
        S().overlayPainted = {};
        ForgetScreenOverlay();
    }
}

// Gives null for an unknown handle. The map holds records by pointer, so a record's address
// survives other windows being added or removed.
WindowRecord* Find(HWND h) {
    auto& windows = S().windows;
    auto it = windows.find(h);
    return it == windows.end() ? nullptr : it->second.get();
}

bool IsTopLevel(const WindowRecord& w) {
    return w.parent == 0;
}
bool IsTopmost(const WindowRecord& w) {
    return (w.exStyle & WS_EX_TOPMOST) != 0;
}

std::vector<HWND>* Siblings(const WindowRecord& w) {
    if (IsTopLevel(w))
        return &S().topLevel;
    WindowRecord* p = Find(w.parent);
    return p ? &p->children : nullptr;
}

// Recurses with ClientOrigin up to the top level. With a parent at (100, 50), left and top insets
// of 4 and 23, and a child rectangle starting at (10, 20), the child's origin is (114, 93).
TPoint WindowOrigin(const WindowRecord& w) {
    if (IsTopLevel(w))
        return w.rect.TopLeft();
    const WindowRecord* p = Find(w.parent);
    TPoint o = p ? ClientOrigin(*p) : TPoint{};
    return {o.X + w.rect.Left, o.Y + w.rect.Top};
}

TPoint ClientOrigin(const WindowRecord& w) {
    TPoint o = WindowOrigin(w);
    Insets in = FrameInsets(w.style, w.exStyle);
    return {o.X + in.left, o.Y + in.top};
}

// The same sum as WindowOrigin but counted from the top-level window's corner, so its screen
// position drops out: insets 4 and 23 with a child at (10, 20) give (14, 43).
TPoint SurfaceOffset(const WindowRecord& w) {
    if (IsTopLevel(w))
        return {0, 0};
    const WindowRecord* p = Find(w.parent);
    if (!p)
        return {0, 0};
    TPoint o = SurfaceOffset(*p);
    Insets in = FrameInsets(p->style, p->exStyle);
    return {o.X + in.left + w.rect.Left, o.Y + in.top + w.rect.Top};
}

WindowRecord* TopLevelOf(HWND h) {
    WindowRecord* w = Find(h);
    while (w && w->parent)
        w = Find(w->parent);
    return w;
}

bool ReallyVisible(const WindowRecord& w) {
    const WindowRecord* p = &w;
    while (p) {
        if (!(p->style & WS_VISIBLE))
            return false;
        p = p->parent ? Find(p->parent) : nullptr;
    }
    return true;
}

bool Composed(const WindowRecord& w) {
    return IsTopLevel(w) && (w.style & WS_VISIBLE) && !w.minimized;
}

} // namespace kw::detail
