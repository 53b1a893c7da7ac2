#include "kwdock/present/X11Presenter.h"

#include "kwdock/win/Desktop.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Monitors.h"
#include "kwdock/win/ScreenOverlay.h"
#include "kwdock/win/Window.h"

// Last: Xlib's macros would clash with the names above.
#include "kwdock/present/X11Clipboard.h"
#include "kwdock/present/X11Display.h"
#include "kwdock/present/X11Monitors.h"
#include "kwdock/present/X11Outline.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>

namespace kw {
namespace {

// Rectangles asked of the server and not confirmed yet, per window; past this many the
// oldest are forgotten.
constexpr std::size_t kMaxPending = 64;

enum class MapState { Withdrawn, Normal, Iconic };

// Moving or sizing a window, or holding a caption button (Xlib's None macro hides the
// enumerator of that name here).
bool IsTracking() {
    const TrackingMode mode = CurrentTracking();
    return mode == TrackingMode::Move || mode == TrackingMode::Size ||
           mode == TrackingMode::CloseBox || mode == TrackingMode::CaptionButton;
}

// The program's name for WM_CLASS.
std::string ProgramName() {
    std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    return name.empty() ? "kwdock" : name;
}

} // namespace

struct X11Presenter::Impl {
    // One X11 window for one top-level window.
    struct Native {
        HWND hwnd = 0;
        ::Window xid = 0;
        std::unique_ptr<x11::Image> image;
        Surface shown;              // the surface as last converted into `image`
        TRect rect;                 // where the X11 window is, or was last asked to be
        std::vector<TRect> pending; // asked for, oldest first, not yet seen from the server
        MapState state = MapState::Withdrawn;
        bool viewable = false; // MapNotify seen since the last map
        std::string title;
        bool titled = false; // the title was given to the server
        bool topmost = false;
        ::Window transientFor = 0;
        // Mapped without being activated: it must not take the X focus on its map.
        bool quietMap = false;
        // A map was asked for and its MapNotify has not come: an iconify seen before it is
        // the window manager catching up with an earlier request of ours.
        bool mapAsked = false;
        // The window manager's _NET_WM_STATE as last read; whether what it lacks of ours was
        // asked for again since.
        std::vector<Atom> wmState;
        bool stateAsked = false;
    };

    x11::Connection c;
    x11::ClipboardOwner clipboard{c};
    x11::InputForwarder input{c, x11::InputForwarder::Space::Root};
    GC gc = nullptr;
    std::map<HWND, std::unique_ptr<Native>> windows;
    std::map<::Window, HWND> byXid;
    std::vector<::Window> stacking; // mapped windows as last restacked, top first
    bool wm = false;
    uint32_t idleWakeMs = 500;
    std::chrono::steady_clock::time_point lastMonitorRead;
    std::vector<HWND> displaced; // moved off a monitor that went away, until displacedUntil
    std::chrono::steady_clock::time_point displacedUntil;
    bool firstFrame = true;
    x11::Clock clock;
    Cursor cursor = 0;
    std::size_t rectsSent = 0;
    std::size_t pixelsSent = 0;

    // Activation: the window the server last said has the focus, and the foreground
    // window as last passed on to the server.
    HWND xFocus = 0;
    HWND lastForeground = 0;
    bool focusLeft = false; // a FocusOut came in this batch; the server is asked after it
    // The window the focus was last asked for, until its FocusIn comes (or a second passed):
    // focus events before it are from earlier changes.
    HWND pendingFocus = 0;
    std::chrono::steady_clock::time_point pendingSince;
    bool grabbed = false;

    // The overlay: its window, the mask as last shown and where it was shown.
    ::Window overlay = 0;
    std::unique_ptr<x11::Image> overlayImage;
    TRect overlayRect;
    bool overlayMapped = false;
    // The painted layer had pixels when last looked at: the overlay is shown from the
    // whole mask then, else from its one outline.
    bool paintSeen = false;
    // The one outline as shown: its strips (the shape) and its runs (the pixels).
    struct Outline {
        bool shown = false;
        std::vector<TRect> strips;
        std::vector<x11::OutlineRun> runs;
    } outline;
    // The requests that last moved or reshaped the outline's window, and the screen strips
    // it covered before them: a window of ours exposed by those requests lost only the
    // pixels there.
    unsigned long uncoverFirst = 0, uncoverLast = 0;
    std::vector<TRect> uncovered;
    std::map<uint32_t, Pixmap> tiles; // by the colour under the outline
    std::size_t firstRequest = 0;

    explicit Impl(const std::string& name) : c(name) {}

    ~Impl() {
        if (c.Lost()) {
            // Xlib drops requests on a lost connection; the GC's memory is still ours.
            if (gc)
                XFreeGC(c.display, gc);
            return;
        }
        if (grabbed)
            XUngrabPointer(c.display, CurrentTime);
        for (auto& [h, n] : windows)
            XDestroyWindow(c.display, n->xid);
        if (overlay)
            XDestroyWindow(c.display, overlay);
        for (const auto& [color, tile] : tiles)
            XFreePixmap(c.display, tile);
        if (gc)
            XFreeGC(c.display, gc);
        XSync(c.display, False);
    }

    Native* Find(HWND h) {
        auto it = windows.find(h);
        return it == windows.end() ? nullptr : it->second.get();
    }
    Native* FindX(::Window xid) {
        auto it = byXid.find(xid);
        return it == byXid.end() ? nullptr : Find(it->second);
    }

    void CheckConnection() const {
        if (c.Lost())
            throw EPresenterError("The X11 display '" + c.name + "' went away");
    }

    // --- The screen ------------------------------------------------------------------

    void DetectWindowManager() {
        wm = false;
        const ::Window check = WindowProperty(c.root, c.Intern("_NET_SUPPORTING_WM_CHECK"));
        // A stale check window from a window manager that has gone names nothing.
        if (check)
            wm = WindowProperty(check, c.Intern("_NET_SUPPORTING_WM_CHECK")) == check;
    }

