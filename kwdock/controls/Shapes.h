#pragma once
// TBevel: a lowered or raised line or box drawn on its parent (the platform's dividers);
// TShape: a rectangle, square, rounded rectangle, ellipse or circle in a Pen and a Brush.

#include "kwdock/controls/Controls.h"
#include "kwdock/gfx/PenBrush.h"

#include <memory>

namespace kw {

enum class TBevelShape : uint8_t {
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer
};
enum class TBevelStyle : uint8_t { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
    KW_CLASS(TBevel, TGraphicControl)

  public:
    // 50 x 50, a lowered box.
    explicit TBevel(TComponent* owner);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle value);

  protected:
    void Paint() override;

  private:
    TBevelShape shape_ = TBevelShape::bsBox;
    TBevelStyle style_ = TBevelStyle::bsLowered;
};

enum class TShapeType : uint8_t {
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle
};
using enum TShapeType;

class TShape : public TGraphicControl {
    KW_CLASS(TShape, TGraphicControl)

  public:
    // 65 x 65, a rectangle with a black pen and a white brush.
    explicit TShape(TComponent* owner);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType value);
    // Changing either repaints the shape.
    TPen* Pen() const { return pen_.get(); }
    TBrush* Brush() const { return brush_.get(); }

  protected:
    void Paint() override;

  private:
    TShapeType shape_ = stRectangle;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
};

} // namespace kw
