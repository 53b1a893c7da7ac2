// Docking and floating: the placement operation, the floating tool window, and dragging
// and double-clicking by the mouse.

#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/runtime/kwDockBrRows.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Paint.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <utility>

namespace kw {

// --- Dock placement ------------------------------------------------------------------

void TkwDockBar::SetDock(TDockAlign value) {
    // Placed by code while the user drags it: the drag is over.
    EndDrag();
    // 1-3: record the new placement and the last edge.
    FDocking = true;
    const TDockAlign old = FDock;
    FDock = value;
    if (old != dkFloat)
        FLastDock = old;
    // 4: while loading only record it; Loaded places the bar.
    if (Loading())
        return;

    // 5: place.
    switch (value) {
    case dkFloat:
        if (int64_t{GetFloatWidth()} + GetFloatHeight() < 30 && FOptions.Contains(opAutoSize))
            ReSetFloatSize();
        if (Designing()) {
            inherited::SetAlign(alNone);
            return;
        }
        // A bar that never got a dock parent must still find its way back.
        if (!FDockParent && Parent() != FDockForm)
            SetDockParent(Parent());
        // The window aligns the bar once it fills it, not in its docked shape on the way in.
        FDockForm->DisableAlign();
        SetParent(FDockForm);
        inherited::SetAlign(alClient);
        FDockForm->EnableAlign();
        FDockForm->SetVisible(FloatingWindowWanted());
        return; // a floating placement raises no OnDocked and keeps FDocking set
    case dkTop:
    case dkBottom: {
        FDockForm->Hide();
        inherited::SetAlign(value == dkTop ? alTop : alBottom);
        if (old == dkFloat && FDockParent)
            SetParent(FDockParent);
        const TDockedShape shape = DockedShape(value, Width());
        // A measured size gets the border once more; the resizing then trims it.
        SetHeight(shape.measured ? Saturate(int64_t{shape.size.cy} + 2 * int64_t{BorderWidth()})
                                 : shape.size.cy);
        break;
    }
    case dkLeft:
    case dkRight: {
        FDockForm->Hide();
        inherited::SetAlign(value == dkLeft ? alLeft : alRight);
        if (old == dkFloat && FDockParent)
            SetParent(FDockParent);
        const TDockedShape shape = DockedShape(value, Height());
        SetWidth(shape.measured ? Saturate(int64_t{shape.size.cx} + 2 * int64_t{BorderWidth()})
                                : shape.size.cx);
        break;
    }
    default:
        FDock = old; // not a placement: the previous one stays
        break;
    }
    // 6-7.
    FDocking = false;
    TriggerDockedEvent();
}

TkwDockBar::TDockedShape TkwDockBar::DockedShape(TDockAlign edge, int along) {
    const bool side = edge == dkLeft || edge == dkRight;
    const int fixed = side ? FDockWidth : FDockHeight;
    if (!FOptions.Contains(opAutoSize) && fixed != 0)
        return {side ? TSize{fixed, along} : TSize{along, fixed}, false};
    const TRect r = side ? CalcPreferredSize(Rect(0, 0, fixed, along), acSide)
                         : CalcPreferredSize(Rect(0, 0, along, fixed), acTop);
    return {{r.Width(), r.Height()}, true};
}

bool TkwDockBar::FloatingWindowWanted() const {
    if (FDock != dkFloat || !Visible() || Designing())
        return false;
    if (!FParentForm)
        return true;
    // The form's window, not its Visible: a restore can show a hidden form's window.
    return FParentForm->HandleAllocated() && IsWindowVisible(FParentForm->Handle()) &&
           !IsIconic(FParentForm->Handle());
}

void TkwDockBar::ReSetFloatSize() {
    if (!FOptions.Contains(opAutoSize))
        return;
    const TRect r = CalcPreferredSize(Rect(0, 0, Width(), Height()), acTop);
    const TPoint f = FDockForm->GetFrameSize();
    SetFloatWidth(Saturate(int64_t{r.Width()} + f.X));
    SetFloatHeight(Saturate(int64_t{r.Height()} + f.Y));
}

// --- The floating window -------------------------------------------------------------

const TClassInfo& TDockForm::StaticClass() {
    return DescribeClass<TDockForm>("TDockForm", TForm::StaticClass(), [](auto&) {});
}

TDockForm::TDockForm(TComponent* owner) : TForm(owner, TCustomForm::CreateNewTag{}) {
    OnClose() = [this](TObject* sender, TCloseAction& action) { DockFormClose(sender, action); };
}

void TDockForm::DockFormClose(TObject*, TCloseAction&) {
    if (FDockBar)
        FDockBar->SetVisible(false);
}

TPoint TDockForm::GetFrameSize() const {
    const TOptions options = FDockBar ? FDockBar->Options() : kDefaultOptions;
    TPoint f;
    if (options.Contains(opSizeable)) {
        f.X = 2 * GetSystemMetrics(SM_CXFRAME);
        f.Y = 2 * GetSystemMetrics(SM_CYFRAME);
    } else {
        f.X = 2 * GetSystemMetrics(SM_CXDLGFRAME);
        f.Y = 2 * GetSystemMetrics(SM_CYDLGFRAME);
    }
    if (options.Contains(opCaption))
        f.Y += GetSystemMetrics(SM_CYSMCAPTION);
    return f;
}

void TDockForm::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    const TOptions options = FDockBar ? FDockBar->Options() : kDefaultOptions;
    if (options.Contains(opSizeable)) {
        params.Style |= WS_POPUP | WS_THICKFRAME;
        params.Style &= ~WS_DLGFRAME;
    } else {
        params.Style |= WS_POPUP;
        params.Style &= ~WS_DLGFRAME;
    }
    if (options.Contains(opCaption)) {
        params.Style |= WS_CAPTION;
        params.ExStyle |= WS_EX_TOOLWINDOW;
    }
    if (options.Contains(opCloseBox))
        params.Style |= WS_SYSMENU;
}

