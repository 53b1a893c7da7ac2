#pragma once
// Internal to the X11 presenters: the connection with its visual, colour conversion,
// cursors and error handling, and an image buffer that is put on a window piece by piece.
// Includes Xlib, so only the presenters' source files include it.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Surface.h"
#include "kwdock/win/Types.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Last: their macros (None, Bool, Status, True...) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kw::x11 {

// One colour channel of the visual: where its bits sit in a pixel.
struct Channel {
    int shift = 0;
    int bits = 0;

    explicit Channel(unsigned long mask = 0);
    unsigned long Encode(uint32_t v8) const;
    uint32_t Decode(unsigned long pixel) const;
};

// A display connection. Protocol errors (a window another program destroyed, say) are
// noted instead of ending the process, and so is the loss of the connection: after
// Lost() nothing but closing it is done.
class Connection {
  public:
    // Opens the display named (empty: $DISPLAY). Raises EPresenterError naming the value
    // tried when there is none or it cannot be opened, or it has no true-colour visual.
    explicit Connection(const std::string& name);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display = nullptr;
    int screen = 0;
    ::Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    Channel red, green, blue;
    // The display as named to the user: the DISPLAY value or the name given.
    std::string name;

    unsigned long Encode(uint32_t c) const {
        return red.Encode(c & 0xFF) | green.Encode((c >> 8) & 0xFF) | blue.Encode((c >> 16) & 0xFF);
    }
    uint32_t Decode(unsigned long p) const {
        return red.Decode(p) | (green.Decode(p) << 8) | (blue.Decode(p) << 16);
    }

    Atom Intern(const char* atomName);
    // The font cursor for a window-system cursor, made once.
    Cursor CursorFor(HCURSOR cursor);

    bool Lost() const { return lost_; }
    // Protocol errors since the last call, and forgets them.
    int TakeErrors();

  private:
    friend struct Handlers;
    bool lost_ = false;
    int errors_ = 0;
    std::map<unsigned int, Cursor> cursors_; // by font shape
    std::map<std::string, Atom> atoms_;
};

// Pixels in the visual's format for one window, put on it rectangle by rectangle.
class Image {
  public:
    explicit Image(Connection& c) : c_(c) {}
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Raises EPresenterError when Xlib cannot make it.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Converts the part r of a surface of the same size.
    void Convert(const Surface& from, const TRect& r);
    // Converts one pixel; for sparse pictures such as the overlay.
    void SetPixel(int x, int y, uint32_t c);
    void Put(::Window window, GC gc, const TRect& r) const;

  private:
    void Drop();
    Connection& c_;
    XImage* image_ = nullptr; // its data points into pixels_
    std::vector<char> pixels_;
    int width_ = 0;
    int height_ = 0;
};

// The rectangles where two surfaces of the same size differ, as row bands each with the
// span of columns that changed; all of `now` when the sizes differ.
std::vector<TRect> ChangedRects(const Surface& before, const Surface& now);

// Keeps the virtual clock up with the real time passed since Start.
class Clock {
  public:
    void Start();
    void Sync() const;

  private:
    std::chrono::steady_clock::time_point start_;
    uint32_t tickAtStart_ = 0;
};

// Pointer and keyboard input from the server into the window system, for both presenters:
// the latest of a run of motions, the left and right buttons, and keys as virtual keys
// with the text the layout and the input method say they typed (dead keys and compose
// sequences included).
class InputForwarder {
  public:
    // Where the window system's screen is: the root window (one X11 window per top-level
    // window), or one X11 window showing the whole screen from its corner.
    enum class Space { Root, Window };

    InputForwarder(Connection& c, Space space);
    ~InputForwarder();
    InputForwarder(const InputForwarder&) = delete;
    InputForwarder& operator=(const InputForwarder&) = delete;

    // Lets the input method see an event first; true when it took it (a dead key, a part of
    // a compose sequence), and then nothing else should.
    bool Filter(XEvent& e);
    // Motion, button, key and keyboard-mapping events become window-system input; false for
    // other events.
    bool Handle(XEvent& e);
    // The server time of the latest input event (CurrentTime before the first).
    Time LastTime() const { return time_; }
    // Drops what was kept for a window that is being destroyed.
    void Forget(::Window w);

    // The screen point of an event's position: the one mapping from X11 to the window
    // system's coordinates.
    TPoint ScreenPoint(int x, int y, int rootX, int rootY) const;

  private:
    void MovePointer(TPoint p);
    void Key(XKeyEvent& key);
    XIC ContextFor(::Window w);

    Connection& c_;
    Space space_;
    Time time_ = CurrentTime;
    XIM im_ = nullptr;
    std::map<::Window, XIC> contexts_;
};

// Sleeps on the connection until an event comes, a timer is due or `idleWakeMs` passed.
void WaitForEvents(Connection& c, uint32_t idleWakeMs);

// A window's pixels as the server holds them, in Surface colours, w x h from its corner;
// the parts off the root window read as 0.
Surface ReadWindow(const Connection& c, ::Window window, int w, int h);

} // namespace kw::x11
