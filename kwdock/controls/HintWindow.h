#pragma once
// THintWindow: the small pale window that names what the pointer rests on. It shows
// above every window without taking the activation.
//
// The application's hint: once the pointer has rested for kHintPause ms on a control
// whose ShowHint is on and whose Hint is not empty, the hint window shows that text below
// the pointer; it goes after kHintHidePause ms, when the pointer moves to another control,
// or at a button press. Moving on to another control with a hint while one shows shows
// the next one after kHintShortPause ms.

#include "kwdock/controls/Forms.h"

#include <string>

namespace kw {

inline constexpr unsigned kHintPause = 500;
inline constexpr unsigned kHintShortPause = 50;
inline constexpr unsigned kHintHidePause = 2500;

class THintWindow : public TCustomForm {
    KW_CLASS(THintWindow, TCustomForm)

  public:
    explicit THintWindow(TComponent* owner);
    // The size the text needs, frame included.
    TSize HintSize(const std::string& text);
    // Shows the text with the window's top-left corner at the screen point (kept on the
    // screen), not activated.
    void ActivateHint(TPoint at, const std::string& text);
    void HideHint();
    bool HintShown() const;
    const std::string& HintText() const { return text_; }

    // The application's hint goes through here: its timers are the window's, so that
    // they end with it.
    void Schedule(unsigned delay);
    void Unschedule();

  protected:
    void CreateParams(TCreateParams& params) override;
    void Dispatch(TMessage& message) override;
    void Paint() override;

  private:
    std::string text_;
};

// The hint window while a hint shows, else null.
THintWindow* ShownHintWindow();
// Called by the mouse routing of the window system: the pointer is over a new control;
// a button went down.
void HintControlEntered(TControl* control);
void CancelHint();
// Frees the hint window and forgets the control, for a program that ends its windows (it
// is made again on the next hint).
void FreeHintWindow();

} // namespace kw
