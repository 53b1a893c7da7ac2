#pragma once
// The null presenter, what tests use: nothing is shown anywhere, screenshots go to PNG
// files, and the loop runs a script of steps on a fixed time step without sleeping, so
// that every run of it is the same.

#include "kwdock/present/Presenter.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace kw {

class HeadlessPresenter : public Presenter {
  public:
    // Something to do at the start of a frame: inject input, change a property...
    using Step = std::function<void()>;

    PresenterKind Kind() const override { return PresenterKind::Headless; }

    // Virtual milliseconds each frame moves the clock on (16 by default; 0 keeps it still).
    void SetFrameStep(uint32_t ms) { frameStep_ = ms; }
    uint32_t FrameStep() const { return frameStep_; }
    // Frames a Run lasts at least (1 by default); it goes on while steps are queued, so it
    // lasts as many frames as the larger of the two.
    void SetFrameCount(std::size_t frames) { frameCount_ = frames; }
    std::size_t FrameCount() const { return frameCount_; }
    // Steps run one per frame, in order, by the next Run; each is used once.
    void AddStep(Step step) { steps_.push_back(std::move(step)); }
    std::size_t PendingSteps() const { return steps_.size(); }

  protected:
    void Show(const Surface&) override {}
    // A frame: the next step, then the queue drained, then the clock moved on by the step.
    bool RunFrame() override;
    void BeginLoop() override;

  private:
    uint32_t frameStep_ = 16;
    std::size_t frameCount_ = 1;
    std::deque<Step> steps_;
    std::size_t framesLeft_ = 0; // of the frame count, in the running loop
};

} // namespace kw
