// The window hook and its use on a bar's parent form: replacing and restoring a window's
// procedure, following a recreated window, and keeping the form's floating windows drawn
// and shown in step with the form.

#include "BarScreenProbe.h"
#include "DockBarTestSupport.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/WindowProcedure.h"

#include <string>
#include <vector>

namespace kw::test {
namespace {

// Exercises TkwBaseSubClass, which replaces a window's procedure, and the same mechanism on a
// bar's parent form. SetHandle or SetControl chooses the window and SetActive installs or removes
// the hook. When a hooked control loses its window, the hook waits on a retry timer for the new
// one. The later tests click, hide, minimise and deactivate forms, then check which floating
// windows are shown and how their captions are drawn. The globals gRetryCount and gActivating are
// shared between tests, so the fixtures reset what they use.
constexpr UINT kProbe = WM_USER + 7;

// A window procedure that answers the probe message with 40 + WParam.
class AnsweringProcedure : public WindowProcedure {
  public:
    // Other messages get the default handling, so the window can be created and destroyed
    // normally. The offset of 40 keeps the answer non-zero even for WParam 0, and each answer
    // reveals the WParam that arrived.
    LRESULT Call(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg != kProbe)
            return DefWindowProcA(window, msg, wParam, lParam);
        ++probes;
        return 40 + static_cast<LRESULT>(wParam);
    }
    int probes = 0;
};

// A hook that records the messages it sees and its ActiveChanged calls.
class RecordingHook : public TkwBaseSubClass {
  public:
    using TkwBaseSubClass::TkwBaseSubClass;
    // Recording comes before the inherited call, which passes the message on to the replaced
    // procedure. Without that call the window would stop answering while hooked.
    void WndProc(TMessage& message) override {
        seen.push_back(message.Msg);
        TkwBaseSubClass::WndProc(message);
    }
    void ActiveChanged() override { ++activeChanges; }
    int Seen(UINT msg) const {
        int n = 0;
        for (UINT m : seen)
            n += m == msg;
        return n;
    }
    std::vector<UINT> seen;
    int activeChanges = 0;
};

// Reads the procedure currently installed. It compares equal to the address of a WindowProcedure
// object, which is how the tests tell the original from a hook.
WNDPROC ProcedureOf(HWND window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
}

class SubClassTest : public ::testing::Test {
  protected:
    // The retry count is a global that would carry over from an earlier test, so it starts from
    // zero. The hook has no owner here and must be freed by TearDown.
    void SetUp() override {
        ResetWindowSystem();
        gRetryCount = 0;
        window = CreateWindowExA(0, "Probe", "", WS_POPUP, 0, 0, 50, 50, 0, &procedure);
        ASSERT_TRUE(IsWindow(window));
        hook = new RecordingHook(nullptr);
    }
    // The hook goes first, while its window still exists, so that it can put the original
    // procedure back. A test that has already freed it leaves a null pointer, which is skipped.
    void TearDown() override {
        if (hook)
            FreeAndNil(hook);
        DestroyWindow(window);
        ResetWindowSystem();
    }

