// The single-canvas X11 presenter (--desktop) against a real X server.

#include "kwdock/present/Presenter.h"
#include "present/PresentTestSupport.h"

#ifdef KW_HAVE_X11

#include "kwdock/present/X11DesktopPresenter.h"
#include "x11/X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <memory>

namespace kw::test {
namespace {

// Drives the single-canvas presenter while a second X connection, `user`, sends input to its
// native window and inspects it. Tests create popups, call Present(), queue events on `user`,
// flush them, and run the presenter's loop until a condition holds. They then check the message
// log, the cursor, the frame count or the pixels. Pointer and close events are synthesised with
// XSendEvent and addressed to the presenter's window, whereas keys are faked through XTest and so
// depend on the input focus.
class X11DesktopTest : public PresentTest {
  protected:
    void SetUp() override {
        PresentTest::SetUp();
        // The result is only tested, not kept, so the probing presenter is gone before the one
        // under test is made.
        if (!OpenX11Presenter()) // skips, or fails under KW_REQUIRE_X11, without a display
            GTEST_SKIP() << "no usable X11 display";
        presenter = std::make_unique<X11DesktopPresenter>();
        presenter->SetIdleWake(10);
        // A second connection plays the part of the user.
        user = XOpenDisplay(nullptr);
        ASSERT_NE(user, nullptr);
    }
    // GoogleTest runs this after a skipped SetUp too, when `user` and `presenter` are still null.
    void TearDown() override {
        if (user)
            XCloseDisplay(user);
        presenter.reset();
        PresentTest::TearDown();
    }

