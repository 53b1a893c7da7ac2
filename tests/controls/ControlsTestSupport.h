#pragma once
// Shared by the controls tests: a fixture that resets the window system around each test
// and owns what the test creates, and small controls that record what reaches them.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/StdCtrls.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/win/Win.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace kw::test {

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        root = TOwnedPtr<TComponent>(new TComponent(nullptr));
    }
    void TearDown() override {
        root.reset();
        ProcessPendingMessages();
        ResetWindowSystem();
    }

    // A form owned by the fixture, at (left, top) with the given size.
    TForm* NewForm(int left = 100, int top = 100, int width = 300, int height = 200) {
        auto* f = new TForm(root.get());
        f->SetBounds(left, top, width, height);
        return f;
    }

    TOwnedPtr<TComponent> root;
};

// Counts the messages a control receives through its WindowProc, by number.
class MessageCounter {
  public:
    explicit MessageCounter(TControl* control) {
        TWndMethod old = control->WindowProc();
        control->WindowProc() = [this, old](TMessage& m) {
            ++counts[m.Msg];
            old(m);
        };
    }
    int Count(UINT msg) const {
        auto it = counts.find(msg);
        return it == counts.end() ? 0 : it->second;
    }
    void Clear() { counts.clear(); }
    std::map<UINT, int> counts;
};

// A windowed container that counts its alignment passes.
class CountingPanel : public TCustomPanel {
  public:
    using TCustomPanel::TCustomPanel;
    int alignCalls = 0;
    // One alignment pass on `rect`; gives what remains of it.
    TRect RunAlign(TRect rect) {
        AlignControls(nullptr, rect);
        return rect;
    }

  protected:
    void AlignControls(TControl* control, TRect& rect) override {
        ++alignCalls;
        TCustomPanel::AlignControls(control, rect);
    }
};

} // namespace kw::test
