/*
 * Stores pen and brush attributes and reports real changes through OnChange. Setters return early
 * when nothing would differ, and Assign compares all fields first, so a repeated value causes no
 * notification.
 */
#include "kwdock/gfx/PenBrush.h"

#include "kwdock/core/TypeInfo.h"

#include <algorithm>

namespace kw {

const TClassInfo& TPen::StaticClass() {
    // Mode and style are not described here. The defaults repeat the header's initial values and
    // must stay in step with them.
    return DescribeClass<TPen>("TPen", TPersistent::StaticClass(), [](auto& b) {
        b.Color("Color", &TPen::Color, &TPen::SetColor).Default(clBlack);
        b.Int("Width", &TPen::Width, &TPen::SetWidth).Default(1);
    });
}

void TPen::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TPen::SetWidth(int width) {
    // Clamped before comparing, so setting 0 on a pen of width 1 is no change.
    width = std::max(1, width);
    if (width == width_)
        return;
    width_ = width;
    Changed();
}

void TPen::SetMode(TPenMode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TPen::Assign(const TPersistent* source) {
    const auto* pen = dynamic_cast<const TPen*>(source);
    // A null source also ends up here, as the cast of null gives null.
    if (!pen) {
        TPersistent::Assign(source);
        return;
    }
    if (color_ == pen->color_ && width_ == pen->width_ && mode_ == pen->mode_ &&
        style_ == pen->style_)
        return;
    // Copied directly, so listeners hear once, with all four fields in place.
    color_ = pen->color_;
    width_ = pen->width_;
    mode_ = pen->mode_;
    style_ = pen->style_;
    Changed();
}

const TClassInfo& TBrush::StaticClass() {
    return DescribeClass<TBrush>("TBrush", TPersistent::StaticClass(), [](auto& b) {
        b.Color("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite);
    });
}

void TBrush::SetColor(TColor color) {
    // A clear brush given its present colour must still turn solid, hence the style test.
    if (color == color_ && style_ == bsSolid)
        return;
    color_ = color;
    style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TBrush::Assign(const TPersistent* source) {
    const auto* brush = dynamic_cast<const TBrush*>(source);
    if (!brush) {
        TPersistent::Assign(source);
        return;
    }
    if (color_ == brush->color_ && style_ == brush->style_)
        return;
    // Going through SetColor would lose a clear style.
    color_ = brush->color_;
    style_ = brush->style_;
    Changed();
}

} // namespace kw
