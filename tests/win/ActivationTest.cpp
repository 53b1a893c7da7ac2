// Activation: the message exchange, its LParams, WM_ACTIVATEAPP and activation by a press.

#include "WinTestSupport.h"

namespace kw::test {
namespace {

// Checks who gets told what when the active window changes. The tests switch activation through
// SetActiveWindow, injected clicks, ShowWindow and a simulated other application, then compare
// what the windows logged in rec with the expected messages in their exact order. Exchange reduces
// that log to the activation messages and empties it, so one call covers what happened since the
// previous clear. Queries such as GetActiveWindow and GetForegroundWindow then confirm that the
// resulting state agrees with the messages.
class ActivationTest : public WinTest {
  protected:
    // Flattens the log to tuples so that a whole sequence, order and parameters included, is
    // compared by one assertion, and an extra message fails it as surely as a missing one.
    std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>> Exchange() {
        std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>> out;
        for (const auto& m : rec.Only({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}))
            out.emplace_back(m.window, m.msg, m.wParam, m.lParam);
        // The whole log goes, not just the three messages returned, so counts of other messages
        // have to be taken before Exchange is called.
        rec.log.clear();
        return out;
    }
};

// The messages to the losing window carry the gainer in lParam, and those to the gainer carry the
// loser.
TEST_F(ActivationTest, LoserThenGainerEachNamingTheOther) {
    const HWND a = Popup(0, 0, 100, 100);
    const HWND b = Popup(200, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), b); // showing activates
    // Creating the two popups already exchanged activation messages, which must not mix with those
    // of the call below.
    rec.log.clear();
    EXPECT_EQ(SetActiveWindow(a), b);
    using E = std::tuple<HWND, UINT, WPARAM, LPARAM>;
    const LPARAM la = static_cast<LPARAM>(a);
    const LPARAM lb = static_cast<LPARAM>(b);
    // The loser b hears both of its messages before a hears its first. No WM_ACTIVATEAPP appears
    // because the activation stays inside this application.
    EXPECT_EQ(Exchange(), (std::vector<E>{{b, WM_NCACTIVATE, 0, la},
                                          {b, WM_ACTIVATE, WA_INACTIVE, la},
                                          {a, WM_NCACTIVATE, 1, lb},
                                          {a, WM_ACTIVATE, WA_ACTIVE, lb}}));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_TRUE(IsCaptionDrawnActive(a));
    EXPECT_FALSE(IsCaptionDrawnActive(b));
    // Activating the window that is already active sends nothing.
    SetActiveWindow(a);
    EXPECT_TRUE(Exchange().empty());
    // The caption shows what the last WM_NCACTIVATE said, whoever sent it.
    SendMessageA(b, WM_NCACTIVATE, 1, 0);
    // The drawn state is kept apart from the real activation: b looks active now although no
    // activation call was made for it.
    EXPECT_TRUE(IsCaptionDrawnActive(b));
    DestroyWindow(b);
    // A destroyed handle reads as inactive, even though b was last drawn active.
    EXPECT_FALSE(IsCaptionDrawnActive(b));
}

TEST_F(ActivationTest, PressActivatesTopLevelWindowOfTheChildHit) {
    const HWND a = Popup(0, 0, 100, 100);
    const HWND b = Popup(200, 0, 100, 100);
    const HWND child = Child(a, 10, 10, 20, 20);
    rec.log.clear();
    // The child covers 10 to 29 on both axes, so (15, 15) hits it and not the bare area of a.
    InjectClick(15, 15);
    // Counted for the child alone, and before Exchange empties the log.
    EXPECT_EQ(rec.Count(WM_MOUSEACTIVATE, child), 1u);
    EXPECT_EQ(rec.Count(WM_LBUTTONDOWN, child), 1u);
    using E = std::tuple<HWND, UINT, WPARAM, LPARAM>;
    const LPARAM la = static_cast<LPARAM>(a);
    const LPARAM lb = static_cast<LPARAM>(b);
    // The same sequence as with SetActiveWindow, except that the gainer gets WA_CLICKACTIVE in
    // place of WA_ACTIVE.
    EXPECT_EQ(Exchange(), (std::vector<E>{{b, WM_NCACTIVATE, 0, la},
                                          {b, WM_ACTIVATE, WA_INACTIVE, la},
                                          {a, WM_NCACTIVATE, 1, lb},
                                          {a, WM_ACTIVATE, WA_CLICKACTIVE, lb}}));
    EXPECT_EQ(GetActiveWindow(), a);
    // b was created later and lay on top; the press also raises a to the front.
    EXPECT_EQ(TopLevelWindows().front(), a);
}

TEST_F(ActivationTest, MouseActivateAnswerCanRefuseAndEat) {
    const HWND a = Popup(0, 0, 100, 100);
    const HWND b = Popup(200, 0, 100, 100);
    // This answer does two things: it refuses the activation and swallows the press.
    rec.handlers[WM_MOUSEACTIVATE] = [](HWND, UINT, WPARAM, LPARAM) { return MA_NOACTIVATEANDEAT; };
    InjectClick(10, 10);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(rec.Count(WM_LBUTTONDOWN, a), 0u);
    // The press is eaten but its release is not, so a window can get a button-up without a
    // button-down.
    EXPECT_EQ(rec.Count(WM_LBUTTONUP, a), 1u);
}

TEST_F(ActivationTest, OtherApplicationTakesAndGivesBackActivation) {
    const HWND a = Popup(0, 0, 100, 100);
    // Style 0 leaves b hidden, so it does not take the activation from a but still counts as a
    // top-level window.
    const HWND b = Popup(200, 0, 100, 100, 0);
    // WM_ACTIVATEAPP goes to every top-level window, hidden ones too, in z-order.
    ASSERT_EQ(TopLevelWindows(), (std::vector<HWND>{b, a}));
    rec.log.clear();
    ActivateOtherApplication();
    using E = std::tuple<HWND, UINT, WPARAM, LPARAM>;
    // The other application owns the gaining window, so lParam is 0. The window messages come
    // first, then WM_ACTIVATEAPP for b and a.
    EXPECT_EQ(Exchange(), (std::vector<E>{{a, WM_NCACTIVATE, 0, 0},
                                          {a, WM_ACTIVATE, WA_INACTIVE, 0},
                                          {b, WM_ACTIVATEAPP, 0, 0},
                                          {a, WM_ACTIVATEAPP, 0, 0}}));
    EXPECT_FALSE(IsApplicationActive());
    EXPECT_EQ(GetForegroundWindow(), 0u);
    EXPECT_EQ(GetActiveWindow(), 0u);
    InjectClick(10, 10);
    // On the way back the order turns round: the application messages precede the window messages.
    // lParam is 0 because no window here lost the activation.
    EXPECT_EQ(Exchange(), (std::vector<E>{{b, WM_ACTIVATEAPP, 1, 0},
                                          {a, WM_ACTIVATEAPP, 1, 0},
                                          {a, WM_NCACTIVATE, 1, 0},
                                          {a, WM_ACTIVATE, WA_CLICKACTIVE, 0}}));
    EXPECT_TRUE(IsApplicationActive());
}

TEST_F(ActivationTest, HidingOrMinimisingTheActiveWindowPassesActivationOn) {
    const HWND a = Popup(0, 0, 100, 100);
    // Topmost, so it lies above a in the z-order and would be the next choice if its style did not
    // rule it out.
    const HWND tool = Popup(0, 0, 50, 50, WS_VISIBLE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    const HWND b = Popup(200, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), b);
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), a); // tool windows are passed over
    ShowWindow(a, SW_MINIMIZE);
    // b is hidden, a is minimised and the tool window is passed over, which leaves no window to
    // activate.
    EXPECT_EQ(GetActiveWindow(), 0u);
    // The last WM_NCACTIVATE told a that it lost, so no window was told afterwards that it gained.
    EXPECT_EQ(rec.Only({WM_NCACTIVATE}).back().window, a);
    EXPECT_EQ(rec.Only({WM_NCACTIVATE}).back().wParam, 0u);
    ShowWindow(a, SW_RESTORE);
    EXPECT_EQ(GetActiveWindow(), a);
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), 0u);
    // The tool window still exists, so the 0 above comes from skipping it and not from an empty
    // window list.
    EXPECT_TRUE(IsWindow(tool));
}

