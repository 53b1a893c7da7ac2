/*
 * Implements a slider and a progress bar, both mapping a position between Min and Max to pixels.
 * Changes of position go through SetPosition, which clamps, repaints and, for the slider, raises
 * OnChange; mouse, keys and changed limits all use it. On the slider, PixelOf and PositionAt
 * convert between positions and thumb centres, and painting, hit testing and dragging share them.
 * While a form loads, values are stored unclamped, because Min, Max and Position may arrive in an
 * order where a position is briefly out of range.
 */
#include "kwdock/controls/TrackBar.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"

#include <algorithm>

namespace kw {

namespace {

const TEnumNames& TrackBarOrientationNames() {
    static const TEnumNames names{"TTrackBarOrientation", {"trHorizontal", "trVertical"}};
    return names;
}

const TEnumNames& ProgressBarOrientationNames() {
    // The bar stores a TTrackBarOrientation; only the published type and value names are its own.
    static const TEnumNames names{"TProgressBarOrientation", {"pbHorizontal", "pbVertical"}};
    return names;
}

const TEnumNames& TickMarkNames() {
    static const TEnumNames names{"TTickMark", {"tmBottomRight", "tmTopLeft", "tmBoth"}};
    return names;
}

// Both conversions and the channel depend on this margin, so the thumb's centre runs from 8 to
// length - 9.
constexpr int kMargin = 8; // from the control's ends to the thumb's furthest centre

} // namespace

// TTrackBar

const TClassInfo& TTrackBar::StaticClass() {
    return DescribeClass<TTrackBar>("TTrackBar", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        PublishEnabled(b);
        b.Int("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1);
        b.Int("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize).Default(1);
        b.Int("Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10);
        b.Int("Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0);
        b.Enum("Orientation", TrackBarOrientationNames(), &TTrackBar::Orientation,
               &TTrackBar::SetOrientation)
            .Default(static_cast<int>(trHorizontal));
        b.Int("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2);
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        b.Int("Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0);
        PublishShowHint(b);
        PublishTabOrder(b);
        PublishTabStop(b, true);
        b.Enum("TickMarks", TickMarkNames(), &TTrackBar::TickMarks, &TTrackBar::SetTickMarks)
            .Default(static_cast<int>(tmBottomRight));
        PublishVisible(b);
        b.Event("OnChange", &TTrackBar::OnChange);
    });
}

TTrackBar::TTrackBar(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
    SetBounds(Left(), Top(), 150, 45);
    // Goes with the true passed to PublishTabStop above; the two have to agree.
    SetTabStop(true);
}

void TTrackBar::SetMin(int value) {
    if (value == min_)
        return;
    min_ = value;
    // Setting the position again pulls it inside the new limits, and raises OnChange if that moves
    // it. With position 8, lowering Max from 10 to 5 gives 5.
    if (!Loading())
        SetPosition(position_);
    Invalidate();
}

void TTrackBar::SetMax(int value) {
    if (value == max_)
        return;
    max_ = value;
    if (!Loading())
        SetPosition(position_);
    Invalidate();
}

void TTrackBar::SetPosition(int value) {
    // std::clamp needs its lower bound first, so the limits are sorted in case Min is above Max.
    if (!Loading())
        value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (value == position_)
        return;
    position_ = value;
    Invalidate();
    if (!Loading())
        onChange_(this);
}

void TTrackBar::SetFrequency(int value) {
    if (value == frequency_)
        return;
    frequency_ = value;
    Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation value) {
    if (value == orientation_)
        return;
    orientation_ = value;
    Invalidate();
}

void TTrackBar::SetTickMarks(TTickMark value) {
    if (value == tickMarks_)
        return;
    tickMarks_ = value;
    Invalidate();
}

void TTrackBar::Loaded() {
    inherited::Loaded();
    // Makes up for the clamping skipped during loading. It writes the field directly, so OnChange
    // is not raised.
    position_ = std::clamp(position_, std::min(min_, max_), std::max(min_, max_));
}

int TTrackBar::PixelOf(int position) const {
    const int length = orientation_ == trHorizontal ? Width() : Height();
    // The distance the thumb's centre can travel, at least 1 because PositionAt divides by it. A
    // width of 150 gives 133.
    const int span = std::max(1, length - 2 * kMargin - 1);
    const int range = max_ - min_;
    // An empty range would divide by zero, so the thumb rests at the start.
    if (range <= 0)
        return kMargin;
    // The product is taken in 64 bits, as a large range times the span can overflow an int. With 0
    // to 10 on a width of 150, position 5 lands on 8 + 665 / 10 = 74, and position 10 on 141.
    return kMargin + static_cast<int>(static_cast<int64_t>(position - min_) * span / range);
}

int TTrackBar::PositionAt(int pixel) const {
    const int length = orientation_ == trHorizontal ? Width() : Height();
    const int span = std::max(1, length - 2 * kMargin - 1);
    const int range = max_ - min_;
    // The nearest position, not the one below.
    const int64_t offset = static_cast<int64_t>(pixel - kMargin) * range;
    // Integer division cuts towards zero, so half the span is added with the offset's own sign.
    // Pixel 74 gives (660 + 66) / 133 = 5, undoing PixelOf. Pixels beyond the margins may give a
    // position outside the limits, which SetPosition clamps.
    return min_ + static_cast<int>((offset + (offset >= 0 ? span / 2 : -span / 2)) / span);
}

TRect TTrackBar::ChannelRect() const {
    if (orientation_ == trHorizontal)
        return Rect(kMargin - 3, 8 + 4, Width() - kMargin + 3, 8 + 8);
    return Rect(8 + 4, kMargin - 3, 8 + 8, Height() - kMargin + 3);
}

TRect TTrackBar::ThumbRect() const {
    // The extra pixel at the far edge makes the thumb's length odd, with this pixel exactly in the
    // middle.
    const int at = PixelOf(position_);
    if (orientation_ == trHorizontal)
        return Rect(at - kThumbLength / 2, 4, at + kThumbLength / 2 + 1, 4 + 20);
    return Rect(4, at - kThumbLength / 2, 4 + 20, at + kThumbLength / 2 + 1);
}

void TTrackBar::Paint() {
    TCanvas& c = *Canvas();
    c.Brush().SetColor(Color() == clWindow ? clBtnFace : Color());
    c.FillRect(GetClientRect());
    TRect channel = ChannelRect();
    Frame3D(c, channel, clBtnShadow, clBtnHighlight, 1);
    Frame3D(c, channel, cl3DDkShadow, cl3DLight, 1);
    c.Brush().SetColor(clWindow);
    c.FillRect(channel);
    // Ticks every Frequency steps, below (or right of) the channel and/or above it.
    c.Pen().SetColor(clWindowText);
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    // A frequency of zero or less counts as 1; otherwise the loop would not advance.
    const int step = std::max(1, frequency_);
    for (int p = lo; p <= hi; p += step) {
        const int at = PixelOf(p);
        for (const bool after : {true, false}) {
            if ((after && tickMarks_ == tmTopLeft) || (!after && tickMarks_ == tmBottomRight))
                continue;
            // Ticks are three pixels long and clear of the thumb, which spans 4 to 24: one set
            // starts at 1, the other at 26.
            const int from = after ? 4 + 20 + 2 : 1;
            if (orientation_ == trHorizontal) {
                c.MoveTo(at, from);
                c.LineTo(at, from + 3);
            } else {
                c.MoveTo(from, at);
                c.LineTo(from + 3, at);
            }
        }
        // Stops before p += step could pass the largest int when the upper limit is close to it.
        // Limits 0 and 10 with frequency 4 give ticks at 0, 4 and 8, and none at 10.
        if (p > hi - step)
            break;
    }
    // The thumb: a raised block.
    TRect thumb = ThumbRect();
    c.Brush().SetColor(clBtnFace);
    c.FillRect(thumb);
    Frame3D(c, thumb, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(c, thumb, cl3DLight, clBtnShadow, 1);
}

void TTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && Enabled()) {
        if (CanFocus() && !Focused())
            SetFocus();
        const TRect thumb = ThumbRect();
        if (PtInRect(thumb, {x, y})) {
            dragging_ = true;
            // Remembers how far from the thumb's centre it was gripped. MouseMove subtracts this,
            // so the thumb does not jump under the pointer when the drag starts.
            dragOffset_ = Along(x, y) - PixelOf(position_);
        } else {
            // Beside the thumb: a page towards the pointer.
            const bool after = Along(x, y) > PixelOf(position_);
            SetPosition(position_ + (after ? pageSize_ : -pageSize_));
        }
    }
    inherited::MouseDown(button, shift, x, y);
}

void TTrackBar::MouseMove(TShiftState shift, int x, int y) {
    if (dragging_)
        SetPosition(PositionAt(Along(x, y) - dragOffset_));
    inherited::MouseMove(shift, x, y);
}

void TTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Only the left button ends the drag, as only it starts one.
    if (button == mbLeft)
        dragging_ = false;
    inherited::MouseUp(button, shift, x, y);
}

void TTrackBar::KeyDown(UINT& key, TShiftState shift) {
    // The base may change the key, which is passed by reference, so the switch looks at what it
    // leaves.
    inherited::KeyDown(key, shift);
    switch (key) {
    case VK_RIGHT:
    case VK_DOWN:
        SetPosition(position_ + lineSize_);
        break;
    case VK_LEFT:
    case VK_UP:
        SetPosition(position_ - lineSize_);
        break;
    case VK_NEXT:
        SetPosition(position_ + pageSize_);
        break;
    case VK_PRIOR:
        SetPosition(position_ - pageSize_);
        break;
    case VK_HOME:
        SetPosition(std::min(min_, max_));
        break;
    case VK_END:
        SetPosition(std::max(min_, max_));
        break;
    default:
        return;
    }
    // Zero marks the key as used. Keys not handled above return earlier and keep their value.
    key = 0;
}

void TTrackBar::Dispatch(TMessage& message) {
    if (message.Msg == CM_WANTSPECIALKEY) {
        const auto key = static_cast<UINT>(message.WParam);
        if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
            // Claims the arrow keys for the control, so they reach KeyDown instead of moving the
            // focus as dialog navigation.
            message.Result = 1;
            return;
        }
    }
    inherited::Dispatch(message);
}

// TProgressBar

const TClassInfo& TProgressBar::StaticClass() {
    return DescribeClass<TProgressBar>("TProgressBar", TGraphicControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        PublishEnabled(b);
        b.Int("Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
        b.Int("Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
        b.Enum("Orientation", ProgressBarOrientationNames(), &TProgressBar::Orientation,
               &TProgressBar::SetOrientation)
            .Default(static_cast<int>(trHorizontal));
        PublishParentShowHint(b);
        b.Int("Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
        PublishShowHint(b);
        b.Bool("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).Default(0);
        b.Int("Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
        PublishVisible(b);
    });
}

TProgressBar::TProgressBar(TComponent* owner) : TGraphicControl(owner) {
    // Paint covers the whole rectangle, so the parent need not be drawn behind it.
    controlStyle_ = controlStyle_ + csOpaque;
    SetBounds(Left(), Top(), 150, 16);
}

void TProgressBar::SetMin(int value) {
    if (value == min_)
        return;
    min_ = value;
    if (!Loading())
        SetPosition(position_);
    Invalidate();
}

void TProgressBar::SetMax(int value) {
    if (value == max_)
        return;
    max_ = value;
    if (!Loading())
        SetPosition(position_);
    Invalidate();
}

// Clamps like the slider's setter, but raises no event.
void TProgressBar::SetPosition(int value) {
    if (!Loading())
        value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (value == position_)
        return;
    position_ = value;
    Invalidate();
}

void TProgressBar::StepIt() {
    const int next = position_ + step_;
    // Past the upper limit the surplus carries over from the lower one: with 0 to 100 and step 10,
    // 95 goes to 5. Landing exactly on the limit stays there, so a full bar is shown before it
    // wraps. A negative step does not wrap; SetPosition stops it at the lower limit.
    SetPosition(next > std::max(min_, max_) ? std::min(min_, max_) + (next - std::max(min_, max_))
                                            : next);
}

void TProgressBar::StepBy(int delta) {
    // Unlike StepIt, this stops at either limit.
    SetPosition(position_ + delta);
}

void TProgressBar::SetSmooth(bool value) {
    if (value == smooth_)
        return;
    smooth_ = value;
    Invalidate();
}

void TProgressBar::SetOrientation(TTrackBarOrientation value) {
    if (value == orientation_)
        return;
    orientation_ = value;
    Invalidate();
}

// The part to colour, inside a two-pixel inset: one for the frame Paint draws and one as a gap. A
// 150 x 16 bar leaves 146 x 12, so 50 of 100 fills 73 pixels. An empty or reversed range fills
// nothing.
TRect TProgressBar::FilledRect() const {
    TRect r = GetClientRect();
    InflateRect(r, -2, -2);
    const int range = max_ - min_;
    const int done = range <= 0 ? 0 : position_ - min_;
    if (orientation_ == trHorizontal) {
        const int w =
            range <= 0 ? 0 : static_cast<int>(static_cast<int64_t>(r.Width()) * done / range);
        return Rect(r.Left, r.Top, r.Left + w, r.Bottom);
    }
    const int h =
        range <= 0 ? 0 : static_cast<int>(static_cast<int64_t>(r.Height()) * done / range);
    // A vertical bar grows upwards, so its bottom edge is the fixed one.
    return Rect(r.Left, r.Bottom - h, r.Right, r.Bottom);
}

void TProgressBar::Paint() {
    TCanvas& c = *Canvas();
    TRect r = GetClientRect();
    Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    c.Brush().SetColor(clBtnFace);
    c.FillRect(r);
    const TRect filled = FilledRect();
    c.Brush().SetColor(clHighlight);
    if (smooth_) {
        c.FillRect(filled);
        return;
    }
    // Blocks two thirds of the bar's thickness long, a pixel apart.
    const bool across = orientation_ == trHorizontal;
    const int thickness = across ? filled.Height() : filled.Width();
    // At least 2, so a very thin bar still gets visible blocks. A thickness of 12 gives blocks of
    // 8, starting every 9 pixels; the last is cut off at the end of the filled part.
    const int block = std::max(2, thickness * 2 / 3);
    if (across)
        for (int x = filled.Left; x < filled.Right; x += block + 1)
            c.FillRect(Rect(x, filled.Top, std::min(x + block, static_cast<int>(filled.Right)),
                            filled.Bottom));
    else
        for (int y = filled.Bottom; y > filled.Top; y -= block + 1)
            c.FillRect(Rect(filled.Left, std::max(y - block, static_cast<int>(filled.Top)),
                            filled.Right, y));
}

} // namespace kw
