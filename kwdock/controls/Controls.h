#pragma once
// The control tree: TControl (a rectangle in its parent with the common properties,
// messages and mouse events), TWinControl (a control with a window and children, and the
// edge alignment of those children), TGraphicControl (drawn on its parent's window) and
// TCustomControl (a windowed control that paints itself on a canvas).

#include "kwdock/controls/ControlMessages.h"
#include "kwdock/core/Component.h"
#include "kwdock/core/Events.h"
#include "kwdock/core/Geometry.h"
#include "kwdock/core/Set.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/Font.h"
#include "kwdock/win/Types.h"
#include "kwdock/win/WindowProcedure.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kw {

class TWinControl;
class TPopupMenu;
class TCustomForm;
class TControl;

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

enum class TControlStyleFlag : uint8_t {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
};
using enum TControlStyleFlag;
using TControlStyle = TSet<TControlStyleFlag>;

// Transient state of a control while the platform works on it.
enum class TControlStateFlag : uint8_t {
    csLButtonDown,      // the left button went down over the control
    csClicked,          // a press that may end in a click
    csAlignmentNeeded,  // a realignment was asked for while alignment was disabled
    csCreating,         // the window is being created
    csDestroyingHandle, // the window is being destroyed
};
using enum TControlStateFlag;
using TControlState = TSet<TControlStateFlag>;

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

enum class TShiftStateFlag : uint8_t {
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble
};
using enum TShiftStateFlag;
using TShiftState = TSet<TShiftStateFlag>;

enum class TDragMode : uint8_t { dmManual, dmAutomatic };
using enum TDragMode;

// Horizontal placement of text.
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;

// Border styles of forms; panels use bsNone and bsSingle only.
enum class TFormBorderStyle : uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
using enum TFormBorderStyle;
using TBorderStyle = TFormBorderStyle;

// Cursor identifiers; Screen->Cursors(id) gives the cursor handle.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
// Key events: the virtual-key code (set it to 0 to say the key was handled) and the
// Shift, Ctrl and Alt state; a key press gives the character (0 when handled).
using TKeyEvent = TEvent<TObject*, UINT&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char32_t&>;

// A control's message entry; WindowProc() holds one, which by default calls WndProc.
using TWndMethod = std::function<void(TMessage&)>;

// The parameters a windowed control's window is created with.
struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = 0;
    void* Param = nullptr;
    std::string WinClassName;
    bool DoubleClicks = false; // the window class takes double-clicks
};

// The shift state a mouse message's key flags describe.
TShiftState KeysToShiftState(WPARAM keys);
// Shift, Ctrl and Alt as the keyboard has them now.
TShiftState KeyboardShiftState();

// Places the controls aligned to one edge that stand side by side in rows along it, all at
// once, and takes the rows' room from `rect`. Controls name it through EdgeRows.
class TEdgeRows {
  public:
    virtual ~TEdgeRows() = default;
    virtual void PlaceRows(TWinControl& parent, TAlign edge, const std::vector<TControl*>& controls,
                           TRect& rect) = 0;
};

class TControl : public TComponent {
    KW_CLASS(TControl, TComponent)

  public:
    explicit TControl(TComponent* owner);

    // A token that turns false when the control is torn down; handlers that call
    // application code check it before touching the control again.
    std::shared_ptr<bool> AliveToken() const { return alive_; }

    // The windowed control this one sits in; null for none.
    TWinControl* Parent() const { return parent_; }
    // This control as a windowed one, or null: a cast that runs for every child.
    TWinControl* AsWinControl();
    const TWinControl* AsWinControl() const;
    // Removes the control from its old parent and inserts it into the new one.
    virtual void SetParent(TWinControl* parent);

