#pragma once
// The system metrics table: sizes of the screen, frames, captions and the double-click
// rectangle. Tests may change entries; ResetSystemMetrics restores the defaults.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Types.h"

namespace kw {

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXMINTRACK = 34;
inline constexpr int SM_CYMINTRACK = 35;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXSMSIZE = 52;
inline constexpr int SM_CYSMSIZE = 53;
inline constexpr int SM_CXMAXTRACK = 59;
inline constexpr int SM_CYMAXTRACK = 60;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
// The union of the monitors and their number (see Monitors.h); they cannot be set.
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_CMONITORS = 80;
inline constexpr int SM_METRIC_COUNT = 100;

// Unknown indexes read as 0 and are not written. Changing the screen size resizes the
// screen overlay (clearing it). A change is a change of the system's settings: every
// top-level window hears WM_SETTINGCHANGE (WParam and LParam 0), its frame already
// measured by the new value.
int GetSystemMetrics(int index);
void SetSystemMetric(int index, int value);
void ResetSystemMetrics();

// The desktop's work area: the screen less the panels docked at its edges, in screen
// coordinates. Unless set it is the whole screen (and follows the screen's size).
TRect GetWorkArea();
void SetWorkArea(const TRect& area);

// Device pixels per logical pixel of the display (1 by default; a 192 dpi display is 2):
// window surfaces, the screen image and screenshots hold that many device pixels for each
// logical one, while every coordinate the window system takes or gives stays logical.
// Changing it gives every top-level window a surface at the new scale and paints it again.
int GetDeviceScale();
void SetDeviceScale(int scale);

// Longest time in milliseconds between two presses that make a double-click (500 by default).
UINT GetDoubleClickTime();
void SetDoubleClickTime(UINT ms);

} // namespace kw
