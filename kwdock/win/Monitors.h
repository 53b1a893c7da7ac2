#pragma once
// The monitors that make up the screen: their bounds and work areas in screen coordinates,
// the primary one first. Unless set, there is one monitor, the screen of the metrics
// (SM_CXSCREEN × SM_CYSCREEN) with the desktop's work area.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Types.h"

#include <vector>

namespace kw {

struct TMonitorInfo {
    TRect Bounds;
    TRect WorkArea; // inside Bounds
    friend bool operator==(const TMonitorInfo&, const TMonitorInfo&) = default;
};

// Which monitor a lookup gives for a point or rectangle that lies on none.
enum class TMonitorDefault { Null, Primary, Nearest };

// The monitors, primary first; never empty.
std::vector<TMonitorInfo> GetMonitors();
int MonitorCount();

// Sets the monitors, primary first (an empty list goes back to the one screen). The
// screen metrics follow the primary monitor, SM_CXVIRTUALSCREEN and friends the union.
// A visible top-level window that lay mostly on a monitor that is gone moves fully onto the
// work area of the nearest remaining monitor, keeping its size where it fits; those are
// the windows given back.
std::vector<HWND> SetMonitors(const std::vector<TMonitorInfo>& monitors);
void ResetMonitors();

// The index of the monitor holding the point, or holding most of the rectangle; for one on
// none the default decides (-1 for Null). The nearest is the one at the least distance.
int MonitorFromPoint(TPoint p, TMonitorDefault fallback = TMonitorDefault::Nearest);
int MonitorFromRect(const TRect& r, TMonitorDefault fallback = TMonitorDefault::Nearest);
int MonitorFromWindow(HWND window, TMonitorDefault fallback = TMonitorDefault::Nearest);

// The rectangle moved fully onto the work area of the monitor that holds most of it (the
// nearest where it lies on none), and made smaller only where it does not fit.
TRect FitOntoWorkArea(const TRect& r);

// The smallest rectangle holding every monitor.
TRect VirtualScreenRect();
// The size of the screen image (composed windows and overlay), which starts at (0, 0): the
// screen, grown to hold every monitor.
TSize ScreenImageSize();

} // namespace kw
