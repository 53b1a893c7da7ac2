#pragma once
// Notifications between controls, numbered from CM_BASE above the window system's own
// messages. They travel through Perform like any message and reach Dispatch.

#include "kwdock/win/Types.h"

namespace kw {

inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_ACTIVATE = CM_BASE + 0;
inline constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 2;
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 3;
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 4;
inline constexpr UINT CM_CURSORCHANGED = CM_BASE + 5;
inline constexpr UINT CM_CTL3DCHANGED = CM_BASE + 6;
inline constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 7;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 8;
inline constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
inline constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 10;
inline constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 11;
inline constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 12;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 13;
inline constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 14;
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 15;
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 16;
inline constexpr UINT CM_CONTROLCHANGE = CM_BASE + 17; // WParam: the control, LParam: inserted
inline constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 18;
inline constexpr UINT CM_BORDERCHANGED = CM_BASE + 19;
inline constexpr UINT CM_RECREATEWND = CM_BASE + 20;
// Keyboard navigation. A form offers a key it does not use itself (Enter, Escape, Tab) to
// its controls as CM_DIALOGKEY and an access key (Alt+letter, or a letter where no control
// takes characters) as CM_DIALOGCHAR: WParam the virtual key or character, LParam the key
// data; a control that acts on it sets Result to 1 and the offer ends.
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 21;
inline constexpr UINT CM_DIALOGCHAR = CM_BASE + 22;
// A control asks for a key that the form would otherwise take (arrows, Tab): Result 1 keeps it.
inline constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 23;
// The focus entered or left a control (raising OnEnter / OnExit).
inline constexpr UINT CM_ENTER = CM_BASE + 24;
inline constexpr UINT CM_EXIT = CM_BASE + 25;
// Sent to a form when the focused control inside it changes; LParam is the new control.
inline constexpr UINT CM_FOCUSCHANGED = CM_BASE + 26;

} // namespace kw