    // The window holds a pointer to this object. As a fixture member it outlives TearDown, where
    // the window is destroyed.
    AnsweringProcedure procedure;
    HWND window = 0;
    RecordingHook* hook = nullptr;
};

TEST_F(SubClassTest, HookPassesEveryMessageOnAndUnhookPutsTheProcedureBack) {
    // Taking the count beforehand lets the test measure just this hook: one callable instance more
    // while active, and the same number as before once it is inactive.
    const std::size_t instances = LiveObjectInstanceCount();
    hook->SetHandle(window);
    EXPECT_FALSE(hook->Active());
    EXPECT_EQ(ProcedureOf(window), &procedure) << "setting a window alone hooks nothing";

    hook->SetActive(true);
    EXPECT_TRUE(hook->Active());
    EXPECT_NE(ProcedureOf(window), &procedure);
    EXPECT_EQ(LiveObjectInstanceCount(), instances + 1);
    // WParam 3 comes back as 43, so the message went through the hook to the original procedure
    // and its result returned unchanged.
    EXPECT_EQ(SendMessageA(window, kProbe, 3, 0), 43) << "answered by the replaced procedure";
    EXPECT_EQ(procedure.probes, 1);
    EXPECT_EQ(hook->Seen(kProbe), 1);

    hook->SetActive(false);
    EXPECT_EQ(ProcedureOf(window), &procedure);
    EXPECT_EQ(LiveObjectInstanceCount(), instances);
    EXPECT_EQ(SendMessageA(window, kProbe, 1, 0), 41);
    EXPECT_EQ(hook->Seen(kProbe), 1) << "an unhooked component sees nothing";
}

TEST_F(SubClassTest, ActivatingWithoutALiveWindowRaisesNotAValidWindow) {
    // The handle of a destroyed window is not zero, so together with the zero handle it covers
    // both ways of having no live window.
    const HWND dead = CreateWindowExA(0, "Probe", "", WS_POPUP, 0, 0, 5, 5, 0, nullptr);
    DestroyWindow(dead);
    for (HWND h : {HWND{0}, dead}) {
        auto* other = new RecordingHook(nullptr);
        other->SetHandle(h);
        try {
            other->SetActive(true);
            ADD_FAILURE() << "no exception for handle " << h;
        } catch (const ENotOwnerError& e) {
            EXPECT_EQ(e.Message(), "Not a valid Window");
        }
        EXPECT_TRUE(other->Active()) << "the flag was set before hooking failed";
        // Freeing must work although Active is true and no procedure was ever replaced:
        // destruction cannot assume from the flag alone that a window is hooked.
        FreeAndNil(other);
    }
}

TEST_F(SubClassTest, NoCallableProcedureLeftRaisesResourcesExhausted) {
    // Setting the limit to the number already in use leaves no callable instance for the hook, so
    // activation fails before the window is touched.
    SetObjectInstanceLimit(LiveObjectInstanceCount());
    hook->SetHandle(window);
    try {
        hook->SetActive(true);
        ADD_FAILURE() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Windows Resources Exhausted");
    }
    EXPECT_EQ(ProcedureOf(window), &procedure) << "nothing was installed";
    EXPECT_TRUE(hook->Active());
    EXPECT_EQ(SendMessageA(window, kProbe, 0, 0), 40);
    // The window still answers through its own procedure and the hook sees nothing, although its
    // flag says active.
    EXPECT_EQ(hook->Seen(kProbe), 0);
}

TEST_F(SubClassTest, WritingTheCurrentActiveStateDoesNothing) {
    hook->SetHandle(window);
    // A new hook is inactive, so this write changes nothing and ActiveChanged is not called. Only
    // the real transitions count: on makes 1, a repeated on leaves it at 1, off makes 2.
    hook->SetActive(false);
    EXPECT_EQ(hook->activeChanges, 0);
    hook->SetActive(true);
    EXPECT_EQ(hook->activeChanges, 1);
    const WNDPROC installed = ProcedureOf(window);
    const std::size_t instances = LiveObjectInstanceCount();
    hook->SetActive(true);
    EXPECT_EQ(hook->activeChanges, 1);
    EXPECT_EQ(ProcedureOf(window), installed) << "not hooked a second time";
    EXPECT_EQ(LiveObjectInstanceCount(), instances);
    hook->SetActive(false);
    EXPECT_EQ(hook->activeChanges, 2);
}

TEST_F(SubClassTest, ChangingTheWindowUnhooksTheOldOneAndLeavesTheHookInactive) {
    // This procedure is a local, so the window using it has to be destroyed before the test
    // returns.
    AnsweringProcedure secondProcedure;
    const HWND second =
        CreateWindowExA(0, "Probe", "", WS_POPUP, 0, 0, 50, 50, 0, &secondProcedure);
    hook->SetHandle(window);
    hook->SetActive(true);
    // Changing the window while active first releases the old one. The hook does not move to the
    // new window by itself: the caller has to set Active again.
    hook->SetHandle(second);
    EXPECT_FALSE(hook->Active());
    EXPECT_EQ(ProcedureOf(window), &procedure);
    EXPECT_EQ(ProcedureOf(second), &secondProcedure);
    hook->SetActive(false);
    DestroyWindow(second);
}

TEST_F(SubClassTest, DestroyingAHookedComponentPutsTheProcedureBack) {
    const std::size_t instances = LiveObjectInstanceCount();
    hook->SetHandle(window);
    hook->SetActive(true);
    // The component is freed without being deactivated, so its destruction must restore the
    // procedure and release the callable instance. FreeAndNil also clears the member for TearDown.
    FreeAndNil(hook);
    EXPECT_EQ(ProcedureOf(window), &procedure);
    EXPECT_EQ(LiveObjectInstanceCount(), instances);
    EXPECT_EQ(SendMessageA(window, kProbe, 2, 0), 42);
}

// A hook on a control's window, which the control may destroy and create anew.
class SubClassControlTest : public ::testing::Test {
  protected:
    // The form owns both the panel and the hook, so TearDown frees only the form.
    void SetUp() override {
        ResetWindowSystem();
        gRetryCount = 0;
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 300, 200);
        panel = new TPanel(form);
        panel->SetParent(form);
        hook = new RecordingHook(form);
    }
    void TearDown() override {
        FreeAndNil(form);
        ResetWindowSystem();
    }
    // Whether a message to the control's present window passes through the hook.
    bool HookSeesPanel() {
        // Counting before and after isolates this one message from earlier probes. Handle creates
        // the window if there is none, so this helper must not be called where a test relies on
        // the window being absent.
        const int before = hook->Seen(kProbe);
        SendMessageA(panel->Handle(), kProbe, 0, 0);
        return hook->Seen(kProbe) == before + 1;
    }

