// Painting: invalidation and WM_PAINT, device contexts and their clipping, the screen
// overlay and DrawFocusRect.

#include "WinTestSupport.h"

namespace kw::test {
namespace {

// Checks what is repainted, and where drawing ends up, by reading pixels and recorded update
// rectangles. PaintSolid gives windows flat colours and notes each paint in painted;
// ProcessPendingMessages then delivers the queued paints, so pixels are read after it. Device
// contexts are examined for their surface, origin and clip. Drawing on the screen context goes
// into an overlay that ComposeScreen and ScreenPixel lay over the windows, and drawing the same
// focus rectangle twice has to leave no trace there.
class PaintTest : public WinTest {
  protected:
    // Paints the whole client area of every window in its own colour.
    void PaintSolid(std::map<HWND, uint32_t> colours) {
        // The colours are captured by value because the handler runs long after this call has
        // returned and its argument is gone.
        rec.handlers[WM_PAINT] = [this, colours](HWND h, UINT, WPARAM, LPARAM) {
            PAINTSTRUCT ps;
            BeginPaint(h, ps);
            // BeginPaint fills in rcPaint, so the rectangle can be recorded only after it.
            painted.emplace_back(h, ps.rcPaint);
            if (DeviceContext* dc = GetDeviceContext(ps.hdc)) {
                auto it = colours.find(h);
                // Filling the clip and not the whole surface keeps the colour within the area
                // being painted. A window missing from the map gets a colour of its own, so it
                // stands out.
                dc->surface->Fill(dc->clip, it == colours.end() ? 0x123456 : it->second);
            }
            EndPaint(h, ps);
            // Returning a value marks the message as handled, so the default painting does not
            // cover the colour.
            return LRESULT{0};
        };
    }
    // Window and update rectangle in the order of painting; tests clear it between steps.
    std::vector<std::pair<HWND, TRect>> painted;
};

TEST_F(PaintTest, InvalidatedAreaIsPaintedWithItsUpdateRectangleParentsFirst) {
    const HWND top = Popup(50, 50, 200, 100);
    const HWND child = Child(top, 20, 10, 40, 30);
    PaintSolid({{top, 0x0000FF}, {child, 0x00FF00}});
    ProcessPendingMessages();
    EXPECT_EQ(painted, (std::vector<std::pair<HWND, TRect>>{{top, Rect(0, 0, 200, 100)},
                                                            {child, Rect(0, 0, 40, 30)}}));
    EXPECT_EQ(ScreenPixel(55, 55), 0x0000FFu);
    // The child starts at (50 + 20, 50 + 10) = (70, 60) on the screen, so this point is inside it
    // while (55, 55) is on the parent.
    EXPECT_EQ(ScreenPixel(75, 65), 0x00FF00u);

    painted.clear();
    TRect r = Rect(0, 0, 30, 20);
    InvalidateRect(top, &r, false);
    TRect update;
    EXPECT_TRUE(GetUpdateRect(top, update));
    EXPECT_EQ(update, r);
    ProcessPendingMessages();
    // The child under the area is painted again after its parent, for the overlap only.
    EXPECT_EQ(painted,
              (std::vector<std::pair<HWND, TRect>>{{top, r}, {child, Rect(0, 0, 10, 10)}}));
    EXPECT_EQ(ScreenPixel(75, 65), 0x00FF00u);
    // Painting validated the area, so nothing is left to update.
    EXPECT_FALSE(GetUpdateRect(top, update));
}

TEST_F(PaintTest, ResizingATopLevelWindowRepaintsItsFrameAndWhatCameIntoView) {
    const HWND top = Popup(10, 10, 100, 80, WS_VISIBLE | WS_BORDER);
    const HWND inside = Child(top, 20, 10, 40, 30);
    // It starts at 90 and the client is 98 wide, so just its first 8 columns are visible at first.
    const HWND cut = Child(top, 90, 0, 30, 20); // reaches past the client's right edge
    PaintSolid({{top, 0x0000FF}, {inside, 0x00FF00}, {cut, 0xFF0000}});
    ProcessPendingMessages();
    using Paints = std::vector<std::pair<HWND, TRect>>;

    painted.clear();
    // A starting count, because creating the window has already painted the frame.
    const std::size_t frames = rec.Count(WM_NCPAINT, top);
    MoveWindow(top, 10, 10, 120, 80); // client 98 x 78 becomes 118 x 78
    ProcessPendingMessages();
    // The strip that came into view, and the cut child's part of it.
    EXPECT_EQ(painted, (Paints{{top, Rect(98, 0, 118, 78)}, {cut, Rect(8, 0, 28, 20)}}));
    // The frame is painted once, although the size changed by a single edge.
    EXPECT_EQ(rec.Count(WM_NCPAINT, top), frames + 1);

    painted.clear();
    MoveWindow(top, 10, 10, 120, 90);
    ProcessPendingMessages();
    // Ten more rows come into view at the bottom. Both children end above them and are not painted
    // again.
    EXPECT_EQ(painted, (Paints{{top, Rect(0, 78, 118, 88)}}));

    painted.clear();
    MoveWindow(top, 10, 10, 90, 70); // nothing of the client comes into view
    ProcessPendingMessages();
    EXPECT_TRUE(painted.empty());
    // Three resizes give three frame paints, including the last one, which painted no client area
    // at all.
    EXPECT_EQ(rec.Count(WM_NCPAINT, top), frames + 3);

    // What stayed plus what was repainted is what painting everything gives.
    const Surface after = ComposeScreen();
    // Forces a complete repaint of client and frame. An equal picture then proves that the partial
    // repaints left no stale pixels.
    InvalidateRect(top, nullptr, true);
    InvalidateFrame(top);
    ProcessPendingMessages();
    EXPECT_EQ(ComposeScreen(), after);
}

TEST_F(PaintTest, HidingAChildRepaintsTheParentBelowIt) {
    const HWND top = Popup(0, 0, 100, 100);
    const HWND child = Child(top, 10, 10, 20, 20);
    PaintSolid({{top, 0x0000FF}, {child, 0x00FF00}});
    ProcessPendingMessages();
    EXPECT_EQ(ScreenPixel(15, 15), 0x00FF00u);
    ShowWindow(child, SW_HIDE);
    ProcessPendingMessages();
    EXPECT_EQ(ScreenPixel(15, 15), 0x0000FFu);
    ShowWindow(child, SW_SHOWNA);
    // The move happens before anything is painted, so the old place must show the parent and the
    // new place the child after one round of messages.
    MoveWindow(child, 50, 50, 20, 20);
    ProcessPendingMessages();
    EXPECT_EQ(ScreenPixel(15, 15), 0x0000FFu);
    EXPECT_EQ(ScreenPixel(55, 55), 0x00FF00u);
}

TEST_F(PaintTest, ChildContextsClipToTheirAncestorsClientAreas) {
    const HWND top =
        CreateWindowExA(0, "F", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 10, 100, 100, 0, &rec);
    const HWND panel = Child(top, 40, 40, 30, 30);
    const HWND inner = Child(panel, 20, 20, 50, 50); // sticks out of the panel
    HDC dc = GetDC(inner);
    DeviceContext* c = GetDeviceContext(dc);
    ASSERT_NE(c, nullptr);
    // A child has no surface of its own; it draws into that of its top-level window.
    EXPECT_EQ(c->surface, WindowSurface(top));
    EXPECT_EQ(c->origin, Point(1 + 40 + 20, 1 + 40 + 20)); // surface position of client (0, 0)
    // The panel covers 41 to 70 on the surface. The inner window starts at 61 and would reach 110,
    // so the panel cuts it off at 71.
    EXPECT_EQ(c->clip, Rect(61, 61, 71, 71));
    EXPECT_EQ(c->window, inner);
    EXPECT_EQ(ReleaseDC(inner, dc), 1);
    EXPECT_EQ(GetDeviceContext(dc), nullptr);

    HDC wdc = GetWindowDC(top);
    // A window context includes the border, so its clip starts at the outer corner.
    EXPECT_EQ(GetDeviceContext(wdc)->clip, Rect(0, 0, 100, 100));
    ReleaseDC(top, wdc);
    ShowWindow(panel, SW_HIDE);
    dc = GetDC(inner);
    // The inner window was not hidden itself. A hidden ancestor is enough to empty its clip, but
    // the context is still handed out.
    EXPECT_TRUE(IsRectEmpty(GetDeviceContext(dc)->clip));
    ReleaseDC(inner, dc);
}

TEST_F(PaintTest, ContextsOfADestroyedWindowAreReleased) {
    const HWND top = Popup(0, 0, 50, 50);
    HDC dc = GetDC(top);
    DestroyWindow(top);
    EXPECT_EQ(GetDeviceContext(dc), nullptr);
    // The context went with its window, so there is nothing left to release and the result is 0.
    EXPECT_EQ(ReleaseDC(top, dc), 0);
}

TEST_F(PaintTest, ScreenContextDrawsInTheOverlayAboveEveryWindow) {
    const HWND low = Popup(0, 0, 100, 100);
    const HWND high = Popup(50, 50, 100, 100, WS_VISIBLE, WS_EX_TOPMOST);
    PaintSolid({{low, 0x0000FF}, {high, 0x00FF00}});
    ProcessPendingMessages();
    const Surface before = ComposeScreen();
    EXPECT_EQ(before.Pixel(20, 20), 0x0000FFu);
    EXPECT_EQ(before.Pixel(60, 60), 0x00FF00u);
    EXPECT_EQ(before.Pixel(500, 500), GetSysColor(COLOR_BACKGROUND));

    HDC screen = GetDC(0);
    ASSERT_TRUE(GetDeviceContext(screen)->screenOverlay);
    const TRect r = Rect(40, 40, 80, 70); // across both windows and the desktop
    DrawFocusRect(screen, r);
    // The outline has 2 * 40 + 2 * 30 - 4 = 136 pixels, the corners counted once.
    EXPECT_EQ(OverlayChangedPixels(), 68u); // every other pixel of the 136-pixel outline
    const Surface drawn = ComposeScreen();
    // Pixels whose x + y is even are inverted: 40 + 40 is, 41 + 40 is not.
    EXPECT_EQ(drawn.Pixel(40, 40), 0x0000FFu ^ 0xFFFFFFu);
    EXPECT_EQ(drawn.Pixel(41, 40), 0x0000FFu);
    EXPECT_EQ(drawn.Pixel(60, 40), 0x0000FFu ^ 0xFFFFFFu);
    // Row 69 is the bottom line of the rectangle, since 70 is exclusive.
    EXPECT_EQ(drawn.Pixel(61, 69), 0x00FF00u ^ 0xFFFFFFu); // over the topmost window too
    EXPECT_EQ(ScreenPixel(61, 69), drawn.Pixel(61, 69));
    // Inverting the same pixels again restores them, which is how a drag outline is removed
    // without repainting any window.
    DrawFocusRect(screen, r);
    ReleaseDC(0, screen);
    EXPECT_EQ(OverlayChangedPixels(), 0u);
    EXPECT_EQ(ComposeScreen(), before);
}

TEST_F(PaintTest, NestedFocusRectsDrawnTwiceRestoreEveryPixel) {
    // The thick outline of a drag: three nested rectangles, one pixel apart, then again.
    const HWND w = Popup(0, 0, 60, 60);
    PaintSolid({{w, 0x808080}});
    ProcessPendingMessages();
    const Surface before = ComposeScreen();
    HDC screen = GetDC(0);
    for (int pass = 0; pass < 2; ++pass) {
        // An odd width and an even height put opposite edges on different parities.
        TRect r = Rect(10, 10, 51, 52);
        for (int i = 0; i < 3; ++i) {
            DrawFocusRect(screen, r);
            InflateRect(r, -1, -1);
        }
        // Without this check, a DrawFocusRect that drew nothing would pass the final comparison.
        if (pass == 0) {
            EXPECT_GT(OverlayChangedPixels(), 100u);
        }
    }
    // Degenerate outlines: a line and a single pixel.
    DrawFocusRect(screen, Rect(5, 5, 6, 30));
    DrawFocusRect(screen, Rect(2, 2, 3, 3));
    // The line runs through x = 5 and y = 5 to 29, where the 13 odd rows make x + y even. The
    // single pixel (2, 2) adds one.
    EXPECT_EQ(OverlayChangedPixels(), 13u + 1u);
    DrawFocusRect(screen, Rect(5, 5, 6, 30));
    DrawFocusRect(screen, Rect(2, 2, 3, 3));
    ReleaseDC(0, screen);
    EXPECT_EQ(ComposeScreen(), before);
}

TEST_F(PaintTest, FocusRectsReachingOffTheScreenInvertOnlyTheirVisiblePart) {
    // Outlines across each edge of the 1024 x 768 screen, around it, and far past it.
    const TRect cases[] = {
        Rect(-20, -30, 40, 50),       Rect(1000, 700, 1100, 800),   Rect(-5, 100, 2000, 101),
        Rect(-1, -1, 1025, 769),      Rect(-50000, 10, 50000, 600), Rect(1023, 767, 1024, 768),
        Rect(-300000, -300000, 5, 5), Rect(2000, 10, 3000, 20),
    };
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    for (const TRect& r : cases) {
        SCOPED_TRACE(testing::Message()
                     << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom);
        // The overlay outlives the context, so the outline of the previous case has to go first.
        ClearScreenOverlay();
        HDC screen = GetDC(0);
        DrawFocusRect(screen, r);
        ReleaseDC(0, screen);
        // Every other pixel of the outline, where it lies on the screen.
        std::size_t expected = 0;
        // The bounds are clamped to the screen, so even the rectangle 100000 pixels wide costs no
        // more than one pass over the screen.
        for (int y = std::max(0, r.Top); y < std::min(height, r.Bottom); ++y)
            for (int x = std::max(0, r.Left); x < std::min(width, r.Right); ++x) {
                const bool outline =
                    x == r.Left || x == r.Right - 1 || y == r.Top || y == r.Bottom - 1;
                // The pattern is fixed to screen coordinates and not to the corner of the
                // rectangle, so clipping does not shift it.
                const bool inverted = outline && (x + y) % 2 == 0;
                expected += inverted;
                if (outline) {
                    // No window exists in this test, so a pixel that differs from the desktop
                    // colour must have been inverted.
                    ASSERT_EQ(ScreenPixel(x, y) != GetSysColor(COLOR_BACKGROUND), inverted)
                        << "at " << x << ", " << y;
                }
            }
        // Catches pixels changed away from the outline, which the loop does not look at. For the
        // rectangle around the screen all edges lie outside, so 0 is expected.
        EXPECT_EQ(OverlayChangedPixels(), expected);
    }
}

TEST_F(PaintTest, EraseAndDefaultPaintingFillWithTheWindowColour) {
    SetSysColor(COLOR_WINDOW, 0x112233);
    const HWND w = Popup(0, 0, 20, 20);
    ProcessPendingMessages();
    EXPECT_EQ(ScreenPixel(5, 5), 0x112233u);
    const auto erase = rec.Only({WM_ERASEBKGND});
    // One erase and one paint are enough to show a new window, and no handler is set here, so the
    // colour comes from the default handling.
    ASSERT_EQ(erase.size(), 1u);
    EXPECT_EQ(rec.Count(WM_PAINT, w), 1u);
    ProcessPendingMessages();
    EXPECT_EQ(rec.Count(WM_PAINT, w), 1u); // validated, not painted again
}

TEST_F(PaintTest, HiddenAndMinimisedWindowsAreNotPaintedUntilShown) {
    const HWND w = Popup(0, 0, 20, 20, 0);
    ProcessPendingMessages();
    EXPECT_EQ(rec.Count(WM_PAINT, w), 0u);
    // Shows the window without activating it; the paint it could not get while hidden arrives now.
    ShowWindow(w, SW_SHOWNA);
    ProcessPendingMessages();
    EXPECT_EQ(rec.Count(WM_PAINT, w), 1u);
    ShowWindow(w, SW_MINIMIZE);
    // Invalidating a minimised window causes no paint until it is restored.
    InvalidateRect(w, nullptr, true);
    ProcessPendingMessages();
    EXPECT_EQ(rec.Count(WM_PAINT, w), 1u);
    ShowWindow(w, SW_RESTORE);
    ProcessPendingMessages();
    // Restoring brings exactly one paint, although the window was invalidated in the meantime as
    // well.
    EXPECT_EQ(rec.Count(WM_PAINT, w), 2u);
}

} // namespace
} // namespace kw::test