void TDockForm::CreateWnd() {
    inherited::CreateWnd();
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TDockForm::WndProc(TMessage& message) {
    inherited::WndProc(message);
}

void TDockForm::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_SIZE:
        WMSize(message);
        break;
    case WM_GETMINMAXINFO:
        WMGetMinMaxInfo(message);
        break;
    case WM_NCHITTEST:
        WMNCHitTest(message);
        break;
    case WM_NCACTIVATE:
        WMNCActivate(message);
        break;
    case WM_NCLBUTTONDOWN:
        WMNCLButtonDown(message);
        break;
    case WM_NCLBUTTONDBLCLK:
        WMNCLButtonDblClk(message);
        break;
    case WM_SIZING:
        WMSizing(message);
        break;
    case WM_SETTINGCHANGE:
        WMSettingChange(message);
        break;
    default:
        inherited::Dispatch(message);
        break;
    }
}

void TDockForm::WMSize(TMessage& message) {
    inherited::Dispatch(message);
    if (TWMSize(message).SizeType() == SIZE_RESTORED) {
        const TRect client = GetClientRect();
        FClientSize = {client.Width(), client.Height()};
        Perform(WM_NCPAINT, 0, 0);
    }
}

// New frame metrics: the bar keeps its room, the frame grows or shrinks around it.
void TDockForm::WMSettingChange(TMessage& message) {
    inherited::Dispatch(message);
    if (HandleAllocated() && (FClientSize.cx > 0 || FClientSize.cy > 0))
        SetClientSize(FClientSize.cx, FClientSize.cy);
}

void TDockForm::WMGetMinMaxInfo(TMessage& message) {
    inherited::Dispatch(message);
    if (MINMAXINFO* info = TWMGetMinMaxInfo(message).MinMaxInfo())
        info->ptMinTrackSize = {10, 10};
}

