#pragma once
// Keyboard focus, virtual-key codes and the state of the keys.

#include "kwdock/win/Types.h"

namespace kw {

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '0'); the
// OEM keys are named by what they carry on a US keyboard, and other layouts give the key
// that carries the same sign the same code.
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_CLEAR = 0x0C; // keypad 5 without Num Lock
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12; // Alt
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14; // Caps Lock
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
inline constexpr UINT VK_SELECT = 0x29;
inline constexpr UINT VK_PRINT = 0x2A;
inline constexpr UINT VK_EXECUTE = 0x2B;
inline constexpr UINT VK_SNAPSHOT = 0x2C; // Print Screen
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_HELP = 0x2F;
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_RWIN = 0x5C;
inline constexpr UINT VK_APPS = 0x5D; // the context-menu key
inline constexpr UINT VK_SLEEP = 0x5F;
inline constexpr UINT VK_NUMPAD0 = 0x60; // .. VK_NUMPAD9 = 0x69
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SEPARATOR = 0x6C;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70; // .. VK_F24 = 0x87
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F24 = 0x87;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
inline constexpr UINT VK_OEM_1 = 0xBA;      // ; :
inline constexpr UINT VK_OEM_PLUS = 0xBB;   // = +
inline constexpr UINT VK_OEM_COMMA = 0xBC;  // , <
inline constexpr UINT VK_OEM_MINUS = 0xBD;  // - _
inline constexpr UINT VK_OEM_PERIOD = 0xBE; // . >
inline constexpr UINT VK_OEM_2 = 0xBF;      // / ?
inline constexpr UINT VK_OEM_3 = 0xC0;      // ` ~
inline constexpr UINT VK_OEM_4 = 0xDB;      // [ {
inline constexpr UINT VK_OEM_5 = 0xDC;      // \ |
inline constexpr UINT VK_OEM_6 = 0xDD;      // ] }
inline constexpr UINT VK_OEM_7 = 0xDE;      // ' "
inline constexpr UINT VK_OEM_8 = 0xDF;
inline constexpr UINT VK_OEM_102 = 0xE2; // the extra key of 102-key keyboards, < > on most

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