    TForm* form = nullptr;
    TPanel* panel = nullptr;
    RecordingHook* hook = nullptr;
};

TEST_F(SubClassControlTest, SettingTheControlTakesItsWindowAndTheSameControlAgainDoesNothing) {
    ASSERT_FALSE(panel->HandleAllocated());
    hook->SetControl(panel);
    EXPECT_TRUE(panel->HandleAllocated()) << "the control was asked for its window";
    EXPECT_EQ(hook->Handle(), panel->WindowHandle());
    hook->SetActive(true);
    // Remembering the installed procedure exposes an unhook and re-hook, which Active alone might
    // not show.
    const WNDPROC installed = ProcedureOf(panel->WindowHandle());

    hook->SetControl(panel);
    EXPECT_TRUE(hook->Active()) << "not unhooked and left inactive";
    EXPECT_EQ(ProcedureOf(panel->WindowHandle()), installed);
    EXPECT_TRUE(HookSeesPanel());
}

TEST_F(SubClassControlTest, RecreatedWindowIsHookedAgainAtTheFirstTick) {
    hook->SetControl(panel);
    hook->SetActive(true);
    const HWND first = panel->WindowHandle();
    const int changes = hook->activeChanges;

    // The window goes, and a new one comes only after the messages in hand are processed.
    panel->DestroyHandle();
    ProcessPendingMessages();
    // Handle makes the control create its new window. As the pending messages were processed
    // before that, they found no window to hook, and only a timer tick can pick this one up.
    const HWND second = panel->Handle();
    ASSERT_NE(second, first);
    EXPECT_TRUE(hook->Active()) << "waiting, still meant to be active";
    EXPECT_FALSE(HookSeesPanel()) << "the new window is not hooked at once";

    // The ticks are 250 ms apart. At 249 ms the new window is still unhooked, and one more
    // millisecond brings the first tick, which hooks it.
    AdvanceClock(249);
    EXPECT_FALSE(HookSeesPanel());
    AdvanceClock(1);
    EXPECT_TRUE(hook->Active());
    EXPECT_EQ(hook->Handle(), second);
    EXPECT_TRUE(HookSeesPanel());
    EXPECT_EQ(hook->activeChanges, changes + 1) << "Rehook sets Active again";
    EXPECT_EQ(gRetryCount, 0);
    EXPECT_EQ(hook->ComponentCount(), 0) << "the retry timer is freed";

    // This spans twenty tick intervals, enough for a forgotten timer to show itself by changing
    // the hook or its window.
    AdvanceClock(5000);
    EXPECT_EQ(hook->Handle(), second) << "no timer is left running";
    EXPECT_TRUE(HookSeesPanel());
}

// A window recreated at once is taken up as soon as the messages in hand are processed,
// before the first tick, so that nothing the new window does meanwhile is missed.
TEST_F(SubClassControlTest, AWindowRecreatedAtOnceIsHookedOnceTheMessagesAreProcessed) {
    hook->SetControl(panel);
    hook->SetActive(true);
    // Old window and new window change places within one call, so the new one already exists when
    // the pending messages are processed. The clock is not moved, which rules out a tick as the
    // cause.
    panel->RecreateWnd();
    const HWND second = panel->Handle();
    EXPECT_FALSE(HookSeesPanel());
    ProcessPendingMessages();
    EXPECT_EQ(hook->Handle(), second);
    EXPECT_TRUE(HookSeesPanel());
    EXPECT_EQ(hook->ComponentCount(), 0) << "the retry timer is freed";

    // Without a new window it keeps waiting for the ticks.
    panel->DestroyHandle();
    ProcessPendingMessages();
    // The single component is the retry timer, still owned by the hook while it waits.
    EXPECT_EQ(hook->ComponentCount(), 1);
    EXPECT_FALSE(panel->HandleAllocated());
}

