/*
 * Gives controls a canvas to paint on. Outside a paint, CreateHandle fetches a window context; a
 * control without a window uses its parent's, shifted and clipped to its own area. During a paint
 * the context handed in is attached instead, Paint runs and the canvas is detached again. Both
 * control classes share that path and differ in where the context comes from: a WM_PAINT parameter
 * or the argument of PaintWindow.
 */
#include "kwdock/controls/Controls.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Paint.h"

namespace kw {

// --- TControlCanvas ---------------------------------------------------------------------

const TClassInfo& TControlCanvas::StaticClass() {
    return DescribeClass<TControlCanvas>("TControlCanvas", TCanvas::StaticClass(), [](auto&) {});
}

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::CreateHandle() {
    FreeHandle();
    if (!control_)
        return;
    if (auto* w = control_->AsWinControl()) {
        dcWindow_ = w->Handle();
        windowDC_ = GetDC(dcWindow_);
        SetHandle(windowDC_);
        return;
    }
    TWinControl* parent = control_->Parent();
    if (!parent)
        return;
    dcWindow_ = parent->Handle();
    windowDC_ = GetDC(dcWindow_);
    const DeviceContext* base = GetDeviceContext(windowDC_);
    if (!base)
        return;
    DeviceContext shifted = *base;
    // With a parent origin of (10, 20) and a control at (5, 7) sized 50 x 30, the origin becomes
    // (15, 27) and the area (15, 27)-(65, 57). Intersecting with the old clip keeps drawing inside
    // both the control and what the parent could already paint.
    shifted.origin = {base->origin.X + control_->Left(), base->origin.Y + control_->Top()};
    const TRect onSurface =
        Bounds(shifted.origin.X, shifted.origin.Y, control_->Width(), control_->Height());
    IntersectRect(shifted.clip, base->clip, onSurface);
    shiftedDC_ = RegisterDeviceContext(shifted);
    SetHandle(shiftedDC_);
}

void TControlCanvas::FreeHandle() {
    if (!windowDC_ && !shiftedDC_)
        return;
    // Detached first, so the canvas does not hold a context that has been given back.
    SetHandle(0);
    if (shiftedDC_)
        UnregisterDeviceContext(shiftedDC_);
    if (windowDC_)
        ReleaseDC(dcWindow_, windowDC_);
    shiftedDC_ = 0;
    windowDC_ = 0;
    dcWindow_ = 0;
}

namespace {

// Paints through `canvas` on a context handed in by the parent, restoring afterwards.
template <class F> void PaintOn(TControlCanvas& canvas, HDC dc, F paint) {
    // A context the canvas fetched itself must go back before another takes its place.
    canvas.FreeHandle();
    canvas.SetHandle(dc);
    // A destructor does the detaching, so it also happens when paint() throws.
    struct Restore {
        TControlCanvas& c;
        ~Restore() { c.SetHandle(0); }
    } restore{canvas};
    paint();
}

} // namespace

// --- TGraphicControl --------------------------------------------------------------------

const TClassInfo& TGraphicControl::StaticClass() {
    return DescribeClass<TGraphicControl>("TGraphicControl", TControl::StaticClass(), [](auto&) {});
}

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(std::make_unique<TControlCanvas>(this)) {}

void TGraphicControl::Destroy() {
    canvas_->FreeHandle();
    inherited::Destroy();
}

void TGraphicControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        WMPaint(message);
        break;
    default:
        inherited::Dispatch(message);
        break;
    }
}

void TGraphicControl::WMPaint(TMessage& message) {
    const HDC dc = static_cast<HDC>(message.WParam);
    // Without a context in WParam there is nothing to paint on, and the message is dropped.
    if (!dc)
        return;
    PaintOn(*canvas_, dc, [this] { Paint(); });
}

// --- TCustomControl ---------------------------------------------------------------------

const TClassInfo& TCustomControl::StaticClass() {
    return DescribeClass<TCustomControl>("TCustomControl", TWinControl::StaticClass(),
                                         [](auto&) {});
}

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>(this)) {}

void TCustomControl::Destroy() {
    canvas_->FreeHandle();
    inherited::Destroy();
}

void TCustomControl::PaintWindow(HDC dc) {
    PaintOn(*canvas_, dc, [this] { Paint(); });
}

} // namespace kw
