/*
 * Shows the program's screen in one fixed-size X11 window, feeds mouse input back to the program
 * and drives its virtual clock from real time. Show converts the surface into a client-side image
 * and sends it to the window, and Expose events are repainted from that same image. BeginLoop
 * notes the starting times; RunFrame then sleeps, handles X events, advances the clock and
 * processes messages, and returns false once the window is closed. The X resources belong to Impl,
 * whose destructor releases them.
 */
#include "platform/present/X11Presenter.h"

#include "platform/win/Desktop.h"
#include "platform/win/Input.h"
#include "platform/win/Metrics.h"
#include "platform/win/Timers.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <map>
#include <poll.h>
#include <vector>

// Last: their macros (None, Bool, Status, True...) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

namespace kw {
namespace {

// One colour channel of the visual: where its bits sit in a pixel.
struct Channel {
    int shift = 0;
    int bits = 0;

    // Expects the mask's bits to be one unbroken run: 0xF800 gives shift 11 and 5 bits. A zero
    // mask must return early, since shifting by its count of trailing zeros would be undefined.
    explicit Channel(unsigned long mask) {
        if (mask == 0)
            return;
        shift = std::countr_zero(mask);
        bits = std::popcount(mask >> shift);
    }
    // A narrow channel drops the low bits and a wide one gets zeros below. With mask 0xF800, 255
    // becomes 31 and then 0xF800.
    unsigned long Encode(uint32_t v8) const {
        const unsigned long v =
            bits <= 8 ? v8 >> (8 - bits) : static_cast<unsigned long>(v8) << (bits - 8);
        return v << shift;
    }
    // The reverse of Encode, exact for 8 bits or more. With 5 bits some detail is gone: 31 gives
    // 255 and 16 gives 16 * 255 / 31 = 131.
    uint32_t Decode(unsigned long pixel) const {
        if (bits == 0)
            return 0;
        const unsigned long v = (pixel >> shift) & ((1ul << bits) - 1);
        if (bits >= 8)
            return static_cast<uint32_t>(v >> (bits - 8));
        // Spread the bits over 8 so that full scale stays full scale.
        return static_cast<uint32_t>(v * 255 / ((1ul << bits) - 1));
    }
};

// The result is also the key of Impl's cursor cache, so program cursors with the same shape share
// one X cursor.
unsigned int FontCursorShape(HCURSOR cursor) {
    switch (cursor) {
    case IDC_IBEAM:
        return XC_xterm;
    case IDC_WAIT:
        return XC_watch;
    case IDC_CROSS:
        return XC_crosshair;
    case IDC_UPARROW:
        return XC_sb_up_arrow;
    case IDC_SIZENWSE:
        return XC_bottom_right_corner;
    case IDC_SIZENESW:
        return XC_bottom_left_corner;
    case IDC_SIZEWE:
        return XC_sb_h_double_arrow;
    case IDC_SIZENS:
        return XC_sb_v_double_arrow;
    case IDC_SIZEALL:
        return XC_fleur;
    case IDC_NO:
        return XC_X_cursor;
    case IDC_HAND:
        return XC_hand2;
    default: // the arrow, and cursors of the program's own, which have no shape here
        return XC_left_ptr;
    }
}

} // namespace

struct X11Presenter::Impl {
    Display* display = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    ::Window window = 0;
    Colormap colormap = 0;
    GC gc = nullptr;
    Atom wmDelete = 0;
    // Empty channels until the constructor has chosen a visual.
    Channel red{0}, green{0}, blue{0};

    // The shown screen converted to the visual; `image` points into `pixels`.
    XImage* image = nullptr;
    // Must not be resized except in MakeImage, which points the image at the new storage.
    std::vector<char> pixels;
    int width = 0;
    int height = 0;

    // Set by Map; until then Put sends nothing.
    bool mapped = false;
    bool closed = false;
    bool firstFrame = true;
    // The longest sleep in Wait, in real milliseconds.
    uint32_t idleWakeMs = 500;
    std::map<unsigned int, Cursor> cursors; // by font shape
    // Matches no font shape, so the first UpdateCursor sets a cursor.
    unsigned int cursorShape = ~0u;

    // Real time at the start of the loop and the virtual clock then.
    std::chrono::steady_clock::time_point loopStart;
    uint32_t tickAtStart = 0;

    // Also runs when the presenter's constructor throws halfway, hence the test before each
    // release. Whatever was made on the display has to go before XCloseDisplay.
    ~Impl() {
        DropImage();
        if (!display)
            return;
        for (const auto& entry : cursors)
            XFreeCursor(display, entry.second);
        if (gc)
            XFreeGC(display, gc);
        if (window)
            XDestroyWindow(display, window);
        if (colormap)
            XFreeColormap(display, colormap);
        XCloseDisplay(display);
    }

