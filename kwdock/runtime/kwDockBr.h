#pragma once
// The run-time unit of the dock bar package: the bar, its spacer, its background, its
// floating window, and the window hook that keeps floating windows in step with a form.

#include "kwdock/controls/Controls.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/core/Events.h"
#include "kwdock/core/List.h"
#include "kwdock/gfx/Font.h"
#include "kwdock/gfx/Picture.h"
#include "kwdock/runtime/kwDockBrTypes.h"
#include "kwdock/runtime/kwGradient.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kw {

class TkwDockBar;
class TPopupMenu;
namespace detail {
class DockBarLayoutCache;
struct RowAccess;
} // namespace detail

// Drag-and-drop event signatures: sender, source, position, acceptance.
using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;
using TDragOverEvent = TEvent<TObject*, TObject*, int, int, bool&>;
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;

// Unit-wide state shared by all bars: true while the user drags a bar, and while
// ActivateDockForms hands activation to the floating windows of a form.
extern bool gDragging;
extern bool gActivating;

// A bar's background settings: a style, a picture and the gradient's start colour. Every
// change asks the owning control to repaint.
class TkwDockBack : public TPersistent {
    KW_CLASS(TkwDockBack, TPersistent)

  public:
    // `owner` is the control told to repaint; it must be given.
    explicit TkwDockBack(TControl* owner);
    ~TkwDockBack() override;

    TkwDockBackStyle Style() const { return FStyle; }
    void SetStyle(TkwDockBackStyle value);
    TPicture* Picture() const { return FPicture.get(); }
    // Copies the picture, always repainting.
    void SetPicture(const TPicture* value);
    TColor GetGradient() const;
    void SetGradient(TColor value);
    TGradient& Gradient() const { return *FGradient; }

    // From another background: style, then picture; the gradient colour is not copied.
    void Assign(const TPersistent* source) override;
    TNotifyEvent& OnChange() { return FOnChange; }

  protected:
    virtual void Changed();

  private:
    std::unique_ptr<TGradient> FGradient;
    TControl* FOwner;
    TkwDockBackStyle FStyle = kwdSolid;
    std::unique_ptr<TPicture> FPicture;
    TNotifyEvent FOnChange;
};

// The small always-on-top tool window that hosts a floating bar.
class TDockForm : public TForm {
    KW_CLASS(TDockForm, TForm)
    friend class TkwDockBar;

  public:
    // A hidden form without a stored form, owned by `owner` (the bar).
    explicit TDockForm(TComponent* owner);

    // Extra width (X) and height (Y) of the frame and title bar over the client area, from
    // the hosted bar's options and the system metrics.
    TPoint GetFrameSize() const;
    // Close handler: hides the bar, whose visibility then hides this window.
    void DockFormClose(TObject* sender, TCloseAction& action);

    TkwDockBar* FDockBar = nullptr; // the bar hosted; set by the bar, never changed
    bool FInNCActivate = false;     // forwarding WM_NCACTIVATE to the parent form
    TSize FClientSize;              // the client area as the last WM_SIZE gave it

  protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;

  private:
    void WMSize(TMessage& message);
    void WMGetMinMaxInfo(TMessage& message);
    void WMNCHitTest(TMessage& message);
    void WMNCActivate(TMessage& message);
    void WMNCLButtonDown(TMessage& message);
    void WMNCLButtonDblClk(TMessage& message);
    void WMSizing(TMessage& message);
    void WMSettingChange(TMessage& message);
    void ForwardCaptionPress(TMessage& message, UINT asMessage);
};

// The dock bar.
class TkwDockBar : public TCustomPanel {
    KW_CLASS(TkwDockBar, TCustomPanel)
    friend class TDockForm;

  public:
    explicit TkwDockBar(TComponent* owner);
    ~TkwDockBar() override;

    void Loaded() override;
    void SetBounds(int left, int top, int width, int height) override;

    // Align, redeclared: alClient is ignored, every other value places the bar (SetDock).
    TAlign GetAlign() const { return inherited::Align(); }
    void SetAlign(TAlign value);
    TAlign Align() const { return GetAlign(); }

    // The floating window's rectangle, frame and title bar included.
    int GetFloatLeft() const;
    int GetFloatTop() const;
    int GetFloatWidth() const;
    int GetFloatHeight() const;
    void SetFloatLeft(int value);
    void SetFloatTop(int value);
    void SetFloatWidth(int value);
    void SetFloatHeight(int value);
    int FloatLeft() const { return GetFloatLeft(); }
    int FloatTop() const { return GetFloatTop(); }
    int FloatWidth() const { return GetFloatWidth(); }
    int FloatHeight() const { return GetFloatHeight(); }

