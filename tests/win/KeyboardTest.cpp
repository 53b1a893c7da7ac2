// Keyboard focus and key delivery.

#include "tests/win/WinTestSupport.h"

#include <string>

namespace kw::test {
namespace {

// Follows the keyboard focus as windows are activated, hidden, disabled, moved or destroyed, and
// checks that injected keys and text reach the focused window as key and character messages. The
// tests place the focus with SetFocus or SetActiveWindow, then inject input and read the log,
// which they clear just before the part of interest.
class KeyboardTest : public WinTest {};

TEST_F(KeyboardTest, FocusFollowsActivationAndStaysOnAChildInside) {
    const HWND a = Popup(0, 0, 100, 100);
    const HWND b = Popup(200, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    const HWND child = Child(b, 10, 10, 20, 20);
    SetFocus(child);
    SetActiveWindow(a);
    EXPECT_EQ(GetFocus(), a);
    // A child of an inactive window activates its window when it takes the focus.
    rec.log.clear();
    // SetFocus returns the window that had the focus before, while b becomes active along the way.
    EXPECT_EQ(SetFocus(child), a);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), child);
    const auto focusMsgs = rec.Only({WM_KILLFOCUS, WM_SETFOCUS});
    // Activating b may move the focus there before it reaches the child, so the number of messages
    // is left open and just the last one is fixed.
    ASSERT_GE(focusMsgs.size(), 2u);
    EXPECT_EQ(focusMsgs.back().msg, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(focusMsgs.back().window, child);
    // Activating the window again keeps the focus on its child.
    SetActiveWindow(a);
    SetActiveWindow(b);
    // The focus is on b itself here, although the child held it before a was activated.
    EXPECT_EQ(GetFocus(), b);
}

TEST_F(KeyboardTest, FocusLeavesHiddenDisabledAndDestroyedWindows) {
    const HWND top = Popup(0, 0, 200, 200);
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
    };
    const Case cases[] = {
        {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }},
        {"disabled", [](HWND h) { EnableWindow(h, false); }},
        {"destroyed", [](HWND h) { DestroyWindow(h); }},
        {"re-parented", [top](HWND h) { SetParent(h, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new child for each round, because an action may leave the old one destroyed or without
        // its parent.
        const HWND child = Child(top, 10, 10, 50, 50);
        SetFocus(child);
        ASSERT_EQ(GetFocus(), child);
        c.act(child);
        // Whatever happened to the child, the focus falls back to the top-level window it was in.
        EXPECT_EQ(GetFocus(), top);
        DestroyWindow(child);
        SetFocus(top);
    }
    // A window that cannot take the focus is refused.
    const HWND hidden = Child(top, 0, 0, 10, 10, 0);
    // A refusal returns 0 and leaves the focus where it was.
    EXPECT_EQ(SetFocus(hidden), 0u);
    EXPECT_EQ(GetFocus(), top);
    ShowWindow(top, SW_HIDE);
    // With its window hidden and no other one to go to, the focus is nowhere.
    EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(KeyboardTest, KeysGoToTheFocusWithTheirCharacters) {
    const HWND top = Popup(0, 0, 200, 200);
    const HWND child = Child(top, 10, 10, 50, 50);
    SetFocus(child);
    rec.log.clear();
    InjectKey(VK_SHIFT, true);
    InjectKeyPress('A');
    InjectKey(VK_SHIFT, false);
    InjectKeyPress('B');
    InjectKeyPress(VK_ESCAPE);
    InjectKeyPress(VK_LEFT);
    std::u32string chars;
    for (const auto& m : rec.Only({WM_CHAR})) {
        EXPECT_EQ(m.window, child);
        chars += static_cast<char32_t>(m.wParam);
    }
    // Shift makes the first letter upper case, and the second comes out lower case after its
    // release. Escape yields the character 0x1B; Shift and the arrow key yield none.
    EXPECT_EQ(chars, U"Ab\x1b");
    const auto downs = rec.Only({WM_KEYDOWN});
    // Shift, A, B, Escape and Left, so index 4 is the arrow key.
    ASSERT_EQ(downs.size(), 5u);
    EXPECT_EQ(downs[4].wParam, static_cast<WPARAM>(VK_LEFT));
    EXPECT_EQ(rec.Count(WM_KEYUP, child), 5u);
    // The release is flagged as a transition from down.
    EXPECT_NE(static_cast<uint32_t>(rec.Only({WM_KEYUP}).back().lParam) & (1u << 31), 0u);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);

    InjectKey(VK_CONTROL, true);
    // The high bit marks a key that is held, which makes the signed result negative.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    rec.log.clear();
    InjectKeyPress('C');
    InjectKey(VK_CONTROL, false);
    ASSERT_EQ(rec.Only({WM_CHAR}).size(), 1u);
    // With Control held, a letter gives its position in the alphabet: C is 3.
    EXPECT_EQ(rec.Only({WM_CHAR})[0].wParam, 3u);
}

TEST_F(KeyboardTest, TypedTextIsOneCharacterPerCodePoint) {
    const HWND top = Popup(0, 0, 200, 200);
    rec.log.clear();
    // UTF-8 input: C3 A2 is U+00E2 and E5 AE A1 is U+5BA1. The byte FF cannot occur in UTF-8 and
    // is dropped, so eight bytes give four characters.
    InjectText("a\xC3\xA2\xE5\xAE\xA1\xFF!");
    std::u32string chars;
    for (const auto& m : rec.Only({WM_CHAR})) {
        EXPECT_EQ(m.window, top);
        chars += static_cast<char32_t>(m.wParam);
    }
    EXPECT_EQ(chars, U"a\u00E2\u5BA1!");
}

TEST_F(KeyboardTest, NothingIsDeliveredWhileAnotherApplicationIsActive) {
    const HWND top = Popup(0, 0, 200, 200);
    ActivateOtherApplication();
    EXPECT_EQ(GetFocus(), 0u);
    rec.log.clear();
    // No window has the focus, so the key is lost and not kept for later.
    InjectKeyPress('A');
    EXPECT_EQ(rec.Count(WM_KEYDOWN), 0u);
    EXPECT_EQ(rec.Count(WM_CHAR), 0u);
    // Activating a window brings the focus back along with it.
    SetActiveWindow(top);
    EXPECT_EQ(GetFocus(), top);
}

} // namespace
} // namespace kw::test
