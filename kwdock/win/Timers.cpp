// Timers on the virtual clock.

#include "kwdock/win/Timers.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

#include <algorithm>
#include <limits>

namespace kw {

using detail::S;

namespace {

// The floor also lets AdvanceClock finish: each firing pushes a timer's due time on by at least 10
// ms, so it passes the target after a bounded number of rounds.
constexpr UINT kMinimumInterval = 10;

// Clears the flag in the destructor, so a callback that throws out of AdvanceClock does not leave
// later calls refused.
struct AdvancingGuard {
    AdvancingGuard() { S().advancing = true; }
    ~AdvancingGuard() { S().advancing = false; }
    AdvancingGuard(const AdvancingGuard&) = delete;
    AdvancingGuard& operator=(const AdvancingGuard&) = delete;
};

} // namespace

uint32_t GetTickCount() {
    return static_cast<uint32_t>(S().clock);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TimerCallback callback) {
    auto& s = S();
    if (window && !IsWindow(window))
        return 0;
    // A timer without a window ignores the id passed in and takes a new one from the counter.
    if (!window)
        id = s.nextTimerId++;
    const UINT interval = std::max(elapse, kMinimumInterval);
    // A restarted timer keeps its place in timerOrder, so it still wins or loses ties as before.
    for (auto& t : s.timers) {
        if (t.window == window && t.id == id) {
            t.interval = interval;
            t.due = s.clock + interval;
            t.callback = std::move(callback);
            return id;
        }
    }
    s.timers.push_back(
        {window, id, interval, s.clock + interval, s.timerOrder++, std::move(callback)});
    return id == 0 ? 1 : id;
}

bool KillTimer(HWND window, UINT_PTR id) {
    return std::erase_if(S().timers, [&](const detail::Timer& t) {
               return t.window == window && t.id == id;
           }) > 0;
}

// Fires due timers one at a time in due order, the older timer first on a tie. With A every 10 ms
// and then B every 15 ms, both set at clock 0, advancing by 30 fires A at 10, B at 15, A at 20,
// then A and B at 30.
void AdvanceClock(uint32_t ms) {
    auto& s = S();
    if (s.advancing)
        throw EInvalidOperation("AdvanceClock called while the clock is advancing");
    AdvancingGuard guard;
    const uint64_t target = s.clock + ms;
    for (;;) {
        auto next = s.timers.end();
        for (auto it = s.timers.begin(); it != s.timers.end(); ++it)
            if (it->due <= target && (next == s.timers.end() || it->due < next->due ||
                                      (it->due == next->due && it->order < next->order)))
                next = it;
        if (next == s.timers.end())
            break;
        // The clock stops at the due time, so a handler reading GetTickCount sees that moment and
        // not the target.
        s.clock = next->due;
        next->due += next->interval;
        // These are copied out because the handler may set or kill timers, which can invalidate
        // the iterator.
        const HWND window = next->window;
        const UINT_PTR id = next->id;
        const TimerCallback callback = next->callback;
        if (callback)
            callback(id);
        else if (window)
            SendMessageA(window, WM_TIMER, id, 0);
        ProcessPendingMessages();
    }
    s.clock = target;
    ProcessPendingMessages();
}

namespace detail {

void KillTimersOf(HWND h) {
    std::erase_if(S().timers, [h](const Timer& t) { return t.window == h; });
}

} // namespace detail

std::optional<uint32_t> MillisecondsToNextTimer() {
    const auto& s = detail::S();
    if (s.timers.empty())
        return std::nullopt;
    uint64_t due = std::numeric_limits<uint64_t>::max();
    for (const auto& t : s.timers)
        due = std::min(due, t.due);
    if (due <= s.clock)
        return 0u;
    return static_cast<uint32_t>(
        std::min<uint64_t>(due - s.clock, std::numeric_limits<uint32_t>::max()));
}

} // namespace kw
