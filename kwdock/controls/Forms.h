#pragma once
// Forms (top-level windows with a border style, icons, a close protocol and a window
// state), the Screen (the forms in creation order, cursors, the screen size) and the
// Application (the message loop).

#include "kwdock/controls/Controls.h"
#include "kwdock/controls/FormOptions.h"
#include "kwdock/controls/Monitor.h"
#include "kwdock/core/Events.h"
#include "kwdock/core/Exceptions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kw {

enum class TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using enum TBorderIcon;
using TBorderIcons = TSet<TBorderIcon>;

enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;

enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;
using TCloseEvent = TEvent<TObject*, TCloseAction&>;
// An exception handed to the application: the object that met it, and the exception.
using TExceptionEvent = TEvent<TObject*, const Exception&>;

enum class TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
using enum TScrollBarKind;

// One of a form's scroll bars; only its visibility is modelled.
class TControlScrollBar : public TPersistent {
    KW_CLASS(TControlScrollBar, TPersistent)

  public:
    explicit TControlScrollBar(TScrollBarKind kind) : kind_(kind) {}
    TScrollBarKind Kind() const { return kind_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    void Assign(const TPersistent* source) override;

  private:
    TScrollBarKind kind_;
    bool visible_ = true;
};

class TCustomForm : public TWinControl {
    KW_CLASS(TCustomForm, TWinControl)

  public:
    // Selects the constructor that makes a form without a stored form resource.
    struct CreateNewTag {};

    // A hidden form owned by `owner`, listed by Screen.
    explicit TCustomForm(TComponent* owner);
    TCustomForm(TComponent* owner, CreateNewTag);
    static TCustomForm* CreateNew(TComponent* owner);

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons value);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState value);
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool value) { autoScroll_ = value; }
    TControlScrollBar& HorzScrollBar() { return horzScrollBar_; }
    TControlScrollBar& VertScrollBar() { return vertScrollBar_; }
    // The form's window is the active window.
    bool Active() const;
    TCanvas* Canvas() const { return canvas_.get(); }

    // Shows the form (creating its window) and activates it.
    void Show();
    void Hide() { SetVisible(false); }
    // Asks OnClose what to do (caHide by default) and does it: nothing, hide, free (after
    // the current message) or minimise. Closing the main form terminates the application.
    void Close();
    // Frees the form once the messages in hand are processed.
    void Release();
    // Shows or hides the window to match Visible. A form read from a stored form is shown
    // only once nothing it owns is still loading (at the latest when the messages in hand
    // are processed).
    void RefreshShowing() { UpdateShowing(); }

    bool Showing() const override;
    std::vector<TComponent*> GetChildren(TComponent* root) const override;

    // Keyboard focus inside the form (FormFocus.cpp). ActiveControl is the control that has
    // the focus, or had it when the form was last active: activating the form gives it back.
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // The form sees every key before the focused control does.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }
    // The next (or previous) control after `current` in tab order, into and out of
    // containers, wrapping; with checkTabStop only controls whose TabStop is set. Null when
    // none can take the focus.
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;
    void SelectNext(TWinControl* current, bool forward, bool checkTabStop);
    // A window inside the form took the focus (raises OnExit / OnEnter along the way).
    void FocusedControlChanged(TWinControl* control);
    // `control` is being freed, hidden or disabled: the memory goes to the next control.
    void ControlLeaving(TWinControl* control);

    TCloseEvent& OnClose() { return onClose_; }
    TNotifyEvent& OnShow() { return onShow_; }
    TNotifyEvent& OnHide() { return onHide_; }
    TNotifyEvent& OnActivate() { return onActivate_; }
    TNotifyEvent& OnDeactivate() { return onDeactivate_; }
    TNotifyEvent& OnPaint() { return onPaint_; }

    // What stored forms hold besides (FormOptions.h). Position applies when the form is
    // first shown; a form read with Scaled at another PixelsPerInch than the screen's is
    // scaled to it once loaded; TextHeight is kept as written. OnCreate follows loading,
    // OnDestroy comes first when the form is freed, OnCloseQuery may refuse a Close.
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value) { position_ = value; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TComponent* Menu() const { return menu_; }
    void SetMenu(TComponent* value);
    bool Scaled() const { return scaled_; }
    void SetScaled(bool value) { scaled_ = value; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    int TextHeight() const { return textHeight_; }
    void SetTextHeight(int value) { textHeight_ = value; }
    bool CloseQuery();
    TNotifyEvent& OnCreate() { return onCreate_; }
    TNotifyEvent& OnDestroy() { return onDestroy_; }
    TCloseQueryEvent& OnCloseQuery() { return onCloseQuery_; }
    // Notification here forgets the menu, which is always linked with FreeNotification.
    using NotificationByLinksOnly = TCustomForm;

  protected:
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void PlaceOnFirstShow();
    // Raises OnCreate, once everything read has loaded (not in a designer).
    void AfterLoading() override;
    void ScaleForPixelsPerInch();
    void Destroy() override;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    // Lets go of the windows it owns first: they belong to their own components.
    void DestroyWnd() override;
    void Dispatch(TMessage& message) override;
    void UpdateShowing() override;
    void PaintWindow(HDC dc) override;
    virtual void Paint();
    virtual void DoClose(TCloseAction& action);
    virtual void DoShow();
    virtual void DoHide();

    void WMClose(TMessage& message);
    void WMSysCommand(TMessage& message);
    void WMSize(TMessage& message);
    void WMActivate(TMessage& message);
    void CMTextChanged(TMessage& message);
    void CMDialogKey(TMessage& message);

  private:
    void Init();
    void RestoreFocus();
    bool CyclePanes(bool forward);

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = {biSystemMenu, biMinimize, biMaximize};
    TWindowState windowState_ = wsNormal;
    bool autoScroll_ = true;
    TControlScrollBar horzScrollBar_{sbHorizontal};
    TControlScrollBar vertScrollBar_{sbVertical};
    std::unique_ptr<TControlCanvas> canvas_;
    bool showingWindow_ = false;           // guards UpdateShowing against re-entry
    TWinControl* activeControl_ = nullptr; // inside this form, or null
    TWinControl* paneReturn_ = nullptr;    // last focused control outside the focus panes
    bool keyPreview_ = false;

    TPosition position_ = poDesigned;
    TFormStyle formStyle_ = fsNormal;
    TComponent* menu_ = nullptr; // linked with FreeNotification
    bool scaled_ = true;
    int pixelsPerInch_ = kScreenPixelsPerInch;
    int textHeight_ = 0;
    bool placed_ = false; // Position has been applied
    TNotifyEvent onCreate_;
    TNotifyEvent onDestroy_;
    TCloseQueryEvent onCloseQuery_;

    TCloseEvent onClose_;
    TNotifyEvent onShow_;
    TNotifyEvent onHide_;
    TNotifyEvent onActivate_;
    TNotifyEvent onDeactivate_;
    TNotifyEvent onPaint_;
};

class TForm : public TCustomForm {
    KW_CLASS(TForm, TCustomForm)

  public:
    using TCustomForm::TCustomForm;
};

// The form at the top of a control's parent chain, or null.
TCustomForm* GetParentForm(const TControl* control);

// The forms of the application and what the screen offers.
class TScreen : public TComponent {
    KW_CLASS(TScreen, TComponent)

  public:
    explicit TScreen(TComponent* owner);

    // Every live form, in creation order.
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int index) const;
    // The form whose window is the active window, or null.
    TCustomForm* ActiveForm() const;
    // The cursor handle for an identifier (crDefault and crArrow the arrow); unknown
    // identifiers give the default cursor. SetCursors installs one of one's own.
    HCURSOR Cursors(TCursor id);
    void SetCursors(TCursor id, HCURSOR cursor);
    int Width() const;
    int Height() const;

    // The monitors, primary first, as the window system has them now; a TMonitor stays
    // valid while the screen lives. A lookup that finds none gives the nearest monitor.
    int MonitorCount();
    TMonitor* Monitors(int index);
    TMonitor* PrimaryMonitor() { return Monitors(0); }
    TMonitor* MonitorFromPoint(TPoint p);
    TMonitor* MonitorFromRect(const TRect& r);
    TMonitor* MonitorFromWindow(HWND window);
    // The union of the monitors and its work area counterpart on the primary one.
    TRect DesktopRect() const;
    TRect WorkAreaRect() const;

    // Kept by the forms themselves.
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);

  private:
    std::vector<TCustomForm*> forms_;
    std::vector<std::pair<TCursor, HCURSOR>> cursors_;
    std::vector<std::unique_ptr<TMonitor>> monitors_;
};

