#include "kwdock/controls/Splitter.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"

#include <algorithm>

namespace kw {

const TClassInfo& TSplitter::StaticClass() {
    return DescribeClass<TSplitter>("TSplitter", TGraphicControl::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Enum("Align", AlignNames(), &TControl::Align, &TControl::SetAlign)
            .Default(static_cast<int>(alLeft));
        b.Bool("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled).Default(0);
        PublishColor(b, clBtnFace);
        b.Int("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crHSplit);
        b.Int("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
        PublishParentColor(b, true);
        PublishVisible(b);
        b.Event("OnMoved", &TSplitter::OnMoved);
    });
}

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
    controlStyle_ = {csCaptureMouse, csOpaque};
    SetBounds(Left(), Top(), 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool value) {
    if (value == beveled_)
        return;
    beveled_ = value;
    Invalidate();
}

TControl* TSplitter::FindControl() const {
    TWinControl* parent = Parent();
    if (!parent)
        return nullptr;
    // The neighbour touches the splitter's edge on the side it is aligned to.
    TPoint probe{Left(), Top()};
    switch (Align()) {
    case alLeft:
        probe.X -= 1;
        break;
    case alRight:
        probe.X += Width();
        break;
    case alTop:
        probe.Y -= 1;
        break;
    case alBottom:
        probe.Y += Height();
        break;
    default:
        return nullptr;
    }
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c != this && c->Visible() && c->Align() == Align() &&
            PtInRect(Bounds(c->Left(), c->Top(), std::max(1, c->Width()), std::max(1, c->Height())),
                     probe))
            return c;
    }
    return nullptr;
}

void TSplitter::Paint() {
    TCanvas& c = *Canvas();
    TRect r = GetClientRect();
    c.Brush().SetColor(Color());
    c.FillRect(r);
    if (!beveled_)
        return;
    // A raised bar along its length.
    c.Pen().SetColor(clBtnHighlight);
    if (Horizontal()) {
        c.MoveTo(0, 0);
        c.LineTo(r.Right, 0);
        c.Pen().SetColor(clBtnShadow);
        c.MoveTo(0, r.Bottom - 1);
        c.LineTo(r.Right, r.Bottom - 1);
    } else {
        c.MoveTo(0, 0);
        c.LineTo(0, r.Bottom);
        c.Pen().SetColor(clBtnShadow);
        c.MoveTo(r.Right - 1, 0);
        c.LineTo(r.Right - 1, r.Bottom);
    }
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Parent())
        return;
    control_ = FindControl();
    if (!control_)
        return;
    downAt_ = Horizontal() ? Top() + y : Left() + x;
    startSize_ = Horizontal() ? control_->Height() : control_->Width();
    // What the parent has left besides the aligned controls, less the splitter's width.
    const TRect client = Parent()->ClientRect();
    int used = 0;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        const TControl* c = Parent()->Controls(i);
        if (!c->Visible() || c == control_ || c->Align() == alNone || c->Align() == alClient)
            continue;
        const bool sameAxis = Horizontal() ? (c->Align() == alTop || c->Align() == alBottom)
                                           : (c->Align() == alLeft || c->Align() == alRight);
        if (sameAxis)
            used += Horizontal() ? c->Height() : c->Width();
    }
    maxSize_ = (Horizontal() ? client.Height() : client.Width()) - used - minSize_;
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    if (!control_ || !shift.Contains(ssLeft))
        return;
    const int at = Horizontal() ? Top() + y : Left() + x;
    // Away from a left or top neighbour makes it larger; from a right or bottom one smaller.
    const bool leading = Align() == alLeft || Align() == alTop;
    ApplySize(startSize_ + (leading ? at - downAt_ : downAt_ - at));
}

void TSplitter::ApplySize(int size) {
    size = std::clamp(size, minSize_, std::max(minSize_, maxSize_));
    if (Horizontal()) {
        if (size != control_->Height())
            control_->SetHeight(size);
    } else if (size != control_->Width()) {
        control_->SetWidth(size);
    }
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const bool moved = control_ && button == mbLeft &&
                       (Horizontal() ? control_->Height() : control_->Width()) != startSize_;
    if (button == mbLeft)
        control_ = nullptr;
    inherited::MouseUp(button, shift, x, y);
    if (moved)
        onMoved_(this);
}

void TSplitter::Dispatch(TMessage& message) {
    if (message.Msg == CM_CONTROLLISTCHANGE)
        control_ = nullptr;
    inherited::Dispatch(message);
}

} // namespace kw