    void DropImage() {
        if (!image)
            return;
        image->data = nullptr; // the buffer is ours, not Xlib's
        XDestroyImage(image);
        image = nullptr;
    }

    // Equal minimum and maximum sizes ask the window manager not to let the user resize the
    // window.
    void SetFixedSize(int w, int h) {
        XSizeHints* hints = XAllocSizeHints();
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = w;
        hints->min_height = hints->max_height = h;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }

    void MakeImage(int w, int h) {
        DropImage();
        // Created without data because the buffer size depends on bytes_per_line, which Xlib works
        // out here from the width, the visual's format and the 32-bit padding.
        image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
        if (!image)
            throw EPresenterError("Cannot make an X11 image of " + std::to_string(w) + " x " +
                                  std::to_string(h));
        pixels.assign(static_cast<std::size_t>(image->bytes_per_line) * h, 0);
        image->data = pixels.data();
        if (image->bits_per_pixel == 32) {
            // Pixels are written as native words; Xlib swaps for the server if it must.
            image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        }
        // The image's size, which Show compares with the next screen to decide whether a new image
        // is needed.
        width = w;
        height = h;
    }

    // Surface pixels hold red in the low byte, then green, then blue: 0x0000FF is full red.
    unsigned long Encode(uint32_t c) const {
        return red.Encode(c & 0xFF) | green.Encode((c >> 8) & 0xFF) | blue.Encode((c >> 16) & 0xFF);
    }

    // The screen must be at least as large as the image. Show sees to that by remaking the image
    // when sizes differ and by not converting an empty screen, whose image is still at least 1 by
    // 1.
    void Convert(const Surface& screen) {
        // Whole words can be stored directly because MakeImage set the image to native byte order.
        // Other formats go through XPutPixel, which packs each pixel as the image requires.
        if (image->bits_per_pixel == 32) {
            for (int y = 0; y < height; ++y) {
                const uint32_t* src = screen.Row(y);
                auto* dst = reinterpret_cast<uint32_t*>(
                    pixels.data() + static_cast<std::size_t>(y) * image->bytes_per_line);
                for (int x = 0; x < width; ++x)
                    dst[x] = static_cast<uint32_t>(Encode(src[x]));
            }
            return;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                XPutPixel(image, x, y, Encode(screen.Pixel(x, y)));
    }

    // Image and window match pixel for pixel, so one position serves as source and target and an
    // Expose area can be passed on unchanged.
    void Put(int x, int y, int w, int h) {
        if (!image || !mapped)
            return;
        XPutImage(display, window, gc, image, x, y, x, y, static_cast<unsigned>(w),
                  static_cast<unsigned>(h));
    }

    void Map() {
        XMapRaised(display, window);
        // Wait until the server has mapped it, so that the first picture is not lost.
        XEvent event;
        // Blocks until this window's MapNotify arrives and leaves other events queued for
        // HandleEvents. It relies on the StructureNotifyMask chosen in the constructor, without
        // which the event would not come.
        XIfEvent(
            display, &event,
            [](Display*, XEvent* e, XPointer arg) -> int {
                return e->type == MapNotify && e->xmap.window == *reinterpret_cast<::Window*>(arg);
            },
            reinterpret_cast<XPointer>(&window));
        mapped = true;
    }

    void UpdateCursor() {
        const unsigned int shape = FontCursorShape(GetCursor());
        // This runs on every frame, so an unchanged shape sends no request.
        if (shape == cursorShape)
            return;
        cursorShape = shape;
        auto it = cursors.find(shape);
        if (it == cursors.end())
            it = cursors.emplace(shape, XCreateFontCursor(display, shape)).first;
        XDefineCursor(display, window, it->second);
    }

    void MovePointer(int x, int y) {
        // While a button is held, X reports positions outside the window too, even negative ones.
        // The inner max keeps the upper bound from falling below 0, which clamp does not allow.
        x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - 1));
        y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - 1));
        TPoint now;
        GetCursorPos(now);
        // A button event often repeats the position of the last motion, and that must not count as
        // another move.
        if (now.X != x || now.Y != y)
            InjectMouseMove(x, y);
    }

    // Sleeps on the connection until an event comes, a timer is due or the idle wake.
    void Wait() {
        // Xlib may already have read events from the socket into its own queue, where poll would
        // not notice them. XPending also flushes buffered requests before the sleep.
        if (XPending(display) > 0)
            return;
        uint32_t wait = idleWakeMs;
        // The shorter limit wins: with an idle wake of 500 and a timer due in 120, the sleep lasts
        // at most 120 ms.
        if (const auto next = MillisecondsToNextTimer())
            wait = std::min(wait, *next);
        if (wait == 0)
            return;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        // The result does not matter: after an event, a timeout or a signal, RunFrame goes on in
        // the same way.
        poll(&fd, 1, static_cast<int>(wait));
    }

    void HandleEvents() {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
            case Expose:
                Put(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
                break;
            case MotionNotify: {
                // Only the latest of a run of motions matters.
                XEvent next;
                // The break leaves the switch, not the loop, so the newer motion is read next.
                // Only the event directly behind is examined, so a motion followed by a button
                // event is still delivered before it.
                if (XPending(display) > 0) {
                    XPeekEvent(display, &next);
                    if (next.type == MotionNotify)
                        break;
                }
                MovePointer(event.xmotion.x, event.xmotion.y);
                break;
            }
            case ButtonPress:
            case ButtonRelease:
                if (event.xbutton.button == Button1 || event.xbutton.button == Button3) {
                    // The pointer moves first so that the click is injected at the place where it
                    // happened.
                    MovePointer(event.xbutton.x, event.xbutton.y);
                    InjectMouseButton(event.xbutton.button == Button1 ? MouseButton::Left
                                                                      : MouseButton::Right,
                                      event.type == ButtonPress);
                }
                break;
            case ClientMessage:
                // Since the constructor registered this protocol, the window manager sends a
                // message instead of closing the connection. The window stays until the presenter
                // is destroyed; only the loop ends.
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

    // Moves the virtual clock up to the real time passed since the loop began.
    void SyncClock() {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - loopStart)
                                 .count();
        // Both sides wrap at 32 bits, so the signed difference decides which is ahead. With now =
        // 0xFFFFFFFB and target = 5 it is 10, and the clock advances by 10. A clock already ahead
        // is left alone.
        const uint32_t target = tickAtStart + static_cast<uint32_t>(elapsed);
        const uint32_t now = GetTickCount();
        if (static_cast<int32_t>(target - now) > 0)
            AdvanceClock(target - now);
    }
};

