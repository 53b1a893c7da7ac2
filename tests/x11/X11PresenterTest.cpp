// The native X11 presenter against a real X server (Xvfb in CI, with and without a window
// manager): real XTest input, and the windows, properties, stacking and pixels read back
// from the server by a second connection.

#include "present/PresentTestSupport.h"

#ifdef KW_HAVE_X11

#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Metrics.h"
#include "x11/X11TestSupport.h"

#include <X11/keysym.h>
#include <algorithm>

namespace kw::test {
namespace {

// Records the messages it watches, with their parameters; takes the capture on WM_USER
// and lets it go on WM_USER + 1.
class Recorder : public WindowProcedure {
  public:
    // The recorder keeps just the messages named here, so a test can compare the whole log without
    // noise from others such as painting.
    explicit Recorder(std::vector<UINT> watched) : watched_(std::move(watched)) {}
    // A message is logged before the default handling runs, so a WM_CLOSE is on record even though
    // DefWindowProcA then destroys the window. Everything goes on to DefWindowProcA, watched or
    // not, so recording does not change how the window behaves.
    LRESULT Call(HWND h, UINT msg, WPARAM w, LPARAM l) override {
        for (UINT m : watched_)
            if (m == msg)
                got.push_back({msg, w, l, 0});
        if (msg == WM_USER)
            SetCapture(h);
        if (msg == WM_USER + 1)
            ReleaseCapture();
        return DefWindowProcA(h, msg, w, l);
    }
    bool Got(UINT msg) const {
        for (const TMessage& m : got)
            if (m.Msg == msg)
                return true;
        return false;
    }
    // Gives a zeroed message when none has arrived yet, so a loop condition may poll it from the
    // first frame: the point then reads as (0, 0) and the key as 0, which the tests never wait
    // for.
    TMessage Last(UINT msg) const {
        TMessage found{};
        for (const TMessage& m : got)
            if (m.Msg == msg)
                found = m;
        return found;
    }
    // In order of arrival; the key test compares the whole sequence, not just its contents.
    std::vector<TMessage> got;

  private:
    std::vector<UINT> watched_;
};

// Joins the two sides of a test: the presenter under test and a second X11 connection that acts as
// the user and reads the server back. A test changes windows through the window system, runs the
// presenter's loop, then asks the server through `user` what became of it.
class X11NativeTest : public PresentTest {
  protected:
    void SetUp() override {
        PresentTest::SetUp();
        // Null without a usable display. The skip leaves SetUp early and the test body does not
        // run, but TearDown still does, with `presenter` and `user` both null.
        presenter = OpenX11Presenter();
        if (!presenter)
            GTEST_SKIP() << "no usable X11 display";
        presenter->SetIdleWake(10);
        user = std::make_unique<X11User>();
        ASSERT_NE(user->d, nullptr);
    }
    void TearDown() override {
        ResetWindowSystem(); // windows first, while their presenter is there to follow
        // Null after a skip. Otherwise one last Present carries the destruction of the windows to
        // the server before the presenter itself goes.
        if (presenter) {
            presenter->Present();
            presenter.reset();
        }
        user.reset();
        PresentTest::TearDown();
    }

    ::Window X(HWND h) const { return presenter->NativeWindow(h); }
    // Runs until every listed window is on the screen and the screen shows there what the
    // window system composes (a window manager may map, place and expose a window a while
    // after it was asked).
    void ShowAll(std::vector<HWND> windows) {
        presenter->Present();
        // A single match is not enough: the condition must hold for 8 frames in a row, within 400
        // frames. On failure the ASSERT leaves this helper but not the calling test, which runs on
        // with its own checks.
        ASSERT_TRUE(RunUntilSteady(*presenter, [&] {
            // OnScreen comes first, so the costlier pixel comparison is skipped while a window is
            // not up yet.
            for (HWND h : windows)
                if (!presenter->OnScreen(h) || !ScreenShowsWindowSystem(h))
                    return false;
            return true;
        }));
    }
    bool ScreenShowsWindowSystem(HWND h) {
        TRect r;
        GetWindowRect(h, r);
        // One image of the whole rectangle saves a round trip to the server for each pixel. The X
        // server refuses an image that reaches past the root window, so windows compared this way
        // must lie wholly on the screen.
        const Surface shown = user->Screen(r);
        // Compares with the composed screen, not with the window's own surface, so a partly
        // covered window matches as well: its covered part must show whatever lies above it.
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                if (shown.Pixel(x, y) != ScreenPixel(r.Left + x, r.Top + y))
                    return false;
        return true;
    }

