#pragma once
// TStaticText: a label with a window of its own, so it sits above graphic controls and can
// have a border; it sizes itself to its caption unless AutoSize is off.

#include "kwdock/controls/Controls.h"

namespace kw {

enum class TStaticBorderStyle : uint8_t { sbsNone, sbsSingle, sbsSunken };
using enum TStaticBorderStyle;

class TStaticText : public TCustomControl {
    KW_CLASS(TStaticText, TCustomControl)

  public:
    // 65 x 17, no border, sized to its caption.
    explicit TStaticText(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    TStaticBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TStaticBorderStyle value);
    // "&&" shows one ampersand and "&x" underlines x; off, the caption shows as it is.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);
    void Loaded() override;

  protected:
    void Paint() override;
    void Dispatch(TMessage& message) override;

  private:
    void AdjustBounds();
    int BorderWidth() const;

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TStaticBorderStyle borderStyle_ = sbsNone;
    bool showAccelChar_ = true;
};

} // namespace kw
