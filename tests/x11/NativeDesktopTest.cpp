// A form with a dock bar on the real X11 desktop through the native presenter, driven by
// real XTest input and checked against what the X server holds: the bar dragged out of
// the form floats in an X11 window of its own, docks back on a double-click, hides and
// minimises with the form, its outline shows over the desktop and leaves nothing behind,
// and the window manager's close reaches the form.

#include "kwdock/win/Input.h"
#include "runtime/BarScreenProbe.h"
#include "runtime/DockBarTestSupport.h"

#ifdef KW_HAVE_X11

#include "x11/X11TestSupport.h"

#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <fstream>

namespace kw::test {
namespace {

// Runs a form with a dock bar on a live X display and compares what the window library believes
// with what the X server shows. The presenter gives library windows X11 windows, while the user
// object injects pointer and key input and reads back geometry, map state and pixels. The server
// and the window manager answer in their own time, so the tests mostly wait for a state with
// PumpUntil and pump for a fixed time where there is none to wait for. The presenter has to exist
// before the form is built and has to outlive it.
class NativeDesktopTest : public DockBarTest {
  protected:
    // Builds its state itself rather than through the base SetUp, because the form must come after
    // the presenter. Without a display the test is skipped before anything else is made.
    void SetUp() override {
        ResetWindowSystem();
        presenter = OpenX11Presenter(); // sets the screen metrics from the display
        if (!presenter)
            GTEST_SKIP() << "no usable X11 display";
        presenter->SetIdleWake(5);
        user = std::make_unique<X11User>();
        ASSERT_NE(user->d, nullptr);
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
        form->SetCaption("Native form");
        form->Show();
        bar = NewBar();
        ThreeButtons(bar);
        ProcessPendingMessages();
        // Waits until the server has really mapped the form, as the tests read its X11 geometry
        // straight away.
        ASSERT_TRUE(PumpUntil([&] { return Viewable(form->WindowHandle()); }));
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there is no presenter and no form.
        if (presenter) {
            FreeAndNil(form);
            ResetWindowSystem();
            // One more pass with the form gone and the window system reset, before the presenter
            // itself is destroyed.
            presenter->Present();
            presenter.reset();
        }
        user.reset();
        // Outside the condition, so the skipped path ends with a clean window system too.
        ResetWindowSystem();
    }

    ::Window X(HWND h) const { return presenter->NativeWindow(h); }
    // Both sides must agree: the presenter counts the window as on screen and the server reports
    // it as viewable. The presenter is asked first, so the server is not queried for a window that
    // is not shown.
    bool Viewable(HWND h) const {
        return presenter->OnScreen(h) && user->MapState(X(h)) == IsViewable;
    }
    // The rectangle as the server holds it, to compare with the library's own.
    TRect XRect(HWND h) const { return user->Geometry(X(h)); }
    // Needs a bar that has floated at least once. The floating form is kept when the bar docks
    // again, so the handle still serves for checking that it was hidden.
    HWND Floating() const { return bar->DockForm()->WindowHandle(); }

    void Pump(int ms) { RunFor(*presenter, ms); }
    // Runs the presenter until the condition holds or the limit of 2000 is reached. The result
    // tells which, so callers can assert on it.
    bool PumpUntil(const std::function<bool()>& done) { return RunUntil(*presenter, done, 2000); }

    // The user's pointer: a move (in steps), a press, a release, each let through.
    void MoveTo(TPoint p, int steps = 1) {
        // The start is read once, so rounding in one step does not carry into the next. Going from
        // 100 to 160 in 6 steps gives 110, 120 and so on, and the last step lands exactly on the
        // target.
        TPoint from;
        GetCursorPos(from);
        for (int i = 1; i <= steps; ++i) {
            user->Move(from.X + (p.X - from.X) * i / steps, from.Y + (p.Y - from.Y) * i / steps);
            // Waits for the library to see this position before sending the next, so the steps
            // arrive one by one. The result is not checked, and after the time limit the move goes
            // on.
            PumpUntil([&] {
                TPoint now;
                GetCursorPos(now);
                return now == TPoint{from.X + (p.X - from.X) * i / steps,
                                     from.Y + (p.Y - from.Y) * i / steps};
            });
        }
    }
    // What a press changes differs from test to test, so this pumps for a short fixed time instead
    // of waiting for a state.
    void Button(bool down) {
        user->Button(down);
        Pump(30);
    }
    // Both clicks are sent without pumping between them, which keeps them well within the
    // double-click time.
    void DoubleClick(TPoint p) {
        MoveTo(p);
        for (int i = 0; i < 2; ++i) {
            user->Button(true);
            user->Button(false);
        }
        Pump(60);
    }
    // The spot on the bar, in its client coordinates, from which the tests start a drag.
    TPoint OnBar() const { return bar->ClientToScreen(TPoint{2, 15}); }
    // A point 20 pixels in from the caption's left end and halfway down. It is computed from the
    // current rectangle, so the bar must be floating.
    TPoint OnCaption() const {
        TRect caption;
        GetCaptionRect(Floating(), caption);
        return {caption.Left + 20, caption.Top + caption.Height() / 2};
    }

