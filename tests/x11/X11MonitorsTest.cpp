// Several monitors on a real X server: the screen split in two by RandR monitors (as
// `xrandr --setmonitor` does), read by the presenter, and a monitor taken away while a
// window lies on it.

#include "present/PresentTestSupport.h"

#ifdef KW_HAVE_X11

#include "kwdock/win/Monitors.h"
#include "x11/X11TestSupport.h"

#include <X11/extensions/Xrandr.h>

namespace kw::test {
namespace {

class X11MonitorsTest : public PresentTest {
  protected:
    void SetUp() override {
        PresentTest::SetUp();
        presenter = OpenX11Presenter();
        if (!presenter)
            GTEST_SKIP() << "no usable X11 display";
        presenter->SetIdleWake(10);
        user = std::make_unique<X11User>();
        ASSERT_NE(user->d, nullptr);
        int major = 0, minor = 0, events = 0, errors = 0;
        if (!XRRQueryExtension(user->d, &events, &errors) ||
            !XRRQueryVersion(user->d, &major, &minor) || major * 100 + minor < 105)
            GTEST_SKIP() << "the server has no RandR monitors";
        width = DisplayWidth(user->d, DefaultScreen(user->d));
        height = DisplayHeight(user->d, DefaultScreen(user->d));
    }
    void TearDown() override {
        if (user)
            for (const char* name : added)
                XRRDeleteMonitor(user->d, user->Root(), XInternAtom(user->d, name, False));
        if (user)
            XSync(user->d, False);
        ResetWindowSystem();
        if (presenter) {
            presenter->Present();
            presenter.reset();
        }
        user.reset();
        PresentTest::TearDown();
    }

    // A monitor named `name`; the first one takes the server's output, so that it replaces
    // the monitor the server makes of the whole screen, and is the primary one.
    void AddMonitor(const char* name, int x, int w, bool first) {
        XRRMonitorInfo* m = XRRAllocateMonitor(user->d, first ? 1 : 0);
        m->name = XInternAtom(user->d, name, False);
        m->primary = first ? True : False;
        m->x = x;
        m->y = 0;
        m->width = w;
        m->height = height;
        m->mwidth = w / 4;
        m->mheight = height / 4;
        if (first) {
            XRRScreenResources* res = XRRGetScreenResources(user->d, user->Root());
            ASSERT_TRUE(res && res->noutput > 0);
            m->outputs[0] = res->outputs[0];
            XRRFreeScreenResources(res);
        }
        XRRSetMonitor(user->d, user->Root(), m);
        XFree(m);
        XSync(user->d, False);
        added.push_back(name);
    }

    std::unique_ptr<X11Presenter> presenter;
    std::unique_ptr<X11User> user;
    std::vector<const char*> added;
    MessageLog log{{}}; // outlives the windows, which TearDown destroys
    int width = 0;
    int height = 0;
};

TEST_F(X11MonitorsTest, MonitorsAreReadAndAWindowLeavesOneThatGoesAway) {
    const int half = width / 2;
    AddMonitor("KW-LEFT", 0, half, true);
    AddMonitor("KW-RIGHT", half, width - half, false);
    ASSERT_TRUE(RunUntil(*presenter, [] { return MonitorCount() == 2; }));
    EXPECT_EQ(GetMonitors()[0].Bounds, Rect(0, 0, half, height));
    EXPECT_EQ(GetMonitors()[1].Bounds, Rect(half, 0, width, height));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), half) << "the screen is the primary monitor";
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), width);

    const HWND w =
        CreateWindowExA(0, "Popup", "", WS_POPUP | WS_VISIBLE, half + 100, 50, 200, 100, 0, &log);
    presenter->Present();
    // A window manager places a window in its own time.
    ASSERT_TRUE(RunUntilSteady(*presenter, [&] { return presenter->OnScreen(w); }));
    ASSERT_EQ(MonitorFromWindow(w), 1);
    TRect before;
    ASSERT_TRUE(GetWindowRect(w, before));

    XRRDeleteMonitor(user->d, user->Root(), XInternAtom(user->d, "KW-RIGHT", False));
    XSync(user->d, False);
    added.pop_back();
    const auto asked = std::chrono::steady_clock::now();
    const auto onFirst = [&] {
        TRect r, inside;
        return MonitorCount() == 1 && GetWindowRect(w, r) &&
               IntersectRect(inside, r, GetMonitors()[0].WorkArea) && inside == r;
    };
    ASSERT_TRUE(RunUntilSteady(*presenter, onFirst)) << "0 pixels off the first monitor";
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    TRect r;
    ASSERT_TRUE(GetWindowRect(w, r));
    EXPECT_EQ(r.Width(), before.Width()) << "its size kept";
    EXPECT_EQ(r.Height(), before.Height());
}

} // namespace
} // namespace kw::test

#endif
