#pragma once
// TGroupBox: an etched frame with its caption in the top edge, holding child controls
// inside the frame.

#include "kwdock/controls/Controls.h"

namespace kw {

class TGroupBox : public TCustomControl {
    KW_CLASS(TGroupBox, TCustomControl)

  public:
    // 185 x 105, accepts child controls.
    explicit TGroupBox(TComponent* owner);

  protected:
    void AdjustClientRect(TRect& rect) override;
    void Paint() override;
    void Dispatch(TMessage& message) override;
};

} // namespace kw
