#pragma once
// The desktop as tests and presenters see it: reset, the clock, the message queue,
// synthetic mouse input, the composed screen and the window tree.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Surface.h"
#include "kwdock/win/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kw {

// Destroys every window, empties the queue, kills all timers, releases capture and
// tracking, restores metrics, colours, double-click time and the object-instance limit,
// empties the in-process clipboard, sets the clock to 0, clears the overlay, the caption
// painter and the cursor, and makes the application active again with no active window.
void ResetWindowSystem();

// Moves the clock on by `ms`, firing due timers in time order (a timer due n times fires
// n times), draining the queue after each.
void AdvanceClock(uint32_t ms);

// Dispatches queued messages, then pending WM_NCPAINT and WM_PAINT, until nothing is
// left. Gives the number of messages dispatched.
std::size_t ProcessPendingMessages();
std::size_t PendingMessageCount();

// Synthetic mouse input at a screen point: moves the pointer or presses and releases a
// button, delivers it (to an ongoing move or size, else the capture window, else the
// window under the pointer; input to a disabled window is dropped), then drains the queue.
enum class MouseButton { Left, Right };
void InjectMouseMove(int x, int y);
void InjectMouseButton(MouseButton button, bool down);
// A turn of the mouse wheel (WHEEL_DELTA a notch, positive away from the user):
// WM_MOUSEWHEEL to the enabled window under the pointer (the capture holder while there is
// one); a window that leaves it to DefWindowProcA hands it on to its parent.
void InjectMouseWheel(int delta);
// Move, press and release at a point.
void InjectClick(int x, int y, MouseButton button = MouseButton::Left);

// Synthetic keyboard input: a key goes down or up (WM_KEYDOWN / WM_KEYUP, or WM_SYSKEYDOWN /
// WM_SYSKEYUP while Alt is down) to the focus window, else the active window, followed on a
// press by WM_CHAR with the key's character (KeyToChar), then the queue is drained. Shift,
// Ctrl and Alt are keys like the others: hold them down around a press. Nothing is
// delivered while another application is active.
void InjectKey(UINT virtualKey, bool down);
void InjectKeyPress(UINT virtualKey);
// A key with the text the desktop says it typed (a layout's, an input method's): a press is
// followed by one WM_CHAR per code point of `typed` (none for an empty text) instead of
// KeyToChar's character. A virtual key of 0 (a key the window system has no code for)
// sends no key message, only the text.
void InjectKeyWithText(UINT virtualKey, bool down, const std::string& typed);
// Typed text: one WM_CHAR per code point of the UTF-8 text (invalid bytes are skipped).
void InjectText(const std::string& utf8);

// What the pointer is doing on behalf of the default handling: nothing, moving a window
// by its caption, sizing it by an edge or corner, holding its close box, or holding its
// minimise or maximise button (released over it, the button acts).
enum class TrackingMode { None, Move, Size, CloseBox, CaptionButton };
TrackingMode CurrentTracking();
HWND TrackedWindow();

// Makes "another application" active: the active window is deactivated (LParam 0) and
// every top-level window gets WM_ACTIVATEAPP(false).
void ActivateOtherApplication();
bool IsApplicationActive();

// The screen: the desktop colour, then the visible, not minimised top-level windows from
// bottom to top, then the overlay XOR-ed on top.
Surface ComposeScreen();
uint32_t ScreenPixel(int x, int y);
// Pixels where the overlay changes the screen (non-zero mask entries).
std::size_t OverlayChangedPixels();
void ClearScreenOverlay();
// The overlay's XOR mask, the size of the screen (0 where it changes nothing): the painted
// layer with the focus outlines applied (ScreenOverlay.h), built when asked for.
const Surface& ScreenOverlay();
// The surface a top-level window paints into (its whole window rectangle); null for
// children and dead windows.
const Surface* WindowSurface(HWND window);

// The window tree, for state dumps: top-level windows and a window's children, each from
// the top of the z-order down.
std::vector<HWND> TopLevelWindows();
std::vector<HWND> ChildWindows(HWND window);

// Draws caption text for the default frame painting: context of the whole window, the
// caption's text rectangle, the text, its colour, and whether it is a small caption.
// With none installed caption text is not drawn.
using CaptionTextPainter = std::function<void(HDC dc, const TRect& rect, const std::string& text,
                                              uint32_t rgb, bool smallCaption)>;
void SetCaptionTextPainter(CaptionTextPainter painter);

} // namespace kw