    // A recorder for a window of the test; kept until TearDown has destroyed the windows.
    Recorder& NewRecorder(std::vector<UINT> watched) {
        // Held by pointer so that the returned reference, and the procedure the window was given,
        // stay valid when the vector grows.
        recorders.push_back(std::make_unique<Recorder>(std::move(watched)));
        return *recorders.back();
    }

    std::unique_ptr<X11Presenter> presenter;
    std::unique_ptr<X11User> user;
    std::vector<std::unique_ptr<Recorder>> recorders;
};

TEST_F(X11NativeTest, EachTopLevelWindowIsAnX11WindowInTheWindowSystemsPlaceAndOrder) {
    const HWND below = Popup(40, 50, 150, 100);
    const HWND above = Popup(120, 90, 100, 80);
    Paint(below, kRed);
    Paint(above, kBlue);
    ShowAll({below, above});
    // Exact equality also shows that a popup gets no offset from a window manager. Geometry is
    // empty for a window that is not viewable, so an unmapped one fails here too.
    EXPECT_EQ(user->Geometry(X(below)), Bounds(40, 50, 150, 100));
    EXPECT_EQ(user->Geometry(X(above)), Bounds(120, 90, 100, 80));
    // The point (50, 60) lies in the lower window alone. The next one, (150, 120), lies in the
    // overlap, x 120 to 189 and y 90 to 149, where the later window must win.
    EXPECT_EQ(user->ScreenPixel(50, 60), kRed);
    EXPECT_EQ(user->ScreenPixel(150, 120), kBlue);
    EXPECT_EQ(presenter->ReadBack(above), *WindowSurface(above));
}

// Unpacks x from the low word and y from the high word: 0x01B8028A gives (650, 440). The casts to
// 16 signed bits matter under a capture, where a point left of or above the window is negative:
// 0xFFFF is -1, not 65535.
TPoint MousePoint(LPARAM l) {
    return {static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>((l >> 16) & 0xFFFF)};
}

TEST_F(X11NativeTest, MovesStackingVisibilityAndDestructionFollowTheWindowSystem) {
    const HWND below = Popup(40, 50, 150, 100);
    const HWND above = Popup(120, 90, 100, 80);
    Paint(below, kRed);
    Paint(above, kBlue);
    ShowAll({below, above});
    // The native ids are taken once, as Stacking needs them as its filter. Its result is in the
    // server's order, not in the order of this list, so comparing it with `both` does test the
    // stacking.
    const std::vector<::Window> both{X(below), X(above)};
    EXPECT_EQ(user->Stacking(both), both) << "bottom first";

    // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call changes the order and
    // nothing else.
    SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowAll({below, above});
    EXPECT_EQ(user->Stacking(both), (std::vector<::Window>{X(above), X(below)}));
    // The same point in the overlap was blue before the restacking.
    EXPECT_EQ(user->ScreenPixel(150, 120), kRed);

    MoveWindow(above, 300, 200, 120, 90, true);
    Paint(above, kGreen);
    ASSERT_TRUE(presenter->Present());
    // Present has sent the change, but a window manager may carry it out later, so the result is
    // polled instead of read once.
    EXPECT_TRUE(RunUntil(*presenter, [&] {
        return user->Geometry(X(above)) == Bounds(300, 200, 120, 90) &&
               ScreenShowsWindowSystem(above);
    }));

    ShowWindow(above, SW_HIDE);
    presenter->Present();
    // Hiding must unmap the X11 window and keep it: MapState would give -1, not IsUnmapped, if it
    // had been destroyed.
    EXPECT_TRUE(RunUntil(*presenter, [&] { return user->MapState(X(above)) == IsUnmapped; }));
    ShowWindow(above, SW_SHOWNA);
    ShowAll({above});

    // Must be read before the destruction, since afterwards NativeWindow gives 0 for this handle.
    const ::Window gone = X(below);
    DestroyWindow(below);
    presenter->Present();
    // The lookup is cleared in both directions, from handle to X11 window and back, so a late
    // event for the old id finds no window.
    EXPECT_EQ(presenter->NativeWindow(below), 0ul);
    EXPECT_EQ(presenter->WindowOf(gone), HWND{0});
    EXPECT_EQ(user->MapState(gone), -1) << "the X11 window is destroyed";
}

TEST_F(X11NativeTest, FormsAndToolWindowsCarryTheirWindowManagerHints) {
    const HWND form = CreateWindowExA(0, "Form", "Ünïcode form", WS_CAPTION | WS_VISIBLE, 60, 60,
                                      300, 200, 0, nullptr);
    const HWND tool =
        CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "Tool", "Tool",
                        WS_POPUP | WS_CAPTION | WS_VISIBLE, 330, 80, 100, 80, form, nullptr);
    ProcessPendingMessages();
    ShowAll({form, tool});

