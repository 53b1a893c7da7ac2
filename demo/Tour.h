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

  private:
    void Shot(const std::string& name);
    void Press(TPoint at);
    void MoveTo(TPoint to, int steps);
    void Release();

    DemoForm& demo_;
    HeadlessPresenter& presenter_;
    std::string outDir_;
    std::vector<std::string> files_;
    TPoint pointer_;
};

// A screen point on `bar` that no tool control covers, where a press starts a drag.
TPoint BarGrabPoint(TkwDockBar& bar);
// A screen point on the title bar of a floating bar's window.
TPoint FloatingTitlePoint(TkwDockBar& bar);

} // namespace kw::demo
