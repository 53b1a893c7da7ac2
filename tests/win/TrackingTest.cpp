// Moving by the caption, sizing by edges and corners, the close box and system commands.

#include "WinTestSupport.h"

namespace kw::test {
namespace {

// Drives one window with injected pointer input and system commands, then checks the tracking
// mode, the final rectangle and the messages that the recorder logged. The fixture builds a fresh
// window for each test and empties the log, so counts start at zero. Input passes through the
// recorder first: a handler that returns a value replaces the default procedure, while one that
// returns nothing lets it run. Several tests use this to answer a message that would otherwise
// start a move, limit a size or close the window.
class TrackingTest : public WinTest {
  protected:
    // A sizeable tool window at (100, 100), 200 x 150; frame 4, small caption 15.
    void SetUp() override {
        // The base resets the window system, so it has to run before the window is created.
        WinTest::SetUp();
        h = Popup(100, 100, 200, 150, WS_VISIBLE | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU,
                  WS_EX_TOOLWINDOW);
        // Creating the window logs messages of its own, such as WM_SIZE and WM_MOVE. They are
        // dropped so that the tests count what they cause themselves.
        rec.log.clear();
    }
    // Reads the rectangle anew on each call, in screen coordinates with the right and bottom edges
    // exclusive.
    TRect WindowRect() const {
        TRect r;
        GetWindowRect(h, r);
        return r;
    }
    // Made by SetUp. The fixture does not destroy it itself, and the base TearDown resets the
    // window system.
    HWND h = 0;
};

// The distance from the press point to the window's corner stays fixed during a move. The press at
// (150, 110) is (50, 10) into the window, so a pointer at (170, 95) puts the corner at (120, 85).
TEST_F(TrackingTest, CaptionPressMovesTheWindowWithThePointerUntilRelease) {
    InjectMouseMove(150, 110);
    InjectMouseButton(MouseButton::Left, true);
    EXPECT_EQ(CurrentTracking(), TrackingMode::Move);
    EXPECT_EQ(TrackedWindow(), h);
    InjectMouseMove(170, 95);
    EXPECT_EQ(WindowRect(), Bounds(120, 85, 200, 150));
    InjectMouseMove(160, 130);
    EXPECT_EQ(WindowRect(), Bounds(110, 120, 200, 150));
    // One WM_MOVE for each of the two pointer moves, and no WM_SIZE because the size stays the
    // same.
    EXPECT_EQ(rec.Count(WM_MOVE, h), 2u);
    EXPECT_EQ(rec.Count(WM_SIZE, h), 0u);
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_EQ(CurrentTracking(), TrackingMode::None);
    // After the release the pointer is free again and must not drag the window along.
    InjectMouseMove(300, 300);
    EXPECT_EQ(WindowRect(), Bounds(110, 120, 200, 150));
    // The enter and exit messages bracket the whole drag, so two moves still give one of each.
    EXPECT_EQ(rec.Count(WM_ENTERSIZEMOVE), 1u);
    EXPECT_EQ(rec.Count(WM_EXITSIZEMOVE), 1u);
}

// One drag that starts from the window at (100, 100), 200 x 150. Its last column is therefore 299
// and its last row 249, which is where the corner cases press.
struct SizeCase {
    int x, y;   // press point
    int dx, dy; // pointer movement
    // The WMSZ value that WM_SIZING must carry in wParam for this press point.
    WPARAM edge;
    // Given as edges, not as position and size: Rect(90, 100, 300, 250) is 210 wide.
    TRect expected;
};

// The side cases move the pointer along both axes to show that an edge follows just its own. The
// left edge dragged by (-10, 5) goes from 100 to 90 while top and bottom stay. A corner follows
// both: (-5, -6) takes the top left to (95, 94).
TEST_F(TrackingTest, EdgesAndCornersSizeTheWindow) {
    const SizeCase cases[] = {
        {101, 170, -10, 5, WMSZ_LEFT, Rect(90, 100, 300, 250)},
        {298, 170, 10, 5, WMSZ_RIGHT, Rect(100, 100, 310, 250)},
        {200, 101, 5, -10, WMSZ_TOP, Rect(100, 90, 300, 250)},
        {200, 248, 5, 10, WMSZ_BOTTOM, Rect(100, 100, 300, 260)},
        {100, 100, -5, -6, WMSZ_TOPLEFT, Rect(95, 94, 300, 250)},
        {299, 100, 5, -6, WMSZ_TOPRIGHT, Rect(100, 94, 305, 250)},
        {100, 249, -5, 6, WMSZ_BOTTOMLEFT, Rect(95, 100, 300, 256)},
        {299, 249, 5, 6, WMSZ_BOTTOMRIGHT, Rect(100, 100, 305, 256)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        // The previous case left another size behind. The log is cleared after this call, so
        // nothing it sends enters the counts below.
        MoveWindow(h, 100, 100, 200, 150);
        rec.log.clear();
        InjectMouseMove(c.x, c.y);
        InjectMouseButton(MouseButton::Left, true);
        ASSERT_EQ(CurrentTracking(), TrackingMode::Size);
        InjectMouseMove(c.x + c.dx, c.y + c.dy);
        InjectMouseButton(MouseButton::Left, false);
        EXPECT_EQ(WindowRect(), c.expected);
        const auto sizing = rec.Only({WM_SIZING});
        // A single pointer movement must propose a single new rectangle.
        ASSERT_EQ(sizing.size(), 1u);
        EXPECT_EQ(sizing[0].wParam, c.edge);
        // The size limits are asked for once in the whole press, move and release.
        EXPECT_EQ(rec.Count(WM_GETMINMAXINFO), 1u);
    }
}

// Shows the order of the two corrections: the minimum size is applied first, then the handler's
// change to the proposed rectangle. The pointer asks for a left edge at 600, the 10 pixel minimum
// holds it at 300 - 10 = 290, and the handler then sets the bottom to 100 + 40 = 140.
TEST_F(TrackingTest, SizingHandlerChangesAndMinimumTrackSizeAreApplied) {
    rec.handlers[WM_GETMINMAXINFO] = [](HWND, UINT, WPARAM, LPARAM l) {
        // The limits are written into the structure behind lParam. Without this the default
        // minimum width would apply, not 10.
        reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {10, 10};
        return LRESULT{0};
    };
    std::vector<TRect> proposed;
    rec.handlers[WM_SIZING] = [&](HWND, UINT, WPARAM, LPARAM l) {
        TRect& r = *reinterpret_cast<TRect*>(l);
        // Copied before the handler edits it, so the test sees the proposal and the handler's
        // result separately.
        proposed.push_back(r);
        r.Bottom = r.Top + 40; // snaps the height whatever the edge
        return LRESULT{1};
    };
    std::vector<UINT> order;
    // WM_SIZING already has its handler and is skipped, which is why it is missing from the
    // expected order and is checked through the log instead.
    for (UINT m : {WM_SIZING, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE})
        if (!rec.handlers.count(m))
            rec.handlers[m] = [&order](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                order.push_back(msg);
                // No answer, so the default procedure still runs and the recording changes
                // nothing.
                return std::nullopt;
            };
    InjectMouseMove(101, 170); // left edge
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseMove(101 + 500, 170); // far past the right edge: the minimum width holds
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0], Rect(290, 100, 300, 250));
    EXPECT_EQ(WindowRect(), Rect(290, 100, 300, 140));
    EXPECT_EQ(order, (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}));
    const auto sizing = rec.Only({WM_SIZING, WM_WINDOWPOSCHANGING});
    // The handler is consulted before the window starts to change.
    EXPECT_EQ(sizing.front().msg, WM_SIZING);
    InjectMouseButton(MouseButton::Left, false);
}

