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
    HWND focusBefore = 0;         // the focus at the press, given back at the end
    bool keyboard = false;        // a keyboard move: no capture, the keys step the outline
    TDockAlign keyZone = dkTop;   // a keyboard move's zone (dkFloat: away from the edges)
    TDockAlign startZone = dkTop; // where the bar was when the keyboard move started
    TPoint keyPoint;              // a keyboard move's stand-in for the pointer, screen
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
    if (!FOptions.Contains(opLock) && FDockParent)
        BeginDrag(MessagePoint(message), false);
    inherited::Dispatch(message);
}

// The armed phase, for a press at `pos` (bar coordinates) or a keyboard move: the zones
// and sizes taken now, the outline drawn at the bar's (or floating window's) rectangle.
void TkwDockBar::BeginDrag(TPoint pos, bool keyboard) {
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
    gDrag.lastPos = pos;
    const int cx = GetSystemMetrics(SM_CXDOUBLECLK);
    const int cy = GetSystemMetrics(SM_CYDOUBLECLK);
    gDrag.startRect = Bounds(gDrag.lastPos.X - cx / 2, gDrag.lastPos.Y - cy / 2, cx, cy);
    gDrag.floatWidth = GetFloatWidth();
    gDrag.floatHeight = GetFloatHeight();
    gDrag.topWidth = gDrag.topZone.Right - gDrag.topZone.Left;
    gDrag.dockHeight = FDockHeight;
    gDrag.keyboard = keyboard;
    gDrag.keyZone = gDrag.startZone = FDock;
    gDrag.focusBefore = GetFocus();
    if (!keyboard)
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

// The outline's size over a zone, as a drop there would size the bar: dkTop for the top
// and bottom zones, dkLeft for the sides, dkFloat away from them (thick when floating).
TSize TkwDockBar::DragShape(TDockAlign zone, bool& thick) {
    TWinControl* p = Parent();
    thick = false;
    if (zone == dkTop || zone == dkBottom)
        return DockedShape(dkTop, p->Width()).size;
    if (zone == dkLeft || zone == dkRight)
        return DockedShape(dkLeft, p->Height()).size;
    if (FOptions.Contains(opAllowFloat)) {
        thick = true;
        return {gDrag.floatWidth, gDrag.floatHeight};
    }
    if (gDrag.topWidth > 0 && gDrag.dockHeight > 0)
        return {gDrag.topWidth, gDrag.dockHeight};
    return gDrag.pressShape; // never an empty outline: the bar's own shape
}

// The drop, for the mouse and the keyboard alike: floating at the outline's top-left
// corner, or docked at an edge, in its rows at `screenPoint` when it shares them.
void TkwDockBar::DropOn(TDockAlign target, TPoint screenPoint) {
    if (target == dkFloat)
        FDockForm->SetBounds(gDrag.rect.Left, gDrag.rect.Top, FDockForm->Width(),
                             FDockForm->Height());
    DropAtEdge(target, screenPoint);
}

void TkwDockBar::wmMouseMove(TMessage& message) {
    const TPoint pos = MessagePoint(message);
    // A move without the button means its release went elsewhere: the drag is over.
    const bool mouseDrag = gDrag.bar == this && !gDrag.keyboard;
    if (mouseDrag && !(message.WParam & MK_LBUTTON))
        EndDrag();
    if (mouseDrag && gDrag.phase == TDragPhase::Armed && !PtInRect(gDrag.startRect, pos))
        gDrag.phase = TDragPhase::Dragging;
    if (mouseDrag && gDrag.bar == this && gDrag.phase == TDragPhase::Dragging) {
        const HDC dc = GetDC(0);
        DrawDragFrame(dc, gDrag.rect, gDrag.thick);
        ToggleRowPreview(dc, false);
        gDrag.drawn = false;
        const TPoint pt = ClientToScreen(pos);
        TDockAlign zone = dkFloat;
        if (PtInRect(gDrag.topZone, pt) || PtInRect(gDrag.bottomZone, pt))
            zone = dkTop;
        else if (PtInRect(gDrag.leftZone, pt) || PtInRect(gDrag.rightZone, pt))
            zone = dkLeft;
        kw::SetCursor(Screen->Cursors(zone == dkFloat ? crDefault : crDrag));
        const TSize s = DragShape(zone, gDrag.thick);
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
    if (gDrag.bar == this && !gDrag.keyboard) {
        const TPoint pos = MessagePoint(message);
        const bool dropping = gDrag.phase == TDragPhase::Dragging;
        EndDrag();
        OffsetRect(gDrag.rect, pos.X - gDrag.lastPos.X, pos.Y - gDrag.lastPos.Y);
        if (dropping) {
            // The pointer decides the drop; the outline only gives the floating position.
            const TPoint pt = ClientToScreen(pos);
            if (FOptions.Contains(opAllowTopBtmDock) && PtInRect(gDrag.topZone, pt))
                DropOn(dkTop, pt);
            else if (FOptions.Contains(opAllowTopBtmDock) && PtInRect(gDrag.bottomZone, pt))
                DropOn(dkBottom, pt);
            else if (FOptions.Contains(opAllowSideDock) && PtInRect(gDrag.leftZone, pt))
                DropOn(dkLeft, pt);
            else if (FOptions.Contains(opAllowSideDock) && PtInRect(gDrag.rightZone, pt))
                DropOn(dkRight, pt);
            else if (FOptions.Contains(opAllowFloat))
                DropOn(dkFloat, pt);
        }
    }
    inherited::Dispatch(message);
}

// --- Move by keyboard -----------------------------------------------------------------
//
// The same drag with keys in place of the pointer: armed by the move command, the arrows
// step the outline through the zones the options allow, Enter drops through DropOn and
// Escape ends it as EndDrag always does.

namespace {

constexpr int kKeyStep = 8; // pixels per Ctrl+arrow while floating

// The zones in the order the arrows step through them.
constexpr TDockAlign kKeyZones[] = {dkTop, dkRight, dkBottom, dkLeft, dkFloat};

bool ZoneAllowed(TOptions options, TDockAlign zone) {
    switch (zone) {
    case dkTop:
    case dkBottom:
        return options.Contains(opAllowTopBtmDock);
    case dkLeft:
    case dkRight:
        return options.Contains(opAllowSideDock);
    default:
        return options.Contains(opAllowFloat);
    }
}

} // namespace

bool TkwDockBar::KeyboardMoving() const {
    return gDrag.phase != TDragPhase::Idle && gDrag.bar == this && gDrag.keyboard;
}

void TkwDockBar::StartKeyboardMove() {
    if (gDrag.phase != TDragPhase::Idle)
        gDrag.bar->EndDrag(); // one drag at a time
    if (FOptions.Contains(opLock) || !FDockParent || !Parent() || !CanFocus())
        return;
    FRowGrab = {0, 0}; // the outline's top-left corner stands for the pointer in rows
    BeginDrag({0, 0}, true);
}

// Puts the outline where a drop in the keyboard move's zone would put the bar: at that
// edge of the dock parent's client area, or at the floating window's place.
void TkwDockBar::ShowKeyboardZone(bool enteringFloat) {
    const HDC dc = GetDC(0);
    if (gDrag.drawn)
        DrawDragFrame(dc, gDrag.rect, gDrag.thick);
    ToggleRowPreview(dc, false);
    const TDockAlign zone = gDrag.keyZone;
    const TSize s = DragShape(zone == dkBottom  ? dkTop
                              : zone == dkRight ? dkLeft
                                                : zone,
                              gDrag.thick);
    const TPoint o = FDockParent->ClientOrigin();
    const int cw = FDockParent->ClientWidth();
    const int ch = FDockParent->ClientHeight();
    TPoint at = o;
    if (zone == dkBottom)
        at.Y = o.Y + ch - s.cy;
    else if (zone == dkRight)
        at.X = o.X + cw - s.cx;
    else if (zone == dkFloat)
        at = enteringFloat ? TPoint{GetFloatLeft(), GetFloatTop()}
                           : TPoint{gDrag.rect.Left, gDrag.rect.Top};
    gDrag.rect = Bounds(at.X, at.Y, s.cx, s.cy);
    gDrag.keyPoint = {at.X + s.cx / 2, at.Y + s.cy / 2};
    // In shared rows the outline stands where the bar would go, as for the pointer.
    if (FOptions.Contains(opShareRow) && zone != dkFloat)
        gDrag.rect = RowOutline(zone, gDrag.keyPoint);
    DrawDragFrame(dc, gDrag.rect, gDrag.thick);
    ToggleRowPreview(dc, true);
    gDrag.drawn = true;
    ReleaseDC(0, dc);
}

bool TkwDockBar::KeyboardMoveKey(UINT key, TShiftState shift) {
    const bool ctrl = shift.Contains(ssCtrl);
    switch (key) {
    case VK_ESCAPE:
        EndDrag();
        return true;
    case VK_RETURN: {
        const bool drop =
            gDrag.phase == TDragPhase::Dragging && ZoneAllowed(FOptions, gDrag.keyZone);
        const TDockAlign target = gDrag.keyZone;
        EndDrag();
        if (drop) {
            auto alive = AliveToken();
            DropOn(target, gDrag.keyPoint);
            // The bar's window may be new: the keyboard stays with the bar.
            if (*alive && CanFocus() && !Focused())
                SetFocus();
        }
        return true;
    }
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        break;
    default:
        return true; // the move holds the keyboard until Enter or Escape
    }
    if (ctrl) {
        if (!FOptions.Contains(opAllowFloat))
            return true;
        const bool entering = gDrag.keyZone != dkFloat;
        gDrag.keyZone = dkFloat;
        gDrag.phase = TDragPhase::Dragging;
        ShowKeyboardZone(entering);
        const int dx = key == VK_LEFT ? -kKeyStep : key == VK_RIGHT ? kKeyStep : 0;
        const int dy = key == VK_UP ? -kKeyStep : key == VK_DOWN ? kKeyStep : 0;
        const HDC dc = GetDC(0);
        DrawDragFrame(dc, gDrag.rect, gDrag.thick);
        OffsetRect(gDrag.rect, dx, dy);
        gDrag.rect = Bounds(ClampCoord(gDrag.rect.Left), ClampCoord(gDrag.rect.Top),
                            gDrag.rect.Width(), gDrag.rect.Height());
        DrawDragFrame(dc, gDrag.rect, gDrag.thick);
        ReleaseDC(0, dc);
        return true;
    }
    // The next zone the options allow (the bar's own place counts, as a way back).
    const bool forward = key == VK_RIGHT || key == VK_DOWN;
    constexpr int n = static_cast<int>(std::size(kKeyZones));
    int i = 0;
    while (i < n && kKeyZones[i] != gDrag.keyZone)
        ++i;
    for (int step = 1; step < n; ++step) {
        const TDockAlign z = kKeyZones[((forward ? i + step : i - step) % n + n) % n];
        if (ZoneAllowed(FOptions, z) || z == gDrag.startZone) {
            const bool entering = z == dkFloat && gDrag.keyZone != dkFloat;
            gDrag.keyZone = z;
            gDrag.phase = TDragPhase::Dragging;
            ShowKeyboardZone(entering);
            break;
        }
    }
    return true;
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
    if (KeyboardMoving()) {
        if (KeyboardMoveKey(key, shift))
            key = 0;
        return;
    }
    if (key == VK_ESCAPE && gDrag.phase != TDragPhase::Idle && gDrag.bar == this) {
        EndDrag();
        key = 0;
    }
    if (key != 0 && BarKey(key, shift))
        key = 0;
}

void TkwDockBar::SetParent(TWinControl* parent) {
    if (parent != Parent())
        EndDrag();
    inherited::SetParent(parent);
}

} // namespace kw