    // Null when the test was skipped, which TearDown relies on.
    std::unique_ptr<X11Presenter> presenter;
    std::unique_ptr<X11User> user;
    // Not freed by TearDown directly, which deletes just the form.
    TestBar* bar = nullptr;
};

// Follows one drag from start to end: the outline over the desktop, the drop, the floating window,
// and the double-click that docks the bar again. Screen pictures from before and after show
// whether the outline disturbed anything on its way.
TEST_F(NativeDesktopTest, BarDraggedOutOfTheFormFloatsThereAndDocksBackOnADoubleClick) {
    const TRect formRect = XRect(form->WindowHandle());
    EXPECT_EQ(formRect, WindowRectOf(form->WindowHandle()));
    // Right of the form, where the outline passes and the bar lands.
    const TRect desktop = Rect(formRect.Right + 10, 0, formRect.Right + 400, 700);
    // Another program's window where the outline passes.
    XSetWindowAttributes a{};
    // Keeps the window manager from framing or moving this window, so it stays exactly where the
    // drag will pass.
    a.override_redirect = True;
    a.background_pixel = 0x3080C0;
    const ::Window other =
        XCreateWindow(user->d, user->Root(), formRect.Right + 20, formRect.Top + 60, 150, 120, 0,
                      CopyFromParent, InputOutput, nullptr, CWOverrideRedirect | CWBackPixel, &a);
    XMapWindow(user->d, other);
    // The server has handled the map before the picture is taken, so the window belongs to the
    // baseline.
    XSync(user->d, False);
    const Surface before = user->Screen(desktop);

    MoveTo(OnBar());
    Button(true);
    const TPoint drop{formRect.Right + 150, formRect.Top + 200};
    // Stops over the other program's window, which covers 20 to 170 right of the form and 60 to
    // 180 below its top.
    MoveTo({formRect.Right + 60, formRect.Top + 120}, 6);
    Pump(50); // the outline's window follows the last move in the next frame
    presenter->Sync();
    // The outline is on the desktop, outside every window of the program.
    ASSERT_TRUE(presenter->OverlayWindow());
    EXPECT_EQ(user->MapState(presenter->OverlayWindow()), IsViewable);
    const TRect outline = user->Geometry(presenter->OverlayWindow());
    EXPECT_GE(outline.Left, formRect.Right);
    // The pixel on the outline's left edge, five rows down, must match the library's own screen.
    // The next check shows that it differs from the desktop before the drag, so the outline is
    // really drawn.
    EXPECT_EQ(user->ScreenPixel(outline.Left, outline.Top + 5),
              ScreenPixel(outline.Left, outline.Top + 5));
    EXPECT_NE(user->ScreenPixel(outline.Left, outline.Top + 5),
              before.Pixel(outline.Left - desktop.Left, outline.Top + 5 - desktop.Top));
    MoveTo(drop, 6);
    Button(false);

    // The X server and the window manager take their time on a busy machine: wait for the
    // state rather than for a fixed time.
    ASSERT_TRUE(PumpUntil([&] { return bar->Dock() == dkFloat; }));
    ASSERT_TRUE(PumpUntil([&] { return Viewable(Floating()); }));
    const TRect floating = XRect(Floating());
    EXPECT_EQ(floating, WindowRectOf(Floating()));
    EXPECT_GE(floating.Left, formRect.Right) << "outside the form's X11 window";
    // Compares the whole area with the window's own surface, so anything lying over the window
    // would show up.
    EXPECT_EQ(user->Screen(floating), *WindowSurface(Floating())) << "on the screen, on top";
    // The overlay is unmapped after the drop, and its handle can still be queried.
    EXPECT_EQ(user->MapState(presenter->OverlayWindow()), IsUnmapped);
    // The outline left nothing behind: the desktop shows as before, but for the window.
    const Surface after = user->Screen(desktop);
    // Counts the changed pixels in the whole strip except under the new floating window. One
    // leftover dot of the outline is enough to fail.
    std::size_t traces = 0;
    for (int y = 0; y < desktop.Height(); ++y)
        for (int x = 0; x < desktop.Width(); ++x)
            if (!PtInRect(floating, {desktop.Left + x, desktop.Top + y}))
                traces += after.Pixel(x, y) != before.Pixel(x, y);
    EXPECT_EQ(traces, 0u);
    XDestroyWindow(user->d, other);
    XSync(user->d, False);

    Pump(600); // the double-click time passes
    DoubleClick(OnCaption());
    EXPECT_TRUE(PumpUntil([&] { return bar->Dock() == dkTop; }));
    // Docking hides the floating window rather than leaving an empty one on the desktop.
    EXPECT_TRUE(PumpUntil([&] { return user->MapState(X(Floating())) == IsUnmapped; }));
}

// Escape arrives while the button is still down. The outline must go at once, and the later
// release must not count as a drop.
TEST_F(NativeDesktopTest, EscapeDuringADragOverTheDesktopCancelsIt) {
    const TRect formRect = XRect(form->WindowHandle());
    MoveTo(OnBar());
    Button(true);
    MoveTo({formRect.Right + 80, formRect.Top + 150}, 6);
    ASSERT_TRUE(presenter->OverlayWindow());
    ASSERT_EQ(user->MapState(presenter->OverlayWindow()), IsViewable);
    user->Key(XK_Escape, true);
    user->Key(XK_Escape, false);
    EXPECT_TRUE(PumpUntil([&] { return user->MapState(presenter->OverlayWindow()) == IsUnmapped; }))
        << "the outline is gone from the desktop";
    Button(false);
    EXPECT_EQ(bar->Dock(), dkTop);
    // The bar never floated here, so it may have no floating form at all. Either that or a hidden
    // one is right.
    EXPECT_FALSE(bar->DockForm() && bar->DockForm()->Visible());
}

TEST_F(NativeDesktopTest, TheFormAndItsFloatingBarAreActiveAndInactiveTogether) {
    // The position is set before floating, so the window opens at x 560, clear of the form that
    // ends at 500.
    bar->SetFloatLeft(560);
    bar->SetFloatTop(150);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(Floating()); }));
    // Floating the bar must not make the form look inactive: both captions are drawn active
    // together.
    ASSERT_TRUE(PumpUntil([&] {
        return IsCaptionDrawnActive(form->WindowHandle()) && IsCaptionDrawnActive(Floating());
    }));

    // Another program takes the focus, then the user clicks the form's window.
    const ::Window other = user->FocusOtherWindow(700, 500);
    // Losing the focus to another program has to reach both windows, not just the one that held
    // it.
    EXPECT_TRUE(PumpUntil([&] {
        return !IsCaptionDrawnActive(form->WindowHandle()) && !IsCaptionDrawnActive(Floating());
    }));
    MoveTo(form->ClientToScreen(TPoint{200, 200}));
    Button(true);
    Button(false);
    EXPECT_TRUE(PumpUntil([&] {
        return IsCaptionDrawnActive(form->WindowHandle()) && IsCaptionDrawnActive(Floating());
    }));
    // The focus goes to the form's X11 window, even though the floating one is drawn active as
    // well.
    EXPECT_TRUE(PumpUntil([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(user->d, &focus, &revert);
        return focus == X(form->WindowHandle());
    })) << "the X11 focus follows";
    XDestroyWindow(user->d, other);
    XFlush(user->d);
}

