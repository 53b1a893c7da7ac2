// Sending, posting and draining messages, and the default handling of every message.

#include "kwdock/win/DeviceContext.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Paint.h"
#include "kwdock/win/SysColors.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

#include <algorithm>
#include <cstring>

namespace kw {

using detail::Find;
using detail::S;
using detail::WindowRecord;

namespace {

// A drain stops after this many dispatches, so that a handler that posts or invalidates
// itself forever cannot hang the caller.
constexpr std::size_t kMaxDrain = 1'000'000;

// Counts one level of nested sending for as long as it lives, so the depth drops again on every
// way out of SendMessageA. A copy would count down twice for one count up, hence no copying.
struct SendDepth {
    SendDepth() { ++S().sendDepth; }
    ~SendDepth() { --S().sendDepth; }
    SendDepth(const SendDepth&) = delete;
    SendDepth& operator=(const SendDepth&) = delete;
};

HCURSOR CursorForHit(LRESULT hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    default:
        return IDC_ARROW;
    }
}

// Fills the context's clip, which is already in surface coordinates, so the origin is not added. A
// context taken here is released here; one passed in stays the caller's.
void EraseBackground(HWND h, HDC given) {
    HDC dc = given ? given : GetDC(h);
    if (DeviceContext* c = GetDeviceContext(dc))
        c->surface->Fill(c->clip, GetSysColor(COLOR_WINDOW));
    if (!given)
        ReleaseDC(h, dc);
}

LRESULT OnWindowPosChanged(HWND h, const WINDOWPOS& wp) {
    // A changed frame can shift or resize the client area while the window rectangle stays put, so
    // it sends both messages whatever the other flags say.
    const bool frame = (wp.flags & SWP_FRAMECHANGED) != 0;
    if (!(wp.flags & SWP_NOMOVE) || frame) {
        const WindowRecord* w = Find(h);
        if (!w)
            return 0;
        const TRect c = detail::ClientRectInWindow(*w);
        // Reports the client area's corner, not the window's: a window at (100, 50) with insets of
        // 4 and 23 sends (104, 73).
        SendMessageA(h, WM_MOVE, 0, MakePointLParam(w->rect.Left + c.Left, w->rect.Top + c.Top));
    }
    if (!(wp.flags & SWP_NOSIZE) || frame) {
        // Looked up again, since the WM_MOVE handler may have destroyed the window.
        const WindowRecord* w = Find(h);
        if (!w)
            return 0;
        // Minimised is tested first, so it wins when both states are set.
        const WPARAM type = w->minimized   ? SIZE_MINIMIZED
                            : w->maximized ? SIZE_MAXIMIZED
                                           : SIZE_RESTORED;
        const TRect c = detail::ClientRectInWindow(*w);
        SendMessageA(h, WM_SIZE, type, MakeLParam(c.Width(), c.Height()));
    }
    return 0;
}

} // namespace

LRESULT SendMessageA(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    const WindowRecord* w = Find(h);
    // A dead window and nesting that has reached the limit both give 0 without calling the
    // procedure, so a caller cannot tell either from a handler's own 0.
    if (!w || S().sendDepth >= kMaxSendDepth)
        return 0;
    // The record is not touched once the procedure runs, as a handler may destroy the window.
    WNDPROC proc = w->proc;
    SendDepth depth;
    return CallWindowProcA(proc, h, msg, wParam, lParam);
}

bool PostMessageA(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(h))
        return false;
    // Only the values are queued: a pointer in `lParam` must still be valid when the message is
    // dispatched.
    S().queue.push_back({h, msg, wParam, lParam});
    return true;
}

std::size_t PendingMessageCount() {
    return S().queue.size();
}

