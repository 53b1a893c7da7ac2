/*
 * Turns the monitors RandR reports into records with bounds and a work area, and returns an empty
 * list where RandR cannot tell.
 */
#include "kwdock/present/X11Monitors.h"

#ifdef KW_HAVE_XRANDR
#include <X11/extensions/Xrandr.h>
#endif

#include <algorithm>

namespace kw::x11 {

std::vector<TMonitorInfo> ReadMonitors(Display* display, ::Window root, const TRect& workArea) {
    std::vector<TMonitorInfo> monitors;
#ifdef KW_HAVE_XRANDR
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Version 1.4 gives 104 and is turned away, since XRRGetMonitors came with 1.5 (105).
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105)
        return monitors;
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count);
    if (!info)
        return monitors;
    for (int i = 0; i < count; ++i) {
        TMonitorInfo m;
        m.Bounds = Bounds(info[i].x, info[i].y, info[i].width, info[i].height);
        // A monitor the work area does not reach would be left with an empty one, so it takes its
        // full bounds.
        if (!IntersectRect(m.WorkArea, m.Bounds, workArea))
            m.WorkArea = m.Bounds;
        if (info[i].primary)
            monitors.insert(monitors.begin(), m);
        else
            monitors.push_back(m);
    }
    XRRFreeMonitors(info);
#else
    (void)display;
    (void)root;
    (void)workArea;
#endif
    return monitors;
}

} // namespace kw::x11
