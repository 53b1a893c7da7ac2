// Activation: one active top-level window and the WM_NCACTIVATE / WM_ACTIVATE exchange.

#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

#include <vector>

namespace kw {

using detail::Find;
using detail::S;
using detail::WindowRecord;

namespace {

void SendActivateApp(bool active) {
    const std::vector<HWND> tops = S().topLevel;
    for (HWND t : tops)
        SendMessageA(t, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void Deactivate(HWND h, HWND other) {
    SendMessageA(h, WM_NCACTIVATE, 0, static_cast<LPARAM>(other));
    SendMessageA(h, WM_ACTIVATE, MakeWParam(WA_INACTIVE, IsIconic(h) ? 1 : 0),
                 static_cast<LPARAM>(other));
}

bool CanActivate(const WindowRecord& w) {
    return !w.destroying && !(w.style & WS_DISABLED);
}

} // namespace

namespace detail {

void BringToTopOfBand(HWND h) {
    const WindowRecord* w = Find(h);
    if (!w || !IsTopLevel(*w))
        return;
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Activate(HWND h, WPARAM how) {
    auto& s = S();
    WindowRecord* w = TopLevelOf(h);
    if (!w || !CanActivate(*w))
        return;
    h = w->handle;
    const HWND old = s.active;
    if (old == h && s.appActive)
        return;
    if (!s.appActive) {
        s.appActive = true;
        SendActivateApp(true);
    } else if (old && old != h && IsWindow(old)) {
        Deactivate(old, h);
        if (s.active != old)
            return; // a handler moved activation elsewhere meanwhile
    }
    if (!IsWindow(h))
        return;
    s.active = h;
    BringToTopOfBand(h);
    SendMessageA(h, WM_NCACTIVATE, 1, static_cast<LPARAM>(old));
    SendMessageA(h, WM_ACTIVATE, MakeWParam(static_cast<unsigned>(how), IsIconic(h) ? 1 : 0),
                 static_cast<LPARAM>(old));
    // The focus goes with the activation, unless a handler already put it inside.
    if (s.active == h && IsWindow(h) && !IsIconic(h) && s.focus != h && !IsChild(h, s.focus))
        SetFocus(h);
}

// The next window to activate: the owner if it can be, else the highest visible,
// enabled, not minimised top-level window that is not a tool window.
void ActivateNextAfter(HWND losing) {
    auto& s = S();
    if (s.active != losing)
        return;
    HWND next = 0;
    const WindowRecord* lw = Find(losing);
    if (lw && lw->owner) {
        const WindowRecord* o = Find(lw->owner);
        if (o && Composed(*o) && CanActivate(*o))
            next = o->handle;
    }
    for (HWND t : s.topLevel) {
        if (next)
            break;
        const WindowRecord* w = Find(t);
        if (t != losing && w && Composed(*w) && CanActivate(*w) && !(w->exStyle & WS_EX_TOOLWINDOW))
            next = t;
    }
    if (next) {
        Activate(next, WA_ACTIVE);
        return;
    }
    s.active = 0;
    SetFocus(0);
    if (IsWindow(losing))
        Deactivate(losing, 0);
}

} // namespace detail

HWND GetActiveWindow() {
    return S().active;
}

bool IsCaptionDrawnActive(HWND window) {
    const WindowRecord* w = Find(window);
    return w && w->ncActive;
}

HWND SetActiveWindow(HWND h) {
    const HWND old = S().active;
    detail::Activate(h, WA_ACTIVE);
    return old;
}

HWND GetForegroundWindow() {
    return S().appActive ? S().active : 0;
}

bool SetForegroundWindow(HWND h) {
    if (!IsWindow(h))
        return false;
    detail::Activate(h, WA_ACTIVE);
    return true;
}

void ActivateOtherApplication() {
    auto& s = S();
    if (!s.appActive)
        return;
    // The mouse goes to the other application: a capture or a frame move ends.
    if (s.capture)
        ReleaseCapture();
    if (s.tracking.mode != TrackingMode::None)
        detail::EndTracking();
    const HWND old = s.active;
    s.active = 0;
    SetFocus(0);
    if (old && IsWindow(old))
        Deactivate(old, 0);
    s.appActive = false;
    SendActivateApp(false);
}

bool IsApplicationActive() {
    return S().appActive;
}

} // namespace kw