    // Position in the parent's client area (screen for a top-level form) and size. Every
    // setter goes through SetBounds.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& rect);
    virtual void SetBounds(int left, int top, int width, int height);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);
    // The arranger that places this edge-aligned control in a row with others; none gives
    // the control a whole row (or column) of its edge.
    virtual TEdgeRows* EdgeRows() const { return nullptr; }

    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, with every parent showing (a form: its window shown).
    virtual bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool value);

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* value);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool value);

    // Caption and Text are one string; a change sends CM_TEXTCHANGED to the control.
    const std::string& Caption() const { return text_; }
    void SetCaption(const std::string& value) { SetText(value); }
    const std::string& Text() const { return text_; }
    virtual void SetText(const std::string& value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor value);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* value);
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode value);
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor value);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int value);

    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle value) { controlStyle_ = value; }
    TControlState ControlState() const { return controlState_; }

    // Delivers a message to WindowProc at once and gives its Result.
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // The message entry; replace it to see every message first (keep the old one to pass
    // messages on).
    TWndMethod& WindowProc() { return windowProc_; }

    // Asks for a repaint of the control's area (drawn when messages are processed).
    virtual void Invalidate();
    // Paints what is pending now.
    virtual void Update();
    void Repaint();

    TPoint ClientToScreen(TPoint point) const;
    TPoint ScreenToClient(TPoint point) const;
    // Screen position of the client area's top-left corner.
    virtual TPoint ClientOrigin() const;
    // Origin (0, 0) and the client size.
    virtual TRect GetClientRect() const;
    TRect ClientRect() const { return GetClientRect(); }
    int ClientWidth() const { return GetClientRect().Width(); }
    int ClientHeight() const { return GetClientRect().Height(); }
    void SetClientWidth(int value);
    void SetClientHeight(int value);

    void BringToFront();
    void SendToBack();

    // The control holds the mouse: every mouse message goes to it.
    bool MouseCapture() const;
    void SetMouseCapture(bool value);

    // Stored forms nest controls in their parents.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void Loaded() override;

    TNotifyEvent& OnClick() { return onClick_; }
    TNotifyEvent& OnDblClick() { return onDblClick_; }
    TMouseEvent& OnMouseDown() { return onMouseDown_; }
    TMouseMoveEvent& OnMouseMove() { return onMouseMove_; }
    TMouseEvent& OnMouseUp() { return onMouseUp_; }
    TNotifyEvent& OnResize() { return onResize_; }

    // Notification here forgets the popup menu, which is always linked with FreeNotification.
    using NotificationByLinksOnly = TControl;

  protected:
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;

    virtual void WndProc(TMessage& message);
    // Each class handles the numbers it has handlers for and passes the rest to its base.
    virtual void Dispatch(TMessage& message);
    // What happens to a message no class handles.
    virtual void DefaultHandler(TMessage& message);

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Resize();
    // The size a client area of this size needs for the whole control.
    virtual void SetClientSize(int width, int height);
    // Asks the parent to realign its children.
    void RequestAlign();
    // The parent's area of this control needs repainting.
    void InvalidateControl(bool wasVisible, bool opaque);
    void SetControlState(TControlStateFlag flag, bool on);
    void SetBoundsFields(int left, int top, int width, int height);

    // Message handlers.
    void WMLButtonDown(TMessage& message);
    void WMLButtonUp(TMessage& message);
    void WMLButtonDblClk(TMessage& message);
    void WMRButtonDown(TMessage& message);
    void WMRButtonUp(TMessage& message);
    void WMRButtonDblClk(TMessage& message);
    void WMMouseMove(TMessage& message);
    void CMEnabledChanged(TMessage& message);
    void CMVisibleChanged(TMessage& message);
    void CMTextChanged(TMessage& message);
    void CMColorChanged(TMessage& message);
    void CMFontChanged(TMessage& message);
    void CMParentColorChanged(TMessage& message);
    void CMParentFontChanged(TMessage& message);
    void CMParentShowHintChanged(TMessage& message);

    TControlStyle controlStyle_;

  private:
    friend class TWinControl;
    friend class TCustomForm;
    void FontChanged(TObject* sender);
    void DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift);
    void DoMouseUp(TMessage& message, TMouseButton button);

    TWinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool windowed_ = false; // a TWinControl
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    std::string text_;
    std::string hint_;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
    TDragMode dragMode_ = dmManual;
    TCursor dragCursor_ = crDrag;
    int helpContext_ = 0;
    TControlState controlState_;
    TWndMethod windowProc_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    TNotifyEvent onClick_;
    TNotifyEvent onDblClick_;
    TMouseEvent onMouseDown_;
    TMouseMoveEvent onMouseMove_;
    TMouseEvent onMouseUp_;
    TNotifyEvent onResize_;
};

class TWinControl : public TControl {
    KW_CLASS(TWinControl, TControl)

  public:
    explicit TWinControl(TComponent* owner);