    ::Window WindowProperty(::Window w, Atom property) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ::Window value = 0;
        if (XGetWindowProperty(c.display, w, property, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 32 && count == 1)
            value = *reinterpret_cast<::Window*>(data);
        if (data)
            XFree(data);
        c.TakeErrors(); // a check window that is gone
        return value;
    }

    std::vector<long> CardinalProperty(::Window w, Atom property, long maxItems) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        if (XGetWindowProperty(c.display, w, property, 0, maxItems, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 32) {
            const long* items = reinterpret_cast<const long*>(data);
            out.assign(items, items + count);
        }
        if (data)
            XFree(data);
        return out;
    }

    // The screen metrics and the work area from the root window, or from its monitors
    // where it has several.
    void ReadScreen() {
        XWindowAttributes root;
        XGetWindowAttributes(c.display, c.root, &root);
        TRect area{0, 0, root.width, root.height};
        const std::vector<long> current =
            CardinalProperty(c.root, c.Intern("_NET_CURRENT_DESKTOP"), 1);
        const long desktop = current.empty() ? 0 : current[0];
        const std::vector<long> areas =
            CardinalProperty(c.root, c.Intern("_NET_WORKAREA"), 4 * (desktop + 1));
        if (areas.size() >= static_cast<std::size_t>(4 * (desktop + 1))) {
            const long* a = &areas[static_cast<std::size_t>(4 * desktop)];
            area = Bounds(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
                          static_cast<int>(a[3]));
        }
        lastMonitorRead = std::chrono::steady_clock::now();
        std::vector<TMonitorInfo> monitors = x11::ReadMonitors(c.display, c.root, area);
        // One monitor covering the root is the screen itself.
        if (monitors.size() == 1 && monitors[0].Bounds == Rect(0, 0, root.width, root.height))
            monitors.clear();
        if (!monitors.empty()) {
            // Set only when changed: a change moves windows off monitors that went away.
            if (monitors != GetMonitors())
                Displaced(SetMonitors(monitors));
            return;
        }
        if (MonitorCount() > 1)
            Displaced(SetMonitors({}));
        SetSystemMetric(SM_CXSCREEN, root.width);
        SetSystemMetric(SM_CYSCREEN, root.height);
        SetWorkArea(area);
    }

