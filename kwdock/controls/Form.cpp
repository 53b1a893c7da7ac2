/*
 * Runs a form's window from creation to close. CreateParams turns the border, icon, state and
 * style settings into window styles, UpdateShowing brings the window in line with Visible, and
 * Close asks, lets the handler choose an action and carries it out. Dispatch takes the window
 * messages, and its handlers copy back into windowState_ what the window system did. Event
 * handlers may free the form, so code that goes on after them takes an AliveToken beforehand and
 * tests it. The last part publishes the properties and events that a stored form can hold.
 */
#include "kwdock/controls/FocusPanes.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/Window.h"

namespace kw {

const TClassInfo& TControlScrollBar::StaticClass() {
    return DescribeClass<TControlScrollBar>(
        "TControlScrollBar", TPersistent::StaticClass(), [](auto& b) {
            b.Bool("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible)
                .Default(1);
        });
}

void TControlScrollBar::Assign(const TPersistent* source) {
    if (auto* s = dynamic_cast<const TControlScrollBar*>(source)) {
        visible_ = s->visible_;
        return;
    }
    inherited::Assign(source);
}

// Climbs to the topmost parent and only then asks whether that is a form. A form placed inside
// another therefore yields the outer one, a form without a parent yields itself, and a chain that
// ends in some other control yields null.
TCustomForm* GetParentForm(const TControl* control) {
    if (!control)
        return nullptr;
    const TControl* top = control;
    while (top->Parent())
        top = top->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}

namespace {

// A form made by a control (a bar's floating form, a drop-down's list) is owned by the
// form that control belongs to, once that has a window, so that the window stays above it
// and goes with it. A control inside the made form itself (a floating bar) belongs to the
// form up its own chain of owners. Other forms have no owner.
HWND OwnerWindowOf(const TCustomForm& form) {
    // Only a form whose owner is a control, and not itself a form, gets an owner window.
    if (!dynamic_cast<const TControl*>(form.Owner()) ||
        dynamic_cast<const TCustomForm*>(form.Owner()))
        return 0;
    // For a list owned by a button on form A, the button leads to A and A's window is returned.
    // When the owner sits inside this very form, the search goes on to the owner's owner. The
    // first other form ends it, even if its window does not exist yet and the result is 0;
    // WM_SHOWWINDOW asks again later.
    for (const TComponent* c = form.Owner(); c; c = c->Owner()) {
        const auto* on = dynamic_cast<const TCustomForm*>(c);
        if (!on)
            if (const auto* control = dynamic_cast<const TControl*>(c))
                on = GetParentForm(control);
        if (on && on != &form)
            return on->WindowHandle();
    }
    return 0;
}

} // namespace

// --- TCustomForm ------------------------------------------------------------------------

const TClassInfo& TCustomForm::StaticClass() {
    return DescribeClass<TCustomForm>("TCustomForm", TWinControl::StaticClass(), [](auto&) {});
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    Init();
}

TCustomForm::TCustomForm(TComponent* owner, CreateNewTag) : TWinControl(owner) {
    Init();
}

TCustomForm* TCustomForm::CreateNew(TComponent* owner) {
    return new TCustomForm(owner, CreateNewTag{});
}

void TCustomForm::Init() {
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                     csDoubleClicks};
    // Set directly and not through SetVisible, so that nothing tries to show a half-built form.
    visible_ = false;
    canvas_ = std::make_unique<TControlCanvas>(this);
    SetBounds(0, 0, 320, 240);
    SetColor(clBtnFace);
    parentFont_ = false;
    // Comes last, so the Screen gets a form whose canvas, bounds and colour are already set.
    Screen->AddForm(this);
}

// onDestroy_ runs first, while the menu, the panes and the canvas are still there for the handler.
// An exception from it goes to the Application and the teardown carries on. The form then leaves
// the shared lists before the inherited part runs, so that they keep no pointer to it.
void TCustomForm::Destroy() {
    if (!Designing()) {
        try {
            onDestroy_(this);
        } catch (...) {
            Application->HandleException(this);
        }
    }
    SetMenu(nullptr);
    ForgetFocusPanes(this);
    Screen->RemoveForm(this);
    Application->ForgetForm(this);
    canvas_->FreeHandle();
    inherited::Destroy();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    // The border decides the styles that CreateParams gives a new window, so an existing window
    // has to be made again.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
    if (value == borderIcons_)
        return;
    borderIcons_ = value;
    RecreateWnd();
}

void TCustomForm::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    params.DoubleClicks = true;
    // A form inside a parent stays an ordinary child window with the inherited styles; all that
    // follows is for top-level forms.
    if (Parent())
        return;
    params.Style &= ~(WS_CHILD | WS_TABSTOP);
    // For a window without WS_CHILD this handle means the owner, not a parent: the window stays
    // above it.
    params.WndParent = OwnerWindowOf(*this);
    // A local copy, cut down to what the border allows; borderIcons_ keeps the full set for a
    // later change of border.
    TBorderIcons icons = borderIcons_;
    switch (borderStyle_) {
    case bsNone:
        params.Style |= WS_POPUP;
        icons = {};
        break;
    case bsSingle:
        params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsToolWindow:
        params.Style |= WS_CAPTION | WS_BORDER;
        // The product of two sets is what they share: system menu, minimize and maximize icons
        // come out as the system menu alone.
        icons = icons * TBorderIcons{biSystemMenu};
        break;
    case bsSizeable:
        params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsSizeToolWin:
        params.Style |= WS_CAPTION | WS_THICKFRAME;
        icons = icons * TBorderIcons{biSystemMenu};
        break;
    case bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION;
        params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        icons = icons * TBorderIcons{biSystemMenu, biHelp};
        break;
    }
    // Forms with the other borders are created at normal size; UpdateShowing still applies
    // windowState_ to them when it shows the window.
    if (borderStyle_ == bsSingle || borderStyle_ == bsSizeable || borderStyle_ == bsNone) {
        if (windowState_ == wsMinimized)
            params.Style |= WS_MINIMIZE;
        else if (windowState_ == wsMaximized)
            params.Style |= WS_MAXIMIZE;
    }
    // The minimize and maximize boxes depend on the system menu: without biSystemMenu neither is
    // added, even if its icon is in the set. A default sizeable form gets all three styles.
    if (icons.Contains(biSystemMenu)) {
        params.Style |= WS_SYSMENU;
        if (icons.Contains(biMinimize))
            params.Style |= WS_MINIMIZEBOX;
        if (icons.Contains(biMaximize))
            params.Style |= WS_MAXIMIZEBOX;
    }
    if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin)
        params.ExStyle |= WS_EX_TOOLWINDOW;
    if (formStyle_ == fsStayOnTop)
        params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::CreateWnd() {
    inherited::CreateWnd();
}

