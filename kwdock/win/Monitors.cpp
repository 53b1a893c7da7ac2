/*
 * Keeps the list of monitors and answers which of them a point, rectangle or window belongs to. An
 * empty list stands for the single screen of the metrics, and GetMonitors hides that case from the
 * lookups, which therefore work on at least one monitor. They choose by containment or largest
 * overlap first and turn to the caller's default only when that finds nothing. SetMonitors
 * replaces the list, passes the primary's size and work area on to the metrics, and then brings in
 * the windows whose monitor is gone.
 */
#include "kwdock/win/Monitors.h"

#include "kwdock/win/Metrics.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kw {

namespace {

// Empty: the one screen of the metrics.
std::vector<TMonitorInfo>& Set() {
    static std::vector<TMonitorInfo> monitors;
    return monitors;
}

// The product is taken in 64 bits: 65536 by 65536 would already overflow an int.
int64_t Area(const TRect& r) {
    return IsRectEmpty(r) ? 0 : int64_t{r.Width()} * r.Height();
}

int64_t Overlap(const TRect& a, const TRect& b) {
    TRect common;
    return IntersectRect(common, a, b) ? Area(common) : 0;
}

// Squared distance from a point to the nearest point of a rectangle (0 inside).
int64_t DistanceSquared(TPoint p, const TRect& r) {
    // Right is exclusive, so the nearest column is Right - 1: with Right at 1024, X 1023 gives 0
    // and X 1024 gives 1.
    const int64_t dx = p.X < r.Left     ? int64_t{r.Left} - p.X
                       : p.X >= r.Right ? int64_t{p.X} - r.Right + 1
                                        : 0;
    const int64_t dy = p.Y < r.Top       ? int64_t{r.Top} - p.Y
                       : p.Y >= r.Bottom ? int64_t{p.Y} - r.Bottom + 1
                                         : 0;
    return dx * dx + dy * dy;
}

// Squared distance between two rectangles (0 when they touch or overlap).
int64_t DistanceSquared(const TRect& a, const TRect& b) {
    // The larger value is the gap between the facing edges: a.Right 100 and b.Left 130 give 30.
    // Overlapping spans give negative differences, which the 0 replaces.
    const int64_t dx = std::max<int64_t>({0, int64_t{b.Left} - a.Right, int64_t{a.Left} - b.Right});
    const int64_t dy = std::max<int64_t>({0, int64_t{b.Top} - a.Bottom, int64_t{a.Top} - b.Bottom});
    return dx * dx + dy * dy;
}

// Takes the distance as a callable so that points and rectangles share the search. On a tie the
// earlier monitor wins, since only a smaller distance replaces the best.
int Fallback(const std::vector<TMonitorInfo>& monitors, TMonitorDefault fallback,
             const auto& distance) {
    switch (fallback) {
    case TMonitorDefault::Null:
        return -1;
    case TMonitorDefault::Primary:
        return 0;
    case TMonitorDefault::Nearest:
        break;
    }
    int best = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (const int64_t d = distance(monitors[i].Bounds); d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    return best;
}

// Starting from area 0 with a strict comparison, a monitor that merely touches the rectangle is
// not chosen, and equal shares go to the earlier one.
int MostOf(const std::vector<TMonitorInfo>& monitors, const TRect& r, TMonitorDefault fallback) {
    int best = -1;
    int64_t bestArea = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (const int64_t a = Overlap(r, monitors[i].Bounds); a > bestArea) {
            bestArea = a;
            best = static_cast<int>(i);
        }
    if (best >= 0)
        return best;
    // An empty rectangle lies where its corner is.
    if (IsRectEmpty(r))
        for (std::size_t i = 0; i < monitors.size(); ++i)
            if (PtInRect(monitors[i].Bounds, r.TopLeft()))
                return static_cast<int>(i);
    return Fallback(monitors, fallback, [&](const TRect& m) { return DistanceSquared(r, m); });
}

// The rectangle moved (not sized, unless it is larger) so that it lies inside the area.
TRect MovedInto(TRect r, const TRect& area) {
    // Cutting the size first keeps the upper limit of each clamp from falling below the lower one,
    // which std::clamp requires. A window 200 wide at 1000 in an area from 0 to 1024 is clamped to
    // 824.
    const int w = std::min(r.Width(), area.Width());
    const int h = std::min(r.Height(), area.Height());
    const int left = std::clamp(r.Left, area.Left, area.Right - w);
    const int top = std::clamp(r.Top, area.Top, area.Bottom - h);
    return Bounds(left, top, w, h);
}

// An emptied list leaves the metrics at their last values. A changed width or height sends
// WM_SETTINGCHANGE, so window code can run in here.
void FollowMetrics(const std::vector<TMonitorInfo>& monitors) {
    if (monitors.empty())
        return;
    SetSystemMetric(SM_CXSCREEN, monitors.front().Bounds.Width());
    SetSystemMetric(SM_CYSCREEN, monitors.front().Bounds.Height());
    SetWorkArea(monitors.front().WorkArea);
}

} // namespace

std::vector<TMonitorInfo> GetMonitors() {
    if (!Set().empty())
        return Set();
    return {
        {Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)), GetWorkArea()}};
}