TEST_F(TrackingTest, HitTestAnswerOfTheWindowChoosesTheSizingEdge) {
    // A window that turns its corners into side edges sizes horizontally from a corner.
    rec.handlers[WM_NCHITTEST] = [](HWND hh, UINT, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // Calls the default procedure directly. Sending the message to the window would enter this
        // handler again without end.
        const LRESULT hit = DefWindowProcA(hh, WM_NCHITTEST, 0, l);
        if (hit == HTBOTTOMRIGHT || hit == HTTOPRIGHT)
            return HTRIGHT;
        return hit;
    };
    InjectMouseMove(299, 249);
    InjectMouseButton(MouseButton::Left, true);
    const auto down = rec.Only({WM_NCLBUTTONDOWN});
    ASSERT_EQ(down.size(), 1u);
    // The press carries the window's own hit-test answer, not the one computed from the position.
    EXPECT_EQ(static_cast<LRESULT>(down[0].wParam), HTRIGHT);
    InjectMouseMove(309, 259);
    InjectMouseButton(MouseButton::Left, false);
    ASSERT_EQ(rec.Only({WM_SIZING}).size(), 1u);
    EXPECT_EQ(rec.Only({WM_SIZING})[0].wParam, WMSZ_RIGHT);
    // The pointer went 10 right and 10 down from the corner, but the bottom stays at 250 because
    // the edge is now the right one.
    EXPECT_EQ(WindowRect(), Rect(100, 100, 310, 250));
}

