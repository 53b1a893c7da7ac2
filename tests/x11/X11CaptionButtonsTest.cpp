// The form's caption buttons on the real X11 desktop, clicked through XTest: minimise
// iconifies the X11 window, maximise fills the work area and restore brings the window
// back, as does a double-click on the caption.

#include "kwdock/win/Input.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Messages.h"
#include "x11/X11FormSupport.h"

#ifdef KW_HAVE_X11

namespace kw::test {
namespace {

class X11CaptionButtonsTest : public X11FormTest {
  protected:
    void SetUp() override {
        X11FormTest::SetUp();
        if (presenter)
            ShowForm();
    }
    HWND Form() const { return form->WindowHandle(); }
    TRect WindowSystemRect() const {
        TRect r;
        GetWindowRect(Form(), r);
        return r;
    }
    void ClickAt(TPoint p, int clicks = 1) {
        user->Move(p.X, p.Y);
        ASSERT_TRUE(PumpUntil([&] {
            TPoint now;
            GetCursorPos(now);
            return now == p;
        }));
        for (int i = 0; i < clicks; ++i) {
            user->Button(true);
            user->Button(false);
        }
        Pump(60);
    }
    TPoint Centre(LRESULT button) const {
        TRect box;
        EXPECT_TRUE(GetCaptionButtonRect(Form(), button, box));
        return {box.Left + box.Width() / 2, box.Top + box.Height() / 2};
    }
    // The X11 window where the window system has the form, and shown.
    bool ServerAgrees() const {
        return Viewable(Form()) && user->Geometry(X(Form())) == WindowSystemRect();
    }
};

TEST_F(X11CaptionButtonsTest, MinimiseAndMaximiseButtonsWorkWithTheMouse) {
    const TRect normal = WindowSystemRect();
    ClickAt(Centre(HTMAXBUTTON));
    EXPECT_TRUE(IsZoomed(Form()));
    TRect area = GetWorkArea();
    InflateRect(area, GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
    EXPECT_EQ(WindowSystemRect(), area) << "the work area, the borders just outside";
    EXPECT_TRUE(PumpUntil([&] { return ServerAgrees(); }));

    ClickAt(Centre(HTMAXBUTTON)); // restore, in the same place
    EXPECT_FALSE(IsZoomed(Form()));
    EXPECT_EQ(WindowSystemRect(), normal);
    EXPECT_TRUE(PumpUntil([&] { return ServerAgrees(); }));

    ClickAt(Centre(HTMINBUTTON));
    EXPECT_TRUE(IsIconic(Form()));
    EXPECT_TRUE(PumpUntil([&] { return user->MapState(X(Form())) == IsUnmapped; }));
    if (presenter->WindowManagerRunning()) {
        // The window manager was asked to iconify it: it says so in WM_STATE.
        EXPECT_TRUE(PumpUntil([&] {
            const std::vector<Atom> state = user->Atoms(X(Form()), "WM_STATE");
            return !state.empty() && state[0] == IconicState;
        }));
    }
    SendMessageA(Form(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(PumpUntil([&] { return ServerAgrees(); }));
    EXPECT_EQ(WindowSystemRect(), normal);
}

TEST_F(X11CaptionButtonsTest, ADoubleClickOnTheCaptionTogglesMaximise) {
    const TRect normal = WindowSystemRect();
    TRect caption;
    ASSERT_TRUE(GetCaptionRect(Form(), caption));
    ClickAt({caption.Left + 40, caption.Top + caption.Height() / 2}, 2);
    EXPECT_TRUE(IsZoomed(Form()));
    EXPECT_TRUE(PumpUntil([&] { return ServerAgrees(); }));
    ASSERT_TRUE(GetCaptionRect(Form(), caption));
    ClickAt({caption.Left + 40, caption.Top + caption.Height() / 2}, 2);
    EXPECT_FALSE(IsZoomed(Form()));
    EXPECT_EQ(WindowSystemRect(), normal);
    EXPECT_TRUE(PumpUntil([&] { return ServerAgrees(); }));
}

} // namespace
} // namespace kw::test

#endif
