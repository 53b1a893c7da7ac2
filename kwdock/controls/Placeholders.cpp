/*
 * Sets up four component classes: their type descriptions, their starting state and, for the two
 * visual ones, their painting. Two carry the written name of another class, and the visual one of
 * these draws that name in a box. The other two act as roots, and their GetChildren adds the
 * components they own that have no parent. It does so only when the caller passes the object
 * itself as the root.
 */
#include "kwdock/controls/Placeholders.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Color.h"

namespace kw {

const TClassInfo& TUnknownComponent::StaticClass() {
    return DescribeClass<TUnknownComponent>("TUnknownComponent", TComponent::StaticClass(),
                                            [](auto& b) { b.Creatable(); });
}

// Only what places the box is read into it; everything else stays as written.
const TClassInfo& TUnknownControl::StaticClass() {
    return DescribeClass<TUnknownControl>("TUnknownControl", TCustomControl::StaticClass(),
                                          [](auto& b) {
                                              b.Creatable();
                                              PublishAlign(b);
                                              PublishVisible(b);
                                          });
}

TUnknownControl::TUnknownControl(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque,
                     csDoubleClicks};
    SetColor(clBtnFace);
}

void TUnknownControl::Paint() {
    TCanvas& c = *Canvas();
    const TRect r = GetClientRect();
    c.Brush().SetColor(Color());
    c.FillRect(r);
    // FrameRect draws with the brush, not the pen, so the brush turns gray only after the fill has
    // used the control's own colour.
    c.Brush().SetColor(clGray);
    c.FrameRect(r);
    c.Brush().SetStyle(bsClear);
    c.SetFont(*Font());
    // A control named Gauge1 written as class TGauge shows "Gauge1: TGauge"; without a name it
    // shows just "TGauge".
    const std::string label = Name().empty() ? WrittenClassName()
                                             : Name() + ": " + WrittenClassName();
    // The clip rectangle is one pixel smaller on each side, so a long label cannot run over the
    // frame.
    c.TextRect(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, r.Left + 3, r.Top + 2,
               label);
}

const TClassInfo& TDataModule::StaticClass() {
    return DescribeClass<TDataModule>("TDataModule", TComponent::StaticClass(),
                                      [](auto& b) { b.Creatable(); });
}

std::vector<TComponent*> TDataModule::GetChildren(TComponent* root) const {
    std::vector<TComponent*> result;
    if (root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent())
                result.push_back(Components(i));
    return result;
}

const TClassInfo& TFrame::StaticClass() {
    return DescribeClass<TFrame>("TFrame", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        // This default must equal the colour set in the constructor.
        PublishColor(b, clBtnFace);
        PublishFont(b);
        PublishParentFont(b, true);
        PublishTabOrder(b);
        PublishVisible(b);
    });
}

TFrame::TFrame(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                     csDoubleClicks};
    SetBounds(Left(), Top(), 320, 240);
    SetColor(clBtnFace);
}

std::vector<TComponent*> TFrame::GetChildren(TComponent* root) const {
    std::vector<TComponent*> result = inherited::GetChildren(root);
    // The HasParent test leaves out components that already sit on a parent.
    if (root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent())
                result.push_back(Components(i));
    return result;
}

void TFrame::Paint() {
    Canvas()->Brush().SetColor(Color());
    Canvas()->FillRect(GetClientRect());
}

} // namespace kw
