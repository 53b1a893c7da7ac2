/*
 * Draws a box as an outer bevel, a flat border and an inner bevel around a filled face with a
 * caption. AdjustClientRect takes the same widths off the area for child controls that Paint
 * draws, so the two must change together. The bevel and border setters therefore realign the
 * children, and they return early when the value is unchanged. TCustomPanel holds the behaviour,
 * and TPanel publishes its properties.
 */
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/win/Styles.h"

namespace kw {

const TClassInfo& TCustomPanel::StaticClass() {
    return DescribeClass<TCustomPanel>("TCustomPanel", TCustomControl::StaticClass(), [](auto&) {});
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                     csOpaque,          csDoubleClicks, csReplicatable};
    SetBounds(Left(), Top(), 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
    if (value == bevelInner_)
        return;
    bevelInner_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
    if (value == bevelOuter_)
        return;
    bevelOuter_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth value) {
    // A bevel is at least 1 pixel wide; bvNone, not a zero width, takes it away.
    value = std::max(1, value);
    if (value == bevelWidth_)
        return;
    bevelWidth_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(TBorderWidth value) {
    value = ClampExtent(value);
    if (value == borderWidth_)
        return;
    borderWidth_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
    // Any value but these two counts as bsSingle.
    if (value != bsNone && value != bsSingle)
        value = bsSingle;
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    // The border is a window style that CreateParams sets at creation, so the window has to be
    // made anew.
    RecreateWnd();
    Realign();
}

void TCustomPanel::SetAlignment(TAlignment value) {
    if (value == alignment_)
        return;
    alignment_ = value;
    // Only the caption moves, so the children need no realigning.
    Invalidate();
}

void TCustomPanel::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    if (borderStyle_ == bsSingle)
        params.Style |= WS_BORDER;
}

void TCustomPanel::AdjustClientRect(TRect& rect) {
    inherited::AdjustClientRect(rect);
    InflateRect(rect, -borderWidth_, -borderWidth_);
    // A bevel counts only when it is shown: with both bevels 2 wide and a border of 3, each side
    // loses 3 + 2 + 2 = 7 pixels.
    int bevel = 0;
    if (bevelOuter_ != bvNone)
        bevel += bevelWidth_;
    if (bevelInner_ != bvNone)
        bevel += bevelWidth_;
    InflateRect(rect, -bevel, -bevel);
}

namespace {

// Light falls from the top left: a raised edge is bright at the top and dark at the bottom, a
// lowered one the reverse. Other cuts take the face colour on both, so a frame in them blends in.
void BevelColors(TBevelCut cut, TColor face, TColor& top, TColor& bottom) {
    switch (cut) {
    case bvLowered:
        top = clBtnShadow;
        bottom = clBtnHighlight;
        break;
    case bvRaised:
        top = clBtnHighlight;
        bottom = clBtnShadow;
        break;
    default:
        top = bottom = face;
        break;
    }
}

} // namespace

void TCustomPanel::Paint() {
    TCanvas& c = *Canvas();
    TRect r = GetClientRect();
    TColor top, bottom;
    if (bevelOuter_ != bvNone) {
        BevelColors(bevelOuter_, Color(), top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    // Each Frame3D call leaves r as the area inside the frame, so the order runs from outside to
    // inside. The border is drawn in the face colour because the FillRect below covers only what
    // is left of r.
    if (borderWidth_ > 0)
        Frame3D(c, r, Color(), Color(), borderWidth_);
    if (bevelInner_ != bvNone) {
        BevelColors(bevelInner_, Color(), top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    c.Brush().SetColor(Color());
    c.FillRect(r);
    if (Caption().empty())
        return;
    // The face is already painted, so the caption is drawn without a background of its own.
    c.Brush().SetStyle(bsClear);
    c.SetFont(*Font());
    const TSize extent = c.TextExtent(Caption());
    int x = r.Left;
    // In a width of 180, a caption 80 wide starts (180 - 80) / 2 = 50 pixels in. One wider than r
    // starts left of it when centred or right-justified, and TextRect clips it to r.
    if (alignment_ == taCenter)
        x = r.Left + (r.Width() - extent.cx) / 2;
    else if (alignment_ == taRightJustify)
        x = r.Right - extent.cx;
    // With r from 2 to 39 and text 13 high, y is (2 + 39 - 13) / 2 = 14.
    const int y = (r.Top + r.Bottom - extent.cy) / 2;
    c.TextRect(r, x, y, Caption());
}

void TCustomPanel::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case CM_TEXTCHANGED:
        CMTextChanged(message);
        break;
    default:
        inherited::Dispatch(message);
        break;
    }
}

void TCustomPanel::CMTextChanged(TMessage& message) {
    inherited::CMTextChanged(message);
    // Paint draws the caption, so a new text needs a repaint.
    Invalidate();
}

const TClassInfo& TPanel::StaticClass() {
    return DescribeClass<TPanel>("TPanel", TCustomPanel::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        b.Enum("Alignment", AlignmentNames(), &TPanel::Alignment, &TPanel::SetAlignment)
            .Default(static_cast<int>(taCenter));
        b.Enum("BevelInner", BevelCutNames(), &TPanel::BevelInner, &TPanel::SetBevelInner)
            .Default(static_cast<int>(bvNone));
        b.Enum("BevelOuter", BevelCutNames(), &TPanel::BevelOuter, &TPanel::SetBevelOuter)
            .Default(static_cast<int>(bvRaised));
        b.Int("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth).Default(1);
        b.Int("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth).Default(0);
        b.Enum("BorderStyle", BorderStyleNames(), &TPanel::BorderStyle, &TPanel::SetBorderStyle)
            .Default(static_cast<int>(bsNone));
        PublishCaption(b);
        PublishColor(b, clBtnFace);
        PublishCtl3D(b);
        PublishDragCursor(b);
        PublishDragMode(b);
        PublishEnabled(b);
        b.Bool("FullRepaint", &TPanel::FullRepaint, &TPanel::SetFullRepaint).Default(1);
        PublishFont(b);
        b.Bool("Locked", &TPanel::Locked, &TPanel::SetLocked).Default(0);
        PublishParentColor(b);
        PublishParentCtl3D(b);
        PublishParentFont(b);
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        PublishShowHint(b);
        PublishTabOrder(b);
        PublishTabStop(b);
        PublishVisible(b);
        PublishMouseEvents(b);
        PublishOnResize(b);
    });
}

} // namespace kw
