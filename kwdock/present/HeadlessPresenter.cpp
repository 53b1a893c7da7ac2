#include "kwdock/present/HeadlessPresenter.h"

#include "kwdock/win/Desktop.h"

namespace kw {

void HeadlessPresenter::BeginLoop() {
    framesLeft_ = frameCount_;
}

bool HeadlessPresenter::RunFrame() {
    if (framesLeft_ == 0 && steps_.empty())
        return false;
    if (framesLeft_ > 0)
        --framesLeft_;
    if (!steps_.empty()) {
        // Taken off the queue first, so a step may queue further steps for later frames.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (step)
            step();
    }
    ProcessPendingMessages();
    AdvanceClock(frameStep_);
    return true;
}

} // namespace kw