    // A window manager may move the windows of a monitor that went away as well, after
    // they were moved: for a while they are brought back fully onto a work area.
    void Displaced(const std::vector<HWND>& moved) {
        displaced = moved;
        displacedUntil = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
    void KeepDisplacedOnMonitors() {
        if (displaced.empty())
            return;
        if (std::chrono::steady_clock::now() >= displacedUntil) {
            displaced.clear();
            return;
        }
        for (HWND h : displaced) {
            TRect r;
            if (!IsWindowVisible(h) || !GetWindowRect(h, r))
                continue;
            if (const TRect to = FitOntoWorkArea(r); to != r)
                SetWindowPos(h, 0, to.Left, to.Top, to.Width(), to.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    // The server tells of some monitor changes only by their effect, so they are read
    // again now and then.
    void PollMonitors() {
        if (std::chrono::steady_clock::now() - lastMonitorRead >= std::chrono::milliseconds(500))
            ReadScreen();
    }

    // --- Windows -----------------------------------------------------------------------

    void SetAtomList(::Window w, const char* property, const std::vector<Atom>& atoms) {
        XChangeProperty(c.display, w, c.Intern(property), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
    }

    std::vector<Atom> StateAtoms(const Native& n, bool tool) {
        std::vector<Atom> state;
        if (tool) {
            state.push_back(c.Intern("_NET_WM_STATE_SKIP_TASKBAR"));
            state.push_back(c.Intern("_NET_WM_STATE_SKIP_PAGER"));
        }
        if (n.topmost)
            state.push_back(c.Intern("_NET_WM_STATE_ABOVE"));
        return state;
    }

    Native& Create(HWND h) {
        auto n = std::make_unique<Native>();
        n->hwnd = h;
        GetWindowRect(h, n->rect);
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE));
        const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
        n->topmost = (exStyle & WS_EX_TOPMOST) != 0;

        XSetWindowAttributes a{};
        a.colormap = c.colormap;
        // No background: what the server exposes keeps its pixels until ours come, and the
        // parts the outline passed over are all that need them (see OnExpose).
        a.background_pixmap = 0;
        a.border_pixel = 0;
        a.bit_gravity = NorthWestGravity;
        a.event_mask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask |
                       KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask |
                       PropertyChangeMask;
        n->xid = XCreateWindow(
            c.display, c.root, n->rect.Left, n->rect.Top,
            static_cast<unsigned>(std::max(1, n->rect.Width())),
            static_cast<unsigned>(std::max(1, n->rect.Height())), 0, c.depth, InputOutput, c.visual,
            CWColormap | CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask, &a);
        if (!gc)
            gc = XCreateGC(c.display, n->xid, 0, nullptr);

        // The window system draws the frames: no decorations from the window manager.
        const long motif[5] = {2 /* decorations */, 0, 0 /* none */, 0, 0};
        const Atom motifAtom = c.Intern("_MOTIF_WM_HINTS");
        XChangeProperty(c.display, n->xid, motifAtom, motifAtom, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motif), 5);
        SetAtomList(
            n->xid, "_NET_WM_WINDOW_TYPE",
            {c.Intern(tool ? "_NET_WM_WINDOW_TYPE_UTILITY" : "_NET_WM_WINDOW_TYPE_NORMAL")});
        SetAtomList(n->xid, "_NET_WM_STATE", StateAtoms(*n, tool));
        Atom protocols[] = {c.Intern("WM_DELETE_WINDOW")};
        XSetWMProtocols(c.display, n->xid, protocols, 1);

        // Placed where the window system has it, not where the window manager would like.
        XSizeHints* size = XAllocSizeHints();
        size->flags = USPosition | PPosition | USSize | PSize;
        size->x = n->rect.Left;
        size->y = n->rect.Top;
        size->width = n->rect.Width();
        size->height = n->rect.Height();
        XSetWMNormalHints(c.display, n->xid, size);
        XFree(size);
        std::string program = ProgramName();
        std::string className = "Kwdock";
        XClassHint classHint{program.data(), className.data()};
        XSetClassHint(c.display, n->xid, &classHint);
        const long pid = static_cast<long>(getpid());
        XChangeProperty(c.display, n->xid, c.Intern("_NET_WM_PID"), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        if (cursor)
            XDefineCursor(c.display, n->xid, cursor);

        n->image = std::make_unique<x11::Image>(c);
        n->image->Resize(n->rect.Width(), n->rect.Height());
        byXid[n->xid] = h;
        Native& made = *n;
        windows[h] = std::move(n);
        return made;
    }

    void Destroy(Native& n) {
        if (grabbed && n.viewable) {
            XUngrabPointer(c.display, input.LastTime());
            grabbed = false;
        }
        byXid.erase(n.xid); // from now on its DestroyNotify is ours
        input.Forget(n.xid);
        XDestroyWindow(c.display, n.xid);
        if (xFocus == n.hwnd)
            xFocus = 0;
        windows.erase(n.hwnd);
    }

    void SetTitle(Native& n, const std::string& title) {
        if (n.titled && n.title == title)
            return;
        n.titled = true;
        n.title = title;
        XChangeProperty(c.display, n.xid, c.Intern("_NET_WM_NAME"), c.Intern("UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
        XStoreName(c.display, n.xid, title.c_str());
    }

    void SetTopmost(Native& n, bool topmost) {
        if (n.topmost == topmost)
            return;
        n.topmost = topmost;
        const Atom above = c.Intern("_NET_WM_STATE_ABOVE");
        if (wm && n.state != MapState::Withdrawn) {
            // A mapped window's state belongs to the window manager: ask it.
            AskState(n, topmost, above, 0);
            n.stateAsked = false;
            return;
        }
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(n.hwnd, GWL_EXSTYLE));
        SetAtomList(n.xid, "_NET_WM_STATE", StateAtoms(n, (exStyle & WS_EX_TOOLWINDOW) != 0));
    }

    void SetTransient(Native& n) {
        const HWND owner = GetParent(n.hwnd);
        const Native* o = owner ? Find(owner) : nullptr;
        const ::Window target = o ? o->xid : 0;
        if (target == n.transientFor)
            return;
        n.transientFor = target;
        if (target)
            XSetTransientForHint(c.display, n.xid, target);
        else
            XDeleteProperty(c.display, n.xid, XA_WM_TRANSIENT_FOR);
    }

    void Place(Native& n) {
        TRect r;
        GetWindowRect(n.hwnd, r);
        if (r == n.rect)
            return;
        const bool resized = r.Width() != n.rect.Width() || r.Height() != n.rect.Height();
        n.rect = r;
        n.pending.push_back(r);
        if (n.pending.size() > kMaxPending)
            n.pending.erase(n.pending.begin());
        XMoveResizeWindow(c.display, n.xid, r.Left, r.Top,
                          static_cast<unsigned>(std::max(1, r.Width())),
                          static_cast<unsigned>(std::max(1, r.Height())));
        if (resized)
            n.image->Resize(r.Width(), r.Height());
    }

    // Puts the rectangles of the surface that changed; true when something was put.
    bool PutChanges(Native& n) {
        const Surface* surface = WindowSurface(n.hwnd);
        if (!surface)
            return false;
        const std::vector<TRect> changed = x11::ChangedRects(n.shown, *surface);
        if (changed.empty())
            return false;
        n.shown = *surface;
        for (const TRect& r : changed) {
            n.image->Convert(n.shown, r);
            if (n.viewable) {
                n.image->Put(n.xid, gc, r);
                ++rectsSent;
                pixelsSent += static_cast<std::size_t>(r.Width()) * r.Height();
            }
        }
        return true;
    }

    static bool IsTool(HWND h) {
        return (static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW) != 0;
    }
    // A tool window of a form (a floating bar) never holds the X focus: its form keeps it,
    // and the window system routes the keys.
    static bool IsOwnedTool(HWND h) { return IsTool(h) && GetParent(h) != 0; }

    void SetInputHint(Native& n, bool input) {
        XWMHints* hints = XAllocWMHints();
        hints->flags = InputHint | StateHint;
        hints->input = input ? True : False;
        hints->initial_state = NormalState;
        XSetWMHints(c.display, n.xid, hints);
        XFree(hints);
    }

    // Before each map from the withdrawn state: the window manager dropped the state it kept
    // when the window was unmapped, and the focus on the map is decided now.
    void PrepareMap(Native& n) {
        SetAtomList(n.xid, "_NET_WM_STATE", StateAtoms(n, IsTool(n.hwnd)));
        n.wmState.clear();
        n.stateAsked = false;
        n.quietMap =
            IsOwnedTool(n.hwnd) || !IsApplicationActive() || GetForegroundWindow() != n.hwnd;
        SetInputHint(n, !n.quietMap);
        const Atom userTime = c.Intern("_NET_WM_USER_TIME");
        if (n.quietMap || input.LastTime() != CurrentTime) {
            // 0: not to be focused on its map; else the input that showed it.
            const long t = n.quietMap ? 0 : static_cast<long>(input.LastTime());
            XChangeProperty(c.display, n.xid, userTime, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&t), 1);
        } else {
            XDeleteProperty(c.display, n.xid, userTime);
        }
    }

    // The manager's state of a mapped window: where it lacks what the window system wants
    // (above, out of the taskbar and pager), asked for once more.
    void FollowState(Native& n) {
        n.wmState = AtomProperty(n.xid, c.Intern("_NET_WM_STATE"));
        if (!wm || !n.viewable || n.stateAsked)
            return;
        std::vector<Atom> missing;
        for (const Atom a : StateAtoms(n, IsTool(n.hwnd)))
            if (std::find(n.wmState.begin(), n.wmState.end(), a) == n.wmState.end())
                missing.push_back(a);
        if (missing.empty())
            return;
        n.stateAsked = true;
        for (std::size_t i = 0; i < missing.size(); i += 2)
            AskState(n, true, missing[i], i + 1 < missing.size() ? missing[i + 1] : 0);
    }

    // Asks the window manager to add (or remove) up to two states of a mapped window.
    void AskState(const Native& n, bool add, Atom first, Atom second) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = n.xid;
        e.xclient.message_type = c.Intern("_NET_WM_STATE");
        e.xclient.format = 32;
        e.xclient.data.l[0] = add ? 1 : 0;
        e.xclient.data.l[1] = static_cast<long>(first);
        e.xclient.data.l[2] = static_cast<long>(second);
        e.xclient.data.l[3] = 1; // from an application
        XSendEvent(c.display, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }

    std::vector<Atom> AtomProperty(::Window w, Atom property) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<Atom> out;
        if (XGetWindowProperty(c.display, w, property, 0, 64, False, XA_ATOM, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 32) {
            const long* items = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                out.push_back(static_cast<Atom>(items[i]));
        }
        if (data)
            XFree(data);
        return out;
    }

    void SetMapState(Native& n, MapState wanted) {
        if (n.state == wanted)
            return;
        switch (wanted) {
        case MapState::Normal:
            if (n.state == MapState::Withdrawn)
                PrepareMap(n);
            n.mapAsked = true;
            XMapWindow(c.display, n.xid); // de-iconifies as well
            break;
        case MapState::Iconic:
            if (wm)
                XIconifyWindow(c.display, n.xid, c.screen);
            else
                XUnmapWindow(c.display, n.xid);
            n.viewable = false;
            break;
        case MapState::Withdrawn:
            XWithdrawWindow(c.display, n.xid, c.screen);
            n.viewable = false;
            break;
        }
        n.state = wanted;
    }

    // The server's stacking follows the window system's z-order of the mapped windows.
    void Restack() {
        std::vector<::Window> order;
        for (HWND h : TopLevelWindows())
            if (const Native* n = Find(h); n && n->state == MapState::Normal)
                order.push_back(n->xid);
        if (order == stacking)
            return;
        stacking = order;
        // Raised from the bottom up: the window manager sees plain raise requests (its
        // frames are the real siblings) and keeps its layers, topmost windows above.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            XRaiseWindow(c.display, *it);
        if (overlayMapped)
            XRaiseWindow(c.display, overlay);
    }

    bool SyncWindows() {
        bool changed = false;
        const std::vector<HWND> tops = TopLevelWindows();
        for (HWND h : tops) {
            Native* n = Find(h);
            const bool visible = IsWindowVisible(h);
            if (!n && !visible)
                continue;
            if (!n) {
                n = &Create(h);
                changed = true;
            }
            const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE));
            SetTitle(*n, GetWindowTextA(h));
            SetTopmost(*n, (exStyle & WS_EX_TOPMOST) != 0);
            Place(*n);
            changed |= PutChanges(*n);
        }
        for (HWND h : tops)
            if (Native* n = Find(h))
                SetTransient(*n);
        // Mapped from the bottom up, so that a window manager putting each new window on
        // top finds them in order.
        for (auto it = tops.rbegin(); it != tops.rend(); ++it)
            if (Native* n = Find(*it)) {
                const HWND h = *it;
                const MapState wanted = !IsWindowVisible(h) ? MapState::Withdrawn
                                        : IsIconic(h)       ? MapState::Iconic
                                                            : MapState::Normal;
                changed |= n->state != wanted;
                SetMapState(*n, wanted);
            }
        std::vector<HWND> gone;
        for (const auto& [h, n] : windows)
            if (!IsWindow(h))
                gone.push_back(h);
        for (HWND h : gone)
            Destroy(*windows[h]);
        Restack();
        return changed || !gone.empty();
    }

    // --- The overlay -------------------------------------------------------------------

    void MakeOverlay() {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.colormap = c.colormap;
        a.background_pixmap = 0; // none: what the server exposes waits for our pixels
        a.border_pixel = 0;
        a.event_mask = ExposureMask;
        overlay = XCreateWindow(
            c.display, c.root, 0, 0, 1, 1, 0, c.depth, InputOutput, c.visual,
            CWOverrideRedirect | CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask, &a);
        // Input passes through to what lies below.
        XShapeCombineRectangles(c.display, overlay, ShapeInput, 0, 0, nullptr, 0, ShapeSet,
                                Unsorted);
        overlayImage = std::make_unique<x11::Image>(c);
        if (!gc)
            gc = XCreateGC(c.display, overlay, 0, nullptr);
    }

    // The overlay's mask as rectangles of changed pixels (runs of a row, merged with the
    // rows below while they span the same columns), and the mask values inside them.
    struct OverlayShape {
        std::vector<TRect> rects;
        std::vector<uint32_t> values; // rect by rect, row by row
        friend bool operator==(const OverlayShape&, const OverlayShape&) = default;
    };

    OverlayShape overlayShown;

    static OverlayShape ShapeOf(const Surface& mask) {
        OverlayShape shape;
        const std::vector<uint32_t> zeros(static_cast<std::size_t>(mask.Width()), 0);
        const std::size_t rowBytes = zeros.size() * sizeof(uint32_t);
        std::vector<std::size_t> open; // indexes of the rectangles that reach the last row
        std::vector<std::size_t> next;
        for (int y = 0; y < mask.Height(); ++y) {
            const uint32_t* row = mask.Row(y);
            next.clear();
            if (std::memcmp(row, zeros.data(), rowBytes) != 0) {
                std::size_t o = 0;
                for (int x = 0; x < mask.Width();) {
                    if (!row[x]) {
                        ++x;
                        continue;
                    }
                    const int start = x;
                    while (x < mask.Width() && row[x])
                        ++x;
                    while (o < open.size() && shape.rects[open[o]].Right <= start)
                        ++o;
                    if (o < open.size() && shape.rects[open[o]].Left == start &&
                        shape.rects[open[o]].Right == x) {
                        shape.rects[open[o]].Bottom = y + 1;
                        next.push_back(open[o++]);
                    } else {
                        shape.rects.push_back({start, y, x, y + 1});
                        next.push_back(shape.rects.size() - 1);
                    }
                }
            }
            open.swap(next);
        }
        for (const TRect& r : shape.rects)
            for (int y = r.Top; y < r.Bottom; ++y)
                shape.values.insert(shape.values.end(), mask.Row(y) + r.Left,
                                    mask.Row(y) + r.Right);
        return shape;
    }

    static bool AnyPixel(const Surface& s, const TRect& r) {
        TRect part;
        if (!IntersectRect(part, r, s.Bounds()))
            return false;
        for (int y = part.Top; y < part.Bottom; ++y) {
            const uint32_t* row = s.Row(y);
            for (int x = part.Left; x < part.Right; ++x)
                if (row[x])
                    return true;
        }
        return false;
    }

    // Shows the overlay in one override-redirect window shaped to its pixels: focus outlines
    // (a drag) from their rectangles, anything else from the whole mask.
    bool SyncOverlay(bool windowsChanged) {
        const std::vector<TRect> changes = TakeScreenOverlayChanges();
        const Surface& paint = ScreenOverlayPaint();
        if (paintSeen) {
            paintSeen = AnyPixel(paint, paint.Bounds());
        } else {
            for (const TRect& r : changes)
                paintSeen = paintSeen || AnyPixel(paint, r);
        }
        if (!paintSeen)
            if (const auto strips = x11::OutlinesStrips(ScreenOutlines(), ScreenRect()))
                return SyncOutline(*strips, windowsChanged);
        outline = {};
        return SyncOverlayMask(windowsChanged);
    }

    static TRect ScreenRect() {
        return Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }

    // The 2 x 2 tile of a colour under the outline: inverted where x + y is even.
    Pixmap TileFor(uint32_t under) {
        auto it = tiles.find(under);
        if (it != tiles.end())
            return it->second;
        if (tiles.size() >= 256) {
            for (const auto& [color, tile] : tiles)
                XFreePixmap(c.display, tile);
            tiles.clear();
        }
        const Pixmap tile = XCreatePixmap(c.display, c.root, 2, 2, static_cast<unsigned>(c.depth));
        XSetFillStyle(c.display, gc, FillSolid);
        XSetForeground(c.display, gc, c.Encode(under));
        XFillRectangle(c.display, tile, gc, 0, 0, 2, 2);
        XSetForeground(c.display, gc, c.Encode(under ^ 0xFFFFFFu));
        XPoint dots[] = {{0, 0}, {1, 1}};
        XDrawPoints(c.display, tile, gc, dots, 2, CoordModeOrigin);
        tiles.emplace(under, tile);
        return tile;
    }

    // The outline's runs, filled one colour at a time with its tile; only where `exposed`
    // (window coordinates) says, when given.
    void FillRuns(const TRect* exposed) {
        std::map<uint32_t, std::vector<XRectangle>> byColor;
        for (const x11::OutlineRun& run : outline.runs) {
            TRect r = run.rect;
            OffsetRect(r, -overlayRect.Left, -overlayRect.Top);
            if (exposed && !IntersectRect(r, r, *exposed))
                continue;
            byColor[run.under].push_back({static_cast<short>(r.Left), static_cast<short>(r.Top),
                                          static_cast<unsigned short>(r.Width()),
                                          static_cast<unsigned short>(r.Height())});
        }
        if (byColor.empty())
            return;
        for (auto& [under, rects] : byColor) {
            const Pixmap tile = TileFor(under);
            XGCValues v{};
            v.fill_style = FillTiled;
            v.tile = tile;
            // Window pixel (x, y) is screen (x + Left, y + Top): the tile keeps the screen's
            // parity.
            v.ts_x_origin = (overlayRect.Left + overlayRect.Top) & 1;
            v.ts_y_origin = 0;
            XChangeGC(c.display, gc, GCFillStyle | GCTile | GCTileStipXOrigin | GCTileStipYOrigin,
                      &v);
            XFillRectangles(c.display, overlay, gc, rects.data(), static_cast<int>(rects.size()));
            rectsSent += rects.size();
        }
        XSetFillStyle(c.display, gc, FillSolid);
    }

    // Outlines apart from each other (a drag's thick frame is three, nested): the window
    // shaped to their edge strips and filled with their runs; nothing travels while they
    // stay put over the same pixels.
    bool SyncOutline(std::vector<TRect> strips, bool windowsChanged) {
        overlayShown = {};
        if (strips.empty()) {
            const bool was = overlayMapped;
            if (overlayMapped) {
                uncovered = outline.strips;
                uncoverFirst = uncoverLast = NextRequest(c.display);
                XUnmapWindow(c.display, overlay);
            }
            overlayMapped = false;
            outline = {};
            return was;
        }
        const bool shapeChanged = !outline.shown || strips != outline.strips;
        if (!shapeChanged && !windowsChanged)
            return false;
        // The screen under the outline: the dots are inverted on the composed screen.
        std::vector<x11::OutlineRun> runs = x11::OutlineRuns(strips, [](int x, int y) {
            return ScreenPixel(x, y) ^ ((x + y) % 2 == 0 ? 0xFFFFFFu : 0u);
        });
        if (!shapeChanged && runs == outline.runs)
            return false;
        if (!overlay)
            MakeOverlay();
        if (shapeChanged) {
            uncovered = outline.strips;
            uncoverFirst = NextRequest(c.display);
            TRect box = strips.front();
            for (const TRect& r : strips)
                UnionRect(box, box, r);
            if (box != overlayRect) {
                overlayRect = box;
                XMoveResizeWindow(c.display, overlay, box.Left, box.Top,
                                  static_cast<unsigned>(box.Width()),
                                  static_cast<unsigned>(box.Height()));
            }
            std::vector<XRectangle> inBox;
            for (const TRect& r : strips)
                inBox.push_back({static_cast<short>(r.Left - box.Left),
                                 static_cast<short>(r.Top - box.Top),
                                 static_cast<unsigned short>(r.Width()),
                                 static_cast<unsigned short>(r.Height())});
            XShapeCombineRectangles(c.display, overlay, ShapeBounding, 0, 0, inBox.data(),
                                    static_cast<int>(inBox.size()), ShapeSet, Unsorted);
            uncoverLast = NextRequest(c.display) - 1;
        }
        outline.shown = true;
        outline.strips = std::move(strips);
        outline.runs = std::move(runs);
        FillRuns(nullptr);
        if (!overlayMapped) {
            XMapRaised(c.display, overlay);
            overlayMapped = true;
        }
        return true;
    }

    // The overlay from its whole mask: the window shaped to the changed pixels, which are
    // put as they are.
    bool SyncOverlayMask(bool windowsChanged) {
        OverlayShape shape = ShapeOf(ScreenOverlay());
        const bool maskChanged = !(shape == overlayShown);
        if (!maskChanged && !(windowsChanged && overlayMapped))
            return false;
        if (shape.rects.empty()) {
            if (overlayMapped)
                XUnmapWindow(c.display, overlay);
            overlayMapped = false;
            overlayShown = std::move(shape);
            return maskChanged;
        }
        TRect box = shape.rects.front();
        for (const TRect& r : shape.rects)
            box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top),
                   std::max(box.Right, r.Right), std::max(box.Bottom, r.Bottom)};
        if (!overlay)
            MakeOverlay();
        if (box != overlayRect) {
            overlayRect = box;
            XMoveResizeWindow(c.display, overlay, box.Left, box.Top,
                              static_cast<unsigned>(box.Width()),
                              static_cast<unsigned>(box.Height()));
        }
        overlayImage->Resize(box.Width(), box.Height());
        std::vector<XRectangle> inBox;
        for (const TRect& r : shape.rects)
            inBox.push_back(
                {static_cast<short>(r.Left - box.Left), static_cast<short>(r.Top - box.Top),
                 static_cast<unsigned short>(r.Width()), static_cast<unsigned short>(r.Height())});
        if (maskChanged)
            XShapeCombineRectangles(c.display, overlay, ShapeBounding, 0, 0, inBox.data(),
                                    static_cast<int>(inBox.size()), ShapeSet, Unsorted);
        for (const TRect& r : shape.rects)
            for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < r.Right; ++x)
                    overlayImage->SetPixel(x - box.Left, y - box.Top, ScreenPixel(x, y));
        if (!overlayMapped) {
            XMapRaised(c.display, overlay);
            overlayMapped = true;
        }
        for (const XRectangle& r : inBox) {
            overlayImage->Put(overlay, gc, Bounds(r.x, r.y, r.width, r.height));
            ++rectsSent;
            pixelsSent += static_cast<std::size_t>(r.width) * r.height;
        }
        overlayShown = std::move(shape);
        return true;
    }

    // --- Activation, capture, cursor ---------------------------------------------------

    void SyncFocus() {
        HWND foreground = GetForegroundWindow();
        // A floating bar active in the window system leaves the X focus with its form.
        if (foreground && IsOwnedTool(foreground) && Find(GetParent(foreground)))
            foreground = GetParent(foreground);
        if (foreground == lastForeground)
            return;
        const Native* n = foreground ? Find(foreground) : nullptr;
        if (foreground && (!n || !n->viewable))
            return; // not on the screen yet: next frame
        lastForeground = foreground;
        if (!n || xFocus == foreground)
            return;
        const Native* focused = xFocus ? Find(xFocus) : nullptr;
        xFocus = foreground;
        pendingFocus = foreground;
        pendingSince = std::chrono::steady_clock::now();
        if (!wm) {
            XSetInputFocus(c.display, n->xid, RevertToParent, input.LastTime());
            return;
        }
        // A window manager keeps the focus its own way: ask it, as the program that has
        // the focus now.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = n->xid;
        e.xclient.message_type = c.Intern("_NET_ACTIVE_WINDOW");
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1; // from an application
        e.xclient.data.l[1] = static_cast<long>(input.LastTime());
        e.xclient.data.l[2] = focused ? static_cast<long>(focused->xid) : 0;
        XSendEvent(c.display, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }

    void SyncGrab() {
        const bool wanted = GetCapture() != 0 || IsTracking();
        if (wanted == grabbed)
            return;
        if (!wanted) {
            XUngrabPointer(c.display, input.LastTime());
            grabbed = false;
            return;
        }
        HWND holder = GetCapture() ? GetAncestorTopLevel(GetCapture()) : TrackedWindow();
        const Native* n = Find(holder);
        if (!n || !n->viewable)
            for (const auto& [h, any] : windows)
                if (any->viewable)
                    n = any.get();
        if (!n)
            return;
        // Already grabbed elsewhere: tried again next frame.
        grabbed =
            XGrabPointer(c.display, n->xid, False,
                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, 0, cursor, input.LastTime()) == GrabSuccess;
    }

    void SyncCursor() {
        const Cursor wanted = c.CursorFor(GetCursor());
        if (wanted == cursor)
            return;
        cursor = wanted;
        for (const auto& [h, n] : windows)
            XDefineCursor(c.display, n->xid, cursor);
        if (grabbed)
            XChangeActivePointerGrab(c.display,
                                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                     cursor, input.LastTime());
    }

    // --- Events ------------------------------------------------------------------------

    bool FocusPending() const {
        return pendingFocus &&
               std::chrono::steady_clock::now() - pendingSince < std::chrono::seconds(1);
    }

    void OnFocusIn(Native& n) {
        if (FocusPending() && pendingFocus != n.hwnd)
            return;
        pendingFocus = 0;
        xFocus = n.hwnd;
        const HWND active = GetActiveWindow();
        if (IsApplicationActive() && active == n.hwnd)
            return;
        // A tool window taking the focus from its own form changes nothing.
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(n.hwnd, GWL_EXSTYLE));
        if (IsApplicationActive() && active && (exStyle & WS_EX_TOOLWINDOW) &&
            GetParent(n.hwnd) == active)
            return;
        SetActiveWindow(n.hwnd);
        lastForeground = GetForegroundWindow();
    }

    // After a FocusOut, or a focus request the server did not answer: the server says where
    // the focus is. On a window of ours the window system follows; elsewhere another
    // program is active.
    void CheckFocus() {
        if (pendingFocus && !FocusPending()) {
            pendingFocus = 0;
            focusLeft = true;
        }
        if (!focusLeft || FocusPending())
            return;
        focusLeft = false;
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(c.display, &focus, &revert);
        if (Native* n = FindX(focus)) {
            if (n->hwnd != GetForegroundWindow())
                OnFocusIn(*n);
            return;
        }
        xFocus = 0;
        lastForeground = 0;
        if (IsApplicationActive() && GetActiveWindow())
            ActivateOtherApplication();
    }

    // After ConfigureNotify: where the server has the window now. What the window system
    // did not ask for (the window manager placed or moved it) becomes the window's rectangle.
    void Reconcile(Native& n, int width, int height) {
        int x = 0, y = 0;
        ::Window child = 0;
        if (!XTranslateCoordinates(c.display, n.xid, c.root, 0, 0, &x, &y, &child))
            return;
        const TRect now = Bounds(x, y, width, height);
        if (now == n.rect) {
            n.pending.clear();
            return;
        }
        auto asked = std::find(n.pending.begin(), n.pending.end(), now);
        if (asked != n.pending.end()) {
            n.pending.erase(n.pending.begin(), asked + 1); // later requests still on the way
            return;
        }
        n.pending.clear();
        n.rect = now;
        if (IsWindow(n.hwnd) && !IsIconic(n.hwnd))
            MoveWindow(n.hwnd, now.Left, now.Top, now.Width(), now.Height(), true);
        n.image->Resize(now.Width(), now.Height());
        n.shown = Surface();
    }

    // An expose that the outline's window caused by moving off the window needs only the
    // strips it covered, filled from the surface as runs of one colour; any other gets the
    // exposed rectangle put.
    void OnExpose(Native& n, const XExposeEvent& e) {
        const TRect exposed = Bounds(e.x, e.y, e.width, e.height);
        if (e.serial < uncoverFirst || e.serial > uncoverLast || n.shown.Empty()) {
            n.image->Put(n.xid, gc, exposed);
            return;
        }
        std::map<uint32_t, std::vector<XRectangle>> byColor;
        for (TRect strip : uncovered) {
            OffsetRect(strip, -n.rect.Left, -n.rect.Top);
            if (!IntersectRect(strip, strip, exposed) ||
                !IntersectRect(strip, strip, n.shown.Bounds()))
                continue;
            // Along the strip: rows of a row strip, columns of a column strip.
            const bool rows = strip.Width() >= strip.Height();
            const int lines = rows ? strip.Height() : strip.Width();
            const int length = rows ? strip.Width() : strip.Height();
            for (int l = 0; l < lines; ++l)
                for (int i = 0; i < length;) {
                    auto at = [&](int k) {
                        return rows ? n.shown.Pixel(strip.Left + k, strip.Top + l)
                                    : n.shown.Pixel(strip.Left + l, strip.Top + k);
                    };
                    const uint32_t color = at(i);
                    int end = i + 1;
                    while (end < length && at(end) == color)
                        ++end;
                    const int x = rows ? strip.Left + i : strip.Left + l;
                    const int y = rows ? strip.Top + l : strip.Top + i;
                    byColor[color].push_back({static_cast<short>(x), static_cast<short>(y),
                                              static_cast<unsigned short>(rows ? end - i : 1),
                                              static_cast<unsigned short>(rows ? 1 : end - i)});
                    i = end;
                }
        }
        for (const auto& [color, rects] : byColor) {
            XSetForeground(c.display, gc, c.Encode(color));
            XFillRectangles(c.display, n.xid, gc, const_cast<XRectangle*>(rects.data()),
                            static_cast<int>(rects.size()));
            rectsSent += rects.size();
        }
    }

    void OnMapChange(Native& n, bool mapped) {
        if (mapped) {
            n.mapAsked = false;
            n.viewable = true;
            stacking.clear(); // restacked once the server (or window manager) has it

            n.image->Put(n.xid, gc, Bounds(0, 0, n.image->Width(), n.image->Height()));
            if (n.quietMap && !IsOwnedTool(n.hwnd)) {
                n.quietMap = false;
                SetInputHint(n, true); // the user may give it the focus from now on
            }
            FollowState(n);
            if (n.state == MapState::Iconic) {
                // The window manager restored it.
                n.state = MapState::Normal;
                if (IsIconic(n.hwnd))
                    SendMessageA(n.hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            }
            return;
        }
        n.viewable = false;
        if (n.state != MapState::Normal || !wm || n.mapAsked)
            return;
        // Unmapped by the window manager: iconified there (WM_STATE says so).
        const Atom wmState = c.Intern("WM_STATE");
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long state = 0;
        if (XGetWindowProperty(c.display, n.xid, wmState, 0, 2, False, wmState, &type, &format,
                               &count, &after, &data) == Success &&
            data && count >= 1)
            state = reinterpret_cast<const long*>(data)[0];
        if (data)
            XFree(data);
        if (state == IconicState) {
            n.state = MapState::Iconic;
            if (!IsIconic(n.hwnd))
                SendMessageA(n.hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        }
    }

    void HandleEvents() {
        std::map<::Window, std::pair<int, int>> configured;
        while (!c.Lost() && XPending(c.display) > 0) {
            XEvent e;
            XNextEvent(c.display, &e);
            if (input.Filter(e) || clipboard.Handle(e))
                continue;
            if (e.xany.window == c.root) {
                OnRootEvent(e);
                continue;
            }
            if (e.xany.window == overlay && overlay) {
                // Answered with what it exposes.
                const TRect exposed =
                    Bounds(e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height);
                if (e.type == Expose && outline.shown)
                    FillRuns(&exposed);
                else if (e.type == Expose)
                    overlayImage->Put(overlay, gc, exposed);
                continue;
            }
            if (e.type == MappingNotify) {
                input.Handle(e);
                continue;
            }
            Native* n = FindX(e.xany.window);
            if (!n)
                continue;
            if (input.Handle(e)) {
                clipboard.SetTime(input.LastTime());
                continue;
            }
            switch (e.type) {
            case Expose:
                OnExpose(*n, e.xexpose);
                break;
            case FocusIn:
                if (e.xfocus.detail != NotifyPointer && e.xfocus.mode != NotifyGrab &&
                    e.xfocus.mode != NotifyUngrab) {
                    focusLeft = false;
                    OnFocusIn(*n);
                }
                break;
            case FocusOut:
                if (e.xfocus.detail != NotifyPointer && e.xfocus.detail != NotifyInferior &&
                    e.xfocus.mode != NotifyGrab && e.xfocus.mode != NotifyUngrab)
                    focusLeft = true;
                break;
            case ConfigureNotify:
                configured[n->xid] = {e.xconfigure.width, e.xconfigure.height};
                break;
            case MapNotify:
                OnMapChange(*n, true);
                break;
            case UnmapNotify:
                OnMapChange(*n, false);
                break;
            case ClientMessage:
                if (e.xclient.message_type == c.Intern("WM_PROTOCOLS") &&
                    static_cast<Atom>(e.xclient.data.l[0]) == c.Intern("WM_DELETE_WINDOW"))
                    PostMessageA(n->hwnd, WM_CLOSE, 0, 0);
                break;
            case PropertyNotify:
                if (e.xproperty.atom == c.Intern("_NET_WM_STATE"))
                    FollowState(*n);
                break;
            case DestroyNotify:
                throw EPresenterError("The X11 window of '" + n->title +
                                      "' was destroyed by another program");
            default:
                break;
            }
        }
        if (c.Lost())
            return;
        for (const auto& [xid, size] : configured)
            if (Native* n = FindX(xid))
                Reconcile(*n, size.first, size.second);
        PollMonitors();
        KeepDisplacedOnMonitors();
        CheckFocus();
    }

    void OnRootEvent(const XEvent& e) {
        if (e.type == ConfigureNotify)
            ReadScreen();
        if (e.type != PropertyNotify)
            return;
        if (e.xproperty.atom == c.Intern("_NET_WORKAREA") ||
            e.xproperty.atom == c.Intern("_NET_CURRENT_DESKTOP"))
            ReadScreen();
        else if (e.xproperty.atom == c.Intern("_NET_SUPPORTING_WM_CHECK"))
            DetectWindowManager();
    }
};

X11Presenter::X11Presenter(const std::string& displayName)
    : impl_(std::make_unique<Impl>(displayName)) {
    Impl& x = *impl_;
    XSelectInput(x.c.display, x.c.root, PropertyChangeMask | StructureNotifyMask);
    x.DetectWindowManager();
    x.ReadScreen();
    x.cursor = x.c.CursorFor(GetCursor());
    XFlush(x.c.display);
    x.firstRequest = static_cast<std::size_t>(XNextRequest(x.c.display));
}

X11Presenter::~X11Presenter() = default;

void X11Presenter::SetIdleWake(uint32_t ms) {
    impl_->idleWakeMs = std::max<uint32_t>(ms, 1);
}

bool X11Presenter::WindowManagerRunning() const {
    return impl_->wm;
}

unsigned long X11Presenter::NativeWindow(HWND window) const {
    const Impl::Native* n = impl_->Find(window);
    return n ? n->xid : 0;
}

HWND X11Presenter::WindowOf(unsigned long native) const {
    auto it = impl_->byXid.find(native);
    return it == impl_->byXid.end() ? 0 : it->second;
}

bool X11Presenter::OnScreen(HWND window) const {
    const Impl::Native* n = impl_->Find(window);
    return n && n->viewable;
}

unsigned long X11Presenter::OverlayWindow() const {
    return impl_->overlay;
}

Surface X11Presenter::ReadBack(HWND window) const {
    const Impl::Native* n = impl_->Find(window);
    if (!n || impl_->c.Lost())
        return {};
    return x11::ReadWindow(impl_->c, n->xid, n->rect.Width(), n->rect.Height());
}

void X11Presenter::Sync() const {
    if (!impl_->c.Lost())
        XSync(impl_->c.display, False);
}

std::size_t X11Presenter::RectanglesSent() const {
    return impl_->rectsSent;
}

std::size_t X11Presenter::PixelsSent() const {
    return impl_->pixelsSent;
}

std::size_t X11Presenter::RequestsSent() const {
    return static_cast<std::size_t>(XNextRequest(impl_->c.display)) - impl_->firstRequest;
}

bool X11Presenter::ShowChanges() {
    Impl& x = *impl_;
    x.CheckConnection();
    const bool windows = x.SyncWindows();
    const bool overlay = x.SyncOverlay(windows);
    x.SyncFocus();
    x.SyncGrab();
    x.SyncCursor();
    XFlush(x.c.display);
    x.CheckConnection();
    return windows || overlay;
}

void X11Presenter::BeginLoop() {
    impl_->firstFrame = true;
    impl_->clock.Start();
}

bool X11Presenter::RunFrame() {
    Impl& x = *impl_;
    x.CheckConnection();
    if (!x.firstFrame)
        x11::WaitForEvents(x.c, x.idleWakeMs);
    x.firstFrame = false;
    x.HandleEvents();
    x.CheckConnection();
    x.clock.Sync();
    ProcessPendingMessages();
    return true;
}

} // namespace kw
