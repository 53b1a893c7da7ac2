/*
 * Publishes, sizes and paints a windowed text control. Setters and the caption and font messages
 * end in Invalidate, AdjustBounds or both, and AdjustBounds derives the size from the same font,
 * stripped caption and border width that Paint uses. Those two have to agree, or an auto-sized
 * control would clip its text or leave a gap. Sizing is held back while a form loads and done once
 * in Loaded.
 */
#include "kwdock/controls/StaticText.h"

#include "kwdock/controls/AccelText.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"

namespace kw {

namespace {

const TEnumNames& StaticBorderStyleNames() {
    static const TEnumNames names{"TStaticBorderStyle", {"sbsNone", "sbsSingle", "sbsSunken"}};
    return names;
}

} // namespace

const TClassInfo& TStaticText::StaticClass() {
    // The defaults given here repeat the field initialisers in the header (left-justified,
    // AutoSize on, no border, ShowAccelChar on), so change both together.
    return DescribeClass<TStaticText>("TStaticText", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        b.Enum("Alignment", AlignmentNames(), &TStaticText::Alignment, &TStaticText::SetAlignment)
            .Default(static_cast<int>(taLeftJustify));
        b.Bool("AutoSize", &TStaticText::AutoSize, &TStaticText::SetAutoSize).Default(1);
        b.Enum("BorderStyle", StaticBorderStyleNames(), &TStaticText::BorderStyle,
               &TStaticText::SetBorderStyle)
            .Default(static_cast<int>(sbsNone));
        PublishCaption(b);
        PublishColor(b, clBtnFace);
        PublishDragCursor(b);
        PublishDragMode(b);
        PublishEnabled(b);
        PublishFont(b);
        PublishParentColor(b, true);
        PublishParentFont(b);
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        b.Bool("ShowAccelChar", &TStaticText::ShowAccelChar, &TStaticText::SetShowAccelChar)
            .Default(1);
        PublishShowHint(b);
        PublishTabOrder(b);
        PublishTabStop(b);
        PublishVisible(b);
        PublishMouseEvents(b);
    });
}

TStaticText::TStaticText(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csCaptureMouse, csClickEvents,  csSetCaption,
                     csOpaque,       csDoubleClicks, csReplicatable};
    SetBounds(Left(), Top(), 65, 17);
}

void TStaticText::SetAlignment(TAlignment value) {
    if (value == alignment_)
        return;
    alignment_ = value;
    Invalidate();
}

void TStaticText::SetAutoSize(bool value) {
    if (value == autoSize_)
        return;
    autoSize_ = value;
    // Turning AutoSize off keeps the present size, because AdjustBounds returns at once; turning
    // it on fits the control immediately.
    AdjustBounds();
}

void TStaticText::SetBorderStyle(TStaticBorderStyle value) {
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    Invalidate();
    AdjustBounds();
}

void TStaticText::SetShowAccelChar(bool value) {
    if (value == showAccelChar_)
        return;
    showAccelChar_ = value;
    Invalidate();
    AdjustBounds();
}

void TStaticText::Loaded() {
    // The base goes first, since AdjustBounds does nothing as long as Loading() is true.
    inherited::Loaded();
    AdjustBounds();
}

int TStaticText::BorderWidth() const {
    // Must equal what Paint takes off each side: one pixel for the single frame, two for the pair
    // of sunken frames.
    return borderStyle_ == sbsNone ? 0 : borderStyle_ == sbsSingle ? 1 : 2;
}

void TStaticText::AdjustBounds() {
    if (!autoSize_ || Loading())
        return;
    TCanvas measure;
    measure.SetFont(*Font());
    // Measured without the accelerator marks, which take no room on screen.
    const std::string shown = showAccelChar_ ? StripAccel(Caption()) : Caption();
    const int border = BorderWidth();
    // The height comes from "0", so an empty caption still leaves one line. A sunken text 40 wide
    // and 13 high gives 44 x 17.
    SetBounds(Left(), Top(), measure.TextWidth(shown) + 2 * border,
              measure.TextHeight("0") + 2 * border);
}

void TStaticText::Paint() {
    TCanvas& c = *Canvas();
    TRect r = GetClientRect();
    if (borderStyle_ == sbsSingle) {
        c.Brush().SetColor(clWindowFrame);
        c.FrameRect(r);
        InflateRect(r, -1, -1);
    } else if (borderStyle_ == sbsSunken) {
        Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
        Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
    }
    c.Brush().SetColor(Color());
    c.FillRect(r);
    if (Caption().empty())
        return;
    // The font is set afresh on each paint, so the grey of a disabled control does not stay on the
    // canvas.
    c.SetFont(*Font());
    if (!Enabled())
        c.Font().SetColor(clGrayText);
    c.Brush().SetStyle(bsClear);
    const std::string shown = showAccelChar_ ? StripAccel(Caption()) : Caption();
    // Aligned by the stripped text's width, although the raw caption is what DrawAccelText
    // receives. Centring 40 pixels in 100 starts at 30.
    const int tw = c.TextWidth(shown);
    int x = r.Left;
    if (alignment_ == taRightJustify)
        x = r.Right - tw;
    else if (alignment_ == taCenter)
        x = r.Left + (r.Width() - tw) / 2;
    if (showAccelChar_)
        DrawAccelText(c, x, r.Top, Caption());
    else
        c.TextOut(x, r.Top, Caption());
    c.Brush().SetStyle(bsSolid);
}

void TStaticText::Dispatch(TMessage& message) {
    if (message.Msg == CM_TEXTCHANGED || message.Msg == CM_FONTCHANGED) {
        // The base handles the change first, so the measuring below follows its work.
        inherited::Dispatch(message);
        Invalidate();
        AdjustBounds();
        return;
    }
    inherited::Dispatch(message);
}

} // namespace kw