    TOptions Options() const { return FOptions; }
    void SetOptions(TOptions value);
    TDockBarStyle Style() const { return FStyle; }
    // Repaints even when the style is unchanged.
    void SetStyle(TDockBarStyle value);
    TFont* TitleFont() const { return FTitleFont.get(); }
    void SetTitleFont(const TFont* value);
    int DockHeight() const { return FDockHeight; }
    void SetDockHeight(int value);
    int DockWidth() const { return FDockWidth; }
    void SetDockWidth(int value);
    TDockAlign Dock() const { return FDock; }
    // Places the bar; every write repeats the whole transition.
    void SetDock(TDockAlign value);
    int GapSize() const { return FGapSize; }
    void SetGapSize(int value);
    uint16_t SpacesSize() const { return FSpacesSize; }
    void SetSpacesSize(uint16_t value);
    TkwDockBack* Background() const { return FBackground.get(); }
    // Copies the given settings into the bar's own background object.
    void SetBackground(const TkwDockBack* value);
    // With opShareRow: the bar's row at its edge (0 nearest the edge) and its wanted offset
    // along that row. Rows are ordered by DockRow, the bars of a row by DockPos.
    int DockRow() const { return FDockRow; }
    void SetDockRow(int value);
    int DockPos() const { return FDockPos; }
    void SetDockPos(int value);
    TEdgeRows* EdgeRows() const override;

    // With opOverflow, docked: the tools that do not fit, in order, hidden past the bar's
    // end and listed in the menu the chevron opens; the chevron's rectangle (client
    // coordinates), empty while every tool fits.
    std::vector<TControl*> OverflowTools() const;
    int OverflowCount() const { return static_cast<int>(OverflowTools().size()); }
    TRect ChevronRect() const { return FChevronRect; }
    // Opens the menu of the hidden tools under the chevron; nothing without a chevron.
    void ClickChevron();
    // The menu the chevron opens, made on the first click.
    TPopupMenu* OverflowMenu() const { return FOverflowMenu; }

    // Sizes the floating window to the children's preferred size (with opAutoSize).
    void ReSetFloatSize();
    // Ends a drag of this bar under way, as Escape does: the outline erased, the capture
    // released, nothing docked or moved.
    void CancelDrag();
    void SetParent(TWinControl* parent) override;
    // The right and bottom edges of the farthest visible free children, at least 10 x 10.
    TPoint GetMinSize() const;
    // Shifts every free child by (dx, dy).
    void MoveControls(int dx, int dy);
    // The placement and floating rectangle in the application's INI file.
    virtual void IniWrite();
    virtual void IniRead();

    // Whether the floating window belongs on the screen: at run time, the bar floats and
    // is visible, and its parent form (when it has one) is showing and not minimised.
    bool FloatingWindowWanted() const;

    // Keyboard use (kwDockBrKeys.cpp). The tool the arrow keys reached, drawn with a focus
    // rectangle while the bar has the focus; null when the bar has no tool to reach.
    TControl* FocusedTool() const;
    void SetFocusedTool(TControl* tool);
    // The bar's own context menu (a right-click on the bar without a PopupMenu, Shift+F10,
    // the menu key): "&Move" starts a keyboard move.
    TPopupMenu* MoveMenu();
    // Starts a move by keyboard (Ctrl+Shift+M): the drag outline appears at the bar, the
    // arrows step it through the dock zones (with Ctrl, floating by 8 pixels), Enter drops
    // as a release would, Escape leaves everything as it was. Nothing with opLock.
    void StartKeyboardMove();
    bool KeyboardMoving() const;

    TDockForm* DockForm() const { return FDockForm; }
    TDockAlign LastDock() const { return FLastDock; }
    TWinControl* DockParent() const { return FDockParent; }
    TCustomForm* ParentForm() const { return FParentForm; }
    bool Initialized() const { return FInitialized; }

    TNotifyEvent& OnDocked() { return FOnDocked; }
    TNotifyEvent& OnHide() { return FOnHide; }
    TNotifyEvent& OnShow() { return FOnShow; }
    TNotifyEvent& OnPaint() { return FOnPaint; }
    // Stored with the bar; the platform raises no drag-and-drop or focus events yet.
    TDragDropEvent& OnDragDrop() { return FOnDragDrop; }
    TDragOverEvent& OnDragOver() { return FOnDragOver; }
    TEndDragEvent& OnEndDrag() { return FOnEndDrag; }

  protected:
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;
    void WndProc(TMessage& message) override;
    void AlignControls(TControl* control, TRect& rect) override;
    void CreateWnd() override;
    void Paint() override;
    virtual void TriggerDockedEvent();
    virtual void ResizeComponent();
    virtual void DoHide();
    virtual void DoShow();
    void Resize() override;
    void Dispatch(TMessage& message) override;

