/*
 * Runs the application's single hint as a small state machine on two window timers. Entering a
 * control hides the old hint, records the control and starts the show timer; when that fires, the
 * hint is placed below the pointer and the hide timer starts. The window and the record of the
 * control live in one shared state, made when first needed and kept until FreeHintWindow. A button
 * press stops the timers, hides the window and forgets the control.
 */
#include "kwdock/controls/HintWindow.h"

#include "kwdock/core/ComponentWatch.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/Timers.h"
#include "kwdock/win/Window.h"

#include <algorithm>

namespace kw {

namespace {

constexpr int kHintMargin = 3;
constexpr int kBelowPointer = 20; // room for the pointer's shape

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kHideTimer = 2;

// One hint at a time for the application.
struct THintState {
    THintWindow* window = nullptr;      // made on first use, kept for the next hint
    TComponentWatch* control = nullptr; // the control the pointer rests on
};

THintState& State() {
    // A local static, so the state is built on the first call.
    static THintState state;
    return state;
}

THintWindow& Window() {
    THintState& s = State();
    // A window system reset takes the window's handle; the object is made again then.
    if (s.window && s.window->HandleAllocated() && !IsWindow(s.window->WindowHandle())) {
        s.window->Free();
        s.window = nullptr;
    }
    if (!s.window)
        s.window = new THintWindow(nullptr);
    return *s.window;
}

TControl* Watched() {
    THintState& s = State();
    // The cast holds because HintControlEntered, the one place that stores a control, takes a
    // TControl.
    return s.control ? static_cast<TControl*>(s.control->Watched()) : nullptr;
}

} // namespace

const TClassInfo& THintWindow::StaticClass() {
    return DescribeClass<THintWindow>("THintWindow", TCustomForm::StaticClass(), [](auto&) {});
}

THintWindow::THintWindow(TComponent* owner) : TCustomForm(owner, CreateNewTag{}) {
    SetBorderStyle(bsNone);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    // Topmost keeps the hint above ordinary windows; the tool window style keeps it off the
    // taskbar.
    params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
}

TSize THintWindow::HintSize(const std::string& text) {
    TCanvas& c = *Canvas();
    c.SetFont(*Font());
    const TSize t = c.TextExtent(text);
    // Text of 80 x 13 gives 88 x 19: three pixels of margin on each side, plus one more left and
    // right. Paint starts the text at (4, 3) to match, so the two must change together.
    return {t.cx + 2 * kHintMargin + 2, t.cy + 2 * kHintMargin};
}

void THintWindow::ActivateHint(TPoint at, const std::string& text) {
    text_ = text;
    const TSize size = HintSize(text);
    // On a screen 1024 wide, a hint 88 wide starts at 936 at most. The inner max keeps the upper
    // limit from going below zero, which std::clamp does not allow; a hint wider than the screen
    // starts at 0.
    const int x = std::clamp(at.X, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - size.cx));
    const int y = std::clamp(at.Y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
    SetBounds(x, y, size.cx, size.cy);
    SetWindowPos(Handle(), HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
}

void THintWindow::Schedule(unsigned delay) {
    // Also stops the hide timer of the previous hint, which would otherwise cut the next one
    // short.
    Unschedule();
    SetTimer(Handle(), kShowTimer, delay);
}

void THintWindow::Unschedule() {
    // Tests for an existing window first, so that stopping timers does not create one.
    if (HandleAllocated() && IsWindow(WindowHandle())) {
        KillTimer(WindowHandle(), kShowTimer);
        KillTimer(WindowHandle(), kHideTimer);
    }
}

void THintWindow::Dispatch(TMessage& message) {
    if (message.Msg != WM_TIMER) {
        inherited::Dispatch(message);
        return;
    }
    // Windows timers repeat until killed; stopping this one at once makes both timers fire once
    // per start.
    KillTimer(WindowHandle(), message.WParam);
    if (message.WParam == kHideTimer) {
        HideHint();
        return;
    }
    TControl* c = Watched();
    // Checked again here because the control or its hint may have changed while the timer ran.
    if (!c || !c->ShowHint() || c->Hint().empty())
        return;
    TPoint p;
    GetCursorPos(p);
    ActivateHint({p.X, p.Y + kBelowPointer}, c->Hint());
    SetTimer(WindowHandle(), kHideTimer, kHintHidePause);
}

void THintWindow::HideHint() {
    if (HandleAllocated() && IsWindow(WindowHandle()))
        ShowWindow(WindowHandle(), SW_HIDE);
}

bool THintWindow::HintShown() const {
    return HandleAllocated() && IsWindow(WindowHandle()) && IsWindowVisible(WindowHandle());
}

void THintWindow::Paint() {
    TCanvas& c = *Canvas();
    const TRect r = GetClientRect();
    c.Brush().SetColor(clInfoBk);
    c.FillRect(r);
    c.Brush().SetColor(clBlack);
    c.FrameRect(r);
    c.SetFont(*Font());
    c.Brush().SetStyle(bsClear);
    c.TextOut(kHintMargin + 1, kHintMargin, text_);
    c.Brush().SetStyle(bsSolid);
}

THintWindow* ShownHintWindow() {
    THintWindow* w = State().window;
    return w && w->HintShown() ? w : nullptr;
}

void HintControlEntered(TControl* control) {
    THintState& s = State();
    // The hint window itself does not count as a new control; otherwise the pointer touching the
    // hint would hide it.
    if (control && control->Is<THintWindow>())
        return;
    // Must be read before HideHint below, or the short pause would never be chosen.
    const bool showing = ShownHintWindow() != nullptr;
    // No window is made for a control without a hint, but an existing one is still hidden.
    if (s.window || (control && control->ShowHint() && !control->Hint().empty())) {
        Window().Unschedule();
        Window().HideHint();
    }
    if (!s.control)
        s.control = new TComponentWatch();
    s.control->Watch(control);
    if (control && control->ShowHint() && !control->Hint().empty())
        Window().Schedule(showing ? kHintShortPause : kHintPause);
}

void FreeHintWindow() {
    THintState& s = State();
    if (s.window) {
        s.window->Free();
        s.window = nullptr;
    }
    if (s.control) {
        s.control->Free();
        s.control = nullptr;
    }
}

void CancelHint() {
    THintState& s = State();
    // Uses the stored pointer, not Window(), so that a button press does not create a hint window.
    if (s.window && s.window->HandleAllocated() && IsWindow(s.window->WindowHandle())) {
        s.window->Unschedule();
        s.window->HideHint();
    }
    if (s.control)
        s.control->Watch(nullptr);
}

} // namespace kw
