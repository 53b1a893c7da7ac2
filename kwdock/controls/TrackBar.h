#pragma once
// TTrackBar: a thumb that slides along a channel to pick a Position between Min and Max,
// with tick marks every Frequency; dragged by the mouse, stepped by a click beside the
// thumb (PageSize) and by the arrow, Home, End and page keys (LineSize, PageSize).
// TProgressBar: a bar that fills from Min to Position of Max.

#include "kwdock/controls/Controls.h"

namespace kw {

enum class TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
using enum TTrackBarOrientation;
enum class TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };
using enum TTickMark;

class TTrackBar : public TCustomControl {
    KW_CLASS(TTrackBar, TCustomControl)

  public:
    // 150 x 45, horizontal, 0 .. 10, a tick at each step, a tab stop.
    explicit TTrackBar(TComponent* owner);

    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    // Kept within Min .. Max; each change raises OnChange.
    int Position() const { return position_; }
    void SetPosition(int value);
    int Frequency() const { return frequency_; }
    void SetFrequency(int value);
    int LineSize() const { return lineSize_; }
    void SetLineSize(int value) { lineSize_ = value; }
    int PageSize() const { return pageSize_; }
    void SetPageSize(int value) { pageSize_ = value; }
    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation value);
    TTickMark TickMarks() const { return tickMarks_; }
    void SetTickMarks(TTickMark value);
    // The thumb's rectangle and the channel it runs in, in client coordinates.
    TRect ThumbRect() const;
    TRect ChannelRect() const;
    TNotifyEvent& OnChange() { return onChange_; }
    void Loaded() override;

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(UINT& key, TShiftState shift) override;
    void Dispatch(TMessage& message) override;

  private:
    static constexpr int kThumbLength = 11; // along the channel
    int Along(int x, int y) const { return orientation_ == trHorizontal ? x : y; }
    // The pixel along the channel where a position's thumb centre is.
    int PixelOf(int position) const;
    int PositionAt(int pixel) const;

    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int frequency_ = 1;
    int lineSize_ = 1;
    int pageSize_ = 2;
    TTrackBarOrientation orientation_ = trHorizontal;
    TTickMark tickMarks_ = tmBottomRight;
    bool dragging_ = false;
    int dragOffset_ = 0; // from the thumb's centre to the pointer while dragging
    TNotifyEvent onChange_;
};

class TProgressBar : public TGraphicControl {
    KW_CLASS(TProgressBar, TGraphicControl)

  public:
    // 150 x 16, 0 .. 100, steps of 10, drawn in blocks.
    explicit TProgressBar(TComponent* owner);

    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    // Kept within Min .. Max.
    int Position() const { return position_; }
    void SetPosition(int value);
    int Step() const { return step_; }
    void SetStep(int value) { step_ = value; }
    // Position plus Step, round to Min past Max (as the platform's bar goes round).
    void StepIt();
    void StepBy(int delta);
    // One solid bar rather than blocks.
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool value);
    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation value);
    // The filled part, in client coordinates.
    TRect FilledRect() const;

  protected:
    void Paint() override;

  private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 10;
    bool smooth_ = false;
    TTrackBarOrientation orientation_ = trHorizontal;
};

} // namespace kw
