/*
 * Runs a topmost window that is open between PopupAt and CloseUp, with open_ as the state both
 * share. While it is open, Dispatch takes mouse and key messages before the form does and hands
 * them to the PopupMouse, PopupKey and PopupChar hooks. A press outside, Escape or deactivation
 * leads to CloseUp instead, which gives up the mouse, hides the window and then raises the event.
 */
#include "kwdock/controls/PopupWindow.h"

#include "kwdock/core/TypeInfo.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/Window.h"

#include <algorithm>

namespace kw {

const TClassInfo& TPopupWindow::StaticClass() {
    return DescribeClass<TPopupWindow>("TPopupWindow", TCustomForm::StaticClass(), [](auto&) {});
}

TPopupWindow::TPopupWindow(TComponent* owner) : TCustomForm(owner, CreateNewTag{}) {
    // The window keeps the mouse for as long as it is open, not only while a button is down.
    controlStyle_.Exclude(csCaptureMouse);
    SetBorderStyle(bsNone);
    SetVisible(false);
}

void TPopupWindow::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
}

void TPopupWindow::PopupAt(int x, int y) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1920 wide, a window 200 wide asked for at x = 1800 moves to 1720. The max with 0
    // comes last, so a window larger than the screen keeps its top-left corner visible.
    x = std::max(0, std::min(x, screenWidth - Width()));
    y = std::max(0, std::min(y, screenHeight - Height()));
    SetBounds(x, y, Width(), Height());
    open_ = true;
    Show();
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::kw::SetFocus(Handle());
    SetCapture(Handle());
}

void TPopupWindow::CloseUp() {
    if (!open_)
        return;
    // Cleared first, because hiding can deactivate the window and lead back here; the second call
    // then returns at once and the event is raised once.
    open_ = false;
    if (HandleAllocated() && GetCapture() == WindowHandle())
        ReleaseCapture();
    Hide();
    onCloseUp_(this);
}

void TPopupWindow::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (!open_)
            break;
        const TPoint p = TWMMouse(message).Pos();
        const bool inside = PtInRect(GetClientRect(), p);
        const bool press = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK ||
                           message.Msg == WM_RBUTTONDOWN;
        if (press && !inside) {
            CloseUp();
            return;
        }
        // The second press of a quick pair arrives as a double-click message, so it is passed on
        // as an ordinary press.
        PopupMouse(message.Msg == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message.Msg, p);
        // What the press reached may have taken the mouse; the window keeps it while open.
        if (open_ && HandleAllocated() && GetCapture() != WindowHandle())
            SetCapture(WindowHandle());
        return;
    }
    case WM_KEYDOWN:
        if (!open_)
            break;
        if (message.WParam == VK_ESCAPE)
            CloseUp();
        else
            PopupKey(static_cast<UINT>(message.WParam));
        return;
    case WM_CHAR:
        if (open_ && message.WParam != 0x1B)
            PopupChar(static_cast<char32_t>(message.WParam));
        return;
    case WM_ACTIVATE:
        if (TWMActivate(message).Active() == WA_INACTIVE)
            CloseUp();
        break;
    }
    inherited::Dispatch(message);
}

} // namespace kw
