/*
 * Answers metric reads from one shared table, except the five virtual-screen values, which are
 * worked out from the monitor list at each read. That list in turn builds its default monitor from
 * the screen size and work area kept here, so the two lean on each other, but a read of
 * SM_CXSCREEN ends in the table and the calls do not circle. Changes keep an order: the value is
 * stored, the screen image is refitted, and only then are windows told or marked for painting.
 */
#include "kwdock/win/Metrics.h"

#include "kwdock/win/Desktop.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Monitors.h"
#include "kwdock/win/SysColors.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

#include <algorithm>
#include <array>

namespace kw {

namespace {

// Entries not named here stay 0. The maximized width is the screen plus a frame on both sides
// (1024 + 2 * 4 = 1032), but it is a stored number and does not follow a later change of
// SM_CXSCREEN.
constexpr std::array<int, SM_METRIC_COUNT> MakeDefaults() {
    std::array<int, SM_METRIC_COUNT> m{};
    m[SM_CXSCREEN] = 1024;
    m[SM_CYSCREEN] = 768;
    m[SM_CYCAPTION] = 19;
    m[SM_CXBORDER] = 1;
    m[SM_CYBORDER] = 1;
    m[SM_CXDLGFRAME] = 3;
    m[SM_CYDLGFRAME] = 3;
    m[SM_CXICON] = 32;
    m[SM_CYICON] = 32;
    m[SM_CXCURSOR] = 32;
    m[SM_CYCURSOR] = 32;
    m[SM_CXMIN] = 112;
    m[SM_CYMIN] = 27;
    m[SM_CXSIZE] = 18;
    m[SM_CYSIZE] = 18;
    m[SM_CXFRAME] = 4;
    m[SM_CYFRAME] = 4;
    m[SM_CXMINTRACK] = 112;
    m[SM_CYMINTRACK] = 27;
    m[SM_CXDOUBLECLK] = 4;
    m[SM_CYDOUBLECLK] = 4;
    m[SM_CXEDGE] = 2;
    m[SM_CYEDGE] = 2;
    m[SM_CYSMCAPTION] = 15;
    m[SM_CXSMSIZE] = 12;
    m[SM_CYSMSIZE] = 14;
    m[SM_CXMAXTRACK] = 1036;
    m[SM_CYMAXTRACK] = 780;
    m[SM_CXMAXIMIZED] = 1032;
    m[SM_CYMAXIMIZED] = 776;
    m[SM_CXDRAG] = 4;
    m[SM_CYDRAG] = 4;
    return m;
}

constexpr std::array<int, SM_METRIC_COUNT> kDefaults = MakeDefaults();

// Read from the monitors, never stored.
constexpr bool IsVirtualScreenMetric(int index) {
    return index >= SM_XVIRTUALSCREEN && index <= SM_CMONITORS;
}
constexpr UINT kDefaultDoubleClickTime = 500;

struct MetricsTable {
    std::array<int, SM_METRIC_COUNT> values = kDefaults;
    UINT doubleClickTime = kDefaultDoubleClickTime;
    int deviceScale = 1;
    bool hasWorkArea = false; // false: the whole screen
    TRect workArea;
};

MetricsTable& Table() {
    static MetricsTable table;
    return table;
}

} // namespace

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_XVIRTUALSCREEN:
        return VirtualScreenRect().Left;
    case SM_YVIRTUALSCREEN:
        return VirtualScreenRect().Top;
    case SM_CXVIRTUALSCREEN:
        return VirtualScreenRect().Width();
    case SM_CYVIRTUALSCREEN:
        return VirtualScreenRect().Height();
    case SM_CMONITORS:
        return MonitorCount();
    default:
        return index >= 0 && index < SM_METRIC_COUNT ? Table().values[index] : 0;
    }
}

void SetSystemMetric(int index, int value) {
    // An unchanged value returns early, so setting the same value twice sends WM_SETTINGCHANGE
    // once.
    if (index < 0 || index >= SM_METRIC_COUNT || Table().values[index] == value ||
        IsVirtualScreenMetric(index))
        return;
    Table().values[index] = value;
    if (index == SM_CXSCREEN || index == SM_CYSCREEN)
        detail::FitScreenImage();
    // A handler may destroy other windows, so each handle is checked just before its message.
    for (const HWND h : TopLevelWindows())
        if (IsWindow(h))
            SendMessageA(h, WM_SETTINGCHANGE, 0, 0);
}

// The work area, device scale and double-click time go back too. The image is fitted last because
// its size comes from both the table and the monitors. No WM_SETTINGCHANGE is sent.
void ResetSystemMetrics() {
    Table() = MetricsTable{};
    ResetMonitors();
    detail::FitScreenImage();
}

TRect GetWorkArea() {
    const MetricsTable& t = Table();
    if (t.hasWorkArea)
        return t.workArea;
    return {0, 0, t.values[SM_CXSCREEN], t.values[SM_CYSCREEN]};
}

void SetWorkArea(const TRect& area) {
    Table().workArea = area;
    Table().hasWorkArea = true;
}

int GetDeviceScale() {
    return Table().deviceScale;
}

// Each surface is replaced at its old logical size and loses its pixels, which is why every
// top-level window is then invalidated, frame included.
void SetDeviceScale(int scale) {
    scale = std::clamp(scale, 1, Surface::kMaxScale);
    if (Table().deviceScale == scale)
        return;
    Table().deviceScale = scale;
    auto& s = detail::S();
    for (const HWND h : s.topLevel)
        if (detail::WindowRecord* w = detail::Find(h))
            w->surface =
                Surface(w->surface.Width(), w->surface.Height(), GetSysColor(COLOR_WINDOW), scale);
    detail::FitScreenImage();
    for (const HWND h : TopLevelWindows())
        if (IsWindow(h))
            detail::InvalidateAll(h, true);
}

UINT GetDoubleClickTime() {
    return Table().doubleClickTime;
}
void SetDoubleClickTime(UINT ms) {
    Table().doubleClickTime = ms;
}

} // namespace kw
