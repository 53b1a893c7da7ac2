/*
 * Moves pixels to an X server and input back from it. Connection picks a true-colour visual, and
 * Image uses its channel masks to build server pixels: Resize makes the buffer, Convert or
 * SetPixel fills it, Put sends a rectangle. ChangedRects finds which parts of two surfaces differ.
 * InputForwarder turns events into injected mouse and key input, with Filter meant to run before
 * Handle, while Clock and WaitForEvents tie the tick count and the sleeping to real time. Xlib's
 * callbacks only leave a count or a flag in the Connection, which must outlive the Image and
 * InputForwarder objects that refer to it.
 */
#include "kwdock/core/Utf8.h"
#include "kwdock/present/Presenter.h"
#include "kwdock/present/X11Scale.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Monitors.h"
#include "kwdock/win/Timers.h"

// Last: Xlib's macros would clash with the names above.
#include "kwdock/present/X11Display.h"
#include "kwdock/present/X11Keys.h"

#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <algorithm>
#include <bit>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace kw::x11 {
namespace {

// The result is also the key of the cursor cache, so all cursors that fall to the default share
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

// Xlib's error handler is one for the whole process; it finds the connection by display.
std::map<Display*, Connection*>& Open() {
    static std::map<Display*, Connection*> open;
    return open;
}

} // namespace

struct Handlers {
    // Xlib's own handler would end the process. An error on a display that is not in the map is
    // dropped, since there is nowhere to count it.
    static int OnError(Display* display, XErrorEvent*) {
        auto it = Open().find(display);
        if (it != Open().end())
            ++it->second->errors_;
        return 0;
    }
    // Returning makes Xlib give up on the connection instead of ending the process.
    static void OnLost(Display*, void* connection) {
        static_cast<Connection*>(connection)->lost_ = true;
    }
    // Takes the place of Xlib's default, which exits. Once this returns, Xlib calls the exit
    // handler set for the display, OnLost.
    static int OnIOError(Display*) { return 0; }
};

// Mask 0xF800 gives shift 11 and bits 5. An empty mask keeps both at 0, as counting its trailing
// zeros would give a shift as wide as the type, which is undefined.
Channel::Channel(unsigned long mask) {
    if (mask == 0)
        return;
    shift = std::countr_zero(mask);
    bits = std::popcount(mask >> shift);
}

// Takes a value of 0 to 255. With 5 bits at shift 11, 200 drops its low 3 bits to 25 and becomes
// 0xC800; with 10 bits it is widened to 800. With no bits the shift by 8 leaves 0, so the channel
// adds nothing to the pixel.
unsigned long Channel::Encode(uint32_t v8) const {
    const unsigned long v =
        bits <= 8 ? v8 >> (8 - bits) : static_cast<unsigned long>(v8) << (bits - 8);
    return v << shift;
}

uint32_t Channel::Decode(unsigned long pixel) const {
    if (bits == 0)
        return 0;
    // For 5 bits, 31 comes back as 255 and 25 as 25 * 255 / 31 = 205, so a value of 200 does not
    // survive the round trip exactly. Channels of 8 bits or more do return what was encoded.
    const unsigned long v = (pixel >> shift) & ((1ul << bits) - 1);
    if (bits >= 8)
        return static_cast<uint32_t>(v >> (bits - 8));
    // Spread the bits over 8 so that full scale stays full scale.
    return static_cast<uint32_t>(v * 255 / ((1ul << bits) - 1));
}

Connection::Connection(const std::string& displayName) {
    const char* env = std::getenv("DISPLAY");
    // A name given wins over DISPLAY, and getenv may return null, which must not reach the string.
    name = !displayName.empty() ? displayName : env ? env : "";
    if (name.empty())
        throw EPresenterError("No X11 display: DISPLAY is not set");
    display = XOpenDisplay(name.c_str());
    if (!display)
        throw EPresenterError("Cannot open the X11 display '" + name + "'" +
                              (displayName.empty() ? " (DISPLAY)" : ""));
    // Registered straight after opening, so that errors from the requests below are already
    // counted for this connection.
    Open()[display] = this;
    XSetErrorHandler(&Handlers::OnError);
    XSetIOErrorHandler(&Handlers::OnIOError);
    // Set per display, with this object as its argument, so the Connection must stay at one
    // address; copying is deleted for that reason too.
    XSetIOErrorExitHandler(display, &Handlers::OnLost, this);
    screen = DefaultScreen(display);
    root = RootWindow(display, screen);

    XVisualInfo wanted{};
    wanted.screen = screen;
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found =
        XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &wanted, &count);
    // The default visual when it is true-colour, else a 24-bit one, else any.
    XVisualInfo* best = nullptr;
    // Each of these searches runs only while nothing has been found, so their order is the order
    // of preference.
    for (int i = 0; i < count && !best; ++i)
        if (found[i].visual == DefaultVisual(display, screen))
            best = &found[i];
    for (int i = 0; i < count && !best; ++i)
        if (found[i].depth == 24)
            best = &found[i];
    if (!best && count > 0)
        best = &found[0];
    if (!best) {
        if (found)
            XFree(found);
        // A constructor that throws never reaches its destructor, so the map entry and the display
        // are released by hand here.
        Open().erase(display);
        XCloseDisplay(display);
        throw EPresenterError("The X11 display '" + name + "' has no true-colour visual");
    }
    visual = best->visual;
    depth = best->depth;
    red = Channel(best->red_mask);
    green = Channel(best->green_mask);
    blue = Channel(best->blue_mask);
    XFree(found);
    // A window whose visual is not its parent's needs a colormap made for that visual, so one is
    // made even when the default visual was chosen.
    colormap = XCreateColormap(display, root, visual, AllocNone);
}

