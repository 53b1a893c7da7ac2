#pragma once
// Timers on the virtual clock. The clock only moves when AdvanceClock (Desktop.h) is
// called: by tests by hand, by the live presenter from real time.

#include "kwdock/win/Types.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace kw {

// Milliseconds since the window system was reset.
uint32_t GetTickCount();

// WM_TIMER with WParam `id` every `elapse` ms (at least 10) to `window`; setting an
// existing (window, id) again restarts it. With window 0 a fresh id is given and
// `callback`, when set, is called instead of a message. Gives the id, or 0 on failure.
using TimerCallback = std::function<void(UINT_PTR id)>;
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TimerCallback callback = nullptr);
bool KillTimer(HWND window, UINT_PTR id);

// Virtual milliseconds until the earliest timer is due (0 when one is due already), or
// nothing when no timer runs; the live presenter sleeps that long.
std::optional<uint32_t> MillisecondsToNextTimer();

} // namespace kw