void TDockForm::WMNCHitTest(TMessage& message) {
    inherited::Dispatch(message);
    // No corner sizes: the window is sized either across or down.
    switch (message.Result) {
    case HTTOPLEFT:
    case HTBOTTOMLEFT:
        message.Result = HTLEFT;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMRIGHT:
        message.Result = HTRIGHT;
        break;
    default:
        break;
    }
}

void TDockForm::WMNCActivate(TMessage& message) {
    TCustomForm* parentForm = FDockBar ? FDockBar->ParentForm() : nullptr;
    if (parentForm && !FInNCActivate) {
        const HWND parent = parentForm->Handle();
        if (message.LParam == static_cast<LPARAM>(parent))
            message.WParam = 1;
        FInNCActivate = true;
        SendMessageA(parent, WM_NCACTIVATE, message.WParam, message.LParam);
        FInNCActivate = false;
    }
    inherited::Dispatch(message);
}

void TDockForm::ForwardCaptionPress(TMessage& message, UINT asMessage) {
    TPoint p{PointLParamX(message.LParam), PointLParamY(message.LParam)};
    p = FDockBar->ScreenToClient(p);
    FDockBar->Perform(asMessage, 0, MakePointLParam(p.X, p.Y));
}

void TDockForm::WMNCLButtonDown(TMessage& message) {
    if (FDockBar && message.WParam == HTCAPTION)
        ForwardCaptionPress(message, WM_LBUTTONDOWN);
    else
        inherited::Dispatch(message);
}

void TDockForm::WMNCLButtonDblClk(TMessage& message) {
    if (FDockBar && message.WParam == HTCAPTION)
        ForwardCaptionPress(message, WM_LBUTTONDBLCLK);
    else
        inherited::Dispatch(message);
}

void TDockForm::WMSizing(TMessage& message) {
    inherited::Dispatch(message);
    if (!FDockBar || !FDockBar->Options().Contains(opAutoSize))
        return;
    TWMSizing sizing(message);
    if (message.LParam == 0)
        return;
    TRect* proposed = &sizing.DragRect();
    const int w = proposed->Width();
    const int h = proposed->Height();
    const TPoint f = GetFrameSize();
    TRect r = Rect(0, 0, Saturate(int64_t{w} - f.X), Saturate(int64_t{h} - f.Y));
    const auto edge = sizing.Edge();
    if (edge == WMSZ_LEFT || edge == WMSZ_RIGHT)
        r = FDockBar->CalcPreferredSize(r, acAcross);
    else if (edge == WMSZ_TOP || edge == WMSZ_BOTTOM)
        r = FDockBar->CalcPreferredSize(r, acDown);
    const int nw = Saturate(int64_t{r.Width()} + f.X);
    const int nh = Saturate(int64_t{r.Height()} + f.Y);
    if (edge == WMSZ_LEFT || edge == WMSZ_TOP) {
        proposed->Left = Saturate(int64_t{proposed->Right} - nw);
        proposed->Top = Saturate(int64_t{proposed->Bottom} - nh);
    } else if (edge == WMSZ_RIGHT || edge == WMSZ_BOTTOM) {
        proposed->Right = Saturate(int64_t{proposed->Left} + nw);
        proposed->Bottom = Saturate(int64_t{proposed->Top} + nh);
    }
}

// The floating bar's own non-client mouse messages belong to its window.
void TkwDockBar::WndProc(TMessage& message) {
    if (FDock == dkFloat && message.Msg >= WM_NCMOUSEMOVE && message.Msg <= WM_NCLBUTTONUP) {
        FDockForm->WndProc(message);
        return;
    }
    inherited::WndProc(message);
}

// --- Drag and dock by mouse ----------------------------------------------------------