Connection::~Connection() {
    // After a loss, requests to free server resources are pointless, as the server drops them with
    // the connection; only the client side is still closed.
    if (!lost_) {
        for (const auto& entry : cursors_)
            XFreeCursor(display, entry.second);
        XFreeColormap(display, colormap);
    }
    // Closing syncs with the server and can still deliver errors, so the map entry goes only
    // afterwards, while OnError can still find this object.
    XCloseDisplay(display);
    Open().erase(display);
}

// Asks the server once per name, as each query is a round trip. False means the atom is created
// when it does not exist yet.
Atom Connection::Intern(const char* atomName) {
    auto it = atoms_.find(atomName);
    if (it == atoms_.end())
        it = atoms_.emplace(atomName, XInternAtom(display, atomName, False)).first;
    return it->second;
}

Cursor Connection::CursorFor(HCURSOR cursor) {
    const unsigned int shape = FontCursorShape(cursor);
    auto it = cursors_.find(shape);
    if (it == cursors_.end())
        it = cursors_.emplace(shape, XCreateFontCursor(display, shape)).first;
    return it->second;
}

int Connection::TakeErrors() {
    const int n = errors_;
    errors_ = 0;
    return n;
}

Image::~Image() {
    Drop();
}

// Leaves pixels_ alone and may be called with no image.
void Image::Drop() {
    if (!image_)
        return;
    // XDestroyImage would otherwise call free on memory that belongs to the vector.
    image_->data = nullptr; // the buffer is ours, not Xlib's
    XDestroyImage(image_);
    image_ = nullptr;
}

// Sizes below 1 become 1, as X has no empty images. The same size keeps the old pixels; a new size
// starts from zeroed ones, so the caller has to convert everything again.
void Image::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (image_ && width == width_ && height == height_)
        return;
    Drop();
    // Made without data first, because Xlib works out bytes_per_line from the depth and the 32-bit
    // row padding, and the buffer size depends on it.
    image_ =
        XCreateImage(c_.display, c_.visual, static_cast<unsigned>(c_.depth), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image_)
        throw EPresenterError("Cannot make an X11 image of " + std::to_string(width) + " x " +
                              std::to_string(height));
    pixels_.assign(static_cast<std::size_t>(image_->bytes_per_line) * height, 0);
    // Must follow the assign, which may move the buffer.
    image_->data = pixels_.data();
    if (image_->bits_per_pixel == 32) {
        // Pixels are written as native words; Xlib swaps for the server if it must.
        image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    }
    width_ = width;
    height_ = height;
}

// Works in device pixels and clips r to both the image and the surface, so an oversized rectangle
// is harmless.
void Image::Convert(const Surface& from, const TRect& r) {
    const int left = std::max(0, r.Left), top = std::max(0, r.Top);
    const int right = std::min({r.Right, width_, from.DeviceWidth()});
    const int bottom = std::min({r.Bottom, height_, from.DeviceHeight()});
    // The common case writes whole words and avoids a call to XPutPixel for each pixel. It relies
    // on the native byte order set in Resize.
    if (image_->bits_per_pixel == 32) {
        for (int y = top; y < bottom; ++y) {
            const uint32_t* src = from.Row(y);
            auto* dst = reinterpret_cast<uint32_t*>(pixels_.data() + static_cast<std::size_t>(y) *
                                                                         image_->bytes_per_line);
            for (int x = left; x < right; ++x)
                dst[x] = static_cast<uint32_t>(c_.Encode(src[x]));
        }
        return;
    }
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            XPutPixel(image_, x, y, c_.Encode(from.DevicePixel(x, y)));
}

