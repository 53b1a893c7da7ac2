// Several monitors: lookups by point, rectangle and window with their defaults, the screen
// metrics that follow the primary monitor, and windows that leave a monitor that goes away.

#include "kwdock/win/Monitors.h"

#include "WinTestSupport.h"

namespace kw::test {
namespace {

// Two monitors side by side, the second one shorter and with a panel along its top.
const TMonitorInfo kLeft{Rect(0, 0, 1280, 800), Rect(0, 0, 1280, 770)};
// Being 80 rows shorter than its neighbour, it leaves a strip from y = 720 to 799 that is inside
// the virtual screen but on no monitor. The lookup tests use that strip.
const TMonitorInfo kRight{Rect(1280, 0, 2560, 720), Rect(1280, 30, 2560, 720)};

// Adds nothing to the base fixture. Each test sets the monitors it needs, and the position in that
// list is the index that the lookups return.
class MonitorsTest : public WinTest {};

TEST_F(MonitorsTest, WithoutMonitorsTheScreenIsTheOneMonitor) {
    // Just the width is changed, so the height expected below is the default 768.
    SetSystemMetric(SM_CXSCREEN, 800);
    SetWorkArea(Rect(0, 0, 800, 740));
    ASSERT_EQ(MonitorCount(), 1);
    EXPECT_EQ(GetMonitors().front(), (TMonitorInfo{Rect(0, 0, 800, 768), Rect(0, 0, 800, 740)}));
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 800);
    EXPECT_EQ(VirtualScreenRect(), Rect(0, 0, 800, 768));
}

TEST_F(MonitorsTest, TheScreenMetricsFollowThePrimaryAndTheVirtualOnesTheUnion) {
    // The first monitor in the list is the primary, so putting kRight first makes the metrics
    // follow it although it does not start at (0, 0).
    SetMonitors({kRight, kLeft});
    EXPECT_EQ(MonitorCount(), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 720);
    EXPECT_EQ(GetWorkArea(), kRight.WorkArea);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2560);
    // The union takes its height from the taller kLeft, not from the primary.
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 800);
    // The screen image holds every monitor.
    EXPECT_EQ(ScreenOverlay().Width(), 2560);
    EXPECT_EQ(ScreenOverlay().Height(), 800);
    EXPECT_EQ(ComposeScreen().Width(), 2560);
    // The virtual metrics are read, never set.
    SetSystemMetric(SM_CXVIRTUALSCREEN, 5);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2560);
    // Going back to one screen.
    ResetWindowSystem();
    EXPECT_EQ(MonitorCount(), 1);
    // The default width is back, so the overlay shrank together with the monitor list.
    EXPECT_EQ(ScreenOverlay().Width(), 1024);
}

TEST_F(MonitorsTest, AWorkAreaIsKeptInsideItsMonitorAndEmptyMonitorsAreDropped) {
    // The work area is cut to the monitor: left goes from -10 to 0, right and bottom from 300 to
    // 100, while top stays at 50. The second monitor has equal left and right edges, so it has no
    // width.
    SetMonitors({{Rect(0, 0, 100, 100), Rect(-10, 50, 300, 300)}, {Rect(5, 5, 5, 90), {}}});
    ASSERT_EQ(MonitorCount(), 1);
    EXPECT_EQ(GetMonitors().front().WorkArea, Rect(0, 50, 100, 100));
}

