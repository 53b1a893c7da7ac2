#pragma once
// Helpers for the tests of the native X11 presenter against a real X server: a second
// connection that plays the user (XTest input) and reads back the server's state.
// Without a display the tests are skipped, unless KW_REQUIRE_X11 is set (as CI sets it),
// when that is a failure; KW_REQUIRE_WM makes a missing window manager a failure too.

#include "kwdock/present/X11Presenter.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Surface.h"
#include "kwdock/win/Win.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool...) would clash with the names above; files that include
// this header include it after the project's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace kw::test {

// Sets (given null, unsets) an environment variable until it goes out of scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// Opens the presenter, or skips (fails under KW_REQUIRE_X11) without a display.
inline std::unique_ptr<X11Presenter> OpenX11Presenter() {
    const char* display = std::getenv("DISPLAY");
    const bool required = std::getenv("KW_REQUIRE_X11") != nullptr;
    std::string why;
    if (!display || !*display)
        why = "no X11 display";
    else
        try {
            // The tests count pixels one to one unless they ask for a scale, whatever the
            // display's dpi.
            const char* asked = std::getenv("KW_SCALE");
            const ScopedEnv scale("KW_SCALE", asked ? asked : "1");
            auto presenter = std::make_unique<X11Presenter>();
            // The run that is meant to have a window manager must have one.
            if (std::getenv("KW_REQUIRE_WM") && !presenter->WindowManagerRunning())
                ADD_FAILURE() << "KW_REQUIRE_WM is set but no window manager runs";
            return presenter;
        } catch (const EPresenterError& e) {
            why = e.what();
        }
    if (required)
        ADD_FAILURE() << "KW_REQUIRE_X11 is set but " << why;
    return nullptr;
}

// The user's side of the display.
class X11User {
  public:
    X11User() : d(XOpenDisplay(nullptr)) {}
    ~X11User() {
        if (d)
            XCloseDisplay(d);
    }
    X11User(const X11User&) = delete;
    X11User& operator=(const X11User&) = delete;

    Display* d;
    ::Window Root() const { return DefaultRootWindow(d); }

    // Real input through the XTest extension, as a mouse and keyboard would give it.
    void Move(int x, int y) {
        XTestFakeMotionEvent(d, -1, x, y, 0);
        XFlush(d);
    }
    void Button(bool down, unsigned int button = 1) {
        XTestFakeButtonEvent(d, button, down ? True : False, 0);
        XFlush(d);
    }
    void Key(unsigned long keysym, bool down) {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), down ? True : False, 0);
        XFlush(d);
    }

    // Another program's window, mapped at (x, y) and given the input focus.
    ::Window FocusOtherWindow(int x, int y) {
        const ::Window other = XCreateSimpleWindow(d, Root(), x, y, 80, 60, 0, 0, 0);
        XSelectInput(d, other, StructureNotifyMask);
        XMapWindow(d, other);
        XEvent e;
        do
            XNextEvent(d, &e);
        while (e.type != MapNotify);
        XSetInputFocus(d, other, RevertToParent, CurrentTime);
        XFlush(d);
        return other;
    }

    // Where a window is on the root window, and its size; empty when it is not viewable.
    TRect Geometry(::Window w) {
        XSync(d, False);
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
            return {};
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(d, w, Root(), 0, 0, &x, &y, &child);
        return Bounds(x, y, a.width, a.height);
    }
    int MapState(::Window w) {
        XSync(d, False);
        XWindowAttributes a;
        return XGetWindowAttributes(d, w, &a) ? a.map_state : -1;
    }

    // Pixels of the root window (what the screen shows), 0x00BBGGRR.
    Surface Screen(const TRect& r) {
        XSync(d, False);
        Surface out(r.Width(), r.Height());
        XImage* image = XGetImage(d, Root(), r.Left, r.Top, static_cast<unsigned>(r.Width()),
                                  static_cast<unsigned>(r.Height()), AllPlanes, ZPixmap);
        if (!image)
            return out;
        const Visual* v = DefaultVisual(d, DefaultScreen(d));
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                auto channel = [p](unsigned long mask) {
                    int shift = 0;
                    while (mask && !(mask & 1)) {
                        mask >>= 1;
                        ++shift;
                    }
                    return static_cast<uint32_t>((p >> shift) & 0xFF);
                };
                out.SetPixel(x, y,
                             channel(v->red_mask) | channel(v->green_mask) << 8 |
                                 channel(v->blue_mask) << 16);
            }
        XDestroyImage(image);
        return out;
    }
    uint32_t ScreenPixel(int x, int y) { return Screen(Bounds(x, y, 1, 1)).Pixel(0, 0); }

    std::vector<Atom> Atoms(::Window w, const char* property) {
        std::vector<Atom> out;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 64, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            const long* items = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                out.push_back(static_cast<Atom>(items[i]));
        }
        if (data)
            XFree(data);
        return out;
    }
    std::string Text(::Window w, const char* property) {
        std::string out;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 1024, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            data && format == 8)
            out.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        return out;
    }
    Atom Intern(const char* name) { return XInternAtom(d, name, False); }

    // The top-level windows of the root from the bottom up, each named by the window of
    // ours it is or holds (a window manager's frame holds the client): the stacking order.
    std::vector<::Window> Stacking(const std::vector<::Window>& ours) {
        XSync(d, False);
        std::vector<::Window> out;
        ::Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, Root(), &rootReturn, &parent, &children, &count))
            return out;
        for (unsigned int i = 0; i < count; ++i)
            if (::Window found = Holding(children[i], ours, 3))
                out.push_back(found);
        if (children)
            XFree(children);
        return out;
    }

  private:
    ::Window Holding(::Window w, const std::vector<::Window>& ours, int depth) {
        for (::Window o : ours)
            if (o == w)
                return o;
        if (depth == 0)
            return 0;
        ::Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        ::Window found = 0;
        if (XQueryTree(d, w, &rootReturn, &parent, &children, &count))
            for (unsigned int i = 0; i < count && !found; ++i)
                found = Holding(children[i], ours, depth - 1);
        if (children)
            XFree(children);
        return found;
    }
};

// Runs the presenter's loop until `done` holds, giving up after `maxFrames` frames; true
// when it held.
inline bool RunUntil(Presenter& presenter, const std::function<bool()>& done,
                     std::size_t maxFrames = 400) {
    std::size_t frames = 0;
    bool held = false;
    presenter.Run([&] {
        held = done();
        return held || ++frames >= maxFrames ? LoopControl::Stop : LoopControl::Continue;
    });
    return held;
}

// Runs the loop for about `ms` milliseconds of real time, for a window manager to settle.
inline void RunFor(Presenter& presenter, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    presenter.Run([&] {
        return std::chrono::steady_clock::now() >= end ? LoopControl::Stop : LoopControl::Continue;
    });
}

// Runs until `done` has held for `frames` frames in a row (a window manager may expose or
// restack a window a while after it seemed done); true when it did.
inline bool RunUntilSteady(Presenter& presenter, const std::function<bool()>& done, int frames = 8,
                           std::size_t maxFrames = 400) {
    int held = 0;
    return RunUntil(
        presenter, [&] { return (held = done() ? held + 1 : 0) >= frames; }, maxFrames);
}

} // namespace kw::test