TEST_F(SubClassControlTest, WithoutANewWindowTheTwelfthTickHooksAnyway) {
    hook->SetControl(panel);
    hook->SetActive(true);
    panel->DestroyHandle();
    ASSERT_FALSE(panel->HandleAllocated());

    // Eleven ticks make 2750 ms and bring the count to 11. The tick at 3000 ms is the twelfth: it
    // resets the count to 0 and hooks the control although no new window has appeared.
    AdvanceClock(11 * 250);
    EXPECT_EQ(gRetryCount, 11);
    EXPECT_FALSE(panel->HandleAllocated()) << "eleven ticks only count";
    AdvanceClock(250);
    EXPECT_EQ(gRetryCount, 0);
    // HandleAllocated only asks, whereas Handle would create the window and hide whether the
    // re-hook had done so.
    ASSERT_TRUE(panel->HandleAllocated()) << "the re-hook made the control create its window";
    EXPECT_EQ(hook->Handle(), panel->WindowHandle());
    EXPECT_TRUE(hook->Active());
    EXPECT_TRUE(HookSeesPanel());
}

TEST_F(SubClassControlTest, DestroyingAWaitingHookStopsItsTimer) {
    hook->SetControl(panel);
    hook->SetActive(true);
    panel->DestroyHandle();
    AdvanceClock(500);
    // Two ticks fit into 500 ms. The count keeps its value when the hook is freed, so a tick from
    // a timer left behind would raise it above 2.
    EXPECT_EQ(gRetryCount, 2);
    FreeAndNil(hook);
    AdvanceClock(5000);
    EXPECT_EQ(gRetryCount, 2) << "no tick after the hook is gone";
    EXPECT_FALSE(panel->HandleAllocated());
}

// --- The parent form's hook ------------------------------------------------------------

// A form that records the WM_NCACTIVATE messages reaching its own window procedure.
class RecordingForm : public TForm {
  public:
    using TForm::TForm;
    struct Seen {
        WPARAM wParam;
        LPARAM lParam;
        bool duringActivation;
    };
    std::vector<Seen> ncActivates;

  protected:
    // The hook stands in front of this procedure, so messages it swallows do not appear in the
    // list. The activation flag is captured on arrival because it may have changed by the time the
    // test looks.
    void WndProc(TMessage& message) override {
        if (message.Msg == WM_NCACTIVATE)
            ncActivates.push_back({message.WParam, message.LParam, gActivating});
        TForm::WndProc(message);
    }
};