// The running application: its executable, the message loop and its end.
class TApplication : public TComponent {
    KW_CLASS(TApplication, TComponent)

  public:
    explicit TApplication(TComponent* owner);

    std::string ExeName() const;
    // Dispatches every pending message.
    void ProcessMessages();
    // Processes messages and calls OnIdle until Terminate; clears Terminated on entry.
    // Without an OnIdle handler nothing could bring new input, so it returns once the
    // messages in hand are processed.
    void Run();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Closing the main form ends the application.
    TCustomForm* MainForm() const { return mainForm_; }
    void SetMainForm(TCustomForm* form) { mainForm_ = form; }
    // Called by Run after each round of messages; the live presenter waits for input here.
    TNotifyEvent& OnIdle() { return onIdle_; }

    // Called from inside a catch block, for an exception that cannot be passed on (during a
    // teardown, in a message handler): OnException gets it when assigned, else ShowException.
    // Anything not derived from Exception is handed on as an Exception with its text.
    void HandleException(TObject* sender);
    // Writes "Exception: " and the message to the standard error stream.
    void ShowException(const Exception& e);
    TExceptionEvent& OnException() { return onException_; }

    // A hidden window of the application's own, made on demand, that frees released forms.
    HWND Handle();
    void ReleaseForm(TCustomForm* form);
    void ForgetForm(TCustomForm* form);
    // Shows the form once the messages in hand are processed.
    void DeferShow(TCustomForm* form);
    // Calls `call` once the messages in hand are processed (a message to the application's
    // window), in the order queued.
    void Queue(std::function<void()> call);

  private:
    void Report(TObject* sender, const Exception& e);
    void FreeReleasedForms();
    void ShowDeferredForms();
    void RunQueuedCalls();

    bool terminated_ = false;
    TCustomForm* mainForm_ = nullptr;
    TNotifyEvent onIdle_;
    TExceptionEvent onException_;
    HWND handle_ = 0;
    WNDPROC proc_ = nullptr;
    std::vector<TCustomForm*> released_;
    std::vector<TCustomForm*> deferredShows_;
    std::vector<std::function<void()>> queuedCalls_;
};

extern TScreen* Screen;
extern TApplication* Application;

// Whether controls are drawn in the newer 3-D style; true by default.
bool NewStyleControls();
void SetNewStyleControls(bool value);

} // namespace kw
