/*
 * Implements a scroll bar whose arrows, track and thumb all change one bounded position. Setters,
 * clicks and drags end in SetParams, which clamps the position, repaints and raises OnChange only
 * when the position really moved. Length, Thickness, Part and Along turn both orientations into
 * one coordinate along the bar, so painting and hit testing share the same arithmetic. ThumbRect
 * maps the position to pixels, and MouseMove maps pixels back while a drag begun in MouseDown
 * lasts.
 */
#include "kwdock/controls/ScrollBar.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"

#include <algorithm>

namespace kw {

namespace {

const TEnumNames& ScrollBarKindNames() {
    static const TEnumNames names{"TScrollBarKind", {"sbHorizontal", "sbVertical"}};
    return names;
}

// A track shorter than this shows no thumb at all.
constexpr int kMinThumb = 8;

void DrawButtonFace(TCanvas& c, TRect r) {
    c.Brush().SetColor(clBtnFace);
    c.FillRect(r);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
}

// A small filled triangle pointing the way the arrow scrolls.
void DrawArrow(TCanvas& c, const TRect& r, bool vertical, bool forward) {
    const int cx = r.Left + r.Width() / 2;
    const int cy = r.Top + r.Height() / 2;
    c.Pen().SetColor(clBtnText);
    for (int i = 0; i < 4; ++i) {
        // Row i is 2i + 1 wide: the widest row lies away from the way the arrow points.
        const int d = forward ? 1 - i : i - 2;
        // LineTo leaves out its end point, so the + 1 makes row i cover 2i + 1 pixels: at i = 3,
        // from cx - 3 to cx + 3.
        if (vertical) {
            c.MoveTo(cx - i, cy + d);
            c.LineTo(cx + i + 1, cy + d);
        } else {
            c.MoveTo(cx + d, cy - i);
            c.LineTo(cx + d, cy + i + 1);
        }
    }
}

} // namespace

const TClassInfo& TScrollBar::StaticClass() {
    // The defaults repeat the initial values of the fields in the class, so the two have to be
    // changed together.
    return DescribeClass<TScrollBar>("TScrollBar", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        PublishEnabled(b);
        b.Enum("Kind", ScrollBarKindNames(), &TScrollBar::Kind, &TScrollBar::SetKind)
            .Default(static_cast<int>(sbHorizontal));
        b.Int("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
        b.Int("Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
        b.Int("Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
        b.Int("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
        b.Int("Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
        b.Int("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
        PublishTabOrder(b);
        PublishVisible(b);
        b.Event("OnChange", &TScrollBar::OnChange);
    });
}

TScrollBar::TScrollBar(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csCaptureMouse, csOpaque};
    SetBounds(Left(), Top(), 121, 16);
    SetColor(clScrollBar);
}

void TScrollBar::SetKind(TScrollBarKind value) {
    if (value == kind_)
        return;
    kind_ = value;
    // Turning the bar swaps its sides, 121 x 16 becoming 16 x 121; during loading the bounds are
    // left as they are.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TScrollBar::SetPageSize(int value) {
    value = std::max(0, value);
    if (value == pageSize_)
        return;
    pageSize_ = value;
    // The page size limits the position, so it is set first and the position clamped again: with
    // range 0 .. 100 and page size 10, position 95 drops to 91 and OnChange is raised.
    SetParams(position_, min_, max_);
    Invalidate();
}

// Page sizes 0 and 1 both allow the position to reach max_; a page larger than the range leaves
// only min_.
int TScrollBar::MaxPosition() const {
    return std::max(min_, max_ - std::max(pageSize_ - 1, 0));
}

void TScrollBar::SetParams(int position, int min, int max) {
    // A maximum below the minimum is raised to it, which keeps the clamp below valid and the range
    // in ThumbRect at least 1.
    max = std::max(min, max);
    const bool rangeChanged = min != min_ || max != max_;
    min_ = min;
    max_ = max;
    position = std::clamp(position, min_, MaxPosition());
    const bool moved = position != position_;
    position_ = position;
    if (rangeChanged || moved)
        Invalidate();
    // Raised last, so that a handler reads the new range and position.
    if (moved)
        onChange_(this);
}

int TScrollBar::Length() const {
    return kind_ == sbHorizontal ? Width() : Height();
}

// Capped at half the length so that the two arrow buttons never overlap on a very short bar.
int TScrollBar::Thickness() const {
    return std::min(kind_ == sbHorizontal ? Height() : Width(), Length() / 2);
}

TRect TScrollBar::Part(int from, int to) const {
    return kind_ == sbHorizontal ? Rect(from, 0, to, Height()) : Rect(0, from, Width(), to);
}

TRect TScrollBar::ThumbRect() const {
    const int track = Length() - 2 * Thickness();
    const int range = max_ - min_ + 1;
    if (track < kMinThumb || !Enabled())
        return {};
    // Without a page size the thumb is as long as an arrow button. The track is at least kMinThumb
    // here, as the clamp requires.
    int thumb = pageSize_ > 0 ? track * std::min(pageSize_, range) / range : Thickness();
    thumb = std::clamp(thumb, kMinThumb, track);
    const int span = MaxPosition() - min_;
    // At 121 x 16 with the default range, the track is 89 and the thumb 16, so position 50 starts
    // it at 16 + 73 * 50 / 100 = 52.
    const int start = Thickness() + (span > 0 ? (track - thumb) * (position_ - min_) / span : 0);
    return Part(start, start + thumb);
}

void TScrollBar::Paint() {
    TCanvas& c = *Canvas();
    const bool vertical = kind_ == sbVertical;
    c.Brush().SetColor(clScrollBar);
    c.FillRect(GetClientRect());
    const TRect back = Part(0, Thickness());
    const TRect forward = Part(Length() - Thickness(), Length());
    DrawButtonFace(c, back);
    DrawButtonFace(c, forward);
    DrawArrow(c, back, vertical, false);
    DrawArrow(c, forward, vertical, true);
    const TRect thumb = ThumbRect();
    if (!IsRectEmpty(thumb))
        DrawButtonFace(c, thumb);
}

void TScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled())
        return;
    const int at = Along(x, y);
    const TRect thumb = ThumbRect();
    const int thumbStart = kind_ == sbHorizontal ? thumb.Left : thumb.Top;
    const int thumbEnd = kind_ == sbHorizontal ? thumb.Right : thumb.Bottom;
    // The arrows are tested before the thumb, so they still work when the bar has no room for one.
    if (at < Thickness())
        SetPosition(position_ - smallChange_);
    else if (at >= Length() - Thickness())
        SetPosition(position_ + smallChange_);
    else if (!IsRectEmpty(thumb) && at >= thumbStart && at < thumbEnd) {
        draggingThumb_ = true;
        // Remembering where the thumb was gripped keeps it from jumping to the pointer on the
        // first move.
        dragOffset_ = at - thumbStart;
    } else if (!IsRectEmpty(thumb))
        SetPosition(position_ + (at < thumbStart ? -largeChange_ : largeChange_));
}

void TScrollBar::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    if (!draggingThumb_)
        return;
    const TRect thumb = ThumbRect();
    const int thumbLength = kind_ == sbHorizontal ? thumb.Width() : thumb.Height();
    const int track = Length() - 2 * Thickness() - thumbLength;
    // A thumb that fills the track cannot move, and the division below would be by zero.
    if (track <= 0)
        return;
    const int start = Along(x, y) - dragOffset_ - Thickness();
    const int span = MaxPosition() - min_;
    // Reverses ThumbRect, with track / 2 added to round to the nearest position: 37 pixels along a
    // free track of 73 with span 100 gives 51, not 50. A pointer beyond either end holds the
    // position at its limit.
    SetPosition(min_ + (std::clamp(start, 0, track) * span + track / 2) / track);
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    if (button == mbLeft)
        draggingThumb_ = false;
}

} // namespace kw