void Image::SetPixel(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        XPutPixel(image_, x, y, c_.Encode(c));
}

// Source and target positions are the same, so the image lines up with the window's corner. An
// empty or fully clipped rectangle sends nothing.
void Image::Put(::Window window, GC gc, const TRect& r) const {
    const int left = std::max(0, r.Left), top = std::max(0, r.Top);
    const int right = std::min(r.Right, width_), bottom = std::min(r.Bottom, height_);
    if (!image_ || right <= left || bottom <= top)
        return;
    XPutImage(c_.display, window, gc, image_, left, top, left, top,
              static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
}

// Rows are compared from top to bottom, and each differing row gives one span from its first to
// its last changed pixel, including unchanged ones between. If row 3 differs in columns 10 to 19
// and row 4 in 15 to 29, the result is the single rectangle {10, 3, 30, 5}.
std::vector<TRect> ChangedRects(const Surface& before, const Surface& now) {
    if (before.DeviceWidth() != now.DeviceWidth() || before.DeviceHeight() != now.DeviceHeight())
        return now.Empty() ? std::vector<TRect>{}
                           : std::vector<TRect>{{0, 0, now.DeviceWidth(), now.DeviceHeight()}};
    std::vector<TRect> out;
    const int w = now.DeviceWidth();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(uint32_t);
    for (int y = 0; y < now.DeviceHeight(); ++y) {
        const uint32_t* a = before.Row(y);
        const uint32_t* b = now.Row(y);
        if (std::memcmp(a, b, rowBytes) == 0)
            continue;
        int left = 0, right = w;
        // Needs no bounds check: memcmp found a difference in this row, so both loops stop at it
        // at the latest. A surface of zero width never gets here, since comparing no bytes counts
        // as equal.
        while (a[left] == b[left])
            ++left;
        while (a[right - 1] == b[right - 1])
            --right;
        // A row whose span touches the band above joins it.
        TRect* last = out.empty() ? nullptr : &out.back();
        // Overlap is strict: after a band ending at column 20, a span starting at 20 begins a new
        // rectangle.
        if (last && last->Bottom == y && left < last->Right && right > last->Left) {
            last->Left = std::min(last->Left, left);
            last->Right = std::max(last->Right, right);
            last->Bottom = y + 1;
        } else {
            out.push_back({left, y, right, y + 1});
        }
    }
    return out;
}

int DisplayScale(const Connection& c) {
    return ChooseScale(std::getenv("KW_SCALE"), XResourceManagerString(c.display),
                       DisplayWidth(c.display, c.screen), DisplayWidthMM(c.display, c.screen));
}

int ToLogical(int device) {
    const int n = GetDeviceScale();
    // Rounds down for negatives as well. At scale 2, device -1 gives -1 and -3 gives -2; plain
    // division would turn -1 into 0 and put a point just off the screen onto its edge.
    return device >= 0 ? device / n : -((-device + n - 1) / n);
}

TPoint ToLogical(TPoint device) {
    return {ToLogical(device.X), ToLogical(device.Y)};
}

TRect ToLogical(const TRect& device) {
    return {ToLogical(device.Left), ToLogical(device.Top), ToLogical(device.Right),
            ToLogical(device.Bottom)};
}

int ToDevice(int logical) {
    return logical * GetDeviceScale();
}

TRect ToDevice(const TRect& logical) {
    return {ToDevice(logical.Left), ToDevice(logical.Top), ToDevice(logical.Right),
            ToDevice(logical.Bottom)};
}

// Both readings are taken together, as Sync measures real time from one and adds it to the other.
void Clock::Start() {
    start_ = std::chrono::steady_clock::now();
    tickAtStart_ = GetTickCount();
}

void Clock::Sync() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start_)
                             .count();
    const uint32_t target = tickAtStart_ + static_cast<uint32_t>(elapsed);
    const uint32_t now = GetTickCount();
    // The signed difference keeps this right when the 32-bit tick wraps: from now 0xFFFFFFF0 to
    // target 0x100 is 272 ms forward. If the virtual clock is already ahead, nothing happens, so
    // it never runs backwards.
    if (static_cast<int32_t>(target - now) > 0)
        AdvanceClock(target - now);
}

