#pragma once
// TScrollBar: a horizontal or vertical bar with arrow buttons and a thumb that picks a
// position between Min and Max; arrows step by SmallChange, the track by LargeChange, and
// the thumb follows the pointer while dragged.

#include "kwdock/controls/Controls.h"
#include "kwdock/controls/Forms.h"

namespace kw {

class TScrollBar : public TCustomControl {
    KW_CLASS(TScrollBar, TCustomControl)

  public:
    // Horizontal, 121 x 16, range 0 .. 100.
    explicit TScrollBar(TComponent* owner);

    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind value);
    int Min() const { return min_; }
    void SetMin(int value) { SetParams(position_, value, max_); }
    int Max() const { return max_; }
    void SetMax(int value) { SetParams(position_, min_, value); }
    // Kept within Min .. Max - PageSize + 1 (never below Min).
    int Position() const { return position_; }
    void SetPosition(int value) { SetParams(value, min_, max_); }
    // How much of the range one page shows; sizes the thumb.
    int PageSize() const { return pageSize_; }
    void SetPageSize(int value);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int value) { smallChange_ = value; }
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int value) { largeChange_ = value; }
    // OnChange follows every change of Position.
    void SetParams(int position, int min, int max);
    TNotifyEvent& OnChange() { return onChange_; }

    // The thumb's rectangle in client coordinates (empty when there is no room for one).
    TRect ThumbRect() const;

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  private:
    int Length() const;    // along the bar
    int Thickness() const; // across it; also each arrow button's length
    int MaxPosition() const;
    int Along(int x, int y) const { return kind_ == sbHorizontal ? x : y; }
    TRect Part(int from, int to) const; // a span along the bar, across its whole thickness

    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int pageSize_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    bool draggingThumb_ = false;
    int dragOffset_ = 0; // from the thumb's start to the pointer while dragging
    TNotifyEvent onChange_;
};

} // namespace kw
