// Windows: lifetime, the tree, coordinates, styles, SetWindowPos and ShowWindow.

#include "WinTestSupport.h"

namespace kw::test {
namespace {

using WindowTest = WinTest;

// Even a hidden window reports its size and position on creation, in that order after WM_CREATE.
// The popup has no border, so its client area is the full 100 x 50 and starts at the window's own
// corner.
TEST_F(WindowTest, CreateSendsCreateThenSizeAndMoveAndDestroyIsForever) {
    const HWND h = Popup(10, 20, 100, 50, 0);
    ASSERT_TRUE(IsWindow(h));
    const auto seq = rec.Only({WM_CREATE, WM_SIZE, WM_MOVE});
    ASSERT_EQ(seq.size(), 3u);
    EXPECT_EQ(seq[0].msg, WM_CREATE);
    EXPECT_EQ(seq[1].msg, WM_SIZE);
    EXPECT_EQ(seq[1].lParam, MakeLParam(100, 50));
    EXPECT_EQ(seq[2].msg, WM_MOVE);
    EXPECT_EQ(seq[2].lParam, MakePointLParam(10, 20));

    EXPECT_TRUE(DestroyWindow(h));
    EXPECT_FALSE(IsWindow(h));
    // A dead handle is refused rather than reused: destroying again returns false and sending to
    // it returns 0.
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 0);
    // New windows never get the old handle, not even after a reset.
    ResetWindowSystem();
    // Twenty windows are made so that a handle counter starting over at the reset would run into
    // the old value.
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(Popup(0, 0, 10, 10), h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(IsWindow(0));
}

// An answer of -1 to WM_CREATE makes creation return 0, and the half-made window still gets its
// WM_DESTROY for cleaning up.
TEST_F(WindowTest, CreateAnswerMinusOneFailsAndChildNeedsParent) {
    rec.handlers[WM_CREATE] = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{-1}; };
    EXPECT_EQ(Popup(0, 0, 10, 10), 0u);
    EXPECT_EQ(rec.Count(WM_DESTROY), 1u);
    // Cleared so that the failures below come from the parent alone: first none at all, then a
    // handle that names no window.
    rec.handlers.clear();
    EXPECT_EQ(CreateWindowExA(0, "C", "", WS_CHILD, 0, 0, 5, 5, 0, &rec), 0u);
    EXPECT_EQ(CreateWindowExA(0, "C", "", WS_CHILD, 0, 0, 5, 5, 0xDEAD, &rec), 0u);
}

// The creation parameter arrives as the same pointer that was passed in, which is why addresses
// are compared and not values.
TEST_F(WindowTest, CreateStructCarriesParameters) {
    int tag = 7;
    CREATESTRUCTA seen;
    rec.handlers[WM_CREATE] = [&](HWND, UINT, WPARAM, LPARAM l) {
        // Copied inside the handler, so the checks after creation do not depend on the structure
        // behind lParam.
        seen = *reinterpret_cast<CREATESTRUCTA*>(l);
        return std::optional<LRESULT>{0};
    };
    CreateWindowExA(WS_EX_TOOLWINDOW, "Cls", "Name", WS_POPUP, 1, 2, 3, 4, 0, &rec, false, &tag);
    EXPECT_EQ(seen.lpCreateParams, &tag);
    EXPECT_EQ(seen.x, 1);
    EXPECT_EQ(seen.cy, 4);
    EXPECT_EQ(seen.dwExStyle, WS_EX_TOOLWINDOW);
}

// An owned window goes first and completely. Then WM_DESTROY runs from the parent down, and
// WM_NCDESTROY from the innermost child back up, so a parent outlasts its children.
TEST_F(WindowTest, DestroyingParentDestroysChildrenParentsFirstThenNcDestroyReversed) {
    const HWND top = Popup(0, 0, 200, 200);
    const HWND a = Child(top, 0, 0, 50, 50);
    const HWND b = Child(a, 0, 0, 10, 10);
    // WS_POPUP with a parent handle makes this an owned window, not a child, yet GetParent reports
    // its owner.
    const HWND owned = CreateWindowExA(0, "Owned", "", WS_POPUP, 0, 0, 10, 10, top, &rec);
    EXPECT_EQ(GetParent(a), top);
    EXPECT_EQ(GetParent(owned), top);
    // Drops the creation messages before the part that is measured.
    rec.log.clear();
    EXPECT_TRUE(DestroyWindow(top));
    for (HWND h : {top, a, b, owned})
        EXPECT_FALSE(IsWindow(h));
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& m : rec.Only({WM_DESTROY, WM_NCDESTROY}))
        order.emplace_back(m.window, m.msg);
    const std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY}, {a, WM_DESTROY},
        {b, WM_DESTROY},     {b, WM_NCDESTROY},     {a, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
}

