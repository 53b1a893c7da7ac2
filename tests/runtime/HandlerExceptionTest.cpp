// A user's handler that throws, in each kind of message a bar gets: the exception goes to
// the application, the message in hand ends, and the program goes on with its state whole
// (no capture, no outline, the bar where the drop put it).

#include "BarScreenProbe.h"
#include "DockBarTestSupport.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Paint.h"

#include <string>
#include <vector>

namespace kw::test {
namespace {

// Collects what reaches OnException in reports, then checks that a bar at the top can still be
// dragged to the left edge. A test installs one throwing handler, provokes it with injected input,
// a paint or the clock, and checks the report and the state left behind. ExpectDragStillWorks
// comes last in most tests, since it clears handlers and moves the bar.
class HandlerExceptionTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        // The lambda holds this, so TearDown takes it out before the fixture goes away.
        Application->OnException() = [this](TObject* sender, const Exception& e) {
            reports.push_back({sender, e.Message()});
        };
        form->Show();
        bar = NewBar();
        ThreeButtons(bar);
        AdvanceClock(1000);
    }
    void TearDown() override {
        Application->OnException() = nullptr;
        DockBarTest::TearDown();
    }

    // Worked out anew at each call, so it follows the bar to wherever it is docked at that moment.
    TPoint OnBar() const { return bar->ClientToScreen(TPoint{2, 15}); }
    TPoint InLeftZone() const {
        const TRect r = WindowRectOf(form->WindowHandle());
        return {r.Left + 10, r.Top + 150};
    }
    // The first move puts the pointer on the start point before the press. The second of clock
    // time at the end keeps the next press well apart from this one.
    static void Drag(TPoint from, TPoint to) {
        InjectMouseMove(from.X, from.Y);
        InjectMouseButton(MouseButton::Left, true);
        InjectMouseMove(to.X, to.Y);
        InjectMouseButton(MouseButton::Left, false);
        AdvanceClock(1000);
    }
    void ExpectReportedOnce(const std::string& message) const {
        // A failed ASSERT leaves this helper before reports[0] is read from an empty list; the
        // calling test itself runs on.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].message, message);
        EXPECT_EQ(reports[0].sender, bar) << "the control whose message it was";
    }
    void ExpectNoDragLeft() const {
        EXPECT_FALSE(gDragging);
        EXPECT_EQ(GetCapture(), HWND{0});
        EXPECT_EQ(OverlayChangedPixels(), 0u) << "no outline left on the screen";
    }
    // The program goes on: a plain drag to the left edge still docks the bar there.
    void ExpectDragStillWorks() {
        // The handlers go first, or the drag below would throw again; OnDocked has to be gone
        // before SetDock as well.
        bar->OnMouseDown() = nullptr;
        bar->OnKeyDown() = nullptr;
        bar->OnDocked() = nullptr;
        // Starting from the top means that dkLeft below can come only from the drag, even if the
        // test had already docked the bar at the left.
        bar->SetDock(dkTop);
        Drag(OnBar(), InLeftZone());
        EXPECT_EQ(bar->Dock(), dkLeft);
        ExpectNoDragLeft();
    }

    struct Report {
        TObject* sender;
        // A copy of the text, because the exception is passed by reference and is gone once it has
        // been handled.
        std::string message;
    };
    std::vector<Report> reports;
    TestBar* bar = nullptr;
};

TEST_F(HandlerExceptionTest, AMouseHandlerThatThrowsEndsTheDragItArmed) {
    bar->OnMouseDown() = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw EInvalidOperation("mouse down failed");
    };
    const TPoint p = OnBar();
    InjectMouseMove(p.X, p.Y);
    InjectMouseButton(MouseButton::Left, true); // the bar captures and draws, then OnMouseDown
    ExpectReportedOnce("mouse down failed");
    ExpectNoDragLeft();
    // The user still moves and lets go after the failure; this release must not count as a drop in
    // the left zone.
    InjectMouseMove(InLeftZone().X, InLeftZone().Y);
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_EQ(bar->Dock(), dkTop) << "the drag ended with the exception: no drop";
    AdvanceClock(1000);
    ExpectDragStillWorks();
}