X11Presenter::X11Presenter(const std::string& displayName) : impl_(std::make_unique<Impl>()) {
    Impl& x = *impl_;
    // A null name makes Xlib take the display from the DISPLAY environment variable.
    x.display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!x.display)
        throw EPresenterError("Cannot open the X11 display '" +
                              (displayName.empty() ? std::string("$DISPLAY") : displayName) + "'");
    const int screen = DefaultScreen(x.display);
    XVisualInfo wanted{};
    wanted.screen = screen;
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found =
        XGetVisualInfo(x.display, VisualScreenMask | VisualClassMask, &wanted, &count);
    // The default visual when it is true-colour, else a 24-bit one, else any.
    XVisualInfo* best = nullptr;
    for (int i = 0; i < count && !best; ++i)
        if (found[i].visual == DefaultVisual(x.display, screen))
            best = &found[i];
    for (int i = 0; i < count && !best; ++i)
        if (found[i].depth == 24)
            best = &found[i];
    if (!best && count > 0)
        best = &found[0];
    if (!best) {
        if (found)
            XFree(found);
        throw EPresenterError("The X11 display has no true-colour visual");
    }
    // best points into the array found, so the values needed are copied out before it is freed.
    x.visual = best->visual;
    x.depth = best->depth;
    x.red = Channel(best->red_mask);
    x.green = Channel(best->green_mask);
    x.blue = Channel(best->blue_mask);
    XFree(found);

    // X rejects windows with a zero width or height.
    const int w = std::max(1, GetSystemMetrics(SM_CXSCREEN));
    const int h = std::max(1, GetSystemMetrics(SM_CYSCREEN));
    XSetWindowAttributes attributes{};
    // A window whose visual differs from its parent's needs a colormap of that visual and an
    // explicit border pixel, or the server refuses to create it.
    x.colormap = XCreateColormap(x.display, RootWindow(x.display, screen), x.visual, AllocNone);
    attributes.colormap = x.colormap;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.event_mask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask |
                            StructureNotifyMask;
    x.window =
        XCreateWindow(x.display, RootWindow(x.display, screen), 0, 0, static_cast<unsigned>(w),
                      static_cast<unsigned>(h), 0, x.depth, InputOutput, x.visual,
                      CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    x.gc = XCreateGC(x.display, x.window, 0, nullptr);
    x.wmDelete = XInternAtom(x.display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(x.display, x.window, &x.wmDelete, 1);
    XStoreName(x.display, x.window, "Screen");
    x.SetFixedSize(w, h);
    x.MakeImage(w, h);
    x.UpdateCursor();
}

// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
X11Presenter::~X11Presenter() = default;

void X11Presenter::SetTitle(const std::string& title) {
    XStoreName(impl_->display, impl_->window, title.c_str());
    // Sends the request now, as no later call may come along to flush it.
    XFlush(impl_->display);
}

void X11Presenter::SetIdleWake(uint32_t ms) {
    // At least 1, because 0 would make Wait return at once and the loop spin.
    impl_->idleWakeMs = std::max<uint32_t>(ms, 1);
}

bool X11Presenter::Closed() const {
    return impl_->closed;
}

unsigned long X11Presenter::NativeWindow() const {
    return impl_->window;
}

void X11Presenter::Show(const Surface& screen) {
    Impl& x = *impl_;
    if (screen.Width() != x.width || screen.Height() != x.height) {
        // The screen metrics changed: follow them.
        const int w = std::max(1, screen.Width());
        const int h = std::max(1, screen.Height());
        // The size limits change before the resize, since a window manager could otherwise hold
        // the window to the old fixed size.
        x.SetFixedSize(w, h);
        XResizeWindow(x.display, x.window, static_cast<unsigned>(w), static_cast<unsigned>(h));
        x.MakeImage(w, h);
    }
    if (!x.mapped)
        x.Map();
    // With an empty screen the image keeps its content, which is all zeros if it has just been
    // remade.
    if (!screen.Empty())
        x.Convert(screen);
    x.Put(0, 0, x.width, x.height);
    x.UpdateCursor();
    XFlush(x.display);
}

// Clears the closed flag too, so a loop can be started again after a close request. The two times
// are taken together because SyncClock measures from them.
void X11Presenter::BeginLoop() {
    Impl& x = *impl_;
    x.closed = false;
    x.firstFrame = true;
    x.loopStart = std::chrono::steady_clock::now();
    x.tickAtStart = GetTickCount();
}

bool X11Presenter::RunFrame() {
    Impl& x = *impl_;
    // The first frame does not sleep, so messages already waiting are processed at once.
    if (!x.firstFrame)
        x.Wait();
    x.firstFrame = false;
    x.HandleEvents();
    if (x.closed)
        return false;
    // The clock catches up before messages are processed, so the program sees the time after the
    // sleep.
    x.SyncClock();
    ProcessPendingMessages();
    x.UpdateCursor();
    XFlush(x.display);
    return true;
}

// Returns a surface of the image's size. Pixels that cannot be read, or all of them when the
// window is not visible, stay as the Surface constructor left them.
Surface X11Presenter::ReadBack() const {
    const Impl& x = *impl_;
    Surface out(x.width, x.height);
    if (!x.mapped)
        return out;
    // Waits until the server has carried out earlier requests, so that the last picture sent is in
    // the window.
    XSync(x.display, False);
    // Only the part of the window on the root window can be read.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.display, x.window, &attributes) ||
        attributes.map_state != IsViewable)
        return out;
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    // Finds where the window's top left corner lies on the root window.
    XTranslateCoordinates(x.display, x.window, attributes.root, 0, 0, &rootX, &rootY, &child);
    XWindowAttributes root;
    XGetWindowAttributes(x.display, attributes.root, &root);
    // XGetImage fails if any part of the area is off the root window, so it is cut to fit. For a
    // window 200 wide on a root 1000 wide, rootX = -30 gives columns 30 to 200, and rootX = 900
    // gives 0 to 100.
    const int left = std::max(0, -rootX), top = std::max(0, -rootY);
    const int right = std::min(x.width, root.width - rootX);
    const int bottom = std::min(x.height, root.height - rootY);
    if (right <= left || bottom <= top)
        return out;
    XImage* got = XGetImage(x.display, x.window, left, top, static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!got)
        return out;
    for (int y = top; y < bottom; ++y)
        for (int px = left; px < right; ++px) {
            // The image read starts at left, top, so both are subtracted, while the result is
            // stored at the window's own coordinates.
            const unsigned long p = XGetPixel(got, px - left, y - top);
            out.SetPixel(px, y,
                         x.red.Decode(p) | (x.green.Decode(p) << 8) | (x.blue.Decode(p) << 16));
        }
    XDestroyImage(got);
    return out;
}

} // namespace kw
