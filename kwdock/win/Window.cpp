// Windows: creation, destruction, the tree, window longs, geometry, SetWindowPos and ShowWindow.

#include "kwdock/win/Window.h"

#include "kwdock/win/DeviceContext.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Paint.h"
#include "kwdock/win/SysColors.h"
#include "kwdock/win/WindowSystem.h"

#include <algorithm>

namespace kw {

using detail::Find;
using detail::S;
using detail::WindowRecord;

namespace {

// A top-level window keeps the pixels of at most this many columns and rows: more than any
// screen shows, and a window as large as the coordinate range allows would need gigabytes.
constexpr int kMaxSurfaceExtent = 4096;

// Caps only the pixel buffer; the window's rect keeps its full size. A window 5000 wide gets a
// surface 4096 wide.
int SurfaceExtent(int extent) {
    return std::min(extent, kMaxSurfaceExtent);
}

// These two bits are kept out of WindowRecord::style. The minimized and maximized fields hold the
// state, and GetWindowLongA adds the bits back when the style is read.
constexpr DWORD kStateStyles = WS_MINIMIZE | WS_MAXIMIZE;

// Counts the topmost windows at the front of the list, which is also the index of the first window
// below the band. A handle without a record ends the count as well.
std::size_t BandStart(const std::vector<HWND>& list) {
    std::size_t i = 0;
    while (i < list.size()) {
        const WindowRecord* w = Find(list[i]);
        if (!w || !detail::IsTopmost(*w))
            break;
        ++i;
    }
    return i;
}

// Places the window in its sibling list as SetWindowPos's insert-after value says; for
// top-level windows the topmost band stays above the others.
void PlaceInZOrder(WindowRecord& w, HWND after) {
    std::vector<HWND>* list = detail::Siblings(w);
    if (!list)
        return;
    // The window leaves the list first, so that the band size and the positions found below are
    // counted without it.
    std::erase(*list, w.handle);
    if (!detail::IsTopLevel(w)) {
        auto pos = list->begin();
        if (after == HWND_BOTTOM) {
            // An insert-after window that is not among the siblings leaves the child at the front.
            pos = list->end();
        } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
            auto it = std::find(list->begin(), list->end(), after);
            if (it != list->end())
                pos = it + 1;
        }
        list->insert(pos, w.handle);
        return;
    }
    // The topmost bit has to be settled before the position is worked out, since it decides which
    // band the window belongs to. HWND_BOTTOM takes a window out of the topmost band too.
    if (after == HWND_TOPMOST)
        w.exStyle |= WS_EX_TOPMOST;
    else if (after == HWND_NOTOPMOST || after == HWND_BOTTOM)
        w.exStyle &= ~WS_EX_TOPMOST;
    const std::size_t band = BandStart(*list);
    const bool topmost = detail::IsTopmost(w);
    std::size_t pos = topmost ? 0 : band;
    if (after == HWND_BOTTOM) {
        pos = list->size();
    } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        auto it = std::find(list->begin(), list->end(), after);
        if (it != list->end()) {
            const std::size_t i = static_cast<std::size_t>(it - list->begin()) + 1;
            // Keeps the window inside its own band. With two topmost windows followed by A and B,
            // band is 2: a topmost window placed after B gets min(4, 2) = 2, the end of the band,
            // and an ordinary one placed after the first topmost window gets max(1, 2) = 2, just
            // below it.
            pos = topmost ? std::min(i, band) : std::max(i, band);
        }
    }
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(pos), w.handle);
}

bool ZOrderWouldChange(const WindowRecord& w, HWND after) {
    WindowRecord copy;
    copy.handle = w.handle;
    copy.parent = w.parent;
    copy.exStyle = w.exStyle;
    std::vector<HWND>* list = detail::Siblings(w);
    if (!list)
        return false;
    const std::vector<HWND> before = *list;
    // Work on the real list, then put it back: PlaceInZOrder reads the bands from it.
    PlaceInZOrder(copy, after);
    const bool changed = *list != before || copy.exStyle != w.exStyle;
    *list = before;
    return changed;
}