// The form is taken away in two ways, hiding and minimising. Both must unmap the floating window
// as well, and bringing the form back must show it again.
TEST_F(NativeDesktopTest, HidingOrMinimisingTheFormTakesItsFloatingBarsOffTheScreen) {
    bar->SetFloatLeft(560);
    bar->SetFloatTop(150);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(Floating()); }));
    EXPECT_EQ(XRect(Floating()), WindowRectOf(Floating()));

    form->Hide();
    EXPECT_TRUE(PumpUntil([&] {
        return user->MapState(X(form->WindowHandle())) == IsUnmapped &&
               user->MapState(X(Floating())) == IsUnmapped;
    }));
    form->Show();
    EXPECT_TRUE(PumpUntil([&] { return Viewable(form->WindowHandle()) && Viewable(Floating()); }));

    // The system command takes the same way as a click on the caption button.
    SendMessageA(form->WindowHandle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(PumpUntil([&] {
        return user->MapState(X(form->WindowHandle())) == IsUnmapped &&
               user->MapState(X(Floating())) == IsUnmapped;
    }));
    SendMessageA(form->WindowHandle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(PumpUntil([&] { return Viewable(form->WindowHandle()) && Viewable(Floating()); }));
    // Above its form, as a tool window is, once the window manager has restacked the
    // restored form.
    const std::vector<::Window> aboveForm{X(form->WindowHandle()), X(Floating())};
    // The list names the form first and the floating window second, and the stacking must come
    // back in that same order. It is polled because the restacking may follow the map later.
    EXPECT_TRUE(PumpUntil([&] { return user->Stacking(aboveForm) == aboveForm; }))
        << "the floating window stays below its restored form";
}

// A close request from outside is put to the form like any other: the first is refused and the
// form stays, the second hides it.
TEST_F(NativeDesktopTest, TheWindowManagersCloseAsksTheFormToClose) {
    int closeQueries = 0;
    form->OnClose() = [&](TObject*, TCloseAction& action) {
        ++closeQueries;
        // The count has already been raised, so it is 1 on the first request and 2 on the second.
        action = closeQueries > 1 ? caHide : caNone; // the first time the form says no
    };
    auto askToClose = [&] {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.format = 32;
        e.xclient.window = X(form->WindowHandle());
        // With a window manager the request goes to the root window, where the manager listens,
        // and the manager passes it on to the form. Without one the test plays that part and sends
        // WM_DELETE_WINDOW to the form's window itself.
        if (presenter->WindowManagerRunning()) {
            e.xclient.message_type = user->Intern("_NET_CLOSE_WINDOW");
            e.xclient.data.l[1] = 2;
            XSendEvent(user->d, user->Root(), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &e);
        } else {
            e.xclient.message_type = user->Intern("WM_PROTOCOLS");
            e.xclient.data.l[0] = static_cast<long>(user->Intern("WM_DELETE_WINDOW"));
            XSendEvent(user->d, e.xclient.window, False, NoEventMask, &e);
        }
        // Sending an event just queues it, and without the flush the wait below could begin before
        // the server has it.
        XFlush(user->d);
    };
    askToClose();
    ASSERT_TRUE(PumpUntil([&] { return closeQueries == 1; }));
    // Gives a hide that should not happen the time to happen before the form is checked.
    Pump(50);
    EXPECT_TRUE(form->Visible()) << "refused";
    askToClose();
    ASSERT_TRUE(PumpUntil([&] { return closeQueries == 2; }));
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(PumpUntil([&] { return user->MapState(X(form->WindowHandle())) == IsUnmapped; }));
}

// The floating window's window-manager state: above, out of the taskbar and pager.
bool StaysAboveOutOfTaskbars(X11User& user, ::Window w) {
    // Looks for each wanted state by itself, so the order and any further states set by the window
    // manager do not matter.
    const std::vector<Atom> state = user.Atoms(w, "_NET_WM_STATE");
    for (const char* wanted :
         {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        if (std::find(state.begin(), state.end(), user.Intern(wanted)) == state.end())
            return false;
    return true;
}

// A window manager may drop these states when a window is withdrawn, so they have to be right
// again after each new map. Four different ways of hiding and showing are tried on the same
// floating window.
TEST_F(NativeDesktopTest, FloatingWindowsKeepTheirWindowManagerStateThroughEveryHideAndShow) {
    bar->SetOptions(bar->Options() + opAutoHide);
    bar->SetFloatLeft(560);
    bar->SetFloatTop(150);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(Floating()); }));
    EXPECT_TRUE(PumpUntil([&] { return StaysAboveOutOfTaskbars(*user, X(Floating())); }));

    // A pair of opposite actions. Each cycle leaves the bar floating and visible, which is where
    // the next one starts.
    struct Cycle {
        const char* name;
        std::function<void()> hide, show;
    };
    ::Window other = 0;
    const Cycle cycles[] = {
        {"close box, then the bar shown", [&] { SendMessageA(Floating(), WM_CLOSE, 0, 0); },
         [&] { bar->SetVisible(true); }},
        {"docked, then floating again", [&] { bar->SetDock(dkTop); },
         [&] { bar->SetDock(dkFloat); }},
        {"form minimised, then restored",
         [&] { SendMessageA(form->WindowHandle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); },
         [&] { SendMessageA(form->WindowHandle(), WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"auto-hidden by another program, back with a click on the form",
         [&] { other = user->FocusOtherWindow(700, 500); },
         [&] {
             // A click on the form brings the focus back, and with it the auto-hidden bar.
             MoveTo(form->ClientToScreen(TPoint{200, 200}));
             Button(true);
             Button(false);
         }},
    };
    for (const Cycle& cycle : cycles) {
        SCOPED_TRACE(cycle.name);
        cycle.hide();
        ProcessPendingMessages();
        EXPECT_TRUE(PumpUntil([&] { return !Viewable(Floating()); }));
        // An iconify is finished by the window manager after the unmap is seen. Showing the window
        // too early would mix the two requests.
        Pump(100); // the window manager has done what it was asked (an iconify)
        cycle.show();
        ProcessPendingMessages();
        ASSERT_TRUE(PumpUntil([&] { return Viewable(Floating()); }));
        // The states are checked after the manager has reacted to the map, so a value that it
        // changes afterwards is noticed.
        Pump(100); // the window manager has its say on the map
        EXPECT_TRUE(PumpUntil([&] { return StaysAboveOutOfTaskbars(*user, X(Floating())); }));
    }
    // Set by the last cycle's hide action and kept until here, because that cycle's show action
    // still needs the other window to exist.
    if (other)
        XDestroyWindow(user->d, other);
    XFlush(user->d);
}

// The owner relation of the library has to reach the window manager as a transient hint, and the
// type must be utility and nothing else.
TEST_F(NativeDesktopTest, AFloatingWindowIsAUtilityWindowTransientForItsForm) {
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(Floating()); }));
    EXPECT_EQ(GetParent(Floating()), form->WindowHandle()) << "owned by its bar's form";
    ::Window owner = 0;
    EXPECT_TRUE(XGetTransientForHint(user->d, X(Floating()), &owner));
    EXPECT_EQ(owner, X(form->WindowHandle()));
    EXPECT_EQ(user->Atoms(X(Floating()), "_NET_WM_WINDOW_TYPE"),
              std::vector<Atom>{user->Intern("_NET_WM_WINDOW_TYPE_UTILITY")});
}

