// The headless presenter: screenshots as PNG files, change-driven showing, and the
// deterministic frame loop.

#include "kwdock/present/HeadlessPresenter.h"

#include "PresentTestSupport.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/gfx/PngCodec.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace kw::test {
namespace {

class HeadlessTest : public PresentTest {
  protected:
    // Two overlapping windows: a red one below, a blue one above it, and a focus
    // rectangle drawn on the screen over both.
    void SetUp() override {
        PresentTest::SetUp();
        below = Popup(50, 40, 200, 100);
        above = Popup(150, 80, 120, 90);
        Paint(below, kRed);
        Paint(above, kBlue);
        const HDC screen = GetDC(0);
        DrawFocusRect(screen, {10, 10, 300, 200});
        ReleaseDC(0, screen);
    }
    HeadlessPresenter presenter;
    HWND below = 0;
    HWND above = 0;
    TempDir dir;
};

TEST_F(HeadlessTest, ScreenshotFileDecodesToExactlyTheComposedScreen) {
    const std::string path = dir.File("screen.png");
    presenter.SaveScreenshot(path);
    const RgbaImage image = LoadPng(path);
    const Surface screen = ComposeScreen();
    EXPECT_TRUE(image.alpha.empty());
    ASSERT_EQ(image.pixels.Width(), GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(image.pixels.Height(), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(image.pixels == screen);
    // And that screen is the windows in z-order with the overlay on top.
    EXPECT_EQ(image.pixels.Pixel(60, 50), kRed);
    EXPECT_EQ(image.pixels.Pixel(200, 120), kBlue); // where both windows are
    EXPECT_NE(image.pixels.Pixel(400, 400), kRed);
    EXPECT_NE(image.pixels.Pixel(400, 400), kBlue);
    EXPECT_NE(image.pixels.Pixel(60, 10), kRed); // the focus rectangle's top edge, inverted
    EXPECT_EQ(presenter.Screenshot(), screen);
}

TEST_F(HeadlessTest, WindowScreenshotIsThatWindowsOwnSurface) {
    const std::string path = dir.File("below.png");
    presenter.SaveWindowScreenshot(below, path);
    const RgbaImage image = LoadPng(path);
    ASSERT_NE(WindowSurface(below), nullptr);
    EXPECT_TRUE(image.pixels == *WindowSurface(below));
    // The window above covers part of it on the screen, not in its own surface.
    EXPECT_EQ(image.pixels.Width(), 200);
    EXPECT_EQ(image.pixels.Height(), 100);
    EXPECT_EQ(image.pixels.Pixel(150, 70), kRed);
}

TEST_F(HeadlessTest, ScreenshotErrors) {
    const HWND child =
        CreateWindowExA(0, "PresentTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, below, nullptr);
    ASSERT_NE(child, 0u);
    EXPECT_THROW(presenter.SaveWindowScreenshot(child, dir.File("child.png")), EInvalidOperation);
    DestroyWindow(above);
    EXPECT_THROW(presenter.SaveWindowScreenshot(above, dir.File("dead.png")), EInvalidOperation);
    EXPECT_THROW(presenter.SaveScreenshot(dir.File("no-such-folder/screen.png")), EFileError);
}

TEST_F(HeadlessTest, PresentShowsOnlyWhenTheScreenChanged) {
    EXPECT_TRUE(presenter.Shown().Empty());
    EXPECT_TRUE(presenter.Present());
    EXPECT_EQ(presenter.Shown(), ComposeScreen());
    EXPECT_FALSE(presenter.Present());
    EXPECT_EQ(presenter.ShowCount(), 1u);
    Paint(below, kGreen);
    EXPECT_TRUE(presenter.Present());
    EXPECT_EQ(presenter.Shown().Pixel(60, 50), kGreen);
    EXPECT_EQ(presenter.ShowCount(), 2u);
}

TEST_F(HeadlessTest, EachFrameShowsTheScreenItLeftWhenItChanged) {
    // Frame 1 paints green (a change), 2 nothing, 3 the same green again, 4 blue.
    presenter.AddStep([&] { Paint(below, kGreen); });
    presenter.AddStep(nullptr);
    presenter.AddStep([&] { Paint(below, kGreen); });
    presenter.AddStep([&] { Paint(below, kBlue); });
    std::vector<uint32_t> seen;
    presenter.Run([&] {
        seen.push_back(ScreenPixel(60, 50));
        return LoopControl::Continue;
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{kGreen, kGreen, kGreen, kBlue}));
    EXPECT_EQ(presenter.ShowCount(), 2u);
    EXPECT_EQ(presenter.Shown().Pixel(60, 50), kBlue);
}

struct LoopCase {
    uint32_t step;
    std::size_t frameCount;
    std::size_t steps;
    std::size_t expectedFrames;
};

class HeadlessLoopTest : public PresentTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(HeadlessLoopTest, AdvancesTheClockByFramesTimesStep) {
    const LoopCase c = GetParam();
    HeadlessPresenter presenter;
    presenter.SetFrameStep(c.step);
    presenter.SetFrameCount(c.frameCount);
    std::vector<uint32_t> stepTimes;
    for (std::size_t i = 0; i < c.steps; ++i)
        presenter.AddStep([&] { stepTimes.push_back(GetTickCount()); });
    presenter.Run();
    EXPECT_EQ(presenter.FramesRun(), c.expectedFrames);
    EXPECT_EQ(GetTickCount(), c.expectedFrames * c.step);
    EXPECT_EQ(presenter.PendingSteps(), 0u);
    // Step i runs at the start of frame i, before the clock moves.
    ASSERT_EQ(stepTimes.size(), c.steps);
    for (std::size_t i = 0; i < c.steps; ++i)
        EXPECT_EQ(stepTimes[i], i * c.step);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessLoopTest,
                         ::testing::Values(LoopCase{10, 7, 0, 7}, // frames only
                                           LoopCase{16, 1, 3, 3}, // steps outnumber frames
                                           LoopCase{5, 4, 2, 4},  // frames outnumber steps
                                           LoopCase{0, 5, 0, 5},  // a still clock
                                           LoopCase{25, 0, 0, 0}  // nothing to run
                                           ));

TEST_F(PresentTest, TimersFireOnTheVirtualClockAsFramesPass) {
    HeadlessPresenter presenter;
    presenter.SetFrameStep(10);
    presenter.SetFrameCount(7);
    std::vector<uint32_t> fired;
    SetTimer(0, 0, 20, [&](UINT_PTR) { fired.push_back(GetTickCount()); });
    presenter.Run();
    EXPECT_EQ(fired, (std::vector<uint32_t>{20, 40, 60}));
    // A second Run goes on from there.
    presenter.SetFrameCount(2);
    presenter.Run();
    EXPECT_EQ(GetTickCount(), 90u);
    EXPECT_EQ(fired.back(), 80u);
    EXPECT_EQ(presenter.FramesRun(), 9u);
}

TEST_F(PresentTest, StepsDriveInputAndMessagesAreDrainedInTheSameFrame) {
    const HWND window = Popup(10, 10, 50, 50, &log);
    HeadlessPresenter presenter;
    presenter.AddStep([&] {
        InjectMouseMove(20, 20);
        InjectMouseButton(MouseButton::Left, true);
        PostMessageA(window, WM_USER, 0, 0);
    });
    std::size_t atCallback = 0;
    presenter.Run([&] {
        atCallback = log.got.size();
        return LoopControl::Continue;
    });
    EXPECT_EQ(log.got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_USER}));
    EXPECT_EQ(atCallback, 2u);
}

TEST_F(PresentTest, CallbackOrStopEndsTheLoopEarly) {
    HeadlessPresenter presenter;
    presenter.SetFrameStep(10);
    presenter.SetFrameCount(100);
    int frames = 0;
    presenter.Run([&] { return ++frames == 3 ? LoopControl::Stop : LoopControl::Continue; });
    EXPECT_EQ(presenter.FramesRun(), 3u);
    EXPECT_EQ(GetTickCount(), 30u);

    // Stop from a step ends the loop after that frame; later steps wait for the next Run.
    presenter.SetFrameCount(0);
    presenter.AddStep(nullptr);
    presenter.AddStep([&] { presenter.Stop(); });
    presenter.AddStep(nullptr);
    presenter.Run();
    EXPECT_EQ(presenter.FramesRun(), 5u);
    EXPECT_EQ(presenter.PendingSteps(), 1u);

    // A Stop before Run does not cancel it.
    presenter.Stop();
    presenter.Run();
    EXPECT_EQ(presenter.FramesRun(), 6u);
    EXPECT_EQ(GetTickCount(), 60u);
}

TEST_F(PresentTest, StepsQueuedDuringTheLoopRunInLaterFrames) {
    HeadlessPresenter presenter;
    std::vector<int> order;
    presenter.AddStep([&] {
        order.push_back(1);
        presenter.AddStep([&] { order.push_back(2); });
    });
    presenter.Run();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(presenter.FramesRun(), 2u);
}

TEST_F(PresentTest, LoopIsNotReentrantAndSurvivesAThrowingStep) {
    HeadlessPresenter presenter;
    std::optional<bool> nestedThrew;
    presenter.AddStep([&] {
        EXPECT_TRUE(presenter.Running());
        try {
            presenter.Run();
            nestedThrew = false;
        } catch (const EInvalidOperation&) {
            nestedThrew = true;
        }
    });
    presenter.Run();
    EXPECT_EQ(nestedThrew, true);

    presenter.AddStep([] { throw EInvalidOperation("step failed"); });
    EXPECT_THROW(presenter.Run(), EInvalidOperation);
    EXPECT_FALSE(presenter.Running());
    presenter.Run();
    EXPECT_EQ(presenter.FramesRun(), 2u); // the frame that threw did not finish
}

// Sets or clears $DISPLAY for one test and puts it back afterwards.
class ScopedDisplay {
  public:
    explicit ScopedDisplay(const char* value) {
        if (const char* old = std::getenv("DISPLAY"))
            old_ = old;
        if (value)
            setenv("DISPLAY", value, 1);
        else
            unsetenv("DISPLAY");
    }
    ~ScopedDisplay() {
        if (old_)
            setenv("DISPLAY", old_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

  private:
    std::optional<std::string> old_;
};

TEST_F(PresentTest, MakePresenterChoosesByKindAndDisplay) {
    EXPECT_EQ(MakePresenter(PresenterKind::Headless)->Kind(), PresenterKind::Headless);
    {
        ScopedDisplay none(nullptr);
        EXPECT_EQ(MakePresenter(PresenterKind::Auto)->Kind(), PresenterKind::Headless);
        // Without a display (or without X11 support) an X11 presenter cannot be made.
        EXPECT_THROW(MakePresenter(PresenterKind::X11), EPresenterError);
    }
    {
        // A display that does not exist: Auto falls back to headless.
        ScopedDisplay bogus(":9999");
        EXPECT_EQ(MakePresenter(PresenterKind::Auto)->Kind(), PresenterKind::Headless);
        EXPECT_THROW(MakePresenter(PresenterKind::X11), EPresenterError);
    }
}

} // namespace
} // namespace kw::test
