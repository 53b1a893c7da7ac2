#pragma once
// TPopupWindow: a frameless window above all others that a menu or a drop-down list
// shows in. While open it holds the mouse: a press outside it closes it, as do Escape
// and the loss of activation.

#include "kwdock/controls/Forms.h"

namespace kw {

class TPopupWindow : public TCustomForm {
    KW_CLASS(TPopupWindow, TCustomForm)

  public:
    explicit TPopupWindow(TComponent* owner);

    // Shows the window with its top-left corner at a screen point (moved so that it
    // stays on the screen), active, with the focus and the mouse.
    void PopupAt(int x, int y);
    void CloseUp();
    bool IsOpen() const { return open_; }
    // After the window has closed, by a choice or not.
    TNotifyEvent& OnCloseUp() { return onCloseUp_; }

  protected:
    void CreateParams(TCreateParams& params) override;
    void Dispatch(TMessage& message) override;
    // Mouse input inside the window (client coordinates): WM_MOUSEMOVE, WM_LBUTTONDOWN,
    // WM_LBUTTONUP, WM_RBUTTONUP.
    virtual void PopupMouse(UINT msg, TPoint point) = 0;
    // Key input while open; Escape has closed the window already.
    virtual void PopupKey(UINT key) = 0;
    virtual void PopupChar(char32_t) {}

  private:
    bool open_ = false;
    TNotifyEvent onCloseUp_;
};

} // namespace kw
