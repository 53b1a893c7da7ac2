#pragma once
// Painting: invalidation, WM_PAINT and device contexts for a window's client area, its
// whole window and the screen.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Types.h"

namespace kw {

// Adds a client rectangle (null: the whole client area) to the window's update
// rectangle; visible children under it are invalidated too, since painting the parent
// covers them. WM_PAINT follows when pending messages are processed.
bool InvalidateRect(HWND window, const TRect* rect, bool erase);
bool ValidateRect(HWND window, const TRect* rect);
bool GetUpdateRect(HWND window, TRect& rect);
// Redraws the frame (WM_NCPAINT) at the next drain.
bool InvalidateFrame(HWND window);
// Sends WM_NCPAINT and WM_PAINT now for whatever is pending on the window.
bool UpdateWindow(HWND window);

// Sends WM_ERASEBKGND when erasing was asked for, clears the update rectangle and gives a
// client context clipped to it.
HDC BeginPaint(HWND window, PAINTSTRUCT& ps);
bool EndPaint(HWND window, const PAINTSTRUCT& ps);

// A child's contexts draw into its top-level window's surface, clipped to its client area
// (or window rectangle) and to its ancestors' client areas; a hidden child's clip is
// empty. GetDC(0) gives the screen context, which draws into the overlay over every window.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// Inverts every other pixel of the one-pixel outline of `rect` (context coordinates,
// clipped), so drawing the same rectangle twice restores every pixel.
bool DrawFocusRect(HDC dc, const TRect& rect);

} // namespace kw
