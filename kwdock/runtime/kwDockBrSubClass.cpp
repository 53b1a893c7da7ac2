// Parent-form integration: a component that subclasses another window's procedure, and
// its use on a bar's parent form to keep the form's floating windows in step with it.

#include "kwdock/core/Exceptions.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowProcedure.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kw {

int gRetryCount = 0;
bool gActivating = false;

namespace {

// Hooks waiting for a recreated window. A window is usually recreated at once (a change of
// border style): once the messages in hand are processed the waiting hooks that find a
// window take it up, so that nothing the new window does in the meantime is missed.
std::vector<TkwBaseSubClass*>& WaitingHooks() {
    static std::vector<TkwBaseSubClass*> hooks;
    return hooks;
}

} // namespace

// --- Window subclassing --------------------------------------------------------------

const TClassInfo& TkwBaseSubClass::StaticClass() {
    return DescribeClass<TkwBaseSubClass>("TkwBaseSubClass", TComponent::StaticClass(),
                                          [](auto&) {});
}

TkwBaseSubClass::TkwBaseSubClass(TComponent* owner) : TComponent(owner) {}

void TkwBaseSubClass::Destroy() {
    std::erase(WaitingHooks(), this);
    SetActive(false);
    inherited::Destroy();
}

void TkwBaseSubClass::Notification(TComponent* component, TOperation operation) {
    // The control may go first: forget it (its window, destroyed with it, is unhooked).
    if (operation == opRemove && component == FControl) {
        FControl = nullptr;
        if (FRetryTimer && component != FRetryTimer)
            StopWaiting();
    }
    if (operation == opRemove && component == FRetryTimer) {
        FRetryTimer = nullptr;
        std::erase(WaitingHooks(), this);
    }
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
    if (FHandle != 0)
        Unhook();
    FHandle = value;
    if (FHandle != 0 && FActive)
        Hook();
}

// One link of a window's chain of procedures. The procedure made for a hook calls the
// hook while it is hooked; once unhooked in the middle of a chain that another subclasser
// holds above it, the link stays in the chain and only passes messages on to `next`.
struct THookLink {
    HWND window = 0;
    WNDPROC instance = nullptr;       // this link's procedure
    WNDPROC next = nullptr;           // the procedure it passes messages on to
    TkwBaseSubClass* owner = nullptr; // null once unhooked
};

namespace {

// Every link installed in a window's chain, so that an unhook anywhere in a chain can hand
// its successor to the link above it.
std::vector<std::shared_ptr<THookLink>>& Links() {
    static std::vector<std::shared_ptr<THookLink>> links;
    return links;
}

void ForgetLink(const THookLink* link) {
    std::erase_if(Links(), [link](const auto& l) { return l.get() == link; });
}

// Links left in the chains of windows that are gone pass nothing on any more.
void ForgetDeadLinks() {
    std::erase_if(Links(), [](const auto& l) {
        if (IsWindow(l->window))
            return false;
        FreeObjectInstance(l->instance);
        return true;
    });
}

} // namespace

void TkwBaseSubClass::Hook() {
    if (!IsWindow(FHandle))
        throw ENotOwnerError("Not a valid Window");
    ForgetDeadLinks();
    const WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongA(FHandle, GWL_WNDPROC));
    auto link = std::make_shared<THookLink>();
    link->window = FHandle;
    link->next = old;
    link->owner = this;
    // The procedure holds the link, not the component: it may outlive the component.
    FObjectInstance = MakeObjectInstance([link](TMessage& m) {
        if (link->owner)
            link->owner->WndProc(m);
        else
            m.Result = CallWindowProcA(link->next, link->window, m.Msg, m.WParam, m.LParam);
    });
    if (!FObjectInstance)
        throw EOutOfResources("Windows Resources Exhausted");
    FOldWndProc = old;
    link->instance = FObjectInstance;
    FLink = link;
    Links().push_back(link);
    SetWindowLongA(FHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FObjectInstance));
    FActive = true;
}

