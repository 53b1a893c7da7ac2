#pragma once
// Internal to the presenters: how long the live loop may sleep before a timer is due.

#include <cstdint>
#include <optional>

namespace kw::present_detail {

// Virtual milliseconds until the earliest timer is due (0 when one is due already), or
// nothing when no timer runs.
std::optional<uint32_t> MillisecondsToNextTimer();

} // namespace kw::present_detail
