#pragma once
// TPen draws lines and outlines; TBrush fills. Both tell their canvas through OnChange.

#include "kwdock/core/Events.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/Painter.h"

namespace kw {

using enum TPenMode;

enum class TPenStyle : uint8_t { psSolid, psClear };
using enum TPenStyle;

enum class TBrushStyle : uint8_t { bsSolid, bsClear };
using enum TBrushStyle;

class TPen : public TPersistent {
    KW_CLASS(TPen, TPersistent)

  public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    // Widths below 1 count as 1.
    void SetWidth(int width);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);

    void Assign(const TPersistent* source) override;
    TNotifyEvent OnChange;

  private:
    void Changed() { OnChange(this); }
    TColor color_ = clBlack;
    int width_ = 1; // >= 1
    TPenMode mode_ = pmCopy;
    TPenStyle style_ = psSolid;
};

class TBrush : public TPersistent {
    KW_CLASS(TBrush, TPersistent)

  public:
    TColor Color() const { return color_; }
    // Setting a colour makes the brush solid, as a clear brush has no colour to show.
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);

    void Assign(const TPersistent* source) override;
    TNotifyEvent OnChange;

  private:
    void Changed() { OnChange(this); }
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

} // namespace kw
