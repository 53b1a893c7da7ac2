#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/gfx/Graphic.h"

#include <algorithm>

namespace kw {

const TClassInfo& TSpeedButton::StaticClass() {
    return DescribeClass<TSpeedButton>("TSpeedButton", TGraphicControl::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Bool("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(0);
        b.Int("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
        b.Bool("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(0);
        PublishCaption(b);
        PublishEnabled(b);
        b.Bool("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(0);
        PublishFont(b);
        b.Object("Glyph", [](TSpeedButton& s) -> TPersistent* { return s.Glyph(); });
        b.Int("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs)
            .Default(1)
            .Range(1, 4);
        PublishParentFont(b);
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        PublishShowHint(b);
        PublishVisible(b);
        PublishMouseEvents(b);
    });
}

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), glyph_(std::make_unique<TBitmap>()) {
    controlStyle_ = {csCaptureMouse, csDoubleClicks};
    SetBounds(Left(), Top(), 23, 22);
    glyph_->OnChange = [this](TObject* sender) { GlyphChanged(sender); };
}

void TSpeedButton::SetGlyph(const TBitmap* value) {
    glyph_->Assign(value);
}

void TSpeedButton::GlyphChanged(TObject*) {
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs value) {
    value = std::clamp(value, 1, 4);
    if (value == numGlyphs_)
        return;
    numGlyphs_ = value;
    Invalidate();
}

void TSpeedButton::SetFlat(bool value) {
    if (value == flat_)
        return;
    flat_ = value;
    Invalidate();
}

void TSpeedButton::SetDown(bool value) {
    if (groupIndex_ == 0)
        value = false;
    if (value == down_)
        return;
    if (down_ && !allowAllUp_)
        return;
    down_ = value;
    Invalidate();
    if (value)
        UpdateGroup();
}

void TSpeedButton::SetAllowAllUp(bool value) {
    if (value == allowAllUp_)
        return;
    allowAllUp_ = value;
    // Buttons of one group share the setting.
    if (TWinControl* p = Parent())
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i));
                b && b != this && groupIndex_ != 0 && b->groupIndex_ == groupIndex_)
                b->allowAllUp_ = value;
}

void TSpeedButton::SetGroupIndex(int value) {
    if (value == groupIndex_)
        return;
    groupIndex_ = value;
    if (groupIndex_ == 0 && down_) {
        down_ = false;
        Invalidate();
    }
    UpdateGroup();
}

void TSpeedButton::UpdateGroup() {
    TWinControl* p = Parent();
    if (!p || groupIndex_ == 0 || !down_)
        return;
    for (int i = 0; i < p->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i));
            b && b != this && b->groupIndex_ == groupIndex_ && b->down_) {
            b->down_ = false;
            b->Invalidate();
        }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && Enabled()) {
        tracking_ = true;
        pressed_ = true;
        Invalidate();
    }
    inherited::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    const bool inside = PtInRect(GetClientRect(), {x, y});
    if (tracking_ && inside != pressed_) {
        pressed_ = inside;
        Invalidate();
    }
    // Held, the button gets the moves outside it too: raised only while the pointer is over.
    SetHot(inside);
    inherited::MouseMove(shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    auto alive = AliveToken();
    inherited::MouseUp(button, shift, x, y);
    if (!*alive || button != mbLeft || !tracking_)
        return;
    tracking_ = false;
    const bool clicked = pressed_;
    pressed_ = false;
    SetHot(PtInRect(GetClientRect(), {x, y}));
    if (clicked && groupIndex_ != 0) {
        if (down_) {
            if (allowAllUp_)
                SetDown(false);
        } else {
            SetDown(true);
        }
    }
    Invalidate();
    if (clicked)
        Click();
}

void TSpeedButton::Click() {
    inherited::Click();
}

void TSpeedButton::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case CM_MOUSEENTER:
        CMMouseEnter(message);
        break;
    case CM_MOUSELEAVE:
        CMMouseLeave(message);
        break;
    default:
        inherited::Dispatch(message);
        break;
    }
}

void TSpeedButton::SetHot(bool value) {
    if (value == hot_)
        return;
    hot_ = value;
    if (flat_ && Enabled())
        Invalidate();
}

void TSpeedButton::CMMouseEnter(TMessage&) {
    SetHot(true);
}

void TSpeedButton::CMMouseLeave(TMessage&) {
    SetHot(false);
}

void TSpeedButton::Paint() {
    TCanvas& c = *Canvas();
    TRect r = GetClientRect();
    const bool pressed = Pressed();
    if (!flat_) {
        c.Brush().SetColor(clBtnFace);
        c.FillRect(r);
        if (pressed) {
            Frame3D(c, r, clWindowFrame, clBtnHighlight, 1);
            Frame3D(c, r, clBtnShadow, clBtnFace, 1);
        } else {
            Frame3D(c, r, clBtnHighlight, clWindowFrame, 1);
            Frame3D(c, r, clBtnFace, clBtnShadow, 1);
        }
    } else if (pressed) {
        Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    } else if (hot_ && Enabled()) {
        Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    }

    // Glyph, then caption, centred together; pressed content moves one pixel down-right.
    const TBitmap* glyph = glyph_.get();
    const bool hasGlyph = !glyph->Empty();
    const TSize image = hasGlyph ? GlyphImageSize(*glyph, numGlyphs_) : TSize{};
    const int gw = image.cx;
    const int gh = image.cy;
    c.SetFont(*Font());
    if (!Enabled())
        c.Font().SetColor(clGrayText);
    const TSize text = Caption().empty() ? TSize{} : c.TextExtent(Caption());
    const int spacing = hasGlyph && text.cx > 0 ? 4 : 0;
    const int total = gw + spacing + text.cx;
    const int shift = pressed ? 1 : 0;
    int x = (Width() - total) / 2 + shift;
    if (hasGlyph) {
        // As the platform's buttons draw their glyphs: an opaque glyph's transparent colour
        // (the bottom-left pixel's unless fixed) leaves the face showing; alpha blends.
        // A strip shows the image of the button's state.
        const TButtonState state = !Enabled() ? TButtonState::bsDisabled
                                   : down_    ? TButtonState::bsExclusive
                                   : pressed  ? TButtonState::bsDown
                                              : TButtonState::bsUp;
        DrawGlyphImage(c, *glyph, numGlyphs_, state, x, (Height() - gh) / 2 + shift);
        x += gw + spacing;
    }
    if (text.cx > 0) {
        c.Brush().SetStyle(bsClear);
        c.TextOut(x, (Height() - text.cy) / 2 + shift, Caption());
    }
}

} // namespace kw
