#include "kwdock/controls/Controls.h"
#include "kwdock/controls/FocusPanes.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/HintWindow.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Paint.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace kw {

namespace {

// Alignment passes of one control that may follow one another because the last one
// changed its client area.
constexpr int kMaxAlignPasses = 8;

std::unordered_map<HWND, TWinControl*>& HandleMap() {
    static std::unordered_map<HWND, TWinControl*> map;
    return map;
}

TControl* gCaptureControl = nullptr; // a graphic control holding its parent's capture
TControl* gMouseControl = nullptr;   // the control the pointer was last over
// Set while creation parameters are asked for only to measure a frame: no window is made.
bool gMeasuringFrame = false;

// The frame the styles of a control's window would give, without making the window.
TRect FrameFor(TWinControl& control, void (TWinControl::*createParams)(TCreateParams&)) {
    TCreateParams params;
    const bool was = gMeasuringFrame;
    gMeasuringFrame = true;
    (control.*createParams)(params);
    gMeasuringFrame = was;
    TRect frame;
    AdjustWindowRectEx(frame, params.Style, false, params.ExStyle);
    return frame;
}

bool IsMouseMessage(UINT msg) {
    return msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONDBLCLK;
}

} // namespace

// The first procedure of every control's window: it learns the handle from the first
// message, installs the control's own procedure object and passes the message on.
class InitWindowProcedure : public WindowProcedure {
  public:
    TWinControl* creating = nullptr;

    LRESULT Call(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override {
        TWinControl* control = creating;
        creating = nullptr;
        if (!control)
            return DefWindowProcA(window, msg, wParam, lParam);
        control->handle_ = window;
        HandleMap()[window] = control;
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(control->objectInstance_));
        return CallWindowProcA(control->objectInstance_, window, msg, wParam, lParam);
    }
};

namespace {
InitWindowProcedure& InitProc() {
    static InitWindowProcedure proc;
    return proc;
}
} // namespace

namespace detail {
void ForgetControl(TControl* control) {
    if (gMouseControl == control)
        gMouseControl = nullptr;
    if (gCaptureControl == control) {
        gCaptureControl = nullptr;
        ReleaseCapture();
    }
}
} // namespace detail

TWinControl* FindControl(HWND window) {
    if (!window)
        return nullptr;
    auto& map = HandleMap();
    auto it = map.find(window);
    return it == map.end() ? nullptr : it->second;
}

namespace {
// As a message box would: whoever holds the mouse hears WM_CANCELMODE and lets it go.
void EndModesAfterError() {
    if (const HWND capture = GetCapture()) {
        SendMessageA(capture, WM_CANCELMODE, 0, 0);
        if (GetCapture())
            ReleaseCapture();
    }
}
} // namespace

TControl* GetCaptureControl() {
    TWinControl* holder = FindControl(GetCapture());
    if (holder && gCaptureControl && gCaptureControl->Parent() == holder)
        return gCaptureControl;
    return holder;
}

void SetCaptureControl(TControl* control) {
    gCaptureControl = nullptr;
    ReleaseCapture();
    if (!control)
        return;
    if (auto* w = control->AsWinControl()) {
        SetCapture(w->Handle());
        return;
    }
    if (!control->Parent())
        return;
    SetCapture(control->Parent()->Handle());
    gCaptureControl = control;
}

const TClassInfo& TWinControl::StaticClass() {
    return DescribeClass<TWinControl>("TWinControl", TControl::StaticClass(), [](auto&) {});
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    windowed_ = true;
}

void TWinControl::Destroy() {
    // Children go first, last first, while this control is whole.
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        RemoveControl(child);
        child->Free();
    }
    SetFocusPaneForm(this, nullptr);
    LeaveFormFocus(); // while the window still holds the focus
    DestroyHandle();
    inherited::Destroy();
}

// --- The window -------------------------------------------------------------------------