// Rewrites the request so that its flags name only real changes and its coordinates are the ones
// the window will have. A move to the present position gains SWP_NOMOVE, while a caller's
// SWP_NOMOVE has x and y filled in from the window, so message handlers read true values either
// way.
void NormalizeWindowPos(const WindowRecord& w, WINDOWPOS& wp) {
    ClampBounds(wp.x, wp.y, wp.cx, wp.cy);
    if (wp.flags & SWP_NOMOVE) {
        wp.x = w.rect.Left;
        wp.y = w.rect.Top;
    } else if (wp.x == w.rect.Left && wp.y == w.rect.Top) {
        wp.flags |= SWP_NOMOVE;
    }
    if (wp.flags & SWP_NOSIZE) {
        wp.cx = w.rect.Width();
        wp.cy = w.rect.Height();
    } else if (wp.cx == w.rect.Width() && wp.cy == w.rect.Height()) {
        wp.flags |= SWP_NOSIZE;
    }
    if (!(wp.flags & SWP_NOZORDER) && !ZOrderWouldChange(w, wp.hwndInsertAfter))
        wp.flags |= SWP_NOZORDER;
    const bool visible = (w.style & WS_VISIBLE) != 0;
    // When both are asked for, showing wins. The next two tests then drop a show of a visible
    // window and a hide of a hidden one.
    if (wp.flags & SWP_SHOWWINDOW)
        wp.flags &= ~SWP_HIDEWINDOW;
    if ((wp.flags & SWP_SHOWWINDOW) && visible)
        wp.flags &= ~SWP_SHOWWINDOW;
    if ((wp.flags & SWP_HIDEWINDOW) && !visible)
        wp.flags &= ~SWP_HIDEWINDOW;
}

bool ChangesAnything(const WINDOWPOS& wp) {
    return !(wp.flags & SWP_NOMOVE) || !(wp.flags & SWP_NOSIZE) || !(wp.flags & SWP_NOZORDER) ||
           (wp.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
}

// After a top-level window changed size with its frame as it was: the frame and the part
// of the client area that came into view are painted; what stayed keeps its pixels.
void InvalidateExposed(WindowRecord& w, const TRect& oldClient) {
    const TRect client = detail::ClientRectInWindow(w);
    InvalidateFrame(w.handle);
    // The client area moved within the window, so the kept pixels no longer line up with it and
    // all of it is repainted.
    if (client.Left != oldClient.Left || client.Top != oldClient.Top) {
        InvalidateRect(w.handle, nullptr, true);
        return;
    }
    const int oldWidth = oldClient.Width();
    const int oldHeight = oldClient.Height();
    const int width = client.Width();
    const int height = client.Height();
    // The strips are in client coordinates. Growing from 100 by 50 to 120 by 60 repaints (100, 0,
    // 120, 60) and (0, 50, 120, 60), which overlap in the corner. A client area that only shrinks
    // gets no strip.
    if (width > oldWidth) {
        const TRect strip = Rect(oldWidth, 0, width, height);
        InvalidateRect(w.handle, &strip, true);
    }
    if (height > oldHeight) {
        const TRect strip = Rect(0, oldHeight, width, height);
        InvalidateRect(w.handle, &strip, true);
    }
}

// Carries out an already normalized request and marks what needs painting. The old rectangle,
// client area and visibility are read first, because the invalidation below compares them with the
// new ones.
void ApplyWindowPos(WindowRecord& w, const WINDOWPOS& wp) {
    const TRect oldRect = w.rect;
    const TRect oldClient = detail::ClientRectInWindow(w);
    const bool wasVisible = detail::ReallyVisible(w);
    if (!(wp.flags & SWP_NOZORDER))
        PlaceInZOrder(w, wp.hwndInsertAfter);
    // The move comes before the sizing, which sets the right and bottom edges from the new left
    // and top.
    if (!(wp.flags & SWP_NOMOVE))
        OffsetRect(w.rect, wp.x - w.rect.Left, wp.y - w.rect.Top);
    if (!(wp.flags & SWP_NOSIZE)) {
        w.rect.Right = w.rect.Left + wp.cx;
        w.rect.Bottom = w.rect.Top + wp.cy;
    }
    if (wp.flags & SWP_SHOWWINDOW)
        w.style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW)
        w.style &= ~WS_VISIBLE;
    // A frame change counts as sizing, since the client area can change while the outer size stays
    // the same.
    const bool sized = !(wp.flags & SWP_NOSIZE) || (wp.flags & SWP_FRAMECHANGED);
    if (detail::IsTopLevel(w)) {
        // Only top-level windows own a surface. One that merely moves keeps its pixels, so nothing
        // is invalidated for it here.
        if (sized)
            w.surface.Resize(SurfaceExtent(w.rect.Width()), SurfaceExtent(w.rect.Height()),
                             GetSysColor(COLOR_WINDOW));
        if (wp.flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED))
            detail::InvalidateAll(w.handle, true);
        else if (sized)
            InvalidateExposed(w, oldClient);
        return;
    }
    const bool moved = !(wp.flags & SWP_NOMOVE) || sized || !(wp.flags & SWP_NOZORDER);
    const bool nowVisible = detail::ReallyVisible(w);
    // A child is drawn over its parent, so the parent area it leaves must be repainted as well as
    // the area it arrives at. The old area uses oldRect because w.rect has already changed.
    if (wasVisible && (moved || !nowVisible))
        detail::InvalidateParentArea(w, oldRect);
    if (nowVisible && (moved || !wasVisible)) {
        detail::InvalidateParentArea(w, w.rect);
        detail::InvalidateAll(w.handle, true);
    }
}

