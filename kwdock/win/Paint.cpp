// Invalidation, WM_PAINT and WM_NCPAINT dispatch, device contexts and DrawFocusRect.

#include "kwdock/win/Paint.h"

#include "kwdock/win/DeviceContext.h"
#include "kwdock/win/ScreenOverlay.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

#include <algorithm>
#include <vector>

namespace kw {

using detail::Find;
using detail::S;
using detail::WindowRecord;

namespace {

TRect ClientArea(const WindowRecord& w) {
    const TRect c = detail::ClientRectInWindow(w);
    return Rect(0, 0, c.Width(), c.Height());
}

// Where a window may draw on its top-level surface: its client area (or whole window),
// cut to every ancestor's client area; empty when a window below the top level is hidden.
TRect VisibleClip(const WindowRecord& w, bool clientOnly) {
    // All rectangles are brought into the coordinates of the top-level surface before they are cut
    // against each other. The walk ends with c at the top-level window, whose surface gives the
    // last limit. Visibility is tested only for windows with a parent.
    const TPoint offset = detail::SurfaceOffset(w);
    TRect clip =
        clientOnly ? detail::ClientRectInWindow(w) : Rect(0, 0, w.rect.Width(), w.rect.Height());
    OffsetRect(clip, offset.X, offset.Y);
    const WindowRecord* c = &w;
    while (c->parent) {
        if (!(c->style & WS_VISIBLE))
            return {};
        const WindowRecord* p = Find(c->parent);
        if (!p)
            return {};
        TRect pc = detail::ClientRectInWindow(*p);
        const TPoint po = detail::SurfaceOffset(*p);
        OffsetRect(pc, po.X, po.Y);
        if (!IntersectRect(clip, clip, pc))
            return {};
        c = p;
    }
    TRect bounded;
    if (!IntersectRect(bounded, clip, c->surface.Bounds()))
        return {};
    return bounded;
}

HDC MakeWindowDC(HWND h, bool clientOnly, const TRect* clientClip) {
    WindowRecord* w = Find(h);
    WindowRecord* top = detail::TopLevelOf(h);
    if (!w || !top)
        return 0;
    TPoint origin = detail::SurfaceOffset(*w);
    if (clientOnly) {
        const TRect c = detail::ClientRectInWindow(*w);
        origin = {origin.X + c.Left, origin.Y + c.Top};
    }
    TRect clip = VisibleClip(*w, clientOnly);
    // The extra limit comes in client coordinates and is moved by the same origin as the drawing.
    // If nothing is left, the context is still made, with an empty clip.
    if (clientClip) {
        TRect limit = *clientClip;
        OffsetRect(limit, origin.X, origin.Y);
        if (!IntersectRect(clip, clip, limit))
            clip = {};
    }
    DeviceContext dc{&top->surface, origin, clip, h};
    const HDC hdc = RegisterDeviceContext(dc);
    // Recorded under the top-level window, not h, because the context points into that window's
    // surface and has to go when it does.
    S().contexts.emplace(hdc, top->handle);
    return hdc;
}

bool Paintable(const WindowRecord& w) {
    if (!detail::ReallyVisible(w))
        return false;
    const WindowRecord* top = detail::TopLevelOf(w.handle);
    return top && !top->minimized;
}

// A parent comes before its children, and the children run from the back of the list to the front.
// Siblings are not cut out of each other's clip, so the later one covers the earlier where they
// overlap.
void CollectPaintOrder(HWND h, std::vector<HWND>& out) {
    out.push_back(h);
    if (const WindowRecord* w = Find(h))
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            CollectPaintOrder(*it, out);
}

} // namespace

bool InvalidateRect(HWND h, const TRect* rect, bool erase) {
    WindowRecord* w = Find(h);
    if (!w)
        return false;
    TRect area = ClientArea(*w);
    // An area outside the client marks nothing but still succeeds; false is kept for an unknown
    // window.
    if (rect && !IntersectRect(area, area, *rect))
        return true;
    if (IsRectEmpty(area))
        return true;
    if (IsRectEmpty(w->update))
        w->update = area;
    else
        UnionRect(w->update, w->update, area);
    // A request without erase does not cancel an earlier one that asked for it.
    w->updateErase = w->updateErase || erase;
    // Painting covers the children in the whole update rectangle (the union of every
    // invalidated area, not just this one), so they are painted again after it.
    area = w->update;
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        WindowRecord* cw = Find(c);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        TRect overlap;
        if (!IntersectRect(overlap, area, cw->rect))
            continue;
        const TRect inner = detail::ClientRectInWindow(*cw);
        // A client area smaller than the window means there is a frame, which the parent's
        // painting may have covered as well.
        if (inner != Rect(0, 0, cw->rect.Width(), cw->rect.Height()))
            cw->ncDirty = true;
        // From the parent's client coordinates to the child's: for a child at (10, 10) whose
        // client starts at (2, 2), an overlap from 10 to 50 becomes -2 to 38, and the call below
        // cuts it to start at 0.
        OffsetRect(overlap, -cw->rect.Left - inner.Left, -cw->rect.Top - inner.Top);
        InvalidateRect(c, &overlap, erase);
    }
    return true;
}