HWND TWinControl::Handle() {
    if (handle_ && !IsWindow(handle_)) {
        // The window went away without telling us (the window system was reset).
        ForgetHandle();
    }
    if (!handle_)
        CreateHandle();
    return handle_;
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = Text();
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (controlStyle_.Contains(csAcceptsControls))
        params.Style |= WS_CLIPCHILDREN;
    if (!Enabled() && !Designing())
        params.Style |= WS_DISABLED;
    if (tabStop_)
        params.Style |= WS_TABSTOP;
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    if (Parent())
        params.WndParent = gMeasuringFrame ? Parent()->WindowHandle() : Parent()->Handle();
    params.WinClassName = ClassName();
    params.DoubleClicks = controlStyle_.Contains(csDoubleClicks);
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if (handle_)
        return;
    if ((params.Style & WS_CHILD) && params.WndParent == 0)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    objectInstance_ = MakeObjectInstance([this](TMessage& m) { MainWndProc(m); });
    if (!objectInstance_)
        throw EOutOfResources("Error creating window");
    InitProc().creating = this;
    const HWND h =
        CreateWindowExA(params.ExStyle, params.WinClassName, params.Caption, params.Style, params.X,
                        params.Y, params.Width, params.Height, params.WndParent, &InitProc(),
                        params.DoubleClicks, params.Param);
    InitProc().creating = nullptr;
    if (!h) {
        ForgetHandle();
        throw EOutOfResources("Error creating window");
    }
    handle_ = h;
    HandleMap()[h] = this;
}

