// The native X11 presenter against a real X server (Xvfb in CI, with and without a window
// manager): real XTest input, and the windows, properties, stacking and pixels read back
// from the server by a second connection.

#include "present/PresentTestSupport.h"

#ifdef KW_HAVE_X11

#include "platform/win/Keyboard.h"
#include "platform/win/Metrics.h"
#include "x11/X11TestSupport.h"

namespace kw::test {
namespace {

class X11NativeTest : public PresentTest {
  protected:
    void SetUp() override {
        PresentTest::SetUp();
        presenter = OpenX11Presenter();
        if (!presenter)
            GTEST_SKIP() << "no usable X11 display";
        presenter->SetIdleWake(10);
        user = std::make_unique<X11User>();
        ASSERT_NE(user->d, nullptr);
    }
    void TearDown() override {
        ResetWindowSystem(); // windows first, while their presenter is there to follow
        if (presenter) {
            presenter->Present();
            presenter.reset();
        }
        user.reset();
        PresentTest::TearDown();
    }

    ::Window X(HWND h) const { return presenter->NativeWindow(h); }
    // Shows what changed and runs until every listed window is on the screen.
    void ShowAll(std::vector<HWND> windows) {
        presenter->Present();
        ASSERT_TRUE(RunUntil(*presenter, [&] {
            for (HWND h : windows)
                if (!presenter->OnScreen(h))
                    return false;
            return true;
        }));
    }

    std::unique_ptr<X11Presenter> presenter;
    std::unique_ptr<X11User> user;
};

TEST_F(X11NativeTest, EachTopLevelWindowIsAnX11WindowInTheWindowSystemsPlaceAndOrder) {
    const HWND below = Popup(40, 50, 150, 100);
    const HWND above = Popup(120, 90, 100, 80);
    Paint(below, kRed);
    Paint(above, kBlue);
    ShowAll({below, above});
    EXPECT_EQ(user->Geometry(X(below)), Bounds(40, 50, 150, 100));
    EXPECT_EQ(user->Geometry(X(above)), Bounds(120, 90, 100, 80));
    EXPECT_EQ(user->ScreenPixel(50, 60), kRed);
    EXPECT_EQ(user->ScreenPixel(150, 120), kBlue);
    EXPECT_EQ(presenter->ReadBack(above), *WindowSurface(above));
}

} // namespace
} // namespace kw::test

#endif // KW_HAVE_X11