    // The window, created on first need (with the parent's first).
    HWND Handle();
    HWND WindowHandle() const { return handle_; }
    bool HandleAllocated() const { return handle_ != 0; }
    void HandleNeeded() { Handle(); }
    // Destroys the window and makes a new one (CreateWnd again); nothing without a window.
    void RecreateWnd();
    void DestroyHandle();

    // Children, windowed and graphic, in child order.
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const {
        if (static_cast<size_t>(index) >= controls_.size())
            ControlIndexError(index);
        return controls_[static_cast<size_t>(index)];
    }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // The visible, enabled graphic child under a client point (the last in child order
    // wins); disabled ones are passed over unless allowDisabled.
    TControl* ControlAtPos(TPoint point, bool allowDisabled = false) const;
    bool ContainsControl(const TControl* control) const;

    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool value);
    // Position among the parent's windowed children in tab order; -1 without a parent.
    int TabOrder() const;
    void SetTabOrder(int value);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);

    // Alignment of the children: requests while disabled are carried out once when
    // EnableAlign brings the count back to 0.
    void DisableAlign();
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return alignLevel_ > 0; }
    // Goes up whenever a child's bounds, visibility or Align change, or children come, go
    // or change order: a layout may keep what it read of the children while it stays.
    uint64_t ChildLayoutStamp() const { return childLayoutStamp_; }
    // Goes up whenever children come, go or change order.
    uint64_t ChildListStamp() const { return childListStamp_; }
    // Children whose Align is not alNone.
    int AlignedChildCount() const { return alignedChildCount_; }
    // Sends the message to every child.
    void NotifyControls(UINT msg);

    void SetBounds(int left, int top, int width, int height) override;
    bool Showing() const override;
    TPoint ClientOrigin() const override;
    TRect GetClientRect() const override;
    void Invalidate() override;
    void Update() override;
    void SetEnabled(bool value) override;
    void SetText(const std::string& value) override;

    std::vector<TComponent*> GetChildren(TComponent* root) const override;
    void Loaded() override;

    // Keyboard focus: the window receives key input. CanFocus: showing and enabled, and
    // so are all its parents.
    void SetFocus();
    bool Focused() const;
    virtual bool CanFocus() const;
    TKeyEvent& OnKeyDown() { return onKeyDown_; }
    TKeyEvent& OnKeyUp() { return onKeyUp_; }
    TKeyPressEvent& OnKeyPress() { return onKeyPress_; }
    // The focus came into or left the control, within its form.
    TNotifyEvent& OnEnter() { return onEnter_; }
    TNotifyEvent& OnExit() { return onExit_; }

  protected:
    void Destroy() override;
    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    void CreateHandle();
    // Places the children: edge-aligned ones (top by rising Top, bottom by falling bottom
    // edge, left by rising Left, right by falling right edge, then client-aligned) inside
    // `rect`, which is first shrunk by AdjustClientRect; what remains is left in `rect`.
    virtual void AlignControls(TControl* control, TRect& rect);
    // Insets the client rectangle by borders the children must not cover.
    virtual void AdjustClientRect(TRect& rect);
    // Realigns now unless disabled (then the request is remembered).
    void AlignControl(TControl* control);
    // Paints the control itself into `dc` (a client context).
    virtual void PaintWindow(HDC dc);
    // Paints the visible graphic children intersecting the update rectangle, in child
    // order, each on a context shifted to it and clipped to it.
    void PaintControls(HDC dc, const TRect& updateRect);
    // Shows or hides the window to match Showing (creating it when needed).
    virtual void UpdateShowing();
    // Reads the window's rectangle back into the bounds (after the system moved it).
    void UpdateBounds();
    // Key input; each raises its event. A key set to 0 is handled and goes no further.
    virtual void KeyDown(UINT& key, TShiftState shift);
    virtual void KeyUp(UINT& key, TShiftState shift);
    virtual void KeyPress(char32_t& key);
    virtual void DoEnter();
    virtual void DoExit();

    void WMPaint(TMessage& message);
    void WMEraseBkgnd(TMessage& message);
    void WMSize(TMessage& message);
    void WMMove(TMessage& message);
    void WMSetCursor(TMessage& message);
    void WMCaptureChanged(TMessage& message);
    void WMKeyDown(TMessage& message);
    void WMKeyUp(TMessage& message);
    void WMChar(TMessage& message);
    void WMDestroy(TMessage& message);
    void WMNCDestroy(TMessage& message);
    void CMVisibleChanged(TMessage& message);
    void CMEnabledChanged(TMessage& message);
    void CMColorChanged(TMessage& message);
    void CMFontChanged(TMessage& message);
    void CMShowHintChanged(TMessage& message);
    void CMCtl3DChanged(TMessage& message);
    void CMParentCtl3DChanged(TMessage& message);
    void CMTextChanged(TMessage& message);

  private:
    // Mouse messages over a graphic child (or to the one holding the capture) go to it.
    bool IsControlMouseMsg(TMessage& message);
    void MainWndProc(TMessage& message);
    void CreateChildHandles();
    // The key pipeline around the control's own handling (FormKeys.cpp): the form's
    // preview first, then the control, then what the form does with a key left over.
    // True when the key was taken and the default handling is skipped.
    bool DoKeyDown(TMessage& message);
    bool DoKeyUp(TMessage& message);
    bool DoKeyPress(TMessage& message);
    // Offers CM_DIALOGKEY / CM_DIALOGCHAR to the children until one takes it.
    void BroadcastDialogMessage(TMessage& message);
    // The form's memory of the focus leaves this control (freed, hidden, disabled).
    void LeaveFormFocus();
    // Lets go of the window and its procedure, whichever way the window went.
    void ForgetHandle();
    [[noreturn]] static void ControlIndexError(int index);
    friend class InitWindowProcedure;
    friend class TControl;

    HWND handle_ = 0;
    WNDPROC objectInstance_ = nullptr;
    std::vector<TControl*> controls_; // children in child order
    std::vector<TWinControl*> tabList_;
    int alignLevel_ = 0;
    int alignDepth_ = 0; // nested alignment passes of this control now running
    uint64_t childLayoutStamp_ = 0;
    uint64_t childListStamp_ = 0;
    int alignedChildCount_ = 0;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    bool tabStop_ = false;
    int pendingTabOrder_ = -1;
    bool recreating_ = false;
    TKeyEvent onKeyDown_;
    TKeyEvent onKeyUp_;
    TKeyPressEvent onKeyPress_;
    TNotifyEvent onEnter_;
    TNotifyEvent onExit_;
};