void TWinControl::CreateHandle() {
    if (handle_)
        return;
    // The parent's window first; making it may already have made this one.
    if (Parent())
        Parent()->HandleNeeded();
    if (handle_)
        return;
    SetControlState(csCreating, true);
    auto alive = AliveToken();
    try {
        CreateWnd();
    } catch (...) {
        if (*alive)
            SetControlState(csCreating, false);
        throw;
    }
    if (!*alive)
        return;
    SetControlState(csCreating, false);
    if (!handle_)
        return;
    if (Parent() && Parent()->handle_) {
        // Keep the windows' z-order the children's order.
        for (TControl* c : Parent()->controls_) {
            auto* w = c->AsWinControl();
            if (w && w != this && w->handle_)
                SetWindowPos(w->handle_, HWND_TOP, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    CreateChildHandles();
    if (*alive && handle_)
        UpdateShowing();
}

void TWinControl::CreateChildHandles() {
    std::vector<TWinControl*> windowed;
    for (TControl* c : controls_)
        if (auto* w = c->AsWinControl())
            windowed.push_back(w);
    // A child's new window may have freed or moved others: while the list stays as it was,
    // every one is still here.
    const uint64_t list = childListStamp_;
    for (TWinControl* w : windowed) {
        if (childListStamp_ != list &&
            std::find(controls_.begin(), controls_.end(), w) == controls_.end())
            continue;
        if (w->Visible() && !w->handle_ && handle_)
            w->CreateHandle();
    }
}

void TWinControl::DestroyWnd() {
    if (handle_)
        DestroyWindow(handle_);
}

void TWinControl::DestroyHandle() {
    if (!handle_)
        return;
    for (size_t i = controls_.size(); i > 0; --i) {
        if (i > controls_.size())
            continue;
        if (auto* w = controls_[i - 1]->AsWinControl())
            w->DestroyHandle();
    }
    SetControlState(csDestroyingHandle, true);
    DestroyWnd();
    SetControlState(csDestroyingHandle, false);
    // A window already gone (the window system was reset) sent no WM_NCDESTROY.
    ForgetHandle();
}

void TWinControl::ForgetHandle() {
    if (handle_) {
        HandleMap().erase(handle_);
        handle_ = 0;
    }
    if (objectInstance_) {
        FreeObjectInstance(objectInstance_);
        objectInstance_ = nullptr;
    }
}

void TWinControl::RecreateWnd() {
    if (!handle_ || recreating_)
        return;
    recreating_ = true;
    Perform(CM_RECREATEWND);
    DestroyHandle();
    try {
        if (!Parent() || Parent()->handle_)
            CreateHandle();
    } catch (...) {
        recreating_ = false;
        throw;
    }
    recreating_ = false;
}

void TWinControl::UpdateShowing() {
    if (!Parent() || Loading())
        return;
    if (Visible()) {
        if (!Parent()->handle_)
            return;
        if (!handle_) {
            CreateHandle(); // shows the window itself
            return;
        }
        if (!(static_cast<DWORD>(GetWindowLongA(handle_, GWL_STYLE)) & WS_VISIBLE))
            SetWindowPos(handle_, 0, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (handle_) {
        SetWindowPos(handle_, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool TWinControl::Showing() const {
    if (!Visible())
        return false;
    if (Parent())
        return Parent()->Showing();
    return handle_ && IsWindowVisible(handle_);
}

void TWinControl::MainWndProc(TMessage& message) {
    // A handler's exception ends with the message in hand: past here it would unwind through
    // the window system and end the program.
    const HWND window = handle_;
    try {
        windowProc_(message);
        return;
    } catch (...) {
        message.Result = 0;
        // A handler that freed its control before throwing leaves no sender.
        Application->HandleException(FindControl(window) == this ? this : nullptr);
    }
    EndModesAfterError();
}

void TWinControl::DefaultHandler(TMessage& message) {
    if (handle_)
        message.Result =
            CallWindowProcA(nullptr, handle_, message.Msg, message.WParam, message.LParam);
}

// --- Geometry ---------------------------------------------------------------------------

void TWinControl::SetBounds(int left, int top, int width, int height) {
    ClampBounds(left, top, width, height);
    if (left == Left() && top == Top() && width == Width() && height == Height())
        return;
    const bool resized = width != Width() || height != Height();
    SetBoundsFields(left, top, width, height);
    auto alive = AliveToken();
    if (handle_ && !IsIconic(handle_)) {
        // The window's WM_SIZE realigns the children and calls Resize.
        SetWindowPos(handle_, 0, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (resized) {
        Realign();
        if (*alive && !Loading())
            Resize();
    }
    if (*alive)
        RequestAlign();
}

void TWinControl::UpdateBounds() {
    if (!handle_ || IsIconic(handle_))
        return;
    TRect r;
    if (!GetWindowRect(handle_, r))
        return;
    TPoint topLeft = r.TopLeft();
    const bool child = (static_cast<DWORD>(GetWindowLongA(handle_, GWL_STYLE)) & WS_CHILD) != 0;
    if (child) {
        const HWND parent = GetParent(handle_);
        if (parent)
            kw::ScreenToClient(parent, topLeft);
    }
    SetBoundsFields(topLeft.X, topLeft.Y, r.Width(), r.Height());
}

TPoint TWinControl::ClientOrigin() const {
    if (handle_) {
        TPoint p;
        kw::ClientToScreen(handle_, p);
        return p;
    }
    const TRect frame = FrameFor(const_cast<TWinControl&>(*this), &TWinControl::CreateParams);
    TPoint p{Left() - frame.Left, Top() - frame.Top};
    if (Parent()) {
        const TPoint o = Parent()->ClientOrigin();
        p.X += o.X;
        p.Y += o.Y;
    }
    return p;
}

TRect TWinControl::GetClientRect() const {
    if (handle_ && !IsIconic(handle_)) {
        TRect r;
        kw::GetClientRect(handle_, r);
        return r;
    }
    // Without a window, the frame its styles would give.
    const TRect frame = FrameFor(const_cast<TWinControl&>(*this), &TWinControl::CreateParams);
    return Rect(0, 0, std::max(0, Width() - frame.Width()), std::max(0, Height() - frame.Height()));
}

// --- Children ---------------------------------------------------------------------------

void TWinControl::ControlIndexError(int index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

void TWinControl::InsertControl(TControl* control) {
    if (!control || control->parent_ == this)
        return;
    if (auto* w = control->AsWinControl(); w && w->ContainsControl(this))
        throw EInvalidOperation("A control cannot be placed inside itself");
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
    controls_.push_back(control);
    control->parent_ = this;
    ++childLayoutStamp_;
    ++childListStamp_;
    if (control->Align() != alNone)
        ++alignedChildCount_;
    auto* win = control->AsWinControl();
    if (win) {
        const int order = win->pendingTabOrder_;
        if (order >= 0 && order < static_cast<int>(tabList_.size()))
            tabList_.insert(tabList_.begin() + order, win);
        else
            tabList_.push_back(win);
        win->pendingTabOrder_ = -1;
    }
    if (!control->ComponentState().Contains(csReading)) {
        auto alive = control->AliveToken();
        control->Perform(CM_PARENTCOLORCHANGED);
        control->Perform(CM_PARENTFONTCHANGED);
        control->Perform(CM_PARENTSHOWHINTCHANGED);
        if (win) {
            win->Perform(CM_PARENTCTL3DCHANGED);
            win->UpdateShowing();
        } else if (HandleAllocated()) {
            control->Invalidate();
        }
        if (*alive && control->parent_ == this)
            AlignControl(control);
    }
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 1);
}

void TWinControl::RemoveControl(TControl* control) {
    if (!control || control->parent_ != this)
        return;
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 0);
    if (auto* win = control->AsWinControl()) {
        win->LeaveFormFocus();
        win->DestroyHandle();
    } else if (HandleAllocated())
        control->InvalidateControl(control->Visible(), false);
    detail::ForgetControl(control);
    // Children mostly leave last first (an owner frees what it made in reverse): look from
    // the end.
    if (const auto it = std::find(controls_.rbegin(), controls_.rend(), control);
        it != controls_.rend())
        controls_.erase(std::next(it).base());
    std::erase(tabList_, control->AsWinControl());
    control->parent_ = nullptr;
    ++childLayoutStamp_;
    ++childListStamp_;
    if (control->Align() != alNone)
        --alignedChildCount_;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
    Realign();
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled) const {
    for (size_t i = controls_.size(); i > 0; --i) {
        TControl* c = controls_[i - 1];
        if (c->AsWinControl())
            continue;
        const bool shown =
            c->Visible() || (c->Designing() && !c->ControlStyle().Contains(csNoDesignVisible));
        if (shown && (allowDisabled || c->Enabled()) && PtInRect(c->BoundsRect(), point))
            return c;
    }
    return nullptr;
}

std::vector<TComponent*> TWinControl::GetChildren(TComponent* root) const {
    std::vector<TComponent*> result;
    for (TControl* c : controls_)
        if (c->Owner() == root)
            result.push_back(c);
    return result;
}

void TWinControl::Loaded() {
    inherited::Loaded();
    if (ControlState().Contains(csAlignmentNeeded))
        Realign();
    if (Visible())
        UpdateShowing();
    // The last control of a stored form to finish loading shows the form.
    if (TCustomForm* form = GetParentForm(this);
        form && form != this && form->Visible() && !form->Showing() && !form->Loading())
        form->RefreshShowing();
}

void TWinControl::NotifyControls(UINT msg) {
    const std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end())
            c->Perform(msg);
}

// --- Tab order --------------------------------------------------------------------------

int TWinControl::TabOrder() const {
    if (!Parent())
        return pendingTabOrder_;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
    if (!Parent()) {
        pendingTabOrder_ = value;
        return;
    }
    auto& list = Parent()->tabList_;
    std::erase(list, this);
    if (value < 0 || value >= static_cast<int>(list.size()))
        list.push_back(this);
    else
        list.insert(list.begin() + value, this);
}

void TWinControl::SetTabStop(bool value) {
    if (value == tabStop_)
        return;
    tabStop_ = value;
    if (handle_) {
        LONG_PTR style = GetWindowLongA(handle_, GWL_STYLE);
        style = value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongA(handle_, GWL_STYLE, style);
    }
}

// --- 3-D look ---------------------------------------------------------------------------

void TWinControl::SetCtl3D(bool value) {
    if (value == ctl3D_)
        return;
    ctl3D_ = value;
    parentCtl3D_ = false;
    Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool value) {
    if (value == parentCtl3D_)
        return;
    parentCtl3D_ = value;
    if (Parent() && !Loading())
        Perform(CM_PARENTCTL3DCHANGED);
}

// --- Alignment --------------------------------------------------------------------------

void TWinControl::DisableAlign() {
    ++alignLevel_;
}

void TWinControl::EnableAlign() {
    if (alignLevel_ == 0)
        return;
    if (--alignLevel_ == 0 && ControlState().Contains(csAlignmentNeeded))
        Realign();
}

void TWinControl::Realign() {
    AlignControl(nullptr);
}

void TWinControl::AlignControl(TControl* control) {
    if (Destroying())
        return;
    if (alignLevel_ != 0 || Loading()) {
        SetControlState(csAlignmentNeeded, true);
        return;
    }
    auto alive = AliveToken();
    DisableAlign();
    ++alignDepth_;
    const TRect client = GetClientRect();
    TRect rect = client;
    AlignControls(control, rect);
    if (!*alive)
        return;
    // Requests made by the alignment itself are answered by it, unless a child's reaction
    // resized this control meanwhile: then the pass worked on a stale client area. Children
    // that resize their parent on every pass would never let it settle, so the passes that
    // follow one another are bounded.
    SetControlState(csAlignmentNeeded, GetClientRect() != client && alignDepth_ < kMaxAlignPasses);
    EnableAlign();
    if (*alive)
        --alignDepth_;
}

void TWinControl::AdjustClientRect(TRect&) {}

namespace {

// Whether `a` goes before `b` among the children aligned to `align`.
bool AlignsBefore(const TControl* a, const TControl* b, TAlign align) {
    switch (align) {
    case alTop:
        return a->Top() < b->Top();
    case alBottom:
        return a->Top() + a->Height() > b->Top() + b->Height();
    case alLeft:
        return a->Left() < b->Left();
    case alRight:
        return a->Left() + a->Width() > b->Left() + b->Width();
    default:
        return false;
    }
}

void PlaceAligned(TControl* c, TAlign align, TRect& r) {
    const int w = std::max(0, r.Width());
    const int h = std::max(0, r.Height());
    switch (align) {
    case alTop:
        c->SetBounds(r.Left, r.Top, w, c->Height());
        r.Top += c->Height();
        break;
    case alBottom:
        c->SetBounds(r.Left, r.Bottom - c->Height(), w, c->Height());
        r.Bottom -= c->Height();
        break;
    case alLeft:
        c->SetBounds(r.Left, r.Top, c->Width(), h);
        r.Left += c->Width();
        break;
    case alRight:
        c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), h);
        r.Right -= c->Width();
        break;
    case alClient:
        c->SetBounds(r.Left, r.Top, w, h);
        break;
    default:
        break;
    }
}

} // namespace

void TWinControl::AlignControls(TControl* control, TRect& rect) {
    AdjustClientRect(rect);
    // Children that are not aligned (a tool bar's tools) need none of the passes below.
    if (alignedChildCount_ == 0)
        return;
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        // The control being aligned wins ties; the others keep their child order.
        std::vector<TControl*> list;
        auto takes = [&](const TControl* c) {
            return c->Align() == align &&
                   (c->Visible() ||
                    (c->Designing() && !c->ControlStyle().Contains(csNoDesignVisible)));
        };
        if (control && control->Parent() == this && takes(control))
            list.push_back(control);
        for (TControl* c : controls_) {
            if (c == control || !takes(c))
                continue;
            size_t j = 0;
            while (j < list.size() && !AlignsBefore(c, list[j], align))
                ++j;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), c);
        }
        // Controls that share rows are placed together where the first of them stands.
        std::vector<TEdgeRows*> placedRows;
        for (TControl* c : list) {
            if (c->Parent() != this)
                continue;
            TEdgeRows* rows = c->EdgeRows();
            if (!rows) {
                PlaceAligned(c, align, rect);
                continue;
            }
            if (std::find(placedRows.begin(), placedRows.end(), rows) != placedRows.end())
                continue;
            placedRows.push_back(rows);
            std::vector<TControl*> members;
            for (TControl* m : list)
                if (m->Parent() == this && m->EdgeRows() == rows)
                    members.push_back(m);
            rows->PlaceRows(*this, align, members, rect);
        }
    }
}

// --- Painting ---------------------------------------------------------------------------

void TWinControl::Invalidate() {
    if (handle_)
        InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
}

void TWinControl::Update() {
    if (handle_)
        UpdateWindow(handle_);
}

void TWinControl::PaintWindow(HDC) {
    // A plain windowed control shows its erased background.
}

void TWinControl::PaintControls(HDC dc, const TRect& updateRect) {
    const DeviceContext* base = GetDeviceContext(dc);
    if (!base)
        return;
    const std::vector<TControl*> children = controls_;
    for (TControl* c : children) {
        if (c->AsWinControl() || c->Parent() != this)
            continue;
        const bool shown =
            c->Visible() || (c->Designing() && !c->ControlStyle().Contains(csNoDesignVisible));
        TRect common;
        if (!shown || !IntersectRect(common, c->BoundsRect(), updateRect))
            continue;
        DeviceContext shifted = *base;
        shifted.origin = {base->origin.X + c->Left(), base->origin.Y + c->Top()};
        const TRect onSurface = Bounds(shifted.origin.X, shifted.origin.Y, c->Width(), c->Height());
        IntersectRect(shifted.clip, base->clip, onSurface);
        struct Shifted {
            HDC dc;
            ~Shifted() { UnregisterDeviceContext(dc); }
        } childDC{RegisterDeviceContext(shifted)};
        c->Perform(WM_PAINT, static_cast<WPARAM>(childDC.dc), 0);
    }
}

void TWinControl::WMPaint(TMessage& message) {
    if (message.WParam) {
        const HDC dc = static_cast<HDC>(message.WParam);
        PaintWindow(dc);
        PaintControls(dc, GetClientRect());
        return;
    }
    if (!handle_)
        return;
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(handle_, ps);
    // The context goes back however the painting ends, a handler's exception included.
    struct End {
        HWND window;
        PAINTSTRUCT& ps;
        ~End() { EndPaint(window, ps); }
    } end{handle_, ps};
    auto alive = AliveToken();
    if (dc) {
        PaintWindow(dc);
        if (*alive)
            PaintControls(dc, ps.rcPaint);
    }
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
    const HDC dc = static_cast<HDC>(message.WParam);
    if (dc) {
        TCanvas canvas(dc);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(GetClientRect());
    }
    message.Result = 1;
}

// --- Messages ---------------------------------------------------------------------------

void TWinControl::WndProc(TMessage& message) {
    if (IsMouseMessage(message.Msg) && IsControlMouseMsg(message))
        return;
    inherited::WndProc(message);
}

bool TWinControl::IsControlMouseMsg(TMessage& message) {
    if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN)
        CancelHint();
    TControl* target = nullptr;
    if (handle_ && GetCapture() == handle_) {
        if (gCaptureControl && gCaptureControl->Parent() == this)
            target = gCaptureControl;
    } else {
        target = ControlAtPos(TWMMouse(message).Pos());
    }
    if (message.Msg == WM_MOUSEMOVE) {
        TControl* over = target ? target : this;
        if (over != gMouseControl) {
            TControl* old = gMouseControl;
            gMouseControl = over;
            if (old)
                old->Perform(CM_MOUSELEAVE);
            // The leave handler may have freed the target.
            if (gMouseControl != over)
                return false;
            over->Perform(CM_MOUSEENTER);
            if (gMouseControl == over)
                HintControlEntered(over);
            if (target && gMouseControl != over)
                return true;
        }
    }
    if (!target)
        return false;
    const TWMMouse m(message);
    const LPARAM p = MakePointLParam(m.XPos() - target->Left(), m.YPos() - target->Top());
    message.Result = target->Perform(message.Msg, message.WParam, p);
    return true;
}

void TWinControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        WMPaint(message);
        break;
    case WM_ERASEBKGND:
        WMEraseBkgnd(message);
        break;
    case WM_SIZE:
        WMSize(message);
        break;
    case WM_MOVE:
        WMMove(message);
        break;
    case WM_SETCURSOR:
        WMSetCursor(message);
        break;
    case WM_CAPTURECHANGED:
        WMCaptureChanged(message);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        WMKeyDown(message);
        break;
    case WM_SETFOCUS:
        DefaultHandler(message);
        if (TCustomForm* form = GetParentForm(this); form && form != this)
            form->FocusedControlChanged(this);
        break;
    case CM_ENTER:
        DoEnter();
        break;
    case CM_EXIT:
        DoExit();
        break;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
        BroadcastDialogMessage(message);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        WMKeyUp(message);
        break;
    case WM_CHAR:
        WMChar(message);
        break;
    case WM_DESTROY:
        WMDestroy(message);
        break;
    case WM_NCDESTROY:
        WMNCDestroy(message);
        break;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(message);
        break;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(message);
        break;
    case CM_COLORCHANGED:
        CMColorChanged(message);
        break;
    case CM_FONTCHANGED:
        CMFontChanged(message);
        break;
    case CM_SHOWHINTCHANGED:
        CMShowHintChanged(message);
        break;
    case CM_CTL3DCHANGED:
        CMCtl3DChanged(message);
        break;
    case CM_PARENTCTL3DCHANGED:
        CMParentCtl3DChanged(message);
        break;
    case CM_TEXTCHANGED:
        CMTextChanged(message);
        break;
    default:
        inherited::Dispatch(message);
        break;
    }
}

