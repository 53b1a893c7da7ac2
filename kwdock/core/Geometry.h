#pragma once
// Points and rectangles in integer pixels. A rectangle holds the points with
// Left <= x < Right and Top <= y < Bottom; width is Right - Left.

#include <cstdint>

namespace kw {

// The range every position and size of a window or control is kept in, as 16-bit window
// systems keep theirs: positions in [kMinCoord, kMaxCoord], sizes in [0, kMaxCoord].
// Values from code, stored forms and INI files are clamped to it where they enter.
inline constexpr int32_t kMinCoord = -32768;
inline constexpr int32_t kMaxCoord = 32767;
inline constexpr int32_t ClampCoord(int64_t v) {
    return static_cast<int32_t>(v < kMinCoord ? kMinCoord : v > kMaxCoord ? kMaxCoord : v);
}
inline constexpr int32_t ClampExtent(int64_t v) {
    return static_cast<int32_t>(v < 0 ? 0 : v > kMaxCoord ? kMaxCoord : v);
}
// The nearest 32-bit value.
inline constexpr int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// Brings a position and size into the range.
inline void ClampBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
    left = ClampCoord(left);
    top = ClampCoord(top);
    width = ClampExtent(width);
    height = ClampExtent(height);
}

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    // Saturated, so that a rectangle made of extreme values cannot overflow.
    int32_t Width() const { return Saturate(int64_t{Right} - Left); }
    int32_t Height() const { return Saturate(int64_t{Bottom} - Top); }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

inline TPoint Point(int32_t x, int32_t y) {
    return {x, y};
}
inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {left, top, right, bottom};
}
inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {left, top, Saturate(int64_t{left} + width), Saturate(int64_t{top} + height)};
}

inline bool PtInRect(const TRect& r, const TPoint& p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}
inline void InflateRect(TRect& r, int32_t dx, int32_t dy) {
    r.Left = Saturate(int64_t{r.Left} - dx);
    r.Top = Saturate(int64_t{r.Top} - dy);
    r.Right = Saturate(int64_t{r.Right} + dx);
    r.Bottom = Saturate(int64_t{r.Bottom} + dy);
}
inline void OffsetRect(TRect& r, int32_t dx, int32_t dy) {
    r.Left = Saturate(int64_t{r.Left} + dx);
    r.Top = Saturate(int64_t{r.Top} + dy);
    r.Right = Saturate(int64_t{r.Right} + dx);
    r.Bottom = Saturate(int64_t{r.Bottom} + dy);
}
// True when the rectangle holds no point (zero or negative width or height).
inline bool IsRectEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// The common part of a and b; false (and an empty dst) when they share no point.
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b);
// The smallest rectangle holding both; an empty one does not count.
bool UnionRect(TRect& dst, const TRect& a, const TRect& b);

} // namespace kw