void WaitForEvents(Connection& c, uint32_t idleWakeMs) {
    // XPending also sends buffered requests. Events already read into Xlib's queue would not make
    // the socket readable, so polling without this check could sleep on top of them.
    if (c.Lost() || XPending(c.display) > 0)
        return;
    uint32_t wait = idleWakeMs;
    if (const auto next = MillisecondsToNextTimer())
        wait = std::min(wait, *next);
    // A timer is already due.
    if (wait == 0)
        return;
    pollfd fd{ConnectionNumber(c.display), POLLIN, 0};
    // The result is not needed: after an event, a timeout or a signal alike, control simply goes
    // back to the caller.
    poll(&fd, 1, static_cast<int>(wait));
}

Surface ReadWindow(const Connection& c, ::Window window, int w, int h, int scale) {
    Surface out(w, h, 0, scale);
    // From here on w and h are device pixels, the unit of the X window.
    w = out.DeviceWidth();
    h = out.DeviceHeight();
    XSync(c.display, False);
    XWindowAttributes attributes;
    // XGetImage fails with a protocol error on a window that is not viewable, so the surface is
    // returned as it was filled, with 0.
    if (!XGetWindowAttributes(c.display, window, &attributes) || attributes.map_state != IsViewable)
        return out;
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    XTranslateCoordinates(c.display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    XWindowAttributes root;
    XGetWindowAttributes(c.display, attributes.root, &root);
    // XGetImage also refuses areas off the root window. For a window at root x -10, the columns
    // read start at 10.
    const int left = std::max(0, -rootX), top = std::max(0, -rootY);
    const int right = std::min(w, root.width - rootX);
    const int bottom = std::min(h, root.height - rootY);
    if (right <= left || bottom <= top)
        return out;
    XImage* got = XGetImage(c.display, window, left, top, static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!got)
        return out;
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = out.Row(y);
        // The fetched image starts at left, top, while out keeps the window's own coordinates.
        for (int x = left; x < right; ++x)
            row[x] = c.Decode(XGetPixel(got, x - left, y - top));
    }
    XDestroyImage(got);
    return out;
}

namespace {

// True when the next queued event is another pointer motion: only the latest of a run of
// motions matters.
bool LaterMotionQueued(Display* display) {
    // Checked first because XPeekEvent blocks on an empty queue.
    if (XPending(display) == 0)
        return false;
    XEvent next;
    XPeekEvent(display, &next);
    return next.type == MotionNotify;
}

// Other buttons, the middle one included, have no counterpart here and inject nothing.
std::optional<MouseButton> ButtonOf(unsigned int xButton) {
    if (xButton == Button1)
        return MouseButton::Left;
    if (xButton == Button3)
        return MouseButton::Right;
    return std::nullopt;
}

std::string FromLatin1(const char* bytes, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        AppendUtf8(out, static_cast<unsigned char>(bytes[i]));
    return out;
}

} // namespace

InputForwarder::InputForwarder(Connection& c, Space space) : c_(c), space_(space) {
    // Repeated keys come as presses only, as the platform's do.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(c_.display, True, &supported);
    // The input method speaks the locale's encoding; a program left in the C locale gets
    // the UTF-8 one, so that every character can come through.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because the next setlocale call may overwrite the string it returned.
    const std::string saved = current ? current : "C";
    const bool plain = saved == "C" || saved == "POSIX";
    const bool switched = plain && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        // May stay null after both attempts; Key then falls back to XLookupString.
        im_ = XOpenIM(c_.display, nullptr, nullptr, nullptr);
        if (!im_) {
            // The input method named by XMODIFIERS is not running: the built-in one.
            XSetLocaleModifiers("@im=none");
            im_ = XOpenIM(c_.display, nullptr, nullptr, nullptr);
        }
    }
    // The locale is process-wide, so it is changed only while the input method is being opened.
    if (switched)
        std::setlocale(LC_CTYPE, saved.c_str());
}

InputForwarder::~InputForwarder() {
    if (c_.Lost())
        return; // Xlib frees nothing more on a lost connection
    for (const auto& [w, ic] : contexts_)
        XDestroyIC(ic);
    if (im_)
        XCloseIM(im_);
}

void InputForwarder::Forget(::Window w) {
    auto it = contexts_.find(w);
    if (it == contexts_.end())
        return;
    // The entry is erased even when no context was made or the connection is gone, so a later
    // window with the same id gets a fresh one.
    if (it->second && !c_.Lost())
        XDestroyIC(it->second);
    contexts_.erase(it);
}

XIC InputForwarder::ContextFor(::Window w) {
    auto it = contexts_.find(w);
    if (it != contexts_.end())
        return it->second;
    XIC ic = nullptr;
    if (im_) {
        ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w,
                       XNFocusWindow, w, nullptr);
        if (ic)
            XSetICFocus(ic);
    }
    // A failure is stored as null too, so creation is not tried again on every key.
    contexts_.emplace(w, ic);
    return ic;
}