// Common path for position, size, z-order and visibility changes. It normalizes the request, lets
// the window alter it through WM_WINDOWPOSCHANGING, applies it, reports it, and then settles focus
// and activation. With force set, both messages are sent even when nothing would change.
bool SetWindowPosImpl(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags, bool force) {
    WindowRecord* w = Find(h);
    if (!w)
        return false;
    WINDOWPOS wp{h, after, x, y, cx, cy, flags};
    NormalizeWindowPos(*w, wp);
    if (!force && !ChangesAnything(wp))
        return true;
    SendMessageA(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    // The handler may have destroyed the window, so the old record pointer cannot be used. It may
    // also have edited wp, which is why hwnd is put back and the request is normalized a second
    // time.
    w = Find(h);
    if (!w)
        return false;
    wp.hwnd = h;
    NormalizeWindowPos(*w, wp);
    if (!force && !ChangesAnything(wp))
        return true;
    ApplyWindowPos(*w, wp);
    SendMessageA(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    // From here the change has been made, so a window destroyed by its own handler still counts as
    // success.
    if (!IsWindow(h))
        return true;
    if (wp.flags & SWP_HIDEWINDOW)
        detail::FocusLeaving(h);
    w = Find(h);
    if (!w)
        return true;
    if ((wp.flags & SWP_HIDEWINDOW) && S().active == h)
        detail::ActivateNextAfter(h);
    if ((wp.flags & SWP_HIDEWINDOW) && S().tracking.window == h)
        detail::EndTracking();
    // Normalizing removed SWP_SHOWWINDOW from a window that was visible already, so this activates
    // only one that has just appeared.
    if ((wp.flags & SWP_SHOWWINDOW) && !(wp.flags & SWP_NOACTIVATE) && detail::IsTopLevel(*w))
        detail::Activate(h, WA_ACTIVE);
    return true;
}

// A maximised top-level window fills the work area, its borders just outside it.
TRect MaximizedRect(const WindowRecord& w) {
    // A child fills its parent's client area instead, in the parent's client coordinates. With
    // borders of 4, a client area of 800 by 600 gives (-4, -4, 804, 604).
    TRect area = GetWorkArea();
    if (!detail::IsTopLevel(w)) {
        if (const WindowRecord* p = Find(w.parent)) {
            const TRect c = detail::ClientRectInWindow(*p);
            area = Rect(0, 0, c.Width(), c.Height());
        }
    }
    InflateRect(area, detail::BorderX(w.style, w.exStyle), detail::BorderY(w.style, w.exStyle));
    return area;
}

// Changes the minimised and maximised state; the position messages carry
// SWP_FRAMECHANGED so that WM_SIZE reports the new size type.
void ChangeState(HWND h, bool minimized, bool maximized) {
    WindowRecord* w = Find(h);
    if (!w || (w->minimized == minimized && w->maximized == maximized))
        return;
    // The restore rectangle is saved only on entering the maximized state and used only on leaving
    // it. Minimizing does not touch the rectangle, so a minimized window keeps its previous
    // position and size.
    TRect target = w->rect;
    if (maximized && !w->maximized) {
        w->restoreRect = w->rect;
        target = MaximizedRect(*w);
    } else if (!maximized && w->maximized) {
        target = w->restoreRect;
    }
    // The new state is stored before the position messages go out, so handlers that ask for it
    // already see it.
    w->minimized = minimized;
    w->maximized = maximized;
    SetWindowPosImpl(h, 0, target.Left, target.Top, target.Width(), target.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED, true);
}

// Lists a window before its descendants, and siblings from back to front. Read in reverse, the
// list gives every child before its parent, which DestroyWindow relies on.
void CollectPreOrder(HWND h, std::vector<HWND>& out) {
    out.push_back(h);
    if (const WindowRecord* w = Find(h))
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            CollectPreOrder(*it, out);
}

} // namespace

HWND CreateWindowExA(DWORD exStyle, const std::string& className, const std::string& windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, WNDPROC proc,
                     bool doubleClicks, void* createParams) {
    auto& s = S();
    WindowRecord* p = parent ? Find(parent) : nullptr;
    // A parent must exist and not be on its way out, and a WS_CHILD window cannot do without one.
    if (parent && (!p || p->destroying))
        return 0;
    if ((style & WS_CHILD) && !p)
        return 0;
    auto rec = std::make_unique<WindowRecord>();
    const HWND h = s.nextHandle++;
    rec->handle = h;
    rec->className = className;
    rec->text = windowName;
    // The window starts hidden whatever the caller asked for. WS_VISIBLE is acted on at the end
    // through ShowWindow, after the creation messages.
    rec->style = style & ~(WS_VISIBLE | kStateStyles);
    rec->exStyle = exStyle;
    ClampBounds(x, y, width, height);
    rec->rect = Bounds(x, y, width, height);
    rec->proc = proc ? proc : DefaultWindowProcedure();
    rec->doubleClicks = doubleClicks;
    if (style & WS_CHILD) {
        rec->parent = parent;
        p->children.insert(p->children.begin(), h);
    } else {
        // For a window without WS_CHILD the parent argument names an owner, and a nested window
        // given there is replaced by its top-level ancestor.
        rec->owner = parent ? GetAncestorTopLevel(parent) : 0;
        rec->surface = Surface(SurfaceExtent(rec->rect.Width()), SurfaceExtent(rec->rect.Height()),
                               GetSysColor(COLOR_WINDOW), GetDeviceScale());
    }
    // The reference stays good after the move below, because moving the unique_ptr does not move
    // the record it points to.
    WindowRecord& w = *rec;
    s.windows.emplace(h, std::move(rec));
    if (detail::IsTopLevel(w)) {
        const DWORD ex = w.exStyle;
        // The bit is cleared so that PlaceInZOrder sets it itself together with the position:
        // HWND_TOPMOST puts the window at the front of the band, HWND_TOP just below the band.
        w.exStyle &= ~WS_EX_TOPMOST;
        PlaceInZOrder(w, (ex & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    }

    CREATESTRUCTA cs;
    cs.lpCreateParams = createParams;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = style;
    cs.dwExStyle = exStyle;
    cs.lpszName = &windowName;
    cs.lpszClass = &className;
    // The window is already registered, so its WM_CREATE handler can use the handle. An answer of
    // -1 refuses the creation, and a handler may also have destroyed the window itself.
    const LRESULT created = SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    if (!IsWindow(h))
        return 0;
    if (created == -1) {
        DestroyWindow(h);
        return 0;
    }
    TRect client;
    GetClientRect(h, client);
    SendMessageA(h, WM_SIZE, SIZE_RESTORED, MakeLParam(client.Width(), client.Height()));
    if (const WindowRecord* c = Find(h)) {
        const TRect inWindow = detail::ClientRectInWindow(*c);
        SendMessageA(h, WM_MOVE, 0,
                     MakePointLParam(c->rect.Left + inWindow.Left, c->rect.Top + inWindow.Top));
    }
    if (!IsWindow(h))
        return 0;
    detail::InvalidateAll(h, true);
    if (style & WS_VISIBLE)
        ShowWindow(h, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    return IsWindow(h) ? h : 0;
}

// Hides the window, releases input state, sends the destroy messages to the whole tree and only
// then removes the records. Handlers run in most of these steps, so windows are looked up again by
// handle.
bool DestroyWindow(HWND h) {
    auto& s = S();
    WindowRecord* w = Find(h);
    if (!w || w->destroying)
        return false;
    // Owned windows go first.
    std::vector<HWND> owned;
    for (HWND t : s.topLevel)
        if (const WindowRecord* o = Find(t); o && o->owner == h)
            owned.push_back(t);
    // The handles were collected beforehand because each destruction changes the top-level list.
    for (HWND o : owned)
        DestroyWindow(o);
    w = Find(h);
    if (!w || w->destroying)
        return false;

    std::vector<HWND> tree;
    CollectPreOrder(h, tree);
    // Marking the whole tree before any message goes out makes nested DestroyWindow calls on it
    // return false, and stops CreateWindowExA and SetParent from putting windows into it.
    for (HWND t : tree)
        if (WindowRecord* r = Find(t))
            r->destroying = true;

    if (detail::IsTopLevel(*w) && (w->style & WS_VISIBLE))
        SetWindowPosImpl(h, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE,
                         false);
    else if (!detail::IsTopLevel(*w) && detail::ReallyVisible(*w))
        detail::InvalidateParentArea(*w, w->rect);
    detail::FocusLeaving(h);
    if (s.active == h)
        detail::ActivateNextAfter(h);
    if (s.focus && std::find(tree.begin(), tree.end(), s.focus) != tree.end())
        s.focus = 0;
    if (s.capture && std::find(tree.begin(), tree.end(), s.capture) != tree.end())
        ReleaseCapture();
    if (s.tracking.window && std::find(tree.begin(), tree.end(), s.tracking.window) != tree.end())
        detail::EndTracking();

    // WM_DESTROY goes to parents before children and WM_NCDESTROY to children before parents. All
    // records still exist during both rounds, so handlers can query the tree.
    for (HWND t : tree)
        SendMessageA(t, WM_DESTROY, 0, 0);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        SendMessageA(*it, WM_NCDESTROY, 0, 0);

    // Going from the leaves up means a child's parent record, which holds its sibling list, is
    // still there when the child is taken out of it.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        const HWND t = *it;
        WindowRecord* r = Find(t);
        if (!r)
            continue;
        detail::KillTimersOf(t);
        detail::ForgetWindowInput(t);
        detail::ReleaseContextsOf(t);
        // Messages still queued for the window are dropped, as nothing could receive them.
        std::erase_if(s.queue, [t](const detail::QueuedMessage& m) { return m.window == t; });
        if (std::vector<HWND>* list = detail::Siblings(*r))
            std::erase(*list, t);
        // Children left over (made while destroying) lose their parent with it.
        for (HWND c : r->children)
            if (WindowRecord* cr = Find(c))
                cr->parent = 0;
        if (s.active == t)
            s.active = 0;
        s.windows.erase(t);
    }
    return true;
}

bool IsWindow(HWND h) {
    return h != 0 && Find(h) != nullptr;
}

HWND GetParent(HWND h) {
    const WindowRecord* w = Find(h);
    return w ? (w->parent ? w->parent : w->owner) : 0;
}

// True for descendants at any depth, but not for the window itself. Owner links are not followed,
// so an owned window is no child of its owner.
bool IsChild(HWND parent, HWND h) {
    const WindowRecord* w = Find(h);
    while (w && w->parent) {
        if (w->parent == parent)
            return true;
        w = Find(w->parent);
    }
    return false;
}

HWND GetAncestorTopLevel(HWND h) {
    const WindowRecord* w = detail::TopLevelOf(h);
    return w ? w->handle : 0;
}

std::string GetClassNameA(HWND h) {
    const WindowRecord* w = Find(h);
    return w ? w->className : std::string();
}

// Returns the previous parent. The result 0 can mean failure, but also that the window was
// top-level before.
HWND SetParent(HWND h, HWND newParent) {
    auto& s = S();
    WindowRecord* w = Find(h);
    if (!w || w->destroying)
        return 0;
    WindowRecord* p = newParent ? Find(newParent) : nullptr;
    // A window cannot go under itself or one of its own descendants, as that would make a loop in
    // the tree.
    if (newParent && (!p || p->destroying || newParent == h || IsChild(h, newParent)))
        return 0;
    const HWND old = w->parent;
    if (old == newParent)
        return old;
    if (!detail::IsTopLevel(*w) && detail::ReallyVisible(*w))
        detail::InvalidateParentArea(*w, w->rect);
    detail::FocusLeaving(h);
    w = Find(h);
    if (!w)
        return 0;
    // This must happen while the parent field still names the old parent, since the sibling list
    // depends on it.
    if (std::vector<HWND>* list = detail::Siblings(*w))
        std::erase(*list, h);
    if (p) {
        // A child has no surface, owner or topmost state of its own, so these are given up on
        // leaving the top level.
        if (detail::IsTopLevel(*w)) {
            w->surface = Surface();
            w->owner = 0;
            w->exStyle &= ~WS_EX_TOPMOST;
        }
        w->parent = newParent;
        p->children.insert(p->children.begin(), h);
    } else {
        w->parent = 0;
        // A window coming out to the top level needs its own surface, sized from its rect and
        // filled with the window colour.
        w->surface = Surface(SurfaceExtent(w->rect.Width()), SurfaceExtent(w->rect.Height()),
                             GetSysColor(COLOR_WINDOW), GetDeviceScale());
        PlaceInZOrder(*w, HWND_TOP);
    }
    detail::InvalidateAll(h, true);
    if (!detail::IsTopLevel(*w) && detail::ReallyVisible(*w))
        detail::InvalidateParentArea(*w, w->rect);
    if (s.active == h && !detail::IsTopLevel(*w))
        detail::ActivateNextAfter(h);
    return old;
}

LONG_PTR GetWindowLongA(HWND h, int index) {
    const WindowRecord* w = Find(h);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style | (w->minimized ? WS_MINIMIZE : 0) |
                                     (w->maximized ? WS_MAXIMIZE : 0));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWL_HWNDPARENT:
        return static_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_USERDATA:
        return w->userData;
    case GWL_ID:
        return w->id;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongA(HWND h, int index, LONG_PTR value) {
    WindowRecord* w = Find(h);
    if (!w)
        return 0;
    // Read through GetWindowLongA, so the returned style includes the minimized and maximized
    // bits.
    const LONG_PTR old = GetWindowLongA(h, index);
    switch (index) {
    case GWL_WNDPROC: {
        auto* proc = reinterpret_cast<WNDPROC>(value);
        w->proc = proc ? proc : DefaultWindowProcedure();
        break;
    }
    case GWL_STYLE: {
        // Those bits are ignored on writing, so a caller can read the style of a maximized window,
        // change another bit and write it back without affecting the state.
        const DWORD style = static_cast<DWORD>(value) & ~kStateStyles;
        if (style == w->style)
            break;
        const bool wasVisible = detail::ReallyVisible(*w);
        w->style = style;
        detail::InvalidateAll(h, true);
        if (!detail::IsTopLevel(*w) && (wasVisible || detail::ReallyVisible(*w)))
            detail::InvalidateParentArea(*w, w->rect);
        break;
    }
    case GWL_EXSTYLE: {
        // The topmost bit keeps its present value here, because changing it also means moving the
        // window between bands, which PlaceInZOrder does.
        const DWORD ex =
            (static_cast<DWORD>(value) & ~WS_EX_TOPMOST) | (w->exStyle & WS_EX_TOPMOST);
        if (ex == w->exStyle)
            break;
        w->exStyle = ex;
        detail::InvalidateAll(h, true);
        break;
    }
    case GWL_HWNDPARENT: {
        // A top-level window's owner; no window comes to own itself through the chain.
        if (!detail::IsTopLevel(*w))
            break;
        const HWND owner = value ? GetAncestorTopLevel(static_cast<HWND>(value)) : 0;
        for (const WindowRecord* up = Find(owner); up; up = Find(up->owner))
            if (up == w)
                return old;
        w->owner = owner;
        break;
    }
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_ID:
        w->id = value;
        break;
    default:
        return 0;
    }
    return old;
}

bool GetWindowRect(HWND h, TRect& rect) {
    const WindowRecord* w = Find(h);
    if (!w)
        return false;
    const TPoint o = detail::WindowOrigin(*w);
    rect = Bounds(o.X, o.Y, w->rect.Width(), w->rect.Height());
    return true;
}

bool GetClientRect(HWND h, TRect& rect) {
    const WindowRecord* w = Find(h);
    if (!w)
        return false;
    const TRect c = detail::ClientRectInWindow(*w);
    rect = Rect(0, 0, c.Width(), c.Height());
    return true;
}

bool ClientToScreen(HWND h, TPoint& point) {
    const WindowRecord* w = Find(h);
    if (!w)
        return false;
    const TPoint o = detail::ClientOrigin(*w);
    point = {point.X + o.X, point.Y + o.Y};
    return true;
}

bool ScreenToClient(HWND h, TPoint& point) {
    const WindowRecord* w = Find(h);
    if (!w)
        return false;
    const TPoint o = detail::ClientOrigin(*w);
    point = {point.X - o.X, point.Y - o.Y};
    return true;
}

namespace {

// Takes a screen point already known to lie in w. A point on the frame belongs to w itself, and a
// point in the client area goes to the first visible child containing it, front to back, without
// trying siblings behind that one.
HWND DeepestAt(const WindowRecord& w, TPoint p) {
    TRect client = detail::ClientRectInWindow(w);
    const TPoint o = detail::WindowOrigin(w);
    OffsetRect(client, o.X, o.Y);
    if (!PtInRect(client, p))
        return w.handle;
    for (HWND c : w.children) {
        const WindowRecord* cw = Find(c);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        TRect r;
        GetWindowRect(c, r);
        if (PtInRect(r, p))
            return DeepestAt(*cw, p);
    }
    return w.handle;
}

} // namespace

HWND WindowFromPoint(TPoint point) {
    for (HWND t : S().topLevel) {
        const WindowRecord* w = Find(t);
        if (!w || !detail::Composed(*w))
            continue;
        if (PtInRect(w->rect, point))
            return DeepestAt(*w, point);
    }
    return 0;
}

bool SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
    return SetWindowPosImpl(h, after, x, y, cx, cy, flags, false);
}

bool MoveWindow(HWND h, int x, int y, int width, int height, bool /*repaint*/) {
    return SetWindowPos(h, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns whether the window was visible before the call, not whether the command succeeded.
bool ShowWindow(HWND h, int command) {
    WindowRecord* w = Find(h);
    if (!w)
        return false;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool topLevel = detail::IsTopLevel(*w);
    // Looks the window up afresh, because the state change made before it sends messages whose
    // handlers may destroy the window. A window already visible is only activated, and only if it
    // is not active yet or the application is not.
    auto show = [&](bool activate) {
        if (!IsWindow(h))
            return;
        if (!(Find(h)->style & WS_VISIBLE)) {
            SendMessageA(h, WM_SHOWWINDOW, 1, 0);
            SetWindowPosImpl(h, 0, 0, 0, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                 (activate ? 0 : SWP_NOACTIVATE),
                             false);
        } else if (activate && topLevel && (S().active != h || !S().appActive)) {
            detail::Activate(h, WA_ACTIVE);
        }
    };
    switch (command) {
    case SW_HIDE:
        if (wasVisible) {
            SendMessageA(h, WM_SHOWWINDOW, 0, 0);
            SetWindowPosImpl(
                h, 0, 0, 0, 0, 0,
                SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false);
        }
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
        // A window maximized before it was minimized goes back to maximized with SW_RESTORE, while
        // SW_SHOWNORMAL clears both states. Used on a maximized window that is not minimized, all
        // three commands return it to its restore rectangle.
        if (w->minimized)
            ChangeState(h, false, w->maximized && command != SW_SHOWNORMAL);
        else if (w->maximized)
            ChangeState(h, false, false);
        show(command != SW_SHOWNOACTIVATE);
        break;
    case SW_SHOW:
        show(true);
        break;
    case SW_SHOWNA:
        show(false);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        // The maximized flag is passed on unchanged so that a later restore can return to it. The
        // window keeps WS_VISIBLE while minimized, and a hidden one becomes visible here.
        ChangeState(h, true, w->maximized);
        show(false);
        if (S().active == h)
            detail::ActivateNextAfter(h);
        break;
    case SW_MAXIMIZE:
        ChangeState(h, false, true);
        show(true);
        break;
    default:
        break;
    }
    return wasVisible;
}

bool IsWindowVisible(HWND h) {
    const WindowRecord* w = Find(h);
    return w && detail::ReallyVisible(*w);
}

bool IsIconic(HWND h) {
    const WindowRecord* w = Find(h);
    return w && w->minimized;
}

// A minimized window that would restore to maximized is not reported as zoomed, although its
// GWL_STYLE value carries both bits.
bool IsZoomed(HWND h) {
    const WindowRecord* w = Find(h);
    return w && w->maximized && !w->minimized;
}

// Returns whether the window was disabled before. A call that asks for the present state sends no
// messages.
bool EnableWindow(HWND h, bool enable) {
    WindowRecord* w = Find(h);
    if (!w)
        return false;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable)
        return wasDisabled;
    if (!enable) {
        // A window being disabled leaves the modes it is in first.
        SendMessageA(h, WM_CANCELMODE, 0, 0);
        w = Find(h);
        if (!w)
            return false;
    }
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (!enable)
        detail::FocusLeaving(h);
    SendMessageA(h, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool IsWindowEnabled(HWND h) {
    const WindowRecord* w = Find(h);
    return w && !(w->style & WS_DISABLED);
}

// The text goes through WM_SETTEXT, so the window procedure decides what becomes of it, and the
// result is true whatever it answers. GetWindowTextA reads the record directly and sends nothing.
bool SetWindowTextA(HWND h, const std::string& text) {
    if (!IsWindow(h))
        return false;
    SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return true;
}

std::string GetWindowTextA(HWND h) {
    const WindowRecord* w = Find(h);
    return w ? w->text : std::string();
}

} // namespace kw