// Handlers destroy their own window, or its parent, in the middle of a message. The calls must
// return normally and a nested destroy must be refused.
TEST_F(WindowTest, HandlerThatDestroysWindowsDuringDispatchIsSafe) {
    const HWND top = Popup(0, 0, 100, 100);
    const HWND child = Child(top, 0, 0, 10, 10);
    const HWND other = Child(top, 20, 0, 10, 10);
    std::vector<bool> again;
    rec.handlers[WM_USER] = [&](HWND h, UINT, WPARAM, LPARAM) {
        DestroyWindow(h);
        // The handle is dead by now, so the default procedure gives 0 and the sender receives 0 +
        // 5.
        return std::optional<LRESULT>{DefWindowProcA(h, WM_USER, 0, 0) + 5};
    };
    rec.handlers[WM_DESTROY] = [&](HWND h, UINT, WPARAM, LPARAM) {
        again.push_back(DestroyWindow(h));
        if (h == other)
            again.push_back(DestroyWindow(top)); // the parent is being destroyed already
        return std::nullopt;
    };
    EXPECT_EQ(SendMessageA(child, WM_USER, 0, 0), 5);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(IsWindow(top));
    // Handling the first posted message destroys the window, so the second has nowhere to go.
    PostMessageA(top, WM_USER, 0, 0);
    PostMessageA(top, WM_USER + 1, 0, 0); // dropped with its window
    ProcessPendingMessages();
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(other));
    EXPECT_EQ(rec.Count(WM_USER + 1), 0u);
    // One refusal for child, one for top, and two for other, which also tries its parent.
    EXPECT_EQ(again, (std::vector<bool>{false, false, false, false}));
}

// The parent's one pixel border puts its client origin at (101, 51), so the child at (10, 20)
// starts at (111, 71). The child's own border moves its client origin to (112, 72) and leaves 38 x
// 28 inside.
TEST_F(WindowTest, ChildCoordinatesFollowParentClientArea) {
    const HWND top =
        CreateWindowExA(0, "F", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 50, 300, 200, 0, &rec);
    const HWND child = Child(top, 10, 20, 40, 30, WS_VISIBLE | WS_BORDER);
    TRect r;
    ASSERT_TRUE(GetWindowRect(child, r));
    EXPECT_EQ(r, Bounds(111, 71, 40, 30));
    ASSERT_TRUE(GetClientRect(child, r));
    EXPECT_EQ(r, Rect(0, 0, 38, 28));
    TPoint p{0, 0};
    ClientToScreen(child, p);
    EXPECT_EQ(p, Point(112, 72));
    ScreenToClient(top, p);
    // Measured from the parent's client origin: 112 - 101 = 11 and 72 - 51 = 21.
    EXPECT_EQ(p, Point(11, 21));
    EXPECT_EQ(WindowFromPoint({112, 72}), child);
    // Column 151 is the first one past the child's exclusive right edge.
    EXPECT_EQ(WindowFromPoint({111 + 40, 72}), top);
    EXPECT_EQ(WindowFromPoint({5, 5}), 0u);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(WindowFromPoint({112, 72}), top);
}

TEST_F(WindowTest, SetParentMovesWindowBetweenParentsAndRefusesLoops) {
    const HWND a = Popup(0, 0, 100, 100);
    const HWND b = Popup(200, 0, 100, 100);
    const HWND c = Child(a, 5, 5, 10, 10);
    // Returns the previous parent. The child keeps its position relative to the parent, so (5, 5)
    // in a window at x 200 becomes (205, 5) on the screen.
    EXPECT_EQ(SetParent(c, b), a);
    EXPECT_EQ(ChildWindows(a), std::vector<HWND>{});
    EXPECT_EQ(ChildWindows(b), std::vector<HWND>{c});
    TRect r;
    GetWindowRect(c, r);
    EXPECT_EQ(r, Bounds(205, 5, 10, 10));
    // Accepting this would make a window its own ancestor. The call returns 0 and the tree stays
    // as it was.
    EXPECT_EQ(SetParent(b, c), 0u); // b is c's ancestor
    EXPECT_TRUE(IsChild(b, c));
    // The child goes with its new parent, which shows that the move was complete.
    DestroyWindow(b);
    EXPECT_FALSE(IsWindow(c));
}