    EXPECT_EQ(user->Text(X(form), "_NET_WM_NAME"), "Ünïcode form");
    // WM_CLASS holds two strings with a null byte between them. Text copies by length, so both are
    // in the result and find can see past the null.
    const std::string wmClass = user->Text(X(form), "WM_CLASS");
    EXPECT_NE(wmClass.find("x11_tests"), std::string::npos) << "the program's name";
    EXPECT_NE(wmClass.find("Kwdock"), std::string::npos);
    for (HWND h : {form, tool}) {
        // Atoms reads a property of 32-bit items whatever they mean; here they are numbers. The
        // first is a set of flags, in which bit 2 makes the third, the decorations, count. The
        // size check guards the access to motif[2].
        const std::vector<Atom> motif = user->Atoms(X(h), "_MOTIF_WM_HINTS");
        ASSERT_GE(motif.size(), 3u);
        EXPECT_EQ(motif[0] & 2, 2u) << "decorations are set:";
        EXPECT_EQ(motif[2], 0u) << "none";
    }
    EXPECT_EQ(user->Atoms(X(form), "_NET_WM_WINDOW_TYPE"),
              std::vector<Atom>{user->Intern("_NET_WM_WINDOW_TYPE_NORMAL")});
    EXPECT_EQ(user->Atoms(X(tool), "_NET_WM_WINDOW_TYPE"),
              std::vector<Atom>{user->Intern("_NET_WM_WINDOW_TYPE_UTILITY")});
    ::Window transientFor = 0;
    // Returns zero when the hint is not set, so this tells a missing hint from a wrong one.
    EXPECT_TRUE(XGetTransientForHint(user->d, X(tool), &transientFor));
    EXPECT_EQ(transientFor, X(form));
    // Searched name by name, since the order of the states means nothing and others may stand
    // beside them.
    const std::vector<Atom> state = user->Atoms(X(tool), "_NET_WM_STATE");
    for (const char* name :
         {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"})
        EXPECT_NE(std::find(state.begin(), state.end(), user->Intern(name)), state.end()) << name;
    // Atoms gives an empty list for a missing property as well as for an empty one; either will
    // do.
    EXPECT_EQ(user->Atoms(X(form), "_NET_WM_STATE"), std::vector<Atom>{});

    // The form comes to the top of its band; the topmost tool window stays above it.
    SetActiveWindow(form);
    SetWindowTextA(form, "Renamed");
    ShowAll({form, tool});
    // Activating the form raises it, yet the tool window must still come last, that is, on top.
    EXPECT_EQ(user->Stacking({X(form), X(tool)}), (std::vector<::Window>{X(form), X(tool)}));
    EXPECT_TRUE(
        RunUntil(*presenter, [&] { return user->Text(X(form), "_NET_WM_NAME") == "Renamed"; }));
}

TEST_F(X11NativeTest, OnlyTheChangedRectanglesOfChangedWindowsTravel) {
    const HWND a = Popup(40, 40, 200, 150);
    const HWND b = Popup(300, 40, 200, 150);
    Paint(a, kRed);
    Paint(b, kBlue);
    ShowAll({a, b});
    // Showing the windows has already sent pixels, so the counters are read here and the checks
    // below use differences.
    std::size_t rects = presenter->RectanglesSent();
    std::size_t pixels = presenter->PixelsSent();
    EXPECT_FALSE(presenter->Present()) << "nothing changed";
    EXPECT_EQ(presenter->PixelsSent(), pixels);

    const TRect small = Bounds(10, 20, 30, 5);
    Paint(a, kGreen, &small);
    EXPECT_TRUE(presenter->Present());
    // The rectangle is 30 by 5, so 150 pixels; sending the whole window would make 30000.
    EXPECT_EQ(presenter->RectanglesSent() - rects, 1u);
    EXPECT_EQ(presenter->PixelsSent() - pixels, 150u);

    rects = presenter->RectanglesSent();
    pixels = presenter->PixelsSent();
    const TRect top = Bounds(0, 0, 200, 2);
    const TRect bottom = Bounds(50, 140, 10, 10);
    Paint(b, kGreen, &top);
    Paint(b, kGreen, &bottom);
    EXPECT_TRUE(presenter->Present());
    // The two rectangles travel apart: 200 * 2 + 10 * 10 = 500 pixels. Joined into one enclosing
    // rectangle they would cost the full 200 * 150 = 30000.
    EXPECT_EQ(presenter->RectanglesSent() - rects, 2u);
    EXPECT_EQ(presenter->PixelsSent() - pixels, 500u);
    EXPECT_TRUE(RunUntil(*presenter,
                         [&] { return ScreenShowsWindowSystem(a) && ScreenShowsWindowSystem(b); }));
}

TEST_F(X11NativeTest, TheScreenMetricsAndWorkAreaAreTheDisplays) {
    const int w = DisplayWidth(user->d, DefaultScreen(user->d));
    const int h = DisplayHeight(user->d, DefaultScreen(user->d));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), w);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), h);
    const Atom workArea = user->Intern("_NET_WORKAREA");
    if (presenter->WindowManagerRunning()) {
        const std::vector<Atom> area = user->Atoms(user->Root(), "_NET_WORKAREA");
        // The property holds x, y, width and height for each desktop, so there may be more than
        // four items; the first desktop's are used.
        ASSERT_GE(area.size(), 4u) << "the window manager publishes it";
        EXPECT_EQ(GetWorkArea(), Bounds(static_cast<int>(area[0]), static_cast<int>(area[1]),
                                        static_cast<int>(area[2]), static_cast<int>(area[3])));
        return;
    }
    EXPECT_EQ(GetWorkArea(), Rect(0, 0, w, h)) << "no panels without a window manager";
    // A panel program publishes a work area: the window system follows.
    const long area[4] = {0, 24, w, h - 24};
    // Xlib takes data of format 32 as an array of long, even where a long has 64 bits, hence the
    // type of `area`.
    XChangeProperty(user->d, user->Root(), workArea, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area), 4);
    XFlush(user->d);
    // The property gives a height, while Rect takes a bottom edge: top 24 and height h - 24 end at
    // h.
    EXPECT_TRUE(RunUntil(*presenter, [&] { return GetWorkArea() == Rect(0, 24, w, h); }));
    // The root window's properties outlive this connection, so the work area must be removed or
    // later tests would start with it. The check above is an EXPECT so that this runs even when it
    // fails.
    XDeleteProperty(user->d, user->Root(), workArea);
    XFlush(user->d);
}