TEST_F(NativeDesktopTest, ShowingAFloatingWindowLeavesTheFocusWithTheForm) {
    const ::Window formX = X(form->WindowHandle());
    auto formHasTheFocus = [&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(user->d, &focus, &revert);
        if (focus != formX)
            return false;
        // The active window property is kept by a window manager. Without one the input focus is
        // the whole answer.
        if (!presenter->WindowManagerRunning())
            return true;
        const std::vector<Atom> active = user->Atoms(user->Root(), "_NET_ACTIVE_WINDOW");
        return active == std::vector<Atom>{formX};
    };
    // The form must hold the focus first, or its keeping it later would prove nothing.
    ASSERT_TRUE(PumpUntil(formHasTheFocus));
    bar->SetOptions(bar->Options() + opAutoHide);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(Floating()); }));
    // Nothing should change here, so there is no state to wait for. The pause gives a wrong focus
    // change the time to appear.
    Pump(150);
    EXPECT_TRUE(formHasTheFocus());
    XWMHints* hints = XGetWMHints(user->d, X(Floating()));
    ASSERT_NE(hints, nullptr);
    // The flag has to be set as well as the value: an input field without InputHint says nothing
    // to the window manager.
    EXPECT_TRUE((hints->flags & InputHint) && !hints->input) << "never to be focused";
    // Xlib allocated the hints, and the caller has to free them.
    XFree(hints);
    // The property holds a plain number, read here through the atom reader. By the window manager
    // convention, zero asks that the window not be focused when it is mapped.
    EXPECT_EQ(user->Atoms(X(Floating()), "_NET_WM_USER_TIME"), std::vector<Atom>{0});

    // With auto-hide every return to the form shows the floating window again.
    const ::Window other = user->FocusOtherWindow(700, 500);
    EXPECT_TRUE(PumpUntil([&] { return !Viewable(Floating()); }));
    MoveTo(form->ClientToScreen(TPoint{200, 200}));
    Button(true);
    Button(false);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(Floating()); }));
    Pump(150);
    // The click focused the form, and the floating window that reappeared must not have taken the
    // focus from it.
    EXPECT_TRUE(formHasTheFocus());
    XDestroyWindow(user->d, other);
    XFlush(user->d);
}