namespace {

constexpr int kZoneStart = 25;
constexpr int kZoneDepth = 35;
constexpr int kReanchor = 10;

// Idle: no press. Armed: pressed, the outline at the bar's own rectangle, the pointer still
// inside the start rectangle. Dragging: the pointer has left it; the outline follows and
// the release drops.
enum class TDragPhase : uint8_t { Idle, Armed, Dragging };

// The drag under way. One at a time: the pressed bar holds the mouse capture (and the
// keyboard focus, so that Escape reaches it). gDragging == (phase != Idle), and `bar` is
// set exactly then; the other fields keep their values after the drag, until the next press.
struct TDragState {
    TDragPhase phase = TDragPhase::Idle;
    TkwDockBar* bar = nullptr; // the pressed bar; null while idle
    bool drawn = false;        // the outline (rect, thick) is on the screen
    TRect rect;                // the outline as last drawn, screen coordinates
    TPoint lastPos;            // the press or the last processed move, bar coordinates
    TRect startRect;           // moves inside it are ignored, bar coordinates
    TSize pressShape;          // the bar's (or its floating window's) size at the press
    int floatWidth = 0;
    int floatHeight = 0;
    int topWidth = 0;
    int dockHeight = 0;
    bool thick = false;
    TRect topZone;
    TRect bottomZone;
    TRect leftZone;
    TRect rightZone;
    HWND focusBefore = 0; // the focus at the press, given back at the end
};

TDragState gDrag;

TPoint MessagePoint(const TMessage& m) {
    return {PointLParamX(m.LParam), PointLParamY(m.LParam)};
}

} // namespace

void TkwDockBar::DrawDragFrame(HDC dc, const TRect& rect, bool thick) {
    TRect r = rect;
    DrawFocusRect(dc, r);
    InflateRect(r, -1, -1);
    if (thick)
        DrawFocusRect(dc, r);
    InflateRect(r, -1, -1);
    if (thick)
        DrawFocusRect(dc, r);
}

// Every way a drag ends comes here: the release, a double-click, Escape, the capture lost,
// the bar hidden, disabled, placed by code, moved elsewhere or going away. The outline is
// erased, the capture and the focus given back; the release then decides the drop.
void TkwDockBar::EndDrag() {
    if (gDrag.phase == TDragPhase::Idle || gDrag.bar != this)
        return;
    gDrag.phase = TDragPhase::Idle;
    gDrag.bar = nullptr;
    gDragging = false;
    if (gDrag.drawn) {
        gDrag.drawn = false;
        const HDC dc = GetDC(0);
        DrawDragFrame(dc, gDrag.rect, gDrag.thick);
        ToggleRowPreview(dc, false);
        ReleaseDC(0, dc);
    }
    const HWND focusBefore = std::exchange(gDrag.focusBefore, 0);
    const HWND own = WindowHandle();
    if (own && GetCapture() == own)
        ReleaseCapture();
    // The focus goes back where it was, unless that would activate another window.
    if (own && GetFocus() == own && IsWindow(focusBefore) && focusBefore != own &&
        GetAncestorTopLevel(focusBefore) == GetActiveWindow())
        ::kw::SetFocus(focusBefore);
}

void TkwDockBar::CancelDrag() {
    EndDrag();
}