class DockFormHookTest : public DockBarTest {
  protected:
    // A flag left at true would make ActivateDockForms do nothing in the next test. The second
    // form is freed before the base class resets the window system, while its windows still exist.
    void TearDown() override {
        gActivating = false;
        FreeAndNil(otherForm);
        DockBarTest::TearDown();
    }
    // A bar on `owner` floating with its window at (left, top).
    TestBar* FloatingBar(TForm* owner, int left, int top, TOptions extra = {}) {
        // The steps depend on their order. HandleNeeded runs Loaded, which docks the bar, then the
        // buttons give it a size, and the floating position is set before dkFloat so that the
        // window opens there.
        auto* bar = new TestBar(owner);
        bar->SetParent(owner);
        bar->HandleNeeded();
        NewButtons(bar, {0, 30});
        bar->SetOptions(bar->Options() + extra);
        bar->SetFloatLeft(left);
        bar->SetFloatTop(top);
        bar->SetDock(dkFloat);
        ProcessPendingMessages();
        return bar;
    }
    // Makes `f` the active window by clicking into its client area, away from its bars.
    static void ClickInto(TForm* f) {
        // Five pixels in from the bottom right corner of the client area lies clear of the bars
        // the tests leave docked there.
        const TPoint p = f->ClientToScreen(TPoint{f->ClientWidth() - 5, f->ClientHeight() - 5});
        InjectClick(p.X, p.Y);
        AdvanceClock(1000);
        ProcessPendingMessages();
    }
    static HWND HandleOf(TestBar* bar) { return bar->DockForm()->Handle(); }
    // Uses WindowHandle, not Handle, so that asking whether the window is shown does not create
    // it.
    static bool Shown(TestBar* bar) { return IsWindowVisible(bar->DockForm()->WindowHandle()); }
    // Whether a window's title bar is painted in the active caption colour.
    static bool DrawnActive(HWND window) {
        // Painting is still pending after an activation change, so the messages are processed
        // before the pixel is read.
        ProcessPendingMessages();
        TRect caption;
        EXPECT_TRUE(GetCaptionRect(window, caption));
        const TRect r = WindowRectOf(window);
        const Surface* s = WindowSurface(window);
        if (!s)
            return false;
        // The caption rectangle is in screen coordinates and the surface starts at the window's
        // corner, so the window's origin is subtracted. A caption beginning 3 pixels inside the
        // window is sampled at 4, one pixel within it.
        const uint32_t pixel = s->Pixel(caption.Left + 1 - r.Left, caption.Top + 1 - r.Top);
        const uint32_t active = GetSysColor(COLOR_ACTIVECAPTION);
        // A pixel of neither caption colour means the sample missed the title bar. Without this
        // check it would simply pass for inactive.
        EXPECT_TRUE(pixel == active || pixel == GetSysColor(COLOR_INACTIVECAPTION));
        return pixel == active;
    }
    TForm* NewOtherForm() {
        // The member lets TearDown free the form. It holds one form only, so a test may call this
        // once.
        otherForm = new TForm(nullptr);
        otherForm->SetBounds(550, 450, 300, 200);
        otherForm->Show();
        return otherForm;
    }

    TForm* otherForm = nullptr;
};

TEST_F(DockFormHookTest, ClickingIntoAFloatingWindowKeepsTheFormAndAllItsFloatingWindowsActive) {
    form->Show();
    TestBar* first = FloatingBar(form, 600, 100);
    TestBar* second = FloatingBar(form, 600, 300);
    ClickInto(form);
    ASSERT_EQ(GetActiveWindow(), form->Handle());
    EXPECT_TRUE(DrawnActive(form->Handle()));
    EXPECT_TRUE(DrawnActive(HandleOf(first)));
    EXPECT_TRUE(DrawnActive(HandleOf(second)));

    // The click lands on the bar near its corner, so its floating window becomes the active one.
    // The form and the second floating window must be drawn active nonetheless.
    const TPoint p = first->ClientToScreen(TPoint{2, 2});
    InjectClick(p.X, p.Y);
    AdvanceClock(1000);
    ASSERT_EQ(GetActiveWindow(), HandleOf(first));
    EXPECT_TRUE(DrawnActive(form->Handle())) << "the form keeps an active title bar";
    EXPECT_TRUE(DrawnActive(HandleOf(first)));
    EXPECT_TRUE(DrawnActive(HandleOf(second)));
    EXPECT_EQ(first->Dock(), dkFloat) << "a click inside the start rectangle moved nothing";
    EXPECT_FALSE(gActivating);
}

TEST_F(DockFormHookTest, AnotherApplicationDrawsTheFloatingWindowsInactiveAndLeavesThemShown) {
    form->Show();
    TestBar* first = FloatingBar(form, 600, 100);
    TestBar* second = FloatingBar(form, 600, 300);
    struct Case {
        const char* name;
        TestBar* activeFloating; // null: the form itself is active
    };
    // Activation can leave the application from the form or from one of its floating windows. Both
    // ways must end with the three captions inactive and, without opAutoHide, the windows still
    // shown.
    for (const Case& c : {Case{"form active", nullptr}, Case{"floating window active", first}}) {
        SCOPED_TRACE(c.name);
        ClickInto(form);
        if (c.activeFloating) {
            const TPoint p = c.activeFloating->ClientToScreen(TPoint{2, 2});
            InjectClick(p.X, p.Y);
            AdvanceClock(1000);
        }
        ActivateOtherApplication();
        EXPECT_FALSE(DrawnActive(form->Handle()));
        EXPECT_FALSE(DrawnActive(HandleOf(first)));
        EXPECT_FALSE(DrawnActive(HandleOf(second)));
        EXPECT_TRUE(Shown(first)) << "without opAutoHide they stay";
        EXPECT_TRUE(Shown(second));
    }
    // Returning to the form must bring the active captions back.
    ClickInto(form);
    EXPECT_TRUE(DrawnActive(HandleOf(first)));
    EXPECT_TRUE(DrawnActive(HandleOf(second)));
}

