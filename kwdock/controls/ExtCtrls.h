#pragma once
// TCustomPanel/TPanel: a bevelled container that lays its children out inside its border
// and bevels and shows its caption; TTimer: a periodic OnTimer on the virtual clock.

#include "kwdock/controls/Controls.h"

namespace kw {

enum class TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
using enum TBevelCut;
using TBevelWidth = int;  // 1 .. 255
using TBorderWidth = int; // 0 ..

class TCustomPanel : public TCustomControl {
    KW_CLASS(TCustomPanel, TCustomControl)

  public:
    // Colour clBtnFace, 185 x 41, raised outer bevel, accepts child controls.
    explicit TCustomPanel(TComponent* owner);

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut value);
    TBevelWidth BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(TBevelWidth value);
    TBorderWidth BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(TBorderWidth value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool Locked() const { return locked_; }
    void SetLocked(bool value) { locked_ = value; }
    bool FullRepaint() const { return fullRepaint_; }
    void SetFullRepaint(bool value) { fullRepaint_ = value; }

  protected:
    void CreateParams(TCreateParams& params) override;
    void AdjustClientRect(TRect& rect) override;
    void Paint() override;
    void Dispatch(TMessage& message) override;
    void CMTextChanged(TMessage& message);

  private:
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelWidth bevelWidth_ = 1;
    TBorderWidth borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
    TAlignment alignment_ = taCenter;
    bool locked_ = false;
    bool fullRepaint_ = true;
};

class TPanel : public TCustomPanel {
    KW_CLASS(TPanel, TCustomPanel)

  public:
    using TCustomPanel::TCustomPanel;
};

// OnTimer every Interval milliseconds of the window system's clock while Enabled and
// assigned; the timer dies with its owner.
class TTimer : public TComponent {
    KW_CLASS(TTimer, TComponent)

  public:
    explicit TTimer(TComponent* owner);

    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    TNotifyEvent& OnTimer() { return onTimer_; }
    // The window system's timer id while running, else 0.
    UINT_PTR TimerId() const { return timerId_; }

  protected:
    void Destroy() override;
    virtual void Timer();

  private:
    void UpdateTimer();
    void Kill();

    unsigned interval_ = 1000;
    bool enabled_ = true;
    UINT_PTR timerId_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TNotifyEvent onTimer_;
};

} // namespace kw
