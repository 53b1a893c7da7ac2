#pragma once
// TLabel: text drawn on its parent in its Font, aligned, optionally sized to the text and
// transparent. Its caption's access key ("&Name") gives the focus to FocusControl.

#include "kwdock/controls/Controls.h"

namespace kw {

class TLabel : public TGraphicControl {
    KW_CLASS(TLabel, TGraphicControl)

  public:
    explicit TLabel(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    // Sizes the label to its text on every change of caption or font.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // The parent shows through around the text.
    bool Transparent() const { return !controlStyle_.Contains(csOpaque); }
    void SetTransparent(bool value);
    // "&x" shows x underlined (the access key) and "&&" one ampersand; off, the caption
    // shows as it is.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* value);
    // A label read from a stored form sizes itself once it is loaded.
    void Loaded() override;

  protected:
    void Paint() override;
    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;
    void CMDialogChar(TMessage& message);
    void CMTextChanged(TMessage& message);
    void CMFontChanged(TMessage& message);
    void AdjustBounds();
    std::string ShownCaption() const;

  private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

} // namespace kw
