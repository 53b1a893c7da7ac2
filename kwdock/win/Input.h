#pragma once
// Mouse capture, the pointer position and the cursor.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Types.h"

namespace kw {

// While a window holds the capture every mouse message goes to it as a client message.
// Changing or releasing the capture sends WM_CAPTURECHANGED to the old holder.
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();

// The pointer position in screen coordinates. SetCursorPos moves it without delivering input.
bool GetCursorPos(TPoint& point);
bool SetCursorPos(int x, int y);

// Standard cursors (their handles are their identifiers) and cursors of one's own.
inline constexpr HCURSOR IDC_ARROW = 32512;
inline constexpr HCURSOR IDC_IBEAM = 32513;
inline constexpr HCURSOR IDC_WAIT = 32514;
inline constexpr HCURSOR IDC_CROSS = 32515;
inline constexpr HCURSOR IDC_UPARROW = 32516;
inline constexpr HCURSOR IDC_SIZENWSE = 32642;
inline constexpr HCURSOR IDC_SIZENESW = 32643;
inline constexpr HCURSOR IDC_SIZEWE = 32644;
inline constexpr HCURSOR IDC_SIZENS = 32645;
inline constexpr HCURSOR IDC_SIZEALL = 32646;
inline constexpr HCURSOR IDC_NO = 32648;
inline constexpr HCURSOR IDC_HAND = 32649;
HCURSOR LoadCursorA(HCURSOR standardId);
// A new cursor handle, distinct from every other (never reused).
HCURSOR CreateCursorHandle();

// The cursor shown; SetCursor gives the previous one. The default handling of
// WM_SETCURSOR sets the arrow in client areas and sizing cursors on sizing borders.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

} // namespace kw