    // x and y are relative to the presenter's window. A sent event leaves the server's real
    // pointer where it is, and it stays in Xlib's output buffer until the caller flushes.
    void SendButton(int type, unsigned int button, int x, int y) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.display = user;
        e.xbutton.window = presenter->NativeWindow();
        e.xbutton.root = DefaultRootWindow(user);
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = button;
        e.xbutton.same_screen = True;
        XSendEvent(user, e.xbutton.window, False,
                   type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    void SendMotion(int x, int y) {
        XEvent e{};
        e.xmotion.type = MotionNotify;
        e.xmotion.display = user;
        e.xmotion.window = presenter->NativeWindow();
        e.xmotion.root = DefaultRootWindow(user);
        e.xmotion.x = x;
        e.xmotion.y = y;
        e.xmotion.same_screen = True;
        XSendEvent(user, e.xmotion.window, False, PointerMotionMask, &e);
    }
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events it selected. Format 32 data is passed as longs, hence the cast.
    void SendClose() {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = presenter->NativeWindow();
        e.xclient.message_type = XInternAtom(user, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(user, "WM_DELETE_WINDOW", False));
        XSendEvent(user, e.xclient.window, False, NoEventMask, &e);
    }

    // Runs until `done` holds, giving up after `maxFrames` frames.
    template <class Fn> void RunUntil(Fn done, std::size_t maxFrames = 500) {
        // Reaching the cap reports no failure, so callers must check the outcome themselves. With
        // the default of 500, the 500th check that finds `done` false stops the loop.
        std::size_t frames = 0;
        presenter->Run([&] {
            return done() || ++frames >= maxFrames ? LoopControl::Stop : LoopControl::Continue;
        });
    }

    std::unique_ptr<X11DesktopPresenter> presenter;
    Display* user = nullptr;
};

TEST_F(X11DesktopTest, WindowShowsTheComposedScreenAndFollowsItsSize) {
    SetSystemMetric(SM_CXSCREEN, 320);
    SetSystemMetric(SM_CYSCREEN, 200);
    const HWND below = Popup(20, 20, 150, 100);
    const HWND above = Popup(100, 60, 100, 80);
    Paint(below, kRed);
    Paint(above, kBlue);
    ASSERT_TRUE(presenter->Present());
    Surface shown = presenter->ReadBack();
    EXPECT_EQ(shown, ComposeScreen());
    EXPECT_EQ(shown.Pixel(30, 30), kRed);
    // (150, 100) lies inside both popups, so blue here shows that the later one is stacked on top.
    EXPECT_EQ(shown.Pixel(150, 100), kBlue);
    // As the server holds it, red is the visual's full red channel and nothing else.
    XImage* one = XGetImage(user, presenter->NativeWindow(), 30, 30, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(one, nullptr);
    const unsigned long redMask = DefaultVisual(user, DefaultScreen(user))->red_mask;
    // Only the low 24 bits are compared, since a 32-bit pixel may carry unused high bits. With a
    // red mask of 0xFF0000 the pixel must be exactly 0xFF0000.
    EXPECT_EQ(XGetPixel(one, 0, 0) & 0xFFFFFFul, redMask);
    XDestroyImage(one);

    SetSystemMetric(SM_CXSCREEN, 240);
    SetSystemMetric(SM_CYSCREEN, 180);
    Paint(above, kGreen);
    ASSERT_TRUE(presenter->Present());
    // The resize may go through a window manager first.
    RunUntilSteady(*presenter, [&] { return presenter->ReadBack() == ComposeScreen(); });
    shown = presenter->ReadBack();
    EXPECT_EQ(shown.Width(), 240);
    EXPECT_EQ(shown.Height(), 180);
    EXPECT_EQ(shown, ComposeScreen());
    EXPECT_EQ(shown.Pixel(150, 100), kGreen);
}

TEST_F(X11DesktopTest, PointerEventsBecomeWindowSystemInput) {
    Popup(10, 10, 100, 100, &log);
    presenter->Present();
    SendMotion(30, 40);
    SendButton(ButtonPress, Button1, 30, 40);
    SendButton(ButtonRelease, Button1, 30, 40);
    SendButton(ButtonPress, Button2, 30, 40); // the middle button is not passed on
    SendButton(ButtonPress, Button3, 50, 60); // a press elsewhere moves the pointer first
    SendButton(ButtonRelease, Button3, 50, 60);
    XFlush(user);
    RunUntil([&] { return log.got.size() >= 4; });
    EXPECT_EQ(log.got,
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    TPoint pointer;
    GetCursorPos(pointer);
    // No motion event went to (50, 60); only the Button3 events carry that position.
    EXPECT_EQ(pointer, (TPoint{50, 60}));
}

TEST_F(X11DesktopTest, KeysReachTheWindowSystemAsTheyDoInTheNativePresenter) {
    MessageLog keys{{WM_KEYDOWN, WM_KEYUP, WM_CHAR}};
    const HWND w = Popup(10, 10, 100, 100, &keys);
    SetActiveWindow(w);
    presenter->Present();
    // XTest keys go to the window holding the X focus. The window must be viewable by now, or the
    // server answers this request with BadMatch.
    XSetInputFocus(user, presenter->NativeWindow(), RevertToParent, CurrentTime);
    XSync(user, False);
    for (const KeySym k : {XK_Escape, XK_period}) {
        XTestFakeKeyEvent(user, XKeysymToKeycode(user, k), True, 0);
        XTestFakeKeyEvent(user, XKeysymToKeycode(user, k), False, 0);
    }
    XFlush(user);
    // Two keys, each giving down, char and up, make six messages; Escape yields a WM_CHAR as well.
    RunUntil([&] { return keys.got.size() >= 6; });
    EXPECT_EQ(keys.got,
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    DestroyWindow(w); // before its procedure goes
}

TEST_F(X11DesktopTest, ClosingTheWindowEndsTheLoop) {
    presenter->Present();
    SendClose();
    XFlush(user);
    // The condition is never true, so only the close request or the 500-frame cap can end the
    // loop, and the frame count below tells which it was.
    RunUntil([] { return false; });
    EXPECT_TRUE(presenter->Closed());
    EXPECT_LT(presenter->FramesRun(), 500u);
}

TEST_F(X11DesktopTest, ClockFollowsRealTimeAndTheLoopSleepsBetweenTimers) {
    // Replaces the fixture's 10, so that idle wakes do not inflate the frame count checked at the
    // end.
    presenter->SetIdleWake(1000);
    int fired = 0;
    SetTimer(0, 0, 50, [&](UINT_PTR) { ++fired; });
    presenter->Present();
    // The cap is far above the 40-frame limit below, so that limit decides the test.
    RunUntil([&] { return fired >= 4; }, 10000);
    // A late frame may find a timer due twice; it then fires twice.
    EXPECT_GE(fired, 4);
    // Four firings of a 50 ms timer, for example, need a tick count of at least 200.
    EXPECT_GE(GetTickCount(), 50u * static_cast<uint32_t>(fired));
    // Sleeping until each timer is due takes a handful of frames, where spinning would
    // take thousands.
    EXPECT_LT(presenter->FramesRun(), 40u);
}

} // namespace
} // namespace kw::test

#endif // KW_HAVE_X11
