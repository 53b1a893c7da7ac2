// What a form does with the keys: its preview (KeyPreview), Tab and Shift+Tab through the
// tab order, F6 / Shift+F6 through its focus panes, and the offers of the keys nobody used
// to its controls (CM_DIALOGKEY for Enter and Escape, CM_DIALOGCHAR for access keys).

#include "kwdock/controls/FocusPanes.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Window.h"

#include <algorithm>

namespace kw {

namespace {

// Set when a key down was taken as a dialog key: the character the same key press makes
// next is dropped, as a dialog's message loop never translates such a key.
bool gDropChar = false;

bool IsDialogKey(UINT key) {
    return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_F6;
}

// The character an access key with Alt gives, lower-case; 0 for other keys.
char32_t AccessChar(UINT key) {
    if (key >= 'A' && key <= 'Z')
        return key - 'A' + U'a';
    if (key >= '0' && key <= '9')
        return key;
    return 0;
}

bool IsAccessChar(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

bool HoldsFocus(const TWinControl& control) {
    const HWND focus = GetFocus();
    const HWND h = control.WindowHandle();
    return focus && h && (focus == h || IsChild(h, focus));
}

// The control of `form` that has the focus now; null when the form itself (or nothing of
// it) has it.
TWinControl* FocusedIn(const TCustomForm& form) {
    TWinControl* focused = FindControl(GetFocus());
    if (!focused || focused == &form || GetParentForm(focused) != &form)
        return nullptr;
    return focused;
}

} // namespace

bool TWinControl::DoKeyDown(TMessage& message) {
    gDropChar = false;
    UINT key = static_cast<UINT>(message.WParam);
    const TShiftState shift = KeyboardShiftState();
    auto alive = AliveToken();
    if (TCustomForm* form = GetParentForm(this); form && form != this && form->KeyPreview()) {
        static_cast<TWinControl*>(form)->KeyDown(key, shift);
        if (!*alive || key == 0)
            return true;
    }
    KeyDown(key, shift);
    if (!*alive || key == 0)
        return true;
    TCustomForm* form = GetParentForm(this); // a handler may have moved the control
    if (!form)
        return false;
    if (IsDialogKey(key) && Perform(CM_WANTSPECIALKEY, key, message.LParam) == 0) {
        if (!*alive)
            return true;
        if (form->Perform(CM_DIALOGKEY, key, message.LParam) != 0) {
            gDropChar = true;
            return true;
        }
        if (!*alive)
            return true;
    }
    if (message.Msg == WM_SYSKEYDOWN && !shift.Contains(ssCtrl))
        if (const char32_t c = AccessChar(key))
            if (form->Perform(CM_DIALOGCHAR, c, message.LParam) != 0)
                return true;
    return !*alive;
}

bool TWinControl::DoKeyUp(TMessage& message) {
    UINT key = static_cast<UINT>(message.WParam);
    const TShiftState shift = KeyboardShiftState();
    auto alive = AliveToken();
    if (TCustomForm* form = GetParentForm(this); form && form != this && form->KeyPreview()) {
        static_cast<TWinControl*>(form)->KeyUp(key, shift);
        if (!*alive || key == 0)
            return true;
    }
    KeyUp(key, shift);
    return !*alive || key == 0;
}

bool TWinControl::DoKeyPress(TMessage& message) {
    if (gDropChar) {
        gDropChar = false;
        return true;
    }
    char32_t key = static_cast<char32_t>(message.WParam);
    auto alive = AliveToken();
    if (TCustomForm* form = GetParentForm(this); form && form != this && form->KeyPreview()) {
        static_cast<TWinControl*>(form)->KeyPress(key);
        if (!*alive || key == 0)
            return true;
    }
    KeyPress(key);
    if (!*alive || key == 0)
        return true;
    // A letter no control took is an access key, as with Alt.
    if (TCustomForm* form = GetParentForm(this); form && IsAccessChar(key)) {
        const char32_t lower = key >= U'A' && key <= U'Z' ? key - U'A' + U'a' : key;
        if (form->Perform(CM_DIALOGCHAR, lower, message.LParam) != 0)
            return true;
    }
    return !*alive;
}

void TWinControl::BroadcastDialogMessage(TMessage& message) {
    auto alive = AliveToken();
    const std::vector<TControl*> children = controls_;
    for (TControl* c : children) {
        if (!*alive)
            return;
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end() || !c->Visible() ||
            !c->Enabled())
            continue;
        message.Result = c->Perform(message.Msg, message.WParam, message.LParam);
        if (message.Result != 0)
            return;
    }
}

void TCustomForm::CMDialogKey(TMessage& message) {
    const auto key = static_cast<UINT>(message.WParam);
    const TShiftState shift = KeyboardShiftState();
    const bool plain = !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    if (key == VK_TAB && plain) {
        SelectNext(FocusedIn(*this), !shift.Contains(ssShift), true);
        message.Result = 1;
        return;
    }
    if (key == VK_F6 && plain && CyclePanes(!shift.Contains(ssShift))) {
        message.Result = 1;
        return;
    }
    inherited::Dispatch(message);
}

bool TCustomForm::CyclePanes(bool forward) {
    // A floating window's keys cycle the panes of the form its pane belongs to.
    TCustomForm* home = this;
    if (FocusPanes(this).empty())
        for (int i = 0; i < ControlCount(); ++i)
            if (TWinControl* w = Controls(i)->AsWinControl())
                if (TCustomForm* owner = FocusPaneForm(w))
                    home = owner;
    const std::vector<TWinControl*> panes = FocusPanes(home);
    if (panes.empty())
        return false;
    // Stop 0 is the form's own controls, stop i the pane i - 1.
    const int n = static_cast<int>(panes.size()) + 1;
    int current = 0;
    for (int i = 0; i < n - 1; ++i) {
        TWinControl* p = panes[static_cast<size_t>(i)];
        TCustomForm* holder = GetParentForm(p);
        if (HoldsFocus(*p) ||
            (holder && holder != home && holder->WindowHandle() == GetFocus() && GetFocus()))
            current = i + 1;
    }
    for (int step = 1; step < n; ++step) {
        const int i = ((current + (forward ? step : -step)) % n + n) % n;
        if (i == 0) {
            if (!home->Showing())
                continue;
            TWinControl* target = home->paneReturn_;
            if (!target || !target->CanFocus())
                target = home->FindNextControl(nullptr, true, true);
            if (target && !InFocusPane(home, target))
                target->SetFocus();
            else
                ::kw::SetFocus(home->Handle());
            return true;
        }
        TWinControl* pane = panes[static_cast<size_t>(i - 1)];
        if (pane->CanFocus()) {
            pane->SetFocus();
            return true;
        }
    }
    return false;
}

} // namespace kw