TEST_F(DockFormHookTest, AutoHideHidesVisibleFloatingWindowsWhileTheFormIsInactive) {
    TForm* other = NewOtherForm();
    // The bars cover the separate conditions: one on another form, one that hides, one without
    // opAutoHide, one made invisible and one docked. Only the hiding bar on the form should follow
    // that form's activation.
    TestBar* otherBar = FloatingBar(other, 900, 600, {opAutoHide});
    form->Show();
    TestBar* hiding = FloatingBar(form, 600, 100, {opAutoHide});
    TestBar* staying = FloatingBar(form, 600, 200);
    TestBar* hidden = FloatingBar(form, 600, 300, {opAutoHide});
    hidden->SetVisible(false);
    TestBar* docked = FloatingBar(form, 600, 400, {opAutoHide});
    docked->SetDock(dkTop);
    ClickInto(form);
    ASSERT_EQ(GetActiveWindow(), form->Handle());
    ASSERT_TRUE(Shown(hiding));
    ASSERT_FALSE(Shown(otherBar)) << "its own form is inactive";

    // Another form of the application takes the activation.
    ClickInto(other);
    EXPECT_FALSE(Shown(hiding));
    EXPECT_TRUE(hiding->Visible()) << "the bar itself stays visible";
    EXPECT_TRUE(Shown(staying));
    EXPECT_TRUE(Shown(otherBar));

    // Showing its floating window left the activation with the other form.
    ASSERT_EQ(GetActiveWindow(), other->Handle());
    // The form becoming active reverses the picture: its hiding bar returns and the other form's
    // bar, which also has opAutoHide, disappears.
    ClickInto(form);
    EXPECT_TRUE(Shown(hiding));
    EXPECT_TRUE(Shown(staying));
    EXPECT_FALSE(Shown(hidden)) << "a hidden bar stays hidden";
    EXPECT_FALSE(Shown(docked)) << "a docked bar's window is never shown";
    EXPECT_FALSE(Shown(otherBar));

    // Another application takes it.
    ActivateOtherApplication();
    EXPECT_FALSE(Shown(hiding));
    EXPECT_TRUE(Shown(staying));
    ClickInto(form);
    EXPECT_TRUE(Shown(hiding));
    EXPECT_FALSE(Shown(hidden));
    EXPECT_FALSE(Shown(docked));
    EXPECT_FALSE(Shown(otherBar)) << "another form's bars are not touched";
}

// Floating windows shown again with their form leave the activation (and so the keyboard)
// with the form, and are drawn active with it.
TEST_F(DockFormHookTest, FloatingWindowsShownWithTheFormDoNotTakeItsActivation) {
    TForm* other = NewOtherForm();
    form->Show();
    TestBar* hiding = FloatingBar(form, 600, 100, {opAutoHide});
    TestBar* staying = FloatingBar(form, 600, 200);
    ClickInto(form);
    // Activating the other form hides the opAutoHide bar, so the next click has a window to show
    // again. Showing it must not take the activation from the form just clicked.
    ClickInto(other);
    ASSERT_FALSE(Shown(hiding));

    ClickInto(form);
    EXPECT_TRUE(Shown(hiding));
    EXPECT_EQ(GetActiveWindow(), form->Handle()) << "the form the user clicked stays active";
    EXPECT_EQ(GetFocus(), form->Handle());
    EXPECT_TRUE(DrawnActive(form->Handle()));
    EXPECT_TRUE(DrawnActive(HandleOf(hiding)));
    EXPECT_TRUE(DrawnActive(HandleOf(staying)));

    // Minimising hides the floating windows regardless of opAutoHide, so the bar without that
    // option serves as the check here.
    SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ProcessPendingMessages();
    ASSERT_FALSE(Shown(staying));
    SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ProcessPendingMessages();
    EXPECT_TRUE(Shown(staying));
    EXPECT_EQ(GetActiveWindow(), form->Handle()) << "restored, the form is the active window";
}