TEST_F(HandlerExceptionTest, AKeyHandlerThatThrowsDuringADragEndsIt) {
    // Not one of the library's own exceptions: a standard one must reach OnException too, as an
    // Exception whose message is the what() text.
    bar->OnKeyDown() = [](TObject*, UINT&, TShiftState) { throw std::runtime_error("key"); };
    const TPoint p = OnBar();
    InjectMouseMove(p.X, p.Y);
    InjectMouseButton(MouseButton::Left, true);
    // The press alone is not what the test is after: the move brings the bar into a running drag,
    // which the next line asserts.
    InjectMouseMove(p.X + 100, p.Y + 100);
    ASSERT_TRUE(gDragging);
    ASSERT_EQ(GetFocus(), bar->WindowHandle()) << "the pressed bar takes the keys";
    InjectKey('A', true);
    ExpectReportedOnce("key");
    ExpectNoDragLeft();
    InjectKey('A', false);
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_EQ(bar->Dock(), dkTop);
    AdvanceClock(1000);
    ExpectDragStillWorks();
}

TEST_F(HandlerExceptionTest, APaintHandlerThatThrowsIsReportedOncePerPaint) {
    int paints = 0;
    bar->OnPaint() = [&](TObject*) {
        ++paints;
        throw EInvalidOperation("paint failed");
    };
    bar->Invalidate();
    ProcessPendingMessages();
    EXPECT_EQ(paints, 1);
    ExpectReportedOnce("paint failed");
    // Nothing was invalidated since, so another paint here would mean the failed one had left its
    // area marked as still to be painted.
    ProcessPendingMessages();
    EXPECT_EQ(paints, 1) << "the failed paint ended as handled: it is not asked for again";

    // The handler refers to the local counter, so it must be gone before the test returns.
    bar->OnPaint() = nullptr;
    bar->Invalidate();
    ProcessPendingMessages(); // the context of the failed paint was given back
    EXPECT_EQ(reports.size(), 1u);
    ExpectDragStillWorks();
}

TEST_F(HandlerExceptionTest, ATimerHandlerThatThrowsKeepsTheTimerRunning) {
    auto* timer = new TTimer(form);
    timer->SetInterval(100);
    int ticks = 0;
    timer->OnTimer() = [&](TObject*) {
        ++ticks;
        // The count is raised before the throw, so the messages run "tick 1", "tick 2" and tell
        // the two reports apart.
        throw EInvalidOperation("tick " + std::to_string(ticks));
    };
    AdvanceClock(100);
    AdvanceClock(100);
    EXPECT_EQ(ticks, 2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].sender, timer);
    EXPECT_EQ(reports[1].message, "tick 2");
    // The drag below advances the clock by 1000, ten intervals of this timer, which would
    // otherwise throw again in the middle of it.
    timer->SetEnabled(false);
    reports.clear();
    ExpectDragStillWorks();
}

TEST_F(HandlerExceptionTest, ADropWhoseOnDockedThrowsLeavesTheBarWhereItWasDropped) {
    int dockedCalls = 0;
    bar->OnDocked() = [&](TObject*) {
        ++dockedCalls;
        throw EInvalidOperation("docked failed");
    };
    Drag(OnBar(), InLeftZone());
    EXPECT_EQ(dockedCalls, 1);
    ExpectReportedOnce("docked failed");
    ExpectNoDragLeft();
    // The whole placement is checked, not just the dock value: alignment, parent, left edge and
    // full client height must all be set although the handler threw.
    EXPECT_EQ(bar->Dock(), dkLeft);
    EXPECT_EQ(bar->Align(), alLeft);
    EXPECT_EQ(bar->Parent(), form);
    EXPECT_FALSE(bar->Docking()) << "the placement was over before OnDocked";
    EXPECT_EQ(bar->Left(), 0);
    EXPECT_EQ(bar->Height(), form->ClientHeight());
    ExpectDragStillWorks();
}

TEST_F(HandlerExceptionTest, WithoutOnExceptionTheMessageIsShownAndTheProgramGoesOn) {
    Application->OnException() = nullptr;
    bar->OnDocked() = [](TObject*) { throw EInvalidOperation("docked failed"); };
    ::testing::internal::CaptureStderr();
    Drag(OnBar(), InLeftZone());
    // The whole captured output is compared, so a second report, or anything else written during
    // the drag, would fail here.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Exception: docked failed\n");
    EXPECT_EQ(bar->Dock(), dkLeft);
    ExpectNoDragLeft();
}

} // namespace
} // namespace kw::test