// Removes exactly this hook's link from the window's chain, wherever it sits: at the top
// the window gets the procedure below it back; below another hook of this kind, that hook
// passes messages on to it instead. Below a procedure of any other kind the link has to
// stay in the chain, passing messages on.
void TkwBaseSubClass::Unhook() {
    if (std::shared_ptr<THookLink> link = std::move(FLink)) {
        link->owner = nullptr;
        link->next = FOldWndProc;
        bool unlinked = !IsWindow(FHandle);
        if (!unlinked &&
            GetWindowLongA(FHandle, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(link->instance)) {
            SetWindowLongA(FHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(link->next));
            unlinked = true;
        }
        for (const auto& above : Links()) {
            if (unlinked)
                break;
            if (above != link && above->window == FHandle && above->next == link->instance) {
                above->next = link->next;
                if (above->owner)
                    above->owner->FOldWndProc = link->next;
                unlinked = true;
            }
        }
        if (unlinked) {
            FreeObjectInstance(link->instance);
            ForgetLink(link.get());
        }
    } else if (FObjectInstance) {
        FreeObjectInstance(FObjectInstance);
    }
    FObjectInstance = nullptr;
    FOldWndProc = nullptr;
    FActive = false;
}

void TkwBaseSubClass::WndProc(TMessage& message) {
    message.Result =
        CallWindowProcA(FOldWndProc, FHandle, message.Msg, message.WParam, message.LParam);
    if (message.Msg == WM_DESTROY && !FRetryTimer && !Destroying()) {
        FRetryTimer = new TTimer(this);
        FRetryTimer->SetInterval(250);
        FRetryTimer->OnTimer() = [this](TObject* sender) { RetryTimerTick(sender); };
        WaitingHooks().push_back(this);
        Application->Queue([] { TakeUpNewWindows(); });
    }
}

void TkwBaseSubClass::TakeUpNewWindows() {
    const std::vector<TkwBaseSubClass*> waiting = WaitingHooks();
    for (TkwBaseSubClass* hook : waiting) {
        // An earlier one may have freed it meanwhile (through a handler): only those still
        // waiting are asked.
        const auto& now = WaitingHooks();
        if (std::find(now.begin(), now.end(), hook) == now.end())
            continue;
        if (hook->FControl && hook->FControl->HandleAllocated())
            hook->TryRehook();
    }
}

void TkwBaseSubClass::RetryTimerTick(TObject*) {
    const bool hasWindow = FControl && FControl->HandleAllocated() && FControl->Handle() != 0;
    if (!hasWindow && gRetryCount <= 10) {
        ++gRetryCount;
        return;
    }
    gRetryCount = 0;
    if (FControl)
        TryRehook();
    else
        StopWaiting();
}

// Re-hooks and stops waiting; a failure keeps the timer running, so the next tick tries
// again.
void TkwBaseSubClass::TryRehook() {
    try {
        Rehook();
    } catch (const Exception&) {
        return;
    }
    StopWaiting();
}

void TkwBaseSubClass::StopWaiting() {
    std::erase(WaitingHooks(), this);
    if (FRetryTimer)
        FreeAndNil(FRetryTimer);
}

void TkwBaseSubClass::Rehook() {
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

bool BelongsTo(const TkwDockBar& bar, TCustomForm* form) {
    return bar.ParentForm() && form && bar.ParentForm()->Handle() == form->Handle();
}

// Shows or hides a floating window on behalf of its form: shown, it does not take the
// activation from the form the user is in.
void SetShownWithForm(TDockForm& f, bool show) {
    // The window, not Visible: the form's old window takes the windows it owns with it.
    if (show && (!f.Visible() || !f.HandleAllocated() || !IsWindowVisible(f.Handle())))
        ShowWindow(f.Handle(), SW_SHOWNA);
    f.SetVisible(show);
}

void ShowDockForms(TCustomForm* form, bool show) {
    ForEachDockForm([&](TDockForm& f, TkwDockBar& bar) {
        // Shown only while the form really shows: a hidden form that is shown again
        // while minimised keeps them hidden.
        if (BelongsTo(bar, form) && bar.Dock() == dkFloat && bar.Visible())
            SetShownWithForm(f, show && bar.FloatingWindowWanted());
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

void ActivateDockForms(TCustomForm* form, WPARAM active) {
    if (gActivating || !form)
        return;
    gActivating = true;
    ForEachDockForm([&](TDockForm& f, TkwDockBar& bar) {
        if (!BelongsTo(bar, form))
            return;
        f.Perform(WM_NCACTIVATE, active, 0);
        if (bar.Visible() && bar.Dock() == dkFloat && bar.Options().Contains(opAutoHide))
            SetShownWithForm(f, (active & 0xFF) != 0 && bar.FloatingWindowWanted());
    });
    gActivating = false;
}

// The form hidden or minimised takes its bars off the screen: a drag of the hook's bar ends.
void TkwDockFormSub::CancelOwnersDrag() {
    if (auto* bar = dynamic_cast<TkwDockBar*>(Owner()))
        bar->CancelDrag();
}

// The hook missed the new window being shown while it waited for it: the floating windows
// hidden with the old window come back with the new one.
void TkwDockFormSub::Rehook() {
    inherited::Rehook();
    // The form may have been hidden, shown or minimised while the hook waited: the floating
    // windows take the state the form's new window has.
    auto* form = dynamic_cast<TCustomForm*>(Control());
    if (form && Active())
        ShowDockForms(form, true);
}

void TkwDockFormSub::WndProc(TMessage& message) {
    auto* form = dynamic_cast<TCustomForm*>(Control());
    switch (message.Msg) {
    case WM_NCACTIVATE:
        if (gActivating) {
            message.Result = 0; // swallowed: the exchange ends after one pass
            return;
        }
        if (IsDockFormHandle(form, static_cast<HWND>(message.LParam)))
            message.WParam = 1;
        ActivateDockForms(form, message.WParam);
        inherited::WndProc(message);
        break;
    case WM_WINDOWPOSCHANGED: {
        inherited::WndProc(message);
        if (const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam)) {
            // A window destroyed while its form stays visible is being recreated: the
            // floating windows stay shown for the new one, which the hook then follows.
            const bool recreating = form && form->Visible() && !form->Destroying() &&
                                    form->ControlState().Contains(csDestroyingHandle);
            if (pos->flags & SWP_HIDEWINDOW) {
                CancelOwnersDrag();
                if (!recreating)
                    ShowDockForms(form, false);
            }
            if (pos->flags & SWP_SHOWWINDOW)
                ShowDockForms(form, true);
        }
        break;
    }
    case WM_SYSCOMMAND: {
        inherited::WndProc(message);
        const WPARAM command = message.WParam & 0xFFF0;
        if (command == SC_MINIMIZE) {
            CancelOwnersDrag();
            ShowDockForms(form, false);
        } else if (command == SC_RESTORE || command == SC_MAXIMIZE)
            ShowDockForms(form, true);
        break;
    }
    default:
        inherited::WndProc(message);
        break;
    }
}

} // namespace kw
