// The native presenter at a device scale of 2 against a real X server: a form with a bar is
// an X11 window of twice its logical size showing its 2x surface, the screen is measured in
// logical pixels, pointer input arrives in logical pixels, and a drag outline is drawn at
// device resolution. The scale comes from KW_SCALE, set here, or from the display's Xft.dpi.

#include "kwdock/controls/StdCtrls.h"
#include "kwdock/present/X11DesktopPresenter.h"
#include "kwdock/win/Input.h"
#include "runtime/BarScreenProbe.h"
#include "runtime/DockBarTestSupport.h"

#ifdef KW_HAVE_X11

#include "x11/X11TestSupport.h"

#include <cstdlib>

namespace kw::test {
namespace {

TRect Scaled(const TRect& r, int n) {
    return {r.Left * n, r.Top * n, r.Right * n, r.Bottom * n};
}

// A surface's device pixels as a surface of scale 1, as the screen is read back.
Surface DevicePixels(const Surface& s) {
    Surface out(s.DeviceWidth(), s.DeviceHeight());
    for (int y = 0; y < s.DeviceHeight(); ++y)
        for (int x = 0; x < s.DeviceWidth(); ++x)
            out.SetPixel(x, y, s.DevicePixel(x, y));
    return out;
}

class X11DeviceScaleTest : public DockBarTest {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        {
            // Read when the presenter is made; the CI server runs at the default dpi.
            const ScopedEnv scale("KW_SCALE", "2");
            presenter = OpenX11Presenter();
        }
        if (!presenter)
            GTEST_SKIP() << "no usable X11 display";
        presenter->SetIdleWake(5);
        user = std::make_unique<X11User>();
        ASSERT_NE(user->d, nullptr);
        form = new TForm(nullptr);
        form->SetBounds(40, 40, 250, 180);
        form->SetCaption("Scaled form");
        form->Show();
        bar = NewBar();
        ThreeButtons(bar);
        auto* label = new TLabel(form);
        label->SetCaption("Crisp at 2x");
        label->SetLeft(10);
        label->SetTop(110);
        label->SetParent(form);
        ProcessPendingMessages();
        ASSERT_TRUE(PumpUntil([&] {
            return presenter->OnScreen(form->WindowHandle()) &&
                   user->MapState(X(form->WindowHandle())) == IsViewable;
        }));
    }
    void TearDown() override {
        if (presenter) {
            FreeAndNil(form);
            ResetWindowSystem();
            presenter->Present();
            presenter.reset();
        }
        user.reset();
        ResetWindowSystem();
    }

    ::Window X(HWND h) const { return presenter->NativeWindow(h); }
    bool PumpUntil(const std::function<bool()>& done) { return RunUntil(*presenter, done, 2000); }
    TPoint Cursor() const {
        TPoint p;
        GetCursorPos(p);
        return p;
    }
    // The pointer moved by the user to the device pixel, until the window system has a move.
    void MoveToDevice(int x, int y) {
        const TPoint before = Cursor();
        user->Move(x, y);
        PumpUntil([&] { return Cursor() != before; });
    }

    std::unique_ptr<X11Presenter> presenter;
    std::unique_ptr<X11User> user;
    TestBar* bar = nullptr;
};

TEST_F(X11DeviceScaleTest, AFormIsAnX11WindowOfTwiceItsSizeShowingItsDevicePixels) {
    const HWND h = form->WindowHandle();
    ASSERT_EQ(GetDeviceScale(), 2);
    const TRect logical = WindowRectOf(h);
    EXPECT_EQ(logical.Width(), 250);
    EXPECT_EQ(logical.Height(), 180);
    EXPECT_EQ(user->Geometry(X(h)), Scaled(logical, 2));
    const Surface* surface = WindowSurface(h);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->Scale(), 2);
    // The surface shows text at device resolution: not a 1x picture enlarged.
    EXPECT_NE(*surface, surface->Scaled(1).Scaled(2));
    EXPECT_TRUE(PumpUntil([&] { return presenter->ReadBack(h) == *WindowSurface(h); }));
    EXPECT_EQ(user->Screen(Scaled(logical, 2)), DevicePixels(*WindowSurface(h)));

