#pragma once
// The headless demo: a short tour played through the window system's synthetic mouse
// input, one step per frame of the headless presenter, with a screenshot after each step.

#include "demo/DemoForm.h"
#include "platform/present/HeadlessPresenter.h"

#include <string>
#include <vector>

namespace kw::demo {

class Tour {
  public:
    // Screenshots go to `outDir`, which is made when missing.
    Tour(DemoForm& demo, HeadlessPresenter& presenter, std::string outDir);

    // Queues the steps on the presenter; its next Run plays them.
    void Queue();
    // The screenshots written so far, in order.
    const std::vector<std::string>& Files() const { return files_; }
    // What did not turn out as the tour expects (a bar not where it was dropped, a label
    // not telling what happened); empty when all went right.
    const std::vector<std::string>& Failures() const { return failures_; }

  private:
    void Shot(const std::string& name);
    void Press(TPoint at);
    void MoveTo(TPoint to, int steps);
    void Release();
    void ExpectDock(const char* bar, TDockAlign dock);
    void ExpectStatus(const std::string& text);

    DemoForm& demo_;
    HeadlessPresenter& presenter_;
    std::string outDir_;
    std::vector<std::string> files_;
    std::vector<std::string> failures_;
    TPoint pointer_;
};

// A screen point on `bar` that no tool control covers, where a press starts a drag.
TPoint BarGrabPoint(TkwDockBar& bar);
// A screen point on the title bar of a floating bar's window.
TPoint FloatingTitlePoint(TkwDockBar& bar);

} // namespace kw::demo
