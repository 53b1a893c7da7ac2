#pragma once
// Windows: creation and destruction, the parent/child tree, geometry, visibility,
// z-order, state, text, messages and activation. One thread; handles are never reused.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/Types.h"
#include "kwdock/win/WindowProcedure.h"

#include <string>

namespace kw {

// Creates a window and sends it WM_CREATE (answering -1 there destroys it again and gives
// 0), then WM_SIZE and WM_MOVE; WS_VISIBLE then shows it (a top-level window is also
// activated). A WS_CHILD window needs `parent` and is placed in the parent's client
// coordinates; a top-level window is placed in screen coordinates and `parent`, if given,
// becomes its owner (destroyed with it). `proc` null means the default procedure.
// `doubleClicks`: the class accepts double-clicks (WM_LBUTTONDBLCLK in the client area).
// Gives 0 when the parent is not a live window or a WS_CHILD window has none.
HWND CreateWindowExA(DWORD exStyle, const std::string& className, const std::string& windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, WNDPROC proc,
                     bool doubleClicks = false, void* createParams = nullptr);

// Hides a visible top-level window, sends WM_DESTROY to the window and then its
// descendants (parents first), WM_NCDESTROY the other way round, and forgets them all
// together with owned windows, their timers and queued messages. False for a handle that
// is not live or is being destroyed already.
bool DestroyWindow(HWND window);
// True for a live window, false for 0 and for every destroyed handle forever.
bool IsWindow(HWND window);
// A child's parent, a top-level window's owner, or 0.
HWND GetParent(HWND window);
// Moves a window under a new parent (0: to the top level), keeping its rectangle's
// numbers; gives the old parent, or 0 when refused (a loop, or a dead window).
HWND SetParent(HWND window, HWND newParent);
bool IsChild(HWND parent, HWND window);
// The top-level window at the root of a window's parent chain.
HWND GetAncestorTopLevel(HWND window);
std::string GetClassNameA(HWND window);

// Window procedure, styles and user data. Setting GWL_STYLE changes the frame (and so the
// client area) at once; WS_EX_TOPMOST cannot be set this way (use SetWindowPos).
LONG_PTR GetWindowLongA(HWND window, int index);
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value);

// Geometry. Window rectangles are in screen coordinates; client rectangles start at (0, 0).
bool GetWindowRect(HWND window, TRect& rect);
bool GetClientRect(HWND window, TRect& rect);
bool ClientToScreen(HWND window, TPoint& point);
bool ScreenToClient(HWND window, TPoint& point);
// The window rectangle for a client rectangle with these styles.
bool AdjustWindowRectEx(TRect& rect, DWORD style, bool menu, DWORD exStyle);
// Parts of the default frame in screen coordinates; false when the window has none.
bool GetCaptionRect(HWND window, TRect& rect);
bool GetCloseBoxRect(HWND window, TRect& rect);
// A caption button (HTCLOSE, HTMAXBUTTON, HTMINBUTTON): the minimise and maximise buttons
// show on windows with WS_SYSMENU and WS_MINIMIZEBOX / WS_MAXIMIZEBOX, never on tool windows.
bool GetCaptionButtonRect(HWND window, LRESULT button, TRect& rect);
// The deepest visible window under a screen point (minimised windows are not found).
HWND WindowFromPoint(TPoint point);

// Position, size, z-order and visibility in one step: WM_WINDOWPOSCHANGING (whose
// WINDOWPOS the handler may change), then the change, then WM_WINDOWPOSCHANGED, whose
// default handling sends WM_MOVE and WM_SIZE. The flags passed on have SWP_NOMOVE and
// SWP_NOSIZE added when position or size do not change, and carry SWP_SHOWWINDOW or
// SWP_HIDEWINDOW only when visibility changes. A call that changes nothing sends nothing.
// Showing a top-level window without SWP_NOACTIVATE activates it.
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint = true);
// SW_* commands; sends WM_SHOWWINDOW before a change of visibility. Gives the previous visibility.
bool ShowWindow(HWND window, int command);
// The window and all its ancestors have WS_VISIBLE.
bool IsWindowVisible(HWND window);
bool IsIconic(HWND window);
bool IsZoomed(HWND window);
// Sends WM_ENABLE on a change; gives true when the window was disabled before.
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);
// Through WM_SETTEXT, whose default handling stores the text and redraws the caption.
bool SetWindowTextA(HWND window, const std::string& text);
std::string GetWindowTextA(HWND window);

// Messages. A message to a window that is not live answers 0. Sends nest; past a depth of
// kMaxSendDepth a send is dropped and answers 0.
inline constexpr int kMaxSendDepth = 256;
LRESULT SendMessageA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues a message for ProcessPendingMessages (Desktop.h); false for a dead window.
bool PostMessageA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// The window system's own handling of every message (frames, hit tests, tracking,
// activation, closing, painting, system commands).
LRESULT DefWindowProcA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Activation. One top-level window of the application is active. Activating sends the
// loser WM_NCACTIVATE(false) and WM_ACTIVATE(WA_INACTIVE) and the gainer WM_NCACTIVATE(true)
// and WM_ACTIVATE(WA_ACTIVE or WA_CLICKACTIVE), each LParam naming the other window, and
// WM_ACTIVATEAPP to all top-level windows when activation enters or leaves the application.
// SetActiveWindow takes a child's top-level window and gives the previous active window.
HWND GetActiveWindow();
// Whether the window's caption is drawn active (the last WM_NCACTIVATE it handled by
// default said so); false for a dead window.
bool IsCaptionDrawnActive(HWND window);
HWND SetActiveWindow(HWND window);
// The active window while the application is in the foreground, otherwise 0.
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND window);

} // namespace kw