    // The screen and its monitors are measured in logical pixels.
    const int rootWidth = DisplayWidth(user->d, DefaultScreen(user->d));
    const int rootHeight = DisplayHeight(user->d, DefaultScreen(user->d));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), rootWidth / 2);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), rootHeight / 2);
    const TRect work = GetWorkArea();
    EXPECT_LE(work.Right, rootWidth / 2);
    EXPECT_LE(work.Bottom, rootHeight / 2);

    // Moved and resized by the program: the X11 window follows at twice the size.
    form->SetBounds(60, 50, 200, 150);
    EXPECT_TRUE(PumpUntil([&] { return user->Geometry(X(h)) == Rect(120, 100, 520, 400); }));
    EXPECT_TRUE(PumpUntil([&] { return presenter->ReadBack(h) == *WindowSurface(h); }));
}

TEST_F(X11DeviceScaleTest, EveryDevicePixelOfALogicalPixelIsThatPixel) {
    const HWND h = form->WindowHandle();
    const TRect r = WindowRectOf(h);
    const TPoint p{r.Left + 30, r.Top + 20};
    for (const TPoint offset : {TPoint{0, 0}, TPoint{1, 1}, TPoint{1, 0}, TPoint{0, 1}}) {
        // From elsewhere first, so that each one is a move.
        MoveToDevice(2 * p.X + 21, 2 * p.Y + 21);
        MoveToDevice(2 * p.X + offset.X, 2 * p.Y + offset.Y);
        EXPECT_EQ(Cursor(), p) << "device offset " << offset.X << ", " << offset.Y;
    }
    // A press at device (2x + 1, 2y + 1) on the bar reaches it at logical (x, y).
    const TPoint onBar = bar->ClientToScreen(TPoint{2, 15});
    MoveToDevice(2 * onBar.X + 1, 2 * onBar.Y + 1);
    EXPECT_EQ(Cursor(), onBar);
    EXPECT_EQ(WindowFromPoint(Cursor()), bar->WindowHandle());
}

TEST_F(X11DeviceScaleTest, TheDragOutlineIsDrawnAtDeviceResolution) {
    const TRect formRect = WindowRectOf(form->WindowHandle());
    const TPoint onBar = bar->ClientToScreen(TPoint{2, 15});
    MoveToDevice(2 * onBar.X + 1, 2 * onBar.Y + 1);
    user->Button(true);
    RunFor(*presenter, 30);
    const TPoint over{formRect.Right + 60, formRect.Top + 60};
    for (int i = 1; i <= 6; ++i)
        MoveToDevice(2 * (onBar.X + (over.X - onBar.X) * i / 6) + 1,
                     2 * (onBar.Y + (over.Y - onBar.Y) * i / 6) + 1);
    ASSERT_TRUE(PumpUntil([&] {
        return presenter->OverlayWindow() &&
               user->MapState(presenter->OverlayWindow()) == IsViewable;
    }));
    presenter->Sync();
    const TRect box = user->Geometry(presenter->OverlayWindow());
    EXPECT_EQ(box.Left % 2, 0);
    EXPECT_EQ(box.Top % 2, 0);
    EXPECT_EQ(box.Width() % 2, 0);
    EXPECT_EQ(box.Height() % 2, 0);
    // Its left and top rings as the window system composes them, device pixel by pixel.
    const Surface composed = ComposeScreen();
    const Surface left = user->Screen(Bounds(box.Left, box.Top, 2, box.Height()));
    const Surface top = user->Screen(Bounds(box.Left, box.Top, box.Width(), 2));
    int wrong = 0;
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < 2; ++x)
            wrong += left.Pixel(x, y) != composed.DevicePixel(box.Left + x, box.Top + y);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < box.Width(); ++x)
            wrong += top.Pixel(x, y) != composed.DevicePixel(box.Left + x, box.Top + y);
    EXPECT_EQ(wrong, 0);
    // The dots of the ring are whole logical pixels: 2 x 2 device pixels of one colour.
    EXPECT_EQ(left.Pixel(0, 0), left.Pixel(1, 1));
    EXPECT_NE(left.Pixel(0, 0), left.Pixel(0, 2));
    user->Button(false);
    EXPECT_TRUE(PumpUntil([&] { return bar->Dock() == dkFloat; }));
    // Where the outline passed over the form, the form's pixels came back.
    const HWND h = form->WindowHandle();
    EXPECT_TRUE(PumpUntil([&] {
        return user->Screen(Scaled(WindowRectOf(h), 2)) == DevicePixels(*WindowSurface(h));
    }));
}

