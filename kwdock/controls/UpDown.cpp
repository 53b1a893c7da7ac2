#include "kwdock/controls/UpDown.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"

#include <algorithm>

namespace kw {

namespace {

const TEnumNames& OrientationNames() {
    static const TEnumNames names{"TUDOrientation", {"udHorizontal", "udVertical"}};
    return names;
}

const TEnumNames& AlignButtonNames() {
    static const TEnumNames names{"TUDAlignButton", {"udLeft", "udRight"}};
    return names;
}

std::string WithThousands(int value, bool separate) {
    std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
    if (separate)
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

} // namespace

const TClassInfo& TUpDown::StaticClass() {
    return DescribeClass<TUpDown>("TUpDown", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Enum("AlignButton", AlignButtonNames(), &TUpDown::AlignButton, &TUpDown::SetAlignButton)
            .Default(static_cast<int>(udRight));
        b.Component(
            "Associate", [](const TUpDown& u) -> TComponent* { return u.Associate(); },
            [](TUpDown& u, TComponent* c) { u.SetAssociate(dynamic_cast<TWinControl*>(c)); });
        PublishEnabled(b);
        b.Int("Increment", &TUpDown::Increment, &TUpDown::SetIncrement).Default(1);
        b.Int("Max", &TUpDown::Max, &TUpDown::SetMax).Default(100);
        b.Int("Min", &TUpDown::Min, &TUpDown::SetMin).Default(0);
        b.Enum("Orientation", OrientationNames(), &TUpDown::Orientation, &TUpDown::SetOrientation)
            .Default(static_cast<int>(udVertical));
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        b.Int("Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0);
        PublishShowHint(b);
        PublishTabOrder(b);
        PublishTabStop(b);
        b.Bool("Thousands", &TUpDown::Thousands, &TUpDown::SetThousands).Default(1);
        PublishVisible(b);
        b.Bool("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap).Default(0);
        b.Event("OnChanging", &TUpDown::OnChanging);
        b.Event("OnClick", &TUpDown::OnClick);
    });
}

TUpDown::TUpDown(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csCaptureMouse, csOpaque, csDoubleClicks};
    SetBounds(Left(), Top(), 17, 25);
}

void TUpDown::SetMin(int value) {
    if (value == min_)
        return;
    min_ = value;
    if (!Loading())
        SetPosition(position_);
}

void TUpDown::SetMax(int value) {
    if (value == max_)
        return;
    max_ = value;
    if (!Loading())
        SetPosition(position_);
}

void TUpDown::SetPosition(int value) {
    if (!Loading())
        value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (value == position_)
        return;
    position_ = value;
    ShowPosition();
}

void TUpDown::SetThousands(bool value) {
    if (value == thousands_)
        return;
    thousands_ = value;
    ShowPosition();
}

void TUpDown::SetOrientation(TUDOrientation value) {
    if (value == orientation_)
        return;
    orientation_ = value;
    Invalidate();
}

void TUpDown::SetAlignButton(TUDAlignButton value) {
    if (value == alignButton_)
        return;
    alignButton_ = value;
    PlaceBeside();
}

void TUpDown::SetAssociate(TWinControl* value) {
    if (value == associate_ || value == this)
        return;
    if (associate_)
        associate_->RemoveFreeNotification(this);
    associate_ = value;
    if (associate_)
        associate_->FreeNotification(this);
    PlaceBeside();
    ShowPosition();
}

void TUpDown::Loaded() {
    inherited::Loaded();
    position_ = std::clamp(position_, std::min(min_, max_), std::max(min_, max_));
    PlaceBeside();
    ShowPosition();
}

void TUpDown::PlaceBeside() {
    if (!associate_ || Loading() || associate_->Parent() != Parent())
        return;
    const TWinControl& a = *associate_;
    const int left = alignButton_ == udRight ? a.Left() + a.Width() : a.Left() - Width();
    SetBounds(left, a.Top(), Width(), a.Height());
}

void TUpDown::ShowPosition() {
    if (associate_ && !Loading())
        associate_->SetText(WithThousands(position_, thousands_));
}

void TUpDown::Step(TUDBtnType button) {
    const auto alive = AliveToken();
    onChanging_(this);
    if (!*alive)
        return;
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    int next = position_ + (button == btNext ? increment_ : -increment_);
    if (next > hi)
        next = wrap_ ? lo : hi;
    else if (next < lo)
        next = wrap_ ? hi : lo;
    SetPosition(next);
    onClick_(this, button);
}

TRect TUpDown::NextRect() const {
    const TRect r = GetClientRect();
    if (orientation_ == udVertical)
        return Rect(0, 0, r.Right, r.Bottom / 2);
    return Rect(r.Right / 2, 0, r.Right, r.Bottom);
}

TRect TUpDown::PrevRect() const {
    const TRect r = GetClientRect();
    if (orientation_ == udVertical)
        return Rect(0, r.Bottom / 2, r.Right, r.Bottom);
    return Rect(0, 0, r.Right / 2, r.Bottom);
}

void TUpDown::Paint() {
    TCanvas& c = *Canvas();
    const TColor ink = Enabled() ? clBtnText : clGrayText;
    for (int part = 0; part < 2; ++part) {
        TRect r = part == 0 ? NextRect() : PrevRect();
        c.Brush().SetColor(clBtnFace);
        c.FillRect(r);
        const bool down = pressed_ == part;
        if (down) {
            Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
        } else {
            Frame3D(c, r, cl3DLight, cl3DDkShadow, 1);
            Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
        }
        // A small arrow: up or right on the next half, down or left on the other.
        const int cx = (r.Left + r.Right) / 2 + (down ? 1 : 0);
        const int cy = (r.Top + r.Bottom) / 2 + (down ? 1 : 0);
        for (int i = 0; i < 3; ++i)
            for (int k = -i; k <= i; ++k) {
                const int along = part == 0 ? i - 1 : 1 - i;
                if (orientation_ == udVertical)
                    c.SetPixels(cx + k, cy + along, ink);
                else
                    c.SetPixels(cx - along, cy + k, ink);
            }
    }
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && Enabled()) {
        pressed_ = PtInRect(NextRect(), {x, y}) ? 0 : PtInRect(PrevRect(), {x, y}) ? 1 : -1;
        Invalidate();
        if (pressed_ >= 0) {
            const auto alive = AliveToken();
            Step(pressed_ == 0 ? btNext : btPrev);
            if (!*alive)
                return;
        }
    }
    inherited::MouseDown(button, shift, x, y);
}

void TUpDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && pressed_ >= 0) {
        pressed_ = -1;
        Invalidate();
    }
    inherited::MouseUp(button, shift, x, y);
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == associate_)
        associate_ = nullptr;
}

} // namespace kw
