#pragma once
// Internal to the window system: the state behind the handles, shared by its source files.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/ScreenOverlay.h"
#include "kwdock/win/Surface.h"
#include "kwdock/win/Timers.h"
#include "kwdock/win/Types.h"
#include "kwdock/win/WindowProcedure.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kw::detail {

struct WindowRecord {
    HWND handle = 0;
    HWND parent = 0;            // 0 for a top-level window
    HWND owner = 0;             // top-level windows only
    std::vector<HWND> children; // z-order, top first
    std::string className;
    std::string text;
    DWORD style = 0;   // WS_VISIBLE and WS_DISABLED are the visibility and enabled state
    DWORD exStyle = 0; // WS_EX_TOPMOST marks the topmost band
    TRect rect;        // window rectangle in the parent's client coordinates (screen if top-level)
    WNDPROC proc = nullptr;
    bool doubleClicks = false;
    bool destroying = false;
    bool minimized = false;
    bool maximized = false;
    TRect restoreRect;     // rect before maximising
    bool ncActive = false; // the caption is drawn active
    TRect update;          // pending client update rectangle; empty when none
    bool updateErase = false;
    bool ncDirty = false; // WM_NCPAINT pending
    Surface surface;      // top-level windows only: the whole window rectangle
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
};

struct QueuedMessage {
    HWND window = 0;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct Timer {
    HWND window = 0;
    UINT_PTR id = 0;
    UINT interval = 0;
    uint64_t due = 0;
    uint64_t order = 0; // creation sequence, breaks ties between timers due together
    TimerCallback callback;
};

struct Tracking {
    TrackingMode mode = TrackingMode::None;
    HWND window = 0;
    WPARAM edge = 0;    // WMSZ_* while sizing
    LRESULT button = 0; // HTMINBUTTON or HTMAXBUTTON while holding one
    TPoint start;       // pointer at the press, screen coordinates
    TRect startRect;    // window rectangle at the press, screen coordinates
    TPoint minTrack;    // from WM_GETMINMAXINFO
    TPoint maxTrack;
};

struct LastPress {
    HWND window = 0;
    MouseButton button = MouseButton::Left;
    bool client = false;
    uint64_t time = 0;
    TPoint point;
    bool valid = false;
};

struct State {
    std::map<HWND, std::unique_ptr<WindowRecord>> windows;
    std::vector<HWND> topLevel; // z-order, top first; topmost band first
    HWND nextHandle = 0x100;
    std::deque<QueuedMessage> queue;
    HWND active = 0;
    bool appActive = true;
    HWND capture = 0;
    HWND focus = 0;                  // the window keyboard input goes to; 0 for none
    std::array<bool, 256> keyDown{}; // by virtual-key code
    HCURSOR cursor = 0;
    TPoint cursorPos;
    bool leftDown = false;
    bool rightDown = false;
    LastPress lastPress;
    Tracking tracking;
    std::vector<Timer> timers;
    uint64_t clock = 0;
    uint64_t timerOrder = 0;
    UINT_PTR nextTimerId = 0x1000;
    bool advancing = false;
    Surface overlay;                     // XOR mask over the screen: what screen contexts painted
    TRect overlayPainted;                // holds every non-zero pixel of the overlay
    std::vector<ScreenOutline> outlines; // focus outlines drawn there, XOR-ed on top of it
    uint64_t overlayPaintings = 0;       // counts paintings into `overlay` and clears
    Surface overlayView;                 // both layers, built when asked for: `overlay` as
    uint64_t viewPaintings = UINT64_MAX; // of this count, with these outlines applied
    std::vector<ScreenOutline> viewOutlines;
    std::vector<TRect> overlayChanges; // screen rectangles changed since last taken
    CaptionTextPainter captionPainter;
    int sendDepth = 0;
    std::map<HDC, HWND> contexts; // contexts handed out, with the top-level window whose
                                  // surface they draw into (0 for the screen)
};

State& S();

WindowRecord* Find(HWND h);
bool IsTopLevel(const WindowRecord& w);
bool IsTopmost(const WindowRecord& w);
// The z-order list a window lives in (its parent's children or the top-level list).
std::vector<HWND>* Siblings(const WindowRecord& w);

// Frame geometry (Frame.cpp).
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Insets FrameInsets(DWORD style, DWORD exStyle);
int BorderX(DWORD style, DWORD exStyle); // frame thickness without the caption
int BorderY(DWORD style, DWORD exStyle);
int CaptionHeight(DWORD style, DWORD exStyle);
// In window coordinates (0, 0 = the window's top-left corner).
TRect ClientRectInWindow(const WindowRecord& w);
bool CaptionRectInWindow(const WindowRecord& w, TRect& r);
bool CloseBoxRectInWindow(const WindowRecord& w, TRect& r);
// HTCLOSE, HTMAXBUTTON or HTMINBUTTON.
bool CaptionButtonRectInWindow(const WindowRecord& w, LRESULT which, TRect& r);
LRESULT DefaultHitTest(const WindowRecord& w, TPoint screen);
void DefaultNcPaint(HWND h);

// Coordinates.
TPoint WindowOrigin(const WindowRecord& w); // screen position of the window's top-left corner
TPoint ClientOrigin(const WindowRecord& w); // screen position of the client's top-left corner
// Position of the window's top-left corner on its top-level window's surface.
TPoint SurfaceOffset(const WindowRecord& w);
WindowRecord* TopLevelOf(HWND h);
// Visible through the whole ancestor chain.
bool ReallyVisible(const WindowRecord& w);
bool Composed(const WindowRecord& w); // visible, not minimised (top-level)

// Painting (Paint.cpp).
void InvalidateAll(HWND h, bool frameToo); // client (with children), and the frame when asked
void InvalidateParentArea(const WindowRecord& child, const TRect& rectInParent);
bool PaintPending();
std::size_t DispatchPaints();
void ReleaseContextsOf(HWND h);

// Activation (Activation.cpp).
void Activate(HWND h, WPARAM how);
// After the active window is hidden, minimised or destroyed: pass activation on.
void ActivateNextAfter(HWND losing);
void BringToTopOfBand(HWND h);

// Keyboard focus (Keyboard.cpp).
// The focus leaves `h` and its descendants (hidden, disabled, destroyed, re-parented):
// it goes to `h`'s top-level window when that can still take it, else to none.
void FocusLeaving(HWND h);
void ResetKeyboard();

// Input (Input.cpp).
void EndTracking();
void StartTracking(HWND h, LRESULT hit, TPoint screen);
void ForgetWindowInput(HWND h);

// Timers (Timers.cpp).
void KillTimersOf(HWND h);

// Object instances (WindowProcedure.cpp).
void ResetObjectInstanceLimit();

// Sizes the screen overlay to the screen image (clearing it when the size changes).
void FitScreenImage();

} // namespace kw::detail
