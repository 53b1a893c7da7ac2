/*
 * Draws an etched frame with the caption set into its top edge and keeps child controls inside it.
 * The height of "0" in the control's font drives both the drawing and the client area, so a font
 * change realigns the children as well as repainting, while a new caption only repaints.
 */
#include "kwdock/controls/GroupBox.h"

#include "kwdock/controls/AccelText.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"

namespace kw {

const TClassInfo& TGroupBox::StaticClass() {
    return DescribeClass<TGroupBox>("TGroupBox", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        PublishCaption(b);
        PublishColor(b, clBtnFace);
        PublishCtl3D(b);
        PublishDragCursor(b);
        PublishDragMode(b);
        PublishEnabled(b);
        PublishFont(b);
        PublishParentColor(b, true);
        PublishParentCtl3D(b);
        PublishParentFont(b);
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        PublishShowHint(b);
        PublishTabOrder(b);
        PublishTabStop(b);
        PublishVisible(b);
        PublishMouseEvents(b);
    });
}

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                     csOpaque,          csDoubleClicks, csReplicatable};
    SetBounds(Left(), Top(), 185, 105);
}

void TGroupBox::AdjustClientRect(TRect& rect) {
    inherited::AdjustClientRect(rect);
    TCanvas measure;
    measure.SetFont(*Font());
    // If the base class leaves a 185 x 105 area whole and the text is 13 high, the children get
    // (1, 14)-(184, 104): below the caption and one pixel inside the frame.
    rect.Top += measure.TextHeight("0");
    InflateRect(rect, -1, -1);
}

void TGroupBox::Paint() {
    TCanvas& c = *Canvas();
    const TRect r = GetClientRect();
    c.Brush().SetColor(Color());
    c.FillRect(r);
    c.SetFont(*Font());
    const int textHeight = c.TextHeight("0");
    // The etched frame: a shadow line with a highlight line one pixel below right of it.
    const TRect frame = Rect(0, textHeight / 2, r.Right, r.Bottom);
    c.Brush().SetColor(clBtnHighlight);
    c.FrameRect(Rect(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom));
    c.Brush().SetColor(clBtnShadow);
    c.FrameRect(Rect(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1));
    if (Caption().empty())
        return;
    // Measured on the stripped caption, then widened by two: the text starts at 9 in a gap
    // starting at 8, leaving one pixel free on each side. The fill wipes the frame line behind the
    // text, so it must come after both frames.
    const int width = c.TextWidth(StripAccel(Caption()));
    c.Brush().SetColor(Color());
    c.FillRect(Bounds(8, 0, width + 2, textHeight));
    c.Brush().SetStyle(bsClear);
    if (!Enabled())
        c.Font().SetColor(clGrayText);
    DrawAccelText(c, 9, 0, Caption());
    // The canvas is kept between paints, so the clear style is undone here.
    c.Brush().SetStyle(bsSolid);
}

void TGroupBox::Dispatch(TMessage& message) {
    if (message.Msg == CM_TEXTCHANGED || message.Msg == CM_FONTCHANGED) {
        Invalidate();
        if (message.Msg == CM_FONTCHANGED)
            Realign();
    }
    inherited::Dispatch(message);
}

} // namespace kw
