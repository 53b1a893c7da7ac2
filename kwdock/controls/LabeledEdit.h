#pragma once
// TLabeledEdit: an edit box with a label of its own (EditLabel) kept beside it, above,
// below, left or right, LabelSpacing pixels away; the label moves, shows and hides with
// the box, and a click on it or its access key focuses the box.

#include "kwdock/controls/Edit.h"
#include "kwdock/controls/StdCtrls.h"

namespace kw {

enum class TLabelPosition : uint8_t { lpAbove, lpBelow, lpLeft, lpRight };
using enum TLabelPosition;

class TLabeledEdit;

// The label of a TLabeledEdit: owned by the box, in the box's parent, stored as the box's
// EditLabel properties.
class TBoundLabel : public TLabel {
    KW_CLASS(TBoundLabel, TLabel)

  public:
    explicit TBoundLabel(TLabeledEdit* edit);
    TLabeledEdit* Edit() const { return edit_; }

  protected:
    void Click() override;
    void Dispatch(TMessage& message) override;

  private:
    TLabeledEdit* edit_;
};

class TLabeledEdit : public TEdit {
    KW_CLASS(TLabeledEdit, TEdit)

  public:
    explicit TLabeledEdit(TComponent* owner);

    TBoundLabel* EditLabel() const { return label_; }
    TLabelPosition LabelPosition() const { return labelPosition_; }
    void SetLabelPosition(TLabelPosition value);
    int LabelSpacing() const { return labelSpacing_; }
    void SetLabelSpacing(int value);

    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(TWinControl* parent) override;
    void Loaded() override;
    // Places the label by the box as LabelPosition and LabelSpacing say.
    void PlaceLabel();

    using NotificationByLinksOnly = TLabeledEdit;

  protected:
    void Notification(TComponent* component, TOperation operation) override;
    void Dispatch(TMessage& message) override;

  private:
    TBoundLabel* label_ = nullptr; // null once freed
    TLabelPosition labelPosition_ = lpAbove;
    int labelSpacing_ = 3;
};

} // namespace kw