TEST_F(WindowTest, StylesTextAndEnable) {
    const HWND h = Popup(0, 0, 50, 50, WS_VISIBLE | WS_CAPTION, WS_EX_TOOLWINDOW);
    // Masked to the bits under test, so other style bits do not matter.
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_VISIBLE),
              static_cast<LONG_PTR>(WS_POPUP | WS_CAPTION | WS_VISIBLE));
    EXPECT_EQ(GetWindowLongA(h, GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_TOOLWINDOW));
    EXPECT_TRUE(IsWindowVisible(h));
    SetWindowLongA(h, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    TRect r;
    GetClientRect(h, r);
    EXPECT_EQ(r, Rect(0, 0, 50, 50)); // the frame follows the style at once

    EXPECT_TRUE(SetWindowTextA(h, "Hello"));
    EXPECT_EQ(GetWindowTextA(h), "Hello");
    EXPECT_EQ(rec.Count(WM_SETTEXT, h), 1u);

    // The return value tells whether the window was disabled before the call: false at first, then
    // true twice.
    EXPECT_FALSE(EnableWindow(h, false));
    EXPECT_FALSE(IsWindowEnabled(h));
    EXPECT_TRUE(EnableWindow(h, false)); // no change, no message
    EXPECT_EQ(rec.Count(WM_ENABLE), 1u);
    EXPECT_TRUE(EnableWindow(h, true));
    EXPECT_TRUE(IsWindowEnabled(h));
}

// The child's own visible flag is set from the start, but it counts as visible only while its
// parent is visible too.
TEST_F(WindowTest, VisibilityOfChildFollowsAncestors) {
    const HWND top = Popup(0, 0, 100, 100, 0);
    const HWND child = Child(top, 0, 0, 10, 10);
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
    // ShowWindow returns the visibility before the call, so hiding a second time gives false.
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_FALSE(ShowWindow(child, SW_HIDE));
}