int MonitorCount() {
    return Set().empty() ? 1 : static_cast<int>(Set().size());
}

std::vector<HWND> SetMonitors(const std::vector<TMonitorInfo>& monitors) {
    // Taken before the list is cleared, because the windows are later judged by where they lay
    // under the old arrangement.
    const std::vector<TMonitorInfo> before = GetMonitors();
    Set().clear();
    for (const TMonitorInfo& m : monitors) {
        // Monitors without area are dropped, so if the first one is empty the next becomes the
        // primary.
        if (IsRectEmpty(m.Bounds))
            continue;
        TMonitorInfo kept = m;
        // A work area wholly outside its monitor is replaced by the full bounds; one partly
        // outside is cut to them.
        if (!IntersectRect(kept.WorkArea, m.WorkArea, m.Bounds))
            kept.WorkArea = m.Bounds;
        Set().push_back(kept);
    }
    FollowMetrics(Set());
    // SetSystemMetric refits the image only when the primary's size changes; a monitor added
    // beside it needs this call.
    detail::FitScreenImage();
    const std::vector<TMonitorInfo> after = GetMonitors();

    // Windows on a monitor that went away come onto the nearest one that is left. A move
    // may run code that makes or frees windows, so the list is taken first.
    const std::vector<HWND> windows = detail::S().topLevel;
    std::vector<HWND> moved;
    for (HWND h : windows) {
        const detail::WindowRecord* w = detail::Find(h);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        // Monitors are compared by bounds and work area together, so one that only changed its
        // work area counts as gone and its windows are fitted again. A window that lay on no
        // monitor stays where it is.
        const int was = MostOf(before, w->rect, TMonitorDefault::Null);
        if (was < 0 || std::find(after.begin(), after.end(), before[was]) != after.end())
            continue;
        const TRect to = FitOntoWorkArea(w->rect);
        if (to == w->rect)
            continue;
        SetWindowPos(h, 0, to.Left, to.Top, to.Width(), to.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        moved.push_back(h);
    }
    return moved;
}

TRect FitOntoWorkArea(const TRect& r) {
    const std::vector<TMonitorInfo> monitors = GetMonitors();
    // Nearest with a list that is never empty cannot give -1, so the index is valid.
    return MovedInto(r, monitors[MostOf(monitors, r, TMonitorDefault::Nearest)].WorkArea);
}

// Clears the list only; ResetSystemMetrics restores the metrics before this call and refits the
// image after it.
void ResetMonitors() {
    Set().clear();
}

int MonitorFromPoint(TPoint p, TMonitorDefault fallback) {
    const std::vector<TMonitorInfo> monitors = GetMonitors();
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (PtInRect(monitors[i].Bounds, p))
            return static_cast<int>(i);
    return Fallback(monitors, fallback, [&](const TRect& m) { return DistanceSquared(p, m); });
}

int MonitorFromRect(const TRect& r, TMonitorDefault fallback) {
    return MostOf(GetMonitors(), r, fallback);
}

int MonitorFromWindow(HWND window, TMonitorDefault fallback) {
    TRect r;
    // Without a rectangle there is nothing to measure from, so Nearest gives the primary just as
    // Primary does.
    if (!GetWindowRect(window, r))
        return fallback == TMonitorDefault::Null ? -1 : 0;
    return MonitorFromRect(r, fallback);
}

TRect VirtualScreenRect() {
    TRect all;
    for (const TMonitorInfo& m : GetMonitors())
        UnionRect(all, all, m.Bounds);
    return all;
}

TSize ScreenImageSize() {
    const TRect all = VirtualScreenRect();
    // The image starts at (0, 0), so only right and bottom edges can enlarge it: a monitor from
    // 1024 to 2304 makes it 2304 wide, while one from -1024 to 0 adds nothing.
    return {std::max(GetSystemMetrics(SM_CXSCREEN), std::max(0, all.Right)),
            std::max(GetSystemMetrics(SM_CYSCREEN), std::max(0, all.Bottom))};
}

} // namespace kw