TEST_F(DockFormHookTest, HidingAndShowingTheFormHidesAndShowsItsVisibleFloatingWindows) {
    TForm* other = NewOtherForm();
    // A bar on a second form acts as the control: it must stay shown while the first form hides
    // and returns.
    TestBar* otherBar = FloatingBar(other, 900, 600);
    form->Show();
    TestBar* floating = FloatingBar(form, 600, 100);
    TestBar* hidden = FloatingBar(form, 600, 300);
    // Invisible and docked bars must not reappear with the form, because showing the form brings
    // back only bars that are visible and floating.
    hidden->SetVisible(false);
    TestBar* docked = FloatingBar(form, 600, 400);
    docked->SetDock(dkBottom);
    ProcessPendingMessages();

    form->Hide();
    ProcessPendingMessages();
    EXPECT_FALSE(Shown(floating));
    EXPECT_TRUE(Shown(otherBar));
    form->Show();
    ProcessPendingMessages();
    EXPECT_TRUE(Shown(floating));
    EXPECT_FALSE(Shown(hidden));
    EXPECT_FALSE(Shown(docked));
    EXPECT_TRUE(Shown(otherBar));
}

TEST_F(DockFormHookTest, MinimisingHidesAndRestoringOrMaximisingShowsTheFloatingWindows) {
    TForm* other = NewOtherForm();
    TestBar* otherBar = FloatingBar(other, 900, 600);
    form->Show();
    TestBar* floating = FloatingBar(form, 600, 100);
    TestBar* hidden = FloatingBar(form, 600, 300);
    hidden->SetVisible(false);
    TestBar* docked = FloatingBar(form, 600, 400);
    docked->SetDock(dkLeft);
    ProcessPendingMessages();
    const HWND h = form->Handle();
    struct Step {
        const char* name;
        WPARAM command;
        bool shown;
    };
    // The low four bits of the command are the system's own and are ignored.
    const Step steps[] = {{"minimise", SC_MINIMIZE, false},
                          {"restore", SC_RESTORE, true},
                          {"minimise, low bits", SC_MINIMIZE | 2, false},
                          {"maximise", SC_MAXIMIZE, true},
                          {"minimise again", SC_MINIMIZE, false},
                          {"restore, low bits", SC_RESTORE | 1, true}};
    // The steps build on one another: each starts from the state the previous one left, and hidden
    // and shown alternate, so every command has to cause a change. Reordering them could let one
    // pass without effect.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        SendMessageA(h, WM_SYSCOMMAND, s.command, 0);
        ProcessPendingMessages();
        EXPECT_EQ(Shown(floating), s.shown);
        EXPECT_FALSE(Shown(hidden));
        EXPECT_FALSE(Shown(docked));
        EXPECT_TRUE(Shown(otherBar));
    }
}

TEST_F(DockFormHookTest, HookFollowsTheFormsRecreatedWindow) {
    form->Show();
    TestBar* floating = FloatingBar(form, 600, 100);
    form->RecreateWnd();
    // The new window can be hooked during this processing. Moving the clock by 250 ms also allows
    // for the first retry tick, so the hook is in place before the form is hidden.
    ProcessPendingMessages();
    AdvanceClock(250);
    form->Hide();
    ProcessPendingMessages();
    EXPECT_FALSE(Shown(floating));
    form->Show();
    ProcessPendingMessages();
    EXPECT_TRUE(Shown(floating));
}

