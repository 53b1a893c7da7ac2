/*
 * Shows the composed screen in a single fixed-size X11 window and feeds that window's events back
 * into the window system. Each frame waits for events or the idle limit, dispatches them, brings
 * the clock up to date and processes messages; the base class then calls Show with a changed
 * screen. Show converts it into an image in the visual's format, which also serves later repaints.
 * The window is created in the constructor but mapped only by the first Show. A lost connection is
 * raised as EPresenterError from both RunFrame and Show.
 */
#include "kwdock/present/X11DesktopPresenter.h"

#include "kwdock/win/Desktop.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Monitors.h"

// Last: Xlib's macros would clash with the names above.
#include "kwdock/present/X11Clipboard.h"
#include "kwdock/present/X11Display.h"

#include <algorithm>
#include <memory>

namespace kw {

struct X11DesktopPresenter::Impl {
    // Declared first because the clipboard, input and image members are built on it; members are
    // destroyed in reverse order, so the connection outlives them.
    x11::Connection c;
    x11::ClipboardOwner clipboard{c};
    x11::InputForwarder input{c, x11::InputForwarder::Space::Window};
    ::Window window = 0;
    GC gc = nullptr;
    Atom wmDelete = 0;
    x11::Image image{c}; // the shown screen in the visual's format
    x11::Clock clock;

    bool mapped = false;
    bool closed = false;
    bool firstFrame = true;
    uint32_t idleWakeMs = 500;
    Cursor cursor = 0;

    explicit Impl(const std::string& name) : c(name) {}

    ~Impl() {
        if (gc) // on a lost connection Xlib drops the request and frees the memory
            XFreeGC(c.display, gc);
        if (c.Lost())
            return;
        if (window)
            XDestroyWindow(c.display, window);
    }

    void SetFixedSize(int w, int h) {
        XSizeHints* hints = XAllocSizeHints();
        // Equal minimum and maximum sizes ask the window manager not to let the user resize the
        // window.
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = w;
        hints->min_height = hints->max_height = h;
        XSetWMNormalHints(c.display, window, hints);
        XFree(hints);
    }

    void Put(const TRect& r) {
        if (mapped)
            image.Put(window, gc, r);
    }

    void Map() {
        XMapRaised(c.display, window);
        // Wait until the server has mapped it, so that the first picture is not lost.
        XEvent event;
        // XIfEvent blocks until the predicate matches and leaves the other events queued for
        // HandleEvents. The lambda cannot capture, as Xlib takes a plain function pointer, so the
        // window travels through the argument.
        XIfEvent(
            c.display, &event,
            [](Display*, XEvent* e, XPointer arg) -> int {
                return e->type == MapNotify && e->xmap.window == *reinterpret_cast<::Window*>(arg);
            },
            reinterpret_cast<XPointer>(&window));
        mapped = true;
    }

    void UpdateCursor() {
        const Cursor wanted = c.CursorFor(GetCursor());
        // A request is sent only when the cursor really changes, as this runs on every frame.
        if (wanted == cursor)
            return;
        cursor = wanted;
        XDefineCursor(c.display, window, cursor);
    }

    void HandleEvents() {
        while (!c.Lost() && XPending(c.display) > 0) {
            XEvent event;
            XNextEvent(c.display, &event);
            // The order matters: the input filter sees each event first, then the clipboard takes
            // those of its own window, and the rest go to input handling or the switch below.
            if (input.Filter(event) || clipboard.Handle(event))
                continue;
            if (input.Handle(event)) {
                // Gives the clipboard the time of this input, which the server compares when a
                // later copy claims the selection.
                clipboard.SetTime(input.LastTime());
                continue;
            }
            switch (event.type) {
            case Expose:
                // An uncovered area is redrawn from the kept image, without composing the screen
                // again.
                Put(Bounds(event.xexpose.x, event.xexpose.y, event.xexpose.width,
                           event.xexpose.height));
                break;
            case ClientMessage:
                // The close button arrives as a message, not as a destroyed window. Only a flag is
                // set here; RunFrame then ends the loop and the window stays.
                if (static_cast<Atom>(event.xclient.data.l[0]) == wmDelete)
                    closed = true;
                break;
            case DestroyNotify:
                closed = true;
                break;
            default:
                break;
            }
        }
    }

