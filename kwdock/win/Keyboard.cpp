// Keyboard input: the focus, the key state and the delivery of key messages.

#include "kwdock/win/Keyboard.h"

#include "kwdock/core/Utf8.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

namespace kw {

using detail::Find;
using detail::S;
using detail::WindowRecord;

namespace {

// Keeps the keyboard focus and key state in the shared S() record and turns injected keys and text
// into messages. Focus changes pass through MoveFocus, apart from ResetKeyboard, which clears
// focus and keys without messages. Key messages go to the window KeyTarget picks at that moment,
// and a press may be followed by WM_CHAR messages. Handlers can move the focus or destroy windows
// during a send, so targets are checked again afterwards.
bool CanTakeFocus(const WindowRecord& w) {
    if (w.destroying || !detail::ReallyVisible(w))
        return false;
    for (const WindowRecord* r = &w; r; r = r->parent ? Find(r->parent) : nullptr)
        if (r->style & WS_DISABLED)
            return false;
    return true;
}

// Moves the focus without activating anything.
void MoveFocus(HWND to) {
    auto& s = S();
    const HWND old = s.focus;
    if (old == to)
        return;
    // Set before either message, so both handlers see the new holder through GetFocus.
    s.focus = to;
    if (old && IsWindow(old))
        SendMessageA(old, WM_KILLFOCUS, to, 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; then the intended holder is not
    // told it has it.
    if (to && s.focus == to && IsWindow(to))
        SendMessageA(to, WM_SETFOCUS, old, 0);
}

// Where key messages go: the focus, else the active window; nothing while another
// application is active.
HWND KeyTarget() {
    auto& s = S();
    if (!s.appActive)
        return 0;
    // A focus holder that is hidden or disabled gets no keys; they fall back to the active window.
    if (const WindowRecord* f = Find(s.focus); f && CanTakeFocus(*f))
        return s.focus;
    if (const WindowRecord* a = Find(s.active); a && !a->destroying)
        return s.active;
    return 0;
}

// The key code fills bits 16 to 23. Releasing 'A' (0x41) after a press gives 0xC0410001: count 1,
// bit 30 for was down, bit 31 for release.
LPARAM KeyLParam(UINT vk, bool down, bool wasDown) {
    uint32_t l = 1; // repeat count
    l |= (vk & 0xFF) << 16;
    if (wasDown)
        l |= 1u << 30;
    if (!down)
        l |= 1u << 31;
    return static_cast<LPARAM>(l);
}

} // namespace

namespace detail {

// Acts only when h or a window inside it holds the focus. The focus passes to the top-level
// window, or to none if that is h itself or cannot take it.
void FocusLeaving(HWND h) {
    auto& s = S();
    if (!s.focus || (s.focus != h && !IsChild(h, s.focus)))
        return;
    HWND next = 0;
    if (const WindowRecord* top = TopLevelOf(h); top && top->handle != h && CanTakeFocus(*top))
        next = top->handle;
    MoveFocus(next);
}

void ResetKeyboard() {
    S().focus = 0;
    S().keyDown = {};
}

} // namespace detail

HWND SetFocus(HWND h) {
    auto& s = S();
    // Read before activation, so the answer is the holder at the time of the call even if
    // activating moves the focus.
    const HWND old = s.focus;
    if (h == 0) {
        MoveFocus(0);
        return old;
    }
    const WindowRecord* w = Find(h);
    if (!w || !CanTakeFocus(*w))
        return 0;
    const WindowRecord* top = detail::TopLevelOf(h);
    if (top && (s.active != top->handle || !s.appActive)) {
        detail::Activate(top->handle, WA_ACTIVE);
        // Activation runs handlers that may destroy, hide or disable the window, so the earlier
        // record is not relied on.
        w = Find(h);
        if (!w || !CanTakeFocus(*w))
            return 0;
    }
    MoveFocus(h);
    return old;
}

HWND GetFocus() {
    return S().focus;
}

short GetKeyState(int vk) {
    if (vk < 0 || vk > 255)
        return 0;
    return S().keyDown[static_cast<std::size_t>(vk)] ? static_cast<short>(0x8000) : 0;
}

char32_t KeyToChar(UINT vk) {
    const auto& keys = S().keyDown;
    const bool shift = keys[VK_SHIFT];
    const bool ctrl = keys[VK_CONTROL];
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl wins over Shift: Ctrl+C gives 'C' - 'A' + 1 = 3. Caps Lock is not consulted.
        if (ctrl)
            return vk - 'A' + 1;
        return shift ? vk : vk - 'A' + 'a';
    }
    if (ctrl)
        return 0;
    if (vk >= '0' && vk <= '9')
        return vk;
    switch (vk) {
    case VK_SPACE:
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        return vk;
    default:
        return 0;
    }
}

namespace {

// A key going down or up; on a press, the characters it typed follow it (none while Alt is
// down): KeyToChar's when `typed` is null.
void DeliverKey(UINT vk, bool down, const std::string* typed) {
    auto& s = S();
    const std::size_t index = vk & 0xFF;
    const bool wasDown = s.keyDown[index];
    // Code 0 stands for text without a key: no state changes and no key message goes out, but its
    // characters are still sent. Storing the state first makes Alt's own press a WM_SYSKEYDOWN.
    if (vk)
        s.keyDown[index] = down;
    if (const HWND target = KeyTarget()) {
        const bool alt = s.keyDown[VK_MENU];
        const UINT msg =
            alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        if (vk)
            SendMessageA(target, msg, vk, KeyLParam(vk, down, wasDown));
        // The key message may have destroyed the target, so it is checked before characters
        // follow.
        if (down && !alt && IsWindow(target)) {
            if (!typed) {
                if (const char32_t c = KeyToChar(vk))
                    SendMessageA(target, WM_CHAR, c, KeyLParam(vk, true, wasDown));
            } else {
                std::size_t i = 0;
                while (i < typed->size() && IsWindow(target)) {
                    uint32_t c = static_cast<unsigned char>((*typed)[i]);
                    const std::size_t length = c < 0x80 ? 1 : ReadUtf8(*typed, i, c);
                    // A length of 0 marks unreadable bytes: one byte is skipped without a message,
                    // and reading resumes at the next.
                    i += length ? length : 1;
                    if (length)
                        SendMessageA(target, WM_CHAR, c, KeyLParam(vk, true, wasDown));
                }
            }
        }
    }
    ProcessPendingMessages();
}

} // namespace

void InjectKey(UINT vk, bool down) {
    DeliverKey(vk, down, nullptr);
}

void InjectKeyWithText(UINT vk, bool down, const std::string& typed) {
    DeliverKey(vk, down, &typed);
}

void InjectKeyPress(UINT vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
}

// Sends characters only; no key goes down or up and the key state stays as it was.
void InjectText(const std::string& utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a character.
        const int extra = b < 0x80         ? 0
                          : (b >> 5) == 6  ? 1
                          : (b >> 4) == 14 ? 2
                          : (b >> 3) == 30 ? 3
                                           : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
            ++i; // not a lead byte, or cut short: skipped
            continue;
        }
        // The mask keeps the lead byte's payload. For C3 A9, extra is 1, 0xC3 & 0x1F is 3, and (3
        // << 6) | 0x29 gives 0xE9.
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80)
                valid = false;
            c = (c << 6) | (cb & 0x3F);
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (!valid)
            continue;
        // Looked up anew for each character, since handling the previous one may have moved the
        // focus.
        if (const HWND target = KeyTarget())
            SendMessageA(target, WM_CHAR, c, 1);
        ProcessPendingMessages();
    }
}

} // namespace kw
