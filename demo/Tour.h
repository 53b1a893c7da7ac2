#pragma once
// The headless demo: a short tour played through the window system's synthetic mouse
// input, one step per frame of the headless presenter, with a screenshot after each step.
// It plays what the form allows: the demo's own form gets every step; another form gets
// the steps its bars make possible, and the others are named as skipped.

#include "demo/DemoForm.h"
#include "kwdock/present/HeadlessPresenter.h"

#include <functional>
#include <string>
#include <vector>

namespace kw::demo {

class Tour {
  public:
    // Frees the demo's form (the bars save their places) and reads it again (they take
    // them back); gives the new one.
    using Restart = std::function<DemoForm&()>;

    // Screenshots go to `outDir`, which is made when missing. Without `restart` the tour
    // ends before starting the form again. Raises EInvalidOperation for a form without
    // dock bars.
    Tour(DemoForm& demo, HeadlessPresenter& presenter, std::string outDir, Restart restart = {});

    // Queues the steps on the presenter; its next Run plays them.
    void Queue();
    // The screenshots written so far, in order (full paths).
    const std::vector<std::string>& Files() const { return files_; }
    // What did not turn out as the tour expects (a bar not where it was dropped, a label
    // not telling what happened); empty when all went right.
    const std::vector<std::string>& Failures() const { return failures_; }
    // The steps the form did not allow, each with the reason.
    const std::vector<std::string>& Skipped() const { return skipped_; }

  private:
    void Shot(const std::string& name);
    void Press(TPoint at);
    void MoveTo(TPoint to, int steps);
    void Release();
    void ClickAt(TPoint at);
    void ExpectDock(const std::string& bar, TDockAlign dock);
    void ExpectVisible(const std::string& bar, bool visible);
    void ExpectStatus(const std::string& text);
    TkwDockBar& Bar(const std::string& name) const { return demo_->Bar(name); }

    DemoForm* demo_;
    HeadlessPresenter& presenter_;
    std::string outDir_;
    Restart restart_;
    std::vector<std::string> files_;
    std::vector<std::string> failures_;
    std::vector<std::string> skipped_;
    TPoint pointer_;
};

// A screen point on `bar` that no tool control covers, where a press starts a drag.
TPoint BarGrabPoint(TkwDockBar& bar);
// A screen point on the title bar of a floating bar's window.
TPoint FloatingTitlePoint(TkwDockBar& bar);
// A screen point on the close box of a floating bar's window.
TPoint FloatingCloseBoxPoint(TkwDockBar& bar);

} // namespace kw::demo
