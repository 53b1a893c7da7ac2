// Mouse input: the delivery pipeline (tracking, capture, hit test), double-click
// synthesis, capture, the cursor, and the move / size / close-box tracking states.

#include "kwdock/win/Input.h"

#include "kwdock/win/Desktop.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

#include <algorithm>

namespace kw {

using detail::Find;
using detail::S;
using detail::WindowRecord;

namespace {

// Turns injected pointer moves, presses, releases and wheel turns into window messages. Moves and
// button events update the shared state behind S(), then Deliver picks one route: a running
// tracking state first, then a live capture window, else a hit test under the pointer.
// StartTracking begins a move, size or title-bar button state, which the left release ends.
// Handlers run inside SendMessageA and may destroy windows or change the shared state, so handles
// are checked again and state is copied or cleared around sends.
enum class MouseEvent { Move, Down, Up };

// Client messages and their non-client twins for one button, so that the hit code alone decides
// which half is used.
struct ButtonMessages {
    UINT down, up, dblclk, ncDown, ncUp, ncDblclk;
};

ButtonMessages MessagesOf(MouseButton b) {
    if (b == MouseButton::Left)
        return {WM_LBUTTONDOWN,   WM_LBUTTONUP,   WM_LBUTTONDBLCLK,
                WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK};
    return {WM_RBUTTONDOWN,   WM_RBUTTONUP,   WM_RBUTTONDBLCLK,
            WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK};
}

// Reads the injected state, which is updated before delivery: a left press carries MK_LBUTTON, its
// release does not.
WPARAM KeyFlags() {
    const auto& s = S();
    return (s.leftDown ? MK_LBUTTON : 0) | (s.rightDown ? MK_RBUTTON : 0) |
           (s.keyDown[VK_SHIFT] ? MK_SHIFT : 0) | (s.keyDown[VK_CONTROL] ? MK_CONTROL : 0);
}

// Decides whether a press makes a double-click with the press before it, and records it.
bool IsDoubleClick(HWND target, MouseButton button, bool client, TPoint p) {
    auto& s = S();
    detail::LastPress& last = s.lastPress;
    const int cx = GetSystemMetrics(SM_CXDOUBLECLK);
    const int cy = GetSystemMetrics(SM_CYDOUBLECLK);
    // The area is centred on the earlier press: with a width of 4 and a press at x 100, its left
    // edge is 98.
    const TRect area = Bounds(last.point.X - cx / 2, last.point.Y - cy / 2, cx, cy);
    const WindowRecord* w = Find(target);
    // Only client presses depend on the window's doubleClicks flag; title bars and borders accept
    // double-clicks regardless.
    const bool accepts = !client || (w && w->doubleClicks);
    const bool dbl = last.valid && accepts && last.window == target && last.button == button &&
                     last.client == client && s.clock - last.time <= GetDoubleClickTime() &&
                     PtInRect(area, p);
    // A double-click uses up the stored press, so four quick presses give single, double, single,
    // double.
    if (dbl)
        last.valid = false;
    else
        last = {target, button, client, s.clock, p, true};
    return dbl;
}

void SendClientMouse(HWND target, UINT msg, TPoint screen) {
    TPoint p = screen;
    ScreenToClient(target, p);
    SendMessageA(target, msg, KeyFlags(), MakePointLParam(p.X, p.Y));
}

// A captured press skips the hit test, activation and WM_SETCURSOR and counts as a client press
// wherever it lands, so client coordinates may be negative.
void DeliverToCapture(MouseEvent e, MouseButton b, TPoint p) {
    const HWND target = S().capture;
    const ButtonMessages m = MessagesOf(b);
    switch (e) {
    case MouseEvent::Move:
        SendClientMouse(target, WM_MOUSEMOVE, p);
        break;
    case MouseEvent::Down:
        // IsDoubleClick also records the press, so it must run once per press.
        SendClientMouse(target, IsDoubleClick(target, b, true, p) ? m.dblclk : m.down, p);
        break;
    case MouseEvent::Up:
        SendClientMouse(target, m.up, p);
        break;
    }
}

// Activates the top-level window of a press, as WM_MOUSEACTIVATE allows; false when the
// press is to be eaten.
bool ActivateForPress(HWND target, LRESULT hit, UINT downMsg) {
    const HWND top = GetAncestorTopLevel(target);
    // Nothing is asked when the window is already active in an active application.
    if (top == S().active && S().appActive)
        return true;
    LRESULT answer = SendMessageA(target, WM_MOUSEACTIVATE, static_cast<WPARAM>(top),
                                  MakeLParam(static_cast<unsigned>(hit), downMsg));
    // An answer of 0 is none of the MA_ codes and counts as consent to activate.
    if (answer == 0)
        answer = MA_ACTIVATE;
    // Activating and eating are separate choices: MA_ACTIVATEANDEAT activates but drops the press,
    // while MA_NOACTIVATE delivers it without activating.
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
        detail::Activate(top, WA_CLICKACTIVE);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

void DeliverByHitTest(MouseEvent e, MouseButton b, TPoint p) {
    const HWND target = WindowFromPoint(p);
    // A disabled top-level window blocks its children too, even those that are enabled themselves.
    if (!target || !IsWindowEnabled(target) || !IsWindowEnabled(GetAncestorTopLevel(target)))
        return;
    const LRESULT hit = SendMessageA(target, WM_NCHITTEST, 0, MakePointLParam(p.X, p.Y));
    if (!IsWindow(target))
        return;
    const bool client = hit == HTCLIENT;
    const ButtonMessages m = MessagesOf(b);
    UINT msg = WM_MOUSEMOVE;
    if (e == MouseEvent::Down)
        msg = client ? m.down : m.ncDown;
    else if (e == MouseEvent::Up)
        msg = client ? m.up : m.ncUp;
    else if (!client)
        msg = WM_NCMOUSEMOVE;

    // Activation comes before the double-click test, so an eaten press is never recorded as the
    // first half of a double-click.
    if (e == MouseEvent::Down && !ActivateForPress(target, hit, msg))
        return;
    if (!IsWindow(target))
        return;
    // The cursor message names the plain press even when a double-click message follows.
    SendMessageA(target, WM_SETCURSOR, static_cast<WPARAM>(target),
                 MakeLParam(static_cast<unsigned>(hit), msg));
    if (!IsWindow(target))
        return;
    if (e == MouseEvent::Down && IsDoubleClick(target, b, client, p))
        msg = client ? m.dblclk : m.ncDblclk;
    // Client messages carry key flags and client coordinates; non-client ones carry the hit code
    // and screen coordinates.
    if (client)
        SendClientMouse(target, msg, p);
    else
        SendMessageA(target, msg, static_cast<WPARAM>(hit), MakePointLParam(p.X, p.Y));
}

// Puts a screen rectangle on a window, converting to its parent's client coordinates.
void PlaceWindow(HWND h, const TRect& screen, UINT flags) {
    TPoint o{screen.Left, screen.Top};
    const bool child = (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0;
    // Child positions are relative to the parent: with the parent's client origin at screen x 50,
    // a left edge at 70 becomes 20.
    if (child)
        ScreenToClient(GetParent(h), o);
    SetWindowPos(h, 0, o.X, o.Y, screen.Width(), screen.Height(),
                 flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Works from the starting rectangle and the whole travel since the press, so clamped steps leave
// no drift when the pointer comes back.
TRect SizedRect(const detail::Tracking& t, TPoint p) {
    const int dx = p.X - t.start.X;
    const int dy = p.Y - t.start.Y;
    TRect r = t.startRect;
    const WPARAM e = t.edge;
    const bool left = e == WMSZ_LEFT || e == WMSZ_TOPLEFT || e == WMSZ_BOTTOMLEFT;
    const bool right = e == WMSZ_RIGHT || e == WMSZ_TOPRIGHT || e == WMSZ_BOTTOMRIGHT;
    const bool top = e == WMSZ_TOP || e == WMSZ_TOPLEFT || e == WMSZ_TOPRIGHT;
    const bool bottom = e == WMSZ_BOTTOM || e == WMSZ_BOTTOMLEFT || e == WMSZ_BOTTOMRIGHT;
    // The inner max lets the minimum win over a smaller maximum: limits of 100 and 50 give 100.
    auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(v, std::max(lo, hi))); };
    // The opposite edge stays put. With Left 100, Right 300, a minimum of 112 and dx 150, the
    // width of 50 is raised to 112 and Left becomes 188.
    if (left)
        r.Left = r.Right - clamp(r.Width() - dx, t.minTrack.X, t.maxTrack.X);
    if (right)
        r.Right = r.Left + clamp(r.Width() + dx, t.minTrack.X, t.maxTrack.X);
    if (top)
        r.Top = r.Bottom - clamp(r.Height() - dy, t.minTrack.Y, t.maxTrack.Y);
    if (bottom)
        r.Bottom = r.Top + clamp(r.Height() + dy, t.minTrack.Y, t.maxTrack.Y);
    return r;
}

void DeliverToTracking(MouseEvent e, MouseButton b, TPoint p) {
    // A copy, because EndTracking clears the shared state while its values are still needed below.
    const detail::Tracking t = S().tracking;
    if (!IsWindow(t.window)) {
        detail::EndTracking();
        return;
    }
    // Right-button presses and releases are swallowed while tracking runs.
    if (b != MouseButton::Left && e != MouseEvent::Move)
        return;
    if (e == MouseEvent::Up) {
        // Tracking ends before any command is sent, so the handler of SC_CLOSE or SC_MAXIMIZE does
        // not run inside a tracking state.
        detail::EndTracking();
        TRect box;
        // The button acts only if the release is still inside its box; letting go elsewhere
        // cancels it.
        if (t.mode == TrackingMode::CloseBox && GetCloseBoxRect(t.window, box) && PtInRect(box, p))
            SendMessageA(t.window, WM_SYSCOMMAND, SC_CLOSE, MakePointLParam(p.X, p.Y));
        if (t.mode == TrackingMode::CaptionButton &&
            GetCaptionButtonRect(t.window, t.button, box) && PtInRect(box, p)) {
            const WPARAM command = t.button == HTMINBUTTON ? SC_MINIMIZE
                                   : IsZoomed(t.window)    ? SC_RESTORE
                                                           : SC_MAXIMIZE;
            SendMessageA(t.window, WM_SYSCOMMAND, command, MakePointLParam(p.X, p.Y));
        }
        return;
    }
    if (e != MouseEvent::Move)
        return;
    if (t.mode == TrackingMode::Move) {
        TRect r = t.startRect;
        OffsetRect(r, p.X - t.start.X, p.Y - t.start.Y);
        SendMessageA(t.window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        // SWP_NOSIZE means that only the position a WM_MOVING handler leaves in r takes effect.
        PlaceWindow(t.window, r, SWP_NOSIZE);
    } else if (t.mode == TrackingMode::Size) {
        TRect r = SizedRect(t, p);
        // The limits are applied before the handler sees the rectangle; its own changes are not
        // clamped again here.
        SendMessageA(t.window, WM_SIZING, t.edge, reinterpret_cast<LPARAM>(&r));
        PlaceWindow(t.window, r, 0);
    }
}

// A capture handle whose window no longer exists falls through to the hit test.
void Deliver(MouseEvent e, MouseButton b) {
    const TPoint p = S().cursorPos;
    if (S().tracking.mode != TrackingMode::None)
        DeliverToTracking(e, b, p);
    else if (S().capture && IsWindow(S().capture))
        DeliverToCapture(e, b, p);
    else
        DeliverByHitTest(e, b, p);
}

} // namespace

namespace detail {

void StartTracking(HWND h, LRESULT hit, TPoint screen) {
    auto& s = S();
    const WindowRecord* w = Find(h);
    // Tracking needs the left button held and never replaces a tracking state that is already
    // running.
    if (!w || !s.leftDown || s.tracking.mode != TrackingMode::None)
        return;
    Tracking t;
    t.window = h;
    t.start = screen;
    GetWindowRect(h, t.startRect);
    if (hit == HTCAPTION && !w->maximized) {
        t.mode = TrackingMode::Move;
    } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT && !w->maximized) {
        t.mode = TrackingMode::Size;
        // Both code series list the edges in the same order, so the offset carries over: HTBOTTOM
        // is five past HTLEFT, as WMSZ_BOTTOM is five past WMSZ_LEFT.
        t.edge = static_cast<WPARAM>(hit - HTLEFT) + WMSZ_LEFT;
    } else if (hit == HTCLOSE && (w->style & WS_SYSMENU)) {
        t.mode = TrackingMode::CloseBox;
    } else if (TRect box; (hit == HTMINBUTTON || hit == HTMAXBUTTON) &&
                          CaptionButtonRectInWindow(*w, hit, box)) {
        t.mode = TrackingMode::CaptionButton;
        t.button = hit;
    } else {
        return;
    }
    const bool button = t.mode == TrackingMode::CloseBox || t.mode == TrackingMode::CaptionButton;
    if (!button) {
        const int bx = BorderX(w->style, w->exStyle);
        const int by = BorderY(w->style, w->exStyle);
        MINMAXINFO mmi;
        // A maximised window hangs its borders off the screen: a 1024-pixel screen and a border of
        // 4 give width 1032 at x -4.
        mmi.ptMaxSize = {GetSystemMetrics(SM_CXSCREEN) + 2 * bx,
                         GetSystemMetrics(SM_CYSCREEN) + 2 * by};
        mmi.ptMaxPosition = {-bx, -by};
        mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        // The window may change the defaults; only the two tracking sizes are kept, for SizedRect.
        SendMessageA(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        t.minTrack = mmi.ptMinTrackSize;
        t.maxTrack = mmi.ptMaxTrackSize;
        if (!IsWindow(h))
            return;
    }
    // Stored before WM_ENTERSIZEMOVE, so its handler already sees the tracking through
    // CurrentTracking.
    s.tracking = t;
    if (!button)
        SendMessageA(h, WM_ENTERSIZEMOVE, 0, 0);
}

void EndTracking() {
    auto& s = S();
    const Tracking t = s.tracking;
    // Cleared before the message, so a nested call from the handler finds no tracking and sends
    // nothing.
    s.tracking = {};
    if ((t.mode == TrackingMode::Move || t.mode == TrackingMode::Size) && IsWindow(t.window))
        SendMessageA(t.window, WM_EXITSIZEMOVE, 0, 0);
}

// Drops references to the window silently: neither WM_CAPTURECHANGED nor WM_EXITSIZEMOVE is sent.
void ForgetWindowInput(HWND h) {
    auto& s = S();
    if (s.capture == h)
        s.capture = 0;
    if (s.lastPress.window == h)
        s.lastPress = {};
    if (s.tracking.window == h)
        s.tracking = {};
}

} // namespace detail

HWND SetCapture(HWND h) {
    auto& s = S();
    // A dead handle leaves the capture as it is; 0 is accepted and releases it.
    if (h && !IsWindow(h))
        return 0;
    const HWND old = s.capture;
    // The new holder is in place before the old one is told, so GetCapture in that handler gives
    // the new window.
    s.capture = h;
    if (old && old != h && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(h));
    return old;
}

bool ReleaseCapture() {
    auto& s = S();
    const HWND old = s.capture;
    s.capture = 0;
    if (old && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture() {
    return S().capture;
}

bool GetCursorPos(TPoint& point) {
    point = S().cursorPos;
    return true;
}

bool SetCursorPos(int x, int y) {
    S().cursorPos = {x, y};
    return true;
}

HCURSOR LoadCursorA(HCURSOR standardId) {
    return standardId;
}

HCURSOR CreateCursorHandle() {
    // Starts above the standard identifiers, which lie below 0x10000, so the two kinds cannot
    // collide.
    static HCURSOR next = 0x20000;
    return next++;
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR old = S().cursor;
    S().cursor = cursor;
    return old;
}

HCURSOR GetCursor() {
    return S().cursor;
}

void InjectMouseMove(int x, int y) {
    S().cursorPos = {x, y};
    // The button is only a filler here; no route looks at it for a move.
    Deliver(MouseEvent::Move, MouseButton::Left);
    ProcessPendingMessages();
}

// The button state is set before delivery because KeyFlags and StartTracking read it.
void InjectMouseButton(MouseButton button, bool down) {
    auto& s = S();
    (button == MouseButton::Left ? s.leftDown : s.rightDown) = down;
    Deliver(down ? MouseEvent::Down : MouseEvent::Up, button);
    ProcessPendingMessages();
}

void InjectMouseWheel(int delta) {
    const TPoint p = S().cursorPos;
    // The wheel bypasses Deliver: running tracking does not stop it, and it goes to the capture
    // window or the one under the pointer.
    HWND target = S().capture ? S().capture : WindowFromPoint(p);
    if (target && IsWindowEnabled(target) && IsWindowEnabled(GetAncestorTopLevel(target))) {
        // Narrowing to 16 bits keeps the sign inside the high word: -120 becomes 0xFF88.
        const auto turn = static_cast<uint16_t>(static_cast<int16_t>(delta));
        SendMessageA(target, WM_MOUSEWHEEL, (static_cast<WPARAM>(turn) << 16) | KeyFlags(),
                     MakePointLParam(p.X, p.Y));
    }
    ProcessPendingMessages();
}

// The move comes first so that the press and release are delivered at the new position.
void InjectClick(int x, int y, MouseButton button) {
    InjectMouseMove(x, y);
    InjectMouseButton(button, true);
    InjectMouseButton(button, false);
}

TrackingMode CurrentTracking() {
    return S().tracking.mode;
}
HWND TrackedWindow() {
    return S().tracking.window;
}

} // namespace kw
