// Keyboard navigation on the real X11 desktop, with keys pressed through XTest: the focus
// a form gives back after another program or its own floating bar had the X focus, a Tab
// walk through a panel, and a bar moved to another edge by keys alone.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Edit.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/runtime/kwDockBr.h"
#include "x11/X11FormSupport.h"

#ifdef KW_HAVE_X11

#include <X11/keysym.h>

namespace kw::test {
namespace {

class X11KeyboardNavigationTest : public X11FormTest {
  protected:
    void SetUp() override {
        X11FormTest::SetUp();
        if (!presenter)
            return;
        first = NewEdit(form, 10, 60);
        panel = new TPanel(form);
        panel->SetBounds(10, 100, 300, 100);
        panel->SetParent(form);
        second = NewEdit(panel, 10, 10);
        third = NewEdit(panel, 10, 50);
        ShowForm();
        bar = new TkwDockBar(form);
        bar->SetParent(form);
        for (int i = 0; i < 3; ++i) {
            auto* b = new TSpeedButton(form);
            b->SetLeft(i * 25);
            b->SetParent(bar);
        }
        bar->HandleNeeded();
        ProcessPendingMessages();
        Pump(50);
    }
    TEdit* NewEdit(TWinControl* parent, int left, int top) {
        auto* e = new TEdit(form);
        e->SetBounds(left, top, 150, 21);
        e->SetParent(parent);
        return e;
    }
    void ClickAt(TPoint p) {
        user->Move(p.X, p.Y);
        user->Button(true);
        user->Button(false);
        Pump(40);
    }
    // The form's window manager activation: the X focus put on its window.
    void FocusForm() {
        XSetInputFocus(user->d, X(form->WindowHandle()), RevertToParent, CurrentTime);
        XFlush(user->d);
    }

    TEdit* first = nullptr;
    TPanel* panel = nullptr;
    TEdit* second = nullptr;
    TEdit* third = nullptr;
    TkwDockBar* bar = nullptr;
};

TEST_F(X11KeyboardNavigationTest, TheFocusComesBackAfterAnotherProgramAndAFloatingBar) {
    ClickAt(third->ClientToScreen(TPoint{20, 10}));
    ASSERT_TRUE(PumpUntil([&] { return third->Focused(); }));

    // Another program takes the X focus; the window manager gives it back to the form.
    const ::Window other = user->FocusOtherWindow(700, 500);
    ASSERT_TRUE(PumpUntil([&] { return !IsApplicationActive(); }));
    FocusForm();
    EXPECT_TRUE(PumpUntil([&] { return IsApplicationActive() && third->Focused(); }));
    XDestroyWindow(user->d, other);
    XFlush(user->d);

    // The form's own floating bar is used, then the form's free area is clicked.
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    const HWND floating = bar->DockForm()->WindowHandle();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(floating); }));
    const TRect fr = [&] {
        TRect r;
        GetWindowRect(floating, r);
        return r;
    }();
    ClickAt({fr.Left + fr.Width() / 2, fr.Bottom - 4});
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == floating; }));
    ClickAt(form->ClientToScreen(TPoint{350, 250}));
    EXPECT_TRUE(PumpUntil([&] { return third->Focused(); }));
    Press(XK_k);
    EXPECT_EQ(third->Text(), "k") << "typing goes where the focus came back to";
}

TEST_F(X11KeyboardNavigationTest, TabWalksIntoAndOutOfThePanel) {
    first->SetFocus();
    std::string walk;
    auto at = [&] {
        return first->Focused() ? "1" : second->Focused() ? "2" : third->Focused() ? "3" : "?";
    };
    for (int i = 0; i < 3; ++i) {
        Press(XK_Tab);
        walk += at();
    }
    Press(XK_Tab, {XK_Shift_L});
    walk += at();
    EXPECT_EQ(walk, "2313");
}

TEST_F(X11KeyboardNavigationTest, F6AndAKeyboardMoveDockTheBarOnTheLeft) {
    first->SetFocus();
    Press(XK_F6);
    ASSERT_TRUE(PumpUntil([&] { return bar->Focused(); }));
    Press(XK_m, {XK_Control_L, XK_Shift_L});
    EXPECT_TRUE(bar->KeyboardMoving());
    Press(XK_Left);
    Press(XK_Left);
    Press(XK_Return);
    EXPECT_EQ(bar->Dock(), dkLeft);
    EXPECT_FALSE(gDragging);
    EXPECT_TRUE(PumpUntil([&] { return bar->Focused(); }));
    Press(XK_F6);
    EXPECT_TRUE(PumpUntil([&] { return first->Focused(); }));
}

} // namespace
} // namespace kw::test

#endif