bool ValidateRect(HWND h, const TRect* rect) {
    WindowRecord* w = Find(h);
    if (!w)
        return false;
    TRect inter;
    // The pending area is one rectangle, so it is either cleared whole or left alone: validating 0
    // to 50 of an update from 0 to 100 changes nothing.
    if (!rect || (IntersectRect(inter, *rect, w->update) && inter == w->update)) {
        w->update = {};
        w->updateErase = false;
    }
    return true;
}

bool GetUpdateRect(HWND h, TRect& rect) {
    const WindowRecord* w = Find(h);
    if (!w)
        return false;
    rect = w->update;
    return !IsRectEmpty(rect);
}

bool InvalidateFrame(HWND h) {
    WindowRecord* w = Find(h);
    if (!w)
        return false;
    w->ncDirty = true;
    return true;
}

// Paints at once, frame before client, without the visibility test that DispatchPaints makes.
bool UpdateWindow(HWND h) {
    WindowRecord* w = Find(h);
    if (!w)
        return false;
    if (w->ncDirty) {
        // Cleared before the message, so a frame marked again by the handler stays marked.
        w->ncDirty = false;
        SendMessageA(h, WM_NCPAINT, 1, 0);
    }
    // The handler may have destroyed the window, so the record is looked up again after each
    // message.
    w = Find(h);
    if (w && !IsRectEmpty(w->update)) {
        SendMessageA(h, WM_PAINT, 0, 0);
        if ((w = Find(h)))
            w->update = {};
    }
    return true;
}

HDC BeginPaint(HWND h, PAINTSTRUCT& ps) {
    WindowRecord* w = Find(h);
    ps = {};
    if (!w)
        return 0;
    const TRect update = w->update;
    const bool erase = w->updateErase;
    // The pending area moves into ps before WM_ERASEBKGND goes out, so the window no longer
    // reports it while painting. From here the area lives on as the clip of the context and as
    // rcPaint.
    w->update = {};
    w->updateErase = false;
    const HDC dc = MakeWindowDC(h, true, &update);
    ps.hdc = dc;
    ps.rcPaint = update;
    ps.fErase = erase;
    // An answer of 0 means the handler did not erase, and fErase then tells the caller to do it.
    if (erase && IsWindow(h))
        ps.fErase = SendMessageA(h, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0) == 0;
    return dc;
}

bool EndPaint(HWND h, const PAINTSTRUCT& ps) {
    return ReleaseDC(h, ps.hdc) != 0;
}

HDC GetDC(HWND h) {
    if (h == 0) {
        auto& s = S();
        // Window 0 is the screen: the context draws on the overlay. It is recorded under owner 0,
        // so it outlives any window and ends only with ReleaseDC.
        DeviceContext dc{&s.overlay, {0, 0}, s.overlay.Bounds(), 0, true};
        const HDC hdc = RegisterDeviceContext(dc);
        s.contexts.emplace(hdc, 0);
        return hdc;
    }
    return IsWindow(h) ? MakeWindowDC(h, true, nullptr) : 0;
}