TEST_F(X11NativeTest, PointerInputArrivesAtRootCoordinatesAndTheCaptureGrabsThePointer) {
    Recorder& rec = NewRecorder({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_KEYDOWN});
    const HWND w = Popup(50, 60, 200, 150, &rec);
    ShowAll({w});
    user->Move(100, 120);
    user->Button(true);
    user->Button(false);
    ASSERT_TRUE(RunUntil(*presenter, [&] { return rec.Got(WM_LBUTTONUP); }));
    // Root point (100, 120) less the popup's origin (50, 60) gives (50, 60) in the window.
    EXPECT_EQ(MousePoint(rec.Last(WM_LBUTTONDOWN).LParam), (TPoint{50, 60}));

    // With the capture the pointer is grabbed: moves far from every window still arrive,
    // and no other program can grab it meanwhile.
    PostMessageA(w, WM_USER, 0, 0);
    ASSERT_TRUE(RunUntil(*presenter, [&] { return GetCapture() == w; }));
    presenter->Present();
    user->Move(700, 500);
    // Root (700, 500) less the origin (50, 60) is (650, 440), far outside the window's 200 by 150.
    ASSERT_TRUE(RunUntil(*presenter, [&] {
        return MousePoint(rec.Last(WM_MOUSEMOVE).LParam) == TPoint{650, 440};
    }));
    // The attempt must come from the second connection: the X server lets a client that holds a
    // grab replace its own, and would report success.
    EXPECT_EQ(XGrabPointer(user->d, user->Root(), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, 0, 0, CurrentTime),
              AlreadyGrabbed);
    // Escape, as a user cancels a drag with it, arrives as a key press meanwhile.
    user->Key(XK_Escape, true);
    user->Key(XK_Escape, false);
    EXPECT_TRUE(RunUntil(*presenter, [&] { return rec.Last(WM_KEYDOWN).WParam == VK_ESCAPE; }));
    user->Button(true);
    user->Button(false);
    // The release of the first click is already on record, so Got would be true at once; waiting
    // for the new position tells the two apart.
    ASSERT_TRUE(RunUntil(*presenter, [&] {
        return MousePoint(rec.Last(WM_LBUTTONUP).LParam) == TPoint{650, 440};
    })) << "the release outside every window arrives";

    PostMessageA(w, WM_USER + 1, 0, 0);
    RunUntil(*presenter, [&] { return GetCapture() == 0; });
    presenter->Present();
    // A condition that is true from the start runs the loop for a single frame.
    RunUntil(*presenter, [] { return true; });
    EXPECT_EQ(XGrabPointer(user->d, user->Root(), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, 0, 0, CurrentTime),
              GrabSuccess)
        << "released with the capture";
    // The successful attempt above has really grabbed the pointer for this connection, so it is
    // given back.
    XUngrabPointer(user->d, CurrentTime);
    XFlush(user->d);
}