TEST_F(DockFormHookTest, NestedActivationMessagesNeverReachTheFormsOwnProcedure) {
    auto* recording = new RecordingForm(nullptr);
    // Handing the form to the fixture's member leaves its release to TearDown. The fixture's own
    // form is not shown in this test.
    otherForm = recording;
    recording->SetBounds(100, 100, 400, 300);
    recording->Show();
    TestBar* first = FloatingBar(recording, 600, 100);
    // The second floating bar gives the activation exchange another window to redraw besides the
    // one clicked.
    FloatingBar(recording, 600, 300);
    ClickInto(recording);

    // Clears what the setup and the first click recorded, so that the list holds only messages
    // caused by clicking the floating window.
    recording->ncActivates.clear();
    const TPoint p = first->ClientToScreen(TPoint{2, 2});
    InjectClick(p.X, p.Y);
    AdvanceClock(1000);
    ASSERT_FALSE(recording->ncActivates.empty());
    for (const auto& seen : recording->ncActivates) {
        EXPECT_FALSE(seen.duringActivation);
        // A WM_NCACTIVATE with WParam 0 asks for an inactive title bar. The form's procedure must
        // receive a non-zero value instead, although its window has just lost the activation.
        EXPECT_NE(seen.wParam, 0u) << "losing activation to its own floating window stays active";
    }
    // The first message carries the window being activated in LParam, which identifies the form's
    // own floating window.
    EXPECT_EQ(recording->ncActivates.front().lParam,
              static_cast<LPARAM>(first->DockForm()->Handle()));

    recording->ncActivates.clear();
    ActivateOtherApplication();
    ASSERT_FALSE(recording->ncActivates.empty());
    for (const auto& seen : recording->ncActivates) {
        EXPECT_FALSE(seen.duringActivation);
        // When another application takes over, the value is not altered: the form is told to draw
        // itself inactive.
        EXPECT_EQ(seen.wParam, 0u);
    }

    // Sent while the exchange runs, the message is swallowed and answered with 0.
    recording->ncActivates.clear();
    // Setting the flag by hand imitates the middle of an exchange, so the swallowing can be
    // checked with a single message. Once it is cleared, the same message passes through and is
    // recorded exactly once.
    gActivating = true;
    EXPECT_EQ(SendMessageA(recording->Handle(), WM_NCACTIVATE, 1, 0), 0);
    gActivating = false;
    EXPECT_TRUE(recording->ncActivates.empty());
    EXPECT_NE(SendMessageA(recording->Handle(), WM_NCACTIVATE, 1, 0), 0)
        << "the standard handling answers non-zero";
    EXPECT_EQ(recording->ncActivates.size(), 1u);
}

TEST_F(DockFormHookTest, ActivateDockFormsDoesNothingWithoutAFormOrWhileRunning) {
    form->Show();
    TestBar* bar = FloatingBar(form, 600, 100, {opAutoHide});
    ClickInto(form);
    ASSERT_TRUE(Shown(bar));

    // Both calls that must do nothing use the value 0, which would otherwise hide this opAutoHide
    // bar. A bar still shown therefore proves that they returned early.
    ActivateDockForms(nullptr, 0);
    EXPECT_TRUE(Shown(bar));
    gActivating = true;
    ActivateDockForms(form, 0);
    EXPECT_TRUE(Shown(bar));
    EXPECT_TRUE(DrawnActive(HandleOf(bar)));
    gActivating = false;

    // The same call with the flag clear does hide the bar, and the flag must be false again
    // afterwards or later calls would be ignored.
    ActivateDockForms(form, 0);
    EXPECT_FALSE(Shown(bar));
    EXPECT_FALSE(gActivating);
    ActivateDockForms(form, 1);
    EXPECT_TRUE(Shown(bar));
    EXPECT_TRUE(DrawnActive(HandleOf(bar)));
    // Visibility follows the low byte only.
    ActivateDockForms(form, 0x100);
    // The value 0x100 is non-zero as a whole, but its low byte is 0, so the bar is hidden as it is
    // for 0.
    EXPECT_FALSE(Shown(bar));
}

TEST_F(DockFormHookTest, IsDockFormHandleKnowsOnlyTheFormsOwnFloatingWindows) {
    TForm* other = NewOtherForm();
    TestBar* otherBar = FloatingBar(other, 900, 600);
    form->Show();
    TestBar* floating = FloatingBar(form, 600, 100);
    TestBar* docked = FloatingBar(form, 600, 300);
    // Docking hides the bar's floating window without changing which form it belongs to, so its
    // handle must still be recognised.
    docked->SetDock(dkTop);

    EXPECT_TRUE(IsDockFormHandle(form, HandleOf(floating)));
    EXPECT_TRUE(IsDockFormHandle(form, HandleOf(docked))) << "docked or not, it is the form's";
    EXPECT_FALSE(IsDockFormHandle(form, HandleOf(otherBar)));
    EXPECT_TRUE(IsDockFormHandle(other, HandleOf(otherBar)));
    // The form's own handle, a zero handle and a null form must all yield false: a match needs
    // both a form and one of its bars' floating windows.
    EXPECT_FALSE(IsDockFormHandle(form, form->Handle()));
    EXPECT_FALSE(IsDockFormHandle(form, 0));
    EXPECT_FALSE(IsDockFormHandle(nullptr, HandleOf(floating)));
}

} // namespace
} // namespace kw::test
