/*
 * Draws a line of text, sizes itself to it and can pass the focus to another control when its
 * accelerator is typed. Changes to the caption, the font, AutoSize or the accelerator setting lead
 * to AdjustBounds, which measures the shown text and resizes the label; during loading this waits
 * until Loaded. The link to the focus control is kept valid through free notifications, which
 * clear it when that control goes away.
 */
#include "kwdock/controls/AccelText.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/controls/StdCtrls.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"

namespace kw {

const TClassInfo& TLabel::StaticClass() {
    return DescribeClass<TLabel>("TLabel", TGraphicControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        b.Enum("Alignment", AlignmentNames(), &TLabel::Alignment, &TLabel::SetAlignment)
            .Default(static_cast<int>(taLeftJustify));
        b.Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(1);
        PublishCaption(b);
        PublishColor(b, clBtnFace);
        PublishDragCursor(b);
        PublishDragMode(b);
        PublishEnabled(b);
        b.Component(
            "FocusControl", [](const TLabel& l) -> TComponent* { return l.FocusControl(); },
            [](TLabel& l, TComponent* c) {
                auto* control = dynamic_cast<TWinControl*>(c);
                // Null is accepted and clears the link. A component of the wrong kind throws
                // before SetFocusControl runs, so the old link stays.
                if (c && !control)
                    throw EInvalidOperation("FocusControl '" + c->Name() +
                                            "' is not a windowed control");
                l.SetFocusControl(control);
            });
        PublishFont(b);
        PublishParentColor(b, true);
        PublishParentFont(b);
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        b.Bool("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(1);
        PublishShowHint(b);
        b.Bool("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(0);
        PublishVisible(b);
        PublishMouseEvents(b);
    });
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    controlStyle_ = controlStyle_ + csOpaque + csReplicatable;
    SetBounds(Left(), Top(), 65, 17);
}

void TLabel::SetAlignment(TAlignment value) {
    if (value == alignment_)
        return;
    alignment_ = value;
    Invalidate();
}

void TLabel::SetAutoSize(bool value) {
    if (value == autoSize_)
        return;
    autoSize_ = value;
    // Does nothing when AutoSize was just switched off, so the label keeps its last size.
    AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
    if (value == Transparent())
        return;
    // Transparency is kept in the control style: a label that does not fill its background must
    // not count as opaque.
    if (value)
        controlStyle_.Exclude(csOpaque);
    else
        controlStyle_.Include(csOpaque);
    Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
    if (value == showAccelChar_)
        return;
    showAccelChar_ = value;
    Invalidate();
    // The accelerator mark counts towards the width only when it is shown as plain text.
    AdjustBounds();
}

std::string TLabel::ShownCaption() const {
    return showAccelChar_ ? StripAccel(Caption()) : Caption();
}

void TLabel::SetFocusControl(TWinControl* value) {
    if (value == focusControl_)
        return;
    // The notification follows the link: dropped for the old control, requested for the new one.
    // Without it, Notification would not hear of the control's end and the pointer would dangle.
    if (focusControl_)
        focusControl_->RemoveFreeNotification(this);
    focusControl_ = value;
    if (value)
        value->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component == focusControl_)
        focusControl_ = nullptr;
    inherited::Notification(component, operation);
}

void TLabel::CMDialogChar(TMessage& message) {
    // CanFocus comes last, so it is asked only for a matching key. If a test fails, Result stays
    // as it came.
    if (focusControl_ && showAccelChar_ && Enabled() &&
        IsAccel(static_cast<char32_t>(message.WParam), Caption()) &&
        focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        message.Result = 1;
    }
}

void TLabel::Loaded() {
    inherited::Loaded();
    // Comes after the base class's Loaded because AdjustBounds does nothing while Loading() is
    // true.
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!autoSize_ || Loading())
        return;
    TCanvas measure;
    measure.SetFont(*Font());
    const std::string shown = ShownCaption();
    // An empty text is measured as "W" to get a line height; the width is still set to 0 for an
    // empty caption.
    const TSize text = measure.TextExtent(shown.empty() ? std::string("W") : shown);
    const int width = Caption().empty() ? 0 : text.cx;
    int left = Left();
    // Uses the old width, so it must come before SetBounds. A label at 10, 65 wide, shrinking to
    // 40 moves to 35 when right-justified, keeping its right edge at 75; centred, it moves to 22.
    if (alignment_ == taRightJustify)
        left += Width() - width;
    else if (alignment_ == taCenter)
        left += (Width() - width) / 2;
    SetBounds(left, Top(), width, text.cy);
}

void TLabel::Paint() {
    TCanvas& c = *Canvas();
    const TRect r = GetClientRect();
    if (!Transparent()) {
        c.Brush().SetColor(Color());
        c.FillRect(r);
    }
    if (Caption().empty())
        return;
    c.SetFont(*Font());
    if (!Enabled())
        c.Font().SetColor(clGrayText);
    c.Brush().SetStyle(bsClear);
    const int tw = c.TextWidth(ShownCaption());
    int x = 0;
    // Matters mainly when the label is wider than its text: 40 in 65 starts at 25 right-justified
    // and at 12 centred. Text wider than the label gets a negative start and loses its left part.
    if (alignment_ == taRightJustify)
        x = r.Width() - tw;
    else if (alignment_ == taCenter)
        x = (r.Width() - tw) / 2;
    if (showAccelChar_)
        DrawAccelText(c, x, 0, Caption());
    else
        c.TextRect(r, x, 0, Caption());
}

void TLabel::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case CM_TEXTCHANGED:
        CMTextChanged(message);
        break;
    case CM_FONTCHANGED:
        CMFontChanged(message);
        break;
    case CM_DIALOGCHAR:
        // Handled entirely here; unlike the two cases above, its handler does not call the base
        // class.
        CMDialogChar(message);
        break;
    default:
        inherited::Dispatch(message);
        break;
    }
}

void TLabel::CMTextChanged(TMessage& message) {
    inherited::CMTextChanged(message);
    // Needed on its own, because AdjustBounds returns at once when AutoSize is off.
    Invalidate();
    AdjustBounds();
}

void TLabel::CMFontChanged(TMessage& message) {
    inherited::CMFontChanged(message);
    // A new font changes the measured text even though the caption is the same.
    AdjustBounds();
}

} // namespace kw