// Windows destroys owned windows together with their owner. Clearing the owner of each window that
// belongs to this one lets them outlive it; they get an owner again when they are next shown, in
// the WM_SHOWWINDOW case of Dispatch.
void TCustomForm::DestroyWnd() {
    if (const HWND h = WindowHandle())
        for (const HWND t : TopLevelWindows())
            if (static_cast<HWND>(GetWindowLongA(t, GWL_HWNDPARENT)) == h)
                SetWindowLongA(t, GWL_HWNDPARENT, 0);
    inherited::DestroyWnd();
}

bool TCustomForm::Showing() const {
    if (Parent())
        return inherited::Showing();
    return Visible() && WindowHandle() && IsWindowVisible(WindowHandle());
}

bool TCustomForm::Active() const {
    return WindowHandle() && GetActiveWindow() == WindowHandle();
}

// SetVisible may create the window, so raising and activating it comes afterwards. If showing was
// put off because components are still loading, there may be no handle yet and that step is left
// out.
void TCustomForm::Show() {
    SetVisible(true);
    if (WindowHandle() && !Parent()) {
        SetWindowPos(WindowHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetActiveWindow(WindowHandle());
    }
}

// Compares Visible with what the window really shows and acts only on a difference, so a call when
// both agree raises no event.
void TCustomForm::UpdateShowing() {
    if (Parent()) {
        inherited::UpdateShowing();
        return;
    }
    // The flag turns away the nested call that creating the window causes.
    if (showingWindow_ || Loading())
        return;
    showingWindow_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{showingWindow_};
    auto alive = AliveToken();
    if (Visible()) {
        for (int i = 0; i < ComponentCount(); ++i)
            if (Components(i)->Loading()) {
                // Shown once the rest of the stored form has finished loading.
                Application->DeferShow(this);
                return;
            }
        // Placed before Handle() creates the window.
        PlaceOnFirstShow();
        const HWND h = Handle(); // creating the window shows it again through here
        // Creation can run other code, so the form may be gone by now; a window that is already
        // visible needs neither ShowWindow nor a DoShow.
        if (!*alive || !h || IsWindowVisible(h))
            return;
        int command = SW_SHOW;
        if (windowState_ == wsMinimized)
            command = SW_SHOWMINIMIZED;
        else if (windowState_ == wsMaximized)
            command = SW_SHOWMAXIMIZED;
        ShowWindow(h, command);
        if (*alive)
            DoShow();
    } else if (WindowHandle() && IsWindowVisible(WindowHandle())) {
        // The handler runs while the window is still on screen, whereas DoShow comes after
        // showing. It may free the form or destroy its window, hence both tests before hiding.
        DoHide();
        if (*alive && WindowHandle())
            ShowWindow(WindowHandle(), SW_HIDE);
    }
}

// The value is stored even while the form is hidden; CreateParams and UpdateShowing read it when
// the window is made and shown. A form on screen changes at once.
void TCustomForm::SetWindowState(TWindowState value) {
    if (value == windowState_)
        return;
    windowState_ = value;
    if (WindowHandle() && Showing()) {
        int command = SW_RESTORE;
        if (value == wsMinimized)
            command = SW_MINIMIZE;
        else if (value == wsMaximized)
            command = SW_MAXIMIZE;
        ShowWindow(WindowHandle(), command);
    }
}

// CloseQuery can refuse, and the handler behind DoClose can change the action from caHide or stop
// the close with caNone. Either may free the form, so the token is tested after each.
void TCustomForm::Close() {
    TCloseAction action = caHide;
    auto alive = AliveToken();
    if (!CloseQuery() || !*alive)
        return;
    DoClose(action);
    if (!*alive || action == caNone)
        return;
    // For the main form any action but caNone ends the application, so even caMinimize terminates
    // here and does not minimize.
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

void TCustomForm::Release() {
    Application->ReleaseForm(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    onClose_(this, action);
}

void TCustomForm::DoShow() {
    onShow_(this);
}

void TCustomForm::DoHide() {
    onHide_(this);
}

void TCustomForm::PaintWindow(HDC dc) {
    // The canvas lets go of any handle it held before it borrows the one for this paint. Restore
    // takes that one away again even when Paint throws, as the device context is lent for this
    // paint only.
    canvas_->FreeHandle();
    canvas_->SetHandle(dc);
    struct Restore {
        TControlCanvas& c;
        ~Restore() { c.SetHandle(0); }
    } restore{*canvas_};
    Paint();
}

void TCustomForm::Paint() {
    onPaint_(this);
}

// The form adds the components it owns that have no parent, after the inherited children, but only
// when it is itself the root; asked for another root, it gives just the inherited ones.
std::vector<TComponent*> TCustomForm::GetChildren(TComponent* root) const {
    std::vector<TComponent*> result = inherited::GetChildren(root);
    if (root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent())
                result.push_back(Components(i));
    return result;
}

void TCustomForm::Dispatch(TMessage& message) {
    switch (message.Msg) {
    // WParam is nonzero when the window is about to show. The owner is written only if it differs
    // from the current one, and this is also where an owner cleared by DestroyWnd comes back.
    case WM_SHOWWINDOW:
        // The form it was made by may have got its window since this one was made.
        if (message.WParam && !Parent() && WindowHandle() &&
            static_cast<HWND>(GetWindowLongA(WindowHandle(), GWL_HWNDPARENT)) !=
                OwnerWindowOf(*this))
            SetWindowLongA(WindowHandle(), GWL_HWNDPARENT,
                           static_cast<LONG_PTR>(OwnerWindowOf(*this)));
        break;
    case WM_CLOSE:
        WMClose(message);
        break;
    case WM_SYSCOMMAND:
        WMSysCommand(message);
        break;
    case WM_SIZE:
        WMSize(message);
        break;
    case WM_ACTIVATE:
        WMActivate(message);
        break;
    case CM_DIALOGKEY:
        CMDialogKey(message);
        break;
    case CM_TEXTCHANGED:
        CMTextChanged(message);
        break;
    default:
        inherited::Dispatch(message);
        break;
    }
}

// The default handler is not called, because for WM_CLOSE it would destroy the window whatever
// CloseQuery and the close action say.
void TCustomForm::WMClose(TMessage&) {
    Close();
}

void TCustomForm::WMSysCommand(TMessage& message) {
    auto alive = AliveToken();
    // The default handling goes first, so the tests below read the state the command led to. It
    // can also close the form on the way, hence the token.
    DefaultHandler(message);
    if (!*alive || !WindowHandle())
        return;
    if (IsIconic(WindowHandle()))
        windowState_ = wsMinimized;
    else if (IsZoomed(WindowHandle()))
        windowState_ = wsMaximized;
    else if (IsWindowVisible(WindowHandle()))
        windowState_ = wsNormal;
}

void TCustomForm::WMSize(TMessage& message) {
    switch (TWMSize(message).SizeType()) {
    case SIZE_MINIMIZED:
        windowState_ = wsMinimized;
        break;
    case SIZE_MAXIMIZED:
        windowState_ = wsMaximized;
        break;
    case SIZE_RESTORED:
        // A hidden window also reports a restored size, for instance when a tool window is created
        // with windowState_ set to wsMaximized. Taking that as wsNormal would lose the state
        // before UpdateShowing reads it.
        if (WindowHandle() && IsWindowVisible(WindowHandle()))
            windowState_ = wsNormal;
        break;
    default:
        break;
    }
    inherited::WMSize(message);
}

void TCustomForm::WMActivate(TMessage& message) {
    // The default handling of an activation gives the focus to the form's window itself, so
    // RestoreFocus has to come after it.
    DefaultHandler(message);
    const TWMActivate m(message);
    if (m.Active() == WA_INACTIVE) {
        onDeactivate_(this);
        return;
    }
    auto alive = AliveToken();
    // A minimized form can be activated too; its focus is left alone then.
    if (!m.Minimized())
        RestoreFocus();
    if (*alive)
        onActivate_(this);
}

void TCustomForm::CMTextChanged(TMessage& message) {
    inherited::CMTextChanged(message);
}

// --- TForm ------------------------------------------------------------------------------

const TClassInfo& TForm::StaticClass() {
    return DescribeClass<TForm>("TForm", TCustomForm::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Component(
            "ActiveControl", [](const TForm& f) -> TComponent* { return f.ActiveControl(); },
            [](TForm& f, TComponent* c) {
                // Null passes through and clears the active control; a component that is not a
                // windowed control raises EInvalidOperation.
                auto* control = dynamic_cast<TWinControl*>(c);
                if (c && !control)
                    throw EInvalidOperation("ActiveControl '" + c->Name() +
                                            "' is not a windowed control");
                f.SetActiveControl(control);
            });
        // A default has to agree with what a new form holds, as Visible 0 further down agrees with
        // visible_ = false in Init.
        b.Bool("AutoScroll", &TForm::AutoScroll, &TForm::SetAutoScroll).Default(1);
        b.SetOf("BorderIcons", BorderIconNames(), &TForm::BorderIcons, &TForm::SetBorderIcons)
            .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Mask());
        b.Enum("BorderStyle", FormBorderStyleNames(), &TForm::BorderStyle, &TForm::SetBorderStyle)
            .Default(static_cast<int>(bsSizeable));
        PublishCaption(b);
        // Both client sizes can be read and set by name but report themselves as not stored.
        b.Int("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
            .Stored([](const TObject&) { return false; });
        b.Int("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
            .Stored([](const TObject&) { return false; });
        PublishColor(b, clBtnFace);
        PublishCtl3D(b);
        PublishEnabled(b);
        PublishFont(b);
        b.Bool("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview).Default(0);
        PublishParentFont(b, false);
        PublishPopupMenu(b);
        PublishShowHint(b);
        b.Bool("Visible", &TForm::Visible, &TForm::SetVisible).Default(0);
        b.Enum("WindowState", WindowStateNames(), &TForm::WindowState, &TForm::SetWindowState)
            .Default(static_cast<int>(wsNormal));
        // What stored forms hold besides (FormProperties.cpp); defaults a new form keeps.
        b.Enum("FormStyle", FormStyleNames(), &TForm::FormStyle, &TForm::SetFormStyle)
            .Default(static_cast<int>(fsNormal));
        b.Component("Menu", &TForm::Menu, &TForm::SetMenu);
        b.Enum("Position", PositionNames(), &TForm::Position, &TForm::SetPosition)
            .Default(static_cast<int>(poDesigned));
        b.Bool("Scaled", &TForm::Scaled, &TForm::SetScaled).Default(1);
        b.Int("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch)
            .Default(kScreenPixelsPerInch);
        b.Int("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight).Default(0);
        b.Event("OnCloseQuery", &TForm::OnCloseQuery);
        b.Event("OnCreate", &TForm::OnCreate);
        b.Event("OnDestroy", &TForm::OnDestroy);
        b.Event("OnActivate", &TForm::OnActivate);
        PublishOnClick(b);
        b.Event("OnClose", &TForm::OnClose);
        b.Event("OnDeactivate", &TForm::OnDeactivate);
        PublishOnDblClick(b);
        b.Event("OnHide", &TForm::OnHide);
        PublishOnMouseDown(b);
        PublishOnMouseMove(b);
        PublishOnMouseUp(b);
        b.Event("OnPaint", &TForm::OnPaint);
        PublishOnResize(b);
        b.Event("OnShow", &TForm::OnShow);
    });
}

} // namespace kw