std::size_t ProcessPendingMessages() {
    auto& s = S();
    std::size_t count = 0;
    while (count < kMaxDrain) {
        if (!s.queue.empty()) {
            // Copied and removed before it is sent, because the handler may post more or drain the
            // queue itself, and would otherwise meet this message again. One whose window has died
            // by now reaches no handler but still counts.
            const detail::QueuedMessage m = s.queue.front();
            s.queue.pop_front();
            SendMessageA(m.window, m.msg, m.wParam, m.lParam);
            ++count;
            continue;
        }
        // Painting waits until the queue is empty, and whatever the paint handlers post goes out
        // before the next round of painting.
        if (!detail::PaintPending())
            break;
        count += detail::DispatchPaints();
    }
    return count;
}

LRESULT DefWindowProcA(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The cases below read the record before they send anything on, since a handler may destroy
    // the window and the record with it.
    WindowRecord* w = Find(h);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCHITTEST:
        return detail::DefaultHitTest(*w, {PointLParamX(lParam), PointLParamY(lParam)});
    case WM_NCPAINT:
        detail::DefaultNcPaint(h);
        return 0;
    case WM_NCACTIVATE:
        w->ncActive = wParam != 0;
        detail::DefaultNcPaint(h);
        return 1;
    case WM_MOUSEWHEEL:
        return w->parent ? SendMessageA(w->parent, msg, wParam, lParam) : 0;
    case WM_MOUSEACTIVATE:
        // The outermost window is asked first: each default handler passes the question up, and
        // the first answer other than 0 comes back down unchanged.
        if (w->parent) {
            if (LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam))
                return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        // A parent may set the cursor for its children by answering other than 0. `wParam` names
        // the window under the pointer, so a parent that leaves the message to this default gives
        // 0 for a child, and the child then sets its own cursor.
        if (w->parent && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam))
            return 1;
        if (static_cast<HWND>(wParam) != h)
            return 0;
        // The hit code is a signed 16-bit value: without the cast 0xFFFE would be read as 65534
        // instead of -2.
        SetCursor(CursorForHit(static_cast<int16_t>(LoWord(static_cast<uintptr_t>(lParam)))));
        return 1;
    case WM_CANCELMODE:
        // Modes the window is in end: its mouse capture and a move or size by its frame.
        if (GetCapture() == h)
            ReleaseCapture();
        if (detail::S().tracking.window == h)
            detail::EndTracking();
        return 0;
    case WM_NCLBUTTONDOWN:
        detail::StartTracking(h, static_cast<LRESULT>(wParam),
                              {PointLParamX(lParam), PointLParamY(lParam)});
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // On the caption a double-click toggles maximising; elsewhere it acts as a press.
        if (static_cast<LRESULT>(wParam) == HTCAPTION) {
            if (w->style & WS_MAXIMIZEBOX)
                SendMessageA(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        } else {
            detail::StartTracking(h, static_cast<LRESULT>(wParam),
                                  {PointLParamX(lParam), PointLParamY(lParam)});
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF062 is handled as 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Goes through WM_CLOSE, so a window can keep itself open by handling that message.
            SendMessageA(h, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(h, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(h, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(h, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    case WM_WINDOWPOSCHANGED:
        return OnWindowPosChanged(h, *reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, ps);
        EndPaint(h, ps);
        return 0;
    }
    case WM_ERASEBKGND:
        EraseBackground(h, static_cast<HDC>(wParam));
        return 1;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // Only a caption shows the text, so other windows need no new frame painting.
        if (detail::CaptionHeight(w->style, w->exStyle) > 0)
            InvalidateFrame(h);
        return 1;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_GETTEXT: {
        // `wParam` is the buffer's size with the terminator, and 0 must be caught before 1 is
        // taken off, or it would wrap to a huge count. A size of 5 for "Layout" copies "Layo" and
        // returns 4.
        if (wParam == 0 || !lParam)
            return 0;
        const std::size_t n = std::min<std::size_t>(wParam - 1, w->text.size());
        std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    default:
        return 0;
    }
}

} // namespace kw
