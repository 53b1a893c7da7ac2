/*
 * Tests what reaches a window's surface and the composed screen. The fixture resets the shared
 * window system around each test, creates real windows and counts pixels of one exact colour in
 * them. The overlay tests draw on the screen context in XOR mode and compare the paint layer, the
 * outlines and their combination with the composed desktop. Contexts taken with GetDC are released
 * in the same test, after the canvas on them has ended.
 */
#include "GfxTestUtil.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/CaptionText.h"
#include "kwdock/gfx/PngCodec.h"
#include "kwdock/gfx/Screenshot.h"
#include "kwdock/win/ScreenOverlay.h"
#include "kwdock/win/Win.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kw {
namespace {

class ScreenTest : public ::testing::Test {
  protected:
    // The window system is shared by the whole process. TearDown runs even when an assertion ends
    // a test early, so windows left open there do not reach the next test.
    void SetUp() override { ResetWindowSystem(); }
    void TearDown() override { ResetWindowSystem(); }

    HWND MakeWindow(const std::string& caption, DWORD exStyle = 0) {
        const HWND h =
            CreateWindowExA(exStyle, "GfxTest", caption, WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20,
                            30, 220, 90, 0, nullptr);
        // Messages still queued for the new window are handled here, so callers read its surface
        // after them.
        ProcessPendingMessages();
        return h;
    }

    // Pixels of exactly `rgb` inside r (window coordinates) and how far right they reach.
    static std::pair<int, int> Count(const Surface& s, const TRect& r, uint32_t rgb) {
        // `right` starts at the left edge, so a rectangle without a match reports a reach of zero
        // width.
        int count = 0, right = r.Left;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if ((s.Pixel(x, y) & 0xFFFFFF) == rgb) {
                    ++count;
                    // The reach is exclusive: a match at x = 9 gives 10.
                    right = std::max(right, x + 1);
                }
        return {count, right};
    }