void TWinControl::WMSize(TMessage& message) {
    DefaultHandler(message);
    if (TWMSize(message).SizeType() == SIZE_MINIMIZED)
        return;
    UpdateBounds();
    auto alive = AliveToken();
    Realign();
    if (*alive && !Loading())
        Resize();
}

void TWinControl::WMMove(TMessage& message) {
    DefaultHandler(message);
    UpdateBounds();
}

void TWinControl::WMSetCursor(TMessage& message) {
    const TWMSetCursor m(message);
    if (m.CursorWnd() == handle_ && m.HitTest() == HTCLIENT) {
        TCursor cursor = Cursor();
        TPoint p;
        GetCursorPos(p);
        if (TControl* c = ControlAtPos(ScreenToClient(p)); c && c->Cursor() != crDefault)
            cursor = c->Cursor();
        if (cursor != crDefault) {
            kw::SetCursor(Screen->Cursors(cursor));
            message.Result = 1;
            return;
        }
    }
    DefaultHandler(message);
}

void TWinControl::SetFocus() {
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ::kw::SetFocus(Handle());
}

bool TWinControl::Focused() const {
    return handle_ != 0 && ::kw::GetFocus() == handle_;
}

bool TWinControl::CanFocus() const {
    for (const TWinControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return Showing();
}

void TWinControl::KeyDown(UINT& key, TShiftState shift) {
    onKeyDown_(this, key, shift);
}

void TWinControl::KeyUp(UINT& key, TShiftState shift) {
    onKeyUp_(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
    onKeyPress_(this, key);
}

void TWinControl::DoEnter() {
    onEnter_(this);
}

void TWinControl::DoExit() {
    onExit_(this);
}

void TWinControl::WMKeyDown(TMessage& message) {
    if (!DoKeyDown(message))
        DefaultHandler(message);
}

void TWinControl::WMKeyUp(TMessage& message) {
    if (!DoKeyUp(message))
        DefaultHandler(message);
}

void TWinControl::WMChar(TMessage& message) {
    if (!DoKeyPress(message))
        DefaultHandler(message);
}

void TWinControl::WMCaptureChanged(TMessage& message) {
    if (gCaptureControl && gCaptureControl->Parent() == this &&
        static_cast<HWND>(message.LParam) != handle_)
        gCaptureControl = nullptr;
    DefaultHandler(message);
}

void TWinControl::WMDestroy(TMessage& message) {
    DefaultHandler(message);
}

void TWinControl::WMNCDestroy(TMessage& message) {
    DefaultHandler(message);
    ForgetHandle();
}

void TWinControl::CMVisibleChanged(TMessage& message) {
    if (!Visible())
        LeaveFormFocus(); // before the window hides and the system moves the focus itself
    inherited::CMVisibleChanged(message);
    UpdateShowing();
}

void TWinControl::CMEnabledChanged(TMessage& message) {
    if (!Enabled())
        LeaveFormFocus();
    if (handle_ && !Designing())
        EnableWindow(handle_, Enabled());
    inherited::CMEnabledChanged(message);
}

void TWinControl::CMColorChanged(TMessage& message) {
    inherited::CMColorChanged(message);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& message) {
    inherited::CMFontChanged(message);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage&) {
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
    Invalidate();
    NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage& message) {
    if (!parentCtl3D_)
        return;
    if (message.WParam != 0)
        SetCtl3D(message.LParam != 0);
    else if (Parent())
        SetCtl3D(Parent()->Ctl3D());
    parentCtl3D_ = true;
}

void TWinControl::CMTextChanged(TMessage& message) {
    inherited::CMTextChanged(message);
}

void TWinControl::SetText(const std::string& value) {
    if (value == Text())
        return;
    if (handle_)
        SetWindowTextA(handle_, value);
    inherited::SetText(value);
}

void TWinControl::SetEnabled(bool value) {
    inherited::SetEnabled(value);
}

} // namespace kw
