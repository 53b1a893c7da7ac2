// Synthetic mouse input: routing by hit test, capture, double-clicks, the cursor.

#include "WinTestSupport.h"

namespace kw::test {
namespace {

// Feeds synthetic mouse input into a window with one child and checks which window gets which
// message, with which coordinates and flags. SetUp builds the pair and empties the log, so a test
// sees just its own input. Target points come from ClientToScreen or GetCaptionRect, injected
// moves and presses follow, and the results are read through Mouse or straight from rec. Capture,
// the button state and the double-click clock carry over from one injection to the next, so the
// order of calls within a test matters.
class InputTest : public WinTest {
  protected:
    // A captioned tool window at (100, 100), 200 x 150, with a child at client (10, 10).
    void SetUp() override {
        WinTest::SetUp();
        // The final true makes the window accept double-clicks; a window created without it gets
        // two plain presses.
        top = Popup(100, 100, 200, 150, WS_VISIBLE | WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW,
                    true);
        child = Child(top, 10, 10, 50, 40, WS_VISIBLE, true);
        // Paints and other queued work must be done before the log is cleared, or they would show
        // up in the tests.
        ProcessPendingMessages();
        rec.log.clear();
    }
    // Leaves the log as it is and returns button and move messages alone. WM_SETCURSOR,
    // WM_NCHITTEST and WM_CAPTURECHANGED have to be read from rec.
    std::vector<Logged> Mouse() const {
        return rec.Only({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                         WM_RBUTTONDOWN, WM_RBUTTONUP, WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN,
                         WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK});
    }
    HWND top = 0;
    HWND child = 0;
};

TEST_F(InputTest, ClientAndNonClientMessagesGoToTheWindowUnderThePointer) {
    TPoint origin{0, 0};
    ClientToScreen(child, origin);
    // Different offsets for x and y, so that swapped coordinates would be noticed.
    InjectMouseMove(origin.X + 5, origin.Y + 6);
    InjectMouseButton(MouseButton::Right, true);
    InjectMouseButton(MouseButton::Right, false);
    TRect cap;
    GetCaptionRect(top, cap);
    InjectMouseMove(cap.Left + 20, cap.Top + 3);
    auto m = Mouse();
    // One client move, a press, a release and one non-client move.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].window, child);
    EXPECT_EQ(m[0].msg, WM_MOUSEMOVE);
    // Client messages carry coordinates relative to the window that gets them, here the child.
    EXPECT_EQ(m[0].lParam, MakePointLParam(5, 6));
    EXPECT_EQ(m[1].msg, WM_RBUTTONDOWN);
    // The flags describe the state after the event: the press includes its own button, the release
    // no longer does.
    EXPECT_EQ(m[1].wParam, MK_RBUTTON);
    EXPECT_EQ(m[2].msg, WM_RBUTTONUP);
    EXPECT_EQ(m[2].wParam, 0u);
    EXPECT_EQ(m[3].window, top);
    EXPECT_EQ(m[3].msg, WM_NCMOUSEMOVE);
    // A non-client message carries the hit-test code in wParam, where a client message has the
    // button flags.
    EXPECT_EQ(static_cast<LRESULT>(m[3].wParam), HTCAPTION);
    EXPECT_EQ(m[3].lParam, MakePointLParam(cap.Left + 20, cap.Top + 3)); // screen point
    TPoint p;
    GetCursorPos(p);
    EXPECT_EQ(p, Point(cap.Left + 20, cap.Top + 3));
}

TEST_F(InputTest, CaptureRoutesEverythingAsClientMessagesToTheHolder) {
    EXPECT_EQ(SetCapture(child), 0u);
    EXPECT_EQ(GetCapture(), child);
    InjectMouseMove(5, 5); // far outside every window
    InjectMouseButton(MouseButton::Left, true);
    auto m = Mouse();
    ASSERT_EQ(m.size(), 2u);
    TPoint origin{0, 0};
    ClientToScreen(child, origin);
    EXPECT_EQ(m[0].window, child);
    // The coordinates stay relative to the holder and go negative. With a frame of 4 and a caption
    // of 15, the child starts at (114, 129), which gives (-109, -124).
    EXPECT_EQ(m[0].lParam, MakePointLParam(5 - origin.X, 5 - origin.Y));
    EXPECT_EQ(m[1].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(m[1].wParam, MK_LBUTTON);

    // Handing the capture over returns the old holder and tells it, through lParam, who took it.
    EXPECT_EQ(SetCapture(top), child);
    ASSERT_EQ(rec.Only({WM_CAPTURECHANGED}).size(), 1u);
    EXPECT_EQ(rec.Only({WM_CAPTURECHANGED})[0].window, child);
    EXPECT_EQ(rec.Only({WM_CAPTURECHANGED})[0].lParam, static_cast<LPARAM>(top));
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0u);
    // Letting go of the capture oneself is reported to the holder as well.
    EXPECT_EQ(rec.Count(WM_CAPTURECHANGED, top), 1u);
    rec.log.clear();
    // Without a holder the release is routed by position again, and no window lies there.
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_TRUE(Mouse().empty()); // nothing under (5, 5)
}

// Ways the capture ends without the holder asking: the cancel-mode message, the window
// disabled, another application taking the activation; each tells the holder.
TEST_F(InputTest, CancelModeDisablingAndAnotherApplicationEndTheCapture) {
    // Lambdas without captures convert to plain function pointers, so the table needs nothing
    // heavier.
    const struct {
        const char* name;
        void (*end)(HWND holder);
    } cases[] = {
        {"WM_CANCELMODE", [](HWND h) { SendMessageA(h, WM_CANCELMODE, 0, 0); }},
        {"disabled", [](HWND h) { EnableWindow(h, false); }},
        {"another application", [](HWND) { ActivateOtherApplication(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous round left behind: a disabled child or an inactive application.
        EnableWindow(child, true);
        SetActiveWindow(top);
        SetCapture(child);
        // Cleared after the capture is set, so the count below covers its ending alone.
        rec.log.clear();
        c.end(child);
        EXPECT_EQ(GetCapture(), 0u);
        EXPECT_EQ(rec.Count(WM_CAPTURECHANGED, child), 1u);
    }
    // Cancel mode in a window that holds nothing leaves another's capture alone.
    SetCapture(child);
    SendMessageA(top, WM_CANCELMODE, 0, 0);
    // Cancel mode releases the capture for the window that gets the message, not for whoever holds
    // it.
    EXPECT_EQ(GetCapture(), child);
    ReleaseCapture();
}

TEST_F(InputTest, DoubleClickNeedsTimeRectangleAndAcceptingClass) {
    TPoint o{0, 0};
    ClientToScreen(child, o);
    // Returns the presses since the last call and clears the log, so each expectation below covers
    // its own clicks.
    auto presses = [&] {
        std::vector<UINT> out;
        for (const auto& m :
             rec.Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}))
            out.push_back(m.msg);
        rec.log.clear();
        return out;
    };
    InjectClick(o.X + 5, o.Y + 5);
    // Waiting exactly the double-click time still counts, so the limit is inclusive.
    AdvanceClock(GetDoubleClickTime());
    InjectClick(o.X + 6, o.Y + 6); // within time and rectangle
    InjectClick(o.X + 6, o.Y + 6); // a third press starts over
    EXPECT_EQ(presses(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));

    // One unit past the limit, the counterpart to the exact wait above.
    AdvanceClock(GetDoubleClickTime() + 1);
    InjectClick(o.X + 6, o.Y + 6);                                    // too late
    // Follows without a pause, so distance is the sole reason that it does not pair up.
    InjectClick(o.X + 6 + GetSystemMetrics(SM_CXDOUBLECLK), o.Y + 6); // too far
    EXPECT_EQ(presses(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));

    // A class without double-clicks gets plain presses; the caption always gets them.
    const HWND plain = Child(top, 100, 10, 50, 40);
    TPoint q{0, 0};
    ClientToScreen(plain, q);
    // Long enough that the presses above cannot pair with the first one on the new child.
    AdvanceClock(1000);
    InjectClick(q.X + 1, q.Y + 1);
    InjectClick(q.X + 1, q.Y + 1);
    TRect cap;
    GetCaptionRect(top, cap);
    // Answered here, so that the caption press starts no move.
    rec.handlers[WM_NCLBUTTONDOWN] = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; };
    InjectClick(cap.Left + 30, cap.Top + 2);
    InjectClick(cap.Left + 30, cap.Top + 2);
    EXPECT_EQ(presses(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN,
                                            WM_NCLBUTTONDBLCLK}));
}

TEST_F(InputTest, DisabledWindowsGetNoMouseInput) {
    EnableWindow(child, false);
    TPoint o{0, 0};
    ClientToScreen(child, o);
    InjectClick(o.X + 1, o.Y + 1);
    // Covers top as well: a press on a disabled child is not handed to the window beneath it.
    EXPECT_TRUE(Mouse().empty());
    // The disabled window is not even asked for its hit-test code.
    EXPECT_EQ(rec.Count(WM_NCHITTEST), 0u);
}

TEST_F(InputTest, SetCursorMessageGoesToParentFirstAndDefaultSetsArrowOrSizing) {
    TPoint o{0, 0};
    ClientToScreen(child, o);
    // Starting with no cursor makes sure that the arrow found below was set by the message
    // handling.
    SetCursor(0);
    InjectMouseMove(o.X + 1, o.Y + 1);
    EXPECT_EQ(GetCursor(), IDC_ARROW);
    const auto sc = rec.Only({WM_SETCURSOR});
    ASSERT_EQ(sc.size(), 2u);
    EXPECT_EQ(sc[0].window, child);
    EXPECT_EQ(sc[1].window, top); // asked by the child's default handling
    // wParam names the window under the pointer.
    EXPECT_EQ(sc[0].wParam, static_cast<WPARAM>(child));
    // The frame covers columns 100 to 103, and row 160 is clear of the caption and the corners.
    InjectMouseMove(101, 160); // left sizing edge
    EXPECT_EQ(GetCursor(), IDC_SIZEWE);

    const HCURSOR drag = CreateCursorHandle();
    EXPECT_NE(drag, CreateCursorHandle());
    // The capture is taken before the cursor is set. If the move still sent WM_SETCURSOR, the
    // default handling would put the arrow back.
    SetCapture(child); // no WM_SETCURSOR while captured
    SetCursor(drag);
    InjectMouseMove(o.X + 2, o.Y + 2);
    EXPECT_EQ(GetCursor(), drag);
}

} // namespace
} // namespace kw::test