TEST_F(X11NativeTest, KeysReachTheFocusedWindowAsKeyMessages) {
    Recorder& rec = NewRecorder({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    const HWND w =
        CreateWindowExA(0, "Keys", "Keys", WS_CAPTION | WS_VISIBLE, 80, 80, 200, 120, 0, &rec);
    ProcessPendingMessages();
    ShowAll({w});
    // XTest keys go to whichever window has the X11 focus, so none may be sent before the server
    // itself reports this one.
    ASSERT_TRUE(RunUntil(*presenter, [&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(user->d, &focus, &revert);
        return focus == X(w);
    })) << "the active window has the X11 focus";
    user->Key(XK_Escape, true);
    user->Key(XK_Escape, false);
    user->Key(XK_a, true);
    user->Key(XK_a, false);
    ASSERT_TRUE(RunUntil(*presenter, [&] { return rec.got.size() >= 5; }));
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const TMessage& m : rec.got)
        got.emplace_back(m.Msg, m.WParam);
    // WM_KEYDOWN and WM_KEYUP carry the virtual key, 'A' even without Shift, while WM_CHAR carries
    // the typed character, 'a'. Escape yields a character as well, 0x1B. Each character comes
    // between the press and the release of its key.
    EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_ESCAPE},
                                                         {WM_CHAR, 0x1B},
                                                         {WM_KEYUP, VK_ESCAPE},
                                                         {WM_KEYDOWN, 'A'},
                                                         {WM_CHAR, 'a'},
                                                         {WM_KEYUP, 'A'}}));
}

