// The mouse wheel: WM_MOUSEWHEEL with the turn and the key flags to the window under the
// pointer, handed on to the parent by the default procedure, and not to a disabled window.

#include "WinTestSupport.h"

namespace kw::test {
namespace {

class MouseWheelTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        top = Popup(100, 100, 200, 150, WS_VISIBLE | WS_CAPTION, WS_EX_TOOLWINDOW, true);
        child = Child(top, 10, 10, 50, 40, WS_VISIBLE, true);
        ProcessPendingMessages();
        rec.log.clear();
    }
    HWND top = 0;
    HWND child = 0;
};

TEST_F(MouseWheelTest, TheWindowUnderThePointerThenItsParent) {
    TPoint p{5, 6};
    ClientToScreen(child, p);
    InjectMouseMove(p.X, p.Y);
    rec.log.clear();
    InjectMouseWheel(-WHEEL_DELTA);
    auto m = rec.Only({WM_MOUSEWHEEL});
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].window, child);
    EXPECT_EQ(m[1].window, top);
    EXPECT_EQ(static_cast<int16_t>(static_cast<uint16_t>(m[0].wParam >> 16)), -WHEEL_DELTA);
    EXPECT_EQ(m[0].wParam & 0xFFFF, 0u);
    EXPECT_EQ(m[0].lParam, MakePointLParam(p.X, p.Y)); // screen coordinates
    // A window that takes it keeps it from its parent; the buttons held are in the flags.
    rec.handlers[WM_MOUSEWHEEL] = [&](HWND h, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == child)
            return 1;
        return std::nullopt;
    };
    rec.log.clear();
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseWheel(2 * WHEEL_DELTA);
    InjectMouseButton(MouseButton::Left, false);
    m = rec.Only({WM_MOUSEWHEEL});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(static_cast<int16_t>(static_cast<uint16_t>(m[0].wParam >> 16)), 2 * WHEEL_DELTA);
    EXPECT_EQ(m[0].wParam & 0xFFFF, static_cast<WPARAM>(MK_LBUTTON));
    // Disabled: nothing.
    rec.handlers.clear();
    EnableWindow(top, false);
    rec.log.clear();
    InjectMouseWheel(WHEEL_DELTA);
    EXPECT_EQ(rec.Count(WM_MOUSEWHEEL), 0u);
}

} // namespace
} // namespace kw::test
