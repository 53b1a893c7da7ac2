// Timers on the virtual clock.

#include "WinTestSupport.h"
#include "kwdock/core/Exceptions.h"

#include <algorithm>

namespace kw::test {
namespace {

using TimerTest = WinTest;

TEST_F(TimerTest, TimersFireOnTheVirtualClockInTimeOrder) {
    const HWND h = Popup(0, 0, 10, 10);
    std::vector<std::pair<UINT_PTR, uint32_t>> fired;
    rec.handlers[WM_TIMER] = [&](HWND, UINT, WPARAM id, LPARAM) {
        fired.emplace_back(id, GetTickCount());
        return LRESULT{0};
    };
    EXPECT_EQ(GetTickCount(), 0u);
    EXPECT_EQ(SetTimer(h, 1, 100), 1u);
    EXPECT_EQ(SetTimer(h, 2, 250), 2u);
    // One millisecond short of the first due time, so nothing may fire yet.
    AdvanceClock(99);
    EXPECT_TRUE(fired.empty());
    // To 550: 1 fires 5 times, 2 twice, in time order; at 500 the older timer goes first.
    AdvanceClock(451);
    using F = std::pair<UINT_PTR, uint32_t>;
    EXPECT_EQ(fired, (std::vector<F>{
                         {1, 100}, {1, 200}, {2, 250}, {1, 300}, {1, 400}, {1, 500}, {2, 500}}));
    EXPECT_EQ(GetTickCount(), 550u);
    EXPECT_TRUE(KillTimer(h, 1));
    EXPECT_FALSE(KillTimer(h, 1));
    fired.clear();
    AdvanceClock(1000);
    // From 550 to 1550 only timer 2 is left, due at 750, 1000, 1250 and 1500.
    EXPECT_EQ(fired.size(), 4u);
    DestroyWindow(h); // takes its timers with it
    EXPECT_FALSE(KillTimer(h, 2));
}

// The wait is measured from the current clock to the earliest due time over the timers that are
// set, and is empty when there are none.
TEST_F(TimerTest, TimeToTheNextTimer) {
    EXPECT_FALSE(MillisecondsToNextTimer().has_value());
    const HWND h = Popup(0, 0, 10, 10);
    SetTimer(h, 1, 100);
    SetTimer(h, 2, 40);
    EXPECT_EQ(MillisecondsToNextTimer(), 40u);
    AdvanceClock(30);
    EXPECT_EQ(MillisecondsToNextTimer(), 10u);
    AdvanceClock(10); // timer 2 fired and is due again at 80
    EXPECT_EQ(MillisecondsToNextTimer(), 40u);
    KillTimer(h, 2);
    // The clock stands at 40 and timer 1 is still due at 100, unaffected by timer 2 firing or
    // being killed.
    EXPECT_EQ(MillisecondsToNextTimer(), 60u);
    DestroyWindow(h);
    EXPECT_FALSE(MillisecondsToNextTimer().has_value());
}

// Setting a timer with the same window and id replaces its due time instead of adding a second
// timer. Timers without a window get an id from the system, which the caller must keep to kill
// them.
TEST_F(TimerTest, SettingAgainRestartsAndCallbackTimersGetFreshIds) {
    const HWND h = Popup(0, 0, 10, 10);
    SetTimer(h, 7, 100);
    AdvanceClock(90);
    SetTimer(h, 7, 100); // restarted: next due at 190
    AdvanceClock(90);
    // The clock is at 180, past the original due time of 100 but short of 190.
    EXPECT_EQ(rec.Count(WM_TIMER), 0u);
    AdvanceClock(10);
    EXPECT_EQ(rec.Count(WM_TIMER), 1u);

    std::vector<UINT_PTR> ticks;
    const UINT_PTR a = SetTimer(0, 0, 0, [&](UINT_PTR id) { ticks.push_back(id); });
    // The callback kills its own timer while it is being called, using the id passed in because
    // `b` has no value until SetTimer returns.
    const UINT_PTR b = SetTimer(0, 0, 50, [&](UINT_PTR id) {
        ticks.push_back(id);
        KillTimer(0, id); // one shot
    });
    EXPECT_NE(a, b);
    AdvanceClock(50); // an interval of 0 counts as 10
    // Starting at 190, timer `a` ticks at 200, 210, 220, 230 and 240, and `b` fires once at 240.
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), a), 5);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), b), 1);
    AdvanceClock(50);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), b), 1);
    // The callback holds a reference to the local `ticks`, so the timer must not outlive this test
    // body.
    KillTimer(0, a);
}

// The handler for the posted message notes the clock when it runs. Had the queue been drained only
// at the end of the advance, all three entries would read 100.
TEST_F(TimerTest, PostedMessagesAreDrainedAfterEachTick) {
    const HWND h = Popup(0, 0, 10, 10);
    std::vector<uint32_t> drained;
    rec.handlers[WM_TIMER] = [&](HWND hh, UINT, WPARAM, LPARAM) {
        PostMessageA(hh, WM_USER, 0, 0);
        return LRESULT{0};
    };
    rec.handlers[WM_USER] = [&](HWND, UINT, WPARAM, LPARAM) {
        drained.push_back(GetTickCount());
        return LRESULT{0};
    };
    SetTimer(h, 1, 30);
    AdvanceClock(100);
    EXPECT_EQ(drained, (std::vector<uint32_t>{30, 60, 90}));
    rec.handlers[WM_TIMER] = [&](HWND, UINT, WPARAM, LPARAM) {
        // The clock cannot be advanced from inside a timer message; the nested call throws instead
        // of firing timers recursively.
        EXPECT_THROW(AdvanceClock(1), EInvalidOperation);
        return LRESULT{0};
    };
    // From 100 to 130 the timer comes due once, at 120, which is what runs the check in the
    // handler.
    AdvanceClock(30);
}

// Window, timer, clock, metric, colour, double-click time and capture are all moved off their
// defaults first, so that the checks after the reset can tell restored state from untouched state.
TEST_F(TimerTest, ResetPutsEverythingBack) {
    const HWND h = Popup(0, 0, 10, 10);
    SetTimer(h, 1, 10);
    AdvanceClock(25);
    SetSystemMetric(SM_CXSCREEN, 640);
    SetSysColor(COLOR_BACKGROUND, 0x010203);
    SetDoubleClickTime(100);
    SetCapture(h);
    ResetWindowSystem();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetTickCount(), 0u);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    EXPECT_EQ(GetCapture(), 0u);
    // The composed screen has to follow the restored metric, not the 640 set above.
    EXPECT_EQ(ComposeScreen().Width(), 1024);
    EXPECT_NE(ScreenPixel(0, 0), 0x010203u);
    EXPECT_TRUE(TopLevelWindows().empty());
}

} // namespace
} // namespace kw::test