bool InputForwarder::Filter(XEvent& e) {
    if (e.type == KeyPress || e.type == KeyRelease)
        ContextFor(e.xkey.window); // made before its first key, so it sees a dead key
    return XFilterEvent(&e, 0) == True;
}

TPoint InputForwarder::ScreenPoint(int x, int y, int rootX, int rootY) const {
    return ToLogical(space_ == Space::Root ? TPoint{rootX, rootY} : TPoint{x, y});
}

// Takes logical coordinates. The inner max keeps the upper limit from falling below 0, which clamp
// does not allow, when the screen is empty. An unchanged position injects no move.
void InputForwarder::MovePointer(TPoint p) {
    const TSize screen = ScreenImageSize();
    p.X = std::clamp(p.X, 0, std::max(0, screen.cx - 1));
    p.Y = std::clamp(p.Y, 0, std::max(0, screen.cy - 1));
    TPoint now;
    GetCursorPos(now);
    if (now.X != p.X || now.Y != p.Y)
        InjectMouseMove(p.X, p.Y);
}

void InputForwarder::Key(XKeyEvent& key) {
    // Looks at the key's plain and shifted symbols rather than the current modifiers, so the press
    // and the release of a key give the same virtual key.
    const UINT vk = VirtualKeyOf(XLookupKeysym(&key, 0), XLookupKeysym(&key, 1));
    const bool down = key.type == KeyPress;
    std::string typed;
    // Text is looked up for presses only; Xutf8LookupString is not defined for releases.
    if (down) {
        char buffer[64];
        KeySym keysym = 0;
        if (XIC ic = ContextFor(key.window)) {
            Status status = 0;
            int n = Xutf8LookupString(ic, &key, buffer, sizeof buffer, &keysym, &status);
            // On overflow n is the size needed, and the same event may be looked up again with a
            // larger buffer.
            if (status == XBufferOverflow) {
                typed.resize(static_cast<std::size_t>(n));
                n = Xutf8LookupString(ic, &key, typed.data(), n, &keysym, &status);
                typed.resize(static_cast<std::size_t>(std::max(0, n)));
            } else if (status == XLookupChars || status == XLookupBoth) {
                typed.assign(buffer, static_cast<std::size_t>(std::max(0, n)));
            }
        } else {
            const int n = XLookupString(&key, buffer, sizeof buffer, &keysym, nullptr);
            typed = FromLatin1(buffer, std::max(0, n));
        }
        // Delete types nothing, and with Ctrl only letters give their control codes.
        if (typed == "\x7F" || ((key.state & ControlMask) && !typed.empty() &&
                                static_cast<unsigned char>(typed[0]) >= 0x20))
            typed.clear();
    }
    // Text may come without a virtual key, as when an input method commits a composed character.
    if (vk || !typed.empty())
        InjectKeyWithText(vk, down, typed);
}

bool InputForwarder::Handle(XEvent& e) {
    switch (e.type) {
    case MotionNotify:
        time_ = e.xmotion.time;
        // Only the event directly next in the queue is looked at, so the last motion before a
        // button press is still delivered. A skipped motion counts as handled.
        if (!LaterMotionQueued(c_.display))
            MovePointer(ScreenPoint(e.xmotion.x, e.xmotion.y, e.xmotion.x_root, e.xmotion.y_root));
        return true;
    case ButtonPress:
    case ButtonRelease:
        time_ = e.xbutton.time;
        // Buttons 4 and 5 are the wheel's notches away from the user and towards.
        if (e.xbutton.button == Button4 || e.xbutton.button == Button5) {
            // The server sends a press and a release for each notch; counting both would scroll
            // twice.
            if (e.type == ButtonPress) {
                MovePointer(
                    ScreenPoint(e.xbutton.x, e.xbutton.y, e.xbutton.x_root, e.xbutton.y_root));
                InjectMouseWheel(e.xbutton.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA);
            }
        } else if (const auto button = ButtonOf(e.xbutton.button)) {
            // The pointer goes first, so that the button acts at the event's own position.
            MovePointer(ScreenPoint(e.xbutton.x, e.xbutton.y, e.xbutton.x_root, e.xbutton.y_root));
            InjectMouseButton(*button, e.type == ButtonPress);
        }
        return true;
    case KeyPress:
    case KeyRelease:
        time_ = e.xkey.time;
        Key(e.xkey);
        return true;
    case MappingNotify:
        // Without this Xlib would keep translating keys with its cached old layout.
        XRefreshKeyboardMapping(&e.xmapping);
        return true;
    default:
        return false;
    }
}

} // namespace kw::x11
