#pragma once
// Shared by the dock bar tests: a bar subclass that opens the protected operations and
// records what reaches it, and a fixture that resets the window system around each test
// and makes a form to put bars and speed buttons on.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Window.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kw {
// Readable failure messages for geometry.
inline void PrintTo(const TPoint& p, std::ostream* os) {
    *os << '(' << p.X << ", " << p.Y << ')';
}
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << '(' << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ')';
}
} // namespace kw

namespace kw::test {

class TestBar : public TkwDockBar {
  public:
    using TkwDockBar::TkwDockBar;

    using TkwDockBar::ArrangeControls;
    using TkwDockBar::CalcPreferredSize;
    using TkwDockBar::ControlList;
    using TkwDockBar::Docking;
    using TkwDockBar::ExcludeAlignedControls;
    using TkwDockBar::MaxChildHeight;
    using TkwDockBar::MaxChildWidth;
    using TkwDockBar::SortControls;
    using TkwDockBar::SortOrientation;
    using TkwDockBar::TotalChildHeight;
    using TkwDockBar::TotalChildWidth;

    void Loaded() override {
        ++loadedCalls;
        TkwDockBar::Loaded();
    }
    void SetBounds(int left, int top, int width, int height) override {
        const int dockHeightBefore = DockHeight();
        const int dockWidthBefore = DockWidth();
        const bool docking = Docking();
        TkwDockBar::SetBounds(left, top, width, height);
        boundsCalls.push_back(
            {docking, dockHeightBefore, DockHeight(), dockWidthBefore, DockWidth()});
    }
    void SetParent(TWinControl* parent) override {
        parentChanges.push_back({parent, DockForm() ? DockForm()->Visible() : false});
        TkwDockBar::SetParent(parent);
    }
    void ResizeComponent() override {
        ++resizeCalls;
        TkwDockBar::ResizeComponent();
    }

    struct BoundsCall {
        bool docking;
        int dockHeightBefore, dockHeightAfter;
        int dockWidthBefore, dockWidthAfter;
    };
    struct ParentChange {
        TWinControl* parent;
        bool dockFormVisible;
    };

    int loadedCalls = 0;
    int createWndCalls = 0;
    int resizeCalls = 0;
    std::vector<BoundsCall> boundsCalls;
    std::vector<ParentChange> parentChanges;
    // Messages that reached the window procedure and the dispatcher while recording.
    bool recording = false;
    std::vector<TMessage> received;
    std::vector<UINT> dispatched;
    // Messages not passed on to the bar (so that, for instance, no drag starts).
    std::set<UINT> swallow;

    std::vector<TMessage> Received(UINT msg) const {
        std::vector<TMessage> out;
        for (const TMessage& m : received)
            if (m.Msg == msg)
                out.push_back(m);
        return out;
    }
    int DispatchedCount(UINT msg) const {
        int n = 0;
        for (UINT m : dispatched)
            n += m == msg;
        return n;
    }

    int alignPasses = 0;

  protected:
    void AlignControls(TControl* control, TRect& rect) override {
        ++alignPasses;
        TkwDockBar::AlignControls(control, rect);
    }
    void CreateWnd() override {
        ++createWndCalls;
        TkwDockBar::CreateWnd();
    }
    void WndProc(TMessage& message) override {
        if (recording)
            received.push_back(message);
        if (swallow.count(message.Msg))
            return;
        TkwDockBar::WndProc(message);
    }
    void Dispatch(TMessage& message) override {
        if (recording)
            dispatched.push_back(message.Msg);
        TkwDockBar::Dispatch(message);
    }
};

class DockBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
    }
    void TearDown() override {
        FreeAndNil(form);
        ResetWindowSystem();
    }

    // A bar owned by and placed on the form. With `initialise`, its window is made, which
    // runs Loaded and docks it at the top.
    TestBar* NewBar(bool initialise = true, TWinControl* parent = nullptr) {
        auto* bar = new TestBar(form);
        bar->SetParent(parent ? parent : form);
        if (initialise)
            bar->HandleNeeded();
        ProcessPendingMessages();
        return bar;
    }
    // Speed buttons (23 x 22) on `parent`, inserted with alignment held back (so that one
    // ordering sees them all), each at the given left edge.
    std::vector<TSpeedButton*> NewButtons(TWinControl* parent, std::vector<int> lefts) {
        std::vector<TSpeedButton*> out;
        parent->DisableAlign();
        for (int left : lefts) {
            auto* b = new TSpeedButton(form);
            b->SetLeft(left);
            b->SetParent(parent);
            out.push_back(b);
        }
        parent->EnableAlign();
        // A bar sizes itself from the list its previous pass built, so a second pass lets
        // it take the size of the buttons just listed.
        parent->Realign();
        ProcessPendingMessages();
        return out;
    }
    std::vector<TSpeedButton*> ThreeButtons(TWinControl* parent) {
        return NewButtons(parent, {0, 30, 60});
    }
    TkwSpace* NewSpace(TWinControl* parent, int left) {
        auto* s = new TkwSpace(form);
        s->SetParent(parent);
        s->SetLeft(left); // on a bar this also makes it SpacesSize square
        ProcessPendingMessages();
        return s;
    }
    static TOptions Without(TOptions o, TOption op) { return o - op; }
    static TOptions With(TOptions o, TOption op) { return o + op; }

    TForm* form = nullptr;
};

// Counts calls of a notify event.
struct EventCounter {
    int count = 0;
    TObject* lastSender = nullptr;
    void Attach(TNotifyEvent& e) {
        e = [this](TObject* s) {
            ++count;
            lastSender = s;
        };
    }
};

inline TPoint LeftTop(const TControl* c) {
    return {c->Left(), c->Top()};
}

} // namespace kw::test
