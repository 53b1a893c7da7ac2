#include "kwdock/controls/Shapes.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

namespace kw {

namespace {

const TEnumNames& BevelShapeNames() {
    static const TEnumNames names{
        "TBevelShape",
        {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}};
    return names;
}

const TEnumNames& BevelStyleNames() {
    static const TEnumNames names{"TBevelStyle", {"bsLowered", "bsRaised"}};
    return names;
}

const TEnumNames& ShapeTypeNames() {
    static const TEnumNames names{
        "TShapeType",
        {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}};
    return names;
}

// Half the width of a shape's row: the rows of an ellipse or of a rectangle whose corners
// are quarter ellipses of radii (rx, ry), for a box w x h, at the centre of row y.
double HalfSpan(TShapeType shape, double w, double h, double y) {
    const double cy = y + 0.5 - h / 2;
    if (std::abs(cy) >= h / 2)
        return -1;
    if (shape == stEllipse || shape == stCircle)
        return w / 2 * std::sqrt(1 - (cy * cy) / (h * h / 4));
    const double r = std::min(w, h) / 4; // the platform rounds corners by a quarter
    const double inner = h / 2 - r;
    if (std::abs(cy) <= inner)
        return w / 2;
    const double d = (std::abs(cy) - inner) / r;
    return w / 2 - r + r * std::sqrt(std::max(0.0, 1 - d * d));
}

} // namespace

// TBevel

const TClassInfo& TBevel::StaticClass() {
    return DescribeClass<TBevel>("TBevel", TGraphicControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        PublishParentShowHint(b);
        b.Enum("Shape", BevelShapeNames(), &TBevel::Shape, &TBevel::SetShape)
            .Default(static_cast<int>(TBevelShape::bsBox));
        PublishShowHint(b);
        b.Enum("Style", BevelStyleNames(), &TBevel::Style, &TBevel::SetStyle)
            .Default(static_cast<int>(TBevelStyle::bsLowered));
        PublishVisible(b);
    });
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
    controlStyle_ = controlStyle_ + csReplicatable;
    SetBounds(Left(), Top(), 50, 50);
}

void TBevel::SetShape(TBevelShape value) {
    if (value == shape_)
        return;
    shape_ = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
    if (value == style_)
        return;
    style_ = value;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas& c = *Canvas();
    const int w = Width(), h = Height();
    const bool lowered = style_ == TBevelStyle::bsLowered;
    const TColor first = lowered ? clBtnShadow : clBtnHighlight;
    const TColor second = lowered ? clBtnHighlight : clBtnShadow;
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        c.Pen().SetColor(color);
        c.Pen().SetWidth(1);
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    };
    switch (shape_) {
    case TBevelShape::bsBox:
        // Shadow top and left, highlight bottom and right (swapped when raised).
        line(first, 0, h - 1, 0, 0);
        line(first, 0, 0, w - 1, 0);
        line(second, w - 1, 0, w - 1, h - 1);
        line(second, w - 1, h - 1, -1, h - 1);
        break;
    case TBevelShape::bsFrame:
        c.Brush().SetColor(second);
        c.FrameRect(Rect(1, 1, w, h));
        c.Brush().SetColor(first);
        c.FrameRect(Rect(0, 0, w - 1, h - 1));
        break;
    case TBevelShape::bsTopLine:
        line(first, 0, 0, w, 0);
        line(second, 0, 1, w, 1);
        break;
    case TBevelShape::bsBottomLine:
        line(first, 0, h - 2, w, h - 2);
        line(second, 0, h - 1, w, h - 1);
        break;
    case TBevelShape::bsLeftLine:
        line(first, 0, 0, 0, h);
        line(second, 1, 0, 1, h);
        break;
    case TBevelShape::bsRightLine:
        line(first, w - 2, 0, w - 2, h);
        line(second, w - 1, 0, w - 1, h);
        break;
    case TBevelShape::bsSpacer:
        break;
    }
}

// TShape

const TClassInfo& TShape::StaticClass() {
    return DescribeClass<TShape>("TShape", TGraphicControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        b.Object("Brush", [](TShape& s) -> TPersistent* { return s.Brush(); });
        PublishDragCursor(b);
        PublishDragMode(b);
        PublishEnabled(b);
        PublishParentShowHint(b);
        b.Object("Pen", [](TShape& s) -> TPersistent* { return s.Pen(); });
        b.Enum("Shape", ShapeTypeNames(), &TShape::Shape, &TShape::SetShape)
            .Default(static_cast<int>(stRectangle));
        PublishShowHint(b);
        PublishVisible(b);
        PublishOnMouseDown(b);
        PublishOnMouseMove(b);
        PublishOnMouseUp(b);
    });
}

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
    controlStyle_ = controlStyle_ + csReplicatable;
    SetBounds(Left(), Top(), 65, 65);
    pen_->OnChange = [this](TObject*) { Invalidate(); };
    brush_->OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType value) {
    if (value == shape_)
        return;
    shape_ = value;
    Invalidate();
}

void TShape::Paint() {
    TCanvas& c = *Canvas();
    int w = Width(), h = Height();
    int x0 = 0, y0 = 0;
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        // The square forms take the smaller side, centred.
        const int side = std::min(w, h);
        x0 = (w - side) / 2;
        y0 = (h - side) / 2;
        w = h = side;
    }
    const bool outline = pen_->Style() != psClear;
    const int pw = outline ? std::max(1, pen_->Width()) : 0;
    const bool fill = brush_->Style() != bsClear;
    if (shape_ == stRectangle || shape_ == stSquare) {
        if (fill) {
            c.Brush().SetColor(brush_->Color());
            c.FillRect(Bounds(x0 + pw, y0 + pw, w - 2 * pw, h - 2 * pw));
        }
        c.Brush().SetColor(pen_->Color());
        for (int i = 0; i < pw; ++i)
            c.FrameRect(Bounds(x0 + i, y0 + i, w - 2 * i, h - 2 * i));
        return;
    }
    // Curved shapes row by row: the pen's ring is the outer span less the inner one.
    const TShapeType kind = shape_ == stRoundSquare ? stRoundRect : shape_;
    for (int y = 0; y < h; ++y) {
        const double outer = HalfSpan(kind, w, h, y);
        if (outer < 0)
            continue;
        const double inner = HalfSpan(kind, w - 2.0 * pw, h - 2.0 * pw, y - pw);
        const int ol = x0 + static_cast<int>(std::lround(w / 2.0 - outer));
        const int orr = x0 + static_cast<int>(std::lround(w / 2.0 + outer));
        int il = orr, ir = orr;
        if (inner >= 0 && y >= pw && y < h - pw) {
            il = x0 + static_cast<int>(std::lround(w / 2.0 - inner));
            ir = x0 + static_cast<int>(std::lround(w / 2.0 + inner));
        }
        if (fill && il < ir) {
            c.Brush().SetColor(brush_->Color());
            c.FillRect(Rect(il, y0 + y, ir, y0 + y + 1));
        }
        if (outline) {
            c.Brush().SetColor(pen_->Color());
            c.FillRect(Rect(ol, y0 + y, il, y0 + y + 1));
            c.FillRect(Rect(ir, y0 + y, orr, y0 + y + 1));
        }
    }
}

} // namespace kw