HDC GetWindowDC(HWND h) {
    if (h == 0)
        return GetDC(0);
    return IsWindow(h) ? MakeWindowDC(h, false, nullptr) : 0;
}

int ReleaseDC(HWND /*window*/, HDC dc) {
    auto& contexts = S().contexts;
    // The window is not consulted. A context already released, or never recorded, gives 0 and is
    // not unregistered a second time.
    if (contexts.erase(dc) == 0)
        return 0;
    UnregisterDeviceContext(dc);
    return 1;
}

// The outline is inverted rather than painted, so drawing the same rectangle again removes it.
bool DrawFocusRect(HDC hdc, const TRect& rect) {
    DeviceContext* dc = GetDeviceContext(hdc);
    if (!dc || !dc->surface)
        return false;
    TRect r = rect;
    OffsetRect(r, dc->origin.X, dc->origin.Y);
    if (IsRectEmpty(r))
        return true;
    Surface& surface = *dc->surface;
    // Only the part of the outline inside the clip and the surface is walked: a drag outline
    // can be far larger than the screen.
    TRect limit;
    if (!IntersectRect(limit, dc->clip, surface.Bounds()))
        return true;
    // On the screen the outline stays a rectangle, applied when the screen is composed: a
    // drag moves it at every mouse move.
    if (dc->screenOverlay && &surface == &S().overlay)
        detail::ToggleScreenOutline({r, limit});
    else
        detail::InvertFocusOutline(surface, r, limit);
    return true;
}

namespace detail {

void InvalidateAll(HWND h, bool frameToo) {
    InvalidateRect(h, nullptr, true);
    if (frameToo)
        InvalidateFrame(h);
}

// The rectangle is in the parent's client coordinates; for a top-level window nothing happens.
void InvalidateParentArea(const WindowRecord& child, const TRect& rectInParent) {
    if (child.parent)
        InvalidateRect(child.parent, &rectInParent, true);
}

// Uses the same tests as DispatchPaints. Marks on a hidden or minimized window do not count, or a
// caller waiting for painting to finish would wait for windows that are passed over.
bool PaintPending() {
    for (const auto& [h, w] : S().windows)
        if ((w->ncDirty || !IsRectEmpty(w->update)) && Paintable(*w))
            return true;
    return false;
}

// The order is fixed before the first message, as handlers may create, destroy or hide windows;
// each one is therefore looked up and tested again at its turn. The result counts messages, so a
// window with both frame and client pending adds 2. Marks set on a window after its turn wait for
// the next call.
std::size_t DispatchPaints() {
    std::vector<HWND> order;
    const std::vector<HWND> tops = S().topLevel;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        CollectPaintOrder(*it, order);
    std::size_t count = 0;
    for (HWND h : order) {
        WindowRecord* w = Find(h);
        if (!w || !Paintable(*w))
            continue;
        if (w->ncDirty) {
            w->ncDirty = false;
            SendMessageA(h, WM_NCPAINT, 1, 0);
            ++count;
        }
        w = Find(h);
        if (w && !IsRectEmpty(w->update)) {
            SendMessageA(h, WM_PAINT, 0, 0);
            ++count;
            // A handler that neither painted nor validated is not asked again.
            if ((w = Find(h)))
                w->update = {};
        }
    }
    return count;
}

// Matches the top-level handle stored by MakeWindowDC, so contexts of child windows are released
// with their top-level window, and a child's handle finds none. It has to run while the surface
// still exists.
void ReleaseContextsOf(HWND h) {
    auto& contexts = S().contexts;
    for (auto it = contexts.begin(); it != contexts.end();) {
        if (it->second == h) {
            UnregisterDeviceContext(it->first);
            // Erasing ends the current iterator, so the loop goes on from the one erase returns.
            it = contexts.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace detail

} // namespace kw