TEST_F(ActivationTest, HandlerThatSendsTheExchangeBackDoesNotLoop) {
    // Like a floating window that forwards its title-bar state to its form, guarded by a
    // flag, while the form stays drawn active when it loses to its floating window.
    SetSysColor(COLOR_ACTIVECAPTION, 0x0000FF);
    // Two different colours let a single caption pixel show which state was drawn.
    SetSysColor(COLOR_INACTIVECAPTION, 0x00FF00);
    const HWND form =
        CreateWindowExA(0, "Form", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 100, 0, &rec);
    const HWND floating = Popup(200, 0, 50, 50, WS_VISIBLE | WS_CAPTION, WS_EX_TOOLWINDOW);
    bool inForward = false;
    rec.handlers[WM_NCACTIVATE] = [&](HWND h, UINT, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        // Forwards the state to form; the flag stops a message that reaches floating meanwhile
        // from being forwarded again.
        if (h == floating && !inForward) {
            inForward = true;
            // If form is the other party, it is sent 1 whether floating gains or loses. With
            // another application taking over, l is 0, so w = 0 passes through and form is drawn
            // inactive.
            SendMessageA(form, WM_NCACTIVATE, static_cast<HWND>(l) == form ? 1 : w, l);
            inForward = false;
        }
        // When form loses to floating, its 0 is turned into 1 before the default procedure draws
        // the caption.
        const bool keep = h == form && static_cast<HWND>(l) == floating;
        return DefWindowProcA(h, WM_NCACTIVATE, keep ? 1 : w, l);
    };
    SetActiveWindow(form);
    SetActiveWindow(floating);
    EXPECT_EQ(GetActiveWindow(), floating);
    TRect formCaption, floatCaption;
    GetCaptionRect(form, formCaption);
    GetCaptionRect(floating, floatCaption);
    // Both captions show the active colour although floating alone is the active window.
    EXPECT_EQ(ScreenPixel(formCaption.Left + 1, formCaption.Top + 1), 0x0000FFu);
    EXPECT_EQ(ScreenPixel(floatCaption.Left + 1, floatCaption.Top + 1), 0x0000FFu);
    ActivateOtherApplication();
    // lParam is 0 now, so neither exception in the handler applies and both captions turn
    // inactive.
    EXPECT_EQ(ScreenPixel(formCaption.Left + 1, formCaption.Top + 1), 0x00FF00u);
    EXPECT_EQ(ScreenPixel(floatCaption.Left + 1, floatCaption.Top + 1), 0x00FF00u);
}

} // namespace
} // namespace kw::test