void TkwDockBar::wmLButtonDown(TMessage& message) {
    if (gDrag.phase != TDragPhase::Idle)
        gDrag.bar->EndDrag(); // one drag at a time
    // The chevron is a button, not a handle to drag the bar by.
    if (PtInRect(FChevronRect, MessagePoint(message))) {
        ClickChevron();
        inherited::Dispatch(message);
        return;
    }
    FRowGrab = MessagePoint(message);
    if (!FOptions.Contains(opLock) && FDockParent) {
        if (FDock != dkFloat && int64_t{GetFloatWidth()} + GetFloatHeight() < 30)
            ReSetFloatSize();
        TRect r;
        GetWindowRect(FDockParent->Handle(), r);
        r.Top += kZoneStart;
        // Rows shared with other bars widen their edge's zone by the rows' depth.
        const auto depth = [&](TDockAlign edge) {
            return FOptions.Contains(opShareRow) ? kZoneDepth + RowsDepth(*FDockParent, edge)
                                                 : kZoneDepth;
        };
        if (FOptions.Contains(opAllowTopBtmDock)) {
            gDrag.topZone = Rect(r.Left, r.Top, r.Right, r.Top + depth(dkTop));
            gDrag.bottomZone = Rect(r.Left, r.Bottom - depth(dkBottom), r.Right, r.Bottom);
        } else {
            gDrag.topZone = {};
            gDrag.bottomZone = {};
        }
        if (FOptions.Contains(opAllowSideDock)) {
            gDrag.leftZone = Rect(r.Left, r.Top, r.Left + depth(dkLeft), r.Bottom);
            gDrag.rightZone = Rect(r.Right - depth(dkRight), r.Top, r.Right, r.Bottom);
        } else {
            gDrag.leftZone = {};
            gDrag.rightZone = {};
        }
        GetWindowRect(FDock == dkFloat ? FDockForm->Handle() : Handle(), gDrag.rect);
        gDrag.pressShape = {gDrag.rect.Width(), gDrag.rect.Height()};
        gDrag.lastPos = MessagePoint(message);
        const int cx = GetSystemMetrics(SM_CXDOUBLECLK);
        const int cy = GetSystemMetrics(SM_CYDOUBLECLK);
        gDrag.startRect = Bounds(gDrag.lastPos.X - cx / 2, gDrag.lastPos.Y - cy / 2, cx, cy);
        gDrag.floatWidth = GetFloatWidth();
        gDrag.floatHeight = GetFloatHeight();
        gDrag.topWidth = gDrag.topZone.Right - gDrag.topZone.Left;
        gDrag.dockHeight = FDockHeight;
        gDrag.focusBefore = GetFocus();
        SetCapture(Handle());
        gDrag.phase = TDragPhase::Armed;
        gDrag.bar = this;
        gDragging = true;
        if (GetFocus() != Handle())
            ::kw::SetFocus(Handle());
        gDrag.thick = FDock == dkFloat;
        const HDC dc = GetDC(0);
        DrawDragFrame(dc, gDrag.rect, gDrag.thick);
        gDrag.drawn = true;
        ReleaseDC(0, dc);
    }
    inherited::Dispatch(message);
}

void TkwDockBar::wmMouseMove(TMessage& message) {
    const TPoint pos = MessagePoint(message);
    // A move without the button means its release went elsewhere: the drag is over.
    if (gDrag.bar == this && !(message.WParam & MK_LBUTTON))
        EndDrag();
    if (gDrag.bar == this && gDrag.phase == TDragPhase::Armed && !PtInRect(gDrag.startRect, pos))
        gDrag.phase = TDragPhase::Dragging;
    if (gDrag.bar == this && gDrag.phase == TDragPhase::Dragging) {
        const HDC dc = GetDC(0);
        DrawDragFrame(dc, gDrag.rect, gDrag.thick);
        ToggleRowPreview(dc, false);
        gDrag.drawn = false;
        gDrag.thick = false;
        const TPoint pt = ClientToScreen(pos);
        TWinControl* p = Parent();
        TSize s;
        if (PtInRect(gDrag.topZone, pt) || PtInRect(gDrag.bottomZone, pt)) {
            kw::SetCursor(Screen->Cursors(crDrag));
            s = DockedShape(dkTop, p->Width()).size;
        } else if (PtInRect(gDrag.leftZone, pt) || PtInRect(gDrag.rightZone, pt)) {
            kw::SetCursor(Screen->Cursors(crDrag));
            s = DockedShape(dkLeft, p->Height()).size;
        } else {
            kw::SetCursor(Screen->Cursors(crDefault));
            if (FOptions.Contains(opAllowFloat)) {
                gDrag.thick = true;
                s = {gDrag.floatWidth, gDrag.floatHeight};
            } else if (gDrag.topWidth > 0 && gDrag.dockHeight > 0) {
                s = {gDrag.topWidth, gDrag.dockHeight};
            } else {
                s = gDrag.pressShape; // never an empty outline: the bar's own shape
            }
        }
        gDrag.rect = Bounds(gDrag.rect.Left, gDrag.rect.Top, s.cx, s.cy);
        OffsetRect(gDrag.rect, pos.X - gDrag.lastPos.X, pos.Y - gDrag.lastPos.Y);
        if (!PtInRect(gDrag.rect, pt))
            gDrag.rect = Bounds(pt.X - kReanchor, pt.Y - kReanchor, s.cx, s.cy);
        // Over an edge with rows the outline stands where the bar would go in them.
        if (FOptions.Contains(opShareRow) && FDockParent) {
            const TDockAlign edge = PtInRect(gDrag.topZone, pt)      ? dkTop
                                    : PtInRect(gDrag.bottomZone, pt) ? dkBottom
                                    : PtInRect(gDrag.leftZone, pt)   ? dkLeft
                                    : PtInRect(gDrag.rightZone, pt)  ? dkRight
                                                                     : dkFloat;
            if (edge != dkFloat)
                gDrag.rect = RowOutline(edge, pt);
        }
        DrawDragFrame(dc, gDrag.rect, gDrag.thick);
        ToggleRowPreview(dc, true);
        gDrag.drawn = true;
        gDrag.lastPos = pos;
        ReleaseDC(0, dc);
    }
    inherited::Dispatch(message);
}

