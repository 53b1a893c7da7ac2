#pragma once
// Keyboard focus, virtual-key codes and the state of the keys.

#include "kwdock/win/Types.h"

namespace kw {

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '0').
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12; // Alt
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_APPS = 0x5D; // the context-menu key

// The window that receives keyboard input. Giving the focus to a window of an inactive
// top-level window activates that window first. WM_KILLFOCUS (WParam: the window that gets
// it) reaches the old holder, then WM_SETFOCUS (WParam: the old holder) the new one.
// SetFocus(0) takes the focus away; a window that is hidden, disabled or destroyed cannot
// take it (the answer is then 0 and nothing changes). Gives the previous holder.
HWND SetFocus(HWND window);
HWND GetFocus();

// The state of a key: the high bit (0x8000, a negative value) is set while it is down.
short GetKeyState(int virtualKey);

// The character a key press gives with the present Shift and Ctrl state, as the
// platform's message translation does (letters, digits, space, Backspace, Tab, Enter,
// Escape; Ctrl with a letter gives its control code); 0 for keys without one.
char32_t KeyToChar(UINT virtualKey);

} // namespace kw