// The default answer to WM_NCLBUTTONDOWN is what starts the move. A handler that returns 0 keeps
// it from running, so later pointer input reaches the window as ordinary non-client messages.
TEST_F(TrackingTest, CaptionPressAnsweredByTheWindowStartsNoMove) {
    rec.handlers[WM_NCLBUTTONDOWN] = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; };
    InjectMouseMove(150, 110);
    InjectMouseButton(MouseButton::Left, true);
    EXPECT_EQ(CurrentTracking(), TrackingMode::None);
    InjectMouseMove(170, 112);
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_EQ(WindowRect(), Bounds(100, 100, 200, 150));
    const auto m = rec.Only({WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE, WM_NCLBUTTONUP});
    ASSERT_EQ(m.size(), 4u); // move, press, move, release
    EXPECT_EQ(m[2].msg, WM_NCMOUSEMOVE);
    EXPECT_EQ(m[3].msg, WM_NCLBUTTONUP);
    // (170, 112) still lies in the caption, which covers rows 104 to 118: frame 4, then 15 rows.
    EXPECT_EQ(static_cast<LRESULT>(m[3].wParam), HTCAPTION);
    EXPECT_EQ(m[3].lParam, MakePointLParam(170, 112));
}

// Dragging the right edge 298 pixels left would make the width 200 - 298, below zero. With no
// WM_GETMINMAXINFO handler the metric sets the limit.
TEST_F(TrackingTest, DefaultMinimumTrackSizeComesFromTheMetrics) {
    InjectMouseMove(298, 170); // right edge
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseMove(0, 170);
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_EQ(WindowRect().Width(), GetSystemMetrics(SM_CXMINTRACK));
}

TEST_F(TrackingTest, CloseBoxClosesOnlyWhenReleasedInsideIt) {
    TRect box;
    ASSERT_TRUE(GetCloseBoxRect(h, box));
    InjectMouseMove(box.Left + 1, box.Top + 1);
    InjectMouseButton(MouseButton::Left, true);
    EXPECT_EQ(CurrentTracking(), TrackingMode::CloseBox);
    // Outside the box but with the button still down: releasing here abandons the press.
    InjectMouseMove(box.Left - 30, box.Top + 1);
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_TRUE(IsWindow(h));
    // The window survived because no command was sent, not because one was refused.
    EXPECT_EQ(rec.Count(WM_SYSCOMMAND), 0u);

    // The same window again, which also shows that the abandoned press left nothing behind.
    InjectMouseMove(box.Left + 1, box.Top + 1);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_FALSE(IsWindow(h));
    // The command leads to WM_CLOSE, whose default answer destroys the window. The log outlives
    // the window and can still be read.
    const auto m = rec.Only({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].wParam, SC_CLOSE);
    EXPECT_EQ(m[1].msg, WM_CLOSE);
    EXPECT_EQ(m[2].msg, WM_DESTROY);
}

// First checks which buttons appear for a set of styles and where they sit, then clicks them on a
// real window. The buttons need the system menu style and are absent from tool windows, even when
// their own styles are set.
TEST_F(TrackingTest, CaptionButtonsShowAsTheStylesAskAndMinimiseMaximiseAndRestore) {
    const DWORD frame = WS_VISIBLE | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU;
    struct Case {
        const char* name;
        DWORD style, exStyle;
        bool min, max;
    };
    const Case cases[] = {
        {"both", frame | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, true, true},
        {"minimise only", frame | WS_MINIMIZEBOX, 0, true, false},
        {"maximise only", frame | WS_MAXIMIZEBOX, 0, false, true},
        {"no system menu", (frame & ~WS_SYSMENU) | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, false,
         false},
        {"tool window", frame | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND w = Popup(300, 200, 240, 160, c.style, c.exStyle);
        TRect close, maxBox, minBox;
        const bool hasClose = GetCloseBoxRect(w, close);
        EXPECT_EQ(GetCaptionButtonRect(w, HTMINBUTTON, minBox), c.min);
        EXPECT_EQ(GetCaptionButtonRect(w, HTMAXBUTTON, maxBox), c.max);
        if (c.max) {
            ASSERT_TRUE(hasClose);
            EXPECT_EQ(maxBox.Right, close.Left - 2) << "two pixels left of the close box";
            EXPECT_EQ(maxBox.Width(), close.Width());
            EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MakePointLParam(maxBox.Left, maxBox.Top)),
                      HTMAXBUTTON);
        }
        if (c.min) {
            // Minimise touches maximise without a gap. When maximise is absent, it takes that
            // place, two pixels from the close box.
            EXPECT_EQ(minBox.Right, c.max ? maxBox.Left : close.Left - 2) << "beside maximise";
            // The last pixel inside the box, since right and bottom are exclusive. The maximise
            // check above uses the first one.
            EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0,
                                   MakePointLParam(minBox.Right - 1, minBox.Bottom - 1)),
                      HTMINBUTTON);
        }
        DestroyWindow(w);
    }

    // Clicked: maximised into the work area (borders outside it), restored, minimised; a
    // press released off the button does nothing.
    SetWorkArea(Rect(0, 30, 1024, 740));
    const HWND w = Popup(300, 200, 240, 160, frame | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    TRect box;
    ASSERT_TRUE(GetCaptionButtonRect(w, HTMAXBUTTON, box));
    InjectMouseMove(box.Left + 1, box.Top + 1);
    InjectMouseButton(MouseButton::Left, true);
    EXPECT_EQ(CurrentTracking(), TrackingMode::CaptionButton);
    InjectMouseMove(box.Left - 40, box.Top + 1);
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_FALSE(IsZoomed(w));
    InjectClick(box.Left + 1, box.Top + 1);
    ASSERT_TRUE(IsZoomed(w));
    TRect r;
    GetWindowRect(w, r);
    // The work area (0, 30, 1024, 740) grown by the 4 pixel frame on each side.
    EXPECT_EQ(r, Rect(-4, 26, 1028, 744));
    ASSERT_TRUE(GetCaptionButtonRect(w, HTMAXBUTTON, box)); // the restore button now
    InjectClick(box.Left + 1, box.Top + 1);
    EXPECT_FALSE(IsZoomed(w));
    GetWindowRect(w, r);
    EXPECT_EQ(r, Bounds(300, 200, 240, 160));
    // Read again because the button moved back with the restored window.
    ASSERT_TRUE(GetCaptionButtonRect(w, HTMINBUTTON, box));
    InjectClick(box.Left + 1, box.Top + 1);
    EXPECT_TRUE(IsIconic(w));
    const auto commands = rec.Only({WM_SYSCOMMAND});
    // Three clicks gave three commands, so the abandoned press sent none. The same button sends
    // SC_MAXIMIZE or SC_RESTORE depending on the state.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].wParam, SC_MAXIMIZE);
    EXPECT_EQ(commands[1].wParam, SC_RESTORE);
    EXPECT_EQ(commands[2].wParam, SC_MINIMIZE);
}

