#pragma once
// One monitor of the screen as the application sees it (Screen->Monitors(i)).

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Monitors.h"

namespace kw {

class TMonitor {
  public:
    // Its place in Screen->Monitors: 0 is the primary monitor.
    int MonitorNum() const { return num_; }
    bool Primary() const { return num_ == 0; }
    TRect BoundsRect() const { return info_.Bounds; }
    TRect WorkareaRect() const { return info_.WorkArea; }
    int Left() const { return info_.Bounds.Left; }
    int Top() const { return info_.Bounds.Top; }
    int Width() const { return info_.Bounds.Width(); }
    int Height() const { return info_.Bounds.Height(); }

  private:
    friend class TScreen;
    int num_ = 0;
    TMonitorInfo info_;
};

} // namespace kw