void TkwDockBar::wmLButtonUp(TMessage& message) {
    if (gDrag.bar == this) {
        const TPoint pos = MessagePoint(message);
        const bool dropping = gDrag.phase == TDragPhase::Dragging;
        EndDrag();
        OffsetRect(gDrag.rect, pos.X - gDrag.lastPos.X, pos.Y - gDrag.lastPos.Y);
        if (dropping) {
            // The pointer decides the drop; the outline only gives the floating position.
            const TPoint pt = ClientToScreen(pos);
            if (FOptions.Contains(opAllowTopBtmDock) && PtInRect(gDrag.topZone, pt)) {
                DropAtEdge(dkTop, pt);
            } else if (FOptions.Contains(opAllowTopBtmDock) && PtInRect(gDrag.bottomZone, pt)) {
                DropAtEdge(dkBottom, pt);
            } else if (FOptions.Contains(opAllowSideDock) && PtInRect(gDrag.leftZone, pt)) {
                DropAtEdge(dkLeft, pt);
            } else if (FOptions.Contains(opAllowSideDock) && PtInRect(gDrag.rightZone, pt)) {
                DropAtEdge(dkRight, pt);
            } else if (FOptions.Contains(opAllowFloat)) {
                FDockForm->SetBounds(gDrag.rect.Left, gDrag.rect.Top, FDockForm->Width(),
                                     FDockForm->Height());
                DropAtEdge(dkFloat, pt);
            }
        }
    }
    inherited::Dispatch(message);
}

void TkwDockBar::wmLButtonDblClk(TMessage& message) {
    EndDrag();
    ReleaseCapture();
    inherited::Dispatch(message);
    if (FOptions.Contains(opAllowFloat) && FOptions.Contains(opDblClkDock) &&
        !FOptions.Contains(opLock))
        SetDock(FDock == dkFloat ? FLastDock : dkFloat);
}

// The ways a drag ends without the release.

void TkwDockBar::WMCaptureChanged(TMessage& message) {
    if (static_cast<HWND>(message.LParam) != WindowHandle())
        EndDrag();
    inherited::Dispatch(message);
}

void TkwDockBar::WMCancelMode(TMessage& message) {
    EndDrag();
    inherited::Dispatch(message);
}

void TkwDockBar::WMDestroy(TMessage& message) {
    EndDrag();
    inherited::Dispatch(message);
}

void TkwDockBar::CMEnabledChanged(TMessage& message) {
    if (!Enabled())
        EndDrag();
    inherited::Dispatch(message);
}

void TkwDockBar::KeyDown(UINT& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    if (key == VK_ESCAPE && gDrag.phase != TDragPhase::Idle && gDrag.bar == this) {
        EndDrag();
        key = 0;
    }
}

void TkwDockBar::SetParent(TWinControl* parent) {
    if (parent != Parent())
        EndDrag();
    inherited::SetParent(parent);
}

} // namespace kw
