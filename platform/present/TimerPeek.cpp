#include "platform/present/TimerPeek.h"

// The window system's public interface does not say when the next timer is due, so this
// reads its internal state; it is the presenter's only use of it and only reads.
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <limits>

namespace kw::present_detail {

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

} // namespace kw::present_detail
