#pragma once
// Records that messages point to, and typed views of a TMessage: each view reads and
// writes the message's fields through accessors.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Types.h"

#include <string>

namespace kw {

// The position change that WM_WINDOWPOSCHANGING (writable) and WM_WINDOWPOSCHANGED
// point to. x and y are in the parent's client coordinates (screen for top-level windows).
struct WINDOWPOS {
    HWND hwnd = 0;
    HWND hwndInsertAfter = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

// Tracking limits that WM_GETMINMAXINFO points to; the system fills in defaults first.
struct MINMAXINFO {
    TPoint ptReserved;
    TPoint ptMaxSize;
    TPoint ptMaxPosition;
    TPoint ptMinTrackSize;
    TPoint ptMaxTrackSize;
};

// The creation parameters that WM_CREATE points to.
struct CREATESTRUCTA {
    void* lpCreateParams = nullptr;
    HWND hwndParent = 0;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    DWORD style = 0;
    const std::string* lpszName = nullptr;
    const std::string* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// Filled by BeginPaint: the context (clipped to the update rectangle) and that rectangle
// in client coordinates.
struct PAINTSTRUCT {
    HDC hdc = 0;
    bool fErase = false;
    TRect rcPaint;
};

inline WPARAM MakeWParam(unsigned low, unsigned high) {
    return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
inline LPARAM MakeLParam(unsigned low, unsigned high) {
    return static_cast<LPARAM>(static_cast<int32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
inline unsigned LoWord(uintptr_t v) {
    return static_cast<unsigned>(v & 0xFFFF);
}
inline unsigned HiWord(uintptr_t v) {
    return static_cast<unsigned>((v >> 16) & 0xFFFF);
}

// Common base: the viewed message and its result.
class TWMView {
  public:
    explicit TWMView(TMessage& m) : m_(m) {}
    TMessage& Message() const { return m_; }
    UINT Msg() const { return m_.Msg; }
    LRESULT Result() const { return m_.Result; }
    void SetResult(LRESULT r) const { m_.Result = r; }

  protected:
    TMessage& m_;
};

// WM_MOUSEMOVE, WM_xBUTTONDOWN/UP/DBLCLK: key flags and the point in client coordinates.
class TWMMouse : public TWMView {
  public:
    using TWMView::TWMView;
    WPARAM Keys() const { return m_.WParam; }
    int XPos() const { return PointLParamX(m_.LParam); }
    int YPos() const { return PointLParamY(m_.LParam); }
    TPoint Pos() const { return {XPos(), YPos()}; }
};

// WM_NCMOUSEMOVE, WM_NCxBUTTONDOWN/UP/DBLCLK: hit-test code and the point in screen coordinates.
class TWMNCHitMessage : public TWMView {
  public:
    using TWMView::TWMView;
    LRESULT HitTest() const { return static_cast<LRESULT>(m_.WParam); }
    int XCursor() const { return PointLParamX(m_.LParam); }
    int YCursor() const { return PointLParamY(m_.LParam); }
    TPoint Cursor() const { return {XCursor(), YCursor()}; }
};

// WM_NCHITTEST: the screen point; the answer is the hit-test code.
class TWMNCHitTest : public TWMView {
  public:
    using TWMView::TWMView;
    int XPos() const { return PointLParamX(m_.LParam); }
    int YPos() const { return PointLParamY(m_.LParam); }
    TPoint Pos() const { return {XPos(), YPos()}; }
};

// WM_SIZE: size type and the new client size.
class TWMSize : public TWMView {
  public:
    using TWMView::TWMView;
    WPARAM SizeType() const { return m_.WParam; }
    int Width() const { return static_cast<int>(LoWord(static_cast<uintptr_t>(m_.LParam))); }
    int Height() const { return static_cast<int>(HiWord(static_cast<uintptr_t>(m_.LParam))); }
};

// WM_MOVE: the new client origin (parent client or screen coordinates).
class TWMMove : public TWMView {
  public:
    using TWMView::TWMView;
    int XPos() const { return PointLParamX(m_.LParam); }
    int YPos() const { return PointLParamY(m_.LParam); }
};

// WM_SIZING: the edge dragged (WMSZ_*) and the proposed window rectangle in screen
// coordinates, which the handler may change.
class TWMSizing : public TWMView {
  public:
    using TWMView::TWMView;
    WPARAM Edge() const { return m_.WParam; }
    TRect& DragRect() const { return *reinterpret_cast<TRect*>(m_.LParam); }
};

// WM_MOVING: the proposed window rectangle in screen coordinates, which the handler may change.
class TWMMoving : public TWMView {
  public:
    using TWMView::TWMView;
    TRect& DragRect() const { return *reinterpret_cast<TRect*>(m_.LParam); }
};

// WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED.
class TWMWindowPosMsg : public TWMView {
  public:
    using TWMView::TWMView;
    WINDOWPOS* WindowPos() const { return reinterpret_cast<WINDOWPOS*>(m_.LParam); }
};

// WM_GETMINMAXINFO.
class TWMGetMinMaxInfo : public TWMView {
  public:
    using TWMView::TWMView;
    MINMAXINFO* MinMaxInfo() const { return reinterpret_cast<MINMAXINFO*>(m_.LParam); }
};

// WM_CREATE.
class TWMCreate : public TWMView {
  public:
    using TWMView::TWMView;
    CREATESTRUCTA* CreateStruct() const { return reinterpret_cast<CREATESTRUCTA*>(m_.LParam); }
};

// WM_ACTIVATE: WA_* state, whether the window is minimised, and the other window.
class TWMActivate : public TWMView {
  public:
    using TWMView::TWMView;
    WPARAM Active() const { return LoWord(m_.WParam); }
    bool Minimized() const { return HiWord(m_.WParam) != 0; }
    HWND ActiveWindow() const { return static_cast<HWND>(m_.LParam); }
};

// WM_NCACTIVATE: draw the title bar active (WParam non-zero) or inactive; LParam names
// the other window taking part in the change.
class TWMNCActivate : public TWMView {
  public:
    using TWMView::TWMView;
    bool Active() const { return m_.WParam != 0; }
    void SetActive(bool active) const { m_.WParam = active ? 1 : 0; }
    HWND OtherWindow() const { return static_cast<HWND>(m_.LParam); }
};

// WM_ACTIVATEAPP: whether the application becomes active.
class TWMActivateApp : public TWMView {
  public:
    using TWMView::TWMView;
    bool Active() const { return m_.WParam != 0; }
};

// WM_SYSCOMMAND: the command (SC_*, low four bits masked) and the screen point.
class TWMSysCommand : public TWMView {
  public:
    using TWMView::TWMView;
    WPARAM CmdType() const { return m_.WParam & 0xFFF0; }
    int XPos() const { return PointLParamX(m_.LParam); }
    int YPos() const { return PointLParamY(m_.LParam); }
};

// WM_MOUSEACTIVATE: the top-level window being activated, the hit-test code, the mouse message.
class TWMMouseActivate : public TWMView {
  public:
    using TWMView::TWMView;
    HWND TopLevel() const { return static_cast<HWND>(m_.WParam); }
    LRESULT HitTestCode() const {
        return static_cast<int16_t>(LoWord(static_cast<uintptr_t>(m_.LParam)));
    }
    UINT MouseMsg() const { return HiWord(static_cast<uintptr_t>(m_.LParam)); }
};

// WM_SETCURSOR: the window under the pointer, the hit-test code, the mouse message.
class TWMSetCursor : public TWMView {
  public:
    using TWMView::TWMView;
    HWND CursorWnd() const { return static_cast<HWND>(m_.WParam); }
    LRESULT HitTest() const {
        return static_cast<int16_t>(LoWord(static_cast<uintptr_t>(m_.LParam)));
    }
    UINT MouseMsg() const { return HiWord(static_cast<uintptr_t>(m_.LParam)); }
};

// WM_TIMER.
class TWMTimer : public TWMView {
  public:
    using TWMView::TWMView;
    UINT_PTR TimerID() const { return m_.WParam; }
};

// WM_PAINT, WM_ERASEBKGND, WM_NCPAINT: a context to draw into, when the sender gives one.
class TWMPaint : public TWMView {
  public:
    using TWMView::TWMView;
    HDC DC() const { return static_cast<HDC>(m_.WParam); }
};

// WM_SETTEXT.
class TWMSetText : public TWMView {
  public:
    using TWMView::TWMView;
    const char* Text() const { return reinterpret_cast<const char*>(m_.LParam); }
};

// WM_CAPTURECHANGED: the window that takes the capture (0 when released).
class TWMCaptureChanged : public TWMView {
  public:
    using TWMView::TWMView;
    HWND NewCapture() const { return static_cast<HWND>(m_.LParam); }
};

} // namespace kw
