/*
 * Runs a thread timer that raises OnTimer while the component is enabled and its interval is not
 * zero. The constructor and both setters go through UpdateTimer, which drops the old timer before
 * starting another, so at most one is held.
 */
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/win/Timers.h"

namespace kw {

const TClassInfo& TTimer::StaticClass() {
    return DescribeClass<TTimer>("TTimer", TComponent::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Bool("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(1);
        b.Int("Interval", &TTimer::Interval, &TTimer::SetInterval)
            .Default(1000)
            .Range(0, UINT32_MAX);
        b.Event("OnTimer", &TTimer::OnTimer);
    });
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    UpdateTimer();
}

void TTimer::Destroy() {
    *alive_ = false;
    // The flag is already down here, so a tick that still arrives returns without touching the
    // object.
    Kill();
    inherited::Destroy();
}

void TTimer::SetInterval(unsigned value) {
    if (value == interval_)
        return;
    interval_ = value;
    UpdateTimer();
}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    UpdateTimer();
}

void TTimer::Kill() {
    if (timerId_)
        KillTimer(0, timerId_);
    timerId_ = 0;
}

void TTimer::UpdateTimer() {
    Kill();
    if (!enabled_ || interval_ == 0)
        return;
    // The callback owns a share of the flag, which can therefore be read even after a handler has
    // destroyed the timer.
    std::shared_ptr<bool> alive = alive_;
    timerId_ = SetTimer(0, 0, interval_, [this, alive](UINT_PTR) {
        if (!*alive)
            return;
        // As a window's message: a handler's exception ends with this tick.
        try {
            Timer();
        } catch (...) {
            Application->HandleException(*alive ? this : nullptr);
        }
    });
}

void TTimer::Timer() {
    onTimer_(this);
}

} // namespace kw
