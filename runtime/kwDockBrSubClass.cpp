// Parent-form integration: a component that subclasses another window's procedure, and
// its use on a bar's parent form to keep the form's floating windows in step with it.

#include "platform/win/Window.h"
#include "platform/win/WindowProcedure.h"
#include "runtime/kwDockBr.h"

namespace kw {

// Ticks that found no window, shared by all TkwBaseSubClass objects; RetryTimerTick sets it back
// to 0 when a wait ends.
int gRetryCount = 0;
// Set while ActivateDockForms runs, so that a WM_NCACTIVATE set off by its own messages does not
// start it again.
bool gActivating = false;

// --- Window subclassing --------------------------------------------------------------

const TClassInfo& TkwBaseSubClass::StaticClass() {
    return DescribeClass<TkwBaseSubClass>("TkwBaseSubClass", TComponent::StaticClass(),
                                          [](auto&) {});
}

TkwBaseSubClass::TkwBaseSubClass(TComponent* owner) : TComponent(owner) {}

void TkwBaseSubClass::Destroy() {
    // Gives the window its old procedure back while this object still exists; otherwise the window
    // would go on calling a freed object.
    SetActive(false);
    inherited::Destroy();
}

void TkwBaseSubClass::Notification(TComponent* component, TOperation operation) {
    // The control may go first: forget it (its window, destroyed with it, is unhooked).
    if (operation == opRemove && component == FControl) {
        FControl = nullptr;
        // With no control left there is no new window to wait for, so the timer goes too.
        if (FRetryTimer && component != FRetryTimer)
            FreeAndNil(FRetryTimer);
    }
    if (operation == opRemove && component == FRetryTimer)
        FRetryTimer = nullptr;
    inherited::Notification(component, operation);
}

void TkwBaseSubClass::SetControl(TWinControl* value) {
    if (value == FControl)
        return;
    if (FControl)
        FControl->RemoveFreeNotification(this);
    FControl = value;
    if (FControl) {
        FControl->FreeNotification(this);
        SetHandle(FControl->Handle());
    } else {
        // Setting none releases the window it held.
        SetHandle(0);
    }
}

void TkwBaseSubClass::SetActive(bool value) {
    if (value == FActive)
        return;
    FActive = value;
    if (value)
        Hook();
    else
        Unhook();
    if (!Destroying())
        ActiveChanged();
}

void TkwBaseSubClass::SetHandle(HWND value) {
    // Unhook works on FHandle, so it must run before the new value is stored. It also clears
    // FActive, so the Hook below runs only when no handle was held before.
    if (FHandle != 0)
        Unhook();
    FHandle = value;
    if (FHandle != 0 && FActive)
        Hook();
}

// Saves the window's procedure and puts WndProc in its place through an object instance. The old
// one must be read first, because WndProc passes messages on to it. FHandle must be an existing
// window.
void TkwBaseSubClass::Hook() {
    if (!IsWindow(FHandle))
        throw ENotOwnerError("Not a valid Window");
    FOldWndProc = reinterpret_cast<WNDPROC>(GetWindowLongA(FHandle, GWL_WNDPROC));
    FObjectInstance = MakeObjectInstance([this](TMessage& m) { WndProc(m); });
    if (!FObjectInstance)
        throw EOutOfResources("Windows Resources Exhausted");
    SetWindowLongA(FHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FObjectInstance));
    FActive = true;
}

void TkwBaseSubClass::Unhook() {
    // A destroyed window has no procedure to restore; only the object instance is then freed.
    // Clearing FOldWndProc makes a second call do nothing to the window.
    if (IsWindow(FHandle) && FOldWndProc) {
        SetWindowLongA(FHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FOldWndProc));
        FOldWndProc = nullptr;
    }
    if (FObjectInstance) {
        FreeObjectInstance(FObjectInstance);
        FObjectInstance = nullptr;
    }
    FActive = false;
}

void TkwBaseSubClass::WndProc(TMessage& message) {
    message.Result =
        CallWindowProcA(FOldWndProc, FHandle, message.Msg, message.WParam, message.LParam);
    // The hook is lost with the window, but the control may get a new one, so a timer starts to
    // look for it. The FRetryTimer test keeps it to one timer.
    if (message.Msg == WM_DESTROY && !FRetryTimer && !Destroying()) {
        FRetryTimer = new TTimer(this);
        FRetryTimer->SetInterval(250);
        FRetryTimer->OnTimer() = [this](TObject* sender) { RetryTimerTick(sender); };
    }
}