    // Message handlers.
    void WMSize(TMessage& message);
    void wmLButtonDown(TMessage& message);
    void wmMouseMove(TMessage& message);
    void wmLButtonUp(TMessage& message);
    void wmLButtonDblClk(TMessage& message);
    void WMCaptureChanged(TMessage& message);
    void WMCancelMode(TMessage& message);
    void WMDestroy(TMessage& message);
    void CMEnabledChanged(TMessage& message);
    void KeyDown(UINT& key, TShiftState shift) override;
    // The keys of a focused bar: arrows, Home, End, Space and Enter among the tools, the
    // menu keys and the move command; true when the key was used.
    bool BarKey(UINT key, TShiftState shift);
    void PaintFocusedTool();
    void InvalidateFocusedTool();
    bool KeyboardMoveKey(UINT key, TShiftState shift);
    void ShowKeyboardZone(bool enteringFloat);
    void CMParentColorChanged(TMessage& message);
    void CMParentShowHintChanged(TMessage& message);
    void CMParentCtl3DChanged(TMessage& message);
    void CMParentFontChanged(TMessage& message);
    void CMTextChanged(TMessage& message);
    void CMVisibleChanged(TMessage& message);
    void CMControlChange(TMessage& message);

    // Layout and measurement over the listed (free) children.
    void SortControls();
    void ArrangeControls(TRect& rect, TAlignChildren mode, bool place);
    int MaxChildWidth() const;
    int MaxChildHeight() const;
    int TotalChildWidth() const;
    int TotalChildHeight() const;
    TRect CalcPreferredSize(const TRect& bounds, TAlignChildren mode);
    void ExcludeAlignedControls(TRect& rect) const;

    void DrawDragFrame(HDC dc, const TRect& rect, bool thick);
    void PaintSeparators();
    void PaintBackground(TRect rect);
    void FontChanged(TObject* sender);

    const TList<TControl>& ControlList() const { return *FControlList; }
    uint8_t SortOrientation() const { return FSortOrientation; }
    bool Docking() const { return FDocking; }

  private:
    friend struct detail::RowAccess;
    // Docks at `edge` (floats for dkFloat) after a drag released at `screenPoint`: with
    // opShareRow into the edge's rows, and the rows it left numbered again; as SetDock alone
    // otherwise.
    void DropAtEdge(TDockAlign edge, TPoint screenPoint);
    // The outline of a share-row bar dragged over `edge`, screen coordinates; the bars the
    // drop would move go into the preview.
    TRect RowOutline(TDockAlign edge, TPoint screenPoint);
    // Draws (`show`) or erases the thin outlines of the bars a drop into a row would move
    // aside, where it would move them; erasing forgets them.
    void ToggleRowPreview(HDC dc, bool show);
    // Decides which listed children the chevron hides, before a placing pass over `rect`.
    void PlanOverflow(const TRect& rect, TAlignChildren mode);
    void PaintChevron();
    // At design time, bounds given to a bar in rows by anything but the rows themselves
    // (the designer moving it) place it into the rows at that spot; true when they did.
    bool PlacedByDesigner(int left, int top, int width, int height);
    // The bar's shape docked at `edge`, `along` being the parent's extent along that edge:
    // the fixed DockHeight (DockWidth at a side), or, with opAutoSize or no fixed size, the
    // preferred size of the docked arrangement (`measured`). SetDock and the drag's outline
    // both size by it.
    struct TDockedShape {
        TSize size;
        bool measured = false;
    };
    TDockedShape DockedShape(TDockAlign edge, int along);
    void EndDrag();
    // The drag shared by the mouse and the keyboard (kwDockBrDocking.cpp).
    void BeginDrag(TPoint pos, bool keyboard);
    TSize DragShape(TDockAlign zone, bool& thick);
    void DropOn(TDockAlign target, TPoint screenPoint);
    void SetDockParent(TWinControl* value);
    void SetParentForm(TCustomForm* value);
    void ResizeToPreferredSize();
    // The children as the layout last read them, brought up to date.
    detail::DockBarLayoutCache& Layout() const;