TEST_F(WindowTest, WindowPosFlagsCarryShowAndHideOnlyWhenVisibilityChanges) {
    const HWND h = Popup(0, 0, 50, 50, 0);
    std::vector<UINT> changed;
    rec.handlers[WM_WINDOWPOSCHANGED] = [&](HWND, UINT, WPARAM, LPARAM l) {
        changed.push_back(reinterpret_cast<WINDOWPOS*>(l)->flags);
        // The flags are noted and the message passes on to the default procedure.
        return std::nullopt;
    };
    rec.log.clear();
    ShowWindow(h, SW_SHOWNA);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(changed[0] & SWP_SHOWWINDOW);
    EXPECT_FALSE(changed[0] & SWP_HIDEWINDOW);
    ASSERT_EQ(rec.Only({WM_SHOWWINDOW}).size(), 1u);
    EXPECT_EQ(rec.Only({WM_SHOWWINDOW})[0].wParam, 1u);

    // The window is already visible, so the show flag is dropped. The move to (5, 5) is what still
    // makes this a change.
    SetWindowPos(h, 0, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_FALSE(changed[1] & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)); // already visible

    // The zero position and size are ignored because of the flags, so the window stays at (5, 5),
    // 50 x 50. The last call relies on that to change nothing.
    SetWindowPos(h, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_TRUE(changed[2] & SWP_HIDEWINDOW);
    EXPECT_FALSE(IsWindowVisible(h));

    // A call that changes nothing sends nothing.
    SetWindowPos(h, 0, 5, 5, 50, 50, SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_EQ(changed.size(), 3u);
}

// The WINDOWPOS can be edited before it takes effect. The requested 200 x 60 becomes 80 x 60, and
// WM_SIZE reports the altered width.
TEST_F(WindowTest, WindowPosChangingHandlerCanAlterTheChange) {
    const HWND h = Popup(0, 0, 50, 50);
    rec.handlers[WM_WINDOWPOSCHANGING] = [](HWND, UINT, WPARAM, LPARAM l) {
        auto* wp = reinterpret_cast<WINDOWPOS*>(l);
        wp->cx = std::min(wp->cx, 80);
        return std::optional<LRESULT>{0};
    };
    rec.log.clear();
    MoveWindow(h, 10, 10, 200, 60);
    TRect r;
    GetWindowRect(h, r);
    EXPECT_EQ(r, Bounds(10, 10, 80, 60));
    const auto sizes = rec.Only({WM_SIZE});
    ASSERT_EQ(sizes.size(), 1u);
    // Rebuilt from the log so that the size can be read through the message cracker.
    TMessage m{WM_SIZE, sizes[0].wParam, sizes[0].lParam, 0};
    EXPECT_EQ(TWMSize(m).SizeType(), SIZE_RESTORED);
    EXPECT_EQ(TWMSize(m).Width(), 80);
    EXPECT_EQ(TWMSize(m).Height(), 60);
    EXPECT_EQ(rec.Count(WM_MOVE), 1u);

    rec.log.clear();
    // A move without sizing gives WM_MOVE alone.
    SetWindowPos(h, 0, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(rec.Count(WM_MOVE), 1u);
    EXPECT_EQ(rec.Count(WM_SIZE), 0u);
}

// The list runs from front to back. A topmost window stays ahead of the normal ones whatever is
// raised, activated or created later.
TEST_F(WindowTest, ZOrderKeepsTopmostBandAboveOthers) {
    const HWND a = Popup(0, 0, 10, 10);
    const HWND b = Popup(0, 0, 10, 10);
    const HWND c = Popup(0, 0, 10, 10);
    EXPECT_EQ(TopLevelWindows(), (std::vector<HWND>{c, b, a}));

    // The position and size arguments differ from the window's own on purpose, as the flags must
    // make them ignored.
    SetWindowPos(a, HWND_TOPMOST, 3, 3, 7, 7, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(TopLevelWindows(), (std::vector<HWND>{a, c, b}));
    EXPECT_TRUE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
    TRect r;
    GetWindowRect(a, r);
    EXPECT_EQ(r, Bounds(0, 0, 10, 10)); // kept its rectangle

    // Raising a normal window keeps it below the band, and activation does the same.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(TopLevelWindows(), (std::vector<HWND>{a, b, c}));
    SetActiveWindow(b);
    SetActiveWindow(c);
    EXPECT_EQ(TopLevelWindows(), (std::vector<HWND>{a, c, b}));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(TopLevelWindows(), (std::vector<HWND>{a, b, c}));
    // Placed behind the last topmost window, which is the first place among the normal ones.
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // cannot go into the band
    EXPECT_EQ(TopLevelWindows(), (std::vector<HWND>{a, c, b}));
    // Leaving the band puts the window at the front of the normal ones, so the order stays and
    // just the style bit goes.
    SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(TopLevelWindows(), (std::vector<HWND>{a, c, b}));
    EXPECT_FALSE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_TOPMOST);

    const HWND t = Popup(0, 0, 10, 10, WS_VISIBLE, WS_EX_TOPMOST);
    const HWND d = Popup(0, 0, 10, 10);
    EXPECT_EQ(TopLevelWindows().front(), t);
    // Created after the topmost window, but still placed below it.
    EXPECT_EQ(TopLevelWindows()[1], d);
}

// Maximising covers the 1024 x 768 screen plus the 4 pixel frame on each side. Minimising does not
// forget that state, so the first restore returns to maximised and the second to the normal
// rectangle.
TEST_F(WindowTest, MinimiseMaximiseRestoreReportSizeTypes) {
    const HWND h = Popup(10, 10, 100, 80, WS_VISIBLE | WS_THICKFRAME);
    rec.log.clear();
    ShowWindow(h, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(h));
    TRect r;
    GetWindowRect(h, r);
    EXPECT_EQ(r, Rect(-4, -4, 1028, 772));
    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    // Minimised is not hidden: the window still counts as visible.
    EXPECT_TRUE(IsWindowVisible(h));
    ShowWindow(h, SW_RESTORE); // back to maximised
    EXPECT_TRUE(IsZoomed(h));
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(h));
    GetWindowRect(h, r);
    EXPECT_EQ(r, Bounds(10, 10, 100, 80));
    std::vector<WPARAM> types;
    for (const auto& m : rec.Only({WM_SIZE}))
        types.push_back(m.wParam);
    // One WM_SIZE for each of the four ShowWindow calls.
    EXPECT_EQ(types,
              (std::vector<WPARAM>{SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED}));
}

} // namespace
} // namespace kw::test