TEST_F(TrackingTest, ADoubleClickOnTheCaptionTogglesMaximise) {
    const HWND w =
        Popup(300, 200, 240, 160,
              WS_VISIBLE | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, 0, true);
    TRect caption;
    ASSERT_TRUE(GetCaptionRect(w, caption));
    // The expected state after each double-click: the first maximises, the second restores.
    for (const bool zoomed : {true, false}) {
        InjectClick(caption.Left + 30, caption.Top + 5);
        InjectClick(caption.Left + 30, caption.Top + 5);
        EXPECT_EQ(IsZoomed(w), zoomed);
        // The caption moved with the window, so the next double-click needs its new place.
        ASSERT_TRUE(GetCaptionRect(w, caption));
    }
}

// Hiding and returning 0 keeps the default procedure from destroying the window.
TEST_F(TrackingTest, CloseHandlerCanKeepTheWindow) {
    rec.handlers[WM_CLOSE] = [](HWND hh, UINT, WPARAM, LPARAM) {
        ShowWindow(hh, SW_HIDE);
        return LRESULT{0};
    };
    TRect box;
    GetCloseBoxRect(h, box);
    InjectClick(box.Left + 1, box.Top + 1);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_FALSE(IsWindowVisible(h));
}

TEST_F(TrackingTest, SystemCommandsChangeTheWindowState) {
    SendMessageA(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_EQ(ScreenPixel(150, 150), GetSysColor(COLOR_BACKGROUND)); // not composed
    // A minimised window takes no pointer input at its old place either.
    EXPECT_EQ(WindowFromPoint({150, 150}), 0u);
    SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(h));
    SendMessageA(h, WM_SYSCOMMAND, SC_MAXIMIZE | 2, 0); // low bits are ignored
    EXPECT_TRUE(IsZoomed(h));
    // A maximised window is not moved by its caption.
    InjectMouseMove(500, 5);
    // The pointer is at (500, 5). A maximised window hangs its frame off the screen, so its
    // caption begins at row 0 and the press does hit it.
    InjectMouseButton(MouseButton::Left, true);
    EXPECT_EQ(CurrentTracking(), TrackingMode::None);
    InjectMouseButton(MouseButton::Left, false);
    SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    // The normal rectangle survives both the minimise and the maximise.
    EXPECT_EQ(WindowRect(), Bounds(100, 100, 200, 150));
}

// Tracking has to end as soon as its window goes. The move and the release that follow have no
// target, and the test just needs to get through them.
TEST_F(TrackingTest, DestroyingTheTrackedWindowEndsTracking) {
    InjectMouseMove(150, 110);
    InjectMouseButton(MouseButton::Left, true);
    ASSERT_EQ(CurrentTracking(), TrackingMode::Move);
    DestroyWindow(h);
    EXPECT_EQ(CurrentTracking(), TrackingMode::None);
    InjectMouseMove(160, 120);
    InjectMouseButton(MouseButton::Left, false);
}

} // namespace
} // namespace kw::test