TEST_F(X11NativeTest, ActivationFollowsTheX11FocusBothWays) {
    const HWND a =
        CreateWindowExA(0, "A", "A", WS_CAPTION | WS_VISIBLE, 40, 40, 200, 120, 0, nullptr);
    const HWND b =
        CreateWindowExA(0, "B", "B", WS_CAPTION | WS_VISIBLE, 300, 40, 200, 120, 0, nullptr);
    ProcessPendingMessages();
    ShowAll({a, b});
    // Asks the server each time through the second connection, so the answer does not rest on what
    // the presenter believes.
    auto focus = [&] {
        ::Window f = 0;
        int revert = 0;
        XGetInputFocus(user->d, &f, &revert);
        return f;
    };
    // A window manager gives new windows the focus a while after they are mapped.
    RunFor(*presenter, 300);
    ASSERT_EQ(focus(), X(GetActiveWindow())) << "the active window has the focus";
    SetActiveWindow(a);
    presenter->Present();
    EXPECT_TRUE(RunUntil(*presenter, [&] { return focus() == X(a); }));
    SetActiveWindow(b);
    presenter->Present();
    EXPECT_TRUE(RunUntil(*presenter, [&] { return focus() == X(b); }));

    // Focus from elsewhere: to a window of ours, then to another program's.
    XSetInputFocus(user->d, X(a), RevertToParent, CurrentTime);
    // Xlib buffers requests, and the loop that follows runs the presenter's connection; without
    // the flush this request could wait in the buffer of `user`.
    XFlush(user->d);
    EXPECT_TRUE(RunUntil(*presenter, [&] { return GetActiveWindow() == a; }));
    EXPECT_TRUE(IsCaptionDrawnActive(a));
    EXPECT_FALSE(IsCaptionDrawnActive(b));

    // The helper waits for the window to be mapped before it sets the focus, as the X server
    // rejects focus on a window that is not viewable.
    const ::Window other = user->FocusOtherWindow(600, 400);
    EXPECT_TRUE(RunUntil(*presenter, [&] { return !IsApplicationActive(); }));
    EXPECT_FALSE(IsCaptionDrawnActive(a));

    XSetInputFocus(user->d, X(b), RevertToParent, CurrentTime);
    XFlush(user->d);
    // Both must hold: the application is active again, and through b, although a was the active
    // window before the focus left.
    EXPECT_TRUE(
        RunUntil(*presenter, [&] { return IsApplicationActive() && GetActiveWindow() == b; }));
    XDestroyWindow(user->d, other);
    XFlush(user->d);
}

TEST_F(X11NativeTest, TheWindowManagersCloseAsksTheWindowToClose) {
    Recorder& rec = NewRecorder({WM_CLOSE});
    const HWND w =
        CreateWindowExA(0, "Close", "Close", WS_CAPTION | WS_VISIBLE, 80, 80, 200, 120, 0, &rec);
    ProcessPendingMessages();
    ShowAll({w});
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.format = 32;
    if (presenter->WindowManagerRunning()) {
        // As a pager or a taskbar asks it: the window manager then sends WM_DELETE_WINDOW.
        e.xclient.window = X(w);
        e.xclient.message_type = user->Intern("_NET_CLOSE_WINDOW");
        e.xclient.data.l[1] = 2;
        // Sent to the root window with the substructure masks, which is how a request reaches the
        // window manager.
        XSendEvent(user->d, user->Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &e);
    } else {
        e.xclient.window = X(w);
        e.xclient.message_type = user->Intern("WM_PROTOCOLS");
        e.xclient.data.l[0] = static_cast<long>(user->Intern("WM_DELETE_WINDOW"));
        // With an empty event mask the server delivers the event to the client that created the
        // window, here the presenter.
        XSendEvent(user->d, X(w), False, NoEventMask, &e);
    }
    XFlush(user->d);
    // Kept now, because the loop below destroys the window and X(w) would no longer give its id.
    const ::Window native = X(w);
    EXPECT_TRUE(RunUntil(*presenter, [&] { return rec.Got(WM_CLOSE); }));
    EXPECT_FALSE(IsWindow(w)) << "the default handling of WM_CLOSE destroys it";
    presenter->Present();
    EXPECT_EQ(user->MapState(native), -1);
}

