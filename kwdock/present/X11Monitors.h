#pragma once
// The X server's monitors as the window system's monitors (RandR), for the live presenter.

#include "kwdock/win/Monitors.h"

#include <X11/Xlib.h>
#include <vector>

namespace kw::x11 {

// The monitors of the root window, the primary one first, each one's work area the
// desktop's work area cut to it; empty without RandR 1.5 or when it lists none.
std::vector<TMonitorInfo> ReadMonitors(Display* display, ::Window root, const TRect& workArea);

} // namespace kw::x11
