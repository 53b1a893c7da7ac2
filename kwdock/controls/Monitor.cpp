/*
 * Answers the screen's questions about monitors with fresh values on each call, and hands out
 * TMonitor objects that the screen keeps and refills.
 */
#include "kwdock/controls/Monitor.h"

#include "kwdock/controls/Forms.h"
#include "kwdock/win/Metrics.h"

namespace kw {

int TScreen::MonitorCount() {
    // Without kw:: the name would mean this member, which would then call itself.
    return kw::MonitorCount();
}

TMonitor* TScreen::Monitors(int index) {
    const std::vector<TMonitorInfo> monitors = GetMonitors();
    if (index < 0 || index >= static_cast<int>(monitors.size()))
        throw EListError("Monitor index out of bounds (" + std::to_string(index) + ")");
    // The objects are kept, so that a pointer handed out stays valid; their values follow
    // the window system.
    while (monitors_.size() < monitors.size())
        monitors_.push_back(std::make_unique<TMonitor>());
    // Only the entry asked for is refreshed; a pointer from an earlier call shows new values once
    // its index is asked for again.
    TMonitor& m = *monitors_[static_cast<std::size_t>(index)];
    m.num_ = index;
    m.info_ = monitors[static_cast<std::size_t>(index)];
    return &m;
}

TMonitor* TScreen::MonitorFromPoint(TPoint p) {
    return Monitors(kw::MonitorFromPoint(p, TMonitorDefault::Nearest));
}

TMonitor* TScreen::MonitorFromRect(const TRect& r) {
    return Monitors(kw::MonitorFromRect(r, TMonitorDefault::Nearest));
}

TMonitor* TScreen::MonitorFromWindow(HWND window) {
    return Monitors(kw::MonitorFromWindow(window, TMonitorDefault::Nearest));
}

TRect TScreen::DesktopRect() const {
    return VirtualScreenRect();
}

TRect TScreen::WorkAreaRect() const {
    return GetWorkArea();
}

} // namespace kw
