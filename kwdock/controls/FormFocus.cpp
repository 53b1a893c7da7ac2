// The form's memory of the focus: ActiveControl, the tab order walk, OnEnter / OnExit, and
// the focus given back when the form is activated.

#include "kwdock/controls/FocusPanes.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kw {

namespace {

// The windowed descendants of `parent` in tab order, each followed by its own.
void AddTabOrder(const TWinControl& parent, std::vector<TWinControl*>& list) {
    const int count = parent.ControlCount();
    std::vector<TWinControl*> children;
    for (int i = 0; i < count; ++i)
        if (TWinControl* w = parent.Controls(i)->AsWinControl())
            children.push_back(w);
    // TabOrder ranks siblings only, so each level is sorted by itself. A panel at 0 holding edits
    // 0 and 1, beside a button at 1, lists as panel, edit 0, edit 1, button.
    std::sort(children.begin(), children.end(),
              [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* child : children) {
        list.push_back(child);
        AddTabOrder(*child, list);
    }
}

bool FocusIsIn(const TWinControl& control) {
    const HWND focus = GetFocus();
    const HWND h = control.WindowHandle();
    // IsChild is false for the window itself, hence the separate equality test.
    return focus && h && (focus == h || IsChild(h, focus));
}

// The chain from `control` up to, not including, `stop` (or the top).
std::vector<std::pair<TWinControl*, std::shared_ptr<bool>>> ChainUpTo(TWinControl* control,
                                                                      const TWinControl* stop) {
    std::vector<std::pair<TWinControl*, std::shared_ptr<bool>>> chain;
    // The tokens are taken before any handler runs, so a caller can tell that a control further up
    // was freed without touching it.
    for (TWinControl* c = control; c && c != stop; c = c->Parent())
        chain.emplace_back(c, c->AliveToken());
    return chain;
}

// The nearest control holding both, or null.
TWinControl* CommonParent(TWinControl* a, TWinControl* b) {
    for (TWinControl* c = a; c; c = c->Parent())
        if (c->ContainsControl(b))
            return c;
    return nullptr;
}

// The walk behind FindNextControl; controls inside `exclude` are passed over.
TWinControl* NextInTabOrder(const TCustomForm& form, TWinControl* current, bool forward,
                            bool checkTabStop, const TWinControl* exclude) {
    std::vector<TWinControl*> list;
    AddTabOrder(form, list);
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    const auto at = std::find(list.begin(), list.end(), current);
    // A current that is null or not in the list starts just outside it, so the first step lands on
    // the first control going forward, or the last going back.
    const std::ptrdiff_t start = at == list.end() ? (forward ? -1 : n) : at - list.begin();
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        // The added n keeps the index from going negative: with n = 3, one step back from 0 gives
        // -1, then 2. An empty list never gets here.
        const std::ptrdiff_t i = ((forward ? start + step : start - step) % n + n) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c != current && c->CanFocus() && (!checkTabStop || c->TabStop()) &&
            !(exclude && exclude->ContainsControl(c)))
            return c;
    }
    return nullptr;
}

} // namespace

TWinControl* TCustomForm::FindNextControl(TWinControl* current, bool forward,
                                          bool checkTabStop) const {
    return NextInTabOrder(*this, current, forward, checkTabStop, nullptr);
}

void TCustomForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, forward, checkTabStop))
        next->SetFocus();
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_)
        return;
    // A form that is loading or not showing accepts a control that can't take the focus yet, but
    // it must still belong to this form.
    if (control && (control == this || GetParentForm(control) != this ||
                    (!Loading() && Showing() && !control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (Loading() || !Active() || !control) {
        // Given the focus when the form is next activated.
        activeControl_ = control;
        if (!control && Active() && WindowHandle())
            ::kw::SetFocus(WindowHandle());
        return;
    }
    // activeControl_ is left alone here: were it already set, FocusedControlChanged would return
    // early and raise no exit or enter messages.
    control->SetFocus(); // comes back through FocusedControlChanged
}

void TCustomForm::FocusedControlChanged(TWinControl* control) {
    // Recorded before the early return, because the control may already be the active one.
    // CyclePanes returns here from the panes.
    if (!InFocusPane(this, control))
        paneReturn_ = control;
    if (control == activeControl_)
        return;
    TWinControl* old = activeControl_;
    // Set before the handlers run, so a nested focus change shows up as a different activeControl_
    // and ends this outer round.
    activeControl_ = control;
    auto alive = AliveToken();
    TWinControl* common = old ? CommonParent(old, control) : this;
    // Moving from an edit in panel A to one in panel B exits the edit, then A, and below enters B,
    // then the new edit.
    if (old)
        for (auto& [c, token] : ChainUpTo(old, common)) {
            if (*token)
                c->Perform(CM_EXIT);
            // The form's token is tested first, since activeControl_ can't be read once the form
            // is gone.
            if (!*alive || activeControl_ != control)
                return; // a handler moved the focus on, or freed the form
        }
    auto entering = ChainUpTo(control, common);
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
        if (*it->second)
            it->first->Perform(CM_ENTER);
        if (!*alive || activeControl_ != control)
            return;
    }
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
}

void TCustomForm::ControlLeaving(TWinControl* control) {
    if (ComponentState().Contains(csDestroying) || !control)
        return;
    // Only forgotten, not replaced: CyclePanes looks for the first tab stop when this is null.
    if (paneReturn_ && control->ContainsControl(paneReturn_))
        paneReturn_ = nullptr;
    if (!activeControl_ || !control->ContainsControl(activeControl_))
        return;
    const bool hadFocus = FocusIsIn(*control);
    // The walk starts at the leaving control and skips everything inside it, as its children go
    // with it.
    TWinControl* next = NextInTabOrder(*this, control, true, true, control);
    // Cleared before the focus moves, so FocusedControlChanged sends no CM_EXIT to the controls
    // that are leaving.
    activeControl_ = nullptr;
    // Without the real focus only the memory changes; taking the focus here would pull it from
    // wherever it is now.
    if (!hadFocus || Loading()) {
        activeControl_ = next;
        return;
    }
    if (next)
        next->SetFocus();
    else if (WindowHandle())
        ::kw::SetFocus(WindowHandle());
}

void TCustomForm::RestoreFocus() {
    if (Designing() || !WindowHandle() || IsIconic(WindowHandle()))
        return;
    TWinControl* target = activeControl_;
    if (!target || !target->CanFocus())
        target = FindNextControl(target, true, true);
    // The focus may already be on a window inside the target, and setting it again would move it
    // off that child.
    if (target && !FocusIsIn(*target))
        ::kw::SetFocus(target->Handle());
}

void TWinControl::LeaveFormFocus() {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this)
        form->ControlLeaving(this);
}

} // namespace kw