    void CheckConnection() const {
        if (c.Lost())
            throw EPresenterError("The X11 display '" + c.name + "' went away");
    }
};

X11DesktopPresenter::X11DesktopPresenter(const std::string& displayName)
    : impl_(std::make_unique<Impl>(displayName)) {
    Impl& x = *impl_;
    const TSize screen = ScreenImageSize();
    // X rejects windows with a zero side, so an empty screen still gets a 1 x 1 window.
    const int w = std::max(1, screen.cx);
    const int h = std::max(1, screen.cy);
    XSetWindowAttributes attributes{};
    attributes.colormap = x.c.colormap;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    // StructureNotifyMask is what delivers the MapNotify that Map waits for; without it the first
    // Show would block.
    attributes.event_mask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask |
                            KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    x.window = XCreateWindow(x.c.display, x.c.root, 0, 0, static_cast<unsigned>(w),
                             static_cast<unsigned>(h), 0, x.c.depth, InputOutput, x.c.visual,
                             CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    x.gc = XCreateGC(x.c.display, x.window, 0, nullptr);
    x.wmDelete = x.c.Intern("WM_DELETE_WINDOW");
    // Opting in to this protocol makes the window manager send a close message instead of cutting
    // the connection.
    XSetWMProtocols(x.c.display, x.window, &x.wmDelete, 1);
    XStoreName(x.c.display, x.window, "Screen");
    x.SetFixedSize(w, h);
    x.image.Resize(w, h);
    x.UpdateCursor();
}

X11DesktopPresenter::~X11DesktopPresenter() = default;

void X11DesktopPresenter::SetTitle(const std::string& title) {
    if (impl_->c.Lost())
        return;
    XStoreName(impl_->c.display, impl_->window, title.c_str());
    XFlush(impl_->c.display);
}

void X11DesktopPresenter::SetIdleWake(uint32_t ms) {
    // Zero is raised to 1 millisecond, so the idle wait is never given a zero limit.
    impl_->idleWakeMs = std::max<uint32_t>(ms, 1);
}

bool X11DesktopPresenter::Closed() const {
    return impl_->closed;
}

unsigned long X11DesktopPresenter::NativeWindow() const {
    return impl_->window;
}

void X11DesktopPresenter::Show(const Surface& screen) {
    Impl& x = *impl_;
    x.CheckConnection();
    if (screen.Width() != x.image.Width() || screen.Height() != x.image.Height()) {
        // The screen metrics changed: follow them.
        const int w = std::max(1, screen.Width());
        const int h = std::max(1, screen.Height());
        x.SetFixedSize(w, h);
        XResizeWindow(x.c.display, x.window, static_cast<unsigned>(w), static_cast<unsigned>(h));
        x.image.Resize(w, h);
    }
    // Mapping has to precede Put, which does nothing while the window is unmapped.
    if (!x.mapped)
        x.Map();
    if (!screen.Empty())
        x.image.Convert(screen, screen.Bounds());
    x.Put(Bounds(0, 0, x.image.Width(), x.image.Height()));
    x.UpdateCursor();
    XFlush(x.c.display);
    x.CheckConnection();
}

void X11DesktopPresenter::BeginLoop() {
    Impl& x = *impl_;
    // A close seen in an earlier Run does not end this one.
    x.closed = false;
    x.firstFrame = true;
    x.clock.Start();
}

bool X11DesktopPresenter::RunFrame() {
    Impl& x = *impl_;
    x.CheckConnection();
    // The first frame skips the wait, so the screen appears without needing an event or the idle
    // limit.
    if (!x.firstFrame)
        x11::WaitForEvents(x.c, x.idleWakeMs);
    x.firstFrame = false;
    x.HandleEvents();
    x.CheckConnection();
    // Tested before the clock and messages, so a closed window ends the loop without another round
    // of work.
    if (x.closed)
        return false;
    x.clock.Sync();
    ProcessPendingMessages();
    x.UpdateCursor();
    XFlush(x.c.display);
    return true;
}

Surface X11DesktopPresenter::ReadBack() const {
    const Impl& x = *impl_;
    Surface out(x.image.Width(), x.image.Height());
    // Before the first Show there is no picture to read, so the result has the image's size but
    // nothing from the server.
    if (!x.mapped || x.c.Lost())
        return out;
    return x11::ReadWindow(x.c, x.window, out.Width(), out.Height());
}

} // namespace kw
