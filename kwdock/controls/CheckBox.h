#pragma once
// TCheckBox: a box that a click or Space ticks and clears (and, with AllowGrayed, greys);
// TRadioButton: a round button that is checked by a click and clears the radio buttons
// beside it in the same parent. Both raise OnClick when they change.

#include "kwdock/controls/Controls.h"
#include "kwdock/controls/PushPress.h"

namespace kw {

enum class TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
using enum TCheckBoxState;

// What the check box and the radio button share: the caption beside the mark, its side,
// the mouse and the keys.
class TButtonControl : public TCustomControl {
    KW_CLASS(TButtonControl, TCustomControl)

  public:
    explicit TButtonControl(TComponent* owner);

    // The caption's side of the mark: right (taRightJustify, the default) or left.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    // Drawn pressed: the left button held over it, or Space held down.
    bool Pressed() const { return press_.Pressed(); }

  protected:
    void Paint() override;
    void Dispatch(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(UINT& key, TShiftState shift) override;
    void KeyUp(UINT& key, TShiftState shift) override;
    // What a click does: tick, clear or check.
    virtual void Toggle() = 0;
    // Draws the 13 x 13 mark at (x, y).
    virtual void PaintMark(TCanvas& canvas, int x, int y) = 0;

    static constexpr int kMark = 13;

  private:
    TAlignment alignment_ = taRightJustify;
    TPushPress press_;
};

class TCheckBox : public TButtonControl {
    KW_CLASS(TCheckBox, TButtonControl)

  public:
    // 97 x 17, a tab stop, unchecked.
    explicit TCheckBox(TComponent* owner);

    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    // Each change raises OnClick, whoever makes it.
    void SetState(TCheckBoxState value);
    // A click goes unchecked, checked, grayed, unchecked ...
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool value) { allowGrayed_ = value; }

  protected:
    void Toggle() override;
    void PaintMark(TCanvas& canvas, int x, int y) override;

  private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
};

class TRadioButton : public TButtonControl {
    KW_CLASS(TRadioButton, TButtonControl)

  public:
    // 113 x 17, a tab stop, not checked.
    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return checked_; }
    // Checking clears the other radio buttons of the same parent; a change raises OnClick.
    void SetChecked(bool value);

  protected:
    void Toggle() override;
    void PaintMark(TCanvas& canvas, int x, int y) override;
    void Loaded() override;

  private:
    bool checked_ = false;
};

} // namespace kw