// Bytes this process has written so far, to the X socket and everywhere else.
std::size_t BytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::size_t value = 0;
    // The file consists of a name and a number on each line, so reading them in pairs finds the
    // wanted counter wherever it stands.
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    // Reached when the file cannot be opened or has no such line.
    return 0;
}

// Measures what one pointer step costs while the outline is shown: bytes written by the process,
// requests sent by the presenter, and pixels sent as images. At the end it checks that the cheap
// drawing still gives the right picture.
TEST_F(NativeDesktopTest, EachStepOfADragOverTheDesktopCostsAFewSmallRequests) {
    const TRect formRect = XRect(form->WindowHandle());
    MoveTo(OnBar());
    Button(true);
    const TPoint start{formRect.Right + 40, formRect.Top + 100};
    MoveTo(start, 4);
    ASSERT_TRUE(PumpUntil([&] { return presenter->OverlayWindow() != 0; }));
    ASSERT_EQ(user->MapState(presenter->OverlayWindow()), IsViewable);

    // Two steps first, in which the form shows the drag begun.
    constexpr int kWarmUp = 2, kSteps = 20;
    std::size_t bytes = 0, requests = 0, mostBytes = 0;
    std::size_t pixelsBefore = presenter->PixelsSent();
    TPoint at = start;
    for (int i = -kWarmUp; i < kSteps; ++i) {
        // The loop starts at -2, so the two warm-up steps are thrown away here and the figures
        // cover the 20 steps that follow.
        if (i == 0) {
            bytes = requests = mostBytes = 0;
            pixelsBefore = presenter->PixelsSent();
        }
        at.X += 7;
        // Adds a row on every other counted step, so both directions are exercised. The remainder
        // of -1 is -1, so the second warm-up step goes up one row instead.
        at.Y += i % 2;
        // Both counters are read before the pointer moves, so the step includes everything from
        // the motion request to the sync.
        const std::size_t bytesBefore = BytesWritten();
        const std::size_t requestsBefore = presenter->RequestsSent();
        user->Move(at.X, at.Y);
        ASSERT_TRUE(PumpUntil([&] {
            TPoint now;
            GetCursorPos(now);
            return now == at;
        }));
        // Requests may still be waiting in the presenter's buffer. The sync pushes them out, so
        // they count for this step and not for the next.
        presenter->Sync();
        const std::size_t step = BytesWritten() - bytesBefore;
        bytes += step;
        mostBytes = std::max(mostBytes, step);
        requests += presenter->RequestsSent() - requestsBefore;
    }
    // The step's traffic includes the user's own motion request and the presenter's sync.
    EXPECT_LE(mostBytes, 1024u) << "bytes written in the costliest step";
    // An average with the fraction cut off: 339 requests in 20 steps still give 16. The byte limit
    // above applies to the costliest single step instead.
    EXPECT_LE(requests / kSteps, 16u) << "requests per step";
    EXPECT_EQ(presenter->PixelsSent(), pixelsBefore) << "no images, only rectangles";
    // Kept in the test report, so the actual cost can be seen even when the limits hold.
    RecordProperty("BytesPerStep", static_cast<int>(bytes / kSteps));
    RecordProperty("RequestsPerStep", static_cast<int>(requests / kSteps));

    // What the server shows is the outline: the inverted pixels along its edges.
    const TRect box = user->Geometry(presenter->OverlayWindow());
    const Surface shown = user->Screen(box);
    std::size_t dots = 0, wrong = 0;
    // Just the top and bottom rows are compared. Bottom is exclusive, so the last row is one above
    // it.
    for (const int y : {box.Top, box.Bottom - 1})
        for (int x = box.Left; x < box.Right; ++x)
            if ((x + y) % 2 == 0) {
                ++dots;
                // The picture starts at the outline's corner, while the library's pixel is
                // addressed in screen coordinates.
                wrong += shown.Pixel(x - box.Left, y - box.Top) != ScreenPixel(x, y);
            }
    // Makes sure that the comparison covered something: an empty or tiny outline would have no
    // wrong pixels either.
    EXPECT_GT(dots, 40u);
    EXPECT_EQ(wrong, 0u);
    // Ends the drag properly, and the bar must still float after all those steps.
    Button(false);
    ASSERT_TRUE(PumpUntil([&] { return bar->Dock() == dkFloat; }));
}

} // namespace
} // namespace kw::test

#endif // KW_HAVE_X11