TEST_F(MonitorsTest, LookupsFindTheMonitorOrTheirDefault) {
    SetMonitors({kLeft, kRight});
    struct Case {
        const char* name;
        TRect rect;
        // Expected index with the nearest monitor as the default, and with none; -1 means that the
        // rectangle touches no monitor.
        int most, orNull;
    };
    // The larger overlap decides: columns 1250 to 1349 have 30 on the first monitor and 70 on the
    // second, while 1200 to 1299 have 80 and 20. Without overlap the distance decides: the
    // rectangle below the second is 30 rows from it but 720 columns from the first.
    const Case cases[] = {
        {"inside the first", Bounds(10, 10, 50, 50), 0, 0},
        {"inside the second", Bounds(2000, 100, 50, 50), 1, 1},
        {"mostly on the second", Bounds(1250, 100, 100, 50), 1, 1},
        {"mostly on the first", Bounds(1200, 100, 100, 50), 0, 0},
        {"below the second, nearer to it", Bounds(2000, 750, 50, 20), 1, -1},
        {"far right", Bounds(9000, 0, 10, 10), 1, -1},
        {"far left", Bounds(-900, 300, 10, 10), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MonitorFromRect(c.rect), c.most);
        EXPECT_EQ(MonitorFromRect(c.rect, TMonitorDefault::Null), c.orNull);
        // The primary is index 0 here, and it is used only when nothing overlaps. "Far right"
        // therefore gives 0, although the nearest monitor is 1.
        EXPECT_EQ(MonitorFromRect(c.rect, TMonitorDefault::Primary), c.orNull < 0 ? 0 : c.most);
    }
    // Right and bottom edges are exclusive: x = 1279 is the last column of the first monitor and
    // 1280 already belongs to the second.
    EXPECT_EQ(MonitorFromPoint({1279, 799}), 0);
    EXPECT_EQ(MonitorFromPoint({1280, 0}), 1);
    EXPECT_EQ(MonitorFromPoint({1500, 760}), 1) << "under the shorter monitor: nearest";
    EXPECT_EQ(MonitorFromPoint({1500, 760}, TMonitorDefault::Null), -1);
    const HWND w = Popup(2100, 200, 100, 100);
    EXPECT_EQ(MonitorFromWindow(w), 1);
    // A handle that names no window has no position, so the default decides.
    EXPECT_EQ(MonitorFromWindow(HWND{999999}, TMonitorDefault::Null), -1);
}

TEST_F(MonitorsTest, WindowsOnAMonitorThatGoesAwayMoveOntoTheNearestWorkArea) {
    SetMonitors({kLeft, kRight});
    const HWND onSecond = Popup(2000, 100, 300, 200);
    const HWND acrossMostlyFirst = Popup(1200, 100, 100, 50);
    // Wider than either monitor, to force a change of size as well as a move.
    const HWND tooWide = Popup(1300, 40, 1500, 100);
    const HWND hidden = CreateWindowExA(0, "Popup", "", WS_POPUP, 2200, 300, 50, 50, 0, &rec);
    // Creation may log moves of its own, and the count below is meant for the monitor change.
    rec.log.clear();
    SetMonitors({kLeft});
    TRect r;
    ASSERT_TRUE(GetWindowRect(onSecond, r));
    // Pushed left just far enough: 1280 - 300 = 980. The top already fits and stays at 100.
    EXPECT_EQ(r, Bounds(980, 100, 300, 200)) << "moved fully onto the first, its size kept";
    EXPECT_EQ(rec.Count(WM_MOVE, onSecond), 1u);
    ASSERT_TRUE(GetWindowRect(acrossMostlyFirst, r));
    EXPECT_EQ(r, Bounds(1200, 100, 100, 50)) << "it was on a monitor that stays";
    ASSERT_TRUE(GetWindowRect(tooWide, r));
    // 1500 does not fit into 1280, so the width is cut and the left edge goes to 0; top and height
    // already fit.
    EXPECT_EQ(r, Bounds(0, 40, 1280, 100)) << "wider than the work area: sized to it";
    ASSERT_TRUE(GetWindowRect(hidden, r));
    EXPECT_EQ(r, Bounds(2200, 300, 50, 50)) << "a hidden window is left where it is";
    for (HWND h : {onSecond, tooWide}) {
        ASSERT_TRUE(GetWindowRect(h, r));
        TRect inside;
        ASSERT_TRUE(IntersectRect(inside, r, kLeft.WorkArea));
        // An intersection equal to the window itself means that it lies completely within the work
        // area.
        EXPECT_EQ(inside, r) << "no pixel off the work area";
    }
}

} // namespace
} // namespace kw::test