inline TWinControl* TControl::AsWinControl() {
    return windowed_ ? static_cast<TWinControl*>(this) : nullptr;
}
inline const TWinControl* TControl::AsWinControl() const {
    return windowed_ ? static_cast<const TWinControl*>(this) : nullptr;
}

// The canvas of a control: its context is made on demand (the control's window, or the
// parent's window shifted and clipped to a graphic control) and released after painting.
class TControlCanvas : public TCanvas {
    KW_CLASS(TControlCanvas, TCanvas)

  public:
    explicit TControlCanvas(TControl* control) : control_(control) {}
    ~TControlCanvas() override;
    TControl* Control() const { return control_; }
    // Releases a context made on demand.
    void FreeHandle();

  protected:
    void CreateHandle() override;

  private:
    TControl* control_;
    HWND dcWindow_ = 0; // the window whose context was taken; 0 when none is held
    HDC windowDC_ = 0;  // that context
    HDC shiftedDC_ = 0; // a context registered here, shifted to a graphic control
};

// A control drawn on its parent's window; its parent paints it after itself.
class TGraphicControl : public TControl {
    KW_CLASS(TGraphicControl, TControl)

  public:
    explicit TGraphicControl(TComponent* owner);
    TCanvas* Canvas() const { return canvas_.get(); }

  protected:
    void Destroy() override;
    void Dispatch(TMessage& message) override;
    // Draws the control on Canvas, whose origin is the control's top-left corner.
    virtual void Paint() {}
    void WMPaint(TMessage& message);

  private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// A windowed control that paints itself on its canvas; its graphic children are painted
// after it.
class TCustomControl : public TWinControl {
    KW_CLASS(TCustomControl, TWinControl)

  public:
    explicit TCustomControl(TComponent* owner);
    TCanvas* Canvas() const { return canvas_.get(); }

  protected:
    void Destroy() override;
    virtual void Paint() {}
    void PaintWindow(HDC dc) override;

  private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// The windowed control behind a window handle, or null.
TWinControl* FindControl(HWND window);
// The control holding the mouse (a graphic control, or the windowed control whose window
// has the capture), or null.
TControl* GetCaptureControl();
// Gives the capture to a control (its parent's window for a graphic one); null releases.
void SetCaptureControl(TControl* control);

} // namespace kw