TEST_F(X11NativeTest, WhereAnotherProgramPutsAWindowItsRectangleFollows) {
    const HWND w = Popup(100, 100, 200, 150);
    ShowAll({w});
    // Through the window manager when there is one, as it would move or size it.
    XMoveResizeWindow(user->d, X(w), 320, 260, 220, 160);
    XFlush(user->d);
    EXPECT_TRUE(RunUntil(*presenter, [&] {
        TRect r;
        GetWindowRect(w, r);
        return r == Bounds(320, 260, 220, 160);
    }));
    // The surface must take the new size too, not just the rectangle.
    EXPECT_EQ(WindowSurface(w)->Width(), 220);
    ShowAll({w});
    // After steady frames the window is still where the other program put it: the presenter has
    // not moved it back to its old place.
    EXPECT_EQ(user->Geometry(X(w)), Bounds(320, 260, 220, 160));
}

TEST_F(X11NativeTest, AMinimisedWindowLeavesTheScreenAndComesBackWithItsRestore) {
    const HWND w = CreateWindowExA(0, "Min", "Min", WS_CAPTION | WS_MINIMIZEBOX | WS_VISIBLE, 80,
                                   80, 200, 120, 0, nullptr);
    ProcessPendingMessages();
    ShowAll({w});
    SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    presenter->Present();
    EXPECT_TRUE(RunUntil(*presenter, [&] { return user->MapState(X(w)) == IsUnmapped; }));
    // Without a window manager nobody would act on the taskbar's request below, so the restore
    // comes from the window system instead.
    if (!presenter->WindowManagerRunning()) {
        ShowWindow(w, SW_RESTORE);
        ShowAll({w});
        return;
    }
    // The window manager writes this property; its first item is a state number, which Atoms
    // returns like any other 32-bit value.
    const std::vector<Atom> state = user->Atoms(X(w), "WM_STATE");
    ASSERT_FALSE(state.empty());
    EXPECT_EQ(state[0], static_cast<Atom>(IconicState)) << "iconified, not withdrawn";
    // The taskbar restores it: the window system's restore follows.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.format = 32;
    e.xclient.window = X(w);
    e.xclient.message_type = user->Intern("_NET_ACTIVE_WINDOW");
    // This message has its source indication in the first item, 2 for a pager, whereas
    // _NET_CLOSE_WINDOW has it in the second.
    e.xclient.data.l[0] = 2;
    XSendEvent(user->d, user->Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(user->d);
    EXPECT_TRUE(RunUntil(*presenter, [&] { return !IsIconic(w); }));
    ShowAll({w});
}

TEST_F(X11NativeTest, AWindowDestroyedByAnotherProgramEndsTheLoopWithAMessage) {
    const HWND w = Popup(100, 100, 120, 80);
    SetWindowTextA(w, "Victim");
    ShowAll({w});
    // X11 lets one client destroy another's window, so the presenter loses it without having
    // asked.
    XDestroyWindow(user->d, X(w));
    XFlush(user->d);
    try {
        // The condition never holds, so without the exception the loop would stop after 400 frames
        // and reach the failure below instead of hanging.
        RunUntil(*presenter, [] { return false; });
        ADD_FAILURE() << "the loop went on";
    } catch (const EPresenterError& e) {
        EXPECT_STREQ(e.what(), "The X11 window of 'Victim' was destroyed by another program");
    }
}
} // namespace
} // namespace kw::test

#endif // KW_HAVE_X11
