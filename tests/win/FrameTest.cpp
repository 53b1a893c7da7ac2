// Non-client frames: sizes from styles and metrics, hit testing and painting.

#include "WinTestSupport.h"

namespace kw::test {
namespace {

using FrameTest = WinTest;

// One style combination with the total width and height its frame should take, both sides
// together. A sizing frame with a small caption, for example, takes 2 * 6 + 13 = 25 pixels of
// height.
struct FrameCase {
    DWORD style;
    DWORD ex;
    int extraX; // in units of the metrics, computed in the test
    int extraY;
};

// Each case is measured twice: inwards, as the difference between a real window and its client
// area, and outwards, by growing a client rectangle with AdjustWindowRectEx. Both must agree, or a
// window sized for a wanted client area would come out wrong.
TEST_F(FrameTest, FrameSizesFollowStylesAndMetrics) {
    // Odd metric values so that no two sums coincide by chance.
    SetSystemMetric(SM_CXFRAME, 5);
    SetSystemMetric(SM_CYFRAME, 6);
    SetSystemMetric(SM_CXDLGFRAME, 2);
    SetSystemMetric(SM_CYDLGFRAME, 3);
    SetSystemMetric(SM_CYSMCAPTION, 13);
    SetSystemMetric(SM_CYCAPTION, 21);
    // WS_THICKFRAME takes the sizing metrics even next to WS_CAPTION; a caption or WS_DLGFRAME
    // without it takes the dialog metrics, and a plain border takes one pixel a side.
    // WS_EX_TOOLWINDOW swaps the caption height of 21 for the small one of 13.
    const FrameCase cases[] = {
        {WS_POPUP | WS_THICKFRAME | WS_CAPTION, WS_EX_TOOLWINDOW, 2 * 5, 2 * 6 + 13},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 2 * 2, 2 * 3 + 13},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 2 * 2, 2 * 3 + 21},
        {WS_POPUP | WS_THICKFRAME, 0, 2 * 5, 2 * 6},
        {WS_POPUP | WS_DLGFRAME, 0, 2 * 2, 2 * 3},
        {WS_POPUP | WS_BORDER, 0, 2, 2},
        {WS_POPUP, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Prints the styles in hex, so that a failure names its row in the table.
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.ex);
        const HWND h = CreateWindowExA(c.ex, "F", "", c.style, 0, 0, 200, 150, 0, &rec);
        TRect client;
        GetClientRect(h, client);
        EXPECT_EQ(200 - client.Width(), c.extraX);
        EXPECT_EQ(150 - client.Height(), c.extraY);
        TRect adjusted = Rect(0, 0, 100, 100);
        AdjustWindowRectEx(adjusted, c.style, false, c.ex);
        // The rectangle may grow to the left and upwards too, so its size is compared and not its
        // edges.
        EXPECT_EQ(adjusted.Width() - 100, c.extraX);
        EXPECT_EQ(adjusted.Height() - 100, c.extraY);
    }
}

TEST_F(FrameTest, DefaultHitTestCodes) {
    // Default metrics: frame 4, small caption 15; window 100 x 80 at (100, 100).
    const HWND h = Popup(100, 100, 100, 80, WS_VISIBLE | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU,
                         WS_EX_TOOLWINDOW);
    TRect close;
    // The close box position is asked for and not written down, because the case table needs a
    // point inside it.
    ASSERT_TRUE(GetCloseBoxRect(h, close));
    struct Case {
        int x, y;
        LRESULT hit;
    };
    // Left and top edges belong to the window, right and bottom edges do not: 199 is the last
    // column inside and 200 is outside. The frame takes rows 100 to 103 and the caption rows 104
    // to 118, so y = 110 is caption. Where two edges meet, the corner code wins.
    const Case cases[] = {
        {150, 150, HTCLIENT},     {120, 110, HTCAPTION},     {close.Left, close.Top, HTCLOSE},
        {101, 150, HTLEFT},       {198, 150, HTRIGHT},       {150, 101, HTTOP},
        {150, 178, HTBOTTOM},     {100, 100, HTTOPLEFT},     {199, 100, HTTOPRIGHT},
        {100, 179, HTBOTTOMLEFT}, {199, 179, HTBOTTOMRIGHT}, {99, 150, HTNOWHERE},
        {200, 150, HTNOWHERE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MakePointLParam(c.x, c.y)), c.hit);
    }
    const HWND dlg = Popup(300, 100, 100, 80, WS_VISIBLE | WS_CAPTION, WS_EX_TOOLWINDOW);
    // Without WS_THICKFRAME the edge cannot be dragged and answers HTBORDER, not HTLEFT.
    EXPECT_EQ(SendMessageA(dlg, WM_NCHITTEST, 0, MakePointLParam(301, 150)), HTBORDER);
    EXPECT_EQ(SendMessageA(dlg, WM_NCHITTEST, 0, MakePointLParam(350, 110)), HTCAPTION);
    // No WS_SYSMENU, hence no close box.
    EXPECT_FALSE(GetCloseBoxRect(dlg, close));
}

TEST_F(FrameTest, CaptionIsPaintedInActiveOrInactiveColoursWithItsText) {
    std::vector<std::pair<std::string, uint32_t>> texts;
    // The hook receives the caption text in place of a real text drawer, so the test can check
    // string and colour without depending on a font.
    SetCaptionTextPainter(
        [&](HDC dc, const TRect&, const std::string& text, uint32_t rgb, bool small) {
            EXPECT_NE(GetDeviceContext(dc), nullptr);
            EXPECT_TRUE(small);
            texts.emplace_back(text, rgb);
        });
    SetSysColor(COLOR_ACTIVECAPTION, 0x0000FF);
    SetSysColor(COLOR_INACTIVECAPTION, 0x00FF00);
    const HWND a = CreateWindowExA(WS_EX_TOOLWINDOW, "F", "Tools",
                                   WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 60, 0, &rec);
    ProcessPendingMessages();
    TRect cap;
    ASSERT_TRUE(GetCaptionRect(a, cap));
    // The dialog frame is 3 pixels here: 10 + 3 = 13 at the left and top, 110 - 3 = 107 at the
    // right. The small caption of 15 ends at 13 + 15 = 28.
    EXPECT_EQ(cap, Rect(13, 13, 107, 28));
    EXPECT_EQ(ScreenPixel(cap.Left + 1, cap.Top + 1), 0x0000FFu);
    ASSERT_FALSE(texts.empty());
    // The last entry is compared, so it does not matter how often the caption was painted before.
    EXPECT_EQ(texts.back(), std::make_pair(std::string("Tools"), GetSysColor(COLOR_CAPTIONTEXT)));

    SendMessageA(a, WM_NCACTIVATE, 0, 0); // drawn at once, not at the next drain
    // Read without processing messages in between, which would hide a repaint that had merely been
    // queued.
    EXPECT_EQ(ScreenPixel(cap.Left + 1, cap.Top + 1), 0x00FF00u);
    EXPECT_EQ(texts.back().second, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    // The dialog frame: a light outer edge, a highlight, then the face colour.
    EXPECT_EQ(ScreenPixel(10, 40), GetSysColor(COLOR_3DLIGHT));
    // Row 40 lies below the caption, so these points cross the side frame: column 12 is the
    // innermost of the left three.
    EXPECT_EQ(ScreenPixel(12, 40), GetSysColor(COLOR_BTNFACE));
    // Column 109 is the last one of the window, 10 + 100 - 1.
    EXPECT_EQ(ScreenPixel(109, 40), GetSysColor(COLOR_3DDKSHADOW));
}

} // namespace
} // namespace kw::test
