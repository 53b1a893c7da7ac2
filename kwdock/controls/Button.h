#pragma once
// TButton: a push button. It clicks on a left-button release over it, on Space, on its
// access key, and as the form's default (Enter) or cancel (Escape) button; a click raises
// OnClick and offers its ModalResult to the form. TModalResult and its values.

#include "kwdock/controls/Controls.h"
#include "kwdock/controls/PushPress.h"

namespace kw {

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

class TButton : public TCustomControl {
    KW_CLASS(TButton, TCustomControl)

  public:
    // 75 x 25, a tab stop.
    explicit TButton(TComponent* owner);

    // Enter on the form clicks it (drawn with a dark outer ring).
    bool Default() const { return default_; }
    void SetDefault(bool value);
    // Escape on the form clicks it.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }
    // Drawn pressed: the left button held over it, or Space held down.
    bool Pressed() const { return press_.Pressed(); }

    void Click() override;

  protected:
    void Paint() override;
    void Dispatch(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(UINT& key, TShiftState shift) override;
    void KeyUp(UINT& key, TShiftState shift) override;
    void CMDialogKey(TMessage& message);
    void CMDialogChar(TMessage& message);
    // Draws the face inside the frame; TBitBtn adds its glyph.
    virtual void PaintFace(TCanvas& canvas, const TRect& face, bool pressed);

  private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
    TPushPress press_;
};

} // namespace kw