    int FGapSize = 0;
    std::unique_ptr<TkwDockBack> FBackground;
    uint16_t FSpacesSize = 10;
    TNotifyEvent FOnDocked;
    bool FDocking = false;
    int FResizeDepth = 0; // nested ResizeComponent calls now running
    int FMaxChildHeight = 0;
    std::unique_ptr<TList<TControl>> FControlList;
    std::unique_ptr<detail::DockBarLayoutCache> FLayout;
    bool FListChanged = false; // the last SortControls gave FControlList other children
    TDockAlign FDock = dkFloat;
    TWinControl* FDockParent = nullptr;
    TCustomForm* FParentForm = nullptr;
    int FDockHeight = 0;
    int FDockWidth = 0;
    TDockForm* FDockForm = nullptr;
    uint8_t FSortOrientation = 255; // a TDockAlign ordinal, or 255 before the first ordering
    TDockAlign FLastDock = dkFloat;
    bool FInitialized = false;
    TOptions FOptions = kDefaultOptions;
    TDockBarStyle FStyle = kwdAuto;
    std::unique_ptr<TFont> FTitleFont;
    TNotifyEvent FOnHide;
    TNotifyEvent FOnShow;
    TNotifyEvent FOnPaint;
    TDragDropEvent FOnDragDrop;
    TDragOverEvent FOnDragOver;
    TEndDragEvent FOnEndDrag;
    int FDockRow = 0;
    int FDockPos = 0;
    TRect FRowArea;  // the area its rows were last placed in, parent client coordinates
    TPoint FRowGrab; // the press of a drag, bar coordinates
    std::vector<TRect> FRowPreview; // bars a drop would move, at their new places (screen)
    bool FRowPreviewShown = false;  // FRowPreview is drawn on the screen
    int FOverflowFirst = -1;        // the first list index the chevron hides; -1 for none
    int64_t FOverflowShift = 0;     // added along the bar to the hidden children's places
    TRect FChevronRect;
    TPopupMenu* FOverflowMenu = nullptr;
    TControl* FFocusTool = nullptr;  // compared with the children only, never dereferenced stale
    TPopupMenu* FMoveMenu = nullptr; // owned by the bar, made on first need
    bool FFocusCue = false;          // the focus came by keyboard: the focused tool is marked
};

// A square gap among a bar's tools, SpacesSize pixels on a side; invisible at run time.
class TkwSpace : public TGraphicControl {
    KW_CLASS(TkwSpace, TGraphicControl)

  public:
    explicit TkwSpace(TComponent* owner);
    void SetBounds(int left, int top, int width, int height) override;

  protected:
    void Paint() override;
};

struct THookLink;

// A component that replaces another window's procedure, passes every message on to the
// procedure it replaced, and follows the window when it is recreated. Several may hook
// one window and unhook in any order.
class TkwBaseSubClass : public TComponent {
    KW_CLASS(TkwBaseSubClass, TComponent)

  public:
    explicit TkwBaseSubClass(TComponent* owner);

    TWinControl* Control() const { return FControl; }
    void SetControl(TWinControl* value);
    bool Active() const { return FActive; }
    void SetActive(bool value);
    HWND Handle() const { return FHandle; }
    void SetHandle(HWND value);
    // While hooked: the procedure put on the window, and the one it replaced.
    WNDPROC ObjectInstance() const { return FObjectInstance; }
    WNDPROC OldWndProc() const { return FOldWndProc; }
    TEvent<TObject*, intptr_t, intptr_t>& OnNotify() { return FOnNotify; }

    virtual void WndProc(TMessage& message);
    virtual void DoNotify(intptr_t a, intptr_t b);
    virtual void ActiveChanged();
    virtual void Rehook();

  protected:
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    void Hook();
    void Unhook();
    void RetryTimerTick(TObject* sender);
    void TryRehook();
    void StopWaiting();
    static void TakeUpNewWindows();

    bool FActive = false;
    TEvent<TObject*, intptr_t, intptr_t> FOnNotify;
    HWND FHandle = 0;
    WNDPROC FObjectInstance = nullptr;
    WNDPROC FOldWndProc = nullptr;
    TWinControl* FControl = nullptr;
    TTimer* FRetryTimer = nullptr;
    std::shared_ptr<THookLink> FLink; // this hook's place in the window's chain while hooked
};

// Ticks waited for a recreated window, shared by all hooks.
extern int gRetryCount;

// The hook on a bar's parent form.
class TkwDockFormSub : public TkwBaseSubClass {
    KW_CLASS(TkwDockFormSub, TkwBaseSubClass)

  public:
    using TkwBaseSubClass::TkwBaseSubClass;
    void WndProc(TMessage& message) override;
    void Rehook() override;

  private:
    void CancelOwnersDrag();
};

// Whether `handle` is the floating window of one of `form`'s bars.
bool IsDockFormHandle(TCustomForm* form, HWND handle);
// Draws every floating window of `form` active or not (and, with opAutoHide, shows or
// hides them).
void ActivateDockForms(TCustomForm* form, WPARAM active);

// Registers the bar, the spacer and the floating window with the streaming system.
void RegisterDockBarClasses();

} // namespace kw