void TkwBaseSubClass::RetryTimerTick(TObject*) {
    const bool hasWindow = FControl && FControl->HandleAllocated() && FControl->Handle() != 0;
    // With one timer running, eleven misses bring the count to 11 and the twelfth tick, about 3
    // seconds in, ends the wait.
    if (hasWindow || gRetryCount > 10) {
        gRetryCount = 0;
        FreeAndNil(FRetryTimer);
        if (FControl)
            Rehook();
    } else {
        ++gRetryCount;
    }
}

void TkwBaseSubClass::Rehook() {
    // Read first, because SetHandle clears FActive when it releases the old window; SetActive then
    // hooks the new one if the subclass was active.
    const bool active = FActive;
    SetHandle(FControl ? FControl->Handle() : 0);
    SetActive(active);
}

void TkwBaseSubClass::DoNotify(intptr_t a, intptr_t b) {
    FOnNotify(this, a, b);
}

void TkwBaseSubClass::ActiveChanged() {}

// --- The parent-form hook ------------------------------------------------------------

const TClassInfo& TkwDockFormSub::StaticClass() {
    return DescribeClass<TkwDockFormSub>("TkwDockFormSub", TkwBaseSubClass::StaticClass(),
                                         [](auto&) {});
}

namespace {

// The floating windows of a form's bars, found through the application's form list.
template <class F> void ForEachDockForm(F action) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
        auto* dockForm = dynamic_cast<TDockForm*>(Screen->Forms(i));
        if (dockForm && dockForm->FDockBar)
            action(*dockForm, *dockForm->FDockBar);
    }
}

// Compares window handles, and is false when either form is null.
bool BelongsTo(const TkwDockBar& bar, TCustomForm* form) {
    return bar.ParentForm() && form && bar.ParentForm()->Handle() == form->Handle();
}

void ShowDockForms(TCustomForm* form, bool show) {
    ForEachDockForm([&](TDockForm& f, TkwDockBar& bar) {
        // Shown only while the form really shows: a hidden form that is shown again
        // while minimised keeps them hidden.
        if (BelongsTo(bar, form) && bar.Dock() == dkFloat && bar.Visible())
            f.SetVisible(show && bar.FloatingWindowWanted());
    });
}

} // namespace

bool IsDockFormHandle(TCustomForm* form, HWND handle) {
    bool result = false;
    ForEachDockForm([&](TDockForm& f, TkwDockBar& bar) {
        if (f.HandleAllocated() && f.Handle() == handle && bar.ParentForm() == form)
            result = true;
    });
    return result;
}

// Passes the form's activation on to the floating windows of its bars; bars with opAutoHide also
// have theirs hidden when the form goes inactive.
void ActivateDockForms(TCustomForm* form, WPARAM active) {
    if (gActivating || !form)
        return;
    gActivating = true;
    ForEachDockForm([&](TDockForm& f, TkwDockBar& bar) {
        if (!BelongsTo(bar, form))
            return;
        f.Perform(WM_NCACTIVATE, active, 0);
        if (bar.Visible() && bar.Dock() == dkFloat && bar.Options().Contains(opAutoHide))
            f.SetVisible((active & 0xFF) != 0 && bar.FloatingWindowWanted());
    });
    gActivating = false;
}

void TkwDockFormSub::WndProc(TMessage& message) {
    auto* form = dynamic_cast<TCustomForm*>(Control());
    switch (message.Msg) {
    case WM_NCACTIVATE:
        if (gActivating) {
            message.Result = 0; // swallowed: the exchange ends after one pass
            return;
        }
        // When LParam names one of the form's own floating windows, the form is told it is active,
        // so it and its floats keep the active look.
        if (IsDockFormHandle(form, static_cast<HWND>(message.LParam)))
            message.WParam = 1;
        ActivateDockForms(form, message.WParam);
        inherited::WndProc(message);
        break;
    case WM_WINDOWPOSCHANGED: {
        // The form's own procedure goes first, so FloatingWindowWanted is asked only after the
        // form has handled the change.
        inherited::WndProc(message);
        if (const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam)) {
            if (pos->flags & SWP_HIDEWINDOW)
                ShowDockForms(form, false);
            if (pos->flags & SWP_SHOWWINDOW)
                ShowDockForms(form, true);
        }
        break;
    }
    case WM_SYSCOMMAND: {
        inherited::WndProc(message);
        // The system uses the low four bits itself: 0xF032 masked gives 0xF030, SC_MAXIMIZE.
        const WPARAM command = message.WParam & 0xFFF0;
        if (command == SC_MINIMIZE)
            ShowDockForms(form, false);
        else if (command == SC_RESTORE || command == SC_MAXIMIZE)
            ShowDockForms(form, true);
        break;
    }
    default:
        inherited::WndProc(message);
        break;
    }
}

} // namespace kw