// The single-window presenter shows the composed screen at its device size and takes the
// pointer in logical pixels.
TEST(X11DesktopScaleTest, TheScreenWindowIsTwiceTheScreenAndInputIsLogical) {
    ResetWindowSystem();
    if (!OpenX11Presenter()) // skips, or fails under KW_REQUIRE_X11, without a display
        GTEST_SKIP() << "no usable X11 display";
    std::unique_ptr<X11DesktopPresenter> presenter;
    {
        const ScopedEnv scale("KW_SCALE", "2");
        presenter = std::make_unique<X11DesktopPresenter>();
    }
    ASSERT_EQ(GetDeviceScale(), 2);
    presenter->SetIdleWake(10);
    SetSystemMetric(SM_CXSCREEN, 320);
    SetSystemMetric(SM_CYSCREEN, 200);
    auto* form = new TForm(nullptr);
    form->SetBounds(20, 20, 200, 120);
    form->SetCaption("Screen form");
    auto* label = new TLabel(form);
    label->SetCaption("Crisp at 2x");
    label->SetLeft(10);
    label->SetTop(10);
    label->SetParent(form);
    form->Show();
    ProcessPendingMessages();
    ASSERT_TRUE(presenter->Present());
    X11User user;
    ASSERT_NE(user.d, nullptr);
    EXPECT_EQ(user.Geometry(presenter->NativeWindow()).Width(), 640);
    EXPECT_EQ(user.Geometry(presenter->NativeWindow()).Height(), 400);
    EXPECT_TRUE(
        RunUntilSteady(*presenter, [&] { return presenter->ReadBack() == ComposeScreen(); }));

    XEvent e{};
    e.xmotion.type = MotionNotify;
    e.xmotion.display = user.d;
    e.xmotion.window = presenter->NativeWindow();
    e.xmotion.root = user.Root();
    e.xmotion.x = 2 * 70 + 1;
    e.xmotion.y = 2 * 45 + 1;
    e.xmotion.same_screen = True;
    XSendEvent(user.d, e.xmotion.window, False, PointerMotionMask, &e);
    XFlush(user.d);
    TPoint p;
    EXPECT_TRUE(RunUntil(*presenter, [&] {
        GetCursorPos(p);
        return p == TPoint{70, 45};
    }));
    FreeAndNil(form);
    ResetWindowSystem();
    presenter.reset();
}

// The display's own resources choose the scale when KW_SCALE is not set.
TEST(X11DisplayScaleTest, XftDpiOfTheRootWindowChoosesTheScale) {
    X11User user;
    if (!user.d) {
        if (std::getenv("KW_REQUIRE_X11"))
            ADD_FAILURE() << "KW_REQUIRE_X11 is set but there is no display";
        GTEST_SKIP() << "no X11 display";
    }
    const Atom resources = XA_RESOURCE_MANAGER;
    const std::string saved = user.Text(user.Root(), "RESOURCE_MANAGER");
    const bool had = !saved.empty();
    const ScopedEnv unset("KW_SCALE", nullptr);
    for (const auto& [text, scale] :
         {std::pair{"Xft.antialias:\t1\nXft.dpi:\t192\n", 2}, std::pair{"Xft.dpi:\t288\n", 3},
          std::pair{"Xft.dpi:\t96\n", 1}}) {
        XChangeProperty(user.d, user.Root(), resources, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text),
                        static_cast<int>(std::char_traits<char>::length(text)));
        XSync(user.d, False);
        ResetWindowSystem();
        auto presenter = std::make_unique<X11Presenter>();
        EXPECT_EQ(GetDeviceScale(), scale) << text;
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN),
                  DisplayWidth(user.d, DefaultScreen(user.d)) / scale);
        presenter.reset();
        ResetWindowSystem();
    }
    {
        const ScopedEnv bad("KW_SCALE", "5");
        EXPECT_THROW(X11Presenter{}, EPresenterError);
    }
    if (had)
        XChangeProperty(user.d, user.Root(), resources, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(saved.data()),
                        static_cast<int>(saved.size()));
    else
        XDeleteProperty(user.d, user.Root(), resources);
    XSync(user.d, False);
}

} // namespace
} // namespace kw::test

#endif