    // The caption left of its close box, in window coordinates.
    static TRect CaptionInWindow(HWND h) {
        TRect caption, close, window;
        EXPECT_TRUE(GetCaptionRect(h, caption));
        EXPECT_TRUE(GetCloseBoxRect(h, close));
        GetWindowRect(h, window);
        // Cutting at the close box keeps pixels of its glyph from being counted as text.
        caption.Right = close.Left;
        // The rectangles come in screen coordinates, while a surface starts at the window's own
        // corner. With the window at (20, 30), screen point (25, 34) becomes (5, 4).
        OffsetRect(caption, -window.Left, -window.Top);
        return caption;
    }
};

TEST_F(ScreenTest, CaptionTextIsDrawnOnlyWithThePainterInstalled) {
    const uint32_t text = GetSysColor(COLOR_CAPTIONTEXT);
    const HWND plain = MakeWindow("Dock bar");
    // Zero also proves that the bare caption has no pixel in the text colour, without which the
    // counts below would mean nothing.
    EXPECT_EQ(Count(*WindowSurface(plain), CaptionInWindow(plain), text).first, 0);
    DestroyWindow(plain);

    InstallCaptionTextPainter();
    const HWND normal = MakeWindow("Dock bar");
    const HWND tool = MakeWindow("Dock bar", WS_EX_TOOLWINDOW);
    const TRect nc = CaptionInWindow(normal), tc = CaptionInWindow(tool);
    // The later window is active; the first one shows the inactive text colour.
    const auto [normalPixels, normalRight] =
        Count(*WindowSurface(normal), nc, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    const auto [toolPixels, toolRight] = Count(*WindowSurface(tool), tc, text);
    EXPECT_GT(normalPixels, 20);
    EXPECT_GT(toolPixels, 10);
    // The tool window's smaller font gives shorter text.
    EXPECT_LT(toolRight - tc.Left, normalRight - nc.Left);
}

TEST_F(ScreenTest, CaptionTextStaysInsideItsRectangle) {
    // The surface starts as all zeros, so a nonzero pixel outside the rectangle can only come from
    // the text.
    Surface s(40, 20, 0);
    const HDC dc = CreateSurfaceDC(&s);
    PaintCaptionText(dc, Rect(5, 4, 30, 16), "A very long caption indeed", 0xFFFFFF, false);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (!PtInRect(Rect(5, 4, 30, 16), {x, y})) {
                EXPECT_EQ(s.Pixel(x, y), 0u) << x << "," << y;
            }
    // Guards against passing because nothing was drawn at all.
    EXPECT_GT(Count(s, Rect(5, 4, 30, 16), 0xFFFFFF).first, 5);
    DeleteDC(dc);
}

TEST_F(ScreenTest, PaintingOnTheScreenIsItsOwnLayerUnderTheOutlines) {
    // The result is dropped on purpose: changes recorded before this point must not mix with those
    // of the line below.
    TakeScreenOverlayChanges();
    const HDC screen = GetDC(0);
    {
        TCanvas canvas(screen);
        canvas.Pen().SetMode(pmXor);
        canvas.Pen().SetColor(clWhite);
        canvas.MoveTo(0, 40);
        // The end point is not drawn, so the last pixel is x = 299, the one looked for in the
        // changes.
        canvas.LineTo(300, 40);
    }
    const std::vector<TRect> changes = TakeScreenOverlayChanges();
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [](const TRect& r) {
        return PtInRect(r, {299, 40});
    }));
    // An outline across the line: where both invert, the screen shows neither.
    DrawFocusRect(screen, Rect(100, 40, 200, 60));
    ReleaseDC(0, screen);
    // The paint layer holds the line alone. At (100, 59) only the outline passes, and it is kept
    // apart, so this layer stays 0 there.
    EXPECT_EQ(ScreenOverlayPaint().Pixel(100, 40), 0xFFFFFFu);
    EXPECT_EQ(ScreenOverlayPaint().Pixel(100, 59), 0u);
    ASSERT_EQ(ScreenOutlines().size(), 1u);
    // The outline is dotted: (100, 40) and (101, 59) are dots, (101, 40) is a gap. On the dot two
    // inversions cancel to 0, in the gap the line's 0xFFFFFF remains.
    EXPECT_EQ(ScreenOverlay().Pixel(100, 40), 0u);
    EXPECT_EQ(ScreenOverlay().Pixel(101, 40), 0xFFFFFFu);
    EXPECT_EQ(ScreenOverlay().Pixel(101, 59), 0xFFFFFFu);
    EXPECT_EQ(ScreenPixel(100, 40), GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(ComposeScreen().Pixel(101, 59), GetSysColor(COLOR_BACKGROUND) ^ 0xFFFFFFu);
}

TEST_F(ScreenTest, WindowAndScreenPngFilesHoldWhatIsShown) {
    test::TempDir dir;
    InstallCaptionTextPainter();
    const HWND h = MakeWindow("Saved");
    SaveWindowPng(h, dir.File("window.png"));
    // PNG is lossless, so the comparison can be exact.
    EXPECT_EQ(LoadPng(dir.File("window.png")).pixels, *WindowSurface(h));

    // The screen context draws into the overlay, which the composed screen shows on top.
    const Surface before = ComposeScreen();
    const HDC screen = GetDC(0);
    DrawFocusRect(screen, Rect(25, 35, 120, 70));
    {
        TCanvas canvas(screen);
        canvas.Pen().SetMode(pmXor);
        canvas.Pen().SetColor(clWhite);
        canvas.MoveTo(0, 5);
        canvas.LineTo(300, 5);
    }
    SaveScreenPng(dir.File("screen.png"));
    const Surface shot = LoadPng(dir.File("screen.png")).pixels;
    EXPECT_EQ(shot, ComposeScreen());
    EXPECT_NE(shot, before);
    EXPECT_NE(shot.Pixel(25, 35), before.Pixel(25, 35));
    // y = 5 lies above both the window, whose top is 30, and the outline, so only the line has
    // inverted this pixel.
    EXPECT_EQ(shot.Pixel(10, 5), before.Pixel(10, 5) ^ 0xFFFFFF);
    // Drawing the same focus rectangle again inverts its dots back and so removes it.
    DrawFocusRect(screen, Rect(25, 35, 120, 70));
    ReleaseDC(0, screen);
    EXPECT_NE(ComposeScreen(), before); // the XOR line is still there

    EXPECT_THROW(SaveWindowPng(0xBAD, dir.File("none.png")), EInvalidOperation);
    DestroyWindow(h);
    // A handle that was valid once must be refused like one that never was.
    EXPECT_THROW(SaveWindowPng(h, dir.File("gone.png")), EInvalidOperation);
}

} // namespace
} // namespace kw
