// The floating window is on the screen exactly when its bar floats and is visible and the
// bar's form is showing and not minimised, whatever order those come about in.

#include "DockBarTestSupport.h"

#include <functional>

namespace kw::test {
namespace {

// Takes a bar and its form through floating, hiding, minimising and window recreation in different
// orders, and asks after the steps whether the floating window is really on the screen. Minimize
// and Restore send system commands to the form, and OnScreen settles the message queue before it
// looks. The fixture's form is shared by the rounds of a loop, so each round frees its own bar and
// leaves the form shown for the next.
class FloatingVisibilityTest : public DockBarTest {
  protected:
    void Minimize() { SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); }
    void Restore() { SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0); }
    // Draining the queue first lets posted work take effect. The component's flag and the window's
    // real state must agree, and HandleAllocated is tested before Handle is asked for, so a dock
    // form without a window counts as not shown.
    bool OnScreen(TestBar* bar) {
        ProcessPendingMessages();
        TDockForm* f = bar->DockForm();
        return f->Visible() && f->HandleAllocated() && IsWindowVisible(f->Handle());
    }
};

TEST_F(FloatingVisibilityTest, FollowsTheBarAndItsFormInEveryOrder) {
    struct Step {
        const char* what;
        std::function<void(TestBar*)> run;
        bool shown; // the floating window afterwards
    };
    auto flt = [](TestBar* b) { b->SetDock(dkFloat); };
    auto hideForm = [this](TestBar*) { form->Hide(); };
    auto showForm = [this](TestBar*) { form->Show(); };
    auto minimize = [this](TestBar*) { Minimize(); };
    auto restore = [this](TestBar*) { Restore(); };
    auto hideBar = [](TestBar* b) { b->Hide(); };
    auto showBar = [](TestBar* b) { b->Show(); };
    // In the third scenario the form is shown again while still minimised, so the floating window
    // must stay away until the restore. In the fourth the bar becomes visible while its form is
    // hidden, and showing the form is what brings the window back.
    const std::vector<std::vector<Step>> scenarios = {
        {{"minimise", minimize, false}, {"float", flt, false}, {"restore", restore, true}},
        {{"hide the form", hideForm, false},
         {"float", flt, false},
         {"show the form", showForm, true}},
        {{"float", flt, true},
         {"minimise", minimize, false},
         {"hide the form", hideForm, false},
         {"show the form", showForm, false},
         {"restore", restore, true}},
        {{"float", flt, true},
         {"hide the form", hideForm, false},
         {"hide the bar", hideBar, false},
         {"show the bar", showBar, false},
         {"show the form", showForm, true}},
        {{"hide the bar", hideBar, false}, {"float", flt, false}, {"show the bar", showBar, true}},
    };
    for (size_t i = 0; i < scenarios.size(); ++i) {
        SCOPED_TRACE(i);
        form->Show();
        TestBar* bar = NewBar();
        ThreeButtons(bar);
        for (const Step& step : scenarios[i]) {
            SCOPED_TRACE(step.what);
            step.run(bar);
            EXPECT_EQ(OnScreen(bar), step.shown);
        }
        // The bar goes first, so that returning the form to its normal state for the next scenario
        // involves no leftover floating window.
        bar->Free();
        Restore();
        form->Show();
        ProcessPendingMessages();
    }
}

TEST_F(FloatingVisibilityTest, AutoHideShowsNothingOverAMinimisedForm) {
    form->Show();
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetOptions(With(bar->Options(), opAutoHide));
    bar->SetDock(dkFloat);
    Minimize();
    ActivateDockForms(form, 1);
    EXPECT_FALSE(OnScreen(bar));
    Restore();
    ActivateDockForms(form, 1);
    EXPECT_TRUE(OnScreen(bar));
}

TEST_F(FloatingVisibilityTest, DroppingAutoHideBringsTheWindowBack) {
    form->Show();
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetOptions(With(bar->Options(), opAutoHide));
    bar->SetDock(dkFloat);
    ActivateOtherApplication();
    ActivateDockForms(form, 0);
    // Confirms that the window is hidden beforehand; otherwise the last expectation would pass
    // even if dropping opAutoHide did nothing.
    ASSERT_FALSE(OnScreen(bar));
    bar->SetOptions(Without(bar->Options(), opAutoHide));
    EXPECT_TRUE(OnScreen(bar));
}

// The form hidden or minimised while its hooks wait for its new window: once they hook
// again, the floating windows take the form's state.
TEST_F(FloatingVisibilityTest, AfterTheFormsWindowIsRecreatedTheyFollowItsState) {
    for (bool minimise : {false, true}) {
        SCOPED_TRACE(minimise ? "minimised" : "hidden");
        form->Show();
        TestBar* bar = NewBar();
        ThreeButtons(bar);
        bar->SetDock(dkFloat);
        ASSERT_TRUE(OnScreen(bar));
        form->RecreateWnd();
        // Messages are drained but the clock stands still, so the form changes state while the
        // hooks are still waiting. AdvanceClock(600) then lets that wait run out.
        ProcessPendingMessages();
        if (minimise)
            Minimize();
        else
            form->Hide();
        AdvanceClock(600);
        EXPECT_FALSE(OnScreen(bar));
        if (minimise)
            Restore();
        else
            form->Show();
        EXPECT_TRUE(OnScreen(bar));
        bar->Free();
        ProcessPendingMessages();
    }
}

} // namespace
} // namespace kw::test
