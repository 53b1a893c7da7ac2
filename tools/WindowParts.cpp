/*
 * Translates between hit-test codes and their names, and finds screen points for a window's parts
 * by asking the window itself. PartPoint proposes likely points and returns the first one that
 * ScreenHitTest answers with the wanted code and Reaches finds uncovered; HitTestAt asks about one
 * given point. Nothing is stored between calls, so an answer holds only for the window's position
 * and stacking at that moment.
 */
#include "tools/WindowParts.h"

#include "kwdock/core/Strings.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Monitors.h"
#include "kwdock/win/Window.h"

#include <array>
#include <utility>

namespace kw {

namespace {

// Two codes appear twice and searches run from the top: HitTestName gives HTMINBUTTON, while
// HitTestCode also takes HTREDUCE for the same code. The aliases must stay below the names to be
// printed.
constexpr std::array<std::pair<LRESULT, std::string_view>, 20> kCodes{{
    {HTERROR, "HTERROR"},
    {HTTRANSPARENT, "HTTRANSPARENT"},
    {HTNOWHERE, "HTNOWHERE"},
    {HTCLIENT, "HTCLIENT"},
    {HTCAPTION, "HTCAPTION"},
    {HTSYSMENU, "HTSYSMENU"},
    {HTMINBUTTON, "HTMINBUTTON"},
    {HTMAXBUTTON, "HTMAXBUTTON"},
    {HTLEFT, "HTLEFT"},
    {HTRIGHT, "HTRIGHT"},
    {HTTOP, "HTTOP"},
    {HTTOPLEFT, "HTTOPLEFT"},
    {HTTOPRIGHT, "HTTOPRIGHT"},
    {HTBOTTOM, "HTBOTTOM"},
    {HTBOTTOMLEFT, "HTBOTTOMLEFT"},
    {HTBOTTOMRIGHT, "HTBOTTOMRIGHT"},
    {HTBORDER, "HTBORDER"},
    {HTCLOSE, "HTCLOSE"},
    {HTMINBUTTON, "HTREDUCE"},
    {HTMAXBUTTON, "HTZOOM"},
}};

constexpr std::array<std::pair<std::string_view, LRESULT>, 8> kEdges{{
    {"left", HTLEFT},
    {"right", HTRIGHT},
    {"top", HTTOP},
    {"bottom", HTBOTTOM},
    {"topleft", HTTOPLEFT},
    {"topright", HTTOPRIGHT},
    {"bottomleft", HTBOTTOMLEFT},
    {"bottomright", HTBOTTOMRIGHT},
}};

// The 16-bit casts keep negative coordinates, found left of or above the primary monitor: X = -5
// travels as 65531, which the receiver must read as signed.
LRESULT ScreenHitTest(HWND window, TPoint p) {
    return SendMessageA(window, WM_NCHITTEST, 0,
                        MakeLParam(static_cast<uint16_t>(p.X), static_cast<uint16_t>(p.Y)));
}

// A hit on a child counts for its top-level window, hence the climb before comparing.
bool Reaches(HWND window, TPoint p) {
    const HWND hit = WindowFromPoint(p);
    return hit && GetAncestorTopLevel(hit) == window;
}

} // namespace

std::string HitTestName(LRESULT code) {
    for (const auto& [c, name] : kCodes)
        if (c == code)
            return std::string(name);
    return std::to_string(code);
}

std::optional<LRESULT> HitTestCode(std::string_view text) {
    for (const auto& [c, name] : kCodes)
        if (SameText(name, text))
            return c;
    if (const auto n = TryStrToInt(std::string(text)))
        return *n;
    return std::nullopt;
}

LRESULT HitTestAt(HWND window, int x, int y) {
    TRect r;
    if (!GetWindowRect(window, r))
        return HTNOWHERE;
    // Right and Bottom lie one past the last pixel: for a window from 100 to 500, x = -1 gives 499
    // and x = 0 gives 100.
    const TPoint p{x < 0 ? r.Right + x : r.Left + x, y < 0 ? r.Bottom + y : r.Top + y};
    return ScreenHitTest(window, p);
}

std::optional<TPoint> PartPoint(HWND window, LRESULT code) {
    TRect whole;
    if (!GetWindowRect(window, whole))
        return std::nullopt;
    // Only what is on the screen: the search stays within the screen's points however
    // large the window, and a press never lands off every monitor.
    TRect r;
    if (!IntersectRect(r, whole, VirtualScreenRect()) || r.Width() <= 0 || r.Height() <= 0)
        return std::nullopt;
    const bool oneMonitor = MonitorCount() == 1;
    // The geometry tests run first, so the window is sent a message only for points inside r and
    // on a monitor.
    auto fits = [&](TPoint p) {
        return PtInRect(r, p) && (oneMonitor || MonitorFromPoint(p, TMonitorDefault::Null) >= 0) &&
               ScreenHitTest(window, p) == code && Reaches(window, p);
    };
    // The part's middle first: the middle of the close box or caption, the middle of an
    // edge along its length, a corner along the diagonal.
    TRect part;
    if (code == HTCLOSE && GetCloseBoxRect(window, part)) {
        const TPoint p{part.Left + part.Width() / 2, part.Top + part.Height() / 2};
        if (fits(p))
            return p;
    }
    const int midX = r.Left + r.Width() / 2;
    const int midY = r.Top + r.Height() / 2;
    if (code == HTCAPTION && GetCaptionRect(window, part)) {
        // A third of the way along: the middle may hold the text, the far end buttons.
        const TPoint p{part.Left + part.Width() / 3, part.Top + part.Height() / 2};
        if (fits(p))
            return p;
    }
    // Walks inward from the four edge middles and the four corners, one pixel a step. With a frame
    // 4 pixels wide, HTCLIENT is first met at d = 4. The longer side sets the count; fits drops
    // points that leave r on the shorter one.
    for (int d = 0; d < r.Width() / 2 || d < r.Height() / 2; ++d) {
        const TPoint tries[] = {
            {r.Left + d, midY},
            {r.Right - 1 - d, midY},
            {midX, r.Top + d},
            {midX, r.Bottom - 1 - d},
            {r.Left + d, r.Top + d},
            {r.Right - 1 - d, r.Top + d},
            {r.Left + d, r.Bottom - 1 - d},
            {r.Right - 1 - d, r.Bottom - 1 - d},
        };
        for (const TPoint& p : tries)
            if (fits(p))
                return p;
    }
    // Anywhere else, on a coarse grid.
    for (int y = r.Top; y < r.Bottom; y += 2)
        for (int x = r.Left; x < r.Right; x += 2)
            if (fits({x, y}))
                return TPoint{x, y};
    return std::nullopt;
}

LRESULT EdgeCode(std::string_view edge) {
    for (const auto& [name, code] : kEdges)
        if (SameText(name, edge))
            return code;
    return HTNOWHERE;
}

} // namespace kw
