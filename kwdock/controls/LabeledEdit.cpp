/*
 * Keeps a label beside an edit box and hands focus from the label to the box. Changes to the box's
 * bounds, parent, label position or spacing, and to the label's caption or font, end in
 * PlaceLabel, which works out the label's place from the sizes of both. The label is owned by the
 * box but can be freed before it, so label_ is tested before it is used after construction.
 */
#include "kwdock/controls/LabeledEdit.h"

#include "kwdock/controls/AccelText.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"

namespace kw {

namespace {

// The names stand in the order of the TLabelPosition values; a value added to the enum needs its
// name at the same place.
const TEnumNames& LabelPositionNames() {
    static const TEnumNames names{"TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"}};
    return names;
}

} // namespace

const TClassInfo& TBoundLabel::StaticClass() {
    // Made by its box, never by a stored form.
    return DescribeClass<TBoundLabel>("TBoundLabel", TLabel::StaticClass(), [](auto&) {});
}

TBoundLabel::TBoundLabel(TLabeledEdit* edit) : TLabel(edit), edit_(edit) {
    SetName("SubLabel");
}

void TBoundLabel::Click() {
    inherited::Click();
    if (edit_->CanFocus())
        edit_->SetFocus();
}

// The access key is taken only while the label is shown and enabled and the box can take focus;
// otherwise the message goes on to the inherited handler.
void TBoundLabel::Dispatch(TMessage& message) {
    if (message.Msg == CM_DIALOGCHAR && ShowAccelChar() && Enabled() && Showing() &&
        IsAccel(static_cast<char32_t>(message.WParam), Caption()) && edit_->CanFocus()) {
        edit_->SetFocus();
        message.Result = 1;
        return;
    }
    inherited::Dispatch(message);
    // A label sized to a new caption or font keeps its place by the box.
    if ((message.Msg == CM_TEXTCHANGED || message.Msg == CM_FONTCHANGED) && !Loading())
        edit_->PlaceLabel();
}

const TClassInfo& TLabeledEdit::StaticClass() {
    return DescribeClass<TLabeledEdit>("TLabeledEdit", TEdit::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Object("EditLabel", [](TLabeledEdit& e) -> TPersistent* { return e.EditLabel(); });
        // This default and the one for LabelSpacing repeat the initialisers of labelPosition_ and
        // labelSpacing_ and have to change with them.
        b.Enum("LabelPosition", LabelPositionNames(), &TLabeledEdit::LabelPosition,
               &TLabeledEdit::SetLabelPosition)
            .Default(static_cast<int>(lpAbove));
        b.Int("LabelSpacing", &TLabeledEdit::LabelSpacing, &TLabeledEdit::SetLabelSpacing)
            .Default(3);
    });
}

TLabeledEdit::TLabeledEdit(TComponent* owner) : TEdit(owner) {
    label_ = new TBoundLabel(this);
    label_->SetCaption("");
}

void TLabeledEdit::SetLabelPosition(TLabelPosition value) {
    if (value == labelPosition_)
        return;
    labelPosition_ = value;
    PlaceLabel();
}

void TLabeledEdit::SetLabelSpacing(int value) {
    if (value == labelSpacing_)
        return;
    labelSpacing_ = value;
    PlaceLabel();
}

void TLabeledEdit::SetBounds(int left, int top, int width, int height) {
    inherited::SetBounds(left, top, width, height);
    PlaceLabel();
}

// The label is a sibling of the box, not its child, so it has to be moved to the new parent
// separately.
void TLabeledEdit::SetParent(TWinControl* parent) {
    inherited::SetParent(parent);
    if (label_) {
        label_->SetParent(parent);
        PlaceLabel();
    }
}

// PlaceLabel does nothing during loading, so the label gets its place here, once the stored
// properties are in.
void TLabeledEdit::Loaded() {
    inherited::Loaded();
    PlaceLabel();
}

// For a box at 100, 50 that is 21 high, with a 30 x 13 label and spacing 3, lpAbove gives y = 50 -
// 13 - 3 = 34, and lpLeft gives x = 100 - 30 - 3 = 67 and y = 50 + (21 - 13) / 2 = 54.
void TLabeledEdit::PlaceLabel() {
    if (!label_ || Loading())
        return;
    const TLabel& l = *label_;
    int x = Left(), y = Top();
    switch (labelPosition_) {
    case lpAbove:
        y = Top() - l.Height() - labelSpacing_;
        break;
    case lpBelow:
        y = Top() + Height() + labelSpacing_;
        break;
    case lpLeft:
        x = Left() - l.Width() - labelSpacing_;
        y = Top() + (Height() - l.Height()) / 2;
        break;
    case lpRight:
        x = Left() + Width() + labelSpacing_;
        y = Top() + (Height() - l.Height()) / 2;
        break;
    }
    if (x != l.Left() || y != l.Top())
        label_->SetBounds(x, y, l.Width(), l.Height());
}

// Clearing the pointer when the label goes away is what makes the null tests elsewhere reliable.
void TLabeledEdit::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == label_)
        label_ = nullptr;
}

void TLabeledEdit::Dispatch(TMessage& message) {
    inherited::Dispatch(message);
    if (!label_)
        return;
    // As a sibling, the label does not follow the box's visible and enabled state unless it is
    // copied over.
    if (message.Msg == CM_VISIBLECHANGED)
        label_->SetVisible(Visible());
    else if (message.Msg == CM_ENABLEDCHANGED)
        label_->SetEnabled(Enabled());
}

} // namespace kw
